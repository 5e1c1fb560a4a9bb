/*
 * Answers questions about the machine the program runs on: whether another instance is running,
 * who and where the user is, and which serial ports exist. Port lists are built in layers: the
 * sysfs scan gives raw names, serialPorts sorts them and appends usable extra paths, and
 * serialPortDetails adds what Qt knows of each port. Nothing is cached, so every call sees the
 * ports present at that moment. Failures show as empty lists, empty texts or false, not as
 * exceptions.
 */
#include "Platform.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSerialPortInfo>
#include <QSysInfo>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

InstanceLock::InstanceLock(const QString &name)
{
    m_lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(name));
    // Only a lock whose owner is gone is stale; a running owner always blocks.
    m_lock->setStaleLockTime(0);
}

// Defined here because the header only declares QLockFile, and unique_ptr needs the full type to
// delete it. Deleting the lock file object releases the lock.
InstanceLock::~InstanceLock() = default;

// A second tryLock on a QLockFile already held by this object would fail, so isLocked is asked
// first. The 0 means no waiting for another owner.
bool InstanceLock::tryLock() { return m_lock->isLocked() || m_lock->tryLock(0); }

QString computerName()
{
    QString name = QSysInfo::machineHostName();
    const int dot = name.indexOf(u'.');
    // Keeps only the part before the first dot: "bench3.lab.local" becomes BENCH3.
    if (dot > 0)
        name.truncate(dot);
    return name.left(15).toUpper();
}

QString userName()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) {
        // The fallback for an environment without USER; the name stays empty if the user has no
        // account entry.
        if (const passwd *pw = getpwuid(getuid()))
            u = QString::fromLocal8Bit(pw->pw_name);
    }
    return u;
}

QString fileVersion() { return QStringLiteral(HXQ_FILE_VERSION); }

namespace {
// A port of the 8250 driver is listed only when the line answers as a known UART.
bool isUart(const QString &name)
{
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the controlling terminal. A port that cannot be opened counts as no UART.
    const int fd = ::open(QFile::encodeName(devicePath(name)).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info {};
    const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return uart;
}
}

QStringList systemSerialPorts(const QString &ttyRoot)
{
    QStringList ports;
    const QByteArray root = QFile::encodeName(ttyRoot);
    DIR *dir = ::opendir(root.constData());
    if (!dir) return ports;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.')) continue;
        const QByteArray device = root + '/' + name + "/device";
        struct stat st {};
        // No device behind the tty: consoles and other virtual terminals are dropped here, except
        // for the three name families below.
        if (::stat(device.constData(), &st) != 0) {
            if (name.startsWith("rfcomm") || name.startsWith("ttyGS") || name.startsWith("tnt"))
                ports << QString::fromLocal8Bit(name);
            continue;
        }
        char driver[4096];
        // readlink adds no terminator, so the length n is used. The last part of the link target
        // is the driver name; without a link the name is empty and the port is listed without the
        // UART test.
        const ssize_t n = ::readlink((device + "/driver").constData(), driver, sizeof driver - 1);
        const QByteArray target = n > 0 ? QByteArray(driver, n) : QByteArray();
        const QByteArray driverName = target.mid(target.lastIndexOf('/') + 1);
        const QString port = QString::fromLocal8Bit(name);
        if (driverName == "serial8250" && !isUart(port)) continue;
        ports << port;
    }
    ::closedir(dir);
    return ports;
}

QStringList serialPorts(const QStringList &extraPaths)
{
    QStringList ports = systemSerialPorts();
    std::sort(ports.begin(), ports.end());
    // unique drops only neighbouring duplicates, so the list must be sorted first.
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    for (const QString &p : extraPaths) {
        if (p.isEmpty() || ports.contains(p))
            continue;
        if (isSerialDevice(p))
            ports << p;
    }
    return ports;
}

QString devicePath(const QString &nameOrPath)
{
    return nameOrPath.startsWith(QLatin1Char('/')) ? nameOrPath : QStringLiteral("/dev/") + nameOrPath;
}

bool isSerialDevice(const QString &nameOrPath)
{
    if (nameOrPath.isEmpty())
        return false;
    struct stat st {};
    // stat follows links, so a link to a pseudo-terminal is accepted.
    return ::stat(QFile::encodeName(devicePath(nameOrPath)).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QList<SerialPortDetails> serialPortDetails(const QStringList &extraPaths)
{
    QHash<QString, QSerialPortInfo> known;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        known.insert(info.portName(), info);
    QList<SerialPortDetails> rows;
    for (const QString &port : serialPorts(extraPaths)) {
        SerialPortDetails d;
        d.name = port;
        d.location = devicePath(port);
        const auto it = known.constFind(port);
        // Ports unknown to Qt, such as a pseudo-terminal path, keep the defaults and the location
        // set above.
        if (it != known.constEnd()) {
            d.location = it->systemLocation();
            d.description = it->description();
            d.manufacturer = it->manufacturer();
            d.serialNumber = it->serialNumber();
            // Asked first because Qt reports 0 for a missing ID, while these rows use -1.
            if (it->hasVendorIdentifier())
                d.vendorId = it->vendorIdentifier();
            if (it->hasProductIdentifier())
                d.productId = it->productIdentifier();
        }
        rows << d;
    }
    return rows;
}

}

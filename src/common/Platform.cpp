#include "Platform.h"
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSerialPortInfo>
#include <QSysInfo>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace Platform {

InstanceLock::InstanceLock(const QString &name) : m_path(QDir(QDir::tempPath()).filePath(name))
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a lock whose owner is gone is stale; a running owner always blocks.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock() { return m_lock->isLocked() || m_lock->tryLock(0); }

void InstanceLock::unlock() { m_lock->unlock(); }

QString InstanceLock::path() const { return m_path; }

QString computerName()
{
    QString name = QSysInfo::machineHostName();
    const int dot = name.indexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name.left(15).toUpper();
}

QString userName()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) {
        if (const passwd *pw = getpwuid(getuid()))
            u = QString::fromLocal8Bit(pw->pw_name);
    }
    return u;
}

QString fileVersion() { return QStringLiteral(HXQ_FILE_VERSION); }
QString productVersion() { return QStringLiteral(HXQ_PRODUCT_VERSION); }

QStringList serialPorts(const QStringList &extraPaths)
{
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports << info.portName();
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    for (const QString &p : extraPaths) {
        if (p.isEmpty() || ports.contains(p))
            continue;
        if (QFileInfo::exists(p))
            ports << p;
    }
    return ports;
}

}

#pragma once
#include <QString>
#include <QList>
#include <QStringList>
#include <memory>

class QLockFile;

namespace Platform {
// Single-instance lock: QLockFile with a fixed name in the temporary folder.
// A lock left by a killed process does not block the next start.
class InstanceLock {
public:
    explicit InstanceLock(const QString &name = QStringLiteral("Velmo_HXQ_PRO.lock"));
    ~InstanceLock();
    bool tryLock();   // false when another running instance holds it; held until destroyed
private:
    std::unique_ptr<QLockFile> m_lock;
};

QString computerName();  // at most 15 characters, upper case as Windows reports it
QString userName();
QString fileVersion();     // "1.9.0.2"

// Serial port names: the system's serial devices (systemSerialPorts), sorted as text, plus
// extra device paths (saved or typed, such as a pseudo-terminal) that name a device.
QStringList serialPorts(const QStringList &extraPaths = {});

// The serial devices of the tty class in sysfs (ttyRoot), unsorted: every tty with a device
// behind it, a port of the 8250 driver only when it answers as a UART; of the ttys without
// one, the Bluetooth (rfcomm), USB gadget (ttyGS) and virtual null-modem (tnt) ports. The same
// ports QSerialPortInfo lists, read straight from sysfs instead of through udev.
QStringList systemSerialPorts(const QString &ttyRoot = QStringLiteral("/sys/class/tty"));

// The device path of a port name (ttyUSB0: /dev/ttyUSB0); a path stays as it is.
QString devicePath(const QString &nameOrPath);

// True when the name (ttyUSB0) or path (/dev/pts/3, or a link to one) names a character
// device: a serial line or a pseudo-terminal.
bool isSerialDevice(const QString &nameOrPath);

// What the system knows of one serial port; unknown texts are empty, unknown IDs -1.
struct SerialPortDetails {
    QString name;          // ttyUSB0, or the device path as given
    QString location;      // /dev/ttyUSB0
    QString description;
    QString manufacturer;
    QString serialNumber;
    int vendorId = -1;
    int productId = -1;
};
// The ports of serialPorts(extraPaths), in the same order.
QList<SerialPortDetails> serialPortDetails(const QStringList &extraPaths = {});
}

#pragma once
#include <QString>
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
    bool tryLock();   // false when another running instance holds it
    void unlock();
    QString path() const;
private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
};

QString computerName();  // at most 15 characters, upper case as Windows reports it
QString userName();
QString fileVersion();     // "1.9.0.2"
QString productVersion();  // "1.9.0.0"

// Serial port names: the system's serial devices (QSerialPortInfo), sorted as text,
// plus extra device paths (saved or typed, such as a pseudo-terminal) that exist.
QStringList serialPorts(const QStringList &extraPaths = {});
}

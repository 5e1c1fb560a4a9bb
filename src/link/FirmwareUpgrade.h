#pragma once
// Firmware upgrade through the outside bootloader tool: the hex file is named in tinybld.ini,
// the controller is reset, the port is closed while the tool has the line, and opened again.
// Plain logic behind FirmwareHost; the tool is started through the shell service.
//
// The helpers in namespace Bootloader are the parts another caller (a test step) shares:
// the tinybld.ini entry, the tool's path and its arguments.
#include "UserLevel.h"
#include <QString>
#include <QStringList>

namespace Bootloader {
inline const QString ToolFileName = QStringLiteral("tinybldwin");
inline const QString IniFileName = QStringLiteral("tinybld.ini");
inline const QString IniSection = QStringLiteral("FILES");
inline const QString IniKey = QStringLiteral("HexFile");
inline const QString DefaultHexFileName = QStringLiteral("Velmo_HXQ_PRO.hex");

// The tool in a folder.
QString toolPath(const QString &folder);
// Arguments, one per item: the hex file, "/" + the port (device name or path as given),
// "/b38400", "/ontop".
QStringList toolArguments(const QString &hexFile, const QString &port);
// Writes HexFile = hexFile into section FILES of folder's tinybld.ini (created when missing,
// every other line kept). False when the file cannot be written.
[[nodiscard]] bool writeHexFileEntry(const QString &folder, const QString &hexFile);
// Starts the tool from folder with the arguments for hexFile and port, in the current
// folder. Returns the shell's handle, 0 when it did not start.
qint64 startTool(const QString &folder, const QString &hexFile, const QString &port, bool detached);
}

class FirmwareHost {
public:
    virtual ~FirmwareHost() = default;
    virtual QString startFolder() const = 0;   // tinybld.ini, the tool and the default hex file
    virtual bool connected() const = 0;    // the status text reads exactly "CONNECTED"
    virtual UserLevel userLevel() const = 0;
    virtual QString portName() const = 0;  // the box's dspComport
    virtual void reset() = 0;              // the main window's reset of the controller
    virtual void closePort() = 0;
    virtual void openPort() = 0;           // the box's "Open Com"
};

class FirmwareUpgrade {
public:
    enum class Outcome {
        NotAllowed,      // below the developer level without a connection: nothing done
        NoFile,          // no hex file chosen: nothing done
        IniNotWritten,   // tinybld.ini could not be written: told, nothing else done
        ToolNotStarted,  // told; the port was opened again
        ToolRan          // the tool ended (or was ended at the limit); the port was opened again
    };
    static constexpr int ToolLimitMs = 25000;

    explicit FirmwareUpgrade(FirmwareHost &host) : m_host(host) {}

    // The "hex file" button.
    Outcome run();

    // The hex file taken without asking when it is there: the default name in the start folder.
    QString defaultHexFile() const;
    // Tests shorten the tool's limit.
    void setToolLimitMs(int ms) { m_toolLimitMs = ms; }

private:
    QString chooseHexFile();

    FirmwareHost &m_host;
    QString m_dialogFile;   // the open dialog starts at the file chosen last in this run
    int m_toolLimitMs = ToolLimitMs;
};

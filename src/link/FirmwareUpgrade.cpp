/*
 * Writes new firmware by handing the serial line to an external bootloader tool. The run checks
 * permission, picks the hex file, writes its name to the tool's ini file, frees the port, waits
 * for the tool and opens the port again. Everything about the box and the link is asked of the
 * host; dialogs and the program start go through replaceable services. The outcome tells how far
 * the run got.
 */
#include "FirmwareUpgrade.h"
#include "DialogService.h"
#include "IniFile.h"
#include "ShellService.h"
#include <QDir>
#include <QFileInfo>

namespace Bootloader {

QString toolPath(const QString &folder) { return QDir(folder).filePath(ToolFileName); }

// For a.hex and ttyUSB0 the list is a.hex, /ttyUSB0, /b38400, /ontop.
QStringList toolArguments(const QString &hexFile, const QString &port)
{
    return {hexFile, QStringLiteral("/") + port, QStringLiteral("/b38400"), QStringLiteral("/ontop")};
}

bool writeHexFileEntry(const QString &folder, const QString &hexFile)
{
    return IniFile(QDir(folder).filePath(IniFileName)).writeString(IniSection, IniKey, hexFile);
}

qint64 startTool(const QString &folder, const QString &hexFile, const QString &port, bool detached)
{
    // The tool is looked up in folder but runs in the program's current folder.
    return ShellService::instance().startProgram(toolPath(folder), toolArguments(hexFile, port), QDir::currentPath(),
                                                 detached);
}
}

QString FirmwareUpgrade::defaultHexFile() const { return QDir(m_host.startFolder()).filePath(Bootloader::DefaultHexFileName); }

QString FirmwareUpgrade::chooseHexFile()
{
    const QString preset = defaultHexFile();
    // A hex file with the default name in the start folder wins, and no dialog is shown.
    if (QFileInfo(preset).isFile())
        return preset;
    const QString chosen = DialogService::instance().openFile(nullptr, QString(), m_dialogFile.isEmpty() ? m_host.startFolder() : m_dialogFile,
                                                              QStringLiteral("hex (*.hex);;HEX (*.HEX)"));
    // A cancelled dialog leaves m_dialogFile as it was, so an earlier choice is returned again;
    // the result is empty only when there is none.
    if (!chosen.isEmpty())
        m_dialogFile = chosen;
    return m_dialogFile;
}

FirmwareUpgrade::Outcome FirmwareUpgrade::run()
{
    // Only the Developer level may go on without a connection, for instance when the controller no
    // longer answers.
    if (m_host.userLevel() != UserLevel::Developer && !m_host.connected())
        return Outcome::NotAllowed;
    const QString hexFile = chooseHexFile();
    if (hexFile.isEmpty())
        return Outcome::NoFile;
    const QString folder = m_host.startFolder();
    const QString port = m_host.portName();
    // Done before the line is touched, so a failed write leaves the connection as it was.
    if (!Bootloader::writeHexFileEntry(folder, hexFile)) {
        DialogService::instance().messageBox(nullptr,
                                             QStringLiteral("Could not write ") + QDir(folder).filePath(Bootloader::IniFileName)
                                                 + QStringLiteral("!\nThe firmware was not written."),
                                             QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
        return Outcome::IniNotWritten;
    }
    // The reset goes out over the link, so it must come before closePort.
    if (m_host.connected())
        m_host.reset();
    m_host.closePort();

    ShellService &shell = ShellService::instance();
    // Started attached, because only then can the handle be waited for and ended below.
    const qint64 tool = Bootloader::startTool(folder, hexFile, port, false);
    if (tool != 0) {
        // The tool has the line to itself: nothing of the program runs while it works.
        shell.waitForProgram(tool, m_toolLimitMs, ShellService::Wait::Blocking);
        // Also kills a tool still running when the limit is over, so that the line is released
        // before the port is opened again.
        shell.endProgram(tool);
    }
    // Reopened whether or not the tool started, and before the message box holds up the run.
    m_host.openPort();
    if (tool == 0) {
        DialogService::instance().messageBox(nullptr,
                                             QStringLiteral("Could not start the bootloader tool ") + Bootloader::toolPath(folder)
                                                 + QStringLiteral("!\nThe firmware was not written."),
                                             QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
        return Outcome::ToolNotStarted;
    }
    // Says only that the tool was started; neither its exit code nor a timeout is looked at.
    return Outcome::ToolRan;
}

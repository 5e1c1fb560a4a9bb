#include "SettingsSteps.h"
#include "FirmwareUpgrade.h"
#include <QDir>
#include <QFileInfo>

namespace {

// Resets of the three kinds; the Message memo gets the kind's key.
void begin(StepContext &c, const QString &key, bool settings)
{
    c.message({key});
    c.startTimer();
    c.flags.bStepDone = 0;
    c.st.bUserYes = false;
    c.st.bUserNo = false;
    if (settings)
        c.flags.bCompareMismatch = 0;
}

// A cycle of the three kinds' waits: they send nothing themselves.
void cycle(StepContext &c)
{
    c.keepAlive();
    c.pause();
    c.updateTime();
}

// The two lines after the wait and the value text.
void end(StepContext &c, const QString &key, const QString &value)
{
    c.logTimeDiff();
    c.log(key);
    c.setValue(value);
}

// The file named by the step is missing: told in Message and the log, and the step fails as
// if its time had run out, before anything is loaded, written or started.
StepOutcome missingFile(StepContext &c, const QString &key, const char *logLine, const QString &value)
{
    const QString failed = key + QStringLiteral(" Failed");
    const QString file = c.step.sStringTest;
    c.view.messageAdd(failed);
    c.view.messageAdd(QStringLiteral("Filename does not exist : ") + file);
    c.log(failed);
    c.log(QLatin1String(logLine) + file);
    c.st.bTimedOut = true;
    end(c, key, value);
    return c.fail();
}

bool fileExists(const QString &name) { return QFileInfo(name).isFile(); }

}

namespace SettingsSteps {

StepOutcome writeFirmware(StepContext &c)
{
    const QString key = QStringLiteral("Write Firmware");
    const QString value = QStringLiteral("FIRMWARE WRITTEN");
    begin(c, key, false);
    const QString hexFile = c.step.sStringTest;
    if (!fileExists(hexFile))
        return missingFile(c, key, "Write does not exist : ", value);

    // The tool must not run on a stale entry.
    const QString base = c.host.baseDir();
    if (!Bootloader::writeHexFileEntry(base, hexFile)) {
        c.view.messageAdd(key + QStringLiteral(" Failed"));
        c.log(key + QStringLiteral(" Failed"));
        c.log(QStringLiteral("Cannot write ") + QDir(base).filePath(Bootloader::IniFileName));
        end(c, key, value);
        return c.fail();
    }
    const QString port = c.host.portName();
    c.keepAlive();
    c.host.resetController();
    c.host.closePort();
    // The tool is looked for in the current folder; it is neither awaited nor ended.
    const QString folder = QDir::currentPath();
    if (Bootloader::startTool(folder, hexFile, port, true) == 0) {
        c.host.openPort();
        c.view.messageAdd(key + QStringLiteral(" Failed"));
        c.log(key + QStringLiteral(" Failed"));
        c.log(QStringLiteral("Cannot start the bootloader tool : ") + Bootloader::toolPath(folder));
        end(c, key, value);
        return c.fail();
    }
    c.keepAlive();
    // The time limit is the tool's time; the link reads "CONNECTED" meanwhile.
    while (!c.st.bTimedOut && !c.flags.bCancel) {
        cycle(c);
        c.view.messageSetLine(2, c.host.countdownText());
        c.show(QStringLiteral("Writing Firmware"));
    }
    c.host.openPort();
    end(c, key, value);
    if (c.st.bTimedOut) {
        c.st.bTestPassed = true;
        c.check();
        return StepOutcome::EndPassed;
    }
    return c.fail();
}

}

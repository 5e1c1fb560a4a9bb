#include "SettingsSteps.h"
#include "FirmwareUpgrade.h"
#include "SettingsMemory.h"
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// Resets of the three kinds; the Message memo gets the kind's key.
void begin(StepContext &c, const QString &key, bool settings)
{
    c.begin({key});
    c.clearAnswers();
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

QString notWritten(SettingsMemory::WriteOutcome outcome)
{
    using W = SettingsMemory::WriteOutcome;
    switch (outcome) {
    case W::Aborted: return QStringLiteral("the write was aborted");
    case W::Stopped: return QStringLiteral("the write stopped at a setting that does not fit");
    case W::NoAcknowledgement: return QStringLiteral("the controller did not acknowledge the write");
    case W::NotStarted: return QStringLiteral("the write did not start");
    case W::Done: break;
    }
    return {};
}

}

namespace SettingsSteps {

StepOutcome writeSettings(StepContext &c)
{
    const QString key = QStringLiteral("Write EEPromSettings");
    const QString value = QStringLiteral("EEPROM WRITTEN");
    begin(c, key, true);
    if (!fileExists(c.step.sStringTest))
        return missingFile(c, key, "Write does not exist : ", value);

    c.flags.bEepromWriteDone = false;
    c.host.readSettingsFromFile(c.step.sStringTest);
    // The write runs from the one-shot timer, nested inside this step's wait; the wait goes on
    // when it has returned.
    using Write = SettingsMemory::WriteOutcome;
    Write outcome = Write::NotStarted;
    bool returned = false;
    QTimer timer3;
    timer3.setSingleShot(true);
    timer3.setInterval(100);
    QObject::connect(&timer3, &QTimer::timeout, [&] {
        timer3.stop();
        if (SettingsMemory *memory = c.host.settingsMemory())
            outcome = memory->writeAllSettings();
        returned = true;
    });
    timer3.start();
    // A write that could not start sets no flag; its return ends the wait all the same.
    while (!c.st.bTimedOut && !c.flags.bEepromWriteDone && !returned && !c.flags.bCancel) {
        cycle(c);
        c.view.messageSetLine(2, c.host.countdownText());
        c.show(QStringLiteral("Writing EEPRomSettings"));
    }
    timer3.stop();
    end(c, key, value);
    if (c.st.bTimedOut || c.flags.bCancel)
        return c.fail();
    // Only a write that went through to its end passes; a partial one fails the run.
    if (outcome != Write::Done) {
        c.log(QStringLiteral("Write EEPromSettings Failed : ") + notWritten(outcome));
        return c.fail();
    }
    if (!c.flags.bStepDone)
        return StepOutcome::Go;
    if (c.flags.bCompareMismatch)
        return c.fail();
    c.check();
    return StepOutcome::Go;
}

StepOutcome testSettings(StepContext &c)
{
    const QString key = QStringLiteral("Test EEPromSettings");
    begin(c, key, true);
    if (!fileExists(c.step.sStringTest))
        return missingFile(c, key, "Filename does not exist : ", QStringLiteral("0"));

    c.host.readSettingsFromFile(c.step.sStringTest);
    // One comparison ends the wait; its own length does not count against the time limit.
    while (!c.st.bTimedOut && !c.flags.bStepDone && !c.flags.bCancel) {
        cycle(c);
        c.show(QStringLiteral("Testing EEPRomSettings"));
        if (SettingsMemory *memory = c.host.settingsMemory()) {
            (void)memory->compareSettings();   // its outcome is in the flags
        } else {
            c.flags.bCompareMismatch = 1;   // no comparison happened
            c.flags.bStepDone = 1;
        }
    }
    end(c, key, c.flags.bCompareMismatch ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.st.bTimedOut || c.flags.bCancel || c.flags.bCompareMismatch)
        return c.fail();
    c.check();
    return StepOutcome::Go;
}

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

/*
 * Follows the program's start inside the test process, from the level on the command line and the
 * instance lock to the creation of the windows, the start-up step, resizing and the shut-down. The
 * start folder has to be filled before the windows are created, because their creation already
 * reads setings.ini, looks for the companion files and writes the default table. The start-up step
 * is then called by hand, so its effects can be told from those of the creation. Seams stand in
 * for the update launch, the table reader and the folder monitors, while dialogs() and shell()
 * record boxes and opened pages for the checks.
 */
#include "IniFile.h"
#include "ProgramEntry.h"
#include "MainWindowFixture.h"
#include "Platform.h"
#include "SequencerWindow.h"
#include "Simulator.h"
#include "StartupLogic.h"
#include "TRS232.h"
#include "VersionHistory.h"
#include "UpdateLauncher.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <optional>
#include <unistd.h>

using namespace MwTest;
using TestSupport::dialogs;
using TestSupport::shell;

TEST(UserLevel, CommandLineText)
{
    using enum UserLevel;
    // Only a text that is a number as a whole counts: "3x", "abc", an empty text and a missing
    // argument give Customer. A number is not checked against the known levels, so "0" comes
    // through as level 0.
    const struct { QStringList args; UserLevel level; } cases[] = {
        {{"prog"}, Customer}, {{"prog", "abc"}, Customer}, {{"prog", "0"}, static_cast<UserLevel>(0)},
        {{"prog", "2"}, Expert}, {{"prog", "3"}, Developer}, {{"prog", "4"}, DeveloperSolmara},
        {{"prog", "3x"}, Customer}, {{"prog", ""}, Customer},
    };
    for (const auto &c : cases) EXPECT_EQ(Startup::parseUserLevel(c.args), c.level) << c.args.join(' ').toStdString();
}

TEST(VersionMemo, HistoryBlocksAndComputerInfo)
{
    const QStringList l = Startup::versionMemoLines("PC1", "anna");
    EXPECT_EQ(l[0], "ProductName : Velmo_HXQ_PRO");
    EXPECT_EQ(l[1], "FileVersion : 1.9.0.2");
    EXPECT_TRUE(l.contains("Computername : PC1"));
    EXPECT_TRUE(l.contains("Username     : anna"));
    // Takes only lines that are a title from start to end, with four single digits and a date, so
    // other lines that mention a version do not enter the count.
    const QStringList titles = l.filter(QRegularExpression("^Version \\d\\.\\d\\.\\d\\.\\d : \\(\\d{4}-\\d\\d-\\d\\d\\)$"));
    ASSERT_EQ(titles.size(), 43);
    EXPECT_EQ(titles.first(), "Version 0.0.0.6 : (2008-02-18)");
    EXPECT_EQ(titles.last(), "Version 1.9.0.0 : (2013-04-30)");
    // Every block ends with 30 dashes right before the next title.
    for (int i = 1; i < l.size(); ++i)
        if (l[i].startsWith("Version ") && l[i - 1] != QString(30, '.')) {
            // Titles right below a line of 30 dots were left out by the condition above. The loop
            // starts at 1 because it looks at the line before.
            EXPECT_EQ(l[i - 1], QString(30, '-'));
        }
    EXPECT_EQ(l.last(), QString(30, '-'));
}

TEST(InstanceLockTest, SecondInstanceIsRefused)
{
    dialogs().clear();
    // The optional lets the test end the first instance at a chosen moment: reset() destroys the
    // lock object and so frees the lock file.
    auto first = std::make_optional<Platform::InstanceLock>("hxq_mainwin_test.lock");
    ASSERT_TRUE(ProgramEntry::acquireInstance(*first));
    EXPECT_TRUE(dialogs().requests.isEmpty());
    Platform::InstanceLock second("hxq_mainwin_test.lock");
    EXPECT_FALSE(ProgramEntry::acquireInstance(second));
    ASSERT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(dialogs().requests[0].text, "Program Already running");
    EXPECT_EQ(dialogs().requests[0].caption, "Sharing error");
    first.reset();   // the first instance ends
    dialogs().clear();
    // The same object that was refused may try again; a failed attempt must not leave it unusable.
    EXPECT_TRUE(ProgramEntry::acquireInstance(second));
}

using Startups = MainWindowTest;

// With no setings.ini in the folder the creation of the windows does the whole first start:
// folders, ini and default table are made, the update runs once and the program ends.
TEST_F(Startups, FirstStartWritesIniRunsUpdateAndEnds)
{
    companionFiles(folder);
    int launches = 0, versionAtLaunch = -1;
    MainSeams seams;
    // Notes the version at the moment of the launch. The update must still see 0, the mark of a
    // first start, although the file ends up with VER=1.
    seams.updateLaunch = [&](TForm1 &f) {
        ++launches;
        versionAtLaunch = f.state.nIniVersion;
        return 0;
    };
    // The seams go in through the constructor, because the launch happens while the windows are
    // being created.
    Windows w(UserLevel::Customer, seams);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(versionAtLaunch, 0);
    EXPECT_TRUE(w.form().applicationTerminated());
    // A program that is about to end must not have its start-up step still pending.
    EXPECT_FALSE(w.form().StartupTimer->isActive());
    IniFile ini(folder.file("inifiles/setings.ini"));
    EXPECT_EQ(ini.readString("Communication", "VER"), "1");
    EXPECT_EQ(ini.readString("Communication", "AUTOREADEEPROM"), "0");
    for (const char *d : {"settings", "logfiles", "inifiles", "usermanuals"}) EXPECT_TRUE(QDir(folder.file(d)).exists()) << d;
    EXPECT_TRUE(QFile::exists(folder.file("settings/StandardTabel.hxqp")));
}

TEST_F(Startups, FirstStartThatCannotWriteTheIniSaysSoAndGoesOn)
{
    companionFiles(folder);
    // The folder is not empty, so it can be neither opened as a file nor replaced by one.
    QDir(folder.path()).mkpath("inifiles/setings.ini/taken");   // a folder in its place
    int launches = 0;
    MainSeams seams;
    seams.updateLaunch = [&](TForm1 &) { return ++launches, 0; };
    Windows w(UserLevel::Customer, seams);
    QStringList told;
    for (const auto &r : dialogs().requests) told << r.text;
    // Looks for this one text among the boxes told, so other messages of the same start do not
    // matter.
    EXPECT_TRUE(told.contains("Could not write " + w.form().state.setingsIniPath() + "!")) << told.join('|').toStdString();
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(w.form().applicationTerminated());
}

// A file that exists with version 0 is treated like a missing one: the update runs and the program
// ends.
TEST_F(Startups, VerZeroIsAFirstStartToo)
{
    companionFiles(folder);
    setingsIni(folder, "VER=0\r\n");
    int launches = 0;
    MainSeams seams;
    seams.updateLaunch = [&](TForm1 &) { return ++launches, 0; };
    Windows w(UserLevel::Expert, seams);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(w.form().applicationTerminated());
}

// One missing companion is enough to end the start with a download page chosen by level. The check
// comes after the default table is written, but before the old library is deleted and before an
// update could run.
TEST_F(Startups, MissingCompanionFileOpensDownloadPageAndEnds)
{
    const Startup::DownloadPages &pages = Startup::downloadPages();
    using enum UserLevel;
    // Both developer levels share one page, and levels without a page of their own, here 7 and 0,
    // get the home page.
    const struct { bool lib, bin; UserLevel level; QString page; } cases[] = {
        {false, true, Customer, pages.customer}, {true, false, Expert, pages.expert},
        {false, false, Developer, pages.developer}, {true, false, DeveloperSolmara, pages.developer},
        {true, false, static_cast<UserLevel>(7), pages.home}, {false, true, static_cast<UserLevel>(0), pages.home}};
    for (const auto &c : cases) {
        // Each row gets a folder of its own, so files left by one row cannot satisfy the check of
        // the next.
        TestSupport::StartFolder f;
        companionFiles(f, c.lib, c.bin);
        setingsIni(f, "VER=1\r\n");
        const QByteArray before = TestSupport::readFile(f.file("inifiles/setings.ini"));
        TestSupport::writeFile(f.file("novafetch.so"), "old");
        // The recorder keeps its entries from row to row; without this the count of one request
        // would fail from the second row on.
        shell().requests.clear();
        int launches = 0;
        MainSeams seams;
        seams.updateLaunch = [&](TForm1 &) { return ++launches, 0; };
        Windows w(c.level, seams);
        EXPECT_TRUE(w.form().applicationTerminated());
        ASSERT_EQ(shell().requests.size(), 1);
        EXPECT_EQ(shell().requests[0].type, "url");
        EXPECT_EQ(shell().requests[0].target, c.page) << c.level;
        EXPECT_EQ(launches, 0);
        EXPECT_EQ(TestSupport::readFile(f.file("inifiles/setings.ini")), before);
        EXPECT_TRUE(QFile::exists(f.file("novafetch.so")));  // left: the check ended first
        EXPECT_TRUE(QFile::exists(f.file("settings/StandardTabel.hxqp")));
    }
    // The four addresses must differ, or a wrong choice of page in the rows above would go
    // unnoticed.
    const QStringList all{pages.home, pages.customer, pages.expert, pages.developer};
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 4);
}

// Companions are found whatever the case of their names, even on a file system that tells cases
// apart. With both present the start goes on and removes the older library.
TEST_F(Startups, CompanionNamesIgnoreCaseAndOldLibraryIsDeleted)
{
    TestSupport::writeFile(folder.file("FetchNova.SO"), "x");
    TestSupport::writeFile(folder.file("VELMO_HXQ_PRO.BIN"), "x");
    TestSupport::writeFile(folder.file("novafetch.so"), "old");
    setingsIni(folder, "VER=1\r\n");
    Windows w(UserLevel::Customer);
    EXPECT_FALSE(w.form().applicationTerminated());
    EXPECT_FALSE(QFile::exists(folder.file("novafetch.so")));
    EXPECT_TRUE(shell().requests.isEmpty());
}

// A value that is no number is reported and replaced in memory by a default. The version becomes 1
// and not 0, so a damaged entry does not set off a first start.
TEST_F(Startups, NonNumericIniValuesTakeDefaultsAndGoOn)
{
    companionFiles(folder);
    setingsIni(folder, "VER=abc\r\nAUTOREADEEPROM=yes\r\n");
    const QByteArray before = TestSupport::readFile(folder.file("inifiles/setings.ini"));
    int launches = 0;
    MainSeams seams;
    seams.updateLaunch = [&](TForm1 &) { return ++launches, 0; };
    ProgramWindows windows;
    windows.build(UserLevel::Developer, &seams);
    TForm1 &form = windows.main();
    EXPECT_FALSE(form.applicationTerminated());
    EXPECT_TRUE(form.StartupTimer->isActive());
    EXPECT_EQ(form.state.nIniVersion, 1);
    EXPECT_EQ(launches, 0);
    EXPECT_FALSE(form.ctl<QCheckBox>("CheckBox2")->isChecked());
    // One message for each bad value, in the order in which they are read.
    EXPECT_EQ(dialogs().texts("message"),
              QStringList({"'abc' is not a valid integer value", "'yes' is not a valid integer value"}));
    // The defaults stay in memory: the file keeps the bad values byte for byte.
    EXPECT_EQ(TestSupport::readFile(folder.file("inifiles/setings.ini")), before);
    // The timer is still armed here, and the start-up step must not run once the checks are over.
    form.StartupTimer->stop();
}

TEST_F(Startups, AutoReadFromIniTicksTheBox)
{
    // 2 stands for a value other than the 1 that the program writes itself: it still ticks the box
    // and is saved back as 1.
    for (const char *v : {"2", "0"}) {
        TestSupport::StartFolder f;
        companionFiles(f);
        setingsIni(f, QByteArray("VER=1\r\nAUTOREADEEPROM=") + v + "\r\n");
        Windows w(UserLevel::Customer);
        EXPECT_EQ(w.form().ctl<QCheckBox>("CheckBox2")->isChecked(), QByteArray(v) == "2");
        // Ticking saves the value back as 1 or 0.
        EXPECT_EQ(IniFile(f.file("inifiles/setings.ini")).readString("Communication", "AUTOREADEEPROM"),
                  QByteArray(v) == "2" ? "1" : "0");
    }
}

// Compares what the creation sets, such as the stored level and the mode, with what the start-up
// step adds, such as the caption, the width of the box and the running poll.
TEST_F(Startups, LevelLayouts)
{
    using enum UserLevel;
    // DeveloperSolmara is stored as Developer; what remains of it is the mode box at 1 and the
    // preset device type. Level 0 has no caption, so the title from the creation must stay.
    const struct { UserLevel level; const char *caption; int box; UserLevel stored; } cases[] = {
        {Customer, "Customer mode", 501, Customer}, {Expert, "Expert mode", 501, Expert},
        {Developer, "Welcome developper", 800, Developer}, {DeveloperSolmara, "Welcome developper", 800, Developer},
        {static_cast<UserLevel>(0), nullptr, 792, static_cast<UserLevel>(0)},
    };
    for (const auto &c : cases) {
        TestSupport::StartFolder f;
        companionFiles(f);
        setingsIni(f, "VER=1\r\nComport=NONE SELECTED\r\n");
        Windows w(c.level);
        // Read before the start-up step, which replaces the title at the known levels.
        const QString computerCaption = w.form().windowTitle();
        EXPECT_EQ(w.form().state.nUserLevel, c.stored);
        EXPECT_EQ(w.form().ctl<TRadioGroup>("ModeBox")->itemIndex(), c.level == DeveloperSolmara ? 1 : 0);
        // This level starts as if connected, with device type 4 set and no port open, so its
        // variant can be laid out without a controller.
        if (c.level == DeveloperSolmara) {
            EXPECT_EQ(w.form().link->connectionStatus(), ConnectionStatus::Connected);
            EXPECT_EQ(w.form().link->live().current().UnitInfo.nDeviceType, 4);
        }
        // With "NONE SELECTED" as the saved port the step waits in the communication box, so the
        // closer has to be in place first.
        BoxCloser closer;
        w.form().StartupTimerTimer();
        EXPECT_EQ(w.form().windowTitle(), c.caption ? QString(c.caption) : computerCaption) << c.level;
        EXPECT_EQ(commBox().width(), c.box) << c.level;
        EXPECT_TRUE(w.form().Timer1->isActive());
        EXPECT_EQ(w.form().state.nInfoCounter, 2);
        if (c.level == DeveloperSolmara) {
            // The first tick lays out the Solmara heating/refresh variant, then finds the link dead.
            QStringList tables;
            seams().readSettingsFromFile = [&](const QString &p) { tables << QFileInfo(p).fileName(); };
            w.form().Timer1Timer();
            EXPECT_EQ(tables, QStringList{"Solmaro2_HC.hxqp"});
            EXPECT_EQ(w.form().ctl<QTabWidget>("PageControl2")->tabText(0), "SOLMARO HC");
            EXPECT_EQ(w.form().link->connectionStatus(), ConnectionStatus::Disconnected);
            // The function refers to tables, which ends with this block; left in place, a later
            // table load would write into a dead list.
            seams().readSettingsFromFile = nullptr;
        }
    }
}

// Without a Comport entry the step prepares the pages, waits in the box and only then starts its
// timers.
TEST_F(Startups, NoPortSavedShowsTheBoxAndWaits)
{
    companionFiles(folder);
    setingsIni(folder, "VER=1\r\n");
    Windows w(UserLevel::Developer);
    QStringList order;
    // Set after the windows are made, so the list shows the calls of the start-up step without
    // those of the creation.
    seams().buildSettingFieldTables = [&] { order << "tables"; };
    seams().clearSettingFields = [&] { order << "clear"; };
    seams().readSettingsFromFile = [&](const QString &p) { order << QFileInfo(p).fileName(); };
    seams().startFolderMonitors = [&] { order << "monitors"; };
    bool timerWasOffWhileWaiting = false;
    QString instruction;
    // This function runs while the box is waiting, the only moment at which the stopped poll and
    // the instruction text can be seen.
    BoxCloser closer([&] {
        timerWasOffWhileWaiting = !form().Timer1->isActive();
        instruction = commBox().MessageMemo->toPlainText();
    });
    w.form().StartupTimerTimer();
    EXPECT_TRUE(closer.shown);
    EXPECT_TRUE(timerWasOffWhileWaiting);
    EXPECT_TRUE(instruction.startsWith("There is no communication port selected.")) << instruction.toStdString();
    // The order matters: the field tables must exist before the fields are cleared, and clearing
    // after the load would wipe the values of the default table.
    EXPECT_EQ(order, QStringList({"tables", "clear", "StandardTabel.hxqp", "monitors"}));
    EXPECT_EQ(text("dspCurrentComportUser"), "NONE SELECTED");
    EXPECT_TRUE(w.form().Timer1->isActive());
    EXPECT_TRUE(w.form().LogfileTimer->isActive());
    EXPECT_EQ(w.form().state.nAliveCounter, 0);
}

TEST_F(Startups, IniWithoutFileGetsNoPortEntry)
{
    // setings.ini removed after the creation: the start-up timer writes Comport itself.
    auto w = start(UserLevel::Developer, "VER=1\r\n");
    QFile::remove(folder.file("inifiles/setings.ini"));
    BoxCloser closer;
    w->form().StartupTimerTimer();
    EXPECT_TRUE(closer.shown);
    EXPECT_EQ(IniFile(folder.file("inifiles/setings.ini")).readString("Communication", "Comport"), "NONE SELECTED");
}

TEST_F(Startups, SavedPortThatFailsShowsTheBoxWithItsText)
{
    auto w = start(UserLevel::Developer, "VER=1\r\nComport=/dev/hxq-no-such-port\r\n");
    BoxCloser closer;
    w->form().StartupTimerTimer();
    EXPECT_TRUE(closer.shown);
    // The name of the failed port stays on display below and the poll starts all the same, so the
    // user can pick another port without a restart.
    EXPECT_NE(w->form().link->portState(), LinkController::PortState::Open);
    EXPECT_TRUE(w->form().link->comMemo().lines().contains(
        "Could not open communication on the slected communication port!\r\nSelect a different communication port and hit the "
        "button \"Use selected port\" or press the button \"Auto find HXQ PRO\".\r\nPress the cancel button to cancel."));
    EXPECT_EQ(text("dspCurrentComportUser"), "/dev/hxq-no-such-port");
    EXPECT_TRUE(w->form().Timer1->isActive());
}

// The saved port opens with the box's line settings, but the box is built only when first
// needed; it then shows the open port, the user level's layout and the port list of the start.
TEST_F(Startups, SavedPortOpensBeforeTheBoxIsBuilt)
{
    hxqsim::Simulator sim;
    sim.addUnit({5, 'A', "2.2", 1});
    // The controller has to run before the window starts, because its device path is what goes
    // into setings.ini.
    ASSERT_TRUE(sim.start());
    const QString port = QString::fromStdString(sim.devicePath());
    auto w = start(UserLevel::Developer, "VER=1\r\nComport=" + port.toUtf8() + "\r\n");
    w->form().StartupTimerTimer();
    EXPECT_EQ(w->form().link->portState(), LinkController::PortState::Open);
    EXPECT_EQ(w->form().link->lineSettings(), (LinkController::LineSettings{port, "38400", "N", "8", "1"}));
    EXPECT_EQ(text("dspCurrentComportUser"), port);
    // Has to be asked before commBox() below: builtCommBox() only reports whether there is a box,
    // while commBox() builds it.
    EXPECT_EQ(windows().builtCommBox(), nullptr);

    TRS232 &box = commBox();
    EXPECT_EQ(box.dspComport->currentText(), port);
    EXPECT_NE(box.dspComport->findText(port), -1);
    // A box built late must take its buttons from the port that is already open: closing is
    // possible, opening is not.
    EXPECT_FALSE(box.OpenRelaisBoxCommunictionPort->isEnabled());
    EXPECT_TRUE(box.CloseRelaisBoxCommunictionPort->isEnabled());
    EXPECT_EQ(box.comEdit->text(), "Connected");
    EXPECT_EQ(box.width(), 800);
    EXPECT_FALSE(box.hex->isHidden());
}

// A stop request before the start-up step, or while its box waits for the user: the step
// starts nothing and the wait ends with the shut-down.
TEST_F(Startups, StopRequestDuringTheStartUpStep)
{
    for (bool whileTheBoxWaits : {false, true}) {
        SCOPED_TRACE(whileTheBoxWaits);
        auto w = start(UserLevel::Developer, "VER=1\r\nComport=/dev/hxq-no-such-port\r\n");
        QStringList started;
        seams().readSettingsFromFile = [&](const QString &) { started << "table"; };
        seams().startFolderMonitors = [&] { started << "monitors"; };
        bool boxShown = false, gaveUp = false;
        QTimer stop, guard;
        // Waits until the box is really on screen, then stops itself before closing the window, so
        // that the close is asked for once.
        QObject::connect(&stop, &QTimer::timeout, [&] {
            TRS232 *box = windows().builtCommBox();
            if (!box || !box->isVisible()) return;
            boxShown = true;
            stop.stop();
            form().FormClose();
        });
        QObject::connect(&guard, &QTimer::timeout, [&] {   // a wait that never ends would hang the test
            gaveUp = true;
            if (TRS232 *box = windows().builtCommBox()) box->hide();
        });
        guard.setSingleShot(true);
        guard.start(20000);
        if (whileTheBoxWaits) stop.start(20);
        else form().FormClose();

        // Returns only when the step is over, so the timers set above do their work inside this
        // call.
        w->form().StartupTimerTimer();
        EXPECT_FALSE(gaveUp);
        EXPECT_EQ(boxShown, whileTheBoxWaits);
        // The table is loaded before the box appears and the monitors start after it. A stop
        // during the wait therefore leaves "table" alone, and a stop before the step leaves
        // nothing.
        EXPECT_EQ(started, whileTheBoxWaits ? QStringList{"table"} : QStringList{});
        EXPECT_FALSE(w->form().Timer1->isActive());
        EXPECT_FALSE(w->form().LogfileTimer->isActive());
        EXPECT_FALSE(w->form().StartupTimer->isActive());
        // The box may never have been built when the stop came first, hence the look at the
        // pointer.
        if (TRS232 *box = windows().builtCommBox()) {
            EXPECT_FALSE(box->isVisible());
        }
        // Lets the pending shut-down finish before the window is destroyed and the next round
        // makes a new one.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return w->form().shutDownDone(); }, 5000));
    }
}

TEST_F(Startups, ShutDownThroughTheCloseTimer)
{
    auto w = start(UserLevel::Developer);
    bool stopped = false;
    seams().stopFolderMonitors = [&] { stopped = true; };
    // Started by hand, so that finding the poll stopped at the end is proof that the shut-down
    // stopped it.
    form().Timer1->start();
    form().close();
    // close() only arms the timer. The shut-down comes later from the event loop, which waitUntil
    // keeps running.
    EXPECT_TRUE(form().CloseTimer->isActive());
    EXPECT_FALSE(form().shutDownDone());
    ASSERT_TRUE(TestSupport::waitUntil([] { return form().shutDownDone(); }, 3000));
    EXPECT_TRUE(stopped);
    // These three flags tell a settings write, the reading of a logger file and a sequencer run to
    // give up.
    EXPECT_TRUE(form().state.bWriteAborted);
    EXPECT_TRUE(form().state.bStopReadingLoggerFile);
    EXPECT_TRUE(form().sequencerFlags.bCancel);
    EXPECT_FALSE(form().Timer1->isActive());
}

// The box saves its state with each click, but only into a file that is there: a removed
// setings.ini is neither made anew nor complained about.
TEST_F(Startups, AutoReadBoxWritesOnlyAnExistingIni)
{
    auto w = start(UserLevel::Developer);
    auto *box = form().ctl<QCheckBox>("CheckBox2");
    box->setChecked(true);
    EXPECT_EQ(IniFile(folder.file("inifiles/setings.ini")).readString("Communication", "AUTOREADEEPROM"), "1");
    box->setChecked(false);
    EXPECT_EQ(IniFile(folder.file("inifiles/setings.ini")).readString("Communication", "AUTOREADEEPROM"), "0");
    QFile::remove(folder.file("inifiles/setings.ini"));
    box->setChecked(true);
    EXPECT_FALSE(QFile::exists(folder.file("inifiles/setings.ini")));
    EXPECT_TRUE(dialogs().requests.isEmpty());

    // A file that is there but cannot be replaced: the switch still works, the failure is told.
    QDir(folder.path()).mkpath("inifiles/setings.ini/taken");
    box->setChecked(false);
    // The switch follows the box even though saving failed; only the entry in the file is lost.
    EXPECT_FALSE(form().settingsMemory()->autoRead());
    ASSERT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(dialogs().requests[0].text, "Could not write " + form().state.setingsIniPath() +
                                              "!\nThe automatic read of the settings memory was not saved.");
    EXPECT_EQ(dialogs().requests[0].caption, "Attention!");
}

TEST_F(Startups, UpdateLibraryThatCannotBeLoadedOffersTheDownloadPage)
{
    companionFiles(folder);   // "fetchnova.so" here is not a library
    // The answer is queued beforehand, because the question is asked and answered inside run().
    dialogs().pushButton(Dlg::Yes);
    // A negative result marks a library that could not be loaded. It is returned although the user
    // said yes to the download page.
    const int result = UpdateLauncher::run(folder.path(), UserLevel::Expert, 0, nullptr);
    EXPECT_LT(result, 0);
    ASSERT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(dialogs().requests[0].text, "Automatic upgrade FAILED!\nDo you want the software to look on the webiste of VELMO?");
    EXPECT_EQ(dialogs().requests[0].caption, "Attention!");
    ASSERT_EQ(shell().requests.size(), 1);
    EXPECT_EQ(shell().requests[0].target, Startup::downloadPage(UserLevel::Expert));
    // Without fetchnova.so the older name is tried.
    QFile::remove(folder.file("fetchnova.so"));
    EXPECT_EQ(UpdateLauncher::libraryPath(folder.path()), folder.path() + "/novafetch.so");
}

TEST_F(Startups, DefaultTableIsRewrittenInTheTablesCodePage)
{
    companionFiles(folder);
    setingsIni(folder, "VER=1\r\n");
    QDir(folder.path()).mkpath("settings");
    TestSupport::writeFile(folder.file("settings/StandardTabel.hxqp"), "an older table, longer than the new one\r\n");
    // A second name for the old file: a table written in place would show through it.
    ASSERT_EQ(::link(QFile::encodeName(folder.file("settings/StandardTabel.hxqp")).constData(),
                     QFile::encodeName(folder.file("old.hxqp")).constData()), 0);
    MainSeams seams;
    // Two characters that tell the encodings apart: in code page 1252 U+00BA becomes the byte BA
    // and the euro sign the byte 80, while UTF-8 needs two and three bytes.
    seams.defaultTableLines = [] { return QStringList{"[Temp]", "Unit=\u00BAC \u20AC"}; };
    Windows w(UserLevel::Customer, seams);
    // The literal is split after \xBA because C is a hexadecimal digit too and would be read as
    // part of the escape.
    EXPECT_EQ(TestSupport::readFile(folder.file("settings/StandardTabel.hxqp")), QByteArray("[Temp]\r\nUnit=\xBA" "C \x80\r\n"));
    EXPECT_EQ(TestSupport::readFile(folder.file("old.hxqp")), QByteArray("an older table, longer than the new one\r\n"));
    // The new table must be the only file left, with no temporary one beside it.
    EXPECT_EQ(QDir(folder.file("settings")).entryList(QDir::Files), QStringList{"StandardTabel.hxqp"});
}

TEST_F(Startups, DefaultTableThatCannotBeWrittenIsReportedOnce)
{
    companionFiles(folder);
    setingsIni(folder, "VER=1\r\n");
    QDir(folder.path()).mkpath("settings/StandardTabel.hxqp/taken");   // a folder in its place
    Windows w(UserLevel::Customer);
    int reports = 0;
    // Counts only this report, so other boxes of the start do not disturb the result.
    for (const auto &r : dialogs().requests)
        if (r.text.startsWith("The default table could not be written: ")) {
            ++reports;
            EXPECT_TRUE(r.text.endsWith("settings/StandardTabel.hxqp")) << r.text.toStdString();
            EXPECT_EQ(r.caption, "Error!");
        }
    EXPECT_EQ(reports, 1);
    // The filter lists files only, so the folder that blocks the table's name does not appear and
    // anything listed would be a leftover of the failed write.
    EXPECT_EQ(QDir(folder.file("settings")).entryList(QDir::Files), QStringList());   // nothing left beside it
    EXPECT_FALSE(w.form().applicationTerminated());   // the start goes on
}

TEST_F(Startups, ResizedWindowCentresItsPanels)
{
    auto w = start(UserLevel::Developer);
    form().show();
    QCoreApplication::processEvents();
    // resize() sets the width without the frame, while the pages are centred on the width with it.
    // The frame is measured after the window is shown, when it is known.
    const int frame = form().frameGeometry().width() - form().width();
    form().resize(1200 - frame, 700);   // 1200 pixels wide with its frame
    QCoreApplication::processEvents();
    // The positions below are worked out for exactly this width, so another one ends the test
    // here.
    ASSERT_EQ(form().frameGeometry().width(), 1200);
    // The pages are 961 pixels wide: (1200 - 961) / 2 is 119.5, cut to 119.
    EXPECT_EQ(form().ctl("PageControl2")->x(), 119);
    EXPECT_EQ(form().ctl("PanelTop")->x(), 119);
    EXPECT_EQ(form().ctl("SettingsPanel")->x(), (1200 - form().ctl("SettingsPanel")->width()) / 2);
    EXPECT_EQ(form().ctl("PanelTabInfo")->x(), (961 - 951) / 2);
    // The error panel fills the inner width and its content is centred in that, unlike the pages,
    // which go by the width with the frame.
    EXPECT_EQ(form().ctl("dspErrorPanel2")->width(), 1200 - frame);
    EXPECT_EQ(form().ctl("Error2Center")->x(), (1200 - frame - form().ctl("Error2Center")->width()) / 2);
    form().resize(1400 - frame, 700);   // wider: the pages move right, their tops stay
    QCoreApplication::processEvents();
    // (1400 - 961) / 2 is 219.5, cut to 219; the size of the pages does not grow with the window.
    EXPECT_EQ(form().ctl("PageControl2")->geometry(), QRect(219, 80, 961, 600));
}

// The log group of the "Settings / logfiles" page: switch, period, "Open", "Browse", and a
// failed write reported once in the window.
#include "../mainwindow/MainWindowFixture.h"
#include "LogfilesGroup.h"
#include "Loggers.h"
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace MwTest;

// Drives the logfile controls inside a running main window and checks their effect on the window's
// logging timer, on the recorded shell requests and on the recorded dialogs. Each test starts its
// own window as a developer and reaches the controls through loggers(). The window in `w` has to
// live to the end of the test, because the group is held by reference.
class LogGroup : public MainWindowTest {};

TEST_F(LogGroup, SwitchAndPeriodOfTheLoggingTimer)
{
    auto w = start(UserLevel::Developer);
    TLogfilesGroup &g = loggers().group;
    EXPECT_FALSE(g.LogCheckBox->isChecked());
    EXPECT_EQ(g.LogCheckBox->text(), "Log data into file");
    EXPECT_EQ(g.dspLogfile->text(), "none");
    EXPECT_EQ(form().LogfileTimer->interval(), 10000);
    g.LogCheckBox->setChecked(true);
    EXPECT_TRUE(form().LogfileTimer->isActive());
    g.LogCheckBox->setChecked(false);
    EXPECT_FALSE(form().LogfileTimer->isActive());

    EXPECT_EQ(g.Minutes->minimum(), 10);
    EXPECT_EQ(g.Minutes->maximum(), 3600);
    EXPECT_EQ(g.Minutes->singleStep(), 10);
    g.Minutes->setValue(3600);
    // The field counts in seconds and the timer in milliseconds: 3600 * 1000 = 3600000.
    EXPECT_EQ(form().LogfileTimer->interval(), 3600000);
    g.Minutes->setValue(10);
    EXPECT_EQ(form().LogfileTimer->interval(), 10000);
    loggers().MinutesChange("");   // a text that is no number
    // 5000 lies below the 10000 that the field's minimum gives, so this value can only come from
    // the unreadable text.
    EXPECT_EQ(form().LogfileTimer->interval(), 5000);
}

TEST_F(LogGroup, OpenAndBrowse)
{
    auto w = start(UserLevel::Developer);
    TLogfilesGroup &g = loggers().group;
    // No row has been chosen yet, but the click still makes a request: r[0], with an empty target.
    g.btnOpenLogfile->click();
    TestSupport::writeFile(form().state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls", "");
    // The file was written without the list knowing, so row 0 exists only after this.
    g.LogFileListBox->reread();
    g.LogFileListBox->setCurrentRow(0);
    g.btnOpenLogfile->click();
    g.btnBrouwse->click();
    const auto &r = TestSupport::shell().requests;
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].type, "file");
    EXPECT_EQ(r[0].target, "");
    EXPECT_EQ(r[1].target, form().state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls");
    EXPECT_EQ(r[2].type, "folder");
    EXPECT_EQ(r[2].target, form().state.sLogfilesDir);
}

TEST_F(LogGroup, FailedLineIsReportedOnceInTheWindow)
{
    auto w = start(UserLevel::Developer);
    ASSERT_TRUE(QDir(form().state.sLogfilesDir).removeRecursively());
    form().LogfileTimer->setInterval(20);
    form().LogfileTimer->start();
    int ticks = 0;
    QObject::connect(form().LogfileTimer, &QTimer::timeout, [&] { ++ticks; });
    // Four failed ticks give a repeated report time to show up.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks >= 4; }));
    QDir().mkpath(form().state.sLogfilesDir);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !QDir(form().state.sLogfilesDir).isEmpty(); }));
    form().LogfileTimer->stop();
    // Lets queued events run first, so that a late second report would be counted too.
    QCoreApplication::processEvents();
    const auto &req = TestSupport::dialogs().requests;
    ASSERT_EQ(req.size(), 1);
    EXPECT_EQ(req[0].caption, "Attention!");
    EXPECT_TRUE(req[0].text.contains("could not be written")) << req[0].text.toStdString();
    EXPECT_NE(loggers().group.dspLogfile->text(), "none");   // logging went on
}

// The folder monitors: name changes anywhere in the subtree reach the window thread, content
// changes do not, and a monitor ends at once when told.
#include "../mainwindow/MainWindowFixture.h"
#include "FolderMonitor.h"
#include "LogfilesGroup.h"
#include "Loggers.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

using namespace MwTest;

namespace {
struct Watch {
    explicit Watch(const QString &dir)
        : monitor(&owner, [this](int slot) {
              ++notices;
              lastSlot = slot;
          })
    {
        ok = monitor.SetDirectory(dir, 1);
        monitor.start();
    }
    bool waitForNotice(int n) { return TestSupport::waitUntil([&] { return notices >= n; }, 5000); }
    QObject owner;
    int notices = 0, lastSlot = 0;
    bool ok = false;
    TDirMonitorThread monitor;
};
}

TEST(FolderMonitor, NamesInTheWholeSubtreeButNotContent)
{
    TestSupport::StartFolder folder;
    QDir(folder.path()).mkpath("old/deep");
    TestSupport::writeFile(folder.file("log.xls"), "header\r");
    Watch w(folder.path());
    ASSERT_TRUE(w.ok);

    // A folder that existed at the start, deep down.
    TestSupport::writeFile(folder.file("old/deep/a.txt"), "x");
    ASSERT_TRUE(w.waitForNotice(1));
    EXPECT_EQ(w.lastSlot, 1);
    // A folder made after the start, and a file in it.
    const int before = w.notices;
    ASSERT_TRUE(QDir(folder.path()).mkpath("new/inner"));
    ASSERT_TRUE(w.waitForNotice(before + 1));
    const int seen = w.monitor.changesSeen();
    TestSupport::writeFile(folder.file("new/inner/b.txt"), "y");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.monitor.changesSeen() > seen; }));

    // Appending to a file changes no name: the next change the monitor sees is the rename after it.
    const int names = w.monitor.changesSeen();
    {
        QFile f(folder.file("log.xls"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("line\r");
    }
    ASSERT_TRUE(QFile::rename(folder.file("old/deep/a.txt"), folder.file("old/deep/c.txt")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.monitor.changesSeen() >= names + 2; }));
    EXPECT_EQ(w.monitor.changesSeen(), names + 2);   // moved from, moved to
}

TEST(FolderMonitor, EndsAtOnceWhenToldAndPostsNothingAfter)
{
    TestSupport::StartFolder folder;
    Watch w(folder.path());
    ASSERT_TRUE(w.ok);
    QElapsedTimer t;
    t.start();
    w.monitor.Terminate();
    ASSERT_TRUE(w.monitor.wait(TDirMonitorThread::WaitMs));
    EXPECT_LT(t.elapsed(), TDirMonitorThread::WaitMs);
    TestSupport::writeFile(folder.file("late.txt"), "z");
    QCoreApplication::processEvents();
    EXPECT_EQ(w.notices, 0);

    // A folder that cannot be watched ends its monitor at once.
    Watch missing(folder.file("no-such-folder"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.monitor.wait(TDirMonitorThread::WaitMs));
}

class Monitors : public MainWindowTest {};

TEST_F(Monitors, ChangeInALogSubfolderRereadsBothLists)
{
    auto w = start(UserLevel::Developer);
    // Files that the lists have not read yet.
    TestSupport::writeFile(form().state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls", "");
    TestSupport::writeFile(form().state.sSettingsDir + "mine.hxqp", "");
    QDir(form().state.sLogfilesDir).mkpath("archive");
    loggers().startFolderMonitors();
    auto *tables = form().findChild<TFileListBox *>("TableFileListBox");
    ASSERT_EQ(loggers().group.LogFileListBox->count(), 0);

    TestSupport::writeFile(form().state.sLogfilesDir + "archive/old.xls", "");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loggers().group.LogFileListBox->count() == 1; }));
    EXPECT_EQ(loggers().group.LogFileListBox->item(0)->text(), "2013_05_17_RIDEDI_Logdata.xls");
    EXPECT_FALSE(tables->findItems("mine.hxqp", Qt::MatchExactly).isEmpty());
    // The settings folder has its own monitor.
    TestSupport::writeFile(form().state.sSettingsDir + "later.hxqp", "");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !tables->findItems("later.hxqp", Qt::MatchExactly).isEmpty(); }));

    // The close timer's stop joins both monitors.
    QElapsedTimer t;
    t.start();
    loggers().stopFolderMonitors();
    EXPECT_LT(t.elapsed(), TDirMonitorThread::WaitMs);
    // Joined: a change after the stop is never posted.
    TestSupport::writeFile(form().state.sLogfilesDir + "2013_05_18_RIDEDI_Logdata.xls", "");
    QCoreApplication::processEvents();
    EXPECT_EQ(loggers().group.LogFileListBox->count(), 1);
}

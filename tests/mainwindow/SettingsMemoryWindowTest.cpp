// The settings memory operations through the main window's own buttons, timers and poll,
// against the simulated controller (ID 5, group 'A').
#include "Colors.h"
#include "FieldChecks.h"
#include "MainWindowFixture.h"
#include "MessageWindow.h"
#include "SequencerWindow.h"
#include "SettingWidgets.h"
#include "Simulator.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using namespace MwTest;

namespace {
// Joins the main window to a simulated controller over a real device path. SetUp starts the
// controller, open() brings up the window and the line, and the tests then press buttons and judge
// the frames the simulator received.
class MemoryWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        unit = sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start());
    }
    // The sequencer is hidden while the windows still exist, since one test leaves it shown and a
    // shown sequencer changes how a write behaves. The window goes before the base class cleans
    // up, and the simulator outlives both.
    void TearDown() override
    {
        sequencer().hide();
        w.reset();
        MainWindowTest::TearDown();
    }
    // The window after its start-up at this level, on the simulator's line, unit 5 current.
    void open(UserLevel level)
    {
        w = start(level);
        {
            // The inner block ends the closer's life with the start-up step, before the port is
            // opened.
            BoxCloser closer;
            form().StartupTimerTimer();
        }
        // With the poll stopped, the frames in the transcript come from the operation under test,
        // which the counts and the looks at the last frame rely on.
        form().Timer1->stop();
        form().LogfileTimer->stop();
        LinkController::LineSettings s;
        s.port = QString::fromStdString(sim.devicePath());
        // ASSERT_TRUE returns without a value, so open() has to stay a void function.
        ASSERT_TRUE(form().link->OpenRelaisBoxCommunictionPortClick(s));
        MainState &st = form().state;
        // Number, ID and group repeat those of the unit added in SetUp.
        form().link->live().setCurrent(5);
        form().link->live().unit(5).UnitInfo.nNetworkID = 5;
        form().link->live().unit(5).UnitInfo.cNetworkGroup = 'A';
        st.bCommandCompleted = true;
        form().settingsMemory()->setTimeScale(0.1);
        // Drops what the start-up itself reported, so that a later check for no requests speaks of
        // the memory operation alone.
        TestSupport::dialogs().clear();
    }
    QPushButton *button(const char *name) { return form().ctl<QPushButton>(QLatin1String(name)); }
    // Lists the cells written since mark, in the order sent. A body carries the code at positions
    // 13 to 15 and the cell at 16 to 18, so "WEE130" gives 130. Only neighbouring repeats are
    // merged: 5, 5, 6, 5 becomes 5, 6, 5, so a cell sent twice in a row counts once, but one sent
    // again later counts again.
    std::vector<int> cellsWritten(size_t mark)
    {
        std::vector<int> a;
        for (const auto &e : sim.received(mark))
            if (e.code() == "WEE") a.push_back(std::stoi(e.body().substr(16, 3)));
        a.erase(std::unique(a.begin(), a.end()), a.end());
        return a;
    }
    bool idle() { return form().settingsMemory()->running() == SettingsMemory::Operation::None; }
    // The window closed as a stop signal closes it once the controller has received what
    // reached() looks for, during a write of all settings.
    // Returns the ticks of a 50 ms timer from the close to the end of the click (-1: no close);
    // the shut-down itself comes 500 ms after the close.
    int stopDuringTheWrite(const std::function<bool(const std::vector<hxqsim::TranscriptEntry> &)> &reached)
    {
        open(UserLevel::Expert);
        // Serves as state and counter: -1 until the window is closed, then the number of metronome
        // ticks since. The watch tests it too, so the close happens once.
        int ticks = -1;
        QTimer metronome, watch;
        QObject::connect(&metronome, &QTimer::timeout, [&] {
            if (ticks >= 0) ++ticks;
        });
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (ticks >= 0 || !reached(sim.received())) return;
            ticks = 0;
            form().FormClose();
        });
        metronome.start(50);
        watch.start(5);
        // click() returns only when the write has ended. Its waits run the event loop, which is
        // what lets both timers fire meanwhile.
        button("btnWrtEeprom")->click();
        return ticks;
    }

    // Declared before w, so that by the reverse order of destruction the window is gone before the
    // controller it talks to.
    hxqsim::Simulator sim;
    int unit = 0;
    std::unique_ptr<Windows> w;
};
}

// Watches a complete write from its first cell to the end of the comparison: the page order and
// locks while it runs, then the cells sent, the report and the restored controls.
TEST_F(MemoryWindow, WriteOfAllSettingsLocksThePagesAndEndsOnTheCommonPage)
{
    open(UserLevel::Expert);
    hxqsim::Memory m = sim.memory(unit);
    // Clears the cells first, so that the 24 found in cell 0 afterwards must have been written by
    // this run.
    for (int a = 0; a <= 139; ++a) m[size_t(a)] = 0;
    sim.setMemory(unit, m);
    QTabWidget *pages = form().ui.PageControl2;
    pages->setCurrentIndex(2);
    EXPECT_TRUE(visible("SettingsPanel"));
    // Leaves a page without the settings panel in front. The write has to turn to page 2 by
    // itself, and the panel seen at the end is its doing.
    pages->setCurrentIndex(0);
    EXPECT_FALSE(visible("SettingsPanel"));

    QList<int> pagesSeen;
    bool lockedWhileWriting = true, cancelWhileWriting = true, waitBoxSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Samples only between the first cell written and the first memory read, which is the
        // write without its comparison.
        if (sim.countReceived("WEE") == 0 || sim.countReceived("PEE") > 0) return;
        // Notes a page only when it changes, so many samples shrink to the order of the pages.
        if (pagesSeen.isEmpty() || pagesSeen.last() != pages->currentIndex()) pagesSeen << pages->currentIndex();
        // One bad sample turns these flags false for good, while the wait box needs to be seen
        // just once. That samples were taken at all is proved by the pages seen.
        lockedWhileWriting &= !pages->isEnabled() && !enabled("btnReadEEPromSettings") && !enabled("btnWrtEeprom");
        cancelWhileWriting &= enabled("btnCancelWriteToEEProm");
        waitBoxSeen |= visible("StaticText2");
    });
    watch.start(20);
    const size_t mark = sim.transcriptSize();
    button("btnWrtEeprom")->click();
    watch.stop();

    EXPECT_EQ(pagesSeen, QList<int>({2, 3, 4}));
    EXPECT_TRUE(lockedWhileWriting);
    EXPECT_TRUE(cancelWhileWriting);
    EXPECT_TRUE(waitBoxSeen);
    // 212 cells with none repeated side by side; the same button at the Customer level sends 38.
    EXPECT_EQ(cellsWritten(mark).size(), 140 + 54 + 17 + 1u);
    EXPECT_EQ(sim.memoryCell(unit, 0), 24);   // row 0 TSET of the default table
    EXPECT_EQ(messages().reportLines().value(0), "OK!");
    EXPECT_TRUE(messages().isVisible());
    EXPECT_EQ(pages->currentIndex(), 4);
    EXPECT_TRUE(pages->isEnabled());
    EXPECT_FALSE(enabled("btnCancelWriteToEEProm"));
    EXPECT_TRUE(enabled("btnReadEEPromSettings"));
    EXPECT_FALSE(visible("StaticText2"));
    EXPECT_TRUE(visible("SettingsPanel"));
    EXPECT_EQ(form().ctl("SettingsPanel")->y(), 604);
    EXPECT_TRUE(form().sequencerFlags.bEepromWriteDone);
    EXPECT_EQ(form().link->live().unit(5).UnitInfo.nNetworkID, 5);
    EXPECT_TRUE(form().state.bPollSwitch);
}

// One hand-made poll tick must start the read by itself, fill the fields and show no message
// window.
TEST_F(MemoryWindow, TheAutomaticReadAfterAConnectionFillsTheFields)
{
    open(UserLevel::Expert);
    // The cells hold the whole degrees and the tenth separately: 19 here and 5 in the next one
    // make "19.5".
    sim.setMemoryCell(unit, 0, 19);   // row 0 TSET 19.5
    sim.setMemoryCell(unit, 1, 5);
    sim.setMemoryCell(unit, 249, 4);
    form().state.nAliveCounter = 10;
    form().state.nInfoCounter = 6;   // the parser's 7 after the first information set, less the tick's step
    const size_t mark = sim.transcriptSize();
    form().Timer1Timer();
    // Waits for the text and for the end of the operation, since a field may be filled while the
    // read is still running.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return text("Edit0") == "19.5" && idle(); }, 10000));
    EXPECT_EQ(text("nPipeSystem"), "4");
    EXPECT_EQ(color("Edit0"), FieldColour::ReadOrEqual);
    EXPECT_FALSE(messages().isVisible());
    // The poll goes on with the information request.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sim.countReceived("INF", mark) > 0; }));
    // The memory read must be the very first frame after the tick, ahead of the information
    // request.
    EXPECT_EQ(sim.received(mark).front().code(), "PEE");
}

TEST_F(MemoryWindow, CancelButtonStopsTheWrite)
{
    open(UserLevel::Customer);
    // The acknowledgement of cell 130 is dropped, which holds the write at that cell long enough
    // for the watch to press the button.
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 130});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto got = sim.received();
        // Looks at the newest frame only and asks for an enabled button, so the press comes while
        // the write is held at this cell.
        if (!got.empty() && got.back().body().substr(13, 6) == "WEE130" && enabled("btnCancelWriteToEEProm"))
            button("btnCancelWriteToEEProm")->click();
    });
    watch.start(10);
    button("btnWrtEeprom")->click();
    watch.stop();
    EXPECT_EQ(messages().reportLines(), QStringList({"Attention!", "Command was canceled by the user.", "Pleas try again!"}));
    EXPECT_EQ(color("Edit72"), FieldColour::Failed);
    // A cancelled write must not go on to its comparison, yet the mismatch flag below is set: an
    // unfinished write counts as a mismatch.
    EXPECT_EQ(sim.countReceived("PEE"), 0u);
    EXPECT_FALSE(enabled("btnCancelWriteToEEProm"));
    EXPECT_TRUE(form().ui.PageControl2->isEnabled());
    EXPECT_EQ(form().sequencerFlags.bCompareMismatch, 1);
}

// A stop while the cells go out, and while the comparison after them runs: the running wait ends
// at once (a wait that ran on to its 7 s limit would take 140 ticks) and nothing is read back.
TEST_F(MemoryWindow, AStopDuringTheCellWritesEndsTheWriteAtOnce)
{
    // The controller does not acknowledge cell 30: its wait runs on when the stop comes.
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 30});
    const int ticks = stopDuringTheWrite([](const auto &got) {
        return !got.empty() && got.back().body().substr(13, 6) == "WEE030";
    });
    // Comes before the limit, because the -1 for a close that never happened would pass as less
    // than 40.
    ASSERT_GE(ticks, 0);
    // 40 ticks of 50 ms are 2 s. The shut-down takes about 10 of them by its own 500 ms delay, and
    // a wait running to its limit would need 140.
    EXPECT_LT(ticks, 40);
    EXPECT_TRUE(form().shutDownDone());
    EXPECT_EQ(sim.countReceived("PEE"), 0u);
    EXPECT_EQ(form().sequencerFlags.bCompareMismatch, 1);
}

TEST_F(MemoryWindow, AStopDuringTheComparisonAfterTheWriteEndsItAtOnce)
{
    const int ticks = stopDuringTheWrite([](const auto &got) {
        return !got.empty() && got.back().body().substr(13, 6) == "WEE250";   // the marker: the comparison follows
    });
    // No acknowledgement is dropped here, so the write reaches its last cell normally. Memory
    // reads are not counted, as the comparison may already have sent its request when the stop
    // comes.
    ASSERT_GE(ticks, 0);
    EXPECT_LT(ticks, 40);
    EXPECT_TRUE(form().shutDownDone());
    EXPECT_EQ(form().sequencerFlags.bCompareMismatch, 1);
}

TEST_F(MemoryWindow, EnduranceTimerWritesAndComparesWithoutAsking)
{
    open(UserLevel::Customer);
    EnduranceTest &e = form().link->endurance();
    // Ends the endurance run at its first count, so that exactly one pass is made. Connected
    // before the run starts, or the first count could be missed.
    QObject::connect(&e, &EnduranceTest::countsChanged, [&e] { e.setRunning(false); });
    form().StatisticsTimer->setInterval(50);
    e.setRunning(true);
    ASSERT_TRUE(form().StatisticsTimer->isActive());
    // The pass alone is not enough: the checks below need the memory operation finished too.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return e.passes() == 1 && idle(); }, 20000));
    EXPECT_FALSE(form().StatisticsTimer->isActive());
    EXPECT_EQ(commBox().StaticText10->text(), "1");
    EXPECT_EQ(e.failures(), 0);
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    // One memory read for one pass: each write is followed by a single comparison.
    EXPECT_EQ(sim.countReceived("PEE"), 1u);
    std::vector<int> cells = cellsWritten(0);
    EXPECT_EQ(cells.size(), 14 + 6 + 17 + 1u);
    // The marker cell closes the write and must be sent once, not once per page.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 250), 1);
}

TEST_F(MemoryWindow, NetworkButtonsAndTheGroupKeyFilter)
{
    open(UserLevel::Developer);
    form().show();
    // Has to come before the field is fetched: the settings pages are built when one of their tabs
    // is first shown.
    form().ui.PageControl2->setCurrentIndex(4);
    TSettingEdit *group = form().settingsPages->nMyNetworkGroupID;
    SettingsModel &model = *form().settingsModel;
    const EEPromMap::Setting &groupField = *EEPromMap::byControl("nMyNetworkGroupID");
    // The filter judges the key and its modifier, not just the character: 7 from the main row is
    // taken, the same 7 from the keypad is refused.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char *left; } keys[] = {
        {Qt::Key_B, Qt::NoModifier, "B"}, {Qt::Key_Z, Qt::NoModifier, ""}, {Qt::Key_7, Qt::NoModifier, "7"},
        {Qt::Key_7, Qt::KeypadModifier, ""}, {Qt::Key_Backspace, Qt::NoModifier, ""},
    };
    for (const auto &k : keys) {
        // Empties the field before each key, so that the text left over belongs to that key alone.
        model.setText(groupField, QString());
        QTest::keyClick(group, k.key, k.mods);
        EXPECT_EQ(group->text(), k.left) << int(k.key);
    }

    model.setText(groupField, "A");
    model.setText(*EEPromMap::byControl("nMyNetworkID"), "5");
    const size_t mark = sim.transcriptSize();
    button("btnWriteNetworkGroupID")->click();
    button("btnWriteNetworkID")->click();
    const auto got = sim.received(mark);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].frame, "<PCU999HXQ999ZWEGA095>");
    // The ID is sent with three digits, so the text "5" goes out as 005.
    EXPECT_EQ(got[1].frame, "<PCU999HXQ999ZWEA005181>");
    EXPECT_EQ(sim.unitGroup(unit), 'A');
    EXPECT_EQ(sim.unitId(unit), 5);
}

// Covers two separate conditions: the sequencer's window merely shown, which silences the write,
// and a run reported active, which redirects the comparison's report.
TEST_F(MemoryWindow, WithTheSequencer)
{
    open(UserLevel::Customer);
    // Its window shown: the write asks nothing, compares nothing and says it is done.
    sequencer().show();
    button("btnWrtEeprom")->click();
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    EXPECT_EQ(sim.countReceived("PEE"), 0u);
    EXPECT_EQ(cellsWritten(0).size(), 14 + 6 + 17 + 1u);
    EXPECT_TRUE(form().sequencerFlags.bEepromWriteDone);
    EXPECT_EQ(form().sequencerFlags.bCompareMismatch, 0);

    // A run active (as the runner tells the link): the comparison reports into the sequencer's
    // memo, the message window stays hidden.
    form().sequencerFlags.testRunActive = [] { return true; };
    // Shown on purpose beforehand, so that its being hidden afterwards is the work of the
    // comparison.
    messages().show();
    bool hidden = false, shownAgain = false;
    QTimer watch;
    // Remembers the order of events: hidden first, then shown again. A window that flashed up
    // during the comparison would escape the single check at the end.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!messages().isVisible()) hidden = true;
        else if (hidden) shownAgain = true;
    });
    watch.start(10);
    button("btnCompareEEProm")->click();
    watch.stop();
    EXPECT_FALSE(messages().isVisible());
    EXPECT_FALSE(shownAgain);
    const QStringList memo = sequencer().Message->toPlainText().split('\n');
    EXPECT_EQ(memo.mid(0, 2), QStringList({"OK!", "There where NO differences found in the HXQ PRO EEPROM!"}));
    EXPECT_EQ(form().sequencerFlags.bStepDone, 1);
    EXPECT_EQ(form().sequencerFlags.bCompareMismatch, 0);
}

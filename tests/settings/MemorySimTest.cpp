// Reading, comparing and writing the settings memory against the simulated controller, read
// back from its transcript and its memory.
#include "Colors.h"
#include "FieldChecks.h"
#include "MemoryFixture.h"
#include "TextLog.h"
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>

using namespace MemoryTest;
using PagesTest::setting;
using namespace EEPromMap;
using Outcome = SettingsMemory::WriteOutcome;

namespace {
// The cells of a write of all settings, in order, as the rules give them.
std::vector<int> writeOrder(UserLevel level)
{
    // Row 9 starts at 14 * 9 = 126 and is the only temperature row a customer writes; the other
    // levels start at cell 0.
    std::vector<int> a;
    for (int c = level == UserLevel::Customer ? 14 * 9 : 0; c <= 139; ++c) a.push_back(c);
    // Ventilator row 0 (150 to 155) is left out at every level, so the others start at 156 and a
    // customer at 150 + 54 = 204.
    for (int c = level == UserLevel::Customer ? 150 + 6 * 9 : 156; c <= 209; ++c) a.push_back(c);
    // The sending order is fixed and not ascending: 249 comes before 232 and 248. Cells 230 and
    // 231 are absent because network group and ID go out by commands of their own.
    for (int c : {220, 221, 222, 223, 224, 233, 240, 241, 242, 243, 249, 232, 248, 252, 253, 251, 218}) a.push_back(c);
    if (level == UserLevel::Developer)
        for (int c : {225, 226, 227, 228, 229}) a.push_back(c);
    // The marker cell comes last at every level, so it goes out only once the settings before it
    // have been sent.
    a.push_back(250);
    return a;
}

const QStringList NotCompleted = {"Attention!", "Command was not completed Write to EEPron FAILED.", "Pleas try again!"};
const QStringList Cancelled = {"Attention!", "Command was canceled by the user.", "Pleas try again!"};
const QStringList NotExecuted = {"Attention!", "Command was NOT executed by the HXQ PRO.", "Pleas try again!"};

// Consecutive repeats of a frame (sent again while its acknowledgement was on its way) left out.
std::vector<int> once(std::vector<int> a)
{
    // std::unique drops only adjacent repeats: 126, 126, 127 becomes 126, 127. A cell sent again
    // after a different one stays in the list and fails the comparison with the expected order.
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

class MemorySim : public MemoryFixture {
protected:
    // Every cell a write may change, and ventilator row 0, set to 0 (network ID and group stay).
    void blankMemory()
    {
        // Works on a copy of the whole memory, so cells outside the list keep their content. The
        // developer order is the longest and includes 250, so a marker left by an earlier write is
        // cleared too; row 0 is added by hand because no order contains it.
        hxqsim::Memory m = sim.memory(unit);
        for (int a : writeOrder(UserLevel::Developer)) m[size_t(a)] = 0;
        for (int a = 150; a <= 155; ++a) m[size_t(a)] = 0;
        sim.setMemory(unit, m);
    }
};
}

TEST_F(MemorySim, WriteOfAllSettingsSendsEveryCellInOrderByLevel)
{
    using enum UserLevel;
    // The passes share one fixture, so flags, memory and the list of shown pages are reset in each
    // pass. Otherwise a result left by the level before could satisfy a check here.
    for (UserLevel level : {Customer, Expert, Developer}) {
        SCOPED_TRACE(level);
        useLevel(level);
        sequencerShown = true;   // as in a production test: no question, no comparison
        seq.bCompareMismatch = 0;
        seq.bEepromWriteDone = false;
        blankMemory();
        if (level == Expert) {
            // A row-9 write answered No leaves nothing behind for the next write.
            TestSupport::dialogs().pushButton(Dlg::No);
            host->page = SettingsMemory::TemperaturePage;
            EXPECT_EQ(memory->writeProgRow(), Outcome::NotStarted);
            // Drops the recorded question, since the check below wants no dialog from the real
            // write.
            TestSupport::dialogs().clear();
        }
        // Taken after the declined write, so what the transcript holds beyond this point belongs
        // to the write of all settings.
        const size_t mark = sim.transcriptSize();

        EXPECT_EQ(memory->writeAllSettings(), Outcome::Done);

        const auto writes = cellWrites(mark);
        const std::vector<int> sent = once(addresses(writes));
        EXPECT_EQ(sent, writeOrder(level));
        // A customer sends 14 + 6 + 17 + 1 = 38 cells, an expert 212 and a developer 217. The
        // developer's five more are cells 225 to 229, and the final 1 is the marker.
        EXPECT_EQ(sent.size(), level == Customer ? 14 + 6 + 17 + 1u : level == Expert ? 140 + 54 + 17 + 1u : 140 + 54 + 22 + 1u);
        for (const auto &e : sim.received(mark)) EXPECT_EQ(e.body().substr(0, 13), "PCU999HXQ999Z") << e.frame;
        EXPECT_EQ(sim.countReceived("PEE", mark), 0u);
        EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
        for (auto [address, value] : writes) EXPECT_EQ(sim.memoryCell(unit, address), value) << address;
        // Cell 250 was cleared to 0 before, so 165 can only come from this write.
        EXPECT_EQ(sim.memoryCell(unit, 250), 165);
        EXPECT_EQ(sim.memoryCell(unit, 150), 0);   // ventilator row 0 is never written
        EXPECT_EQ(host->pagesShown, QList<int>({2, 3, 4}));
        // Row 9 and the auto-boost deadband are written at every level, so the same fields can be
        // checked in all three passes.
        EXPECT_EQ(model->colour(temperature(9, 0)), FieldColour::Written);
        EXPECT_EQ(model->labelColour(setting("fAutoboostDeadband")), FieldColour::Written);
        EXPECT_FALSE(host->writeRunning);
        EXPECT_FALSE(host->waitBox);
        EXPECT_TRUE(seq.bEepromWriteDone);
        EXPECT_EQ(seq.bCompareMismatch, 0);
        // The unit's own record keeps its address; the poll switch is back.
        EXPECT_EQ(link->live().unit(5).UnitInfo.nNetworkID, 5);
        EXPECT_EQ(link->live().unit(5).UnitInfo.cNetworkGroup, 'A');
        EXPECT_TRUE(state.bPollSwitch);
        host->pagesShown.clear();
    }
}

TEST_F(MemorySim, DefaultTableGoesToMemoryAndBackWithoutDifference)
{
    blankMemory();
    const size_t mark = sim.transcriptSize();

    // Here the write asks first and then reads the memory back to compare, both of which the test
    // above leaves out.
    EXPECT_EQ(memory->writeAllSettings(), Outcome::Done);
    EXPECT_EQ(TestSupport::dialogs().texts("message"),
              QStringList({"Do you really want to overwrite data in HXQ PRO EEProm?\nThis will take some time."}));
    EXPECT_EQ(sim.countReceived("PEE", mark), 1u);   // the comparison's read
    EXPECT_EQ(report().mid(0, 2), QStringList({"OK!", "There where NO differences found in the HXQ PRO EEPROM!"}));
    EXPECT_EQ(toBgr(messages->Memo1->palette().color(QPalette::Base)), messageColour(MessageState::Done));
    EXPECT_TRUE(messages->isVisible());

    // The simulator's own encoding of the same table agrees on every cell written.
    const hxqsim::Memory written = sim.memory(unit);
    // Loading the table overwrites the simulated memory, so the written state is copied before and
    // put back after the check; the read below needs it.
    ASSERT_TRUE(sim.loadSettingsTable(unit, tablePath(DefaultTable::FileName).toStdString()));
    const hxqsim::Memory encoded = sim.memory(unit);
    for (int a : writeOrder(UserLevel::Expert)) EXPECT_EQ(written[size_t(a)], encoded[size_t(a)]) << a;
    sim.setMemory(unit, written);

    // Back into cleared fields, and compared again.
    QStringList before;
    // Collected in the order of all(), which before[s.index] further down relies on.
    for (const Setting &s : all()) before << model->text(s);
    model->ClearSettingFields();
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    EXPECT_FALSE(messages->isVisible());
    for (const Setting &s : all()) {
        // Ventilator row 0 is skipped because it is never written: its cells were set to 0 and
        // need not give the former text. The values are compared as numbers, so 21 and 21.0 count
        // as the same.
        if (s.page == Page::Temperature || (s.page == Page::Ventilator && s.row > 0) || s.encoding == Encoding::Tenths) {
            EXPECT_DOUBLE_EQ(model->text(s).toDouble(), before[s.index].toDouble()) << s.control.toStdString();
        }
    }
    EXPECT_EQ(model->colour(temperature(4, 2)), FieldColour::ReadOrEqual);
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::Equal);
    EXPECT_EQ(seq.bStepDone, 1);
    EXPECT_EQ(seq.bCompareMismatch, 0);
}

TEST_F(MemorySim, LostAcknowledgementsAreSentAgain)
{
    useLevel(UserLevel::Customer);
    // Address -1 lets the fault hit whichever cell is sent, and count 3 ends it after three lost
    // acknowledgements. Cell 126 therefore goes out once and is repeated three times, giving four
    // frames in a row.
    sim.setAckFault({.drop = true, .delayMs = 0, .count = 3, .address = -1});
    host->page = SettingsMemory::TemperaturePage;
    const size_t mark = sim.transcriptSize();
    EXPECT_EQ(memory->writeProgRow(), Outcome::Done);
    const std::vector<int> sent = addresses(cellWrites(mark));
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 4), std::vector<int>(4, 126));
    std::vector<int> expected;
    for (int a = 126; a <= 139; ++a) expected.push_back(a);
    expected.push_back(250);
    EXPECT_EQ(once(sent), expected);
    EXPECT_EQ(report().value(0), "OK!");
}

TEST_F(MemorySim, AnAddressThatIsNeverAcknowledgedAbortsTheWrite)
{
    useLevel(UserLevel::Customer);
    fastClock(20);
    // Count -1 drops the acknowledgement of cell 130 without end, so the write cannot get beyond
    // it.
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 130});
    seq.bCompareMismatch = 0;
    const size_t mark = sim.transcriptSize();

    EXPECT_EQ(memory->writeAllSettings(), Outcome::NoAcknowledgement);

    const std::vector<int> sent = addresses(cellWrites(mark));
    // With 126 to 129 sent once each, seven or more frames mean that cell 130 went out at least
    // three times.
    ASSERT_GT(sent.size(), 6u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 5), std::vector<int>({126, 127, 128, 129, 130}));
    for (size_t i = 5; i < sent.size(); ++i) EXPECT_EQ(sent[i], 130);   // resent, then nothing more: no marker
    EXPECT_EQ(sim.countReceived("PEE", mark), 0u);
    EXPECT_EQ(report(), NotCompleted);
    EXPECT_EQ(toBgr(messages->Memo1->palette().color(QPalette::Base)), messageColour(MessageState::Failed));
    EXPECT_EQ(model->colour(temperature(9, 0)), FieldColour::Failed);
    // No comparison took place, yet the mismatch flag is set, so the sequencer sees a failed step.
    // bEepromWriteDone tells that the write is over, not that it worked.
    EXPECT_EQ(seq.bCompareMismatch, 1);
    EXPECT_TRUE(seq.bEepromWriteDone);
    EXPECT_FALSE(state.bWriteAborted);
    EXPECT_FALSE(host->writeRunning);
    EXPECT_FALSE(host->waitBox);
    EXPECT_TRUE(state.bPollSwitch);
}

TEST_F(MemorySim, AnUnansweredMarkerStillComparesAndIsReportedAfterIt)
{
    useLevel(UserLevel::Customer);
    fastClock(20);
    // Losing only the marker's acknowledgement differs from losing a setting's: the settings have
    // been acknowledged by then, so the memory is still read and compared. The outcome and the
    // report stay those of a failed write.
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 250});
    host->page = SettingsMemory::TemperaturePage;
    const size_t mark = sim.transcriptSize();
    EXPECT_EQ(memory->writeProgRow(), Outcome::NoAcknowledgement);
    EXPECT_EQ(sim.countReceived("PEE", mark), 1u);
    EXPECT_EQ(report(), NotCompleted);
    EXPECT_EQ(model->colour(temperature(9, 0)), FieldColour::Failed);
}

TEST_F(MemorySim, CancelEndsTheRunningWaitAtOnce)
{
    useLevel(UserLevel::Customer);
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 128});
    QTimer watch;
    QElapsedTimer sinceCancel;
    // Runs only while the write handles events in its wait, since both are on this thread. Without
    // early repeats the fourth frame is the first repeat of cell 128 (126, 127, 128, 128), so the
    // cancel falls into a wait that no acknowledgement would end. Testing the count first also
    // keeps back() away from an empty list.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!sinceCancel.isValid() && sim.countReceived("WEE") >= 4 && cellWrites().back().first == 128) {
            // Starting the timer makes isValid() true, so later ticks do not cancel again.
            sinceCancel.start();
            memory->cancelWrite();
        }
    });
    watch.start(5);
    EXPECT_EQ(memory->writeShownPage(), Outcome::NotStarted);   // page 0 is not a settings page
    host->page = SettingsMemory::TemperaturePage;
    EXPECT_EQ(memory->writeShownPage(), Outcome::Aborted);
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 2000);   // well inside the 7 s limit, with the report's pause
    EXPECT_EQ(addresses(cellWrites()).back(), 128);
    EXPECT_EQ(report(), Cancelled);
    EXPECT_FALSE(host->cancelEnabled);
}

TEST_F(MemorySim, FieldsThatCannotBeWrittenStopTheWriteBeforeTheirCell)
{
    struct Case {
        const Setting &field;
        QString text;
        QString message;
    };
    // A value is checked when its turn comes, not before the write starts: 300 in ventilator row 3
    // stops at cell 168 after 167 was sent, and the empty text in temperature row 2 stops at 28
    // after 27. The loop does not take the 300 back; the second case still stops at its own field
    // because 28 is sent before 168.
    const Case cases[] = {
        {ventilator(3, 0), "300",
         "The value \"300\" of Comfort, activator profile : 3 does not fit a memory cell (0 to 255).\nThe write was stopped."},
        {temperature(2, 0), "", "'' is not a valid floating point value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.control.toStdString());
        // A customer would skip both rows, so neither field would be reached.
        useLevel(UserLevel::Expert);
        sequencerShown = true;
        seq.bCompareMismatch = 0;
        seq.bEepromWriteDone = false;
        model->setText(c.field, c.text);
        const size_t mark = sim.transcriptSize();
        EXPECT_EQ(memory->writeAllSettings(), Outcome::Stopped);
        const std::vector<int> sent = addresses(cellWrites(mark));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.field.address - 1);
        EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList({c.message}));
        EXPECT_FALSE(messages->isVisible());   // no failure report
        EXPECT_EQ(seq.bCompareMismatch, 1);
        EXPECT_TRUE(seq.bEepromWriteDone);
        EXPECT_FALSE(host->waitBox);
        EXPECT_FALSE(host->writeRunning);
    }
}

TEST_F(MemorySim, CommonPageAloneWithNoAnalogChoice)
{
    useLevel(UserLevel::Expert);
    model->setItemIndex(setting("nAnalogInputMode"), -1);
    // Starts at 4 so that the 0 found later shows that the cell was written.
    sim.setMemoryCell(unit, 233, 4);
    host->page = SettingsMemory::CommonPage;
    const size_t mark = sim.transcriptSize();
    EXPECT_EQ(memory->writeShownPage(), Outcome::Done);
    std::vector<int> expected = writeOrder(UserLevel::Expert);
    // Cuts the 140 temperature and 54 ventilator cells off the front, which leaves the 17 common
    // cells and the marker.
    expected.erase(expected.begin(), expected.begin() + 140 + 54);
    EXPECT_EQ(once(addresses(cellWrites(mark))), expected);
    EXPECT_EQ(sim.memoryCell(unit, 233), 0);
    EXPECT_EQ(report().value(0), "Attention!");   // no item chosen differs from the 0 written
}

TEST_F(MemorySim, LostReadRepliesFailTheRead)
{
    struct Case {
        int first, last;
        SettingsMemory::ReadOutcome outcome;
    };
    const Case cases[] = {
        {100, 101, SettingsMemory::ReadOutcome::Incomplete},
        {255, 255, SettingsMemory::ReadOutcome::Incomplete},
        {147, 149, SettingsMemory::ReadOutcome::Done},   // cells no setting uses
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // The memory gives 23.0 for this field, so finding 77.7 afterwards means the read filled
        // nothing.
        model->setText(temperature(7, 0), "77.7");
        sim.loseMemoryReplies(c.first, c.last);
        EXPECT_EQ(memory->readSettings(), c.outcome);
        if (c.outcome == SettingsMemory::ReadOutcome::Done) {
            EXPECT_EQ(model->text(temperature(7, 0)), "23.0");
            // The cases before left the failure report open; a good read has to close it.
            EXPECT_FALSE(messages->isVisible());
        } else {
            EXPECT_EQ(model->text(temperature(7, 0)), "77.7");   // nothing filled
            EXPECT_EQ(report(), QStringList({"Reading EEProm FAILED ..."}));
            EXPECT_EQ(toBgr(messages->Memo1->palette().color(QPalette::Base)), messageColour(MessageState::Failed));
        }
        EXPECT_FALSE(state.bEEPromReadWaiting);
        EXPECT_TRUE(state.bPollSwitch);
    }
}

// A cell holds a byte: a reply with any other value fails the read as a lost one does, and
// nothing is taken from it, even in a cell that no setting uses.
TEST_F(MemorySim, RepliesNoCellCanHoldFailTheRead)
{
    const std::vector<std::pair<int, std::string>> cases[] = {
        {{143, "99999999"}, {146, "99999999"}},   // batch and serial number
        {{100, "256"}},
        {{14, "-1"}},
        {{147, "300"}},
    };
    HXQPLUSINFO &u = link->live().unit(5).UnitInfo;
    for (const auto &replies : cases) {
        SCOPED_TRACE(replies.front().first);
        // Each case tests its replies alone; faults left from the case before could fail the read
        // in their place.
        sim.clearFaults();
        for (const auto &[address, value] : replies) sim.setMemoryReplyValue(address, value);
        model->setText(temperature(7, 0), "77.7");
        // Set to -1 so that a number taken from the refused replies would show.
        u.nProdBatch = u.nProdSerialNr = -1;
        EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Incomplete);
        EXPECT_EQ(report(), QStringList({"Reading EEProm FAILED ..."}));
        EXPECT_EQ(model->text(temperature(7, 0)), "77.7");
        EXPECT_EQ(u.nProdBatch, -1);
        EXPECT_EQ(u.nProdSerialNr, -1);
        for (const auto &[address, value] : replies) {
            const qint32 cell = u.EEPromImage[size_t(address)];
            EXPECT_TRUE(cell >= 0 && cell <= 255) << cell;
        }
        // The faults are still set, so the comparison's own read fails as well and nothing is
        // compared.
        EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::NotExecuted);
    }
    // The same controller with byte values reads as before.
    sim.clearFaults();
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    EXPECT_EQ(model->text(temperature(7, 0)), "23.0");
}

// A line error changes a digit of one cell's reply and leaves the true frame's checksum: the read
// and the comparison fail, and nothing of that reply reaches the image or the fields.
TEST_F(MemorySim, ACellChangedOnTheLineFailsTheReadAndTheComparison)
{
    HXQPLUSINFO &u = link->live().unit(5).UnitInfo;
    u.fVersionInfo = 2.2f;   // as the information set told it: replies are tested
    const int held = sim.memoryCell(unit, 10);
    // Changes the last digit only: 12 becomes 13, and 19 becomes 18 since 20 would differ in two
    // digits. A neighbouring number looks as plausible as the true one, so it takes the checksum
    // to tell them apart.
    const int changed = held % 10 == 9 ? held - 1 : held + 1;
    sim.setLineError("PEE", 10, std::to_string(changed), -1);
    // Puts the true value in the image first, so the checks below can see whether the altered one
    // replaced it.
    u.EEPromImage[10] = held;
    model->setText(temperature(7, 0), "77.7");
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Incomplete);
    EXPECT_EQ(report(), QStringList({"Reading EEProm FAILED ..."}));
    EXPECT_EQ(model->text(temperature(7, 0)), "77.7");
    EXPECT_EQ(u.EEPromImage[10], held);
    EXPECT_TRUE(link->comInfo().lines().contains("error : CRC bad"));
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::NotExecuted);
    EXPECT_EQ(u.EEPromImage[10], held);

    sim.clearFaults();
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    EXPECT_EQ(model->text(temperature(7, 0)), "23.0");
}

TEST_F(MemorySim, ComparisonOfAnIncompleteReadIsNotExecuted)
{
    endurance.setRunning(true);
    sim.loseMemoryReplies(60, 60);
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::NotExecuted);
    // Only the last three lines are compared, which leaves room for lines reported before them.
    EXPECT_EQ(report().mid(report().size() - 3), NotExecuted);
    EXPECT_EQ(model->colour(temperature(0, 0)), FieldColour::Failed);
    EXPECT_EQ(seq.bStepDone, 1);
    EXPECT_EQ(seq.bCompareMismatch, 1);
    // An incomplete read during an endurance run counts as a failure; the plain read at the end
    // leaves the count at 1.
    EXPECT_EQ(endurance.failures(), 1);
    // Compare mode ends with the comparison: the next complete image is filled in.
    EXPECT_FALSE(state.bEEPromCompareMode);
    sim.clearFaults();
    model->setText(temperature(7, 0), "77.7");
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    EXPECT_EQ(model->text(temperature(7, 0)), "23.0");
    EXPECT_EQ(endurance.failures(), 1);
}

TEST_F(MemorySim, NoAnswerAtAll)
{
    fastClock(20);
    endurance.setRunning(true);
    sim.setSilent(true);
    // Marked as written so that the check further down can show that an unanswered request leaves
    // the colours alone, whereas a comparison with an incomplete read turns them to Failed.
    model->setColour(temperature(0, 0), FieldColour::Written);
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::NoAnswer);
    EXPECT_EQ(report(), QStringList({"Send reading EEProm command FAILED ..."}));
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::NoAnswer);
    EXPECT_EQ(report(), QStringList({"Send reading EEProm command FAILED ..."}));
    EXPECT_EQ(seq.bStepDone, 1);
    EXPECT_EQ(seq.bCompareMismatch, 1);
    // With no answer at all the run counts neither a pass nor a failure, though the sequencer
    // still gets its step done and a mismatch.
    EXPECT_EQ(endurance.passes() + endurance.failures(), 0);
    EXPECT_EQ(model->colour(temperature(0, 0)), FieldColour::Written);
    EXPECT_GE(sim.countReceived("PEE"), 2u);   // the request went out again every 800 ms
    EXPECT_TRUE(state.bPollSwitch);
}

TEST_F(MemorySim, EnduranceCountsComparisonsOnlyWhileItRuns)
{
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::Equal);   // not running: not counted
    EXPECT_EQ(endurance.passes() + endurance.failures(), 0);
    endurance.setRunning(true);
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::Equal);
    EXPECT_EQ(endurance.passes(), 1);
    model->setText(temperature(3, 1), "17.5");
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::Differences);
    EXPECT_EQ(report().mid(0, 2), QStringList({"Attention!", "There where differences found in the HXQ PRO EEPROM!"}));
    EXPECT_EQ(toBgr(messages->Memo1->palette().color(QPalette::Base)), messageColour(MessageState::Differences));
    EXPECT_EQ(seq.bCompareMismatch, 1);
    EXPECT_EQ(endurance.passes(), 1);
    EXPECT_EQ(endurance.failures(), 1);
}

TEST_F(MemorySim, DuringATestRunTheComparisonReportsToTheSequencer)
{
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Done);
    // Opened first, so that finding it hidden afterwards is the work of the comparison.
    messages->show();
    runActive = true;
    EXPECT_EQ(memory->compareSettings(), SettingsMemory::CompareOutcome::Equal);
    EXPECT_FALSE(messages->isVisible());
    EXPECT_EQ(sequencerMessage, report());
    EXPECT_EQ(sequencerMessage.value(0), "OK!");
}

TEST_F(MemorySim, OperationsDoNotNest)
{
    sim.loseMemoryReplies(255, 255);   // the read waits all its cycles
    QList<int> nested;
    // The waiting read lets the event loop run, so this fires inside it. The four calls must come
    // back as not started without asking the user or sending a frame.
    QTimer::singleShot(200, [&] {
        nested << int(memory->writeAllSettings()) << int(memory->compareSettings()) << int(memory->readSettings())
               << int(memory->writeProgRow());
    });
    const size_t mark = sim.transcriptSize();
    EXPECT_EQ(memory->readSettings(), SettingsMemory::ReadOutcome::Incomplete);
    EXPECT_EQ(nested, QList<int>({int(Outcome::NotStarted), int(SettingsMemory::CompareOutcome::NotStarted),
                                  int(SettingsMemory::ReadOutcome::NotStarted), int(Outcome::NotStarted)}));
    EXPECT_EQ(sim.countReceived("WEE", mark), 0u);
    EXPECT_EQ(sim.countReceived("PEE", mark), 1u);
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    EXPECT_EQ(memory->running(), SettingsMemory::Operation::None);
}

TEST_F(MemorySim, NetworkIdAndGroupGoToAllUnits)
{
    struct Case {
        const char *field;
        QString text;
        std::string frame;   // "" = nothing sent
    };
    // The frames carry the ID with three digits, so 5 goes out as 005. The second one is given
    // only up to the ID, and just that much is compared. An empty group still asks its question
    // but sends nothing.
    const Case cases[] = {
        {"nMyNetworkID", "5", "<PCU999HXQ999ZWEA005181>"},
        {"nMyNetworkID", "127", "<PCU999HXQ999ZWEA127"},
        {"nMyNetworkGroupID", "A", "<PCU999HXQ999ZWEGA095>"},
        {"nMyNetworkGroupID", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        model->setText(setting(c.field), c.text);
        const size_t mark = sim.transcriptSize();
        if (QLatin1String(c.field) == QLatin1String("nMyNetworkID")) memory->writeNetworkId();
        else memory->writeNetworkGroup();
        const auto got = sim.received(mark);
        if (c.frame.empty()) {
            EXPECT_TRUE(got.empty());
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].frame.substr(0, c.frame.size()), c.frame);
        }
        EXPECT_TRUE(state.bPollSwitch);
    }
    // 127 is the later of the two IDs, and the empty group has not replaced 'A'.
    EXPECT_EQ(sim.unitId(unit), 127);
    EXPECT_EQ(sim.unitGroup(unit), 'A');
    EXPECT_EQ(TestSupport::dialogs().texts("message"),
              QStringList({"Do you really want to change HXQ PRO NETWORK address?", "Do you really want to change HXQ PRO NETWORK address?",
                           "Do you really want to change HXQ PRO GROUP address?",
                           "Do you really want to change HXQ PRO GROUP address?"}));

    // No sends nothing and leaves the poll switch alone; an ID that is no number is reported.
    link->setPollSwitch(false);
    // One answer for each of the two commands that follow; the third call, with the empty ID, is
    // not meant to be declined.
    TestSupport::dialogs().pushButton(Dlg::No);
    TestSupport::dialogs().pushButton(Dlg::No);
    const size_t mark = sim.transcriptSize();
    memory->writeNetworkId();
    memory->writeNetworkGroup();
    model->setText(setting("nMyNetworkID"), "");
    memory->writeNetworkId();
    EXPECT_EQ(sim.received(mark).size(), 0u);
    EXPECT_EQ(TestSupport::dialogs().texts("message").last(), "'' is not a valid floating point value");
    // The switch was off before these calls, so finding it off shows that none of them simply
    // turned it on at the end.
    EXPECT_FALSE(state.bPollSwitch);
}

TEST_F(MemorySim, AnUnansweredGroupChangeLeavesTheNextWriteAlone)
{
    useLevel(UserLevel::Customer);
    fastClock(20);
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = -1});
    model->setText(setting("nMyNetworkGroupID"), "B");
    memory->writeNetworkGroup();
    // A flag left up here could carry over to the next write, which has to run to its end once
    // acknowledgements return.
    EXPECT_FALSE(state.bWriteAborted);
    sim.clearAckFault();
    sequencerShown = true;
    EXPECT_EQ(memory->writeAllSettings(), Outcome::Done);
}

TEST(GroupKeys, OnlyLettersAToYAndMainKeyboardDigitsKeepTheText)
{
    // The columns are the key, whether it is on the keypad, and whether the text is kept. Z is
    // outside although it is a letter, and a digit counts only from the main keyboard: 9 keeps the
    // text, 5 from the keypad does not.
    const std::tuple<int, bool, bool> cases[] = {
        {Qt::Key_A, false, true}, {Qt::Key_B, false, true}, {Qt::Key_Y, false, true}, {Qt::Key_Z, false, false},
        {Qt::Key_0, false, true}, {Qt::Key_9, false, true}, {Qt::Key_5, true, false}, {Qt::Key_Backspace, false, false},
        {Qt::Key_Delete, false, false}, {Qt::Key_Shift, false, false}, {Qt::Key_Left, false, false},
    };
    for (auto [key, keypad, keeps] : cases) EXPECT_EQ(FieldChecks::groupKeyKeepsText(key, keypad), keeps) << key;
}

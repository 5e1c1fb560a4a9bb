// The runner's own rules, without a controller: step selection, GOTO, disabled and unknown
// steps, single step, loop mode, Stop between steps, errors inside a run and result files.
#include "Colors.h"
#include "ConnectionSteps.h"
#include "DateTimeFormat.h"
#include "FakeHost.h"
#include "SeqTestKit.h"
#include "TestSupport.h"
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTextBlock>
#include <QTest>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace SeqTest;

namespace {
// Window colour of a widget in the byte order of the Clr constants, so the two can be compared
// directly.
quint32 colour(QWidget *w) { return toBgr(w->palette().color(QPalette::Window)); }

// Gives each test its own start folder, fake host and sequencer. The member order matters: the
// sequencer is built on a reference to the host and must be destroyed before it, and C++ destroys
// members in reverse order.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog record is reached through a global accessor and outlives a test, so requests
        // left by an earlier one would spoil the checks for "no dialog".
        TestSupport::dialogs().clear();
        host.base = folder.path();
        // The trailing slash is needed because report names are appended directly to this path.
        w.state.sLogDir = folder.path() + "/LOG/";
        QDir().mkpath(w.state.sLogDir);
    }
    // The click handler returns when the run is over, so the tests can check the outcome on the
    // next line. Events are handled meanwhile, which is how a scripted operator gets its turn.
    void run() { w.BitBtn1Click(); }
    // Results of the first n steps: 1 is passed, 0 is failed and -999 means that nothing was
    // booked for the step. n must not exceed the number of loaded steps.
    QList<qint32> results(int n) const
    {
        QList<qint32> r;
        for (int i = 0; i < n; ++i)
            r << w.state.Steps[size_t(i)].bStepResult;
        return r;
    }
    // A step that fails at once: no controller connects within 0 s.
    static Step failing(bool enabled = true) { return {"Connect HXQ PRO", 0, 0, "", 0, enabled}; }

    TestSupport::StartFolder folder;
    FakeHost host;
    TSequencer w{host};
};
}

TEST_F(RunnerTest, EmptyListPassesAndCountsGood)
{
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_EQ(colour(w.StatusPanel), Clr::Lime);
    EXPECT_EQ(w.StatusPanel->height(), 95);
    EXPECT_EQ(w.GoodCounter->text(), "1");
    EXPECT_EQ(w.BadCounter->text(), "0");
    EXPECT_EQ(messageLines(w), QStringList{"Testing Passed"});
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_FALSE(w.btnCancel->isEnabled());
    EXPECT_FALSE(w.runner.Timer1->isActive());
    // The report is named after the barcode, which is twelve zeros as long as no scan step has
    // replaced it.
    EXPECT_TRUE(QFileInfo::exists(w.state.sLogDir + "000000000000.txt"));
}

TEST_F(RunnerTest, DisabledAndUnknownStepsPassSilently)
{
    // Names the runner does not know count as passed, while a disabled step is skipped. The
    // Connect step would need a controller, so running it by mistake would fail the run.
    setScript(w, {{"Delay_1s"}, {"Connect HXQ PRO", 0, 0, "", 0, false}, {"unknown"}, {"last", 0, 0, "", 5, false}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_EQ(results(4), (QList<qint32>{1, -999, 1, 1}));   // a disabled last step takes the run's result
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(checked(w, i)) << i;
    // Steps that pass this way get neither a tick nor a "Test passed" line, though the start of an
    // enabled one is logged. The log counts steps from 0, the status panel from 1.
    EXPECT_FALSE(logLines(w).contains("Test passed"));
    EXPECT_TRUE(logLines(w).contains("Testing 000.00 Delay_1s"));
    EXPECT_FALSE(logLines(w).contains("Testing 001.00 Connect HXQ PRO"));
}

// GOTO looks for a step whose text equals its fourth field, runs it, and goes on with the step
// behind it.
TEST_F(RunnerTest, GotoJumpsForwardAndBooksInTheGotoStep)
{
    setScript(w, {{"GOTO", 0, 0, "target"}, failing(), {"target"}, {"after"}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    // The skipped step and the target both stay at -999; the target's pass is booked in the GOTO
    // step at index 0, and "after" runs normally.
    EXPECT_EQ(results(4), (QList<qint32>{1, -999, -999, 1}));
    EXPECT_TRUE(logLines(w).contains("Testing 002.00 target"));

    // A missing target: the GOTO passes and the next step runs.
    setScript(w, {{"GOTO", 0, 0, "nowhere"}, {"next"}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_EQ(results(2), (QList<qint32>{1, 1}));
}

TEST_F(RunnerTest, FailingTargetFailsWithTheGotoStepsNumber)
{
    // The target runs although it is disabled.
    setScript(w, {{"first"}, {"GOTO", 0, 0, "Connect HXQ PRO"}, failing(false)});
    run();
    // The GOTO is at index 1 and the panel counts from 1, so it reports step 2, although the
    // target that failed is the third step.
    EXPECT_EQ(w.StatusPanel->text(), "Failed @ step : 2");
    EXPECT_EQ(colour(w.StatusPanel), Clr::Red);
    EXPECT_EQ(results(3), (QList<qint32>{1, 0, -999}));
    // The measured value is stored in the target, while the result goes to the GOTO step.
    EXPECT_EQ(w.state.Steps[2].sStepValue, "NOTCONNECTED");
    EXPECT_EQ(w.BadCounter->text(), "1");
    EXPECT_TRUE(logLines(w).contains("Test TimedOut"));
}

TEST_F(RunnerTest, StopEndsABackwardJumpOverStepsThatNeverWait)
{
    // This script loops for ever by itself. None of its steps waits, so the click on Stop can only
    // get through if the runner handles events between steps.
    setScript(w, {{"top"}, {"middle"}, {"GOTO", 0, 0, "top"}});
    ScriptedOperator op;
    op.when([&] { return logLines(w).count("Testing 000.00 top") >= 3; }, [&] { w.btnCancel->click(); });
    run();
    EXPECT_TRUE(op.allDone());
    // The step number is left open, because Stop may take effect at whichever step is next.
    EXPECT_TRUE(w.StatusPanel->text().startsWith("Failed @ step : "));
    EXPECT_TRUE(logLines(w).contains("Test CanceledByUser"));
    EXPECT_EQ(w.BadCounter->text(), "1");
}

TEST_F(RunnerTest, StopPressedWhileIdleDoesNotFailTheNextRun)
{
    setScript(w, {{"one"}});
    // Stop without a run must not leave a request behind that the next run would obey.
    w.Stop1->trigger();
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
}

TEST_F(RunnerTest, SingleStepRunsOneStepAndCountsNothing)
{
    setScript(w, {failing(), {"two", 0, 0, "", 5, false}, failing()});
    w.SequenceSteps->setCurrentRow(1);
    // Double-clicking a disabled step enables it and runs it alone. The failing steps on either
    // side keep -999, which shows that neither was touched.
    w.runner.SequenceStepsDblClick(1);
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_TRUE(w.state.Steps[1].bEnabled);
    EXPECT_EQ(results(3), (QList<qint32>{-999, 1, -999}));
    EXPECT_EQ(w.GoodCounter->text(), "0");
    EXPECT_FALSE(w.state.bSingleStep);

    // A failing single step shows on the panel but leaves the bad counter at 0; the full run below
    // then raises it to 1.
    w.runner.SequenceStepsDblClick(0);
    EXPECT_EQ(w.StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(w.BadCounter->text(), "0");
    // The next Start runs the whole script again.
    run();
    EXPECT_EQ(w.BadCounter->text(), "1");
}

TEST_F(RunnerTest, LoopModeStartsRunAfterRunPassedOrFailed)
{
    setScript(w, {{"quick"}});
    // Ticking the box is enough to start the first run; nothing here presses Start.
    w.LoopSequence->setChecked(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.GoodCounter->text().toInt() >= 3; }));
    // The script is exchanged while loop mode is on, so the following runs fail, and a second
    // failure shows that a failed run is followed by another as well.
    setScript(w, {failing()});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.BadCounter->text().toInt() >= 2; }));
    w.LoopSequence->setChecked(false);
    EXPECT_FALSE(w.runner.Timer2->isActive());
    const QString good = w.GoodCounter->text(), bad = w.BadCounter->text();
    // The condition is never true, so this simply lets events run for 300 ms. A restart still
    // pending would change one of the counters in that time.
    TestSupport::waitUntil([] { return false; }, 300);
    EXPECT_EQ(w.GoodCounter->text(), good);
    EXPECT_EQ(w.BadCounter->text(), bad);
    // Double-clicks on the counters (forwarded) reset them.
    w.runner.GoodCounterDblClick();
    w.runner.BadCounterDblClick();
    EXPECT_EQ(w.GoodCounter->text(), "0");
    EXPECT_EQ(w.BadCounter->text(), "0");
}

TEST_F(RunnerTest, StartDuringARunStartsNothing)
{
    setScript(w, {{"delay", 0, 0, "", 5}, {"Connect HXQ PRO", 0, 0, "", 5}});
    int starts = 0;
    ScriptedOperator op;
    // Waits until a step shows its remaining time, which puts the three attempts to start in the
    // middle of a run.
    op.when([&] { return w.runner.runActive() && w.TimeoutText->text().startsWith("Timeout in"); }, [&] {
        w.Start1->trigger();
        w.BitBtn1Click();
        w.runner.SequenceStepsDblClick(0);
        ++starts;
        // The connection comes up last, so that the Connect step can pass and the first run can
        // finish.
        host.status = ConnectionStatus::Connected;
    });
    run();
    // Confirms that the attempts were really made. That they started no run shows in the good
    // counter, which stays at 1.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_EQ(w.GoodCounter->text(), "1");
}

TEST_F(RunnerTest, PictureThatIsNoImageEndsTheRunAsFailed)
{
    QDir().mkpath(folder.file("IMG"));
    // The file exists and has a picture's name, so the failure comes from loading its content and
    // not from a missing file.
    TestSupport::writeFile(folder.file("IMG/board.jpg"), "not a picture");
    w.state.sImageDir = folder.file("IMG/");
    setScript(w, {{"first"}, {"second", 0, 0, "", 5, true, "board.jpg"}, {"third"}});
    run();
    ASSERT_EQ(TestSupport::dialogs().texts("message").size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().texts("message")[0].contains("board.jpg"));
    // An error while the picture is loaded is booked as a failure of its step, and the runner has
    // to be idle again afterwards, with Start enabled and its timer stopped.
    EXPECT_EQ(w.StatusPanel->text(), "Failed @ step : 2");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_FALSE(w.runner.runActive());
    EXPECT_FALSE(w.runner.Timer1->isActive());
    EXPECT_EQ(results(3), (QList<qint32>{1, 0, -999}));
}

TEST_F(RunnerTest, SpeedThatIsNoNumberFailsTheStepInTheLogAndTheLoopGoesOn)
{
    setScript(w, {{"first"}, {"set ventilatorspeed to", 0, 0, "fast"}, {"after"}});
    w.LoopSequence->setChecked(true);
    // A second failed run proves that the conversion error ended the step and not the loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.BadCounter->text().toInt() >= 2; }));
    w.LoopSequence->setChecked(false);
    // Unticking the box does not cut off a run under way, so its end is awaited before the results
    // are read.
    TestSupport::waitUntil([&] { return !w.runner.runActive(); });
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    EXPECT_EQ(w.StatusPanel->text(), "Failed @ step : 2");
    EXPECT_EQ(results(3), (QList<qint32>{1, 0, -999}));
    EXPECT_TRUE(logLines(w).contains("Step failed : 'fast' is not a valid floating point value"));
    // The speed is converted before the first frame is built, so the bad text leads to no traffic
    // at all.
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RunnerTest, ResultsThatCannotBeWrittenWarnWithoutStoppingTheLoop)
{
    w.state.sLogDir = folder.file("no such folder/LOG/");
    setScript(w, {{"quick"}});
    // Moves the current folder away on purpose, so that the last check can show that the run set
    // it back to the start folder.
    QDir::setCurrent(QDir::tempPath());
    w.LoopSequence->setChecked(true);
    // The runs still count as good: a report that cannot be written gives a warning in the log and
    // the message, not a failed step.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.GoodCounter->text().toInt() >= 2; }));
    w.LoopSequence->setChecked(false);
    TestSupport::waitUntil([&] { return !w.runner.runActive(); });
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    const QStringList log = logLines(w);
    ASSERT_TRUE(log.last().startsWith("Test results not written : cannot write " + w.state.sLogDir)) << log.last().toStdString();
    const QTextBlock last = w.SequenceLog->document()->lastBlock();
    // Looks at the first piece of text in the last log line, which has to be red like other
    // errors.
    EXPECT_EQ(toBgr(last.begin().fragment().charFormat().foreground().color()), Clr::Red);
    EXPECT_EQ(messageLines(w).value(1), "Warning : test results not written (see Sequence log)");
    EXPECT_EQ(DateTimeFormat::dateToStr(QDate(2026, 3, 7)), "2026/03/07");   // the pattern the run left
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, which currentPath() can show resolved.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).canonicalPath());
}

// The usual layout cuts 2, 2, 3 and 5 characters. VOSK takes the third part from the first four
// characters and the other parts from behind it, and BRANTO ends with four characters, so the L is
// dropped. Characters beyond the layout are ignored; a short barcode gives shortened or empty
// parts.
TEST(Barcode, PartsByLayoutAsFarAsTheBarcodeReaches)
{
    struct Case { const char *code, *word; QStringList parts; } cases[] = {
        {"ABCDEFGHIJKL", "", {"AB", "CD", "EFG", "HIJKL"}},
        {"ABCDEFGHIJKL", "VOSK", {"EF", "GH", "ABCD", "IJKL"}},
        {"ABCDEFGHIJKL", "BRANTO", {"AB", "CD", "EFG", "HIJK"}},
        {"ABCDEFGHIJKL", "vosk", {"AB", "CD", "EFG", "HIJKL"}},   // layout words are case-sensitive
        {"ABCDEFGHIJKLMN", "AUTO", {"AB", "CD", "EFG", "HIJKL"}},
        {"ABCDEFGHI", "", {"AB", "CD", "EFG", "HI"}},
        {"ABCDEF", "", {"AB", "CD", "EF", ""}},
    };
    for (const auto &c : cases) {
        const auto parts = ConnectionSteps::split(c.code, ConnectionSteps::layoutOf(c.word));
        EXPECT_EQ(QStringList(parts.begin(), parts.end()), c.parts) << c.code << ' ' << c.word;
    }
}

TEST_F(RunnerTest, ScanBarcodeChecksTheLengthAndNamesTheReport)
{
    // AUTO keeps the preset barcode and opens no input box. Both limits are 12, so the length
    // check includes its bounds.
    setScript(w, {{"scan barcode", 12, 12, "AUTO"}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_TRUE(QFileInfo::exists(w.state.sLogDir + "000000000000.txt"));   // twelve characters, within 12 to 12
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());

    // A cancelled input box gives the empty barcode: accepted only from a lower limit of 0.
    setScript(w, {{"scan barcode", 0, 12}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
    EXPECT_EQ(w.state.sBarcodePart4, "");
    // An empty barcode leaves nothing but the extension as the report's name.
    EXPECT_TRUE(QFileInfo::exists(w.state.sLogDir + ".txt"));
    setScript(w, {{"scan barcode", 1, 12}});
    run();
    EXPECT_EQ(w.StatusPanel->text(), "Failed @ step : 1");
    // With a lower limit of 1 the empty barcode has length 0 and fails, and it does not overwrite
    // the barcode parts.
    EXPECT_EQ(w.state.Steps[0].sStepValue, "");
    EXPECT_EQ(w.state.sBarcodePart4, "00000");   // the start values stay
    EXPECT_EQ(TestSupport::dialogs().requests.value(0).caption, "Scan Product Barcode");

    // Characters that a file name cannot hold become '_'; the look-up finds the report the same way.
    TestSupport::dialogs().pushInput("13/27:456*12");
    setScript(w, {{"scan barcode", 0, 20}});
    run();
    EXPECT_TRUE(QFileInfo::exists(w.state.sLogDir + "13_27_456_12.txt"));
    // The page with the look-up field is brought to the front first, so that the field is visible
    // when the keys are sent to it.
    w.PageControl2->setCurrentIndex(4);
    // The barcode is typed as scanned, with its slash, colon and asterisk. The look-up must turn
    // them into "13_27_456_12" just as the report writer did, or the report would not be found.
    QTest::keyClicks(w.RepairBarcode, "13/27:456*12");
    EXPECT_TRUE(w.RepairMemo->toPlainText().contains("Endresult : PASS"));
}

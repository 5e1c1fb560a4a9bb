// Whole runs against the simulated controller with a scripted operator: a passing and a
// failing product, time-outs, Stop, a backward GOTO, loop and single step, the result files
// and their look-up on the Repair page.
#include "SimFixture.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace SeqTest;

namespace {
// Runs step lists through the sequencer and checks each run at its outer edges: the requests that
// reached the simulated controller, the window's status, counters and log, and the result files. A
// test sets the unit's state, loads the steps, registers operator reactions with op.when and then
// calls run(), which returns when the run has ended. Reactions must be registered before run(),
// because they fire from a timer while the run handles its messages. Counts of requests start at
// mark, a position in the simulator's transcript, so earlier traffic stays out. The two helpers
// here find the day log and cut a line of it into steps.
QByteArray dayLog(const QString &dir)
{
    // With no log or several the result is empty. Splitting that at CR gives a single piece, so
    // the line counts checked by the callers fail instead of reading the wrong file.
    const QStringList logs = QDir(dir).entryList({"*_RIDEDI_TEST_Logdata.xls"});
    return logs.size() == 1 ? TestSupport::readFile(dir + logs[0]) : QByteArray();
}

// The fields of a day-log line after its date and time, grouped by step.
QList<QStringList> stepFields(const QByteArray &line)
{
    const QStringList f = QString::fromLatin1(line).split('\t');
    QList<QStringList> out;
    // Starts at 2 to skip date and time, then takes eight fields per step. An incomplete group at
    // the end, such as a lone empty field after a closing tab, is dropped rather than read past
    // the end.
    for (int i = 2; i + 8 <= f.size(); i += 8)
        out << f.mid(i, 8);
    return out;
}
}

TEST_F(SeqSim, PassingProduct)
{
    // Every reading lies inside its step's limits: 21.5 within 20 to 22, analog input 4 at 150
    // within 100 to 200, output reading 10 at 5 within 0 to 10. Mode 4 gives the standby step
    // something to change.
    simSet([](hxqsim::UnitState &s) {
        s.mode = 4;
        s.opto1 = true;
        s.roomTemp = 21.5;
        s.analog[4] = 150;
        s.outputReadings[10] = 5;
    });
    form().Timer1->start();   // the poll, as at run time
    // A row is name, lower limit, upper limit, parameter, timeout. The lower limit comes first
    // here, whereas the day log and the report put the upper one first.
    load({{"Connect HXQ PRO", 0, 0, "", 20},
          {"scan barcode", 12, 12, ""},
          {"Test SW Version", 0, 0, "2.2", 10},
          {"Test PCBType", 3},
          {"test opto 1", 1},
          {"Test RoomTempSensor", 20, 22},
          {"Test Analog Input -><-", 100, 200, "4"},
          {"test fet output 1 low", 0, 10},
          {"Set HXQ PRO to STANDBY", 0, 0, "", 20},
          {"Disconnect HXQ PRO", 0, 0, "Remove the unit", 20}});
    // The scan step asks through an input dialog during the run, so its answer has to be queued
    // beforehand.
    TestSupport::dialogs().pushInput("132745612345");
    // Plays the operator unplugging the unit when the last step asks for it. A unit that keeps
    // answering would hold that step until its timeout.
    op.when([&] { return messageLines(seq()).contains("Remove the unit"); }, [&] { sim.setSilent(true); });
    const QStringList sent = run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_EQ(seq().GoodCounter->text(), "1");
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(checked(seq(), i)) << i;
    // Versions, temperatures and the like are stored as three digits and two decimals, the analog
    // and output readings as plain numbers.
    const QStringList values{"CONNECTED", "132745612345", "002.20", "003.00", "001.00", "021.50", "150", "5", "1", ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(seq().state.Steps[size_t(i)].sStepValue, values[i]) << i;
    // The standby command really reached the unit: its mode went from 4 to 1.
    EXPECT_EQ(simState().mode, 1);
    EXPECT_EQ(form().state.nInfoCounter >= 3, true);
    const QStringList barcodeParts{seq().state.sBarcodePart1, seq().state.sBarcodePart2, seq().state.sBarcodePart3,
                                   seq().state.sBarcodePart4};
    // The twelve digits are cut into 2 + 2 + 3 + 5 characters.
    EXPECT_EQ(barcodeParts, (QStringList{"13", "27", "456", "12345"}));
    const QStringList inputs = TestSupport::dialogs().texts("input");
    EXPECT_EQ(inputs, QStringList{"Scan Product Barcode"});

    // The requests of the steps, in order, among the poll's.
    QStringList steps;
    // Leaves out the poll's requests and collapses repeats, since a step asks until it is
    // answered. Test PCBType and test opto 1 both use TSI and follow each other, so they appear as
    // one entry.
    for (const QString &b : sent)
        if (!b.endsWith("INF") && !b.endsWith("STA") && !b.endsWith("NDI") && (steps.isEmpty() || steps.last() != b))
            steps << b;
    EXPECT_EQ(steps, (QStringList{"PCU999HXQ999ZTSI", "PCU999HXQ005ARRT", "PCU999HXQ999ZRAI4", "PCU999HXQ999ZTSO10",
                                  "PCU999HXQ005AMSB", "PCU999HXQ999ZTSI"}));
    EXPECT_GE(sent.count("PCU999HXQ999ZTSI"), 4);   // three unanswered at the end

    // Results: one day-log line after the header and a PASS block named after the barcode.
    const QList<QByteArray> lines = dayLog(logDir()).split('\r');
    ASSERT_EQ(lines.size(), 3);   // header, line, nothing after the last CR
    EXPECT_TRUE(lines[0].startsWith("Date\tTime\tTestnr 000.00\tConnect HXQ PRO\tfTimeOut_Connect HXQ PRO\t"));
    const QList<QStringList> fields = stepFields(lines[1]);
    ASSERT_EQ(fields.size(), 10);
    // Field order: number counted from 0, name, timeout, upper limit, lower limit, parameter,
    // result, value.
    EXPECT_EQ(fields[3], (QStringList{"003.00", "Test PCBType", "005.00", "000.00", "003.00", "", "1", "003.00"}));
    EXPECT_TRUE(lines[1].endsWith("\t"));
    const QByteArray report = TestSupport::readFile(logDir() + "132745612345.txt");
    EXPECT_TRUE(report.endsWith("\r\nEndresult : PASS\r\n")) << report.constData();

    // Repair: eleven characters look nothing up, the twelfth finds the report.
    seq().PageControl2->setCurrentIndex(4);
    EXPECT_EQ(seq().SelectedRepairdirectory->text(), logDir());
    QTest::keyClicks(seq().RepairBarcode, "13274561234");
    EXPECT_EQ(seq().RepairMemo->toPlainText(), "");
    // The look-up runs from the text change itself at twelve characters; no Enter key is sent.
    QTest::keyClicks(seq().RepairBarcode, "5");
    // The memo returns bare line feeds, so a copy of the report is converted before the
    // comparison.
    EXPECT_EQ(seq().RepairMemo->toPlainText().toStdString(), QByteArray(report).replace("\r\n", "\n").toStdString());
    EXPECT_EQ(seq().RepairBarcode->selectedText(), "132745612345");
    // The barcode just found is still selected, so these keys replace it. Appended to it, they
    // would never form a twelve-character code of their own.
    QTest::keyClicks(seq().RepairBarcode, "999999999999");
    EXPECT_EQ(seq().RepairMemo->toPlainText(), "NO DATA FOUND");
    EXPECT_EQ(seq().RepairBarcode->text(), "");
}

TEST_F(SeqSim, FailingProductReportsTheStepAndItsValue)
{
    identify();
    // The unit reports 21 degrees, below the lower limit of 30, so the second step keeps asking
    // until its 1.2 seconds are over.
    load({{"Test PCBType", 3}, {"Test RoomTempSensor", 30, 40, "", 1.2f, true, "", "room sensor"}, {"Test WaterTempSensor", 0, 99}});
    run();
    // The status counts steps from 1, while the day log numbers them from 0.
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 2");
    EXPECT_EQ(seq().BadCounter->text(), "1");
    EXPECT_EQ(messageLines(seq()), QStringList{"Testing Failed"});
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Test TimedOut"));
    EXPECT_TRUE(log.contains("Testing Failed"));
    EXPECT_EQ(countReceived("RWT"), 0u);   // no step after the failed one

    const QList<QByteArray> lines = dayLog(logDir()).split('\r');
    ASSERT_EQ(lines.size(), 3);
    const QList<QStringList> fields = stepFields(lines[1]);
    ASSERT_EQ(fields.size(), 3);
    // Fields 6 and 7 are result and value: 0 is a failed step, with its last reading kept.
    EXPECT_EQ(fields[1].mid(6), (QStringList{"0", "021.00"}));
    // A step the run never reached keeps -999 and an empty value, yet still gets its columns, so
    // the line matches the header.
    EXPECT_EQ(fields[2].mid(6), (QStringList{"-999", ""}));
    // No barcode was scanned in this run, so the report is named with twelve zeros.
    const QByteArray report = TestSupport::readFile(logDir() + "000000000000.txt");
    EXPECT_TRUE(report.endsWith("Endresult : FAIL\r\nsStepTestName : Test RoomTempSensor\r\nfTimeOut : 001.20\r\n"
                                "dUpperLimit : 040.00\r\ndLowerLimit : 030.00\r\nsStringTest : \r\nsStepValue : 021.00\r\n"
                                "sStepComment : room sensor\r\n\r\n"))
        << report.constData();
}

TEST_F(SeqSim, ConnectTimesOutWithoutController)
{
    sim.setSilent(true);
    form().Timer1->start();
    load({{"Connect HXQ PRO", 0, 0, "", 1.5f}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "NOTCONNECTED");
    EXPECT_TRUE(logLines(seq()).contains("Test TimedOut"));
}

TEST_F(SeqSim, StopDuringAWaitEndsTheRun)
{
    // The limit of 9 is never met, so the first step would wait a full minute. The second would
    // pass, which shows that Stop ends the run and not just the step.
    load({{"Test PCBType", 9, 0, "", 60}, {"Test PCBType", 3}});
    bool linkSawTheRun = false;
    op.when([&] { return sim.countReceived("TSI", mark) >= 1; },
            [&] { linkSawTheRun = form().sequencerFlags.runActive() && form().sequencerFlags.windowShown && !seq().isVisible(); });
    // The second request proves that the step is already repeating, so Stop arrives in the middle
    // of its wait.
    op.when([&] { return sim.countReceived("TSI", mark) >= 2; }, [&] { seq().btnCancel->click(); });
    run();
    EXPECT_TRUE(linkSawTheRun);   // the status panel is yellow while a run is active
    EXPECT_FALSE(form().sequencerFlags.runActive());
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Test CanceledByUser"));
    EXPECT_FALSE(log.contains("Test TimedOut"));
    // Leaves room for one request already on its way when Stop is pressed.
    EXPECT_LE(countReceived("TSI"), 3u);
}

TEST_F(SeqSim, BackwardGotoRepeatsUntilStop)
{
    // GOTO finds its target by the step name in its parameter. Both steps pass, so nothing but
    // Stop ends this run.
    load({{"Test PCBType", 3}, {"GOTO", 0, 0, "Test PCBType"}});
    op.when([&] { return sim.countReceived("TSI", mark) >= 3; }, [&] { seq().Stop1->trigger(); });
    run();
    // Stop may arrive in either step, so the number is left open.
    EXPECT_TRUE(seq().StatusPanel->text().startsWith("Failed @ step : "));
    EXPECT_TRUE(logLines(seq()).contains("Test CanceledByUser"));
    EXPECT_GE(logLines(seq()).count("Testing 000.00 Test PCBType"), 3);
}

TEST_F(SeqSim, LoopModeTestsProductAfterProduct)
{
    load({{"Test PCBType", 3}});
    // Ticking the box starts the runs by itself, so run() is not used here.
    seq().LoopSequence->setChecked(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return seq().GoodCounter->text().toInt() >= 2; }, 20000));
    seq().LoopSequence->setChecked(false);
    // Unticking does not cut off the current run; its log line has to be written before the file
    // is read.
    TestSupport::waitUntil([&] { return !seq().runner.runActive(); }, 10000);
    EXPECT_GE(sim.countReceived("TSI"), 2u);
    const QList<QByteArray> lines = dayLog(logDir()).split('\r');
    // Two runs give the header, two lines and the empty piece after the last CR.
    EXPECT_GE(lines.size(), 4);   // header and a line per run
}

TEST_F(SeqSim, SingleStepRunsOnlyThatStep)
{
    // Step 1 would fail and step 2 is disabled, so a pass shows that only the chosen step ran and
    // that its disabled state did not hold it back.
    load({{"Test PCBType", 9, 0, "", 1}, {"Test Opto 1", 0, 0, "", 5, false}});
    seq().SequenceSteps->setCurrentRow(1);
    // Set by hand because the step is started directly instead of through run().
    mark = sim.transcriptSize();
    seq().runner.SequenceStepsDblClick(1);
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    // A single step is no tested product, so neither counter moves.
    EXPECT_EQ(seq().GoodCounter->text(), "0");
    EXPECT_EQ(seq().BadCounter->text(), "0");
    EXPECT_EQ(sim.countReceived("TSI", mark), 1u);
    EXPECT_EQ(seq().state.Steps[0].bStepResult, -999);
    EXPECT_EQ(seq().state.Steps[1].bStepResult, 1);
}

TEST_F(SeqSim, StandbyAndVersionOfTheUnit)
{
    simSet([](hxqsim::UnitState &s) { s.version = "2.24"; });
    identify();
    // Already in standby: passes in its first cycle without a command.
    load({{"Set HXQ PRO to STANDBY"}, {"Test SW Version", 0, 0, "2.2"}, {"Test SW Version", 0, 0, "2.3", 0.5f}});
    run();
    EXPECT_EQ(countReceived("MSB"), 0u);
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "1");
    EXPECT_TRUE(logLines(seq()).contains("fVersionInfo 002.24"));
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "002.24");
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 3");
}

TEST_F(SeqSim, DisconnectWaitsWhileTheUnitAnswers)
{
    // The unit answers every request: the step never takes it for gone, however many cycles
    // pass, until the operator stops it.
    load({{"Disconnect HXQ PRO", 0, 0, "Remove the unit", 300}});
    // Six answered requests are twice the three unanswered ones that end this step when the unit
    // is gone.
    op.when([&] { return sim.countReceived("TSI", mark) >= 6; }, [&] { seq().btnCancel->click(); });
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_GE(countReceived("TSI"), 6u);
    EXPECT_TRUE(logLines(seq()).contains("Test CanceledByUser"));
    EXPECT_GT(form().state.nAliveCounter, 0) << "the link was marked as lost";
    EXPECT_EQ(messageLines(seq()), QStringList{"Testing Failed"});
}

TEST_F(SeqSim, StatusDisplayDoubleClickLoadsTheScript)
{
    TestSupport::writeFile(folder.file("stepsetings.ini"), "[INFO]\r\n[000]\r\nStepTestName=Connect HXQ PRO\r\n");
    QTest::mouseDClick(form().ctl("dspConnectionStatus"), Qt::LeftButton);
    EXPECT_TRUE(seq().isVisible());
    // Fatal so that item(0) is not read from an empty list.
    ASSERT_EQ(seq().SequenceSteps->count(), 1);
    EXPECT_EQ(seq().SequenceSteps->item(0)->text(), "Connect HXQ PRO");
    EXPECT_TRUE(form().sequencerFlags.windowShown());
    seq().hide();
}

// A step's request goes straight to the link: the communication box is not built for it, and
// once built it shows the request sent last in its terminal.
TEST_F(SeqSim, StepRequestsLeaveTheCommunicationBoxUnbuilt)
{
    identify();
    ASSERT_EQ(windows().builtCommBox(), nullptr);
    simSet([](hxqsim::UnitState &s) { s.roomTemp = 21.5; });
    load({{"Test PCBType", 3}, {"Test RoomTempSensor", 20, 22}});
    QStringList sent = run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_EQ(windows().builtCommBox(), nullptr);
    sent.removeDuplicates();   // a step asks again until it has its answer
    // Timer1 is not started here, so no poll requests need filtering out.
    EXPECT_EQ(sent, (QStringList{"PCU999HXQ999ZTSI", "PCU999HXQ005ARRT"}));
    EXPECT_TRUE(form().state.bPollSwitch);
    // commBox() builds the box, so this line has to come after the check that the run left it
    // unbuilt.
    EXPECT_EQ(commBox().SerialCommandEdit->text(), "PCU999HXQ005ARRT");
}

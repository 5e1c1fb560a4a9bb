// Production memory and firmware steps against the simulated controller: the bytes that reach
// its memory, lost acknowledgements, refused barcode parts and data, and the bootloader tool
// (a stand-in script in the current folder).
#include "FirmwareUpgrade.h"
#include "IniFile.h"
#include "ProductionMemorySteps.h"
#include "SimFixture.h"
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>

using namespace SeqTest;

namespace {
// Keeps the bodies that carry a memory write, so polls and other requests do not disturb the
// counts.
QStringList wee(const QStringList &bodies) { return bodies.filter("ZWEE"); }
// The memory writes in the order sent; a frame sent again before its acknowledgement came
// (a late one on a busy machine) counts once.
QStringList writesInOrder(const QStringList &bodies)
{
    QStringList out;
    // Just neighbours are compared. The same cell written again by a later step still counts, as
    // with 143 and 142 in the first test.
    for (const QString &b : wee(bodies))
        if (out.isEmpty() || out.last() != b) out << b;
    return out;
}
}

TEST_F(SeqSim, BarcodeIntoTheProductionBlock)
{
    // The order matters: the scan fills the barcode parts that the later steps write. The fourth
    // step has a mode the writer does not know.
    load({{"scan barcode", 12, 12},
          {"write eeprom barcode", 0, 0, "PCBALL", 20},
          {"Write EEProm Barcode batch", 0, 0, "PCBPB", 10},
          {"write eeprom barcode", 7, 9, "NOMODE"}});
    TestSupport::dialogs().pushInput("132745612345");
    // The cells start with a value that the barcode does not produce, so the 0 expected in 146
    // shows a real write.
    for (int a = 140; a <= 146; ++a)
        sim.setMemoryCell(unit, a, 0xEE);
    const QStringList sent = run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    // A body ends in three digits of address and three of value. PCBALL writes downwards from 146
    // to 140, then PCBPB repeats 143 and 142.
    EXPECT_EQ(writesInOrder(sent),
              (QStringList{"PCU999HXQ999ZWEE146000", "PCU999HXQ999ZWEE145048", "PCU999HXQ999ZWEE144057",
                           "PCU999HXQ999ZWEE143001", "PCU999HXQ999ZWEE142200", "PCU999HXQ999ZWEE141027",
                           "PCU999HXQ999ZWEE140013", "PCU999HXQ999ZWEE143001", "PCU999HXQ999ZWEE142200"}));
    // Larger parts are split into bytes, the high one at the higher address: 456 is 1 * 256 + 200,
    // in 143 and 142; 12345 is 48 * 256 + 57, in 145 and 144 with 0 in 146.
    const int expected[7] = {13, 27, 200, 1, 57, 48, 0};   // 140 to 146
    for (int a = 140; a <= 146; ++a)
        EXPECT_EQ(sim.memoryCell(unit, a), expected[a - 140]) << a;
    // Each byte a pair of lines; the step keeps the last byte tried in its limits.
    const QStringList log = logLines(seq());
    // Seven bytes for PCBALL, two for PCBPB and one line for the step without a known mode.
    EXPECT_EQ(log.filter(QRegularExpression("^Write EEProm Barcode \\d")).size(), 7 + 2 + 1);
    EXPECT_TRUE(log.contains("Write EEProm Barcode 146 0"));
    EXPECT_TRUE(log.contains("Write EEProm Barcode 140 13"));
    EXPECT_TRUE(log.contains("Write EEProm Barcode 7 9"));   // no mode: its own limits, nothing sent
    // The step's own limits are overwritten while it writes: the lower one holds the address and
    // the upper one the value, here 140 and 13.
    EXPECT_EQ(seq().state.Steps[1].dLowerLimit, 140);
    EXPECT_EQ(seq().state.Steps[1].dUpperLimit, 13);
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "0");
    EXPECT_TRUE(checked(seq(), 1));
    EXPECT_TRUE(checked(seq(), 2));
    // The step that sent nothing does not fail the run but gets no check mark either.
    EXPECT_FALSE(checked(seq(), 3));
}

TEST_F(SeqSim, LostAcknowledgementStopsTheWritingAtThatByte)
{
    // The simulator keeps back the acknowledgement for address 144, the third byte of PCBPS, so
    // 146 and 145 are confirmed first.
    sim.setAckFault({.drop = true, .address = 144});
    load({{"write eeprom barcode", 0, 0, "PCBPS", 6}});
    const QStringList sent = run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_TRUE(logLines(seq()).contains("Test TimedOut"));
    EXPECT_EQ(wee(sent).first(), "PCU999HXQ999ZWEE146000");
    // The frame may be sent more than once while the step waits, so the count has a lower bound
    // alone.
    EXPECT_GE(wee(sent).count("PCU999HXQ999ZWEE144000"), 1);
    EXPECT_EQ(wee(sent).filter("ZWEE14").size(), wee(sent).size());   // nothing past 144
    EXPECT_EQ(logLines(seq()).filter("Write EEProm Barcode ").last(), "Write EEProm Barcode 144 0");
    // After a failure the lower limit names the cell at which the writing stopped.
    EXPECT_EQ(seq().state.Steps[0].dLowerLimit, 144);
}

TEST_F(SeqSim, BarcodePartsThatAreNoNumbersSendNothing)
{
    load({{"scan barcode", 12, 12}, {"write eeprom barcode", 0, 0, "PCBALL"}});
    // The scan checks the length, and these are twelve characters, so the first step passes. The
    // last five, 1234X, are part 4 and fail the second step.
    TestSupport::dialogs().pushInput("13274561234X");
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 2");
    // Parts 1 to 3 are good numbers, yet none is sent: the whole barcode is checked before the
    // first byte goes out.
    EXPECT_EQ(countReceived("WEE"), 0u);
    EXPECT_TRUE(logLines(seq()).contains("Write EEProm Barcode Failed : barcode part 4 is not a number that fits its cells : 1234X"));
}

TEST(BarcodeBytes, ModesAndLimits)
{
    using ProductionMemorySteps::barcodeBytes;
    using B = ProductionMemorySteps::Byte;
    // The last two need several bytes: 9999 is 39 * 256 + 15, and 99999 is 1 * 65536 + 134 * 256 +
    // 159.
    const QString parts[4] = {"13", "27", "9999", "99999"};
    EXPECT_EQ(*barcodeBytes("PCBPY", parts), (std::vector<B>{{140, 13}}));
    EXPECT_EQ(*barcodeBytes("PCBPW", parts), (std::vector<B>{{141, 27}}));
    EXPECT_EQ(*barcodeBytes("PCBPB", parts), (std::vector<B>{{143, 39}, {142, 15}}));
    EXPECT_EQ(*barcodeBytes("PCBPS", parts), (std::vector<B>{{146, 1}, {145, 134}, {144, 159}}));
    // Modes are matched by exact case. An unknown one gives an empty list, which differs from the
    // missing result of a refused part.
    EXPECT_TRUE(barcodeBytes("pcball", parts)->empty());
    const QString zeros[4] = {"00", "00", "000", "00000"};
    // Zero is a value like any other, so all seven cells are written.
    EXPECT_EQ(*barcodeBytes("PCBALL", zeros),
              (std::vector<B>{{146, 0}, {145, 0}, {144, 0}, {143, 0}, {142, 0}, {141, 0}, {140, 0}}));
    // Each part fits its cells or nothing is written.
    const struct { QString parts[4]; const char *mode; int bad; } refused[] = {
        {{"256", "1", "1", "1"}, "PCBPY", 1},  {{"1", "-1", "1", "1"}, "PCBPW", 2},
        {{"1", "1", "65536", "1"}, "PCBPB", 3}, {{"1", "1", "1", "16777216"}, "PCBPS", 4},
        {{"1", "1", "1 2", "1"}, "PCBALL", 3},  {{"", "1", "1", "1"}, "PCBALL", 1},
    };
    for (const auto &r : refused) {
        int bad = 0;
        EXPECT_FALSE(barcodeBytes(r.mode, r.parts, &bad)) << r.mode;
        // The number of the refused part counts from 1. In the first row 256 is one more than a
        // single cell holds; 65536 and 16777216 are the same step past two and three cells.
        EXPECT_EQ(bad, r.bad) << r.mode;
    }
    // The largest values for one, one, two and three cells, which must still be accepted: 1 + 1 +
    // 2 + 3 = 7 bytes.
    const QString widest[4] = {"255", "255", "65535", "16777215"};
    EXPECT_EQ(barcodeBytes("PCBALL", widest)->size(), 7u);
}

TEST_F(SeqSim, DataByteFromTheScriptOrTheClock)
{
    // The lower limit is the address and the upper one the value. DATEM and DATEY take the value
    // from the clock instead, and 2000 is taken off the year so that it fits a byte.
    load({{"Write EEProm Data", 201, 77, "", 10}, {"write eeprom data month", 202, 0, "DATEM", 10}, {"write eeprom data", 203, 0, "DATEY"}});
    const QDate today = QDate::currentDate();
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_EQ(sim.memoryCell(unit, 201), 77);
    EXPECT_EQ(sim.memoryCell(unit, 202), today.month());
    EXPECT_EQ(sim.memoryCell(unit, 203), today.year() - 2000);
    EXPECT_TRUE(logLines(seq()).contains("Write EEProm Data 201 77"));
    // The value from the clock replaces the step's upper limit of 0, so the record shows what was
    // written.
    EXPECT_EQ(seq().state.Steps[1].dUpperLimit, today.month());
    EXPECT_EQ(seq().state.wYear, today.year());
}

TEST_F(SeqSim, DataOutsideAByteFailsWithoutSending)
{
    // Each row breaks one rule: an address above 255, a value with a fraction, a negative address,
    // and a fractional address whose value would come from the clock.
    const struct { double address, value; const char *mode; } cases[] = {{256, 1, ""}, {10, 2.5, ""}, {-1, 3, ""}, {10.5, 0, "DATED"}};
    for (const auto &c : cases) {
        load({{"write eeprom data", c.address, c.value, c.mode}});
        run();
        EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1") << c.address << ' ' << c.value;
        EXPECT_EQ(countReceived("WEE"), 0u);
        // One line in each pass of the loop, so the log starts afresh with each run.
        EXPECT_EQ(logLines(seq()).filter("Write EEProm Data Failed : ").size(), 1);
    }
}

TEST_F(SeqSim, NoStepSendsWithinAZeroTimeLimitAndNoFailsAfterTheBytes)
{
    // The time is checked before the first byte is sent, so a limit of 0 sends nothing even though
    // address and value are good.
    load({{"write eeprom data", 10, 1, "", 0}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(countReceived("WEE"), 0u);

    // NO does not interrupt the writing but fails the step after it.
    load({{"write eeprom barcode", 0, 0, "PCBPS", 20}});
    // Clicks NO as soon as the first of three bytes has arrived, while the step is still writing.
    op.when([&] { return sim.countReceived("WEE", mark) >= 1; }, [&] { seq().btnUserNo->click(); });
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(countReceived("WEE"), 3u);
    // The check mark belongs to the completed writing, so it stays although the answer fails the
    // run.
    EXPECT_TRUE(checked(seq(), 0));
}

// ---------------------------------------------------------------- Write Firmware

namespace {
class FirmwareStep : public SeqSim {
protected:
    void SetUp() override
    {
        SeqSim::SetUp();   // the link's port is the one it reopens
        identify();
        QDir().mkpath(folder.file("line"));
        TestSupport::writeFile(folder.file("line/fw.hex"), ":00000001FF\r\n");
    }
    void TearDown() override
    {
        // The tests set the real shell or one of their own local shells, so the shared one is put
        // back before the next test can use the service.
        ShellService::setInstance(&TestSupport::shell());
        SeqSim::TearDown();
    }
    // The stand-in tool in dir: records its arguments and its folder.
    void stubTool(const QString &dir)
    {
        const QString path = QDir(dir).filePath(Bootloader::ToolFileName);
        // The arguments go to a temporary file that is renamed when complete, and the folder is
        // written before them. Once tool-args.txt exists, both files can be read in full.
        TestSupport::writeFile(path, "#!/bin/sh\n"
                                     "d=$(dirname \"$0\")\n"
                                     "pwd > \"$d/tool-cwd.txt\"\n"
                                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/tool-args.tmp\"\n"
                                     "mv \"$d/tool-args.tmp\" \"$d/tool-args.txt\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool portOpen() { return form().link->portState() == LinkController::PortState::Open; }
};

// Records like the test shell and what the link looked like when the tool was started.
class WatchingShell : public RecordingShell {
public:
    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir, bool detached) override
    {
        // The link is looked at before the call is passed on, so the values describe the moment of
        // the start.
        portOpenAtStart = form().link->portState() == LinkController::PortState::Open;
        resetsBeforeStart = int(sim->countReceived("RST"));
        this->detached = detached;
        return RecordingShell::startProgram(program, args, workDir, detached);
    }
    hxqsim::Simulator *sim = nullptr;
    // The starting values are the opposite of what the test expects, so it cannot pass if the tool
    // is not started.
    bool portOpenAtStart = true, detached = false;
    int resetsBeforeStart = -1;
};
}

TEST_F(FirmwareStep, ToolRunsOnTheHexFileAndTheRunEndsPassed)
{
    const QString line = folder.file("line");
    stubTool(line);
    // Another section is already there, to show that writing the hex file name leaves the user's
    // options in place.
    TestSupport::writeFile(folder.file("tinybld.ini"), "[OPTIONS]\r\nbaud=19200\r\n");
    // The time of 1.5 s is how long the step leaves the port to the tool. Running out of it is the
    // normal end here and counts as a pass, and the second step is there to show that it is not
    // reached.
    load({{"Write Firmware", 0, 0, "fw.hex", 1.5f}, {"Test PCBType", 3}});
    ShellService::setInstance(nullptr);   // the real shell starts the stand-in
    QDir::setCurrent(line);               // the tool and the hex file are looked for here
    bool linkAliveWhileClosed = false;
    // Waits until the port is closed and the step shows its message, then checks that the alive
    // counter stands at 10, so the silence is not taken for a lost link.
    op.when([&] { return !portOpen() && seq().dspMeasurementValue->text() == "Writing Firmware"; },
            [&] { linkAliveWhileClosed = form().state.nAliveCounter == 10; });
    run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_TRUE(linkAliveWhileClosed);
    EXPECT_TRUE(checked(seq(), 0));
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "FIRMWARE WRITTEN");
    EXPECT_EQ(seq().state.Steps[1].bStepResult, -999);   // the run ended with the firmware
    EXPECT_EQ(countReceived("TSI"), 0u);
    EXPECT_EQ(countReceived("RST"), 1u);
    const QStringList log = logLines(seq());
    // The time-out is logged although the run passes, and it comes first.
    EXPECT_LT(log.indexOf("Test TimedOut"), log.indexOf("Testing Passed"));
    EXPECT_TRUE(log.contains("Write Firmware"));
    EXPECT_TRUE(portOpen());
    // tinybld.ini in the start folder, whatever the current folder.
    EXPECT_EQ(IniFile(folder.file("tinybld.ini")).readString("FILES", "HexFile"), "fw.hex");
    EXPECT_EQ(IniFile(folder.file("tinybld.ini")).readString("OPTIONS", "baud"), "19200");
    // The tool is started on its own and not awaited, so the run can be over before its files are
    // there.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(folder.file("line/tool-args.txt")); }));
    // The speed on the command line is 38400, although tinybld.ini says 19200.
    EXPECT_EQ(TestSupport::readFile(folder.file("line/tool-args.txt")), "fw.hex\n/" + QByteArray::fromStdString(sim.devicePath()) + "\n/b38400\n/ontop\n");
    EXPECT_EQ(windows().builtCommBox(), nullptr) << "closed and opened again without the communication box";
    // Both paths are resolved first, since the folder the script prints may differ from the test's
    // path by a symbolic link.
    EXPECT_EQ(QFileInfo(QString::fromUtf8(TestSupport::readFile(folder.file("line/tool-cwd.txt"))).trimmed()).canonicalFilePath(),
              QFileInfo(line).canonicalFilePath());
}

TEST_F(FirmwareStep, PortIsClosedForTheToolAfterTheReset)
{
    QDir::setCurrent(folder.file("line"));
    WatchingShell watch;
    watch.sim = &sim;
    ShellService::setInstance(&watch);
    load({{"Write Firmware", 0, 0, "fw.hex", 0.5f}});
    run();
    ASSERT_EQ(watch.requests.size(), 1);   // started, neither awaited nor ended
    EXPECT_EQ(watch.requests[0].target, QDir(folder.file("line")).filePath(Bootloader::ToolFileName));
    EXPECT_TRUE(watch.detached);
    EXPECT_FALSE(watch.portOpenAtStart);
    // The reset needs the open port, so it has to be sent before the link is closed for the tool.
    EXPECT_EQ(watch.resetsBeforeStart, 1);
    EXPECT_TRUE(portOpen());
}

// While the tool runs the step shows the countdown of its reset's wait, as the link wrote it
// last; the main window's countdown box shows the same text.
TEST_F(FirmwareStep, MessageShowsTheCountdownOfTheReset)
{
    QDir::setCurrent(folder.file("line"));
    RecordingShell shell;
    ShellService::setInstance(&shell);
    load({{"Write Firmware", 0, 0, "fw.hex", 0.5f}});
    const QString waiting = "Waiting for command completion : ";
    // The open exchange makes the reset wait and write its countdown. The action below ends the
    // exchange once that text is there, or the reset would be held up.
    form().state.bCommandCompleted = false;   // a poll exchange runs: the reset waits for it
    op.when([&] { return form().link->waitText().startsWith(waiting); }, [&] { form().state.bCommandCompleted = true; });
    QString shown;
    op.when([&] { return seq().dspMeasurementValue->text() == "Writing Firmware"; },
            [&] { shown = messageLines(seq()).value(2); });
    run();
    // The shown text is taken during the step, from the third message line, because the message is
    // gone from view after the run.
    EXPECT_TRUE(shown.startsWith(waiting)) << shown.toStdString();
    EXPECT_EQ(shown, form().link->waitText());
    EXPECT_EQ(shown, text("StaticText2"));
    EXPECT_EQ(countReceived("RST"), 1u);
}

TEST_F(FirmwareStep, FailuresBeforeAndAfterTheTool)
{
    // The fields are the hex file, whether the shell reports a successful start, whether the
    // operator cancels, a piece of the expected log line, and whether the run counts as timed out.
    const struct { const char *name; const char *hex; bool starts; bool stop; const char *line; bool timedOut; } cases[] = {
        {"missing hex file", "none.hex", true, false, "Write does not exist : none.hex", true},
        {"tool cannot start", "fw.hex", false, false, "Cannot start the bootloader tool : ", false},
        {"stop", "fw.hex", true, true, "Write Firmware", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir::setCurrent(folder.file("line"));   // each run ends in the start folder
        // Removed before each case, so that its presence afterwards says something about this case
        // alone.
        QFile::remove(folder.file("tinybld.ini"));
        RecordingShell shell;
        shell.startSucceeds = c.starts;
        ShellService::setInstance(&shell);
        load({{"Write Firmware", 0, 0, c.hex, 60}});
        if (c.stop)
            op.when([&] { return !portOpen(); }, [&] { seq().btnCancel->click(); });
        run();
        EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
        // The text is there after each of these failures, so it does not tell whether the firmware
        // was written. The status does.
        EXPECT_EQ(seq().state.Steps[0].sStepValue, "FIRMWARE WRITTEN");
        const QStringList log = logLines(seq());
        EXPECT_FALSE(log.filter(c.line).isEmpty()) << log.join('|').toStdString();
        EXPECT_EQ(log.contains("Test TimedOut"), c.timedOut);
        EXPECT_EQ(log.contains("Test CanceledByUser"), c.stop);
        // Whatever ended the step, the link must be open again for the next product.
        EXPECT_TRUE(portOpen());
        // A missing hex file touches nothing.
        EXPECT_EQ(QFile::exists(folder.file("tinybld.ini")), QString(c.hex) == "fw.hex");
        // A start that fails is recorded as well, so two of the cases have one request.
        EXPECT_EQ(shell.requests.size(), QString(c.hex) == "fw.hex" ? 1 : 0);
        // The shell is local to this pass of the loop, so the service must stop pointing at it
        // before it is destroyed.
        ShellService::setInstance(&TestSupport::shell());
    }
}

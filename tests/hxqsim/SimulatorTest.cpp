// The simulated controller, seen through a plain reader on its pseudo-terminal: the protocol
// and the settings memory.
#include "SimulatorFixture.h"

#include <QTemporaryDir>
#include <fstream>

using hxqsim::Simulator;
using hxqsim::TranscriptEntry;
using hxqsim_test::Reply;

using hxqsim_test::SimulatorTest;
using hxqsim_test::Clock;
using hxqsim_test::msSince;

namespace {

// Known answers tie down the checksum itself. The line-fault test computes its expected sum with
// this same function, so a change to the calculation would not show there.
TEST(Checksum, FoldsAddThenXor)
{
    EXPECT_EQ(hxqsim::checksum("abc"), 84);
    EXPECT_EQ(hxqsim::checksum(""), 0);
}

TEST_F(SimulatorTest, RepliesCarryTheLayoutAndAValidChecksum)
{
    start();
    // The status travels in the item field of the reply, so 0x41 must come back as item 65.
    sim.updateState(0, [](hxqsim::UnitState &s) { s.status = 0x41; });
    std::vector<Reply> r = ask("PCU999HXQ999ZSTA", 1);
    ASSERT_EQ(r.size(), 1u);
    // The first 13 characters are the sender with its ID, the addressee with its ID and the
    // sender's group.
    EXPECT_EQ(r[0].text.substr(0, 13), "HXQ005PCU999A");
    EXPECT_EQ(r[0].code, "STA");
    EXPECT_EQ(r[0].item, 0x41);
    EXPECT_TRUE(r[0].checksumOk) << r[0].text;
}

TEST_F(SimulatorTest, OnlyAddressedUnitsAnswer)
{
    start({{5, 'A', "2.2", 1}, {7, 'B', "2.2", 1}});
    struct Case {
        const char *address;   // ID and group
        std::vector<int> ids;  // units that answer, in order
    };
    // ID and group must both match, with 999 standing for every ID and Z for every group. "005Z"
    // reaches unit 5 whatever its group, while "005B" reaches nobody, although ID 5 and group B
    // both exist.
    const Case cases[] = {
        {"999Z", {5, 7}}, {"005A", {5}}, {"007B", {7}}, {"005Z", {5}},
        {"999B", {7}},    {"005B", {}},  {"009Z", {}},  {"999C", {}},
    };
    for (const Case &c : cases) {
        std::vector<int> ids;
        // Cases where nobody answers need no timeout, because the probe behind the request is
        // answered by both units each time and ends the collection.
        for (const std::string &f : beforeProbe(std::string("PCU999HXQ") + c.address + "STA", 2))
            ids.push_back(hxqsim_test::decode(f).id);
        EXPECT_EQ(ids, c.ids) << c.address;
    }
    // A bad checksum is logged and ignored; the switch makes it count.
    size_t mark = sim.transcriptSize();
    // sendRaw() leaves the 000 as it stands, where send() would add the proper checksum.
    peer->sendRaw("<PCU999HXQ999ZSTA000>");
    // Waits until the simulator has judged this frame. Only then may the switch be changed, or the
    // frame could be judged under the new setting.
    EXPECT_EQ(noteOfReceived("STA", mark), "bad checksum");
    EXPECT_TRUE(beforeProbe({}, 2).empty());
    sim.setAcceptBadChecksum(true);
    peer->sendRaw("<PCU999HXQ999ZSTA000>");
    EXPECT_EQ(peer->frames(2).size(), 2u);
}

TEST_F(SimulatorTest, InformationSetRunsFromOneTo99AndFollowsTheMemory)
{
    start();
    sim.setMemoryCell(0, 220, 5);    // start-up mode
    sim.setMemoryCell(0, 249, 4);    // pipe system
    std::vector<Reply> r = ask("PCU999HXQ999ZINF", 99);
    ASSERT_EQ(r.size(), 99u);
    // A set has exactly 99 frames, and a short wait shows that no further one follows.
    EXPECT_TRUE(peer->frames(1, 100).empty());
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(r[i].code, "INF");
        // Items start at 1 and the vector at 0, so item n is at index n - 1 throughout these
        // tests.
        EXPECT_EQ(r[i].item, i + 1);
        EXPECT_TRUE(r[i].checksumOk) << r[i].text;
    }
    EXPECT_EQ(r[50].value, "5");                        // 51: network ID
    EXPECT_EQ(r[51].value, std::to_string(int('A')));   // 52: group as a character code
    EXPECT_EQ(r[53].value, "2.2");                      // 54: version
    EXPECT_EQ(r[41].value, "5");                        // 42: start-up mode
    EXPECT_EQ(r[68].value, "4");                        // 69: pipe system
    EXPECT_EQ(r[32].value, "1");                        // 33: mode (off)

    // A network-ID change is what the next replies carry, and item 51 agrees.
    peer->send("PCU999HXQ999ZWEA012");
    // The change itself gets no reply. That this request to ID 12 is answered at all shows that it
    // was applied first, as frames are handled in order.
    r = ask("PCU999HXQ012ZINF", 99);
    ASSERT_EQ(r.size(), 99u);
    EXPECT_EQ(r[0].id, 12);
    EXPECT_EQ(r[50].value, "12");
    // The ID is kept in cell 231 too, so addressing and settings memory must not drift apart.
    EXPECT_EQ(sim.memoryCell(0, 231), 12);
}

TEST_F(SimulatorTest, NetworkInformationItems)
{
    start();
    std::vector<Reply> r = ask("PCU999HXQ999ZNDI", 11);
    EXPECT_TRUE(peer->frames(1, 100).empty());
    std::vector<int> items;
    for (const Reply &x : r)
        items.push_back(x.item);
    // The numbers have a gap between 84 and 91, so an index is not an item number here: indexes 8,
    // 9 and 10 hold items 94, 95 and 96.
    EXPECT_EQ(items, (std::vector<int>{80, 81, 82, 83, 84, 91, 92, 93, 94, 95, 96}));
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[8].value, "12.345");   // serial number 12345 from cells 144-146
    EXPECT_EQ(r[9].value, "165");
    EXPECT_EQ(r[10].value, "1");       // device type
}

TEST_F(SimulatorTest, ReadDumpIs256FramesMatchingMemoryEndingWith255)
{
    start();
    // A value chosen by the test, so that the dump is seen to follow a change and not just a fixed
    // image.
    sim.setMemoryCell(0, 17, 99);
    std::vector<Reply> r = ask("PCU999HXQ005APEE", 256);
    ASSERT_EQ(r.size(), 256u);
    EXPECT_TRUE(peer->frames(1, 100).empty());
    hxqsim::Memory mem = sim.memory(0);
    for (int a = 0; a < 256; ++a) {
        EXPECT_EQ(r[a].code, "PEE");
        EXPECT_EQ(r[a].item, a);
        EXPECT_EQ(r[a].value, std::to_string(mem[a]));
        EXPECT_TRUE(r[a].checksumOk);
    }
    // The loop compares the simulator with its own memory. These two fixed values check the
    // contents independently of it.
    EXPECT_EQ(r[17].value, "99");
    EXPECT_EQ(r[250].value, "165");   // settings marker of the default image
}

TEST_F(SimulatorTest, LostMemoryRepliesAreLeftOutOfTheDump)
{
    start();
    // Both ends of the range are included, so two of the 256 replies are missing. Index 99 still
    // holds address 99, but index 100 already holds 102.
    sim.loseMemoryReplies(100, 101);
    // beforeProbe() is used instead of ask(), which would wait for its full timeout when replies
    // are missing.
    std::vector<std::string> r = beforeProbe("PCU999HXQ005APEE");
    ASSERT_EQ(r.size(), 254u);
    EXPECT_EQ(hxqsim_test::decode(r[99]).item, 99);
    EXPECT_EQ(hxqsim_test::decode(r[100]).item, 102);
    EXPECT_EQ(hxqsim_test::decode(r[253]).item, 255);
    sim.clearFaults();
    EXPECT_EQ(beforeProbe("PCU999HXQ005APEE").size(), 256u);
}

TEST_F(SimulatorTest, WriteIsStoredAndEveryCopyAcknowledged)
{
    start();
    // The same write three times in a row must bring three acknowledgements and three counted
    // frames; a repeat is not dropped as a duplicate.
    for (int copy = 0; copy < 3; ++copy) {
        std::vector<std::string> f = (peer->send("PCU999HXQ999ZWEE100042"), peer->frames(1));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0], "OK");
    }
    EXPECT_EQ(sim.memoryCell(0, 100), 42);
    EXPECT_EQ(sim.countReceived("WEE"), 3u);
}

TEST_F(SimulatorTest, GroupChangeIsAcknowledgedAndTakesEffect)
{
    start();
    std::vector<std::string> f = (peer->send("PCU999HXQ999ZWEGC"), peer->frames(1));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], "IIWEGOK");
    EXPECT_EQ(sim.unitGroup(0), 'C');
    // The old group no longer reaches the unit, while the probe still does because it is sent to
    // group Z.
    EXPECT_TRUE(beforeProbe("PCU999HXQ005ASTA").empty());
    std::vector<Reply> r = ask("PCU999HXQ005CSTA", 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].group, 'C');
}

TEST_F(SimulatorTest, ModeCommandsAndResetShowInTheNextInformationSet)
{
    start();
    auto mode = [this] {
        std::vector<Reply> r = ask("PCU999HXQ999ZINF", 99);
        // The current mode is item 33. An incomplete set gives "none", so the comparison fails
        // with a readable value instead of an access past the end.
        return r.size() == 99 ? r[32].value : std::string("none");
    };
    const std::pair<const char *, const char *> modes[] = {
        {"MHN", "4"}, {"MHB", "5"}, {"MC2", "7"}, {"MH3", "17"}, {"MSB", "1"}};
    for (auto [code, expected] : modes) {
        peer->send(std::string("PCU999HXQ005A") + code);
        EXPECT_EQ(mode(), expected) << code;
    }
    // A high input overrides the selected mode.
    sim.updateState(0, [](hxqsim::UnitState &s) { s.input2 = true; });
    // The selected mode stays in the background while an input is high. input2 gives 6, input1
    // wins with 4 when both are high, and with both low the standby chosen last (1) is back.
    EXPECT_EQ(mode(), "6");
    sim.updateState(0, [](hxqsim::UnitState &s) { s.input1 = true; });
    EXPECT_EQ(mode(), "4");
    sim.updateState(0, [](hxqsim::UnitState &s) { s.input1 = s.input2 = false; });
    EXPECT_EQ(mode(), "1");

    // Reset: silent for its time, then back with the start-up mode of the memory.
    auto backFromReset = [this](size_t mark) {
        // The reset must have been taken before resetting() is polled, since until then it could
        // still be false and the loop would end at once. An empty note means that the request was
        // accepted.
        EXPECT_EQ(noteOfReceived("RST", mark), "");
        // Polls every 10 ms, for 10 seconds at most; the check behind the loop then tells a
        // finished reset from an expired wait.
        for (int i = 0; i < 1000 && sim.resetting(0); ++i)
            usleep(10 * 1000);
        EXPECT_FALSE(sim.resetting(0));
    };
    // Longer than the fixture's 200 ms, so that the status request sent right behind the reset
    // surely falls into the silence.
    sim.setResetSilenceMs(1000);
    sim.setMemoryCell(0, 220, 6);
    size_t mark = sim.transcriptSize();
    peer->send("PCU999HXQ999ZRST");
    peer->send("PCU999HXQ999ZSTA");
    EXPECT_EQ(noteOfReceived("STA", mark), "resetting");
    backFromReset(mark);
    EXPECT_EQ(mode(), "6");
    // Start-up code 10 keeps the mode from before the reset. A short silence ends on time, not
    // with the simulator's next idle wake-up (the bound leaves room for a busy machine).
    sim.setResetSilenceMs(50);
    sim.setMemoryCell(0, 220, 10);
    peer->send("PCU999HXQ005AMHB");
    // Taken after the mode command and before the reset, so that the search finds this reset and
    // not the earlier one.
    mark = sim.transcriptSize();
    auto t = Clock::now();
    peer->send("PCU999HXQ999ZRST");
    backFromReset(mark);
    EXPECT_LT(msSince(t), 800);
    EXPECT_EQ(mode(), "5");
}

TEST_F(SimulatorTest, TestRequestsGetTheRepliesTheSequencerWaitsFor)
{
    start();
    // The readings differ from each other, so that a reply taken from the wrong field would show
    // in the table below.
    sim.updateState(0, [](hxqsim::UnitState &s) {
        s.opto1 = true;
        s.sensorD = true;
        s.boardType = 3;
        s.roomTemp = 21.5;
        s.waterTemp = 48.25;
        s.analog[3] = 512;
        s.analog[1] = 100;
        s.outputReadings[11] = 900;
        s.tempDip = 4;
        s.ventDip = 7;
        s.buttonState = 1;
    });
    struct Case {
        const char *body;
        const char *code;
        int item;
        const char *value;
    };
    // Item and value can come from separate fields: RDS reports tempDip 4 as the item and ventDip
    // 7 as the value. TSO10 and TSO11 share item 1, but the first returns analog[1] (100) and the
    // second outputReadings[11] (900). Temperatures are sent with two decimals, 21.5 as "21.50".
    const Case cases[] = {
        {"PCU999HXQ999ZTSI", "TSI", 5, "3"},      {"PCU999HXQ005ARRT", "RRT", 0, "21.50"},
        {"PCU999HXQ005ARWT", "RWT", 0, "48.25"},  {"PCU999HXQ999ZRAI3", "RAI", 3, "512"},
        {"PCU999HXQ999ZTSO10", "TSO", 1, "100"},  {"PCU999HXQ999ZTSO11", "TSO", 1, "900"},
        {"PCU999HXQ999ZRDS", "RDS", 4, "7"},      {"PCU999HXQ999ZTBF", "TBF", 1, "1"},
    };
    for (const Case &c : cases) {
        std::vector<Reply> r = ask(c.body, 1);
        ASSERT_EQ(r.size(), 1u) << c.body;
        EXPECT_EQ(r[0].code, c.code);
        EXPECT_EQ(r[0].item, c.item) << c.body;
        EXPECT_EQ(r[0].value, c.value) << c.body;
    }
    // The speed command is acknowledged (its group is '1': give the unit that group).
    sim.setUnitGroup(0, '1');
    // In "HXQ9991SVS050" the ID is 999, the "1" behind it is the group, and 050 is the speed.
    std::vector<std::string> f = (peer->send("PCU999HXQ9991SVS050"), peer->frames(1));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], "OK");
    EXPECT_EQ(sim.state(0).lastSvsSpeed, 50);
    // LED commands, autolog off and unknown commands: no reply; the unknown one is noted.
    size_t mark = sim.transcriptSize();
    for (const char *body : {"PCU999HXQ999ZDIV100", "PCU999HXQ999ZTRL", "PCU999HXQ999ZAL0", "PCU999HXQ999ZXYZ"})
        peer->send(body);
    EXPECT_TRUE(beforeProbe({}).empty());
    EXPECT_EQ(sim.state(0).pwmLed, 100);
    // A plain lookup is enough, because the probe's reply has already shown that the frames before
    // it were handled.
    auto unknown = sim.findEntry([](const TranscriptEntry &e) { return e.code() == "XYZ"; }, mark);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->note, "unknown command");

    // Parameters that are no number, or too long for one, are noted and get no reply.
    const std::pair<const char *, const char *> bad[] = {
        {"PCU999HXQ999ZWEA99999999999", "bad parameters"}, {"PCU999HXQ999ZSVS99999999999", "bad parameters"},
        {"PCU999HXQ999ZDIM99999999999", "bad parameters"}, {"PCU999HXQ999ZRAI99999999999", "bad channel"},
        {"PCU999HXQ999ZWEE10099999999999", "bad parameters"}, {"PCU999HXQ999ZWEE1x0001", "bad parameters"},
        {"PCU999HXQ999ZWEE300001", "bad address"},         {"PCU999HXQ999ZRAI20", "bad channel"},
    };
    // Each body is followed by a probe, which shows that no reply came, and is then found by its
    // full text to check the note. "WEE300001" is well formed but names cell 300, past the last
    // cell 255, and so gets a note of its own.
    for (auto [body, note] : bad) {
        mark = sim.transcriptSize();
        EXPECT_TRUE(beforeProbe(body).empty()) << body;
        auto e = sim.findEntry([&body](const TranscriptEntry &t) { return t.body() == body; }, mark);
        ASSERT_TRUE(e) << body;
        EXPECT_EQ(e->note, note) << body;
    }
    // The overlong ID was refused as a whole, not cut to a number that fits.
    EXPECT_EQ(sim.unitId(0), 5);
}

TEST_F(SimulatorTest, AutologSendsInformationSetsUntilSwitchedOff)
{
    start();
    // The interval is set before autolog is switched on, so that it already applies to the first
    // sets.
    sim.setAutologIntervalMs(100);
    sim.updateState(0, [](hxqsim::UnitState &s) { s.autolog = true; });
    // Nothing has been requested here; these frames come by themselves.
    std::vector<Reply> r = peer->replies(99);
    ASSERT_EQ(r.size(), 99u);
    EXPECT_EQ(r[85].value, "1");   // item 86 reports the autolog mode
    // Sets already under way may still finish before the probe's reply; then silence.
    beforeProbe("PCU999HXQ999ZAL0");
    EXPECT_FALSE(sim.state(0).autolog);
    // Three intervals without a frame show that no further set was started.
    EXPECT_TRUE(peer->frames(1, 300).empty());
}

TEST(SimulatorMemory, SettingsTableIsEncodedLikeAWrite)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("t.hxqp").toStdString();
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before it is loaded.
    std::ofstream(path) << "[TEMPPROFILE9]\r\nTSET=21.5\r\nTMOD=0.7\r\nBOOSTTIME=30\r\n"
                           "[ventilatorrofile0]\r\nCOMFORT=10\r\n[VENTILATORROFILE9]\r\nCOMFORT=65\r\n"
                           "[COMMONSETTINGS]\r\nSTARTUPSTATE=3\r\nTHERMOSTATHEATINGDEADBAND=0.5\r\n"
                           "FROSTPROTECTIONTEMP=8.25\r\nPIPESYSTEM=4\r\nHEATINGENABLED=2\r\n";
    // The simulator is never started: the settings memory can be loaded and read without a port.
    Simulator sim;
    int u = sim.addUnit({3, 'B', "2.2", 1});
    ASSERT_TRUE(sim.loadSettingsTable(u, path));
    hxqsim::Memory m = sim.memory(u);
    // A temperature takes two cells, whole degrees and tenths: 21.5 is stored as 21 and 5, and 0.7
    // as 0 and 7.
    EXPECT_EQ(m[126], 21);
    EXPECT_EQ(m[127], 5);
    EXPECT_EQ(m[128], 0);
    EXPECT_EQ(m[129], 7);
    EXPECT_EQ(m[139], 30);
    EXPECT_EQ(m[150], 255);   // ventilator profile 0 is never written
    EXPECT_EQ(m[204], 65);
    EXPECT_EQ(m[220], 1);     // a code without an item becomes standby
    // The deadband has one cell in tenths, so 0.5 becomes 5.
    EXPECT_EQ(m[241], 5);
    // Only one decimal is kept: 8.25 is stored as 8 and 2.
    EXPECT_EQ(m[226], 8);
    EXPECT_EQ(m[227], 2);
    EXPECT_EQ(m[249], 4);
    EXPECT_EQ(m[221], 1);
    EXPECT_EQ(m[231], 3);     // ID and group untouched
    EXPECT_EQ(m[230], 'B');
    EXPECT_EQ(m[250], 165);
    EXPECT_FALSE(sim.loadSettingsTable(u, dir.filePath("missing").toStdString()));

    std::string list;
    // Cell a gets 255 - a, which makes a shifted or reversed load visible. Commas and spaces
    // alternate as separators, and the list ends with a comma, which must not count as another
    // value.
    for (int a = 0; a < 256; ++a)
        list += std::to_string(255 - a) + (a % 2 ? "," : " ");
    ASSERT_TRUE(sim.loadMemoryList(u, list));
    EXPECT_EQ(sim.memoryCell(u, 0), 255);
    EXPECT_EQ(sim.memoryCell(u, 255), 0);
    // A list that does not fill all 256 cells is refused.
    EXPECT_FALSE(sim.loadMemoryList(u, "1 2 3"));
}

TEST(SimulatorMemory, TableValuesThatAreNoNumberOrDoNotFitRefuseTheTable)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.hxqp").toStdString();
    // The limits are those of the stored form: a deadband of 26 would be 260 tenths, more than the
    // 255 a cell can hold. "inf" and "nan" count as no number, although common number parsers
    // accept them.
    const struct { const char *table, *reason; } cases[] = {
        {"[TEMPPROFILE1]\r\nTSET=abc\r\n", "TEMPPROFILE1/TSET=abc is not a number"},
        {"[TEMPPROFILE1]\r\nTSET=1e30\r\n", "TEMPPROFILE1/TSET=1e30 does not fit its memory cell"},
        {"[TEMPPROFILE1]\r\nTMOD=-0.5\r\n", "does not fit"},
        {"[VENTILATORROFILE3]\r\nCOMFORT=300\r\n", "does not fit"},
        {"[COMMONSETTINGS]\r\nSTARTUPSTATE=inf\r\n", "is not a number"},
        {"[COMMONSETTINGS]\r\nANALOGINPUTMODE=-1e12\r\n", "does not fit"},
        {"[COMMONSETTINGS]\r\nTHERMOSTATHEATINGDEADBAND=26\r\n", "does not fit"},
        {"[COMMONSETTINGS]\r\nHEATINGENABLED=nan\r\n", "is not a number"},
    };
    for (const auto &c : cases) {
        // Every table begins with a valid entry. If values were stored as they are read, this one
        // would already have changed the memory when the bad one is met.
        std::ofstream(path, std::ios::trunc) << "[TEMPPROFILE9]\r\nTSET=30\r\n" << c.table;
        // A new simulator for each case keeps one table from affecting the next.
        Simulator sim;
        int u = sim.addUnit();
        const hxqsim::Memory before = sim.memory(u);
        std::string error;
        EXPECT_FALSE(sim.loadSettingsTable(u, path, &error)) << c.table;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(sim.memory(u) == before) << "nothing stored: " << c.table;
    }
    // Reads stop at the size limit instead of going on for ever.
    Simulator sim;
    int u = sim.addUnit();
    std::string error;
    // This device never reaches an end of file, so only the size limit can end the load.
    EXPECT_FALSE(sim.loadSettingsTable(u, "/dev/zero", &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // rfind() with position 0 tests only the start of the answer, and here shows that the control
    // command has the same limit.
    EXPECT_EQ(sim.command("memload #0 /dev/zero").rfind("ERR /dev/zero is larger than", 0), 0u);
}

}  // namespace

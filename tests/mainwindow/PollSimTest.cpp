// The poll tick end to end: the real port against the simulated controller, read back from
// the controller's transcript. The tick is called directly; between ticks the test waits
// until the replies have been parsed.
#include "MainWindowFixture.h"
#include "Simulator.h"
#include "TextLog.h"
#include <QElapsedTimer>
#include <QTabWidget>

using namespace MwTest;

namespace {
class PollSim : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start());
        w = start(UserLevel::Customer);
        LinkController::LineSettings s;
        s.port = QString::fromStdString(sim.devicePath());
        ASSERT_TRUE(form().link->OpenRelaisBoxCommunictionPortClick(s));
        form().state.nInfoCounter = 2;   // as the start-up leaves it
        form().state.nAliveCounter = 0;
        QObject::connect(form().link, &LinkController::frameParsed, [this] { ++parsed; });
    }
    // One tick; returns the codes of what the controller received during it, after the
    // controller has answered it (unless silent) and every answer has been parsed.
    QString tick()
    {
        const size_t mark = sim.transcriptSize();
        const int sentBefore = form().link->comMemo().count();
        const int parsedBefore = parsed;
        form().Timer1Timer();
        const bool sentSomething = form().link->comMemo().count() > sentBefore;
        auto replies = [&] {   // answers on the line since the tick began
            int n = 0;
            const auto all = sim.transcript();
            for (size_t k = mark; k < all.size(); ++k)
                if (all[k].direction == hxqsim::Direction::ToProgram) ++n;
            return n;
        };
        if (sentSomething) {
            // The request on the line, then its answer, then every answer parsed and the line
            // quiet for a while.
            EXPECT_TRUE(TestSupport::waitUntil([&] { return sim.received(mark).size() > 0; }, 3000));
            if (!silent) {
                int stableSince = -1, lastReplies = -1;
                QElapsedTimer clock;
                clock.start();
                TestSupport::waitUntil([&] {
                    const int r = replies();
                    const bool done = r > 0 && parsed - parsedBefore >= r;
                    if (!done || r != lastReplies) stableSince = -1;
                    else if (stableSince < 0) stableSince = int(clock.elapsed());
                    lastReplies = r;
                    return stableSince >= 0 && clock.elapsed() - stableSince >= 60;
                }, 5000);
            }
        }
        QStringList codes;
        for (const auto &e : sim.received(mark)) codes << QString::fromStdString(e.code());
        return codes.join(',');
    }
    void setSilent(bool on)
    {
        silent = on;
        sim.setSilent(on);
    }
    bool silent = false;
    int parsed = 0;
    hxqsim::Simulator sim;
    std::unique_ptr<Windows> w;
};
}

TEST_F(PollSim, RequestsFromTheTranscript)
{
    const size_t mark = sim.transcriptSize();
    QStringList got;
    for (int i = 0; i < 14; ++i) got << tick();
    // Network information first, information on the fourth tick; the unit answers within
    // the tick, so information every 5 ticks with the status step 2 ticks after it (the first
    // status step asks for the network information once more: the first tick found no reply yet).
    EXPECT_EQ(got, QStringList({"NDI", "", "", "INF", "", "NDI", "", "", "INF", "", "STA", "", "", "INF"}));
    const auto frames = sim.received(mark);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].frame, "<PCU999HXQ999ZNDI176>");
    EXPECT_EQ(frames[1].frame, "<PCU999HXQ999ZINF114>");
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected);
    EXPECT_EQ(&form().link->live().current(), &form().link->live().unit(5));
    EXPECT_EQ(text("dspMyNetworkGroupID"), "A");
    EXPECT_EQ(text("dspRoomTemerature"), "21.0");
}

TEST_F(PollSim, DisconnectedOnTheTenthSilentTick)
{
    for (int i = 0; i < 4; ++i) tick();   // the fourth tick's information set is the last reply
    ASSERT_EQ(form().state.nAliveCounter, 10);
    setSilent(true);
    for (int i = 1; i <= 9; ++i) {
        tick();
        EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected) << i;
    }
    tick();
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected);
    EXPECT_EQ(color("dspConnectionStatus"), 0x0000FFu);
    EXPECT_EQ(text("dspRoomTemerature"), "0");
    EXPECT_EQ(form().link->live().current().UnitInfo.nNetworkID, 0);
    // Back on the line: the next status step asks for the network information.
    setSilent(false);
    QStringList got;
    for (int i = 0; i < 6; ++i) got << tick();
    EXPECT_TRUE(got.contains("NDI")) << got.join('|').toStdString();
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected);
}

TEST_F(PollSim, ModeFrameReachesTheUnit)
{
    for (int i = 0; i < 5; ++i) tick();
    ASSERT_EQ(&form().link->live().current(), &form().link->live().unit(5));
    const size_t mark = sim.transcriptSize();
    form().state.bCommandCompleted = true;
    form().btnHeatingBoostClick();
    TestSupport::waitUntil([&] { return sim.countReceived("MHB", mark) > 0; }, 2000);
    const auto frames = sim.received(mark);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().frame, "<PCU999HXQ005AMHB249>");
    // The unit's next information set (sixth tick) carries the mode; the refresh of the
    // tick after it shows it.
    for (int i = 0; i < 7; ++i) tick();
    EXPECT_EQ(form().link->live().current().UnitInfo.nOperatingMode, 5);
    EXPECT_TRUE(visible("HP2"));
}

TEST_F(PollSim, CutFramesBetweenTheRepliesAreDroppedQuietly)
{
    // Every reply comes with a copy of it cut to 16, 17 or 18 characters.
    sim.setCutCopies(true);
    QStringList got;
    for (int i = 0; i < 10; ++i) got << tick();
    EXPECT_EQ(got, QStringList({"NDI", "", "", "INF", "", "NDI", "", "", "INF", ""}));
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected);
    EXPECT_EQ(&form().link->live().current(), &form().link->live().unit(5));
    EXPECT_EQ(text("dspRoomTemerature"), "21.0");
    EXPECT_TRUE(form().link->comInfo().lines().isEmpty()) << form().link->comInfo().last().toStdString();
    EXPECT_GE(parsed, 2 * 2 * 99);   // two information sets, each frame with its cut copy
}

TEST_F(PollSim, NoiseAloneNeverShowsConnected)
{
    setSilent(true);      // nothing answers
    sim.setNoise(true, 11);
    for (int i = 0; i < 12; ++i) {
        tick();
        EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected) << i;
        TestSupport::waitUntil([] { return false; }, 250);
    }
    EXPECT_GT(parsed, 5) << "noise reached the parser";
    EXPECT_EQ(form().state.nAliveCounter, 0);
    // The program asked, and asked nothing else.
    for (const auto &e : sim.received()) EXPECT_TRUE(e.code() == "NDI" || e.code() == "INF" || e.code() == "STA") << e.frame;
}

TEST_F(PollSim, AGarbledAutologReportIsNotSwitchedOff)
{
    for (int i = 0; i < 4; ++i) tick();   // the information set: version 2.2 known
    ASSERT_EQ(form().state.nInfoCounter, 1);
    const std::string body = "HXQ005PCU999AINF0861";
    char bad[4];
    std::snprintf(bad, sizeof bad, "%03u", unsigned(quint8(hxqsim::checksum(body) + 1)));
    const int before = parsed;
    sim.sendRaw("<" + body + bad + ">");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return parsed > before; }, 3000));
    EXPECT_EQ(form().link->comInfo().lines().value(0), "error : CRC bad");
    const size_t mark = sim.transcriptSize();
    for (int i = 0; i < 6; ++i) tick();   // past the autolog check, to the next information request
    EXPECT_EQ(sim.countReceived("AL0", mark), 0u);
    EXPECT_EQ(sim.countReceived("INF", mark), 1u);
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
}

// A line error turns the device type 1 of the network information into 2 and leaves the true
// frame's checksum: the unit keeps its variant, the window its layout and the fields their table.
TEST_F(PollSim, AGarbledDeviceTypeLeavesTheVariant)
{
    for (int i = 0; i < 4; ++i) tick();   // the information set: version 2.2 known
    const HXQPLUSINFO &unit = form().link->live().current().UnitInfo;
    ASSERT_EQ(unit.nDeviceType, 1);
    const QString tab = form().ctl<QTabWidget>("PageControl2")->tabText(0);
    sim.setLineError("NDI", 96, "2", -1);
    QStringList got;
    for (int i = 0; i < 6; ++i) got << tick();   // the second network information and a refresh after it
    ASSERT_TRUE(got.contains("NDI")) << got.join('|').toStdString();
    EXPECT_TRUE(form().link->comInfo().lines().contains("error : CRC bad"));
    EXPECT_EQ(unit.nDeviceType, 1);
    EXPECT_EQ(unit.nShownDeviceType, 1);
    EXPECT_EQ(form().ctl<QTabWidget>("PageControl2")->tabText(0), tab);
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected);
}

TEST_F(PollSim, RepliesWithWrongChecksumsKeepTheLinkUp)
{
    // Every data frame carries a wrong checksum; from the unit's version on they are tested.
    sim.corruptChecksums(1 << 30);
    QStringList got;
    for (int i = 0; i < 40; ++i) {   // forty seconds of polling
        got << tick();
        if (i >= 3) {
            EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected) << i;
        }
    }
    EXPECT_TRUE(form().link->comInfo().lines().contains("error : CRC bad"));
    EXPECT_EQ(text("dspRoomTemerature"), "21.0");
    // The network information is asked for at the connection only, as with sound frames
    // (see CutFramesBetweenTheRepliesAreDroppedQuietly): the link never fell away.
    EXPECT_EQ(got.mid(10).count("NDI"), 0) << got.join('|').toStdString();
    // Nothing but the poll's requests: no autolog-off, no ID or group reset.
    for (const auto &e : sim.received()) EXPECT_TRUE(e.code() == "NDI" || e.code() == "INF" || e.code() == "STA") << e.frame;
}

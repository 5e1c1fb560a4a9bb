// End to end: the link's real port code against the simulated controller on a pseudo-terminal.
#include "Frame.h"
#include "LinkController.h"
#include "Simulator.h"
#include "Sleep.h"
#include "TestSupport.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {
struct LinkSim : ::testing::Test {
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    MainState st;
    SequencerFlags seq;
    QStringList linkTexts;
    QList<bool> poll;
    int lost = 0;
    LinkController link{st, seq};
    QString path;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("hxq");
        ASSERT_TRUE(sim.start(path.toStdString())) << sim.lastError();
    }
    void TearDown() override
    {
        link.CloseRelaisBoxCommunictionPortClick();
        sim.stop();
    }
    bool open()
    {
        LinkController::LineSettings s;
        s.port = path;
        return link.OpenRelaisBoxCommunictionPortClick(s);
    }
    int infoLinesStartingWith(const QString &prefix) const
    {
        int n = 0;
        for (const QString &l : const_cast<LinkSim *>(this)->link.comInfo().lines())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Asks for the information set and waits until the unit has completed it.
    bool informationSet(int timeoutMs = 3000)
    {
        st.bCommandCompleted = false;
        link.SendFrame(Frame::INF);
        return waitUntil([&] { return st.bCommandCompleted; }, timeoutMs);
    }
};
}

TEST_F(LinkSim, OpenAskForInformationAndFindTheUnitRecordFilled)
{
    QObject::connect(&link, &LinkController::linkTextChanged, [&](const QString &t, quint32) { linkTexts << t; });
    sim.updateState(0, [](hxqsim::UnitState &s) {
        s.roomTemp = 19.5;
        s.mode = 4;
        s.version = "2.3";
    });
    ASSERT_TRUE(open());
    EXPECT_EQ(link.portState(), LinkController::PortState::Open);
    EXPECT_EQ(linkTexts.value(0), "Connected");

    ASSERT_TRUE(informationSet());
    const auto &u = link.live().unit(1);
    EXPECT_EQ(&link.live().current(), &link.live().unit(1));
    EXPECT_EQ(st.nAliveCounter, 10);
    EXPECT_EQ(st.nInfoCounter, 1);
    EXPECT_FLOAT_EQ(u.UnitInfo.fRoomTemperature, 19.5f);
    EXPECT_EQ(u.UnitInfo.nOperatingMode, 4);
    EXPECT_FLOAT_EQ(u.UnitInfo.fVersionInfo, 2.3f);
    EXPECT_EQ(u.UnitInfo.nNetworkID, 1);
    EXPECT_EQ(u.UnitInfo.cNetworkGroup, '1');
    EXPECT_TRUE(link.comInfo().lines().isEmpty()) << link.comInfo().last().toStdString();
    // The request reached the controller exactly as sent.
    EXPECT_EQ(sim.countReceived("INF"), 1u);
    EXPECT_EQ(link.comMemo().lines().first(), QString::fromLatin1(Frame::complete(Frame::INF)));

    // The lamp blinks every fifth pass and the text says "connected".
    ASSERT_TRUE(waitUntil([&] { return linkTexts.contains("connected"); }, 2000));
}

TEST_F(LinkSim, BadChecksumsGiveErrorLinesAndAreStillUsed)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet());   // version 2.2 known from now on
    sim.updateState(0, [](hxqsim::UnitState &s) { s.roomTemp = 23.0; });
    sim.corruptChecksums(3);
    ASSERT_TRUE(informationSet());
    EXPECT_EQ(infoLinesStartingWith("error : CRC bad"), 3);
    EXPECT_EQ(infoLinesStartingWith("error : "), 3);
    EXPECT_FLOAT_EQ(link.live().unit(1).UnitInfo.fRoomTemperature, 23.0f);
}

TEST_F(LinkSim, CuttingSurvivesGarbageSplitFramesAndLineBreaks)
{
    sim.setGarbage("zz>>");
    sim.setSplitFrames(true, 2);
    sim.setCrLfInFrames(true);
    sim.updateState(0, [](hxqsim::UnitState &s) { s.waterTemp = 51.5; });
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet(5000));
    EXPECT_FLOAT_EQ(link.live().unit(1).UnitInfo.fInletTemperature, 51.5f);
    EXPECT_EQ(infoLinesStartingWith("error : "), 0);
}

TEST_F(LinkSim, WriteAcknowledgedAfterAFewResends)
{
    ASSERT_TRUE(open());
    hxqsim::AckFault f;
    f.drop = true;
    f.count = 3;
    sim.setAckFault(f);
    const size_t from = sim.transcriptSize();
    EXPECT_TRUE(link.WriteAndCheckTimeout(Frame::memoryWrite(20, 123)));
    EXPECT_FALSE(st.bWriteAborted);
    EXPECT_EQ(sim.memoryCell(0, 20), 123);
    EXPECT_GE(sim.countReceived("WEE", from), 4u);
    EXPECT_LE(sim.countReceived("WEE", from), 6u);
}

TEST_F(LinkSim, WriteNeverAcknowledgedAbortsAfterSevenSeconds)
{
    ASSERT_TRUE(open());
    hxqsim::AckFault f;
    f.drop = true;
    sim.setAckFault(f);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(link.WriteAndCheckTimeout(Frame::memoryWrite(21, 5)));
    EXPECT_GE(t.elapsed(), 7000);
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_TRUE(st.bWriteAborted);
    EXPECT_TRUE(st.bWaitTimedOut);
    // Resent all along: some 90 sends at 50 ms plus the frame's own time on an idle machine.
    EXPECT_GT(sim.countReceived("WEE"), 30u);
}

TEST_F(LinkSim, CompletionWaitEndsWithTheInformationSet)
{
    ASSERT_TRUE(open());
    st.bCommandCompleted = false;
    link.SendFrame(Frame::INF);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(link.WaitForCommandCompletion());
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(link.live().unit(1).UnitInfo.nNetworkID, 1);
}

TEST_F(LinkSim, UnplugGivesLostAndReplugOpensAgain)
{
    QObject::connect(&link, &LinkController::pollSwitchChanged, [&](bool on) { poll << on; });
    QObject::connect(&link, &LinkController::portLost, [&] { ++lost; });
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet());

    sim.unplug();
    ASSERT_TRUE(waitUntil([&] { return link.portState() == LinkController::PortState::Lost; }, 3000));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(poll, QList<bool>{false});
    EXPECT_FALSE(st.bPollSwitch);
    // The memo names what ended the port, not the stale "try again" of the last read.
    EXPECT_TRUE(link.comMemo().last() == qt_error_string(ENODEV) || link.comMemo().last() == qt_error_string(EIO))
        << link.comMemo().last().toStdString();
    // Sending while lost writes nothing and does not fail.
    link.SendFrame(Frame::STA);

    ASSERT_TRUE(sim.replug());
    ASSERT_TRUE(open());
    EXPECT_EQ(link.portState(), LinkController::PortState::Open);
    ASSERT_TRUE(informationSet());
    EXPECT_EQ(st.nAliveCounter, 10);
}

TEST_F(LinkSim, OpeningAMissingPortFailsAndABadBaudRateOpensNothing)
{
    LinkController::LineSettings s;
    s.port = dir.filePath("nothing-here");
    EXPECT_FALSE(link.OpenRelaisBoxCommunictionPortClick(s));
    EXPECT_EQ(link.portState(), LinkController::PortState::Failed);

    TestSupport::dialogs().clear();
    s.port = path;
    s.baudRate = "38k4";
    EXPECT_FALSE(link.OpenRelaisBoxCommunictionPortClick(s));
    EXPECT_EQ(TestSupport::dialogs().texts(), QStringList{"'38k4' is not a valid integer value"});
    EXPECT_EQ(link.portState(), LinkController::PortState::Failed);

    // A good open after both, and opening again replaces the open port.
    ASSERT_TRUE(open());
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet());
}

TEST_F(LinkSim, FullMemoryDumpAtLineRateArrivesComplete)
{
    hxqsim::Memory m = sim.memory(0);
    for (int a = 0; a < 256; ++a)
        if (a != 230 && a != 231)   // group and network ID stay
            m[size_t(a)] = uint8_t((a * 7 + 3) & 0xFF);
    sim.setMemory(0, m);
    sim.setPacing(true);
    int fills = 0;
    link.hooks().fillSettingFieldsFromImage = [&] { ++fills; };
    ASSERT_TRUE(open());
    link.live().setCurrent(1);
    link.live().unit(1).UnitInfo.nNetworkID = 1;
    link.live().unit(1).UnitInfo.cNetworkGroup = '1';
    st.bEEPromReadWaiting = true;
    st.bPollSwitch = false;

    ASSERT_TRUE(link.WriteSetRepeatDelayAndCheckTimeout(Frame::toUnit(1, '1', "PEE"), 800));
    ASSERT_TRUE(waitUntil([&] { return st.bEEPromReadComplete; }, 5000));
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(st.bPollSwitch);
    int received = 0;
    for (const QString &l : link.comMemo().lines())
        received += l.mid(13, 3) == "PEE" ? 1 : 0;
    EXPECT_EQ(received, 256);
    for (int a = 0; a < 256; ++a)
        ASSERT_EQ(link.live().unit(1).UnitInfo.EEPromImage[size_t(a)], m[size_t(a)]) << "address " << a;
    EXPECT_TRUE(link.comInfo().lines().isEmpty());
}

// The information set in 4-byte pieces: with nothing waiting, its frames are parsed a pass's
// worth at a time; in a wait for the reply, each as soon as it is complete. A burst is the frames
// parsed in one go, before the event loop turns. Passes are timed on the program's side, from the
// request to the last frame parsed; a late pass on a loaded machine can read past the busy-line
// mark and let one more read through, hence two bursts a pass, still far from one a frame.
TEST_F(LinkSim, SmallPiecesAreReadInPassesUnlessAReplyIsAwaited)
{
    int bursts = 0;
    bool inBurst = false;
    QElapsedTimer sinceRequest;
    qint64 lastParsedMs = 0;
    QObject counting;   // ends the count with this test's body
    QObject::connect(&link, &LinkController::frameParsed, &counting, [&] {
        lastParsedMs = sinceRequest.elapsed();
        if (inBurst) return;
        inBurst = true;
        ++bursts;
        QMetaObject::invokeMethod(&counting, [&] { inBurst = false; }, Qt::QueuedConnection);
    });
    sim.setPacing(true, 4);
    ASSERT_TRUE(open());
    for (const bool awaited : {false, true}) {
        bursts = 0;
        st.bCommandCompleted = false;
        sinceRequest.start();
        link.SendFrame(Frame::INF);
        const auto completed = [&] { return st.bCommandCompleted; };
        ASSERT_TRUE(awaited ? link.SleepForReply(5000, completed) : waitUntil(completed, 5000)) << awaited;
        const int passes = int(lastParsedMs / LinkController::PassMs);
        if (awaited)
            EXPECT_GE(bursts, 30);
        else
            EXPECT_LE(bursts, 2 * passes + 3) << "over " << passes << " passes";
    }
}

// A source faster than the line (whole sets at once, as a pty or a buffering adapter gives them)
// is read as it comes: in passes, each would take no more than the system's buffer holds.
TEST_F(LinkSim, ASourceFasterThanTheLineIsNotReadInPasses)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet());
    int parsed = 0;
    QObject counting;
    QObject::connect(&link, &LinkController::frameParsed, &counting, [&] { ++parsed; });
    constexpr int Sets = 10;   // about 25 KB: six or more passes if parked
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Sets; ++i)
        sim.sendInformationSet(0);
    ASSERT_TRUE(waitUntil([&] { return parsed >= Sets * 99; }, 5000)) << parsed;
    EXPECT_LT(t.elapsed(), 4 * LinkController::PassMs);
}

TEST_F(LinkSim, FramesArrivingDuringALongParseWaitTheirTurn)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(informationSet());
    link.live().unit(1).nPWMComfort = 0;
    int during = -1;
    link.hooks().fillSettingFieldsFromImage = [&] {
        // The fill pumps events for a while; a reply arriving now must not be parsed inside it.
        sim.sendReply(0, "INF", 1, "42");
        SleepForXTime(300);
        during = link.live().unit(1).nPWMComfort;
    };
    st.bEEPromReadWaiting = true;
    sim.sendReply(0, "PEE", 255, "7");
    ASSERT_TRUE(waitUntil([&] { return link.live().unit(1).nPWMComfort == 42; }, 3000));
    EXPECT_EQ(during, 0);
    link.hooks().fillSettingFieldsFromImage = nullptr;
}

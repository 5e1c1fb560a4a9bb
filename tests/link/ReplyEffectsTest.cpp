// What the end of an information set, of a replayed set and of a memory read leaves behind, the
// live units' records, the memos' limits and the resets that only sound frames may send.
#include "ParserFixture.h"
#include <gtest/gtest.h>

using TestReply::data;
using TestReply::Parser;

TEST(ReplyParser, EndOfInformationSetAndUnitResets)
{
    Parser x;
    x.status = ConnectionStatus::Connected;
    x.st.bAutoReadEEPromRequest = true;
    x(data(200, "INF", 52, "90"));   // 'Z': not a unit group
    EXPECT_EQ(&x.live.current(), &x.live.unit(1)) << "IDs above 128 are filed under 1";
    EXPECT_EQ(x.unit(1).UnitInfo.cNetworkGroup, 'Z');
    EXPECT_TRUE(x.sent.isEmpty());
    x(data(200, "INF", 99, "0"));
    EXPECT_EQ(x.sent, (QList<QByteArray>{Frame::WEA001, Frame::WEG1}));
    EXPECT_TRUE(x.st.bCommandCompleted);
    EXPECT_EQ(x.st.nInfoCounter, 7) << "automatic settings read due";
    EXPECT_FALSE(x.st.bAutoReadEEPromRequest);

    // A normal set: counter 1, no frames.
    x.sent.clear();
    x(data(5, "INF", 52, "49"));
    x(data(5, "INF", 99, "0"));
    EXPECT_TRUE(x.sent.isEmpty());
    EXPECT_EQ(x.st.nInfoCounter, 1);
    EXPECT_EQ(x.status, ConnectionStatus::Connected) << "a live set changes no status";
    EXPECT_TRUE(x.statusTold.isEmpty());
}

TEST(ReplyParser, ReplayedFramesFillOnlyTheReplayUnits)
{
    Parser x;
    QStringList calls;
    x.p.setStatusAccess([&] { return x.status; }, [&](ConnectionStatus s) {
        x.status = s;
        calls << "status " + statusText(s);
    });
    QObject::connect(&x.replay, &LiveUnits::informationSetCompleted, [&](int id) { calls << "replay " + QString::number(id); });
    QObject::connect(&x.live, &LiveUnits::informationSetCompleted, [&](int id) { calls << "live " + QString::number(id); });
    x.st.nInfoCounter = 4;
    x.st.nAliveCounter = 0;

    x.p.ProcessFileFrame(data(3, "INF", 29, "20.5"));
    x.p.ProcessFileFrame(data(3, "INF", 92, "777.8"));
    x.p.ProcessFileFrame(data(200, "INF", 52, "90"));   // an ID and a group that would reset the line
    x.p.ProcessFileFrame(data(3, "INF", 99, "0"));
    EXPECT_EQ(calls, (QStringList{"status READINGFILE", "replay 3"}));
    EXPECT_EQ(x.status, ConnectionStatus::ReadingFile);
    EXPECT_FLOAT_EQ(x.replay.unit(3).UnitInfo.fRoomTemperature, 20.5f);
    EXPECT_FLOAT_EQ(x.replay.air().CO2, 777.8f);
    // Nothing of the live line moved: records, counters, frames sent.
    EXPECT_FLOAT_EQ(x.live.unit(3).UnitInfo.fRoomTemperature, 0);
    EXPECT_FLOAT_EQ(x.live.air().CO2, 0);
    EXPECT_EQ(&x.live.current(), &x.live.unit(0));
    EXPECT_EQ(x.st.nInfoCounter, 4);
    EXPECT_EQ(x.st.nAliveCounter, 0);
    EXPECT_TRUE(x.sent.isEmpty());

    calls.clear();
    x(data(3, "INF", 99, "0"));
    EXPECT_EQ(calls, (QStringList{"live 3"}));
}

TEST(LiveUnits, RecordsReadEmptyUntilWrittenAndAfterEveryClear)
{
    LiveUnits live;
    const LiveUnits &view = live;
    EXPECT_EQ(view.unit(9).UnitInfo.sTemperatureTrend, QString());
    live.unit(9).UnitInfo.sTemperatureTrend = QStringLiteral("STABIEL");
    live.unit(9).UnitInfo.EEPromImage[255] = 7;
    live.setCurrent(9);
    EXPECT_EQ(view.current().UnitInfo.sTemperatureTrend, "STABIEL");
    EXPECT_EQ(view.unit(10).UnitInfo.EEPromImage[255], 0) << "records are kept apart";
    live.clearCurrent();
    EXPECT_EQ(view.unit(9).UnitInfo.EEPromImage[255], 0);
    live.unit(249).nBoostTime = 3;
    live.clearAll();
    EXPECT_EQ(view.unit(249).nBoostTime, 0);
    EXPECT_EQ(&live.current(), &live.unit(0));
}

TEST(ReplyParser, EndOfMemoryReadHandsOffOnlyWhenAwaited)
{
    Parser x;
    int fills = 0, compares = 0;
    x.p.hooks.fillSettingFieldsFromImage = [&] { ++fills; };
    x.p.hooks.compareSettingFieldsWithImage = [&] { ++compares; };
    x.st.bPollSwitch = false;

    // Nobody waits: the bytes are only stored.
    for (int a = 0; a < 256; ++a)
        x(data(9, "PEE", a, QByteArray::number(a % 200)));
    EXPECT_EQ(x.unit(9).UnitInfo.EEPromImage[199], 199);
    EXPECT_EQ(x.unit(9).UnitInfo.EEPromImage[255], 55);
    EXPECT_EQ(fills + compares, 0);
    EXPECT_FALSE(x.st.bEEPromReadComplete);
    EXPECT_TRUE(x.pollSets.isEmpty());

    // A read waits: fill.
    x.st.bEEPromReadWaiting = true;
    x.st.bEEPromDifferenceFound = true;
    x(data(9, "PEE", 255, "7"));
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(x.st.bEEPromReadComplete);
    EXPECT_FALSE(x.st.bEEPromDifferenceFound);
    EXPECT_FALSE(x.st.bEEPromReadWaiting);
    EXPECT_EQ(x.pollSets, QList<bool>{true});

    // A comparison waits: compare, mode cleared.
    x.st.bEEPromReadWaiting = true;
    x.st.bEEPromCompareMode = true;
    x(data(9, "PEE", 255, "7"));
    EXPECT_EQ(compares, 1);
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(x.st.bEEPromCompareMode);
}

TEST(ReplyParser, TrafficMemoIsEmptiedWhenItPassesTheLimit)
{
    Parser x;
    for (int n = 0; n < ReplyParser::MemoLimit; ++n)
        x.memo.add("line");
    x("OK");
    EXPECT_EQ(x.memo.count(), 0);
    x("OK");
    EXPECT_EQ(x.memo.count(), 1);
}

TEST(ReplyParser, LineNoiseNeverResetsTheNetwork)
{
    // Unit 5 at version 2.2 answers first, so the next frame's checksum is tested.
    auto tested = [](Parser &x) { x(data(5, "INF", 54, "2.2")); };

    // A garbled end of a set from an ID above 128 is still filed under 1, without the ID reset.
    Parser a;
    tested(a);
    a(data(200, "INF", 99, "0", false));
    EXPECT_EQ(a.info.lines().value(0), "error : CRC bad");
    EXPECT_EQ(&a.live.current(), &a.live.unit(1));
    EXPECT_TRUE(a.st.bCommandCompleted);
    EXPECT_TRUE(a.sent.isEmpty());

    // A garbled group never marks the group for reset.
    Parser b;
    tested(b);
    b(data(5, "INF", 52, "90", false));
    EXPECT_EQ(b.unit(5).UnitInfo.cNetworkGroup, 'Z') << "still applied";
    b(data(5, "INF", 99, "0"));
    EXPECT_TRUE(b.sent.isEmpty());

    // A good group report waits through a garbled end of a set for the next good one.
    Parser c;
    tested(c);
    c(data(5, "INF", 52, "90"));
    c(data(5, "INF", 99, "0", false));
    EXPECT_TRUE(c.sent.isEmpty());
    c(data(5, "INF", 99, "0"));
    EXPECT_EQ(c.sent, QList<QByteArray>{Frame::WEG1});
}

TEST(ReplyParser, InformationMemoIsEmptiedWhenItPassesTheLimit)
{
    Parser x;
    x(data(5, "INF", 54, "2.2"));
    for (int n = 0; n < ReplyParser::MemoLimit - 1; ++n)
        x.info.add("line");
    x(data(5, "INF", 1, "1", false));   // two error lines: the second passes the limit
    EXPECT_EQ(x.info.count(), 0);
    x(data(5, "INF", 1, "1", false));
    EXPECT_EQ(x.info.count(), 2);
}

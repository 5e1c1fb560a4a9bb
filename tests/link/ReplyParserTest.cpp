/*
 * Feeds single reply frames to the parser and checks what each leaves in the unit tables, the
 * state and sequencer flags and the two logs. A frame reads HXQ, three characters of unit, PCU999,
 * one character, a three-letter code at offset 13, three characters of item, the value text and
 * three characters of checksum; data() builds one and calling the Parser fixture hands it over.
 * Frames are not independent: the version of the unit that answered last decides whether the next
 * checksum is tested. Table tests therefore start a fresh Parser for each case, while tests of
 * kept values send several frames through one.
 */
#include "ParserFixture.h"
#include "ReplyParser.h"
#include "TextLog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>

using TestReply::data;
using TestReply::Parser;

namespace {
// One row: the frame to send and one field to read back. The fields differ in type, so each is
// read through a function that widens it to double, which holds flags, 32-bit integers and 32-bit
// floats without loss.
struct ItemCase {
    const char *code;
    int item;
    const char *value;
    std::function<double(Parser &)> field;
    // Compared exactly, so it has to be the value after the parser's conversion to float: 2.3 has
    // no exact binary form and is written double(2.3f), while 21.5 is the same in both widths.
    double expected;
};
#define U(f) [](Parser &x) { return double(x.unit(7).f); }
#define I(f) [](Parser &x) { return double(x.unit(7).UnitInfo.f); }
#define S(f) [](Parser &x) { return double(x.st.f); }
#define A(f) [](Parser &x) { return double(x.live.air().f); }
#define T(f) [](Parser &x) { return double(x.live.test().f); }
#define Q(f) [](Parser &x) { return double(x.seq.f); }
}

TEST(ReplyParser, EveryConversionClassOfTheReplyItems)
{
    // Some rows depend on bits. Status 130 is 0x82: the top bit is the water sensor error and the
    // low nibble 2 switches output 1 on. TSI item 5 is 4 + 1, so nTestSensorD holds the masked 4,
    // not 1, nTestOpto2 is 0 and nTestOpto1 is 1. The serial number is the value times 1000: 1.234
    // as a 32-bit float lies just below 1.234, so cutting off a product taken in double would give
    // 1233, and the row demands 1234.
    const ItemCase cases[] = {
        // copy
        {"INF", 3, "21.5", U(fSetpointTemp), 21.5},
        {"INF", 29, "-3.25", I(fRoomTemperature), -3.25},
        {"INF", 54, "2.3", I(fVersionInfo), double(2.3f)},
        {"INF", 87, "19.75", I(fAvgRoomTemperatureXTime), 19.75},
        {"INF", 96, "22", U(fSetpointTemp3), 22},
        // int: truncated toward zero
        {"INF", 1, "55.9", U(nPWMComfort), 55},
        {"INF", 38, "-7.9", I(nVentilatorSpeed), -7},
        {"INF", 51, "12", I(nNetworkID), 12},
        // int, stored as float
        {"INF", 89, "3.7", I(fAutoTSetPWMExtra), 3},
        {"INF", 90, "-2.5", I(fAutoTSetTKMin), -2},
        // =1
        {"INF", 32, "1", I(bRoomSensorConnected), 1},
        {"INF", 32, "1.5", I(bRoomSensorConnected), 0},
        {"INF", 32, "2", I(bRoomSensorConnected), 0},
        {"INF", 57, "1.0", U(bThermostatModeHeatingActive), 1},
        // not 0
        {"INF", 8, "0.5", U(bDeadbandRoomActive), 1},
        {"INF", 8, "0", U(bDeadbandRoomActive), 0},
        {"INF", 86, "-1", I(bAutologModeActive), 1},
        // int not 0
        {"INF", 21, "0.5", U(bBoostQueTimeLoaded), 0},
        {"INF", 76, "1.5", I(nWindowContact), 1},
        // special rules
        {"INF", 82, "7199", I(nAutoboostWaitTime), 1},
        {"INF", 82, "7200", I(nAutoboostWaitTime), 2},
        {"INF", 40, "7", I(nVentilatorDipswitch), 7},
        {"INF", 52, "65", I(cNetworkGroup), 'A'},
        {"INF", 55, "130", I(nStatus), 130},
        {"INF", 55, "130", I(bWaterSensorError), 1},
        {"INF", 55, "130", I(bOutput1), 1},
        // main window members
        {"INF", 91, "450.5", A(CO2Average), 450.5},
        {"INF", 92, "460", A(CO2), 460},
        {"INF", 93, "33", A(VentilationPWM), 33},
        {"INF", 97, "1.5", A(VOCAverage), 1.5},
        {"INF", 98, "2.5", A(VOC), 2.5},
        // network information
        {"NDI", 80, "11", I(nTestInfo[0]), 11},
        {"NDI", 84, "15.9", I(nTestInfo[4]), 15},
        {"NDI", 91, "2024", I(nProdYear), 2024},
        {"NDI", 92, "33", I(nProdWeek), 33},
        {"NDI", 93, "700", I(nProdBatch), 700},
        {"NDI", 94, "12.345", I(nProdSerialNr), 12345},
        {"NDI", 94, "1.234", I(nProdSerialNr), 1234},
        {"NDI", 95, "165", I(bTestResultPass), 1},
        {"NDI", 95, "164", I(bTestResultPass), 0},
        {"NDI", 96, "4", I(nDeviceType), 4},
        {"NDI", 96, "3.9", I(nDeviceType), 3},
        {"NDI", 96, "6", I(nDeviceType), 1},
        {"NDI", 96, "0", I(nDeviceType), 1},
        // status reply: item is the status byte
        {"STA", 0x40, "0", I(bRoomSensorError), 1},
        {"STA", 3, "0", I(bOutput2), 1},
        {"STA", 3, "0", S(bCommandCompleted), 1},
        // test replies
        {"TBF", 1, "1", T(nTestButtonState), 1},
        {"TBF", 1, "1", Q(bStepDone), 1},
        {"TSI", 5, "7", T(nTestPCBType), 7},
        {"TSI", 5, "7", T(nTestSensorD), 4},
        {"TSI", 5, "7", T(nTestOpto2), 0},
        {"TSI", 5, "7", T(nTestOpto1), 1},
        {"TSI", 5, "7", Q(bReplyTsi[3]), 1},
        {"RRT", 0, "20.25", T(dTestRoomTemp), 20.25},
        {"RRT", 0, "20.25", Q(bReplyRoomTemp), 1},
        {"RWT", 0, "44.5", T(dTestWaterTemp), 44.5},
        {"RWT", 0, "44.5", Q(bReplyWaterTemp), 1},
        {"TSO", 19, "812.6", T(nTestAnalog[19]), 812},
        {"RAI", 0, "5", T(nTestAnalog[0]), 5},
        {"RAI", 0, "5", Q(bReplyAnalogChannel[0]), 1},
        {"TSO", 2, "5", Q(bReplyAnalogChannel[2]), 1},
        {"TSO", 2, "5", Q(bReplyAnalogChannel[1]), 0},
        {"RDS", 6, "2", T(nTestDipTemperature), 6},
        {"RDS", 6, "2", T(nTestDipVentilator), 2},
        {"RDS", 6, "2", Q(bReplyDip), 1},
        // memory read
        {"PEE", 17, "200.9", I(EEPromImage[17]), 200},
        {"PEE", 17, "200", S(bWriteAcknowledged), 1},
        {"PEE", 17, "256", I(EEPromImage[17]), 0},   // not a byte: not stored
        {"PEE", 17, "-1", I(EEPromImage[17]), 0},
        {"PEE", 17, "256", S(bWriteAcknowledged), 1},
    };
    // A new parser for each row keeps a field set by one row from satisfying the next, which
    // matters where several rows read the same field.
    for (const auto &c : cases) {
        Parser x;
        x(data(7, c.code, c.item, c.value));
        EXPECT_EQ(c.field(x), c.expected) << c.code << ' ' << c.item << " = " << c.value;
        // Rows that expect 0 would also pass if the frame had been ignored. That unit 7 has become
        // the current one shows that the frame was accepted.
        EXPECT_EQ(&x.live.current(), &x.live.unit(7));
        EXPECT_EQ(x.st.nAliveCounter, 10);
        // Even a value that is not stored, such as 256 for a memory byte, is no conversion error
        // and reports nothing. The streamed text is evaluated only on failure, when the log has a
        // last line.
        EXPECT_TRUE(x.info.lines().isEmpty()) << x.info.last().toStdString();
    }
}

TEST(ReplyParser, CodedTextsAndFieldsThatKeepTheirValue)
{
    // One parser for the whole test, since each step checks what survives from the steps before
    // it.
    Parser x;
    x(data(2, "INF", 31, "2"));
    x(data(2, "INF", 33, "16"));
    x(data(2, "INF", 34, "14"));
    // A reference, not a copy: the checks below read through it after further frames, so it shows
    // the unit's present state.
    auto &i = x.unit(2).UnitInfo;
    EXPECT_EQ(i.sTemperatureTrend, "DALEND");
    EXPECT_EQ(i.nOperatingMode, 16);
    EXPECT_EQ(i.sBoostStatus, "IN QUE");

    // A code outside its list changes the number and leaves the text.
    x(data(2, "INF", 31, "9"));
    x(data(2, "INF", 33, "2"));
    // 11.5 is cut to 11, which is stored as the number but has no text, so the text of code 14
    // remains.
    x(data(2, "INF", 34, "11.5"));
    EXPECT_EQ(i.nTemperatureTrend, 9);
    EXPECT_EQ(i.sTemperatureTrend, "DALEND");
    EXPECT_EQ(i.nOperatingMode, 2);
    EXPECT_EQ(i.nBoostStatus, 11);
    EXPECT_EQ(i.sBoostStatus, "IN QUE");

    // The ventilator DIP switch takes 0 to 9 only.
    x(data(2, "INF", 40, "4"));
    x(data(2, "INF", 40, "12"));
    x(data(2, "INF", 40, "-1"));
    EXPECT_EQ(i.nVentilatorDipswitch, 4);

    // Status with low nibble 4..15 leaves the outputs as they were.
    x(data(2, "STA", 3, "0"));
    x(data(2, "STA", 5, "0"));
    EXPECT_EQ(i.bActivatorOutputError, 1);
    EXPECT_EQ(i.bOutput1, 1);
    EXPECT_EQ(i.bOutput2, 1);
    // Item 55 carries the same status byte in its value. Low nibble 0 is a valid output state, so
    // unlike 5 it clears both outputs, and the error with them.
    x(data(2, "INF", 55, "0"));
    EXPECT_EQ(i.bOutput1, 0);
    EXPECT_EQ(i.bActivatorOutputError, 0);
    EXPECT_TRUE(x.st.bCommandCompleted) << "STA sets it";

    // Items 70 to 74, 99 and unknown codes only keep the link alive.
    const HXQPLUSUNITS before = x.unit(2);
    x.st.nAliveCounter = 0;
    x(data(2, "INF", 72, "5"));
    x(data(2, "XYZ", 1, "5"));
    x(data(2, "NDI", 50, "5"));
    EXPECT_EQ(x.st.nAliveCounter, 10);
    EXPECT_EQ(x.unit(2).UnitInfo.nNetworkID, before.UnitInfo.nNetworkID);
    EXPECT_EQ(x.unit(2).nPWMComfort, before.nPWMComfort);
}

TEST(ReplyParser, InformationTextsAndAcknowledgements)
{
    Parser x;
    // This text acknowledges a write only as a whole. With one more character, as below, it is
    // still listed as information but leaves the flag alone.
    x("IIWEGOK");
    EXPECT_TRUE(x.st.bWriteAcknowledged);
    EXPECT_EQ(x.st.nAliveCounter, 10);
    ASSERT_EQ(x.info.count(), 1);
    // Only the end is compared because the logged line has other text in front of the frame.
    EXPECT_TRUE(x.info.last().endsWith(" IIWEGOK"));

    x.st.bWriteAcknowledged = false;
    x("IIWEGOKX");
    EXPECT_FALSE(x.st.bWriteAcknowledged);
    EXPECT_EQ(x.info.count(), 2);

    // Here the first two characters decide, so OKAY counts as well as OK. Either one acknowledges
    // a write and also finishes the sequencer's step.
    for (const char *ok : {"OK", "OKAY"}) {
        x.st.bWriteAcknowledged = false;
        // Cleared in each pass, so that the second text has to set the flags by itself.
        x.seq.bStepDone = 0;
        x(ok);
        EXPECT_TRUE(x.st.bWriteAcknowledged) << ok;
        EXPECT_EQ(x.seq.bStepDone, 1) << ok;
    }
    EXPECT_EQ(x.memo.count(), 4);   // every frame is logged
}

TEST(ReplyParser, FramesThatAreDropped)
{
    Parser x;
    // Too short to have a kind: never inherits the kind before (here "OK").
    x("OK");
    // The OK above has set both flags. They are cleared so that a kind left over from it would
    // show up as a flag set again.
    x.st.bWriteAcknowledged = false;
    x.seq.bStepDone = 0;
    x("X");
    x("");
    EXPECT_FALSE(x.st.bWriteAcknowledged);
    EXPECT_EQ(x.seq.bStepDone, 0);

    // Data frame shorter than 16: nothing but the log.
    x.st.nAliveCounter = 0;
    // 15 characters, which end inside the three-letter code.
    x("HXQ007PCU999ZIN");
    EXPECT_EQ(x.st.nAliveCounter, 0);

    // Echo of the own information request: nothing but the log; it shows no controller.
    x("PCU999HXQ999ZINF123");
    EXPECT_EQ(x.st.nAliveCounter, 0);
    EXPECT_EQ(&x.live.current(), &x.live.unit(0));
    EXPECT_EQ(x.memo.last(), "PCU999HXQ999ZINF123");

    // A data frame without value text does not reuse the value of the frame before.
    x(data(7, "INF", 1, "42"));
    x("HXQ007PCU999ZINF002");            // 19 characters: item, no value
    x(data(7, "INF", 2, ""));            // 22 characters: empty value
    EXPECT_EQ(x.unit(7).nPWMComfort, 42);
    EXPECT_EQ(x.unit(7).nPWMBoost, 0);

    // Negative ID, address and channel outside their tables: dropped after the alive counter.
    x.live.setCurrent(3);
    // The signed fields are written by hand: "-01" fills three characters and converts to -1, so
    // it passes as a number and fails only on its range. Channel 20 is the first one past the
    // table, as 19 is accepted in the item table above. The checksum 000 goes untested because no
    // unit here has reported a version.
    for (const QByteArray &f : {QByteArray("HXQ-01PCU999ZINF001") + "5" + "000",
                                data(3, "PEE", 256, "9"), data(3, "TSO", 20, "9"), QByteArray("HXQ003PCU999ZRAI-01") + "9" + "000"}) {
        x.st.nAliveCounter = 0;
        x.st.bWriteAcknowledged = false;
        x(f);
        // The fields did convert, so the link counts as alive although nothing is stored.
        EXPECT_EQ(x.st.nAliveCounter, 10) << f.constData();
        // A memory reply normally acknowledges a write. One with an address out of range must not,
        // or a write could pass as confirmed by it.
        EXPECT_FALSE(x.st.bWriteAcknowledged) << f.constData();
        EXPECT_EQ(&x.live.current(), &x.live.unit(3)) << f.constData();
    }
    for (quint8 channel : x.seq.bReplyAnalogChannel) EXPECT_EQ(channel, 0);
    // A number out of range is dropped silently, while text that is not a number is reported.
    EXPECT_TRUE(x.info.lines().isEmpty());
}

TEST(ReplyParser, FramesOf16To18CharactersEndAtTheirLastCharacter)
{
    // Each frame sits in a buffer of exactly its size, live and replayed, with and without a
    // data frame before it: the item field holds what the frame has, the value is missing.
    struct Case { const char *frame; QString info; } cases[] = {
        {"HXQ001PCU9991INF", {}},
        {"HXQ007PCU999ZINF0", {}},
        {"HXQ007PCU999ZINF01", {}},
        {"HXQ007PCU999ZPEE25", {}},
        {"HXQ007PCU999ZINFx", "007 x "},   // an item that is not a number, as in a full frame
    };
    // Each frame runs four times: live or replayed, and with or without a data frame before it.
    for (const auto &c : cases) {
        for (const bool replayed : {false, true}) {
            for (const bool after : {false, true}) {
                Parser x;
                if (after)
                    x(data(7, "INF", 54, "2.2"));   // and so checksums are tested
                x.st.nAliveCounter = 0;
                const size_t n = std::strlen(c.frame);
                // No terminating zero and no spare byte, so a read past the frame leaves the
                // allocation and a memory checker can catch it. A string literal would hide it
                // behind its own terminator.
                const std::unique_ptr<char[]> exact(new char[n]);
                std::memcpy(exact.get(), c.frame, n);
                const QByteArrayView frame(exact.get(), qsizetype(n));
                if (replayed)
                    x.p.ProcessFileFrame(frame);
                else
                    x.p.ProcessReply(frame);
                const QString what = QString("%1 replayed %2 after %3").arg(c.frame).arg(replayed).arg(after);
                EXPECT_EQ(x.memo.last(), c.frame) << what.toStdString();
                EXPECT_EQ(x.st.nAliveCounter, 0) << what.toStdString();
                // The code is taken over even from a frame this short, since 16 characters are
                // just enough to reach offset 13 plus 3.
                EXPECT_EQ(x.p.ReplyCommand(), QByteArrayView(c.frame + 13, 3)) << what.toStdString();
                // The item is not taken over: it stays at the 54 of the frame before, or at 0 in a
                // new parser.
                EXPECT_EQ(x.p.ReplyItem, after ? 54 : 0) << what.toStdString();
                // The first frame comes from unit 1, yet the selection stays at unit 7 or 0, as a
                // frame without a value selects nobody.
                EXPECT_EQ(&x.live.current(), &x.live.unit(after ? 7 : 0)) << what.toStdString();
                if (c.info.isEmpty()) {
                    EXPECT_TRUE(x.info.lines().isEmpty()) << what.toStdString() << ": " << x.info.last().toStdString();
                } else {
                    ASSERT_GE(x.info.count(), 2) << what.toStdString();
                    EXPECT_EQ(x.info.lines().first(), "error : conversion error data1 data2 data3");
                    EXPECT_EQ(x.info.lines()[1], c.info) << what.toStdString();
                }
            }
        }
    }
}

TEST(ReplyParser, OnlyAReplyWhoseFieldsConvertKeepsTheLinkAlive)
{
    QByteArray badCrcText = data(5, "INF", 1, "4");
    // The checksum is the last three characters, so this changes nothing else and the frame keeps
    // its length.
    badCrcText.replace(badCrcText.size() - 3, 3, "x12");
    struct Case { QByteArray frame; bool alive; const char *what; } cases[] = {
        {data(5, "INF", 1, "4"), true, "a reply"},
        {data(5, "XYZ", 1, "4"), true, "a reply of a code nobody handles"},
        {"OK", true, "an acknowledgement"},
        {"IIHELLO", true, "an information text"},
        {data(5, "INF", 1, "4", false), true, "a checksum that does not hold (the frame is used)"},
        {badCrcText, false, "a checksum that is not a number"},
        {"PCU999HXQ999ZINF114", false, "the echo of the own request"},
        {"HXQ005PCU999ZINF001", false, "no value"},
        {data(5, "INF", 1, "4x"), false, "a value that is not a number"},
        {QByteArray("\x9c#Q0)5!r~ \xf1PiNF\x02:&w%h.\xd7\x10|9_", 27), false, "noise"},
        {QByteArray(40, 'U'), false, "noise"},
    };
    for (const auto &c : cases) {
        Parser x;
        x(data(5, "INF", 54, "2.2"));   // checksums are tested from here on
        // The frame above has set the counter to 10. Without the reset each case that expects 10
        // would pass unseen.
        x.st.nAliveCounter = 0;
        x(c.frame);
        EXPECT_EQ(x.st.nAliveCounter, c.alive ? 10 : 0) << c.what;
    }

    // Without a unit of version 2.2 or later before it, nothing is tested: a garbled reply counts.
    Parser old;
    // 2.1 is the version just below the limit, so the wrong checksum that follows is never
    // compared.
    old(data(5, "INF", 54, "2.1"));
    old.st.nAliveCounter = 0;
    old(data(5, "INF", 1, "4", false));
    EXPECT_EQ(old.st.nAliveCounter, 10);
}

TEST(ReplyParser, AGarbledFrameNeverSwitchesTheAutologOff)
{
    Parser x;
    x(data(5, "INF", 54, "2.2"));
    // Item 86 is stricter than the rest: other items are used in spite of a wrong checksum, but
    // this one is stored only if the checksum holds, for switching on as well as off.
    x(data(5, "INF", 86, "1", false));
    // value(0) gives an empty string if nothing was logged, so the check fails instead of indexing
    // an empty list.
    EXPECT_EQ(x.info.lines().value(0), "error : CRC bad");
    EXPECT_EQ(x.unit(5).UnitInfo.bAutologModeActive, 0);
    x(data(5, "INF", 86, "1"));
    EXPECT_EQ(x.unit(5).UnitInfo.bAutologModeActive, 1);
    x(data(5, "INF", 86, "0", false));
    EXPECT_EQ(x.unit(5).UnitInfo.bAutologModeActive, 1) << "the sound report stands";
    x(data(5, "INF", 86, "0"));
    EXPECT_EQ(x.unit(5).UnitInfo.bAutologModeActive, 0);
}

TEST(ReplyParser, ConversionErrorLines)
{
    struct Case { QByteArray frame; QString fields; } cases[] = {
        {data(7, "INF", 1, "1x2"), "007 001 1x2"},
        {"HXQ0a7PCU999ZINF001" + QByteArray("5") + "000", "0a7 001 5"},
        {"HXQ007PCU999ZINF0b1" + QByteArray("5") + "000", "007 0b1 5"},
        // a value text longer than 19 characters
        {data(7, "INF", 1, "12345678901234567890"), "007 001 12345678901234567890"},
    };
    for (const auto &c : cases) {
        Parser x;
        x(c.frame);
        // One report is two lines, a fixed heading and the three fields. The ASSERT guards the
        // indexing below.
        ASSERT_EQ(x.info.count(), 2) << c.frame.constData();
        EXPECT_EQ(x.info.lines()[0], "error : conversion error data1 data2 data3");
        // The fields are shown as received, not as converted, so the bad character stays visible.
        EXPECT_EQ(x.info.lines()[1], c.fields);
        EXPECT_EQ(x.unit(7).nPWMComfort, 0);
    }
    // 19 characters of value are still taken.
    Parser x;
    // The leading zeros only bring the text to exactly 19 characters; one more and it is a
    // conversion error like the last case above.
    x(data(7, "INF", 3, "0000000000000021.25"));
    EXPECT_FLOAT_EQ(x.unit(7).fSetpointTemp, 21.25f);
}

TEST(ReplyParser, ChecksumIsTestedFromVersion22OfTheUnitBefore)
{
    Parser x;
    // Version unknown: a bad checksum goes unnoticed.
    x(data(4, "INF", 1, "10", false));
    EXPECT_TRUE(x.info.lines().isEmpty());
    EXPECT_EQ(x.unit(4).nPWMComfort, 10);

    x(data(4, "INF", 54, "2.1"));
    x(data(4, "INF", 1, "11", false));
    EXPECT_TRUE(x.info.lines().isEmpty());

    x(data(4, "INF", 54, "2.2"));
    // Kept in a variable because the expected log line is worked out from its bytes below.
    const QByteArray bad = data(4, "INF", 1, "12", false);
    x(bad);
    ASSERT_EQ(x.info.count(), 2);
    EXPECT_EQ(x.info.lines()[0], "error : CRC bad");
    // The checksum covers all but the last three characters. The report shows the computed number
    // first, then the received text.
    const int fold = Frame::checksum(bad.left(bad.size() - 3));
    EXPECT_EQ(x.info.lines()[1], QString::number(fold) + " " + QString::fromLatin1(bad.right(3)));
    EXPECT_EQ(x.unit(4).nPWMComfort, 12) << "a bad checksum is reported and the frame still used";

    // A checksum field that is not a number drops the frame.
    x.info.clear();
    QByteArray notNumber = data(4, "INF", 1, "13");
    notNumber.replace(notNumber.size() - 3, 3, "1z3");
    x(notNumber);
    ASSERT_EQ(x.info.count(), 2);
    EXPECT_EQ(x.info.lines()[0], "error : CRC conversion bad");
    // Still 12 from the frame before: 13 was dropped, unlike a value whose checksum is a number
    // but wrong.
    EXPECT_EQ(x.unit(4).nPWMComfort, 12);

    // The test keys on the unit that answered before: unit 5 (unknown version) after unit 4.
    x.info.clear();
    // This frame is reported yet used, which makes unit 5 current. Its own version is unknown, so
    // the next frame from it is not tested.
    x(data(5, "INF", 1, "1", false));
    EXPECT_EQ(x.info.count(), 2);   // tested, because unit 4 answered before
    x.info.clear();
    x(data(5, "INF", 1, "2", false));
    EXPECT_TRUE(x.info.lines().isEmpty());   // unit 5 is current now: no test
}

// The limits are those of a 32-bit integer after the value has become a float. 2147483647 rounds
// up to 2147483648, one too many, while -2147483648 is exact and fits. For the serial number the
// product counts: 3000000 times 1000 is 3e9 and too large, 2000000 times 1000 is 2e9 and fits.
TEST(ReplyParser, ValuesThatDoNotFitTheirItemAreConversionErrors)
{
    struct Case { const char *code; int item; const char *value; bool fits; } cases[] = {
        {"INF", 49, "1e30", false},     // frost-protection temperature: shown truncated
        {"INF", 50, "-3e9", false},
        {"INF", 38, "-1e30", false},    // ventilator speed: a whole number
        {"INF", 1, "2147483647", false},   // 2^31 as a 32-bit float
        {"INF", 3, "1e39", false},      // beyond a 32-bit float
        {"NDI", 94, "3000000", false},  // times 1000 beyond 32 bits
        {"PEE", 4, "1e10", false},
        {"TSO", 2, "-1e12", false},
        {"INF", 1, "-2147483648", true},
        {"INF", 3, "1e30", true},       // a float item takes any float
        {"INF", 32, "1e30", true},      // compared with 1 only
        {"NDI", 94, "2000000", true},
    };
    for (const auto &c : cases) {
        Parser x;
        x(data(7, c.code, c.item, c.value));
        EXPECT_EQ(x.info.count(), c.fits ? 0 : 2) << c.code << ' ' << c.item << " = " << c.value;
        if (!c.fits) {
            EXPECT_EQ(x.info.lines().value(0), "error : conversion error data1 data2 data3");
            // Unit and item appear with three digits and the value as sent, for example "007 049
            // 1e30".
            EXPECT_EQ(x.info.lines().value(1), "007 " + QString::fromLatin1(Frame::threeDigits(c.item)) + ' ' + c.value);
            EXPECT_EQ(&x.live.current(), &x.live.unit(0)) << "dropped";
        }
    }
}

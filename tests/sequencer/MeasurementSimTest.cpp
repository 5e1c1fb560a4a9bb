// Every measurement kind against the simulated controller at, inside and outside its limits:
// the request on the line, the pass or the time-out, the value and its log line.
#include "SimFixture.h"

using namespace SeqTest;

namespace {
// One row of the table: the simulated unit is changed by the function, the step is run against it,
// and the other fields are what must come of it. The name also becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct Case {
    const char *name;
    Step step;
    std::function<void(hxqsim::UnitState &)> unit;
    bool passes;
    const char *request;   // body of the request the step sends
    const char *logLine;   // label and value
};

// The test library finds this by the argument's type and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

auto noChange = [](hxqsim::UnitState &) {};
// All three inputs are on, yet each step reads its own value: 1, 2 or 4. A step that read another
// input would fail its case.
auto opto = [](hxqsim::UnitState &s) {
    s.opto1 = true;
    s.opto2 = true;
    s.sensorD = true;
};
auto temps = [](hxqsim::UnitState &s) {
    s.roomTemp = 21.5;
    s.waterTemp = 45;
};
// The output readings are stored under the two digits that end the request: index 21 answers
// ZTSO21.
auto analog = [](hxqsim::UnitState &s) {
    s.analog[4] = 150;
    s.outputReadings[10] = 5;
    s.outputReadings[11] = 900;
    s.outputReadings[20] = 3;
    s.outputReadings[21] = 950;
};
// Used for the failing rows, since they end by running out of time. It must leave room for two
// requests, which the test counts.
constexpr float Short = 1.2f;   // a time-out of about two cycles

// Limits include their ends: room temperature 21.5 passes with 21.5 as lower or as upper limit.
// The > kind compares with the lower limit alone, so 150 passes 150 and fails 151 whatever the
// upper one is; the < kind does the same with the upper limit. The board type, sensor and opto
// rows look for the number given as lower limit. Step names match in either case of letters.
const Case cases[] = {
    {"PcbTypeAt", {"Test PCBType", 3}, noChange, true, "PCU999HXQ999ZTSI", "PCBType 003.00"},
    {"PcbTypeOther", {"Test PCBType", 4, 0, "", Short}, noChange, false, "PCU999HXQ999ZTSI", "PCBType 003.00"},
    {"SensorD", {"Test Sensor D", 4}, opto, true, "PCU999HXQ999ZTSI", "Sensor D 004.00"},
    {"SensorDOff", {"test sensor d", 0, 0, "", Short}, opto, false, "PCU999HXQ999ZTSI", "Sensor D 004.00"},
    {"Opto1", {"test opto 1", 1}, opto, true, "PCU999HXQ999ZTSI", "Otpo1 001.00"},
    {"Opto1Off", {"test opto 1", 0, 0, "", Short}, opto, false, "PCU999HXQ999ZTSI", "Otpo1 001.00"},
    {"Opto2", {"Test Opto 2", 2}, opto, true, "PCU999HXQ999ZTSI", "Otpo2 002.00"},
    {"Opto2NeverOne", {"test opto 2", 1, 0, "", Short}, opto, false, "PCU999HXQ999ZTSI", "Otpo2 002.00"},
    {"RoomAtLower", {"Test RoomTempSensor", 21.5, 30}, temps, true, "PCU999HXQ005ARRT", "fRoomTemp 021.50"},
    {"RoomAtUpper", {"Test RoomTempSensor", 10, 21.5}, temps, true, "PCU999HXQ005ARRT", "fRoomTemp 021.50"},
    {"RoomBelow", {"Test RoomTempSensor", 21.6, 30, "", Short}, temps, false, "PCU999HXQ005ARRT", "fRoomTemp 021.50"},
    {"RoomAbove", {"Test RoomTempSensor", 10, 21.4, "", Short}, temps, false, "PCU999HXQ005ARRT", "fRoomTemp 021.50"},
    {"WaterInside", {"Test WaterTempSensor", 40, 50}, temps, true, "PCU999HXQ005ARWT", "fInletTemperature 045.00"},
    {"WaterAbove", {"Test WaterTempSensor", 40, 44.99, "", Short}, temps, false, "PCU999HXQ005ARWT", "fInletTemperature 045.00"},
    {"AnalogAtBoth", {"Test Analog Input -><-", 150, 150, "4"}, analog, true, "PCU999HXQ999ZRAI4", "Test Analog Input -><- 150"},
    {"AnalogOutside", {"Test Analog Input -><-", 151, 200, "4", Short}, analog, false, "PCU999HXQ999ZRAI4", "Test Analog Input -><- 150"},
    {"AnalogAbove", {"Test Analog Input > 100", 150, 0, "4"}, analog, true, "PCU999HXQ999ZRAI4", "Test Analog Input > 150"},
    {"AnalogNotAbove", {"Test Analog Input >", 151, 0, "4", Short}, analog, false, "PCU999HXQ999ZRAI4", "Test Analog Input > 150"},
    {"AnalogBelow", {"Test Analog Input <", 999, 150, "4"}, analog, true, "PCU999HXQ999ZRAI4", "Test Analog Input < 150"},
    {"AnalogNotBelow", {"Test Analog Input <", 0, 149, "4", Short}, analog, false, "PCU999HXQ999ZRAI4", "Test Analog Input < 150"},
    {"Fet1Low", {"test FET output 1 LOW", 0, 5}, analog, true, "PCU999HXQ999ZTSO10", "Test Analog Input -><- 5"},
    {"Fet1LowOutside", {"test FET output 1 LOW", 6, 10, "", Short}, analog, false, "PCU999HXQ999ZTSO10", "Test Analog Input -><- 5"},
    {"Fet1High", {"test FET output 1 HIGH", 800, 1000}, analog, true, "PCU999HXQ999ZTSO11", "Test Analog Input -><- 900"},
    {"Fet2Low", {"test FET output 2 LOW", 3, 10}, analog, true, "PCU999HXQ999ZTSO20", "Test Analog Input -><- 3"},
    {"Fet2HighOutside", {"test FET output 2 HIGH", 960, 1000, "", Short}, analog, false, "PCU999HXQ999ZTSO21", "Test Analog Input -><- 950"},
};

class Measurement : public SeqSim, public ::testing::WithParamInterface<Case> {};
}

TEST_P(Measurement, AgainstTheLimits)
{
    const Case &c = GetParam();
    simSet(c.unit);
    // These requests carry the unit's own address, which has to be known before the run. The
    // others go out with 999.
    if (QString(c.request).contains("005A"))
        identify();
    load({c.step});
    const QStringList sent = run();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), c.request);
    EXPECT_EQ(commBox().SerialCommandEdit->text(), c.request);   // sent as typed into the terminal
    EXPECT_EQ(seq().StatusPanel->text(), c.passes ? "Passed" : "Failed @ step : 1");
    // The check mark is set by a pass alone, so it must agree with the status text.
    EXPECT_EQ(checked(seq(), 0), c.passes);
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains(c.logLine)) << log.join('|').toStdString();
    EXPECT_EQ(log.contains("Test TimedOut"), !c.passes);
    // The value is the last word of the log line: "PCBType 003.00" gives 003.00. The record must
    // hold it in the same form, after a failure too.
    const QString value = QString(c.logLine).section(' ', -1);
    EXPECT_EQ(seq().state.Steps[0].sStepValue, value);
    if (!c.passes) {   // it kept asking until its time ran out
        EXPECT_GE(sent.count(c.request), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Measurement, ::testing::ValuesIn(cases), [](const auto &info) { return std::string(info.param.name); });

TEST_F(SeqSim, StrayAcknowledgementDoesNotPassAMeasurement)
{
    // The unit answers 3, so a limit of 9 cannot be met. A pass could come just from the
    // acknowledgement, which is sent after the request has arrived.
    load({{"Test PCBType", 9, 0, "", 2}});
    op.when([&] { return sim.countReceived("TSI", mark) >= 1; }, [&] { sim.sendRaw("<OK>"); });
    // Cleared first, so that a 1 after the run must come from this acknowledgement.
    form().sequencerFlags.bStepDone = 0;
    run();
    EXPECT_TRUE(op.allDone());
    EXPECT_EQ(form().sequencerFlags.bStepDone, 1);   // the acknowledgement was parsed during the step
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_TRUE(logLines(seq()).contains("Test TimedOut"));
}

TEST_F(SeqSim, OnlyANewReadingOfTheStepsOwnChannelCounts)
{
    // The unit's true reading of channel 4 is 500, outside 100 to 200. Both 150s, the old one in
    // the live data and the one for channel 1, are in range and must not count.
    simSet([](hxqsim::UnitState &s) { s.analog[4] = 500; });
    form().link->live().test().nTestAnalog[4] = 150;   // left in range by an earlier product
    load({{"Test Analog Input -><-", 100, 200, "4", 2.5f}});
    // A reading of another channel in range arrives while the step waits.
    op.when([&] { return sim.countReceived("RAI", mark) >= 1; }, [&] { sim.sendReply(unit, "TSO", 1, "150"); });
    run();
    EXPECT_TRUE(op.allDone());
    // Shows that the stray reading did arrive and was stored, so the failure is not due to a lost
    // message.
    EXPECT_EQ(form().link->live().test().nTestAnalog[1], 150);
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "500");
}

TEST_F(SeqSim, ChannelOutsideTheTableFailsWithoutAsking)
{
    for (const char *channel : {"20", "-1", "x"}) {
        // With a lower limit of 0 nearly any reading would pass, so the failure comes from the
        // channel text and not from a value.
        load({{"Test Analog Input >", 0, 0, channel}});
        const QStringList sent = run();
        EXPECT_EQ(countReceived("RAI"), 0u) << channel;
        EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1") << channel;
        EXPECT_TRUE(logLines(seq()).contains(QString("No analog channel : ") + channel)) << channel;
    }
}

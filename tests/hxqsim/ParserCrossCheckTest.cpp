// What the simulated controller puts on the line, read by the program's own reply parser:
// every item must parse without an error line and land in the record as the unit holds it.
#include "MainState.h"
#include "PtyPeer.h"
#include "ReplyParser.h"
#include "SequencerFlags.h"
#include "Simulator.h"
#include "TextLog.h"

#include <gtest/gtest.h>

#include <memory>

using hxqsim::Simulator;
using hxqsim_test::PtyPeer;

namespace {

// Joins the simulator to the parser over a real pseudo-terminal: the peer sends a request and
// collects frames, and the parser stores them in st, live and seq. The parser is declared last
// because it is built from the members above it, and the peer stands after sim so that it is
// destroyed first.
class ParserCrossCheck : public ::testing::Test {
protected:
    Simulator sim;
    std::unique_ptr<PtyPeer> peer;
    MainState st;
    SequencerFlags seq;
    TextLog memo, info;
    LiveUnits live, replay;
    ReplyParser parser{st, live, replay, seq, memo, info};

    void SetUp() override
    {
        // The id 7, group C and version 2.2 given here are what the test looks for in the record
        // later.
        sim.addUnit({7, 'C', "2.2", 4});
        ASSERT_TRUE(sim.start()) << sim.lastError();
        // The device path comes from the started simulator, so the start has to precede this.
        peer = std::make_unique<PtyPeer>(sim.devicePath());
        ASSERT_TRUE(peer->isOpen());
    }

    // Sends body, feeds the frames that come back to the parser; returns how many came.
    size_t exchange(const std::string &body, size_t expect)
    {
        peer->send(body);
        // The 10 seconds cover the whole set, not each frame. If fewer frames come, the smaller
        // count reaches the caller's ASSERT. Frames beyond the expected number stay in the peer
        // and would be handed out by the next exchange.
        std::vector<std::string> frames = peer->frames(expect, 10000);
        for (const std::string &f : frames)
            parser.ProcessReply(QByteArray::fromStdString(f));
        return frames.size();
    }

    QStringList errors() const
    {
        // Gathers from the whole log, which is not cleared between exchanges, so one check covers
        // every request sent before it.
        QStringList e;
        for (const QString &l : info.lines())
            if (l.startsWith("error"))
                e << l;
        return e;
    }
};

TEST_F(ParserCrossCheck, EveryItemParsesIntoTheRecordAsTheUnitHoldsIt)
{
    hxqsim::Memory m = hxqsim::defaultMemory();
    // The id and group repeat those given to addUnit, so memory and unit agree about who is
    // answering.
    m[231] = 7;
    m[230] = 'C';
    m[140] = 25;     // production year, week, batch 0x0304, serial 0x01E240 = 123456
    m[141] = 33;
    // The low byte comes first: 4 + 3 * 256 = 772, which is 0x0304.
    m[142] = 4;
    m[143] = 3;
    // Three bytes, low one first: 0x40 + 0xE2 * 256 + 0x01 * 65536 = 64 + 57856 + 65536 = 123456.
    m[144] = 0x40;
    m[145] = 0xE2;
    m[146] = 0x01;
    m[220] = 5;      // start-up mode
    m[222] = 0;      // refresh off
    m[226] = 7;      // frost protection 7.4
    m[227] = 4;
    m[233] = 3;      // analog input mode
    m[240] = 1;      // thermostat heating, dead band 1.2
    // One cell in tenths, so 12 is read as 1.2. Frost protection above uses two cells instead, 7
    // and 4 for 7.4.
    m[241] = 12;
    m[248] = 1;      // autoboost, wait time 3 h, dead band 1.5
    m[249] = 4;
    m[251] = 3;
    m[252] = 1;
    m[253] = 5;
    sim.setMemory(0, m);
    sim.updateState(0, [](hxqsim::UnitState &s) {
        s.mode = 5;
        // 0xA2 has bits 1, 5 and 7 set. The checks below expect the whole byte as well as flags
        // taken from it, some on and one off.
        s.status = 0xA2;
        s.roomTemp = 19.5;
        // This and the water temperature have two decimals on purpose: the information set carries
        // one, so 19.75 must arrive as 19.8 and 48.25 as 48.3.
        s.avgRoomTemp = 19.75;
        s.waterTemp = 48.25;
        s.trend = 1;
        s.boostStatus = 11;
        s.fanSpeed = 1234;
        s.tempDip = 4;
        s.ventDip = 5;
        s.autolog = true;
        s.setpoint2 = 18.5;
        s.testInfo = {1, 2, 3, 4, 5};
        s.opto2 = true;
        s.sensorD = true;
        s.boardType = 6;
        // Channels 3 and 1 get different values, so a mix-up of channels in the later requests
        // would show.
        s.analog[3] = 812;
        s.analog[1] = 77;
        s.buttonState = 1;
    });

    // The unit has number 7 and still answers requests made out to 999. One request brings 99
    // frames, one for each item.
    ASSERT_EQ(exchange("PCU999HXQ999ZINF", 99), 99u);
    ASSERT_EQ(exchange("PCU999HXQ999ZNDI", 11), 11u);
    ASSERT_EQ(exchange("PCU999HXQ999ZSTA", 1), 1u);
    EXPECT_EQ(errors(), QStringList());
    // Compares addresses, not contents: the parser must have made the record of unit 7 the current
    // one.
    ASSERT_EQ(&live.current(), &live.unit(7));
    const HXQPLUSUNITS &u = live.unit(7);
    const HXQPLUSINFO &i = u.UnitInfo;
    EXPECT_EQ(st.nInfoCounter, 1);   // item 99 closed the set
    EXPECT_FLOAT_EQ(i.fVersionInfo, 2.2f);
    EXPECT_EQ(i.nNetworkID, 7);
    EXPECT_EQ(i.cNetworkGroup, 'C');
    EXPECT_FALSE(parser.bResetUnitGroup);
    EXPECT_EQ(i.nOperatingMode, 5);
    // The simulator holds the trend as the number 1, while the record keeps the word for it.
    EXPECT_EQ(i.sTemperatureTrend, "STIJGEND");
    EXPECT_EQ(i.sBoostStatus, "COUNTDWN1");
    EXPECT_FLOAT_EQ(i.fRoomTemperature, 19.5f);
    EXPECT_FLOAT_EQ(i.fAvgRoomTemperature, 19.8f);
    EXPECT_FLOAT_EQ(i.fInletTemperature, 48.3f);
    EXPECT_EQ(i.bRoomSensorConnected, 1);
    EXPECT_EQ(i.bInletSensorConnected, 1);
    EXPECT_EQ(i.nVentilatorSpeed, 1234);
    EXPECT_EQ(i.nSampleCounter, 1);
    EXPECT_EQ(i.nVentilatorDipswitch, 5);
    EXPECT_FLOAT_EQ(u.fTemperatureDipswitch, 4.0f);
    EXPECT_EQ(i.nStatus, 0xA2);
    EXPECT_EQ(i.bWaterSensorError, 1);
    EXPECT_EQ(i.bActivatorTypeError, 1);
    EXPECT_EQ(i.bOutput1, 1);
    EXPECT_EQ(i.bOutput2, 0);
    EXPECT_EQ(i.bAutologModeActive, 1);
    // Items that report the settings memory: profiles of the DIP switch positions, common settings.
    EXPECT_FLOAT_EQ(u.fSetpointTemp, 20.0f);           // temperature row 4
    // These profile values rest on the default memory image, so a change to that image can call
    // for new numbers here.
    EXPECT_FLOAT_EQ(u.fTModulateTemperature, 17.0f);
    EXPECT_FLOAT_EQ(u.fTInletMin, 28.0f);
    EXPECT_FLOAT_EQ(u.fMinDTTroomTinlet, 2.0f);
    EXPECT_EQ(u.nBoostTime, 15);
    EXPECT_EQ(u.nBoostQueTime, 15);
    EXPECT_EQ(u.nPWMComfort, 65);                      // ventilator row 5
    EXPECT_EQ(u.nPWMBoost, 90);
    EXPECT_EQ(u.nPWMCoolingStand1, 65);
    EXPECT_EQ(u.nPWMCoolingStand2, 77);
    EXPECT_EQ(u.nPWMCoolingStand3, 90);
    EXPECT_EQ(i.nMinVentilatorPWM, 50);
    EXPECT_EQ(u.nUnitStartupMode, 5);
    EXPECT_EQ(u.bUnitHeatingEnabled, 1);
    EXPECT_EQ(u.bUnitCoolingEnabled, 0);
    EXPECT_FLOAT_EQ(u.fUnitFrostprotectionTemp, 7.4f);
    EXPECT_EQ(u.nUnitAnalogInputMode, 3);
    EXPECT_EQ(u.bThermostatModeHeatingActive, 1);
    EXPECT_FLOAT_EQ(u.fThermostatHeatingDeadband, 1.2f);
    EXPECT_EQ(i.nUnitPipeSystem, 4);
    EXPECT_EQ(i.bUnitAutoboostEnabled, 1);
    EXPECT_EQ(i.nAutoboostWaitTime, 3);
    EXPECT_FLOAT_EQ(i.fUnitAutoboostDeadband, 1.5f);
    // The second setpoint comes from the state set by updateState, not from the memory image.
    EXPECT_FLOAT_EQ(u.fSetpointTemp2, 18.5f);
    // Network information and status.
    EXPECT_EQ(i.nDeviceType, 4);
    EXPECT_EQ(i.nProdYear, 25);
    EXPECT_EQ(i.nProdWeek, 33);
    EXPECT_EQ(i.nProdBatch, 0x0304);
    EXPECT_EQ(i.nProdSerialNr, 123456);
    EXPECT_EQ(i.bTestResultPass, 1);
    EXPECT_EQ(i.nTestInfo[4], 5);
    EXPECT_TRUE(st.bCommandCompleted);

    // The memory read gives the image the unit holds.
    st.bEEPromReadWaiting = true;
    // This request names unit 7 itself. The 256 cells come one to a frame, and the completion flag
    // is checked after the last of them.
    ASSERT_EQ(exchange("PCU999HXQ007CPEE", 256), 256u);
    EXPECT_TRUE(st.bEEPromReadComplete);
    for (int a = 0; a < 256; ++a)
        EXPECT_EQ(i.EEPromImage[size_t(a)], m[size_t(a)]) << a;

    // The test requests.
    ASSERT_EQ(exchange("PCU999HXQ999ZTSI", 1), 1u);
    EXPECT_EQ(live.test().nTestPCBType, 6);
    // The inputs are stored with weights rather than as 0 or 1: opto2 gives 2 and sensor D gives 4
    // when on, and an input that is off gives 0.
    EXPECT_EQ(live.test().nTestOpto1, 0);
    EXPECT_EQ(live.test().nTestOpto2, 2);
    EXPECT_EQ(live.test().nTestSensorD, 4);
    ASSERT_EQ(exchange("PCU999HXQ007CRRT", 1), 1u);
    ASSERT_EQ(exchange("PCU999HXQ007CRWT", 1), 1u);
    EXPECT_DOUBLE_EQ(live.test().dTestRoomTemp, double(19.5f));
    // The test request keeps both decimals, 48.25, where the information set above gave 48.3. The
    // value is exact in binary, so float and double agree.
    EXPECT_DOUBLE_EQ(live.test().dTestWaterTemp, double(48.25f));
    ASSERT_EQ(exchange("PCU999HXQ999ZRAI3", 1), 1u);
    // This reply also brings an analog value, that of channel 1, and sets the flag of that channel
    // just as the request for channel 3 does.
    ASSERT_EQ(exchange("PCU999HXQ999ZTSO11", 1), 1u);
    EXPECT_EQ(live.test().nTestAnalog[3], 812);
    EXPECT_EQ(live.test().nTestAnalog[1], 77);
    EXPECT_EQ(seq.bReplyAnalogChannel[3], 1);
    EXPECT_EQ(seq.bReplyAnalogChannel[1], 1);
    ASSERT_EQ(exchange("PCU999HXQ999ZRDS", 1), 1u);
    EXPECT_EQ(live.test().nTestDipTemperature, 4);
    EXPECT_EQ(live.test().nTestDipVentilator, 5);
    ASSERT_EQ(exchange("PCU999HXQ999ZTBF", 1), 1u);
    EXPECT_EQ(live.test().nTestButtonState, 1);
    EXPECT_EQ(seq.bStepDone, 1);
    // Acknowledgements.
    st.bWriteAcknowledged = false;
    ASSERT_EQ(exchange("PCU999HXQ999ZWEE100042", 1), 1u);
    EXPECT_TRUE(st.bWriteAcknowledged);
    // Cleared again, since the flag left over from the previous acknowledgement would hide a
    // missing one.
    st.bWriteAcknowledged = false;
    ASSERT_EQ(exchange("PCU999HXQ999ZWEGD", 1), 1u);
    EXPECT_TRUE(st.bWriteAcknowledged);
    // The log still holds everything since the start, so this covers the memory read, the test
    // requests and the acknowledgements too.
    EXPECT_EQ(errors(), QStringList());
}

}  // namespace

#include "MeasurementSteps.h"
#include "Numbers.h"
#include <functional>

using StepKinds::broadcast;
using StepKinds::picture;

namespace {

// One measurement: the request sent in every cycle, whether a reply of the kind's own has
// come since the step started, the pass test and the value text.
struct Probe {
    std::function<QString()> request;
    std::function<bool()> replied;
    std::function<bool()> passes;
    std::function<QString()> valueText;
    QString label;   // log label
};

// The wait of every measurement: it passes only on its own reply, never on an acknowledgement.
StepOutcome measure(StepContext &c, const Probe &p)
{
    bool passed = false;
    while (c.waiting(passed)) {
        c.keepAlive();
        c.send(p.request());
        c.pause();
        c.updateTime();
        if (p.replied() && p.passes())
            passed = true;
        c.show(p.valueText());
    }
    const QString value = p.valueText();
    c.logTimeDiff();
    c.log(p.label + value);
    c.setValue(value);
    return c.book(passed);
}

// Production test request: flag element, value and label.
StepOutcome tsi(StepContext &c, int element, qint32 TestReplyValues::*value, const char *label)
{
    c.begin();
    c.flags.bReplyTsi[size_t(element)] = 0;
    c.live.test().*value = -999;
    const double expected = c.step.dLowerLimit;
    return measure(c, {[] { return broadcast("TSI"); }, [&c, element] { return c.flags.bReplyTsi[size_t(element)] != 0; },
                       [&c, value, expected] { return double(c.live.test().*value) == expected; },
                       [&c, value] { return picture("000.00", c.live.test().*value); }, QLatin1String(label)});
}

StepOutcome temperature(StepContext &c, const char *code, quint8 SequencerFlags::*flag, double TestReplyValues::*value,
                        const char *label)
{
    c.begin();
    c.flags.*flag = 0;
    c.live.test().*value = -999.0;
    const double lo = c.step.dLowerLimit, hi = c.step.dUpperLimit;
    return measure(c, {[&c, code] { return StepKinds::toCurrentUnit(c, code); }, [&c, flag] { return c.flags.*flag != 0; },
                       [&c, value, lo, hi] { return lo <= c.live.test().*value && c.live.test().*value <= hi; },
                       [&c, value] { return picture("000.00", c.live.test().*value); }, QLatin1String(label)});
}

enum class Bound { Both, Lower, Upper };

// Analog reading of one channel: a reply for that channel since the step started counts.
StepOutcome analog(StepContext &c, const QString &request, int channel, Bound bound, const char *label)
{
    c.flags.bReplyAnalogChannel[size_t(channel)] = 0;
    const double lo = c.step.dLowerLimit, hi = c.step.dUpperLimit;
    const qint32 &reading = c.live.test().nTestAnalog[size_t(channel)];
    return measure(c, {[request] { return request; }, [&c, channel] { return c.flags.bReplyAnalogChannel[size_t(channel)] != 0; },
                       [&reading, lo, hi, bound] {
                           const double v = reading;
                           return (bound == Bound::Upper || lo <= v) && (bound == Bound::Lower || v <= hi);
                       },
                       [&reading] { return QString::number(reading); }, QLatin1String(label)});
}

// Analog input named by the step's text: a channel that is not a whole number from 0 to 19
// has no reading and fails the step without asking.
StepOutcome analogInput(StepContext &c, Bound bound, const char *label)
{
    c.begin({QStringLiteral(" ")});
    const QString channelText = c.step.sStringTest;
    int channel = -1;
    if (!Numbers::tryStrToInt(channelText, channel) || channel < 0 || channel > 19) {
        c.log(QStringLiteral("No analog channel : ") + channelText);
        return c.fail();
    }
    return analog(c, broadcast("RAI") + channelText, channel, bound, label);
}

StepOutcome fet(StepContext &c, const char *code, int channel)
{
    c.begin({QStringLiteral(" ")});
    return analog(c, broadcast(code), channel, Bound::Both, "Test Analog Input -><- ");
}

}

namespace MeasurementSteps {

StepOutcome sensorD(StepContext &c) { return tsi(c, 3, &TestReplyValues::nTestSensorD, "Sensor D "); }
StepOutcome opto1(StepContext &c) { return tsi(c, 1, &TestReplyValues::nTestOpto1, "Otpo1 "); }
StepOutcome opto2(StepContext &c) { return tsi(c, 2, &TestReplyValues::nTestOpto2, "Otpo2 "); }
StepOutcome pcbType(StepContext &c) { return tsi(c, 0, &TestReplyValues::nTestPCBType, "PCBType "); }

StepOutcome roomTemp(StepContext &c)
{
    return temperature(c, "RRT", &SequencerFlags::bReplyRoomTemp, &TestReplyValues::dTestRoomTemp, "fRoomTemp ");
}

StepOutcome waterTemp(StepContext &c)
{
    return temperature(c, "RWT", &SequencerFlags::bReplyWaterTemp, &TestReplyValues::dTestWaterTemp, "fInletTemperature ");
}

StepOutcome analogBetween(StepContext &c) { return analogInput(c, Bound::Both, "Test Analog Input -><- "); }
StepOutcome analogAbove(StepContext &c) { return analogInput(c, Bound::Lower, "Test Analog Input > "); }
StepOutcome analogBelow(StepContext &c) { return analogInput(c, Bound::Upper, "Test Analog Input < "); }
StepOutcome fet1Low(StepContext &c) { return fet(c, "TSO10", 1); }
StepOutcome fet1High(StepContext &c) { return fet(c, "TSO11", 1); }
StepOutcome fet2Low(StepContext &c) { return fet(c, "TSO20", 2); }
StepOutcome fet2High(StepContext &c) { return fet(c, "TSO21", 2); }

}

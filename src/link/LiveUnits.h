#pragma once
// The live values of the controllers on the line: one record per network ID, the unit that
// answered last, the line's air-quality values and the replies to the test requests. The
// reply parser writes them; whoever shows, logs or tests them reads them here and is told
// through the signals what changed. The link keeps one for the line and one for a replay.
#include "UnitRecord.h"
#include <QObject>
#include <array>
#include <memory>

// Information items 91, 92, 93, 97, 98: one set per line, not per unit (logged).
struct AirValues {
    float CO2Average = 0;
    float CO2 = 0;
    float VentilationPWM = 0;
    float VOCAverage = 0;
    float VOC = 0;
};

// Values of the test replies (read by the test sequencer).
struct TestReplyValues {
    std::array<qint32, 20> nTestAnalog{};
    qint32 nTestDipVentilator = 0;
    qint32 nTestDipTemperature = 0;
    qint32 nTestButtonState = 0;
    qint32 nTestPCBType = 0;
    qint32 nTestOpto1 = 0;
    qint32 nTestOpto2 = 0;
    qint32 nTestSensorD = 0;
    double dTestRoomTemp = 0;
    double dTestWaterTemp = 0;
};

class LiveUnits : public QObject {
    Q_OBJECT
public:
    static constexpr int UnitCount = 250;

    explicit LiveUnits(QObject *parent = nullptr) : QObject(parent) {}

    // A record is made when it is first written to; until then it reads as the empty one.
    HXQPLUSUNITS &unit(int id);
    const HXQPLUSUNITS &unit(int id) const;
    HXQPLUSUNITS &current() { return unit(m_current); }
    const HXQPLUSUNITS &current() const { return unit(m_current); }
    AirValues &air() { return m_air; }
    const AirValues &air() const { return m_air; }
    TestReplyValues &test() { return m_test; }
    const TestReplyValues &test() const { return m_test; }

    // The unit whose data reply is parsed now (0 .. UnitCount - 1).
    void setCurrent(int id) { m_current = id; }
    // The current unit has sent the last item of its information set.
    void completeSet() { emit informationSetCompleted(m_current); }
    // The current unit's record back to the empty state (a dead link).
    void clearCurrent() { current().clear(); }
    // Every record, the air and test values and the current unit back to the empty state.
    void clearAll();

signals:
    void informationSetCompleted(int unitId);

private:
    // Most of the 250 IDs never answer: their records are not made.
    std::array<std::unique_ptr<HXQPLUSUNITS>, UnitCount> m_units;
    int m_current = 0;
    AirValues m_air;
    TestReplyValues m_test;
};

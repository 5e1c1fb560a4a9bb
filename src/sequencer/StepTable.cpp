#include "StepTable.h"
#include "ConnectionSteps.h"
#include "MeasurementSteps.h"

namespace StepTable {

namespace {
using M = Match;
using namespace ConnectionSteps;
using namespace MeasurementSteps;
constexpr StepKind later = StepKinds::notBuilt;   // passes without effect until its kind is built

const Row table[] = {
    {"GOTO", M::Exact, StepKinds::none},
    {"Connect HXQ PRO", M::Exact, connect},
    {"Disconnect HXQ PRO", M::Exact, disconnect},
    {"scan barcode", M::Exact, scanBarcode},
    {"Test SW Version", M::Exact, testVersion},
    {"test sensor d", M::Contains, sensorD},
    {"test opto 1", M::Contains, opto1},
    {"test opto 2", M::Contains, opto2},
    {"Test PCBType", M::Exact, pcbType},
    {"Test RoomTempSensor", M::Exact, roomTemp},
    {"Test WaterTempSensor", M::Exact, waterTemp},
    {"Test TempDipSwitch 0", M::Exact, later},
    {"Test TempDipSwitch 1", M::Exact, later},
    {"Test TempDipSwitch 2", M::Exact, later},
    {"Test TempDipSwitch 4", M::Exact, later},
    {"Test TempDipSwitch 8", M::Exact, later},
    {"Test TempDipSwitch 6", M::Exact, later},
    {"Test VentilatorDipSwitch 1", M::Exact, later},
    {"Test VentilatorDipSwitch 2", M::Exact, later},
    {"Test VentilatorDipSwitch 4", M::Exact, later},
    {"Test VentilatorDipSwitch 8", M::Exact, later},
    {"Test VentilatorDipSwitch 0", M::Exact, later},
    {"test pwm led on", M::LowerEqual, later},
    {"question :", M::Contains, later},
    {"sendstring", M::Contains, later},
    {"test pwm led off", M::LowerEqual, later},
    {"write eeprom barcode", M::Contains, later},
    {"write eeprom data", M::Contains, later},
    {"Test Red Leds", M::Exact, later},
    {"Test Blue Leds", M::Exact, later},
    {"set ventilatorspeed to", M::Contains, later},
    {"Set HXQ PRO to STANDBY", M::Exact, setStandby},
    {"Test Input 1 high", M::Exact, later},
    {"Test Input 2 high", M::Exact, later},
    {"delay_in_s", M::Contains, later},
    {"read dip", M::Contains, later},
    {"test analog input -><-", M::Contains, analogBetween},
    {"test fet output 1 low", M::Contains, fet1Low},
    {"test fet output 1 high", M::Contains, fet1High},
    {"test fet output 2 low", M::Contains, fet2Low},
    {"test fet output 2 high", M::Contains, fet2High},
    {"test analog input >", M::Contains, analogAbove},
    {"test analog input <", M::Contains, analogBelow},
    {"Write EEPromSettings", M::Exact, later},
    {"Write Firmware", M::Exact, later},
    {"Test EEPromSettings", M::Exact, later},
    {"Test Buttonpress", M::Exact, later},
};
}

std::span<const Row> rows() { return table; }

bool matches(const Row &row, const QString &text)
{
    const QLatin1String key(row.key);
    switch (row.rule) {
    case Match::Exact: return text == key;
    case Match::Contains: return text.toLower().contains(key);
    case Match::LowerEqual: return text.toLower() == key;
    }
    return false;
}

}

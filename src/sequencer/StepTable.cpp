/*
 * Maps the text of a step to the functions that carry it out. The runner walks rows() from top to
 * bottom, asks matches() about each row and runs every hit until one returns something other than
 * Go. Supporting a new step text therefore means adding a row, and its place matters when its key
 * can match together with another. A text that matches no row simply runs nothing.
 */
#include "StepTable.h"
#include "ConnectionSteps.h"
#include "DipSwitchSteps.h"
#include "MeasurementSteps.h"
#include "OperatorSteps.h"
#include "ProductionMemorySteps.h"
#include "SettingsSteps.h"

namespace StepTable {

namespace {
using M = Match;
using namespace ConnectionSteps;
using namespace MeasurementSteps;
using namespace OperatorSteps;
using namespace ProductionMemorySteps;
using DipSwitchSteps::temperatureAt;
using DipSwitchSteps::ventilatorAt;

// Keys of Contains and LowerEqual rows must be written in lower case, because only the step text
// is lowered; a capital letter in such a key would never match. Exact keys must keep the spelling
// of the step list. A text may hit several Contains rows: one holding both "question :" and
// "delay_in_s" asks first and delays afterwards. The analog keys stay apart because "test analog
// input -><-" has a '-' where the other two have '>' or '<'.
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
    {"Test TempDipSwitch 0", M::Exact, temperatureAt<0>},
    {"Test TempDipSwitch 1", M::Exact, temperatureAt<1>},
    {"Test TempDipSwitch 2", M::Exact, temperatureAt<2>},
    {"Test TempDipSwitch 4", M::Exact, temperatureAt<4>},
    {"Test TempDipSwitch 8", M::Exact, temperatureAt<8>},
    {"Test TempDipSwitch 6", M::Exact, temperatureAt<6>},
    {"Test VentilatorDipSwitch 1", M::Exact, ventilatorAt<1>},
    {"Test VentilatorDipSwitch 2", M::Exact, ventilatorAt<2>},
    {"Test VentilatorDipSwitch 4", M::Exact, ventilatorAt<4>},
    {"Test VentilatorDipSwitch 8", M::Exact, ventilatorAt<8>},
    {"Test VentilatorDipSwitch 0", M::Exact, ventilatorAt<0>},
    {"test pwm led on", M::LowerEqual, pwmLedOn},
    {"question :", M::Contains, question},
    {"sendstring", M::Contains, sendString},
    {"test pwm led off", M::LowerEqual, pwmLedOff},
    {"write eeprom barcode", M::Contains, writeBarcode},
    {"write eeprom data", M::Contains, writeData},
    {"Test Red Leds", M::Exact, redLeds},
    {"Test Blue Leds", M::Exact, blueLeds},
    {"set ventilatorspeed to", M::Contains, ventilatorSpeed},
    {"Set HXQ PRO to STANDBY", M::Exact, setStandby},
    {"Test Input 1 high", M::Exact, input1High},
    {"Test Input 2 high", M::Exact, input2High},
    {"delay_in_s", M::Contains, delay},
    {"read dip", M::Contains, DipSwitchSteps::readDip},
    {"test analog input -><-", M::Contains, analogBetween},
    {"test fet output 1 low", M::Contains, fet1Low},
    {"test fet output 1 high", M::Contains, fet1High},
    {"test fet output 2 low", M::Contains, fet2Low},
    {"test fet output 2 high", M::Contains, fet2High},
    {"test analog input >", M::Contains, analogAbove},
    {"test analog input <", M::Contains, analogBelow},
    {"Write EEPromSettings", M::Exact, SettingsSteps::writeSettings},
    {"Write Firmware", M::Exact, SettingsSteps::writeFirmware},
    {"Test EEPromSettings", M::Exact, SettingsSteps::testSettings},
    {"Test Buttonpress", M::Exact, buttonPress},
};
}

// The span points at the static table, so it stays valid for the whole run and nothing is copied.
std::span<const Row> rows() { return table; }

bool matches(const Row &row, const QString &text)
{
    const QLatin1String key(row.key);
    switch (row.rule) {
    case Match::Exact: return text == key;
    case Match::Contains: return text.toLower().contains(key);
    case Match::LowerEqual: return text.toLower() == key;
    }
    // Reached only with a value outside the enumerators, which then matches nothing.
    return false;
}

}

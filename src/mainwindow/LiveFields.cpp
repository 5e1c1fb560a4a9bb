/*
 * One table ties the display to the log: each row has a title, a kind and an expression that works
 * out the screen text and the log text from a unit record and the air values. Callers address rows
 * by index, and indexOf() finds one by title. A row without a value for a record, or one that is
 * not blanked, yields nullopt, and LiveDisplay then leaves its slot alone. picture() keeps a table
 * of texts shared by all callers without a lock, so rows must be worked out on one thread at a
 * time.
 */
#include "LiveFields.h"
#include "DisplayFormat.h"
#include "Numbers.h"
#include <QHash>
#include <algorithm>
#include <cstring>
#include <utility>

namespace LiveFields {
namespace {
using U = HXQPLUSUNITS;
using A = AirValues;
using Opt = std::optional<Value>;


QString dec(qint64 v) { return QString::number(v); }
QString oneOrZero(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The helpers from here on decide how screen and log differ: same() gives both one text, shown()
// leaves the log text empty and logged() leaves the screen text empty.
Value same(const QString &text) { return {text, text}; }
Value number(const char *p, double v) { return same(picture(p, v)); }
Value whole(qint64 v) { return same(dec(v)); }
// Both halves test for exactly 1, so screen and log cannot disagree: a flag of 2 shows "NO" and
// logs 0.
Value yes(int flag) { return {DisplayFormat::yesNo(flag), oneOrZero(flag == 1)}; }
Value on(int flag) { return {DisplayFormat::onOff(flag), oneOrZero(flag == 1)}; }
Value shown(const QString &text) { return {text, {}}; }
Value logged(const QString &log) { return {{}, log}; }
// A sensor that is not connected shows "NOT CONNECTED" and logs -1.
Value sensor(bool connected, float v)
{
    return connected ? number("0.0", v) : Value{QStringLiteral("NOT CONNECTED"), QStringLiteral("-1")};
}
// Activators without refresh (ventilator DIP switch 1 or 2) show "DISABLED" for the refresh speeds.
Value refreshSpeed(const U &u, qint32 speed)
{
    const int dip = u.UnitInfo.nVentilatorDipswitch;
    // The logged -1 keeps a disabled speed apart from a real speed of 0.
    return dip == 1 || dip == 2 ? Value{QStringLiteral("DISABLED"), QStringLiteral("-1")} : whole(speed);
}
Value boost(const QString &status)
{
    // A status that matches none of the words below is shown as it is and logged as 99. The match
    // is exact, so a change in the spelling or case of a status would turn its code into 99.
    const char *code = "99";
    if (status == QLatin1String("NOT ACTIVE")) code = "0";
    else if (status == QLatin1String("IN QUE")) code = "3";
    else if (status == QLatin1String("COUNTDWN1")) code = "1";
    else if (status == QLatin1String("COUNTDWN2")) code = "2";
    return {status, QLatin1String(code)};
}
Opt connectorPins(const U &u)
{
    // The configuration counts from 1 and the table from 0: configuration 2 gives "FET FAN".
    // Configurations 0 and 5 have no text and keep the earlier one, on screen and in the log.
    static const char *const pins[] = {"Inputs", "FET FAN", "FET Outputs", "FAN Outputs"};
    const int c = u.UnitInfo.nConnectorConfig;
    if (c < 1 || c > 4) return std::nullopt;   // the display keeps what it showed
    return same(QLatin1String(pins[c - 1]));
}

constexpr Kind S = Kind::Shown, R = Kind::Record;
// The expression is worked out anew at every call, not when the table is built. It sees only u and
// a, and the casts to void keep rows that use just one of them free of warnings. A comma in it
// must stand inside parentheses, or the preprocessor takes what follows as another argument;
// braces alone do not protect it.
#define F(title, kind, expr) {title, kind, [](const U &u, const A &a) -> Opt { (void)u; (void)a; return expr; }}
// Short for the nested record within the rows. Both macros are undefined right after the table, so
// that such short names cannot change later code.
#define I u.UnitInfo

// The position of a row is its meaning for the log: row 0 is column 3, so row k is column k + 3,
// and "VOC" in row 86 is column 89. A row added or moved among these shifts each column after it,
// and a display without a log column belongs below them, since blanked() tells the two groups
// apart by index. Titles are compared letter by letter, so their odd spellings have to match
// wherever a title is looked up. Rows of kind R have no display and are passed over by
// LiveDisplay.
const Field kFields[] = {
    // Log columns 3 to 89, in order.
    F("dspHeatingSetpoint", S, number("0.0", u.fSetpointTemp)),
    F("dspnTModultateTemperature", S, number("0.0", u.fTModulateTemperature)),
    F("dspnHeatingDeadband", S, number("0.0", u.fHeatingDeadband)),
    F("dspDeadbandRoomActive", S, yes(u.bDeadbandRoomActive)),
    F("dspnTInletMin", S, number("0.0", u.fTInletMin)),
    F("dspInletDeadband", S, number("0.00", u.fInletDeadband)),
    F("dspDeadBandInletActive", S, yes(u.bDeadBandInletActive)),
    F("dspBoostQueTime", S, whole(u.nBoostQueTime)),
    F("dspBoostTime", S, whole(u.nBoostTime)),
    F("dspPWMComfort", S, whole(u.nPWMComfort)),
    F("dspPWMBoost", S, whole(u.nPWMBoost)),
    F("dspComfortStateActive", S, yes(u.bComfortStateActive)),
    F("dspBoostStatus", S, boost(I.sBoostStatus)),
    F("dspHeatingBoostTimeToGo", S, same(DisplayFormat::unsignedDecimal(u.nHeatingBoostTimeToGo))),
    F("dspHeatingBoostTime1", S, same(DisplayFormat::unsignedDecimal(u.nHeatingBoostTime1))),
    F("dspHeatingBoostTime2", S, same(DisplayFormat::unsignedDecimal(u.nHeatingBoostTime2))),
    F("dspBoostQueTimeToGo", S, same(DisplayFormat::unsignedDecimal(u.nBoostQueTimeToGo))),
    F("dspBoostQueTimeLoaded", S, yes(u.bBoostQueTimeLoaded)),
    F("dspPWMCoolingStand1", S, refreshSpeed(u, u.nPWMCoolingStand1)),
    F("dspPWMCoolingStand2", S, refreshSpeed(u, u.nPWMCoolingStand2)),
    F("dspPWMCoolingStand3", S, refreshSpeed(u, u.nPWMCoolingStand3)),
    F("dspMinDTTroomTinlet", S, number("0.0", u.fMinDTTroomTinlet)),
    F("dspCoolingDeadbandTInletActive", S, yes(u.bCoolingDeadbandTInletActive)),
    F("sdpStartupMode", S, whole(u.nUnitStartupMode)),
    F("dspHeatingEnabled", S, whole(u.bUnitHeatingEnabled)),
    F("dspCoolingEnabled", S, whole(u.bUnitCoolingEnabled)),
    F("dspButtonEnabled", S, whole(u.bUnitButtonEnabled)),
    F("dspBlowResidualHeat", S, whole(u.bUnitBlowResidualHeat)),
    F("sdpFrostprotectionEnabled", S, yes(u.bUnitFrostprotectionEnabled)),
    F("dspFrostprotectionTemp", S, same(DisplayFormat::truncated(u.fUnitFrostprotectionTemp))),
    F("dspFrostprotectionDeadband", S, same(DisplayFormat::truncated(u.fUnitFrostprotectionDeadband))),
    F("dspDeadbandFrostprotectionActive", S, yes(I.bDeadbandFrostprotectionActive)),
    F("dspnMinVentilatorPWM", S, whole(I.nMinVentilatorPWM)),
    F("sdpVentilatorTypeSelected", S, same(DisplayFormat::ventilatorType(I.nVentilatorDipswitch))),
    F("dspMyNetworkID", S, whole(I.nNetworkID)),
    F("dspMyNetworkGroupID", S, same(QString(QLatin1Char(I.cNetworkGroup)))),
    F("dspSendChangeToNetwork", S, yes(u.bUnitSendChangeToNetwork)),
    F("dspTemperatureDipswitchSelected", S, number("0.", u.fTemperatureDipswitch)),
    F("dspVentilatorDipswitchSelected", S, whole(I.nVentilatorDipswitch)),
    F("dspVentilatorSpeed", S, whole(I.nVentilatorSpeed)),
    F("dspInletTemperature", S, sensor(I.bInletSensorConnected == 1, I.fInletTemperature)),
    F("dspRoomTemerature", S, sensor(I.bRoomSensorConnected == 1, I.fRoomTemperature)),
    F("dspSampleCounter", S, whole(I.nSampleCounter)),
    F("dspTemperatureTrend", S, same(I.sTemperatureTrend)),
    F("dspAvgRoomTemerature", S, number("0.0", I.fAvgRoomTemperature)),
    F("dspAvgInletTemerature", S, number("0.0", I.fAvgInletTemperature)),
    F("dspVersionInfo", S, number("0.0", I.fVersionInfo)),
    F("dspOutput1", S, on(I.bOutput1)),
    F("dspOutput2", S, on(I.bOutput2)),
    F("dspStatus", S, number("0.", I.nStatus)),
    F("dspAnalogInput", S, same(DisplayFormat::analogInputMode(u.nUnitAnalogInputMode))),
    F("dspPipesystem", S, same(DisplayFormat::pipeSystem(I.nUnitPipeSystem))),
    F("dspConnectorPins", S, connectorPins(u)),
    F("dspThermostatModeHeatingActive", S, yes(u.bThermostatModeHeatingActive)),
    F("dspThermostatHeatingDeadband", S, number("0.0", u.fThermostatHeatingDeadband)),
    F("dspThermostatHeatingDeadbandActive", S, yes(u.bThermostatHeatingDeadbandActive)),
    F("dspThermostatModeCoolingActive", S, yes(u.bThermostatModeCoolingActive)),
    F("dspThermostatCoolingDeadband", S, number("0.0", u.fThermostatCoolingDeadband)),
    F("dspThermostatCoolingDeadbandActive", S, yes(u.bThermostatCoolingDeadbandActive)),
    F("bRemoteModeActive", R, logged(oneOrZero(I.bRemoteModeActive == 1))),
    F("fRemoteSetpoint", R, logged(picture("0.00", u.fRemoteSetpoint))),
    F("fRemoteTemperature", R, logged(picture("0.00", u.fRemoteTemperature))),
    F("bRemoteValve", R, logged(oneOrZero(I.bRemoteValve == 1))),
    F("nRemoteCounter", R, logged(picture("0.00", I.nRemoteCounter))),
    F("nAnalogInputValue", R, logged(picture("0.00", I.nAnalogInputValue))),
    F("nWindowContact", R, logged(picture("0.00", I.nWindowContact))),
    F("dspAutoboostEnabled", S, yes(I.bUnitAutoboostEnabled)),
    F("dspAutoboostStrartEnabled", S, yes(I.bAutoboostStartEnabled)),
    F("dspAutoboostDeadband", S, number("0.0", I.fUnitAutoboostDeadband)),
    F("dspAutoboostWaitTime", S, whole(I.nAutoboostWaitTime)),
    F("dspAutoboostCounter", S, same(DisplayFormat::autoboostCounter(I.nAutoboostCounter))),
    F("dspAutoTSetModeActive", S, yes(I.bAutoTSetModeActive)),
    F("dspAutoTSetCounter1", S, whole(I.nAutoTSetCounter1)),
    F("dspAutoTSetCounter2", S, whole(I.nAutoTSetCounter2)),
    F("dspAutoTSetMem", S, number("0.0", I.fAutoTSetMem)),
    F("dspAvgRoomTemeratureXTime", S, number("0.0", I.fAvgRoomTemperatureXTime)),
    F("dspAutoTSetPWMExtra", S, number("0.0", I.fAutoTSetPWMExtra)),
    F("dspAutoTSetTKMin", S, number("0.0", I.fAutoTSetTKMin)),
    F("dspAutologModeActive", S, yes(I.bAutologModeActive)),
    F("dspProdYearWeek", S, same(picture("00.", I.nProdYear) + picture("00.", I.nProdWeek))),
    F("dspProdBatch", S, number("000.", I.nProdBatch)),
    F("dpsProdSerialNr", S, number("00000", I.nProdSerialNr)),
    F("CO2Average", R, logged(picture("0.0", a.CO2Average))),
    F("CO2", R, logged(picture("0.0", a.CO2))),
    F("VentilationPWM", R, logged(picture("0.0", a.VentilationPWM))),
    F("VOCAverage", R, logged(picture("0.0", a.VOCAverage))),
    F("VOC", R, logged(picture("0.0", a.VOC))),
    // Shown only.
    F("dspSetpointTemp", S, shown(picture("0.0", u.fSetpointTemp))),
    F("dspVersionInfo2", S, shown(picture("0.0", I.fVersionInfo))),
    F("dspRemoteCounter", S, shown(dec(I.nRemoteCounter))),
    F("dspVentilatorSpeed2", S, shown(picture("0.0", I.nVentilatorSpeed))),
    F("dspSetpointTemp1", S, shown(picture("0.0", u.fSetpointTemp1))),
    F("dspSetpointTemp2", S, shown(picture("0.0", u.fSetpointTemp2))),
    F("dspSetpointTemp3", S, shown(picture("0.0", u.fSetpointTemp3))),
    F("dspOutput11", S, shown(DisplayFormat::onOff(I.bOutput1))),
    F("dspOutput22", S, shown(DisplayFormat::onOff(I.bOutput2))),
    F("dspTestinfo", S, shown([&u] {
        QString t;
        // The values follow one another in array order, with no separator added here.
        for (qint32 v : u.UnitInfo.nTestInfo) t += picture("00.", v);
        return t;
    }())),
    F("dspTestresult", S, shown(u.UnitInfo.bTestResultPass == 0 ? QStringLiteral("FAIL") : QStringLiteral("PASS"))),
};
#undef I
#undef F
// Taken from the table itself, so a new row needs no change here; LiveDisplay sizes its slots by
// it.
constexpr int kCount = int(std::size(kFields));
}

// Most values stay as they were from one set to the next: their text is kept, not formatted again.
QString picture(const char *picture, double value)
{
    // The key holds the address of the picture, not its characters. The same picture at two
    // addresses only costs a second entry, but a buffer reused for another picture would get back
    // texts made for the old one, so callers must pass strings that last and do not change, such
    // as literals.
    static QHash<std::pair<const char *, double>, QString> texts;
    const std::pair<const char *, double> key{picture, value};
    auto it = texts.constFind(key);
    if (it != texts.constEnd()) return it.value();
    // Dropping everything is enough to bound the memory, since the values in use are soon
    // formatted again. The limit also holds for NaN, which never equals itself and so adds a new
    // entry each time.
    if (texts.size() >= 4096) texts.clear();   // a unit whose values wander
    // The text is returned by value, so a caller's copy outlives a later clear().
    return *texts.insert(key, Numbers::formatFloat(QLatin1String(picture), value));
}

int count() { return kCount; }
// There is no range check: the index must lie from 0 to count() - 1, so a -1 from indexOf() must
// be caught before it comes here.
const Field &field(int index) { return kFields[index]; }

// Searches from the top and compares whole titles, so code that needs a row often should look it
// up once and keep the index, as blanked() does.
int indexOf(const char *title)
{
    for (int k = 0; k < kCount; ++k)
        if (std::strcmp(kFields[k].title, title) == 0) return k;
    return -1;
}

// Gives what a display shows once the link is dead; nullopt means that the row keeps its present
// value.
std::optional<Value> blanked(int index)
{
    // These five displays are not blanked and go on showing the last values received. The indexes
    // are looked up at the first call only. A title missing from the table would give -1, which
    // matches no row, and its display would then be blanked like the others.
    static const int kept[] = {indexOf("dspSetpointTemp1"), indexOf("dspSetpointTemp2"), indexOf("dspSetpointTemp3"),
                               indexOf("dspOutput11"), indexOf("dspOutput22")};
    if (kFields[index].kind != Kind::Shown || std::find(std::begin(kept), std::end(kept), index) != std::end(kept))
        return std::nullopt;
    const bool boostStatus = std::strcmp(kFields[index].title, "dspBoostStatus") == 0;
    // The boost status logs 99, the code boost() gives to an unknown status, because 0 would claim
    // "NOT ACTIVE". Other log columns get 0, so a sensor on a dead link logs 0 and not the -1 of a
    // sensor that is not connected. Rows from LogColumns on have no column and get an empty log
    // text.
    return Value{QStringLiteral("0"), index < LogColumns ? QLatin1String(boostStatus ? "99" : "0") : QString()};
}
}

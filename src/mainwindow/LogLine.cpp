#include "LogLine.h"
#include "Cp1252.h"
#include "DateTimeFormat.h"
#include "Numbers.h"

namespace LogLine {
namespace {

// Fields 3 to 89 in order. A display field names its display; the others are values of the
// current unit's record or of the main state.
enum class Source { Display, RemoteModeActive, RemoteSetpoint, RemoteTemperature, RemoteValve, RemoteCounter,
                    AnalogInputValue, WindowContact, CO2Average, CO2, VentilationPWM, VOCAverage, VOC };

struct Field {
    const char *title;
    Source source;
    Rule rule;
};

constexpr Field kFields[] = {
    {"dspHeatingSetpoint", Source::Display, Rule::Text},
    {"dspnTModultateTemperature", Source::Display, Rule::Text},
    {"dspnHeatingDeadband", Source::Display, Rule::Text},
    {"dspDeadbandRoomActive", Source::Display, Rule::Yes},
    {"dspnTInletMin", Source::Display, Rule::Text},
    {"dspInletDeadband", Source::Display, Rule::Text},
    {"dspDeadBandInletActive", Source::Display, Rule::Yes},
    {"dspBoostQueTime", Source::Display, Rule::Text},
    {"dspBoostTime", Source::Display, Rule::Text},
    {"dspPWMComfort", Source::Display, Rule::Text},
    {"dspPWMBoost", Source::Display, Rule::Text},
    {"dspComfortStateActive", Source::Display, Rule::Yes},
    {"dspBoostStatus", Source::Display, Rule::Boost},
    {"dspHeatingBoostTimeToGo", Source::Display, Rule::Text},
    {"dspHeatingBoostTime1", Source::Display, Rule::Text},
    {"dspHeatingBoostTime2", Source::Display, Rule::Text},
    {"dspBoostQueTimeToGo", Source::Display, Rule::Text},
    {"dspBoostQueTimeLoaded", Source::Display, Rule::Yes},
    {"dspPWMCoolingStand1", Source::Display, Rule::Disabled},
    {"dspPWMCoolingStand2", Source::Display, Rule::Disabled},
    {"dspPWMCoolingStand3", Source::Display, Rule::Disabled},
    {"dspMinDTTroomTinlet", Source::Display, Rule::Text},
    {"dspCoolingDeadbandTInletActive", Source::Display, Rule::Yes},
    {"sdpStartupMode", Source::Display, Rule::Text},
    {"dspHeatingEnabled", Source::Display, Rule::Text},
    {"dspCoolingEnabled", Source::Display, Rule::Text},
    {"dspButtonEnabled", Source::Display, Rule::Text},
    {"dspBlowResidualHeat", Source::Display, Rule::Text},
    {"sdpFrostprotectionEnabled", Source::Display, Rule::Yes},
    {"dspFrostprotectionTemp", Source::Display, Rule::Text},
    {"dspFrostprotectionDeadband", Source::Display, Rule::Text},
    {"dspDeadbandFrostprotectionActive", Source::Display, Rule::Yes},
    {"dspnMinVentilatorPWM", Source::Display, Rule::Text},
    {"sdpVentilatorTypeSelected", Source::Display, Rule::Text},
    {"dspMyNetworkID", Source::Display, Rule::Text},
    {"dspMyNetworkGroupID", Source::Display, Rule::Text},
    {"dspSendChangeToNetwork", Source::Display, Rule::Yes},
    {"dspTemperatureDipswitchSelected", Source::Display, Rule::Text},
    {"dspVentilatorDipswitchSelected", Source::Display, Rule::Text},
    {"dspVentilatorSpeed", Source::Display, Rule::Text},
    {"dspInletTemperature", Source::Display, Rule::NotConnected},
    {"dspRoomTemerature", Source::Display, Rule::NotConnected},
    {"dspSampleCounter", Source::Display, Rule::Text},
    {"dspTemperatureTrend", Source::Display, Rule::Text},
    {"dspAvgRoomTemerature", Source::Display, Rule::Text},
    {"dspAvgInletTemerature", Source::Display, Rule::Text},
    {"dspVersionInfo", Source::Display, Rule::Text},
    {"dspOutput1", Source::Display, Rule::On},
    {"dspOutput2", Source::Display, Rule::On},
    {"dspStatus", Source::Display, Rule::Text},
    {"dspAnalogInput", Source::Display, Rule::Text},
    {"dspPipesystem", Source::Display, Rule::Text},
    {"dspConnectorPins", Source::Display, Rule::Text},
    {"dspThermostatModeHeatingActive", Source::Display, Rule::Yes},
    {"dspThermostatHeatingDeadband", Source::Display, Rule::Text},
    {"dspThermostatHeatingDeadbandActive", Source::Display, Rule::Yes},
    {"dspThermostatModeCoolingActive", Source::Display, Rule::Yes},
    {"dspThermostatCoolingDeadband", Source::Display, Rule::Text},
    {"dspThermostatCoolingDeadbandActive", Source::Display, Rule::Yes},
    {"bRemoteModeActive", Source::RemoteModeActive, Rule::Text},
    {"fRemoteSetpoint", Source::RemoteSetpoint, Rule::Text},
    {"fRemoteTemperature", Source::RemoteTemperature, Rule::Text},
    {"bRemoteValve", Source::RemoteValve, Rule::Text},
    {"nRemoteCounter", Source::RemoteCounter, Rule::Text},
    {"nAnalogInputValue", Source::AnalogInputValue, Rule::Text},
    {"nWindowContact", Source::WindowContact, Rule::Text},
    {"dspAutoboostEnabled", Source::Display, Rule::Yes},
    {"dspAutoboostStrartEnabled", Source::Display, Rule::Yes},
    {"dspAutoboostDeadband", Source::Display, Rule::Text},
    {"dspAutoboostWaitTime", Source::Display, Rule::Text},
    {"dspAutoboostCounter", Source::Display, Rule::Text},
    {"dspAutoTSetModeActive", Source::Display, Rule::Yes},
    {"dspAutoTSetCounter1", Source::Display, Rule::Text},
    {"dspAutoTSetCounter2", Source::Display, Rule::Text},
    {"dspAutoTSetMem", Source::Display, Rule::Text},
    {"dspAvgRoomTemeratureXTime", Source::Display, Rule::Text},
    {"dspAutoTSetPWMExtra", Source::Display, Rule::Text},
    {"dspAutoTSetTKMin", Source::Display, Rule::Text},
    {"dspAutologModeActive", Source::Display, Rule::Yes},
    {"dspProdYearWeek", Source::Display, Rule::Text},
    {"dspProdBatch", Source::Display, Rule::Text},
    {"dpsProdSerialNr", Source::Display, Rule::Text},
    {"CO2Average", Source::CO2Average, Rule::Text},
    {"CO2", Source::CO2, Rule::Text},
    {"VentilationPWM", Source::VentilationPWM, Rule::Text},
    {"VOCAverage", Source::VOCAverage, Rule::Text},
    {"VOC", Source::VOC, Rule::Text},
};
static_assert(std::size(kFields) == FieldCount - 2);

QString oneOrZero(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString two(double v) { return Numbers::formatFloat(QStringLiteral("0.00"), v); }
QString one(double v) { return Numbers::formatFloat(QStringLiteral("0.0"), v); }

QString value(Source s, const HXQPLUSUNITS &u, const MainState &m)
{
    const HXQPLUSINFO &i = u.UnitInfo;
    switch (s) {
    case Source::RemoteModeActive: return oneOrZero(i.bRemoteModeActive == 1);
    case Source::RemoteSetpoint: return two(u.fRemoteSetpoint);
    case Source::RemoteTemperature: return two(u.fRemoteTemperature);
    case Source::RemoteValve: return oneOrZero(i.bRemoteValve == 1);
    case Source::RemoteCounter: return two(i.nRemoteCounter);
    case Source::AnalogInputValue: return two(i.nAnalogInputValue);
    case Source::WindowContact: return two(i.nWindowContact);
    case Source::CO2Average: return one(m.CO2Average);
    case Source::CO2: return one(m.CO2);
    case Source::VentilationPWM: return one(m.VentilationPWM);
    case Source::VOCAverage: return one(m.VOCAverage);
    case Source::VOC: return one(m.VOC);
    case Source::Display: break;
    }
    return {};
}

const QString kTab = QStringLiteral("\t");
const QString kEnd = QStringLiteral("\t\r");
}

const std::vector<DisplayField> &displayFields()
{
    static const std::vector<DisplayField> fields = [] {
        std::vector<DisplayField> v;
        for (const Field &f : kFields)
            if (f.source == Source::Display) v.push_back({f.title, f.rule});
        return v;
    }();
    return fields;
}

QString transform(Rule rule, const QString &text)
{
    switch (rule) {
    case Rule::Text: return text;
    case Rule::Yes: return oneOrZero(text == QLatin1String("YES"));
    case Rule::On: return oneOrZero(text == QLatin1String("ON"));
    case Rule::Boost:
        if (text == QLatin1String("NOT ACTIVE")) return QStringLiteral("0");
        if (text == QLatin1String("IN QUE")) return QStringLiteral("3");
        if (text == QLatin1String("COUNTDWN1")) return QStringLiteral("1");
        if (text == QLatin1String("COUNTDWN2")) return QStringLiteral("2");
        return QStringLiteral("99");
    case Rule::Disabled: return text == QLatin1String("DISABLED") ? QStringLiteral("-1") : text;
    case Rule::NotConnected: return text == QLatin1String("NOT CONNECTED") ? QStringLiteral("-1") : text;
    }
    return text;
}

QByteArray header()
{
    QString h = QStringLiteral("Date\tTime");
    for (const Field &f : kFields) h += kTab + QLatin1String(f.title);
    return Cp1252::encode(h + kEnd);
}

QByteArray line(const QString &date, const QString &time, const QStringList &texts, const HXQPLUSUNITS &unit,
                const MainState &state)
{
    QString l = date + kTab + time;
    qsizetype next = 0;
    for (const Field &f : kFields) {
        l += kTab;
        if (f.source == Source::Display) {
            l += transform(f.rule, next < texts.size() ? texts[next] : QString());
            ++next;
        } else {
            l += value(f.source, unit, state);
        }
    }
    return Cp1252::encode(l + kEnd);
}

QString dailyFileName(const QDate &day)
{
    return DateTimeFormat::dateToStr(day) + QStringLiteral("_RIDEDI_Logdata.xls");
}

QString replayDay(int day)
{
    return QStringLiteral("Day_") + Numbers::formatFloat(QStringLiteral("000."), day);
}

QString replayFileName(int day)
{
    return replayDay(day) + QStringLiteral("_RIDEDI_RemoteLogger_Logdata.xls");
}
}

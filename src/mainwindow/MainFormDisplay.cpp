// Display refresh of the current unit.
#include "Colors.h"
#include "Controls.h"
#include "DisplayFormat.h"
#include "MainForm.h"
#include "Numbers.h"
#include <QCheckBox>
#include <cmath>

namespace {
QString pic(const char *picture, double v) { return Numbers::formatFloat(QLatin1String(picture), v); }
QString dec(qint64 v) { return QString::number(v); }
using DisplayFormat::yesNo;
constexpr quint32 Navy = 0x800000, DarkRed = 0x000093, LightBlue = 0xDBCB02;
}

void TForm1::InfoClick()
{
    if (state.sConnectionStatus == Status::Disconnected) return;
    HXQPLUSUNITS &u = state.currentUnit();
    applyVariantLayout(u);
    showUnit(u);
}

void TForm1::showModeShapes(const HXQPLUSUNITS &u)
{
    const HXQPLUSINFO &i = u.UnitInfo;
    const QString cm[] = {QStringLiteral("CM0"), QStringLiteral("CM1"), QStringLiteral("CM2")};
    const QString hp[] = {QStringLiteral("HP0"), QStringLiteral("HP1"), QStringLiteral("HP2")};
    for (int k = 0; k < 3; ++k) {
        setColor(cm[k], Navy);
        setColor(hp[k], DarkRed);
    }
    auto show = [&](int heat, int cool) {
        for (int k = 0; k < 3; ++k) {
            setVisible(hp[k], k < heat);
            setVisible(cm[k], k < cool);
        }
    };
    auto paint = [&](const QString *shapes, int n, quint32 c) {
        for (int k = 0; k < n; ++k) setColor(shapes[k], c);
    };
    auto blinkHeat = [&](int n) {
        if (bBlinkPhase == 1) {
            paint(hp, n, Clr::Red);
            bBlinkPhase = 0;
        } else {
            paint(hp, n, DarkRed);
            bBlinkPhase = 1;
        }
    };
    auto blinkCool = [&](int n) {
        if (bBlinkPhase == 1) {
            paint(cm, n, Navy);
            bBlinkPhase = 0;
        } else {
            paint(cm, n, LightBlue);
            bBlinkPhase = 1;
        }
    };
    switch (i.nOperatingMode) {
    case 1:
        show(0, 0);
        break;
    case 4: {
        const int n = u.bComfortStateActive == 1 ? 2 : 1;
        show(n, 0);
        paint(hp, n, Clr::Red);
        break;
    }
    case 5:
        show(3, 0);
        paint(hp, 3, Clr::Red);
        if (i.nBoostStatus == 14) blinkHeat(3);
        break;
    case 15: case 16: case 17: {
        const int n = i.nOperatingMode - 14;
        show(n, 0);
        paint(hp, n, Clr::Red);
        if (u.bDeadBandInletActive != 0) blinkHeat(n);
        break;
    }
    case 6: case 7: case 8: {
        const int n = i.nOperatingMode - 5;
        show(0, n);
        paint(cm, n, LightBlue);
        if (u.bCoolingDeadbandTInletActive != 0) blinkCool(n);
        break;
    }
    default:
        break;
    }
}

void TForm1::showErrorPanels(const HXQPLUSUNITS &u)
{
    const char *panels[] = {"dspErrorPanel", "dspErrorPanel2", "dspErrorPanel3", "dspErrorPanel4"};
    const char *centres[] = {"Error1Center", "Error2Center", "Error3Center", "Error4Center"};
    int shown = -1;
    if (!ctl<QCheckBox>(QStringLiteral("bFlagIgnoreErrors"))->isChecked()) {
        const HXQPLUSINFO &i = u.UnitInfo;
        if (i.bActivatorTypeError == 1) shown = 0;
        else if (i.bWaterSensorError == 1) shown = 1;
        else if (i.bRoomSensorError == 1) shown = 2;
        else if (i.bActivatorOutputError == 1) shown = 3;
    }
    for (int k = 0; k < 4; ++k) {
        QWidget *p = ctl(QLatin1String(panels[k]));
        p->setVisible(k == shown);
        if (k == shown) {
            p->raise();
            QWidget *c = ctl(QLatin1String(centres[k]));
            c->move((p->width() - c->width()) / 2, c->y());
        }
    }
}

void TForm1::showRowHighlight(const HXQPLUSUNITS &u)
{
    const MainHooks &h = MainHooks::instance();
    if (!h.tempSettingEdit || !h.ventilatorSettingEdit) return;
    auto paint = [](QWidget *w, quint32 c) {
        if (w) Ctl::setColor(w, c);
    };
    for (int r = 0; r <= 9; ++r) {
        paint(h.tempSettingEdit(r, 8), Clr::White);
        paint(h.ventilatorSettingEdit(r, 6), Clr::White);
        paint(h.ventilatorSettingEdit(r, 7), Clr::White);
    }
    const double t = std::trunc(double(u.fTemperatureDipswitch));
    if (t >= 0 && t <= 9) paint(h.tempSettingEdit(int(t), 8), Clr::Gray);
    const int v = u.UnitInfo.nVentilatorDipswitch;
    if (v >= 0 && v <= 9) {
        paint(h.ventilatorSettingEdit(v, 6), Clr::Gray);
        paint(h.ventilatorSettingEdit(v, 7), Clr::Gray);
    }
    auto rowColour = [&](int r) {
        QWidget *w = h.ventilatorSettingEdit(r, 6);
        return w ? Ctl::color(w) : Clr::White;
    };
    setColor(QStringLiteral("Edit140"), rowColour(0));
    setColor(QStringLiteral("Edit142"), rowColour(1));
    setColor(QStringLiteral("Edit141"), rowColour(2));
}

void TForm1::showUnit(const HXQPLUSUNITS &u)
{
    const HXQPLUSINFO &i = u.UnitInfo;

    // Connector configuration.
    struct Conn { const char *pins, *l25, *l26; bool settings, outputs; };
    static const Conn conns[] = {
        {"Inputs", "Connector set as input", "Connector set as input", false, false},
        {"FET FAN", "Heating", "Refreshment", true, false},
        {"FET Outputs", "Heating", "Refreshment", true, true},
        {"FAN Outputs", "Connector set as FAN output", "Connector set as FAN output", false, false},
    };
    if (i.nConnectorConfig >= 1 && i.nConnectorConfig <= 4) {
        const Conn &c = conns[i.nConnectorConfig - 1];
        setText(QStringLiteral("dspConnectorPins"), QLatin1String(c.pins));
        setText(QStringLiteral("Label25"), QLatin1String(c.l25));
        setText(QStringLiteral("Label26"), QLatin1String(c.l26));
        for (const char *n : {"bHeatingThermotstatModeEnabled", "fHeatingThermostatDeadband", "bCoolingThermotstatModeEnabled",
                              "fCoolingThermostatDeadband", "nPipeSystem"})
            setEnabled(QLatin1String(n), c.settings);
        if (i.nConnectorConfig == 2) setText(QStringLiteral("nPipeSystem"), QStringLiteral("2"));
        for (const char *n : {"dspOutput11", "dspOutput22", "Image13", "lblOutputs"}) setVisible(QLatin1String(n), c.outputs);
    }

    // Production and test data, pipe system, autolog.
    setText(QStringLiteral("dspProdYearWeek"), pic("00.", i.nProdYear) + pic("00.", i.nProdWeek));
    setText(QStringLiteral("dspProdBatch"), pic("000.", i.nProdBatch));
    setText(QStringLiteral("dpsProdSerialNr"), pic("00000", i.nProdSerialNr));
    QString testInfo;
    for (qint32 t : i.nTestInfo) testInfo += pic("00.", t);
    setText(QStringLiteral("dspTestinfo"), testInfo);
    setText(QStringLiteral("dspTestresult"), i.bTestResultPass == 0 ? QStringLiteral("FAIL") : QStringLiteral("PASS"));
    setText(QStringLiteral("dspPipesystem"), DisplayFormat::pipeSystem(i.nUnitPipeSystem));
    setText(QStringLiteral("dspAutologModeActive"), yesNo(i.bAutologModeActive));

    // Boost values.
    setText(QStringLiteral("dspBoostQueTime"), dec(u.nBoostQueTime));
    setText(QStringLiteral("dspBoostTime"), dec(u.nBoostTime));
    setText(QStringLiteral("dspPWMBoost"), dec(u.nPWMBoost));
    setText(QStringLiteral("dspBoostStatus"), i.sBoostStatus);
    setText(QStringLiteral("dspHeatingBoostTimeToGo"), DisplayFormat::unsignedDecimal(u.nHeatingBoostTimeToGo));
    setText(QStringLiteral("dspHeatingBoostTime1"), DisplayFormat::unsignedDecimal(u.nHeatingBoostTime1));
    setText(QStringLiteral("dspHeatingBoostTime2"), DisplayFormat::unsignedDecimal(u.nHeatingBoostTime2));
    setText(QStringLiteral("dspBoostQueTimeToGo"), DisplayFormat::unsignedDecimal(u.nBoostQueTimeToGo));
    setText(QStringLiteral("dspBoostQueTimeLoaded"), yesNo(u.bBoostQueTimeLoaded));

    showModeShapes(u);

    // Common values and temperatures.
    auto temp = [&](const char *name, float v, bool connected) {
        const QString n = QLatin1String(name);
        setText(n, pic("0.0", v));
        setColor(n, quint32(DisplayFormat::ConvertTempToColor(40.0, 5.0, v)));
        if (!connected) {
            setText(n, QStringLiteral("NOT CONNECTED"));
            setColor(n, Clr::Red);
        }
    };
    temp("dspSetpointTemp", u.fSetpointTemp, true);
    temp("dspRoomTemerature", i.fRoomTemperature, i.bRoomSensorConnected == 1);
    temp("dspInletTemperature", i.fInletTemperature, i.bInletSensorConnected == 1);
    setText(QStringLiteral("dspVentilatorSpeed"), dec(i.nVentilatorSpeed));
    const bool windowOpen = u.nUnitAnalogInputMode == 4 && i.nWindowContact == 0;
    setVisible(QStringLiteral("dspWindowContact"), windowOpen);
    setVisible(QStringLiteral("dspVentilatorSpeed"), !windowOpen);
    setText(QStringLiteral("dspTemperatureDipswitchSelected"), pic("0.", u.fTemperatureDipswitch));
    setText(QStringLiteral("dspVentilatorDipswitchSelected"), dec(i.nVentilatorDipswitch));
    for (auto [name, flag] : {std::pair{"dspOutput11", i.bOutput1}, std::pair{"dspOutput22", i.bOutput2}}) {
        setText(QLatin1String(name), DisplayFormat::onOff(flag));
        setColor(QLatin1String(name), flag == 1 ? Clr::Yellow : Clr::Grey);
    }
    setText(QStringLiteral("dspVersionInfo2"), pic("0.0", i.fVersionInfo));
    setText(QStringLiteral("dspSampleCounter"), dec(i.nSampleCounter));
    setText(QStringLiteral("dspTemperatureTrend"), i.sTemperatureTrend);
    setText(QStringLiteral("dspAvgRoomTemerature"), pic("0.0", i.fAvgRoomTemperature));
    setText(QStringLiteral("dspAvgRoomTemeratureXTime"), pic("0.0", i.fAvgRoomTemperatureXTime));
    setText(QStringLiteral("dspAvgInletTemerature"), pic("0.0", i.fAvgInletTemperature));
    setText(QStringLiteral("dspVersionInfo"), pic("0.0", i.fVersionInfo));
    setText(QStringLiteral("dspRemoteCounter"), dec(i.nRemoteCounter));

    // Heating, refresh and autoboost values.
    setText(QStringLiteral("dspHeatingSetpoint"), pic("0.0", u.fSetpointTemp));
    setText(QStringLiteral("dspnTModultateTemperature"), pic("0.0", u.fTModulateTemperature));
    setText(QStringLiteral("dspnHeatingDeadband"), pic("0.0", u.fHeatingDeadband));
    setText(QStringLiteral("dspDeadbandRoomActive"), yesNo(u.bDeadbandRoomActive));
    setText(QStringLiteral("dspnTInletMin"), pic("0.0", u.fTInletMin));
    setText(QStringLiteral("dspInletDeadband"), pic("0.00", u.fInletDeadband));
    setText(QStringLiteral("dspDeadBandInletActive"), yesNo(u.bDeadBandInletActive));
    setText(QStringLiteral("dspPWMComfort"), dec(u.nPWMComfort));
    setText(QStringLiteral("dspComfortStateActive"), yesNo(u.bComfortStateActive));
    setText(QStringLiteral("dspThermostatModeHeatingActive"), yesNo(u.bThermostatModeHeatingActive));
    setText(QStringLiteral("dspThermostatHeatingDeadband"), pic("0.0", u.fThermostatHeatingDeadband));
    setText(QStringLiteral("dspThermostatHeatingDeadbandActive"), yesNo(u.bThermostatHeatingDeadbandActive));
    setText(QStringLiteral("dspAutoTSetModeActive"), yesNo(i.bAutoTSetModeActive));
    setText(QStringLiteral("dspAutoTSetCounter1"), dec(i.nAutoTSetCounter1));
    setText(QStringLiteral("dspAutoTSetCounter2"), dec(i.nAutoTSetCounter2));
    setText(QStringLiteral("dspAutoTSetMem"), pic("0.0", i.fAutoTSetMem));
    setText(QStringLiteral("dspSetpointTemp1"), pic("0.0", u.fSetpointTemp1));
    setText(QStringLiteral("dspSetpointTemp2"), pic("0.0", u.fSetpointTemp2));
    setText(QStringLiteral("dspSetpointTemp3"), pic("0.0", u.fSetpointTemp3));
    setText(QStringLiteral("dspPWMCoolingStand1"), dec(u.nPWMCoolingStand1));
    setText(QStringLiteral("dspPWMCoolingStand2"), dec(u.nPWMCoolingStand2));
    setText(QStringLiteral("dspPWMCoolingStand3"), dec(u.nPWMCoolingStand3));
    setText(QStringLiteral("dspMinDTTroomTinlet"), pic("0.0", u.fMinDTTroomTinlet));
    setText(QStringLiteral("dspCoolingDeadbandTInletActive"), yesNo(u.bCoolingDeadbandTInletActive));
    setText(QStringLiteral("dspThermostatModeCoolingActive"), yesNo(u.bThermostatModeCoolingActive));
    setText(QStringLiteral("dspThermostatCoolingDeadband"), pic("0.0", u.fThermostatCoolingDeadband));
    setText(QStringLiteral("dspThermostatCoolingDeadbandActive"), yesNo(u.bThermostatCoolingDeadbandActive));
    setText(QStringLiteral("dspAutoboostEnabled"), yesNo(i.bUnitAutoboostEnabled));
    setText(QStringLiteral("dspAutoboostDeadband"), pic("0.0", i.fUnitAutoboostDeadband));
    setText(QStringLiteral("dspAutoboostWaitTime"), dec(i.nAutoboostWaitTime));
    setText(QStringLiteral("dspAutoboostCounter"), DisplayFormat::autoboostCounter(i.nAutoboostCounter));
    setText(QStringLiteral("dspAutoboostStrartEnabled"), yesNo(i.bAutoboostStartEnabled));
    setText(QStringLiteral("dspAutoTSetPWMExtra"), pic("0.0", i.fAutoTSetPWMExtra));
    setText(QStringLiteral("dspAutoTSetTKMin"), pic("0.0", i.fAutoTSetTKMin));
    setEnabled(QStringLiteral("bAutoTSetEnabled"), double(i.fVersionInfo) > 1.3 && state.nUserLevel == 3);

    if (i.bStatusBit4 != 1)
        if (QWidget *g = ctl(QStringLiteral("nMyNetworkGroupID"))) Ctl::setColor(g, windowColour());

    showErrorPanels(u);

    // Common settings of the unit, DIP switches, row highlight.
    setText(QStringLiteral("sdpStartupMode"), dec(u.nUnitStartupMode));
    setText(QStringLiteral("dspHeatingEnabled"), dec(u.bUnitHeatingEnabled));
    setText(QStringLiteral("dspCoolingEnabled"), dec(u.bUnitCoolingEnabled));
    setText(QStringLiteral("dspButtonEnabled"), dec(u.bUnitButtonEnabled));
    setText(QStringLiteral("dspBlowResidualHeat"), dec(u.bUnitBlowResidualHeat));
    setText(QStringLiteral("panelblowresidualheat"),
            QStringLiteral("Blow residual heat (min ") + pic("0.0", u.fTInletMin) + QStringLiteral("ºC): "));
    showRowHighlight(u);

    // Frost protection, network, minimum speed.
    setText(QStringLiteral("sdpFrostprotectionEnabled"), yesNo(u.bUnitFrostprotectionEnabled));
    setText(QStringLiteral("dspFrostprotectionTemp"), DisplayFormat::truncated(u.fUnitFrostprotectionTemp));
    setText(QStringLiteral("dspFrostprotectionDeadband"), DisplayFormat::truncated(u.fUnitFrostprotectionDeadband));
    setText(QStringLiteral("dspDeadbandFrostprotectionActive"), yesNo(i.bDeadbandFrostprotectionActive));
    setText(QStringLiteral("dspMyNetworkID"), dec(i.nNetworkID));
    setText(QStringLiteral("dspMyNetworkGroupID"), QString(QLatin1Char(i.cNetworkGroup)));
    setText(QStringLiteral("dspnMinVentilatorPWM"), dec(i.nMinVentilatorPWM));

    // Refresh buttons and ventilator type.
    const bool connected = state.sConnectionStatus == Status::Connected;
    for (const char *n : {"btnCooling1", "btnCooling2", "btnCooling3"}) setEnabled(QLatin1String(n), connected);
    setText(QStringLiteral("sdpVentilatorTypeSelected"), DisplayFormat::ventilatorType(i.nVentilatorDipswitch));
    if (i.nVentilatorDipswitch == 1 || i.nVentilatorDipswitch == 2) {
        for (const char *n : {"dspPWMCoolingStand1", "dspPWMCoolingStand2", "dspPWMCoolingStand3"})
            setText(QLatin1String(n), QStringLiteral("DISABLED"));
        for (const char *n : {"btnCooling1", "btnCooling2", "btnCooling3"}) setEnabled(QLatin1String(n), false);
    }

    // Remaining values.
    setText(QStringLiteral("dspSendChangeToNetwork"), yesNo(u.bUnitSendChangeToNetwork));
    setText(QStringLiteral("dspOutput1"), DisplayFormat::onOff(i.bOutput1));
    setText(QStringLiteral("dspOutput2"), DisplayFormat::onOff(i.bOutput2));
    setText(QStringLiteral("dspStatus"), pic("0.", i.nStatus));
    setText(QStringLiteral("dspAnalogInput"), DisplayFormat::analogInputMode(u.nUnitAnalogInputMode));
    setText(QStringLiteral("dspVentilatorSpeed2"), pic("0.0", i.nVentilatorSpeed));
}

void TForm1::bFlagIgnoreErrorsClick(QCheckBox *source)
{
    const bool on = source->isChecked();
    for (const char *n : {"bFlagIgnoreErrors", "bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors4",
                          "bFlagIgnoreErrors5"})
        if (auto *cb = ctl<QCheckBox>(QLatin1String(n)); cb && cb != source) cb->setChecked(on);
}

// Display refresh of the current unit.
#include "Colors.h"
#include "Controls.h"
#include "DisplayFormat.h"
#include "MainForm.h"
#include "Numbers.h"
#include <QCheckBox>
#include <cmath>

namespace {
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
    TShape *const cm[] = {ui.CM0, ui.CM1, ui.CM2};
    TShape *const hp[] = {ui.HP0, ui.HP1, ui.HP2};
    // The base colours and then the mode's: worked out first, so each shape is painted once.
    quint32 cmColour[3] = {Navy, Navy, Navy}, hpColour[3] = {DarkRed, DarkRed, DarkRed};
    int heatShown = -1, coolShown = -1;   // -1: visibility unchanged
    auto show = [&](int heat, int cool) {
        heatShown = heat;
        coolShown = cool;
    };
    auto paint = [&](quint32 *colours, int n, quint32 c) {
        for (int k = 0; k < n; ++k) colours[k] = c;
    };
    auto blinkHeat = [&](int n) {
        if (bBlinkPhase == 1) {
            paint(hpColour, n, Clr::Red);
            bBlinkPhase = 0;
        } else {
            paint(hpColour, n, DarkRed);
            bBlinkPhase = 1;
        }
    };
    auto blinkCool = [&](int n) {
        if (bBlinkPhase == 1) {
            paint(cmColour, n, Navy);
            bBlinkPhase = 0;
        } else {
            paint(cmColour, n, LightBlue);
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
        paint(hpColour, n, Clr::Red);
        break;
    }
    case 5:
        show(3, 0);
        paint(hpColour, 3, Clr::Red);
        if (i.nBoostStatus == 14) blinkHeat(3);
        break;
    case 15: case 16: case 17: {
        const int n = i.nOperatingMode - 14;
        show(n, 0);
        paint(hpColour, n, Clr::Red);
        if (u.bDeadBandInletActive != 0) blinkHeat(n);
        break;
    }
    case 6: case 7: case 8: {
        const int n = i.nOperatingMode - 5;
        show(0, n);
        paint(cmColour, n, LightBlue);
        if (u.bCoolingDeadbandTInletActive != 0) blinkCool(n);
        break;
    }
    default:
        break;
    }
    for (int k = 0; k < 3; ++k) {
        cm[k]->setBrushColor(cmColour[k]);
        hp[k]->setBrushColor(hpColour[k]);
        if (heatShown >= 0) hp[k]->setVisible(k < heatShown);
        if (coolShown >= 0) cm[k]->setVisible(k < coolShown);
    }
}

void TForm1::showErrorPanels(const HXQPLUSUNITS &u)
{
    QWidget *const panels[] = {ui.dspErrorPanel, ui.dspErrorPanel2, ui.dspErrorPanel3, ui.dspErrorPanel4};
    QWidget *const centres[] = {ui.Error1Center, ui.Error2Center, ui.Error3Center, ui.Error4Center};
    int shown = -1;
    if (!ui.bFlagIgnoreErrors->isChecked()) {
        const HXQPLUSINFO &i = u.UnitInfo;
        if (i.bActivatorTypeError == 1) shown = 0;
        else if (i.bWaterSensorError == 1) shown = 1;
        else if (i.bRoomSensorError == 1) shown = 2;
        else if (i.bActivatorOutputError == 1) shown = 3;
    }
    for (int k = 0; k < 4; ++k) {
        QWidget *p = panels[k];
        if (k == shown) {
            if (p->isHidden()) p->raise();
            QWidget *c = centres[k];
            c->move((p->width() - c->width()) / 2, c->y());
        }
        p->setVisible(k == shown);
    }
}

void TForm1::showRowHighlight(const HXQPLUSUNITS &u)
{
    const MainHooks &h = MainHooks::instance();
    if (!h.tempSettingEdit || !h.ventilatorSettingEdit) return;
    // The rows that the DIP switches select are grey, the others white: each label is painted
    // once with its colour, so an unchanged row repaints nothing.
    const double t = std::trunc(double(u.fTemperatureDipswitch));
    const int tempRow = t >= 0 && t <= 9 ? int(t) : -1;
    const int ventRow = u.UnitInfo.nVentilatorDipswitch;
    auto paint = [](QWidget *w, quint32 c) {
        if (w) Ctl::setColor(w, c);
    };
    for (int r = 0; r <= 9; ++r) {
        paint(h.tempSettingEdit(r, 8), r == tempRow ? Clr::Gray : Clr::White);
        paint(h.ventilatorSettingEdit(r, 6), r == ventRow ? Clr::Gray : Clr::White);
        paint(h.ventilatorSettingEdit(r, 7), r == ventRow ? Clr::Gray : Clr::White);
    }
    auto rowColour = [&](int r) { return r == ventRow ? Clr::Gray : Clr::White; };
    SettingPageControls &sp = settingPage();
    Ctl::setColor(sp.Edit140, rowColour(0));
    Ctl::setColor(sp.Edit142, rowColour(1));
    Ctl::setColor(sp.Edit141, rowColour(2));
}

void TForm1::showUnit(const HXQPLUSUNITS &u)
{
    const HXQPLUSINFO &i = u.UnitInfo;
    const MainControls &c = ui;
    SettingPageControls &sp = settingPage();
    auto put = [](QWidget *w, const QString &text) { Ctl::setText(w, text); };
    auto pic = [this](const char *picture, double v) { return numberText(picture, v); };

    // Connector configuration.
    struct Conn { const char *pins, *l25, *l26; bool settings, outputs; };
    static const Conn conns[] = {
        {"Inputs", "Connector set as input", "Connector set as input", false, false},
        {"FET FAN", "Heating", "Refreshment", true, false},
        {"FET Outputs", "Heating", "Refreshment", true, true},
        {"FAN Outputs", "Connector set as FAN output", "Connector set as FAN output", false, false},
    };
    if (i.nConnectorConfig >= 1 && i.nConnectorConfig <= 4) {
        const Conn &k = conns[i.nConnectorConfig - 1];
        put(c.dspConnectorPins, QLatin1String(k.pins));
        put(sp.Label25, QLatin1String(k.l25));
        put(sp.Label26, QLatin1String(k.l26));
        for (QWidget *w : {sp.bHeatingThermotstatModeEnabled, sp.fHeatingThermostatDeadband, sp.bCoolingThermotstatModeEnabled,
                           sp.fCoolingThermostatDeadband, sp.nPipeSystem})
            w->setEnabled(k.settings);
        if (i.nConnectorConfig == 2) put(sp.nPipeSystem, QStringLiteral("2"));
        for (QWidget *w : {c.dspOutput11, c.dspOutput22, c.Image13, c.lblOutputs}) w->setVisible(k.outputs);
    }

    // Production and test data, pipe system, autolog.
    put(c.dspProdYearWeek, pic("00.", i.nProdYear) + pic("00.", i.nProdWeek));
    put(c.dspProdBatch, pic("000.", i.nProdBatch));
    put(c.dpsProdSerialNr, pic("00000", i.nProdSerialNr));
    QString testInfo;
    for (qint32 t : i.nTestInfo) testInfo += pic("00.", t);
    put(c.dspTestinfo, testInfo);
    put(c.dspTestresult, i.bTestResultPass == 0 ? QStringLiteral("FAIL") : QStringLiteral("PASS"));
    put(c.dspPipesystem, DisplayFormat::pipeSystem(i.nUnitPipeSystem));
    put(c.dspAutologModeActive, yesNo(i.bAutologModeActive));

    // Boost values.
    put(c.dspBoostQueTime, dec(u.nBoostQueTime));
    put(c.dspBoostTime, dec(u.nBoostTime));
    put(c.dspPWMBoost, dec(u.nPWMBoost));
    put(c.dspBoostStatus, i.sBoostStatus);
    put(c.dspHeatingBoostTimeToGo, DisplayFormat::unsignedDecimal(u.nHeatingBoostTimeToGo));
    put(c.dspHeatingBoostTime1, DisplayFormat::unsignedDecimal(u.nHeatingBoostTime1));
    put(c.dspHeatingBoostTime2, DisplayFormat::unsignedDecimal(u.nHeatingBoostTime2));
    put(c.dspBoostQueTimeToGo, DisplayFormat::unsignedDecimal(u.nBoostQueTimeToGo));
    put(c.dspBoostQueTimeLoaded, yesNo(u.bBoostQueTimeLoaded));

    showModeShapes(u);

    // Common values and temperatures: the scale's colour, or "NOT CONNECTED" on red.
    auto temp = [&](QWidget *w, float v, bool connected) {
        put(w, connected ? pic("0.0", v) : QStringLiteral("NOT CONNECTED"));
        Ctl::setColor(w, connected ? quint32(DisplayFormat::ConvertTempToColor(40.0, 5.0, v)) : Clr::Red);
    };
    temp(c.dspSetpointTemp, u.fSetpointTemp, true);
    temp(c.dspRoomTemerature, i.fRoomTemperature, i.bRoomSensorConnected == 1);
    temp(c.dspInletTemperature, i.fInletTemperature, i.bInletSensorConnected == 1);
    put(c.dspVentilatorSpeed, dec(i.nVentilatorSpeed));
    const bool windowOpen = u.nUnitAnalogInputMode == 4 && i.nWindowContact == 0;
    c.dspWindowContact->setVisible(windowOpen);
    c.dspVentilatorSpeed->setVisible(!windowOpen);
    put(c.dspTemperatureDipswitchSelected, pic("0.", u.fTemperatureDipswitch));
    put(c.dspVentilatorDipswitchSelected, dec(i.nVentilatorDipswitch));
    for (auto [w, flag] : {std::pair{c.dspOutput11, i.bOutput1}, std::pair{c.dspOutput22, i.bOutput2}}) {
        put(w, DisplayFormat::onOff(flag));
        Ctl::setColor(w, flag == 1 ? Clr::Yellow : Clr::Grey);
    }
    put(c.dspVersionInfo2, pic("0.0", i.fVersionInfo));
    put(c.dspSampleCounter, dec(i.nSampleCounter));
    put(c.dspTemperatureTrend, i.sTemperatureTrend);
    put(c.dspAvgRoomTemerature, pic("0.0", i.fAvgRoomTemperature));
    put(c.dspAvgRoomTemeratureXTime, pic("0.0", i.fAvgRoomTemperatureXTime));
    put(c.dspAvgInletTemerature, pic("0.0", i.fAvgInletTemperature));
    put(c.dspVersionInfo, pic("0.0", i.fVersionInfo));
    put(c.dspRemoteCounter, dec(i.nRemoteCounter));

    // Heating, refresh and autoboost values.
    put(c.dspHeatingSetpoint, pic("0.0", u.fSetpointTemp));
    put(c.dspnTModultateTemperature, pic("0.0", u.fTModulateTemperature));
    put(c.dspnHeatingDeadband, pic("0.0", u.fHeatingDeadband));
    put(c.dspDeadbandRoomActive, yesNo(u.bDeadbandRoomActive));
    put(c.dspnTInletMin, pic("0.0", u.fTInletMin));
    put(c.dspInletDeadband, pic("0.00", u.fInletDeadband));
    put(c.dspDeadBandInletActive, yesNo(u.bDeadBandInletActive));
    put(c.dspPWMComfort, dec(u.nPWMComfort));
    put(c.dspComfortStateActive, yesNo(u.bComfortStateActive));
    put(c.dspThermostatModeHeatingActive, yesNo(u.bThermostatModeHeatingActive));
    put(c.dspThermostatHeatingDeadband, pic("0.0", u.fThermostatHeatingDeadband));
    put(c.dspThermostatHeatingDeadbandActive, yesNo(u.bThermostatHeatingDeadbandActive));
    put(c.dspAutoTSetModeActive, yesNo(i.bAutoTSetModeActive));
    put(c.dspAutoTSetCounter1, dec(i.nAutoTSetCounter1));
    put(c.dspAutoTSetCounter2, dec(i.nAutoTSetCounter2));
    put(c.dspAutoTSetMem, pic("0.0", i.fAutoTSetMem));
    put(c.dspSetpointTemp1, pic("0.0", u.fSetpointTemp1));
    put(c.dspSetpointTemp2, pic("0.0", u.fSetpointTemp2));
    put(c.dspSetpointTemp3, pic("0.0", u.fSetpointTemp3));
    // Activators without refresh (ventilator DIP switch 1 or 2) show "DISABLED" for the refresh speeds.
    const bool noRefresh = i.nVentilatorDipswitch == 1 || i.nVentilatorDipswitch == 2;
    const QString disabled = QStringLiteral("DISABLED");
    put(c.dspPWMCoolingStand1, noRefresh ? disabled : dec(u.nPWMCoolingStand1));
    put(c.dspPWMCoolingStand2, noRefresh ? disabled : dec(u.nPWMCoolingStand2));
    put(c.dspPWMCoolingStand3, noRefresh ? disabled : dec(u.nPWMCoolingStand3));
    put(c.dspMinDTTroomTinlet, pic("0.0", u.fMinDTTroomTinlet));
    put(c.dspCoolingDeadbandTInletActive, yesNo(u.bCoolingDeadbandTInletActive));
    put(c.dspThermostatModeCoolingActive, yesNo(u.bThermostatModeCoolingActive));
    put(c.dspThermostatCoolingDeadband, pic("0.0", u.fThermostatCoolingDeadband));
    put(c.dspThermostatCoolingDeadbandActive, yesNo(u.bThermostatCoolingDeadbandActive));
    put(c.dspAutoboostEnabled, yesNo(i.bUnitAutoboostEnabled));
    put(c.dspAutoboostDeadband, pic("0.0", i.fUnitAutoboostDeadband));
    put(c.dspAutoboostWaitTime, dec(i.nAutoboostWaitTime));
    put(c.dspAutoboostCounter, DisplayFormat::autoboostCounter(i.nAutoboostCounter));
    put(c.dspAutoboostStrartEnabled, yesNo(i.bAutoboostStartEnabled));
    put(c.dspAutoTSetPWMExtra, pic("0.0", i.fAutoTSetPWMExtra));
    put(c.dspAutoTSetTKMin, pic("0.0", i.fAutoTSetTKMin));
    sp.bAutoTSetEnabled->setEnabled(double(i.fVersionInfo) > 1.3 && state.nUserLevel == 3);

    if (i.bStatusBit4 != 1) Ctl::setColor(sp.nMyNetworkGroupID, windowColour());

    showErrorPanels(u);

    // Common settings of the unit, DIP switches, row highlight.
    put(c.sdpStartupMode, dec(u.nUnitStartupMode));
    put(c.dspHeatingEnabled, dec(u.bUnitHeatingEnabled));
    put(c.dspCoolingEnabled, dec(u.bUnitCoolingEnabled));
    put(c.dspButtonEnabled, dec(u.bUnitButtonEnabled));
    put(c.dspBlowResidualHeat, dec(u.bUnitBlowResidualHeat));
    put(sp.panelblowresidualheat, QStringLiteral("Blow residual heat (min ") + pic("0.0", u.fTInletMin) + QStringLiteral("ºC): "));
    showRowHighlight(u);

    // Frost protection, network, minimum speed.
    put(c.sdpFrostprotectionEnabled, yesNo(u.bUnitFrostprotectionEnabled));
    put(c.dspFrostprotectionTemp, DisplayFormat::truncated(u.fUnitFrostprotectionTemp));
    put(c.dspFrostprotectionDeadband, DisplayFormat::truncated(u.fUnitFrostprotectionDeadband));
    put(c.dspDeadbandFrostprotectionActive, yesNo(i.bDeadbandFrostprotectionActive));
    put(c.dspMyNetworkID, dec(i.nNetworkID));
    put(c.dspMyNetworkGroupID, QString(QLatin1Char(i.cNetworkGroup)));
    put(c.dspnMinVentilatorPWM, dec(i.nMinVentilatorPWM));

    // Refresh buttons (enabled while connected, not for activators without refresh), ventilator type.
    const bool refresh = state.sConnectionStatus == Status::Connected && !noRefresh;
    for (QWidget *w : {c.btnCooling1, c.btnCooling2, c.btnCooling3}) w->setEnabled(refresh);
    put(c.sdpVentilatorTypeSelected, DisplayFormat::ventilatorType(i.nVentilatorDipswitch));

    // Remaining values.
    put(c.dspSendChangeToNetwork, yesNo(u.bUnitSendChangeToNetwork));
    put(c.dspOutput1, DisplayFormat::onOff(i.bOutput1));
    put(c.dspOutput2, DisplayFormat::onOff(i.bOutput2));
    put(c.dspStatus, pic("0.", i.nStatus));
    put(c.dspAnalogInput, DisplayFormat::analogInputMode(u.nUnitAnalogInputMode));
    put(c.dspVentilatorSpeed2, pic("0.0", i.nVentilatorSpeed));
}

QString TForm1::numberText(const char *picture, double value)
{
    // Most values stay as they were from one refresh to the next: their text is kept, not formatted again.
    const std::pair<const char *, double> key{picture, value};
    auto it = m_numberTexts.constFind(key);
    if (it != m_numberTexts.constEnd()) return it.value();
    if (m_numberTexts.size() >= 1024) m_numberTexts.clear();   // a unit whose values wander
    return *m_numberTexts.insert(key, Numbers::formatFloat(QLatin1String(picture), value));
}

void TForm1::bFlagIgnoreErrorsClick(QCheckBox *source)
{
    const bool on = source->isChecked();
    for (const char *n : {"bFlagIgnoreErrors", "bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors4",
                          "bFlagIgnoreErrors5"})
        if (auto *cb = ctl<QCheckBox>(QLatin1String(n)); cb != source) cb->setChecked(on);
}

// Display refresh of the current unit.
#include "Colors.h"
#include "Controls.h"
#include "DisplayFormat.h"
#include "MainForm.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include <QCheckBox>
#include <QSignalBlocker>
#include <cmath>

namespace {
using Clr::Navy, Clr::DarkRed, Clr::LightBlue;

// Connector configurations 1 to 4: whether the outputs show.
constexpr bool kConnectorOutputs[] = {false, false, true, false};
}

// Refresh of the live unit: the variant layout comes first, then the texts are worked out into the
// member shown, then both unit and texts are drawn. What showUnit sets therefore overrides the
// layout where the two touch the same control.
void TForm1::InfoClick()
{
    // Keeps the blank display that showDisconnected left. The reading-file status passes, so only
    // a real disconnect stops the refresh.
    if (link->connectionStatus() == ConnectionStatus::Disconnected) return;
    LiveUnits &live = link->live();
    HXQPLUSUNITS &u = live.current();
    applyVariantLayout(u);
    shown.show(u, live.air());
    showUnit(u, shown);
}

void TForm1::showReplayedUnit(HXQPLUSUNITS &unit, const LiveDisplay &display)
{
    // Same drawing path as InfoClick, but with the caller's texts, so the member shown keeps the
    // live values. The controls and the blink phase are shared with the live display.
    applyVariantLayout(unit);
    showUnit(unit, display);
}

void TForm1::showFields(const LiveDisplay &display)
{
    for (int k = 0; k < LiveFields::count(); ++k)
        if (QWidget *w = ui.liveFields[size_t(k)]) Ctl::setText(w, display.text(k));
}

void TForm1::showModeShapes(const HXQPLUSUNITS &u)
{
    const HXQPLUSINFO &i = u.UnitInfo;
    TShape *const cm[] = {ui.CM0, ui.CM1, ui.CM2};
    TShape *const hp[] = {ui.HP0, ui.HP1, ui.HP2};
    // The base colours and then the mode's: worked out first, so each shape is painted once.
    quint32 cmColour[3] = {Navy, Navy, Navy}, hpColour[3] = {DarkRed, DarkRed, DarkRed};
    int heatShown = -1, coolShown = -1;   // -1: visibility unchanged
    // The two numbers say how many heating and cooling shapes are visible, counted from the first;
    // 0 hides the whole row.
    auto show = [&](int heat, int cool) {
        heatShown = heat;
        coolShown = cool;
    };
    auto paint = [&](quint32 *colours, int n, quint32 c) {
        for (int k = 0; k < n; ++k) colours[k] = c;
    };
    // Each call draws one half of the blink and flips bBlinkPhase, so the speed follows the
    // refresh rate. The phase must outlive the call, which is why it is a member.
    auto blinkHeat = [&](int n) {
        if (bBlinkPhase == 1) {
            paint(hpColour, n, Clr::Red);
            bBlinkPhase = 0;
        } else {
            paint(hpColour, n, DarkRed);
            bBlinkPhase = 1;
        }
    };
    // Shares the phase with the heating blink but with the bright half on the other value: phase 0
    // paints light blue here and dark red there.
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
        // Comfort state lights a second heating shape in this mode.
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
        // Modes 15 to 17 give 1 to 3 shapes: mode 16 gives n = 2, so HP0 and HP1 are red and HP2
        // is hidden.
        const int n = i.nOperatingMode - 14;
        show(n, 0);
        paint(hpColour, n, Clr::Red);
        if (u.bDeadBandInletActive != 0) blinkHeat(n);
        break;
    }
    case 6: case 7: case 8: {
        // Modes 6 to 8 give 1 to 3 cooling shapes: mode 7 gives n = 2.
        const int n = i.nOperatingMode - 5;
        show(0, n);
        paint(cmColour, n, LightBlue);
        if (u.bCoolingDeadbandTInletActive != 0) blinkCool(n);
        break;
    }
    // An unlisted mode gets the base colours, while the shapes stay as visible as the previous
    // refresh left them.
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
    // Index of the one panel to show, -1 for none. This local hides the member of the same name.
    // When several errors are set, the first test that matches wins, so activator type comes
    // before water sensor, room sensor and activator output.
    int shown = -1;
    if (!m_ignoreErrors) {
        const HXQPLUSINFO &i = u.UnitInfo;
        if (i.bActivatorTypeError == 1) shown = 0;
        else if (i.bWaterSensorError == 1) shown = 1;
        else if (i.bRoomSensorError == 1) shown = 2;
        else if (i.bActivatorOutputError == 1) shown = 3;
    }
    for (int k = 0; k < 4; ++k) {
        QWidget *p = panels[k];
        if (k == shown) {
            // Raised only on the change from hidden to visible, so a refresh with the same error
            // does not change the stacking order again.
            if (p->isHidden()) p->raise();
            QWidget *c = centres[k];
            // Centred again at each refresh, so it follows a changed panel width: a 400 wide panel
            // with a 150 wide centre puts it at x = 125. The height is kept.
            c->move((p->width() - c->width()) / 2, c->y());
        }
        p->setVisible(k == shown);
    }
}

void TForm1::showUnit(const HXQPLUSUNITS &u, const LiveDisplay &display)
{
    const HXQPLUSINFO &i = u.UnitInfo;
    const MainControls &c = ui;
    showFields(display);

    // Connector configuration.
    if (i.nConnectorConfig >= 1 && i.nConnectorConfig <= 4) {
        // Configuration 2 also writes 2 into the pipe system setting field; the others leave that
        // field alone.
        if (i.nConnectorConfig == 2) settingsModel->setText(*EEPromMap::byControl(QStringLiteral("nPipeSystem")), QStringLiteral("2"));
        // The table starts at 0, so configuration 3 reads entry 2 and is the one that shows the
        // outputs. A value outside 1 to 4 skips this block and leaves their visibility unchanged.
        for (QWidget *w : {c.dspOutput11, c.dspOutput22, c.Image13, c.lblOutputs})
            w->setVisible(kConnectorOutputs[i.nConnectorConfig - 1]);
    }

    showModeShapes(u);

    // Temperatures in the scale's colour, or red while their sensor is not connected.
    auto temp = [&](QWidget *w, float v, bool connected) {
        Ctl::setColor(w, connected ? quint32(DisplayFormat::ConvertTempToColor(40.0, 5.0, v)) : Clr::Red);
    };
    // The setpoint has no sensor behind it, so it is passed as connected and does not turn red.
    temp(c.dspSetpointTemp, u.fSetpointTemp, true);
    temp(c.dspRoomTemerature, i.fRoomTemperature, i.bRoomSensorConnected == 1);
    temp(c.dspInletTemperature, i.fInletTemperature, i.bInletSensorConnected == 1);
    // Contact 0 counts as an open window only in analog input mode 4. The window sign and the
    // ventilator speed swap places, so exactly one of them is set visible.
    const bool windowOpen = u.nUnitAnalogInputMode == 4 && i.nWindowContact == 0;
    c.dspWindowContact->setVisible(windowOpen);
    c.dspVentilatorSpeed->setVisible(!windowOpen);
    for (auto [w, flag] : {std::pair{c.dspOutput11, i.bOutput1}, std::pair{c.dspOutput22, i.bOutput2}})
        Ctl::setColor(w, flag == 1 ? Clr::Yellow : Clr::LightGrey);
    if (i.bStatusBit4 != 1) settingsModel->setColour(*EEPromMap::byControl(QStringLiteral("nMyNetworkGroupID")), windowColour());

    showErrorPanels(u);

    SettingsPages::UnitLook look;
    look.connector = i.nConnectorConfig;
    // Needs both a version above 1.3 and the developer level.
    look.autoTSet = double(i.fVersionInfo) > 1.3 && state.nUserLevel == UserLevel::Developer;
    look.blowResidual = QStringLiteral("Blow residual heat (min ") + LiveFields::picture("0.0", u.fTInletMin) + QStringLiteral("ºC): ");
    // Cuts off the fraction, so 3.7 gives row 3. Values outside 0 to 9, such as 10.2, give -1
    // instead of a row; NaN fails both comparisons and does the same.
    const double t = std::trunc(double(u.fTemperatureDipswitch));
    look.tempRow = t >= 0 && t <= 9 ? int(t) : -1;
    look.ventRow = i.nVentilatorDipswitch;
    settingsPages->showUnit(look);

    // Refresh buttons: enabled while connected, not for activators without refresh.
    const bool noRefresh = i.nVentilatorDipswitch == 1 || i.nVentilatorDipswitch == 2;
    // Judged by the live link even for a replayed unit, so the buttons stay off while a file is
    // being read.
    const bool refresh = link->connectionStatus() == ConnectionStatus::Connected && !noRefresh;
    for (QWidget *w : {c.btnCooling1, c.btnCooling2, c.btnCooling3}) w->setEnabled(refresh);
}

void TForm1::bFlagIgnoreErrorsClick(QCheckBox *source) { setIgnoreErrors(source->isChecked()); }

void TForm1::setIgnoreErrors(bool on)
{
    // Takes effect at the next showErrorPanels; nothing is redrawn here.
    m_ignoreErrors = on;
    // The boxes only show the switch: setting them must not call back here.
    for (const char *n : {"bFlagIgnoreErrors", "bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors4",
                          "bFlagIgnoreErrors5"}) {
        auto *box = ctl<QCheckBox>(QLatin1String(n));
        // Lives until the end of this loop pass, when the box's earlier signal state comes back.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

/*
 * Creates the window's controls at fixed pixel positions, without layouts, and makes no signal
 * connections itself. build() is the entry point: it makes the top bar, then the tab widget with
 * its seven pages, fills those pages, and lays the error panels over the form last, because Qt
 * draws later siblings above earlier ones. Small helpers make the buttons, groups, labels and
 * displays and hand each to its parent widget, which owns it. No pointer to a control is kept once
 * build() returns, so a control is found again through its object name, and a changed name breaks
 * such a lookup. The two boost lists name controls that buildInfoPage creates.
 */
#include "MainFormUi.h"
#include "Colors.h"
#include "Controls.h"
#include "LogfilesGroup.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// One line of a table for fillRows, holding pointers to string literals. The caption is decoded as
// UTF-8 because captions contain "ºC"; the two names are decoded as Latin-1 and so should stay
// plain ASCII.
struct Row {
    const char *label;     // object name of the label
    const char *text;      // its caption
    const char *display;   // object name of the display
};

// Coordinates are relative to the parent p. The parent deletes the button, so a caller that has
// nothing more to set can drop the returned pointer.
QPushButton *button(QWidget *p, const char *name, const QString &text, int x, int y, int w, int h = 25)
{
    auto *b = new QPushButton(text, p);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, h);
    return b;
}

// The returned group serves as parent for further controls. Their coordinates count from the
// group's outer corner, title included, which is why children of a titled group start at y 20 or
// lower.
QGroupBox *group(QWidget *p, const char *name, const QString &title, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(title, p);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(x, y, w, h);
    return g;
}

QLabel *label(QWidget *p, const QString &name, const QString &text, int x, int y, int w, int h = 17)
{
    auto *l = new QLabel(text, p);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

// Makes a value field that shows "0" until something writes to it, unless the caller passes
// another start text such as "OFF".
TStaticText *display(QWidget *p, const char *name, int x, int y, int w, int h = 17, const QString &text = "0")
{
    auto *d = new TStaticText(QLatin1String(name), text, p);
    d->setGeometry(x, y, w, h);
    return d;
}

// Rows of label and display, filled column by column.
void fillRows(QGroupBox *g, std::initializer_list<Row> rows, int columns, int labelW, int dspW)
{
    // Rounds up, so the last column takes the shortfall: 25 rows in 2 columns give 13 and 12, 7
    // rows give 4 and 3. columns must be at least 1. An empty list gives 0 here, but the loop
    // below then doesn't run, so nothing is divided by it.
    const int perColumn = (int(rows.size()) + columns - 1) / columns;
    int i = 0;
    for (const Row &r : rows) {
        const int col = i / perColumn, line = i % perColumn;
        // A column is as wide as its label and display plus a gap of 14. With widths 190 and 100,
        // column 0 starts at x 8 and column 1 at 8 + 304 = 312.
        const int x = 8 + col * (labelW + dspW + 14);
        // Rows are 17 apart and 16 high. The group isn't resized to fit, so the caller must give
        // it enough height: 26 rows in one column end at 20 + 25 * 17 + 16 = 461, inside the 466
        // of GroupBox22.
        const int y = 20 + line * 17;
        label(g, QLatin1String(r.label), QString::fromUtf8(r.text), x, y, labelW, 16);
        display(g, r.display, x + labelW, y, dspW, 16);
        ++i;
    }
}

// The size is in pixels rather than points, so text keeps its proportion to the fixed pixel boxes
// whatever the screen's DPI setting.
QFont bigFont(int px, bool bold = true)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Fills the strip above the tabs. It uses the same left edge and width (123 and 961) as the tab
// widget in build(), so a change to one needs the same change to the other.
void buildTopBar(QWidget *form)
{
    auto *top = new TPanel(QStringLiteral("PanelTop"), form, Clr::White, true);
    top->setGeometry(123, 0, 961, 78);
    button(top, "BitBtn1", QStringLiteral("connection"), 6, 6, 95, 28);
    button(top, "BitBtn2", QStringLiteral("Manuals"), 106, 6, 95, 28);
    button(top, "BitBtn4", QStringLiteral("calculate"), 206, 6, 95, 28);

    auto *poll = new QCheckBox(QStringLiteral("ON"), top);
    poll->setObjectName(QStringLiteral("CheckBox1"));
    poll->setGeometry(6, 44, 60, 24);
    // The box starts checked, and this happens before a caller of build() can connect to it, so
    // such a connection gets no toggle signal for the start state.
    poll->setChecked(true);
    Ctl::setColor(poll, Clr::Lime);

    auto *comEdit = new QLineEdit(QStringLiteral("Init"), top);
    comEdit->setObjectName(QStringLiteral("comEdit"));
    comEdit->setReadOnly(true);
    comEdit->setGeometry(72, 44, 150, 24);
    auto *lamp = new TShape(QStringLiteral("ComStatus"), top, Clr::Silver, TShape::Circle);
    lamp->setGeometry(228, 48, 16, 16);
    auto *port = new QLineEdit(QStringLiteral("N/A"), top);
    port->setObjectName(QStringLiteral("dspCurrentComportUser"));
    port->setReadOnly(true);
    port->setGeometry(250, 44, 150, 24);

    // This shape is the background of the status text. The text is created after it as a sibling
    // and lies 10 pixels inside its left edge, so it is drawn on top; creating them in the other
    // order would cover the text.
    auto *lamp2 = new TShape(QStringLiteral("dspConnectionStatusPanel"), top, Clr::LightGrey, TShape::RoundRect);
    lamp2->setGeometry(320, 6, 220, 32);
    auto *status = new TStaticText(QStringLiteral("dspConnectionStatus"), QStringLiteral("DISCONNECTED"), top, Clr::LightGrey);
    status->setGeometry(330, 11, 200, 22);
    status->setFont(bigFont(15));
    status->setFrameShape(QFrame::NoFrame);

    // Mode indicators: refresh shapes and heating shapes share their places.
    const char *cm[] = {"CM0", "CM1", "CM2"};
    const char *hp[] = {"HP0", "HP1", "HP2"};
    for (int i = 0; i < 3; ++i) {
        // Both shapes of a pair get the same rectangle, at x 570, 604 and 638, and start hidden.
        // If both were visible, the HP shape would cover the CM shape, as it is created later.
        auto *c = new TShape(QLatin1String(cm[i]), top, Clr::Navy, TShape::RoundRect);
        c->setGeometry(570 + i * 34, 8, 28, 62);
        c->hide();
        auto *h = new TShape(QLatin1String(hp[i]), top, Clr::DarkRed, TShape::RoundRect);
        h->setGeometry(570 + i * 34, 8, 28, 62);
        h->hide();
    }
    label(top, QStringLiteral("lblVersionInfo2"), QStringLiteral("Firmware :"), 690, 14, 70);
    auto *ver = display(top, "dspVersionInfo2", 760, 12, 50, 20);
    ver->setToolTip(QStringLiteral("Firmware version of the controller"));
    auto *brand = new QLabel(QStringLiteral("HXQ PRO"), top);
    brand->setObjectName(QStringLiteral("lblBrand"));
    brand->setGeometry(830, 8, 125, 30);
    brand->setFont(bigFont(22));
    Ctl::setFontColor(brand, Clr::DarkBlue);
    auto *sub = new QLabel(QStringLiteral("service tool"), top);
    sub->setObjectName(QStringLiteral("lblBrandSub"));
    sub->setGeometry(832, 40, 120, 18);
    Ctl::setFontColor(sub, Clr::MidGrey);

    // This field nearly fills the panel (953 by 70 of 961 by 78). It is created last so that, when
    // shown, it covers the other controls of the bar; a control added after it would show through
    // on top.
    auto *wait = new TStaticText(QStringLiteral("StaticText2"), QString(), top, Clr::Yellow);
    wait->setGeometry(4, 4, 953, 70);
    wait->setFont(bigFont(16));
    wait->hide();
}

// Adds one tab and returns the panel inside it, not the tab page itself. The tab page is created
// without a parent because addTab gives it one, and with that an owner. Code that needs the page
// takes parentWidget() of the panel, as buildSettingsPages does.
QWidget *page(QTabWidget *tabs, const char *sheet, const QString &caption, const char *panelName)
{
    auto *tab = new QWidget;
    tab->setObjectName(QLatin1String(sheet));
    Ctl::setColor(tab, Clr::White);
    tabs->addTab(tab, caption);
    auto *panel = new TPanel(QLatin1String(panelName), tab, Clr::White);
    panel->setGeometry(2, 2, 951, 568);
    return panel;
}

void buildMainPage(QWidget *p)
{
    auto *frame = group(p, "GroupBox16", QStringLiteral("HXQ PRO"), 4, 4, 600, 556);
    // Child widgets inherit this font, so labels in the frame that set none of their own, such as
    // the dipswitch captions, also appear bold at 13 pixels.
    frame->setFont(bigFont(13));
    auto *unit = new TPicture(QStringLiteral("Image1"), TPicture::Unit, frame);
    unit->setGeometry(16, 30, 260, 150);

    auto *sp = group(frame, "GroupBox6", QStringLiteral("Setpoint (ºC)"), 320, 30, 250, 80);
    auto *spd = display(sp, "dspSetpointTemp", 20, 28, 210, 40);
    spd->setFont(bigFont(26));

    // One measured value with its picture, caption and display. y is the top of the picture; the
    // other two are placed from it.
    struct Live { const char *pic; TPicture::Kind kind; const char *lbl; const char *text; const char *dsp; int y; };
    const Live live[] = {
        {"Image2", TPicture::RoomSensor, "lblRoomTemperature", "Room temperature (ºC)", "dspRoomTemerature", 200},
        {"Image3", TPicture::WaterSensor, "lblInletTemperature", "Water temperature (ºC)", "dspInletTemperature", 275},
        {"Image4", TPicture::Activator, "lblVentilatorSpeed", "Activator speed (rpm)", "dspVentilatorSpeed", 350},
    };
    // The offsets centre the caption and the display against the 60 pixel high picture: for y 200
    // the caption runs from 218 to 242 and the display from 210 to 250, both around 230.
    for (const Live &l : live) {
        auto *pic = new TPicture(QLatin1String(l.pic), l.kind, frame);
        pic->setGeometry(20, l.y, 56, 60);
        auto *lb = label(frame, QLatin1String(l.lbl), QString::fromUtf8(l.text), 90, l.y + 18, 220, 24);
        lb->setFont(bigFont(14, false));
        auto *d = display(frame, l.dsp, 320, l.y + 10, 250, 40);
        d->setFont(bigFont(24));
    }
    // Has exactly the rectangle of dspVentilatorSpeed (y 350 + 10 = 360). It is created later, so
    // showing it covers the speed value and hiding it uncovers the value again. If the activator
    // row moves, this must move with it.
    auto *wc = display(frame, "dspWindowContact", 320, 360, 250, 40, QStringLiteral("Window Contact Open"));
    Ctl::setColor(wc, Clr::Yellow);
    wc->setFont(bigFont(18));
    wc->hide();

    label(frame, QStringLiteral("lblTemperatureDipswitch"), QStringLiteral("Temperature dipswitch :"), 90, 430, 200);
    display(frame, "dspTemperatureDipswitchSelected", 320, 428, 60, 20);
    label(frame, QStringLiteral("lblVentilatorDipswitch"), QStringLiteral("Activator dipswitch :"), 90, 455, 200);
    display(frame, "dspVentilatorDipswitchSelected", 320, 453, 60, 20);

    // The output controls are created but hidden one by one. An explicitly hidden child stays
    // hidden when its parent is shown, so each of them needs its own show() to appear.
    label(frame, QStringLiteral("lblOutputs"), QStringLiteral("Outputs 1 / 2 :"), 90, 500, 120)->hide();
    auto *o1 = display(frame, "dspOutput11", 320, 498, 60, 22, QStringLiteral("OFF"));
    Ctl::setColor(o1, Clr::LightGrey);
    o1->hide();
    auto *o2 = display(frame, "dspOutput22", 390, 498, 60, 22, QStringLiteral("OFF"));
    Ctl::setColor(o2, Clr::LightGrey);
    o2->hide();
    auto *img13 = new TPicture(QStringLiteral("Image13"), TPicture::Outputs, frame);
    img13->setGeometry(470, 490, 90, 38);
    img13->hide();

    auto *modes = group(p, "GroupBox1", QStringLiteral("Modes"), 614, 4, 330, 198);
    const char *mb[][2] = {{"btnModeStby", "Set HXQ PRO OFF"}, {"btnHeating", "Heating normal"},
                           {"btnHeatingBoost", "Heating Boost"}, {"btnCooling1", "Refresh 1"},
                           {"btnCooling2", "Refresh 2"}, {"btnCooling3", "Refresh 3"}};
    // The first button stands apart from the rest. The tops are 22 for i = 0, then 58, 86, 114,
    // 142 and 170, so the last button ends at 196 in a group 198 high; a seventh would not fit.
    for (int i = 0; i < 6; ++i)
        button(modes, mb[i][0], QLatin1String(mb[i][1]), 12, 22 + (i == 0 ? 0 : 36 + (i - 1) * 28), 306, 26);

    // These two groups share the area of GroupBox1 from y 72 down, leaving its first button (y 26
    // to 52 on the page) free. Being created later, they lie above its other buttons when shown,
    // and both start hidden.
    auto *gbHeat = group(p, "GBHeat", QStringLiteral("Heating"), 614, 72, 160, 124);
    auto *gbRef = group(p, "GBRef", QStringLiteral("Refresh"), 784, 72, 160, 124);
    const char *hb[] = {"BitBtn8", "BitBtn9", "BitBtn13"};
    const char *rb[] = {"BitBtn10", "BitBtn11", "BitBtn12"};
    for (int i = 0; i < 3; ++i) {
        auto *h = button(gbHeat, hb[i], QStringLiteral("Heating %1").arg(i + 1), 10, 22 + i * 32, 140, 27);
        // A dynamic property with the number from the caption, 1 to 3. The heating and refresh
        // buttons use the same numbers, so the value alone doesn't tell the two groups apart.
        h->setProperty("Tag", i + 1);
        auto *r = button(gbRef, rb[i], QStringLiteral("Refresh %1").arg(i + 1), 10, 22 + i * 32, 140, 27);
        r->setProperty("Tag", i + 1);
    }
    gbHeat->hide();
    gbRef->hide();

    auto *other = group(p, "GroupBox7", QStringLiteral("Other"), 614, 470, 330, 70);
    auto *rst = button(other, "btnResetHXQ", QStringLiteral("Reset HXQ PRO"), 12, 26, 306, 30);
    Ctl::setFontColor(rst, Clr::Red);

    // Both buttons start hidden and need an explicit show() before they can be used.
    auto *info = button(p, "Info", QStringLiteral("Get HXQ PRO info"), 614, 420, 150, 25);
    info->hide();
    auto *send = button(p, "Button2", QStringLiteral("send serial command"), 780, 420, 150, 25);
    send->hide();
}

// Five groups of read-only rows, each placed by fillRows. The order of a table sets the position
// on screen: inserting a row shifts the later ones and, with two columns, can move a row to the
// other column.
void buildInfoPage(QWidget *p)
{
    fillRows(group(p, "GroupBox19", QStringLiteral("Heating"), 3, 3, 620, 262),
             {{"lblHeatingSetpoint", "Setpoint (ºC) :", "dspHeatingSetpoint"},
              {"lblTModulate", "Modulation temperature (ºC) :", "dspnTModultateTemperature"},
              {"lblHeatingDeadband", "Room deadband (ºC) :", "dspnHeatingDeadband"},
              {"lblDeadbandRoomActive", "Room deadband active :", "dspDeadbandRoomActive"},
              {"lblTInletMin", "Minimum water temperature (ºC) :", "dspnTInletMin"},
              {"lblInletDeadband", "Water deadband (ºC) :", "dspInletDeadband"},
              {"lblDeadBandInletActive", "Water deadband active :", "dspDeadBandInletActive"},
              {"StaticText23", "Boost que time (min) :", "dspBoostQueTime"},
              {"StaticText27", "Boost time (min) :", "dspBoostTime"},
              {"lblPWMComfort", "Comfort speed (%) :", "dspPWMComfort"},
              {"StaticText10", "Boost speed (%) :", "dspPWMBoost"},
              {"lblComfortStateActive", "Comfort state active :", "dspComfortStateActive"},
              {"StaticText17", "Boost status :", "dspBoostStatus"},
              {"StaticText33", "Boost time to go (s) :", "dspHeatingBoostTimeToGo"},
              {"StaticText25", "Boost time 1 (s) :", "dspHeatingBoostTime1"},
              {"StaticText29", "Boost time 2 (s) :", "dspHeatingBoostTime2"},
              {"StaticText5", "Boost que time to go (s) :", "dspBoostQueTimeToGo"},
              {"StaticText30", "Boost que time loaded :", "dspBoostQueTimeLoaded"},
              {"lblThermostatModeHeating", "Thermostat heating active :", "dspThermostatModeHeatingActive"},
              {"lblThermostatHeatingDeadband", "Thermostat heating deadb. (ºC) :", "dspThermostatHeatingDeadband"},
              {"lblThermostatHeatingDbActive", "Thermostat heating deadb. active :", "dspThermostatHeatingDeadbandActive"},
              {"StaticText140", "AutoTSet mode active :", "dspAutoTSetModeActive"},
              {"StaticText142", "AutoTSet counter 1 :", "dspAutoTSetCounter1"},
              {"StaticText139", "AutoTSet counter 2 :", "dspAutoTSetCounter2"},
              {"StaticText144", "AutoTSet memory (ºC) :", "dspAutoTSetMem"}},
             2, 190, 100);
    // Setpoints 1 to 3 of the thermostat-mode variant, one label for three displays.
    auto *g19 = p->findChild<QGroupBox *>(QStringLiteral("GroupBox19"));
    auto *t146 = label(g19, QStringLiteral("StaticText146"), QStringLiteral("Tset 1 , 2 , 3 (ºC) : "), 322, 20 + 12 * 17, 130, 16);
    t146->hide();
    // The three displays stand at x 452, 506 and 560 and end at 610, inside the group's 620. The
    // temporary byte array lives until the end of the whole statement, so the name pointer stays
    // valid during the call.
    for (int i = 0; i < 3; ++i)
        display(g19, QStringLiteral("dspSetpointTemp%1").arg(i + 1).toLatin1().constData(), 452 + i * 54, 20 + 12 * 17, 50, 16)->hide();

    fillRows(group(p, "GroupBox21", QStringLiteral("Refreshment"), 3, 268, 308, 160),
             {{"lblPWMCooling1", "Refresh speed 1 (%) :", "dspPWMCoolingStand1"},
              {"lblPWMCooling2", "Refresh speed 2 (%) :", "dspPWMCoolingStand2"},
              {"lblPWMCooling3", "Refresh speed 3 (%) :", "dspPWMCoolingStand3"},
              {"lblMinDT", "Min. dT room - water (ºC) :", "dspMinDTTroomTinlet"},
              {"lblCoolingDbActive", "Water deadband active :", "dspCoolingDeadbandTInletActive"},
              {"lblThermostatModeCooling", "Thermostat refresh active :", "dspThermostatModeCoolingActive"},
              {"lblThermostatCoolingDeadband", "Thermostat refr. deadb. (ºC) :", "dspThermostatCoolingDeadband"},
              {"lblThermostatCoolingDbActive", "Thermostat refr. deadb. act. :", "dspThermostatCoolingDeadbandActive"}},
             1, 180, 100);
    fillRows(group(p, "GroupBox20", QStringLiteral("Common data"), 315, 268, 308, 160),
             {{"lblSampleCounter", "Sample counter :", "dspSampleCounter"},
              {"lblTemperatureTrend", "Temperature trend :", "dspTemperatureTrend"},
              {"lblAvgRoom", "Average room temp. (ºC) :", "dspAvgRoomTemerature"},
              {"lblAvgRoomXTime", "Average room temp. 2 (ºC) :", "dspAvgRoomTemeratureXTime"},
              {"lblAvgInlet", "Average water temp. (ºC) :", "dspAvgInletTemerature"},
              {"lblVersionInfo", "Software version :", "dspVersionInfo"},
              {"lblRemoteCounter", "Remote counter :", "dspRemoteCounter"},
              {"lblVentilatorSpeed2", "Activator speed (rpm) :", "dspVentilatorSpeed2"}},
             1, 180, 100);
    // Seven rows in two columns make four lines, the last ending at 20 + 3 * 17 + 16 = 87 in a
    // group 94 high, so one more row still fits but a ninth would not.
    fillRows(group(p, "GroupBox23", QStringLiteral("Heating"), 3, 431, 620, 94),
             {{"StaticText141", "Autoboost enabled :", "dspAutoboostEnabled"},
              {"StaticText138", "Autoboost deadband (ºC) :", "dspAutoboostDeadband"},
              {"StaticText137", "Autoboost wait time (h) :", "dspAutoboostWaitTime"},
              {"StaticText136", "Autoboost counter (h:m) :", "dspAutoboostCounter"},
              {"StaticText135", "Autoboost start enabled :", "dspAutoboostStrartEnabled"},
              {"StaticText134", "AutoTSet extra speed (%) :", "dspAutoTSetPWMExtra"},
              {"StaticText129", "AutoTSet min. water (ºC) :", "dspAutoTSetTKMin"}},
             2, 190, 100);
    fillRows(group(p, "GroupBox22", QStringLiteral("Common settings"), 627, 3, 320, 466),
             {{"lblStartupMode", "Start-up mode :", "sdpStartupMode"},
              {"lblHeatingEnabled", "Heating enabled :", "dspHeatingEnabled"},
              {"lblCoolingEnabled", "Refresh enabled :", "dspCoolingEnabled"},
              {"lblButtonEnabled", "Button enabled :", "dspButtonEnabled"},
              {"lblBlowResidualHeat", "Blow residual heat :", "dspBlowResidualHeat"},
              {"lblFrostEnabled", "Frost protection enabled :", "sdpFrostprotectionEnabled"},
              {"lblFrostTemp", "Frost protection temp. (ºC) :", "dspFrostprotectionTemp"},
              {"lblFrostDeadband", "Frost protection deadb. (ºC) :", "dspFrostprotectionDeadband"},
              {"lblFrostDbActive", "Frost deadband active :", "dspDeadbandFrostprotectionActive"},
              {"lblMinVentilatorPWM", "Minimum activator speed (%) :", "dspnMinVentilatorPWM"},
              {"lblVentilatorType", "Activator type :", "sdpVentilatorTypeSelected"},
              {"lblMyNetworkID", "Network ID :", "dspMyNetworkID"},
              {"lblMyNetworkGroupID", "Network group :", "dspMyNetworkGroupID"},
              {"lblSendChange", "Send change to network :", "dspSendChangeToNetwork"},
              {"lblConnectorPins", "Connector pins :", "dspConnectorPins"},
              {"lblOutput1", "Output 1 :", "dspOutput1"},
              {"lblOutput2", "Output 2 :", "dspOutput2"},
              {"lblStatus", "Status :", "dspStatus"},
              {"lblAnalogInput", "Analog input mode :", "dspAnalogInput"},
              {"lblPipesystem", "Pipe system :", "dspPipesystem"},
              {"lblAutologMode", "Autolog mode active :", "dspAutologModeActive"},
              {"lblProdYearWeek", "Production year / week :", "dspProdYearWeek"},
              {"lblProdBatch", "Production batch :", "dspProdBatch"},
              {"lblProdSerialNr", "Serial number :", "dpsProdSerialNr"},
              {"lblTestinfo", "Test info :", "dspTestinfo"},
              {"lblTestresult", "Test result :", "dspTestresult"}},
             1, 180, 120);
}

// Adds the write buttons and the shared settings panel; the setting fields themselves are not
// created here. common must still have its tab page as parent, because the network panel is
// attached to that page.
void buildSettingsPages(QWidget *temp, QWidget *act, QWidget *common, QWidget *form)
{
    // The settings panel covers the bottom of these three pages (from y 604 of the window).
    // The row-9 "Write" buttons, under row 9 of each page.
    button(temp, "btnWritePartialTempSettings", QStringLiteral("Write"), 470, 382, 106, 25);
    button(act, "btnWritePartialActivatorSettings", QStringLiteral("Write"), 524, 382, 153, 25);
    // A sibling of the common settings panel, not a child. build() shortens that panel to end at y
    // 358, which leaves room for this one from y 362; at the panel's normal height of 568 the two
    // would overlap.
    auto *net = new TPanel(QStringLiteral("PanelNetwork"), common->parentWidget(), Clr::White, true);
    net->setGeometry(600, 362, 340, 120);
    label(net, QStringLiteral("lblNetwork"), QStringLiteral("Network ID and group"), 10, 8, 300, 18);
    button(net, "btnWriteNetworkID", QStringLiteral("Write"), 250, 40, 80, 25);
    button(net, "btnWriteNetworkGroupID", QStringLiteral("Write"), 250, 76, 80, 25);

    // The parent is the form, not a page, so one set of buttons can serve several tabs. It has to
    // be created after the tab widget to lie above it. It starts hidden, and nothing here ties its
    // visibility to the selected tab.
    auto *sp = group(form, "SettingsPanel", QString(), 10, 604, 941, 76);
    button(sp, "btnWrtEeprom", QStringLiteral("Write all settings from PC to HXQ PRO"), 8, 10, 300, 27);
    button(sp, "btnWritePariallyToEEProm", QStringLiteral("Write only this tabpagedata to HXQ PRO"), 8, 42, 300, 27);
    button(sp, "btnReadEEPromSettings", QStringLiteral("Read settings from HXQ PRO to PC"), 318, 10, 300, 27);
    button(sp, "btnCompareEEProm", QStringLiteral("Compare settings from HXQ PRO with PC"), 318, 42, 300, 27);
    button(sp, "btnCancelWriteToEEProm", QStringLiteral("Cancel write settings from PC to HXQ PRO"), 628, 10, 300, 27);
    sp->hide();
}

// Puts the settings tables on the left and the log files on the right, with the checkbox below
// both: the groups end at y 523 and it starts at 530.
void buildSettingsLogfilesPage(QWidget *p)
{
    auto *gs = group(p, "GroupBox10", QStringLiteral("Settings"), 3, 3, 460, 520);
    auto *tables = new TFileListBox(QStringLiteral("TableFileListBox"), QStringLiteral("*.hxqp"), gs);
    tables->setGeometry(10, 56, 440, 400);
    (new TLogfilesGroup(p))->setGeometry(470, 3, 475, 520);
    auto *cb2 = new QCheckBox(QStringLiteral("Automatically read eeprom after connection"), p);
    cb2->setObjectName(QStringLiteral("CheckBox2"));
    cb2->setGeometry(10, 530, 400, 24);
}

// Holds the manuals, communication and mode controls on the left and the version text on the
// right.
void buildOtherPage(QWidget *p)
{
    auto *man = group(p, "GroupBox12", QStringLiteral("Manuals"), 3, 3, 300, 260);
    auto *manuals = new TFileListBox(QStringLiteral("UserManualListBox"), QStringLiteral("*.pdf"), man);
    manuals->setGeometry(10, 22, 280, 190);
    button(man, "btnOpenUsermanual", QStringLiteral("Open selected manual"), 10, 220, 280, 28);

    auto *com = group(p, "GroupBox13", QStringLiteral("Communication info"), 3, 270, 300, 140);
    button(com, "btnOpenCommunicationBox", QStringLiteral("Open communciation box"), 10, 24, 280, 28);
    button(com, "btnOpenWindowsDeviceManagement", QStringLiteral("Open windows device management"), 10, 60, 280, 28);
    button(com, "BitBtn3", QStringLiteral("Open Inifile"), 10, 96, 280, 28);

    auto *mode = new TRadioGroup(QStringLiteral("ModeBox"), QStringLiteral("Mode"),
                                 {QStringLiteral("HXQ PRO"), QStringLiteral("SOLMARA")}, p);
    mode->setGeometry(3, 418, 300, 80);
    // Selects "HXQ PRO" as the start value; the index follows the order of the list above, so
    // reordering it changes the default.
    mode->setItemIndex(0);
    auto *ign = new QCheckBox(QStringLiteral("Ignore Error Messages"), p);
    ign->setObjectName(QStringLiteral("bFlagIgnoreErrors5"));
    ign->setGeometry(10, 508, 290, 24);

    auto *ver = group(p, "GroupBox14", QStringLiteral("Version Info"), 312, 3, 633, 555);
    auto *memo = new QPlainTextEdit(ver);
    memo->setObjectName(QStringLiteral("VersionInfo"));
    memo->setReadOnly(true);
    memo->setGeometry(10, 22, 613, 480);
    button(ver, "UpgradeButton", QStringLiteral("Check for latest version"), 10, 512, 613, 32);

    // Never laid out and hidden at once: this editor serves as a text store on the page, not as
    // something to look at.
    auto *def = new QPlainTextEdit(p);
    def->setObjectName(QStringLiteral("DefaultTableMemo"));
    def->hide();
}

// Creates four hidden panels that each span 1207 by 683 from the form's corner. build() calls this
// last so that a shown panel lies over the top bar, the tabs and the settings panel. They share
// one rectangle, so of several visible ones the last in the table is on top.
void buildErrorPanels(QWidget *form)
{
    // dip selects the dipswitch picture; for the other entries the picture follows from their
    // position in the table.
    struct Err { const char *panel, *center, *box, *text; quint32 color; bool dip; };
    const Err errs[] = {
        {"dspErrorPanel", "Error1Center", "bFlagIgnoreErrors3", "Select activator type", Clr::Blue, true},
        {"dspErrorPanel2", "Error2Center", "bFlagIgnoreErrors4", "Check watersensor", Clr::Red, false},
        {"dspErrorPanel3", "Error3Center", "bFlagIgnoreErrors", "< Check roomsensor >", Clr::Red, false},
        {"dspErrorPanel4", "Error4Center", "bFlagIgnoreErrors2", "Activator output error", Clr::Red, false},
    };
    int k = 0;
    for (const Err &e : errs) {
        auto *panel = new TPanel(QLatin1String(e.panel), form, Clr::White);
        panel->setGeometry(0, 0, 1207, 683);
        // k is raised here, before its other uses, so it counts from 1 for the strip, picture and
        // text of this panel. Moving the increment would change those names and the picture choice
        // below.
        auto *strip = new TPanel(QStringLiteral("ErrorStrip%1").arg(++k), panel, Clr::Orange);
        strip->setGeometry(0, 0, 1207, 34);
        auto *box = new QCheckBox(QStringLiteral("Ignore Error Messages"), strip);
        box->setObjectName(QLatin1String(e.box));
        box->setGeometry(10, 5, 260, 24);
        auto *center = new TPanel(QLatin1String(e.center), panel, Clr::White);
        center->setGeometry(303, 120, 600, 420);
        // The second entry (k = 2) gets the water sensor, the third the room sensor, and the
        // fourth falls through to the activator. Reordering the table without changing these
        // numbers would pair a message with the wrong picture.
        const TPicture::Kind kind = e.dip ? TPicture::DipSwitch
                                  : (k == 2 ? TPicture::WaterSensor : k == 3 ? TPicture::RoomSensor : TPicture::Activator);
        auto *pic = new TPicture(QStringLiteral("ErrorImage%1").arg(k), kind, center);
        pic->setGeometry(200, 10, 200, 250);
        auto *msg = new QLabel(QLatin1String(e.text), center);
        msg->setObjectName(QStringLiteral("ErrorText%1").arg(k));
        msg->setAlignment(Qt::AlignCenter);
        msg->setGeometry(0, 280, 600, 60);
        msg->setFont(bigFont(32));
        Ctl::setFontColor(msg, e.color);
        panel->hide();
    }
}
}

namespace MainFormUi {
// Call it once per form: a second call would add another set of controls with the same names, and
// a lookup by name could then find either.
void build(QWidget *form)
{
    buildTopBar(form);
    auto *tabs = new QTabWidget(form);
    tabs->setObjectName(QStringLiteral("PageControl2"));
    tabs->setGeometry(123, 80, 961, 600);
    QWidget *main = page(tabs, "TabSheet1", QStringLiteral("HXQ PRO"), "PanelTabRIDEDI");
    QWidget *info = page(tabs, "TabSheet4", QStringLiteral("Info"), "PanelTabInfo");
    QWidget *temp = page(tabs, "TabSheet6", QStringLiteral("Temp settings"), "PanelTabTemperatureSettings");
    QWidget *act = page(tabs, "TabSheet5", QStringLiteral("Activator settings"), "PanelActivatorSettings");
    QWidget *common = page(tabs, "TabSheet2", QStringLiteral("Common settings"), "PanelCommonSettings");
    QWidget *logs = page(tabs, "TabSheet8", QStringLiteral("Settings / logfiles"), "PanelSettingsLogfiles");
    QWidget *other = page(tabs, "TabSheet7", QStringLiteral("Other"), "PanelOther");
    // Overrides the size set by page() to make room for the network panel that buildSettingsPages
    // adds below.
    common->setGeometry(2, 2, 951, 356);
    buildMainPage(main);
    buildInfoPage(info);
    buildSettingsPages(temp, act, common, form);
    buildSettingsLogfilesPage(logs);
    buildOtherPage(other);
    buildErrorPanels(form);
}

// Entry i belongs to entry i of boostDisplays(), for example StaticText23 and dspBoostQueTime at
// index 0, so both lists must change together. The first thirteen are in GroupBox19, the last
// seven in GroupBox23.
const QStringList &boostLabels()
{
    // Split once, on the first call; the returned reference stays valid until the program ends.
    // The pieces of the literal are joined as they stand, so each one but the last needs its
    // trailing space or two names would merge.
    static const QStringList l = QStringLiteral(
        "StaticText23 StaticText27 StaticText10 StaticText17 StaticText33 StaticText25 StaticText29 StaticText5 "
        "StaticText30 StaticText140 StaticText142 StaticText139 StaticText144 StaticText141 StaticText138 "
        "StaticText137 StaticText136 StaticText135 StaticText134 StaticText129").split(QLatin1Char(' '));
    return l;
}

// These names must match the display names in the tables of buildInfoPage, in the order of
// boostLabels().
const QStringList &boostDisplays()
{
    static const QStringList l = QStringLiteral(
        "dspBoostQueTime dspBoostTime dspPWMBoost dspBoostStatus dspHeatingBoostTimeToGo dspHeatingBoostTime1 "
        "dspHeatingBoostTime2 dspBoostQueTimeToGo dspBoostQueTimeLoaded dspAutoTSetModeActive dspAutoTSetCounter1 "
        "dspAutoTSetCounter2 dspAutoTSetMem dspAutoboostEnabled dspAutoboostDeadband dspAutoboostWaitTime "
        "dspAutoboostCounter dspAutoboostStrartEnabled dspAutoTSetPWMExtra dspAutoTSetTKMin").split(QLatin1Char(' '));
    return l;
}
}

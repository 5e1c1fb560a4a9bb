// Window layout per device variant, and the variant chosen by hand.
#include "Colors.h"
#include "Controls.h"
#include "MainForm.h"
#include "MainFormUi.h"
#include "SettingsPages.h"
#include <QCheckBox>
#include <QTabWidget>

namespace {
struct Variant {
    const char *tab, *frame;
    bool calculate;
    int modesHeight;
    bool btnHeating, gbHeat, gbRef, setpoint, tset123;
    bool boostEnabled;
    const char *headings[3];
    bool colTset, colTmod, colTrdeadband, colBoost, colComfort, colVentBoost;
    int activators;   // 0 HXQ PRO names, 1 empty, 2 Solmara names
    int panel14;      // 0 hidden, 1 shown, 2 shown and moved onto Shape16
    bool edit140Wide, coolingNotes, groupBox9, autoboost, setpointItem;
    const char *table;
};

const Variant kVariants[6] = {
    /*0*/ {"HXQ PRO", "HXQ PRO", true, 198, true, false, false, true, false, true, {"Tsetpoint", "Tmodulate", "Tdeadb"},
           true, true, true, true, true, true, 0, 0, true, true, false, true, false, "StandardTabel.hxqp"},
    /*1*/ {"HXQ PRO", "HXQ PRO", true, 198, true, false, false, true, false, true, {"Tsetpoint", "Tmodulate", "Tdeadb"},
           true, true, true, true, true, true, 0, 0, true, true, false, true, false, "StandardTabel.hxqp"},
    /*2*/ {"SOLMARO H", "SOLMARO HEATING", false, 63, false, true, false, false, false, true, {"Tsetpoint", "Tmodulate", "Tdeadb"},
           false, false, false, false, false, false, 2, 2, false, false, false, true, true, "Solmaro2_H.hxqp"},
    /*3*/ {"HXQ PRO TH", "HXQ PRO with Thermostate mode", true, 63, false, true, true, true, true, false, {"Temp 1", "Temp 2", "Temp 3"},
           true, true, true, false, true, false, 1, 1, false, false, true, false, false, "StandardTabel.hxqp"},
    /*4*/ {"SOLMARO HC", "SOLMARO HEATING REFRESCH", false, 63, false, true, true, false, false, true, {"Tsetpoint", "Tmodulate", "Tdeadb"},
           false, false, false, false, false, false, 2, 2, false, false, false, true, true, "Solmaro2_HC.hxqp"},
    /*5*/ {"SOLMARO TH", "SOLMARO THERMOSTATE MODE", false, 63, false, true, true, true, false, true, {"Tsetpoint", "Tmodulate", "Tdeadb"},
           false, false, true, false, false, false, 2, 2, false, false, false, true, true, nullptr},
};

// Text colour of an enabled label (a disabled one keeps its greyed text), readable on its background.
void setLabelText(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, QPalette::WindowText, bgr(colour));
    w->setPalette(p);
}

const char *kHxqActivators[] = {"QV16/20/21", "QV25/26/30/31", "QV20/21 PRO", "QV25/26/30/31 PRO", "QV20/21 PRO ver 2",
                                "QV25/26/30/31 PRO ver 2"};
const char *kSolmaraActivators[] = {"4 vent 8cm", "8 vent 8cm", "12 vent 8cm", "4 vent 12cm", "8 vent 12cm", "12 vent 12cm"};
}

void TForm1::applyVariantLayout(HXQPLUSUNITS &unit)
{
    HXQPLUSINFO &i = unit.UnitInfo;
    if (i.nDeviceType == i.nShownDeviceType) return;
    i.nShownDeviceType = i.nDeviceType;
    if (m_settingsMemory->autoRead()) state.bAutoReadEEPromRequest = true;
    if (i.nDeviceType < 0 || i.nDeviceType > 5) return;
    const Variant &v = kVariants[i.nDeviceType];

    Ctl::setTabText(ctl<QTabWidget>(QStringLiteral("PageControl2")), 0, QLatin1String(v.tab));
    setText(QStringLiteral("GroupBox16"), QLatin1String(v.frame));
    setVisible(QStringLiteral("BitBtn4"), v.calculate);
    QWidget *modes = ctl(QStringLiteral("GroupBox1"));
    modes->resize(modes->width(), v.modesHeight);
    setVisible(QStringLiteral("btnHeating"), v.btnHeating);
    setVisible(QStringLiteral("GBHeat"), v.gbHeat);
    setVisible(QStringLiteral("GBRef"), v.gbRef);
    setVisible(QStringLiteral("GroupBox6"), v.setpoint);
    setVisible(QStringLiteral("dspSetpointTemp"), v.setpoint);
    for (const char *n : {"StaticText146", "dspSetpointTemp1", "dspSetpointTemp2", "dspSetpointTemp3"})
        setVisible(QLatin1String(n), v.tset123);
    for (const QString &n : MainFormUi::boostLabels()) {
        setEnabled(n, v.boostEnabled);
        setColor(n, v.boostEnabled ? Clr::Red : Clr::White);
        setLabelText(ctl(n), v.boostEnabled ? Clr::White : Clr::Black);
    }
    for (const QString &n : MainFormUi::boostDisplays()) setEnabled(n, v.boostEnabled);
    m_pagesLook.variant = i.nDeviceType;
    if (settingsPages->isBuilt()) variantLookOfSettingsPages(i.nDeviceType);
    {
        QStringList items = SettingsPages::analogInputItems();
        if (v.setpointItem) items << QStringLiteral("Temperature Setpoint");
        settingsPages->setItems(*EEPromMap::byControl(QStringLiteral("nAnalogInputMode")), items);
    }
    if (v.table) readSettingsTable(state.sSettingsDir + QLatin1String(v.table));
}

void TForm1::variantLookOfSettingsPages(int deviceType)
{
    const Variant &v = kVariants[deviceType];
    SettingsPages &pages = *settingsPages;
    setText(QStringLiteral("StaticText70"), QLatin1String(v.headings[0]));
    setText(QStringLiteral("StaticText71"), QLatin1String(v.headings[1]));
    setText(QStringLiteral("StaticText72"), QLatin1String(v.headings[2]));

    auto column = [&](std::initializer_list<const char *> names, bool temp, std::initializer_list<int> cols, bool on) {
        for (const char *n : names) setVisible(QLatin1String(n), on);
        for (int r = 0; r <= 9; ++r)
            for (int c : cols)
                if (QWidget *w = temp ? pages.tempSettingEdit(r, c) : pages.ventilatorSettingEdit(r, c)) w->setVisible(on);
    };
    column({"Shape22", "StaticText70", "StaticText77"}, true, {0}, v.colTset);
    column({"Shape21", "StaticText71", "StaticText78"}, true, {1}, v.colTmod);
    column({"Shape20", "StaticText72", "StaticText79"}, true, {2}, v.colTrdeadband);
    column({"Shape2", "StaticText73", "StaticText83", "StaticText74", "StaticText84"}, true, {6, 7}, v.colBoost);
    column({"Shape3", "StaticText47", "StaticText52", "StaticText67"}, false, {0}, v.colComfort);
    column({"Shape23", "StaticText48", "StaticText53", "StaticText86"}, false, {1}, v.colVentBoost);

    for (int k = 0; k < 6; ++k) {
        const QString text = v.activators == 0 ? QLatin1String(kHxqActivators[k])
                           : v.activators == 2 ? QLatin1String(kSolmaraActivators[k]) : QString();
        setText(QStringLiteral("act%1").arg(k + 1), text);
    }
    setVisible(QStringLiteral("Panel14"), v.panel14 != 0);
    if (v.panel14 == 2) ctl(QStringLiteral("Panel14"))->move(ctl(QStringLiteral("Shape16"))->pos());
    QWidget *e = ctl(QStringLiteral("Edit140"));
    e->setGeometry(v.edit140Wide ? 172 : 348, e->y(), v.edit140Wide ? 501 : 329, e->height());
    setVisible(QStringLiteral("Edit142"), v.coolingNotes);
    setVisible(QStringLiteral("Edit141"), v.coolingNotes);
    for (const char *n : {"Edit88", "Edit89", "Edit90", "Edit94", "Edit95", "Edit96"}) setVisible(QLatin1String(n), true);
    setVisible(QStringLiteral("GroupBox9"), v.groupBox9);
    for (const char *n : {"bAutoBoostEnabled", "fAutoboostDeadband", "nAutoboostTime", "panelautoboostenabled",
                          "panelautoboostdeadband", "panelautoboosttime", "StaticText132", "StaticText133"})
        setEnabled(QLatin1String(n), v.autoboost);
}

void TForm1::ModeBoxClick()
{
    const int item = ctl<TRadioGroup>(QStringLiteral("ModeBox"))->itemIndex();
    if (item != 0 && item != 1) return;
    setConnectionStatus(Status::Connected);
    link->live().current().UnitInfo.nDeviceType = item == 0 ? 1 : 4;
}

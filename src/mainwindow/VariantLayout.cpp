// Window layout per device variant, and the variant chosen by hand.
#include "Colors.h"
#include "Controls.h"
#include "MainForm.h"
#include "MainFormUi.h"
#include "SettingsModel.h"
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
    bool setpointItem;   // "Temperature Setpoint" among the analog input's items
    const char *table;   // the variant's default table
};

const Variant kVariants[6] = {
    /*0*/ {"HXQ PRO", "HXQ PRO", true, 198, true, false, false, true, false, true, false, "StandardTabel.hxqp"},
    /*1*/ {"HXQ PRO", "HXQ PRO", true, 198, true, false, false, true, false, true, false, "StandardTabel.hxqp"},
    /*2*/ {"SOLMARO H", "SOLMARO HEATING", false, 63, false, true, false, false, false, true, true, "Solmaro2_H.hxqp"},
    /*3*/ {"HXQ PRO TH", "HXQ PRO with Thermostate mode", true, 63, false, true, true, true, true, false, false, "StandardTabel.hxqp"},
    /*4*/ {"SOLMARO HC", "SOLMARO HEATING REFRESCH", false, 63, false, true, true, false, false, true, true, "Solmaro2_HC.hxqp"},
    /*5*/ {"SOLMARO TH", "SOLMARO THERMOSTATE MODE", false, 63, false, true, true, true, false, true, true, nullptr},
};

// Text colour of an enabled label (a disabled one keeps its greyed text), readable on its background.
void setLabelText(QWidget *w, quint32 colour)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, QPalette::WindowText, bgr(colour));
    w->setPalette(p);
}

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
    settingsPages->layoutForVariant(i.nDeviceType);
    QStringList items = SettingsModel::analogInputItems();
    if (v.setpointItem) items << QStringLiteral("Temperature Setpoint");
    settingsModel->setItems(*EEPromMap::byControl(QStringLiteral("nAnalogInputMode")), items);
    if (v.table) readSettingsTable(state.sSettingsDir + QLatin1String(v.table));
}

void TForm1::ModeBoxClick()
{
    const int item = ctl<TRadioGroup>(QStringLiteral("ModeBox"))->itemIndex();
    if (item != 0 && item != 1) return;
    link->setConnectionStatus(ConnectionStatus::Connected);
    link->live().current().UnitInfo.nDeviceType = item == 0 ? 1 : 4;
}

// Window layout per device variant, and the variant chosen by hand.
#include "Colors.h"
#include "Controls.h"
#include "DeviceVariants.h"
#include "MainForm.h"
#include "MainFormUi.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include <QCheckBox>
#include <QTabWidget>

namespace {
// Text colour of an enabled label (a disabled one keeps its greyed text), readable on its background.
void setLabelText(QWidget *w, quint32 colour)
{
    // Works on a copy of the palette and leaves its Disabled group alone, which is what keeps the
    // greyed text.
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, QPalette::WindowText, bgr(colour));
    w->setPalette(p);
}

}

// Rearranges the window from the table row of the unit's device type, and does so once per change
// of type.
void TForm1::applyVariantLayout(HXQPLUSUNITS &unit)
{
    HXQPLUSINFO &i = unit.UnitInfo;
    if (i.nDeviceType == i.nShownDeviceType) return;
    // Noted before the lookup, so an unknown type is not tried again on each call; the window then
    // keeps the layout it had. The EEPROM read below is requested for unknown types as well.
    i.nShownDeviceType = i.nDeviceType;
    if (m_settingsMemory->autoRead()) state.bAutoReadEEPromRequest = true;
    const DeviceVariants::Variant *row = DeviceVariants::byDeviceType(i.nDeviceType);
    if (!row) return;
    const DeviceVariants::Variant &v = *row;

    Ctl::setTabText(ctl<QTabWidget>(QStringLiteral("PageControl2")), 0, QLatin1String(v.tab));
    setText(QStringLiteral("GroupBox16"), QLatin1String(v.frame));
    setVisible(QStringLiteral("BitBtn4"), v.calculate);
    QWidget *modes = ctl(QStringLiteral("GroupBox1"));
    modes->resize(modes->width(), v.modesHeight);
    setVisible(QStringLiteral("btnHeating"), v.heatingButton);
    setVisible(QStringLiteral("GBHeat"), v.heatingLevels);
    setVisible(QStringLiteral("GBRef"), v.refreshLevels);
    setVisible(QStringLiteral("GroupBox6"), v.setpoint);
    setVisible(QStringLiteral("dspSetpointTemp"), v.setpoint);
    for (const char *n : {"StaticText146", "dspSetpointTemp1", "dspSetpointTemp2", "dspSetpointTemp3"})
        setVisible(QLatin1String(n), v.setpoints123);
    for (const QString &n : MainFormUi::boostLabels()) {
        setEnabled(n, v.boostItems);
        setColor(n, v.boostItems ? Clr::Red : Clr::White);
        setLabelText(ctl(n), v.boostItems ? Clr::White : Clr::Black);
    }
    for (const QString &n : MainFormUi::boostDisplays()) setEnabled(n, v.boostItems);
    settingsPages->layoutForVariant(v);
    // The map entry is dereferenced unchecked, so the control name must exist in EEPromMap.
    settingsModel->setItems(*EEPromMap::byControl(QStringLiteral("nAnalogInputMode")), DeviceVariants::analogInputItems(v));
    // Variants without a default table keep the settings already loaded.
    if (v.defaultTable) readSettingsTable(state.sSettingsDir + QLatin1String(v.defaultTable));
}

void TForm1::ModeBoxClick()
{
    const int item = ctl<TRadioGroup>(QStringLiteral("ModeBox"))->itemIndex();
    // Other indexes, such as -1 for no choice, change nothing.
    if (item != 0 && item != 1) return;
    link->setConnectionStatus(ConnectionStatus::Connected);
    // The first item gives device type 1, the second type 4. Only the live record changes here;
    // applyVariantLayout does the layout when it is next called with that record and finds the
    // type different from the one shown.
    link->live().current().UnitInfo.nDeviceType = item == 0 ? 1 : 4;
}

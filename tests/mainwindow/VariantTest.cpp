// Window layout per device variant and the variant chosen by hand.
#include "MainWindowFixture.h"
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

using namespace MwTest;

using Variants = MainWindowTest;

// Drives InfoClick once per device type and checks the resulting captions, visibility, positions
// and table request. The rows run on one window, so each also proves that the layout undoes what
// the previous row left behind, such as the button that types 0 and 1 show and type 3 hides.
TEST_F(Variants, LayoutPerDeviceType)
{
    auto w = start(UserLevel::Developer);
    SettingPages pages;
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    // A reference into the live data, so writing nDeviceType below is what InfoClick sees, and
    // nShownDeviceType can be read back through it.
    auto &info = form().link->live().current().UnitInfo;
    auto *tabs = form().ctl<QTabWidget>("PageControl2");
    auto *analog = qobject_cast<TRadioGroup *>(control("nAnalogInputMode"));

    const struct {
        // One flag can stand for several controls: boostCol covers temp[3][6], temp[3][7] and
        // vent[5][1], while comfort covers only vent[5][0]. They are separate because type 3 hides
        // the former and shows the latter.
        int type; const char *tab, *frame; int modes; bool heat, ref, setpoint, tset, tmod, trdb, boostCol, comfort, calc;
        const char *heading, *act1; int edit140Left; int analogItems; const char *table;
    } cases[] = {
        {3, "HXQ PRO TH", "HXQ PRO with Thermostate mode", 63, true, true, true, true, true, true, false, true, true, "Temp 1", "", 348, 6, "StandardTabel.hxqp"},
        {2, "SOLMARO H", "SOLMARO HEATING", 63, true, false, false, false, false, false, false, false, false, "Tsetpoint", "4 vent 8cm", 348, 7, "Solmaro2_H.hxqp"},
        {4, "SOLMARO HC", "SOLMARO HEATING REFRESCH", 63, true, true, false, false, false, false, false, false, false, "Tsetpoint", "4 vent 8cm", 348, 7, "Solmaro2_HC.hxqp"},
        {5, "SOLMARO TH", "SOLMARO THERMOSTATE MODE", 63, true, true, true, false, false, true, false, false, false, "Tsetpoint", "4 vent 8cm", 348, 7, nullptr},
        {1, "HXQ PRO", "HXQ PRO", 198, false, false, true, true, true, true, true, true, true, "Tsetpoint", "QV16/20/21", 172, 6, "StandardTabel.hxqp"},
        {0, "HXQ PRO", "HXQ PRO", 198, false, false, true, true, true, true, true, true, true, "Tsetpoint", "QV16/20/21", 172, 6, "StandardTabel.hxqp"},
    };
    // Neighbouring rows must differ in type, because InfoClick skips the layout when the type is
    // unchanged. Types 1 and 0 expect the same look, yet going from 1 to 0 still requests the
    // table again.
    for (const auto &c : cases) {
        pages.tables.clear();
        info.nDeviceType = c.type;
        form().InfoClick();
        SCOPED_TRACE(c.type);
        EXPECT_EQ(info.nShownDeviceType, c.type);
        EXPECT_EQ(tabs->tabText(0), c.tab);
        EXPECT_EQ(text("GroupBox16"), c.frame);
        EXPECT_EQ(form().ctl("GroupBox1")->height(), c.modes);
        // The height doubles as the key here: 198 goes with a visible btnHeating (types 0 and 1),
        // 63 with a hidden one.
        EXPECT_EQ(visible("btnHeating"), c.modes == 198);
        EXPECT_EQ(visible("GBHeat"), c.heat);
        EXPECT_EQ(visible("GBRef"), c.ref);
        EXPECT_EQ(visible("GroupBox6"), c.setpoint);
        EXPECT_EQ(visible("dspSetpointTemp"), c.setpoint);
        EXPECT_EQ(visible("BitBtn4"), c.calc);
        EXPECT_EQ(visible("StaticText146"), c.type == 3);
        // isHidden reports the widget's own hidden state, so the check holds even if a parent page
        // is not on screen.
        EXPECT_EQ(!pages.temp[4][0]->isHidden(), c.tset);
        EXPECT_EQ(!pages.temp[9][1]->isHidden(), c.tmod);
        EXPECT_EQ(!pages.temp[0][2]->isHidden(), c.trdb);
        EXPECT_EQ(!pages.temp[3][6]->isHidden(), c.boostCol);
        EXPECT_EQ(!pages.temp[3][7]->isHidden(), c.boostCol);
        EXPECT_EQ(!pages.vent[5][0]->isHidden(), c.comfort);
        EXPECT_EQ(!pages.vent[5][1]->isHidden(), c.boostCol);
        EXPECT_EQ(text("StaticText70"), c.heading);
        EXPECT_EQ(text("act1"), c.act1);
        EXPECT_EQ(control("Edit140")->x(), c.edit140Left);
        EXPECT_EQ(visible("Edit141"), c.type <= 1);
        EXPECT_EQ(visible("GroupBox9"), c.type == 3);
        EXPECT_EQ(visible("Panel14"), c.type >= 2);
        // Types 2, 4 and 5 move the panel onto Shape16; type 3 shows it too, but its position is
        // not checked.
        if (c.type == 2 || c.type >= 4) {
            EXPECT_EQ(control("Panel14")->pos(), control("Shape16")->pos());
        }
        EXPECT_EQ(enabled("StaticText23"), c.type != 3);
        EXPECT_EQ(color("StaticText23"), c.type == 3 ? 0xFFFFFFu : 0x0000FFu);
        EXPECT_EQ(enabled("dspAutoboostCounter"), c.type != 3);
        EXPECT_EQ(analog->count(), c.analogItems);
        // The item count switches between 6 and 7, and no item may be left selected after the
        // layout.
        EXPECT_EQ(analog->itemIndex(), -1);
        // Comparing the whole list also catches a second request; type 5 has a null table and must
        // request none.
        EXPECT_EQ(pages.tables, c.table ? QStringList{c.table} : QStringList{});
    }
}

TEST_F(Variants, SameTypeNoLayoutAndOtherTypesOnlyRemember)
{
    auto w = start(UserLevel::Developer);
    SettingPages pages;
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    auto &info = form().link->live().current().UnitInfo;
    info.nDeviceType = 2;
    form().InfoClick();
    ASSERT_EQ(pages.tables.size(), 1);
    form().InfoClick();
    EXPECT_EQ(pages.tables.size(), 1);   // nothing changes while the type stays
    // The type did change to 2 above, but without auto read that raises no request.
    EXPECT_FALSE(form().state.bAutoReadEEPromRequest);

    form().ctl<QCheckBox>("CheckBox2")->setChecked(true);
    EXPECT_TRUE(form().settingsMemory()->autoRead());
    // Type 6 has no layout of its own: it is remembered as shown and triggers the automatic read,
    // while the table count and the tab caption stay as type 2 left them.
    info.nDeviceType = 6;
    form().InfoClick();
    EXPECT_EQ(info.nShownDeviceType, 6);
    EXPECT_TRUE(form().state.bAutoReadEEPromRequest);
    EXPECT_EQ(pages.tables.size(), 1);
    EXPECT_EQ(form().ctl<QTabWidget>("PageControl2")->tabText(0), "SOLMARO H");
}

TEST_F(Variants, ModeBoxLaysOutWithoutAController)
{
    auto w = start(UserLevel::Developer);
    SettingPages pages;
    {
        BoxCloser closer;
        form().StartupTimerTimer();
    }
    // With the timer stopped, only the explicit Timer1Timer calls below count as ticks.
    form().Timer1->stop();
    pages.tables.clear();
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected);
    // Index 1 selects type 4 and marks the link connected; the next tick does the layout and
    // disconnects again, so a further tick adds no table request.
    form().ctl<TRadioGroup>("ModeBox")->setItemIndex(1);
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Connected);
    EXPECT_EQ(form().link->live().current().UnitInfo.nDeviceType, 4);
    EXPECT_TRUE(pages.tables.isEmpty());   // nothing at the click itself
    form().Timer1Timer();
    EXPECT_EQ(pages.tables, QStringList{"Solmaro2_HC.hxqp"});
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected);
    form().Timer1Timer();
    EXPECT_EQ(pages.tables.size(), 1);
    EXPECT_EQ(form().ctl<QTabWidget>("PageControl2")->tabText(0), "SOLMARO HC");
}

// The settings pages inside the main window: start-up, user levels, variants, link loss.
#include "Cp1252.h"
#include "DefaultTable.h"
#include "MainWindowFixture.h"
#include "SettingWidgets.h"
#include <QCheckBox>

using namespace MwTest;

using SettingsPagesInWindow = MainWindowTest;

namespace {
// Runs the start-up step by a direct call instead of waiting for its timer, then stops the poll
// and log timers, which the step leaves running. From then on the pages change only through what
// the test itself does.
void startUp()
{
    // Has to exist before the step runs: with no usable port the step waits in the communication
    // box for the user, and the test would wait with it.
    BoxCloser closer;
    form().StartupTimerTimer();
    form().Timer1->stop();
    form().LogfileTimer->stop();
}
}

// Takes a fresh window through the same start-up at three levels and compares the default table on
// disk, the fields filled from it and the layout.
TEST_F(SettingsPagesInWindow, StartUpLoadsTheDefaultTableAndLaysOutTheLevel)
{
    struct Case { UserLevel level; bool rowsEnabled, developer; } cases[] = {
        {UserLevel::Customer, false, false}, {UserLevel::Expert, true, false}, {UserLevel::Developer, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        auto w = start(c.level);
        startUp();
        // A byte for byte comparison: lines joined by CR LF, one more CR LF at the end, encoded in
        // code page 1252. A bare LF or a UTF-8 character fails here.
        EXPECT_EQ(TestSupport::readFile(folder.file("settings/StandardTabel.hxqp")),
                  Cp1252::encode(DefaultTable::lines().join("\r\n") + "\r\n"));
        EXPECT_EQ(text("Edit0"), "24.0");
        EXPECT_EQ(text("Edit80"), "255");
        EXPECT_TRUE(form().settingsPages->bHeatingEnabled->isChecked());
        EXPECT_EQ(calculator().StandardSpeedText[1][0], "90");
        EXPECT_EQ(calculator().StandardSpeedText[5][1], "50");
        for (const char *n : {"Edit0", "Edit71", "TempRowLabel8", "Edit86", "VentRowLabel8"}) EXPECT_EQ(enabled(n), c.rowsEnabled) << n;
        // These fields stay open at the three levels, Customer included, so the level must not
        // lock the pages as a whole.
        for (const char *n : {"Edit72", "Edit79", "Edit134", "Edit139"}) EXPECT_TRUE(enabled(n)) << n;
        for (const char *n : {"Edit4", "Edit91", "Shape18", "Shape13", "bFrostProtectionEnabled", "panelfrosttemp", "StaticText131"})
            EXPECT_EQ(visible(n), c.developer) << n;
        // Without the developer columns the rest moves 56 pixels left (404 - 348, and 402 - 346
        // for the shape), and the group box loses 96 pixels of height (198 - 102).
        EXPECT_EQ(control("Edit5")->x(), c.developer ? 404 : 348);
        EXPECT_EQ(control("Shape17")->x(), c.developer ? 402 : 346);
        EXPECT_EQ(control("GroupBox9")->height(), c.developer ? 198 : 102);
        EXPECT_TRUE(visible("Edit140"));
        EXPECT_FALSE(visible("Edit84"));   // row 0 stays under its note
    }
}

TEST_F(SettingsPagesInWindow, VariantTablesAndLinkLoss)
{
    auto w = start(UserLevel::Developer);
    startUp();
    // Written after the start-up, when Edit0 already holds 24.0 from the default table. The 30.0
    // seen later can therefore only come from this variant table.
    TestSupport::writeFile(folder.file("settings/solmaro2_h.HXQP"), "[TEMPPROFILE0]\r\nTSET=30.0\r\n[COMMONSETTINGS]\r\nHEATINGENABLED=1\r\n");
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    HXQPLUSINFO &info = form().link->live().current().UnitInfo;
    info.nDeviceType = 2;
    form().InfoClick();
    EXPECT_EQ(text("Edit0"), "30.0");
    EXPECT_EQ(form().settingsPages->nAnalogInputMode->count(), 7);
    EXPECT_TRUE(TestSupport::dialogs().texts("message").isEmpty());

    info.nDeviceType = 4;   // no such table: reported, the fields stay
    form().InfoClick();
    // The list held no message before this click, so equality also proves that the missing table
    // is reported just once.
    EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList{"Cannot open File"});
    EXPECT_EQ(text("Edit0"), "30.0");

    form().showDisconnected();
    for (const char *n : {"Edit0", "Edit139", "nPipeSystem", "nMyNetworkID", "panelstartupmode"})
        EXPECT_EQ(color(n), TForm1::windowColour()) << n;
}

// The settings pages are built when a settings tab is first shown. Built then, after the
// start-up alone or after a variant and two units as well, they look as pages built with the
// window do.
TEST_F(SettingsPagesInWindow, BuiltWhenFirstShownTheyLookAsBuiltAtTheStart)
{
    // Returns the pages as sorted text, one line per named widget with its visibility, enabled
    // state, geometry, text and colour. The window lives inside the lambda, so two looks never
    // share one.
    auto look = [this](bool atStart, bool units) {
        auto w = start(UserLevel::Developer);
        if (atStart) form().settingsPages->build();
        // The window must be shown, because isVisible() is false for children of a hidden window
        // and the snapshot could not tell hidden fields from visible ones.
        form().show();
        startUp();
        form().link->setConnectionStatus(ConnectionStatus::Connected);
        if (units) {
            HXQPLUSUNITS &u = form().link->live().current();
            u.UnitInfo.nDeviceType = 3;
            u.UnitInfo.nConnectorConfig = 2;
            u.UnitInfo.nVentilatorDipswitch = 5;
            u.UnitInfo.fVersionInfo = 1.5f;
            u.fTemperatureDipswitch = 4;
            u.fTInletMin = 21.5f;
            form().InfoClick();
            u.UnitInfo.nConnectorConfig = 7;   // outside 1 to 4: the last configuration stays
            u.fTInletMin = 23;
            form().InfoClick();
        }
        // Proves that the two runs really take different paths: without an early build() the field
        // must not exist yet, or the comparison would set equal against equal.
        EXPECT_EQ(form().findChild<TSettingEdit *>("Edit8") != nullptr, atStart);
        form().ui.PageControl2->setCurrentIndex(2);   // "Temp settings"
        EXPECT_NE(form().findChild<TSettingEdit *>("Edit8"), nullptr);
        QStringList out;
        for (const char *page : {"PanelTabTemperatureSettings", "PanelActivatorSettings", "PanelCommonSettings", "PanelNetwork"})
            for (QWidget *c : form().ctl(page)->findChildren<QWidget *>())
                if (!c->objectName().isEmpty() && !c->objectName().startsWith("qt_"))   // not Qt's own parts
                    out << QStringLiteral("%1 %2 %3 %4,%5 %6x%7 '%8' %9")
                               .arg(c->objectName())
                               .arg(c->isVisible())
                               .arg(c->isEnabled())
                               .arg(c->x())
                               .arg(c->y())
                               .arg(c->width())
                               .arg(c->height())
                               .arg(Ctl::text(c))
                               .arg(Ctl::color(c), 6, 16);
        // findChildren() follows the order of creation, which may differ between the two ways of
        // building. Sorting leaves only the look to compare.
        out.sort();
        return out.join(u'\n').toStdString();
    };
    for (bool units : {false, true}) {
        const std::string late = look(false, units);
        // Two empty snapshots would be equal as well, so the text must have a plausible size
        // before it is compared.
        ASSERT_GT(late.size(), 10000u);
        EXPECT_EQ(late, look(true, units)) << "units " << units;
    }
}

// The live display of the current unit: texts, colours, panels, shapes.
#include <cmath>
#include "DisplayFormat.h"
#include "MainWindowFixture.h"
#include "SequencerWindow.h"
#include "TextLog.h"
#include <QComboBox>
#include <QLabel>
#include <QCheckBox>

using namespace MwTest;

// Checks how the state of the current unit is turned into texts, colours and visible controls. The
// plain tests call the formatting functions directly; the Display tests write into the live unit
// record, call InfoClick() for one refresh and read the controls back by name. A refresh does
// nothing while the link is disconnected, so the fixture connects it first. Timer1Timer() is the
// other way in: it derives the connection status from nAliveCounter, blanks the displays of a dead
// link and starts the settings read. Colours are written blue, green, red, so 0x0000FF is red.
TEST(TemperatureScale, BlueToRed)
{
    // The scale runs from 5 to 40 and p is the position in whole percent. 21.5 lies at 47.1, taken
    // as 47: 255 - 22 * 10.2 = 30.6, cut to 30 or 0x1E. 15.5 lies at 30 on paper, but 0xD6 (214)
    // fits p = 29, so reordering the floating-point arithmetic can shift a colour by a step.
    const struct { double v; int colour; } cases[] = {
        {-3, 0xFF0000}, {5.0, 0xFF0000}, {10.0, 0xFF8E00}, {22.5, 0x00FF00}, {30.0, 0x00FFD6}, {40.0, 0x0000FF}, {55, 0x0000FF},
        // falling segments: the whole of 255 - (p - 25) * 10.2 is truncated
        {21.5, 0x1EFF00}, {15.5, 0xD6FF00}, {36.0, 0x007AFF},
    };
    for (const auto &c : cases) EXPECT_EQ(DisplayFormat::ConvertTempToColor(40.0, 5.0, c.v), c.colour) << c.v;
    // A scale without width, or a value that is not a number, gives the lower end.
    EXPECT_EQ(DisplayFormat::ConvertTempToColor(20.0, 20.0, 25.0), 0xFF0000);
    EXPECT_EQ(DisplayFormat::ConvertTempToColor(40.0, 5.0, std::nan("")), 0xFF0000);
    // Far beyond any built-in integer type, so a cast to int cannot produce this text. The zeros
    // are padding too: the exact value of the double ends in other digits.
    EXPECT_EQ(DisplayFormat::truncated(1e30), "1000000000000000000000000000000");
    // Cut towards zero; rounding down would give -9.
    EXPECT_EQ(DisplayFormat::truncated(-8.5), "-8");
}

TEST(DisplayTexts, SmallFormats)
{
    // Seconds become hours and minutes without leading zeros: 3900 = 1 * 3600 + 5 * 60. Left-over
    // seconds are dropped, so 59 still reads 0:0.
    EXPECT_EQ(DisplayFormat::autoboostCounter(3900), "1:5");
    EXPECT_EQ(DisplayFormat::autoboostCounter(59), "0:0");
    EXPECT_EQ(DisplayFormat::autoboostCounter(86399), "23:59");
    EXPECT_EQ(DisplayFormat::ventilatorType(3), "QV20/21PRO");
    EXPECT_EQ(DisplayFormat::ventilatorType(7), "N/A");
    EXPECT_EQ(DisplayFormat::analogInputMode(2), "Modeslection");
    EXPECT_EQ(DisplayFormat::analogInputMode(9), "N/A");
    EXPECT_EQ(DisplayFormat::pipeSystem(0), "4");
    // The bits of -1 read as an unsigned 32-bit number, 2^32 - 1.
    EXPECT_EQ(DisplayFormat::unsignedDecimal(-1), "4294967295");
}

class Display : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        form().link->setConnectionStatus(ConnectionStatus::Connected);
        unit().UnitInfo.nDeviceType = 1;
        unit().UnitInfo.nShownDeviceType = 1;
    }
    // Refers to the live record itself, so a test's assignments are what the next refresh shows.
    HXQPLUSUNITS &unit() { return form().link->live().current(); }
    std::unique_ptr<Windows> w;
};

TEST_F(Display, DisconnectedChangesNothing)
{
    form().link->setConnectionStatus(ConnectionStatus::Disconnected);
    unit().fSetpointTemp = 21.5f;
    form().bBlinkPhase = 1;
    form().InfoClick();
    EXPECT_EQ(text("dspSetpointTemp"), "0");
    // The blink phase flips on a working refresh, so an unchanged 1 shows that the refresh stopped
    // before that step as well.
    EXPECT_EQ(form().bBlinkPhase, 1);
}

TEST_F(Display, ValuesTemperaturesAndSensors)
{
    auto &u = unit();
    auto &i = u.UnitInfo;
    // 21.25 is exact in binary and therefore a true tie. The expected 21.3 needs halves rounded
    // up; rounding ties to even would show 21.2.
    u.fSetpointTemp = 21.25f;
    i.fRoomTemperature = 22.5f;
    i.bRoomSensorConnected = 1;
    i.fInletTemperature = 50.f;
    // The flag outranks the value: 50.0 is present but the display must say NOT CONNECTED in red.
    i.bInletSensorConnected = 0;
    i.nProdYear = 13, i.nProdWeek = 7, i.nProdBatch = 5, i.nProdSerialNr = 1234;
    i.nTestInfo = {1, 2, 3, 4, 5};
    i.bTestResultPass = 1;
    i.nUnitPipeSystem = 0;
    // The text rounds this to 4, while the settings page cuts the same value to pick row 3. The
    // two must not share one conversion.
    u.fTemperatureDipswitch = 3.7f;
    i.nAutoboostCounter = 3900;
    u.fUnitFrostprotectionTemp = 8.5f;
    i.cNetworkGroup = 'A';
    i.nNetworkID = 5;
    u.nUnitAnalogInputMode = 4;
    i.nWindowContact = 1;
    u.fTInletMin = 30.f;
    u.fInletDeadband = 1.5f;
    i.nVentilatorSpeed = 850;
    form().InfoClick();
    EXPECT_EQ(text("dspSetpointTemp"), "21.3");
    // 22.5 is halfway between 5 and 40, which is pure green.
    EXPECT_EQ(color("dspRoomTemerature"), 0x00FF00u);
    EXPECT_EQ(text("dspRoomTemerature"), "22.5");
    EXPECT_EQ(text("dspInletTemperature"), "NOT CONNECTED");
    EXPECT_EQ(color("dspInletTemperature"), 0x0000FFu);
    // Fixed widths: two digits each for year and week, three for the batch, five for the serial
    // number.
    EXPECT_EQ(text("dspProdYearWeek"), "1307");
    EXPECT_EQ(text("dspProdBatch"), "005");
    EXPECT_EQ(text("dpsProdSerialNr"), "01234");
    EXPECT_EQ(text("dspTestinfo"), "0102030405");
    EXPECT_EQ(text("dspTestresult"), "PASS");
    EXPECT_EQ(text("dspPipesystem"), "4");
    EXPECT_EQ(text("dspTemperatureDipswitchSelected"), "4");
    EXPECT_EQ(text("dspAutoboostCounter"), "1:5");
    // 8.5 is cut to 8 here, unlike the rounded DIP switch text above.
    EXPECT_EQ(text("dspFrostprotectionTemp"), "8");
    EXPECT_EQ(text("dspMyNetworkGroupID"), "A");
    EXPECT_EQ(text("dspMyNetworkID"), "5");
    EXPECT_EQ(text("dspAnalogInput"), "WindowContact");
    EXPECT_EQ(text("dspInletDeadband"), "1.50");
    EXPECT_EQ(text("dspVentilatorSpeed2"), "850.0");
    EXPECT_TRUE(visible("dspVentilatorSpeed"));
    EXPECT_FALSE(visible("dspWindowContact"));
    // Window contact open: the yellow note covers the speed.
    i.nWindowContact = 0;
    form().InfoClick();
    EXPECT_TRUE(visible("dspWindowContact"));
    EXPECT_FALSE(visible("dspVentilatorSpeed"));
}

TEST_F(Display, ErrorPanelPriorityAndIgnore)
{
    auto &i = unit().UnitInfo;
    // The flags are listed in order of priority: activator type, water, room, output. The first
    // one set decides the panel, so in the second case all four are set and the activator panel
    // still wins.
    const struct { int act, water, room, out; const char *shown; } cases[] = {
        {0, 1, 1, 0, "dspErrorPanel2"}, {1, 1, 1, 1, "dspErrorPanel"}, {0, 0, 1, 1, "dspErrorPanel3"},
        {0, 0, 0, 1, "dspErrorPanel4"}, {0, 0, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        i.bActivatorTypeError = c.act, i.bWaterSensorError = c.water, i.bRoomSensorError = c.room, i.bActivatorOutputError = c.out;
        form().InfoClick();
        // All four panels are checked in each case, so a panel left over from the case before
        // would be noticed. The null entry expects none of them.
        for (const char *p : {"dspErrorPanel", "dspErrorPanel2", "dspErrorPanel3", "dspErrorPanel4"})
            EXPECT_EQ(visible(p), c.shown && QByteArray(p) == c.shown) << p;
    }
    // The last case cleared all four flags, so the water error now stands alone and its panel is
    // the one to hide and bring back.
    i.bWaterSensorError = 1;
    form().InfoClick();
    // Ticking the box on the panel ticks all five; the next refresh hides every panel.
    form().ctl<QCheckBox>("bFlagIgnoreErrors4")->click();
    for (const char *b : {"bFlagIgnoreErrors", "bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors5"})
        EXPECT_TRUE(form().ctl<QCheckBox>(b)->isChecked()) << b;
    form().InfoClick();
    EXPECT_FALSE(visible("dspErrorPanel2"));
    // Unticking any box unticks all five and the panel comes back.
    form().ctl<QCheckBox>("bFlagIgnoreErrors")->click();
    for (const char *b : {"bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors4", "bFlagIgnoreErrors5"})
        EXPECT_FALSE(form().ctl<QCheckBox>(b)->isChecked()) << b;
    form().InfoClick();
    EXPECT_TRUE(visible("dspErrorPanel2"));
}

TEST_F(Display, VentilatorTypesAndRefreshButtons)
{
    auto &i = unit().UnitInfo;
    unit().nPWMCoolingStand1 = 60;
    // Types 1 and 2 turn the PWM values into DISABLED and lock the refresh buttons. Unknown codes
    // such as 7 show N/A but keep both usable.
    const struct { int dip; const char *type; bool buttons; } cases[] = {
        {0, "N/A", true}, {1, "QV16/20/21", false}, {2, "QV25/26/30/31", false}, {3, "QV20/21PRO", true},
        {4, "QV25/26/30/31PRO", true}, {7, "N/A", true},
    };
    for (const auto &c : cases) {
        i.nVentilatorDipswitch = c.dip;
        form().InfoClick();
        EXPECT_EQ(text("sdpVentilatorTypeSelected"), c.type);
        EXPECT_EQ(text("dspPWMCoolingStand1"), c.buttons ? "60" : "DISABLED");
        EXPECT_EQ(enabled("btnCooling2"), c.buttons) << c.dip;
    }
    // During a replay the refresh buttons are off.
    i.nVentilatorDipswitch = 3;
    // Unlike a disconnected link, a replay still refreshes the window. Type 3 allows the buttons,
    // so it must be the status that turns them off.
    form().link->setConnectionStatus(ConnectionStatus::ReadingFile);
    form().InfoClick();
    EXPECT_FALSE(enabled("btnCooling1"));
}

TEST_F(Display, ModeShapesAndBlink)
{
    auto &u = unit();
    auto &i = u.UnitInfo;
    // One digit for each shape, heating first: 110000 means HP0 and HP1 are visible and the rest
    // hidden.
    auto shapes = [&] {
        QString s;
        for (const char *n : {"HP0", "HP1", "HP2", "CM0", "CM1", "CM2"}) s += visible(n) ? '1' : '0';
        return s;
    };
    i.nOperatingMode = 4;
    form().InfoClick();
    EXPECT_EQ(shapes(), "100000");
    EXPECT_EQ(color("HP0"), 0x0000FFu);
    u.bComfortStateActive = 2;   // only 1 counts as active
    form().InfoClick();
    EXPECT_EQ(shapes(), "100000");
    // A shape gets its dark base colour even while it is hidden.
    EXPECT_EQ(color("HP1"), 0x000093u);
    // In mode 4 the active comfort state adds the second heating shape. It stays set below, where
    // mode 8 shows that it does not bring heating shapes into cooling.
    u.bComfortStateActive = 1;
    form().InfoClick();
    EXPECT_EQ(shapes(), "110000");
    i.nOperatingMode = 8;
    form().InfoClick();
    EXPECT_EQ(shapes(), "000111");
    EXPECT_EQ(color("CM2"), 0xDBCB02u);
    // Must follow mode 8 directly, since the expected 000111 is what that mode left behind.
    i.nOperatingMode = 9;   // unknown: visibility kept, base colours
    form().InfoClick();
    EXPECT_EQ(shapes(), "000111");
    EXPECT_EQ(color("CM0"), 0x800000u);
    // Boost queued: the three heating shapes alternate.
    i.nOperatingMode = 5;
    i.nBoostStatus = 14;
    QList<quint32> seen;
    // Each refresh flips the phase, so the first and third colours match and the second differs.
    // Comparing them with each other avoids depending on the starting phase.
    for (int k = 0; k < 3; ++k) {
        form().InfoClick();
        seen << color("HP2");
    }
    EXPECT_EQ(shapes(), "111000");
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
    // Still mode 5, but with status 13 the shapes stop alternating and take the full red.
    i.nBoostStatus = 13;
    form().InfoClick();
    EXPECT_EQ(color("HP1"), 0x0000FFu);
    i.nOperatingMode = 1;
    form().InfoClick();
    EXPECT_EQ(shapes(), "000000");
}

TEST_F(Display, ConnectorConfiguration)
{
    auto &i = unit().UnitInfo;
    i.nConnectorConfig = 3;
    form().InfoClick();
    EXPECT_EQ(text("dspConnectorPins"), "FET Outputs");
    EXPECT_TRUE(visible("dspOutput11"));
    i.bOutput1 = 1;
    form().InfoClick();
    EXPECT_EQ(text("dspOutput11"), "ON");
    EXPECT_EQ(color("dspOutput11"), 0x00FFFFu);
    // Output 2 was not set, so its field keeps the grey of an inactive output.
    EXPECT_EQ(color("dspOutput22"), 0xE4E4E4u);
    // Comes right after configuration 3, so the texts and fields that must stay are those of the
    // outputs.
    i.nConnectorConfig = 9;   // unknown: everything stays
    form().InfoClick();
    EXPECT_EQ(text("dspConnectorPins"), "FET Outputs");
    i.nConnectorConfig = 1;
    form().InfoClick();
    EXPECT_EQ(text("dspConnectorPins"), "Inputs");
    EXPECT_FALSE(visible("dspOutput11"));
}

TEST_F(Display, DeadLinkBlanksTheDisplays)
{
    auto &u = unit();
    u.fSetpointTemp = 21.f;
    u.UnitInfo.bWaterSensorError = 1;
    u.UnitInfo.nOperatingMode = 5;
    form().InfoClick();
    // Stops the test if no value was shown, because the 0 expected after the tick would then prove
    // nothing.
    ASSERT_EQ(text("dspSetpointTemp"), "21.0");
    // A count of 1 does not survive the tick, whereas 5 still gives a connected link in the
    // sequencer test.
    form().state.nAliveCounter = 1;
    form().state.nUserLevel = UserLevel::Customer;
    form().Timer1Timer();
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected);
    EXPECT_EQ(color("dspConnectionStatus"), 0x0000FFu);
    EXPECT_EQ(text("dspSetpointTemp"), "0");
    EXPECT_EQ(text("dspTestresult"), "0");
    EXPECT_EQ(color("dspSetpointTemp"), 0xFFFFFFu);
    EXPECT_FALSE(visible("dspErrorPanel2"));
    EXPECT_FALSE(visible("HP0"));
    EXPECT_FALSE(enabled("btnModeStby"));
    // The record is cleared along with the controls; otherwise the next refresh after a reconnect
    // could show old values as new.
    EXPECT_EQ(unit().fSetpointTemp, 0.f);
    EXPECT_EQ(unit().UnitInfo.nDeviceType, 0);
}

// The sequencer window is built at its first use, after the first status: it shows that status,
// and each one after it.
TEST_F(Display, SequencerMirrorsTheLinkState)
{
    form().state.nAliveCounter = 5;
    form().Timer1Timer();
    // This call is the first use of the sequencer window, so it has to come after the tick. An
    // earlier call would build the window before there was a status to catch up with.
    EXPECT_EQ(sequencer().dspConnectionStatus->text(), "CONNECTED");
    EXPECT_EQ(Ctl::color(sequencer().dspConnectionStatusPanel), 0x00FF00u);
    EXPECT_EQ(color("dspConnectionStatus"), 0x00FF00u);
    form().state.nAliveCounter = 1;
    form().Timer1Timer();
    EXPECT_EQ(sequencer().dspConnectionStatus->text(), "DISCONNECTED");
    EXPECT_EQ(Ctl::color(sequencer().dspConnectionStatusPanel), 0x0000FFu);
}

TEST_F(Display, TickStartsTheSettingsReadOutsideItself)
{
    QStringList order;
    // Replaces the settings read and notes whether the timer was running at that moment.
    seams().readSettings = [&] {
        order << QString("read, Timer1 %1").arg(form().Timer1->isActive() ? "on" : "off");
    };
    // Positions 14 to 16 of a logged frame hold the command: in <PCU999HXQ999ZINF they are INF.
    QObject::connect(&form().link->comMemo(), &TextLog::lineAdded, [&](const QString &l) { order << l.mid(14, 3); });
    form().Timer1->start();
    // At 6 the tick is due to start the settings read; the counter is back at 0 once the read and
    // the INF frame are done.
    form().state.nInfoCounter = 6;
    form().state.nAliveCounter = 5;
    form().Timer1Timer();
    // Nothing may have happened yet: the tick merely queues the work, and the event loop runs it
    // in the wait below. A read inside the tick would hold up the timer handler.
    EXPECT_TRUE(order.isEmpty());
    TestSupport::waitUntil([&] { return order.size() >= 2; }, 1000);
    EXPECT_EQ(order, QStringList({"read, Timer1 on", "INF"}));
    EXPECT_EQ(form().state.nInfoCounter, 0);
}

TEST_F(Display, SettingPagesFollowTheUnit)
{
    SettingPages pages;
    auto &u = unit();
    auto rowColour = [](QWidget *w) { return Ctl::color(w); };
    // DIP switches: temperature row 3 (3.7 truncated), ventilator row 2 and the note over it.
    u.fTemperatureDipswitch = 3.7f;
    u.UnitInfo.nVentilatorDipswitch = 2;
    form().InfoClick();
    // All ten rows are checked, so a row that stays grey after the selection moves is caught too.
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(rowColour(pages.temp[r][8]), r == 3 ? 0x808080u : 0xFFFFFFu) << r;
        EXPECT_EQ(rowColour(pages.vent[r][6]), r == 2 ? 0x808080u : 0xFFFFFFu) << r;
        EXPECT_EQ(rowColour(pages.vent[r][7]), r == 2 ? 0x808080u : 0xFFFFFFu) << r;
    }
    EXPECT_EQ(color("Edit141"), 0x808080u);
    EXPECT_EQ(color("Edit142"), 0xFFFFFFu);
    EXPECT_EQ(color("Edit140"), 0xFFFFFFu);
    u.fTemperatureDipswitch = 12.f;   // outside the rows: none grey
    form().InfoClick();
    for (int r = 0; r < 10; ++r) EXPECT_EQ(rowColour(pages.temp[r][8]), 0xFFFFFFu) << r;

    // The AutoTSet setting: firmware above 1.3 at the developer level only.
    const struct { float version; UserLevel level; bool enabled; } cases[] = {
        {1.3f, UserLevel::Developer, false}, {1.4f, UserLevel::Developer, true}, {1.4f, UserLevel::Expert, false}};
    // The last case leaves version 1.4 and the Expert level in force for the rest of the test.
    for (const auto &c : cases) {
        u.UnitInfo.fVersionInfo = c.version;
        form().state.nUserLevel = c.level;
        form().InfoClick();
        EXPECT_EQ(enabled("bAutoTSetEnabled"), c.enabled) << c.version << " " << c.level;
    }

    // The network group field keeps its colour only while status bit 4 is set.
    form().settingsModel->setColour(*EEPromMap::byControl("nMyNetworkGroupID"), 0xAFB9ED);
    u.UnitInfo.bStatusBit4 = 1;
    form().InfoClick();
    EXPECT_EQ(color("nMyNetworkGroupID"), 0xAFB9EDu);
    u.UnitInfo.bStatusBit4 = 0;
    form().InfoClick();
    EXPECT_EQ(color("nMyNetworkGroupID"), TForm1::windowColour());

    // Connector configuration 2 puts "2" back into the pipe-system field on every refresh.
    u.UnitInfo.nConnectorConfig = 2;
    // Starts from a different text, so the 2 found below must have been written by the refresh.
    form().settingsModel->setText(*EEPromMap::byControl("nPipeSystem"), "4");
    form().InfoClick();
    EXPECT_EQ(text("nPipeSystem"), "2");
    EXPECT_TRUE(enabled("nPipeSystem"));
    u.UnitInfo.nConnectorConfig = 4;
    form().InfoClick();
    EXPECT_FALSE(enabled("nPipeSystem"));
}

TEST(ControlText, CombosShowTheGivenText)
{
    QComboBox editable, fixed;
    editable.setEditable(true);
    // Adding items to an empty combo selects the first one, so both start at 2 and setting 4 on
    // the fixed one is a real change.
    for (QComboBox *c : {&editable, &fixed}) c->addItems({"2", "4"});
    Ctl::setText(&editable, "2");
    Ctl::setText(&fixed, "4");
    EXPECT_EQ(Ctl::text(&editable), "2");
    EXPECT_EQ(Ctl::text(&fixed), "4");
    Ctl::setText(&editable, "7");   // typed text need not be an item
    EXPECT_EQ(Ctl::text(&editable), "7");
}

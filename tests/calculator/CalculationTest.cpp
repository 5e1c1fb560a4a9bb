// The recalculation: heating output, the fan model's outputs and charts, speed sources and failures.
#include "CalculatorFixture.h"
#include "Colors.h"
#include "ConvertError.h"
#include "Numbers.h"
#include <cmath>

namespace {
// One product of 1000 W at 50 K, n 1.45, type 21, height 50, length 120.
const QStringList OneProduct = {
    "prod_code\tprop_description\tprop_height\tprop_length\tprop_type\tprop_n_value\tprop_default_emission\t",
    "ONDW21050120T\tTest product\t50\t120\t21\t1.45\t1000\t",
};
}

// The five texts of each row stand for Comfort, Boost and Speed 1 to 3, taken from profile[0].
// Comfort and Speed 1 are both 63 there, so their results agree. Cooling has values for the three
// speeds only: 63, 72 and 82 % give 198, 234 and 246.
TEST_F(CalculatorTest, WorkedExampleOfTheFanModel)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "2");
    EXPECT_EQ(texts(calc.dspSpeed), QStringList({"63", "72", "63", "72", "82"}));
    EXPECT_EQ(texts(calc.dspTrMin), QStringList({"1134", "1406", "1134", "1406", "1692"}));
    EXPECT_EQ(texts(calc.dspAirFlow), QStringList({"158", "188", "158", "188", "215"}));
    EXPECT_EQ(texts(calc.dspSL), QStringList({"28.7", "33.2", "28.7", "33.2", "37.7"}));
    EXPECT_EQ(texts(calc.dspCoolingPower), QStringList({"198", "234", "246"}));
    EXPECT_TRUE(calc.CalculationstabEnabled);
    for (const ChartData &c : calc.charts)
        EXPECT_EQ(c.titleLines.value(1), "HXQ PRO : Ondara with 2 Activator('s) type QV20 PRO Height 050cm Length 120cm Heater type : 21");
    EXPECT_EQ(calc.charts[Calculator::Sound].titleLines[0], "Soundpressure level (dB(A)) in function of speed (%)");
    EXPECT_EQ(calc.charts[Calculator::Coolpower].titleLines[0], "Coolpower (Q) in function of speed (%)");
    EXPECT_EQ(calc.charts[Calculator::Rpm].titleLines[0], "RPM (tr/min) in function of speed (%)");
    EXPECT_EQ(calc.charts[Calculator::Flow].titleLines[0], "Air Flow (Q in m3/h) in function of speed (%)");
}

TEST_F(CalculatorTest, HeatingOutputAtFiftyAndFortyKelvin)
{
    // Replaces the calculator that SetUp has already started, so that the start-up runs again on
    // the one-product table.
    calc = Calculator();
    start(OneProduct);
    const struct { const char *inlet, *outlet; const char *stat, *comfort, *boost; } cases[] = {
        {"75", "65", "1000", "1600", "2000"},   // 50 K: the static output is the product's E50
        {"70", "50", "724", "1280", "1600"},    // 40 K: 1000 * 0.8^1.45 = 723.57; 0.8 * 1600; 0.8 * 2000
    };
    // The difference is the mean water temperature less the room's 20: (75 + 65) / 2 - 20 = 50 and
    // (70 + 50) / 2 - 20 = 40. The static output follows the exponent 1.45, while Comfort and
    // Boost scale in proportion, 40 / 50 = 0.8.
    for (const auto &c : cases) {
        calc.dspInletHeating.text = c.inlet;
        calc.dspOutletHeating.text = c.outlet;
        choose("Ondara", "QV20 PRO", "050", "120");
        EXPECT_EQ(calc.dspStaticPower.text, c.stat) << c.inlet;
        EXPECT_EQ(calc.dspHeatingPowerComfort.text, c.comfort) << c.inlet;
        EXPECT_EQ(calc.dspHeatingPowerBoost.text, c.boost) << c.inlet;
    }
    // Reset of the heating block: 50 K again.
    calc.BitBtn9Click();
    EXPECT_EQ(calc.dspInletHeating.text, "75");
    EXPECT_EQ(calc.dspStaticPower.text, "1000");
}

// Heating: (40 + 35) / 2 - 50 = -12.5 K. Cooling: a room at 10 against water at 17 and 19 gives 10
// - 18 = -8 K. Both must show as "0", not as a negative number or an empty text.
TEST_F(CalculatorTest, NegativeTemperatureDifferenceGivesNoOutput)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    calc.dspInletHeating.text = "40";
    calc.dspOutletHeating.text = "35";
    calc.dspRoomTempHeating.text = "50";
    calc.dspTRoom.text = "10";
    // Fields set directly do nothing by themselves; this call runs the recalculation that reads
    // them.
    calc.dspLengthChange();
    EXPECT_EQ(calc.dspStaticPower.text, "0");
    EXPECT_EQ(calc.dspHeatingPowerComfort.text, "0");
    EXPECT_EQ(calc.dspHeatingPowerBoost.text, "0");
    EXPECT_EQ(texts(calc.dspCoolingPower), QStringList({"0", "0", "0"}));
    for (double v : calc.charts[Calculator::Coolpower].series[0].values) EXPECT_EQ(v, 0);
}

// The number steps up at 090, 160 and 240 and goes from 2 to 4 to 6, so a fixed-length product has
// no 3 or 5 here. The family, type and height chosen first stay in place while only the length
// changes.
TEST_F(CalculatorTest, UnitsByLengthAndType)
{
    const struct { const char *length; const char *units; } lengths[] = {
        {"060", "1"}, {"070", "1"}, {"080", "1"}, {"090", "2"}, {"100", "2"}, {"110", "2"}, {"120", "2"}, {"140", "2"},
        {"160", "4"}, {"180", "4"}, {"200", "4"}, {"220", "4"}, {"240", "6"}, {"260", "6"}, {"280", "6"}, {"300", "6"},
    };
    choose("Lirea", "QV20 PRO", "030", "060");
    for (const auto &l : lengths) {
        calc.dspLength.text = l.length;
        calc.dspLengthChange();
        EXPECT_EQ(calc.dspNtalUnitsSelection.text, l.units) << l.length;
        EXPECT_TRUE(calc.dspNtalUnitsSelection.visible);
        EXPECT_FALSE(calc.dspActivatorUnits.visible);   // "QV20 PRO" never offers the choice
    }
    // At length 100 the second type shows the fixed number as well; the choice between 2 and 3 is
    // offered at 120 in the next test.
    choose("Lirea", "QV25 PRO", "030", "100");
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "2");
    EXPECT_TRUE(calc.dspNtalUnitsSelection.visible);
    EXPECT_FALSE(calc.dspActivatorUnits.visible);
    EXPECT_TRUE(messages.isEmpty());
}

// Follows the units choice through a full round: the default of 2, a change to 3 with its warning,
// back to 2, a number typed by hand, and a recalculation that drops the choice. The outputs are
// checked after the first changes to show that each one recalculates.
TEST_F(CalculatorTest, TwoOrThreeUnitsAtMiddleLengths)
{
    calc.dspTRoom.text = "26";   // cooling dT 8 K with 17 and 19
    choose("Ondara", "QV25 PRO", "035", "120");
    EXPECT_FALSE(calc.dspNtalUnitsSelection.visible);
    EXPECT_TRUE(calc.dspActivatorUnits.visible);
    EXPECT_EQ(calc.dspActivatorUnits.text, "2");
    EXPECT_EQ(calc.dspCoolingPower[0].text, "250");   // Refresh 1 at 55 %: the 0.95 reduction and the factor 0.95
    EXPECT_EQ(calc.dspHeatingPowerComfort.text, "2772");   // 2 x 480 + 1812 at 50 K
    // 2 x 675 + 1812; with three units below it is 3 x 675 + 1812 = 3837.
    EXPECT_EQ(calc.dspHeatingPowerBoost.text, "3162");

    calc.dspActivatorUnits.text = "3";
    calc.dspActivatorUnitsChange();
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "3");
    // The two-unit value is this one times 0.95: about 263 x 0.95 = 249.9, shown as 250.
    EXPECT_EQ(calc.dspCoolingPower[0].text, "263");   // the factor only
    EXPECT_EQ(calc.dspHeatingPowerComfort.text, "3252");
    EXPECT_EQ(calc.dspHeatingPowerBoost.text, "3837");
    EXPECT_EQ(messages, QStringList({"ATTENTION: Attention!\rFor placing 3 activator units the middle console must be "
                                     "removed.\rThis is important by ordering."}));
    // The override is back at 0 once the change is done, so the choice holds for that one
    // recalculation.
    EXPECT_EQ(calc.UnitsOverride, 0);

    // The cooling chart shows the unreduced curve either way.
    const double unreduced = double(calc.model.coolPower(1, 8, 1.0, 5.5));
    // The curve starts at 40 %, so point 15 is 55 %, which is the 5.5 V of Speed 1.
    EXPECT_NEAR(calc.charts[Calculator::Coolpower].series[0].values[15], unreduced, 1e-9);

    // Emptied so that the check below sees only what the step back to 2 brings, which is no
    // warning.
    messages.clear();
    calc.dspActivatorUnits.text = "2";
    calc.dspActivatorUnitsChange();
    EXPECT_EQ(calc.dspHeatingPowerComfort.text, "2772");
    EXPECT_TRUE(messages.isEmpty());

    // A number typed by hand counts as 2, and the box reads "2" on key release.
    calc.dspActivatorUnits.text = "5";
    calc.dspActivatorUnitsChange();
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "2");
    calc.dspActivatorUnitsKeyUp();
    EXPECT_EQ(calc.dspActivatorUnits.text, "2");

    // The next recalculation takes the table's number again.
    calc.dspActivatorUnits.text = "3";
    calc.dspActivatorUnitsChange();
    calc.Button2Click();
    EXPECT_EQ(calc.dspActivatorUnits.text, "2");
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "2");
}

// Sets the fields by hand and calls CalculateCoolPower directly, without a selection. The
// reduction of 0.95 applies to type 26 with "2" units at the length texts "120" and "140". "120.0"
// is the same number but another text, so it gets the full power.
TEST_F(CalculatorTest, ReductionComparesTexts)
{
    calc.ActivatorIndex = 1;
    calc.dspTypeBatt.text = "26";
    calc.dspNtalUnitsSelection.text = "2";
    // The model's own value knows nothing of the length field, so one q serves every case.
    const long double q = calc.model.coolPower(1, 8, 1, 5.5);
    const struct { const char *length; double factor; } cases[] = {{"120", 0.95}, {"140", 0.95}, {"120.0", 1}, {"100", 1}};
    for (const auto &c : cases) {
        calc.dspLength.text = c.length;
        EXPECT_NEAR(double(calc.CalculateCoolPower(8, 1, 5.5)), double(q) * c.factor, 1e-9) << c.length;
    }
    // With three units the length 120 is not reduced either.
    calc.dspNtalUnitsSelection.text = "3";
    calc.dspLength.text = "120";
    EXPECT_NEAR(double(calc.CalculateCoolPower(8, 1, 5.5)), double(q), 1e-9);
}

// Each choice fills the list of the next: family, activator type, height, length. The steps are
// made one by one here, in that order, so that the lists can be looked at in between; a length
// then completes the selection and unlocks the pages.
TEST_F(CalculatorTest, SelectionCascade)
{
    calc.dspHeaterType.text = "Ondara";
    calc.dspHeaterTypeChange();
    EXPECT_EQ(calc.CodeFilter, "ONDW");
    calc.dspTypeSelection.text = "QV20 PRO";
    calc.dspTypeSelectionChange();
    EXPECT_EQ(calc.dspTypeBatt.text, "21");
    EXPECT_EQ(calc.dspHeight.items, QStringList({"035", "050"}));   // each height once
    calc.dspHeight.text = "050";
    calc.dspHeightChange();
    EXPECT_EQ(calc.dspLength.items.size(), 16);
    // After a new activator type the height is chosen again, and the length list follows it:
    // twelve lengths now instead of sixteen.
    calc.dspTypeSelection.text = "QV25 PRO";
    calc.dspTypeSelectionChange();
    calc.dspHeight.text = "050";
    calc.dspHeightChange();
    EXPECT_EQ(calc.dspLength.items, QStringList({"060", "070", "080", "090", "100", "110", "120", "140", "160", "180",
                                                 "200", "220"}));
    calc.dspLength.text = "100";
    calc.dspLengthChange();
    ASSERT_TRUE(calc.CalculationstabEnabled);
    // Shows there is an output to lose before the family changes.
    EXPECT_FALSE(calc.dspStaticPower.text.isEmpty());

    // A new family empties what depended on the old one and locks the pages.
    calc.dspHeaterType.text = "Lirea";
    calc.dspHeaterTypeChange();
    for (const QString &t : {calc.dspTypeSelection.text, calc.dspHeight.text, calc.dspLength.text, calc.dspTypeBatt.text,
                             calc.dspNtalUnitsSelection.text, calc.dspHeatingPowerComfort.text, calc.dspHeatingPowerBoost.text})
        EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(calc.CalculationstabEnabled);
    calc.dspTypeSelection.text = "QV25 PRO";
    calc.dspTypeSelectionChange();
    // The heights belong to the family and type together: the same type offered 050 for the first
    // family, but the list is built anew from the second one.
    EXPECT_EQ(calc.dspHeight.items, QStringList({"030", "040", "050"}));
}

// An activator type outside the known ones does not raise an error. The three results that depend
// on it read "NotFound", the units box turns red, and the pages are unlocked all the same.
TEST_F(CalculatorTest, UnknownActivatorTypeIsNotFound)
{
    choose("Ondara", "QV30 PRO", "", "120");
    for (const QString &t : {calc.dspNtalUnitsSelection.text, calc.dspHeatingPowerComfort.text, calc.dspHeatingPowerBoost.text})
        EXPECT_EQ(t, "NotFound");
    EXPECT_EQ(calc.dspNtalUnitsSelection.colour, Clr::Red);
    EXPECT_TRUE(calc.CalculationstabEnabled);
    // The fan model stops at the units text: no charts drawn.
    EXPECT_EQ(calc.charts[Calculator::Rpm].series[0].count(), 0);
    // The speed texts are filled before that stop, here with the Comfort speed of profile 5.
    EXPECT_EQ(calc.dspSpeed[0].text, "63");
}

// Starts from a complete selection and then changes only the length, so the zero comes from the
// units lookup alone.
TEST_F(CalculatorTest, UnitCountWithoutSoundTable)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    // A length that no length entry contains: no units, the model counts 0.
    calc.dspLength.text = "999";
    calc.dspLengthChange();
    EXPECT_EQ(calc.dspNtalUnitsSelection.text, "0");
    // No units means an air flow of 0 but no sound level at all, so the sound fields are empty
    // rather than "0" and the chart has no points.
    EXPECT_EQ(texts(calc.dspSL), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(texts(calc.dspAirFlow), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(calc.charts[Calculator::Sound].series[0].count(), 0);
    for (double v : calc.charts[Calculator::Flow].series[0].values) EXPECT_EQ(v, 0);
}

// The curves run over a fixed range of speeds. Comfort at 50 and Speed 3 at 120 leave it as it is:
// point i stands for 40 + i percent, from 40 to 119.
TEST_F(CalculatorTest, ChartsHaveEightyLabelledPoints)
{
    profile[0][0] = "50";
    profile[0][4] = "120";
    choose("Ondara", "QV20 PRO", "050", "120");
    for (int c : {Calculator::Coolpower, Calculator::Sound, Calculator::Rpm, Calculator::Flow}) {
        const ChartSeries &s = calc.charts[c].series[0];
        ASSERT_EQ(s.count(), 80) << c;
        EXPECT_EQ(s.labels.first(), "40");
        EXPECT_EQ(s.labels[23], "63");
        EXPECT_EQ(s.labels.last(), "119");
    }
    // Point 23 is 63 %, and the model takes a tenth of the percentage as its voltage, so 6.3.
    EXPECT_NEAR(calc.charts[Calculator::Rpm].series[0].values[23], double(calc.model.rpm(0, 6.3)), 1e-9);
    EXPECT_FALSE(calc.charts[Calculator::Sound].legendVisible);
    EXPECT_TRUE(calc.charts[Calculator::Rpm].legendVisible);
}

TEST_F(CalculatorTest, DistanceLowersEverySoundValue)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    // A copy, because the recalculation below writes new values into the chart.
    const QVector<double> near = calc.charts[Calculator::Sound].series[0].values;
    const long double power = calc.SoundPowerLevel[0][0];
    calc.dspDistance = 25;
    calc.CalculateStandardClick();
    // Exact equality: the distance must not touch the sound power, only the pressure derived from
    // it.
    EXPECT_EQ(calc.SoundPowerLevel[0][0], power);
    // 20 * log10(25) = 27.9588 is the loss from 1 to 25. The 7.9818, which equals 10 * log10(2 *
    // pi), is there at distance 1 too, so the curve below moves by 27.9588 alone.
    EXPECT_NEAR(double(calc.SoundPressureLevel[0][0]), double(power) - 7.9818 - 27.9588, 1e-4);
    for (int i = 0; i < 80; ++i) EXPECT_NEAR(near[i] - calc.charts[Calculator::Sound].series[0].values[i], 27.9588, 1e-4);
}

// Each "show all" button fills one chart with a family of curves: BitBtn4 the sound chart with one
// curve for each number of units, BitBtn1 the cooling chart with one for each temperature
// difference. A recalculation must then clear the extra curves, or they would stay beside the new
// one.
TEST_F(CalculatorTest, ShowAllFamiliesAndBack)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    calc.BitBtn4Click();
    // A reference, so the checks after the later recalculation see the chart as it then is.
    const ChartData &sound = calc.charts[Calculator::Sound];
    EXPECT_TRUE(sound.legendVisible);
    const char *units[] = {"1 unit", "2 units", "3 units", "4 units", "5 units", "6 units"};
    for (int u = 0; u < 6; ++u) {
        EXPECT_EQ(sound.series[size_t(u)].title, units[u]);
        EXPECT_EQ(sound.series[size_t(u)].count(), 80);
        // Point 20 is 40 + 20 = 60 %, so 6.0 V; curve u belongs to u + 1 units.
        EXPECT_NEAR(sound.series[size_t(u)].values[20], double(FanModel::soundPressure(calc.model.soundPower(0, u + 1, 6.0), 1)), 1e-9);
    }
    calc.BitBtn1Click();
    const ChartData &cool = calc.charts[Calculator::Coolpower];
    for (int dT = 4; dT <= 12; ++dT) {
        // Nine curves: 4 K is series 0 and 12 K is series 8.
        const ChartSeries &s = cool.series[size_t(dT - 4)];
        EXPECT_EQ(s.title, QStringLiteral("Delta t %1").arg(dT));
        ASSERT_EQ(s.count(), 80);
        EXPECT_NEAR(s.values[20], double(calc.model.coolPower(0, dT, 0.8, 6.0)), 1e-9);   // 2 units: 0.8 m
    }
    // Any recalculation, a change of distance too, returns to one curve without legend.
    calc.dspDistance = 2;
    calc.CalculateStandardClick();
    EXPECT_FALSE(sound.legendVisible);
    EXPECT_FALSE(cool.legendVisible);
    // From 1 on, because series 0 holds the one curve that remains.
    for (size_t i = 1; i < sound.series.size(); ++i) EXPECT_EQ(sound.series[i].count(), 0);
    for (size_t i = 1; i < cool.series.size(); ++i) EXPECT_EQ(cool.series[i].count(), 0);
}

// The read-out replaces the legend titles by the values at a point, with two decimals, and turns
// the legend on. The sound chart shows this, since its legend is hidden after a plain
// recalculation.
TEST_F(CalculatorTest, ValuesUnderTheCrossHair)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    calc.showValuesAt(Calculator::Rpm, 23);
    EXPECT_EQ(calc.charts[Calculator::Rpm].series[0].title, Numbers::formatFloat("0.00", double(calc.model.rpm(0, 6.3))));
    calc.showValuesAt(Calculator::Sound, 10);
    const ChartData &sound = calc.charts[Calculator::Sound];
    EXPECT_TRUE(sound.legendVisible);
    EXPECT_EQ(sound.series[0].title, Numbers::formatFloat("0.00", sound.series[0].values[10]));
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(sound.series[i].title, " ");   // empty series
    // One step outside either end of the points 0 to 79; the title becomes a blank instead of
    // keeping the last value.
    for (int c : {-1, 80}) {
        calc.showValuesAt(Calculator::Sound, c);
        EXPECT_EQ(sound.series[0].title, " ") << c;
    }
}

// Goes through the three sources in turn on the same calculator, so that what one source leaves on
// display is there when the next takes over. ControlVoltage is indexed by speed first and
// activator type second, and holds a tenth of the percentage.
TEST_F(CalculatorTest, SpeedSources)
{
    // Activator settings: the main window's profile 5 gives type 0 its voltages.
    profile[0][0] = "60";
    profile[0][1] = "75";
    profile[0][2] = "60";
    profile[0][3] = "70";
    profile[0][4] = "100";
    calc.LoadDefaults();
    const double volts[] = {6.0, 7.5, 6.0, 7.0, 10.0};
    for (int s = 0; s < 5; ++s) EXPECT_NEAR(double(calc.ControlVoltage[s][0]), volts[s], 1e-12) << s;
    // Type 1 reads the other profile: its Speed 1 is 55, so 5.5.
    EXPECT_NEAR(double(calc.ControlVoltage[2][1]), 5.5, 1e-12);
    for (const EditField &f : calc.dspSpeed) EXPECT_TRUE(f.readOnly);

    // Standard values: the table's texts as they stand, 130 too; the minimum speed plays no part.
    const char *standard[6][2] = {{"130", "60"}, {"80", "75"}, {"60", "55"}, {"70", "70"}, {"90", "100"}, {"not used", ""}};
    // The row is the speed and the column the activator type, as in ControlVoltage.
    for (int s = 0; s < 6; ++s)
        for (int k = 0; k < 2; ++k) calc.StandardSpeedText[s][k] = standard[s][k];
    choose("Ondara", "QV20 PRO", "050", "120");
    calc.SpeedValuesSelectionClick(Calculator::StandardValues);
    EXPECT_NEAR(double(calc.ControlVoltage[0][0]), 13.0, 1e-12);
    EXPECT_EQ(texts(calc.dspSpeed), QStringList({"130", "80", "60", "70", "90"}));
    EXPECT_FALSE(calc.dspManualInputPanelVisible);

    // Manual input keeps the Comfort and Boost on display and gives both types the same speeds.
    calc.SpeedValuesSelectionClick(Calculator::ManualInput);
    EXPECT_TRUE(calc.dspManualInputPanelVisible);
    // Comfort and Boost stay locked under manual input; only Speed 1 to 3 can be typed.
    EXPECT_TRUE(calc.dspSpeed[0].readOnly && calc.dspSpeed[1].readOnly);
    EXPECT_FALSE(calc.dspSpeed[2].readOnly || calc.dspSpeed[3].readOnly || calc.dspSpeed[4].readOnly);
    calc.dspSpeed[2].text = "65";
    calc.dspLengthChange();
    // Moves to the other activator type through the whole cascade. Its standard Comfort and Boost
    // would be 60 and 75, so seeing 130 and 80 afterwards shows that the displayed values were
    // kept.
    calc.dspTypeSelection.text = "QV25 PRO";
    calc.dspTypeSelectionChange();
    calc.dspHeight.text = "050";
    calc.dspHeightChange();
    calc.dspLength.text = "120";
    calc.dspLengthChange();
    EXPECT_EQ(texts(calc.dspSpeed), QStringList({"130", "80", "65", "70", "90"}));
    // A tolerance of 0 asks for the very same value in both columns.
    EXPECT_NEAR(double(calc.ControlVoltage[2][0]), double(calc.ControlVoltage[2][1]), 0);

    calc.SpeedValuesSelectionClick(Calculator::ActivatorSettings);
    for (const EditField &f : calc.dspSpeed) EXPECT_TRUE(f.readOnly);
    EXPECT_FALSE(calc.dspManualInputPanelVisible);
}

// Bad input ends a recalculation in different ways depending on the field: some errors are
// swallowed and leave later results as they were, others reach the caller. Each step puts the
// previous field right first, so one bad text is tried at a time.
TEST_F(CalculatorTest, ConversionFailures)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    // Kept to tell old results from new ones after the failed recalculation.
    const QStringList cooling = texts(calc.dspCoolingPower);
    const QStringList rpm = texts(calc.dspTrMin);

    // A cooling temperature that is not a number: sound and titles are new, cooling and revolutions are not.
    calc.dspTinlet.text = ".";
    // Comfort changes together with the bad temperature, so a recalculation that got as far as the
    // speeds can be told by the 70. The revolutions still belong to 63 because the cooling error
    // comes before them.
    profile[0][0] = "70";
    calc.dspLengthChange();
    EXPECT_EQ(calc.dspSpeed[0].text, "70");
    EXPECT_EQ(texts(calc.dspCoolingPower), cooling);
    EXPECT_EQ(texts(calc.dspTrMin), rpm);

    // A length that is not a number, or a speed that is not one, raises the conversion error.
    calc.dspTinlet.text = "17";
    calc.dspLength.text = "abc";
    EXPECT_THROW(calc.dspLengthChange(), ConvertError);
    calc.dspLength.text = "120";
    profile[0][1] = "";
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked; the empty
    // text appears between its quotes.
    try {
        calc.dspLengthChange();
        ADD_FAILURE() << "no conversion error";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), "'' is not a valid floating point value");
    }
    // A heating temperature that is not a number ends the recalculation quietly, the static output empty.
    profile[0][1] = "72";
    calc.dspRoomTempHeating.text = "";
    calc.dspLengthChange();
    EXPECT_EQ(calc.dspStaticPower.text, "");
    EXPECT_TRUE(messages.isEmpty());
}

// Uses a calculator of its own, since the fixture's has already been started. Reading the empty
// speed texts raises the error before the product tables are loaded, so neither the list nor the
// first family name is filled.
TEST_F(CalculatorTest, StartUpWithoutSpeedsOffersNoFamily)
{
    Calculator fresh;
    fresh.SpeedValuesSelection = Calculator::StandardValues;   // no settings table loaded: empty texts
    EXPECT_THROW(fresh.StartupTimerTimer(), ConvertError);
    EXPECT_TRUE(fresh.dspHeaterType.items.isEmpty());
    EXPECT_TRUE(fresh.tables.HeaterFamilyName[0].isEmpty());
}

// A row with too many cells is reported in a message box instead of being thrown, and the start-up
// ends without families. The fixture joins caption and text with ": ", which is why "ERROR: "
// leads the expected message.
TEST_F(CalculatorTest, TooManyCellsIsReported)
{
    calc = Calculator();
    QString wide;
    // Twenty cells, each closed by a tab as in the product table.
    for (int i = 0; i < 20; ++i) wide += QStringLiteral("c%1\t").arg(i);
    start({wide});
    EXPECT_EQ(messages, QStringList({"ERROR: To manny colums\rOperation cannot complete,\r ERROR"}));
    EXPECT_TRUE(calc.dspHeaterType.items.isEmpty());
    // The design-time items of the other boxes stay.
    EXPECT_EQ(calc.dspTypeSelection.items, QStringList({"QV20 PRO", "QV25 PRO"}));
}

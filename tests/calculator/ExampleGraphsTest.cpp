// The example graphs: the built-in traces, the control rules at their switch points, slow motion.
#include "ExampleGraphs.h"
#include <gtest/gtest.h>

namespace {
// Samples where the value of a series changes.
QList<QPair<int, double>> switches(const ChartSeries &s)
{
    // Sample 0 is always listed, so a constant series gives one pair and an empty series none.
    QList<QPair<int, double>> out;
    for (int i = 0; i < s.count(); ++i)
        if (i == 0 || s.values[i] != s.values[i - 1]) out.append({i, s.values[i]});
    return out;
}
}

TEST(ExampleGraphs, Traces)
{
    ExampleGraphs g;
    // The sizes are asserted because the samples below index up to 400 and 117.
    ASSERT_EQ(g.HeatingData.size(), 401);
    ASSERT_EQ(g.Cooling11.size(), 118);
    ASSERT_EQ(g.Cooling14.size(), 118);
    const struct { const QStringList *trace; int i; const char *text; } samples[] = {
        {&g.HeatingData, 0, "5"},      {&g.HeatingData, 1, "5.1"},    {&g.HeatingData, 58, "20.1"},
        {&g.HeatingData, 89, "17.8"},  {&g.HeatingData, 139, "20.4"}, {&g.HeatingData, 309, "17.9"},
        {&g.HeatingData, 400, "12.2"}, {&g.Cooling11, 8, "29.92"},    {&g.Cooling11, 117, "21.81"},
        {&g.Cooling12, 0, "29"},       {&g.Cooling13, 117, "19.81"},  {&g.Cooling14, 12, "27.7"},
        {&g.Cooling14, 117, "17.93"},
    };
    for (const auto &s : samples) EXPECT_EQ((*s.trace)[s.i], s.text) << s.i;
}

TEST(ExampleGraphs, HeatingExample)
{
    ExampleGraphs g;
    g.Button1Click();
    const auto &series = g.Grafiek.series;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(series[size_t(i)].visible);
        EXPECT_EQ(series[size_t(i)].count(), 401);
    }
    for (int i = 6; i < 11; ++i) EXPECT_FALSE(series[size_t(i)].visible);
    // The points fit a rule with the limits 20 and 18 held in series 0 and 1: the trace reads 20.1
    // at sample 58 and switches off, 17.8 at 89 and switches on. Between the limits the previous
    // state stays, so the result depends on walking the samples in order.
    const QList<QPair<int, double>> activator = {{0, 1}, {58, 0}, {89, 1}, {139, 0}, {309, 1}};
    EXPECT_EQ(switches(series[4]), activator);
    // The two uncapped points lie on 50 + 3 * (20 - T): 17.6 gives 57.2 and 17.9 gives 56.3.
    // Sample 0 is 5, for which the line would give 95, so the cap of 66 applies.
    EXPECT_EQ(series[5].values[0], 66);                     // 14.67 and below: capped
    EXPECT_NEAR(series[5].values[42], 57.2, 1e-5);          // 17.6
    EXPECT_NEAR(series[5].values[309], 56.3, 1e-5);         // 17.9
    // Sample 200 lies between the switch-off at 139 and the switch-on at 309.
    EXPECT_EQ(series[5].values[200], 0);                    // off
    EXPECT_EQ(series[0].values[200], 20);
    EXPECT_EQ(series[1].values[200], 18);
    EXPECT_EQ(series[2].values[200], 15);
    EXPECT_FALSE(g.Grafiek.leftAutoMaximum);
    EXPECT_EQ(g.Grafiek.leftMinimum, 0);
    EXPECT_EQ(g.Grafiek.leftMaximum, 70);
    EXPECT_EQ(g.Grafiek.footLines, QStringList({"Heating example, influence of Troom on Tset.InletTemperature is presumed above Ti min",
                                                "Inlet temperature is presumed above Ti min"}));
}

TEST(ExampleGraphs, RefreshExample)
{
    ExampleGraphs g;
    g.BitBtn1Click();
    const auto &series = g.Grafiek.series;
    // The activator swings between 0 and 10 here, not 0 and 1 as in the heating example.
    EXPECT_EQ(switches(series[10]), (QList<QPair<int, double>>{{0, 0}, {12, 10}, {46, 0}, {94, 10}}));
    EXPECT_EQ(series[7].values[0], 29);
    EXPECT_EQ(series[8].values[0], 28);
    EXPECT_EQ(g.Grafiek.leftMinimum, 8);
    EXPECT_EQ(g.Grafiek.leftMaximum, 31);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(series[size_t(i)].visible);
    EXPECT_EQ(g.Grafiek.footLines, QStringList({"Refresh example.", "Inlet temperature is presumed below Delta TR TI"}));
}

TEST(ExampleGraphs, SlowMotionEndsWithTheSamePicture)
{
    for (bool heating : {true, false}) {
        ExampleGraphs direct, slow;
        heating ? direct.Button1Click() : direct.BitBtn1Click();
        // Each value is the opposite of the run's first activator sample, 1 for heating and 0 for
        // refresh, so a state carried over can show in the final comparison.
        slow.ActivatorState = heating ? 0 : 10;   // a state left by an earlier run
        heating ? slow.BitBtn2Click() : slow.BitBtn3Click();
        QTimer &timer = heating ? slow.Timer1 : slow.Timer2;
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), heating ? 75 : 100);
        const int first = heating ? 0 : 6, last = heating ? 6 : 11, n = heating ? 401 : 118;
        for (int i = first; i < last; ++i) EXPECT_EQ(slow.Grafiek.series[size_t(i)].values, QVector<double>(n, 0));
        // Sample 0 shows the first values of the traces, not zero.
        heating ? slow.Timer1Timer() : slow.Timer2Timer();
        EXPECT_EQ(slow.Grafiek.series[size_t(first + (heating ? 3 : 0))].values[0], heating ? 5 : 30);
        // The handlers are called directly, so the test does not wait for the timer. With the call
        // above this makes n ticks, 401 or 118, and only the next one stops the timer and resets
        // SampleIndex.
        for (int i = 1; i < n; ++i) heating ? slow.Timer1Timer() : slow.Timer2Timer();
        EXPECT_TRUE(timer.isActive());
        heating ? slow.Timer1Timer() : slow.Timer2Timer();   // the tick after the last sample stops
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(slow.SampleIndex, 0);
        for (int i = first; i < last; ++i)
            EXPECT_EQ(slow.Grafiek.series[size_t(i)].values, direct.Grafiek.series[size_t(i)].values) << i;
    }
    // Any button stops a running slow motion.
    ExampleGraphs g;
    g.BitBtn2Click();
    g.BitBtn1Click();
    EXPECT_FALSE(g.Timer1.isActive());
}

TEST(ExampleGraphs, LegendTexts)
{
    ExampleGraphs g;
    g.BitBtn1Click();
    g.legendAt(false, 0);
    const char *plain[] = {"T_Room (ºC)", "Delta_Tr_Ti (ºC)", "Deadband (ºC)", "T_Inlet (ºC)", "Activators ON 10/ OFF 0"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Grafiek.series[size_t(6 + i)].title, QString::fromUtf8(plain[i]));
    // The value goes between name and unit with two decimals. At sample 12 the activator has just
    // switched on, hence 10.00.
    g.legendAt(true, 12);
    EXPECT_EQ(g.Grafiek.series[6].title, QString::fromUtf8("T_Room 29.84 (ºC)"));
    EXPECT_EQ(g.Grafiek.series[10].title, "Activators 10.00 ON 10/ OFF 0");
    // Samples end at 117, so 118 is one past the end and the titles lose the numbers set by the
    // previous call.
    g.legendAt(true, 118);
    EXPECT_EQ(g.Grafiek.series[9].title, QString::fromUtf8("T_Inlet (ºC)"));
}

/*
 * Simulates two controller examples and keeps the chart data that shows them. The constructor
 * expands short knot lists into one text per sample, and the sample functions turn these back into
 * numbers and apply the switching rules. Each example begins with prepare(), which stops both
 * timers and creates zero-valued points; these are then overwritten either in one loop or one per
 * timer tick. Changes to the chart raise its revision, which is how a view knows to redraw.
 */
#include "ExampleGraphs.h"
#include "Colors.h"
#include "Numbers.h"
#include <initializer_list>
#include <utility>

namespace {
using Knots = std::initializer_list<std::pair<int, double>>;

// A piecewise linear trace through its knots, as texts of at most two decimals.
QStringList trace(Knots knots, double offset = 0)
{
    // Knots must be in ascending order of index. From {0, 5} to {20, 7}, sample 10 is 5 + 2 * 10 /
    // 20 = 6, stored as "6".
    QStringList out;
    const auto *prev = knots.begin();
    for (const auto *k = knots.begin(); k != knots.end(); prev = k, ++k) {
        // The first knot gives one sample and each later one starts just after its predecessor, so
        // shared knots are not written twice.
        for (int i = k == knots.begin() ? k->first : prev->first + 1; i <= k->first; ++i) {
            const double v = k == prev || k->first == prev->first
                                 ? k->second
                                 : prev->second + (k->second - prev->second) * (i - prev->first) / (k->first - prev->first);
            // The offset is added after interpolation and before rounding, so it shifts the whole
            // trace evenly.
            QString t = Numbers::formatFloat(QStringLiteral("0.00"), v + offset);
            while (t.endsWith(u'0')) t.chop(1);
            // The zeros are cut only as far as the point, so 20.00 ends as 20 and not as 2.
            if (t.endsWith(u'.')) t.chop(1);
            out << t;
        }
    }
    return out;
}

// The last index, 400, fixes the length of the heating example at 401 samples.
const Knots RoomHeating = {
    {0, 5},      {20, 7},     {23, 7.6},   {30, 10.4},  {42, 17.6},  {43, 18},    {49, 19.2},  {60, 20.3},
    {70, 20.3},  {83, 19},    {93, 17},    {100, 12.8}, {102, 12.4}, {103, 12},   {104, 12},   {105, 11.8},
    {109, 11.8}, {115, 12.4}, {126, 14.6}, {133, 17.4}, {141, 21.4}, {153, 22.6}, {171, 22.6}, {172, 22.5},
    {179, 22.5}, {180, 22.4}, {185, 22.4}, {186, 22.3}, {193, 22.3}, {221, 19.5}, {222, 19.6}, {226, 19.6},
    {227, 19.7}, {231, 19.7}, {232, 19.8}, {237, 19.8}, {241, 20.6}, {242, 20.7}, {244, 20.7}, {245, 20.8},
    {280, 20.8}, {312, 17.6}, {328, 14.4}, {350, 12.2}, {400, 12.2},
};
// This and InletRefresh must end at the same index, 117, because the size of Cooling11 is used as
// the sample count for all four refresh traces.
const Knots RoomRefresh = {
    {0, 30}, {8, 29.92}, {21, 29.66}, {22, 29.62}, {23, 29.5}, {39, 27.26}, {40, 27.2}, {41, 27.1}, {42, 27.06}, {117, 21.81},
};
const Knots InletRefresh = {
    {0, 30},     {3, 29.7},   {10, 28.3},  {17, 26.2},  {21, 25.4},  {29, 25},     {30, 24.9},
    {32, 24.9},  {39, 25.25}, {48, 26.15}, {49, 26.1},  {50, 26.13}, {51, 26.13},  {55, 26.09},
    {60, 25.64}, {74, 23.68}, {81, 23.12}, {88, 22.28}, {117, 17.93},
};

struct SeriesLook {
    const char *title, *name, *unit;
    quint32 colour;
};
// The order is shared with the value arrays in setHeating and setRefresh: entries 0 to 5 are
// heating, 6 to 10 refresh. Moving an entry means moving its value there too.
const SeriesLook Looks[ExampleGraphs::SeriesCount] = {
    {"Tset", "Tset", "(ºC)", Clr::MidGrey},
    {"Tdeadb", "Tdeadb", "(ºC)", Clr::Black},
    {"Tmod", "Tmod", "(ºC)", Clr::Lime},
    {"Troom", "Troom", "(ºC)", Clr::Red},
    {"Activator", "Activator", "0 / 1", Clr::Green},
    {"Activator_speed", "Activator_speed", "%", Clr::Purple},
    {"T_Room", "T_Room", "(ºC)", Clr::MidGrey},
    {"Delta_Tr_Ti", "Delta_Tr_Ti", "(ºC)", Clr::Black},
    {"Deadband", "Deadband", "(ºC)", Clr::Lime},
    {"T_Inlet", "T_Inlet", "(ºC)", Clr::Red},
    {"Activators", "Activators", "ON 10/ OFF 0", Clr::Green},
};

double value(const QStringList &trace, int i) { return Numbers::strToFloat(trace[i]); }
}

ExampleGraphs::ExampleGraphs()
{
    HeatingData = trace(RoomHeating);
    Cooling11 = trace(RoomRefresh);
    // The two shifted copies serve as switching thresholds, 1 and 2 degrees below the room trace.
    Cooling12 = trace(RoomRefresh, -1);
    Cooling13 = trace(RoomRefresh, -2);
    Cooling14 = trace(InletRefresh);

    Grafiek.bottomTitle = QStringLiteral("Measurement samples");
    Grafiek.leftTitle = QStringLiteral("Temperature (ºC)");
    Grafiek.leftMinimum = 0;
    Grafiek.leftMaximum = 70;
    for (const SeriesLook &l : Looks) {
        ChartSeries s;
        s.title = QString::fromUtf8(l.title);
        s.colour = l.colour;
        Grafiek.series.push_back(s);
    }

    Timer1.setInterval(75);
    Timer2.setInterval(100);
    // The timers are members, so these connections end with the object whose pointer they capture.
    QObject::connect(&Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    QObject::connect(&Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
}

ExampleGraphs::HeatingSample ExampleGraphs::heatingSample(int i, int &state) const
{
    HeatingSample s{20, 18, 15, value(HeatingData, i), 0, 0};
    // Above 20 switches off, below 18 switches on, and anything between keeps the previous state,
    // so samples must be taken in order. The limits repeat the 20 and 18 stored as Tset and Tdeadb
    // and have to change with them.
    if (s.Troom > 20) state = 0;
    if (s.Troom < 18) state = 1;
    s.Activator = state;
    if (state == 1) {
        // At 18 degrees the speed is 50 + 3 * 2 = 56. At 5 degrees it would be 95 and is capped at
        // 66.
        float speed = float(50 + 3 * (20 - s.Troom));
        if (speed > 66) speed = 66;
        s.ActivatorSpeed = speed;
    }
    return s;
}

ExampleGraphs::RefreshSample ExampleGraphs::refreshSample(int i, int &state) const
{
    RefreshSample s{value(Cooling11, i), value(Cooling12, i), value(Cooling13, i), value(Cooling14, i), 0};
    // Deadband is 1 below Delta_Tr_Ti, so the two conditions cannot both hold. Sample 0 has 29
    // below an inlet of 30, giving 0; sample 21 has 27.66 above 25.4, giving 10. In between, the
    // state is kept.
    if (s.Deadband > s.T_Inlet) state = 10;
    if (s.Delta_Tr_Ti < s.T_Inlet) state = 0;
    s.Activators = state;
    return s;
}

void ExampleGraphs::prepare(Example e)
{
    // A timer left running from a slow-motion example would go on writing samples into the newly
    // prepared chart.
    Timer1.stop();
    Timer2.stop();
    for (ChartSeries &s : Grafiek.series) {
        s.clear();
        s.visible = false;
    }
    const int first = e == Example::Heating ? HeatingSeries : RefreshSeries;
    const int last = e == Example::Heating ? RefreshSeries : SeriesCount;
    for (int i = first; i < last; ++i) {
        // The unit texts hold a non-ASCII degree sign, so they are decoded as UTF-8.
        SeriesName[i] = QString::fromUtf8(Looks[i].name);
        SeriesUnit[i] = QString::fromUtf8(Looks[i].unit);
        Grafiek.series[size_t(i)].visible = true;
        Grafiek.series[size_t(i)].colour = Looks[i].colour;
    }
    // Every point of the example's series is there from the start, at 0 until its sample is drawn.
    const int samples = int((e == Example::Heating ? HeatingData : Cooling11).size());
    // setHeating and setRefresh assign by index and do not append, so the points must exist before
    // the first sample is written.
    for (int i = first; i < last; ++i)
        for (int n = 0; n < samples; ++n) Grafiek.series[size_t(i)].add(0);
    if (e == Example::Heating)
        Grafiek.footLines = {QStringLiteral("Heating example, influence of Troom on Tset.InletTemperature is presumed above Ti min"),
                             QStringLiteral("Inlet temperature is presumed above Ti min")};
    else
        Grafiek.footLines = {QStringLiteral("Refresh example."), QStringLiteral("Inlet temperature is presumed below Delta TR TI")};
    Grafiek.changed();
}

void ExampleGraphs::fixLeftAxis(double minimum, double maximum)
{
    // With the automatic maximum left on, the view would scale to the highest visible value and
    // ignore the one set here.
    Grafiek.leftAutoMaximum = false;
    Grafiek.leftMinimum = minimum;
    Grafiek.leftMaximum = maximum;
    Grafiek.changed();
}

namespace {
void setHeating(std::vector<ChartSeries> &series, int i, const ExampleGraphs::HeatingSample &s)
{
    const double v[] = {s.Tset, s.Tdeadb, s.Tmod, s.Troom, s.Activator, s.ActivatorSpeed};
    for (int j = 0; j < 6; ++j) series[size_t(ExampleGraphs::HeatingSeries + j)].values[i] = v[j];
}

void setRefresh(std::vector<ChartSeries> &series, int i, const ExampleGraphs::RefreshSample &s)
{
    const double v[] = {s.T_Room, s.Delta_Tr_Ti, s.Deadband, s.T_Inlet, s.Activators};
    for (int j = 0; j < 5; ++j) series[size_t(ExampleGraphs::RefreshSeries + j)].values[i] = v[j];
}

}

void ExampleGraphs::Button1Click()
{
    prepare(Example::Heating);
    // A local state leaves ActivatorState alone, and every run starts switched off.
    int state = 0;
    for (int i = 0; i < HeatingData.size(); ++i) setHeating(Grafiek.series, i, heatingSample(i, state));
    fixLeftAxis(0, 70);
}

void ExampleGraphs::BitBtn1Click()
{
    prepare(Example::Refresh);
    int state = 0;
    for (int i = 0; i < Cooling11.size(); ++i) setRefresh(Grafiek.series, i, refreshSample(i, state));
    // On this axis an activator value of 10 shows just above the lower edge, while 0 falls below
    // it.
    fixLeftAxis(8, 31);
}

void ExampleGraphs::BitBtn2Click()
{
    prepare(Example::Heating);
    // ActivatorState needs no reset: the first sample, 5 degrees, is below 18 and sets it to 1
    // whatever an earlier run left.
    SampleIndex = 0;
    Timer1.start();
}

void ExampleGraphs::BitBtn3Click()
{
    prepare(Example::Refresh);
    // Here too the first sample settles ActivatorState, to 0, because 29 is below the inlet's 30.
    SampleIndex = 0;
    Timer2.start();
}

void ExampleGraphs::Timer1Timer() { tick(Example::Heating); }

void ExampleGraphs::Timer2Timer() { tick(Example::Refresh); }

void ExampleGraphs::tick(Example e)
{
    const bool heating = e == Example::Heating;
    QTimer &timer = heating ? Timer1 : Timer2;
    const int samples = int((heating ? HeatingData : Cooling11).size());
    // The second test keeps the index inside the points that exist, should the series hold fewer
    // than the trace. At 75 ms a tick, the 401 heating samples take about 30 seconds.
    if (SampleIndex >= samples || SampleIndex >= Grafiek.series[size_t(heating ? HeatingSeries : RefreshSeries)].count()) {
        SampleIndex = 0;
        timer.stop();
        return;
    }
    if (heating) {
        setHeating(Grafiek.series, SampleIndex, heatingSample(SampleIndex, ActivatorState));
        fixLeftAxis(0, 70);
    } else {
        setRefresh(Grafiek.series, SampleIndex, refreshSample(SampleIndex, ActivatorState));
        fixLeftAxis(8, 31);
    }
    // The index moves on before the callback runs, so the sample just drawn is SampleIndex - 1
    // there.
    ++SampleIndex;
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (changed) changed();
}

void ExampleGraphs::legendAt(bool showValues, int n)
{
    for (int i = 0; i < SeriesCount; ++i) {
        ChartSeries &s = Grafiek.series[size_t(i)];
        // Series of the other example were cleared and have no points, so they fall back to name
        // and unit. For heating sample 10 the room title reads "Troom 6.00 (ºC)".
        if (showValues && n >= 0 && n < s.count())
            s.title = SeriesName[i] + u' ' + Numbers::formatFloat(QStringLiteral("0.00"), s.values[n]) + u' ' + SeriesUnit[i];
        else
            s.title = SeriesName[i] + u' ' + SeriesUnit[i];
    }
    Grafiek.changed();
}

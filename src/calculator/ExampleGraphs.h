#pragma once
// Two simulated examples of the controller's behaviour, drawn from built-in traces: heating
// (room temperature against set point and dead band, activator state and fan speed) and refresh
// (room, inlet and dead-band temperatures, activator state). Each can be drawn at once or one
// sample per timer tick.
#include "ChartData.h"
#include <QStringList>
#include <QTimer>
#include <functional>

class ExampleGraphs {
public:
    static constexpr int SeriesCount = 11;
    static constexpr int HeatingSeries = 0;   // series 0 to 5
    static constexpr int RefreshSeries = 6;   // series 6 to 10

    ExampleGraphs();

    // Traces as decimal texts: 401 room temperatures; four traces of 118 samples.
    QStringList HeatingData, Cooling11, Cooling12, Cooling13, Cooling14;
    QString SeriesName[50];
    QString SeriesUnit[50];
    int SampleIndex = 0;
    int ActivatorState = 0;   // 0/1 heating, 0/10 refresh
    ChartData Grafiek;
    QTimer Timer1;            // heating slow motion, 75 ms
    QTimer Timer2;            // refresh slow motion, 100 ms
    // Called after every change a timer tick makes.
    std::function<void()> changed;

    struct HeatingSample {
        double Tset, Tdeadb, Tmod, Troom, Activator, ActivatorSpeed;
    };
    struct RefreshSample {
        double T_Room, Delta_Tr_Ti, Deadband, T_Inlet, Activators;
    };
    // Sample i by the control rules; `state` carries the activator's hysteresis.
    HeatingSample heatingSample(int i, int &state) const;
    RefreshSample refreshSample(int i, int &state) const;

    void Button1Click();   // heating example at once
    void BitBtn1Click();   // refresh example at once
    void BitBtn2Click();   // heating example, slow motion
    void BitBtn3Click();   // refresh example, slow motion
    void Timer1Timer();
    void Timer2Timer();
    // Legend texts at sample n: name and unit, with the value there while showValues.
    void legendAt(bool showValues, int n);

private:
    enum class Example { Heating, Refresh };
    void prepare(Example e);
    void fixLeftAxis(double minimum, double maximum);
    void tick(Example e);
};

#pragma once
// The endurance write test of the communication box: its switch ("Statistics timer") and its
// two counters. The main window's StatisticsTimer runs exactly while the switch is on; each
// of its ticks writes all settings and compares them, and the comparison counts its outcome
// here. The counters are never reset while the program runs.
#include <QObject>

class EnduranceTest : public QObject {
    Q_OBJECT
public:
    explicit EnduranceTest(QObject *parent = nullptr) : QObject(parent) {}

    // The switch: ticked in the box, unticked there or by a disconnection.
    bool running() const { return m_running; }
    void setRunning(bool on);

    // One comparison at the end of an endurance write: counted only while running.
    // noDifferences: the memory matched; otherwise differences were found or the memory
    // read stayed incomplete. (A read that got no answer at all is not counted: don't call.)
    void countComparison(bool noDifferences);

    int passes() const { return m_passes; }      // StaticText10, on lime
    int failures() const { return m_failures; }  // StaticText11, on red

signals:
    void runningChanged(bool on);
    void countsChanged(int passes, int failures);

private:
    bool m_running = false;
    int m_passes = 0;
    int m_failures = 0;
};

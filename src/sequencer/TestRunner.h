#pragma once
// The test runner: one run is one call of the Start handler on the window thread, which handles
// messages while its steps wait. It runs the step list from the first step (or one step in
// single-step mode), picks each step's kinds from the key table, books PASS or FAIL, counts
// GOOD and BAD, and writes the results at the end of every run. Loop mode starts a new run
// within 100 ms after each end of run.
#include "SequencerHost.h"
#include "SequencerState.h"
#include "SequencerView.h"
#include "StepKinds.h"
#include <QObject>

class QTimer;

class TestRunner : public QObject {
    Q_OBJECT
public:
    TestRunner(SequencerState &state, SequencerHost &host, SequencerView &view, QObject *parent = nullptr);

    // True from Start to the end of the run.
    bool runActive() const { return m_active; }
    // True while the run tests its steps: from "Testing" to the result (the status panel shows
    // it in yellow). The link and the settings memory report into the run during this time.
    bool testing() const { return m_testing; }

    void BitBtn1Click();                   // Start (F1): a run; nothing while one is active
    void SequenceStepsDblClick(int index); // a single-step run of that step
    void LoopSequenceClick(bool on);       // loop mode on or off
    void btnCancelClick();                 // Stop (F3)
    void btnUserYesClick();                // YES (F5)
    void btnUserNoClick();                 // NO (F7)
    void GoodCounterDblClick();
    void BadCounterDblClick();

    QTimer *Timer1 = nullptr;   // total time, 250 ms, on during a run
    QTimer *Timer2 = nullptr;   // loop mode, 100 ms
    void Timer1Timer();
    void Timer2Timer();

private:
    void startRun();
    void stepLoop();
    int jump(int index);
    StepOutcome runStep(int index);
    void showPicture(const StepData &step);
    void stepEnd();
    void endOfRun();

    SequencerState &m_st;
    SequencerHost &m_host;
    SequencerView &m_view;
    bool m_active = false;
    bool m_testing = false;
    QString m_totalTime = QStringLiteral("0.0");
};

#pragma once
// Step kinds and the frame every kind runs in: the operator text, the resets, the wait cycle
// with its time limit and countdown, the log lines and the booking of pass and failure.
// A kind is a plain function of a StepContext; the key table (StepTable) picks it by the text
// of the step list.
#include "LiveUnits.h"
#include "MainState.h"
#include "SequencerFlags.h"
#include "SequencerHost.h"
#include "SequencerState.h"
#include "SequencerView.h"
#include <QStringList>

// How a kind ended: the run goes on with the next row and step; the run ends as failed
// (bTestPassed is 0); or the run ends at once as passed.
enum class StepOutcome { Go, Fail, EndPassed };

class StepContext {
public:
    StepContext(SequencerState &state, SequencerHost &host, SequencerView &view, int index);

    SequencerState &st;
    SequencerHost &host;
    SequencerView &view;
    SequencerFlags &flags;
    MainState &main;
    LiveUnits &live;
    const int index;          // the step that runs (after a GOTO: its target)
    StepData &step;
    const QString text;       // its text in the step list

    HXQPLUSINFO &unit() { return live.current().UnitInfo; }

    // Message memo: cleared, the step's text, then these lines.
    void message(const QStringList &lines = {});
    // Resets of a kind with a time limit: bCancel, bTimedOut, fStepTimeOut, nStepStartTick.
    void startTimer();
    // How a waiting kind starts: message(lines), startTimer() and bStepDone cleared.
    void begin(const QStringList &lines = {});
    void clearAnswers() { st.bUserYes = st.bUserNo = false; }   // YES and NO unpressed
    bool waiting(bool passed) const { return !st.bTimedOut && !flags.bCancel && !passed; }

    // --- one wait cycle
    void keepAlive() { main.nAliveCounter = 10; }   // the link reads "CONNECTED" while a step waits
    void send(const QString &body) { host.sendTerminal(body); }
    void pause();    // pending messages handled, then the 50 ms pause
    void spin();     // a cycle without the pause: pending messages handled
    void measureTime();  // nNowTick and fTimeDiff
    void updateTime();   // measureTime, bTimedOut and the "Timeout in : " countdown
    void show(const QString &text) { view.setMeasurement(text); }

    // --- after the wait
    void log(const QString &line) { view.logAdd(line); }
    void logTimeDiff();
    void setValue(const QString &text) { step.sStepValue = text; }
    void check();          // check mark, bStepPassed
    StepOutcome fail();    // bTestPassed := 0, end of run
    // Booking in the common order: a pass gets its check mark; then the time-out and Stop
    // fail the run.
    StepOutcome book(bool passed);
    // Booking of the state waits: the time-out and Stop fail first; only then the check mark.
    StepOutcome bookAfterFailures(bool passed);
    // Booking of the kinds that ask the operator: as book, then NO fails the run.
    StepOutcome bookAnswer(bool passed);
};

using StepKind = StepOutcome (*)(StepContext &);

namespace StepKinds {
// The row does nothing (GOTO: the runner makes the jump).
StepOutcome none(StepContext &);
// Frame bodies: to all units, and to the current unit ("PCU999HXQ" + ID + group + code).
QString broadcast(const char *code);
QString toCurrentUnit(StepContext &c, const char *code);
QString picture(const char *picture, double value);   // Numbers::formatFloat
}

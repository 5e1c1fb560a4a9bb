/*
 * Runs the steps in which the operator judges or presses something, and those that only send, wait
 * for a reported mode or let time pass. The LED and question steps describe themselves in a Check
 * and share operatorCheck(); the two input steps share inputHigh(). Answers, acknowledgements and
 * Stop reach the loops as flags in the shared context. Old answers must therefore be cleared
 * before a wait begins, and the flags must be read before a step sets them itself.
 */
#include "OperatorSteps.h"
#include "Colors.h"
#include "Controls.h"
#include "Numbers.h"
#include "PollPause.h"

using StepKinds::broadcast;
using StepKinds::picture;

namespace {

const QString WaitingForUser = QStringLiteral("Waiting for User");
const QString WaitingForPanel = QStringLiteral("Waiting for buttonpress on user panel if good, if bad do nothing of press NO");

// What an operator check sends in a cycle.
enum class Sends { Every, EvenCycles, EveryInButtonMode };

// The steps below fill this by position. The three texts after the check line have the same type,
// as have the two switches, so a changed order would compile and quietly swap their meaning.
struct Check {
    QString checkLine;     // empty: the step's comment
    const char *instruction;   // YES/NO mode
    const char *buttonBody;    // sent in BUTTON mode
    const char *answerBody;    // sent in YES/NO mode
    Sends sends;
    bool panelWaitingText;     // BUTTON mode shows the panel text (else "Waiting for User")
    bool clearsButtonState;    // also counts cycles from 2
    const char *logLabel;      // nullptr: no log line
};

// An operator check: YES (or the panel button in BUTTON mode) passes it; NO, Stop and the
// time-out fail the run.
StepOutcome operatorCheck(StepContext &c, const Check &k)
{
    // Any text other than "BUTTON", an empty one included, selects YES/NO mode.
    const bool buttonMode = c.step.sStringTest == QLatin1String("BUTTON");
    c.begin({k.checkLine.isEmpty() ? c.step.sStepComment : k.checkLine,
             buttonMode ? QStringLiteral("Press on user panel button if good, if bad do nothing of press NO")
                        : QLatin1String(k.instruction)});
    c.view.setMessageColor(Clr::Yellow);
    c.clearAnswers();
    // A button state of 1 left by an earlier step could otherwise count as a press. With the count
    // at 2, a step that sends in even cycles sends nothing in the first cycle (3) and sends in the
    // second (4).
    if (k.clearsButtonState) {
        c.st.nLoopCount = 2;
        c.live.test().nTestButtonState = 0;
    }
    const QString body = broadcast(buttonMode ? k.buttonBody : k.answerBody);
    const QString waitingText = buttonMode && k.panelWaitingText ? WaitingForPanel : WaitingForUser;
    // YES and NO end the wait in BUTTON mode too, so the operator can still decide when the panel
    // button does not work.
    while (!c.st.bTimedOut && !c.st.bUserNo && !c.st.bUserYes && !c.flags.bCancel) {
        c.keepAlive();
        // The count moves only for EvenCycles, because the left test stops the evaluation for the
        // other kinds. An odd cycle of EvenCycles falls through to the second test, matches
        // neither of its cases and sends nothing.
        if (k.sends == Sends::EvenCycles && ++c.st.nLoopCount % 2 == 0)
            c.send(body);
        else if (k.sends == Sends::Every || (k.sends == Sends::EveryInButtonMode && buttonMode))
            c.send(body);
        c.pause();
        c.updateTime();
        c.show(waitingText);
        // An acknowledgement alone is not a press: the reported state must be 1 as well. The press
        // is then turned into a YES, so both modes leave the loop and are booked the same way.
        if (buttonMode && c.flags.bStepDone == 1 && c.live.test().nTestButtonState == 1)
            c.st.bUserYes = true;
    }
    const QString answer = c.st.bUserYes ? QStringLiteral("1") : QStringLiteral("0");
    c.logTimeDiff();
    if (k.logLabel)
        c.log(QLatin1String(k.logLabel) + answer);
    c.setValue(answer);
    return c.bookAnswer(c.st.bUserYes);
}

// "Test Input N high": the mode the running poll reports for the current unit.
StepOutcome inputHigh(StepContext &c, const char *key, int mode)
{
    c.begin({QLatin1String(key)});
    c.clearAnswers();
    bool passed = false;   // only the reported mode passes the step
    while (c.waiting(passed)) {
        c.keepAlive();
        c.pause();
        c.updateTime();
        // A unit that already reports the mode passes in the first cycle; no change of mode is
        // asked for.
        if (c.unit().nOperatingMode == mode)
            passed = true;
        c.show(QString::number(c.unit().nOperatingMode));
    }
    const QString value = QString::number(c.unit().nOperatingMode);
    c.logTimeDiff();
    c.log(QLatin1String(key) + u' ' + value);
    c.setValue(value);
    return c.bookAfterFailures(passed);
}

}

namespace OperatorSteps {

// The request goes out in each cycle, with a different body for BUTTON mode and YES/NO mode. The
// waiting text stays "Waiting for User" in both.
StepOutcome pwmLedOn(StepContext &c)
{
    return operatorCheck(c, {QStringLiteral("Check of the PWM led is ON"), "Press Yes if it is on or No if bad", "DIV100", "DIM100",
                             Sends::Every, false, false, "Test PWM Led ON "});
}

StepOutcome pwmLedOff(StepContext &c)
{
    return operatorCheck(c, {QStringLiteral("Check of the PWM led is OFF"), "Press Yes if it is on or No if bad", "DIV000",
                             "DIM000", Sends::Every, false, false, "Test PWM Led OFF "});
}

// The empty check line makes the step's own comment the question. In YES/NO mode nothing is sent
// for the question, and as there is no label the answer is recorded as a value but not logged.
StepOutcome question(StepContext &c)
{
    return operatorCheck(c, {QString(), "Press Yes or No", "TBF", "TBF", Sends::EveryInButtonMode, true, true, nullptr});
}

// Both modes send the same body, in every second cycle only.
StepOutcome redLeds(StepContext &c)
{
    return operatorCheck(c, {QStringLiteral("Check of the RED leds work"), "Press Yes if it is good or No if bad", "TRL", "TRL",
                             Sends::EvenCycles, true, true, "Test Red Leds "});
}

StepOutcome blueLeds(StepContext &c)
{
    return operatorCheck(c, {QStringLiteral("Check of the BLUE leds work"), "Press Yes if it is good or No if bad", "TBL", "TBL",
                             Sends::EvenCycles, true, true, "Test Blue Leds "});
}

// Sends the step's text once, exactly as it stands, without the prefix that broadcast() would add.
// No reply is awaited or checked: after one pause the step passes, and only a Stop that arrives in
// the meantime fails it.
StepOutcome sendString(StepContext &c)
{
    c.message({c.step.sStepComment});
    c.view.setMessageColor(Clr::Yellow);
    c.keepAlive();
    c.flags.bCancel = false;
    c.flags.bStepDone = 0;
    c.st.nStepStartTick = c.host.tick();
    c.send(c.step.sStringTest);
    c.pause();
    c.measureTime();
    c.logTimeDiff();
    c.setValue(QStringLiteral("1"));
    if (c.flags.bCancel)
        return c.fail();
    c.check();
    c.flags.bStepDone = 1;
    return StepOutcome::Go;
}

StepOutcome ventilatorSpeed(StepContext &c)
{
    c.begin({QStringLiteral("Set Ventilatorspeed to X")});
    c.clearAnswers();
    // Starting at 1 makes the very first cycle even, so the speed goes out at once and then again
    // in every second cycle.
    c.st.nLoopCount = 1;
    c.keepAlive();
    // A speed that is not a number fails the step (the runner logs the conversion error).
    const QString body = QStringLiteral("PCU999HXQ9991SVS") + picture("000.", Numbers::strToFloat(c.step.sStringTest));
    const QString shown = QStringLiteral("Set Ventilatorspeed to ") + c.step.sStringTest;
    while (!c.st.bTimedOut && !c.flags.bStepDone && !c.flags.bCancel) {
        if (++c.st.nLoopCount % 2 == 0) {
            c.keepAlive();
            PollPause poll(c.host);
            // Three sends of the same body with two gaps of 250 ms; there is no gap after the last
            // one, as c.pause() follows.
            for (int i = 0; i < 3; ++i) {
                c.send(body);
                poll.restore();   // the later sends go out with the poll as it was
                if (i < 2)
                    c.host.sleep(250);
            }
        }
        c.pause();
        c.updateTime();
        c.show(shown);
    }
    c.logTimeDiff();
    c.log(shown);
    // The value must be taken before the next line sets the flag: "1" stands for an acknowledged
    // speed, "0" for a wait that ended without one.
    c.setValue(c.flags.bStepDone ? QStringLiteral("1") : QStringLiteral("0"));
    c.flags.bStepDone = 1;
    c.check();
    // A time-out or Stop only ends the waiting: the run goes on.
    c.flags.bCancel = false;
    return StepOutcome::Go;
}

StepOutcome input1High(StepContext &c) { return inputHigh(c, "Test Input 1 high", 4); }
StepOutcome input2High(StepContext &c) { return inputHigh(c, "Test Input 2 high", 6); }

StepOutcome buttonPress(StepContext &c)
{
    const QString press = QStringLiteral("PRESS BUTTON");
    c.begin({press, press, press, press, press});
    c.view.setMessageColor(Clr::Yellow);
    c.clearAnswers();
    while (!c.st.bTimedOut && !c.flags.bStepDone && !c.flags.bCancel) {
        c.keepAlive();
        c.send(broadcast("TBF"));
        c.pause();
        c.updateTime();
        c.show(QString::number(c.live.test().nTestButtonState));
    }
    const QString value = QString::number(c.unit().nOperatingMode);
    c.logTimeDiff();
    c.log(QStringLiteral("Test Buttonpress ") + value);
    c.setValue(value);
    // Time-out and Stop are tested before the button state, so a press that comes in just as the
    // time runs out does not pass.
    if (c.st.bTimedOut || c.flags.bCancel)
        return c.fail();
    // The first panel report decides.
    if (c.live.test().nTestButtonState != 1)
        return c.fail();
    c.check();
    c.view.setMessageColor(Ctl::windowColour());
    return StepOutcome::Go;
}

StepOutcome delay(StepContext &c)
{
    c.begin({QStringLiteral(" ")});
    QString shown;
    // Only the time ends a delay (or Stop).
    while (!c.st.bTimedOut && !c.flags.bCancel) {
        c.keepAlive();
        c.spin();
        c.updateTime();
        const QString left = QStringLiteral("Timeout in : ") + picture("0.0", double(c.st.fStepTimeOut - c.st.fTimeDiff));
        // The remaining time is compared as text, so the message is rebuilt only when the shown
        // tenth changes, not in each cycle. With a time-out of 5 s and 1.3 s gone it reads
        // "Timeout in : 3.7".
        if (left != shown) {
            shown = left;
            c.view.messageClear();
            c.view.messageAdd(left);
            c.view.messageAdd(QStringLiteral(" "));
        }
    }
    c.logTimeDiff();
    c.log(QStringLiteral("Delay_in_s"));
    c.setValue(QStringLiteral("1"));
    c.flags.bStepDone = 1;
    // Running out of time is the normal end of a delay, so the mark is taken back before the step
    // is checked off. Stop keeps its own flag and still fails the step below.
    c.st.bTimedOut = false;
    c.check();
    if (c.flags.bCancel)
        return c.fail();
    return StepOutcome::Go;
}

}

/*
 * Supplies the frame that step kinds share around their waits. A kind calls begin() to restart the
 * time limit and clear the flags of the previous step, cycles through pause() and updateTime()
 * until it passes, times out or is stopped, and then hands its result to one of the book
 * functions. The time-out and Stop are flags in shared state, so they stay set until startTimer()
 * runs again.
 */
#include "StepKinds.h"
#include "Numbers.h"

StepContext::StepContext(SequencerState &state, SequencerHost &h, SequencerView &v, int i)
    : st(state), host(h), view(v), flags(h.flags()), main(h.mainState()), live(h.liveUnits()), index(i), step(state.Steps[size_t(i)]),
      text(state.StepList.value(i))
{
}

void StepContext::message(const QStringList &lines)
{
    view.messageClear();
    view.messageAdd(text);
    for (const QString &l : lines)
        view.messageAdd(l);
}

void StepContext::startTimer()
{
    flags.bCancel = false;
    st.bTimedOut = false;
    st.fStepTimeOut = step.fTimeOut;
    st.nStepStartTick = host.tick();
}

void StepContext::begin(const QStringList &lines)
{
    message(lines);
    startTimer();
    flags.bStepDone = 0;
}

void StepContext::pause()
{
    host.processMessages();
    host.sleep(50);
}

void StepContext::spin()
{
    host.sleep(0);
}

void StepContext::measureTime()
{
    st.nNowTick = host.tick();
    st.fTimeDiff = float(double(st.nNowTick - st.nStepStartTick) * 0.001);
}

void StepContext::updateTime()
{
    // The comparison includes the limit itself: with 2.0 s and a start tick of 1000, tick 2999
    // still waits and tick 3000 times out. Nothing here clears the flag again, even if the step
    // passes in the same cycle.
    measureTime();
    if (st.fTimeDiff >= st.fStepTimeOut)
        st.bTimedOut = true;
    view.setTimeoutText(QStringLiteral("Timeout in : ") + StepKinds::picture("0.0", double(st.fStepTimeOut - st.fTimeDiff)));
}

void StepContext::logTimeDiff()
{
    log(QStringLiteral("fTimeDiff ") + StepKinds::picture("0.0", double(st.fTimeDiff)));
}

void StepContext::check()
{
    view.setStepChecked(index, true);
    st.bStepPassed = true;
}

StepOutcome StepContext::fail()
{
    st.bTestPassed = false;
    return StepOutcome::Fail;
}

StepOutcome StepContext::book(bool passed)
{
    // The check mark comes first, so a pass seen in the cycle that also timed out is still marked,
    // although the run fails.
    if (passed)
        check();
    if (st.bTimedOut || flags.bCancel)
        return fail();
    return StepOutcome::Go;
}

StepOutcome StepContext::bookAfterFailures(bool passed)
{
    if (st.bTimedOut || flags.bCancel)
        return fail();
    if (passed)
        check();
    return StepOutcome::Go;
}

StepOutcome StepContext::bookAnswer(bool passed)
{
    // NO matters only when book() found neither time-out nor Stop; a check mark already given
    // stays.
    const StepOutcome outcome = book(passed);
    if (outcome == StepOutcome::Go && st.bUserNo)
        return fail();
    return outcome;
}

namespace StepKinds {

StepOutcome none(StepContext &) { return StepOutcome::Go; }

QString broadcast(const char *code)
{
    return QStringLiteral("PCU999HXQ999Z") + QLatin1String(code);
}

QString toCurrentUnit(StepContext &c, const char *code)
{
    const HXQPLUSINFO &u = c.unit();
    return QStringLiteral("PCU999HXQ") + picture("000.", u.nNetworkID) + QChar(uchar(u.cNetworkGroup)) + QLatin1String(code);
}

QString picture(const char *pic, double value)
{
    return Numbers::formatFloat(QLatin1String(pic), value);
}

}

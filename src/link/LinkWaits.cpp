// The waits of the link; all keep handling events while they wait, and read replies as they come.
#include "LinkController.h"
#include "Numbers.h"
#include "Sleep.h"

namespace {
QString remaining(float timeout, float elapsed)
{
    // The caller takes the elapsed time after its pause, so the last text of a timed-out wait can
    // show a rest of zero or just below.
    return Numbers::formatFloat(QStringLiteral("0.00"), double(timeout - elapsed));
}
}

LinkController::ReplyWait::ReplyWait(LinkController &link) : m_link(link)
{
    ++m_link.m_replyWaits;
    if (m_link.m_parked)   // what came before the wait may hold its reply already
        m_link.takeBatch();
}

void LinkController::showWaitText(const QString &text)
{
    m_waitText = text;
    emit waitBoxText(text);
}

// Without a done test this waits out its time, or until the shut-down, and returns false. The
// condition is asked once more after the sleep, so the result tells whether it holds now and not
// how the sleep ended.
bool LinkController::SleepForReply(int ms, const std::function<bool()> &done)
{
    const ReplyWait awaiting(*this);
    SleepUntil(ms, [&] { return m_state.bClosing || (done && done()); });
    return done && done();
}

// Does not clear bCommandCompleted: a flag left set by an earlier reply skips the loop and returns
// true, so it has to be cleared before the command is sent. The reply parser sets it on an STA
// reply and on INF item 99.
bool LinkController::WaitForCommandCompletion()
{
    const ReplyWait awaiting(*this);
    emit waitBoxVisible(true);
    pumpEvents();
    MainState &s = m_state;
    s.bWriteAcknowledged = false;
    s.bWaitTimedOut = false;
    s.fWaitTimeout = 10.0f;
    s.nWaitStartTick = qint32(clock());
    while (!s.bWaitTimedOut && !s.bCommandCompleted && !s.bClosing) {
        pumpEvents();
        // Only the shut-down cuts this pause short, so a completion is noticed up to about 100 ms
        // late.
        SleepUntil(100, [&s] { return s.bClosing; });
        s.nWaitNowTick = qint32(clock());
        s.fWaitElapsed = float(s.nWaitNowTick - s.nWaitStartTick) * 0.001f;
        if (s.fWaitElapsed >= s.fWaitTimeout)
            s.bWaitTimedOut = true;
        const QString text = QStringLiteral("Waiting for command completion : ") + remaining(s.fWaitTimeout, s.fWaitElapsed)
                             + QStringLiteral(" seconds before timeout");
        showWaitText(text);
        if (m_seq.runActive() && m_seq.setTimeoutText)
            m_seq.setTimeoutText(text);
    }
    emit waitBoxVisible(false);
    return !s.bWaitTimedOut && !s.bClosing;
}

bool LinkController::resendUntilAcknowledged(const QByteArray &frame, int delayMs, bool showCountdown)
{
    const ReplyWait awaiting(*this);
    MainState &s = m_state;
    pumpEvents();
    // Cleared after the events are pumped and before the first send, so an acknowledgement still
    // queued from an earlier frame does not count for this one.
    s.bWriteAcknowledged = false;
    s.bWaitTimedOut = false;
    s.fWaitTimeout = 7.0f;
    s.nWaitStartTick = qint32(clock());
    // With a delay of 50 ms and the limit of 7 s a frame goes out about 140 times at most.
    while (!s.bWaitTimedOut && !s.bWriteAcknowledged && !s.bClosing) {
        SendFrame(frame);
        pumpEvents();
        // The frame goes out again after delayMs; an acknowledgement, a cancel or the shut-down
        // ends the pause.
        SleepUntil(delayMs, [&s] { return s.bWriteAcknowledged || s.bWaitTimedOut || s.bClosing; });
        s.nWaitNowTick = qint32(clock());
        s.fWaitElapsed = float(s.nWaitNowTick - s.nWaitStartTick) * 0.001f;
        if (s.fWaitElapsed >= s.fWaitTimeout)
            s.bWaitTimedOut = true;
        if (showCountdown)
            showWaitText(QStringLiteral("Writing data to HXQ PRO...Waiting for reply... ")
                             + remaining(s.fWaitTimeout, s.fWaitElapsed) + QStringLiteral(" seconds before timeout"));
    }
    return !s.bWaitTimedOut && !s.bClosing;
}

bool LinkController::WriteAndCheckTimeout(const QByteArray &frame)
{
    const bool acknowledged = resendUntilAcknowledged(frame, 50, true);
    if (!acknowledged)
        m_state.bWriteAborted = true;
    return acknowledged;
}

// A failure shows in the return value alone: bWriteAborted keeps its state, and no countdown is
// shown.
bool LinkController::WriteSetRepeatDelayAndCheckTimeout(const QByteArray &frame, int delayMs)
{
    return resendUntilAcknowledged(frame, delayMs, false);
}

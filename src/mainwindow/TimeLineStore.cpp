/*
 * Shifts the histories on each accepted step and works out clock labels backwards from the last
 * step's time.
 */
#include "TimeLineStore.h"
#include "DateTimeFormat.h"
#include <algorithm>

bool TimeLineStore::step(ConnectionStatus status, const Sample &sample, const QDateTime &now)
{
    if (status == ConnectionStatus::Disconnected) return false;
    // Copying forwards is valid despite the overlap, because the target starts before the source.
    for (auto &h : m_history) std::copy(h.begin() + 1, h.begin() + Shown + 1, h.begin());
    m_lastStep = now;
    m_history[TRoom][Shown] = sample.tRoom;
    m_history[TWater][Shown] = sample.tWater;
    m_history[Rpm][Shown] = sample.rpm;
    m_history[TSetpoint][Shown] = sample.tSetpoint;
    return true;
}

QString TimeLineStore::label(int i) const
{
    // Entry 0 gives 28800 s, entry 2879 gives 10 s.
    const qint64 back = qint64(Shown) * StepSeconds - qint64(StepSeconds) * i;
    return DateTimeFormat::timeToStr(m_lastStep.addSecs(-back).time());
}

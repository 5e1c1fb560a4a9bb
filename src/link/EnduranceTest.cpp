/*
 * Keeps the switch and the tallies, and signals each change after storing it, so slots read
 * current values.
 */
#include "EnduranceTest.h"

void EnduranceTest::setRunning(bool on)
{
    if (m_running == on)
        return;
    m_running = on;
    emit runningChanged(on);
}

void EnduranceTest::countComparison(bool noDifferences)
{
    if (!m_running)
        return;
    if (noDifferences)
        ++m_passes;
    else
        ++m_failures;
    emit countsChanged(m_passes, m_failures);
}

#include "Sleep.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

void SleepForXTime(int ms)
{
    SleepUntil(ms, {});
}

bool SleepUntil(int ms, const std::function<bool()> &done)
{
    // Even a 0 ms wait yields for up to 1 ms: loops that spin on it stay off the processor.
    const QDeadlineTimer end(std::max(ms, 1), Qt::PreciseTimer);
    // Wakes a blocked pass when the time is up; every other wake-up is an event of this thread,
    // which is all that can change what done() tests. A thread without an event loop naps.
    const bool events = QAbstractEventDispatcher::instance() != nullptr;
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!(done && done())) {
        const qint64 leftMs = (end.remainingTimeNSecs() + 999'999) / 1'000'000;
        if (leftMs <= 0) break;
        if (!events) {
            QThread::msleep(1);
            continue;
        }
        if (!wake.isActive()) wake.start(int(leftMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done && done();
}

#include "Sleep.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void SleepForXTime(int ms)
{
    SleepUntil(ms, {});
}

bool SleepUntil(int ms, const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done && done()) return true;
        QThread::msleep(1);
    } while (t.elapsed() < ms);
    return done && done();
}

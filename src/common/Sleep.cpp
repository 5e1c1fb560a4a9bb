#include "Sleep.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void SleepForXTime(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    } while (t.elapsed() < ms);
}

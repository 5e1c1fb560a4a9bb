#include "ProgramEntry.h"
#include "DialogService.h"
#include "MainForm.h"
#include "Platform.h"
#include "ProgramWindows.h"
#include "ShutdownSignals.h"
#include "Splash.h"
#include "StartupLogic.h"
#include <QApplication>
#include <QThread>
#include <QThreadPool>

namespace ProgramEntry {

bool acquireInstance(Platform::InstanceLock &lock)
{
    if (lock.tryLock()) return true;
    DialogService::instance().messageBox(nullptr, QStringLiteral("Program Already running"), QStringLiteral("Sharing error"),
                                         Dlg::OkOnly, Dlg::Error);
    return false;
}

int run(int argc, char **argv)
{
    ShutdownSignals::catchEarly();   // a signal during the pause waits for the first event loop
    QThread::msleep(500);
    QApplication app(argc, argv);
    // Qt hands the rows of each large fill to its global thread pool. For this program's windows
    // the thread start-ups and hand-overs cost more processor time than the fills they share,
    // so one pool thread does them (nothing else here uses the pool).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // SIGTERM / SIGINT / SIGHUP: the main window's own close. Before the window exists the
    // program ends at its next step; a box that waits is ended with the loop it runs.
    bool stopRequested = false;
    ProgramWindows windows;
    ShutdownSignals stopSignals([&stopRequested, &windows] {
        if (TForm1 *form = windows.mainWindow()) {
            form->FormClose();
            return;
        }
        stopRequested = true;
        QCoreApplication::exit(0);
    });
    Platform::InstanceLock lock;
    if (!acquireInstance(lock) || stopRequested) return 0;
    QApplication::setApplicationName(QStringLiteral("Velmo_HXQ_PRO"));
    QApplication::setApplicationVersion(Platform::fileVersion());   // the version the update library compares
    const UserLevel level = Startup::parseUserLevel(QApplication::arguments());

    {
        TForm4 splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();
        QThread::msleep(level == UserLevel::Developer ? 300 : 3000);
    }
    QApplication::processEvents();   // a signal caught during the splash
    if (stopRequested) return 0;

    windows.build(level);
    TForm1 &form = windows.main();
    // A signal while a start-up box waited may have run the whole shut-down already.
    if (!stopRequested && !form.applicationTerminated() && !form.shutDownDone()) {
        form.show();
        QApplication::exec();
        if (!form.shutDownDone()) form.CloseTimerTimer();
    }
    return 0;
}
}

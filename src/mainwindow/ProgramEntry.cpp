#include "ProgramEntry.h"
#include "CalculatorWindows.h"
#include "DialogService.h"
#include "Loggers.h"
#include "MainForm.h"
#include "MainHooks.h"
#include "MessageWindow.h"
#include "Platform.h"
#include "SequencerGlue.h"
#include "ShutdownSignals.h"
#include "SmallWindows.h"
#include "Splash.h"
#include "StartupLogic.h"
#include "TRS232.h"
#include <QApplication>
#include <QThread>

namespace ProgramEntry {

bool acquireInstance(Platform::InstanceLock &lock)
{
    if (lock.tryLock()) return true;
    DialogService::instance().messageBox(nullptr, QStringLiteral("Program Already running"), QStringLiteral("Sharing error"),
                                         Dlg::OkOnly, Dlg::Error);
    return false;
}

void createOtherWindows()
{
    RS232 = new TRS232(*Form1->link);
    Form1->connectCommBox(*RS232);
    Form3 = new TForm3(Form1);
    SequencerGlue::create();
    ProgressForm = new TProgressForm(Form1->state.bStopReadingLoggerFile);
    Calculationform = new TCalculationform;
    // Speeds under "Activator settings": the main window's ventilator-profile fields; the
    // standard texts while those fields do not exist.
    Calculationform->setActivatorSettingText([](int row, int column) {
        if (const auto &field = MainHooks::instance().ventilatorSettingEdit)
            if (QWidget *w = field(row, column)) return Ctl::text(w);
        return Calculationform->StandardSpeedText[column][row - 5];
    });
    GraphExample = new TGraphExample;
    TimeLine = new TTimeLine(Form1->state, Form1->link->live());
    TimeLine->move(Form1->geometry().center() - TimeLine->rect().center());
    new TLoggers(*Form1, *ProgressForm);
}

void destroyWindows()
{
    delete Loggers;
    delete TimeLine;
    TimeLine = nullptr;
    delete GraphExample;
    GraphExample = nullptr;
    delete Calculationform;
    Calculationform = nullptr;
    delete ProgressForm;
    ProgressForm = nullptr;
    SequencerGlue::destroy();
    delete Form3;
    Form3 = nullptr;
    delete RS232;
    RS232 = nullptr;
    delete Form1;
}

int run(int argc, char **argv)
{
    ShutdownSignals::catchEarly();   // a signal during the pause waits for the first event loop
    QThread::msleep(500);
    QApplication app(argc, argv);
    // SIGTERM / SIGINT: the main window's own close. Before the window exists the program ends
    // at its next step; a box that waits is ended with the loop it runs.
    bool stopRequested = false;
    ShutdownSignals stopSignals([&stopRequested] {
        if (Form1) {
            Form1->FormClose();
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

    new TForm1(level);
    createOtherWindows();
    // A signal while a start-up box waited may have run the whole shut-down already.
    if (!Form1->applicationTerminated() && !Form1->shutDownDone()) {
        Form1->show();
        QApplication::exec();
        if (!Form1->shutDownDone()) Form1->CloseTimerTimer();
    }
    destroyWindows();
    return 0;
}
}

#include "ProgramEntry.h"
#include "CalculatorWindows.h"
#include "Colors.h"
#include "Controls.h"
#include "DialogService.h"
#include "Loggers.h"
#include "MainForm.h"
#include "MessageWindow.h"
#include "Platform.h"
#include "ShutdownSignals.h"
#include "SequencerWindow.h"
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
    Sequencer = new TSequencer;
    SequencerFlags &flags = Form1->sequencerFlags;
    flags.statusPanelIsYellow = [] { return Sequencer && Ctl::color(Sequencer->StatusPanel) == Clr::Yellow; };
    flags.setTimeoutText = [](const QString &t) {
        if (Sequencer) Sequencer->TimeoutText->setText(t);
    };
    flags.windowShown = [] { return Sequencer && Sequencer->isVisible(); };
    ProgressForm = new TProgressForm(Form1->state.bStopReadingLoggerFile);
    Calculationform = new TCalculationform;
    GraphExample = new TGraphExample;
    TimeLine = new TTimeLine(Form1->state);
    TimeLine->move(Form1->geometry().center() - TimeLine->rect().center());
    new TLoggers(*Form1, *ProgressForm, *TimeLine);
}

void destroyWindows()
{
    if (Form1) {
        Form1->sequencerFlags.statusPanelIsYellow = nullptr;
        Form1->sequencerFlags.setTimeoutText = nullptr;
        Form1->sequencerFlags.windowShown = nullptr;
    }
    delete Loggers;
    delete TimeLine;
    TimeLine = nullptr;
    delete GraphExample;
    GraphExample = nullptr;
    delete Calculationform;
    Calculationform = nullptr;
    delete ProgressForm;
    ProgressForm = nullptr;
    delete Sequencer;
    Sequencer = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete RS232;
    RS232 = nullptr;
    delete Form1;
}

int run(int argc, char **argv)
{
    QThread::msleep(500);
    QApplication app(argc, argv);
    // SIGTERM / SIGINT: the main window's own close (before it exists, at its first event loop).
    ShutdownSignals stopSignals([] {
        if (Form1) Form1->FormClose();
    });
    Platform::InstanceLock lock;
    if (!acquireInstance(lock)) return 0;
    QApplication::setApplicationName(QStringLiteral("Velmo_HXQ_PRO"));
    QApplication::setApplicationVersion(Platform::fileVersion());   // the version the update library compares
    const int level = Startup::parseUserLevel(QApplication::arguments());

    {
        TForm4 splash;
        splash.show();
        splash.repaint();
        QApplication::processEvents();
        QThread::msleep(level == 3 ? 300 : 3000);
    }

    new TForm1(level);
    createOtherWindows();
    if (!Form1->applicationTerminated()) {
        Form1->show();
        QApplication::exec();
        if (!Form1->shutDownDone()) Form1->CloseTimerTimer();
    }
    destroyWindows();
    return 0;
}
}

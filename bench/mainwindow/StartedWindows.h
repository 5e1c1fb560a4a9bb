#pragma once
// The program's windows in this process, at user level 3, in a start folder of their own whose
// saved port is the simulator's, after the start-up step, with the poll timer off (the benchmark
// ticks, if it polls). The start folder is the current folder while they live.
#include "MainForm.h"
#include "ProgramWindows.h"
#include "Simulator.h"
#include "StartFolder.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

class StartedWindows {
public:
    explicit StartedWindows(const hxqsim::Simulator &sim) : m_old(QDir::currentPath())
    {
        QDir::setCurrent(m_start.path());
        writePollingStartFolder(m_start.path(), sim.devicePath());
        m_windows.build(UserLevel::Developer);
        TForm1 &f = form();
        f.show();
        f.StartupTimer->stop();
        f.StartupTimerTimer();
        f.Timer1->stop();
    }
    ~StartedWindows()
    {
        form().CloseTimerTimer();
        QDir::setCurrent(m_old);
    }
    TForm1 &form() { return m_windows.main(); }

private:
    QString m_old;
    QTemporaryDir m_start;
    ProgramWindows m_windows;
};

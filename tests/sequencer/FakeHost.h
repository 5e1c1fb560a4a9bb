/*
 * Stands in for the main window and the controller link, so that a sequencer can run alone in a
 * test. The state, live values and flags are handed out by reference, so the test and the
 * sequencer work on the same objects. Sends go to one list and link actions to another, each in
 * the order they came. Waits, event handling and the clock are real, so timers set by a test can
 * act during a run.
 */
#pragma once
// A sequencer host without a main window: its own main state and flags, sends recorded (and
// optionally answered at once), real waits and clock.
#include "LiveUnits.h"
#include "MainState.h"
#include "SequencerFlags.h"
#include "SequencerHost.h"
#include "Sleep.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>

class FakeHost : public SequencerHost {
public:
    // The timer must be started before tick() is called, since an unstarted one has no defined
    // elapsed time.
    FakeHost() { m_clock.start(); }
    MainState state;
    ConnectionStatus status = ConnectionStatus::Disconnected;
    LiveUnits live;
    SequencerFlags seq;
    QStringList sent;
    std::function<void(const QString &)> answer;   // runs for every send
    QString base = QDir::currentPath();

    MainState &mainState() override { return state; }
    ConnectionStatus connectionStatus() const override { return status; }
    LiveUnits &liveUnits() override { return live; }
    SequencerFlags &flags() override { return seq; }
    void sendTerminal(const QString &body) override
    {
        // Recorded before the answer runs, so the callback finds its own request at the end of the
        // list.
        sent << body;
        if (answer)
            answer(body);
        SleepForXTime(0);
    }
    bool pollSwitch() const override { return state.bPollSwitch; }
    void setPollSwitch(bool on) override { state.bPollSwitch = on; }
    // No exchange is ever pending here, so the sequencer goes on at once.
    bool waitForCommandCompletion() override { return true; }
    void sleep(int ms) override { SleepForXTime(ms); }
    void processMessages() override { QCoreApplication::processEvents(); }
    void block(int) override {}
    qint64 tick() const override { return m_clock.elapsed(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString baseDir() const override { return base; }
    void readSettingsFromFile(const QString &path) override { calls << "table " + path; }
    QString countdownText() const override { return countdown; }
    void resetController() override { calls << "reset"; }
    void closePort() override { calls << "close"; }
    void openPort() override { calls << "open"; }
    QString portName() const override { return port; }
    QString checksumAccessWord() const override { return accessWord; }

    QString countdown;
    QString port = QStringLiteral("ttyS0");
    QString accessWord = QStringLiteral("wrex");
    QStringList calls;   // reset, close, open, table <path>

private:
    QElapsedTimer m_clock;
};

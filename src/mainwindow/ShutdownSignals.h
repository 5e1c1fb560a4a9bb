#pragma once
// SIGTERM, SIGINT and SIGHUP (a closed terminal, a logout) end the program through its normal
// shut-down: the signal only writes a byte into a pipe, and the event loop then runs the handler
// (port closed, files flushed, lock released on the way out). A second signal ends the program
// at once, as usual.
#include <QObject>
#include <functional>

class QSocketNotifier;

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, before any event loop exists; what arrives is kept until
    // an object below hands it on. Installs once, however often it is called.
    static void catchEarly();

    // Catches the signals (if not yet) and hands each one, also one caught earlier, to
    // onSignal on the thread of this object.
    explicit ShutdownSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~ShutdownSignals() override;

private:
    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};

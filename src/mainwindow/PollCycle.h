#pragma once
// The one-second poll tick: requests by step counter, link watchdog and link status.
// Plain logic; everything it reads or changes goes through PollHost.
#include "Frame.h"
#include "UserLevel.h"
#include <QString>

class PollHost {
public:
    virtual ~PollHost() = default;
    // State.
    virtual bool pollSwitchOn() const = 0;
    virtual int infoCounter() const = 0;
    virtual void setInfoCounter(int v) = 0;
    virtual int aliveCounter() const = 0;
    virtual void setAliveCounter(int v) = 0;
    virtual bool sendNdi() const = 0;
    virtual void setSendNdi(bool v) = 0;
    virtual void setCommandCompleted(bool v) = 0;
    virtual bool currentUnitAutologActive() const = 0;
    virtual bool pagesEnabled() const = 0;   // false while a settings write runs
    virtual UserLevel userLevel() const = 0;
    // Actions.
    virtual void refreshDisplay() = 0;
    virtual void sendFrame(const QString &frame) = 0;
    // Runs the settings read later, from a zero-delay single shot; then is called back
    // through PollCycle::settingsReadDone().
    virtual void scheduleSettingsRead() = 0;
    virtual void setPollTimerActive(bool on) = 0;
    virtual void showAutologMessage() = 0;
    enum class Buttons { Connected, Developer, Disabled };
    virtual void setCommandButtons(Buttons b) = 0;
    virtual void showConnected() = 0;
    // Everything a dead link does on every tick: endurance test off, status "DISCONNECTED",
    // setting fields in the window colour, cancel button off, panels, shapes and displays
    // blanked, current unit record cleared.
    virtual void showDisconnected() = 0;
};

class PollCycle {
public:
    explicit PollCycle(PollHost &host) : m_host(host) {}

    static QString infoRequest() { return QString::fromLatin1(Frame::INF); }
    static QString statusRequest() { return QString::fromLatin1(Frame::STA); }
    static QString networkInfoRequest() { return QString::fromLatin1(Frame::NDI); }
    static QString autologOff() { return QString::fromLatin1(Frame::AL0); }

    // One tick of the poll timer.
    void tick();
    // After the settings read that a tick scheduled: counter 0, information request.
    void settingsReadDone();

private:
    void sendStep();
    PollHost &m_host;
    bool m_readPending = false;
};

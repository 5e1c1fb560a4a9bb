/*
 * Runs one polling step per tick() and then updates the connection state, with counters and
 * actions held by the host. Undisturbed, the counter goes from 1 to 6 and back to 0: step 0
 * requests information, step 3 network data or status. A settings read suspends sending until
 * settingsReadDone() restarts at 0.
 */
#include "PollCycle.h"

void PollCycle::tick()
{
    m_host.refreshDisplay();

    if (m_host.pollSwitchOn() && !m_readPending) {
        m_host.setInfoCounter(m_host.infoCounter() + 1);
        if (m_host.infoCounter() >= 7) {
            // The read runs outside this tick; it goes on with counter 0 and the
            // information request when it returns.
            m_readPending = true;
            m_host.scheduleSettingsRead();
        } else {
            if (m_host.infoCounter() > 5) {
                if (m_host.currentUnitAutologActive()) {
                    // The counter is still 6 here, so a tick during the message would raise it to
                    // 7 and start a settings read.
                    m_host.setPollTimerActive(false);
                    m_host.sendFrame(autologOff());
                    m_host.showAutologMessage();
                    m_host.setPollTimerActive(true);
                }
                m_host.setInfoCounter(0);
            }
            sendStep();
        }
    }

    // Counts down to 0 and stays there; a value of 1 already means disconnected in this tick.
    int alive = m_host.aliveCounter() - 1;
    if (alive <= 0) alive = 0;
    m_host.setAliveCounter(alive);

    if (alive > 0 && m_host.pagesEnabled()) {
        m_host.showConnected();
        m_host.setCommandButtons(PollHost::Buttons::Connected);
        return;
    }
    if (m_host.pagesEnabled() && m_host.userLevel() == UserLevel::Developer)
        m_host.setCommandButtons(PollHost::Buttons::Developer);
    else
        m_host.setCommandButtons(PollHost::Buttons::Disabled);
    if (!m_host.pagesEnabled()) return;
    // Makes the next step 3 request network data, so a returning link gets that before status
    // requests resume.
    m_host.setSendNdi(true);
    m_host.showDisconnected();
}

void PollCycle::settingsReadDone()
{
    if (!m_readPending) return;
    m_readPending = false;
    m_host.setInfoCounter(0);
    sendStep();
}

void PollCycle::sendStep()
{
    const int c = m_host.infoCounter();
    if (c == 0) {
        m_host.setCommandCompleted(false);
        m_host.sendFrame(infoRequest());
    } else if (c == 3) {
        m_host.setCommandCompleted(false);
        if (m_host.sendNdi()) {
            m_host.sendFrame(networkInfoRequest());
            m_host.setSendNdi(false);
        } else {
            m_host.sendFrame(statusRequest());
        }
    }
}

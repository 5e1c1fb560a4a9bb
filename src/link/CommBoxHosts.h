/*
 * Two adapters that let the port search and the firmware upgrade work through abstract host
 * interfaces, without knowing the box. Each call is passed on to the box or to its link
 * controller, and state is read afresh every time, so the adapters store nothing of their own.
 * They hold only references and must not outlive the box they were built with.
 */
#pragma once
// The communication box as host of the port search and of the firmware upgrade.
#include "FirmwareUpgrade.h"
#include "LinkController.h"
#include "PortSearch.h"
#include "TRS232.h"
#include "UnitCommands.h"
#include <QDir>
#include <QListWidget>

class TRS232::SearchHost : public PortSearchHost {
public:
    explicit SearchHost(TRS232 &box) : m_box(box), m_link(box.m_link) {}

    bool portOpen() const override { return m_link.portState() == LinkController::PortState::Open; }
    bool openPort(const QString &port) override
    {
        // The port must be chosen before the open handler runs, as the handler is given no port.
        // Success is then read from the port state.
        m_link.choosePort(port);
        m_link.OpenRelaisBoxCommunictionPortClick();
        return portOpen();
    }
    bool portNotRS232() const override { return m_link.state().bPortNotRS232; }
    void closePort() override { m_link.CloseRelaisBoxCommunictionPortClick(); }
    int aliveCounter() const override { return m_link.state().nAliveCounter; }
    void setAliveCounter(int v) override { m_link.state().nAliveCounter = v; }
    void showDisconnected() override { m_link.setConnectionStatus(ConnectionStatus::Disconnected); }
    bool pollSwitch() const override { return m_link.state().bPollSwitch; }
    void setPollSwitch(bool on) override { m_link.setPollSwitch(on); }
    void selectEntry(int index) override { m_box.ListBox1->setCurrentRow(index); }
    void sendCommand(const QString &body) override { m_box.m_commands.terminal(body); }
    void refreshDisplay() override { m_box.StaticText9Click(); }
    void wait(int ms) override { m_link.SleepForReply(ms); }
    // Read anew at each call, so a cancel set during a wait is seen at the next question.
    bool cancelled() const override { return m_box.bCancelSearch != 0; }
    void foundOn(const QString &port) override
    {
        (void)m_box.saveComport(port);   // a failed save has been told
        // The callback is optional; the port is saved whether or not it is set.
        if (m_box.calls.reportFound)
            m_box.calls.reportFound(PortSearch::foundLines(port));
    }

private:
    TRS232 &m_box;
    LinkController &m_link;
};

class TRS232::UpgradeHost : public FirmwareHost {
public:
    explicit UpgradeHost(TRS232 &box) : m_box(box), m_link(box.m_link) {}

    QString startFolder() const override
    {
        // Without a base folder the process's current folder is used, so the result can change if
        // that folder changes.
        const QString dir = m_link.state().sBaseDir;
        return dir.isEmpty() ? QDir::currentPath() : dir;
    }
    bool connected() const override { return m_link.connectionStatus() == ConnectionStatus::Connected; }
    UserLevel userLevel() const override { return m_link.state().nUserLevel; }
    // Taken from the line settings and not from an open port, so it does not depend on the
    // connection.
    QString portName() const override { return m_link.lineSettings().port; }
    void reset() override { m_box.m_commands.reset(); }
    void closePort() override { m_link.CloseRelaisBoxCommunictionPortClick(); }
    void openPort() override { m_link.OpenRelaisBoxCommunictionPortClick(); }

private:
    TRS232 &m_box;
    LinkController &m_link;
};

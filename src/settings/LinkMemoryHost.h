#pragma once
// The link half of SettingsMemoryHost, on the program's LinkController; the window half is
// left to the window that hosts the settings pages.
#include "LinkController.h"
#include "SettingsMemory.h"
#include <QCoreApplication>

class LinkMemoryHost : public SettingsMemoryHost {
public:
    explicit LinkMemoryHost(LinkController &link) : m_link(link) {}

    void sendFrame(const QByteArray &frame) override { m_link.SendFrame(frame); }
    bool waitForCommandCompletion() override { return m_link.WaitForCommandCompletion(); }
    bool writeAndCheckTimeout(const QByteArray &frame) override { return m_link.WriteAndCheckTimeout(frame); }
    bool writeSetRepeatDelayAndCheckTimeout(const QByteArray &frame, int delayMs) override
    {
        return m_link.WriteSetRepeatDelayAndCheckTimeout(frame, delayMs);
    }
    void setPollSwitch(bool on) override { m_link.setPollSwitch(on); }
    void sleep(int ms, const std::function<bool()> &done) override { m_link.SleepForReply(ms, done); }
    void processMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    // The dump's hand-off and every stored or refused cell go to memory.
    static void connectHooks(LinkHooks &hooks, SettingsMemory &memory)
    {
        hooks.fillSettingFieldsFromImage = [&memory] { memory.fillSettingFieldsFromImage(); };
        hooks.compareSettingFieldsWithImage = [&memory] { memory.compareSettingFieldsWithImage(); };
        hooks.memoryCellStored = [&memory](int address) { memory.memoryCellStored(address); };
        hooks.memoryCellRefused = [&memory](int address) { memory.memoryCellRefused(address); };
    }

protected:
    LinkController &m_link;
};

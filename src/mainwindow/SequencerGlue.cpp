#include "SequencerGlue.h"
#include "Colors.h"
#include "Controls.h"
#include "IniFile.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "SequencerWindow.h"
#include "TRS232.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>
#include <memory>

namespace {
// The access word of the script's checksum edit mode, a setting of setings.ini.
const QString ChecksumAccessWordKey = QStringLiteral("ChecksumAccessWord");
const QString ChecksumAccessWordDefault = QStringLiteral("wrex");

class MainSequencerHost final : public SequencerHost {
public:
    explicit MainSequencerHost(ProgramWindows &windows) : m_form(windows.main()), m_windows(windows) {}

    MainState &mainState() override { return m_form.state; }
    LiveUnits &liveUnits() override { return m_form.link->live(); }
    SequencerFlags &flags() override { return m_form.sequencerFlags; }
    void sendTerminal(const QString &body) override
    {
        // As typed into the communication box's terminal: the text stays there.
        TRS232 &box = m_windows.commBox();
        box.SerialCommandEdit->setText(body);
        box.Button2Click();
    }
    bool pollSwitch() const override { return m_form.state.bPollSwitch; }
    void setPollSwitch(bool on) override { m_form.link->setPollSwitch(on); }
    bool waitForCommandCompletion() override { return m_form.link->WaitForCommandCompletion(); }
    void sleep(int ms) override { m_form.link->SleepForReply(ms); }
    void processMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void block(int ms) override { QThread::msleep(ulong(ms)); }
    qint64 tick() const override { return m_form.link->clock(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString baseDir() const override { return m_form.state.sBaseDir; }
    SettingsMemory *settingsMemory() override { return m_form.settingsMemory(); }

    void readSettingsFromFile(const QString &path) override { m_form.readSettingsTable(path); }
    QString countdownText() const override { return m_form.ui.StaticText2->text(); }
    void resetController() override { m_form.btnResetHXQClick(); }
    void closePort() override { m_form.link->CloseRelaisBoxCommunictionPortClick(); }
    void openPort() override
    {
        if (m_form.link->portState() != LinkController::PortState::Open) m_windows.commBox().OpenRelaisBoxCommunictionPortClick();
    }
    QString portName() const override { return m_windows.commBox().dspComport->currentText(); }
    QString checksumAccessWord() const override
    {
        return IniFile(m_form.state.setingsIniPath()).readString(SetingsIni::Section, ChecksumAccessWordKey, ChecksumAccessWordDefault);
    }

private:
    TForm1 &m_form;
    ProgramWindows &m_windows;
};
}

namespace SequencerGlue {

std::unique_ptr<SequencerHost> makeHost(ProgramWindows &windows) { return std::make_unique<MainSequencerHost>(windows); }

void connect(TForm1 &form, TSequencer &sequencer)
{
    SequencerFlags &flags = form.sequencerFlags;
    flags.testRunActive = [&sequencer] { return sequencer.runner.testing(); };
    flags.setTimeoutText = [&sequencer](const QString &t) { sequencer.TimeoutText->setText(t); };
    flags.windowShown = [&sequencer] { return sequencer.isVisible(); };
}

void disconnect(TForm1 &form)
{
    form.sequencerFlags.testRunActive = nullptr;
    form.sequencerFlags.setTimeoutText = nullptr;
    form.sequencerFlags.windowShown = nullptr;
}

}

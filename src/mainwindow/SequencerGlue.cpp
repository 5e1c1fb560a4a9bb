#include "SequencerGlue.h"
#include "Colors.h"
#include "Controls.h"
#include "IniFile.h"
#include "MainForm.h"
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
    explicit MainSequencerHost(TForm1 &form) : m_form(form) {}

    MainState &mainState() override { return m_form.state; }
    LiveUnits &liveUnits() override { return m_form.link->live(); }
    SequencerFlags &flags() override { return m_form.sequencerFlags; }
    void sendTerminal(const QString &body) override
    {
        // As typed into the communication box's terminal: the text stays there.
        if (!RS232) {
            m_form.sendTerminal(body);
            return;
        }
        RS232->SerialCommandEdit->setText(body);
        RS232->Button2Click();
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

    void readSettingsFromFile(const QString &path) override
    {
        if (MainHooks::instance().readSettingsFromFile)
            MainHooks::instance().readSettingsFromFile(path);
    }
    QString countdownText() const override { return m_form.ui.StaticText2->text(); }
    void resetController() override { m_form.btnResetHXQClick(); }
    void closePort() override { m_form.link->CloseRelaisBoxCommunictionPortClick(); }
    void openPort() override
    {
        if (RS232 && m_form.link->portState() != LinkController::PortState::Open)
            RS232->OpenRelaisBoxCommunictionPortClick();
    }
    QString portName() const override { return RS232 ? RS232->dspComport->currentText() : m_form.state.sComPortPath; }
    QString checksumAccessWord() const override
    {
        return IniFile(m_form.state.setingsIniPath()).readString(SetingsIni::Section, ChecksumAccessWordKey, ChecksumAccessWordDefault);
    }

private:
    TForm1 &m_form;
};

std::unique_ptr<MainSequencerHost> host;
}

namespace SequencerGlue {

TSequencer *create()
{
    host = std::make_unique<MainSequencerHost>(*Form1);
    Sequencer = new TSequencer(*host);
    SequencerFlags &flags = Form1->sequencerFlags;
    flags.testRunActive = [] { return Sequencer && Sequencer->runner.testing(); };
    flags.setTimeoutText = [](const QString &t) {
        if (Sequencer) Sequencer->TimeoutText->setText(t);
    };
    flags.windowShown = [] { return Sequencer && Sequencer->isVisible(); };
    return Sequencer;
}

void destroy()
{
    if (Form1) {
        Form1->sequencerFlags.testRunActive = nullptr;
        Form1->sequencerFlags.setTimeoutText = nullptr;
        Form1->sequencerFlags.windowShown = nullptr;
    }
    delete Sequencer;
    Sequencer = nullptr;
    host.reset();
}

}

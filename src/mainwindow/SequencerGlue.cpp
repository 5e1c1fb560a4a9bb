/*
 * Joins the test sequencer to the main window in both directions. The host object carries the
 * sequencer's calls to the form, the link and the unit commands, while connect() fills the form's
 * flags with callbacks that ask or change the sequencer window. The host is made before the
 * sequencer, connect() follows once the sequencer exists, and disconnect() has to run before it is
 * destroyed.
 */
#include "SequencerGlue.h"
#include "IniFile.h"
#include "MainForm.h"
#include "SequencerWindow.h"
#include "UnitCommands.h"
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QThread>
#include <memory>

namespace {
// The access word of the script's checksum edit mode, a setting of setings.ini.
const QString ChecksumAccessWordKey = QStringLiteral("ChecksumAccessWord");
const QString ChecksumAccessWordDefault = QStringLiteral("wrex");

// Requests, resets, the countdown and the port go to the link and its commands; the
// communication box is not built for them (it shows the terminal text and the line when it is).
class MainSequencerHost final : public SequencerHost {
public:
    MainSequencerHost(TForm1 &form, LinkController &link, UnitCommands &commands)
        : m_form(form), m_link(link), m_commands(commands)
    {
    }

    MainState &mainState() override { return m_form.state; }
    ConnectionStatus connectionStatus() const override { return m_link.connectionStatus(); }
    LiveUnits &liveUnits() override { return m_link.live(); }
    // The same flags object that connect() fills, so the sequencer and the main window read one
    // set of answers.
    SequencerFlags &flags() override { return m_form.sequencerFlags; }
    void sendTerminal(const QString &body) override { m_commands.terminal(body); }
    bool pollSwitch() const override { return m_form.state.bPollSwitch; }
    // Reading takes the switch straight from the state, but a change goes through the link.
    void setPollSwitch(bool on) override { m_link.setPollSwitch(on); }
    bool waitForCommandCompletion() override { return m_link.WaitForCommandCompletion(); }
    void sleep(int ms) override { m_link.SleepForReply(ms); }
    // AllEvents includes user input, so a click handler can run inside this call and change state
    // before it returns.
    void processMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    // Halts the calling thread without handling events, unlike sleep(), which leaves the waiting
    // to the link.
    void block(int ms) override { QThread::msleep(ulong(ms)); }
    qint64 tick() const override { return m_link.clock(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString baseDir() const override { return m_form.state.sBaseDir; }
    SettingsMemory *settingsMemory() override { return m_form.settingsMemory(); }

    void readSettingsFromFile(const QString &path) override { m_form.readSettingsTable(path); }
    QString countdownText() const override { return m_link.waitText(); }
    void resetController() override { m_commands.reset(); }
    void closePort() override { m_link.CloseRelaisBoxCommunictionPortClick(); }
    // The line the communication box offers: the last opened, or what its user chose since.
    void openPort() override
    {
        // A port that is already open is left alone, so calling this twice does not reopen the
        // line.
        if (m_link.portState() != LinkController::PortState::Open) m_link.OpenRelaisBoxCommunictionPortClick(m_link.lineSettings());
    }
    QString portName() const override { return m_link.lineSettings().port; }
    QString checksumAccessWord() const override
    {
        // The file is consulted at each call and nothing is kept here; the default is handed over
        // as the fallback value.
        return IniFile(m_form.state.setingsIniPath()).readString(SetingsIni::Section, ChecksumAccessWordKey, ChecksumAccessWordDefault);
    }

private:
    TForm1 &m_form;
    LinkController &m_link;
    UnitCommands &m_commands;
};
}

namespace SequencerGlue {

// The host keeps references to all three arguments, so they must outlive it.
std::unique_ptr<SequencerHost> makeHost(TForm1 &form, LinkController &link, UnitCommands &commands)
{
    return std::make_unique<MainSequencerHost>(form, link, commands);
}

void connect(TForm1 &form, TSequencer &sequencer)
{
    SequencerFlags &flags = form.sequencerFlags;
    // These callbacks hold the sequencer by reference and are valid just as long as it lives.
    flags.testRunActive = [&sequencer] { return sequencer.runner.testing(); };
    flags.setTimeoutText = [&sequencer](const QString &t) { sequencer.TimeoutText->setText(t); };
    flags.windowShown = [&sequencer] { return sequencer.isVisible(); };
    flags.setMessage = [&sequencer](const QStringList &lines) {
        sequencer.Message->setPlainText(lines.join(QLatin1Char('\n')));
    };
    // The window shows the link's status as it stands, then follows it.
    LinkController &link = *form.link;
    // A status told before this window existed will not be signalled again for it, so it is shown
    // once by hand. If none has been told yet, the first signal brings it.
    if (link.connectionStatusTold()) sequencer.showConnectionStatus(link.connectionStatus());
    QObject::connect(&link, &LinkController::connectionStatusChanged, &sequencer, &TSequencer::showConnectionStatus);
}

// Clears the four callbacks that connect() set. The status connection needs no undoing here, since
// Qt drops it when either the link or the sequencer is destroyed.
void disconnect(TForm1 &form)
{
    form.sequencerFlags.testRunActive = nullptr;
    form.sequencerFlags.setTimeoutText = nullptr;
    form.sequencerFlags.windowShown = nullptr;
    form.sequencerFlags.setMessage = nullptr;
}

}

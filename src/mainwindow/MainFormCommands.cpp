// The main window's side of the poll cycle (its host), the connection status and the commands
// to the controller: modes, reset and the terminal.
#include "Colors.h"
#include "Controls.h"
#include "DialogService.h"
#include "Frame.h"
#include "MainForm.h"
#include "MainFormUi.h"
#include "NamedControls.h"
#include "ProgramWindows.h"
#include "SettingsModel.h"
#include "UnitCommands.h"
#include "SequencerWindow.h"
#include <QTabWidget>
#include <QTimer>

// ---------------------------------------------------------------- poll host

bool TForm1::pagesEnabled() const
{
    // Pages are held back only while the settings memory is writing. Before the memory object is
    // built the null check makes the answer true, so an early call does not fail.
    return !(m_settingsMemory && m_settingsMemory->writeRunning());
}

void TForm1::sendFrame(const QString &frame) { link->SendFrame(Frame::fromText(frame)); }

void TForm1::scheduleSettingsRead()
{
    // The zero delay puts the read in the event loop, so the caller returns before it begins. With
    // this window as the context object, a pending read is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        if (m_seams.readSettings) m_seams.readSettings();
        else m_settingsMemory->readSettings();
        // Told to the poll cycle after either branch has returned, so a seam used in place of the
        // read ends the cycle's wait in the same way.
        poll.settingsReadDone();
    });
}

void TForm1::setPollTimerActive(bool on)
{
    // Starting a timer that already runs begins its interval again.
    if (on) Timer1->start();
    else Timer1->stop();
}

void TForm1::showAutologMessage()
{
    DialogService::instance().messageBox(
        this,
        QStringLiteral("Autologmode is active on te HXQ PRO controller.\nThis is deactivated automatically.\nTo activate it back "
                       "remove power and RS232 connection on the HXQ PRO controller."),
        QStringLiteral("Attention"), Dlg::OkOnly, Dlg::Warning);
}

void TForm1::setCommandButtons(Buttons b)
{
    // These follow the link alone. The three cooling buttons and the cancel button are left out
    // because they have rules of their own below.
    QWidget *const connected[] = {ui.btnWritePartialTempSettings, ui.btnWritePartialActivatorSettings, ui.btnWrtEeprom,
                                  ui.btnReadEEPromSettings, ui.btnCompareEEProm, ui.btnModeStby, ui.btnHeating,
                                  ui.btnHeatingBoost, ui.btnWritePariallyToEEProm, ui.btnWriteNetworkGroupID,
                                  ui.btnWriteNetworkID};
    const bool on = b != Buttons::Disabled;
    for (QWidget *w : connected) w->setEnabled(on);
    // For Connected the cooling buttons keep their state, since showUnit sets them from the unit's
    // ventilator dipswitch. Any other value sets them here too.
    if (b == Buttons::Connected) return;
    for (QWidget *w : {ui.btnCooling1, ui.btnCooling2, ui.btnCooling3}) w->setEnabled(on);
    if (on) ui.btnCancelWriteToEEProm->setEnabled(false);
}

void TForm1::showConnected() { link->setConnectionStatus(ConnectionStatus::Connected); }

void TForm1::showDisconnected()
{
    link->endurance().setRunning(false);   // stops the statistics timer with it
    // From here on InfoClick returns at once, so a later refresh cannot fill the display again
    // after it is blanked below.
    link->setConnectionStatus(ConnectionStatus::Disconnected);
    settingsModel->ColorSettingFields(windowColour());
    ui.btnCancelWriteToEEProm->setEnabled(false);
    for (QWidget *w : {ui.dspErrorPanel, ui.dspErrorPanel2, ui.dspErrorPanel3, ui.dspErrorPanel4}) w->setVisible(false);
    for (QWidget *w : {ui.HP0, ui.HP1, ui.HP2, ui.CM0, ui.CM1, ui.CM2}) w->setVisible(false);
    for (QWidget *w : {ui.dspSetpointTemp, ui.dspVentilatorSpeed, ui.dspInletTemperature, ui.dspRoomTemerature})
        Ctl::setColor(w, Clr::White);
    // The texts are blanked before they are drawn, because showFields copies whatever the display
    // object holds.
    shown.blank();
    showFields(shown);
    link->live().clearCurrent();
}

// ---------------------------------------------------------------- commands

void TForm1::modeCommand(const QString &code) { commands->mode(code); }

void TForm1::btnModeStbyClick() { modeCommand(QStringLiteral("MSB")); }
void TForm1::btnHeatingClick() { modeCommand(QStringLiteral("MHN")); }
void TForm1::btnHeatingBoostClick() { modeCommand(QStringLiteral("MHB")); }
void TForm1::btnCooling1Click() { modeCommand(QStringLiteral("MC1")); }
void TForm1::btnCooling2Click() { modeCommand(QStringLiteral("MC2")); }
void TForm1::btnCooling3Click() { modeCommand(QStringLiteral("MC3")); }
// The button's tag becomes the last part of the code: tag 2 sends MH2.
void TForm1::BitBtn8Click(int tag) { modeCommand(QStringLiteral("MH") + QString::number(tag)); }
void TForm1::BitBtn10Click(int tag) { modeCommand(QStringLiteral("MC") + QString::number(tag)); }

void TForm1::btnResetHXQClick() { commands->reset(); }

void TForm1::Button2Click() { commands->terminal(link->terminalText()); }

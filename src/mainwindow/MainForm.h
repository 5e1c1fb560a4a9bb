#pragma once
// The main window: shared state, link, poll tick, live display, variant layout, commands,
// start-up and shut-down.
#include "LinkController.h"
#include "LiveDisplay.h"
#include "MainControls.h"
#include "MainSeams.h"
#include "NamedControls.h"
#include "MainState.h"
#include "PollCycle.h"
#include "SequencerFlags.h"
#include "SettingsMemory.h"
#include "UnitCommands.h"
#include <QHash>
#include <QPointer>
#include <utility>
#include <QWidget>
#include <memory>

class QCheckBox;
class QMenu;
class ProgramWindows;
class QTimer;
class SettingsModel;
class SettingsPages;
class TRS232;

class TForm1 : public QWidget, public PollHost {
    Q_OBJECT
public:
    using HXQPLUSUNITS = ::HXQPLUSUNITS;
    using HXQPLUSINFO = ::HXQPLUSINFO;

    // Builds the window; FormCreate is run by the caller next, before the other windows are
    // built. seams (tests only) must outlive the window.
    TForm1(ProgramWindows &windows, UserLevel userLevel, MainSeams *seams = nullptr);
    ~TForm1() override;

    MainState state;
    SequencerFlags sequencerFlags;
    // The program's other windows (reachable once FormCreate has run).
    ProgramWindows &windows() const { return m_windows; }
    LinkController *link = nullptr;
    std::unique_ptr<UnitCommands> commands;   // mode, reset and terminal commands
    PollCycle poll{*this};
    // What the live display shows of the current unit (the data log writes it).
    LiveDisplay shown;
    quint8 bBlinkPhase = 0;
    // Every setting field's value, colour, hint and limit, from the start (the settings logic's
    // SettingFields); the three settings pages and the table buttons show it.
    SettingsModel *settingsModel = nullptr;
    SettingsPages *settingsPages = nullptr;
    // Reading, comparing and writing the controller's settings memory; the network commands.
    SettingsMemory *settingsMemory() const { return m_settingsMemory.get(); }

    QTimer *StartupTimer = nullptr;
    QTimer *CloseTimer = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *LogfileTimer = nullptr;
    QTimer *StatisticsTimer = nullptr;

    // The start-up asked the application to end (companion file missing, very first start).
    bool applicationTerminated() const { return m_terminated; }
    // Shut-down has run to its end.
    bool shutDownDone() const { return m_shutDown; }

    // Control of the window by object name, checked (NamedControls.h): a name that names no
    // control is never skipped. Only for code that runs once or on a click; the tick uses the
    // typed members. The settings pages' controls are the pages' own (SettingsPages::named).
    QWidget *ctl(const QString &name);
    template <class T> T *ctl(const QString &name) { return Ctl::require<T>(this, name); }
    // The controls the tick, the refresh and the link write, resolved when the window is built.
    MainControls ui;

    // --- start-up and shut-down
    void FormCreate();
    void StartupTimerTimer();
    void FormClose();
    void CloseTimerTimer();
    // Window resized: the top bar, the page control and the settings panel centred in the
    // window, the page panels in the page control, the error messages in their panels.
    void FormResize();
    // Settings panel: placed and shown on the three settings pages, hidden on the others.
    void PageControl2Change();
    // --- poll tick and switches
    void Timer1Timer() { poll.tick(); }
    void CheckBox1Click();
    void CheckBox2Click();   // auto-read switch: the settings memory's, and saved in setings.ini
    // --- live display and variant layout
    void InfoClick();
    // A replayed unit as the replay shows it (the live display is left as it was).
    void showReplayedUnit(HXQPLUSUNITS &unit, const LiveDisplay &display);
    void applyVariantLayout(HXQPLUSUNITS &unit);
    void ModeBoxClick();
    void bFlagIgnoreErrorsClick(QCheckBox *source);
    // Error messages not shown over the window (the five "ignore errors" boxes show it).
    void setIgnoreErrors(bool on);
    // --- settings pages
    void readSettingsTable(const QString &path);
    // --- commands
    void btnModeStbyClick();
    void btnHeatingClick();
    void btnHeatingBoostClick();
    void btnCooling1Click();
    void btnCooling2Click();
    void btnCooling3Click();
    void BitBtn8Click(int tag);    // heating level buttons
    void BitBtn10Click(int tag);   // refresh level buttons
    void btnResetHXQClick();
    void Button2Click();           // terminal send of the link's terminal text
    // The communication box's calls into this window.
    void connectCommBox(TRS232 &box);
    // The link's connection status in dspConnectionStatus: CONNECTED on lime, DISCONNECTED on red
    // (label and panel); READINGFILE in the colours that were there.
    void showConnectionStatus(ConnectionStatus status);
    void UpgradeButtonClick();
    // "calculate": the calculator over the main window, in front.
    void BitBtn4Click();
    // Double-click on the version label: the example graphs, at the developer level only.
    void dspVersionInfo2DblClick();
    // --- manuals and navigation
    QMenu *HelpPopup = nullptr;   // the manuals, built by BitBtn2Click; context menu of BitBtn2
    void btnOpenUsermanualClick();
    void BitBtn2Click();
    void test1Click(const QString &manualPath);   // a manual popup item: opens that file
    void btnOpenCommunicationBoxClick();
    void btnOpenWindowsDeviceManagementClick();
    void BitBtn3Click();                           // setings.ini in the text editor
    void dspConnectionStatusDblClick();            // the sequencer over this window
    void dspRoomTemeratureDblClick();              // the time line over this window
    // The system colour of window backgrounds (edit fields), 0x00BBGGRR.
    static quint32 windowColour();

    // --- PollHost
    bool pollSwitchOn() const override { return state.bPollSwitch; }
    int infoCounter() const override { return state.nInfoCounter; }
    void setInfoCounter(int v) override { state.nInfoCounter = v; }
    int aliveCounter() const override { return state.nAliveCounter; }
    void setAliveCounter(int v) override { state.nAliveCounter = v; }
    bool sendNdi() const override { return state.bSendNDI; }
    void setSendNdi(bool v) override { state.bSendNDI = v; }
    void setCommandCompleted(bool v) override { state.bCommandCompleted = v; }
    bool currentUnitAutologActive() const override { return link->live().current().UnitInfo.bAutologModeActive != 0; }
    bool pagesEnabled() const override;
    UserLevel userLevel() const override { return state.nUserLevel; }
    void refreshDisplay() override { InfoClick(); }
    void sendFrame(const QString &frame) override;
    void scheduleSettingsRead() override;
    void setPollTimerActive(bool on) override;
    void showAutologMessage() override;
    void setCommandButtons(Buttons b) override;
    void showConnected() override;
    void showDisconnected() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void reportUnsavedIni(const QString &what);   // a failed write of setings.ini; `what` follows the path
    void buildSettingsPages();
    void buildSettingsMemory();
    void wireControls();
    void wireNavigation();
    void modeCommand(const QString &code);
    void layoutForLevel();
    void layoutForHxqPro();
    void centrePanels();   // start-up: panels of the pages and the settings panel in the page control
    int outerWidth() const;
    void waitWhileCommBoxVisible();
    void showCommBoxMessage(const QString &text, bool alsoTraffic);
    void setText(const QString &name, const QString &text);
    void setColor(const QString &name, quint32 colour);
    void setVisible(const QString &name, bool on);
    void setEnabled(const QString &name, bool on);
    void showUnit(const HXQPLUSUNITS &u, const LiveDisplay &display);
    void showFields(const LiveDisplay &display);
    void showModeShapes(const HXQPLUSUNITS &u);
    void showErrorPanels(const HXQPLUSUNITS &u);

    void startFolderMonitors();
    void stopFolderMonitors();
    int launchUpdate();

    ProgramWindows &m_windows;
    MainSeams m_noSeams;
    MainSeams &m_seams;
    std::unique_ptr<SettingsMemoryHost> m_memoryHost;
    std::unique_ptr<SettingsMemory> m_settingsMemory;
    QHash<QString, QPointer<QWidget>> m_controls;
    bool m_terminated = false;
    bool m_shutDown = false;
    bool m_closing = false;
    bool m_ignoreErrors = false;
};

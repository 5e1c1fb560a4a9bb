#pragma once
// The communication box: saved port and port list, "Use selected port" and the automatic
// search, port and line settings, open and close, link lamp and text, traffic and information
// memos, terminal, poll switch, endurance switch and counters, reset, device management and
// the firmware upgrade. Thin: the search and the firmware upgrade are plain logic (PortSearch,
// FirmwareUpgrade); the terminal send and the reset go to UnitCommands; everything else
// forwards to LinkController or to the main window through CommBoxCalls. The box is a view of
// the link: its port label, line combos and command edit show the link's saved port, chosen line
// and terminal text, and hand the link what the user chooses or types.
#include "LinkController.h"
#include "UserLevel.h"
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class FirmwareUpgrade;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TSerialPortsWindow;
class UnitCommands;

// The main window's part in the box; it fills these. An unset call is skipped.
struct CommBoxCalls {
    std::function<void()> infoClick;          // display refresh of the current unit; sends nothing
    // The search found a controller: these lines as a good report in the message window.
    std::function<void(const QStringList &lines)> reportFound;
};

class TRS232 : public QDialog {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 792;
    static constexpr int DesignHeight = 362;

    TRS232(LinkController &link, UnitCommands &commands, QWidget *parent = nullptr);
    ~TRS232() override;

    CommBoxCalls calls;
    QPointer<QWidget> mainWindow;   // the box opens centred on it

    // Left column: saved port, port list, search.
    QLabel *dspCurrentComport = nullptr;
    QListWidget *ListBox1 = nullptr;    // sorted as text
    QPushButton *btnDebug = nullptr;    // "Use selected port"
    QPushButton *FindRIDEDI = nullptr;  // "Auto find HXQ PRO"
    QPushButton *btnCancel = nullptr;
    QPushButton *btnExit = nullptr;
    // Middle column: memos, port and line settings, link state, poll switch.
    QLabel *StaticText5 = nullptr;          // "Message ": six double-clicks uncover the traffic memo
    QPlainTextEdit *MessageMemo = nullptr;  // instruction texts; lies over the traffic memo
    QPlainTextEdit *ComMemo = nullptr;
    QComboBox *dspComport = nullptr;
    QComboBox *dspBaudrate = nullptr;
    QComboBox *dspDatabits = nullptr;
    QComboBox *dspParity = nullptr;
    QComboBox *dspStopBits = nullptr;
    QPushButton *OpenRelaisBoxCommunictionPort = nullptr;
    QPushButton *CloseRelaisBoxCommunictionPort = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "Clear Log"
    QFrame *ComStatus = nullptr;
    QLineEdit *comEdit = nullptr;
    QCheckBox *CheckBox1 = nullptr;   // the poll switch, mirrored with the main window's
    QPushButton *BitBtn2 = nullptr;   // "device management"
    // Right column: information memo, terminal, info and reset, endurance, firmware.
    QPlainTextEdit *ComInfo = nullptr;
    QLineEdit *SerialCommandEdit = nullptr;
    QPushButton *Button2 = nullptr;   // "Send command"
    QLabel *StaticText9 = nullptr;    // "Info"
    QLabel *StaticText8 = nullptr;    // "Reset", on the red shape btnReset
    QCheckBox *CheckBox2 = nullptr;   // "Statistics timer": the endurance switch
    QLabel *StaticText10 = nullptr;   // endurance passes
    QLabel *StaticText11 = nullptr;   // endurance failures
    QLabel *dspTimeout = nullptr;     // "0.0": a double-click shows the "hex file" button
    QPushButton *hex = nullptr;       // "hex file", hidden at first

    TSerialPortsWindow *DeviceWindow = nullptr;   // "device management"

    quint8 bCancelSearch = 0;      // set by "Cancel" and "Exit", polled by the search
    int nMessageClickCount = 0;    // double-clicks on "Message "

    // --- handlers -----------------------------------------------------------------------
    // Each show: the saved port read (the link's, shown in dspCurrentComport and the main
    // window's), port list refilled.
    void FormShow();
    void btnDebugClick();       // "Use selected port"
    void FindRIDEDIClick();     // "Auto find HXQ PRO"
    void btnCancelClick();
    void btnExitClick();
    void OpenRelaisBoxCommunictionPortClick();
    void CloseRelaisBoxCommunictionPortClick();
    void BitBtn1Click();        // "Clear Log": both memos
    void StaticText8Click();    // "Reset"
    void StaticText9Click();    // "Info"
    void SerialCommandEditKeyUp(int key);   // Enter sends
    void Button2Click();        // "Send command"
    void StaticText5DblClick();
    void CheckBox1Click();      // the poll switch changed here
    void CheckBox2Click();      // the endurance switch changed here
    void BitBtn2Click();        // "device management"
    void dspTimeoutDblClick();
    void hexClick();            // firmware upgrade

    // Refills dspComport with the machine's serial ports (and the given device paths).
    void FillComportList(const QStringList &extraPaths = {});
    // Width and what shows by user level: 501 pixels below the developer level, 800 at it;
    // the traffic memo uncovered at the expert and developer levels; the "hex file" button at
    // the developer level. Other levels change nothing.
    void fitToUserLevel(UserLevel level);
    // The message memo holds only this text (CR LF breaks its lines); the box is shown.
    void showInstruction(const QString &text);
    // Saved port (setings.ini, Comport) and its displays; false when it could not be written.
    bool saveComport(const QString &port);

    FirmwareUpgrade &firmware() { return *m_firmware; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildLeftColumn(QWidget *column);
    void buildMiddleColumn(QWidget *column);
    void buildRightColumn(QWidget *column);
    void connectLink();
    void createLogic();
    void showPollSwitch(bool on);
    void showTerminalText(const QString &body);
    void showPortState();
    void showLine(const LinkController::LineSettings &line);
    LinkController::LineSettings chosenLine() const;   // what the line combos show
    void showEnduranceCounts(int passes, int failures);
    void setLinkText(const QString &text, quint32 colour);
    void setLamp(quint32 colour);
    void setSearchControlsEnabled(bool on);
    void tell(const QString &text, const QString &caption);
    QStringList extraPortPaths() const;

    class SearchHost;
    class UpgradeHost;
    LinkController &m_link;
    UnitCommands &m_commands;
    std::unique_ptr<SearchHost> m_searchHost;
    std::unique_ptr<UpgradeHost> m_upgradeHost;
    std::unique_ptr<FirmwareUpgrade> m_firmware;
};

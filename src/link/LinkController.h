#pragma once
// The controller link as the main window uses it: the sender, the serial port and its receive
// side, the reply parser, the poll switch and the waits. Lives on the window thread.
//
// TForm1 owns one MainState and one LinkController (and the sequencer one SequencerFlags) and:
//  - shows linkTextChanged / lampColourChanged in its comEdit / ComStatus (the communication box
//    TRS232 connects itself), currentPortChanged in dspCurrentComportUser and
//    connectionStatusChanged in dspConnectionStatus;
//  - mirrors pollSwitchChanged into CheckBox1 (caption "ON" on 0x00FF00 / "OFF" on 0x0000FF), and
//    calls setPollSwitch() when the user ticks CheckBox1;
//  - shows waitBoxVisible / waitBoxText (waitText) in its yellow StaticText2;
//  - fills hooks() (settings fill and comparison);
//  - sends every frame through SendFrame and waits through the four waits below.
#include "Colors.h"
#include "ConnectionStatus.h"
#include "EnduranceTest.h"
#include "FrameCutter.h"
#include "LinkHooks.h"
#include "LiveUnits.h"
#include "MainState.h"
#include "ReplyParser.h"
#include "SequencerFlags.h"
#include "TextLog.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QSerialPort;
class QTimer;

// Colours of the link text and lamp (0x00BBGGRR).
namespace LinkColour {
constexpr quint32 Green = Clr::Green, Purple = Clr::Purple, Red = Clr::Red;
}

class LinkController : public QObject {
    Q_OBJECT
public:
    // Closed: no port, no receive loop. Open: port open and read. Failed: an open failed, the
    // receive loop keeps blinking "Not connected". Lost: the port failed while open and has been
    // released; the loop keeps blinking "Not connected". Failed and Lost end at the next open.
    enum class PortState { Closed, Open, Failed, Lost };

    struct LineSettings {
        QString port;                         // device name (ttyUSB0) or path (/dev/pts/3)
        QString baudRate = QStringLiteral("38400");
        QString parity = QStringLiteral("N");  // N, E, O
        QString dataBits = QStringLiteral("8");  // 7, 8
        QString stopBits = QStringLiteral("1");  // 1, 2
        bool operator==(const LineSettings &) const = default;
    };

    static constexpr int PassMs = 150;        // receive-loop pass (lamp cadence, read batches)
    static constexpr qint64 BusyLineBytes = 1024;
    static constexpr int BlinkPasses = 5;     // the lamp changes every fifth pass

    LinkController(MainState &state, SequencerFlags &seq, QObject *parent = nullptr);
    ~LinkController() override;

    MainState &state() { return m_state; }
    const MainState &state() const { return m_state; }
    // The controllers' live values (the parser fills them; subscribers read them).
    LiveUnits &live() { return m_live; }
    const LiveUnits &live() const { return m_live; }
    // What a remote-logger replay parses into; never the live line's values.
    LiveUnits &replayUnits() { return m_replay; }
    const LiveUnits &replayUnits() const { return m_replay; }
    SequencerFlags &sequencer() { return m_seq; }
    TextLog &comMemo() { return m_comMemo; }   // traffic: frames sent and received, read errors
    TextLog &comInfo() { return m_comInfo; }   // information texts and "error : " lines
    ReplyParser &parser() { return m_parser; }
    LinkHooks &hooks() { return m_parser.hooks; }
    // The communication box's endurance switch and counters (the main window's StatisticsTimer
    // runs while it is on; the settings comparison counts into it).
    EnduranceTest &endurance() { return m_endurance; }

    // --- Sender -------------------------------------------------------------------------
    // frame = "<" + body + ">": inserts the checksum before the last character, writes the frame
    // byte by byte (1 ms after each) while a port is open, and logs it in comMemo.
    void SendFrame(const QByteArray &frame);

    // --- Line -----------------------------------------------------------------------------
    // The line chosen: the one offered at first (the third serial line at 38400 baud, 8N1), then
    // what the user chose in the communication box or what was opened last. The box shows it
    // and hands it the user's choices; every open opens it. lineChanged on a change.
    const LineSettings &lineSettings() const { return m_lineSettings; }
    void chooseLineSettings(const LineSettings &settings);
    void choosePort(const QString &port);   // the port of the line chosen, the rest kept
    // The port saved in setings.ini as read or written last: the communication box's
    // dspCurrentComport shows it. savedPortChanged at the first telling and on a change.
    QString savedPort() const { return m_savedPort.value_or(QString()); }
    bool savedPortTold() const { return m_savedPort.has_value(); }
    void setSavedPort(const QString &port);
    // The port named last, saved or opened: the main window's dspCurrentComportUser shows it.
    // currentPortChanged on a change.
    const QString &currentPort() const { return m_currentPort; }

    // --- Port ---------------------------------------------------------------------------
    // Opens the line chosen (closing whatever is open first); true when it is open. A baud rate
    // that is not a number shows the standard conversion message and opens nothing.
    bool OpenRelaisBoxCommunictionPortClick();
    // The given line chosen, then opened.
    bool OpenRelaisBoxCommunictionPortClick(const LineSettings &settings);
    // Closes the port if it is open (and parses what arrives meanwhile); otherwise nothing.
    void CloseRelaisBoxCommunictionPortClick();
    PortState portState() const { return m_portState; }
    // Whether a port has been open since the start (the communication box's line combos stay
    // disabled from then on).
    bool portOpenedOnce() const { return m_portOpenedOnce; }
    // The link text and colour told last (empty before the first) and the lamp's colour (0
    // before its first blink).
    const QString &linkText() const { return m_linkText; }
    quint32 linkColour() const { return m_linkColour; }
    quint32 lampColour() const { return m_lampColour; }
    // Serial ports of the machine plus the given device paths that exist.
    static QStringList FillComportList(const QStringList &extraPaths = {});

    // A frame of a remote-logger recording (without brackets), parsed as if received.
    void ProcessFileFrame(QByteArrayView frame) { m_parser.ProcessFileFrame(frame); }

    // --- Connection status -------------------------------------------------------------
    // What the poll cycle finds (connected, disconnected), a replay under way (the parser), or
    // what the mode box and the port search tell; DISCONNECTED until first told.
    // connectionStatusChanged at the first telling and on every change.
    ConnectionStatus connectionStatus() const { return m_status.value_or(ConnectionStatus::Disconnected); }
    bool connectionStatusTold() const { return m_status.has_value(); }
    void setConnectionStatus(ConnectionStatus status);

    // --- Terminal -----------------------------------------------------------------------
    // The terminal's command text, a frame body without "<", checksum and ">": the one typed or
    // sent last ("PCU999HXQ9990WEA014" at first). The communication box shows and edits it.
    const QString &terminalText() const { return m_terminalText; }
    void setTerminalText(const QString &body);   // terminalTextChanged on a change

    // --- Poll switch --------------------------------------------------------------------
    // Sets the poll switch; a change restarts the poll cycle (nInfoCounter := 0) and emits
    // pollSwitchChanged. Setting the state it already has does nothing.
    void setPollSwitch(bool on);
    bool pollSwitch() const { return m_state.bPollSwitch; }

    // --- Waits (all pump events) --------------------------------------------------------
    // Every wait ends at once, as failed, once MainState::bClosing is set (the shut-down).
    // Until bCommandCompleted (true) or 10 s (false); countdown in the wait box and, while a
    // test runs, in the sequencer's TimeoutText.
    bool WaitForCommandCompletion();
    // Sends the frame every 50 ms until acknowledged (true) or 7 s / bWaitTimedOut (false, and
    // bWriteAborted := true).
    bool WriteAndCheckTimeout(const QByteArray &frame);
    // Sends the frame every delayMs until acknowledged (true) or 7 s (false).
    bool WriteSetRepeatDelayAndCheckTimeout(const QByteArray &frame, int delayMs);
    // The countdown text the waits wrote last (empty before the first); each one is also told
    // by waitBoxText.
    const QString &waitText() const { return m_waitText; }
    // --- Reading -----------------------------------------------------------------------
    // Each wake-up for the port costs more than the bytes it brings. While nothing waits for a
    // reply, the first bytes after a quiet spell make the port stop watching the line and start
    // one pass (PassMs), which takes them with all that has come since. While a ReplyWait lives,
    // or a test run is active, bytes are read as they come, so a reply ends its wait at once.
    // So too while each read brings BusyLineBytes or more (more than a pass of a 38400 baud line
    // holds): such a source fills the system's buffer between passes.
    class ReplyWait {
    public:
        explicit ReplyWait(LinkController &link);
        ~ReplyWait() { --m_link.m_replyWaits; }
        ReplyWait(const ReplyWait &) = delete;
        ReplyWait &operator=(const ReplyWait &) = delete;
    private:
        LinkController &m_link;
    };
    // SleepUntil (a message-pumping wait) with replies read as they come; the shut-down ends it.
    bool SleepForReply(int ms, const std::function<bool()> &done = {});

    // Millisecond clock of the waits (default: since the program started). Tests may speed it up.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 clock() const;

signals:
    void linkTextChanged(const QString &text, quint32 colour);  // comEdit (both windows); on a change only
    void lampColourChanged(quint32 colour);                      // ComStatus (both windows)
    void lineChanged(const LineSettings &line);                  // the box's line combos
    void savedPortChanged(const QString &name);                  // the box's dspCurrentComport
    void currentPortChanged(const QString &name);                // dspCurrentComportUser
    void connectionStatusChanged(ConnectionStatus status);
    void portOpened();   // disable "Open Com" and the line combos, enable "Close com"
    void portClosed();   // enable "Open Com" and dspComport, disable "Close com"
    void portLost();     // enable "Open Com", disable "Close com"
    void pollSwitchChanged(bool on);
    void waitBoxVisible(bool visible);       // StaticText2
    void waitBoxText(const QString &text);   // StaticText2, every countdown step
    void terminalTextChanged(const QString &body);   // the box's SerialCommandEdit
    void frameParsed();  // after each received frame has been handled (diagnostics, benchmarks)

private:
    void onReadyRead();
    qint64 takeArrived();   // the number of bytes taken
    short portEvents() const;   // what poll() reports of the port's descriptor now
    void takeBatch();
    void park(bool on);
    bool readAtOnce() const { return m_replyWaits > 0 || m_seq.runActive(); }
    void onPortError(int error);
    void onPass();
    void drain();
    void forgetReceived();
    void startLoop();
    void stopLoop();
    void releasePort();
    void portLostNow(const QString &reason);
    QString portFailureText() const;
    void showLinkText(const QString &text, quint32 colour);
    void setCurrentPort(const QString &port);
    void pumpEvents();
    bool resendUntilAcknowledged(const QByteArray &frame, int delayMs, bool showCountdown);
    void showWaitText(const QString &text);

    MainState &m_state;
    SequencerFlags &m_seq;
    TextLog m_comMemo{ReplyParser::MemoLimit};
    TextLog m_comInfo;
    EnduranceTest m_endurance;
    LiveUnits m_live;
    LiveUnits m_replay;
    ReplyParser m_parser;

    QSerialPort *m_port = nullptr;
    QTimer *m_passTimer = nullptr;
    QTimer *m_batchTimer = nullptr;   // the pass that takes the parked bytes
    bool m_parked = false;            // the port keeps a byte and watches the line no more
    int m_replyWaits = 0;
    PortState m_portState = PortState::Closed;
    bool m_portOpenedOnce = false;
    LineSettings m_lineSettings{QStringLiteral("ttyS2")};
    QString m_openedPort;             // the port of the last open
    std::optional<QString> m_savedPort;        // none before the first telling
    QString m_currentPort;
    std::optional<ConnectionStatus> m_status;  // none before the first telling
    quint32 m_lampColour = 0;
    QString m_linkText;               // the link text and colour told last
    quint32 m_linkColour = 0;
    QString m_terminalText = QStringLiteral("PCU999HXQ9990WEA014");
    QString m_waitText;
    FrameCutter m_cutter;
    QByteArray m_rx;                  // bytes taken from the port, not cut yet from m_rxCut on
    qsizetype m_rxCut = 0;
    QByteArray m_frames;              // frames cut, not parsed yet from m_frameNext on
    std::vector<qsizetype> m_frameEnds;
    size_t m_frameNext = 0;
    bool m_draining = false;

    std::function<qint64()> m_clock;
};

#pragma once
// The controller's settings memory as the user and the test sequencer work on it: reading it
// back into the setting fields, comparing it with them, writing them into it (all pages, the
// shown page, the "Prog" row), the endurance write and the network ID and group commands.
// Plain logic on the window thread; what it needs of the link and the windows comes through
// SettingsMemoryHost. The buttons only start these operations.
//
// Reads, comparisons and writes never nest: one that is started while another runs (a click, a
// read started by the poll, an endurance tick, a sequencer step) does nothing and reports
// NotStarted.
#include "LiveUnits.h"
#include "MemoryImage.h"
#include "PollPause.h"
#include <QByteArray>
#include <QStringList>
#include <functional>

class DialogService;
class EnduranceTest;
class MainState;
class MessageView;
class QWidget;
struct SequencerFlags;

class SettingsMemoryHost {
public:
    virtual ~SettingsMemoryHost() = default;

    // --- link
    virtual void sendFrame(const QByteArray &frame) = 0;
    virtual bool waitForCommandCompletion() = 0;
    virtual bool writeAndCheckTimeout(const QByteArray &frame) = 0;
    virtual bool writeSetRepeatDelayAndCheckTimeout(const QByteArray &frame, int delayMs) = 0;
    // The poll switch of the main window and the communication box.
    virtual void setPollSwitch(bool on) = 0;
    // Message-pumping pause of ms, ended early once done() is true.
    virtual void sleep(int ms, const std::function<bool()> &done = {}) = 0;
    virtual void processMessages() = 0;

    // --- main window
    virtual MessageView &messages() = 0;   // the message window
    virtual int shownPage() const = 0;     // index of the page shown (2, 3, 4: the settings pages)
    // Shows the page and places or hides the settings panel for it.
    virtual void showPage(int page) = 0;
    // A write runs: the pages and the write, read and compare buttons disabled, cancel enabled;
    // and back (the settings panel placed again, cancel disabled).
    virtual void setWriteRunning(bool on) = 0;
    virtual void setReadButtonEnabled(bool on) = 0;
    virtual void setCancelEnabled(bool on) = 0;
    virtual void setWaitBoxVisible(bool on) = 0;   // the yellow countdown box
};

class SettingsMemory {
public:
    struct Services {
        MainState &state;
        LiveUnits &live;
        SequencerFlags &sequencer;
        SettingFields &fields;
        EnduranceTest &endurance;
        DialogService &dialogs;
        SettingsMemoryHost &host;
        QWidget *dialogParent = nullptr;
    };
    explicit SettingsMemory(Services services);

    // Settings pages by their index on the main window.
    static constexpr int TemperaturePage = 2, VentilatorPage = 3, CommonPage = 4;

    enum class Operation { None, Read, Compare, Write };
    Operation running() const { return m_running; }
    // From the start of a write's sending to its end (the question before it not included);
    // the window shows it by disabling the pages.
    bool writeRunning() const { return m_writeRunning; }
    // Read the memory by itself when a unit is laid out (a new variant found); the switch
    // "auto read" shows it.
    bool autoRead() const { return m_autoRead; }
    void setAutoRead(bool on) { m_autoRead = on; }

    // --- writes
    enum class WriteOutcome {
        Done,               // every cell and the marker acknowledged
        Aborted,            // cancelled (cancel button, shut-down)
        Stopped,            // a field that is not a number or does not fit its cell
        NoAcknowledgement,  // a frame went unacknowledged for 7 s
        NotStarted,         // the question was answered No, or another operation runs
    };
    // All three pages. Asks first unless the endurance test runs or the sequencer window is shown;
    // compares afterwards unless that window is shown. Ends by setting the sequencer's
    // bEepromWriteDone, after bCompareMismatch := 1 when it did not end Done.
    WriteOutcome writeAllSettings();
    // The page that is shown (always asks, always compares).
    WriteOutcome writeShownPage();
    // Row 9 ("Prog") of the temperature or the ventilator page, then marker and comparison.
    WriteOutcome writeProgRow();
    // Cancel button: ends the running acknowledgement wait and stops the write.
    void cancelWrite();
    // The endurance timer's tick: the write of all settings (the comparison counts the pass).
    void enduranceTick();

    // --- read and comparison
    enum class ReadOutcome { Done, NoAnswer, Incomplete, NotStarted };
    ReadOutcome readSettings();
    enum class CompareOutcome { Equal, Differences, NotExecuted, NoAnswer, NotStarted };
    // Tells the sequencer on every ending but NotStarted (bStepDone, bCompareMismatch).
    CompareOutcome compareSettings();

    // The link's hand-off at the end of a memory dump, each cell it stores and each reply it
    // refused for a value outside 0 to 255 (the dump then fails).
    void fillSettingFieldsFromImage();
    void compareSettingFieldsWithImage();
    void memoryCellStored(int address);
    void memoryCellRefused(int address);

    // --- network ID and group (cells 231 and 230), to all controllers
    void writeNetworkId();
    void writeNetworkGroup();

    // Scales every fixed pause and one-second cycle (tests); the acknowledgement waits keep
    // their own times.
    void setTimeScale(double scale) { m_timeScale = scale; }

private:
    WriteOutcome write(int page);   // page 0: all three
    WriteOutcome finishWrite(bool allPages, PollPause &poll);
    void setWriteRunning(bool on);
    // The poll switched off until the returned pause ends.
    PollPause pollPause();
    bool writeTemperaturePage();
    bool writeVentilatorPage();
    // Rows first to 9 of a profile page, field by field; false when the write stopped.
    bool writeRows(int first, int columns, const EEPromMap::Setting &(*at)(int row, int column));
    // Row 9 alone at the customer level or on a Prog-row request (which it uses up).
    int firstRow(int normal);
    bool writeCommonPage();
    bool stopRequested() const;
    // The cells of a setting as its field holds it; false (and the write stopped, with a
    // message) for a text that is not a number or a value that does not fit a cell.
    bool cellsOf(const EEPromMap::Setting &s, EEPromMap::Cells &cells);
    bool sendCell(int address, int value);
    void reportWriteFailure(bool cancelled);
    bool askYes(const QString &question);
    void networkCommand(const QString &question, const std::function<bool()> &send);

    // Marks the running operation until the end of the scope.
    struct Running {
        Running(Operation &slot, Operation op) : m_slot(slot) { m_slot = op; }
        ~Running() { m_slot = Operation::None; }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
    private:
        Operation &m_slot;
    };
    void startDump(bool compareMode);
    void endDump();
    bool dumpEnded() const;
    bool dumpWhole();
    QByteArray readRequest() const;
    CompareOutcome compare();
    void showRule();
    void showInSequencer(const QStringList &lines);   // the sequencer's message memo
    void pause(int ms, const std::function<bool()> &done = {});

    MainState &m_state;
    LiveUnits &m_live;
    SequencerFlags &m_seq;
    SettingFields &m_fields;
    EnduranceTest &m_endurance;
    DialogService &m_dialogs;
    SettingsMemoryHost &m_host;
    QWidget *m_dialogParent;

    Operation m_running = Operation::None;
    bool m_writeRunning = false;
    bool m_autoRead = false;
    bool m_progRowRequest = false;   // the next temperature or ventilator page writes row 9 only
    bool m_cancelled = false;
    bool m_ackMissing = false;
    bool m_stopped = false;
    std::array<bool, EEPromMap::Size> m_arrived{};
    bool m_dumpIncomplete = false;
    bool m_cellRefused = false;
    double m_timeScale = 1.0;
};

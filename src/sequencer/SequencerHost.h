#pragma once
// What the test sequencer needs of the program around it. The main window implements it
// (src/mainwindow/SequencerGlue); the sequencer knows no main window.
#include "ConnectionStatus.h"
#include <QDateTime>
#include <QString>

class LiveUnits;
class MainState;
class SettingsMemory;
struct SequencerFlags;

class SequencerHost {
public:
    virtual ~SequencerHost() = default;

    // The main window's shared state: the alive and poll counters.
    virtual MainState &mainState() = 0;
    // The link's connection status.
    virtual ConnectionStatus connectionStatus() const = 0;
    // The live values: the unit table, the current unit and the test values the parser leaves.
    virtual LiveUnits &liveUnits() = 0;
    // The flags that the link and the settings code set for the sequencer.
    virtual SequencerFlags &flags() = 0;

    // Sends a frame body (without "<", checksum and ">") as the terminal does: the body becomes
    // the link's terminal text (the communication box shows it); poll switch off, 500 ms,
    // "<" + body + ">" sent, 100 ms, poll switch back. Handles messages while it waits.
    virtual void sendTerminal(const QString &body) = 0;
    // The poll switch (main window and communication box). A change restarts the poll cycle.
    virtual bool pollSwitch() const = 0;
    virtual void setPollSwitch(bool on) = 0;
    // The link's wait for the running poll exchange (at most 10 s); false when it timed out.
    virtual bool waitForCommandCompletion() = 0;

    // Message-pumping pause of at least ms milliseconds (at least one pass, also for 0).
    virtual void sleep(int ms) = 0;
    // Handles the pending messages once.
    virtual void processMessages() = 0;
    // Pause that handles no messages.
    virtual void block(int ms) = 0;

    // Millisecond tick and the wall clock.
    virtual qint64 tick() const = 0;
    virtual QDateTime now() const = 0;

    // The start folder; it becomes the current folder again after every run.
    virtual QString baseDir() const = 0;

    // The settings memory operations: the write of all settings (its outcome and the flags
    // bCompareMismatch, bEepromWriteDone) and the comparison (bStepDone, bCompareMismatch).
    // None where the program has no settings pages.
    virtual SettingsMemory *settingsMemory() { return nullptr; }

    // --- the operations that the settings and firmware steps use
    // Loads a settings table into the setting fields (a missing table is told by a box).
    virtual void readSettingsFromFile(const QString &path) = 0;
    // The countdown text the link's waits wrote last (the main window's countdown box shows it).
    virtual QString countdownText() const = 0;
    // The reset to all units, as "Reset HXQ PRO" sends it (waits for the running poll exchange
    // first).
    virtual void resetController() = 0;
    // The serial link: closed, opened again on the communication box's port (only when
    // closed), and that port's name.
    virtual void closePort() = 0;
    virtual void openPort() = 0;
    virtual QString portName() const = 0;
    // The program's setting of the access word that switches on the checksum edit mode.
    virtual QString checksumAccessWord() const = 0;
};

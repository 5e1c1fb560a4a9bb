#pragma once
// The test sequencer's members that the link and the settings code set and read. The main
// window owns one of these (the sequencer's glue fills in the hooks once the sequencer window
// exists); the reply parser, the waits and the settings memory get a reference.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

struct SequencerFlags {
    // Set to 1 by the reply parser, cleared by the sequencer's steps.
    quint8 bStepDone = 0;        // every "OK" frame; TBF item 1
    std::array<quint8, 20> bReplyAnalogChannel{};  // TSO, RAI: the reply's item (channel)
    quint8 bReplyDip = 0;        // RDS
    quint8 bReplyRoomTemp = 0;   // RRT
    quint8 bReplyWaterTemp = 0;  // RWT
    std::array<quint8, 4> bReplyTsi{};  // TSI (all four)

    // Set by the settings operations, read and cleared by the sequencer's steps.
    quint8 bCompareMismatch = 0;    // last settings comparison found differences or did not run
    bool bEepromWriteDone = false;  // the write of all settings has ended (good or failed)
    // The test runner's stop request; shut-down sets it.
    bool bCancel = false;

    // True exactly while a test run tests its steps (the sequencer's runner answers). Unset
    // means no run is active.
    std::function<bool()> testRunActive;
    // Writes the sequencer's TimeoutText; the completion wait mirrors its countdown here.
    std::function<void(const QString &)> setTimeoutText;
    // Writes the sequencer's Message memo, one line each; the settings comparison mirrors its
    // report here while a test run is active.
    std::function<void(const QStringList &)> setMessage;

    // True while the sequencer's window is shown (the write of all settings then asks nothing
    // and runs no comparison). Unset means not shown.
    std::function<bool()> windowShown;

    bool runActive() const { return testRunActive && testRunActive(); }
};

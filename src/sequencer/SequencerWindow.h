#pragma once
// The test sequencer window (its steps and runner come with their own work).
#include <QWidget>
class QLabel;
class QPlainTextEdit;

class TSequencer : public QWidget {
    Q_OBJECT
public:
    explicit TSequencer(QWidget *parent = nullptr);
    QWidget *StatusPanel = nullptr;
    QLabel *TimeoutText = nullptr;
    QPlainTextEdit *Message = nullptr;
    QLabel *dspConnectionStatus = nullptr;
    QWidget *dspConnectionStatusPanel = nullptr;
    // Loads the current test script (filled in with the runner).
    void ReadSettingsFileClick() {}
    bool bCancel = false;           // stop request of a running test
    quint8 bCompareMismatch = 0;    // last settings comparison found differences or did not run
    bool bEepromWriteDone = false;  // the write of all settings has ended (good or failed)
};

extern TSequencer *Sequencer;

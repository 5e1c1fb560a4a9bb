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
};

extern TSequencer *Sequencer;

#pragma once
// The test sequencer window: the step list, the pages Run, Sequence log, Edit, Scriptinfo and
// Repair, YES/NO/Start/Stop with their keys, loop mode, the counters and the status panel.
// It shows what the logic (ScriptStore, TestRunner, TestLogger) tells it and forwards clicks.
#include "Controls.h"
#include "ScriptStore.h"
#include "SequencerHost.h"
#include "SequencerState.h"
#include "SequencerView.h"
#include "TestRunner.h"
#include <QLabel>
#include <QWidget>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TSequencer : public QWidget, public SequencerView {
    Q_OBJECT
public:
    explicit TSequencer(SequencerHost &host, QWidget *parent = nullptr);

    SequencerState state;
    TestRunner runner;

    // --- used by the main program
    void ReadSettingsFileClick() { m_store.ReadSettingsFileClick(); }
    QLabel *StatusPanel = nullptr;
    QLabel *TimeoutText = nullptr;
    QPlainTextEdit *Message = nullptr;
    QLabel *dspConnectionStatus = nullptr;
    QWidget *dspConnectionStatusPanel = nullptr;

    // --- handlers
    void BitBtn1Click() { runner.BitBtn1Click(); }
    void Button2Click() { m_store.Button2Click(); }   // Save (Ctrl+S)
    void BitBtn3Click() { m_store.BitBtn3Click(); }   // Load file
    void PageControl2Change();
    void RepairBarcodeKeyUp();

    // --- controls
    QWidget *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *SequenceSteps = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *dspMeasurementValue = nullptr;
    QPlainTextEdit *SequenceLog = nullptr;
    QPushButton *btnUserYes = nullptr;
    QPushButton *btnUserNo = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *dspTotalTime = nullptr;
    QCheckBox *LoopSequence = nullptr;
    TStaticText *GoodCounter = nullptr;
    TStaticText *BadCounter = nullptr;
    QPushButton *Button2 = nullptr;   // Save (Ctrl+S)
    QPushButton *BitBtn7 = nullptr;   // Reload
    QPushButton *BitBtn3 = nullptr;   // Load file
    QLineEdit *ScriptName = nullptr;
    QLineEdit *ScriptVersion = nullptr;
    QLineEdit *ScriptSchangeDate = nullptr;
    QLineEdit *ScriptChecksum = nullptr;
    QLineEdit *CheckSumMustBe = nullptr;
    QLineEdit *RepairBarcode = nullptr;
    QPlainTextEdit *RepairMemo = nullptr;
    QLabel *SelectedRepairdirectory = nullptr;
    QAction *Start1 = nullptr, *Stop1 = nullptr, *Yest1 = nullptr, *No1 = nullptr, *Save2 = nullptr, *Reload1 = nullptr;

    // --- SequencerView
    void setStepItems(const QStringList &items) override;
    void selectStep(int index) override;
    int selectedStep() const override;
    void setStepChecked(int index, bool on) override;
    void setStatusPanel(quint32 colour, const QString &caption, bool large) override;
    void showRunPage() override;
    void setRunning(bool on) override;
    void setGoodCounter(int n) override;
    void setBadCounter(int n) override;
    void setTotalTime(const QString &text) override;
    void setTimeoutText(const QString &text) override;
    void setMeasurement(const QString &text) override;
    void messageClear() override;
    void messageAdd(const QString &line) override;
    void messageSetLine(int index, const QString &text) override;
    void setMessageColor(quint32 colour) override;
    void setMessageFontSize(int points) override;
    [[nodiscard]] bool showPicture(const QString &path) override;
    void hidePicture() override;
    void logClear() override;
    void logAdd(const QString &line) override;
    void logWarning(const QString &line) override;
    void setScriptPath(const QString &path) override;
    void showScriptInfo(const ScriptInfo &info, qint32 checksumMustBe) override;
    InfoFields infoFields() const override;
    void setChangeDate(const QString &text) override;
    bool checksumEditMode() const override;
    void editorToStep(StepData &step) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildRunArea();
    void buildPages();
    QWidget *buildRunPage();
    QWidget *buildEditPage();
    QWidget *buildInfoPage();
    QWidget *buildRepairPage();
    TStaticText *caption(const QString &text, QWidget *parent, int x, int y, bool resetsGood = true);
    void wireKeys();

    ScriptStore m_store;
};

extern TSequencer *Sequencer;

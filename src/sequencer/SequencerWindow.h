#pragma once
// The test sequencer window: the step list, the pages Run, Sequence log, Edit, Scriptinfo and
// Repair, YES/NO/Start/Stop with their keys, loop mode, the counters and the status panel.
// It shows what the logic (ScriptStore, TestRunner, TestLogger) tells it and forwards clicks.
#include "Controls.h"
#include "ScriptEditor.h"
#include "ScriptStore.h"
#include "SequencerHost.h"
#include "SequencerState.h"
#include "SequencerView.h"
#include "TestRunner.h"
#include <QLabel>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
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
    void ReadSettingsFileClick() { m_editor.ReadSettingsFileClick(); }
    QLabel *StatusPanel = nullptr;
    QLabel *TimeoutText = nullptr;
    QPlainTextEdit *Message = nullptr;
    QLabel *dspConnectionStatus = nullptr;
    QWidget *dspConnectionStatusPanel = nullptr;
    // The link's status: CONNECTED on lime, DISCONNECTED on red; a replay's READINGFILE is not shown.
    void showConnectionStatus(ConnectionStatus status);

    // --- handlers
    void BitBtn1Click() { runner.BitBtn1Click(); }
    void Button2Click() { m_editor.Button2Click(); }   // Save (Ctrl+S)
    void BitBtn3Click() { m_editor.BitBtn3Click(); }   // Load file
    void PageControl2Change();
    void RepairBarcodeKeyUp();
    // --- script editor
    void SequenceStepsClick() { m_editor.SequenceStepsClick(); }
    void StepNamesChange(const QString &text) { m_editor.StepNamesChange(text); }
    void NewClick() { m_editor.NewClick(); }           // Insert step
    void BitBtn8Click() { m_editor.BitBtn8Click(); }   // Add step
    void BitBtn9Click() { m_editor.BitBtn9Click(); }   // Delete step
    void BitBtn4Click() { m_editor.BitBtn4Click(); }   // Save as
    void Edit1Click() { m_editor.Edit1Click(); }       // Report listing
    void Steps1Click() { m_editor.Steps1Click(); }     // Steps listing
    void ChecksumLabelDblClick();                      // checksum edit mode after the access word

    // --- controls
    QTabWidget *PageControl1 = nullptr;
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
    QPushButton *New = nullptr;       // Insert step
    QPushButton *BitBtn8 = nullptr;   // Add step
    QPushButton *BitBtn9 = nullptr;   // Delete step
    QPushButton *BitBtn4 = nullptr;   // Save as
    QLabel *StepNumber = nullptr;     // "Number : " until a step is selected
    QComboBox *StepNames = nullptr;
    QLineEdit *StepTimeout = nullptr;
    QLineEdit *StepUpperlimit = nullptr;
    QLineEdit *StepLowerLimit = nullptr;
    QLineEdit *StepStringTest = nullptr;
    QCheckBox *StepEnabled = nullptr;
    QLineEdit *StepComment = nullptr;
    QLineEdit *StepImage = nullptr;
    QMenu *PopupMenu1 = nullptr;      // context menu of the step list
    QAction *Edit1 = nullptr, *Steps1 = nullptr;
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
    void showStepFields(int number, const StepData &step) override;
    bool editPageShown() const override;
    void insertStepItem(int index, const QString &text) override;
    void removeStepItem(int index) override;
    void setStepText(int index, const QString &text) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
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
    void wireEditor();

    SequencerHost &m_host;
    ScriptStore m_store;
    ScriptEditor m_editor;
    bool m_showingStep = false;   // the editor's fields are being filled: no rename
    int m_logLines = 0;           // lines added to SequenceLog since it was cleared
};


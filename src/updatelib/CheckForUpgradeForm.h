/*
 * Declares a window that is both a QWidget and the UpdateView through which the update chain shows
 * its progress. The owner creates it, may set options through chain(), and calls runLoop, which
 * blocks until the chain calls endLoop and then returns the chain's result code.
 */
#pragma once
// The update window: controls, step panels, status bar and debug area; the chain does the work.
#include <QWidget>
#include <array>
#include "UpdateChain.h"
#include "UpdateView.h"

class QEventLoop;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QToolButton;
class QPushButton;
class QStatusBar;
class QProgressBar;
class QFrame;
class StepPanel;

// QWidget has to stay the first base, as Qt's meta-object compiler requires the QObject side to
// come first.
class TCheckForUpgradeForm : public QWidget, public UpdateView {
    Q_OBJECT
public:
    explicit TCheckForUpgradeForm(const UpdateSettings &settings, QWidget *parent = nullptr);
    ~TCheckForUpgradeForm() override;

    // Valid once the constructor is done. The chain belongs to the form, so the reference must not
    // be kept beyond the form's life.
    UpdateChain &chain() { return *m_chain; }

    // Shows the window and handles events until the loop is told to end; returns the result code.
    int runLoop();

    // Static, so the version can be asked for without a window.
    static QString libraryVersion();

    // UpdateView
    void setStepColor(UpdateStep step, quint32 bgr) override;
    void setStepEnabled(UpdateStep step, bool on) override;
    void setStepCaption(UpdateStep step, const QString &caption) override;
    void setStatus(const QString &text) override;
    void setStatusColor(quint32 bgr) override;
    quint32 statusColor() const override { return m_statusColor; }
    void appendDebug(const QString &line) override;
    void appendLocalInfo(const QString &text) override;
    void appendRemoteInfo(const QString &text) override;
    void setServerBox(int value, const QString &text) override;
    QString hostText() const override;
    QString userText() const override;
    QString passwordText() const override;
    void setProgressText(const QString &text) override;
    void setFileNames(const QString &remote, const QString &local) override;
    void setPacketText(const QString &text) override;
    void setGauge(int percent) override;
    void setCaption(const QString &text) override;
    void setStartEnabled(bool on) override;
    void hideWindow() override;
    // Lets the chain open dialogs on top of this window without knowing its class.
    QWidget *dialogParent() override { return this; }
    void endLoop() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void statusBarDoubleClicked();

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    QPlainTextEdit *NovaFetchMemo1, *RemoteNovaFetchMemo1, *DebugMemo;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QToolButton *SpeedButton1;
    QPushButton *ExitButton, *Button1;
    QStatusBar *StatusBar1;
    QFrame *Panel1;
    QProgressBar *NovaFetchprbar;
    // Indexed by UpdateStep; filled completely in the constructor.
    std::array<StepPanel *, StepCount> m_panels{};
    UpdateChain *m_chain = nullptr;
    // Points to the local loop inside runLoop while that runs, and is null after a normal return.
    QEventLoop *m_loop = nullptr;
    // Keeps an end request that arrives before the loop exists, when there is nothing to quit yet.
    bool m_endRequested = false;
    bool m_resizable = false;
    // Double clicks on the status bar since the last change of size mode.
    int m_dblclickcount = 0;
    // Has no default here because the constructor's initialiser list sets it.
    quint32 m_statusColor;
};

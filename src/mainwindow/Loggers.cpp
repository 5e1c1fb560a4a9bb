/*
 * Joins the log group's controls, the data logger, the replay of a recording and the folder
 * monitors. Live lines come from the form's timer. In a replay each frame goes to the link, and
 * when the replay's own record reports a finished set, that set is turned into display values and
 * logged at once, while the window is repainted only from handleEvents or at the end. Logger and
 * replay call back here through their Host interfaces.
 */
#include "Loggers.h"
#include "Controls.h"
#include "DialogService.h"
#include "LogLine.h"
#include "LogfilesGroup.h"
#include "MainForm.h"
#include "NamedControls.h"
#include "Numbers.h"
#include "ProgressWindow.h"
#include "ShellService.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>



// Logger and replay receive this object as their host while it is still being built, so their
// constructors may keep the reference but not call it: m_form, m_progress and the other private
// members are set after them.
TLoggers::TLoggers(TForm1 &form, TProgressForm &progress)
    : QObject(&form), logger(form.state, form.shown, form.link->live(), *this), replay(form.state, *this),
      group(*Ctl::require<TLogfilesGroup>(&form, QStringLiteral("GroupBox11"))), m_form(form), m_progress(progress),
      m_tables(Ctl::require<TFileListBox>(&form, QStringLiteral("TableFileListBox"))),
      m_replayUnits(form.link->replayUnits())
{
    connect(form.LogfileTimer, &QTimer::timeout, this, &TLoggers::LogfileTimerTimer);
    connect(&m_replayUnits, &LiveUnits::informationSetCompleted, this, &TLoggers::replayedSetCompleted);

    connect(group.LogCheckBox, &QCheckBox::toggled, this, &TLoggers::LogCheckBoxClick);
    connect(group.Minutes, &QSpinBox::textChanged, this, &TLoggers::MinutesChange);
    connect(group.btnOpenLogfile, &QPushButton::clicked, this, &TLoggers::btnOpenLogfileClick);
    connect(group.btnBrouwse, &QPushButton::clicked, this, &TLoggers::btnBrouwseClick);
    connect(group.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TLoggers::~TLoggers()
{
    stopFolderMonitors();
}

// ---------------------------------------------------------------- data logger

void TLoggers::LogfileTimerTimer() { (void)logger.writeLiveLine(); }

void TLoggers::LogCheckBoxClick()
{
    // Starting the timer begins a full period, so the first line comes one interval after the box
    // is ticked.
    if (group.LogCheckBox->isChecked()) m_form.LogfileTimer->start();
    else m_form.LogfileTimer->stop();
}

void TLoggers::MinutesChange(const QString &text)
{
    // "30" gives 30000 ms. Text that is no number, zero, negative values and anything above
    // 2147483, whose product with 1000 would not fit an int, give 5000 ms.
    int seconds = 0;
    const bool ok = Numbers::tryStrToInt(text.trimmed(), seconds) && seconds > 0 && seconds <= INT_MAX / 1000;
    m_form.LogfileTimer->setInterval(ok ? seconds * 1000 : 5000);
}

void TLoggers::btnOpenLogfileClick()
{
    const QListWidgetItem *item = group.LogFileListBox->currentItem();
    const QString path = item ? group.LogFileListBox->directory() + item->text() : QString();
    ShellService::instance().openFile(path);
}

void TLoggers::btnBrouwseClick() { ShellService::instance().openFolder(m_form.state.sLogfilesDir); }

void TLoggers::setLogfileName(const QString &name) { group.dspLogfile->setText(name); }

// Shown with the next event pass: a label set for every replayed set would cost more than the set.
void TLoggers::setProgressText(const QString &text) { m_progressText = text; }

void TLoggers::showProgressText()
{
    // A null string means that nothing is waiting; an empty one that is not null would still be
    // set.
    if (m_progressText.isNull()) return;
    m_progress.StaticText1->setText(m_progressText);
    m_progressText = QString();
}

void TLoggers::reportWriteFailure(const QString &message)
{
    // Shown after the tick or the parse that failed has ended.
    QTimer::singleShot(0, &m_form, [this, message] {
        DialogService::instance().messageBox(&m_form, message, QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
    });
}

// ---------------------------------------------------------------- replay

RemoteReplay::Result TLoggers::Button1Click()
{
    // Events are handled while a replay runs, so a second call can arrive here. It is answered
    // with NoFile before any dialog opens.
    if (replay.running()) return RemoteReplay::Result::NoFile;
    const QString path = DialogService::instance().openFile(&m_form, QStringLiteral("Open"), QString(), QStringLiteral("*.*"));
    return replay.run(path);
}

void TLoggers::replayStarted()
{
    group.Button1->setEnabled(false);
    m_replayUnits.clearAll();
    m_replayShown = LiveDisplay();
    // Taking the fresh display's generation as painted keeps handleEvents from drawing an empty
    // display before the first set is complete.
    m_replayPainted = m_replayShown.generation();
    m_sinceReplayPaint.start();
}

void TLoggers::replayEnded()
{
    showProgressText();
    if (m_replayShown.generation() != m_replayPainted)   // the last set, whatever the time
        m_form.showReplayedUnit(m_replayUnits.current(), m_replayShown);
    (void)logger.endReplay();   // a failure is reported by the logger
    group.Button1->setEnabled(true);
}

void TLoggers::replayedSetCompleted()
{
    // The display values must be worked out first, because the log line takes them from
    // m_replayShown.
    m_replayShown.show(m_replayUnits.current(), m_replayUnits.air());
    (void)logger.writeReplayLine(m_replayShown, m_replayUnits);
}

void TLoggers::showProgress(qint64 length)
{
    m_progress.StaticText1->setText(QStringLiteral("Reading file : "));
    m_progress.setGaugeMaximum(length);
    m_progress.move(m_form.geometry().center() - m_progress.rect().center());
    m_progress.show();
}

void TLoggers::setProgressPosition(qint64 position) { m_progress.setGaugePosition(position); }
void TLoggers::hideProgress() { m_progress.hide(); }
void TLoggers::handleEvents()
{
    (void)logger.flushReplay();   // a failure is reported by the logger
    showProgressText();
    // The replay's latest set is shown when the window can paint it, a few times a second: a
    // repaint of the whole display costs more than many sets.
    if (m_replayShown.generation() != m_replayPainted && m_sinceReplayPaint.elapsed() >= ReplayPaintMs) {
        m_replayPainted = m_replayShown.generation();
        m_sinceReplayPaint.start();
        m_form.showReplayedUnit(m_replayUnits.current(), m_replayShown);
    }
    // Comes last so that the label and the display set above can be drawn in this same pass.
    QCoreApplication::processEvents();
}
void TLoggers::replayFrame(QByteArrayView frame) { m_form.link->ProcessFileFrame(frame); }
void TLoggers::rereadLogList() { group.LogFileListBox->reread(); }

// ---------------------------------------------------------------- folder monitors

std::unique_ptr<TDirMonitorThread> TLoggers::startMonitor(const QString &folder)
{
    auto m = std::make_unique<TDirMonitorThread>(&m_form, [this](int slot) { WMFolderChanged(slot); });
    (void)m->SetDirectory(folder, 1);   // a folder that cannot be watched ends its monitor at once
    m->start();
    return m;
}

void TLoggers::startFolderMonitors()
{
    // A running pair is ended first, since the new monitors watch the folders the lists have now.
    stopFolderMonitors();
    m_logMonitor = startMonitor(group.LogFileListBox->directory());
    m_tableMonitor = startMonitor(m_tables->directory());
}

void TLoggers::stopFolderMonitors()
{
    // Both are told to end before either is destroyed, so the second is already winding down while
    // the first is joined.
    for (auto *m : {&m_logMonitor, &m_tableMonitor})
        if (*m) (*m)->Terminate();
    m_logMonitor.reset();
    m_tableMonitor.reset();
}

void TLoggers::WMFolderChanged(int slot)
{
    // Only the low 16 bits are compared, so 0x20001 passes just as 1 does. Which folder changed is
    // not looked at, so both lists are reread.
    if ((slot & 0xFFFF) != 1) return;
    group.LogFileListBox->reread();
    m_tables->reread();
}

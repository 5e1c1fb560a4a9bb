#pragma once
// The main window's logging work put together: the data logger behind the logging timer and
// behind each set a replay completes, the remote-logger replay behind "read external logfile"
// with its own record and display, and the two folder monitors. Created after the windows it
// joins; stops the monitors when destroyed.
#include "DataLogger.h"
#include "FolderMonitor.h"
#include "RemoteReplay.h"
#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <memory>

class TForm1;
class TFileListBox;
class TLogfilesGroup;
class TProgressForm;

class TLoggers : public QObject, private DataLogger::Host, private RemoteReplay::Host {
    Q_OBJECT
public:
    TLoggers(TForm1 &form, TProgressForm &progress);
    ~TLoggers() override;

    DataLogger logger;
    RemoteReplay replay;
    TLogfilesGroup &group;

    // --- handlers of the log group
    void LogfileTimerTimer();            // logging timer: a live line
    void LogCheckBoxClick();
    void MinutesChange(const QString &text);
    void btnOpenLogfileClick();
    void btnBrouwseClick();
    RemoteReplay::Result Button1Click();  // the import of a recording

    // --- folder monitors
    void startFolderMonitors();
    void stopFolderMonitors();            // terminate both and join them
    void WMFolderChanged(int slot);

private:
    // End of a replayed information set: its log line, and the display once events are handled.
    void replayedSetCompleted();
    void showProgressText();
    // DataLogger::Host
    void setLogfileName(const QString &name) override;
    void setProgressText(const QString &text) override;
    void reportWriteFailure(const QString &message) override;
    // RemoteReplay::Host
    void replayStarted() override;
    void replayEnded() override;
    void showProgress(qint64 length) override;
    void setProgressPosition(qint64 position) override;
    void hideProgress() override;
    void handleEvents() override;
    void replayFrame(QByteArrayView frame) override;
    void rereadLogList() override;

    std::unique_ptr<TDirMonitorThread> startMonitor(const QString &folder);

    TForm1 &m_form;
    TProgressForm &m_progress;
    TFileListBox *m_tables;
    LiveUnits &m_replayUnits;
    LiveDisplay m_replayShown;          // what the replay shows and logs of its current unit
    quint64 m_replayPainted = 0;        // m_replayShown's generation on the window
    QElapsedTimer m_sinceReplayPaint;
    QString m_progressText;             // the replay's progress line, not shown yet
    static constexpr int ReplayPaintMs = 200;
    std::unique_ptr<TDirMonitorThread> m_logMonitor, m_tableMonitor;
};


#pragma once
// Writes one line of the data log per logging-timer tick (real date and time, into the daily
// file, from what the live display shows) and one line of the replay log per replayed
// information set (replay clock, into the day-numbered file, from the replay's own record).
// The daily file is open only for one write; the replay's file stays open while an import
// writes to it, and its lines after the first go out in blocks. A line that cannot be written
// is reported once until a write succeeds again, and the next line is tried as usual.
#include "LiveDisplay.h"
#include "MainState.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <functional>

class DataLogger {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void setLogfileName(const QString &name) = 0;      // dspLogfile
        virtual void setProgressText(const QString &text) = 0;     // the replay's progress line
        virtual void reportWriteFailure(const QString &message) = 0;
    };

    enum class Write { Done, Failed };

    // shown and live are what a live line is made of.
    DataLogger(MainState &state, const LiveDisplay &shown, const LiveUnits &live, Host &host,
               std::function<QDateTime()> now = &QDateTime::currentDateTime);

    // Logging timer: a live line into the daily log.
    Write writeLiveLine();
    // End of a replayed information set: the replay clock advances 10 s (the day changes
    // after fReplayDayEnd) and the line, made of the replay's display and record, goes to the
    // replay log of nReplayDay.
    Write writeReplayLine(const LiveDisplay &shown, const LiveUnits &replay);
    // The replay's lines that wait to be written go to their file (the replay calls this when it
    // hands the window its events, and at its end).
    Write flushReplay();
    // The import has ended: its lines are written and its file is closed.
    Write endReplay();

    static constexpr int ReplayStepSeconds = 10;

private:
    Write write(const QByteArray &line, const QString &path, const QDate &today, bool kept);
    Write failed(const QString &path, const QString &error);
    [[nodiscard]] static bool append(const QString &path, const QByteArray &line, QString &error);
    [[nodiscard]] bool appendKept(const QString &path, const QByteArray &line, QString &error);
    [[nodiscard]] bool writePending(QString &error);
    void setFormats();

    MainState &m_state;
    const LiveDisplay &m_shown;
    const LiveUnits &m_live;
    Host &m_host;
    std::function<QDateTime()> m_now;
    QDate m_shownDay;             // the daily file whose name the host shows
    QDate m_replayToday;          // looked up again when m_sinceToday passes a second
    QElapsedTimer m_sinceToday;
    QFile m_replayFile;
    QByteArray m_replayPending;   // lines for m_replayFile, written in blocks
    static constexpr qsizetype ReplayBlock = 64 * 1024;
    bool m_failureShown = false;
};

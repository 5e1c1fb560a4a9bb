#pragma once
// Writes one line of the data log per logging-timer tick (real date and time, into the daily
// file, from what the live display shows) and one line of the replay log per replayed
// information set (replay clock, into the day-numbered file, from the replay's own record).
// The daily file is open only for one write; the replay's file stays open while an import
// writes to it. A line that cannot be written is reported once until a write succeeds again,
// and the next line is tried as usual.
#include "LiveDisplay.h"
#include "MainState.h"
#include <QDateTime>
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
    // The import has ended: its file is closed.
    void endReplay() { m_replayFile.close(); }

    static constexpr int ReplayStepSeconds = 10;

private:
    Write write(const QByteArray &line, const QString &path, const QDate &today, QFile *keepOpen);
    [[nodiscard]] static bool append(const QString &path, const QByteArray &line, QString &error);
    [[nodiscard]] static bool appendKept(QFile &file, const QString &path, const QByteArray &line, QString &error);
    void setFormats();

    MainState &m_state;
    const LiveDisplay &m_shown;
    const LiveUnits &m_live;
    Host &m_host;
    std::function<QDateTime()> m_now;
    QFile m_replayFile;
    bool m_failureShown = false;
};

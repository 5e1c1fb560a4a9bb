#pragma once
// Writes one line of the data log per logging-timer tick (real date and time, into the daily
// file) and one line of the replay log per replayed information set (replay clock, into the
// day-numbered file). A file is open only for one write; a line that cannot be written is
// reported once until a write succeeds again, and the next line is tried as usual.
#include "MainState.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class DataLogger {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Texts of LogLine::displayFields(), in order.
        virtual QStringList displayTexts() = 0;
        virtual void setLogfileName(const QString &name) = 0;      // dspLogfile
        virtual void setProgressText(const QString &text) = 0;     // the replay's progress line
        virtual void reportWriteFailure(const QString &message) = 0;
    };

    enum class Write { Done, Failed };

    DataLogger(MainState &state, Host &host, std::function<QDateTime()> now = &QDateTime::currentDateTime);

    // Logging timer: a live line into the daily log; nothing while a replay runs.
    Write writeLiveLine();
    // End of a replayed information set: the replay clock advances 10 s (the day changes
    // after fReplayDayEnd) and the line goes to the replay log of nReplayDay.
    Write writeReplayLine();

    // Set by the replay while it runs.
    void setReplayRunning(bool on) { m_replayRunning = on; }
    bool replayRunning() const { return m_replayRunning; }

    static constexpr int ReplayStepSeconds = 10;

private:
    Write write(const QString &date, const QString &time, const QString &path, const QDate &today);
    [[nodiscard]] static bool append(const QString &path, const QByteArray &line, QString &error);
    void setFormats();

    MainState &m_state;
    Host &m_host;
    std::function<QDateTime()> m_now;
    bool m_replayRunning = false;
    bool m_failureShown = false;
};

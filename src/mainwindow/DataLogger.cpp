/*
 * Makes log lines through LogLine and sends them to files by two routes that meet in write(): a
 * live line opens, appends to and closes its daily file, while replay lines gather in
 * m_replayPending behind a file that stays open. Both routes and the flush calls share one failure
 * flag, so a run of failures gives one message. The date patterns are state shared through
 * DateTimeFormat, so each line sets them again before it formats anything. An import has to finish
 * with endReplay(), because lines still pending are written by nothing else at that point.
 */
#include "DataLogger.h"
#include "DateTimeFormat.h"
#include "LogLine.h"
#include <QDir>
#include <QFile>
#include <utility>

DataLogger::DataLogger(MainState &state, const LiveDisplay &shown, const LiveUnits &live, Host &host,
                       std::function<QDateTime()> now)
    : m_state(state), m_shown(shown), m_live(live), m_host(host), m_now(std::move(now))
{
}

void DataLogger::setFormats()
{
    DateTimeFormat::setDateSeparator(u'/');
    DateTimeFormat::setShortDatePattern(QStringLiteral("YYYY/MM/DD"));
    DateTimeFormat::setTimeSeparator(u':');
}

DataLogger::Write DataLogger::writeLiveLine()
{
    // One reading of the clock serves the date, the time and the file name, so a line made around
    // midnight cannot carry one day and land in the file of another.
    const QDateTime now = m_now();
    setFormats();
    const QString date = DateTimeFormat::dateToStr(now.date());
    const QString time = DateTimeFormat::timeToStr(now.time());
    // The pattern changes only after the date text has been made, so the line keeps the slashes.
    // The underscore pattern then stays in force until setFormats() runs again.
    DateTimeFormat::setShortDatePattern(QStringLiteral("YYYY_MM_DD"));
    const QByteArray line = LogLine::line(date, time, m_shown, m_live.current(), m_live.air());
    return write(line, m_state.sLogfilesDir + LogLine::dailyFileName(now.date()), now.date(), false);
}

DataLogger::Write DataLogger::writeReplayLine(const LiveDisplay &shown, const LiveUnits &replay)
{
    // The day whose daily file is shown: looked up once a second at most, not for every set.
    if (!m_sinceToday.isValid() || m_sinceToday.elapsed() >= 1000) {
        m_replayToday = m_now().date();
        m_sinceToday.start();
    }
    const QDate today = m_replayToday;
    setFormats();
    // QTime wraps at midnight, so fReplayDayEnd must be low enough for a step to pass it. With an
    // end of 23:59:45, 23:59:40 becomes 23:59:50 and a new day starts at 00:00:00; with an end of
    // 23:59:55, 23:59:50 would wrap to 00:00:00 and the day would not change.
    m_state.fReplayClock = m_state.fReplayClock.addSecs(ReplayStepSeconds);
    if (m_state.fReplayClock > m_state.fReplayDayEnd) {
        ++m_state.nReplayDay;
        m_state.fReplayClock = QTime(0, 0);
    }
    const QString day = LogLine::replayDay(m_state.nReplayDay);
    const QString time = DateTimeFormat::timeToStr(m_state.fReplayClock);
    m_host.setProgressText(QStringLiteral("Reading file : Day ") + day.mid(4) + u' ' + time);
    DateTimeFormat::setShortDatePattern(QStringLiteral("YYYY_MM_DD"));
    const QByteArray line = LogLine::line(day, time, shown, replay.current(), replay.air());
    return write(line, m_state.sLogfilesDir + LogLine::replayFileName(m_state.nReplayDay), today, true);
}

// For a kept line, Done can mean that it only waits in memory; its block may still fail in a later
// call.
DataLogger::Write DataLogger::write(const QByteArray &line, const QString &path, const QDate &today, bool kept)
{
    QString error;
    if (!(kept ? appendKept(path, line, error) : append(path, line, error))) return failed(path, error);
    m_failureShown = false;
    // The host is told the daily file's name even during a replay, and only when the day differs
    // from the last one shown. The first success always tells it, as m_shownDay starts as a null
    // date.
    if (today != m_shownDay) {
        m_shownDay = today;
        m_host.setLogfileName(LogLine::dailyFileName(today));
    }
    if (QDir::currentPath() != QDir(m_state.sBaseDir).absolutePath()) QDir::setCurrent(m_state.sBaseDir);
    return Write::Done;
}

DataLogger::Write DataLogger::failed(const QString &path, const QString &error)
{
    if (!m_failureShown) {
        m_failureShown = true;
        m_host.reportWriteFailure(QStringLiteral("The log line could not be written to %1:\n%2\nLogging goes on.")
                                      .arg(QDir::toNativeSeparators(path), error));
    }
    return Write::Failed;
}

DataLogger::Write DataLogger::flushReplay()
{
    QString error;
    // The file keeps its name after writePending() has closed it, so the message can still name
    // it.
    if (!writePending(error)) return failed(m_replayFile.fileName(), error);
    return Write::Done;
}

DataLogger::Write DataLogger::endReplay()
{
    const Write w = flushReplay();
    m_replayFile.close();
    return w;
}

bool DataLogger::append(const QString &path, const QByteArray &line, QString &error)
{
    auto put = [&](const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::Append)) {
            error = f.errorString();
            return false;
        }
        // QFile buffers, so a full disk may show only at the flush or the close; each stage is
        // checked before the line counts as written.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            error = f.errorString();
            return false;
        }
        f.close();
        if (f.error() != QFileDevice::NoError) {
            error = f.errorString();
            return false;
        }
        return true;
    };
    if (!QFile::exists(path) && !put(LogLine::header())) return false;
    return put(line);
}

bool DataLogger::writePending(QString &error)
{
    if (m_replayPending.isEmpty()) return true;
    // The pending lines are taken out before the write, so a block that fails is dropped and never
    // written a second time after a partial write.
    const QByteArray block = std::exchange(m_replayPending, {});
    if (m_replayFile.isOpen() && m_replayFile.write(block) == block.size()) return true;
    error = m_replayFile.isOpen() ? m_replayFile.errorString() : QStringLiteral("The file is not open.");
    // The error text is read first because closing can clear it. A closed file makes the next
    // appendKept() open it afresh, which is how logging resumes.
    m_replayFile.close();
    return false;
}

bool DataLogger::appendKept(const QString &path, const QByteArray &line, QString &error)
{
    // A new replay day brings a new path. The waiting lines belong to the old file, so they go out
    // before it is closed.
    if (m_replayFile.isOpen() && m_replayFile.fileName() != path) {
        if (!writePending(error)) return false;
        m_replayFile.close();
    }
    if (m_replayFile.isOpen()) {
        m_replayPending += line;
        // Below 65536 bytes the line just waits. With 65500 bytes pending, a line of 40 makes
        // 65540 and sends the whole block.
        return m_replayPending.size() < ReplayBlock || writePending(error);
    }
    // A new file: its header and first line go out at once, so that a file that cannot be
    // written shows with its first line.
    m_replayPending.clear();
    // This has to be asked before open(), which creates the file in append mode.
    const bool fresh = !QFile::exists(path);
    m_replayFile.setFileName(path);
    // Lines are already gathered in m_replayPending; without QFile's own buffer, write() itself
    // reports a failure.
    if (!m_replayFile.open(QIODevice::Append | QIODevice::Unbuffered)) {
        error = m_replayFile.errorString();
        return false;
    }
    const QByteArray first = fresh ? LogLine::header() + line : line;
    if (m_replayFile.write(first) != first.size()) {
        error = m_replayFile.errorString();
        m_replayFile.close();
        return false;
    }
    return true;
}

#include "DataLogger.h"
#include "DateTimeFormat.h"
#include "LogLine.h"
#include <QDir>
#include <QFile>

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
    const QDateTime now = m_now();
    setFormats();
    const QString date = DateTimeFormat::dateToStr(now.date());
    const QString time = DateTimeFormat::timeToStr(now.time());
    DateTimeFormat::setShortDatePattern(QStringLiteral("YYYY_MM_DD"));
    const QByteArray line = LogLine::line(date, time, m_shown, m_live.current(), m_live.air());
    return write(line, m_state.sLogfilesDir + LogLine::dailyFileName(now.date()), now.date(), nullptr);
}

DataLogger::Write DataLogger::writeReplayLine(const LiveDisplay &shown, const LiveUnits &replay)
{
    const QDate today = m_now().date();
    setFormats();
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
    return write(line, m_state.sLogfilesDir + LogLine::replayFileName(m_state.nReplayDay), today, &m_replayFile);
}

DataLogger::Write DataLogger::write(const QByteArray &line, const QString &path, const QDate &today, QFile *keepOpen)
{
    QString error;
    if (!(keepOpen ? appendKept(*keepOpen, path, line, error) : append(path, line, error))) {
        if (!m_failureShown) {
            m_failureShown = true;
            m_host.reportWriteFailure(QStringLiteral("The log line could not be written to %1:\n%2\nLogging goes on.")
                                          .arg(QDir::toNativeSeparators(path), error));
        }
        return Write::Failed;
    }
    m_failureShown = false;
    m_host.setLogfileName(LogLine::dailyFileName(today));
    QDir::setCurrent(m_state.sBaseDir);
    return Write::Done;
}

bool DataLogger::append(const QString &path, const QByteArray &line, QString &error)
{
    auto put = [&](const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::Append)) {
            error = f.errorString();
            return false;
        }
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

bool DataLogger::appendKept(QFile &file, const QString &path, const QByteArray &line, QString &error)
{
    if (file.isOpen() && file.fileName() != path) file.close();
    if (!file.isOpen()) {
        const bool fresh = !QFile::exists(path);
        file.setFileName(path);
        // Unbuffered: every line is on disk when it has been written, and a failure shows at once.
        if (!file.open(QIODevice::Append | QIODevice::Unbuffered)) {
            error = file.errorString();
            return false;
        }
        const QByteArray header = LogLine::header();
        if (fresh && file.write(header) != header.size()) {
            error = file.errorString();
            file.close();
            return false;
        }
    }
    if (file.write(line) != line.size()) {
        error = file.errorString();
        file.close();
        return false;
    }
    return true;
}

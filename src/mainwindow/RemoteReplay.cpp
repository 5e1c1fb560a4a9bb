/*
 * Replays a recording by reading it in 64 KB chunks and passing each character to the frame
 * buffer, which tells when a frame is due for the host. Window events are handled in between, and
 * through them the "Stop" button can set the shared stop flag that the loop tests. The host is
 * told of the start before the first frame and of the end after the log list is reread.
 */
#include "RemoteReplay.h"
#include "DateTimeFormat.h"
#include "LogLine.h"
#include <QFile>
#include <QFileInfo>

bool ReplayFrameBuffer::feed(char c)
{
    switch (c) {
    case '<':
        m_pos = 0;
        return false;
    case '\r':
    case '\n':
        return false;
    case '>':
        return QByteArrayView(m_text.data(), m_pos).contains("INF");
    default:
        // The 200th character after '<' is stored at index 0 and leaves a length of 1; the 199
        // before it are lost.
        if (m_pos >= Capacity) m_pos = 0;
        m_text[size_t(m_pos++)] = c;
        return false;
    }
}

// With logs for days 0 and 1 present the result is 2. Day 999 is returned without a look at
// whether its file exists.
int RemoteReplay::firstFreeDay(const QString &logDir)
{
    int day = 0;
    while (day < 999 && QFileInfo::exists(logDir + LogLine::replayFileName(day))) ++day;
    return day;
}

void RemoteReplay::pumpIfDue()
{
    if (m_sincePump.elapsed() < PumpMs) return;
    m_host.handleEvents();
    m_sincePump.restart();
}

RemoteReplay::Result RemoteReplay::run(const QString &path)
{
    // Events handled during a replay could start another one; m_running turns that call away with
    // NoFile.
    if (m_running || path.isEmpty() || !QFileInfo(path).isFile()) return Result::NoFile;
    m_host.handleEvents();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Result::NotOpened;

    m_running = true;
    m_host.replayStarted();
    ReplayFrameBuffer frame;
    DateTimeFormat::setTimeSeparator(u':');
    m_state.fReplayDayEnd = QTime(23, 59, 49);
    m_state.fReplayClock = QTime(0, 0);
    m_state.nReplayDay = firstFreeDay(m_state.sLogfilesDir);

    const qint64 length = file.size();
    m_host.showProgress(length);
    m_host.setProgressPosition(0);
    // Cleared before the loop, or a stop left from an earlier replay would end this one at its
    // first character.
    m_state.bStopReadingLoggerFile = false;
    m_sincePump.start();

    // The gauge moves in steps of a thousandth; it cannot show more.
    const qint64 step = std::max<qint64>(1, length / 1000);
    qint64 read = 0, shown = 0, frames = 0;
    bool stopped = false;
    char chunk[65536];
    qint64 got = 0;
    while (!stopped && (got = file.read(chunk, sizeof chunk)) > 0) {
        for (qint64 k = 0; k < got; ++k) {
            ++read;
            // A file of 5,000,000 characters moves the gauge once per 5,000; below 2,000
            // characters the step is 1.
            if (read - shown >= step) {
                shown = read;
                m_host.setProgressPosition(read);
            }
            if (frame.feed(chunk[k])) {
                m_host.replayFrame(frame.frame());
                if (++frames % PumpFrames == 0) pumpIfDue();
            } else if ((read & 4095) == 0) {
                // Reached at multiples of 4096 characters when no frame was completed there, so
                // text without frames still lets events through.
                pumpIfDue();
            }
            if (m_state.bStopReadingLoggerFile) {
                stopped = true;
                break;
            }
        }
    }
    m_host.setProgressPosition(read);
    file.close();
    m_host.hideProgress();
    m_host.rereadLogList();
    m_host.replayEnded();
    m_running = false;
    return stopped ? Result::Stopped : Result::Ended;
}

#pragma once
// Replay of a remote logger's recording: the file is read character by character, frames are
// cut between '<' and '>' and every frame holding "INF" is handed to the reply parser as if
// received. The parser's end of each replayed set writes the replay log line (DataLogger).
#include "MainState.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <array>

// The frame being collected: '<' starts it again, CR and LF are dropped, '>' hands it over
// when it holds "INF" and keeps it (text after '>' is added to the same frame until the next
// '<'), and a character that finds it full (199 characters) starts it over.
class ReplayFrameBuffer {
public:
    static constexpr int Capacity = 199;
    // One character; true when the frame is to be replayed now.
    bool feed(char c);
    QByteArrayView frame() const { return {m_text.data(), m_pos}; }

private:
    std::array<char, Capacity + 1> m_text{};
    int m_pos = 0;
};

class RemoteReplay {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Around the whole reading (poll switched off, live logging and the button paused).
        virtual void replayStarted() = 0;
        virtual void replayEnded() = 0;
        virtual void showProgress(qint64 length) = 0;   // the progress window, gauge maximum
        virtual void setProgressPosition(qint64 position) = 0;
        virtual void hideProgress() = 0;
        virtual void handleEvents() = 0;                  // pending window events, once
        virtual void replayFrame(QByteArrayView frame) = 0;
        virtual void rereadLogList() = 0;
    };

    enum class Result { NoFile, NotOpened, Ended, Stopped };

    // Events are handled after every PumpFrames-th replayed frame, and during long stretches
    // without one, at most every PumpMs, so that the window stays usable and the file sets the
    // pace; the clock is not read for every frame.
    static constexpr int PumpMs = 15;
    static constexpr int PumpFrames = 16;

    RemoteReplay(MainState &state, Host &host) : m_state(state), m_host(host) {}

    // The import of one recording (nothing happens when path names no file).
    Result run(const QString &path);
    bool running() const { return m_running; }

    // First day number from 000 to 998 without a replay log in the folder, else 999.
    static int firstFreeDay(const QString &logDir);

private:
    void pumpIfDue();

    MainState &m_state;
    Host &m_host;
    bool m_running = false;
    QElapsedTimer m_sincePump;
};

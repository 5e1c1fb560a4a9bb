/*
 * Plays the far end of the simulator's serial line for the tests. Requests are wrapped in angle
 * brackets with a checksum and written to the device. What comes back is read in pieces and cut
 * into frames, which decode() splits into fields. The descriptor does not block, so each reading
 * call works against a deadline, and bytes of a frame not yet complete wait in m_pending for the
 * next round.
 */
#include "PtyPeer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace hxqsim_test {

namespace {

using Clock = std::chrono::steady_clock;

// The checksum as the frame layout defines it, written out here on purpose (independent of
// the simulator's own).
int fold(const std::string &s)
{
    // The sum is cut to a byte before each XOR, so the result stays within 0 to 255 and fits three
    // digits. For "AB": 65 becomes 0x41 ^ 0xA6 = 231, then 231 + 66 = 297 is cut to 41, and 0x29 ^
    // 0xA6 = 143.
    unsigned sum = 0;
    for (unsigned char c : s)
        sum = ((sum + c) & 0xFF) ^ 0xA6;
    return static_cast<int>(sum);
}

int remainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Stops at 0, because poll() takes a negative time-out as a wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Reply decode(const std::string &text)
{
    Reply r;
    r.text = text;
    // Texts that begin with II or OK carry no fields and are returned with the text alone.
    r.data = text.size() >= 2 && text.compare(0, 2, "II") != 0 && text.compare(0, 2, "OK") != 0;
    if (!r.data || text.size() < 22)
        return r;
    r.id = std::stoi(text.substr(3, 3));
    r.group = text[12];
    r.code = text.substr(13, 3);
    r.item = std::stoi(text.substr(16, 3));
    // 22 is the 19 characters ahead of the value plus the 3 of the checksum, so a text of 27
    // characters holds a value of 5.
    r.value = text.substr(19, text.size() - 22);
    char cs[8];
    std::snprintf(cs, sizeof cs, "%03d", fold(text.substr(0, text.size() - 3)));
    r.checksumOk = text.substr(text.size() - 3) == cs;
    return r;
}

PtyPeer::PtyPeer(const std::string &path)
{
    // O_NOCTTY keeps the line from becoming the controlling terminal of the test program.
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Raw mode turns off echo and line editing. With echo on, the simulator's replies would be
    // sent back to it as input.
    termios t{};
    ::tcgetattr(m_fd, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B38400);
    ::tcsetattr(m_fd, TCSANOW, &t);
}

PtyPeer::~PtyPeer() { close(); }

void PtyPeer::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the descriptor as closed, so the destructor can call close() again after an explicit
    // one.
    m_fd = -1;
}

void PtyPeer::send(const std::string &body)
{
    char cs[8];
    std::snprintf(cs, sizeof cs, "%03d", fold(body));
    // The checksum covers the body without the brackets and has three digits, so 7 is sent as 007.
    sendRaw("<" + body + cs + ">");
}

void PtyPeer::sendRaw(const std::string &bytes)
{
    size_t done = 0;
    // A write may take just part of the bytes. When the line is full it tries again after a
    // millisecond; any other error ends the sending without a report.
    while (done < bytes.size()) {
        ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            ::usleep(1000);
    }
}

// Returns the number of bytes read, 0 at the end of the stream, -1 on a read error and -2 when
// nothing came in time. Callers may try again after -2.
long PtyPeer::readOnce(int timeoutMs, std::string *data)
{
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return -2;
    char buf[4096];
    ssize_t n = ::read(m_fd, buf, sizeof buf);
    if (n > 0 && data)
        data->append(buf, static_cast<size_t>(n));
    if (n < 0 && errno == EAGAIN)
        return -2;
    return n;
}

std::string PtyPeer::drain(int ms)
{
    std::string out;
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    // Listens for the whole period even after data has come. The short sleep keeps it from
    // spinning when the other end is closed and reads return at once.
    while (remainingMs(deadline) > 0)
        if (readOnce(remainingMs(deadline), &out) <= 0 && remainingMs(deadline) > 0)
            ::usleep(1000);
    return out;
}

std::string PtyPeer::rawUntil(size_t count, int timeoutMs)
{
    std::string out;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto closes = [&out] {
        size_t n = 0;
        for (char c : out)
            n += c == '>';
        return n;
    };
    while (closes() < count && remainingMs(deadline) > 0) {
        long n = readOnce(remainingMs(deadline), &out);
        // -2 is not a reason to stop: the loop goes round until the deadline. The text returned
        // may hold bytes beyond the last bracket counted.
        if (n == 0 || n == -1)
            break;
    }
    return out;
}

std::vector<std::string> PtyPeer::frames(size_t count, int timeoutMs)
{
    std::vector<std::string> result;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Cut complete frames out of what has arrived: "<" restarts, CR and LF are dropped.
        std::string cur;
        bool in = false;
        size_t consumed = 0;
        // Stops at the count wanted, so further frames stay in m_pending for the next call.
        for (size_t i = 0; i < m_pending.size() && result.size() < count; ++i) {
            char c = m_pending[i];
            if (c == '<') {
                in = true;
                cur.clear();
            } else if (c == '>' && in) {
                result.push_back(cur);
                in = false;
                consumed = i + 1;
            } else if (in && c != '\r' && c != '\n') {
                cur += c;
            }
        }
        // Removes everything up to the last complete frame. A frame that has just begun stays and
        // is scanned again from its '<' once more bytes are in.
        m_pending.erase(0, consumed);
        // The deadline is checked after the cutting, so frames completed by the last read still
        // count.
        if (result.size() >= count || remainingMs(deadline) == 0)
            return result;
        long n = readOnce(remainingMs(deadline), &m_pending);
        if (n == 0 || n == -1)
            return result;
    }
}

std::vector<Reply> PtyPeer::replies(size_t count, int timeoutMs)
{
    std::vector<Reply> r;
    for (const std::string &f : frames(count, timeoutMs))
        r.push_back(decode(f));
    return r;
}

}  // namespace hxqsim_test

// The pseudo-terminal: opening, the symlink, paced output and the service loop.
#include "SimulatorImpl.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace hxqsim {

using engine::joinNote;
using engine::kByteTime;
using engine::kMaxFrame;

// A chunk already partly written counts as lost like the rest. Chunks whose record flag is off
// vanish without an entry.
void Simulator::Impl::dropOutput(Clock::time_point now)
{
    for (const Chunk &c : out)
        if (c.record)
            record(Direction::ToProgram, c.frame, joinNote(c.note, "lost: port closed"), false,
                   now);
    out.clear();
    outBlocked = false;
}

// Writes what is due; sets next to when more can go.
void Simulator::Impl::writeOutput(Clock::time_point now, Clock::time_point &next)
{
    // Worked out afresh on each call; loop() asks poll for POLLOUT only while it is set.
    outBlocked = false;
    while (!out.empty()) {
        Chunk &c = out.front();
        Clock::time_point notBefore = c.due;
        // The gap runs from the end of the previous chunk and holds back only the first byte; a
        // chunk once begun is not delayed by it again.
        if (c.written == 0 && c.gapMs > 0)
            notBefore = std::max(notBefore, lastWriteEnd + std::chrono::milliseconds(c.gapMs));
        if (now < notBefore) {
            next = std::min(next, notBefore);
            return;
        }
        size_t n = c.bytes.size() - c.written;
        if (pacing) {
            // lineFree is when the line has finished the bytes already sent. A lag of over 2 ms is
            // dropped, so an idle line earns no burst; a smaller one is kept, so a late wake-up is
            // made up for.
            if (lineFree < now - std::chrono::milliseconds(2))
                lineFree = now;
            if (lineFree > now) {
                next = std::min(next, lineFree);
                return;
            }
            if (pieceBytes > 0) {
                n = std::min(n, pieceBytes);
            } else {
                // With lineFree three byte times behind, 3 + 1 = 4 bytes may go. The + 1 lets a
                // byte out at the very moment the line is free, when the quotient is 0.
                size_t allowed = static_cast<size_t>((now - lineFree) / kByteTime) + 1;
                n = std::min(n, std::min<size_t>(allowed, 16));
            }
        }
        // The master is non-blocking, so the write may take fewer than n bytes; c.written keeps
        // the place for the next turn.
        ssize_t w = ::write(master, c.bytes.data() + c.written, n);
        if (w < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                outBlocked = true;
            else if (errno != EINTR)
                hup = true;
            return;
        }
        c.written += static_cast<size_t>(w);
        // Charged for the bytes taken, not for those offered: a piece of 8 bytes keeps the line
        // busy for 8 byte times.
        if (pacing)
            lineFree += w * kByteTime;
        if (c.written == c.bytes.size()) {
            lastWriteEnd = now;
            // Recorded once the last byte is out. The pop comes last because c refers to the front
            // element.
            if (c.record)
                record(Direction::ToProgram, c.frame, c.note, false, now);
            out.pop_front();
        }
    }
}

void Simulator::Impl::readInput(Clock::time_point now)
{
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            receive(buf, static_cast<size_t>(n), now);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // On Linux, reading the master gives EIO when no process has the slave open, so it is
        // taken as a hang-up. An empty queue (EAGAIN) just ends the loop.
        if (n < 0 && errno == EIO)
            hup = true;
        return;
    }
}

void Simulator::Impl::loop()
{
    // The lock is held for the whole pass and let go only around ppoll, so other threads that take
    // it can change the state only while this one sleeps.
    std::unique_lock<std::mutex> lk(m);
    while (!stopFlag) {
        Clock::time_point now = Clock::now();
        // One second is the longest sleep; the steps below are handed next to bring it forward.
        Clock::time_point next = now + std::chrono::seconds(1);
        if (plugged) {
            pollfd p{master, POLLIN, 0};
            ::poll(&p, 1, 0);
            // Read anew each pass, so output resumes once a program opens the port again.
            hup = (p.revents & POLLHUP) != 0;
            if (p.revents & POLLIN)
                readInput(now);
        }
        // After the input, so that a reset just taken ends on time.
        timers(now, next);
        if (plugged) {
            if (hup)
                dropOutput(now);
            else
                writeOutput(Clock::now(), next);
            if (hup)   // the program has the port closed: look again soon
                next = std::min(next, now + std::chrono::milliseconds(10));
        } else {
            out.clear();
        }
        pollfd fds[2];
        nfds_t nfds = 0;
        fds[nfds++] = {wake[0], POLLIN, 0};
        // A hung-up master is left out: poll reports POLLHUP whether asked or not, and the loop
        // would spin without sleeping.
        if (plugged && !hup)
            fds[nfds++] = {master, static_cast<short>(POLLIN | (outBlocked ? POLLOUT : 0)), 0};
        // Whole milliseconds, except for pieces: those are due a fraction of one apart.
        auto wait = std::max(std::chrono::nanoseconds(0), next - Clock::now());
        if (!pacing || pieceBytes == 0)
            wait = std::chrono::ceil<std::chrono::milliseconds>(wait);
        // timespec wants whole seconds and the rest in nanoseconds: 1.25 s becomes 1 and
        // 250000000.
        const auto s = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{static_cast<time_t>(s.count()), static_cast<long>((wait - s).count())};
        lk.unlock();
        ::ppoll(fds, nfds, &timeout, nullptr);
        lk.lock();
        char drain[64];
        // Bytes left in the pipe would end the next ppoll at once; emptying it merges several
        // wake-ups into one pass.
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
    }
}

bool Simulator::Impl::openPty()
{
    int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
        // The message is built before close(), which may change errno.
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    char name[128];
    if (::ptsname_r(fd, name, sizeof name) != 0) {
        error = "ptsname failed";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Raw 38400 8N1 on the line; the settings stay with the pty while the master is open.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Failing to open or set up the slave is not an error; the terminal then keeps the settings it
    // has.
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            // CSIZE is a mask of several bits and must be cleared before CS8 is set.
            t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
            t.c_cflag |= CS8 | CLOCAL | CREAD;
            ::cfsetispeed(&t, B38400);
            ::cfsetospeed(&t, B38400);
            ::tcsetattr(slave, TCSANOW, &t);
        }
        ::close(slave);
    }
    master = fd;
    device = name;
    plugged = true;
    // No program has the slave open yet; the next poll in loop() corrects this.
    hup = true;
    rx.clear();
    inFrame = false;
    return true;
}

// Needs the device name, so openPty() must have succeeded first. An empty symlink path means none
// is wanted and counts as success.
bool Simulator::Impl::publishSymlink()
{
    if (symlink.empty())
        return true;
    struct stat st{};
    // lstat looks at the link itself, so a link left dangling by an earlier run can still be
    // replaced.
    if (::lstat(symlink.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = symlink + " exists and is not a symbolic link";
        return false;
    }
    std::string tmp = symlink + ".tmp" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    // rename() swaps the new link in as one step; a program opening the path finds the old link or
    // the new one, never a gap.
    if (::symlink(device.c_str(), tmp.c_str()) != 0 ||
        ::rename(tmp.c_str(), symlink.c_str()) != 0) {
        error = "cannot create " + symlink + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void Simulator::Impl::removeSymlink()
{
    if (symlink.empty())
        return;
    struct stat st{};
    if (::lstat(symlink.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(symlink.c_str());
}

// Unlike dropOutput(), this discards pending chunks without recording them.
void Simulator::Impl::closePty()
{
    if (master >= 0)
        ::close(master);
    master = -1;
    device.clear();
    plugged = false;
    hup = true;
    out.clear();
    rx.clear();
    inFrame = false;
}

}  // namespace hxqsim

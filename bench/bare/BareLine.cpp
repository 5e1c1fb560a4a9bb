// The least a program can do to keep the poll's traffic going on a serial line, woken as the
// program is woken: no Qt, no parsing, nothing shown. Every interval it writes the next of the
// given frames one byte per write with 1 ms after each (the pacing the controller needs). While
// it waits it watches the line; the first bytes make it stop watching and read everything the
// line holds 150 ms later, in one pass (a pass that brings 1024 bytes or more leaves it reading
// bytes as they come, until a read brings less). Every 750 ms, the link lamp's cadence, it wakes
// too (with no lamp to change) and takes a pending pass early. Runs until it is ended or the
// line hangs up.
//   BareLine <device> <interval ms> <frame> [<frame> ...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr long PassMs = 150;
constexpr long LampMs = 5 * PassMs;
constexpr long BusyLineBytes = 1024;

timespec after(timespec t, long ms)
{
    t.tv_nsec += ms * 1000000L;
    t.tv_sec += t.tv_nsec / 1000000000L;
    t.tv_nsec %= 1000000000L;
    return t;
}

bool notBefore(const timespec &a, const timespec &b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

const timespec &earlier(const timespec &a, const timespec &b)
{
    return notBefore(a, b) ? b : a;
}

timespec until(const timespec &t, const timespec &now)
{
    if (notBefore(now, t)) return {};
    timespec d{t.tv_sec - now.tv_sec, t.tv_nsec - now.tv_nsec};
    if (d.tv_nsec < 0) d.tv_nsec += 1000000000L, --d.tv_sec;
    return d;
}

timespec monotonic()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

void sendPaced(int fd, const std::string &frame)
{
    for (char c : frame) {
        if (write(fd, &c, 1) < 0 && errno != EAGAIN) return;
        usleep(1000);
    }
}

long readAll(int fd)
{
    char buffer[4096];
    long total = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        total += n;
    return total;
}
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: BareLine <device> <interval ms> <frame>...\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetspeed(&tio, B38400);
        tcsetattr(fd, TCSANOW, &tio);
    }
    const long interval = std::atol(argv[2]);
    const std::vector<std::string> frames(argv + 3, argv + argc);

    timespec now = monotonic();
    timespec nextSend = now, nextLamp = after(now, LampMs), pass{};
    bool passDue = false;   // bytes came: the line is not watched until the pass
    bool busy = false;      // the last pass brought BusyLineBytes or more: read as they come
    for (size_t i = 0;;) {
        timespec wake = earlier(nextSend, nextLamp);
        if (passDue) {
            wake = earlier(wake, pass);
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
            now = monotonic();
        } else {
            pollfd p{fd, POLLIN, 0};
            const timespec timeout = until(wake, monotonic());
            const int ready = ppoll(&p, 1, &timeout, nullptr);
            now = monotonic();
            if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return 1;
            if (ready > 0 && busy)
                busy = readAll(fd) >= BusyLineBytes;
            else if (ready > 0)
                passDue = true, pass = after(now, PassMs);
        }
        if (notBefore(now, nextSend)) {
            sendPaced(fd, frames[i++ % frames.size()]);
            nextSend = after(nextSend, interval);
        }
        if (passDue && (notBefore(now, pass) || notBefore(now, nextLamp))) {
            busy = readAll(fd) >= BusyLineBytes;
            passDue = false;
        }
        if (notBefore(now, nextLamp))
            nextLamp = after(nextLamp, LampMs);
    }
}

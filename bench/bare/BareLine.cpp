// The least a program can do to keep the poll's traffic going on a serial line: no Qt, no
// parsing, nothing shown. Every interval it writes the next of the given frames one byte per
// write with 1 ms after each (the pacing the controller needs), and every 150 ms it reads
// whatever the line holds, in one pass. Runs until it is ended.
//   BareLine <device> <interval ms> <frame> [<frame> ...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr long PassMs = 150;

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

void sendPaced(int fd, const std::string &frame)
{
    for (char c : frame) {
        if (write(fd, &c, 1) < 0 && errno != EAGAIN) return;
        usleep(1000);
    }
}

void readAll(int fd)
{
    char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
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

    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec nextSend = now, nextPass = after(now, PassMs);
    for (size_t i = 0;;) {
        const timespec &wake = notBefore(nextPass, nextSend) ? nextSend : nextPass;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (notBefore(now, nextSend)) {
            sendPaced(fd, frames[i++ % frames.size()]);
            nextSend = after(nextSend, interval);
        }
        if (notBefore(now, nextPass)) {
            readAll(fd);
            nextPass = after(nextPass, PassMs);
        }
    }
}

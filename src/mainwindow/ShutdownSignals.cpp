/*
 * Carries stop signals into the event loop: the handler writes a byte to one end of a socket pair,
 * and a notifier on the other end runs the callback as ordinary code. The pair and handlers are
 * process-wide, so one ShutdownSignals object at a time can use them.
 */
#include "ShutdownSignals.h"
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int sig)
{
    // write() may change errno, which the interrupted code might be about to read.
    const int saved = errno;
    const char c = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = saved;
}
}

void ShutdownSignals::catchEarly()
{
    // The constructor calls this again; an existing pair is kept, with the bytes already waiting
    // in it.
    if (g_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;   // a second signal takes its default course
    for (int sig : kStopSignals) ::sigaction(sig, &sa, nullptr);
}

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal_, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal_))
{
    catchEarly();
    if (g_pipe[0] < 0) return;
    // A byte already waiting makes the notifier fire at the first pass of an event loop.
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c;
        // The non-blocking read empties the pair, calling back once per byte: SIGTERM and SIGINT
        // together give two calls.
        while (::read(g_pipe[0], &c, 1) == 1)
            if (m_onSignal) m_onSignal();
    });
}

ShutdownSignals::~ShutdownSignals()
{
    // The handlers go first, so that none writes to a closed descriptor; the notifier goes before
    // the descriptor it watches.
    for (int sig : kStopSignals) ::signal(sig, SIG_DFL);
    delete m_notifier;
    for (int &fd : g_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

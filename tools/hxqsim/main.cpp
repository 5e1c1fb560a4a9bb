// hxqsim: simulated HXQ PRO controller(s) on a pseudo-terminal.
#include "Control.h"
#include "Simulator.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void usage()
{
    std::cout <<
        "usage: hxqsim [options]\n"
        "  --symlink PATH        publish the device also as this symbolic link\n"
        "  --units LIST          units as ID:GROUP[:VERSION[:TYPE]], comma separated (default 1:1)\n"
        "  --pace                pace replies at the line rate (38400 baud)\n"
        "  --pieces N            paced, in writes of N bytes (as a USB serial adapter)\n"
        "  --latency MS          delay before each reply (default 0)\n"
        "  --reset-ms MS         silence after a reset (default 2000)\n"
        "  --autolog             units start in autolog mode\n"
        "  --autolog-ms MS       period of autolog information sets (default 3000)\n"
        "  --accept-bad-checksum act on frames whose checksum is wrong\n"
        "  --table FILE          load a settings table into every unit's memory\n"
        "  --memory FILE         load a list of 256 cell values into every unit's memory\n"
        "  --transcript FILE     append every frame, both ways, to FILE\n"
        "  --daemon              keep running after the end of standard input, until killed\n"
        "  --control PATH        also take control commands on a local socket at PATH\n"
        "Prints the device path on the first line, then answers control commands read from\n"
        "standard input, one per line (\"help\" lists them).\n";
}

// Control commands on a local socket, one answer per line. Each client is served on a thread of
// its own, so an idle client keeps no other waiting.
struct ControlSocket {
    // Stays -1 when there is no listener; main() and removeControlSocket() test for that.
    int fd = -1;
    ino_t inode = 0;   // the socket file this run made
};

// Listens at path. Only a socket that nobody serves any more is replaced; any other file there
// (or a socket another run still serves) is left alone and the listen fails.
ControlSocket openControlSocket(const std::string &path, std::string &error)
{
    sockaddr_un addr{};
    // An equal length is refused too, since the path needs room for its closing zero, which comes
    // from the zeroed addr.
    if (path.size() >= sizeof addr.sun_path) {
        error = path + " is too long for a socket path";
        return {};
    }
    addr.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), addr.sun_path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = path + " exists and is not a socket";
            return {};
        }
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A connection that succeeds proves a process is listening; a socket file left by a run
        // that has ended refuses it.
        const bool served = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        if (probe >= 0)
            ::close(probe);
        if (served) {
            error = path + " is served by another run";
            return {};
        }
        ::unlink(path.c_str());
    }
    ControlSocket s;
    s.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The order matters: bind() creates the file, and only then can lstat() read the inode that
    // identifies it as this run's.
    if (s.fd < 0 || ::bind(s.fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(s.fd, 8) != 0
        || ::lstat(path.c_str(), &st) != 0) {
        error = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
        if (s.fd >= 0)
            ::close(s.fd);
        return {};
    }
    s.inode = st.st_ino;
    return s;
}

// Removes the socket file of this run, and nothing that has taken its place.
void removeControlSocket(const std::string &path, const ControlSocket &s)
{
    struct stat st {};
    // Another run may have put its own socket at the path meanwhile; its inode then differs and
    // the file stays.
    if (s.fd >= 0 && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == s.inode)
        ::unlink(path.c_str());
}

void serveControlClient(int c, hxqsim::Simulator &sim)
{
    // Holds what has arrived but has no line end yet, so a command may come in several reads, and
    // one read may hold several commands.
    std::string buf;
    char chunk[512];
    ssize_t n;
    while ((n = ::read(c, chunk, sizeof chunk)) > 0) {
        buf.append(chunk, static_cast<size_t>(n));
        size_t nl;
        while ((nl = buf.find('\n')) != std::string::npos) {
            std::string line = buf.substr(0, nl);
            buf.erase(0, nl + 1);
            // Accepts clients that end lines with CRLF.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string answer = sim.command(line) + "\n";
            // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a
            // SIGPIPE.
            if (::send(c, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
                ::close(c);
                return;
            }
        }
        // Whole lines are already taken out here, so the limit applies to a single unfinished one.
        if (buf.size() > 65536)   // no line end in sight: not a control client
            break;
    }
    ::close(c);
}

void serveControlSocket(int listenFd, hxqsim::Simulator &sim)
{
    for (;;) {
        int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        // c is copied because the next accept makes a new one. sim is shared, so commands can
        // reach it from several threads at once; the process ends through _Exit, so sim is not
        // destroyed under them.
        std::thread([c, &sim] { serveControlClient(c, sim); }).detach();
    }
}

bool needValue(int i, int argc, const char *opt)
{
    // Only the presence of a next argument is checked: in "--table --pace", "--pace" is taken as
    // the file name.
    if (i + 1 >= argc) {
        std::cerr << "hxqsim: " << opt << " needs a value\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string symlink, unitsSpec, table, memoryFile, transcriptFile, controlPath;
    bool pace = false, daemon = false, autolog = false, acceptBad = false;
    // -1 marks a time that was not given; the simulator then keeps its own setting.
    int latency = 0, resetMs = -1, autologMs = -1, pieces = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the option loop does not read it as an option.
        auto value = [&](std::string &out) {
            if (!needValue(i, argc, a.c_str()))
                std::exit(2);
            out = argv[++i];
        };
        auto number = [&](int &out) {
            std::string v;
            value(v);
            char *end = nullptr;
            out = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            // Refuses an empty argument and trailing text such as "5ms".
            if (v.empty() || *end != '\0') {
                std::cerr << "hxqsim: " << a << " needs a whole number\n";
                std::exit(2);
            }
        };
        if (a == "--symlink") value(symlink);
        else if (a == "--units") value(unitsSpec);
        else if (a == "--pace") pace = true;
        else if (a == "--pieces") { number(pieces); pace = true; }
        else if (a == "--latency") number(latency);
        else if (a == "--reset-ms") number(resetMs);
        else if (a == "--autolog") autolog = true;
        else if (a == "--autolog-ms") number(autologMs);
        else if (a == "--accept-bad-checksum") acceptBad = true;
        else if (a == "--table") value(table);
        else if (a == "--memory") value(memoryFile);
        else if (a == "--transcript") value(transcriptFile);
        else if (a == "--daemon") daemon = true;
        else if (a == "--control") value(controlPath);
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else {
            std::cerr << "hxqsim: unknown option " << a << "\n";
            usage();
            return 2;
        }
    }

    // Signals are taken by one thread, so that the symlink is removed on the way out.
    sigset_t sigs;
    // Blocked before the simulator and any thread exist, because new threads inherit the mask. A
    // thread without it could receive SIGTERM and end the process with no cleanup.
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    // Writing to a closed pipe then fails with an error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    hxqsim::Simulator sim;
    if (!unitsSpec.empty()) {
        std::stringstream ss(unitsSpec);
        for (std::string u; std::getline(ss, u, ',');) {
            // Uses the control command, so the option and the command accept the same form:
            // "1:1,2:1" becomes "add 1:1" and "add 2:1".
            std::string r = sim.command("add " + u);
            // Searching backwards from position 0 tests only whether the answer begins with ERR.
            if (r.rfind("ERR", 0) == 0) {
                std::cerr << "hxqsim: bad unit " << u << ": " << r << "\n";
                return 2;
            }
        }
    } else {
        sim.addUnit();
    }
    for (int u = 0; u < sim.unitCount(); ++u) {
        std::string error;
        if (!table.empty() && !sim.loadSettingsTable(u, table, &error)) {
            std::cerr << "hxqsim: table refused: " << error << "\n";
            return 2;
        }
        // Comes after the table, so with both options the memory list is applied last.
        if (!memoryFile.empty()) {
            // Addresses the unit by its index, as in "memload #0 FILE".
            std::string r = sim.command("memload #" + std::to_string(u) + " " + memoryFile);
            if (r != "OK") {
                std::cerr << "hxqsim: " << r << "\n";
                return 2;
            }
        }
        if (autolog)
            sim.updateState(u, [](hxqsim::UnitState &s) { s.autolog = true; });
    }
    // Everything is set before start(), so the service loop begins with these values.
    sim.setPacing(pace, pieces);
    sim.setLatencyMs(latency);
    // Zero is a valid silence, whereas the autolog period below must be above zero; other values
    // are ignored.
    if (resetMs >= 0)
        sim.setResetSilenceMs(resetMs);
    if (autologMs > 0)
        sim.setAutologIntervalMs(autologMs);
    sim.setAcceptBadChecksum(acceptBad);
    sim.setTranscriptLimit(100000);
    if (!transcriptFile.empty())
        sim.setTranscriptFile(transcriptFile);
    if (!sim.start(symlink)) {
        std::cerr << "hxqsim: " << sim.lastError() << "\n";
        return 1;
    }
    ControlSocket control;
    if (!controlPath.empty()) {
        std::string error;
        control = openControlSocket(controlPath, error);
        if (control.fd < 0) {
            std::cerr << "hxqsim: " << error << "\n";
            // The simulator is already running at this point and has to be stopped before leaving.
            sim.stop();
            return 1;
        }
    }
    // Printed only when the terminal and the control socket both exist, so a script that waits for
    // this line can use either. endl flushes it, which matters when the output is a pipe.
    std::cout << sim.devicePath() << std::endl;

    // control is copied as it stands now, so the thread can remove the socket file without sharing
    // data with main().
    std::thread signals([&sim, sigs, controlPath, control] {
        int sig = 0;
        sigwait(&sigs, &sig);
        sim.stop();
        removeControlSocket(controlPath, control);
        std::_Exit(0);
    });
    signals.detach();
    if (control.fd >= 0)
        std::thread([fd = control.fd, &sim] { serveControlSocket(fd, sim); }).detach();

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit" || line == "exit")
            break;
        // Flushed line by line, because a client on a pipe waits for the answer and _Exit does not
        // flush.
        std::cout << sim.command(line) << std::endl;
    }
    // eof() tells input that ran out from a "quit" line ended by a newline, which stops the
    // program even with --daemon.
    if (daemon && std::cin.eof()) {
        // Nothing is left for this thread to do; the signal thread ends the process.
        for (;;)
            pause();
    }
    sim.stop();
    removeControlSocket(controlPath, control);
    std::_Exit(0);   // the control threads may still be waiting for a client
}

// The standalone simulator: its control socket and the files it is given.
#include "TestSupport.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A connected client of a UNIX socket, or -1.
int connectTo(const QString &path)
{
    // Filled with zeros, so the path copied in below is followed by a terminating null.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    std::copy(p.begin(), p.end(), addr.sun_path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // A read that gets no answer gives up after 5 seconds instead of hanging the test.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Sends one line and reads the answer byte by byte up to the line end. On a time-out or a closed
// connection it returns what has come so far, which then fails the comparison.
std::string ask(int fd, const std::string &line)
{
    const std::string out = line + "\n";
    // With MSG_NOSIGNAL a closed connection gives an error here and not a SIGPIPE, which would end
    // the test program.
    if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) < 0) return "send failed";
    std::string answer;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') answer += c;
    return answer;
}

// Runs the simulator for the length of a scope. The destructor asks it to end and kills it after 5
// seconds, so a failed ASSERT leaves no process behind.
struct SimRun {
    QProcess p;
    explicit SimRun(const QStringList &args)
    {
        p.setProgram(HXQSIM_PROGRAM);
        p.setArguments(args);
        p.start();
        p.waitForStarted();
        // The program meets the end of its standard input at once.
        p.closeWriteChannel();
    }
    ~SimRun()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished();
        }
    }
};
}

TEST(SimulatorProgram, ControlSocketNeverReplacesAnotherFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ctl");
    TestSupport::writeFile(path, "keep me");
    SimRun run({"--daemon", "--control", path});
    ASSERT_TRUE(run.p.waitForFinished(10000));
    EXPECT_EQ(run.p.exitCode(), 1);
    EXPECT_TRUE(run.p.readAllStandardError().contains("exists and is not a socket"));
    EXPECT_EQ(TestSupport::readFile(path), "keep me");
}

TEST(SimulatorProgram, ControlClientsAreServedSideBySide)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ctl");
    SimRun first({"--daemon", "--control", path});
    // The appearance of the socket file is the sign that the first run has got that far; starting
    // the second earlier would leave open which of them owns the path.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(path); }, 10000));

    // A second run does not take over a socket that the first still serves.
    SimRun second({"--daemon", "--control", path});
    ASSERT_TRUE(second.p.waitForFinished(10000));
    EXPECT_EQ(second.p.exitCode(), 1);
    EXPECT_TRUE(second.p.readAllStandardError().contains("served by another run"));

    // Connected before the busy client, so a server that handled one client at a time would be
    // stuck here and the next question would time out.
    const int idle = connectTo(path);   // connects and says nothing
    ASSERT_GE(idle, 0);
    const int busy = connectTo(path);
    ASSERT_GE(busy, 0);
    EXPECT_EQ(ask(busy, "get 1 room"), "21.00");
    EXPECT_EQ(ask(idle, "get 1 group"), "1");
    ::close(idle);
    ::close(busy);

    // The run's own socket goes with it.
    first.p.terminate();
    ASSERT_TRUE(first.p.waitForFinished(10000));
    // terminate() sends SIGTERM, so this shows that the program cleans up on that signal too.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SimulatorProgram, FilesThatNeverEndAreRefused)
{
    // /dev/zero has no end to reach, so the program can refuse it only by a limit on what it
    // reads. The exit code is 2 here, against 1 for a control socket it cannot use.
    for (const char *option : {"--table", "--memory"}) {
        SimRun run({"--daemon", option, "/dev/zero"});
        ASSERT_TRUE(run.p.waitForFinished(10000)) << option;
        EXPECT_EQ(run.p.exitCode(), 2) << option;
        EXPECT_TRUE(run.p.readAllStandardError().contains("larger than")) << option;
    }
}

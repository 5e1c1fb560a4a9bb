// The real program against the simulated controller: SIGTERM and SIGINT end it through its
// normal shut-down (port closed, windows gone, single-instance lock released), not at once.
#include "MainWindowFixture.h"
#include "Simulator.h"
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <thread>

namespace {
// The program at user level 3 in the start folder, its single-instance lock in tmp.
void startProgram(QProcess &program, const TestSupport::StartFolder &start, const QTemporaryDir &tmp)
{
    program.setWorkingDirectory(start.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", tmp.path());   // where the single-instance lock lives
    program.setProcessEnvironment(env);
    program.start(HXQ_PROGRAM, {"3"});
}
}

TEST(ShutdownSignals, EndTheProgramInOrder)
{
    for (int sig : {SIGTERM, SIGINT}) {
        hxqsim::Simulator sim;
        ASSERT_TRUE(sim.start());
        TestSupport::StartFolder start;
        QTemporaryDir tmp;
        MwTest::companionFiles(start);
        MwTest::setingsIni(start, "VER=1\r\nAUTOREADEEPROM=0\r\nComport=" + QByteArray::fromStdString(sim.devicePath()) + "\r\n");

        QProcess program;
        startProgram(program, start, tmp);
        ASSERT_TRUE(program.waitForStarted());

        // Polling: the port is open and the lock taken.
        ASSERT_TRUE(sim.waitForReceived("INF", 30000)) << "signal " << sig;
        const QString lock = QDir(tmp.path()).filePath("Velmo_HXQ_PRO.lock");
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_TRUE(sim.programConnected());

        ::kill(pid_t(program.processId()), sig);
        ASSERT_TRUE(program.waitForFinished(30000)) << "signal " << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << sig;
        EXPECT_EQ(program.exitCode(), 0) << "signal " << sig;
        EXPECT_FALSE(QFile::exists(lock)) << "signal " << sig;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !sim.programConnected(); }, 5000));
    }
}

namespace {
// True once the process has a handler of its own for sig.
bool catches(qint64 pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    return false;
}
}

// Another instance holds the lock: a signal that comes while the program pauses at its start, or
// while "Program Already running" waits, ends it as soon as it can.
TEST(ShutdownSignals, BeforeTheWindowEndTheProgram)
{
    const struct { int sig; int afterMs; } cases[] = {{SIGTERM, 0}, {SIGINT, 2500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.afterMs);
        TestSupport::StartFolder start;
        QTemporaryDir tmp;
        QLockFile other(QDir(tmp.path()).filePath("Velmo_HXQ_PRO.lock"));
        other.setStaleLockTime(0);
        ASSERT_TRUE(other.tryLock(0));

        QProcess program;
        startProgram(program, start, tmp);
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return catches(pid, c.sig); }, 20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));

        ::kill(pid_t(pid), c.sig);
        ASSERT_TRUE(program.waitForFinished(20000)) << "signal " << c.sig;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << c.sig;
        EXPECT_EQ(program.exitCode(), 0) << "signal " << c.sig;
    }
}

// A saved port that does not exist: the start-up shows the communication box and waits for the
// user. A signal at any moment of that start-up, the box's wait included, ends the program.
TEST(ShutdownSignals, DuringTheStartUpEndTheProgram)
{
    for (int afterMs : {700, 1000, 1400, 2500}) {
        SCOPED_TRACE(afterMs);
        TestSupport::StartFolder start;
        QTemporaryDir tmp;
        MwTest::companionFiles(start);
        MwTest::setingsIni(start, "VER=1\r\nAUTOREADEEPROM=0\r\nComport=/dev/hxq-no-such-port\r\n");

        QProcess program;
        startProgram(program, start, tmp);
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return catches(pid, SIGTERM); }, 20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));

        ::kill(pid_t(pid), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(QDir(tmp.path()).filePath("Velmo_HXQ_PRO.lock")));
    }
}

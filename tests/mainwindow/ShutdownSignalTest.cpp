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
#include <functional>
#include <thread>

namespace {
// The program at user level 3 in the start folder, its single-instance lock in tmp; platform
// names the Qt platform and its options (offscreen, maybe with a screen of its own).
void startProgram(QProcess &program, const TestSupport::StartFolder &start, const QTemporaryDir &tmp,
                  const QString &platform = QStringLiteral("offscreen"))
{
    program.setWorkingDirectory(start.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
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

namespace {
// True once the process has waited for events (a box or a window waiting for the user) at five
// looks in a row.
bool waitsForTheUser(qint64 pid)
{
    int inARow = 0;
    return TestSupport::waitUntil([&] {
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
        const bool polls = wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
        inARow = polls ? inARow + 1 : 0;
        if (inARow < 5) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return inARow >= 5;
    });
}
}

// A box shown while the main window is made (before the main loop runs), or the update
// library's window at a first start, waits for the user: a signal ends the program all the same,
// and nothing the start-up would have done after the box is done.
TEST(ShutdownSignals, WhileAStartUpBoxWaitsEndTheProgram)
{
    using Start = TestSupport::StartFolder;
    const QByteArray polling = "VER=1\r\nAUTOREADEEPROM=0\r\nComport=/dev/hxq-no-such-port\r\n";
    const struct Case {
        const char *box;
        int sig;
        std::function<void(const Start &)> prepare;
        bool smallScreen;
    } cases[] = {
        {"Automatic upgrade FAILED!", SIGTERM, [](const Start &f) { MwTest::companionFiles(f); }, false},
        {"conversion of VER", SIGINT, [](const Start &f) {
             MwTest::companionFiles(f);
             MwTest::setingsIni(f, "VER=x\r\nAUTOREADEEPROM=0\r\n");
         }, false},
        {"default table not written", SIGHUP, [&](const Start &f) {
             MwTest::companionFiles(f);
             MwTest::setingsIni(f, polling);
             QDir(f.path()).mkpath("settings/StandardTabel.hxqp");
         }, false},
        {"screen too small", SIGTERM, [&](const Start &f) {
             MwTest::companionFiles(f);
             MwTest::setingsIni(f, polling);
         }, true},
        {"setings.ini not written", SIGINT, [](const Start &f) {
             MwTest::companionFiles(f);
             TestSupport::writeFile(f.file("inifiles"), "a file where the folder belongs");
         }, false},
        {"update library's window", SIGHUP, [](const Start &f) {
             QFile::copy(HXQ_UPDATE_LIBRARY, f.file("fetchnova.so"));
             QFile::copy(QFileInfo(HXQ_UPDATE_LIBRARY).dir().filePath("fetchnova.ini"), f.file("fetchnova.ini"));
             TestSupport::writeFile(f.file("VELMO_HXQ_PRO.bin"), "info");
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        Start start;
        QTemporaryDir tmp;
        c.prepare(start);
        const QString ini = start.file("inifiles/setings.ini");
        const QByteArray iniBefore = QFileInfo(ini).isFile() ? TestSupport::readFile(ini) : QByteArray();
        QString platform = QStringLiteral("offscreen");
        if (c.smallScreen) {
            const QString json = QDir(tmp.path()).filePath("small-screen.json");
            TestSupport::writeFile(json, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600,
                                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            platform += QStringLiteral(":configfile=") + json;
        }

        QProcess program;
        startProgram(program, start, tmp, platform);
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();
        ASSERT_TRUE(waitsForTheUser(pid));

        ::kill(pid_t(pid), c.sig);
        EXPECT_TRUE(program.waitForFinished(30000));
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(QDir(tmp.path()).filePath("Velmo_HXQ_PRO.lock")));
        if (!iniBefore.isEmpty()) {
            EXPECT_EQ(TestSupport::readFile(ini), iniBefore);   // no first start after the box
        }
    }
}

// The real program against the simulated controller: SIGTERM and SIGINT end it through its
// normal shut-down (port closed, windows gone, single-instance lock released), not at once.
#include "MainWindowFixture.h"
#include "Simulator.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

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
        program.setWorkingDirectory(start.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp.path());   // where the single-instance lock lives
        program.setProcessEnvironment(env);
        program.start(HXQ_PROGRAM, {"3"});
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

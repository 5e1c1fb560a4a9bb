// The firmware upgrade from the communication box's "hex file" button, with a stand-in
// bootloader tool (a script in the start folder that records its arguments and folder) and a
// simulated controller on the port.
#include "FirmwareUpgrade.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "Simulator.h"
#include <QElapsedTimer>
#include <QFile>
#include <csignal>

using namespace MwTest;
using TestSupport::dialogs;
using TestSupport::shell;

namespace {
// Records like the test shell and, when the tool starts, what the link looked like then.
class WatchingShell : public RecordingShell {
public:
    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir, bool detached) override
    {
        portOpenAtStart = form().link->portState() == LinkController::PortState::Open;
        resetsBeforeStart = sim ? int(sim->countReceived("RST")) : -1;
        return RecordingShell::startProgram(program, args, workDir, detached);
    }
    hxqsim::Simulator *sim = nullptr;
    bool portOpenAtStart = true;
    int resetsBeforeStart = -1;
};

class Firmware : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start(folder.file("ttyHXQ").toStdString()));
        port = folder.file("ttyHXQ");
    }
    void TearDown() override
    {
        ShellService::setInstance(&shell());
        w.reset();
        sim.stop();
        MainWindowTest::TearDown();
    }
    void open(UserLevel level)
    {
        w = start(level);
        form().state.bCommandCompleted = true;   // no poll exchange running
        form().link->choosePort(port);
        commBox().OpenRelaisBoxCommunictionPortClick();
        ASSERT_EQ(form().link->portState(), LinkController::PortState::Open);
    }
    // The stand-in tool: writes its arguments (one a line) and its folder beside itself, then
    // runs the given shell line (exec'd, so that ending it ends the tool).
    void stubTool(const QString &then = "exit 0")
    {
        const QString path = folder.file("tinybldwin");
        TestSupport::writeFile(path, ("#!/bin/sh\n"
                                      "d=$(dirname \"$0\")\n"
                                      "pwd > \"$d/tool-cwd.txt\"\n"
                                      "echo $$ > \"$d/tool-pid.txt\"\n"
                                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/tool-args.txt\"\n"
                                      + then + "\n").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString hexEntry() { return IniFile(folder.file("tinybld.ini")).readString("FILES", "HexFile", "(none)"); }

    hxqsim::Simulator sim;
    QString port;
    std::unique_ptr<Windows> w;
};
}

TEST_F(Firmware, ToolGetsTheHexFileAndPortAsArgumentsInTheStartFolder)
{
    open(UserLevel::Developer);
    stubTool();
    QDir().mkpath(folder.file("my firmware"));
    const QString hex = folder.file("my firmware/unit 2.hex");
    TestSupport::writeFile(hex, ":00000001FF\r\n");
    TestSupport::writeFile(folder.file("tinybld.ini"), "[OPTIONS]\r\nbaud=19200\r\n[FILES]\r\nHexFile=old.hex\r\nEEFile=x\r\n");
    dialogs().pushFile(hex);
    ShellService::setInstance(nullptr);   // the real shell starts the stand-in

    commBox().hexClick();

    EXPECT_EQ(TestSupport::readFile(folder.file("tool-args.txt")),
              (hex + "\n/" + port + "\n/b38400\n/ontop\n").toUtf8());
    EXPECT_EQ(QFileInfo(QString::fromUtf8(TestSupport::readFile(folder.file("tool-cwd.txt"))).trimmed()).canonicalFilePath(),
              QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(hexEntry(), hex);
    EXPECT_EQ(TestSupport::readFile(folder.file("tinybld.ini")),
              "[OPTIONS]\r\nbaud=19200\r\n[FILES]\r\nHexFile=" + hex.toUtf8() + "\r\nEEFile=x\r\n");
    // Disconnected at the developer level: no reset; the port is open again afterwards.
    EXPECT_EQ(sim.countReceived("RST"), 0u);
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sim.programConnected(); }, 2000));
    EXPECT_TRUE(dialogs().texts("message").isEmpty());
}

TEST_F(Firmware, ResetOnlyWhenConnectedAndNothingBelowDeveloperLevelWithoutIt)
{
    using enum UserLevel;
    const struct { UserLevel level; bool connected; int resets; bool runs; } cases[] = {
        {Customer, true, 1, true}, {Expert, true, 1, true}, {Developer, true, 1, true}, {Developer, false, 0, true},
        {Customer, false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.connected ? " connected" : " disconnected"));
        open(c.level);
        QFile::remove(folder.file("tinybld.ini"));
        TestSupport::writeFile(folder.file("Velmo_HXQ_PRO.hex"), ":00000001FF\r\n");   // no dialog
        sim.clearTranscript();
        WatchingShell watch;
        watch.sim = &sim;
        ShellService::setInstance(&watch);
        form().link->setConnectionStatus(c.connected ? ConnectionStatus::Connected : ConnectionStatus::Disconnected);

        commBox().hexClick();

        ShellService::setInstance(&shell());
        if (!c.runs) {
            EXPECT_TRUE(watch.requests.isEmpty());
            EXPECT_FALSE(QFile::exists(folder.file("tinybld.ini")));
            EXPECT_EQ(sim.countReceived("RST"), 0u);
        } else {
            ASSERT_EQ(watch.requests.size(), 3);
            EXPECT_EQ(watch.requests[0].type, "start");
            EXPECT_EQ(watch.requests[0].target, folder.file("tinybldwin"));
            EXPECT_EQ(watch.requests[0].args,
                      QStringList({folder.file("Velmo_HXQ_PRO.hex"), "/" + port, "/b38400", "/ontop"}));
            // The tool gets at most 25 s with the window standing still, then it is ended.
            EXPECT_EQ(watch.requests[1].type, "wait");
            EXPECT_EQ(watch.requests[1].args, QStringList({"25000", "blocking"}));
            EXPECT_EQ(watch.requests[2].type, "end");
            EXPECT_EQ(watch.resetsBeforeStart, c.resets);
            EXPECT_FALSE(watch.portOpenAtStart);
            EXPECT_EQ(hexEntry(), folder.file("Velmo_HXQ_PRO.hex"));
            EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);
        }
        EXPECT_TRUE(dialogs().requests.isEmpty());
        w.reset();
    }
}

TEST_F(Firmware, ChosenFileIsKeptAndNoFileMeansNothing)
{
    open(UserLevel::Developer);
    const QString hex = folder.file("unit.hex");
    TestSupport::writeFile(hex, ":00000001FF\r\n");

    commBox().hexClick();   // cancelled before any file was chosen: nothing at all
    EXPECT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(dialogs().requests[0].type, "open");
    EXPECT_TRUE(shell().requests.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file("tinybld.ini")));
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);

    dialogs().pushFile(hex);
    commBox().hexClick();
    commBox().hexClick();   // cancelled: the file chosen before is used again
    ASSERT_EQ(shell().requests.size(), 6);
    EXPECT_EQ(shell().requests[0].args.first(), hex);
    EXPECT_EQ(shell().requests[3].args.first(), hex);
    EXPECT_EQ(dialogs().requests.last().type, "open");
    EXPECT_EQ(dialogs().requests.last().value, hex);   // the dialog opens at the file chosen before
}

TEST_F(Firmware, ToolThatCannotStartIsToldAndThePortReopened)
{
    open(UserLevel::Developer);
    TestSupport::writeFile(folder.file("Velmo_HXQ_PRO.hex"), ":00000001FF\r\n");
    ShellService::setInstance(nullptr);   // no tool in the start folder
    commBox().hexClick();
    EXPECT_EQ(dialogs().texts("message"),
              QStringList({"Could not start the bootloader tool " + folder.file("tinybldwin")
                           + "!\nThe firmware was not written."}));
    EXPECT_EQ(dialogs().requests.last().caption, "Attention!");
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);
}

TEST_F(Firmware, ToolEndsItselfOrIsEndedAtTheLimit)
{
    open(UserLevel::Developer);
    TestSupport::writeFile(folder.file("Velmo_HXQ_PRO.hex"), ":00000001FF\r\n");
    ShellService::setInstance(nullptr);

    // A tool that ends by itself: the port is back as soon as it has ended.
    stubTool("exec sleep 0.3");
    QElapsedTimer t;
    t.start();
    commBox().hexClick();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);

    // A tool that would run on is ended at the limit (shortened here).
    stubTool("exec sleep 60");
    commBox().firmware().setToolLimitMs(300);
    t.restart();
    commBox().hexClick();
    EXPECT_LT(t.elapsed(), 20000);
    const pid_t pid = QString::fromUtf8(TestSupport::readFile(folder.file("tool-pid.txt"))).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0);   // gone
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);
}

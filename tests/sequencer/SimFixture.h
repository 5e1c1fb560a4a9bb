#pragma once
// The whole program against one simulated controller (unit 5, group 'A', version 2.2): the
// windows as the program entry builds them, the port open, a script folder with its LOG folder,
// and a scripted operator. The poll timer is off unless a test starts it.
#include "../mainwindow/MainWindowFixture.h"
#include "SeqTestKit.h"
#include "SequencerWindow.h"
#include "Simulator.h"
#include <QDir>

namespace SeqTest {
using namespace MwTest;

class SeqSim : public MwTest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        unit = sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start());
        w = start(level);
        LinkController::LineSettings s;
        s.port = QString::fromStdString(sim.devicePath());
        ASSERT_TRUE(form().link->OpenRelaisBoxCommunictionPortClick(s));
    }

    TSequencer &seq() { return sequencer(); }
    hxqsim::UnitState simState() { return sim.state(unit); }
    void simSet(const std::function<void(hxqsim::UnitState &)> &change) { sim.updateState(unit, change); }

    // Asks for one information set, so that unit 5 is the current unit.
    void identify()
    {
        form().commands->terminal(QStringLiteral("PCU999HXQ999ZINF"));
        ASSERT_TRUE(TestSupport::waitUntil([] {
            return &form().link->live().current() == &form().link->live().unit(5) && form().state.bCommandCompleted && form().link->live().current().UnitInfo.cNetworkGroup == 'A';
        }));
    }

    // Writes the script (with a matching checksum) into line/line.ini beside line/LOG and
    // loads it through "Load file".
    void load(const std::vector<Step> &steps)
    {
        ScriptInfo info;
        info.ScriptName = QStringLiteral("test");
        QDir().mkpath(folder.file("line/LOG"));
        TestSupport::writeFile(folder.file("line/line.ini"), scriptFile(steps, info));
        TestSupport::dialogs().pushFile(folder.file("line/line.ini"));
        seq().BitBtn3Click();
        ASSERT_EQ(seq().SequenceSteps->count(), int(steps.size()));
        ASSERT_TRUE(TestSupport::dialogs().texts("message").isEmpty());
    }

    // Runs the loaded script; returns the bodies of the frames the controller received meanwhile.
    QStringList run()
    {
        mark = sim.transcriptSize();
        seq().BitBtn1Click();
        return received(mark);
    }
    QStringList received(size_t from)
    {
        QStringList out;
        for (const auto &e : sim.received(from))
            out << QString::fromStdString(e.body());
        return out;
    }
    size_t countReceived(const char *code) { return sim.countReceived(code, mark); }
    QString logDir() { return folder.file("line/LOG/"); }

    UserLevel level = UserLevel::Developer;   // the main window's user level
    hxqsim::Simulator sim;
    int unit = 0;
    std::unique_ptr<MwTest::Windows> w;
    size_t mark = 0;
    ScriptedOperator op;
};

}

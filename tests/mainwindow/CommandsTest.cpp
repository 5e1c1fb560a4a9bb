// Mode, level, reset and terminal commands: frames and the poll switch around them.
#include "Frame.h"
#include "MainWindowFixture.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace MwTest;

// Presses mode, reset and terminal commands on the main window and compares the frames that reach
// the link's log, along with the poll switch changes around them. SetUp makes the current unit
// number 5 in group A, which is where 005A in the frames comes from, and marks the poll exchange
// as finished so that a command need not wait. Two tests clear that mark and let a timer set it
// again while the command is waiting.
class Commands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        auto &i = form().link->live().current().UnitInfo;
        i.nNetworkID = 5;
        i.cNetworkGroup = 'A';
        form().state.bCommandCompleted = true;   // no poll exchange running
        // Connected after start(), so switch changes made while the windows are built are not
        // recorded.
        QObject::connect(form().link, &LinkController::pollSwitchChanged, [this](bool on) { switches << on; });
    }
    QString lastFrame() { return form().link->comMemo().last(); }
    std::unique_ptr<Windows> w;
    QList<bool> switches;
};

TEST_F(Commands, ModeFramesToTheCurrentUnit)
{
    const struct { const char *button; const char *body; } cases[] = {
        {"btnModeStby", "PCU999HXQ005AMSB"}, {"btnHeating", "PCU999HXQ005AMHN"}, {"btnHeatingBoost", "PCU999HXQ005AMHB"},
        {"btnCooling1", "PCU999HXQ005AMC1"}, {"btnCooling3", "PCU999HXQ005AMC3"}, {"BitBtn13", "PCU999HXQ005AMH3"},
        {"BitBtn8", "PCU999HXQ005AMH1"}, {"BitBtn11", "PCU999HXQ005AMC2"},
    };
    for (const auto &c : cases) {
        form().ctl<QPushButton>(c.button)->click();
        EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete(QByteArray("<") + c.body + ">"))) << c.button;
    }
    EXPECT_EQ(lastFrame().left(17), "<PCU999HXQ005AMC2");
    EXPECT_EQ(Frame::complete("<PCU999HXQ005AMHB>").left(17), "<PCU999HXQ005AMHB");
    // The loop builds its expected text with Frame::complete itself, so this literal pins what
    // that function adds: three check digits before the closing bracket.
    EXPECT_EQ(Frame::complete("<PCU999HXQ005AMHB>"), "<PCU999HXQ005AMHB249>");
}

TEST_F(Commands, PollSwitchOffAroundTheSendAndBack)
{
    form().state.nInfoCounter = 4;
    form().btnHeatingBoostClick();
    EXPECT_EQ(switches, QList<bool>({false, true}));
    EXPECT_EQ(form().state.nInfoCounter, 0);
    EXPECT_EQ(text("CheckBox1"), "ON");
    // With the switch off it stays off and nothing changes it.
    form().link->setPollSwitch(false);
    // Drops the pair left by the first send and anything setPollSwitch(false) has just recorded.
    switches.clear();
    form().btnModeStbyClick();
    EXPECT_TRUE(switches.isEmpty());
    EXPECT_FALSE(form().state.bPollSwitch);
    EXPECT_EQ(text("CheckBox1"), "OFF");
    EXPECT_EQ(color("CheckBox1"), 0x0000FFu);
}

TEST_F(Commands, ModeCommandWaitsForTheRunningExchangeWithThePollOn)
{
    form().state.bCommandCompleted = false;
    bool pollOnWhileWaiting = false;
    // The timer can fire only if the click handler runs the event loop while it waits; a plain
    // blocking wait would hang here.
    QTimer::singleShot(300, [&] {
        pollOnWhileWaiting = form().state.bPollSwitch;
        form().state.bCommandCompleted = true;
    });
    const int before = form().link->comMemo().count();
    form().btnCooling2Click();
    EXPECT_TRUE(pollOnWhileWaiting);
    EXPECT_EQ(form().link->comMemo().count(), before + 1);
    EXPECT_TRUE(lastFrame().startsWith("<PCU999HXQ005AMC2"));
}

TEST_F(Commands, ResetGoesToAllUnitsAndLeavesTheLinkDead)
{
    form().state.nAliveCounter = 10;
    bool pollOffWhileWaiting = false;
    form().state.bCommandCompleted = false;
    QTimer::singleShot(200, [&] {
        pollOffWhileWaiting = !form().state.bPollSwitch;
        // Raised again during the wait, so the 0 expected below has to be written after the wait
        // has ended.
        form().state.nAliveCounter = 10;   // a reply during the wait
        form().state.bCommandCompleted = true;
    });
    form().btnResetHXQClick();
    EXPECT_TRUE(pollOffWhileWaiting);
    EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete("<PCU999HXQ999ZRST>")));
    EXPECT_EQ(form().state.nAliveCounter, 0);
    EXPECT_TRUE(form().state.bPollSwitch);
    form().Timer1Timer();
    EXPECT_EQ(form().link->connectionStatus(), ConnectionStatus::Disconnected);
}

TEST_F(Commands, TerminalSendsTheTextAsTyped)
{
    form().commands->terminal("PCU999HXQ999ZINF");
    EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete("<PCU999HXQ999ZINF>")));
    EXPECT_EQ(switches, QList<bool>({false, true}));
    form().commands->terminal("");
    // An empty text is still sent as a frame, with 000 as its check digits.
    EXPECT_EQ(lastFrame(), "<000>");
    // A character outside Latin-1 goes out as the low 8 bits of its code: U+20AC as 0xAC.
    form().commands->terminal(QString::fromUtf8("A\u20ACB"));
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete("<A\xAC" "B>")));
}

TEST_F(Commands, PollSwitchesOfBothWindowsFollowEachOther)
{
    // click() toggles, so this relies on the box being ticked when the windows open.
    commBox().CheckBox1->click();  // off in the communication box
    EXPECT_FALSE(form().state.bPollSwitch);
    EXPECT_EQ(text("CheckBox1"), "OFF");
    EXPECT_EQ(color("CheckBox1"), 0x0000FFu);
    form().ctl<QCheckBox>("CheckBox1")->click();  // on in the main window
    EXPECT_TRUE(form().state.bPollSwitch);
    EXPECT_TRUE(commBox().CheckBox1->isChecked());
    EXPECT_EQ(commBox().CheckBox1->text(), "ON");
}

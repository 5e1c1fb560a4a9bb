// Mode, level, reset and terminal commands: frames and the poll switch around them.
#include "Frame.h"
#include "MainWindowFixture.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace MwTest;

class Commands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        auto &i = Form1->link->live().current().UnitInfo;
        i.nNetworkID = 5;
        i.cNetworkGroup = 'A';
        Form1->state.bCommandCompleted = true;   // no poll exchange running
        QObject::connect(Form1->link, &LinkController::pollSwitchChanged, [this](bool on) { switches << on; });
    }
    QString lastFrame() { return Form1->link->comMemo().last(); }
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
        Form1->ctl<QPushButton>(c.button)->click();
        EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete(QByteArray("<") + c.body + ">"))) << c.button;
    }
    EXPECT_EQ(lastFrame().left(17), "<PCU999HXQ005AMC2");
    EXPECT_EQ(Frame::complete("<PCU999HXQ005AMHB>").left(17), "<PCU999HXQ005AMHB");
    EXPECT_EQ(Frame::complete("<PCU999HXQ005AMHB>"), "<PCU999HXQ005AMHB249>");
}

TEST_F(Commands, PollSwitchOffAroundTheSendAndBack)
{
    Form1->state.nInfoCounter = 4;
    Form1->btnHeatingBoostClick();
    EXPECT_EQ(switches, QList<bool>({false, true}));
    EXPECT_EQ(Form1->state.nInfoCounter, 0);
    EXPECT_EQ(text("CheckBox1"), "ON");
    // With the switch off it stays off and nothing changes it.
    Form1->link->setPollSwitch(false);
    switches.clear();
    Form1->btnModeStbyClick();
    EXPECT_TRUE(switches.isEmpty());
    EXPECT_FALSE(Form1->state.bPollSwitch);
    EXPECT_EQ(text("CheckBox1"), "OFF");
    EXPECT_EQ(color("CheckBox1"), 0x0000FFu);
}

TEST_F(Commands, ModeCommandWaitsForTheRunningExchangeWithThePollOn)
{
    Form1->state.bCommandCompleted = false;
    bool pollOnWhileWaiting = false;
    QTimer::singleShot(300, [&] {
        pollOnWhileWaiting = Form1->state.bPollSwitch;
        Form1->state.bCommandCompleted = true;
    });
    const int before = Form1->link->comMemo().count();
    Form1->btnCooling2Click();
    EXPECT_TRUE(pollOnWhileWaiting);
    EXPECT_EQ(Form1->link->comMemo().count(), before + 1);
    EXPECT_TRUE(lastFrame().startsWith("<PCU999HXQ005AMC2"));
}

TEST_F(Commands, ResetGoesToAllUnitsAndLeavesTheLinkDead)
{
    Form1->state.nAliveCounter = 10;
    bool pollOffWhileWaiting = false;
    Form1->state.bCommandCompleted = false;
    QTimer::singleShot(200, [&] {
        pollOffWhileWaiting = !Form1->state.bPollSwitch;
        Form1->state.nAliveCounter = 10;   // a reply during the wait
        Form1->state.bCommandCompleted = true;
    });
    Form1->btnResetHXQClick();
    EXPECT_TRUE(pollOffWhileWaiting);
    EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete("<PCU999HXQ999ZRST>")));
    EXPECT_EQ(Form1->state.nAliveCounter, 0);
    EXPECT_TRUE(Form1->state.bPollSwitch);
    Form1->Timer1Timer();
    EXPECT_EQ(Form1->connectionStatus(), "DISCONNECTED");
}

TEST_F(Commands, TerminalSendsTheTextAsTyped)
{
    Form1->sendTerminal("PCU999HXQ999ZINF");
    EXPECT_EQ(lastFrame(), QString::fromLatin1(Frame::complete("<PCU999HXQ999ZINF>")));
    EXPECT_EQ(switches, QList<bool>({false, true}));
    Form1->sendTerminal("");
    EXPECT_EQ(lastFrame(), "<000>");
    // A character outside Latin-1 goes out as the low 8 bits of its code: U+20AC as 0xAC.
    Form1->sendTerminal(QString::fromUtf8("A\u20ACB"));
    EXPECT_EQ(Form1->link->LastSentFrame(), Frame::complete("<A\xAC" "B>"));
}

TEST_F(Commands, PollSwitchesOfBothWindowsFollowEachOther)
{
    RS232->CheckBox1->click();  // off in the communication box
    EXPECT_FALSE(Form1->state.bPollSwitch);
    EXPECT_EQ(text("CheckBox1"), "OFF");
    EXPECT_EQ(color("CheckBox1"), 0x0000FFu);
    Form1->ctl<QCheckBox>("CheckBox1")->click();  // on in the main window
    EXPECT_TRUE(Form1->state.bPollSwitch);
    EXPECT_TRUE(RS232->CheckBox1->isChecked());
    EXPECT_EQ(RS232->CheckBox1->text(), "ON");
}

// The communication box follows the port state and shows the link's memos.
#include "Colors.h"
#include "EnduranceTest.h"
#include "Frame.h"
#include "LinkController.h"
#include "Simulator.h"
#include "TRS232.h"
#include "TestSupport.h"
#include "UnitCommands.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(TRS232, OpenAndCloseThroughTheBox)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hxq");
    hxqsim::Simulator sim;
    ASSERT_TRUE(sim.start(path.toStdString()));
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    UnitCommands commands(link);
    TRS232 box(link, commands);

    for (const char *name : {"dspComport", "dspBaudrate", "dspParity", "dspDatabits", "dspStopBits", "comEdit",
                             "ComStatus", "OpenRelaisBoxCommunictionPort", "CloseRelaisBoxCommunictionPort",
                             "ComMemo", "ComInfo"})
        EXPECT_NE(box.findChild<QWidget *>(name), nullptr) << name;
    EXPECT_EQ(box.dspBaudrate->currentText(), "38400");
    EXPECT_FALSE(box.dspParity->isEnabled());
    EXPECT_FALSE(box.CloseRelaisBoxCommunictionPort->isEnabled());

    box.dspComport->lineEdit()->clear();
    QTest::keyClicks(box.dspComport->lineEdit(), path);   // the port typed in as a user does
    box.OpenRelaisBoxCommunictionPort->click();
    EXPECT_EQ(link.portState(), LinkController::PortState::Open);
    EXPECT_EQ(box.comEdit->text(), "Connected");
    EXPECT_FALSE(box.OpenRelaisBoxCommunictionPort->isEnabled());
    EXPECT_TRUE(box.CloseRelaisBoxCommunictionPort->isEnabled());
    EXPECT_FALSE(box.dspComport->isEnabled());
    EXPECT_FALSE(box.dspBaudrate->isEnabled());

    link.SendFrame(Frame::INF);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return st.bCommandCompleted; }, 3000));
    // The memo holds the traffic only while it is on screen.
    EXPECT_TRUE(box.ComMemo->toPlainText().isEmpty());
    box.show();
    EXPECT_EQ(box.ComMemo->toPlainText(), link.comMemo().joined());
    box.hide();

    box.CloseRelaisBoxCommunictionPort->click();
    EXPECT_EQ(link.portState(), LinkController::PortState::Closed);
    EXPECT_EQ(box.comEdit->text(), "Not connected");
    EXPECT_TRUE(box.OpenRelaisBoxCommunictionPort->isEnabled());
    EXPECT_TRUE(box.dspComport->isEnabled());
    EXPECT_FALSE(box.dspBaudrate->isEnabled());
    EXPECT_FALSE(box.CloseRelaisBoxCommunictionPort->isEnabled());

    // Opening another port while one is open closes the first; when the new one fails the box
    // must offer "Open Com" again instead of a "Close com" that has nothing to close.
    box.OpenRelaisBoxCommunictionPort->click();
    ASSERT_EQ(link.portState(), LinkController::PortState::Open);
    link.choosePort(dir.filePath("nothing-here"));
    EXPECT_EQ(box.dspComport->currentText(), dir.filePath("nothing-here"));
    box.OpenRelaisBoxCommunictionPortClick();
    EXPECT_EQ(link.portState(), LinkController::PortState::Failed);
    EXPECT_EQ(box.comEdit->text(), "Not connected");
    EXPECT_TRUE(box.OpenRelaisBoxCommunictionPort->isEnabled());
    EXPECT_TRUE(box.dspComport->isEnabled());
    EXPECT_FALSE(box.CloseRelaisBoxCommunictionPort->isEnabled());
}

TEST(TRS232, PollSwitchMirrorsTheLinkBothWays)
{
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    UnitCommands commands(link);
    TRS232 box(link, commands);
    auto colour = [&] { return box.CheckBox1->palette().color(QPalette::Window); };
    ASSERT_TRUE(st.bPollSwitch);
    EXPECT_EQ(box.findChild<QWidget *>("StaticText2") != nullptr, true);
    EXPECT_TRUE(box.CheckBox1->isChecked());
    EXPECT_EQ(box.CheckBox1->text(), "ON");
    EXPECT_EQ(colour(), bgr(Clr::Lime));

    link.setPollSwitch(false);  // a command turns the poll off elsewhere
    EXPECT_FALSE(box.CheckBox1->isChecked());
    EXPECT_EQ(box.CheckBox1->text(), "OFF");
    EXPECT_EQ(colour(), bgr(Clr::Red));

    st.nInfoCounter = 4;
    box.CheckBox1->click();  // switched on here: the link takes it and the cycle restarts
    EXPECT_TRUE(st.bPollSwitch);
    EXPECT_EQ(st.nInfoCounter, 0);
    EXPECT_EQ(box.CheckBox1->text(), "ON");
    EXPECT_EQ(colour(), bgr(Clr::Lime));
}

TEST(TRS232, MemosFollowTheirLogsWhileShown)
{
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    UnitCommands commands(link);
    TRS232 box(link, commands);
    link.comInfo().add("before");
    box.show();
    EXPECT_EQ(box.ComInfo->toPlainText(), "before");
    link.comInfo().add("one");
    link.comInfo().add("two");
    EXPECT_EQ(box.ComInfo->toPlainText(), "before") << "new lines come with the next turn of the event loop";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return box.ComInfo->toPlainText() == "before\none\ntwo"; }, 2000));
    link.comInfo().clear();
    link.comInfo().add("after");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return box.ComInfo->toPlainText() == "after"; }, 2000));
    box.hide();
    EXPECT_TRUE(box.ComInfo->toPlainText().isEmpty()) << "a hidden memo holds nothing";
    link.comInfo().add("hidden");
    box.show();
    EXPECT_EQ(box.ComInfo->toPlainText(), "after\nhidden");
}

namespace {
// A simulated controller (unit 5, group 'A') on a pseudo-terminal at path, and the link with
// its commands.
class TRS232Line : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start(path.toStdString()));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("hxq");
    hxqsim::Simulator sim;
    MainState st;
    SequencerFlags seq;
    LinkController link{st, seq};
    UnitCommands commands{link};
};
}

// "Send command" and "Reset" go to the controller through the link's commands, each with the
// poll switched off around its frame; the box needs no main window for them.
TEST_F(TRS232Line, SendAndResetGoOutThroughTheCommands)
{
    TRS232 box(link, commands);
    link.choosePort(path);
    box.OpenRelaisBoxCommunictionPortClick();
    ASSERT_EQ(link.portState(), LinkController::PortState::Open);
    st.bCommandCompleted = true;   // no poll exchange running: the reset does not wait
    QList<bool> pollAtSend;
    QObject::connect(&link.comMemo(), &TextLog::lineAdded, [&](const QString &l) {
        if (l.startsWith('<'))
            pollAtSend << st.bPollSwitch;
    });

    box.SerialCommandEdit->setText("PCU999HXQ005ASTA");
    EXPECT_EQ(link.terminalText(), "PCU999HXQ005ASTA");
    box.Button2->click();
    QTest::mouseClick(box.StaticText8, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sim.received().size() >= 2; }, 3000));

    const auto frames = sim.received();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].body(), "PCU999HXQ005ASTA");
    EXPECT_EQ(frames[1].body(), "PCU999HXQ999ZRST");
    EXPECT_EQ(pollAtSend, QList<bool>({false, false}));
    EXPECT_TRUE(st.bPollSwitch);
    EXPECT_EQ(box.SerialCommandEdit->text(), "PCU999HXQ005ASTA");
}

namespace {
// What the box shows of the link.
QString shown(const TRS232 &box)
{
    QStringList s;
    for (const QWidget *w : std::initializer_list<const QWidget *>{
             box.OpenRelaisBoxCommunictionPort, box.CloseRelaisBoxCommunictionPort, box.dspComport, box.dspBaudrate,
             box.dspDatabits, box.dspParity, box.dspStopBits})
        s << w->objectName() + (w->isEnabled() ? "+" : "-");
    for (const QComboBox *c : {box.dspComport, box.dspBaudrate, box.dspDatabits, box.dspParity, box.dspStopBits})
        s << c->currentText();
    s << box.comEdit->text() << box.comEdit->palette().color(QPalette::Base).name()
      << box.ComStatus->palette().color(QPalette::Window).name() << box.CheckBox1->text()
      << QString::number(box.CheckBox2->isChecked()) << box.StaticText10->text() << box.StaticText11->text()
      << box.SerialCommandEdit->text();
    return s.join(' ');
}
}

// The box is built when first needed, maybe long after the start: it must show the link as a box
// built at the start and following it all along would.
TEST_F(TRS232Line, BuiltLateShowsTheLinkAsABoxBuiltAtTheStart)
{
    TRS232 early(link, commands);
    auto same = [&](const char *when) {
        TRS232 late(link, commands);
        EXPECT_EQ(shown(late), shown(early)) << when;
    };
    same("at the start");

    link.choosePort(path);
    early.OpenRelaisBoxCommunictionPortClick();
    ASSERT_EQ(link.portState(), LinkController::PortState::Open);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return link.lampColour() != 0; }, 3000));
    link.endurance().setRunning(true);
    link.endurance().countComparison(true);
    link.endurance().countComparison(false);
    commands.terminal(QStringLiteral("PCU999HXQ005ASTA"));
    link.setPollSwitch(false);
    same("open, lamp blinking, endurance counting, poll off, a request sent");

    early.CloseRelaisBoxCommunictionPortClick();
    early.SerialCommandEdit->setText(QStringLiteral("PCU999HXQ999ZINF"));
    same("closed, a request typed");

    early.OpenRelaisBoxCommunictionPortClick();
    ASSERT_EQ(link.portState(), LinkController::PortState::Open);
    sim.unplug();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return link.portState() == LinkController::PortState::Lost; }, 3000));
    same("lost");
}

// What the user chooses in the box's line combos is the link's line: a step opens it without
// the box, and a box built later shows it.
TEST_F(TRS232Line, TheLineChosenInTheBoxIsTheLinksToOpen)
{
    {
        TRS232 box(link, commands);
        box.show();
        box.dspComport->lineEdit()->clear();
        QTest::keyClicks(box.dspComport->lineEdit(), path);
        box.dspBaudrate->setCurrentIndex(box.dspBaudrate->findText("19200"));
        emit box.dspBaudrate->activated(box.dspBaudrate->currentIndex());
        box.hide();
    }
    EXPECT_EQ(link.lineSettings().port, path);
    EXPECT_EQ(link.lineSettings().baudRate, "19200");
    EXPECT_TRUE(link.OpenRelaisBoxCommunictionPortClick());
    EXPECT_EQ(link.lineSettings(), (LinkController::LineSettings{path, "19200", "N", "8", "1"}));
    TRS232 late(link, commands);
    EXPECT_EQ(late.dspComport->currentText(), path);
    EXPECT_EQ(late.dspBaudrate->currentText(), "19200");
}

// The box is a view of the link's line: one built after any sequence of choices (through the
// link, an open, the saved port, a box already there) shows what one built at the start shows,
// and what the user chooses in a box reaches the link and every other box.
TEST_F(TRS232Line, ABoxBuiltAfterAnySequenceOfChoicesShowsTheLinksLine)
{
    auto shownLine = [](TRS232 &b) {
        return QStringList{b.dspComport->currentText(), b.dspBaudrate->currentText(), b.dspParity->currentText(),
                           b.dspDatabits->currentText(), b.dspStopBits->currentText(), b.dspCurrentComport->text()};
    };
    auto linksLine = [&] {
        const LinkController::LineSettings &l = link.lineSettings();
        return QStringList{l.port, l.baudRate, l.parity, l.dataBits, l.stopBits,
                           link.savedPortTold() ? link.savedPort() : QStringLiteral("N/A")};
    };
    auto type = [](QComboBox *c, const QString &text) {
        c->lineEdit()->clear();
        QTest::keyClicks(c->lineEdit(), text);
    };
    TRS232 early(link, commands);
    const struct {
        const char *what;
        std::function<void()> choose;
    } choices[] = {
        {"nothing yet", [] {}},
        {"a port", [&] { link.choosePort(dir.filePath("other")); }},
        {"a line", [&] { link.chooseLineSettings({path, "9600", "N", "8", "1"}); }},
        {"the saved port", [&] { link.setSavedPort(path); }},
        {"an open", [&] { ASSERT_TRUE(link.OpenRelaisBoxCommunictionPortClick()); }},
        {"a close and another line", [&] {
             link.CloseRelaisBoxCommunictionPortClick();
             link.chooseLineSettings({dir.filePath("third"), "4800", "N", "8", "1"});
         }},
        {"a port typed in the box", [&] { type(early.dspComport, "ttyUSB3"); }},
    };
    for (const auto &c : choices) {
        c.choose();
        TRS232 late(link, commands);
        EXPECT_EQ(shownLine(late), linksLine()) << c.what;
        EXPECT_EQ(shownLine(early), linksLine()) << c.what;
    }

    // The user's choices in a box built late: the link takes them, the other box shows them, and
    // an open opens them.
    TRS232 late(link, commands);
    type(late.dspComport, path);
    const int baud = late.dspBaudrate->findText("19200");   // picked from the list
    late.dspBaudrate->setCurrentIndex(baud);
    emit late.dspBaudrate->activated(baud);
    EXPECT_EQ(link.lineSettings(), (LinkController::LineSettings{path, "19200", "N", "8", "1"}));
    EXPECT_EQ(shownLine(early), linksLine());
    late.OpenRelaisBoxCommunictionPort->click();
    EXPECT_EQ(link.portState(), LinkController::PortState::Open);
}

// The communication box through the real windows: the search and "Use selected port" against
// simulated controllers on pseudo-terminals, the terminal, the endurance switch, the box's
// own clicks and its layout by user level.
#include "Colors.h"
#include "Controls.h"
#include "EnduranceTest.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "MessageWindow.h"
#include "SerialPortsWindow.h"
#include "Simulator.h"
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace MwTest;
using TestSupport::dialogs;

namespace {
// Runs the communication box against simulated controllers, so that a search, a port change or a
// typed command goes over a real line and can be checked at both ends: in the box, the link and
// the settings file on one side, in the frames a simulator received on the other. The fixture owns
// the simulators and the windows; a test creates its devices, puts their paths into the port list
// and then clicks. The helper here builds the expected frame, with the checksum as three digits,
// so 7 becomes "007". The last test needs no fixture and checks the layout for each user level.
std::string frameWithChecksum(const std::string &body)
{
    char sum[4];
    std::snprintf(sum, sizeof sum, "%03u", unsigned(hxqsim::checksum(body)));
    return "<" + body + sum + ">";
}

// Keeps the windows and the simulators of one test together. Simulators are numbered in the order
// in which device() made them, which need not be the order of the rows in the port list.
class CommBox : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        box = &commBox();
        form().state.bCommandCompleted = true;   // no poll exchange running
    }
    void TearDown() override
    {
        // The windows go first, so that nothing in them still uses a line when its simulator
        // stops.
        w.reset();
        for (auto &s : sims) s->stop();
        MainWindowTest::TearDown();
    }
    // A simulated controller (unit 5 in group 'A') or a silent device behind a link in the start
    // folder; the links sort by name in the port list.
    QString device(const QString &name, bool answers)
    {
        auto sim = std::make_unique<hxqsim::Simulator>();
        sim->addUnit({5, 'A', "2.2", 1});
        const QString path = folder.file(name);
        EXPECT_TRUE(sim->start(path.toStdString())) << sim->lastError();
        // A silent device still opens like any other port and records what it is sent; it just
        // gives no answer.
        sim->setSilent(!answers);
        sims.push_back(std::move(sim));
        return path;
    }
    hxqsim::Simulator &sim(size_t i) { return *sims[i]; }
    // Replaces whatever the box had found by the given paths, so that a search touches only the
    // test's own devices and no port of the machine.
    void list(const QStringList &entries)
    {
        box->ListBox1->clear();
        box->ListBox1->addItems(entries);
    }
    // Opens the settings file afresh at each call, so it tells what was really stored and not what
    // the box shows.
    QString savedPort() { return IniFile(form().state.setingsIniPath()).readString("Communication", "Comport"); }
    // Joins caption and text of each dialog, so that one comparison covers the wording, the number
    // and the order of the messages.
    QStringList messages()
    {
        QStringList m;
        for (const DialogRequest &r : dialogs().requests) m << r.caption + "|" + r.text;
        return m;
    }

    std::vector<std::unique_ptr<hxqsim::Simulator>> sims;
    std::unique_ptr<Windows> w;
    TRS232 *box = nullptr;
};
}

TEST_F(CommBox, SearchFindsTheControllerOnTheSecondPort)
{
    TestSupport::writeFile(folder.file("a-file"), "not a device");
    const QString silent = device("b-silent", false);
    const QString unit = device("c-unit", true);
    const QString spare = device("d-unit", true);
    // Given out of order on purpose. The list sorts them to a-file, b-silent, c-unit, d-unit,
    // which puts the answering unit in row 2.
    list({spare, unit, folder.file("a-file"), silent});
    ASSERT_EQ(box->ListBox1->item(2)->text(), unit);   // sorted as text

    box->FindRIDEDI->click();

    // The search has ended when click() returns, so the results can be checked without waiting.
    EXPECT_TRUE(dialogs().requests.isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Open);
    EXPECT_EQ(form().link->lineSettings().port, unit);   // the line opened
    EXPECT_EQ(box->ListBox1->currentRow(), 2);
    EXPECT_EQ(savedPort(), unit);
    EXPECT_EQ(box->dspCurrentComport->text(), unit);
    EXPECT_EQ(text("dspCurrentComportUser"), unit);
    // The silent port had its three probes, the controller answered the first; the last port
    // was never tried.
    const auto probes = sim(0).received();
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0].frame, frameWithChecksum("PCU999HXQ999ZINF"));
    EXPECT_GE(sim(1).countReceived("INF"), 1u);
    // An empty transcript on the spare unit, which would have answered too, proves that the search
    // stops at the first hit.
    EXPECT_EQ(sim(2).transcriptSize(), 0u);
    // Reported in the message window on light green; the box is as before the search.
    EXPECT_TRUE(MwTest::messages().isVisible());
    EXPECT_EQ(MwTest::messages().Memo1->toPlainText(),
              "Comport opened and HXQ PRO unit found.\nRS232 settings are changed!\nComportnumber : " + unit);
    EXPECT_EQ(toBgr(MwTest::messages().Memo1->palette().color(QPalette::Base)), Clr::LightGreen);
    EXPECT_TRUE(form().state.bPollSwitch);
    EXPECT_TRUE(box->FindRIDEDI->isEnabled() && box->btnDebug->isEnabled() && box->ListBox1->isEnabled());
    MwTest::messages().hide();
}

TEST_F(CommBox, SearchOverNothingOrOnlySilentPortsFindsNothing)
{
    // The poll is off before this search and on before the next one. Each must end as it began,
    // which shows that the search restores the switch and does not simply turn it on.
    form().link->setPollSwitch(false);
    list({});
    box->FindRIDEDIClick();
    EXPECT_EQ(messages(), QStringList({"Attention!|There is no HXQ PRO found!\nPlease check your connections or try again."}));
    EXPECT_FALSE(form().state.bPollSwitch);

    dialogs().clear();
    form().link->setPollSwitch(true);
    list({device("silent", false)});
    box->FindRIDEDIClick();
    EXPECT_EQ(messages(), QStringList({"Attention!|There is no HXQ PRO found!\nPlease check your connections or try again."}));
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Closed);
    EXPECT_EQ(sim(0).countReceived("INF"), 3u);
    EXPECT_TRUE(form().state.bPollSwitch);
    // A search without a hit must not store the last port it tried.
    EXPECT_EQ(savedPort(), "NONE SELECTED");
}

TEST_F(CommBox, SearchPassesOverAPortThatAnswersOnlyNoise)
{
    const QString noise = device("a-noise", true);
    // Bytes arriving on the line are not enough for a hit: this port uses up its three probes just
    // as a silent one does, and then the search moves on.
    sim(0).setNoise(true, 3);
    const QString unit = device("b-unit", true);
    list({noise, unit});
    box->FindRIDEDIClick();

    EXPECT_TRUE(dialogs().requests.isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(form().link->lineSettings().port, unit);   // the line opened
    EXPECT_EQ(savedPort(), unit);
    EXPECT_EQ(sim(0).countReceived("INF"), 3u) << "all three probes on the noisy port";
    MwTest::messages().hide();
}

TEST_F(CommBox, CancelDuringAProbeClosesThePortAndTellsNothing)
{
    const QString silent = device("a-silent", false);
    const QString unit = device("b-unit", true);
    box->show();   // (refills the list)
    list({silent, unit});
    // Cancel as soon as the first probe is on the silent port's line.
    QTimer watch;
    // The search runs inside the call below, so the cancel has to come from a timer that fires
    // while the search handles events.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Once cancelled the box is hidden, and the visibility check keeps later ticks from
        // clicking again.
        if (sim(0).countReceived("INF") > 0 && box->isVisible()) box->btnCancel->click();
    });
    watch.start(5);
    box->FindRIDEDIClick();
    watch.stop();

    EXPECT_TRUE(dialogs().requests.isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->bCancelSearch, 1);
    EXPECT_EQ(form().link->portState(), LinkController::PortState::Closed);
    // One probe instead of three shows that the cancel ended the waiting on this port, and the
    // empty transcript of the next port that the search did not go on.
    EXPECT_EQ(sim(0).countReceived("INF"), 1u);
    EXPECT_EQ(sim(1).transcriptSize(), 0u);
    EXPECT_TRUE(form().state.bPollSwitch);
    EXPECT_TRUE(box->FindRIDEDI->isEnabled() && box->btnDebug->isEnabled() && box->ListBox1->isEnabled());
    EXPECT_FALSE(MwTest::messages().isVisible());
}

TEST_F(CommBox, UseSelectedPortCountsOnlyRepliesOnTheNewPort)
{
    // The box asks nothing itself: this controller sends its information sets by itself (as
    // during the start-up, before the poll tick runs).
    const QString unit = device("a-unit", true);
    sim(0).updateState(0, [](hxqsim::UnitState &s) { s.autolog = true; });
    sim(0).setAutologIntervalMs(200);
    const QString silent = device("b-silent", false);
    const QString gone = folder.file("c-gone");
    list({unit, silent, gone});

    // No row is selected yet, so this must end in the message and try no port.
    box->btnDebugClick();
    EXPECT_EQ(messages(), QStringList({"Attention!!!|No comport selected!\nFirst select an comport!"}));
    const struct { int row; QString message; } cases[] = {
        {0, "Attention!|Comport opened and HXQ PRO unit found.\nRS232 settings are changed!"},
        // The unit on the previous port still counts as alive here: it must not be reported.
        // (The port is saved before it is tried.)
        {1, "Attention!|Comport opened but didn't find HXQ PRO unit!\nPleas check HXQ PRO connection or select a different "
            "communication port."},
        {2, "Attention!!!|Could not open selected communicationport!\nSelect a different comport!"},
    };
    for (const auto &c : cases) {
        dialogs().clear();
        box->ListBox1->setCurrentRow(c.row);
        if (c.row == 1) {
            // Makes sure the case tests something: with the counter at 0, the silent port would be
            // reported correctly even if old replies were counted.
            ASSERT_GT(form().state.nAliveCounter, 0);
        }
        box->btnDebug->click();
        EXPECT_EQ(messages(), QStringList({c.message})) << c.row;
        // Holds for the third row as well, where the port cannot be opened at all.
        EXPECT_EQ(savedPort(), box->ListBox1->item(c.row)->text());
        EXPECT_EQ(box->dspComport->currentText(), box->ListBox1->item(c.row)->text());
    }
    // The unit was found by its own information sets alone; the box sent it nothing.
    EXPECT_EQ(sim(0).received().size(), 0u);
}

TEST_F(CommBox, TerminalSendsTheTypedFrameOnEnterAndSendCommand)
{
    const QString unit = device("unit", true);
    // The open button uses the port chosen in the link, so the choice has to come first.
    form().link->choosePort(unit);
    box->OpenRelaisBoxCommunictionPort->click();
    ASSERT_EQ(form().link->portState(), LinkController::PortState::Open);
    box->show();

    box->SerialCommandEdit->setText("PCU999HXQ005ASTA");
    QTest::keyClick(box->SerialCommandEdit, Qt::Key_A);   // other keys send nothing
    // Takes the typed letter away again, so that Enter sends the original text. Brackets and
    // checksum are not typed; the frames received below carry them.
    QTest::keyClick(box->SerialCommandEdit, Qt::Key_Backspace);
    QTest::keyClick(box->SerialCommandEdit, Qt::Key_Return);
    box->SerialCommandEdit->setText("PCU999HXQ005AMHB");
    box->Button2->click();
    // The bytes pass through the pseudo-terminal in their own time, so the test waits for the
    // simulator's record and not for the clicks.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sim(0).received().size() >= 2; }, 3000));

    const auto frames = sim(0).received();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].frame, frameWithChecksum("PCU999HXQ005ASTA"));
    EXPECT_EQ(frames[1].frame, frameWithChecksum("PCU999HXQ005AMHB"));
    EXPECT_TRUE(frames[0].accepted && frames[1].accepted);
    EXPECT_TRUE(dialogs().requests.isEmpty());   // Enter pressed no button of the box
    EXPECT_TRUE(box->ComMemo->toPlainText().contains(QString::fromStdString(frames[1].frame)));
    EXPECT_TRUE(form().state.bPollSwitch);
}

TEST_F(CommBox, EnduranceSwitchRunsTheTimerAndCounts)
{
    EnduranceTest &e = form().link->endurance();
    box->CheckBox2->click();
    EXPECT_TRUE(e.running());
    EXPECT_TRUE(form().StatisticsTimer->isActive());
    EXPECT_EQ(form().StatisticsTimer->interval(), 35000);
    // Two matches and one mismatch, fed in directly instead of waiting 35 s for the timer, give
    // the counts 2 and 1.
    for (bool ok : {true, true, false}) e.countComparison(ok);
    EXPECT_EQ(box->StaticText10->text(), "2");
    EXPECT_EQ(box->StaticText11->text(), "1");

    box->CheckBox2->click();   // off: no more counting, the counts stay
    EXPECT_FALSE(form().StatisticsTimer->isActive());
    // A comparison that ends after the switch went off must not count any more.
    e.countComparison(false);
    EXPECT_EQ(box->StaticText11->text(), "1");

    box->CheckBox2->click();
    e.countComparison(true);
    // Switching on again continues from the old count, 2 + 1 = 3, and does not start at zero.
    EXPECT_EQ(box->StaticText10->text(), "3");
    // A dead link stops it.
    form().state.nAliveCounter = 0;
    form().Timer1Timer();
    EXPECT_FALSE(box->CheckBox2->isChecked());
    EXPECT_FALSE(e.running());
    EXPECT_FALSE(form().StatisticsTimer->isActive());
    EXPECT_EQ(box->StaticText10->text(), "3");
}

TEST_F(CommBox, CaptionsAndStartTexts)
{
    EXPECT_EQ(box->windowTitle(), "Communication box");
    const struct { const char *name, *text; } cases[] = {
        {"StaticText1", "Current comport"}, {"dspCurrentComport", "N/A"}, {"StaticText3", "Comport list"},
        {"btnDebug", "Use selected port"}, {"FindRIDEDI", "Auto find HXQ PRO"}, {"btnCancel", "Cancel"},
        {"btnExit", "Exit"}, {"StaticText5", "Message "}, {"dspBaudrate", "38400"}, {"dspDatabits", "8"},
        {"dspParity", "N"}, {"dspStopBits", "1"}, {"CloseRelaisBoxCommunictionPort", "Close com"},
        {"BitBtn1", "Clear Log"}, {"OpenRelaisBoxCommunictionPort", "Open Com"}, {"StaticText4", "Comprort status : "},
        {"comEdit", "Init"}, {"StaticText2", "Communication timer : "}, {"CheckBox1", "ON"},
        {"BitBtn2", "device management"}, {"StaticText6", "Communication info"}, {"dspTimeout", "0.0"},
        {"hex", "hex file"}, {"StaticText97", "Enter manual command : "}, {"SerialCommandEdit", "PCU999HXQ9990WEA014"},
        {"StaticText9", "Info"}, {"StaticText8", "Reset"}, {"Button2", "Send command"},
        {"CheckBox2", "Statistics timer"}, {"StaticText10", "0"}, {"StaticText11", "0"},
    };
    for (const auto &c : cases) {
        // Looks the widgets up by object name, so renaming one in the box breaks this test even if
        // its caption stays.
        QWidget *wgt = box->findChild<QWidget *>(c.name);
        ASSERT_NE(wgt, nullptr) << c.name;
        EXPECT_EQ(Ctl::text(wgt), c.text) << c.name;
    }
    EXPECT_EQ(box->MessageMemo->toPlainText(), "MessageMemo");
    EXPECT_TRUE(box->hex->isHidden());
    EXPECT_FALSE(box->CheckBox2->isChecked());
}

TEST_F(CommBox, ShownWithTheSavedPortAndTheSortedList)
{
    const QString unit = device("unit", true);
    // Written before the box is shown, because showing it is what reads the saved port into both
    // labels.
    ASSERT_TRUE(IniFile(form().state.setingsIniPath()).writeString("Communication", "Comport", unit));
    box->show();
    EXPECT_EQ(box->dspCurrentComport->text(), unit);
    EXPECT_EQ(text("dspCurrentComportUser"), unit);
    QStringList entries;
    for (int i = 0; i < box->ListBox1->count(); ++i) entries << box->ListBox1->item(i)->text();
    EXPECT_TRUE(entries.contains(unit));
    // The machine's own ports may be listed too, so the order is compared with a sorted copy and
    // not with a fixed list.
    QStringList sorted = entries;
    sorted.sort();
    EXPECT_EQ(entries, sorted);

    // "device management" lists the same ports with what is known of them.
    box->BitBtn2->click();
    ASSERT_TRUE(box->DeviceWindow->isVisible());
    QTableWidget *t = box->DeviceWindow->PortTable;
    EXPECT_EQ(t->rowCount(), entries.size());
    QStringList headers;
    for (int c = 0; c < t->columnCount(); ++c) headers << t->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"Port", "Device", "Description", "Manufacturer", "Serial number", "Vendor ID", "Product ID"}));
    EXPECT_FALSE(t->findItems(unit, Qt::MatchExactly).isEmpty());
    box->DeviceWindow->hide();
    box->hide();
}

TEST_F(CommBox, ClicksAndDoubleClicks)
{
    int infos = 0;
    // Takes the place of the window's own handler, so the click is only counted here.
    box->calls.infoClick = [&] { ++infos; };
    QTest::mouseClick(box->StaticText9, Qt::LeftButton);
    EXPECT_EQ(infos, 1);
    QTest::mouseClick(box->StaticText8, Qt::LeftButton);
    // This test sets up no simulator, so the frame is looked up in the traffic log.
    EXPECT_EQ(form().link->comMemo().last(), QString::fromStdString(frameWithChecksum("PCU999HXQ999ZRST")));

    form().link->comInfo().add("information");
    // The text field gets its mouse events through the viewport. A double click empties only the
    // log it hits: the information added above must survive this one.
    QTest::mouseDClick(box->ComMemo->viewport(), Qt::LeftButton);
    EXPECT_EQ(form().link->comMemo().count(), 0);
    EXPECT_EQ(form().link->comInfo().joined(), "information");
    QTest::mouseDClick(box->ComInfo->viewport(), Qt::LeftButton);
    EXPECT_EQ(form().link->comInfo().count(), 0);
    form().link->comMemo().add("traffic");
    form().link->comInfo().add("information");
    box->BitBtn1->click();
    EXPECT_EQ(form().link->comMemo().count() + form().link->comInfo().count(), 0);

    box->fitToUserLevel(UserLevel::Customer);
    // The customer layout starts at 501 wide with the memo shown, and five double clicks leave it
    // so. The sixth hides the memo, widens the box to 800 and sets the click count back to 0.
    for (int i = 1; i <= 5; ++i) QTest::mouseDClick(box->StaticText5, Qt::LeftButton);
    EXPECT_FALSE(box->MessageMemo->isHidden());
    EXPECT_EQ(box->width(), 501);
    QTest::mouseDClick(box->StaticText5, Qt::LeftButton);
    EXPECT_TRUE(box->MessageMemo->isHidden());
    EXPECT_EQ(box->width(), 800);
    EXPECT_EQ(box->nMessageClickCount, 0);

    QTest::mouseDClick(box->dspTimeout, Qt::LeftButton);
    EXPECT_FALSE(box->hex->isHidden());
}

TEST(CommBoxLevels, WidthMemoAndHexButtonByUserLevel)
{
    // The last row casts a plain 0 to a level and expects a layout of its own: 792 wide, with the
    // memo shown and the hex button hidden.
    const struct { UserLevel level; int width; bool memo, hex; } cases[] = {
        {UserLevel::Customer, 501, true, false}, {UserLevel::Expert, 501, false, false},
        {UserLevel::Developer, 800, false, true}, {static_cast<UserLevel>(0), 792, true, false},
    };
    for (const auto &c : cases) {
        // Built anew for each level, so no layout carries over from the one before. The order
        // matters: each object is handed the ones declared above it and is destroyed before them.
        MainState st;
        SequencerFlags seq;
        LinkController link(st, seq);
        UnitCommands commands(link);
        TRS232 box(link, commands);
        box.fitToUserLevel(c.level);
        EXPECT_EQ(box.width(), c.width) << c.level;
        // Asks isHidden() because the box itself is never shown here; isVisible() would be false
        // for every child, whatever the level.
        EXPECT_EQ(!box.MessageMemo->isHidden(), c.memo) << c.level;
        EXPECT_EQ(!box.hex->isHidden(), c.hex) << c.level;
    }
}

// The remote-logger replay: cutting frames out of a recording, the day number, and the whole
// import through the main window into the replay log.
#include "../link/ReplyBuilder.h"
#include "../mainwindow/MainWindowFixture.h"
#include "LogLine.h"
#include "LogfilesGroup.h"
#include "Loggers.h"
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace MwTest;

TEST(ReplayFrames, CutBetweenBrackets)
{
    const QByteArray run250 = QByteArray(199, 'a') + QByteArray(51, 'b');
    const struct { QByteArray text; QList<QByteArray> handed; } cases[] = {
        {"<HXQ001INF003>", {"HXQ001INF003"}},
        {"<HXQ0\r\n01INF003>\r\n<HXQ001INF004>", {"HXQ001INF003", "HXQ001INF004"}},   // split over lines
        {"<HXQ001STA055>", {}},                                                         // no INF
        {"<xxINF>junk>", {"xxINF", "xxINFjunk"}},              // a second '>' hands the frame again, grown
        {"<abc<xINFy>", {"xINFy"}},                            // '<' starts over
        {"INF>", {"INF"}},                                      // nothing before the first '<' is lost
        {"<" + run250 + "INF>", {QByteArray(51, 'b') + "INF"}},  // the 200th character starts over
    };
    for (const auto &c : cases) {
        ReplayFrameBuffer b;
        QList<QByteArray> handed;
        for (char ch : c.text)
            if (b.feed(ch)) handed << b.frame().toByteArray();
        EXPECT_EQ(handed, c.handed) << c.text.toStdString();
    }
}

TEST(ReplayFrames, FirstFreeDayNumber)
{
    TestSupport::StartFolder folder;
    const QString dir = folder.path() + "/";
    EXPECT_EQ(RemoteReplay::firstFreeDay(dir), 0);
    for (int d = 0; d < 5; ++d) TestSupport::writeFile(dir + LogLine::replayFileName(d), "");
    TestSupport::writeFile(dir + LogLine::replayFileName(6), "");
    EXPECT_EQ(RemoteReplay::firstFreeDay(dir), 5);
    for (int d = 5; d < 999; ++d) TestSupport::writeFile(dir + LogLine::replayFileName(d), "");
    EXPECT_EQ(RemoteReplay::firstFreeDay(dir), 999);
}

namespace {
// One information set of unit `id` as a controller sends it: items 1 to 99, one frame a line.
QByteArray infoSet(int id, double setpoint, double avgRoom, int speed, const char *eol = "\r\n")
{
    QByteArray out;
    for (int item = 1; item <= 99; ++item) {
        QByteArray value = "0";
        if (item == 3) value = QByteArray::number(setpoint, 'f', 1);
        if (item == 30) value = QByteArray::number(avgRoom, 'f', 1);
        if (item == 32 || item == 37) value = "1";
        if (item == 38) value = QByteArray::number(speed);
        if (item == 54) value = "2.2";
        if (item == 51) value = QByteArray::number(id);
        out += "<" + TestReply::data(id, "INF", item, value) + ">" + eol;
    }
    return out;
}

class Replay : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        ASSERT_TRUE(MwTest::windows().built());
        // At the end of every replayed set, after its line was written.
        QObject::connect(&form().link->replayUnits(), &LiveUnits::informationSetCompleted, [this] {
            duringSet.push_back({loggers().group.Button1->isEnabled(), form().state.bPollSwitch});
            loggers().LogfileTimerTimer();   // a live tick while the replay runs
            if (onSet) onSet();
        });
        connect();
    }
    void connect()
    {
        QObject::connect(form().link, &LinkController::pollSwitchChanged, [this](bool on) { pollChanges << on; });
    }
    QString recording(const QByteArray &bytes)
    {
        const QString path = folder.file("recording.txt");
        TestSupport::writeFile(path, bytes);
        return path;
    }
    RemoteReplay::Result import(const QString &path)
    {
        TestSupport::dialogs().pushFile(path);
        return loggers().Button1Click();
    }
    QList<QByteArray> logLines(int day)
    {
        QList<QByteArray> l = TestSupport::readFile(form().state.sLogfilesDir + LogLine::replayFileName(day)).split('\r');
        l.removeLast();
        return l;
    }
    struct Seen { bool buttonEnabled; bool poll; };
    std::vector<Seen> duringSet;
    QList<bool> pollChanges;
    std::function<void()> onSet;
    std::unique_ptr<Windows> w;
};
}

TEST_F(Replay, RecordingBecomesTheFirstFreeDayLog)
{
    TestSupport::writeFile(form().state.sLogfilesDir + LogLine::replayFileName(0), "kept");
    // Split frames, CR LF, a status frame, text outside frames and two units.
    QByteArray rec = "remote logger 1.0\r\n" + infoSet(1, 21.5, 20.4, 800);
    rec += "<HXQ001PCU999ZSTA055" + QByteArray("0") + ">\r\n";
    QByteArray second = infoSet(7, 18.0, 17.2, 1200, "");
    second.insert(40, "\r\n");
    rec += second + "\r\n" + infoSet(1, 22.0, 21.1, 950) + "<HXQ001PCU999ZINF0";   // unfinished at the end
    timeLine().TrackValues->setChecked(true);

    EXPECT_EQ(import(recording(rec)), RemoteReplay::Result::Ended);

    const auto l = logLines(1);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0] + '\r', LogLine::header());
    const QStringList titles = QString::fromLatin1(LogLine::header()).split('\t');
    auto field = [&](int line, const char *title) { return QString::fromLatin1(l[line]).split('\t')[titles.indexOf(title)]; };
    const char *times[] = {"00:00:10", "00:00:20", "00:00:30"};
    const char *setpoints[] = {"21.5", "18.0", "22.0"};
    const char *ids[] = {"1", "7", "1"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(field(k + 1, "Date"), "Day_001");
        EXPECT_EQ(field(k + 1, "Time"), times[k]);
        EXPECT_EQ(field(k + 1, "dspHeatingSetpoint"), setpoints[k]);
        EXPECT_EQ(field(k + 1, "dspMyNetworkID"), ids[k]);
    }
    EXPECT_EQ(TestSupport::readFile(form().state.sLogfilesDir + LogLine::replayFileName(0)), "kept");

    // The button disabled for the whole replay and enabled again; the poll left as it was; the
    // live ticks meanwhile wrote live lines, never a replayed value.
    ASSERT_EQ(duringSet.size(), 3u);
    for (const Seen &s : duringSet) {
        EXPECT_FALSE(s.buttonEnabled);
        EXPECT_TRUE(s.poll);
    }
    EXPECT_TRUE(pollChanges.isEmpty());
    EXPECT_TRUE(loggers().group.Button1->isEnabled());
    const QStringList daily = QDir(form().state.sLogfilesDir).entryList({"20*"});
    ASSERT_EQ(daily.size(), 1);
    const QList<QByteArray> live = TestSupport::readFile(form().state.sLogfilesDir + daily[0]).split('\r');
    ASSERT_EQ(live.size(), 5);   // header, three lines, the end
    for (int k = 1; k <= 3; ++k) {
        const QStringList f = QString::fromLatin1(live[k]).split('\t');
        EXPECT_EQ(f[titles.indexOf("dspHeatingSetpoint")], "0") << k;
        EXPECT_EQ(f[titles.indexOf("dspMyNetworkID")], "0") << k;
    }

    EXPECT_FALSE(loggers().replay.running());
    EXPECT_TRUE(progress().isHidden());
    EXPECT_EQ(progress().StaticText1->text(), "Reading file : Day 001 00:00:30");
    EXPECT_EQ(progress().CGauge1->value(), progress().CGauge1->maximum());   // every character read
    EXPECT_EQ(loggers().group.LogFileListBox->count(), 3);   // with the daily log of the live ticks
    // The time line took one sample from each replayed set, in order (the newest is drawn by the
    // next step), and none from the live record.
    const float rooms[] = {0, 20.4f, 17.2f, 21.1f}, speeds[] = {0, 800, 1200, 950}, wanted[] = {0, 21.5f, 18, 22};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(timeLine().store().value(TimeLineStore::TRoom, 2877 + k), rooms[k]) << k;
        EXPECT_FLOAT_EQ(timeLine().store().value(TimeLineStore::Rpm, 2877 + k), speeds[k]) << k;
        EXPECT_FLOAT_EQ(timeLine().store().value(TimeLineStore::TSetpoint, 2877 + k), wanted[k]) << k;
    }
}

TEST_F(Replay, FramesOf16To18CharactersAreDroppedQuietly)
{
    const QByteArray rec = "<HXQ001PCU9991INF>\r\n<HXQ001PCU999ZINF0>\r\n" + infoSet(1, 21.5, 20.4, 800)
                           + "<HXQ001PCU999ZINF09>\r\n";
    EXPECT_EQ(import(recording(rec)), RemoteReplay::Result::Ended);
    const auto l = logLines(0);
    ASSERT_EQ(l.size(), 2);
    const QStringList titles = QString::fromLatin1(LogLine::header()).split('\t');
    EXPECT_EQ(QString::fromLatin1(l[1]).split('\t')[titles.indexOf("dspHeatingSetpoint")], "21.5");
    EXPECT_TRUE(form().link->comInfo().lines().isEmpty()) << form().link->comInfo().last().toStdString();
}

TEST_F(Replay, StopEndsTheImportAfterTheCurrentCharacter)
{
    QByteArray rec;
    for (int k = 0; k < 5; ++k) rec += infoSet(1, 20 + k, 20, 500);
    onSet = [this] {
        if (duringSet.size() == 2) progress().Stop->click();
    };
    EXPECT_EQ(import(recording(rec)), RemoteReplay::Result::Stopped);
    EXPECT_EQ(logLines(0).size(), 3);
    EXPECT_FALSE(loggers().replay.running());
    EXPECT_TRUE(progress().isHidden());
    EXPECT_EQ(loggers().group.LogFileListBox->count(), 2);   // with the daily log of the live ticks
    EXPECT_TRUE(form().state.bPollSwitch);
}

TEST_F(Replay, NothingToReplay)
{
    // No INF frame: the window shows and hides, the gauge runs, nothing is written.
    const QByteArray rec = "<HXQ001PCU999ZSTA0550>\r\nnoise\r\n";
    QList<bool> shown;
    QObject::connect(progress().CGauge1, &QProgressBar::valueChanged, [&] { shown << progress().isVisible(); });
    EXPECT_EQ(import(recording(rec)), RemoteReplay::Result::Ended);
    EXPECT_TRUE(shown.contains(true));
    EXPECT_EQ(progress().CGauge1->value(), progress().CGauge1->maximum());   // every character read
    EXPECT_TRUE(progress().isHidden());
    EXPECT_TRUE(QDir(form().state.sLogfilesDir).isEmpty());
    // A cancelled dialog or a name that is no file: nothing at all.
    EXPECT_EQ(import(QString()), RemoteReplay::Result::NoFile);
    EXPECT_EQ(import(folder.file("missing.txt")), RemoteReplay::Result::NoFile);
    EXPECT_TRUE(pollChanges.isEmpty());
}

TEST_F(Replay, GaugeIsPaintedWithTheNextEventPass)
{
    // A step of the gauge must not paint at once (the replay would pay for a paint a step),
    // but the next event pass must show it.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    progress().setGaugeMaximum(1000);
    progress().show();
    QApplication::processEvents();
    progress().CGauge1->installEventFilter(&counter);
    for (int pos : {100, 500, 900}) {
        counter.paints = 0;
        progress().setGaugePosition(pos);
        EXPECT_EQ(counter.paints, 0);
        EXPECT_EQ(progress().CGauge1->value(), pos);
        QApplication::processEvents();
        EXPECT_GE(counter.paints, 1) << pos;
    }
    progress().hide();
}

// The time line: the sample step with its one-step lag and clock labels, the window's chart,
// tracking, hiding a series, and printing.
#include "../mainwindow/MainWindowFixture.h"
#include "Colors.h"
#include "DateTimeFormat.h"
#include "PdfText.h"
#include "TimeLineStore.h"
#include <QCheckBox>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <qcustomplot.h>
#include <csignal>
#include <sys/resource.h>

using namespace MwTest;

// Checks the sample store on its own first, then the same behaviour through the window: steps feed
// the store, and the chart, the legend and the print show it. A step publishes the values handed
// over by the step before it and keeps its own for the next one, so a value needs two accepted
// steps to become visible. The window tests replace the clock and the live unit values, and call
// the timer's handler directly instead of waiting ten seconds.
TEST(TimeLineSteps, OneStepLagAndClockLabels)
{
    DateTimeFormat::resetDefaults();
    TimeLineStore s;
    const QDateTime two(QDate(2013, 5, 17), QTime(2, 0));
    ASSERT_TRUE(s.step(ConnectionStatus::Connected, {20.5f, 45, 800, 21}, two));
    EXPECT_EQ(s.value(TimeLineStore::TRoom, 2879), 0.f);   // the first step shows zeros only
    // The 2880 slots of 10 s span 8 hours. Slot 0 is 02:00:00 less 8 h, slot 1440 is 4 h later,
    // and slot 2879 ends one step before the given time.
    EXPECT_EQ(s.label(0), "18:00:00");                   // the previous evening
    EXPECT_EQ(s.label(1440), "22:00:00");
    EXPECT_EQ(s.label(2879), "01:59:50");

    // A refused step must leave no trace: the samples and lastStep stay, and the 99s must not turn
    // up in the next accepted step, which publishes 20.5 from the first one.
    EXPECT_FALSE(s.step(ConnectionStatus::Disconnected, {99, 99, 99, 99}, two.addSecs(10)));
    EXPECT_EQ(s.value(TimeLineStore::TRoom, 2879), 0.f);
    EXPECT_EQ(s.lastStep(), two);

    ASSERT_TRUE(s.step(ConnectionStatus::ReadingFile, {21, 46, 900, 22}, two.addSecs(20)));
    EXPECT_EQ(s.value(TimeLineStore::TRoom, 2879), 20.5f);
    EXPECT_EQ(s.value(TimeLineStore::TWater, 2879), 45.f);
    EXPECT_EQ(s.value(TimeLineStore::Rpm, 2879), 800.f);
    EXPECT_EQ(s.value(TimeLineStore::TSetpoint, 2879), 21.f);
    // The newest label lies 10 s before the step's own time: 02:00:20 gives 02:00:10.
    EXPECT_EQ(s.label(2879), "02:00:10");
    // The zeros given here stay pending. What appears is the 21 of the step before, while 20.5
    // moves from slot 2879 to 2878.
    ASSERT_TRUE(s.step(ConnectionStatus::Connected, {0, 0, 0, 0}, two.addSecs(30)));
    EXPECT_EQ(s.value(TimeLineStore::TRoom, 2878), 20.5f);   // older samples move left
    EXPECT_EQ(s.value(TimeLineStore::TRoom, 2879), 21.f);
}

namespace {
class TimeLineWin : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        // The lambda reads `now` at each call, so a test moves the time by assigning to that
        // member.
        timeLine().setClock([this] { return now; });
        form().link->live().current().UnitInfo.fAvgRoomTemperature = 21.5f;
        form().link->live().current().UnitInfo.nVentilatorSpeed = 1100;
    }
    // Reads the newest point from the chart and not from the store, so it also proves that the
    // chart was refilled. The graph must hold at least one point.
    double lastPoint(int s) { return (timeLine().Grafiek->graph(s)->data()->constEnd() - 1)->value; }
    QDateTime now{QDate(2013, 5, 17), QTime(10, 0)};
    std::unique_ptr<Windows> w;
};
}

TEST_F(TimeLineWin, ChartTextsAndSeries)
{
    QCustomPlot *p = timeLine().Grafiek;
    EXPECT_EQ(timeLine().windowTitle(), "TimeLine");
    auto *title = qobject_cast<QCPTextElement *>(p->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "HXQ PRO measurements of the past 8h.");
    EXPECT_EQ(p->xAxis->label(), "Time");
    EXPECT_EQ(p->yAxis->label(), "Temperatur in C, RPM in tr/min");
    const struct { const char *name; quint32 colour; } series[] = {
        {"T Room", 0x0000FF}, {"T Water", 0x0080FF}, {"RPM activator", 0x808040}, {"T Setpoint", 0x00FF00}};
    ASSERT_EQ(p->graphCount(), 4);
    ASSERT_EQ(p->legend->itemCount(), 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(p->graph(s)->name(), series[s].name);
        EXPECT_EQ(toBgr(p->graph(s)->pen().color()), series[s].colour);
        EXPECT_EQ(p->graph(s)->pen().width(), 2);
        // Before the first step the graphs hold 3000 points. The first step replaces them with the
        // store's 2880, as the tracking test checks.
        EXPECT_EQ(p->graph(s)->data()->size(), 3000);
    }
    EXPECT_FALSE(timeLine().TrackValues->isChecked());
    EXPECT_FALSE(timeLine().Timer1->isActive());
}

TEST_F(TimeLineWin, TrackingStepsAtOnceAndOnlyWhileConnected)
{
    // Has to come before the click, because ticking the box makes a step at once and a step is
    // refused without a connection.
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    QTest::mouseClick(timeLine().TrackValues, Qt::LeftButton);
    EXPECT_TRUE(timeLine().Timer1->isActive());
    EXPECT_EQ(timeLine().Timer1->interval(), 10000);
    EXPECT_EQ(timeLine().Grafiek->graph(0)->data()->size(), 2880);
    EXPECT_EQ(lastPoint(0), 0.0);
    now = now.addSecs(10);
    timeLine().Timer1Timer();
    EXPECT_EQ(lastPoint(0), 21.5);
    EXPECT_EQ(lastPoint(2), 1100.0);   // the fan speed on the same axis
    // The temperatures are far smaller, so the shared axis must stretch to keep the fan speed in
    // view.
    EXPECT_GE(timeLine().Grafiek->yAxis->range().upper, 1100.0);
    // Unticking stops the timer after one last step.
    form().link->live().current().UnitInfo.fAvgRoomTemperature = 19;
    QTest::mouseClick(timeLine().TrackValues, Qt::LeftButton);
    EXPECT_FALSE(timeLine().Timer1->isActive());
    // The step made by unticking pushes the 21.5 of slot 2879 one place to the left. The 19 set
    // just before is only pending.
    EXPECT_EQ(timeLine().store().value(TimeLineStore::TRoom, 2878), 21.5f);
    // Link down: the chart stays as it was.
    form().link->setConnectionStatus(ConnectionStatus::Disconnected);
    form().link->live().current().UnitInfo.fAvgRoomTemperature = 30;
    // Two ticks, because one accepted step would show the pending 19 and a second one the 30.
    // Neither may reach the chart.
    timeLine().Timer1Timer();
    timeLine().Timer1Timer();
    EXPECT_EQ(lastPoint(0), 21.5);
}

TEST_F(TimeLineWin, LegendCheckBoxHidesASeries)
{
    timeLine().resize(818, 623);
    timeLine().show();
    // The legend gets its place during a replot, and the click position below is taken from that
    // layout.
    timeLine().Grafiek->replot();
    QCPAbstractLegendItem *item = timeLine().Grafiek->legend->item(1);
    const QPoint at = item->outerRect().center();
    QTest::mouseClick(timeLine().Grafiek, Qt::LeftButton, {}, at);
    EXPECT_FALSE(timeLine().Grafiek->graph(1)->visible());
    QTest::mouseClick(timeLine().Grafiek, Qt::LeftButton, {}, at);
    EXPECT_TRUE(timeLine().Grafiek->graph(1)->visible());
    timeLine().hide();
}

TEST_F(TimeLineWin, PrintsReadablyOnALandscapePageWithoutPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    timeLine().Timer1Timer();
    // The second step makes the first sample visible and sets the end of the axis to 10:00:10.
    // Eight hours earlier is 02:00:10 and the middle is 06:00:10, the two clock labels looked for
    // in the print.
    now = now.addSecs(10);
    timeLine().Timer1Timer();
    const QString pdf = folder.file("timeline.pdf");
    TestSupport::dialogs().pushFile(pdf);
    EXPECT_EQ(timeLine().BitBtn6Click(), pdf);
    EXPECT_TRUE(TestSupport::readableChart(pdf, "HXQ PRO measurements of the past 8h.",
                                           {"Time", "Temperatur in C, RPM in tr/min", "02:00:10", "06:00:10", "1000",
                                            "T Room", "T Water", "RPM activator", "T Setpoint"}));
    // No file chosen: nothing printed.
    EXPECT_EQ(timeLine().BitBtn6Click(), QString());
}

// A disk that fills up while the print is written (a process file-size limit stands for it): the
// user is told, and a file already under that name is left as it was.
TEST_F(TimeLineWin, APrintThatCannotBeWrittenSaysSoAndLeavesTheOldFile)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    timeLine().Timer1Timer();
    const QString pdf = folder.file("timeline.pdf");
    TestSupport::writeFile(pdf, "an earlier print");
    // Leaves only the messages of this print for the check at the end.
    TestSupport::dialogs().clear();
    TestSupport::dialogs().pushFile(pdf);

    // By default this signal ends the process when a write passes the limit. Once ignored, the
    // write fails with an error that the program can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, to 2048 bytes. The hard limit stays, so the process may
    // raise the soft one again.
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString printed = timeLine().BitBtn6Click();
    // Restored before the checks, because the limit holds for the whole process and would also hit
    // files written by later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(printed, QString());
    EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList({"The time line could not be printed."}));
    EXPECT_EQ(TestSupport::readFile(pdf), "an earlier print");
}

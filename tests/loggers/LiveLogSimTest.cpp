// A live run against the simulated controller: the logging timer writes the daily log, which
// is read back as a spreadsheet reads a tab-separated text file; then what the controller sent
// is replayed as a remote logger's recording into a day log.
#include "../link/ReplyBuilder.h"
#include "../mainwindow/MainWindowFixture.h"
#include "Cp1252.h"
#include "LogLine.h"
#include "LogfilesGroup.h"
#include "Loggers.h"
#include "Simulator.h"
#include <QRegularExpression>
#include <fstream>

using namespace MwTest;

namespace {
// Rows and cells as a spreadsheet's text import sees them: records end with CR (a lone CR is a
// line end), cells are split at TAB, the text is Windows-1252.
QList<QStringList> readSheet(const QString &path)
{
    const QString text = Cp1252::decode(TestSupport::readFile(path));
    QList<QStringList> rows;
    for (const QString &record : text.split('\r', Qt::SkipEmptyParts)) rows << record.split('\t');
    return rows;
}

class LiveLog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        unit = sim.addUnit({5, 'A', "2.2", 1});
        sim.updateState(unit, [](hxqsim::UnitState &s) {
            s.roomTemp = 19.5;
            s.fanSpeed = 850;
            s.mode = 4;
        });
        ASSERT_TRUE(sim.start());
        w = start(UserLevel::Developer);
        LinkController::LineSettings s;
        s.port = QString::fromStdString(sim.devicePath());
        ASSERT_TRUE(form().link->OpenRelaisBoxCommunictionPortClick(s));
    }
    // Poll ticks until the display shows the unit.
    void connect()
    {
        form().state.nInfoCounter = 5;   // the next tick asks for information
        form().Timer1Timer();
        ASSERT_TRUE(TestSupport::waitUntil([] { return form().state.nInfoCounter == 1; }, 5000));
        form().Timer1Timer();   // "CONNECTED"
        form().Timer1Timer();   // the display refresh of the connected unit
        ASSERT_EQ(text("dspRoomTemerature"), "19.5");
    }
    hxqsim::Simulator sim;
    int unit = 0;
    std::unique_ptr<Windows> w;
};
}

TEST_F(LiveLog, DailyLogOfALiveRunOpensAsASheet)
{
    connect();
    // The logging timer, at a short period, writes three lines.
    const QString daily = form().state.sLogfilesDir + QDate::currentDate().toString("yyyy_MM_dd") + "_RIDEDI_Logdata.xls";
    form().LogfileTimer->setInterval(50);
    form().LogfileTimer->start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readSheet(daily).size() >= 4; }, 5000));
    form().LogfileTimer->stop();
    EXPECT_EQ(loggers().group.dspLogfile->text(), QFileInfo(daily).fileName());

    const QList<QStringList> rows = readSheet(daily);
    const QByteArray raw = TestSupport::readFile(daily);
    EXPECT_FALSE(raw.contains('\n'));
    EXPECT_TRUE(raw.endsWith("\t\r"));
    const QStringList header = rows[0];
    ASSERT_EQ(header.size(), LogLine::FieldCount + 1);
    EXPECT_EQ(header.last(), "");
    const QRegularExpression date(R"(^\d{4}/\d{2}/\d{2}$)"), time(R"(^\d{2}:\d{2}:\d{2}$)");
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        ASSERT_EQ(row.size(), header.size()) << r;
        EXPECT_TRUE(date.match(row[0]).hasMatch()) << row[0].toStdString();
        EXPECT_TRUE(time.match(row[1]).hasMatch()) << row[1].toStdString();
        auto cell = [&](const char *title) { return row[header.indexOf(title)]; };
        EXPECT_EQ(cell("dspRoomTemerature"), "19.5");
        EXPECT_EQ(cell("dspVentilatorSpeed"), "850");
        EXPECT_EQ(cell("dspMyNetworkID"), "5");
        EXPECT_EQ(cell("dspMyNetworkGroupID"), "A");
        EXPECT_EQ(cell("dspVersionInfo"), "2.2");
        // Every cell but the texts reads as a number.
        for (int c = 2; c < row.size() - 1; ++c) {
            const QString &t = header[c];
            if (t == "dspTemperatureTrend" || t == "sdpVentilatorTypeSelected" || t == "dspMyNetworkGroupID" ||
                t == "dspAnalogInput" || t == "dspConnectorPins" || t == "dspAutoboostCounter")
                continue;
            bool ok = false;
            row[c].toDouble(&ok);
            EXPECT_TRUE(ok) << t.toStdString() << " = '" << row[c].toStdString() << "'";
        }
    }
}

TEST_F(LiveLog, WhatTheControllerSentReplaysIntoADayLog)
{
    connect();
    form().state.nInfoCounter = 5;
    form().Timer1Timer();
    ASSERT_TRUE(TestSupport::waitUntil([] { return form().state.nInfoCounter == 1; }, 5000));
    form().link->CloseRelaisBoxCommunictionPortClick();

    // The recording: every frame the controller sent, one a line.
    QByteArray recording;
    int sets = 0;
    for (const auto &e : sim.transcript()) {
        if (e.direction != hxqsim::Direction::ToProgram) continue;
        recording += QByteArray::fromStdString(e.frame) + "\r\n";
        if (QByteArray::fromStdString(e.frame).contains("INF099")) ++sets;
    }
    ASSERT_EQ(sets, 2);
    TestSupport::writeFile(folder.file("remote.log"), recording);
    TestSupport::dialogs().pushFile(folder.file("remote.log"));
    ASSERT_EQ(loggers().Button1Click(), RemoteReplay::Result::Ended);

    const QList<QStringList> rows = readSheet(form().state.sLogfilesDir + LogLine::replayFileName(0));
    ASSERT_EQ(rows.size(), 1 + sets);
    EXPECT_EQ(rows[1][0], "Day_000");
    EXPECT_EQ(rows[1][1], "00:00:10");
    EXPECT_EQ(rows[2][1], "00:00:20");
    EXPECT_EQ(rows[2][rows[0].indexOf("dspRoomTemerature")], "19.5");
}

TEST_F(LiveLog, AReplayNeverReachesTheLiveLogWhileTheControllerIsPolled)
{
    sim.updateState(unit, [](hxqsim::UnitState &s) { s.infOverride[92] = "412.4"; });
    connect();
    // A recording of another unit with other values, long enough to take many event passes.
    QByteArray recording;
    for (int s = 0; s < 2000; ++s)
        for (int item = 1; item <= 99; ++item) {
            QByteArray value = "0";
            if (item == 3) value = "23.0";
            if (item == 29) value = "23.5";
            if (item == 32) value = "1";
            if (item == 51) value = "9";
            if (item == 92) value = "777.8";
            recording += "<" + TestReply::data(9, "INF", item, value) + ">\r\n";
        }
    TestSupport::writeFile(folder.file("remote.log"), recording);

    const QString daily = form().state.sLogfilesDir + QDate::currentDate().toString("yyyy_MM_dd") + "_RIDEDI_Logdata.xls";
    int replayedSets = 0;
    QObject::connect(&form().link->replayUnits(), &LiveUnits::informationSetCompleted, [&] {
        if (++replayedSets % 250 == 0) loggers().LogfileTimerTimer();   // a logging tick during the import
    });
    QList<bool> pollChanges;
    QObject::connect(form().link, &LinkController::pollSwitchChanged, [&](bool on) { pollChanges << on; });
    form().Timer1->start();   // the poll goes on meanwhile
    TestSupport::dialogs().pushFile(folder.file("remote.log"));
    ASSERT_EQ(loggers().Button1Click(), RemoteReplay::Result::Ended);
    EXPECT_EQ(replayedSets, 2000);
    EXPECT_TRUE(form().state.bPollSwitch);
    EXPECT_TRUE(pollChanges.isEmpty());
    // The first live line after the import.
    form().Timer1Timer();
    loggers().LogfileTimerTimer();
    form().Timer1->stop();

    const QList<QStringList> live = readSheet(daily);
    ASSERT_GE(live.size(), 1 + 8 + 1);   // the header, a line every 250 sets, the line after
    const QStringList &header = live[0];
    for (int r = 1; r < live.size(); ++r) {
        EXPECT_EQ(live[r][header.indexOf("dspRoomTemerature")], "19.5") << r;
        EXPECT_EQ(live[r][header.indexOf("dspMyNetworkID")], "5") << r;
        EXPECT_EQ(live[r][header.indexOf("CO2")], "412.4") << r;
    }
    const QList<QStringList> replayed = readSheet(form().state.sLogfilesDir + LogLine::replayFileName(0));
    ASSERT_EQ(replayed.size(), 1 + 2000);
    for (int r : {1, 1000, 2000}) {
        EXPECT_EQ(replayed[r][header.indexOf("dspRoomTemerature")], "23.5") << r;
        EXPECT_EQ(replayed[r][header.indexOf("dspMyNetworkID")], "9") << r;
        EXPECT_EQ(replayed[r][header.indexOf("CO2")], "777.8") << r;
    }
    // The live unit's record holds no replayed value.
    EXPECT_FLOAT_EQ(form().link->live().unit(5).UnitInfo.fRoomTemperature, 19.5f);
    EXPECT_FLOAT_EQ(form().link->live().unit(9).UnitInfo.fRoomTemperature, 0);
}

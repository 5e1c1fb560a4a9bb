// Layout of the data log and the replay log, and the logger's files, dates and failures.
#include "DataLogger.h"
#include "DateTimeFormat.h"
#include "LogLine.h"
#include "TestSupport.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
const char *const kHeader =
    "Date\tTime\tdspHeatingSetpoint\tdspnTModultateTemperature\tdspnHeatingDeadband\tdspDeadbandRoomActive\t"
    "dspnTInletMin\tdspInletDeadband\tdspDeadBandInletActive\tdspBoostQueTime\tdspBoostTime\tdspPWMComfort\t"
    "dspPWMBoost\tdspComfortStateActive\tdspBoostStatus\tdspHeatingBoostTimeToGo\tdspHeatingBoostTime1\t"
    "dspHeatingBoostTime2\tdspBoostQueTimeToGo\tdspBoostQueTimeLoaded\tdspPWMCoolingStand1\tdspPWMCoolingStand2\t"
    "dspPWMCoolingStand3\tdspMinDTTroomTinlet\tdspCoolingDeadbandTInletActive\tsdpStartupMode\tdspHeatingEnabled\t"
    "dspCoolingEnabled\tdspButtonEnabled\tdspBlowResidualHeat\tsdpFrostprotectionEnabled\tdspFrostprotectionTemp\t"
    "dspFrostprotectionDeadband\tdspDeadbandFrostprotectionActive\tdspnMinVentilatorPWM\tsdpVentilatorTypeSelected\t"
    "dspMyNetworkID\tdspMyNetworkGroupID\tdspSendChangeToNetwork\tdspTemperatureDipswitchSelected\t"
    "dspVentilatorDipswitchSelected\tdspVentilatorSpeed\tdspInletTemperature\tdspRoomTemerature\tdspSampleCounter\t"
    "dspTemperatureTrend\tdspAvgRoomTemerature\tdspAvgInletTemerature\tdspVersionInfo\tdspOutput1\tdspOutput2\t"
    "dspStatus\tdspAnalogInput\tdspPipesystem\tdspConnectorPins\tdspThermostatModeHeatingActive\t"
    "dspThermostatHeatingDeadband\tdspThermostatHeatingDeadbandActive\tdspThermostatModeCoolingActive\t"
    "dspThermostatCoolingDeadband\tdspThermostatCoolingDeadbandActive\tbRemoteModeActive\tfRemoteSetpoint\t"
    "fRemoteTemperature\tbRemoteValve\tnRemoteCounter\tnAnalogInputValue\tnWindowContact\tdspAutoboostEnabled\t"
    "dspAutoboostStrartEnabled\tdspAutoboostDeadband\tdspAutoboostWaitTime\tdspAutoboostCounter\t"
    "dspAutoTSetModeActive\tdspAutoTSetCounter1\tdspAutoTSetCounter2\tdspAutoTSetMem\tdspAvgRoomTemeratureXTime\t"
    "dspAutoTSetPWMExtra\tdspAutoTSetTKMin\tdspAutologModeActive\tdspProdYearWeek\tdspProdBatch\tdpsProdSerialNr\t"
    "CO2Average\tCO2\tVentilationPWM\tVOCAverage\tVOC\t\r";

int displayIndex(const char *name)
{
    const auto &f = LogLine::displayFields();
    for (size_t k = 0; k < f.size(); ++k)
        if (qstrcmp(f[k].name, name) == 0) return int(k);
    return -1;
}

// Field n (1-based) of a line without its TAB CR end.
QString field(const QByteArray &line, int n)
{
    return QString::fromLatin1(line).split('\t').value(n - 1);
}
}

TEST(LogLayout, HeaderByteForByte)
{
    EXPECT_EQ(LogLine::header(), QByteArray(kHeader));
    EXPECT_EQ(LogLine::displayFields().size(), 75u);
}

TEST(LogLayout, DataLineFieldsAndTransforms)
{
    QStringList texts;
    for (const auto &f : LogLine::displayFields()) texts << QString::fromLatin1(f.name) + "?";
    const struct { const char *display; const char *text; const char *written; } cases[] = {
        {"dspDeadbandRoomActive", "YES", "1"},       {"dspDeadbandRoomActive", "Yes", "0"},
        {"dspDeadbandRoomActive", "NO", "0"},        {"dspBoostStatus", "NOT ACTIVE", "0"},
        {"dspBoostStatus", "IN QUE", "3"},           {"dspBoostStatus", "COUNTDWN1", "1"},
        {"dspBoostStatus", "COUNTDWN2", "2"},        {"dspBoostStatus", "", "99"},
        {"dspBoostStatus", "in que", "99"},          {"dspPWMCoolingStand2", "DISABLED", "-1"},
        {"dspPWMCoolingStand3", "45", "45"},         {"dspInletTemperature", "NOT CONNECTED", "-1"},
        {"dspRoomTemerature", "21.5", "21.5"},       {"dspOutput1", "ON", "1"},
        {"dspOutput2", "OFF", "0"},                  {"dspAutologModeActive", "YES", "1"},
        {"dpsProdSerialNr", "01234", "01234"},       {"dspTemperatureTrend", "", ""},
    };
    HXQPLUSUNITS unit;
    unit.UnitInfo.bRemoteModeActive = 1;
    unit.fRemoteSetpoint = 21.125f;
    unit.fRemoteTemperature = -3.5f;
    unit.UnitInfo.bRemoteValve = 2;
    unit.UnitInfo.nRemoteCounter = 25;
    unit.UnitInfo.nAnalogInputValue = -7;
    unit.UnitInfo.nWindowContact = 1;
    MainState state;
    state.CO2Average = 400.04f;
    state.CO2 = 412.36f;
    state.VentilationPWM = 0;
    state.VOCAverage = 2.25f;
    state.VOC = -1.25f;
    for (const auto &c : cases) {
        QStringList t = texts;
        t[displayIndex(c.display)] = QString::fromLatin1(c.text);
        const QByteArray line = LogLine::line("2013/05/17", "09:05:00", t, unit, state);
        ASSERT_TRUE(line.endsWith("\t\r"));
        EXPECT_FALSE(line.contains('\n'));
        const QStringList fields = QString::fromLatin1(line.chopped(2)).split('\t');
        ASSERT_EQ(fields.size(), LogLine::FieldCount);
        const QStringList titles = QString::fromLatin1(LogLine::header().chopped(2)).split('\t');
        EXPECT_EQ(fields[titles.indexOf(c.display)], c.written) << c.display << " " << c.text;
        // Every other display field is its own display's text.
        EXPECT_EQ(fields[titles.indexOf("dspHeatingSetpoint")], "dspHeatingSetpoint?");
        EXPECT_EQ(fields[titles.indexOf("dspAutoTSetTKMin")], "dspAutoTSetTKMin?");
    }
    const QByteArray line = LogLine::line("2013/05/17", "09:05:00", texts, unit, state);
    const QStringList expected = {"1", "21.13", "-3.50", "0", "25.00", "-7.00", "1.00"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(field(line, 62 + k), expected[k]) << 62 + k;
    const QStringList last = {"400.0", "412.4", "0.0", "2.3", "-1.3"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(field(line, 85 + k), last[k]) << 85 + k;
    EXPECT_EQ(field(line, 1), "2013/05/17");
    EXPECT_EQ(field(line, 2), "09:05:00");
}

TEST(LogLayout, FileNames)
{
    DateTimeFormat::setShortDatePattern("YYYY_MM_DD");
    EXPECT_EQ(LogLine::dailyFileName(QDate(2013, 5, 7)), "2013_05_07_RIDEDI_Logdata.xls");
    EXPECT_EQ(LogLine::replayFileName(5), "Day_005_RIDEDI_RemoteLogger_Logdata.xls");
    EXPECT_EQ(LogLine::replayFileName(999), "Day_999_RIDEDI_RemoteLogger_Logdata.xls");
    DateTimeFormat::resetDefaults();
}

namespace {
class FakeHost : public DataLogger::Host {
public:
    QStringList displayTexts() override
    {
        QStringList t;
        for (size_t k = 0; k < LogLine::displayFields().size(); ++k) t << "0";
        return t;
    }
    void setLogfileName(const QString &n) override { logfile = n; }
    void setProgressText(const QString &t) override { progress = t; }
    void reportWriteFailure(const QString &m) override { failures << m; }
    QString logfile = "none", progress;
    QStringList failures;
};

class Logger : public ::testing::Test {
protected:
    void SetUp() override
    {
        DateTimeFormat::resetDefaults();
        state.setBaseDir(folder.path());
        QDir().mkpath(state.sLogfilesDir);
    }
    void TearDown() override { DateTimeFormat::resetDefaults(); }
    QList<QByteArray> lines(const QString &name)
    {
        QList<QByteArray> l = TestSupport::readFile(state.sLogfilesDir + name).split('\r');
        EXPECT_TRUE(l.last().isEmpty());
        l.removeLast();
        return l;
    }
    TestSupport::StartFolder folder;
    MainState state;
    FakeHost host;
    QDateTime now{QDate(2013, 5, 17), QTime(23, 59, 55)};
    DataLogger logger{state, host, [this] { return now; }};
};
}

TEST_F(Logger, DailyFileGetsItsHeaderOnceAndANewFileAfterMidnight)
{
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    now = now.addSecs(4);
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    now = now.addSecs(10);   // 00:00:09 of the next day
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);

    const auto day1 = lines("2013_05_17_RIDEDI_Logdata.xls");
    ASSERT_EQ(day1.size(), 3);
    EXPECT_EQ(day1[0] + '\r', QByteArray(kHeader));
    EXPECT_TRUE(day1[1].startsWith("2013/05/17\t23:59:55\t"));
    EXPECT_TRUE(day1[2].startsWith("2013/05/17\t23:59:59\t"));
    const auto day2 = lines("2013_05_18_RIDEDI_Logdata.xls");
    ASSERT_EQ(day2.size(), 2);
    EXPECT_EQ(day2[0] + '\r', QByteArray(kHeader));
    EXPECT_TRUE(day2[1].startsWith("2013/05/18\t00:00:09\t"));
    EXPECT_EQ(host.logfile, "2013_05_18_RIDEDI_Logdata.xls");
    // The pattern the logger leaves for every other date of the program.
    EXPECT_EQ(DateTimeFormat::shortDatePattern(), "YYYY_MM_DD");
    EXPECT_EQ(DateTimeFormat::dateSeparator(), '/');
    EXPECT_EQ(DateTimeFormat::timeSeparator(), ':');
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath());
}

TEST_F(Logger, FileDeletedBetweenTicksIsMadeAgainWithItsHeader)
{
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    ASSERT_TRUE(QFile::remove(state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    const auto l = lines("2013_05_17_RIDEDI_Logdata.xls");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0] + '\r', QByteArray(kHeader));
}

TEST_F(Logger, LiveTickWritesNothingWhileAReplayRuns)
{
    logger.setReplayRunning(true);
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    EXPECT_TRUE(QDir(state.sLogfilesDir).isEmpty());
    EXPECT_EQ(host.logfile, "none");
}

TEST_F(Logger, ReplayClockAndDayRoll)
{
    state.fReplayClock = QTime(0, 0);
    state.fReplayDayEnd = QTime(23, 59, 49);
    state.nReplayDay = 4;
    ASSERT_EQ(logger.writeReplayLine(), DataLogger::Write::Done);
    EXPECT_EQ(host.progress, "Reading file : Day 004 00:00:10");
    state.fReplayClock = QTime(23, 59, 30);
    ASSERT_EQ(logger.writeReplayLine(), DataLogger::Write::Done);
    ASSERT_EQ(logger.writeReplayLine(), DataLogger::Write::Done);
    EXPECT_EQ(state.nReplayDay, 5);
    EXPECT_EQ(host.progress, "Reading file : Day 005 00:00:00");

    const auto day4 = lines("Day_004_RIDEDI_RemoteLogger_Logdata.xls");
    ASSERT_EQ(day4.size(), 3);
    EXPECT_EQ(day4[0] + '\r', QByteArray(kHeader));
    EXPECT_TRUE(day4[1].startsWith("Day_004\t00:00:10\t"));
    EXPECT_TRUE(day4[2].startsWith("Day_004\t23:59:40\t"));
    const auto day5 = lines("Day_005_RIDEDI_RemoteLogger_Logdata.xls");
    ASSERT_EQ(day5.size(), 2);
    EXPECT_TRUE(day5[1].startsWith("Day_005\t00:00:00\t"));
    // The daily file's name is shown also for replay lines; the daily file itself is untouched.
    EXPECT_EQ(host.logfile, "2013_05_17_RIDEDI_Logdata.xls");
    EXPECT_FALSE(QFile::exists(state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
}

TEST_F(Logger, FailedWritesAreReportedOnceAndLoggingGoesOn)
{
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    host.logfile = "kept";
    // The folder is gone: reported once, the name shown stays.
    ASSERT_TRUE(QDir(state.sLogfilesDir).removeRecursively());
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Failed);
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Failed);
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(host.failures[0].contains("2013_05_17_RIDEDI_Logdata.xls")) << host.failures[0].toStdString();
    EXPECT_EQ(host.logfile, "kept");
    // Back: the next tick writes again; a later failure is reported again.
    ASSERT_TRUE(QDir().mkpath(state.sLogfilesDir));
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    EXPECT_EQ(lines("2013_05_17_RIDEDI_Logdata.xls").size(), 2);
    // A full disk: the write itself fails.
    ASSERT_TRUE(QFile::remove(state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    ASSERT_TRUE(QFile::link("/dev/full", state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Failed);
    ASSERT_EQ(host.failures.size(), 2);
    EXPECT_TRUE(host.failures[1].contains("No space left")) << host.failures[1].toStdString();
    // A replay line that cannot be written fails the same way.
    state.nReplayDay = 7;
    ASSERT_TRUE(QFile::link("/dev/full", state.sLogfilesDir + LogLine::replayFileName(7)));
    EXPECT_EQ(logger.writeReplayLine(), DataLogger::Write::Failed);
}

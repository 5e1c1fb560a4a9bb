// Layout of the data log and the replay log, and the logger's files, dates and failures.
#include "DataLogger.h"
#include "DateTimeFormat.h"
#include "LogLine.h"
#include "TestSupport.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Checks the tab-separated log format first on LogLine alone, with no file involved, and then
// through DataLogger writing real files in a temporary folder. Values go from a unit record into a
// LiveDisplay by show(), and LogLine::line() joins those texts with columns read straight from the
// record and the air values. The Logger fixture supplies a settable clock, the shared program
// state and a host that records what it is told. The date pattern is shared by the whole process,
// so tests that touch it restore the defaults. The literal here is the expected header: 89 titles,
// a TAB after each, then CR.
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

// Field n (1-based) of a line without its TAB CR end.
QString field(const QByteArray &line, int n)
{
    // value() gives an empty string for a position past the end, so a short line fails a
    // comparison instead of stopping the run. A line that still has its TAB CR end works too,
    // since the end only adds one piece after field 89.
    return QString::fromLatin1(line).split('\t').value(n - 1);
}
}

TEST(LogLayout, HeaderByteForByte)
{
    // The comparison takes in the closing TAB and CR, and the odd spellings in the titles are part
    // of the format.
    EXPECT_EQ(LogLine::header(), QByteArray(kHeader));
    int shown = 0;
    // Each comparison adds 1 or 0. The 75 shown columns are fields 3 to 61 and 69 to 84; with
    // date, time, seven record columns and five air columns that makes 89.
    for (int k = 0; k < LiveFields::LogColumns; ++k) shown += LiveFields::field(k).kind == LiveFields::Kind::Shown;
    EXPECT_EQ(shown, 75);
}

// Each case changes one thing in a copy of a common record, so cases cannot influence one another.
// The columns that do not come from the display are checked once afterwards, by position.
TEST(LogLayout, DataLineFieldsFromTheRecord)
{
    using Set = void (*)(HXQPLUSUNITS &);
    // The cases fix the conversion rules. A flag counts as on for 1 but not for 2, an unknown
    // boost status becomes 99, and a disconnected inlet sensor gives -1 even though the record
    // holds 40. Cooling stand 2 gives -1 with the dipswitch at 2, while stand 3 gives its 45 with
    // the dipswitch at 3. The serial number is padded to five digits, and 21.25, an exact tie in
    // binary, rounds up to 21.3.
    const struct { const char *column; Set set; const char *written; } cases[] = {
        {"dspDeadbandRoomActive", [](HXQPLUSUNITS &u) { u.bDeadbandRoomActive = 1; }, "1"},
        {"dspDeadbandRoomActive", [](HXQPLUSUNITS &u) { u.bDeadbandRoomActive = 2; }, "0"},
        {"dspDeadbandRoomActive", [](HXQPLUSUNITS &u) { u.bDeadbandRoomActive = 0; }, "0"},
        {"dspBoostStatus", [](HXQPLUSUNITS &u) { u.UnitInfo.sBoostStatus = "NOT ACTIVE"; }, "0"},
        {"dspBoostStatus", [](HXQPLUSUNITS &u) { u.UnitInfo.sBoostStatus = "IN QUE"; }, "3"},
        {"dspBoostStatus", [](HXQPLUSUNITS &u) { u.UnitInfo.sBoostStatus = "COUNTDWN1"; }, "1"},
        {"dspBoostStatus", [](HXQPLUSUNITS &u) { u.UnitInfo.sBoostStatus = "COUNTDWN2"; }, "2"},
        {"dspBoostStatus", [](HXQPLUSUNITS &u) { u.UnitInfo.sBoostStatus = ""; }, "99"},
        {"dspPWMCoolingStand2", [](HXQPLUSUNITS &u) { u.UnitInfo.nVentilatorDipswitch = 2; u.nPWMCoolingStand2 = 45; }, "-1"},
        {"dspPWMCoolingStand3", [](HXQPLUSUNITS &u) { u.UnitInfo.nVentilatorDipswitch = 3; u.nPWMCoolingStand3 = 45; }, "45"},
        {"dspInletTemperature", [](HXQPLUSUNITS &u) { u.UnitInfo.bInletSensorConnected = 0; u.UnitInfo.fInletTemperature = 40; }, "-1"},
        {"dspRoomTemerature", [](HXQPLUSUNITS &u) { u.UnitInfo.bRoomSensorConnected = 1; u.UnitInfo.fRoomTemperature = 21.5f; }, "21.5"},
        {"dspOutput1", [](HXQPLUSUNITS &u) { u.UnitInfo.bOutput1 = 1; }, "1"},
        {"dspOutput2", [](HXQPLUSUNITS &u) { u.UnitInfo.bOutput2 = 0; }, "0"},
        {"dspAutologModeActive", [](HXQPLUSUNITS &u) { u.UnitInfo.bAutologModeActive = 1; }, "1"},
        {"dpsProdSerialNr", [](HXQPLUSUNITS &u) { u.UnitInfo.nProdSerialNr = 1234; }, "01234"},
        {"dspTemperatureTrend", [](HXQPLUSUNITS &u) { u.UnitInfo.sTemperatureTrend = ""; }, ""},
        {"dspHeatingSetpoint", [](HXQPLUSUNITS &u) { u.fSetpointTemp = 21.25f; }, "21.3"},
    };
    HXQPLUSUNITS unit;
    unit.UnitInfo.bRemoteModeActive = 1;
    // 21.125 is exact in binary, so the expected "21.13" shows a tie rounded away from zero at two
    // decimals.
    unit.fRemoteSetpoint = 21.125f;
    unit.fRemoteTemperature = -3.5f;
    // A value of 2 again, to show that the flag columns taken from the record also write "0" for
    // it.
    unit.UnitInfo.bRemoteValve = 2;
    unit.UnitInfo.nRemoteCounter = 25;
    unit.UnitInfo.nAnalogInputValue = -7;
    unit.UnitInfo.nWindowContact = 1;
    AirValues air;
    air.CO2Average = 400.04f;
    air.CO2 = 412.36f;
    air.VentilationPWM = 0;
    air.VOCAverage = 2.25f;
    // A negative tie: -1.25 must become -1.3, away from zero, just as 2.25 becomes 2.3.
    air.VOC = -1.25f;
    // Cutting off TAB CR before the split avoids an extra last piece, so the number of titles
    // equals the number of fields.
    const QStringList titles = QString::fromLatin1(LogLine::header().chopped(2)).split('\t');
    for (const auto &c : cases) {
        HXQPLUSUNITS u = unit;
        c.set(u);
        LiveDisplay shown;
        shown.show(u, air);
        const QByteArray line = LogLine::line("2013/05/17", "09:05:00", shown, u, air);
        // Must hold before chopped(2) below, which would otherwise cut away real data unnoticed.
        ASSERT_TRUE(line.endsWith("\t\r"));
        EXPECT_FALSE(line.contains('\n'));
        const QStringList fields = QString::fromLatin1(line.chopped(2)).split('\t');
        ASSERT_EQ(fields.size(), LogLine::FieldCount);
        // The value is found through the position of its title, so this also fails when header and
        // data line disagree on column order.
        EXPECT_EQ(fields[titles.indexOf(c.column)], c.written) << c.column;
    }
    LiveDisplay shown;
    shown.show(unit, air);
    const QByteArray line = LogLine::line("2013/05/17", "09:05:00", shown, unit, air);
    // Fields 62 to 68 in order. Flags are written as 1 or 0, while the numbers get two decimals
    // even when they are whole, so the counter 25 reads "25.00".
    const QStringList expected = {"1", "21.13", "-3.50", "0", "25.00", "-7.00", "1.00"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(field(line, 62 + k), expected[k]) << 62 + k;
    // Fields 85 to 89, the air values, have one decimal: 400.04 gives 400.0 and 412.36 gives
    // 412.4.
    const QStringList last = {"400.0", "412.4", "0.0", "2.3", "-1.3"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(field(line, 85 + k), last[k]) << 85 + k;
    EXPECT_EQ(field(line, 1), "2013/05/17");
    EXPECT_EQ(field(line, 2), "09:05:00");
}

// A line has two sources: the texts last shown and the record passed in. The test lets them drift
// apart on purpose to pin down which column follows which.
TEST(LogLayout, ADeadLinkLogsTheBlankedDisplaysAndTheRecordAsItIsNow)
{
    HXQPLUSUNITS unit;
    unit.fSetpointTemp = 23;
    unit.UnitInfo.sBoostStatus = "IN QUE";
    unit.fRemoteSetpoint = 19.5f;
    LiveDisplay shown;
    const QStringList titles = QString::fromLatin1(LogLine::header().chopped(2)).split('\t');
    // Holds the display by reference, so each call sees its present state, while the record is
    // chosen per call. Date and time are dummies here, and the air values are defaults.
    auto column = [&](const HXQPLUSUNITS &now, const char *title) {
        return QString::fromLatin1(LogLine::line("d", "t", shown, now, {}).chopped(2)).split('\t')[titles.indexOf(title)];
    };
    // Before anything is shown, as after a dead link: "0", the boost status 99.
    EXPECT_EQ(column(unit, "dspHeatingSetpoint"), "0");
    EXPECT_EQ(column(unit, "dspBoostStatus"), "99");
    shown.show(unit, {});
    EXPECT_EQ(column(unit, "dspHeatingSetpoint"), "23.0");
    EXPECT_EQ(column(unit, "dspBoostStatus"), "3");
    // What is shown stays until the next refresh; the record's own columns follow the record.
    HXQPLUSUNITS later = unit;
    // One changed field of each kind: the setpoint reaches the log by way of the display, the
    // remote setpoint directly from the record.
    later.fSetpointTemp = 25;
    later.fRemoteSetpoint = 20;
    EXPECT_EQ(column(later, "dspHeatingSetpoint"), "23.0");
    EXPECT_EQ(column(later, "fRemoteSetpoint"), "20.00");
    // Blanking affects the display texts alone; the record still holds 25 and "IN QUE", yet the
    // log shows "0" and 99.
    shown.blank();
    EXPECT_EQ(column(later, "dspHeatingSetpoint"), "0");
    EXPECT_EQ(column(later, "dspBoostStatus"), "99");
    // A connector configuration outside 1 to 4 leaves the pins as they were shown.
    unit.UnitInfo.nConnectorConfig = 2;
    shown.show(unit, {});
    unit.UnitInfo.nConnectorConfig = 9;
    shown.show(unit, {});
    EXPECT_EQ(column(unit, "dspConnectorPins"), "FET FAN");
}

TEST(LogLayout, FileNames)
{
    // Daily names are built with the global short date pattern, so the test sets it itself instead
    // of relying on a logger having done so.
    DateTimeFormat::setShortDatePattern("YYYY_MM_DD");
    EXPECT_EQ(LogLine::dailyFileName(QDate(2013, 5, 7)), "2013_05_07_RIDEDI_Logdata.xls");
    // The day number is padded to three digits, which keeps the names in day order when sorted up
    // to day 999.
    EXPECT_EQ(LogLine::replayFileName(5), "Day_005_RIDEDI_RemoteLogger_Logdata.xls");
    EXPECT_EQ(LogLine::replayFileName(999), "Day_999_RIDEDI_RemoteLogger_Logdata.xls");
    DateTimeFormat::resetDefaults();
}

namespace {
// Stands in for the window: it keeps the latest name and progress text, but every failure message,
// so that repeated reports can be counted.
class FakeHost : public DataLogger::Host {
public:
    void setLogfileName(const QString &n) override { logfile = n; }
    void setProgressText(const QString &t) override { progress = t; }
    void reportWriteFailure(const QString &m) override { failures << m; }
    QString logfile = "none", progress;
    QStringList failures;
};

// The logger is declared last because it is built from the members above it, and its clock reads
// the member now at each call. A test moves time by assigning to now.
class Logger : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before and after each test, because the logger itself changes the global date
        // pattern.
        DateTimeFormat::resetDefaults();
        state.setBaseDir(folder.path());
        QDir().mkpath(state.sLogfilesDir);
    }
    void TearDown() override { DateTimeFormat::resetDefaults(); }
    QList<QByteArray> lines(const QString &name)
    {
        // Every record ends with CR, so the split leaves an empty last piece; anything in it would
        // be an unfinished record. The returned lines keep their final TAB but not the CR, which
        // is why header comparisons add it back.
        QList<QByteArray> l = TestSupport::readFile(state.sLogfilesDir + name).split('\r');
        EXPECT_TRUE(l.last().isEmpty());
        l.removeLast();
        return l;
    }
    TestSupport::StartFolder folder;
    MainState state;
    FakeHost host;
    // Five seconds before midnight, so a few added seconds are enough to reach the next day.
    QDateTime now{QDate(2013, 5, 17), QTime(23, 59, 55)};
    LiveDisplay shown;
    LiveUnits live, replay;
    DataLogger logger{state, shown, live, host, [this] { return now; }};
};
}

// The times written are 23:59:55, 23:59:59 and 00:00:09. The first two share a file with one
// header; the third opens a new file with a header of its own.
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
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(DateTimeFormat::dateToStr(moment.date()), "2026_03_07");
    EXPECT_EQ(DateTimeFormat::formatDateTime("dd/mm/yyyy", moment), "07/03/2026");   // date separator '/'
    EXPECT_EQ(DateTimeFormat::timeToStr(moment.time()), "09:05:04");
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath());
}

// The header depends on the file being there at each write, not on a memory of having written it.
// One header and one line remain, as the first line went with the deleted file.
TEST_F(Logger, FileDeletedBetweenTicksIsMadeAgainWithItsHeader)
{
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    ASSERT_TRUE(QFile::remove(state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    const auto l = lines("2013_05_17_RIDEDI_Logdata.xls");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0] + '\r', QByteArray(kHeader));
}

// Live and replay writes alternate, and one live write follows endReplay(), so a value leaking
// either way would show in one of the two files.
TEST_F(Logger, LiveAndReplayedLinesEachKeepToTheirOwnRecordAndFile)
{
    live.current().fSetpointTemp = 21;
    live.air().CO2 = 412.4f;
    shown.show(live.current(), live.air());
    replay.current().fSetpointTemp = 23;
    replay.air().CO2 = 777.8f;
    LiveDisplay replayShown;
    replayShown.show(replay.current(), replay.air());
    // Keeps both replay lines within day 0, so they land in a single file.
    state.fReplayDayEnd = QTime(23, 59, 49);
    ASSERT_EQ(logger.writeReplayLine(replayShown, replay), DataLogger::Write::Done);
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    ASSERT_EQ(logger.writeReplayLine(replayShown, replay), DataLogger::Write::Done);
    logger.endReplay();
    ASSERT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);

    const auto daily = lines("2013_05_17_RIDEDI_Logdata.xls");
    ASSERT_EQ(daily.size(), 3);
    const auto replayed = lines(LogLine::replayFileName(0));
    ASSERT_EQ(replayed.size(), 3);
    // Starts at 1 to skip the header. Field 3 comes from the display and field 86 from the air
    // values, so both routes into a line are covered.
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(field(daily[k], 3), "21.0");
        EXPECT_EQ(field(daily[k], 86), "412.4");
        EXPECT_EQ(field(replayed[k], 3), "23.0");
        EXPECT_EQ(field(replayed[k], 86), "777.8");
    }
}

// Each replay write moves the clock on by ten seconds before the line is made, so a start at
// 00:00:00 logs 00:00:10.
TEST_F(Logger, ReplayClockAndDayRoll)
{
    state.fReplayClock = QTime(0, 0);
    state.fReplayDayEnd = QTime(23, 59, 49);
    state.nReplayDay = 4;
    ASSERT_EQ(logger.writeReplayLine(shown, replay), DataLogger::Write::Done);
    EXPECT_EQ(host.progress, "Reading file : Day 004 00:00:10");
    // From here the next line is 23:59:40, still day 4. Ten seconds more would be 23:59:50, past
    // the day end of 23:59:49, so the day becomes 5 and the clock restarts at 00:00:00.
    state.fReplayClock = QTime(23, 59, 30);
    ASSERT_EQ(logger.writeReplayLine(shown, replay), DataLogger::Write::Done);
    ASSERT_EQ(logger.writeReplayLine(shown, replay), DataLogger::Write::Done);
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
    // A marker value: if a failed write announced its file name, this text would be replaced.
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
    // A success also ends the silence after the first report, which is why the later failure
    // counts as a second one.
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Done);
    // The folder was made anew and empty, so the file has a fresh header plus this one line.
    EXPECT_EQ(lines("2013_05_17_RIDEDI_Logdata.xls").size(), 2);
    // A full disk: the write itself fails.
    ASSERT_TRUE(QFile::remove(state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    // On Linux, /dev/full can be opened but refuses written data for lack of space, so this
    // reaches the failure after a successful open. The old file has to go first, since link() does
    // not replace an existing one.
    ASSERT_TRUE(QFile::link("/dev/full", state.sLogfilesDir + "2013_05_17_RIDEDI_Logdata.xls"));
    EXPECT_EQ(logger.writeLiveLine(), DataLogger::Write::Failed);
    ASSERT_EQ(host.failures.size(), 2);
    EXPECT_TRUE(host.failures[1].contains("No space left")) << host.failures[1].toStdString();
    // A replay line that cannot be written fails the same way.
    state.nReplayDay = 7;
    ASSERT_TRUE(QFile::link("/dev/full", state.sLogfilesDir + LogLine::replayFileName(7)));
    EXPECT_EQ(logger.writeReplayLine(shown, replay), DataLogger::Write::Failed);
}

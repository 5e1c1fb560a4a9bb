// Settings steps against the simulated controller: a table written into its memory and
// compared with it, and the ways a write or a comparison fails.
#include "DefaultTable.h"
#include "MemoryMap.h"
#include "SettingsMemory.h"
#include "SimFixture.h"
#include <QElapsedTimer>
#include <QPushButton>

using namespace SeqTest;

namespace {
// A cell that every write of all settings sends, at any user level; 80 in the default table.
const EEPromMap::Setting &changed() { return EEPromMap::ventilator(9, 0); }

class SettingsStep : public SeqSim {
protected:
    SettingsStep() { level = UserLevel::Customer; }   // the shortest write
    void SetUp() override
    {
        SeqSim::SetUp();
        identify();
        seq().show();   // a production run: the write asks nothing and compares nothing
        form().settingsMemory()->setTimeScale(0.1);
        QDir().mkpath(folder.file("line"));
        writeTable("table.hxqp", "81");
        TestSupport::dialogs().clear();
    }
    void TearDown() override
    {
        seq().hide();
        form().link->setClock({});
        SeqSim::TearDown();
    }
    // The default table with one ventilator value changed.
    QString writeTable(const QString &name, const QString &value)
    {
        QStringList lines = DefaultTable::lines();
        const int at = lines.indexOf(changed().key + "=80", lines.indexOf('[' + EEPromMap::ventilatorSection(9) + ']'));
        lines[at] = changed().key + '=' + value;
        const QString path = folder.file("line/" + name);
        TestSupport::writeFile(path, lines.join("\r\n").toLatin1() + "\r\n");
        return path;
    }
    QString table() { return folder.file("line/table.hxqp"); }
    int changedCell() { return sim.memoryCell(unit, changed().address); }
    // The link's 7 s limits, and the steps' own, pass this many times faster.
    void fastClock(int factor)
    {
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        form().link->setClock([since, factor] { return since->elapsed() * factor; });
    }
};
}

TEST_F(SettingsStep, TableWrittenAndVerified)
{
    load({{"Write EEPromSettings", 0, 0, table(), 120}, {"Test EEPromSettings", 0, 0, table(), 60}});
    bool writtenInsideTheWait = false;
    op.when([&] { return sim.countReceived("WEE", mark) >= 1; },
            [&] { writtenInsideTheWait = seq().dspMeasurementValue->text() == "Writing EEPRomSettings"; });
    bool comparisonInTheMessage = false;   // the comparison's report, in the sequencer's memo
    op.when([&] { return messageLines(seq()).value(0).startsWith("Sending command"); }, [&] { comparisonInTheMessage = true; });
    const QStringList sent = run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_TRUE(writtenInsideTheWait);
    EXPECT_TRUE(comparisonInTheMessage);
    EXPECT_TRUE(checked(seq(), 0));
    EXPECT_TRUE(checked(seq(), 1));
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "EEPROM WRITTEN");
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "0");
    EXPECT_EQ(changedCell(), 81);
    EXPECT_EQ(sim.memoryCell(unit, 250), 165);   // the marker ends the write
    EXPECT_TRUE(TestSupport::dialogs().texts("message").isEmpty());
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Write EEPromSettings"));
    EXPECT_TRUE(log.contains("Test EEPromSettings"));
    EXPECT_FALSE(log.contains("Test TimedOut"));

    // The controller's memory no longer matches the table.
    sim.setMemoryCell(unit, changed().address, 80);
    load({{"Test EEPromSettings", 0, 0, table(), 60}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "1");
    EXPECT_EQ(countReceived("WEE"), 0u);
}

// A write fails unless it went through to its end, even when some cells were acknowledged.
TEST_F(SettingsStep, WritesThatDidNotEndFailTheStep)
{
    struct Case {
        const char *name;
        QString value;         // of the changed cell in the table
        float timeout;
        const char *line;      // in the sequence log
        bool timedOut, stop, cancel;
    };
    const Case cases[] = {
        {"a value that does not fit", "300", 120, "Write EEPromSettings Failed : the write stopped at a setting that does not fit", false, false, false},
        {"cancelled on the main window", "81", 120, "Write EEPromSettings Failed : the write was aborted", false, false, true},
        {"Stop during the write", "81", 120, "Test CanceledByUser", false, true, false},
        {"missing table", "", 120, "Write does not exist : ", true, false, false},
        {"time limit shorter than the write", "81", 0.3f, "Test TimedOut", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.setMemoryCell(unit, changed().address, 80);
        const QString path = c.value.isEmpty() ? folder.file("line/none.hxqp") : writeTable("case.hxqp", c.value);
        load({{"Write EEPromSettings", 0, 0, path, c.timeout}, {"Test PCBType", 3}});
        if (c.cancel)
            op.when([&] { return sim.countReceived("WEE", mark) >= 5; }, [&] { static_cast<QPushButton *>(form().ui.btnCancelWriteToEEProm)->click(); });
        if (c.stop)
            op.when([&] { return sim.countReceived("WEE", mark) >= 5; }, [&] { seq().btnCancel->click(); });
        run();

        EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
        EXPECT_EQ(seq().state.Steps[0].sStepValue, "EEPROM WRITTEN");
        EXPECT_FALSE(checked(seq(), 0));
        const QStringList log = logLines(seq());
        EXPECT_FALSE(log.filter(c.line).isEmpty()) << log.join('|').toStdString();
        EXPECT_EQ(log.contains("Test TimedOut"), c.timedOut);
        EXPECT_EQ(countReceived("TSI"), 0u);   // the run ended at the write
        if (c.value.isEmpty()) {
            EXPECT_EQ(countReceived("WEE"), 0u);
        }
        // Stop and the time limit do not interrupt the write itself.
        if (c.stop || (c.timedOut && !c.value.isEmpty())) {
            EXPECT_EQ(changedCell(), 81);
        }
        TestSupport::dialogs().clear();
    }
}

TEST_F(SettingsStep, AnUnacknowledgedCellFailsTheWrite)
{
    fastClock(20);
    sim.setAckFault({.drop = true, .delayMs = 0, .count = -1, .address = 130});
    load({{"Write EEPromSettings", 0, 0, table(), 600}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_GE(countReceived("WEE"), 5u);   // earlier cells were acknowledged
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Write EEPromSettings Failed : the controller did not acknowledge the write"));
    EXPECT_FALSE(log.contains("Test TimedOut"));
}

TEST_F(SettingsStep, ComparisonWithoutAControllerOrATable)
{
    fastClock(20);
    sim.setSilent(true);
    load({{"Test EEPromSettings", 0, 0, table(), 600}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "1");
    EXPECT_FALSE(logLines(seq()).contains("Test TimedOut"));

    load({{"Test EEPromSettings", 0, 0, folder.file("line/none.hxqp"), 600}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "0");
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Filename does not exist : " + folder.file("line/none.hxqp")));
    EXPECT_TRUE(log.contains("Test TimedOut"));
}

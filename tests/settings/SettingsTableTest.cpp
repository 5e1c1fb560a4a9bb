// Settings tables: reading into the fields, saving, the table buttons, the default table.
#include "Cp1252.h"
#include "DefaultTable.h"
#include "PagesFixture.h"
#include "SettingsTable.h"
#include <QCheckBox>
#include <QFile>

using namespace PagesTest;
using EEPromMap::temperature;
using EEPromMap::ventilator;

namespace {
// A line break is put after the last line too, so a table made here ends the way the expected
// files on disk do.
QByteArray crlf(const QStringList &lines) { return Cp1252::encode(lines.join("\r\n") + "\r\n"); }

// Every field as a table would carry it, and the two network fields.
QStringList snapshot(const SettingFields &f)
{
    QStringList out;
    // A setting with an empty key has no place in a table, so its text comes straight from the
    // field. The others go through tableValue, so two snapshots are equal when the same table
    // would result from both.
    for (const Setting &s : EEPromMap::all())
        out << s.control + "=" + (s.key.isEmpty() ? f.text(s) : SettingsTable::tableValue(f, s));
    return out;
}
}

// Each test writes its own tables, reads them through the model or the page buttons, and then
// looks at the fields and the recorded dialogs. Answers to dialogs are queued before the click
// that asks for them.
class Tables : public PagesFixture {
protected:
    // Goes through a real file, so the fields are filled by the same read that a user's table
    // gets. Other tests use it to start from known values.
    void readDefault()
    {
        writeTable(DefaultTable::FileName, crlf(DefaultTable::lines()));
        model->ReadSettingsFromFile(tablePath(DefaultTable::FileName));
    }
    // The list is reread first, because a file written by the test is not in it yet. A failed
    // assertion here leaves only this helper, and the calling test goes on without a new choice.
    void choose(const QString &name)
    {
        list->reread();
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items[0]);
    }
    // Only requests of the kind "message" are returned, so a file prompt in the same step does not
    // show up. They add up until the dialogs are cleared.
    QStringList messages() { return TestSupport::dialogs().texts("message"); }
};

TEST_F(Tables, DefaultTableFillsEveryFieldUnchecked)
{
    model->buildSettingFieldTables();
    readDefault();
    EXPECT_EQ(model->text(temperature(0, 0)), "24.0");
    EXPECT_EQ(model->text(temperature(9, 1)), "22.0");
    EXPECT_EQ(model->text(temperature(4, 6)), "15");
    // Row 0 holds 255 in all six columns and must arrive unchanged, without being cut down to a
    // lower limit.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(model->text(ventilator(0, k)), "255") << k;
    for (int r : {1, 2})
        for (int k : {2, 3, 4}) EXPECT_EQ(model->text(ventilator(r, k)), "120") << r << k;
    EXPECT_EQ(pages->nStartupmode->itemIndex(), 6);
    EXPECT_TRUE(pages->bHeatingEnabled->isChecked());
    EXPECT_EQ(pages->bHeatingEnabled->text(), "YES");
    EXPECT_FALSE(pages->bFrostProtectionEnabled->isChecked());
    EXPECT_EQ(pages->fHeatingThermostatDeadband->text(), "0.5");
    EXPECT_EQ(pages->nAutoboostTime->text(), "6");
    EXPECT_EQ(pages->nAnalogInputMode->itemIndex(), 0);
    // The calculator gets ventilator rows 5 and 6.
    EXPECT_EQ(speedHandOvers, 1);
    // One pair stands for each of the six columns: the first value is from row 5, the second from
    // row 6. Column 0 is therefore 65 and 55. The count above shows that one read hands the speeds
    // over once, not once per row.
    const StandardSpeeds expect{{{"65", "55"}, {"90", "65"}, {"65", "55"}, {"77", "65"}, {"90", "75"}, {"50", "50"}}};
    EXPECT_EQ(speeds, expect);
}

TEST_F(Tables, MissingKeysTakeTheirDefaults)
{
    // One mode is switched on so that the message about both modes being off stays out of this
    // test. All fields checked below are absent from the table.
    writeTable("bare.hxqp", "[COMMONSETTINGS]\r\nHEATINGENABLED=1\r\n");
    model->ReadSettingsFromFile(tablePath("bare.hxqp"));
    // The temperature defaults depend on the row: column 0 is 19 in row 3 but 16 in row 0, and
    // column 1 is 14 in row 3 but 20 in row 9. One set of defaults for all rows would fail here.
    const char *row3[] = {"19", "14", "2", "25", "2", "2", "15", "15"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(model->text(temperature(3, k)), row3[k]) << k;
    EXPECT_EQ(model->text(temperature(0, 0)), "16");
    EXPECT_EQ(model->text(temperature(9, 1)), "20");
    const char *vent[] = {"60", "70", "70", "90", "100", "50"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(model->text(ventilator(7, k)), vent[k]) << k;
    EXPECT_EQ(pages->nStartupmode->itemIndex(), 0);
    EXPECT_EQ(pages->fFrostprotectionTemp->text(), "0");
    EXPECT_EQ(pages->fCoolingThermostatDeadband->text(), "0.5");
    EXPECT_EQ(pages->nPipeSystem->text(), "2");
    EXPECT_EQ(pages->fAutoboostDeadband->text(), "1");
    EXPECT_EQ(pages->nAutoboostTime->text(), "6");
}

TEST_F(Tables, CommonSettingsAsRead)
{
    // The pipe field turns salmon when its text changes ("02" after "2" does not change it).
    struct Case { const char *startup; int item; const char *analog; int analogItem; const char *pipe; bool salmon; } cases[] = {
        {"1", 0, "0", 0, "2", true}, {"2", 0, "5", 5, "4", true}, {"99", 0, "9", 5, "3", true},
        {"10", 6, "-1", -1, "02", false}, {"5", 2, "2", 2, "4", true},
    };
    // The order of the cases matters, since each starts with the pipe text the case before it
    // left. The texts run 2, 4, 2, 2, 4, so only the fourth case finds its text already in place
    // and keeps the white set below.
    for (const Case &c : cases) {
        // Values other than 1, to show that a read sets both network fields to 1 although the
        // table has no keys for them.
        pages->nMyNetworkID->setText("7");
        pages->nMyNetworkGroupID->setText("C");
        model->setColour(setting("nPipeSystem"), 0xFFFFFF);
        writeTable("c.hxqp", QByteArray("[COMMONSETTINGS]\r\nSTARTUPSTATE=") + c.startup + "\r\nANALOGINPUTMODE=" + c.analog +
                                 "\r\nPIPESYSTEM=" + c.pipe + "\r\nHEATINGENABLED=1\r\n");
        model->ReadSettingsFromFile(tablePath("c.hxqp"));
        SCOPED_TRACE(c.startup);
        // The item is not the number in the table: 10 gives item 6 and 5 gives item 2, while 1, 2
        // and 99 all fall back to item 0. The analog mode is its own item number, held at 5 from
        // above, so 9 gives 5 and -1 stays -1.
        EXPECT_EQ(pages->nStartupmode->itemIndex(), c.item);
        EXPECT_EQ(pages->nAnalogInputMode->itemIndex(), c.analogItem);
        EXPECT_EQ(pages->nMyNetworkID->text(), "1");
        EXPECT_EQ(pages->nMyNetworkGroupID->text(), "1");
        // Only 4 is taken over; 3 and 02 both end as 2.
        EXPECT_EQ(pages->nPipeSystem->text(), QString(c.pipe) == "4" ? "4" : "2");
        EXPECT_EQ(colour("nPipeSystem"), c.salmon ? 0xAFB9EDu : 0xFFFFFFu);
    }
}

TEST_F(Tables, BothModesOffInATableKeepsRefresh)
{
    pages->bHeatingEnabled->setChecked(true);
    pages->bCoolingEnabled->setChecked(true);
    // Drops anything the two clicks above may have raised, so that the list at the end comes from
    // the read alone.
    TestSupport::dialogs().clear();
    writeTable("off.hxqp", "[COMMONSETTINGS]\r\nHEATINGENABLED=0\r\nCOOLINGENABLED=0\r\n");
    model->ReadSettingsFromFile(tablePath("off.hxqp"));
    // Heating can go off because cooling is still on. Cooling would then be the last mode, so its
    // box stays on, against the table, and the message comes once.
    EXPECT_FALSE(pages->bHeatingEnabled->isChecked());
    EXPECT_TRUE(pages->bCoolingEnabled->isChecked());
    EXPECT_EQ(messages(), QStringList{"At Least one of the modes \"Heating or Cooling\" must be enabled."});
}

TEST_F(Tables, AValueThatIsNotAWholeNumberStopsTheReadThere)
{
    // Gives the fields known values first, so it shows which of them the second read reached.
    readDefault();
    TestSupport::dialogs().clear();
    writeTable("bad.hxqp", "[TEMPPROFILE0]\r\nTSET=30.5\r\n[VENTILATORROFILE5]\r\nCOMFORT=abc\r\n"
                           "[COMMONSETTINGS]\r\nSTARTUPSTATE=4\r\nHEATINGENABLED=0\r\nCOOLINGENABLED=yes\r\nBUTTONENABLED=0\r\n");
    model->ReadSettingsFromFile(tablePath("bad.hxqp"));
    // The text "abc" in a ventilator row does not stop the read, but "yes" for an on/off key does.
    // What was read before that point stays in the fields; nothing is rolled back.
    EXPECT_EQ(messages(), QStringList{"'yes' is not a valid integer value"});
    EXPECT_EQ(model->text(temperature(0, 0)), "30.5");   // read before the bad key
    EXPECT_EQ(speeds[0][0], "abc");                      // handed over unchecked
    // STARTUPSTATE=4 is item 1, so this key was handled before the read stopped.
    EXPECT_EQ(pages->nStartupmode->itemIndex(), 1);
    EXPECT_FALSE(pages->bHeatingEnabled->isChecked());
    EXPECT_TRUE(pages->bButtonEnabled->isChecked());     // after it: unchanged
}

TEST_F(Tables, MissingFileChangesNothingAndNamesThePath)
{
    readDefault();
    // The whole set of fields is compared, because a read that cleared them before opening the
    // file would lose the user's values.
    const QStringList before = snapshot(*model);
    TestSupport::dialogs().clear();
    model->ReadSettingsFromFile(tablePath("gone.hxqp"));
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
    EXPECT_EQ(TestSupport::dialogs().requests[0].text, "Cannot open File");
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, tablePath("gone.hxqp"));
    EXPECT_EQ(snapshot(*model), before);
}

TEST_F(Tables, NamesAreLookedUpWithoutRegardToCase)
{
    // The file name, the section and the key are each written in another case than the one asked
    // for. On a file system that tells case apart, the file is found only by a search through the
    // folder.
    writeTable("solmaro2_hc.HXQP", "[TEMPPROFILE0]\r\ntset=12.5\r\n[commonsettings]\r\nHeatingEnabled=1\r\n");
    model->ReadSettingsFromFile(tablePath("Solmaro2_HC.hxqp"));
    EXPECT_TRUE(TestSupport::dialogs().texts("message").isEmpty());
    EXPECT_EQ(model->text(temperature(0, 0)), "12.5");
}

TEST_F(Tables, SaveAndReadBackGiveEveryFieldAgain)
{
    readDefault();
    model->setText(temperature(9, 0), "21.5");
    model->setText(ventilator(4, 3), "66");
    pages->nAnalogInputMode->setItemIndex(4);
    pages->nStartupmode->setItemIndex(3);
    pages->bFrostProtectionEnabled->setChecked(true);
    pages->bAutoTSetEnabled->setChecked(true);
    pages->fAutoboostDeadband->setText("3.5");
    // A read sets the network fields to 1, and a table does not carry them. With other values here
    // the two snapshots could not be equal.
    pages->nMyNetworkID->setText("1");
    pages->nMyNetworkGroupID->setText("1");
    const QStringList saved = snapshot(*model);

    TestSupport::dialogs().pushFile(tablePath("mine"));   // the default extension is added
    pages->btnSaveClick();
    ASSERT_TRUE(QFile::exists(tablePath("mine.hxqp")));
    EXPECT_EQ(list->count(), 2);   // the list is refreshed

    // Empties the fields, and the next two lines move two controls away from their saved state, so
    // that the comparison cannot pass on values left from before the save.
    model->ClearSettingFields();
    pages->nStartupmode->setItemIndex(0);
    pages->bAutoTSetEnabled->setChecked(false);
    model->ReadSettingsFromFile(tablePath("mine.hxqp"));
    EXPECT_EQ(snapshot(*model), saved);

    // On disk: CR LF lines in the table order.
    const QByteArray bytes = TestSupport::readFile(tablePath("mine.hxqp"));
    EXPECT_TRUE(bytes.startsWith("[TEMPPROFILE0]\r\nTSET=24.0\r\nTMOD=24.0\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_FALSE(bytes.contains("\n[") && bytes.count('\n') != bytes.count("\r\n"));
    // Each temperature section is followed by the ventilator section of the same number, before
    // the next temperature section starts.
    EXPECT_LT(bytes.indexOf("[VENTILATORROFILE0]"), bytes.indexOf("[TEMPPROFILE1]"));
    // Item 3 is written as state 6, the reverse of the translation made on reading. The analog
    // mode needs none: item 4 is written as 4.
    EXPECT_TRUE(bytes.contains("STARTUPSTATE=6\r\n"));
    EXPECT_TRUE(bytes.contains("ANALOGINPUTMODE=4\r\n"));
    // Ten temperature sections of a header and 8 keys make 90 lines, ten ventilator sections of a
    // header and 6 keys make 70, and the common section has a header and 19 keys. That is 180
    // lines, with no blank lines between sections.
    EXPECT_EQ(bytes.count("\r\n"), 10 * 9 + 10 * 7 + 1 + 19);   // no network keys
}

TEST_F(Tables, SavingOverATableKeepsWhatElseItHolds)
{
    readDefault();
    // The literal is split before "C" because C is a hex digit and would otherwise become part of
    // the escape before it. The bytes above 0x7F must come back unchanged.
    const QByteArray old = "; made by hand\r\n[EXTRA]\r\nNote=caf\xE9 \x80 \xBA" "C\r\n[TEMPPROFILE0]\r\nTSET=1.0\r\nOWN=x\r\n";
    writeTable("old.hxqp", old);
    // Opened before the save and read only at the end. Had the save written into this same file,
    // the reader would find the new bytes.
    QFile reader(tablePath("old.hxqp"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // The answers are used in this order: first the file name, then the overwrite question, which
    // is why the question is request 1.
    TestSupport::dialogs().pushFile(tablePath("old.hxqp"));
    TestSupport::dialogs().pushButton(Dlg::Yes);
    pages->btnSaveClick();
    EXPECT_EQ(TestSupport::dialogs().requests[1].text, "Filename already exist! Do you want to overwrite?");
    EXPECT_EQ(TestSupport::dialogs().requests[1].caption, "Caution!");
    const QByteArray bytes = TestSupport::readFile(tablePath("old.hxqp"));
    // TSET gets its new value where it stood and OWN still follows it directly, so keys the old
    // table lacked do not come between them.
    EXPECT_TRUE(bytes.startsWith("; made by hand\r\n[EXTRA]\r\nNote=caf\xE9 \x80 \xBA" "C\r\n[TEMPPROFILE0]\r\nTSET=24.0\r\nOWN=x\r\n"));
    EXPECT_TRUE(bytes.contains("[COMMONSETTINGS]\r\nSTARTUPSTATE=10\r\n"));
    // The old table was replaced whole: a reader that had it open still reads all of it.
    EXPECT_EQ(reader.readAll(), old);
}

TEST_F(Tables, SaveGuards)
{
    writeTable(DefaultTable::FileName, crlf(DefaultTable::lines()));
    writeTable("keep.hxqp", "[X]\r\nA=1\r\n");
    struct Case { QString file; int answer; const char *expect; QByteArray keep; } cases[] = {
        {tablePath(DefaultTable::FileName), Dlg::Yes,
         "Filename StandardTabel.hxqp is the default table! Please use a different filename!!!", crlf(DefaultTable::lines())},
        {tablePath("keep.hxqp"), Dlg::No, "Filename already exist! Do you want to overwrite?", "[X]\r\nA=1\r\n"},
    };
    // The default table is refused although Yes is waiting as the answer, and its message is the
    // only one: the overwrite question is not reached. For the other file, No leaves the bytes as
    // they were.
    for (const Case &c : cases) {
        TestSupport::dialogs().clear();
        TestSupport::dialogs().pushFile(c.file);
        TestSupport::dialogs().pushButton(c.answer);
        pages->btnSaveClick();
        EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList{c.expect});
        EXPECT_EQ(TestSupport::readFile(c.file), c.keep);
    }
    TestSupport::dialogs().clear();
    pages->btnSaveClick();   // cancelled: nothing written
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, "Save File As");
    EXPECT_EQ(TestSupport::dialogs().requests[0].text, "*.hxqp");
    EXPECT_EQ(TestSupport::dialogs().requests[0].value, state.sSettingsDir);
    // Still just the two tables from the start of the test, so none of the three attempts left a
    // new or temporary file in the folder.
    EXPECT_EQ(QDir(state.sSettingsDir).entryList(QDir::Files).size(), 2);

    TestSupport::dialogs().clear();
    // The folder does not exist, so writing must fail, and the message has to give the full path.
    TestSupport::dialogs().pushFile(folder.path() + "/no/such/folder/t.hxqp");
    pages->btnSaveClick();
    EXPECT_EQ(TestSupport::dialogs().texts("message"),
              QStringList{"The table could not be saved: " + folder.path() + "/no/such/folder/t.hxqp"});
}

TEST_F(Tables, OpenReadsTheChosenTableOrLeavesTheFields)
{
    readDefault();
    model->setText(temperature(9, 0), "21.5");
    TestSupport::dialogs().clear();
    // The fields are cleared only once a table can be read; clearing them at the click would lose
    // the 21.5 set above. With no choice there is no path, so the caption is empty.
    pages->btnOpenClick();   // nothing chosen: the user's values stay
    EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList{"Cannot open File"});
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, "");
    EXPECT_EQ(model->text(temperature(9, 0)), "21.5");

    writeTable("gone.hxqp", "[X]\r\n");
    choose("gone.hxqp");
    // Removed after it was chosen, so the list still offers a file that is gone.
    QFile::remove(tablePath("gone.hxqp"));
    TestSupport::dialogs().clear();
    pages->btnOpenClick();
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, tablePath("gone.hxqp"));
    EXPECT_EQ(model->text(temperature(9, 0)), "21.5");

    writeTable("other.hxqp", "[TEMPPROFILE9]\r\nTSET=30.0\r\n[COMMONSETTINGS]\r\nHEATINGENABLED=1\r\n");
    choose("other.hxqp");
    // Not the salmon expected below, so the check cannot pass on a colour the field already had.
    model->setColour(temperature(9, 0), 0xEBFFDF);
    pages->btnOpenClick();
    EXPECT_EQ(model->text(temperature(9, 0)), "30.0");
    EXPECT_EQ(model->colour(temperature(9, 0)), 0xAFB9EDu);   // cleared first
}

TEST_F(Tables, DeleteAsksAndRefreshesTheList)
{
    writeTable("a.hxqp", "[X]\r\n");
    list->reread();
    // The file is in the list, but none is chosen yet, so nothing may be asked or deleted.
    pages->btnDeleteTableClick();
    EXPECT_EQ(messages(), QStringList{"First select a file to delete."});
    choose("a.hxqp");
    TestSupport::dialogs().clear();
    TestSupport::dialogs().pushButton(Dlg::No);
    pages->btnDeleteTableClick();
    EXPECT_EQ(messages(), QStringList{"Do you really want to delete the table?"});
    EXPECT_TRUE(QFile::exists(tablePath("a.hxqp")));
    // Chosen anew, so the second attempt does not depend on what the refused one did to the
    // selection.
    choose("a.hxqp");
    TestSupport::dialogs().pushButton(Dlg::Yes);
    pages->btnDeleteTableClick();
    EXPECT_FALSE(QFile::exists(tablePath("a.hxqp")));
    EXPECT_EQ(list->count(), 0);
}

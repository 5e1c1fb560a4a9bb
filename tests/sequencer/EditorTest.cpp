// The script editor: the selected step's fields, insert, add, delete, rename, save, "Save as",
// "Load file", the listings, the page marks, the checksum edit mode and the editor during a run.
#include "FakeHost.h"
#include "SeqTestKit.h"
#include "TestSupport.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace SeqTest;
using TestSupport::dialogs;
using TestSupport::readFile;

namespace {
// Each test gets a temporary script folder, a fake host and a sequencer that was built but not
// shown. load() writes steps to disk and reads them back through the sequencer's own click
// handler. The helpers then give the three places a step lives in: items() the list on screen,
// names() the records in memory and sectionsOnDisk() the file. The tests compare these to see
// which of them an edit has reached.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog script is shared by the tests, so answers and recorded requests left by an
        // earlier one would upset checks such as requests[0].
        dialogs().clear();
        host.base = folder.path();
        // The folder texts in the state end in a slash, which folder.path() lacks.
        w.state.sScriptDir = folder.path() + "/";
        w.state.sScriptFile = "line.ini";
        w.state.sImageDir = folder.file("IMG/");
        w.state.sLogDir = folder.file("LOG/");
        // The log folder is made here. A test that needs a picture makes IMG itself.
        QDir().mkpath(w.state.sLogDir);
    }
    // Writes the steps as line.ini (checksum matching) and loads it.
    void load(const std::vector<Step> &steps, const QString &name = "line.ini")
    {
        TestSupport::writeFile(folder.file(name), scriptFile(steps));
        // The click takes no name: it reads the script that w.state points to. Passing another
        // name to load() writes that file but does not select it.
        w.ReadSettingsFileClick();
    }
    // The values run name, lower limit, upper limit, string test, time-out, enabled, image,
    // comment. Step "two" is the disabled one, and each number and text differs from its
    // neighbours, so a mixed-up record shows at once.
    static std::vector<Step> five()
    {
        return {{"one", 1, 11, "a", 1, true, "", "c1"}, {"two", 2, 12, "b", 2, false, "", "c2"}, {"three", 3, 13, "c", 3},
                {"four", 4, 14, "d", 4}, {"five", 5, 15, "e", 5}};
    }
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < w.SequenceSteps->count(); ++i)
            out << w.SequenceSteps->item(i)->text();
        return out;
    }
    // The caller gives the count because the records are read by index, with no check here against
    // the number of steps in use.
    QStringList names(int n) const
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << w.state.Steps[size_t(i)].sStepTestName;
        return out;
    }
    // The tests index into this order: 1 is the name and 5 the string test.
    QStringList fields() const
    {
        return {w.StepNumber->text(), w.StepNames->currentText(), w.StepTimeout->text(), w.StepUpperlimit->text(),
                w.StepLowerLimit->text(), w.StepStringTest->text(), w.StepEnabled->isChecked() ? "on" : "off",
                w.StepComment->text(), w.StepImage->text()};
    }
    QStringList sectionsOnDisk(const QString &name = "line.ini") const
    {
        QStringList out;
        // The key with its equals sign is 13 characters, so mid(13) is the name. Splitting at the
        // line feed leaves a carriage return, which trimmed() removes.
        for (const QByteArray &l : readFile(folder.file(name)).split('\n'))
            if (l.startsWith("StepTestName="))
                out << QString::fromLatin1(l.mid(13)).trimmed();
        return out;
    }

    // The order of these members matters: w is built from host, so host must come first, and
    // destruction in reverse order takes the window down before its host and folder.
    TestSupport::StartFolder folder;
    FakeHost host;
    TSequencer w{host};
};
}

TEST_F(EditorTest, SelectedStepShowsItsFieldsAndPicture)
{
    QDir().mkpath(folder.file("IMG"));
    QImage(4, 4, QImage::Format_RGB32).save(folder.file("IMG/board.png"));
    load({{"first", 0.8, 0.8, "x", 0.8f, true, "board.png", "look"}, {"second"}});
    // With no row selected the label holds its bare caption. Selecting a row replaces it with the
    // number, counted from 1.
    EXPECT_EQ(w.StepNumber->text(), "Number : ");
    w.SequenceSteps->setCurrentRow(0);
    // Numbers in the general form: the time-out is a 32-bit float.
    EXPECT_EQ(fields(), (QStringList{"1", "first", "0.800000011920929", "0.8", "0.8", "x", "on", "look", "board.png"}));
    // The window was not shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the picture would show with its window.
    EXPECT_TRUE(w.Image1->isVisibleTo(&w));
    w.SequenceSteps->setCurrentRow(1);
    // A step given by name alone has a time-out of 5, zero limits and is enabled. Without an image
    // name the earlier picture must go.
    EXPECT_EQ(fields(), (QStringList{"2", "second", "5", "0", "0", "", "on", "", ""}));
    EXPECT_FALSE(w.Image1->isVisibleTo(&w));
    EXPECT_EQ(w.StepNames->count(), 43);   // the catalogue
    EXPECT_EQ(w.StepNames->itemText(42), "test FET output 2 HIGH");
}

TEST_F(EditorTest, InsertAndAddMakeNewStepsThatFollowTheirRecords)
{
    load(five());
    w.SequenceSteps->setCurrentRow(2);
    // New inserts before the selected row: the new step takes row 2 and "three" moves to row 3. It
    // starts disabled, unlike the steps built by name in this test.
    w.New->click();
    EXPECT_EQ(items(), (QStringList{"one", "two", "NEW", "three", "four", "five"}));
    EXPECT_EQ(w.SequenceSteps->currentRow(), 2);
    EXPECT_EQ(fields(), (QStringList{"3", "NEW", "5", "0", "0", "", "off", "", ""}));
    // The records must shift together with the list, or a selected row would show another step's
    // fields.
    EXPECT_EQ(names(6), items());
    w.SequenceSteps->setCurrentRow(3);
    EXPECT_EQ(fields()[1], "three");
    EXPECT_EQ(fields()[5], "c");

    // Add ignores the selection and appends: after six steps the new one has index 6.
    w.BitBtn8->click();
    EXPECT_EQ(items().last(), "NEW");
    EXPECT_EQ(w.SequenceSteps->currentRow(), 6);
    EXPECT_EQ(sectionsOnDisk().size(), 5);   // neither writes the file

    // On an empty list, add gives one selected step.
    load({});
    w.BitBtn8->click();
    EXPECT_EQ(items(), QStringList{"NEW"});
    EXPECT_EQ(w.SequenceSteps->currentRow(), 0);
}

TEST_F(EditorTest, AtMost200Steps)
{
    // The table is filled to the limit, so insert and add are both refused. Each gives its own
    // message, hence two equal texts.
    std::vector<Step> full(200, Step("s"));
    load(full);
    w.SequenceSteps->setCurrentRow(0);
    w.New->click();
    w.BitBtn8->click();
    EXPECT_EQ(w.SequenceSteps->count(), 200);
    EXPECT_EQ(dialogs().texts("message"),
              QStringList(2, "A script holds at most 200 steps; no step was added."));
}

TEST_F(EditorTest, RenameFollowsTypingAndTheRecordFollowsTheSave)
{
    load(five());
    w.SequenceSteps->setCurrentRow(1);
    // The keys go to the line edit inside the combo box, as an operator's would. Each change is
    // copied to the list item at once, before any save.
    QTest::keyClicks(w.StepNames->lineEdit(), "X");
    EXPECT_EQ(items()[1], "twoX");
    QTest::keyClick(w.StepNames->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(w.StepNames->lineEdit(), "!");
    EXPECT_EQ(items()[1], "two!");
    w.SequenceSteps->setCurrentRow(2);   // not saved: the list keeps the text, the record its name
    EXPECT_EQ(items()[1], "two!");
    EXPECT_EQ(w.state.Steps[1].sStepTestName, "two");
    // Coming back to the row fills the field from the record, so the unsaved "two!" is gone from
    // it.
    w.SequenceSteps->setCurrentRow(1);
    EXPECT_EQ(fields()[1], "two");
    w.StepNames->setEditText("Read DIP");
    w.StepTimeout->setText("7");
    w.StepEnabled->setChecked(true);
    // Saving carries the fields to the file, the list and the record together, and the row stays
    // selected for further edits.
    w.Button2->click();
    EXPECT_EQ(sectionsOnDisk()[1], "Read DIP");
    EXPECT_EQ(items()[1], "Read DIP");
    EXPECT_EQ(w.state.Steps[1].fTimeOut, 7.0f);
    EXPECT_TRUE(w.state.Steps[1].bEnabled);
    EXPECT_EQ(w.SequenceSteps->currentRow(), 1);
}

TEST_F(EditorTest, DeleteSavesAndSelectsTheNextStep)
{
    load(five());
    w.PageControl2->setCurrentIndex(2);   // Edit: the enabled steps are marked
    w.SequenceSteps->setCurrentRow(1);
    // Removing row 1 moves "three" up into it, so the selection keeps its index while the fields
    // change. Delete writes the file at once, which insert and add do not.
    w.BitBtn9->click();
    EXPECT_EQ(sectionsOnDisk(), (QStringList{"one", "three", "four", "five"}));
    EXPECT_EQ(items(), sectionsOnDisk());
    EXPECT_EQ(w.SequenceSteps->currentRow(), 1);
    EXPECT_EQ(fields()[1], "three");
    // The marks set by the Edit page must survive the change of the list.
    EXPECT_TRUE(checked(w, 0));
    // Row 3 is now the last of four. Nothing follows it, so the deletion leaves no selection.
    w.SequenceSteps->setCurrentRow(3);
    w.BitBtn9->click();
    EXPECT_EQ(sectionsOnDisk(), (QStringList{"one", "three", "four"}));
    EXPECT_EQ(w.SequenceSteps->currentRow(), -1);
}

TEST_F(EditorTest, SaveAsKeepsTheScriptsFolder)
{
    load(five());
    QDir().mkpath(folder.file("other"));
    dialogs().pushFile(folder.file("other/new.ini"));   // does not exist: nothing happens
    w.BitBtn4->click();
    EXPECT_EQ(w.state.sScriptFile, "line.ini");
    TestSupport::writeFile(folder.file("other/abc.txt"), "x");
    // Just the base name of the chosen file counts: other/abc.txt becomes abc.ini in the script's
    // present folder.
    dialogs().pushFile(folder.file("other/abc.txt"));
    w.SequenceSteps->setCurrentRow(4);
    // The edit is still in the field when "Save as" is clicked. It must reach the new file and
    // leave line.ini as it was.
    w.StepStringTest->setText("changed");
    w.BitBtn4->click();
    EXPECT_EQ(w.state.sScriptFile, "abc.ini");
    EXPECT_EQ(sectionsOnDisk("abc.ini"), sectionsOnDisk());
    EXPECT_TRUE(readFile(folder.file("abc.ini")).contains("StringTest=changed"));
    EXPECT_FALSE(readFile(folder.file("line.ini")).contains("StringTest=changed"));
    EXPECT_FALSE(QFile::exists(folder.file("other/abc.ini")));
    EXPECT_EQ(w.Label1->text(), folder.file("abc.ini"));
}

TEST_F(EditorTest, LoadFileSetsTheScriptAndItsFolders)
{
    QDir().mkpath(folder.file("scripts"));
    // The step has just a name and a comment; the fields left out do not stop it from loading.
    TestSupport::writeFile(folder.file("scripts/line1.ini"), "[INFO]\r\n[a]\r\nStepTestName=one\r\nStepComment=\r\n");
    dialogs().pushFile(folder.file("scripts/line1.ini"));
    // The script's folder gives the other two: scripts/ leads to scripts/IMG/ and scripts/LOG/.
    w.BitBtn3->click();
    EXPECT_EQ(w.state.sScriptFile, "line1.ini");
    EXPECT_EQ(w.state.sScriptDir, folder.file("scripts/"));
    EXPECT_EQ(w.state.sImageDir, folder.file("scripts/IMG/"));
    EXPECT_EQ(w.state.sLogDir, folder.file("scripts/LOG/"));
    EXPECT_EQ(items(), QStringList{"one"});
    EXPECT_EQ(dialogs().requests[0].value, folder.path() + "/");   // opened in the old script's folder
    EXPECT_EQ(dialogs().requests[0].text, "*.ini");
}

TEST_F(EditorTest, ListingsOfTheStepList)
{
    load({{"one", 1.5, 2, "p", 3, true, "", "first"}, {"two", 0, 0, "", 5, false, "", "second"}, {"three", 0, 0, "", 5, true, "", "third"}});
    w.Edit1->trigger();
    const QStringList report = logLines(w);
    // Three steps of ten lines each. The enabled state is the seventh line of a block, so step
    // "two" has it at index 10 + 6 = 16.
    ASSERT_EQ(report.size(), 30);
    EXPECT_EQ(report.mid(0, 10), (QStringList{"", "Stepname    : one", "Timeout     : 3.000", "Upperlimit  : 2.000",
                                              "Lowerlimit  : 1.500", "Stringtest  : p", "Enabled     : 1",
                                              "Stepcomment : first", "", QString(53, '_')}));
    EXPECT_EQ(report[16], "Enabled     : 0");
    w.Steps1->trigger();
    // The short list leaves out the disabled step but does not renumber: "three" keeps its index
    // 002.
    EXPECT_EQ(logLines(w), (QStringList{"000  : one : first", "002  : three : third"}));
    EXPECT_EQ(items(), (QStringList{"one", "two", "three"}));
}

TEST_F(EditorTest, PagesSetAndClearTheCheckMarks)
{
    load(five());
    // Unticks a row whose record is enabled. Opening the Edit page sets the marks again from the
    // records, so row 3 is ticked and just the disabled row 1 is not.
    w.setStepChecked(3, false);
    w.PageControl2->setCurrentIndex(2);
    EXPECT_EQ((QList<bool>{checked(w, 0), checked(w, 1), checked(w, 2), checked(w, 3)}), (QList<bool>{true, false, true, true}));
    w.PageControl2->setCurrentIndex(1);
    EXPECT_TRUE(checked(w, 0));   // other pages leave the marks
    // Page 0 clears the marks, so those from editing cannot be taken for passed steps in a run.
    w.PageControl2->setCurrentIndex(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(checked(w, i)) << i;
}

TEST_F(EditorTest, ChecksumEditModeNeedsTheAccessWordOrTheDaysCode)
{
    TStaticText *label = nullptr;
    // The label is found by its caption, so a changed text, even in its blanks, ends the test at
    // the assertion below.
    for (TStaticText *l : w.findChildren<TStaticText *>())
        if (l->text() == "Checksum : ")
            label = l;
    ASSERT_TRUE(label);
    // The answer must be queued before the double click, which opens the question. isHidden() is
    // used because it also works while the window itself is not shown.
    auto unlock = [&](const QString &answer, bool ok = true) {
        dialogs().pushInput(answer, ok);
        QTest::mouseDClick(label, Qt::LeftButton);
        return !w.CheckSumMustBe->isHidden();
    };
    EXPECT_FALSE(unlock("wrong"));
    EXPECT_FALSE(unlock("wrex", false));   // cancelled
    EXPECT_EQ(dialogs().requests.last().caption, "Scan Product Barcode");
    EXPECT_EQ(w.GoodCounter->text(), "0");
    // The record and the display are both set, so a reset of the counter would show as a change
    // from 3.
    w.state.nGoodCount = 3;
    w.setGoodCounter(3);
    w.show();
    EXPECT_TRUE(unlock("wrex"));
    EXPECT_EQ(w.GoodCounter->text(), "3");   // this label resets no counter
    // Closing ends the edit mode. Without it the field would stay shown and the next unlock()
    // would return true for a wrong answer too.
    w.close();
    EXPECT_TRUE(w.CheckSumMustBe->isHidden());
    w.show();
    EXPECT_TRUE(unlock(ScriptEditor::dailyCode(QDate::currentDate())));
    w.close();

    // The access word is the program's setting; an empty one opens nothing.
    host.accessWord = "other";
    EXPECT_FALSE(unlock("wrex"));
    w.show();
    EXPECT_TRUE(unlock("other"));
    w.close();
    // An empty answer equals an empty access word, so a plain comparison would open the mode here.
    host.accessWord = "";
    EXPECT_FALSE(unlock(""));
}

TEST(DailyCode, SixDigitsThatChangeFromDayToDay)
{
    QSet<QString> codes;
    for (QDate d(2024, 1, 1); d < QDate(2025, 1, 1); d = d.addDays(1)) {
        const QString code = ScriptEditor::dailyCode(d);
        ASSERT_EQ(code.size(), 6);
        ASSERT_TRUE(code.toUInt() < 1000000u);
        codes.insert(code);
    }
    // 2024 is a leap year. A set drops duplicates, so 366 entries mean that no two days of the
    // year share a code.
    EXPECT_EQ(codes.size(), 366);
    EXPECT_EQ(ScriptEditor::dailyCode(QDate(2024, 5, 17)), ScriptEditor::dailyCode(QDate(2024, 5, 17)));
}

TEST_F(EditorTest, NumberFieldsTakeDigitsOnlyAndTextFieldsTypeAtMost300)
{
    load({{"one", 1.5, -2, "", 3}});
    w.SequenceSteps->setCurrentRow(0);
    // The digit rule holds for typing. Values set by the program may have a point or a sign, or
    // loading would change the script.
    EXPECT_EQ(w.StepLowerLimit->text(), "1.5");   // kept from the file
    EXPECT_EQ(w.StepUpperlimit->text(), "-2");
    w.StepTimeout->clear();
    // The point, the letter and the minus sign are dropped one by one, which leaves 1 and 5.
    QTest::keyClicks(w.StepTimeout, "1a.-5");
    EXPECT_EQ(w.StepTimeout->text(), "15");
    const QString long_(310, 'x');
    w.StepComment->setText(long_);   // the program's text is never cut
    EXPECT_EQ(w.StepComment->text(), long_);
    w.StepImage->setText(QString(299, 'y'));
    // The field holds 299 characters: the first z makes 300 and the second is refused.
    QTest::keyClicks(w.StepImage, "zz");
    EXPECT_EQ(w.StepImage->text().size(), 300);
}

TEST_F(EditorTest, NothingChangesTheScriptDuringARun)
{
    // The delay of 1.5 s keeps the run going long enough for the operator's action to happen
    // inside it.
    load({{"Delay_in_s", 0, 0, "", 1.5f}, {"two"}});
    QList<bool> enabledDuringRun;
    QStringList itemsDuringRun;
    QByteArray fileDuringRun;
    ScriptedOperator op;
    // BitBtn1Click() returns when the run is over, so the checks during the run are made in this
    // action and their results kept for afterwards.
    op.when([&] { return w.runner.runActive(); }, [&] {
        for (QWidget *b : std::initializer_list<QWidget *>{w.New, w.BitBtn8, w.BitBtn9, w.Button2, w.BitBtn7, w.BitBtn3, w.BitBtn4})
            enabledDuringRun << b->isEnabled();
        enabledDuringRun << w.Save2->isEnabled() << w.Reload1->isEnabled();
        w.SequenceSteps->setCurrentRow(1);
        // A disabled button ignores click(), so the handlers are called directly: each must refuse
        // by itself while a run is active.
        w.NewClick();
        w.BitBtn8Click();
        w.BitBtn9Click();
        w.Button2Click();
        w.ReadSettingsFileClick();
        dialogs().pushFile(folder.file("line.ini"));
        w.BitBtn3Click();
        w.BitBtn4Click();
        itemsDuringRun = items();
        fileDuringRun = readFile(folder.file("line.ini"));
    });
    const QByteArray before = readFile(folder.file("line.ini"));
    w.BitBtn1Click();
    EXPECT_TRUE(op.allDone());
    // Seven buttons and two menu actions give the nine entries.
    EXPECT_EQ(enabledDuringRun, QList<bool>(9, false));
    EXPECT_EQ(itemsDuringRun, (QStringList{"Delay_in_s", "two"}));
    EXPECT_EQ(fileDuringRun, before);
    EXPECT_TRUE(dialogs().texts("save").isEmpty());
    EXPECT_TRUE(w.New->isEnabled());
    EXPECT_TRUE(w.Save2->isEnabled());
    EXPECT_EQ(w.StatusPanel->text(), "Passed");
}

// The script file: checksum, loader rules, writer and the two checksum modes.
#include "FakeHost.h"
#include "ScriptFile.h"
#include "SequencerWindow.h"
#include "TestSupport.h"
#include <QListWidget>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <sys/stat.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {
// Checks the script file code from two sides: ScriptFile::checksum directly on byte arrays, and
// the load and save handlers of a TSequencer window working on stepsetings.ini in a test folder.
// The fixture writes a script, calls the read handler and then compares the step list, the step
// records, the recorded dialogs and the bytes on disk. Button2Click loads the script again after
// saving it, so the checks after a save cover the reload as well. Recorded messages pile up until
// dialogs().clear(), so a test clears them before a phase whose messages it counts exactly.
QByteArray seventeenLines()
{
    QByteArray out;
    for (int i = 0; i < 17; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out;
}

class ScriptFileTest : public ::testing::Test {
protected:
    // The dialog recorder is reached through a global accessor, so what an earlier test left in it
    // would otherwise show up in messages().
    void SetUp() override { TestSupport::dialogs().clear(); }
    QStringList items() const
    {
        // Reads the list widget rather than w.state, so a load that fills the records but not the
        // visible list is noticed.
        QStringList out;
        for (int i = 0; i < w.SequenceSteps->count(); ++i)
            out << w.SequenceSteps->item(i)->text();
        return out;
    }
    QStringList messages() const { return TestSupport::dialogs().texts("message"); }
    void load(const QByteArray &text)
    {
        writeFile(folder.file("stepsetings.ini"), text);
        w.ReadSettingsFileClick();
    }

    // Members are built in this order and destroyed in reverse: the folder and the host exist
    // before the window that uses them and outlive it.
    TestSupport::StartFolder folder;
    FakeHost host;
    TSequencer w{host};
};
}

TEST(ScriptChecksum, SumsTheCharacterCodesAfterTheFirst17Lines)
{
    // Line ends add nothing to the sum: "[000]" gives 91 + 3 * 48 + 93 = 328 although CR and LF
    // follow it. Bytes count as their Windows-1252 characters, so 0x80 adds 0x20AC (8364), not
    // 128. In the last case 9000000 * 255 = 2295000000 exceeds the signed 32-bit maximum and wraps
    // to -1999967296; the expected value is computed unsigned because signed overflow is
    // undefined.
    struct Case { const char *what; QByteArray bytes; qint32 sum; } cases[] = {
        {"section header 000", seventeenLines() + "[000]\r\n", 328},
        {"no line after 17", seventeenLines(), 0},
        {"fewer than 18 lines", "[000]\r\nKey=1\r\n", 0},
        {"CR, LF and blank lines", QByteArray(17, '\n') + "\r\r\nA\rB", 65 + 66},
        {"Windows-1252 codes", seventeenLines() + "\x80\xE9", 0x20AC + 0xE9},
        {"wraps as a signed 32-bit sum", seventeenLines() + QByteArray(9000000, '\xFF'), qint32(quint32(9000000u * 255u))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScriptFile::checksum(c.bytes), c.sum) << c.what;
}

TEST_F(ScriptFileTest, LoaderReadsEverySectionButINFOAsAStep)
{
    // Only the exact name INFO is special: [Info] becomes a step. The section [x] has no keys,
    // which brings out the defaults, and it stands last so that the comment the loader adds lands
    // at the end of the file.
    const QByteArray file = "[INFO]\r\nScriptCheckSum=abc\r\nScriptName=Line 1\r\n"
                            "[first]\r\nStepTestName=Connect HXQ PRO\r\nStepComment=plug in\r\nTimeout=30\r\nUpperLimit=2.5\r\n"
                            "LowerLimit=0.8\r\nStringTest=AUTO\r\nEnabled=0\r\nImage=a.jpg\r\n"
                            "[Info]\r\nStepTestName=lower-case info\r\nStepComment=own\r\n"
                            "[x]\r\n";
    load(file);
    // A step without a name is called after its section's position, INFO included: [x] is the
    // fourth section, hence "004", although it is only the third step.
    EXPECT_EQ(items(), (QStringList{"Connect HXQ PRO", "lower-case info", "004"}));
    const StepData &a = w.state.Steps[0];
    EXPECT_EQ(a.sStepComment, "plug in");
    EXPECT_FLOAT_EQ(a.fTimeOut, 30);
    EXPECT_DOUBLE_EQ(a.dUpperLimit, 2.5);
    EXPECT_DOUBLE_EQ(a.dLowerLimit, 0.8);
    EXPECT_EQ(a.sStringTest, "AUTO");
    EXPECT_FALSE(a.bEnabled);
    EXPECT_EQ(a.sImage, "a.jpg");
    EXPECT_EQ(w.state.Steps[1].sStepComment, "own");   // its own keys, not those of INFO
    // Defaults of a section without keys; its missing comment is written into the file.
    const StepData &d = w.state.Steps[2];
    EXPECT_FLOAT_EQ(d.fTimeOut, 3);
    EXPECT_DOUBLE_EQ(d.dUpperLimit, 0);
    EXPECT_DOUBLE_EQ(d.dLowerLimit, 1);
    EXPECT_EQ(d.sStringTest, "0.8");
    EXPECT_TRUE(d.bEnabled);
    EXPECT_EQ(d.sImage, "");
    // The file had 16 lines and the added comment makes 17, so nothing lies beyond the part the
    // checksum skips.
    EXPECT_EQ(readFile(folder.file("stepsetings.ini")), file + "StepComment=\r\n");
    // A stored checksum that is no number reads 0; a file of 17 lines or fewer sums to 0.
    EXPECT_EQ(w.state.Info.ScriptCheckSum, 0);
    EXPECT_EQ(w.state.Info.ScriptName, "Line 1");
    EXPECT_EQ(w.state.Info.ScriptVersion, "N/A");
    EXPECT_EQ(w.state.nCheckSumMustBe, 0);
    EXPECT_EQ(w.ScriptChecksum->text(), "0");
    EXPECT_EQ(w.CheckSumMustBe->text(), "0");
    // The unreadable stored checksum and the empty sum are both 0, so they match and no checksum
    // message appears.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(w.Label1->text(), "stepsetings.ini");
}

TEST_F(ScriptFileTest, LaterInfoBlockKeepsTheStepsBeforeIt)
{
    load("[a]\r\nStepComment=\r\n[INFO]\r\nScriptName=n\r\n[b]\r\nStepComment=\r\n");
    // INFO uses up number 2 without becoming a step, so the names jump from 001 to 003 while
    // nStepCount is 2.
    EXPECT_EQ(items(), (QStringList{"001", "003"}));
    EXPECT_EQ(w.state.nStepCount, 2);
}

TEST_F(ScriptFileTest, AtMost200StepsAreLoaded)
{
    QByteArray file;
    for (int i = 0; i < 205; ++i)
        file += "[s" + QByteArray::number(i) + "]\r\nStepTestName=step " + QByteArray::number(i) + "\r\nStepComment=\r\n";
    load(file);
    // Fatal on purpose: with fewer items, item(199) below would be null.
    ASSERT_EQ(w.SequenceSteps->count(), 200);
    EXPECT_EQ(w.SequenceSteps->item(199)->text(), "step 199");
    EXPECT_EQ(messages(), QStringList{"The script has more than 200 steps; only the first 200 are loaded."});
}

TEST_F(ScriptFileTest, AValueThatIsNoNumberStopsTheLoadWithoutThatStep)
{
    // [a] is complete before the bad value in [b] is met, so it stays; [b] and the valid [c] after
    // it are missing.
    load("[a]\r\nStepComment=\r\n[b]\r\nStepComment=\r\nTimeout=abc\r\n[c]\r\nStepComment=\r\n");
    EXPECT_EQ(items(), QStringList{"001"});
    EXPECT_EQ(messages(), QStringList{"'abc' is not a valid floating point value"});
    load("[a]\r\nStepComment=\r\nEnabled=yes\r\n");
    // The step of the previous load is gone too: the list is emptied even when the new script
    // fails at its first step.
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(messages().last(), "'yes' is not a valid integer value");
}

TEST_F(ScriptFileTest, TimeoutBeyondItsFloatStopsTheLoadAndWhatLoadsSavesAgain)
{
    // 1e300 is a valid double but exceeds the float range of about 3.4e38, so the number parses
    // and the range check is what rejects it. The limits are doubles, and the second script shows
    // that they accept the same value.
    load("[a]\r\nStepTestName=one\r\nStepComment=\r\n[b]\r\nStepTestName=fan\r\nStepComment=\r\nTimeout=1e300\r\n");
    EXPECT_EQ(items(), QStringList{"one"});
    EXPECT_EQ(messages(), QStringList{"Timeout '1e300' of step fan is out of range"});

    // The largest values that fit come back from a save unchanged.
    load("[INFO]\r\n[a]\r\nStepTestName=big\r\nStepComment=\r\nTimeout=3.4028234e38\r\nUpperLimit=1e300\r\nLowerLimit=-1e300\r\n");
    ASSERT_EQ(items(), QStringList{"big"});
    TestSupport::dialogs().clear();
    // Showing this field switches on checksum edit mode. The save then stores the new sum, so the
    // reload reports no mismatch that would hide a range problem.
    w.CheckSumMustBe->show();
    // Without a selected row the button would write no file, and the checks below would only see
    // the values of the first load.
    w.SequenceSteps->setCurrentRow(0);
    w.Button2Click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(w.state.Steps[0].fTimeOut, 3.4028234e38f);
    EXPECT_EQ(w.state.Steps[0].dUpperLimit, 1e300);
    EXPECT_EQ(w.state.Steps[0].dLowerLimit, -1e300);
}

TEST_F(ScriptFileTest, MissingScriptOffersTheOpenDialog)
{
    load("[INFO]\r\n[a]\r\nStepTestName=old\r\n");
    QFile::remove(folder.file("stepsetings.ini"));
    TestSupport::dialogs().clear();
    w.ReadSettingsFileClick();   // the dialog is cancelled: the file cannot be opened
    // Two dialogs in order: the open dialog for the missing file, then the error message once it
    // is cancelled.
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 2);
    EXPECT_EQ(TestSupport::dialogs().requests[0].type, "open");
    EXPECT_TRUE(messages().value(0).startsWith("Cannot open file \"stepsetings.ini\""));
    // A file that cannot be opened leaves the old steps in place, unlike a bad value, which
    // empties the list first.
    EXPECT_EQ(items(), QStringList{"old"});

    QDir().mkpath(folder.file("line"));
    const QString picked = folder.file("line/line1.ini");
    writeFile(picked, "[INFO]\r\n[a]\r\nStepTestName=new\r\n");
    // Queues the answer before the click, because the handler asks for the file while it runs.
    TestSupport::dialogs().pushFile(picked);
    w.ReadSettingsFileClick();
    EXPECT_EQ(items(), QStringList{"new"});
    // absolutePath() has no trailing slash, while the directories kept in the state end with one.
    const QString dir = QFileInfo(picked).absolutePath() + '/';
    EXPECT_EQ(w.state.sScriptFile, "line1.ini");
    EXPECT_EQ(w.state.sScriptDir, dir);
    EXPECT_EQ(w.state.sImageDir, dir + "IMG/");
    EXPECT_EQ(w.state.sLogDir, dir + "LOG/");
    EXPECT_EQ(w.Label1->text(), dir + "line1.ini");
}

TEST_F(ScriptFileTest, SaveWritesTheFileFormatAndTheChecksumModes)
{
    load("[INFO]\r\nScriptCheckSum=7\r\nScriptName=Line\r\nScriptVersion=1.0\r\nScriptCreationDate=2013/05/17\r\n"
         "ScriptInfo=info\r\n[first]\r\nStepTestName=Test PCBType\r\nStepComment=c\r\nTimeout=0.8\r\nLowerLimit=3\r\n"
         "[second]\r\nStepTestName=GOTO\r\nStringTest=Test PCBType\r\nEnabled=0\r\nStepComment=\r\n");
    const QString path = folder.file("stepsetings.ini");

    // No step selected: only the change date.
    const QByteArray before = readFile(path);
    w.Button2Click();
    EXPECT_EQ(readFile(path), before);
    EXPECT_NE(w.ScriptSchangeDate->text(), "N/A");

    // Checksum edit mode: the sum of the written file is stored, the next load matches.
    w.CheckSumMustBe->show();
    w.SequenceSteps->setCurrentRow(1);
    // The loaded script has 16 lines, so its sum is 0 against a stored 7; messages from that load
    // must not count below.
    TestSupport::dialogs().clear();
    w.Button2Click();
    // The writer renumbers the sections from 000, uses a fixed key order, prints three decimals
    // and spells out defaults: [first] had no UpperLimit or StringTest and gets 0.000 and 0.8.
    const QByteArray body = "[000]\r\nStepTestName=Test PCBType\r\nStepComment=c\r\nTimeout=0.800\r\nUpperLimit=0.000\r\n"
                            "LowerLimit=3.000\r\nStringTest=0.8\r\nEnabled=1\r\nImage=\r\n"
                            "[001]\r\nStepTestName=GOTO\r\nStepComment=\r\nTimeout=3.000\r\nUpperLimit=0.000\r\n"
                            "LowerLimit=1.000\r\nStringTest=Test PCBType\r\nEnabled=0\r\nImage=\r\n";
    // The head is exactly 17 lines, seven of INFO and ten Res lines, so 17 bare line feeds can
    // stand in for it. The stored number therefore lies outside the summed part, and writing it
    // does not change the sum. A line added to or removed from the head would break this.
    const QByteArray head = "[INFO]\r\nScriptCheckSum=" + QByteArray::number(ScriptFile::checksum(QByteArray(17, '\n') + body))
                            + "\r\nScriptName=Line\r\nScriptVersion=1.0\r\nScriptCreationDate=2013/05/17\r\nScriptLastChangeDate="
                            + w.ScriptSchangeDate->text().toLatin1() + "\r\nScriptInfo=info\r\n";
    QByteArray res;
    for (int r = 1; r <= 10; ++r)
        res += QStringLiteral("Res%1=0\r\n").arg(r, 2, 10, QLatin1Char('0')).toLatin1();
    EXPECT_EQ(readFile(path), head + res + body);
    EXPECT_TRUE(messages().isEmpty());
    // The selection survives the save and reload, which the next save relies on, since it selects
    // no row itself.
    EXPECT_EQ(w.SequenceSteps->currentRow(), 1);

    // A normal save keeps the stored number: a changed script reports the mismatch next time.
    w.CheckSumMustBe->hide();
    // Changes text in the summed part, from "0.8" to "changed", while the stored number stays as
    // it was.
    w.state.Steps[0].sStringTest = "changed";
    w.Button2Click();
    // Exactly one message since the clear above, so the earlier save in edit mode added none.
    EXPECT_EQ(messages(), QStringList{"Checksum error"});

    // A checksum field that is no whole number stops the save before the file is touched.
    const QByteArray kept = readFile(path);
    // Set after the last reload, which would have overwritten the field.
    w.ScriptChecksum->setText("12x");
    w.Button2Click();
    EXPECT_EQ(readFile(path), kept);
    EXPECT_EQ(messages().last(), "'12x' is not a valid integer value");
}

TEST_F(ScriptFileTest, SaveReplacesTheScriptThroughANewFile)
{
    load("[INFO]\r\n[a]\r\nStepTestName=one\r\nStepComment=\r\n");
    const QString path = folder.file("stepsetings.ini");
    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &before), 0);
    w.SequenceSteps->setCurrentRow(0);
    w.Button2Click();
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);   // renamed over the old one, not rewritten in place

    // A folder that has gone: the failure is reported.
    w.state.sScriptDir = folder.file("gone/");
    // The save builds its path from sScriptDir, so pointing that at a folder that does not exist
    // is enough to make the write fail.
    TestSupport::dialogs().clear();
    w.Button2Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Cannot write file")) << messages()[0].toStdString();
}

/*
 * Pins down, byte for byte, how INI text is read and written back. Tests plant raw bytes with
 * writeFile, go through IniFile, and compare either the values read or the whole file with
 * readFile. That way they also catch changes to comments, blank lines and line ends that a write
 * should leave alone. Line ends are mixed on purpose in several inputs, so an editor or a clean-up
 * must not unify them.
 */
#include "ConvertError.h"
#include "IniFile.h"
#include "TestSupport.h"
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {
// Supplies the path of t.ini in a start folder of its own. folder is declared first because path
// is initialised from it. The file itself is not created, and one test depends on its absence.
struct IniFixture : ::testing::Test {
    TestSupport::StartFolder folder;
    QString path = folder.file("t.ini");
};
}

TEST_F(IniFixture, ReadRules)
{
    // CRLF, LF and a lone CR all end a line here, and the last line has no end at all.
    writeFile(path,
              "; comment=not a key\r\n"
              "orphan=before any section\n"
              "[Communication]\r"
              "  Comport = ttyUSB0  \r\n"
              "Quoted=\"  spaced  \"\r\n"
              "Single='x'\r\n"
              "Mismatch=\"abc'\r\n"
              "Empty=\r\n"
              "Inline=5 ; not a comment\r\n"
              "no equals sign here\r\n"
              "comport=second\r\n"
              "Path=C:\\temp\\n\r\n"
              "[communication]\r\n"
              "Extra=1\r\n"
              "[Other]\n"
              "Key=v");
    IniFile ini(path);
    struct Case { const char *section, *key, *expect; } cases[] = {
        {"Communication", "Comport", "ttyUSB0"},
        {"COMMUNICATION", "COMPORT", "ttyUSB0"},   // names case-insensitive, first match wins
        {"Communication", "Quoted", "  spaced  "}, // one pair of quotes removed, inside kept
        {"Communication", "Single", "x"},
        {"Communication", "Mismatch", "\"abc'"},
        {"Communication", "Empty", ""},
        {"Communication", "Inline", "5 ; not a comment"},
        {"Communication", "Path", "C:\\temp\\n"},  // no escapes
        {"Communication", "Extra", "<def>"},       // second section of the same name is not read
        {"Communication", "no equals sign here", "<def>"},   // a line without '=' holds no key
        {"Other", "Key", "v"},
        {"Other", "Missing", "<def>"},
        {"Missing", "Key", "<def>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), QString::fromUtf8(c.expect)) << c.section << "/" << c.key;
    // Both spellings are listed, although a lookup by name reaches just the first of them.
    EXPECT_EQ(ini.sections(), (QStringList{"Communication", "communication", "Other"}));
    // An empty value is present, which is not the same as a missing key.
    EXPECT_TRUE(ini.valueExists("Communication", "Empty"));
    EXPECT_FALSE(ini.valueExists("Communication", "orphan"));
}

TEST_F(IniFixture, IntegersDefaultOnlyWhenMissing)
{
    // D carries a space on both sides of its number; they are trimmed before the conversion.
    writeFile(path, "[S]\r\nA=12\r\nB=\r\nC=1x\r\nD= -3 \r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("S", "A", 7), 12);
    EXPECT_EQ(ini.readInteger("S", "D", 7), -3);
    EXPECT_EQ(ini.readInteger("S", "Z", 7), 7);
    EXPECT_EQ(ini.readInteger("T", "A", 7), 7);
    // Caught by hand rather than with EXPECT_THROW, because the text of the message is checked
    // too.
    try {
        ini.readInteger("S", "C", 7);
        FAIL() << "no exception";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), "'1x' is not a valid integer value");
    }
    // B exists but is empty, so the default does not step in and the conversion fails.
    EXPECT_THROW(ini.readInteger("S", "B", 7), ConvertError);
}

TEST_F(IniFixture, WritesKeepForeignBytes)
{
    const QByteArray original = "; header comment\r\n"
                                "[A]\n"
                                "x=1\n"
                                "; inner comment\r\n"
                                "y = 2\r"
                                "\r\n"
                                "[B]\r\n"
                                "z=3";
    writeFile(path, original);
    IniFile ini(path);
    // "a" and "Y" find [A] and y without regard to case. The line is written anew as Y=20, with
    // the caller's spelling and without the spaces around '=', and keeps its lone CR.
    ini.writeString("a", "Y", "20");  // replaced in place, line end kept
    EXPECT_EQ(readFile(path), "; header comment\r\n[A]\nx=1\n; inner comment\r\nY=20\r\r\n[B]\r\nz=3");
    // The new key goes before the blank line that closes the section. It ends in CRLF even though
    // the line above it ends in CR.
    ini.writeString("A", "new", "n");  // after the last entry of its section
    EXPECT_EQ(readFile(path), "; header comment\r\n[A]\nx=1\n; inner comment\r\nY=20\rnew=n\r\n\r\n[B]\r\nz=3");
    // z=3 first gets a CRLF; without it the two entries would run together as z=3w=4.
    ini.writeString("B", "w", "4");  // last line had no line end
    EXPECT_TRUE(readFile(path).endsWith("\r\n[B]\r\nz=3\r\nw=4\r\n"));
    ini.writeString("C", "k", "v");  // new section at the end
    EXPECT_TRUE(readFile(path).endsWith("w=4\r\n[C]\r\nk=v\r\n"));
    EXPECT_EQ(ini.readString("C", "k"), "v");
}

TEST_F(IniFixture, CreatesFileAndNeverRewritesUnchanged)
{
    IniFile ini(path);
    // Reading a file that does not exist gives the default and must not create it.
    EXPECT_EQ(ini.readString("S", "K", "d"), "d");
    EXPECT_FALSE(QFileInfo::exists(path));
    ini.writeString("Communication", "VER", "1");
    EXPECT_EQ(readFile(path), "[Communication]\r\nVER=1\r\n");

    const QDateTime before = QFileInfo(path).lastModified();
    // The pause makes sure that a rewrite would show as a later modification time.
    QThread::msleep(20);
    // The section is spelled differently from the stored one, yet the value is equal, so nothing
    // is written.
    ini.writeString("communication", "VER", "1");
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

TEST_F(IniFixture, Windows1252Bytes)
{
    IniFile ini(path);
    // In Windows-1252 the degree-like sign is the single byte BA and the euro sign is 80; in UTF-8
    // they would take two and three bytes.
    ini.writeString("Units", "Temp", QString::fromUtf8("21 ºC €"));
    // The literal is split after \xBA because a hex escape swallows every hex digit that follows,
    // and C is one.
    EXPECT_EQ(readFile(path), QByteArray("[Units]\r\nTemp=21 \xBA" "C \x80\r\n"));
    writeFile(path, "[Units]\r\nTemp=\xBA\x93q\x94\r\n");
    IniFile again(path);
    // The curly quotes, bytes 93 and 94, belong to the value and are not removed as straight
    // quotes are.
    EXPECT_EQ(again.readString("units", "temp"), QString::fromUtf8("º“q”"));
}

// A fresh reader sees changes made by others; a snapshot keeps what its first read found, until
// it writes itself.
TEST_F(IniFixture, SeesChangesMadeByOthersUnlessASnapshot)
{
    writeFile(path, "[S]\r\nK=1\r\n");
    IniFile ini(path);
    IniFile snapshot(path, IniFile::Reading::Snapshot);
    EXPECT_EQ(ini.readString("S", "K"), "1");
    EXPECT_EQ(snapshot.readString("S", "K"), "1");
    // The pause and the longer value change both the time and the size of the file.
    QThread::msleep(20);
    writeFile(path, "[S]\r\nK=22\r\n");
    EXPECT_EQ(ini.readString("S", "K"), "22");
    EXPECT_EQ(snapshot.readString("S", "K"), "1");
    // The write starts from the file as it is now. K therefore stays 22 and does not fall back to
    // the 1 the snapshot held, and the snapshot shows the new state afterwards.
    ASSERT_TRUE(snapshot.writeString("S", "L", "3"));
    EXPECT_EQ(snapshot.readString("S", "K"), "22");
    EXPECT_EQ(snapshot.readString("S", "L"), "3");
}

TEST_F(IniFixture, LineBreaksInNamesOrValuesAreRefused)
{
    writeFile(path, "[S]\r\nK=1\r\n");
    IniFile ini(path);
    // Written as they stand, these would add lines of their own: the first row would end K early
    // and open a section [Evil].
    struct Case { const char *section, *key, *value; } cases[] = {
        {"S", "K", "2\r\n[Evil]\r\nX=1"},
        {"S", "K", "2\nY=3"},
        {"S", "K\rZ", "2"},
        {"S]\n[T", "K", "2"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value)) << c.section << "/" << c.key << "=" << c.value;
    EXPECT_EQ(readFile(path), "[S]\r\nK=1\r\n");
}

TEST_F(IniFixture, ByteOrderMarkIsNotPartOfTheFirstLine)
{
    // If the mark counted as text, the first line would not begin with '[' and its section would
    // be lost.
    writeFile(path, "\xEF\xBB\xBF[Communication]\r\nVER=1\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Communication", "VER", 0), 1);
    EXPECT_EQ(ini.sections(), QStringList{"Communication"});
    ASSERT_TRUE(ini.writeString("Communication", "VER", "2"));
    // The mark is skipped in reading but kept in writing.
    EXPECT_EQ(readFile(path), "\xEF\xBB\xBF[Communication]\r\nVER=2\r\n");
}

// A batch of writes acts as the writes one by one would, and the file changes once or not at all.
TEST_F(IniFixture, BatchOfWritesIsStoredAtOnce)
{
    writeFile(path, "[A]\r\nx=1\n; note\r\n[B]\r\ny=2");
    const QByteArray before = readFile(path);
    IniFile ini(path);
    // The second entry holds a line break, so the valid first one is not stored either.
    EXPECT_FALSE(ini.writeStrings({{"A", "x", "9"}, {"C", "bad", "line\nbreak"}}));
    EXPECT_EQ(readFile(path), before);
    // Later entries see the earlier ones: C is created by k=v, k=w then replaces that value, and
    // m=n joins the same section. z lands directly after x, ahead of the comment.
    EXPECT_TRUE(ini.writeStrings({{"A", "x", "9"}, {"a", "z", "3"}, {"C", "k", "v"}, {"C", "k", "w"}, {"B", "y", "5"},
                                  {"C", "m", "n"}}));
    EXPECT_EQ(readFile(path), "[A]\r\nx=9\nz=3\r\n; note\r\n[B]\r\ny=5\r\n[C]\r\nk=w\r\nm=n\r\n");
    EXPECT_EQ(ini.readString("c", "K"), "w");
}

TEST_F(IniFixture, SectionsByPosition)
{
    // Positions count from 0: INFO, Info, x, x. Sections of the same name can be told apart only
    // this way.
    writeFile(path, "[INFO]\r\nName=a\r\n[Info]\r\nName=b\r\n[x]\r\n[x]\r\nName=d");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(1, "name", "<def>"), "b");   // not the first section of that name
    EXPECT_EQ(ini.readString(3, "Name", "<def>"), "d");
    // The empty section 2 does not borrow the Name of section 3, which has the same name.
    EXPECT_EQ(ini.readString(2, "Name", "<def>"), "<def>");
    EXPECT_EQ(ini.readString(4, "Name", "<def>"), "<def>");
    EXPECT_FALSE(ini.valueExists(2, "Name"));
    ASSERT_TRUE(ini.writeString(2, "Name", "c"));
    ASSERT_TRUE(ini.writeString(3, "Name", "e"));
    // Position 4 is past the last section. A position carries no name to create a section with, so
    // the write is refused.
    EXPECT_FALSE(ini.writeString(4, "Name", "f"));
    EXPECT_FALSE(ini.writeString(0, "Name", "two\r\nlines"));
    EXPECT_EQ(readFile(path), "[INFO]\r\nName=a\r\n[Info]\r\nName=b\r\n[x]\r\nName=c\r\n[x]\r\nName=e");
}

// Information-file coding and parsing, version comparison, file names, the replace
// record and the signature check.
#include <gtest/gtest.h>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <sys/inotify.h>
#include <unistd.h>
#include "ConvertError.h"
#include "InfoFile.h"
#include "RunningSum.h"
#include "Signature.h"
#include "TestSupport.h"
#include "UpdateFiles.h"
#include "UpdateTestKit.h"
#include "VersionCompare.h"

using namespace UpdateKit;

// Each stored byte is the sum, modulo 256, of the plain bytes up to and including it, so a byte is
// decoded by subtracting the stored byte before it. The first byte has none before it and stays as
// it is, and empty input stays empty.
TEST(UpdateCoding, Decodes)
{
    // Takes its argument by value, so the in-place decoding changes a copy that is then returned.
    const auto decoded = [](QByteArray stored) {
        RunningSum::decodeInPlace(stored);
        return stored;
    };
    // 0x61 is 'a', 0xC3 - 0x61 = 0x62 is 'b', and 0x26 - 0xC3 wraps round to 0x63, 'c'. The byte
    // to subtract is the neighbour as stored: by the time 'c' is decoded in place, the position
    // before it already holds 0x62, not 0xC3.
    EXPECT_EQ(decoded(QByteArray("\x61\xC3\x26")), QByteArray("abc"));
    EXPECT_EQ(decoded(QByteArray("\x7f")), QByteArray("\x7f"));
    EXPECT_EQ(decoded(QByteArray()), QByteArray());
    const QByteArray data = content(100000, 3);
    EXPECT_EQ(decoded(coded(data)), data);
}

// Two ways to get plain bytes from a coded file: readDecoded returns them and leaves the file
// coded, decodeFileHashed rewrites the file itself. The order matters here, since a second
// decoding of an already plain file would garble it.
TEST(UpdateCoding, DecodesFileInPlaceOrOnlyReads)
{
    TestSupport::StartFolder sf;
    writeCoded(sf.file("a.bin"), "hello world");
    bool ok = false;
    EXPECT_EQ(RunningSum::readDecoded(sf.file("a.bin"), &ok), QByteArray("hello world"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(TestSupport::readFile(sf.file("a.bin")), coded("hello world"));
    QByteArray sha;
    qint64 size = 0;
    EXPECT_TRUE(RunningSum::decodeFileHashed(sf.file("a.bin"), &sha, &size));
    EXPECT_EQ(TestSupport::readFile(sf.file("a.bin")), QByteArray("hello world"));
    // ok is still true from the first read, so the false checked next must have been written by
    // this call. The failed read must not create the file either.
    RunningSum::readDecoded(sf.file("missing.bin"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(sf.file("missing.bin")));
    // The text of an information file stops at a zero byte.
    EXPECT_EQ(InfoFile::textOf(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
}

TEST(UpdateCoding, DecodesFileInPlaceWhileHashing)
{
    TestSupport::StartFolder sf;
    // An empty file, a single byte, and 3 MiB plus 7 bytes, a length that is no multiple of any
    // usual buffer size.
    for (int size : {0, 1, 3 * 1024 * 1024 + 7}) {
        const QByteArray plain = content(size, size);
        writeCoded(sf.file("f.bin"), plain);
        QByteArray sha;
        // Starts at -1 so that the empty file shows that the size is really written: 0 has to come
        // from the call.
        qint64 n = -1;
        ASSERT_TRUE(RunningSum::decodeFileHashed(sf.file("f.bin"), &sha, &n)) << size;
        EXPECT_EQ(n, size);
        // The hash is that of the plain bytes, not of the coded ones that were on disk when the
        // call began.
        EXPECT_EQ(sha, QCryptographicHash::hash(plain, QCryptographicHash::Sha256)) << size;
        EXPECT_TRUE(TestSupport::readFile(sf.file("f.bin")) == plain) << size;
    }
    QByteArray sha;
    qint64 n = 0;
    EXPECT_FALSE(RunningSum::decodeFileHashed(sf.file("missing.bin"), &sha, &n));
}

// The value begins two characters after the first '=', whatever the skipped character is.
// "Host=ftp.example" therefore loses its 'f', and in "a=b=c" the 'b' is skipped, which leaves
// "=c". A line with nothing beyond that point, or without '=', gives an empty value.
TEST(UpdateInfoFile, ValueLines)
{
    const struct { const char *line; const char *value; } cases[] = {
        {"Host= ftp.example", "ftp.example"},
        {"Host=ftp.example", "tp.example"},
        {"Host=", ""},
        {"Host= ", ""},
        {"a=b=c", "=c"},
        {"no equals", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InfoFile::valueOf(QString::fromLatin1(c.line)), QString::fromLatin1(c.value)) << c.line;
}

TEST(UpdateInfoFile, LocalFileTakesValueLinesByPosition)
{
    InfoRecord r;
    // Keys are ignored and only lines with '=' inside [MAIN] are counted. "junk" comes before the
    // section, "; comment" and "remark" have no '=', so H is value 1 (host), P 2 (port), U 3
    // (user) and W 4 (password). "More" is value 5 and is dropped.
    InfoFile::parseLocal(QStringLiteral("junk= 1\r\n[MAIN]\r\n; comment\r\nH= host.x\r\nremark\r\nP= 2121\r\n"
                                        "U= usr\r\nW= secret\r\nMore= 5\r\n[ENDMAIN]\r\nX= y\r\n"),
                         r);
    EXPECT_EQ(r.host, QStringLiteral("host.x"));
    EXPECT_EQ(r.port, 2121);
    EXPECT_EQ(r.user, QStringLiteral("usr"));
    EXPECT_EQ(r.password, QStringLiteral("secret"));

    // Every [MAIN] line starts the count again; a section without its end runs to the end.
    InfoRecord r2;
    // The second [MAIN] makes "H= b" value 1 again and "P= 0" value 2. Had the count run on, "b"
    // would have been taken as the port. Port 0 is out of range and becomes 21.
    InfoFile::parseLocal(QStringLiteral("[MAIN]\r\nH= a\r\n[MAIN]\r\nH= b\r\nP= 0\r\n"), r2);
    EXPECT_EQ(r2.host, QStringLiteral("b"));
    EXPECT_EQ(r2.port, 21);
}

// Whole numbers from 1 to 65535 are taken as they are. Anything else, be it zero, too large,
// negative, text or empty, falls back to 21, so a bad port is never an error.
TEST(UpdateInfoFile, PortRule)
{
    const struct { const char *text; int port; } cases[] = {
        {"21", 21}, {"2121", 2121}, {"65535", 65535}, {"1", 1}, {"0", 21}, {"65536", 21}, {"-5", 21}, {"x21", 21}, {"", 21}};
    for (const auto &c : cases)
        EXPECT_EQ(InfoFile::portOf(QString::fromLatin1(c.text)), c.port) << c.text;
}

// The fourth value of [MAIN] is replaced by as many asterisks as it has characters, so the text
// keeps its length. The masking has to count lines exactly as parseLocal does, or it would show
// the password and hide another value.
TEST(UpdateInfoFile, PasswordIsMaskedByPosition)
{
    // [FILE1] also has a fourth value, "D= e", which must stay readable.
    const QString text = QStringLiteral("[MAIN]\r\nH= h\r\nP= 21\r\nU= u\r\nW= kolvi4ne\r\n[ENDMAIN]\r\n[FILE1]\r\nA= b\r\nB= c\r\nC= d\r\nD= e\r\n");
    const QString shown = InfoFile::maskPassword(text);
    EXPECT_FALSE(shown.contains(QStringLiteral("kolvi4ne")));
    EXPECT_TRUE(shown.contains(QStringLiteral("W= ********\r\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("D= e")));   // only [MAIN] is masked
    EXPECT_EQ(shown.size(), text.size());

    // The value that the parse takes as the password is the one masked: a repeated [MAIN]
    // counts again from 1, lines without '=' do not count.
    const QString twice = QStringLiteral("[MAIN]\r\nH= h\r\n[MAIN]\r\nH= h\r\n; note\r\nP= 21\r\nU= u\r\nW=Xpw2\r\nW2= other\n");
    // After the second [MAIN] the values are H 1, P 2, U 3, W 4. Without the restart, U would be
    // the fourth, so "u" would be masked and the password shown.
    InfoRecord r;
    InfoFile::parseLocal(twice, r);
    EXPECT_EQ(r.password, QStringLiteral("pw2"));
    // "W=Xpw2" has no blank after '=', so the X is the skipped character: it stays visible and the
    // three characters of "pw2" are masked. Line ends are kept as they were, including the lone \n
    // at the end.
    EXPECT_EQ(InfoFile::maskPassword(twice),
              QStringLiteral("[MAIN]\r\nH= h\r\n[MAIN]\r\nH= h\r\n; note\r\nP= 21\r\nU= u\r\nW=X***\r\nW2= other\n"));
}

TEST(UpdateInfoFile, RemoteSections)
{
    // The list and the version are filled beforehand, as if an earlier file had been parsed into
    // them, to show that parseRemote clears what it is given.
    InfoFile::FileList list;
    list[0].remotefile = QStringLiteral("earlier0");
    list[1].remotefile = QStringLiteral("earlier1");
    QString version = QStringLiteral("old");
    list[0].sha256 = QString(64, QLatin1Char('a'));
    list[0].size = 10;
    // Only section 3: the count is 3; nothing of the earlier list stays: not the entries below
    // it, not the version that six [MAIN] values do not give.
    int n = InfoFile::parseRemote(QStringLiteral("[MAIN]\r\n1= a\r\n2= a\r\n3= a\r\n4= a\r\n5= a\r\n6= a\r\n[ENDMAIN]\r\n"
                                                 "[FILE3]\r\nR= three\r\nL= 3.txt\r\n[ENDFILE3]\r\n"),
                                  version, list);
    // The result is the highest section number found, not the number of sections: one section,
    // [FILE3], gives 3. Callers that walk the list up to this count must expect empty entries.
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(version.isEmpty());
    EXPECT_TRUE(list[0].remotefile.isEmpty());
    EXPECT_TRUE(list[1].remotefile.isEmpty());
    EXPECT_FALSE(InfoFile::hasChecksum(list[0]));
    // Section N is stored at index N - 1.
    EXPECT_EQ(list[2].remotefile, QStringLiteral("three"));

    // Sections 2 then 1 fill entries 1 and 0; ignored section lines.
    QList<int> seen;
    // A section number must be written in capitals, without a leading zero or a trailing blank,
    // and be in range. [FILE04], [file5], "[FILE6] ", [FILE0] and [FILE801] all fail this, so
    // their value lines belong to no section.
    n = InfoFile::parseRemote(QStringLiteral("[FILE2]\r\nR= two\r\n[ENDFILE2]\r\n[FILE1]\r\nR= one\r\nL= o\r\nD= 1\r\nS= sub\r\n"
                                             "B= 1\r\nR6= 6\r\nST= 1\r\nSF= 1\r\nRT= 1\r\nMR= 3\r\nR11= 11\r\nX= 99\r\n[ENDFILE1]\r\n"
                                             "[FILE04]\r\nR= lead\r\n[file5]\r\nR= lower\r\n[FILE6] \r\nR= blank\r\n"
                                             "[FILE0]\r\nR= zero\r\n[FILE801]\r\nR= big\r\n"),
                              version, list, [&](int s) { seen << s; });
    EXPECT_EQ(n, 2);
    // The callback gets the sections in ascending order, although [FILE2] comes first in the text.
    EXPECT_EQ(seen, (QList<int>{1, 2}));
    EXPECT_EQ(list[0].remotefile, QStringLiteral("one"));
    EXPECT_EQ(list[1].remotefile, QStringLiteral("two"));
    const DownloadInfo &e = list[0];
    EXPECT_EQ(e.localfile, QStringLiteral("o"));
    EXPECT_EQ(e.subdir, QStringLiteral("sub"));
    // Values 3 and 5 to 11 of the section, in that order; value 4 is the subfolder. The distinct
    // numbers 6, 3 and 11 would give away a shifted position.
    EXPECT_EQ((QList<int>{e.dropsuffixflag, e.backupflag, e.reserved6, e.startflag, e.subdirflag, e.retryflag,
                          e.maxretry, e.reserved11}),
              (QList<int>{1, 1, 6, 1, 1, 1, 3, 11}));
    // Indexes 3 to 5 are where sections 4, 5 and 6 would have gone if their begin lines had been
    // accepted.
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(list[i].remotefile.isEmpty()) << i;
}

TEST(UpdateInfoFile, SectionWithoutEndLineRunsToTheEndOfTheText)
{
    // [MAIN] and [FILE1] lack their end lines: the value lines of the sections after them still count.
    InfoFile::FileList list;
    QString version;
    const int n = InfoFile::parseRemote(
        QStringLiteral("[MAIN]\r\n1= a\r\n2= a\r\n3= a\r\n4= a\r\n5= a\r\n6= a\r\n"
                       "[FILE1]\r\nR= one\r\nL= 1.txt\r\nD= 0\r\nS= sub\r\nB= 1\r\n"
                       "[FILE2]\r\nR= 7\r\nL= 0\r\nD= 1\r\nS= 0\r\nB= 5\r\nR6= 1\r\nST= 1\r\n[ENDFILE2]\r\n"
                       "[FILE1]\r\nR= again\r\n"),
        version, list);
    EXPECT_EQ(n, 2);
    // The version is the seventh value of [MAIN]. Six stand before [FILE1], and as no [ENDMAIN]
    // closes the section, "R= one" is counted as the seventh.
    EXPECT_EQ(version, QStringLiteral("one"));
    const DownloadInfo &one = list[0];
    EXPECT_EQ(one.remotefile, QStringLiteral("again"));   // a repeated begin line counts from 1 again
    EXPECT_EQ(one.subdir, QStringLiteral("sub"));
    // [FILE1] has five values of its own; the lines of [FILE2] go on from there: R= 7 is value 6,
    // L= 0 value 7, D= 1 value 8, S= 0 value 9, B= 5 value 10 and R6= 1 value 11. The repeated
    // [FILE1] then overwrites value 1 and leaves the others.
    EXPECT_EQ((QList<int>{one.reserved6, one.startflag, one.subdirflag, one.retryflag, one.maxretry, one.reserved11}),
              (QList<int>{7, 0, 1, 0, 5, 1}));
    // The same lines also fill [FILE2] itself, counted from 1, so one line can serve two sections.
    EXPECT_EQ(list[1].remotefile, QStringLiteral("7"));
    EXPECT_EQ(list[1].startflag, 1);
}

TEST(UpdateInfoFile, ChecksumAndSizeOfAnEntry)
{
    InfoFile::FileList list;
    QString version;
    const QString sha(64, QLatin1Char('a'));
    // The checksum is value 12 and the size value 13; a fourteenth is ignored. The checksum is
    // written here in capitals and must come out in small letters.
    InfoFile::parseRemote(QStringLiteral("[FILE1]\r\nR= a\r\nL= b\r\nD= 0\r\nS= \r\nB= 0\r\nR6= 0\r\nST= 0\r\nSF= 0\r\n"
                                         "RT= 0\r\nMR= 0\r\nR11= 0\r\nH= %1\r\nN= 5000\r\nX= 1\r\n[ENDFILE1]\r\n")
                              .arg(sha.toUpper()),
                          version, list);
    EXPECT_EQ(list[0].sha256, sha);
    EXPECT_EQ(list[0].size, 5000);

    // An entry counts as checked when it has 64 hexadecimal digits and a size of at least 0. An
    // empty file is valid, so 0 passes, while -1 means that no size was given.
    const struct { QString sha; qint64 size; bool ok; } cases[] = {
        {sha, 0, true}, {sha, -1, false}, {sha.left(63), 10, false}, {sha.left(63) + 'g', 10, false}, {QString(), 10, false},
    };
    for (const auto &c : cases) {
        DownloadInfo e;
        e.sha256 = c.sha;
        e.size = c.size;
        EXPECT_EQ(InfoFile::hasChecksum(e), c.ok) << c.sha.toStdString() << " " << c.size;
    }
    // A size that is not a number leaves the entry without one; it raises nothing.
    InfoFile::parseRemote(QStringLiteral("[FILE1]\r\n1= a\r\n2= b\r\n3= 0\r\n4= \r\n5= 0\r\n6= 0\r\n7= 0\r\n8= 0\r\n"
                                         "9= 0\r\n10= 0\r\n11= 0\r\n12= x\r\n13= many\r\n"),
                          version, list);
    EXPECT_EQ(list[0].size, -1);
    EXPECT_FALSE(InfoFile::hasChecksum(list[0]));
}

TEST(UpdateInfoFile, NonNumericFieldRaisesConversionError)
{
    // The parse stops at [FILE2]: nothing of the list is handed out, [FILE1] and the version
    // included.
    InfoFile::FileList list;
    // A leftover version shows that a failed parse empties it instead of keeping the old one,
    // although [MAIN] below is complete and gives 2.0.
    QString version = QStringLiteral("earlier");
    QList<int> sections;
    try {
        InfoFile::parseRemote(QStringLiteral("[MAIN]\r\n1= \r\n2= \r\n3= \r\n4= \r\n5= \r\n6= \r\nV= 2.0\r\n[ENDMAIN]\r\n"
                                             "[FILE1]\r\nR= a\r\nL= a\r\nD= 0\r\n[ENDFILE1]\r\n"
                                             "[FILE2]\r\nR= a\r\nL= b\r\nD= x1\r\n"),
                              version, list, [&](int n) { sections << n; });
        // Reached only if the parse raised nothing; FAIL then leaves the test at once.
        FAIL() << "no error";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' is not a valid integer value"));
    }
    EXPECT_TRUE(version.isEmpty());
    // The callback must not have been called even for [FILE1], which was read without error, so it
    // may run only once the whole text has been parsed.
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_TRUE(list[0].remotefile.isEmpty());
}

TEST(UpdateVersion, DottedNumbersCompareAsNumbersAndOtherTextsAreNotRanked)
{
    // Stands for "no result" in the table; any value other than -1, 0 and 1 would do.
    constexpr int unranked = 9;
    const struct { const char *a; const char *b; int sign; } cases[] = {
        {"1.9.0.2", "1.9.0.2", 0},
        {"1.9.0.2", "1.9.0.3", -1},
        {"1.10.0.0", "1.9.0.2", 1},
        {"1.9.0.2", "1.9.0.10", -1},
        {"1.9", "1.9.0.0", 0},
        {"2.0", "1.99.99", 1},
        {"1.9.0.2", "1.9.0.1234567890", -1},          // parts of any length
        {"1.9.0.99999999999999999999", "1.9.0.100000000000000000000", -1},
        {"1.9.0.007", "1.9.0.7", 0},
        {"10.0.0.0", "9.0.0.1 ", 1},                  // surrounding blanks are trimmed
        {" 1.9.0.2\t", "1.9.0.2", 0},
        {"1.10.0.0", "1.9.0.5b", unranked},
        {"1.9.0.2", "v1.0.0.0", unranked},
        {"1.9.0.2", "", unranked},
        {"1.9.0.2", "   ", unranked},
        {"1.9.0.2", "1.9.0.2 beta", unranked},
        {"1.9.0.2", "1..0.2", unranked},
        {"1.9.0.2", "1.9.0.", unranked},
        {"1.9.0.2", "-1.9", unranked},
        {"1.9.0.2", "1.9. 0.2", unranked},
        {"", "1.0", unranked},
    };
    for (const auto &c : cases) {
        const std::optional<int> r = compareVersions(c.a, c.b);
        // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ(r ? (*r > 0) - (*r < 0) : unranked, c.sign) << c.a << " vs " << c.b;
    }
}

TEST(UpdateFiles, NamesAndRefusedPaths)
{
    DownloadInfo e;
    e.localfile = QStringLiteral("prog.exe.new");
    // With the flag set, the last suffix is dropped: prog.exe.new is stored as prog.exe.
    e.dropsuffixflag = 1;
    EXPECT_EQ(UpdateFiles::storedName(e), QStringLiteral("prog.exe"));
    e.dropsuffixflag = 0;
    EXPECT_EQ(UpdateFiles::storedName(e), QStringLiteral("prog.exe.new"));

    // Backslashes count as separators and come out as slashes. Blank names, absolute paths, drive
    // letters and any ".." part are refused, even "sub\..\a", which would end up inside the folder
    // again.
    const struct { const char *name; bool ok; const char *clean; } cases[] = {
        {"a.txt", true, "a.txt"},        {"sub\\a.txt", true, "sub/a.txt"}, {"./a.txt", true, "a.txt"},
        {"", false, ""},                 {"  ", false, ""},                 {"/etc/passwd", false, ""},
        {"\\x", false, ""},              {"../a", false, ""},               {"sub/../../a", false, ""},
        {"sub\\..\\a", false, ""},       {"C:\\a", false, ""},              {"sub/", true, "sub"},
    };
    for (const auto &c : cases) {
        QString clean;
        EXPECT_EQ(UpdateFiles::safeRelative(QString::fromLatin1(c.name), &clean), c.ok) << c.name;
        // The cleaned name is looked at only for accepted names; nothing is promised about it
        // after a refusal.
        if (c.ok) {
            EXPECT_EQ(clean, QString::fromLatin1(c.clean)) << c.name;
        }
    }
}

TEST(UpdateFiles, FolderInsideAfterLinksAreResolved)
{
    TestSupport::StartFolder sf;
    const QString root = sf.file("prog"), outside = sf.file("outside");
    QDir().mkpath(root + QStringLiteral("/sub"));
    QDir().mkpath(outside);
    // QFile::link takes the target first and the name of the link second: "out" leads outside the
    // root, "in" back into it, and "dangling" to a path that does not exist and would lie outside.
    QFile::link(outside, root + QStringLiteral("/out"));
    QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/in"));
    QFile::link(sf.file("nowhere"), root + QStringLiteral("/dangling"));
    QFile::link(root, sf.file("progLink"));
    // A folder that does not exist yet is judged by where its existing part really leads.
    // Comparing the texts would fail both ways: "prog2" begins with "prog" but is another folder,
    // and "progLink/sub" does not lie under "prog/" by name but is inside it.
    const struct { QString dir; bool inside; } cases[] = {
        {root, true},
        {root + QStringLiteral("/sub"), true},
        {root + QStringLiteral("/new/deeper"), true},
        {root + QStringLiteral("/in/new"), true},
        {root + QStringLiteral("/out"), false},
        {root + QStringLiteral("/out/new/deeper"), false},
        {root + QStringLiteral("/dangling/new"), false},
        {outside, false},
        {sf.file("prog2"), false},
        {sf.file("progLink/sub"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateFiles::insideFolder(root, c.dir), c.inside) << c.dir.toStdString();
}

TEST(UpdateRecord, TheTargetIsNeverMissing)
{
    // Installing and restoring only ever rename onto the target: its name is never removed.
    TestSupport::StartFolder sf;
    const QString a = sf.file("a.exe");
    writeBytes(a, "original a");
    // Non-blocking, so that the read loop below ends when no event is left instead of waiting for
    // more.
    const int fd = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    // The watch starts after a.exe was written and before the install, so it records just what the
    // record does. A rename onto a.exe shows as IN_MOVED_TO for that name; deleting it or moving
    // it away would show as one of the other two.
    ASSERT_GE(inotify_add_watch(fd, QFile::encodeName(sf.path()).constData(), IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    ReplaceRecord rec;
    writeBytes(sf.file(".a.exe.part"), "new a");
    ASSERT_TRUE(rec.install(sf.file(".a.exe.part"), a));
    EXPECT_EQ(TestSupport::readFile(a), QByteArray("new a"));
    EXPECT_EQ(TestSupport::readFile(rec.items().first().backup), QByteArray("original a"));
    EXPECT_TRUE(rec.restore().isEmpty());
    EXPECT_EQ(TestSupport::readFile(a), QByteArray("original a"));

    QStringList gone, arrived;
    char buf[4096];
    // One read can return several events, each a header followed by ev->len bytes of name.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        for (char *p = buf; p < buf + n;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(p);
            const QString name = ev->len ? QFile::decodeName(ev->name) : QString();
            (ev->mask & IN_MOVED_TO ? arrived : gone) << name;
            // len includes the zero bytes that pad the name, so the step must use it and not the
            // length of the name, or the next header would be read from the wrong place.
            p += sizeof(inotify_event) + ev->len;
        }
    }
    ::close(fd);
    EXPECT_FALSE(gone.contains(QStringLiteral("a.exe"))) << gone.join(' ').toStdString();
    EXPECT_EQ(arrived.count(QStringLiteral("a.exe")), 2);   // the new file, then the original again
}

TEST(UpdateRecord, AFolderIsNeverReplaced)
{
    TestSupport::StartFolder sf;
    writeBytes(sf.file("plugins/p.txt"), "plugin");
    writeBytes(sf.file("staged"), "new");
    ReplaceRecord rec;
    QString why;
    EXPECT_FALSE(rec.install(sf.file("staged"), sf.file("plugins"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("folder")));
    EXPECT_EQ(TestSupport::readFile(sf.file("plugins/p.txt")), QByteArray("plugin"));
    // The staged file is gone even though the install was refused, so a caller need not clean it
    // up and cannot try again with it.
    EXPECT_FALSE(QFile::exists(sf.file("staged")));
    EXPECT_TRUE(rec.items().isEmpty());
}

TEST(UpdateRecord, RestorePutsBackExactlyWhatWasReplacedOrCreated)
{
    TestSupport::StartFolder sf;
    const QString a = sf.file("a.exe"), b = sf.file("a.exe.old"), c = sf.file("new.txt");
    writeBytes(a, "original a");
    writeBytes(b, "a file that happens to be named like a backup");
    // The execute bit is set on the original so that the check after the install can show that the
    // new file takes over its permissions.
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReplaceRecord rec;
    writeBytes(sf.file("t1"), "new a");
    ASSERT_TRUE(rec.install(sf.file("t1"), a));
    EXPECT_EQ(TestSupport::readFile(a), QByteArray("new a"));
    EXPECT_TRUE(QFile::permissions(a) & QFile::ExeOwner);
    // A second install of the same target keeps the first backup.
    writeBytes(sf.file("t2"), "newer a");
    // If this install made a backup of its own, it would save "new a", and restore would bring
    // that back instead of the original.
    ASSERT_TRUE(rec.install(sf.file("t2"), a));
    writeBytes(sf.file("t3"), "created");
    // There was nothing at this path before, so restoring means deleting the file.
    ASSERT_TRUE(rec.install(sf.file("t3"), c));
    EXPECT_TRUE(rec.restore().isEmpty());
    EXPECT_EQ(TestSupport::readFile(a), QByteArray("original a"));
    EXPECT_FALSE(QFile::exists(c));
    EXPECT_FALSE(QFile::exists(sf.file("t1")));
}

// The record must know a target by the file it leads to, not by its spelling. Otherwise the second
// install would save "first" as if it had been there before the run, and restore could leave it in
// place.
TEST(UpdateRecord, OneFileUnderTwoSpellingsOfItsFolderIsOneTarget)
{
    // "sub" leads back to the folder itself: a.dll and sub/a.dll are one file.
    TestSupport::StartFolder sf;
    ASSERT_TRUE(QFile::link(QStringLiteral("."), sf.file("sub")));
    const struct { const char *what; QByteArray before; } cases[] = {
        {"a file that was there", "original a"},
        {"a file this run creates", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(sf.file("a.dll"));
        // A null array means that no file exists beforehand; isNull is used because an empty file
        // would be a different case.
        if (!c.before.isNull())
            writeBytes(sf.file("a.dll"), c.before);
        ReplaceRecord rec;
        writeBytes(sf.file("t1"), "first");
        ASSERT_TRUE(rec.install(sf.file("t1"), sf.file("a.dll")));
        writeBytes(sf.file("t2"), "second");
        ASSERT_TRUE(rec.install(sf.file("t2"), sf.file("sub/a.dll")));
        EXPECT_EQ(TestSupport::readFile(sf.file("a.dll")), QByteArray("second"));
        EXPECT_EQ(rec.items().size(), 1);
        EXPECT_TRUE(rec.restore().isEmpty());
        EXPECT_EQ(QFile::exists(sf.file("a.dll")), !c.before.isNull());
        if (!c.before.isNull()) {
            EXPECT_EQ(TestSupport::readFile(sf.file("a.dll")), c.before);
        }
        // After a full restore no backup may be left in the folder.
        EXPECT_TRUE(QDir(sf.path()).entryList(QDir::Files).filter(QStringLiteral(".old")).isEmpty());
    }
}

TEST(UpdateRecord, RestoreNeverDeletesWhatItCannotPutBackAndSuccessDropsBackups)
{
    TestSupport::StartFolder sf;
    writeBytes(sf.file("x"), "orig");
    ReplaceRecord rec;
    writeBytes(sf.file("t"), "new");
    ASSERT_TRUE(rec.install(sf.file("t"), sf.file("x")));
    const QString backup = rec.items().first().backup;
    QFile::remove(backup);
    // With its backup gone, the target cannot be put back: restore returns its path and leaves the
    // new file, since deleting it would leave nothing at all.
    EXPECT_EQ(rec.restore(), QStringList{sf.file("x")});
    EXPECT_EQ(TestSupport::readFile(sf.file("x")), QByteArray("new"));

    writeBytes(sf.file("t"), "newer");
    ASSERT_TRUE(rec.install(sf.file("t"), sf.file("x")));
    EXPECT_EQ(rec.dropBackups().size(), 1);
    // Only x is left: the backup was dropped and the staged file was renamed away.
    EXPECT_EQ(QDir(sf.path()).entryList(QDir::Files), QStringList{"x"});
}

TEST(UpdateSignature, VerifiesOnlyMatchingSignatures)
{
    TestSupport::StartFolder sf;
    Signer signer, other;
    signer.writePublicPem(sf.file("pub.pem"));
    Signature s;
    const QByteArray data = content(5000, 1);
    EXPECT_FALSE(s.verify(data, signer.sign(data)));   // built-in key: not ours
    ASSERT_TRUE(s.loadKeyFile(sf.file("pub.pem")));
    EXPECT_TRUE(s.verify(data, signer.sign(data)));
    EXPECT_FALSE(s.verify(data + 'x', signer.sign(data)));
    EXPECT_FALSE(s.verify(data, other.sign(data)));
    // A signature cut to 63 bytes, like the empty one after it, must be refused rather than raise
    // an error.
    EXPECT_FALSE(s.verify(data, signer.sign(data).left(63)));
    EXPECT_FALSE(s.verify(data, QByteArray()));
    writeBytes(sf.file("bad.pem"), "not a key");
    EXPECT_FALSE(s.loadKeyFile(sf.file("bad.pem")));
    EXPECT_FALSE(s.loadKeyFile(sf.file("none.pem")));
    EXPECT_TRUE(s.verify(data, signer.sign(data)));   // a failed load keeps the key
    // Clearing drops the loaded key, so a signature accepted a moment ago is refused again, as it
    // was before the load.
    s.clearKey();
    EXPECT_FALSE(s.verify(data, signer.sign(data)));
    EXPECT_EQ(Signature::builtInKey().size(), 32);
}

// Which list the chain installs: only a signed list read in full, named without helper-file
// names and accepted by the version check. A list that failed leaves none in hand, and the
// release counted as installed changes only when files were installed.
#include <functional>
#include "ChainFixture.h"
#include "Colors.h"

using namespace UpdateKit;

class UpdateListTest : public UpdateChainTest {
protected:
    // A fresh window whose first list, with its version, checksums and file count, is offered
    // and declined.
    void declineFirstList(const QString &version, const QList<Entry> &entries)
    {
        form.reset();
        TestSupport::dialogs().clear();
        TestSupport::dialogs().pushButton(Dlg::No);
        publish(version, entries);
        EXPECT_EQ(run(), 0);
        TestSupport::dialogs().clear();
    }
};

TEST_F(UpdateListTest, RefusedOlderListIsInstalledByNoPanel)
{
    startServer();
    const QByteArray newer = content(2000, 1);
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), newer);
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), newer);

    // The same window, now offered an older release: the check refuses it, and no panel
    // installs its list.
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 2));
    publish(QStringLiteral("1.0.0.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    TestSupport::dialogs().clear();
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("StartDLFilelist"))->isEnabled());
    clickPanel("CompareVersions");
    chain().stepClicked(StepStartDLFilelist);   // as if the panel had taken the click
    EXPECT_EQ(chain().resultcode, 0);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), newer);
    EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 1);
    EXPECT_FALSE(contains(dialogTexts(), QStringLiteral("Upgrade was successful")));
    EXPECT_EQ(dialogTexts().count(dialogTexts().value(0)), 2);   // the refusal, each time
    EXPECT_TRUE(dialogTexts().value(0).contains(QStringLiteral("An older version is not installed.")));
}

TEST_F(UpdateListTest, EntriesNamedLikeHelperFilesRefuseTheList)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    ASSERT_TRUE(QFile::link(QStringLiteral("."), tree.prog(QStringLiteral("here"))));
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    writeCoded(tree.server(QStringLiteral("x.dat")), content(2000, 2));
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    const struct { const char *what; QList<Entry> list; const char *sections; } cases[] = {
        {"the backup of another listed file", {a, {QStringLiteral("x.dat"), QStringLiteral("a.dll.old")}}, "2"},
        {"the partial download of a later listed file", {{QStringLiteral("x.dat"), QStringLiteral(".a.dll.part")}, a}, "1"},
        {"a backup reached through a linked folder",
         {a, Entry(QStringLiteral("x.dat"), QStringLiteral("a.dll.old"), 0, QStringLiteral("here"), 1, 0, 1)}, "2"},
        // One name where the file system ignores case (a vfat stick): refused everywhere.
        {"a backup spelled in capitals", {a, {QStringLiteral("x.dat"), QStringLiteral("A.DLL.OLD")}}, "2"},
        {"a partial download spelled in capitals", {{QStringLiteral("x.dat"), QStringLiteral(".A.DLL.PART")}, a}, "1"},
        {"a backup in its folder spelled otherwise",
         {Entry(QStringLiteral("a.dll"), QStringLiteral("a.dll"), 0, QStringLiteral("data"), 1, 0, 1),
          Entry(QStringLiteral("x.dat"), QStringLiteral("a.dll.old"), 0, QStringLiteral("DATA"), 1, 0, 1)}, "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        form.reset();
        publish(QStringLiteral("2.0"), c.list);
        const auto before = snapshot(tree.progDir());
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(tree.progDir()), before);
        EXPECT_EQ(retrCount(QStringLiteral("a.dll")) + retrCount(QStringLiteral("x.dat")), 0);
        EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.\n"
                                                           "Sections named like a backup or part file of another : ")
                                                + QLatin1String(c.sections) + QStringLiteral("\nError in function")))
            << dialogTexts().join('\n').toStdString();
        EXPECT_FALSE(contains(dialogTexts(), QStringLiteral("Upgrade was successful")));
    }
}

TEST_F(UpdateListTest, ReleaseInstalledByThisProcessIsTheCurrentOne)
{
    startServer();
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    const QByteArray installed = content(2000, 1);
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), installed);
    publish(QStringLiteral("2.0.0.0"), {a});
    // No start entry: the files of 2.0.0.0 are in place, the program still runs as 1.9.0.2.
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), installed);

    // Offered a release between the two, by the panel of the information file and by whole
    // runs, asked or not: refused every time.
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 2));
    publish(QStringLiteral("1.9.5.0"), {a});
    const QString refusal = QStringLiteral("Attention|You alreaddy have the latest version!\nCurrent Version : 2.0.0.0"
                                           "\nServer Version   : 1.9.5.0\n\nAn older version is not installed.");
    TestSupport::dialogs().clear();
    TestSupport::dialogs().pushButton(Dlg::Yes);
    clickPanel("DLInfoBinFile");
    EXPECT_EQ(dialogTexts(), QStringList{refusal});
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        TestSupport::dialogs().clear();
        TestSupport::dialogs().pushButton(Dlg::Yes);
        chain().skipversioncheck = skip;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(dialogTexts(), QStringList{refusal});
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Checking for update --> Current version : 2.0.0.0"));
    }
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), installed);
    EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 1);

    // A release above it is offered against it.
    publish(QStringLiteral("2.0.0.1"), {a});
    chain().skipversioncheck = 0;
    TestSupport::dialogs().clear();
    TestSupport::dialogs().pushButton(Dlg::Yes);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(dialogTexts().value(0).startsWith(QStringLiteral("Attention|New version found! \nCurrent Version : 2.0.0.0 ")));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), content(2000, 2));
}

TEST_F(UpdateListTest, EachListIsReadFromACleanState)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    Entry unchecked = a;
    unchecked.checksum = false;
    const QByteArray withoutVersion = remoteInfo(QStringLiteral("2.0"), {a}, tree.serverDir()).replace("Version= 2.0\r\n", "");
    const QByteArray withoutFiles = remoteInfo(QStringLiteral("2.0"), {}, tree.serverDir());
    const struct { const char *what; QByteArray second; QString shown; } cases[] = {
        {"a section without checksum and size", remoteInfo(QStringLiteral("2.0"), {unchecked}, tree.serverDir()),
         "Download file Error|Download file failed.\nSections missing or without checksum : 1\n"},
        {"a list without a version", withoutVersion,
         "Attention|You alreaddy have the latest version!\nCurrent Version : 1.9.0.2\nServer Version   : "
         "\n\nA version that is not a dotted number is not installed."},
        {"a list without files", withoutFiles,
         "Download file Error|Download file failed.\nThe list names no files: nothing was installed.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
        declineFirstList(QStringLiteral("2.0"), {a});
        // The next one in the same window is taken as it is, whatever is answered.
        TestSupport::dialogs().pushButton(Dlg::Yes);
        writeSigned(tree.server(kInfo), c.second, signer);
        run();
        EXPECT_TRUE(contains(dialogTexts(), c.shown)) << dialogTexts().join('\n').toStdString();
        EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 0);
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("original a"));
    }
}

TEST_F(UpdateListTest, FailedListLeavesNothingToCompareOrInstall)
{
    startServer();
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    const QByteArray offered = content(2000, 1);
    writeCoded(tree.server(QStringLiteral("a.dll")), offered);
    const struct { const char *what; std::function<void()> spoil; int result; } cases[] = {
        {"signature missing", [&] { QFile::remove(tree.server(kInfo + QStringLiteral(".sig"))); }, -9},
        {"signed with another key",
         [&] { writeSigned(tree.server(kInfo), remoteInfo(QStringLiteral("2.0.0.0"), {a}, tree.serverDir()), Signer()); }, -9},
        {"information file missing", [&] { QFile::remove(tree.server(kInfo)); }, -9},
        {"a signed list that names no files", [&] { publish(QStringLiteral("2.0.0.0"), {}); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
        declineFirstList(QStringLiteral("2.0.0.0"), {a});

        // The next list fails, or names nothing: answered Yes wherever asked, it installs
        // nothing and reports no success, and the declined list is gone with it.
        c.spoil();
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(form->findChild<QWidget *>(QStringLiteral("CompareVersions"))->isEnabled(), c.result == 0);
        chain().stepClicked(StepCompareVersions);   // as if the panel had taken the click
        chain().stepClicked(StepStartDLFilelist);
        EXPECT_FALSE(contains(dialogTexts(), QStringLiteral("Upgrade was successful"))) << dialogTexts().join('\n').toStdString();
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("original a"));

        // Nothing counts as installed: a release between the two is offered and installed.
        publish(QStringLiteral("1.9.5.0"), {a});
        TestSupport::dialogs().clear();
        EXPECT_EQ(run(), 0);
        EXPECT_TRUE(dialogTexts().value(0).startsWith(QStringLiteral("Attention|New version found! \nCurrent Version : 1.9.0.2 ")))
            << dialogTexts().join('\n').toStdString();
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), offered);
    }
}

TEST_F(UpdateListTest, ListWhoseParseStopsLeavesNothingToInstall)
{
    startServer();
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")}, b{QStringLiteral("b.dat"), QStringLiteral("b.dat")};
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    writeCoded(tree.server(QStringLiteral("b.dat")), content(500, 2));
    declineFirstList(QStringLiteral("2.0"), {a, b});

    // The same list, signed, with a value of [FILE2] that is not a number: [FILE1] was read
    // in full before the parse stopped.
    QByteArray text = remoteInfo(QStringLiteral("2.0"), {a, b}, tree.serverDir());
    text.replace(text.indexOf("R6= 0", text.indexOf("[FILE2]")), 5, "R6= x");
    writeSigned(tree.server(kInfo), text, signer);
    run();
    EXPECT_EQ(dialogTexts(), QStringList{QStringLiteral("|'x' is not a valid integer value")});
    for (const char *p : {"CompareVersions", "StartDLFilelist"})
        EXPECT_FALSE(form->findChild<QWidget *>(QLatin1String(p))->isEnabled()) << p;
    chain().stepClicked(StepCompareVersions);   // as if the panels had taken the clicks, answered Yes
    chain().stepClicked(StepStartDLFilelist);
    EXPECT_FALSE(contains(dialogTexts(), QStringLiteral("Upgrade was successful"))) << dialogTexts().join('\n').toStdString();
    EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 0);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("original a"));
}

// The update chain in its window against the loopback FTP server: every step, its
// failures with their messages and result codes, the restore and the retries.
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>
#include "ChainFixture.h"
#include "Colors.h"

using namespace UpdateKit;

TEST_F(UpdateChainTest, FullUpdateReplacesFilesAndStartsTheNewProgram)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "old a");
    // The old program is made executable because the new one must take this permission over;
    // otherwise it could not be started after the update.
    QFile::setPermissions(tree.prog(QStringLiteral("Velmo_HXQ_PRO")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray a = content(70000, 1), b = content(1000, 2), p = content(3000, 3);
    // The server holds the files in coded form, while the checks below compare the installed files
    // with the plain content. The client therefore has to decode them.
    writeCoded(tree.server(QStringLiteral("a.dll")), a);
    writeCoded(tree.server(QStringLiteral("b.txt")), b);
    writeCoded(tree.server(QStringLiteral("prog.bin")), p);
    // The second entry names its folder with a backslash, and it must become the nested folder
    // data/sub. The third is fetched as "Velmo_HXQ_PRO.new" and ends as the program itself, so no
    // file with the ".new" name may remain.
    publish(QStringLiteral("1.10.0.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")},
                                         {QStringLiteral("b.txt"), QStringLiteral("b.txt"), 0, QStringLiteral("data\\sub"), 0, 0, 1},
                                         {QStringLiteral("prog.bin"), QStringLiteral("Velmo_HXQ_PRO.new"), 1, {}, 1, 1}});
    chain().restartparameters = QStringLiteral("0");
    // The code is 1 when the update starts the new program. Updates without such an entry end with
    // 0.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(ended, 0);

    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), a);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("data/sub/b.txt"))), b);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("Velmo_HXQ_PRO"))), p);
    EXPECT_TRUE(QFile::permissions(tree.prog(QStringLiteral("Velmo_HXQ_PRO"))) & QFile::ExeOwner);
    // Looks at the top folder only, with hidden files, so data/sub/b.txt does not belong in the
    // expected list.
    QStringList left = QDir(tree.progDir()).entryList(QDir::Files | QDir::Hidden);
    // Sorting goes by character code: capitals come before small letters, and "." comes before
    // "n". That gives the order of the list below.
    left.sort();
    // No backups or partial files remain; the first fetched information file keeps its "new.bin" name.
    EXPECT_EQ(left, (QStringList{"Velmo_HXQ_PRO", "Velmo_HXQ_PRO.bin", "Velmo_HXQ_PROnew.bin", "a.dll"}));

    const QStringList d = dialogTexts();
    EXPECT_TRUE(contains(d, QStringLiteral("Attention|New version found! \nCurrent Version : 1.9.0.2                    \n"
                                           "New Version      : 1.10.0.0                    \n\nDo you which to download?")));
    EXPECT_TRUE(contains(d, QStringLiteral("Success|Download completed.\nUpgrade was successful")));
    ASSERT_EQ(TestSupport::shell().requests.size(), 1);
    const ShellRequest &r = TestSupport::shell().requests.first();
    EXPECT_EQ(r.target, tree.prog(QStringLiteral("Velmo_HXQ_PRO")));
    // The restart parameter set on the chain is the only argument the new program gets.
    EXPECT_EQ(r.args, QStringList{"0"});
    EXPECT_EQ(r.workDir, QDir::currentPath());
    // The window closes because the new program takes over; an update without a program to start
    // leaves it open.
    EXPECT_FALSE(form->isVisible());
    for (int s = 0; s < StepCount; ++s)
        EXPECT_EQ(panel(UpdateStep(s)), kGreen) << s;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Checking for update --> Current version : 1.9.0.2"));

    // The password shows nowhere in clear; the trace masks PASS.
    const QString debug = memo("DebugMemo");
    EXPECT_TRUE(debug.contains(QStringLiteral("PASS ****")));
    // The memos show the decoded information files and the FTP trace, so each of them could give
    // the login away.
    for (const char *name : {"DebugMemo", "NovaFetchMemo1", "RemoteNovaFetchMemo1"})
        EXPECT_FALSE(memo(name).contains(QStringLiteral("kolvi4ne"))) << name;
    EXPECT_TRUE(memo("NovaFetchMemo1").contains(QStringLiteral("Password= ********")));
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit3"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QString::number(server->port()));
}

TEST_F(UpdateChainTest, EachFailedEntryRestoresTheOriginalFiles)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), content(5000, 1));
    writeCoded(tree.server(QStringLiteral("c.txt")), content(5000, 2));
    writeCoded(tree.server(QStringLiteral("ok.dat")), content(500, 5));
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeBytes(tree.prog(QStringLiteral("b.dat")), "original b");
    // Belongs to the user and must survive, even though the update makes backups of its own in
    // this folder.
    writeBytes(tree.prog(QStringLiteral("b.old")), "a file named like an old backup");

    // The message names the file where the entry would have put it, refused or not.
    const QString inProg = tree.prog(QStringLiteral("b.dat"));
    const struct { const char *what; Entry bad; QString shown; QByteArray servedInstead; } cases[] = {
        {"missing on the server", {QStringLiteral("missing.dat"), QStringLiteral("b.dat")}, inProg, {}},
        {"not the signed content", {QStringLiteral("ok.dat"), QStringLiteral("b.dat")}, inProg, content(500, 6)},
        {"signed content cut short", {QStringLiteral("ok.dat"), QStringLiteral("b.dat")}, inProg, content(500, 5).left(499)},
        // A name with no place in the program folder is named as the list wrote it.
        {"local name outside", {QStringLiteral("ok.dat"), QStringLiteral("../b.dat")}, QStringLiteral("../b.dat"), {}},
        {"absolute local name", {QStringLiteral("ok.dat"), QStringLiteral("/tmp/b.dat")}, QStringLiteral("/tmp/b.dat"), {}},
        {"drive name", {QStringLiteral("ok.dat"), QStringLiteral("C:\\x")}, QStringLiteral("C:\\x"), {}},
        {"sub-folder outside", Entry(QStringLiteral("ok.dat"), QStringLiteral("b.dat"), 0, QStringLiteral("..\\x"), 1, 0, 1),
         QStringLiteral("..\\x/b.dat"), {}},
        {"empty remote name", {QString(), QStringLiteral("b.dat")}, inProg, {}},
    };
    // The failing entry stands in the middle. By then a.dll is already replaced, and the list goes
    // on to c.txt in a new folder, so the restore has to bring one file back and take another away
    // together with its folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        // A new window for each case, so that no state of the chain carries over.
        form.reset();
        // Puts the good content back, since the case before may have left other bytes under this
        // name. It must happen before publish, which signs what is there.
        writeCoded(tree.server(QStringLiteral("ok.dat")), content(500, 5));
        const auto before = snapshot(tree.progDir());
        publish(QStringLiteral("1.9.0.3"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}, c.bad,
                                            {QStringLiteral("c.txt"), QStringLiteral("new/c.txt"), 0, QStringLiteral("new"), 0, 0, 1}});
        // Null, not merely empty, stands for "serve the published file". The exchange comes after
        // publish, so the signed list still describes the old content: 500 other bytes in one
        // case, the first 499 of the right ones in the next.
        if (!c.servedInstead.isNull())
            writeCoded(tree.server(QStringLiteral("ok.dat")), c.servedInstead);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(tree.progDir()), before);
        // The file comparison cannot see an empty folder, so the folder that the third entry would
        // have made is checked by itself.
        EXPECT_FALSE(QDir(tree.prog(QStringLiteral("new"))).exists());
        EXPECT_EQ(panel(StepStartDLFilelist), Clr::Red);
        // The process goes on and, as checked below, no program is started after a restore.
        EXPECT_EQ(ended, -1);
        const QStringList d = dialogTexts();
        EXPECT_TRUE(contains(d, QStringLiteral("Download file Error|Download file failed.\nFilename              : ") + c.shown
                                    + QStringLiteral("\nError in function : TCheckForUpgradeForm::StartDLFilelistClick")))
            << d.join('\n').toStdString();
        EXPECT_TRUE(contains(d, QStringLiteral("Download file Error|Downloading failed.\nError in function : "
                                               "TCheckForUpgradeForm::StartDLFilelistClick\nFile of Error        : ")));
        EXPECT_TRUE(contains(d, QStringLiteral("\n\nAutomatic restoring of old configuration")));
        EXPECT_TRUE(TestSupport::shell().requests.isEmpty());
    }
}

TEST_F(UpdateChainTest, RetryCounterIsSharedByTheWholeList)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("keep.txt")), "kept");
    Entry first{QStringLiteral("gone1.dat"), QStringLiteral("g1.dat")};
    first.retry = 1;
    first.maxretry = 2;
    Entry second{QStringLiteral("gone2.dat"), QStringLiteral("g2.dat")};
    second.retry = 1;
    second.maxretry = 4;
    Entry third{QStringLiteral("gone3.dat"), QStringLiteral("g3.dat")};
    // One count of failures runs through the list. The first file fails at counts 1, 2 and 3, and
    // 3 is over its limit of 2. The second fails at 4, which its limit of 4 still allows, and at
    // 5, which ends it. A counter of its own would have given the second file five requests.
    publish(QStringLiteral("1.9.0.3"), {first, second, third});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(retrCount(QStringLiteral("gone1.dat")), 3);   // first try and two retries
    EXPECT_EQ(retrCount(QStringLiteral("gone2.dat")), 2);   // counter 4 of 4: one retry left
    EXPECT_EQ(retrCount(QStringLiteral("gone3.dat")), 1);   // no retry
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("section 2 retrys are all done errordownloadflag is set to 1")));
    // A file the list does not name is untouched by the failed update and its restore.
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("keep.txt"))), QByteArray("kept"));
}

TEST_F(UpdateChainTest, VersionQuestionsAndAnswers)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    const QString older = QStringLiteral("Attention|You alreaddy have the latest version!\nCurrent Version : 1.9.0.2"
                                         "\nServer Version   : 1.9.0.1\n\nAn older version is not installed.");
    const QString notRanked = QStringLiteral("Attention|You alreaddy have the latest version!\nCurrent Version : 1.9.0.2"
                                             "\nServer Version   : %1\n\nA version that is not a dotted number is not installed.");
    // The question puts twenty blanks after each version, whatever its length. A version sent with
    // blanks around it is trimmed first, so " 2.0 " is shown as "2.0" plus the twenty.
    const QString pad(20, QLatin1Char(' '));
    // An older release (a replay, perhaps) is never installed, asked or not.
    const struct { const char *offered; int skip; int answer; QString first; quint32 colour; bool downloads; } cases[] = {
        {"1.9.0.2", 0, Dlg::No, "Attention|No new version found!\nDo you want to re-download this version?", Clr::Yellow, false},
        {"1.9.0.1", 0, Dlg::Yes, older, 0x800080, false},
        {"1.9.0.1", 1, Dlg::Yes, older, 0x800080, false},
        {"1.9.0.3", 0, Dlg::No, "Attention|New version found! ", Clr::Blue, false},
        {"1.9.0.10", 0, Dlg::Yes, "Attention|New version found! ", kGreen, true},
        {"1.9.0.2", 0, Dlg::Yes, "Attention|No new version found!", kGreen, true},
        {"2.0", 1, Dlg::Yes, "Success|Download completed.", kGreen, true},   // no question when skipped
        {"1.9.0.1234567890", 0, Dlg::Yes, "Attention|New version found! ", kGreen, true},
        {" 2.0 ", 0, Dlg::Yes, "Attention|New version found! \nCurrent Version : 1.9.0.2" + pad + "\nNew Version      : 2.0" + pad + "\n",
         kGreen, true},
        // A version that cannot be ranked is never taken as newer, asked or not.
        {"v1.0.0.0", 0, Dlg::Yes, notRanked.arg(QStringLiteral("v1.0.0.0")), 0x800080, false},
        {"1.9.0.5b", 1, Dlg::Yes, notRanked.arg(QStringLiteral("1.9.0.5b")), 0x800080, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.offered) + (c.skip ? " skipped" : ""));
        // Put back for each case, because a case that downloads leaves the new content behind.
        writeBytes(tree.prog(QStringLiteral("a.dll")), "old a");
        TestSupport::dialogs().clear();
        TestSupport::dialogs().pushButton(c.answer);
        form.reset();
        // Set after the reset, since this call builds the new window and its chain. Skipping only
        // drops the question: a newer version is fetched at once, while an older or unranked one
        // is still refused.
        chain().skipversioncheck = c.skip;
        publish(QString::fromLatin1(c.offered), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
        // Declining and refusing are no errors, so they give 0 just as a finished download does.
        // The colour and the file tell them apart.
        EXPECT_EQ(run(), 0);
        ASSERT_GE(dialogTexts().size(), 1);
        EXPECT_TRUE(dialogTexts().first().startsWith(c.first)) << dialogTexts().first().toStdString();
        // Yellow is the same version declined, blue a newer one declined, purple (0x800080) a
        // version refused without regard to the answer. Green is reached only when the download
        // goes ahead.
        EXPECT_EQ(panel(StepCompareVersions), c.colour);
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray(c.downloads ? "new a" : "old a"));
    }
}

TEST_F(UpdateChainTest, UnreadableLocalInformationFileIsTheMissingFile)
{
    const QString info = tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin"));
    // Each case puts something else in the place of the file. Opening a pipe for reading would
    // normally wait for a writer, so the chain must not simply open whatever has the name. The
    // link leads to a file that can be opened but gives an error when read from its start.
    const struct { const char *what; std::function<void()> make; } cases[] = {
        {"missing", [] {}},
        {"a folder", [&] { QDir().mkpath(info); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0); }},
        {"a file that cannot be read", [&] { QFile::link(QStringLiteral("/proc/self/mem"), info); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left. A folder needs the second call, as a plain remove does
        // not take folders away.
        QFile::remove(info);
        QDir(info).removeRecursively();
        c.make();
        TestSupport::dialogs().clear();
        form.reset();
        EXPECT_EQ(run(), -4);
        ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
        const DialogRequest &r = TestSupport::dialogs().requests.first();
        EXPECT_EQ(r.caption, QStringLiteral("File does not exists. Error"));
        // The whole text is compared, including the source file and line it quotes, so a change to
        // either in the message has to be made here too.
        EXPECT_EQ(r.text, QStringLiteral("The file we need to open and decode is not pressent.\nFilename             : ")
                              + info
                              + QStringLiteral("\nError in function : TCheckForUpgradeForm::DecodeLocalBinFileClick"
                                               "\nFile of Error        : src/updatelib/UpdateChain.cpp\nLine of Error        : 601"));
        EXPECT_EQ(panel(StepDecodeBinFile), Clr::Red);
        // The chain must stop at the failed step and not go on to the ping.
        EXPECT_NE(panel(StepPing), kGreen);
        EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("section 0")));
    }
    QFile::remove(info);
}

TEST_F(UpdateChainTest, LocalInformationFileNameIgnoresCase)
{
    // Names ending in ".invalid" are reserved and do not resolve, so the ping step fails without
    // any network.
    writeCoded(tree.prog(QStringLiteral("VELMO_HXQ_PRO.BIN")), localInfo(QStringLiteral("no-such-host.invalid"), 21));
    // A file not found would give -4. Reaching the host lookup proves that the capital name was
    // found and decoded.
    EXPECT_EQ(run(), -83);
    EXPECT_EQ(form->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage(),
              QStringLiteral("no-such-host.invalid not found"));
    EXPECT_EQ(panel(StepPing), Clr::Red);
    // An unknown host is reported in the status bar only, without a dialog to answer.
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());
}

TEST_F(UpdateChainTest, ServerBoxesKeepTheirSettingsForValuesTheFileDoesNotGive)
{
    startServer();
    settings.userId = QLatin1String(kUser);
    settings.password = QLatin1String(kPassword);
    // The file gives just host and port, so the login must come from the settings above. The
    // finished download proves that the server accepted it, not only that the boxes show it.
    writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")),
               QStringLiteral("[MAIN]\r\nHost= 127.0.0.1\r\nPort= %1\r\n[ENDMAIN]\r\n").arg(server->port()).toLatin1());
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    run();
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit2"))->text(), QLatin1String(kUser));
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(), QLatin1String(kPassword));
    EXPECT_EQ(panel(StepStartDLFilelist), kGreen);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("new a"));
}

TEST_F(UpdateChainTest, ServerSideFailures)
{
    startServer();
    // No program folder on the server.
    QDir(tree.serverDir()).removeRecursively();
    EXPECT_EQ(run(), -10);
    EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Change Directory Error|The changedir command failed.\nDirname              : "
                                                       "Velmo_HXQ_PRO\nError in function : TCheckForUpgradeForm::ConnectToServerClick")));
    EXPECT_EQ(panel(StepConnect), Clr::Red);

    // No information file, then one with a signature that does not match.
    QDir().mkpath(tree.serverDir());
    // The folder is back but empty, so the first round finds no information file at all. The
    // second finds one whose signature is wrong. Both must end alike, with -9.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        TestSupport::dialogs().clear();
        form.reset();
        if (k == 1) {
            writeCoded(tree.server(kInfo), remoteInfo(QStringLiteral("2.0"), {}, tree.serverDir()));
            // A fresh signer has another key, so the signature is well formed and made over the
            // right content, but does not fit the public key the window uses.
            writeCoded(tree.server(kInfo + QStringLiteral(".sig")), Signer().sign(remoteInfo(QStringLiteral("2.0"), {}, tree.serverDir())));
        }
        EXPECT_EQ(run(), -9);
        EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.\nFilename              : "
                                                           "Velmo_HXQ_PROnew.bin\nError in function : TCheckForUpgradeForm::DLInfoBinFileClick")));
        EXPECT_EQ(panel(StepDLInfoBinFile), Clr::Red);
        // A list that fails its check is not left on the disk and, as the next line shows, its
        // content is not displayed either.
        EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("Velmo_HXQ_PROnew.bin"))));
        EXPECT_TRUE(memo("RemoteNovaFetchMemo1").isEmpty());
    }

    // A key setting that cannot be read leaves no key: even a good signature fails, and the
    // trace names the problem.
    writeSigned(tree.server(kInfo), remoteInfo(QStringLiteral("2.0"), {}, tree.serverDir()), signer);
    writeBytes(tree.path(QStringLiteral("bad.pem")), "not a key");
    const struct { const char *file; const char *problem; } keys[] = {
        {"missing.pem", "signature key: cannot open key file "},
        {"bad.pem", "signature key: no Ed25519 public key in "},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.file);
        // Set before the reset and the run, because the settings are handed over when the new
        // window is built.
        settings.publicKeyFile = tree.path(QLatin1String(k.file));
        TestSupport::dialogs().clear();
        form.reset();
        EXPECT_EQ(run(), -9);
        EXPECT_TRUE(memo("DebugMemo").contains(QLatin1String(k.problem) + settings.publicKeyFile)) << memo("DebugMemo").toStdString();
        EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("signature check failed: ") + kInfo + QStringLiteral(": ")));
    }
}

TEST_F(UpdateChainTest, EnabledStepPanelRunsTheRestOfTheChain)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    // Hides the list so that the first run stops at this step. Login is done by then, and the
    // step's panel is left enabled for the click below.
    QFile::rename(tree.server(kInfo), tree.server(QStringLiteral("hidden")));
    EXPECT_EQ(run(), -9);
    // Back in place before the click, so that the missing connection is the only cause of the
    // second failure.
    QFile::rename(tree.server(QStringLiteral("hidden")), tree.server(kInfo));
    // Without a connection the client asks for one and the step fails.
    chain().ftp().disconnect();
    TestSupport::dialogs().clear();
    clickPanel("DLInfoBinFile");
    EXPECT_EQ(form->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage(),
              QStringLiteral("FTPConnectionRequired please connect first"));
    EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.")));
    EXPECT_EQ(chain().resultcode, -9);
    // The connection panel connects again and runs the rest.
    clickPanel("ConnectToServer");
    // One click on the connection panel is enough: every step after it follows without another
    // click, up to the download.
    EXPECT_EQ(panel(StepStartDLFilelist), kGreen);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("new a"));
}

TEST_F(UpdateChainTest, NonNumericFieldEndsTheStepWithTheConversionMessage)
{
    startServer();
    // Signed properly, so the list passes its check and the failure comes from converting "x" to a
    // number.
    writeSigned(tree.server(kInfo), "[FILE1]\r\nR= a.dll\r\nL= a.dll\r\nD= x\r\n[ENDFILE1]\r\n", signer);
    run();
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
    EXPECT_EQ(TestSupport::dialogs().requests.first().text, QStringLiteral("'x' is not a valid integer value"));
    // Neither red nor green: the step was broken off and has its neutral colour again. The next
    // step stays disabled, so the chain cannot be carried on with a list read halfway.
    EXPECT_EQ(panel(StepDLInfoBinFile), Clr::BtnFace);
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("CompareVersions"))->isEnabled());
}

TEST_F(UpdateChainTest, FailedConnectionCountsDownThenTriesTheProxy)
{
    // The second login has the form the client uses towards a proxy, user@host, so the same server
    // can play both parts.
    startServer({QStringLiteral("r903316:kolvi4ne"), QStringLiteral("r903316@127.0.0.1:kolvi4ne")});
    // Nothing listens on port 1, so the direct attempt fails at once while the real server stays
    // reachable for the proxy attempt.
    writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")), localInfo(QStringLiteral("127.0.0.1"), 1));
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});

    // Proxy unreachable: the box, -11 and the end of the loop.
    run();
    // Yellow, not red: the failure is not final while the countdown to the proxy attempt runs. The
    // run has returned by now, so the rest needs waiting for.
    EXPECT_EQ(panel(StepConnect), Clr::Yellow);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return contains(dialogTexts(), QStringLiteral("FTP Connection Failed|FTP Connection Failed")); }));
    EXPECT_EQ(chain().resultcode, -11);
    EXPECT_EQ(chain().countdown, 7);   // shown 25 down to 8, then the proxy attempt
    EXPECT_FALSE(chain().running());   // no countdown left
    EXPECT_TRUE(memo("DebugMemo").isEmpty() == false);

    // Proxy reachable: it logs in as user@host and the update goes on.
    TestSupport::dialogs().clear();
    form.reset();
    // The test server now stands in for the proxy. The direct port in the local file is still 1,
    // so success can only come through it.
    settings.proxyPort = server->port();
    run();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel(StepStartDLFilelist) == kGreen; }));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("new a"));
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("USER r903316@127.0.0.1")));
    EXPECT_EQ(chain().resultcode, 0);   // the failed direct attempt is over
}

TEST_F(UpdateChainTest, RefusedLoginAsksWhetherToRetry)
{
    startServer();
    writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")),
               localInfo(QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("r903316"), QStringLiteral("wrong")));
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    // Yes, keep the user ID (cancelled prompt), give the right password.
    TestSupport::dialogs().pushButton(Dlg::Yes);
    TestSupport::dialogs().pushInput(QString(), false);
    TestSupport::dialogs().pushInput(QStringLiteral("kolvi4ne"));
    run();
    // Refers to the live list, which the clear further down empties, so these checks have to stay
    // before it.
    const QList<DialogRequest> &r = TestSupport::dialogs().requests;
    ASSERT_GE(r.size(), 3);
    EXPECT_EQ(r[0].text, QStringLiteral("Authentication Failed. Retry?"));
    EXPECT_EQ(r[1].caption + r[1].text, QStringLiteral("ReauthenticateEnter User ID"));
    EXPECT_EQ(r[1].value, QStringLiteral("r903316"));
    EXPECT_EQ(r[2].caption + r[2].text, QStringLiteral("ReauthenticateEnter Password"));
    EXPECT_EQ(r[2].type, QStringLiteral("password"));  // masked prompt, default shown as '*'
    // One asterisk for each of the five characters of the password in use, so the prompt shows its
    // length but not its text.
    EXPECT_EQ(r[2].value, QStringLiteral("*****"));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("new a"));

    // No: the login data stay as they were and the direct attempt counts as failed.
    TestSupport::dialogs().clear();
    form.reset();
    TestSupport::dialogs().pushButton(Dlg::No);
    run();
    // The local file was not rewritten by the first half, so the new window starts from the same
    // refused login.
    EXPECT_EQ(chain().ftp().password, QStringLiteral("wrong"));
    EXPECT_EQ(panel(StepConnect), Clr::Yellow);
    chain().exitClicked();   // ends the countdown to the next attempt
}

TEST_F(UpdateChainTest, TimeOutOfTheInformationFileRestartsTheChain)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    // Only the first request of the list hangs. The retry is answered normally, so the chain can
    // finish without further help.
    server->stallOnce(kInfo);
    run();
    // The run returns with the time-out noted and the retry waiting on a timer; it does not block
    // until the second attempt is over.
    EXPECT_EQ(chain().timeoutstate, UpdateChain::TimeoutState::ClientTimedOut);
    EXPECT_TRUE(chain().running());   // the retry is pending
    // Given a longer limit because the wait covers the pause and then the whole chain from its
    // first step.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel(StepStartDLFilelist) == kGreen; }, 8000));
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("Timer Triggered")));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("new a"));
}

TEST_F(UpdateChainTest, TimeOutOfAListedFileFailsItAndRestores)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "old a");
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    writeCoded(tree.server(QStringLiteral("slow.dat")), "slow");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}, {QStringLiteral("slow.dat"), QStringLiteral("slow.dat")}});
    server->stallOnce(QStringLiteral("slow.dat"));
    // Unlike a time-out of the information file, this one does not restart the chain. It counts as
    // a failed entry: the list fails with -1 and a.dll, already replaced, gets its old content
    // back.
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("section 1 catch of downloading files FAILED")));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("old a"));
    EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("slow.dat"))));
    // A pending retry would run the update again after the files were restored.
    EXPECT_FALSE(chain().running());   // no retry pending
}

TEST_F(UpdateChainTest, UpdateWithoutStartEntryLeavesTheWindowOpen)
{
    startServer();
    writeCoded(tree.server(QStringLiteral("a.dll")), "new a");
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    run();
    EXPECT_EQ(panel(StepStartDLFilelist), kGreen);
    EXPECT_TRUE(form->isVisible());
    // Still the starting value, so the chain did not ask to end the process.
    EXPECT_EQ(ended, -1);
    EXPECT_TRUE(TestSupport::shell().requests.isEmpty());
    // With an earlier copy under the "V2.bin" name, the new download takes that name.
    writeBytes(tree.prog(kInfo), "earlier copy");
    TestSupport::dialogs().clear();
    form.reset();
    run();
    // The kept list has the same bytes as the server's file, so it is stored in coded form and not
    // as the decoded text.
    EXPECT_EQ(TestSupport::readFile(tree.prog(kInfo)), TestSupport::readFile(tree.server(kInfo)));
    // Gone as well is the copy the first run left, and no backup of the earlier copy remains.
    EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("Velmo_HXQ_PROnew.bin"))));
    EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("Velmo_HXQ_PROV2.oldinibin"))));
}

TEST_F(UpdateChainTest, WindowLayoutAndStatusBarToggle)
{
    // Only builds and shows the window; the chain is not started, so these are the values before
    // any step.
    chain();
    EXPECT_EQ(form->size(), QSize(638, 222));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CheckForUpgradeForm"));
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit7"))->text(), QStringLiteral("V5.0.0.0"));
    // The ping panel is the one step open to a click before the chain has run.
    for (const char *n : {"GetAppVersion", "DecodeLocalBinFile", "ConnectToServer", "DLInfoBinFile", "CompareVersions", "StartDLFilelist"})
        EXPECT_FALSE(form->findChild<QWidget *>(QLatin1String(n))->isEnabled()) << n;
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("PingPanel"))->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("Button1"))->isVisible());

    QWidget *bar = form->findChild<QWidget *>(QStringLiteral("StatusBar1"));
    // Sent straight to the bar and handled before the call returns, so the size can be checked at
    // once.
    auto dbl = [&] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    };
    // Five double clicks change nothing and the sixth switches the view. The count then starts
    // again, as the next six switch it back.
    for (int i = 0; i < 5; ++i)
        dbl();
    EXPECT_EQ(form->size(), QSize(638, 222));
    dbl();
    EXPECT_EQ(form->size(), QSize(710, 626));
    // Different limits mean the large view can be resized. In the small view they are equal, which
    // fixes the size.
    EXPECT_NE(form->minimumSize(), form->maximumSize());
    for (int i = 0; i < 6; ++i)
        dbl();
    // The way back does not lead to the first size, 638 by 222, but to a small view of its own.
    EXPECT_EQ(form->size(), QSize(656, 214));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    form.reset();
    // An empty file is enough: its presence in the program folder changes the height of a new
    // window.
    writeBytes(tree.prog(QStringLiteral("debug.txt")), "");
    chain();
    EXPECT_EQ(form->height(), 647);
}

TEST_F(UpdateChainTest, LoopEndsOnExitAndDirectStartRunsTheChain)
{
    // Without settings the chain waits; EXIT ends the loop with 0.
    chain();
    // The loop blocks, so the click has to be arranged before it starts. With the form as context
    // the timer is dropped if the window goes first.
    QTimer::singleShot(100, form.get(), [this] { form->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click(); });
    EXPECT_EQ(form->runLoop(), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());

    // Direct start: the start button is disabled and the chain runs by itself (here: -4), the window stays open.
    form.reset();
    // Has to be set before the loop starts. No server was started, so the local information file
    // is missing and the chain ends with -4.
    chain().directstart = 1;
    // Much later than the automatic start, which is set to 20 in the fixture, so the chain has
    // finished before the click.
    QTimer::singleShot(1000, form.get(), [this] { form->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click(); });
    // Leaving by EXIT does not replace the code of a chain that has run; 0 comes back only when
    // none did.
    EXPECT_EQ(form->runLoop(), -4);
    EXPECT_FALSE(form->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->isEnabled());
}

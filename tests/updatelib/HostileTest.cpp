// The update against a server that misbehaves on purpose, folders that lead elsewhere and a
// user who clicks while it runs: the original files stay byte for byte, nothing is written
// outside the program folder, and the result code tells how the run ended.
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>
#include "ChainFixture.h"
#include "Colors.h"
#include "RunningSum.h"

using namespace UpdateKit;

namespace {
// Lists one level of a folder, in the default name order of QDir, so two results can be compared
// directly with ==.
QStringList entriesOf(const QString &dir)
{
    // Hidden brings in dot names such as .a.dll.part, and System brings in links whose target is
    // gone. Without these two flags such leftovers would slip past the comparisons.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
}

// Adds a one-shot trigger to the update fixture. A test arms it with once() before it enters the
// run, because the run turns the event loop on which the trigger depends, and afterwards asks
// fired() whether the moment came.
class HostileTest : public UpdateChainTest {
protected:
    // Calls fn on the window thread once pred holds, while the update runs.
    void once(const std::function<bool()> &pred, const std::function<void()> &fn)
    {
        // Cleared for a new arming, so fired() speaks for the latest once() and not for the case
        // before it. The assignment below destroys the previous timer and its connection with it.
        m_done = false;
        m_watch = std::make_unique<QTimer>();
        // With an interval of 0 the timer fires on every pass of the event loop, so short-lived
        // states are caught. One tick is one pass, which the staged file test relies on for its
        // counting.
        m_watch->setInterval(0);
        // pred and fn are copied into the slot, so callers may pass temporaries. What their
        // lambdas capture by reference must live until the trigger has fired; after that m_done
        // returns before pred is touched, though the timer goes on ticking.
        QObject::connect(m_watch.get(), &QTimer::timeout, [this, pred, fn] {
            if (m_done || !pred())
                return;
            // Set before fn is called: if fn turns the event loop itself, a tick in there finds
            // the flag and does not start fn a second time.
            m_done = true;
            fn();
        });
        m_watch->start();
    }
    // Tests must check this after the run. If the awaited state never came, the action was skipped
    // and the other checks would pass without having tested it.
    bool fired() const { return m_done; }

private:
    std::unique_ptr<QTimer> m_watch;
    bool m_done = false;
};

// The bad entry stands between two good ones, so a run must also leave good.dll as it was, not
// just refuse a.dll.
TEST_F(HostileTest, MisbehavingServerAndLinkedFoldersLeaveTheOriginalFiles)
{
    startServer();
    const QString outside = tree.path(QStringLiteral("outside"));
    writeBytes(outside + QStringLiteral("/keep.txt"), "outside");
    // Anything written to linked/ in the program folder lands in the outside folder, which two of
    // the cases try to bring about.
    ASSERT_TRUE(QFile::link(outside, tree.prog(QStringLiteral("linked"))));
    writeBytes(tree.prog(QStringLiteral("plugins/p.txt")), "plugin");
    writeBytes(tree.prog(QStringLiteral("good.dll")), "original good");
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    const Entry good{QStringLiteral("good.dll"), QStringLiteral("good.dll")};
    const Entry b{QStringLiteral("b.dll"), QStringLiteral("b.dll")};
    const Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};

    // A case spoils either the server, through spoil, or the entry itself, with spoil left empty.
    // The first two serve 3000 bytes like the genuine a.dll, so the length gives nothing away; in
    // the first they are even the exact content of b.dll, which is listed too.
    const struct { const char *what; Entry bad; std::function<void()> spoil; } cases[] = {
        {"a listed file served under another listed name", a,
         [&] { writeCoded(tree.server(QStringLiteral("a.dll")), content(3000, 3)); }},
        {"an older release of a file", a, [&] { writeCoded(tree.server(QStringLiteral("a.dll")), content(3000, 20)); }},
        {"endless data without a size", a, [&] { server->misbehave(QStringLiteral("a.dll"), QStringLiteral("endless")); }},
        {"more data than the size announced", a,
         [&] { server->misbehave(QStringLiteral("a.dll"), QStringLiteral("oversize")); }},
        {"a sub-folder that links outside",
         Entry(QStringLiteral("a.dll"), QStringLiteral("a.dll"), 0, QStringLiteral("linked"), 1, 0, 1), {}},
        {"a new folder below a link outside",
         Entry(QStringLiteral("a.dll"), QStringLiteral("a.dll"), 0, QStringLiteral("linked/new"), 1, 0, 1), {}},
        {"the name of an existing folder", Entry(QStringLiteral("a.dll"), QStringLiteral("plugins")), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        form.reset();
        // The server files are written anew in each round, since the first two cases replace a.dll
        // there.
        writeCoded(tree.server(QStringLiteral("good.dll")), content(3000, 1));
        writeCoded(tree.server(QStringLiteral("a.dll")), content(3000, 2));
        writeCoded(tree.server(QStringLiteral("b.dll")), content(3000, 3));
        // The information file is published before spoil runs, so it describes the good content.
        // In the reverse order it would be made from the spoiled bytes, and they would match it.
        publish(QStringLiteral("2.0"), {good, c.bad, b});
        if (c.spoil)
            c.spoil();
        // These are taken after the case is set up and right before the run, so a difference can
        // come from the run alone. The name list of the parent folder also shows files dropped
        // next to the program folder.
        const auto before = snapshot(tree.progDir());
        const auto outsideBefore = snapshot(outside);
        const QStringList top = entriesOf(tree.path(QString()));

        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(tree.progDir()), before);
        EXPECT_EQ(snapshot(outside), outsideBefore);
        // A check by name that does not rest on what snapshot() records: a folder made through
        // linked/new would appear here as "new".
        EXPECT_EQ(entriesOf(outside), QStringList{"keep.txt"});
        EXPECT_EQ(entriesOf(tree.path(QString())), top);
        // For the entry that is to be saved as "plugins": the folder must neither be moved away as
        // a backup nor give way to a file.
        EXPECT_TRUE(QFileInfo(tree.prog(QStringLiteral("plugins"))).isDir());
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("plugins/p.txt"))), QByteArray("plugin"));
        EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.")));
        // Called in every round, so a behaviour set for one case does not reach the next.
        server->release(QStringLiteral("a.dll"));
    }
}

// These cases fail on the information file or its signature, before the file list counts, and so
// end with -9 where a failed listed file gives -1.
TEST_F(HostileTest, InformationFileAndSignatureAreBounded)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(3000, 1));
    const QString sig = kInfo + QStringLiteral(".sig");
    // The client itself stops reading at the size the server announced.
    const struct { const char *what; std::function<void()> spoil; bool cutHere = true; } cases[] = {
        {"endless information file", [&] { server->misbehave(kInfo, QStringLiteral("endless")); }},
        {"information file past its announced size", [&] { server->misbehave(kInfo, QStringLiteral("oversize")); }, false},
        {"signed information file beyond the size allowed",
         [&] {
             QByteArray text = remoteInfo(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}},
                                          tree.serverDir());
             // Adds 2097152 bytes before signing. The signature therefore fits the long text, and
             // its length is the one reason left to refuse it.
             text += QByteArray(2 * 1024 * 1024, ';');
             writeSigned(tree.server(kInfo), text, signer);
         }},
        {"endless signature", [&] { server->misbehave(sig, QStringLiteral("endless")); }},
        {"signature longer than a signature",
         [&] { writeCoded(tree.server(sig), RunningSum::readDecoded(tree.server(sig)) + "x"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::dialogs().clear();
        form.reset();
        publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
        // Runs after publish(), which writes the good information file and signature; the other
        // way round, the files spoiled on the server would be overwritten.
        c.spoil();
        const auto before = snapshot(tree.progDir());
        EXPECT_EQ(run(), -9);
        EXPECT_EQ(snapshot(tree.progDir()), before);
        EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("Velmo_HXQ_PROnew.bin"))));
        // Compared with == so that both directions count: the line must be in the log where
        // cutHere is true and absent where it is false. The signature with a single "x" added
        // expects it too, so one byte too many is enough for the cut.
        EXPECT_EQ(memo("DebugMemo").contains(QStringLiteral("Transfer cut off after ")), c.cutHere);
        EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.")));
        // A case disturbs either the information file or its signature, so both names are
        // released.
        server->release(kInfo);
        server->release(sig);
    }
}

TEST_F(HostileTest, ClicksDuringARunningUpdateAreIgnored)
{
    // Long enough that the held b.dat does not run into the file timeout while the clicks are
    // made.
    settings.fileTimeOut = 20000;
    startServer();
    const QByteArray newA = content(2000, 1), newB = content(50000, 2);
    writeCoded(tree.server(QStringLiteral("a.dll")), newA);
    writeCoded(tree.server(QStringLiteral("b.dat")), newB);
    // failingTail appends an entry that the server does not have. The run then fails after the
    // clicks, which shows that they did not disturb the restoring either.
    const struct { const char *what; bool failingTail; int result; } cases[] = {
        {"an update that succeeds", false, 0},
        {"an update that fails after the clicks", true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
        writeBytes(tree.prog(QStringLiteral("b.dat")), "original b");
        TestSupport::dialogs().clear();
        form.reset();
        QList<Entry> list{{QStringLiteral("a.dll"), QStringLiteral("a.dll")}, {QStringLiteral("b.dat"), QStringLiteral("b.dat")}};
        if (c.failingTail)
            list << Entry{QStringLiteral("missing.dat"), QStringLiteral("c.dat")};
        publish(QStringLiteral("2.0"), list);
        // Keeps the transfer of b.dat open until release(), so the clicks fall into a running
        // update and do not depend on timing.
        server->misbehave(QStringLiteral("b.dat"), QStringLiteral("hold"));
        const auto before = snapshot(tree.progDir());
        // form was reset above and is used by the lambda below, so chain() has to be called first.
        chain();
        // While b.dat is on its way: the start button and every step panel.
        once([&] { return receiving(QStringLiteral("b.dat"), newB.size()); }, [&] {
            form->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
            for (const char *p : {"PingPanel", "StartDLFilelist", "CompareVersions", "DLInfoBinFile", "ConnectToServer",
                                  "DecodeLocalBinFile", "GetAppVersion"})
                clickPanel(p);
            // Last in the action: b.dat is still held while all the clicks arrive.
            server->release(QStringLiteral("b.dat"));
        });
        EXPECT_EQ(run(), c.result);
        EXPECT_TRUE(fired());
        // A click that had started another pass would have fetched these files again and raised
        // the counts.
        EXPECT_EQ(retrCount(kInfo), 1);
        EXPECT_EQ(retrCount(QStringLiteral("b.dat")), 1);
        if (c.failingTail) {
            EXPECT_EQ(snapshot(tree.progDir()), before);
            EXPECT_EQ(panel(StepStartDLFilelist), Clr::Red);
        } else {
            EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), newA);
            EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("b.dat"))), newB);
            // The backup is gone after a success; in the failing case the equal snapshots cover
            // it.
            EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("a.dll.old"))));
            EXPECT_EQ(panel(StepStartDLFilelist), kGreen);
        }
    }
}

TEST_F(HostileTest, ExitStopsTheRunAtTheNextFile)
{
    settings.fileTimeOut = 20000;
    startServer();
    for (const char *n : {"a.dll", "b.dat", "c.dat"})
        writeBytes(tree.prog(QLatin1String(n)), QByteArray("original ") + n);
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    writeCoded(tree.server(QStringLiteral("b.dat")), content(50000, 2));
    writeCoded(tree.server(QStringLiteral("c.dat")), content(2000, 3));
    QList<Entry> list{{QStringLiteral("a.dll"), QStringLiteral("a.dll")}, {QStringLiteral("b.dat"), QStringLiteral("b.dat")},
                      {QStringLiteral("c.dat"), QStringLiteral("c.dat")}};
    // Leaves attempts open for every file. The single RETR of b.dat further down thus shows that
    // EXIT ends the retries, not that they had run out.
    for (Entry &e : list) {
        e.retry = 1;
        e.maxretry = 5;
    }
    publish(QStringLiteral("2.0"), list);
    server->misbehave(QStringLiteral("b.dat"), QStringLiteral("hold"));
    const auto before = snapshot(tree.progDir());
    chain().directstart = 1;
    once([&] { return receiving(QStringLiteral("b.dat"), 50000); }, [&] {
        // EXIT is pressed while b.dat is held and the transfer is let go afterwards, so the
        // request is already known when the chain comes to choose its next step.
        form->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click();
        server->release(QStringLiteral("b.dat"));
    });
    // A successful update without a new program returns 0 as well, so the equal snapshots and the
    // log line are what prove that the files were put back.
    EXPECT_EQ(form->runLoop(), 0);
    EXPECT_TRUE(fired());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(snapshot(tree.progDir()), before);
    // No further attempt, no pause with a retry, no box after EXIT: the question came before it.
    EXPECT_EQ(retrCount(QStringLiteral("b.dat")), 1);
    EXPECT_EQ(retrCount(QStringLiteral("c.dat")), 0);
    EXPECT_EQ(dialogTexts().size(), 1) << dialogTexts().join('\n').toStdString();
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral(" stopped by EXIT restoring all files")));
}

TEST_F(HostileTest, RetryThatSucceedsLeavesNoFailureCode)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    Entry a{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    // The server fails the first request and serves the second: two RETRs, within the limit of 2.
    // The result must be 0, so the code of the first attempt may not outlive the retry.
    a.retry = 1;
    a.maxretry = 2;
    publish(QStringLiteral("2.0"), {a});
    server->misbehave(QStringLiteral("a.dll"), QStringLiteral("failonce"));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 2);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), content(2000, 1));
    EXPECT_EQ(panel(StepStartDLFilelist), kGreen);
}

TEST_F(HostileTest, FailedStartOfTheNewProgramIsNoSuccess)
{
    startServer();
    const QByteArray p = content(3000, 3);
    writeCoded(tree.server(QStringLiteral("prog.bin")), p);
    publish(QStringLiteral("2.0"), {{QStringLiteral("prog.bin"), QStringLiteral("Velmo_HXQ_PRO.new"), 1, {}, 1, 1}});
    // The shell object does not belong to the fixture. It is set back right after the run, before
    // the checks, so later tests do not inherit the failing start.
    TestSupport::shell().startSucceeds = false;
    const int result = run();
    TestSupport::shell().startSucceeds = true;
    EXPECT_EQ(result, -12);
    EXPECT_EQ(ended, -1);   // the host goes on
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Start Error|The new program could not be started.\nFilename              : ")
                                            + tree.prog(QStringLiteral("Velmo_HXQ_PRO"))));
    // The installed program stays: a failed start does not bring the old files back, and -12
    // reports the start alone.
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("Velmo_HXQ_PRO"))), p);
}

TEST_F(HostileTest, MissingSectionsAreReportedInOneMessage)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    // Only sections 5 (without checksum) and 300 are there.
    Entry unchecked{QStringLiteral("a.dll"), QStringLiteral("a.dll")};
    // Gives a section that is present but carries no checksum; it has to be reported like a
    // missing one.
    unchecked.checksum = false;
    QByteArray text = remoteInfo(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}}, tree.serverDir());
    // The pattern includes the closing bracket, so it matches the number 1 as a whole and not the
    // start of a longer one.
    text.replace("FILE1]", "FILE300]");
    QByteArray five = remoteInfo(QStringLiteral("2.0"), {unchecked}, tree.serverDir());
    // Cut from [FILE1] onwards, so the general sections do not appear twice once both texts are
    // joined. The signature is made over the joined text and is valid.
    five = five.mid(five.indexOf("[FILE1]")).replace("FILE1]", "FILE5]");
    writeSigned(tree.server(kInfo), text + five, signer);
    const auto before = snapshot(tree.progDir());
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(dialogTexts().size(), 3) << dialogTexts().join('\n').toStdString();   // question, list, restore
    // Sections 1-4 and 6-299 are missing and 5 has no checksum, so they merge into the single
    // range 1-299. Section 300 is complete and stays out of it.
    EXPECT_TRUE(contains(dialogTexts(), QStringLiteral("Download file Error|Download file failed.\n"
                                                       "Sections missing or without checksum : 1-299\nError in function")));
    // The list is checked before the downloads begin: even the usable section 300 is not fetched.
    EXPECT_EQ(retrCount(QStringLiteral("a.dll")), 0);
    EXPECT_EQ(snapshot(tree.progDir()), before);
}

TEST_F(HostileTest, StagedFileChangedAfterTheDownloadIsNotInstalled)
{
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(40000, 1));
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    const QString part = tree.prog(QStringLiteral(".a.dll.part"));
    chain();
    // Two passes of the event loop with the transfer over: the chain pauses after the download.
    int idle = 0;
    // The action swaps the staged file for other content made with the same length, 40000, so a
    // size check could not notice it and the checksum has to.
    once(
        [&] {
            // A new QFileInfo on each tick reads the size afresh; a missing file counts as 0. If
            // the condition fails once, the count starts over, so the two passes must follow each
            // other directly.
            const bool done = QFileInfo(part).size() == 40000 && !chain().ftp().busy();
            idle = done ? idle + 1 : 0;
            return idle >= 2;
        },
        [&] { writeCoded(part, content(40000, 9)); });
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(fired());
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), QByteArray("original a"));
    EXPECT_TRUE(memo("DebugMemo").contains(QStringLiteral("checksum check failed: a.dll")));
}

TEST_F(HostileTest, ExitDuringTheRunEndsWithNothingDone)
{
    // Leaves the watch timer time to see the countdown above zero before it runs out.
    settings.countdownInterval = 200;
    startServer();
    writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")}});
    const QString local = tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin"));
    // Kept because the third phase overwrites the local information file with port 1; the end of
    // each round writes this text back.
    const QByteArray reachable = localInfo(QStringLiteral("127.0.0.1"), server->port());
    // hold makes the run stall in a phase, under tells that the phase has been reached, and
    // release lets it go on. release is called twice in a round, so it must bear repeating.
    const struct {
        const char *what;
        std::function<void()> hold, release;
        std::function<bool()> under;
    } phases[] = {
        {"a login that hangs", [&] { server->holdLogin(true); }, [&] { server->holdLogin(false); },
         [&] { return memo("DebugMemo").contains(QStringLiteral("PASS ****")); }},
        {"the information file on its way", [&] { server->misbehave(kInfo, QStringLiteral("hold")); },
         [&] { server->release(kInfo); }, [&] { return memo("DebugMemo").contains(QStringLiteral("RETR ") + kInfo); }},
        {"the countdown to the second attempt", [&] { writeCoded(local, localInfo(QStringLiteral("127.0.0.1"), 1)); }, [] {},
         [&] { return chain().countdown > 0 && chain().running(); }},
    };
    for (const auto &p : phases) {
        SCOPED_TRACE(p.what);
        TestSupport::dialogs().clear();
        form.reset();
        // Comes before the snapshot, because the third phase changes a file in the program folder.
        // Taken earlier, the snapshot would differ by that change.
        p.hold();
        const auto before = snapshot(tree.progDir());
        chain().directstart = 1;
        once(p.under, [&] {
            form->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click();
            p.release();
        });
        EXPECT_EQ(form->runLoop(), 0);
        EXPECT_TRUE(fired());
        EXPECT_FALSE(form->isVisible());
        // No box at all here: EXIT comes before the run gets to the version question.
        EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join('\n').toStdString();
        EXPECT_EQ(snapshot(tree.progDir()), before);
        EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("Velmo_HXQ_PROnew.bin"))));
        // Repeated for the case that the trigger did not fire; otherwise the server would still be
        // held in the next round.
        p.release();
        writeCoded(local, reachable);
    }
}

TEST_F(HostileTest, DanglingLinksAreReplacedByReadableFiles)
{
    startServer();
    for (const char *n : {"a.dll", "Velmo_HXQ_PRO"}) {
        // QFile::link does not replace an existing name, so a file already there is removed first.
        QFile::remove(tree.prog(QLatin1String(n)));
        // The target "gone" is not created. QFile::exists() reports such a link as absent although
        // its name is taken, which makes it a case of its own for backup and replacement.
        ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("gone")), tree.prog(QLatin1String(n))));
    }
    writeCoded(tree.server(QStringLiteral("a.dll")), content(2000, 1));
    writeCoded(tree.server(QStringLiteral("prog.bin")), content(3000, 3));
    publish(QStringLiteral("2.0"), {{QStringLiteral("a.dll"), QStringLiteral("a.dll")},
                                    {QStringLiteral("prog.bin"), QStringLiteral("Velmo_HXQ_PRO.new"), 1, {}, 1, 1}});
    // The result is 1 where the list brings a new program that starts, and 0 for an update of
    // other files.
    EXPECT_EQ(run(), 1);
    const struct { const char *name; mode_t mode; } files[] = {{"a.dll", 0644}, {"Velmo_HXQ_PRO", 0755}};
    for (const auto &f : files) {
        struct stat st{};
        // lstat looks at the name itself and does not follow it, so a link left in place would be
        // seen as a link.
        ASSERT_EQ(::lstat(QFile::encodeName(tree.prog(QLatin1String(f.name))).constData(), &st), 0) << f.name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << f.name;
        // The mask drops the file type and keeps all permission bits: 0100644 becomes 0644. The
        // program must be executable, the library just readable.
        EXPECT_EQ(st.st_mode & 07777, f.mode) << f.name;
    }
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), content(2000, 1));
}

TEST_F(HostileTest, OneFileListedUnderTwoSpellingsOfItsFolder)
{
    startServer();
    // sub points to the program folder itself, so sub/a.dll and a.dll are one file under two
    // paths.
    ASSERT_TRUE(QFile::link(QStringLiteral("."), tree.prog(QStringLiteral("sub"))));
    const QByteArray first = content(2000, 1), second = content(2000, 2);
    writeCoded(tree.server(QStringLiteral("a1.dll")), first);
    writeCoded(tree.server(QStringLiteral("a2.dll")), second);
    const Entry plain{QStringLiteral("a1.dll"), QStringLiteral("a.dll")};
    const Entry linked(QStringLiteral("a2.dll"), QStringLiteral("a.dll"), 0, QStringLiteral("sub"), 1, 0, 1);
    // The first entry puts its bytes over "original a", and the second finds those bytes as the
    // current file. If it saved them over the backup, the restore in the failing case would bring
    // back the first download and not "original a".
    const struct { const char *what; QList<Entry> list; int result; QByteArray after; } cases[] = {
        {"a third entry fails: the original comes back", {plain, linked, {QStringLiteral("missing.dat"), QStringLiteral("c.dat")}},
         -1, "original a"},
        {"all arrive: the second entry's bytes stay, no backup", {plain, linked}, 0, second},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tree.prog(QStringLiteral("a.dll")), "original a");
        TestSupport::dialogs().clear();
        form.reset();
        publish(QStringLiteral("2.0"), c.list);
        const auto before = snapshot(tree.progDir());
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("a.dll"))), c.after);
        if (c.result == -1) {
            EXPECT_EQ(snapshot(tree.progDir()), before);
        }
        // Matches any name that contains ".old", so a second backup under a longer name would be
        // found as well.
        EXPECT_TRUE(entriesOf(tree.progDir()).filter(QStringLiteral(".old")).isEmpty()) << entriesOf(tree.progDir()).join(' ').toStdString();
        EXPECT_FALSE(memo("DebugMemo").contains(QStringLiteral("could not restore")));
    }
}

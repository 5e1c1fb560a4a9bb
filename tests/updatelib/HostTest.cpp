// The library loaded by a host program through its four exports: the full update ends
// the host and starts the new program; a failed one returns its code to the host. The
// library shows only its exports and binds to nothing of its host.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include "TestSupport.h"
#include "UpdateTestKit.h"

using namespace UpdateKit;

namespace {
// Writes its record beside itself and moves it into place, so a reader never sees it half written.
const QByteArray kStub = "#!/bin/sh\nd=\"$(dirname \"$0\")\"\n{ pwd; echo \"$@\"; } > \"$d/started.tmp\" && mv \"$d/started.tmp\" \"$d/started.txt\"\n";

class UpdateHostTest : public ::testing::Test {
protected:
    Tree tree;
    Signer signer;
    std::unique_ptr<FtpServer> server;

    void SetUp() override
    {
        // The program folder holds the host (named as the program), the library and its settings.
        ASSERT_TRUE(QFile::copy(QStringLiteral(HXQ_UPDATEHOST), tree.prog(QLatin1String(kProgram))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HXQ_FETCHNOVA), tree.prog(QStringLiteral("fetchnova.so"))));
        signer.writePublicPem(tree.prog(QStringLiteral("test-key.pem")));
        writeBytes(tree.prog(QStringLiteral("fetchnova.ini")),
                   QStringLiteral("[Security]\r\nPublicKeyFile=%1\r\n[Timing]\r\nConnectTimeOut=2000\r\nFileTimeOut=2000\r\n"
                                  "AutoStartInterval=20\r\n")
                       .arg(tree.prog(QStringLiteral("test-key.pem")))
                       .toLatin1());
        server = std::make_unique<FtpServer>(tree.serverRoot());
        writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")), localInfo(QStringLiteral("127.0.0.1"), server->port()));
    }

    // Runs the host; returns its exit code and fills the log lines.
    int runHost(const QStringList &args, const QString &answers, QStringList *log)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("UPDATEHOST_LOG"), tree.path(QStringLiteral("host.log")));
        env.insert(QStringLiteral("UPDATEHOST_ANSWERS"), answers);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tree.path(QString()));
        p.start(tree.prog(QLatin1String(kProgram)), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        *log = QString::fromUtf8(TestSupport::readFile(tree.path(QStringLiteral("host.log")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1000;
    }
};
}

TEST_F(UpdateHostTest, FullUpdateStartsTheNewProgramAndEndsTheHost)
{
    const QByteArray lib = content(200000, 7);
    writeBytes(tree.prog(QStringLiteral("helper.so")), "old helper");
    writeCoded(tree.server(QStringLiteral("helper.so")), lib);
    writeCoded(tree.server(QStringLiteral("prog")), kStub);
    writeSigned(tree.server(QStringLiteral("Velmo_HXQ_PROV2.bin")),
                remoteInfo(QStringLiteral("2.0.0.0"), {{QStringLiteral("helper.so"), QStringLiteral("helper.so")},
                                                       {QStringLiteral("prog"), QStringLiteral("Velmo_HXQ_PRO.new"), 1, {}, 1, 1}},
                           tree.serverDir()),
                signer);
    QStringList log;
    // First start: no version check, no question.
    EXPECT_EQ(runHost({QStringLiteral("--first-start")}, QString(), &log), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(tree.prog(QStringLiteral("started.txt"))); }, 5000));
    const QStringList started = QString::fromLocal8Bit(TestSupport::readFile(tree.prog(QStringLiteral("started.txt")))).split(QLatin1Char('\n'));
    EXPECT_EQ(started.value(0), tree.progDir());   // the host's current folder: its start folder
    EXPECT_EQ(started.value(1), QStringLiteral("0"));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("helper.so"))), lib);
    EXPECT_EQ(TestSupport::readFile(tree.prog(QLatin1String(kProgram))), kStub);

    // The library asked through the host's scripted dialogs, started through its shell, and ended the host.
    EXPECT_TRUE(log.contains(QStringLiteral("message|Success|Download completed.\\nUpgrade was successful|1"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("start|%1|0|%2|1").arg(tree.prog(QLatin1String(kProgram)), tree.progDir())));
    for (const QString &l : log) {
        EXPECT_FALSE(l.startsWith(QLatin1String("result|")));
        EXPECT_FALSE(l.contains(QLatin1String("Attention")));
    }
}

TEST_F(UpdateHostTest, FailedUpdatesReturnTheirCodeAndTheLibraryStaysLoaded)
{
    writeBytes(tree.prog(QStringLiteral("helper.so")), "old helper");
    writeCoded(tree.server(QStringLiteral("helper.so")), "new helper");
    writeSigned(tree.server(QStringLiteral("Velmo_HXQ_PROV2.bin")),
                remoteInfo(QStringLiteral("9.0"), {{QStringLiteral("helper.so"), QStringLiteral("helper.so")},
                                                   {QStringLiteral("absent"), QStringLiteral("absent.txt")}},
                           tree.serverDir()),
                signer);
    QStringList log;
    // A listed file is missing: restore, then the user presses EXIT.
    qputenv("UPDATEHOST_EXIT_ON", "Automatic restoring of old configuration");
    EXPECT_EQ(runHost({}, QStringLiteral("yes"), &log), 0);
    qunsetenv("UPDATEHOST_EXIT_ON");
    EXPECT_TRUE(log.contains(QStringLiteral("result|-1"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("window exported")));
    EXPECT_TRUE(log.contains(QStringLiteral("still mapped")));
    EXPECT_TRUE(log.contains(QStringLiteral("after unload")));
    EXPECT_TRUE(log.value(1).startsWith(QLatin1String("message|Attention|New version found!")));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("helper.so"))), QByteArray("old helper"));
    EXPECT_FALSE(QFile::exists(tree.prog(QStringLiteral("absent.txt"))));

    // No server: after the countdown the proxy attempt fails too and ends the loop by itself.
    QFile::remove(tree.path(QStringLiteral("host.log")));
    writeBytes(tree.prog(QStringLiteral("fetchnova.ini")),
               QStringLiteral("[Security]\r\nPublicKeyFile=%1\r\n[Server]\r\nProxyHost=127.0.0.1\r\nProxyPort=1\r\n"
                              "[Timing]\r\nConnectTimeOut=2000\r\nAutoStartInterval=20\r\nCountdownInterval=5\r\n")
                   .arg(tree.prog(QStringLiteral("test-key.pem")))
                   .toLatin1());
    writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")), localInfo(QStringLiteral("127.0.0.1"), 1));
    EXPECT_EQ(runHost({}, QString(), &log), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("message|FTP Connection Failed|FTP Connection Failed|1"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("result|-11")));
    EXPECT_TRUE(log.contains(QStringLiteral("after unload")));
    EXPECT_EQ(TestSupport::readFile(tree.prog(QStringLiteral("helper.so"))), QByteArray("old helper"));
}

namespace {
// Names nm lists for a file; the options pick which.
QSet<QString> symbols(const QStringList &options, const QString &file)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), options + QStringList{QStringLiteral("--format=just-symbols"), file});
    EXPECT_TRUE(nm.waitForFinished(30000));
    QSet<QString> names;
    for (const QByteArray &l : nm.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty() && !l.endsWith(':'))
            names.insert(QString::fromLatin1(l.trimmed()).section(QLatin1Char('@'), 0, 0));
    return names;
}
}

TEST(UpdateLibraryFile, ShowsOnlyItsExportsAndNeedsNothingOfItsHost)
{
    const QString lib = QStringLiteral(HXQ_FETCHNOVA);
    EXPECT_EQ(symbols({QStringLiteral("-D"), QStringLiteral("--defined-only")}, lib),
              (QSet<QString>{"_SetRestartParameters", "_SkipVersionCheck", "_SetDirectStart", "_CheckForNewVersion",
                             "_CheckForUpgradeForm"}));
    // None of the names it needs from outside is one of the common helpers' own.
    const QSet<QString> needed = symbols({QStringLiteral("-D"), QStringLiteral("--undefined-only")}, lib);
    const QSet<QString> common = symbols({QStringLiteral("-g"), QStringLiteral("--defined-only")},
                                         QStringLiteral(HXQ_COMMON_LIB));
    ASSERT_FALSE(common.isEmpty());
    EXPECT_TRUE(QSet<QString>(needed).intersect(common).isEmpty()) << QStringList(needed.values()).join(' ').toStdString();
}

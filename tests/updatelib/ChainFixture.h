/*
 * Gives each test its own program folder, server folder and signing key, and drives the real
 * update window in them. A test first calls startServer, which writes the local information file
 * with the server's port, then puts files on the server, then publishes the signed list and calls
 * run. The window is built by the first call of chain with the settings of that moment, so later
 * changes to the settings count only after form.reset. Results are read from the result code, the
 * recorded dialogs, the memos and the colours of the step panels.
 */
#pragma once
// The update window with its chain, run against the loopback FTP server in a temporary
// program folder; helpers to click, watch and compare files.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <map>
#include "CheckForUpgradeForm.h"
#include "Colors.h"
#include "TestSupport.h"
#include "UpdateTestKit.h"

using namespace UpdateKit;

namespace ChainKit {
inline constexpr quint32 kGreen = 0x008000;
inline const QString kInfo = QStringLiteral("Velmo_HXQ_PROV2.bin");

// The files below dir with their contents, less the copies of the remote information file.
inline std::map<QString, QByteArray> snapshot(const QString &dir)
{
    std::map<QString, QByteArray> files;
    // Hidden files are included, so that a leftover partial file or backup makes a comparison
    // fail.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(dir).relativeFilePath(p);
        // Of the names that begin like the program, only the program and its local information
        // file count. A fetched list such as "Velmo_HXQ_PROnew.bin" may stay behind after a run
        // and must not upset a before and after comparison.
        if (!rel.startsWith(QLatin1String("Velmo_HXQ_PRO")) || rel == QLatin1String("Velmo_HXQ_PRO")
            || rel == QLatin1String("Velmo_HXQ_PRO.bin"))
            files[rel] = TestSupport::readFile(p);
    }
    return files;
}

inline bool contains(const QStringList &list, const QString &part)
{
    for (const QString &s : list)
        if (s.contains(part))
            return true;
    return false;
}
}
using namespace ChainKit;

class UpdateChainTest : public ::testing::Test {
protected:
    Tree tree;
    Signer signer;
    std::unique_ptr<FtpServer> server;
    std::unique_ptr<TCheckForUpgradeForm> form;
    UpdateSettings settings;
    QString oldCwd = QDir::currentPath();
    // Stays -1 until the chain asks to end the process.
    int ended = -1;

    void SetUp() override
    {
        TestSupport::dialogs().clear();
        TestSupport::shell().requests.clear();
        QDir::setCurrent(tree.progDir());
        // The window gets only the public half; lists signed with the fixture's signer therefore
        // pass its check.
        signer.writePublicPem(tree.path(QStringLiteral("pub.pem")));
        settings.publicKeyFile = tree.path(QStringLiteral("pub.pem"));
        settings.connectTimeOut = 1000;
        settings.fileTimeOut = 1000;
        settings.retryDisconnectTimeOut = 200;
        settings.countdownInterval = 5;
        settings.autoStartInterval = 20;
        settings.retryInterval = 20;
        settings.proxyHost = QStringLiteral("127.0.0.1");
        settings.proxyPort = 1;   // nothing listens there
        writeBytes(tree.prog(QStringLiteral("Velmo_HXQ_PRO")), "old program");
    }
    void TearDown() override
    {
        // The window goes first, while its folder and the server still exist.
        form.reset();
        QDir::setCurrent(oldCwd);
    }

    void startServer(const QStringList &logins = {QStringLiteral("r903316:kolvi4ne")})
    {
        // The server comes first because its port is known only once it runs.
        server = std::make_unique<FtpServer>(tree.serverRoot(), logins);
        writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")), localInfo(QStringLiteral("127.0.0.1"), server->port()));
    }
    void publish(const QString &version, const QList<Entry> &entries)
    {
        // The list is made from the server folder, so the listed files belong there before this
        // call. A file changed afterwards no longer agrees with the signed list.
        writeSigned(tree.server(kInfo), remoteInfo(version, entries, tree.serverDir()), signer);
    }
    UpdateChain &chain()
    {
        if (!form) {
            form = std::make_unique<TCheckForUpgradeForm>(settings);
            UpdateChain &c = form->chain();
            c.programPath = tree.prog(QStringLiteral("Velmo_HXQ_PRO"));
            c.versionSource = [] { return QStringLiteral("1.9.0.2"); };
            // Records the code instead of ending the test program.
            c.endProcess = [this](int code) { ended = code; };
            form->show();
        }
        return form->chain();
    }
    int run()
    {
        // Steps started later by a timer are not covered by the returned code; tests with retries
        // wait for a panel or a dialog.
        chain().startClicked();
        return chain().resultcode;
    }
    QStringList dialogTexts() const
    {
        QStringList t;
        for (const DialogRequest &r : TestSupport::dialogs().requests)
            t << r.caption + QLatin1Char('|') + r.text;
        return t;
    }
    QString memo(const char *name) { return form->findChild<QPlainTextEdit *>(QLatin1String(name))->toPlainText(); }
    // The colour a step's panel shows.
    quint32 panel(UpdateStep s)
    {
        // In the order of UpdateStep, which is the index.
        static const char *const names[StepCount] = {"GetAppVersion",   "DecodeLocalBinFile", "PingPanel",      "ConnectToServer",
                                                     "DLInfoBinFile",   "CompareVersions",    "StartDLFilelist"};
        return toBgr(form->findChild<QWidget *>(QLatin1String(names[s]))->palette().color(QPalette::Window));
    }
    // A click on an enabled step panel.
    void clickPanel(const char *name)
    {
        QWidget *p = form->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(p->isEnabled()) << name;
        // Only the release is sent; the panel acts on it without a press before.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), p->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(p, &release);
    }
    // True once part of the named file has arrived in a transfer that is still going on.
    bool receiving(const QString &remote, qint64 total)
    {
        return form->findChild<QLineEdit *>(QStringLiteral("Edit5"))->text() == remote
            && form->findChild<QLabel *>(QStringLiteral("Label7"))->text().endsWith(
                QStringLiteral(" bytes of %1 total").arg(total));
    }
    // Requests of a file in the FTP trace (the size query comes first).
    int retrCount(const QString &name) { return memo("DebugMemo").count(QStringLiteral("SIZE ") + name + QLatin1Char('\n')); }
};

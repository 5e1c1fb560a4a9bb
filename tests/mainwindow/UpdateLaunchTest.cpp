// The update launch against stand-in libraries built by the project (see launchlib.cpp): the
// calls in order with their arguments, the failure question and the download page, the library
// kept loaded, the button hidden while the library runs, and a successful update ending the process.
#include "MainWindowFixture.h"
#include "StartupLogic.h"
#include "UpdateLauncher.h"
#include <QProcess>
#include <QPushButton>
#include <dlfcn.h>

using namespace MwTest;
using TestSupport::dialogs;
using TestSupport::shell;

namespace {
const QString Question = QStringLiteral("Automatic upgrade FAILED!\nDo you want the software to look on the webiste of VELMO?");

class UpdateLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs().clear();
        shell().requests.clear();
        qputenv("HXQ_LAUNCHLIB_LOG", folder.file("calls.txt").toUtf8());
        qputenv("HXQ_LAUNCHLIB_RESULT", "0");
    }
    void TearDown() override
    {
        qunsetenv("HXQ_LAUNCHLIB_LOG");
        qunsetenv("HXQ_LAUNCHLIB_RESULT");
    }
    // Copies a stand-in library into the start folder under the given name.
    void library(const char *built, const QString &as)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(HXQ_LAUNCHLIB_DIR "/") + built + ".so", folder.file(as)));
    }
    QStringList calls()
    {
        return QString::fromUtf8(TestSupport::readFile(folder.file("calls.txt"))).split('\n', Qt::SkipEmptyParts);
    }
    bool stillLoaded(const QString &file)
    {
        void *h = dlopen(QFile::encodeName(folder.file(file)).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    }
    TestSupport::StartFolder folder;
};
}

TEST_F(UpdateLaunch, CallsInOrderAndResults)
{
    library("launchlib_full", "fetchnova.so");
    const struct { int iniVersion; const char *result; QStringList calls; bool asked; } cases[] = {
        {1, "0", {"restart|0", "direct|1", "check|"}, false},
        {1, "5", {"restart|0", "direct|1", "check|"}, false},
        {1, "-1", {"restart|0", "direct|1", "check|"}, true},
        // The very first start skips the version check before asking for the direct start.
        {0, "0", {"restart|0", "skip|1", "direct|1", "check|"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        QFile::remove(folder.file("calls.txt"));
        dialogs().clear();
        dialogs().pushButton(Dlg::No);
        qputenv("HXQ_LAUNCHLIB_RESULT", c.result);
        EXPECT_EQ(UpdateLauncher::run(folder.path(), UserLevel::Expert, c.iniVersion, nullptr), QString(c.result).toInt());
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(dialogs().texts("message"), c.asked ? QStringList({Question}) : QStringList());
        EXPECT_TRUE(shell().requests.isEmpty());
        EXPECT_TRUE(stillLoaded("fetchnova.so"));
    }
}

TEST_F(UpdateLaunch, MissingLibraryOrExportAsksAndOffersTheLevelsPage)
{
    // Only the older name: it is used.
    library("launchlib_full", "novafetch.so");
    EXPECT_EQ(UpdateLauncher::run(folder.path(), UserLevel::Customer, 1, nullptr), 0);
    EXPECT_EQ(calls().size(), 3);
    QFile::remove(folder.file("novafetch.so"));
    QFile::remove(folder.file("calls.txt"));

    // Neither file: one question; Yes opens the download page of the level (the Solmara level and
    // any number outside the levels get the home page).
    using enum UserLevel;
    const struct { UserLevel level; QString page; } levels[] = {
        {Customer, Startup::downloadPages().customer}, {Expert, Startup::downloadPages().expert},
        {Developer, Startup::downloadPages().developer}, {DeveloperSolmara, Startup::downloadPages().home},
        {static_cast<UserLevel>(0), Startup::downloadPages().home},
    };
    for (const auto &l : levels) {
        dialogs().clear();
        shell().requests.clear();
        dialogs().pushButton(Dlg::Yes);
        UpdateLauncher::run(folder.path(), l.level, 1, nullptr);
        ASSERT_EQ(dialogs().requests.size(), 1) << l.level;
        EXPECT_EQ(dialogs().requests[0].text, Question);
        EXPECT_EQ(dialogs().requests[0].caption, "Attention!");
        EXPECT_EQ(dialogs().requests[0].buttons, int(Dlg::YesNo));
        ASSERT_EQ(shell().requests.size(), 1) << l.level;
        EXPECT_EQ(shell().requests[0].type, "url");
        EXPECT_EQ(shell().requests[0].target, l.page) << l.level;
    }

    // A library without _SetDirectStart: one question (No: nothing opened), no check.
    library("launchlib_without_direct_start", "fetchnova.so");
    dialogs().clear();
    shell().requests.clear();
    dialogs().pushButton(Dlg::No);
    UpdateLauncher::run(folder.path(), UserLevel::Customer, 1, nullptr);
    EXPECT_EQ(calls(), QStringList({"restart|0"}));
    EXPECT_EQ(dialogs().texts("message"), QStringList({Question}));
    EXPECT_TRUE(shell().requests.isEmpty());
}

TEST_F(UpdateLaunch, SuccessfulUpdateEndsTheProcessAtOnce)
{
    library("launchlib_full", "fetchnova.so");
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HXQ_LAUNCHLIB_RESULT", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(HXQ_LAUNCHHOST), {folder.path(), "1", "1"});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_FALSE(host.readAllStandardOutput().contains("returned"));
    EXPECT_EQ(calls(), QStringList({"restart|0", "direct|1", "check|"}));

    // The same host with a result of 0 returns normally.
    env.insert("HXQ_LAUNCHLIB_RESULT", "0");
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(HXQ_LAUNCHHOST), {folder.path(), "1", "1"});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 3);
    EXPECT_TRUE(host.readAllStandardOutput().contains("returned 0"));
}

TEST(UpdateButton, HiddenWhileTheLibraryRuns)
{
    dialogs().clear();
    TestSupport::StartFolder folder;
    companionFiles(folder);
    setingsIni(folder, "VER=1\r\nComport=NONE SELECTED\r\n");
    Windows w(UserLevel::Customer);
    auto *button = form().ctl<QPushButton>("UpgradeButton");
    bool hiddenDuringCall = false;
    seams().updateLaunch = [&](TForm1 &) {
        hiddenDuringCall = button->isHidden();
        return 0;
    };
    form().UpgradeButtonClick();
    EXPECT_TRUE(hiddenDuringCall);
    EXPECT_FALSE(button->isHidden());
}

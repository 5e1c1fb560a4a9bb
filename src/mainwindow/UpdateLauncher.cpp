#include "UpdateLauncher.h"
#include "DialogService.h"
#include "FileLookup.h"
#include "ShellService.h"
#include "StartupLogic.h"
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdlib>

namespace UpdateLauncher {

QString libraryPath(const QString &dir)
{
    QString folder = dir;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString lib = FileLookup::findNoCase(folder, Startup::libraryFileName());
    if (!lib.isEmpty()) return lib;
    return folder + Startup::oldLibraryFileName();
}

QString downloadPage(UserLevel userLevel)
{
    // The Solmara level reaches the launch only on the very first start and gets the home page.
    return isCustomerExpertOrDeveloper(userLevel) ? Startup::downloadPage(userLevel) : Startup::downloadPages().home;
}

namespace {
void failureQuestion(QWidget *parent, const QString &page)
{
    const int answer = DialogService::instance().messageBox(
        parent, QStringLiteral("Automatic upgrade FAILED!\nDo you want the software to look on the webiste of VELMO?"),
        QStringLiteral("Attention!"), Dlg::YesNo, Dlg::Warning);
    if (answer == Dlg::Yes) ShellService::instance().openUrl(page);
}

// Binds and calls the exports in order; Missing when the library or a required export is.
int callLibrary(QLibrary &lib, int iniVersion)
{
    using SetText = void (*)(const char *);
    using SetInt = void (*)(int);
    using Check = int (*)();

    // A library kept loaded from an earlier launch whose file has gone since is not used.
    if (!QFileInfo::exists(lib.fileName()) || !lib.load()) return Missing;
    auto setRestart = reinterpret_cast<SetText>(lib.resolve("_SetRestartParameters"));
    if (!setRestart) return Missing;
    setRestart("0");
    if (iniVersion == 0)
        if (auto skip = reinterpret_cast<SetInt>(lib.resolve("_SkipVersionCheck"))) skip(1);
    auto direct = reinterpret_cast<SetInt>(lib.resolve("_SetDirectStart"));
    if (!direct) return Missing;
    direct(1);
    auto check = reinterpret_cast<Check>(lib.resolve("_CheckForNewVersion"));
    if (!check) return Missing;
    return check();
}
}

int run(const QString &updateDir, UserLevel userLevel, int iniVersion, QWidget *parent)
{
    const QString page = downloadPage(userLevel);
    QString folder = updateDir;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    QDir::setCurrent(folder);

    // The library's window and timers live in the library: it stays mapped after the call.
    QLibrary lib(libraryPath(folder));
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    const int result = callLibrary(lib, iniVersion);
    if (result == 1) {
        // Updated: the library has started the new program; end at once, no shut-down.
        lib.unload();
        std::_Exit(0);
    }
    if (result < 0) failureQuestion(parent, page);
    if (lib.isLoaded()) lib.unload();
    return result;
}
}

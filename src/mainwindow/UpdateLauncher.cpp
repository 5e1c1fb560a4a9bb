#include "UpdateLauncher.h"
#include "DialogService.h"
#include "ShellService.h"
#include "StartupLogic.h"
#include <QDir>
#include <QLibrary>
#include <cstdlib>

namespace UpdateLauncher {

QString libraryPath(const QString &dir)
{
    QString folder = dir;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString lib = Startup::findFileNoCase(folder, Startup::libraryFileName());
    if (!lib.isEmpty()) return lib;
    return folder + Startup::oldLibraryFileName();
}

namespace {
void failureQuestion(QWidget *parent, int userLevel)
{
    const int answer = DialogService::instance().messageBox(
        parent, QStringLiteral("Automatic upgrade FAILED!\nDo you want the software to look on the webiste of VELMO?"),
        QStringLiteral("Attention!"), Dlg::YesNo, Dlg::Warning);
    if (answer == Dlg::Yes) ShellService::instance().openUrl(Startup::downloadPage(userLevel));
}
}

int run(const QString &updateDir, int userLevel, int iniVersion, QWidget *parent)
{
    using SetText = void (*)(const char *);
    using SetInt = void (*)(int);
    using Check = int (*)();
    const int missing = -1000;

    QString folder = updateDir;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    QDir::setCurrent(folder);

    QLibrary lib(libraryPath(folder));
    if (!lib.load()) {
        failureQuestion(parent, userLevel);
        return missing;
    }
    int result = missing;
    auto setRestart = reinterpret_cast<SetText>(lib.resolve("_SetRestartParameters"));
    if (setRestart) {
        setRestart("0");
        if (iniVersion == 0)
            if (auto skip = reinterpret_cast<SetInt>(lib.resolve("_SkipVersionCheck"))) skip(1);
        auto direct = reinterpret_cast<SetInt>(lib.resolve("_SetDirectStart"));
        auto check = direct ? reinterpret_cast<Check>(lib.resolve("_CheckForNewVersion")) : nullptr;
        if (direct && check) {
            direct(1);
            result = check();
            if (result == 1) {
                lib.unload();
                std::_Exit(0);
            }
            if (result < 0) failureQuestion(parent, userLevel);
        } else {
            failureQuestion(parent, userLevel);
        }
    } else {
        failureQuestion(parent, userLevel);
    }
    lib.unload();
    return result;
}
}

// Runs the update launch in a process of its own (a successful update ends the process):
// launchhost <start folder> <user level> <setings.ini version>. Prints "returned <result>"
// when the launch returns.
#include "DialogService.h"
#include "UpdateLauncher.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;   // a failure question is answered No
    dialogs.pushButton(Dlg::No);
    DialogService::setInstance(&dialogs);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4)
        return 2;
    const int result = UpdateLauncher::run(args[1], static_cast<UserLevel>(args[2].toInt()), args[3].toInt(), nullptr);
    std::printf("returned %d\n", result);
    return 3;
}

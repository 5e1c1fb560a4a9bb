#pragma once
// Loads the update library from the start folder and runs its check.
#include <QString>
class QWidget;

namespace UpdateLauncher {
// Full path of the library to load: fetchnova.so when present in dir, else novafetch.so.
QString libraryPath(const QString &dir);
// Binds and calls the four exports; asks the failure question when something fails.
// Returns the check's result, or -1000 when the library or an export was missing.
// Result 1 ends the process at once.
int run(const QString &updateDir, int userLevel, int iniVersion, QWidget *parent);
}

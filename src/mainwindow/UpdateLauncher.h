#pragma once
// Loads the update library from the start folder and runs its check.
#include "UserLevel.h"
#include <QString>
class QWidget;

namespace UpdateLauncher {
// The result when the library or one of its required exports is missing.
constexpr int Missing = -1000;

// Full path of the library to load: fetchnova.so when present in dir, else novafetch.so.
QString libraryPath(const QString &dir);
// The page offered when the launch fails: the level's installer page, else the home page.
QString downloadPage(UserLevel userLevel);
// Makes dir current, binds and calls the four exports in order (the version-check skip only
// when iniVersion is 0); asks the failure question when something is missing or the check
// returns below 0. Returns the check's result, or Missing. Result 1 ends the process at once.
// The library stays loaded.
int run(const QString &updateDir, UserLevel userLevel, int iniVersion, QWidget *parent);
}

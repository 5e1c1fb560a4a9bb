/*
 * Derives the program's folders from the start folder, adding a missing slash first so that names
 * can simply be appended.
 */
#include "MainState.h"

void MainState::setBaseDir(const QString &startFolder)
{
    sBaseDir = startFolder;
    if (!sBaseDir.endsWith(QLatin1Char('/')))
        sBaseDir += QLatin1Char('/');
    sSettingsDir = sBaseDir + QStringLiteral("settings/");
    sLogfilesDir = sBaseDir + QStringLiteral("logfiles/");
    sInifilesDir = sBaseDir + QStringLiteral("inifiles/");
    sUserManualsDir = sBaseDir + QStringLiteral("usermanuals/");
    sUpdateDir = sBaseDir;
}

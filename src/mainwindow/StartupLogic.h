#pragma once
// Start-up decisions that need no window: user level, download page, folders,
// companion files, setings.ini and the version memo.
#include "UserLevel.h"
#include <QString>
#include <QStringList>

namespace Startup {

// Whole decimal number after the program name, any number; missing or not a number: Customer.
UserLevel parseUserLevel(const QStringList &arguments);

// Download pages (settings of the program): home page, customer, expert, developer installers.
struct DownloadPages {
    QString home = QStringLiteral("http://www.velmo.example/");
    QString customer = QStringLiteral("http://www.velmo.example/download/hxqpro/customer/");
    QString expert = QStringLiteral("http://www.velmo.example/download/hxqpro/expert/");
    QString developer = QStringLiteral("http://www.velmo.example/download/hxqpro/developer/");
};
const DownloadPages &downloadPages();
QString downloadPage(UserLevel userLevel);  // the level's installer page (Solmara: developer), else home

// Makes the given folders (an existing folder stays as it is).
void makeFolders(const QStringList &folders);

// Companion files in the start folder, names compared without case.
QString libraryFileName();        // fetchnova.so
QString oldLibraryFileName();     // novafetch.so
QString localInfoFileName();      // VELMO_HXQ_PRO.bin
// True when both the update library and its information file are there.
bool companionFilesPresent(const QString &startFolder);
// Deletes the library under its older name when present.
void removeOldLibrary(const QString &startFolder);

// setings.ini, section Communication.
struct IniState {
    bool exists = false;
    int iniVersion = 0;        // VER, 0 marks the very first start
    bool autoReadEeprom = false;
    QStringList conversionErrors;  // standard messages of values that are not whole numbers
};
// Reads VER and AUTOREADEEPROM. A value that is not a whole number gives its standard
// message in conversionErrors and the key's default: AUTOREADEEPROM off, VER as an
// existing installation (1) so that the file is left as it is.
IniState readSetingsIni(const QString &path);
// Very first start: VER=1 and AUTOREADEEPROM=0, stored at once; false when the file could not be written.
[[nodiscard]] bool writeFirstStart(const QString &path);
// Comport (default "NONE SELECTED"); creates the file with that value when missing.
QString readComport(const QString &path);

// Lines of the version memo: version block, computer info, change history.
QStringList versionMemoLines(const QString &computerName, const QString &userName);
QString mainCaption(const QString &computerName, const QString &userName);
}

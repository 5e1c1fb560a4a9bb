/*
 * Makes the start-up decisions in free functions that share no state except one fixed set of
 * download pages. Results go back as plain values: readSetingsIni leaves iniVersion at 0 for a
 * missing file or a missing VER, which marks the very first start, and writeFirstStart stores the
 * values that end that state. Conversion errors in the ini file are caught here and returned as
 * messages.
 */
#include "StartupLogic.h"
#include "ConvertError.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "MainState.h"
#include "Numbers.h"
#include "Platform.h"
#include "VersionHistory.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Startup {

UserLevel parseUserLevel(const QStringList &arguments)
{
    // Skips the program name and joins the rest, so a number split over two arguments is parsed as
    // one text with a space in it.
    const QString text = arguments.mid(1).join(QLatin1Char(' ')).trimmed();
    int level = 0;
    if (text.isEmpty() || !Numbers::tryStrToInt(text, level)) return UserLevel::Customer;
    // The number is not checked against the named levels; one without a case in downloadPage gets
    // the home page there.
    return static_cast<UserLevel>(level);
}

const DownloadPages &downloadPages()
{
    static const DownloadPages pages;
    return pages;
}

QString downloadPage(UserLevel userLevel)
{
    const DownloadPages &p = downloadPages();
    switch (userLevel) {
    case UserLevel::Customer: return p.customer;
    case UserLevel::Expert: return p.expert;
    case UserLevel::Developer:
    case UserLevel::DeveloperSolmara: return p.developer;
    default: return p.home;
    }
}

void makeFolders(const QStringList &folders)
{
    // mkpath also makes missing parent folders. Its result is not used, so a folder that could not
    // be made goes unreported.
    for (const QString &d : folders) QDir().mkpath(d);
}

QString libraryFileName() { return QStringLiteral("fetchnova.so"); }
QString oldLibraryFileName() { return QStringLiteral("novafetch.so"); }
QString localInfoFileName() { return QStringLiteral("VELMO_HXQ_PRO.bin"); }

bool companionFilesPresent(const QString &startFolder)
{
    return !FileLookup::findNoCase(startFolder, localInfoFileName()).isEmpty()
        && !FileLookup::findNoCase(startFolder, libraryFileName()).isEmpty();
}

void removeOldLibrary(const QString &startFolder)
{
    const QString old = FileLookup::findNoCase(startFolder, oldLibraryFileName());
    // Removes the path that the search found, since the name on disk may differ in case from the
    // constant.
    if (!old.isEmpty()) QFile::remove(old);
}

IniState readSetingsIni(const QString &path)
{
    IniState s;
    s.exists = QFileInfo::exists(path);
    if (!s.exists) return s;
    const IniFile ini(path);
    // Each key has its own try block, so a bad VER does not keep AUTOREADEEPROM from being read.
    // With VER=abc the message is kept, iniVersion becomes 1 and reading goes on.
    try {
        s.iniVersion = ini.readInteger(SetingsIni::Section, SetingsIni::KeyVer, 0);
    } catch (const ConvertError &e) {
        s.conversionErrors << e.message();
        s.iniVersion = 1;
    }
    try {
        s.autoReadEeprom = ini.readInteger(SetingsIni::Section, SetingsIni::KeyAutoReadEEProm, 0) != 0;
    } catch (const ConvertError &e) {
        s.conversionErrors << e.message();
        s.autoReadEeprom = false;
    }
    return s;
}

bool writeFirstStart(const QString &path)
{
    return IniFile(path).writeStrings({{SetingsIni::Section, SetingsIni::KeyVer, QStringLiteral("1")},
                                       {SetingsIni::Section, SetingsIni::KeyAutoReadEEProm, QStringLiteral("0")}});
}

QString readComport(const QString &path)
{
    IniFile ini(path);
    // Only a missing file is written. An existing file without the key is left alone and reads as
    // the same default.
    if (!QFileInfo::exists(path))
        ini.writeString(SetingsIni::Section, SetingsIni::KeyComport, SetingsIni::NoComport);
    return ini.readString(SetingsIni::Section, SetingsIni::KeyComport, SetingsIni::NoComport);
}

QStringList versionMemoLines(const QString &computerName, const QString &userName)
{
    const QString dashes(30, QLatin1Char('-'));
    const QString dots(30, QLatin1Char('.'));
    QStringList l;
    l << QStringLiteral("ProductName : Velmo_HXQ_PRO")
      << QStringLiteral("FileVersion : ") + Platform::fileVersion()
      << QStringLiteral("CompanyName : VELMO")
      << QStringLiteral("Comments : Service tool for HXQ PRO controllers");
    // The names are cut to 15 and 255 characters: WORKSTATION-NUMBER-7 is listed as
    // WORKSTATION-NUM.
    l << dashes << QStringLiteral("Computer Info") << dots
      << QStringLiteral("Computername : ") + computerName.left(15)
      << QStringLiteral("Username     : ") + userName.left(255);
    l << dashes << QStringLiteral("Version Info") << dots;
    l << VersionHistory::lines();
    return l;
}

QString mainCaption(const QString &computerName, const QString &userName)
{
    return computerName + QLatin1Char(' ') + userName;
}
}

/*
 * Loads the settings over their built-in defaults and finds the folder the library was loaded
 * from.
 */
#include "UpdateSettings.h"
#include "IniFile.h"
#include <QFileInfo>
#include <dlfcn.h>

UpdateSettings UpdateSettings::load(const QString &iniPath)
{
    UpdateSettings s;
    if (!QFileInfo::exists(iniPath))
        return s;
    const IniFile ini(iniPath);
    // The current value is passed as the fallback, so a missing key leaves the default in place.
    auto str = [&](const char *sec, const char *key, QString &v) {
        v = ini.readString(QLatin1String(sec), QLatin1String(key), v);
    };
    auto num = [&](const char *sec, const char *key, int &v) {
        // A value that makes readInteger throw costs only that setting; the remaining keys are
        // still read.
        try {
            v = ini.readInteger(QLatin1String(sec), QLatin1String(key), v);
        } catch (...) {
            // keeps the default
        }
    };
    str("Server", "Host", s.host);
    str("Server", "UserID", s.userId);
    str("Server", "Password", s.password);
    str("Server", "ProxyHost", s.proxyHost);
    num("Server", "ProxyPort", s.proxyPort);
    str("Security", "PublicKeyFile", s.publicKeyFile);
    num("Timing", "ConnectTimeOut", s.connectTimeOut);
    num("Timing", "FileTimeOut", s.fileTimeOut);
    num("Timing", "RetryDisconnectTimeOut", s.retryDisconnectTimeOut);
    num("Timing", "CountdownInterval", s.countdownInterval);
    num("Timing", "AutoStartInterval", s.autoStartInterval);
    num("Timing", "RetryInterval", s.retryInterval);
    return s;
}

QString UpdateSettings::libraryFolder()
{
    Dl_info info{};
    // Looking up this function's own address yields the binary that contains it, so the result
    // does not depend on where the host program lies. The folder is empty when the lookup fails.
    if (dladdr(reinterpret_cast<void *>(&UpdateSettings::libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

#pragma once
// A start folder the program accepts: its companion files and inifiles/setings.ini.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>

inline void writeBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// `communication`: the lines of the [Communication] section, each ending CR LF.
inline void writeStartFolder(const QString &dir, const QByteArray &communication)
{
    writeBenchFile(dir + QStringLiteral("/fetchnova.so"), "x");
    writeBenchFile(dir + QStringLiteral("/VELMO_HXQ_PRO.bin"), "x");
    QDir(dir).mkpath(QStringLiteral("inifiles"));
    writeBenchFile(dir + QStringLiteral("/inifiles/setings.ini"), "[Communication]\r\n" + communication);
}

// A start folder whose program opens devicePath at start and polls it, without reading the
// settings memory.
inline void writePollingStartFolder(const QString &dir, const std::string &devicePath)
{
    writeStartFolder(dir, "VER=1\r\nAUTOREADEEPROM=0\r\nComport=" + QByteArray::fromStdString(devicePath) + "\r\n");
}

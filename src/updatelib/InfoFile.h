#pragma once
// Text of the decoded information files: [MAIN] and [FILEn] sections whose value
// lines are taken by position.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct InfoRecord {
    QString infofile;
    QString newinfofile;
    QString programname;
    QString host;
    int port = 0;
    QString portText;
    QString user;
    QString password;
    QString version;
    int filecount = 0;
};

struct DownloadInfo {
    QString remotefile;
    QString localfile;
    int dropsuffixflag = 0;
    QString subdir;
    int backupflag = 0;
    int reserved6 = 0;
    int startflag = 0;
    int subdirflag = 0;
    int retryflag = 0;
    int maxretry = 0;
    int reserved11 = 0;
    QString sha256;   // 12: SHA-256 of the decoded content, 64 hex digits
    qint64 size = -1; // 13: size of the decoded content in bytes; -1 when not given or not a number
};

namespace InfoFile {
constexpr int MaxEntries = 800;
constexpr int DefaultPort = 21;
// Largest remote information file taken from the server.
constexpr qint64 MaxInfoBytes = 2 * 1024 * 1024;
using FileList = std::array<DownloadInfo, MaxEntries>;

// 8-bit text of a decoded file (the bytes as Latin-1, stopping at a zero byte).
QString textOf(const QByteArray &decoded);
QStringList lines(const QString &text);

// Value of a value line: starts two characters after the first '='.
QString valueOf(const QString &line);

// Calls fn(position, value) for every value line of every occurrence of the section.
void forEachValue(const QStringList &lines, const QString &begin, const QString &end,
                  const std::function<void(int, const QString &)> &fn);

// The text with the fourth [MAIN] value replaced by as many '*'.
QString maskPassword(const QString &text);

// Port rule: a number from 1 to 65535, else 21.
int portOf(const QString &text);

// [MAIN] values 1 to 4 into host, port, user and password; a value not given leaves
// its field. Returns the values given, bit n for value n.
int parseLocal(const QString &text, InfoRecord &local);

// [MAIN] value 7 into remoteVersion and the file sections 1..800 into list, both emptied
// first: nothing of an earlier list is kept. Returns the highest section number read (0 when
// none); afterSection gets every section number read, once the whole list is read. Throws
// ConvertError for an integer field of values 3 and 5 to 11 that is not a number, and then
// leaves both empty and calls afterSection for no section.
int parseRemote(const QString &text, QString &remoteVersion, FileList &list,
                const std::function<void(int)> &afterSection = {});

// An entry whose content can be checked: a checksum of 64 hex digits and a size.
bool hasChecksum(const DownloadInfo &e);
}

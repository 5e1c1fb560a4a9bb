#pragma once
// Names of a listed file and the record of what one update run replaced or created.
#include <QString>
#include <QStringList>
#include <QList>
#include <QSet>
#include "InfoFile.h"

namespace UpdateFiles {
// localfile less its last 4 characters when dropsuffixflag is 1.
QString storedName(const DownloadInfo &e);
// The stored name below its sub-folder (subdirflag 1), as the list writes them.
QString listedName(const DownloadInfo &e);
// listedName with '\' taken as '/', unchecked.
QString wantedName(const DownloadInfo &e);
// A relative name inside the program's folder: '\' taken as '/', not empty, not absolute,
// no ".." part. The cleaned name goes to clean. False when refused.
bool safeRelative(const QString &name, QString *clean);
// The entry's wantedName and its sub-folder are such names; the cleaned name goes to clean.
bool placeInside(const DownloadInfo &e, QString *clean);
// dir as an absolute path with the symbolic links of its existing part resolved; the parts
// that do not exist yet follow as they stand. Empty when a link dangles.
QString resolvedDir(const QString &dir);
// path with its folder resolved as by resolvedDir; the file itself need not exist and a link
// in its place is not followed. The path as it stands when its folder link dangles.
QString resolvedPath(const QString &path);
// True when dir, with its symbolic links resolved, is root or lies below it. Parts of dir
// that do not exist yet are taken as they stand; a dangling link is outside.
bool insideFolder(const QString &root, const QString &dir);
// The names of the helper files of target: its backup and its partial download.
QString backupName(const QString &target);
QString partName(const QString &target);
// True when path is a helper file of one of targets (all resolved and case folded alike).
bool isHelperOf(const QString &path, const QSet<QString> &targets);
}

class ReplaceRecord {
public:
    struct Item {
        QString target;   // folder resolved
        QString backup;   // empty when the target did not exist before
    };

    enum class Kind { Plain, Program };
    // Puts a verified staged file in place of target with one rename, so the target is
    // never missing; an existing target first gets a backup of its own, a hard link (or a
    // copy), kept when this run already replaced the target, under whatever spelling of
    // its folder (a folder link, a case variant where the file system ignores case). The
    // new file takes the old file's permissions; where there was none (also a dangling
    // link) it gets 0644, or 0755 for a program. A target that is a folder is refused. False, with the target as
    // before and the staged file removed, when it fails.
    [[nodiscard]] bool install(const QString &stagedPath, const QString &target, QString *error = nullptr,
                               Kind kind = Kind::Plain);
    void noteCreatedDir(const QString &dir) { m_dirs.append(dir); }

    // Puts back exactly what this run replaced or created, newest first; a file whose
    // backup is gone is left as it is. Returns the names it could not put back.
    QStringList restore();
    // After success: deletes the backups; returns their names.
    QStringList dropBackups();

    const QList<Item> &items() const { return m_items; }
    void clear() { m_items.clear(); m_dirs.clear(); }

private:
    QString backupFor(const QString &target) const;
    QList<Item> m_items;
    QStringList m_dirs;
};

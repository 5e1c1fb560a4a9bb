#pragma once
// Names of a listed file and the record of what one update run replaced or created.
#include <QString>
#include <QStringList>
#include <QList>
#include "InfoFile.h"

namespace UpdateFiles {
// localfile less its last 4 characters when dropsuffixflag is 1.
QString storedName(const DownloadInfo &e);
// A relative name inside the program's folder: '\' taken as '/', not empty, not absolute,
// no ".." part. The cleaned name goes to clean. False when refused.
bool safeRelative(const QString &name, QString *clean);
}

class ReplaceRecord {
public:
    struct Item {
        QString target;
        QString backup;   // empty when the target did not exist before
    };

    // Moves a verified file into place; an existing target is first renamed to a backup
    // of its own (kept when this run already replaced the target). The new file takes
    // the old file's permissions. False, with the target as before, when a rename fails.
    bool install(const QString &tempPath, const QString &target, QString *error = nullptr);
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

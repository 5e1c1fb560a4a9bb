/*
 * Tries the exact name before listing the folder, so on a file system that ignores case the result
 * keeps the caller's spelling, not the stored one.
 */
#include "FileLookup.h"
#include <QDir>
#include <QFileInfo>

namespace FileLookup {

QString findNoCase(const QString &dir, const QString &name)
{
    if (name.isEmpty()) return QString();
    const QDir d(dir);
    if (!d.exists()) return QString();
    if (QFileInfo(d.filePath(name)).isFile()) return d.filePath(name);
    for (const QString &entry : d.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(entry);
    return QString();
}

}

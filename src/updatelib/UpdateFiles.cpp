#include "UpdateFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UpdateFiles {

QString storedName(const DownloadInfo &e)
{
    if (e.dropsuffixflag == 1)
        return e.localfile.left(std::max<qsizetype>(0, e.localfile.size() - 4));
    return e.localfile;
}

bool safeRelative(const QString &name, QString *clean)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.trimmed().isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &p : parts)
        if (p == QLatin1String(".."))
            return false;
    const QString c = QDir::cleanPath(parts.join(QLatin1Char('/')));
    if (c.isEmpty() || c == QLatin1String(".") || c.startsWith(QLatin1String("../")))
        return false;
    if (clean)
        *clean = c;
    return true;
}

}

QString ReplaceRecord::backupFor(const QString &target) const
{
    QString b = target + QStringLiteral(".old");
    auto taken = [this](const QString &name) {
        for (const Item &i : m_items)
            if (i.target == name || i.backup == name)
                return true;
        return false;
    };
    while (taken(b))
        b += QStringLiteral(".old");
    return b;
}

bool ReplaceRecord::install(const QString &tempPath, const QString &target, QString *error)
{
    auto fail = [&](const QString &why) {
        QFile::remove(tempPath);
        if (error)
            *error = why;
        return false;
    };
    for (const Item &i : m_items) {
        if (i.target == target) {
            // Replaced earlier in this run: its backup already holds the original.
            const QFile::Permissions perms = QFile::permissions(target);
            if (QFile::exists(target) && !QFile::remove(target))
                return fail(QStringLiteral("cannot remove ") + target);
            if (!QFile::rename(tempPath, target))
                return fail(QStringLiteral("cannot rename ") + tempPath);
            if (perms)
                QFile::setPermissions(target, perms);
            return true;
        }
    }
    Item item{target, QString()};
    QFile::Permissions perms;
    if (QFileInfo::exists(target)) {
        perms = QFile::permissions(target);
        item.backup = backupFor(target);
        if (QFileInfo::exists(item.backup) && !QFile::remove(item.backup))
            return fail(QStringLiteral("cannot remove ") + item.backup);
        if (!QFile::rename(target, item.backup))
            return fail(QStringLiteral("cannot rename ") + target);
    }
    if (!QFile::rename(tempPath, target)) {
        if (!item.backup.isEmpty())
            QFile::rename(item.backup, target);
        return fail(QStringLiteral("cannot rename ") + tempPath);
    }
    if (perms)
        QFile::setPermissions(target, perms);
    m_items.append(item);
    return true;
}

QStringList ReplaceRecord::restore()
{
    QStringList missing;
    for (qsizetype k = m_items.size() - 1; k >= 0; --k) {
        const Item &i = m_items[k];
        if (i.backup.isEmpty()) {
            QFile::remove(i.target);
        } else if (QFileInfo::exists(i.backup)) {
            QFile::remove(i.target);
            if (!QFile::rename(i.backup, i.target))
                missing << i.target;
        } else {
            missing << i.target;
        }
    }
    for (qsizetype k = m_dirs.size() - 1; k >= 0; --k)
        QDir().rmdir(m_dirs[k]);   // only when empty
    clear();
    return missing;
}

QStringList ReplaceRecord::dropBackups()
{
    QStringList dropped;
    for (const Item &i : m_items)
        if (!i.backup.isEmpty() && QFile::remove(i.backup))
            dropped << i.backup;
    clear();
    return dropped;
}

/*
 * Turns the names of a download list into checked paths and swaps staged files into place so that
 * a run can be undone. The free functions build an entry's name, refuse names that climb out of
 * the folder and resolve links so that different spellings compare equal. ReplaceRecord::install
 * backs up an existing target, renames the staged file over it and records the pair. Afterwards
 * either restore walks the record backwards or dropBackups deletes the backups, and both leave the
 * record empty.
 */
#include "UpdateFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateFiles {

QString storedName(const DownloadInfo &e)
{
    // "tool.exe.bin" becomes "tool.exe"; the suffix itself is not examined. The lower bound of 0
    // matters because left() returns the whole string for a negative length.
    if (e.dropsuffixflag == 1)
        return e.localfile.left(std::max<qsizetype>(0, e.localfile.size() - 4));
    return e.localfile;
}

QString listedName(const DownloadInfo &e)
{
    if (e.subdirflag != 1)
        return storedName(e);
    // An ending separator of either kind is kept as it is: "bin" gives "bin/a.txt", while "bin\"
    // gives "bin\a.txt".
    const bool joined =
        e.subdir.isEmpty() || e.subdir.endsWith(QLatin1Char('/')) || e.subdir.endsWith(QLatin1Char('\\'));
    return joined ? e.subdir + storedName(e) : e.subdir + QLatin1Char('/') + storedName(e);
}

QString wantedName(const DownloadInfo &e)
{
    return listedName(e).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool safeRelative(const QString &name, QString *clean)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The backslashes are converted first, so "\x" is refused as absolute too. Refusing a colon
    // rules out drive names such as "C:x".
    if (n.trimmed().isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    // Checked before cleanPath, which would fold "a/../b" into "b" and hide the "..".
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

bool placeInside(const DownloadInfo &e, QString *clean)
{
    // The sub-folder is checked by itself because joining can hide a bad one: an empty subdir with
    // subdirflag 1 joins to a valid "a.txt" but is refused here. clean may be filled even when the
    // result is false.
    return safeRelative(wantedName(e), clean) && (e.subdirflag != 1 || safeRelative(e.subdir, nullptr));
}

// Climbs to the nearest existing ancestor, collecting the missing parts in rest. If "/opt/app"
// links to "/srv/app", then "/opt/app/new/sub" gives rest "/new/sub" and the result
// "/srv/app/new/sub".
QString resolvedDir(const QString &dir)
{
    QString existing = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    QString rest;
    for (;;) {
        const QFileInfo fi(existing);
        // exists() is false for a dangling link, so isSymLink() stops the climb there; the
        // canonical path is then empty and so is the result.
        if (fi.exists() || fi.isSymLink())
            break;
        const QString up = fi.absolutePath();
        if (up == existing)
            return QString();
        rest.prepend(QLatin1Char('/') + fi.fileName());
        existing = up;
    }
    const QString c = QFileInfo(existing).canonicalFilePath();
    if (c.isEmpty() || rest.isEmpty())
        return c;
    // A root of "/" is dropped because rest already starts with a slash.
    return (c == QLatin1String("/") ? QString() : c) + rest;
}

QString resolvedPath(const QString &path)
{
    const QFileInfo fi(path);
    const QString dir = resolvedDir(fi.absolutePath());
    return dir.isEmpty() ? fi.absoluteFilePath() : QDir(dir).filePath(fi.fileName());
}

bool insideFolder(const QString &root, const QString &dir)
{
    const QString r = QFileInfo(root).canonicalFilePath();
    const QString c = resolvedDir(dir);
    if (r.isEmpty() || c.isEmpty())
        return false;
    // The added slash keeps "/opt/app2" from counting as inside "/opt/app".
    return c == r || c.startsWith(r == QLatin1String("/") ? r : r + QLatin1Char('/'));
}

QString backupName(const QString &target)
{
    return target + QStringLiteral(".old");
}

QString partName(const QString &target)
{
    const QFileInfo fi(target);
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
}

bool isHelperOf(const QString &path, const QSet<QString> &targets)
{
    // Backups of backups add ".old" again (see ReplaceRecord::backupFor).
    for (QString n = path; n.endsWith(QLatin1String(".old"));) {
        n.chop(4);
        if (targets.contains(n))
            return true;
    }
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    // The 6 characters are the leading dot and ".part": ".a.bin.part" has 11, so mid(1, 5) gives
    // "a.bin". This reverses partName.
    return name.size() > 6 && name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".part"))
        && targets.contains(fi.path() + QLatin1Char('/') + name.mid(1, name.size() - 6));
}

}

namespace {
bool renameOver(const QString &from, const QString &to, QString *why)
{
    // rename() replaces an existing target in one step, whereas QFile::rename refuses one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// True when both names lead to one directory entry (a final link is not followed).
bool sameEntry(const QString &a, const QString &b)
{
    struct stat sa{}, sb{};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A second name for the file: a hard link, or a copy where links are not possible.
bool keepCopy(const QString &target, const QString &backup)
{
    // Neither link() nor QFile::copy overwrites, so the backup name must be free; install removes
    // a leftover first.
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(target, backup);
}
}

QString ReplaceRecord::backupFor(const QString &target) const
{
    QString b = UpdateFiles::backupName(target);
    // A name is taken when this run uses it as a target or backup, or when a folder has it. A
    // leftover ordinary file does not count, as install deletes it.
    auto taken = [this](const QString &name) {
        for (const Item &i : m_items)
            if (i.target == name || i.backup == name)
                return true;
        return QFileInfo(name).isDir();
    };
    while (taken(b))
        b += QStringLiteral(".old");
    return b;
}

bool ReplaceRecord::install(const QString &stagedPath, const QString &named, QString *error, Kind kind)
{
    // Two spellings of one file are one target. The files this run put in place are its
    // own (a backup links the file replaced, never the new one), so a name that leads to
    // one of them is its target under another spelling.
    const QString target = UpdateFiles::resolvedPath(named);
    QString why;
    auto fail = [&](const QString &text) {
        QFile::remove(stagedPath);
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo ti(target);
    if (ti.isDir())
        return fail(QStringLiteral("a folder has the name of the file: ") + target);
    const bool seen = std::any_of(m_items.cbegin(), m_items.cend(),
                                  [&](const Item &i) { return i.target == target || sameEntry(i.target, target); });
    Item item{target, QString()};
    const bool exists = ti.exists() || ti.isSymLink();
    // A dangling link has no permissions to pass on.
    const QFile::Permissions fresh = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
        | (kind == Kind::Program ? QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : QFile::Permissions());
    // Done before the rename, so the new file never appears under the target name with other
    // permissions.
    if (!QFile::setPermissions(stagedPath, ti.exists() ? QFile::permissions(target) : fresh))
        return fail(QStringLiteral("cannot set the permissions of ") + stagedPath);
    if (exists) {
        if (!seen) {
            item.backup = backupFor(target);
            const QFileInfo bi(item.backup);
            if ((bi.exists() || bi.isSymLink()) && !QFile::remove(item.backup))
                return fail(QStringLiteral("cannot remove ") + item.backup);
            if (!keepCopy(target, item.backup))
                return fail(QStringLiteral("cannot keep a backup of ") + target);
        }
    }
    if (!renameOver(stagedPath, target, &why)) {
        // Empty when the target was already seen, so a failed second install leaves the first
        // backup alone.
        if (!item.backup.isEmpty())
            QFile::remove(item.backup);
        return fail(why);
    }
    // Recorded only after the rename, and once per target, so restore brings back the file from
    // before the run and not an intermediate one.
    if (!seen)
        m_items.append(item);
    return true;
}

QStringList ReplaceRecord::restore()
{
    QStringList missing;
    for (qsizetype k = m_items.size() - 1; k >= 0; --k) {
        const Item &i = m_items[k];
        QString why;
        if (i.backup.isEmpty()) {
            QFile::remove(i.target);
        } else if (!QFileInfo(i.backup).exists() && !QFileInfo(i.backup).isSymLink()) {
            missing << i.target;
        } else if (!renameOver(i.backup, i.target, &why)) {
            missing << i.target;
        }
    }
    // Folders come after the files that may fill them, and in reverse so that a child noted after
    // its parent goes first.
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
    // From here restore has nothing to undo; a backup that could not be deleted is forgotten as
    // well.
    clear();
    return dropped;
}

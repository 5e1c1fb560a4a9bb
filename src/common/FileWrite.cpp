/*
 * Chains open, a full-length write and commit, so the target is replaced only after the first two
 * succeed.
 */
#include "FileWrite.h"
#include <QSaveFile>

namespace FileWrite {
bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (!written && error) *error = f.errorString();
    return written;
}
}

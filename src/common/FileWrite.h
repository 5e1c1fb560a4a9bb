#pragma once
// Files written whole: the bytes go to a file beside the target first, which then replaces it
// by a rename, so the target is either the old file or the new one, never a part of it.
#include <QByteArray>
#include <QString>

namespace FileWrite {
// False (the old file untouched) when the bytes could not be written; error says why.
[[nodiscard]] bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);
}

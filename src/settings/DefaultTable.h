#pragma once
// The built-in default settings table, written to the settings folder at every start.
#include <QStringList>

namespace DefaultTable {
inline const QString FileName = QStringLiteral("StandardTabel.hxqp");
const QStringList &lines();
// Writes lines as the table file at path (Windows-1252, each line ending CR LF; no lines: an
// empty file), replacing the file whole. False when it could not be written.
[[nodiscard]] bool write(const QString &path, const QStringList &lines);
}

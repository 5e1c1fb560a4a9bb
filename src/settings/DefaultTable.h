#pragma once
// The built-in default settings table, written to the settings folder at every start.
#include <QStringList>

namespace DefaultTable {
inline const QString FileName = QStringLiteral("StandardTabel.hxqp");
const QStringList &lines();
}

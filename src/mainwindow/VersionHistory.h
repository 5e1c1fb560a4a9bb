#pragma once
#include <QStringList>

namespace VersionHistory {
// The change history shown in the version memo: per released version a title line
// "Version x.x.x.x : (yyyy-mm-dd)", its change lines and a line of 30 dashes; oldest first.
QStringList lines();
}

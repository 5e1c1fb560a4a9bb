#pragma once
#include <QString>

namespace FileLookup {
// The file called name in dir, its name matched without regard to letter case: the exact name
// when it is a file, else the first file (hidden ones too) whose name differs only in case.
// Folders never match. Empty when there is none.
QString findNoCase(const QString &dir, const QString &name);
}

#pragma once
// Windows-1252 code page: the 8-bit text of the program's INI files.
#include <QByteArray>
#include <QString>

namespace Cp1252 {
QString decode(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray encode(const QString &text);
}

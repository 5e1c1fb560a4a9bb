#pragma once
// Number pictures and conversions, always with '.' as decimal separator.
#include <QString>
#include "ConvertError.h"

namespace Numbers {
// Pictures: "0", "0.", "000.", "0.0", "0.00", "000.00", "0.000", "00000".
// Rounds half away from zero on the decimal digits.
QString formatFloat(const QString &picture, double value);
// General float form of the class library (15 significant digits): 0.8f -> "0.800000011920929".
QString floatToStr(double value);
QString intToStr(long long value);
// Throw ConvertError: "'x' is not a valid integer value" / "'x' is not a valid floating point value".
int strToInt(const QString &text);
double strToFloat(const QString &text);
// Non-throwing variants.
bool tryStrToInt(const QString &text, int &out);
bool tryStrToFloat(const QString &text, double &out);
// The same on Latin-1 bytes (received frames), without allocating.
bool tryStrToInt(QLatin1StringView text, int &out);
bool tryStrToFloat(QLatin1StringView text, double &out);
}

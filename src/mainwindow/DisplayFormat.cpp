/*
 * Turns single values of a unit into display texts and a scale colour, keeping no state between
 * calls. Codes without a name of their own get a fallback text instead of an error, so callers
 * need not check them first.
 */
#include "DisplayFormat.h"
#include "Numbers.h"
#include <algorithm>
#include <cmath>

namespace DisplayFormat {
int ConvertTempToColor(double upper, double lower, double value)
{
    if (value > upper) value = upper;
    // NaN fails every comparison, so it is tested by name and takes the lower end, pure blue.
    if (value < lower || std::isnan(value)) value = lower;
    // A scale without width (or a bound that is not a number) has only its lower end.
    const double span = upper - lower;
    int p = 0;
    if (span > 0) {
        const long double scaled = (static_cast<long double>(value) - lower) * (100.0L / static_cast<long double>(span));
        p = std::clamp(int(std::trunc(scaled)), 0, 100);
    }
    // Each component is truncated as a whole: 255 - (p - 25) * 10.2, not 255 - trunc(...).
    int blue = 0, green = 0, red = 0;
    if (p < 25) {
        blue = 255;
        green = int(p * 10.2L);
    } else if (p < 50) {
        // On a scale from 20 to 30, the value 23.25 gives p = 32 and a blue of int(183.6) = 183;
        // truncating 71.4 first would give 184. Each band is 25 steps of 10.2, which is the full
        // 255.
        blue = int(255 - (p - 25) * 10.2L);
        green = 255;
    } else if (p < 75) {
        green = 255;
        red = int((p - 50) * 10.2L);
    } else {
        green = int(255 - (p - 75) * 10.2L);
        red = 255;
    }
    return blue * 65536 + green * 256 + red;
}

// Only exactly 1 counts as set here and in onOff(); 2 or -1 reads as "NO".
QString yesNo(int flag) { return flag == 1 ? QStringLiteral("YES") : QStringLiteral("NO"); }
QString onOff(int flag) { return flag == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"); }

QString autoboostCounter(int seconds)
{
    // Left-over seconds are dropped: 3959 gives "1:5".
    return QString::number(seconds / 3600) + QLatin1Char(':') + QString::number((seconds % 3600) / 60);
}

QString ventilatorType(int dip)
{
    switch (dip) {
    case 1: return QStringLiteral("QV16/20/21");
    case 2: return QStringLiteral("QV25/26/30/31");
    case 3: return QStringLiteral("QV20/21PRO");
    case 4: return QStringLiteral("QV25/26/30/31PRO");
    default: return QStringLiteral("N/A");
    }
}

QString analogInputMode(int mode)
{
    static const char *names[] = {"Disabled", "Modeswitching", "Modeslection", "Proportional",
                                  "WindowContact", "Pass-through", "SETPOINT"};
    // The upper bound must follow the length of the table above.
    if (mode < 0 || mode > 6) return QStringLiteral("N/A");
    return QLatin1String(names[mode]);
}

QString pipeSystem(int value) { return value == 2 ? QStringLiteral("2") : QStringLiteral("4"); }

// -1 gives "4294967295".
QString unsignedDecimal(qint32 v) { return QString::number(quint32(v)); }

QString truncated(double v)
{
    const double t = std::trunc(v);
    // The bounds lie just inside the qint64 range. NaN fails both tests and so takes the other
    // path too.
    if (t > -9.2e18 && t < 9.2e18) return QString::number(qint64(t));
    return Numbers::formatFloat(QStringLiteral("0"), t);   // never converted out of range
}
}

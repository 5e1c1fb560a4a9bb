/*
 * Turns one moment of the unit's data into a row of encoded text, and a day into a file name. The
 * header and the data line walk the same field table by index, so titles and values stay in step.
 */
#include "LogLine.h"
#include "Cp1252.h"
#include "DateTimeFormat.h"
#include "Numbers.h"

namespace LogLine {
namespace {
const QString kTab = QStringLiteral("\t");
const QString kEnd = QStringLiteral("\t\r");
}

QByteArray header()
{
    QString h = QStringLiteral("Date\tTime");
    for (int k = 0; k < LiveFields::LogColumns; ++k) h += kTab + QLatin1String(LiveFields::field(k).title);
    return Cp1252::encode(h + kEnd);
}

QByteArray line(const QString &date, const QString &time, const LiveDisplay &shown, const HXQPLUSUNITS &unit,
                const AirValues &air)
{
    QString l;
    l.reserve(512);
    l += date;
    l += kTab;
    l += time;
    for (int k = 0; k < LiveFields::LogColumns; ++k) {
        // The tab goes in before the value is known, so a field without a value leaves an empty
        // column and the later columns keep their place.
        l += kTab;
        const LiveFields::Field &f = LiveFields::field(k);
        if (f.kind == LiveFields::Kind::Shown) l += shown.log(k);
        else if (std::optional<LiveFields::Value> v = f.value(unit, air)) l += v->log;
    }
    l += kEnd;
    return Cp1252::encode(l);
}

QString dailyFileName(const QDate &day)
{
    return DateTimeFormat::dateToStr(day) + QStringLiteral("_RIDEDI_Logdata.xls");
}

QString replayDay(int day)
{
    return QStringLiteral("Day_") + Numbers::formatFloat(QStringLiteral("000."), day);
}

QString replayFileName(int day)
{
    return replayDay(day) + QStringLiteral("_RIDEDI_RemoteLogger_Logdata.xls");
}
}

#pragma once
// Process-wide date and time format (the class library's global format settings).
#include <QDateTime>
#include <QString>

namespace DateTimeFormat {
// Date pattern in the class library's letters, e.g. "YYYY/MM/DD", "YYYY_MM_DD", "dd-mm-yyyy".
void setShortDatePattern(const QString &pattern);
QString shortDatePattern();
void setDateSeparator(QChar sep);
QChar dateSeparator();
void setTimeSeparator(QChar sep);
QChar timeSeparator();
void setLongTimeFormat(const QString &fmt);  // default "hh:mm:ss"
QString longTimeFormat();

QString dateToStr(const QDate &d);           // with the pattern in force
QString timeToStr(const QTime &t);           // long time format
QString dateTimeToStr(const QDateTime &dt);  // date, space, time
// Any pattern in the class library's letters (yyyy, mm, dd, hh, nn, ss, '/' and ':' placeholders).
QString formatDateTime(const QString &pattern, const QDateTime &dt);
void resetDefaults();
}

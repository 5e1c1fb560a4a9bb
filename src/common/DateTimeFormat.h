#pragma once
// Process-wide date and time format (the class library's global format settings).
#include <QDateTime>
#include <QString>

namespace DateTimeFormat {
// Date pattern in the class library's letters, e.g. "YYYY/MM/DD", "YYYY_MM_DD", "dd-mm-yyyy".
void setShortDatePattern(const QString &pattern);
void setDateSeparator(QChar sep);
void setTimeSeparator(QChar sep);

QString dateToStr(const QDate &d);           // with the pattern in force
QString timeToStr(const QTime &t);           // "hh:mm:ss" with the time separator
// Any pattern in the class library's letters (yyyy, mm, dd, hh, nn, ss, '/' and ':' placeholders).
QString formatDateTime(const QString &pattern, const QDateTime &dt);
void resetDefaults();
}

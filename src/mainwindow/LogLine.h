#pragma once
// Layout of the data log and the replay log: 89 tab-separated fields, every line (the header
// too) ending with TAB CR and never LF, 8-bit text in the Windows-1252 code page. Columns 3
// to 89 are the first LiveFields::LogColumns fields of the live-field table.
#include "LiveDisplay.h"
#include <QByteArray>
#include <QDate>
#include <QString>

namespace LogLine {

constexpr int FieldCount = 89;
static_assert(LiveFields::LogColumns == FieldCount - 2);

// Header line: the 89 titles.
QByteArray header();
// Data line: date and time fields, then fields 3 to 89: a display's field as it was last shown,
// the others from the record and the air values as they are now.
QByteArray line(const QString &date, const QString &time, const LiveDisplay &shown, const HXQPLUSUNITS &unit,
                const AirValues &air);

// File names without folder.
QString dailyFileName(const QDate &day);   // date in the date pattern in force + "_RIDEDI_Logdata.xls"
QString replayFileName(int day);           // "Day_" + three digits + "_RIDEDI_RemoteLogger_Logdata.xls"
QString replayDay(int day);                // "Day_" + three digits
}

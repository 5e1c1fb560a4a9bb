#pragma once
// Layout of the data log and the replay log: 89 tab-separated fields, every line (the header
// too) ending with TAB CR and never LF, 8-bit text in the Windows-1252 code page.
#include "MainState.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace LogLine {

constexpr int FieldCount = 89;

// How a display's text becomes its field.
enum class Rule {
    Text,          // unchanged
    Yes,           // "1" when exactly "YES", else "0"
    On,            // "1" when exactly "ON", else "0"
    Boost,         // "NOT ACTIVE" 0, "IN QUE" 3, "COUNTDWN1" 1, "COUNTDWN2" 2, else 99
    Disabled,      // "-1" when exactly "DISABLED", else the text
    NotConnected,  // "-1" when exactly "NOT CONNECTED", else the text
};

struct DisplayField {
    const char *name;  // the display's object name, also the field's title
    Rule rule;
};

// The displays read for one line, in field order (fields 3 to 61 and 69 to 84).
const std::vector<DisplayField> &displayFields();
QString transform(Rule rule, const QString &text);

// Header line: the 89 titles.
QByteArray header();
// Data line: date and time fields, then fields 3 to 89. texts follows displayFields().
QByteArray line(const QString &date, const QString &time, const QStringList &texts, const HXQPLUSUNITS &unit,
                const MainState &state);

// File names without folder.
QString dailyFileName(const QDate &day);   // date in the date pattern in force + "_RIDEDI_Logdata.xls"
QString replayFileName(int day);           // "Day_" + three digits + "_RIDEDI_RemoteLogger_Logdata.xls"
QString replayDay(int day);                // "Day_" + three digits
}

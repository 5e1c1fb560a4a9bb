#pragma once
// One table for the live values of the current unit: each field's title (the display's object
// name and the log column's title), its display text and its log value, both worked out from
// the unit record. The display shows the texts, the data log writes the log values; the first
// LogColumns fields are the log's columns 3 to 89 in order, the rest are shown only.
#include "LiveUnits.h"
#include <QString>
#include <optional>

namespace LiveFields {

struct Value {
    QString text;   // what the display shows
    QString log;    // what the log writes (empty for a field that is shown only)
};

enum class Kind {
    Shown,    // a display; the log writes the value it was last shown with
    Record,   // no display; the log writes the record as it is when the line is written
};

struct Field {
    const char *title;
    Kind kind;
    // The field's value for the record; no value leaves what is shown as it was.
    std::optional<Value> (*value)(const HXQPLUSUNITS &unit, const AirValues &air);
};

constexpr int LogColumns = 87;

int count();
const Field &field(int index);
// Index of the field with this title, -1 if none.
int indexOf(const char *title);
// A number in a picture; the texts of values shown before are kept, not formatted again.
QString picture(const char *picture, double value);

// What a display shows and logs once the link is dead: "0" (the boost status logs 99); no value
// for the displays that keep their text.
std::optional<Value> blanked(int index);
}

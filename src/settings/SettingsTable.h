#pragma once
// Settings tables (*.hxqp, profile files): reading one into the setting fields and writing the
// fields into one.
#include "SettingFields.h"
#include <QString>

namespace SettingsTable {

// The file at path, or one in the same folder whose name differs only in letter case; empty
// when there is none.
QString findTable(const QString &path);

enum class ReadOutcome { Done, Missing };
// Puts the table into the fields and hands the texts of ventilator rows 5 and 6 to speeds.
// A whole-number key that is not a whole number throws ConvertError at that key; the fields
// read before it keep their new values.
ReadOutcome read(const QString &path, SettingFields &fields, const StandardSpeedSink &speeds);

// Writes every section and key in the table order into path, keeping whatever else an existing
// file holds. The table goes to a file beside it first and replaces the old one only when
// complete. Returns false when the file could not be written.
[[nodiscard]] bool write(const QString &path, const SettingFields &fields);

// The value a table carries for a setting ("1"/"0" for boxes, the start-up code, the item index).
QString tableValue(const SettingFields &fields, const EEPromMap::Setting &s);
}

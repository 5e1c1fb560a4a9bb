#pragma once
// The controller's memory image against the setting fields: which cells a read must bring,
// the fill of the fields from a complete image and the comparison of the fields with it.
#include "SettingFields.h"
#include <QString>
#include <array>

struct HXQPLUSINFO;

namespace MemoryImage {

using Image = std::array<qint32, EEPromMap::Size>;

// Cells that a setting or the production block occupies: a read that misses one of them failed.
bool isRequired(int address);

// Texts, ticks, choices and colours of every setting field from the image; the production
// fields of the unit from the production block.
void fill(SettingFields &fields, const Image &image, HXQPLUSINFO &unit);

struct Comparison {
    bool differences = false;   // remarks do not count
    QString report;             // lines ending CR LF
};
// Compares every field with the image, colours it and reports what differs. Puts the memory's
// network ID into its field and chooses "Standby" for a start-up code without an item. The
// frost-protection settings take part at the developer level only.
Comparison compare(SettingFields &fields, const Image &image, UserLevel userLevel);

// The name a report or message gives a setting: "TMod , temperature profile : 3",
// "Comfort, activator profile : 2", "Autoboost wait time".
QString settingName(const EEPromMap::Setting &s);

// Decimal text against a value held in tenths, exactly: "24.50" equals 245, "24.55" does not.
// False for a text that is not a number.
bool equalInTenths(const QString &text, long long tenths);
}

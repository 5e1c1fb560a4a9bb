#pragma once
// The controller's settings memory: 256 one-byte cells. One table of every setting, shared by
// the writer, the read-back, the comparison, the settings tables and the setting fields: its
// cells, encoding, table section and key, control, validation tag and write rule.
#include "UserLevel.h"
#include <QString>
#include <array>
#include <vector>

namespace EEPromMap {

constexpr int Size = 256;

// Production block, written only by the production test.
constexpr int ProductionYear = 140, ProductionWeek = 141, BatchLow = 142, BatchHigh = 143, SerialLow = 144,
              SerialMiddle = 145, SerialHigh = 146;
// Written with MarkerValue after every write of all settings or of one page.
constexpr int SettingsValidMarker = 250, MarkerValue = 165;
// The last address a memory read reports.
constexpr int LastReadAddress = 255;

constexpr int ProfileRows = 10;
constexpr int TempColumns = 8;        // TSET .. BOOSTTIME
constexpr int VentilatorColumns = 6;  // COMFORT .. MINVENTSPEED
constexpr int CommonCount = 21;
constexpr int ProgRow = 9;            // the row written at the customer level
constexpr int SettingCount = ProfileRows * (TempColumns + VentilatorColumns) + CommonCount;

enum class Encoding {
    WholeAndTenths,  // two cells: whole part, tenths digit
    Tenths,          // one cell: value x 10, rounded
    Whole,           // one cell: value rounded
    Switch,          // one cell: 1 ticked, 0 not
    StartupCode,     // one cell: the code of the chosen start-up item
    ItemIndex,       // one cell: index of the chosen item
    Character,       // one cell: the code of the network group character
};

enum class Page { Temperature, Ventilator, Common };

enum class WriteRule {
    EveryLevel,      // written at every user level
    AboveCustomer,   // not at the customer level (profile rows 0 to 8)
    DeveloperOnly,   // frost protection: developer level only
    NetworkCommand,  // never by the settings write; only through the network commands
    Never,           // ventilator row 0
};
// Whether the settings write sends a setting of this rule at the given user level.
bool writtenAtLevel(WriteRule rule, UserLevel userLevel);

struct Setting {
    int index;         // position in all(): temperature rows, ventilator rows, then common
    Page page;
    int row;           // profile row 0-9; -1 for common settings
    int column;        // entry in the profile row; for common settings the place in commonControls()
    int address;       // first cell
    int cells;         // 1 or 2
    Encoding encoding;
    QString section;   // settings table section ("TEMPPROFILE3", "VENTILATORROFILE0", "COMMONSETTINGS")
    QString key;       // settings table key; empty when tables do not carry the setting
    QString control;   // object name of the control that holds it ("Edit27", "nStartupmode")
    QString label;     // common settings: the label control the write and read colour
    QString caption;   // common settings: the label's caption
    int tag;           // validation tag of the control; 0 for boxes and radio groups
    WriteRule rule;
};

// Every setting: 80 temperature entries (row by row), 60 ventilator entries, then the 21 common
// settings in the order of the common-setting controls (the order of the table file).
const std::vector<Setting> &all();
const Setting &temperature(int row, int column);
const Setting &ventilator(int row, int column);
const Setting &common(int column);
// nullptr when no setting has that control, that table key, or that cell.
const Setting *byControl(const QString &control);
const Setting *byKey(const QString &section, const QString &key);   // names without regard to case
const Setting *atAddress(int address);

QString tempSection(int row);        // "TEMPPROFILE" + row
QString ventilatorSection(int row);  // "VENTILATORROFILE" + row
inline const QString CommonSection = QStringLiteral("COMMONSETTINGS");

// Start-up mode items "Standby" .. "Last selected mode" and their codes.
inline constexpr std::array<int, 7> StartupCodes{1, 4, 5, 6, 7, 8, 10};
int startupCodeForItem(int item);    // no item chosen (or out of range): 1
int startupItemForCode(int code);    // -1 for a code without an item (0, 2, 3, 9, ...)

// --- encodings

struct Cells {
    std::array<int, 2> value{};
    int count = 0;
};

enum class EncodeError { None, NotFinite, OutOfRange };

struct Encoded {
    Cells cells;
    EncodeError error = EncodeError::None;
    bool ok() const { return error == EncodeError::None; }
};

// Value to cells. value is the field's number; for Switch non-zero means ticked; for StartupCode
// and ItemIndex the chosen item index (-1 none: code 1, index 0); for Character the character
// code. A value that is not finite, or a cell outside 0 to 255, is refused.
[[nodiscard]] Encoded encode(Encoding encoding, double value);
}

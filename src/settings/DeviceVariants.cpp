/*
 * Describes how the device types differ as constant rows of one table, so a difference in layout
 * is a changed field and not a branch in code. byDeviceType finds the row for a type, and
 * analogInputItems derives the item list from a row already found. Rows share heading and
 * activator arrays by pointer, and everything lives as long as the program, so callers keep plain
 * pointers and free nothing.
 */
#include "DeviceVariants.h"
#include "SettingsModel.h"

namespace DeviceVariants {
namespace {

// Shared by address from the rows below: an edit here changes the titles of every variant that
// points to the array.
constexpr Headings Setpoints{"Tsetpoint", "Tmodulate", "Tdeadb"};
constexpr Headings Temps{"Temp 1", "Temp 2", "Temp 3"};

constexpr ActivatorNames HxqActivators{"QV16/20/21",        "QV25/26/30/31",     "QV20/21 PRO",
                                       "QV25/26/30/31 PRO", "QV20/21 PRO ver 2", "QV25/26/30/31 PRO ver 2"};
// Six empty names rather than a null pointer, so the activators field points to an array in each
// row.
constexpr ActivatorNames NoActivators{"", "", "", "", "", ""};
constexpr ActivatorNames SolmaraActivators{"4 vent 8cm",  "8 vent 8cm",  "12 vent 8cm",
                                           "4 vent 12cm", "8 vent 12cm", "12 vent 12cm"};

// Left edge and width: WideNote covers 172 to 673, NarrowNote 348 to 677. The wide one goes with
// the row whose speed heading is hidden.
constexpr NoteSpan WideNote{172, 501};
constexpr NoteSpan NarrowNote{348, 329};

// The initialisers must stay in the order in which Variant declares its fields. A field left out
// still compiles and becomes false, 0 or null, so a new field in Variant has to be added to each
// row by hand. The order of the rows does not matter, but device types must be unique, because the
// search stops at the first match. Types 1 and 3 share one default table, and type 5 has none, so
// defaultTable must be tested before use.
constexpr Variant kVariants[] = {
    {.deviceType = 1,
     .tab = "HXQ PRO", .frame = "HXQ PRO", .calculate = true, .modesHeight = 198,
     .heatingButton = true, .heatingLevels = false, .refreshLevels = false,
     .setpoint = true, .setpoints123 = false, .boostItems = true,
     .headings = &Setpoints, .tsetColumn = true, .tmodColumn = true, .trDeadbandColumn = true,
     .boostColumns = true, .comfortColumn = true, .activators = &HxqActivators,
     .speedHeading = SpeedHeading::Hidden, .selectNote = WideNote, .coolingNotes = true, .otherGroup = false,
     .temperatureSetpointItem = false, .defaultTable = "StandardTabel.hxqp"},
    {.deviceType = 2,
     .tab = "SOLMARO H", .frame = "SOLMARO HEATING", .calculate = false, .modesHeight = 63,
     .heatingButton = false, .heatingLevels = true, .refreshLevels = false,
     .setpoint = false, .setpoints123 = false, .boostItems = true,
     .headings = &Setpoints, .tsetColumn = false, .tmodColumn = false, .trDeadbandColumn = false,
     .boostColumns = false, .comfortColumn = false, .activators = &SolmaraActivators,
     .speedHeading = SpeedHeading::OverRefreshTitles, .selectNote = NarrowNote, .coolingNotes = false, .otherGroup = false,
     .temperatureSetpointItem = true, .defaultTable = "Solmaro2_H.hxqp"},
    {.deviceType = 3,
     .tab = "HXQ PRO TH", .frame = "HXQ PRO with Thermostate mode", .calculate = true, .modesHeight = 63,
     .heatingButton = false, .heatingLevels = true, .refreshLevels = true,
     .setpoint = true, .setpoints123 = true, .boostItems = false,
     .headings = &Temps, .tsetColumn = true, .tmodColumn = true, .trDeadbandColumn = true,
     .boostColumns = false, .comfortColumn = true, .activators = &NoActivators,
     .speedHeading = SpeedHeading::Shown, .selectNote = NarrowNote, .coolingNotes = false, .otherGroup = true,
     .temperatureSetpointItem = false, .defaultTable = "StandardTabel.hxqp"},
    {.deviceType = 4,
     .tab = "SOLMARO HC", .frame = "SOLMARO HEATING REFRESCH", .calculate = false, .modesHeight = 63,
     .heatingButton = false, .heatingLevels = true, .refreshLevels = true,
     .setpoint = false, .setpoints123 = false, .boostItems = true,
     .headings = &Setpoints, .tsetColumn = false, .tmodColumn = false, .trDeadbandColumn = false,
     .boostColumns = false, .comfortColumn = false, .activators = &SolmaraActivators,
     .speedHeading = SpeedHeading::OverRefreshTitles, .selectNote = NarrowNote, .coolingNotes = false, .otherGroup = false,
     .temperatureSetpointItem = true, .defaultTable = "Solmaro2_HC.hxqp"},
    {.deviceType = 5,
     .tab = "SOLMARO TH", .frame = "SOLMARO THERMOSTATE MODE", .calculate = false, .modesHeight = 63,
     .heatingButton = false, .heatingLevels = true, .refreshLevels = true,
     .setpoint = true, .setpoints123 = false, .boostItems = true,
     .headings = &Setpoints, .tsetColumn = false, .tmodColumn = false, .trDeadbandColumn = true,
     .boostColumns = false, .comfortColumn = false, .activators = &SolmaraActivators,
     .speedHeading = SpeedHeading::OverRefreshTitles, .selectNote = NarrowNote, .coolingNotes = false, .otherGroup = false,
     .temperatureSetpointItem = true, .defaultTable = nullptr},
};

}

// A linear search over the few rows. Types 0 and 1 give the same row, type 4 the SOLMARO HC row
// and type 6 nullptr, so callers must test the result before using it.
const Variant *byDeviceType(int deviceType)
{
    // Type 0 is replaced before the search, so the returned row says deviceType 1; a caller that
    // must tell the two apart has to keep its own number.
    const int type = deviceType == 0 ? 1 : deviceType;
    for (const Variant &v : kVariants)
        if (v.deviceType == type) return &v;
    return nullptr;
}

// The extra item goes at the end, so the common items keep the same index in every variant. With
// six common items it gets index 6, for device types 2, 4 and 5.
QStringList analogInputItems(const Variant &variant)
{
    QStringList items = SettingsModel::analogInputItems();
    if (variant.temperatureSetpointItem) items << QStringLiteral("Temperature Setpoint");
    return items;
}

}

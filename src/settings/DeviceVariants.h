#pragma once
// The device variants, one row per device type: what the main window and the settings pages show
// for it, the analog input's items and its default settings table. Both the window's layout and
// the pages' look read their part of the row.
#include <QStringList>
#include <array>

namespace DeviceVariants {

using Headings = std::array<const char *, 3>;         // titles of the first three temperature columns
using ActivatorNames = std::array<const char *, 6>;   // activator names of profile rows 1 to 6

// The "Heating / Refresh" heading over the three speed columns of the activator page.
enum class SpeedHeading { Hidden, Shown, OverRefreshTitles };

// Where the "Select activator type" note over ventilator row 0 stands.
struct NoteSpan {
    int left, width;
};

struct Variant {
    int deviceType;

    // The main window.
    const char *tab;       // caption of the main page's tab
    const char *frame;     // caption of the frame on the main page
    bool calculate;        // the "calculate" button of the top bar
    int modesHeight;       // height of the "Modes" group: 198 shows all six buttons, 63 only the first
    bool heatingButton;    // "Heating normal"
    bool heatingLevels;    // "Heating 1" to "Heating 3"
    bool refreshLevels;    // "Refresh 1" to "Refresh 3"
    bool setpoint;         // the setpoint display of the main page
    bool setpoints123;     // the three thermostat setpoints
    bool boostItems;       // the info page's boost group and the autoboost settings usable

    // The settings pages.
    const Headings *headings;
    bool tsetColumn, tmodColumn, trDeadbandColumn;
    bool boostColumns;     // boost queue and boost time; the ventilator boost speed
    bool comfortColumn;
    const ActivatorNames *activators;
    SpeedHeading speedHeading;
    NoteSpan selectNote;
    bool coolingNotes;     // "Cooling disabled" over the refresh speeds of rows 1 and 2
    bool otherGroup;       // the "Other" group: autoboost and frost protection

    // The analog input offers "Temperature Setpoint" after the six common items.
    bool temperatureSetpointItem;
    const char *defaultTable;   // in the settings folder; nullptr: none
};

// The row of a device type; type 0 (no network information yet) is laid out as the HXQ PRO
// controller. nullptr for a type outside the table.
const Variant *byDeviceType(int deviceType);

// The analog input's items for the variant, in order.
QStringList analogInputItems(const Variant &variant);

}

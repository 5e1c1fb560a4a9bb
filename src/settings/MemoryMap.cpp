/*
 * Builds the table of all settings once and finds entries in it by row and column, control name,
 * table key or cell address. The table is filled in a fixed order, temperature, ventilator, then
 * common, and the three positional lookups calculate their index from that order, so a change to
 * one needs the other. encode() stands apart from the table: given an encoding and a number it
 * produces the cell values, or an error when they do not fit.
 */
#include "MemoryMap.h"
#include <QHash>
#include <cmath>

namespace EEPromMap {
namespace {

const char *const kTempKeys[TempColumns] = {"TSET", "TMOD", "TRDEADBAND", "TIMIN", "TIDEADBAND", "DELTATRTI",
                                            "BOOSTQUETIME", "BOOSTTIME"};
// One validation tag per column for rows 0 to 8; the two whole-number columns at the end share tag
// 5.
const int kTempTags[TempColumns] = {6, 8, 9, 10, 11, 12, 5, 5};
// Used for ProgRow in place of the tags above; only the first six columns differ.
const int kProgTempTags[TempColumns] = {88, 88, 88, 88, 88, 88, 5, 5};

const char *const kVentilatorKeys[VentilatorColumns] = {"COMFORT", "BOOST", "SPEED1", "SPEED2", "SPEED3", "MINVENTSPEED"};
// Tags by row, then column, so a new profile row needs a line here as well.
const int kVentilatorTags[ProfileRows][VentilatorColumns] = {
    {1, 2, 3, 3, 3, 4},       {1, 1, 3, 3, 3, 10},      {2, 2, 3, 3, 3, 10},      {3, 3, 3, 3, 3, 10},
    {4, 4, 4, 4, 4, 10},      {12, 12, 12, 12, 12, 10}, {12, 12, 12, 12, 12, 10}, {12, 12, 12, 12, 12, 10},
    {12, 12, 12, 12, 12, 10}, {12, 12, 12, 12, 12, 10},
};

struct CommonRow {
    int address;
    // A row without a key is left out of byKey, so a lookup by section and key cannot reach it.
    const char *key;   // nullptr: not in tables
    const char *control;
    const char *caption;
    Encoding encoding;
    int tag;
    WriteRule rule;
    const char *label;
};

// In the order of the common-setting controls.
const CommonRow kCommon[CommonCount] = {
    {220, "STARTUPSTATE", "nStartupmode", "Startup mode : ", Encoding::StartupCode, 0, WriteRule::EveryLevel, "panelstartupmode"},
    {221, "HEATINGENABLED", "bHeatingEnabled", "Heating enabled : ", Encoding::Switch, 0, WriteRule::EveryLevel, "panelheatinenabled"},
    {222, "COOLINGENABLED", "bCoolingEnabled", "Refresh enabled : ", Encoding::Switch, 0, WriteRule::EveryLevel, "panelcoolingenabled"},
    {223, "BUTTONENABLED", "bButtonEnabled", "Button enabled : ", Encoding::Switch, 0, WriteRule::EveryLevel, "panelbuttonenabled"},
    {224, "BLOWRESIDUALHEAT", "bBlowResidualHeatEnabled", "Blow residual heat (min xx.x\u00BAC): ", Encoding::Switch, 0,
     WriteRule::EveryLevel, "panelblowresidualheat"},
    {225, "FROSTPROTECTIONENABLED", "bFrostProtectionEnabled", "Frostprotection enabled : ", Encoding::Switch, 0,
     WriteRule::DeveloperOnly, "panelfrostprotectionenabled"},
    {226, "FROSTPROTECTIONTEMP", "fFrostprotectionTemp", "Frostprotection temp : ", Encoding::WholeAndTenths, 13,
     WriteRule::DeveloperOnly, "panelfrosttemp"},
    {228, "FROSTPROTECTIONDEADBAND", "fFrostprotectionDeadband", "Frostprotection deadband : ", Encoding::WholeAndTenths, 14,
     WriteRule::DeveloperOnly, "panelfrosttempdeadband"},
    {231, nullptr, "nMyNetworkID", "My network ID : ", Encoding::Whole, 20, WriteRule::NetworkCommand, "npanelnetworkid"},
    {230, nullptr, "nMyNetworkGroupID", "My networkgroup ID : ", Encoding::Character, 15, WriteRule::NetworkCommand,
     "panelnetworkgroupid"},
    {232, "SENDCHANGETONETWORK", "bSendChangeToNetwork", "Send change to network : ", Encoding::Switch, 0,
     WriteRule::EveryLevel, "panelsendchangetonetwork"},
    {233, "ANALOGINPUTMODE", "nAnalogInputMode", "Analog Input :", Encoding::ItemIndex, 0, WriteRule::EveryLevel, "panelanaloginput"},
    {240, "THERMOSTATHEATINGMODEACTIVE", "bHeatingThermotstatModeEnabled", "Thermostat mode active : ", Encoding::Switch, 0,
     WriteRule::EveryLevel, "panelheatingtermostatemodeenabled"},
    {241, "THERMOSTATHEATINGDEADBAND", "fHeatingThermostatDeadband", "Thermostat deadband : ", Encoding::Tenths, 40,
     WriteRule::EveryLevel, "panelheatingthermostatdeadband"},
    {242, "THERMOSTATCOOLINGMODEACTIVE", "bCoolingThermotstatModeEnabled", "Thermostat mode active : ", Encoding::Switch, 0,
     WriteRule::EveryLevel, "panelcoolingtermostatemodeenabled"},
    {243, "THERMOSTATCOOLINGDEADBAND", "fCoolingThermostatDeadband", "Thermostat deadband : ", Encoding::Tenths, 41,
     WriteRule::EveryLevel, "panelcoolingthermostatdeadband"},
    {249, "PIPESYSTEM", "nPipeSystem", "2 / 4 pipe system : ", Encoding::Whole, 43, WriteRule::EveryLevel, "panelpipesystem"},
    {248, "AUTOBOOSTENABLED", "bAutoBoostEnabled", "Autoboost enabled : ", Encoding::Switch, 0, WriteRule::EveryLevel,
     "panelautoboostenabled"},
    {252, "AUTOBOOSTDEADBAND", "fAutoboostDeadband", "Autoboost deadband : ", Encoding::WholeAndTenths, 89,
     WriteRule::EveryLevel, "panelautoboostdeadband"},
    {251, "AUTOBOOSTWAITTIME", "nAutoboostTime", "Autoboost wait time : ", Encoding::Whole, 91, WriteRule::EveryLevel,
     "panelautoboosttime"},
    {218, "AUTOTSETENABLED", "bAutoTSetEnabled", "Auto TSet enabled : ", Encoding::Switch, 0, WriteRule::EveryLevel,
     "panelautotsetenabled"},
};

int cellCount(Encoding e) { return e == Encoding::WholeAndTenths ? 2 : 1; }

// The lookups hold indices into settings, not pointers, because the vector may move its elements
// while it grows.
struct Map {
    std::vector<Setting> settings;
    QHash<QString, int> byControl;
    QHash<QString, int> byKey;   // lower-case "section/key"
    std::array<int, Size> byAddress;

    Map()
    {
        byAddress.fill(-1);
        // Fills in index and cells itself, which is why the callers below pass 0 for both.
        auto add = [this](Setting s) {
            s.index = int(settings.size());
            s.cells = cellCount(s.encoding);
            byControl.insert(s.control, s.index);
            if (!s.key.isEmpty()) byKey.insert((s.section + QLatin1Char('/') + s.key).toLower(), s.index);
            // Both cells of a two-cell setting lead to it: the one at 226 is also found at 227.
            for (int c = 0; c < s.cells; ++c) byAddress[size_t(s.address + c)] = s.index;
            settings.push_back(std::move(s));
        };
        for (int r = 0; r < ProfileRows; ++r)
            for (int k = 0; k < TempColumns; ++k) {
                // The first six columns take two cells each and the last two take one, so a row
                // fills 14 cells. Row 3 starts at 42: column 1 lies at 44 and 45, column 6 at 54,
                // column 7 at 55. Row 9 ends at 139, just below the production block.
                const bool tenths = k < 6;
                add({0, Page::Temperature, r, k, 14 * r + (tenths ? 2 * k : 6 + k), 0,
                     tenths ? Encoding::WholeAndTenths : Encoding::Whole, tempSection(r), QLatin1String(kTempKeys[k]),
                     QStringLiteral("Edit%1").arg(8 * r + k), QString(), QString(),
                     r == ProgRow ? kProgTempTags[k] : kTempTags[k],
                     r == ProgRow ? WriteRule::EveryLevel : WriteRule::AboveCustomer});
            }
        // Six single cells per row from 150, so row 9 covers 204 to 209. The control numbers go on
        // where the temperature fields stop: Edit80 to Edit139.
        for (int r = 0; r < ProfileRows; ++r)
            for (int k = 0; k < VentilatorColumns; ++k)
                add({0, Page::Ventilator, r, k, 150 + 6 * r + k, 0, Encoding::Whole, ventilatorSection(r),
                     QLatin1String(kVentilatorKeys[k]), QStringLiteral("Edit%1").arg(80 + 6 * r + k), QString(), QString(),
                     kVentilatorTags[r][k],
                     r == 0 ? WriteRule::Never : r == ProgRow ? WriteRule::EveryLevel : WriteRule::AboveCustomer});
        // Common settings have no profile row, hence -1, and their column is the position in
        // kCommon.
        for (int i = 0; i < CommonCount; ++i) {
            const CommonRow &c = kCommon[i];
            add({0, Page::Common, -1, i, c.address, 0, c.encoding, CommonSection,
                 c.key ? QLatin1String(c.key) : QString(), QLatin1String(c.control), QLatin1String(c.label),
                 QString::fromUtf8(c.caption), c.tag, c.rule});
        }
    }
};

const Map &map()
{
    // Built at the first call and constant afterwards, so the references and pointers the lookups
    // return stay valid while the program runs.
    static const Map m;
    return m;
}
}

bool writtenAtLevel(WriteRule rule, UserLevel userLevel)
{
    switch (rule) {
    case WriteRule::EveryLevel: return true;
    case WriteRule::AboveCustomer: return userLevel != UserLevel::Customer;
    case WriteRule::DeveloperOnly: return userLevel == UserLevel::Developer;
    case WriteRule::NetworkCommand:
    case WriteRule::Never: return false;
    }
    // Reached only by a value outside the enumeration, which is then not written.
    return false;
}

const std::vector<Setting> &all() { return map().settings; }

// at() catches only an index beyond the whole table. A column that is too large lands in the next
// row: row 3, column 8 gives 32, which is row 4, column 0.
const Setting &temperature(int row, int column) { return map().settings.at(size_t(row * TempColumns + column)); }

const Setting &ventilator(int row, int column)
{
    // Skips the 80 temperature entries: row 2, column 1 is entry 80 + 13 = 93.
    return map().settings.at(size_t(ProfileRows * TempColumns + row * VentilatorColumns + column));
}

const Setting &common(int column)
{
    // Skips the 140 profile entries, so column 0 is entry 140.
    return map().settings.at(size_t(ProfileRows * (TempColumns + VentilatorColumns) + column));
}

const Setting *byControl(const QString &control)
{
    // The control name must match in case, unlike the table keys below.
    const auto it = map().byControl.constFind(control);
    return it == map().byControl.constEnd() ? nullptr : &map().settings[size_t(*it)];
}

const Setting *byKey(const QString &section, const QString &key)
{
    // Folded to lower case in the same way as when the table was built; the two must stay alike or
    // nothing is found.
    const auto it = map().byKey.constFind((section + QLatin1Char('/') + key).toLower());
    return it == map().byKey.constEnd() ? nullptr : &map().settings[size_t(*it)];
}

const Setting *atAddress(int address)
{
    if (address < 0 || address >= Size) return nullptr;
    // -1 marks a cell no setting occupies, such as those of the production block.
    const int i = map().byAddress[size_t(address)];
    return i < 0 ? nullptr : &map().settings[size_t(i)];
}

QString tempSection(int row) { return QStringLiteral("TEMPPROFILE%1").arg(row); }
QString ventilatorSection(int row) { return QStringLiteral("VENTILATORROFILE%1").arg(row); }

int startupCodeForItem(int item)
{
    // Item 2 gives code 5; -1 or 7 gives 1, the code of the first item.
    return item >= 0 && item < int(StartupCodes.size()) ? StartupCodes[size_t(item)] : 1;
}

int startupItemForCode(int code)
{
    // The reverse of the function above for the listed codes: 10 gives item 6.
    for (size_t i = 0; i < StartupCodes.size(); ++i)
        if (StartupCodes[i] == code) return int(i);
    return -1;
}

Encoded encode(Encoding encoding, double value)
{
    Encoded out;
    if (!std::isfinite(value)) {
        out.error = EncodeError::NotFinite;
        return out;
    }
    // Far outside any cell: refused before the conversions below.
    if (std::fabs(value) >= 1e6 && encoding != Encoding::Switch) {
        // Converting a double that does not fit an int is undefined. Switch is exempt because it
        // only compares with zero.
        out.error = EncodeError::OutOfRange;
        return out;
    }
    Cells &c = out.cells;
    c.count = 1;
    switch (encoding) {
    case Encoding::WholeAndTenths: {
        // The factor gives every value typed with one decimal its own tenths digit (0.7 is 0.6999...).
        const double whole = std::trunc(value);
        // 24.5 gives 24 and 245 - 240 = 5. Further decimals are cut off, not rounded, so 24.55
        // also gives 24 and 5. For -0.5 the whole part is 0 but the tenths are -5, which the range
        // check at the end refuses.
        c.value = {int(whole), int(std::trunc(value * 10.00000000001) - 10 * whole)};
        c.count = 2;
        break;
    }
    // One cell reaches 25.5 at most: that gives 255, while 25.6 gives 256 and is refused.
    case Encoding::Tenths: c.value[0] = int(std::round(value * 10)); break;
    case Encoding::Whole:
    // Rounded before the range check, so 255.4 is stored as 255 and 255.5 is refused as 256.
    case Encoding::Character: c.value[0] = int(std::round(value)); break;
    case Encoding::Switch: c.value[0] = value != 0 ? 1 : 0; break;
    // The value is an item index here, and one outside the list becomes code 1 without an error.
    case Encoding::StartupCode: c.value[0] = startupCodeForItem(int(value)); break;
    case Encoding::ItemIndex: c.value[0] = value < 0 ? 0 : int(value); break;
    }
    // Looks only at the cells in use. On an error they keep the values that did not fit, so a
    // caller must test ok() before using them.
    for (int i = 0; i < c.count; ++i)
        if (c.value[size_t(i)] < 0 || c.value[size_t(i)] > 255) out.error = EncodeError::OutOfRange;
    return out;
}
}

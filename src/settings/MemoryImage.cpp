/*
 * Fills the setting fields from a controller memory image and compares the fields with such an
 * image, taking each setting's cell, encoding and place from the EEPromMap table. fill() sets the
 * values of the common settings first and their colours in a last pass. compare() runs a Comparer
 * over temperatures, ventilators and common settings, which append to one report in that order.
 * Neither tests whether the image is complete; isRequired() tells which cells a read has to bring.
 * compare() also changes fields: it overwrites the network ID and may choose start-up item 0.
 */
#include "MemoryImage.h"
#include "FieldChecks.h"
#include "Numbers.h"
#include "UnitRecord.h"
#include <cmath>

namespace MemoryImage {
using namespace EEPromMap;

bool isRequired(int address)
{
    // The production block and the marker need tests of their own, because the settings table has
    // no entry for them. For a two-cell setting atAddress() answers for both cells: 227 is
    // required as the tenths of 226, while 147 belongs to nothing and may be missing.
    return (address >= ProductionYear && address <= SerialHigh) || address == SettingsValidMarker ||
           atAddress(address) != nullptr;
}

namespace {
const QString Crlf = QStringLiteral("\r\n");

// There is no range check, so the address must lie in 0 to 255; the callers here take it from the
// settings table or the production constants.
qint32 cell(const Image &image, int address) { return image[size_t(address)]; }
long long tenthsAt(const Image &image, int address)
{
    // Cells 24 and 5 give 245, one whole number that can be compared without fractions. The sum is
    // done in long long because ten times a qint32 could overflow 32 bits.
    return 10LL * cell(image, address) + cell(image, address + 1);
}
QString oneDecimal(long long tenths) { return Numbers::formatFloat(QStringLiteral("0.0"), double(tenths) / 10.0); }
// The shortest form with up to 15 significant digits: 24.0 as "24", 24.5 as "24.5".
QString general(long long tenths) { return QString::number(double(tenths) / 10.0, 'g', 15); }

// True for settings whose field holds text. The others hold a tick or a chosen item, so common()
// reads no text from them and equalCommon() colours only their label.
bool isEdit(const Setting &s)
{
    return s.encoding != Encoding::Switch && s.encoding != Encoding::StartupCode && s.encoding != Encoding::ItemIndex;
}

// Indexed by Setting::column, so the order must stay that of the table's columns. The spellings
// serve reports and are not the table keys.
const char *const kTempNames[TempColumns] = {"Tset", "TMod", "TRDeadband", "TIMin", "TIDeadband", "DeltaTKTI",
                                             "BoostQueTime", "BoostTime"};
const char *const kVentilatorNames[VentilatorColumns] = {"Comfort", "Boost", "Speed1", "Speed2", "Speed3", "MinSpeed"};
}

QString settingName(const Setting &s)
{
    // Profile settings carry no caption in the table, so their name is put together from column
    // and row.
    switch (s.page) {
    case Page::Temperature:
        return QStringLiteral("%1 , temperature profile : %2").arg(QLatin1String(kTempNames[s.column])).arg(s.row);
    case Page::Ventilator:
        return QStringLiteral("%1, activator profile : %2").arg(QLatin1String(kVentilatorNames[s.column])).arg(s.row);
    case Page::Common: break;
    }
    // "Autoboost wait time : " loses its outer blanks, then the colon, and the second trim takes
    // the blank that stood before the colon.
    QString name = s.caption.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

bool equalInTenths(const QString &text, long long tenths)
{
    double v = 0;
    // Infinity and NaN are refused here along with text that is no number, since rounding them
    // gives nothing to compare.
    if (!Numbers::tryStrToFloat(text, v) || !std::isfinite(v)) return false;
    const double t = v * 10.0;
    const double r = std::round(t);
    // "24.50" gives 245 and matches. "24.55" gives about 245.5, half a unit from the nearest whole
    // number, so it equals neither 245 nor 246. The tolerance only absorbs binary rounding error
    // and grows with the value.
    return r == double(tenths) && std::fabs(t - r) <= 1e-9 * std::max(1.0, std::fabs(t));
}

// ---------------------------------------------------------------- fill

void fill(SettingFields &fields, const Image &image, HXQPLUSINFO &unit)
{
    for (int r = 0; r < ProfileRows; ++r)
        for (int k = 0; k < TempColumns; ++k) {
            const Setting &s = temperature(r, k);
            // A field just filled from memory agrees with it, so this also clears a Differs colour
            // left by an earlier comparison.
            fields.setColour(s, FieldColour::ReadOrEqual);
            fields.setText(s, s.encoding == Encoding::WholeAndTenths ? oneDecimal(tenthsAt(image, s.address))
                                                                     : QString::number(cell(image, s.address)));
        }
    for (int r = 0; r < ProfileRows; ++r)
        for (int k = 0; k < VentilatorColumns; ++k) {
            const Setting &s = ventilator(r, k);
            fields.setColour(s, FieldColour::ReadOrEqual);
            fields.setText(s, QString::number(cell(image, s.address)));
        }

    // Common settings in the order of the controls; a box whose tick changes runs its click
    // handling as a user's click would.
    bool startupUnknown = false;
    for (int i = 0; i < CommonCount; ++i) {
        const Setting &s = common(i);
        const qint32 c = cell(image, s.address);
        switch (s.encoding) {
        case Encoding::StartupCode: {
            // Code 9, for example, has no item and gives -1. Item 0 is then chosen, and the flag
            // makes the last loop mark the label, because the choice alone would look like a
            // genuine code 1.
            const int item = startupItemForCode(c);
            startupUnknown = item < 0;
            fields.setItemIndex(s, startupUnknown ? 0 : item);
            break;
        }
        case Encoding::Switch: fields.setTicked(s, c != 0); break;
        // A negative cell value chooses the first item instead of clearing the choice.
        case Encoding::ItemIndex: fields.setItemIndex(s, std::max(0, c)); break;
        case Encoding::WholeAndTenths: fields.setText(s, oneDecimal(tenthsAt(image, s.address))); break;
        case Encoding::Tenths: fields.setText(s, oneDecimal(c)); break;
        // Only the low byte counts, so 65 shows as "A".
        case Encoding::Character: fields.setText(s, QString(QChar(ushort(c & 0xFF)))); break;
        case Encoding::Whole: fields.setText(s, QString::number(c)); break;
        }
    }

    unit.nProdWeek = cell(image, ProductionWeek);
    unit.nProdYear = cell(image, ProductionYear);
    // The high cell counts in units of 256: high 1 and low 44 give batch 300.
    unit.nProdBatch = 256 * cell(image, BatchHigh) + cell(image, BatchLow);
    // Three cells, highest first: 1, 2 and 3 give 65536 + 512 + 3 = 66051.
    unit.nProdSerialNr = 65536 * cell(image, SerialHigh) + 256 * cell(image, SerialMiddle) + cell(image, SerialLow);

    // A separate pass, so that these colours are set after every value is in place and after any
    // click handling the ticks have run.
    for (int i = 0; i < CommonCount; ++i) {
        const Setting &s = common(i);
        const bool red = s.encoding == Encoding::StartupCode && startupUnknown;
        fields.setLabelColour(s, red ? FieldColour::Differs : FieldColour::ReadOrEqual);
        if (isEdit(s)) fields.setColour(s, fields.windowColour());
    }
}

// ---------------------------------------------------------------- comparison

namespace {
// Takes a start-up code, not an item index. Code 1 has no case of its own and reaches "standby"
// through the default.
QString startupName(int code)
{
    switch (code) {
    case 4: return QStringLiteral("heating");
    case 5: return QStringLiteral("heatingboost");
    case 6: return QStringLiteral("cooling1");
    case 7: return QStringLiteral("cooling2");
    case 8: return QStringLiteral("cooling3");
    case 10: return QStringLiteral("remember last mode");
    default: return QStringLiteral("standby");
    }
}

// How a common setting's difference is reported below its heading.
enum class PcLine { None, Value, Text, TextAndTenths };

// Ties a control name to its report text. commons() uses the setting found for the name without a
// null test, so each control here must match one in the settings table exactly, including case.
struct CommonCheck {
    const char *control;
    const char *heading;   // ends before "\r\n"
    // Read by common() only, and it must suit the encoding. Value needs Switch or ItemIndex, as
    // pcValue stays 0 for the others; TextAndTenths needs the one-cell Tenths, as it prints a
    // single cell divided by ten.
    PcLine line;
};

// In the order of the comparison.
const CommonCheck kCommonChecks[] = {
    {"nAnalogInputMode", "Difference found in analoginputmode tabpage common settings", PcLine::Value},
    {"nStartupmode", "Difference found in startupmode tabpage common settings", PcLine::None},
    {"bHeatingEnabled", "Difference found in HeatingEnabled tabpage common settings", PcLine::Value},
    {"bCoolingEnabled", "Difference found in CoolingEnabled tabpage common settings", PcLine::Value},
    {"bButtonEnabled", "Difference found in ButtonEnabled tabpage common settings", PcLine::Value},
    {"bBlowResidualHeatEnabled", "Difference found in BlowResidualHeatEnabled tabpage common settings", PcLine::Value},
    {"bFrostProtectionEnabled", "Difference found in FrostProtectionEnabled tabpage common settings", PcLine::None},
    {"fFrostprotectionTemp", "Difference found in FrostProtectionTemp tabpage common settings", PcLine::None},
    {"fFrostprotectionDeadband", "Difference found in FrostProtectionDeadband tabpage common settings", PcLine::None},
    {"nMyNetworkGroupID", "Remark : MyNetworkGroupID tabpage common settings", PcLine::None},
    {"nMyNetworkID", "Remark : MyNetworkID tabpage common settings is > 127", PcLine::None},
    {"bSendChangeToNetwork", "Difference found in SendChangeToNetwork tabpage common settings", PcLine::None},
    {"bHeatingThermotstatModeEnabled", "Difference found in HeatingThermotstatModeEnabled tabpage output configuration",
     PcLine::Value},
    {"fHeatingThermostatDeadband", "Difference found in HeatingThermostatDeadband tabpage output configuration",
     PcLine::TextAndTenths},
    {"bCoolingThermotstatModeEnabled", "Difference found in CoolingThermotstatModeEnabled tabpage output configuration",
     PcLine::Value},
    {"fCoolingThermostatDeadband", "Difference found in CoolingThermostatDeadband tabpage output configuration",
     PcLine::TextAndTenths},
    {"nPipeSystem", "Difference found in PipeSystem tabpage output configuration", PcLine::Text},
    {"nAutoboostTime", "Difference found in Autoboosttime tabpage output configuration", PcLine::Text},
    {"fAutoboostDeadband", "Difference found in AutoboostDeadband tabpage common settings", PcLine::None},
    {"bAutoBoostEnabled", "Difference found in panelautoboostenabled tabpage output configuration", PcLine::Value},
    {"bAutoTSetEnabled", "Difference found in panelautotsetenabled tabpage output configuration", PcLine::Value},
};

// Keeps references to the fields and the image, so both must outlive it. The public methods colour
// fields and append to result, so their call order is the order of the report, and a second
// comparison needs a new object.
class Comparer {
public:
    Comparer(SettingFields &f, const Image &image, UserLevel level) : fields(f), c(image), userLevel(level) {}

    void temperatures()
    {
        for (int r = 0; r < ProfileRows; ++r)
            for (int k = 0; k < TempColumns; ++k) {
                const Setting &s = temperature(r, k);
                const QString text = fields.text(s);
                QString memory;
                bool equal;
                if (s.encoding == Encoding::WholeAndTenths) {
                    // Cells 24 and 0 match "24" as well as "24.0", because the comparison is by
                    // value; the report then shows the memory side in its short form.
                    const long long t = tenthsAt(c, s.address);
                    equal = equalInTenths(text, t);
                    memory = general(t);
                } else {
                    int v = 0;
                    // Text that is no whole number counts as a difference, whatever the cell
                    // holds.
                    equal = Numbers::tryStrToInt(text, v) && v == cell(c, s.address);
                    memory = QString::number(cell(c, s.address));
                }
                profileEntry(s, equal, text, memory, "temperature");
            }
    }

    void ventilators()
    {
        // Starts at row 1: row 0 has the rule Never, so the settings write does not send it, and
        // its fields keep their colours here.
        for (int r = 1; r < ProfileRows; ++r)
            for (int k = 0; k < VentilatorColumns; ++k) {
                const Setting &s = ventilator(r, k);
                const QString text = fields.text(s);
                const QString memory = QString::number(cell(c, s.address));
                // Compared as text, so the field must show the cell's plain decimal form: "07"
                // against a cell of 7 is reported.
                profileEntry(s, text == memory, text, memory, "activator");
            }
    }

    void commons()
    {
        for (const CommonCheck &check : kCommonChecks) {
            const Setting &s = *byControl(QLatin1String(check.control));
            // A skipped setting is neither reported nor recoloured.
            if (s.rule == WriteRule::DeveloperOnly && userLevel != UserLevel::Developer) continue;
            // The encoding is tested before the rule because the group ID is both Character and
            // NetworkCommand. In the other order it would reach networkIdRemark(), which would
            // replace its letter by a number.
            if (s.encoding == Encoding::Character) groupRemark(s, check);
            else if (s.rule == WriteRule::NetworkCommand) networkIdRemark(s, check);
            else if (s.encoding == Encoding::StartupCode) startupMode(s, check);
            else common(s, check);
        }
    }

    Comparison result;

private:
    void differ(const QString &heading)
    {
        // The only place that sets the flag. Remarks add to the report directly and so leave it as
        // it is.
        result.differences = true;
        result.report += heading + Crlf;
    }
    void pcLine(const QString &pc, const QString &memory)
    {
        result.report += QStringLiteral("PC : ") + pc + QStringLiteral("  EEProm : ") + memory + Crlf;
    }
    // A profile field: coloured, and reported under its page's tab when it differs.
    void profileEntry(const Setting &s, bool equal, const QString &text, const QString &memory, const char *tab)
    {
        fields.setColour(s, equal ? FieldColour::ReadOrEqual : FieldColour::Differs);
        if (equal) return;
        differ(QStringLiteral("Difference found in ") + settingName(s) + QStringLiteral(" tabpage ") + QLatin1String(tab) +
               QStringLiteral(" settings"));
        pcLine(text, memory);
    }
    // Undoes the marks of an earlier comparison or remark on the label, and on the field itself if
    // it holds text.
    void equalCommon(const Setting &s)
    {
        fields.setLabelColour(s, FieldColour::ReadOrEqual);
        if (isEdit(s)) fields.setColour(s, fields.windowColour());
    }

    void common(const Setting &s, const CommonCheck &check)
    {
        const qint32 mem = cell(c, s.address);
        const QString text = isEdit(s) ? fields.text(s) : QString();
        int pcValue = 0;
        bool equal = false;
        switch (s.encoding) {
        // The tick becomes 1 or 0 and must equal the cell itself, so a cell of 2 differs from a
        // ticked box too.
        case Encoding::Switch: pcValue = fields.ticked(s) ? 1 : 0; equal = pcValue == mem; break;
        case Encoding::ItemIndex: pcValue = fields.itemIndex(s); equal = pcValue == mem; break;
        case Encoding::WholeAndTenths: equal = equalInTenths(text, tenthsAt(c, s.address)); break;
        // The cell already holds tenths: 5 matches the text "0.5".
        case Encoding::Tenths: equal = equalInTenths(text, mem); break;
        case Encoding::Whole: {
            int v = 0;
            equal = Numbers::tryStrToInt(text, v) && v == mem;
            break;
        }
        default: break;
        }
        if (equal) {
            equalCommon(s);
            return;
        }
        fields.setLabelColour(s, FieldColour::Differs);
        differ(QLatin1String(check.heading));
        switch (check.line) {
        case PcLine::None: break;
        case PcLine::Value: pcLine(QString::number(pcValue), QString::number(mem)); break;
        case PcLine::Text: pcLine(text, QString::number(mem)); break;
        case PcLine::TextAndTenths: pcLine(text, oneDecimal(mem)); break;
        }
    }

    void startupMode(const Setting &s, const CommonCheck &check)
    {
        const qint32 code = cell(c, s.address);
        const int item = startupItemForCode(code);
        // The test for item >= 0 keeps a code without an item from matching a group in which
        // nothing is chosen, where both sides could be -1.
        if (item >= 0 && item == fields.itemIndex(s)) {
            equalCommon(s);
            return;
        }
        // Must come before the report line below, which reads the chosen item back from the field.
        if (item < 0) fields.setItemIndex(s, 0);
        fields.setLabelColour(s, FieldColour::Differs);
        differ(QLatin1String(check.heading));
        // The mode the PC holds (after a code without an item, "Standby").
        pcLine(startupName(startupCodeForItem(fields.itemIndex(s))), QString::number(code));
    }

    void groupRemark(const Setting &s, const CommonCheck &check)
    {
        const QString text = fields.text(s);
        // The cell as a signed byte: one of 128 or more matches no character.
        const int byte = cell(c, s.address) & 0xFF;
        // The empty test comes first because at(0) needs at least one character. Only the first
        // character is compared.
        if (!text.isEmpty() && byte < 128 && text.at(0).unicode() == byte) {
            equalCommon(s);
            return;
        }
        fields.setLabelColour(s, FieldColour::Remark);
        result.report += QLatin1String(check.heading) + Crlf;
    }

    void networkIdRemark(const Setting &s, const CommonCheck &check)
    {
        const qint32 id = cell(c, s.address);
        // The PC's own ID is not compared: the field takes the one from memory, and then only its
        // range is judged. 127 passes, 128 is coloured and gets a remark.
        fields.setText(s, QString::number(id));
        if (id <= 127) {
            fields.setColour(s, fields.windowColour());
            return;
        }
        fields.setColour(s, FieldColour::Differs);
        fields.setLabelColour(s, FieldColour::Remark);
        result.report += QLatin1String(check.heading) + Crlf;
    }

    SettingFields &fields;
    const Image &c;
    UserLevel userLevel;
};
}

Comparison compare(SettingFields &fields, const Image &image, UserLevel userLevel)
{
    Comparer cmp(fields, image, userLevel);
    cmp.temperatures();
    cmp.ventilators();
    cmp.commons();
    return cmp.result;
}
}

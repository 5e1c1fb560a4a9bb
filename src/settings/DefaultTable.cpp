/*
 * Builds the default settings as the lines of an INI-style table and writes such a table to disk.
 * The profile rows come first, each as a temperature section followed by a ventilator section, and
 * the common section closes the list. Section names and profile keys come from EEPromMap, the
 * values from the literals here. The list is built once and shared, while write takes its lines
 * from the caller and so can also store another list.
 */
#include "DefaultTable.h"
#include "Cp1252.h"
#include "FileWrite.h"
#include "MemoryMap.h"

namespace DefaultTable {
namespace {
// Holds just the temperature values that differ between profiles; build fills in the other columns
// with the same value for all rows.
struct TempRow { const char *tset, *tmod, *timin; };
const TempRow kTemp[EEPromMap::ProfileRows] = {
    {"24.0", "24.0", "26.0"}, {"17.0", "14.0", "28.0"}, {"18.0", "15.0", "28.0"}, {"19.0", "16.0", "28.0"},
    {"20.0", "17.0", "28.0"}, {"21.0", "18.0", "28.0"}, {"22.0", "19.0", "28.0"}, {"23.0", "20.0", "28.0"},
    {"24.0", "21.0", "28.0"}, {"25.0", "22.0", "28.0"},
};
// Indexed as [row][column], in the column order of ventilator(r, k). A row left out would still
// compile and give entries with nothing after the equals sign.
const char *const kVentilator[EEPromMap::ProfileRows][EEPromMap::VentilatorColumns] = {
    {"255", "255", "255", "255", "255", "255"}, {"65", "90", "120", "120", "120", "50"},
    {"79", "97", "120", "120", "120", "50"},    {"63", "72", "63", "72", "82", "50"},
    {"55", "65", "55", "65", "75", "50"},       {"65", "90", "65", "77", "90", "50"},
    {"55", "65", "55", "65", "75", "50"},       {"70", "80", "70", "75", "80", "50"},
    {"75", "85", "75", "80", "85", "50"},       {"80", "90", "80", "85", "90", "50"},
};
// These entries are copied as they stand, key included, so a key renamed in EEPromMap must be
// renamed here by hand.
const char *const kCommon[] = {
    "STARTUPSTATE=10", "HEATINGENABLED=1", "COOLINGENABLED=1", "BUTTONENABLED=1", "BLOWRESIDUALHEAT=0",
    "FROSTPROTECTIONENABLED=0", "FROSTPROTECTIONTEMP=8.0", "FROSTPROTECTIONDEADBAND=2.0", "SENDCHANGETONETWORK=1",
    "ANALOGINPUTMODE=0", "THERMOSTATHEATINGMODEACTIVE=0", "THERMOSTATHEATINGDEADBAND=0.5", "THERMOSTATCOOLINGMODEACTIVE=0",
    "THERMOSTATCOOLINGDEADBAND=0.5", "PIPESYSTEM=2", "AUTOBOOSTENABLED=0", "AUTOBOOSTDEADBAND=2.0", "AUTOBOOSTWAITTIME=6",
    "AUTOTSETENABLED=0",
};

QStringList build()
{
    using namespace EEPromMap;
    QStringList l;
    auto entry = [&l](const Setting &s, const QString &value) { l << s.key + QLatin1Char('=') + value; };
    for (int r = 0; r < ProfileRows; ++r) {
        l << QLatin1Char('[') + tempSection(r) + QLatin1Char(']');
        // The order must match the columns of temperature(r, k), as values are paired with keys by
        // index alone. Row 1 gives 17.0, 14.0, 1.0, 28.0, 1.0, 2.0, 15, 15.
        const QString values[TempColumns] = {QLatin1String(kTemp[r].tset), QLatin1String(kTemp[r].tmod), QStringLiteral("1.0"),
                                             QLatin1String(kTemp[r].timin), QStringLiteral("1.0"), QStringLiteral("2.0"),
                                             QStringLiteral("15"), QStringLiteral("15")};
        for (int k = 0; k < TempColumns; ++k) entry(temperature(r, k), values[k]);
        l << QLatin1Char('[') + ventilatorSection(r) + QLatin1Char(']');
        for (int k = 0; k < VentilatorColumns; ++k) entry(ventilator(r, k), QLatin1String(kVentilator[r][k]));
    }
    l << QLatin1Char('[') + CommonSection + QLatin1Char(']');
    for (const char *e : kCommon) l << QLatin1String(e);
    return l;
}
}

const QStringList &lines()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QStringList l = build();
    return l;
}

bool write(const QString &path, const QStringList &lines)
{
    // join puts breaks between lines only, so the last line gets its own; the empty test keeps an
    // empty list from becoming a lone CR LF.
    const QString text = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return FileWrite::replace(path, Cp1252::encode(text));
}
}

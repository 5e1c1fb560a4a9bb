/*
 * Moves a settings table between an INI file and the setting fields. Reading finds the file
 * whatever its letter case, fills the profile rows one by one and then the common settings, with a
 * built-in default for absent keys, and lets the fields check the row values and the frost values.
 * Writing goes the other way: each setting is turned into its table text by its encoding, and the
 * whole list is stored in one call. Both directions take section and key from the same setting
 * descriptions, so they stay in step.
 */
#include "SettingsTable.h"
#include "FieldChecks.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "Numbers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SettingsTable {
using namespace EEPromMap;

QString findTable(const QString &path)
{
    if (path.isEmpty()) return QString();
    const QFileInfo fi(path);
    if (fi.isFile()) return path;
    // Reached only when the exact name is not a file, so an exact match wins over one that differs
    // in case.
    return FileLookup::findNoCase(fi.path(), fi.fileName());
}

namespace {
// The first two columns have no fixed default; read() computes theirs from the row number and
// never touches these null entries.
const char *const kTempDefaults[TempColumns] = {nullptr, nullptr, "2", "25", "2", "2", "15", "15"};
const char *const kVentilatorDefaults[VentilatorColumns] = {"60", "70", "70", "90", "100", "50"};

// The lookup result is dereferenced at once, so the control name has to exist in the setting
// table.
const Setting &commonByControl(const char *control) { return *byControl(QLatin1String(control)); }
}

ReadOutcome read(const QString &path, SettingFields &fields, const StandardSpeedSink &speeds)
{
    const QString found = findTable(path);
    if (found.isEmpty()) return ReadOutcome::Missing;
    const IniFile ini(found, IniFile::Reading::Snapshot);   // one table, one state of its file

    StandardSpeeds standard;
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) {
            const Setting &s = temperature(r, k);
            // Row 5, for example, defaults to 21 in column 0 and 16 in column 1; the other columns
            // have the same default in each row.
            const QString def = k == 0 ? QString::number(r + 16) : k == 1 ? QString::number(r + 11)
                                                                          : QLatin1String(kTempDefaults[k]);
            fields.setText(s, ini.readString(s.section, s.key, def));
        }
        // Checking starts only after the whole temperature row has its new texts.
        for (int k = 0; k < TempColumns; ++k) fields.check(temperature(r, k), true);
        for (int k = 0; k < VentilatorColumns; ++k) {
            const Setting &s = ventilator(r, k);
            const QString text = ini.readString(s.section, s.key, QLatin1String(kVentilatorDefaults[k]));
            fields.setText(s, text);
            // The texts are kept as read, before any check of the fields. Row 5 goes to index 0
            // and row 6 to index 1 of each column.
            if (r == 5 || r == 6) standard[size_t(k)][r == 5 ? 0 : 1] = text;
        }
        // Both rows are complete only now. The speeds are handed over before row 6 is checked, so
        // that check and those of later rows run after the receiver has them. An empty sink is
        // skipped.
        if (r == 6 && speeds) speeds(standard);
        for (int k = 0; k < VentilatorColumns; ++k) fields.check(ventilator(r, k), true);
    }

    auto integer = [&ini](const Setting &s, int def) { return ini.readInteger(s.section, s.key, def); };
    auto box = [&](const char *control) {
        const Setting &s = commonByControl(control);
        fields.setTicked(s, integer(s, 0) != 0);
    };
    auto text = [&](const char *control, const char *def) {
        const Setting &s = commonByControl(control);
        fields.setText(s, ini.readString(s.section, s.key, QLatin1String(def)));
    };

    const Setting &startup = commonByControl("nStartupmode");
    // A negative item from the code lookup becomes 0, which selects the first entry.
    fields.setItemIndex(startup, qMax(0, startupItemForCode(integer(startup, 0))));
    for (const char *c : {"bHeatingEnabled", "bCoolingEnabled", "bButtonEnabled", "bBlowResidualHeatEnabled",
                          "bFrostProtectionEnabled"})
        box(c);
    text("fFrostprotectionTemp", "0");
    text("fFrostprotectionDeadband", "0");
    // Network and group number are set to 1 without asking the file, so reading a table replaces
    // whatever the fields held.
    fields.setText(commonByControl("nMyNetworkID"), QStringLiteral("1"));
    fields.setText(commonByControl("nMyNetworkGroupID"), QStringLiteral("1"));
    box("bSendChangeToNetwork");
    const Setting &analog = commonByControl("nAnalogInputMode");
    fields.setItemIndex(analog, integer(analog, 0));
    box("bHeatingThermotstatModeEnabled");
    text("fHeatingThermostatDeadband", "0.5");
    box("bCoolingThermotstatModeEnabled");
    text("fCoolingThermostatDeadband", "0.5");
    const Setting &pipe = commonByControl("nPipeSystem");
    // Going through an integer puts the number into the field in plain form; an absent key gives
    // 2.
    fields.setText(pipe, Numbers::intToStr(integer(pipe, 2)));
    box("bAutoBoostEnabled");
    text("fAutoboostDeadband", "1");
    const Setting &wait = commonByControl("nAutoboostTime");
    fields.setText(wait, Numbers::intToStr(integer(wait, 6)));
    box("bAutoTSetEnabled");
    fields.check(commonByControl("fFrostprotectionTemp"), true);
    fields.check(commonByControl("fFrostprotectionDeadband"), true);
    return ReadOutcome::Done;
}

QString tableValue(const SettingFields &fields, const Setting &s)
{
    switch (s.encoding) {
    case Encoding::Switch: return fields.ticked(s) ? QStringLiteral("1") : QStringLiteral("0");
    // The reverse of the lookup in read(): the table holds the code, the field holds the position
    // in the list.
    case Encoding::StartupCode: return QString::number(startupCodeForItem(fields.itemIndex(s)));
    case Encoding::ItemIndex: return QString::number(fields.itemIndex(s));
    default: return fields.text(s);
    }
}

bool write(const QString &path, const SettingFields &fields)
{
    QList<IniFile::Entry> entries;
    // Values are only collected here; nothing reaches the file until the single writeStrings call
    // at the end.
    auto put = [&](const Setting &s) { entries.append({s.section, s.key, tableValue(fields, s)}); };
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) put(temperature(r, k));
        for (int k = 0; k < VentilatorColumns; ++k) put(ventilator(r, k));
    }
    // Common settings without a key have no place in the table and are passed over.
    for (int i = 0; i < CommonCount; ++i)
        if (!common(i).key.isEmpty()) put(common(i));
    // Stored at once through a file beside the table, renamed over it.
    return IniFile(path).writeStrings(entries);
}
}

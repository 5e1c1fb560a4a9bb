/*
 * Flattens a table built into the program into the plain text of a change history. The entries are
 * C string literals in a constant array, so nothing is read at run time and no call can fail on a
 * missing file. The one public function walks the array from top to bottom and builds a fresh list
 * on each call. The order of the rows is therefore the order of the text.
 */
#include "VersionHistory.h"

namespace {
// The pointers and the change list own nothing. The list only refers to an array behind it, which
// lives as long as kHistory because the braces there initialise it directly. A Block built inside
// a function and copied out would be left with a list that points to a dead array.
struct Block {
    const char *version;
    const char *date;
    std::initializer_list<const char *> changes;
};

// Add a new release as the last row: rows are neither sorted nor checked, and the loop in lines()
// picks the row up by itself. Keep the text to plain ASCII, because it is read as Latin-1 and a
// UTF-8 character beyond ASCII would turn into several wrong ones.
const Block kHistory[] = {
    {"0.0.0.6", "2008-02-18", {"First release for the service department.", "Live values of one controller on the main page."}},
    {"0.0.0.7", "2008-03-04", {"Room and water temperature shown with colours."}},
    {"0.0.0.8", "2008-03-27", {"Communication box with port selection added."}},
    {"0.0.0.9", "2008-04-15", {"Read settings from the controller memory."}},
    {"0.0.1.0", "2008-05-20", {"Write settings to the controller memory.", "Acknowledge of every written cell."}},
    {"0.0.1.1", "2008-06-12", {"Settings tables can be saved and opened."}},
    {"0.0.1.2", "2008-07-08", {"Default table written at every start."}},
    {"0.1.0.0", "2008-09-02", {"Network ID and group can be changed."}},
    {"0.1.0.1", "2008-09-30", {"Compare of the settings with the controller memory."}},
    {"0.1.0.2", "2008-11-05", {"Data logger writes one line per interval."}},
    {"0.1.0.3", "2008-12-10", {"Log files listed on the settings page."}},
    {"0.2.0.0", "2009-01-21", {"Automatic search for the controller on all ports."}},
    {"0.2.0.1", "2009-02-17", {"Error panels for sensor and activator faults."}},
    {"0.2.0.2", "2009-03-24", {"Ignore error messages check boxes."}},
    {"0.3.0.0", "2009-05-06", {"User levels customer, expert and developer."}},
    {"0.3.0.1", "2009-06-09", {"Customer level writes only the Prog row."}},
    {"0.3.0.2", "2009-07-14", {"Frost protection settings at developer level."}},
    {"0.4.0.0", "2009-09-01", {"Firmware upgrade through the bootloader tool."}},
    {"0.4.0.1", "2009-10-13", {"Hex file button in the communication box."}},
    {"0.5.0.0", "2009-11-24", {"Production test sequencer added.", "Test scripts with checksum."}},
    {"0.5.0.1", "2010-01-12", {"Barcode scanning in the sequencer."}},
    {"0.5.0.2", "2010-02-23", {"Day log and product reports of the sequencer."}},
    {"0.6.0.0", "2010-04-06", {"Time line of the room and water temperature."}},
    {"0.6.0.1", "2010-05-18", {"Remote logger files can be replayed."}},
    {"0.7.0.0", "2010-06-29", {"Sizing calculator with fan tables."}},
    {"0.7.0.1", "2010-08-31", {"Charts of air flow and output can be printed."}},
    {"0.8.0.0", "2010-10-12", {"Update over the internet with the update library."}},
    {"0.8.0.1", "2010-11-23", {"Very first start downloads the latest files."}},
    {"0.9.0.0", "2011-01-18", {"Autoboost settings and values."}},
    {"0.9.0.1", "2011-03-01", {"Autolog mode is switched off automatically."}},
    {"1.0.0.0", "2011-04-12", {"First release for customers."}},
    {"1.1.0.0", "2011-06-07", {"Checksum test of replies from firmware 2.2 on."}},
    {"1.2.0.0", "2011-08-16", {"Thermostat mode settings and values."}},
    {"1.3.0.0", "2011-10-04", {"Pipe system and connector configuration."}},
    {"1.4.0.0", "2011-11-29", {"AutoTSet values and setting for firmware above 1.3."}},
    {"1.5.0.0", "2012-02-07", {"Network information: production data and test result."}},
    {"1.5.0.1", "2012-03-20", {"Endurance write test in the communication box."}},
    {"1.6.0.0", "2012-05-15", {"Solmara heating variant with its own layout."}},
    {"1.6.0.1", "2012-07-03", {"Solmara default tables."}},
    {"1.7.0.0", "2012-09-11", {"Solmara heating and refresh levels."}},
    {"1.8.0.0", "2012-11-27", {"Solmara thermostat mode variant.", "Analog input mode Temperature Setpoint."}},
    {"1.8.0.1", "2013-02-05", {"Window contact shown on the main page."}},
    {"1.9.0.0", "2013-04-30", {"Automatic settings read after a connection.", "Example graphs of the control behaviour."}},
};
}

namespace VersionHistory {
QStringList lines()
{
    QStringList out;
    for (const Block &b : kHistory) {
        out << QStringLiteral("Version %1 : (%2)").arg(QLatin1String(b.version), QLatin1String(b.date));
        for (const char *c : b.changes) out << QLatin1String(c);
        // The dashes also follow the last release, so the text ends with a separator.
        out << QString(30, QLatin1Char('-'));
    }
    return out;
}

}

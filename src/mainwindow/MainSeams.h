#pragma once
// Seams for tests, handed to the main window when it is built: each entry that is set stands in
// for one call of the window into its settings pages, its loggers or the update library; an
// unset entry leaves the window's own call. The program passes none.
#include <QString>
#include <QStringList>
#include <functional>

class TForm1;

struct MainSeams {
    std::function<QStringList()> defaultTableLines;                   // lines of the default settings table
    std::function<void()> buildSettingFieldTables;                    // start-up: the tables of setting fields
    std::function<void()> clearSettingFields;                         // start-up: every setting field reset
    std::function<void(const QString &path)> readSettingsFromFile;    // a settings table into the fields
    std::function<void()> readSettings;                               // the settings memory read
    std::function<void()> startFolderMonitors;
    std::function<void()> stopFolderMonitors;
    std::function<int(TForm1 &)> updateLaunch;                        // the update library
};

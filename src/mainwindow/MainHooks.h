#pragma once
// Calls from the main window into work that other parts of the program fill in.
// Every hook is optional: an unset hook is skipped.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TForm1;

struct MainHooks {
    // Lines of the default settings table (held in DefaultTableMemo, written at every start).
    std::function<QStringList()> defaultTableLines;
    // Start-up: build the tables of setting fields, colour the row labels, validate once.
    std::function<void()> buildSettingFieldTables;
    // Start-up: reset every setting field (before the default table is read).
    std::function<void()> clearSettingFields;
    // Reads a settings table into the fields (reports a missing file itself).
    std::function<void(const QString &path)> readSettingsFromFile;
    // Gives every setting field one colour (0x00BBGGRR; the window colour on a dead link).
    std::function<void(quint32 colour)> colorSettingFields;
    // Setting fields: temperature row r column c (0 TSET .. 7 BOOSTTIME, 8 the row label),
    // ventilator row r column c (0 COMFORT .. 5 MINVENTSPEED, 6 and 7 the two row labels).
    std::function<QWidget *(int row, int column)> tempSettingEdit;
    std::function<QWidget *(int row, int column)> ventilatorSettingEdit;
    // The settings read (btnReadEEPromSettingsClick).
    std::function<void()> readSettings;
    // Folder monitors: start both; stop and join both.
    std::function<void()> startFolderMonitors;
    std::function<void()> stopFolderMonitors;
    // One data-log line (LogfileTimerTimer).
    std::function<void()> logfileTimerTimer;
    // The update launch; returns the library's result. Unset: the library is loaded from
    // the start folder (UpdateLauncher).
    std::function<int(TForm1 &)> updateLaunch;

    static MainHooks &instance();
};

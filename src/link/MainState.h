#pragma once
// The main window's shared state, without widgets. TForm1 owns one MainState and hands it
// (by reference) to the link, the poll cycle and the settings code. Everything here lives on
// the window thread; there are no locks.
#include "UserLevel.h"
#include <QByteArray>
#include <QTime>
#include <QString>
#include <array>

// Layout of the program settings file setings.ini (in MainState::sInifilesDir).
namespace SetingsIni {
inline const QString FileName = QStringLiteral("setings.ini");
inline const QString Section = QStringLiteral("Communication");
inline const QString KeyComport = QStringLiteral("Comport");
inline const QString KeyAutoReadEEProm = QStringLiteral("AUTOREADEEPROM");
inline const QString KeyVer = QStringLiteral("VER");
inline const QString NoComport = QStringLiteral("NONE SELECTED");  // Comport default
inline const QString AutoReadDefault = QStringLiteral("0");
inline const QString VerDefault = QStringLiteral("0");
}

class MainState {
public:
    // Poll cycle and link watchdog (the live values themselves are in LiveUnits)
    qint32 nInfoCounter = 0;     // poll step counter
    qint32 nAliveCounter = 0;    // 10 on every accepted reply; above 0 = link alive
    bool bSendNDI = true;        // next status step asks for the network information

    // Poll switch (CheckBox1, one switch shown on the main window and the communication box).
    // Change it through LinkController::setPollSwitch so every view and nInfoCounter follow.
    bool bPollSwitch = true;

    // Waits and acknowledgements
    bool bCommandCompleted = false;
    bool bWriteAcknowledged = false;
    bool bWaitTimedOut = false;
    bool bWriteAborted = false;
    // The program is shutting down: every wait of the link ends at once and gives up.
    bool bClosing = false;
    qint32 nWaitStartTick = 0;   // ms
    qint32 nWaitNowTick = 0;     // ms
    float fWaitElapsed = 0;      // s
    float fWaitTimeout = 0;      // s

    // Serial link (the line chosen and the connection status are LinkController's)
    bool bStopComThread = false; // receive loop stop request
    bool bPortNotRS232 = false;  // open port is not a true serial line

    // Program
    UserLevel nUserLevel = static_cast<UserLevel>(0);
    qint32 nIniVersion = 0;
    QString sBaseDir;            // start folder, ends with '/'
    QString sSettingsDir;        // sBaseDir + "settings/"
    QString sLogfilesDir;        // sBaseDir + "logfiles/"
    QString sInifilesDir;        // sBaseDir + "inifiles/"
    QString sUserManualsDir;     // sBaseDir + "usermanuals/"
    QString sUpdateDir;          // copy of sBaseDir

    // Remote-logger replay
    bool bStopReadingLoggerFile = false;
    QTime fReplayClock;          // simulated time of day of the replay log
    QTime fReplayDayEnd;         // last time of day before the replay day changes
    qint32 nReplayDay = 0;       // day number of the replay log

    // Settings read and comparison
    bool bAutoReadEEPromRequest = false;
    bool bEEPromReadComplete = false;
    bool bEEPromCompareComplete = false;
    bool bEEPromCompareMode = false;
    bool bEEPromDifferenceFound = false;
    // Set by the read and compare clicks while they wait for the memory dump. The hand-off at
    // address 255 runs only while it is set (and clears it); otherwise the bytes are just stored.
    bool bEEPromReadWaiting = false;
    QString sCompareReport;

    // Sets sBaseDir and the folders below it (paths end with '/'); creates nothing.
    void setBaseDir(const QString &startFolder);
    QString setingsIniPath() const { return sInifilesDir + SetingsIni::FileName; }
};

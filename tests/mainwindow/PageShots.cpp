// Saves a picture of every page of the main window with a sample unit (for looking at the
// layout under Xvfb): mainwindow_pageshots <folder> [user level, default 3].
#include "DialogService.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "Splash.h"
#include "TRS232.h"
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;   // no box waits for a click (the Solmara tables are not here)
    DialogService::setInstance(&dialogs);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir start;
    QDir::setCurrent(start.path());
    for (const char *f : {"fetchnova.so", "VELMO_HXQ_PRO.bin"}) {
        QFile file(f);
        file.open(QIODevice::WriteOnly);
    }
    QDir().mkpath("inifiles");
    QFile ini("inifiles/setings.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Communication]\r\nVER=1\r\nComport=NONE SELECTED\r\n");
    ini.close();

    TForm4 splash;
    splash.show();
    QApplication::processEvents();
    splash.grab().save(out + "/splash.png");

    const UserLevel level = argc > 2 ? static_cast<UserLevel>(QString::fromLocal8Bit(argv[2]).toInt()) : UserLevel::Developer;
    ProgramWindows windows;
    windows.build(level);
    TForm1 &form = windows.main();
    form.StartupTimer->stop();
    form.show();
    // The start-up (setting fields, default table, level layout); no port is saved, so the
    // communication box asks for one: close it as a user would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&windows] {
        if (windows.commBox().isVisible()) windows.commBox().hide();
    });
    closer.start(20);
    form.StartupTimerTimer();
    closer.stop();
    form.Timer1->stop();
    form.LogfileTimer->stop();
    form.link->setConnectionStatus(ConnectionStatus::Connected);
    auto &u = form.link->live().current();
    u.UnitInfo.nDeviceType = 1;
    u.UnitInfo.fVersionInfo = 2.2f;
    u.UnitInfo.fRoomTemperature = 19.5f;
    u.UnitInfo.bRoomSensorConnected = 1;
    u.UnitInfo.fInletTemperature = 48.0f;
    u.UnitInfo.bInletSensorConnected = 1;
    u.UnitInfo.nOperatingMode = 5;
    u.UnitInfo.nConnectorConfig = 3;
    u.UnitInfo.bOutput1 = 1;
    u.UnitInfo.nVentilatorSpeed = 900;
    u.UnitInfo.sBoostStatus = "COUNTDWN1";
    u.UnitInfo.sTemperatureTrend = "STABIEL";
    u.UnitInfo.nNetworkID = 1;
    u.UnitInfo.cNetworkGroup = '1';
    u.fSetpointTemp = 21.0f;
    u.nPWMComfort = 60;
    form.InfoClick();
    auto *tabs = form.findChild<QTabWidget *>("PageControl2");
    QWidget *settingsPanel = form.findChild<QWidget *>("SettingsPanel");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Over the settings pages the settings panel is shown at the bottom of the window.
        settingsPanel->move((form.width() - settingsPanel->width()) / 2 + 5, 604);
        settingsPanel->setVisible(i >= 2 && i <= 4);
        settingsPanel->raise();
        QApplication::processEvents();
        form.grab().save(QString("%1/page%2.png").arg(out).arg(i));
    }
    settingsPanel->hide();
    u.UnitInfo.nDeviceType = 4;
    u.UnitInfo.nOperatingMode = 7;
    tabs->setCurrentIndex(0);
    form.InfoClick();
    QApplication::processEvents();
    form.grab().save(out + "/solmara.png");
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    form.grab().save(out + "/solmara-info.png");
    u.UnitInfo.nDeviceType = 3;
    form.InfoClick();
    QApplication::processEvents();
    form.grab().save(out + "/thermostat-info.png");
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    form.grab().save(out + "/thermostat.png");
    u.UnitInfo.bRoomSensorError = 1;
    form.InfoClick();
    QApplication::processEvents();
    form.grab().save(out + "/errorpanel.png");
    // The communication box at the developer level with some traffic, and at the customer level
    // with the start-up's instruction.
    windows.commBox().fitToUserLevel(UserLevel::Developer);
    windows.commBox().show();
    form.link->comMemo().add("<PCU999HXQ999ZINF114>");
    form.link->comMemo().add("HXQ001101INF001002.2077");
    form.link->comInfo().add("2013/04/30 10:12:01 : HXQ PRO ready");
    QApplication::processEvents();
    windows.commBox().grab().save(out + "/commbox.png");
    windows.commBox().hide();
    {
        TRS232 customer(*form.link, *form.commands);
        customer.fitToUserLevel(UserLevel::Customer);
        customer.MessageMemo->setPlainText("There is no communication port selected.\r\nSelect a communication port and hit the "
                                           "button \"Use selected port\" or press the button \"Auto find HXQ PRO\".\r\n"
                                           "Press the cancel button to cancel.");
        customer.show();
        QApplication::processEvents();
        customer.grab().save(out + "/commbox-customer.png");
    }
    return 0;
}

// Saves a picture of every page of the main window with a sample unit (for looking at the
// layout under Xvfb): mainwindow_pageshots <folder> [user level, default 3].
#include "DialogService.h"
#include "MainForm.h"
#include "ProgramEntry.h"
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
    new TForm1(level);
    ProgramEntry::createOtherWindows();
    Form1->StartupTimer->stop();
    Form1->show();
    // The start-up (setting fields, default table, level layout); no port is saved, so the
    // communication box asks for one: close it as a user would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (RS232 && RS232->isVisible()) RS232->hide();
    });
    closer.start(20);
    Form1->StartupTimerTimer();
    closer.stop();
    Form1->Timer1->stop();
    Form1->LogfileTimer->stop();
    Form1->setConnectionStatus("CONNECTED");
    auto &u = Form1->link->live().current();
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
    Form1->InfoClick();
    auto *tabs = Form1->findChild<QTabWidget *>("PageControl2");
    QWidget *settingsPanel = Form1->findChild<QWidget *>("SettingsPanel");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Over the settings pages the settings panel is shown at the bottom of the window.
        settingsPanel->move((Form1->width() - settingsPanel->width()) / 2 + 5, 604);
        settingsPanel->setVisible(i >= 2 && i <= 4);
        settingsPanel->raise();
        QApplication::processEvents();
        Form1->grab().save(QString("%1/page%2.png").arg(out).arg(i));
    }
    settingsPanel->hide();
    u.UnitInfo.nDeviceType = 4;
    u.UnitInfo.nOperatingMode = 7;
    tabs->setCurrentIndex(0);
    Form1->InfoClick();
    QApplication::processEvents();
    Form1->grab().save(out + "/solmara.png");
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    Form1->grab().save(out + "/solmara-info.png");
    u.UnitInfo.nDeviceType = 3;
    Form1->InfoClick();
    QApplication::processEvents();
    Form1->grab().save(out + "/thermostat-info.png");
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    Form1->grab().save(out + "/thermostat.png");
    u.UnitInfo.bRoomSensorError = 1;
    Form1->InfoClick();
    QApplication::processEvents();
    Form1->grab().save(out + "/errorpanel.png");
    // The communication box at the developer level with some traffic, and at the customer level
    // with the start-up's instruction.
    RS232->fitToUserLevel(UserLevel::Developer);
    RS232->show();
    Form1->link->comMemo().add("<PCU999HXQ999ZINF114>");
    Form1->link->comMemo().add("HXQ001101INF001002.2077");
    Form1->link->comInfo().add("2013/04/30 10:12:01 : HXQ PRO ready");
    QApplication::processEvents();
    RS232->grab().save(out + "/commbox.png");
    RS232->hide();
    {
        TRS232 customer(*Form1->link);
        customer.fitToUserLevel(UserLevel::Customer);
        customer.MessageMemo->setPlainText("There is no communication port selected.\r\nSelect a communication port and hit the "
                                           "button \"Use selected port\" or press the button \"Auto find HXQ PRO\".\r\n"
                                           "Press the cancel button to cancel.");
        customer.show();
        QApplication::processEvents();
        customer.grab().save(out + "/commbox-customer.png");
    }
    ProgramEntry::destroyWindows();
    return 0;
}

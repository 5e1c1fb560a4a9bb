#pragma once
// A start folder with the companion files and a main window with its companion windows.
#include "CalculatorWindows.h"
#include "Controls.h"
#include "MainForm.h"
#include "MainHooks.h"
#include "ProgramEntry.h"
#include "SettingsPages.h"
#include "TestSupport.h"
#include "TRS232.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace MwTest {

inline void companionFiles(const TestSupport::StartFolder &f, bool lib = true, bool bin = true)
{
    if (lib) TestSupport::writeFile(f.file("fetchnova.so"), "not a library");
    if (bin) TestSupport::writeFile(f.file("velmo_hxq_pro.bin"), "info");
}

inline void setingsIni(const TestSupport::StartFolder &f, const QByteArray &body)
{
    QDir(f.path()).mkpath("inifiles");
    TestSupport::writeFile(f.file("inifiles/setings.ini"), "[Communication]\r\n" + body);
}

// Closes the communication box as soon as it is shown (as a user would); reports whether it was.
class BoxCloser {
public:
    explicit BoxCloser(std::function<void()> whileShown = {}) : m_whileShown(std::move(whileShown))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (RS232 && RS232->isVisible()) {
                shown = true;
                if (m_whileShown) m_whileShown();
                RS232->hide();
            }
        });
        m_timer.start(20);
    }
    bool shown = false;
private:
    QTimer m_timer;
    std::function<void()> m_whileShown;
};

// Builds the windows as the program entry does; timers stay off unless a test starts them.
class Windows {
public:
    explicit Windows(UserLevel level)
    {
        new TForm1(level);
        ProgramEntry::createOtherWindows();
        Form1->StartupTimer->stop();
        Calculationform->StartupTimer->stop();
    }
    ~Windows()
    {
        Form1->Timer1->stop();
        Form1->LogfileTimer->stop();
        Form1->link->CloseRelaisBoxCommunictionPortClick();
        ProgramEntry::destroyWindows();
    }
    TForm1 &form() { return *Form1; }
};

// The setting fields of the window's own pages; table reads are recorded instead of made.
struct SettingPages {
    SettingPages()
    {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 9; ++c) temp[r][c] = Form1->settingsPages->tempSettingEdit(r, c);
            for (int c = 0; c < 8; ++c) vent[r][c] = Form1->settingsPages->ventilatorSettingEdit(r, c);
        }
        MainHooks::instance().readSettingsFromFile = [this](const QString &p) { tables << QFileInfo(p).fileName(); };
    }
    QWidget *temp[10][9];
    QWidget *vent[10][8];
    QStringList tables;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::dialogs().clear();
        TestSupport::shell().requests.clear();
        MainHooks::instance() = MainHooks();
    }
    void TearDown() override { MainHooks::instance() = MainHooks(); }
    // A normal start folder: companion files, VER=1 and a port that does not exist.
    std::unique_ptr<Windows> start(UserLevel level = UserLevel::Developer, const QByteArray &ini = "VER=1\r\nComport=NONE SELECTED\r\n")
    {
        companionFiles(folder);
        setingsIni(folder, ini);
        return std::make_unique<Windows>(level);
    }
    QString text(const char *name) { return Ctl::text(Form1->ctl(QLatin1String(name))); }
    quint32 color(const char *name) { return Ctl::color(Form1->ctl(QLatin1String(name))); }
    bool visible(const char *name) { return !Form1->ctl(QLatin1String(name))->isHidden(); }
    bool enabled(const char *name) { return Form1->ctl(QLatin1String(name))->isEnabled(); }

    TestSupport::StartFolder folder;
};
}

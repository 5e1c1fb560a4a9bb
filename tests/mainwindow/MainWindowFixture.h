#pragma once
// A start folder with the companion files and a main window with its companion windows.
#include "../settings/FieldTables.h"
#include "CalculationForm.h"
#include "Controls.h"
#include "GraphExampleForm.h"
#include "Loggers.h"
#include "MainForm.h"
#include "MessageWindow.h"
#include "ProgramWindows.h"
#include "ProgressWindow.h"
#include "SequencerWindow.h"
#include "SettingsPages.h"
#include "TestSupport.h"
#include "TimeLineWindow.h"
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

// Builds the windows as the program entry does; timers stay off unless a test starts them.
// One set at a time; the functions below reach the windows of the set that exists.
class Windows {
public:
    explicit Windows(UserLevel level, MainSeams initial = {}) : seams(std::move(initial))
    {
        current() = this;
        windows.build(level, &seams);
        form().StartupTimer->stop();
    }
    ~Windows()
    {
        form().Timer1->stop();
        form().LogfileTimer->stop();
        form().link->CloseRelaisBoxCommunictionPortClick();
        current() = nullptr;
    }
    TForm1 &form() { return windows.main(); }
    static Windows *&current()
    {
        static Windows *w = nullptr;
        return w;
    }
    // The window's test seams: set before a call to stand in for it.
    MainSeams seams;
    ProgramWindows windows;
};

inline ProgramWindows &windows() { return Windows::current()->windows; }
inline TForm1 &form() { return windows().main(); }
inline TRS232 &commBox() { return windows().commBox(); }
inline TForm3 &messages() { return windows().messages(); }
inline TSequencer &sequencer() { return windows().sequencer(); }
inline TProgressForm &progress() { return windows().progress(); }
inline TCalculationform &calculator() { return windows().calculator(); }
inline TGraphExample &graphs() { return windows().graphs(); }
inline TTimeLine &timeLine() { return windows().timeLine(); }
inline TLoggers &loggers() { return windows().loggers(); }
inline MainSeams &seams() { return Windows::current()->seams; }
// A control of the main window, or of its settings pages (which are built for it).
inline QWidget *control(const char *name)
{
    if (QWidget *w = form().findChild<QWidget *>(QLatin1String(name))) return w;
    return form().settingsPages->named(QLatin1String(name));
}

// Closes the communication box as soon as it is shown (as a user would); reports whether it was.
class BoxCloser {
public:
    explicit BoxCloser(std::function<void()> whileShown = {}) : m_whileShown(std::move(whileShown))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            TRS232 *box = Windows::current() ? windows().builtCommBox() : nullptr;
            if (box && box->isVisible()) {
                shown = true;
                if (m_whileShown) m_whileShown();
                box->hide();
            }
        });
        m_timer.start(20);
    }
    bool shown = false;
private:
    QTimer m_timer;
    std::function<void()> m_whileShown;
};

// The setting fields of the window's own pages; table reads are recorded instead of made.
struct SettingPages {
    SettingPages()
    {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 9; ++c) temp[r][c] = FieldTables::temp(*form().settingsPages, r, c);
            for (int c = 0; c < 8; ++c) vent[r][c] = FieldTables::vent(*form().settingsPages, r, c);
        }
        seams().readSettingsFromFile = [this](const QString &p) { tables << QFileInfo(p).fileName(); };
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
    }
    // A normal start folder: companion files, VER=1 and a port that does not exist.
    std::unique_ptr<Windows> start(UserLevel level = UserLevel::Developer, const QByteArray &ini = "VER=1\r\nComport=NONE SELECTED\r\n",
                                   MainSeams seams = {})
    {
        companionFiles(folder);
        setingsIni(folder, ini);
        return std::make_unique<Windows>(level, std::move(seams));
    }
    QString text(const char *name) { return Ctl::text(control(name)); }
    quint32 color(const char *name) { return Ctl::color(control(name)); }
    bool visible(const char *name) { return !control(name)->isHidden(); }
    bool enabled(const char *name) { return control(name)->isEnabled(); }

    TestSupport::StartFolder folder;
};
}

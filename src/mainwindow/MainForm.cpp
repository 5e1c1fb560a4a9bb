/*
 * Builds the main window and carries it from start-up to shut-down. The constructor makes the
 * link, the timers and the controls and connects them. FormCreate then prepares the folders and
 * the ini file and either ends the program or starts StartupTimer, whose handler loads the
 * standard table, opens the port and only then starts the logging timer and Timer1. Closing runs
 * in two steps, FormClose and CloseTimerTimer. Dialogs and the waiting loop handle events, so a
 * close can arrive in the middle of start-up; m_closing is tested after them for that reason.
 */
#include "MainForm.h"
#include "Colors.h"
#include "CalculationForm.h"
#include "Controls.h"
#include "DefaultTable.h"
#include "DialogService.h"
#include "IniFile.h"
#include "MainFormUi.h"
#include "MessageWindow.h"
#include "ProgramWindows.h"
#include "Loggers.h"
#include "NamedControls.h"
#include "Platform.h"
#include "SettingsModel.h"
#include "SettingsPages.h"
#include "ShellService.h"
#include "Sleep.h"
#include "StartupLogic.h"
#include "TRS232.h"
#include "UpdateLauncher.h"
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {
// The timer is returned stopped. Its parent owns it, so nobody deletes it by hand.
QTimer *makeTimer(QObject *parent, const char *name, int ms)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ms);
    return t;
}

}

// Without seams the form's own empty set stands in, so the code below tests only the single
// function it wants to replace and never the pointer.
TForm1::TForm1(ProgramWindows &windows, UserLevel userLevel, MainSeams *seams)
    : m_windows(windows), m_seams(seams ? *seams : m_noSeams)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("HXQ Pro"));
    resize(1207, 683);
    // This gives 991 by 683: the window can be made 216 pixels narrower than its first size, but
    // no lower.
    setMinimumSize(999 - 8, 721 - 38);
    // Needs the size set above, since half of it is taken off the screen's centre.
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    Ctl::setColor(this, Clr::White);
    state.nUserLevel = userLevel;

    link = new LinkController(state, sequencerFlags, this);
    commands = std::make_unique<UnitCommands>(*link);
    StartupTimer = makeTimer(this, "StartupTimer", 500);
    StartupTimer->setSingleShot(true);
    CloseTimer = makeTimer(this, "CloseTimer", 500);
    CloseTimer->setSingleShot(true);
    Timer1 = makeTimer(this, "Timer1", 1000);
    LogfileTimer = makeTimer(this, "LogfileTimer", 10000);
    StatisticsTimer = makeTimer(this, "StatisticsTimer", 35000);

    // The order from here on is fixed: the controls must exist before they are resolved by name,
    // the settings pages are built into panels made here, and wireControls connects timers, link
    // and controls that must all be there.
    MainFormUi::build(this);
    ui.resolve(this);
    buildSettingsPages();
    const QStringList table = m_seams.defaultTableLines ? m_seams.defaultTableLines() : DefaultTable::lines();
    ctl<QPlainTextEdit>(QStringLiteral("DefaultTableMemo"))->setPlainText(table.join(QLatin1Char('\n')));
    wireControls();
    wireNavigation();
    buildSettingsMemory();
}

TForm1::~TForm1()
{
    // The hooks are emptied before the members go, so that the link cannot call back into parts of
    // the form that are being destroyed.
    Timer1->stop();
    LinkHooks &lh = link->hooks();
    lh.fillSettingFieldsFromImage = nullptr;
    lh.compareSettingFieldsWithImage = nullptr;
    lh.memoryCellStored = nullptr;
    lh.memoryCellRefused = nullptr;
}

QWidget *TForm1::ctl(const QString &name)
{
    // Each name is searched for once and then served from the map. An entry whose pointer reads
    // null counts as missing: the control is looked up again and the entry replaced.
    auto it = m_controls.constFind(name);
    if (it != m_controls.constEnd() && it.value()) return it.value();
    QWidget *w = Ctl::require(this, name);
    m_controls.insert(name, w);
    return w;
}

void TForm1::setText(const QString &name, const QString &text) { Ctl::setText(ctl(name), text); }
void TForm1::setColor(const QString &name, quint32 colour) { Ctl::setColor(ctl(name), colour); }
void TForm1::setVisible(const QString &name, bool on) { ctl(name)->setVisible(on); }
void TForm1::setEnabled(const QString &name, bool on) { ctl(name)->setEnabled(on); }

void TForm1::buildSettingsPages()
{
    SettingsPages::Parents parents;
    parents.temperature = ctl(QStringLiteral("PanelTabTemperatureSettings"));
    parents.activator = ctl(QStringLiteral("PanelActivatorSettings"));
    parents.common = ctl(QStringLiteral("PanelCommonSettings"));
    parents.network = ctl(QStringLiteral("PanelNetwork"));
    parents.tables = ctl(QStringLiteral("GroupBox10"));
    parents.tableList = ctl<TFileListBox>(QStringLiteral("TableFileListBox"));
    // The model comes before the pages, because the pages are built on a reference to it. Both
    // take the form as parent and work on the same state.
    settingsModel = new SettingsModel(
        SettingsModel::Host{state, DialogService::instance(),
                            [this](const StandardSpeeds &speeds) { m_windows.setStandardSpeeds(speeds); }, this},
        this);
    settingsPages = new SettingsPages(parents, *settingsModel, SettingsPages::Host{state, DialogService::instance(), this}, this);
}

void TForm1::readSettingsTable(const QString &path)
{
    if (m_seams.readSettingsFromFile) m_seams.readSettingsFromFile(path);
    else settingsModel->ReadSettingsFromFile(path);
}

void TForm1::startFolderMonitors()
{
    if (m_seams.startFolderMonitors) m_seams.startFolderMonitors();
    else m_windows.loggers().startFolderMonitors();
}

void TForm1::stopFolderMonitors()
{
    // Closing can begin before the program's windows are complete, so the loggers are asked for
    // only once they are built.
    if (m_seams.stopFolderMonitors) m_seams.stopFolderMonitors();
    else if (m_windows.built()) m_windows.loggers().stopFolderMonitors();
}

void TForm1::wireControls()
{
    // Looks the button up by name and connects its click to a member function or lambda of the
    // form. The lookup goes through ctl, so the button must already be built.
    auto button = [this](const char *name, auto fn) { connect(ctl<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, fn); };
    connect(StartupTimer, &QTimer::timeout, this, &TForm1::StartupTimerTimer);
    connect(CloseTimer, &QTimer::timeout, this, &TForm1::CloseTimerTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // The check box only asks the link to switch. The link's pollSwitchChanged then brings the
    // result back to CheckBox1Click, which sets the box, so a switch made elsewhere shows here
    // too.
    connect(ui.CheckBox1, &QCheckBox::toggled, this, [this](bool on) { link->setPollSwitch(on); });
    connect(link, &LinkController::pollSwitchChanged, this, &TForm1::CheckBox1Click);
    connect(ctl<QCheckBox>(QStringLiteral("CheckBox2")), &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    // The statistics timer runs only while the endurance test does; the constructor leaves it
    // stopped.
    connect(&link->endurance(), &EnduranceTest::runningChanged, this, [this](bool on) {
        if (on) StatisticsTimer->start();
        else StatisticsTimer->stop();
    });

    connect(link, &LinkController::linkTextChanged, this, [this](const QString &t, quint32 c) {
        ui.comEdit->setText(t);
        Ctl::setColor(ui.comEdit, c);
    });
    connect(link, &LinkController::lampColourChanged, this, [this](quint32 c) { ui.ComStatus->setBrushColor(c); });
    connect(link, &LinkController::currentPortChanged, this, [this](const QString &p) { ui.dspCurrentComportUser->setText(p); });
    connect(link, &LinkController::waitBoxVisible, this, [this](bool v) { ui.StaticText2->setVisible(v); });
    connect(link, &LinkController::waitBoxText, this, [this](const QString &t) { ui.StaticText2->setText(t); });

    connect(link, &LinkController::connectionStatusChanged, this, &TForm1::showConnectionStatus);

    button("btnModeStby", &TForm1::btnModeStbyClick);
    button("btnHeating", &TForm1::btnHeatingClick);
    button("btnHeatingBoost", &TForm1::btnHeatingBoostClick);
    button("btnCooling1", &TForm1::btnCooling1Click);
    button("btnCooling2", &TForm1::btnCooling2Click);
    button("btnCooling3", &TForm1::btnCooling3Click);
    button("btnResetHXQ", &TForm1::btnResetHXQClick);
    button("Info", &TForm1::InfoClick);
    button("Button2", &TForm1::Button2Click);
    button("UpgradeButton", &TForm1::UpgradeButtonClick);
    button("BitBtn4", &TForm1::BitBtn4Click);
    connect(ctl<TStaticText>(QStringLiteral("dspVersionInfo2")), &TStaticText::doubleClicked, this,
            &TForm1::dspVersionInfo2DblClick);
    // The three buttons share one handler and are told apart by their Tag property, which is read
    // at the click, not now. A button without that property would pass 0.
    for (const char *n : {"BitBtn8", "BitBtn9", "BitBtn13"}) {
        auto *b = ctl<QPushButton>(QLatin1String(n));
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtn8Click(b->property("Tag").toInt()); });
    }
    for (const char *n : {"BitBtn10", "BitBtn11", "BitBtn12"}) {
        auto *b = ctl<QPushButton>(QLatin1String(n));
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtn10Click(b->property("Tag").toInt()); });
    }
    connect(ctl<TRadioGroup>(QStringLiteral("ModeBox")), &TRadioGroup::clicked, this, &TForm1::ModeBoxClick);
    for (const char *n : {"bFlagIgnoreErrors", "bFlagIgnoreErrors2", "bFlagIgnoreErrors3", "bFlagIgnoreErrors4",
                          "bFlagIgnoreErrors5"}) {
        // The handler gets the box that was toggled, so the five boxes need no handler each.
        auto *cb = ctl<QCheckBox>(QLatin1String(n));
        connect(cb, &QCheckBox::toggled, this, [this, cb] { bFlagIgnoreErrorsClick(cb); });
    }
}

// ---------------------------------------------------------------- start-up

void TForm1::FormCreate()
{
    // From here on a default QLocale formats and reads numbers with a decimal point, whatever the
    // user's regional settings are.
    QLocale::setDefault(QLocale::c());
    // The base is the working directory at start, which need not be the program's own folder. It
    // is set before the folders below are used.
    state.setBaseDir(QDir::currentPath());
    Startup::makeFolders({state.sSettingsDir, state.sLogfilesDir, state.sInifilesDir, state.sUserManualsDir});
    ctl<TFileListBox>(QStringLiteral("TableFileListBox"))->setDirectory(state.sSettingsDir);
    {
        // The default table is written at every start from the text the constructor put in the
        // memo. An empty memo is passed as an empty list, because splitting an empty string would
        // give one empty line. A failed write is reported and the start goes on.
        const QString table = state.sSettingsDir + DefaultTable::FileName;
        const QString text = ctl<QPlainTextEdit>(QStringLiteral("DefaultTableMemo"))->toPlainText();
        if (!DefaultTable::write(table, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'))))
            DialogService::instance().messageBox(this, QStringLiteral("The default table could not be written: ") + table,
                                                 QStringLiteral("Error!"), Dlg::OkOnly, Dlg::Error);
    }
    if (m_closing) return;   // stopped while a box waited: nothing more is started
    ctl<TFileListBox>(QStringLiteral("LogFileListBox"))->setDirectory(state.sLogfilesDir);
    ctl<TFileListBox>(QStringLiteral("UserManualListBox"))->setDirectory(state.sUserManualsDir);

    HXQPLUSINFO &cur = link->live().current().UnitInfo;
    // The shown type is made to differ from the real one: a real type 0 gives 1, and any other,
    // such as 4, gives 0.
    cur.nShownDeviceType = cur.nDeviceType == 0 ? 1 : 0;
    state.bSendNDI = true;

    // Only the height is tested, and a lower screen brings a warning without ending the start.
    if (QScreen *s = QGuiApplication::primaryScreen(); s && s->geometry().height() < 768)
        DialogService::instance().messageBox(this, QStringLiteral("This program needs a minimum screen resolution of 1024 * 768 pixels!"),
                                             QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
    if (m_closing) return;

    const QString computer = Platform::computerName(), user = Platform::userName();
    ctl<QPlainTextEdit>(QStringLiteral("VersionInfo"))->setPlainText(Startup::versionMemoLines(computer, user).join(QLatin1Char('\n')));
    setWindowTitle(Startup::mainCaption(computer, user));

    const QString page = Startup::downloadPage(state.nUserLevel);
    // Without the companion files the download page is opened and the program ends. StartupTimer
    // has not been started yet, so no port is opened and no poll begins.
    if (!Startup::companionFilesPresent(state.sBaseDir)) {
        ShellService::instance().openUrl(page);
        m_terminated = true;
        QCoreApplication::exit(0);
        return;
    }
    Startup::removeOldLibrary(state.sBaseDir);

    // Version 0 stands for both a missing ini file and one that holds version 0; the two take the
    // first-start path below.
    state.nIniVersion = 0;
    const Startup::IniState ini = Startup::readSetingsIni(state.setingsIniPath());
    for (const QString &msg : ini.conversionErrors) DialogService::instance().showMessage(this, msg);
    if (m_closing) return;
    if (ini.exists) {
        state.nIniVersion = ini.iniVersion;
        // Ticking the box runs CheckBox2Click, which passes the choice to the settings memory made
        // in the constructor and writes the same value back to the ini file.
        if (ini.autoReadEeprom) ctl<QCheckBox>(QStringLiteral("CheckBox2"))->setChecked(true);
    }

    if (state.nIniVersion == 0) {
        // On a first start the ini file is written, the update is launched and the program ends;
        // the normal start needs a new run with a version above 0 or otherwise not 0 in the file.
        // The box that reports a failed write may be open when a close comes, hence the test
        // before the launch.
        if (!Startup::writeFirstStart(state.setingsIniPath())) reportUnsavedIni(QString());
        if (!m_closing) launchUpdate();
        m_terminated = true;
        QCoreApplication::exit(0);
        return;
    }

    auto *modeBox = ctl<TRadioGroup>(QStringLiteral("ModeBox"));
    {
        // The first choice is set silently, so that ModeBoxClick does not run for something the
        // user did not click.
        QSignalBlocker block(modeBox);
        modeBox->setItemIndex(0);
    }
    // This level is turned into Developer, so the later steps see an ordinary developer. The
    // window then starts as connected with device type 4, although no port has been opened yet.
    if (state.nUserLevel == UserLevel::DeveloperSolmara) {
        state.nUserLevel = UserLevel::Developer;
        link->setConnectionStatus(ConnectionStatus::Connected);
        link->live().current().UnitInfo.nDeviceType = 4;
        modeBox->setItemIndex(1);
    }
    // The rest of the start follows 500 ms later from the event loop, when this function has
    // returned.
    StartupTimer->start();
    ctl<QTabWidget>(QStringLiteral("PageControl2"))->setCurrentIndex(0);
    state.nInfoCounter = 0;
}

void TForm1::showCommBoxMessage(const QString &text, bool alsoTraffic)
{
    // With alsoTraffic the text also goes into the link's traffic memo; the box shows it in either
    // case.
    if (alsoTraffic) link->comMemo().add(text);
    m_windows.commBox().showInstruction(text);
}

void TForm1::connectCommBox(TRS232 &box)
{
    // Gives the box its way back to the form: its info call opens the same information as the main
    // window's button, and found units are reported through the message window.
    box.mainWindow = this;
    CommBoxCalls &c = box.calls;
    c.infoClick = [this] { InfoClick(); };
    c.reportFound = [this](const QStringList &lines) { m_windows.messages().report(MessageState::Done, lines); };
}

// Until the user closes the box, or the shut-down begins (the box is then put away).
void TForm1::waitWhileCommBoxVisible()
{
    // The box does not block by itself, so this loop holds the caller while events go on being
    // handled, and the pause keeps it from spinning. CloseTimer can fire in here. Timer1 is
    // started only after the wait, so it does not tick during it.
    while (!m_closing && m_windows.commBox().isVisible()) {
        QCoreApplication::processEvents();
        SleepForXTime(25);
    }
    if (m_closing) m_windows.commBox().hide();
}

void TForm1::StartupTimerTimer()
{
    if (m_closing) return;   // a stop request came first: nothing is started
    state.nInfoCounter = 2;
    state.nAliveCounter = 0;
    StartupTimer->stop();
    state.bWriteAborted = false;

    // The order matters: the field tables are built before the fields are cleared through them,
    // and the standard table is read last, as clearing after it would wipe the values just loaded.
    settingsPages->layoutForStartUp();
    if (m_seams.buildSettingFieldTables) m_seams.buildSettingFieldTables();
    else settingsModel->buildSettingFieldTables();
    if (m_seams.clearSettingFields) m_seams.clearSettingFields();
    else settingsModel->ClearSettingFields();
    readSettingsTable(state.sSettingsDir + QStringLiteral("StandardTabel.hxqp"));

    layoutForLevel();

    // The error panels cover the whole client area from its top left corner; resizeEvent keeps
    // them at that size later.
    for (const char *n : {"dspErrorPanel4", "dspErrorPanel3", "dspErrorPanel2", "dspErrorPanel"}) {
        QWidget *p = ctl(QLatin1String(n));
        p->setGeometry(0, 0, width(), height());
        Ctl::setColor(p, Clr::White);
    }
    for (const char *n : {"Error1Center", "Error2Center", "Error3Center", "Error4Center", "PanelTop", "PanelTabRIDEDI",
                          "PanelTabInfo", "PanelTabTemperatureSettings", "PanelActivatorSettings", "PanelCommonSettings",
                          "PanelSettingsLogfiles", "PanelOther", "PanelNetwork"})
        setColor(QLatin1String(n), Clr::White);
    centrePanels();

    const QString port = Startup::readComport(state.setingsIniPath());
    link->setSavedPort(port);

    // Without a saved port, or when the saved one does not open, the user picks one in the
    // communication box. The start goes on once the box is closed, even if no port is open by
    // then.
    if (port == SetingsIni::NoComport) {
        showCommBoxMessage(QStringLiteral("There is no communication port selected.\r\nSelect a communication port and hit the button "
                                          "\"Use selected port\" or press the button \"Auto find HXQ PRO\".\r\nPress the cancel button to cancel."),
                           false);
        waitWhileCommBoxVisible();
    } else {
        // The saved port on the line the link offers (the one the communication box shows).
        link->choosePort(port);
        // The port must be chosen first, since this opens the one the link currently has selected.
        link->OpenRelaisBoxCommunictionPortClick();
        if (link->portState() != LinkController::PortState::Open) {
            showCommBoxMessage(QStringLiteral("Could not open communication on the slected communication port!\r\nSelect a different "
                                              "communication port and hit the button \"Use selected port\" or press the button \"Auto "
                                              "find HXQ PRO\".\r\nPress the cancel button to cancel."),
                               true);
            waitWhileCommBoxVisible();
        }
    }
    if (m_closing) return;   // stopped while the box waited
    // Read a second time because the box may have saved another port while it was open. A saved
    // device path such as /dev/ttyUSB0 is handed over as an extra entry for the list; a name such
    // as COM3 is not.
    const QString saved = Startup::readComport(state.setingsIniPath());
    m_windows.fillCommBoxPorts(saved.startsWith(QLatin1Char('/')) ? QStringList{saved} : QStringList{});
    startFolderMonitors();
    layoutForHxqPro();
    // The timers start last, so no tick can meet a half-prepared window or run during the waits
    // above.
    LogfileTimer->start();
    Timer1->start();
}

void TForm1::layoutForLevel()
{
    const UserLevel level = state.nUserLevel;
    // A level outside these three keeps the caption and layout it has, and must not reach the
    // caption table below.
    if (!isCustomerExpertOrDeveloper(level)) return;
    static const char *captions[] = {"Customer mode", "Expert mode", "Welcome developper"};
    // The level's number less one picks the caption, so 1 gives "Customer mode" and 3 the
    // developer's. A level newly let through by the test above needs its own entry, or the index
    // runs past the end.
    setWindowTitle(QLatin1String(captions[static_cast<int>(level) - 1]));
    m_windows.fitCommBoxToLevel(level);
    setVisible(QStringLiteral("PanelNetwork"), true);
    settingsPages->layoutForLevel(level);
}

void TForm1::layoutForHxqPro()
{
    Ctl::setTabText(ctl<QTabWidget>(QStringLiteral("PageControl2")), 0, QStringLiteral("HXQ PRO"));
    setText(QStringLiteral("GroupBox16"), QStringLiteral("HXQ PRO"));
    QWidget *modes = ctl(QStringLiteral("GroupBox1"));
    // Only the height changes; the width is kept as built.
    modes->resize(modes->width(), 198);
    setVisible(QStringLiteral("btnHeating"), true);
    for (const char *n : {"GBHeat", "GBRef"}) setVisible(QLatin1String(n), false);
    settingsPages->layoutForHxqPro();
}

namespace {
// These panels are centred both at start-up and on each resize. A new page's panel has to be added
// here to stay centred.
const char *const kPagePanels[] = {"PanelTabRIDEDI", "PanelTabInfo", "PanelTabTemperatureSettings", "PanelActivatorSettings",
                                   "PanelCommonSettings", "PanelSettingsLogfiles", "PanelOther", "PanelNetwork"};

// Left := (reference width - own width) / 2; top and size stay.
void centreIn(QWidget *w, int reference)
{
    // A panel 999 wide in a reference of 1207 goes to x = 104. One wider than its reference gets a
    // negative x, so it is cut off on both sides.
    if (w) w->move((reference - w->width()) / 2, w->y());
}
}

int TForm1::outerWidth() const
{
    // The frame's width counts the window borders; the plain width is used when no frame width is
    // known.
    return frameGeometry().width() > 0 ? frameGeometry().width() : width();
}

void TForm1::centrePanels()
{
    centreIn(ctl(QStringLiteral("PanelTop")), outerWidth());
    QWidget *pages = ctl(QStringLiteral("PageControl2"));
    // The page control is centred in the window, while the panels on its pages are centred in the
    // page control's own width, as their positions are relative to it.
    centreIn(pages, outerWidth());
    for (const char *n : kPagePanels) centreIn(ctl(QLatin1String(n)), pages->width());
    centreIn(ctl(QStringLiteral("SettingsPanel")), pages->width());
}

void TForm1::FormResize()
{
    // The pointer is null until the constructor has resolved the controls, so it tells whether
    // there is anything to move.
    if (!ui.PageControl2) return;   // not built yet
    QWidget *pages = ui.PageControl2;
    centreIn(ctl(QStringLiteral("PanelTop")), outerWidth());
    centreIn(pages, outerWidth());
    centreIn(ctl(QStringLiteral("SettingsPanel")), outerWidth());
    for (const char *n : kPagePanels) centreIn(ctl(QLatin1String(n)), pages->width());
    const char *panels[] = {"dspErrorPanel", "dspErrorPanel2", "dspErrorPanel3"};
    const char *centres[] = {"Error1Center", "Error2Center", "Error3Center"};
    for (int k = 0; k < 3; ++k) centreIn(ctl(QLatin1String(centres[k])), ctl(QLatin1String(panels[k]))->width());
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!ui.PageControl2) return;   // not built yet
    // The panels get their new size before FormResize, which centres the error texts by the width
    // of these panels.
    for (QWidget *p : {ui.dspErrorPanel4, ui.dspErrorPanel3, ui.dspErrorPanel2, ui.dspErrorPanel}) p->setGeometry(0, 0, width(), height());
    FormResize();
}

// ---------------------------------------------------------------- shut-down

void TForm1::closeEvent(QCloseEvent *e)
{
    // The first close is refused and only starts the shut-down. Further ones are refused too,
    // without starting it again, until CloseTimerTimer has set m_shutDown; from then on a close is
    // accepted.
    if (m_shutDown) {
        e->accept();
        return;
    }
    e->ignore();
    if (!m_closing) FormClose();
}

void TForm1::FormClose()
{
    // Set first, so that a start-up step or waiting loop that is still running sees it and stops.
    m_closing = true;
    StartupTimer->stop();
    // Only a box that already exists is hidden; asking for it in the usual way is avoided here.
    // Hiding it also ends the wait for it.
    if (TRS232 *box = m_windows.builtCommBox()) box->hide();
    // The real shut-down follows 500 ms later, which gives running handlers time to return.
    CloseTimer->start();
}

void TForm1::CloseTimerTimer()
{
    CloseTimer->stop();
    // The stop flags go up before anything is taken down, so that a file replay, a running
    // sequence or a write can end by itself instead of working on a closed port.
    state.bStopReadingLoggerFile = true;
    sequencerFlags.bCancel = true;
    state.bWriteAborted = true;
    state.bClosing = true;   // a wait that runs (a write's, its comparison's) ends at once
    stopFolderMonitors();
    link->CloseRelaisBoxCommunictionPortClick();
    Timer1->stop();
    LogfileTimer->stop();
    StatisticsTimer->stop();
    // Must be set before the other windows are closed, because closeEvent refuses every close of
    // this form until then.
    m_shutDown = true;
    // Every other window that is open is closed (a box as by its close button, the update
    // library's window as by its EXIT); then every event loop ends: the main loop, or the loop of
    // a box that holds the start before the main loop runs. A loop started later ends at once.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- switches and status

void TForm1::CheckBox1Click()
{
    // The state is the source here, not the check box, since the switch can also change from the
    // link's side.
    const bool on = state.bPollSwitch;
    QCheckBox *cb = ui.CheckBox1;
    {
        // Without the blocker, setting the box would emit toggled and send the same switch to the
        // link again.
        QSignalBlocker block(cb);
        cb->setChecked(on);
    }
    cb->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    Ctl::setColor(cb, on ? Clr::Lime : Clr::Red);
    // The communication box mirrors the switch itself (LinkController::pollSwitchChanged).
    state.nInfoCounter = 0;
}

void TForm1::CheckBox2Click()
{
    const bool on = ctl<QCheckBox>(QStringLiteral("CheckBox2"))->isChecked();
    // The settings memory learns the choice even when it cannot be saved.
    m_settingsMemory->setAutoRead(on);
    const QString path = state.setingsIniPath();
    // With no ini file the choice holds for this run only: no file is created and no message
    // appears.
    if (!QFile::exists(path)) return;
    if (!IniFile(path).writeString(SetingsIni::Section, SetingsIni::KeyAutoReadEEProm, on ? QStringLiteral("1") : QStringLiteral("0")))
        reportUnsavedIni(QStringLiteral("\nThe automatic read of the settings memory was not saved."));
}

void TForm1::reportUnsavedIni(const QString &what)
{
    // The extra text is appended directly after the exclamation mark, so it has to bring its own
    // line break; an empty string leaves the plain message.
    DialogService::instance().messageBox(this, QStringLiteral("Could not write ") + state.setingsIniPath() + QLatin1Char('!') + what,
                                         QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
}

quint32 TForm1::windowColour() { return Ctl::windowColour(); }

void TForm1::showConnectionStatus(ConnectionStatus status)
{
    ui.dspConnectionStatus->setText(statusText(status));
    // Reading a file changes the text only, and the colours go on showing the state before it. Of
    // the other states only Connected is lime, the rest are red.
    if (status == ConnectionStatus::ReadingFile) return;
    const quint32 colour = status == ConnectionStatus::Connected ? Clr::Lime : Clr::Red;
    Ctl::setColor(ui.dspConnectionStatus, colour);
    Ctl::setColor(ui.dspConnectionStatusPanel, colour);
}

int TForm1::launchUpdate()
{
    // A seam replaces the whole launch, and its result is returned in the same way. FormCreate and
    // UpgradeButtonClick do not use the result.
    if (m_seams.updateLaunch) return m_seams.updateLaunch(*this);
    return UpdateLauncher::run(state.sUpdateDir, state.nUserLevel, state.nIniVersion, this);
}

void TForm1::UpgradeButtonClick()
{
    // The button is hidden for the length of the launch, so it cannot be pressed a second time
    // while events are handled, and it comes back whatever the result was.
    setVisible(QStringLiteral("UpgradeButton"), false);
    launchUpdate();
    setVisible(QStringLiteral("UpgradeButton"), true);
}

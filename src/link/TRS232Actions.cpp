// The communication box's handlers, and the box as host of the search and the firmware upgrade.
#include "CommBoxHosts.h"
#include "DialogService.h"
#include "FirmwareUpgrade.h"
#include "IniFile.h"
#include "LinkController.h"
#include "Platform.h"
#include "PortSearch.h"
#include "SerialPortsWindow.h"
#include "Sleep.h"
#include "TRS232.h"
#include "UnitCommands.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// The upgrade host has to exist before FirmwareUpgrade, which is built on a reference to it. Call
// this after the columns are built, because findChildren reaches only the buttons made so far.
void TRS232::createLogic()
{
    m_searchHost = std::make_unique<SearchHost>(*this);
    m_upgradeHost = std::make_unique<UpgradeHost>(*this);
    m_firmware = std::make_unique<FirmwareUpgrade>(*m_upgradeHost);
    // Enter in the command edit sends; it must not press a button of the box as well.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void TRS232::tell(const QString &text, const QString &caption)
{
    DialogService::instance().messageBox(this, text, caption, Dlg::OkOnly, Dlg::Warning);
}

// Only names that begin with a slash count as device paths: a saved "/dev/ttyUSB0" is returned,
// "COM3" is dropped. The saved port and the line's port are both tested, so the same path can
// appear twice in the result.
QStringList TRS232::extraPortPaths() const
{
    QStringList paths;
    const QString saved = IniFile(m_link.state().setingsIniPath()).readString(SetingsIni::Section, SetingsIni::KeyComport);
    for (const QString &p : {saved, m_link.lineSettings().port})
        if (p.startsWith(QLatin1Char('/')))
            paths << p;
    return paths;
}

// The link takes the port even when the write fails, so it can be used until FormShow next reads
// the file.
bool TRS232::saveComport(const QString &port)
{
    const QString path = m_link.state().setingsIniPath();
    const bool saved = IniFile(path).writeString(SetingsIni::Section, SetingsIni::KeyComport, port);
    m_link.setSavedPort(port);
    if (!saved)
        tell(QStringLiteral("Could not write ") + path + QStringLiteral("!\nThe port was not saved."),
             QStringLiteral("Attention!"));
    return saved;
}

void TRS232::showInstruction(const QString &text)
{
    MessageMemo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    show();
}

// ---- handlers ------------------------------------------------------------------------------

void TRS232::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimised box.
    // Running FormShow then would clear the port list with its selection and move the box.
    if (!e->spontaneous())
        FormShow();
}

void TRS232::FormShow()
{
    // Read from the file, not from the link, so a port whose save failed is replaced here by what
    // the file holds.
    m_link.setSavedPort(IniFile(m_link.state().setingsIniPath())
                            .readString(SetingsIni::Section, SetingsIni::KeyComport, SetingsIni::NoComport));
    ListBox1->clear();
    ListBox1->addItems(Platform::serialPorts(extraPortPaths()));
    // The pointer becomes null once the main window is destroyed, and the box then stays where it
    // is. With the centre at (960, 540), a box of 792 by 362 goes to (564, 359).
    if (mainWindow)
        move(mainWindow->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TRS232::btnDebugClick()
{
    QListWidgetItem *item = ListBox1->currentItem();
    // In a Qt list an item can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) {
        const PortSearch::Message m = PortSearch::noSelectionMessage();
        tell(m.text, m.caption);
        return;
    }
    // The text is copied because FormShow clears the list, which deletes its items; the item
    // pointer is not used after this line.
    const QString port = item->text();
    (void)saveComport(port);   // a failed save has been told; the port is still tried
    const PortSearch::Message m = PortSearch::useMessage(PortSearch::useSelectedPort(*m_searchHost, port));
    tell(m.text, m.caption);
}

void TRS232::FindRIDEDIClick()
{
    setSearchControlsEnabled(false);
    // Reset at each start, since "Cancel" and "Exit" set the flag even when no search is running.
    bCancelSearch = 0;
    // The search gets its own copy of the names, independent of the list widget that FormShow
    // refills.
    QStringList entries;
    for (int i = 0; i < ListBox1->count(); ++i)
        entries << ListBox1->item(i)->text();
    const PortSearch::SearchResult result = PortSearch::autoFind(*m_searchHost, entries);
    setSearchControlsEnabled(true);
    // Only NotFound is told here; any other result ends without a message from this handler.
    if (result == PortSearch::SearchResult::NotFound) {
        const PortSearch::Message m = PortSearch::notFoundMessage();
        tell(m.text, m.caption);
    }
}

// This only raises the flag and hides the box; a running search ends when it next polls the flag.
void TRS232::btnCancelClick()
{
    bCancelSearch = 1;
    hide();
}

void TRS232::btnExitClick()
{
    bCancelSearch = 1;
    hide();
}

LinkController::LineSettings TRS232::chosenLine() const
{
    LinkController::LineSettings s;
    s.port = dspComport->currentText();
    s.baudRate = dspBaudrate->currentText();
    s.parity = dspParity->currentText();
    s.dataBits = dspDatabits->currentText();
    s.stopBits = dspStopBits->currentText();
    return s;
}

void TRS232::OpenRelaisBoxCommunictionPortClick() { m_link.OpenRelaisBoxCommunictionPortClick(); }

void TRS232::CloseRelaisBoxCommunictionPortClick()
{
    m_link.CloseRelaisBoxCommunictionPortClick();
}

void TRS232::FillComportList(const QStringList &extraPaths)
{
    dspComport->clear();
    dspComport->addItems(LinkController::FillComportList(extraPaths));
    // Filling an empty combo selects its first entry, so the link's port is put back as the text,
    // even if it is not in the list.
    dspComport->setEditText(m_link.lineSettings().port);
}

// The link's logs are emptied, not the widgets; views follow through the cleared() signal.
void TRS232::BitBtn1Click()
{
    m_link.comMemo().clear();
    m_link.comInfo().clear();
}

void TRS232::StaticText8Click()
{
    m_commands.reset();
}

void TRS232::StaticText9Click()
{
    if (calls.infoClick)
        calls.infoClick();
}

void TRS232::SerialCommandEditKeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Button2Click();
}

void TRS232::Button2Click()
{
    m_commands.terminal(m_link.terminalText());
}

// The first five double-clicks only count. The sixth hides the covering memo, sets the width and
// returns the count to 0. No time limit applies, so clicks from an earlier show of the box still
// count.
void TRS232::StaticText5DblClick()
{
    if (++nMessageClickCount < 6)
        return;
    MessageMemo->hide();
    setFixedWidth(800);
    nMessageClickCount = 0;
}

void TRS232::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    showPollSwitch(on);
    m_link.setPollSwitch(on);
    // The counter restarts on either change, on or off.
    m_link.state().nInfoCounter = 0;
}

void TRS232::CheckBox2Click()
{
    m_link.endurance().setRunning(CheckBox2->isChecked());
}

void TRS232::BitBtn2Click()
{
    DeviceWindow->show();
    DeviceWindow->raise();
}

void TRS232::dspTimeoutDblClick()
{
    hex->show();
}

void TRS232::hexClick()
{
    (void)m_firmware->run();   // every outcome that needs telling has been told
}

// Handled double-clicks are consumed, while releases and keys still reach the base class after
// their handler has run. The memos are matched by their viewports, because a scroll area receives
// its mouse events there.
bool TRS232::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == StaticText5)
            StaticText5DblClick();
        else if (watched == dspTimeout)
            dspTimeoutDblClick();
        else if (watched == ComMemo->viewport())
            m_link.comMemo().clear();
        else if (watched == ComInfo->viewport())
            m_link.comInfo().clear();
        else
            break;
        return true;
    case QEvent::MouseButtonRelease:
        if (watched == StaticText8)
            StaticText8Click();
        else if (watched == StaticText9)
            StaticText9Click();
        break;
    case QEvent::KeyRelease:
        if (watched == SerialCommandEdit) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // Holding Enter can produce repeated release events; skipping them gives one send per
            // key press.
            if (!k->isAutoRepeat())
                SerialCommandEditKeyUp(k->key());
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

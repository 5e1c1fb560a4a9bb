// Small actions of the main window that open things: manuals, the communication box, device
// management, the settings file, and the windows laid over the main window.
#include "Controls.h"
#include "DialogService.h"
#include "MainForm.h"
#include "SequencerWindow.h"
#include "ShellService.h"
#include "ProgramWindows.h"
#include "TimeLineWindow.h"
#include "TRS232.h"
#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace {
// Looked up by name at each call, which is fine here because it runs on clicks and not in the
// tick.
TFileListBox *manualList(TForm1 &f) { return f.ctl<TFileListBox>(QStringLiteral("UserManualListBox")); }

// Gives w the main window's place and size.
void placeOver(QWidget *w, const QWidget *main)
{
    w->resize(main->size());
    w->move(main->pos());
}
}

void TForm1::wireNavigation()
{
    // The window is the parent, so Qt deletes the menu with it.
    HelpPopup = new QMenu(this);
    HelpPopup->setObjectName(QStringLiteral("HelpPopup"));
    // Before the first build the popup holds one item that opens the first manual.
    QAction *first = HelpPopup->addAction(QStringLiteral("test"));
    // The list is read when the item is chosen, not now. With an empty list there is no item 0, so
    // the call goes to btnOpenUsermanualClick, which then shows its message that no manual is
    // selected.
    connect(first, &QAction::triggered, this, [this] {
        TFileListBox *list = manualList(*this);
        if (list->count() == 0) btnOpenUsermanualClick();
        else test1Click(QDir(state.sUserManualsDir).filePath(list->item(0)->text()));
    });

    // Connects a button, found by object name, to a method of this window without arguments. A
    // wrong name is caught by the checked lookup when the window is wired.
    auto button = [this](const char *name, void (TForm1::*fn)()) {
        connect(ctl<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, fn);
    };
    button("btnOpenUsermanual", &TForm1::btnOpenUsermanualClick);
    button("BitBtn2", &TForm1::BitBtn2Click);
    button("BitBtn1", &TForm1::btnOpenCommunicationBoxClick);
    button("btnOpenCommunicationBox", &TForm1::btnOpenCommunicationBoxClick);
    button("btnOpenWindowsDeviceManagement", &TForm1::btnOpenWindowsDeviceManagementClick);
    button("BitBtn3", &TForm1::BitBtn3Click);
    auto *manuals = ctl<QPushButton>(QStringLiteral("BitBtn2"));
    // The custom policy makes a right click emit the signal connected below. That shows the popup
    // as it was last built, whereas a left click goes through BitBtn2Click and builds it again.
    manuals->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(manuals, &QWidget::customContextMenuRequested, this, [this] { HelpPopup->popup(QCursor::pos()); });
    connect(ui.dspConnectionStatus, &TStaticText::doubleClicked, this, &TForm1::dspConnectionStatusDblClick);
    connect(ctl<TStaticText>(QStringLiteral("dspRoomTemerature")), &TStaticText::doubleClicked, this,
            &TForm1::dspRoomTemeratureDblClick);
}

void TForm1::btnOpenUsermanualClick()
{
    QListWidgetItem *item = manualList(*this)->currentItem();
    // A list can have a current item that is not selected, so both are checked; a null item covers
    // the empty list.
    if (!item || !item->isSelected()) {
        DialogService::instance().messageBox(this, QStringLiteral("No manual selected!\nFirst select a manual!"),
                                             QStringLiteral("Attention!!!"), Dlg::OkOnly, Dlg::Warning);
        return;
    }
    ShellService::instance().openFile(QDir(state.sUserManualsDir).filePath(item->text()));
}

void TForm1::BitBtn2Click()
{
    // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
    // clicks do not pile up items. The start item goes too. If the list turns out empty, the popup
    // stays empty as well.
    HelpPopup->clear();
    TFileListBox *list = manualList(*this);
    if (list->count() == 0) {
        DialogService::instance().messageBox(this, QStringLiteral("There is no manual available!"),
                                             QStringLiteral("Attention!!!"), Dlg::OkOnly, Dlg::Warning);
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->item(i)->text();
        const QString path = QDir(state.sUserManualsDir).filePath(name);
        // The path is captured by value, so each item keeps its own file after the loop ends and
        // even if the list changes later.
        connect(HelpPopup->addAction(name), &QAction::triggered, this, [this, path] { test1Click(path); });
    }
    // Returns at once; the chosen item runs its connected call later from the event loop.
    HelpPopup->popup(QCursor::pos());
}

void TForm1::test1Click(const QString &path)
{
    TFileListBox *list = manualList(*this);
    // Looks for the bare file name, since the list holds names without the folder. A match becomes
    // the list's current item, so the list agrees with what was opened; without a match the
    // selection stays and the file is still opened.
    const QList<QListWidgetItem *> found = list->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.first());
    ShellService::instance().openFile(path);
}

void TForm1::btnOpenCommunicationBoxClick()
{
    m_windows.commBox().showInstruction(QStringLiteral("Select a communication port and hit the button \"Use selected port\" or press "
                                              "the button \"Auto find HXQ PRO\".\r\nPress the cancel button to cancel."));
}

void TForm1::btnOpenWindowsDeviceManagementClick()
{
    TRS232 &box = m_windows.commBox();
    box.hide();   // it would stay on top of the device window
    // Runs the communication box's own handler, so the opening of device management is kept in one
    // place.
    box.BitBtn2Click();
}

void TForm1::BitBtn3Click()
{
    ShellService::instance().openFile(state.setingsIniPath());
}

void TForm1::dspConnectionStatusDblClick()
{
    TSequencer &sequencer = m_windows.sequencer();
    // Shown first and then laid over the main window; the settings file is read last, when the
    // sequencer is already in place.
    sequencer.show();
    placeOver(&sequencer, this);
    sequencer.ReadSettingsFileClick();
}

void TForm1::dspRoomTemeratureDblClick()
{
    TTimeLine &timeLine = m_windows.timeLine();
    // Placed before it is shown, so it first appears at the main window's position and size.
    placeOver(&timeLine, this);
    timeLine.show();
}

// Manuals, the communication box and device management from the main window, the settings
// file in an editor, and the windows laid over the main window.
#include "MainWindowFixture.h"
#include "SequencerWindow.h"
#include "SerialPortsWindow.h"
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace MwTest;
using TestSupport::dialogs;
using TestSupport::shell;

namespace {
// The windows live in this class and the start folder in the base, so the windows are destroyed
// before the folder they were started in.
class Navigation : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The recorded dialogs and shell requests are shared between tests; the base clears them
        // first, so the counts and indexes below start from zero.
        MainWindowTest::SetUp();
        w = start(UserLevel::Developer);
        manuals = form().ctl<TFileListBox>("UserManualListBox");
    }
    // The file list was filled while the folder had no manuals, so it has to be reread before it
    // shows the new files.
    void addManuals(const QStringList &names)
    {
        for (const QString &n : names) TestSupport::writeFile(folder.file("usermanuals/" + n), "%PDF-1.4");
        manuals->reread();
    }
    QStringList popupItems()
    {
        QStringList items;
        for (QAction *a : form().HelpPopup->actions()) items << a->text();
        return items;
    }
    // Targets of the recorded file requests in the order they were made; requests of other types
    // are left out.
    QStringList opened()
    {
        QStringList files;
        for (const ShellRequest &r : shell().requests)
            if (r.type == "file") files << r.target;
        return files;
    }
    std::unique_ptr<Windows> w;
    TFileListBox *manuals = nullptr;
};
}

TEST_F(Navigation, NoManuals)
{
    form().ctl<QPushButton>("BitBtn2")->click();
    form().ctl<QPushButton>("btnOpenUsermanual")->click();
    ASSERT_EQ(dialogs().requests.size(), 2);
    EXPECT_EQ(dialogs().requests[0].text, "There is no manual available!");
    EXPECT_EQ(dialogs().requests[1].text, "No manual selected!\nFirst select a manual!");
    for (const DialogRequest &r : dialogs().requests) EXPECT_EQ(r.caption, "Attention!!!");
    // The popup holds one item until its first build, so an empty one shows that the click on
    // BitBtn2 rebuilt it from the empty list.
    EXPECT_TRUE(popupItems().isEmpty());
    EXPECT_FALSE(form().HelpPopup->isVisible());
    EXPECT_TRUE(shell().requests.isEmpty());
}

TEST_F(Navigation, ManualsFromTheListAndThePopup)
{
    // The names are written out of order and with one text file: the list keeps the three PDFs,
    // sorted, which puts c-users.pdf on row 2.
    addManuals({"b-service.pdf", "a-install.pdf", "c-users.pdf", "notes.txt"});
    ASSERT_EQ(manuals->count(), 3);

    manuals->setCurrentRow(2);
    form().ctl<QPushButton>("btnOpenUsermanual")->click();
    EXPECT_EQ(opened(), QStringList({folder.file("usermanuals/c-users.pdf")}));

    // Before the first build the popup's one item opens the first manual.
    shell().requests.clear();
    ASSERT_EQ(popupItems(), QStringList({"test"}));
    // Row 2 is still selected here, so opening a-install.pdf shows that this item ignores the
    // selection.
    form().HelpPopup->actions().first()->trigger();
    EXPECT_EQ(opened(), QStringList({folder.file("usermanuals/a-install.pdf")}));

    shell().requests.clear();
    form().ctl<QPushButton>("BitBtn2")->click();
    EXPECT_EQ(popupItems(), QStringList({"a-install.pdf", "b-service.pdf", "c-users.pdf"}));
    form().HelpPopup->hide();
    form().HelpPopup->actions()[1]->trigger();
    EXPECT_EQ(manuals->currentItem()->text(), "b-service.pdf");
    EXPECT_EQ(opened(), QStringList({folder.file("usermanuals/b-service.pdf")}));

    // The folder changed after the popup was built: an item still opens its own manual.
    shell().requests.clear();
    // The new name sorts to the front and moves b-service.pdf from row 1 to row 2. Popup item 1
    // must still open it; going by row number would open a-install.pdf.
    addManuals({"0-quick.pdf"});
    form().HelpPopup->actions()[1]->trigger();
    EXPECT_EQ(manuals->currentItem()->text(), "b-service.pdf");
    EXPECT_EQ(opened(), QStringList({folder.file("usermanuals/b-service.pdf")}));
    EXPECT_TRUE(dialogs().requests.isEmpty());
}

TEST_F(Navigation, CommunicationBoxDeviceManagementAndSettingsFile)
{
    for (const char *button : {"BitBtn1", "btnOpenCommunicationBox"}) {
        // The old text is put back for each button, so the instruction left by the first cannot
        // satisfy the check for the second.
        commBox().MessageMemo->setPlainText("old");
        form().ctl<QPushButton>(button)->click();
        EXPECT_TRUE(commBox().isVisible()) << button;
        EXPECT_EQ(commBox().MessageMemo->toPlainText(),
                  "Select a communication port and hit the button \"Use selected port\" or press the button \"Auto find "
                  "HXQ PRO\".\nPress the cancel button to cancel.")
            << button;
    }

    // The box is still open from the loop, so this also checks that the button hides it when the
    // device window appears.
    form().ctl<QPushButton>("btnOpenWindowsDeviceManagement")->click();
    EXPECT_FALSE(commBox().isVisible());
    EXPECT_TRUE(commBox().DeviceWindow->isVisible());
    commBox().DeviceWindow->hide();

    form().ctl<QPushButton>("BitBtn3")->click();
    EXPECT_EQ(opened(), QStringList({form().state.setingsIniPath()}));
}

TEST_F(Navigation, WindowsLaidOverTheMainWindow)
{
    form().setGeometry(40, 50, 1100, 700);
    // True when a window is shown at exactly the main window's position and size, here 40, 50 and
    // 1100 by 700.
    auto over = [](QWidget *x) { return x->isVisible() && x->pos() == form().pos() && x->size() == form().size(); };

    QTest::mouseDClick(form().ctl("dspConnectionStatus"), Qt::LeftButton);
    EXPECT_TRUE(over(&sequencer()));
    QTest::mouseDClick(form().ctl("dspRoomTemerature"), Qt::LeftButton);
    EXPECT_TRUE(over(&timeLine()));
    sequencer().hide();
    timeLine().hide();
}

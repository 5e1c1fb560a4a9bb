// Every control the main window names exists, once; a name that names nothing fails loudly.
#include "LiveFields.h"
#include "MainControls.h"
#include "MainFormUi.h"
#include "MainWindowFixture.h"
#include "NamedControls.h"
#include "SettingWidgets.h"
#include <QCheckBox>

using namespace MwTest;

class NamedControls : public MainWindowTest {};

TEST_F(NamedControls, EveryNameTheWindowUsesIsOneControl)
{
    auto w = start(UserLevel::Developer);
    QStringList own = MainControls::names();
    for (int k = 0; k < LiveFields::count(); ++k)
        if (LiveFields::field(k).kind == LiveFields::Kind::Shown) own << QLatin1String(LiveFields::field(k).title);
    own << MainFormUi::boostLabels() << MainFormUi::boostDisplays();
    for (const QString &n : own)
        EXPECT_EQ(form().findChildren<QWidget *>(n).size(), 1) << n.toStdString();
    // The settings pages' controls that their look names exist once the pages are built.
    EXPECT_EQ(form().findChild<TSettingEdit *>("Edit8"), nullptr);
    form().settingsPages->build();
    for (const QString &n : SettingsPages::lookNames())
        EXPECT_EQ(form().findChildren<QWidget *>(n).size(), 1) << n.toStdString();
}

TEST_F(NamedControls, EveryLayoutAndRefreshFindsItsControls)
{
    // Strict mode: a control that a path names and the window lacks ends the run with its name.
    ASSERT_TRUE(Ctl::strictNames());
    companionFiles(folder);
    setingsIni(folder, "VER=1\r\nComport=NONE SELECTED\r\n");
    for (UserLevel level : {UserLevel::Customer, UserLevel::Expert, UserLevel::Developer}) {
        Windows w(level);
        BoxCloser closer;
        form().StartupTimerTimer();
        form().link->setConnectionStatus(ConnectionStatus::Connected);
        HXQPLUSUNITS &u = form().link->live().current();
        // Before the settings pages are built, as they are built, and after.
        for (bool built : {false, true}) {
            if (built) form().settingsPages->build();
            for (int type = 0; type <= 5; ++type)
                for (int connector = 1; connector <= 4; ++connector)
                    for (int mode : {1, 4, 5, 6, 15}) {
                        u.UnitInfo.nDeviceType = type;
                        u.UnitInfo.nConnectorConfig = connector;
                        u.UnitInfo.nOperatingMode = mode;
                        u.UnitInfo.bRoomSensorError = connector == 2;
                        form().InfoClick();
                    }
        }
        form().ctl<TRadioGroup>("ModeBox")->setItemIndex(1);
        form().ctl<QCheckBox>("bFlagIgnoreErrors5")->click();
        form().resize(1100, 760);
        form().showDisconnected();
        form().Timer1Timer();
    }
}

TEST(NamedControlsDeathTest, AMissingNameFailsTheTestNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QWidget root;
    root.setObjectName("Form9");
    auto *status = new QLabel(&root);
    status->setObjectName("dspStatus");
    EXPECT_DEATH(Ctl::require(&root, "dspStatuss"), "Missing control: dspStatuss \\(QWidget\\) in Form9");
    EXPECT_DEATH(Ctl::require<QCheckBox>(&root, "dspStatus"), "Missing control: dspStatus \\(QCheckBox\\)");
    EXPECT_EQ(Ctl::require<QLabel>(&root, "dspStatus"), status);

    // A running program logs the name and goes on with a hidden stand-in of that name.
    Ctl::setStrictNames(false);
    QLabel *standIn = Ctl::require<QLabel>(&root, "dspMissing");
    Ctl::setStrictNames(true);
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->isHidden());
    EXPECT_EQ(Ctl::require<QLabel>(&root, "dspMissing"), standIn);
}

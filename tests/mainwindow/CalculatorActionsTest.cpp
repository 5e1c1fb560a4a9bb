// The main window's calls that show the calculator and the example graphs.
#include "MainWindowFixture.h"
#include <QPushButton>
#include <QTest>

using namespace MwTest;
using TestSupport::dialogs;

// Opens the calculator and the example graphs the way a user does, by a button and by a double
// click on the version label, and checks what becomes visible. The last test covers the other
// direction, in which the calculator takes its ventilator profile from the main window's settings.
TEST_F(MainWindowTest, CalculateShowsTheCalculatorOverTheMainWindow)
{
    auto w = start(UserLevel::Developer);
    // A position and size of the test's own, so that equal values below mean the calculator took
    // them over.
    form().move(40, 30);
    form().resize(1100, 700);
    ASSERT_TRUE(calculator().isHidden());
    form().ctl<QPushButton>("BitBtn4")->click();
    EXPECT_TRUE(calculator().isVisible());
    EXPECT_EQ(calculator().pos(), form().pos());
    EXPECT_EQ(calculator().size(), form().size());
    EXPECT_FALSE(calculator().calc.CalculationstabEnabled);   // no calculation started
}

TEST_F(MainWindowTest, VersionLabelShowsTheHeatingExampleToDevelopers)
{
    for (UserLevel level : {UserLevel::Customer, UserLevel::Expert, UserLevel::Developer}) {
        auto w = start(level);
        QTest::mouseDClick(form().ctl("dspVersionInfo2"), Qt::LeftButton);
        EXPECT_EQ(graphs().isVisible(), level == UserLevel::Developer) << level;
        // The count shows that the example is not even filled in for the other levels, rather than
        // filled and kept hidden.
        EXPECT_EQ(graphs().graphs.Grafiek.series[3].count(), level == UserLevel::Developer ? 401 : 0) << level;
    }
}

TEST_F(MainWindowTest, CalculatorReadsTheVentilatorProfileFields)
{
    auto w = start(UserLevel::Developer);
    BoxCloser closer;
    form().StartupTimerTimer();   // loads the default table into the fields and the standard speeds
    calculator().StartupTimerTimer();
    for (const QString &t : dialogs().texts()) EXPECT_FALSE(t.contains("not a valid")) << t.toStdString();
    EXPECT_EQ(calculator().calc.dspHeaterType.items, QStringList({"Lirea", "Ondara"}));
    EXPECT_FALSE(calculator().StandardSpeedText[0][0].isEmpty());

    form().settingsModel->setText(EEPromMap::ventilator(5, 2), "64");
    form().settingsModel->setText(EEPromMap::ventilator(6, 4), "99");
    // No start-up step runs after the two changes, so the calculator must read the current
    // settings and not a copy taken earlier.
    EXPECT_EQ(calculator().calc.activatorSettingText(5, 2), "64");
    EXPECT_EQ(calculator().calc.activatorSettingText(6, 4), "99");
}

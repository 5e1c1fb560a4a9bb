// The main window's calls that show the calculator and the example graphs.
#include "CalculatorWindows.h"
#include "MainWindowFixture.h"
#include <QPushButton>
#include <QTest>

using namespace MwTest;
using TestSupport::dialogs;

TEST_F(MainWindowTest, CalculateShowsTheCalculatorOverTheMainWindow)
{
    auto w = start(UserLevel::Developer);
    Form1->move(40, 30);
    Form1->resize(1100, 700);
    ASSERT_TRUE(Calculationform->isHidden());
    Form1->ctl<QPushButton>("BitBtn4")->click();
    EXPECT_TRUE(Calculationform->isVisible());
    EXPECT_EQ(Calculationform->pos(), Form1->pos());
    EXPECT_EQ(Calculationform->size(), Form1->size());
    EXPECT_FALSE(Calculationform->calc.CalculationstabEnabled);   // no calculation started
}

TEST_F(MainWindowTest, VersionLabelShowsTheHeatingExampleToDevelopers)
{
    for (UserLevel level : {UserLevel::Customer, UserLevel::Expert, UserLevel::Developer}) {
        auto w = start(level);
        QTest::mouseDClick(Form1->ctl("dspVersionInfo2"), Qt::LeftButton);
        EXPECT_EQ(GraphExample->isVisible(), level == UserLevel::Developer) << level;
        EXPECT_EQ(GraphExample->graphs.Grafiek.series[3].count(), level == UserLevel::Developer ? 401 : 0) << level;
    }
}

TEST_F(MainWindowTest, CalculatorReadsTheVentilatorProfileFields)
{
    auto w = start(UserLevel::Developer);
    BoxCloser closer;
    Form1->StartupTimerTimer();   // loads the default table into the fields and the standard speeds
    Calculationform->StartupTimerTimer();
    for (const QString &t : dialogs().texts()) EXPECT_FALSE(t.contains("not a valid")) << t.toStdString();
    EXPECT_EQ(Calculationform->calc.dspHeaterType.items, QStringList({"Lirea", "Ondara"}));
    EXPECT_FALSE(Calculationform->StandardSpeedText[0][0].isEmpty());

    Ctl::setText(Form1->settingsPages->ventilatorSettingEdit(5, 2), "64");
    Ctl::setText(Form1->settingsPages->ventilatorSettingEdit(6, 4), "99");
    EXPECT_EQ(Calculationform->calc.activatorSettingText(5, 2), "64");
    EXPECT_EQ(Calculationform->calc.activatorSettingText(6, 4), "99");
    // Without the fields, the standard texts stand in.
    MainHooks::instance().ventilatorSettingEdit = nullptr;
    Calculationform->StandardSpeedText[3][1] = "70";
    EXPECT_EQ(Calculationform->calc.activatorSettingText(6, 3), "70");
}

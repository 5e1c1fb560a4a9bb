/*
 * Drives the message window through its life: created hidden, filled and shown by report, hidden
 * by hideReport, the Exit button or the close box, and shown again by showReport. The first test
 * fixes the colours of four states as BGR numbers, and later tests compare the memo's background
 * with the same numbers through toBgr. Hiding does not destroy the window, so one object serves
 * many reports.
 */
#include "Colors.h"
#include "MessageWindow.h"
#include "TestSupport.h"
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(MessageWindow, ColoursOfTheStates)
{
    EXPECT_EQ(messageColour(MessageState::Busy), 0x00FFFFu);
    EXPECT_EQ(messageColour(MessageState::Failed), 0x0000FFu);
    EXPECT_EQ(messageColour(MessageState::Differences), 0xAFB9EDu);
    EXPECT_EQ(messageColour(MessageState::Done), 0xEBFFDFu);
}

TEST(MessageWindow, StartsHiddenAndYellow)
{
    TForm3 w;
    EXPECT_EQ(w.windowTitle(), "Message");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(toBgr(w.Memo1->palette().color(QPalette::Base)), 0x00FFFFu);
    EXPECT_FALSE(w.Memo1->isReadOnly());
    EXPECT_EQ(w.btnExit->text(), "Exit");
    EXPECT_EQ(w.size(), QSize(586, 326));
    EXPECT_FALSE(w.bExitPressed);
}

TEST(MessageWindow, ReportReplacesTextAndColourInPlace)
{
    TForm3 w;
    w.report(MessageState::Busy, {"Reading EEProm data started ...", "Timeout 30 seconds..."});
    EXPECT_TRUE(w.isVisible());
    // One string with two line breaks comes back from reportLines as three lines, so a report may
    // pass its text whole or as a list.
    w.report(MessageState::Failed, {"Attention!\r\nCommand was not completed Write to EEPron FAILED.\r\nPleas try again!"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(toBgr(w.Memo1->palette().color(QPalette::Base)), 0x0000FFu);
    EXPECT_EQ(w.reportLines(),
              QStringList({"Attention!", "Command was not completed Write to EEPron FAILED.", "Pleas try again!"}));
    w.hideReport();
    EXPECT_FALSE(w.reportShown());
}

TEST(MessageWindow, ExitHidesAndSetsTheFlagTheCloseBoxOnlyHides)
{
    TForm3 w;
    w.report(MessageState::Done, {"x"});
    QTest::mouseClick(w.btnExit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.exitPressed());   // stays set until a comparison clears it

    // The flag is cleared by hand, so finding it false after close shows that the close box leaves
    // it alone.
    w.setExitPressed(false);
    w.showReport();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.exitPressed());
    w.showReport();                 // not destroyed: a later report shows it again
    EXPECT_TRUE(w.isVisible());
}

TEST(MessageWindow, OpensCentredOnTheMainWindow)
{
    QWidget main;
    main.setGeometry(100, 80, 1000, 700);
    main.show();
    TForm3 w(&main);
    w.showReport();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return w.isVisible(); }));
    // Two pixels are allowed because halving odd frame sizes rounds.
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - main.frameGeometry().center().x()), 2);
    EXPECT_LE(std::abs(w.frameGeometry().center().y() - main.frameGeometry().center().y()), 2);
}

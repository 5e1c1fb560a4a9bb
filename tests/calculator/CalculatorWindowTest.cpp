// The calculator and example graph windows: what the user's actions do through the controls,
// the charts drawn, the cross-hair read-out and printing.
#include "CalculationForm.h"
#include "ChartView.h"
#include "GraphExampleForm.h"
#include "Numbers.h"
#include "PdfText.h"
#include "TestSupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using TestSupport::dialogs;

namespace {
// A text missing from the list ends only this helper, as a fatal assertion leaves just the
// function it stands in; the test goes on with the old choice.
void userPicks(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

// Delivers the focus-out event directly, so the field's leaving code runs even when the window
// system has not made the window active. The focus itself does not move.
void leave(QLineEdit *e)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e, &out);
}

// Selecting the old text first makes the first key replace it. The keys arrive one at a time, so
// filters and limits act on each step.
void typeInto(QLineEdit *e, const QString &keys)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, keys);
}

// The position is in the widget's own coordinates; the real pointer stays where it is.
void moveMouse(QWidget *w, int x, int y)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
}

// Shows the real window and starts it up as the program would, with the profile texts supplied by
// the test. It runs in a temporary current folder, where the printing test finds its PDF files.
class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog service is shared by the whole run, so requests from earlier tests are
        // dropped first.
        dialogs().clear();
        form = std::make_unique<TCalculationform>();
        form->setActivatorSettingText([this](int row, int column) {
            ++providerCalls;
            return profile[row - 5][column];
        });
        form->resize(1207, 683);
        form->show();
        QApplication::processEvents();
        // Called directly, after the profile source is set, because the start-up reads the speeds
        // from it.
        form->StartupTimerTimer();
    }
    void choose(const QString &family, const QString &type, const QString &height, const QString &length)
    {
        userPicks(form->dspHeaterType, family);
        userPicks(form->dspTypeSelection, type);
        userPicks(form->dspHeight, height);
        userPicks(form->dspLength, length);
    }
    ChartView *showChartPage(Calculator::Chart chart)
    {
        form->Calculationstab->setCurrentIndex(1);
        // The flow chart is on page 4; the other charts use their own number as the page.
        form->PageControl2->setCurrentIndex(chart == Calculator::Flow ? 4 : int(chart));
        QApplication::processEvents();
        ChartView *v = form->charts[size_t(chart)];
        // Lays the axes out at the size now shown, so that a test can turn axis values into
        // pixels.
        v->replot();
        return v;
    }

    // Declared before form, so the window is destroyed while the folder still exists.
    TestSupport::StartFolder folder;
    std::unique_ptr<TCalculationform> form;
    QString profile[2][5] = {{"63", "72", "63", "72", "82"}, {"60", "75", "55", "70", "100"}};
    int providerCalls = 0;
};

// Counts calls for profile texts to count recalculations: one load reads 2 profiles x 5 texts =
// 10. The counter is set to 0 just before each action, so 20 would mean that a control written by
// the program had started a second run.
TEST_F(CalculatorWindow, UserChoicesRunOneRecalculationEach)
{
    EXPECT_EQ(form->dspHeaterType->count(), 2);
    userPicks(form->dspHeaterType, "Ondara");
    userPicks(form->dspTypeSelection, "QV25 PRO");
    EXPECT_EQ(form->dspTypeBatt->text(), "26");
    userPicks(form->dspHeight, "035");
    EXPECT_FALSE(form->Calculationstab->isEnabled());
    providerCalls = 0;
    userPicks(form->dspLength, "120");
    EXPECT_EQ(providerCalls, 10);   // one model load: the units box written by the recalculation fires nothing
    EXPECT_TRUE(form->Calculationstab->isEnabled());
    // isHidden tells the control's own state, whichever page is in front.
    EXPECT_TRUE(form->dspNtalUnitsSelection->isHidden());
    EXPECT_FALSE(form->dspActivatorUnits->isHidden());
    EXPECT_EQ(form->dspActivatorUnits->currentText(), "2");
    EXPECT_EQ(form->dspSpeed[2]->text(), "55");
    EXPECT_TRUE(dialogs().requests.isEmpty());

    providerCalls = 0;
    userPicks(form->dspActivatorUnits, "3");
    EXPECT_EQ(providerCalls, 10);
    ASSERT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(dialogs().requests[0].caption, "ATTENTION");
    EXPECT_EQ(form->dspNtalUnitsSelection->text(), "3");

    providerCalls = 0;
    form->Button2->click();
    EXPECT_EQ(providerCalls, 10);
    // Still the one request from before: returning to 2 units brings no further message.
    EXPECT_EQ(dialogs().requests.size(), 1);
    EXPECT_EQ(form->dspActivatorUnits->currentText(), "2");
}

// Checks act while keys are typed, and the coupling and recalculation follow when a field is left.
// The index into temperature is the same tag the calculator uses for its decimal fields.
TEST_F(CalculatorWindow, TypingIsFilteredAndLeavingRecalculates)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    QLineEdit *inlet = form->temperature[1], *outlet = form->temperature[2], *room = form->temperature[3];
    typeInto(outlet, "99");
    // Above the maximum of 98.0, so the text is replaced at once, before the field is left.
    EXPECT_EQ(outlet->text(), "98.0");
    typeInto(room, "2a1,5");
    // The letter is dropped and the comma becomes a point.
    EXPECT_EQ(room->text(), "21.5");
    QTest::keyClicks(room, "7");   // past the field's four characters
    EXPECT_EQ(room->text(), "21.5");
    EXPECT_EQ(room->toolTip(), "Minimum value = 5.0\r\nMaximum value = 50.0");

    typeInto(inlet, "50");
    providerCalls = 0;
    leave(inlet);
    EXPECT_EQ(inlet->text(), "50.0");
    // The outlet is held at least 2 below the inlet: 50 - 2 = 48.
    EXPECT_EQ(outlet->text(), "48.0");
    EXPECT_EQ(providerCalls, 10);
    EXPECT_EQ(form->dspStaticPower->text(), form->calc.dspStaticPower.text);

    // A point alone in the outlet brings the conversion message and no recalculation.
    typeInto(outlet, ".");
    EXPECT_EQ(dialogs().texts().value(0), "'.' is not a valid floating point value");
    providerCalls = 0;
    leave(outlet);
    EXPECT_EQ(providerCalls, 0);

    // Speed fields: read-only unless typed by hand; 130 becomes 120 at once.
    EXPECT_TRUE(form->dspSpeed[2]->isReadOnly());
    // Button 2 is manual input, which unlocks Speed 1 to 3.
    form->SpeedValuesSelection->button(2)->click();
    EXPECT_FALSE(form->dspManualInputPanel->isHidden());
    EXPECT_FALSE(form->dspSpeed[2]->isReadOnly());
    typeInto(form->dspSpeed[2], "130");
    EXPECT_EQ(form->dspSpeed[2]->text(), "120");
}

// The limit on typed characters must not cut texts the program writes itself, such as "100.0" with
// its five. After each kind of change the field and the calculator's own text must still agree.
TEST_F(CalculatorWindow, TemperatureFieldsShowWhatTheChecksHold)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    QLineEdit *inlet = form->temperature[1], *outlet = form->temperature[2], *room = form->temperature[3];
    auto same = [this](int tag) { return form->temperature[size_t(tag)]->text() == form->calc.decimalField(tag).text; };

    // The maximum comes in whole, longer than the four characters one may type.
    typeInto(inlet, "150");
    EXPECT_EQ(inlet->text(), "100.0");
    // The field is full, so the key is refused and the value stays whole.
    QTest::keyClicks(inlet, "1");
    EXPECT_EQ(inlet->text(), "100.0");
    leave(inlet);
    EXPECT_EQ(inlet->text(), "100.0");

    // Written by the coupling into a field that has a limit already.
    typeInto(inlet, "60");
    leave(inlet);
    EXPECT_EQ(outlet->text(), "58.0");
    typeInto(outlet, "98");
    // The coupling works upwards too: the outlet at 98 raises the inlet from 60 to 98 + 2 = 100.
    leave(outlet);
    EXPECT_EQ(inlet->text(), "100.0");

    // A field not checked yet has no limit: the fifth character typed stays, a sixth does not.
    room->setFocus();
    // Puts the cursor behind "20.0" without selecting anything, so the next key is added and does
    // not replace the text.
    room->end(false);
    QTest::keyClicks(room, "6");
    EXPECT_EQ(room->text(), "20.06");
    QTest::keyClicks(room, "7");
    EXPECT_EQ(room->text(), "20.06");
    for (int tag = 1; tag <= 6; ++tag) EXPECT_TRUE(same(tag)) << tag;
    leave(room);
    // Leaving rounds to one decimal, 20.06 to 20.1, which fits the four characters again.
    EXPECT_EQ(room->text(), "20.1");
    EXPECT_TRUE(dialogs().requests.isEmpty());
}

TEST_F(CalculatorWindow, ChartsAndCrossHairReadOut)
{
    choose("Ondara", "QV20 PRO", "050", "120");
    ChartView *rpm = showChartPage(Calculator::Rpm);
    EXPECT_EQ(rpm->graph(0)->dataCount(), 80);
    EXPECT_TRUE(form->charts[Calculator::Coolpower]->isHidden());

    form->showValues[Calculator::Rpm]->click();
    // One box switches the read-out for all charts, so the others follow the click.
    for (QCheckBox *b : form->showValues) EXPECT_TRUE(b->isChecked());
    const int y = rpm->axisRect()->rect().center().y();
    // The axis counts points, not percent: 23.3 lies nearest to point 23, which is 63 % or 6.3 V.
    const int x = int(std::lround(rpm->xAxis->coordToPixel(23.3)));
    ASSERT_EQ(rpm->pointAt(x), 23);
    moveMouse(rpm, x, y);
    EXPECT_TRUE(rpm->crossShown());
    const QString value = Numbers::formatFloat("0.00", double(form->calc.model.rpm(0, 6.3)));
    EXPECT_EQ(rpm->graph(0)->name(), value);
    EXPECT_TRUE(rpm->legend->visible());

    moveMouse(rpm, 1, 1);   // outside the plotting area
    EXPECT_FALSE(rpm->crossShown());
    // Leaving the plotting area hides the cross but keeps the last value in the legend.
    EXPECT_EQ(rpm->graph(0)->name(), value);

    // Clicked on another chart's page, it switches the read-out off here as well; the same mouse
    // move now shows no cross.
    form->showValues[Calculator::Sound]->click();
    for (QCheckBox *b : form->showValues) EXPECT_FALSE(b->isChecked());
    moveMouse(rpm, x, y);
    EXPECT_FALSE(rpm->crossShown());
}

// Prints through the window's buttons and reads the resulting PDF back. With a printer installed
// the output would not go to these files, so the test is skipped there.
TEST_F(CalculatorWindow, PrintsChartsReadablyOnLandscapePages)
{
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
    choose("Ondara", "QV20 PRO", "050", "120");
    const auto before = form->printer().pageLayout().orientation();
    const QString sound = folder.file("Sound.pdf");
    // At the printer's own resolution and at the fine one a printer may be set up for.
    for (const int dpi : {form->printer().resolution(), 1200}) {
        SCOPED_TRACE(dpi);
        form->printer().setResolution(dpi);
        // Otherwise the file from the first resolution could pass for the result of the second.
        QFile::remove(sound);
        form->BitBtn7->click();
        EXPECT_TRUE(TestSupport::readableChart(
            sound, "Soundpressure level (dB(A)) in function of speed (%)",
            {"HXQ PRO : Ondara with 2 Activator('s) type QV20 PRO Height 050cm Length 120cm Heater type : 21",
             "Speed (%)", "Soundpressure level (dB(A))", "40", "115"}));
        // The page comes out landscape, yet the printer must have its own orientation and
        // resolution back afterwards.
        EXPECT_EQ(form->printer().pageLayout().orientation(), before);
        EXPECT_EQ(form->printer().resolution(), dpi);
    }

    // The hidden cooling chart prints its "Show all" curves.
    form->BitBtn1->click();
    form->BitBtn6->click();
    EXPECT_TRUE(TestSupport::readableChart(folder.file("Coolpower.pdf"), "Coolpower (Q) in function of speed (%)",
                                           {"Delta t 4", "Delta t 12", "Coolpower (Q in watt)"}));
    EXPECT_TRUE(dialogs().requests.isEmpty());
}

TEST_F(CalculatorWindow, PanelsCentredOnResize)
{
    form->resize(1200, 760);
    QApplication::processEvents();
    // With 1200 across, the 940 wide panel starts at 130. The outputs panel is centred in the tab
    // control's width instead.
    EXPECT_EQ(form->PanelSelection->x(), (1200 - 940) / 2);
    EXPECT_EQ(form->PanelOutputs->x(), (form->Calculationstab->width() - 940) / 2);
}

TEST(GraphExampleWindow, DrawsAndReadsOut)
{
    TGraphExample w;
    w.resize(1000, 600);
    w.show();
    QApplication::processEvents();
    w.Button1Click();
    ChartView *chart = w.Grafiek;
    EXPECT_EQ(chart->graph(3)->dataCount(), 401);
    EXPECT_FALSE(chart->graph(6)->visible());
    EXPECT_EQ(chart->yAxis->range().upper, 70);

    // Without "Show values" the legend gives names and units.
    moveMouse(chart, 5, 5);
    EXPECT_EQ(chart->graph(3)->name(), QString::fromUtf8("Troom (ºC)"));
    w.Grafiekkruis->click();
    // Rounded to a whole pixel, as mouse positions are.
    const int x = int(std::lround(chart->xAxis->coordToPixel(58.2)));
    moveMouse(chart, x, chart->axisRect()->rect().center().y());
    EXPECT_TRUE(chart->crossShown());
    EXPECT_EQ(chart->graph(3)->name(), QString::fromUtf8("Troom 20.10 (ºC)"));
    EXPECT_EQ(chart->graph(4)->name(), "Activator 0.00 0 / 1");
    moveMouse(chart, 1, 1);
    EXPECT_FALSE(chart->crossShown());
    // As in the calculator's charts, the last values stay when the cross goes.
    EXPECT_EQ(chart->graph(3)->name(), QString::fromUtf8("Troom 20.10 (ºC)"));

    w.BitBtn3->click();
    // BitBtn3 starts the timer, and drawing again with Button1 stops it.
    EXPECT_TRUE(w.graphs.Timer2.isActive());
    w.Button1->click();
    EXPECT_FALSE(w.graphs.Timer2.isActive());
}

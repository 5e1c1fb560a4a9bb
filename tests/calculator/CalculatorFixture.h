/*
 * Starts a calculator for each test and stands in for what surrounds it: the source of the profile
 * texts and the message box, whose calls are recorded. Tests then set fields and call the change
 * handlers, mostly through choose, and read the results from calc.
 */
#pragma once
// A calculator after its start-up, with the main window's ventilator profiles 5 and 6 as texts.
#include "Calculator.h"
#include <QStringList>
#include <gtest/gtest.h>

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(const QStringList &table = {})
    {
        if (!table.isEmpty()) calc.ProductDataFile = table;
        // Replacing calc drops both callbacks, so a test that does so calls start again. Rows come
        // in as 5 and 6 and map to profile[0] and profile[1].
        calc.activatorSettingText = [this](int row, int column) {
            ++providerCalls;
            return profile[row - 5][column];
        };
        calc.messageBox = [this](const QString &text, const QString &caption) { messages << caption + ": " + text; };
        calc.StartupTimerTimer();
    }
    void choose(const QString &family, const QString &type, const QString &height, const QString &length)
    {
        // The order matters: a new family empties the type, height and length chosen before.
        calc.dspHeaterType.text = family;
        calc.dspHeaterTypeChange();
        calc.dspTypeSelection.text = type;
        calc.dspTypeSelectionChange();
        calc.dspHeight.text = height;
        calc.dspHeightChange();
        calc.dspLength.text = length;
        calc.dspLengthChange();
    }
    template <size_t N> static QStringList texts(const std::array<EditField, N> &fields)
    {
        QStringList out;
        for (const EditField &f : fields) out << f.text;
        return out;
    }

    Calculator calc;
    // COMFORT, BOOST, SPEED1, SPEED2, SPEED3 of profiles 5 and 6.
    QString profile[2][5] = {{"63", "72", "63", "72", "82"}, {"60", "75", "55", "70", "100"}};
    int providerCalls = 0;
    QStringList messages;
};

/*
 * Checks number formatting and parsing that must not depend on the user's locale. Tables of values
 * go through formatFloat and floatToStr, and good and bad texts go through strToInt and
 * strToFloat, where failure means a ConvertError with a fixed message. The last test repeats a few
 * of these under a German locale and then restores the old one.
 */
#include "Numbers.h"
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

TEST(Numbers, PicturesRoundHalfAwayFromZero)
{
    // Zeros before the point set the least width, so "000." turns 5 into 005 but leaves 1000
    // whole. A result that rounds to zero loses its minus sign, as -0.04 does. The double nearest
    // to 1.0005 lies slightly below it and must still give 1.001, so ties are judged on the
    // decimal digits.
    struct Case { const char *picture; double value; const char *expect; } cases[] = {
        {"0", 2.5, "3"},       {"0", -0.5, "-1"},      {"0", 0.49, "0"},        {"0", -2.5, "-3"},
        {"0.", 2.5, "3"},      {"000.", 5, "005"},     {"000.", 1000, "1000"},  {"000.", 254.5, "255"},
        {"0.0", 21.25, "21.3"}, {"0.0", -21.25, "-21.3"}, {"0.0", -0.04, "0.0"}, {"0.0", 9.96, "10.0"},
        {"0.00", 0.125, "0.13"}, {"000.00", double(0.8f), "000.80"}, {"000.00", 123.456, "123.46"},
        {"0.000", 1.0005, "1.001"}, {"0.000", 0, "0.000"}, {"00000", 42, "00042"}, {"00000", 123456.7, "123457"},
        {"0.0", 1e-9, "0.0"},  {"0", 0.6, "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::formatFloat(c.picture, c.value), c.expect) << c.picture << " " << c.value;
}

TEST(Numbers, GeneralFloatForm)
{
    // At most 15 significant digits are shown, which makes the error of 0.8f visible. The exponent
    // form starts at 1E15 and, for small values, below 0.0001.
    struct Case { double value; const char *expect; } cases[] = {
        {double(0.8f), "0.800000011920929"}, {0.8, "0.8"}, {100, "100"}, {-2.5, "-2.5"}, {0, "0"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1e15, "1E15"}, {1e14, "100000000000000"}, {21.3, "21.3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::floatToStr(c.value), c.expect) << c.value;
}

TEST(Numbers, ParsingAndMessages)
{
    EXPECT_EQ(Numbers::strToInt("42"), 42);
    EXPECT_EQ(Numbers::strToInt(" -7"), -7);
    // A dollar sign marks hexadecimal: FF is 15 * 16 + 15 = 255.
    EXPECT_EQ(Numbers::strToInt("$FF"), 255);
    EXPECT_DOUBLE_EQ(Numbers::strToFloat(" 21.5 "), 21.5);
    EXPECT_DOUBLE_EQ(Numbers::strToFloat("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(Numbers::strToFloat("1E3"), 1000);
    // A leading space is accepted above, but a trailing one is refused here. 99999999999 is
    // refused because it does not fit in 32 bits.
    for (const char *bad : {"", "x", "1.5", "12 ", "99999999999", "--1"}) {
        try {
            Numbers::strToInt(bad);
            // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the
            // test.
            ADD_FAILURE() << bad;
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
    for (const char *bad : {"", "abc", "1,5", "1.2.3", "e5", "nan", "1e"}) {
        try {
            Numbers::strToFloat(bad);
            ADD_FAILURE() << bad;
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
        }
    }
}

// The system locale (',' as decimal separator) must change nothing.
TEST(Numbers, IgnoresCommaLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *had = std::setlocale(LC_ALL, nullptr);
    // The text behind the pointer may be overwritten by the next setlocale call, so it is copied
    // first.
    const std::string savedC = had ? had : "C";
    // A null result means that the locale is not installed, and the C locale then stays as it was.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(Numbers::formatFloat("0.0", 21.25), "21.3");
    EXPECT_EQ(Numbers::floatToStr(0.5), "0.5");
    EXPECT_DOUBLE_EQ(Numbers::strToFloat("2.5"), 2.5);
    EXPECT_THROW(Numbers::strToFloat("2,5"), ConvertError);
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked with the Qt locale only";
}

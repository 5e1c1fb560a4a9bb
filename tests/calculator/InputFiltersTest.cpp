// The numeric input checks: filtering, limits, coupled temperature pairs, caret rule and hints.
#include "InputFilters.h"
#include <gtest/gtest.h>

using InputFilters::Moment;

namespace {
// The six temperature fields by tag, at their values when the window is created.
struct Temps {
    // Slot 0 stays unused so that a tag is also its index.
    NumericField f[7];
    Temps()
    {
        const char *init[] = {"", "75.0", "65.0", "20.0", "19.0", "17.0", "26.0"};
        for (int t = 1; t <= 6; ++t) f[t].text = init[t];
    }
    // The pointers lead into this object, so changes made by a check appear in f, and the object
    // must outlive the call.
    InputFilters::DecimalFields fields() { return {nullptr, &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]}; }
    // Puts text into a field with the caret at its end and runs the check.
    QString check(int tag, const QString &text, Moment m)
    {
        f[tag].text = text;
        int caret = int(text.size());
        return InputFilters::checkDecimal(fields(), tag, caret, m);
    }
};
}

TEST(InputFilters, DecimalValuesAndCoupling)
{
    // Leaving a field moves its partner when the gap gets too small, 2 for the heating pair and
    // 0.5 for the cooling pair. Inlet 50 against outlet 65 pulls the outlet to 48.0; cooling inlet
    // 18.6 against return 19.0 pushes the return to 19.1. The cooling room is raised itself, to
    // return 19.0 + 1. Typing leaves the partner alone, since a half-typed number would drag it
    // along.
    const struct {
        const char *what;
        int tag;
        const char *typed;
        Moment moment;
        int other;              // the field that may change with it
        const char *own, *otherAfter;
    } cases[] = {
        {"inlet 50 below outlet + 2", 1, "50", Moment::Leaving, 2, "50.0", "48.0"},
        {"inlet 20: outlet from 32", 1, "20", Moment::Leaving, 2, "32.0", "30.0"},
        {"outlet 74 near inlet 75", 2, "74", Moment::Leaving, 1, "74.0", "76.0"},
        {"outlet 72 leaves inlet", 2, "72", Moment::Leaving, 1, "72.0", "75.0"},
        {"outlet 99 while typing", 2, "99", Moment::Typing, 1, "98.0", "75.0"},
        {"cooling inlet 18.6", 5, "18.6", Moment::Leaving, 4, "18.6", "19.1"},
        {"cooling return 17.2", 4, "17.2", Moment::Leaving, 5, "17.2", "16.7"},
        {"cooling room below the water + 1", 6, "18", Moment::Leaving, 5, "20.0", "17.0"},
        {"cooling room 18 while typing stays", 6, "18", Moment::Typing, 5, "18", "17.0"},
        {"comma becomes point", 3, "21,5", Moment::Typing, 1, "21.5", "75.0"},
        {"letter dropped at once", 3, "21a", Moment::Typing, 1, "21", "75.0"},
        {"point alone in room", 3, ".", Moment::Typing, 1, "5.0", "75.0"},
        {"point alone in inlet", 1, ".", Moment::Typing, 2, "32.0", "65.0"},
        {"1.2.3 becomes the minimum", 3, "1.2.3", Moment::Leaving, 1, "5.0", "75.0"},
        {"six characters cut to four", 3, "123456", Moment::Typing, 1, "50.0", "75.0"},
        {"inlet above maximum", 1, "101", Moment::Typing, 2, "100.0", "65.0"},
    };
    for (const auto &c : cases) {
        // Each case starts from fresh fields, because a check can change the partner too.
        Temps t;
        EXPECT_EQ(t.check(c.tag, QString::fromLatin1(c.typed), c.moment), QString()) << c.what;
        EXPECT_EQ(t.f[c.tag].text, c.own) << c.what;
        EXPECT_EQ(t.f[c.other].text, c.otherAfter) << c.what;
    }
}

TEST(InputFilters, ConversionErrorsLeaveTheField)
{
    Temps t;
    // A lone point is an error in this field, whereas the inlet and room cases above turn it into
    // the minimum. The check ends before the hint is switched on.
    EXPECT_EQ(t.check(2, ".", Moment::Typing), "'.' is not a valid floating point value");
    EXPECT_EQ(t.f[2].text, ".");
    EXPECT_FALSE(t.f[2].hintOn);
    t.f[4].text = "";
    // The typed 30 is valid; the error comes from field 4, which the room check has to read for
    // its lower limit.
    EXPECT_EQ(t.check(6, "30", Moment::Typing), "'' is not a valid floating point value");
    Temps u;
    u.f[2].text = "x";
    EXPECT_EQ(u.check(1, "70", Moment::Leaving), "'x' is not a valid floating point value");
    // A completed check would have written 70.0, so the bare 70 shows that nothing was stored.
    EXPECT_EQ(u.f[1].text, "70");
}

TEST(InputFilters, CaretAtTheStartChecksNothing)
{
    Temps t;
    t.f[1].text = "5x";
    int caret = 0;   // the whole text selected, or an emptied field
    EXPECT_EQ(InputFilters::checkDecimal(t.fields(), 1, caret, Moment::Leaving), QString());
    EXPECT_EQ(t.f[1].text, "5x");
    // The length limit is still unset, so the check returned before doing anything at all.
    EXPECT_EQ(t.f[1].maxLength, 0);
    EXPECT_FALSE(t.f[1].hintOn);

    // A letter typed in the middle goes, the caret stays where it was typed.
    t.f[3].text = "2a1";
    // The caret stands behind the letter; removing it shifts the caret from 2 to 1, between the
    // two digits.
    caret = 2;
    EXPECT_EQ(InputFilters::checkDecimal(t.fields(), 3, caret, Moment::Typing), QString());
    EXPECT_EQ(t.f[3].text, "21");
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(t.f[3].maxLength, 4);
    EXPECT_EQ(t.f[3].hint, "Minimum value = 5.0\r\nMaximum value = 50.0");
    Temps h;
    h.check(1, "80", Moment::Typing);
    EXPECT_EQ(h.f[1].hint, "Minimum value = 32.0\r\nMaximum value = 100.0");
}

TEST(InputFilters, SpeedFields)
{
    // The maximum of 120 applies while typing, but the minimum of 50 only on leaving, or the first
    // digit of 100 would be replaced at once. A dropped point joins the digits, so 8.5 becomes 85,
    // and a text with no digits left becomes the minimum. Note that 1234 ends as 12, not as 123
    // capped to 120.
    const struct {
        const char *typed;
        Moment moment;
        const char *after;
    } cases[] = {
        {"130", Moment::Typing, "120"}, {"40", Moment::Typing, "40"},  {"40", Moment::Leaving, "50"},
        {"7a", Moment::Typing, "7"},    {"8.5", Moment::Typing, "85"}, {"1234", Moment::Typing, "12"},
        {"a", Moment::Typing, "50"},    {"95", Moment::Leaving, "95"},
    };
    for (const auto &c : cases) {
        NumericField f;
        f.text = c.typed;
        int caret = int(f.text.size());
        InputFilters::checkInteger(f, 2, caret, c.moment);
        EXPECT_EQ(f.text, c.after) << c.typed;
        EXPECT_EQ(f.maxLength, 3);
        EXPECT_EQ(f.hint, "Minimum value = 50\r\nMaximum value = 120");
    }
    NumericField f;
    f.text = "4x";
    int caret = 0;
    InputFilters::checkInteger(f, 2, caret, Moment::Leaving);
    EXPECT_EQ(f.text, "4x");      // caret at the start: only the limits and the hint
    // Here the decimal check differs: with the caret at the start it leaves the hint off.
    EXPECT_TRUE(f.hintOn);
}

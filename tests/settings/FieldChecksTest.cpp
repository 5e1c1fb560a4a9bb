/*
 * Checks the input rules of the setting fields by calling plain functions, without building a
 * window. The tests go from the limits that a field gets, through the hint texts made from those
 * limits, to the correction of a text while it is typed or when the field is left. The correction
 * tests look their limits up through the same functions that the first test pins down, so a
 * changed limit shows up in both places. The last two tests cover the pipe system rule and the
 * sorting of memory map entries into field kinds.
 */
#include "FieldChecks.h"
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace FieldChecks;

TEST(FieldLimits, ByTagLevelAndPowerSupply)
{
    using enum UserLevel;
    // The tag alone does not settle the range. Tag 1 ends at 97 with 24 W and at 90 with 40 W,
    // while tag 91 goes from 1 to 8 in one digit for a customer and from 5 to 120 in three digits
    // for a developer.
    struct Case { int tag; UserLevel level; PowerSupply supply; double min, max; int len; } cases[] = {
        {1, Customer, PowerSupply::Watt24, 51, 97, 3},   {1, Expert, PowerSupply::Watt40, 51, 90, 3},
        {2, Customer, PowerSupply::Watt40, 51, 120, 3},  {3, Customer, PowerSupply::Watt24, 51, 94, 3},
        {4, Customer, PowerSupply::Watt40, 51, 79, 3},   {5, Customer, PowerSupply::Watt24, 5, 240, 3},
        {10, Expert, PowerSupply::Watt24, 50, 70, 2},    {12, Customer, PowerSupply::Watt24, 50, 120, 3},
        {20, Customer, PowerSupply::Watt24, 1, 127, 3},  {91, Customer, PowerSupply::Watt24, 1, 8, 1},
        {43, Customer, PowerSupply::Watt24, 0, 65000, 5}, {91, Developer, PowerSupply::Watt24, 5, 120, 3},
        {1, Developer, PowerSupply::Watt40, 5, 120, 3},  {20, DeveloperSolmara, PowerSupply::Watt24, 1, 127, 3},
    };
    for (const Case &c : cases) {
        const Limits l = integerLimits(c.tag, c.level, c.supply);
        EXPECT_EQ(l.minimum, c.min) << c.tag << " " << c.level;
        EXPECT_EQ(l.maximum, c.max) << c.tag << " " << c.level;
        EXPECT_EQ(l.maxLength, c.len) << c.tag << " " << c.level;
    }
    // Tags are looked up separately for decimal fields: tag 5 is 5 to 240 as an integer but -65000
    // to 65000 here. The length counts the decimal point, so "70.0" just fits the 4 characters of
    // tag 6.
    struct DCase { int tag; UserLevel level; double min, max; int len; } dcases[] = {
        {6, Customer, 10, 70, 4},  {8, Expert, 8, 70, 4},       {9, Customer, 0.2, 5, 3},  {10, Customer, 25, 85, 4},
        {13, Customer, 5, 10, 4},  {14, Customer, 1, 4, 3},     {41, Customer, 0.2, 5, 3}, {88, Customer, 0.1, 99, 4},
        {89, Customer, 0, 5, 3},   {5, Customer, -65000, 65000, 5}, {6, Developer, 0, 120, 4},
    };
    for (const DCase &c : dcases) {
        const Limits l = decimalLimits(c.tag, c.level);
        // Limits such as 0.2 and 0.1 have no exact binary form, so they are compared with a
        // tolerance; the integer limits above are whole numbers and can be compared exactly.
        EXPECT_DOUBLE_EQ(l.minimum, c.min) << c.tag;
        EXPECT_DOUBLE_EQ(l.maximum, c.max) << c.tag;
        EXPECT_EQ(l.maxLength, c.len) << c.tag;
    }
}

TEST(FieldLimits, Hints)
{
    // The hint is built from the limits alone, so the unit counts for 24 W and 40 W must follow
    // from them. They appear for tag 1 below developer level and are absent for tag 5 and for the
    // developer. The whole text is compared, including the trailing line break that integer hints
    // have and decimal hints lack.
    EXPECT_EQ(integerHint(integerLimits(1, UserLevel::Customer, PowerSupply::Watt40)),
              "Minimum value = 51\r\nMaximum value = 90\r\nMaximum 8 units QV16 \r\nMaximum 8 Units QV20");
    EXPECT_EQ(integerHint(integerLimits(1, UserLevel::Customer, PowerSupply::Watt24)),
              "Minimum value = 51\r\nMaximum value = 97\r\nMaximum 6 units QV16 \r\nMaximum 5 Units QV20");
    EXPECT_EQ(integerHint(integerLimits(5, UserLevel::Expert, PowerSupply::Watt24)), "Minimum value = 5\r\nMaximum value = 240\r\n");
    EXPECT_EQ(integerHint(integerLimits(1, UserLevel::Developer, PowerSupply::Watt24)), "Minimum value = 5\r\nMaximum value = 120\r\n");
    EXPECT_EQ(decimalHint(decimalLimits(9, UserLevel::Customer)), "Minimum value = 0.2\r\nMaximum value = 5.0");
    EXPECT_EQ(decimalHint(decimalLimits(6, UserLevel::Customer)), "Minimum value = 10.0\r\nMaximum value = 70.0");
}

namespace {
enum Kind { Int, Dec };
// One call and its expected outcome. The rows do not build on each other: each passes its own text
// and caret, even where they read like successive keystrokes.
struct Step {
    Kind kind;
    int tag;
    UserLevel level;
    PowerSupply supply;
    const char *text;
    int caret;
    bool leaving;
    const char *expect;   // nullptr: the text is not set
    // Checked only when a text is expected; in the nullptr rows the 0 is just a filler.
    int expectCaret;
    // The expected "changed" mark. It is false in each leaving row, and also when typed text is
    // replaced by the minimum because no number is left; typed text cut back to the maximum keeps
    // the mark, as with 250 becoming 240.
    bool salmon;
};
}

TEST(FieldChecks, TypedAndLeftText)
{
    using enum UserLevel;
    const PowerSupply W24 = PowerSupply::Watt24, W40 = PowerSupply::Watt40;
    const Step steps[] = {
        // "a" into an empty boost time: taken out, then the empty text becomes the minimum
        {Int, 5, Customer, W24, "a", 1, false, "5", 0, false},
        // "2", ",", "5" into a deadband, then leaving
        {Dec, 9, Customer, W24, "2", 1, false, nullptr, 0, true},
        {Dec, 9, Customer, W24, "2,", 2, false, "2.", 2, true},
        {Dec, 9, Customer, W24, "2.5", 3, false, nullptr, 0, true},
        {Dec, 9, Customer, W24, "2.5", 3, true, "2.5", 3, false},
        // a third digit into TSET: 120 > 70.0 at once; leaving "8" gives the minimum
        {Dec, 6, Customer, W24, "12", 2, false, nullptr, 0, true},
        {Dec, 6, Customer, W24, "120", 3, false, "70.0", 0, true},
        {Dec, 6, Customer, W24, "8", 1, true, "10.0", 1, false},
        // program text "99.0", clicked into, then left
        {Dec, 6, Customer, W24, "99.0", 2, true, "70.0", 2, false},
        // program text is never touched: the caret stands at the start
        {Dec, 6, Customer, W24, "99.0", 0, true, nullptr, 0, false},
        {Int, 1, Customer, W24, "255", 0, true, nullptr, 0, false},
        {Int, 5, Customer, W24, "", 0, true, nullptr, 0, false},
        // boost time 200 stays, 250 becomes 240 at once
        {Int, 5, Customer, W24, "200", 3, false, nullptr, 0, true},
        {Int, 5, Customer, W24, "250", 3, false, "240", 0, true},
        // developer level: network ID 3 becomes 5 when left, an autoboost wait time of 9 is kept
        {Int, 20, Developer, W24, "3", 1, true, "5", 0, false},
        {Int, 91, Developer, W24, "9", 1, true, nullptr, 0, false},
        {Int, 91, Customer, W24, "9", 1, false, "8", 0, true},
        // the 40 W limit of a row-1 comfort speed, for an edited field
        {Int, 1, Customer, W40, "95", 2, true, "90", 0, false},
        {Int, 1, Customer, W24, "95", 2, true, nullptr, 0, false},
        // a character in the middle goes, the caret steps back
        {Int, 12, Customer, W24, "6x5", 2, false, "65", 1, true},
        // pasted text: every character that is not allowed goes; a short text puts the caret at 0
        {Int, 12, Customer, W24, "a6b5", 4, false, "65", 0, true},
        {Dec, 88, Customer, W24, "1,2", 1, false, "1.2", 1, true},
        // longer than the maximum length: cut
        {Int, 10, Customer, W24, "555", 3, false, "55", 0, true},
        // not a number: the minimum
        {Dec, 6, Customer, W24, "1.2.", 4, false, "10.0", 0, false},
        {Dec, 89, Customer, W24, ".", 1, true, "0.0", 0, false},
    };
    for (const Step &s : steps) {
        // The decimal limits take no power supply, so that column has no effect in the Dec rows.
        const Limits limits = s.kind == Int ? integerLimits(s.tag, s.level, s.supply) : decimalLimits(s.tag, s.level);
        const Result r = s.kind == Int ? CheckGeheleGetallen(s.text, s.caret, s.leaving, limits)
                                       : CheckKommaGetallen(s.text, s.caret, s.leaving, limits);
        SCOPED_TRACE(::testing::Message() << (s.kind == Int ? "int" : "dec") << " tag " << s.tag << " '" << s.text << "' caret "
                                          << s.caret << (s.leaving ? " leaving" : " typed"));
        EXPECT_EQ(r.textSet, s.expect != nullptr);
        // A result without a set text still carries the input unchanged.
        EXPECT_EQ(r.text, s.expect ? QString(s.expect) : QString(s.text));
        if (s.expect) {
            EXPECT_EQ(r.caret, s.expectCaret);
        }
        EXPECT_EQ(r.changed, s.salmon);
    }
}

TEST(FieldChecks, PipeSystemKeepsTwoOrFour)
{
    // The number counts, not its spelling: "02" is accepted and left as typed. A "3" is a number
    // the field cannot take, so it becomes 2 and still gets the mark and the hint, whereas an
    // empty text or "x" becomes 2 with neither.
    struct Case { const char *text; const char *expect; bool salmon; bool hint; } cases[] = {
        {"2", nullptr, true, true}, {"4", nullptr, true, true}, {"02", nullptr, true, true},
        {"3", "2", true, true},     {"", "2", false, false},    {"x", "2", false, false},
    };
    for (const Case &c : cases) {
        const PipeResult r = pipeSystemChange(c.text);
        EXPECT_EQ(r.textSet, c.expect != nullptr) << c.text;
        if (c.expect) {
            EXPECT_EQ(r.text, c.expect) << c.text;
        }
        EXPECT_EQ(r.changed, c.salmon) << c.text;
        EXPECT_EQ(r.hint, c.hint ? PipeSystemHint : QString()) << c.text;
    }
}

TEST(FieldChecks, KindsFollowTheMap)
{
    using EEPromMap::byControl;
    // Columns 5 and 6 lie on either side of the border between decimal and whole-number columns in
    // a temperature row.
    EXPECT_EQ(kindOf(EEPromMap::temperature(0, 5)), FieldKind::Decimal);
    EXPECT_EQ(kindOf(EEPromMap::temperature(0, 6)), FieldKind::Integer);
    EXPECT_EQ(kindOf(EEPromMap::ventilator(3, 2)), FieldKind::Integer);
    EXPECT_EQ(kindOf(*byControl("fHeatingThermostatDeadband")), FieldKind::Decimal);
    EXPECT_EQ(kindOf(*byControl("nMyNetworkID")), FieldKind::Integer);
    EXPECT_EQ(kindOf(*byControl("nAutoboostTime")), FieldKind::Integer);
    // This field has a kind of its own because a minimum and a maximum cannot express "2 or 4 but
    // not 3".
    EXPECT_EQ(kindOf(*byControl("nPipeSystem")), FieldKind::PipeSystem);
    EXPECT_EQ(kindOf(*byControl("nMyNetworkGroupID")), FieldKind::NetworkGroup);
    EXPECT_EQ(kindOf(*byControl("bSendChangeToNetwork")), FieldKind::YesNo);
    EXPECT_EQ(kindOf(*byControl("nAnalogInputMode")), FieldKind::RadioGroup);
}

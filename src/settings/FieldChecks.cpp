/*
 * Decides what a setting field may contain, without touching any widget: text and caret go in, and
 * a result saying what to show comes out for the caller to apply. kindOf selects the check for a
 * setting, and the limits functions give the range and length for its tag. Both number checks then
 * run the same steps: filter the characters, cut to length, convert, and clamp. No state is kept
 * between calls, so typing and leaving are told apart by the leaving argument alone.
 */
#include "FieldChecks.h"
#include "Numbers.h"

namespace FieldChecks {

// The kind follows from how the value is stored, except for the pipe system, which is stored like
// other whole numbers and is recognised by its control name. Renaming that control would turn it
// into a plain integer field.
FieldKind kindOf(const EEPromMap::Setting &s)
{
    using EEPromMap::Encoding;
    switch (s.encoding) {
    case Encoding::WholeAndTenths:
    case Encoding::Tenths: return FieldKind::Decimal;
    case Encoding::Whole: return s.control == QLatin1String("nPipeSystem") ? FieldKind::PipeSystem : FieldKind::Integer;
    case Encoding::Character: return FieldKind::NetworkGroup;
    case Encoding::Switch: return FieldKind::YesNo;
    case Encoding::StartupCode:
    case Encoding::ItemIndex: return FieldKind::RadioGroup;
    }
    // Reached only by a value outside the cases above. As the switch has no default, a compiler
    // can warn when a new encoding is not handled.
    return FieldKind::Integer;
}

// The power supply changes the limits of tags 1 to 4 only, by the upper limit, the hint or both.
// Tag 1 runs from 51 to 90 at 40 W and from 51 to 97 at 24 W.
Limits integerLimits(int tag, UserLevel userLevel, PowerSupply supply)
{
    // Returns before tag and supply are read, so a field such as tag 91, otherwise 1 to 8, also
    // gets 5 to 120 here.
    if (userLevel == UserLevel::Developer) return {5, 120, 3, QString()};
    const bool w40 = supply == PowerSupply::Watt40;
    switch (tag) {
    case 1:
        return {51, w40 ? 90.0 : 97.0, 3,
                w40 ? QStringLiteral("Maximum 8 units QV16 \r\nMaximum 8 Units QV20")
                    : QStringLiteral("Maximum 6 units QV16 \r\nMaximum 5 Units QV20")};
    case 2: return {51, 120, 3, w40 ? QStringLiteral("Maximum 9 Units QV25") : QStringLiteral("Maximum 8 Units QV25")};
    case 3:
        return {51, w40 ? 87.0 : 94.0, 3,
                w40 ? QStringLiteral("Maximum 7 units QV20 PRO") : QStringLiteral("Maximum 4 units QV20 PRO")};
    case 4:
        return {51, w40 ? 79.0 : 87.0, 3,
                w40 ? QStringLiteral("Maximum 8 units QV25 PRO") : QStringLiteral("Maximum 5 units QV25 PRO")};
    case 5: return {5, 240, 3, QString()};
    case 10: return {50, 70, 2, QString()};
    case 12: return {50, 120, 3, QString()};
    case 20: return {1, 127, 3, QString()};
    case 91: return {1, 8, 1, QString()};
    default: return {0, 65000, 5, QString()};
    }
}

// Tags are numbered apart from those of integerLimits: tag 10 is 25.0 to 85.0 here but 50 to 70
// there. The length counts the decimal point, so 4 leaves room for "70.0" and 3 for "5.0".
Limits decimalLimits(int tag, UserLevel userLevel)
{
    if (userLevel == UserLevel::Developer) return {0.0, 120.0, 4, QString()};
    switch (tag) {
    case 6: return {10.0, 70.0, 4, QString()};
    case 8: return {8.0, 70.0, 4, QString()};
    case 9:
    case 11:
    case 12:
    case 40:
    case 41: return {0.2, 5.0, 3, QString()};
    case 10: return {25.0, 85.0, 4, QString()};
    case 13: return {5.0, 10.0, 4, QString()};
    case 14: return {1.0, 4.0, 3, QString()};
    case 88: return {0.1, 99.0, 4, QString()};
    case 89: return {0.0, 5.0, 3, QString()};
    default: return {-65000.0, 65000.0, 5, QString()};
    }
}

namespace {
// The cast drops decimals, which costs nothing as long as integer limits are whole numbers.
QString whole(double v) { return Numbers::intToStr((long long)v); }
QString tenths(double v) { return Numbers::formatFloat(QStringLiteral("0.0"), v); }
// Accepts the ASCII digits only, while QChar::isDigit would also let digits of other scripts
// through.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
}

QString integerHint(const Limits &l)
{
    // The line break before the extra hint is always there, so a hint without extra text ends in
    // CR LF.
    return QStringLiteral("Minimum value = ") + whole(l.minimum) + QStringLiteral("\r\nMaximum value = ") + whole(l.maximum) +
           QStringLiteral("\r\n") + l.extraHint;
}

QString decimalHint(const Limits &l)
{
    return QStringLiteral("Minimum value = ") + tenths(l.minimum) + QStringLiteral("\r\nMaximum value = ") + tenths(l.maximum);
}

namespace {
// Steps shared by both checks: the typed character, the whole text, the maximum length.
// Returns false when the check ends at once (caret at the start).
bool filter(Result &r, int p, const Limits &limits, bool decimal)
{
    if (p <= 0) return false;
    auto allowed = [decimal](QChar c) { return isDigit(c) || (decimal && (c == u',' || c == u'.')); };
    QString &t = r.text;
    // The character before the caret is taken as the one just typed. Removing it first lets the
    // caret stay in place: "12a3" with caret 3 becomes "123" with caret 2. The size test covers a
    // caret beyond the end of the text.
    if (p <= t.size() && !allowed(t[p - 1])) {
        t = t.left(p - 1) + t.mid(p);
        r.caret = p - 1;
        r.textSet = true;
    }
    QString clean;
    // Catches what the first step cannot, such as pasted text, and turns a decimal comma into a
    // point so that the conversion sees one form.
    for (QChar c : t)
        if (allowed(c)) clean += decimal && c == u',' ? QChar(u'.') : c;
    if (clean != t) {
        t = clean;
        // "21,5" with caret 3 becomes "21.5" and keeps its caret; "x12" with caret 3 shrinks to
        // "12", too short for it, and the caret goes to 0.
        r.caret = clean.size() >= p ? p : 0;
        r.textSet = true;
    }
    // Cut before the conversion, so the range check sees the shortened text: with length 3, "1234"
    // is judged as 123.
    if (t.size() > limits.maxLength) {
        t = t.left(limits.maxLength);
        r.caret = 0;
        r.textSet = true;
    }
    return true;
}

// With the default caret 0, a later check of the same field ends at once unless the caret has
// moved, so text put in here is not filtered again.
void put(Result &r, const QString &text, int caret = 0)
{
    r.text = text;
    r.caret = caret;
    r.textSet = true;
}
}

// While typing, only the maximum is enforced, because a low number may be unfinished: "5" must be
// allowed on the way to "51". The minimum waits until the field is left. For tag 1 at 40 W, "95"
// becomes "90" at once, and "7" becomes "51" on leaving.
Result CheckGeheleGetallen(const QString &text, int caret, bool leaving, const Limits &limits)
{
    Result r{text, caret, false, false};
    if (!filter(r, caret, limits, false)) return r;
    int v = 0;
    // Text that does not convert is replaced by the minimum, and the check returns without setting
    // changed.
    if (!Numbers::tryStrToInt(r.text, v)) {
        put(r, whole(limits.minimum));
        return r;
    }
    if (v > limits.maximum) put(r, whole(limits.maximum));
    if (leaving) {
        if (v < limits.minimum) put(r, whole(limits.minimum));
    } else {
        r.changed = true;
    }
    return r;
}

// Works like the integer check while typing, but on leaving it always rewrites the text.
Result CheckKommaGetallen(const QString &text, int caret, bool leaving, const Limits &limits)
{
    Result r{text, caret, false, false};
    if (!filter(r, caret, limits, true)) return r;
    double v = 0;
    if (!Numbers::tryStrToFloat(r.text, v)) {
        put(r, tenths(limits.minimum));
        return r;
    }
    if (!leaving) {
        if (v > limits.maximum) put(r, tenths(limits.maximum));
        r.changed = true;
    } else {
        // Brings the number to one decimal even when it is in range, so "21" becomes "21.0", and
        // passes the caret on instead of resetting it. Doing this during typing would add ".0"
        // after the first digit.
        put(r, tenths(v < limits.minimum ? limits.minimum : v > limits.maximum ? limits.maximum : v), caret);
    }
    return r;
}

// Compares upper-case key codes: 'A' passes, 'Z' does not. The keypad flag matters for digits
// alone.
bool groupKeyKeepsText(int key, bool keypad)
{
    return (key >= 'A' && key <= 'Y') || (key >= '0' && key <= '9' && !keypad);
}

// Takes no caret, so it also acts on text set by the program. This settles after one correction:
// "3" becomes "2", and a second call with "2" sets no text. "x" also becomes "2", but without hint
// or changed.
PipeResult pipeSystemChange(const QString &text)
{
    PipeResult r{text, false, false, QString()};
    int v = 0;
    if (!Numbers::tryStrToInt(text, v)) {
        r.text = QStringLiteral("2");
        r.textSet = true;
        return r;
    }
    r.hint = PipeSystemHint;
    if (v != 2 && v != 4) {
        r.text = QStringLiteral("2");
        r.textSet = true;
    }
    r.changed = true;
    return r;
}

// The first entry is the column title and the rest is the help text, which may be an empty line.
// Other tags give an empty list, so test it before taking the first entry.
QStringList columnHelp(int tag)
{
    switch (tag) {
    case 1: return {QStringLiteral("Tsetpoint"), QStringLiteral("This is the desired temperature in degrees celcius in the room."), QString()};
    case 2:
        return {QStringLiteral("Tmodulate"),
                QStringLiteral("his is the temperature in degrees celcius from where the modulation process of the activators will start.")};
    case 3:
        return {QStringLiteral("Tdeadb"),
                QStringLiteral("The temperature must drop below Tset - Tdeadb before the activators wil start again. This is to prevent "
                               "ON/OFF oscillation")};
    case 4:
        return {QStringLiteral("Twater"),
                QStringLiteral("This is the minimum water temperature in degrees celcius needed for a HXQ operation. It is a "
                               "necessary prerequisite for a start up of the HXQ's. ")};
    case 5:
        return {QStringLiteral("Twater deadb"),
                QStringLiteral("The watertemperature deadband. This is to prevent ON/OFF oscillation of the activator units")};
    case 6:
        return {QStringLiteral("Delta Troom Twater"),
                QStringLiteral("The watertemperature must be X degrees celcius lower than the roomtemperature before refreshment "
                               "operation can start.")};
    case 7: return {QStringLiteral("Boost Que"), QString()};
    case 8: return {QStringLiteral("Boost time"), QString()};
    default: return {};
    }
}

// Any supply other than 24 W gets the 40 W text. The lines end in a lone CR, unlike the CR LF of
// the hints, and the numbers are typed in here, so a change in integerLimits does not reach them.
Capacity capacityMessage(PowerSupply supply)
{
    if (supply == PowerSupply::Watt24)
        return {QStringLiteral("24W Power supply"),
                QStringLiteral("QV16 : max 6 units\rQV20 : max 5 units\rQV25 : max 8 units\rQV20 PRO : max 4 units\rQV25 PRO : max 5 "
                               "units\rQV20 PRO/2 : max 5 units\rQV25 PRO/2 : max x units\r")};
    return {QStringLiteral("40W Power supply"),
            QStringLiteral("QV16 : max 8 units\rQV20 : max 8 units\rQV25 : max 8 units\rQV20 PRO : max 7 units\rQV25 PRO : max 8 "
                           "units\rQV20 PRO/2 : max 8 units\rQV25 PRO/2 : max x units\r")};
}
}

/*
 * Corrects the text, caret, hint and length limit of numeric input fields. Both checks first
 * filter the characters, then shorten the text, and last compare the value with the limits of the
 * field's tag. While typing, a number below the minimum is left alone, because it may be the start
 * of a longer one; it is raised only when the field is left. Leaving a field of a decimal
 * temperature pair can also rewrite its partner.
 */
#include "InputFilters.h"
#include "Numbers.h"
#include <optional>

namespace InputFilters {

namespace {
const QString Decimal1 = QStringLiteral("0.0");

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Removes a character just typed before the caret that `keep` refuses.
template <class Keep> void dropTyped(QString &text, int &caret, Keep keep)
{
    if (caret > 0 && caret <= text.size() && !keep(text[caret - 1])) {
        text.remove(caret - 1, 1);
        --caret;
    }
}

// Rebuilds the text from the characters `map` keeps (a null QChar drops one).
template <class Map> void clean(QString &text, int &caret, Map map)
{
    QString out;
    for (QChar c : text)
        if (const QChar m = map(c); !m.isNull()) out += m;
    if (out != text) {
        text = out;
        if (text.size() < caret) caret = 0;
    }
}

QString hintText(const QString &minimum, const QString &maximum)
{
    return QStringLiteral("Minimum value = ") + minimum + QStringLiteral("\r\nMaximum value = ") + maximum;
}

void setText(NumericField &f, const QString &text, int &caret)
{
    f.text = text;
    caret = int(text.size());
}

QString notFloat(const QString &text) { return QStringLiteral("'%1' is not a valid floating point value").arg(text); }

// The value the partner of a temperature pair takes when `tag` is left; none when it keeps its
// own (and for the room fields).
std::optional<double> coupledValue(int tag, double own, double other)
{
    switch (tag) {
    case 1:   // heating inlet: the outlet stays at least 2 K below
        if (own <= other + 2) return (own < 32 ? 32 : own) - 2;
        break;
    case 2:   // heating outlet: the inlet stays at least 2 K above
        if (own + 2 > other) return own + 2;
        break;
    case 4:   // cooling return: the inlet stays at least 0.5 K below
        if (own <= other + 0.5) return own - 0.5;
        break;
    case 5:   // cooling inlet: the return stays at least 0.5 K above
        if (own > other - 0.5) return own + 0.5;
        break;
    }
    return std::nullopt;
}

int partner(int tag)
{
    switch (tag) {
    case 1: return 2;
    case 2: return 1;
    case 4: return 5;
    case 5: return 4;
    default: return 0;
    }
}
}

// Tag 6 reads fields 4 and 5, and leaving a paired field reads its partner, without a null test,
// so those entries must be set.
QString checkDecimal(const DecimalFields &fields, int tag, int &caret, Moment moment)
{
    if (tag < 1 || tag > 6 || !fields[size_t(tag)]) return {};
    NumericField &f = *fields[size_t(tag)];
    if (caret <= 0) return {};

    dropTyped(f.text, caret, [](QChar c) { return isDigit(c) || c == u',' || c == u'.'; });
    clean(f.text, caret, [](QChar c) { return isDigit(c) || c == u'.' ? c : c == u',' ? QChar(u'.') : QChar(); });
    // Five characters pass, as 100.0 needs them; a longer text is cut to four, so "123.45" becomes
    // "123.".
    if (f.text.size() > 5) {
        f.text = f.text.left(4);
        if (caret > 4) caret = 4;
    }

    Limits lim;
    switch (tag) {
    case 1: lim = {32, 100, 4}; break;
    case 2: lim = {25, 98, 4}; break;
    case 3: lim = {5, 50, 4}; break;
    case 4: lim = {6, 50, 4}; break;
    case 5: lim = {4, 50, 4}; break;
    // The room must be at least 1 K warmer than the warmer of the two water temperatures: return
    // 12 and inlet 7 give a minimum of 13.
    case 6: {
        double ret = 0, inlet = 0;
        if (!Numbers::tryStrToFloat(fields[4]->text, ret)) return notFloat(fields[4]->text);
        if (!Numbers::tryStrToFloat(fields[5]->text, inlet)) return notFloat(fields[5]->text);
        lim = {(inlet > ret ? inlet : ret) + 1, 50, 4};
        break;
    }
    }
    // The outlet's text must convert at every check, typing included, so a bad one returns the
    // message instead of becoming the minimum below.
    if (tag == 2) {
        double own = 0;
        if (!Numbers::tryStrToFloat(f.text, own)) return notFloat(f.text);
    }
    // The coupling comes before the limits, and a text that is no number returns here. Below, the
    // replacement of such a text by the minimum is therefore reached by tags 1, 4 and 5 only while
    // typing.
    if (moment == Moment::Leaving && partner(tag)) {
        NumericField &o = *fields[size_t(partner(tag))];
        double own = 0, other = 0;
        if (!Numbers::tryStrToFloat(f.text, own)) return notFloat(f.text);
        if (!Numbers::tryStrToFloat(o.text, other)) return notFloat(o.text);
        if (const std::optional<double> v = coupledValue(tag, own, other)) o.text = Numbers::formatFloat(Decimal1, *v);
    }

    f.maxLength = lim.maxLength;
    f.hint = hintText(Numbers::formatFloat(Decimal1, lim.minimum), Numbers::formatFloat(Decimal1, lim.maximum));
    f.hintOn = true;

    double v = 0;
    if (!Numbers::tryStrToFloat(f.text, v)) {
        setText(f, Numbers::formatFloat(Decimal1, lim.minimum), caret);
    } else if (v > lim.maximum) {
        setText(f, Numbers::formatFloat(Decimal1, lim.maximum), caret);
    } else if (moment == Moment::Leaving) {
        if (v < lim.minimum) {
            setText(f, Numbers::formatFloat(Decimal1, lim.minimum), caret);
        } else {
            // Formatting can change the length, so the caret is kept but held inside the new text:
            // "45" with caret 2 becomes "45.0" with caret 2.
            const int keep = caret;
            f.text = Numbers::formatFloat(Decimal1, v);
            caret = keep < f.text.size() ? keep : int(f.text.size());
        }
    }
    return {};
}

Limits integerLimits(int tag)
{
    if (tag == 2) return {50, 120, 3};
    return {};
}

void checkInteger(NumericField &f, int tag, int &caret, Moment moment)
{
    // The hint and length limit are set before the caret test, so a field with its caret at 0 gets
    // them even though its text is not checked.
    const Limits lim = integerLimits(tag);
    f.maxLength = lim.maxLength;
    f.hint = hintText(Numbers::intToStr(qRound64(lim.minimum)), Numbers::intToStr(qRound64(lim.maximum)));
    f.hintOn = true;
    if (caret <= 0) return;

    dropTyped(f.text, caret, isDigit);
    clean(f.text, caret, [](QChar c) { return isDigit(c) ? c : QChar(); });
    // A text that is too long loses more than the surplus: "1205" becomes "12", which stays while
    // typing and turns into 50 on leaving. A maxLength of 0 means no cutting.
    if (lim.maxLength > 0 && f.text.size() > lim.maxLength) {
        f.text = f.text.left(lim.maxLength - 1);
        if (caret > f.text.size()) caret = int(f.text.size());
    }

    int v = 0;
    if (!Numbers::tryStrToInt(f.text, v)) {
        setText(f, Numbers::intToStr(qRound64(lim.minimum)), caret);
    } else if (v > lim.maximum) {
        setText(f, Numbers::intToStr(qRound64(lim.maximum)), caret);
    } else if (moment == Moment::Leaving && v < lim.minimum) {
        setText(f, Numbers::intToStr(qRound64(lim.minimum)), caret);
    }
}
}

/*
 * Converts between numbers and text without the locale, so the decimal separator stays a point.
 * For output, a finite double becomes 15 significant decimal digits and an exponent, and rounding
 * and placing of the point happen on that digit string, not in binary. For input, one template per
 * number type checks the whole grammar itself and serves UTF-16 and Latin-1 text alike. The
 * non-throwing functions write their result only on success; the throwing ones wrap them and raise
 * ConvertError. No state is kept between calls.
 */
#include "Numbers.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Decimal digits and exponent of |v| with 15 significant digits: v = 0.d1d2..d15 * 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool neg = false;
};

// 12.5 prints as 1.25000000000000e+01 and becomes the digits 125000000000000 with exp 2, that is
// 0.125 * 10^2. The value must be finite, because the text is cut at its 'e'.
Decimal toDecimal(double v, int significant = 15)
{
    Decimal d;
    // Negative zero counts as positive, so it never gets a sign.
    d.neg = std::signbit(v) && v != 0.0;
    if (v == 0.0) {
        d.digits = "0";
        d.exp = 1;
        return d;
    }
    char buf[64];
    // One byte of the buffer is held back for the terminator written next.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, significant - 1);
    *r.ptr = '\0';
    // buf: D.DDDDe+XX
    std::string s(buf);
    const auto e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    // The printed exponent belongs to D.DDD; moving the point in front of the first digit adds
    // one.
    d.exp = std::atoi(s.c_str() + e + 1) + 1;
    return d;
}

// ASCII digits only, unlike QChar::isDigit, because accepted text is later narrowed to bytes.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The conversions below work on QString and on Latin-1 bytes alike, without copying.
template <class View> QChar at(View t, qsizetype i) { return QChar(t[i]); }

// [spaces] [+-] ($hex | 0xhex | digits); a 32-bit value, hexadecimal up to 0xFFFFFFFF.
template <class View> bool parseInt(View t, int &out)
{
    const qsizetype n = t.size();
    qsizetype p = 0;
    while (p < n && at(t, p).isSpace())
        ++p;
    if (p >= n)
        return false;
    bool neg = false;
    if (at(t, p) == u'+' || at(t, p) == u'-') {
        neg = at(t, p) == u'-';
        ++p;
    }
    int base = 10;
    if (p < n && at(t, p) == u'$') {
        base = 16;
        ++p;
    } else if (p + 1 < n && at(t, p) == u'0' && (at(t, p + 1) == u'x' || at(t, p + 1) == u'X')) {
        base = 16;
        p += 2;
    }
    // A lone sign, "$" or "0x" has no digits and is refused.
    if (p >= n)
        return false;
    long long v = 0;
    for (; p < n; ++p) {
        const char16_t c = at(t, p).unicode();
        int dv;
        if (c >= u'0' && c <= u'9')
            dv = c - u'0';
        else if (base == 16 && (c | 0x20) >= u'a' && (c | 0x20) <= u'f')
            dv = (c | 0x20) - u'a' + 10;
        else
            return false;
        v = v * base + dv;
        // Tested after each digit, so v is at most 2^32 before the next step and a long digit
        // string cannot overflow it.
        if (v > 0x100000000LL)
            return false;
    }
    if (neg)
        v = -v;
    // Unsigned hexadecimal is taken as a 32-bit pattern: $FFFFFFFF is 4294967295, less 2^32 gives
    // -1. The same size in decimal or with a minus sign fails the range test below.
    if (base == 16 && !neg && v <= 0xFFFFFFFFLL && v > std::numeric_limits<int>::max())
        v -= 0x100000000LL;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

// [spaces] [+-] digits [. digits] [(e|E) [+-] digits] [spaces], at least one mantissa digit;
// a finite double.
template <class View> bool parseFloat(View t, double &out)
{
    qsizetype b = 0, n = t.size();
    while (b < n && at(t, b).isSpace())
        ++b;
    while (n > b && at(t, n - 1).isSpace())
        --n;
    qsizetype p = b;
    if (p < n && (at(t, p) == u'+' || at(t, p) == u'-'))
        ++p;
    // Counts digits on both sides of the point, so "5." and ".5" pass and "." fails.
    int mant = 0;
    while (p < n && isDigit(at(t, p))) {
        ++p;
        ++mant;
    }
    if (p < n && at(t, p) == u'.') {
        ++p;
        while (p < n && isDigit(at(t, p))) {
            ++p;
            ++mant;
        }
    }
    if (mant == 0)
        return false;
    if (p < n && (at(t, p) == u'e' || at(t, p) == u'E')) {
        ++p;
        if (p < n && (at(t, p) == u'+' || at(t, p) == u'-'))
            ++p;
        int ed = 0;
        while (p < n && isDigit(at(t, p))) {
            ++p;
            ++ed;
        }
        // "1e" must be refused here: from_chars would read the 1 and stop before the e without an
        // error.
        if (ed == 0)
            return false;
    }
    if (p != n)
        return false;
    // from_chars takes a leading minus but no plus.
    if (at(t, b) == u'+')
        ++b;
    // The text is plain ASCII now; from_chars wants bytes.
    char buf[64];
    // Filled only when the text exceeds 64 characters; it is declared out here because first may
    // point into it until the conversion is done.
    std::string big;
    const char *first = buf;
    if (n - b <= qsizetype(sizeof buf)) {
        for (qsizetype i = b; i < n; ++i)
            buf[i - b] = char(at(t, i).unicode());
    } else {
        big.reserve(size_t(n - b));
        for (qsizetype i = b; i < n; ++i)
            big.push_back(char(at(t, i).unicode()));
        first = big.data();
    }
    double v = 0;
    const auto r = std::from_chars(first, first + (n - b), v);
    // A value too large for a double, such as 1e400, ends here and leaves out untouched.
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

}

namespace Numbers {

QString formatFloat(const QString &picture, double value)
{
    const int dot = picture.indexOf(u'.');
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    // "0.00" gives 2 decimals and minInt 1; "000." gives 0 decimals and minInt 3.
    const int decimals = dot < 0 ? 0 : int(picture.size() - dot - 1);
    const int minInt = int(intPart.count(u'0'));
    if (!std::isfinite(value))
        return QString::number(value);

    // The 15 digits hide the binary error: 1.005 is stored slightly too low, yet its digits start
    // 1005, so "0.00" gives 1.01.
    Decimal d = toDecimal(value);
    // Round half away from zero at `decimals` digits after the point.
    std::string digits = d.digits;  // digits with the point after d.exp digits
    int exp = d.exp;
    const int keep = exp + decimals;  // number of digits to keep
    // The value is too small to reach even the rounding digit: 0.004 with "0.0" has exp -2, keep
    // -1, and becomes 0.0.
    if (keep < 0) {
        digits = "0";
        exp = 1;
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            // Carries over trailing nines. 9.996 with "0.00" keeps 999 and rounds to 000; the
            // inserted 1 and the larger exp make it 10.00.
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exp;
            } else {
                ++digits[size_t(i)];
            }
        }
        // Happens when keep is 0 and the first digit is below 5.
        if (digits.empty()) {
            digits = "0";
            exp = 1;
        }
    }
    // Build integer and fraction texts.
    std::string ip, fp;
    for (int i = 0; i < exp; ++i)
        ip += i < int(digits.size()) ? digits[size_t(i)] : '0';
    for (int i = 0; i < decimals; ++i) {
        // Negative k stands for zeros between the point and the first digit: 0.05 has exp -1, so
        // its first decimal is 0 and its second is 5.
        const int k = exp + i;
        fp += (k >= 0 && k < int(digits.size())) ? digits[size_t(k)] : '0';
    }
    while (ip.size() > 1 && ip[0] == '0')
        ip.erase(0, 1);
    if (ip == "0" && minInt == 0 && decimals > 0)
        ip.clear();
    while (int(ip.size()) < minInt)
        ip.insert(ip.begin(), '0');
    // Tested on the rounded text, so -0.004 with "0.00" gives 0.00 without a sign.
    const bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
    std::string out = (d.neg && !zero) ? "-" : "";
    out += ip;
    if (decimals > 0)
        out += "." + fp;
    if (out.empty() || out == "-")
        out = "0";
    return QString::fromLatin1(out.c_str());
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0.0)
        return QStringLiteral("0");
    Decimal d = toDecimal(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = d.neg ? "-" : "";
    const int exp = d.exp;  // value = 0.digits * 10^exp
    // Plain notation covers exp -3 to 15: 0.0001 stays plain, 0.00001 becomes 1E-5 and 10^15
    // becomes 1E15.
    if (exp > 15 || exp < -3) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exp - 1);
    } else if (exp <= 0) {
        out += "0." + std::string(size_t(-exp), '0') + digits;
    } else {
        std::string ip, fp;
        // Zeros trimmed above are put back before the point: 1500 has the digits 15 and exp 4.
        for (int i = 0; i < exp; ++i)
            ip += i < int(digits.size()) ? digits[size_t(i)] : '0';
        if (int(digits.size()) > exp)
            fp = digits.substr(size_t(exp));
        out += ip;
        if (!fp.empty())
            out += "." + fp;
    }
    return QString::fromLatin1(out.c_str());
}

QString intToStr(long long value) { return QString::number(value); }

bool tryStrToInt(const QString &text, int &out) { return parseInt(QStringView(text), out); }

bool tryStrToInt(QLatin1StringView text, int &out) { return parseInt(text, out); }

int strToInt(const QString &text)
{
    int v = 0;
    if (!tryStrToInt(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool tryStrToFloat(const QString &text, double &out) { return parseFloat(QStringView(text), out); }

bool tryStrToFloat(QLatin1StringView text, double &out) { return parseFloat(text, out); }

double strToFloat(const QString &text)
{
    double v = 0;
    if (!tryStrToFloat(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

}

#include "Numbers.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Decimal digits and exponent of |v| with 15 significant digits: v = 0.d1d2..d15 * 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool neg = false;
};

Decimal toDecimal(double v, int significant = 15)
{
    Decimal d;
    d.neg = std::signbit(v) && v != 0.0;
    if (v == 0.0) {
        d.digits = "0";
        d.exp = 1;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    // buf: D.DDDDe+XX
    std::string s(buf);
    const auto e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exp = std::atoi(s.c_str() + e + 1) + 1;
    return d;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}

namespace Numbers {

QString formatFloat(const QString &picture, double value)
{
    const int dot = picture.indexOf(u'.');
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const int decimals = dot < 0 ? 0 : int(picture.size() - dot - 1);
    const int minInt = int(intPart.count(u'0'));
    if (!std::isfinite(value))
        return QString::number(value);

    Decimal d = toDecimal(value);
    // Round half away from zero at `decimals` digits after the point.
    std::string digits = d.digits;  // digits with the point after d.exp digits
    int exp = d.exp;
    const int keep = exp + decimals;  // number of digits to keep
    if (keep < 0) {
        digits = "0";
        exp = 1;
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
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
        const int k = exp + i;
        fp += (k >= 0 && k < int(digits.size())) ? digits[size_t(k)] : '0';
    }
    while (ip.size() > 1 && ip[0] == '0')
        ip.erase(0, 1);
    if (ip == "0" && minInt == 0 && decimals > 0)
        ip.clear();
    while (int(ip.size()) < minInt)
        ip.insert(ip.begin(), '0');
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
    if (exp > 15 || exp < -3) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exp - 1);
    } else if (exp <= 0) {
        out += "0." + std::string(size_t(-exp), '0') + digits;
    } else {
        std::string ip, fp;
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

bool tryStrToInt(const QString &text, int &out)
{
    QString t = text;
    qsizetype i = 0;
    while (i < t.size() && t[i].isSpace())
        ++i;
    t = t.mid(i);
    if (t.isEmpty())
        return false;
    bool neg = false;
    qsizetype p = 0;
    if (t[0] == u'+' || t[0] == u'-') {
        neg = t[0] == u'-';
        p = 1;
    }
    int base = 10;
    if (p < t.size() && t[p] == u'$') {
        base = 16;
        ++p;
    } else if (p + 1 < t.size() && t[p] == u'0' && (t[p + 1] == u'x' || t[p + 1] == u'X')) {
        base = 16;
        p += 2;
    }
    if (p >= t.size())
        return false;
    long long v = 0;
    for (; p < t.size(); ++p) {
        const QChar c = t[p];
        int dv;
        if (isDigit(c))
            dv = c.unicode() - u'0';
        else if (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f')
            dv = c.toLower().unicode() - u'a' + 10;
        else
            return false;
        v = v * base + dv;
        if (v > 0x100000000LL)
            return false;
    }
    if (neg)
        v = -v;
    if (base == 16 && !neg && v <= 0xFFFFFFFFLL && v > std::numeric_limits<int>::max())
        v -= 0x100000000LL;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

int strToInt(const QString &text)
{
    int v = 0;
    if (!tryStrToInt(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool tryStrToFloat(const QString &text, double &out)
{
    const QString t = text.trimmed();
    // [+-] digits [. digits] [(e|E) [+-] digits], at least one mantissa digit
    qsizetype p = 0;
    const qsizetype n = t.size();
    if (p < n && (t[p] == u'+' || t[p] == u'-'))
        ++p;
    int mant = 0;
    while (p < n && isDigit(t[p])) {
        ++p;
        ++mant;
    }
    if (p < n && t[p] == u'.') {
        ++p;
        while (p < n && isDigit(t[p])) {
            ++p;
            ++mant;
        }
    }
    if (mant == 0)
        return false;
    if (p < n && (t[p] == u'e' || t[p] == u'E')) {
        ++p;
        if (p < n && (t[p] == u'+' || t[p] == u'-'))
            ++p;
        int ed = 0;
        while (p < n && isDigit(t[p])) {
            ++p;
            ++ed;
        }
        if (ed == 0)
            return false;
    }
    if (p != n)
        return false;
    QByteArray b = t.toLatin1();
    if (b.startsWith('+'))
        b.remove(0, 1);
    double v = 0;
    const auto r = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

double strToFloat(const QString &text)
{
    double v = 0;
    if (!tryStrToFloat(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

}

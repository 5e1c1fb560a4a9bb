/*
 * Turns dates and times into text by walking a pattern once: each run of a pattern letter is
 * replaced by the matching part, '/' and ':' by the separators in force, and other unquoted
 * characters are copied. The short forms for a date and for a time both end in the same formatter.
 * The date pattern and the two separators live in one process-wide object read at each call, so a
 * change shows in the next text formatted anywhere.
 */
#include "DateTimeFormat.h"
#include <QLocale>

namespace {
struct Settings {
    QString datePattern = QStringLiteral("dd/mm/yyyy");
    QChar dateSep = u'-';
    QChar timeSep = u':';
};
// The object is built on first use, so a call made while other statics are still being set up
// finds the defaults in place.
Settings &settings()
{
    static Settings s;
    return s;
}

QString pad(int v, int width) { return QString::number(v).rightJustified(width, u'0'); }

const char *const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonths[] = {"January", "February", "March", "April", "May", "June",
                                   "July", "August", "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek() numbers the days from 1 for Monday to 7 for
// Sunday.
const char *const kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
}

namespace DateTimeFormat {

void setShortDatePattern(const QString &pattern) { settings().datePattern = pattern; }
void setDateSeparator(QChar sep) { settings().dateSep = sep; }
void setTimeSeparator(QChar sep) { settings().timeSep = sep; }
void resetDefaults() { settings() = Settings(); }

QString formatDateTime(const QString &pattern, const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const QString p = pattern;
    const qsizetype n = p.size();
    bool lastWasHour = false;  // "m" right after an hour (and its ':') means minutes
    // Counts how often c, given in lower case, repeats from i on in either letter case: "YYyy"
    // counts 4. Callers start on a match, so the result is at least 1 and the walk always moves
    // on.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype k = i;
        while (k < n && p[k].toLower() == c)
            ++k;
        return int(k - i);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = p[i].toLower();
        // Quoted text is copied without its quotes and with no letters replaced; when the closing
        // quote is missing, the rest of the pattern is taken.
        if (p[i] == u'"' || p[i] == u'\'') {
            const qsizetype end = p.indexOf(p[i], i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'y') {
            const int k = run(i, c);
            out += k <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            i += k;
        } else if (c == u'm') {
            const int k = run(i, c);
            // With 09:05 on 3 March, "hh:mm" gives 09:05 while "mm" alone gives 03; three or more
            // letters are a month name even after an hour.
            if (lastWasHour && k <= 2) {
                out += k == 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            } else if (k >= 4) {
                out += QLatin1String(kLongMonths[d.month() - 1]);
            } else if (k == 3) {
                out += QLatin1String(kShortMonths[d.month() - 1]);
            } else {
                out += k == 2 ? pad(d.month(), 2) : QString::number(d.month());
            }
            i += k;
        } else if (c == u'd') {
            const int k = run(i, c);
            if (k >= 4)
                out += QLatin1String(kLongDays[d.dayOfWeek() - 1]);
            else if (k == 3)
                out += QLatin1String(kShortDays[d.dayOfWeek() - 1]);
            else
                out += k == 2 ? pad(d.day(), 2) : QString::number(d.day());
            i += k;
        } else if (c == u'h') {
            const int k = run(i, c);
            out += k >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            lastWasHour = true;
            i += k;
            // Skips the reset at the end of the loop, which would lose the hour context before the
            // next letter is read.
            continue;
        } else if (c == u'n') {
            const int k = run(i, c);
            out += k >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            i += k;
        } else if (c == u's') {
            const int k = run(i, c);
            out += k >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            i += k;
        } else if (c == u'z') {
            const int k = run(i, c);
            out += k >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
            i += k;
        } else if (c == u'/') {
            out += settings().dateSep;
            ++i;
        } else if (c == u':') {
            out += settings().timeSep;
            ++i;
            continue;  // keep the hour context: "hh:mm" gives minutes
        } else {
            out += p[i];
            ++i;
        }
        lastWasHour = false;
    }
    return out;
}

// The pattern reads only the date and the time: UTC keeps them as given, with no time-zone look-up.
QString dateToStr(const QDate &d) { return formatDateTime(settings().datePattern, QDateTime(d, QTime(0, 0), Qt::UTC)); }
QString timeToStr(const QTime &t) { return formatDateTime(QStringLiteral("hh:mm:ss"), QDateTime(QDate(2000, 1, 1), t, Qt::UTC)); }

}

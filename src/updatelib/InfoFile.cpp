/*
 * Reads information files by position: inside a section the n-th line holding '=' is value n, and
 * the name before '=' is ignored. lines and valueOf prepare the text, and one section walker
 * serves both the [MAIN] readers and the password masking, so they count alike. parseRemote walks
 * the numbered sections itself, gathering raw text first and converting it only afterwards.
 * Nothing is kept between calls; results go into the caller's objects.
 */
#include "InfoFile.h"
#include "Numbers.h"
#include <map>

namespace InfoFile {

QString textOf(const QByteArray &decoded)
{
    const qsizetype zero = decoded.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? decoded : decoded.left(zero));
}

QStringList lines(const QString &text)
{
    QStringList out = text.split(QLatin1Char('\n'));
    for (QString &l : out)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final newline makes split return one extra empty piece, which is dropped here. Only one
    // goes, so real blank lines stay, and an empty text gives an empty list.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // In "Host= abc" the '=' is at index 4 and the value starts at 6, giving "abc"; the character
    // at 5 is skipped whatever it is. "Host=" has size 5, less than 4 + 2, and gives an empty
    // string.
    if (eq < 0 || eq + 2 > line.size())
        return QString();
    return line.mid(eq + 2);
}

// Calls fn(position, line index) for every value line of every occurrence of the section.
static void forEachValueLine(const QStringList &lines, const QString &begin, const QString &end,
                             const std::function<void(int, qsizetype)> &fn)
{
    bool inside = false;
    int pos = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        // Section lines must match exactly. A begin line restarts the count even without an end
        // line before it, so a repeated section delivers its values from position 1 again.
        if (l == begin) {
            inside = true;
            pos = 0;
        } else if (l == end) {
            inside = false;
        } else if (inside && l.contains(QLatin1Char('='))) {
            fn(++pos, i);
        }
    }
}

void forEachValue(const QStringList &lines, const QString &begin, const QString &end,
                  const std::function<void(int, const QString &)> &fn)
{
    forEachValueLine(lines, begin, end, [&](int pos, qsizetype i) { fn(pos, valueOf(lines[i])); });
}

QString maskPassword(const QString &text)
{
    QStringList raw = text.split(QLatin1Char('\n'));
    // Indexes into bare also fit raw, because lines only shortens the lines and may drop the last
    // empty one.
    const QStringList bare = lines(text);   // the same lines without their CR
    forEachValueLine(bare, QStringLiteral("[MAIN]"), QStringLiteral("[ENDMAIN]"), [&](int pos, qsizetype i) {
        const QString &l = bare[i];
        const qsizetype start = l.indexOf(QLatin1Char('=')) + 2;
        // For "Password= abc" plus CR, start is 10 and the size without CR is 13: three stars
        // replace the value, and raw[i].mid(13) puts the CR back. An empty value is left alone.
        if (pos == 4 && start < l.size())
            raw[i] = l.left(start) + QString(l.size() - start, QLatin1Char('*')) + raw[i].mid(l.size());
    });
    return raw.join(QLatin1Char('\n'));
}

int portOf(const QString &text)
{
    int p = 0;
    if (Numbers::tryStrToInt(text.trimmed(), p) && p >= 1 && p <= 65535)
        return p;
    return DefaultPort;
}

int parseLocal(const QString &text, InfoRecord &local)
{
    int seen = 0;
    forEachValue(lines(text), QStringLiteral("[MAIN]"), QStringLiteral("[ENDMAIN]"),
                 [&](int pos, const QString &v) {
                     // A value that is present but empty still sets its bit. With all four given
                     // the result is 2 + 4 + 8 + 16 = 30; bit 0 stays unused.
                     if (pos <= 4)
                         seen |= 1 << pos;
                     switch (pos) {
                     case 1: local.host = v; break;
                     case 2: local.portText = v; local.port = portOf(v); break;
                     case 3: local.user = v; break;
                     case 4: local.password = v; break;
                     default: break;
                     }
                 });
    return seen;
}

constexpr int FieldCount = 13;

static void setField(DownloadInfo &e, int pos, const QString &v)
{
    switch (pos) {
    case 1: e.remotefile = v; break;
    case 2: e.localfile = v; break;
    case 3: e.dropsuffixflag = Numbers::strToInt(v); break;
    case 4: e.subdir = v; break;
    case 5: e.backupflag = Numbers::strToInt(v); break;
    case 6: e.reserved6 = Numbers::strToInt(v); break;
    case 7: e.startflag = Numbers::strToInt(v); break;
    case 8: e.subdirflag = Numbers::strToInt(v); break;
    case 9: e.retryflag = Numbers::strToInt(v); break;
    case 10: e.maxretry = Numbers::strToInt(v); break;
    case 11: e.reserved11 = Numbers::strToInt(v); break;
    // Lower case matters here, since hasChecksum accepts only the digits 0-9 and a-f.
    case 12: e.sha256 = v.trimmed().toLower(); break;
    case 13: {
        bool ok = false;
        const qint64 n = v.trimmed().toLongLong(&ok);
        e.size = ok && n >= 0 ? n : -1;
        break;
    }
    default: break;
    }
}

bool hasChecksum(const DownloadInfo &e)
{
    if (e.size < 0 || e.sha256.size() != 64)
        return false;
    for (QChar c : e.sha256)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// Section number of a line "[FILEn]" (n without leading zeros, 1..800), else 0.
static int fileSectionNumber(const QString &l, bool end)
{
    const QString head = end ? QStringLiteral("[ENDFILE") : QStringLiteral("[FILE");
    if (!l.startsWith(head) || !l.endsWith(QLatin1Char(']')))
        return 0;
    const QString digits = l.mid(head.size(), l.size() - head.size() - 1);
    // The length limit keeps the number small enough for toInt. "[FILE07]" and "[FILE]" are
    // refused here, "[FILE801]" by the range check below.
    if (digits.isEmpty() || digits.size() > 3 || digits.startsWith(QLatin1Char('0')))
        return 0;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int n = digits.toInt();
    return n <= MaxEntries ? n : 0;
}

int parseRemote(const QString &text, QString &remoteVersion, FileList &list,
                const std::function<void(int)> &afterSection)
{
    remoteVersion.clear();
    list.fill(DownloadInfo{});
    const QStringList ls = lines(text);
    QString version;
    forEachValue(ls, QStringLiteral("[MAIN]"), QStringLiteral("[ENDMAIN]"), [&](int pos, const QString &v) {
        if (pos == 7)
            version = v;
    });

    // Each section number is read on its own: from its begin line (which restarts the count)
    // to its own end line or the end of the text; other section lines inside are skipped.
    std::map<int, std::vector<std::pair<int, QString>>> sections;
    // Several sections can be open at once. After "[FILE1]", one value line and "[FILE2]" with no
    // end line between, the next value line is value 2 of section 1 and also value 1 of section 2.
    std::map<int, int> open;   // section number -> value lines counted so far
    for (const QString &l : ls) {
        if (const int n = fileSectionNumber(l, false)) {
            open[n] = 0;
            // Creates the entry even if no value follows, so an empty section still counts for the
            // result and for afterSection. A repeated section appends to its entry, and its later
            // values overwrite the earlier ones on conversion.
            sections[n];
        } else if (const int m = fileSectionNumber(l, true)) {
            open.erase(m);
        } else if (!open.empty() && l.contains(QLatin1Char('='))) {
            const QString v = valueOf(l);
            for (auto &[n, pos] : open)
                if (++pos <= FieldCount)   // later values are not read
                    sections[n].emplace_back(pos, v);
        }
    }
    // Every value is converted before the version and the sections are handed out: a parse
    // that stops leaves nothing of the list.
    try {
        // Section numbers were limited to 1..800 by fileSectionNumber, so n - 1 is a valid index.
        for (const auto &[n, values] : sections)
            for (const auto &[p, v] : values)
                setField(list[n - 1], p, v);
    } catch (...) {
        list.fill(DownloadInfo{});
        throw;
    }
    remoteVersion = version;
    int highest = 0;
    for (const auto &[n, values] : sections) {
        // The map runs in ascending order, so the last number seen is the highest.
        highest = n;
        if (afterSection)
            afterSection(n);
    }
    return highest;
}

}

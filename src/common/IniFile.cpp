/*
 * Reads and edits an INI file as a list of lines that keep their raw bytes and line ends beside
 * the parsed names and values. A read first calls load(), which parses again only when needed,
 * then finds the section header and scans down to the next one. A write loads the file afresh,
 * edits a copy of the list and hands it to store(), which joins the lines, replaces the file if
 * its bytes differ and then drops the cached parse. Edits of a failed write therefore never reach
 * the cached lines.
 */
#include "IniFile.h"
#include "ConvertError.h"
#include "Cp1252.h"
#include "FileWrite.h"
#include "Numbers.h"
#include <QFile>
#include <QFileInfo>

const QByteArray IniFile::Bom = QByteArrayLiteral("\xEF\xBB\xBF");

IniFile::IniFile(const QString &path, Reading reading) : m_path(path), m_reading(reading) {}

namespace {
// A line break in a name or value would end its line early and start another entry or section.
bool breaksLine(const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); }
}

// Fills in kind, name and value from raw alone. The line Name = "a b" gives the name "name" and
// the value a b without quotes, while a value with a quote at one end only keeps it. A header
// without ']' takes the rest of the line as its name.
void IniFile::classify(Line &line)
{
    const QString text = Cp1252::decode(line.raw).trimmed();
    line.kind = Line::Other;
    if (text.isEmpty() || text.startsWith(u';'))
        return;
    if (text.startsWith(u'[')) {
        const int close = text.indexOf(u']');
        line.kind = Line::Section;
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed().toLower();
        return;
    }
    const int eq = text.indexOf(u'=');
    if (eq < 0)
        return;
    line.kind = Line::Entry;
    line.name = text.left(eq).trimmed().toLower();
    QString v = text.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    line.value = v;
}

void IniFile::load(Reading reading) const
{
    if (m_loaded && reading == Reading::Snapshot)
        return;
    const QFileInfo fi(m_path);
    // A missing file counts as loaded with no lines, under an invalid time and size -1, so a fresh
    // read notices when it appears.
    const QDateTime stamp = fi.exists() ? fi.lastModified() : QDateTime();
    const qint64 size = fi.exists() ? fi.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_lines.clear();
    m_bom = false;
    m_loaded = true;
    m_stamp = stamp;
    m_size = size;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark is not part of the first line; a write puts it back.
    m_bom = bytes.startsWith(Bom);
    if (m_bom)
        bytes.remove(0, Bom.size());
    qsizetype start = 0;
    int section = -1;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        Line line;
        line.raw = bytes.mid(start, i - start);
        if (i < n) {
            if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                line.eol = "\r\n";
            else
                line.eol = bytes.mid(i, 1);
        }
        classify(line);
        if (line.kind == Line::Section)
            section = int(m_lines.size());
        line.section = line.kind == Line::Section ? -1 : section;
        m_lines.append(line);
        start = i + line.eol.size();
    }
}

bool IniFile::store(const QList<Line> &lines)
{
    QByteArray out = m_bom ? Bom : QByteArray();
    for (const Line &l : lines)
        out += l.raw + l.eol;
    QFile cur(m_path);
    if (cur.open(QIODevice::ReadOnly) && cur.readAll() == out)
        return true;
    cur.close();
    if (!FileWrite::replace(m_path, out))
        return false;
    // Forces the next read to parse again, even under Snapshot or when the new file has the same
    // time and size as the old.
    m_loaded = false;
    return true;
}

int IniFile::findSection(const QString &lowerName) const { return findSection(m_lines, lowerName); }

int IniFile::findEntry(int sectionLine, const QString &lowerKey) const { return findEntry(m_lines, sectionLine, lowerKey); }

int IniFile::findSection(const QList<Line> &lines, const QString &lowerName)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && lines[i].name == lowerName)
            return i;
    return -1;
}

// Stops at the next header, so a later section of the same name is not searched. Callers rule out
// -1 first, since it would start the search at the top of the file.
int IniFile::findEntry(const QList<Line> &lines, int sectionLine, const QString &lowerKey)
{
    for (int i = sectionLine + 1; i < lines.size() && lines[i].kind != Line::Section; ++i)
        if (lines[i].kind == Line::Entry && lines[i].name == lowerKey)
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    load(m_reading);
    const int s = findSection(section.trimmed().toLower());
    if (s < 0)
        return def;
    const int e = findEntry(s, key.trimmed().toLower());
    return e < 0 ? def : m_lines[e].value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    // Missing and empty differ here: without the key, def is returned, but "Count=" hands an empty
    // text to strToInt().
    if (!valueExists(section, key))
        return def;
    return Numbers::strToInt(readString(section, key));
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    load(m_reading);
    const int s = findSection(section.trimmed().toLower());
    return s >= 0 && findEntry(s, key.trimmed().toLower()) >= 0;
}

QStringList IniFile::sections() const
{
    load(m_reading);
    QStringList out;
    for (const Line &l : m_lines)
        if (l.kind == Line::Section) {
            // The name is cut from the raw bytes again because Line::name is in lower case.
            // Repeated names stay in the list, so an index in it is the sectionIndex of the
            // overloads by position.
            const QString text = Cp1252::decode(l.raw).trimmed();
            const int close = text.indexOf(u']');
            out << (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        }
    return out;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeStrings({{section, key, value}});
}

bool IniFile::writeStrings(const QList<Entry> &entries)
{
    for (const Entry &e : entries)
        if (breaksLine(e.section) || breaksLine(e.key) || breaksLine(e.value))
            return false;
    load(Reading::Fresh);   // a write keeps what others wrote
    QList<Line> lines = m_lines;
    for (const Entry &e : entries)
        put(lines, e);
    return store(lines);
}

IniFile::Line IniFile::entryLine(const QString &key, const QString &value)
{
    Line entry;
    entry.raw = Cp1252::encode(key.trimmed() + u'=' + value);
    entry.eol = "\r\n";
    // Parsing the encoded bytes gives the name and value a later read would find, with '?' for a
    // character outside the code page.
    classify(entry);
    return entry;
}

void IniFile::put(QList<Line> &lines, const Entry &e)
{
    const Line entry = entryLine(e.key, e.value);
    const int s = findSection(lines, e.section.trimmed().toLower());
    if (s < 0) {
        // Without this the new header would join the last line: "x=1" with no line end would
        // become "x=1[B]" and section B would not exist.
        if (!lines.isEmpty() && lines.back().eol.isEmpty())
            lines.back().eol = "\r\n";
        Line header;
        header.raw = Cp1252::encode(u'[' + e.section.trimmed() + u']');
        header.eol = "\r\n";
        classify(header);
        lines << header << entry;
        return;
    }
    putInSection(lines, s, entry);
}

void IniFile::putInSection(QList<Line> &lines, int s, const Line &entry)
{
    const int at = findEntry(lines, s, entry.name);
    if (at >= 0) {
        lines[at].raw = entry.raw;  // the line end stays as it was
        lines[at].value = entry.value;
        return;
    }
    // A new key goes after the last entry of the section, or right after the header when it has
    // none, so blank lines and comments at the section's end stay below it.
    int after = s;
    for (int i = s + 1; i < lines.size() && lines[i].kind != Line::Section; ++i)
        if (lines[i].kind == Line::Entry)
            after = i;
    if (lines[after].eol.isEmpty())
        lines[after].eol = "\r\n";
    lines.insert(after + 1, entry);
}

int IniFile::findSection(int sectionIndex) const
{
    int n = 0;
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && n++ == sectionIndex)
            return i;
    return -1;
}

QString IniFile::readString(int sectionIndex, const QString &key, const QString &def) const
{
    load(m_reading);
    const int s = findSection(sectionIndex);
    const int e = s < 0 ? -1 : findEntry(s, key.trimmed().toLower());
    return e < 0 ? def : m_lines[e].value;
}

bool IniFile::valueExists(int sectionIndex, const QString &key) const
{
    load(m_reading);
    const int s = findSection(sectionIndex);
    return s >= 0 && findEntry(s, key.trimmed().toLower()) >= 0;
}

bool IniFile::writeString(int sectionIndex, const QString &key, const QString &value)
{
    if (breaksLine(key) || breaksLine(value))
        return false;
    load(Reading::Fresh);
    // The position is looked up after the reload, so it counts the headers now on disk. Unlike the
    // overload by name, a section that is not found is not created.
    const int s = findSection(sectionIndex);
    if (s < 0)
        return false;
    QList<Line> lines = m_lines;
    putInSection(lines, s, entryLine(key, value));
    return store(lines);
}


#pragma once
// Profile (INI) file with the semantics the program's shared files rely on:
// Windows-1252 bytes, CRLF written, CR/LF/CRLF read, case-insensitive names
// (first match wins), values trimmed with one pair of surrounding quotes removed,
// no escapes and no inline comments. Writes edit the file in place and keep every
// other byte; a file that is not changed is never rewritten. A UTF-8 byte order mark at the
// start is skipped when reading and kept when writing.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class IniFile {
public:
    // Fresh: each read sees the file as it is now (another program may have changed it).
    // Snapshot: reads see the file as the first read found it, for reads that belong together.
    // Writes always start from the file as it is.
    enum class Reading { Fresh, Snapshot };
    explicit IniFile(const QString &path, Reading reading = Reading::Fresh);

    const QString &fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Missing key: def. Present but not a whole number (empty included): throws ConvertError
    // with "'x' is not a valid integer value".
    int readInteger(const QString &section, const QString &key, int def) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;   // in file order

    // Each write goes to disk at once (creating the file when missing). Returns false when the
    // file cannot be written, and refuses (false, nothing written) a section, key or value that
    // holds CR or LF.
    bool writeString(const QString &section, const QString &key, const QString &value);
    // Several writes, in order, each as writeString does it, stored at once: the file is
    // replaced whole or not at all.
    struct Entry {
        QString section, key, value;
    };
    bool writeStrings(const QList<Entry> &entries);
    // By position: the n-th section header of the file (0 = first), whatever its name, for
    // files whose section names may repeat or differ only in case.
    QString readString(int sectionIndex, const QString &key, const QString &def = QString()) const;
    bool valueExists(int sectionIndex, const QString &key) const;
    bool writeString(int sectionIndex, const QString &key, const QString &value);

private:
    struct Line {
        QByteArray raw;   // without line end
        QByteArray eol;   // "\r\n", "\r", "\n" or "" (last line)
        enum Kind { Other, Section, Entry } kind = Other;
        QString name;     // section or key name, lower case
        QString value;    // entry value, trimmed and unquoted
        int section = -1; // index of the owning section header line, -1 before any
    };
    void load(Reading reading) const;
    bool store(const QList<Line> &lines);
    int findSection(const QString &lowerName) const;
    int findEntry(int sectionLine, const QString &lowerKey) const;
    static int findSection(const QList<Line> &lines, const QString &lowerName);
    static int findEntry(const QList<Line> &lines, int sectionLine, const QString &lowerKey);
    int findSection(int sectionIndex) const;
    static void put(QList<Line> &lines, const Entry &e);
    static void putInSection(QList<Line> &lines, int sectionLine, const Line &entry);
    static Line entryLine(const QString &key, const QString &value);
    static void classify(Line &line);

    QString m_path;
    Reading m_reading;
    mutable QList<Line> m_lines;
    mutable bool m_loaded = false;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable bool m_bom = false;   // the file starts with a UTF-8 byte order mark
    static const QByteArray Bom;
};

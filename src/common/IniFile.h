#pragma once
// Profile (INI) file with the semantics the program's shared files rely on:
// Windows-1252 bytes, CRLF written, CR/LF/CRLF read, case-insensitive names
// (first match wins), values trimmed with one pair of surrounding quotes removed,
// no escapes and no inline comments. Writes edit the file in place and keep every
// other byte; a file that is not changed is never rewritten.
#include <QString>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Throws ConvertError ("'x' is not a valid integer value") when present but not a number.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;              // in file order
    QStringList keys(const QString &section) const;  // in file order

    // Each write goes to disk at once (creating the file when missing).
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void eraseSection(const QString &section);

private:
    QString m_path;
};

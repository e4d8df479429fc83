#pragma once
#include <QString>
#include <QStringList>

namespace sys {

// A Windows-style INI file: "[Section]" headers and "Key=Value" lines, section and key names
// compared case-insensitively, values taken verbatim (no list or type syntax), ';' starts a
// comment line. The file is read when the object is made; writes change the text in memory and
// keep every other line (comments, order, blank lines) as it was; save() writes it back.
// Files are read as UTF-8 (a GB18030 file from older installations is recognised) and written
// as UTF-8.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }
    // Reads the file again, dropping unsaved changes. A missing file reads as empty.
    void reload();
    // Writes the text to the file, creating its folder when needed.
    bool save() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    struct Range
    {
        int header = -1; // line of "[Section]", -1 when absent
        int end = 0;     // one past the section's last line
    };
    Range findSection(const QString &section) const;
    int findKey(const Range &range, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    bool m_crlf = false;
};

} // namespace sys

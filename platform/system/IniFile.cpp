/*
 * Keeps an INI file as a list of text lines and answers each request by scanning them, with no
 * parsed copy to hold in step. findSection() gives a line range and findKey() finds an entry
 * within it; reads and writes of a value build on both. Changes stay in memory until save(), and
 * line indexes hold only until the next insertion or removal.
 */
#include "platform/system/IniFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace sys {

namespace {

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';');
}

// "[Name]" → Name; anything else → a null string.
QString sectionName(const QString &trimmed)
{
    if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return {};
}

// Splits at the first '=', so "a=b=c" gives key a and value b=c. Either output may be null, and
// both stay untouched when the line is not an entry.
bool splitEntry(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return false;
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    if (key)
        *key = line.left(eq).trimmed();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // As Windows does: one pair of matching quotes around the value is dropped.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // UTF-8 goes first because legacy Chinese text seldom happens to be valid UTF-8. Stateless
    // makes a sequence cut off at the end count as an error instead of waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        QString legacy = gb.decode(data);
        if (!gb.hasError())
            return legacy;
    }
    return text;
}

// A value or name must stay on its line.
QString oneLine(const QString &text)
{
    // A break left in would become a separate line after save() and reload(), and could then read
    // as another entry or header.
    QString s = text;
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    reload();
}

void IniFile::reload()
{
    m_lines.clear();
    m_crlf = false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    m_crlf = bytes.contains("\r\n");
    QString text = decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = text.split(u'\n');
    // Text ending in a break splits into one empty string too many, as does an empty file; further
    // blank lines at the end are kept.
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast(); // the final line break
}

bool IniFile::save() const
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The text goes to a temporary file that replaces the old one only at commit(), so a failed
    // save leaves the old file whole. commit() also returns false after a failed write().
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : m_lines)
        text += line + eol;
    file.write(text.toUtf8());
    return file.commit();
}

IniFile::Range IniFile::findSection(const QString &section) const
{
    Range r;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i].trimmed());
        if (name.isNull())
            continue;
        // Any next header closes the section, even one of the same name, so only the first block
        // counts. For the lines [A], x=1, [B], section A gets header 0 and end 2.
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, section))
            r.header = i;
    }
    r.end = int(m_lines.size());
    return r;
}

int IniFile::findKey(const Range &range, const QString &key) const
{
    if (range.header < 0)
        return -1;
    for (int i = range.header + 1; i < range.end; ++i) {
        QString k;
        if (splitEntry(m_lines[i], &k, nullptr) && sameName(k, key))
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return defaultValue;
    QString value;
    splitEntry(m_lines[line], nullptr, &value);
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // An absent key reads as an empty string, which toInt() rejects just as it does "12px", so
    // both give the default.
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default travels as 1 or 0. Any non-zero number is true, while a word such as "true" is
    // no number and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const Range r = findSection(section);
    const int line = findKey(r, key);
    if (line >= 0) {
        QString existingKey;
        splitEntry(m_lines[line], &existingKey, nullptr);
        // The key keeps the file's spelling, but spaces around '=' go: "Width = 5" set to 7
        // becomes "Width=7".
        m_lines[line] = existingKey + u'=' + oneLine(value);
        return;
    }
    const QString entry = oneLine(key.trimmed()) + u'=' + oneLine(value);
    if (r.header < 0) {
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + oneLine(section.trimmed()) + u']');
        m_lines.append(entry);
        return;
    }
    // After the section's last non-blank line, so a blank separator line stays below it.
    int at = r.end;
    // With [A], x=1, a blank line and [B], at falls from 3 to 2 and the entry lands right after
    // x=1. Stopping at header + 1 keeps it below the header when the section is empty.
    while (at > r.header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const QString &line : m_lines) {
        const QString name = sectionName(line.trimmed());
        if (!name.isNull() && !result.contains(name, Qt::CaseInsensitive))
            result.append(name);
    }
    return result;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList result;
    const Range r = findSection(section);
    if (r.header < 0)
        return result;
    for (int i = r.header + 1; i < r.end; ++i) {
        QString k;
        if (splitEntry(m_lines[i], &k, nullptr) && !result.contains(k, Qt::CaseInsensitive))
            result.append(k);
    }
    return result;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int line = findKey(findSection(section), key);
    if (line >= 0)
        m_lines.removeAt(line);
}

void IniFile::eraseSection(const QString &section)
{
    const Range r = findSection(section);
    // The range ends before the next header, so the section's comments and blank lines go with it.
    if (r.header >= 0)
        m_lines.erase(m_lines.begin() + r.header, m_lines.begin() + r.end);
}

} // namespace sys

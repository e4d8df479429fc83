#include "database/PortableDdl.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Migrator.h"
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>

namespace schema {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The dollar-quote delimiter starting at i ("$$" or "$tag$"), or an empty string.
QString dollarTag(const QString &s, qsizetype i)
{
    if (s.at(i) != QLatin1Char('$') || (i > 0 && isWordChar(s.at(i - 1))))
        return {};
    qsizetype j = i + 1;
    if (j < s.size() && s.at(j).isDigit())
        return {};
    while (j < s.size() && isWordChar(s.at(j)))
        ++j;
    if (j < s.size() && s.at(j) == QLatin1Char('$'))
        return s.mid(i, j - i + 1);
    return {};
}

// A copy of the text in which literals, comments and dollar-quoted bodies are blanked out with a
// character that is neither a word character nor a space, and quoted names become word
// characters, so a pattern run over it sees only the statement's own words, at the same offsets.
QString masked(const QString &s)
{
    const QChar blank(0xE000);
    QString m = s;
    const qsizetype n = s.size();
    auto fill = [&](qsizetype from, qsizetype to, QChar c) {
        for (qsizetype k = from; k < to && k < n; ++k)
            m[k] = c;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) { // doubled quote inside
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            fill(i, j + 1, c == QLatin1Char('"') ? QLatin1Char('x') : blank);
            i = j + 1;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = s.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            fill(i, j, blank);
            i = j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            fill(i, j, blank);
            i = j;
        } else if (c == QLatin1Char('$')) {
            const QString tag = dollarTag(s, i);
            if (tag.isEmpty()) {
                ++i;
                continue;
            }
            qsizetype j = s.indexOf(tag, i + tag.size());
            j = j < 0 ? n : j + tag.size();
            fill(i, j, blank);
            i = j;
        } else {
            ++i;
        }
    }
    return m;
}

int lineOf(const QString &s, qsizetype pos)
{
    return int(QStringView(s).left(pos).count(QLatin1Char('\n'))) + 1;
}

} // namespace

QString mapPortableDdl(const QString &sql, db::Dialect dialect)
{
    if (dialect == db::Dialect::PostgreSQL)
        return sql;
    // A type is mapped only where it follows a word (the column name, or "as" in a cast), so a
    // column list or a name that merely contains a type word stays as it is.
    static const QRegularExpression re(
        QStringLiteral("(?<=\\w)(\\s+)(?:"
                       "(?<identity>(?:smallint|integer|bigint|int)\\s+generated\\s+(?:by\\s+default|always)\\s+as"
                       "\\s+identity(?<identityKey>\\s+primary\\s+key)?)"
                       "|(?<serial>(?:small|big)?serial(?<serialKey>\\s+primary\\s+key)?)"
                       "|(?<real>(?:numeric|decimal)(?:\\s*\\(\\s*\\d+\\s*(?:,\\s*\\d+\\s*)?\\))?|double\\s+precision)"
                       "|(?<text>timestamp(?:\\s*\\(\\s*\\d\\s*\\))?(?:\\s+without\\s+time\\s+zone)?)"
                       "|(?<blob>bytea)"
                       ")(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QString m = masked(sql);
    QString out;
    out.reserve(sql.size());
    qsizetype copied = 0;
    auto it = re.globalMatch(m);
    while (it.hasNext()) {
        const auto match = it.next();
        QString type;
        if (match.capturedLength(QStringLiteral("identity")) > 0 || match.capturedLength(QStringLiteral("serial")) > 0) {
            if (match.capturedLength(QStringLiteral("identityKey")) == 0 && match.capturedLength(QStringLiteral("serialKey")) == 0)
                throw db::DbError(QStringLiteral("数据库脚本第%1行: 自动编号的列必须直接声明为主键 (primary key)")
                                      .arg(lineOf(sql, match.capturedStart(0))));
            type = QStringLiteral("integer primary key autoincrement");
        } else if (match.capturedLength(QStringLiteral("real")) > 0) {
            type = QStringLiteral("real");
        } else if (match.capturedLength(QStringLiteral("text")) > 0) {
            // Text affinity keeps the moment as written ("yyyy-MM-dd hh:mm:ss"); the word
            // "timestamp" in the declared type tells the driver to read it back as a date.
            type = QStringLiteral("timestamp text");
        } else {
            type = QStringLiteral("blob");
        }
        const qsizetype typeStart = match.capturedEnd(1);
        out += QStringView(sql).mid(copied, typeStart - copied);
        out += type;
        copied = match.capturedEnd(0);
    }
    out += QStringView(sql).mid(copied);
    // A column (or the column trimmed) cast to text is the column itself on SQLite, where it is text
    // already: the portable views write the cast so that every branch of a union has one type on the
    // server, where a condition on the column then reaches each branch's index; on SQLite the cast
    // would hide that index.
    static const QRegularExpression keyCast(
        QStringLiteral("\\bcast\\s*\\(\\s*((?:trim\\s*\\(\\s*)?[A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)?(?:\\s*\\))?)\\s+as\\s+text\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString typed = out;
    const QString typedMask = masked(typed);
    out.clear();
    copied = 0;
    auto casts = keyCast.globalMatch(typedMask);
    while (casts.hasNext()) {
        const auto match = casts.next();
        const QString inner = match.captured(1);
        // "trim(x" without its closing bracket, or "x)" without trim, is not the form.
        if (inner.contains(u'(') != inner.contains(u')'))
            continue;
        out += QStringView(typed).mid(copied, match.capturedStart(0) - copied);
        out += QStringView(typed).mid(match.capturedStart(1), match.capturedLength(1));
        copied = match.capturedEnd(0);
    }
    out += QStringView(typed).mid(copied);
    return out;
}

namespace {

// A relative day of a seed token: "M/D" or "M/D/hh:mm[:ss]" (M the months from madeOn's month, D
// the day in that month, kept within it). Invalid when the text does not read so.
QDateTime relativeMoment(const QString &arg, const QDate &madeOn, bool withTime)
{
    static const QRegularExpression form(QStringLiteral("^([-+]?\\d{1,3})/(\\d{1,2})(?:/(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = form.match(arg);
    if (!m.hasMatch() || (!withTime && m.capturedLength(3) > 0))
        return {};
    const QDate first = QDate(madeOn.year(), madeOn.month(), 1).addMonths(m.captured(1).toInt());
    const int day = m.captured(2).toInt();
    if (day < 1 || day > 31)
        return {};
    const QTime time = m.capturedLength(3) > 0 ? QTime(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()) : QTime(0, 0);
    if (!time.isValid())
        return {};
    return QDateTime(first.addDays(std::min(day, first.daysInMonth()) - 1), time);
}

// A month's name as a person writes it in a memo: "一月" to "十二月".
QString monthName(int month)
{
    static const QStringList names{QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"), QStringLiteral("四月"),
                                   QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"), QStringLiteral("八月"),
                                   QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    return names.value(month - 1);
}

} // namespace

QString mapPortableSeed(const QString &sql, db::Dialect dialect, const QDate &madeOn)
{
    // Every brace outside literals and comments starts a token; one that does not read as a
    // known token is refused rather than passed on.
    static const QRegularExpression token(QStringLiteral("\\{(?<name>\\w*)(?::(?<arg>[^}\\s]*))?(?<close>\\})?"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{2})*$"));
    const bool pg = dialect == db::Dialect::PostgreSQL;
    const QString m = masked(sql);
    QString out;
    out.reserve(sql.size());
    qsizetype copied = 0;
    auto it = token.globalMatch(m);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(QStringLiteral("name"));
        const QString arg = match.captured(QStringLiteral("arg"));
        const bool hasArg = match.capturedStart(QStringLiteral("arg")) >= 0;
        QString value;
        const bool closed = match.capturedLength(QStringLiteral("close")) > 0;
        if (closed && name == QLatin1String("true") && !hasArg) {
            value = QString::number(db::dialect::trueFlag(dialect));
        } else if (closed && name == QLatin1String("bytes") && hasArg && hex.match(arg).hasMatch()) {
            value = pg ? QStringLiteral("'\\x%1'::bytea").arg(arg) : QStringLiteral("X'%1'").arg(arg);
        } else if (closed && (name == QLatin1String("at") || name == QLatin1String("day")) && hasArg
                   && relativeMoment(arg, madeOn, name == QLatin1String("at")).isValid()) {
            const QDateTime at = relativeMoment(arg, madeOn, name == QLatin1String("at"));
            value = QLatin1Char('\'')
                + at.toString(name == QLatin1String("at") ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd"))
                + QLatin1Char('\'');
        } else if (closed && name == QLatin1String("ym") && hasArg && relativeMoment(arg + QStringLiteral("/1"), madeOn, false).isValid()) {
            value = QLatin1Char('\'') + relativeMoment(arg + QStringLiteral("/1"), madeOn, false).toString(QStringLiteral("yyyyMM"))
                + QLatin1Char('\'');
        } else if (closed && name == QLatin1String("yymmdd") && hasArg && relativeMoment(arg, madeOn, false).isValid()) {
            // The day inside a printed item's code (customer-yyMMdd-serial), as the code rule writes it.
            value = QLatin1Char('\'') + relativeMoment(arg, madeOn, false).toString(QStringLiteral("yyMMdd")) + QLatin1Char('\'');
        } else if (closed && name == QLatin1String("mon") && hasArg && relativeMoment(arg + QStringLiteral("/1"), madeOn, false).isValid()) {
            value = QLatin1Char('\'') + monthName(relativeMoment(arg + QStringLiteral("/1"), madeOn, false).date().month()) + QLatin1Char('\'');
        } else {
            throw db::DbError(QStringLiteral("数据库脚本第%1行: 无法识别的写法 %2")
                                  .arg(lineOf(sql, match.capturedStart(0)))
                                  .arg(match.captured(0)));
        }
        out += QStringView(sql).mid(copied, match.capturedStart(0) - copied);
        out += value;
        copied = match.capturedEnd(0);
    }
    out += QStringView(sql).mid(copied);
    return out;
}

QList<db::Migration> combineMigrations(const QList<db::Migration> &portable, const QList<db::Migration> &own,
                                       db::Dialect dialect)
{
    QMap<int, db::Migration> byVersion;
    auto addAll = [&](const QList<db::Migration> &list, bool isPortable) {
        QSet<int> seen;
        for (const db::Migration &m : list) {
            if (seen.contains(m.version))
                throw db::DbError(QStringLiteral("数据库升级文件的编号%1重复").arg(m.version, 4, 10, QLatin1Char('0')));
            seen.insert(m.version);
            db::Migration &slot = byVersion[m.version];
            slot.version = m.version;
            if (isPortable) {
                slot.name = m.name;
                slot.sql = mapPortableDdl(m.sql, dialect);
            } else {
                if (slot.name.isEmpty())
                    slot.name = m.name;
                slot.sql = slot.sql.isEmpty() ? m.sql : slot.sql + QLatin1Char('\n') + m.sql;
            }
        }
    };
    addAll(portable, true);
    addAll(own, false);
    return byVersion.values();
}

} // namespace schema

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Decimal.h"
#include "platform/data/Driver.h"
#include "platform/data/PendingResult.h"
#include <utility>
#include <QAtomicInt>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <atomic>
#include <cmath>
#include <limits>

namespace db {

namespace {

// Catalogue reads and transaction control are the layer's own business: they do not count as
// the caller's statements.
struct KeepStatementCount
{
    quint64 &n;
    const quint64 v;
    explicit KeepStatementCount(quint64 &count) : n(count), v(count) {}
    ~KeepStatementCount() { n = v; }
};

QAtomicInt s_counter;

bool letterOrDigit(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Statements worth keeping prepared: those a program runs again and again.
bool cacheableText(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == u'('))
        ++i;
    const QStringView head = QStringView(sql).mid(i, 7);
    for (const char *kw : {"select", "insert", "update", "delete", "with"})
        if (head.startsWith(QLatin1String(kw), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether a text holds more than one statement (';' outside quotes, not only at its end).
bool severalStatements(const QString &sql)
{
    QChar quote;
    bool seenSemicolon = false;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            seenSemicolon = true;
        } else if (seenSemicolon && !c.isSpace()) {
            return true;
        }
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------- dates

namespace detail {

namespace {
std::atomic<int> s_zoneLookups{0};

// The program's zone, read once per thread from the time-zone database into memory: a day's
// offset is then a search in its transitions, not a call to the C library (which re-reads the
// zone file on every conversion).
const QTimeZone &localZone()
{
    static thread_local const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

struct Day
{
    int offset;
    bool steady; // the same offset all day
};

Day lookUpDay(const QDate &d)
{
    s_zoneLookups.fetch_add(1, std::memory_order_relaxed);
    const QTimeZone &zone = localZone();
    if (!zone.isValid()) {
        // No zone database: the C library, twice for this day and never again for it.
        const int a = QDateTime(d, QTime(0, 0)).offsetFromUtc();
        const int b = QDateTime(d, QTime(23, 59, 59)).offsetFromUtc();
        return Day{a, a == b};
    }
    constexpr qint64 DayMs = 86400000, Slack = 18 * 3600000LL; // offsets stay within ±18 h
    const qint64 utcMidnight = (d.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * DayMs;
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(utcMidnight - Slack, Qt::UTC);
    const QTimeZone::OffsetData next = zone.hasTransitions() ? zone.nextTransition(from) : QTimeZone::OffsetData();
    const bool steady = !next.atUtc.isValid() || next.atUtc.toMSecsSinceEpoch() > utcMidnight + DayMs + Slack;
    // With no transition near the day, the offset at any of its moments is the day's.
    return Day{zone.offsetFromUtc(from), steady};
}
} // namespace

int zoneLookups()
{
    return s_zoneLookups.load(std::memory_order_relaxed);
}

namespace {
Day dayOf(const QDate &d)
{
    static thread_local QHash<qint64, Day> cache;
    const qint64 jd = d.toJulianDay();
    auto it = cache.constFind(jd);
    if (it == cache.cend()) {
        if (cache.size() > 20000)
            cache.clear();
        it = cache.insert(jd, lookUpDay(d));
    }
    return *it;
}
} // namespace

bool steadyDay(const QDate &d)
{
    return dayOf(d).steady;
}

QDateTime localDateTime(const QDate &d, const QTime &t)
{
    const Day day = dayOf(d);
    const Day *it = &day;
    if (!it->steady) {
        // A day the clocks change: the zone itself places this moment.
        const QTimeZone &zone = localZone();
        if (!zone.isValid())
            return QDateTime(d, t);
        const QDateTime placed(d, t, zone);
        // A wall time the clocks pass twice: the C library takes the first passing, and so does
        // the layer.
        const QTimeZone::OffsetData back = zone.previousTransition(placed.addSecs(1));
        if (back.atUtc.isValid()) {
            const qint64 at = back.atUtc.toMSecsSinceEpoch();
            const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(at - 1, Qt::UTC));
            const qint64 first = QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch() - qint64(before) * 1000;
            if (before > back.offsetFromUtc && first < at && first < placed.toMSecsSinceEpoch())
                return QDateTime(d, t, Qt::OffsetFromUTC, before);
        }
        return placed;
    }
    return QDateTime(d, t, Qt::OffsetFromUTC, it->offset);
}

bool parseDateWall(const char *p, int n, qint64 *wall, bool *hasTime)
{
    // Digits at fixed places, read in a few steps (a date of every row read comes through here).
    const auto digit = [p](int at) { return unsigned(p[at] - '0'); };
    const auto two = [&](int at, int *out) {
        const unsigned a = digit(at), b = digit(at + 1);
        *out = int(a * 10 + b);
        return a < 10 && b < 10;
    };
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return false;
    const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3);
    int m, d;
    if (y0 >= 10 || y1 >= 10 || y2 >= 10 || y3 >= 10 || !two(5, &m) || !two(8, &d))
        return false;
    const int y = int(((y0 * 10 + y1) * 10 + y2) * 10 + y3);
    // The days QDate takes: the Gregorian calendar from year 1 on (it has no year 0). Worked out
    // here, as a date of every row read would otherwise ask the calendar twice.
    static constexpr int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    if (d > monthDays[m - 1] && !(m == 2 && d == 29 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)))
        return false;
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const qint64 day = d + (153 * mm + 2) / 5 + 365LL * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    *hasTime = false;
    qint64 msecs = 0;
    if (n >= 16 && (p[10] == ' ' || p[10] == 'T') && p[13] == ':') {
        int hh, mi, ss = 0, ms = 0;
        if (!two(11, &hh) || !two(14, &mi))
            return false;
        if (n >= 19 && p[16] == ':' && !two(17, &ss))
            return false;
        if (n >= 20 && p[19] == '.') {
            int digits = 0;
            for (int i = 20; i < n && digits < 3 && p[i] >= '0' && p[i] <= '9'; ++i, ++digits)
                ms = ms * 10 + (p[i] - '0');
            for (; digits < 3 && digits > 0; ++digits)
                ms *= 10;
        }
        if (hh > 23 || mi > 59 || ss > 59) // as QTime: nothing past 23:59:59.999
            return false;
        msecs = ((hh * 60 + mi) * 60 + ss) * 1000LL + ms;
        *hasTime = true;
    }
    *wall = day * 86400000LL + msecs;
    return true;
}

bool parseDateText(const char *p, int n, QDate *date, QTime *time, bool *hasTime)
{
    qint64 wall = 0;
    if (!parseDateWall(p, n, &wall, hasTime))
        return false;
    *date = QDate::fromJulianDay(wall / 86400000LL);
    *time = QTime::fromMSecsSinceStartOfDay(int(wall % 86400000LL));
    return true;
}

} // namespace detail

// ---------------------------------------------------------------- Record, Result

int Record::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Result::Result() = default;
Result::Result(std::unique_ptr<detail::ResultImpl> impl) : d(std::move(impl)) {}
Result::~Result() = default;
Result::Result(Result &&) noexcept = default;
Result &Result::operator=(Result &&) noexcept = default;

bool Result::next()
{
    m_onRow = d && d->next();
    return m_onRow;
}

QVariant Result::value(int i) const
{
    return d && m_onRow ? d->value(i) : QVariant();
}

int Result::indexOf(const QString &name) const
{
    if (!d)
        return -1;
    const int n = d->columnCount();
    for (int i = 0; i < n; ++i)
        if (d->name(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Result::columnOf(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("找不到字段'%1'").arg(name));
    return i;
}

QVariant Result::value(const QString &name) const
{
    return value(columnOf(name));
}

bool Result::isNull(int i) const
{
    return !d || !m_onRow || d->isNull(i);
}

bool Result::isNull(const QString &name) const
{
    return isNull(columnOf(name));
}

int Result::columnCount() const
{
    return d ? d->columnCount() : 0;
}

QString Result::fieldName(int i) const
{
    return d && i >= 0 && i < d->columnCount() ? d->name(i) : QString();
}

QStringList Result::fieldNames() const
{
    QStringList out;
    for (int i = 0; i < columnCount(); ++i)
        out << d->name(i);
    return out;
}

QMetaType::Type Result::columnType(int i) const
{
    return d && i >= 0 && i < d->columnCount() ? d->type(i) : QMetaType::UnknownType;
}

int Result::size() const
{
    return d ? d->size() : m_affected >= 0 ? 0 : -1;
}

void Result::finish()
{
    d.reset();
    m_onRow = false;
    m_affected = -1;
}

int Result::numRowsAffected() const
{
    return d ? d->affected() : std::max(m_affected, 0);
}

// ---------------------------------------------------------------- Connection

Connection::Connection(QObject *parent)
    : QObject(parent), m_name(QStringLiteral("tavrel_%1").arg(s_counter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

struct ConnectionAccess
{
    static QHash<QString, std::shared_ptr<detail::Statement>> &texts(Connection &c) { return c.m_texts; }

    static std::unique_ptr<Connection> takeSpare(Connection &c) { return c.takeSpare(); }
    static void keepSpare(Connection &c, std::unique_ptr<Connection> session) { c.keepSpare(std::move(session)); }

    static detail::Driver &driver(Connection &c) { return *c.m_driver; }
    static void counted(Connection &c) { ++c.m_statements; }
};

std::unique_ptr<Connection> Connection::takeSpare()
{
    while (!m_spares.empty()) {
        std::unique_ptr<Connection> session = std::move(m_spares.back());
        m_spares.pop_back();
        // One the server ended while it waited (a restart, an idle timeout, an administrator) is
        // closed and another taken or opened: a list handed a dead session would read every row
        // here instead.
        if (session->isOpen() && session->m_driver->stillThere())
            return session;
    }
    if (m_noSpare || !isOpen())
        return nullptr;
    auto session = std::make_unique<Connection>();
    if (!session->open(m_settings)) {
        // The server takes no second session of this login: lists read on this one.
        m_noSpare = true;
        return nullptr;
    }
    return session;
}

void Connection::keepSpare(std::unique_ptr<Connection> session)
{
    if (!session || !isOpen() || !session->isOpen() || session->m_driver->lost() || m_spares.size() >= MaxSpares)
        return;
    // Only a session in no transaction is kept: the next list must not see this one's snapshot
    // or its cursor.
    if (session->m_driver->inTransaction())
        return;
    m_spares.push_back(std::move(session));
}

bool Connection::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    m_lastError.clear();
    m_driver = settings.dialect == Dialect::PostgreSQL ? detail::makePostgresDriver() : detail::makeSqliteDriver();
    m_lastError = m_driver->open(settings);
    if (!m_lastError.isEmpty()) {
        m_driver.reset();
        return false;
    }
    try {
        // PostgreSQL sessions get their settings with the start-up packet (the driver).
        if (settings.dialect == Dialect::SQLite) {
            execute(QStringLiteral("pragma foreign_keys = on"));
            execute(QStringLiteral("pragma journal_mode = wal"));
        }
    } catch (const DbError &e) {
        m_lastError = e.message();
        close();
        return false;
    }
    return true;
}

void Connection::close()
{
    m_spares.clear();
    m_noSpare = false;
    m_texts.clear();
    if (!m_driver)
        return;
    if (m_txDepth > 0) {
        m_txDepth = 0;
        settle(false, 0);
    }
    m_driver->close();
    m_driver.reset();
    clearSchemaCache();
}

void Connection::adopt(Connection &other)
{
    Q_ASSERT(m_txDepth == 0 && other.m_txDepth == 0);
    close();
    m_settings = other.m_settings;
    m_lastError = std::exchange(other.m_lastError, QString());
    m_driver = std::move(other.m_driver);
    m_texts = std::exchange(other.m_texts, {});
    m_spares = std::exchange(other.m_spares, {});
    m_noSpare = std::exchange(other.m_noSpare, false);
    m_statements += std::exchange(other.m_statements, 0);
    m_columns = std::exchange(other.m_columns, {});
    m_keys = std::exchange(other.m_keys, {});
    m_limits = std::exchange(other.m_limits, {});
}

bool Connection::isOpen() const
{
    return m_driver && m_driver->isOpen();
}

void *Connection::nativeHandle() const
{
    return m_driver ? m_driver->handle() : nullptr;
}

quint64 Connection::prepareCount() const
{
    return m_driver ? m_driver->prepares : 0;
}

QStringList Connection::placeholders(const QString &sql)
{
    QStringList out;
    const int n = int(sql.size());
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u':' && i + 1 < n && letterOrDigit(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != u':')) {
            int j = i + 1;
            while (j < n && letterOrDigit(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!out.contains(name, Qt::CaseInsensitive))
                out << name;
            i = j - 1;
        }
    }
    return out;
}

namespace {
// The index of the parenthesis closing the one at `open` (quotes skipped), or -1.
int closingParen(const QString &s, int open)
{
    int depth = 0;
    QChar quote;
    for (int i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Splits s at the commas outside quotes and parentheses, up to the first word of `stops` found
// at that level (the end of an UPDATE's SET list).
QStringList splitTopLevel(const QString &s, const QStringList &stops = {})
{
    QStringList out;
    int depth = 0;
    int from = 0;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u',') {
            out << s.mid(from, i - from);
            from = i + 1;
        } else if (depth == 0 && c.isLetter() && (i == 0 || !letterOrDigit(s.at(i - 1)))) {
            int j = i;
            while (j < s.size() && letterOrDigit(s.at(j)))
                ++j;
            if (stops.contains(s.mid(i, j - i), Qt::CaseInsensitive)) {
                out << s.mid(from, i - from);
                return out;
            }
            i = j - 1;
        }
    }
    out << s.mid(from);
    return out;
}

// The word ending just before `at` (letters, digits and '_'), lower case; empty when there is none.
QString wordBefore(const QString &s, int at)
{
    int i = at;
    while (i > 0 && s.at(i - 1).isSpace())
        --i;
    int j = i;
    while (j > 0 && letterOrDigit(s.at(j - 1)))
        --j;
    return s.mid(j, i - j).toLower();
}

// The first character at or after `at` that is not a space (a null character at the end).
QChar charFrom(const QString &s, int at, int *where = nullptr)
{
    while (at < s.size() && s.at(at).isSpace())
        ++at;
    if (where)
        *where = at;
    return at < s.size() ? s.at(at) : QChar();
}

// The placeholders of an expression whose value the expression's result takes as a number: an
// operand of + - * / %, a CASE's THEN or ELSE, an argument of a function that hands numbers on,
// a cast to a number. A placeholder compared, matched or measured (":kind = 'x'",
// "length(:t)") gives no number to the result and is not named.
QStringList numberPlaceholders(const QString &e)
{
    static const QStringList passers{QStringLiteral("coalesce"), QStringLiteral("ifnull"), QStringLiteral("nullif"),
                                     QStringLiteral("round"),    QStringLiteral("abs"),    QStringLiteral("max"),
                                     QStringLiteral("min"),      QStringLiteral("greatest"), QStringLiteral("least"),
                                     QStringLiteral("trunc"),    QStringLiteral("ceil"),   QStringLiteral("ceiling"),
                                     QStringLiteral("floor"),    QStringLiteral("sign"),   QStringLiteral("sum")};
    static const QRegularExpression numberCast(
        QStringLiteral("^\\s*as\\s+(?:numeric|decimal|real|double|float\\w*|int\\w*|bigint|smallint|money)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QList<int> opens; // the open parentheses around the position
    QChar quote;
    const int n = int(e.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = e.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            opens << i;
        } else if (c == u')') {
            if (!opens.isEmpty())
                opens.removeLast();
        } else if (c == u':' && i + 1 < n && letterOrDigit(e.at(i + 1)) && (i == 0 || e.at(i - 1) != u':')) {
            int j = i + 1;
            while (j < n && letterOrDigit(e.at(j)))
                ++j;
            const QString name = e.mid(i + 1, j - i - 1);
            int b = i;
            while (b > 0 && e.at(b - 1).isSpace())
                --b;
            const QChar before = b > 0 ? e.at(b - 1) : QChar();
            int nextAt = 0;
            const QChar after = charFrom(e, j, &nextAt);
            auto arithmetic = [](QChar ch) {
                return ch == u'+' || ch == u'-' || ch == u'*' || ch == u'/' || ch == u'%';
            };
            const QString wordAhead = wordBefore(e, b);
            bool number = arithmetic(before) || (arithmetic(after) && !(after == u'-' && e.mid(nextAt, 2) == QLatin1String("--")))
                          || (before.isLetter() && (wordAhead == QLatin1String("then") || wordAhead == QLatin1String("else")));
            if (!number && !opens.isEmpty() && (before == u'(' || before == u',')) {
                const QString function = wordBefore(e, opens.last());
                if (passers.contains(function) && (after == u',' || after == u')'))
                    number = true;
                else if (function == QLatin1String("cast") && before == u'(' && numberCast.match(e.mid(j)).hasMatch())
                    number = true;
            }
            if (number && !out.contains(name, Qt::CaseInsensitive))
                out << name;
            i = j - 1;
        }
    }
    return out;
}

// Finds the columns an INSERT ... VALUES, INSERT ... SELECT or UPDATE ... SET writes its
// placeholders' values to, so the connection can check a value against its column as a
// dataset's save does: a placeholder standing alone meets every limit of its column, one
// handing a number to an expression meets a number column's (a text must read as a finite
// number). A statement without a column list, or any other, is left to the engine.
void findWriteTargets(const QString &sql, detail::Statement &st)
{
    static const QRegularExpression insertHead(QStringLiteral("^\\s*insert\\s+into\\s+([A-Za-z_][\\w.]*)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression updateHead(
        QStringLiteral("^\\s*update\\s+(?:only\\s+)?([A-Za-z_][\\w.]*)(?:\\s+(?:as\\s+)?(?!set\\b)[A-Za-z_]\\w*)?\\s+set\\s"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression valuesHead(QStringLiteral("^\\s*values\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectHead(QStringLiteral("^\\s*select\\s+(?:(?:distinct|all)\\s+)?"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral("^\\s*:(\\w+)\\s*$"));
    // A select item that is a placeholder alone, with or without a name of its own.
    static const QRegularExpression selectPlaceholder(
        QStringLiteral("^\\s*:(\\w+)\\s*(?:(?:as\\s+)?[A-Za-z_]\\w*\\s*)?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(QStringLiteral("^\\s*(?:\\w+\\.)?(\\w+)\\s*=(.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QList<std::pair<QString, QString>> exact;   // column, placeholder
    QList<std::pair<QString, QString>> numbers; // column, placeholder inside its expression
    auto take = [&](const QString &column, const QString &expression, const QRegularExpression &alone) {
        if (const auto p = alone.match(expression); p.hasMatch()) {
            exact.append({column, p.captured(1)});
            return;
        }
        for (const QString &name : numberPlaceholders(expression))
            numbers.append({column, name});
    };
    QString table;
    if (const auto m = insertHead.match(sql); m.hasMatch()) {
        table = m.captured(1);
        int open = int(m.capturedEnd()) - 1;
        int close = closingParen(sql, open);
        if (close < 0)
            return;
        QStringList cols = splitTopLevel(sql.mid(open + 1, close - open - 1));
        for (QString &c : cols)
            c = c.trimmed();
        QString rest = sql.mid(close + 1);
        if (const auto s = selectHead.match(rest); s.hasMatch()) {
            static const QStringList selectListEnds{QStringLiteral("from"),   QStringLiteral("where"),
                                                    QStringLiteral("group"),  QStringLiteral("having"),
                                                    QStringLiteral("order"),  QStringLiteral("limit"),
                                                    QStringLiteral("union"),  QStringLiteral("except"),
                                                    QStringLiteral("intersect"), QStringLiteral("window"),
                                                    QStringLiteral("on")};
            const QStringList items = splitTopLevel(rest.mid(s.capturedEnd()), selectListEnds);
            for (int i = 0; i < items.size() && i < cols.size(); ++i)
                take(cols.at(i), items.at(i), selectPlaceholder);
        } else {
            auto v = valuesHead.match(rest);
            if (!v.hasMatch())
                return;
            open = int(v.capturedEnd()) - 1;
            while (open >= 0) {
                close = closingParen(rest, open);
                if (close < 0)
                    return;
                const QStringList items = splitTopLevel(rest.mid(open + 1, close - open - 1));
                for (int i = 0; i < items.size() && i < cols.size(); ++i)
                    take(cols.at(i), items.at(i), placeholder);
                rest = rest.mid(close + 1);
                const QString next = rest.trimmed();
                open = next.startsWith(u',') && next.mid(1).trimmed().startsWith(u'(') ? int(rest.indexOf(u'(')) : -1;
            }
        }
    } else if (const auto u = updateHead.match(sql); u.hasMatch()) {
        table = u.captured(1);
        // The SET list ends at the first clause after it.
        static const QStringList setListEnds{QStringLiteral("where"), QStringLiteral("returning"), QStringLiteral("from")};
        const QStringList sets = splitTopLevel(sql.mid(u.capturedEnd()), setListEnds);
        for (const QString &a : sets)
            if (const auto m = assignment.match(a); m.hasMatch())
                take(m.captured(1), m.captured(2), placeholder);
    }
    if (exact.isEmpty() && numbers.isEmpty())
        return;
    st.writeTable = table;
    st.writeColumns = QStringList(st.names.size(), QString());
    st.numberColumns = QStringList(st.names.size(), QString());
    for (const auto &[column, name] : exact)
        for (int k = 0; k < st.names.size(); ++k)
            if (st.writeColumns.at(k).isEmpty() && st.names.at(k).compare(name, Qt::CaseInsensitive) == 0)
                st.writeColumns[k] = column;
    for (const auto &[column, name] : numbers)
        for (int k = 0; k < st.names.size(); ++k)
            if (st.numberColumns.at(k).isEmpty() && st.names.at(k).compare(name, Qt::CaseInsensitive) == 0)
                st.numberColumns[k] = column;
}

// Rewrites ":name" placeholders to "$n" (PostgreSQL) or "?n" (SQLite); a name used twice
// (in any case) is one parameter.
std::shared_ptr<detail::Statement> rewrite(const QString &sql, Dialect dialect)
{
    auto st = std::make_shared<detail::Statement>();
    st->several = severalStatements(sql);
    st->cacheable = cacheableText(sql) && !st->several;
    const QChar mark = dialect == Dialect::PostgreSQL ? u'$' : u'?';
    QString out;
    out.reserve(sql.size() + 8);
    const int n = int(sql.size());
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                out += sql.at(i++);
            if (i < n)
                out += sql.at(i);
            continue;
        }
        if (c == u':' && i + 1 < n && letterOrDigit(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != u':')) {
            int j = i + 1;
            while (j < n && letterOrDigit(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int idx = -1;
            for (int k = 0; k < st->names.size() && idx < 0; ++k)
                if (st->names.at(k).compare(name, Qt::CaseInsensitive) == 0)
                    idx = k;
            if (idx < 0) {
                idx = int(st->names.size());
                st->names << name;
            }
            out += mark;
            out += QString::number(idx + 1);
            i = j - 1;
            continue;
        }
        out += c;
    }
    st->text = out.toUtf8();
    if (!st->several)
        findWriteTargets(sql, *st);
    return st;
}

QVariant paramValue(const QVariantMap &params, const QString &name)
{
    auto it = params.constFind(name);
    if (it != params.cend())
        return *it;
    for (it = params.cbegin(); it != params.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

QByteArray dateText(const QDate &d, const QTime &t, bool sqlite)
{
    if (sqlite || t.msec() == 0)
        return QStringLiteral("%1 %2")
            .arg(d.toString(Qt::ISODate), t.toString(QStringLiteral("hh:mm:ss")))
            .toLatin1();
    return QStringLiteral("%1 %2").arg(d.toString(Qt::ISODate), t.toString(QStringLiteral("hh:mm:ss.zzz"))).toLatin1();
}

QByteArray textOf(const QString &s, const QString &name, const QString &sql)
{
    // libpq ends a text at its first NUL and SQLite keeps the rest hidden from most functions:
    // such a value would be stored cut short or break the statement.
    if (s.contains(QChar(0)))
        throw DbError(QStringLiteral("参数%1的文本含有空字符(NUL)，不能保存").arg(name), sql);
    return s.toUtf8();
}

// Values other than bytes go to PostgreSQL untyped: the server gives each the type its place in
// the statement asks for (a number compared with a text column, a text bound to a function's
// integer parameter), as it would for a quoted literal.
detail::Param toParam(Dialect dialect, const QVariant &v, const QString &name, const QString &sql)
{
    detail::Param p;
    const bool sqlite = dialect == Dialect::SQLite;
    if (!v.isValid() || v.isNull())
        return p;
    switch (v.typeId()) {
    case QMetaType::Bool:
        p.kind = detail::Param::Int;
        p.i = v.toBool() ? dialect::trueFlag(dialect) : 0;
        break;
    case QMetaType::LongLong: // the types rows hold, read in place
        p.kind = detail::Param::Int;
        p.i = *static_cast<const qlonglong *>(v.constData());
        break;
    case QMetaType::Int:
        p.kind = detail::Param::Int;
        p.i = *static_cast<const int *>(v.constData());
        break;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.kind = detail::Param::Int;
        p.i = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.kind = detail::Param::Double;
        p.d = v.typeId() == QMetaType::Double ? *static_cast<const double *>(v.constData()) : v.toDouble();
        // Refused as the dataset refuses it: PostgreSQL would store the text "nan" or "inf" (in a
        // text column, or as a numeric NaN) and SQLite a NULL or an infinity, and one such value
        // poisons every sum over it.
        if (IsNonFiniteNumber(p.d))
            throw DbError(QStringLiteral("'%1'不是有效的数值").arg(QString::number(p.d)), sql);
        break;
    case QMetaType::QDate:
        p.kind = detail::Param::Text;
        p.bytes = sqlite ? dateText(v.toDate(), QTime(0, 0), true) : v.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return p;
        p.kind = detail::Param::Text;
        p.bytes = dateText(dt.date(), dt.time(), sqlite);
        break;
    }
    case QMetaType::QTime:
        p.kind = detail::Param::Text;
        p.bytes = v.toTime().toString(QStringLiteral("hh:mm:ss")).toLatin1();
        break;
    case QMetaType::QByteArray:
        p.kind = detail::Param::Blob;
        p.bytes = v.toByteArray();
        p.pgType = 17;
        break;
    case QMetaType::QString:
        p.kind = detail::Param::Text;
        p.bytes = textOf(*static_cast<const QString *>(v.constData()), name, sql);
        break;
    default:
        p.kind = detail::Param::Text;
        p.bytes = textOf(v.toString(), name, sql);
        break;
    }
    return p;
}
} // namespace

namespace {
struct Prepared
{
    std::shared_ptr<detail::Statement> st;
    std::vector<detail::Param> params;
};

std::shared_ptr<detail::Statement> statementFor(Connection &con, const QString &sql)
{
    auto &cache = ConnectionAccess::texts(con);
    auto it = cache.constFind(sql);
    if (it != cache.cend())
        return *it;
    std::shared_ptr<detail::Statement> st = rewrite(sql, con.dialect());
    if (cache.size() > 2000)
        cache.clear();
    cache.insert(sql, st);
    return st;
}

// Appends the values of the statement's placeholders to out, the k-th from valueOf(k), and
// refuses a value its column cannot hold unless the caller has checked them (checked).
template <typename ValueOf>
void bindValues(Connection &con, const detail::Statement &s, const QString &sql, const ValueOf &valueOf, bool checked,
                std::vector<detail::Param> &out)
{
    for (int k = 0; k < s.names.size(); ++k)
        out.push_back(toParam(con.dialect(), valueOf(k), s.names.at(k), sql));
    if (!s.writeTable.isEmpty() && !checked) {
        // What the column cannot hold is refused here, named by its column, before the engine
        // cuts it short, keeps a text in a number column or answers in its own words.
        const QHash<QString, ColumnLimit> limits = con.columnLimits(s.writeTable);
        for (int k = 0; k < s.names.size(); ++k) {
            const bool alone = !s.writeColumns.at(k).isEmpty();
            const QString &column = alone ? s.writeColumns.at(k) : s.numberColumns.at(k);
            if (column.isEmpty())
                continue;
            const auto limit = limits.constFind(column.toLower());
            if (limit == limits.cend())
                continue;
            const auto &value = valueOf(k);
            // Inside an expression only the number counts: the expression makes what is stored.
            const QString why = alone ? detail::columnRefusal(*limit, column, value)
                                : limit->precision > 0 || limit->intMax > 0 ? detail::numberTextRefusal(column, value)
                                                                            : QString();
            if (!why.isEmpty())
                throw DbError(why, sql);
        }
    }
}

// The values of a statement's placeholders by name (case-insensitive; a missing one is NULL).
struct ByName
{
    const detail::Statement &st;
    const QVariantMap &params;
    QVariant operator()(int k) const { return paramValue(params, st.names.at(k)); }
};

// The values of a statement's placeholders by position (a missing one is NULL).
struct ByPosition
{
    std::span<const QVariant> values;
    const QVariant &operator()(int k) const
    {
        static const QVariant none;
        return size_t(k) < values.size() ? values[size_t(k)] : none;
    }
};

Prepared prepareCall(Connection &con, const QString &sql, const QVariantMap &params)
{
    Prepared out{statementFor(con, sql), {}};
    out.params.reserve(size_t(out.st->names.size()));
    bindValues(con, *out.st, sql, ByName{*out.st, params}, false, out.params);
    return out;
}

// A text the PostgreSQL server reads as a number ("NaN" and "Infinity" it reads as such and
// stores) meets the number check wherever it stands: an expression, a server function's
// argument, a condition. The server tells how it reads each parameter; it is asked once per
// statement, and only when a text that is no number is bound, so texts that are names, codes
// or dates cost it once and numbers never.
template <typename ValueOf>
void checkServerTypes(detail::Driver &driver, Dialect dialect, detail::Statement &st,
                      std::span<const detail::Param> params, const ValueOf &valueOf, const QString &sql)
{
    // libpq takes a parameter description of at most 30,000 bytes (4 per parameter) and drops the
    // connection on a longer one: a statement of more parameters (a multi-row insert a save
    // builds) is checked by its columns alone, as prepareCall did.
    constexpr qsizetype describedParametersAtMost = 7000;
    if (dialect != Dialect::PostgreSQL || st.names.isEmpty() || st.names.size() > describedParametersAtMost)
        return;
    auto textNoNumber = [&](int k) {
        const auto &v = valueOf(k);
        double d = 0;
        return v.typeId() == QMetaType::QString && !ReadNumber(v.toString(), &d);
    };
    bool any = false;
    for (int k = 0; k < st.names.size() && !any; ++k)
        any = textNoNumber(k);
    if (!any)
        return;
    if (!st.described) {
        st.serverTypes = driver.parameterTypes(st, std::vector<detail::Param>(params.begin(), params.end()));
        st.described = true;
    }
    for (int k = 0; k < st.names.size() && k < int(st.serverTypes.size()); ++k) {
        switch (st.serverTypes[size_t(k)]) {
        case 20:   // bigint
        case 21:   // smallint
        case 23:   // integer
        case 700:  // real
        case 701:  // double precision
        case 1700: // numeric
            break;
        default:
            continue;
        }
        if (!textNoNumber(k))
            continue;
        QString label = st.writeColumns.value(k);
        if (label.isEmpty())
            label = st.numberColumns.value(k);
        if (label.isEmpty())
            label = st.names.at(k);
        throw DbError(detail::numberTextRefusal(label, valueOf(k)), sql);
    }
}
} // namespace

void Connection::connectionLost()
{
    // The transaction died with the server's session.
    const bool hadTx = m_txDepth > 0;
    m_txDepth = 0;
    if (hadTx)
        settle(false, 0);
}

template <typename F>
static auto runGuarded(detail::Driver &driver, int txDepth, const QString &sql, F &&f,
                       const std::function<bool()> &reconnect, const std::function<void()> &lost) -> decltype(f())
{
    if (driver.lost()) {
        if (txDepth > 0) {
            lost();
            throw DbError(QStringLiteral("数据库连接已断开，当前事务已取消"), sql);
        }
        if (!reconnect())
            throw DbError(QStringLiteral("数据库连接已断开，重新连接失败"), sql);
    }
    try {
        return f();
    } catch (const DbError &e) {
        if (!driver.lost())
            throw;
        if (txDepth > 0) {
            lost();
            throw DbError(QStringLiteral("数据库连接已断开，当前事务已取消: %1").arg(e.message()), sql, e.nativeCode());
        }
        // No transaction was open: the statement either ran to its end before the loss or not
        // at all; reconnect once and run it again.
        if (!reconnect())
            throw DbError(QStringLiteral("数据库连接已断开，重新连接失败: %1").arg(e.message()), sql, e.nativeCode());
        return f();
    }
}

Result Connection::exec(const QString &sql, const QVariantMap &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库未连接"), sql);
    ++m_statements;
    Prepared p = prepareCall(*this, sql, params);
    // The new session starts with the settings of the old one (the driver sends them again).
    auto reconnect = [this] { return m_driver->reconnect(); };
    if (p.st->several && dialect() == Dialect::PostgreSQL && p.params.empty()) {
        runGuarded(*m_driver, m_txDepth, sql, [&] { m_driver->execScript(p.st->text); return 0; }, reconnect,
                   [this] { connectionLost(); });
        return Result();
    }
    return Result(runGuarded(
        *m_driver, m_txDepth, sql,
        [&] {
            checkServerTypes(*m_driver, dialect(), *p.st, p.params, ByName{*p.st, params}, sql);
            return m_driver->exec(*p.st, p.params);
        },
        reconnect, [this] { connectionLost(); }));
}

namespace detail {

// The rows of a cursor on a second session, fetched in chunks as they are read. The session's
// transaction ends with the last row (or when the reader goes) and the session goes back to the
// connection for the next list.
class CursorRows : public ResultImpl
{
public:
    static constexpr int ChunkRows = 5000;
    CursorRows(Connection *owner, std::unique_ptr<Connection> worker, Result first, int asked)
        : m_owner(owner), m_worker(std::move(worker)), m_first(std::move(first)), m_asked(asked)
    {
        m_chunk = m_first.d.get();
    }
    ~CursorRows() override { release(!m_done); }

    bool next() override
    {
        for (;;) {
            if (m_chunk->next())
                return true;
            if (m_done)
                return false;
            if (m_chunk->size() < m_asked) {
                release(false);
                return false;
            }
            try {
                m_rest = m_worker->exec(QStringLiteral("fetch %1 from tavrel_rows").arg(ChunkRows));
            } catch (...) {
                release(true);
                throw;
            }
            m_asked = ChunkRows;
            m_chunk = m_rest.d.get();
        }
    }
    int columnCount() const override { return m_chunk->columnCount(); }
    QString name(int c) const override { return m_chunk->name(c); }
    QMetaType::Type type(int c) const override { return m_chunk->type(c); }
    bool isNull(int c) const override { return m_chunk->isNull(c); }
    QVariant value(int c) const override { return m_chunk->value(c); }
    QVariant typedValue(int c) const override { return m_chunk->typedValue(c); }
    bool fillCell(int c, RowValues::Cell &cell, TextArena &arena) const override
    {
        return m_chunk->fillCell(c, cell, arena);
    }
    void fillRow(const int *colToField, int nc, RowValues::Cell *out, TextArena &arena, std::vector<int> *failed) const override
    {
        m_chunk->fillRow(colToField, nc, out, arena, failed);
    }
    int affected() const override { return 0; }

private:
    void release(bool early)
    {
        if (m_done)
            return;
        m_done = true;
        if (!m_worker)
            return;
        try {
            // Nothing runs on the session between chunks, so ending its transaction is quick.
            m_worker->execute(early ? QStringLiteral("rollback") : QStringLiteral("commit"));
        } catch (const DbError &) {
            m_worker.reset();
            return;
        }
        if (m_owner)
            m_owner->keepSpare(std::move(m_worker));
        m_worker.reset();
    }

    QPointer<Connection> m_owner;
    std::unique_ptr<Connection> m_worker;
    Result m_first;
    Result m_rest;
    ResultImpl *m_chunk;
    int m_asked;
    bool m_done = false;
};

} // namespace detail

Result Connection::stream(const QString &sql, const QVariantMap &params, int firstRows)
{
    if (dialect() != Dialect::PostgreSQL || m_txDepth > 0 || m_noSpare || !isOpen() || severalStatements(sql)
        || !cacheableText(sql) || firstRows <= 0)
        return exec(sql, params);
    std::unique_ptr<Connection> worker = takeSpare();
    if (!worker)
        return exec(sql, params);
    try {
        worker->execute(QStringLiteral("begin read only"));
        worker->execute(QStringLiteral("declare tavrel_rows no scroll cursor for ") + sql, params);
        Result first = worker->exec(QStringLiteral("fetch %1 from tavrel_rows").arg(firstRows));
        ++m_statements;
        return Result(std::make_unique<detail::CursorRows>(this, std::move(worker), std::move(first), firstRows));
    } catch (const DbError &) {
        // Not a plain read (it writes, or needs this session's temporary tables): run it here,
        // where a real fault reports itself.
        try {
            worker->execute(QStringLiteral("rollback"));
            keepSpare(std::move(worker));
        } catch (const DbError &) {
        }
        return exec(sql, params);
    }
}

std::unique_ptr<PendingResult> startAside(Connection &con, const QString &sql, const QVariantMap &params)
{
    if (con.dialect() != Dialect::PostgreSQL || con.inTransaction() || !con.isOpen() || severalStatements(sql))
        return nullptr;
    std::unique_ptr<Connection> session = ConnectionAccess::takeSpare(con);
    if (!session)
        return nullptr;
    detail::Driver &driver = ConnectionAccess::driver(*session);
    Prepared p = prepareCall(*session, sql, params);
    checkServerTypes(driver, con.dialect(), *p.st, p.params, ByName{*p.st, params}, sql);
    QString error;
    if (!driver.send(*p.st, p.params, &error)) {
        driver.cancelSent();
        ConnectionAccess::keepSpare(con, std::move(session));
        return nullptr;
    }
    ConnectionAccess::counted(con);
    QPointer<Connection> owner(&con);
    return std::make_unique<PendingResult>(std::move(session), &driver, [owner](std::unique_ptr<Connection> s) {
        if (owner)
            ConnectionAccess::keepSpare(*owner, std::move(s));
    });
}

int Connection::execute(const QString &sql, const QVariantMap &params)
{
    return exec(sql, params).numRowsAffected();
}

std::vector<Result> Connection::executeBatch(const std::vector<BatchStatement> &statements)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    std::vector<const detail::Statement *> sts;
    std::vector<std::shared_ptr<detail::Statement>> keep;
    // Every statement's values in one array, in order; statement i's end at ends[i].
    std::vector<detail::Param> values;
    std::vector<size_t> ends;
    sts.reserve(statements.size());
    keep.reserve(statements.size());
    ends.reserve(statements.size());
    const QString *lastSql = nullptr; // the statement before, most often the same text again
    for (const BatchStatement &b : statements) {
        const size_t from = values.size();
        // A save's statement is most often the text of the one before: no look-up for it.
        std::shared_ptr<detail::Statement> st =
            b.byPosition && lastSql && *lastSql == b.sql ? keep.back() : statementFor(*this, b.sql);
        if (b.byPosition && values.empty())
            values.reserve(statements.size() * size_t(st->names.size()));
        const auto bind = [&](const auto &valueOf, bool checked) {
            bindValues(*this, *st, b.sql, valueOf, checked, values);
            checkServerTypes(*m_driver, dialect(), *st, std::span(values).subspan(from), valueOf, b.sql);
        };
        if (b.byPosition)
            bind(ByPosition{b.values}, b.checked);
        else
            bind(ByName{*st, b.params}, false);
        keep.push_back(std::move(st));
        ends.push_back(values.size());
        lastSql = &b.sql;
        sts.push_back(keep.back().get());
    }
    std::vector<std::span<const detail::Param>> params;
    params.reserve(statements.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        const size_t from = i == 0 ? 0 : ends[i - 1];
        params.emplace_back(values.data() + from, ends[i] - from);
    }
    m_statements += statements.size();
    auto results = runGuarded(*m_driver, m_txDepth, statements.empty() ? QString() : statements.front().sql,
                              [&] { return m_driver->batch(sts, params); }, [] { return false; },
                              [this] { connectionLost(); });
    std::vector<Result> out;
    out.reserve(results.size());
    for (auto &r : results) {
        out.push_back(Result(std::move(r.rows)));
        if (!out.back().d)
            out.back().m_affected = r.affected;
    }
    return out;
}

namespace {
// Splits a script at ';' ending a line, outside dollar-quoted bodies and trigger bodies.
QStringList splitScript(const QString &script)
{
    QStringList out;
    QString cur;
    QString dollarTag;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        cur += line;
        cur += u'\n';
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("--")))
            continue;
        // Track $tag$ ... $tag$ blocks.
        int pos = 0;
        static const QRegularExpression tagRe(QStringLiteral("\\$[A-Za-z_]*\\$"));
        while (true) {
            auto m = tagRe.match(line, pos);
            if (!m.hasMatch())
                break;
            if (dollarTag.isEmpty())
                dollarTag = m.captured(0);
            else if (m.captured(0) == dollarTag)
                dollarTag.clear();
            pos = int(m.capturedEnd());
        }
        if (!dollarTag.isEmpty() || !t.endsWith(u';'))
            continue;
        const QString head = cur.trimmed().left(40).toLower().simplified();
        const bool trigger = head.startsWith(QLatin1String("create trigger"))
                             || head.startsWith(QLatin1String("create temp trigger"));
        if (trigger && t.compare(QLatin1String("end;"), Qt::CaseInsensitive) != 0)
            continue;
        out << cur;
        cur.clear();
    }
    if (!cur.trimmed().isEmpty())
        out << cur;
    return out;
}

bool onlyComments(const QString &stmt)
{
    for (const QString &line : stmt.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")) && t != QLatin1String(";"))
            return false;
    }
    return true;
}
} // namespace

void Connection::executeScript(const QString &script)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    for (QString stmt : splitScript(script)) {
        if (onlyComments(stmt))
            continue;
        stmt = stmt.trimmed();
        if (stmt.endsWith(u';') && dialect() == Dialect::SQLite)
            stmt.chop(1);
        ++m_statements;
        // Scripts are sent as written: a ':' in a function body is not a placeholder.
        m_driver->execScript(stmt.toUtf8());
    }
    // Tables may have changed under kept statements and cached column lists.
    m_driver->clearStatements();
    clearSchemaCache();
}

void Connection::executeControl(const QString &sql)
{
    const KeepStatementCount keep(m_statements);
    execute(sql);
}

void Connection::begin()
{
    if (m_txDepth == 0)
        executeControl(QStringLiteral("begin"));
    else
        executeControl(QStringLiteral("savepoint sp_%1").arg(m_txDepth));
    ++m_txDepth;
}

void Connection::commit()
{
    if (m_txDepth == 0)
        return;
    --m_txDepth;
    if (m_txDepth == 0) {
        try {
            // PostgreSQL answers a commit of a failed transaction with a rollback, not an error.
            if (m_driver && m_driver->transactionFailed())
                throw DbError(QStringLiteral("事务中有语句失败，所有修改均未保存"), QStringLiteral("commit"));
            executeControl(QStringLiteral("commit"));
        } catch (...) {
            try {
                if (isOpen() && !m_driver->lost())
                    m_driver->execScript("rollback");
            } catch (const DbError &) {
            }
            settle(false, 0);
            throw;
        }
        settle(true, 0);
    } else {
        executeControl(QStringLiteral("release savepoint sp_%1").arg(m_txDepth));
        settle(true, m_txDepth);
    }
}

void Connection::rollback()
{
    if (m_txDepth == 0)
        return;
    --m_txDepth;
    const int depth = m_txDepth;
    // Whatever the server says, the work of this level is gone for the callers.
    struct Settle
    {
        Connection *c;
        int depth;
        ~Settle() { c->settle(false, depth); }
    } settleOnExit{this, depth};
    if (!isOpen() || m_driver->lost())
        return;
    if (depth == 0)
        m_driver->execScript("rollback");
    else
        executeControl(QStringLiteral("rollback to savepoint sp_%1").arg(depth));
}

void Connection::whenSettled(std::function<void(bool)> fn)
{
    if (m_txDepth == 0) {
        fn(true);
        return;
    }
    m_settle.emplace_back(m_txDepth, std::move(fn));
}

void Connection::settle(bool committed, int depth)
{
    // Callbacks of the levels above depth are settled: a released savepoint hands them to the
    // level below, which settles them later; a rollback or the outermost commit runs them.
    if (committed && depth > 0) {
        for (auto &[d, fn] : m_settle)
            if (d > depth)
                d = depth;
        return;
    }
    std::vector<std::function<void(bool)>> run;
    for (auto it = m_settle.begin(); it != m_settle.end();) {
        if (it->first > depth) {
            run.push_back(std::move(it->second));
            it = m_settle.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &fn : run)
        fn(committed);
}

QString Connection::engineName(const QString &table) const
{
    // Unquoted names are folded to lower case by PostgreSQL; its catalogue holds them so.
    return dialect() == Dialect::PostgreSQL ? table.toLower() : table;
}

QStringList Connection::tables()
{
    // Catalogue reads are the layer's own business, not the caller's statements.
    const KeepStatementCount keep(m_statements);
    QStringList out;
    auto r = exec(dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("select table_name from information_schema.tables "
                                       "where table_schema = any (current_schemas(false)) order by table_name")
                      : QStringLiteral("select name from sqlite_master where type in ('table', 'view') "
                                       "and name not like 'sqlite_%' order by name"));
    while (r.next())
        out << r.value(0).toString();
    return out;
}

QStringList Connection::tableColumns(const QString &table)
{
    // Catalogue reads are the layer's own business, not the caller's statements.
    const KeepStatementCount keep(m_statements);
    const QString key = table.toLower();
    auto it = m_columns.constFind(key);
    if (it != m_columns.cend())
        return *it;
    QStringList cols;
    auto r = exec(dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("select attname::text from pg_attribute where attrelid = to_regclass(:t) "
                                       "and attnum > 0 and not attisdropped order by attnum")
                      : QStringLiteral("select name from pragma_table_info(:t) order by cid"),
                  {{QStringLiteral("t"), engineName(table)}});
    while (r.next())
        cols << r.value(0).toString();
    m_columns.insert(key, cols);
    return cols;
}

QStringList Connection::primaryKey(const QString &table)
{
    // Catalogue reads are the layer's own business, not the caller's statements.
    const KeepStatementCount keep(m_statements);
    const QString key = table.toLower();
    auto it = m_keys.constFind(key);
    if (it != m_keys.cend())
        return *it;
    QStringList cols;
    auto r = exec(dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("select a.attname::text from pg_index i join pg_attribute a "
                                       "on a.attrelid = i.indrelid and a.attnum = any (i.indkey) "
                                       "where i.indrelid = to_regclass(:t) and i.indisprimary "
                                       "order by array_position(i.indkey::int2[], a.attnum)")
                      : QStringLiteral("select name from pragma_table_info(:t) where pk > 0 order by pk"),
                  {{QStringLiteral("t"), engineName(table)}});
    while (r.next())
        cols << r.value(0).toString();
    m_keys.insert(key, cols);
    return cols;
}

QHash<QString, ColumnLimit> Connection::columnLimits(const QString &table)
{
    // Catalogue reads are the layer's own business, not the caller's statements.
    const KeepStatementCount keep(m_statements);
    const QString key = table.toLower();
    auto it = m_limits.constFind(key);
    if (it != m_limits.cend())
        return *it;
    QHash<QString, ColumnLimit> limits;
    bool found = false;
    auto r = exec(dialect() == Dialect::PostgreSQL
                      ? QStringLiteral("select attname::text, format_type(atttypid, atttypmod) from pg_attribute "
                                       "where attrelid = to_regclass(:t) and attnum > 0 and not attisdropped")
                      : QStringLiteral("select name, type from pragma_table_info(:t)"),
                  {{QStringLiteral("t"), engineName(table)}});
    while (r.next()) {
        const ColumnLimit l = ColumnLimit::fromDeclaredType(r.value(1).toString());
        if (l.any())
            limits.insert(r.value(0).toString().toLower(), l);
        found = true;
    }
    // A table not there yet (made later in the session) is asked again next time.
    if (found)
        m_limits.insert(key, limits);
    return limits;
}

ColumnLimit ColumnLimit::fromDeclaredType(const QString &type)
{
    static const QRegularExpression chars(
        QStringLiteral("^\\s*(?:character\\s+varying|varchar|nvarchar|character|char|nchar)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*(?:numeric|decimal)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    ColumnLimit l;
    const QString t = type.trimmed().toLower();
    if (const auto m = chars.match(t); m.hasMatch()) {
        l.chars = m.captured(1).toInt();
    } else if (const auto n = numeric.match(t); n.hasMatch()) {
        l.precision = n.captured(1).toInt();
        l.scale = n.captured(2).isEmpty() ? 0 : n.captured(2).toInt();
    } else if (t == QLatin1String("smallint") || t == QLatin1String("int2")) {
        l.intMax = 32767;
    } else if (t == QLatin1String("integer") || t == QLatin1String("int") || t == QLatin1String("int4")) {
        l.intMax = 2147483647;
    }
    if (l.precision == 0 && l.intMax == 0) {
        // A number type without a declared precision holds any finite number a double holds
        // (fewer than 309 integer digits); 64-bit integers their own range. Only a text that is
        // no finite number is refused for them.
        static const QRegularExpression bigint(QStringLiteral("^(?:bigint|int8)\\b"));
        static const QRegularExpression number(
            QStringLiteral("^(?:numeric|decimal|real|double(?:\\s+precision)?|float[48]?)\\b|^float$"));
        if (bigint.match(t).hasMatch())
            l.intMax = std::numeric_limits<qint64>::max();
        else if (number.match(t).hasMatch())
            l.precision = 309;
    }
    return l;
}

namespace {
// Characters as the engines count them: a pair of UTF-16 surrogates is one character.
qsizetype characterCount(const QString &s)
{
    qsizetype n = s.size();
    for (const QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// 10 to the power n, as std::pow(10.0, n) gives it, without its cost for the powers a check asks
// for most: those a double holds exactly (up to 10^22) from a table, and infinity past the
// largest double (a number column without a declared precision asks for 10^309).
double powerOfTen(int n)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n > 308)
        return std::numeric_limits<double>::infinity();
    return n >= 0 && n <= 22 ? exact[n] : std::pow(10.0, n);
}
} // namespace

namespace detail {
QString numberTextRefusal(const QString &label, const QVariant &v)
{
    // A text goes to a number as the engine reads it: only a finite number reads as one ("NaN"
    // and "Infinity" would be stored as such by PostgreSQL, SQLite keeps any text or reads it
    // as 0 in arithmetic).
    double d = 0;
    if (v.typeId() == QMetaType::QString && !ReadNumber(v.toString(), &d))
        return QStringLiteral("'%1'的值'%2'不是有效的数值").arg(label, v.toString().left(40));
    return {};
}

QString columnRefusal(const ColumnLimit &limit, const QString &label, const QVariant &v)
{
    const int chars = limit.chars, precision = limit.precision, scale = limit.scale;
    const qint64 intMax = limit.intMax;
    const bool number = precision > 0 || intMax > 0;
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray)
        return {};
    if (chars > 0) {
        const qsizetype n = characterCount(v.toString());
        if (n > chars)
            return QStringLiteral("'%1'太长：最多%2个字符，现有%3个字符").arg(label).arg(chars).arg(n);
        return {};
    }
    if (!number)
        return {};
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        if (!ReadNumber(v.toString(), &d))
            return numberTextRefusal(label, v);
    } else {
        bool ok = true;
        // The number as toDouble gives it, read in place for the types rows hold.
        switch (v.typeId()) {
        case QMetaType::Double:
            d = *static_cast<const double *>(v.constData());
            break;
        case QMetaType::LongLong:
            d = double(*static_cast<const qlonglong *>(v.constData()));
            break;
        case QMetaType::Int:
            d = double(*static_cast<const int *>(v.constData()));
            break;
        default:
            d = v.toDouble(&ok);
            break;
        }
        if (!ok)
            return {}; // not a number: the engine gives its own refusal
        if (!std::isfinite(d))
            return QStringLiteral("'%1'的值'%2'不是有效的数值").arg(label, v.toString());
    }
    if (precision > 0) {
        // The column rounds to its scale first, then needs the integer digits to fit.
        const int whole = precision - scale;
        const double scaled = powerOfTen(scale);
        const double rounded = std::round(std::fabs(d) * scaled) / scaled;
        if (rounded >= powerOfTen(whole))
            return QStringLiteral("'%1'的数值%2超出范围：整数部分最多%3位")
                .arg(label, QString::number(d, 'g', 15))
                .arg(whole);
    } else if (intMax > 0) {
        const double r = std::round(d);
        if (r > double(intMax) || r < -double(intMax) - 1)
            return QStringLiteral("'%1'的数值%2超出范围：只能在%3到%4之间")
                .arg(label, QString::number(d, 'g', 15))
                .arg(-intMax - 1)
                .arg(intMax);
    }
    return {};
}
} // namespace detail

void Connection::clearSchemaCache()
{
    m_columns.clear();
    m_keys.clear();
    m_limits.clear();
}

Transaction::Transaction(Connection &con) : m_con(con)
{
    m_con.begin();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_con.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    m_done = true;
    m_con.commit();
}

} // namespace db

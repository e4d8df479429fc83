#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QRegularExpression>

namespace db {

namespace {
QAtomicInt s_counter;
}

Connection::Connection(QObject *parent)
    : QObject(parent), m_name(QStringLiteral("tavrel_%1").arg(s_counter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    m_lastError.clear();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect::driverName(settings.dialect), m_name);
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        db.setDatabaseName(settings.database);
        if (settings.dialect == Dialect::PostgreSQL) {
            db.setHostName(settings.host);
            db.setPort(settings.port);
            db.setUserName(settings.user);
            if (!settings.password.isEmpty())
                db.setPassword(settings.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(settings.connectTimeout));
        } else {
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.connectTimeout * 1000));
        }
        if (!db.open()) {
            // The driver's text never contains the password; keep it for the caller's log.
            m_lastError = db.lastError().text();
        }
    }
    if (!m_lastError.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    try {
        if (settings.dialect == Dialect::PostgreSQL) {
            execute(QStringLiteral("set statement_timeout = %1").arg(settings.statementTimeout * 1000));
            // Dates travel as local date-times: the session must read them in the client's zone.
            const QByteArray zone = QTimeZone::systemTimeZoneId();
            if (!zone.isEmpty())
                execute(QStringLiteral("select set_config('TimeZone', :z, false)"), {{QStringLiteral("z"), QString::fromLatin1(zone)}});
            execute(QStringLiteral("set client_min_messages = warning"));
        } else {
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
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_txDepth = 0;
    clearSchemaCache();
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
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
        if (c == u':' && i + 1 < n && (sql.at(i + 1).isLetterOrNumber() || sql.at(i + 1) == u'_')
            && (i == 0 || sql.at(i - 1) != u':')) {
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!out.contains(name, Qt::CaseInsensitive))
                out << name;
            i = j - 1;
        }
    }
    return out;
}

void Connection::bindAll(QSqlQuery &q, const QString &sql, const QVariantMap &params)
{
    QHash<QString, QVariant> lower;
    for (auto it = params.begin(); it != params.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const QString &name : placeholders(sql)) {
        const QVariant v = lower.value(name.toLower());
        q.bindValue(u':' + name, dialect::toDb(dialect(), v));
    }
}

QSqlQuery Connection::exec(const QString &sql, const QVariantMap &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据库未连接"), sql);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    ++m_statements;
    const bool hasParams = !placeholders(sql).isEmpty();
    if (hasParams) {
        if (!q.prepare(sql))
            throw DbError::fromSql(q.lastError(), sql);
        bindAll(q, sql, params);
        if (!q.exec())
            throw DbError::fromSql(q.lastError(), sql);
    } else if (!q.exec(sql)) {
        throw DbError::fromSql(q.lastError(), sql);
    }
    return q;
}

int Connection::execute(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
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
    for (QString stmt : splitScript(script)) {
        if (onlyComments(stmt))
            continue;
        stmt = stmt.trimmed();
        if (stmt.endsWith(u';') && dialect() == Dialect::SQLite)
            stmt.chop(1);
        QSqlQuery q(database());
        ++m_statements;
        if (!q.exec(stmt))
            throw DbError::fromSql(q.lastError(), stmt);
    }
    clearSchemaCache();
}

void Connection::begin()
{
    if (m_txDepth == 0) {
        if (!database().transaction())
            throw DbError::fromSql(database().lastError(), QStringLiteral("begin"));
    } else {
        execute(QStringLiteral("savepoint sp_%1").arg(m_txDepth));
    }
    ++m_txDepth;
}

void Connection::commit()
{
    if (m_txDepth == 0)
        return;
    --m_txDepth;
    if (m_txDepth == 0) {
        if (!database().commit()) {
            const QSqlError err = database().lastError();
            database().rollback();
            throw DbError::fromSql(err, QStringLiteral("commit"));
        }
    } else {
        execute(QStringLiteral("release savepoint sp_%1").arg(m_txDepth));
    }
}

void Connection::rollback()
{
    if (m_txDepth == 0)
        return;
    --m_txDepth;
    if (m_txDepth == 0)
        database().rollback();
    else
        execute(QStringLiteral("rollback to savepoint sp_%1").arg(m_txDepth));
}

QString Connection::engineName(const QString &table) const
{
    // Unquoted names are folded to lower case by PostgreSQL; its catalogue holds them so.
    return dialect() == Dialect::PostgreSQL ? table.toLower() : table;
}

QStringList Connection::tableColumns(const QString &table)
{
    const QString key = table.toLower();
    auto it = m_columns.constFind(key);
    if (it != m_columns.cend())
        return *it;
    QStringList cols;
    const QSqlRecord rec = database().record(engineName(table));
    for (int i = 0; i < rec.count(); ++i)
        cols << rec.fieldName(i);
    m_columns.insert(key, cols);
    return cols;
}

QStringList Connection::primaryKey(const QString &table)
{
    const QString key = table.toLower();
    auto it = m_keys.constFind(key);
    if (it != m_keys.cend())
        return *it;
    QStringList cols;
    const QSqlIndex idx = database().primaryIndex(engineName(table));
    for (int i = 0; i < idx.count(); ++i)
        cols << idx.fieldName(i);
    m_keys.insert(key, cols);
    return cols;
}

void Connection::clearSchemaCache()
{
    m_columns.clear();
    m_keys.clear();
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

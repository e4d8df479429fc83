#include "platform/data/Query.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ListStatement.h"

namespace db {

Query::Query(QObject *parent) : DataSet(parent) {}

Query::Query(Connection *con, const QString &sql, QObject *parent) : DataSet(parent)
{
    setConnection(con);
    setSql(sql);
}

void Query::setSql(const QString &sql)
{
    const QString oldTable = tableOfSelect(m_sql);
    m_sql = sql;
    m_openedSql.clear(); // the rows held (if any) were read by another statement
    // The update table follows the statement unless someone set another one.
    if (updateTable().isEmpty() || updateTable().compare(oldTable, Qt::CaseInsensitive) == 0)
        setUpdateTable(tableOfSelect(sql));
}

void Query::setParam(const QString &name, const QVariant &value)
{
    QString n = name.toLower();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    m_params.insert(n, value);
}

QVariant Query::param(const QString &name) const
{
    QString n = name.toLower();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return m_params.value(n);
}

QVariantMap Query::boundParams() const
{
    QVariantMap p = m_params;
    const QVariantMap mp = masterParams();
    for (auto it = mp.begin(); it != mp.end(); ++it)
        p.insert(it.key().toLower(), it.value());
    return p;
}

void Query::doOpen()
{
    if (!connection())
        throw DbError(QStringLiteral("%1没有数据库连接").arg(objectName()));
    m_shapedSql.clear();
    m_openedSql = narrowedSql();
    // The columns the narrowed statement leaves out still have their fields, read a row at a time
    // when something reads them (a card on the row, an edit).
    std::vector<std::pair<QString, QMetaType::Type>> unread;
    if (m_wholeOnDemand && m_openedSql != m_sql)
        if (auto known = m_statementColumns.constFind(m_sql); known != m_statementColumns.constEnd())
            for (qsizetype i = 0; i < known->names.size(); ++i)
                if (!m_picked.contains(known->names[i], Qt::CaseInsensitive))
                    unread.emplace_back(known->names[i], known->types.value(i, QMetaType::UnknownType));
    setUnreadColumns(std::move(unread));
    if (firstRows() > 0) {
        auto q = connection()->stream(m_openedSql, boundParams(), firstRows());
        loadFirstFrom(q);
        return;
    }
    auto q = connection()->exec(m_openedSql, boundParams());
    loadFrom(q);
}

QString Query::narrowedSql()
{
    if (m_readColumns.isEmpty() || m_sql.trimmed().isEmpty())
        return m_sql;
    auto known = m_statementColumns.constFind(m_sql);
    if (known == m_statementColumns.constEnd()) {
        StatementColumns columns;
        // A statement the server will not wrap is read as it is; a statement inside someone's
        // transaction is not tried, as a refusal would spoil it.
        if (!connection()->inTransaction()) {
            try {
                Result r = connection()->exec(liststatement::columnsProbe(m_sql), boundParams());
                columns.names = r.fieldNames();
                for (int i = 0; i < r.columnCount(); ++i)
                    columns.types << r.columnType(i);
            } catch (const DbError &) {
                columns = {};
            }
        }
        // A list reads a handful of statements (its own, its filter's, its tree's): a few kept.
        if (m_statementColumns.size() > 32)
            m_statementColumns.clear();
        known = m_statementColumns.insert(m_sql, columns);
    }
    if (known->names.isEmpty())
        return m_sql;
    // The key comes along: a row is read whole by it.
    QStringList wanted = m_readColumns;
    if (m_wholeOnDemand) {
        const QStringList keys = keyFields();
        // A row is read whole by its key: without one among the statement's columns, every
        // column is read at once.
        if (keys.isEmpty())
            return m_sql;
        for (const QString &k : keys) {
            if (!known->names.contains(k, Qt::CaseInsensitive))
                return m_sql;
            if (!wanted.contains(k, Qt::CaseInsensitive))
                wanted << k;
        }
    }
    const QString sql = liststatement::narrowed(m_sql, known->names, wanted, connection()->dialect(), &m_picked);
    return sql.isEmpty() ? m_sql : sql;
}

QVariantMap Query::readParams() const
{
    QVariantMap p = boundParams();
    if (!m_shapedSql.isEmpty())
        for (auto it = m_shapedParams.begin(); it != m_shapedParams.end(); ++it)
            p.insert(it.key(), it.value());
    return p;
}

bool Query::doOpenShaped(const ServerShape &shape)
{
    Connection *con = connection();
    // A statement the server refuses would spoil the transaction of whoever holds one open.
    if (!con || con->inTransaction())
        return false;
    QStringList columns;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i)->kind() == Field::Kind::Data && !field(i)->isUnread())
            columns << field(i)->name();
    liststatement::Shape s;
    for (const auto &[f, desc] : shape.order)
        s.order.push_back({f->name(), desc, f->type() == QMetaType::QString});
    QVariantMap params = boundParams();
    QVariantMap extra;
    if (shape.matchField) {
        s.hasMatch = true;
        s.matchColumn = shape.matchField->name();
        s.matchOp = shape.match.op == FieldMatch::Contains ? liststatement::MatchOp::Contains : liststatement::MatchOp::Equals;
        if (params.contains(liststatement::matchParam()))
            return false;
        const QVariant match = shape.match.op == FieldMatch::Contains ? QVariant(shape.match.value.toString())
                : shape.match.value.isNull() ? QVariant(QMetaType(QMetaType::Double))
                                             : QVariant(shape.match.value.toDouble());
        extra.insert(liststatement::matchParam(), match);
    }
    if (!shape.condition.isEmpty()) {
        for (auto it = shape.conditionParams.begin(); it != shape.conditionParams.end(); ++it) {
            if (params.contains(it.key()))
                return false;
            extra.insert(it.key(), it.value());
        }
        s.condition = shape.condition;
        s.conditionColumns = shape.conditionColumns;
    }
    const QString sql = liststatement::shaped(m_openedSql.isEmpty() ? m_sql : m_openedSql, s, columns, con->dialect());
    if (sql.isEmpty())
        return false;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        params.insert(it.key(), it.value());
    Result r;
    try {
        r = firstRows() > 0 ? con->stream(sql, params, firstRows()) : con->exec(sql, params);
    } catch (const DbError &) {
        // A statement the server cannot wrap (a column name given twice): the dataset does it.
        return false;
    }
    if (firstRows() > 0)
        loadFirstFrom(r);
    else
        loadFrom(r);
    m_shapedSql = sql;
    m_shapedParams = extra;
    return true;
}

bool Query::statementOrder(std::vector<std::pair<int, bool>> *keys) const
{
    QStringList columns;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i)->kind() == Field::Kind::Data && !field(i)->isUnread())
            columns << field(i)->name();
    std::vector<liststatement::OrderKey> order;
    if (!liststatement::closingOrder(m_openedSql.isEmpty() ? m_sql : m_openedSql, columns, &order))
        return false;
    keys->clear();
    for (const liststatement::OrderKey &k : order)
        keys->emplace_back(fieldIndex(k.column), k.descending);
    return true;
}

bool Query::readUnreadCells(const RowValues &row, const std::vector<int> &fields, QVariantList *values)
{
    Connection *con = connection();
    const QStringList keys = keyFields();
    if (!con || keys.isEmpty() || fields.empty())
        return false;
    QStringList columns, where;
    QVariantMap params = boundParams();
    for (int f : fields)
        columns << field(f)->name();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const Field *k = findField(keys[i]);
        if (!k || k->isUnread() || row.isNull(k->index()))
            return false;
        const QString name = QStringLiteral("tavrel_key%1").arg(i);
        if (params.contains(name))
            return false;
        where << QStringLiteral("tavrel_row.%1 = :%2").arg(k->name(), name);
        params.insert(name, row.value(k->index()));
    }
    // The list's own statement, so the row is the one it lists, with the values it gives.
    QString inner = liststatement::withoutClosingOrder(m_sql.trimmed());
    while (inner.endsWith(u';'))
        inner.chop(1);
    Result r = con->exec(QStringLiteral("select %1 from (%2) tavrel_row where %3")
                             .arg(columns.join(QStringLiteral(", ")), inner, where.join(QStringLiteral(" and "))),
                         params);
    if (!r.next())
        return false;
    values->clear();
    for (int i = 0; i < int(fields.size()); ++i)
        *values << typedValue(r, i);
    return true;
}

int Query::execSql()
{
    if (!connection())
        throw DbError(QStringLiteral("%1没有数据库连接").arg(objectName()));
    return connection()->execute(m_sql, boundParams());
}

void Query::masterChanged()
{
    if (!isActive())
        return;
    close();
    open();
}

namespace {
bool isIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool isIdentChar(QChar c)
{
    return isIdentStart(c) || (c >= u'0' && c <= u'9');
}
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing
        || c.category() == QChar::Punctuation_Connector;
}
bool hasWordAt(QStringView s, qsizetype at, QLatin1StringView word)
{
    return s.size() - at >= word.size() && s.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}
} // namespace

// Read by hand rather than by a regular expression: every dataset made at start asks (the data
// module's alone a dozen times), and compiling the two expressions cost the start to the login
// window more than all their matches.
QString Query::tableOfSelect(const QString &sql)
{
    const QStringView s(sql);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s[i].isSpace())
        ++i;
    if (!hasWordAt(s, i, QLatin1StringView("select")) || i + 6 >= n || !s[i + 6].isSpace())
        return {};
    // The first " from <name>" after at least one character of the column list.
    qsizetype nameStart = -1, nameEnd = -1;
    for (qsizetype j = i + 8; j + 5 < n && nameStart < 0; ++j) {
        if (!s[j].isSpace() || !hasWordAt(s, j + 1, QLatin1StringView("from")) || !s[j + 5].isSpace())
            continue;
        qsizetype k = j + 5;
        while (k < n && s[k].isSpace())
            ++k;
        if (k < n && isIdentStart(s[k])) {
            nameStart = k;
            while (k < n && isIdentChar(s[k]))
                ++k;
            nameEnd = k;
        }
    }
    if (nameStart < 0)
        return {};
    qsizetype r = nameEnd;
    while (r < n && s[r].isSpace())
        ++r;
    const QStringView rest = s.mid(r);
    // The FROM clause ends at the first of these words standing on its own.
    static const QLatin1StringView clauses[] = {
        QLatin1StringView("where"), QLatin1StringView("order"), QLatin1StringView("group"),
        QLatin1StringView("having"), QLatin1StringView("limit"), QLatin1StringView("union")};
    qsizetype tailEnd = rest.size();
    for (qsizetype p = 0; p < rest.size() && tailEnd == rest.size(); ++p) {
        if (p > 0 && isWordChar(rest[p - 1]))
            continue;
        for (QLatin1StringView w : clauses)
            if (hasWordAt(rest, p, w) && (p + w.size() == rest.size() || !isWordChar(rest[p + w.size()]))) {
                tailEnd = p;
                break;
            }
    }
    // A join, a list of tables or a union has no one table to write back to.
    const QStringView fromTail = rest.left(tailEnd);
    if (fromTail.contains(u',') || fromTail.contains(QLatin1StringView("join"), Qt::CaseInsensitive)
        || rest.contains(QLatin1StringView(" union "), Qt::CaseInsensitive))
        return {};
    return s.mid(nameStart, nameEnd - nameStart).toString();
}

} // namespace db

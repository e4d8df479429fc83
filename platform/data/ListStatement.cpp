#include "platform/data/ListStatement.h"
#include <QRegularExpression>

namespace db::liststatement {

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isPlainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// One key of the statement's closing order by, as a result column.
struct TieKey
{
    QString column;
    QString direction; // as written: empty, "asc" or "desc"
};

// The closing order by's keys as result columns, in order, up to the first key that is not a
// plain column of the result ("a.col desc" counts as "col desc").
std::vector<TieKey> tieKeys(const QString &keys, const QStringList &columns)
{
    std::vector<TieKey> out;
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\s*(asc|desc)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &part : keys.split(u',')) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            break;
        const QString name = m.captured(1);
        bool known = false;
        for (const QString &c : columns)
            known = known || c.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            break;
        out.push_back({name, m.captured(2).toLower()});
    }
    return out;
}

// The key in the statement's direction, or turned round. Where NULLs go is left to the engine,
// which puts them at opposite ends going up and going down (PostgreSQL last going up, SQLite
// first), so turning the direction alone reads the key's rows exactly the other way round.
QString tieText(const TieKey &k, bool reversed)
{
    const bool descending = k.direction == QLatin1String("desc");
    QString text = QStringLiteral("tavrel_list.") + k.column;
    if (reversed)
        return text + (descending ? QString() : QStringLiteral(" desc"));
    return k.direction.isEmpty() ? text : text + u' ' + k.direction;
}
} // namespace

QString withoutClosingOrder(const QString &sql, QString *keys)
{
    if (keys)
        keys->clear();
    static const QRegularExpression distinctOn(QStringLiteral("\\bdistinct\\s+on\\b"), QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(distinctOn))
        return sql;
    int depth = 0;
    int orderAt = -1;
    int keysAt = -1;
    int orderDepth0Words = 0; // words at the outermost level after the last "order by"
    bool afterOrderBad = false;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const int close = int(sql.indexOf(c, i + 1));
            if (close < 0)
                return sql;
            i = close + 1;
            continue;
        }
        if (c == u'$' || (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') || (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*'))
            return sql;
        if (c == u'(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == u')') {
            if (--depth < 0)
                return sql;
            ++i;
            continue;
        }
        if (!isWordChar(c)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && isWordChar(sql.at(end)))
            ++end;
        const QString word = sql.mid(i, end - i).toLower();
        if (depth == 0) {
            if (word == QLatin1String("order")) {
                int next = end;
                while (next < n && sql.at(next).isSpace())
                    ++next;
                int byEnd = next;
                while (byEnd < n && isWordChar(sql.at(byEnd)))
                    ++byEnd;
                if (sql.mid(next, byEnd - next).compare(QLatin1String("by"), Qt::CaseInsensitive) == 0) {
                    orderAt = i;
                    keysAt = byEnd;
                    orderDepth0Words = 0;
                    afterOrderBad = false;
                    i = byEnd;
                    continue;
                }
            }
            if (orderAt >= 0) {
                ++orderDepth0Words;
                static const QStringList stops{QStringLiteral("limit"),  QStringLiteral("offset"), QStringLiteral("fetch"),
                                               QStringLiteral("for"),    QStringLiteral("union"),  QStringLiteral("except"),
                                               QStringLiteral("intersect"), QStringLiteral("using")};
                if (stops.contains(word))
                    afterOrderBad = true;
            }
        }
        i = end;
    }
    if (depth != 0 || orderAt < 0 || afterOrderBad || orderDepth0Words == 0)
        return sql;
    if (keys)
        *keys = sql.mid(keysAt).trimmed();
    return sql.left(orderAt).trimmed();
}

bool closingOrder(const QString &sql, const QStringList &columns, std::vector<OrderKey> *out)
{
    out->clear();
    QString inner = sql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    QString keys;
    withoutClosingOrder(inner, &keys);
    if (keys.isEmpty()) {
        // No closing order by that the scan found: none at all, or one it cannot follow.
        static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
        return !inner.contains(orderBy);
    }
    const std::vector<TieKey> ties = tieKeys(keys, columns);
    if (ties.size() != size_t(keys.split(u',').size()))
        return false;
    for (const TieKey &k : ties)
        out->push_back({k.column, k.direction == QLatin1String("desc"), false});
    return true;
}

QString shaped(const QString &listSql, const Shape &shape, const QStringList &columns, Dialect d)
{
    auto known = [&](const QString &name) {
        if (!isPlainName(name))
            return false;
        for (const QString &c : columns)
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString inner = listSql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    QString keys;
    inner = withoutClosingOrder(inner, &keys);
    if (inner.isEmpty())
        return {};
    const bool pg = d == Dialect::PostgreSQL;
    QString where;
    if (shape.hasMatch) {
        if (!known(shape.matchColumn))
            return {};
        const QString col = QStringLiteral("tavrel_list.") + shape.matchColumn;
        if (shape.matchOp == MatchOp::Equals)
            where = QStringLiteral(" where %1 = :%2").arg(col, matchParam());
        else
            where = QStringLiteral(" where %1(lower(%2), lower(:%3)) > 0")
                        .arg(pg ? QStringLiteral("strpos") : QStringLiteral("instr"), col, matchParam());
    }
    if (!shape.condition.isEmpty()) {
        for (const QString &c : shape.conditionColumns)
            if (!known(c))
                return {};
        where += (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + u'(' + shape.condition + u')';
    }
    QStringList by;
    for (const OrderKey &k : shape.order) {
        if (!known(k.column))
            return {};
        // The dataset puts NULLs below every value; SQLite does too, PostgreSQL needs telling.
        // Texts compare by code unit there, whatever the database's collation.
        QString key = QStringLiteral("tavrel_list.") + k.column;
        if (pg && k.text)
            key += QStringLiteral(" collate \"C\"");
        key += k.descending ? QStringLiteral(" desc") : QStringLiteral(" asc");
        if (pg)
            key += k.descending ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first");
        by << key;
    }
    // Rows the new order leaves tied keep the statement's own order going up, as the dataset's
    // stable sort keeps them: its keys as far as they are result columns. Going down (the first
    // key descending) the whole order is turned round, ties included, as the dataset turns it:
    // so an index that carries the statement's keys after the column serves both directions,
    // read forwards or backwards, and the first page comes off it without a sort.
    const std::vector<TieKey> ties = tieKeys(keys, columns);
    QString from = inner;
    if (!by.isEmpty()) {
        const bool reversed = shape.order.front().descending;
        // A column already ordered leaves no ties for itself to break (rows equal in code units
        // are equal in any collation); leaving it out spares the server a second sort on it.
        for (const TieKey &tie : ties) {
            bool ordered = false;
            for (const OrderKey &k : shape.order)
                ordered = ordered || k.column.compare(tie.column, Qt::CaseInsensitive) == 0;
            if (!ordered)
                by << tieText(tie, reversed);
        }
    }
    else if (!keys.isEmpty()) {
        // No new order: the rows come in the statement's, by all of its keys or ordered inside.
        if (ties.size() == size_t(keys.split(u',').size()))
            for (const TieKey &tie : ties)
                by << tieText(tie, false);
        else
            from = listSql.trimmed();
    }
    while (from.endsWith(u';'))
        from.chop(1);
    QString sql = QStringLiteral("select * from (%1) tavrel_list").arg(from) + where;
    if (!by.isEmpty())
        sql += QStringLiteral(" order by ") + by.join(QStringLiteral(", "));
    return sql;
}

namespace {
QString withoutSemicolons(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}
} // namespace

QString columnsProbe(const QString &listSql)
{
    const QString inner = withoutClosingOrder(withoutSemicolons(listSql));
    return QStringLiteral("select * from (%1) tavrel_cols where 1 = 0").arg(inner);
}

QString narrowed(const QString &listSql, const QStringList &resultColumns, const QStringList &wanted, Dialect d,
                 QStringList *pickedOut)
{
    const QString sql = withoutSemicolons(listSql);
    auto countOf = [&](const QString &name) {
        int n = 0;
        for (const QString &c : resultColumns)
            n += c.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        return n;
    };
    // PostgreSQL keeps a quoted name's letter case: such a column is only read by its quoted
    // name, so a statement with one is read whole rather than quoted here.
    auto plain = [&](const QString &name) {
        return isPlainName(name) && (d != Dialect::PostgreSQL || name == name.toLower());
    };
    QString keys;
    const QString inner = withoutClosingOrder(sql, &keys);
    const std::vector<TieKey> ties = tieKeys(keys, resultColumns);
    const bool orderOfColumns = !keys.isEmpty() && ties.size() == size_t(keys.split(u',').size());
    QStringList want = wanted;
    if (orderOfColumns)
        for (const TieKey &k : ties)
            want << k.column;
    QStringList picked;
    for (const QString &c : resultColumns) {
        bool wantedHere = false;
        for (const QString &w : want)
            wantedHere = wantedHere || w.compare(c, Qt::CaseInsensitive) == 0;
        if (!wantedHere)
            continue;
        if (!plain(c) || countOf(c) != 1)
            return {};
        if (!picked.contains(c, Qt::CaseInsensitive))
            picked << c;
    }
    if (picked.isEmpty() || picked.size() >= resultColumns.size())
        return {};
    if (pickedOut)
        *pickedOut = picked;
    QString out = QStringLiteral("select %1 from (%2) tavrel_cols").arg(picked.join(QStringLiteral(", ")),
                                                                         orderOfColumns || keys.isEmpty() ? inner : sql);
    if (orderOfColumns) {
        QStringList by;
        for (const TieKey &k : ties)
            by << QString(tieText(k, false)).replace(QStringLiteral("tavrel_list."), QStringLiteral("tavrel_cols."));
        out += QStringLiteral(" order by ") + by.join(QStringLiteral(", "));
    }
    return out;
}

} // namespace db::liststatement

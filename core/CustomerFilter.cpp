/*
 * Limits what a user sees to the customers listed for him in CustomerPower. BuildCustomerFilter
 * loads their ids into the shared CustomerFilterIds, and the other functions turn that list into
 * SQL conditions, wrapped statements or yes/no answers. It has to run once LoginUserId and
 * IsSuperUser are set and before the first check. For a super user, or with CustomerFilterOn off,
 * the conditions are empty and the checks pass.
 */
#include "core/CustomerFilter.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <algorithm>

void BuildCustomerFilter()
{
    // Cleared before the super user test, so ids of an earlier login do not stay behind.
    CustomerFilterIds.clear();
    if (IsSuperUser)
        return;
    auto q = CON().exec(QStringLiteral("select fstrCPID from CustomerPower where fstrUserid = :u order by fstrCPID"),
                             {{QStringLiteral("u"), LoginUserId}});
    while (q.next())
        CustomerFilterIds << q.value(0).toString();
}

QString CustomerFilterCondition(const QString &column, QVariantMap &params)
{
    // The leading " and " means the statement must already have a where clause.
    const QString condition = CustomerVisibleCondition(column, params);
    return condition.isEmpty() ? condition : QStringLiteral(" and ") + condition;
}

QString CustomerVisibleCondition(const QString &column, QVariantMap &params)
{
    if (!CustomerFilterOn || IsSuperUser)
        return {};
    // Every part of a qualified name ("c.fstrCustomerID") must be a plain identifier on its own:
    // checking only the first and last part lets text between them through.
    const QStringList parts = column.split(u'.');
    if (parts.size() > 2 || !std::all_of(parts.cbegin(), parts.cend(), IsPlainIdentifier))
        throw db::DbError(QStringLiteral("无效的字段名: %1").arg(column));
    QStringList marks;
    // The extra "0" keeps the list from being empty, since "in ()" is not valid SQL. With ids A1
    // and B2 and column c.id the result is "c.id in (:cf0,:cf1,:cf2)", cf2 bound to "0"; the
    // caller's own parameters must not use these names.
    const QStringList ids = CustomerFilterIds + QStringList{QStringLiteral("0")};
    for (int i = 0; i < ids.size(); ++i) {
        const QString p = QStringLiteral("cf%1").arg(i);
        marks << u':' + p;
        params.insert(p, ids[i]);
    }
    return QStringLiteral("%1 in (%2)").arg(column, marks.join(u','));
}

bool CustomerVisible(const QString &customerId)
{
    return !CustomerFilterOn || IsSuperUser || CustomerFilterIds.contains(customerId.trimmed());
}

QString BillCustomer(db::Connection &con, const QString &table, const QString &keyField, const QString &billNo)
{
    if (billNo.isEmpty() || !IsPlainIdentifier(table) || !IsPlainIdentifier(keyField))
        return {};
    // Selecting * lets one statement serve tables with and without fstrCustomerID; naming a column
    // the table lacks would make it fail.
    auto r = con.exec(QStringLiteral("select * from %1 where %2 = :k").arg(table, keyField), {{QStringLiteral("k"), billNo}});
    if (!r.next())
        return {};
    const int customer = r.indexOf(QStringLiteral("fstrCustomerID"));
    if (customer >= 0)
        return r.value(customer).toString().trimmed();
    // Receipts and payments name their party in one column, its kind in another.
    const int kind = r.indexOf(QStringLiteral("fstrBillType"));
    const int party = r.indexOf(QStringLiteral("fstrSupplyID"));
    if (kind >= 0 && party >= 0 && r.value(kind).toString().trimmed() == QStringLiteral("客户"))
        return r.value(party).toString().trimmed();
    return {};
}

bool CustomerFilterActive()
{
    return CustomerFilterOn && !IsSuperUser;
}

bool BillVisible(db::Connection &con, const QString &table, const QString &keyField, const QString &billNo)
{
    if (!CustomerFilterActive() || billNo.trimmed().isEmpty())
        return true;
    // A bill that has no row or names no customer gives an empty id and counts as visible.
    const QString customer = BillCustomer(con, table, keyField, billNo.trimmed());
    return customer.isEmpty() || CustomerVisible(customer);
}

QString HiddenCustomerBillText()
{
    return QStringLiteral("您没有查看该客户单据的权限");
}

QString CustomerNameOf(const QString &customerId)
{
    return QueryString(QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = :c"), QStringLiteral("fstrCustomerName"),
                       {{QStringLiteral("c"), customerId.trimmed()}});
}

QString VisibleTicketRowsSql(const QString &sql, QVariantMap &params)
{
    const QString seen = CustomerVisibleCondition(QStringLiteral("m.fstrCustomerid"), params);
    if (sql.isEmpty() || seen.isEmpty())
        return sql;
    // The inner statement has to return a GZD column. Both texts go in with one arg call, so a
    // "%1" inside sql is not taken for a place marker, as it would be with chained calls.
    return QStringLiteral("select * from (%1) tavrel_seen where not exists (select 1 from WorkBillMaster m"
                          " where m.GZD = tavrel_seen.GZD and coalesce(trim(m.fstrCustomerid), '') <> ''"
                          " and not (%2))").arg(sql, seen);
}

QString VisibleRowsSql(const QString &sql, const QString &column, QVariantMap &params)
{
    // Without an active filter the condition would be empty and the statement would end in a bare
    // "or".
    if (!CustomerFilterActive())
        return sql;
    const QString named = QStringLiteral("tavrel_seen.") + column;
    const QString condition = CustomerVisibleCondition(named, params);
    // A row naming no customer (an item of no customer's) stays. The outer statement filters the
    // rows of the inner one and orders none of its own, so the rows come in the statement's order.
    return QStringLiteral("select * from (%1) tavrel_seen where coalesce(trim(%2), '') = '' or %3").arg(sql, named, condition);
}

QString WithConditionBeforeOrder(const QString &sql, const QString &condition)
{
    QString out = sql;
    // The condition goes in front of the last order by: "where b=1 order by a" with " and c=2"
    // becomes "where b=1 and c=2 order by a". Without a match it is appended.
    const qsizetype order = out.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    out.insert(order < 0 ? out.size() : order, condition);
    return out;
}

QString CustomerViewsType()
{
    return CustomerFilterOn && !IsSuperUser ? QStringLiteral("1") : QStringLiteral("0");
}

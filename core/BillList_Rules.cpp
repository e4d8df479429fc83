/*
 * Supplies the SQL templates and conditions that the configured bill lists fill in with their
 * names.
 */
#include "core/BillList_Rules.h"

namespace billlist {

QString AllBillsSql()
{
    return QStringLiteral("select %1 from %2 order by %3 desc");
}

QString BillsOfKindSql()
{
    return QStringLiteral("select %1 from %2 where %3 order by %4 desc");
}

QString BillsSql()
{
    return QStringLiteral("select %1 from %2%3 order by %4 desc");
}

QStringList SelectColumns(const QString &keyField, const QStringList &fields)
{
    QStringList out;
    // Key RKD with fields rkd and fdatMakeDate gives RKD, fdatMakeDate: the key comes first and
    // its spelling wins.
    for (const QString &f : QStringList{keyField} + fields)
        if (!f.isEmpty() && !out.contains(f, Qt::CaseInsensitive))
            out << f;
    return out;
}

QString KindCondition(const QString &kindField)
{
    return QStringLiteral("trim(%1) = :blkind").arg(kindField);
}

QString CustomerKindCondition(const QString &kindField, const QString &visible)
{
    // A null kind counts as an empty one. The parentheses keep the "or" together when more
    // conditions follow.
    return QStringLiteral("(coalesce(%1, '') <> :cfkind or %2)").arg(kindField, visible);
}

QString WhereClause(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
}

} // namespace billlist

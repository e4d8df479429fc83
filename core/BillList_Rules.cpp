#include "core/BillList_Rules.h"

namespace billlist {

QString AllBillsSql()
{
    return QStringLiteral("select * from %1 order by %2 desc");
}

QString BillsOfKindSql()
{
    return QStringLiteral("select * from %1 where %2 order by %3 desc");
}

QString BillsSql()
{
    return QStringLiteral("select * from %1%2 order by %3 desc");
}

QString KindCondition(const QString &kindField)
{
    return QStringLiteral("trim(%1) = :blkind").arg(kindField);
}

QString CustomerKindCondition(const QString &kindField, const QString &visible)
{
    return QStringLiteral("(coalesce(%1, '') <> :cfkind or %2)").arg(kindField, visible);
}

QString WhereClause(const QString &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
}

} // namespace billlist

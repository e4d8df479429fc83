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

} // namespace billlist

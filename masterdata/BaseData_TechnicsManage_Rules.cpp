/*
 * Only supplies statement texts and runs nothing: callers bind :code or :n themselves. The tree
 * statement takes two-character codes other than '99', and both item statements sort by fintorder
 * within a process.
 */
#include "masterdata/BaseData_TechnicsManage_Rules.h"

namespace technicsmanage {

QString ProcessTreeSql()
{
    return QStringLiteral("select * from gxb where length(fstrGxId) = 2 and fstrGxId <> '99' order by fstrGxId");
}

QString PriceItemsOfProcessSql()
{
    return QStringLiteral("select * from gxprice where fstrGxId = :code order by fintorder");
}

QString AllPriceItemsSql()
{
    return QStringLiteral("select * from gxprice order by fstrGxId, fintorder");
}

QString ProcessNamedSql()
{
    return QStringLiteral("select 1 from gxb where fstrGxName = :n");
}

QString ProcessStageSql()
{
    return QStringLiteral("select fstr1 from gxb where fstrGxId = :code");
}

} // namespace technicsmanage

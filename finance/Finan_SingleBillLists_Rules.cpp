/*
 * Supplies the SQL text of both bill lists and a bare audit condition without "where": true gives
 * fbitIscheck=0, false gives fbitIscheck=1.
 */
#include "finance/Finan_SingleBillLists_Rules.h"

namespace singlebilllists {

QString TransfersSql()
{
    return QStringLiteral("select * from CwTran order by CTD");
}

QString AdjustmentsSql()
{
    return QStringLiteral("select * from YsYfAdjust order by TJD");
}

QString AuditCondition(bool unaudited)
{
    return unaudited ? QStringLiteral("fbitIscheck=0") : QStringLiteral("fbitIscheck=1");
}

} // namespace singlebilllists

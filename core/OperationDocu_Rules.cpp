#include "core/OperationDocu_Rules.h"

namespace operationdocu {

QString MarkPrintedSql()
{
    return QStringLiteral("update %1 set fbitPrint = :v where %2 = :bill");
}

QString CopyClosedSql()
{
    return QStringLiteral("update %1 set fbitbillzf = :v where %2 = :bill");
}

QString BillExistsSql()
{
    return QStringLiteral("select %1 from %2 where %1 = :bill");
}

} // namespace operationdocu

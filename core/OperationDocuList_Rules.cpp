#include "core/OperationDocuList_Rules.h"

namespace operationdoculist {

QString RecentBillsSql()
{
    return QStringLiteral("select * from %1 where fdatMakeDate >= :fromDay and fdatMakeDate < :dayAfter "
           "order by %2");
}

} // namespace operationdoculist

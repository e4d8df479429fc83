/*
 * Builds the statements listing one party's audited advances whose fdbl4 is above zero, in order
 * of document number.
 */
#include "finance/Finan_AheadGathering_Rules.h"

namespace aheadgathering {

QString AdvanceReceiptsSql()
{
    // A null flag is read as 0, which leaves the row out.
    return QStringLiteral("select * from SaleSettleMaster where coalesce(fbitIsCheck, 0) <> 0 and "
           "coalesce(fbitFk, 0) <> 0 and fdbl4 > 0 and fstrCustomerID = :party%1 order by SKD");
}

QString AdvancePaymentsSql()
{
    return QStringLiteral("select * from StockSettleMaster where coalesce(fbitIsCheck, 0) <> 0 and "
           "coalesce(fbitFk, 0) <> 0 and fdbl4 > 0 and fstrSupplyID = :party order by FKD");
}

} // namespace aheadgathering

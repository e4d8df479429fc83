/*
 * Supplies the select of one bill's cash-book lines, ordered by WasteID.
 */
#include "finance/Finan_PaymentMode_Rules.h"

namespace paymentmode {

QString CashBookLinesSql()
{
    return QStringLiteral("select * from WasteBook where BillNo = :no order by WasteID");
}

} // namespace paymentmode

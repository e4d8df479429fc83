/*
 * Builds the statements for the settlement kinds on offer and for an account's CwBalanceDetail
 * rows, which an empty or filled BillNo splits in two.
 */
#include "finance/Finan_BillDetail_Rules.h"

namespace billdetail {

QString SettleStylesSql()
{
    return QStringLiteral("select SSName from SettleStyle where trim(coalesce(SSName, '')) <> :cash order by SSCode");
}

QString OpenBankLinesSql()
{
    return QStringLiteral("select * from CwBalanceDetail where CwBankName = :acc and coalesce(BillNo, '') = '' order by DetailID");
}

QString PostedBankNumbersSql()
{
    // Trimmed because the caller compares with trimmed numbers.
    return QStringLiteral("select trim(CwNo) from CwBalanceDetail where CwBankName = :acc and coalesce(BillNo, '') <> ''");
}

} // namespace billdetail

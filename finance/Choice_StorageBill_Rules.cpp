/*
 * Supplies the text of one parameterised query, a union of unused receivable and payable notes
 * sorted by number.
 */
#include "finance/Choice_StorageBill_Rules.h"

namespace storagebillpick {

QString UnusedNotesSql()
{
    // The typed null gives the bank column a field to read. A blank CwNo never counts as used,
    // because the coalesce test skips blank WasteBook numbers.
    return QStringLiteral("select d.CwNo, d.CwName, d.Fstr1, d.fdatDq, d.CwNoMoney, cast(null as varchar(50)) as fstr3 from CwBalanceDetail d "
           "where d.CwBankName = :receivable and not exists (select 1 from WasteBook w where w.CwNo = d.CwNo "
           "and coalesce(w.CwNo, '') <> '' and (substr(w.BillNo, 1, 1) = :transfer or substr(w.BillNo, 1, 1) = :payment)) "
           "union "
           "select d.CwNo, d.CwName, d.Fstr1, d.fdatDq, d.CwNoMoney, cast(null as varchar(50)) as fstr3 from CwBalanceDetail d "
           "where d.CwBankName = :payable and not exists (select 1 from WasteBook w where w.CwNo = d.CwNo "
           "and coalesce(w.CwNo, '') <> '' and substr(w.BillNo, 1, 1) = :transfer) "
           "order by 1");
}

} // namespace storagebillpick

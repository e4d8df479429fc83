/*
 * Holds the two statements behind the ticket-material picker: a server function for the full
 * edition and a plain select over the work bill tables for the simple one.
 */
#include "purchasing/Choice_SelStockOrder_Rules.h"

namespace stockorderpick {

QString TicketNeedsSql()
{
    return QStringLiteral("select * from SP_Scgl_GetGzdOrderMat()");
}

QString SimpleTicketNeedsSql()
{
    // The inner select adds up a ticket's lines by trimmed material and style, so two lines of 3
    // and 5 give one row of 8. An audited order line for the same ticket and material takes the
    // material off the list, whatever its style. The left join keeps materials that have no
    // Product row; their supplier columns come out as empty text, and missing stock counts as 0.
    return QStringLiteral("select n.pid as fstrProductid, n.pname as fstrProductName, n.style as fstrProductStyle, "
           "n.unit as fstrProductunit, n.qty as fdblQty, coalesce((select sum(v.fdblJs) from Kcgl_StockLedger_View v "
           "where v.fstrProductID = n.pid and v.fstrProductStyle = n.style), 0) as fdblKc, coalesce(p.FstrCgSupplyId, '') as fstr1, "
           "coalesce(p.FstrCgSupplyName, '') as fstrSupplyName, n.gzd as fstr2, n.jhdate as fdatjhdate, 0 as i, "
           "'' as fstrDefine, n.manual as fstrorder from (select trim(d.fstrProductID) as pid, "
           "max(d.fstrProductName) as pname, coalesce(d.fstrProductStyle, '') as style, max(d.fstrproductUnit) as unit, "
           "sum(coalesce(d.fdblProductQuantity, 0)) as qty, max(coalesce(d.Fstr2, '')) as part, w.GZD as gzd, "
           "max(w.fdatFinishDate) as jhdate, max(coalesce(w.fstrManualID, '')) as manual from WorkBillDetail d "
           "join WorkBillMaster w on w.GZD = d.GZD where trim(coalesce(d.fstrProductID, '')) <> '' "
           "and coalesce(d.fbitShow, 0) = 0 and not exists (select 1 from StockOrderDetail o join StockOrderMaster om "
           "on om.SOD = o.SOD where coalesce(om.fbitIsCheck, 0) <> 0 and o.FstrsrcID = d.GZD "
           "and trim(o.fstrProductID) = trim(d.fstrProductID)) group by w.GZD, trim(d.fstrProductID), "
           "coalesce(d.fstrProductStyle, '')) n left join Product p on p.fstrProductID = n.pid "
           "order by n.gzd, n.pid, n.style");
}

} // namespace stockorderpick

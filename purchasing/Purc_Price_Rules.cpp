/*
 * Builds SQL text and the values bound to it for the price windows and the purchase chart; nothing
 * here runs a statement. The functions return a Statement whose params keys must match the named
 * placeholders in its sql, so renaming one means renaming the other. Text spliced into a statement
 * comes from constants below, while ids, dates and kinds travel as parameters.
 */
#include "purchasing/Purc_Price_Rules.h"
#include <QDateTime>

namespace purchaseprices {

Statement PriceList()
{
    return {QStringLiteral("select * from SP_Cggl_Rpt_CgpriceList()"), {}};
}

Statement TrendBills(const QString &supplierId, const QDate &from, const QDate &to, const QString &kind)
{
    // The end day counts whole by staying below the next midnight: to = 31 March binds dto = 1
    // April 00:00, so a posting at 23:59 on the 31st is kept. A null fbitIscheck reads as 0 and
    // leaves the row out.
    return {QStringLiteral("select * from cwgl_calcyfk where coalesce(fbitIscheck, 0) <> 0 and fstrSupplyid = :sid "
                           "and fdatMakedate >= :dfrom and fdatMakedate < :dto and (fstrKind = :kind or fstrBillType = :kind) "
                           "order by fdatMakedate, fstrBillNo"),
            {{QStringLiteral("sid"), supplierId},
             {QStringLiteral("dfrom"), QDateTime(from, QTime(0, 0))},
             {QStringLiteral("dto"), QDateTime(to.addDays(1), QTime(0, 0))},
             {QStringLiteral("kind"), kind}}};
}

Statement TrendBars(const QString &periodId, const QString &supplierId, const QString &kind)
{
    return {QStringLiteral("select * from SP_Cggl_Rpt_CgfxDetail(Accperiod => :period, CID => :sid, sType => :kind)"),
            {{QStringLiteral("period"), periodId}, {QStringLiteral("sid"), supplierId}, {QStringLiteral("kind"), kind}}};
}

Statement MaterialLines(const QString &materialId)
{
    return {QStringLiteral("select * from SP_Cggl_Rpt_CgMatDetail(pid => :pid)"), {{QStringLiteral("pid"), materialId.trimmed()}}};
}

Statement MaterialPoints(const QString &materialId, const QString &paymentSourceType, bool price)
{
    // Both the view and the column come from fixed pairs; the material is bound.
    const bool invoices = paymentSourceType.trimmed() == QStringLiteral("采购发票");
    const QString value = price ? QStringLiteral("fdblProductPrice") : QStringLiteral("fdblProductQuantity");
    // The receipt view also holds rows whose fstr4 is not '采购入库'; the extra test keeps them out of
    // the chart, and a null fstr4 counts as blank and is left out too.
    const QString sql = invoices
        ? QStringLiteral("select to_char(fdatMakeDate, 'YYMMDD') as ID, %1 as Ratio from Cggl_CFD_View "
                         "where coalesce(fbitIsCheck, 0) <> 0 and fstrProductID = :pid order by fdatMakeDate, CFD, fintOrder")
        : QStringLiteral("select to_char(fdatMakeDate, 'YYMMDD') as ID, %1 as Ratio from Cggl_RKD_View "
                         "where coalesce(fbitIsCheck, 0) <> 0 and trim(coalesce(fstr4, '')) = '采购入库' and fstrProductID = :pid "
                         "order by fdatMakeDate, RKD, fintOrder");
    return {sql.arg(value), {{QStringLiteral("pid"), materialId.trimmed()}}};
}

} // namespace purchaseprices

/*
 * Builds the queries behind the payables, stock, cash and bank reports as SQL text plus a map of
 * named values, without running any of them here. Caller values are never spliced into the text,
 * so a placeholder and its map key must be renamed together. Most builders only wrap a server
 * procedure; the list of receipt lines open to invoicing is composed here from conditions. That
 * list, its close command and the close's log text belong together, as they share the same bill
 * kind and quantity columns. A lookup also turns a row's bill type into the window that opens it.
 */
#include "finance/Finan_AP_Rules.h"
#include "core/LineCloses.h"
#include "platform/data/DataSet.h"
#include <cmath>

namespace apreport {

namespace {
// Dates are bound as ISO text. An invalid date gives an empty text instead of an error.
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A column the row lacks reads as empty, so the log text can still be built from a narrower data
// set.
QString text(const db::DataSet &row, const char *field)
{
    const QString f = QLatin1String(field);
    return row.fieldIndex(f) < 0 ? QString() : row.value(f).toString().trimmed();
}

// The comparison of a receipt line's quantity with what was invoiced and returned.
const char *const kOpenComparison = "round(fdblProductQuantity, 2) * :tolerance > (round(coalesce(fdblKpQuantity, 0), 2) "
                                    "+ round(coalesce(fdblxs2, 0), 2))";
// What the comparison implies at a tolerance of at most 1 (the received quantity itself exceeds
// what was invoiced and returned, or it is below 0): the condition of the server's index of the
// lines open to invoicing, written as there, so the list and its footer read only those lines.
const char *const kOpenAtMostOne = "(round(fdblProductQuantity, 2) > round(coalesce(fdblKpQuantity, 0), 2) "
                                   "+ round(coalesce(fdblxs2, 0), 2) or round(fdblProductQuantity, 2) < 0)";
} // namespace

// Counting starts from the first of the login month, so addMonths never has to clamp a day such as
// the 31st. Login 2024-03-15 with 2 months gives 2024-01-01 to 2024-03-16; 0 months starts on
// 2024-03-01.
Range RecentMonths(const QDate &loginDate, int months)
{
    return {QDate(loginDate.year(), loginDate.month(), 1).addMonths(-months), loginDate.addDays(1)};
}

Statement SupplierStatement(const QString &supplierId, const QString &basis, const QDate &start, const QDate &end)
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_SupplyDzbDetail(:sid, :basis, :start, :end)"),
            {{QStringLiteral("sid"), supplierId.trimmed()},
             {QStringLiteral("basis"), basis},
             {QStringLiteral("start"), day(start)},
             {QStringLiteral("end"), day(end)}}};
}

Statement UnclearedPayables(const QString &supplierId, const QString &basis, const QDate &closing)
{
    return {QStringLiteral("select * from SP_Cggl_Rpt_Whk(:sid, :basis, :jz)"),
            {{QStringLiteral("sid"), supplierId.trimmed()},
             {QStringLiteral("basis"), basis},
             {QStringLiteral("jz"), day(closing)}}};
}

Statement PayablesAgeing(const QDate &closing, const QString &basis, const QString &mode)
{
    return {QStringLiteral("select * from SP_Cwgl_YfkZlfx(:jz, :basis, :mode)"),
            {{QStringLiteral("jz"), day(closing)}, {QStringLiteral("basis"), basis}, {QStringLiteral("mode"), mode}}};
}

// The name filter is bound exactly as given: it is not trimmed, unlike the supplier ids above, and
// no wildcard is added.
Statement PayablesSummary(const QDate &start, const QDate &end, const QDate &closing, const QString &nameFilter,
                          const QString &basis, const QString &mode)
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_YfkList(:start, :end, :jz, :name, :basis, :mode)"),
            {{QStringLiteral("start"), day(start)},
             {QStringLiteral("end"), day(end)},
             {QStringLiteral("jz"), day(closing)},
             {QStringLiteral("name"), nameFilter},
             {QStringLiteral("basis"), basis},
             {QStringLiteral("mode"), mode}}};
}

Statement InventoryValuation(const QDate &date)
{
    // nullif turns the empty text of an invalid date into null before the cast, which would fail
    // on an empty text.
    return {QStringLiteral("select * from SP_Final_Rpt_MatStorListCheck('', '', '', cast(nullif(:d, '') as timestamp))"),
            {{QStringLiteral("d"), day(date)}}};
}

// A line counts as open while its quantity times the tolerance exceeds what was invoiced plus
// returned. At 0.95, 100 received with 90 invoiced and 4 returned is listed (95 > 94); with 5
// returned it is not (95 > 95).
Statement ReceiptsNotInvoiced(double tolerance, const QDate &madeBefore)
{
    Statement s;
    s.sql = QStringLiteral("select * from Cggl_RKD_View where fbitIsCheck = 1 and ") + QLatin1String(kOpenComparison);
    s.params.insert(QStringLiteral("tolerance"), tolerance);
    // Above 1 the extra condition would lose rows: at 1.1, 100 received and 105 invoiced passes
    // the comparison (110 > 105) but not 100 > 105.
    if (tolerance <= 1)
        s.sql += QStringLiteral(" and ") + QLatin1String(kOpenAtMostOne);
    // The two filters are alternatives: a valid date replaces the fDdblsl condition. The bound is
    // strict, so lines made on that day itself stay out.
    if (madeBefore.isValid()) {
        s.sql += QStringLiteral(" and fdatMakeDate < :before");
        s.params.insert(QStringLiteral("before"), day(madeBefore));
    } else {
        s.sql += QStringLiteral(" and coalesce(fDdblsl, 0) > 0");
    }
    // The fragment is appended without a connector, so it has to bring its own. Its column names
    // are qualified with the view in the from clause, and it must precede the order by.
    s.sql += wq::NotClosed(QStringLiteral("RKD"), QStringLiteral("Cggl_RKD_View.RKD"), QStringLiteral("Cggl_RKD_View.fintOrder"));
    s.sql += QStringLiteral(" order by RKD, fintOrder");
    return s;
}

QString NotInvoicedCloseLog(const db::DataSet &row)
{
    // The open quantity before the close: received less invoiced and returned.
    auto num = [&row](const char *f) {
        // Missing and null quantities both count as 0.
        const QString name = QLatin1String(f);
        return row.fieldIndex(name) < 0 ? 0.0 : row.value(name).toDouble();
    };
    // Uses the plain quantities, without the tolerance or the two-decimal rounding of the list.
    // Rounding to six decimals removes floating-point residue: 0.3 less 0.1 is logged as 0.2.
    const double open = num("fdblProductQuantity") - num("fdblKpQuantity") - num("fdblxs2");
    return QStringLiteral("未开票入库单调整：") + text(row, "RKD") + u' ' + text(row, "fstrSupplyName")
         + QStringLiteral(" 调整前未开票数量为：") + QString::number(std::round(open * 1e6) / 1e6, 'g', 15);
}

wq::CloseCommand NotInvoicedClose()
{
    wq::CloseCommand c;
    // The same kind text is passed to wq::NotClosed in ReceiptsNotInvoiced; change both together.
    c.kind = QStringLiteral("RKD");
    c.billColumn = QStringLiteral("RKD");
    c.question = QStringLiteral("此操作不可恢复，确定调整吗？");
    c.right = QStringLiteral("Wq_rkd_wkpAct");
    c.logText = [](const db::DataSet &row) { return NotInvoicedCloseLog(row); };
    return c;
}

QString BySupplier()
{
    return QStringLiteral("按供应商");
}

QString ByBuyer()
{
    return QStringLiteral("按采购人员");
}

// Matches the whole trimmed text, and several types share one window. An unknown or empty type
// yields a default BillTarget, which callers must handle. Only the two adjustment types set the
// second member.
BillTarget TargetOf(const QString &billType)
{
    const QString t = billType.trimmed();
    if (t == QStringLiteral("采购入库"))
        return {QStringLiteral("TPurc_InStorage_DocuFrm")};
    if (t == QStringLiteral("发外入库"))
        return {QStringLiteral("TManu_OutProcessInStorage_DocuFrm")};
    if (t == QStringLiteral("采购退货") || t == QStringLiteral("退货单"))
        return {QStringLiteral("TPurc_ReturnGoods_DocuFrm")};
    if (t == QStringLiteral("收款单") || t == QStringLiteral("退款单"))
        return {QStringLiteral("TFinan_Gathering_DocuFrm")};
    if (t == QStringLiteral("采购发票"))
        return {QStringLiteral("TPurc_Invoice_EdtFrm")};
    if (t == QStringLiteral("付款单"))
        return {QStringLiteral("TFinan_Payment_DocuFrm")};
    if (t == QStringLiteral("调整单") || t == QStringLiteral("发票调整"))
        return {QStringLiteral("TFinan_AdjustReceivableAndDue_DocuFrm"), true};
    return {};
}

Statement AdjustmentBill(const QString &number)
{
    return {QStringLiteral("select * from YsYfAdjust where TJD = :no"), {{QStringLiteral("no"), number.trimmed()}}};
}

Statement CashJournal(const QDate &start, const QDate &end)
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_Cash(:start, :end)"),
            {{QStringLiteral("start"), day(start)}, {QStringLiteral("end"), day(end)}}};
}

Statement BankJournal(const QDate &start, const QDate &end, const QString &bank)
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_Bank(:start, :end, :bank)"),
            {{QStringLiteral("start"), day(start)}, {QStringLiteral("end"), day(end)}, {QStringLiteral("bank"), bank.trimmed()}}};
}

Statement BillsHeld(const QString &kind)
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_KCPJDetail('', '', :kind)"), {{QStringLiteral("kind"), kind}}};
}

Statement BankNames()
{
    // No order by, so the order of the names is not guaranteed.
    return {QStringLiteral("select BankName from Bank"), {}};
}

QString BillKinds()
{
    // One text with an ASCII comma and no space, so splitting on the comma gives the exact kind
    // names.
    return QStringLiteral("应收票据,应付票据");
}

// Repeats kOpenComparison with the checked flag, so keep the two in step. It carries only the
// text: whoever uses it must bind :tolerance. The date, fDdblsl and closed-line conditions of
// ReceiptsNotInvoiced are not part of it.
QString NotInvoicedFilterCondition()
{
    return QStringLiteral("round(fdblProductQuantity, 2) * :tolerance > (round(coalesce(fdblKpQuantity, 0), 2) "
                          "+ round(coalesce(fdblxs2, 0), 2)) and fbitIsCheck = 1");
}

} // namespace apreport

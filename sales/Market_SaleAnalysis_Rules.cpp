/*
 * Holds the catalogue of sales statistics windows and builds the SQL text and bound values they
 * run; nothing here touches the database itself. A choice of document kind, grouping and split
 * becomes a window class name, the name is looked up in the catalogue, and the entry found
 * supplies the procedure and page for the list statement. The class name is thus the key joining
 * the two name tables to the catalogue, and must be spelled alike in both. Separate statements
 * fetch one customer's bills and the figures for a period.
 */
#include "sales/Market_SaleAnalysis_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include <QStringList>

namespace xsfx {

namespace {
// A date not given is bound as null: the statistics then list nothing rather than fail.
QVariant day(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Midnight at the start of the day, for comparison with a column that may carry a time; day()
// binds the bare date for the procedures.
QVariant moment(const QDate &d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

// Three captions, as many as AmountFields gives for the customer page. The delivery note windows
// use this set as well as the invoice ones; only the order windows take kSent.
constexpr const char *kPaid = "销售金额;已支付;未支付";
constexpr const char *kSent = "销售金额;已送货;未送货";
// Two captions for the item page, quantity before money, the order in which AmountFields lists its
// fields.
constexpr const char *kItem = "数量;金额";
} // namespace

// One entry per window. Titles repeat, as the three splits of one statistic share theirs, so only
// the class name identifies an entry. The column text is "field:caption" pairs joined by
// semicolons. The field after the amount captions is the pie's label column and is nullptr for the
// split item windows, so test it before making a string of it.
const QList<StatWindow> &StatWindows()
{
    using P = Page;
    using D = Drill;
    // Built once on the first call and never changed afterwards, so references and pointers into
    // it stay good while the program runs.
    static const QList<StatWindow> all = {
        // The customer page: one row per customer, customer category or salesman; every one a pie.
        {"TMarket_BillAnalyse_ByCusStatistics_ListRepFrm", "按客户统计的销售发票分析报表", "SP_Sale_Rpt_XsfxFp1", P::Customer, "",
         "fstrcustomerid:客户编号;fstrcustomername:客户名称", kPaid, "fstrcustomername", D::SellDetail, true},
        {"TMarket_BillAnalyse_ByAssortStatistics_ListRepFrm", "按分类统计的销售发票分析报表", "SP_Sale_Rpt_XsfxFp2", P::Customer, "",
         "customerSortName:分类名称", kPaid, "customerSortName", D::None, false},
        {"TMarket_BillAnalyse_BySalesmanStatistics_ListRepFrm", "按销售人员统计的销售发票分析报表", "SP_Sale_Rpt_XsfxFp3", P::Customer,
         "", "fstr2:销售人员", kPaid, "fstr2", D::None, false},
        {"TMarket_OrderAnalyse_ByCusStatistics_ListRepFrm", "按客户统计的销售订单分析报表", "SP_Sale_Rpt_XsfxDd1", P::Customer, "",
         "fstrcustomername:客户名称", kSent, "fstrcustomername", D::None, false},
        {"TMarket_OrderAnalyse_ByAssortStatistics_ListRepFrm", "按分类统计的销售订单分析报表", "SP_Sale_Rpt_XsfxDd2", P::Customer, "",
         "customerSortName:分类名称", kSent, "customerSortName", D::None, false},
        {"TMarket_OrderAnalyse_BySalesmanStatistics_ListRepFrm", "按销售人员统计的销售订单分析报表", "SP_Sale_Rpt_XsfxDd3", P::Customer,
         "", "fstr3:销售人员", kSent, "fstr3", D::None, false},
        {"TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm", "按客户统计的送货单分析报表", "SP_Sale_Rpt_XsfxSh1", P::Customer, "",
         "fstrcustomername:客户名称", kPaid, "fstrcustomername", D::DeliveryLines, false},
        {"TPurc_DeliverGoodsMaterial_Analysis_ListRep2Frm", "按分类统计的送货单分析报表", "SP_Sale_Rpt_XsfxSh2", P::Customer, "",
         "customerSortName:分类名称", kPaid, "customerSortName", D::None, false},
        {"TMarket_DeliverBillAnalyse_BySalesmanStatistics_ListRepFrm", "按销售人员统计的送货单分析报表", "SP_Sale_Rpt_XsfxSh3",
         P::Customer, "", "fstrSalePerson:销售人员", kPaid, "fstrSalePerson", D::None, false},
        // The item page: by printed item or item category, split by customer ("0") or salesman ("1");
        // the unsplit ones are pies.
        {"TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm", "按印件统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp1", P::Item, "",
         "fstrproductname:印件名称", kItem, "fstrproductname", D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics5_ListRepFrm", "按印件统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp1", P::Item, "0",
         "fstrproductname:印刷名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics6_ListRepFrm", "按印件统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp1", P::Item, "1",
         "fstrproductname:印件名称;fstr2:销售人员", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics7_ListRepFrm", "按分类统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp2", P::Item, "",
         "PsortName:分类名称", kItem, "PsortName", D::None, false},
        {"TMarket_BillAnalyse_ByAssortStatistics8_ListRepFrm", "按分类统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp2", P::Item, "0",
         "PsortName:分类名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByAssortStatistics9_ListRepFrm", "按分类统计的销售发票分析报表", "SP_Sale_Rpt_Xsfx_WL_Fp2", P::Item, "1",
         "PsortName:分类名称;fstr2:销售人员", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics1_ListRepFrm", "按印件统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd1", P::Item, "",
         "fstrproductname:印件名称", kItem, "fstrproductname", D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics2_ListRepFrm", "按印件统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd1", P::Item, "0",
         "fstrproductname:印件名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByPrintingStatistics3_ListRepFrm", "按印件统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd1", P::Item, "1",
         "fstrproductname:印件名称;fstr2:销售人员", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByAssortStatistics1_ListRepFrm", "按分类统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd2", P::Item, "",
         "PsortName:分类名称", kItem, "PsortName", D::None, false},
        {"TMarket_BillAnalyse_ByAssortStatistics2_ListRepFrm", "按分类统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd2", P::Item, "0",
         "PsortName:分类名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TMarket_BillAnalyse_ByAssortStatistics3_ListRepFrm", "按分类统计的销售订单分析报表", "SP_Sale_Rpt_Xsfx_WL_Dd2", P::Item, "1",
         "PsortName:分类名称;fstr2:销售人员", kItem, nullptr, D::None, false},
        {"TMarket_DeliverBillAnalyse_ByAssortStatistics1_ListRepFrm", "按印件统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh1", P::Item,
         "", "fstrproductname:印件名称", kItem, "fstrproductname", D::None, false},
        {"TMarket_DeliverBillAnalyse_ByAssortStatistics2_ListRepFrm", "按印件统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh1", P::Item,
         "0", "fstrproductname:印件名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TMarket_DeliverBillAnalyse_ByAssortStatistics3_ListRepFrm", "按印件统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh1", P::Item,
         "1", "fstrproductname:印件名称;fstr2:销售人员", kItem, nullptr, D::None, false},
        {"TPurc_DeliverGoodsMaterial_Analysis_ListRepFrm", "按分类统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh2", P::Item, "",
         "PsortName:分类名称", kItem, "PsortName", D::None, false},
        {"TPurc_DeliverGoodsMaterial_Analysis_ListRep3Frm", "按分类统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh2", P::Item, "0",
         "PsortName:分类名称;fstrcustomername:客户名称", kItem, nullptr, D::None, false},
        {"TPurc_DeliverGoodsMaterial_Analysis_ListRep4Frm", "按分类统计的送货单分析报表", "SP_Sale_Rpt_Xsfx_WL_Sh2", P::Item, "1",
         "PsortName:分类名称;fstr2:销售人员", kItem, nullptr, D::None, false},
    };
    return all;
}

// A linear search by exact, case-sensitive name. The result points into the static list: the
// caller must not delete it, and must expect nullptr for an unknown name, including the empty one
// the page lookups return for a bad index.
const StatWindow *FindStatWindow(const QString &className)
{
    for (const StatWindow &w : StatWindows())
        if (className == QLatin1String(w.className))
            return &w;
    return nullptr;
}

// The result columns holding figures, which the procedures of that page have to return under these
// names.
QStringList AmountFields(Page page)
{
    if (page == Page::Customer)
        return {QStringLiteral("je1"), QStringLiteral("je2"), QStringLiteral("je3")};
    return {QStringLiteral("sl"), QStringLiteral("je")};
}

// A pie shows one figure per slice: the first of the three amounts on the customer page, the money
// and not the quantity on the item page.
QString ChartValueField(Page page) { return page == Page::Customer ? QStringLiteral("je1") : QStringLiteral("je"); }

// The split code comes from the argument and is not read from the entry, so the caller has to pass
// the one that belongs to the window. On the customer page it is ignored.
Statement ListStatement(const StatWindow &w, const QString &id, const QString &sType, const QDate &start, const QDate &end)
{
    Statement s;
    const bool item = w.page == Page::Item;
    // A procedure name cannot be a bound value, so it goes into the text, taken from the
    // catalogue. The item page has one more argument, in second place:
    // SP_Sale_Rpt_Xsfx_WL_Fp1(:id, :sType, :startDate, ...) against SP_Sale_Rpt_XsfxFp1(:id,
    // :startDate, ...).
    s.sql = QStringLiteral("select * from %1(:id, %2:startDate, :endDate, :uid, :viewstype)")
                .arg(QLatin1String(w.procedure), item ? QStringLiteral(":sType, ") : QString());
    s.params = {{QStringLiteral("id"), id},
                {QStringLiteral("startDate"), day(start)},
                {QStringLiteral("endDate"), day(end)},
                {QStringLiteral("uid"), LoginUserId},
                // A user limited to some customers sees only their bills.
                {QStringLiteral("viewstype"), CustomerViewsType()}};
    // Bound only when the text has the placeholder, so that names and values match one to one.
    if (item)
        s.params.insert(QStringLiteral("sType"), sType);
    return s;
}

// For March 2024 the name is followed by " 日期从 2024-03-01 到2024-03-31". An invalid date formats as
// empty text and leaves a gap.
QString Heading(const QString &name, const QDate &start, const QDate &end)
{
    const QString f = QStringLiteral("yyyy-MM-dd");
    return name + QStringLiteral(" 日期从 ") + start.toString(f) + QStringLiteral(" 到") + end.toString(f);
}

// Kind picks the row (0 invoice, 1 order, 2 delivery note), grouping the column (0 customer, 1
// category, 2 salesman).
QString CustomerPageWindow(int kind, int grouping)
{
    // The names follow no pattern that could be composed: delivery notes by category, [2][1], is a
    // TPurc_ class among TMarket_ ones. Hence a table.
    static const char *const table[3][3] = {
        {"TMarket_BillAnalyse_ByCusStatistics_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics_ListRepFrm",
         "TMarket_BillAnalyse_BySalesmanStatistics_ListRepFrm"},
        {"TMarket_OrderAnalyse_ByCusStatistics_ListRepFrm", "TMarket_OrderAnalyse_ByAssortStatistics_ListRepFrm",
         "TMarket_OrderAnalyse_BySalesmanStatistics_ListRepFrm"},
        {"TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm", "TPurc_DeliverGoodsMaterial_Analysis_ListRep2Frm",
         "TMarket_DeliverBillAnalyse_BySalesmanStatistics_ListRepFrm"}};
    // An index outside the table, such as -1 for no selection, gives an empty name instead of a
    // read past the array.
    if (kind < 0 || kind > 2 || grouping < 0 || grouping > 2)
        return {};
    return QLatin1String(table[kind][grouping]);
}

// Class names mislead here: ByPrintingStatistics1 to 3 are order windows though they start with
// TMarket_BillAnalyse, and ByPrintingStatistics7 groups by category. Go by the position in the
// table and the catalogue's titles.
QString ItemPageWindow(int kind, int grouping, const QString &sub)
{
    // [kind][grouping: by item, by category][split: none, "0", "1"]
    static const char *const table[3][2][3] = {
        {{"TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm", "TMarket_BillAnalyse_ByPrintingStatistics5_ListRepFrm",
          "TMarket_BillAnalyse_ByPrintingStatistics6_ListRepFrm"},
         {"TMarket_BillAnalyse_ByPrintingStatistics7_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics8_ListRepFrm",
          "TMarket_BillAnalyse_ByAssortStatistics9_ListRepFrm"}},
        {{"TMarket_BillAnalyse_ByPrintingStatistics1_ListRepFrm", "TMarket_BillAnalyse_ByPrintingStatistics2_ListRepFrm",
          "TMarket_BillAnalyse_ByPrintingStatistics3_ListRepFrm"},
         {"TMarket_BillAnalyse_ByAssortStatistics1_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics2_ListRepFrm",
          "TMarket_BillAnalyse_ByAssortStatistics3_ListRepFrm"}},
        {{"TMarket_DeliverBillAnalyse_ByAssortStatistics1_ListRepFrm", "TMarket_DeliverBillAnalyse_ByAssortStatistics2_ListRepFrm",
          "TMarket_DeliverBillAnalyse_ByAssortStatistics3_ListRepFrm"},
         {"TPurc_DeliverGoodsMaterial_Analysis_ListRepFrm", "TPurc_DeliverGoodsMaterial_Analysis_ListRep3Frm",
          "TPurc_DeliverGoodsMaterial_Analysis_ListRep4Frm"}}};
    if (kind < 0 || kind > 2 || grouping < 0 || grouping > 1)
        return {};
    // Any code other than "0" or "1" counts as no split. Kind 2, grouping 1 and "1" give split 2,
    // the delivery notes by category and salesman,
    // TPurc_DeliverGoodsMaterial_Analysis_ListRep4Frm.
    const int split = sub == QLatin1String("0") ? 1 : sub == QLatin1String("1") ? 2 : 0;
    return QLatin1String(table[kind][grouping][split]);
}

// Gives the code that ItemPageWindow and ListStatement take; with neither flag set it stays empty,
// the unsplit window.
QString SubGrouping(bool byCustomer, bool bySalesman)
{
    QString code;
    if (byCustomer)
        code = QStringLiteral("0");
    // Tested second and not as an else, so the salesman wins when both flags are set.
    if (bySalesman)
        code = QStringLiteral("1");
    return code;
}

// One customer's delivery notes and returns in the period, by date and then bill number. A null
// check flag is read as 0, so such a bill is left out like an unchecked one.
Statement DetailStatement(const QString &customerId, const QDate &start, const QDate &end)
{
    // The range is half open, so that bills made during the last day count whatever their time: an
    // end of 2024-03-31 binds 2024-04-01 00:00 as endNext, and a bill of 31 March 23:59 is still
    // below it. An invalid end is passed on as it is, and moment() turns it into null.
    return {QStringLiteral("select * from Cwgl_CalcYsk where coalesce(fbitIscheck, 0) <> 0 and fstrCustomerid = :cid "
                           "and fdatMakedate >= :startDate and fdatMakedate < :endNext "
                           "and fstrBillType in ('送货单', '退货单') order by fdatMakedate, fstrBillNo"),
            {{QStringLiteral("cid"), customerId},
             {QStringLiteral("startDate"), moment(start)},
             {QStringLiteral("endNext"), moment(end.isValid() ? end.addDays(1) : end)}}};
}

// The period is text here and not a pair of dates; all three values are bound exactly as given,
// with no null put in for an empty one.
Statement BarsStatement(const QString &period, const QString &customerId, const QString &sType)
{
    return {QStringLiteral("select * from SP_Sale_Rpt_XsfxDetail(:Accperiod, :CID, :sType)"),
            {{QStringLiteral("Accperiod"), period}, {QStringLiteral("CID"), customerId}, {QStringLiteral("sType"), sType}}};
}

} // namespace xsfx

/*
 * Holds the table that describes the profit and cost report windows and turns one entry of it plus
 * the user's inputs into a parameterised SQL statement. A window class name is looked up with
 * Find, and the Config it yields goes to ReportStatement, which builds the procedure call and
 * narrows the rows by customer in the way that entry needs. The remaining functions are plain
 * lookups that choose the window for a bill number and the area columns for two settings texts.
 * Apart from the constant table nothing is kept between calls, though the summary statements read
 * the current login.
 */
#include "finance/Finan_Profit_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"

namespace profitrep {

// The profit columns most windows share after their own.
#define PROFIT "FDBLMONEY:金额:$;FDBLCL:材料费用:$;FDBLFW:发外费用:$;FDBLQT:其它费用:$;FDBLLR:利润:$;fdbl1:利润率(%):%"

// The list is built on the first call and never changes afterwards, so references and pointers to
// its entries stay valid for the rest of the run.
const QList<Config> &Configs()
{
    using K = Kind;
    using D = Drill;
    // Column lists are field:title:format items joined by semicolons. PROFIT is pasted in by
    // literal concatenation and has no semicolon at either end, so an entry that adds columns
    // after it must start them with one, as in PROFIT ";gzd:工单号:>". The short letter list after
    // the procedure name gives its arguments in the order the procedure takes them.
    static const QList<Config> all = {
        {"TFinan_Cost_Analysis_ListRepFrm", "实际成本分析", K::Tickets, "SP_Cwgl_Rpt_Lrfx", "s,e",
         "rowno:#:;fstr1:客户分类:;FSTRYWY:销售人员:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;" PROFIT
         ";gzd:工单号:>;fdbl2:印张面积:n;fdbl3:瓦楞面积:n;fdatDat:完工日期:d",
         "FSTRCID", D::TicketPreview, "", nullptr, nullptr, nullptr},
        {"TFinan_MarketGross_ListRepFrm", "销售毛利", K::Tickets, "SP_Cwgl_GrossProfit", "s,e",
         "rowno:#:;FSTRYWY:销售人员:;gzd:工单号:>;FSTRCID:客户代码:;FSTRCNAME:客户名称:;FDBLMONEY:金额:$;"
         "FDBLCL:生产成本:$;FDBLFW:销售发外:$;FDBLQT:协作成本:$;FDBLLR:利润:$;fdbl1:利润率(%):%",
         "FSTRCID", D::TicketDocument, "", nullptr, nullptr, nullptr},
        {"TFinan_CusProfitStatistics_ListRepFrm", "客户利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail1", "s,e,p",
         "rowno:#:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;FDBLMONEY:金额:$;FDBLCL:材料费用:$;FDBLFW:发外费用:$;"
         "FDBLQT:其它费用:$;fdbltz:调整金额:$;FDBLLR:利润:$;fdbl1:利润率(%):%",
         "FSTRCID", D::CustomerMenu, "利润统计", "TFinan_CusProfit_ListRepFrm", "FSTRCID", "右击查看明细"},
        {"TFinan_CusAssortProfitStatistics_ListRepFrm", "客户分类利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail2", "s,e,u",
         "rowno:#:;FSTRSORTNAME:客户分类:;" PROFIT, nullptr, D::Summary, "利润统计",
         "TFinan_CusAssortProfit_ListRepFrm", "FSTRSORTNAME", "双击查看明细"},
        {"TFinan_CusPropertyProfitStatistics_ListRepFrm", "客户属性利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail6", "s,e,u",
         "rowno:#:;FSTRSORTNAME:客户属性:;" PROFIT, nullptr, D::Summary, "利润统计",
         "TFinan_CusPropertyProfit_Analysis_ListRepFrm", "FSTRSORTNAME", "双击查看明细"},
        {"TFinan_MarketerProfitStatistics_ListRepFrm", "销售人员利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail3", "s,e,u",
         "rowno:#:;FSTRNAME:销售人员:;" PROFIT, nullptr, D::Summary, "利润统计", "TFinan_Marketer_Analysis_ListRepFrm",
         "FSTRNAME", "双击查看明细"},
        {"TFinan_ProductProfitStatistics_ListRepFrm", "印件利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail5", "s,e",
         "rowno:#:;FSTRPRODUCTID:印件编号:;FSTRPRODUCTNAME:印件名称:;fstrProductStyle:规格:;fdblProductQuantity:数量:q;"
         "fstrproductUnit:单位:;fdblProductPrice:单价:p;fstrCustomerName:客户名称:;FdblProductMoney:金额:$;"
         "FDBLCL:材料费用:$;FDBLFW:发外费用:$;FDBLQT:其它费用:$;FDBLLR:利润:$;fdbl1:利润率(%):%;GZD:工单号:>",
         nullptr, D::TicketPreview, "利润统计", nullptr, nullptr, nullptr},
        {"TFinan_ProductAssortProfitStatistics_ListRepFrm", "印件分类利润统计", K::Statistics, "SP_Cwgl_Rpt_LrtjDetail4",
         "s,e,u",
         "rowno:#:;PsortName:印件分类:;FdblProductMoney:金额:$;FDBLCL:材料费用:$;FDBLFW:发外费用:$;FDBLQT:其它费用:$;"
         "FDBLLR:利润:$",
         nullptr, D::None, "利润统计", nullptr, nullptr, nullptr},
        {"TFinan_CusProfit_ListRepFrm", "客户利润分析", K::Detail, "SP_Cwgl_Rpt_LrfxDetail1", "s,e,p",
         "rowno:#:;FSTRYWY:销售人员:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;" PROFIT ";gzd:工单号:>", "FSTRCID",
         D::TicketPreview, "利润分析", nullptr, nullptr, nullptr},
        {"TFinan_CusAssortProfit_ListRepFrm", "客户分类利润分析", K::Detail, "SP_Cwgl_Rpt_LrfxDetail2", "s,e,p",
         "rowno:#:;fstrywy:销售人员:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;" PROFIT ";gzd:工单号:>", "FSTRCID",
         D::TicketPreview, "利润分析", nullptr, nullptr, nullptr},
        {"TFinan_Marketer_Analysis_ListRepFrm", "销售人员利润分析", K::Detail, "SP_Cwgl_Rpt_LrfxDetail3", "s,e,p",
         "rowno:#:;fstr1:客户分类:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;" PROFIT ";gzd:工单号:>", "FSTRCID",
         D::TicketPreview, "利润分析", nullptr, nullptr, nullptr},
        {"TFinan_CusPropertyProfit_Analysis_ListRepFrm", "客户属性利润分析", K::Detail, "SP_Cwgl_Rpt_LrfxDetail6", "s,e,p",
         "rowno:#:;fstrywy:销售人员:;FSTRCID:客户代码:;FSTRCNAME:客户名称:;" PROFIT ";gzd:工单号:>", "FSTRCID",
         D::TicketPreview, "利润分析", nullptr, nullptr, nullptr},
        {"TFinan_CusAdjustMoney_ListRepFrm", "客户调整金额", K::List, "SP_Cwgl_Rpt_LrfxTzDetail", "t,s,e",
         "rowno:#:;tallyDATE:制单日期:d;MAKEPERSON:制单人:;cName:客户名称:;DJH:单据号:>;YSMONEY:调整前金额:$;"
         "GZDMONEY:调整后金额:$;Tz:调整金额:$",
         nullptr, D::AdjustedBill, "调整金额", nullptr, nullptr, nullptr},
        {"TFinan_FeeApportionDetail_ListRepFrm", "分摊费用明细", K::List, "SP_Cwgl_Rpt_LrfxApportionDetail", "s,e",
         "rowno:#:;FstrFeeName:费用名称:;FDBLMONEY:分摊金额:$;fstrMemo:备注:;fstrMakePerson:制单人:;"
         "fdatmakedate:制单日期:d;DJH:单据号:>",
         nullptr, D::FeeBill, "分摊费用明细", nullptr, nullptr, nullptr},
        {"TFinan_Cost_Analysis_ListRep1Frm", "理论成本分析", K::Theory, "SP_Cwgl_Rpt_Lrfx1", "s,e,p",
         "rowNo: #:;GZD:工单号:;fdatMakeDate:制单日期:d;fstrCustomerName:客户名称:;FstrProductName:产品名称:;"
         "fstrProductStyle:规格:;fdblProductQuantity:数量:n;fstrproductUnit:单位:;fdblProductPrice:价格:P;"
         "fdblproductMoney:金额:$",
         "fstrCustomerID", D::None, "", nullptr, nullptr, nullptr},
    };
    return all;
}
#undef PROFIT

// A linear, case-sensitive match on the class name. The caller gets a pointer into the shared
// table and must not delete it; an unknown name gives nullptr, which has to be checked before use.
const Config *Find(const QString &className)
{
    for (const Config &c : Configs())
        if (className == QLatin1String(c.className))
            return &c;
    return nullptr;
}

namespace {
// The windows whose rows carry their job ticket (GZD) and their customer's name, not its code.
bool NamesCustomerByTicket(const Config &c)
{
    // This entry's columns include GZD and fstrCustomerName but no customer code, so there is no
    // code column to put a visibility condition on.
    return QLatin1String(c.className) == QLatin1String("TFinan_ProductProfitStatistics_ListRepFrm");
}
} // namespace

// Walks the entry's argument letters, collecting a named parameter and a placeholder for each,
// then adds the customer restriction. Input values travel only as bound parameters and never enter
// the SQL text. For "s,e,u" the call part becomes proc(:s, :e, :uid, :viewstype).
Statement ReportStatement(const Config &c, const QString &start, const QString &end, const QString &value,
                          const QString &basis)
{
    Statement s;
    // Placeholders are passed by position, so this list must keep the order of c.args: "t,s,e" has
    // to give :t, :s, :e.
    QStringList marks;
    // A blank input still gets its parameter and placeholder, which keeps the later arguments in
    // their positions. A letter not handled below is skipped without either.
    for (const QString &a : QString::fromLatin1(c.args).split(u',')) {
        const QString key = a.trimmed();
        if (key == QLatin1String("s"))
            s.params.insert(key, start.trimmed());
        else if (key == QLatin1String("e"))
            s.params.insert(key, end.trimmed());
        else if (key == QLatin1String("p"))
            s.params.insert(key, value.trimmed());
        else if (key == QLatin1String("t"))
            s.params.insert(key, basis.trimmed());
        else if (key == QLatin1String("u")) {
            // A summary over customers sums those the user may see: the procedure narrows them
            // before it groups, as no condition on its grouped rows can.
            s.params.insert(QStringLiteral("uid"), LoginUserId);
            s.params.insert(QStringLiteral("viewstype"), CustomerViewsType());
            // One letter stands for two arguments here, so both placeholders are added by hand and
            // the loop continues; falling through would also append a :u that has no value.
            marks << QStringLiteral(":uid") << QStringLiteral(":viewstype");
            continue;
        } else
            continue;
        marks << u':' + key;
    }
    QString cond;
    if (c.customerColumn) {
        // The r. prefix must match the alias given to the procedure's result in the select below.
        // An empty condition adds no where clause, leaving the rows unfiltered at this point.
        cond = CustomerVisibleCondition(QStringLiteral("r.") + QLatin1String(c.customerColumn), s.params);
        if (!cond.isEmpty())
            cond = QStringLiteral(" where ") + cond;
    }
    // The three-argument form of arg replaces all markers in one pass, so a percent sign inside
    // the condition is not taken for another marker.
    s.sql = QStringLiteral("select * from %1(%2) r%3").arg(QLatin1String(c.proc), marks.join(QStringLiteral(", ")), cond);
    // The finished select is wrapped as a whole, so this has to come after s.sql is assembled.
    // Summary entries also lack a customer column but do not come here, since their procedure
    // receives the user instead.
    if (!c.customerColumn && NamesCustomerByTicket(c))
        s.sql = VisibleTicketRowsSql(s.sql, s.params);
    return s;
}

// Chooses the window from the first three characters of the bill number, ignoring case and
// surrounding spaces: " cfd001" is read as CFD and gives TPurc_Invoice_EdtFrm. A blank number or
// any other prefix gives a default-constructed target, so callers must allow for one that names no
// window.
BillTarget FeeBillTarget(const QString &djh)
{
    const QString prefix = djh.trimmed().left(3).toUpper();
    if (prefix == QLatin1String("CFD"))
        return {QStringLiteral("TPurc_Invoice_EdtFrm")};
    if (prefix == QLatin1String("RKD"))
        return {QStringLiteral("TManu_OutProcessInStorage_DocuFrm")};
    if (prefix == QLatin1String("LLD"))
        return {QStringLiteral("TStora_RecMater_DocuFrm")};
    return {};
}

BillTarget AdjustedBillTarget(const QString &djh)
{
    // Blank numbers must be caught first, because the last return accepts anything that is not SSD
    // and would otherwise open a delivery window for them.
    if (djh.trimmed().isEmpty())
        return {};
    if (djh.trimmed().left(3).toUpper() == QLatin1String("SSD"))
        return {QStringLiteral("TMarket_Invoice_DocuFrm")};
    return {QStringLiteral("TMarket_DeliverGoods_DocuFrm")};
}

// Both texts are compared exactly after trimming. With 按工单金额 the default result is returned
// whatever the business type; any other share mode, even an empty one, turns the sheet column on,
// and 包装印刷 then adds the corrugated one.
AreaColumns AreaColumnsFor(const QString &shareMode, const QString &businessType)
{
    AreaColumns a;
    if (shareMode.trimmed() == QStringLiteral("按工单金额"))
        return a;
    a.sheet = true;
    a.corrugated = businessType.trimmed() == QStringLiteral("包装印刷");
    return a;
}

} // namespace profitrep

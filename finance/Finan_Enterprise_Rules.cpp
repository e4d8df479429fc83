/*
 * Builds the SQL and bound parameters for the business dashboard and maps the label of a
 * double-clicked row to a main-window action name. Nothing here touches a connection: the caller
 * runs the returned Statement. A chart page needs two steps in order, FillPage for the period and
 * then ReadPageTable for either year, because the read selects from the tables that the fill
 * writes.
 */
#include "finance/Finan_Enterprise_Rules.h"
#include <QHash>

namespace dashboard {

const QList<Page> &Pages()
{
    // Built once and returned by reference. A row's position is its page number, so 0 is ticket
    // profit and 3 is payables; reordering rows renumbers the pages.
    static const QList<Page> pages = {
        {"工单利润分析", "企业年度利润分析", "SP_Cwgl_Enterprise_YWanalysise", "Enterprise_Ratio", "Enterprise_Ratio1", "Ratio"},
        {"销售分析", "企业年度销售额统计图  ", "SP_Cwgl_Enterprise_XSEanalysise", "Enterprise_Sale", "Enterprise_Sale1", "Sale"},
        {"应收款", "企业年度应收款统计", "SP_Cwgl_Enterprise_Yskanalysise", "Enterprise_ysk", "Enterprise_ysk1", "ysk"},
        {"应付款", "企业年度应付款统计图  ", "SP_Cwgl_Enterprise_Yfkanalysise", "Enterprise_yfk", "Enterprise_yfk1", "yfk"},
    };
    return pages;
}

Statement FillPage(int page, const QString &period)
{
    const Page &p = Pages().at(page);
    // An identifier cannot be a bound parameter, so the function name is pasted in from the fixed
    // table and only the period is bound. Page 1 with "202405 " gives "select
    // SP_Cwgl_Enterprise_XSEanalysise(:kjqj)" with kjqj = "202405".
    return {QStringLiteral("select %1(:kjqj)").arg(QLatin1String(p.fill)), {{QStringLiteral("kjqj"), period.trimmed()}}};
}

Statement ReadPageTable(int page, bool lastYear)
{
    const Page &p = Pages().at(page);
    // Page 2 with lastYear true reads "select ID, ysk from Enterprise_ysk1 order by ID".
    return {QStringLiteral("select ID, %1 from %2 order by ID")
                .arg(QLatin1String(p.value), QLatin1String(lastYear ? p.lastYear : p.thisYear)),
            {}};
}

Statement TodayBills()
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_Cwfx_BillTjList()"), {}};
}

Statement TodayFinance()
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_Cwfx_CwTjList()"), {}};
}

Statement CashAndBank()
{
    return {QStringLiteral("select * from SP_Cwgl_Rpt_Cwfx_CashTjList()"), {}};
}

Statement Favourites(bool reports)
{
    return {QStringLiteral("select fintID, sName, sAction, fstr1 from reportLib where fstr1 = :kind order by fintID"),
            {{QStringLiteral("kind"), reports ? QStringLiteral("1") : QStringLiteral("0")}}};
}

QString BillAction(const QString &kind)
{
    static const QHash<QString, QString> actions = {
        {QStringLiteral("报价单"), QStringLiteral("Sale_Reg_QuoteAct")},
        {QStringLiteral("销售订单"), QStringLiteral("Sale_Reg_XsddAct")},
        {QStringLiteral("送货单"), QStringLiteral("Sale_Reg_SaleOwAct")},
        {QStringLiteral("退货单"), QStringLiteral("Sale_Reg_XsthAct")},
        {QStringLiteral("销售发票"), QStringLiteral("Sale_Reg_SaleBillAct")},
        {QStringLiteral("收款单"), QStringLiteral("Cwgl_Reg_SkdAct")},
        {QStringLiteral("采购订单"), QStringLiteral("Cggl_Reg_StockOrderAct")},
        {QStringLiteral("采购入库"), QStringLiteral("Cggl_Reg_RkAct")},
        {QStringLiteral("采购退货"), QStringLiteral("Cggl_Reg_ThsqAct")},
        {QStringLiteral("采购发票"), QStringLiteral("Cggl_Reg_CgfpAct")},
        {QStringLiteral("付款单"), QStringLiteral("Cwgl_Reg_FkdAct")},
        {QStringLiteral("调整单"), QStringLiteral("Cwgl_ysyfAdjustAct")},
        {QStringLiteral("生产领料"), QStringLiteral("Kcgl_Reg_DrawMatAct")},
        {QStringLiteral("生产退料"), QStringLiteral("Kcgl_Reg_ReDrawMatAct")},
    };
    // An empty kind takes the fallback too, so this never returns an empty name.
    return actions.value(kind.trimmed(), QStringLiteral("Scgl_Reg_PrintPressAct"));
}

QString FinanceAction(const QString &figure)
{
    static const QHash<QString, QString> actions = {
        {QStringLiteral("应收帐款"), QStringLiteral("Cwgl_Rpt_YskListAct")},
        {QStringLiteral("到期应收"), QStringLiteral("Sale_Rpt_WhkAct")},
        {QStringLiteral("应付帐款"), QStringLiteral("Cwgl_Rpt_YfkListAct")},
        {QStringLiteral("到期应付"), QStringLiteral("Cggl_Rpt_WhkListAct")},
        {QStringLiteral("存货核算"), QStringLiteral("Kcgl_Rpt_KchsListAct")},
    };
    return actions.value(figure.trimmed());
}

} // namespace dashboard

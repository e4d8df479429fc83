/*
 * Builds the SQL, filter conditions, tree roots and grid columns for the six kinds of warehouse
 * line list. LineListConfig is the way in: it fills a ListConfig with names and columns and hooks
 * LineList, LineCondition and LineRoots into it as callbacks, which get the session context at
 * each call. These three put their text together from the same small helpers, conditions(), head()
 * and tail(), so the list, the filter and the period roots agree on the view and on what belongs
 * to a kind. No state is kept between calls.
 */
#include "stores/Stora_DetailLists_Rules.h"
#include <QDateTime>

using billlists::Column;
using billlists::ListConfig;
using billlists::Show;
using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace storalists {

namespace {
// The database side of a kind. The texts are pasted into the statements as they stand, so each
// must be valid SQL by itself.
struct KindInfo
{
    const char *view;
    // Serves both as the list's key field and as the first sort column, which keeps the lines of
    // one bill together.
    const char *key;
    const char *kindCondition; // empty: every line of the view
};

// Requisition and Return share view and key and differ by the flag condition alone. coalesce
// counts a NULL flag as 0, so such a line is listed as a requisition and no line falls out of both
// lists.
KindInfo info(Kind kind)
{
    switch (kind) {
    case Kind::Requisition: return {"Kcgl_LLD_View", "LLD", "coalesce(fbitRedOrBlue, 0) = 0"};
    case Kind::Return: return {"Kcgl_LLD_View", "LLD", "coalesce(fbitRedOrBlue, 0) <> 0"};
    case Kind::ProductReceipt: return {"Kcgl_pkd_View", "PKD", ""};
    case Kind::MaterialCount: return {"Kcgl_PDD_View", "PDD", ""};
    case Kind::ProductCount: return {"Kcgl_CCP_View", "CCP", ""};
    case Kind::ProductScrap: return {"Kcgl_BFD_View", "BFD", ""};
    }
    // Reached only by a value outside the enumeration, since all six kinds return above.
    return {"", "", ""};
}

// "<kind> and <audit>" of the edition: the simple edition lists every line of its kind.
QString conditions(Kind kind, const Context &c, bool unaudited)
{
    // For unaudited requisitions in the full edition this gives "coalesce(fbitRedOrBlue, 0) = 0
    // and coalesce(fbitIscheck, 0) = 0". A NULL audit flag counts as unaudited. A product receipt
    // in the simple edition collects no part at all.
    QStringList parts;
    const QString k = QLatin1String(info(kind).kindCondition);
    if (!k.isEmpty())
        parts << k;
    if (!c.simple)
        parts << (unaudited ? QStringLiteral("coalesce(fbitIscheck, 0) = 0") : QStringLiteral("coalesce(fbitIscheck, 0) <> 0"));
    // The result must not be empty: head() puts it right after "where", and LineList goes on with
    // " and ...".
    if (parts.isEmpty())
        parts << QStringLiteral("1 = 1");
    return parts.join(QStringLiteral(" and "));
}

// Leaves the statement open behind its conditions, so that a date window or a period can be added
// before tail() closes it.
QString head(Kind kind, const Context &c, bool unaudited)
{
    return QStringLiteral("select * from %1 where ").arg(QLatin1String(info(kind).view)) + conditions(kind, c, unaudited);
}

// The leading blank is needed because the text is joined directly to the last condition. fintOrder
// keeps the lines of a bill in their own order.
QString tail(Kind kind)
{
    return QStringLiteral(" order by %1, fintOrder").arg(QLatin1String(info(kind).key));
}
} // namespace

Statement LineList(Kind kind, const Context &c, bool unaudited)
{
    // The upper bound is the midnight after the login day and is itself excluded, so a bill made
    // at any hour of that day is listed. With a login on 15 March and lastMonthStart on 1
    // February, the window runs from 1 February 00:00 up to, but not including, 16 March 00:00.
    const QVariantMap params{{QStringLiteral("wfrom"), QDateTime(c.lastMonthStart, QTime(0, 0))},
                             {QStringLiteral("wto"), QDateTime(c.loginDate.addDays(1), QTime(0, 0))}};
    return {head(kind, c, unaudited) + QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto") + tail(kind), params};
}

// Repeats the kind and audit conditions of the list but brings no date window of its own. The
// parameter map stays untouched because these conditions have no bound values.
QString LineCondition(Kind kind, const Context &c, bool unaudited, QVariantMap &)
{
    // The simple edition's filter adds no condition of its own.
    if (c.simple)
        return {};
    return conditions(kind, c, unaudited);
}

QList<FilterRoot> LineRoots(Kind kind, const Context &c)
{
    QList<FilterRoot> roots;
    // The period roots list audited lines whatever the switch says and leave the list text alone.
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        // Each period gets a fresh map, so the bound values of one root do not mix with those of
        // another.
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        roots << QueryRoot(period.text, head(kind, c, false) + cond + tail(kind), params, false, false);
    }
    // Only the requisition list has a column for this field; the return list does not show it.
    if (kind == Kind::Requisition)
        roots << ValueRoot(QStringLiteral("按领料类型过滤"), QStringLiteral("fstrManualID"));
    roots << ValueRoot(QStringLiteral("按物料名称过滤"), QStringLiteral("fstrProductName"))
          << ValueRoot(QStringLiteral("按仓库过滤"), QStringLiteral("fstrWarehouseName"))
          << ValueRoot(QStringLiteral("按机台过滤"), QStringLiteral("fstrXh"), true);
    return roots;
}

namespace {
QList<Column> columnsOf(Kind kind, bool simple)
{
    // Field and unit names are plain ASCII, but the titles are Chinese and need fromUtf8; read as
    // Latin-1 they would be garbled. A call with three arguments gives a visible, unsummed, plain
    // column.
    const auto c = [](const char *field, const char *title, int width, bool hidden = false, bool sum = false,
                      Show show = Show::Plain, const char *unit = "") {
        return Column{QLatin1String(field), QString::fromUtf8(title), width, hidden, sum, show, QLatin1String(unit)};
    };
    switch (kind) {
    case Kind::Requisition: {
        QList<Column> cols{c("rowno", "#", 30), c("PicArr", "", 20)};
        // The simple edition shows the whole number; the full edition the short one, hidden.
        if (simple)
            cols << c("LLD", "单号", 120);
        else
            cols << c("LLD", "凭证号", 80, true, false, Show::ShortNumber);
        cols << c("fdstr1", "工单号", 90) << c("fstrxsdd", "手工单号", 80) << c("fstrManualID", "领料类型", 70)
             << c("Fstr1", "流水号", 70) << c("fdatMakeDate", "制单日期", 85, true) << c("fstrDrawMatName", "领料人", 60)
             << c("fstrProductID", "物料编号", 80) << c("fstrProductName", "物料名称", 140);
        if (!simple)
            cols << c("fstrmlbh", "自定义项", 70);
        // Quantities and money are marked for a sum, the unit price is not, since a total of
        // prices means nothing. The auxiliary quantity takes its unit from the fstr5 of the same
        // line.
        cols << c("fstrProductStyle", "规格", 80) << c("fdbl5", "辅助数量", 90, false, true, Show::WithUnit, "fstr5")
             << c("fdblProductQuantity", "数量", 70, false, true, Show::Plain, "fstrProductUnit") << c("fstrProductUnit", "单位", 40)
             << c("fdblProductPrice", "成本单价", 70) << c("fdblProductMoney", "成本金额", 80, false, true)
             << c("fstrMakePerson", "制单人", 60) << c("fstrWarehouseName", "仓库", 80) << c("fstrXh", "机台", 70)
             << c("fstrWorkBillID", "操作人员", 70) << c("fstrMemo", "备注", 120) << c("fstrcogm", "客户名称", 120)
             << c("fstrslx", "印件名称", 120);
        return cols;
    }
    // The edition flag plays no part in this branch. Both kinds are rows of one view, so the
    // fstrDrawMatName titled 领料人 for requisitions is titled 退料人 here.
    case Kind::Return:
        return {c("rowno", "#", 30), c("PicArr", "", 20), c("LLD", "凭证号", 80, true, false, Show::ShortNumber),
                c("fdstr1", "工单号", 90), c("fstrxsdd", "手工单号", 80), c("fdatMakeDate", "制单日期", 85, true),
                c("fstrDrawMatName", "退料人", 60), c("fstrProductID", "物料编号", 80), c("fstrProductName", "物料名称", 140),
                c("fstrProductStyle", "规格", 80), c("fstrmlbh", "自定义项", 70),
                c("fdbl5", "辅助数量", 90, false, true, Show::WithUnit, "fstr5"), c("fdblProductQuantity", "数量", 70, false, true, Show::Plain, "fstrProductUnit"),
                c("fdblProductMoney", "金额", 80, false, true), c("fstrProductUnit", "单位", 40), c("fstrMakePerson", "制单人", 60),
                c("fstrWarehouseName", "仓库", 80), c("fstrXh", "机台", 70), c("fstrMemo", "备注", 120),
                c("fstrcogm", "客户名称", 120), c("fstrslx", "印件名称", 120)};
    case Kind::ProductReceipt: {
        QList<Column> cols{c("rowno", "#", 30),          c("PicArr", "", 20),
                           c("PKD", "单据号", 80, false, false, Show::ShortNumber),
                           c("Fstr2", "入库人", 60),     c("fdatMakeDate", "制单日期", 85),
                           c("fddstr2", "客户代码", 80), c("fdstr3", "客户名称", 140),
                           c("fstrProductID", "印件编号", 80), c("fstrProductName", "印件名称", 140),
                           c("fstrProductStyle", "规格", 80)};
        if (!simple)
            cols << c("fdstr5", "自定义项", 70);
        cols << c("fDdblProductQuantity", "数量", 70, false, true, Show::Plain, "fstrProductUnit") << c("fstrProductUnit", "单位", 40)
             << c("fdblProductPrice", "价格", 70) << c("fdblProductMoney", "金额", 80, false, true)
             << c("fstrMakePerson", "制单人", 60) << c("fstrMemo", "备注", 120);
        return cols;
    }
    // Book stock, counted stock and difference are shown as the view gives them; nothing is worked
    // out here and no column is summed.
    case Kind::MaterialCount:
        return {c("rowno", "*", 30), c("PICARR", "", 20), c("PDD", "单号", 80, false, false, Show::ShortNumber),
                c("fdatMakeDate", "盘点日期", 90, false, false, Show::MonthDayTime), c("fstrCheckName", "盘点人", 60),
                c("fdstrWarehouseName", "仓库", 80), c("fstrProductID", "物料编号", 80), c("fstrProductName", "物料名称", 140),
                c("fstrProductStyle", "规格", 80), c("fstrReason", "自定义项", 70), c("fdbljs", "理论库存|辅助数量", 70),
                c("fdblStockQuantity", "理论库存|数量", 70), c("fdblCheckJs", "盘点|辅助数量", 70),
                c("fstrProductBatch", "盘点|单位", 40), c("fdblCheckQuantity", "盘点|数量", 70),
                c("fstrproductUnit", "盘点|单位", 40), c("fdblYKQuantity", "盈亏", 70)};
    case Kind::ProductCount:
        return {c("rowno", "*", 30), c("PICARR", "", 20), c("CCP", "单号", 80, false, false, Show::ShortNumber),
                c("fdatMakeDate", "盘点日期", 90, false, false, Show::MonthDayTime), c("fstrCheckPerson", "盘点人", 60),
                c("fstrProductID", "印件编号", 80), c("fstrProductName", "印件名称", 140), c("fstrProductStyle", "规格", 80),
                c("fdstr5", "自定义项", 70), c("fstrproductUnit", "单位", 40), c("fddbl1", "理论库存", 70),
                c("fdblProductQuantity", "实际库存", 70), c("fddbl2", "盈亏", 70), c("fdstrMemo", "备注", 120)};
    // Two fields with similar names are kept apart here: fdstrmemo is titled as the reason for
    // scrapping, fstrMemo as the general remark.
    case Kind::ProductScrap:
        return {c("rowno", "#", 30), c("PicArr", "", 20), c("BFD", "单据号", 80, false, false, Show::ShortNumber),
                c("fdatMakeDate", "制单日期", 85), c("fstrProductID", "印件编号", 80), c("fstrProductName", "印件名称", 140),
                c("fstrProductStyle", "规格", 80), c("fdstr5", "自定义项", 70), c("fdblProductQuantity", "数量", 70),
                c("fstrProductUnit", "单位", 40), c("fdstrmemo", "报废原因", 120), c("fstrMakePerson", "制单人", 60),
                c("fstrMemo", "备注", 120)};
    }
    return {};
}
} // namespace

ListConfig LineListConfig(Kind kind)
{
    struct Names
    {
        const char *cls, *object, *caption, *document;
    };
    // The rows must stand in the order of the Kind enumerators, because the table is read with
    // int(kind). ProductReceipt is 2 and takes the third row, 成品入库. A kind added or moved in the
    // enumeration needs its row moved likewise.
    static const Names names[] = {
        {"TStora_RecMater_ListDetailFrm", "Stora_RecMater_ListDetailFrm", "生产领料", "TStora_RecMater_DocuFrm"},
        {"TStora_QuitMater_ListDetailFrm", "Stora_QuitMater_ListDetailFrm", "生产退料", "TStora_QuitMater_DocuFrm"},
        {"TStora_ProductInStorageDetail_ListRepFrm", "Stora_ProductInStorageDetail_ListRepFrm", "成品入库",
         "TStora_ProductInStorage_DocuFrm"},
        {"TStora_CheckMaterial_ListDetailFrm", "Stora_CheckMaterial_ListDetailFrm", "材料盘点", "TStora_CheckMaterial_DocuFrm"},
        {"TStora_CheckProductDetail_ListRepFrm", "Stora_CheckProductDetail_ListRepFrm", "成品盘点", "TStora_CheckProduct_DocuFrm"},
        {"TStora_RejectProductDetail_ListrRepFrm", "Stora_RejectProductDetail_ListrRepFrm", "成品报废", "TStora_RejectProduct_DocuFrm"}};
    const Names &n = names[int(kind)];
    // Read once, while the configuration is built: the columns and the switch below keep this
    // edition for as long as the configuration is used.
    const bool simple = billlists::SessionContext().simple;
    ListConfig l;
    l.className = QLatin1String(n.cls);
    l.objectName = QLatin1String(n.object);
    l.caption = QString::fromUtf8(n.caption);
    l.documentClass = QLatin1String(n.document);
    // Key and filter view come from the same info() row as the SQL, so they cannot drift away from
    // the statement.
    l.keyField = QLatin1String(info(kind).key);
    l.filterSource = QLatin1String(info(kind).view);
    l.columns = columnsOf(kind, simple);
    // The callbacks capture kind by value, since they are called after this function has returned
    // and a reference to the parameter would dangle.
    l.list = [kind](const Context &c, bool unaudited) { return LineList(kind, c, unaudited); };
    l.condition = [kind](const Context &c, bool unaudited, QVariantMap &params) { return LineCondition(kind, c, unaudited, params); };
    if (kind == Kind::Requisition || kind == Kind::Return)
        l.roots = [kind](const Context &c) { return LineRoots(kind, c); };
    // In the simple edition conditions() leaves the audit test out, so the switch would change
    // nothing there.
    l.unauditedSwitch = !simple;
    // The return list opens a bill from its picture column only.
    l.doubleClickOpens = kind != Kind::Return;
    // Refresh returns to the starting window (its unaudited lines while the switch is ticked),
    // whatever a root or the filter loaded.
    l.refreshStartsOver = true;
    return l;
}

} // namespace storalists

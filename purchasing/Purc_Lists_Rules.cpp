/*
 * Builds the SQL, bound values and layout behind the purchase order, receipt, invoice and return
 * lists. Small helpers produce condition fragments (audited state, date window, tolerance, maker)
 * and put the values they need into a parameter map passed by reference; the list functions join
 * the fragments into statements, and the root functions do the same for the filter choices. A
 * ListConfig function then ties these together as callbacks with the columns. Fragment and map
 * belong together: the fragment has to be built before the map is copied into a Statement or a
 * root, or its placeholders stay unbound.
 */
#include "purchasing/Purc_Lists_Rules.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include <QDateTime>

using billlists::Column;
using billlists::ListConfig;
using billlists::Show;
using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterCompare;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace purclists {

namespace {
// A null fbitIscheck counts as 0, so a bill that has no audit mark yet is unaudited, and a row
// meets exactly one of this condition and the next.
const QString kAudited = QStringLiteral("coalesce(fbitIscheck, 0) <> 0");
const QString kUnaudited = QStringLiteral("coalesce(fbitIscheck, 0) = 0");
// Bound as :kind against fstr4 in the receipt statements. A statement that uses the placeholder
// has to start from a map holding this value.
const QString kPurchaseReceipt = QStringLiteral("采购入库");

// Gives the first moment of the day, so that whole days can be compared with a column that may
// also carry a time.
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// " and fdatMakeDate >= from and fdatMakeDate < toExclusive".
QString window(const QDate &from, const QDate &toExclusive, QVariantMap &params)
{
    // The names wfrom and wto are fixed, so one parameter map can serve a single window; a second
    // call on the same map replaces the first window's dates.
    params.insert(QStringLiteral("wfrom"), midnight(from));
    params.insert(QStringLiteral("wto"), midnight(toExclusive));
    // The text begins with " and", so it has to follow at least one condition. The upper bound is
    // exclusive: callers pass the day after the last one they want, which keeps bills made at any
    // hour of that last day.
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}

// The register's window ends with the period, the line lists' with the login day.
QString registerWindow(const Context &c, QVariantMap &params)
{
    // periodEnd is itself part of the window, hence the added day. With a period ending on 31
    // March, :wto is 1 April 00:00, so a bill of 31 March 17:30 is listed and one of 1 April is
    // not.
    return window(c.lastMonthStart, c.periodEnd.addDays(1), params);
}

// Starts where the register's window starts but stops after the login day. With a login on 15
// March in a period ending on 31 March, a bill dated 20 March is in the register and not yet in
// the line list.
QString lineWindow(const Context &c, QVariantMap &params)
{
    return window(c.lastMonthStart, c.loginDate.addDays(1), params);
}

// Takes the root ValueRoot makes for a column and changes just its comparison, so that part of a
// name is enough to find a row.
FilterRoot contains(const QString &text, const QString &column)
{
    FilterRoot r = ValueRoot(text, column);
    r.compare = FilterCompare::Contains;
    return r;
}

// The three period roots over a statement head ("select * from X where <conditions>") and its tail.
QList<FilterRoot> periodRoots(const Context &c, const QString &head, const QVariantMap &headParams, const QString &tail)
{
    // Makes one ready statement for each period that DocumentPeriods derives from the login date.
    // The condition is put straight after the head, so the head must end in a complete condition
    // and PeriodCondition supplies the joining "and".
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        // Each period starts from a fresh copy of the head's values, because PeriodCondition
        // receives the map by reference. Sharing one map would let the values of one period reach
        // the statement of the next.
        QVariantMap params = headParams;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        roots << QueryRoot(period.text, head + cond + tail, params, true, false);
    }
    return roots;
}

QString toleranceRule(const QString &lhs, const QString &op, const QString &rhs, double tolerance, QVariantMap &params)
{
    // One fixed name again: all tolerance rules in a statement share the same :tol. The cast in
    // the text makes the bound double a numeric for the multiplication.
    params.insert(QStringLiteral("tol"), tolerance);
    return QStringLiteral("round(coalesce(%1, 0), 2) * cast(:tol as numeric) %2 round(coalesce(%3, 0), 2)").arg(lhs, op, rhs);
}
} // namespace

// A line is open while its arrived quantity stays below the tolerated share of FDdbl5 and nobody
// has closed it by hand. The text starts without "and", so callers add their own; NotClosed is
// appended directly because it brings its connector with it. A line with quantity 0 is not open,
// since 0 > 0 fails.
QString OpenLineRule(const QString &prefix, double tolerance, QVariantMap &params)
{
    // The prefix is either empty, for a view read directly, or an alias with its dot. It has to go
    // before every column, including the two that identify the line to the close check.
    return toleranceRule(prefix + QStringLiteral("FDdbl5"), QStringLiteral(">"), prefix + QStringLiteral("fdblArriveQuantity"),
                         tolerance, params)
           + wq::NotClosed(QStringLiteral("SOD"), prefix + QStringLiteral("SOD"), prefix + QStringLiteral("fintOrder"));
}

// The counterpart of OpenLineRule, with "<=" in place of ">" and Closed in place of NotClosed.
// Since nulls are turned into 0, the comparison cannot come out as unknown and lose a line from
// both rules. The outer parentheses are needed because callers put this after other conditions
// with "and"; without them the "or" would let closed lines through whatever their audit state.
QString ArrivedLineRule(const QString &prefix, double tolerance, QVariantMap &params)
{
    // A line closed by hand counts as arrived, as the register counts its order: it leaves the
    // open lines and must not drop out of both roots.
    return QStringLiteral("(") + toleranceRule(prefix + QStringLiteral("FDdbl5"), QStringLiteral("<="),
                                               prefix + QStringLiteral("fdblArriveQuantity"), tolerance, params)
           + QStringLiteral(" or ") + wq::Closed(QStringLiteral("SOD"), prefix + QStringLiteral("SOD"), prefix + QStringLiteral("fintOrder"))
           + QStringLiteral(")");
}

// A subselect of order numbers, meant to stand inside "in (...)" or "not in (...)". One open line
// is enough to put the order in it, so an order with three lines of which two have arrived still
// counts as open.
QString OrdersWithOpenLines(bool simple, double tolerance, QVariantMap &params)
{
    // The edition decides which quantity column of StockOrderDetail is measured: fddbl5 in the
    // simple one, fdbl5 otherwise. The alias d keeps the names on the detail row, as the outer
    // statement reads a master table with an SOD of its own.
    return QStringLiteral("select d.SOD from StockOrderDetail d where ")
           + toleranceRule(simple ? QStringLiteral("d.fddbl5") : QStringLiteral("d.fdbl5"), QStringLiteral(">"),
                           QStringLiteral("d.fdblArriveQuantity"), tolerance, params)
           + wq::NotClosed(QStringLiteral("SOD"), QStringLiteral("d.SOD"), QStringLiteral("d.fintOrder"));
}

// Tests a single receipt line by comparing its tolerated quantity with what was invoiced. With a
// tolerance of 0.98 and 100 received, 97 invoiced gives 98 > 97 and the line counts as not
// invoiced; 99 invoiced gives 98 < 99 and it counts as invoiced.
QString InvoicedReceiptRule(bool invoiced, const QString &prefix, double tolerance, QVariantMap &params)
{
    // Lines whose fdblsl is null or 0 are left out in both directions, so they make a receipt
    // neither invoiced nor un-invoiced. The whole rule is joined by "and" alone and can follow
    // other conditions without parentheses.
    return QStringLiteral("coalesce(%1fdblsl, 0) > 0 and ").arg(prefix)
           + toleranceRule(prefix + QStringLiteral("fdblProductQuantity"), invoiced ? QStringLiteral("<") : QStringLiteral(">"),
                           prefix + QStringLiteral("fdblKpQuantity"), tolerance, params);
}

// ---- the order register ----

Statement OrderRegisterList(const Context &c, bool unaudited)
{
    // Unaudited orders are listed without a date window, so an old order that was never audited
    // stays in sight. No placeholder is used, hence the empty map.
    if (unaudited)
        return {QStringLiteral("select * from StockOrderMaster where ") + kUnaudited + QStringLiteral(" order by SOD"), {}};
    QVariantMap params;
    // The window text is made before the statement is put together because the call also fills
    // params, which the returned Statement then takes along.
    const QString w = registerWindow(c, params);
    return {QStringLiteral("select * from StockOrderMaster where ") + kAudited + w + QStringLiteral(" order by SOD"), params};
}

// Offers the periods first, then the orders with and without open lines, then the choices by
// value. All the ready statements cover audited orders only and share one head and one sort order.
QList<FilterRoot> OrderRegisterRoots(const Context &c)
{
    const QString head = QStringLiteral("select * from StockOrderMaster where ") + kAudited;
    const QString tail = QStringLiteral(" order by SOD");
    QList<FilterRoot> roots = periodRoots(c, head, {}, tail);
    {
        // No date window here: an order from any earlier month that still waits for goods has to
        // be found. The block gives the root a map of its own, holding just what this statement
        // names.
        QVariantMap params;
        const QString open = OrdersWithOpenLines(c.simple, c.tolerance, params);
        roots << QueryRoot(QStringLiteral("未采购入库的单据"), head + QStringLiteral(" and SOD in (") + open + QStringLiteral(")") + tail,
                           params, true, false);
    }
    {
        // Finished orders pile up over time, so this root keeps to the register's window, unlike
        // the one before. The window and the tolerance can share the map because their value names
        // differ. An order without any detail line also lands here, since its number is absent
        // from the subselect.
        QVariantMap params;
        const QString w = registerWindow(c, params);
        const QString open = OrdersWithOpenLines(c.simple, c.tolerance, params);
        roots << QueryRoot(QStringLiteral("已采购入库的单据"),
                           head + w + QStringLiteral(" and SOD not in (") + open + QStringLiteral(")") + tail, params, true, false);
    }
    // A supplier is found by part of the name; buyer and maker keep the comparison ValueRoot sets.
    roots << contains(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"))
          << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("fstrStockPerson"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    return roots;
}

// Describes the order register to the generic list: its identity, the document class that belongs
// to it, the key column and the callbacks that supply statements and roots.
ListConfig OrderRegister()
{
    ListConfig l;
    l.className = QStringLiteral("TPurc_Order_ListRepFrm");
    l.objectName = QStringLiteral("Purc_Order_ListRepFrm");
    l.caption = QStringLiteral("采购订单");
    l.documentClass = QStringLiteral("TPurc_Order_DocuFrm");
    l.keyField = QStringLiteral("SOD");
    // Names the same table the list statement reads, so the conditions, which use bare column
    // names, fit both.
    l.filterSource = QStringLiteral("StockOrderMaster");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    // A column's values are, in order: field, title, width, hidden, summed, way of showing, and
    // the field holding the unit. So {"fdblBillMoney", ..., 90, false, true, Show::Money} is a
    // visible, totalled money column, and a lone true after the width means hidden.
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("SOD"), QStringLiteral("编号"), 100},
                 {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 85},
                 {QStringLiteral("fstrSupplyID"), QStringLiteral("供应商代码"), 80},
                 {QStringLiteral("fstrSupplyName"), QStringLiteral("供应商名称"), 150},
                 {QStringLiteral("fdblBillMoney"), QStringLiteral("金额(本位币)"), 90, false, true, Show::Money},
                 {QStringLiteral("fbitPrint"), QStringLiteral("打印"), 55, false, false, Show::PrintState},
                 {QStringLiteral("fbitbillzf"), QStringLiteral("状态"), 65, false, false, Show::CopyState},
                 {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 60},
                 {QStringLiteral("fstrCheckPerson"), QStringLiteral("审核人员"), 60, true},
                 {QStringLiteral("fdatCheckdate"), QStringLiteral("审核日期"), 85, true},
                 {QStringLiteral("fstrStockPerson"), QStringLiteral("采购人员"), 60},
                 {QStringLiteral("fdatJHDate"), QStringLiteral("交货日期"), 85},
                 {QStringLiteral("fstrMemo"), QStringLiteral("备注"), 140},
                 {QStringLiteral("fstrRMBType"), QStringLiteral("币别"), 50, true},
                 {QStringLiteral("fdblRMBHL"), QStringLiteral("汇率"), 50, true},
                 {QStringLiteral("fdbl1"), QStringLiteral("折扣前合计"), 80, true},
                 {QStringLiteral("fdbl2"), QStringLiteral("其它费用"), 80, true},
                 {QStringLiteral("fdbl3"), QStringLiteral("折扣率"), 60, true},
                 {QStringLiteral("fdbl4"), QStringLiteral("折扣"), 80, true},
                 {QStringLiteral("fdbl5"), QStringLiteral("税额"), 80, true},
                 {QStringLiteral("fdblWbMoney"), QStringLiteral("凭证总计(外币)"), 90, true}};
    l.list = OrderRegisterList;
    // Repeats the audited split of the list but not its date window, so a filter built on it can
    // reach bills older than the start of last month.
    l.condition = [](const Context &, bool unaudited, QVariantMap &) { return unaudited ? kUnaudited : kAudited; };
    l.roots = OrderRegisterRoots;
    l.unauditedSwitch = true;
    return l;
}

// ---- the order line list and the open-line list ----

Statement OrderLineList(const Context &c)
{
    QVariantMap params;
    // The window begins with " and", which is why the simple edition needs the neutral "1 = 1" in
    // front of it when there is no audit condition.
    const QString w = lineWindow(c, params);
    // The simple edition lists every order of the window, audited or not.
    return {QStringLiteral("select * from Cggl_SOD_View where ") + (c.simple ? QStringLiteral("1 = 1") : kAudited) + w
                + QStringLiteral(" order by SOD, fintOrder"),
            params};
}

// Starts from the same edition-dependent condition as OrderLineList, so choosing a period does not
// change which audit states can appear.
QList<FilterRoot> OrderLineRoots(const Context &c)
{
    const QString head = QStringLiteral("select * from Cggl_SOD_View where ") + (c.simple ? QStringLiteral("1 = 1") : kAudited);
    const QString tail = QStringLiteral(" order by SOD, fintOrder");
    QList<FilterRoot> roots = periodRoots(c, head, {}, tail);
    // The open and arrived roots exist only outside the simple edition. They test the line itself,
    // so one order can have lines under both, whereas the register sorts whole orders. Neither has
    // a date window, and each fills a separate map with its :tol.
    if (!c.simple) {
        QVariantMap open;
        const QString openRule = OpenLineRule(QString(), c.tolerance, open);
        roots << QueryRoot(QStringLiteral("未采购入库的单据"), head + QStringLiteral(" and ") + openRule + tail, open, true, false);
        QVariantMap arrived;
        const QString arrivedRule = ArrivedLineRule(QString(), c.tolerance, arrived);
        roots << QueryRoot(QStringLiteral("已采购入库的单据"), head + QStringLiteral(" and ") + arrivedRule + tail, arrived, true, false);
    }
    roots << contains(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"))
          << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("fstrStockPerson"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    // The simple edition adds a choice by fdstr1, one of the four columns that its combine words
    // name as well.
    if (c.simple)
        roots << ValueRoot(QStringLiteral("按物料组过滤"), QStringLiteral("fdstr1"), true);
    return roots;
}

ListConfig OrderLines()
{
    // The edition is read once, when the configuration is built, and settles the fixed switches.
    // The callbacks below instead look at the Context they are handed on each call.
    const bool simple = billlists::SessionContext().simple;
    ListConfig l;
    l.className = QStringLiteral("TPurc_Order_ListDetailFrm");
    l.objectName = QStringLiteral("Purc_Order_ListDetailFrm");
    l.caption = QStringLiteral("采购订单明细");
    l.documentClass = QStringLiteral("TPurc_Order_DocuFrm");
    l.keyField = QStringLiteral("SOD");
    l.filterSource = QStringLiteral("Cggl_SOD_View");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("SOD"), QStringLiteral("单号"), 100, false, false, Show::ShortNumber},
                 {QStringLiteral("FstrsrcID"), QStringLiteral("工单号"), 90},
                 {QStringLiteral("fstrxsdd"), QStringLiteral("手工单号"), 80},
                 {QStringLiteral("fstrStockPerson"), QStringLiteral("采购人员"), 60, true},
                 {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人员"), 60, true},
                 {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 85},
                 {QStringLiteral("fstrSupplyID"), QStringLiteral("供应商代码"), 80, true},
                 {QStringLiteral("fstrSupplyName"), QStringLiteral("供应商名称"), 140},
                 {QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140},
                 {QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80},
                 {QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70},
                 {QStringLiteral("FDdbl5"), QStringLiteral("辅助数量"), 90, false, false, Show::WithUnit, QStringLiteral("FDstr5")},
                 {QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70},
                 {QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40},
                 {QStringLiteral("fdblArriveQuantity"), QStringLiteral("到货数量"), 70},
                 {QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 70},
                 {QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, false, true},
                 {QStringLiteral("fdatJHDate"), QStringLiteral("交货日期"), 85},
                 {QStringLiteral("FDstr2"), QStringLiteral("备注"), 120}};
    l.list = [](const Context &c, bool) { return OrderLineList(c); };
    // Left unset in the simple edition, whose list shows unaudited orders too; an audited
    // condition there would make the filter narrower than the list.
    if (!simple)
        l.condition = [](const Context &, bool, QVariantMap &) { return kAudited; };
    l.roots = OrderLineRoots;
    // A detail list: refresh loads its starting rows again, whatever a root loaded; only the
    // simple edition, where this list is the order register, makes new orders.
    l.refreshStartsOver = true;
    l.newBill = simple;
    // Combining is switched on for the simple edition alone. The words pair a column with the
    // title the user sees for it, and they are filled in either way.
    l.combineSwitch = simple;
    l.combineWords = {{QStringLiteral("fstrSupplyName"), QStringLiteral("供应商")},
                      {QStringLiteral("fstrStockPerson"), QStringLiteral("采购人员")},
                      {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人员")},
                      {QStringLiteral("fdstr1"), QStringLiteral("物料组")}};
    return l;
}

// Has no date window on purpose of its content: goods still outstanding stay listed however old
// the order is. A line leaves the list when enough has arrived or when it is closed by hand.
Statement OpenLineList(const Context &c)
{
    QVariantMap params;
    const QString open = OpenLineRule(QString(), c.tolerance, params);
    return {QStringLiteral("select * from Cggl_SOD_View where ") + kAudited + QStringLiteral(" and ") + open
                + QStringLiteral(" order by SOD, fintOrder"),
            params};
}

// Unlike the other order lists this one sets no roots and no sort column. Quantities are totalled
// and shown with their unit, taken from the field named last in the column.
ListConfig OpenOrderLines()
{
    ListConfig l;
    l.className = QStringLiteral("TPurc_NotArriveGoods_ListRepFrm");
    l.objectName = QStringLiteral("Purc_NotArriveGoods_ListRepFrm");
    l.caption = QStringLiteral("未到货采购清单");
    l.documentClass = QStringLiteral("TPurc_Order_DocuFrm");
    l.keyField = QStringLiteral("SOD");
    l.filterSource = QStringLiteral("Cggl_SOD_View");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("*"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("SOD"), QStringLiteral("单据号"), 100, false, false, Show::ShortNumber},
                 {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 85},
                 {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 60, true},
                 {QStringLiteral("fstrSupplyID"), QStringLiteral("供应商编号"), 80, true},
                 {QStringLiteral("fstrSupplyName"), QStringLiteral("供应商名称"), 140},
                 {QStringLiteral("fstrProductID"), QStringLiteral("物料编号"), 80, true},
                 {QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140},
                 {QStringLiteral("fstrProductStyle"), QStringLiteral("物料规格"), 80},
                 {QStringLiteral("FDdbl5"), QStringLiteral("辅助数量"), 90, false, true, Show::WithUnit, QStringLiteral("FDstr5")},
                 {QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 90, false, true, Show::WithUnit,
                  QStringLiteral("fstrProductUnit")},
                 {QStringLiteral("fdblArriveQuantity"), QStringLiteral("到货数量"), 70, false, true, Show::Plain,
                  QStringLiteral("fstrProductUnit")},
                 {QStringLiteral("FDstr5"), QStringLiteral("单位"), 40},
                 {QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 70, true},
                 {QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, true, true},
                 {QStringLiteral("fdatJHDate"), QStringLiteral("交货日期"), 85}};
    l.list = [](const Context &c, bool) { return OpenLineList(c); };
    // The condition carries the open-line rule as well as the audit state, so a filter stays
    // within outstanding lines. OpenLineRule writes :tol into the params it receives, and the
    // filter's statement needs that value bound.
    l.condition = [](const Context &c, bool, QVariantMap &params) {
        return OpenLineRule(QString(), c.tolerance, params) + QStringLiteral(" and ") + kAudited;
    };
    l.newBill = false;
    // A detail list: refresh drops what the filter builder chose and loads every open line again.
    l.refreshStartsOver = true;
    // The close command uses the same kind, "SOD", that OpenLineRule hands to NotClosed, so that a
    // line closed here is one the rule then excludes. The kinds have to be changed together, and
    // the reload lets the closed line disappear from the list.
    wq::CloseCommand close;
    close.kind = QStringLiteral("SOD");
    close.billColumn = QStringLiteral("SOD");
    close.right = QStringLiteral("WqsodAct");
    close.reload = true;
    l.close = close;
    return l;
}

// ---- the receipt register and line list ----

Statement ReceiptRegisterList(const Context &c, bool unaudited)
{
    // The kind is bound before the branch because both statements contain :kind. The window's
    // values are added only on the audited path, where its text is used.
    QVariantMap params{{QStringLiteral("kind"), kPurchaseReceipt}};
    if (unaudited)
        return {QStringLiteral("select * from IWarehouseMaster where fstr4 = :kind and ") + kUnaudited + QStringLiteral(" order by RKD"),
                params};
    const QString w = registerWindow(c, params);
    return {QStringLiteral("select * from IWarehouseMaster where fstr4 = :kind and ") + kAudited + w + QStringLiteral(" order by RKD"),
            params};
}

QList<FilterRoot> ReceiptRegisterRoots(const Context &c)
{
    // Holds the value that the head's :kind needs. It stays constant, and the period roots and
    // both invoicing roots each begin from a copy.
    const QVariantMap kind{{QStringLiteral("kind"), kPurchaseReceipt}};
    const QString head = QStringLiteral("select * from IWarehouseMaster where fstr4 = :kind and ") + kAudited;
    const QString tail = QStringLiteral(" order by RKD");
    QList<FilterRoot> roots = periodRoots(c, head, kind, tail);
    // The un-invoiced root comes first, then the invoiced one, both limited to the register's
    // window. The subselect asks for at least one matching line, so a receipt can appear under
    // both: with two lines of 100, one invoiced for 99 and one not at all, a tolerance of 0.98
    // puts it in each.
    for (bool invoiced : {false, true}) {
        QVariantMap params = kind;
        const QString w = registerWindow(c, params);
        // The prefix "d." ties the quantities to the detail row inside the subselect, while the
        // head's conditions stay on the master row.
        const QString rule = InvoicedReceiptRule(invoiced, QStringLiteral("d."), c.tolerance, params);
        roots << QueryRoot(invoiced ? QStringLiteral("已开票的单据") : QStringLiteral("未开票的单据"),
                           head + w + QStringLiteral(" and RKD in (select d.RKD from IWarehouseDetail d where ") + rule
                               + QStringLiteral(")") + tail,
                           params, true, false);
    }
    roots << contains(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"))
          << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("FstrStockDepartName"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    return roots;
}

// Set up like the order register, with RKD as key and an unaudited switch, but its rows are held
// to purchase receipts by fstr4 in the list, the condition and the ready statements.
ListConfig ReceiptRegister()
{
    ListConfig l;
    l.className = QStringLiteral("TPurc_InStorage_ListRepFrm");
    l.objectName = QStringLiteral("Purc_InStorage_ListRepFrm");
    l.caption = QStringLiteral("采购入库");
    l.documentClass = QStringLiteral("TPurc_InStorage_DocuFrm");
    l.keyField = QStringLiteral("RKD");
    l.filterSource = QStringLiteral("IWarehouseMaster");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("RKD"), QStringLiteral("编号"), 80, false, false, Show::ShortNumber},
                 {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 85},
                 {QStringLiteral("fstrSupplyID"), QStringLiteral("供应商代码"), 80},
                 {QStringLiteral("fstrSupplyName"), QStringLiteral("供应商名称"), 150},
                 {QStringLiteral("fdblBillMoney"), QStringLiteral("金额"), 90, false, true, Show::Money},
                 {QStringLiteral("fbitPrint"), QStringLiteral("打印"), 55, false, false, Show::PrintState},
                 {QStringLiteral("fbitbillzf"), QStringLiteral("状态"), 65, false, false, Show::CopyState},
                 {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 60},
                 {QStringLiteral("fstrCheckPerson"), QStringLiteral("审核人"), 60, true},
                 {QStringLiteral("fdatCheckDate"), QStringLiteral("审核日期"), 85, true},
                 {QStringLiteral("FstrStockDepartName"), QStringLiteral("采购人员"), 60},
                 {QStringLiteral("fdatJsdate"), QStringLiteral("结算日期"), 85},
                 {QStringLiteral("fstrMemo"), QStringLiteral("备注"), 140},
                 {QStringLiteral("fstrRMBType"), QStringLiteral("币别"), 50, true},
                 {QStringLiteral("fdblRMBHL"), QStringLiteral("汇率"), 50, true},
                 {QStringLiteral("fdbl1"), QStringLiteral("折扣前合计"), 80, true},
                 {QStringLiteral("fdbl2"), QStringLiteral("其它费用"), 80, true},
                 {QStringLiteral("fdbl3"), QStringLiteral("折扣率"), 60, true},
                 {QStringLiteral("fdbl4"), QStringLiteral("折扣"), 80, true},
                 {QStringLiteral("fdbl5"), QStringLiteral("税额"), 80, true},
                 {QStringLiteral("fdblWbMoney"), QStringLiteral("凭证总计(外币)"), 90, true}};
    l.list = ReceiptRegisterList;
    // The text names :kind, so the value has to go into the filter's own params; those are
    // separate from the map the list statement carries.
    l.condition = [](const Context &, bool unaudited, QVariantMap &params) {
        params.insert(QStringLiteral("kind"), kPurchaseReceipt);
        return QStringLiteral("fstr4 = :kind and ") + (unaudited ? kUnaudited : kAudited);
    };
    l.roots = ReceiptRegisterRoots;
    l.unauditedSwitch = true;
    return l;
}

// Reads lines joined with their receipt's header columns from one view. The kind condition is
// present in both editions, so the audit condition and the window can simply follow it with their
// own "and".
Statement ReceiptLineList(const Context &c)
{
    QVariantMap params{{QStringLiteral("kind"), kPurchaseReceipt}};
    const QString w = lineWindow(c, params);
    // The simple edition lists every receipt of the window, audited or not.
    return {QStringLiteral("select * from Cggl_RKD_View where fstr4 = :kind") + (c.simple ? QString() : QStringLiteral(" and ") + kAudited)
                + w + QStringLiteral(" order by RKD, fintOrder"),
            params};
}

QList<FilterRoot> ReceiptLineRoots(const Context &c)
{
    const QVariantMap kind{{QStringLiteral("kind"), kPurchaseReceipt}};
    const QString head = QStringLiteral("select * from Cggl_RKD_View where fstr4 = :kind")
                         + (c.simple ? QString() : QStringLiteral(" and ") + kAudited);
    const QString tail = QStringLiteral(" order by RKD, fintOrder");
    QList<FilterRoot> roots = periodRoots(c, head, kind, tail);
    if (!c.simple) {
        // Here the rule is applied to the view's row with an empty prefix, so single lines are
        // chosen and not whole receipts: a partly invoiced receipt is divided between the two
        // roots. The window is the register's, reaching to the end of the period and not just to
        // the login day.
        for (bool invoiced : {false, true}) {
            QVariantMap params = kind;
            const QString w = registerWindow(c, params);
            const QString rule = InvoicedReceiptRule(invoiced, QString(), c.tolerance, params);
            roots << QueryRoot(invoiced ? QStringLiteral("已开票的单据") : QStringLiteral("未开票的单据"),
                               head + w + QStringLiteral(" and ") + rule + tail, params, true, false);
        }
        // The supplier choice differs by edition: part of the name is enough here, while the
        // simple edition keeps ValueRoot's own comparison. Its place in the order of the roots is
        // the same.
        roots << contains(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"));
    } else {
        roots << ValueRoot(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName"));
    }
    roots << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("FstrStockDepartName"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    return roots;
}

ListConfig ReceiptLines()
{
    // The edition decides the caption, whether a filter condition is set and whether the auxiliary
    // quantity is totalled; that column's summed flag is written as !simple.
    const bool simple = billlists::SessionContext().simple;
    ListConfig l;
    l.className = QStringLiteral("TPurc_InStorage_ListDetailFrm");
    l.objectName = QStringLiteral("Purc_InStorage_ListDetailFrm");
    l.caption = simple ? QStringLiteral("采购入库") : QStringLiteral("采购入库明细");
    l.documentClass = QStringLiteral("TPurc_InStorage_DocuFrm");
    l.keyField = QStringLiteral("RKD");
    l.filterSource = QStringLiteral("Cggl_RKD_View");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("RKD"), QStringLiteral("单号"), 80, false, false, Show::ShortNumber},
                 {QStringLiteral("FstrStockDepartName"), QStringLiteral("采购人员"), 60, true},
                 {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人员"), 60, true},
                 {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 85},
                 {QStringLiteral("fstrSupplyID"), QStringLiteral("供应商代码"), 80, true},
                 {QStringLiteral("fstrSupplyName"), QStringLiteral("供应商名称"), 140},
                 {QStringLiteral("fstrProductID"), QStringLiteral("物料代码"), 80, true},
                 {QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140},
                 {QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80},
                 {QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70},
                 {QStringLiteral("fddbl5"), QStringLiteral("辅助数量"), 90, false, !simple, Show::WithUnit, QStringLiteral("fdstr5")},
                 {QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70},
                 {QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40},
                 {QStringLiteral("fdblKpQuantity"), QStringLiteral("开票数量"), 70},
                 {QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 70},
                 {QStringLiteral("fddblWbmoney"), QStringLiteral("金额"), 80},
                 {QStringLiteral("fdblProductMoney"), QStringLiteral("金额(本位币)"), 90, true, true},
                 {QStringLiteral("fdatJsdate"), QStringLiteral("结算日期"), 85}};
    l.list = [](const Context &c, bool) { return ReceiptLineList(c); };
    if (!simple)
        l.condition = [](const Context &, bool, QVariantMap &params) {
            params.insert(QStringLiteral("kind"), kPurchaseReceipt);
            return QStringLiteral("fstr4 = :kind and ") + kAudited;
        };
    l.roots = ReceiptLineRoots;
    // A detail list: refresh loads its starting rows again, whatever a root or the filter loaded.
    l.refreshStartsOver = true;
    return l;
}

} // namespace purclists

// ---- the purchase invoice and return registers and their line lists ----

namespace purclists {

namespace {
using widgets::FormatMarker;

// " and fstrMakePerson = :maker" while the register keeps to one maker.
QString makerRule(const QString &maker, QVariantMap &params)
{
    // An empty maker means no restriction. Text and value are then both left out, so the map holds
    // no :maker that the statement does not mention.
    if (maker.isEmpty())
        return {};
    params.insert(QStringLiteral("maker"), maker);
    return QStringLiteral(" and fstrMakePerson = :maker");
}

// A shorthand for columns that need a format marker and neither a Show mode nor a unit field;
// those are still written out in braces. The title goes through fromUtf8 because the Chinese
// literals are plain char strings, whereas field names are Latin-1.
Column col(const char *field, const char *title, int width, bool hidden = false, bool sum = false,
           FormatMarker format = FormatMarker::None)
{
    Column c{QLatin1String(field), QString::fromUtf8(title), width, hidden, sum};
    c.format = format;
    return c;
}

// The roots every one of the four lists has after its periods: supplier, buyer, maker.
QList<FilterRoot> partyRoots(const QString &buyer)
{
    // The buyer's column is a parameter because the bills keep it in different fields: invoices in
    // fstr2, returns in fstr1.
    return {contains(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName")),
            ValueRoot(QStringLiteral("按采购人员过滤"), buyer), ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"))};
}

// The line lists' columns: the invoice's (buyer fstr2, price shown) or the return's (buyer fstr1,
// price hidden, the settlement date last).
QList<Column> lineColumns(bool invoice)
{
    // The key column follows the bill kind and has to agree with the keyField that lineList sets
    // for the same flag, CFD for invoices and RIW for returns.
    const char *key = invoice ? "CFD" : "RIW";
    QList<Column> cols{{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                       {QStringLiteral("PicArr"), QString(), 20},
                       {QLatin1String(key), QStringLiteral("编号"), 80, false, false, Show::ShortNumber},
                       col(invoice ? "fstr2" : "fstr1", "采购人员", 60),
                       col("fstrMakePerson", "制单人", 60, true),
                       col("fdatMakeDate", "制单日期", 85),
                       col("fstrSupplyID", "供应商编号", 80, true),
                       col("fstrSupplyName", "供应商名称", 140),
                       col("fstrProductID", "物料代码", 80, true),
                       col("fstrProductName", "物料名称", 140),
                       col("fstrProductStyle", "规格", 80),
                       col("fstrmlbh", "自定义项", 70),
                       {QStringLiteral("fddbl5"), QStringLiteral("辅助数量"), 90, false, false, Show::WithUnit, QStringLiteral("fdstr5")},
                       col("fdblproductquantity", "数量", 70, false, false, FormatMarker::Quantity),
                       col("fstrProductUnit", "单位", 40),
                       col("fdblProductPrice", "价格", 70, !invoice, false, FormatMarker::Quantity),
                       col("fdblProductMoney", "金额", 90, false, true, FormatMarker::Quantity)};
    if (!invoice)
        cols << col("fdatJsdate", "结算日期", 85);
    return cols;
}
} // namespace

// Answers whose invoices the register shows, with an empty string standing for everybody. The
// option counts as on for "-1" or "1" after trimming; a missing or different value leaves the
// register open, and a super user sees all bills even when it is on.
QString InvoiceRegisterMaker()
{
    const QString on = OptionList.value(QStringLiteral("MakerOnlyInvoiceList")).trimmed();
    if ((on != QLatin1String("-1") && on != QLatin1String("1")) || IsSuperUser)
        return {};
    return LoginUserName;
}

// The maker restriction applies in both branches; the date window again applies to audited
// invoices alone. The maker is passed in, so the statement depends on its arguments and not on the
// login state.
Statement InvoiceRegisterList(const Context &c, bool unaudited, const QString &maker)
{
    QVariantMap params;
    const QString mine = makerRule(maker, params);
    if (unaudited)
        return {QStringLiteral("select * from Cggl_CgglFareMaster where ") + kUnaudited + mine + QStringLiteral(" order by CFD"), params};
    const QString w = registerWindow(c, params);
    return {QStringLiteral("select * from Cggl_CgglFareMaster where ") + kAudited + mine + w + QStringLiteral(" order by CFD"), params};
}

// Supplies the rows for turning the unaudited switch off again. It differs from the register's
// starting list in having no window, so all audited invoices of the permitted maker come up,
// whatever their date.
Statement InvoiceRegisterSwitchOff(const Context &, const QString &maker)
{
    QVariantMap params;
    const QString mine = makerRule(maker, params);
    return {QStringLiteral("select * from Cggl_CgglFareMaster where ") + kAudited + mine + QStringLiteral(" order by CFD"), params};
}

QList<FilterRoot> InvoiceRegisterRoots(const Context &c, const QString &maker)
{
    QVariantMap params;
    // makerRule fills params while the head is being built, and the map is then handed to
    // periodRoots as the head's values. Every period statement thus gets :maker bound exactly when
    // its text contains it.
    const QString head = QStringLiteral("select * from Cggl_CgglFareMaster where ") + kAudited + makerRule(maker, params);
    QList<FilterRoot> roots = periodRoots(c, head, params, QStringLiteral(" order by CFD"));
    roots << partyRoots(QStringLiteral("fstr2")) << ValueRoot(QStringLiteral("按分摊类型"), QStringLiteral("fstr1"), true);
    return roots;
}

// The one register here that may be narrowed to a single maker, and the one with a separate
// statement for switching the unaudited view off.
ListConfig InvoiceRegister()
{
    ListConfig l;
    l.className = QStringLiteral("TPurc_Invoice_ListFrm");
    l.objectName = QStringLiteral("Purc_Invoice_ListFrm");
    l.caption = QStringLiteral("采购发票");
    l.documentClass = QStringLiteral("TPurc_Invoice_EdtFrm");
    l.keyField = QStringLiteral("CFD");
    l.filterSource = QStringLiteral("Cggl_CgglFareMaster");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("CFD"), QStringLiteral("编号"), 80, false, false, Show::ShortNumber},
                 col("fdatMakeDate", "制单日期", 85),
                 col("fstrSupplyID", "供应商代码", 80),
                 col("fstrSupplyName", "供应商名称", 150),
                 col("fdblBillMoney", "金额", 90, false, true, FormatMarker::Money),
                 {QStringLiteral("fbitbillzf"), QStringLiteral("状态"), 65, false, false, Show::CopyState},
                 col("fstrMakePerson", "制单人", 60),
                 col("fstrCheckPerson", "审核人员", 60, true),
                 col("fdatCheckDate", "审核日期", 85, true),
                 col("fstrfyName", "费用名称", 80),
                 col("fstrCGD", "发票号码", 90),
                 col("fstr2", "采购人员", 60),
                 col("fstr1", "分摊", 60),
                 col("fstrMemo", "备注", 140),
                 col("fstrRMBType", "货币类型", 50, true),
                 col("fdblRMBHL", "汇率", 50, true),
                 col("fdbl1", "折扣前合计", 80, true, true, FormatMarker::Money),
                 col("fdbl2", "其它费用", 80, true, true, FormatMarker::Money),
                 col("fdbl3", "折扣率", 60, true, false, FormatMarker::Percent),
                 col("fdbl4", "折扣额", 80, true, true, FormatMarker::Money),
                 col("fdbl5", "税额", 80, true, true, FormatMarker::Money),
                 col("fdblWBMoney", "外币金额", 100, true, true, FormatMarker::MoneyWithCurrency)};
    // InvoiceRegisterMaker is asked inside the callbacks and not when the configuration is built,
    // so each load follows the option and the login as they are at that moment. The statement, the
    // roots and the filter condition all use it and so agree on whose bills are shown.
    l.list = [](const Context &c, bool unaudited) { return InvoiceRegisterList(c, unaudited, InvoiceRegisterMaker()); };
    l.switchOffList = [](const Context &c) { return InvoiceRegisterSwitchOff(c, InvoiceRegisterMaker()); };
    // The maker rule is added to the condition too; without it a filter would bring up other
    // makers' invoices while the register itself leaves them out.
    l.condition = [](const Context &, bool unaudited, QVariantMap &params) {
        return (unaudited ? kUnaudited : kAudited) + makerRule(InvoiceRegisterMaker(), params);
    };
    l.roots = [](const Context &c) { return InvoiceRegisterRoots(c, InvoiceRegisterMaker()); };
    l.unauditedSwitch = true;
    return l;
}

// Follows the order register: all unaudited returns, or the audited ones from the start of last
// month to the end of the period.
Statement ReturnRegisterList(const Context &c, bool unaudited)
{
    if (unaudited)
        return {QStringLiteral("select * from REIWarehouseMaster where ") + kUnaudited + QStringLiteral(" order by RIW"), {}};
    QVariantMap params;
    const QString w = registerWindow(c, params);
    return {QStringLiteral("select * from REIWarehouseMaster where ") + kAudited + w + QStringLiteral(" order by RIW"), params};
}

QList<FilterRoot> ReturnRegisterRoots(const Context &c)
{
    // The head has no placeholders, so the periods start from an empty map and hold just what
    // PeriodCondition adds.
    QList<FilterRoot> roots = periodRoots(c, QStringLiteral("select * from REIWarehouseMaster where ") + kAudited, {},
                                          QStringLiteral(" order by RIW"));
    roots << partyRoots(QStringLiteral("fstr1"));
    return roots;
}

// Here list and roots are the plain functions themselves, since their signatures already match the
// callbacks; no maker has to be supplied as in the invoice register.
ListConfig ReturnRegister()
{
    ListConfig l;
    l.className = QStringLiteral("TPurc_ReturnGoods_ListRepFrm");
    l.objectName = QStringLiteral("Purc_ReturnGoods_ListRepFrm");
    l.caption = QStringLiteral("采购退货");
    l.documentClass = QStringLiteral("TPurc_ReturnGoods_DocuFrm");
    l.keyField = QStringLiteral("RIW");
    l.filterSource = QStringLiteral("REIWarehouseMaster");
    l.currencyField = QStringLiteral("fstrRMBType");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = {{QStringLiteral("rowno"), QStringLiteral("#"), 30},
                 {QStringLiteral("PicArr"), QString(), 20},
                 {QStringLiteral("RIW"), QStringLiteral("编号"), 80, false, false, Show::ShortNumber},
                 col("fdatMakeDate", "制单日期", 85),
                 col("fstrSupplyID", "供应商代码", 80),
                 col("fstrSupplyName", "供应商名称", 150),
                 col("fdblBillMoney", "金额", 90, false, true, FormatMarker::Money),
                 {QStringLiteral("fbitPrint"), QStringLiteral("打印"), 55, false, false, Show::PrintState},
                 {QStringLiteral("fbitbillzf"), QStringLiteral("状态"), 65, false, false, Show::CopyState},
                 col("fstrMakePerson", "制单人", 60),
                 col("fstrCheckPerson", "审核人", 60, true),
                 col("fdatCheckDate", "审核日期", 85, true),
                 col("fstr1", "采购人员", 60),
                 col("fdatJsdate", "结算日期", 85),
                 col("fstrMemo", "备注", 140),
                 col("fstrRMBType", "币别", 50, true),
                 col("fdblRMBHL", "汇率", 50, true),
                 col("fdbl1", "折扣前合计", 90, true, true, FormatMarker::MoneyWithCurrency),
                 col("fdbl2", "其它费用", 90, true, true, FormatMarker::MoneyWithCurrency),
                 col("fdbl3", "折扣率", 60, true, false, FormatMarker::Percent),
                 col("fdbl4", "折扣", 90, true, true, FormatMarker::MoneyWithCurrency),
                 col("fdbl5", "税额", 80, true, true, FormatMarker::Money),
                 col("fdblWbMoney", "外币金额", 100, true, true, FormatMarker::MoneyWithCurrency)};
    l.list = ReturnRegisterList;
    l.condition = [](const Context &, bool unaudited, QVariantMap &) { return unaudited ? kUnaudited : kAudited; };
    l.roots = ReturnRegisterRoots;
    l.unauditedSwitch = true;
    return l;
}

// Lists audited invoice lines up to the login day in both editions. Sorting by CFD and then
// fintOrder keeps a bill's lines together and in their own order.
Statement InvoiceLineList(const Context &c)
{
    QVariantMap params;
    const QString w = lineWindow(c, params);
    return {QStringLiteral("select * from Cggl_CFD_View where ") + kAudited + w + QStringLiteral(" order by CFD, fintOrder"), params};
}

// Unlike the invoice register, the line list has no root by fstr1; it offers the periods and the
// three choices by supplier, buyer and maker.
QList<FilterRoot> InvoiceLineRoots(const Context &c)
{
    QList<FilterRoot> roots = periodRoots(c, QStringLiteral("select * from Cggl_CFD_View where ") + kAudited, {},
                                          QStringLiteral(" order by CFD, fintOrder"));
    roots << partyRoots(QStringLiteral("fstr2"));
    return roots;
}

// The same window as the invoice lines, over the return view and sorted by the return's key.
Statement ReturnLineList(const Context &c)
{
    QVariantMap params;
    const QString w = lineWindow(c, params);
    return {QStringLiteral("select * from Cggl_RIW_View where ") + kAudited + w + QStringLiteral(" order by RIW, fintOrder"), params};
}

QList<FilterRoot> ReturnLineRoots(const Context &c)
{
    QList<FilterRoot> roots = periodRoots(c, QStringLiteral("select * from Cggl_RIW_View where ") + kAudited, {},
                                          QStringLiteral(" order by RIW, fintOrder"));
    roots << partyRoots(QStringLiteral("fstr1"));
    return roots;
}

namespace {
// One configuration for both line lists. The flag has to choose class names, key, view, columns,
// statement and roots together, because the columns and the sort order name the key of the chosen
// view.
ListConfig lineList(bool invoice)
{
    ListConfig l;
    l.className = invoice ? QStringLiteral("TPurc_Invoice_ListDetailFrm") : QStringLiteral("TPurc_ReturnGoods_ListDetailFrm");
    // Drops the leading T of the class name, so "TPurc_Invoice_ListDetailFrm" gives
    // "Purc_Invoice_ListDetailFrm". className must therefore be set first.
    l.objectName = l.className.mid(1);
    l.caption = invoice ? QStringLiteral("采购发票明细") : QStringLiteral("采购退货明细");
    l.documentClass = invoice ? QStringLiteral("TPurc_Invoice_EdtFrm") : QStringLiteral("TPurc_ReturnGoods_DocuFrm");
    l.keyField = invoice ? QStringLiteral("CFD") : QStringLiteral("RIW");
    l.filterSource = invoice ? QStringLiteral("Cggl_CFD_View") : QStringLiteral("Cggl_RIW_View");
    l.sortColumn = QStringLiteral("fstrSupplyName");
    l.columns = lineColumns(invoice);
    if (invoice) {
        // The wrapper drops the unaudited flag the callback passes, as a line list has no such
        // switch; the roots function fits without one.
        l.list = [](const Context &c, bool) { return InvoiceLineList(c); };
        l.roots = InvoiceLineRoots;
    } else {
        l.list = [](const Context &c, bool) { return ReturnLineList(c); };
        l.roots = ReturnLineRoots;
    }
    // Audited state without the window, so a filter may reach further back than the starting rows
    // but does not bring in unaudited bills.
    l.condition = [](const Context &, bool, QVariantMap &) { return kAudited; };
    // A line list opens a bill from its arrow column only, makes none, and refreshes to its
    // starting rows.
    l.doubleClickOpens = false;
    l.newBill = false;
    l.refreshStartsOver = true;
    return l;
}
} // namespace

ListConfig InvoiceLines()
{
    return lineList(true);
}

ListConfig ReturnLines()
{
    return lineList(false);
}

// Puts the code and the grouping number at the end of a fixed stem: code "AB" with grouping 2
// gives "SP_Cggl_Rpt_CgfxAB2". The arguments are filled in one after the other, so a code must not
// contain a place marker such as %1 itself.
QString AnalysisBillProcedure(const QString &code, int grouping)
{
    return QStringLiteral("SP_Cggl_Rpt_Cgfx%1%2").arg(code).arg(grouping);
}

// The line-level counterpart, told apart by "_WL_" in the stem: "AB" and 2 give
// "SP_Cggl_Rpt_Cgfx_WL_AB2".
QString AnalysisLineProcedure(const QString &code, int grouping)
{
    return QStringLiteral("SP_Cggl_Rpt_Cgfx_WL_%1%2").arg(code).arg(grouping);
}

// The procedure name becomes part of the text because an identifier cannot be a bound value, so it
// has to be a name the program composed and not something typed in. The caller binds :id, :s and
// :e, and :t as well when withType is set.
QString AnalysisStatement(const QString &procedure, bool withType)
{
    // The type argument is inserted together with its trailing comma, so leaving it out still
    // gives a well-formed call: P(id => :id, startDate => :s, endDate => :e). Arguments are passed
    // by name, so their order does not matter but the names must match the procedure's parameters.
    return QStringLiteral("select * from %1(id => :id, %2startDate => :s, endDate => :e)")
        .arg(procedure, withType ? QStringLiteral("sType => :t, ") : QString());
}

} // namespace purclists

/*
 * Puts together the SELECT texts and bound values behind the register windows; nothing here runs a
 * query. A statement is a constant prefix ending in "where " or "and ", then a condition, further
 * " and ..." fragments and an order clause, so a condition must start without "and" while window()
 * and PeriodCondition() bring their own. The function that writes a placeholder also inserts its
 * value into the QVariantMap passed along. The placeholder names are fixed (:kind, :tol, :wfrom,
 * :wto, :done), so one statement can hold one window and one tolerance. The open-line and
 * not-invoiced rules are shared between registers and tree roots, which keeps both in agreement.
 */
#include "production/Manu_ProductionLists_Rules.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "production/Manu_OutProcessInStorage_Rules.h"
#include <QDateTime>

using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace prodlists {

namespace {
// A missing flag counts as unaudited. Without coalesce a null would satisfy neither this test nor
// the next, and the row would show in no list.
const QString kAudited = QStringLiteral("coalesce(fbitIsCheck, 0) <> 0");
const QString kUnaudited = QStringLiteral("coalesce(fbitIsCheck, 0) = 0");

// Gives the first instant of the day, so the bounds compare correctly with a column that carries a
// time of day.
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// " and fdatMakeDate >= :wfrom and fdatMakeDate < :wto", [from, to) by day.
QString window(const QDate &from, const QDate &to, QVariantMap &params)
{
    // The upper bound is exclusive, so a caller that wants a day included passes the following
    // one: with 15 May as last day, wto is 16 May 00:00 and a document made at 23:59 on the 15th
    // is still inside. A second call on the same map would overwrite these bounds.
    params.insert(QStringLiteral("wfrom"), midnight(from));
    params.insert(QStringLiteral("wto"), midnight(to));
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}

// Month steps are taken from day 1, which every month has; stepping back from the 31st would be
// clamped to a shorter month's last day.
QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

// ---- outsourcing orders
const QString kOrders = QStringLiteral("select * from Scgl_WaixieMaster where ");
const QString kOrderLines = QStringLiteral("select * from Scgl_WXD_VIEW where ");

// An order qualifies as soon as one of its lines is open, and the subquery keeps it to one row
// however many are. The detail table holds the received quantity in fdbl3; the line view calls it
// FDdbl3, see ProgressCondition.
QString openOrdersCondition(const Context &c, QVariantMap &params)
{
    return QStringLiteral(" and WXD in (select d.WXD from Scgl_WaixieDetail d where ")
           + OpenOrderLineRule(QStringLiteral("d."), QStringLiteral("fdbl3"), c.tolerance, params) + QStringLiteral(")");
}

// ---- outsourcing receipts
const QString kReceipts = QStringLiteral("select * from IWarehouseMaster where trim(fstr4) = :kind and ");
const QString kReceiptLines = QStringLiteral("select * from Cggl_RKD_View where trim(fstr4) = :kind and ");

// Starting map for statements built on kReceipts or kReceiptLines: both prefixes contain :kind,
// which must be bound even when no other value is.
QVariantMap kindParams()
{
    return {{QStringLiteral("kind"), outrec::ReceiptKind}};
}

// Receipts holding a taxed line not invoiced yet.
QString receiptsWithOpenLine(const Context &c, QVariantMap &params)
{
    // Starts without "and" so that the caller can put " and " or " and not " before it. A line
    // whose fdblsl is null or 0 does not make its receipt open.
    return QStringLiteral("RKD in (select d.RKD from IWarehouseDetail d where ")
           + NotInvoicedRule(QStringLiteral("d."), c.tolerance, params) + QStringLiteral(" and coalesce(d.fdblsl, 0) > 0)");
}

// ---- dispatch
const QString kDispatch = QStringLiteral("select * from VIEW_Scgl_Pgd where ");
const QString kDispatchOrder = QStringLiteral(" order by SWK desc, fintOrder");
} // namespace

// Takes the login globals as one snapshot. Without a valid LastMonthStartDate, a login on 15 May
// gives 1 April; without a valid PeriodEndDate the login day itself ends the period.
Context SessionContext()
{
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate : firstOfMonth(LoginDate).addMonths(-1);
    const QDate periodEnd = PeriodEndDate.isValid() ? PeriodEndDate : LoginDate;
    return {LoginDate, lastMonth, periodEnd, OpenItemTolerance, IsSimpleEdition()};
}

// Only null or blank input gives an empty text; a quantity of 0 is still written out with its
// unit.
QString QtyWithUnit(const QVariant &quantity, const QString &unit)
{
    if (quantity.isNull() || quantity.toString().trimmed().isEmpty())
        return {};
    const QString text = QuantityText(quantity.toDouble());
    return unit.trimmed().isEmpty() ? text : text + QLatin1Char(' ') + unit.trimmed();
}

// With tolerance 0.98 an order of 100 needs 98: at 97 received 98 > 97 holds and the line is open,
// at 98 it no longer is. NotClosed is appended without a joining word, so its text has to bring
// its own.
QString OpenOrderLineRule(const QString &prefix, const QString &receivedColumn, double tolerance, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), tolerance);
    return QStringLiteral("round(coalesce(%1fdblProductQuantity, 0), 2) * cast(:tol as numeric) > round(coalesce(%1%2, 0), 2)")
               .arg(prefix, receivedColumn)
           + wq::NotClosed(QStringLiteral("WXD"), prefix + QStringLiteral("WXD"), prefix + QStringLiteral("fintOrder"));
}

// The entries stand in the order of OrderRadio, index 0 for NotReceived up to index 4 for
// LastMonth; a change to one needs the same change in the other.
QStringList OrderRadioTexts()
{
    return {QStringLiteral("发外未入库"), QStringLiteral("全部已审单据"), QStringLiteral("未审核单据"), QStringLiteral("本月单据"),
            QStringLiteral("上月单据")};
}

QString OrderRadioCondition(OrderRadio radio, const Context &c, QVariantMap &params)
{
    // For a login on 15 May, ThisMonth covers 1 May up to but not including 16 May, and LastMonth
    // 1 April up to but not including 1 May. The two windows meet without overlapping.
    const QDate first = firstOfMonth(c.loginDate);
    switch (radio) {
    case OrderRadio::NotReceived:
        return kAudited + openOrdersCondition(c, params);
    case OrderRadio::Audited:
        return kAudited;
    case OrderRadio::Unaudited:
        return kUnaudited;
    case OrderRadio::ThisMonth:
        return kAudited + window(first, c.loginDate.addDays(1), params);
    case OrderRadio::LastMonth:
        return kAudited + window(first.addMonths(-1), first, params);
    }
    return kAudited;
}

Statement OrderRadioList(OrderRadio radio, const Context &c)
{
    QVariantMap params;
    const QString cond = OrderRadioCondition(radio, c, params);
    // The full audited list alone runs from the highest number down; the other choices are
    // ascending.
    const QString order = radio == OrderRadio::Audited ? QStringLiteral(" order by WXD desc") : QStringLiteral(" order by WXD");
    return {kOrders + cond + order, params};
}

// OrderLineRoots appends these too, so each column must exist both in Scgl_WaixieMaster and in
// Scgl_WXD_VIEW.
QList<FilterRoot> OrderRoots()
{
    return {ValueRoot(QStringLiteral("按加工单位过滤"), QStringLiteral("fstrSupplyName")),
            ValueRoot(QStringLiteral("按跟单人员过滤"), QStringLiteral("fstr7"), true),
            ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"))};
}

Statement OrderLineCreationList(const Context &c)
{
    if (c.simple)
        return {QStringLiteral("select * from Scgl_WXD_VIEW order by WXD, fintOrder"), {}};
    return {kOrderLines + kAudited + QStringLiteral(" order by WXD, fintOrder"), {}};
}

// An empty text means no restriction. The map stays untouched in both editions, as neither
// condition has a placeholder.
QString OrderLineCondition(const Context &c, QVariantMap &)
{
    return c.simple ? QString() : kAudited;
}

QList<FilterRoot> OrderLineRoots(const Context &c)
{
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        // Each period gets a map of its own, because its bounds travel with its root.
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        // The simple edition lists every line and keeps the chosen period for refresh.
        const QString sql = c.simple ? QStringLiteral("select * from Scgl_WXD_VIEW where 1 = 1") + cond
                                     : kOrderLines + kAudited + cond;
        roots << QueryRoot(period.text, sql + QStringLiteral(" order by WXD, fintOrder"), params, false, c.simple);
    }
    roots << OrderRoots();
    return roots;
}

// The view's rows are order lines already, so the rule applies to them directly, without a prefix
// or the subquery of openOrdersCondition.
QString ProgressCondition(const Context &c, QVariantMap &params)
{
    return kAudited + QStringLiteral(" and ") + OpenOrderLineRule(QString(), QStringLiteral("FDdbl3"), c.tolerance, params);
}

Statement ProgressList(const Context &c)
{
    QVariantMap params;
    const QString cond = ProgressCondition(c, params);
    return {kOrderLines + cond + QStringLiteral(" order by WXD, fintOrder"), params};
}

wq::CloseCommand ProgressClose()
{
    wq::CloseCommand c;
    // The same kind that OpenOrderLineRule hands to NotClosed. The two must stay equal, or the
    // list would go on testing a different mark from the one set here.
    c.kind = QStringLiteral("WXD");
    c.billColumn = QStringLiteral("WXD");
    c.right = QStringLiteral("WqWxdAct");
    c.reload = true;
    return c;
}

// At tolerance 1, a line of 50 with 49.99 invoiced is open, and with 50 it is not. Uses the same
// :tol name as OpenOrderLineRule, so both in one statement would share one tolerance.
QString NotInvoicedRule(const QString &prefix, double tolerance, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), tolerance);
    return QStringLiteral("round(coalesce(%1fdblProductQuantity, 0), 2) * cast(:tol as numeric) > round(coalesce(%1fdblKpQuantity, 0), 2)")
        .arg(prefix);
}

Statement ReceiptCreationList(const Context &c)
{
    QVariantMap params = kindParams();
    // The extra day keeps documents made on the period's last day in the list.
    const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
    return {kReceipts + kAudited + w + QStringLiteral(" order by RKD"), params};
}

Statement ReceiptUnauditedList()
{
    return {kReceipts + kUnaudited + QStringLiteral(" order by RKD"), kindParams()};
}

// Repeats the kind test of kReceipts because the condition is handed out without that prefix, and
// therefore binds :kind itself.
QString ReceiptCondition(bool unaudited, QVariantMap &params)
{
    params.insert(QStringLiteral("kind"), outrec::ReceiptKind);
    return QStringLiteral("trim(fstr4) = :kind and ") + (unaudited ? kUnaudited : kAudited);
}

QList<FilterRoot> ReceiptRoots(const Context &c)
{
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        QVariantMap params = kindParams();
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        roots << QueryRoot(period.text, kReceipts + kAudited + cond + QStringLiteral(" order by RKD"), params, true, false);
    }
    {
        // Open receipts are listed whatever their age, so no window is set here.
        QVariantMap params = kindParams();
        const QString cond = receiptsWithOpenLine(c, params);
        roots << QueryRoot(QStringLiteral("未开票的单据"), kReceipts + kAudited + QStringLiteral(" and ") + cond + QStringLiteral(" order by RKD"),
                           params, true, false);
    }
    {
        QVariantMap params = kindParams();
        // The counterpart is limited to the default window. The "not" covers the whole subquery
        // test, so a receipt with even one open taxed line stays out.
        const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
        const QString cond = receiptsWithOpenLine(c, params);
        roots << QueryRoot(QStringLiteral("已开票的单据"),
                           kReceipts + kAudited + w + QStringLiteral(" and not ") + cond + QStringLiteral(" order by RKD"), params,
                           true, false);
    }
    roots << ValueRoot(QStringLiteral("按加工单位过滤"), QStringLiteral("fstrSupplyName"))
          << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("FstrStockDepartName"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    return roots;
}

Statement ReceiptLineCreationList(const Context &c)
{
    QVariantMap params = kindParams();
    // The line register's window ends at the login day, the receipt register's at the period end.
    const QString w = window(c.lastMonthStart, c.loginDate.addDays(1), params);
    return {kReceiptLines + kAudited + w + QStringLiteral(" order by RKD, fintOrder"), params};
}

QString ReceiptLineCondition(QVariantMap &params)
{
    return ReceiptCondition(false, params);
}

QList<FilterRoot> ReceiptLineRoots(const Context &c)
{
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        QVariantMap params = kindParams();
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        roots << QueryRoot(period.text, kReceiptLines + kAudited + cond + QStringLiteral(" order by RKD, fintOrder"), params);
    }
    {
        // Here the line's own quantities decide. Unlike in receiptsWithOpenLine, fdblsl is not
        // tested, so untaxed lines are listed as well.
        QVariantMap params = kindParams();
        const QString rule = NotInvoicedRule(QString(), c.tolerance, params);
        roots << QueryRoot(QStringLiteral("未开票的单据"),
                           kReceiptLines + kAudited + QStringLiteral(" and ") + rule + QStringLiteral(" order by RKD, fintOrder"), params);
    }
    {
        QVariantMap params = kindParams();
        const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
        // The parentheses around the rule below make "not" cover the complete comparison, whatever
        // is later added to it.
        const QString rule = NotInvoicedRule(QString(), c.tolerance, params);
        roots << QueryRoot(QStringLiteral("已开票的单据"),
                           kReceiptLines + kAudited + w + QStringLiteral(" and not (") + rule + QStringLiteral(") order by RKD, fintOrder"),
                           params);
    }
    roots << ValueRoot(QStringLiteral("按加工单位过滤"), QStringLiteral("fstrSupplyName"))
          << ValueRoot(QStringLiteral("按采购人员过滤"), QStringLiteral("FstrStockDepartName"))
          << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
    return roots;
}

QStringList DispatchRadioTexts()
{
    return {QStringLiteral("未审单据"), QStringLiteral("全部已审单据"), QStringLiteral("未完成生产计划"),
            QStringLiteral("已完成生产计划"), QStringLiteral("今日计划"), QStringLiteral("最近10天计划")};
}

QString DispatchCreationCondition(QVariantMap &)
{
    return kAudited;
}

Statement DispatchCreationList(const Context &c)
{
    QVariantMap params;
    const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
    return {kDispatch + kAudited + w + kDispatchOrder, params};
}

QString DispatchRadioCondition(DispatchRadio radio, const Context &c, QVariantMap &params)
{
    switch (radio) {
    case DispatchRadio::Unaudited:
        return kUnaudited;
    case DispatchRadio::Audited:
        return kAudited;
    case DispatchRadio::Uncompleted:
    case DispatchRadio::Completed:
        // Bound just for the two cases whose text contains :done. A missing mark counts as not
        // completed; without coalesce the "<>" test would drop such rows from both lists.
        params.insert(QStringLiteral("done"), Completed);
        return kAudited
               + (radio == DispatchRadio::Completed ? QStringLiteral(" and coalesce(fDstrIsSel, '') = :done")
                                                    : QStringLiteral(" and coalesce(fDstrIsSel, '') <> :done"));
    case DispatchRadio::Today:
        return kAudited + window(c.loginDate, c.loginDate.addDays(1), params);
    case DispatchRadio::LastTenDays:
        // Ten days back plus the login day itself: a login on 15 May covers 5 May through 15 May.
        return kAudited + window(c.loginDate.addDays(-10), c.loginDate.addDays(1), params);
    }
    return kAudited;
}

Statement DispatchRadioList(DispatchRadio radio, const Context &c)
{
    QVariantMap params;
    const QString cond = DispatchRadioCondition(radio, c, params);
    return {kDispatch + cond + kDispatchOrder, params};
}

QList<FilterRoot> DispatchRoots()
{
    return {ValueRoot(QStringLiteral("按工序过滤"), QStringLiteral("fdstr4"), true),
            ValueRoot(QStringLiteral("按工单过滤"), QStringLiteral("fstrBianHao"), true),
            ValueRoot(QStringLiteral("按工人过滤"), QStringLiteral("fstrOperator"), true),
            ValueRoot(QStringLiteral("按设备过滤"), QStringLiteral("fstrWorkerCenter"), true)};
}

} // namespace prodlists

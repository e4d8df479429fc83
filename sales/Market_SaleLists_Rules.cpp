/*
 * Builds the SQL for the sales lists, their filter trees and the open-task lists, and the commands
 * that close open lines. Conditions are text fragments whose values go into a map passed along
 * with them, so a fragment and its map must always travel together. The private select joins audit
 * state, extra conditions and customer filter for the bill and line lists; the open-task lists
 * join the same parts themselves. The delivery, production and quotation rules are written once
 * and shared by the trees and the task lists, with a column prefix or column names where the
 * source differs.
 */
#include "sales/Market_SaleLists_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/data/ShownTail.h"
#include <QDateTime>

using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace salelists {

namespace {
// A null flag counts as not audited. With the coalesce in both texts, each row meets exactly one
// of them.
const QString kAudited = QStringLiteral("coalesce(fbitIscheck, 0) <> 0");
const QString kUnaudited = QStringLiteral("coalesce(fbitIscheck, 0) = 0");

QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// " and fdatMakeDate >= :wfrom and fdatMakeDate < :wto": the window [from, to).
QString window(const QDate &from, const QDate &to, QVariantMap &params)
{
    // The end is exclusive, so callers pass the day after the last one wanted. For a window up to
    // 30 June they pass 1 July, and a bill made on 30 June at 17:00 is still found; a bound at
    // midnight of 30 June would lose it. The names wfrom and wto are fixed, so a statement can
    // hold one such window.
    params.insert(QStringLiteral("wfrom"), midnight(from));
    params.insert(QStringLiteral("wto"), midnight(to));
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}

QString table(Bills kind)
{
    return kind == Bills::Quotations ? QStringLiteral("BGJMaster") : QStringLiteral("OperationMaster");
}

QString view(Bills kind)
{
    return kind == Bills::Quotations ? QStringLiteral("Sale_BJD_View") : QStringLiteral("Sale_YWD_View");
}

// The bill number column. It is the same in the master table and in the line view, so it serves to
// sort both.
QString key(Bills kind)
{
    return kind == Bills::Quotations ? QStringLiteral("BGJ") : QStringLiteral("YWD");
}

// "select * from <from> where <audit><conditions><customers> order by <order>".
Statement select(const QString &from, const QString &audit, const QString &conditions, QVariantMap params,
                 const QString &order)
{
    // The map is taken by value, so the customer filter's bindings go into the returned statement
    // and the caller's map stays unchanged.
    const QString customer = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
    // The audit text comes first and has no connective, so each following condition must begin
    // with " and ", or be empty.
    QString sql = QStringLiteral("select * from ") + from + QStringLiteral(" where ") + audit + conditions + customer;
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    return {sql, params};
}

// Descending applies to the bill number only. Within a bill the lines stay in ascending fintOrder.
QString lineOrder(Bills kind, bool descending = false)
{
    return key(kind) + (descending ? QStringLiteral(" desc") : QString()) + QStringLiteral(", fintOrder");
}

QString text(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toString().trimmed();
}

// A null or a text that is no number gives 0.
double number(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toDouble();
}
} // namespace

// Collects the session's dates and options, with a fallback for each date that is not set.
Context SessionContext()
{
    const QDate login = LoginDate.isValid() ? LoginDate : QDate::currentDate();
    // Starting from the first of the month keeps the month steps exact. For a login on 15 January
    // 2024 last month starts on 1 December 2023, and without an open period the window ends on 31
    // January: one month on, one day back.
    const QDate first(login.year(), login.month(), 1);
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate : first.addMonths(-1);
    // Without an open period the login month ends the window.
    const QDate periodEnd = PeriodEndDate.isValid() ? PeriodEndDate : first.addMonths(1).addDays(-1);
    return {login, lastMonth, periodEnd, OpenItemTolerance, OptionOn(QStringLiteral("YbszCbm11"))};
}

// A line counts as delivered when ordered times tolerance is at most the delivered quantity, or
// when it was closed under the kind YWD. With a tolerance of 0.95 and 1000 ordered, 950 delivered
// is enough and 949 is not. The rule for not delivered is the exact opposite: too little delivered
// and not closed. The prefix, such as "d.", names the table when the rule stands in a subquery.
QString DeliveredRule(bool delivered, const QString &prefix, double tolerance, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), tolerance);
    const QString p = prefix;
    // Both quantities are rounded to two places and nulls count as 0, so a line with nothing
    // ordered is delivered at once.
    const QString figure = QStringLiteral("round(coalesce(%1fstrPrintQuantity, 0), 2) * cast(:tol as numeric) %2 "
                                          "round(coalesce(%1fdblsendSl, 0), 2)")
                               .arg(p, delivered ? QStringLiteral("<=") : QStringLiteral(">"));
    // The brackets keep the "or" together. Without them an "and" before the rule would bind to the
    // first half only, and closed lines would slip past the other conditions.
    if (delivered)
        return QStringLiteral("(") + figure + QStringLiteral(" or ")
               + wq::Closed(QStringLiteral("YWD"), p + QStringLiteral("YWD"), p + QStringLiteral("fintOrder"))
               + QStringLiteral(")");
    // The text is joined directly, so NotClosed has to bring its own connective.
    return figure + wq::NotClosed(QStringLiteral("YWD"), p + QStringLiteral("YWD"), p + QStringLiteral("fintOrder"));
}

// Works like DeliveredRule, but compares with fdblxs2 and looks for closings under YWD1. A line
// closed for delivery is therefore not closed for production, and the reverse. It binds the same
// name tol, so a statement using both rules must use one tolerance.
QString ProducedRule(bool produced, const QString &prefix, double tolerance, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), tolerance);
    const QString p = prefix;
    const QString figure = QStringLiteral("round(coalesce(%1fstrPrintQuantity, 0), 2) * cast(:tol as numeric) %2 "
                                          "coalesce(%1fdblxs2, 0)")
                               .arg(p, produced ? QStringLiteral("<=") : QStringLiteral(">"));
    if (produced)
        return QStringLiteral("(") + figure + QStringLiteral(" or ")
               + wq::Closed(QStringLiteral("YWD1"), p + QStringLiteral("YWD"), p + QStringLiteral("fintOrder"))
               + QStringLiteral(")");
    return figure + wq::NotClosed(QStringLiteral("YWD1"), p + QStringLiteral("YWD"), p + QStringLiteral("fintOrder"));
}

// Stricter than ProducedRule with false: with 1000 ordered and 10 produced a line is still
// unproduced there at a tolerance of 0.95, but it does not match here.
QString NothingProducedRule(const QString &prefix)
{
    return QStringLiteral("coalesce(%1fdblxs2, 0) = 0").arg(prefix)
           + wq::NotClosed(QStringLiteral("YWD1"), prefix + QStringLiteral("YWD"), prefix + QStringLiteral("fintOrder"));
}

// A null taken quantity counts as 0. With 500 quoted and 200 taken the line is open; at 500 taken
// it is not.
QString QuoteOpenRule(bool open, const QString &quantityColumn, const QString &takenColumn)
{
    return QStringLiteral("%1 %2 coalesce(%3, 0)").arg(quantityColumn, open ? QStringLiteral(">") : QStringLiteral("<="), takenColumn);
}

QString ShownBillNo(const QVariant &billNo, int digits)
{
    return db::ShownTail(billNo, digits);
}

// The window runs to the end of the period, not to the login day, so bills dated ahead within the
// period are listed.
Statement BillCreationList(Bills kind, const Context &c)
{
    QVariantMap params;
    const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
    return select(table(kind), kAudited, w, params, key(kind));
}

// No date window is set, so an old bill stays in the list until it is audited.
Statement BillUnauditedList(Bills kind)
{
    return select(table(kind), kUnaudited, {}, {}, key(kind));
}

// Begins without a connective, unlike the conditions given to select, because it is a whole
// condition of its own.
QString BillFilterCondition(bool unaudited, QVariantMap &params)
{
    return (unaudited ? kUnaudited : kAudited) + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

// Builds the tree for the bill lists. Each query root carries a finished statement with its
// values; the value roots only name a field.
QList<FilterRoot> BillRoots(Bills kind, const Context &c)
{
    QList<FilterRoot> roots;
    // The map is taken by reference on purpose of order: a call below fills it inside the
    // conditions argument, and a copy could be made before that happened. The statement then holds
    // its own copy, so the caller may clear the map afterwards.
    const auto add = [&roots, kind](const QString &text, const QString &conditions, const QVariantMap &params) {
        const Statement s = select(table(kind), kAudited, conditions, params, key(kind));
        roots << QueryRoot(text, s.sql, s.params, true, false);
    };
    if (kind == Bills::Quotations) {
        add(QStringLiteral("全部单据"), {}, {});
        QVariantMap params;
        // Finds the numbers of quotations with at least one open line.
        const QString open = QStringLiteral("select d.BGJ from BGJDetail d where ")
                             + QuoteOpenRule(true, QStringLiteral("d.fdblProductQuantity"), QStringLiteral("d.Fdbl1"));
        // A quotation counts as ordered only when none of its lines is open. With two lines, one
        // taken in full and one not, it appears under the next root instead.
        add(QStringLiteral("已生成订单的单据"),
            window(c.lastMonthStart, c.periodEnd.addDays(1), params) + QStringLiteral(" and BGJ not in (") + open + QStringLiteral(")"),
            params);
        // Without a window, so open quotations of any age are found.
        add(QStringLiteral("未生成订单的单据"), QStringLiteral(" and BGJ in (") + open + QStringLiteral(")"), {});
        roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
              << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrywyName"))
              << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
        return roots;
    }
    for (const production::DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        add(period.text, cond, params);
    }
    // Lifts a rule for lines to the bill: one matching line is enough.
    const auto anyLine = [](const QString &rule) {
        return QStringLiteral("YWD in (select d.YWD from OperationDetail d where ") + rule + QStringLiteral(")");
    };
    if (c.deliveryRoots) {
        QVariantMap params;
        QString cond = window(c.lastMonthStart, c.loginDate.addDays(1), params) + QStringLiteral(" and ")
                       + anyLine(DeliveredRule(true, QStringLiteral("d."), c.tolerance, params));
        add(QStringLiteral("已送货单据"), cond, params);
        // Takes out the window's dates, which the next statement does not name.
        params.clear();
        // Negates the whole subquery instead of asking for an undelivered line. A bill with one
        // delivered and one undelivered line therefore stands under delivered only; asking for any
        // undelivered line would show it under both roots.
        cond = QStringLiteral(" and not ") + anyLine(DeliveredRule(true, QStringLiteral("d."), c.tolerance, params));
        add(QStringLiteral("未送货单据"), cond, params);
    }
    QVariantMap params;
    QString cond = window(c.lastMonthStart, c.loginDate.addDays(1), params) + QStringLiteral(" and ")
                   + anyLine(ProducedRule(true, QStringLiteral("d."), c.tolerance, params));
    add(QStringLiteral("已生产单据"), cond, params);
    params.clear();
    // Built the same way as the delivery pair, so a bill with one produced line is not listed
    // here.
    cond = QStringLiteral(" and not ") + anyLine(ProducedRule(true, QStringLiteral("d."), c.tolerance, params));
    add(QStringLiteral("未生产单据"), cond, params);
    roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstr3"));
    return roots;
}

// Ends with the login day, where the bill list runs to the end of the period.
Statement LineCreationList(Bills kind, const Context &c)
{
    QVariantMap params;
    const QString w = window(c.lastMonthStart, c.loginDate.addDays(1), params);
    return select(view(kind), kAudited, w, params, lineOrder(kind));
}

QString LineFilterCondition(QVariantMap &params)
{
    return kAudited + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

// The same roots as for the bills, but judged line by line. An order with one delivered and one
// undelivered line shows the first under delivered and the second under undelivered.
QList<FilterRoot> LineRoots(Bills kind, const Context &c)
{
    QList<FilterRoot> roots;
    // Also needs the map by reference, since most calls below fill it while their conditions are
    // being built.
    const auto add = [&roots, kind](const QString &text, const QString &conditions, const QVariantMap &params,
                                    bool descending = false) {
        const Statement s = select(view(kind), kAudited, conditions, params, lineOrder(kind, descending));
        roots << QueryRoot(text, s.sql, s.params, false, false);
    };
    if (kind == Bills::Quotations) {
        add(QStringLiteral("全部单据"), {}, {});
        QVariantMap params;
        // The view names the taken quantity fddbl1, while the detail table used for the bills has
        // it as Fdbl1.
        add(QStringLiteral("已生成订单的单据"),
            window(c.lastMonthStart, c.periodEnd.addDays(1), params) + QStringLiteral(" and ")
                + QuoteOpenRule(false, QStringLiteral("fdblProductQuantity"), QStringLiteral("fddbl1")),
            params);
        add(QStringLiteral("未生成订单的单据"),
            QStringLiteral(" and ") + QuoteOpenRule(true, QStringLiteral("fdblProductQuantity"), QStringLiteral("fddbl1")), {});
        roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
              << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrywyName"))
              << ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"));
        return roots;
    }
    for (const production::DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        QVariantMap params;
        add(period.text, PeriodCondition(period, QStringLiteral("fdatMakeDate"), params), params);
    }
    if (c.deliveryRoots) {
        QVariantMap params;
        add(QStringLiteral("已送货单据"),
            window(c.lastMonthStart, c.loginDate.addDays(1), params) + QStringLiteral(" and ")
                + DeliveredRule(true, QString(), c.tolerance, params),
            params);
        params.clear();
        // The opposite rule can be used directly here, because each row is a single line and no
        // subquery stands between.
        add(QStringLiteral("未送货单据"), QStringLiteral(" and ") + DeliveredRule(false, QString(), c.tolerance, params), params);
    }
    QVariantMap params;
    // This root alone sorts descending, so the highest bill numbers come first.
    add(QStringLiteral("已生产单据"),
        window(c.lastMonthStart, c.loginDate.addDays(1), params) + QStringLiteral(" and ")
            + ProducedRule(true, QString(), c.tolerance, params),
        params, true);
    params.clear();
    add(QStringLiteral("未生产单据"), QStringLiteral(" and ") + ProducedRule(false, QString(), c.tolerance, params), params);
    roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstr3"));
    return roots;
}

// With finishedOnly a line must also have some produced quantity; one unit is enough, whatever was
// ordered. The condition is kept apart from the list so that it can also serve as a filter
// condition with its own map.
QString NotDeliveredCondition(bool finishedOnly, const Context &c, QVariantMap &params)
{
    return (finishedOnly ? QStringLiteral("coalesce(fdblxs2, 0) > 0 and ") : QString()) + kAudited + QStringLiteral(" and ")
           + DeliveredRule(false, QString(), c.tolerance, params) + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

// Uses the condition above for its text and values, so list and condition cannot drift apart.
// There is no date window: a line stays until it is delivered or closed.
Statement NotDeliveredList(bool finishedOnly, const Context &c)
{
    QVariantMap params;
    const QString cond = NotDeliveredCondition(finishedOnly, c, params);
    return {QStringLiteral("select * from Sale_YWD_View where ") + cond + QStringLiteral(" order by YWD, fintOrder"), params};
}

// Takes lines with no production at all, so a line leaves this list with its first produced
// quantity and not when the tolerance is reached.
QString NotProducedCondition(QVariantMap &params)
{
    return kAudited + QStringLiteral(" and ") + NothingProducedRule(QString())
           + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

Statement NotProducedList()
{
    QVariantMap params;
    const QString cond = NotProducedCondition(params);
    return {QStringLiteral("select * from Sale_YWD_View where ") + cond + QStringLiteral(" order by YWD, fintOrder"), params};
}

// Compares quantities on the line itself, so a quotation ordered in part shows only its open
// lines.
QString OpenQuoteLinesCondition(QVariantMap &params)
{
    return kAudited + QStringLiteral(" and ") + QuoteOpenRule(true, QStringLiteral("fdblProductQuantity"), QStringLiteral("fddbl1"))
           + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

Statement OpenQuoteLinesList()
{
    QVariantMap params;
    const QString cond = OpenQuoteLinesCondition(params);
    return {QStringLiteral("select * from Sale_BJD_View where ") + cond + QStringLiteral(" order by BGJ, fintOrder"), params};
}

QList<FilterRoot> OpenQuoteLinesRoots()
{
    return {ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName")),
            ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrywyName")),
            ValueRoot(QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson"))};
}

// The kind must be the one DeliveredRule tests, since that is what takes a closed line out of the
// undelivered list.
wq::CloseCommand NotDeliveredClose()
{
    wq::CloseCommand c;
    c.kind = QStringLiteral("YWD");
    c.billColumn = QStringLiteral("YWD");
    c.question = QStringLiteral("此操作不可恢复，确定调整吗？");
    c.right = QStringLiteral("Wq_ywd_wshAct");
    c.reload = true;
    // The quantity still to deliver when the line was closed: ordered less delivered.
    c.logText = [](const db::DataSet &rows) {
        // With 1000 ordered and 400 delivered the text ends in 600. Fifteen significant digits
        // keep larger figures whole; the default of six would write 1234567 as 1.23457e+06.
        return QStringLiteral("未送货订单调整：") + text(rows, "fstrCustomerName") + QLatin1Char('(') + text(rows, "YWD")
               + QStringLiteral(")调整前未送货数量为：")
               + QString::number(number(rows, "fstrPrintQuantity") - number(rows, "fdblsendSl"), 'g', 15);
    };
    return c;
}

// Uses YWD1, the kind the production rules test, while the bill column stays YWD. No question and
// no log text are set, so both keep the defaults of CloseCommand.
wq::CloseCommand NotProducedClose()
{
    wq::CloseCommand c;
    c.kind = QStringLiteral("YWD1");
    c.billColumn = QStringLiteral("YWD");
    c.right = QStringLiteral("Wq_ywd_wscAct");
    c.reload = true;
    return c;
}

// The log names customer and quotation only, without a quantity, and reload is left at its
// default.
wq::CloseCommand OpenQuoteClose()
{
    wq::CloseCommand c;
    c.kind = QStringLiteral("BGJ");
    c.billColumn = QStringLiteral("BGJ");
    c.question = QStringLiteral("此操作不可恢复，确定调整吗？");
    c.right = QStringLiteral("WqBjdAct");
    c.logText = [](const db::DataSet &rows) {
        return QStringLiteral("未清报价单调整：") + text(rows, "fstrCustomerName") + QLatin1Char('(') + text(rows, "BGJ")
               + QLatin1Char(')');
    };
    return c;
}

} // namespace salelists

/*
 * Builds the SQL text and bound values with which the two delivery note registers are filled, and
 * runs none of it. A session context supplies the dates, tolerance and edition; noteQuery and
 * lineQuery join the audited test, the caller's conditions and the customer filter into one
 * statement per register. The creation lists and the period and invoicing roots go through these
 * two, so a change there reaches them together. Conditions passed in start with " and ", since the
 * audited test already opens the where clause.
 */
#include "sales/Market_DeliverGoods_ListRules.h"
#include "core/CustomerFilter.h"
#include "core/Edition.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include <QDateTime>

using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace delreg {

namespace {
// A date bound as a moment of time needs a clock time; 00:00 makes it usable as the edge of a
// window on fdatMakeDate.
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// A flag that is null counts as not audited, the same reading as the "= 0" test of the unaudited
// list, so a note falls in exactly one of the two.
const QString kAudited = QStringLiteral("coalesce(fbitIscheck, 0) <> 0");

// [lastMonthStart, login day + 1): the default window of both registers.
QString defaultWindow(const Context &c, QVariantMap &params)
{
    // With a login on 15 March the upper edge is 16 March 00:00: a note made on the 15th at 23:59
    // is listed, one made at midnight is not.
    params.insert(QStringLiteral("wfrom"), midnight(c.lastMonthStart));
    params.insert(QStringLiteral("wto"), midnight(c.loginDate.addDays(1)));
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}

Statement noteQuery(const QString &conditions, QVariantMap params)
{
    // params is this function's own copy, so the customer values are added to the statement
    // without changing the caller's map.
    const QString customer = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
    return {QStringLiteral("select * from OWarehouseMaster where ") + kAudited + conditions + customer
                + QStringLiteral(" order by CKD"),
            params};
}

Statement lineQuery(const QString &conditions, QVariantMap params, bool descendingWhenUnfiltered)
{
    const QString customer = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
    // Newest first is given up once a customer condition is present, whatever the caller asked
    // for; lines within a note stay in fintOrder order both ways.
    const bool desc = descendingWhenUnfiltered && customer.isEmpty();
    return {QStringLiteral("select * from Sale_Ckd_VIEW where ") + kAudited + conditions + customer
                + (desc ? QStringLiteral(" order by CKD desc, fintOrder") : QStringLiteral(" order by CKD, fintOrder")),
            params};
}
} // namespace

// For a login on 15 January without a stored start, the first of January less one month gives 1
// December, so the turn of the year needs no special case.
Context SessionContext()
{
    // The login sets the start of last month; without it the registers start there all the same.
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate
                                                         : QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    return {LoginDate, lastMonth, OpenItemTolerance, IsSimpleEdition()};
}

// With tolerance 1, a taxed line of 100 with 60 invoiced and 40 returned is in neither group: 100
// is not at most 60, and not above 60 + 40. With 30 returned it waits for an invoice, as 100 is
// above 90.
QString InvoicedRule(bool invoiced, const QString &prefix, double tolerance, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), tolerance);
    const QString p = prefix;
    QString rule = QStringLiteral("coalesce(%1fdblsl, 0) > 0 and round(coalesce(%1fdblProductQuantity, 0), 2) * cast(:tol as numeric) ")
                       .arg(p);
    if (invoiced)
        return rule + QStringLiteral("<= round(coalesce(%1fstrobligate1, 0), 2)").arg(p);
    // What was returned waits for no invoice, as the invoice's pull from the note counts it; a
    // line closed by hand is not waiting any more either.
    rule += QStringLiteral("> round(coalesce(%1fstrobligate1, 0), 2) + round(coalesce(%1fdblwidth, 0), 2)").arg(p);
    return rule + wq::NotClosed(QStringLiteral("CKD"), p + QStringLiteral("CKD"), p + QStringLiteral("fintOrder"));
}

Statement NoteCreationList(const Context &c)
{
    QVariantMap params;
    const QString window = defaultWindow(c, params);
    return noteQuery(window, params);
}

Statement NoteUnauditedList()
{
    QVariantMap params;
    const QString customer = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
    return {QStringLiteral("select * from OWarehouseMaster where coalesce(fbitIscheck, 0) = 0") + customer
                + QStringLiteral(" order by CKD"),
            params};
}

// Unlike the windows above, this text has no leading " and ": it is a whole condition to which the
// filter builder can add its own.
QString NoteFilterCondition(bool unaudited, QVariantMap &params)
{
    return (unaudited ? QStringLiteral("coalesce(fbitIscheck, 0) = 0") : kAudited)
           + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

QList<FilterRoot> NoteRoots(const Context &c)
{
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        // A fresh map for each root keeps one root's bindings out of the next one's statement.
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        const Statement s = noteQuery(cond, params);
        roots << QueryRoot(period.text, s.sql, s.params, true, false);
    }
    if (!c.simple) {
        for (bool invoiced : {true, false}) {
            QVariantMap params;
            // The invoiced root is held to the default window, while the uninvoiced one has no
            // date limit, so an old note still waiting for its invoice is found.
            QString cond = invoiced ? defaultWindow(c, params) : QString();
            // One matching line is enough to list a note, so a partly invoiced note can appear
            // under both roots.
            cond += QStringLiteral(" and CKD in (select d.CKD from OWarehouseDetail d where ")
                    + InvoicedRule(invoiced, QStringLiteral("d."), c.tolerance, params) + QStringLiteral(")");
            const Statement s = noteQuery(cond, params);
            roots << QueryRoot(invoiced ? QStringLiteral("已开票单据") : QStringLiteral("未开票单据"), s.sql, s.params, true, false);
        }
    }
    roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrSalePerson"))
          << ValueRoot(QStringLiteral("按单据类型过滤"), QStringLiteral("fstrXsfs"), true);
    return roots;
}

Statement LineCreationList(const Context &c)
{
    QVariantMap params;
    const QString window = defaultWindow(c, params);
    return lineQuery(window, params, false);
}

QString LineFilterCondition(QVariantMap &params)
{
    return kAudited + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

QList<FilterRoot> LineRoots(const Context &c)
{
    QList<FilterRoot> roots;
    const QList<DocumentPeriod> periods = DocumentPeriods(c.loginDate);
    for (int i = 0; i < periods.size(); ++i) {
        QVariantMap params;
        const QString cond = PeriodCondition(periods.at(i), QStringLiteral("fdatMakeDate"), params);
        // All and this month list the newest notes first while the customer filter is off.
        const Statement s = lineQuery(cond, params, i < 2);
        roots << QueryRoot(periods.at(i).text, s.sql, s.params, false, c.simple);
    }
    if (!c.simple) {
        for (bool invoiced : {true, false}) {
            QVariantMap params;
            QString cond = invoiced ? defaultWindow(c, params) : QString();
            // The view's own columns are tested here, hence the empty prefix: a line is judged by
            // itself, not by the other lines of its note.
            cond += QStringLiteral(" and ") + InvoicedRule(invoiced, QString(), c.tolerance, params);
            const Statement s = lineQuery(cond, params, false);
            roots << QueryRoot(invoiced ? QStringLiteral("已开票单据") : QStringLiteral("未开票单据"), s.sql, s.params, false, false);
        }
    }
    roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrSalePerson"))
          << ValueRoot(QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductName"));
    return roots;
}

Statement LinesOfCustomerName(const QString &customerName)
{
    return {QStringLiteral("select * from Sale_Ckd_VIEW where fstrCustomerName = :name order by CKD, fintOrder"),
            {{QStringLiteral("name"), customerName}}};
}

} // namespace delreg

/*
 * Builds the SQL text behind the job ticket list and its pickers, and works out one display column
 * in memory. StateCondition yields a where text together with its bound values; ListSql and
 * RequisitionMarks both wrap that text, so list and marks cover the same tickets as long as they
 * get the same Condition. RequisitionMarks alone runs queries, the rest return text or values.
 */
#include "jobticket/Manu_TicketList_Rules.h"
#include "core/Edition.h"
#include "core/TicketProductLines.h"
#include "core/CustomerFilter.h"
#include "core/LineCloses.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace ticketlist {

namespace {
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}
} // namespace

Condition StateCondition(State state, const QDate &loginDate)
{
    Condition c;
    const QDate monthStart(loginDate.year(), loginDate.month(), 1);
    switch (state) {
    case State::NotStarted:
        c.where = QStringLiteral("coalesce(fbitIsCheck, 0) = 0 and coalesce(fbitPrint, 0) = 0");
        break;
    case State::InProduction:
        c.where = QStringLiteral("coalesce(fbitPrint, 0) <> 0 and coalesce(fbitIsCheck, 0) = 0");
        break;
    case State::All:
        c.where = QStringLiteral("1 = 1");
        break;
    case State::Finished:
        c.where = QStringLiteral("coalesce(fbitIsCheck, 0) <> 0");
        break;
    case State::ThisMonth:
        c.where = QStringLiteral("fdatMakeDate >= :sfrom and fdatMakeDate < :sto");
        // For a login day of 15 March this binds 1 March 00:00 and 16 March 00:00, so a ticket
        // made late on the 15th still counts.
        c.params = {{QStringLiteral("sfrom"), midnight(monthStart)}, {QStringLiteral("sto"), midnight(loginDate.addDays(1))}};
        break;
    case State::LastMonth:
        c.where = QStringLiteral("fdatMakeDate >= :sfrom and fdatMakeDate < :sto");
        // addMonths steps over the year end: a January login gives 1 December to 1 January.
        c.params = {{QStringLiteral("sfrom"), midnight(monthStart.addMonths(-1))}, {QStringLiteral("sto"), midnight(monthStart)}};
        break;
    }
    // Has to follow the switch, because the cases assign where and params outright and would wipe
    // out anything added earlier.
    c.where += CustomerFilterCondition(QStringLiteral("fstrCustomerID"), c.params);
    return c;
}

QString ListSql(const Condition &c, bool descending)
{
    return QStringLiteral("select * from View_Scgl_Gzd where ") + c.where
           + (descending ? QStringLiteral(" order by GZD desc, fintOrder") : QStringLiteral(" order by GZD, fintOrder"));
}

QHash<QString, QString> RequisitionMarks(db::Connection &con, const Condition &c)
{
    QHash<QString, QString> marks;
    // The condition text stands once in each of the three queries, so each is handed the full
    // c.params.
    const QString listed = QStringLiteral("(select GZD from View_Scgl_Gzd where ") + c.where + QLatin1Char(')');
    auto drawn = con.exec(QStringLiteral("select distinct fdstr1 from Kcgl_LLD_View where coalesce(fbitIsCheck, 0) <> 0 "
                                         "and fdstr1 in ")
                              + listed,
                          c.params);
    while (drawn.next())
        marks.insert(drawn.value(0).toString().trimmed(), QStringLiteral("√"));
    // Every listed ticket starts as "*" (no material line) unless its first line is flagged.
    auto tickets = con.exec(QStringLiteral("select distinct GZD from View_Scgl_Gzd where ") + c.where, c.params);
    QHash<QString, bool> flagged;
    while (tickets.next())
        flagged.insert(tickets.value(0).toString().trimmed(), false);
    auto first = con.exec(QStringLiteral("select d.GZD, d.fbitFwzd from WorkBillDetail d where d.GZD in ") + listed
                              + QStringLiteral(" and d.fintOrder = (select min(x.fintOrder) from WorkBillDetail x "
                                               "where x.GZD = d.GZD)"),
                          c.params);
    // A null fbitFwzd reads as 0 and so counts as not flagged.
    while (first.next())
        flagged.insert(first.value(0).toString().trimmed(), first.value(1).toInt() != 0);
    // Runs last because insert replaces an existing value: a "√" turns into "*" when the first
    // line is unflagged. A flagged ticket without an audited requisition gets no entry at all.
    for (auto it = flagged.cbegin(); it != flagged.cend(); ++it)
        if (!it.value())
            marks.insert(it.key(), QStringLiteral("*"));
    return marks;
}

QStringList BillTypes()
{
    return {QStringLiteral("工单"), QStringLiteral("打样"), QStringLiteral("补单")};
}

QString OrderTail(const QString &orderNo)
{
    const QString tail = orderNo.trimmed().right(6);
    bool ok = false;
    // "SO000123" gives the tail "000123" and then 123. "-00012" parses as -12, so the sign test
    // keeps it as text; an empty number stays empty.
    const qlonglong n = tail.toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n) : tail;
}

// The optional fragments are pasted straight after a condition, so each must bring its own leading
// " and ". :customer is in the text only when ownCustomer is true and is to be bound just then.
QString UndeliveredTicketsSql(bool ownCustomer)
{
    // A line closed by hand for delivery leaves the picker as it leaves the open-task list.
    return QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and fstrbilltype <> '打样' "
                          "and fdblProductQuantity > coalesce(Fdbl3, 0)%1%2%3 order by GZD desc, fintOrder")
        .arg(wq::NotClosed(QStringLiteral("GZD"), QStringLiteral("View_Scgl_Gzd.GZD"), QStringLiteral("View_Scgl_Gzd.fintOrder")),
             ownCustomer ? QStringLiteral(" and fstrCustomerID = :customer") : QString(),
             IsSimpleEdition() ? FirstLineOfProduct(QStringLiteral("View_Scgl_Gzd")) : QString());
}

QString TicketsOfKindSql(bool auditedOnly)
{
    return QStringLiteral("select * from View_Scgl_Gzd where %1fstrbilltype = :kind order by GZD desc, fintOrder")
        .arg(auditedOnly ? QStringLiteral("coalesce(fbitIsCheck, 0) <> 0 and ") : QString());
}

} // namespace ticketlist

#pragma once
// The statements of the job ticket list: the six state conditions over View_Scgl_Gzd (flags
// tested non-zero, so one text serves both editions; periods half-open, from the first day of a
// month up to the day after the login day), the list select, and the two look-ups that the
// requisition column "领料" reads for the listed tickets only. Every value is bound.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
}

namespace ticketlist {

enum class State { NotStarted, InProduction, All, Finished, ThisMonth, LastMonth };

struct Condition
{
    QString where; // without the leading "where"
    QVariantMap params;
};

// The state's condition for the login day; the customers the user may not see are left out.
Condition StateCondition(State state, const QDate &loginDate);
// "select * from View_Scgl_Gzd where <condition> order by GZD [desc]".
QString ListSql(const Condition &c, bool descending);

// The requisition mark of each listed ticket ("√", "*" or nothing), by trimmed ticket number:
// "√" when an audited requisition names the ticket, then "*" when the ticket has no material
// line or its first material line (lowest fintOrder) is not flagged fbitFwzd.
QHash<QString, QString> RequisitionMarks(db::Connection &con, const Condition &c);

// The bill types of the "工单类型" box.
QStringList BillTypes();
// The sales order column's text: the last six characters of the order number read as a number
// (leading zeros dropped); a tail that is not a number is shown as stored.
QString OrderTail(const QString &orderNo);

// ---- the job-ticket pickers (one row a ticket item, newest ticket first) ----
// Audited tickets with undelivered quantity, samples ("打样") left out: the customer's
// (:customer) or everyone's.
QString UndeliveredTicketsSql(bool ownCustomer);
// The tickets of one kind (:kind), audited only or all.
QString TicketsOfKindSql(bool auditedOnly);

} // namespace ticketlist

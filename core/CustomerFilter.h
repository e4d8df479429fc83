#pragma once
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

// Which customers the logged-in user may see. The filter is a list of customer ids, never SQL
// text: statements get the condition through CustomerFilterCondition with bound values.

// Fills CustomerFilterIds from the user's rows in CustomerPower (a super user sees every
// customer and gets an empty list).
void BuildCustomerFilter();

// " and <column> in (:cf0, ...)" with the ids bound into params, or an empty text when the
// user may see every customer (filter off, or a super user). The list always holds the
// customer "0", so a user without any customer sees none.
QString CustomerFilterCondition(const QString &column, QVariantMap &params);
// The same condition without the leading " and " ("<column> in (...)"), or an empty text.
QString CustomerVisibleCondition(const QString &column, QVariantMap &params);
// Whether the user may see the customer of that code: every road that chooses a customer (a code
// typed into a box, a drill or push to a bill) applies it, so none offers what the picker hides.
bool CustomerVisible(const QString &customerId);
// The customer a stored bill names: its customer code, or the party of a bill made out to a
// customer (fstrBillType "客户", fstrSupplyID); empty when it names none or is not found. table and
// keyField are the document's own, checked as plain identifiers all the same.
QString BillCustomer(db::Connection &con, const QString &table, const QString &keyField, const QString &billNo);
// Whether the user may see the stored bill: false only when it is made out to a customer he may not
// see (BillCustomer). Asks nothing while the user sees every customer. Every road that opens a
// bill (a register's double click, a number, a link, a drill, a push) asks it first.
bool BillVisible(db::Connection &con, const QString &table, const QString &keyField, const QString &billNo);
// What the user is told when a bill of a customer he may not see is not opened or offered.
QString HiddenCustomerBillText();
// The name of the customer of that code (trimmed), as the customer picker shows it; empty when no
// customer has the code.
QString CustomerNameOf(const QString &customerId);
// Whether the user sees only some customers (the filter is on and he is not a super user).
bool CustomerFilterActive();
// The rows of a statement whose `column` names a customer the user may see, or none: the statement
// read as a table with the condition on it, its own order kept; `sql` as it is while the user sees
// every customer. The pickers narrow every list they offer so.
QString VisibleRowsSql(const QString &sql, const QString &column, QVariantMap &params);
// The same for a statement whose rows name their customer by name only and carry their job ticket
// in GZD: the ticket holds the customer's code. A row of a ticket of no customer (or of no ticket)
// stays.
QString VisibleTicketRowsSql(const QString &sql, QVariantMap &params);
// The "@ViewsType" the sales procedures take: "1" while the user sees only the customers assigned
// to him (filter on, not a super user), else "0".
QString CustomerViewsType();
// `sql` with `condition` (a CustomerFilterCondition, which starts with " and ") inserted before its
// last " order by ", or at its end when it has none.
QString WithConditionBeforeOrder(const QString &sql, const QString &condition);

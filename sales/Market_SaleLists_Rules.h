#pragma once
// The statements of the sales lists: the quotation and sales order lists (one row per bill), their
// line registers (one row per line, on Sale_BJD_View and Sale_YWD_View) and the sales open-task
// lists (order lines not delivered, order lines not produced, quotation lines still open), with
// their filter-tree roots and their hand closes. Every value is bound; the customers the user may
// see come in as a bound list. Audit flags test non-zero.
//
// Each state of a line is one rule, used by every list that asks it:
//   delivered      round(quantity, 2) × tolerance ≤ round(delivered, 2), or closed "YWD";
//   produced       round(quantity, 2) × tolerance ≤ GetScQty(order, line), or closed "YWD1";
//   not produced   GetScQty(order, line) = 0 and not closed "YWD1" (nothing made yet);
//   quotation open quantity > quantity taken into orders (a "BGJ" close raises the latter).
// "Not delivered" and "not produced within the tolerance" are the negations of the first two.
// GetScQty(order, line) is the line's own produced quantity fdblxs2 (kept by the job tickets'
// completion); the rules read that column of the row in place, which the server reads ten times
// faster over a million lines than a call per row.
#include "core/LineCloses.h"
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class DataSet;
}

namespace salelists {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// The session figures the statements depend on: the login day, the start of the default window,
// the current period's end, the open-item tolerance, and whether the order trees carry the
// delivery roots (option YbszCbm11).
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    QDate periodEnd;
    double tolerance = 1;
    bool deliveryRoots = false;
};
Context SessionContext();

// The line rules over an order line's own columns (YWD, fintOrder, fstrPrintQuantity,
// fdblsendSl, fdblxs2), written with prefix ("" or "d."). Bind :tol.
QString DeliveredRule(bool delivered, const QString &prefix, double tolerance, QVariantMap &params);
QString ProducedRule(bool produced, const QString &prefix, double tolerance, QVariantMap &params);
QString NothingProducedRule(const QString &prefix);
// A quotation line still open (or, with open false, fully taken): quantityColumn above
// takenColumn (a missing taken quantity is 0).
QString QuoteOpenRule(bool open, const QString &quantityColumn, const QString &takenColumn);

// The shown bill number: the number its last `digits` characters read, without leading zeros; a
// tail that is not a number shows the number as stored.
QString ShownBillNo(const QVariant &billNo, int digits);

// Quotation list (BGJMaster) and sales order list (OperationMaster).
enum class Bills { Quotations, Orders };
Statement BillCreationList(Bills kind, const Context &c);
Statement BillUnauditedList(Bills kind);
QString BillFilterCondition(bool unaudited, QVariantMap &params);
QList<production::FilterRoot> BillRoots(Bills kind, const Context &c);

// Line registers (Sale_BJD_View, Sale_YWD_View).
Statement LineCreationList(Bills kind, const Context &c);
QString LineFilterCondition(QVariantMap &params);
QList<production::FilterRoot> LineRoots(Bills kind, const Context &c);

// Open tasks. Order lines not delivered (finishedOnly: only those with production).
Statement NotDeliveredList(bool finishedOnly, const Context &c);
QString NotDeliveredCondition(bool finishedOnly, const Context &c, QVariantMap &params);
Statement NotProducedList();
QString NotProducedCondition(QVariantMap &params);
Statement OpenQuoteLinesList();
QString OpenQuoteLinesCondition(QVariantMap &params);
QList<production::FilterRoot> OpenQuoteLinesRoots();

// "调整": an undelivered order line (asked, right Wq_ywd_wshAct, logged with the quantity still
// to deliver before the close); an order line not produced (no question, right Wq_ywd_wscAct,
// reloaded); an open quotation line (asked, right WqBjdAct, logged).
wq::CloseCommand NotDeliveredClose();
wq::CloseCommand NotProducedClose();
wq::CloseCommand OpenQuoteClose();

} // namespace salelists

#pragma once
// The statements and pushes of the delivery open-task lists: delivery lines not yet invoiced
// (SP_Sale_Rpt_WkpBill) and finished-goods receipt lines not yet delivered (Kcgl_pkd_View), their
// tree roots and close commands, and the receipt line that becomes a delivery note line. Every
// value is bound.
#include "core/LineCloses.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliverGoods_ListRules.h"
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace opentasks {

using delreg::Context;
using delreg::Statement;

// The lines not invoiced of notes made before endDate (the customers visible only, while the
// customer filter is on).
Statement NotInvoicedList(const Context &c, const QDate &endDate);
// Its roots: "全部未开票单据" (before login day + 1), one, two and three months back (before the
// first of the login month, of the month before, of the one before that), then the customer and
// salesman values as they stand.
QList<production::FilterRoot> NotInvoicedRoots(const Context &c);
// "调整" of a line not invoiced: asked, right wq_ckd_wkpAct, logged with the invoiced quantity
// before the close, the list not reloaded.
wq::CloseCommand NotInvoicedClose();

// The receipt lines of audited receipts whose received quantity (2 decimals) times tol exceeds
// the delivered one (2 decimals), not closed by hand (the customers visible only while the
// customer filter is on).
Statement NotDeliveredList(const Context &c);
QString NotDeliveredCondition(const Context &c, QVariantMap &params);
QList<production::FilterRoot> NotDeliveredRoots();
// "调整" of a receipt line: no question, no log, the list reloaded.
wq::CloseCommand NotDeliveredClose();

// A receipt line as the push reads it (the list's current row).
struct ReceiptRow
{
    QString pkd, ticket, customerId, customerName, item, name, style, unit, taxCode, memo;
    int line = 0;
    double ordered = 0, received = 0, delivered = 0, price = 0, money = 0, taxRate = 0;
};
ReceiptRow ReadReceiptRow(const db::DataSet &rows);
// The customers of the rows differ: the push stops with this text; empty when they agree.
QString MixedCustomers(const QList<ReceiptRow> &rows);
// The note's currency from the customer's currency name: its code and rate (a missing or zero
// rate gives 1).
struct Currency
{
    QString code;
    double rate = 1;
};
Currency CustomerCurrency(db::Connection &con, const QString &customerId);
// Appends the note line of a receipt row: the item, the source (type "PKD", the ticket, the
// receipt and its line), the sales order of the ticket, the quantity still to deliver
// (received − delivered), the price (the amount ÷ the received quantity when the receipt line
// has none), the tax rate and code; amount and tax by the note's price rule at rate.
void AppendReceiptLine(const ReceiptRow &row, const QString &orderNo, double rate, db::DataSet &lines);
// The sales order a job ticket was made from.
QString TicketOrder(db::Connection &con, const QString &ticket);

} // namespace opentasks

#pragma once
// The statements and pushes of the job-ticket open-task lists: product lines of audited work
// tickets not yet delivered ("未送货工艺单", in the simple edition "送货计划") and not yet
// received into the finished-goods store ("未入库工艺单"). A ticked line becomes a delivery note
// line or a finished-goods receipt line; the row-to-line mappings need no window. Every value is
// bound.
#include "core/LineCloses.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliverGoods_ListRules.h"
#include <QList>
#include <QString>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace ticketopen {

using delreg::Context;
using delreg::Statement;

enum class Target {
    Delivery, // open while the delivered quantity (Fdbl3) is short
    Receipt,  // open while the received quantity (Fdbl1) is short
};

// The open rule over View_Scgl_Gzd: work tickets ("工单"), audited, the quantity (2 decimals) times
// tol above the done quantity (2 decimals, missing = 0), not closed by hand (full edition), and
// the visible customers only while the customer filter is on.
QString OpenCondition(Target target, const Context &c, QVariantMap &params);
Statement OpenList(Target target, const Context &c);
// "全部单据", then the customers, the printed items and the delivery dates (empty dates skipped);
// the customer root walks the rows by customer name, the others by delivery date.
QList<production::FilterRoot> Roots();

// "调整" of the full edition: asked, right Wq_gzd_wshAct for both lists, logged with the done
// quantity before the close, the list not reloaded.
wq::CloseCommand Close(Target target);
// The text the close logs for a row.
QString CloseLogText(Target target, const QString &customerName, const QString &ticket, double done);
// The simple edition's close of a delivery line: the ticket line's delivered quantity becomes its
// quantity.
void CloseDeliverySimple(db::Connection &con, const QString &ticket, int line);

// A ticket line as the pushes read it.
struct TicketRow
{
    QString ticket, order, customerId, customerName, item, name, style, unit, batch, taxCode, memo;
    int line = 0;
    double quantity = 0, delivered = 0, received = 0, ordered = 0, price = 0, money = 0, taxRate = 0, tax = 0;
};
TicketRow ReadTicketRow(const db::DataSet &rows);

// "所选记录不属于同一客户" when the rows (the ticked ones and the one the list stands on, whose
// customer heads the note) name more than one customer; empty otherwise.
QString MixedCustomers(const QList<TicketRow> &rows);

// The note's header from the row's sales order (when it has one; full edition) or its customer
// card, the settlement date from the terms taken, then the currency: a rate of 0 on the note
// becomes 1, the note's currency and rate become its base ones, the order's (or customer's)
// currency and its rate follow (a missing or zero rate: 1). False when neither order nor customer
// is found (the header keeps what it had).
bool TakeHeader(db::Connection &con, db::DataSet &note, const TicketRow &current, bool simple);
// Appends the note line of a ticked row at the note's rate: what is left to deliver at the
// ticket's price; a line not delivered yet takes the ticket's amount (and, without a price, the
// price by it); amount, tax and base tax by the note's rules.
void AppendNoteLine(const TicketRow &row, double rate, db::DataSet &lines, bool simple);
// The note's remark: "基于工单" and for every row ",<ticket>,订单<order>" (simple: ",<ticket>").
QString NoteRemark(const QList<TicketRow> &rows, bool simple);
// After the lines: the source ticket and kind, the remark, the totals by the line sums.
void FinishNote(db::DataSet &note, db::DataSet &lines, const QString &lastTicket, const QString &remark, bool simple);

// Appends the finished-goods receipt line of a ticked row: what is left to receive, the ticket
// line's price; the amount and tax of what is left (the ticket's own when nothing was received).
void AppendReceiptLine(const TicketRow &row, db::DataSet &lines);

} // namespace ticketopen

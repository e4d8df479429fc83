#pragma once
// The job ticket's rules for its product lines and hand-overs that need no window: who may be put
// on a line, a printed item on a line, a material row added by hand, and the fill of a delivery
// note from a ticket's product line. The target windows are reached by the caller through the
// window registry; these functions only write the datasets they are given.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace jobticket {

// Why a customer may not be put on a ticket line: a finished ticket not delivered or a delivery
// not invoiced for too long (options YbszCbm19/20, YbszCbm22/23), then receivables due (YbszCbm1)
// or above the customer's warning amount (YbszCbm2) as of ReconciliationDate(loginDate,
// reconcileDay). Empty when the customer may be taken; with YbszCbm1 and YbszCbm2 off no
// receivable is asked for.
QString LineCustomerRefusal(db::Connection &con, const QString &customerId, const QDate &loginDate, int reconcileDay);

// A customer of the catalogue on the current line: id, and its English name, else its name.
void PutLineCustomer(db::Connection &con, db::DataSet &lines, const QString &customerId, const QString &customerName);

// A printed item of the catalogue on the current line (Base_CpName): code, name, size, unit, the
// item's fstr1 and fstr3, and the customer's price for it on makeDate. False when the item is
// missing (nothing written).
bool PutLineItem(db::Connection &con, db::DataSet &lines, const QString &itemId, const QDate &makeDate);

// The order key of a material row added by hand: one above the ticket's highest (1 for the
// first), so two rows added within one second never share a key.
int NextMaterialOrder(db::Connection &con, const QString &ticket);

// What the delivery push needs besides the datasets.
struct DeliveryContext
{
    QDate loginDate;
    int reconcileDay = 0;
    QString customOption; // YbszCbm43: "工单号码", "手工单号" or anything else
};

// Fills a delivery note whose header is being inserted from one product line of a ticket
// (ticket and line: rows by lower-case column name): the header from the line's sales order or,
// without one, from the line's customer; the settlement date of those terms; the currency and
// its rate (1 when the rate is 0); one appended, posted line with what is still to deliver (the
// remainder at the line's price when part was delivered, else the line's own amount) and its
// tax; the references to the ticket and the totals.
void FillDeliveryFromTicketLine(db::Connection &con, const QVariantMap &ticket, const QVariantMap &line,
                                db::DataSet &note, db::DataSet &noteLines, const DeliveryContext &ctx);

// A ticket's header and one of its product lines (by line order), rows by lower-case name; empty
// when missing.
QVariantMap TicketHeaderRow(db::Connection &con, const QString &ticket);
QVariantMap TicketLineRow(db::Connection &con, const QString &ticket, int lineOrder);

} // namespace jobticket

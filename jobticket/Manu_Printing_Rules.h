#pragma once
// The job ticket's rules that need no window: the route text and the count of named process
// rows rebuilt at every save, the bill kind of the radios, and the server commands the ticket
// window runs (delete every ticket row, copy another ticket's parts and process rows).
#include "core/ColumnMap.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace jobticket {

inline const QString BillKindProduction = QStringLiteral("工单");
inline const QString BillKindProof = QStringLiteral("打样");
inline const QString BillKindMakeUp = QStringLiteral("补单");

struct RouteText
{
    QString flow;      // "工作流程"
    int namedRows = 0; // prepress and post-press rows with a process name
};

// The route: each prepress process name not yet found anywhere in the text (a name contained
// in a longer one already there is not added again), each followed by two blanks; "印刷  " once
// when the ticket has printing rows; then the post-press names the same way. Names are taken
// trimmed; rows count whether or not their name was added.
RouteText BuildRouteText(const QStringList &prepress, int printingRows, const QStringList &postpress);

// The route of a stored ticket: its prepress and post-press rows in part order, its printing rows.
RouteText StoredRouteText(db::Connection &con, const QString &ticket);

// The kind a stored value shows: "工单" and "打样" themselves, anything else "补单".
QString BillKindShown(const QString &stored);

// Whether a header row holds the number.
bool TicketExists(db::Connection &con, const QString &ticket);

// Deletes every row of the number in every ticket table (none is fine). The server refuses an
// audited ticket and one a delivery names. Runs in the caller's transaction when there is one.
void DeleteTicketRows(db::Connection &con, const QString &ticket);

// Appends the parts and process rows of ticket source to ticket target (copy-from "工艺单").
void CopyTicketContent(db::Connection &con, const QString &source, const QString &target);

// The product-line columns the typing rules know: "生产", "单价" and "金额".
enum class ProductColumn { Quantity, Price, Amount, Other };
ProductColumn ProductColumnOf(const QString &field);

struct ProductLine
{
    double quantity = 0;     // fdblProductQuantity
    double price = 0;        // fdblProductPrice
    double amount = 0;       // FdblProductMoney
    double lastQuantity = 0; // Fdbl5, the production quantity as last typed
};

struct ProductTyping
{
    QString editorText;   // the cell text after "。" became "."
    bool changed = false; // the line took new values
    bool refused = false; // the text is no number: the line keeps its values
};

// What the text of a typed cell does to its product line, which holds the values before the
// key. A text ending in "." is still being typed and one that is no number changes nothing; an
// emptied cell counts as 0. A value that differs from the line's: quantity and last quantity :=
// RoundPrice(typed), amount := RoundMoney(quantity x price); price := RoundPrice(typed), amount
// := RoundMoney(quantity x price); amount := RoundPrice(typed) and, with a quantity, price :=
// RoundPrice(amount / quantity).
ProductTyping TypeProductLine(ProductLine &line, ProductColumn column, const QString &text);

// The product line's figures as a line dataset holds them, and written back.
ProductLine ReadProductLine(const db::DataSet &lines);
void WriteProductLine(db::DataSet &lines, const ProductLine &line);
// The value of the typed column as before holds it (the grid writes each key into the record
// before the rules see it).
void TakeColumnFrom(ProductLine &line, const ProductLine &before, ProductColumn column);

// The declaration of the ticket's working product-line table.
QStringList ProductLineTable();

// The five sets of a ticket, each read by its number (:gzd) in stored order.
enum class TicketSet { Parts, Materials, Prepress, Printing, PostPress };
QString TicketSetSql(TicketSet set);

// Whether a delivery line names the ticket itself.
bool TicketDelivered(db::Connection &con, const QString &ticket);
// Whether output rows (piece wages) are reported on the ticket.
bool TicketOutputReported(db::Connection &con, const QString &ticket);
// What keeps a stored ticket from being deleted: a delivery of the order it was made from (when
// made from one), a delivery line naming it, reported output, or another follow-up bill naming it
// (TicketFollowUpRefusal); empty when nothing does.
QString TicketDeleteRefusal(db::Connection &con, const QString &ticket, const QString &order);
// A printed ticket's product lines are the super user's to change.
bool PrintedLinesLocked(const db::DataSet &master, bool superUser);

// Copy-from "销售订单": an order line's columns on the new product line, and the order header's.
const docform::ColumnMap &OrderLineToTicketLine();
const docform::ColumnMap &OrderToTicketLine();
// Fills the current (appended) ticket line from a picked order line and its order: the mapped
// columns, the price the order's amount gives, the customer's name (the window passes the
// customer's English name when there is one) and the order's line it came from. Returns that
// line's number in the order.
QString FillTicketLineFromOrder(db::DataSet &d, const QVariantMap &orderLine, const QVariantMap &order,
                                const QString &customerName);
// Why the customer's order may not be copied while the options block customers with overdue open
// items: finished tickets not delivered (YbszCbm19, days YbszCbm20) or deliveries not invoiced
// (YbszCbm22, days YbszCbm23). Empty when it may.
QString OverdueRefusal(const QString &customerId);

// The sample picture of a printed item's card (found false when it has no card or a card without
// a picture), and a new one put into its card.
QByteArray SamplePicture(db::Connection &con, const QString &item, bool *found);
void StoreSamplePicture(db::Connection &con, const QString &item, const QByteArray &jpeg);

// The customer's salesman (Fstrobligate2), or an empty text.
QString CustomerSalesman(db::Connection &con, const QString &customerId);

// Part names of a ticket in stored order, blanks skipped.
QStringList TicketPartNames(db::Connection &con, const QString &ticket);

// The ticket's amount: its lines' money (FdblProductMoney), rounded.
double TicketLinesMoney(const db::DataSet &lines);

// A new ticket's own defaults, after every bill's (number, maker, open state): made and checked
// at `made`, a production ticket ("工单"), the four option ticks off and FBIT5 on.
void NewTicketDefaults(db::DataSet &ticket, const QDateTime &made);
// What a save takes into the header from the product lines (at least one): the customer, its
// name and the sales order of the last line, the amount the lines' sum.
void TakeHeaderFromLines(db::DataSet &ticket, const db::DataSet &lines);

// True when the user put anything into the product line at `row` (a customer, an item, a size,
// a figure, a date or a remark): such a line is stored with the ticket, an untouched one is not.
bool TicketLineStarted(const db::DataSet &lines, int row);

} // namespace jobticket

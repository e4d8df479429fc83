#pragma once
// The simple edition's job ticket without a window: every statement it runs (values bound), the
// arithmetic of its lines, totals and route text, and the figures its hand-over gives the
// delivery note, the requisition and the finished-goods receipt.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace simpleticket {

// ---- tables and statements ----

// The declaration of the line grid's working table (the lines as the window holds them).
QStringList LineTable();
// The post-press rows of one ticket (":gzd"), in the order they print (by part).
QString PostPressStatement();
// The stored header and lines of one ticket (":no"), the lines in their order.
QString TicketHeaderStatement();
QString TicketLinesStatement();
// The rows of a drop-down list by its tag (1 payment terms, 2 and 3 parts, 5 delivery methods,
// 6 prepress and 7 printing processes); empty for another tag.
QString DropDownStatement(int tag);
// The purchase sizes offered by the material size columns: name, width, length.
QString PurchaseSizesStatement();
// Whether a header row holds the number.
bool TicketStored(db::Connection &con, const QString &no);
// Removes what the six ticket tables hold under the number (rows an abandoned ticket left).
void ClearTicketRows(db::Connection &con, const QString &no);
// The customer's salesman (`Fstrobligate2`).
QString CustomerSalesman(db::Connection &con, const QString &customerId);
// The last audited delivery price of the item to the customer; 0 when there is none.
double LastDeliveredPrice(db::Connection &con, const QString &customerId, const QString &itemId);
// The process's dispatch mode (`gxprice.fstr4`) for the name and variant.
QString ProcessDispatchMode(db::Connection &con, const QString &process, const QString &variant);
// Inside the save's transaction, after lines and post-press rows are written: each line's total
// is its four costs and what the post-press rows of its part cost.
void StoreLineTotals(db::Connection &con, const QString &no);

// The number a new ticket is stored under: its insert number unless a stored ticket took it
// meanwhile, then the next free one.
QString NumberForSave(db::Connection &con, const QString &insertNumber);

// A delivery note names the ticket (any note; `auditedOnly`: an audited one), its number or empty.
QString DeliveryNaming(db::Connection &con, const QString &ticket, bool auditedOnly);

enum class DeleteResult { Deleted, Gone, Delivered, Finished, FollowedUp };
// Deletes an open ticket that no delivery note and no other follow-up bill names
// (TicketFollowUpRefusal: FollowedUp), with its six sets and a log row, in one transaction that
// checks them again.
DeleteResult DeleteTicket(db::Connection &con, const QString &no, const QString &logText);

// ---- arithmetic ----

// The route text of the post-press processes in their order: each name followed by two blanks,
// unless the text holds it already.
QString RouteText(const QStringList &processes);

// The number of a new post-press row: the time of day as hhmmss, unless a row of the ticket holds
// it already (a second row in the same second), then the highest number held + 1. A ticket's
// rows have numbers of their own: outsourcing lines name a row by its ticket and number.
int NewPostPressOrder(int timeOfDay, const QList<int> &held);

// Material sheets of a line: (press sheets + spoilage) / cuts, rounded; none without cuts.
std::optional<double> MaterialSheets(double pressSheets, double spoilage, double cuts);

// The typing rule of the sheet columns: the editor's text with full-width stops made dots, and
// the number it holds once it is a complete number (a trailing "." or a lone sign is not yet).
struct TypedFigure
{
    QString text;
    std::optional<double> value;
};
TypedFigure ReadTypedFigure(const QString &editorText);

struct CostTotals
{
    double film = 0, paper = 0, printing = 0, varnish = 0, total = 0;
};
// The header's cost totals from the lines' footer sums and the post-press rows' amounts: the
// ticket total leaves the varnishing out.
CostTotals TicketTotals(double film, double paper, double printing, double varnish, double postPress);

// The part heading of each post-press print row: the part text before its first "-", where the
// part differs from the row before (always on the first row); empty elsewhere.
QStringList PartHeadings(const QStringList &parts);

// ---- hand-over ----

// The audited delivery note that delivered the item of the ticket already, its number or empty.
QString AuditedDeliveryOf(db::Connection &con, const QString &ticket, const QString &itemId);
// The requisition (blue) that drew the material for the ticket already, its number or empty.
QString RequisitionOf(db::Connection &con, const QString &ticket, const QString &materialId);
// The customer card's row (empty when there is none).
QVariantMap CustomerCard(db::Connection &con, const QString &customerId);
// The material's stock row (warehouse) and units.
QVariantMap MaterialStockRow(db::Connection &con, const QString &materialId);
QVariantMap MaterialUnits(db::Connection &con, const QString &materialId);
// Stock on hand of the material in the cutting size; 0 when none.
double StockOnHand(db::Connection &con, const QString &size, const QString &materialId);

// A requisition line's quantity in the stock unit from the cutting size and the sheets.
struct RequisitionQuantity
{
    std::optional<double> quantity; // empty: left empty (no conversion possible)
    QString size;                   // the size with "。" made "."
    QString sheetUnit;              // replaced sheet unit, when the rule gives one
    bool stop = false;              // a malformed size: no quantity for this line
};
RequisitionQuantity RequisitionQty(const QString &unit, const QString &size, double sheets, double factor,
                                   bool adhesiveInMm);

// A delivery line's figures from a ticket line.
struct DeliveryFigures
{
    double quantity = 0, price2 = 0, price = 0, priceNoTax = 0, money = 0, baseMoney = 0, tax = 0, baseTax = 0;
};
DeliveryFigures DeliveryLine(double lineQuantity, double delivered, double price, double lineMoney, double taxRate,
                             double exchangeRate);

// A ticket line's amount as the hand-over reads it: the stored amount of a line taken from a
// sales order, else quantity times price (the ticket window keeps a typed line's price only).
double LineAmount(double quantity, double price, double storedMoney);

} // namespace simpleticket

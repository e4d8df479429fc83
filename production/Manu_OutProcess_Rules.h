#pragma once
// The outsourcing order's rules that need no window: what a typed cell does to its line (price,
// sheets, size, quantity, amount), the line and total recalculation, the lines taken from
// job-ticket process rows, and the simple edition's audit bookkeeping of the ordered marks.
#include "core/ColumnMap.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db
struct BillAuditRequest;

namespace outprocess {

// The line columns the typed-cell rules know.
enum class Column { Price, Sheets, Style, Quantity, Money, Other };
Column ColumnOfField(const QString &field);

struct Line
{
    double price = 0;     // fdblProductPrice
    double quantity = 0;  // fdblProductQuantity
    double amount = 0;    // fdblProductMoney
    double sheets = 0;    // fdblFaliaoQuantity
    double delivery = 0;  // fdblJiaoHuoQuantity (the ticket's quantity)
    double baseMoney = 0; // Fdbl1: price x quantity before the exchange rate
    QString style;        // fstrProductStyle
    QString unit;         // fstrProductUnit
};

struct Totals
{
    double beforeDiscount = 0; // fdbl1
    double other = 0;          // fdbl2
    double discountRate = 0;   // fdbl3
    double discount = 0;       // fdbl4
    double total = 0;          // fdblWbMoney
};

// Width and length of a size "W*L" ("。" read as "."). False when there is no "*", when
// the length is empty or when either part is not a number: the area rules then stop.
bool SplitSize(const QString &size, double &width, double &length);

struct KeyOutcome
{
    QString editorText; // the cell text after "。" became "."
    bool changed = false;      // the line took new values
    bool recalculate = false;  // the line recalculation (and totals) follows
};

struct Edition
{
    bool simple = false;
    QString adhesiveUnit; // simple edition: "mm" divides the sheets area by 1000000, else 10000
};

// The rules after a key in a cell of the given column with the cell's text. The line keeps the
// typed value of its column; the other columns take what the rule computes.
KeyOutcome KeyUp(Line &line, Column column, const QString &text, const Edition &edition);

// The line's figures as the line dataset holds them, and written back. The typed column is
// written as the rules left it: the grid cannot store a text such as "12。5" itself and keeps
// the last number it could read.
Line ReadLine(const db::DataSet &lines);
void WriteLine(db::DataSet &lines, const Line &line);

// Line money: base money = RoundMoney(price x quantity); amount = RoundMoney(base / rate). A zero
// rate leaves the amount as it was.
void RecalcLine(Line &line, double rate);
// Totals after a line recalculation: before-discount = RoundMoney(sum of the other lines that name
// a job ticket + this amount), discount and total from it.
void RecalcTotals(Totals &totals, double otherLinesSum, double lineAmount);
// Totals at save: before-discount = the sum of all amounts rounded to cents; total = other +
// before-discount - discount (not rounded).
void SaveTotals(Totals &totals, const QList<double> &amounts);

// The declaration of the order's working line table (full edition).
QStringList LineTable();

// Copy-from "未发外列表": a row of the list of outsourced processes not yet ordered
// (SP_SCGL_Rpt_GetPgInfo) to a new order line; price, sheets and size are not taken.
const docform::ColumnMap &PendingProcessToLine();
// Copy-from "工艺单" (simple edition): a row of the job-ticket process picker to a new line; the
// line's state starts at 0 and its part group is the part up to its first "-" (PartBase).
const docform::ColumnMap &TicketProcessToLine();
// The supplier picked as "加工单位" to the order's header; the payment month and days are
// rounded and the currency is worked out from the supplier's, which the window does.
const docform::ColumnMap &SupplierToOrder();
// A payment-terms row of the simple edition's drop-down to the order's header.
const docform::ColumnMap &PayTermsToOrder();
// An audited job-ticket line ("印件名称" of the simple edition) to the current line.
const docform::ColumnMap &TicketLineToLine();

// The order line columns taken from one row of the list of outsourced processes not yet ordered,
// by PendingProcessToLine.
QVariantMap LineFromProcessRow(const QVariantMap &row);
// The simple edition: the line columns from one row of the job-ticket process picker.
QVariantMap LineFromTicketProcessRow(const QVariantMap &row);
// A part name up to its first "-" (the whole name without one).
QString PartBase(const QString &part);
// The quantity a line pulled from a process row takes when the row carries none of its own (a
// part made outside as a whole has no priced quantity): the part's quantity ("部件数量") on the
// ticket, 0 when the ticket has no such part.
double PartQuantity(db::Connection &con, const QString &ticket, const QString &part);

// The pick-up modes of the simple edition's drop-down ("提货方式").
QString PickUpModesSql();
// The payment terms of the simple edition's drop-down ("付款条款").
QString PayTermsSql();
QVariantMap PayTermsParams();
// Audited production job-ticket lines, newest ticket first.
QString AuditedTicketLinesSql();
QVariantMap AuditedTicketLinesParams();

// Installs the bookkeeping and the approval figures of the order.
void InstallOutProcessRules();

} // namespace outprocess

#pragma once
// The outsourcing receipt's rules that need no window: the receipt header and lines taken from an
// audited outsourcing order (push and pull), the settlement date of its payment terms, what a
// typed cell does to its line, the line and total money, the discount, the save totals, and the
// statements of its lists and look-ups.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
}

namespace outrec {

// The kind text that tells an outsourcing receipt from a purchase receipt in IWarehouseMaster.
inline const QString ReceiptKind = QStringLiteral("发外入库");

// The declaration of the receipt's working line table (its rows are kept in memory).
QStringList ReceiptLineTable();

// An exchange rate of 0 (or none) counts as 1.
double EffectiveRate(double rate);

// The settlement date of a payment term: "按单据付款" counts the days from the login date; any
// other mode takes day `days` of the month `months` months on (one more when withReconcileDay and
// the login day is past the reconciliation day); a day that month lacks gives its last day. An
// empty or non-numeric reconciliation day moves nothing.
QDate SettlementDateOf(const QString &mode, double months, double days, const QDate &loginDate,
                       bool withReconcileDay, const QString &reconcileDay);

// The order number's tail in a memo: its last six characters as a number when they are all
// digits ("000105" gives "105"), otherwise as they stand.
QString MemoTail(const QString &orderNo);

// The receipt header from an order master row (columns by lower-case name): supplier, contact,
// purchaser, shipper, source order, payment terms and settlement date, reference number,
// currency, memo "<memo> 基于发外加工 <tail>" and the order's totals. Keys are receipt columns.
QVariantMap HeaderFromOrder(const QVariantMap &order, const QDate &loginDate, const QString &reconcileDay);

// The supplier's tax code and rate (0 and empty when the supplier has no row).
struct SupplierTax
{
    QString code;
    double rate = 0;
};
SupplierTax SupplierTaxOf(db::Connection &con, const QString &supplierId);

// One receipt line from an order line row (columns by lower-case name): the open quantity, the
// supplier's tax, the prices and the amounts at the receipt's exchange rate. The amount with tax
// of a partly received line is open quantity x price, rounded when `rounded` (the pull), kept
// as it falls otherwise (the push). Keys are receipt line columns.
QVariantMap LineFromOrderLine(const QVariantMap &orderLine, const SupplierTax &tax, double rate, bool rounded);

// The order's master row, and its lines (all of them, or those numbered in `lines`, in order).
QVariantMap OrderMaster(db::Connection &con, const QString &wxd);
QList<QVariantMap> OrderLines(db::Connection &con, const QString &wxd, const QList<int> &lines = {});

// The figures of one receipt line.
struct Line
{
    double price = 0;    // fdblProductPrice, with tax
    double netPrice = 0; // fdblbhsPrice
    double quantity = 0; // fdblProductQuantity
    double amount = 0;   // fdblWBMoney, with tax, bill currency
    double base = 0;     // fdblProductMoney, base currency
    double taxRate = 0;  // fdblsl, percent
    double tax = 0;      // fdblslMoney
    double taxBase = 0;  // fdblslRMBMoney
    double sheets = 0;   // fdbl5
    QString style;       // fstrProductStyle
    QString unit;        // fstrProductUnit
};

enum class Column { Price, Amount, Quantity, Sheets, Style, NetPrice, Other };
Column ColumnOfField(const QString &field);

struct KeyOutcome
{
    QString editorText;       // the cell's text with "。" made "."
    bool changed = false;     // the line took new values
    bool recalculate = false; // the line money and the totals follow
};

// The rules after a key in a cell of the column with the cell's text; the line holds the values
// from before the key. Nothing changes while the text ends with "." or is not a number.
KeyOutcome KeyUp(Line &line, Column column, const QString &text);

// Line money: amount = RoundMoney(price x quantity), base = RoundMoney(amount x rate), tax
// contained in the amount = RoundMoney(amount x taxRate / (100 + taxRate)), its base likewise.
void RecalcLine(Line &line, double rate);
// The money that follows a line's amount with tax (base, tax and its base), the amount kept as it is.
void MoneyFromAmount(Line &line, double rate);
// A tax code chosen for the line: its rate, the price without tax and the money.
void ApplyTaxCode(Line &line, double taxRate, double rate);

struct Totals
{
    double beforeDiscount = 0; // fdbl1
    double other = 0;          // fdbl2
    double discountRate = 0;   // fdbl3
    double discount = 0;       // fdbl4
    double tax = 0;            // fdbl5
    double extraTax = 0;       // fdblFyS
    double total = 0;          // fdblWbMoney
    double billMoney = 0;      // fdblBillMoney
};
// After one line's recalculation: the other lines' amounts and taxes (lines with a ticket) plus
// this line's give the before-discount total and the tax; the discount follows its percent.
void RecalcTotals(Totals &t, double otherAmounts, double otherTaxes, const Line &line);
// The discount percent typed: the discount, each line's tax on its discounted amount, the totals.
void ApplyDiscountRate(Totals &t, double percent, QList<Line> &lines, double rate);
// The discount amount typed: the percent from it (kept when the before-discount total is 0), then
// as for the percent.
void ApplyDiscountAmount(Totals &t, double amount, QList<Line> &lines, double rate);
// At save: totals from all lines, the percent from the discount, the bill money at the rate.
void SaveTotals(Totals &t, const QList<Line> &lines, double rate);

// Statements of the window's lists and look-ups, values bound.
struct Statement
{
    QString sql;
    QVariantMap params;
};
// The pull's orders: audited, not closed orders of the supplier that still have an open line.
Statement OpenOrdersOf(const QString &supplierId, double tolerance);
// The lines of one order, as the pull's picker lists them.
Statement LinesOfOrder(const QString &wxd);
// The purchase tax codes of the line's drop-down (code, name, rate).
Statement TaxCodes();
// The payment terms of the "付款条款" drop-down (name, days, mode, months).
Statement PaymentTerms();
// The supplier's contacts for the contact and shipper drop-downs.
Statement ContactsOf(const QString &supplierId);
// The first receipt that names an order ("下查"); empty when none.
QString ReceiptOfOrder(db::Connection &con, const QString &wxd);
// Marks a printed receipt so that it can no longer be un-audited.
void MarkPrinted(db::Connection &con, const QString &rkd);
// Whether the receipt's print mark is stored.
bool IsPrinted(db::Connection &con, const QString &rkd);

// The figures of a receipt's line (the current one, or row `row`), and written back.
Line ReadReceiptLine(const db::DataSet &d, int row = -1);
void WriteReceiptLine(db::DataSet &d, const Line &line);

} // namespace outrec

#pragma once
// The delivery note's rules that need no window: line and header arithmetic, the running
// numbers, the stock check and the simple edition's audit bookkeeping. The note window, the
// pushes into it and the benchmarks use them.
#include "core/ColumnMap.h"
#include "sales/Market_Order_Rules.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
class DataSet;
} // namespace db
struct BillAuditRequest;

namespace delivery {

// The figures of one delivery line (columns of OWarehouseDetail). Price and base amount are in
// the base currency, amount and tax in the bill's currency; with a rate of 1 they agree.
struct LineFigures
{
    double quantity = 0;   // fdblProductQuantity
    double price = 0;      // fdblProductPrice, with tax
    double priceNoTax = 0; // Fdbllength
    double taxRate = 0;    // fdblsl, percent
    double money = 0;      // fdblProductMoney, with tax, bill currency
    double baseMoney = 0;  // Fdbl1 (simple edition Fddbl1)
    double tax = 0;        // Fdbljs, bill currency
    double baseTax = 0;    // line fdbl3 = rate x Fdbljs
};

// Quantity, price or tax code changed: base amount = quantity x price, amount = base / rate,
// tax from the amount. A rate of 0 changes nothing (false).
bool ApplyPriceRule(LineFigures &f, double rate);
// Amount changed: base amount = rate x amount, price = base / quantity at the places that give
// the base amount again (PriceOfAmount; kept when the quantity is 0), tax from the amount.
bool ApplyAmountRule(LineFigures &f, double rate);
// The price without tax at the line's rate (not rounded).
double PriceWithoutTax(double price, double taxRate);
// The tax contained in an amount at a tax rate, after a discount rate in percent.
double TaxOf(double money, double taxRate, double discountRate = 0);

// Header figures (columns of OWarehouseMaster): the order's totals, whose line-sum rule
// (sales::ApplyLineSums) the note follows while lines are typed.
using Totals = sales::OrderTotals;

// The discount rate typed (the line taxes are then recomputed by the caller with TaxOf).
void ApplyDiscountRate(Totals &t, double rate);
// The discount amount typed; a zero total before discount keeps the rate.
void ApplyDiscountAmount(Totals &t, double amount);
// The total after discount typed.
void ApplyTotalAfterDiscount(Totals &t, double moneySum, double total);
// After the line taxes were recomputed for a discount edit: the tax total; with
// afterAmount the total after discount excludes the other charges (as the discount-amount edit).
void ApplyDiscountTaxes(Totals &t, double taxSum, bool discountAmountEdit);
// At save: totals from the line sums; the rate follows the discount; the base total.
void ApplySaveTotals(Totals &t, double moneySum, double taxSum, double rate);

// A number typed into the line grid: "。" counts as "."; std::nullopt while the text waits for
// more input (ends with "." or is a lone sign); text that is no number reads as 0.
std::optional<double> ParseTypedNumber(const QString &text);

// ---- running numbers ----

// The next per-customer number (5 digits) and per-sales-kind number (6 digits), drawn inside the
// caller's transaction under a lock per customer or kind: the largest digit-only value plus one,
// "00000"/"000000" for the first. A full range is refused (db::DbError), never wrapped.
QString NextCustomerNumber(db::Connection &con, const QString &customerId, const QString &exceptNote = QString());
QString NextKindNumber(db::Connection &con, const QString &kind, const QString &exceptNote = QString());

// ---- stock check ----

struct StockLine
{
    QString srcType; // "GZD", "YWD" or empty
    QString srcId;   // FstrSrcId
    QString item, style, define;
    double quantity = 0;
    double gift = 0;
    double money = 0;
    int row = 0; // the grid's line number (from 1), 0 where not read from a grid
};

enum class StockRule {
    Full,   // "GZD" lines against the ticket line (quantity + gift), the rest against product stock
    Simple, // lines with a source against the ticket line (quantity alone); no product stock
};

// A line the stock does not cover: its index, what the lines of its key need together and what
// covers them (the ticket line's undelivered quantity, else the finished-goods stock).
struct ShortLine
{
    int index = -1;
    double need = 0;
    double have = 0;
    bool fromTicket = false;
};
// The first line whose quantity the stock does not cover, lines of one key counting together;
// std::nullopt when all pass. Two statements in all, whatever the number of lines.
std::optional<ShortLine> FirstShort(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule);
std::optional<int> FirstShortLine(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule);
// The refusal of a save for a short line, empty when none is: always checked in the full edition,
// in the simple one while option YbszCbm51 asks for it. It names the note (billNo, when it has
// one), the line, its item, the quantity and what covers it, as the audit's refusal does.
QString ShortOnSave(db::Connection &con, const QList<StockLine> &lines, const QDate &day, bool simple,
                    const QString &billNo = QString());
// The text of that refusal.
QString ShortRefusal(const QString &billNo, const QList<StockLine> &lines, const ShortLine &s);
// The index of the first line with an amount of 0, if any.
std::optional<int> FirstZeroAmountLine(const QList<StockLine> &lines);

// ---- simple edition ----

// The simple edition's copy of a note ("复制"): a new number, open, unaudited, unprinted, not
// voided, without running numbers, nothing invoiced or returned. Empty when the note is missing.
QString CopyNote(db::Connection &con, const QString &billNo, const QString &makePerson);

// ---- what the note window reads and writes ----

// The lines' working table, in the order of the stored table's columns. The invoiced and
// returned quantities (fstrobligate1, Fdblwidth) are the server's and never written by the window.
QStringList LineTableDeclaration();
// The line column of the amount in the base currency: Fddbl1 in the simple edition, Fdbl1 otherwise.
QString BaseMoneyField(bool simple);

// Rows read by key, columns by lower-case name; empty when there is none.
QVariantMap CustomerRow(db::Connection &con, const QString &customerId);
QVariantMap PrintedItemRow(db::Connection &con, const QString &itemId);
QVariantMap OrderRow(db::Connection &con, const QString &orderNo);

// The customer's tax group (fstrCWTaxGroup) and rate (fdbl5, rounded as a quantity).
struct CustomerTax
{
    bool found = false;
    QString group;
    double rate = 0;
};
CustomerTax CustomerTaxOf(db::Connection &con, const QString &customerId);
// The tax rate of a job-ticket line (its Fdbl6); 0 when the line is missing or has none.
double TicketLineTaxRate(db::Connection &con, const QString &ticket, const QVariant &line);

// An audited note keeps its lines and figures: only the telephone and the remark are written.
void StoreAuditedEdits(db::Connection &con, const QString &noteNo, const QVariant &phone, const QVariant &remark);
// Inside the save's transaction, after the header row is written: the per-customer number (when
// asked) and the per-kind number (when the note has a kind and no number yet) drawn and stored.
void StoreRunningNumbers(db::Connection &con, const QString &noteNo, const QString &customerId, const QString &kind,
                         bool customerNumber, bool kindNumber);
// Marks the note voided while the stored note is unaudited; false when it was not written.
bool MarkVoided(db::Connection &con, const QString &noteNo, bool simple);

// The note picker's list where delivery notes are not installed: empty, of the same leading columns.
QString NoNotesStatement();
// The job tickets a note of :customer may copy: audited work orders not fully delivered.
QString OpenTicketsStatement();
// The drop-down lists by tag (1 contact, 2 salesman, 3 payment terms, 4 invoice-to, 5 sales kind,
// 6 consignee, 7 the line's tax code, 10 ship-to, 11 delivery mode) for a customer; an empty
// statement for a tag without a list.
struct ListStatement
{
    QString sql;
    QVariantMap params;
};
ListStatement ListOf(int tag, bool simple, const QString &customerId);

// ---- copies into the note ----

// A sales order line into a note line ("销售订单"); the quantities and amounts follow
// AppendOrderLines: what is left of a partly delivered line, else the line's own amounts.
extern const docform::ColumnMap OrderLineToNoteLine;
extern const docform::ColumnMap OrderLineAmountsToNoteLine;
// The order's header into the note's ("销售订单"), and the order's terms the job-ticket copy takes.
// The note's totals are not copied: they follow the lines taken (TakeCopiedSums).
extern const docform::ColumnMap OrderToNote;
extern const docform::ColumnMap OrderTermsToNote;
// A job-ticket row into a note line ("工艺单"); the full edition also takes the batch, tax code,
// remark and manual number.
extern const docform::ColumnMap TicketRowToNoteLine;
extern const docform::ColumnMap TicketRowDetailsToNoteLine;
// A printed item into the current line.
extern const docform::ColumnMap PrintedItemToNoteLine;

// Appends a line for each ticked order line (rows by lower-case name) after dropping the lines
// without an item; rate is the note's exchange rate.
void AppendOrderLines(db::DataSet &lines, const QString &orderNo, const QList<QVariantMap> &rows, double rate, bool simple);
// The order named as the note's source ("YWD" and its number, the remark saying so); a new note
// takes the order's per-customer number.
void NameOrderSource(db::DataSet &header, const QVariantMap &order, const QString &orderNo);
// Appends a line for each ticked job-ticket row, filling a blank last line first. userValue is the
// option saying what the line's user-defined item holds ("工单号码", "手工单号").
struct TicketCopy
{
    QString orderNo;    // the first row's sales order
    QString lastTicket; // the last row's ticket
    QString remark;     // "基于工单,ticket,订单order,…"
};
TicketCopy AppendTicketLines(db::Connection &con, db::DataSet &lines, const QList<QVariantMap> &rows, double rate, bool simple,
                             const QString &userValue);
// A customer into the note's header (strings trimmed): name, salesman, telephone, contact,
// address, delivery mode, payment terms and the settlement date from them, the currency and its
// rate (1 when it has none); the full edition also takes the bank, invoice and payment-mode
// columns. False when the customer is missing.
bool TakeCustomer(db::Connection &con, db::DataSet &header, const QString &customerId, bool simple);
// The settlement date of the header's payment terms on the login date.
void ApplySettlementDate(db::DataSet &header, bool withReconcileDay);
// A new note's defaults: zero totals, not voided, rate 1; the simple edition dates it now.
void NewNoteDefaults(db::DataSet &header, bool simple, const QDate &loginDate);
// The simple edition's new note opens on one blank line (a note already holding lines keeps them).
void OpenOnBlankLine(const db::DataSet &header, db::DataSet &lines, bool simple);
// The required header field a save misses ("客户", "销售员", "付款条件"); empty when none.
QString MissingOnSave(const db::DataSet &header);
// Which copy-from sources the options offer: options YbszCbm11 (orders), YbszCbm12 (tickets) and
// YbszCbm40 (receipts) each keep only their source, a later one winning; the simple edition offers
// tickets alone, which YbszCbm11 and YbszCbm40 hide and YbszCbm12 shows.
struct CopySources
{
    bool orders = true, tickets = true, receipts = true;
};
CopySources OfferedCopySources(bool simple);

// The rate of an output-tax code (the codes the tax-code list offers); none when the code is not one.
std::optional<double> OutputTaxRate(db::Connection &con, const QString &code);

// The customer's tax group and rate into the current line when it has no tax code (full edition).
void TakeCustomerTax(db::Connection &con, const db::DataSet &header, db::DataSet &lines, bool simple);
// A printed item into the current line (appended to empty lines): its name, size, unit and
// batch; the full edition also the customer's tax, the user-defined item and the customer's
// contract price when there is one (without one the line keeps its own price), the simple
// edition the customer's tax rate when the line has none. False when the item is missing.
// repriced, when given: whether a contract price replaced the price of a line that has a
// quantity (its amounts are then to be worked again).
bool TakePrintedItem(db::Connection &con, const db::DataSet &header, db::DataSet &lines, const QString &itemId,
                     const QString &define, bool simple, bool *repriced = nullptr);
// A line as it is posted (full edition): the customer's list price for its quantity and the
// amount without tax.
void PriceLineAtPost(const db::DataSet &header, db::DataSet &line);

// What a picked row of a drop-down list (by tag, as ListOf) writes into the note: the header's
// columns, the current line's for the tax code (7). Empty for a tag without a list.
const docform::ColumnMap &ListRowToNote(int tag);

// ---- figures typed or copied, on the note's data ----

// Whether a line column is one of the typed figures (quantity, price, amount, price without tax).
bool IsTypedFigureColumn(const QString &field);
// A figure typed into the current line: the price without tax follows a price, the price a price
// without tax. True when the amount was typed (the amount rule then applies), false for the price rule.
bool TakeTypedFigure(db::DataSet &lines, const QString &field, double value);
// The header's totals by the line sums while lines are typed (the line-sum rule).
void TakeLineSums(db::DataSet &header, double moneySum, double taxSum);
// After a copy from job tickets: totals from the sums; the discount rate follows a positive total.
void TakeCopiedSums(db::DataSet &header, double moneySum, double taxSum);
// At save: totals from the sums (ApplySaveTotals) at the header's rate.
void TakeSaveSums(db::DataSet &header, double moneySum, double taxSum);
// The discount rate (0), discount amount (1) or total after discount (2) typed into the header:
// the other figures follow, the typed one stays as typed; then each line's tax is recomputed on
// the discounted amount and the header's tax follows.
void TakeTypedHeaderFigure(db::DataSet &header, db::DataSet &lines, int which, double typed, double moneySum);

// The figures of the current line and back (the base amount column by edition).
LineFigures ReadLine(const db::DataSet &lines, bool simple);
void WriteLine(db::DataSet &lines, const LineFigures &f, bool simple);
// The note's lines as the stock check reads them (lines without an item left out).
QList<StockLine> StockLines(const db::DataSet &lines);

// Registers the note's audit bookkeeping (simple edition), approval figures and copy.
void InstallDeliveryRules();

} // namespace delivery

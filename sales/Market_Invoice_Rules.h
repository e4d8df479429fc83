#pragma once
// The sales invoice's rules that need no window: the line arithmetic, the invoice totals (while
// typing and at save), the open-quantity rule of delivery lines, the lines pulled from delivery
// notes, the billing units' check and the lines of the push into a receipt.
#include "core/InvoiceBillingUnits.h"
#include "core/InvoiceFigures.h"
#include "core/ColumnMap.h"
#include "sales/SalesDocument_Rules.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace invoice {

// The declaration of the lines' working table.
QStringList LineTableDeclaration();

// The line and header figures and the save's recomputation: core/InvoiceFigures.h.

// After a line recalculation or a pull: the discount rate drives the discount amount.
void ApplyTotals(InvoiceTotals &t, double totalSum, double taxSum);
// The discount rate typed: the amount follows, each line's tax takes the discount (lines with a
// zero total are left), then tax and total.
void DiscountRateTyped(InvoiceTotals &t, double rate, QList<InvoiceLine> &lines);
// The discount amount typed: the rate follows (left as it is while fdbl1 is 0), then the total,
// the other charges (fdbl2) kept in it.
void DiscountAmountTyped(InvoiceTotals &t, double amount);
// The total typed: the discount is what the line sum and the other charges exceed it by.
void TotalTyped(InvoiceTotals &t, double total, double totalSum);

// ---- delivery lines ----

// The tolerance as the shortest decimal text (1 gives "1", 0.95 gives "0.95").
QString ToleranceText(double tolerance);
// A delivery line may still be invoiced: round(delivered, 2) × tolerance > round(invoiced, 2) +
// round(returned, 2) and its tax rate is above 0.
bool IsOpenDeliveryLine(double delivered, double invoiced, double returned, double taxRate, double tolerance);

struct DeliveryLine
{
    double delivered = 0;  // fdblProductQuantity
    double invoiced = 0;   // fstrobligate1
    double returned = 0;   // Fdblwidth
    double price = 0;      // fdblproductprice
    double priceNoTax = 0; // FDBLLENGTH
    double localMoney = 0; // Fdbl1
    double taxRate = 0;    // fdblsl
};

// The invoice line of an open delivery line. severalNotes: more than one note was ticked, in
// which case the note's discount (percent) is folded into the price. The invoice's rate gives
// the invoice-currency figures. foldedDiscount tells whether the discount went into the price.
InvoiceLine PulledLine(const DeliveryLine &d, double noteDiscount, bool severalNotes, double rate, bool *foldedDiscount = nullptr);

// The open delivery notes of a customer, newest first (the picker's list statement; :customer
// and :tolerance bound).
QString OpenDeliveryNotesSql();
// The open lines of one note (:ckd and :tolerance bound), in line order.
QString OpenDeliveryLinesSql();

// ---- push into the receipt ----

using ReceiptLine = sales::ReceiptLine;
using ReceiptPush = sales::ReceiptPush;

// What the push of an audited invoice puts into a new receipt (sales::BuildReceiptPush of "SSD").
ReceiptPush BuildReceiptPush(db::Connection &con, const QString &invoiceNo, const QDate &loginDate);

// ---- the customer ----

// The customer's record as the invoice takes it (the rest is computed: terms, date, currency).
const docform::ColumnMap &CustomerToInvoice();
// The customer's opening balance still to be invoiced (CustomerINIT.fdblbalancesys), when above 0.
std::optional<double> OpeningBalanceToInvoice(db::Connection &con, const QString &customerId);

// ---- lines ----

// The printed item of the customer's catalogue (Base_CpName), texts trimmed; empty when unknown.
QVariantMap ReadPrintedItem(db::Connection &con, const QString &itemId);
// The picked printed item into the current line.
const docform::ColumnMap &PrintedItemToLine();

// The drop-down lists of the header and the lines: salesmen, the customer's contacts (:c the
// customer, :n the new-entry marker left out) and the output-tax codes (:t "销项税").
QString SalesmanListSql();
QString ContactListSql();
QString OutputTaxCodesSql();

// ---- the pull from delivery notes ----

// A delivery note's header (OWarehouseMaster); empty when there is none.
QVariantMap ReadDeliveryNote(db::Connection &con, const QString &noteNo);
// The note's open lines (OpenDeliveryLinesSql) in line order.
QList<QVariantMap> ReadOpenDeliveryLines(db::Connection &con, const QString &noteNo, double tolerance);
// The figures of a delivery line read by ReadOpenDeliveryLines.
DeliveryLine DeliveryLineFigures(const QVariantMap &row);
// What a pulled line takes over from the delivery line as it is, and from its note.
const docform::ColumnMap &DeliveryLineToLine();
const docform::ColumnMap &DeliveryNoteToLine();
// The payment terms the invoice takes from the note current in the picker.
const docform::ColumnMap &DeliveryNoteTermsToInvoice();
// The pull itself: empty lines are dropped and the open lines of the notes (in this order)
// appended; one note gives the invoice its discount rate, several fold each note's discount into
// its prices. termsNote gives the payment terms; the memo names the notes; the totals follow.
void PullDeliveryNotes(db::Connection &con, db::DataSet &header, db::DataSet &lines, const QStringList &notes,
                       const QString &termsNote, double tolerance);

// ---- navigation ----

// The first receipt made from the invoice; empty when there is none (or no receipt view).
QString ReceiptOfInvoice(db::Connection &con, const QString &invoiceNo);

// ---- the save of an audited invoice (the billing units: core/InvoiceBillingUnits.h) ----

// An audited invoice keeps everything but its invoice number: writes that alone. The number of
// rows written; 0 when the invoice is no longer audited.
int SaveAuditedInvoiceNumber(db::Connection &con, const QString &invoiceNo, const QVariant &manualId);

// ---- the figures on the bill's data sets ----

// A line's figures (the current line from its edit buffer, as the grid may not have posted it).
InvoiceLine ReadLine(const db::DataSet &lines, int row);
// The figures into the current line (put into edit state).
void WriteLine(db::DataSet &lines, const InvoiceLine &l);
InvoiceTotals ReadTotals(const db::DataSet &header);
// The figures the typing and the pull change: fdbl1, fdbl3, fdbl4, fdbl5 and fdblWbMoney (the
// header put into edit state when browsing).
void WriteTotals(db::DataSet &header, const InvoiceTotals &t);
// The sums of the line totals and taxes over the lines that name an item.
struct LineSums
{
    double total = 0;
    double tax = 0;
};
LineSums SumLines(const db::DataSet &lines);
// The totals after a line changed or lines were pulled: the sums (to four decimals when
// roundSums, as the grid's footers hold them) with the discount rate driving the amount.
void UpdateTotals(const db::DataSet &lines, db::DataSet &header, bool roundSums);
// The opening-balance line: one item at the balance, tax included, with the customer's rate.
InvoiceLine OpeningLine(double balance, double taxRate, double rate);
// The discount rate typed into the header: every line with a total takes it into its tax.
void TakeDiscountRate(db::DataSet &lines, db::DataSet &header, double discountRate);
// The save's recomputation on the lines that name an item, and the totals (fdblBillMoney too).
void RecomputeBillForSave(db::DataSet &lines, db::DataSet &header, bool redLetter);

// ---- the commands' effects on the bill ----

// A new invoice's defaults: made on the login date by the user, not void nor red-letter, every
// figure 0, no salesman code, rate 1.
void NewBillDefaults(db::DataSet &header, const QDate &loginDate, const QString &user);

// The customer's payment terms: months and day (rounded as quantities) and the settlement date.
void TakeCustomerTerms(db::DataSet &header, const QVariantMap &customer);
// A figure typed into the current line: quantity, price with tax or price without tax (field in
// lower case), stored rounded with the other price following; false for any other column.
bool TakeTypedLineFigure(db::DataSet &lines, const QString &field, double value);
// An output-tax code into the current line: its rate, and the price without tax from the price.
void TakeTaxCode(db::DataSet &lines, const QString &code, double taxRate);
// What an empty line takes from the line above (its tax rate follows, rounded).
const docform::ColumnMap &LineAboveToLine();
// The line above's item into the current line when it names none; false when nothing was copied.
bool CopyLineAbove(db::DataSet &lines);
// The opening-balance line ("QCQP", "期初欠票") replaces any the lines hold: into the first empty
// line, else a new one; none without a balance.
void PlaceOpeningLine(db::DataSet &lines, std::optional<double> balance, const sales::CustomerTax &tax, double rate);
// The header's discount amount or total typed (field in lower case); the discount rate is
// TakeDiscountRate. lineTotalSum is the lines' total as the grid's footer holds it.
void TakeTypedTotal(db::DataSet &header, const QString &field, double value, double lineTotalSum);

} // namespace invoice

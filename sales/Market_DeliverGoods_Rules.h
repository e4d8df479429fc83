#pragma once
// The delivery note's rules that need no window: line and header arithmetic, the running
// numbers, the stock check and the simple edition's audit bookkeeping. The note window, the
// pushes into it and the benchmarks use them.
#include "sales/Market_Order_Rules.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
}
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
// Amount changed: base amount = rate x amount, price = base / quantity (kept when the quantity is
// 0), tax from the amount.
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
};

enum class StockRule {
    Full,   // "GZD" lines against the ticket line (quantity + gift), the rest against product stock
    Simple, // lines with a source against the ticket line (quantity alone); no product stock
};

// The first line (index) whose quantity the stock does not cover, lines of one key counting
// together; std::nullopt when all pass. Two statements in all, whatever the number of lines.
std::optional<int> FirstShortLine(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule);
// The index of the first line with an amount of 0, if any.
std::optional<int> FirstZeroAmountLine(const QList<StockLine> &lines);

// ---- simple edition ----

// The simple edition's audit bookkeeping of a note, inside the audit's transaction: on audit a
// finished-goods opening row for each item of the customer that has none, and the ticket lines'
// delivered (FDBL3) and given (FDBL7) quantities up; on un-audit down again.
void ApplyDeliveryAuditEffects(db::Connection &con, const BillAuditRequest &request);

// The simple edition's copy of a note ("复制"): a new number, open, unaudited, unprinted, not
// voided, without running numbers, nothing invoiced or returned. Empty when the note is missing.
QString CopyNote(db::Connection &con, const QString &billNo, const QString &makePerson);

// Registers the note's audit bookkeeping (simple edition), approval figures and copy.
void InstallDeliveryRules();

} // namespace delivery

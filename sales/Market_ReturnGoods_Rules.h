#pragma once
// The sales return's rules that need no window: the line arithmetic, the header totals while
// typing and at save, the copy of an audited delivery note's lines (the open quantity after what
// was returned before) and header, the push of a whole note, and the statements the window runs.
#include "core/ColumnMap.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace salesreturn {

// The lines' working table (the stored table's columns are read from the database).
QStringList LineTableDeclaration();

// The figures of one return line (columns of ReOWarehouseDetail). Price and base amount are in
// the base currency, amount and tax in the bill's currency, as on the delivery note.
struct Line
{
    double quantity = 0;   // fdblProductQuantity
    double price = 0;      // fdblProductPrice, with tax
    double priceNoTax = 0; // fdblbhsPrice
    double taxRate = 0;    // fdblsl, percent
    double baseMoney = 0;  // fdblWBMoney = quantity x price
    double money = 0;      // fdblProductMoney = base money / rate
    double tax = 0;        // fdblslMoney, from the amount
    double baseTax = 0;    // fdblslRMBMoney = rate x tax
};

// The amount, tax and base tax from a base money already set. A rate of 0 divides nothing: the
// amount keeps what it was (the save refuses the missing rate).
void AmountsFromBase(Line &l, double rate);
// Quantity or price changed: base money = quantity x price, then the amounts.
void RecalcLine(Line &l, double rate);
// A figure typed: "fdblproductquantity", "fdblproductprice" or "fdblbhsprice" (the other price
// follows); false for any other field.
bool TakeTypedFigure(Line &l, const QString &field, double value);

// Header figures (columns of ReOWarehouseMaster).
struct Totals
{
    double fdbl1 = 0;         // lines before discount
    double fdbl2 = 0;         // additional charge
    double fdbl3 = 0;         // discount rate, percent
    double fdbl4 = 0;         // discount amount
    double fdbl5 = 0;         // tax
    double fdblFyS = 0;       // tax on the charge
    double fdblWbMoney = 0;   // total after discount, bill currency
    double fdblBillMoney = 0; // total, base currency
    double rate = 0;          // fdblRMBHL
};

// After a line edit: the sums of amount and tax; the discount rate drives the amount.
void ApplyLineSums(Totals &t, double moneySum, double taxSum);
// The discount rate typed: the amount follows, every line with an amount takes the discount into
// its tax, then tax and total.
void DiscountRateTyped(Totals &t, double rate, QList<Line> &lines);
// The discount amount typed: the rate follows (kept while there is nothing before discount),
// the lines' taxes with it; the tax, and the total with the additional charge (fdbl2) kept in it.
void DiscountAmountTyped(Totals &t, double amount, QList<Line> &lines);
// The total typed: the discount is what the lines' sum and the additional charge exceed it by.
void TotalTyped(Totals &t, double total, QList<Line> &lines);
// The save's totals from the line sums; the base-currency total.
void ApplySaveTotals(Totals &t, double moneySum, double taxSum);

// ---- the copy and the push from a delivery note ----

// A delivery line as the copy reads it.
struct DeliveryLine
{
    double delivered = 0;  // fdblProductQuantity
    double returned = 0;   // Fdblwidth
    double price = 0;      // fdblProductPrice
    double baseMoney = 0;  // Fdbl1
    double taxRate = 0;    // fdblsl
};
// The copied line: the open quantity when part was returned (amount at the line's price), else
// the delivered quantity and the note's own amount. A line fully returned gives 0, one returned
// beyond its delivery a negative quantity.
Line CopiedLine(const DeliveryLine &d, double rate);

// The note's line columns the copy and the push take as they are.
const docform::ColumnMap &NoteLineToReturnLine();
// The push also takes the note line's amounts.
const docform::ColumnMap &NoteLineAmountsToReturnLine();
// The note's currency (taken before the lines, whose amounts it divides).
const docform::ColumnMap &NoteCurrencyToReturn();
// The note's header after the lines: customer, terms, people, addresses, totals.
const docform::ColumnMap &NoteHeaderToReturn();

// The remark of a return drawn from a note: the note's remark, " 基于送货单 " and the note
// number's last six characters read as a number (kept as they are when not all digits), the
// note's remark cut to keep it within the return's 200 characters.
QString MemoFromNote(const QString &noteRemark, const QString &noteNo);

// The delivery notes the copy offers: audited, open for copying, of the customer (:customer).
QString ReturnableNotesSql();
// Every line of one note (:ckd), in line order.
QString NoteLinesSql();
QVariantMap ReadNote(db::Connection &con, const QString &noteNo);
QList<QVariantMap> ReadNoteLines(db::Connection &con, const QString &noteNo);

// Replaces the return's lines by the note's lines of the given line numbers (all when empty) and
// fills the header from the note. withReconcileDay: the settlement date takes the reconcile-day
// month as at customer choice (the push) or not (the copy). push: the full delivered quantity and
// the note's amounts (the push) instead of the open quantity (the copy).
void TakeNote(db::Connection &con, db::DataSet &header, db::DataSet &lines, const QString &noteNo, const QList<int> &lineNos,
              bool push, const QDate &loginDate);

// ---- the customer ----

// The customer's record into the return's header (the rest is computed: date, currency).
const docform::ColumnMap &CustomerToReturn();
// Months and day rounded as quantities, and the settlement date with the reconcile-day month.
void TakeCustomerTerms(db::DataSet &header, const QVariantMap &customer, const QDate &loginDate);
// The settlement date of the header's terms on the login date.
void ApplySettlementDate(db::DataSet &header, const QDate &loginDate, bool withReconcileDay);
// Currency code of the customer's currency name and its rate (1 when the rate reads 0).
void TakeCustomerCurrency(db::DataSet &header, const QString &currencyName);

// ---- the figures on the bill's data sets ----

Line ReadLine(const db::DataSet &lines, int row);
void WriteLine(db::DataSet &lines, const Line &l);
Totals ReadTotals(const db::DataSet &header);
void WriteTotals(db::DataSet &header, const Totals &t);
// Sums of amount and tax over the lines with an item code.
struct Sums
{
    double money = 0;
    double tax = 0;
};
Sums SumLines(const db::DataSet &lines);
// The header after a line changed.
void UpdateTotals(const db::DataSet &lines, db::DataSet &header);
// One of the three header figures typed ("fdbl3", "fdbl4", "fdblwbmoney"): the lines with an
// amount are recomputed and posted, then the header.
void TakeHeaderFigure(db::DataSet &lines, db::DataSet &header, const QString &field, double value);
// The save's recomputation of the header.
void RecomputeForSave(const db::DataSet &lines, db::DataSet &header);
// A new return's defaults: every figure 0, no currency.
void NewBillDefaults(db::DataSet &header);

// ---- statements of the window ----

QString SalesmanListSql();
QString ContactListSql();
QString OutputTaxCodesSql();

} // namespace salesreturn

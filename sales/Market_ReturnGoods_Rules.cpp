/*
 * Does the arithmetic and the data moves of a sales return. Amounts are worked on plain Line and
 * Totals values, which ReadLine, WriteLine, ReadTotals and WriteTotals carry to and from the data
 * sets. A line runs from quantity times price to base money, then through the exchange rate to the
 * bill's money, and the tax is taken out of that. The lines' sums then feed the header:
 * UpdateTotals derives the discount from its rate while the bill is edited, and RecomputeForSave
 * keeps the stored discount amount. TakeNote fills a return from a delivery note and depends on
 * its order: currency first, then lines, then the rest of the header.
 */
#include "sales/Market_ReturnGoods_Rules.h"
#include <algorithm>
#include "core/CarriedFigures.h"
#include "core/DocumentFields.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/LoginContext.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QDateTime>

using db::DataSet;
using docfields::num;
using docfields::str;

namespace salesreturn {

QStringList LineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#ReOWarehouseDetail] (ROW varchar(15), fintOrder int)")};
}

// ---------------------------------------------------------------- line arithmetic

void AmountsFromBase(Line &l, double rate)
{
    // With a rate of 7, base money of 791.00 becomes 113.00; at a tax rate of 13 that holds 13.00
    // of tax, or 91.00 in base currency. A rate of 0 leaves the money as it was.
    if (rate != 0)
        l.money = RoundMoney(l.baseMoney / rate);
    l.tax = RoundMoney(l.taxRate * l.money / (l.taxRate + 100));
    l.baseTax = RoundMoney(rate * l.tax);
}

// The base money has to be set first, because AmountsFromBase derives the other amounts from it. A
// quantity of 10 at 79.10 gives 791.00.
void RecalcLine(Line &l, double rate)
{
    l.baseMoney = RoundMoney(l.quantity * l.price);
    AmountsFromBase(l, rate);
}

// Expects the field name in lower case and answers false for one it does not handle. It sets the
// quantity and prices only, so the amounts are stale until RecalcLine has run.
bool TakeTypedFigure(Line &l, const QString &field, double value)
{
    // A tax rate of 13 gives a factor of 1.13: a typed price of 11.30 yields 10 without tax, and
    // 10 typed as the price without tax yields 11.30.
    const double factor = l.taxRate / 100 + 1;
    if (field == QLatin1String("fdblproductquantity")) {
        l.quantity = RoundQty(value);
        // Every figure of the line follows, the price without tax too (a line taken over from a
        // note may hold a wrong one).
        l.priceNoTax = NetPrice(l.price, l.taxRate);
    } else if (field == QLatin1String("fdblproductprice")) {
        l.price = RoundPrice(value);
        l.priceNoTax = l.price / factor;
    } else if (field == QLatin1String("fdblbhsprice")) {
        l.price = RoundPrice(factor * value);
        l.priceNoTax = RoundPrice(value);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- header totals

void ApplyLineSums(Totals &t, double moneySum, double taxSum)
{
    // The discount amount is derived again from its rate, so it grows and shrinks with the lines.
    // Lines of 1000, a rate of 10 and a charge of 50 in fdbl2 give a discount of 100 and a total
    // of 50 + 1000 - 100 = 950. The line sum and the discount must be set before the total uses
    // them.
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdbl4 = RoundMoney(t.fdbl3 * t.fdbl1 / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

namespace {
// Rewrites each line's tax as if its money were reduced by the discount: money of 113.00 at a tax
// rate of 13 and a discount of 10 gives 11.70 instead of 13.00. Lines without money keep the tax
// they have, and that still counts in the sum returned.
double discountedTaxes(QList<Line> &lines, double discount, double rate)
{
    double sum = 0;
    for (Line &l : lines) {
        if (l.money != 0) {
            l.tax = RoundMoney(l.taxRate * l.money * (1 - discount * 0.01) / (l.taxRate + 100));
            l.baseTax = RoundMoney(rate * l.tax);
        }
        sum += l.tax;
    }
    return sum;
}
} // namespace

// The parameter rate is the discount in percent, whereas t.rate is the exchange rate that the base
// tax needs. A discount of 5 on lines of 1000 gives an amount of 50.
void DiscountRateTyped(Totals &t, double rate, QList<Line> &lines)
{
    t.fdbl3 = rate;
    t.fdbl4 = RoundMoney(t.fdbl1 * rate / 100);
    const double taxSum = discountedTaxes(lines, rate, t.rate);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void DiscountAmountTyped(Totals &t, double amount, QList<Line> &lines)
{
    t.fdbl4 = amount;
    // Nothing before discount leaves the rate as it is rather than dividing by 0.
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(amount / t.fdbl1 * 100);
    // Uses the discount rate just derived, or the one kept when there is nothing before discount.
    // An amount of 50 on 1000 gives a rate of 5.
    const double taxSum = discountedTaxes(lines, t.fdbl3, t.rate);
    t.fdbl5 = RoundMoney(taxSum);
    // The additional charge stays in the total, as the save counts it.
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - amount);
}

// Works backwards from the total: lines of 1000 plus a charge of 50 with 950 typed give a discount
// of 100 and a rate of 10. A total above lines and charge gives a negative discount, which raises
// the tax of the lines accordingly.
void TotalTyped(Totals &t, double total, QList<Line> &lines)
{
    t.fdblWbMoney = total;
    // The typed total holds the additional charge: the discount is what the lines and the
    // charge exceed it by, so the save gives back the total typed.
    t.fdbl4 = RoundMoney(t.fdbl2 + t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
    double sum = 0;
    for (Line &l : lines) {
        if (l.money != 0) {
            l.tax = (1 - t.fdbl3 * 0.01) * RoundMoney(l.taxRate * l.money) / (l.taxRate + 100);
            l.baseTax = RoundQty(t.rate * l.tax);
        }
        sum += l.tax;
    }
    t.fdbl5 = RoundQty(sum);
}

// The discount amount is taken as it stands and not worked again from its rate. With lines of 300
// and a typed total of 200, the amount is exactly 100 but the rate is a rounded 33.33..., and
// going through it could shift the total the user typed. The base currency total fdblBillMoney is
// worked out here, after the total it depends on.
void ApplySaveTotals(Totals &t, double moneySum, double taxSum)
{
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(t.rate * t.fdblWbMoney);
}

// ---------------------------------------------------------------- copy and push

Line CopiedLine(const DeliveryLine &d, double rate)
{
    Line l;
    // The note's price as its amount gives it, and the price without tax from the rate.
    l.price = CarriedPrice(d.baseMoney, d.delivered, d.price);
    l.taxRate = d.taxRate;
    l.priceNoTax = NetPrice(l.price, l.taxRate);
    // With 3 of 10 already returned, the line carries 7 and the share of the base money that falls
    // to them, or quantity times price when the note holds no base money. With nothing returned
    // yet, the note's base money is taken unchanged, so no rounding difference creeps in.
    if (d.returned > 0) {
        l.quantity = d.delivered - d.returned;
        l.baseMoney = d.baseMoney != 0 ? CarriedShare(d.baseMoney, l.quantity, d.delivered) : RoundMoney(l.quantity * l.price);
    } else {
        l.quantity = d.delivered;
        l.baseMoney = d.baseMoney;
    }
    AmountsFromBase(l, rate);
    return l;
}

// One source may fill two targets, as CKD and the price do. This map is meant to be applied first:
// TakeNote then replaces the price without tax, and for a copy WriteLine replaces the quantity and
// prices as well.
const docform::ColumnMap &NoteLineToReturnLine()
{
    static const docform::ColumnMap map{
        // delivery line           return line
        {"fstrproductid",          "fstrProductID"},
        {"fstrproductname",        "fstrProductName"},
        {"fstrproductstyle",       "fstrProductStyle"},
        {"fstrProductBatch",       "fstrProductBatch"},
        {"fstrproductunit",        "fstrproductUnit"},
        {"fstrgrrz",               "fstrgrrz"},
        {"fdblsl",                 "fdblsl"},
        {"fstrmemo",               "fstrMemo"},
        {"fstr4",                  "fstr5"},
        {"Fdbllength",             "fdblbhsPrice"},
        {"fdblProductPrice",       "fdblProductPrice"},
        {"fdblProductPrice",       "fdblProductPrice2"},
        {"fdblProductQuantity",    "fdblProductQuantity"},
        {"CKD",                    "fstrSrcId"},
        {"CKD",                    "fstrSaleBillId"},
        {"fintorder",              "fstrSrcIdOrder"},
    };
    return map;
}

// Applied for a push only, where the line goes over in full and its stored amounts still fit. A
// copy may carry part of the quantity, so its amounts are worked by CopiedLine.
const docform::ColumnMap &NoteLineAmountsToReturnLine()
{
    static const docform::ColumnMap map{
        {"Fdbljs",                 "fdblslMoney"},
        {"fdbl3",                  "fdblslRMBMoney"},
        {"Fdbl1",                  "fdblWBMoney"},
        {"fdblProductMoney",       "fdblProductMoney"},
    };
    return map;
}

// Kept apart from the other header fields because the rate must be in the return before its lines
// are worked.
const docform::ColumnMap &NoteCurrencyToReturn()
{
    static const docform::ColumnMap map{
        {"fstrManualID",           "fstrRMBType"},
        {"fstr2",                  "fstr1"},
        {"fdblBaseRMBHL",          "fdblBaseRMBHL"},
        {"fstrBaseRMBType",        "fstrBaseRMBType"},
        {"fdblRMBHL",              "fdblRMBHL"},
    };
    return map;
}

// The totals copied here are a starting point. When the form sums the lines afterwards, fdbl1,
// fdbl4, fdbl5 and fdblWbMoney are worked again, while the charge fdbl2, the discount rate fdbl3
// and fdblFyS stay and enter that calculation.
const docform::ColumnMap &NoteHeaderToReturn()
{
    static const docform::ColumnMap map{
        // delivery note            return
        {"fdblwbMoney",             "fdblWbMoney"},
        {"fstrCustomerId",          "fstrCustomerID"},
        {"fstrCustomername",        "fstrCustomerName"},
        {"fstrFkMode",              "fstrFkMode"},
        {"fstrFkModeid",            "fstrFkModeid"},
        {"fdblFkMonth",             "fdblFkMonth"},
        {"fdblFkTs",                "fdblFkTs"},
        {"fstrRevPerson",           "fstrRevPerson"},
        {"fstrCustomerAddressName", "fstr7"},
        {"fstrCustomerContactName", "fstrCustomerContactName"},
        {"FstrCustometel",          "FstrCustometel"},
        {"fstrRevPersonTel",        "fstrCustomerTel"},
        {"fstrSalePerson",          "fstrSalePerson"},
        {"fstr6",                   "fstrywyid"},
        {"CKD",                     "fstrSrcId"},
        {"fdbl1",                   "fdbl1"},
        {"fdbl2",                   "fdbl2"},
        {"fdbl3",                   "fdbl3"},
        {"fdbl4",                   "fdbl4"},
        {"fdbl5",                   "fdbl5"},
        {"fdblFyS",                 "fdblFyS"},
        {"fstrJhstyle",             "fstrThfs"},
        {"fstrKpAdd",               "fstr10"},
        {"fstr8",                   "fstr5"},
    };
    return map;
}

// Uses the last six characters of the note number, and drops leading zeros if they are all digits:
// a number ending in 000123 is shown as 123. Other endings are shown as they are.
QString MemoFromNote(const QString &noteRemark, const QString &noteNo)
{
    const QString tail = noteNo.trimmed().right(6);
    // An empty tail does not count as digits, since it would otherwise be shown as 0. The loop
    // accepts ASCII digits alone, because isDigit is also true for digits of other scripts.
    bool digits = !tail.isEmpty();
    for (QChar c : tail)
        digits = digits && c.isDigit() && c.unicode() < 128;
    const QString shown = digits ? QString::number(tail.toLongLong()) : tail;
    // The return's remark holds 200 characters: a long remark of the note is cut, so the copy
    // still saves and still names its note.
    const QString source = QStringLiteral(" 基于送货单 ") + shown;
    // The reference to the note takes up to 13 characters, which leaves at least 187 for the
    // remark. The lower bound of 0 matters because left() returns the whole string for a negative
    // length.
    return noteRemark.trimmed().left(std::max<qsizetype>(0, 200 - source.size())) + source;
}

// Lists a customer's audited notes, highest number first. The coalesce makes a null fbitbillzf
// count as 0; a plain comparison with 0 would drop those rows.
QString ReturnableNotesSql()
{
    return QStringLiteral("select * from OWarehouseMaster where fbitIsCheck = 1 and coalesce(fbitbillzf, 0) = 0 "
                          "and fstrCustomerID = :customer order by CKD desc");
}

QString NoteLinesSql()
{
    return QStringLiteral("select * from OWarehouseDetail where CKD = :ckd order by fintOrder");
}

QVariantMap ReadNote(db::Connection &con, const QString &noteNo)
{
    return docform::ReadFirstRow(con, QStringLiteral("select * from OWarehouseMaster where CKD = :ckd"),
                                 {{QStringLiteral("ckd"), noteNo}});
}

// The lines arrive in the order of the note, and TakeNote appends them as they come, so the return
// keeps that order.
QList<QVariantMap> ReadNoteLines(db::Connection &con, const QString &noteNo)
{
    return docform::ReadRows(con, NoteLinesSql(), {{QStringLiteral("ckd"), noteNo}});
}

namespace {
// A number of 0 is not blank, so a zero in the note does replace the return's value; nulls and
// strings of spaces do not.
bool blank(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The note's header over the return's: what the note leaves blank keeps what the return holds
// (its customer's, taken when the customer was chosen), so a copy carries the note's values and
// never its gaps. The terms and the currency go as a whole or not at all: a note without terms
// or currency leaves the return's months, days and rates with the terms and currency they belong to.
void takeNoteHeader(const QVariantMap &note, DataSet &m, bool currencyPart)
{
    auto noted = [&note](const char *f) { return note.value(QString::fromLatin1(f).toLower()); };
    // Either of the two terms fields is enough to count as having terms. Without both, the sources
    // beginning with fdblFk, the months and days, are passed over even when they hold a number.
    const bool terms = !blank(noted("fstrFkMode")) || !blank(noted("fstrFkModeid"));
    const bool currency = !blank(noted("fstrManualID"));
    auto apply = [&](const docform::ColumnMap &map) {
        for (const docform::ColumnPair &p : map) {
            const QString source = QString::fromLatin1(p.source);
            const QVariant v = noted(p.source);
            if (blank(v) || (!terms && source.startsWith(QLatin1String("fdblFk"), Qt::CaseInsensitive)))
                continue;
            m.setValue(QLatin1String(p.target), v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
    };
    if (!currencyPart)
        apply(NoteHeaderToReturn());
    else if (currency)
        apply(NoteCurrencyToReturn());
    else if (str(m, "fstrRMBType").isEmpty() || num(m, "fdblRMBHL") == 0)
        // A note stored without its currency is in the base currency: a return left without one
        // would work its money at a rate of 0 and could not be saved.
        TakeCustomerCurrency(m, QString());
}
} // namespace

// Replaces the return's lines with those of the note and fills its header. An empty lineNos takes
// all lines; push takes them in full with their stored amounts, where a copy takes what is still
// open.
void TakeNote(db::Connection &con, DataSet &m, DataSet &d, const QString &noteNo, const QList<int> &lineNos, bool push,
              const QDate &loginDate)
{
    const QVariantMap note = ReadNote(con, noteNo);
    // Tested before anything is deleted, so a number that finds no note leaves the return as it
    // was.
    if (note.isEmpty())
        return;
    if (m.state() == DataSet::State::Browse)
        m.edit();
    // A line still being edited is posted before the deletion starts. Lines are then removed from
    // the end until none is left.
    if (d.isEditing())
        d.post();
    while (!d.isEmpty()) {
        d.last();
        d.deleteRecord();
    }
    // The currency part goes first, because the rate read on the next line converts the amounts of
    // the copied lines.
    takeNoteHeader(note, m, true);
    const double rate = num(m, "fdblRMBHL");
    for (const QVariantMap &row : ReadNoteLines(con, noteNo)) {
        if (!lineNos.isEmpty() && !lineNos.contains(row.value(QStringLiteral("fintorder")).toInt()))
            continue;
        // A line returned in full before has nothing left to return: carried at nothing, it would
        // only stop the save.
        const double left = row.value(QStringLiteral("fdblproductquantity")).toDouble() - row.value(QStringLiteral("fdblwidth")).toDouble();
        // Quantities are floating point, so a full return can leave a trace: ten returns of 0.1
        // add up to slightly less than 1. Anything up to 1e-9 counts as nothing left. A push does
        // not apply this test.
        if (!push && left <= 1e-9)
            continue;
        d.append();
        docform::ApplyColumnMap(NoteLineToReturnLine(), row, d);
        // The price without tax from the line's rate: the note may hold a wrong one.
        d.setValue(QStringLiteral("fdblbhsPrice"), NetPrice(row.value(QStringLiteral("fdblproductprice")).toDouble(),
                                                            row.value(QStringLiteral("fdblsl")).toDouble()));
        if (push) {
            docform::ApplyColumnMap(NoteLineAmountsToReturnLine(), row, d);
        } else {
            DeliveryLine dl;
            dl.delivered = row.value(QStringLiteral("fdblproductquantity")).toDouble();
            dl.returned = row.value(QStringLiteral("fdblwidth")).toDouble();
            dl.price = row.value(QStringLiteral("fdblproductprice")).toDouble();
            dl.baseMoney = row.value(QStringLiteral("fdbl1")).toDouble();
            dl.taxRate = row.value(QStringLiteral("fdblsl")).toDouble();
            // Overwrites the full delivered quantity and the prices that the column map set a
            // moment ago with those for the open quantity.
            WriteLine(d, CopiedLine(dl, rate));
        }
        d.post();
    }
    d.first();
    takeNoteHeader(note, m, false);
    m.setValue(QStringLiteral("fstrType"), QStringLiteral("CKD"));
    m.setValue(QStringLiteral("fstrmemo"), MemoFromNote(note.value(QStringLiteral("fstr4")).toString(), noteNo));
    // Comes last, as the date is worked from the terms that takeNoteHeader has just brought in.
    ApplySettlementDate(m, loginDate, push);
}

// ---------------------------------------------------------------- the customer

const docform::ColumnMap &CustomerToReturn()
{
    static const docform::ColumnMap map{
        // customer                  return
        {"fstrCustomerID",          "fstrCustomerID"},
        {"fstrCustomerName",        "fstrCustomerName"},
        {"fstOfficePhotoNumber",    "fstrCustomerTel"},
        {"fstrCustomerContactName", "fstrCustomerContactName"},
        {"Fstrobligate2",           "fstrSalePerson"},
        {"Fstrobligate1",           "fstrywyid"},
        {"fstr10",                  "fstrThfs"},
        {"fstrqyxz",                "fstrThlx"},
        {"fstrBankDescription",     "fstrRevPerson"},
        {"fstrKaipiao",             "fstr8"},
        {"Fstrfymc",                "fstrFkMode"},
        {"fstrPaymentCondition",    "fstrFkModeid"},
    };
    return map;
}

// Reads the terms out of the return itself, so mode, months and days must be set beforehand.
// Choosing a customer or pushing a note passes withReconcileDay as true, copying lines from a note
// passes false. The date is stored as midnight of that day.
void ApplySettlementDate(DataSet &m, const QDate &loginDate, bool withReconcileDay)
{
    const QDate day = SettlementDate(str(m, "fstrFkMode"), num(m, "fdblFkMonth"), num(m, "fdblFkTs"), loginDate,
                                     withReconcileDay, ReconcileDayNumber(ReconcileDay));
    m.setValue(QStringLiteral("fdatJsdate"), QDateTime(day, QTime(0, 0)));
}

// The caller must already have put the customer's fstrFkMode into the return; only the months and
// days are set here before the date is worked.
void TakeCustomerTerms(DataSet &m, const QVariantMap &c, const QDate &loginDate)
{
    m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(c.value(QStringLiteral("fdbl4")).toDouble()));
    m.setValue(QStringLiteral("fdblFkTs"), RoundQty(c.value(QStringLiteral("fintdate")).toDouble()));
    ApplySettlementDate(m, loginDate, true);
}

// A rate of 0 is replaced by 1, as the save refuses a bill with a rate of 0. The same code and
// rate go into both the bill's pair of fields and the base pair.
void TakeCustomerCurrency(DataSet &m, const QString &currencyName)
{
    const QString currency = GetCurrencyCode(currencyName);
    double rate = GetExchangeRate(currency);
    if (rate == 0)
        rate = 1;
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
}

// ---------------------------------------------------------------- data sets

Line ReadLine(const DataSet &d, int row)
{
    auto at = [&](const char *f) {
        // The current row is read through value(), so figures just written but not yet posted are
        // included in the sums; other rows are read by index without moving the cursor. A null
        // counts as 0.
        const QVariant v = row == d.currentRow() ? d.value(QLatin1String(f)) : d.valueAt(row, d.fieldIndex(QLatin1String(f)));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    Line l;
    l.quantity = at("fdblProductQuantity");
    l.price = at("fdblProductPrice");
    l.priceNoTax = at("fdblbhsPrice");
    l.taxRate = at("fdblsl");
    l.baseMoney = at("fdblWBMoney");
    l.money = at("fdblProductMoney");
    l.tax = at("fdblslMoney");
    l.baseTax = at("fdblslRMBMoney");
    return l;
}

// Puts the line into edit if needed but does not post it; that is left to the caller. The tax rate
// is not written back, so a change of rate must be set in fdblsl itself, as TakeTaxCode does.
void WriteLine(DataSet &d, const Line &l)
{
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblProductQuantity"), l.quantity);
    d.setValue(QStringLiteral("fdblProductPrice"), l.price);
    d.setValue(QStringLiteral("fdblbhsPrice"), l.priceNoTax);
    d.setValue(QStringLiteral("fdblWBMoney"), l.baseMoney);
    d.setValue(QStringLiteral("fdblProductMoney"), l.money);
    d.setValue(QStringLiteral("fdblslMoney"), l.tax);
    d.setValue(QStringLiteral("fdblslRMBMoney"), l.baseTax);
}

Totals ReadTotals(const DataSet &m)
{
    Totals t;
    t.fdbl1 = num(m, "fdbl1");
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdbl4 = num(m, "fdbl4");
    t.fdbl5 = num(m, "fdbl5");
    t.fdblFyS = num(m, "fdblFyS");
    t.fdblWbMoney = num(m, "fdblWbMoney");
    t.fdblBillMoney = num(m, "fdblBillMoney");
    t.rate = num(m, "fdblRMBHL");
    return t;
}

// The charge fdbl2, fdblFyS and the exchange rate are inputs to the totals and are not written. A
// bill in browse state is put into edit, so even a plain re-sum leaves it changed.
void WriteTotals(DataSet &m, const Totals &t)
{
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
}

Sums SumLines(const DataSet &d)
{
    Sums s;
    // Every line counts, one without an item code too: a blank line adds nothing.
    for (int r = 0; r < d.recordCount(); ++r) {
        const Line l = ReadLine(d, r);
        s.money += l.money;
        s.tax += l.tax;
    }
    return s;
}

// For use while the bill is being edited: the discount amount follows its rate, so a changed line
// changes the discount too.
void UpdateTotals(const DataSet &d, DataSet &m)
{
    Totals t = ReadTotals(m);
    const Sums s = SumLines(d);
    ApplyLineSums(t, s.money, s.tax);
    WriteTotals(m, t);
}

void TakeHeaderFigure(DataSet &d, DataSet &m, const QString &field, double value)
{
    // The loop further down moves through the lines, so a line still in edit is posted before they
    // are read.
    if (d.isEditing())
        d.post();
    Totals t = ReadTotals(m);
    QList<Line> lines;
    for (int r = 0; r < d.recordCount(); ++r)
        lines << ReadLine(d, r);
    if (field == QLatin1String("fdbl3"))
        DiscountRateTyped(t, value, lines);
    else if (field == QLatin1String("fdbl4"))
        DiscountAmountTyped(t, value, lines);
    else
        TotalTyped(t, value, lines);
    const int keep = d.currentRow();
    for (int r = 0; r < lines.size(); ++r) {
        // The discount functions do not alter a line without money, so it needs no write and no
        // post.
        if (lines[r].money == 0)
            continue;
        d.moveTo(r);
        WriteLine(d, lines[r]);
        d.post();
    }
    // The position may lie outside the lines, for instance when there are none, so it is tested
    // before going back to it.
    if (keep >= 0 && keep < d.recordCount())
        d.moveTo(keep);
    WriteTotals(m, t);
}

// Differs from UpdateTotals in keeping the discount amount as stored, and it also sets the total
// in base currency.
void RecomputeForSave(const DataSet &d, DataSet &m)
{
    Totals t = ReadTotals(m);
    const Sums s = SumLines(d);
    ApplySaveTotals(t, s.money, s.tax);
    WriteTotals(m, t);
}

// The amounts start at 0, but the exchange rate is left null: a customer or a note has to supply
// it, and until then the save check finds no rate.
void NewBillDefaults(DataSet &m)
{
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS", "fdblWbMoney", "fdblBillMoney"})
        m.setValue(QLatin1String(f), 0);
    m.setValue(QStringLiteral("fdblRMBHL"), QVariant());
}

// ApplyListRow reads both columns by name, so they must stay in the select.
QString SalesmanListSql()
{
    return QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode");
}

// ApplyListRow takes the contact from the first column by position, so the name has to stay in
// front.
QString ContactListSql()
{
    return QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> :n");
}

// ApplyListRow takes the code from fstr1 and the percentage from fdblRevenueRate. The type is a
// parameter, which ShowList fills with the name for output tax.
QString OutputTaxCodesSql()
{
    return QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode where fstrRevenueType = :t "
                          "order by fstrRevenueId");
}

} // namespace salesreturn

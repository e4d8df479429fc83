/*
 * Supplies the SQL, invoice lines and money figures behind a purchase invoice. Receipts are chosen
 * with OpenReceiptsSql, and ReceiptInvoiceLines turns their lines into lists of field and value
 * pairs; FillInvoiceFromReceipt does this for one pushed receipt and puts the supplier's opening
 * balance in front. The typed-discount functions keep rate, discount and total in step, while
 * InvoiceSaveFigures works out the stored header and line figures. Line prices and amounts include
 * tax, so tax is taken out as rate / (rate + 100). No state is kept here: callers pass in the
 * connection and datasets.
 */
#include "purchasing/Purc_Invoice_Rules.h"
#include "core/LineCloses.h"
#include "core/TextUtils.h"
#include "core/SettlementDates.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QDateTime>

namespace purchase {

namespace {
// An exchange rate of 0, which is also what an empty field reads as, counts as 1. The amounts
// below are divided by the result, so it must not be 0.
double effectiveRate(double rate)
{
    return rate == 0 ? 1.0 : rate;
}
} // namespace

QStringList InvoiceLineTable()
{
    return {QStringLiteral("CREATE TABLE [#Cggl_CgglFareDetail] (CFD varchar(15), fintOrder int)")};
}

// Lists a supplier's receipts that have at least one open line. The caller binds :supplier and
// :tolerance.
QString OpenReceiptsSql(InvoiceSource source)
{
    const bool outsourcing = source == InvoiceSource::OutsourcingReceipts;
    // The outsourcing pull does not count returns: its receipts are not returned.
    const QString taken = outsourcing ? QStringLiteral("round(coalesce(d.fdblKpQuantity, 0), 2)")
                                      : QStringLiteral("round(coalesce(d.fdblKpQuantity, 0), 2) + round(coalesce(d.fdblxs2, 0), 2)");
    // A line is open while its quantity times the tolerance exceeds what is already taken. With
    // 100 received and tolerance 1, 60 invoiced and 30 returned leave it open (100 > 90), but 60
    // and 40 do not. The NotClosed text lands directly after "> 0", so it has to bring its own
    // leading "and".
    return QStringLiteral("select * from IWarehouseMaster m where m.fbitIsCheck <> 0 and m.fstr4 = '%1' "
                          "and coalesce(m.fbitbillzf, 0) = 0 and m.fstrSupplyID = :supplier and exists "
                          "(select 1 from IWarehouseDetail d where d.RKD = m.RKD "
                          "and round(d.fdblProductQuantity, 2) * :tolerance > %2 and coalesce(d.fdblsl, 0) > 0%3) "
                          "order by m.RKD")
        .arg(outsourcing ? QStringLiteral("发外入库") : QStringLiteral("采购入库"), taken,
             wq::NotClosed(QStringLiteral("RKD"), QStringLiteral("d.RKD"), QStringLiteral("d.fintOrder")));
}

QString ReceiptLinesSql()
{
    // Returns each taxed line of the receipt, including those already invoiced; the open test is
    // made in ReceiptInvoiceLines.
    return QStringLiteral("select * from IWarehouseDetail where RKD = :no and coalesce(fdblsl, 0) > 0 order by fintOrder");
}

QString InvoiceableOrdersSql()
{
    // A null flag reads as 0: a null fbitIsCheck keeps an order out of the list, whereas a null
    // fbitbillzf lets it through.
    return QStringLiteral("select * from StockOrderMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 "
                          "and fstrSupplyID = :supplier order by SOD desc");
}

QString InvoiceOrderLinesSql()
{
    return QStringLiteral("select * from StockOrderDetail where SOD = :no order by fintOrder");
}

// Builds one invoice line per taxed receipt line, in line order. The three sources differ in which
// lines qualify, whether returns are deducted, where the discount comes from and how amounts are
// rounded, so check each branch for all three before changing one.
QList<InvoiceLine> ReceiptInvoiceLines(db::Connection &con, const QString &receiptNo, InvoiceSource source, double rate,
                                       double tolerance)
{
    const double hl = effectiveRate(rate);
    // The values are read by position further down, so a column added or moved here shifts those
    // indexes. Line number is 0, the nine text columns are 1 to 9, and the stored amounts are 22
    // to 25.
    QString sql = QStringLiteral(
        "select fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fstr5, fstrMemo, fstrgrrz, "
        "fstrProductUnit, fstrjcdw, fdblsl, fdblkcz, fdblhsPrice, fdblProductPrice, fdblbhsPrice, fdblZkl, "
        "coalesce(fdbl5, 0), coalesce(fdblxs1, 0), coalesce(fdblWkpQuantity, 0), coalesce(fdblProductQuantity, 0), "
        "coalesce(fdblxs2, 0), coalesce(fdblKpQuantity, 0), fdblProductMoney, fdblWBMoney, fdblslMoney, fdblslRMBMoney "
        "from IWarehouseDetail where RKD = :no and coalesce(fdblsl, 0) > 0");
    QVariantMap params{{QStringLiteral("no"), receiptNo}};
    const bool outsourcing = source == InvoiceSource::OutsourcingReceipts;
    if (source == InvoiceSource::Receipts || outsourcing) {
        // The pulls take the lines still open and not closed by hand, as their receipt lists do
        // (the outsourcing pull counts no returns: its receipts are not returned).
        sql += QStringLiteral(" and round(fdblProductQuantity, 2) * :t > round(coalesce(fdblKpQuantity, 0), 2)")
             + (outsourcing ? QString() : QStringLiteral(" + round(coalesce(fdblxs2, 0), 2)"))
             + wq::NotClosed(QStringLiteral("RKD"), QStringLiteral("IWarehouseDetail.RKD"), QStringLiteral("IWarehouseDetail.fintOrder"));
        // Bound only here because the push's statement has no :t. The push takes no open or closed
        // filter either, so a fully invoiced line still comes through, with quantity 0.
        params.insert(QStringLiteral("t"), tolerance);
    }
    sql += QStringLiteral(" order by fintOrder");
    QList<InvoiceLine> out;
    auto q = con.exec(sql, params);
    while (q.next()) {
        InvoiceLine l;
        auto put = [&l](const char *f, const QVariant &v) { l.append({QString::fromLatin1(f), v}); };
        // These names must stay in the order of the select's columns 1 to 9, since the loop pairs
        // them by index.
        const char *texts[] = {"fstrProductID", "fstrProductName", "fstrProductStyle", "fstrmlbh", "fstr5", "fstrMemo",
                               "fstrgrrz", "fstrProductUnit", "fstrjcdw"};
        for (int i = 0; i < 9; ++i)
            put(texts[i], q.value(1 + i));
        const double taxRate = q.value(10).toDouble();
        double listPrice = q.value(12).toDouble();
        const double price = q.value(13).toDouble();
        const double exTax = q.value(14).toDouble();
        put("fdblsl", taxRate);
        put("fdblkcz", q.value(11));
        put("fdblProductPrice", price);
        put("fdblbhsPrice", exTax);
        put("fdblProductPrice2", price);
        put("fstr1", QStringLiteral("rkd"));
        // Receipt number and line number together tie the invoice line back to the receipt line it
        // came from.
        put("fstrSrcId", receiptNo);
        put("fstrSrcOrder", QString::number(q.value(0).toInt()));
        const double returnedCount = q.value(17).toDouble(), invoicedCount = q.value(18).toDouble();
        const double returned = q.value(20).toDouble(), invoiced = q.value(21).toDouble();
        const bool full = outsourcing;
        // What is left to invoice; the outsourcing pull takes no returns off.
        const double count = q.value(16).toDouble() - invoicedCount - (full ? 0.0 : returnedCount);
        // 100 received with 30 invoiced and 10 returned leaves 60 to invoice, or 70 in the
        // outsourcing pull.
        const double quantity = q.value(19).toDouble() - invoiced - (full ? 0.0 : returned);
        put("fdbl5", count);
        put("fdblProductQuantity", quantity);
        // Without a list price the receipts pull uses the actual price, which makes the discount
        // below come out as 0.
        if (source == InvoiceSource::Receipts && listPrice == 0)
            listPrice = price;
        put("fdblhsPrice", listPrice);
        // The push keeps the receipt's stored discount. The pulls derive it as a percentage off
        // the list price: list 100 and price 90 give 10. An outsourcing line with no list price
        // gets no discount field, which also avoids dividing by 0.
        if (source == InvoiceSource::ReceiptPush)
            put("fdblZkl", q.value(15));
        else if (listPrice != 0)
            put("fdblZkl", (listPrice - price) * 100 / listPrice);
        double money, wb, tax, taxRmb;
        if (full) {
            // The line's own amount while nothing was invoiced, else the open quantity's.
            money = invoiced == 0 ? q.value(22).toDouble() : RoundMoney(quantity * price);
            wb = RoundMoney(money / hl);
            tax = RoundMoney(taxRate * wb / (taxRate + 100));
            taxRmb = RoundMoney(hl * tax);
        } else if (returned == 0 && invoiced == 0) {
            // Nothing has been taken from the line yet, so the receipt's own four amounts are
            // copied. Recalculating them could differ from the receipt by a rounding cent.
            money = q.value(22).toDouble();
            wb = q.value(23).toDouble();
            tax = q.value(24).toDouble();
            taxRmb = q.value(25).toDouble();
        } else {
            // A partly used line is priced on its open quantity. With 40 left at 11.30, 13 percent
            // tax and rate 1, the amount is 452.00 and the tax 13 * 452 / 113 = 52.00. The
            // receipts pull leaves the divided amounts unrounded; the push rounds the tax before
            // converting it.
            money = RoundMoney(quantity * price);
            wb = money / hl;
            tax = taxRate * wb / (taxRate + 100);
            taxRmb = hl * tax;
            if (source == InvoiceSource::ReceiptPush) {
                tax = RoundMoney(tax);
                taxRmb = hl * tax;
            }
        }
        put("fdblProductMoney", money);
        put("fdblWBMoney", wb);
        put("fdblslMoney", tax);
        put("fdblslRMBMoney", taxRmb);
        // fdbl2 is the amount before tax and fdbl3 the same divided by the exchange rate. Each
        // source rounds at a different point, so merging these branches would change stored
        // figures.
        if (full) {
            put("fdbl2", RoundQty(quantity * exTax));
            put("fdbl3", RoundQty(quantity * exTax / hl));
        } else if (source == InvoiceSource::ReceiptPush) {
            put("fdbl2", RoundMoney(exTax * quantity));
            put("fdbl3", RoundMoney(exTax * quantity) / hl);
        } else {
            put("fdbl2", exTax * quantity);
            put("fdbl3", exTax * quantity / hl);
        }
        out.append(l);
    }
    return out;
}

// Makes the single line for a supplier's opening balance, or an empty list when there is no
// positive balance; callers test isEmpty() before adding it.
InvoiceLine OpeningInvoiceLine(db::Connection &con, const QString &supplierId, double rate)
{
    const double hl = effectiveRate(rate);
    const QVariantMap id{{QStringLiteral("id"), supplierId}};
    auto o = con.exec(QStringLiteral("select fdblbalancesys from SupplyINIT where fstrSupplyID = :id "
                                     "and coalesce(fdblbalancesys, 0) > 0"),
                      id);
    if (!o.next())
        return {};
    const double balance = o.value(0).toDouble();
    QString taxCode;
    double taxRate = 0;
    auto s = con.exec(QStringLiteral("select fstrCWTaxGroup, fstrCWsl from Supply where fstrSupplyID = :id"), id);
    if (s.next()) {
        taxCode = s.value(0).toString().trimmed();
        // The rate is held as text; blank or non-numeric text converts to 0, which gives a line
        // without tax.
        taxRate = RoundQty(s.value(1).toString().trimmed().toDouble());
    }
    // The balance includes tax: 1130 at exchange rate 1 and 13 percent gives 130 of tax.
    const double wb = RoundMoney(balance / hl);
    const double tax = RoundMoney(wb * taxRate / (taxRate + 100));
    return {{QStringLiteral("fstrProductID"), QStringLiteral("QCQP")},
            {QStringLiteral("fstrProductName"), QStringLiteral("期初欠票")},
            {QStringLiteral("fstr1"), QStringLiteral("QCCP")},
            {QStringLiteral("fstrSrcId"), QStringLiteral("QCCP")},
            {QStringLiteral("fdbl5"), 1.0},
            {QStringLiteral("fdblProductQuantity"), 1.0},
            {QStringLiteral("fdblProductPrice"), RoundPrice(balance)},
            {QStringLiteral("fdblhsPrice"), balance},
            {QStringLiteral("fdblsl"), taxRate},
            {QStringLiteral("fstrgrrz"), taxCode},
            {QStringLiteral("fdblProductMoney"), balance},
            {QStringLiteral("fdblWBMoney"), wb},
            {QStringLiteral("fdblslMoney"), tax},
            {QStringLiteral("fdblslRMBMoney"), RoundMoney(hl * tax)},
            // No price before tax: both stay 0.
            {QStringLiteral("fdbl2"), 0.0},
            {QStringLiteral("fdbl3"), 0.0}};
}

QString ReceiptTail(const QString &receiptNo)
{
    // Keeps the last six characters as a number, dropping leading zeros: a number ending in 000123
    // gives "123". If those characters are not all digits the conversion fails and the result is
    // "0".
    return QString::number(receiptNo.trimmed().right(6).toLongLong());
}

// Each number is followed by a comma, the last one included, as in "基于入库 123,124,".
QString PullMemo(const QStringList &receiptNos, InvoiceSource source)
{
    QString memo = source == InvoiceSource::OutsourcingReceipts ? QStringLiteral("基于发外入库 ") : QStringLiteral("基于入库 ");
    for (const QString &no : receiptNos)
        memo += ReceiptTail(no) + u',';
    return memo;
}

// The typed rate leads and the discount follows: 10 percent of 1000 gives 100. With nothing to
// discount, the discount becomes 0 and the total is left alone.
void DiscountRateTyped(InvoiceTotals &t, double rate)
{
    t.rate = rate;
    t.discount = RoundMoney(t.beforeDiscount * rate / 100);
    if (t.beforeDiscount != 0)
        t.total = RoundMoney(t.further + t.beforeDiscount - t.discount);
}

// The typed amount leads: 50 off 1000 sets the rate to 5. A zero base returns early, before the
// division, leaving rate and total as they were.
void DiscountAmountTyped(InvoiceTotals &t, double amount)
{
    t.discount = amount;
    if (t.beforeDiscount == 0)
        return;
    t.rate = RoundQty(amount / t.beforeDiscount * 100);
    t.total = RoundMoney(t.beforeDiscount - amount);
}

// Works back from the total: 900 on a base of 1000 gives a discount of 100 and a rate of 10.
void TotalTyped(InvoiceTotals &t, double total)
{
    t.total = total;
    if (t.beforeDiscount == 0)
        return;
    t.discount = RoundMoney(t.beforeDiscount - total);
    t.rate = RoundQty(t.discount / t.beforeDiscount * 100);
}

// Takes the tax out of a tax-inclusive amount after the discount. For 1130 at 13 percent with 10
// percent off, that is 13 * 1130 * 0.9 / 113 = 117.
double DiscountedTax(double taxRate, double amount, double discountRate)
{
    return RoundMoney(taxRate * amount * (1 - discountRate * 0.01) / (taxRate + 100));
}

// Gives the invoice every CFD fee this user has entered that has no bill number yet, and returns
// the result of the update.
int AttachPendingFees(db::Connection &con, const QString &invoiceNo, const QString &user)
{
    return con.execute(QStringLiteral("update Base_AddFare set fstrBillNumber = :no where fstrBillType = 'CFD' "
                                      "and fstr5 = :user and coalesce(fstrBillNumber, '') = ''"),
                       {{QStringLiteral("no"), invoiceNo}, {QStringLiteral("user"), user}});
}

// Clears only the bill number. The user in fstr5 stays, so the fees can be picked up again by that
// user's next AttachPendingFees.
void FreePendingFees(db::Connection &con, const QString &invoiceNo)
{
    con.execute(QStringLiteral("update Base_AddFare set fstrBillNumber = '' where fstrBillType = 'CFD' and fstrBillNumber = :no"),
                {{QStringLiteral("no"), invoiceNo}});
}

// Builds the payment's lines in a fixed order: opening payable, audited prepayments with an amount
// left, then the invoice. Only the invoice line has its last value filled, with its open amount;
// the others leave it null. The first two kinds fall due today, the invoice on its own settlement
// date.
QList<PaymentProposalLine> InvoicePaymentProposal(db::Connection &con, const QString &supplierId, const QString &invoiceNo,
                                                  const QDate &today)
{
    QList<PaymentProposalLine> lines;
    const QVariant due = QDateTime(today, QTime(0, 0));
    const QVariantMap id{{QStringLiteral("id"), supplierId}};
    auto o = con.exec(QStringLiteral("select fdblQmsl, Fdbl1 from SupplyINIT where fstrSupplyID = :id "
                                     "and coalesce(fdblbalancewai, 0) > 0"),
                      id);
    if (o.next()) {
        QVariant opened;
        // Takes the earliest flagged period; the date stays null if there is none.
        auto p = con.exec(QStringLiteral("select fdatYFK from AccountPeriod where fbitIsYFK = 1 order by fdatYFK"));
        if (p.next())
            opened = p.value(0);
        lines.append({QStringLiteral("期初应付"), QStringLiteral("QCYF"), opened, RoundMoney(o.value(0).toDouble()),
                      RoundMoney(o.value(1).toDouble()), due, QVariant()});
    }
    auto a = con.exec(QStringLiteral("select FKD, fdatMakeDate, fdblBillMoney, fdbl4 from StockSettleMaster where fstrSupplyID = :id "
                                     "and fbitIsCheck <> 0 and fbitFk <> 0 and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, FKD"),
                      id);
    while (a.next())
        lines.append({QStringLiteral("预付款"), a.value(0).toString().trimmed(), a.value(1), RoundMoney(a.value(2).toDouble()),
                      RoundMoney(a.value(3).toDouble()), due, QVariant()});
    auto r = con.exec(QStringLiteral("select fdatMakeDate, fdblBillMoney, coalesce(fdblwqje1, 0), fdatjsDate "
                                     "from Cggl_CgglFareMaster where CFD = :no"),
                      {{QStringLiteral("no"), invoiceNo}});
    if (r.next()) {
        const double open = RoundMoney(r.value(2).toDouble());
        lines.append({QStringLiteral("采购发票"), invoiceNo, r.value(0), RoundMoney(r.value(1).toDouble()), open, r.value(3), open});
    }
    return lines;
}

// Returns the lowest payment number that refers to the invoice, or an empty string if there is
// none.
QString FirstPaymentOf(db::Connection &con, const QString &invoiceNo)
{
    auto q = con.exec(QStringLiteral("select FKD from CWGL_FKD_VIEW where fstrSrcId = :no order by FKD limit 1"),
                      {{QStringLiteral("no"), invoiceNo}});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

ListStatement InvoicePayTermsList()
{
    // The same list the order and the return offer.
    return OrderListStatement(OrderListPayTerms, false, QString());
}

// Fills the new invoice's header from the given receipt row and returns its lines, opening balance
// first. It reads by row number, not from the receipt's current record, and a field the receipt
// lacks reads as null.
QList<InvoiceLine> FillInvoiceFromReceipt(db::Connection &con, const db::DataSet &receipt, int row, db::DataSet &master,
                                          double tolerance)
{
    auto r = [&](const char *f) {
        const int i = receipt.fieldIndex(QLatin1String(f));
        return i < 0 ? QVariant() : receipt.valueAt(row, i);
    };
    // Runs first so that the settlement date and memo set below stand, whatever the mapping copies
    // into those fields.
    docform::ApplyHeldColumns(ReceiptToInvoice, receipt, master, row);
    const QDate due = SettlementDate(r("fstrFkMode").toString(), RoundQty(r("fdblFkMonth").toDouble()),
                                     RoundQty(r("fdblFkTs").toDouble()), true);
    // Terms that give no valid date clear the settlement date.
    master.setValue(QStringLiteral("fdatjsDate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    const QString no = r("RKD").toString().trimmed();
    master.setValue(QStringLiteral("fstrMemo"), r("fstrMemo").toString() + QStringLiteral(" 基于") + ReceiptTail(no));
    const double rate = r("fdblRMBHL").toDouble();
    QList<InvoiceLine> lines;
    const InvoiceLine opening = OpeningInvoiceLine(con, r("fstrSupplyID").toString().trimmed(), rate);
    if (!opening.isEmpty())
        lines << opening;
    lines += ReceiptInvoiceLines(con, no, InvoiceSource::ReceiptPush, rate, tolerance);
    return lines;
}

namespace {
double totalAfterDiscount(const db::DataSet &m)
{
    return RoundMoney(m.value(QStringLiteral("fdbl1")).toDouble() + m.value(QStringLiteral("fdbl2")).toDouble()
                      - m.value(QStringLiteral("fdbl4")).toDouble());
}
} // namespace

// The caller's discount rate and amount go in after the summing, so they stand whatever
// SumLineTotals leaves there. The total comes last because it reads the discount just written.
void InvoiceTotalsAfterPush(db::DataSet &master, const db::DataSet &lines, const LineFieldNames &names, const QVariant &discountRate,
                            const QVariant &discount)
{
    SumLineTotals(master, lines, names);
    master.setValue(QStringLiteral("fdbl3"), discountRate);
    master.setValue(QStringLiteral("fdbl4"), discount);
    master.setValue(QStringLiteral("fdblWbMoney"), totalAfterDiscount(master));
}

// Recalculates header and line figures for saving. The order matters: line sums, then discounted
// tax, then the total, then its converted amount. The loop moves the lines' current row and does
// not restore it.
void InvoiceSaveFigures(db::DataSet &master, db::DataSet &lines, const LineFieldNames &names)
{
    const double rate = master.value(QStringLiteral("fdblRMBHL")).toDouble();
    SumLineTotals(master, lines, names);
    const double discountRate = master.value(QStringLiteral("fdbl3")).toDouble();
    if (discountRate != 0) {
        // The discount lowers each line's tax; the tax total follows.
        double tax = 0;
        for (int r = 0; r < lines.recordCount(); ++r) {
            lines.moveTo(r);
            const double amount = lines.value(names.amount).toDouble();
            if (amount != 0) {
                lines.edit();
                // Calculated from the line's full amount, not from its stored tax, so saving again
                // with the same rate does not apply the discount twice.
                const double t = DiscountedTax(lines.value(QStringLiteral("fdblsl")).toDouble(), amount, discountRate);
                lines.setValue(QStringLiteral("fdblslMoney"), t);
                lines.setValue(QStringLiteral("fdblslRMBMoney"), RoundMoney(effectiveRate(rate) * t));
                lines.post();
            }
            // Rows without a product do not count towards the tax total. A product row with amount
            // 0 still adds the tax it already holds.
            if (!lines.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
                tax += lines.value(QStringLiteral("fdblslMoney")).toDouble();
        }
        master.setValue(QStringLiteral("fdbl5"), RoundMoney(master.value(QStringLiteral("fdblFyS")).toDouble() + tax));
    }
    master.setValue(QStringLiteral("fdblWbMoney"),
                    RoundMoney(master.value(QStringLiteral("fdbl2")).toDouble() + master.value(QStringLiteral("fdbl1")).toDouble()
                               - master.value(QStringLiteral("fdbl4")).toDouble()));
    // Must follow the line above, whose total it converts: 1000 at rate 7 gives 7000.
    master.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(master.value(QStringLiteral("fdblWbMoney")).toDouble() * effectiveRate(rate)));
}

} // namespace purchase

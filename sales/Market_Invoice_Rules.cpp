#include "sales/Market_Invoice_Rules.h"
#include "core/BillRules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <QDateTime>
#include <cmath>

namespace invoice {

void RecalcLine(InvoiceLine &l, double rate)
{
    l.money = RoundMoney(l.quantity * l.price);
    if (rate != 0)
        l.total = RoundMoney(l.money / rate);
    l.tax = LineTax(l.taxRate, l.total, 0);
    l.localTax = RoundMoney(rate * l.tax);
    l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    if (rate != 0)
        l.netTotal = l.netMoney / rate;
}

double LineTax(double taxRate, double total, double discountRate)
{
    // A rate of -100 would divide by zero; no tax code has it, the line then carries no tax.
    if (taxRate + 100 == 0)
        return 0;
    return RoundMoney(taxRate * total * (1 - discountRate * 0.01) / (taxRate + 100));
}

void ApplyTotals(InvoiceTotals &t, double totalSum, double taxSum)
{
    t.fdbl1 = RoundMoney(totalSum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdbl4 = RoundMoney(t.fdbl3 * t.fdbl1 / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void DiscountRateTyped(InvoiceTotals &t, double rate, QList<InvoiceLine> &lines)
{
    t.fdbl3 = rate;
    t.fdbl4 = RoundMoney(t.fdbl1 * rate / 100);
    double taxSum = 0;
    for (InvoiceLine &l : lines) {
        if (l.total != 0) {
            l.tax = LineTax(l.taxRate, l.total, rate);
            l.localTax = RoundMoney(t.rate * l.tax);
        }
        taxSum += l.tax;
    }
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void DiscountAmountTyped(InvoiceTotals &t, double amount)
{
    t.fdbl4 = amount;
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(amount / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl1 - amount);
}

void TotalTyped(InvoiceTotals &t, double total, double totalSum)
{
    t.fdblWbMoney = total;
    t.fdbl1 = RoundMoney(QString::number(totalSum, 'f', 2).toDouble());
    t.fdbl4 = RoundMoney(t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
}

void RecomputeForSave(QList<InvoiceLine> &lines, InvoiceTotals &t, bool redLetter)
{
    double totalSum = 0, taxSum = 0;
    for (InvoiceLine &l : lines) {
        l.money = redLetter ? -std::fabs(l.money) : std::fabs(l.money);
        l.total = RoundMoney(l.money / t.rate);
        l.tax = LineTax(l.taxRate, l.total, t.fdbl3);
        l.localTax = RoundMoney(t.rate * l.tax);
        l.netMoney = RoundQty(l.priceNoTax * l.quantity);
        if (t.rate > 0)
            l.netTotal = l.netMoney / t.rate;
        totalSum += l.total;
        taxSum += l.tax;
    }
    t.fdbl1 = RoundMoney(totalSum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(t.rate * t.fdblWbMoney);
}

QString ToleranceText(double tolerance)
{
    return QString::number(tolerance, 'g', 15);
}

bool IsOpenDeliveryLine(double delivered, double invoiced, double returned, double taxRate, double tolerance)
{
    auto r2 = [](double x) { return std::round(x * 100) / 100; };
    // Compared in hundredths, so 100 × 0.95 is exactly 95.
    const double left = std::round(r2(delivered) * tolerance * 1e6) / 1e6;
    return left > r2(invoiced) + r2(returned) + 1e-9 && taxRate > 0;
}

InvoiceLine PulledLine(const DeliveryLine &d, double noteDiscount, bool severalNotes, double rate, bool *foldedDiscount)
{
    InvoiceLine l;
    l.taxRate = RoundQty(d.taxRate);
    l.quantity = d.delivered - d.invoiced - d.returned;
    const bool fold = severalNotes && noteDiscount > 0;
    if (fold) {
        l.price = (1 - noteDiscount * 0.01) * d.price;
        l.priceNoTax = l.price / (l.taxRate / 100 + 1);
    } else {
        l.price = d.price;
        l.priceNoTax = d.priceNoTax;
    }
    if (d.invoiced != 0 || d.returned != 0 || fold)
        l.money = RoundMoney(l.quantity * l.price);
    else
        l.money = d.localMoney; // an untouched line keeps the note's amount as it is
    if (rate != 0)
        l.total = RoundMoney(l.money / rate);
    l.tax = LineTax(l.taxRate, l.total, 0);
    l.localTax = RoundMoney(rate * l.tax);
    l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    if (rate != 0)
        l.netTotal = l.netMoney / rate;
    if (foldedDiscount)
        *foldedDiscount = fold;
    return l;
}

QString OpenDeliveryNotesSql()
{
    return QStringLiteral(
        "select * from OWarehouseMaster m where coalesce(m.fbitIscheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0 "
        "and m.fstrCustomerid = :customer and exists (select 1 from OWarehouseDetail d where d.CKD = m.CKD "
        "and round(coalesce(d.fdblProductQuantity, 0), 2) * cast(:tolerance as numeric) > "
        "round(coalesce(cast(d.fstrobligate1 as numeric), 0), 2) + round(coalesce(d.fdblwidth, 0), 2) "
        "and coalesce(d.fdblsl, 0) > 0) order by m.fdatMakeDate desc, m.CKD desc");
}

QString OpenDeliveryLinesSql()
{
    return QStringLiteral(
        "select * from OWarehouseDetail where CKD = :ckd and round(coalesce(fdblProductQuantity, 0), 2) * "
        "cast(:tolerance as numeric) > round(coalesce(cast(fstrobligate1 as numeric), 0), 2) + "
        "round(coalesce(fdblwidth, 0), 2) and coalesce(fdblsl, 0) > 0 order by fintOrder");
}

bool CompleteBillingUnits(QList<BillingUnit> &units, const QString &customerId, const QString &customerName, double total)
{
    if (units.isEmpty())
        units << BillingUnit{customerId, customerName, RoundMoney(total)};
    else if (units.size() == 1 && units[0].code.trimmed() == customerId.trimmed())
        units[0].money = RoundMoney(total);
    double sum = 0;
    for (const BillingUnit &u : units)
        sum += u.money;
    // The sum as the grid's footer holds it, to four decimal places.
    return CompareFloat6(total, std::round(sum * 10000) / 10000) == 0;
}

ReceiptPush BuildReceiptPush(db::Connection &con, const QString &invoiceNo, const QDate &loginDate)
{
    ReceiptPush p;
    auto m = con.exec(QStringLiteral("select fstrCustomerID, fstrCustomerName, fstrOfficePhotoNo, fstrCustomerContactName, "
                                     "fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdblBillMoney, "
                                     "coalesce(fdblSkMoney, 0), fdatMakeDate, fdatjsDate from SaleBillMaster where SSD = :no"),
                      {{QStringLiteral("no"), invoiceNo}});
    if (!m.next())
        return p;
    p.customerId = m.value(0).toString().trimmed();
    p.customerName = m.value(1).toString();
    p.phone = m.value(2).toString();
    p.contact = m.value(3).toString();
    p.currency = m.value(4).toString();
    p.rate = m.value(5).toDouble();
    p.baseCurrency = m.value(6).toString();
    p.baseRate = m.value(7).toDouble();
    const double bill = m.value(8).toDouble(), received = m.value(9).toDouble();
    const QVariant made = m.value(10), due = m.value(11);
    p.amount = RoundMoney(bill - received);
    const QVariantMap cust{{QStringLiteral("c"), p.customerId}};

    auto o = con.exec(QStringLiteral("select fdblQmsl, Fdbl1 from CustomerINIT where fstrCustomerID = :c and coalesce(Fdbl1, 0) > 0"),
                      cust);
    if (o.next()) {
        ReceiptLine l;
        l.kind = QStringLiteral("期初应收");
        l.sourceNo = QStringLiteral("QCYS");
        // No period flagged for the openings leaves the date empty.
        auto d = con.exec(QStringLiteral("select FDATYsK from AccountPeriod where coalesce(FBITISYsK, 0) <> 0 order by FDATYsK limit 1"));
        if (d.next())
            l.billDate = d.value(0);
        l.billMoney = RoundMoney(o.value(0).toDouble());
        l.balance = RoundMoney(o.value(1).toDouble());
        l.gatheringDate = QDateTime(loginDate, QTime(0, 0));
        p.lines << l;
    }
    if (RelationExists(con, QStringLiteral("SaleSettleMaster"))) {
        auto a = con.exec(QStringLiteral("select sum(fdbl4) from SaleSettleMaster where coalesce(fbitfk, 0) <> 0 and fstrCustomerID = :c"),
                          cust);
        if (a.next())
            p.advance = a.value(0).toDouble();
        auto r = con.exec(QStringLiteral("select SKD, fdatMakeDate, fdblBillMoney, fdbl4 from SaleSettleMaster "
                                         "where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitfk, 0) <> 0 "
                                         "and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, SKD"),
                          cust);
        while (r.next()) {
            ReceiptLine l;
            l.kind = QStringLiteral("预收款");
            l.sourceNo = r.value(0).toString().trimmed();
            l.billDate = r.value(1);
            l.billMoney = RoundMoney(r.value(2).toDouble());
            l.balance = RoundMoney(r.value(3).toDouble());
            l.gatheringDate = r.value(1);
            p.lines << l;
        }
    }
    ReceiptLine l;
    l.kind = QStringLiteral("销售发票");
    l.sourceNo = invoiceNo;
    l.billDate = made;
    l.billMoney = RoundMoney(bill);
    l.balance = l.received = RoundMoney(bill - received);
    l.gatheringDate = due;
    p.lines << l;
    return p;
}

} // namespace invoice

/*
 * Computes invoice amounts in two settings: line by line during editing, and for the whole invoice
 * at save. Both take the tax out of a tax-inclusive total through LineTax, and the results are
 * written into the structures passed in.
 */
#include "core/InvoiceFigures.h"
#include "core/TextUtils.h"
#include <cmath>

namespace invoice {

void RecalcLine(InvoiceLine &l, double rate)
{
    l.money = RoundMoney(l.quantity * l.price);
    AmountsFromMoney(l, rate);
}

void AmountsFromMoney(InvoiceLine &l, double rate)
{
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
    // The total includes the tax, hence the division by 100 plus the rate: 113 at 13 percent holds
    // 13, and with a 10 percent discount 11.7.
    return RoundMoney(taxRate * total * (1 - discountRate * 0.01) / (taxRate + 100));
}

double LinePriceWithoutTax(double price, double taxRate)
{
    return RoundPrice(price / (taxRate / 100 + 1));
}

void RecomputeForSave(QList<InvoiceLine> &lines, InvoiceTotals &t, bool redLetter)
{
    double totalSum = 0, taxSum = 0;
    for (InvoiceLine &l : lines) {
        // Taking the absolute value first lets a second save keep the sign instead of flipping it.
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
    // With lines of 1000, charges of 20 and a discount of 50, the rate becomes 5 and the total
    // 970.
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(t.rate * t.fdblWbMoney);
}

} // namespace invoice

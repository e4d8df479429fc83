#include "sales/Market_Order_Rules.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <cmath>

namespace sales {

namespace {
const QString kNoRate = QStringLiteral("币别不为空");

void recalcTax(OrderLineFigures &line, double rate)
{
    line.tax = RoundMoney(line.taxRate * line.money / (line.taxRate + 100));
    line.baseTax = RoundMoney(rate * line.tax);
}
} // namespace

double PriceWithoutTax(double price, double taxRate)
{
    return price / (taxRate / 100 + 1);
}

void RecalcLineFromMoney(OrderLineFigures &line, double rate)
{
    line.baseMoney = RoundMoney(rate * line.money);
    // Without a quantity there is no unit price to derive: the price stays as it was.
    if (line.quantity != 0) {
        line.price = RoundPrice(line.baseMoney / line.quantity);
        line.priceNoTax = PriceWithoutTax(line.price, line.taxRate);
    }
    recalcTax(line, rate);
}

void RecalcLineFromPrice(OrderLineFigures &line, double rate)
{
    if (rate == 0)
        throw OrderFigureError(kNoRate);
    line.baseMoney = RoundMoney(line.quantity * line.price);
    line.money = RoundMoney(line.baseMoney / rate);
    recalcTax(line, rate);
}

void ApplyLineSums(OrderTotals &t, double moneySum, double taxSum)
{
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdbl4 = RoundMoney(t.fdbl3 * t.fdbl1 / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void ApplySaveTotals(OrderTotals &t, double moneySum, double taxSum, double rate)
{
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 > 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = t.fdbl1 + t.fdbl2 - t.fdbl4;
    t.fdblBillMoney = rate * t.fdblWbMoney;
}

double ParseTypedNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QStringLiteral("。"), QStringLiteral("."));
    bool good = false;
    const double v = t.isEmpty() ? 0.0 : t.toDouble(&good);
    if (t.isEmpty())
        good = true;
    if (good && !std::isfinite(v))
        good = false;
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

Receivables CustomerReceivables(db::Connection &con, const QString &customerId, const QDate &asOf)
{
    Receivables out;
    auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail(:cid, :d, :t)"),
                      {{QStringLiteral("cid"), customerId},
                       {QStringLiteral("d"), asOf.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("t"), ReceiptSourceType}});
    if (r.next()) {
        out.closing = r.isNull(0) ? 0.0 : r.value(0).toDouble();
        out.due = r.isNull(1) ? 0.0 : r.value(1).toDouble();
    }
    return out;
}

CreditResult CheckCustomerCredit(db::Connection &con, const QString &customerId, const QDate &asOf)
{
    CreditResult res;
    const bool dueRule = OptionOn(QStringLiteral("YbszCbm1"));
    const bool limitRule = OptionOn(QStringLiteral("YbszCbm2"));
    if (!dueRule && !limitRule)
        return res;
    res.queried = true;
    const Receivables rec = CustomerReceivables(con, customerId, asOf);
    if (dueRule && rec.due > 0) {
        res.accepted = false;
        res.message = QStringLiteral("客户有未清收款,金额为") + QString::number(rec.due, 'g', 15) + QStringLiteral(" ,限制开单");
        return res;
    }
    if (limitRule) {
        double limit = 0;
        auto r = con.exec(QStringLiteral("select fdblwarningMoney from Customer where fstrCustomerID = :cid"),
                          {{QStringLiteral("cid"), customerId}});
        if (r.next() && !r.isNull(0))
            limit = r.value(0).toDouble();
        // Compared at the cent, so a stored 0.01 limit covers a 0.01 receivable.
        if (!(RoundToDecimals(limit, 2) >= RoundToDecimals(rec.closing, 2))) {
            res.accepted = false;
            res.message = QStringLiteral("客户应收款超过预警金额,应收款为") + QString::number(rec.closing, 'g', 15)
                          + QStringLiteral(" ,限制开单");
        }
    }
    return res;
}

} // namespace sales

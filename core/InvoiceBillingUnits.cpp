/*
 * Completes the split of an invoice's total over billing units in memory, checks that it adds up,
 * and moves the list to and from SaleBillKp under the invoice number. Writing replaces the stored
 * rows and does not check the sum, so the caller has to act on CompleteBillingUnits first.
 */
#include "core/InvoiceBillingUnits.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <QVariant>
#include <cmath>

namespace invoice {

bool CompleteBillingUnits(QList<BillingUnit> &units, const QString &customerId, const QString &customerName, double total)
{
    // A lone unit under another code keeps its money: with 100 on it and a total now 120, the
    // check below gives false.
    if (units.isEmpty())
        units << BillingUnit{customerId, customerName, RoundMoney(total)};
    else if (units.size() == 1 && units[0].code.trimmed() == customerId.trimmed())
        units[0].money = RoundMoney(total);
    double sum = 0;
    // Rounding drops the noise of binary addition, such as 0.1 + 0.2 giving 0.30000000000000004.
    for (const BillingUnit &u : units)
        sum += u.money;
    // The sum as the grid's footer holds it, to four decimal places.
    return CompareFloat6(total, std::round(sum * 10000) / 10000) == 0;
}

QList<BillingUnit> ReadBillingUnits(db::Connection &con, const QString &invoiceNo)
{
    QList<BillingUnit> units;
    auto r = con.exec(QStringLiteral("select Fstr1, fstrKpdw, FdblKpMoney from SaleBillKp where SSD = :no order by fintID"),
                      {{QStringLiteral("no"), invoiceNo}});
    while (r.next())
        units << BillingUnit{r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble()};
    return units;
}

void WriteBillingUnits(db::Connection &con, const QString &invoiceNo, const QList<BillingUnit> &units, const QString &user)
{
    // A unit left without code or name is stored without one (null), as it was read.
    auto text = [](const QString &t) { return t.isNull() ? QVariant() : QVariant(t); };
    // Deleting first keeps a repeated save from doubling the rows; an empty list leaves the
    // invoice with none.
    con.execute(QStringLiteral("delete from SaleBillKp where SSD = :no"), {{QStringLiteral("no"), invoiceNo}});
    for (const BillingUnit &u : units)
        con.execute(QStringLiteral("insert into SaleBillKp (SSD, Fstr1, fstrKpdw, FdblKpMoney, fstrBillType, fstrMakeman) "
                                   "values (:no, :c, :n, :m, 'SSD', :u)"),
                    {{QStringLiteral("no"), invoiceNo},
                     {QStringLiteral("c"), text(u.code)},
                     {QStringLiteral("n"), text(u.name)},
                     {QStringLiteral("m"), u.money},
                     {QStringLiteral("u"), user}});
}

} // namespace invoice

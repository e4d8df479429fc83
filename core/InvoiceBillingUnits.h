#pragma once
// The billing units of a sales invoice (SaleBillKp): the companies the invoice is made out to and
// the part of its total each takes. GUI-free: the invoice window's save and the demo company's
// invoices complete and store them through these.
#include <QList>
#include <QString>

namespace db {
class Connection;
} // namespace db

namespace invoice {

struct BillingUnit
{
    QString code;  // Fstr1
    QString name;  // fstrKpdw
    double money = 0; // FdblKpMoney
};

// The billing units at save: none gives one of the customer's with the total; exactly one of the
// customer's follows the total; otherwise the units stay. False when their sum differs from
// the total (compared with six decimals).
bool CompleteBillingUnits(QList<BillingUnit> &units, const QString &customerId, const QString &customerName, double total);

QList<BillingUnit> ReadBillingUnits(db::Connection &con, const QString &invoiceNo);
// Replaces the invoice's billing units (inside the save's transaction).
void WriteBillingUnits(db::Connection &con, const QString &invoiceNo, const QList<BillingUnit> &units, const QString &user);

} // namespace invoice

#pragma once
// What the purchase price query and the supplier trend read; every value is bound.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace purchaseprices {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// The price query's rows.
Statement PriceList();
// The trend's bills: the supplier's audited payable postings of the kind (fstrKind or bill type,
// as the chart sums them), made from the start day to the end of the end day, by date and number.
Statement TrendBills(const QString &supplierId, const QDate &from, const QDate &to, const QString &kind);
// The trend's bars: twelve months up to the period.
Statement TrendBars(const QString &periodId, const QString &supplierId, const QString &kind);
// One material's audited purchase receipt and return lines (the purchase chart's table).
Statement MaterialLines(const QString &materialId);
// The purchase chart's points (ID "yymmdd", Ratio): one per audited line of the material of the
// bills the payables basis names ("采购发票": invoices, else purchase receipts), its price or its
// quantity, in date, bill and line order.
Statement MaterialPoints(const QString &materialId, const QString &paymentSourceType, bool price);

} // namespace purchaseprices

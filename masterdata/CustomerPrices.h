#pragma once
// Customer prices of many items at once, for documents that copy many lines.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The customer's contract prices (as GetCustomerPrice) of many items on one day, in one call: a
// price per (item, quantity) pair, in the order given.
QList<double> GetCustomerPrices(const QString &customerId, const QList<QPair<QString, double>> &items, const QDate &makeDate);

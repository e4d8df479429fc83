#pragma once
// Price, stock, currency and purchase-unit look-ups for documents and pickers. They return plain
// numbers and texts and never show a message; database errors reach the caller.
//
// The full edition asks the server functions (database/postgres/0013_stock_ledger.sql); the
// simple edition, which has none, runs the same definitions as statements over the stock ledger
// view (database/postgres/README.md, Stock ledger). A NULL answer is 0 everywhere.
#include <QDate>
#include <QString>

// The customer's contract price of an item for that quantity on that day; 0 when none.
double GetCustomerPrice(const QString &customerId, const QString &productId, double qty, const QDate &makeDate);
// The supplier's price of a material, else the material's purchase price; 0 when none.
double GetSupplierPrice(const QString &supplierId, const QString &productId);
// The newest audited receipt price of a material, else its purchase price; 0 for an empty id.
double GetMaterialPrice(const QString &productId);
// The issue (cost) price of a material; 0 for an empty id. The full edition: moving average;
// the simple edition: the newest audited receipt price, else the purchase price.
double GetMaterialCostPrice(const QString &materialId, double stockQty = 0);
// Finished-goods stock of an item, size and custom item at the login date.
double GetProductStockQty(const QString &productId, const QString &style, const QString &define);
// Material stock (in the stock row's count unit) of one size at the end of a day; 0 for an
// empty id, without calling anything.
double GetMaterialStock(const QString &materialId, const QString &style, const QDate &date);
double GetMaterialStockByDefine(const QString &materialId, const QString &style, const QString &define,
                                const QDate &date);
double GetMaterialStockInWarehouse(const QString &materialId, const QString &style, const QString &define,
                                   const QString &warehouseId, const QDate &date);
// The currency code of a currency name: DefaultCurrencyCode for an empty name, empty when the
// name is unknown.
QString GetCurrencyCode(const QString &name);
// The exchange rate of a currency code: 1 for an empty code, 0 when the code is unknown.
double GetExchangeRate(const QString &code);
// The purchase units of a material as a comma list for a unit drop-down, filling
// UnitFactorList with each unit's factor.
QString GetPurchaseUnits(const QString &productId);

// The statement that gives stock at the end of a day per material, size, custom item and
// warehouse for the simple edition (the server has Kcgl_StockAt). Binds :upto (the day after,
// as a date) and, for one material, :pid.
QString StockAtDateSql(bool oneMaterial = true);

// The pickers' stock lists as statements with their values, for a query on either engine: the
// server's functions on PostgreSQL, the same definitions over the ledger view on SQLite.
// One material at the end of a day per size, warehouse and custom item, rows without stock
// included (columns of SP_Stor_Rpt_StorSetByID).
QString StockBySizeSql(QVariantMap &params, const QString &materialId, const QDate &date);
// The rows whose balance at the end of a day is not 0, negative ones included
// (SP_Stor_Rpt_MatStorList with no narrowing).
QString StockListSql(QVariantMap &params, const QDate &date);
// The rows with stock today that requisitions may issue (SP_Stor_Rpt_DrawMatStorList).
QString DrawStockListSql(QVariantMap &params);

#pragma once
// A small plant for the price and stock tests: three materials with opening stock in two
// warehouses, one receipt and one issue, supplier and customer prices, two currencies.
#include "platform/data/Connection.h"
#include <QDate>

namespace stockfixture {
// Fills a migrated database. Movement rows stand for audited receipts (RKD) and issues (LLD).
void seed(db::Connection &con);
// The day the fixture's figures are read at unless a test says otherwise.
inline QDate monthEnd() { return QDate(2026, 3, 31); }
} // namespace stockfixture

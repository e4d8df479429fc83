#pragma once
#include <QString>

namespace db {
class DataSet;
}

namespace gridtest {

// Fields of the item rows the grid tests use: code, name, qty, price, amount, flag, unit (an
// index into 张/卷/个), cur (currency code), made (date), memo.
void defineItems(db::DataSet &ds);
// Opens ds (fields defined first when it has none) and appends n rows; row i (0-based) has
// code "C" + 6 digits of i+1, qty (i % 50) + 1, price 1.5 + (i % 7), amount qty*price rounded to cents,
// flag i % 2, unit i % 3, cur "RMB" or "USD" (every fifth row), made 2026-01-01 + (i % 365) days.
void fillItems(db::DataSet &ds, int n);
// The amount of row i as fillItems writes it.
double itemAmount(int i);
// A dataset of currencies: code, name.
void fillCurrencies(db::DataSet &ds);

} // namespace gridtest

#pragma once
// Statements of the process picker: the session's pick rows (:uid, :s) and the price items (%1 the
// edition's flag column, a fixed name).
#include <QString>

namespace technicspick {

QString EmptyPickSql();
QString InitPickSql();
QString PickRowsSql();
QString PriceItemsOfProcessSql();
QString QuotedPriceItemsSql();
QString AllPriceItemsSql();
QString PriceItemsNamedSql();

} // namespace technicspick

#pragma once
// Statements of the printed-item windows: categories, a customer's items, item pictures and an item's
// deliveries; values are parameters.
#include <QString>

namespace productpick {

QString OtherCategoryNamedSql();
QString CategoriesSql();
// The units the items of `table` (a catalogue table, a fixed name) use.
QString UnitsSql(const QString &table);
QString ItemsOfCustomerSql();
QString PictureSql();
QString UpdatePictureSql();
QString InsertPictureSql();
QString DeliveriesSql();
QString AllItemsSql();
QString ItemsWithDetailSql();

} // namespace productpick

#pragma once
// A copy between bills written as data: each pair names the source column and the column of the
// new bill it goes to, the way the pushes and pulls are described. One function applies a map,
// so a push reads as its table.
#include <QList>
#include <QVariantMap>

namespace db {
class DataSet;
class Result;
} // namespace db

namespace docform {

struct ColumnPair
{
    const char *source;
    const char *target;
};
using ColumnMap = QList<ColumnPair>;

// Copies each mapped column of the source's row (its current row when row is -1) into the
// target's current record. A source column the set does not hold is an error of the map.
void ApplyColumnMap(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row = -1);
// The same from a row read by name (RowOf), names matched without case; texts are taken
// trimmed, as fixed-width columns come back padded.
void ApplyColumnMap(const ColumnMap &map, const QVariantMap &source, db::DataSet &target);

// The result's current row by lower-case column name; RowsOf reads the remaining rows.
QVariantMap RowOf(const db::Result &r);
QList<QVariantMap> RowsOf(db::Result &r);
// The first row of a result, or an empty map when it has none.
QVariantMap FirstRowOf(db::Result &&r);

} // namespace docform

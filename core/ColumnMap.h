#pragma once
// A copy between bills written as data: each pair names the source column and the column of the
// new bill it goes to, the way the pushes and pulls are described. One function applies a map,
// so a push reads as its table.
#include <QList>
#include <QVariantMap>

namespace db {
class DataSet;
}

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
// The same from a row read by name (a query's record, a picked row).
void ApplyColumnMap(const ColumnMap &map, const QVariantMap &source, db::DataSet &target);

} // namespace docform

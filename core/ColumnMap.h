#pragma once
// A copy between bills written as data: each pair names the source column and the column of the
// new bill it goes to, the way the pushes and pulls are described. One function applies a map,
// so a push reads as its table.
#include <QList>
#include <QVariantMap>

namespace db {
class Connection;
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
// The same from a row read by name (RowMap), names matched without case; texts are taken
// trimmed, as fixed-width columns come back padded.
void ApplyColumnMap(const ColumnMap &map, const QVariantMap &source, db::DataSet &target);

// A copy that serves both editions, whose tables differ in a few columns: each pair whose source
// the row holds (matched without case) goes into the target's current record where the target
// has that column; the strict ApplyColumnMap stays the rule where both sides are known.
void ApplyHeldColumns(const ColumnMap &map, const QVariantMap &source, db::DataSet &target);
void ApplyHeldColumns(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row = -1);
// A row a picker or a caller hands over: a column the row does not carry writes null (the row
// holds what its query gave, the bill takes null for the rest).
void ApplyPickedRow(const ColumnMap &map, const QVariantMap &row, db::DataSet &target);

// ---- rows read by column name, so a rules function can hand a window a row to copy with a map

// The result's current row, by column name in lower case (the engines spell names differently).
QVariantMap RowMap(const db::Result &r);
// Every row the statement returns, in order; the first row, or an empty map when there is none.
QList<QVariantMap> ReadRows(db::Connection &con, const QString &sql, const QVariantMap &params = {});
QVariantMap ReadFirstRow(db::Connection &con, const QString &sql, const QVariantMap &params = {});
// The first row read through a dataset (values typed as the dataset types its fields).
QVariantMap FirstRowByName(db::Connection &con, const QString &sql, const QVariantMap &params);
// The row with its texts trimmed (fixed-width columns come back padded with blanks).
QVariantMap TrimmedTexts(QVariantMap row);

} // namespace docform

#pragma once
// Rows of a statement read by column name, so that a rules function can hand a window a picked or
// looked-up row and the window can copy it with a column map.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class Result;
} // namespace db

namespace docform {

// The result's current row, by column name in lower case (the engines spell names differently).
QVariantMap RowMap(const db::Result &r);
// Every row the statement returns, in order.
QList<QVariantMap> ReadRows(db::Connection &con, const QString &sql, const QVariantMap &params = {});
// The first row, or an empty map when there is none.
QVariantMap ReadFirstRow(db::Connection &con, const QString &sql, const QVariantMap &params = {});
// The row with its texts trimmed (fixed-width columns come back padded with blanks).
QVariantMap TrimmedTexts(QVariantMap row);

} // namespace docform

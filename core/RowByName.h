#pragma once
// Rows read by column name: the first row of a statement as a map, and a copy map applied to a
// row a picker or a caller hands over. Unlike ApplyColumnMap, which treats a missing source
// column as an error of the map, a column a handed-over row does not carry reads as empty: the
// row holds what its query gave, and the bill takes null for the rest.
#include "core/ColumnMap.h"

namespace db {
class Connection;
}

namespace docform {

// The first row of sql (values bound from params), columns by lower-case name; empty when there
// is none.
QVariantMap FirstRowByName(db::Connection &con, const QString &sql, const QVariantMap &params);

// Copies each mapped column of row (names matched without case) into the target's current
// record; a column the row lacks writes null.
void ApplyPickedRow(const ColumnMap &map, const QVariantMap &row, db::DataSet &target);

} // namespace docform

#pragma once
// A copy map applied to a row a picker or a caller hands over by name. Unlike ApplyColumnMap,
// which treats a missing source column as an error of the map, a column the row does not carry
// reads as empty: a handed-over row holds what its query gave, and the bill takes null for the rest.
#include "core/ColumnMap.h"

namespace docform {

// Copies each mapped column of row (names matched without case) into the target's current
// record; a column the row lacks writes null.
void ApplyPickedRow(const ColumnMap &map, const QVariantMap &row, db::DataSet &target);

} // namespace docform

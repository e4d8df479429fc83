#pragma once
// A copy map applied to the columns both sides hold. The two editions' tables differ in a few
// columns (the simple edition's supplier, order and delivery note lack some of the full
// edition's), so a copy that serves both passes over a pair whose source the row lacks or whose
// target the bill lacks; the strict ApplyColumnMap stays the rule where both sides are known.
#include "core/ColumnMap.h"

namespace docform {

// Copies each pair whose source the row holds (matched without case) into the target's current
// record, where the target has that column.
void ApplyHeldColumns(const ColumnMap &map, const QVariantMap &source, db::DataSet &target);
// The same from a set's row (its current row when row is -1).
void ApplyHeldColumns(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row = -1);

} // namespace docform

#pragma once
// The spoilage settings row (Base_FzSet) without a window: one row under a fixed key, its
// method flags and the defaults of a first row.
#include <QString>

namespace db {
class DataSet;
}

namespace fzset {

// The key every edition keeps its one row under.
inline constexpr int kRowKey = 1;

// Opens the settings (the dataset writes back to Base_FzSet by its key).
void OpenSettings(db::DataSet &ds);
// A first row: the fixed key, and the two "raise to at least" boxes off (simple edition: the
// offset one and the fixed-sheets method off).
void SetNewRowDefaults(db::DataSet &ds, bool simple);
// Whether a flag column is on (any non-zero value counts, as the costing readers take it).
bool FlagOn(const db::DataSet &ds, const QString &field);
// Writes a flag as the engine keeps booleans (1, or -1 on SQLite).
void SetFlag(db::DataSet &ds, const QString &field, bool on);

} // namespace fzset

#pragma once
#include <QString>

namespace db {

// Writes x with exactly `decimals` decimals, rounded half away from zero on its shortest decimal
// form (2.675 gives "2.68"), which is what writing an amount with a display format and reading
// it back is meant to give. No "-0.00".
QString formatRounded(double x, int decimals);

} // namespace db

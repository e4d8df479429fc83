#pragma once
#include <QString>

namespace db {

// A figure without a display format as a person reads it: its 15 significant digits written out
// in plain places, never in exponent form ("-0.000001", not "-1e-06"); what lies below the
// fifteenth decimal shows as 0, and no "-0".
QString PlainNumberText(double x);

} // namespace db

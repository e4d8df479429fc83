#pragma once
#include <QString>

class QDateTime;

namespace db {

// Writes x with exactly `decimals` decimals, rounded half away from zero on its shortest decimal
// form (2.675 gives "2.68"), which is what writing an amount with a display format and reading
// it back is meant to give. No "-0.00".
QString formatRounded(double x, int decimals);
// formatRounded into out (FormatRoundedMax bytes), its length returned; -1 (nothing written) for
// what takes the slow way there: no finite number, 1e15 and more, over 40 decimals.
constexpr int FormatRoundedMax = 460;
int formatRoundedTo(double x, int decimals, char *out);

// Reads a typed number (blanks around it allowed). Only finite numbers read: "nan", "inf",
// "-inf", "infinity" and overflowing exponents are refused like any other text that is no
// number, so they never reach a stored amount (one NaN quantity makes every sum over it NaN).
bool ReadNumber(const QString &text, double *out);
// True for what a person types before the digits of a number: a sign, a decimal point, or both
// ("-", "+", ".", "-."), blanks around allowed. Left so in a cell, it is no number yet: it holds
// nothing, as an emptied cell does, instead of being refused as text.
bool IsUnfinishedNumber(const QString &text);
// True when v holds a number that is not finite (a NaN or an infinity of any numeric type).
bool IsNonFiniteNumber(double v);

// "yyyy-MM-dd", with " hh:mm:ss" when the time is not midnight; empty for an invalid value.
QString IsoDateText(const QDateTime &dt);

} // namespace db

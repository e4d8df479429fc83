#pragma once
// Number helpers of the costing rules. Computed values are first taken to 15 significant digits
// so that float noise never flips a half; whole-number tests (Ceil, thousands) act on values
// first rounded to 6 decimals, so 2 x 1500.0000001 sheets count 3 thousands, not 4.
#include <QString>

namespace costing {

double Sig15(double x);
// The text of a UTF-8 literal, converted once per literal and thread (the rules compare mode
// texts on every row they price). Returned by value: the cache is a hash whose entries move when
// it grows, so a reference into it would dangle as soon as another literal is converted (a shared
// copy costs one reference count).
QString LiteralText(const char *utf8);
// x rounded to 6 decimals (the value the thousands and whole-number tests look at).
double Round6(double x);
// The smallest whole number not below x (x first rounded to 6 decimals).
double Ceil6(double x);
// x rounded to a whole number, halves away from zero (a figure "formatted with 0").
double RoundWhole(double x);
// x converted to an integer, halves to the even neighbour.
double RoundEven(double x);
// A number in plain decimal form, at most 15 significant digits, no trailing zeros, no grouping.
QString NumText(double x);
// Reads a box text: empty or blank counts 0; a text that is not a number raises CostingError
// naming the figure.
double ReadFigure(const QString &text, const QString &figure);
// Raises CostingError "<figure>为0,无法计算" when x is 0 (after 6-decimal rounding).
void RequireNonZero(double x, const QString &figure);
// a / b, raising CostingError naming the divisor when b is 0.
double Divide(double a, double b, const QString &divisor);

} // namespace costing

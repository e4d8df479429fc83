#pragma once
// Small text, number and money helpers shared by the windows of every module. Everything here
// is free of widgets except the QLineEdit overload of IsZeroOrEmpty.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

class QLineEdit;

// Raised for a text that does not read as a number and for an amount that cannot be written in
// capital numerals. message() carries the Chinese text shown to the user; what() the same in UTF-8.
class NumberTextError : public std::invalid_argument
{
public:
    explicit NumberTextError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// ---- numbers ----

// Reads a text as a number (surrounding blanks allowed, "." as decimal point); a sign or point
// typed before the digits ("-", "+", ".", "-.") reads as 0, no figure yet. Anything else,
// including an empty text, raises NumberTextError.
double TextToFloat(const QString &text);

// Number of decimals a "0.00"-style display format writes ("#,##0.000" gives 3, "0" gives 0).
int FormatDecimals(const QString &format);

// Rounds half away from zero on the value's shortest decimal form, so 2.675 becomes 2.68 with
// two decimals: the value a user sees typed or printed is the value that is rounded, not its
// binary neighbour. Infinities and NaN come back unchanged; a zero result is never -0.
double RoundToDecimals(double x, int decimals);
// The same rounding written with exactly `decimals` digits after the point ("-0.00" never).
QString FormatRounded(double x, int decimals);

// A quantity as a list shows it beside its unit: QtyFormat's decimals and the further places a
// bill line holds (six), as the grids show a quantity: "0.343763", "1000.00".
QString QuantityText(double x);

// Amounts, prices and quantities rounded by the decimals of MoneyFormat, PriceFormat, QtyFormat.
double RoundMoney(double x);
double RoundPrice(double x);
double RoundQty(double x);

// 1 when x is greater, -1 when smaller, 0 when both agree at six decimals.
int CompareFloat6(double x, double y);
// The same for values that may hold text (a typed cell); text that is no number raises.
int CompareFloat6(const QVariant &x, const QVariant &y);

// The amount written in Chinese capital numerals for vouchers, always ending in "整":
// 1000.50 gives "壹仟元伍角整", 0 gives "零元整", 0.05 gives "伍分整", -3 gives "负叁元整".
// Raises NumberTextError for a text that is no number and for amounts of 10^13 and more.
QString MoneyToChineseCapital(const QString &amountText);
QString MoneyToChineseCapital(double amount);

// ---- texts ----

// True when every character is an ASCII digit (digitsOnly) or a digit, "." or "*" (otherwise);
// an empty text is true.
bool IsNumberText(const QString &text, bool digitsOnly);
// True when the text is empty (or blank) or reads as the number 0; other text raises.
bool IsZeroOrEmpty(const QString &text);
bool IsZeroOrEmpty(const QLineEdit *edit);
// True when the value holds no date: invalid, null, an empty text or no valid date.
bool IsDateEmpty(const QDate &date);
bool IsDateEmpty(const QVariant &value);

int CountStars(const QString &text);
// Every "#" becomes a line break (servers send multi-line messages this way).
QString HashToLines(const QString &text);
// Splits at every separator and at line breaks inside the text; a trailing separator gives no
// empty last item and an empty text no item at all ("a,b," gives a and b, "a,,b" three items).
QStringList SplitToList(const QString &text, QChar separator);
// The last n characters of "0000000" + text ("12", 4 gives "0012"; "123", 2 gives "23").
QString ZeroPad(const QString &text, int n);
// The first day of the computer's current month (not of the login date).
QDate FirstDayOfMonth();
// The text between the first "[" and the first "]"; without "[" the text before the first "]";
// empty when there is no "]" or it comes before the "[".
QString GetBracketText(const QString &text);
// The text after the first "]"; the whole text when there is none.
QString GetTextAfterBracket(const QString &text);

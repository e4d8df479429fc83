/*
 * Converts between typed text, numbers, dates and display texts. Numeric text goes through
 * TextToFloat, which raises NumberTextError instead of guessing a value. Rounding goes through the
 * decimal text of FormatRounded: RoundToDecimals reads that text back, and the money, price and
 * quantity roundings only supply the decimals of their display format. The capital numerals are
 * also built from the rounded text, digit by digit. The functions keep no state, but those that
 * use the display formats depend on the current MoneyFormat, PriceFormat and QtyFormat.
 */
#include "core/TextUtils.h"
#include "core/LoginContext.h"
#include "platform/data/Decimal.h"
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>

NumberTextError::NumberTextError(const QString &message)
    : std::invalid_argument(message.toStdString()), m_message(message)
{
}

namespace {

double variantToFloat(const QVariant &v)
{
    // A null value raises here, unlike a lone sign in a text, which TextToFloat reads as 0.
    if (!v.isValid() || v.isNull())
        throw NumberTextError(QStringLiteral("''不是有效的数值"));
    if (v.typeId() == QMetaType::QString)
        return TextToFloat(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that does not convert to a finite number goes on as text, so the error message can
    // quote it.
    if (!ok || !std::isfinite(d))
        return TextToFloat(v.toString());
    return d;
}

const QString Numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Place units of a thirteen-digit integer part, read from the right: the last digit is "元".
const QString Units = QStringLiteral("万仟佰拾亿仟佰拾万仟佰拾元");

} // namespace

double TextToFloat(const QString &text)
{
    if (db::IsUnfinishedNumber(text))
        return 0.0;
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw NumberTextError(QStringLiteral("'%1'不是有效的数值").arg(text));
    return d;
}

int FormatDecimals(const QString &format)
{
    // Only the part before the first semicolon counts: "#,##0.00;-#,##0.00" gives 2.
    const QString section = format.section(u';', 0, 0);
    const qsizetype dot = section.indexOf(u'.');
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < section.size() && (section.at(i) == u'0' || section.at(i) == u'#'); ++i)
        ++n;
    return n;
}

QString FormatRounded(double x, int decimals)
{
    return db::formatRounded(x, decimals);
}

QString QuantityText(double x)
{
    constexpr int HeldDecimals = 6;
    const int shown = FormatDecimals(QtyFormat);
    QString t = FormatRounded(x, std::max(shown, HeldDecimals));
    // The places past the format's own are shown only where they hold a figure.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        qsizetype keep = t.size();
        // Trailing zeros are cut back to the format's own decimals and no further. With two
        // decimals, 2.5 goes from "2.500000" to "2.50", and 0.343763 keeps all six places.
        while (keep > dot + 1 + shown && t.at(keep - 1) == QLatin1Char('0'))
            --keep;
        // With no decimals in the format, "5.000000" is cut to "5." and the bare point goes too.
        if (keep == dot + 1)
            --keep;
        t.truncate(keep);
    }
    return t;
}

double RoundToDecimals(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    const double r = FormatRounded(x, decimals).toDouble();
    // Negative zero compares equal to 0.0, so this line turns it into plain zero.
    return r == 0.0 ? 0.0 : r;
}

double RoundMoney(double x)
{
    return RoundToDecimals(x, FormatDecimals(MoneyFormat));
}

double RoundPrice(double x)
{
    return RoundToDecimals(x, FormatDecimals(PriceFormat));
}

double RoundQty(double x)
{
    return RoundToDecimals(x, FormatDecimals(QtyFormat));
}

int CompareFloat6(double x, double y)
{
    // Both sides are rounded before they are compared, so 1.0000001 and 1.0000004 count as equal.
    const double a = RoundToDecimals(x, 6);
    const double b = RoundToDecimals(y, 6);
    return a > b ? 1 : (a < b ? -1 : 0);
}

int CompareFloat6(const QVariant &x, const QVariant &y)
{
    return CompareFloat6(variantToFloat(x), variantToFloat(y));
}

QString MoneyToChineseCapital(const QString &amountText)
{
    return MoneyToChineseCapital(TextToFloat(amountText));
}

QString MoneyToChineseCapital(double amount)
{
    if (!std::isfinite(amount))
        throw NumberTextError(QStringLiteral("'%1'不是有效的数值").arg(amount));
    QString text = FormatRounded(amount, 2);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype dot = text.indexOf(u'.');
    const QString intDigits = text.left(dot);
    const QString decDigits = text.mid(dot + 1);
    // Units has thirteen places; a longer number would make the index into it negative in the loop
    // below.
    if (intDigits.size() > Units.size())
        throw NumberTextError(QStringLiteral("金额超出范围，大写金额须小于10万亿元"));

    // The integer part: zeros inside a four-digit group collapse into one "零", zeros at the end
    // of a group vanish, and a zero in the 万 or 亿 place still writes its group unit.
    QString result;
    // A zero integer part leaves result empty, so 0.05 starts directly with its 分.
    if (intDigits != u'0') {
        const qsizetype len = intDigits.size();
        // Traced for 10050: 1 gives 壹万, the next two zeros leave a single 零, 5 gives 伍拾, and the
        // last zero writes only 元, which makes 壹万零伍拾元.
        for (qsizetype i = 0; i < len; ++i) {
            QString numeral = Numerals.at(intDigits.at(i).digitValue());
            QString unit = Units.at(Units.size() - len + i);
            const bool zero = numeral == u'零';
            // The earlier 零 is taken back first, so a run of zeros keeps one, and none is left in
            // front of 万, 亿 or 元.
            if (zero && result.endsWith(u'零'))
                result.chop(1);
            if (zero && (unit == u'亿' || unit == u'万' || unit == u'元')) {
                numeral = unit;
                unit = unit == u'元' ? QString() : QStringLiteral("零");
            } else if (zero) {
                unit.clear();
            }
            result += numeral + unit;
        }
        // A whole zero 万 group under 亿 writes no 万.
        const qsizetype yiWan = result.indexOf(QStringLiteral("亿万"));
        if (yiWan >= 0)
            result.remove(yiWan + 1, 1);
    }

    QString decimals;
    if (decDigits.at(0) != u'0')
        decimals = Numerals.at(decDigits.at(0).digitValue()) + QStringLiteral("角");
    if (decDigits.at(1) != u'0') {
        // An empty 角 place is marked only after an integer part: 1.05 gives 壹元零伍分整.
        if (decDigits.at(0) == u'0' && !result.isEmpty())
            decimals += u'零';
        decimals += Numerals.at(decDigits.at(1).digitValue()) + QStringLiteral("分");
    }
    if (result.isEmpty() && decimals.isEmpty())
        result = QStringLiteral("零元");
    return (negative ? QStringLiteral("负") : QString()) + result + decimals + u'整';
}

bool IsNumberText(const QString &text, bool digitsOnly)
{
    for (QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && (digitsOnly || (c != u'.' && c != u'*')))
            return false;
    }
    return true;
}

bool IsZeroOrEmpty(const QString &text)
{
    // Blank text is caught first because TextToFloat would raise for it.
    if (text.trimmed().isEmpty())
        return true;
    return TextToFloat(text) == 0.0;
}

bool IsZeroOrEmpty(const QLineEdit *edit)
{
    return IsZeroOrEmpty(edit->text());
}

bool IsDateEmpty(const QDate &date)
{
    return !date.isValid();
}

bool IsDateEmpty(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        // Only the first ten characters are read, so "2024-03-01 08:00:00" counts as a date.
        return t.isEmpty() || !QDate::fromString(t.left(10), Qt::ISODate).isValid();
    }
    default:
        return !value.toDate().isValid();
    }
}

int CountStars(const QString &text)
{
    return int(text.count(u'*'));
}

QString HashToLines(const QString &text)
{
    QString s = text;
    return s.replace(u'#', u'\n');
}

QStringList SplitToList(const QString &text, QChar separator)
{
    QString s = text;
    s.replace(separator, u'\n');
    // The pair is replaced before the single carriage return; the other way round, one Windows
    // line break would give two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    // Only one trailing break is removed: "a,," still gives a and an empty item.
    if (s.endsWith(u'\n'))
        s.chop(1);
    if (s.isEmpty() && text.isEmpty())
        return {};
    return s.split(u'\n');
}

QString ZeroPad(const QString &text, int n)
{
    if (n <= 0)
        return QString();
    // At most seven zeros are added, so "12" with n = 10 comes back nine characters long.
    return (QStringLiteral("0000000") + text).right(n);
}

QDate FirstDayOfMonth()
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

QString GetBracketText(const QString &text)
{
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    const qsizetype start = open + 1; // 0 without "["
    // For "x]y[z" the bracket closes at 1 and start is 4, so the result is empty; "ab]c" has start
    // 0 and gives "ab".
    if (close < start)
        return QString();
    return text.mid(start, close - start);
}

QString GetTextAfterBracket(const QString &text)
{
    const qsizetype close = text.indexOf(u']');
    return close < 0 ? text : text.mid(close + 1);
}

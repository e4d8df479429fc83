/*
 * Turns numbers and dates into locale-independent text and reads typed numbers back. formatRounded
 * tries formatRoundedTo first, which works in a caller's buffer, and falls back to the
 * QString-based roundDecimalText for what that refuses. Both round the shortest decimal text
 * instead of the binary value, so they must agree on half-up rounding and on dropping the sign of
 * a zero result.
 */
#include "platform/data/Decimal.h"
#include "platform/data/PlainNumber.h"
#include "platform/data/Driver.h"
#include <QDateTime>
#include <QLocale>
#include <charconv>
#include <cmath>

namespace db {

namespace {
// Rounds a plain non-negative decimal text ("2.675", "120") half up at `decimals` and writes
// it with exactly that many decimals.
QString roundDecimalText(const QString &plain, int decimals)
{
    const qsizetype dot = plain.indexOf(u'.');
    const QString intPart = dot < 0 ? plain : plain.left(dot);
    QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    // The first dropped digit alone decides: "2.675" at 2 decimals drops the 5, so the digits 267
    // become 268 and the point goes back in as "2.68".
    const bool up = frac.size() > decimals && frac.at(decimals) >= u'5';
    frac = frac.left(decimals).leftJustified(decimals, u'0');
    QString digits = intPart + frac;
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // Every digit was a 9: "9.99" at 1 decimal turns 99 into 00, and the 1 in front makes it
        // "10.0".
        if (i < 0)
            digits.prepend(u'1');
    }
    if (decimals == 0)
        return digits;
    return digits.left(digits.size() - decimals) + u'.' + digits.right(decimals);
}

bool allZero(const QString &s)
{
    for (QChar c : s)
        if (c != u'0' && c != u'.')
            return false;
    return true;
}

} // namespace

int formatRoundedTo(double x, int decimals, char *out)
{
    if (!std::isfinite(x) || decimals < 0 || decimals > 40 || !(std::fabs(x) < 1e15))
        return -1;
    // The shortest fixed text, written at out + 2 and rounded where it is: out[1] takes a carry
    // out of the first digit, out[0] the sign; the result moves to out at the end. The text is
    // at most 326 bytes (5e-324), the decimals added to it 41.
    char *const text = out + 2;
    const auto res = std::to_chars(text, out + FormatRoundedMax - 42, std::fabs(x), std::chars_format::fixed);
    if (res.ec != std::errc())
        return -1;
    char *const end = res.ptr;
    // Short texts: plain loops rather than library calls.
    char *dot = text;
    while (dot < end && *dot != '.')
        ++dot;
    const int fracLen = dot < end ? int(end - dot - 1) : 0;
    *dot = '.';
    // Pads after the point just written, which overwrote nothing but the end of a whole number:
    // "3" at 2 decimals becomes "3.00".
    for (int i = fracLen; i < decimals; ++i)
        dot[1 + i] = '0';
    char *const last = decimals > 0 ? dot + decimals : dot - 1; // the last digit kept
    // This zero in front of the text stops the carry loop below: 9.995 at 2 decimals turns its
    // nines to zeros, steps over the point and raises this digit, giving "10.00".
    out[1] = '0';
    if (fracLen > decimals && dot[1 + decimals] >= '5') {
        char *d = last;
        for (; *d == '9' || *d == '.'; --d)
            if (*d == '9')
                *d = '0';
        ++*d;
    }
    // The spare digit belongs to the result only if a carry reached it; otherwise its place is
    // free for the sign.
    char *from = out[1] == '1' ? out + 1 : text;
    bool zero = true;
    for (const char *d = from; d <= last && zero; ++d)
        zero = *d == '0' || *d == '.';
    // The sign waits until after rounding, so -0.004 at 2 decimals gives "0.00".
    if (x < 0 && !zero)
        *--from = '-';
    const int n = int((decimals > 0 ? last + 1 : dot) - from);
    for (int i = 0; i < n; ++i) // from lies after out: a forward copy is safe
        out[i] = from[i];
    return n;
}

QString formatRounded(double x, int decimals)
{
    if (!std::isfinite(x))
        return QString::number(x);
    decimals = std::max(decimals, 0);
    char out[FormatRoundedMax];
    const int k = formatRoundedTo(x, decimals, out);
    if (k >= 0)
        return QString::fromLatin1(out, k);
    // Reached for magnitudes from 1e15 up or more than 40 decimals, where the fixed buffer is not
    // used.
    const QString plain = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const QString r = roundDecimalText(plain, decimals);
    return (x < 0 && !allZero(r)) ? u'-' + r : r;
}

QString PlainNumberText(double x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    // The 15 digits a double keeps, as the shortest text has them, then written in places.
    const QString g = QString::number(x, 'g', 15);
    // With 15 digits, noise such as 0.1 + 0.2 already reads "0.3" here; only very small or very
    // large values carry an exponent and need the steps below.
    if (!g.contains(u'e'))
        return g == QLatin1String("-0") ? QStringLiteral("0") : g;
    // 1e-05 becomes "0.000010000000000" and is then cut to "0.00001"; magnitudes below 5e-16 round
    // to "0".
    QString s = formatRounded(g.toDouble(), 15);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

namespace detail {
QString isoDateText(const QDate &d, int hour, int minute, int second, bool withTime)
{
    char16_t out[19];
    // Fills the digits from the right, padding with zeros; a value wider than its field would lose
    // its leading digits, hence the caller's check of the year.
    auto put = [&out](int at, int v, int width) {
        for (int i = at + width - 1; i >= at; --i, v /= 10)
            out[i] = char16_t(u'0' + v % 10);
    };
    put(0, d.year(), 4);
    out[4] = u'-';
    put(5, d.month(), 2);
    out[7] = u'-';
    put(8, d.day(), 2);
    if (!withTime)
        return QString(reinterpret_cast<const QChar *>(out), 10);
    out[10] = u' ';
    put(11, hour, 2);
    out[13] = u':';
    put(14, minute, 2);
    out[16] = u':';
    put(17, second, 2);
    return QString(reinterpret_cast<const QChar *>(out), 19);
}
} // namespace detail

QString IsoDateText(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds count here, so half a second past midnight still prints " 00:00:00".
    const bool withTime = t != QTime(0, 0);
    if (d.year() < 1 || d.year() > 9999)
        return withTime ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : dt.toString(QStringLiteral("yyyy-MM-dd"));
    return detail::isoDateText(d, t.hour(), t.minute(), t.second(), withTime);
}

// On failure *out keeps its old value; out may be null when only the check is wanted.
bool ReadNumber(const QString &text, double *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    if (out)
        *out = d;
    return true;
}

bool IsUnfinishedNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return false;
    qsizetype i = 0;
    if (t[i] == u'-' || t[i] == u'+')
        ++i;
    // The ideographic full stop counts as a point too. Whatever is left after the optional sign
    // and point makes the text something else: "-5" and "--" both stop at 1 of 2.
    if (i < t.size() && (t[i] == u'.' || t[i] == QChar(0x3002)))
        ++i;
    return i == t.size();
}

bool IsNonFiniteNumber(double v)
{
    return !std::isfinite(v);
}

} // namespace db

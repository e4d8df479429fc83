#include "platform/data/Decimal.h"
#include <QLocale>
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

QString formatRounded(double x, int decimals)
{
    if (!std::isfinite(x))
        return QString::number(x);
    decimals = std::max(decimals, 0);
    const QString plain = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const QString r = roundDecimalText(plain, decimals);
    return (x < 0 && !allZero(r)) ? u'-' + r : r;
}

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

bool IsNonFiniteNumber(double v)
{
    return !std::isfinite(v);
}

} // namespace db

#include "core/costing/CostingNumbers.h"
#include "core/TextUtils.h"
#include "core/costing/CostingTypes.h"
#include <QHash>
#include <cmath>

namespace costing {

CostingError::CostingError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString LiteralText(const char *utf8)
{
    thread_local QHash<const void *, QString> cache;
    auto it = cache.constFind(utf8);
    if (it == cache.constEnd())
        it = cache.insert(utf8, QString::fromUtf8(utf8));
    return *it;
}

double Sig15(double x)
{
    if (!std::isfinite(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    // Scaling by an exact power of ten and dividing back gives the double nearest the
    // 15-digit decimal, as reading its text would, without formatting a text on every figure.
    static const double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int k = 14 - int(std::floor(std::log10(std::fabs(x))));
    double r;
    if (k >= 0 && k <= 22)
        r = std::nearbyint(x * Pow10[k]) / Pow10[k];
    else if (k < 0 && -k <= 22)
        r = std::nearbyint(x / Pow10[-k]) * Pow10[-k];
    else
        r = QString::number(x, 'g', 15).toDouble();
    return r == 0.0 ? 0.0 : r;
}

double Round6(double x)
{
    // Half away from zero on the 15-digit value; the scaled value is taken to 15 digits again so
    // that the multiplication's own noise cannot move a half.
    const double r = std::round(Sig15(Sig15(x) * 1e6)) / 1e6;
    return r == 0.0 ? 0.0 : r;
}

double Ceil6(double x)
{
    const double r = std::ceil(Round6(x));
    return r == 0.0 ? 0.0 : r;
}

double RoundWhole(double x)
{
    return RoundToDecimals(Sig15(x), 0);
}

double RoundEven(double x)
{
    const double r = std::nearbyint(Round6(x)); // default mode: halves to even
    return r == 0.0 ? 0.0 : r;
}

QString NumText(double x)
{
    x = Sig15(x);
    if (x == 0.0 || !std::isfinite(x))
        return x == 0.0 ? QStringLiteral("0") : QString::number(x);
    const int exponent = int(std::floor(std::log10(std::fabs(x))));
    const int decimals = std::clamp(14 - exponent, 0, 40);
    QString s = QString::number(x, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

double ReadFigure(const QString &text, const QString &figure)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw CostingError(QStringLiteral("%1不是有效的数值:%2").arg(figure, t));
    return v;
}

void RequireNonZero(double x, const QString &figure)
{
    if (Round6(x) == 0.0)
        throw CostingError(QStringLiteral("%1为0,无法计算").arg(figure));
}

double Divide(double a, double b, const QString &divisor)
{
    RequireNonZero(b, divisor);
    return Sig15(a / b);
}

} // namespace costing

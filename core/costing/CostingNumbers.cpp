#include "core/costing/CostingNumbers.h"
#include "core/TextUtils.h"
#include "core/costing/CostingTypes.h"
#include <cmath>

namespace costing {

CostingError::CostingError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

double Sig15(double x)
{
    if (!std::isfinite(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    const double r = QString::number(x, 'g', 15).toDouble();
    return r == 0.0 ? 0.0 : r;
}

double Round6(double x)
{
    return RoundToDecimals(Sig15(x), 6);
}

double Ceil6(double x)
{
    const double r = std::ceil(RoundToDecimals(Sig15(x), 6));
    return r == 0.0 ? 0.0 : r;
}

double RoundWhole(double x)
{
    return RoundToDecimals(Sig15(x), 0);
}

double RoundEven(double x)
{
    const double r = std::nearbyint(RoundToDecimals(Sig15(x), 6)); // default mode: halves to even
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
    if (RoundToDecimals(Sig15(x), 6) == 0.0)
        throw CostingError(QStringLiteral("%1为0,无法计算").arg(figure));
}

double Divide(double a, double b, const QString &divisor)
{
    RequireNonZero(b, divisor);
    return Sig15(a / b);
}

} // namespace costing

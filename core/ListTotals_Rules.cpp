#include "core/ListTotals_Rules.h"
#include "core/CommonSql.h"
#include "platform/data/ListStatement.h"
#include <QStringList>

namespace liststream {

QString TotalsStatement(const QString &listSql, const QStringList &sumFields)
{
    QString inner = listSql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    // A count and sums do not depend on the order, and sorting years of rows only to count them
    // cost the server more than the count.
    inner = db::liststatement::withoutClosingOrder(inner);
    if (inner.isEmpty())
        return {};
    QStringList parts{QStringLiteral("count(*)")};
    for (int i = 0; i < sumFields.size(); ++i) {
        if (!IsPlainIdentifier(sumFields.at(i)))
            return {};
        parts << QStringLiteral("sum(tavrel_list.%1)").arg(sumFields.at(i));
    }
    return QStringLiteral("select %1 from (%2) tavrel_list").arg(parts.join(QStringLiteral(", ")), inner);
}

} // namespace liststream

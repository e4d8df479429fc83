#include "core/PickedRowMap.h"
#include "platform/data/DataSet.h"
#include <QHash>

namespace docform {

void ApplyPickedRow(const ColumnMap &map, const QVariantMap &row, db::DataSet &target)
{
    QHash<QString, QVariant> lower;
    for (auto it = row.begin(); it != row.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const ColumnPair &p : map)
        target.setValue(QLatin1String(p.target), lower.value(QString::fromLatin1(p.source).toLower()));
}

} // namespace docform

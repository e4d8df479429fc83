/*
 * Copies column pairs into the target's current record, from a row map or a dataset row, and
 * passes over a pair that either side lacks. Nothing is thrown or reported for a skipped pair.
 */
#include "core/ColumnMapHeld.h"
#include "platform/data/DataSet.h"
#include <QHash>

namespace docform {

void ApplyHeldColumns(const ColumnMap &map, const QVariantMap &source, db::DataSet &target)
{
    QHash<QString, QVariant> lower;
    for (auto it = source.begin(); it != source.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const ColumnPair &p : map) {
        // constFind tells an absent name from one held with a null value, which is still copied.
        const auto it = lower.constFind(QString::fromLatin1(p.source).toLower());
        const QString to = QLatin1String(p.target);
        if (it != lower.constEnd() && target.findField(to))
            target.setValue(to, it.value());
    }
}

void ApplyHeldColumns(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row)
{
    const int at = row < 0 ? source.currentRow() : row;
    for (const ColumnPair &p : map) {
        const int i = source.fieldIndex(QLatin1String(p.source));
        const QString to = QLatin1String(p.target);
        if (i >= 0 && target.findField(to))
            target.setValue(to, source.valueAt(at, i));
    }
}

} // namespace docform

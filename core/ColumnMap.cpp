#include "core/ColumnMap.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <stdexcept>

namespace docform {

void ApplyColumnMap(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row)
{
    const int at = row < 0 ? source.recNo() - 1 : row;
    for (const ColumnPair &p : map) {
        const int i = source.fieldIndex(QLatin1String(p.source));
        if (i < 0)
            throw std::logic_error(std::string("column map: the source has no column ") + p.source);
        target.setValue(QLatin1String(p.target), source.valueAt(at, i));
    }
}

void ApplyColumnMap(const ColumnMap &map, const QVariantMap &source, db::DataSet &target)
{
    // Query records come back with the engine's spelling of a name; match without case.
    QHash<QString, QVariant> lower;
    for (auto it = source.begin(); it != source.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const ColumnPair &p : map) {
        const QString key = QString::fromLatin1(p.source).toLower();
        if (!lower.contains(key))
            throw std::logic_error(std::string("column map: the source has no column ") + p.source);
        const QVariant v = lower.value(key);
        target.setValue(QLatin1String(p.target), v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
}

QVariantMap RowOf(const db::Result &r)
{
    QVariantMap row;
    for (int i = 0; i < r.columnCount(); ++i)
        row.insert(r.fieldName(i).toLower(), r.value(i));
    return row;
}

QList<QVariantMap> RowsOf(db::Result &r)
{
    QList<QVariantMap> rows;
    while (r.next())
        rows.append(RowOf(r));
    return rows;
}

QVariantMap FirstRowOf(db::Result &&r)
{
    return r.next() ? RowOf(r) : QVariantMap();
}

} // namespace docform

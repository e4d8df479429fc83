/*
 * Reads a statement's first row into a map keyed by lower-case column name, and writes such a row
 * into a data set through a column map.
 */
#include "core/RowByName.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include <QHash>

namespace docform {

QVariantMap FirstRowByName(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    QVariantMap out;
    db::Query q(&con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        return out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out.insert(q.field(i)->name().toLower(), q.value(q.field(i)->name()));
    return out;
}

void ApplyPickedRow(const ColumnMap &map, const QVariantMap &row, db::DataSet &target)
{
    QHash<QString, QVariant> lower;
    // QHash compares keys with case, so both sides are lowered; of names differing only in case,
    // the last in the map's order wins.
    for (auto it = row.begin(); it != row.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const ColumnPair &p : map)
        target.setValue(QLatin1String(p.target), lower.value(QString::fromLatin1(p.source).toLower()));
}

} // namespace docform

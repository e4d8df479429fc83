/*
 * Runs statements and turns their rows into maps keyed by lower-case column name. RowMap reads the
 * row the result stands on, so both readers call next() before it.
 */
#include "core/RowMaps.h"
#include "platform/data/Connection.h"

namespace docform {

QVariantMap RowMap(const db::Result &r)
{
    QVariantMap row;
    for (int i = 0; i < r.columnCount(); ++i)
        row.insert(r.fieldName(i).toLower(), r.value(i));
    return row;
}

QList<QVariantMap> ReadRows(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    QList<QVariantMap> rows;
    auto r = con.exec(sql, params);
    while (r.next())
        rows << RowMap(r);
    return rows;
}

QVariantMap ReadFirstRow(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? RowMap(r) : QVariantMap();
}

QVariantMap TrimmedTexts(QVariantMap row)
{
    // Only string values are rewritten, so numbers and dates keep their types.
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            it.value() = it.value().toString().trimmed();
    return row;
}

} // namespace docform

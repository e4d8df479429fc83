/*
 * Copies values between records by lists of source and target column names, and reads query rows
 * into maps that such copies can take. The copies differ in how they treat a missing source
 * column: ApplyColumnMap throws, ApplyPickedRow writes null, ApplyHeldColumns passes the pair
 * over. RowMap and FirstRowByName give lower-case keys, and the copies from a map fold both sides
 * to lower case, so the spelling of a name does not matter there.
 */
#include "core/ColumnMap.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include <QHash>
#include <stdexcept>

namespace docform {

void ApplyColumnMap(const ColumnMap &map, const db::DataSet &source, db::DataSet &target, int row)
{
    // recNo counts from 1 and valueAt from 0, so record 3 is read at index 2.
    const int at = row < 0 ? source.recNo() - 1 : row;
    for (const ColumnPair &p : map) {
        const int i = source.fieldIndex(QLatin1String(p.source));
        // The throw comes in the middle of the copy: pairs earlier in the map are already written
        // to the target by then.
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
        // Only strings are trimmed, so numbers and dates keep their type.
        const QVariant v = lower.value(key);
        target.setValue(QLatin1String(p.target), v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
}

// The result must already stand on a row, as after a successful next(). Of two columns whose names
// differ only in case, the later one wins.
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
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            it.value() = it.value().toString().trimmed();
    return row;
}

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
    for (auto it = row.begin(); it != row.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    // For a name the row lacks, lower.value gives an invalid QVariant, and writing that is what
    // clears the target column.
    for (const ColumnPair &p : map)
        target.setValue(QLatin1String(p.target), lower.value(QString::fromLatin1(p.source).toLower()));
}

void ApplyHeldColumns(const ColumnMap &map, const QVariantMap &source, db::DataSet &target)
{
    QHash<QString, QVariant> lower;
    for (auto it = source.begin(); it != source.end(); ++it)
        lower.insert(it.key().toLower(), it.value());
    for (const ColumnPair &p : map) {
        const auto it = lower.constFind(QString::fromLatin1(p.source).toLower());
        const QString to = QLatin1String(p.target);
        // A source held with a null value is still written over the target; the pair is skipped
        // when either side lacks the column.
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

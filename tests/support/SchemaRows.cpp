/*
 * Reads the columns of each table from the engine's catalogue into one common form, and builds
 * single-row inserts from it. insertRow() looks the table up in that list, takes the caller's
 * values where given, and has valueOfType() fill the required and key columns left over. A serial
 * counted up on each call makes the generated text and number keys differ from row to row. The
 * catalogue is kept per engine for the life of the process.
 */
#include "tests/support/SchemaRows.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace testsupport {

// The two engines are read differently but give the same fields. Type names stay each engine's
// own, so later code tests them by substring.
QList<SchemaColumn> schemaColumns(db::Connection &con)
{
    QList<SchemaColumn> out;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // Identity and generated columns are not required, since the server fills them. The key
        // test is an exists, not a join, so a column never comes back twice.
        // current_schemas(false) keeps the system schemas out.
        auto r = con.exec(QStringLiteral(
            "select c.table_name, c.column_name, lower(c.data_type), "
            "       c.is_nullable = 'NO' and c.column_default is null and c.is_identity = 'NO' and c.is_generated = 'NEVER', "
            "       exists (select 1 from information_schema.table_constraints k "
            "                 join information_schema.key_column_usage u on u.constraint_name = k.constraint_name "
            "                  and u.table_schema = k.table_schema and u.table_name = k.table_name "
            "                where k.constraint_type = 'PRIMARY KEY' and k.table_schema = c.table_schema "
            "                  and k.table_name = c.table_name and u.column_name = c.column_name), "
            "       coalesce(c.character_maximum_length, 0) "
            "  from information_schema.columns c join information_schema.tables t "
            "    on t.table_schema = c.table_schema and t.table_name = c.table_name "
            " where t.table_type = 'BASE TABLE' and c.table_schema = any (current_schemas(false)) "
            " order by c.table_name, c.ordinal_position"));
        while (r.next())
            out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toBool(),
                        r.value(4).toBool(), r.value(5).toInt()});
        return out;
    }
    QStringList tables;
    {
        // SQLite's internal tables, such as sqlite_sequence, start with this prefix.
        auto t = con.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%' order by name"));
        while (t.next())
            tables << t.value(0).toString();
    }
    for (const QString &table : tables) {
        // "notnull" is quoted because NOTNULL is an operator in SQLite. The pk column gives the
        // position within the key from 1, or 0 outside it, hence the test for above zero.
        auto r = con.exec(QStringLiteral("select name, lower(type), \"notnull\", dflt_value, pk from pragma_table_info(:t) order by cid"),
                          {{QStringLiteral("t"), table}});
        QList<SchemaColumn> cols;
        int keys = 0;
        while (r.next()) {
            // varchar(20) gives 20. numeric(18,4) does not match because of its comma, and a match
            // on a type without "char" still counts as width 0.
            static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
            const QString type = r.value(1).toString();
            const auto w = width.match(type);
            SchemaColumn c{table, r.value(0).toString(), type, r.value(2).toInt() != 0 && r.value(3).isNull(),
                           r.value(4).toInt() > 0, w.hasMatch() && type.contains(QLatin1String("char")) ? w.captured(1).toInt() : 0};
            keys += c.key ? 1 : 0;
            cols << c;
        }
        // The one integer key is the row id SQLite numbers itself.
        for (SchemaColumn &c : cols)
            if (c.key && keys == 1 && c.type == QLatin1String("integer"))
                c.required = false;
        out << cols;
    }
    return out;
}

namespace {
// Types are told apart by substring, first match wins, and anything unrecognised is treated as
// text. Number keys start above 900000, so serial 3 gives 900003, while other numbers are zero.
QVariant valueOfType(const SchemaColumn &c, int serial)
{
    const QString &t = c.type;
    if (t.contains(QLatin1String("int")))
        return c.key ? 900000 + serial : 0;
    if (t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("real")) || t.contains(QLatin1String("double")))
        return c.key ? 900000 + serial : 0.0;
    // The date is the same on every call, for key columns too, so such rows differ only through
    // their other key columns.
    if (t.contains(QLatin1String("timestamp")) || t.contains(QLatin1String("date")))
        return QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    if (t.contains(QLatin1String("bytea")) || t.contains(QLatin1String("blob")))
        return QByteArray("x");
    // Keys are short codes in places (a bill number of 15 characters, a kind of two): a key
    // longer than its column is the serial in base 36, cut to the width.
    if (!c.key)
        return QStringLiteral("x");
    QString key = QStringLiteral("Z%1").arg(serial);
    // With width 2, serial 9 fits as "Z9", but serial 10 would be "Z10" and becomes "a". Cutting
    // from the right keeps the digits that change fastest.
    if (c.width > 0 && key.size() > c.width)
        key = QString::number(serial, 36).right(c.width);
    return key;
}
} // namespace

void insertRow(db::Connection &con, const QString &table, const QVariantMap &values)
{
    static int serial = 0;
    // One serial serves all generated key columns of the row, and it runs on across tables and
    // connections.
    ++serial;
    // Every test database is the shipped schema: each engine's catalogue is read once.
    static QHash<int, QList<SchemaColumn>> catalogue;
    // A table created after the engine's first call is not in the kept list, so inserting into it
    // throws.
    const int engine = int(con.dialect());
    if (!catalogue.contains(engine))
        catalogue.insert(engine, schemaColumns(con));
    // Names are lowered on both sides, because PostgreSQL folds unquoted names and SQLite keeps
    // them as declared.
    QHash<QString, QVariant> given;
    for (auto it = values.begin(); it != values.end(); ++it)
        given.insert(it.key().toLower(), it.value());
    QStringList cols, marks;
    QVariantMap params;
    for (const SchemaColumn &c : catalogue.value(engine)) {
        if (c.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const QString lower = c.name.toLower();
        QVariant v;
        // take() removes each value used, so whatever is left at the end names no column of the
        // table.
        if (given.contains(lower))
            v = given.take(lower);
        else if (c.required || c.key)
            v = valueOfType(c, serial);
        else
            continue;
        // Markers are numbered by position: two columns give "values (:p0,:p1)".
        const QString mark = QStringLiteral("p%1").arg(cols.size());
        cols << c.name;
        marks << u':' + mark;
        params.insert(mark, v);
    }
    // No columns means the table is unknown, and leftover values mean unknown columns. Both throw
    // before anything is written.
    if (cols.isEmpty() || !given.isEmpty())
        throw db::DbError(QStringLiteral("%1 has no column %2").arg(table, QStringList(given.keys()).join(u',')));
    con.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), marks.join(u',')), params);
}

} // namespace testsupport

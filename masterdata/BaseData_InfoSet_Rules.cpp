/*
 * Supplies the SQL texts the code-table editor fills with its table and column names, and numbers
 * new rows: store() calls LockForNewCode first and NextCode after it in one transaction.
 */
#include "masterdata/BaseData_InfoSet_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include <algorithm>

namespace infoset {

QString ListSql()
{
    return QStringLiteral("select * from %1 order by %2");
}

QString KeyOfNameSql()
{
    // Only the stored name is trimmed here, so :name must arrive trimmed, as typedValuesOk()
    // passes it.
    return QStringLiteral("select %1 from %2 where trim(%3) = :name");
}

QString KeysSql()
{
    return QStringLiteral("select %1 from %2");
}

QString InsertSql()
{
    return QStringLiteral("insert into %1 (%2) values (%3)");
}

QString UpdateSql()
{
    return QStringLiteral("update %1 set %2 where %3 = :id");
}

QString DeleteSql()
{
    return QStringLiteral("delete from %1 where %2 = :id");
}

QString UpdateSets(const QString &nameField, const QString &secondField)
{
    QString sets = nameField + QStringLiteral(" = :name");
    if (!secondField.isEmpty())
        sets += u',' + secondField + QStringLiteral(" = :second");
    return sets;
}

QString NextCode(db::Connection &con, const QString &table, const QString &keyField, int width)
{
    // Starting at -1 gives an empty table the code 0. Codes "0007", "12" and "A3" give top 12 and,
    // at width 4, "0013"; after 9999 comes "10000", since padding never cuts.
    qlonglong top = -1;
    auto r = con.exec(KeysSql().arg(keyField, table));
    while (r.next()) {
        bool ok = false;
        const qlonglong n = r.value(0).toString().trimmed().toLongLong(&ok);
        if (ok)
            top = std::max(top, n);
    }
    return QString::number(top + 1).rightJustified(width, u'0');
}

void LockForNewCode(db::Connection &con, const QString &table, const QString &keyField)
{
    // This mode conflicts with itself and with writers, while plain reads go on.
    if (con.dialect() == db::Dialect::PostgreSQL)
        con.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(table));
    else
        con.execute(QStringLiteral("update %1 set %2 = %2 where 1 = 0").arg(table, keyField));
}

} // namespace infoset

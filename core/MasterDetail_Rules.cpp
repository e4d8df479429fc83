/*
 * Builds the statements of the bill set as text and holds the bill's delete, which is made of
 * them. Table and column names are pasted in as they come, so callers must have checked them; the
 * bill number is bound as :no and line values under generated names. InsertRowsSql and whoever
 * binds its values must both use InsertValueName. DeleteBill runs all its steps in one
 * transaction.
 */
#include "core/MasterDetail_Rules.h"
#include "core/Approvals.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

namespace masterdetail {

QString NoRowsSql(const QString &table)
{
    return QStringLiteral("select * from %1 where 1 = 0").arg(table);
}

QString BillRowsSql(const QString &table, const QString &key)
{
    return QStringLiteral("select * from %1 where %2 = :no").arg(table, key);
}

QString StoredAuditSql(const QString &checkField, const QString &table, const QString &key, bool forUpdate)
{
    QString sql = QStringLiteral("select %1 from %2 where %3 = :no").arg(checkField, table, key);
    if (forUpdate)
        sql += QStringLiteral(" for update");
    return sql;
}

QString DeleteBillRowsSql(const QString &table, const QString &key)
{
    return QStringLiteral("delete from %1 where %2 = :no").arg(table, key);
}

QString DeleteOpenBillSql(const QString &table, const QString &key, const QString &checkField)
{
    QString sql = DeleteBillRowsSql(table, key);
    // A null flag counts as unaudited, as it does in the check in DeleteBill.
    if (!checkField.isEmpty())
        sql += QStringLiteral(" and coalesce(%1, 0) = 0").arg(checkField);
    return sql;
}

QString InsertValueName(int row, int column)
{
    // The underscore keeps row 1, column 11 (v1_11) apart from row 11, column 1 (v11_1).
    return QStringLiteral("v%1_%2").arg(row).arg(column);
}

QString InsertRowsSql(const QString &table, const QStringList &columns, int rows)
{
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (int c = 0; c < columns.size(); ++c)
            marks << u':' + InsertValueName(r, c);
        tuples << u'(' + marks.join(u',') + u')';
    }
    return QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(u',')) + tuples.join(u',');
}

void DeleteBill(db::Connection &con, const BillTables &t, const QString &no, const std::function<void(const QString &)> &hook)
{
    db::Transaction tx(con);
    const QVariantMap p{{QStringLiteral("no"), no}};
    const int n = con.execute(DeleteOpenBillSql(t.master, t.key, t.checkField), p);
    // No row deleted means either audited or already gone. Only the first is refused; for a bill
    // already gone the lines and requests are still cleared.
    if (n == 0 && !t.checkField.isEmpty()) {
        auto r = con.exec(StoredAuditSql(t.checkField, t.master, t.key, false), p);
        const bool audited = r.next() && !r.value(0).isNull() && r.value(0).toInt() != 0;
        r.finish();
        if (audited)
            throw db::DbError(QStringLiteral("单据:") + no + QStringLiteral("\n\r") + QStringLiteral("审核后不能删除"));
    }
    if (!t.detail.isEmpty())
        con.execute(DeleteBillRowsSql(t.detail, t.key), p);
    if (hook)
        hook(no);
    approval::BillDeleted(con, no, t.master);
    tx.commit();
}

} // namespace masterdetail

/*
 * Copies one bill under a new number and makes the copy belong to the user who makes it. CopyBill
 * takes one of two roads by the connection's dialect: on PostgreSQL a server function does the
 * copying, otherwise a copier found in a process-wide registry does, so RegisterBillCopier has to
 * run before the first copy. Either way the maker id is stamped inside the same transaction as the
 * copy. The result message carries the new number in square brackets, and the number handed back
 * is read out of that message. CopyBillRows is the building block that duplicates the rows of one
 * table.
 */
#include "core/BillCopy.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QHash>
#include <QStringList>

namespace {
// The table names are kept beside the function because the registry is keyed by the key field
// alone; CopyBill compares them with what its caller passes.
struct Copier
{
    QString master, detail;
    BillCopier copy;
};

// A function-local static is built on first use, so a registration made during static
// initialisation finds the registry ready.
QHash<QString, Copier> &copiers()
{
    static QHash<QString, Copier> c;
    return c;
}

// The square brackets are part of the contract: numberIn reads the new number back from between
// them.
QString bracketed(const QString &no)
{
    return QStringLiteral("复制成功,新单号为[%1]").arg(no);
}

// Takes the text between the first '[' and the next ']' after it. A message without such a pair
// gives an empty text, which stampMaker takes as nothing to stamp.
QString numberIn(const QString &message)
{
    const int a = message.indexOf(u'['), b = message.indexOf(u']', a + 1);
    return a >= 0 && b > a ? message.mid(a + 1, b - a - 1) : QString();
}

// The copy is a new bill of the one who copies it: its maker id is the logged-in user's when he
// makes it under his own name, otherwise none (the rows copied carry the first maker's id).
void stampMaker(db::Connection &con, const QString &masterTable, const QString &keyField, const QString &newNo,
                const QString &makePerson)
{
    // Table and column names cannot be bound as values and go into the statement as text, so a
    // name that is not plain ends the step without touching the database.
    if (newNo.isEmpty() || !IsPlainIdentifier(masterTable) || !IsPlainIdentifier(keyField))
        return;
    // A master table without the column has no maker id to correct.
    if (!con.tableColumns(masterTable).contains(QStringLiteral("fstrmakepersonid"), Qt::CaseInsensitive))
        return;
    // A blank login id does not count as the user's own, even when the names agree; the copy is
    // then left without a maker id.
    const bool own = !LoginUserId.trimmed().isEmpty() && makePerson.trimmed() == LoginUserName.trimmed();
    // The empty QVariant is bound as null, which clears the id that came over with the copied row.
    con.execute(QStringLiteral("update %1 set fstrMakePersonID = :id where %2 = :no").arg(masterTable, keyField),
                {{QStringLiteral("id"), own ? QVariant(LoginUserId.trimmed()) : QVariant()}, {QStringLiteral("no"), newNo}});
}
} // namespace

void RegisterBillCopier(const QString &keyField, const QString &masterTable, const QString &detailTable,
                        BillCopier copier)
{
    // The key is upper-cased here and in CopyBill, so letter case does not matter. Registering the
    // same key field again replaces the earlier copier.
    copiers().insert(keyField.trimmed().toUpper(), {masterTable.trimmed(), detailTable.trimmed(), std::move(copier)});
}

BillCopyResult CopyBill(db::Connection &con, const QString &billNo, const QString &makePerson,
                        const QString &masterTable, const QString &keyField, const QString &detailTable)
{
    BillCopyResult out;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // Copy and stamp share this transaction: an exception from stampMaker leaves before the
        // commit.
        db::Transaction tx(con);
        auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_SYSTEM_CopyBill(:djh, :person, :master, "
                                         ":key, :detail)"),
                          {{QStringLiteral("djh"), billNo},
                           {QStringLiteral("person"), makePerson},
                           {QStringLiteral("master"), masterTable},
                           {QStringLiteral("key"), keyField},
                           {QStringLiteral("detail"), detailTable}});
        // Without a row the result keeps its initial value 1, which means not copied.
        if (r.next()) {
            out.message = r.value(0).toString();
            out.returnValue = r.value(1).toInt();
        }
        if (out.returnValue == 0)
            stampMaker(con, masterTable.trimmed(), keyField.trimmed(), numberIn(out.message), makePerson);
        tx.commit();
    } else {
        // Both table names have to agree with the registration as well; a known key field with
        // another table is refused like an unregistered kind.
        const auto it = copiers().constFind(keyField.trimmed().toUpper());
        if (it == copiers().constEnd() || it->master.compare(masterTable.trimmed(), Qt::CaseInsensitive) != 0
            || it->detail.compare(detailTable.trimmed(), Qt::CaseInsensitive) != 0) {
            out.message = QStringLiteral("此类单据不能复制");
            return out;
        }
        db::Transaction tx(con);
        const QString no = it->copy(con, billNo.trimmed(), makePerson);
        // This return leaves the transaction without a commit.
        if (no.isEmpty()) {
            out.message = QStringLiteral("单据%1不存在").arg(billNo.trimmed());
            return out;
        }
        stampMaker(con, it->master, keyField.trimmed(), no, makePerson);
        tx.commit();
        out.returnValue = 0;
        out.message = bracketed(no);
    }
    // Both roads put the number in brackets, so it is read out here once for either.
    if (out.returnValue == 0)
        out.newNumber = numberIn(out.message);
    return out;
}

int CopyBillRows(db::Connection &con, const QString &table, const QString &keyColumn, const QString &oldNo,
                 const QString &newNo)
{
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyColumn))
        throw db::DbError(QStringLiteral("无效的名称: %1.%2").arg(table, keyColumn));
    if (con.dialect() == db::Dialect::PostgreSQL) {
        auto r = con.exec(QStringLiteral("select copy_bill_rows(:t, :k, :old, :new)"),
                          {{QStringLiteral("t"), table},
                           {QStringLiteral("k"), keyColumn},
                           {QStringLiteral("old"), oldNo},
                           {QStringLiteral("new"), newNo}});
        return r.next() ? r.value(0).toInt() : 0;
    }
    QStringList cols;
    auto info = con.exec(QStringLiteral("select name, type, pk from pragma_table_info(:t)"), {{QStringLiteral("t"), table}});
    while (info.next()) {
        const QString name = info.value(0).toString();
        // The rowid alias (integer primary key) numbers itself.
        if (info.value(2).toInt() == 1 && info.value(1).toString().compare(QStringLiteral("integer"), Qt::CaseInsensitive) == 0)
            continue;
        // The key column stays out of the list because the insert names it separately and fills it
        // with the new number.
        if (name.compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        cols << QLatin1Char('"') + name + QLatin1Char('"');
    }
    if (cols.isEmpty())
        throw db::DbError(QStringLiteral("[COPY_TABLE] 没有表%1").arg(table));
    const QString list = cols.join(QStringLiteral(", "));
    // For key CKD and columns a and b the select part reads: select :new, "a", "b" from the table
    // where CKD = :old. The same list serves both halves, which keeps targets and sources in step.
    return con.execute(QStringLiteral("insert into %1 (%2, %3) select :new, %3 from %1 where %2 = :old")
                           .arg(table, keyColumn, list),
                       {{QStringLiteral("old"), oldNo}, {QStringLiteral("new"), newNo}});
}

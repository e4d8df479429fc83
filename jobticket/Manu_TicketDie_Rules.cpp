/*
 * Builds the queries of the die list and stores a die on a job ticket. The four list queries share
 * one column set and order and differ only in their conditions, whose patterns the caller binds.
 * WriteTicketDie checks the ticket, creates the die if it is new, stores its drawing and writes
 * the process row, all in one transaction. The die number is also packed into the row's remark,
 * and DieRemarkOfRow takes it out again for editing.
 */
#include "jobticket/Manu_TicketDie_Rules.h"
#include "jobticket/Manu_TicketProcessRules.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace jobticket {

namespace {
// Stored remarks contain this text, and DieRemarkOfRow finds the number by it; after a change,
// rows already stored would no longer be split.
const QString NumberTag = QStringLiteral(" (刀模编号:");

// The condition is appended directly to the table name, so it must begin with a space; an empty
// one lists every die.
QString panelSql(const QString &where)
{
    return QStringLiteral("select ") + dies::DieColumns() + QStringLiteral(" from Dminfo") + where +
           QStringLiteral(" order by fintID");
}
} // namespace

QString DiePanelSql()
{
    return panelSql({});
}

QString DiePanelClassSql()
{
    // Inside the bound pattern, '!' before % or _ makes that character literal.
    return panelSql(QStringLiteral(" where fstrGA like :ga escape '!'"));
}

QString DiePanelNumberSql()
{
    return panelSql(QStringLiteral(" where fstrGA like :ga escape '!' and Dmid like :dmid escape '!'"));
}

QString DiePanelSizeSql()
{
    return panelSql(QStringLiteral(" where fstrlength like :size escape '!'"));
}

QString DieRowRemark(const QString &remark, const QString &number)
{
    return remark + NumberTag + number + QStringLiteral(")");
}

QString DieRemarkOfRow(const QString &stored)
{
    const int at = stored.lastIndexOf(NumberTag);
    // The last tag is the one DieRowRemark added, so an earlier one typed by the user survives.
    // "abc (刀模编号:D12)" gives "abc"; text without the tag or the closing bracket comes back whole.
    return at >= 0 && stored.endsWith(QLatin1Char(')')) ? stored.left(at) : stored;
}

// Returns the id of the process row, or 0 when something was refused. Every return before the
// commit leaves the whole write uncommitted.
qint64 WriteTicketDie(db::Connection &con, const TicketDie &d, QString *refusal)
{
    const QString ticket = d.ticket.trimmed();
    db::Transaction tx(con);
    // On PostgreSQL the ticket row stays locked until the transaction ends, so its status cannot
    // change between this check and the writes.
    const QString lock = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(" for update") : QString();
    auto s = con.exec(QStringLiteral("select fstrStatus from WorkBillMaster where GZD = :g") + lock,
                      {{QStringLiteral("g"), ticket}});
    // A ticket that does not exist is refused like one whose status is no longer 未定.
    if (!s.next() || s.value(0).toString().trimmed() != QStringLiteral("未定")) {
        if (refusal)
            *refusal = ClosedTicketText;
        return 0;
    }
    const QString number = d.number.trimmed();
    const QString size = d.size.trimmed();
    if (d.newOld == QStringLiteral("新") && !number.isEmpty() && !size.isEmpty()) {
        QVariantMap v{{QStringLiteral("Dmid"), number},
                      {QStringLiteral("fstrlength"), size},
                      {QStringLiteral("fstrMemo"), d.remark.trimmed()},
                      {QStringLiteral("fstrGA"), d.dieClass.trimmed()},
                      {QStringLiteral("fstrType"), dies::DieKind},
                      {QStringLiteral("fstrGzd"), ticket},
                      {QStringLiteral("fstr1"), d.customerId},
                      {QStringLiteral("fdatcheckdate"), QDateTime::currentDateTime()},
                      {QStringLiteral("fstrSupplyid"), d.productId},
                      {QStringLiteral("fstrSupplyName"), d.productName},
                      {QStringLiteral("fstr2"), dies::DieUnit}};
        const qint64 die = dies::InsertDie(con, v, refusal);
        if (die == 0)
            return 0;
        // The drawing needs the id of the die, so it follows the insert.
        if (d.hasDrawing)
            dies::StoreDrawing(con, die, d.drawing);
    }
    ProcessRowWrite w;
    w.table = ProcessTable::Prepress;
    w.ticket = ticket;
    w.rowId = d.rowId;
    w.values = {{QStringLiteral("fstrBj"), d.label},
                {QStringLiteral("FstrGx"), DieProcess},
                {QStringLiteral("fstr3"), DieProcess},
                {QStringLiteral("fstr10"), d.number},
                {QStringLiteral("fstr11"), d.size},
                {QStringLiteral("fstr1"), d.size},
                {QStringLiteral("fstr8"), d.newOld},
                {QStringLiteral("Fstrbz"), DieRowRemark(d.remark, d.number)},
                {QStringLiteral("fdbl1"), 1},
                {QStringLiteral("fdblCostQty"), 1},
                {QStringLiteral("fstrCostUnit"), DieRowUnit},
                {QStringLiteral("fdblCostMoney"), d.money}};
    const qint64 id = WriteProcessRow(con, w, refusal);
    // Leaving here also drops the die inserted above, so no die remains without its ticket row.
    if (id == 0)
        return 0;
    tx.commit();
    return id;
}

} // namespace jobticket

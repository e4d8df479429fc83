/*
 * Reads and writes the process rows of job tickets, which sit in three tables chosen by a
 * ProcessTable value, together with the process groups in gxb and the stored figures of a ticket's
 * parts. Writing and deleting a row follow one path: open a transaction, lock the ticket header,
 * compare its state with the open state, change the row, commit. A ticket in another state is
 * refused with a text and no change. The plain reads take no lock, so their answer can be outdated
 * by the time a write begins. Pick lists are handed out as query text with parameters for the
 * caller to run.
 */
#include "jobticket/Manu_TicketProcessRules.h"
#include "core/CommonSql.h"
#include "core/costing/CostingNumbers.h"
#include "platform/data/Connection.h"
#include <QDateTime>
#include <stdexcept>

namespace jobticket {

namespace {
// The one fstrStatus value under which rows may be written or deleted. It is compared after
// trimming, so padding in the column does not matter.
const QString OpenState = QStringLiteral("未定");

QVariantMap one(const char *name, const QVariant &v)
{
    return {{QString::fromLatin1(name), v}};
}

// Null becomes 0.0, so callers cannot tell a missing figure from a stored zero.
double dbl(db::Result &r, const char *name)
{
    const QString n = QString::fromLatin1(name);
    return r.isNull(n) ? 0.0 : r.value(n).toDouble();
}

// Any non-zero number counts as set, so both 1 and -1 read as true; null reads as false.
bool flag(db::Result &r, const char *name)
{
    return dbl(r, name) != 0.0;
}

QString str(db::Result &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toString().trimmed();
}

// A figure as the part panel's box shows it: plain, no trailing zeros.
QString figure(double v)
{
    return costing::NumText(v);
}

// Locks the ticket's header for the rest of the transaction and returns its state.
QString lockedState(db::Connection &con, const QString &ticket)
{
    // The row lock clause is added for PostgreSQL; other dialects run the same select without it.
    const QString lock = con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(" for update") : QString();
    auto r = con.exec(QStringLiteral("select fstrStatus from WorkBillMaster where GZD = :g") + lock, one("g", ticket));
    // An unknown ticket gives an empty state, which differs from OpenState, so the callers refuse
    // it just like a closed one.
    return r.next() ? r.value(0).toString().trimmed() : QString();
}
} // namespace

// The name is spliced into SQL text because a table name cannot be bound as a parameter; it comes
// from fixed literals, not from input.
QString ProcessTableName(ProcessTable table)
{
    switch (table) {
    case ProcessTable::Prepress:
        return QStringLiteral("WorkBillDMGx");
    case ProcessTable::Printing:
        return QStringLiteral("WorkBillPGx");
    // Post-press shares the final return, which also covers a value outside the enumeration.
    case ProcessTable::PostPress:
        break;
    }
    return QStringLiteral("WorkbillGx");
}

TreeGroups ReadTreeGroups(db::Connection &con)
{
    TreeGroups g;
    // Top-level groups are those with a two-character id. The kind filter admits two values, so
    // the loop can treat whatever is not prepress as post-press.
    auto r = con.exec(QStringLiteral("select fstrgxid, fstrgxname, fstr1 from gxb where length(fstrgxid) = 2 and fbitSc = 1 "
                                     "and fstr1 in (:pre, :post) order by fstrgxid"),
                      {{QStringLiteral("pre"), KindPrepress}, {QStringLiteral("post"), KindPostPress}});
    while (r.next()) {
        const QString id = r.value(0).toString().trimmed();
        const QString name = r.value(1).toString();
        // Id 99 is left out of the post-press list; the prepress branch comes first and does not
        // test the id.
        if (r.value(2).toString().trimmed() == KindPrepress)
            g.prepress.append(name);
        else if (id != QStringLiteral("99"))
            g.postpress.append(name);
    }
    return g;
}

// If several groups share the name, the lowest id wins. An unknown name returns a group whose
// fields were never filled.
ProcessGroup ReadProcessGroup(db::Connection &con, const QString &name)
{
    ProcessGroup g;
    auto r = con.exec(QStringLiteral("select fstrgxid, MachineIsShow, fstr1, fstr2 from gxb where fstrgxname = :n and "
                                     "length(fstrgxid) = 2 order by fstrgxid"),
                      one("n", name));
    if (r.next()) {
        g.id = str(r, "fstrgxid");
        g.machineShown = str(r, "MachineIsShow");
        g.kind = str(r, "fstr1");
        g.materialShown = str(r, "fstr2");
    }
    return g;
}

void SetMachineShown(db::Connection &con, const QString &groupName, bool shown)
{
    // The name is resolved to an id first, so the update touches the same group that
    // ReadProcessGroup reports, even when names repeat.
    const ProcessGroup g = ReadProcessGroup(con, groupName);
    con.execute(QStringLiteral("update gxb set MachineIsShow = :v where fstrgxid = :id"),
                {{QStringLiteral("v"), shown ? QStringLiteral("-1") : QStringLiteral("0")}, {QStringLiteral("id"), g.id}});
}

// Works like SetMachineShown, but the switch lives in fstr2, which ReadProcessGroup returns as
// materialShown. Both switches are stored as the texts -1 and 0.
void SetMaterialShown(db::Connection &con, const QString &groupName, bool shown)
{
    const ProcessGroup g = ReadProcessGroup(con, groupName);
    con.execute(QStringLiteral("update gxb set fstr2 = :v where fstrgxid = :id"),
                {{QStringLiteral("v"), shown ? QStringLiteral("-1") : QStringLiteral("0")}, {QStringLiteral("id"), g.id}});
}

// The ticket is trimmed before the comparison, but the part must match the stored text as given.
bool PartStored(db::Connection &con, const QString &ticket, const QString &part)
{
    auto r = con.exec(QStringLiteral("select 1 from WorkBillControlGx where GZD = :g and fstrBj = :b"),
                      {{QStringLiteral("g"), ticket.trimmed()}, {QStringLiteral("b"), part}});
    return r.next();
}

// Several rows may exist for one part; the first by fintOrder, then fintID, is used. Without a row
// the result comes back with found not set here.
StoredPartWork ReadStoredPartWork(db::Connection &con, const QString &ticket, const QString &part)
{
    StoredPartWork p;
    auto r = con.exec(QStringLiteral("select fdblYsQty3, Fdbl2, fdblMatQty4, fdblMatQty5, fstr5, fbitYb, fbit5, fdbl6, fdbl7, "
                                     "fbit6, fdbl8, fdbl9, fstr3, fbit7, fdbl15, fstr4 from WorkBillControlGx where GZD = :g "
                                     "and fstrBj = :b order by fintOrder, fintID"),
                      {{QStringLiteral("g"), ticket.trimmed()}, {QStringLiteral("b"), part}});
    if (!r.next())
        return p;
    p.found = true;
    p.sides = str(r, "fstr5");
    // Either single side gives the caption 单面; everything else, an empty value included, gives
    // 正反版.
    const bool oneSided = p.sides == QStringLiteral("正面") || p.sides == QStringLiteral("反面");
    const QString caption = oneSided ? QStringLiteral("单面") : QStringLiteral("正反版");
    costing::ProcessPartFigures &f = p.figures;
    f.sheets = dbl(r, "fdblYsQty3");
    f.spoilage = dbl(r, "Fdbl2");
    f.cutLength = dbl(r, "fdblMatQty4");
    f.cutSheets = dbl(r, "fdblMatQty5");
    f.booklet = flag(r, "fbitYb");
    f.sidesCaption = caption;
    costing::SheetWork &w = p.work;
    w.sidesCaption = caption;
    w.booklet = f.booklet;
    w.sheetwise = flag(r, "fbit5");
    w.sheetwiseColours = figure(dbl(r, "fdbl6"));
    w.sheetwiseSets = figure(dbl(r, "fdbl7"));
    w.turn = flag(r, "fbit6");
    w.turnColours = figure(dbl(r, "fdbl8"));
    w.turnSets = figure(dbl(r, "fdbl9"));
    w.turnMethod = str(r, "fstr3");
    w.spot = flag(r, "fbit7");
    w.spotSets = figure(dbl(r, "fdbl15"));
    w.spotName = str(r, "fstr4");
    // The set counts are copied as the text already formatted for the work record, so both
    // structures show identical figures.
    f.sheetwiseSets = w.sheetwiseSets;
    f.turnSets = w.turnSets;
    f.spotSets = w.spotSets;
    return p;
}

// Part 封面 with sides 正面 gives 封面-正面; blank sides leave the part name alone, without a dash.
QString ProcessPartLabel(const QString &part, const QString &sides)
{
    return sides.trimmed().isEmpty() ? part : part + QStringLiteral("-") + sides;
}

// Cuts at the first dash, so 封面-正面 gives 封面. This reverses ProcessPartLabel for part names that
// contain no dash themselves.
QString PartNameOfLabel(const QString &label)
{
    const QString t = label.trimmed();
    const int dash = t.indexOf(QLatin1Char('-'));
    return (dash < 0 ? t : t.left(dash)).trimmed();
}

// Takes no lock, so it suits display; the write and delete functions check the state again under
// the lock.
QString TicketState(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select fstrStatus from WorkBillMaster where GZD = :g"), one("g", ticket.trimmed()));
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// Returns the id of the row written, or 0 with the refusal text when the ticket is not open. A new
// row is first inserted with its defaults and then goes through the same update as an existing
// one.
qint64 WriteProcessRow(db::Connection &con, const ProcessRowWrite &write, QString *refusal)
{
    const QString table = ProcessTableName(write.table);
    const QString ticket = write.ticket.trimmed();
    // Keys become column names in the SQL text, while values are bound. Checking them before the
    // transaction opens means a bad name throws before anything is locked or changed.
    for (auto it = write.values.begin(); it != write.values.end(); ++it)
        if (!IsPlainIdentifier(it.key()))
            throw std::invalid_argument("process row column is not a plain name");
    db::Transaction tx(con);
    if (lockedState(con, ticket) != OpenState) {
        if (refusal)
            *refusal = ClosedTicketText;
        return 0;
    }
    qint64 id = 0;
    if (write.rowId > 0) {
        // The given id counts only if that row belongs to this ticket; otherwise id stays 0 and a
        // new row is added.
        auto r = con.exec(QStringLiteral("select fintID from ") + table + QStringLiteral(" where fintID = :id and GZD = :g"),
                          {{QStringLiteral("id"), write.rowId}, {QStringLiteral("g"), ticket}});
        if (r.next())
            id = write.rowId;
    }
    if (id == 0) {
        // The ticket header is locked: no other add of this ticket reads the same greatest order.
        QVariantMap row{{QStringLiteral("GZD"), ticket}, {QStringLiteral("fbitFw"), 0}};
        // The new row goes last: with orders 1, 2 and 5 it gets 6, and a ticket without rows
        // starts at 1.
        auto m = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) + 1 from ") + table +
                              QStringLiteral(" where GZD = :g"),
                          one("g", ticket));
        row.insert(QStringLiteral("fintOrder"), m.next() ? m.value(0).toInt() : 1);
        const QDateTime now = QDateTime::currentDateTime();
        switch (write.table) {
        case ProcessTable::Prepress:
            row.insert(QStringLiteral("fdbl1"), 0);
            break;
        case ProcessTable::Printing:
            row.insert(QStringLiteral("Fdatkgsj"), now);
            break;
        case ProcessTable::PostPress:
            row.insert(QStringLiteral("fdat1"), now);
            row.insert(QStringLiteral("fbitLl"), 0);
            row.insert(QStringLiteral("fbitFwzd"), 0);
            break;
        }
        // Columns and placeholders are built in one pass over the same map, so they stay in step.
        QStringList cols, marks;
        for (auto it = row.begin(); it != row.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral(":") + it.key();
        }
        auto ins = con.exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) +
                                QStringLiteral(") returning fintID"),
                            row);
        id = ins.next() ? ins.value(0).toLongLong() : 0;
    }
    // With no values the set list would be empty and the statement invalid, so it is skipped. For
    // a new row, the caller's values overwrite the defaults inserted above.
    if (!write.values.isEmpty()) {
        QStringList sets;
        QVariantMap params = write.values;
        for (auto it = write.values.begin(); it != write.values.end(); ++it)
            sets << it.key() + QStringLiteral(" = :") + it.key();
        // The key shares the map with the column values, so its name must differ from every column
        // written.
        params.insert(QStringLiteral("rowid__"), id);
        con.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" where fintID = :rowid__"),
                    params);
    }
    // A post-press row without a part is the finished product's.
    if (write.table == ProcessTable::PostPress)
        con.execute(QStringLiteral("update WorkbillGx set fstr3 = '成品' where fintID = :id and coalesce(trim(fstr3), '') = ''"),
                    one("id", id));
    // Insert, update and the part default take effect together, and the header lock is held until
    // here.
    tx.commit();
    return id;
}

// True means the ticket was open, not that a row was removed: an id that is absent or belongs to
// another ticket matches nothing and still returns true.
bool DeleteProcessRow(db::Connection &con, ProcessTable table, const QString &ticket, qint64 rowId, QString *refusal)
{
    db::Transaction tx(con);
    if (lockedState(con, ticket.trimmed()) != OpenState) {
        if (refusal)
            *refusal = ClosedTicketText;
        return false;
    }
    con.execute(QStringLiteral("delete from ") + ProcessTableName(table) + QStringLiteral(" where fintID = :id and GZD = :g"),
                {{QStringLiteral("id"), rowId}, {QStringLiteral("g"), ticket.trimmed()}});
    tx.commit();
    return true;
}

// Joins the text columns into t and adds the numbers into n, each wrapped in coalesce because one
// null would make the whole result null. Order, dates and the post-press part name are not tested,
// so a freshly added row still counts as blank.
bool ProcessRowIsBlank(db::Connection &con, ProcessTable table, qint64 rowId)
{
    QString cols;
    switch (table) {
    case ProcessTable::Prepress:
        cols = QStringLiteral("coalesce(fstr2,'') || coalesce(FstrGx,'') || coalesce(fstr8,'') || coalesce(fstr10,'') || "
                              "coalesce(fstr11,'') || coalesce(fstr1,'') || coalesce(Fstrbz,'') || coalesce(fstr3,'') || "
                              "coalesce(fstrItems,'') as t, coalesce(fdbl1,0) + coalesce(fdblCostQty,0) + "
                              "coalesce(fdblCostMoney,0) as n");
        break;
    case ProcessTable::Printing:
        cols = QStringLiteral("coalesce(Fstrgy,'') || coalesce(Fstrjt,'') || coalesce(Fstrys,'') || coalesce(fstr6,'') || "
                              "coalesce(fstr7,'') || coalesce(fstr8,'') || coalesce(Fstr2,'') || coalesce(fstr4,'') || "
                              "coalesce(Fstrbz,'') || coalesce(fstr5,'') || coalesce(fstr3,'') || coalesce(fstrItems,'') as t, "
                              "coalesce(fdblCostQty,0) + coalesce(fdblCostMoney,0) as n");
        break;
    case ProcessTable::PostPress:
        cols = QStringLiteral("coalesce(fstrGx,'') || coalesce(FstrMemo,'') || coalesce(fstrStyle,'') || "
                              "coalesce(fstrGxMemo1,'') || coalesce(fstrGxmemo2,'') || coalesce(fstrProductId,'') || "
                              "coalesce(fstrProductName,'') || coalesce(fstr4,'') || coalesce(fstrItems,'') as t, "
                              "coalesce(fdblProductQuantity,0) + coalesce(fdblCostQty,0) + coalesce(fdblCostMoney,0) as n");
        break;
    }
    auto r = con.exec(QStringLiteral("select ") + cols + QStringLiteral(" from ") + ProcessTableName(table) +
                          QStringLiteral(" where fintID = :id"),
                      one("id", rowId));
    // A row that no longer exists counts as blank too.
    if (!r.next())
        return true;
    return r.value(0).toString().trimmed().isEmpty() && r.value(1).toDouble() == 0.0;
}

// Builds the query without running it. An unknown tag returns the list as constructed, so callers
// must expect one with no query set.
PickList PickListOf(int tag, const QString &process)
{
    PickList p;
    // Attached just for tags 3, 4 and 9, whose queries contain :p.
    const QVariantMap proc = one("p", process);
    switch (tag) {
    case 1:
        p.sql = QStringLiteral("select fstrmemo from bjmemo order by fstrmemo");
        break;
    case 3:
        p.sql = QStringLiteral("select fstrGxName2, fstr5 from gxprice where fbitSc = 1 and fstrGxName = :p order by fintorder");
        p.params = proc;
        break;
    case 4:
        // The coalesce lets rows with a null fstr2 through along with empty ones.
        p.sql = QStringLiteral("select fstrGxName2, fstrunit, fstr3, fstr5, fdbl3 from gxprice where fbitSc = 1 and "
                               "fstrGxName = :p and coalesce(fstr2, '') = '' order by fintorder");
        p.params = proc;
        break;
    case 6:
        p.sql = QStringLiteral("select fstrStyleName, fdblWidth, fdblLength from Base_Style where fstr1 = '采购'");
        p.width = 110;
        break;
    case 9:
        p.sql = QStringLiteral("select fstrGxName2, fstrunit from gxprice where fbitSc = 1 and fstrGxName = :p and "
                               "coalesce(fstr2, '') = '' order by fintorder");
        p.params = proc;
        p.width = 120;
        break;
    case 10:
        p.sql = QStringLiteral("select distinct fstrGA from Dminfo order by fstrGA");
        break;
    case 11:
    case 12:
        p.sql = QStringLiteral("select fstrMachinName from SaleType where fstrMachineSortDH = '印刷设备' order by fstrMachinNo");
        // Tags 11 and 12 share the query and differ in the width alone.
        if (tag == 12)
            p.width = 120;
        break;
    case 13:
        // Offers the values already entered on printing rows, each once and without blanks.
        p.sql = QStringLiteral("select distinct Fstr2 from WorkBillPGx where coalesce(Fstr2, '') <> '' order by Fstr2");
        break;
    default:
        break;
    }
    return p;
}

QStringList PrintingMachines(db::Connection &con)
{
    QStringList out;
    // Reuses the query of tag 12 so both lists name the same machines; that tag ignores the
    // process, hence the empty argument.
    const PickList p = PickListOf(12, QString());
    auto r = con.exec(p.sql, p.params);
    while (r.next())
        out << r.value(0).toString();
    return out;
}

} // namespace jobticket

namespace jobticket {
// Returns text only; the caller must bind :machinetype before running it.
QString PostPressMachineSql()
{
    return QStringLiteral("select * from SP_GZD_GetMachine(:machinetype)");
}
} // namespace jobticket

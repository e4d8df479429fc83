/*
 * Holds the decisions behind filling and checking dispatch lines, apart from any window. Two
 * column maps feed FillLine, which copies an unscheduled-process row into a dispatch or an
 * outsourcing line. OpenPgInfo fetches those rows by joining PgInfoSql and PgInfoParams, whose
 * parameter names must agree. For machines, LineMachineKind derives a kind from the line, and that
 * kind then orders the picker's list, tests the machine taken and words the question when it does
 * not fit.
 */
#include "production/Manu_Dispatching_Rules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

namespace production {

// Built at the first call and shared afterwards. The two sides name columns of different datasets,
// so equal names are not the same thing: the line's fstr3 takes the row's Fstr1, while the row's
// fstr3 goes to fstrBanCi. One source may fill two targets: a fdblQty of 500 gives 500 in both
// fdblPlanQuantity and fdbl3.
const ColumnMap &DispatchLineColumns()
{
    static const ColumnMap map{
        {QStringLiteral("fstrBianHao"), QStringLiteral("GZD")},
        {QStringLiteral("fstrEquipment"), QStringLiteral("fstrMachineName")},
        {QStringLiteral("fdblPlanQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdbl3"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdatPlanStart"), QStringLiteral("fdatStart")},
        {QStringLiteral("fdatPlanComplete"), QStringLiteral("fdatEnd")},
        {QStringLiteral("fstrMemo"), QStringLiteral("Fstr2")},
        {QStringLiteral("fstr1"), QStringLiteral("fstrProductNames")},
        {QStringLiteral("fstr2"), QStringLiteral("fstrBjName")},
        {QStringLiteral("fstr3"), QStringLiteral("Fstr1")},
        {QStringLiteral("fstr4"), QStringLiteral("fstrGxName")},
        {QStringLiteral("fstr5"), QStringLiteral("fstrUnit")},
        {QStringLiteral("fstr7"), QStringLiteral("fstrMat")},
        {QStringLiteral("fstr8"), QStringLiteral("fstrWlinfo")},
        {QStringLiteral("fstr9"), QStringLiteral("fstrProductGG")},
        {QStringLiteral("fstrBanCi"), QStringLiteral("fstr3")},
        {QStringLiteral("fstr6"), QStringLiteral("fstrCustomerName")},
        {QStringLiteral("fdatCheckDate"), QStringLiteral("fdatFinishDate")},
        {QStringLiteral("fstrSrcKey"), QStringLiteral("fstrSrcKey")},
    };
    return map;
}

// Here GZD, fdblQty and fdbl2 each fill two line columns; whoever changes one of a pair should
// check its twin.
const ColumnMap &OutsourcingLineColumns()
{
    static const ColumnMap map{
        {QStringLiteral("fstrSrcId"), QStringLiteral("GZD")},
        {QStringLiteral("fstr5"), QStringLiteral("fstr3")},
        {QStringLiteral("fstrSrcType"), QStringLiteral("fstrCustomerName")},
        {QStringLiteral("fstrProductID"), QStringLiteral("GZD")},
        {QStringLiteral("fstr2"), QStringLiteral("fstrGxName")},
        {QStringLiteral("fdblProductQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdblJiaoHuoQuantity"), QStringLiteral("fdblQty")},
        {QStringLiteral("fdblProductMoney"), QStringLiteral("fdbl2")},
        {QStringLiteral("fdbl4"), QStringLiteral("fdbl2")},
        {QStringLiteral("fstrMemo"), QStringLiteral("Fstr2")},
        {QStringLiteral("fstrProductName"), QStringLiteral("fstrProductNames")},
        {QStringLiteral("fstr1"), QStringLiteral("fstrBjName")},
        {QStringLiteral("fstr3"), QStringLiteral("Fstr1")},
        {QStringLiteral("fstrProductUnit"), QStringLiteral("fstrUnit")},
        {QStringLiteral("fdblJiaoHuoTime"), QStringLiteral("fdatFinishDate")},
        {QStringLiteral("fstrSrcKey"), QStringLiteral("fstrSrcKey")},
    };
    return map;
}

// Moves no cursor and neither appends nor posts: the caller places rows on the wanted row and has
// the line open for editing. A pair whose source column is missing is skipped as well, and the
// target keeps its value.
void FillLine(const ColumnMap &map, const db::DataSet &rows, db::DataSet &lines)
{
    for (const auto &[to, from] : map) {
        db::Field *target = lines.findField(to);
        const db::Field *source = rows.findField(from);
        if (target && source)
            target->setValue(source->value());
    }
}

QStringList DispatchLineTable()
{
    return {QStringLiteral("CREATE TABLE [#Scgl_SendWorkerDetail] (SWK varchar(15), fintOrder int)")};
}

// Seconds are dropped: a note made at 14:37:52 is stamped 14:37:00. The day is the login date even
// when the clock has passed midnight.
QDateTime NoteStamp(const QDate &loginDate, const QTime &now)
{
    return QDateTime(loginDate, QTime(now.hour(), now.minute()));
}

QString PgInfoSql(const db::Connection &con)
{
    // The empty text is the signal by which OpenPgInfo closes the query instead of opening it.
    if (con.dialect() != db::Dialect::PostgreSQL)
        return {};
    return QStringLiteral("select * from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw)");
}

QVariantMap PgInfoParams(const QString &gxName, bool outsourced)
{
    // The outsourcing flag is bound as the text 1 or 0, not as a boolean.
    return {{QStringLiteral("gx"), gxName.trimmed()},
            {QStringLiteral("fw"), outsourced ? QStringLiteral("1") : QStringLiteral("0")}};
}

void OpenPgInfo(db::Query &query, const QString &gxName, bool outsourced)
{
    db::Connection *con = query.connection() ? query.connection() : &CON();
    const QString sql = PgInfoSql(*con);
    // Done before either way out, so a filter set on earlier rows cannot hide the new ones.
    query.setFiltered(false);
    if (sql.isEmpty()) {
        query.close();
        return;
    }
    // A query without a connection gets the default one only when there is a statement to open.
    if (!query.connection())
        query.setConnection(con);
    QVariantMap params = PgInfoParams(gxName, outsourced);
    OpenSQL(query, VisibleTicketRowsSql(sql, params), params);
}


// A null audit flag counts as not audited, and lines without a source key are left out. Keys come
// back trimmed, and a key found on two lines appears twice.
QStringList KeysTakenByAuditedNote(db::Connection &con, const QString &noteNo)
{
    QStringList keys;
    auto r = con.exec(QStringLiteral("select d.fstrSrcKey from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster m on m.SWK = d.SWK"
                                     " where m.SWK = :no and coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(d.fstrSrcKey, '') <> ''"),
                      {{QStringLiteral("no"), noteNo}});
    while (r.next())
        keys << r.value(0).toString().trimmed();
    return keys;
}

namespace {
// The one machine type that counts as a press. MachineFitsKind compares with it and the picker's
// ordering binds it, so it has to match the text stored in SaleType.
const QString kPressSort = QStringLiteral("印刷设备");
} // namespace

// The source key outranks the name: WorkBillPGx:12 gives Press whatever the process is called. A
// key with another table name, or without a colon, leaves the decision to the process name.
MachineKind LineMachineKind(const QString &srcKey, const QString &process)
{
    const QString table = srcKey.trimmed().section(u':', 0, 0);
    // section returns the whole text when there is no colon, so the colon is tested separately;
    // otherwise a bare table name would pass for a key.
    if (!table.isEmpty() && srcKey.contains(u':')) {
        if (table.compare(QLatin1String("WorkBillPGx"), Qt::CaseInsensitive) == 0)
            return MachineKind::Press;
        if (table.compare(QLatin1String("WorkBillDMGx"), Qt::CaseInsensitive) == 0)
            return MachineKind::Any;
        if (table.compare(QLatin1String("WorkbillGx"), Qt::CaseInsensitive) == 0)
            return MachineKind::Other;
    }
    const QString p = process.trimmed();
    if (p.isEmpty())
        return MachineKind::Any;
    // Only the exact name counts as printing; a longer name that contains it gives Other.
    return p == QStringLiteral("印刷") ? MachineKind::Press : MachineKind::Other;
}

// A machine with an empty type is no press, so it fits Other and is refused for Press.
bool MachineFitsKind(const QString &machineSort, MachineKind kind)
{
    const bool press = machineSort.trimmed() == kPressSort;
    switch (kind) {
    case MachineKind::Press: return press;
    case MachineKind::Other: return !press;
    case MachineKind::Any: break;
    }
    return true;
}

// Nothing is filtered out; the case expression only ranks, and the lower rank comes first.
QString MachinesOfKindFirstSql()
{
    return QStringLiteral("select fstrMachinNo, fstrMachinName, fstrMachineSortDH,"
                          " cast(null as varchar(20)) as MACHINEDATE,"
                          " cast(null as varchar(20)) as MACHINENextDATE,"
                          " cast(null as varchar(20)) as MACHINEkxsj"
                          " from SaleType"
                          " order by case when coalesce(fstrMachineSortDH, '') = :press then :pressrank else :otherrank end,"
                          " fstrMachinNo");
}

// Press gives presses 0 and the rest 1, Other the reverse. Any gives 0 to both, which leaves the
// machine number alone to order the list.
QVariantMap MachinesOfKindFirstParams(MachineKind kind)
{
    return {{QStringLiteral("press"), kPressSort},
            {QStringLiteral("pressrank"), kind == MachineKind::Other ? 1 : 0},
            {QStringLiteral("otherrank"), kind == MachineKind::Press ? 1 : 0}};
}

QString OtherKindMachineQuestion(const QString &machine, const QString &process, MachineKind kind)
{
    // The wording assumes a misfit: for Press the machine is said not to be a press, otherwise to
    // be one. Any never gets here through MachineFitsKind, which accepts every machine for it.
    const QString what = kind == MachineKind::Press ? QStringLiteral("“%1”不是印刷设备").arg(machine.trimmed())
                                                    : QStringLiteral("“%1”是印刷设备").arg(machine.trimmed());
    return what + QStringLiteral("，确定用于“%1”工序吗？").arg(process.trimmed());
}

QString TicketDisplayText(const QString &ticket)
{
    const QString t = ticket.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    // Leading zeros go with the conversion: GD000123 shows 123 after the blanks. If the last six
    // characters are no number, the whole trimmed text is shown, not just those six.
    const qlonglong n = t.right(6).toLongLong(&ok);
    return QStringLiteral("   ") + (ok ? QString::number(n) : t);
}

} // namespace production

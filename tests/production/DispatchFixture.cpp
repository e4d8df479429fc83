/*
 * Writes job tickets and their process rows straight into the database and reads back what the
 * dispatch procedures make of them. A ticket is laid down first with one product line and one
 * part, then process rows are hung on its number. Each process row is answered as a "table:id"
 * key, the same text the dispatch list gives, so a test can compare the two or hand the key back
 * to read the row's dispatched mark. Everything runs on the caller's connection, and the
 * single-number reads share one helper that answers -1 when no row is found.
 */
#include "tests/production/DispatchFixture.h"
#include "platform/data/AuditRoad.h"
#include "tests/support/AuditRoadFixture.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace dispatchfixture {

// The open or audited state is written into both fstrStatus and fbitIsCheck, while closed sets
// fbitbillzf on its own, so a ticket can be open and closed at once. The last two characters of
// the number make the other texts: "G01" gives the manual number "H-01" and the product "印件01".
QString addTicket(db::Connection &con, const QString &no, bool inProduction, const QString &customer, const QString &due,
                  bool closed)
{
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fbitbillzf, fstrMakePerson, "
                               "fdatMakeDate, fstrCustomerName, fstrManualID) values (:no, :st, :chk, :zf, 'admin', "
                               "'2025-01-05 09:00', :cus, :hand)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("st"), inProduction ? QStringLiteral("未定") : QStringLiteral("已审核")},
                 {QStringLiteral("chk"), inProduction ? 0 : 1},
                 {QStringLiteral("zf"), closed ? 1 : 0},
                 {QStringLiteral("cus"), customer},
                 {QStringLiteral("hand"), QStringLiteral("H-") + no.right(2)}});
    // The master row is already in place and may be audited, so its lines go in by the audit road.
    // The due text must read yyyy-MM-dd, or it parses to an invalid date.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, "
                               "fdblProductQuantity, fdatJhdate) values (:no, 1, :item, '90*60', 1000, :due)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("item"), QStringLiteral("印件") + no.right(2)},
                 {QStringLiteral("due"), QDateTime::fromString(due, QStringLiteral("yyyy-MM-dd"))}});
    // The part "封面" is what later gives a process row its material: rows whose part is "封面", or
    // "封面-2" up to the dash, find "铜版纸" here.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstrMatNAME) values (:no, 1, '封面', '铜版纸')"),
                {{QStringLiteral("no"), no}});
    return no;
}

// A table word other than "dm" or "p" falls through to the post-press table.
QString addProcess(db::Connection &con, const QString &table, const QString &ticket, const QString &process,
                   const QString &part, double qty, bool outsourced, bool dispatched)
{
    QString sql;
    QString name;
    // Each row numbered after its ticket's last, as the ticket numbers its rows.
    const QString target = table == QLatin1String("dm") ? QStringLiteral("WorkBillDMGx")
                           : table == QLatin1String("p") ? QStringLiteral("WorkBillPGx")
                                                         : QStringLiteral("WorkbillGx");
    // Numbering runs per table and ticket: the first row gets 0 + 1 = 1, the next 2, and a
    // prepress row and a post-press row of one ticket can both be 1.
    const QString next = QStringLiteral("(select coalesce(max(x.fintOrder), 0) + 1 from %1 x where x.GZD = :t2)").arg(target);
    if (table == QLatin1String("dm")) {
        name = QStringLiteral("WorkBillDMGx");
        sql = QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, fbitFw, fbitPg, FstrGx, fstrBj, fdblCostQty, "
                             "fstrCostUnit, fdblCostMoney) values (:t, %1, :fw, :pg, :gx, :bj, :q, '张', 10) returning fintID")
                  .arg(next);
    } else if (table == QLatin1String("p")) {
        name = QStringLiteral("WorkBillPGx");
        // A printing row keeps its process in Fstrgy and comes with a fixed press in Fstrjt; the
        // note tests count on finding that press in the line's machine cell.
        sql = QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, fbitPg, Fstrgy, Fstrjt, fstrBj, fdblCostQty, "
                             "fstrCostUnit, fdblCostMoney) values (:t, %1, :fw, :pg, :gx, '海德堡四色机', :bj, :q, '张', 10) "
                             "returning fintID")
                  .arg(next);
    } else {
        name = QStringLiteral("WorkbillGx");
        sql = QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fbitFw, fbitPg, fstrGx, fstrBj, fstr3, fdblCostQty, "
                             "fstrCostUnit, fdblCostMoney) values (:t, %1, :fw, :pg, :gx, :bj, :bj, :q, '张', 10) "
                             "returning fintID")
                  .arg(next);
    }
    // The ticket may stand audited: its process rows are written on the audit road.
    db::AuditRoad road(con);
    auto r = con.exec(sql, {{QStringLiteral("t"), ticket},
                            {QStringLiteral("t2"), ticket},
                            {QStringLiteral("fw"), outsourced ? 1 : 0},
                            {QStringLiteral("pg"), dispatched ? 1 : 0},
                            {QStringLiteral("gx"), process},
                            {QStringLiteral("bj"), part},
                            {QStringLiteral("q"), qty}});
    r.next();
    const QString id = r.value(0).toString();
    // The id is read out and the result finished before the road ends, as both work on the same
    // connection.
    r.finish();
    road.finish();
    return name + u':' + id;
}

// Each entry holds two colons, as in "覆膜:WorkbillGx:17", so the process name is the part before
// the first one. The list's own order is kept, and an empty gx asks for all processes.
QStringList listed(db::Connection &con, bool outsourced, const QString &gx)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fstrGxName, fstrSrcKey from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw)"),
                      {{QStringLiteral("gx"), gx}, {QStringLiteral("fw"), outsourced ? QStringLiteral("1") : QStringLiteral("0")}});
    while (r.next())
        out << r.value(0).toString() + u':' + r.value(1).toString();
    return out;
}

int mark(db::Connection &con, const QString &key)
{
    // A table name cannot be bound as a parameter, so it is put into the statement as text, and
    // only after it has matched one of the three names addProcess answers.
    const QString table = key.section(u':', 0, 0);
    if (table != QLatin1String("WorkBillDMGx") && table != QLatin1String("WorkBillPGx") && table != QLatin1String("WorkbillGx"))
        return -1;
    return scalar(con, QStringLiteral("select coalesce(fbitPg, 0) from %1 where fintID = :id").arg(table),
                  {{QStringLiteral("id"), key.section(u':', 1).toInt()}});
}

// The tests pass flag "1" to audit and "0" to un-audit. The answer is 0 when the note changed
// state and 1 when it already stood as asked.
int calcSwk(db::Connection &con, const QString &flag, const QString &no)
{
    return scalar(con, QStringLiteral("select return_value from SP_CALC_SWK(:f, '', :no, 'admin', localtimestamp(0), '')"),
                  {{QStringLiteral("f"), flag}, {QStringLiteral("no"), no}});
}

// A null or non-numeric first column answers 0, so -1 tells a missing row from an empty value.
int scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0).toInt() : -1;
}

} // namespace dispatchfixture

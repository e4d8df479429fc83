/*
 * Seeds the job tickets that register tests read, by running literal inserts and then the
 * database's own functions for output numbers and reported totals. createTickets writes the
 * tickets, processes, price and staff first, then calls addOutput, which needs those rows in
 * place. addOutput inserts one worker row and has the database recompute the ticket, and reported
 * reads back the resulting sum. They share nothing but the caller's connection, so the order of
 * calls decides what a test sees.
 */
#include "tests/production/RegistersFixture.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"

namespace registersfixture {

void createTickets(db::Connection &con, const QDate &makeDay)
{
    // The fixture stands bills audited with their lines: on the audit road.
    db::AuditRoad road(con);
    // One complete statement per line, each ended by a semicolon: the loop below splits on line
    // breaks, so a statement wrapped over two lines would be run as two broken halves.
    const QString script = QString::fromUtf8(R"(
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, fstrManualID, fdatMakeDate, fstrMakePerson) values ('4202601000123', '未定', '工单', 0, 'C1', '甲', 'M-123', :day, '张三');
insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, fstrproductUnit, fdatJhdate, Fdbl1, Fdbl3) values ('4202601000123', 1, 'P1', '彩盒', '10x10', 9000, 10000, '个', '2026-01-20 00:00:00', 3000, 1000);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('4202601000123', 1, '盒身');
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('4202601000123', 1, 0, '模切', '普通', '刀版A', 10000, '个', 500, '盒身');
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('4202601000123', 2, 1, '烫金', '金色', '', 10000, '个', 90, '盒身');
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, fstrManualID, fdatMakeDate, fstrMakePerson) values ('4202601000045', '未定', '工单', 0, 'C2', '乙', 'M-45', :day, '张三');
insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fstrproductUnit, fdatJhdate) values ('4202601000045', 1, 'P2', '手提袋', 500, '个', '2026-01-25 00:00:00');
insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('4202601000045', 1, '封面');
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('4202601000045', 1, 0, '覆膜', '光膜', '', 500, '张', 25, '封面-2');
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, fdatMakeDate) values ('4202601000200', '已审核', '工单', 1, 'C1', '甲', :day);
insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fdblProductQuantity, fstrproductUnit) values ('4202601000200', 1, '画册', 2000, '本');
insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fdblProductQuantity, fstrproductUnit) values ('4202601000200', 2, '画册内页', 1000, '本');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, fdblCostQty, fstrCostUnit, fdblCostMoney) values ('4202601000200', 1, 0, '封面', '四色', 2000, '印', 80);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, fdblCostQty, fstrCostUnit, fstrBj) values ('4202601000200', 1, 0, '装订', '胶装', 0, '本', '封面');
insert into gxprice (fstrGxName, fstrGxName2, fdblWage, fstr5) values ('模切', '普通', 0.02, '个');
insert into clerkinfo (fstrClerkID, fstrClerkName) values ('001', '王一');
insert into clerkinfo (fstrClerkID, fstrClerkName) values ('002', '李二');
)");
    for (const QString &st : script.split(u'\n', Qt::SkipEmptyParts)) {
        // Trimming comes first so that the one character chopped is the semicolon and not trailing
        // white space.
        const QString s = st.trimmed().chopped(1);
        // Only the master inserts carry the placeholder; the others run without bound values.
        if (s.contains(QLatin1String(":day")))
            con.execute(s, {{QStringLiteral("day"), makeDay.startOfDay()}});
        else
            con.execute(s);
    }
    // Runs after the script because the recompute works on process rows that must already exist:
    // 6000 of the 10000 on 模切 are reported, leaving 4000.
    addOutput(con, kTicketA, QString::fromUtf8("盒身"), QString::fromUtf8("模切"), 6000);
    road.finish();
}

void addOutput(db::Connection &con, const QString &ticket, const QString &part, const QString &process, double qty)
{
    auto no = con.exec(QStringLiteral("select SP_SCGL_Opr_NextWwd()"));
    no.next();
    // Zero-padded to ten digits, so 42 becomes 0000000042; a longer number is kept whole.
    const QString wwd = QStringLiteral("%1").arg(no.value(0).toLongLong(), 10, 10, QLatin1Char('0'));
    no.finish();
    // Worker 001 and the date 2026-01-10 are fixed for every row, whatever makeDay the tickets
    // were given, so 002 gets no output from here.
    con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, "
                               "Fdblqty, Fstr1, Fstr2) values (:w, :g, '001', :n, :d, :p, :q, :b, '')"),
                {{QStringLiteral("w"), wwd},
                 {QStringLiteral("g"), ticket},
                 {QStringLiteral("n"), QString::fromUtf8("王一")},
                 {QStringLiteral("d"), QDate(2026, 1, 10).startOfDay()},
                 {QStringLiteral("p"), process},
                 {QStringLiteral("q"), qty},
                 {QStringLiteral("b"), part}});
    // Called for its effect, after the insert so that the new row can be counted; the returned
    // value is not read.
    auto up = con.exec(QStringLiteral("select SP_SCGL_Opr_ClsbUpdateGzd(:g, :b, :p)"),
                       {{QStringLiteral("g"), ticket}, {QStringLiteral("b"), part}, {QStringLiteral("p"), process}});
    up.next();
    up.finish();
}

double reported(db::Connection &con, const QString &table, const QString &ticket)
{
    // The table name is spliced in because an identifier cannot be bound, so pass only a known
    // name. A null fbitFw counts as 0, while rows flagged 1, such as 烫金, stay out of the sum.
    auto r = con.exec(QStringLiteral("select sum(fdblSbQty) from %1 where GZD = :g and coalesce(fbitFw, 0) = 0").arg(table),
                      {{QStringLiteral("g"), ticket}});
    // A sum over no matching rows still yields one row holding null, which reads as 0; -1 means no
    // row came back at all.
    return r.next() ? r.value(0).toDouble() : -1;
}

} // namespace registersfixture

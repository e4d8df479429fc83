/*
 * Writes one job ticket with its process rows, prices and staff straight into a database, and
 * reads back the figures the output-report tests compare. createTicket has to run first; reported
 * and count then query the same connection. Both readers answer -1 when the query yields no row,
 * so a missing row can't pass for a quantity of zero.
 */
#include "tests/production/OutputFixture.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"

namespace outputfixture {

void createTicket(db::Connection &con)
{
    // The fixture stands bills audited with their lines: on the audit road.
    db::AuditRoad road(con);
    // One statement per line, each ending in a semicolon: the loop below cuts at line breaks and
    // drops the last character, so a statement spread over two lines would reach the server in
    // pieces.
    const QString script = QString::fromUtf8(R"(
insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrManualID, fstrPrintName) values ('T0001', '已审核', '工单', 1, 'M-1', '张三');
insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fdblProductQuantity) values ('T0001', 1, '彩盒', 1000);
insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('T0001', 1, '盒身');
insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('T0001', 2, '内托');
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fdbl1, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('T0001', 1, 0, '菲林', '四色片', 4, 4, '张', 80, '盒身');
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fdbl1, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('T0001', 2, 0, '菲林', '专色片', 1, 1, '张', 20, '盒身-1');
insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstr3, fdbl1, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('T0001', 3, 1, '版材', 'CTP', 4, 4, '张', 60, '盒身');
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, fdblCostQty, fstrCostUnit, fdblCostMoney) values ('T0001', 1, 0, '盒身', '四色', 1000, '印', 120);
insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, fdblCostQty, fstrCostUnit, fdblCostMoney) values ('T0001', 2, 0, '内托', '单色', 500, '印', 30);
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('T0001', 1, 0, '覆膜', '光膜', '单面', 1000, '', 50, '盒身-2');
insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrStyle, FstrMemo, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj) values ('T0001', 2, 1, '烫金', '金色', '', 1000, '张', 90, '盒身');
insert into gxb (fstrGxId, fstrGxName, fstr1) values ('91', '菲林', '印前');
insert into gxb (fstrGxId, fstrGxName, fstr1) values ('92', '印刷', '印刷');
insert into gxb (fstrGxId, fstrGxName, fstr1) values ('93', '覆膜', '印后');
insert into gxprice (fstrGxName, fstrGxName2, fdblWage, fstr5) values ('模切', '光膜', 0.09, '个');
insert into gxprice (fstrGxName, fstrGxName2, fdblWage, fstr5) values ('覆膜', '光膜', 0.05, '张');
insert into gxprice (fstrGxName, fstrGxName2, fdblWage, fstr5) values ('印刷', '四色', 0.02, '印');
insert into gxprice (fstrGxName, fstrGxName2, fdblWage, fstr5) values ('装订', '骑马钉', 0.3, '本');
insert into clerkinfo (fstrClerkID, fstrClerkName) values ('001', '王一');
insert into clerkinfo (fstrClerkID, fstrClerkName) values ('002', '李二');
insert into clerkinfo (fstrClerkID, fstrClerkName) values ('003', '赵三');
)");
    // The raw string starts and ends with a line break, and SkipEmptyParts drops the empty pieces.
    // Trimming comes before chopping, so that the character cut off is the semicolon and not a
    // trailing blank.
    for (const QString &st : script.split(u'\n', Qt::SkipEmptyParts))
        con.execute(st.trimmed().chopped(1));
    road.finish();
}

double reported(db::Connection &con, const QString &table, int order)
{
    // The table name goes into the text because SQL takes no bound parameter in its place; the row
    // order is bound. A null fdblSbQty reads as 0, the same as a stored zero.
    auto r = con.exec(QStringLiteral("select fdblSbQty from %1 where GZD = 'T0001' and fintOrder = :o").arg(table),
                      {{QStringLiteral("o"), order}});
    return r.next() ? r.value(0).toDouble() : -1;
}

int count(db::Connection &con, const QString &sql)
{
    // Only the first column of the first row is read, as an int, so the query should yield a
    // single number.
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toInt() : -1;
}

} // namespace outputfixture

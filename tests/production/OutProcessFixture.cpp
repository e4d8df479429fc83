/*
 * Sets up and drives the outsourcing order scenario on one test database. A Session fills the
 * program's global connection, edition and login state, and it must be alive before the inserts
 * and audit(), which take the date, period and user from there. insertTicket has to run before
 * insertOrder for the same ticket, because order lines are selected from the ticket's WorkbillGx
 * rows. After audit() has run, marks() shows which of those rows are flagged as ordered.
 */
#include "tests/production/OutProcessFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "production/Manu_OutProcess_Rules.h"
#include <QDateTime>

namespace outprocessfixture {

Session::Session(db::Connection &con)
{
    SetCommonConnection(&con);
    // SQLite databases run as the Simple edition and other engines as Full, so the edition follows
    // the connection under test.
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // The period is year and month, so a login date in March 2026 gives "202603". It is derived
    // from LoginDate, which therefore has to be set first.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    outprocess::InstallOutProcessRules();
}

Session::~Session()
{
    // The globals outlive the test, so each is put back here. The edition returns to Full whatever
    // it was before, and the connection is dropped last.
    SetBillAuditStep(nullptr);
    ResetLoginContext();
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

void insertTicket(db::Connection &con, const QString &gzd)
{
    // A ticket in production: open, its processes still to be ordered.
    const int t = db::dialect::trueFlag(con.dialect());
    // The true flag depends on the engine, so it is asked from the dialect and bound as a value.
    const QVariantMap p{{QStringLiteral("g"), gzd}, {QStringLiteral("t"), t},
                        {QStringLiteral("d"), QDateTime(LoginDate.addDays(-3), QTime(9, 0))}};
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitbillzf, "
                               "fstrMakePerson, fdatMakeDate, fstrCustomerid, fstrCustomerName, fstrManualID) values "
                               "(:g, '未定', '工单', 0, 0, '测试员', :d, 'KH0001', '美味食品', 'M-1')"),
                p);
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerName, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fdatJhdate) values (:g, 1, '美味食品', '手提袋', "
                               "'320*250', 3000, :d)"),
                p);
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, Fstr2, fstrMatNAME) values "
                               "(:g, 1, '袋身', '60*90', '白卡纸')"),
                p);
    // Each entry is row number, process name and outsourced flag: rows 1 and 2 go outside, row 3
    // stays in house. The names are UTF-8 text and need fromUtf8. All rows start with fbitPg 0, so
    // marks() first gives "1:0", "2:0", "3:0".
    const char *rows[][3] = {{"1", "覆膜", "1"}, {"2", "烫金", "1"}, {"3", "模切", "0"}};
    for (const auto &r : rows)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fbitFw, fbitPg, fstr3, fstrGx, fstrStyle, "
                                   "fstrGxMemo1, fstrBj, fdblCostQty, fstrCostUnit, fdblCostMoney) values (:g, :o, :fw, 0, "
                                   "'袋身', :gx, '光膜', '单面', '袋身', 1500, '张', 450)"),
                    {{QStringLiteral("g"), gzd},
                     {QStringLiteral("o"), QString::fromLatin1(r[0]).toInt()},
                     {QStringLiteral("fw"), r[2][0] == '1' ? t : 0},
                     {QStringLiteral("gx"), QString::fromUtf8(r[1])}});
    // This outsourced row and the in-house WorkBillPGx row below feed the pending list from tables
    // other than WorkbillGx, so marks() doesn't report them.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, fbitFw, fbitPg, FstrGx, fstr1, fdblCostQty, "
                               "fstrCostUnit, fdblCostMoney, fstrBj) values (:g, 1, :t, 0, '刀模', '新刀', 1, '块', 80, '袋身')"),
                p);
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, fbitPg, fstrBj, Fstrgy, Fstrjt, fstr4, "
                               "fdblCostQty, fstrCostUnit, fdblCostMoney) values (:g, 1, 0, 0, '袋身', '四色', '海德堡', "
                               "'追色', 1580, '张', 600)"),
                p);
}

void insertOrder(db::Connection &con, const QString &wxd, const QString &gzd, const QList<int> &rows)
{
    con.execute(QStringLiteral("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) values (:no, '未定', 0, "
                               "'WX0001', '精工刀模', :d, 1, 100, 100, '测试员')"),
                {{QStringLiteral("no"), wxd}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    for (int i = 0; i < rows.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrSrcId, "
                                   "fstr2, fstrmemo, fdblProductQuantity, fdblProductMoney, fdblJiaoHuoTime, fintOrder1, fstrSrcKey) "
                                   "select :no, :line, GZD, '手提袋', GZD, fstrGx, fstrStyle, 1500, 50, :due, fintOrder, "
                                   "'WorkbillGx:' || fintID from WorkbillGx where GZD = :g and fintOrder = :o"),
                    {{QStringLiteral("no"), wxd},
                     {QStringLiteral("line"), i + 1},
                     {QStringLiteral("g"), gzd},
                     {QStringLiteral("o"), rows[i]},
                     {QStringLiteral("due"), QDateTime(LoginDate.addDays(-1), QTime(0, 0))}});
}

QString audit(const QString &wxd, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("WXD");
    r.billNo = wxd;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("Scgl_WaixieMaster");
    r.stateField = QStringLiteral("fstr4");
    const BillAuditResult res = RunBillAudit(r);
    // Joins return value and message, so success reads "0|" and a refusal reads like
    // "1|单据已被调用,不能消审".
    return QStringLiteral("%1|%2").arg(res.returnValue).arg(res.answer);
}

QStringList marks(db::Connection &con, const QString &gzd)
{
    QStringList out;
    // A null flag counts as not ordered, and any non-zero value is shown as 1, so the text is the
    // same on each engine. The sort keeps the list comparable as a whole.
    auto r = con.exec(QStringLiteral("select fintOrder, coalesce(fbitPg, 0) from WorkbillGx where GZD = :g order by fintOrder"),
                      {{QStringLiteral("g"), gzd}});
    while (r.next())
        out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toInt() != 0 ? 1 : 0);
    return out;
}

} // namespace outprocessfixture

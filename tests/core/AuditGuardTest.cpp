#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Refusal.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QTest>

using testsupport::ScratchDb;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Every bill type with an audit function: its master table and state column.
struct Kind
{
    const char *type, *master, *state;
};
const Kind kKinds[] = {
    {"YWD", "OperationMaster", "fstr5"},     {"GZD", "WorkBillMaster", "fstrStatus"},
    {"BGJ", "BGJMaster", "fstr4"},           {"SOD", "StockOrderMaster", "fstr4"},
    {"RKD", "IWarehouseMaster", "fstrFk"},   {"CKD", "OWarehouseMaster", "fstr5"},
    {"WXD", "Scgl_WaixieMaster", "fstr4"},   {"SWK", "Scgl_SendWorkerMaster", "fstr1"},
    {"LLD", "DrawMatMaster", "fstrWorkPeriod"}, {"SSD", "SaleBillMaster", "fstr3"},
    {"SKD", "SaleSettleMaster", "fstr1"},    {"FKD", "StockSettleMaster", "fstrManualID"},
    {"PKD", "ProductIWMaster", "fstrWorkRatio"},
};
// Follow-ups outside the kinds above (the simple edition has no audit of them).
const Kind kFollowKinds[] = {
    {"CFD", "Cggl_CgglFareMaster", "fstr5"},
    {"RIW", "REIWarehouseMaster", "fstr4"},
    {"ROW", "ReOWarehouseMaster", "fstr4"},
};
const Kind &kindOf(const QString &type)
{
    for (const Kind &k : kKinds)
        if (type == QLatin1String(k.type))
            return k;
    for (const Kind &k : kFollowKinds)
        if (type == QLatin1String(k.type))
            return k;
    return kKinds[0];
}

void runScript(db::Connection &con, const QString &script)
{
    for (const QString &sql : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        testsupport::executeOnAuditRoad(con, sql);
}

// Rows naming source X1 in follow-up F1 (an invoice line invoices something: one of nothing is
// refused before its source is read).
const char *const kInvoiceOverNote = "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId, fstrSrcOrder, fdblWBMoney) values ('F1', 1, 'X1', '1', 10)";
const char *const kReturnOverNote = "insert into ReOWarehouseDetail (ROW, fintOrder, fstrSrcId, fstrSrcIdOrder) values ('F1', 1, 'X1', 1)";
const char *const kReceiptOverTicket = "insert into ProductIWDetail (PKD, fintOrder, fstr1) values ('F1', 1, 'X1')";
const char *const kNoteOverReceipt =
    "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, fstrSrcKey) values ('F1', 1, 'PKD', '', 'X1')";

// The refusal of a follow-up's audit over source X1 of kind sourceType that is not audited.
QString unauditedSource(const QString &sourceType)
{
    const QMap<QString, QString> titles{{QStringLiteral("BGJ"), QStringLiteral("报价单")},
                                        {QStringLiteral("YWD"), QStringLiteral("销售订单")},
                                        {QStringLiteral("GZD"), QStringLiteral("工单")},
                                        {QStringLiteral("PKD"), QStringLiteral("成品入库单")},
                                        {QStringLiteral("CKD"), QStringLiteral("送货单")}};
    // The job ticket's window audits it by 单据完工: the refusal names that command.
    if (sourceType == QLatin1String("GZD"))
        return QStringLiteral("工单未完工,不能审核,请先单据完工：X1");
    return titles.value(sourceType) + QStringLiteral("未审核,不能审核,请先审核：X1");
}

// The login context of the engine's edition, today's date, the year's periods open.
struct Env
{
    explicit Env(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = u8("测试员");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
    }
    ~Env()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

void setPeriodClosed(db::Connection &con, const QDate &day, bool closed)
{
    schema::ensureAccountPeriods(con, day);
    con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = :u where fdatStart <= :d and fdatEnd >= :d"),
                {{QStringLiteral("u"), closed ? db::dialect::trueFlag(con.dialect()) : 0}, {QStringLiteral("d"), midnight(day)}});
}

// A bare bill of a kind, audited or open, checked on checkDay.
void insertBill(db::Connection &con, const QString &type, const QString &no, bool audited, const QDate &checkDay)
{
    const Kind &k = kindOf(type);
    con.execute(QStringLiteral("insert into %1 (%2, %3, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate) "
                               "values (:no, :s, :c, 'A', :d, 'A', :d)")
                    .arg(QLatin1String(k.master), type, QLatin1String(k.state)),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("s"), audited ? AuditedStateText : u8("未定")},
                 {QStringLiteral("c"), audited ? db::dialect::trueFlag(con.dialect()) : 0},
                 {QStringLiteral("d"), midnight(checkDay)}});
}

// "state:audited:checker:check day" of a bill.
QString billState(db::Connection &con, const QString &type, const QString &no)
{
    const Kind &k = kindOf(type);
    auto r = con.exec(QStringLiteral("select %1, fbitIsCheck, fstrCheckPerson, fdatCheckDate from %2 where %3 = :no")
                          .arg(QLatin1String(k.state), QLatin1String(k.master), type),
                      {{QStringLiteral("no"), no}});
    if (!r.next())
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2:%3:%4")
        .arg(r.value(0).toString(), QString::number(r.value(1).toInt() != 0 ? 1 : 0), r.value(2).toString(),
             db::Field::parseDateTime(r.value(3)).date().toString(Qt::ISODate));
}

// Option YbszCbm29 (cross-month changes) as the options window stores it.
void setCrossMonth(db::Connection &con, bool on)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm29'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm29', :v)"),
                {{QStringLiteral("v"), on ? QStringLiteral("-1") : QStringLiteral("0")}});
}

int rowCount(db::Connection &con, const QString &table)
{
    auto r = con.exec(QStringLiteral("select count(*) from %1").arg(table));
    return r.next() ? r.value(0).toInt() : -1;
}

// An active approval model, without conditions or initiators, for the bill type's flag; false
// when the type has no approval flag.
bool addApprovalModel(db::Connection &con, const QString &type)
{
    auto r = con.exec(QStringLiteral("select fstrKindFlag from CheckBillKind where fstrBillCode = :t"), {{QStringLiteral("t"), type}});
    const QString flag = r.next() ? r.value(0).toString().trimmed() : QString();
    r.finish();
    if (flag.isEmpty())
        return false;
    con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, %1) values ('M1', :n, :t, :t)").arg(flag),
                {{QStringLiteral("n"), u8("审批")}, {QStringLiteral("t"), db::dialect::trueFlag(con.dialect())}});
    return true;
}

BillAuditResult runAudit(const QString &type, const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = u8("审核员");
    r.checkDate = LoginDate;
    r.masterTable = QLatin1String(kindOf(type).master);
    r.stateField = QLatin1String(kindOf(type).state);
    return RunBillAudit(r);
}

// The function's work on the program's PostgreSQL database, rolled back when it ends.
#define NEED_PG()                                                                                  \
    TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);            \
    db::Connection &con = sdb.con();                                                               \
    Env env(con)
// A database of its own, for a second session that sees only what the first committed.
#define NEED_OWN_PG()                                                                              \
    testsupport::ownScratchDbForNextRow();                                                         \
    NEED_PG()

} // namespace

// The audits of both editions refuse to book into a closed account period and to take back what
// a closed period booked, whoever calls them; an un-audit re-checks the documents that use the
// bill on the server, under their row locks.
class AuditGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void closedPeriod_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("audit");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Kind &k : kKinds)
                for (const bool audit : {true, false})
                    QTest::addRow("%s %s %s", engine, k.type, audit ? "audit" : "un-audit")
                        << int(dialect) << QString::fromLatin1(k.type) << audit;
    }
    // Closed: refused with the window's text and nothing changed. The same call in an open period
    // goes through, so the period alone refused it.
    void closedPeriod()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        QFETCH(bool, audit);
        db::Connection &con = sdb.con();
        Env env(con);
        // The caller's transaction (the function's rolled-back row): the refusal leaves it as it
        // found it, with no transaction or savepoint of its own left open.
        // An audit books on the login date; an un-audit takes back what the bill's check date booked.
        const QDate booked = audit ? LoginDate : LoginDate.addMonths(-1);
        insertBill(con, type, QStringLiteral("X1"), !audit, booked);
        // An earlier month is un-audited only with cross-month changes allowed; its being closed
        // refuses even then.
        setCrossMonth(con, true);
        schema::ensureAccountPeriods(con, booked);
        // A closed period is never re-opened: the close is made inside a savepoint and taken back.
        con.begin();
        const int depth = con.transactionDepth();
        setPeriodClosed(con, booked, true);
        // An approval model that applies to the bill type: a closed period refuses before the bill
        // could be handed to approval.
        addApprovalModel(con, type);
        const QString before = billState(con, type, QStringLiteral("X1"));

        const BillAuditResult refused = runAudit(type, QStringLiteral("X1"), audit);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, audit ? u8("本月已经结帐,请重新选择登录日期") : u8("已经结帐,不能消审单据"));
        QCOMPARE(billState(con, type, QStringLiteral("X1")), before);
        QCOMPARE(rowCount(con, QStringLiteral("CheckBillRequest")), 0);
        QCOMPARE(con.transactionDepth(), depth);

        // Taken back with the close: the approval model too.
        con.rollback();
        const BillAuditResult done = runAudit(type, QStringLiteral("X1"), audit);
        QCOMPARE(done.answer, QString());
        QCOMPARE(done.returnValue, 0);
        QVERIFY(billState(con, type, QStringLiteral("X1")) != before);
    }

    // An un-audit takes back what the bill's check date booked: only a check date in an open
    // period does, and one in another period than the login date's only with cross-month changes
    // allowed. A check date in no period is in no open month (the demo's bills of months without
    // a period were un-audited with every period closed).
    void unauditByCheckDatePeriod_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("period"); // of the check date: login, earlier (open), closed, none
        QTest::addColumn<bool>("crossMonth");
        QTest::addColumn<bool>("refused");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            for (const Kind &k : kKinds)
                QTest::addRow("%s %s no period", engine, k.type) << int(dialect) << QString::fromLatin1(k.type) << "none" << false << true;
            const struct
            {
                const char *period;
                bool crossMonth, refused;
            } cases[] = {{"login", false, false},  {"login", true, false},  {"earlier", false, true}, {"earlier", true, false},
                         {"closed", false, true},  {"closed", true, true},  {"none", true, true}};
            for (const auto &c : cases)
                QTest::addRow("%s SOD %s%s", engine, c.period, c.crossMonth ? " cross-month" : "")
                    << int(dialect) << QStringLiteral("SOD") << QString::fromLatin1(c.period) << c.crossMonth << c.refused;
        }
    }
    void unauditByCheckDatePeriod()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        QFETCH(QString, period);
        QFETCH(bool, crossMonth);
        QFETCH(bool, refused);
        db::Connection &con = sdb.con();
        Env env(con);
        QDate checked = LoginDate;
        if (period == QLatin1String("none")) {
            checked = LoginDate.addYears(-5);
            QVERIFY(PeriodOfDay(con, checked).isEmpty());
        } else if (period != QLatin1String("login")) {
            checked = LoginDate.addMonths(-1);
            setPeriodClosed(con, checked, period == QLatin1String("closed"));
        }
        setCrossMonth(con, crossMonth);
        insertBill(con, type, QStringLiteral("X1"), true, checked);
        const QString before = billState(con, type, QStringLiteral("X1"));
        const BillAuditResult r = runAudit(type, QStringLiteral("X1"), false);
        if (refused) {
            QCOMPARE(r.returnValue, 1);
            // A check date no period holds is said as such: no month of it was closed.
            QCOMPARE(r.answer, period == QLatin1String("none")
                                   ? u8("审核日期%1不在任何会计期间内,不能消审单据").arg(checked.toString(QStringLiteral("yyyy-MM-dd")))
                                   : u8("已经结帐,不能消审单据"));
            QCOMPARE(billState(con, type, QStringLiteral("X1")), before);
        } else {
            QCOMPARE(r.answer, QString());
            QCOMPARE(r.returnValue, 0);
            QCOMPARE(billState(con, type, QStringLiteral("X1")).section(u':', 1, 1), QStringLiteral("0"));
        }
    }

    // Periods changed so that a day lies in none: the un-audit of a bill checked on such a day, or
    // made on such a login day, is refused naming the day and why, on both engines; with
    // cross-month changes the login day may lie outside.
    void unauditOutsideEveryPeriod_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("checkedInGap"); // checked on the login day, else a month before
        QTest::addColumn<bool>("crossMonth");
        QTest::addColumn<QString>("answer"); // %1 the day in no period; empty: un-audited
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}}) {
            QTest::addRow("%s checked in the gap", engine) << int(dialect) << true << false << u8("审核日期%1不在任何会计期间内,不能消审单据");
            QTest::addRow("%s checked in the gap cross-month", engine) << int(dialect) << true << true << u8("审核日期%1不在任何会计期间内,不能消审单据");
            QTest::addRow("%s login day in the gap", engine) << int(dialect) << false << false << u8("登录日期%1不在任何会计期间内,不能消审单据");
            QTest::addRow("%s login day in the gap cross-month", engine) << int(dialect) << false << true << QString();
        }
    }
    void unauditOutsideEveryPeriod()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(bool, checkedInGap);
        QFETCH(bool, crossMonth);
        QFETCH(QString, answer);
        db::Connection &con = sdb.con();
        Env env(con);
        const QDate checked = checkedInGap ? LoginDate : LoginDate.addMonths(-1);
        if (!checkedInGap)
            setPeriodClosed(con, checked, false);
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X1"), true, checked);
        setCrossMonth(con, crossMonth);
        // The login day's period no longer holds it (cut short before it, or begun after it).
        const bool first = LoginDate.day() == 1;
        con.execute(first ? QStringLiteral("update AccountPeriod set fdatStart = :d where fstrPeriodID = :p")
                          : QStringLiteral("update AccountPeriod set fdatEnd = :d where fstrPeriodID = :p"),
                    {{QStringLiteral("d"), midnight(first ? LoginDate.addDays(1) : LoginDate.addDays(-1))},
                     {QStringLiteral("p"), CurrentPeriodId}});
        QVERIFY(PeriodOfDay(con, LoginDate).isEmpty());
        const QString before = billState(con, QStringLiteral("SOD"), QStringLiteral("X1"));
        const BillAuditResult r = runAudit(QStringLiteral("SOD"), QStringLiteral("X1"), false);
        if (answer.isEmpty()) {
            QCOMPARE(r.answer, QString());
            QCOMPARE(r.returnValue, 0);
            return;
        }
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(r.answer, answer.arg(LoginDate.toString(QStringLiteral("yyyy-MM-dd"))));
        QCOMPARE(billState(con, QStringLiteral("SOD"), QStringLiteral("X1")), before);
    }

    // A caller's open transaction survives a refusal and keeps what it wrote before.
    void refusalKeepsCallersTransaction()
    {
        NEED_PG();
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X1"), false, LoginDate);
        setPeriodClosed(con, LoginDate, true);
        con.begin();
        con.execute(QStringLiteral("update StockOrderMaster set fstrMemo = 'kept' where SOD = 'X1'"));
        QCOMPARE(runAudit(QStringLiteral("SOD"), QStringLiteral("X1"), true).returnValue, 1);
        con.commit();
        auto r = con.exec(QStringLiteral("select fstrMemo, fbitIsCheck from StockOrderMaster where SOD = 'X1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("kept"));
        QCOMPARE(r.value(1).toInt(), 0);
    }

    // An approval that completes after the period was closed does not audit the bill; the
    // request stays approved, so the bill can be audited in an open period later.
    void approvalCompletionRespectsTheClosedPeriod()
    {
        NEED_PG();
        insertBill(con, QStringLiteral("YWD"), QStringLiteral("Y1"), false, LoginDate);
        con.execute(QStringLiteral("insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrMasterTable, "
                                   "fstrStateField, fstrPeriodID, fstrRequester, fstrState) "
                                   "values ('Y1', 'M1', 'M', 'YWD', 'OperationMaster', 'fstr5', :k, 'A', :s)"),
                    {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("s"), u8("已批准")}});
        const QString complete = QStringLiteral("select a.return_value, a.returnstr from CheckBillRequest q, approval_run_audit(q) a "
                                                "where q.fstrBillNumber = 'Y1'");
        // A closed period is never re-opened: the close is made inside a savepoint and taken back.
        schema::ensureAccountPeriods(con, QDate::currentDate());
        con.begin();
        setPeriodClosed(con, QDate::currentDate(), true);
        auto r = con.exec(complete);
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
        QCOMPARE(r.value(1).toString(), u8("本月已经结帐,请重新选择登录日期"));
        r.finish();
        QCOMPARE(billState(con, QStringLiteral("YWD"), QStringLiteral("Y1")).section(u':', 0, 1), u8("未定:0"));
        r = con.exec(QStringLiteral("select fstrState from CheckBillRequest where fstrBillNumber = 'Y1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString().trimmed(), u8("已批准"));
        r.finish();
        con.rollback();
        r = con.exec(complete);
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        r.finish();
        QCOMPARE(billState(con, QStringLiteral("YWD"), QStringLiteral("Y1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
    }

    void followUp_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("setup");   // rows that block, bills checked today
        QTest::addColumn<QString>("release"); // what makes the un-audit possible again
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("window"); // the window's blocker test knows it too
        QTest::newRow("order used by a job ticket")
            << "YWD" << "Y1"
            << "insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatCheckDate) values ('G1', 'x', 1, :d);\n"
               "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh) values ('G1', 1, 'Y1', '1');\n"
            << "update WorkBillMaster set fbitIsCheck = 0 where GZD = 'G1'"
            << u8("单据已被工艺单调用,不能消审,请先消审工艺单号：G1")
            << true;
        QTest::newRow("order used by a delivery note")
            << "YWD" << "Y1"
            << "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstr2, fdatCheckDate) values ('C1', 'x', 1, 'Y1', :d);\n"
            << "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'C1'"
            << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1")
            << true;
        QTest::newRow("job ticket used by a delivery note")
            << "GZD" << "G1"
            << "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fdatCheckDate) values ('C1', 'x', 1, :d);\n"
               "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId) values ('C1', 1, 'G1');\n"
            << "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'C1'"
            << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1")
            << true;
        QTest::newRow("quotation used by a sales order")
            << "BGJ" << "B1"
            << "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fdatCheckDate) values ('Y9', 'x', 1, :d);\n"
               "insert into OperationDetail (YWD, fintOrder, fstr3, fdbl4) values ('Y9', 1, 'B1', 1);\n"
            << "update OperationMaster set fbitIsCheck = 0 where YWD = 'Y9'"
            << u8("单据已被销售订单调用,不能消审,请先消审订单号：Y9")
            << true;
        QTest::newRow("purchase order used by a receipt")
            << "SOD" << "S1"
            << "insert into IWarehouseMaster (RKD, fstrFk, fbitIsCheck, fdatCheckDate) values ('R9', 'x', 1, :d);\n"
               "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId) values ('R9', 1, 'S1');\n"
            << "update IWarehouseMaster set fbitIsCheck = 0 where RKD = 'R9'"
            << u8("单据已被采购入库调用,不能消审,请先消审入库单号：R9")
            << true;
        QTest::newRow("receipt paid in part")
            << "RKD" << "R1"
            << "update IWarehouseMaster set fstr4 = '采购入库', fdblBillMoney = 100, fdblwqJE1 = 60, fdblwqJE2 = 60 where RKD = 'R1';\n"
            << "update IWarehouseMaster set fdblwqJE1 = 100, fdblwqJE2 = 100 where RKD = 'R1'"
            << u8("单据已付款,不能消审")
            << true;
        QTest::newRow("receipt adjusted as an open item")
            << "RKD" << "R1"
            << "update IWarehouseMaster set fdblBillMoney = 100, fdblwqJE1 = 100, fdblwqJE2 = 80 where RKD = 'R1';\n"
            << "update IWarehouseMaster set fdblwqJE2 = 100 where RKD = 'R1'"
            << u8("单据已付款,不能消审")
            << true;
        QTest::newRow("job ticket used by a finished-goods receipt")
            << "GZD" << "G1"
            << "insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fdatCheckDate) values ('P1', 'x', 1, :d);\n"
               "insert into ProductIWDetail (PKD, fintOrder, fstr1) values ('P1', 1, 'G1');\n"
            << "update ProductIWMaster set fbitIsCheck = 0 where PKD = 'P1'"
            << u8("单据已被成品入库单调用,不能消审,请先消审成品入库单号：P1")
            << true;
        QTest::newRow("finished-goods receipt used by a delivery note")
            << "PKD" << "P1"
            << "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fdatCheckDate) values ('C1', 'x', 1, :d);\n"
               "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, fstrSrcKey) values ('C1', 1, 'PKD', 'G1', 'P1');\n"
            << "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'C1'"
            << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1")
            << false;
        QTest::newRow("order named on a delivery note line")
            << "YWD" << "Y1"
            << "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fdatCheckDate) values ('C1', 'x', 1, :d);\n"
               "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, fstrDdId, FstrDdOrder) values ('C1', 1, 'YWD', 'Y1', '1');\n"
            << "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'C1'"
            << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1")
            << false;
    }
    // A follow-up document that uses the bill, or its lowered open amounts, refuse the un-audit on
    // the server with the window's text, and nothing changes; released, the un-audit goes through.
    void followUp()
    {
        NEED_PG();
        QFETCH(QString, type);
        QFETCH(QString, no);
        QFETCH(QString, setup);
        QFETCH(QString, release);
        QFETCH(QString, message);
        QFETCH(bool, window);
        insertBill(con, type, no, true, LoginDate);
        for (const QString &sql : setup.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            testsupport::executeOnAuditRoad(con, sql, sql.contains(QLatin1String(":d")) ? QVariantMap{{QStringLiteral("d"), midnight(LoginDate)}} : QVariantMap{});
        const QString before = billState(con, type, no);

        QString shown;
        QCOMPARE(GetUncheckBlocker(shown, type, no), window);
        if (window)
            QCOMPARE(shown, message);
        const BillAuditResult refused = runAudit(type, no, false);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, message);
        QCOMPARE(billState(con, type, no), before);

        testsupport::executeOnAuditRoad(con, release);
        QVERIFY(!GetUncheckBlocker(shown, type, no));
        QCOMPARE(runAudit(type, no, false).returnValue, 0);
        QCOMPARE(billState(con, type, no).section(u':', 0, 1), u8("未定:0"));
    }

    void unauditWaitsForFollowUpAudit_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("followType");
        QTest::addColumn<QString>("link"); // names the bill X1 in the follow-up document F1
        QTest::addColumn<QString>("message");
        QTest::newRow("sales order beside a delivery note")
            << "YWD" << "CKD" << "update OWarehouseMaster set fstr2 = 'X1' where CKD = 'F1'"
            << u8("单据已被送货单调用,不能消审,请先消审送货单号：F1");
        QTest::newRow("purchase order beside a receipt")
            << "SOD" << "RKD" << "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId) values ('F1', 1, 'X1')"
            << u8("单据已被采购入库调用,不能消审,请先消审入库单号：F1");
        QTest::newRow("purchase receipt beside an invoice")
            << "RKD" << "CFD"
            << "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstr1, fstrSrcId, fstrSrcOrder, fdblWBMoney) values ('F1', 1, 'rkd', 'X1', '1', 10)"
            << u8("单据已被发票调用,不能消审,请先消审采购发票单号：F1");
        QTest::newRow("delivery note beside an invoice")
            << "CKD" << "SSD" << kInvoiceOverNote << u8("单据已被发票调用,不能消审,请先消审销售发票单号：F1");
        QTest::newRow("delivery note beside a return")
            << "CKD" << "ROW" << kReturnOverNote << u8("单据已被退货单调用,不能消审,请先消审退货单号：F1");
        QTest::newRow("job ticket beside a finished-goods receipt")
            << "GZD" << "PKD" << kReceiptOverTicket << u8("单据已被成品入库单调用,不能消审,请先消审成品入库单号：F1");
        QTest::newRow("finished-goods receipt beside a delivery note")
            << "PKD" << "CKD" << kNoteOverReceipt << u8("单据已被送货单调用,不能消审,请先消审送货单号：F1");
    }
    // A bill un-audited on a second workstation while a document naming it is being audited
    // waits for that audit and then refuses, instead of un-auditing a bill in use.
    void unauditWaitsForFollowUpAudit()
    {
        NEED_OWN_PG();
        QFETCH(QString, type);
        QFETCH(QString, followType);
        QFETCH(QString, link);
        QFETCH(QString, message);
        insertBill(con, type, QStringLiteral("X1"), true, LoginDate);
        insertBill(con, followType, QStringLiteral("F1"), false, LoginDate);
        con.execute(link);
        con.begin();
        QCOMPARE(runAudit(followType, QStringLiteral("F1"), true).returnValue, 0);
        int value = -1;
        QString answer;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_%1('0', :k, 'X1', 'B', :d, cast(null as varchar))").arg(type),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), midnight(LoginDate)}});
            if (r.next()) {
                value = r.value(0).toInt();
                answer = r.value(1).toString();
            }
        });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(value, 1);
        QCOMPARE(answer, message);
        QCOMPARE(billState(con, type, QStringLiteral("X1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
    }

    void followUpOverUnauditedSource_data()
    {
        QTest::addColumn<QString>("type");       // the follow-up F1
        QTest::addColumn<QString>("sourceType"); // its source X1
        QTest::addColumn<QString>("link");       // names X1 in F1
        QTest::newRow("order over a quotation")
            << "YWD" << "BGJ" << "insert into OperationDetail (YWD, fintOrder, fstr3, fdbl4) values ('F1', 1, 'X1', 1)";
        QTest::newRow("job ticket over an order")
            << "GZD" << "YWD" << "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh) values ('F1', 1, 'X1', '1')";
        QTest::newRow("finished-goods receipt over a job ticket") << "PKD" << "GZD" << kReceiptOverTicket;
        QTest::newRow("delivery note over an order in its header") << "CKD" << "YWD" << "update OWarehouseMaster set fstr2 = 'X1' where CKD = 'F1'";
        QTest::newRow("delivery note over an order line")
            << "CKD" << "YWD"
            << "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, fstrDdId, FstrDdOrder) values ('F1', 1, 'YWD', 'X1', '1')";
        QTest::newRow("delivery note over a job ticket")
            << "CKD" << "GZD" << "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId) values ('F1', 1, 'GZD', 'X1')";
        QTest::newRow("delivery note over a finished-goods receipt") << "CKD" << "PKD" << kNoteOverReceipt;
        QTest::newRow("invoice over a delivery note") << "SSD" << "CKD" << kInvoiceOverNote;
        QTest::newRow("return over a delivery note") << "ROW" << "CKD" << kReturnOverNote;
        QTest::newRow("return over a delivery note in its header")
            << "ROW" << "CKD" << "update ReOWarehouseMaster set fstrSrcId = 'X1' where ROW = 'F1'";
    }
    // A follow-up audited on a second workstation while its source is being un-audited waits for
    // that un-audit and then refuses with the window's text; so does the audit over a source never
    // audited. Once the source is audited the follow-up goes through.
    void followUpOverUnauditedSource()
    {
        NEED_OWN_PG();
        QFETCH(QString, type);
        QFETCH(QString, sourceType);
        QFETCH(QString, link);
        insertBill(con, sourceType, QStringLiteral("X1"), true, LoginDate);
        insertBill(con, type, QStringLiteral("F1"), false, LoginDate);
        con.execute(link);
        con.begin();
        QCOMPARE(runAudit(sourceType, QStringLiteral("X1"), false).returnValue, 0);
        QString answer;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            try {
                c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_%1('1', :k, 'F1', 'B', :d, cast(null as varchar))").arg(type),
                       {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), midnight(LoginDate)}});
            } catch (const db::DbError &e) {
                answer = e.key() + u' ' + db::RefusalText(e.message());
            }
        });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(answer, QStringLiteral("SOURCE_UNAUDITED ") + unauditedSource(sourceType));
        QCOMPARE(billState(con, type, QStringLiteral("F1")).section(u':', 0, 1), u8("未定:0"));

        const BillAuditResult refused = runAudit(type, QStringLiteral("F1"), true);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, unauditedSource(sourceType));
        QCOMPARE(runAudit(sourceType, QStringLiteral("X1"), true).returnValue, 0);
        const BillAuditResult done = runAudit(type, QStringLiteral("F1"), true);
        QCOMPARE(done.answer, QString());
        QCOMPARE(done.returnValue, 0);
        QCOMPARE(billState(con, type, QStringLiteral("F1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
    }


    // Follow-up F1 over source X1 (both open): what F1's lines name, the kinds of the two.
    void followUpNeedsAuditedSource_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("followType");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        const QString invoiceLine =
            QStringLiteral("insert into Cggl_CgglFareDetail (CFD, fintOrder, fstr1, fstrSrcId, fstrSrcOrder, fdblProductQuantity, fdblWBMoney) "
                           "values ('F1', 1, 'rkd', 'X1', '1', 4, 10);\n"
                           "insert into IWarehouseDetail (RKD, fintOrder, fdblProductQuantity) values ('X1', 1, 10)");
        // A line that moves something: a line of nothing is refused before its source is read.
        const QString receiptOfOrder = QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, FstrSrcId, "
                                                      "FstrSrcOrder, fdblProductQuantity, fdbl4) values ('F1', 1, 'M1', 'X1', '1', 1, 1)");
        const QString outsourced = QStringLiteral("update IWarehouseMaster set fstr4 = '发外入库' where RKD = '%1';\n");
        QTest::newRow("invoice over a purchase receipt")
            << int(db::Dialect::PostgreSQL) << "RKD" << "CFD" << invoiceLine
            << u8("入库单未审核,不能审核,请先审核入库单号：X1");
        QTest::newRow("invoice over an outsourcing receipt")
            << int(db::Dialect::PostgreSQL) << "RKD" << "CFD" << outsourced.arg(QStringLiteral("X1")) + invoiceLine
            << u8("入库单未审核,不能审核,请先审核入库单号：X1");
        QTest::newRow("purchase receipt over an order")
            << int(db::Dialect::PostgreSQL) << "SOD" << "RKD" << receiptOfOrder
            << u8("采购订单未审核,不能审核,请先审核采购订单号：X1");
        QTest::newRow("outsourcing receipt over an order")
            << int(db::Dialect::PostgreSQL) << "WXD" << "RKD" << outsourced.arg(QStringLiteral("F1")) + receiptOfOrder
            << u8("发外加工单未审核,不能审核,请先审核发外加工单号：X1");
        QTest::newRow("simple edition: purchase receipt over an order")
            << int(db::Dialect::SQLite) << "SOD" << "RKD" << receiptOfOrder
            << u8("采购订单未审核,不能审核,请先审核采购订单号：X1");
    }
    // A follow-up is not audited over a source that is not: refused with the source named and
    // nothing changed. Once the source is audited, the follow-up is; the source then stays
    // audited while the follow-up names it, so an audited follow-up never outlives its source (an
    // invoiced receipt audited again would have forgotten what was invoiced).
    void followUpNeedsAuditedSource()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, source);
        QFETCH(QString, followType);
        QFETCH(QString, link);
        QFETCH(QString, message);
        db::Connection &con = sdb.con();
        Env env(con);
        insertBill(con, source, QStringLiteral("X1"), false, LoginDate);
        insertBill(con, followType, QStringLiteral("F1"), false, LoginDate);
        runScript(con, link);
        const QString before = billState(con, followType, QStringLiteral("F1"));

        const BillAuditResult refused = runAudit(followType, QStringLiteral("F1"), true);
        QCOMPARE(refused.answer, message);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(billState(con, followType, QStringLiteral("F1")), before);

        QCOMPARE(runAudit(source, QStringLiteral("X1"), true).returnValue, 0);
        const BillAuditResult done = runAudit(followType, QStringLiteral("F1"), true);
        QCOMPARE(done.answer, QString());
        QCOMPARE(done.returnValue, 0);
        QCOMPARE(billState(con, followType, QStringLiteral("F1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
        QCOMPARE(runAudit(source, QStringLiteral("X1"), false).returnValue, 1);
        QCOMPARE(billState(con, source, QStringLiteral("X1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
    }

    void auditWaitsForSourceUnaudit_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("followType");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoice over a receipt")
            << "RKD" << "CFD"
            << "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstr1, fstrSrcId, fstrSrcOrder, fdblWBMoney) values ('F1', 1, 'rkd', 'X1', '1', 10)"
            << u8("入库单未审核,不能审核,请先审核入库单号：X1");
        QTest::newRow("purchase receipt over an order")
            << "SOD" << "RKD" << "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder) values ('F1', 1, 'X1', '1')"
            << u8("采购订单未审核,不能审核,请先审核采购订单号：X1");
        QTest::newRow("outsourcing receipt over an order")
            << "WXD" << "RKD"
            << "update IWarehouseMaster set fstr4 = '发外入库' where RKD = 'F1';\n"
               "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder) values ('F1', 1, 'X1', '1')"
            << u8("发外加工单未审核,不能审核,请先审核发外加工单号：X1");
    }
    // A follow-up audited on a second workstation while its source is being un-audited waits
    // for that un-audit and then refuses, instead of being audited over a source no longer audited.
    void auditWaitsForSourceUnaudit()
    {
        NEED_OWN_PG();
        QFETCH(QString, source);
        QFETCH(QString, followType);
        QFETCH(QString, link);
        QFETCH(QString, message);
        insertBill(con, source, QStringLiteral("X1"), true, LoginDate);
        insertBill(con, followType, QStringLiteral("F1"), false, LoginDate);
        runScript(con, link);
        con.begin();
        QCOMPARE(runAudit(source, QStringLiteral("X1"), false).returnValue, 0);
        int value = -1;
        QString answer;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_%1('1', :k, 'F1', 'B', :d)").arg(followType),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), midnight(LoginDate)}});
            if (r.next()) {
                value = r.value(0).toInt();
                answer = r.value(1).toString();
            }
        });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(answer, message);
        QCOMPARE(value, 1);
        QCOMPARE(billState(con, followType, QStringLiteral("F1")).section(u':', 0, 1), u8("未定:0"));
    }

    void receiptApprovalKinds_data()
    {
        QTest::addColumn<QString>("flag");    // the model's bill-type flag
        QTest::addColumn<QString>("kind");    // the receipt's fstr4
        QTest::addColumn<QString>("condition"); // "figure|value" (大于), empty for none
        QTest::addColumn<bool>("stops");
        QTest::newRow("outsourcing model, outsourcing receipt") << "FbitCgDaiPing" << u8("发外入库") << QString() << true;
        QTest::newRow("outsourcing model, purchase receipt") << "FbitCgDaiPing" << u8("采购入库") << QString() << false;
        QTest::newRow("purchase model, purchase receipt") << "FbitSHCgOrder" << u8("采购入库") << QString() << true;
        QTest::newRow("purchase model, outsourcing receipt") << "FbitSHCgOrder" << u8("发外入库") << QString() << false;
        // Line price 3 against the order line's 2.5 (20 %) and the ticket's costed 60 / 20 = 3 (0 %).
        QTest::newRow("order price deviation over 10") << "FbitCgDaiPing" << u8("发外入库") << u8("偏离发外加工单价|10") << true;
        QTest::newRow("order price deviation over 30") << "FbitCgDaiPing" << u8("发外入库") << u8("偏离发外加工单价|30") << false;
        QTest::newRow("costed price deviation over 1") << "FbitCgDaiPing" << u8("发外入库") << u8("偏离报价金额(%)|1") << false;
        QTest::newRow("bill total over 100") << "FbitCgDaiPing" << u8("发外入库") << u8("单据总额(元)|100") << true;
        QTest::newRow("bill discount over 5") << "FbitCgDaiPing" << u8("发外入库") << u8("单据折扣(%)|5") << false;
    }
    // An approval model applies to the receipts of the kind it is ticked for, with that kind's
    // figures; the request keeps the receipt's audit code, so approving it audits the receipt.
    void receiptApprovalKinds()
    {
        NEED_PG();
        QFETCH(QString, flag);
        QFETCH(QString, kind);
        QFETCH(QString, condition);
        QFETCH(bool, stops);
        insertBill(con, QStringLiteral("WXD"), QStringLiteral("W1"), true, LoginDate);
        insertBill(con, QStringLiteral("RKD"), QStringLiteral("R1"), false, LoginDate);
        runScript(con, QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fdblProductPrice, fdbl4, fdblJiaoHuoQuantity) "
                                      "values ('W1', 1, 2.5, 60, 20);\n"
                                      "update IWarehouseMaster set fdblBillMoney = 150, fdbl3 = 0 where RKD = 'R1';\n"
                                      "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder, fdblProductPrice) "
                                      "values ('R1', 1, 'W1', '1', 3)"));
        con.execute(QStringLiteral("update IWarehouseMaster set fstr4 = :k where RKD = 'R1'"), {{QStringLiteral("k"), kind}});
        if (kind == u8("采购入库")) // a purchase receipt names purchase orders
            testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set FstrSrcId = '' where RKD = 'R1'"));
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, %1, FbitChoose1, FstrItem1, FstrCode1, "
                                   "FstrValue1) values ('M1', :n, 1, 1, :c, :i, :o, :v)")
                        .arg(flag),
                    {{QStringLiteral("n"), u8("审批")},
                     {QStringLiteral("c"), condition.isEmpty() ? 0 : 1},
                     {QStringLiteral("i"), condition.section(u'|', 0, 0)},
                     {QStringLiteral("o"), u8("大于")},
                     {QStringLiteral("v"), condition.section(u'|', 1)}});

        const BillAuditResult r = runAudit(QStringLiteral("RKD"), QStringLiteral("R1"), true);
        QCOMPARE(r.returnValue, 0);
        if (!stops) {
            QCOMPARE(r.answer, QString());
            QCOMPARE(billState(con, QStringLiteral("RKD"), QStringLiteral("R1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
            return;
        }
        QCOMPARE(r.answer, u8("[M1]审批|"));
        QCOMPARE(billState(con, QStringLiteral("RKD"), QStringLiteral("R1")).section(u':', 0, 1), u8("未定:0"));
        auto q = con.exec(QStringLiteral("select fstrBillCode from CheckBillRequest where fstrBillNumber = 'R1'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString().trimmed(), QStringLiteral("RKD"));
        q.finish();
        // Approved, the request's completion audits the receipt through its own audit.
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = :s, fstrBillDigest = approval_bill_digest(fstrMasterTable, "
                                   "fstrBillNumber, fstrStateField) where fstrBillNumber = 'R1'"),
                    {{QStringLiteral("s"), u8("已批准")}});
        auto done = con.exec(QStringLiteral("select (approval_run_audit(q)).return_value from CheckBillRequest q where fstrBillNumber = 'R1'"));
        QVERIFY(done.next());
        QCOMPARE(done.value(0).toInt(), 0);
        done.finish();
        QCOMPARE(billState(con, QStringLiteral("RKD"), QStringLiteral("R1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
    }

    // A follow-up writing back onto an approved order leaves it the order approved: a job ticket
    // made from it, finished, reopened and deleted, writes 0 where the order line held nothing,
    // and the order's granted request still stands (its save withdraws nothing). An order changed
    // by hand is no longer the order approved.
    void writtenBackFiguresLeaveTheApproval_data()
    {
        QTest::addColumn<bool>("changedByHand");
        QTest::newRow("written back") << false;
        QTest::newRow("changed by hand") << true;
    }
    void writtenBackFiguresLeaveTheApproval()
    {
        QFETCH(bool, changedByHand);
        NEED_PG();
        insertBill(con, QStringLiteral("YWD"), QStringLiteral("Y1"), false, LoginDate);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintName, fstrPrintQuantity) "
                                   "values ('Y1', 1, 'Box', 1000)"));
        QVERIFY(addApprovalModel(con, QStringLiteral("YWD")));
        QCOMPARE(runAudit(QStringLiteral("YWD"), QStringLiteral("Y1"), true).answer, u8("[M1]审批|"));
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = :s, fstrBillDigest = approval_bill_digest(fstrMasterTable, "
                                   "fstrBillNumber, fstrStateField) where fstrBillNumber = 'Y1'"),
                    {{QStringLiteral("s"), u8("已批准")}});
        QCOMPARE(runAudit(QStringLiteral("YWD"), QStringLiteral("Y1"), true).answer, QString());
        insertBill(con, QStringLiteral("GZD"), QStringLiteral("T1"), false, LoginDate);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh, fdblProductQuantity) "
                                   "values ('T1', 1, 'Y1', '1', 1000)"));
        QCOMPARE(runAudit(QStringLiteral("GZD"), QStringLiteral("T1"), true).returnValue, 0);
        QCOMPARE(runAudit(QStringLiteral("GZD"), QStringLiteral("T1"), false).returnValue, 0);
        con.execute(QStringLiteral("select SP_Scgl_Opr_DelGZD('T1')"));
        auto xs = con.exec(QStringLiteral("select fdblxs2 from OperationDetail where YWD = 'Y1'"));
        QVERIFY(xs.next() && !xs.isNull(0)); // the write-back left its 0 where nothing was
        xs.finish();
        if (changedByHand)
            testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fstrPrintQuantity = 2000 where YWD = 'Y1'"));
        auto changed = con.exec(QStringLiteral("select approval_bill_changed('Y1')"));
        QVERIFY(changed.next());
        QCOMPARE(changed.value(0).toString(), changedByHand ? u8("审批\n") : QString());
        changed.finish();
        auto state = con.exec(QStringLiteral("select fstrState from CheckBillRequest where fstrBillNumber = 'Y1'"));
        QVERIFY(state.next());
        QCOMPARE(state.value(0).toString().trimmed(), changedByHand ? u8("已消审") : u8("已批准"));
    }

    // An order line's printed item is what was approved: a line swapped to another customer's
    // item by a plain statement after the approval makes the order the approval no longer
    // covers, so the audit asks again. Only the first fill of an empty code by a follow-up (the
    // delivery note's audit writing back the item it picked) leaves the approval standing.
    void orderItemIsApproved_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::newRow("swapped by statement") << true;
        QTest::newRow("filled by the delivery note") << false;
    }
    void orderItemIsApproved()
    {
        QFETCH(bool, swapped);
        NEED_PG();
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid) values "
                                   "('CP1', 'Box', 'C1'), ('CP2', 'Box', 'C2')"));
        insertBill(con, QStringLiteral("YWD"), QStringLiteral("Y1"), false, LoginDate);
        con.execute(QStringLiteral("update OperationMaster set fstrCustomerID = 'C1' where YWD = 'Y1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintName, fstrPrintQuantity, FstrproductId) "
                                   "values ('Y1', 1, 'Box', 1000, :p)"),
                    {{QStringLiteral("p"), swapped ? QStringLiteral("CP1") : QString()}});
        QVERIFY(addApprovalModel(con, QStringLiteral("YWD")));
        QCOMPARE(runAudit(QStringLiteral("YWD"), QStringLiteral("Y1"), true).answer, u8("[M1]审批|"));
        con.execute(QStringLiteral("update CheckBillRequest set fstrState = :s, fstrBillDigest = approval_bill_digest(fstrMasterTable, "
                                   "fstrBillNumber, fstrStateField) where fstrBillNumber = 'Y1'"),
                    {{QStringLiteral("s"), u8("已批准")}});
        if (swapped) {
            testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set FstrproductId = 'CP2' where YWD = 'Y1'"));
            // The yes no longer stands: the audit hands the order to approval again.
            QCOMPARE(runAudit(QStringLiteral("YWD"), QStringLiteral("Y1"), true).answer, u8("[M1]审批|"));
            QCOMPARE(billState(con, QStringLiteral("YWD"), QStringLiteral("Y1")).section(u':', 1, 1), QStringLiteral("0"));
            return;
        }
        QCOMPARE(runAudit(QStringLiteral("YWD"), QStringLiteral("Y1"), true).answer, QString());
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, fdatPdDate, Fdblqcsl) "
                                   "values ('CP1', '', '', :d, 1000)"),
                    {{QStringLiteral("d"), midnight(LoginDate.addDays(-30))}});
        insertBill(con, QStringLiteral("CKD"), QStringLiteral("K1"), false, LoginDate);
        con.execute(QStringLiteral("update OWarehouseMaster set fstrCustomerID = 'C1' where CKD = 'K1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, FstrSrcOrder, fstrProductID, "
                                   "fstrProductName, fdblProductQuantity) values ('K1', 1, 'YWD', 'Y1', '1', 'CP1', 'Box', 100)"));
        const BillAuditResult note = runAudit(QStringLiteral("CKD"), QStringLiteral("K1"), true);
        QVERIFY2(note.returnValue == 0, qPrintable(note.answer));
        auto line = con.exec(QStringLiteral("select trim(FstrproductId) from OperationDetail where YWD = 'Y1'"));
        QVERIFY(line.next());
        QCOMPARE(line.value(0).toString(), QStringLiteral("CP1")); // the write-back filled the code
        line.finish();
        // The order as approved, with the code the note filled: its approval still stands (the
        // check a save of the order makes withdraws nothing).
        auto changed = con.exec(QStringLiteral("select approval_bill_changed('Y1')"));
        QVERIFY(changed.next());
        QCOMPARE(changed.value(0).toString(), QString());
        changed.finish();
        auto state = con.exec(QStringLiteral("select fstrState from CheckBillRequest where fstrBillNumber = 'Y1'"));
        QVERIFY(state.next());
        QCOMPARE(state.value(0).toString().trimmed(), u8("已批准"));
    }

    // Whole class: a bill of every approval kind deleted by a plain statement while its
    // approval runs leaves no request running and no approver asked, as the window's delete:
    // the request goes and its open reply rows are closed, on both engines. The header tables
    // are the ones the approval kinds name.
    void deletedBillWithdrawsItsApproval_data() { testsupport::addEngineRows(); }
    void deletedBillWithdrawsItsApproval()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        QHash<QString, QString> keyOf; // header table (lower case) -> its one key column
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con))
            if (c.key)
                keyOf.insert(c.table.toLower(), keyOf.contains(c.table.toLower()) ? QString() : c.name);
        QStringList tables;
        {
            auto r = con.exec(QStringLiteral("select distinct fstrMasterTable from CheckBillKind where fstrMasterTable is not null"));
            while (r.next())
                tables << r.value(0).toString().trimmed();
        }
        QVERIFY(tables.size() >= 12);
        QStringList wrong;
        int reached = 0;
        for (const QString &table : tables) {
            const QString key = keyOf.value(table.toLower());
            if (key.isEmpty()) {
                wrong << table + QStringLiteral(": no one-column key");
                continue;
            }
            const QString no = QStringLiteral("AP%1").arg(reached + 1);
            testsupport::insertRow(con, table, {{key, no}});
            con.execute(QStringLiteral("insert into CheckBillRequest (fstrBillNumber, MBD, fstrMasterTable, fstrState) "
                                       "values (:n, 'M1', :t, :s)"),
                        {{QStringLiteral("n"), no}, {QStringLiteral("t"), table}, {QStringLiteral("s"), u8("审批中")}});
            con.execute(QStringLiteral("insert into Base_SendReplyDetail (SMD, fintOrder, fstrBillNumber, fintRequestID) "
                                       "select 'S1', 1, :r, fintID from CheckBillRequest where fstrBillNumber = :n"),
                        {{QStringLiteral("n"), no}, {QStringLiteral("r"), no}});
            con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(table, key), {{QStringLiteral("n"), no}});
            auto r = con.exec(QStringLiteral("select (select count(*) from CheckBillRequest where fstrBillNumber = :n), "
                                             "(select count(*) from Base_SendReplyDetail where fstrBillNumber = :r "
                                             "and coalesce(fbitClosed, 0) = 0)"),
                              {{QStringLiteral("n"), no}, {QStringLiteral("r"), no}});
            QVERIFY(r.next());
            if (r.value(0).toInt() != 0 || r.value(1).toInt() != 0)
                wrong << table + QStringLiteral(": %1 request(s) left, %2 approver(s) still asked").arg(r.value(0).toInt()).arg(r.value(1).toInt());
            r.finish();
            ++reached;
        }
        qInfo().noquote() << QStringLiteral("%1 of %2 approval header tables deleted").arg(reached).arg(tables.size());
        QCOMPARE(reached, tables.size());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Whole class: every column a server function or trigger writes with an update on the header
    // or line table of an approval kind is left out of the approval digest (an audit mark, the
    // state column or approval_written_back), or written by a function that seals the requests
    // that matched again (approval_reseal), so no write-back counts as a change of what was
    // approved. The copy functions write the new bill they make and are left out.
    void digestLeavesWhatOthersWrite()
    {
        NEED_PG();
        QHash<QString, QSet<QString>> left;
        const QSet<QString> marks{QStringLiteral("fbitischeck"), QStringLiteral("fstrcheckperson"), QStringLiteral("fdatcheckdate"),
                                  QStringLiteral("fintversion"), QStringLiteral("fbitprint"),       QStringLiteral("fbitbillzf")};
        auto r = con.exec(QStringLiteral(
            "select distinct lower(x.tbl), lower(coalesce(x.state, '')), array_to_string(approval_written_back(x.tbl), ',') "
            "  from (select fstrMasterTable as tbl, fstrStateField as state from CheckBillKind "
            "        union all select regexp_replace(lower(fstrMasterTable), 'master$', 'detail'), null from CheckBillKind) x "
            " where x.tbl is not null"));
        while (r.next()) {
            QSet<QString> cols = marks;
            cols.insert(r.value(1).toString());
            for (const QString &c : r.value(2).toString().split(u',', Qt::SkipEmptyParts))
                cols.insert(c);
            left.insert(r.value(0).toString(), cols);
        }
        r.finish();
        QVERIFY(left.size() >= 24);
        const QRegularExpression update(QStringLiteral("update\\s+(\\w+)(?:\\s+(?:as\\s+)?\\w+)?\\s+set\\s+(.*?)(?=\\s+where\\s|\\s+from\\s|"
                                                       "\\s+returning\\s|;|'\\s*(?:\\|\\||$))"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression column(QStringLiteral("^\\s*(?:\\w+\\.)?(\\w+)\\s*="));
        QStringList unlisted;
        int writes = 0, resealed = 0;
        const QDir root(qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/database"));
        for (const QString &folder : {QStringLiteral("functions"), QStringLiteral("triggers")}) {
            const QDir dir(root.filePath(folder));
            for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
                if (name.startsWith(QLatin1String("copy_bill_")) || name.contains(QLatin1String("Copy")) || name.endsWith(QLatin1String(".sqlite.sql")))
                    continue;
                QFile f(dir.filePath(name));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(f.readAll());
                for (auto m = update.globalMatch(text); m.hasNext();) {
                    const auto u = m.next();
                    const QString table = u.captured(1).toLower();
                    if (!left.contains(table))
                        continue;
                    int depth = 0;
                    QString part;
                    QStringList parts;
                    for (const QChar ch : u.captured(2)) {
                        depth += ch == u'(' ? 1 : ch == u')' ? -1 : 0;
                        if (ch == u',' && depth == 0) {
                            parts << part;
                            part.clear();
                        } else {
                            part += ch;
                        }
                    }
                    parts << part;
                    for (const QString &p : parts) {
                        const auto c = column.match(p);
                        if (!c.hasMatch())
                            continue;
                        ++writes;
                        // A function that seals the requests that matched again after its writes
                        // (approval_reseal) changes nothing that was approved.
                        if (!left.value(table).contains(c.captured(1).toLower())) {
                            if (text.contains(QLatin1String("approval_reseal(")))
                                ++resealed;
                            else
                                unlisted << name + u' ' + table + u'.' + c.captured(1).toLower();
                        }
                    }
                }
            }
        }
        QVERIFY(writes > 20);
        qInfo().noquote() << QStringLiteral("%1 writes, %2 sealed again after").arg(writes).arg(resealed);
        unlisted.removeDuplicates();
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("written by the server, left out of the digest: ") + unlisted.join(QStringLiteral(", "))));
    }

    // An audit on a day no period holds is refused on both engines, as its un-audit would be:
    // the bill could never be taken back. With the month's period made, the same audit goes
    // through.
    void auditOutsideEveryPeriod_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Kind &k : kKinds)
                QTest::addRow("%s %s", engine, k.type) << int(dialect) << QString::fromLatin1(k.type);
    }
    void auditOutsideEveryPeriod()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        db::Connection &con = sdb.con();
        Env env(con);
        LoginDate = LoginDate.addYears(-5);
        QVERIFY(PeriodOfDay(con, LoginDate).isEmpty());
        insertBill(con, type, QStringLiteral("X1"), false, LoginDate);
        const QString before = billState(con, type, QStringLiteral("X1"));
        const BillAuditResult refused = runAudit(type, QStringLiteral("X1"), true);
        QCOMPARE(refused.answer, u8("审核日期不在任何会计期间内,不能审核单据"));
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(billState(con, type, QStringLiteral("X1")), before);

        schema::ensureAccountPeriods(con, LoginDate);
        const BillAuditResult done = runAudit(type, QStringLiteral("X1"), true);
        QCOMPARE(done.answer, QString());
        QCOMPARE(done.returnValue, 0);
        QCOMPARE(billState(con, type, QStringLiteral("X1")).section(u':', 1, 1), QStringLiteral("1"));
    }

    // Periods that overlap (kept from before periods were kept apart): a wide open period of a
    // lower id over a closed month does not open it. The audit on a day of the closed month and
    // the un-audit of a bill checked in it are refused on both engines.
    void overlappingPeriodsJudgedByTheClosedOne_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("audit");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Kind &k : kKinds)
                for (const bool audit : {true, false})
                    QTest::addRow("%s %s %s", engine, k.type, audit ? "audit" : "un-audit")
                        << int(dialect) << QString::fromLatin1(k.type) << audit;
    }
    void overlappingPeriodsJudgedByTheClosedOne()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        QFETCH(bool, audit);
        db::Connection &con = sdb.con();
        Env env(con);
        setCrossMonth(con, true);
        // The data of an older version: the periods' guards did not exist then.
        if (con.dialect() == db::Dialect::PostgreSQL)
            con.execute(QStringLiteral("alter table AccountPeriod disable trigger user"));
        else
            for (const char *t : {"AccountPeriod_Guard", "AccountPeriod_DateGuard", "AccountPeriod_NoOverlap", "AccountPeriod_NoOverlapEdit"})
                con.execute(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(t)));
        // The wide open period comes first by id and, made before the closed month's row, first
        // in the table too.
        const QString month = PeriodOfDay(con, LoginDate);
        QVERIFY(!month.isEmpty());
        con.execute(QStringLiteral("delete from AccountPeriod where fstrPeriodID = :p"), {{QStringLiteral("p"), month}});
        const QVariantMap rows[] = {
            {{QStringLiteral("p"), QStringLiteral("200001")}, {QStringLiteral("s"), midnight(LoginDate.addYears(-3))},
             {QStringLiteral("e"), midnight(LoginDate.addYears(3))}, {QStringLiteral("u"), 0}},
            {{QStringLiteral("p"), month}, {QStringLiteral("s"), midnight(LoginDate.addDays(1 - LoginDate.day()))},
             {QStringLiteral("e"), midnight(LoginDate.addDays(LoginDate.daysInMonth() - LoginDate.day()))},
             {QStringLiteral("u"), db::dialect::trueFlag(con.dialect())}},
        };
        for (const QVariantMap &row : rows)
            con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values (:p, :s, :e, :u)"),
                        row);
        insertBill(con, type, QStringLiteral("X1"), !audit, LoginDate);
        const QString before = billState(con, type, QStringLiteral("X1"));
        const BillAuditResult r = runAudit(type, QStringLiteral("X1"), audit);
        QCOMPARE(r.answer, audit ? u8("本月已经结帐,请重新选择登录日期") : u8("已经结帐,不能消审单据"));
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(billState(con, type, QStringLiteral("X1")), before);
    }

    // An audit called with no check date is refused on both engines: the bill would be audited
    // on no day and could never be un-audited.
    void auditWithoutCheckDate_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Kind &k : kKinds)
                QTest::addRow("%s %s", engine, k.type) << int(dialect) << QString::fromLatin1(k.type);
    }
    void auditWithoutCheckDate()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        db::Connection &con = sdb.con();
        Env env(con);
        insertBill(con, type, QStringLiteral("X1"), false, LoginDate);
        const QString before = billState(con, type, QStringLiteral("X1"));
        LoginDate = QDate();
        const BillAuditResult r = runAudit(type, QStringLiteral("X1"), true);
        QCOMPARE(r.answer, u8("审核日期为空,不能审核单据"));
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(billState(con, type, QStringLiteral("X1")), before);
    }

    // An audited bill without a check date is in no period: its un-audit is refused on both
    // engines, whether the login month is open or closed.
    void unauditWithoutCheckDate_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("loginClosed");
        for (const auto &[dialect, engine] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (const Kind &k : kKinds)
                for (const bool closed : {true, false})
                    QTest::addRow("%s %s %s", engine, k.type, closed ? "closed" : "open")
                        << int(dialect) << QString::fromLatin1(k.type) << closed;
    }
    void unauditWithoutCheckDate()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(QString, type);
        QFETCH(bool, loginClosed);
        db::Connection &con = sdb.con();
        Env env(con);
        setCrossMonth(con, true);
        insertBill(con, type, QStringLiteral("X1"), true, LoginDate);
        const Kind &k = kindOf(type);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fdatCheckDate = null where %2 = 'X1'").arg(QLatin1String(k.master), type));
        setPeriodClosed(con, LoginDate, loginClosed);
        const QString before = billState(con, type, QStringLiteral("X1"));
        const BillAuditResult r = runAudit(type, QStringLiteral("X1"), false);
        QCOMPARE(r.answer, u8("已经结帐,不能消审单据"));
        QCOMPARE(r.returnValue, 1);
        QCOMPARE(billState(con, type, QStringLiteral("X1")), before);
    }

    // An audit and an un-audit that went through are written to the operation log with their
    // bill; a refused one is not.
    void unauditIsLogged_data() { testsupport::addEngineRows(); }
    void unauditIsLogged()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        QStringList logged;
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        const auto reset = qScopeGuard([] { SetOperationLogWriter({}); });
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X1"), true, LoginDate);
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X2"), false, LoginDate);
        QCOMPARE(runAudit(QStringLiteral("SOD"), QStringLiteral("X2"), true).returnValue, 0);
        QCOMPARE(runAudit(QStringLiteral("SOD"), QStringLiteral("X1"), false).returnValue, 0);
        setPeriodClosed(con, LoginDate, true);
        QCOMPARE(runAudit(QStringLiteral("SOD"), QStringLiteral("X2"), false).returnValue, 1);
        QCOMPARE(logged, (QStringList{u8("审核单据X2 类型:SOD"), u8("消审单据X1 类型:SOD")}));
    }

    // The close of a month, as the login makes it, on a second workstation while a bill of that
    // month is being audited: the close waits for the audit, and an audit after it is refused.
    void closeWaitsForRunningAudit()
    {
        NEED_OWN_PG();
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X1"), false, LoginDate);
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X2"), false, LoginDate);
        con.begin();
        QCOMPARE(runAudit(QStringLiteral("SOD"), QStringLiteral("X1"), true).returnValue, 0);
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            c.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1, fstrCheckName = :u, fdatJz = :d where fstrPeriodID = :p"),
                      {{QStringLiteral("u"), QStringLiteral("B")}, {QStringLiteral("d"), midnight(LoginDate)},
                       {QStringLiteral("p"), CurrentPeriodId}});
        });
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY(!other.finishedEarly());
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(billState(con, QStringLiteral("SOD"), QStringLiteral("X1")).section(u':', 0, 1), AuditedStateText + u8(":1"));
        const BillAuditResult refused = runAudit(QStringLiteral("SOD"), QStringLiteral("X2"), true);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, u8("本月已经结帐,请重新选择登录日期"));
        QCOMPARE(billState(con, QStringLiteral("SOD"), QStringLiteral("X2")).section(u':', 0, 1), u8("未定:0"));
    }

    void auditWaitsForRunningClose_data()
    {
        QTest::addColumn<bool>("audit"); // else an un-audit of a bill checked in the month
        QTest::newRow("audit") << true;
        QTest::newRow("un-audit") << false;
    }
    // An audit (or un-audit) started on a second workstation while the month is being closed
    // waits for the close and then refuses, instead of booking into a month closed under it.
    void auditWaitsForRunningClose()
    {
        NEED_OWN_PG();
        QFETCH(bool, audit);
        insertBill(con, QStringLiteral("SOD"), QStringLiteral("X1"), !audit, LoginDate);
        con.begin();
        con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1, fstrCheckName = :u, fdatJz = :d where fstrPeriodID = :p"),
                    {{QStringLiteral("u"), QStringLiteral("A")}, {QStringLiteral("d"), midnight(LoginDate)},
                     {QStringLiteral("p"), CurrentPeriodId}});
        int value = -1;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value from SP_CALC_SOD(:f, :k, 'X1', 'B', :d)"),
                            {{QStringLiteral("f"), audit ? QStringLiteral("1") : QStringLiteral("0")},
                             {QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), midnight(LoginDate)}});
            if (r.next())
                value = r.value(0).toInt();
        });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        const QString error = other.join();
        QVERIFY2(error.contains(u8("已经结帐")), qPrintable(error));
        QCOMPARE(value, -1);
        QCOMPARE(billState(con, QStringLiteral("SOD"), QStringLiteral("X1")).section(u':', 1, 1), audit ? u8("0") : u8("1"));
    }
};

TAVREL_TEST(AuditGuardTest);
#include "AuditGuardTest.moc"

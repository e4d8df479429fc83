#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "stores/Stora_RecMater_Rules.h"
#include "stores/Stora_StockQuery_Rules.h"
#include "masterdata/PriceStockLookups.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;

namespace {

struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        requisition::InstallRequisitionRules();
    }
    ~Session()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

void setLimit(db::Connection &con, bool on)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', :v)"),
                {{QStringLiteral("v"), on ? QStringLiteral("-1") : QStringLiteral("0")}});
}

// Opening stock of material M1, size 787*1092, warehouse 01: 100 (count and quantity).
void seedStock(db::Connection &con)
{
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                               "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                               "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 100, 100, 200)"));
}

// A bill of type kind (return when red) with one line per quantity of material M1.
void insertBill(db::Connection &con, const QString &no, const QString &kind, const QList<double> &qty, bool red = false)
{
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck, "
                               "fdatCheckDate, fstrMakePerson) values (:no, :k, :r, '未定', 0, :d, '测试员')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("k"), kind}, {QStringLiteral("r"), red ? 1 : 0},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    for (int i = 0; i < qty.size(); ++i)
        con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fdbl5, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, "
                                   "fstrWarehouseName) values (:no, :o, 'M1', '铜版纸', '787*1092', :q, :q, 2, :m, '01', '原料仓')"),
                    {{QStringLiteral("no"), no}, {QStringLiteral("o"), i + 1}, {QStringLiteral("q"), qty[i]},
                     {QStringLiteral("m"), qty[i] * 2 * (red ? -1 : 1)}});
    // A blank line is not booked.
    con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder) values (:no, :o)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("o"), qty.size() + 1}});
}

// 0 done; 1 refused by the audit's answer; -1 refused with an error.
int audit(const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("LLD");
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("DrawMatMaster");
    r.stateField = QStringLiteral("fstrWorkPeriod");
    try {
        return RunBillAudit(r).returnValue;
    } catch (const db::DbError &) {
        return -1;
    }
}

// "order:quantity:count:money:warehouse" of a bill's movements.
QStringList movements(db::Connection &con, const QString &no)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, fdblSl, fdblJs, fdblMoney, fstrOhID from Kcgl_CalcKc "
                                     "where fstrBillType = 'LLD' and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("no"), no}});
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toDouble())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toDouble())
                   .arg(r.value(4).toString());
    return out;
}

QString state(db::Connection &con, const QString &no)
{
    auto r = con.exec(QStringLiteral("select fstrWorkPeriod, fbitIsCheck from DrawMatMaster where LLD = :no"),
                      {{QStringLiteral("no"), no}});
    return r.next() ? QStringLiteral("%1:%2").arg(r.value(0).toString().trimmed()).arg(r.value(1).toInt() != 0) : QString();
}

QString serial(db::Connection &con, const QString &no)
{
    auto r = con.exec(QStringLiteral("select fstr1 from DrawMatMaster where LLD = :no"), {{QStringLiteral("no"), no}});
    return r.next() ? r.value(0).toString() : QString();
}

// The answer of an audit (on) or un-audit of a bill of type with its master table and state
// column: "done", or the refusal's words.
QString answerOf(const QString &type, const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = type == QLatin1String("RKD") ? QStringLiteral("IWarehouseMaster") : QStringLiteral("DrawMatMaster");
    r.stateField = type == QLatin1String("RKD") ? QStringLiteral("fstrFk") : QStringLiteral("fstrWorkPeriod");
    try {
        const BillAuditResult res = RunBillAudit(r);
        return res.returnValue == 0 ? QStringLiteral("done") : res.answer;
    } catch (const db::DbError &e) {
        return e.message();
    }
}

// A purchase receipt of `quantity` of material M1 (size 787*1092, warehouse 01) at price 3.
void insertReceipt(db::Connection &con, const QString &no, double quantity)
{
    const QVariantMap p{{QStringLiteral("no"), no}, {QStringLiteral("q"), quantity}, {QStringLiteral("m"), quantity * 3},
                        {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}};
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) values (:no, '采购入库', '未定', 0, "
                               "'S001', '供应商一', :d, 1, :m, :m, '测试员')"),
                p);
    con.execute(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                               "fstrckid, fstrckName, fdbl5, fdblProductQuantity, fdbl4, fdblProductPrice, fdblProductMoney) "
                               "values (:no, 1, 'M1', '铜版纸', '787*1092', '01', '原料仓', :q, :q, :q, 3, :m)"),
                p);
}

} // namespace

class RequisitionAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void auditCycle_data() { testsupport::addEngineRows(); }
    // Audit books one outbound movement per line; un-audit deletes them; auditing again gives
    // what one audit gave.
    void auditCycle()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedStock(con);
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {30, 5.5});
        const QStringList moves{QStringLiteral("1:-30:-30:-60:01"), QStringLiteral("2:-5.5:-5.5:-11:01")};
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("L1")), moves);
        QCOMPARE(state(con, QStringLiteral("L1")), QStringLiteral("已审核:1"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 1); // audited already: nothing more
        QCOMPARE(movements(con, QStringLiteral("L1")), moves);
        QCOMPARE(audit(QStringLiteral("L1"), false), 0);
        QVERIFY(movements(con, QStringLiteral("L1")).isEmpty());
        QCOMPARE(state(con, QStringLiteral("L1")), QStringLiteral("未定:0"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("L1")), moves);
        // The stock of the key went down by the issue.
        QCOMPARE(QueryFloat(QStringLiteral("select sum(fdblSl) as s from Kcgl_StockLedger_View where fstrProductID = 'M1'"),
                            QStringLiteral("s")),
                 64.5);
    }

    void returnBooksInbound_data() { testsupport::addEngineRows(); }
    // A return (red bill) brings the material back in, at a positive value.
    void returnBooksInbound()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, true);
        insertBill(con, QStringLiteral("T1"), QStringLiteral("生产退料"), {7}, true);
        QCOMPARE(audit(QStringLiteral("T1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("T1")), QStringList{QStringLiteral("1:7:7:14:01")});
    }

    void issueNeverLeavesStockWorthLessThanNothing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("taken");
        QTest::addColumn<double>("left");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/within the stock's worth", name) << engine << 5.0 << 1.5 << 7.5 << 2.5;
            QTest::addRow("%s/some left, worth less than the line", name) << engine << 5.0 << 6.0 << 5.0 << 5.0;
            QTest::addRow("%s/the last pieces", name) << engine << 10.0 << 6.0 << 10.0 << 0.0;
            QTest::addRow("%s/more than there is", name) << engine << 15.0 << 6.0 << 40.0 << -30.0;
        }
    }
    // Lines are priced when they are saved: two issues of 20 pieces worth 120, the first priced at
    // 11 (110), the second at a later cost price. The second takes out its line's money, or, where
    // that would leave the stock worth less than nothing, the stock's cost of its quantity (all
    // that is left when it takes the last pieces, the pieces past the stock at the line's price).
    void issueNeverLeavesStockWorthLessThanNothing()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, taken);
        QFETCH(double, left);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                                   "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                                   "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 20, 20, 120)"));
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {10});
        insertBill(con, QStringLiteral("L2"), requisition::TypeIssue, {quantity});
        for (const auto &[no, p] : {std::pair{"L1", 11.0}, std::pair{"L2", price}}) {
            const double q = no == QLatin1String("L1") ? 10 : quantity;
            con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = :p, fdblProductMoney = :m "
                                       "where LLD = :no and fintOrder = 1"),
                        {{QStringLiteral("p"), p}, {QStringLiteral("m"), q * p}, {QStringLiteral("no"), QLatin1String(no)}});
        }
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        QCOMPARE(audit(QStringLiteral("L2"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("L1")), QStringList{QStringLiteral("1:-10:-10:-110:01")});
        QCOMPARE(movements(con, QStringLiteral("L2")),
                 QStringList{QStringLiteral("1:%1:%1:%2:01").arg(-quantity).arg(-taken)});
        auto r = con.exec(QStringLiteral("select sum(fdblSl), sum(fdblMoney) from Kcgl_StockLedger_View where fstrProductID = 'M1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 10 - quantity);
        QCOMPARE(r.value(1).toDouble(), left);
        // The line keeps what it was priced at.
        r.finish();
        r = con.exec(QStringLiteral("select fdblProductMoney from DrawMatDetail where LLD = 'L2' and fintOrder = 1"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), quantity * price);
    }

    void issuePricedBeforeItsMaterialCameInTakesTheStocksCost_data() { testsupport::addEngineRows(); }
    // A material never received is priced at its card's purchase price, 11.30, a price with tax.
    // An issue of 5 is saved at that price; then 10 pieces come in at 11.30 with 13 % tax, worth
    // 100.00 in stock, before the issue is audited. The issue takes the stock's cost of its 5
    // pieces (50.00), not 56.50: the 5 left stay worth their cost, and the check finds the issue
    // on the stock's basis. The line keeps what it was priced at.
    void issuePricedBeforeItsMaterialCameInTakesTheStocksCost()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, false);
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice) "
                                   "values ('M1', '铜版纸', '张', 11.3)"));
        const double price = GetMaterialCostPrice(QStringLiteral("M1"), 5);
        QCOMPARE(price, 11.3);
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {5});
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = :p, fdblProductMoney = :m where LLD = 'L1' and fintOrder = 1"),
                    {{QStringLiteral("p"), price}, {QStringLiteral("m"), 5 * price}});
        con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                                   "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) values ('R1', '采购入库', '未定', 0, "
                                   "'S001', '供应商一', :d, 1, 113, 113, '测试员')"),
                    {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        con.execute(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fstrckid, fstrckName, fdbl5, fdblProductQuantity, fdbl4, fdblProductPrice, fdblProductMoney, "
                                   "fdblWBMoney, fdblsl, fdblslMoney, fdblslRMBMoney) "
                                   "values ('R1', 1, 'M1', '铜版纸', '787*1092', '01', '原料仓', 10, 10, 10, 11.3, 113, 113, 13, 13, 13)"));
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), true), QStringLiteral("done"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        const QStringList found = testsupport::checkLedgerInvariants(con, {QStringLiteral("issue-cost-basis"),
                                                                          QStringLiteral("stock-movement-of-line"),
                                                                          QStringLiteral("stock-value")});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        QCOMPARE(movements(con, QStringLiteral("L1")), QStringList{QStringLiteral("1:-5:-5:-50:01")});
        QCOMPARE(QueryFloat(QStringLiteral("select sum(fdblMoney) as v from Kcgl_StockLedger_View where fstrProductID = 'M1'"),
                            QStringLiteral("v")),
                 50.0);
        QCOMPARE(QueryFloat(QStringLiteral("select fdblProductMoney as v from DrawMatDetail where LLD = 'L1' and fintOrder = 1"),
                            QStringLiteral("v")),
                 56.5);
    }

    void inboundLiftsStockFromBelowNothing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("booked");
        QTest::addColumn<double>("left");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/a receipt lifting the stock", name) << engine << true << 15.0 << 75.0 << 15.0;
            QTest::addRow("%s/a receipt leaving it below nothing", name) << engine << true << 4.0 << 12.0 << -48.0;
            QTest::addRow("%s/a receipt filling it to nothing", name) << engine << true << 10.0 << 60.0 << 0.0;
            QTest::addRow("%s/a material return lifting the stock", name) << engine << false << 15.0 << 70.0 << 10.0;
        }
    }
    // 20 pieces worth 120 and an issue of 30 at 6: the stock stands at -10 worth -60. A receipt
    // (at 3) or a material return (at 2) that lifts it above nothing takes the shortfall's value
    // away and books what is left at its own price (15 pieces: 5 left worth 15 at 3, 10 at 2; 10
    // pieces: nothing left, worth nothing), never leaving the pieces held worth less than
    // nothing; one that leaves it below books its
    // money. The issue under a lifting bill is not un-audited (the lift took its shortfall in),
    // until that bill is.
    void inboundLiftsStockFromBelowNothing()
    {
        QFETCH(bool, receipt);
        QFETCH(double, quantity);
        QFETCH(double, booked);
        QFETCH(double, left);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, false);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                                   "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                                   "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 20, 20, 120)"));
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {30});
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 6, fdblProductMoney = 180 where LLD = 'L1' and fintOrder = 1"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        const QString type = receipt ? QStringLiteral("RKD") : QStringLiteral("LLD");
        if (receipt)
            insertReceipt(con, QStringLiteral("R1"), quantity);
        else
            insertBill(con, QStringLiteral("R1"), QStringLiteral("生产退料"), {quantity}, true);
        QCOMPARE(answerOf(type, QStringLiteral("R1"), true), QStringLiteral("done"));
        auto r = con.exec(QStringLiteral("select fdblMoney from Kcgl_CalcKc where fstrBillType = :t and fstrBillNo = 'R1'"),
                          {{QStringLiteral("t"), type}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), booked);
        r.finish();
        const QString worth = QStringLiteral("select sum(fdblMoney) as v from Kcgl_StockLedger_View where fstrProductID = 'M1'");
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), left);
        const bool lifted = quantity >= 10;
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false),
                 lifted ? QStringLiteral("物料已入库补足负库存,不能消审,请先消审单据：R1") : QStringLiteral("done"));
        if (lifted) {
            QCOMPARE(QueryFloat(worth, QStringLiteral("v")), left);
            QCOMPARE(answerOf(type, QStringLiteral("R1"), false), QStringLiteral("done"));
            QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("done"));
        }
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), lifted ? 120.0 : left + 180);
    }

    void unauditIssueUnderAnIssuePastStock_data() { testsupport::addEngineRows(); }
    // 20 pieces worth 120; an issue of 10 at 6 and a later one of 15 at 20, past the stock
    // (-5 worth -100): giving the first issue's 10 back at 60 would leave 5 pieces worth -40, so
    // its un-audit is refused and names the later issue, which goes first; then both may go.
    void unauditIssueUnderAnIssuePastStock()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, false);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                                   "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                                   "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 20, 20, 120)"));
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {10});
        insertBill(con, QStringLiteral("L2"), requisition::TypeIssue, {15});
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 6, fdblProductMoney = 60 where LLD = 'L1' and fintOrder = 1"));
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 20, fdblProductMoney = 300 where LLD = 'L2' and fintOrder = 1"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        QCOMPARE(audit(QStringLiteral("L2"), true), 0);
        const QString worth = QStringLiteral("select sum(fdblMoney) as v from Kcgl_StockLedger_View where fstrProductID = 'M1'");
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), -100.0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("物料已领用,不能消审,请先消审领料单：L2"));
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), -100.0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L2"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("done"));
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), 120.0);
    }

    void unauditIssueUnderAnEarlierIssuePastStock_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("each");
        QTest::addColumn<double>("past");
        QTest::addColumn<double>("taken");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("worth");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/nothing left", name) << engine << 3.0 << 20.0 << 120.0 << 0.0 << 0.0;
            QTest::addRow("%s/some left", name) << engine << 4.0 << 18.0 << 108.0 << 2.0 << 12.0;
        }
    }
    // 20 pieces worth 120; issues L1 and L3 of `each` at 6, then L2 of `past` at 20 goes past the
    // stock, taking all it was worth and the pieces past it at 20. L1 is un-audited (the stock
    // stays below nothing) and audited again, after L2; L3 and then L1 are un-audited: the pieces
    // they gave back fill the shortfall L2 valued at 20 with pieces that went at 6. What is left is
    // valued again: L2 takes out the stock's cost of what it issued from the stock as it now
    // stands, the pieces left are worth L1's price, never less than nothing, and un-auditing L2
    // brings back the opening's 20 worth 120.
    void unauditIssueUnderAnEarlierIssuePastStock()
    {
        QFETCH(double, each);
        QFETCH(double, past);
        QFETCH(double, taken);
        QFETCH(double, left);
        QFETCH(double, worth);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, false);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                                   "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                                   "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 20, 20, 120)"));
        for (const QString &no : {QStringLiteral("L1"), QStringLiteral("L3")}) {
            insertBill(con, no, requisition::TypeIssue, {each});
            con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 6, fdblProductMoney = :m where LLD = :no and fintOrder = 1"),
                        {{QStringLiteral("m"), each * 6}, {QStringLiteral("no"), no}});
            QCOMPARE(audit(no, true), 0);
        }
        insertBill(con, QStringLiteral("L2"), requisition::TypeIssue, {past});
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 20, fdblProductMoney = :m where LLD = 'L2' and fintOrder = 1"),
                    {{QStringLiteral("m"), past * 20}});
        QCOMPARE(audit(QStringLiteral("L2"), true), 0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), true), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L3"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("done"));
        QCOMPARE(movements(con, QStringLiteral("L2")), QStringList{QStringLiteral("1:%1:%1:%2:01").arg(-past).arg(-taken)});
        const QString stock = QStringLiteral("select sum(fdblSl) as q, sum(fdblMoney) as v from Kcgl_StockLedger_View where fstrProductID = 'M1'");
        QCOMPARE(QueryFloat(stock, QStringLiteral("q")), left);
        QCOMPARE(QueryFloat(stock, QStringLiteral("v")), worth);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L2"), false), QStringLiteral("done"));
        QCOMPARE(QueryFloat(stock, QStringLiteral("q")), 20.0);
        QCOMPARE(QueryFloat(stock, QStringLiteral("v")), 120.0);
    }

    void unauditUnderALaterReturn_data() { testsupport::addEngineRows(); }
    // 20 pieces worth 120 and an issue of 30 at 6 (-10 worth -60); a receipt of 15 at 3 lifts the
    // stock (5 worth 15) and a return of 12 at 2 comes in over it at its own price (17 worth 39).
    // Taking the receipt away would leave 2 pieces worth -36: its un-audit is refused, naming the
    // return, which goes first; then the receipt goes and the stock is back at -10 worth -60.
    void unauditUnderALaterReturn()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        setLimit(con, false);
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                                   "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                                   "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', '张', 20, 20, 120)"));
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {30});
        con.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = 6, fdblProductMoney = 180 where LLD = 'L1' and fintOrder = 1"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        insertReceipt(con, QStringLiteral("R1"), 15);
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), true), QStringLiteral("done"));
        insertBill(con, QStringLiteral("T1"), QStringLiteral("生产退料"), {12}, true);
        QCOMPARE(audit(QStringLiteral("T1"), true), 0);
        const QString worth = QStringLiteral("select sum(fdblMoney) as v from Kcgl_StockLedger_View where fstrProductID = 'M1'");
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), 39.0);
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), false), QStringLiteral("物料库存已被后续单据使用,不能消审,请先消审单据：T1"));
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), 39.0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), false), QStringLiteral("done"));
        QCOMPARE(QueryFloat(worth, QStringLiteral("v")), -60.0);
    }

    void stockLimit_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<double>("first");
        QTest::addColumn<bool>("audited");
        for (const auto &[name, engine] : {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/limit off, above stock", name) << engine << false << 130.0 << true;
            QTest::addRow("%s/limit on, above stock", name) << engine << true << 130.0 << false;
            QTest::addRow("%s/limit on, all the stock", name) << engine << true << 95.0 << true;
        }
    }
    // With the limit on, an audit that takes a key's stock below 0 is refused and books
    // nothing; with the limit off it books.
    void stockLimit()
    {
        QFETCH(bool, limit);
        QFETCH(double, first);
        QFETCH(bool, audited);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedStock(con);
        setLimit(con, limit);
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {first, 5});
        const int rv = audit(QStringLiteral("L1"), true);
        QCOMPARE(rv == 0, audited);
        QCOMPARE(movements(con, QStringLiteral("L1")).size(), audited ? 2 : 0);
        QCOMPARE(state(con, QStringLiteral("L1")), audited ? QStringLiteral("已审核:1") : QStringLiteral("未定:0"));
    }

    void negativeBalanceListed_data() { testsupport::addEngineRows(); }
    // An issue beyond the stock (limit off) leaves the key below 0, and the material stock list
    // (材料库存) shows it there; a key brought back to 0 shows no row.
    void negativeBalanceListed()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit) values ('M1', '铜版纸', '张')"));
        seedStock(con);
        setLimit(con, false);
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {130});
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        auto listed = [&] {
            const stockquery::Statement st = stockquery::MaterialStock(QStringLiteral("M1"), QString(), QString(), LoginDate);
            QStringList out;
            auto r = con.exec(st.sql, st.params);
            while (r.next())
                out << QStringLiteral("%1/%2").arg(r.value(QStringLiteral("qmsl")).toDouble()).arg(r.value(QStringLiteral("qmjs")).toDouble());
            return out;
        };
        QCOMPARE(listed(), QStringList{QStringLiteral("-30/-30")});
        // A return of the 30 brings the key back to 0.
        insertBill(con, QStringLiteral("T1"), QStringLiteral("生产退料"), {30}, true);
        QCOMPARE(audit(QStringLiteral("T1"), true), 0);
        QCOMPARE(listed(), QStringList());
    }

    void serialsPerType_data() { testsupport::addEngineRows(); }
    // Each type has its own serial, from "000000"; a bill keeps its serial when its type changes.
    void serialsPerType()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {1});
        insertBill(con, QStringLiteral("L2"), requisition::TypeIssue, {1});
        insertBill(con, QStringLiteral("L3"), requisition::TypeScrap, {1});
        insertBill(con, QStringLiteral("L4"), requisition::TypeExtra, {1});
        insertBill(con, QStringLiteral("L5"), requisition::TypeIssue, {1});
        QCOMPARE(serial(con, QStringLiteral("L1")), QStringLiteral("000000"));
        QCOMPARE(serial(con, QStringLiteral("L2")), QStringLiteral("000001"));
        QCOMPARE(serial(con, QStringLiteral("L3")), QStringLiteral("000000"));
        QCOMPARE(serial(con, QStringLiteral("L4")), QStringLiteral("000000"));
        QCOMPARE(serial(con, QStringLiteral("L5")), QStringLiteral("000002"));
        con.execute(QStringLiteral("update DrawMatMaster set fstrManualID = :k where LLD = 'L5'"),
                    {{QStringLiteral("k"), requisition::TypeScrap}});
        QCOMPARE(serial(con, QStringLiteral("L5")), QStringLiteral("000002"));
        // A deleted bill's serial is not given again.
        con.execute(QStringLiteral("delete from DrawMatMaster where LLD = 'L2'"));
        insertBill(con, QStringLiteral("L6"), requisition::TypeIssue, {1});
        QCOMPARE(serial(con, QStringLiteral("L6")), QStringLiteral("000003"));
    }

    void unauditUnderALaterIssue_data() { testsupport::addEngineRows(); }
    // A receipt or material return whose material a later requisition issued (at the price its
    // stock made) is not un-audited: the refusal names the latest such requisition and nothing
    // changes. An issue before it, or of another material, does not count; once the issue is
    // taken back the un-audit goes through.
    void unauditUnderALaterIssue()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedStock(con);
        insertBill(con, QStringLiteral("L0"), requisition::TypeIssue, {10});
        QCOMPARE(audit(QStringLiteral("L0"), true), 0);
        insertReceipt(con, QStringLiteral("R1"), 50);
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), true), QStringLiteral("done"));
        insertBill(con, QStringLiteral("T1"), QStringLiteral("生产退料"), {5}, true);
        QCOMPARE(audit(QStringLiteral("T1"), true), 0);
        insertBill(con, QStringLiteral("L9"), requisition::TypeIssue, {1});
        con.execute(QStringLiteral("update DrawMatDetail set fstrProductID = 'M9' where LLD = 'L9' and fintOrder = 1"));
        QCOMPARE(audit(QStringLiteral("L9"), true), 0);
        // Only an issue of another material since: both may be taken back.
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), true), QStringLiteral("done"));
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {30});
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        insertBill(con, QStringLiteral("L2"), requisition::TypeIssue, {2});
        QCOMPARE(audit(QStringLiteral("L2"), true), 0);
        const double stock =
            QueryFloat(QStringLiteral("select sum(fdblSl) as s from Kcgl_StockLedger_View where fstrProductID = 'M1'"), QStringLiteral("s"));
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), false), QStringLiteral("物料已领用,不能消审,请先消审领料单：L2"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), false), QStringLiteral("物料已领用,不能消审,请先消审领料单：L2"));
        QCOMPARE(QueryFloat(QStringLiteral("select sum(fdblSl) as s from Kcgl_StockLedger_View where fstrProductID = 'M1'"),
                            QStringLiteral("s")),
                 stock);
        QCOMPARE(QueryFloat(QStringLiteral("select fbitIsCheck as c from IWarehouseMaster where RKD = 'R1'"), QStringLiteral("c")) != 0,
                 true);
        QCOMPARE(audit(QStringLiteral("L2"), false), 0);
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), false), QStringLiteral("物料已领用,不能消审,请先消审领料单：L1"));
        QCOMPARE(audit(QStringLiteral("L1"), false), 0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), false), QStringLiteral("done"));
        QCOMPARE(answerOf(QStringLiteral("RKD"), QStringLiteral("R1"), false), QStringLiteral("done"));
    }

    // A ticket issued 2,500 of a material gets back no more than that: a return of 3,000 is
    // refused by its line, one of 500 goes through, and the issue may then not be un-audited; of
    // two returns of 1,500 audited at once on two workstations (2,000 left to return), the
    // second waits for the first and is refused. A return naming no ticket is not capped.
    void returnCappedByTheTicketsIssue()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seedStock(con);
        auto forTicket = [&con](const QString &no) {
            con.execute(QStringLiteral("update DrawMatDetail set fstr1 = 'G1' where LLD = :no and fstrProductID = 'M1'"),
                        {{QStringLiteral("no"), no}});
        };
        insertBill(con, QStringLiteral("L1"), requisition::TypeIssue, {2000, 500});
        forTicket(QStringLiteral("L1"));
        QCOMPARE(audit(QStringLiteral("L1"), true), 0);
        insertBill(con, QStringLiteral("T1"), QStringLiteral("生产退料"), {3000}, true);
        forTicket(QStringLiteral("T1"));
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("T1"), true), QStringLiteral("第1行(铜版纸)的退料数量超出工单G1的领料数量"));
        QVERIFY(movements(con, QStringLiteral("T1")).isEmpty());
        insertBill(con, QStringLiteral("T2"), QStringLiteral("生产退料"), {500}, true);
        forTicket(QStringLiteral("T2"));
        QCOMPARE(audit(QStringLiteral("T2"), true), 0);
        QCOMPARE(answerOf(QStringLiteral("LLD"), QStringLiteral("L1"), false), QStringLiteral("单据已被退料单调用,不能消审,请先消审退料单号：T2"));
        insertBill(con, QStringLiteral("T0"), QStringLiteral("生产退料"), {3000}, true);
        QCOMPARE(audit(QStringLiteral("T0"), true), 0);

        insertBill(con, QStringLiteral("T3"), QStringLiteral("生产退料"), {1500}, true);
        insertBill(con, QStringLiteral("T4"), QStringLiteral("生产退料"), {1500}, true);
        forTicket(QStringLiteral("T3"));
        forTicket(QStringLiteral("T4"));
        auto answer = [](db::Connection &c, const QString &no) {
            auto r = c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_LLD('1', :k, :no, '测试员', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("no"), no},
                             {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            return r.next() ? QStringLiteral("%1 %2").arg(r.value(0).toInt()).arg(r.value(1).toString()) : QStringLiteral("none");
        };
        con.begin();
        QCOMPARE(answer(con, QStringLiteral("T3")), QStringLiteral("0 "));
        QString second;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) { second = answer(c, QStringLiteral("T4")); });
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY(!other.finishedEarly());
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(second, QStringLiteral("1 第1行(铜版纸)的退料数量超出工单G1的领料数量"));
        QVERIFY(movements(con, QStringLiteral("T4")).isEmpty());
    }
};

TAVREL_TEST(RequisitionAuditTest);
#include "RequisitionAuditTest.moc"

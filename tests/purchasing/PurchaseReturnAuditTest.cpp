// The purchase return's audit on the server: the outbound movements, the receipt lines' returned
// quantities, the receipt's open amounts, the refusals and the blocker on the receipt.
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "tests/support/AuditUnwind.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;
using namespace purchasefixture;

namespace {

// The audits of one function run on the one connection: one database for the class, each
// function's bills rolled back when it ends.
#define RETURN_ENV                                                                                                     \
    TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);                                                  \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con)
// The demo company's database of the program, the function's work rolled back.
#define RETURN_DEMO_ENV                                                                                                \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                             \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                                 \
    db::Connection &con = sdbRow.db().con();                                                                           \
    Session session(con)
// A database of its own, for audits on two connections at once (the second sees only what the
// first committed).
#define RETURN_OWN_ENV                                                                                                 \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                              \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con)

// A return of receipt lines (receipt line, quantity) as the window saves it: the count is the
// quantity, the stock quantity ten times it, the money at 2 with 13 % tax included.
void insertReturn(db::Connection &con, const QString &no, const QString &receipt, const QList<std::pair<int, double>> &lines)
{
    double money = 0;
    for (const auto &[line, qty] : lines)
        money += qty * 2;
    con.execute(QStringLiteral("insert into REIWarehouseMaster (RIW, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrSrcId, fstrMakePerson) "
                               "values (:no, '未定', 0, 'S001', '供应商一', :d, 1, :m, :m, :src, '测试员')"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                 {QStringLiteral("m"), money},
                 {QStringLiteral("src"), receipt}});
    int order = 0;
    for (const auto &[line, qty] : lines) {
        const double lineMoney = qty * 2;
        con.execute(QStringLiteral("insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fstrckid, fstrckName, fdbl5, fdblProductQuantity, fdbl4, fdblProductPrice, "
                                   "fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fdblsl, fstrSrcId, fstrSrcIdOrder) values "
                                   "(:no, :o, 'M9', '材料', '787*1092', 'CK1', '原料仓', :q, :q, :stock, 2, :m, :m, :tax, 13, "
                                   ":src, :line)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("q"), qty},
                     {QStringLiteral("stock"), qty * 10},
                     {QStringLiteral("m"), lineMoney},
                     {QStringLiteral("tax"), lineMoney * 13 / 113},
                     {QStringLiteral("src"), receipt},
                     {QStringLiteral("line"), QString::number(line)}});
    }
}

int auditReturn(const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("RIW");
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("REIWarehouseMaster");
    r.stateField = QStringLiteral("fstr4");
    return RunBillAudit(r).returnValue;
}

// Movements "line:quantity:count:money:warehouse" a bill booked.
QStringList booked(db::Connection &con, const QString &type, const QString &no)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, fdblSl, fdblJs, fdblMoney, fstrOhID from Kcgl_CalcKc "
                                     "where fstrBillType = :t and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toDouble())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toDouble(), 0, 'f', 2)
                   .arg(r.value(4).toString());
    return out;
}

// "line:returned quantity/returned count" of a receipt's lines.
QStringList returned(db::Connection &con, const QString &receipt)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, coalesce(fdblxs2, 0), coalesce(fdblxs1, 0) from IWarehouseDetail "
                                     "where RKD = :no order by fintOrder"),
                      {{QStringLiteral("no"), receipt}});
    while (r.next())
        out << QStringLiteral("%1:%2/%3").arg(r.value(0).toInt()).arg(r.value(1).toDouble()).arg(r.value(2).toDouble());
    return out;
}

QString returnState(db::Connection &con, const QString &no)
{
    return state(con, QStringLiteral("REIWarehouseMaster"), QStringLiteral("RIW"), QStringLiteral("fstr4"), no);
}

// An issue of qty stock units of M9 from CK1 at price (ten units a count), audited: 0 when done.
int auditIssue(db::Connection &con, const QString &no, double qty, double price)
{
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck, "
                               "fstrMakePerson) values (:no, '生产领料', 0, '未定', 0, '测试员')"),
                {{QStringLiteral("no"), no}});
    con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                               "fdbl5, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, "
                               "fstrWarehouseName) values (:no, 1, 'M9', '材料', '787*1092', :c, :q, :p, :m, 'CK1', '原料仓')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("c"), qty / 10}, {QStringLiteral("q"), qty},
                 {QStringLiteral("p"), price}, {QStringLiteral("m"), std::round(qty * price * 100) / 100}});
    return audit(QStringLiteral("LLD"), no, true);
}

// "quantity/worth" of material M9's stock.
QString stock(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select sum(fdblSl), sum(fdblMoney) from Kcgl_StockLedger_View where fstrProductID = 'M9'"));
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble(), 0, 'f', 2) : QString();
}

// 600 units of M9 opened at no value and a receipt of 400 at 70.80 (its tax off), audited; the
// stock check off, so that an issue may go past the stock. True when the receipt audited.
bool pastStockSetup(db::Connection &con)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '0')"));
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, "
                               "fdblQcsl, fdblQcje) values ('M9', '787*1092', 'CK1', '', 60, 600, 0)"));
    insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
    return audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true) == 0;
}

} // namespace

class PurchaseReturnAuditTest : public QObject
{
    Q_OBJECT
private slots:
    // Audit books the outbound movement, the returned quantities and lowers the open amounts; the
    // receipt cannot be un-audited while the return stands; un-audit takes all back; auditing
    // again gives what one audit gave.
    void auditCycle()
    {
        RETURN_ENV;
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}, {0, 5}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, 10}});
        const QStringList moves{QStringLiteral("1:-100:-10:-17.70:CK1")};
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
            QCOMPARE(returnState(con, QStringLiteral("RIW1")), QStringLiteral("已审核:1"));
            QCOMPARE(booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1")), moves);
            QCOMPARE(returned(con, QStringLiteral("RKD1")), (QStringList{QStringLiteral("1:10/10"), QStringLiteral("2:0/0")}));
            QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("70/70"));
            // The receipt stays audited while the return names it: in the program and on the server.
            QString message = QStringLiteral("单据已被调用,不能消审");
            QVERIFY(GetUncheckBlocker(message, QStringLiteral("RKD"), QStringLiteral("RKD1")));
            QCOMPARE(message, QStringLiteral("单据已被退货单调用,不能消审,请先消审退货单号：RIW1"));
            QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), false), 1);
            QCOMPARE(state(con, QStringLiteral("IWarehouseMaster"), QStringLiteral("RKD"), QStringLiteral("fstrFk"),
                           QStringLiteral("RKD1")),
                     QStringLiteral("已审核:1"));
            // A second audit of the audited return changes nothing.
            QVERIFY(auditReturn(QStringLiteral("RIW1"), true) != 0);
            QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("70/70"));

            QCOMPARE(auditReturn(QStringLiteral("RIW1"), false), 0);
            QCOMPARE(returnState(con, QStringLiteral("RIW1")), QStringLiteral("未定:0"));
            QVERIFY(booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1")).isEmpty());
            QCOMPARE(returned(con, QStringLiteral("RKD1")), (QStringList{QStringLiteral("1:0/0"), QStringLiteral("2:0/0")}));
            QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("90/90"));
        }
        // The receipt's own stock is untouched by all of it, and it can be un-audited now.
        QCOMPARE(booked(con, QStringLiteral("RKD"), QStringLiteral("RKD1")).size(), 2);
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), false), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<double>("received"); // the receipt line's quantity
        QTest::addColumn<double>("before"); // an audited return of line 1 before this one
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("receiptAudited");
        QTest::addColumn<bool>("done");
        QTest::newRow("all that came") << 40.0 << 0.0 << 40.0 << true << true;
        QTest::newRow("more than came") << 40.0 << 0.0 << 40.5 << true << false;
        QTest::newRow("the rest after 30") << 40.0 << 30.0 << 10.0 << true << true;
        QTest::newRow("more than the rest after 30") << 40.0 << 30.0 << 15.0 << true << false;
        QTest::newRow("receipt not audited") << 40.0 << 0.0 << 1.0 << false << false;
        // A weight worked out from sheets is named at the six places the receipt holds.
        QTest::newRow("more than a weight at six places") << 0.206257 << 0.0 << 0.5 << true << false;
    }
    // A return above what came (with the returns audited before it) or of a receipt not audited
    // is refused with the failure message, naming the bill, line and figures at fault, and leaves
    // everything as it was.
    void refusals()
    {
        QFETCH(double, received);
        QFETCH(double, before);
        QFETCH(double, quantity);
        QFETCH(bool, receiptAudited);
        QFETCH(bool, done);
        RETURN_ENV;
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, received}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        if (before > 0) {
            insertReturn(con, QStringLiteral("RIW0"), QStringLiteral("RKD1"), {{1, before}});
            QCOMPARE(auditReturn(QStringLiteral("RIW0"), true), 0);
        }
        if (!receiptAudited)
            QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), false), 0);
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, quantity}});
        const QString open = openAmounts(con, QStringLiteral("RKD1"));
        auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_RIW('1', :k, 'RIW1', 'B', :d)"),
                          {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt() == 0, done);
        QCOMPARE(returnState(con, QStringLiteral("RIW1")), done ? QStringLiteral("已审核:1") : QStringLiteral("未定:0"));
        if (done) {
            QCOMPARE(returned(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("1:%1/%1").arg(before + quantity)});
            return;
        }
        // The refusal names the receipt, its line and the figures at fault.
        const QString fault = !receiptAudited ? QStringLiteral("入库单RKD1未审核")
                              : before > 0
                                  ? QStringLiteral("第1行的退货数量%1(连同已审核的退货共%2)超出入库单RKD1第1行的入库数量%3")
                                        .arg(quantity).arg(before + quantity).arg(received)
                                  : QStringLiteral("第1行的退货数量%1超出入库单RKD1第1行的入库数量%2").arg(quantity).arg(received);
        QCOMPARE(r.value(1).toString(), QStringLiteral("=====操作失败,请检查数据输入是否正确===== ") + fault);
        QVERIFY(booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1")).isEmpty());
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), open);
        QCOMPARE(returned(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("1:%1/%1").arg(receiptAudited ? before : 0)});
    }

    void worthMoreThanTheStockLeft_data()
    {
        QTest::addColumn<double>("issued"); // stock units issued at the cost price before the return
        QTest::addColumn<double>("quantity"); // counts returned (ten stock units each)
        QTest::addColumn<QString>("taken"); // the return's movement money
        QTest::addColumn<QString>("left"); // the stock left: quantity, worth
        QTest::addColumn<QString>("open"); // the receipt's open amounts after the return
        QTest::newRow("nothing issued: all that came, at its price") << 0.0 << 40.0 << "-70.80" << "600/0.00" << "0/0";
        QTest::newRow("some issued: a little, at its price") << 300.0 << 10.0 << "-17.70" << "600/31.86" << "60/60";
        QTest::newRow("most issued: all that is left, at its worth") << 900.0 << 10.0 << "-7.08" << "0/0.00" << "60/60";
        QTest::newRow("most issued: half of it, at the cost price") << 900.0 << 5.0 << "-3.54" << "50/3.54" << "70/70";
    }
    // A return goes back to the supplier at its receipt's price (the receipt's open amounts fall
    // by it) and takes that out of stock, unless that would leave the stock of its material worth
    // less than nothing: it takes the stock's cost of its quantity then. 600 units opened at no
    // value and 400 received at 70.80 make 1,000 worth 70.80; 900 issued at that cost price leave
    // 100 worth 7.08, which 100 returned at the receipt's 17.70 would leave worth -10.62. The
    // un-audit gives the stock back what the return took.
    void worthMoreThanTheStockLeft()
    {
        QFETCH(double, issued);
        QFETCH(double, quantity);
        QFETCH(QString, taken);
        QFETCH(QString, left);
        QFETCH(QString, open);
        RETURN_ENV;
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, "
                                   "fdblQcsl, fdblQcje) values ('M9', '787*1092', 'CK1', '', 60, 600, 0)"));
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        if (issued > 0)
            QCOMPARE(auditIssue(con, QStringLiteral("LLD1"), issued, 70.80 / 1000), 0);
        const QString before = stock(con);
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, quantity}});
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
        QCOMPARE(returnState(con, QStringLiteral("RIW1")), QStringLiteral("已审核:1"));
        const QStringList moved = booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1"));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().section(QLatin1Char(':'), 3, 3), taken);
        QCOMPARE(stock(con), left);
        QCOMPARE(returned(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("1:%1/%1").arg(quantity)});
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), open);
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), false), 0);
        QCOMPARE(stock(con), before);
    }

    void unauditUnderAnIssuePastStock_data()
    {
        QTest::addColumn<double>("issued"); // stock units issued at 0.50 after the return
        QTest::addColumn<QString>("left"); // the stock once the return is un-audited: quantity/worth
        QTest::addColumn<QString>("taken"); // the issue's movement money then
        QTest::newRow("nothing left") << 1000.0 << "0/0.00" << "-70.80";
        QTest::newRow("some left") << 950.0 << "50/8.85" << "-61.95";
    }
    // 600 units opened at no value and 400 received at 70.80; 100 go back to the supplier at 17.70
    // (900 worth 53.10); an issue at 0.50 goes past the stock, taking all it was worth and the
    // units past it at 0.50. Un-auditing the return gives its 100 back at 17.70 into a shortfall
    // valued at 50: what is left is valued again, at the return's price, never worth less than
    // nothing, the issue taking out the difference less; un-auditing the issue then brings back
    // the 1,000 worth 70.80.
    void unauditUnderAnIssuePastStock()
    {
        QFETCH(double, issued);
        QFETCH(QString, left);
        QFETCH(QString, taken);
        RETURN_ENV;
        QVERIFY(pastStockSetup(con));
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, 10}});
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
        QCOMPARE(auditIssue(con, QStringLiteral("LLD1"), issued, 0.5), 0);
        QVERIFY(stock(con).startsWith(QLatin1Char('-')));
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), false), 0);
        QCOMPARE(stock(con), left);
        QCOMPARE(booked(con, QStringLiteral("LLD"), QStringLiteral("LLD1")).value(0).section(QLatin1Char(':'), 3, 3), taken);
        const QStringList breaches = testsupport::checkLedgerInvariants(con, {QStringLiteral("stock-value"), QStringLiteral("stock-movement-of-line")});
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(QLatin1Char('\n'))));
        QCOMPARE(audit(QStringLiteral("LLD"), QStringLiteral("LLD1"), false), 0);
        QCOMPARE(stock(con), QStringLiteral("1000/70.80"));
    }

    // Issues of 750 and 150 at the cost price leave 100 worth 7.08; a return of 200 at 35.40 goes
    // past it, taking its own money (-100 worth -28.32). Un-auditing the later issue gives 150
    // back at 10.62 into the shortfall the return valued: the 50 left are worth the issue's price
    // of them, and the return, the movement that valued the shortfall, takes out the difference
    // less; the earlier issue, valued against the stock before it, keeps its money.
    void unauditIssueUnderAReturnPastStock()
    {
        RETURN_ENV;
        QVERIFY(pastStockSetup(con));
        QCOMPARE(auditIssue(con, QStringLiteral("LLD1"), 750, 70.80 / 1000), 0);
        QCOMPARE(auditIssue(con, QStringLiteral("LLD2"), 150, 70.80 / 1000), 0);
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, 20}});
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
        QCOMPARE(stock(con), QStringLiteral("-100/-28.32"));
        QCOMPARE(audit(QStringLiteral("LLD"), QStringLiteral("LLD2"), false), 0);
        QCOMPARE(stock(con), QStringLiteral("50/3.54"));
        QCOMPARE(booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1")), QStringList{QStringLiteral("1:-200:-20:-14.16:CK1")});
        QCOMPARE(booked(con, QStringLiteral("LLD"), QStringLiteral("LLD1")), QStringList{QStringLiteral("1:-750:-75:-53.10:CK1")});
        const QStringList breaches = testsupport::checkLedgerInvariants(con, {QStringLiteral("stock-value"), QStringLiteral("stock-movement-of-line")});
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(QLatin1Char('\n'))));
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), false), 0);
        QCOMPARE(audit(QStringLiteral("LLD"), QStringLiteral("LLD1"), false), 0);
        QCOMPARE(stock(con), QStringLiteral("1000/70.80"));
    }

    // An outsourcing receipt booked no stock, so its return books none; its lines and open
    // amounts follow as for a purchase receipt.
    void outsourcingReceipt()
    {
        RETURN_ENV;
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
        con.execute(QStringLiteral("update IWarehouseMaster set fstr4 = '发外入库' where RKD = 'RKD1'"));
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        QVERIFY(booked(con, QStringLiteral("RKD"), QStringLiteral("RKD1")).isEmpty());
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, 10}});
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
        QVERIFY(booked(con, QStringLiteral("RIW"), QStringLiteral("RIW1")).isEmpty());
        QCOMPARE(returned(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("1:10/10")});
    }

    // Two returns of one receipt line, each within what came but together above it, audited at
    // once on two connections: the second waits for the first and is refused.
    void twoConnections()
    {
        RETURN_OWN_ENV;
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        insertReturn(con, QStringLiteral("RIW1"), QStringLiteral("RKD1"), {{1, 30}});
        insertReturn(con, QStringLiteral("RIW2"), QStringLiteral("RKD1"), {{1, 30}});
        con.begin();
        QCOMPARE(auditReturn(QStringLiteral("RIW1"), true), 0);
        int second = -1;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value from SP_CALC_RIW('1', :k, 'RIW2', 'B', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            if (r.next())
                second = r.value(0).toInt();
        });
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY(!other.finishedEarly());
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(second, 1);
        QCOMPARE(returnState(con, QStringLiteral("RIW2")), QStringLiteral("未定:0"));
        QCOMPARE(returned(con, QStringLiteral("RKD1")), QStringList{QStringLiteral("1:30/30")});
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("20/20"));
    }

    // The demo company's returns agree with what their audits book.
    void demo()
    {
        RETURN_DEMO_ENV;
        // The paper supplier's returns of thirteen months back, found by their supplier, month and
        // material (the adhesive paper's is audited, the offset paper's open), and the receipt
        // they return from.
        const auto demoReturn = [&con](const char *material) {
            auto r = con.exec(QStringLiteral("select m.RIW from REIWarehouseMaster m join REIWarehouseDetail d on d.RIW = m.RIW "
                                             "where m.fstrSupplyID = 'ZZ0002' and m.RIW like :p and d.fstrProductID = :k"),
                              {{QStringLiteral("p"), QStringLiteral("6%1%").arg(testsupport::demoPeriod(-13))},
                               {QStringLiteral("k"), QString::fromLatin1(material)}});
            return r.next() ? r.value(0).toString() : QString();
        };
        const QString audited = demoReturn("ZZ0006"), openReturn = demoReturn("ZZ0005");
        QVERIFY(!audited.isEmpty() && !openReturn.isEmpty());
        auto src = con.exec(QStringLiteral("select fstrSrcId from REIWarehouseMaster where RIW = :n"), {{QStringLiteral("n"), audited}});
        QVERIFY(src.next());
        const QString receipt = src.value(0).toString();
        const QStringList moves = booked(con, QStringLiteral("RIW"), audited);
        QCOMPARE(moves, QStringList{QStringLiteral("1:-16:-4:-38.29:01")});
        const QStringList lines = returned(con, receipt);
        QCOMPARE(lines, (QStringList{QStringLiteral("1:16/4"), QStringLiteral("2:0/0")}));
        QCOMPARE(openAmounts(con, receipt), QStringLiteral("919.73/919.73"));
        QCOMPARE(auditReturn(audited, false), 0);
        QCOMPARE(openAmounts(con, receipt), QStringLiteral("964.53/964.53"));
        // The receipt's own figures are what its audit books.
        const QStringList receiptMoves = booked(con, QStringLiteral("RKD"), receipt);
        // What was issued of its materials since (valued at its price) is taken back first.
        QString refused;
        QList<testsupport::AuditedBill> unwound = testsupport::UnauditThrough(QStringLiteral("RKD"), receipt, &refused);
        QVERIFY2(!unwound.isEmpty() && unwound.last().no == receipt, qPrintable(refused));
        unwound.removeLast();
        QCOMPARE(audit(QStringLiteral("RKD"), receipt, true), 0);
        QVERIFY(testsupport::AuditAgain(unwound));
        QCOMPARE(booked(con, QStringLiteral("RKD"), receipt), receiptMoves);
        QCOMPARE(auditReturn(audited, true), 0);
        QCOMPARE(booked(con, QStringLiteral("RIW"), audited), moves);
        QCOMPARE(returned(con, receipt), lines);
        QCOMPARE(openAmounts(con, receipt), QStringLiteral("919.73/919.73"));
        // The open return takes 500 sheets of the second line.
        QCOMPARE(returnState(con, openReturn), QStringLiteral("未定:0"));
        QCOMPARE(auditReturn(openReturn, true), 0);
        QCOMPARE(returned(con, receipt), (QStringList{QStringLiteral("1:16/4"), QStringLiteral("2:0.034376/500")}));
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(PurchaseReturnAuditTest);
#include "PurchaseReturnAuditTest.moc"

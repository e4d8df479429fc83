#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "stores/Stora_CheckMaterial_Rules.h"
#include "tests/stores/MaterialCountFixture.h"
#include "tests/support/LedgerInvariants.h"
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
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
    }
    ~Session()
    {
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }
};

#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    countfixture::seed(con)

struct Line
{
    QString material, warehouse;
    QVariant bookJs, bookQty, countJs, countQty;
};

// A count of warehouse 01 with the given lines, open.
void insertCount(db::Connection &con, const QString &no, const QList<Line> &lines)
{
    con.execute(QStringLiteral("insert into CheckBillMaster (PDD, fstrCheckid, fstrCheckName, fstrWarehouseID, fstrWarehouseName, "
                               "fdatCheckDate, fstrMakePerson, fstr4, fbitIsCheck) values (:no, 'S1', '张三', '01', '原料仓', :d, "
                               "'测试员', '未定', 0)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    int order = 0;
    for (const Line &l : lines)
        con.execute(QStringLiteral("insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrWarehouseID, fstrWarehouseName, "
                                   "fdbljs, fdblStockQuantity, fdblCheckJs, fdblCheckQuantity) values (:no, :o, :m, :w, :wn, :bj, "
                                   ":bq, :cj, :cq)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("m"), l.material},
                     {QStringLiteral("w"), l.warehouse.isEmpty() ? QVariant() : QVariant(l.warehouse)},
                     {QStringLiteral("wn"), l.warehouse.isEmpty() ? QVariant() : QVariant(QStringLiteral("成品仓"))},
                     {QStringLiteral("bj"), l.bookJs},
                     {QStringLiteral("bq"), l.bookQty},
                     {QStringLiteral("cj"), l.countJs},
                     {QStringLiteral("cq"), l.countQty}});
}

// "done", or the refusal the count's (or, with type LLD, the issue's) audit or un-audit gives.
QString auditAnswer(const QString &no, bool on, const QString &type = QStringLiteral("PDD"))
{
    const bool count = type == QLatin1String("PDD");
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = count ? QStringLiteral("CheckBillMaster") : QStringLiteral("DrawMatMaster");
    r.stateField = count ? QStringLiteral("fstr4") : QStringLiteral("fstrWorkPeriod");
    try {
        const BillAuditResult res = RunBillAudit(r);
        return res.returnValue == 0 ? QStringLiteral("done") : res.answer;
    } catch (const db::DbError &e) {
        return e.message();
    }
}

// 0 when the count's audit or un-audit went through.
int audit(const QString &no, bool on)
{
    return auditAnswer(no, on) == QLatin1String("done") ? 0 : 1;
}

// An issue of qty of M1 from warehouse 01 at price, the stock check off: "done" or its refusal.
QString issue(db::Connection &con, const QString &no, double qty, double price)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '0')"));
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck, "
                               "fstrMakePerson) values (:no, '生产领料', 0, '未定', 0, '测试员')"),
                {{QStringLiteral("no"), no}});
    con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fdbl5, "
                               "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName) "
                               "values (:no, 1, 'M1', '黑墨', :q, :q, :p, :m, '01', '原料仓')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("q"), qty}, {QStringLiteral("p"), price}, {QStringLiteral("m"), qty * price}});
    return auditAnswer(no, true, QStringLiteral("LLD"));
}

// "quantity/worth" of M1's stock over its warehouses.
QString stock(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select sum(fdblSl), sum(fdblMoney) from Kcgl_StockLedger_View where fstrProductID = 'M1'"));
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble()) : QString();
}

// "order:material:warehouse:quantity:count:money" of a count's movements.
QStringList movements(db::Connection &con, const QString &no)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, fstrProductID, fstrOhID, fdblSl, fdblJs, fdblMoney from Kcgl_CalcKc "
                                     "where fstrBillType = 'PDD' and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("no"), no}});
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toString().trimmed(), r.value(2).toString().trimmed())
                   .arg(r.value(3).toDouble())
                   .arg(r.value(4).toDouble())
                   .arg(r.value(5).toDouble());
    return out;
}

// "material:count:quantity" of the book stock of a warehouse today.
QStringList book(db::Connection &con, const QString &warehouse)
{
    QStringList out;
    for (const QVariantMap &r : materialcount::BookStock(con, LoginDate, warehouse))
        out << QStringLiteral("%1|%2|%3:%4:%5")
                   .arg(r.value(QStringLiteral("fstrproductid")).toString(), r.value(QStringLiteral("fstrproductstyle")).toString(),
                        r.value(QStringLiteral("fstrbatch")).toString())
                   .arg(r.value(QStringLiteral("qmjs")).toDouble())
                   .arg(r.value(QStringLiteral("qmsl")).toDouble());
    return out;
}

} // namespace

class MaterialCountAuditTest : public QObject
{
    Q_OBJECT
private slots:
    // The book stock a count loads: the warehouse's materials with stock, none of another
    // warehouse, none used up; with the stock row's unit, base unit and gram weight.
    void bookStockOfOneWarehouse()
    {
        PG_ENV;
        QCOMPARE(book(con, QStringLiteral("01")), (QStringList{"M1||kg:500:500", "M2|1000*1000|张:12:2.4"}));
        QCOMPARE(book(con, QStringLiteral("02")), QStringList{"M1||kg:100:100"});
        QVERIFY(book(con, QStringLiteral("09")).isEmpty());
        const QList<QVariantMap> rows = materialcount::BookStock(con, LoginDate, QStringLiteral("01"));
        QCOMPARE(rows.at(1).value(QStringLiteral("fdblkz")).toDouble(), 200.0);
        QCOMPARE(rows.at(1).value(QStringLiteral("fstrproductunit")).toString(), QStringLiteral("kg"));
    }

    void differencesBooked_data()
    {
        QTest::addColumn<QVariant>("bookJs");
        QTest::addColumn<QVariant>("bookQty");
        QTest::addColumn<QVariant>("countJs");
        QTest::addColumn<QVariant>("countQty");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("moves");
        const QVariant none;
        QTest::addRow("500 counted 480: a loss at cost") << QVariant(500) << QVariant(500) << QVariant(480) << QVariant(480)
                                                          << QString() << QStringList{"1:M1:01:-20:-20:-800"};
        QTest::addRow("12 counted 10 in sheets") << QVariant(12) << QVariant(2.4) << QVariant(10) << QVariant(2.0) << QString()
                                                  << QStringList{"1:M1:01:-0.4:-2:-16"};
        QTest::addRow("a gain") << QVariant(500) << QVariant(500) << QVariant(503) << QVariant(503) << QString()
                                << QStringList{"1:M1:01:3:3:120"};
        QTest::addRow("counted as the book: no movement") << QVariant(500) << QVariant(500) << QVariant(500) << QVariant(500)
                                                           << QString() << QStringList{};
        QTest::addRow("a line without book stock books the count") << none << none << QVariant(7) << QVariant(7) << QString()
                                                                    << QStringList{"1:M1:01:7:7:280"};
        QTest::addRow("the line's own warehouse") << QVariant(100) << QVariant(100) << QVariant(90) << QVariant(90) << "02"
                                                  << QStringList{"1:M1:02:-10:-10:-400"};
    }
    // Confirming books the counted less the book per line at the material's cost price; un-audit
    // takes it back; auditing again books the same; a second audit and an un-audit of an open
    // count are refused and change nothing.
    void differencesBooked()
    {
        QFETCH(QVariant, bookJs);
        QFETCH(QVariant, bookQty);
        QFETCH(QVariant, countJs);
        QFETCH(QVariant, countQty);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, moves);
        PG_ENV;
        insertCount(con, QStringLiteral("PDD1"), {{QStringLiteral("M1"), warehouse, bookJs, bookQty, countJs, countQty}});
        // A line without a material books nothing.
        con.execute(QStringLiteral("insert into CheckBillDetail (PDD, fintorder, fdblCheckJs) values ('PDD1', 2, 5)"));
        QVERIFY(audit(QStringLiteral("PDD1"), false) != 0);
        QCOMPARE(audit(QStringLiteral("PDD1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("PDD1")), moves);
        QCOMPARE(QueryString(QStringLiteral("select fstr4 as s from CheckBillMaster where PDD = 'PDD1'"), QStringLiteral("s")),
                 QStringLiteral("已审核"));
        QVERIFY(audit(QStringLiteral("PDD1"), true) != 0);
        QCOMPARE(movements(con, QStringLiteral("PDD1")), moves);
        QCOMPARE(audit(QStringLiteral("PDD1"), false), 0);
        QVERIFY(movements(con, QStringLiteral("PDD1")).isEmpty());
        QCOMPARE(QueryString(QStringLiteral("select fstr4 as s from CheckBillMaster where PDD = 'PDD1'"), QStringLiteral("s")),
                 QStringLiteral("未定"));
        QCOMPARE(audit(QStringLiteral("PDD1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("PDD1")), moves);
    }

    void countedToNothingTakesTheValue_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QVariant>("openingQty");
        QTest::addColumn<double>("openingValue");
        QTest::addColumn<QVariant>("bookJs");
        QTest::addColumn<QVariant>("bookQty");
        QTest::addColumn<QVariant>("countJs");
        QTest::addColumn<QVariant>("countQty");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<double>("valueLeft");
        QTest::addRow("ink held at 41 counted to nothing") << "M1" << QString() << QVariant() << 20500.0 << QVariant(500) << QVariant(500)
                                                           << QVariant(0) << QVariant(0) << QStringList{"1:M1:01:-500:-500:-20500"}
                                                           << 0.0;
        QTest::addRow("card counted to no sheet") << "M2" << "1000*1000" << QVariant() << 13.0 << QVariant(12) << QVariant(2.4) << QVariant(0)
                                                  << QVariant(0) << QStringList{"1:M2:01:-2.4:-12:-13"} << 0.0;
        QTest::addRow("some left: the cost price") << "M1" << QString() << QVariant() << 20500.0 << QVariant(500) << QVariant(500)
                                                   << QVariant(480) << QVariant(480) << QStringList{"1:M1:01:-20:-20:-800"} << 19700.0;
        // Issued below nothing at 100 and counted back up: the shortfall's value goes, and what is
        // there is worth its cost price, not less than nothing.
        QTest::addRow("from below nothing up to some") << "M1" << QString() << QVariant(-2) << -200.0 << QVariant(-2) << QVariant(-2)
                                                       << QVariant(1) << QVariant(1) << QStringList{"1:M1:01:3:3:240"} << 40.0;
        QTest::addRow("from below nothing to less short") << "M1" << QString() << QVariant(-2) << -200.0 << QVariant(-2)
                                                          << QVariant(-2) << QVariant(-1) << QVariant(-1)
                                                          << QStringList{"1:M1:01:1:1:40"} << -160.0;
    }
    // A count that leaves a stock at nothing takes its whole value with it, whatever the stock
    // was valued at: no value stays behind without goods. One that lifts a stock from below
    // nothing takes the shortfall's value away and books what is there at the cost price.
    void countedToNothingTakesTheValue()
    {
        QFETCH(QString, material);
        QFETCH(QString, style);
        QFETCH(QVariant, openingQty);
        QFETCH(double, openingValue);
        QFETCH(QVariant, bookJs);
        QFETCH(QVariant, bookQty);
        QFETCH(QVariant, countJs);
        QFETCH(QVariant, countQty);
        QFETCH(QStringList, moves);
        QFETCH(double, valueLeft);
        PG_ENV;
        con.execute(QStringLiteral("update StockInit set fdblQcje = :v where FSTRPRODUCTID = :m and fstrOhID = '01'"),
                    {{QStringLiteral("v"), openingValue}, {QStringLiteral("m"), material}});
        if (openingQty.isValid())
            con.execute(QStringLiteral("update StockInit set fdblQcsl = :q, Fdbljs = :q where FSTRPRODUCTID = :m and fstrOhID = '01'"),
                        {{QStringLiteral("q"), openingQty}, {QStringLiteral("m"), material}});
        insertCount(con, QStringLiteral("PDD1"), {{material, QString(), bookJs, bookQty, countJs, countQty}});
        con.execute(QStringLiteral("update CheckBillDetail set fstrProductStyle = :s where PDD = 'PDD1'"),
                    {{QStringLiteral("s"), style.isEmpty() ? QVariant() : QVariant(style)}});
        QCOMPARE(audit(QStringLiteral("PDD1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("PDD1")), moves);
        auto r = con.exec(QStringLiteral("select coalesce(sum(fdblMoney), 0) from Kcgl_StockAt(localtimestamp(0), :m) "
                                         "where fstrOhID = '01'"),
                          {{QStringLiteral("m"), material}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), valueLeft);
    }

    // After the confirmed count the book shows what was counted.
    void bookFollowsTheCount()
    {
        PG_ENV;
        insertCount(con, QStringLiteral("PDD1"),
                    {{QStringLiteral("M1"), QString(), 500, 500, 480, 480}, {QStringLiteral("M2"), QString(), 12, 2.4, 12, 2.4}});
        con.execute(QStringLiteral("update CheckBillDetail set fstrProductStyle = '1000*1000' where fstrProductID = 'M2'"));
        QCOMPARE(audit(QStringLiteral("PDD1"), true), 0);
        QCOMPARE(book(con, QStringLiteral("01")), (QStringList{"M1||kg:480:480", "M2|1000*1000|张:12:2.4"}));
    }

    // A confirmed count took in the receipt booked before it: the receipt stays audited until the
    // count is un-audited, so the stock keeps standing at what was counted.
    void unauditBeforeCountRefused()
    {
        PG_ENV;
        con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                                   "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) values ('RKD1', '采购入库', "
                                   "'未定', 0, 'P1', '供应商一', :d, 1, 800, 800, '测试员')"),
                    {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
        con.execute(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrckid, fstrckName, "
                                   "fdblProductQuantity, fdbl4, fdbl5, fdblProductPrice, fdblProductMoney) values ('RKD1', 1, 'M1', "
                                   "'黑墨', '01', '原料仓', 20, 20, 20, 40, 800)"));
        auto receipt = [&](bool on) {
            BillAuditRequest r;
            r.billType = QStringLiteral("RKD");
            r.billNo = QStringLiteral("RKD1");
            r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
            r.periodId = CurrentPeriodId;
            r.checkPerson = LoginUserName;
            r.checkDate = LoginDate;
            r.masterTable = QStringLiteral("IWarehouseMaster");
            r.stateField = QStringLiteral("fstrFk");
            try {
                const BillAuditResult res = RunBillAudit(r);
                return res.returnValue == 0 ? QStringLiteral("done") : res.answer;
            } catch (const db::DbError &e) {
                return e.message();
            }
        };
        const QString booked = QStringLiteral("select count(*) from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = 'RKD1'");
        QCOMPARE(receipt(true), QStringLiteral("done"));
        insertCount(con, QStringLiteral("PDD1"), {{QStringLiteral("M1"), QString(), 520, 520, 510, 510}});
        QCOMPARE(audit(QStringLiteral("PDD1"), true), 0);
        QCOMPARE(receipt(false), QStringLiteral("物料已盘点,不能消审,请先消审盘点单：PDD1"));
        auto r = con.exec(booked);
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
        // Once the count is un-audited the receipt may go.
        QCOMPARE(audit(QStringLiteral("PDD1"), false), 0);
        QCOMPARE(receipt(false), QStringLiteral("done"));
    }

    // A later count of the same stock booked its difference against what the earlier one left:
    // the earlier count stays confirmed until the later one is un-audited. Another material's
    // count does not hold it.
    void earlierCountStaysUnderALaterOne_data()
    {
        QTest::addColumn<QString>("laterMaterial");
        QTest::addColumn<QString>("answer");
        QTest::addRow("same stock") << "M1" << "物料已盘点,不能消审,请先消审盘点单：PDD2";
        QTest::addRow("another material") << "M2" << "done";
    }
    void earlierCountStaysUnderALaterOne()
    {
        QFETCH(QString, laterMaterial);
        QFETCH(QString, answer);
        PG_ENV;
        insertCount(con, QStringLiteral("PDD1"), {{QStringLiteral("M1"), QString(), 500, 500, 480, 480}});
        QCOMPARE(auditAnswer(QStringLiteral("PDD1"), true), QStringLiteral("done"));
        insertCount(con, QStringLiteral("PDD2"), {{laterMaterial, QString(), 480, 480, 470, 470}});
        QCOMPARE(auditAnswer(QStringLiteral("PDD2"), true), QStringLiteral("done"));
        QCOMPARE(auditAnswer(QStringLiteral("PDD1"), false), answer);
        QCOMPARE(movements(con, QStringLiteral("PDD1")).isEmpty(), answer == QLatin1String("done"));
        // Un-audited in the order they were confirmed, both go.
        QCOMPARE(auditAnswer(QStringLiteral("PDD2"), false), QStringLiteral("done"));
        if (answer != QLatin1String("done"))
            QCOMPARE(auditAnswer(QStringLiteral("PDD1"), false), QStringLiteral("done"));
        QVERIFY(movements(con, QStringLiteral("PDD1")).isEmpty());
    }

    void unauditUnderAnIssuePastStock_data()
    {
        QTest::addColumn<double>("issued"); // issued at 100 after the count
        QTest::addColumn<QString>("left"); // M1's stock once the count is un-audited: quantity/worth
        QTest::addColumn<QString>("taken"); // the issue's movement money then
        QTest::addRow("nothing left") << 600.0 << "0/0" << "-24000";
        QTest::addRow("some left") << 590.0 << "10/400" << "-23600";
    }
    // M1 holds 600 worth 24,000 over two warehouses; a count finds 20 short in one, at the cost
    // price 40 (580 worth 23,200), and an issue at 100 goes past the stock, taking all it was
    // worth and the pieces past it at 100. Un-auditing the count gives its 20 back at 800 into a
    // shortfall valued at 100 each: what is left is valued again, at the count's price, never
    // worth less than nothing, the issue taking out the difference less; un-auditing the issue
    // then brings back the 600 worth 24,000.
    void unauditUnderAnIssuePastStock()
    {
        QFETCH(double, issued);
        QFETCH(QString, left);
        QFETCH(QString, taken);
        PG_ENV;
        insertCount(con, QStringLiteral("PDD1"), {{QStringLiteral("M1"), QString(), 500, 500, 480, 480}});
        QCOMPARE(auditAnswer(QStringLiteral("PDD1"), true), QStringLiteral("done"));
        QCOMPARE(issue(con, QStringLiteral("LLD1"), issued, 100), QStringLiteral("done"));
        QVERIFY(stock(con).startsWith(QLatin1Char('-')));
        QCOMPARE(auditAnswer(QStringLiteral("PDD1"), false), QStringLiteral("done"));
        QCOMPARE(stock(con), left);
        auto r = con.exec(QStringLiteral("select fdblMoney from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = 'LLD1'"));
        QVERIFY(r.next());
        QCOMPARE(QString::number(r.value(0).toDouble()), taken);
        const QStringList breaches = testsupport::checkLedgerInvariants(con, {QStringLiteral("stock-value"), QStringLiteral("stock-movement-of-line")});
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(QLatin1Char('\n'))));
        QCOMPARE(auditAnswer(QStringLiteral("LLD1"), false, QStringLiteral("LLD")), QStringLiteral("done"));
        QCOMPARE(stock(con), QStringLiteral("600/24000"));
    }
};

TAVREL_TEST(MaterialCountAuditTest);
#include "MaterialCountAuditTest.moc"

// The sales return's audit function on PostgreSQL: returns of one delivery line add up, the note's
// open receivable and the customer's receivables on both bases follow the return (a return naming
// no note through its own open amount), un-audit takes everything back, and the note knows the
// return that blocks its un-audit.
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;

#define AUDIT_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    fixture(con)

namespace {
// An audited note N1 of customer C1 (100 at 2, open 200, due 2026-05-01) and three returns: R1
// and R2 of 10 and 5 of its line, R3 of 7 naming no note (settlement 2026-06-30).
void fixture(db::Connection &con)
{
    // The audits run on 2026-04-10: its period is there, so an un-audit of that day is allowed.
    con.execute(QStringLiteral("select ensure_account_periods(date '2026-04-10')"));
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3) "
        "  values ('N1', '已审核', 1, 'C1', '2026-04-01', '2026-05-01', 200, 200, 200);\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, fdblProductPrice, "
        "  Fdbl1, fstrWarehouseID, Fdblwidth) values ('N1', 1, 'CP1', '100*80', 100, 2, 200, 'W1', 0);\n"
        "insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fdatMakeDate, fdatJsdate, fstrSrcId, fdblBillMoney) values "
        "  ('R1', '未定', 0, 'C1', '2026-04-05', '2026-05-05', 'N1', 20), ('R2', '未定', 0, 'C1', '2026-04-06', '2026-05-06', 'N1', 10), "
        "  ('R3', '未定', 0, 'C1', '2026-04-07', '2026-06-30', '', 14);\n"
        "insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductStyle, fstr5, fdblProductQuantity, fdblWBMoney, "
        "  fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder, fstrckid) values "
        "  ('R1', 1, 'CP1', '100*80', 'K1', 10, 20, 2.91, 'N1', 1, ''), ('R2', 1, 'CP1', '100*80', '', 5, 10, 1.45, 'N1', 1, 'W9'), "
        "  ('R3', 1, 'CP1', '100*80', '', 7, 14, 2.03, '', null, 'W2');\n"));
}

int audit(db::Connection &con, const char *row, bool on, QString *answer = nullptr)
{
    auto r = con.exec(QStringLiteral("select returnstr, return_value from SP_CALC_ROW(:f, '202604', :n, 'admin', '2026-04-10')"),
                      {{"f", on ? QStringLiteral("1") : QStringLiteral("0")}, {"n", QString::fromLatin1(row)}});
    r.next();
    if (answer)
        *answer = r.value(0).toString();
    return r.value(1).toInt();
}

double value(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toDouble() : -1;
}

// QMYS and DQYS of C1 on a basis as of a day.
QList<double> receivable(db::Connection &con, const char *basis, const char *day)
{
    auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail('C1', :d, :b)"),
                      {{"d", QString::fromLatin1(day)}, {"b", QString::fromUtf8(basis)}});
    r.next();
    return {r.value(0).toDouble(), r.value(1).toDouble()};
}
} // namespace

class ReturnAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void returnsOfOneLine()
    {
        AUDIT_ENV;
        const QString returned = QStringLiteral("select Fdblwidth from OWarehouseDetail where CKD = 'N1' and fintOrder = 1");
        const QString open = QStringLiteral("select fdblwq2 from OWarehouseMaster where CKD = 'N1'");
        QCOMPARE(audit(con, "R1", true), 0);
        QCOMPARE(audit(con, "R2", true), 0);
        QCOMPARE(value(con, returned), 15.0);
        QCOMPARE(value(con, open), 170.0);
        QCOMPARE(value(con, QStringLiteral("select sum(fdblSl) from Kcgl_CalcCPKc where fstrBillType = 'ROW'")), 15.0);
        QCOMPARE(value(con, QStringLiteral("select count(*) from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrOhID = 'W1' "
                                           "and fstrDefine = 'K1' and fstrCustomerID = 'C1'")),
                 1.0); // R1 names no warehouse: its delivery line's
        QCOMPARE(value(con, QStringLiteral("select count(*) from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrOhID = 'W9'")), 1.0);
        QString answer;
        QCOMPARE(audit(con, "R1", true, &answer), 1);
        QCOMPARE(answer, QStringLiteral("单据已审核"));
        auto blocker = con.exec(QStringLiteral("select row_blocks_note('N1')"));
        QVERIFY(blocker.next());
        QCOMPARE(blocker.value(0).toString().trimmed(), QStringLiteral("R1"));

        QCOMPARE(audit(con, "R1", false), 0);
        QCOMPARE(value(con, returned), 5.0);
        QCOMPARE(value(con, open), 190.0);
        QCOMPARE(value(con, QStringLiteral("select count(*) from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrBillNo = 'R1'")), 0.0);
        QCOMPARE(audit(con, "R1", false, &answer), 1);
        QCOMPARE(answer, QStringLiteral("单据未审核"));
        QCOMPARE(audit(con, "R1", true), 0);
        QCOMPARE(value(con, returned), 15.0);
        QCOMPARE(value(con, open), 170.0);
    }

    // On the delivery-note basis a return of a note counts through the note, one naming no note
    // through its own open amount (due by its settlement date); the invoice basis is unmoved.
    void receivablesOnBothBases()
    {
        AUDIT_ENV;
        const QList<double> byNote = receivable(con, "送货单", "2026-05-31");
        const QList<double> byInvoice = receivable(con, "销售发票", "2026-05-31");
        QCOMPARE(byNote, (QList<double>{200, 200}));
        QCOMPARE(audit(con, "R1", true), 0);
        QCOMPARE(audit(con, "R3", true), 0);
        QCOMPARE(value(con, QStringLiteral("select fdblwq2 from ReOWarehouseMaster where ROW = 'R3'")), -14.0);
        QCOMPARE(value(con, QStringLiteral("select fdblwq2 from ReOWarehouseMaster where ROW = 'R1'")), 0.0);
        QCOMPARE(receivable(con, "送货单", "2026-05-31"), (QList<double>{166, 180})); // R3 not due before June 30
        QCOMPARE(receivable(con, "送货单", "2026-06-30"), (QList<double>{166, 166}));
        QCOMPARE(receivable(con, "销售发票", "2026-05-31"), byInvoice);
        QCOMPARE(audit(con, "R3", false), 0);
        QCOMPARE(audit(con, "R1", false), 0);
        QCOMPARE(receivable(con, "送货单", "2026-05-31"), byNote);
        QCOMPARE(value(con, QStringLiteral("select fdblwq2 from ReOWarehouseMaster where ROW = 'R3'")), 0.0);
    }

    void approvalFigures_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<double>("price"); // of R1's line; its delivery line N1/1 and the newest sale are at 2
        QTest::addColumn<QString>("basis"); // the receivables basis option, empty for the invoices
        QTest::addColumn<bool>("asks");
        const QString delivery = QStringLiteral("偏离送货单价格(%)");
        const QString recent = QStringLiteral("偏离最近销售价(%)");
        const QString credit = QStringLiteral("偏离信用限额(元)");
        const QString above = QStringLiteral("大于");
        QTest::newRow("delivery price 10% off") << delivery << above << "5" << 2.2 << QString() << true;
        QTest::newRow("delivery price 2.5% off") << delivery << above << "5" << 2.05 << QString() << false;
        QTest::newRow("recent price 10% off") << recent << above << "5" << 1.8 << QString() << true;
        QTest::newRow("recent price within") << recent << above << "5" << 2.0 << QString() << false;
        // C1 owes 200 on the notes' basis: 200 - 20 returned - 100 limit = 80 over; nothing on
        // the invoices' basis.
        QTest::newRow("credit limit, notes' basis") << credit << above << "50" << 2.0 << QStringLiteral("送货单") << true;
        QTest::newRow("credit limit, invoices' basis") << credit << above << "0" << 2.0 << QString() << false;
    }
    // A model on the figures a delivery note supplies applies to a return by the return's own
    // figures: it hands the return to approval or lets it be audited, never stops it.
    void approvalFigures()
    {
        AUDIT_ENV;
        QFETCH(QString, item);
        QFETCH(QString, comparison);
        QFETCH(QString, bound);
        QFETCH(double, price);
        QFETCH(QString, basis);
        QFETCH(bool, asks);
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney, fbitProperty1) "
                                   "values ('C1', '客户一', 100, 0)"));
        if (!basis.isEmpty())
            con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :b)"), {{"b", basis}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update ReOWarehouseDetail set fdblProductPrice = :p where ROW = 'R1'"), {{"p", price}});
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellTuiHuo, FbitChoose1, FstrItem1, "
                                   "FstrCode1, FstrValue1) values ('M1', '退货审批', 1, 1, 1, :i, :o, :v)"),
                    {{"i", item}, {"o", comparison}, {"v", bound}});
        QString answer;
        QCOMPARE(audit(con, "R1", true, &answer), 0);
        QCOMPARE(answer, asks ? QStringLiteral("[M1]退货审批|") : QString());
        QCOMPARE(value(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from ReOWarehouseMaster where ROW = 'R1'")),
                 asks ? 0.0 : 1.0);
    }
};

TAVREL_TEST(ReturnAuditTest);
#include "ReturnAuditTest.moc"

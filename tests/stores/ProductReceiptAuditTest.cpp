/*
 * Checks that auditing a finished-goods receipt (bill type PKD) books its product movements and
 * moves the ticket's received quantity, and that un-audit reverses both. Each test opens a scratch
 * database, builds a Session on it, seeds ticket G1, then inserts receipts straight into the
 * tables. Bills go through RunBillAudit by way of audit(), and the outcome is read back with SQL
 * from WorkbillProduct, Kcgl_CalcCPKc or Kcgl_pkd_View. The Session has to exist before the
 * receipts are inserted, because insertReceipt reads the login date and the edition from global
 * state.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// Holds the process-wide state that the audit and the helpers read: common connection, edition,
// login and period. Declared after the scratch database in each test, it is destroyed first, so
// the global connection pointer is cleared while the database still exists.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The engine decides the edition, SQLite running as simple and PostgreSQL as full.
        // insertReceipt picks its column names by this, so it must be set before a receipt is
        // written.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // The period key is the year and month of the login date, so 5 March 2024 gives "202403".
        // audit() passes it on as the request's period.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        // Installs the receipt's own rules, which the calls to RunBillAudit in these tests rely
        // on.
        productreceipt::InstallProductReceiptRules();
    }
    ~Session()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// Ticket G1 makes 1000 of product P1 (size A4) for customer C1, on its lines 1 and 3 (the
// audit books against the lowest line of a product and size); line 2 is product P2.
void seedTicket(db::Connection &con)
{
    // The ticket is stored as audited already, since a receipt against an unaudited ticket is
    // refused at audit.
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck) values ('G1', 1)"));
    for (const auto &[order, product] : {std::pair{1, "P1"}, std::pair{2, "P2"}, std::pair{3, "P1"}})
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fdblProductQuantity, Fdbl1, Fdbl3, Fdbl7) values "
                                   "('G1', :o, :p, '彩盒', 'A4', 1000, 0, 0, 0)"),
                    {{QStringLiteral("o"), order}, {QStringLiteral("p"), QString::fromLatin1(product)}});
}

// A receipt of the given quantities of P1 from ticket G1, in the columns of the engine's edition.
void insertReceipt(db::Connection &con, const QString &no, const QList<double> &qty)
{
    // The receipt starts open: fbitIsCheck is 0 and the state text is 未定. Only a later audit()
    // call books it.
    con.execute(QStringLiteral("insert into ProductIWMaster (PKD, Fstr1, Fstr2, fstrWorkRatio, fbitIsCheck, fdatMakeDate, "
                               "fdatCheckDate, fstrMakePerson) values (:no, 'S1', '张三', '未定', 0, :d, :d, '测试员')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    // The two editions keep customer code, customer name and quantity under different column names
    // in ProductIWDetail. The three placeholders in the insert are filled to match, while the
    // bound values stay the same.
    const bool simple = IsSimpleEdition();
    for (int i = 0; i < qty.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ProductIWDetail (PKD, fintOrder, %1, %2, %3, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fstrProductUnit, fdblProductPrice, fdblProductMoney, fstr1, "
                                   "fstrWarehouseID) values (:no, :o, 'C1', '客户一', :q, 'P1', '彩盒', 'A4', '个', 0.5, :m, "
                                   "'G1', '02')")
                        .arg(simple ? QStringLiteral("fddstr2") : QStringLiteral("fstr2"),
                             simple ? QStringLiteral("fdstr3") : QStringLiteral("fstr3"),
                             simple ? QStringLiteral("fddblProductQuantity") : QStringLiteral("fdblProductQuantity")),
                    {{QStringLiteral("no"), no}, {QStringLiteral("o"), i + 1}, {QStringLiteral("q"), qty[i]},
                     {QStringLiteral("m"), qty[i] * 0.5}});
    // A line without a product books nothing.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ProductIWDetail (PKD, fintOrder) values (:no, :o)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("o"), qty.size() + 1}});
}

// Audits (on) or un-audits (off) a receipt and returns 0 on success. A refusal may come as a
// nonzero return value or as a DbError, which is turned into -1, so callers test for "not 0" and
// need not tell the two apart.
int audit(const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("PKD");
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("ProductIWMaster");
    r.stateField = QStringLiteral("fstrWorkRatio");
    try {
        return RunBillAudit(r).returnValue;
    } catch (const db::DbError &) {
        return -1;
    }
}

// The received quantity of ticket G1's lines, "1:x 2:y 3:z".
QString received(db::Connection &con)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, coalesce(Fdbl1, 0) from WorkbillProduct where GZD = 'G1' order by fintOrder"));
    while (r.next())
        out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toDouble());
    return out.join(u' ');
}

// "order:quantity:money:customer:warehouse" of a receipt's product movements.
QStringList movements(db::Connection &con, const QString &no)
{
    QStringList out;
    // Ordered by line, so that the list can be compared with an expected one position by position.
    auto r = con.exec(QStringLiteral("select fintOrder, fdblSl, fdblMoney, fstrCustomerID, fstrOhID from Kcgl_CalcCPKc "
                                     "where fstrBillType = 'PKD' and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("no"), no}});
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toDouble())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toString().trimmed(), r.value(4).toString().trimmed());
    return out;
}

} // namespace

class ProductReceiptAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void auditCycle_data() { testsupport::addEngineRows(); }
    // Audit books the products in and sets the ticket line's received quantity; un-audit takes
    // both back; auditing again gives what one audit gave; a second receipt adds to the first.
    void auditCycle()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedTicket(con);
        insertReceipt(con, QStringLiteral("K1"), {600, 100});
        const QStringList moves{QStringLiteral("1:600:300:C1:02"), QStringLiteral("2:100:50:C1:02")};
        QCOMPARE(audit(QStringLiteral("K1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("K1")), moves);
        QCOMPARE(received(con), QStringLiteral("1:700 2:0 3:0"));
        QVERIFY(audit(QStringLiteral("K1"), true) != 0); // audited already: nothing more
        QCOMPARE(received(con), QStringLiteral("1:700 2:0 3:0"));
        QCOMPARE(audit(QStringLiteral("K1"), false), 0);
        QVERIFY(movements(con, QStringLiteral("K1")).isEmpty());
        QCOMPARE(received(con), QStringLiteral("1:0 2:0 3:0"));
        QCOMPARE(audit(QStringLiteral("K1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("K1")), moves);
        insertReceipt(con, QStringLiteral("K2"), {250});
        QCOMPARE(audit(QStringLiteral("K2"), true), 0);
        QCOMPARE(received(con), QStringLiteral("1:950 2:0 3:0"));
        // Un-audit must subtract only K1's share: 950 - 700 leaves the 250 of K2. Resetting the
        // line to 0 would pass the earlier single-receipt check but fail here.
        QCOMPARE(audit(QStringLiteral("K1"), false), 0);
        QCOMPARE(received(con), QStringLiteral("1:250 2:0 3:0"));
        // The product ledger holds what the audited receipt brought in.
        QCOMPARE(QueryFloat(QStringLiteral("select sum(fdblSl) as s from Kcgl_CalcCPKc where fstrProductID = 'P1'"),
                            QStringLiteral("s")),
                 250.0);
    }

    void takingBackBelowDelivered_data() { testsupport::addEngineRows(); }
    // Ticket G1 has P1 on lines 1 and 3, the received kept on line 1: once more came in than line
    // 1 makes, line 1 proposes nothing (not a quantity below zero). A receipt taking goods back
    // may not leave less received than audited notes delivered; one down to it is taken.
    void takingBackBelowDelivered()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedTicket(con);
        insertReceipt(con, QStringLiteral("K1"), {1500});
        QCOMPARE(audit(QStringLiteral("K1"), true), 0);
        QCOMPARE(received(con), QStringLiteral("1:1500 2:0 3:0"));
        // 1000 to make less 1500 received would be -500; the proposal stops at 0.
        QCOMPARE(productreceipt::ProposedQuantity(1000, QueryFloat(QStringLiteral("select Fdbl1 as r from WorkbillProduct "
                                                                                   "where GZD = 'G1' and fintOrder = 1"),
                                                                    QStringLiteral("r"))),
                 0.0);
        // The note is written as audited directly, without running its audit, so it counts as
        // delivered but books no movements of its own.
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck) values ('N1', 1)"));
        // The expected results below need both quantities counted as delivered: 1100 plus the 100
        // in fstrobligate2 makes 1200.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fdblProductQuantity, fstrobligate2, fstrSrcType, FstrSrcId) "
                                   "values ('N1', 1, 'P1', '彩盒', 'A4', 1100, 100, 'GZD', 'G1')"));
        // 1500 - 400 would leave 1100, below the 1200 delivered, so the audit is refused and
        // neither the ticket nor the movements change.
        insertReceipt(con, QStringLiteral("K2"), {-400});
        QVERIFY(audit(QStringLiteral("K2"), true) != 0);
        QCOMPARE(received(con), QStringLiteral("1:1500 2:0 3:0"));
        QVERIFY(movements(con, QStringLiteral("K2")).isEmpty());
        // 1500 - 300 leaves exactly 1200, the lowest amount allowed.
        insertReceipt(con, QStringLiteral("K3"), {-300});
        QCOMPARE(audit(QStringLiteral("K3"), true), 0);
        QCOMPARE(received(con), QStringLiteral("1:1200 2:0 3:0"));
    }

    void receiptView_data() { testsupport::addEngineRows(); }
    // The receipt lists read the customer, ticket and quantities under the view's own names.
    void receiptView()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seedTicket(con);
        insertReceipt(con, QStringLiteral("K1"), {600});
        // One query serves both editions: the view gives the same column names even where the full
        // edition's table uses fstr2, fstr3 and fdblProductQuantity.
        auto r = con.exec(QStringLiteral("select fddstr2, fdstr3, fdstr1, fddblProductQuantity from Kcgl_pkd_View "
                                         "where PKD = 'K1' and fintOrder = 1"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("C1"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("客户一"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("G1"));
        QCOMPARE(r.value(3).toDouble(), 600.0);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
TAVREL_TEST(ProductReceiptAuditTest);
#include "ProductReceiptAuditTest.moc"

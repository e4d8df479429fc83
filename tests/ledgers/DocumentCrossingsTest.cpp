#include "core/BillAudit.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/DemoDays.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;

namespace {

// The profit analysis's bills of this month, numbered by the counter as the demo was made: its
// moon-cake ticket is the one its crew's bonus names, its finished-goods receipt ("PKD") and its
// delivery note ("CKD") the ones made from that ticket. Any other value stays as it is.
QString profitBill(db::Connection &con, const QString &kind)
{
    const QString ticket = QStringLiteral("(select fstrFKD from StockSettleMaster where fstrBillType = '员工' and fstrMemo = '机台班组赶货奖金')");
    QString sql;
    if (kind == QLatin1String("PKD"))
        sql = QStringLiteral("select PKD from ProductIWDetail where trim(fstr1) = %1").arg(ticket);
    else if (kind == QLatin1String("CKD"))
        sql = QStringLiteral("select CKD from OWarehouseDetail where fstrSrcType = 'GZD' and FstrSrcId = %1").arg(ticket);
    else
        return kind;
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toString() : QString();
}
// The moon-cake ticket's bills, of the demo's first month of bills (23 months back).
QString ticketMonths(const char *prefix, const char *serial)
{
    return testsupport::demoNo(QString::fromLatin1(prefix), -23, QString::fromLatin1(serial));
}

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

double money(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    return std::round(scalar(con, sql, params).toDouble() * 100) / 100;
}

// The documents of the demo company on today's date, as a person working today audits them.
class Books
{
public:
    explicit Books(db::Connection &con) : m_con(con), m_day(QDate::currentDate())
    {
        schema::ensureAccountPeriods(m_con, m_day);
        // The demo's approval models would hold the money bills for approval: these tests are
        // about what the audits write, not about who approves.
        if (m_con.dialect() == db::Dialect::PostgreSQL)
            m_con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        m_held = testsupport::LedgerFindings(testsupport::checkLedgerInvariants(m_con));
    }

    // "done", or the refusal the audit gave.
    QString audit(const QString &type, const QString &no, bool on)
    {
        BillAuditRequest req;
        req.billType = type;
        req.billNo = no;
        req.flag = on ? QStringLiteral("1") : QStringLiteral("0");
        req.periodId = m_day.toString(QStringLiteral("yyyyMM"));
        req.checkPerson = QStringLiteral("Admin");
        req.checkDate = m_day;
        try {
            const BillAuditResult res = plant::AuditBill(m_con, req);
            if (res.returnValue == 0 && !res.answer.isEmpty())
                return QStringLiteral("held for approval: ") + res.answer;
            return res.returnValue == 0 ? QStringLiteral("done") : res.answer;
        } catch (const db::DbError &e) {
            return e.message();
        }
    }

    // What the invariant check finds that the demo company did not hold already.
    QStringList newFindings() { return m_held.advance(testsupport::checkLedgerInvariants(m_con)); }

    void option(const QString &name, const QString &value)
    {
        m_con.execute(QStringLiteral("delete from CodeRuls where ProjName = :n"), {{QStringLiteral("n"), name}});
        m_con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:n, :v)"),
                      {{QStringLiteral("n"), name}, {QStringLiteral("v"), value}});
    }

    // A receipt ("SKD") or payment ("FKD") of party made today: its lines "type|source|amount|matched",
    // paid in cash (cash: the money; advance: an advance bill of that amount).
    void settle(bool receipt, const QString &no, const QString &party, const QStringList &lines, double cash, bool advance = false)
    {
        const QVariantMap head{{QStringLiteral("no"), no},
                               {QStringLiteral("p"), party},
                               {QStringLiteral("m"), cash},
                               {QStringLiteral("fk"), advance ? 1 : 0},
                               {QStringLiteral("adv"), advance ? cash : 0.0},
                               {QStringLiteral("d"), QDateTime(m_day, QTime(9, 0))}};
        if (receipt)
            m_con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstr1, fbitFk, fdbl1, "
                                         "fdbl3, fdbl4, fdblRMBHL, fdblBillMoney, fstrMakePerson, fdatMakeDate) values (:no, '客户', "
                                         ":p, '未定', :fk, :m, :adv, :adv, 1, :m, 'Admin', :d)"),
                          head);
        else
            m_con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrManualID, fstrFeeType, "
                                         "fbitFk, fdbl1, fdbl3, fdbl4, fdblRMBHL, fdblBillMoney, fstrMakePerson, fdatMakeDate) "
                                         "values (:no, '供应商', :p, '未定', '货款', :fk, :m, :adv, :adv, 1, :m, 'Admin', :d)"),
                          head);
        int order = 0;
        for (const QString &l : lines) {
            const QStringList f = l.split(u'|');
            const QVariantMap v{{QStringLiteral("no"), no},
                                {QStringLiteral("o"), ++order},
                                {QStringLiteral("k"), f.value(0)},
                                {QStringLiteral("s"), f.value(1)},
                                {QStringLiteral("a"), f.value(2).toDouble()},
                                {QStringLiteral("x"), f.value(3)}};
            if (receipt)
                m_con.execute(QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney, fstrMemo) "
                                             "values (:no, :o, :k, :s, :a, :x)"),
                              v);
            else
                m_con.execute(QStringLiteral("insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney, fstr1) "
                                             "values (:no, :o, :k, :s, :a, :x)"),
                              v);
        }
        if (cash != 0)
            m_con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, "
                                         "CwOutMoney, fstrMakePerson, fstr1) values (:no, :d, :p, '现金', '', '', :in, :out, 'Admin', '0')"),
                          {{QStringLiteral("no"), no},
                           {QStringLiteral("d"), QDateTime(m_day, QTime(9, 0))},
                           {QStringLiteral("p"), party},
                           {QStringLiteral("in"), receipt ? cash : 0.0},
                           {QStringLiteral("out"), receipt ? 0.0 : cash}});
    }

    QDate day() const { return m_day; }

private:
    db::Connection &m_con;
    QDate m_day;
    testsupport::LedgerFindings m_held;
};

#define NEED_PG()                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                                                   \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Books books(con)

} // namespace

// Where two documents of the demo company meet: an un-audit keeps what another document wrote
// onto its bill, or refuses; a follow-up takes no more than its source holds; the open amounts
// stay within 0 and the bill's amount while every report keeps one figure.
class DocumentCrossingsTest : public QObject
{
    Q_OBJECT
private slots:
    // An advance applied to a purchase invoice and a hand change of its open amount both keep the
    // invoice audited: an un-audit and audit again would set the open amount back to the whole.
    void purchaseInvoiceKeepsWhatWasWrittenOntoIt()
    {
        NEED_PG();
        books.option(QStringLiteral("YbszCbm10"), u8("采购发票"));
        // This month's paper invoice of the demo, found by its memo (its number is the counter's).
        const QString cfd = scalar(con, u8("select CFD from Cggl_CgglFareMaster where fstrMemo = '本月发票'")).toString().trimmed();
        QVERIFY(!cfd.isEmpty());
        const QVariantMap no{{QStringLiteral("no"), cfd}};
        const QString open = QStringLiteral("select fdblwqje1 from Cggl_CgglFareMaster where CFD = :no");
        const QString supplier = scalar(con, QStringLiteral("select trim(fstrSupplyID) from Cggl_CgglFareMaster where CFD = :no"), no)
                                     .toString();
        QVERIFY(!supplier.isEmpty());
        QCOMPARE(money(con, open, no), 2131.33);

        books.settle(false, QStringLiteral("FKD209912000001"), supplier, {}, 500, true);
        QCOMPARE(books.audit(QStringLiteral("FKD"), QStringLiteral("FKD209912000001"), true), QStringLiteral("done"));
        books.settle(false, QStringLiteral("FKD209912000002"), supplier,
                     {u8("预付款|FKD209912000001|200|") + cfd}, 0);
        QCOMPARE(books.audit(QStringLiteral("FKD"), QStringLiteral("FKD209912000002"), true), QStringLiteral("done"));
        QCOMPARE(money(con, open, no), 1931.33);

        QCOMPARE(books.audit(QStringLiteral("CFD"), cfd, false), u8("单据已被付款单调用,不能消审,请先消审付款单号：FKD209912000002"));
        QCOMPARE(money(con, open, no), 1931.33);
        QCOMPARE(books.newFindings(), QStringList());

        // The application taken back, a hand change of the open amount holds the invoice alike.
        QCOMPARE(books.audit(QStringLiteral("FKD"), QStringLiteral("FKD209912000002"), false), QStringLiteral("done"));
        QCOMPARE(money(con, open, no), 2131.33);
        const QString alter = QStringLiteral("select SP_Cggl_Opr_AlterWq('采购发票', :s, :je, :no, :d, 'Admin')");
        con.execute(alter, {{QStringLiteral("s"), supplier}, {QStringLiteral("je"), QStringLiteral("2000")}, {QStringLiteral("no"), cfd},
                            {QStringLiteral("d"), books.day().toString(Qt::ISODate)}});
        QCOMPARE(books.audit(QStringLiteral("CFD"), cfd, false), u8("单据已付款,不能消审"));
        QCOMPARE(money(con, open, no), 2000.0);
        QCOMPARE(books.newFindings(), QStringList());

        con.execute(alter, {{QStringLiteral("s"), supplier}, {QStringLiteral("je"), QStringLiteral("2131.33")},
                            {QStringLiteral("no"), cfd}, {QStringLiteral("d"), books.day().toString(Qt::ISODate)}});
        QCOMPARE(books.audit(QStringLiteral("CFD"), cfd, false), QStringLiteral("done"));
        QCOMPARE(books.audit(QStringLiteral("CFD"), cfd, true), QStringLiteral("done"));
        QCOMPARE(money(con, open, no), 2131.33);
    }

    void receiptWhoseGoodsShippedStaysAudited_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("pkd");
        QTest::addColumn<QString>("note"); // a note of the ticket's goods to add and audit first, else empty
        QTest::addColumn<QString>("blocker");
        // The note the demo pushed from the receipt's card names the ticket, not the receipt.
        QTest::newRow("postgres: the receipt's own push") << int(db::Dialect::PostgreSQL) << "PKD" << QString() << "CKD";
        // The demo's note made from the ticket delivered 2000 of the 3000 received.
        QTest::newRow("postgres: a note from the ticket") << int(db::Dialect::PostgreSQL) << ticketMonths("PKD", "000001") << QString()
                                                          << ticketMonths("CKD", "000001");
        QTest::newRow("sqlite: a note from the ticket") << int(db::Dialect::SQLite) << ticketMonths("PKD", "000001") << "CKD209912000001"
                                                        << "CKD209912000001";
    }
    // A finished-goods receipt whose goods an audited delivery note delivered keeps its un-audit
    // refused, whichever road the note came by; the ticket keeps what it received.
    void receiptWhoseGoodsShippedStaysAudited()
    {
        QFETCH(QString, pkd);
        QFETCH(QString, note);
        QFETCH(QString, blocker);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        pkd = profitBill(con, pkd);
        blocker = profitBill(con, blocker);
        QVERIFY(!pkd.isEmpty() && !blocker.isEmpty());
        Books books(con);
        const QVariantMap no{{QStringLiteral("no"), pkd}};
        const QString received = QStringLiteral(
            "select sum(coalesce(w.Fdbl1, 0)) from WorkbillProduct w where w.GZD in (select trim(d.fstr1) from ProductIWDetail d "
            "where d.PKD = :no)");
        if (!note.isEmpty()) {
            // The ticket's goods delivered by a note made from the ticket.
            const QVariantMap v{{QStringLiteral("no"), note}, {QStringLiteral("pkd"), pkd},
                                {QStringLiteral("d"), QDateTime(books.day(), QTime(9, 0))}};
            con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrMakePerson, fdatMakeDate, "
                                       "fstrCustomerID, fdblBillMoney, fdblwq2, fdblwq3) select :no, '未定', 0, 'Admin', :d, "
                                       "coalesce(fddstr2, fstr2), fdblProductMoney, 0, 0 from ProductIWDetail where PKD = :pkd and fintOrder = 1"),
                        v);
            con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                       "fdblProductQuantity, fdblProductPrice, fdblProductMoney, Fdbl1, fstrSrcType, FstrSrcId, "
                                       "FstrSrcOrder, Fdblwidth) select :no, 1, fstrProductID, fstrProductName, fstrProductStyle, "
                                       "coalesce(fddblProductQuantity, fdblProductQuantity), fdblProductPrice, fdblProductMoney, "
                                       "fdblProductMoney, 'GZD', trim(fstr1), '1', 0 from ProductIWDetail where PKD = :pkd and fintOrder = 1"),
                        v);
            QCOMPARE(books.audit(QStringLiteral("CKD"), note, true), QStringLiteral("done"));
        }
        const double before = scalar(con, received, no).toDouble();
        const QString stock = QStringLiteral("select coalesce(sum(fdblSl), 0) from Kcgl_CalcCPKc where fstrBillType = 'PKD' and fstrBillNo = :no");
        const double booked = scalar(con, stock, no).toDouble();
        QVERIFY(booked > 0);

        QCOMPARE(books.audit(QStringLiteral("PKD"), pkd, false), u8("单据已被送货单调用,不能消审,请先消审送货单号：") + blocker);
        QCOMPARE(scalar(con, received, no).toDouble(), before);
        QCOMPARE(scalar(con, stock, no).toDouble(), booked);
        QCOMPARE(books.newFindings(), QStringList());

        // The note taken back (one the test made: the demo's carry receipts and returns), the
        // receipt may go.
        if (!note.isEmpty()) {
            QCOMPARE(books.audit(QStringLiteral("CKD"), note, false), QStringLiteral("done"));
            QCOMPARE(books.audit(QStringLiteral("PKD"), pkd, false), QStringLiteral("done"));
            QCOMPARE(scalar(con, stock, no).toDouble(), 0.0);
        }
    }

    void salesReturnTakesNoMoreThanDelivered_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("answer");
        // The note's line delivered 2000; an audited return took 100 of them back.
        QTest::newRow("beyond what is left") << 1950.0 << u8("第1行的退货数量1950(连同已审核的退货共2050)超出送货单%1第1行的送货数量2000");
        QTest::newRow("all that is left") << 1900.0 << "done";
    }
    // A sales return takes back no more of a delivery line than it delivered less what audited
    // returns took back already.
    void salesReturnTakesNoMoreThanDelivered()
    {
        QFETCH(double, quantity);
        QFETCH(QString, answer);
        NEED_PG();
        const QString note = profitBill(con, QStringLiteral("CKD"));
        QVERIFY(!note.isEmpty());
        answer.replace(QStringLiteral("%1"), note);
        const QString returned = QStringLiteral("select Fdblwidth from OWarehouseDetail where CKD = '%1' and fintOrder = 1").arg(note);
        QCOMPARE(scalar(con, returned).toDouble(), 100.0);
        con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCustomerID, "
                                   "fstrCustomerName, fstrSrcId, fdblBillMoney, fdblwq2) values ('5209912000001', '未定', 0, 'Admin', :d, "
                                   "'KH0001', '深圳市美味食品有限公司', :n, :m, 0)"),
                    {{QStringLiteral("d"), QDateTime(books.day(), QTime(9, 0))}, {QStringLiteral("m"), quantity * 3}, {QStringLiteral("n"), note}});
        con.execute(QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, "
                                   "fstrSrcIdOrder) values ('5209912000001', 1, :item, '月饼礼盒', '200*150*80', :q, 3, "
                                   ":m, :m, 0, :n, 1)"),
                    {{QStringLiteral("q"), quantity}, {QStringLiteral("m"), quantity * 3}, {QStringLiteral("n"), note},
                     {QStringLiteral("item"), testsupport::demoItem(QStringLiteral("KH0001"), -23, 5, QStringLiteral("00001"))}});
        QCOMPARE(books.audit(QStringLiteral("ROW"), QStringLiteral("5209912000001"), true), answer);
        QCOMPARE(scalar(con, returned).toDouble(), answer == QLatin1String("done") ? 100 + quantity : 100.0);
        QCOMPARE(books.newFindings(), QStringList());
    }

    void returnOfAPaidBill_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::newRow("delivery-note basis") << u8("送货单");
        QTest::newRow("invoice basis") << u8("销售发票");
    }
    // A return of a delivery note that receipts cleared lowers the note's open amount as far as 0;
    // the rest stays open on the return, the customer's credit, and every report agrees. The
    // un-audit gives back only what the return took off. The purchase side alike.
    void returnOfAPaidBill()
    {
        QFETCH(QString, basis);
        NEED_PG();
        books.option(QStringLiteral("YbszCbm7"), u8("送货单"));
        books.option(QStringLiteral("YbszCbm10"), u8("采购入库"));
        const QString noteOpen = QStringLiteral(
            "select coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - coalesce(fdblBillMoney, 0) from OWarehouseMaster where CKD = '%1'")
                                     .arg(ticketMonths("CKD", "000001"));
        const double open = money(con, noteOpen);
        QVERIFY(open > 0);
        books.settle(true, QStringLiteral("SKD209912000001"), QStringLiteral("KH0001"),
                     {u8("送货单|%1|%2|").arg(ticketMonths("CKD", "000001")).arg(open, 0, 'f', 2)}, open);
        QCOMPARE(books.audit(QStringLiteral("SKD"), QStringLiteral("SKD209912000001"), true), QStringLiteral("done"));
        QCOMPARE(money(con, noteOpen), 0.0);
        // The basis the reports are asked on changes nothing of what the return writes.
        books.option(QStringLiteral("YbszCbm7"), basis);

        con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrCustomerID, "
                                   "fstrCustomerName, fstrSrcId, fdblBillMoney, fdblwq2) values ('5209912000002', '未定', 0, 'Admin', :d, "
                                   "'KH0001', '深圳市美味食品有限公司', :n, 35, 0)"),
                    {{QStringLiteral("d"), QDateTime(books.day(), QTime(10, 0))}, {QStringLiteral("n"), ticketMonths("CKD", "000001")}});
        con.execute(QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, "
                                   "fstrSrcIdOrder) values ('5209912000002', 1, :item, '月饼礼盒', '200*150*80', 10, 3.5, "
                                   "35, 35, 5.09, :n, 1)"),
                    {{QStringLiteral("n"), ticketMonths("CKD", "000001")},
                     {QStringLiteral("item"), testsupport::demoItem(QStringLiteral("KH0001"), -23, 5, QStringLiteral("00001"))}});
        QCOMPARE(books.audit(QStringLiteral("ROW"), QStringLiteral("5209912000002"), true), QStringLiteral("done"));
        const QString returnOpen = QStringLiteral("select fdblwq2 from ReOWarehouseMaster where ROW = '5209912000002'");
        QCOMPARE(money(con, noteOpen), 0.0);
        QCOMPARE(money(con, returnOpen), -35.0);
        QCOMPARE(books.newFindings(), QStringList());
        QCOMPARE(books.audit(QStringLiteral("ROW"), QStringLiteral("5209912000002"), false), QStringLiteral("done"));
        QCOMPARE(money(con, noteOpen), 0.0);
        QCOMPARE(money(con, returnOpen), 0.0);
        QCOMPARE(books.newFindings(), QStringList());

        // A purchase receipt paid whole, then one unit of its first line sent back.
        books.option(QStringLiteral("YbszCbm10"), basis == u8("送货单") ? u8("采购入库") : u8("采购发票"));
        auto r = con.exec(QStringLiteral(
            "select m.RKD, trim(m.fstrSupplyID), m.fdblwqJE1, d.fintOrder, d.fstrProductID, d.fdblProductPrice from IWarehouseMaster m "
            "join IWarehouseDetail d on d.RKD = m.RKD where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr4, '')) = '采购入库' "
            "and m.fdblwqJE1 > 0 and m.fdblwqJE1 = m.fdblwqJE2 and m.fdblwqJE1 = m.fdblBillMoney and d.fdblProductQuantity >= 1 "
            "and d.fdblProductPrice > 0 and trim(coalesce(d.fstrProductID, '')) <> '' "
            "and not exists (select 1 from REIWarehouseDetail x where trim(x.fstrSrcId) = m.RKD) order by m.RKD, d.fintOrder limit 1"));
        QVERIFY(r.next());
        const QString rkd = r.value(0).toString().trimmed(), supplier = r.value(1).toString();
        const double rkdOpen = r.value(2).toDouble(), price = r.value(5).toDouble();
        const int line = r.value(3).toInt();
        const QString product = r.value(4).toString();
        r.finish();
        books.option(QStringLiteral("YbszCbm10"), u8("采购入库"));
        books.settle(false, QStringLiteral("FKD209912000003"), supplier, {u8("采购入库|%1|%2|").arg(rkd).arg(rkdOpen, 0, 'f', 4)}, rkdOpen);
        QCOMPARE(books.audit(QStringLiteral("FKD"), QStringLiteral("FKD209912000003"), true), QStringLiteral("done"));
        books.option(QStringLiteral("YbszCbm10"), basis == u8("送货单") ? u8("采购入库") : u8("采购发票"));
        const QVariantMap v{{QStringLiteral("rkd"), rkd}, {QStringLiteral("s"), supplier}, {QStringLiteral("p"), product},
                            {QStringLiteral("l"), QString::number(line)}, {QStringLiteral("price"), price},
                            {QStringLiteral("d"), QDateTime(books.day(), QTime(10, 0))}};
        con.execute(QStringLiteral("insert into REIWarehouseMaster (RIW, fstr4, fbitIsCheck, fstrMakePerson, fdatMakeDate, fstrSupplyID, "
                                   "fstrSrcId, fdblBillMoney) values ('RIW209912000001', '未定', 0, 'Admin', :d, :s, :rkd, :price)"),
                    v);
        con.execute(QStringLiteral("insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdblProductQuantity, fdbl4, "
                                   "fdblProductPrice, fdblProductMoney, fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder) values "
                                   "('RIW209912000001', 1, :p, 1, 1, :price, :price, 0, :rkd, :l)"),
                    v);
        const QVariantMap no{{QStringLiteral("no"), rkd}};
        const QString receiptOpen = QStringLiteral("select fdblwqJE1 from IWarehouseMaster where RKD = :no");
        QCOMPARE(books.audit(QStringLiteral("RIW"), QStringLiteral("RIW209912000001"), true), QStringLiteral("done"));
        QCOMPARE(money(con, receiptOpen, no), 0.0);
        QCOMPARE(money(con, QStringLiteral("select fdblwq2 from REIWarehouseMaster where RIW = 'RIW209912000001'")),
                 -std::round(price * 100) / 100);
        QCOMPARE(books.newFindings(), QStringList());
        QCOMPARE(books.audit(QStringLiteral("RIW"), QStringLiteral("RIW209912000001"), false), QStringLiteral("done"));
        QCOMPARE(money(con, receiptOpen, no), 0.0);
        QCOMPARE(books.newFindings(), QStringList());
    }

    // A material issued below 0 (30 of a material never received, 150.00) is in the inventory
    // valuation as in the stock list, and its value counts in the total.
    void valuationKeepsNegativeBalances()
    {
        NEED_PG();
        books.option(QStringLiteral("YbszCbm4"), QStringLiteral("0"));
        const QString material = scalar(con, QStringLiteral(
            "select p.fstrProductID from Product p where not exists (select 1 from Kcgl_CalcKc k where k.fstrProductID = p.fstrProductID) "
            "and not exists (select 1 from StockInit i where i.fstrProductID = p.fstrProductID) order by 1 limit 1")).toString();
        QVERIFY(!material.isEmpty());
        const QString total = QStringLiteral("select coalesce(sum(qmje), 0) from SP_Final_Rpt_MatStorListCheck('', '', '', null)");
        const double before = money(con, total);
        const QVariantMap v{{QStringLiteral("m"), material}, {QStringLiteral("d"), QDateTime(books.day(), QTime(9, 0))}};
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fstrMakePerson, "
                                   "fstrWorkPeriod, fbitIsCheck) values ('LLD209912000001', '生产领料', 0, :d, 'Admin', '未定', 0)"),
                    v);
        con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductStyle, fdbl5, "
                                   "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName) "
                                   "values ('LLD209912000001', 1, :m, '', 30, 30, 5, 150, '01', '原料仓')"),
                    v);
        QCOMPARE(books.audit(QStringLiteral("LLD"), QStringLiteral("LLD209912000001"), true), QStringLiteral("done"));
        const QVariantMap m{{QStringLiteral("m"), material}};
        QCOMPARE(money(con, QStringLiteral("select sum(qmsl) from SP_Stor_Rpt_MatStorList(:m, '', '', null)"), m), -30.0);
        QCOMPARE(money(con, QStringLiteral("select sum(qmsl) from SP_Final_Rpt_MatStorListCheck(:m, '', '', null)"), m), -30.0);
        QCOMPARE(money(con, QStringLiteral("select sum(qmje) from SP_Final_Rpt_MatStorListCheck(:m, '', '', null)"), m), -150.0);
        QCOMPARE(money(con, total), before - 150);
    }

    void deleteOfABillInUse_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("made"); // a document made from the bill, when the demo has none
        QTest::addColumn<QString>("used"); // the bill number it names
        QTest::addColumn<QString>("refusal");
        // A ticket pushed from the demo's first order.
        QTest::newRow("order a ticket names")
            << "OperationMaster" << "YWD"
            << "insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck) values ('4209912000001', '未定', 0);\n"
               "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh) "
               "select '4209912000001', 1, min(YWD), '1' from OperationMaster;\n"
            << "select trim(p.fstrYWD) from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD "
               "join OperationMaster o on o.YWD = trim(p.fstrYWD) order by 1 limit 1"
            << u8("[YWD_IN_USE] 已被工单调用,不好删除");
        QTest::newRow("quotation an order names")
            << "BGJMaster" << "BGJ" << QString()
            << "select trim(d.fstr3) from OperationDetail d join OperationMaster o on o.YWD = d.YWD "
               "join BGJMaster b on b.BGJ = trim(d.fstr3) order by 1 limit 1"
            << u8("[BGJ_IN_USE] 已被订单调用,不好删除");
    }
    // What the document window refuses to delete, the server refuses to any caller.
    void deleteOfABillInUse()
    {
        QFETCH(QString, master);
        QFETCH(QString, key);
        QFETCH(QString, made);
        QFETCH(QString, used);
        QFETCH(QString, refusal);
        NEED_PG();
        if (!made.isEmpty())
            con.executeScript(made);
        const QString no = scalar(con, used).toString();
        QVERIFY(!no.isEmpty());
        const QVariantMap p{{QStringLiteral("n"), no}};
        // Open, so the rule refusing it is the follow-up's (an audited bill is refused as audited first).
        testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :n").arg(master, key), p);
        QString raised;
        try {
            con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(master, key), p);
        } catch (const db::DbError &e) {
            raised = e.message();
        }
        QVERIFY2(raised.startsWith(refusal), qPrintable(raised));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from %1 where %2 = :n").arg(master, key), p).toInt(), 1);
    }
};

TAVREL_TEST(DocumentCrossingsTest);
#include "DocumentCrossingsTest.moc"

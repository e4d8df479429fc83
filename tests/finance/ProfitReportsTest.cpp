// The profit and cost analyses: one job ticket's figures worked by hand (sales less returns,
// requisitions less returns, an outsourcing receipt, a staff payment, common fees shared by amount
// and by area, open-item alterations in and out of the profit), the apportioned fees and the
// alterations adding up to what the tickets took; the windows opened and driven as a user does:
// the area columns of the actual cost by the sharing rule (also after "设置"), the customer-name
// filter, the statistics dialog and its grouping windows with their detail drill, the adjustment
// column and menu by option, and the bills a fee or an alteration opens.
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Profit_ListRepUnt.h"
#include "finance/Finan_Profit_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <tuple>

using testsupport::ScratchDb;

#define SERVER_DB                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con()

namespace {
const QString T1 = QStringLiteral("4202506000001");
const QString T2 = QStringLiteral("4202506000002");

// Customer C1 (category 直接客户, salesman 李明), tickets T1 and T2 finished in June 2025 and an
// open T3. Sales: delivery note CKD…1, T1's line 1130 with 130 tax, T2's 565 with 65 tax; a return
// of 113 (13 tax) from T1's line. T1: requisition 300 less a material return of 50, outsourcing
// receipt 117 (17 tax), staff payment 80. Common fees of June: fee invoice 厂房租金 300.01 and a
// requisition of 31 naming no ticket. Parts: T1 sheet area 3, corrugated 1; T2 sheet area 1,
// corrugated 3. The note's open amount was altered from 1695 to 1595.
const QStringList kFixture = {
    QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0009', '直接客户', 'KH')"),
    QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName, Fstrobligate2, fstrProperty1) values ('C1', '0009', '客户一', '李明', '长期客户')"),
    QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatMakeDate, fdatCheckDate, fstrCustomerid, fstrCustomerName, fdbl1) values  ('4202506000001', '已审核', 1, '2025-06-01', '2025-06-10', 'C1', '客户一', 1200),  ('4202506000002', '已审核', 1, '2025-06-02', '2025-06-12', 'C1', '客户一', 300),  ('4202506000003', '未定', 0, '2025-06-03', null, 'C1', '客户一', 0)"),
    QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fstrproductUnit, FdblProductMoney, fstrCustomerName) values  ('4202506000001', 1, 'CP1', '彩盒', 1000, '只', 2000, '客户一'), ('4202506000001', 2, 'CP2', '说明书', 1000, '张', 1000, '客户一'),  ('4202506000002', 1, 'CP1', '彩盒', 500, '只', 1000, '客户一')"),
    QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl2, fdbl3) values ('4202506000001', 1, '盒身', 2, 1), ('4202506000001', 2, '说明书', 1, 0), ('4202506000002', 1, '盒身', 1, 3)"),
    QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, fdblBillMoney) values ('CKD202506000001', '已审核', 1, 'C1', '客户一', '2025-06-08', 1695)"),
    QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductMoney, Fdbl1, Fdbljs, fdbl3, fstrSrcType, FstrSrcId) values  ('CKD202506000001', 1, 'CP1', 1130, 1130, 130, 130, 'GZD', '4202506000001'),  ('CKD202506000001', 2, 'CP1', 565, 565, 65, 65, 'GZD', '4202506000002')"),
    QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fdatMakeDate, fdblBillMoney) values ('5202506000001', '已审核', 1, 'C1', '2025-06-09', 113)"),
    QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder) values ('5202506000001', 1, 'CP1', 113, 113, 13, 'CKD202506000001', 1)"),
    QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fstrMakePerson, fbitIsCheck, fstrMemo) values  ('LLD202506000001', '生产领料', 0, '2025-06-04', '测试员', 1, ''), ('LLD202506000002', '生产退料', 1, '2025-06-05', '测试员', 1, ''),  ('LLD202506000003', '生产领料', 0, '2025-06-06', '测试员', 1, '车间耗材')"),
    QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductMoney, fstr1, fdblProductQuantity) values ('LLD202506000001', 1, 'M1', 300, '4202506000001', 100),  ('LLD202506000002', 1, 'M1', 50, '4202506000001', null), ('LLD202506000003', 1, 'M2', 31, '', 5)"),
    QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fdblSl, fdblMoney) values  ('LLD', 'LLD202506000001', 1, '2025-06-04', 'M1', -100, -300), ('LLD', 'LLD202506000002', 1, '2025-06-05', 'M1', 10, 50),  ('LLD', 'LLD202506000003', 1, '2025-06-06', 'M2', -5, -31)"),
    QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fdatMakeDate, fdblBillMoney, fstrMakePerson) values ('RKD202506000001', '发外入库', 1, '2025-06-07', 117, '测试员')"),
    QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductMoney, fdblslRMBMoney) values ('RKD202506000001', 1, '4202506000001', 117, 17)"),
    QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrFKD, fdblBillMoney, fbitIsCheck, fdatMakeDate) values ('FKD202506000001', '员工', '4202506000001', 80, 1, '2025-06-09')"),
    QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstr1, fstrfyname, fdbl9, fdblBillMoney, fbitIsCheck, fdatMakeDate, fstrMakePerson, fstrMemo) values ('CFD202506000001', '费用', '厂房租金', 300.01, 300.01, 1, '2025-06-05', '测试员', '六月')"),
    QStringLiteral("insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate, fstrUser) values ('应收', '送货单', 'C1', 'CKD202506000001', 1695, 1595, '2025-06-15', '测试员')"),
    // The materials' opening stock, worth more than what is issued of them.
    QStringLiteral("insert into StockInit (FSTRPRODUCTID, fdblQcsl, fdblQcje) values ('M1', 200, 600), ('M2', 10, 62)")};

void seed(db::Connection &con)
{
    // The fixture stands bills audited with their lines: on the audit road.
    for (const QString &s : kFixture)
        testsupport::executeOnAuditRoad(con, s);
}

QStringList column(db::DataSet *ds, const char *field)
{
    QStringList out;
    if (!ds || !ds->isActive())
        return out;
    for (ds->first(); !ds->eof(); ds->next()) {
        const QVariant v = ds->value(QLatin1String(field));
        bool number = false;
        const double x = v.toDouble(&number);
        if (v.isNull())
            out << QString();
        else if (number && v.metaType().id() != QMetaType::QString)
            out << QString::number(x, 'f', 2);
        else
            out << v.toString().trimmed();
    }
    return out;
}

double sumOf(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toDouble() : 0;
}

template <class W>
W *openWindow(const char *name)
{
    auto *w = qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(name)));
    if (!w)
        return nullptr;
    w->show();
    return QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

// A ticket's stored figure (empty when null or when the ticket has no row) and the number of
// tickets whose stored figures, finished day or customer differ from the ones worked from the
// sources and the ticket, and of stored product lines differing from the worked ones.
// "finished": the stored finished day; "lines": the stored lines' items and parts.
// "fees": June's common fees as stored. The differences count the common fee bills stored
// against those worked from the sources too.
QString storedFigure(db::Connection &con, const QString &gzd, const QString &field)
{
    if (field == QLatin1String("fees")) {
        auto r = con.exec(QStringLiteral("select sum(FDBLMONEY) from Cwgl_CommonFeeBills "
                                         "where fdatMakeDate >= '2025-06-01' and fdatMakeDate < '2025-07-01'"));
        return r.next() && !r.value(0).isNull() ? QString::number(r.value(0).toDouble(), 'f', 2) : QString();
    }
    if (field == QLatin1String("finished")) {
        auto r = con.exec(QStringLiteral("select to_char(fdatFinished, 'YYYY-MM-DD') from Cwgl_TicketFigures where GZD = :g"),
                          {{QStringLiteral("g"), gzd}});
        return r.next() ? r.value(0).toString() : QString();
    }
    if (field == QLatin1String("lines")) {
        // The ticket's stored lines: item and part of the ticket's money (four places), in order.
        auto r = con.exec(QStringLiteral("select string_agg(fstrProductID || ' ' || round(fdblRatio, 4), '/' order by fintOrder) "
                                         "from Cwgl_TicketLines where GZD = :g"),
                          {{QStringLiteral("g"), gzd}});
        return r.next() ? r.value(0).toString() : QString();
    }
    static const QStringList fields = {"money", "cl", "fw", "staff", "a2", "a3", "fstrCustomerName"};
    if (!fields.contains(field))
        return QStringLiteral("?");
    auto r = con.exec(QStringLiteral("select %1 from Cwgl_TicketFigures where GZD = :g").arg(field), {{QStringLiteral("g"), gzd}});
    if (!r.next() || r.value(0).isNull())
        return QString();
    return field.startsWith(QLatin1String("fstr")) ? r.value(0).toString() : QString::number(r.value(0).toDouble(), 'f', 2);
}

int storedDifferences(db::Connection &con)
{
    return int(sumOf(con, QStringLiteral(
        "select count(*) from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c "
        "full join Cwgl_TicketFigures f on f.GZD = c.GZD "
        "where (c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3) is distinct from (f.GZD, f.money, f.cl, f.fw, f.staff, f.a2, f.a3)")))
           + int(sumOf(con, QStringLiteral(
               "with w as (select * from cwgl_common_fee_bills_worked('-infinity', 'infinity')), "
               "s as (select DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate from Cwgl_CommonFeeBills) "
               "select count(*) from ((select * from w except all select * from s) "
               "union all (select * from s except all select * from w)) x")))
           + int(sumOf(con, QStringLiteral(
               "select count(*) from WorkBillMaster w full join Cwgl_TicketFigures f on f.GZD = w.GZD "
               "where (w.GZD, case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, "
               "w.fstrCustomerName) is distinct from (f.GZD, f.fdatFinished, f.fstrCustomerid, f.fstrCustomerName)")))
           + int(sumOf(con, QStringLiteral(
               "with w as (select * from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w))), "
               "s as (select * from Cwgl_TicketLines) "
               "select count(*) from ((select * from w except all select * from s) "
               "union all (select * from s except all select * from w)) x")))
           // The theoretical cost report, which reads the stored lines' parts, against its worked lines.
           + int(sumOf(con, QStringLiteral(
               "with w as (select t.GZD, t.fdblMoney from cwgl_ticket_theory_lines("
               "array(select w.GZD from WorkBillMaster w where w.fdatMakeDate is not null)) t), "
               "s as (select r.GZD, r.fdblproductMoney "
               "from SP_Cwgl_Rpt_Lrfx1('', '', '') r) "
               "select count(*) from ((select * from w except all select * from s) "
               "union all (select * from s except all select * from w)) x")));
}

// Runs a touching statement: an audit function's return value (first column) must be 0.
void touch(db::Connection &con, const QString &sql)
{
    // Statements one after the other (";" and a line break between them).
    if (sql.contains(QLatin1String(";\n"))) {
        for (const QString &one : sql.split(QStringLiteral(";\n")))
            touch(con, one);
        return;
    }
    if (!sql.startsWith(QLatin1String("select"))) {
        testsupport::executeOnAuditRoad(con, sql);
        return;
    }
    auto r = con.exec(QString(sql).replace(QLatin1String("select return_value from"), QLatin1String("select return_value, returnstr from")));
    QVERIFY(r.next());
    QVERIFY2(r.value(0).toString() == QStringLiteral("0"), qPrintable(r.value(1).toString()));
}

void June()
{
    LoginDate = QDate(2025, 6, 20);
    PeriodStartDate = QDate(2025, 6, 1);
    PeriodEndDate = QDate(2025, 6, 30);
}

} // namespace

class ProfitReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each ticket's figures as the actual cost analysis shows them, for every sharing mode, with
    // the alterations on either basis and in or out of the profit; the fee detail and the
    // alteration detail add up to what the tickets took.
    void ticketFigures_data()
    {
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("withTz");
        QTest::addColumn<QStringList>("qt");
        QTest::addColumn<QStringList>("tz");
        QTest::addColumn<QStringList>("lr");
        QTest::addColumn<QStringList>("rate");
        // By amount: fees 331.01 × 900/1400 = 212.79 and × 500/1400 = 118.22; QT adds T1's staff 80.
        QTest::newRow("amount, invoices basis")
            << "按工单金额" << "商务印刷" << "销售发票" << "-1" << QStringList{"292.79", "118.22"}
            << QStringList{"0.00", "0.00"} << QStringList{"257.21", "381.78"} << QStringList{"28.58", "76.36"};
        // The note's alteration −100 goes 1130:565 to the tickets; off, it only shows.
        QTest::newRow("amount, notes basis, alterations off")
            << "按工单金额" << "商务印刷" << "送货单" << "0" << QStringList{"292.79", "118.22"}
            << QStringList{"-66.67", "-33.33"} << QStringList{"257.21", "381.78"} << QStringList{"28.58", "76.36"};
        QTest::newRow("amount, notes basis, alterations on")
            << "按工单金额" << "商务印刷" << "送货单" << "-1" << QStringList{"292.79", "118.22"}
            << QStringList{"-66.67", "-33.33"} << QStringList{"190.54", "348.45"} << QStringList{"21.17", "69.69"};
        // Sheet area 3:1 → 248.26 and 82.75.
        QTest::newRow("area, commercial")
            << "按印张面积" << "商务印刷" << "销售发票" << "0" << QStringList{"328.26", "82.75"}
            << QStringList{"0.00", "0.00"} << QStringList{"221.74", "417.25"} << QStringList{"24.64", "83.45"};
        // Sheet + corrugated area 4:4 → 165.51 each rounded; the cent over goes back off the
        // largest weight's ticket (the lower number among equals).
        QTest::newRow("area, packaging, alterations on")
            << "按印张面积" << "包装印刷" << "送货单" << "-1" << QStringList{"245.50", "165.51"}
            << QStringList{"-66.67", "-33.33"} << QStringList{"237.83", "301.16"} << QStringList{"26.43", "60.23"};
    }
    void ticketFigures()
    {
        QFETCH(QString, share);
        QFETCH(QString, business);
        QFETCH(QString, basis);
        QFETCH(QString, withTz);
        QFETCH(QStringList, qt);
        QFETCH(QStringList, tz);
        QFETCH(QStringList, lr);
        QFETCH(QStringList, rate);
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        financefixture::setOption(con, QStringLiteral("YbszCbm27"), share);
        financefixture::setOption(con, QStringLiteral("YbszCbm17"), business);
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), basis);
        financefixture::setOption(con, QStringLiteral("YbszCbm18"), withTz);
        auto *w = openWindow<TFinan_Profit_ListRepFrm>("TFinan_Cost_Analysis_ListRepFrm");
        QVERIFY(w);
        db::Query *q = w->listQuery();
        QCOMPARE(column(q, "gzd"), (QStringList{T1, T2}));
        // Sales less the return, without tax: 1000 − 100 and 500.
        QCOMPARE(column(q, "FDBLMONEY"), (QStringList{"900.00", "500.00"}));
        // Issued 300, returned 50; the receipt without its tax.
        QCOMPARE(column(q, "FDBLCL"), (QStringList{"250.00", "0.00"}));
        QCOMPARE(column(q, "FDBLFW"), (QStringList{"100.00", "0.00"}));
        QCOMPARE(column(q, "FDBLQT"), qt);
        QCOMPARE(column(q, "FDBLLR"), lr);
        QCOMPARE(column(q, "fdbl1"), rate);
        QCOMPARE(column(q, "fstr1"), (QStringList{"直接客户", "直接客户"}));
        w->close();
        const QString range = QStringLiteral("'2025-06-01', '2025-06-30'");
        auto tickets = con.exec(QStringLiteral("select fdbltz from cwgl_ticket_profit(%1) order by gzd").arg(range));
        QStringList tzs;
        while (tickets.next())
            tzs << QString::number(tickets.value(0).toDouble(), 'f', 2);
        QCOMPARE(tzs, tz);
        // The shares add up to the fee bills; the alteration detail to what the tickets took.
        QCOMPARE(sumOf(con, QStringLiteral("select sum(fdblmoney) from SP_Cwgl_Rpt_LrfxApportionDetail(%1)").arg(range)),
                 331.01);
        QCOMPARE(sumOf(con, QStringLiteral("select sum(fdblfee) from cwgl_ticket_profit(%1)").arg(range)), 331.01);
        QCOMPARE(sumOf(con, QStringLiteral("select coalesce(sum(tz), 0) from SP_Cwgl_Rpt_LrfxTzDetail('%1', %2)")
                                .arg(basis, range)),
                 tz.at(0).toDouble() + tz.at(1).toDouble());
        // Every statistic sums the same tickets.
        QCOMPARE(sumOf(con, QStringLiteral("select sum(fdbllr) from SP_Cwgl_Rpt_LrtjDetail5(%1)").arg(range)),
                 lr.at(0).toDouble() + lr.at(1).toDouble());
        QCOMPARE(sumOf(con, QStringLiteral("select sum(fdbllr) from SP_Cwgl_Rpt_LrtjDetail2(%1)").arg(range)),
                 lr.at(0).toDouble() + lr.at(1).toDouble());
    }

    // A source taken back (un-audited) leaves the figures at once: the outsourcing receipt, the
    // staff payment, the return; an open ticket and a ticket outside the range are not listed.
    void unauditedSources()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = 0"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockSettleMaster set fbitIsCheck = 0"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update ReOWarehouseMaster set fbitIsCheck = 0"));
        auto r = con.exec(QStringLiteral("select gzd, fdblmoney, fdblfw, fdblstaff from cwgl_ticket_profit('2025-06-11', '2025-06-30')"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), T2);
        QVERIFY(!r.next());
        auto all = con.exec(QStringLiteral("select fdblmoney, fdblfw, fdblstaff from cwgl_ticket_profit('2025-06-01', '2025-06-30') "
                                           "where gzd = :g"), {{QStringLiteral("g"), T1}});
        QVERIFY(all.next());
        QCOMPARE(all.value(0).toDouble(), 1000.0);
        QCOMPARE(all.value(1).toDouble(), 0.0);
        QCOMPARE(all.value(2).toDouble(), 0.0);
    }

    // Several ranges read at once give each range's own figures (its own tickets and its own
    // common fees), as the dashboard's months need; the costs of a ticket set count a ticket
    // named twice once and give a number without rows empty figures.
    void rangesAtOnce()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        financefixture::setOption(con, QStringLiteral("YbszCbm27"), QStringLiteral("按工单金额"));
        financefixture::setOption(con, QStringLiteral("YbszCbm18"), QStringLiteral("0"));
        const QString ranges = QStringLiteral(
            "cwgl_ticket_profit_ranges(array['2025-06-01', '2025-06-11', '2025-06-01']::varchar[], "
            "array['2025-06-10', '2025-06-30', '2025-06-30']::varchar[])");
        auto r = con.exec(QStringLiteral("select period, gzd, fdblfee, fdbllr from %1 order by period, gzd").arg(ranges));
        QStringList rows;
        while (r.next())
            rows << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(),
                                                      QString::number(r.value(2).toDouble(), 'f', 2),
                                                      QString::number(r.value(3).toDouble(), 'f', 2));
        // 1–10 June: T1 alone takes the fee invoice and the requisition naming no ticket (331.01);
        // 11–30 June has no fee bill; the whole month shares 331.01 by amount (900 : 500).
        QCOMPARE(rows, (QStringList{QStringLiteral("1 %1 331.01 138.99").arg(T1), QStringLiteral("2 %1 0.00 500.00").arg(T2),
                                    QStringLiteral("3 %1 212.79 257.21").arg(T1), QStringLiteral("3 %1 118.22 381.78").arg(T2)}));
        for (const auto &[k, s, e] : {std::tuple{1, "2025-06-01", "2025-06-10"}, std::tuple{2, "2025-06-11", "2025-06-30"},
                                      std::tuple{3, "2025-06-01", "2025-06-30"}}) {
            const QString alone = QStringLiteral("cwgl_ticket_profit('%1', '%2')").arg(QLatin1String(s), QLatin1String(e));
            const QString at = QStringLiteral("(select gzd, fstrcid, fstrcname, fstr1, fstrywy, fstrsx, fdatdat, fdblmoney, fdblcl, "
                                              "fdblfw, fdblstaff, fdblfee, fdblqt, fdbltz, fdbllr, fdbl1, fdbl2, fdbl3 from %1 "
                                              "where period = %2) r").arg(ranges).arg(k);
            QCOMPARE(sumOf(con, QStringLiteral("select count(*) from (select * from %1 except select * from %2) x").arg(alone, at)), 0.0);
            QCOMPARE(sumOf(con, QStringLiteral("select count(*) from (select * from %2 except select * from %1) x").arg(alone, at)), 0.0);
        }
        auto c = con.exec(QStringLiteral("select gzd, money, cl, fw, staff, a2, a3 from cwgl_ticket_costs(array[:a, :a, 'X']::varchar[]) "
                                         "order by gzd"), {{QStringLiteral("a"), T1}});
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toString(), T1);
        QCOMPARE((QList<double>{c.value(1).toDouble(), c.value(2).toDouble(), c.value(3).toDouble(), c.value(4).toDouble(),
                                c.value(5).toDouble(), c.value(6).toDouble()}),
                 (QList<double>{900, 250, 100, 80, 3, 1}));
        QVERIFY(c.next());
        QCOMPARE(c.value(0).toString(), QStringLiteral("X"));
        QVERIFY(c.value(1).isNull() && c.value(2).isNull() && c.value(5).isNull());
        QVERIFY(!c.next());
    }

    // A year by printed item and by item category: each ticket's figures shared over its lines by
    // their money, rounded to cents, the rest on the first line. T1's lines 2000 : 1000 take 2/3
    // and 1/3 of 900, 250, 100, 292.79 and 257.21 (the shares add up); T2's three lines without
    // money share equally: 500 / 3 = 166.67 three times is 500.01, so the first takes 166.66, and
    // 118.22 / 3 = 39.41 likewise 39.40. CP1 is a "彩盒类" item; CP2 and CP3 have no category.
    void lineProfit()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        financefixture::setOption(con, QStringLiteral("YbszCbm27"), QStringLiteral("按工单金额"));
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("销售发票"));
        for (const char *sql : {"update WorkbillProduct set FdblProductMoney = 0 where GZD = '4202506000002'",
                                "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, FdblProductMoney) "
                                "values ('4202506000002', 2, 'CP3', '手提袋', 0), ('4202506000002', 3, 'CP3', '手提袋', null)",
                                "insert into Psort (PsortId, PsortName) values ('01', '彩盒类')",
                                "insert into Base_CpName (fstrCpid, fstrCpName, fstrCpSortID) values ('CP1', '彩盒', '01')"})
            testsupport::executeOnAuditRoad(con, QString::fromUtf8(sql));
        auto r = con.exec(QStringLiteral("select fstrProductID, gzd, fdblProductMoney, fdblcl, fdblfw, fdblqt, fdbllr "
                                         "from SP_Cwgl_Rpt_LrtjDetail5('2025-06-01', '2025-06-30')"));
        const auto cents = [](const QVariant &v) { return QString::number(v.toDouble(), 'f', 2); };
        QStringList rows;
        while (r.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(r.value(0).toString(), r.value(1).toString().right(1), cents(r.value(2)), cents(r.value(3)),
                             cents(r.value(4)), cents(r.value(5)), cents(r.value(6)));
        QCOMPARE(rows, (QStringList{"CP1 1 600.00 166.67 66.67 195.19 171.47", "CP1 2 166.66 0.00 0.00 39.40 127.26",
                                    "CP2 1 300.00 83.33 33.33 97.60 85.74", "CP3 2 166.67 0.00 0.00 39.41 127.26",
                                    "CP3 2 166.67 0.00 0.00 39.41 127.26"}));
        auto c = con.exec(QStringLiteral("select psortname, fdblProductMoney, fdbllr from SP_Cwgl_Rpt_LrtjDetail4('2025-06-01', '2025-06-30')"));
        QStringList sorts;
        while (c.next())
            sorts << QStringLiteral("%1 %2 %3").arg(c.value(0).toString(), cents(c.value(1)), cents(c.value(2)));
        QCOMPARE(sorts, (QStringList{" 633.34 340.26", "彩盒类 766.66 298.73"}));
        // CP2 a "彩盒类" item too: T1's lines are all of one category and add its figures whole
        // (900, profit 257.21); T2 still adds line by line, its CP1 line there (166.66, 127.26).
        con.execute(QString::fromUtf8("insert into Base_CpName (fstrCpid, fstrCpName, fstrCpSortID) values ('CP2', '说明书', '01')"));
        c = con.exec(QStringLiteral("select psortname, fdblProductMoney, fdbllr from SP_Cwgl_Rpt_LrtjDetail4('2025-06-01', '2025-06-30')"));
        sorts.clear();
        while (c.next())
            sorts << QStringLiteral("%1 %2 %3").arg(c.value(0).toString(), cents(c.value(1)), cents(c.value(2)));
        QCOMPARE(sorts, (QStringList{" 333.34 254.52", "彩盒类 1066.66 384.47"}));
        // A line without a customer of its own shows its ticket's: the card's name as it is (a "|"
        // in it too), none when the ticket has neither a card nor a name.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fstrCustomerName = null"));
        con.execute(QString::fromUtf8("update Customer set fstrCustomerName = '客户|一' where fstrCustomerID = 'C1'"));
        con.execute(QStringLiteral("update WorkBillMaster set fstrCustomerid = 'C9', fstrCustomerName = null where GZD = '%1'").arg(T2));
        auto n = con.exec(QStringLiteral("select gzd, fstrCustomerName from SP_Cwgl_Rpt_LrtjDetail5('2025-06-01', '2025-06-30')"));
        QStringList names;
        while (n.next())
            names << n.value(0).toString().right(1) + (n.isNull(1) ? QStringLiteral(" null") : u' ' + n.value(1).toString());
        QCOMPARE(names, (QStringList{"1 客户|一", "2 null", "1 客户|一", "2 null", "2 null"}));
        // No item with a category (the tickets' items cannot be deleted while the tickets name
        // them): every ticket adds its figures whole to the empty one.
        con.execute(QStringLiteral("update Base_CpName set fstrCpSortID = null"));
        c = con.exec(QStringLiteral("select psortname, fdblProductMoney, fdbllr from SP_Cwgl_Rpt_LrtjDetail4('2025-06-01', '2025-06-30')"));
        sorts.clear();
        while (c.next())
            sorts << QStringLiteral("%1 %2 %3").arg(c.value(0).toString(), cents(c.value(1)), cents(c.value(2)));
        QCOMPARE(sorts, (QStringList{" 1400.00 638.99"}));
    }

    // The theoretical cost by line: T1's 1200 shared 2/3 and 1/3 (800, 400), T2's 300 on its one
    // line, T3's 0 on none (no lines); then T2 given two lines without money shares 300 as
    // 100 + 100 + 100, and 100.01 as 33.33 (the first line takes the rest) + 33.34 + 33.34.
    void theoryCost()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        const auto rows = [&con] {
            auto r = con.exec(QStringLiteral("select gzd, fdblproductMoney, fdblProductPrice from SP_Cwgl_Rpt_Lrfx1('2025-06-01', '2025-06-30', '')"));
            QStringList out;
            while (r.next())
                out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString().right(1), QString::number(r.value(1).toDouble(), 'f', 2),
                                                      QString::number(r.value(2).toDouble(), 'f', 4));
            return out;
        };
        QCOMPARE(rows(), (QStringList{"1 800.00 0.8000", "1 400.00 0.4000", "2 300.00 0.6000"}));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set FdblProductMoney = 0 where GZD = '%1'").arg(T2));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fdblProductQuantity) "
                                   "values ('%1', 2, 'CP3', 50), ('%1', 3, 'CP3', 0)").arg(T2));
        QCOMPARE(rows(), (QStringList{"1 800.00 0.8000", "1 400.00 0.4000", "2 100.00 0.2000", "2 100.00 2.0000", "2 100.00 0.0000"}));
        con.execute(QStringLiteral("update WorkBillMaster set fdbl1 = 100.01 where GZD = '%1'").arg(T2));
        QCOMPARE(rows(), (QStringList{"1 800.00 0.8000", "1 400.00 0.4000", "2 33.33 0.0667", "2 33.34 0.6668", "2 33.34 0.0000"}));
        QCOMPARE(storedDifferences(con), 0);
    }

    // A product line marks its ticket for the commit-time work only when a column the stored lines
    // hold changes: a delivery writing the lines' delivered quantity marks nothing.
    void linesMarked_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("marked");
        QTest::newRow("delivered quantity") << QStringLiteral("update WorkbillProduct set Fdbl1 = 500") << 0;
        QTest::newRow("money") << QStringLiteral("update WorkbillProduct set FdblProductMoney = 10 where fintOrder = 2") << 1;
        QTest::newRow("name") << QStringLiteral("update WorkbillProduct set fstrProductName = '盒' where GZD = '4202506000002'") << 1;
        QTest::newRow("line deleted") << QStringLiteral("delete from WorkbillProduct where fintOrder = 1") << 2;
    }
    void linesMarked()
    {
        QFETCH(QString, sql);
        QFETCH(int, marked);
        // Counts the marks a transaction leaves for its commit: a database of its own.
        testsupport::ownScratchDbForNextRow();
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        con.begin();
        testsupport::executeOnAuditRoad(con, sql);
        const int n = int(sumOf(con, QStringLiteral("select count(*) from Cwgl_TicketFiguresStale "
                                                    "where fintTx = pg_current_xact_id()::text::bigint and GZD <> ''")));
        con.commit();
        QCOMPARE(n, marked);
        QCOMPARE(storedDifferences(con), 0);
    }

    // The dashboard's profit of a month is the month's Σ FDBLLR: sales 1400 less material 250,
    // outsourcing 100, staff 80 and June's fees 331.01 once, whichever way they are shared; the
    // note's alteration of −100 only under YbszCbm18 "-1" (on the notes basis). The other months
    // have no ticket.
    void monthlyProfit_data()
    {
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("withTz");
        QTest::addColumn<QString>("june");
        QTest::newRow("by amount") << "按工单金额" << "0" << "638.99";
        QTest::newRow("by area, alterations in") << "按印张面积" << "-1" << "538.99";
    }
    void monthlyProfit()
    {
        QFETCH(QString, share);
        QFETCH(QString, withTz);
        QFETCH(QString, june);
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        financefixture::setOption(con, QStringLiteral("YbszCbm27"), share);
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("送货单"));
        financefixture::setOption(con, QStringLiteral("YbszCbm18"), withTz);
        auto r = con.exec(QStringLiteral("select ID, v from cwgl_enterprise_profit('202506', 0) order by ID"));
        QStringList months;
        while (r.next())
            months << QStringLiteral("%1 %2").arg(r.value(0).toString(), QString::number(r.value(1).toDouble(), 'f', 2));
        QStringList expected;
        for (int m = 1; m <= 12; ++m)
            expected << QStringLiteral("%1 %2").arg(m, 2, 10, QLatin1Char('0')).arg(m == 6 ? june : QStringLiteral("0.00"));
        QCOMPARE(months, expected);
        QCOMPARE(QString::number(sumOf(con, QStringLiteral("select sum(fdbllr) from cwgl_ticket_profit('2025-06-01', '2025-06-30')")),
                                 'f', 2),
                 june);
    }

    // Each ticket's stored figures follow every kind of document that touches them: the figure
    // changes when the document is audited (or saved) and goes back when it is un-audited (or
    // saved back, or the ticket deleted); the stored figures equal those worked from the sources
    // before, between and after.
    void storedFigures_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("doSql");
        QTest::addColumn<QString>("undoSql");
        QTest::addColumn<QString>("gzd");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undone");
        const auto calc = [](const char *kind, const char *flag, const char *no) {
            return QStringLiteral("select return_value from SP_CALC_%1('%2', '202506', '%3', '测试员', '2025-06-20')")
                .arg(QLatin1String(kind), QLatin1String(flag), QLatin1String(no));
        };
        // T2's delivery line counts once the note is audited (its return taken back first).
        QTest::newRow("delivery note")
            << QStringList{"update ReOWarehouseMaster set fbitIsCheck = 0, fstr4 = '未定'",
                           "update OWarehouseMaster set fbitIsCheck = 0, fstr5 = '未定'"}
            << calc("CKD", "1", "CKD202506000001") << calc("CKD", "0", "CKD202506000001") << T2 << "money" << ""
            << "500.00" << "";
        // The return takes 100 without tax off T1's 1000.
        QTest::newRow("sales return") << QStringList{"update ReOWarehouseMaster set fbitIsCheck = 0, fstr4 = '未定'"}
                                      << calc("ROW", "1", "5202506000001") << calc("ROW", "0", "5202506000001") << T1
                                      << "money" << "1000.00" << "900.00" << "1000.00";
        // The requisition books −300 in the ledger: T1's material goes from −50 (the return alone) to 250.
        QTest::newRow("requisition")
            << QStringList{"update DrawMatMaster set fbitIsCheck = 0 where LLD = 'LLD202506000001'",
                           "delete from Kcgl_CalcKc where fstrBillNo = 'LLD202506000001'"}
            << calc("LLD", "1", "LLD202506000001") << calc("LLD", "0", "LLD202506000001") << T1 << "cl" << "-50.00"
            << "250.00" << "-50.00";
        QTest::newRow("material return")
            << QStringList{"update DrawMatMaster set fbitIsCheck = 0 where LLD = 'LLD202506000002'",
                           "delete from Kcgl_CalcKc where fstrBillNo = 'LLD202506000002'",
                           // the ten it brings back, as its movement booked them: a line of nothing is refused
                           "update DrawMatDetail set fdblProductQuantity = 10 where LLD = 'LLD202506000002'"}
            << calc("LLD", "1", "LLD202506000002") << calc("LLD", "0", "LLD202506000002") << T1 << "cl" << "300.00"
            << "250.00" << "300.00";
        QTest::newRow("outsourcing receipt") << QStringList{"update IWarehouseMaster set fbitIsCheck = 0"}
                                             << calc("RKD", "1", "RKD202506000001") << calc("RKD", "0", "RKD202506000001")
                                             << T1 << "fw" << "" << "100.00" << "";
        // The staff payment with its cash line of 80.
        QTest::newRow("staff payment")
            << QStringList{"update StockSettleMaster set fbitIsCheck = 0",
                           "insert into WasteBook (BillNo, CwName, CwOutMoney) values ('FKD202506000001', '现金', 80)"}
            << calc("FKD", "1", "FKD202506000001") << calc("FKD", "0", "FKD202506000001") << T1 << "staff" << ""
            << "80.00" << "";
        // A part saved with another sheet area, then saved back.
        QTest::newRow("part save") << QStringList{}
                                   << QStringLiteral("update WorkBillControlGx set fdbl2 = 4.5 where GZD = '%1'").arg(T2)
                                   << QStringLiteral("update WorkBillControlGx set fdbl2 = 1 where GZD = '%1'").arg(T2) << T2
                                   << "a2" << "1.00" << "4.50" << "1.00";
        // The open ticket T3 gets a part; deleting the ticket takes its row away.
        QTest::newRow("part of a ticket deleted")
            << QStringList{}
            << QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl2, fdbl3) values ('4202506000003', 1, '盒身', 6, 0)")
            << QStringLiteral("select SP_Scgl_Opr_DelGZD('4202506000003') - 1") << QStringLiteral("4202506000003") << "a2"
            << "" << "6.00" << "";
        // The ticket's own audit, check date and customer go with its row: T3 audited and un-audited
        // by its audit function (no requisition asked for);
        // T1's check date and customer changed by any statement, and changed back.
        QTest::newRow("ticket audited")
            << QStringList{"update CodeRuls set CodeRuls = '0' where ProjName = 'YbszCbm13'"}
            << QStringLiteral("select return_value from SP_CALC_GZD('1', '202506', '4202506000003', '测试员', '2025-06-21', '')")
            << QStringLiteral("select return_value from SP_CALC_GZD('0', '202506', '4202506000003', '测试员', '2025-06-21', '')")
            << QStringLiteral("4202506000003") << "finished" << "" << "2025-06-21" << "";
        QTest::newRow("ticket check date changed")
            << QStringList{} << QStringLiteral("update WorkBillMaster set fdatCheckDate = '2025-07-02' where GZD = '%1'").arg(T1)
            << QStringLiteral("update WorkBillMaster set fdatCheckDate = '2025-06-10' where GZD = '%1'").arg(T1) << T1
            << "finished" << "2025-06-10" << "2025-07-02" << "2025-06-10";
        QTest::newRow("ticket customer changed")
            << QStringList{"insert into Customer (fstrCustomerID, fstrCustomerName) values ('C2', '客户二')"}
            << QStringLiteral("update WorkBillMaster set fstrCustomerid = 'C2', fstrCustomerName = '客户二' where GZD = '%1'").arg(T1)
            << QStringLiteral("update WorkBillMaster set fstrCustomerid = 'C1', fstrCustomerName = '客户一' where GZD = '%1'").arg(T1)
            << T1 << "fstrCustomerName" << "客户一" << "客户二" << "客户一";
        // The product lines' parts of their ticket's money follow a line's money, a line added and
        // deleted, an item changed.
        QTest::newRow("product line money changed")
            << QStringList{} << QStringLiteral("update WorkbillProduct set FdblProductMoney = 3000 where GZD = '%1' and fintOrder = 2").arg(T1)
            << QStringLiteral("update WorkbillProduct set FdblProductMoney = 1000 where GZD = '%1' and fintOrder = 2").arg(T1) << T1
            << "lines" << "CP1 0.6667/CP2 0.3333" << "CP1 0.4000/CP2 0.6000" << "CP1 0.6667/CP2 0.3333";
        QTest::newRow("product line added and deleted")
            << QStringList{}
            << QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, FdblProductMoney) values ('%1', 2, 'CP3', 3000)").arg(T2)
            << QStringLiteral("delete from WorkbillProduct where GZD = '%1' and fintOrder = 2").arg(T2) << T2 << "lines"
            << "CP1 1.0000" << "CP1 0.2500/CP3 0.7500" << "CP1 1.0000";
        QTest::newRow("product line item changed")
            << QStringList{} << QStringLiteral("update WorkbillProduct set fstrProductID = 'CP9' where GZD = '%1' and fintOrder = 1").arg(T1)
            << QStringLiteral("update WorkbillProduct set fstrProductID = 'CP1' where GZD = '%1' and fintOrder = 1").arg(T1) << T1
            << "lines" << "CP1 0.6667/CP2 0.3333" << "CP9 0.6667/CP2 0.3333" << "CP1 0.6667/CP2 0.3333";
        // June's common fees: the fee invoice 300.01 and the requisition of 31 naming no ticket.
        QTest::newRow("fee invoice") << QStringList{"update Cggl_CgglFareMaster set fbitIsCheck = 0"}
                                     << calc("CFD", "1", "CFD202506000001") << calc("CFD", "0", "CFD202506000001") << ""
                                     << "fees" << "31.00" << "331.01" << "31.00";
        QTest::newRow("fee invoice changed") << QStringList{} << "update Cggl_CgglFareMaster set fdbl9 = 400"
                                             << "update Cggl_CgglFareMaster set fdbl9 = 300.01" << "" << "fees" << "331.01"
                                             << "431.00" << "331.01";
        QTest::newRow("fee invoice moved to July")
            << QStringList{} << "update Cggl_CgglFareMaster set fdatMakeDate = '2025-07-01'"
            << "update Cggl_CgglFareMaster set fdatMakeDate = '2025-06-05'" << "" << "fees" << "331.01" << "31.00" << "331.01";
        // An audited bill goes only un-audited (its delete guard refuses it).
        QTest::newRow("fee invoice deleted")
            << QStringList{} << "update Cggl_CgglFareMaster set fbitIsCheck = 0;\ndelete from Cggl_CgglFareMaster"
            << kFixture.at(15) << "" << "fees" << "331.01" << "31.00" << "331.01";
        QTest::newRow("common requisition")
            << QStringList{"update DrawMatMaster set fbitIsCheck = 0 where LLD = 'LLD202506000003'",
                           "delete from Kcgl_CalcKc where fstrBillNo = 'LLD202506000003'"}
            << calc("LLD", "1", "LLD202506000003") << calc("LLD", "0", "LLD202506000003") << "" << "fees" << "300.01"
            << "331.01" << "300.01";
        // An outsourcing receipt of 50 without tax naming no ticket.
        QTest::newRow("common outsourcing receipt")
            << QStringList{"insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fdatMakeDate, fdblBillMoney, fstrMakePerson) "
                           "values ('RKD202506000002', '发外入库', 0, '2025-06-07', 58.5, '测试员')",
                           "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductMoney, fdblslRMBMoney) "
                           "values ('RKD202506000002', 1, '', 58.5, 8.5)"}
            << calc("RKD", "1", "RKD202506000002") << calc("RKD", "0", "RKD202506000002") << "" << "fees" << "331.01"
            << "381.01" << "331.01";
        // The requisition's line names a number that becomes a job ticket: it is no common fee
        // while it names the ticket, and one again once it names none (the ticket itself stays
        // while the line names it, whoever deletes it).
        QTest::newRow("ticket made for a common line")
            << QStringList{"update DrawMatDetail set fstr1 = ' 4202506000009' where LLD = 'LLD202506000003'"}
            << "insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatMakeDate, fstrCustomerid) "
               "values ('4202506000009', '未定', 0, '2025-06-03', 'C1')"
            << QStringLiteral("update DrawMatDetail set fstr1 = '' where LLD = 'LLD202506000003'") << "" << "fees" << "331.01" << "300.01"
            << "331.01";
    }
    void storedFigures()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, doSql);
        QFETCH(QString, undoSql);
        QFETCH(QString, gzd);
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, undone);
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        // The bills are audited and un-audited in June 2025: that month's period is there.
        con.execute(QStringLiteral("select ensure_account_periods(date '2025-06-20')"));
        for (const QString &s : setup)
            testsupport::executeOnAuditRoad(con, s);
        QCOMPARE(storedFigure(con, gzd, field), before);
        QCOMPARE(storedDifferences(con), 0);
        touch(con, doSql);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedFigure(con, gzd, field), after);
        QCOMPARE(storedDifferences(con), 0);
        touch(con, undoSql);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedFigure(con, gzd, field), undone);
        QCOMPARE(storedDifferences(con), 0);
    }

    // The figures of a transaction's changes are written when it commits: inside it the stored
    // row is the one before; a rolled back change leaves it as it was; the year's report reads
    // the stored costs.
    void storedAtCommit()
    {
        // Checks what the work leaves once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        financefixture::setOption(con, QStringLiteral("YbszCbm27"), QStringLiteral("按工单金额"));
        con.begin();
        con.execute(QStringLiteral("update StockSettleMaster set fdblBillMoney = 90"));
        QCOMPARE(storedFigure(con, T1, QStringLiteral("staff")), QStringLiteral("80.00"));
        con.rollback();
        QCOMPARE(storedFigure(con, T1, QStringLiteral("staff")), QStringLiteral("80.00"));
        con.begin();
        con.execute(QStringLiteral("update StockSettleMaster set fdblBillMoney = 90"));
        con.commit();
        QCOMPARE(storedFigure(con, T1, QStringLiteral("staff")), QStringLiteral("90.00"));
        QCOMPARE(sumOf(con, QStringLiteral("select count(*) from Cwgl_TicketFiguresStale")), 0.0);
        // The report takes the stored figure: T1's staff payment 90 and its fee share 212.79.
        QCOMPARE(sumOf(con, QStringLiteral("select fdblqt from cwgl_ticket_profit('2025-06-01', '2025-06-30') where gzd = '%1'").arg(T1)),
                 302.79);
        // A fee invoice changed likewise: the stored bill follows at commit only.
        con.begin();
        con.execute(QStringLiteral("update Cggl_CgglFareMaster set fdbl9 = 400"));
        QCOMPARE(storedFigure(con, QString(), QStringLiteral("fees")), QStringLiteral("331.01"));
        con.rollback();
        QCOMPARE(storedFigure(con, QString(), QStringLiteral("fees")), QStringLiteral("331.01"));
        con.begin();
        con.execute(QStringLiteral("update Cggl_CgglFareMaster set fdbl9 = 400"));
        con.commit();
        QCOMPARE(storedFigure(con, QString(), QStringLiteral("fees")), QStringLiteral("431.00"));
        QCOMPARE(sumOf(con, QStringLiteral("select count(*) from Cwgl_CommonFeeStale")), 0.0);
        QCOMPARE(storedDifferences(con), 0);
        // T1's share of the 431 by amount (900 of 1400): 277.07, with its staff payment 90.
        QCOMPARE(sumOf(con, QStringLiteral("select fdblqt from cwgl_ticket_profit('2025-06-01', '2025-06-30') where gzd = '%1'").arg(T1)),
                 367.07);
    }

    // The area columns follow the sharing rule and the business type, also after "设置" showed
    // every column; the customer-name box filters the rows as typed; the query button reruns the
    // dates of the boxes.
    void costAnalysisWindow_data()
    {
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("business");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("corrugated");
        QTest::newRow("area, packaging") << "按印张面积" << "包装印刷" << true << true;
        QTest::newRow("area, commercial") << "按印张面积" << "商务印刷" << true << false;
        QTest::newRow("amount") << "按工单金额" << "包装印刷" << false << false;
    }
    void costAnalysisWindow()
    {
        // Checks what the work leaves once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        QFETCH(QString, share);
        QFETCH(QString, business);
        QFETCH(bool, sheet);
        QFETCH(bool, corrugated);
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm27"), share);
        BusinessType = business;
        ScriptedDialogService dlg;
        auto *w = openWindow<TFinan_Profit_ListRepFrm>("TFinan_Cost_Analysis_ListRepFrm");
        QVERIFY(w);
        auto visible = [w](const char *f) { return w->DBGridEh1->columnByField(QLatin1String(f))->isVisible(); };
        QCOMPARE(visible("fdbl2"), sheet);
        QCOMPARE(visible("fdbl3"), corrugated);
        dlg.onModal([](QWidget *win) {
            auto *list = win->findChild<QListWidget *>();
            for (int i = 0; list && i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Checked);
            return int(QDialog::Accepted);
        });
        w->actSet->trigger();
        QCOMPARE(visible("fdbl2"), sheet);
        QCOMPARE(visible("fdbl3"), corrugated);
        QCOMPARE(w->StartDtp->date(), QDate(2025, 6, 1));
        QVERIFY(testsupport::activate(w));
        QTest::mouseClick(w->DBEditEh4, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("客户"));
        QCOMPARE(column(w->listQuery(), "gzd").size(), 2);
        testsupport::typeKeys(QStringLiteral("二"));
        QVERIFY(column(w->listQuery(), "gzd").isEmpty());
        // The query button: T1 finished on the 10th falls out of a range from the 11th.
        w->StartDtp->setDate(QDate(2025, 6, 11));
        QTest::mouseClick(w->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(column(w->listQuery(), "gzd"), QStringList{T2});
        w->close();
    }

    // The statistics dialog: its range starts on the computer's month; the customer boxes take no
    // typing and hide for another grouping; OK opens the grouping's window over the dialog's
    // dates, whose double click opens the tickets of the row.
    void statisticsDialog()
    {
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        ScriptedDialogService dlg;
        auto *d = openWindow<TChoice_ProfitStatisticsFrm>("TChoice_ProfitStatisticsFrm");
        QVERIFY(d);
        QCOMPARE(d->StartDtp->date(), FirstDayOfMonth());
        QVERIFY(d->db4->isChecked());
        QVERIFY(d->CidEdt->isVisible());
        QVERIFY(testsupport::activate(d));
        // A typed customer code is looked up as the picker's choice would be: it stands with its
        // customer's name; cleared again for the statistics over every customer.
        QTest::mouseClick(d->CidEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("C1"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(d->CidEdt->text(), QStringLiteral("C1"));
        QCOMPARE(d->DBEditEh1->text(), QStringLiteral("客户一"));
        QTest::mouseClick(d->CidEdt, Qt::LeftButton);
        QTest::keyClick(d->CidEdt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->CidEdt, Qt::Key_Backspace);
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(d->CidEdt->text(), QString());
        QCOMPARE(d->DBEditEh1->text(), QString());
        QTest::mouseClick(d->db6, Qt::LeftButton, {}, QPoint(6, d->db6->height() / 2));
        QVERIFY(d->db6->isChecked());
        QVERIFY(!d->CidEdt->isVisible());
        d->StartDtp->setDate(QDate(2025, 6, 1));
        d->EndDtp->setDate(QDate(2025, 6, 30));
        QStringList names, money, heading, detail;
        dlg.onModal([&](QWidget *win) {
            auto *s = qobject_cast<TFinan_Profit_ListRepFrm *>(win);
            if (!s)
                return 0;
            s->show();
            if (!QTest::qWaitForWindowExposed(s))
                return 0;
            names = column(s->listQuery(), "FSTRNAME");
            money = column(s->listQuery(), "FDBLMONEY");
            heading << s->Label1->text() << s->HintLbl->text();
            dlg.onModal([&](QWidget *inner) {
                auto *t = qobject_cast<TFinan_Profit_ListRepFrm *>(inner);
                if (!t)
                    return 0;
                t->show();
                if (QTest::qWaitForWindowExposed(t))
                    detail = column(t->listQuery(), "gzd") << t->Label1->text();
                t->close();
                return 0;
            });
            widgets::GridView *v = s->DBGridEh1->view();
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
            s->close();
            return 0;
        });
        QTest::mouseClick(d->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(names, QStringList{"李明"});
        QCOMPARE(money, QStringList{"1400.00"});
        QCOMPARE(heading, (QStringList{"日期从 2025-06-01 到 2025-06-30  利润统计", "双击查看明细"}));
        QCOMPARE(detail, (QStringList{T1, T2, "日期从 2025-06-01 到 2025-06-30 李明 利润分析"}));
        d->close();
    }

    // The customer statistics show the adjustment column and menu item only while the profit
    // takes the alterations in.
    void customerAdjustments_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << "-1" << true;
        QTest::newRow("off") << "0" << false;
    }
    void customerAdjustments()
    {
        QFETCH(QString, option);
        QFETCH(bool, shown);
        SERVER_DB;
        settlefixture::Session session(con);
        June();
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm18"), option);
        auto *w = qobject_cast<TFinan_Profit_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TFinan_CusProfitStatistics_ListRepFrm")));
        QVERIFY(w);
        w->setProperty("ReportStartDate", QStringLiteral("2025-06-01"));
        w->setProperty("ReportEndDate", QStringLiteral("2025-06-30"));
        w->setProperty("ReportCustomerName", QStringLiteral("客户一"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->DBGridEh1->columnByField(QStringLiteral("fdbltz"))->isVisible(), shown);
        QCOMPARE(w->N2->isVisible(), shown);
        QCOMPARE(column(w->listQuery(), "FSTRCID"), QStringList{"C1"});
        QCOMPARE(w->Label1->text(), QStringLiteral("日期从 2025-06-01 到 2025-06-30 客户一 利润统计"));
        w->close();
    }

    // What a fee bill or an altered bill opens, by the number's first three characters.
    void billTargets_data()
    {
        QTest::addColumn<bool>("fee");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("window");
        QTest::newRow("fee invoice") << true << "CFD202506000001" << "TPurc_Invoice_EdtFrm";
        QTest::newRow("outsourcing receipt") << true << "RKD202506000001" << "TManu_OutProcessInStorage_DocuFrm";
        QTest::newRow("requisition") << true << "LLD202506000003" << "TStora_RecMater_DocuFrm";
        QTest::newRow("other prefix") << true << "FKD202506000001" << "";
        QTest::newRow("blank") << true << "" << "";
        QTest::newRow("invoice") << false << "SSD202506000001" << "TMarket_Invoice_DocuFrm";
        QTest::newRow("delivery note") << false << "CKD202506000001" << "TMarket_DeliverGoods_DocuFrm";
    }
    void billTargets()
    {
        QFETCH(bool, fee);
        QFETCH(QString, no);
        QFETCH(QString, window);
        const profitrep::BillTarget t = fee ? profitrep::FeeBillTarget(no) : profitrep::AdjustedBillTarget(no);
        QCOMPARE(t.window, window);
    }
};

TAVREL_TEST(ProfitReportsTest);
#include "ProfitReportsTest.moc"

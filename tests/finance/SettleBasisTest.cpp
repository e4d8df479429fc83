// Receipts and payments against the basis the receivables and payables are kept on: the audit
// refuses a line on a bill of the other basis; money a stored receipt or payment wrote off such a
// bill (a company that switched basis) is read alike by every report, so the statement, the
// statistics or summary, the ageing, the uncleared list, QMYS/DQYS and the dashboard give one
// balance per partner on either basis; the uncleared receivables name an invoice's salesman.
#include "platform/data/Connection.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;
using namespace financefixture;

namespace {

double number(db::Connection &con, const QString &sql, const QVariantMap &p)
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toDouble() : 0.0;
}

// Where the reports of customer cid on the basis disagree with its statement at the end of day
// d, one text per report ("" when they all agree).
QStringList receivableDisagreements(db::Connection &con, const QString &cid, const QString &basis, const QString &d)
{
    const QVariantMap p{{QStringLiteral("c"), cid}, {QStringLiteral("b"), basis}, {QStringLiteral("d"), d}};
    const double statement = number(con, QStringLiteral("select QMMONEY from SP_Cwgl_Rpt_CustomerDzbDetail(:c, :b, '2000-01-01', :d) "
                                                        "where QMMONEY is not null order by IDS desc limit 1"),
                                    p);
    const std::pair<const char *, QString> reports[] = {
        {"QMYS", QStringLiteral("select QMYS from SP_Cwgl_YskzlfxDetail(:c, :d, :b)")},
        {"statistics", QStringLiteral("select sum(FDBLCQMYS) from SP_Cwgl_Rpt_YskList('2000-01-01', :d, '', '', :b, '按客户') "
                                      "where trim(FSTRCID) = :c")},
        {"ageing", QStringLiteral("select sum(FDBLQMYS) from SP_Cwgl_YskZlfx(:d, '', :b, '按客户') where trim(fstrcid) = :c")},
        {"by month", QStringLiteral("select sum(FDBLQMYS) from SP_Final_Rpt_ARDetail(:d, '', :b, '按客户') where trim(fstrcid) = :c")},
        {"uncleared", QStringLiteral("select sum(fdblwq) from SP_Final_Rpt_ARPhaseAnalysiseDetail(:b, :c, null, :d)")},
    };
    QStringList out;
    for (const auto &[name, sql] : reports) {
        const double v = number(con, sql, p);
        if (qAbs(v - statement) >= 0.005)
            out << QStringLiteral("%1 %2 %3: %4, statement %5").arg(cid, basis, QLatin1String(name)).arg(v, 0, 'f', 2).arg(statement, 0, 'f', 2);
    }
    // What is due: the ageing's part settled by then against DQYS.
    const double dqys = number(con, QStringLiteral("select DQYS from SP_Cwgl_YskzlfxDetail(:c, :d, :b)"), p);
    const double due = number(con, QStringLiteral("select sum(FDBLQMYS - FDBLCur - FDBLCur30) from SP_Cwgl_YskZlfx(:d, '', :b, '按客户') "
                                                  "where trim(fstrcid) = :c"),
                              p);
    if (qAbs(dqys - due) >= 0.005)
        out << QStringLiteral("%1 %2 DQYS %3, ageing due %4").arg(cid, basis).arg(dqys, 0, 'f', 2).arg(due, 0, 'f', 2);
    return out;
}

// The same for supplier sid: the summary, the ageing (its balance and its buckets of open items)
// and the uncleared payables against the statement.
QStringList payableDisagreements(db::Connection &con, const QString &sid, const QString &basis, const QString &d)
{
    const QVariantMap p{{QStringLiteral("s"), sid}, {QStringLiteral("b"), basis}, {QStringLiteral("d"), d}};
    const double statement = number(con, QStringLiteral("select QMMONEY from SP_Cwgl_Rpt_SupplyDzbDetail(:s, :b, '2000-01-01', :d) "
                                                        "where QMMONEY is not null order by IDS desc limit 1"),
                                    p);
    const std::pair<const char *, QString> reports[] = {
        {"summary", QStringLiteral("select sum(FDBLSQMYF) from SP_Cwgl_Rpt_YfkList('2000-01-01', :d, '', '', :b, '按供应商') "
                                   "where trim(FSTRCID) = :s")},
        {"ageing", QStringLiteral("select sum(FDBLQMYS) from SP_Cwgl_YfkZlfx(:d, :b, '按供应商') where trim(fstrcid) = :s")},
        {"ageing buckets", QStringLiteral("select sum(FDBLCur + FDBLCur30 + FDBL0_30 + FDBL30_60 + FDBL60_90 + FDBL90_120 + fdbl120) "
                                          "from SP_Cwgl_YfkZlfx(:d, :b, '按供应商') where trim(fstrcid) = :s")},
        {"uncleared", QStringLiteral("select sum(fdblwq) from SP_Cggl_Rpt_Whk(:s, :b, '2099-12-31')")},
    };
    QStringList out;
    for (const auto &[name, sql] : reports) {
        const double v = number(con, sql, p);
        if (qAbs(v - statement) >= 0.005)
            out << QStringLiteral("%1 %2 %3: %4, statement %5").arg(sid, basis, QLatin1String(name)).arg(v, 0, 'f', 2).arg(statement, 0, 'f', 2);
    }
    return out;
}

// The dashboard's receivables and payables (on the bases the options give) against the sums of
// the statistics and the summary over every partner, at the server's date.
QStringList dashboardDisagreements(db::Connection &con, const QString &receiptBasis, const QString &paymentBasis)
{
    setOption(con, QStringLiteral("YbszCbm7"), receiptBasis);
    setOption(con, QStringLiteral("YbszCbm10"), paymentBasis);
    const QVariantMap p{{QStringLiteral("r"), receiptBasis}, {QStringLiteral("p"), paymentBasis}};
    QStringList out;
    const double ar = number(con, QStringLiteral("select sMoney from SP_Cwgl_Rpt_Cwfx_CwTjList() where sName = '应收帐款'"), p);
    const double statistics = number(con, QStringLiteral("select sum(FDBLCQMYS) from SP_Cwgl_Rpt_YskList('2000-01-01', current_date::text, "
                                                         "'', '', :r, '按客户')"),
                                     p);
    if (qAbs(ar - statistics) >= 0.005)
        out << QStringLiteral("dashboard %1 应收帐款 %2, statistics %3").arg(receiptBasis).arg(ar, 0, 'f', 2).arg(statistics, 0, 'f', 2);
    const double ap = number(con, QStringLiteral("select sMoney from SP_Cwgl_Rpt_Cwfx_CwTjList() where sName = '应付帐款'"), p);
    const double summary = number(con, QStringLiteral("select sum(FDBLSQMYF) from SP_Cwgl_Rpt_YfkList('2000-01-01', current_date::text, "
                                                      "'', '', :p, '按供应商')"),
                                  p);
    if (qAbs(ap - summary) >= 0.005)
        out << QStringLiteral("dashboard %1 应付帐款 %2, summary %3").arg(paymentBasis).arg(ap, 0, 'f', 2).arg(summary, 0, 'f', 2);
    return out;
}

// Every figure of the partners on both bases, at the server's date.
QStringList disagreements(db::Connection &con, const QStringList &customers, const QStringList &suppliers)
{
    const QString today = scalar(con, QStringLiteral("select current_date::text")).toString();
    QStringList out;
    for (const QString &basis : {QStringLiteral("销售发票"), QStringLiteral("送货单")})
        for (const QString &c : customers)
            out << receivableDisagreements(con, c, basis, today);
    for (const QString &basis : {QStringLiteral("采购发票"), QStringLiteral("采购入库")})
        for (const QString &s : suppliers)
            out << payableDisagreements(con, s, basis, today);
    out << dashboardDisagreements(con, QStringLiteral("销售发票"), QStringLiteral("采购发票"));
    out << dashboardDisagreements(con, QStringLiteral("送货单"), QStringLiteral("采购入库"));
    return out;
}

// Rows where the stored open items (both sides, both bases) differ from their definitions.
int storedItemsDiffer(db::Connection &con)
{
    const QString ar = QStringLiteral(
        "select b.b::varchar, o.DJH, o.fstrsType, o.fdblwq, o.fstrSalePerson from (values ('送货单'), ('销售发票')) b(b) "
        "cross join lateral cwgl_ar_open_items_of_bills(b.b, null, 'infinity'::date) o");
    const QString arStored = QStringLiteral("select fstrBasis::varchar, DJH, fstrsType, fdblwq, fstrSalePerson from Cwgl_YskOpenItem");
    const QString ap = QStringLiteral("select b.b::varchar, o.DJH, o.fstrsType, o.fdblwq from (values ('采购入库'), ('采购发票')) b(b) "
                                      "cross join lateral cwgl_yfk_open_items(b.b, '') o");
    const QString apStored = QStringLiteral("select fstrBasis::varchar, DJH, fstrsType, fdblwq from Cwgl_YfkOpenItem");
    const auto differ = [&con](const QString &a, const QString &b) {
        return scalar(con, QStringLiteral("select count(*) from ((%1 except all %2) union all (%2 except all %1)) x").arg(a, b)).toInt();
    };
    return differ(ar, arStored) + differ(ap, apStored);
}

} // namespace

class SettleBasisTest : public QObject
{
    Q_OBJECT
private slots:
    // The demo company keeps its receivables and payables by invoice; a receipt of KH0001 and
    // one of DL0001 were audited against delivery notes and a payment of ZZ0002 against a
    // purchase receipt while the company kept them by delivery and receipt. Every report gives
    // each of them one balance on either basis, the dashboard the sum of the statistics; the
    // uncleared receivables name each invoice's salesman.
    void demoCompany()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        // The demo holds the stored money this is about.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD "
                                            "where m.fbitIsCheck = 1 and trim(d.fstr4) = '送货单' "
                                            "and m.fstrCustomerID in ('KH0001', 'DL0001')"))
                     .toInt(),
                 2);
        const QStringList wrong = disagreements(con, {QStringLiteral("KH0001"), QStringLiteral("DL0001")}, {QStringLiteral("ZZ0002")});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QCOMPARE(storedItemsDiffer(con), 0);

        // The salesman of every open invoice in both uncleared lists is the invoice's own.
        setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("销售发票"));
        const QString today = scalar(con, QStringLiteral("select current_date::text")).toString();
        for (const QString &list : {QStringLiteral("SP_Final_Rpt_ARPhaseAnalysiseDetail('销售发票', '', null, :d)"),
                                    QStringLiteral("SP_Sale_Rpt_WhkBill('', '', '0', '', cast(:d as date))")}) {
            auto r = con.exec(QStringLiteral("select count(*) filter (where coalesce(o.fstrSalePerson, '') <> coalesce(s.fstr2, '')), "
                                             "count(*) filter (where trim(o.fstrSalePerson) = '李明') "
                                             "from %1 o join SaleBillMaster s on s.SSD = o.DJH where o.fstrsType = '销售发票'")
                                  .arg(list),
                              {{QStringLiteral("d"), today}});
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toInt(), 0);
            QVERIFY2(r.value(1).toInt() > 0, qPrintable(list));
        }
    }

    // A receipt audited by delivery note (its opening receivable, the note and an advance matched
    // to the note) and a payment audited by purchase receipt (the opening payable, the receipt and
    // an advance matched to it), both then read on either basis: every report gives the one
    // balance, and the stored open items stay their definition.
    void storedOtherBasisMoney()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        seed(con);
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '客户一')"));
        con.execute(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '供应商一')"));
        setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("送货单"));
        insertReceipt(con, QStringLiteral("送货单"));
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        setOption(con, QStringLiteral("YbszCbm10"), QStringLiteral("采购入库"));
        insertPayment(con, QStringLiteral("采购入库"));
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), true), QStringLiteral("0|"));
        QStringList wrong = disagreements(con, {QStringLiteral("C1")}, {QStringLiteral("S1")});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QCOMPARE(storedItemsDiffer(con), 0);
        // Un-audited on the basis they were audited on, they leave nothing behind on either.
        QCOMPARE(calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), false), QStringLiteral("0|"));
        QCOMPARE(calc(con, QStringLiteral("FKD"), QStringLiteral("FKD1"), false), QStringLiteral("0|"));
        wrong = disagreements(con, {QStringLiteral("C1")}, {QStringLiteral("S1")});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QCOMPARE(storedItemsDiffer(con), 0);
    }

    // The audit refuses a line on a bill of the other basis, by the line and the bill, and writes
    // nothing.
    void auditRefusesTheOtherBasis_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("answer");
        QTest::newRow("delivery note, receivables by invoice")
            << true << "销售发票" << QStringList{"送货单|CKD1|100|"} << "1|第1行的送货单CKD1不能核销:收款源单类型为销售发票";
        QTest::newRow("invoice, receivables by delivery note")
            << true << "送货单" << QStringList{"销售发票|SSD1|100|"} << "1|第1行的销售发票SSD1不能核销:收款源单类型为送货单";
        QTest::newRow("advance matched to a delivery note, receivables by invoice")
            << true << "销售发票" << QStringList{"期初应收|QCYS|50|", "预收款|SKD0|50|CKD1"}
            << "1|第2行的送货单CKD1不能核销:收款源单类型为销售发票";
        QTest::newRow("purchase receipt, payables by invoice")
            << false << "采购发票" << QStringList{"采购入库|RKD1|100|"} << "1|第1行的入库单RKD1不能核销:付款源单类型为采购发票";
        QTest::newRow("purchase invoice, payables by receipt")
            << false << "采购入库" << QStringList{"采购发票|CFD1|100|"} << "1|第1行的采购发票CFD1不能核销:付款源单类型为采购入库";
        QTest::newRow("advance matched to a purchase invoice, payables by receipt")
            << false << "采购入库" << QStringList{"预付款|FKD0|100|CFD1"} << "1|第1行的采购发票CFD1不能核销:付款源单类型为采购入库";
    }
    void auditRefusesTheOtherBasis()
    {
        QFETCH(bool, receipt);
        QFETCH(QString, basis);
        QFETCH(QStringList, lines);
        QFETCH(QString, answer);
        TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);
        db::Connection &con = sdb.con();
        seed(con);
        setOption(con, receipt ? QStringLiteral("YbszCbm7") : QStringLiteral("YbszCbm10"), basis);
        const QString no = receipt ? QStringLiteral("SKD9") : QStringLiteral("FKD9");
        insertBill(con, receipt, no, receipt ? QStringLiteral("C1") : QStringLiteral("S1"), lines,
                   {receipt ? QStringLiteral("现金||100|") : QStringLiteral("电汇|工商银行|100|")});
        const QStringList before = ledger(con);
        QCOMPARE(calc(con, no.left(3), no, true), answer);
        QCOMPARE(ledger(con), before);
        QCOMPARE(scalar(con, receipt ? QStringLiteral("select fbitIsCheck from SaleSettleMaster where SKD = :n")
                                     : QStringLiteral("select fbitIsCheck from StockSettleMaster where FKD = :n"),
                        {{QStringLiteral("n"), no}})
                     .toInt(),
                 0);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(SettleBasisTest);
#include "SettleBasisTest.moc"

// The open items a receipt or payment offers and the closing of an advance, read and written on
// both engines without a window.
#include "finance/Finan_Gathering_Rules.h"
#include "finance/Finan_Payment_Rules.h"
#include "finance/Finan_Settle_Rules.h"
#include "platform/data/Dialect.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace settle;

namespace {

const QDateTime kLogin(QDate(2024, 6, 30), QTime(0, 0));

QDate dateOf(const QVariant &v)
{
    return v.toDateTime().date();
}

QStringList kinds(const QList<OpenItem> &items)
{
    QStringList out;
    for (const OpenItem &i : items)
        out << i.kind + QLatin1Char(':') + i.source;
    return out;
}

} // namespace

class SettleOpenItemsTest : public QObject
{
    Q_OBJECT
private slots:
    // Two users share the display name 测试员 (ids 71 and 72); 独一 (73) bears his alone. Money
    // lines recorded under a new bill's provisional number go with that bill to its final number
    // only when the saving user made them: by id, or for a line kept from before ids were
    // recorded, by a name no other user bears.
    void moneyLinesFollowTheirMakerOnly_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("moved");
        for (const auto &[name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s: one of two of a name", name) << int(d) << "71" << "测试员" << "250";
            QTest::addRow("%s: the other of the name", name) << int(d) << "72" << "测试员" << "40";
            QTest::addRow("%s: a name of his own, old line", name) << int(d) << "73" << "独一" << "7";
        }
    }
    void moneyLinesFollowTheirMakerOnly()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        QFETCH(QString, userId);
        QFETCH(QString, userName);
        QFETCH(QString, moved);
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values "
                                   "(71, '测试员', 'cy71', 'U'), (72, '测试员', 'cy72', 'U'), (73, '独一', 'cy73', 'U')"));
        // Lines of 72 and 71; lines kept from before ids: one of a shared name, one of 独一.
        con.execute(QStringLiteral("insert into WasteBook (BillNo, fstrMakePerson, fstrMakePersonID, CwInMoney) values "
                                   "('P1', '测试员', '72', 40), ('P1', '测试员', '71', 250), "
                                   "('P1', '测试员', null, 5), ('P1', '独一', null, 7), ('P2', '测试员', '71', 9)"));
        MoveMoneyLines(con, QStringLiteral("P1"), QStringLiteral("F1"), userId, userName);
        QStringList got;
        auto r = con.exec(QStringLiteral("select CwInMoney from WasteBook where BillNo = 'F1' order by CwInMoney"));
        while (r.next())
            got << QString::number(r.value(0).toDouble());
        QCOMPARE(got.join(u','), moved);
        auto left = con.exec(QStringLiteral("select count(*) from WasteBook where BillNo = 'P1'"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 4 - int(got.size()));
    }

    // The payables opening is dated by the period flagged for it, however the engine writes a
    // true flag; the supplier's items come opening, advances, documents, each due as it should.
    void supplierItemsInOrderWithTheOpeningDate_data() { testsupport::addEngineRows(); }
    void supplierItemsInOrderWithTheOpeningDate()
    {
        TAVREL_CLASS_SCRATCH_DB(db, testsupport::ScratchDb::Schema::Migrated);
        db::Connection &con = db.con();
        const int yes = db::dialect::trueFlag(con.dialect());
        con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fbitIsYSK, fbitIsYFK, fdatYFK) values ('202401', 0, :y, :d)"),
                    {{QStringLiteral("y"), yes}, {QStringLiteral("d"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))}});
        con.execute(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                                   "values ('S1', 100, 20, 80, 90)"));
        con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrSupplyID, fbitIsCheck, fbitFk, fdatMakeDate, fdblBillMoney, fdbl4) "
                                   "values ('FKD2', 'S1', :y, :y, :d2, 50, 30), ('FKD1', 'S1', :y, :y, :d1, 40, 40), "
                                   "('FKD3', 'S1', :y, :y, :d1, 60, 0)"),
                    {{QStringLiteral("y"), yes},
                     {QStringLiteral("d1"), QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
                     {QStringLiteral("d2"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
        con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrSupplyID, fbitIsCheck, fdatMakeDate, fdatjsDate, "
                                   "fdblBillMoney, fdblwqJE2) values ('RKD1', '采购入库', 'S1', :y, :d, :due, 200, 150.456)"),
                    {{QStringLiteral("y"), yes},
                     {QStringLiteral("d"), QDateTime(QDate(2024, 4, 1), QTime(0, 0))},
                     {QStringLiteral("due"), QDateTime(QDate(2024, 5, 1), QTime(0, 0))}});

        const QList<OpenItem> items = PaymentSupplierItems(con, QStringLiteral("S1"), false, kLogin);
        QCOMPARE(kinds(items), (QStringList{QStringLiteral("期初应付:QCYF"), QStringLiteral("预付款:FKD1"), QStringLiteral("预付款:FKD2"),
                                            QStringLiteral("采购入库:RKD1")}));
        QCOMPARE(dateOf(items[0].date), QDate(2024, 1, 1));
        QCOMPARE(items[0].amount, 120.0); // opening quantity and prepayment on the receipts basis
        QCOMPARE(items[0].balance, 90.0);
        QCOMPARE(dateOf(items[1].due), kLogin.date());
        QCOMPARE(items[3].balance, 150.46);
        QCOMPARE(dateOf(items[3].due), QDate(2024, 5, 1));
    }

    // The customer's opening balance gives an opening receivable when positive and an opening
    // prepayment of its size when negative.
    void receiptOpeningBySign_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("kind");
        for (const auto &[name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receivable", name) << int(d) << 150.0 << QStringLiteral("期初应收:QCYS");
            QTest::addRow("%s prepayment", name) << int(d) << -150.0 << QStringLiteral("期初预付:QCYF");
        }
    }
    void receiptOpeningBySign()
    {
        QFETCH(double, balance);
        QFETCH(QString, kind);
        TAVREL_CLASS_SCRATCH_DB(db, testsupport::ScratchDb::Schema::Migrated);
        db::Connection &con = db.con();
        con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                                   "values ('C1', 90, -60, 80, :b)"),
                    {{QStringLiteral("b"), balance}});
        const QList<OpenItem> items = ReceiptOpenItems(con, QStringLiteral("C1"), false, kLogin);
        QCOMPARE(kinds(items), QStringList{kind});
        QCOMPARE(items[0].amount, 30.0);
        QCOMPARE(items[0].balance, 150.0);
        QVERIFY(items[0].date.isNull()); // no period flagged for the openings
        QCOMPARE(dateOf(items[0].due), kLogin.date());
    }

    // Closing an advance sets its remainder to 0 and logs the figure before, on either engine.
    // An advance of 40 (a receipt's or a payment's, made the day before) closed on the login day.
    // On the server the balance of the postings and the closing figure of the open items agree
    // before the close and after it, on each basis (the close is a posting of its own), and the
    // period's statistics show the close in their adjustment column: money, adjustment, closing.
    void closingAnAdvanceLogsItsRemainder_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("ledger");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("statistics");
        for (const auto &[name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s: receipt", name) << int(d) << int(Ledger::Receivable) << "-40/-40 -40/-40" << "0/0 0/0" << "40/40/0";
            QTest::addRow("%s: payment", name) << int(d) << int(Ledger::Payable) << "-40/-40 -40/-40" << "0/0 0/0" << "40/40/0";
        }
    }
    void closingAnAdvanceLogsItsRemainder()
    {
        TAVREL_CLASS_SCRATCH_DB(db, testsupport::ScratchDb::Schema::Migrated);
        db::Connection &con = db.con();
        QFETCH(int, ledger);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, statistics);
        const Ledger side = Ledger(ledger);
        const bool receipt = side == Ledger::Receivable;
        const QString party = receipt ? QStringLiteral("C1") : QStringLiteral("S1");
        const QString bill = receipt ? QStringLiteral("SKD1") : QStringLiteral("FKD1");
        con.execute(receipt ? QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fbitIsCheck, fbitFk, fdblBillMoney, "
                                             "fdbl4, fdatMakeDate) values ('SKD1', 'C1', 1, 1, 40, 40, :d)")
                            : QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fbitIsCheck, fbitFk, "
                                             "fdblBillMoney, fdbl4, fdatMakeDate) values ('FKD1', '供应商', 'S1', 1, 1, 40, 40, :d)"),
                    {{QStringLiteral("d"), kLogin.addDays(-1)}});
        QCOMPARE(AdvanceBalance(con, side, party).toDouble(), 40.0);
        const bool server = con.dialect() == db::Dialect::PostgreSQL;
        const QVariantMap at{{QStringLiteral("d"), kLogin.date().toString(QStringLiteral("yyyy-MM-dd"))},
                             {QStringLiteral("m"), kLogin.addDays(1)}};
        // "balance/closing" on each basis.
        const auto balances = [&] {
            QStringList out;
            const QStringList bases = receipt ? QStringList{QStringLiteral("送货单"), QStringLiteral("销售发票")}
                                              : QStringList{QStringLiteral("采购入库"), QStringLiteral("采购发票")};
            for (const QString &basis : bases) {
                QVariantMap p = at;
                p.insert(QStringLiteral("b"), basis);
                auto b = con.exec(receipt ? QStringLiteral("select cwgl_ar_balance('C1', :b, :m), "
                                                           "(select QMYS from SP_Cwgl_YskzlfxDetail('C1', :d, :b))")
                                          : QStringLiteral("select (select payable from cwgl_yfk_balance('S1', :b, cast(:d as date))), "
                                                           "(select coalesce(sum(fdblwq), 0) from cwgl_yfk_open_items(:b, 'S1'))"),
                                  p);
                if (b.next())
                    out << QString::number(b.value(0).toDouble()) + u'/' + QString::number(b.value(1).toDouble());
            }
            return out.join(u' ');
        };
        if (server)
            QCOMPARE(balances(), before);
        CloseAdvance(con, side, {party, bill, kLogin, QStringLiteral("测试员")});
        if (server) {
            QCOMPARE(balances(), after);
            auto t = con.exec(receipt ? QStringLiteral("select FDBLCBQSK, FDBLCBQTZ, FDBLCQMYS from SP_Cwgl_Rpt_YskList("
                                                       "'2024-06-01', :d, '', '', '送货单', '按客户')")
                                      : QStringLiteral("select FDBLSBQFK, FDBLSBQTZ, FDBLSQMYF from SP_Cwgl_Rpt_YfkList("
                                                       "'2024-06-01', :d, '', '', '采购入库', '按供应商')"),
                              at);
            QVERIFY(t.next());
            QCOMPARE(QStringLiteral("%1/%2/%3").arg(t.value(0).toDouble()).arg(t.value(1).toDouble()).arg(t.value(2).toDouble()),
                     statistics);
        }
        auto r = con.exec(receipt ? QStringLiteral("select fdbl4 from SaleSettleMaster where SKD = 'SKD1'")
                                  : QStringLiteral("select fdbl4 from StockSettleMaster where FKD = 'FKD1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 0.0);
        auto log = con.exec(QStringLiteral("select fstrSide, fstrSourceType, fdblOld, fdblNew from Cwgl_AlterWqLog where fstrBillNo = :no"),
                            {{QStringLiteral("no"), bill}});
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), receipt ? QStringLiteral("应收") : QStringLiteral("应付"));
        QCOMPARE(log.value(1).toString(), AdvanceKind(side));
        QCOMPARE(log.value(2).toDouble(), 40.0);
        QCOMPARE(log.value(3).toDouble(), 0.0);
    }
};

TAVREL_TEST(SettleOpenItemsTest);
#include "SettleOpenItemsTest.moc"

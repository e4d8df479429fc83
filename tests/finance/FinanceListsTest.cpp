// The finance lists and adjustments on the server: settlement kinds, accounts with their
// balances, open-item adjustment with its log, the customer's receivable with advances, and the
// receipt and payment line views.
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using namespace financefixture;

// The functions work in statements on the one connection: one database for the class, each
// function's rows rolled back when it ends.
#define FINANCE_ENV                                                                                                    \
    TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);                                                  \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con)
// A database of its own, for a function that reads on after a refused statement (which would
// end a shared row's transaction).
#define FINANCE_OWN_ENV                                                                                                \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con)

namespace {
// Renders a result as "name:amount" pairs joined by commas, in the order the server returned them,
// so one string comparison checks names, amounts and order together. Only the first two columns
// are read. Names are trimmed and amounts get two decimals, so 4700 reads "4700.00"; a null amount
// would read "0.00" and an empty result gives an empty string.
QString rows(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    QStringList out;
    auto r = con.exec(sql, params);
    while (r.next())
        out << r.value(0).toString().trimmed() + u':' + QString::number(r.value(1).toDouble(), 'f', 2);
    return out.join(u',');
}

// Counts the whole log without a filter, so an expected 0 also relies on the seed leaving the log
// empty.
int logRows(db::Connection &con)
{
    return scalar(con, QStringLiteral("select count(*) from Cwgl_AlterWqLog")).toInt();
}
} // namespace

// Calls the server's finance functions on a small seeded ledger and compares what they return or
// change with worked figures. Each function seeds its own rows through one of the two macros, so
// none depends on another's result or on the order they run in. The expected amounts come from the
// seed, so a change there means recalculating the rows in the _data functions.
class FinanceListsTest : public QObject
{
    Q_OBJECT
private slots:
    // "现金" first, then the other kinds by code; a kind without a name is not offered.
    void settlementKinds()
    {
        FINANCE_ENV;
        // The kinds are inserted out of code order and 现金 gets the highest code. Plain sorting by
        // code would give 支票, 电汇, 现金, so the expected list proves both the sort and the exception
        // for cash.
        con.execute(QStringLiteral("insert into SettleStyle (SSCode, SSName) values ('03', '电汇'), ('01', '支票'), ('09', '现金'), "
                                   "('05', '')"));
        QStringList kinds;
        auto r = con.exec(QStringLiteral("select * from SP_Cwgl_GetFkfsList('2025-06-10')"));
        while (r.next())
            kinds << r.value(0).toString();
        QCOMPARE(kinds, (QStringList{QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("电汇")}));
    }

    void bankList_data()
    {
        // All three columns are text because the function receives the day and the side as
        // strings.
        QTest::addColumn<QString>("enddate");
        QTest::addColumn<QString>("stype");
        QTest::addColumn<QString>("expected");
        // The audited advance payment FKD0 paid 300 from 工商银行 on 2025-06-10.
        QTest::newRow("receipt accounts") << "2025-06-10" << "0" << "工商银行:4700.00,建设银行:0.00,应收票据:0.00";
        // Side "1" adds 应付票据 to the same three accounts, while the balances stay those of side
        // "0".
        QTest::newRow("payment accounts") << "2025-06-10" << "1"
                                          << "工商银行:4700.00,建设银行:0.00,应收票据:0.00,应付票据:0.00";
        // The opening 5000 stands alone here. One day later the 300 paid out is included, 5000 −
        // 300 = 4700, so the given day itself counts.
        QTest::newRow("day before the line") << "2025-06-09" << "0" << "工商银行:5000.00,建设银行:0.00,应收票据:0.00";
    }
    // Opening balance plus in − out of the audited bills' money lines up to the day; lines of
    // unaudited bills do not count.
    void bankList()
    {
        FINANCE_ENV;
        insertReceipt(con, QStringLiteral("销售发票")); // unaudited: its cash and bill lines do not count
        QFETCH(QString, enddate);
        QFETCH(QString, stype);
        QFETCH(QString, expected);
        QCOMPARE(rows(con, QStringLiteral("select * from SP_Cwgl_GetBankList(:d, :s)"),
                      {{QStringLiteral("d"), enddate}, {QStringLiteral("s"), stype}}),
                 expected);
    }

    // Cash lines have no account and count on "现金"; an audited receipt's lines move the
    // balances, money out lowers them.
    void cashAndBills()
    {
        FINANCE_ENV;
        insertReceipt(con, QStringLiteral("销售发票"));
        // Sorting by name fixes the row order, which the joined string depends on.
        const QString balances = QStringLiteral("select * from cwgl_account_balances('2025-06-30') order by 1");
        // Cash shows 1200 while the receipt is unaudited, and 应收票据 shows 0.
        QCOMPARE(rows(con, balances), QStringLiteral("工商银行:4700.00,应付票据:0.00,应收票据:0.00,现金:1200.00"));
        // The audit flag is the only thing changed between the two reads, so the differences are
        // the receipt's own lines: 1500 − 1200 = 300 in cash and 400 − 0 = 400 in bills. The bank
        // account stays at 4700.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD1'"));
        QCOMPARE(rows(con, balances), QStringLiteral("工商银行:4700.00,应付票据:0.00,应收票据:400.00,现金:1500.00"));
    }

    void adjust_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("stype");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("bill");
        // The amount is kept as text, as the function takes it. The test turns it into a number
        // only to compare it with the logged value.
        QTest::addColumn<QString>("je");
        QTest::addColumn<QString>("option"); // "name=value", or empty
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("figure");
        // Compared as text with what the figure query returns, so the number of decimals matters:
        // "120.0000" matches, "120" would not.
        QTest::addColumn<QString>("expected");
        // The amount the log must show as the old value. It is the open amount before the
        // adjustment, which is not always the stored column, as the prepayment and sales invoice
        // rows show.
        QTest::addColumn<double>("before");
        const QString sale = QStringLiteral("SP_Sale_Opr_AlterWq");
        const QString buy = QStringLiteral("SP_Cggl_Opr_AlterWq");
        // Both opening figures are read together, so a row proves that the right one changed and
        // that the other kept its value.
        const QString cinit = QStringLiteral("select Fdbl1 || '/' || fdblbalancewai from CustomerINIT where fstrCustomerID = 'C1'");
        const QString sinit = QStringLiteral("select Fdbl1 || '/' || fdblbalancewai from SupplyINIT where fstrSupplyID = 'S1'");
        QTest::newRow("opening receivable, invoice basis")
            << sale << "期初应收" << "C1" << "QCYS" << "120" << "" << "" << cinit << "120.0000/500.0000" << 300.0;
        // The option moves the adjustment to the second figure: 500 becomes 120.5 and the first
        // stays 300. Without the option, as in the row above, the first one changes.
        QTest::newRow("opening receivable, delivery basis")
            << sale << "期初应收" << "C1" << "QCYS" << "120.5" << "YbszCbm7=送货单" << "" << cinit << "300.0000/120.5000" << 500.0;
        // A prepayment is stored as a negative balance but entered and logged as a positive
        // amount. The setup stores −80, the log's old value is 80, and entering 50 stores −50.
        QTest::newRow("opening prepayment") << sale << "期初预付" << "C1" << "QCYF" << "50" << "YbszCbm7=送货单"
                                            << "update CustomerINIT set fdblbalancewai = -80" << cinit << "300.0000/-50.0000"
                                            << 80.0;
        // The open amount of a note is not one column, so the query works it out from three. It
        // starts at 1000 and must come to the 250 entered.
        QTest::newRow("delivery note") << sale << "送货单" << "C1" << "CKD1" << "250" << "" << ""
                                       << "select (fdblwq2 + fdblwq3 - fdblBillMoney)::text from OWarehouseMaster where CKD = 'CKD1'"
                                       << "250.0000" << 1000.0;
        // The invoice stores what has been received, not what is open. Leaving 300 open of 800
        // therefore sets the received amount to 800 − 300 = 500.
        QTest::newRow("sales invoice") << sale << "销售发票" << "C1" << "SSD1" << "300" << "" << ""
                                       << "select fdblSkMoney::text from SaleBillMaster where SSD = 'SSD1'" << "500.0000" << 800.0;
        QTest::newRow("opening payable, invoice basis")
            << buy << "期初应付" << "S1" << "QCYF" << "120" << "" << "" << sinit << "120.0000/600.0000" << 400.0;
        // The payable side reads its basis from a different option than the receivable side,
        // YbszCbm10 instead of YbszCbm7.
        QTest::newRow("opening payable, receipt basis")
            << buy << "期初应付" << "S1" << "QCYF" << "120" << "YbszCbm10=采购入库" << "" << sinit << "400.0000/120.0000" << 600.0;
        QTest::newRow("purchase invoice") << buy << "采购发票" << "S1" << "CFD1" << "120" << "" << ""
                                          << "select fdblwqje1::text from Cggl_CgglFareMaster where CFD = 'CFD1'" << "120.0000" << 500.0;
        // Two figures move by the same difference. The second goes from 900 to the 700 entered, a
        // drop of 200, and the first drops by 200 too, from 850 to 650. The setup makes them
        // unequal, so copying the entered amount into both would fail.
        QTest::newRow("purchase receipt") << buy << "采购入库" << "S1" << "RKD1" << "700" << ""
                                          << "update IWarehouseMaster set fdblwqJE1 = 850 where RKD = 'RKD1'"
                                          << "select fdblwqJE1::numeric(18,4) || '/' || fdblwqJE2::numeric(18,4) from IWarehouseMaster where RKD = 'RKD1'"
                                          << "650.0000/700.0000" << 900.0;
    }
    // Each kind sets its own figure to the amount and logs before and after, date and user.
    void adjust()
    {
        FINANCE_ENV;
        QFETCH(QString, function);
        QFETCH(QString, stype);
        QFETCH(QString, party);
        QFETCH(QString, bill);
        QFETCH(QString, je);
        QFETCH(QString, option);
        QFETCH(QString, setup);
        QFETCH(QString, figure);
        QFETCH(QString, expected);
        QFETCH(double, before);
        // Option and setup must be in place before the call, because they decide which figure it
        // changes and what it logs as old. The option splits at "=", so "YbszCbm7=送货单" gives the
        // name and the value.
        if (!option.isEmpty())
            setOption(con, option.section(u'=', 0, 0), option.section(u'=', 1));
        if (!setup.isEmpty())
            con.execute(setup);
        // The function name is put into the text because a name cannot be a bound parameter; the
        // values are bound. The amount comes before the bill number in the argument list.
        con.execute(QStringLiteral("select %1(:s, :c, :j, :d, '2025-06-15', '测试员')").arg(function),
                    {{QStringLiteral("s"), stype},
                     {QStringLiteral("c"), party},
                     {QStringLiteral("j"), je},
                     {QStringLiteral("d"), bill}});
        QCOMPARE(scalar(con, figure).toString(), expected);
        auto r = con.exec(QStringLiteral("select fstrSide, fstrSourceType, fdblOld, fdblNew, fdatMakeDate, fstrUser from Cwgl_AlterWqLog"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), function == QLatin1String("SP_Sale_Opr_AlterWq") ? QStringLiteral("应收") : QStringLiteral("应付"));
        QCOMPARE(r.value(1).toString(), stype);
        QCOMPARE(r.value(2).toDouble(), before);
        // The log keeps the amount as entered, even where the stored figure differs, such as 50
        // against −50 for the prepayment.
        QCOMPARE(r.value(3).toDouble(), je.toDouble());
        QCOMPARE(r.value(4).toDate(), QDate(2025, 6, 15));
        QCOMPARE(r.value(5).toString(), QStringLiteral("测试员"));
        // One adjustment writes exactly one log row.
        QVERIFY(!r.next());
    }

    void adjustRefused_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("stype");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("je");
        QTest::addColumn<QString>("message");
        const QString sale = QStringLiteral("SP_Sale_Opr_AlterWq");
        const QString buy = QStringLiteral("SP_Cggl_Opr_AlterWq");
        QTest::newRow("letters") << sale << "送货单" << "CKD1" << "abc" << "'金额'不能为空";
        QTest::newRow("empty") << sale << "销售发票" << "SSD1" << "" << "'金额'不能为空";
        // A decimal comma is refused as not a number; it is not read as 12.5 or 125.
        QTest::newRow("comma") << buy << "采购发票" << "CFD1" << "12,5" << "'金额'不能为空";
        QTest::newRow("unknown note") << sale << "送货单" << "CKDX" << "10" << "单据不存在";
        // SKD0 with the kind 预收款 is refused for its kind, so the message differs from that for an
        // unknown bill number.
        QTest::newRow("unknown kind") << sale << "预收款" << "SKD0" << "10" << "源单类型不正确";
        QTest::newRow("unknown receipt") << buy << "采购入库" << "RKD9" << "10" << "单据不存在";
    }
    // A refused adjustment changes nothing and logs nothing.
    void adjustRefused()
    {
        // The ledger is read again after the refusal, which needs a connection whose transaction
        // has not been ended by the error.
        FINANCE_OWN_ENV;
        // The snapshot is taken after seeding and before the call, so any difference later comes
        // from the refused adjustment.
        const QStringList before = ledger(con);
        QFETCH(QString, function);
        QFETCH(QString, stype);
        QFETCH(QString, bill);
        QFETCH(QString, je);
        QFETCH(QString, message);
        const QString party = function == QLatin1String("SP_Sale_Opr_AlterWq") ? QStringLiteral("C1") : QStringLiteral("S1");
        // Set only in the catch block. Without it a call that was wrongly accepted would skip the
        // message check and could go unnoticed.
        bool refused = false;
        try {
            // The user argument is left out here, unlike in adjust(), so these calls also rely on
            // the function accepting five arguments.
            con.execute(QStringLiteral("select %1(:s, :c, :j, :d, '2025-06-15')").arg(function),
                        {{QStringLiteral("s"), stype},
                         {QStringLiteral("c"), party},
                         {QStringLiteral("j"), je},
                         {QStringLiteral("d"), bill}});
        } catch (const db::DbError &e) {
            refused = true;
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(refused);
        QCOMPARE(ledger(con), before);
        QCOMPARE(logRows(con), 0);
    }

    void receivable_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("day");
        // The total owed, whether or not it is due yet.
        QTest::addColumn<double>("qmys");
        // The part of it that is due on the given day.
        QTest::addColumn<double>("dqys");
        // Opening 300 / 500, invoice 800 due 2025-06-02, note 1000 due 2025-06-01, advance 200
        // received 2025-06-10.
        QTest::newRow("invoices, advance counted") << "销售发票" << "2025-06-30" << 900.0 << 900.0;
        QTest::newRow("invoices, before the advance") << "销售发票" << "2025-06-05" << 1100.0 << 1100.0;
        // The invoice already counts in the total, 300 + 800 = 1100, but falls due only on
        // 2025-06-02. On 2025-05-20 just the opening 300 is due.
        QTest::newRow("invoices, nothing due yet") << "销售发票" << "2025-05-20" << 1100.0 << 300.0;
        // This basis takes the second opening figure and the note instead of the invoice: 500 +
        // 1000 − 200 = 1300.
        QTest::newRow("delivery notes") << "送货单" << "2025-06-30" << 1300.0 << 1300.0;
    }
    // The advances received and not yet used lower what the customer owes and what is due.
    void receivable()
    {
        FINANCE_ENV;
        QFETCH(QString, basis);
        QFETCH(QString, day);
        QFETCH(double, qmys);
        QFETCH(double, dqys);
        auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail('C1', :d, :b)"),
                          {{QStringLiteral("d"), day}, {QStringLiteral("b"), basis}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), qmys);
        QCOMPARE(r.value(1).toDouble(), dqys);
    }

    // The line views carry the source bill, so the follow-up questions find the receipt and the
    // payment; line columns that the header also has are prefixed.
    void lineViews()
    {
        FINANCE_ENV;
        insertReceipt(con, QStringLiteral("送货单"));
        insertPayment(con, QStringLiteral("采购入库"));
        QCOMPARE(scalar(con, QStringLiteral("select SKD from CWGL_SKD_VIEW where fstrSrcId = 'CKD1'")).toString(), QStringLiteral("SKD1"));
        QCOMPARE(scalar(con, QStringLiteral("select FKD from CWGL_FKD_VIEW where fstrSrcId = 'RKD1'")).toString(), QStringLiteral("FKD1"));
        // The third receipt line names its source in the memo. fdstrMemo is the line's own memo,
        // and fdblBillMoney is the header's 700, joined to the line.
        QCOMPARE(scalar(con, QStringLiteral("select fdstr4 || ':' || fdstrMemo || ':' || fdblBillMoney from CWGL_SKD_VIEW "
                                            "where fintOrder = 3")).toString(),
                 QStringLiteral("预收款:CKD1:700.0000"));
        QCOMPARE(scalar(con, QStringLiteral("select fdstr1 || ':' || fdblFKMoney from CWGL_FKD_VIEW where fintOrder = 3")).toString(),
                 QStringLiteral("RKD1:200.0000"));
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(FinanceListsTest);
#include "FinanceListsTest.moc"

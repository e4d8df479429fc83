/*
 * Tests a purchase order in two ways: taking the material needs of a job ticket, and applying a
 * discount typed into its header. The ticket test is one long chain over a scratch database: list
 * the needs, put one on an order, save, push it into a receipt, then un-audit. Each step works on
 * the state the previous one left, so the order of the steps matters. The discount test runs one
 * order line through a table of typed rates and amounts. Both run against the SQLite and
 * PostgreSQL dialects and register the purchasing windows before opening a form.
 */
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;
using namespace purchasefixture;

namespace {
// Job ticket 2501000007 (manual number MW-7) needing 1000 sheets 787*1092 of M1 (80 g, base
// unit 吨) and 30 of M2 (个); M1 is bought from S001 at 6000.
void seedTicket(db::Connection &con)
{
    // M1 carries 80 in fdblXs and 吨 as its unit while the ticket asks for it in 张, so its order
    // line needs a weight conversion; M2 is ordered and needed in 个.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                               "fstrProductInPrice) values ('M1', '双胶纸', '吨', '吨', 80, 6000), ('M2', '胶水', '个', '个', 0, 3)"));
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerName, fstrManualID, fdatMakeDate) "
                               "values ('2501000007', 0, '美味食品', 'MW-7', :d)"),
                {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    // The order line's customer, product name and "5000个" are checked against this row; changing
    // it means changing those checks.
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerName, fstrProductName, fstrProductStyle, "
                               "fstrproductUnit, fdblProductQuantity) values ('2501000007', 1, '美味食品', '月饼礼盒', "
                               "'200*150', '个', 5000)"));
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fstrproductUnit) values "
                               "('2501000007', 1, '盒身', 'M1', '双胶纸', '787*1092', 1000, '张'), "
                               "('2501000007', 2, '盒身', 'M2', '胶水', '', 30, '个')"));
}

// Flattens each need to "ticket:material:quantity" so a whole list compares at once. Rows keep the
// query's order, so a changed sort order also fails the comparison.
QStringList needs(db::Connection &con)
{
    QStringList out;
    auto r = con.exec(purchase::JobTicketNeedsSql(con.dialect() == db::Dialect::SQLite));
    while (r.next())
        out << QStringLiteral("%1:%2:%3").arg(r.value(QStringLiteral("fstr2")).toString(),
                                              r.value(QStringLiteral("fstrProductid")).toString())
                   .arg(r.value(QStringLiteral("fdblQty")).toDouble());
    return out;
}
} // namespace

class PurchaseTicketNeedsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, failed ones included, so the windows one row
    // registers do not carry over to the next.
    void cleanup() { ClearWindowRegistry(); }

    void ticketLines_data() { testsupport::addEngineRows(); }
    // The needs list offers a ticket's materials until an audited order line takes them; the
    // order's "工艺单" lines take the ticket's data, the weight and the remark "基于工艺单 ,…".
    void ticketLines()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        seedTicket(con);
        // The baseline before anything is ordered: without it, M1 missing from the later list
        // would not prove that the order took it.
        QCOMPARE(needs(con), (QStringList{QStringLiteral("2501000007:M1:1000"), QStringLiteral("2501000007:M2:30")}));

        TPurc_Order_DocuFrm w;
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        w.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate, QTime(0, 0)));
        // Passes one need only, so that M2 stays open for the later check. The customer and
        // product are not among the values handed over; the form has to find them through the
        // ticket number.
        w.AddJobTicketLines({{{QStringLiteral("fstr2"), QStringLiteral("2501000007")},
                              {QStringLiteral("fstrorder"), QStringLiteral("MW-7")},
                              {QStringLiteral("fstrproductid"), QStringLiteral("M1")},
                              {QStringLiteral("fstrproductname"), QStringLiteral("双胶纸")},
                              {QStringLiteral("fstrproductstyle"), QStringLiteral("787*1092")},
                              {QStringLiteral("fstrdefine"), QString()},
                              {QStringLiteral("fdblqty"), 1000.0},
                              {QStringLiteral("fstrproductunit"), QStringLiteral("张")}}});
        db::DataSet &d = *w.detail();
        // A new order already has a line to edit, as discount() relies on, so a count of 1 also
        // shows that no blank line is left beside the ticket's.
        QCOMPARE(d.recordCount(), 1);
        d.moveTo(0);
        QCOMPARE(d.value(QStringLiteral("FstrsrcID")).toString(), QStringLiteral("2501000007"));
        QCOMPARE(d.value(w.names.count).toDouble(), 1000.0);
        // The count stays in sheets while fdblProductQuantity is in tonnes: 0.787 × 1.092 m × 80 g
        // is 68.75232 g a sheet, so 1000 sheets give 0.06875232 t.
        QCOMPARE(d.value(w.names.countUnit).toString(), QStringLiteral("张"));
        // 80 g × 1000 sheets of 787 × 1092 mm in tonnes.
        QVERIFY(qAbs(d.value(QStringLiteral("fdblProductQuantity")).toDouble() - 0.06875232) < 1e-9);
        QCOMPARE(d.value(QStringLiteral("fstrxsdd")).toString(), QStringLiteral("美味食品"));
        QCOMPARE(d.value(QStringLiteral("fstrcogm")).toString(), QStringLiteral("月饼礼盒"));
        QCOMPARE(d.value(QStringLiteral("fstrmbb")).toString(), QStringLiteral("5000个"));
        QCOMPARE(d.value(QStringLiteral("fstrmbgjz")).toString(), QStringLiteral("1000"));
        // The remark ends in the last six characters of the ticket number 2501000007, not in the
        // manual number MW-7.
        QCOMPARE(w.master()->value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("基于工艺单 ,000007"));
        // The answer has to be in place before the save, which runs to its end inside the next
        // call.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY(!w.master()->isEditing());
        // The order keeps the count and the weight it gives; its push carries both into a receipt.
        const QString no = w.master()->value(QStringLiteral("SOD")).toString().trimmed();
        auto stored = con.exec(QStringLiteral("select coalesce(%1, 0), coalesce(fdblProductQuantity, 0) from StockOrderDetail "
                                              "where SOD = :no and fstrProductID = 'M1'")
                                   .arg(w.names.count),
                               {{QStringLiteral("no"), no}});
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toDouble(), 1000.0);
        // Looser than the 1e-9 used in the window, which leaves room for a column kept to six
        // places: 0.068752 is off by 0.00000032.
        QVERIFY(qAbs(stored.value(1).toDouble() - 0.06875232) < 1e-6);
        // Starting at -1 makes the checks after the push fail if no receipt window opens, where 0
        // could pass for a figure read.
        double carriedCount = -1, carriedQty = -1;
        // Must be set before the trigger, since the receipt is shown modally during it. Its
        // figures are copied out here, while the window is sure to exist, and the 0 returned
        // equals QDialog::Rejected.
        dlg.onModal([&](QWidget *window) {
            if (auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(window)) {
                receipt->detail()->moveTo(0);
                carriedCount = receipt->detail()->value(receipt->names.count).toDouble();
                carriedQty = receipt->detail()->value(QStringLiteral("fdblProductQuantity")).toDouble();
            }
            return 0;
        });
        QVERIFY(w.N_Purc_InStorage_DocuFrm);
        w.N_Purc_InStorage_DocuFrm->trigger();
        QCOMPARE(carriedCount, 1000.0);
        QVERIFY(qAbs(carriedQty - 0.06875232) < 1e-6);
        // The audited order took M1 of the ticket: only M2 is still offered.
        QCOMPARE(needs(con), QStringList{QStringLiteral("2501000007:M2:30")});
        // Un-auditing the order offers it again.
        QCOMPARE(audit(QStringLiteral("SOD"), w.master()->value(QStringLiteral("SOD")).toString().trimmed(), false), 0);
        // Both materials are open again, so the need follows the order's audit state and not
        // merely the existence of its line.
        QCOMPARE(needs(con).size(), 2);
    }

    void discount_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("byRate");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        for (const auto &[name, engine] :
             {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            // 10 % of 1130 is 113, leaving 1017; the tax contained in that at 13 % is 1017 × 13 /
            // 113 = 117. Typing 113 as the amount must give the same four figures.
            QTest::addRow("%s/rate 10", name) << engine << true << 10.0 << 10.0 << 113.0 << 117.0 << 1017.0;
            QTest::addRow("%s/amount 113", name) << engine << false << 113.0 << 10.0 << 113.0 << 117.0 << 1017.0;
            // A zero rate must leave the full total of 1130 and the undiscounted tax of 130.
            QTest::addRow("%s/rate 0", name) << engine << true << 0.0 << 0.0 << 0.0 << 130.0 << 1130.0;
        }
    }
    // A typed discount gives the other figure, lowers the lines' tax and the total.
    void discount()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        TPurc_Order_DocuFrm w;
        QVERIFY(w.master()->append());
        db::DataSet &d = *w.detail();
        d.moveTo(0);
        d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
        // The money includes tax: 1000 net plus 130 at 13 %.
        d.setValue(QStringLiteral("fdblProductMoney"), 1130.0);
        d.setValue(QStringLiteral("fdblsl"), 13.0);
        d.setValue(QStringLiteral("fdblslMoney"), 130.0);
        d.post();
        // The header sum before discount, set by hand to equal the single line's money; the two
        // must agree for the expected figures to hold.
        w.master()->setValue(QStringLiteral("fdbl1"), 1130.0);
        QFETCH(bool, byRate);
        // Holds a percentage or a sum of money, depending on byRate.
        QFETCH(double, typed);
        if (byRate)
            w.DiscountRateTyped(typed);
        else
            w.DiscountAmountTyped(typed);
        QTEST(w.master()->value(QStringLiteral("fdbl3")).toDouble(), "rate");
        QTEST(w.master()->value(QStringLiteral("fdbl4")).toDouble(), "amount");
        QTEST(w.master()->value(QStringLiteral("fdbl5")).toDouble(), "tax");
        QTEST(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), "total");
        // With a single line, its tax must equal the header's, so both are compared with the same
        // column.
        d.moveTo(0);
        QTEST(d.value(QStringLiteral("fdblslMoney")).toDouble(), "tax");
    }
};

TAVREL_TEST(PurchaseTicketNeedsTest);
#include "PurchaseTicketNeedsTest.moc"

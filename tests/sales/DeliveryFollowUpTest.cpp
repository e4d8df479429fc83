// The delivery note's follow-ups on PostgreSQL: the push into a sales invoice (taxed lines only,
// what is left to invoice, the opening-balance line), the push into a sales return (every line
// in full) with its question, the drill-ups and drill-downs and their messages.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_DeliverGoods_FollowUps.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QMenu>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace orderfixture;

// A macro and not a function, because QSKIP and QVERIFY2 must return from the test itself and the
// locals must live until its end. They are destroyed in reverse order, so the registry is cleared
// and the session ends while the database still exists. The seeding comes before note, whose
// update of C1's opening balance would change nothing without the row. The last declaration has no
// semicolon; the place of use supplies it.
#define FOLLOWUP_ENV                                                                                                   \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con);                                                                                                         \
    note(con);                                                                                                         \
    docfixture::Session session(con);                                                                                  \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    auto unregister = qScopeGuard([] { ClearWindowRegistry(); });                                                      \
    ScriptedDialogService dlg

namespace {
// The script in note repeats this number as plain text, so both change together. The remarks of
// pushed documents show only its tail without leading zeros, here 200.
const QString kNote = QStringLiteral("CKD202604000200");

// An audited note of C1 (remark "B", discount 10 %) with five lines: line 1 delivered 100 at 2 of
// which 30 were invoiced and 10 returned, line 2 without tax rate, lines 3 to 5 untouched with
// amounts of their own. C1 still has 50 of its opening balance to invoice.
void note(db::Connection &con)
{
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "update CustomerINIT set fdblbalancesys = 50 where fstrCustomerID = 'C1';\n"
        "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitbillzf, fstrCustomerID, fstrCustomerName, fdatMakeDate, "
        "  fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrManualID, fdblRMBHL, fstrBaseRMBType, "
        "  fdblBaseRMBHL, fstr2, fstr3, fstr4, fstr6, fstrSalePerson, fstr8, fdbl1, fdbl3, fdbl4, fdbl5, fdblWbMoney, fdblBillMoney, "
        "  fdblwq2, fdblwq3) values "
        "  ('CKD202604000200', '已审核', 1, 0, 'C1', '甲印务', '2026-04-02', '按单据付款', '月结30天', 0, 30, '2026-05-02', "
        "   'RMB', 1, 'RMB', 1, '', '', 'B', 'S1', '张三', '00009', 300, 10, 30, 40, 270, 270, 270, 270);\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrproductUnit, fdblProductQuantity, "
        "  fstrobligate1, Fdblwidth, fdblProductPrice, Fdbllength, fdblsl, fstrgrrz, Fdbl1, fdblProductMoney, Fdbljs, fdbl3, "
        "  fdblfjfy) values "
        "  ('CKD202604000200', 1, 'CP1', '彩盒', '个', 100, 30, 10, 2, 1.7094, 17, 'VAT17', 200, 200, 29.06, 29.06, 170.94),"
        "  ('CKD202604000200', 2, 'CP1', '彩盒', '个', 10, 0, 0, 1, 1, 0, 'VAT0', 10, 10, 0, 0, 10),"
        "  ('CKD202604000200', 3, 'CP1', '彩盒', '个', 10, 0, 0, 2, 1.7094, 17, 'VAT17', 21, 21, 3.05, 3.05, 17.95),"
        "  ('CKD202604000200', 4, 'CP1', '彩盒', '个', 20, 0, 0, 2, 1.7094, 17, 'VAT17', 40, 40, 5.81, 5.81, 34.19),"
        "  ('CKD202604000200', 5, 'CP1', '彩盒', '个', 30, 0, 0, 2, 1.7094, 17, 'VAT17', 60, 60, 8.72, 8.72, 51.28);\n"));
}

// A stand-in for the simple edition's job ticket (its window is built later): a document window
// on the ticket's header and lines.
class TStandIn_TicketFrm : public TVazozodarir_OperationDocuFrm
{
public:
    // Key, tables, state field and grid column are set before FormCreate, so the window is created
    // on the ticket's tables.
    TStandIn_TicketFrm()
    {
        setObjectName(QStringLiteral("Manu_Printing_DocuFrm"));
        MasterDetailDataSet1->KeyField = QStringLiteral("GZD");
        MasterDetailDataSet1->MasterTableName = QStringLiteral("WorkBillMaster");
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#WorkbillProduct] (GZD varchar(15), fintOrder int)")};
        MasterDetailDataSet1->DTTableName = QStringLiteral("WorkbillProduct");
        StateField = QStringLiteral("fstrStatus");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        FormCreate();
    }
};

// Reads by row number without moving the current record, which the window under test may depend
// on. A null value reads as 0.
double at(const db::DataSet &d, int row, const char *field)
{
    return d.valueAt(row, d.fieldIndex(QLatin1String(field))).toDouble();
}

// Trimmed, so blanks stored around a code do not spoil a comparison.
QString text(const db::DataSet &d, int row, const char *field)
{
    return d.valueAt(row, d.fieldIndex(QLatin1String(field))).toString().trimmed();
}
} // namespace

// A pushed or drilled document opens as a modal window, so trigger returns only after it has
// closed. The tests therefore read the document inside a dlg.onModal callback, copy what they need
// into locals and compare afterwards. A callback casts the window first and ignores one of another
// type.
class DeliveryFollowUpTest : public QObject
{
    Q_OBJECT
private slots:
    // Four taxed lines and the opening balance, whichever line was current; line 1 proposes
    // 100 - 30 - 10 at its price, the untouched lines their own amounts.
    void invoicePush()
    {
        FOLLOWUP_ENV;
        TMarket_DeliverGoods_DocuFrm w;
        w.OpenBill(kNote);
        QVERIFY(testsupport::activate(&w));
        // Makes the third line current, to show that the push takes the whole note and not just
        // the selected line.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 2, QStringLiteral("fstrProductName")));
        // Emitted by hand so that whatever prepares the menu runs without the menu being opened;
        // the state of the items is checked after it.
        emit w.CopyToPop->aboutToShow();
        QVERIFY(w.CopyToBtn->isEnabled());
        QVERIFY(w.N_Market_Invoice_DocuFrm->isVisible());
        QVERIFY(w.N_Market_ReturnGoods_DocuFrm->isVisible());
        QList<QVariantList> lines;
        QString memo, column;
        // Starts at -1 so that the check below fails if the callback never sees an invoice.
        double headerTotal = -1;
        dlg.onModal([&](QWidget *win) {
            auto *inv = qobject_cast<TMarket_Invoice_DocuFrm *>(win);
            if (!inv)
                return 0;
            const db::DataSet &d = *inv->detail();
            // The values kept are source, product, quantity, amount, tax and amount without tax,
            // in the order the comparisons below expect.
            for (int r = 0; r < d.recordCount(); ++r)
                lines << QVariantList{text(d, r, "fstrSrcId"), text(d, r, "fstrProductName"), at(d, r, "fdblProductQuantity"),
                                      at(d, r, "fdblProductMoney"), at(d, r, "fdblslMoney"), at(d, r, "fdbl5")};
            memo = inv->master()->value(QStringLiteral("fstrStockPerson")).toString();
            double sum = 0;
            for (int r = 0; r < d.recordCount(); ++r)
                sum += at(d, r, "fdblWBMoney");
            // Holds the difference between the header's amount and the sum of the lines, not the
            // total itself; it should be about 0.
            headerTotal = inv->master()->value(QStringLiteral("fdbl1")).toDouble() - sum;
            column = inv->DBGridEh1->columnByField(QStringLiteral("fdblWBMoney"))->title();
            // Drops the unsaved invoice, so the push leaves nothing behind when the window closes.
            inv->master()->cancel();
            return 0;
        });
        w.N_Market_Invoice_DocuFrm->trigger();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].value(0).toString(), QStringLiteral("QCQP"));
        QCOMPARE(lines[0].value(1).toString(), QStringLiteral("期初欠票"));
        QCOMPARE(lines[0].value(3).toDouble(), 50.0);
        // 100 - 30 - 10 leaves 60, at 2 that is 120; without 17 % tax it is 120 / 1.17 = 102.56,
        // and the tax is the remaining 17.44.
        QCOMPARE(lines[1], (QVariantList{kNote, QStringLiteral("彩盒"), 60.0, 120.0, 17.44, 102.56}));
        // The stored 21 comes through, not 10 * 2 = 20.
        QCOMPARE(lines[2], (QVariantList{kNote, QStringLiteral("彩盒"), 10.0, 21.0, 3.05, 17.95}));
        // The remark says the opening line came along; the header is the lines' sum with it.
        QCOMPARE(memo, QStringLiteral("B 基于送货单 200 另加期初欠票 50.00"));
        // A tolerance of half a cent, since the sum is built from floating-point amounts.
        QVERIFY(qAbs(headerTotal) < 0.005);
        QCOMPARE(column, QStringLiteral("总计(RMB)"));
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList());
    }

    // The return takes every line in full; once an audited return names the note, the push asks
    // first and No makes nothing.
    void returnPush()
    {
        FOLLOWUP_ENV;
        TMarket_DeliverGoods_DocuFrm w;
        w.OpenBill(kNote);
        QVERIFY(testsupport::activate(&w));
        QList<double> quantities;
        QString memo, source;
        dlg.onModal([&](QWidget *win) {
            auto *ret = qobject_cast<TMarket_ReturnGoods_DocuFrm *>(win);
            if (!ret)
                return 0;
            const db::DataSet &d = *ret->detail();
            // Quantities are collected in line order, since the comparison covers the order too.
            for (int r = 0; r < d.recordCount(); ++r)
                quantities << at(d, r, "fdblProductQuantity");
            memo = ret->master()->value(QStringLiteral("fstrmemo")).toString();
            source = ret->master()->value(QStringLiteral("fstrSrcId")).toString().trimmed();
            ret->master()->cancel();
            return 0;
        });
        w.N_Market_ReturnGoods_DocuFrm->trigger();
        QCOMPARE(quantities, (QList<double>{100, 10, 10, 20, 30}));
        QCOMPARE(memo, QStringLiteral("B 基于送货单 200"));
        QCOMPARE(source, kNote);

        // The header alone, without lines, is enough to bring up the question; its number is
        // quoted in the message.
        con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrSrcId) "
                                   "values ('5202604000001', '已审核', 1, 'C1', :c)"),
                    {{"c", kNote}});
        // The answer has to be ready before the trigger, because the question is asked while the
        // trigger runs.
        dlg.answerYesNo(false);
        w.N_Market_ReturnGoods_DocuFrm->trigger();
        QCOMPARE(dlg.texts(Kind::YesNo),
                 QStringList{QStringLiteral("此送货单已有退货,单据号：5202604000001 ,继续做退货单吗？")});
        // Still the one window of the first push, so the refused push opened no document.
        QCOMPARE(dlg.texts(Kind::Modal).size(), 1);
    }

    // A note stored without its currency gives a return in the base currency, whose lines carry
    // the same money as from a note that names it (a rate of 0 gave lines that could not be saved).
    void returnPushOfANoteWithoutCurrency()
    {
        FOLLOWUP_ENV;
        TMarket_DeliverGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        // Opens the note, pushes it and returns the currency, the rate and then one amount for
        // each line with two decimals. The callback refers to the local list, so each call
        // installs its own before it triggers.
        auto pushed = [&] {
            QStringList got;
            dlg.onModal([&](QWidget *win) {
                auto *ret = qobject_cast<TMarket_ReturnGoods_DocuFrm *>(win);
                if (!ret)
                    return 0;
                const db::DataSet &m = *ret->master();
                const db::DataSet &d = *ret->detail();
                got << m.value(QStringLiteral("fstrRMBType")).toString().trimmed()
                    << QString::number(m.value(QStringLiteral("fdblRMBHL")).toDouble());
                for (int r = 0; r < d.recordCount(); ++r)
                    got << QString::number(at(d, r, "fdblProductMoney"), 'f', 2);
                ret->master()->cancel();
                return 0;
            });
            // Opened again on each call, so the second push works from the row as changed in the
            // meantime.
            w.OpenBill(kNote);
            w.N_Market_ReturnGoods_DocuFrm->trigger();
            return got;
        };
        const QStringList named = pushed();
        // Also proves that a return was really pushed: without it two empty lists would compare as
        // equal below.
        QCOMPARE(named.value(0), QStringLiteral("RMB"));
        // Clears both the currency name and its rate; the base currency columns keep RMB and 1.
        con.execute(QStringLiteral("update OWarehouseMaster set fstrManualID = null, fdblRMBHL = null where CKD = :c"), {{"c", kNote}});
        QCOMPARE(pushed(), named);
    }

    // Nothing to drill to: each command says so; a return made from the note opens.
    void drills()
    {
        FOLLOWUP_ENV;
        ReceiptSourceType = QStringLiteral("送货单");
        // Clears the global even when a failed check leaves the test early, so the next test does
        // not inherit it.
        auto basis = qScopeGuard([] { ReceiptSourceType.clear(); });
        TMarket_DeliverGoods_DocuFrm w;
        w.OpenBill(kNote);
        auto *f = w.findChild<DeliveryFollowUps *>();
        QVERIFY(f);
        // The order of these triggers is the order of the messages compared below.
        f->N_UpOrder->trigger();
        f->N_DownInvoice->trigger();
        f->N_DownReturn->trigger();
        w.N3->trigger();
        f->N_UpTicket->trigger(); // no source type: nothing happens
        // Names a ticket as the source, but one with a number that is not found. The note is
        // opened again so that the window reads the new source.
        con.execute(QStringLiteral("update OWarehouseMaster set fstr2 = 'G404', fstr3 = 'GZD' where CKD = :c"), {{"c", kNote}});
        w.OpenBill(kNote);
        f->N_UpTicket->trigger();
        QCOMPARE(dlg.texts(Kind::Message),
                 (QStringList{QStringLiteral("没有相对应的销售订单"), QStringLiteral("没有相对应的销售发票"),
                              QStringLiteral("没有相对应的退货单"), QStringLiteral("没有相对应的收款单"),
                              QStringLiteral("没有相对应的工艺单")}));
        // With receivables kept by invoice, the receipt is reached through the invoice, and the
        // message sends the user there. Messages add up over the test, so only the last one is
        // looked at.
        ReceiptSourceType = QStringLiteral("销售发票");
        w.N3->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请先下查销售发票，然后从发票下查收款单"));

        // This return is unaudited and names the note on its line, not in its header, and the
        // drill-down still has to find it.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID) values ('5202604000002', '未定', 0, 'C1');\n"
            "insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrSrcId, fstrSrcIdOrder) "
            "  values ('5202604000002', 1, 'CP1', 'CKD202604000200', 1);\n"));
        QString opened;
        dlg.onModal([&](QWidget *win) {
            if (auto *ret = qobject_cast<TMarket_ReturnGoods_DocuFrm *>(win))
                opened = ret->master()->value(QStringLiteral("ROW")).toString().trimmed();
            return 0;
        });
        // The text stays empty if no return window opens, so the comparison after it would fail.
        f->N_DownReturn->trigger();
        QCOMPARE(opened, QStringLiteral("5202604000002"));
    }

    // The drill-up to the sales order is offered while receivables are kept by delivery note only.
    void drillUpToOrderByBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("offered");
        QTest::newRow("by delivery note") << QStringLiteral("送货单") << true;
        QTest::newRow("by invoice") << QStringLiteral("销售发票") << false;
        QTest::newRow("empty") << QString() << false;
    }
    // Runs once for each row of the table above, each time with a new database.
    void drillUpToOrderByBasis()
    {
        FOLLOWUP_ENV;
        QFETCH(QString, basis);
        // Set before the window is built and its menu opened, so both see the basis of this row.
        ReceiptSourceType = basis;
        auto cleared = qScopeGuard([] { ReceiptSourceType.clear(); });
        TMarket_DeliverGoods_DocuFrm w;
        w.OpenBill(kNote);
        QVERIFY(testsupport::activate(&w));
        auto *f = w.findChild<DeliveryFollowUps *>();
        QVERIFY(f);
        // A real click, because the visibility of the item is judged with the menu open. The menu
        // may take a moment to appear, hence the repeated check.
        QTest::mouseClick(w.FunBtn, Qt::LeftButton);
        QTRY_VERIFY(w.FunPop->isVisible());
        QTEST(f->N_UpOrder->isVisible(), "offered");
        // Closes the popup before its window is destroyed at the end of the test.
        w.FunPop->close();
    }

    // The simple edition has no follow-up pushes; its "上查" button opens the note's job ticket,
    // and says so while that window is already open.
    void simpleEditionTicket()
    {
        // SQLite needs no server, so this test is not skipped where the others are. FOLLOWUP_ENV
        // does not fit, since it creates a PostgreSQL database.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        // The names are qualified because the file already imports the order fixture's. The
        // session comes first: it selects the simple edition, and insertNote takes its date from
        // it.
        deliveryfixture::Session session(con);
        deliveryfixture::seed(con);
        deliveryfixture::insertNote(con, QStringLiteral("N1"), {deliveryfixture::Line{QStringLiteral("CP1"), 10}});
        // insertNote leaves the header's source empty, so the ticket is named here.
        con.execute(QStringLiteral("update OWarehouseMaster set fstr2 = 'G1', fstr3 = 'GZD' where CKD = 'N1'"));
        ClearWindowRegistry();
        RegisterSalesWindows();
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        ScriptedDialogService dlg;
        {
            // The inner block destroys this window before the ticket window is registered; the
            // button is then judged again on a new window.
            TMarket_DeliverGoods_DocuFrm w;
            w.OpenBill(QStringLiteral("N1"));
            QVERIFY(testsupport::activate(&w));
            auto *f = w.findChild<DeliveryFollowUps *>();
            QVERIFY(f);
            QVERIFY(!f->SjBtn->isVisible()); // no ticket window yet
            QVERIFY(!w.CopyToBtn->isVisible());
        }
        // Registered under the name that the button looks for. The guard above removes it again at
        // the end.
        RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document, [] { return new TStandIn_TicketFrm; });
        TMarket_DeliverGoods_DocuFrm w;
        w.OpenBill(QStringLiteral("N1"));
        QVERIFY(testsupport::activate(&w));
        auto *f = w.findChild<DeliveryFollowUps *>();
        QVERIFY(f->SjBtn->isVisible());
        QVERIFY(!w.CopyToBtn->isVisible());
        QString opened;
        // Cast to the common base class, which is all that is needed to read the ticket number.
        dlg.onModal([&](QWidget *win) {
            if (auto *t = qobject_cast<TVazozodarir_OperationDocuFrm *>(win))
                opened = t->master()->value(QStringLiteral("GZD")).toString().trimmed();
            return 0;
        });
        QTest::mouseClick(f->SjBtn, Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("G1"));
        // Showing the registered window without a modal loop creates the case of a ticket that is
        // already open. The second click must then give the message.
        QWidget *ticket = EnsureRegisteredWindow(QStringLiteral("TManu_Printing_DocuFrm"));
        ticket->show();
        QTest::mouseClick(f->SjBtn, Qt::LeftButton);
        ticket->hide();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("工艺单已打开,请检查！")});
        // One modal window in all, from the first click; the second opened none.
        QCOMPARE(dlg.texts(Kind::Modal).size(), 1);
    }
};

// The class with Q_OBJECT lives in a source file, so its generated moc code has to be included
// after it.
TAVREL_TEST(DeliveryFollowUpTest);
#include "DeliveryFollowUpTest.moc"

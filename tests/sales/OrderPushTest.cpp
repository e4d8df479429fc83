// The order's copy-to items: pushes into the delivery note window and into the job-ticket window,
// whose first save takes the costed lines' parts and process rows from the order.
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_Order_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QMenu>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace orderfixture;

namespace {
// The job-ticket window whose save checks end in a refusal, as any failing check of the
// ticket would; everything else is the real window on the real tables.
class RefusingTicket : public TManu_Printing_DocuFrm
{
protected:
    // The real checks run first, so the refusal falls on a ticket that has already been through
    // them. The override sits in the save's own check step, which lets the test meet the same path
    // as a check that fails by itself.
    void onSaveChecks(db::DataSet &ds) override
    {
        TManu_Printing_DocuFrm::onSaveChecks(ds);
        if (refuse)
            db::abort();
    }

public:
    // Static because the window is made by the registry's factory during the push, so a test has
    // no instance to set it on. It outlives the test that sets it; cleanup() puts it back.
    static inline bool refuse = false;
};

// Clears the registry before it registers, so it can be called again with the same result. The
// ticket's name leads to RefusingTicket, which acts as the real window while refuse is false.
void registerTargets()
{
    ClearWindowRegistry();
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document, [] { return new RefusingTicket; });
    RegisterWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), WindowKind::Document,
                   [] { return new TMarket_DeliverGoods_DocuFrm; });
}

// Saves an order of the given number of lines and returns its number. The yes is scripted before
// the post, so a question raised by the save finds its answer waiting. The number is trimmed
// because the tests bind it in SQL and compare it with stored values.
QString savedOrder(TMarket_Order_DocuFrm &w, ScriptedDialogService &dlg, int lines)
{
    fillOrder(w, lines);
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("YWD")).toString().trimmed();
}
} // namespace

// A macro rather than a function, because QSKIP and QVERIFY2 leave the function they stand in and
// the objects must live until the test ends. The order counts: the seed needs the connection, and
// the order window comes last, so it is destroyed before the dialogs, the session and the database
// row. It ends without a semicolon; the caller writes it.
#define PUSH_ENV                                                                                                       \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con);                                                                                                         \
    docfixture::Session session(con);                                                                                  \
    registerTargets();                                                                                                \
    ScriptedDialogService dlg;                                                                                         \
    TMarket_Order_DocuFrm w

// The database tests save an order, open it again, trigger a copy-to item and then look at the
// tables or at the window that came up. OptionList, the window registry and RefusingTicket::refuse
// are global, so a test that changes them relies on cleanup().
class OrderPushTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, a failed one included, so an option or a refusal set
    // there does not reach the next row.
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
        RefusingTicket::refuse = false;
    }

    // The items' visibility is worked out when the menu is about to show, so the signal is emitted
    // again after each change. The delivery item needs two things: its target registered and the
    // option YbszCbm11 set. With the target alone it stays hidden.
    void copyToItemsFollowTargets()
    {
        ClearWindowRegistry();
        TMarket_Order_DocuFrm bare; // no connection: the items exist, the targets are not installed
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(!bare.N1->isVisible());
        QVERIFY(!bare.N_Manu_Printing_DocuFrm->isVisible());
        QVERIFY(!bare.N_Market_DeliverGoods_DocuFrm->isVisible());
        registerTargets();
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(bare.N1->isVisible());
        QVERIFY(bare.N_Manu_Printing_DocuFrm->isVisible());
        QVERIFY(!bare.N_Market_DeliverGoods_DocuFrm->isVisible()); // YbszCbm11 off
        OptionList.insert(QStringLiteral("YbszCbm11"), QStringLiteral("-1"));
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(bare.N_Market_DeliverGoods_DocuFrm->isVisible());
    }

    // "all" picks the menu item and "lines" holds the order lines expected on the ticket, in
    // ticket order.
    void pushToTicket_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all lines") << true << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("the third") << false << QStringList{"3"};
    }
    void pushToTicket()
    {
        PUSH_ENV;
        QFETCH(bool, all);
        const QString no = savedOrder(w, dlg, 5);
        // Only line 3 has parts: only it calls the copy procedure.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj) values (:n, '3', '封面')"), {{"n", no}});
        // The part went in by SQL behind the window's back, so the order is loaded again before
        // the push.
        w.OpenBill(no);
        w.detail()->first();
        w.detail()->next();
        w.detail()->next();
        // The pushed window is answered with 0 and nothing is done in it, so the ticket rows found
        // below come from the push itself.
        dlg.onModal([](QWidget *) { return 0; });
        if (all)
            w.N_Manu_Printing_DocuFrm->trigger();
        else
            w.N1->trigger();
        QStringList lines;
        auto r = con.exec(QStringLiteral("select fstrYwdXh, fstrYWD, fdblProductQuantity from WorkbillProduct order by fintOrder"));
        while (r.next()) {
            lines << r.value(0).toString();
            QCOMPARE(r.value(1).toString(), no);
            QCOMPARE(r.value(2).toDouble(), 1000.0);
        }
        QTEST(lines, "lines");
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where fstrCustomername = '乙包装'")), 1);
        // The ticket line of order line 3 took its part.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx c join WorkbillProduct p on p.GZD = c.GZD "
                                           "where p.fstrYwdXh = '3' and c.fstrBj = '封面'")),
                 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillControlGx")), 1);
    }

    void closedLinesStayBehind_data()
    {
        QTest::addColumn<bool>("delivery");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("delivery: the line closed for delivery") << true << "YWD" << QStringList{"1", "3"};
        QTest::newRow("delivery: a line closed for production") << true << "YWD1" << QStringList{"1", "2", "3"};
        QTest::newRow("ticket: the line closed for production") << false << "YWD1" << QStringList{"1", "3"};
        QTest::newRow("ticket: a line closed for delivery") << false << "YWD" << QStringList{"1", "2", "3"};
    }
    // A remainder closed by hand ("调整") for delivery is not pushed into the delivery note, one
    // closed for production not into the job ticket of every line: the registers count it done.
    void closedLinesStayBehind()
    {
        PUSH_ENV;
        QFETCH(bool, delivery);
        QFETCH(QString, kind);
        const QString no = savedOrder(w, dlg, 3);
        // The close is written before the order is opened, so the window loads the line as closed.
        wq::CloseLine(con, kind, no, 2, QStringLiteral("测试员"));
        w.OpenBill(no);
        QStringList lines;
        // The delivery note is not saved by the push, so its lines are read while its window is
        // up. The ticket's lines are read from the table after the push instead.
        dlg.onModal([&](QWidget *win) {
            if (auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win); note && delivery) {
                db::DataSet &l = *note->detail();
                for (l.first(); !l.eof(); l.next())
                    lines << l.value(QStringLiteral("FstrDdOrder")).toString().trimmed();
                // Drops the pending note, so the window ends with no unsaved record.
                note->master()->cancel();
            }
            return 0;
        });
        if (delivery) {
            w.N_Market_DeliverGoods_DocuFrm->trigger();
        } else {
            w.N_Manu_Printing_DocuFrm->trigger();
            auto r = con.exec(QStringLiteral("select fstrYwdXh from WorkbillProduct order by fintOrder"));
            while (r.next())
                lines << r.value(0).toString().trimmed();
        }
        QTEST(lines, "lines");
    }

    // With YbszCbm41 on, the ticket takes the order's number as its own, which the first check
    // proves. The second push then finds that number in use: it gives the message and the count of
    // tickets stays at 1.
    void secondPushRefusedWithUnifiedNumbers()
    {
        PUSH_ENV;
        OptionList.insert(QStringLiteral("YbszCbm41"), QStringLiteral("-1"));
        const QString no = savedOrder(w, dlg, 1);
        dlg.onModal([](QWidget *) { return 0; });
        w.N_Manu_Printing_DocuFrm->trigger();
        QCOMPARE(scalar(con, QStringLiteral("select fstrManualID from WorkBillMaster")).toString(), no);
        w.N_Manu_Printing_DocuFrm->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("此单已经开生产单，请下查工艺单"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster")), 1);
    }

    void refusedTicketSaveLeavesNothing()
    {
        // Checks the refused save ends its own transaction: a database of its own.
        testsupport::ownScratchDbForNextRow();
        PUSH_ENV;
        const QString no = savedOrder(w, dlg, 2);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj) values (:n, '1', '封面')"), {{"n", no}});
        RefusingTicket::refuse = true;
        w.N_Manu_Printing_DocuFrm->trigger();
        RefusingTicket::refuse = false;
        // Ticket, ticket lines and copied parts must all be gone: a row left in one of them would
        // mean that a step of the save was kept in spite of the refusal.
        for (const char *t : {"WorkBillMaster", "WorkbillProduct", "WorkBillControlGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0);
        QVERIFY(!con.inTransaction());
    }

    void pushToDelivery()
    {
        PUSH_ENV;
        // An order whose number ends in 000123 (the counter moved on before it is drawn: a saved
        // order keeps its number), one line partly delivered.
        con.exec(QStringLiteral("select Getmaxdjh('YWD')")).finish();
        // The next number drawn is 122 + 1, so the order ends in 000123, which the check after the
        // save confirms.
        con.execute(QStringLiteral("update Base_BillCounter set fintSerial = 122 where fstrBillType = 'YWD'"));
        const QString no = savedOrder(w, dlg, 2);
        QVERIFY2(no.endsWith(QLatin1String("000123")), qPrintable(no));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fdblsendSl = 300 where fintOrder = 1"));
        w.OpenBill(no);
        TVazozodarir_OperationDocuFrm *note = nullptr;
        // The pointer is read after trigger() has returned, so the test depends on the note window
        // outliving its modal run. It stays null when another window or none came up.
        dlg.onModal([&note](QWidget *win) {
            note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            return 0;
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY(note);
        // The remark carries the serial without its leading zeros: 000123 becomes 123. The full
        // number is in fstr2.
        QCOMPARE(note->master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("基于销售订单123"));
        QCOMPARE(note->master()->value(QStringLiteral("fstr2")).toString(), no);
        db::DataSet &l = *note->detail();
        QCOMPARE(l.recordCount(), 2);
        l.first();
        // 1000 - 300 = 700 pieces at 0.35 make 245. The tax contained at 17 % is 245 / 1.17 x 0.17
        // = 35.6; for the whole second line it is 350 / 1.17 x 0.17 = 50.85.
        QCOMPARE(l.value(QStringLiteral("fdblProductQuantity")).toDouble(), 700.0);
        QCOMPARE(l.value(QStringLiteral("Fdbl1")).toDouble(), 245.0);
        QCOMPARE(l.value(QStringLiteral("fdblProductMoney")).toDouble(), 245.0);
        QCOMPARE(l.value(QStringLiteral("Fdbljs")).toDouble(), 35.6);
        QCOMPARE(l.value(QStringLiteral("fstrSrcType")).toString(), QStringLiteral("YWD"));
        QCOMPARE(l.value(QStringLiteral("FstrDdOrder")).toString(), QStringLiteral("1"));
        l.next();
        QCOMPARE(l.value(QStringLiteral("fdblProductQuantity")).toDouble(), 1000.0);
        QCOMPARE(l.value(QStringLiteral("fdblProductMoney")).toDouble(), 350.0);
        QCOMPARE(l.value(QStringLiteral("Fdbljs")).toDouble(), 50.85);
        // Not saved by the push.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OWarehouseMaster")), 0);
    }

    // By bill the days are added: 15 January + 30 is 14 February. Monthly, the months are added
    // and the day is set; a login date past reconciliation day 26 costs one month more, so 27
    // January gives 10 March and not 10 February. A day the month lacks (31 in April) and day 0
    // both become the 28th.
    void pushSettlementDate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("months");
        QTest::addColumn<double>("day");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reconcile");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("by bill, 30 days") << "按单据付款" << 0.0 << 30.0 << QDate(2024, 1, 15) << "" << QDate(2024, 2, 14);
        QTest::newRow("monthly, before the reconciliation day")
            << "按月结" << 1.0 << 10.0 << QDate(2024, 1, 20) << "26" << QDate(2024, 2, 10);
        QTest::newRow("monthly, after the reconciliation day")
            << "按月结" << 1.0 << 10.0 << QDate(2024, 1, 27) << "26" << QDate(2024, 3, 10);
        QTest::newRow("31 in April") << "按月结" << 1.0 << 31.0 << QDate(2024, 3, 5) << "" << QDate(2024, 4, 28);
        QTest::newRow("day 0") << "按月结" << 0.0 << 0.0 << QDate(2024, 3, 5) << "" << QDate(2024, 3, 28);
    }
    // The delivery note takes the settlement date of the order's payment term on the login date.
    void pushSettlementDate()
    {
        QFETCH(QString, mode);
        QFETCH(double, months);
        QFETCH(double, day);
        QFETCH(QDate, today);
        QFETCH(QString, reconcile);
        QFETCH(QDate, expected);
        PUSH_ENV;
        const QString no = savedOrder(w, dlg, 2);
        // The payment term is written straight into the saved order, so OpenBill below must come
        // after it.
        con.execute(QStringLiteral("update OperationMaster set fstrFkMode = :m, fdblFkMonth = :n, fdblFkTs = :d where YWD = :y"),
                    {{"m", mode}, {"n", months}, {"d", day}, {"y", no}});
        // Both globals are put back before the first check that follows the push, because a
        // failing check leaves the function at once and cleanup() does not reset them.
        const QDate savedLogin = LoginDate;
        const QString savedReconcile = ReconcileDay;
        LoginDate = today;
        ReconcileDay = reconcile;
        w.OpenBill(no);
        TVazozodarir_OperationDocuFrm *note = nullptr;
        dlg.onModal([&note](QWidget *win) {
            note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            return 0;
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        LoginDate = savedLogin;
        ReconcileDay = savedReconcile;
        QVERIFY(note);
        QCOMPARE(note->master()->value(QStringLiteral("fdatJsdate")).toDate(), expected);
    }
};

TAVREL_TEST(OrderPushTest);
#include "OrderPushTest.moc"

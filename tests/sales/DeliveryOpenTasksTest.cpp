// The delivery open tasks (full edition): the delivery lines not invoiced with their month roots
// and their close, the finished-goods receipt lines not delivered with their close and their push
// into a new delivery note, and what the note's audit and un-audit keep of a note made from
// receipt lines (the receipt line's delivered quantity, the ticket line's delivered quantity).
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliveryOpenTasks_ListUnt.h"
#include "sales/SalesWindows.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace deliveryfixture;

// The full edition only: a PostgreSQL scratch database or the test is skipped.
#define SERVER_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    seed(con);                                                                                                         \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    OpenItemTolerance = 1;                                                                                             \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows()

namespace {
// An audited note of customer C1 made at, with taxed lines of these quantities.
void auditedNote(db::Connection &con, const QString &no, const QDateTime &at, const QList<double> &quantities)
{
    QList<Line> lines;
    for (double q : quantities)
        lines << Line{QStringLiteral("CP1"), q};
    insertNote(con, no, lines);
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1, fdatMakeDate = :d where CKD = :no"),
                {{QStringLiteral("d"), at}, {QStringLiteral("no"), no}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblsl = 13 where CKD = :no"), {{QStringLiteral("no"), no}});
}

// An audited note of customer C1 delivering quantity of ticket G1's item by the road srcType:
// "PKD" names receipt line pkd/line (the receipt list's own push), "GZD" the ticket alone (the
// ticket's and the receipt window's push). With audit the note's audit runs (its bookkeeping
// included), else only its flag is set.
void delivery(db::Connection &con, const QString &no, const QString &srcType, double quantity, const QString &pkd = {},
              int line = 0, bool runAudit = false)
{
    insertNote(con, no, {Line{QStringLiteral("CP1"), quantity, 0, srcType, QStringLiteral("G1"), line ? QString::number(line) : QString()}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrSrcKey = :pkd where CKD = :no"),
                {{QStringLiteral("pkd"), pkd.isEmpty() ? QVariant() : QVariant(pkd)}, {QStringLiteral("no"), no}});
    if (runAudit)
        QCOMPARE(audit(no, true).returnValue, 0);
    else
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1 where CKD = :no"), {{QStringLiteral("no"), no}});
}

// An audited receipt of ticket G1 with lines (customer, received, delivered, price, money); what
// a line delivered came by notes made from it.
struct ReceiptLine
{
    QString customer;
    double received, delivered, price, money;
};
void auditedReceipt(db::Connection &con, const QString &no, const QList<ReceiptLine> &lines)
{
    con.execute(QStringLiteral("insert into ProductIWMaster (PKD, fbitIsCheck, fdatMakeDate, fstrMakePerson) values (:no, 1, :d, '测试员')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(8, 0))}});
    int order = 0;
    for (const ReceiptLine &l : lines)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into ProductIWDetail (PKD, fintOrder, fstr1, fstr2, fstr3, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney, "
                                   "Fdbllength, fstrgrrz, fdblxs1, fstrMemo) values (:no, :o, 'G1', :c, :n, 'CP1', '彩盒', '100*80', "
                                   "'个', :q, :d, :p, :m, 13, 'K9', 1000, '入库备注')"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("c"), l.customer},
                     {QStringLiteral("n"), l.customer == QLatin1String("C1") ? QStringLiteral("甲印务") : QStringLiteral("乙包装")},
                     {QStringLiteral("q"), l.received},
                     {QStringLiteral("d"), l.delivered},
                     {QStringLiteral("p"), l.price},
                     {QStringLiteral("m"), l.money}});
    order = 0;
    for (const ReceiptLine &l : lines)
        if (++order && l.delivered > 0)
            delivery(con, QStringLiteral("CKD%1%2").arg(no).arg(order), QStringLiteral("PKD"), l.delivered, no, order);
}

QStringList rowKeys(db::DataSet &ds, const char *bill)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QLatin1String(bill))).toString().trimmed() + u'/'
                   + ds.valueAt(r, ds.fieldIndex(QStringLiteral("fintOrder"))).toString();
    return out;
}

void clickRoot(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) {
            const QRect r = tree->visualItemRect(tree->topLevelItem(i));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
            return;
        }
    QFAIL(qPrintable(text));
}

// A right click on the grid's current row opens the context menu; its item "调整" is clicked.
void chooseClose(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}
} // namespace

class DeliveryOpenTasksTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        SetOperationLogWriter({});
    }

    // The lines not invoiced up to the login day, what was returned counting as done;
    // "一个月前未开票单据" keeps the lines of notes made before the first of the login month. The close asks, logs the invoiced quantity before it
    // and leaves the line in view until the next reading; No closes nothing.
    void notInvoiced()
    {
        SERVER_ENV;
        auditedNote(con, QStringLiteral("CKD1"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), {100, 50});
        auditedNote(con, QStringLiteral("CKD2"), QDateTime(QDate(2026, 2, 28), QTime(23, 59)), {30});
        auditedNote(con, QStringLiteral("CKD3"), QDateTime(QDate(2026, 3, 16), QTime(0, 0)), {10});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrobligate1 = 40 where CKD = 'CKD1' and fintOrder = 2"));
        // Returned in full, or invoiced and the rest returned: waiting for no invoice.
        auditedNote(con, QStringLiteral("CKD4"), QDateTime(QDate(2026, 3, 2), QTime(0, 0)), {20, 30});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set Fdblwidth = 20 where CKD = 'CKD4' and fintOrder = 1"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrobligate1 = 10, Fdblwidth = 20 where CKD = 'CKD4' and fintOrder = 2"));
        QStringList log;
        SetOperationLogWriter([&log](const QString &t) { log << t; });
        ScriptedDialogService dlg;
        // Without the right "调整" is not offered.
        auto *w = qobject_cast<TMarket_NotInvoice_Deliverlisting_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotInvoice_Deliverlisting_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(!w->N4->isVisible());
        w->close();
        QTest::qWait(0);
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("wq_ckd_wkpAct"));
        SetMainWindow(&main);
        struct Unset
        {
            ~Unset() { SetMainWindow(nullptr); }
        } unset;
        w = qobject_cast<TMarket_NotInvoice_Deliverlisting_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotInvoice_Deliverlisting_ListRepFrm")));
        w->show();
        QVERIFY(w->N4->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows, "CKD"), (QStringList{"CKD1/1", "CKD1/2", "CKD2/1"}));
        clickRoot(w->LeftTrew, QStringLiteral("一个月前未开票单据"));
        QCOMPARE(rowKeys(rows, "CKD"), QStringList{"CKD2/1"});
        clickRoot(w->LeftTrew, QStringLiteral("全部未开票单据"));
        QCOMPARE(rows.recordCount(), 3);

        rows.first();
        rows.next(); // CKD1 line 2, 40 invoiced
        dlg.answerYesNo(false);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(!wq::IsClosed(con, QStringLiteral("CKD"), QStringLiteral("CKD1"), 2));
        dlg.answerYesNo(true);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::YesNo),
                 (QStringList{"此操作不可恢复，确定调整吗？", "此操作不可恢复，确定调整吗？"}));
        QVERIFY(wq::IsClosed(con, QStringLiteral("CKD"), QStringLiteral("CKD1"), 2));
        QCOMPARE(log, QStringList{"未开票送货单调整：CKD1 甲印务 调整前未开票数量为：40"});
        QCOMPARE(rows.recordCount(), 3);
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(rowKeys(rows, "CKD"), (QStringList{"CKD1/1", "CKD2/1"}));
        w->close();
    }

    // Only the customers the user may see, while the customer filter is on.
    void notInvoicedVisibleCustomers()
    {
        SERVER_ENV;
        auditedNote(con, QStringLiteral("CKD1"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), {10});
        insertNote(con, QStringLiteral("CKD2"), {{QStringLiteral("CP1"), 20}}, QStringLiteral("C2"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1, fdatMakeDate = '2026-03-02 10:00:00' where CKD = 'CKD2'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblsl = 13 where CKD = 'CKD2'"));
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('7', 'C2')"));
        LoginUserId = QStringLiteral("7");
        IsSuperUser = false;
        CustomerFilterOn = true;
        BuildCustomerFilter();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_NotInvoice_Deliverlisting_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_NotInvoice_Deliverlisting_ListRepFrm")));
        w->show();
        QCOMPARE(rowKeys(*w->listQuery(), "CKD"), QStringList{"CKD2/1"});
        w->close();
        CustomerFilterOn = false;
    }

    void push_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QStringList>("lines");
        // quantity, price, amount, base amount, tax per line.
        QTest::newRow("rate 1") << 1.0 << QStringList{"600/2/1200/1200/138.05", "50/2/100/100/11.5"};
        QTest::newRow("rate 1.25") << 1.25 << QStringList{"600/2/960/1200/110.44", "50/2/80/100/9.2"};
    }
    // Ticked receipt lines of one customer become lines of a new note: the quantity still to
    // deliver, the receipt's price (by its amount when it has none), amounts at the currency's rate;
    // the source names the ticket, the receipt and its line. Lines of two customers stop the push.
    void push()
    {
        QFETCH(double, rate);
        QFETCH(QStringList, lines);
        SERVER_ENV;
        con.execute(QStringLiteral("insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('1', '美元', 'USD', :r)"),
                    {{QStringLiteral("r"), rate}});
        con.execute(QStringLiteral("update Customer set fstrBbtype = '美元'"));
        auditedReceipt(con, QStringLiteral("PKD1"), {{QStringLiteral("C1"), 1000, 400, 2, 2000}, {QStringLiteral("C1"), 50, 0, 0, 100}});
        auditedReceipt(con, QStringLiteral("PKD2"), {{QStringLiteral("C2"), 10, 0, 1, 10}});
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_Bill_NotDeliverGoods_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_NotDeliverGoods_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows, "PKD"), (QStringList{"PKD1/1", "PKD1/2", "PKD2/1"}));
        testsupport::clickCell(w->DBGridEh1, 0, QString()); // the tick column
        testsupport::clickCell(w->DBGridEh1, 2, QString()); // the tick column
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{"所选记录不属于同一客户"});
        testsupport::clickCell(w->DBGridEh1, 2, QString()); // untick the other customer's line
        testsupport::clickCell(w->DBGridEh1, 1, QString()); // the tick column
        QStringList pushed, sources;
        QString header;
        dlg.onModal([&](QWidget *doc) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!note)
                return 0;
            db::DataSet &m = *note->master();
            header = m.value(QStringLiteral("fstrCustomerID")).toString() + u'/' + m.value(QStringLiteral("fstrManualID")).toString()
                     + u'/' + QString::number(m.value(QStringLiteral("fdblRMBHL")).toDouble());
            db::DataSet &d = *note->detail();
            for (d.first(); !d.eof(); d.next()) {
                auto n = [&d](const char *f) { return QString::number(d.value(QLatin1String(f)).toDouble()); };
                pushed << n("fdblProductQuantity") + u'/' + n("fdblProductPrice") + u'/' + n("fdblProductMoney") + u'/'
                              + n("Fdbl1") + u'/' + n("Fdbljs");
                sources << QStringList{d.value(QStringLiteral("fstrSrcType")).toString(), d.value(QStringLiteral("FstrSrcId")).toString(),
                                       d.value(QStringLiteral("fstrSrcKey")).toString(), d.value(QStringLiteral("FstrSrcOrder")).toString(),
                                       d.value(QStringLiteral("fstrDdId")).toString()}
                               .join(u'/');
            }
            note->master()->cancel();
            return 0;
        });
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(header, QStringLiteral("C1/USD/") + QString::number(rate));
        QCOMPARE(pushed, lines);
        QCOMPARE(sources, (QStringList{"PKD/G1/PKD1/1/Y1", "PKD/G1/PKD1/2/Y1"}));
        w->close();
    }

    // The receipt line's close asks nothing and the list reads again without it.
    void receiptClose()
    {
        SERVER_ENV;
        auditedReceipt(con, QStringLiteral("PKD1"), {{QStringLiteral("C1"), 10, 0, 1, 10}, {QStringLiteral("C1"), 20, 20, 1, 20}});
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TMarket_Bill_NotDeliverGoods_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_NotDeliverGoods_ListRepFrm")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(rowKeys(*w->listQuery(), "PKD"), QStringList{"PKD1/1"});
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(dlg.shown().isEmpty());
        QVERIFY(w->listQuery()->isEmpty());
        QVERIFY(wq::IsClosed(con, QStringLiteral("WSH"), QStringLiteral("PKD1"), 1));
        w->close();
    }

    void receiptDeliveredByEveryRoad_data()
    {
        QTest::addColumn<QStringList>("roads"); // srcType/quantity[/receipt line of PKD2 or PKD1]
        QTest::addColumn<QStringList>("open");  // receipt line/delivered of the lines still listed
        // Receipts PKD1 (60) and PKD2 (40) of the ticket line.
        QTest::newRow("nothing delivered") << QStringList{} << QStringList{"PKD1/1/0", "PKD2/1/0"};
        QTest::newRow("the ticket's push fills the oldest receipt first")
            << QStringList{"GZD/60"} << QStringList{"PKD2/1/0"};
        QTest::newRow("the ticket's push spread over both receipts") << QStringList{"GZD/70"} << QStringList{"PKD2/1/10"};
        QTest::newRow("the list's own push and the ticket's")
            << QStringList{"PKD/30/PKD2", "GZD/50"} << QStringList{"PKD1/1/50", "PKD2/1/30"};
        QTest::newRow("every road delivers everything") << QStringList{"PKD/40/PKD2", "GZD/60"} << QStringList{};
        QTest::newRow("the own push of the older line and the ticket's")
            << QStringList{"PKD/20/PKD1", "GZD/50"} << QStringList{"PKD2/1/10"};
    }
    // A receipt line is delivered by the notes made from it and by its share of what the notes
    // made from the ticket (its own push, the receipt window's) delivered of the ticket line: the
    // oldest receipt line first. A receipt line delivered in full leaves the list.
    void receiptDeliveredByEveryRoad()
    {
        QFETCH(QStringList, roads);
        QFETCH(QStringList, open);
        SERVER_ENV;
        LoginDate = QDate::currentDate();
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl1 = 100 where GZD = 'G1'"));
        auditedReceipt(con, QStringLiteral("PKD1"), {{QStringLiteral("C1"), 60, 0, 1, 60}});
        auditedReceipt(con, QStringLiteral("PKD2"), {{QStringLiteral("C1"), 40, 0, 1, 40}});
        int n = 0;
        for (const QString &road : roads) {
            const QStringList p = road.split(u'/');
            delivery(con, QStringLiteral("CKD%1").arg(++n), p.at(0), p.at(1).toDouble(), p.value(2), p.size() > 2 ? 1 : 0, true);
        }
        auto *w = qobject_cast<TMarket_Bill_NotDeliverGoods_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TMarket_Bill_NotDeliverGoods_ListRepFrm")));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->listQuery();
        QStringList got;
        for (int r = 0; r < rows.recordCount(); ++r)
            got << rowKeys(rows, "PKD").at(r) + u'/' + QString::number(rows.valueAt(r, rows.fieldIndex(QStringLiteral("fdbl5"))).toDouble());
        QCOMPARE(got, open);
        w->close();
    }

    // A note made from receipt lines: its audit books the receipt line's delivered quantity and
    // the ticket line's, its un-audit takes both back; a close of the receipt line survives both.
    void receiptAudit()
    {
        SERVER_ENV;
        LoginDate = QDate::currentDate();
        auditedReceipt(con, QStringLiteral("PKD1"), {{QStringLiteral("C1"), 60, 0, 1, 60}});
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), 25, 0, QStringLiteral("PKD"), QStringLiteral("G1"), QStringLiteral("1")}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fstrSrcKey = 'PKD1' where CKD = 'CKD1'"));
        wq::CloseLine(con, QStringLiteral("WSH"), QStringLiteral("PKD1"), 1, LoginUserName);
        const auto figures = [&con] {
            return scalar(con, QStringLiteral("select fdbl5 from ProductIWDetail where PKD = 'PKD1'")).toString().toDouble() * 1000
                   + scalar(con, QStringLiteral("select Fdbl3 from WorkbillProduct where GZD = 'G1'")).toDouble();
        };
        QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
        QCOMPARE(figures(), 25.0 * 1000 + 25);
        QCOMPARE(audit(QStringLiteral("CKD1"), false).returnValue, 0);
        QCOMPARE(figures(), 0.0);
        QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
        QCOMPARE(figures(), 25.0 * 1000 + 25);
        QVERIFY(wq::IsClosed(con, QStringLiteral("WSH"), QStringLiteral("PKD1"), 1));
    }
};

TAVREL_TEST(DeliveryOpenTasksTest);
#include "DeliveryOpenTasksTest.moc"

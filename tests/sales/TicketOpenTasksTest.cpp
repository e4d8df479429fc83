// The job-ticket open-task lists: lines not delivered pushed into a new delivery note (what is
// left at the ticket's price, the header from the order or the customer card, the remark naming
// tickets and orders, amounts at the currency's rate), saved and audited, gone at the next reading;
// lines not received pushed into a finished-goods receipt; the closes with their question and log;
// the simple edition's delivery plan with its refusal, push and close.
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/Manu_TicketOpenTasks_ListUnt.h"
#include "sales/SalesWindows.h"
#include "stores/StoresWindows.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace deliveryfixture;

#define TICKET_ENV(dialect)                                                                                            \
    if ((dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())                                     \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb((dialect), ScratchDb::Schema::Migrated);                                                             \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    seed(con);                                                                                                         \
    tickets(con);                                                                                                      \
    OpenItemTolerance = 1;                                                                                             \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    RegisterStoresWindows()

namespace {
// On top of the delivery fixture: ticket G1 (from order Y1) of 1000 at 2, 400 delivered and 300
// received; ticket G2 (no order) of 50 without a price, amount 100, nothing delivered or
// received; ticket G3 delivered and received in full. The customer and the order name the
// currency "美元" and an invoice-to address each.
void tickets(db::Connection &con)
{
    const QString on = con.dialect() == db::Dialect::SQLite ? QStringLiteral("-1") : QStringLiteral("1");
    testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fdblProductQuantity = 1000, Fdbl3 = 400, Fdbl1 = 300, "
                               "FdblProductMoney = 2000, fstr6 = 'VAT13', FstrMemo = '工单备注' where GZD = 'G1'"));
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName) values "
        "  ('G2', '已审核', '工单', %1, 'C1', '甲印务'), ('G3', '已审核', '工单', %1, 'C1', '甲印务');\n"
        "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
        "  fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl2, Fdbl3, "
        "  fstrYWD, Fdbl6, fstr5) values "
        "  ('G2', 1, 'C1', '甲印务', 'CP2', '手提袋', '300*200', 50, '个', 0, 100, 0, 11.5, 0, '', 13, 'K2'),"
        "  ('G3', 1, 'C1', '甲印务', 'CP2', '手提袋', '300*200', 10, '个', 1, 10, 10, 1.15, 10, '', 13, '');\n")
                          .arg(on));
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.execute(QStringLiteral("update Customer set fstrBbtype = '美元', fstrKaipiao = 'KP客户' where fstrCustomerID = 'C1'"));
        con.execute(QStringLiteral("update OperationMaster set fstr2 = '美元', fstr10 = 'KP订单' where YWD = 'Y1'"));
    }
}

QStringList rowKeys(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("GZD"))).toString().trimmed() + u'/'
                   + ds.valueAt(r, ds.fieldIndex(QStringLiteral("fintOrder"))).toString();
    return out;
}

// The row of the list holding the ticket.
int rowOf(db::DataSet &ds, const QString &ticket)
{
    return int(rowKeys(ds).indexOf(ticket + QStringLiteral("/1")));
}

// A right click on the grid opens the context menu; its item "调整" is clicked.
void chooseClose(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// The main window holding the close right.
struct CloseRight
{
    QWidget main;
    CloseRight()
    {
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Wq_gzd_wshAct"));
        SetMainWindow(&main);
    }
    ~CloseRight() { SetMainWindow(nullptr); }
};

TManu_TicketOpenTasks_ListRepFrm *openList(const char *name)
{
    auto *w = qobject_cast<TManu_TicketOpenTasks_ListRepFrm *>(EnsureRegisteredWindow(QLatin1String(name)));
    if (w) {
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
    }
    return w;
}

QString num(const db::DataSet &d, const char *f)
{
    return QString::number(d.value(QLatin1String(f)).toDouble());
}
} // namespace

class TicketOpenTasksTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        SetOperationLogWriter({});
    }

    void deliveryPush_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("lines");
        // header: customer/salesman/invoice-to/currency/rate/base currency/base rate;
        // lines: quantity/price/price without tax/amount/base amount/tax/base tax.
        QTest::newRow("rate 1, header from the order")
            << 1.0 << "G1" << "C1/张三/KP订单/USD/1//1"
            << QStringList{"600/2/1.7699/1200/1200/138.05/138.05", "50/2/1.7699/100/100/11.5/11.5"};
        QTest::newRow("rate 1.25, header from the customer card")
            << 1.25 << "G2" << "C1/张三/KP客户/USD/1.25//1"
            << QStringList{"600/2/1.7699/960/1200/110.44/138.05", "50/2/1.7699/80/100/9.2/11.5"};
    }
    // Ticked lines become lines of one new note: what is left to deliver at the ticket's price (a
    // ticket without a price priced by its amount), amounts at the currency's rate; the header from
    // the current row's order or customer card; the remark names every ticket and order.
    void deliveryPush()
    {
        QFETCH(double, rate);
        QFETCH(QString, current);
        QFETCH(QString, header);
        QFETCH(QStringList, lines);
        TICKET_ENV(db::Dialect::PostgreSQL);
        con.execute(QStringLiteral("insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('1', '美元', 'USD', :r)"),
                    {{QStringLiteral("r"), rate}});
        ScriptedDialogService dlg;
        auto *w = openList("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("未送货工艺单"));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows), (QStringList{"G1/1", "G2/1"}));
        const QString other = current == QLatin1String("G1") ? QStringLiteral("G2") : QStringLiteral("G1");
        // The tick of the current row is clicked last, so the list stands on it.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, other), QString()));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, current), QString()));
        QString gotHeader, remark, source, totals;
        QStringList gotLines, lineSources;
        dlg.onModal([&](QWidget *doc) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!note)
                return 0;
            db::DataSet &m = *note->master();
            gotHeader = QStringList{m.value(QStringLiteral("fstrCustomerID")).toString(), m.value(QStringLiteral("fstrSalePerson")).toString(),
                                    m.value(QStringLiteral("fstrKpAdd")).toString(), m.value(QStringLiteral("fstrManualID")).toString(),
                                    num(m, "fdblRMBHL"), m.value(QStringLiteral("fstrBaseRMBType")).toString().trimmed(),
                                    num(m, "fdblBaseRMBHL")}
                            .join(u'/');
            remark = m.value(QStringLiteral("fstr4")).toString();
            source = m.value(QStringLiteral("fstr3")).toString() + u'/' + m.value(QStringLiteral("fstr2")).toString();
            totals = num(m, "fdbl1") + u'/' + num(m, "fdbl5");
            db::DataSet &d = *note->detail();
            for (d.first(); !d.eof(); d.next()) {
                gotLines << QStringList{num(d, "fdblProductQuantity"), num(d, "fdblProductPrice"),
                                        QString::number(d.value(QStringLiteral("Fdbllength")).toDouble(), 'f', 4), num(d, "fdblProductMoney"),
                                        num(d, "Fdbl1"), num(d, "Fdbljs"), num(d, "fdbl3")}
                                .join(u'/');
                lineSources << d.value(QStringLiteral("fstrSrcType")).toString() + u'/' + d.value(QStringLiteral("FstrSrcId")).toString()
                                   + u'/' + d.value(QStringLiteral("FstrDdId")).toString().trimmed() + u'/'
                                   + d.value(QStringLiteral("fstrProductBatch")).toString().trimmed();
            }
            m.cancel();
            return 0;
        });
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(gotHeader, header);
        QCOMPARE(gotLines, lines);
        QCOMPARE(lineSources, (QStringList{"GZD/G1/Y1/K9", "GZD/G2//K2"}));
        QCOMPARE(remark, QStringLiteral("基于工单,G1,订单Y1,G2,订单"));
        // The note names the ticket the list stands on after the walk: the last ticked line.
        QCOMPARE(source, QStringLiteral("GZD/G2"));
        const double money = rate == 1 ? 1300 : 1040;
        const double tax = rate == 1 ? 149.55 : 119.64;
        QCOMPARE(totals, QString::number(money) + u'/' + QString::number(tax));
        w->close();
    }

    void pushOneCustomer_data() { testsupport::addEngineRows(); }
    // One note books one customer's goods: lines of two customers ticked stop the push with
    // "所选记录不属于同一客户" and no note is made; with the other customer's line unticked the note
    // comes.
    void pushOneCustomer()
    {
        QFETCH(int, dialect);
        TICKET_ENV(db::Dialect(dialect));
        const QString on = con.dialect() == db::Dialect::SQLite ? QStringLiteral("-1") : QStringLiteral("1");
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName) values "
            "  ('G4', '已审核', '工单', %1, 'C2', '乙包装');\n"
            "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
            "  fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3, Fdbl6) values "
            "  ('G4', 1, 'C2', '乙包装', 'CP2', '手提袋', '300*200', 30, '个', 1, 30, 30, 0, 13);\n")
                              .arg(on));
        ScriptedDialogService dlg;
        auto *w = openList("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows), (QStringList{"G1/1", "G2/1", "G4/1"}));
        int notes = 0;
        QStringList customers;
        dlg.onModal([&](QWidget *doc) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!note)
                return 0;
            ++notes;
            db::DataSet &d = *note->detail();
            for (d.first(); !d.eof(); d.next())
                customers << note->master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed() + u'/'
                                 + d.value(QStringLiteral("FstrSrcId")).toString().trimmed();
            note->master()->cancel();
            return 0;
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G4")), QString()));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G1")), QString()));
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{"所选记录不属于同一客户"});
        QCOMPARE(notes, 0);
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G4")), QString())); // unticked
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G1")), QString())); // unticked
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G1")), QString())); // ticked, current
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(notes, 1);
        QCOMPARE(customers, QStringList{"C1/G1"});
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message).size(), 1);
        w->close();
    }

    // The pushed note saved through its window is audited at once: the ticket line counts the
    // delivery and leaves the list as it reads again.
    void pushSavedAudited()
    {
        TICKET_ENV(db::Dialect::PostgreSQL);
        LoginDate = QDate::currentDate();
        // The 400 delivered come from an audited note, as the server counts them.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl1 = 1000 where GZD = 'G1'"));
        insertNote(con, QStringLiteral("CKD0"), {{QStringLiteral("CP1"), 400, 0, QStringLiteral("GZD"), QStringLiteral("G1"), QStringLiteral("1")}});
        QCOMPARE(audit(QStringLiteral("CKD0"), true).returnValue, 0);
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl3 from WorkbillProduct where GZD = 'G1'")).toDouble(), 400.0);
        ScriptedDialogService dlg;
        auto *w = openList("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        QVERIFY(testsupport::clickCell(w->DBGridEh1, rowOf(rows, QStringLiteral("G1")), QString()));
        QString saved;
        dlg.onModal([&](QWidget *doc) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!note)
                return 0;
            note->show();
            dlg.answerYesNo(true);
            QTest::mouseClick(note->SpeedButton3, Qt::LeftButton);
            saved = note->master()->value(QStringLiteral("CKD")).toString().trimmed();
            note->hide();
            return 0;
        });
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QVERIFY2(!saved.isEmpty(), qPrintable(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        QVERIFY2(scalar(con, QStringLiteral("select fbitIsCheck from OWarehouseMaster where CKD = :no"), {{QStringLiteral("no"), saved}}).toInt() != 0,
                 qPrintable(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductQuantity from OWarehouseDetail where CKD = :no"), {{QStringLiteral("no"), saved}})
                     .toDouble(),
                 600.0);
        QCOMPARE(scalar(con, QStringLiteral("select fstr4 from OWarehouseMaster where CKD = :no"), {{QStringLiteral("no"), saved}}).toString(),
                 QStringLiteral("基于工单,G1,订单Y1"));
        // The list read again after the note closed: G1 is delivered in full.
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl3 from WorkbillProduct where GZD = 'G1'")).toDouble(), 1000.0);
        QCOMPARE(rowKeys(rows), QStringList{"G2/1"});
        w->close();
    }

    // Ticked lines not received become lines of a new receipt: what is left to receive, the
    // ticket's price; the amount and tax of what is left (the whole line's while nothing was
    // received).
    void receiptPush()
    {
        TICKET_ENV(db::Dialect::PostgreSQL);
        ScriptedDialogService dlg;
        auto *w = openList("TManu_NotInStorageTechnologyBills_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("未入库工艺单"));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows), (QStringList{"G1/1", "G2/1"}));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QString()));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QString()));
        QStringList got;
        dlg.onModal([&](QWidget *doc) {
            auto *receipt = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!receipt)
                return 0;
            db::DataSet &d = *receipt->detail();
            for (d.first(); !d.eof(); d.next())
                got << QStringList{d.value(QStringLiteral("fstr1")).toString(), d.value(QStringLiteral("fstr2")).toString(),
                                   num(d, "Fdbl1"), num(d, "fdblProductQuantity"), num(d, "fdblProductPrice"),
                                   num(d, "fdblProductMoney"), num(d, "fdblslMoney"), num(d, "Fdbllength")}
                           .join(u'/');
            receipt->master()->cancel();
            return 0;
        });
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(got, (QStringList{"G1/C1/1000/700/2/1400/161.06/13", "G2/C1/50/50/0/100/11.5/13"}));
        w->close();
    }

    void close_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("log");
        QTest::newRow("not delivered") << "TManu_NotDeliverGoodsTechnologyBills_ListRepFrm" << "GZD"
                                       << "未送货工艺单调整：甲印务(G1)调整前未送货数量为：400";
        QTest::newRow("not received") << "TManu_NotInStorageTechnologyBills_ListRepFrm" << "PKD"
                                      << "未入库工艺单调整：甲印务(G1)调整前未送货数量为：300";
    }
    // "调整" is offered with its right only; it asks, closes the line, logs the done quantity
    // before the close, and the line stays in view until the list reads again.
    void close()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(QString, log);
        TICKET_ENV(db::Dialect::PostgreSQL);
        QStringList logged;
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        ScriptedDialogService dlg;
        auto *w = openList(window.toLatin1().constData());
        QVERIFY(w);
        QVERIFY(!w->N4->isVisible());
        w->close();
        QTest::qWait(0);
        CloseRight right;
        w = openList(window.toLatin1().constData());
        QVERIFY(w->N4->isVisible());
        db::DataSet &rows = *w->listQuery();
        rows.first(); // G1
        dlg.answerYesNo(false);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(!wq::IsClosed(con, kind, QStringLiteral("G1"), 1));
        dlg.answerYesNo(true);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::YesNo), (QStringList{"此操作不可恢复，确定调整吗？", "此操作不可恢复，确定调整吗？"}));
        QVERIFY(wq::IsClosed(con, kind, QStringLiteral("G1"), 1));
        QCOMPARE(logged, QStringList{log});
        QCOMPARE(rows.recordCount(), 2);
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(rowKeys(rows), QStringList{"G2/1"});
        // The delivered and received figures stay as they were.
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl3 from WorkbillProduct where GZD = 'G1'")).toDouble(), 400.0);
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl1 from WorkbillProduct where GZD = 'G1'")).toDouble(), 300.0);
        w->close();
    }

    void ticketPreview_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("not delivered") << "TManu_NotDeliverGoodsTechnologyBills_ListRepFrm";
        QTest::newRow("not received") << "TManu_NotInStorageTechnologyBills_ListRepFrm";
    }
    // A press on the arrow of a ticket's line opens the ticket's preview; a press further right in
    // the number leaves the list alone.
    void ticketPreview()
    {
        QFETCH(QString, list);
        TICKET_ENV(db::Dialect::PostgreSQL);
        RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
            return d;
        });
        ScriptedDialogService dlg;
        QStringList previewed;
        dlg.onModal([&](QWidget *p) {
            previewed << p->property("JobTicketNo").toString();
            return 0;
        });
        auto *w = openList(qPrintable(list));
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        const int g2 = rowOf(rows, QStringLiteral("G2"));
        QVERIFY(g2 >= 0);
        widgets::DataGrid *g = w->DBGridEh1;
        const int column = g->columnIndex(g->columnByField(QStringLiteral("GZD")));
        QVERIFY(column >= 0);
        widgets::GridView *v = g->view();
        const QRect cell = v->visualRect(v->model()->index(g2, column));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
        QCOMPARE(previewed, QStringList{});
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
        QCOMPARE(previewed, QStringList{QStringLiteral("G2")});
        w->close();
    }

    // A delivery-date node keeps the lines due that day, whatever their time; "全部单据" shows all again.
    void deliveryDateNode()
    {
        TICKET_ENV(db::Dialect::PostgreSQL);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fdatJhdate = '2026-03-20 15:30:00' where GZD = 'G1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set fdatJhdate = '2026-03-21 00:00:00' where GZD = 'G2'"));
        ScriptedDialogService dlg;
        auto *w = openList("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm");
        QVERIFY(w);
        QVERIFY(w->LeftTrew->isVisible());
        db::DataSet &rows = *w->listQuery();
        QTreeWidgetItem *dates = nullptr;
        for (int i = 0; i < w->LeftTrew->topLevelItemCount(); ++i)
            if (w->LeftTrew->topLevelItem(i)->text(0) == QStringLiteral("按交货日期"))
                dates = w->LeftTrew->topLevelItem(i);
        QVERIFY(dates);
        QCOMPARE(dates->childCount(), 2);
        dates->setExpanded(true);
        QTreeWidgetItem *first = dates->child(0);
        QTest::mouseClick(w->LeftTrew->viewport(), Qt::LeftButton, {}, w->LeftTrew->visualItemRect(first).center());
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(QStringLiteral("GZD")).toString().trimmed(), QStringLiteral("G1"));
        const QRect all = w->LeftTrew->visualItemRect(w->LeftTrew->topLevelItem(0));
        QTest::mouseClick(w->LeftTrew->viewport(), Qt::LeftButton, {}, all.center());
        QCOMPARE(rows.recordCount(), 2);
        w->close();
    }

    // The simple edition's "送货计划": an empty selection is refused; ticked lines go into a new
    // note with the customer card's header; the close writes the ticket line's delivered quantity
    // and the list reads again, whatever the answer.
    void simplePlan()
    {
        TICKET_ENV(db::Dialect::SQLite);
        ScriptedDialogService dlg;
        CloseRight right;
        auto *w = openList("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("送货计划"));
        QVERIFY(!w->DBGridEh1->columnByField(QStringLiteral("FdblProductMoney")));
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rowKeys(rows), (QStringList{"G1/1", "G2/1"}));
        int modals = 0;
        QString header, remark;
        QStringList lines;
        dlg.onModal([&](QWidget *doc) {
            auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc);
            if (!note)
                return 0;
            ++modals;
            db::DataSet &m = *note->master();
            header = m.value(QStringLiteral("fstrCustomerID")).toString() + u'/' + m.value(QStringLiteral("fstrSalePerson")).toString()
                     + u'/' + m.value(QStringLiteral("fstrFkModeid")).toString();
            remark = m.value(QStringLiteral("fstr4")).toString();
            db::DataSet &d = *note->detail();
            for (d.first(); !d.eof(); d.next())
                lines << num(d, "fdblProductQuantity") + u'/' + num(d, "fdblProductPrice") + u'/' + num(d, "Fddbl1") + u'/'
                             + num(d, "fdblProductMoney");
            m.cancel();
            return 0;
        });
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{"请选中需要送货的列!"});
        QCOMPARE(modals, 0);
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QString()));
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QString()));
        QTest::mouseClick(w->CanCBtn, Qt::LeftButton);
        QCOMPARE(modals, 1);
        QCOMPARE(header, QStringLiteral("C1/张三/月结30天"));
        QCOMPARE(remark, QStringLiteral("基于工单,G1,G2"));
        QCOMPARE(lines, (QStringList{"600/2/1200/1200", "50/2/100/100"}));

        rows.first(); // G1
        dlg.answerYesNo(false);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(rowKeys(rows), (QStringList{"G1/1", "G2/1"}));
        dlg.answerYesNo(true);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(rowKeys(rows), QStringList{"G2/1"});
        QCOMPARE(scalar(con, QStringLiteral("select Fdbl3 from WorkbillProduct where GZD = 'G1'")).toDouble(), 1000.0);
        w->close();
    }
};

TAVREL_TEST(TicketOpenTasksTest);
#include "TicketOpenTasksTest.moc"

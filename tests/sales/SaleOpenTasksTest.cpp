// The sales open-task lists (full edition): order lines not delivered ("完工未送货", pale later
// lines, the close with its question, right, log and reload), order lines not produced (the
// close without a question, reloaded at once) and open quotation lines (right, question, log, the
// tree); then what a quotation line's close keeps through the orders' audit and un-audit and what
// saves do to the closes of their lines.
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_SaleOpenTasks_ListUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/SaleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace salefixture;

#define SERVER_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    schema::ensureAccountPeriods(con, LoginDate);                                                                      \
    OpenItemTolerance = 1;                                                                                             \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows()

namespace {
const QDateTime kDay(QDate(2026, 3, 2), QTime(9, 0));

// The main window's actions that grant rights while the object lives.
struct Rights
{
    explicit Rights(const QStringList &names)
    {
        for (const QString &n : names)
            (new QAction(&main))->setObjectName(n);
        SetMainWindow(&main);
    }
    ~Rights() { SetMainWindow(nullptr); }
    QWidget main;
};

template <class W>
W *openList(const char *name)
{
    auto *w = qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(name)));
    if (!w)
        return nullptr;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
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

// The font colour the grid's drawing gives a cell.
QColor drawnColour(widgets::DataGrid *grid, int row, int column)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    widgets::DataGrid::CellPaint cell;
    cell.painter = &painter;
    cell.rect = QRect(0, 0, 10, 10);
    cell.row = row;
    cell.column = column;
    cell.gridColumn = grid->column(column);
    cell.background = Qt::white;
    cell.foreground = Qt::black;
    cell.drawDefault = [] {};
    grid->cellDrawHook()(cell);
    return cell.foreground;
}

double taken(db::Connection &con, const QString &bgj, int line)
{
    auto r = con.exec(QStringLiteral("select Fdbl1 from BGJDetail where BGJ = :b and fintOrder = :l"),
                      {{QStringLiteral("b"), bgj}, {QStringLiteral("l"), line}});
    return r.next() ? r.value(0).toDouble() : -1;
}

int auditOrder(db::Connection &con, const QString &no, bool on)
{
    // On the login day, as the window audits: an un-audit then falls in the bill's own month.
    auto r = con.exec(QStringLiteral("select return_value from SP_CALC_YWD(:f, :p, :n, '测试员', :d)"),
                      {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                       {QStringLiteral("f"), on ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("p"), CurrentPeriodId},
                       {QStringLiteral("n"), no}});
    return r.next() ? r.value(0).toInt() : -1;
}

// What a save does to a bill's lines: every stored line deleted and the kept ones written again
// (as renumbered), in one transaction.
void rewriteLines(db::Connection &con, const QString &table, const QString &key, const QString &no,
                  const QList<QPair<int, int>> &keptAs)
{
    const QVariantMap n{{QStringLiteral("n"), no}};
    con.begin();
    // The bill stands audited in the fixture: its lines are rewritten on the audit road.
    db::AuditRoad road(con);
    con.execute(QStringLiteral("create temporary table kept as select * from %1 where %2 = :n").arg(table, key), n);
    for (const auto &[from, to] : keptAs)
        con.execute(QStringLiteral("update kept set fintOrder = :t where fintOrder = :f"), {{QStringLiteral("f"), from}, {QStringLiteral("t"), -to}});
    con.execute(QStringLiteral("delete from kept where fintOrder > 0"));
    con.execute(QStringLiteral("update kept set fintOrder = -fintOrder"));
    con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(table, key), n);
    con.execute(QStringLiteral("insert into %1 select * from kept").arg(table));
    con.execute(QStringLiteral("drop table kept"));
    road.finish();
    con.commit();
}
} // namespace

class SaleOpenTasksTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        SetOperationLogWriter({});
    }

    void notDelivered_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<bool>("listed");
        QTest::newRow("950 of 1000") << 950.0 << false;
        QTest::newRow("949 of 1000") << 949.0 << true;
    }
    // At the tolerance 0.95 a line of 1000 with 950 delivered is done, with 949 it is listed; "调整"
    // asks (No closes nothing), logs the quantity still to deliver and re-reads the list, so the
    // closed line leaves it at once.
    void notDelivered()
    {
        QFETCH(double, delivered);
        QFETCH(bool, listed);
        SERVER_ENV;
        OpenItemTolerance = 0.95;
        order(con, QStringLiteral("YWD2603000015"), kDay, true, {{1000, delivered, 0}});
        QStringList log;
        SetOperationLogWriter([&log](const QString &t) { log << t; });
        Rights rights({QStringLiteral("Wq_ywd_wshAct")});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_NotDeliverGoods_SellBills_ListRepFrm>("TMarket_NotDeliverGoods_SellBills_ListRepFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(rows.recordCount(), listed ? 1 : 0);
        if (!listed) {
            w->close();
            return;
        }
        QVERIFY(w->N4->isVisible());
        dlg.answerYesNo(false);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(!wq::IsClosed(con, QStringLiteral("YWD"), QStringLiteral("YWD2603000015"), 1));
        dlg.answerYesNo(true);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::YesNo),
                 (QStringList{"此操作不可恢复，确定调整吗？", "此操作不可恢复，确定调整吗？"}));
        QVERIFY(wq::IsClosed(con, QStringLiteral("YWD"), QStringLiteral("YWD2603000015"), 1));
        QCOMPARE(log, QStringList{"未送货订单调整：甲印务(YWD2603000015)调整前未送货数量为：51"});
        QCOMPARE(rows.recordCount(), 0);
        w->close();
    }

    // "完工未送货" keeps the undelivered lines with production, for the list and the filter builder;
    // an order's later lines show its own columns pale; without the right there is no "调整".
    void finishedNotDelivered()
    {
        SERVER_ENV;
        order(con, QStringLiteral("YWD2603000001"), kDay, true, {{100, 0, 0}, {100, 0, 50}, {100, 10, 0}});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_NotDeliverGoods_SellBills_ListRepFrm>("TMarket_NotDeliverGoods_SellBills_ListRepFrm");
        QVERIFY(w);
        QVERIFY(!w->N4->isVisible());
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(lineKeys(rows, "YWD"), (QStringList{"YWD2603000001/1", "YWD2603000001/2", "YWD2603000001/3"}));
        const QColor pale(0xEF, 0xEB, 0xDE);
        QCOMPARE(drawnColour(w->DBGridEh1, 0, 7), QColor(Qt::black));
        QCOMPARE(drawnColour(w->DBGridEh1, 1, 2), pale);
        QCOMPARE(drawnColour(w->DBGridEh1, 2, 7), pale);
        QCOMPARE(drawnColour(w->DBGridEh1, 2, 8), QColor(Qt::black));
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(lineKeys(rows, "YWD"), QStringList{"YWD2603000001/2"});
        QStringList found;
        auto q = con.exec(QStringLiteral("select fintOrder from Sale_YWD_View where ") + w->FilterCondition, w->FilterParams);
        while (q.next())
            found << q.value(0).toString();
        QCOMPARE(found, QStringList{"2"});
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QCOMPARE(rows.recordCount(), 3);
        w->close();
    }

    // "调整" of a line with nothing produced closes it at once, without a question, and the list
    // reads again without it; a line with some production is not listed.
    void notProduced()
    {
        SERVER_ENV;
        order(con, QStringLiteral("YWD2603000001"), kDay, true, {{100, 0, 0}, {100, 0, 1}, {100, 0, 0}});
        Rights rights({QStringLiteral("Wq_ywd_wscAct")});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_Bill_NotProduce_ListRepFrm>("TMarket_Bill_NotProduce_ListRepFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(lineKeys(rows, "YWD"), (QStringList{"YWD2603000001/1", "YWD2603000001/3"}));
        QVERIFY(w->N4->isVisible());
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(dlg.shown().isEmpty());
        QCOMPARE(lineKeys(rows, "YWD"), QStringList{"YWD2603000001/3"});
        QVERIFY(wq::IsClosed(con, QStringLiteral("YWD1"), QStringLiteral("YWD2603000001"), 1));
        w->close();
    }

    // Open quotation lines: without WqBjdAct no "调整"; with it, No leaves the line open, Yes closes
    // it (taken raised to the quantity), logs, and the line leaves at the refresh; the tree's roots
    // are only the value roots.
    void openQuotes()
    {
        SERVER_ENV;
        quotation(con, QStringLiteral("BGJ202603000001"), kDay, true, {{1000, 999.5}, {10, 10}});
        QStringList log;
        SetOperationLogWriter([&log](const QString &t) { log << t; });
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_NotClearQuote_ListRepFrm>("TMarket_NotClearQuote_ListRepFrm");
        QVERIFY(w);
        QVERIFY(!w->N4->isVisible());
        w->close();
        QTest::qWait(0);
        Rights rights({QStringLiteral("WqBjdAct")});
        w = openList<TMarket_NotClearQuote_ListRepFrm>("TMarket_NotClearQuote_ListRepFrm");
        QVERIFY(w);
        QCOMPARE(rootTexts(w->LeftTrew), (QStringList{"按客户名称过滤", "按销售人员过滤", "按制单人员过滤"}));
        QCOMPARE(childTexts(rootNamed(w->LeftTrew, QStringLiteral("按制单人员过滤"))), QStringList{"测试员"});
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(lineKeys(rows, "BGJ"), QStringList{"BGJ202603000001/1"});
        dlg.answerYesNo(false);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 999.5);
        dlg.answerYesNo(true);
        chooseClose(w->DBGridEh1, w->PopupMenu1, w->N4);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1000.0);
        QCOMPARE(log, QStringList{"未清报价单调整：甲印务(BGJ202603000001)"});
        QCOMPARE(rows.recordCount(), 1);
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(rows.recordCount(), 0);
        w->close();
    }

    // A closed quotation line keeps Fdbl1 at least at its quantity: after the close, through an
    // order's audit (which adds its quantity) and un-audit (which recomputes without it); a second
    // close changes nothing; an open line follows the orders.
    void quoteCloseFigure()
    {
        SERVER_ENV;
        quotation(con, QStringLiteral("BGJ202603000001"), kDay, true, {{1000, 0}, {1000, 0}});
        order(con, QStringLiteral("YWD2603000001"), kDay, false, {{300, 0, 0}, {200, 0, 0}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fstr3 = 'BGJ202603000001', fdbl4 = fintOrder where YWD = 'YWD2603000001'"));
        wq::CloseLine(con, QStringLiteral("BGJ"), QStringLiteral("BGJ202603000001"), 1, LoginUserName);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1000.0);
        QCOMPARE(auditOrder(con, QStringLiteral("YWD2603000001"), true), 0);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1000.0);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 2), 200.0);
        QCOMPARE(auditOrder(con, QStringLiteral("YWD2603000001"), false), 0);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1000.0);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 2), 0.0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BGJDetail set fdblProductQuantity = 1200 where BGJ = 'BGJ202603000001' and fintOrder = 1"));
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1200.0);
        wq::CloseLine(con, QStringLiteral("BGJ"), QStringLiteral("BGJ202603000001"), 1, LoginUserName);
        QCOMPARE(taken(con, QStringLiteral("BGJ202603000001"), 1), 1200.0);
    }

    // GetScQty is the line's produced quantity, the figure the lists read in place; 0 for no line.
    void producedQuantity()
    {
        SERVER_ENV;
        order(con, QStringLiteral("YWD2603000001"), kDay, true, {{100, 0, 40}, {100, 0, 0}});
        QStringList got;
        for (int line : {1, 2, 3}) {
            auto r = con.exec(QStringLiteral("select GetScQty(:y, :l)"), {{QStringLiteral("y"), QStringLiteral("YWD2603000001")},
                                                                          {QStringLiteral("l"), line}});
            QVERIFY(r.next());
            got << QString::number(r.value(0).toDouble());
        }
        QCOMPARE(got, (QStringList{"40", "0", "0"}));
    }

    void savedLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("order, not delivered") << "YWD" << "OperationDetail" << "YWD";
        QTest::newRow("order, not produced") << "YWD1" << "OperationDetail" << "YWD";
        QTest::newRow("quotation") << "BGJ" << "BGJDetail" << "BGJ";
    }
    // Line 2 (item CP2) closed: the order's un-audit keeps the close; a save that deletes line 1 and
    // keeps the numbers keeps it; one that renumbers the line moves it; one that drops the line drops
    // it. A quotation line kept closed keeps its raised Fdbl1.
    void savedLines()
    {
        // Checks what its saves leave once committed: a database of its own.
        testsupport::ownScratchDbForNextRow();
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, key);
        SERVER_ENV;
        const QString no = key == QLatin1String("BGJ") ? QStringLiteral("BGJ202603000001") : QStringLiteral("YWD2603000001");
        if (key == QLatin1String("BGJ"))
            quotation(con, no, kDay, true, {{10, 0, "CP1"}, {20, 0, "CP2"}, {30, 0, "CP3"}});
        else
            order(con, no, kDay, true, {{10, 0, 0, "CP1"}, {20, 0, 0, "CP2"}, {30, 0, 0, "CP3"}});
        wq::CloseLine(con, kind, no, 2, LoginUserName);
        if (key == QLatin1String("YWD")) {
            QCOMPARE(auditOrder(con, no, false), 0); // un-audited for the edit
            QVERIFY(wq::IsClosed(con, kind, no, 2));
        }
        rewriteLines(con, table, key, no, {{2, 2}, {3, 3}}); // line 1 deleted, re-saved
        QVERIFY(wq::IsClosed(con, kind, no, 2));
        rewriteLines(con, table, key, no, {{2, 1}, {3, 2}}); // renumbered
        QVERIFY(wq::IsClosed(con, kind, no, 1));
        QVERIFY(!wq::IsClosed(con, kind, no, 2));
        if (key == QLatin1String("BGJ"))
            QCOMPARE(taken(con, no, 1), 20.0);
        rewriteLines(con, table, key, no, {{2, 2}}); // the closed line deleted
        QVERIFY(!wq::IsClosed(con, kind, no, 1));
        auto left = con.exec(QStringLiteral("select count(*) from Base_WqClose"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }
};

TAVREL_TEST(SaleOpenTasksTest);
#include "SaleOpenTasksTest.moc"

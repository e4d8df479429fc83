// The outsourcing order registers opened as a person opens them: the order register's radio
// buttons (a tree filter stays in force), periods and number display; the line register of both
// editions (query roots, refresh, the simple edition's add button and double click); the
// progress list's hand close, which survives reopening and the receipts' audit and un-audit and
// leaves the overdue check and the receipt's order picker; the open-line rule as a case table.
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_OutProcessInStorage_Rules.h"
#include "production/Manu_OutProcess_ListUnt.h"
#include "production/Manu_ProductionLists_Rules.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionWindows.h"
#include "tests/production/ListsFixture.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/production/OutReceiptFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace listsfixture;

namespace {
void postgresRow()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
}

struct Line
{
    double quantity;
    double received;
};

// An order of supplier name made at, audited or not, followed by fstr7, with its lines.
void order(db::Connection &con, const QString &wxd, const QString &supplier, const QString &follower, const QDateTime &at,
           bool audited, const QList<Line> &lines)
{
    con.execute(QStringLiteral("insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstr7, fbitIsCheck, "
                               "fdatMakeDate, fstrMakePerson, fdblBillMoney) values (:no, 'WX1', :s, :f, :c, :d, '测试员', 10)"),
                {{QStringLiteral("no"), wxd},
                 {QStringLiteral("s"), supplier},
                 {QStringLiteral("f"), follower},
                 {QStringLiteral("c"), audited ? db::dialect::trueFlag(con.dialect()) : 0},
                 {QStringLiteral("d"), at}});
    for (int i = 0; i < lines.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrSrcId, fstrProductName, "
                                   "fstr2, fdblProductQuantity, fdbl3, fstrProductUnit) values (:no, :l, 'G1', 'G1', '手提袋', "
                                   "'烫金', :q, :r, '个')"),
                    {{QStringLiteral("no"), wxd},
                     {QStringLiteral("l"), i + 1},
                     {QStringLiteral("q"), lines[i].quantity},
                     {QStringLiteral("r"), lines[i].received}});
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// WXD...001 this month's 1st at 00:00 (甲, 王芳, open); WXD...002 last month's last minute (乙,
// received 99.995 of 100: in full); WXD...003 in December (甲, open); WXD...004 unaudited (甲).
void registerOrders(db::Connection &con)
{
    order(con, QStringLiteral("WXD202603000001"), QStringLiteral("甲加工"), QStringLiteral("王芳"), at(2026, 3, 1), true,
          {{100, 40}, {20, 0}});
    order(con, QStringLiteral("WXD202602000002"), QStringLiteral("乙加工"), QString(), at(2026, 2, 28, 23, 59), true,
          {{100, 99.995}});
    order(con, QStringLiteral("WXD202512000123"), QStringLiteral("甲加工"), QString(), at(2025, 12, 10, 10), true, {{50, 0}});
    order(con, QStringLiteral("WXD202603000004"), QStringLiteral("甲加工"), QString(), at(2026, 3, 10, 10), false, {{10, 0}});
}

// A right click on the grid opens its menu; the item is clicked.
void chooseFromMenu(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

template<class W>
W *openWindow(const char *name)
{
    auto *w = qobject_cast<W *>(EnsureRegisteredWindow(QLatin1String(name)));
    if (w) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("%s is not shown", qPrintable(w->objectName()));
    }
    return w;
}
} // namespace

#define LIST_ENV                                                                                                       \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    outprocessfixture::Session session(con);                                                                           \
    ClearWindowRegistry();                                                                                             \
    RegisterProductionWindows();                                                                                       \
    ScriptedDialogService dlg

class OutsourcingRegistersTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        QtyFormat = QStringLiteral("0.00");
    }

    void orderRegister_data() { postgresRow(); }
    // Opens on the audited orders still waiting for goods; a radio button changes the list and
    // keeps the tree's filter; this month and last month are half-open by day; the number shows
    // its six-digit tail; a closed line no longer waits.
    void orderRegister()
    {
        LIST_ENV;
        LoginDate = QDate(2026, 3, 15);
        registerOrders(con);
        auto *w = openWindow<TManu_OutProcess_ListFrm>("TManu_OutProcess_ListFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        QVERIFY(w->Radios.first()->isChecked());
        QCOMPARE(keys(rows, QStringLiteral("WXD")), (QStringList{"WXD202512000123", "WXD202603000001"}));
        QCOMPARE(shownText(w->DBGridEh4, 0, QStringLiteral("WXD")), QStringLiteral("123"));
        QCOMPARE(rootTexts(w->LeftTrew), (QStringList{"按加工单位过滤", "按跟单人员过滤", "按制单人员过滤"}));
        QCOMPARE(childTexts(w->LeftTrew, QStringLiteral("按跟单人员过滤")), QStringList{"王芳"});

        clickButton(w->Radios.at(1)); // 全部已审单据
        QCOMPARE(rows.recordCount(), 3);
        QVERIFY(clickChild(w->LeftTrew, QStringLiteral("按加工单位过滤"), QStringLiteral("乙加工")));
        QCOMPARE(keys(rows, QStringLiteral("WXD")), QStringList{"WXD202602000002"});
        clickButton(w->Radios.at(2)); // 未审核单据: the supplier filter stays
        QVERIFY(w->Radios.at(2)->isChecked());
        QVERIFY(keys(rows, QStringLiteral("WXD")).isEmpty());
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新 turns the filter off
        QCOMPARE(keys(rows, QStringLiteral("WXD")), QStringList{"WXD202603000004"});
        clickButton(w->Radios.at(3)); // 本月单据
        QCOMPARE(keys(rows, QStringLiteral("WXD")), QStringList{"WXD202603000001"});
        clickButton(w->Radios.at(4)); // 上月单据: the 1st at 00:00 is this month's only
        QCOMPARE(keys(rows, QStringLiteral("WXD")), QStringList{"WXD202602000002"});

        wq::CloseLine(con, QStringLiteral("WXD"), QStringLiteral("WXD202603000001"), 1, LoginUserName);
        clickButton(w->Radios.at(0));
        // The order still waits for its second line.
        QCOMPARE(keys(rows, QStringLiteral("WXD")), (QStringList{"WXD202512000123", "WXD202603000001"}));
        wq::CloseLine(con, QStringLiteral("WXD"), QStringLiteral("WXD202603000001"), 2, LoginUserName);
        clickButton(w->Radios.at(0));
        QCOMPARE(keys(rows, QStringLiteral("WXD")), QStringList{"WXD202512000123"});
        w->close();
    }

    void lineRegister_data() { testsupport::addEngineRows(); }
    // The full edition lists audited lines and returns to them on refresh after a period root;
    // the simple edition lists every line, keeps the chosen root's list on refresh, adds a new
    // order and opens a line's order on a double click. The picture opens the row's order.
    void lineRegister()
    {
        LIST_ENV;
        LoginDate = QDate(2026, 3, 15);
        QtyFormat = QStringLiteral("0");
        registerOrders(con);
        const bool simple = con.dialect() == db::Dialect::SQLite;
        listsfixture::MainRights rights({QStringLiteral("Manu_OutProcess_DocuFrm_AddAct")});
        auto *w = openWindow<TManu_OutProcess_ListDetailFrm>("TManu_OutProcess_ListDetailFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        QCOMPARE(w->windowTitle(), simple ? QStringLiteral("发外加工") : QStringLiteral("发外加工明细"));
        const QStringList audited{"WXD202512000123/1", "WXD202602000002/1", "WXD202603000001/1", "WXD202603000001/2"};
        QStringList all = audited;
        all << "WXD202603000004/1";
        QCOMPARE(keys(rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), simple ? all : audited);
        QCOMPARE(rootTexts(w->LeftTrew), (QStringList{"全部单据", "本月单据", "上月单据", "按加工单位过滤", "按跟单人员过滤", "按制单人员过滤"}));
        QVERIFY(clickRoot(w->LeftTrew, QStringLiteral("本月单据")));
        const QStringList thisMonth = simple ? QStringList{"WXD202603000001/1", "WXD202603000001/2", "WXD202603000004/1"}
                                             : QStringList{"WXD202603000001/1", "WXD202603000001/2"};
        QCOMPARE(keys(rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), thisMonth);
        QCOMPARE(w->LeftTrew->currentItem(), rootNamed(w->LeftTrew, QStringLiteral("本月单据")));
        QTest::mouseClick(simple ? w->RefreshBtn : w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(keys(rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), simple ? thisMonth : audited);

        QString opened;
        int state = -1;
        const auto capture = [&](QWidget *win) {
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (doc) {
                opened = doc->master()->value(QStringLiteral("WXD")).toString().trimmed();
                state = int(doc->master()->state());
            }
            return 0;
        };
        dlg.onModal(capture);
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("PicArr")));
        QCOMPARE(opened, keys(rows, QStringLiteral("WXD")).first());
        if (!simple) {
            QVERIFY(!w->AddBtn);
            QCOMPARE(shownText(w->DBGridEh1, 0, QStringLiteral("WXD")), QStringLiteral("123"));
            QCOMPARE(shownText(w->DBGridEh1, 0, QStringLiteral("fdblProductQuantity")), QStringLiteral("50 个"));
            QCOMPARE(shownText(w->DBGridEh1, 0, QStringLiteral("fstrProductID")), QStringLiteral("   G1"));
        } else {
            // No number display in the simple edition.
            QCOMPARE(shownText(w->DBGridEh1, 0, QStringLiteral("WXD")), QStringLiteral("WXD202603000001"));
            opened.clear();
            dlg.onModal(capture);
            QVERIFY(doubleClickCell(w->DBGridEh1, 2, QStringLiteral("fstrSupplyName")));
            QCOMPARE(opened, QStringLiteral("WXD202603000004"));
            state = -1;
            dlg.onModal(capture);
            QVERIFY(w->AddBtn && w->AddBtn->isEnabled());
            QTest::mouseClick(w->AddBtn, Qt::LeftButton);
            QCOMPARE(state, int(db::DataSet::State::Insert));
        }
        QCOMPARE(dlg.pending(), 0);
        w->close();
    }

    void progressClose_data() { postgresRow(); }
    // "调整" is offered with its right only, runs at once without a question and the line leaves
    // the list; reopening, a receipt's audit and un-audit keep it closed; the received figures
    // stay; the overdue check and the receipt's order picker skip the closed lines.
    void progressClose()
    {
        LIST_ENV;
        const QString G = QStringLiteral("4202612000901");
        outreceiptfixture::insertOrder(con, QStringLiteral("WXD1"), G, {{100, 1, 40}, {50, 1, 0}});
        auto *w = openWindow<TManu_OutMachiningProgress_ListDetailFrm>("TManu_OutMachiningProgress_ListDetailFrm");
        QVERIFY(w);
        QVERIFY(!w->N4->isVisible());
        w->close();
        QTest::qWait(0);

        listsfixture::MainRights rights({QStringLiteral("WqWxdAct")});
        w = openWindow<TManu_OutMachiningProgress_ListDetailFrm>("TManu_OutMachiningProgress_ListDetailFrm");
        QVERIFY(w->N4->isVisible());
        db::DataSet *rows = w->listQuery();
        QCOMPARE(keys(*rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), (QStringList{"WXD1/1", "WXD1/2"}));
        QVERIFY(HasOverdueOutsourcing());
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrProductName")));
        chooseFromMenu(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(dlg.texts(ScriptedDialogService::Kind::YesNo).isEmpty());
        QCOMPARE(keys(*rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), QStringList{"WXD1/2"});
        QVERIFY(wq::IsClosed(con, QStringLiteral("WXD"), QStringLiteral("WXD1"), 1));
        w->close();
        QTest::qWait(0);

        // A receipt of the closed line, audited and un-audited, recounts its received figure only.
        outreceiptfixture::insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("WXD1"), {{1, 10}}, 10);
        QCOMPARE(outreceiptfixture::audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        QCOMPARE(outreceiptfixture::received(con, QStringLiteral("WXD1")), (QStringList{"1:10", "2:0"}));
        QCOMPARE(outreceiptfixture::audit(QStringLiteral("RKD1"), false), QStringLiteral("0|"));
        QVERIFY(wq::IsClosed(con, QStringLiteral("WXD"), QStringLiteral("WXD1"), 1));
        w = openWindow<TManu_OutMachiningProgress_ListDetailFrm>("TManu_OutMachiningProgress_ListDetailFrm");
        rows = w->listQuery();
        QCOMPARE(keys(*rows, QStringLiteral("WXD"), QStringLiteral("fintOrder")), QStringList{"WXD1/2"});
        // The receipt's pull lists the order's open line only.
        {
            const outrec::Statement lines = outrec::LinesOfOrder(QStringLiteral("WXD1"));
            db::Query q(&con, lines.sql);
            for (auto it = lines.params.cbegin(); it != lines.params.cend(); ++it)
                q.setParam(it.key(), it.value());
            q.open();
            QCOMPARE(keys(q, QStringLiteral("WXD"), QStringLiteral("fintOrder")), QStringList{"WXD1/2"});
        }
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrProductName")));
        chooseFromMenu(w->DBGridEh1, w->PopupMenu1, w->N4);
        QVERIFY(rows->isEmpty());
        QVERIFY(!HasOverdueOutsourcing());
        const outrec::Statement open = outrec::OpenOrdersOf(QStringLiteral("WX0001"), 1);
        auto r = con.exec(open.sql, open.params);
        QVERIFY(!r.next());
        // A second close changes nothing.
        wq::CloseLine(con, QStringLiteral("WXD"), QStringLiteral("WXD1"), 2, QStringLiteral("乙"));
        auto n = con.exec(QStringLiteral("select count(*), min(fstrUser) from Base_WqClose where fstrKind = 'WXD'"));
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 2);
        QCOMPARE(n.value(1).toString(), LoginUserName);
        w->close();
    }

    void openLineRule_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QVariant>("received");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("open");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            const auto row = [&](const char *name) {
                return &(QTest::newRow(qPrintable(QLatin1String(engine) + u' ' + QLatin1String(name))) << int(dialect));
            };
            *row("99.995 of 100 at tol 1") << 1.0 << 100.0 << QVariant(99.995) << false << false;
            *row("99.99 of 100") << 1.0 << 100.0 << QVariant(99.99) << false << true;
            *row("tol 0.95 at 95") << 0.95 << 100.0 << QVariant(95.0) << false << false;
            *row("tol 0.95 at 94.99") << 0.95 << 100.0 << QVariant(94.99) << false << true;
            *row("nothing received") << 1.0 << 100.0 << QVariant() << false << true;
            *row("over-received") << 1.0 << 100.0 << QVariant(120.0) << false << false;
            *row("closed by hand") << 1.0 << 100.0 << QVariant(0.0) << true << false;
        }
    }
    // Whether an audited order line is still waiting for goods, as the progress list reads it.
    void openLineRule()
    {
        QFETCH(double, tolerance);
        QFETCH(double, quantity);
        QFETCH(QVariant, received);
        QFETCH(bool, closed);
        QFETCH(bool, open);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        outprocessfixture::Session session(con);
        order(con, QStringLiteral("WXD1"), QStringLiteral("甲"), QString(), at(2026, 3, 1), true, {{quantity, 0}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Scgl_WaixieDetail set fdbl3 = :r"), {{QStringLiteral("r"), received}});
        if (closed)
            wq::CloseLine(con, QStringLiteral("WXD"), QStringLiteral("WXD1"), 1, LoginUserName);
        prodlists::Context c = prodlists::SessionContext();
        c.tolerance = tolerance;
        const prodlists::Statement s = prodlists::ProgressList(c);
        auto r = con.exec(s.sql, s.params);
        QCOMPARE(r.next(), open);
    }
};

TAVREL_TEST(OutsourcingRegistersTest);
#include "OutsourcingRegistersTest.moc"

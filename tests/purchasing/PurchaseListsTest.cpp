// The purchase order and receipt lists opened as a person opens them: the register's default
// window, tree roots and value nodes, the unaudited switch; the periods of the trees as a case
// table; the open-line rule and its tolerance as a case table; "调整" in the open-line list and
// what a closed line leaves (the pull, the overdue check); the receipts' short numbers, drill and
// invoicing roots; the simple order list's combined filter; new bills by their button.
#include "core/BillRules.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Lists_Rules.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchaseLineRows.h"
#include "purchasing/PurchasingWindows.h"
#include "purchasing/StockBillLists.h"
#include "stores/StoresWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace purchasefixture;
using Kind = ScriptedDialogService::Kind;

// Setup shared by most tests, kept as a macro so that sdb, con, session and dlg become locals of
// the test function and last until it returns. The dates are globals: a login on 2026-03-15 makes
// "this month" start on 2026-03-01 and "last month" on 2026-02-01. The registry is emptied before
// the purchasing windows are registered, so a test starts from a known set. A test that needs
// other dates must assign them after this macro and before it opens a list. The last line has no
// semicolon; the caller writes it.
#define LIST_ENV                                                                                                       \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    OpenItemTolerance = 1;                                                                                             \
    ClearWindowRegistry();                                                                                             \
    RegisterPurchasingWindows();                                                                                       \
    ScriptedDialogService dlg

namespace {
// The tests take PostgreSQL for the full edition and SQLite for the simple one, so this is also
// the question "which edition is this?" behind the QSKIPs and the differing expectations.
bool isServer(db::Connection &con)
{
    return con.dialect() == db::Dialect::PostgreSQL;
}

// The text must carry hours and minutes and no seconds. Anything else gives an invalid QDateTime,
// which order() would then bind as the order's date.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
}

// An order of one line per count, made at, by supplier and purchaser, with arrivals per line.
void order(db::Connection &con, const QString &no, const QString &made, bool audited, const QString &supplier,
           const QString &purchaser, const QList<double> &counts, const QList<double> &arrived = {})
{
    // insertOrder() creates the master and its lines; the update after it overwrites the fields
    // the lists filter by. Both date columns get the same moment, so a test that moves an order in
    // time moves them together.
    insertOrder(con, no, counts, audited);
    con.execute(QStringLiteral("update StockOrderMaster set fdatMakeDate = :d, fdatJHDate = :d, fstrSupplyName = :s, "
                               "fstrStockPerson = :p where SOD = :no"),
                {{QStringLiteral("d"), at(made)}, {QStringLiteral("s"), supplier}, {QStringLiteral("p"), purchaser},
                 {QStringLiteral("no"), no}});
    for (int i = 0; i < arrived.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = :a where SOD = :no and fintOrder = :o"),
                    {{QStringLiteral("a"), arrived[i]}, {QStringLiteral("no"), no}, {QStringLiteral("o"), i + 1}});
}

// Reads one field from each row in the data set's own order, without sorting or removing
// duplicates. Comparing the result therefore checks the order of the rows as well as which ones
// are there. The trim drops padding around the stored number.
QStringList keys(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

// As keys(), but names a line by order number and line number, such as "SOD1/2", so that two lines
// of one order can be told apart.
QStringList lineKeys(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("SOD"))).toString().trimmed() + QLatin1Char('/')
                   + ds.valueAt(r, ds.fieldIndex(QStringLiteral("fintOrder"))).toString();
    return out;
}

// Top-level texts from top to bottom, so a comparison also fixes the order of the roots.
QStringList rootTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Takes the first root whose text is exactly equal, and gives nullptr when there is none;
// childTexts(), childNamed() and clickItem() each cope with that null.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// A null root gives an empty list instead of a crash, so a missing root shows up as a failed
// comparison in the test.
QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// A mouse click on a tree item, as a person chooses a node.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // A QVERIFY that fails in a helper leaves the helper and not the test. The failure is
    // recorded, but the calling test runs on with whatever rows the list had before.
    QVERIFY(item);
    // A child under a collapsed parent has no visual rectangle, so the parent must be open before
    // the position is asked for.
    if (item->parent())
        item->parent()->setExpanded(true);
    // visualItemRect() is in viewport coordinates. Without the scroll an item further down would
    // have its centre outside the viewport and the click would miss it.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Looks under one named root only, because the same text may stand under several: a person can be
// both purchaser and maker of a bill. A missing root or child gives nullptr, which clickItem()
// reports.
QTreeWidgetItem *childNamed(QTreeWidget *tree, const QString &root, const QString &text)
{
    QTreeWidgetItem *r = rootNamed(tree, root);
    for (int i = 0; r && i < r->childCount(); ++i)
        if (r->child(i)->text(0) == text)
            return r->child(i);
    return nullptr;
}

void clickBox(QCheckBox *box)
{
    // A check box reacts on its indicator and text, not on the empty space to the right of them.
    // Eight pixels from the left edge lands on the indicator however wide the box is laid out.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

TStockBillListFrm *openList(const QString &cls)
{
    // The cast gives null both for a class name that yields no window and for a window that is no
    // stock-bill list. Callers have to check the result before using it.
    auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(cls));
    if (!w)
        return nullptr;
    w->show();
    // Mouse clicks are aimed at real positions, so the window must be on screen and laid out
    // first. A window that isn't exposed within Qt's timeout is reported as nullptr too.
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// The text the grid shows in a row's column.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    // Asks the view's model for the display text, so unit suffixes and shortened numbers are
    // included; keys() reads the stored value instead. Tests use the two side by side to show that
    // a number is shortened on screen and nowhere else.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->view()->model()->index(row, c).data(Qt::DisplayRole).toString();
    // A text no cell would hold, so that a missing column can't be mistaken for an empty cell.
    return QStringLiteral("<no column>");
}

// A right click on the grid opens its pop-up menu; the item is clicked.
void chooseFromMenu(widgets::DataGrid *grid, QMenu *menu, QAction *item)
{
    // The event goes straight to the grid at a fixed point near its top left corner, with the
    // global position computed from the same point. sendEvent() has to return before the item can
    // be clicked, so this helper suits a menu that pops up without blocking.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), grid->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(grid, &e);
    QTRY_VERIFY(menu->isVisible());
    // actionGeometry() has a usable rectangle only once the menu is laid out, hence the wait for
    // it to become visible. The wait afterwards makes sure the menu is gone before the test looks
    // at the result.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Stands in for the main window while it lives. A right is granted by the presence of a QAction
// with the right's object name, so the list of names is the list of rights the user has. Lists
// read it as they are opened in these tests, so create it before openList().
struct MainRights
{
    QWidget main;
    explicit MainRights(const QStringList &actions)
    {
        for (const QString &name : actions) {
            // The action is a child of the window, which finds it by object name and deletes it
            // together with itself.
            auto *a = new QAction(&main);
            a->setObjectName(name);
        }
        SetMainWindow(&main);
    }
    // The destructor body runs before the member main is destroyed, so the service lets go of the
    // pointer while the window still exists. Two objects of this type must not overlap: the one
    // that dies first would also unset the other's window.
    ~MainRights() { SetMainWindow(nullptr); }
};
} // namespace

// Qt Test pairs a test with the function of the same name plus "_data" and runs it once per row.
// The tables written out here begin with an int column "dialect", which the test bodies leave
// unfetched. Dates, tolerance, options and the window registry are globals, so a test sets what it
// relies on and doesn't count on the order in which tests run.
class PurchaseListsTest : public QObject
{
    Q_OBJECT
private slots:
    // init() and cleanup() run around each data row, and cleanup() also runs after a failed one.
    // The option is thus in place before LIST_ENV opens anything and is gone again for the tests
    // of other classes.
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        ClearWindowRegistry();
    }

    void orderRegister_data() { testsupport::addEngineRows(); }
    // The order register (full edition): the audited orders of the window, the tree's roots in
    // their order, each distinct supplier and purchaser once, a supplier node keeping the names
    // that contain it, the unaudited switch and a root clearing it, the arrival roots.
    void orderRegister()
    {
        // The macro must come before the skip, because con, which the edition is read from, is
        // declared by it.
        LIST_ENV;
        if (!isServer(con))
            QSKIP("the simple edition has no order register");
        // The four orders lie on the edges that matter: SOD1 at the first minute of this month,
        // SOD2 at the last minute of February and fully arrived, SOD3 before the list's starting
        // window, and SOD4 inside it but unaudited. Supplier and purchaser names are chosen so
        // that one contains another.
        order(con, QStringLiteral("SOD1"), QStringLiteral("2026-03-01 00:00"), true, QStringLiteral("AB公司"),
              QStringLiteral("张三丰"), {100});
        order(con, QStringLiteral("SOD2"), QStringLiteral("2026-02-28 23:59"), true, QStringLiteral("B公司"), QStringLiteral("张三"),
              {50}, {50});
        order(con, QStringLiteral("SOD3"), QStringLiteral("2025-12-10 10:00"), true, QStringLiteral("C公司"), QStringLiteral("李四"), {10});
        order(con, QStringLiteral("SOD4"), QStringLiteral("2026-03-10 10:00"), false, QStringLiteral("AB公司"), QStringLiteral("李四"), {5});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Order_ListRepFrm"));
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        // SOD3 is missing for its date, December, and SOD4 for its audit flag.
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        QTreeWidget *tree = w->LeftTrew;
        QVERIFY(tree->isVisible());
        QCOMPARE(rootTexts(tree), (QStringList{"全部单据", "本月单据", "上月单据", "未采购入库的单据", "已采购入库的单据",
                                               "按供应商名称过滤", "按采购人员过滤", "按制单人员过滤"}));
        // The value nodes come from the rows of the starting window: C公司 and 李四 occur only on SOD3
        // and SOD4, neither of which is listed, so they get no node.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按供应商名称过滤"))), (QStringList{"AB公司", "B公司"}));
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按采购人员过滤"))), (QStringList{"张三丰", "张三"}));
        // "B公司" keeps "AB公司" too.
        clickItem(tree, childNamed(tree, QStringLiteral("按供应商名称过滤"), QStringLiteral("B公司")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        // Purchasers are matched whole, unlike suppliers: 张三 is contained in SOD1's 张三丰, and still
        // only SOD2 is kept.
        clickItem(tree, childNamed(tree, QStringLiteral("按采购人员过滤"), QStringLiteral("张三")));
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD2"});

        // The switch also drops the purchaser chosen just before. SOD4 belongs to 李四, so it could
        // not appear if the condition on 张三 were still in force.
        clickBox(w->CheckBox1);
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD4"});
        QVERIFY(w->FilterCondition.contains(QStringLiteral("= 0")));
        // A root turns the list back to audited orders, so SOD4 goes although it was made this
        // month. SOD1, at 2026-03-01 00:00, is in; SOD2, one minute earlier, is out.
        clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
        QVERIFY(!w->CheckBox1->isChecked());
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD1"});
        // The clicked root must still be the tree's current item after the rows were fetched again
        // and the box was cleared.
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("本月单据")));
        QVERIFY(w->FilterCondition.contains(QStringLiteral("<> 0")));
        // The arrival roots look past the starting window: SOD3 from December is listed here. SOD2
        // is left out because 50 of its 50 have arrived.
        clickItem(tree, rootNamed(tree, QStringLiteral("未采购入库的单据")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD3"}));
        clickItem(tree, rootNamed(tree, QStringLiteral("已采购入库的单据")));
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD2"});
        // An order whose only open line was closed by hand has arrived as far as the lists go.
        wq::CloseLine(con, QStringLiteral("SOD"), QStringLiteral("SOD1"), 1, LoginUserName);
        // The line was closed directly in the database, so the open list knows nothing of it until
        // a root is clicked and the rows are fetched again. SOD1 changes roots with nothing
        // arrived out of 100.
        clickItem(tree, rootNamed(tree, QStringLiteral("未采购入库的单据")));
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD3"});
        clickItem(tree, rootNamed(tree, QStringLiteral("已采购入库的单据")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        // This root has no date limit but keeps the audit condition: SOD3 comes back and SOD4
        // doesn't.
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2", "SOD3"}));
        w->close();
    }

    void orderLineArrivalRoots_data() { testsupport::addEngineRows(); }
    // The order line list's arrival roots (full edition): a line closed by hand has arrived as far
    // as the lists go, as the register counts its order: it leaves "未采购入库的单据" and is listed
    // under "已采购入库的单据".
    void orderLineArrivalRoots()
    {
        LIST_ENV;
        if (!isServer(con))
            QSKIP("the simple edition's line list has no arrival roots");
        order(con, QStringLiteral("SOD1"), QStringLiteral("2026-03-02 09:00"), true, QStringLiteral("甲纸业"), QStringLiteral("王五"),
              {100, 40}, {20, 40});
        order(con, QStringLiteral("SOD2"), QStringLiteral("2026-03-03 09:00"), true, QStringLiteral("乙纸业"), QStringLiteral("王五"), {10});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Order_ListDetailFrm"));
        QVERIFY(w);
        QTreeWidget *tree = w->LeftTrew;
        db::DataSet &rows = *w->AllDbs;
        clickItem(tree, rootNamed(tree, QStringLiteral("未采购入库的单据")));
        QCOMPARE(lineKeys(rows), (QStringList{"SOD1/1", "SOD2/1"}));
        clickItem(tree, rootNamed(tree, QStringLiteral("已采购入库的单据")));
        QCOMPARE(lineKeys(rows), QStringList{"SOD1/2"});
        // Closing leaves the arrived count at 20 of 100, so the line's move to the other root can
        // only come from its being closed.
        wq::CloseLine(con, QStringLiteral("SOD"), QStringLiteral("SOD1"), 1, LoginUserName);
        clickItem(tree, rootNamed(tree, QStringLiteral("未采购入库的单据")));
        QCOMPARE(lineKeys(rows), QStringList{"SOD2/1"});
        clickItem(tree, rootNamed(tree, QStringLiteral("已采购入库的单据")));
        QCOMPARE(lineKeys(rows), (QStringList{"SOD1/1", "SOD1/2"}));
        w->close();
    }

    void periods_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("listed");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // Fills the first column and hands back the row for the remaining ones. It returns a
            // pointer because a lambda with a deduced type would return the QTestData by value,
            // and that type can't be copied; hence the star in front of each call.
            const auto row = [&](const char *name) {
                return &(QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QLatin1String(name))) << int(dialect));
            };
            *row("the 1st at 00:00 is this month's") << "2024-03-01 00:00" << "本月单据" << true;
            *row("the 1st at 00:00 is not last month's") << "2024-03-01 00:00" << "上月单据" << false;
            *row("last minute of February") << "2024-02-29 23:59" << "上月单据" << true;
            *row("last minute of February, this month") << "2024-02-29 23:59" << "本月单据" << false;
            *row("late on the login day") << "2024-03-15 23:30" << "本月单据" << true;
            *row("the day after the login day") << "2024-03-16 00:00" << "本月单据" << false;
            *row("January is not last month") << "2024-01-31 12:00" << "上月单据" << false;
            *row("January under all bills") << "2024-01-31 12:00" << "全部单据" << true;
        }
    }
    // The period roots of the order line list on 2024-03-15: half-open months.
    void periods()
    {
        QFETCH(QString, made);
        QFETCH(QString, root);
        QFETCH(bool, listed);
        LIST_ENV;
        // These two replace the 2026 dates that LIST_ENV has just set, so they must follow it.
        // With a login on 2024-03-15, last month runs from 2024-02-01 up to but not including
        // 2024-03-01, which takes in the leap day. This month ends with the login day: 23:30 on
        // the 15th is in, 00:00 on the 16th is out.
        LoginDate = QDate(2024, 3, 15);
        LastMonthStartDate = QDate(2024, 2, 1);
        order(con, QStringLiteral("SOD9"), made, true, QStringLiteral("甲纸业"), QStringLiteral("王五"), {10});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Order_ListDetailFrm"));
        QVERIFY(w);
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, root));
        // Asks only whether SOD9 is present. It is the sole order the test inserts, so a row that
        // should not be listed leaves nothing of it to find.
        QCOMPARE(keys(*w->AllDbs, "SOD").contains(QStringLiteral("SOD9")), listed);
        w->close();
    }

    void openRule_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<double>("count");
        QTest::addColumn<QVariant>("arrived");
        QTest::addColumn<bool>("open");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // The cases sit close to the limit of count times tolerance. At 1.0 the limit for 100
            // is 100: 99.995 becomes 100.00 at two decimals and closes the line, 99.99 stays
            // below. At 0.95 the limit is 95, so 95.5 closes and 94.99 doesn't. The empty QVariant
            // is bound as null and must count as nothing arrived.
            const auto row = [&](const char *name) {
                return &(QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QLatin1String(name))) << int(dialect));
            };
            *row("99.995 of 100 rounds to 100") << 1.0 << 100.0 << QVariant(99.995) << false;
            *row("99.99 of 100 is open") << 1.0 << 100.0 << QVariant(99.99) << true;
            *row("95.5 of 100 at 0.95") << 0.95 << 100.0 << QVariant(95.5) << false;
            *row("94.99 of 100 at 0.95") << 0.95 << 100.0 << QVariant(94.99) << true;
            *row("nothing arrived") << 1.0 << 100.0 << QVariant() << true;
            *row("all arrived") << 1.0 << 100.0 << QVariant(100.0) << false;
        }
    }
    // Whether an order line is open, as the open-line list, the register's arrival roots and the
    // pull read it.
    void openRule()
    {
        QFETCH(double, tolerance);
        QFETCH(double, count);
        QFETCH(QVariant, arrived);
        QFETCH(bool, open);
        LIST_ENV;
        // Set before SessionContext() and OpenLineList() build the first statement. The pull and
        // the arrived rule further down get the same figure as an argument, so the three readings
        // are compared on equal terms.
        OpenItemTolerance = tolerance;
        insertOrder(con, QStringLiteral("SOD1"), {count}, true);
        // No where clause is needed: the test has one order with one line.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = :a"), {{QStringLiteral("a"), arrived}});
        billlists::Context c = billlists::SessionContext();
        const billlists::Statement s = purclists::OpenLineList(c);
        auto r = con.exec(s.sql, s.params);
        QCOMPARE(r.next(), open);
        // The second reading, the pull's, which lists orders by supplier: the order must be
        // offered exactly when its single line is open.
        auto pull = con.exec(purchase::OpenOrdersSql(!isServer(con)),
                             {{QStringLiteral("supplier"), QStringLiteral("S001")}, {QStringLiteral("tolerance"), tolerance}});
        QCOMPARE(pull.next(), open);
        // The third reading is the opposite condition. ArrivedLineRule() returns the SQL text and
        // puts the values it needs into params, so text and values must be used together. For
        // these rows a line is either open or arrived, which is why the expectation is negated.
        QVariantMap params;
        auto arrivedRows = con.exec(QStringLiteral("select 1 from Cggl_SOD_View where ")
                                        + purclists::ArrivedLineRule(QString(), tolerance, params),
                                    params);
        QCOMPARE(arrivedRows.next(), !open);
    }

    void closeOpenLine_data() { testsupport::addEngineRows(); }
    // "调整" in the open-line list, offered with its right only: the line leaves the list at once
    // without a question, and leaves the receipt's pull and the overdue check; the other line stays.
    void closeOpenLine()
    {
        LIST_ENV;
        if (!isServer(con))
            QSKIP("the open-line list is the full edition's");
        // Today instead of the fixed date, so that the order made three days ago counts as overdue
        // on whatever day the test runs. Going to the 1st before stepping back a month gives the
        // first day of last month, also in January and after a 31st.
        LoginDate = QDate::currentDate();
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        order(con, QStringLiteral("SOD1"), LoginDate.addDays(-3).toString(QStringLiteral("yyyy-MM-dd 09:00")), true,
              QStringLiteral("甲纸业"), QStringLiteral("王五"), {100, 40}, {20, 40});
        {
            // First without rights: the menu item must be hidden. The window is closed and the
            // event loop run once, so that a deletion the close may have deferred is done before
            // the same class is opened again below.
            TStockBillListFrm *w = openList(QStringLiteral("TPurc_NotArriveGoods_ListRepFrm"));
            QVERIFY(w);
            QVERIFY(!w->N4->isVisible());
            w->close();
            QTest::qWait(0);
        }
        // Checked before the line is closed, so that the same check turning false at the end
        // proves something.
        QVERIFY(HasOverduePurchases());
        // Made before the second openList(), and outside the block above, because the right has to
        // hold until the test ends.
        MainRights rights({QStringLiteral("WqsodAct")});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_NotArriveGoods_ListRepFrm"));
        QVERIFY(w);
        QVERIFY(w->N4->isVisible());
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(lineKeys(rows), QStringList{"SOD1/1"});
        // The count is shown with its unit, as in "100 张"; the check leaves the number format
        // open.
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("fdblProductQuantity")).endsWith(QStringLiteral(" 张")), true);
        chooseFromMenu(w->DBGridEh4, w->PopupMenu1, w->N4);
        QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
        QVERIFY(wq::IsClosed(con, QStringLiteral("SOD"), QStringLiteral("SOD1"), 1));
        // The test asks for no refresh here: the list itself must fetch its rows again once the
        // line is closed.
        QVERIFY(lineKeys(rows).isEmpty());
        // The arrivals stay; the pull offers neither the order nor the closed line.
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{"1:20", "2:40"}));
        auto pull = con.exec(purchase::OpenOrdersSql(false),
                             {{QStringLiteral("supplier"), QStringLiteral("S001")}, {QStringLiteral("tolerance"), 1.0}});
        QVERIFY(!pull.next());
        QStringList pulled;
        auto lines = con.exec(purchase::OrderLinesSql(false), {{QStringLiteral("no"), QStringLiteral("SOD1")}});
        while (lines.next())
            pulled << lines.value(0).toString();
        QCOMPARE(pulled, QStringList{"2"});
        QVERIFY(!HasOverduePurchases());
        w->close();
    }

    void openLineFooters_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("secondUnit");
        QTest::addColumn<QString>("quantitySum");
        QTest::addColumn<QString>("arrivedSum");
        // PostgreSQL only, since the open-line list belongs to the full edition; no skip is needed
        // in the test. The sums are 100 + 40 = 140 ordered and 20 + 10 = 30 arrived, and empty
        // texts where the units differ.
        const int pg = int(db::Dialect::PostgreSQL);
        QTest::newRow("one unit") << pg << QStringLiteral("张") << QStringLiteral("140") << QStringLiteral("30");
        QTest::newRow("two units") << pg << QStringLiteral("卷") << QString() << QString();
    }
    // The open-line list adds its counts only while the lines share a unit: an order in 张 and 卷
    // shows neither the quantity's nor the arrivals' sum.
    void openLineFooters()
    {
        QFETCH(QString, secondUnit);
        QFETCH(QString, quantitySum);
        QFETCH(QString, arrivedSum);
        // Written out instead of using LIST_ENV, with today as login date and period end.
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        OpenItemTolerance = 1;
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        ScriptedDialogService dlg;
        LoginDate = QDate::currentDate();
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        PeriodEndDate = LoginDate;
        order(con, QStringLiteral("SOD1"), LoginDate.addDays(-3).toString(QStringLiteral("yyyy-MM-dd 09:00")), true,
              QStringLiteral("甲纸业"), QStringLiteral("王五"), {100, 40}, {20, 10});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fstrProductUnit = :u where SOD = 'SOD1' and fintOrder = 2"),
                    {{QStringLiteral("u"), secondUnit}});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_NotArriveGoods_ListRepFrm"));
        QVERIFY(w);
        // Guards the footer checks: with fewer rows an empty or smaller sum would have another
        // cause.
        QCOMPARE(w->AllDbs->recordCount(), 2);
        const auto footer = [w](const char *field) {
            widgets::DataGrid *g = w->DBGridEh4;
            return g->footerDisplayText(g->columnIndex(g->columnByField(QLatin1String(field)))).trimmed();
        };
        // Keeps the whole number in front of a decimal point or a unit: "140.00 张" is cut to
        // "140.00" no further than needed and ends as "140". An empty footer stays empty and
        // equals the table's null QString.
        QCOMPARE(footer("fdblProductQuantity").section(QLatin1Char('.'), 0, 0).section(QLatin1Char(' '), 0, 0),
                 quantitySum);
        QCOMPARE(footer("fdblArriveQuantity").section(QLatin1Char('.'), 0, 0).section(QLatin1Char(' '), 0, 0),
                 arrivedSum);
        w->close();
    }

    void orderNumbers_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shownNo");
        const auto row = [](db::Dialect dialect, const char *engine, const char *cls, const char *no) {
            QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QLatin1String(cls)))
                << int(dialect) << QString::fromLatin1(cls) << QString::fromLatin1(no);
        };
        // The register and the open-line list have no SQLite row because the simple edition
        // doesn't have them. The short form comes from the last six digits: 000012 read as a
        // number is 12.
        row(db::Dialect::PostgreSQL, "postgres", "TPurc_Order_ListRepFrm", "SOD202603000012");
        row(db::Dialect::PostgreSQL, "postgres", "TPurc_Order_ListDetailFrm", "12");
        row(db::Dialect::PostgreSQL, "postgres", "TPurc_NotArriveGoods_ListRepFrm", "12");
        row(db::Dialect::SQLite, "sqlite", "TPurc_Order_ListDetailFrm", "12");
    }
    // The order register shows the order number as stored; the line list and the open-line list
    // show the value of its last six digits, as every other bill list does; the picture column
    // opens the order by its whole number.
    void orderNumbers()
    {
        QFETCH(QString, list);
        QFETCH(QString, shownNo);
        LIST_ENV;
        order(con, QStringLiteral("SOD202603000012"), QStringLiteral("2026-03-02 09:00"), true, QStringLiteral("甲纸业"),
              QStringLiteral("王五"), {100});
        TStockBillListFrm *w = openList(list);
        QVERIFY(w);
        // The data set keeps the whole number and the grid alone shortens it. The drill below
        // depends on that, since 12 would not identify an order.
        QCOMPARE(keys(*w->AllDbs, "SOD"), QStringList{"SOD202603000012"});
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("SOD")), shownNo);
        QString openedNo;
        // The handler takes the place of the person in front of the modal window: it reads the
        // opened document's number and answers Rejected to close it. It must be registered before
        // the click. If another kind of window opens, openedNo stays empty and the comparison
        // fails.
        dlg.onModal([&](QWidget *win) {
            if (auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(win))
                openedNo = d->master()->value(QStringLiteral("SOD")).toString().trimmed();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh4, 0, QStringLiteral("PicArr")));
        QCOMPARE(openedNo, QStringLiteral("SOD202603000012"));
        w->close();
    }

    void billNumbersShort_data() { testsupport::addEngineRows(); }
    // Every purchasing and warehouse bill list of the edition, found from the window registry,
    // shows its bill number by the value of its last six digits; the order register, and the
    // simple edition's requisition list with its visible "单号", show it as stored.
    void billNumbersShort()
    {
        LIST_ENV;
        // LIST_ENV registers the purchasing windows alone, so the warehouse ones are added here.
        RegisterStoresWindows();
        int lists = 0, others = 0;
        const QStringList names = RegisteredWindows();
        // A newly registered list is picked up by this loop without a change to the test. If it
        // shows its number in full, it has to be named in the exception below.
        for (const QString &cls : names) {
            auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(cls));
            if (!w) {
                ++others; // a document, picker or report: no bill-number column of a list
                continue;
            }
            ++lists;
            // The list's own configuration says which field holds its bill number, so the test
            // needs no table of fields.
            const QString key = w->config().keyField;
            widgets::GridColumn *column = nullptr;
            for (int c = 0; c < w->DBGridEh4->columnCount(); ++c)
                if (w->DBGridEh4->column(c)->fieldName().compare(key, Qt::CaseInsensitive) == 0)
                    column = w->DBGridEh4->column(c);
            QVERIFY2(column, qPrintable(cls));
            // The column's text hook is called directly with a made-up number, so the lists need
            // no rows. For the key SOD that is SOD202603000012, which must come out as 12. A
            // column without a hook shows the stored text.
            const QString stored = key + QStringLiteral("202603000012");
            const QString shownNo = column->hasTextHook() ? column->hookText(0, stored) : stored;
            const bool whole = cls == QLatin1String("TPurc_Order_ListRepFrm")
                               || (!isServer(con) && cls == QLatin1String("TStora_RecMater_ListDetailFrm"));
            QCOMPARE(shownNo, whole ? stored : QStringLiteral("12"));
            // The window was created for this check and is deleted at once, so that the lists
            // don't pile up while the loop runs.
            delete w;
        }
        qInfo("PurchaseListsTest: %d of %d registered windows reached as stock-bill lists (%d skipped: not a stock-bill list)", lists,
              int(names.size()), others);
        // A name is counted once, either as a list or as something else, so the two must add up to
        // the whole registry. The lower bound after it keeps the test from passing when no list,
        // or too few, could be created.
        QCOMPARE(lists + others, names.size());
        QVERIFY(lists >= (isServer(con) ? 12 : 3));
    }

    void orderLinesRefresh_data() { testsupport::addEngineRows(); }
    // The order line list is a detail list: refresh after a root returns to its starting rows and
    // drops the chosen value (and the simple edition's label of it); "新增" is the simple edition's
    // only.
    void orderLinesRefresh()
    {
        LIST_ENV;
        // SOD1 and SOD2 fall in the starting window of this and last month; SOD3, from November,
        // does not, and shows which choices look beyond it.
        order(con, QStringLiteral("SOD1"), QStringLiteral("2026-03-02 09:00"), true, QStringLiteral("甲纸业"), QStringLiteral("王五"), {100});
        order(con, QStringLiteral("SOD2"), QStringLiteral("2026-02-10 09:00"), true, QStringLiteral("乙纸业"), QStringLiteral("王五"), {10});
        order(con, QStringLiteral("SOD3"), QStringLiteral("2025-11-20 09:00"), true, QStringLiteral("甲纸业"), QStringLiteral("李四"), {5});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Order_ListDetailFrm"));
        QVERIFY(w);
        QCOMPARE(w->AddBtn->isVisible(), !isServer(con));
        QTreeWidget *tree = w->LeftTrew;
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2", "SOD3"}));
        // SOD3 stays although it is older than the starting window, so choosing a supplier after
        // "全部单据" doesn't bring the window back.
        clickItem(tree, childNamed(tree, QStringLiteral("按供应商名称过滤"), QStringLiteral("甲纸业")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD3"}));
        // The label exists in the simple edition only, and the pointer is null in the other.
        if (w->FilterLbl)
            QCOMPARE(w->FilterLbl->text(), QStringLiteral("供应商：甲纸业"));
        // Whatever its name says, ExitBtn works as the refresh here: the window stays open and
        // SOD3 disappears again with the starting window.
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton);
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        if (w->FilterLbl)
            QVERIFY(w->FilterLbl->text().isEmpty());
        w->close();
    }

    void openLinesRefresh_data() { testsupport::addEngineRows(); }
    // The open-line list is a detail list: after the filter builder ("筛选", Alt+S) chose one
    // supplier, refresh returns to every open line.
    void openLinesRefresh()
    {
        LIST_ENV;
        if (!isServer(con))
            QSKIP("the open-line list is the full edition's");
        order(con, QStringLiteral("SOD1"), QStringLiteral("2026-03-02 09:00"), true, QStringLiteral("甲纸业"), QStringLiteral("王五"), {100});
        order(con, QStringLiteral("SOD2"), QStringLiteral("2026-03-03 09:00"), true, QStringLiteral("乙纸业"), QStringLiteral("王五"), {10});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_NotArriveGoods_ListRepFrm"));
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(lineKeys(rows), (QStringList{"SOD1/1", "SOD2/1"}));
        // Alt+S is sent as a key press and has to reach this window, so it must be the active one.
        QVERIFY(testsupport::activate(w));
        // The handler returns an int, and QVERIFY would need a void function. The flag carries its
        // result out to the test instead, and stays false if the handler gives up early.
        bool typedIn = false;
        dlg.onModal([&](QWidget *f) {
            auto *filter = qobject_cast<TSyst_Filter_ListRepFrm *>(f);
            if (!filter || !testsupport::activate(filter))
                return int(QDialog::Rejected);
            // Finds the supplier's row by field name, so the order of the criteria may change
            // without breaking the test.
            int row = 0;
            while (row < filter->criteria().size() && filter->criteria()[row].field != QLatin1String("fstrSupplyName"))
                ++row;
            // 条件: "等于" from the pick list (an empty entry, 包含, 等于), then the value.
            if (!testsupport::clickCell(filter->SetDbGrid, row, QStringLiteral("fstrColumnColor")))
                return int(QDialog::Rejected);
            // Alt+Down opens the pick list. It starts on the empty entry, so the first Down
            // reaches 包含 and the second 等于, which Return accepts. A new entry placed before 等于
            // would need another key press, and the check of op below would show it.
            testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
            testsupport::pressKey(Qt::Key_Down);
            testsupport::pressKey(Qt::Key_Down);
            testsupport::pressKey(Qt::Key_Return);
            if (!testsupport::typeIntoCell(filter->SetDbGrid, row, QStringLiteral("fstr1"), QStringLiteral("甲纸业"), Qt::Key_unknown))
                return int(QDialog::Rejected);
            typedIn = filter->criteria()[row].op == QStringLiteral("等于");
            QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
            // Passes on the result the button click has set, so the list reacts as it would to a
            // person's confirmation.
            return filter->result();
        });
        // The handler above runs while this key press is handled, so it has to be in place
        // already, and typedIn can be checked directly afterwards.
        testsupport::pressKey(Qt::Key_S, Qt::AltModifier);
        QVERIFY(typedIn);
        QCOMPARE(lineKeys(rows), QStringList{"SOD1/1"});
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton);
        QCOMPARE(lineKeys(rows), (QStringList{"SOD1/1", "SOD2/1"}));
        w->close();
    }

    void receiptLists_data() { testsupport::addEngineRows(); }
    // The receipt lists: the number's last six digits, the drill into the receipt by its whole
    // number, the invoicing roots (a line exactly at the tolerance is neither), the switch.
    void receiptLists()
    {
        LIST_ENV;
        // Receipts 12 and 13 are audited and dated 2 March by the next statement, while 14 stays
        // unaudited. Only 12 is invoiced, with 100 of its 100.
        insertReceipt(con, QStringLiteral("RKD202603000012"), {}, {{0, 100}});
        insertReceipt(con, QStringLiteral("RKD202603000013"), {}, {{0, 100}});
        insertReceipt(con, QStringLiteral("RKD202603000014"), {}, {{0, 7}});
        // The audit flag is stored differently by the engines, so its true value is taken from the
        // dialect.
        const int t = db::dialect::trueFlag(con.dialect());
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = :t, fdatMakeDate = :d, FstrStockDepartName = '王五' "
                                   "where RKD <> 'RKD202603000014'"),
                    {{QStringLiteral("t"), t}, {QStringLiteral("d"), QDateTime(QDate(2026, 3, 2), QTime(9, 0))}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fdblKpQuantity = 100 where RKD = 'RKD202603000012'"));
        // The list to open depends on the edition: the register of receipts in the full one, the
        // list of lines in the simple one. The rest of the test works with either.
        const QString cls = isServer(con) ? QStringLiteral("TPurc_InStorage_ListRepFrm") : QStringLiteral("TPurc_InStorage_ListDetailFrm");
        TStockBillListFrm *w = openList(cls);
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        // The simple edition lists unaudited receipts as well.
        QCOMPARE(keys(rows, "RKD"), isServer(con) ? (QStringList{"RKD202603000012", "RKD202603000013"})
                                                  : (QStringList{"RKD202603000012", "RKD202603000013", "RKD202603000014"}));
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("RKD")), QStringLiteral("12"));
        TPurc_InStorage_DocuFrm *opened = nullptr;
        QString openedNo;
        dlg.onModal([&](QWidget *win) {
            // The number is read here, while the document is open. After the click, opened is only
            // compared with null and not followed, because the window may be gone by then.
            opened = qobject_cast<TPurc_InStorage_DocuFrm *>(win);
            if (opened)
                openedNo = opened->master()->value(QStringLiteral("RKD")).toString();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh4, 0, QStringLiteral("PicArr")));
        QVERIFY(opened);
        QCOMPARE(openedNo, QStringLiteral("RKD202603000012"));
        QTreeWidget *tree = w->LeftTrew;
        if (isServer(con)) {
            // Receipt 13 has nothing invoiced and is listed. Receipt 12 stands exactly at the
            // limit of 100 × 1, neither below nor above it, so it is missing here and under the
            // next root as well.
            clickItem(tree, rootNamed(tree, QStringLiteral("未开票的单据")));
            QCOMPARE(keys(rows, "RKD"), QStringList{"RKD202603000013"});
            // 100 invoiced of 100 is neither.
            clickItem(tree, rootNamed(tree, QStringLiteral("已开票的单据")));
            QVERIFY(keys(rows, "RKD").isEmpty());
            // The switch replaces the invoicing root, as it replaces a value node in the order
            // register: the unaudited receipt 14 appears although it isn't invoiced.
            clickBox(w->CheckBox1);
            QCOMPARE(keys(rows, "RKD"), QStringList{"RKD202603000014"});
            clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
            QVERIFY(!w->CheckBox1->isChecked());
            QCOMPARE(keys(rows, "RKD").size(), 2);
        } else {
            // The simple edition's tree has no invoicing roots, so the roots themselves are
            // checked instead.
            QCOMPARE(rootTexts(tree), (QStringList{"全部单据", "本月单据", "上月单据", "按供应商名称过滤", "按采购人员过滤", "按制单人员过滤"}));
        }
        w->close();
    }

    // The simple order list's "组合筛选": ticked, a choice replaces only its own kind and the kinds
    // join with "and"; cleared, each choice starts afresh; the label names the conditions.
    void combinedFilter()
    {
        LIST_ENV;
        // Three orders over two suppliers and two purchasers, so that each pair used below picks
        // out a single order. SOD1 is unaudited and is listed all the same, as this edition's list
        // shows both kinds.
        order(con, QStringLiteral("SOD1"), QStringLiteral("2026-03-02 09:00"), false, QStringLiteral("甲纸业"), QStringLiteral("王五"), {10});
        order(con, QStringLiteral("SOD2"), QStringLiteral("2026-03-03 09:00"), true, QStringLiteral("乙纸业"), QStringLiteral("王五"), {10});
        order(con, QStringLiteral("SOD3"), QStringLiteral("2026-03-04 09:00"), true, QStringLiteral("甲纸业"), QStringLiteral("赵六"), {10});
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Order_ListDetailFrm"));
        QVERIFY(w);
        QVERIFY(w->CombineChk);
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2", "SOD3"}));
        QTreeWidget *tree = w->LeftTrew;
        QCOMPARE(rootTexts(tree), (QStringList{"全部单据", "本月单据", "上月单据", "按供应商名称过滤", "按采购人员过滤", "按制单人员过滤",
                                               "按物料组过滤"}));
        // From here on choices add up: 甲纸业 alone would keep SOD1 and SOD3, and together with 王五 it
        // keeps SOD1.
        clickBox(w->CombineChk);
        clickItem(tree, childNamed(tree, QStringLiteral("按供应商名称过滤"), QStringLiteral("甲纸业")));
        clickItem(tree, childNamed(tree, QStringLiteral("按采购人员过滤"), QStringLiteral("王五")));
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD1"});
        QCOMPARE(w->FilterLbl->text(), QStringLiteral("供应商：甲纸业 , 采购人员：王五"));
        // Another purchaser replaces the purchaser only.
        clickItem(tree, childNamed(tree, QStringLiteral("按采购人员过滤"), QStringLiteral("赵六")));
        QCOMPARE(keys(rows, "SOD"), QStringList{"SOD3"});
        // With the box cleared the next choice drops the supplier: 王五 alone gives SOD1 and SOD2,
        // the latter from 乙纸业.
        clickBox(w->CombineChk);
        clickItem(tree, childNamed(tree, QStringLiteral("按采购人员过滤"), QStringLiteral("王五")));
        QCOMPARE(keys(rows, "SOD"), (QStringList{"SOD1", "SOD2"}));
        QCOMPARE(w->FilterLbl->text(), QStringLiteral("采购人员：王五"));
        w->close();
    }
    // One row, SQLite, because the combined filter belongs to the simple edition. The test can
    // therefore use the label without checking it for null.
    void combinedFilter_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("sqlite") << int(db::Dialect::SQLite);
    }

    void newBill_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // The "新增" button is tested on the registers in the full edition and on the line lists
            // in the simple one; the full edition's order line list hides it.
            const bool simple = dialect == db::Dialect::SQLite;
            const auto row = [&](const char *cls, const char *key) {
                QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QLatin1String(cls)))
                    << int(dialect) << QString::fromLatin1(cls) << QString::fromLatin1(key);
            };
            if (!simple) {
                row("TPurc_Order_ListRepFrm", "SOD");
                row("TPurc_InStorage_ListRepFrm", "RKD");
            } else {
                row("TPurc_Order_ListDetailFrm", "SOD");
                row("TPurc_InStorage_ListDetailFrm", "RKD");
            }
        }
    }
    // "新增" opens the bill's window on a new bill; without the add right the button is disabled.
    void newBill()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        LIST_ENV;
        // The document's object name is worked out from the key field. It serves twice: with
        // "_AddAct" added it is the name of the right, and by itself it identifies the window that
        // opens.
        const QString doc = key == QLatin1String("SOD") ? QStringLiteral("Purc_Order_DocuFrm") : QStringLiteral("Purc_InStorage_DocuFrm");
        {
            // A main window is present here but grants some other action, so the button is
            // disabled for want of the right name and not for want of a main window. The block
            // ends the object's life before the next MainRights is made; overlapping, its
            // destructor would unset the new one.
            MainRights none({QStringLiteral("Other_AddAct")});
            TStockBillListFrm *w = openList(list);
            QVERIFY(w);
            QVERIFY(!w->AddBtn->isEnabled());
            w->close();
            QTest::qWait(0);
        }
        MainRights rights({doc + QStringLiteral("_AddAct")});
        TStockBillListFrm *w = openList(list);
        QVERIFY(w);
        QVERIFY(w->AddBtn->isEnabled());
        QWidget *shownWindow = nullptr;
        bool inserting = false;
        dlg.onModal([&](QWidget *win) {
            // The state is read while the bill is open, since it shows that the window started a
            // new record and didn't load one. The insert is then cancelled, so the window closes
            // without a half-made bill pending.
            shownWindow = win;
            auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            inserting = d && d->master()->state() == db::DataSet::State::Insert;
            if (d)
                d->master()->cancel();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w->AddBtn, Qt::LeftButton);
        QVERIFY(shownWindow);
        // Checks the window by object name, so that a different document opened in insert state
        // would not pass.
        QCOMPARE(shownWindow->objectName(), doc);
        QVERIFY(inserting);
        w->close();
    }
};

// The .moc file is included after the class because a Q_OBJECT class declared in a .cpp file needs
// its generated code in the same translation unit.
TAVREL_TEST(PurchaseListsTest);
#include "PurchaseListsTest.moc"

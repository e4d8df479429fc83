// The quotation and sales order lists and their line registers (full edition), opened as a person
// opens them: the default window, the switch "未审核单据", the tree's roots and children, the
// reselected root, refresh, the customers a salesman may see, the shown bill numbers, a bill
// opened from its row and a new bill; the order-taken, delivered and produced rules as tables.
#include "core/CustomerFilter.h"
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_SaleBill_ListUnt.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include "sales/Market_SaleLists_Rules.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/SaleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace salefixture;

// The full edition only: a PostgreSQL scratch database or the test is skipped.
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
    OpenItemTolerance = 1;                                                                                             \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows()

namespace {
// December falls in 2025 and the other months in 2026, which keeps the dates before and around the
// login day of 15 March 2026. So at(12, 5) is 5 December 2025, 9:00.
QDateTime at(int month, int day, int hour = 9)
{
    return QDateTime(QDate(month == 12 ? 2025 : 2026, month, day), QTime(hour, 0));
}

// Gives null when the name yields no window of class W or the window does not appear in time, so
// callers check the result first. The sales windows must be registered before, which SERVER_ENV
// does.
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

// The text the grid shows in row's cell of field.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    // Reads through the view's model with the display role, so the result is the formatted text
    // and not the stored value. A missing column gives a text that fails the comparison and names
    // the cause.
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->view()->model()->index(row, i).data(Qt::DisplayRole).toString();
    return QStringLiteral("<no column>");
}

// Presses near the left edge, at the check mark, because the middle of a box wider than its
// caption may lie outside the area that reacts.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Differs from the default Party in each of its four fields, so a filter by customer, salesman or
// maker can tell the two apart.
const Party kOther{QStringLiteral("C2"), QStringLiteral("乙包装"), QStringLiteral("王芳"), QStringLiteral("张三")};
} // namespace

// Each test that opens windows starts with SERVER_ENV, which gives it a database row and sets the
// dates and the tolerance. Options and the customer filter are globals too, so init and cleanup
// set and clear them around each data row.
class SaleListsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    // Runs after a failed row as well, so an option or filter set by one row cannot change the
    // next. The "YbszCbm11 off" row of orderTree depends on this.
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        OptionList.remove(QStringLiteral("YbszCbm11"));
        CustomerFilterOn = false;
        // openAndNew registers a widget that lives on its own stack and is gone by now, so the
        // pointer must not stay behind.
        SetMainWindow(nullptr);
    }

    void shownBillNo_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("shown");
        // The last six characters are 000015, and without leading zeros 15 is left.
        QTest::newRow("six-digit tail") << "BGJ202603000015" << 6 << "15";
        // The last twelve characters are 202603000015, which start with no zero, so just the
        // letters go.
        QTest::newRow("twelve-digit tail") << "BGJ202603000015" << 12 << "202603000015";
        // The last six characters are AB0015, so the number comes back whole instead of cut.
        QTest::newRow("tail not a number") << "YWD2603AB0015" << 6 << "YWD2603AB0015";
        // The blanks around the number do not count: 0042 is left, and it shows as 42.
        QTest::newRow("shorter than the tail") << " 0042 " << 6 << "42";
        QTest::newRow("empty") << "" << 6 << "";
    }
    // The bill number the lists show: its running tail without leading zeros; a tail that is not a
    // number shows the number as stored.
    void shownBillNo()
    {
        QFETCH(QString, no);
        QFETCH(int, digits);
        QFETCH(QString, shown);
        // A plain function of its arguments, so this test has no SERVER_ENV and runs without a
        // PostgreSQL server.
        QCOMPARE(salelists::ShownBillNo(no, digits), shown);
    }

    // The quotation list: audited quotations of the default window at its opening; the switch lists
    // the unaudited ones of every date; "全部单据" clears it and lists the audited ones of every date;
    // the order-state roots; children by customer, salesman (a name contained in another is its
    // own child) and maker; refresh drops a child's filter; the number shows its twelve-digit tail.
    void quotationList()
    {
        // The dates of the bills below are chosen against the ones set here: last month starts on
        // 1 February, the login day is 15 March and the period ends on 31 March 2026.
        SERVER_ENV;
        // Dated midnight, the first moment of March, and fully taken into orders.
        quotation(con, QStringLiteral("BGJ202603000001"), at(3, 1, 0), true, {{1000, 1000}});
        // Just 400 of 1000 is taken, so it counts as not ordered. The salesman's name contains the
        // default one, so a filter by "contains" would mix the two up.
        quotation(con, QStringLiteral("BGJ202602000002"), at(2, 10), true, {{1000, 400}},
                  {QStringLiteral("C1"), QStringLiteral("甲印务"), QStringLiteral("李明明"), QStringLiteral("测试员")});
        // Lies before 1 February, so the opening list leaves it out and only a reading of every
        // date brings it in.
        quotation(con, QStringLiteral("BGJ202512000003"), at(12, 5), true, {{1000, 1000}}, kOther);
        quotation(con, QStringLiteral("BGJ202603000004"), at(3, 20), true, {{10, 0}});  // after the login day, in the period
        quotation(con, QStringLiteral("BGJ202601000005"), at(1, 5), false, {{10, 0}});  // unaudited, old
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_Quotation_ListFrm>("TMarket_Quotation_ListFrm");
        QVERIFY(w);
        // The same data set object is read after each click below, so the window has to reload it
        // in place.
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(column(rows, "BGJ"), (QStringList{"BGJ202602000002", "BGJ202603000001", "BGJ202603000004"}));
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("BGJ")), QStringLiteral("202602000002"));
        QTreeWidget *tree = w->LeftTrew;
        QCOMPARE(rootTexts(tree), (QStringList{"全部单据", "已生成订单的单据", "未生成订单的单据", "按客户名称过滤",
                                               "按销售人员过滤", "按制单人员过滤"}));
        // 王芳 is missing because her only quotation is the December one, outside the opening
        // window.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按销售人员过滤"))), (QStringList{"李明明", "李明"}));

        tick(w->CheckBox1);
        QVERIFY(w->CheckBox1->isChecked());
        QCOMPARE(column(rows, "BGJ"), QStringList{"BGJ202601000005"});
        // The condition kept for the filter has to change together with the rows. With coalesce, a
        // bill whose check flag is null counts as unaudited.
        QVERIFY(w->FilterCondition.startsWith(QStringLiteral("coalesce(fbitIscheck, 0) = 0")));
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QVERIFY(!w->CheckBox1->isChecked());
        QCOMPARE(column(rows, "BGJ"),
                 (QStringList{"BGJ202512000003", "BGJ202602000002", "BGJ202603000001", "BGJ202603000004"}));
        // The root is looked up again by its text instead of being kept from before the click, so
        // the check also holds if the reading rebuilt the tree.
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("全部单据")));
        clickItem(tree, rootNamed(tree, QStringLiteral("已生成订单的单据")));
        QCOMPARE(column(rows, "BGJ"), QStringList{"BGJ202603000001"}); // the December one is outside the window
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("已生成订单的单据")));
        // Both bills are short of their quantity: 400 of 1000, and 0 of 10 for the one dated after
        // the login day.
        clickItem(tree, rootNamed(tree, QStringLiteral("未生成订单的单据")));
        QCOMPARE(column(rows, "BGJ"), (QStringList{"BGJ202602000002", "BGJ202603000004"}));

        // Needed before the makers are read: it brings in the December quotation, the only one
        // made by 张三. In the default window 测试员 would be the only child.
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QTreeWidgetItem *makers = rootNamed(tree, QStringLiteral("按制单人员过滤"));
        QCOMPARE(childTexts(makers), (QStringList{"张三", "测试员"})); // customers sorted by name: 乙 before 甲
        clickItem(tree, makers->child(0));
        QCOMPARE(column(rows, "BGJ"), QStringList{"BGJ202512000003"});
        // Four rows and not three: refresh drops the maker filter but keeps the range of "全部单据",
        // so the December quotation stays.
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新
        QCOMPARE(rows.recordCount(), 4);
        w->close();
    }

    void ordered_data()
    {
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("root");
        QTest::newRow("400 of 1000") << 400.0 << "未生成订单的单据";
        // Would round to 1000, so this row shows that the unrounded figure is compared. SERVER_ENV
        // sets the tolerance to 1, which asks for the full quantity.
        QTest::newRow("999.5 of 1000") << 999.5 << "未生成订单的单据";
        QTest::newRow("1000 of 1000") << 1000.0 << "已生成订单的单据";
    }
    // A quotation line of 1000 with this much taken into orders: which order-state root lists the
    // quotation, in the quotation list and (its line) in the line register.
    void ordered()
    {
        QFETCH(double, taken);
        QFETCH(QString, root);
        SERVER_ENV;
        quotation(con, QStringLiteral("BGJ202603000015"), at(3, 2), true, {{1000, taken}});
        ScriptedDialogService dlg;
        // The two windows have different classes, so the tree is found by its type and supplies
        // the data set, and one loop serves both.
        for (const char *name : {"TMarket_Quotation_ListFrm", "TMarket_Quotation_ListDetailFrm"}) {
            QWidget *w = EnsureRegisteredWindow(QLatin1String(name));
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            auto *tree = w->findChild<production::ProduceFilterTree *>();
            db::DataSet *rows = tree->rows();
            // Both roots are clicked and the ones with rows collected, so a quotation listed under
            // both, or under neither, fails as well.
            QStringList found;
            for (const QString &r : {QStringLiteral("已生成订单的单据"), QStringLiteral("未生成订单的单据")}) {
                clickItem(tree, rootNamed(tree, r));
                if (rows->recordCount() > 0)
                    found << r;
            }
            QCOMPARE(found, QStringList{root});
            w->close();
        }
    }

    // The two rows differ only in the roots "已送货单据" and "未送货单据"; the order of the others stays the
    // same.
    void orderTree_data()
    {
        QTest::addColumn<bool>("deliveryRoots");
        QTest::addColumn<QStringList>("roots");
        QTest::newRow("YbszCbm11 on") << true
                                      << QStringList{"全部单据", "本月单据", "上月单据", "已送货单据", "未送货单据", "已生产单据",
                                                     "未生产单据", "按客户名称过滤", "按销售人员过滤"};
        QTest::newRow("YbszCbm11 off") << false
                                       << QStringList{"全部单据", "本月单据", "上月单据", "已生产单据", "未生产单据", "按客户名称过滤",
                                                      "按销售人员过滤"};
    }
    // The sales order list's roots follow option YbszCbm11; each query root is chosen again at its
    // position after its reading; periods are half-open; children by customer and salesman.
    void orderTree()
    {
        QFETCH(bool, deliveryRoots);
        QFETCH(QStringList, roots);
        SERVER_ENV;
        // Has to be set before the window opens, since the roots are checked right after. cleanup
        // takes it out again.
        if (deliveryRoots)
            OptionList.insert(QStringLiteral("YbszCbm11"), QStringLiteral("-1"));
        // The two audited orders stand on either side of the month's edge: 1 March 0:00 belongs to
        // this month, 28 February 23:00 to the last one. The first is fully delivered and
        // produced, the second not at all.
        order(con, QStringLiteral("YWD2603000001"), at(3, 1, 0), true, {{1000, 1000, 1000}});
        order(con, QStringLiteral("YWD2602000002"), at(2, 28, 23), true, {{1000, 0, 0}}, kOther);
        // Unaudited, so neither the opening list nor a root clicked below may show it.
        order(con, QStringLiteral("YWD2603000003"), at(3, 5), false, {{5, 0, 0}});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_Order_ListFrm>("TMarket_Order_ListFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(column(rows, "YWD"), (QStringList{"YWD2602000002", "YWD2603000001"}));
        QTreeWidget *tree = w->LeftTrew;
        QCOMPARE(rootTexts(tree), roots);
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按销售人员过滤"))), (QStringList{"王芳", "李明"}));
        // Keyed by root text and holding the delivery roots in both cases; without the option the
        // loop never asks for them.
        const QMap<QString, QStringList> expected{{"全部单据", {"YWD2602000002", "YWD2603000001"}},
                                                  {"本月单据", {"YWD2603000001"}},
                                                  {"上月单据", {"YWD2602000002"}},
                                                  {"已送货单据", {"YWD2603000001"}},
                                                  {"未送货单据", {"YWD2602000002"}},
                                                  {"已生产单据", {"YWD2603000001"}},
                                                  {"未生产单据", {"YWD2602000002"}}};
        // The last two roots only group customers and salesmen and are left out. With the option
        // on, 7 of 9 roots are clicked, without it 5 of 7.
        for (int i = 0; i < roots.size() - 2; ++i) {
            clickItem(tree, tree->topLevelItem(i));
            QCOMPARE(column(rows, "YWD"), expected.value(roots.at(i)));
            QCOMPARE(tree->indexOfTopLevelItem(tree->currentItem()), i);
        }
        // The loop ends on "未生产单据", which lists just the order of 乙包装. Going back to the full list
        // brings both customers under their root.
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QTreeWidgetItem *customers = rootNamed(tree, QStringLiteral("按客户名称过滤"));
        QCOMPARE(childTexts(customers), (QStringList{"乙包装", "甲印务"}));
        clickItem(tree, customers->child(1));
        QCOMPARE(column(rows, "YWD"), QStringList{"YWD2603000001"});
        // The six-digit tail shows without its zeros.
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("YWD")), QStringLiteral("1"));
        w->close();
    }

    // 单据号 shows the order number's six-digit tail: "等于" with what is shown finds the order,
    // and only it.
    void filterOnTheShownNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("tail") << "900002" << QStringList{"YWD2603900002"};
        // YWD2603000112 also ends in 12, so a comparison by "contains" or by ending would find two
        // orders. Just the one shown as 12 may be found.
        QTest::newRow("tail without its zeros") << "12" << QStringList{"YWD2603000012"};
        // The stored number must work as well, although the grid shows this order as 112.
        QTest::newRow("whole number") << "YWD2603000112" << QStringList{"YWD2603000112"};
    }
    void filterOnTheShownNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        SERVER_ENV;
        for (const char *no : {"YWD2603900002", "YWD2603000012", "YWD2603000112"})
            order(con, QString::fromLatin1(no), at(3, 2), true, {{10, 0, 0}});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_Order_ListFrm>("TMarket_Order_ListFrm");
        QVERIFY(w);
        QCOMPARE(column(*w->AllDbs, "YWD").size(), 3);
        // The shortcut further down is sent as a key press, so the list has to be the active
        // window first.
        QVERIFY(testsupport::activate(w));
        // Set inside the dialog's handler and checked after it. The handler returns an int, so
        // QVERIFY, which returns nothing, cannot be used there.
        bool typedIn = false;
        // Handed over before the shortcut is pressed, because the modal filter window holds up the
        // test until it closes.
        dlg.onModal([&](QWidget *f) {
            auto *filter = qobject_cast<TSyst_Filter_ListRepFrm *>(f);
            if (!filter || !testsupport::activate(filter))
                return int(QDialog::Rejected);
            // The criteria row is looked up by field, so the test does not depend on the place of
            // YWD among the criteria.
            int row = 0;
            while (row < filter->criteria().size() && filter->criteria()[row].field != QLatin1String("YWD"))
                ++row;
            // 条件: "等于" from the pick list (an empty entry, 包含, 等于), then the value.
            if (!testsupport::clickCell(filter->SetDbGrid, row, QStringLiteral("fstrColumnColor")))
                return int(QDialog::Rejected);
            testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
            testsupport::pressKey(Qt::Key_Down);
            testsupport::pressKey(Qt::Key_Down);
            testsupport::pressKey(Qt::Key_Return);
            if (!testsupport::typeIntoCell(filter->SetDbGrid, row, QStringLiteral("fstr1"), typed, Qt::Key_unknown))
                return int(QDialog::Rejected);
            // Read after the value is typed and before the window is confirmed, so it shows that
            // the condition was really picked and not left empty.
            typedIn = filter->criteria()[row].op == QStringLiteral("等于");
            QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
            return filter->result();
        });
        // Opens the filter window; the handler above fills it in before the next line runs.
        testsupport::pressKey(Qt::Key_S, Qt::AltModifier);
        QVERIFY(typedIn);
        QCOMPARE(column(*w->AllDbs, "YWD"), found);
        w->close();
    }

    // The limit is 1000 × 0.95 = 950 for both figures. Delivered and produced are judged apart, so
    // each line belongs to one delivery root and one production root.
    void tolerance_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("produced");
        QTest::addColumn<QStringList>("roots"); // the line register's roots listing the line
        QTest::newRow("950 delivered") << 950.0 << 0.0 << QStringList{"已送货单据", "未生产单据"};
        QTest::newRow("949 delivered") << 949.0 << 0.0 << QStringList{"未送货单据", "未生产单据"};
        // Exactly quantity × tolerance produced counts as produced.
        QTest::newRow("950 produced") << 0.0 << 950.0 << QStringList{"未送货单据", "已生产单据"};
        // Just under 950, so a figure rounded to whole units before the comparison would put the
        // line under the wrong root.
        QTest::newRow("949.99 produced") << 0.0 << 949.99 << QStringList{"未送货单据", "未生产单据"};
    }
    // An order line of 1000 at the tolerance 0.95: the delivery and production roots of the line
    // register that list it.
    void tolerance()
    {
        QFETCH(double, delivered);
        QFETCH(double, produced);
        QFETCH(QStringList, roots);
        SERVER_ENV;
        // The tree has the two delivery roots only with this option on, and the clicks below need
        // them.
        OptionList.insert(QStringLiteral("YbszCbm11"), QStringLiteral("-1"));
        // Must follow SERVER_ENV, which sets the tolerance to 1. For the same reason cleanup need
        // not reset it.
        OpenItemTolerance = 0.95;
        order(con, QStringLiteral("YWD2603000015"), at(3, 2), true, {{1000, delivered, produced}});
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_SellOrder_ListDetailFrm>("TMarket_SellOrder_ListDetailFrm");
        QVERIFY(w);
        // Filled in the order of the clicks, so the expected lists name the delivery root first
        // and the production root second.
        QStringList found;
        for (const QString &r : {QStringLiteral("已送货单据"), QStringLiteral("未送货单据"), QStringLiteral("已生产单据"),
                                 QStringLiteral("未生产单据")}) {
            clickItem(w->LeftTrew, rootNamed(w->LeftTrew, r));
            if (w->listQuery()->recordCount() > 0)
                found << r;
        }
        QCOMPARE(found, roots);
        // The line register reads the last six characters: 000015 shows as 15.
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, QStringLiteral("全部单据")));
        QCOMPARE(shown(w->DBGridEh1, 0, QStringLiteral("YWD")), QStringLiteral("15"));
        w->close();
    }

    // The quotation line register: the lines of the default window (to the login day), its roots,
    // refresh back to the opening list; a press in the picture column opens the quotation modally.
    void quotationLines()
    {
        SERVER_ENV;
        // One line fully ordered and one untouched, so the same quotation has to appear under both
        // order-state roots, each time with a different line.
        quotation(con, QStringLiteral("BGJ202603000015"), at(3, 2), true, {{1000, 1000}, {500, 0}});
        quotation(con, QStringLiteral("BGJ202603000016"), at(3, 20), true, {{10, 0}}); // after the login day
        ScriptedDialogService dlg;
        auto *w = openList<TMarket_Quotation_ListDetailFrm>("TMarket_Quotation_ListDetailFrm");
        QVERIFY(w);
        db::DataSet &rows = *w->listQuery();
        // The quotation of 20 March is missing because this register opens up to the login day, 15
        // March. The quotation list, which runs to the end of the period, would show it.
        QCOMPARE(lineKeys(rows, "BGJ"), (QStringList{"BGJ202603000015/1", "BGJ202603000015/2"}));
        QCOMPARE(shown(w->DBGridEh1, 0, QStringLiteral("BGJ")), QStringLiteral("15"));
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, QStringLiteral("未生成订单的单据")));
        // The order-state root reaches past the login day, so the line of 20 March now appears.
        QCOMPARE(lineKeys(rows, "BGJ"), (QStringList{"BGJ202603000015/2", "BGJ202603000016/1"}));
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, QStringLiteral("已生成订单的单据")));
        QCOMPARE(lineKeys(rows, "BGJ"), QStringList{"BGJ202603000015/1"});
        // Two lines again: both the root's filter and its wider range are gone, unlike in the
        // quotation list, whose refresh keeps the range.
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton); // 刷新
        QCOMPARE(rows.recordCount(), 2);

        QString opened;
        // Notes the window's name and its bill and returns at once, so the modal window does not
        // hold up the test. The text stays empty if another kind of window opens.
        dlg.onModal([&opened](QWidget *doc) {
            if (auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc))
                opened = d->objectName() + u':' + d->master()->value(QStringLiteral("BGJ")).toString().trimmed();
            return 0;
        });
        // Row 1 is the second line of the bill, so the press has to lead from a line to the
        // quotation it belongs to.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("PicArr")));
        QCOMPARE(opened, QStringLiteral("Market_Quotation_DocuFrm:BGJ202603000015"));
        w->close();
    }

    // The bill lists open the clicked bill in their document window and, with the right, a new one.
    void openAndNew_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("key");
        QTest::newRow("quotations") << "TMarket_Quotation_ListFrm" << "Market_Quotation_DocuFrm_AddAct" << "BGJ";
        QTest::newRow("orders") << "TMarket_Order_ListFrm" << "Market_Order_DocuFrm_AddAct" << "YWD";
    }
    void openAndNew()
    {
        QFETCH(QString, list);
        QFETCH(QString, right);
        QFETCH(QString, key);
        SERVER_ENV;
        // Both kinds of bill are present in both data rows, so a list that opened the wrong kind
        // would be noticed.
        quotation(con, QStringLiteral("BGJ202603000001"), at(3, 2), true, {{10, 0}});
        order(con, QStringLiteral("YWD2603000001"), at(3, 2), true, {{10, 0, 0}});
        // Stands in for the main window. The action, owned by it and named after the right, is the
        // only thing set up here for the new button, and it is in place before the list is
        // created.
        QWidget main;
        auto *act = new QAction(&main);
        act->setObjectName(right);
        SetMainWindow(&main);
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TVazozodarir_OperationDocuListFrm *>(EnsureRegisteredWindow(list));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QStringList seen;
        const auto record = [&seen, key](QWidget *doc) {
            if (auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(doc)) {
                // A master in insert state is a new bill without a number worth comparing, so it
                // is noted as "new"; otherwise the bill's own number is noted.
                seen << (d->master()->state() == db::DataSet::State::Insert ? QStringLiteral("new")
                                                                             : d->master()->value(key).toString().trimmed());
                // Drops the pending insert or edit, so the window closes with nothing left to save
                // and the new bill never reaches the table.
                if (d->master()->isEditing())
                    d->master()->cancel();
            }
            return 0;
        };
        // Two handlers for two windows, used in the order they are given: the click on the row
        // takes the first, the new button the second.
        dlg.onModal(record); // the bill
        dlg.onModal(record); // the new bill
        QVERIFY(testsupport::clickCell(w->DBGridEh4, 0, QStringLiteral("PicArr")));
        QVERIFY(w->AddBtn->isEnabled());
        QTest::mouseClick(w->AddBtn, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{key == QLatin1String("BGJ") ? "BGJ202603000001" : "YWD2603000001", "new"}));
        w->close();
    }

    // With the customer filter on, every list and its filter condition keep to the user's customers.
    void visibleCustomers_data()
    {
        // Covers three lists over quotations and four over orders. The key column also tells the
        // test below which number to expect.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        for (const char *l : {"TMarket_Quotation_ListFrm", "TMarket_Quotation_ListDetailFrm", "TMarket_NotClearQuote_ListRepFrm"})
            QTest::newRow(l) << l << "BGJ";
        for (const char *l : {"TMarket_Order_ListFrm", "TMarket_SellOrder_ListDetailFrm", "TMarket_NotDeliverGoods_SellBills_ListRepFrm",
                              "TMarket_Bill_NotProduce_ListRepFrm"})
            QTest::newRow(l) << l << "YWD";
    }
    void visibleCustomers()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        SERVER_ENV;
        quotation(con, QStringLiteral("BGJ202603000001"), at(3, 2), true, {{10, 0}});
        quotation(con, QStringLiteral("BGJ202603000002"), at(3, 2), true, {{10, 0}}, kOther);
        order(con, QStringLiteral("YWD2603000001"), at(3, 2), true, {{10, 0, 0}});
        order(con, QStringLiteral("YWD2603000002"), at(3, 2), true, {{10, 0, 0}}, kOther);
        // User 7 is given customer C2 alone, so of each pair of bills only the one made with
        // kOther may show.
        con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('7', 'C2')"));
        LoginUserId = QStringLiteral("7");
        IsSuperUser = false;
        CustomerFilterOn = true;
        // Called after the power row, the user and the switch are set, and before the window
        // opens, so that the first reading is already limited.
        BuildCustomerFilter();
        ScriptedDialogService dlg;
        QWidget *w = EnsureRegisteredWindow(list);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *grid = w->findChild<widgets::DataGrid *>();
        // The number parts differ in length: a quotation gets "20" in front and becomes
        // BGJ202603000002, an order stays YWD2603000002.
        const QString mine = key + QStringLiteral("2603000002").prepend(key == QLatin1String("BGJ") ? QStringLiteral("20") : QString());
        QCOMPARE(column(*grid->dataSet(), key), QStringList{mine});
        // The filter builder's condition keeps to them too.
        QString condition, source;
        QVariantMap params;
        // The two window families have no common class for these three fields, so each is tried in
        // turn.
        if (auto *d = qobject_cast<TVazozodarir_OperationDocuListFrm *>(w)) {
            condition = d->FilterCondition;
            params = d->FilterParams;
            source = d->FilterSource;
        } else if (auto *r = qobject_cast<TVazozodarir_OperationRptListFrm *>(w)) {
            condition = r->FilterCondition;
            params = r->FilterParams;
            source = r->FilterSource;
        }
        QStringList found;
        // Runs the window's condition on its own source, apart from the grid, since the filter
        // builds on it. Distinct, because a source of lines can repeat a bill number.
        auto q = con.exec(QStringLiteral("select distinct %1 from %2 where %3").arg(key, source, condition), params);
        while (q.next())
            found << q.value(0).toString().trimmed();
        QCOMPARE(found, QStringList{mine});
        w->close();
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
TAVREL_TEST(SaleListsTest);
#include "SaleListsTest.moc"

// The warehouse line lists opened as a person opens them: each list's audited lines of the
// default window, the unaudited switch, the short bill number, the drill into the bill by its
// whole number and the new bill by its button (a case table over the lists and editions); the
// requisition tree's roots and value nodes, and the tree hidden by its option.
#include "core/LoginContext.h"
#include "platform/data/AuditRoad.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_Filter_Rules.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/StockBillLists.h"
#include "stores/StoresWindows.h"
#include "database/Schema.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;

namespace {
// Ties one warehouse list to the tables and key column its bills live in. An empty extra means the
// list needs no further master column, and insertBill then leaves extraValue out of the statement.
struct Bill
{
    const char *master, *detail, *key;
    const char *extra; // a further master column and value ("fbitRedOrBlue")
    int extraValue;
};

// Goes by the window's class name. The last return has no test of its own, so a name not matched
// above also gets the Kcgl_Cpbf tables; a new list needs its own branch before it.
Bill billOf(const QString &list)
{
    // The first two lists share the DrawMat tables and the LLD key. Only the fbitRedOrBlue value,
    // 0 here and 1 for the quit list, decides which of the two a bill belongs to.
    if (list == QLatin1String("TStora_RecMater_ListDetailFrm"))
        return {"DrawMatMaster", "DrawMatDetail", "LLD", "fbitRedOrBlue", 0};
    if (list == QLatin1String("TStora_QuitMater_ListDetailFrm"))
        return {"DrawMatMaster", "DrawMatDetail", "LLD", "fbitRedOrBlue", 1};
    if (list == QLatin1String("TStora_ProductInStorageDetail_ListRepFrm"))
        return {"ProductIWMaster", "ProductIWDetail", "PKD", "", 0};
    if (list == QLatin1String("TStora_CheckMaterial_ListDetailFrm"))
        return {"CheckBillMaster", "CheckBillDetail", "PDD", "", 0};
    if (list == QLatin1String("TStora_CheckProductDetail_ListRepFrm"))
        return {"Kcgl_CpPDMaster", "Kcgl_CpPDDetail", "CCP", "", 0};
    return {"Kcgl_CpbfMaster", "Kcgl_CpbfDetail", "BFD", "", 0};
}

// A bill of one line (material name), made at, audited or not.
void insertBill(db::Connection &con, const Bill &b, const QString &no, const QDateTime &made, bool audited,
                const QString &material = QStringLiteral("双胶纸"), const QString &machine = {})
{
    // The fixture stands bills audited with their lines: on the audit road.
    db::AuditRoad road(con);
    const QString extraCol = QLatin1String(b.extra);
    // The optional column and its marker are added together or not at all. For LLD the text
    // becomes "(LLD, fdatMakeDate, fbitIsCheck, fbitRedOrBlue) values (:no, :d, :a, :x)"; for PKD
    // the fourth pair drops out while x stays in the value map unused. The true flag is taken from
    // the dialect because the engines differ in it.
    con.execute(QStringLiteral("insert into %1 (%2, fdatMakeDate, fbitIsCheck%3) values (:no, :d, :a%4)")
                    .arg(QLatin1String(b.master), QLatin1String(b.key), extraCol.isEmpty() ? QString() : QStringLiteral(", ") + extraCol,
                         extraCol.isEmpty() ? QString() : QStringLiteral(", :x")),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("d"), made},
                 {QStringLiteral("a"), audited ? db::dialect::trueFlag(con.dialect()) : 0},
                 {QStringLiteral("x"), b.extraValue}});
    // The machine goes into fstrXh, which is written for DrawMatDetail alone; for the other detail
    // tables the machine argument has no effect.
    const bool drawMat = QLatin1String(b.detail) == QLatin1String("DrawMatDetail");
    con.execute(QStringLiteral("insert into %1 (%2, fintOrder, fstrProductID, fstrProductName%3) values (:no, 1, 'M1', :n%4)")
                    .arg(QLatin1String(b.detail), QLatin1String(b.key), drawMat ? QStringLiteral(", fstrXh") : QString(),
                         drawMat ? QStringLiteral(", :m") : QString()),
                {{QStringLiteral("no"), no}, {QStringLiteral("n"), material}, {QStringLiteral("m"), machine}});
    // Comes after both inserts, so that the master and its line are written on the same road.
    road.finish();
}

// The tables behind a line view, and the master's values that put a bill into the lists over it
// (one entry per kind where one view serves two lists). Empty: a view this table does not know.
struct LineTables
{
    // The key column has the same name in master and detail, and insertLineBills writes the same
    // bill number into both. The value maps hold what a row needs beyond number, date, audit flag
    // and material.
    QString master, detail, key;
    QVariantMap masterValues, detailValues;
};

// Matches the view name in lower case, so the spelling in a window's configuration does not
// matter. The result has one entry for most views and two for kcgl_lld_view, whose position in the
// list later becomes part of the bill number.
QList<LineTables> tablesBehind(const QString &view, db::Connection &con)
{
    // Throughout these tests the simple edition is recognised by its engine, SQLite.
    const bool simple = con.dialect() == db::Dialect::SQLite;
    const QString v = view.toLower();
    if (v == QLatin1String("cggl_sod_view"))
        // An open line: nothing of its 100 has arrived.
        return {{QStringLiteral("StockOrderMaster"), QStringLiteral("StockOrderDetail"), QStringLiteral("SOD"), {},
                 {{simple ? QStringLiteral("fddbl5") : QStringLiteral("fdbl5"), 100}, {QStringLiteral("fdblArriveQuantity"), 0}}}};
    if (v == QLatin1String("cggl_rkd_view"))
        return {{QStringLiteral("IWarehouseMaster"), QStringLiteral("IWarehouseDetail"), QStringLiteral("RKD"),
                 {{QStringLiteral("fstr4"), QStringLiteral("采购入库")}}, {}}};
    if (v == QLatin1String("cggl_cfd_view"))
        return {{QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("Cggl_CgglFareDetail"), QStringLiteral("CFD"), {}, {}}};
    if (v == QLatin1String("cggl_riw_view"))
        return {{QStringLiteral("REIWarehouseMaster"), QStringLiteral("REIWarehouseDetail"), QStringLiteral("RIW"), {}, {}}};
    if (v == QLatin1String("kcgl_lld_view"))
        return {{QStringLiteral("DrawMatMaster"), QStringLiteral("DrawMatDetail"), QStringLiteral("LLD"), {{QStringLiteral("fbitRedOrBlue"), 0}}, {}},
                {QStringLiteral("DrawMatMaster"), QStringLiteral("DrawMatDetail"), QStringLiteral("LLD"), {{QStringLiteral("fbitRedOrBlue"), 1}}, {}}};
    for (const Bill &b : {billOf(QStringLiteral("TStora_ProductInStorageDetail_ListRepFrm")),
                          billOf(QStringLiteral("TStora_CheckMaterial_ListDetailFrm")),
                          billOf(QStringLiteral("TStora_CheckProductDetail_ListRepFrm")),
                          billOf(QStringLiteral("TStora_RejectProductDetail_ListrRepFrm"))}) {
        // Leads from the bill's key column to its view, so the table names stay in billOf alone.
        // These four bills need no extra master values, hence the empty maps in the result.
        static const QMap<QString, QString> views{{QStringLiteral("PKD"), QStringLiteral("kcgl_pkd_view")},
                                                  {QStringLiteral("PDD"), QStringLiteral("kcgl_pdd_view")},
                                                  {QStringLiteral("CCP"), QStringLiteral("kcgl_ccp_view")},
                                                  {QStringLiteral("BFD"), QStringLiteral("kcgl_bfd_view")}};
        if (views.value(QLatin1String(b.key)) == v)
            return {{QLatin1String(b.master), QLatin1String(b.detail), QLatin1String(b.key), {}, {}}};
    }
    return {};
}

// Builds the insert from the map itself: keys become column names and values are bound as v0, v1
// and so on in the same pass, which keeps names and markers in step. A map of BFD and fintOrder
// gives "(BFD, fintOrder) values (:v0, :v1)". Table and column names go into the text as they are,
// so they must come from the test's own constants.
void insertRow(db::Connection &con, const QString &table, QVariantMap values)
{
    QStringList names, marks;
    QVariantMap params;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    // The fixture stands bills audited with their lines: on the audit road.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                    params);
}

// Per kind of the view, four bills of one line: audited and not, made in the lists' starting
// window (from 2026-02-01, material 双胶纸) and before it (铜版纸).
void insertLineBills(db::Connection &con, const QList<LineTables> &kinds)
{
    const struct
    {
        const char *tag;
        QDate made;
        bool audited;
        const char *material;
    } bills[] = {{"A", QDate(2026, 3, 2), true, "双胶纸"}, {"B", QDate(2025, 11, 20), true, "铜版纸"},
                 {"C", QDate(2026, 3, 3), false, "双胶纸"}, {"D", QDate(2025, 11, 21), false, "铜版纸"}};
    for (int k = 0; k < kinds.size(); ++k) {
        const LineTables &t = kinds[k];
        for (const auto &b : bills) {
            // The kind's index ends the number, because two kinds may share one table: the first
            // gives LLDA0 to LLDD0, the second LLDA1 to LLDD1. Without it the second kind would
            // repeat the first one's numbers.
            const QString no = t.key + QLatin1String(b.tag) + QString::number(k);
            QVariantMap master = t.masterValues;
            master.insert(t.key, no);
            master.insert(QStringLiteral("fdatMakeDate"), QDateTime(b.made, QTime(9, 0)));
            master.insert(QStringLiteral("fbitIsCheck"), b.audited ? db::dialect::trueFlag(con.dialect()) : 0);
            insertRow(con, t.master, master);
            QVariantMap line = t.detailValues;
            line.insert(t.key, no);
            line.insert(QStringLiteral("fintOrder"), 1);
            line.insert(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
            line.insert(QStringLiteral("fstrProductName"), QString::fromUtf8(b.material));
            insertRow(con, t.detail, line);
        }
    }
}

// Gives the values in the data set's own order, so the comparisons made with it check the sorting
// as well as the choice of rows. Trimming removes padding around the stored text; no rows give an
// empty list.
QStringList keys(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

// Reads what the grid paints, through its model's display role, while keys() reads the stored
// value. The two differ where a column shortens the bill number. The marker text for an absent
// column keeps that case apart from an empty cell.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->view()->model()->index(row, c).data(Qt::DisplayRole).toString();
    return QStringLiteral("<no column>");
}

// Compares the whole text and returns null when no root carries it; childTexts and clickItem both
// accept that null.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// A null root gives an empty list, so a root that is not there shows up as a failed comparison
// instead of a crash.
QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

// QVERIFY returns from this helper alone: on a null item the failure is recorded, but the calling
// test carries on with its next line.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    // An item under a collapsed parent has no visible rectangle, so the parent is expanded and the
    // item scrolled into view before its centre is taken. The rectangle is in viewport
    // coordinates, which is why the click goes to the viewport and not to the tree.
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Stands in for the main window while it is in scope, offering actions under the given object
// names. lists() names the document's _AddAct here and then expects the list's add button to be
// enabled.
struct MainRights
{
    QWidget main;
    explicit MainRights(const QStringList &actions)
    {
        for (const QString &name : actions)
            (new QAction(&main))->setObjectName(name);
        SetMainWindow(&main);
    }
    // The destructor body runs before the main member is destroyed, so the global pointer is
    // cleared while the widget still exists.
    ~MainRights() { SetMainWindow(nullptr); }
};
} // namespace

// Declares sdb, con, session and dlg in the scope of the test that uses it, so it has to stand
// directly in the function body. The dates put the login in March 2026, with February as last
// month and the window running from 1 February to 31 March; the bill dates in the tests are chosen
// against these. The registry is emptied first, leaving the stores windows alone in it.
#define LIST_ENV                                                                                                       \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    ClearWindowRegistry();                                                                                             \
    RegisterStoresWindows();                                                                                           \
    ScriptedDialogService dlg

// Each test opens real list windows over a scratch database and reads their data set, grid and
// tree after mouse and key input. The data functions supply a dialect column which the tests never
// fetch themselves; they ask the connection for its dialect where the editions differ.
class WarehouseListsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row, also when a QVERIFY has left the test early, so
    // neither the tree option nor the registered windows carry over to the next row.
    void cleanup()
    {
        OptionList.remove(QStringLiteral("YbszCbm14"));
        ClearWindowRegistry();
    }

    void lists_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("document");
        const QList<std::pair<const char *, const char *>> full{
            {"TStora_RecMater_ListDetailFrm", "Stora_RecMater_DocuFrm"},
            {"TStora_QuitMater_ListDetailFrm", "Stora_QuitMater_DocuFrm"},
            {"TStora_ProductInStorageDetail_ListRepFrm", "Stora_ProductInStorage_DocuFrm"},
            {"TStora_CheckMaterial_ListDetailFrm", "Stora_CheckMaterial_DocuFrm"},
            {"TStora_CheckProductDetail_ListRepFrm", "Stora_CheckProduct_DocuFrm"},
            {"TStora_RejectProductDetail_ListrRepFrm", "Stora_RejectProduct_DocuFrm"}};
        for (const auto &[list, doc] : full)
            QTest::newRow(qPrintable(QStringLiteral("postgres ") + QLatin1String(list)))
                << int(db::Dialect::PostgreSQL) << QString::fromLatin1(list) << QString::fromLatin1(doc);
        // Picks the first and third pairs of the table above, the requisition and the
        // finished-goods receipt lists, so their order in full matters.
        for (const auto &[list, doc] : full.mid(0, 1) + full.mid(2, 1))
            QTest::newRow(qPrintable(QStringLiteral("sqlite ") + QLatin1String(list)))
                << int(db::Dialect::SQLite) << QString::fromLatin1(list) << QString::fromLatin1(doc);
    }
    // Each list: the audited lines of the window (the simple edition every line of it), the
    // switch to the unaudited ones, the number's last six digits, the drill by the whole number
    // and a new bill by the add button.
    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QString, document);
        LIST_ENV;
        const bool simple = con.dialect() == db::Dialect::SQLite;
        const Bill b = billOf(list);
        const QString key = QLatin1String(b.key);
        // The last six digits are 000012, which the grid is to show as 12, while the drill must
        // still open the bill by this whole number.
        const QString audited = key + QStringLiteral("202603000012");
        const QString open = key + QStringLiteral("202603000013");
        const QString old = key + QStringLiteral("202512000001");
        // Three bills, each testing one condition: the first is audited and inside the window, the
        // second is inside but unaudited, the third is audited but dated before 1 February. The
        // full edition starts with the first alone, the simple edition with the first two.
        insertBill(con, b, audited, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), true);
        insertBill(con, b, open, QDateTime(QDate(2026, 3, 10), QTime(8, 30)), false);
        insertBill(con, b, old, QDateTime(QDate(2025, 12, 10), QTime(8, 30)), true);
        // A bill of the other kind in the same table stays in its own list.
        if (QLatin1String(b.master) == QLatin1String("DrawMatMaster")) {
            Bill other = b;
            // Turns 0 into 1 and 1 into 0. This bill is audited and dated inside the window, so
            // the kind is the one thing that can keep it out of the list.
            other.extraValue = 1 - b.extraValue;
            insertBill(con, other, key + QStringLiteral("202603000099"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), true);
        }
        MainRights rights({document + QStringLiteral("_AddAct")});
        auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(list));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The reference is taken once and read again after each click, so the test relies on the
        // list refilling this same data set.
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, key), simple ? (QStringList{audited, open}) : QStringList{audited});
        // The simple requisition list shows the whole number.
        const QString number = shown(w->DBGridEh4, 0, key);
        // The condition covers both parts before the question mark: on SQLite the LLD list shows
        // LLD202603000012, while the PKD list on SQLite and the lists on PostgreSQL show 12.
        QCOMPARE(number, simple && key == QLatin1String("LLD") ? audited : QStringLiteral("12"));
        if (!simple) {
            QVERIFY(w->CheckBox1);
            // A check box reacts to clicks on its indicator and label, not on its full width.
            // Eight pixels from the left edge hits the indicator, where the widget's centre could
            // miss it.
            QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
            QCOMPARE(keys(rows, key), QStringList{open});
            // The search is case sensitive, so the spelling fbitIscheck has to match the list's
            // own condition text, although the column is written as fbitIsCheck in the inserts.
            QVERIFY(w->FilterCondition.contains(QStringLiteral("fbitIscheck, 0) = 0")));
            QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
            QCOMPARE(keys(rows, key), QStringList{audited});
        } else {
            QVERIFY(!w->CheckBox1);
        }
        QString openedWindow, openedNo;
        bool inserting = false;
        // Runs in place of the person while the opened window is modal. It copies name, number and
        // state out before closing, because the checks come after the click has returned. A new
        // record is cancelled so that no unfinished insert is left when the window is rejected.
        // The locals are captured by reference, so they have to outlive the clicks.
        const auto note = [&](QWidget *win) {
            auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            openedWindow = win->objectName();
            openedNo = d ? d->master()->value(key).toString().trimmed() : QString();
            inserting = d && d->master()->state() == db::DataSet::State::Insert;
            if (inserting)
                d->master()->cancel();
            return int(QDialog::Rejected);
        };
        // The answer has to be set before the click, since the click does not return until the
        // modal window has been dealt with; the second click below gets its own.
        dlg.onModal(note);
        QVERIFY(testsupport::clickCell(w->DBGridEh4, 0, w->DBGridEh4->column(1)->fieldName()));
        QCOMPARE(openedWindow, document);
        QCOMPARE(openedNo, audited);
        QVERIFY(!inserting);
        // Emptied so that the name left by the drill cannot satisfy the comparison after the add
        // button.
        openedWindow.clear();
        QVERIFY(w->AddBtn->isEnabled());
        dlg.onModal(note);
        QTest::mouseClick(w->AddBtn, Qt::LeftButton);
        QCOMPARE(openedWindow, document);
        QVERIFY(inserting);
        w->close();
    }

    void requisitionTree_data() { testsupport::addEngineRows(); }
    // The requisition tree: periods, then one node per distinct value in the order met (a name
    // inside a longer one earlier still has its own node), no node for an empty machine; a value
    // node keeps its own rows only. Without the option the tree stays hidden and the list loads.
    void requisitionTree()
    {
        LIST_ENV;
        const Bill b = billOf(QStringLiteral("TStora_RecMater_ListDetailFrm"));
        // Only LLD1 names a machine, so the machine root gets a single child. LLD3 lies before the
        // window, so its material must stay out of the tree until all bills are shown.
        insertBill(con, b, QStringLiteral("LLD1"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), true, QStringLiteral("双胶纸120g"),
                   QStringLiteral("海德堡"));
        insertBill(con, b, QStringLiteral("LLD2"), QDateTime(QDate(2026, 2, 20), QTime(9, 0)), true, QStringLiteral("双胶纸"));
        insertBill(con, b, QStringLiteral("LLD3"), QDateTime(QDate(2025, 11, 20), QTime(9, 0)), true, QStringLiteral("铜版纸"));
        {
            auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_RecMater_ListDetailFrm")));
            QVERIFY(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY(!w->LeftTrew->isVisible());
            QCOMPARE(w->LeftTrew->topLevelItemCount(), 0);
            QCOMPARE(keys(*w->AllDbs, "LLD"), (QStringList{"LLD1", "LLD2"}));
            w->close();
            // Lets the event loop run once, so that work put off by close() is done before the
            // same window is asked for again with the option set.
            QTest::qWait(0);
        }
        // Set before the window is created again; cleanup() takes it out afterwards.
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_RecMater_ListDetailFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidget *tree = w->LeftTrew;
        QVERIFY(tree->isVisible());
        QStringList roots;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << tree->topLevelItem(i)->text(0);
        QCOMPARE(roots, (QStringList{"全部单据", "本月单据", "上月单据", "按领料类型过滤", "按物料名称过滤", "按仓库过滤", "按机台过滤"}));
        // The value nodes come from the rows loaded at the start: 铜版纸 belongs to LLD3 of November
        // 2025 and is not among them yet.
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按物料名称过滤"))), (QStringList{"双胶纸120g", "双胶纸"}));
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按机台过滤"))), QStringList{"海德堡"});
        QTreeWidgetItem *names = rootNamed(tree, QStringLiteral("按物料名称过滤"));
        // The second child is 双胶纸. LLD1's 双胶纸120g contains that text, so getting LLD2 alone shows
        // that the node filters by equality and not by a part of the name.
        clickItem(tree, names->child(1));
        QCOMPARE(keys(*w->AllDbs, "LLD"), QStringList{"LLD2"});
        // With the login on 15 March 2026 last month is February, which holds LLD2 of 20 February
        // and leaves out LLD1 of 2 March.
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(keys(*w->AllDbs, "LLD"), QStringList{"LLD2"});
        // Items are looked up again before each click instead of being kept, because the value
        // nodes follow the rows: after this click the material root has a third child. An item
        // pointer held across a click may no longer be valid.
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(keys(*w->AllDbs, "LLD"), (QStringList{"LLD1", "LLD2", "LLD3"}));
        QCOMPARE(childTexts(rootNamed(tree, QStringLiteral("按物料名称过滤"))), (QStringList{"双胶纸120g", "双胶纸", "铜版纸"}));
        w->close();
    }
    void refreshStartsOver_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("unaudited");
        // Yields three rows: PostgreSQL with the switch off, PostgreSQL with it on, and SQLite
        // with it off.
        for (const auto &[name, dialect] : {std::pair{"postgres", db::Dialect::PostgreSQL}, std::pair{"sqlite", db::Dialect::SQLite}})
            // The simple edition's lists have no switch.
            for (bool ticked : {false, true})
                if (!ticked || dialect == db::Dialect::PostgreSQL)
                    QTest::newRow(qPrintable(QLatin1String(name) + (ticked ? QStringLiteral(" 未审核单据") : QString())))
                        << int(dialect) << ticked;
    }
    // Every line list of the edition (the bill lists of the registry that read a line view): after
    // a tree root (or, without a tree, the filter builder) chose other rows, 刷新 brings back the
    // starting rows; with "未审核单据" ticked, the unaudited ones of the starting window.
    void refreshStartsOver()
    {
        QFETCH(bool, unaudited);
        // Written out instead of using LIST_ENV because the purchasing windows have to be
        // registered here as well as the stores ones.
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        LastMonthStartDate = QDate(2026, 2, 1);
        PeriodEndDate = QDate(2026, 3, 31);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        RegisterStoresWindows();
        ScriptedDialogService dlg;
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        // Several lists read the same view, so its bills are inserted once, for the first list
        // met; a second round would insert the same numbers again.
        QSet<QString> seeded;
        int lists = 0, others = 0, viewless = 0, switchless = 0;
        const QStringList names = RegisteredWindows();
        for (const QString &cls : names) {
            auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(cls));
            // The cast gives null for a window of another class, and that is tested before the
            // configuration is read. Both cases leave the loop here, counted apart, and deleting a
            // null pointer does nothing.
            if (!w || !w->config().filterSource.endsWith(QLatin1String("_View"), Qt::CaseInsensitive)) {
                ++(w ? viewless : others); // a document or picker, or a list not over the lines' views
                delete w;
                continue;
            }
            const QString view = w->config().filterSource.toLower();
            const QString key = w->config().keyField;
            if (!seeded.contains(view)) {
                // A line view that tablesBehind does not know stops the test with the view's name,
                // so a new line list cannot go by unseeded. The bills go in after the window is
                // created but before it is shown, and the start rows checked below depend on that
                // order.
                const QList<LineTables> kinds = tablesBehind(view, con);
                QVERIFY2(!kinds.isEmpty(), qPrintable(view));
                insertLineBills(con, kinds);
                seeded.insert(view);
            }
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            if (unaudited && !w->CheckBox1) {
                ++switchless; // no 未审核 switch to tick
                w->close();
                continue;
            }
            ++lists;
            db::DataSet &rows = *w->AllDbs;
            // Ticked before the starting rows are noted, so that 刷新 is measured against the
            // unaudited ones. For the requisition list on PostgreSQL the start is LLDA0 with the
            // switch off and LLDC0 with it on.
            if (unaudited)
                QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
            const QStringList start = keys(rows, key);
            QVERIFY2(!start.isEmpty(), qPrintable(cls));
            if (w->LeftTrew) {
                QVERIFY(w->LeftTrew->isVisible());
                clickItem(w->LeftTrew, rootNamed(w->LeftTrew, QStringLiteral("全部单据")));
            } else {
                // The filter builder: 物料名称 等于 铜版纸, over the whole view under the list's condition.
                con.execute(filterrules::DeleteSavedRowsSql(), {{QStringLiteral("uid"), LoginUserId}});
                // QVERIFY cannot be used in a lambda that returns a value, so failures inside it
                // end in Rejected and leave this flag false. The check after the key press then
                // reports them, and also the case where no builder opened.
                bool typedIn = false;
                dlg.onModal([&](QWidget *f) {
                    auto *filter = qobject_cast<TSyst_Filter_ListRepFrm *>(f);
                    if (!filter || !testsupport::activate(filter))
                        return int(QDialog::Rejected);
                    // The row is found by its field, since its place among the criteria may differ
                    // from list to list.
                    int row = 0;
                    while (row < filter->criteria().size() && filter->criteria()[row].field != QLatin1String("fstrProductName"))
                        ++row;
                    // 条件: "等于" from the pick list (an empty entry, 包含, 等于), then the value.
                    if (!testsupport::clickCell(filter->SetDbGrid, row, QStringLiteral("fstrColumnColor")))
                        return int(QDialog::Rejected);
                    // Alt+Down opens the pick list on its empty entry; the first Down reaches 包含,
                    // the second 等于, and Return takes it. A change in the order of the entries
                    // would make the operator check below fail.
                    testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
                    testsupport::pressKey(Qt::Key_Down);
                    testsupport::pressKey(Qt::Key_Down);
                    testsupport::pressKey(Qt::Key_Return);
                    if (!testsupport::typeIntoCell(filter->SetDbGrid, row, QStringLiteral("fstr1"), QStringLiteral("铜版纸"),
                                                   Qt::Key_unknown))
                        return int(QDialog::Rejected);
                    typedIn = filter->criteria()[row].op == QStringLiteral("等于");
                    QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
                    // Hands back the result the button click has set, so the list sees the same
                    // outcome as when a person confirms the builder.
                    return filter->result();
                });
                // Key presses go to the active window, so the list is made active before Alt+S
                // opens the builder.
                QVERIFY(testsupport::activate(w));
                testsupport::pressKey(Qt::Key_S, Qt::AltModifier);
                QVERIFY2(typedIn, qPrintable(cls));
            }
            // Proves that the tree or the builder really changed the rows; otherwise the
            // comparison after 刷新 would hold even if the button did nothing.
            QVERIFY2(keys(rows, key) != start, qPrintable(cls));
            // Despite its name, ExitBtn is the 刷新 button here: the window stays open and its rows
            // are read again after the click.
            QTest::mouseClick(w->ExitBtn, Qt::LeftButton);
            QVERIFY2(keys(rows, key) == start, qPrintable(cls + QStringLiteral(": ") + keys(rows, key).join(QLatin1Char(','))));
            w->close();
            QTest::qWait(0);
        }
        // The order, open-line, receipt, invoice and return lines and the six warehouse lists;
        // the simple edition's order, receipt, requisition and finished-goods receipt lists; with
        // the switch, the six warehouse lists.
        const bool simple = con.dialect() == db::Dialect::SQLite;
        qInfo("WarehouseListsTest: %d of %d registered windows reached (%d skipped: %d not a stock-bill list, %d not over a "
              "line view, %d without the 未审核 switch)",
              lists, int(names.size()), others + viewless + switchless, others, viewless, switchless);
        // Each pass of the loop raises exactly one of the four counters, so their sum must equal
        // the number of registered windows.
        QCOMPARE(lists + others + viewless + switchless, names.size());
        // Fixed counts guard against lists quietly dropping out of the loop. Eleven is five
        // purchasing lists and six warehouse lists, four is two of each. Registering another line
        // list means changing these numbers and the name tables of demoRows_data.
        QCOMPARE(lists, unaudited ? 6 : (simple ? 4 : 11));
    }
    void demoRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("list");
        const char *const full[] = {"TPurc_Order_ListRepFrm", "TPurc_Order_ListDetailFrm", "TPurc_NotArriveGoods_ListRepFrm",
                                    "TPurc_InStorage_ListRepFrm", "TPurc_InStorage_ListDetailFrm", "TStora_RecMater_ListDetailFrm",
                                    "TStora_QuitMater_ListDetailFrm", "TStora_ProductInStorageDetail_ListRepFrm",
                                    "TStora_CheckMaterial_ListDetailFrm", "TStora_CheckProductDetail_ListRepFrm",
                                    "TStora_RejectProductDetail_ListrRepFrm"};
        const char *const simple[] = {"TPurc_Order_ListDetailFrm", "TPurc_InStorage_ListDetailFrm", "TStora_RecMater_ListDetailFrm",
                                      "TStora_ProductInStorageDetail_ListRepFrm"};
        for (const char *l : full)
            QTest::newRow(qPrintable(QStringLiteral("postgres ") + QLatin1String(l))) << int(db::Dialect::PostgreSQL) << QString::fromLatin1(l);
        for (const char *l : simple)
            QTest::newRow(qPrintable(QStringLiteral("sqlite ") + QLatin1String(l))) << int(db::Dialect::SQLite) << QString::fromLatin1(l);
    }
    // The demo company, logged in today, shows audited rows in every list as it opens.
    void demoRows()
    {
        QFETCH(QString, list);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate::currentDate();
        // Counts from the first of the month, because addMonths shortens days that do not exist:
        // from 31 March one month back would be the end of February. A login on 15 March 2026
        // gives 1 February here and 31 March as the period's end below.
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        PeriodEndDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(1).addDays(-1);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        RegisterStoresWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(list));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->AllDbs;
        // The window moves with the current date, so this holds as long as the demo data has bills
        // dated in this month or the last one.
        QVERIFY2(rows.recordCount() > 0, qPrintable(list));
        const int flag = rows.fieldIndex(QStringLiteral("fbitIsCheck"));
        QVERIFY(flag >= 0);
        // On PostgreSQL a single unaudited row fails the test. On SQLite the flag is not judged,
        // since the simple edition's lists show unaudited lines too, and the row count above is
        // what counts.
        for (int r = 0; r < rows.recordCount(); ++r)
            QVERIFY(rows.valueAt(r, flag).toInt() != 0 || con.dialect() == db::Dialect::SQLite);
        w->close();
    }
};

TAVREL_TEST(WarehouseListsTest);
#include "WarehouseListsTest.moc"

// The purchase invoice and return registers and line lists opened as a person opens them: the
// default window, the tree's roots and value nodes (a supplier node keeping the names that
// contain it, no node for an empty apportionment type), the unaudited switch and a root clearing
// it, the short bill numbers and the drill with the whole number, refresh of a line list back to
// its starting rows, and the invoice register kept to its maker by the option, as a case table.
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/PurchasingWindows.h"
#include "purchasing/StockBillLists.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace purchasefixture;

// A macro and not a function, because the database, the session and the dialog service are locals
// that must live until the test body ends. The fixed dates come after Session, which would
// otherwise put today back into LoginDate. With these dates the February and March bills fall into
// the starting window and the December ones stay outside it. The last statement has no semicolon;
// the caller writes it.
#define INVOICE_LIST_ENV                                                                                               \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    LoginDate = QDate(2026, 3, 15);                                                                                    \
    LastMonthStartDate = QDate(2026, 2, 1);                                                                            \
    PeriodEndDate = QDate(2026, 3, 31);                                                                                \
    ClearWindowRegistry();                                                                                             \
    RegisterPurchasingWindows();                                                                                       \
    ScriptedDialogService dlg;                                                                                         \
    bills(con)

namespace {
// The text must carry hours and minutes, as in "2026-03-02 09:00"; a bare date would give an
// invalid QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The pointers refer to string literals. Names are UTF-8 and go through fromUtf8 in bills(), while
// numbers and dates are plain ASCII and can be read as Latin-1.
struct Bill
{
    const char *no;
    bool audited;
    const char *made;
    const char *supplier;
    const char *buyer;
    const char *kind; // the invoice's apportionment type
    const char *maker;
};

// Invoices and returns of the suppliers "AB公司", "B公司", "C公司", one line each.
void bills(db::Connection &con)
{
    // Each row settles a different expectation: audited in March by the login user, audited in
    // February by another maker, audited in December outside the window, and unaudited in March. A
    // change to a date, maker or supplier here shifts the expected lists in lists_data() and
    // makerOnly_data().
    const Bill invoices[] = {{"CFD202603000045", true, "2026-03-02 09:00", "AB公司", "张三", "按数量", "测试员"},
                             {"CFD202602000046", true, "2026-02-20 16:00", "B公司", "张三", "", "李四"},
                             {"CFD202512000047", true, "2025-12-05 10:00", "C公司", "王五", "按金额", "测试员"},
                             {"CFD202603000048", false, "2026-03-10 10:00", "AB公司", "王五", "", "李四"}};
    // One map serves both inserts, although the line uses only :no from it. The master may already
    // be flagged audited when its line is written, so the line goes through executeOnAuditRoad, as
    // in insertOrder.
    for (const Bill &b : invoices) {
        const QVariantMap p{{QStringLiteral("no"), QLatin1String(b.no)},
                            {QStringLiteral("c"), b.audited ? 1 : 0},
                            {QStringLiteral("d"), at(b.made)},
                            {QStringLiteral("s"), QString::fromUtf8(b.supplier)},
                            {QStringLiteral("b"), QString::fromUtf8(b.buyer)},
                            {QStringLiteral("k"), QString::fromUtf8(b.kind)},
                            {QStringLiteral("m"), QString::fromUtf8(b.maker)}};
        con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstr2, fstr1, fstr5, "
                                   "fbitIsCheck, fdatMakeDate, fstrMakePerson, fdblBillMoney, fstrRMBType) values "
                                   "(:no, 'S1', :s, :b, :k, '未定', :c, :d, :m, 100, 'RMB')"),
                    p);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductName, fdbl5, fstr5, "
                                   "fdblproductquantity, fstrProductUnit, fdblProductPrice, fdblProductMoney) values "
                                   "(:no, 1, 'M1', '双胶纸', 4000, '张', 0.5, '吨', 200, 100)"),
                    p);
    }
    // The returns mirror the invoices in month, supplier, maker and audit state, which lets
    // lists() make the same checks on both kinds. They have no apportionment type, so kind stays
    // empty and is not bound.
    const Bill returns[] = {{"6202603000011", true, "2026-03-03 09:00", "AB公司", "赵六", "", "测试员"},
                            {"6202602000012", true, "2026-02-10 09:00", "B公司", "赵六", "", "李四"},
                            {"6202512000013", true, "2025-12-01 09:00", "C公司", "钱七", "", "测试员"},
                            {"6202603000014", false, "2026-03-05 09:00", "AB公司", "钱七", "", "李四"}};
    for (const Bill &b : returns) {
        const QVariantMap p{{QStringLiteral("no"), QLatin1String(b.no)},
                            {QStringLiteral("c"), b.audited ? 1 : 0},
                            {QStringLiteral("d"), at(b.made)},
                            {QStringLiteral("s"), QString::fromUtf8(b.supplier)},
                            {QStringLiteral("b"), QString::fromUtf8(b.buyer)},
                            {QStringLiteral("m"), QString::fromUtf8(b.maker)}};
        con.execute(QStringLiteral("insert into REIWarehouseMaster (RIW, fstr4, fbitIsCheck, fdatMakeDate, fdatJsdate, fstrSupplyID, "
                                   "fstrSupplyName, fstr1, fstrMakePerson, fdblBillMoney) values "
                                   "(:no, '未定', :c, :d, :d, 'S1', :s, :b, :m, 30)"),
                    p);
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fstrProductName, fdbl5, fstr5, "
                                   "fdblProductQuantity, fstrProductUnit, fdblProductPrice, fdblProductMoney) values "
                                   "(:no, 1, 'M1', '双胶纸', 100, '张', 0.1, '吨', 300, 30)"),
                    p);
    }
}

// Rows come in the order of the data set, so comparing the result with a list also checks the
// window's sorting. A bill with several rows would appear several times.
QStringList keys(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

QStringList rootTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Gives null when no root has exactly this text; clickItem turns that into a test failure.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// Looks only at direct children. A missing root ends the loop at once through the test of r, so
// the answer is null there too.
QTreeWidgetItem *childNamed(QTreeWidget *tree, const QString &root, const QString &text)
{
    QTreeWidgetItem *r = rootNamed(tree, root);
    for (int i = 0; r && i < r->childCount(); ++i)
        if (r->child(i)->text(0) == text)
            return r->child(i);
    return nullptr;
}

// A missing root and a root without children both give an empty list, so a check for emptiness
// cannot tell them apart.
QStringList childTexts(QTreeWidget *tree, const QString &root)
{
    QStringList out;
    QTreeWidgetItem *r = rootNamed(tree, root);
    for (int i = 0; r && i < r->childCount(); ++i)
        out << r->child(i)->text(0);
    return out;
}

// Sends a real mouse click, so the window reacts as it does to a user. The parent is expanded and
// the item scrolled into view first, since an item that is not laid out has no rectangle to aim
// at. QVERIFY returns from this helper only: the test is marked failed but its body runs on.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Gives null when the class is not a stock bill list or when its window does not get exposed in
// time, so callers verify the result before using it. The wait matters because the later clicks
// need widgets that are laid out.
TStockBillListFrm *openList(const QString &cls)
{
    auto *w = qobject_cast<TStockBillListFrm *>(EnsureRegisteredWindow(cls));
    if (!w)
        return nullptr;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// Reads the text the grid displays, where keys() reads the stored value; the short bill number is
// visible only through this one. The marker text for a missing column keeps that case apart from
// an empty cell.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->view()->model()->index(row, c).data(Qt::DisplayRole).toString();
    return QStringLiteral("<no column>");
}
} // namespace

class PurchaseInvoiceListsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around every data row, so each row starts with this option
    // set.
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup()
    {
        // Runs also after a QVERIFY has left the test early, which keeps options, the super user
        // flag and open windows from reaching the next row.
        OptionList.remove(QStringLiteral("YbszCbm14"));
        OptionList.remove(QStringLiteral("MakerOnlyInvoiceList"));
        IsSuperUser = false;
        ClearWindowRegistry();
    }

    // The four windows share one test body and differ only in these columns. The order inside
    // start matters: lists() takes its first entry as the February bill and its last as the March
    // one.
    void lists_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QStringList>("all");
        const QStringList six{"全部单据", "本月单据", "上月单据", "按供应商名称过滤", "按采购人员过滤", "按制单人员过滤"};
        // The December bill makes the difference between the starting rows and the full list. The
        // unaudited bill ("…48" or "…14") belongs to neither.
        const QStringList invoices{"CFD202602000046", "CFD202603000045"};
        const QStringList allInvoices{"CFD202512000047", "CFD202602000046", "CFD202603000045"};
        const QStringList returns{"6202602000012", "6202603000011"};
        const QStringList allReturns{"6202512000013", "6202602000012", "6202603000011"};
        // This is the only row with a seventh root, and lists() uses that root's presence to
        // decide whether to check the apportionment types.
        QTest::newRow("invoice register") << int(db::Dialect::PostgreSQL) << "TPurc_Invoice_ListFrm" << "CFD" << "Purc_Invoice_EdtFrm"
                                          << invoices << (six + QStringList{"按分摊类型"}) << "张三" << allInvoices;
        QTest::newRow("return register") << int(db::Dialect::PostgreSQL) << "TPurc_ReturnGoods_ListRepFrm" << "RIW"
                                         << "Purc_ReturnGoods_DocuFrm" << returns << six << "赵六" << allReturns;
        QTest::newRow("invoice lines") << int(db::Dialect::PostgreSQL) << "TPurc_Invoice_ListDetailFrm" << "CFD"
                                       << "Purc_Invoice_EdtFrm" << invoices << six << "张三" << allInvoices;
        QTest::newRow("return lines") << int(db::Dialect::PostgreSQL) << "TPurc_ReturnGoods_ListDetailFrm" << "RIW"
                                      << "Purc_ReturnGoods_DocuFrm" << returns << six << "赵六" << allReturns;
    }
    // Each list: the default window; the roots; one buyer node for two rows; "B公司" keeping
    // "AB公司" too; "上月单据" and "全部单据"; the short number and the drill with the whole number;
    // the registers' switch cleared by a root, the line lists' refresh back to the starting rows.
    void lists()
    {
        QFETCH(QString, cls);
        QFETCH(QString, key);
        QFETCH(QString, document);
        QFETCH(QStringList, start);
        QFETCH(QStringList, roots);
        QFETCH(QString, buyer);
        QFETCH(QStringList, all);
        INVOICE_LIST_ENV;
        TStockBillListFrm *w = openList(cls);
        QVERIFY(w);
        // A reference to the window's own data set, so each keys() call below sees the rows as the
        // last click left them.
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, key), start);
        QTreeWidget *tree = w->LeftTrew;
        QVERIFY(tree->isVisible());
        QCOMPARE(rootTexts(tree), roots);
        // "C公司" gets no node because its only bill is the December one: the value nodes cover the
        // starting rows, not the whole table. The buyer of that bill is missing below for the same
        // reason.
        QCOMPARE(childTexts(tree, QStringLiteral("按供应商名称过滤")), (QStringList{"AB公司", "B公司"}));
        QCOMPARE(childTexts(tree, QStringLiteral("按采购人员过滤")), QStringList{buyer});
        if (roots.contains(QStringLiteral("按分摊类型"))) {
            // The empty type of the February invoice gives no node.
            QCOMPARE(childTexts(tree, QStringLiteral("按分摊类型")), QStringList{"按数量"});
            // Of the two invoices in the window only the March one has this type, hence the single
            // last entry.
            clickItem(tree, childNamed(tree, QStringLiteral("按分摊类型"), QStringLiteral("按数量")));
            QCOMPARE(keys(rows, key), QStringList{start.last()});
        }
        clickItem(tree, childNamed(tree, QStringLiteral("按供应商名称过滤"), QStringLiteral("B公司")));
        QCOMPARE(keys(rows, key), start);
        // Containment works one way: "B公司" is part of "AB公司" but not the reverse, so this node
        // drops the February bill.
        clickItem(tree, childNamed(tree, QStringLiteral("按供应商名称过滤"), QStringLiteral("AB公司")));
        QCOMPARE(keys(rows, key), QStringList{start.last()});
        // "李四" made the February bill, which the supplier node clicked just before had filtered
        // out. The check passes only if a node replaces the previous filter instead of narrowing
        // it.
        clickItem(tree, childNamed(tree, QStringLiteral("按制单人员过滤"), QStringLiteral("李四")));
        QCOMPARE(keys(rows, key), QStringList{start.first()});
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(keys(rows, key), QStringList{start.first()});
        // The clicked root has to remain the current item after the rows have changed.
        QCOMPARE(tree->currentItem(), rootNamed(tree, QStringLiteral("上月单据")));
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(keys(rows, key), all);

        // The March bill shows the number its last six digits make; the arrow opens it whole.
        const int march = keys(rows, key).indexOf(start.last());
        // "000045" shows as 45 for the invoices and "000011" as 11 for the returns; the ending of
        // the number tells which of the two this data row covers. The row index comes from the
        // data set and is used as the grid row.
        QCOMPARE(shown(w->DBGridEh4, march, key), start.last().endsWith(QLatin1String("45")) ? QStringLiteral("45")
                                                                                              : QStringLiteral("11"));
        QString openedWindow, openedNo;
        // The handler is installed before the click because the document opens modally inside it.
        // It notes the window's name and bill number and answers Rejected so that the click can
        // return. If another kind of window opens, openedNo stays empty and the comparison below
        // fails.
        dlg.onModal([&](QWidget *win) {
            openedWindow = win->objectName();
            if (auto *d = qobject_cast<TVazozodarir_OperationDocuFrm *>(win))
                openedNo = d->master()->value(key).toString().trimmed();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh4, march, QStringLiteral("PicArr")));
        QCOMPARE(openedWindow, document);
        QCOMPARE(openedNo, start.last());

        // The registers have this check box and the line lists leave it null, so the pointer
        // decides which of the two behaviours is checked.
        if (w->CheckBox1) {
            // "未审核单据" lists the open bill; "本月单据" clears it and lists the audited ones.
            QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
            QVERIFY(w->CheckBox1->isChecked());
            QCOMPARE(keys(rows, key).size(), 1);
            // The single row must be the unaudited bill, which is recognised by its absence from
            // the starting rows.
            QVERIFY(!start.contains(keys(rows, key).constFirst()));
            clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
            QVERIFY(!w->CheckBox1->isChecked());
            // The unaudited March bill falls in this month as well, so a lone audited bill shows
            // that the switch no longer applies.
            QCOMPARE(keys(rows, key), QStringList{start.last()});
            QVERIFY(!w->AddBtn->isHidden());
        } else {
            // A line list makes no bill; refresh after a root returns to the starting rows.
            QVERIFY(w->AddBtn->isHidden());
            // Moves away from the starting rows first; without that step the refresh would have
            // nothing to undo.
            clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
            QCOMPARE(keys(rows, key), all);
            // In a line list this button brings back the starting rows, whatever its name
            // suggests, and the window stays open.
            QTest::mouseClick(w->ExitBtn, Qt::LeftButton);
            QCOMPARE(keys(rows, key), start);
        }
        w->close();
    }

    // The login user is "测试员", the name Session sets. The only unaudited invoice was made by "李四",
    // which is why the restricted row expects nothing behind the switch.
    void makerOnly_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("super");
        QTest::addColumn<QStringList>("audited");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("off: every maker") << int(db::Dialect::PostgreSQL) << "0" << false
                                          << QStringList{"CFD202602000046", "CFD202603000045"} << QStringList{"CFD202603000048"};
        QTest::newRow("on: my own") << int(db::Dialect::PostgreSQL) << "-1" << false << QStringList{"CFD202603000045"}
                                    << QStringList{};
        QTest::newRow("on, super user: every maker") << int(db::Dialect::PostgreSQL) << "-1" << true
                                                     << QStringList{"CFD202602000046", "CFD202603000045"}
                                                     << QStringList{"CFD202603000048"};
    }
    // MakerOnlyInvoiceList keeps the invoice register (default window, switch, roots, filter) to
    // the login user's invoices unless he is a super user.
    void makerOnly()
    {
        QFETCH(QString, option);
        QFETCH(bool, super);
        QFETCH(QStringList, audited);
        QFETCH(QStringList, open);
        INVOICE_LIST_ENV;
        // Option and super user flag are set before the window opens, since the rows it opens with
        // are already checked against them.
        OptionList.insert(QStringLiteral("MakerOnlyInvoiceList"), option);
        IsSuperUser = super;
        TStockBillListFrm *w = openList(QStringLiteral("TPurc_Invoice_ListFrm"));
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        QCOMPARE(keys(rows, "CFD"), audited);
        // The click lands near the left edge, on the box itself, because a check box wider than
        // its label does not react across its whole width.
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QCOMPARE(keys(rows, "CFD"), open);
        // The presence of "…48" in the expected list stands for an unrestricted register, so the
        // maker parameter is wanted only in the "my own" row.
        QCOMPARE(w->FilterParams.contains(QStringLiteral("maker")), !open.contains(QStringLiteral("CFD202603000048")));
        // Cleared, the switch lists every audited invoice of any date (of the maker).
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        // The December invoice was made by the login user, so it appears with and without the
        // restriction.
        QCOMPARE(keys(rows, "CFD").contains(QStringLiteral("CFD202512000047")), true);
        // The February invoice is by "李四". Two expected audited bills mean no restriction, and
        // only then may it appear.
        QCOMPARE(keys(rows, "CFD").contains(QStringLiteral("CFD202602000046")), audited.size() == 2);
        clickItem(w->LeftTrew, rootNamed(w->LeftTrew, QStringLiteral("上月单据")));
        // Last month holds just that one invoice, so the root comes up empty exactly when the
        // register is kept to its maker.
        QCOMPARE(keys(rows, "CFD").isEmpty(), audited.size() == 1);
        w->close();
    }

    void demoRows_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("cls");
        for (const char *cls : {"TPurc_Invoice_ListFrm", "TPurc_ReturnGoods_ListRepFrm", "TPurc_Invoice_ListDetailFrm",
                                "TPurc_ReturnGoods_ListDetailFrm"})
            QTest::newRow(cls) << int(db::Dialect::PostgreSQL) << QString::fromLatin1(cls);
    }
    // The demo company, logged in today: audited rows as each list opens, unaudited ones behind the
    // switch, a row in "本月单据" and "上月单据" and a child under every value root.
    void demoRows()
    {
        // INVOICE_LIST_ENV is not used here, because this test needs the demo data and today's
        // date in place of the fixed dates and the rows of bills().
        QFETCH(QString, cls);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        Session session(con);
        // Both limits are worked out from the first of the month, which avoids the clamping of
        // addMonths in shorter months. A login on 2026-01-10 gives 2025-12-01 here and 2026-01-31
        // as the period end.
        LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
        PeriodEndDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(1).addDays(-1);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        ScriptedDialogService dlg;
        TStockBillListFrm *w = openList(cls);
        QVERIFY(w);
        db::DataSet &rows = *w->AllDbs;
        QVERIFY(rows.recordCount() > 0);
        QTreeWidget *tree = w->LeftTrew;
        // Roots starting with "按" group by a value and need children; the period roots are
        // skipped. The root's text is passed on so that a failure names it.
        for (const QString &root : rootTexts(tree))
            if (root.startsWith(QStringLiteral("按")))
                QVERIFY2(rootNamed(tree, root)->childCount() > 0, qPrintable(root));
        for (const char *period : {"本月单据", "上月单据"}) {
            clickItem(tree, rootNamed(tree, QString::fromUtf8(period)));
            QVERIFY2(rows.recordCount() > 0, period);
        }
        // Only the registers have the switch, so the line lists end after the period roots.
        if (w->CheckBox1) {
            QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
            QVERIFY(rows.recordCount() > 0);
        }
        w->close();
    }
};

TAVREL_TEST(PurchaseInvoiceListsTest);
#include "PurchaseInvoiceListsTest.moc"

// The printed-item pickers' delivery history and style-size quantities: the history lists the
// customer's delivery lines of the item and opens a note from its number only; the style-size grid
// opens sorted with an empty cell for a missing pair, refuses a quantity that is not a number
// without storing anything, replaces the rows in one go, keeps the item's cost-sheet rows, and an
// item without rows starts from an empty 5 × 5 grid.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_HistoryRecord_ListRepUnt.h"
#include "sales/Market_ManyFundInput_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

// A macro and not a function, because QSKIP and QVERIFY2 leave the test by returning from the
// function they stand in. It also declares sdb, con, session and dlg in the test's own scope. They
// are destroyed in reverse order, so the scratch database outlives the session and the dialogs
// that were set up after it. The use supplies the last semicolon.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// Two items of one customer: C1-0001 gets five style-size rows and one cost-sheet row, C1-0002
// gets none. The pairs go in as B/S, A/M, A/S, B/M, A/L, so a grid that merely kept the insertion
// order would not match the sorted one the test expects.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstr7, fstrCustomerName, FbitDongJie) values ('C1', '客户', '华南食品', 0)"));
    con.execute(QStringLiteral("insert into Psort (PsortId, PsortName) values ('01', '包装类')"));
    for (const char *id : {"C1-0001", "C1-0002"})
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID, fstrCpStyle, fstrCpUnit, fstr4) "
                                   "values (:id, '月饼礼盒', 'C1', '01', '200*150*80', '个', '华南食品')"),
                    {{QStringLiteral("id"), QLatin1String(id)}});
    // Styles B and A by sizes S, M, L, the pair B/L missing; and a cost-sheet row of the item.
    for (const auto &[kh, cm, q] : {std::tuple{"B", "S", 4}, std::tuple{"A", "M", 2}, std::tuple{"A", "S", 1},
                                    std::tuple{"B", "M", 5}, std::tuple{"A", "L", 3}})
        con.execute(QStringLiteral("insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values ('C1-0001', :kh, :cm, :q)"),
                    {{QStringLiteral("kh"), QLatin1String(kh)}, {QStringLiteral("cm"), QLatin1String(cm)}, {QStringLiteral("q"), q}});
    // The style and size columns are left out here and stay null; stored() tells a cost-sheet row
    // from a style-size row by that null.
    con.execute(QStringLiteral("insert into Base_CpNameDetail (fstrCpid, fstr1, fstr2, fdbl1) values ('C1-0001', '面纸', '250克白卡纸', 1)"));
}

// "style/size=quantity" of the item's rows, sorted; the cost-sheet row as "cost:<fstr1>".
QStringList stored(db::Connection &con)
{
    // A null quantity comes out as "-", so a row stored without a number differs from one stored
    // with 0. Quantities pass through double and lose trailing zeros: 7.0 gives "A/L=7".
    auto r = con.exec(QStringLiteral("select fstrCpKh, fstrCpcm, fdbl1, fstr1 from Base_CpNameDetail where fstrCpid = 'C1-0001'"));
    QStringList out;
    while (r.next())
        out << (r.value(0).isNull() ? QStringLiteral("cost:") + r.value(3).toString()
                                    : QStringLiteral("%1/%2=%3").arg(r.value(0).toString(), r.value(1).toString(),
                                                                     r.value(2).isNull() ? QStringLiteral("-") : QString::number(r.value(2).toDouble())));
    // The query has no "order by", so the rows are sorted here to make two snapshots comparable.
    out.sort();
    return out;
}

// One string per grid row, cells joined with "|". A cell without an item reads as empty text, so
// style B with sizes L, M, S and no quantity for L gives "B||5|4". Row 0 holds the sizes and
// column 0 the styles, so they appear in the strings too.
QStringList gridRows(QTableWidget *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A click into the cell, the text typed over it, Enter.
void typeIntoCell(QTableWidget *g, int row, int column, const QString &text)
{
    // visualRect answers in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the table itself.
    const QRect rect = g->visualRect(g->model()->index(row, column));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    // The double click is expected to leave the focus in the cell's editor. Selecting its text
    // makes the keys replace the old value: without it, 7 typed over 3 could become 37 or 73.
    QWidget *editor = QApplication::focusWidget();
    if (auto *e = qobject_cast<QLineEdit *>(editor))
        e->selectAll();
    testsupport::typeKeys(text);
    testsupport::pressKey(Qt::Key_Return);
}

// Takes the picker from the window registry, so init() must have registered the master data
// windows first. The customer is set here, before the tests activate the window.
TChoice_Product1Frm *customerPicker()
{
    auto *p = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    p->CustomerId = QStringLiteral("C1");
    p->CustomerName = u8("华南食品");
    return p;
}

// Opens the item grid's context menu and clicks its ManyFundAct entry. The editor runs as a modal
// window inside that click, so the test has to hand its handler to dlg.onModal beforehand, and
// what the handler collected can be read as soon as this returns.
void chooseManyFund(TChoice_Product1Frm *picker)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), picker->ItemGrd->mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(picker->ItemGrd, &e);
    // Waits with the event loop running until the menu is up; actionGeometry below is measured in
    // the menu's own coordinates.
    QTRY_VERIFY(picker->ItemMenu->isVisible());
    QVERIFY(picker->ManyFundAct);
    QTest::mouseClick(picker->ItemMenu, Qt::LeftButton, {}, picker->ItemMenu->actionGeometry(picker->ManyFundAct).center());
}
} // namespace

class ItemHistoryTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function: the registry is emptied and filled again, so no test meets a
    // window that an earlier one left registered.
    void init()
    {
        ClearWindowRegistry();
        RegisterMasterDataWindows();
        RegisterSalesWindows();
    }
    void cleanup() { ClearWindowRegistry(); }

    // Runs the editor twice from one picker: first on an item with rows, through a refused and
    // then an accepted save, then on an item without rows, where it is resized and cancelled.
    void styleSizeGrid()
    {
        PG_ENV;
        seed(con);
        const QStringList before = stored(con);
        TChoice_Product1Frm *picker = customerPicker();
        QVERIFY(testsupport::activate(picker));
        QVERIFY(picker->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-0001")));
        // The handler only collects and the checks follow after it, because a failing QCOMPARE or
        // QVERIFY returns without a value, which a lambda returning int cannot do.
        QStringList shown, afterRefusal;
        bool openAfterRefusal = false;
        dlg.onModal([&](QWidget *w) {
            auto *g = qobject_cast<TMarket_ManyFundInput_DocuFrm *>(w);
            if (!g)
                return 0;
            g->show();
            testsupport::activate(g);
            shown = gridRows(g->sGrid);
            // Row 2, column 1 is B/L, the pair with no stored row, so this quantity has to become
            // a new row.
            typeIntoCell(g->sGrid, 2, 1, QStringLiteral("12"));
            // Row 1, column 1 is A/L, stored as 3. One bad cell must hold back the whole grid, the
            // valid 12 for B/L included.
            typeIntoCell(g->sGrid, 1, 1, QStringLiteral("abc"));
            QTest::mouseClick(g->BitBtn1, Qt::LeftButton);
            openAfterRefusal = g->isVisible();
            afterRefusal = stored(con);
            // Only the refused cell is typed again. The 12 is still in the grid from before the
            // refusal and is saved by the second click.
            typeIntoCell(g->sGrid, 1, 1, QStringLiteral("7"));
            QTest::mouseClick(g->BitBtn1, Qt::LeftButton);
            return 0;
        });
        chooseManyFund(picker);
        QCOMPARE(shown, (QStringList{u8("款号\\尺寸|L|M|S"), QStringLiteral("A|3|2|1"), QStringLiteral("B||5|4")}));
        // A single message for two clicks on BitBtn1: the first was refused, the second went
        // through without complaint.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{u8("'abc'不是有效的数字")});
        QVERIFY(openAfterRefusal);
        QCOMPARE(afterRefusal, before);
        // A/L went from 3 to 7, B/L is new with 12, the other four pairs are unchanged and appear
        // once each, and the cost-sheet row survived the replacement.
        QCOMPARE(stored(con), (QStringList{QStringLiteral("A/L=7"), QStringLiteral("A/M=2"), QStringLiteral("A/S=1"),
                                           QStringLiteral("B/L=12"), QStringLiteral("B/M=5"), QStringLiteral("B/S=4"),
                                           u8("cost:面纸")}));

        // An item without rows: an empty grid of the default size, nothing of the first item.
        QVERIFY(picker->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-0002")));
        QStringList empty;
        QString rowsEdit;
        dlg.onModal([&](QWidget *w) {
            auto *g = qobject_cast<TMarket_ManyFundInput_DocuFrm *>(w);
            if (!g)
                return 0;
            g->show();
            empty = gridRows(g->sGrid);
            // Resizing to 3 × 4 keeps the corner.
            g->KhEdt->selectAll();
            QTest::keyClicks(g->KhEdt, QStringLiteral("3"));
            g->CmEdt->selectAll();
            QTest::keyClicks(g->CmEdt, QStringLiteral("4"));
            QTest::mouseClick(g->BtnOk, Qt::LeftButton);
            // Read before the cancel click. The counts include the heading row and column, so 3 ×
            // 4 leaves room for two styles by three sizes.
            rowsEdit = QStringLiteral("%1x%2:%3").arg(g->sGrid->rowCount()).arg(g->sGrid->columnCount()).arg(g->sGrid->item(0, 0)->text());
            QTest::mouseClick(g->CancelBtn, Qt::LeftButton);
            return 0;
        });
        chooseManyFund(picker);
        QCOMPARE(empty, (QStringList{u8("款号\\尺寸||||"), QStringLiteral("||||"), QStringLiteral("||||"), QStringLiteral("||||"),
                                     QStringLiteral("||||")}));
        QCOMPARE(rowsEdit, u8("3x4:款号\\尺寸"));
        // Neither opening, resizing nor cancelling may leave rows behind for this item.
        QCOMPARE(docfixture::count(con, QStringLiteral("select count(*) from Base_CpNameDetail where fstrCpid = 'C1-0002'")), 0);
    }

    // The history lists the customer's lines of the item; a press on a quantity does nothing, one on
    // a bill number opens that note.
    void history()
    {
        PG_ENV;
        seed(con);
        // CKD02 is the right customer with the other item and CKD03 the right item with another
        // customer, so the history fails on either filter missing; CKD01 and CKD04 remain.
        for (const auto &[ckd, customer, item, qty] : {std::tuple{"CKD01", "C1", "C1-0001", 100}, std::tuple{"CKD02", "C1", "C1-0002", 50},
                                                       std::tuple{"CKD03", "C2", "C1-0001", 70}, std::tuple{"CKD04", "C1", "C1-0001", 30}}) {
            con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstrCustomerID, fdatMakeDate, fstrMakePerson) values (:k, :c, :d, '王五')"),
                        {{QStringLiteral("k"), QLatin1String(ckd)}, {QStringLiteral("c"), QLatin1String(customer)},
                         {QStringLiteral("d"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
            con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, "
                                       "fdblProductPrice, fdblProductMoney, fstrproductUnit) values (:k, 1, :i, '月饼礼盒', :q, 2, :m, '个')"),
                        {{QStringLiteral("k"), QLatin1String(ckd)}, {QStringLiteral("i"), QLatin1String(item)},
                         {QStringLiteral("q"), qty}, {QStringLiteral("m"), qty * 2}});
        }
        TChoice_Product1Frm *picker = customerPicker();
        QVERIFY(testsupport::activate(picker));
        QVERIFY(picker->SelQry->locate(QStringLiteral("fstrCpid"), QStringLiteral("C1-0001")));
        QStringList bills;
        QStringList opened;
        // Counts the clicks that reached their cell. Without it, a quantity click that missed
        // would look the same as one that rightly opened nothing.
        int clicks = 0;
        QColor selectedPaint;
        dlg.onModal([&](QWidget *w) {
            auto *h = qobject_cast<TMarket_HistoryRecord_ListRepFrm *>(w);
            if (!h)
                return 0;
            h->show();
            testsupport::activate(h);
            // Collected in the data set's order, so an index into bills is also the row to click.
            // The list is sorted after the handler has finished, when rows no longer matter.
            for (int r = 0; r < h->LsQry->recordCount(); ++r)
                bills << h->LsQry->valueAt(r, h->LsQry->fieldIndex(QStringLiteral("CKD"))).toString();
            const int row = bills.indexOf(QStringLiteral("CKD04"));
            // No note opens here: a modal show without a handler would fail the test.
            clicks += testsupport::clickCell(h->DBGridEh1, row, QStringLiteral("fdblProductQuantity")) ? 1 : 0;
            // The selected cell is painted in the read-only colour, away from its text.
            widgets::GridView *v = h->DBGridEh1->view();
            const QRect cellRect = v->visualRect(v->model()->index(row, h->DBGridEh1->currentColumn()));
            // Sampled before the bill number is clicked, since that click moves the current cell
            // away from the quantity column.
            selectedPaint = v->viewport()->grab().toImage().pixelColor(cellRect.left() + 3, cellRect.bottom() - 2);
            dlg.onModal([&](QWidget *note) {
                // The class name is enough to tell which window came up; returning 0 closes the
                // note's modal run without working in it.
                opened << note->metaObject()->className();
                return 0;
            });
            clicks += testsupport::clickCell(h->DBGridEh1, row, QStringLiteral("CKD")) ? 1 : 0;
            QTest::mouseClick(h->CountCancelBtn, Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(picker->HistoryBtn, Qt::LeftButton);
        bills.sort();
        QCOMPARE(bills, (QStringList{QStringLiteral("CKD01"), QStringLiteral("CKD04")}));
        QCOMPARE(clicks, 2);
        QCOMPARE(opened, QStringList{QStringLiteral("TMarket_DeliverGoods_DocuFrm")});
        // The $ notation puts blue first and red last, so DE, EB, EF becomes red EF, green EB,
        // blue DE in QColor.
        QCOMPARE(selectedPaint, QColor(0xEF, 0xEB, 0xDE)); // $DEEBEF
    }
};

TAVREL_TEST(ItemHistoryTest);
#include "ItemHistoryTest.moc"

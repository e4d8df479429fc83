// The undispatched process lists ("未派工列表") on PostgreSQL, driven with the mouse: the filter
// tree (each distinct trimmed text its own child), a child's filter kept by a root click, "全选",
// confirming with no tick, the job-number arrow opening the ticket preview, and the function menus
// of the two lists.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/production/DispatchFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace dispatchfixture;
using Kind = ScriptedDialogService::Kind;

// Opens each test that needs the database. It is a macro because QSKIP and QVERIFY2 return from
// the function they stand in, which a helper function could not do for its caller. The names it
// declares (sdb, con, session, dlg) stay in the test's scope: con refers into sdb, and the locals
// go in reverse order, so the dialogs and the session end before the scratch database. It expands
// to several statements, so it belongs at the top level of a void function, once per scope; the
// caller's semicolon ends the last declaration.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    RegisterProductionWindows();                                                                                       \
    ScriptedDialogService dlg

namespace {

// Three tickets: "中华" twice (once with blanks around it) and "华", whose name lies within the
// first; in-house rows of two processes and one outsourced row.
void seed(db::Connection &con)
{
    // The first two names differ only in their blanks, so grouping by untrimmed text would give
    // three customer children instead of two. The dates also repeat: 2025-03-01 on two tickets and
    // 2025-03-02 on one, which is what deliveryDate() counts.
    addTicket(con, QStringLiteral("GZD2501000001"), true, QStringLiteral("中华"), QStringLiteral("2025-03-01"));
    addTicket(con, QStringLiteral("GZD2501000002"), true, QStringLiteral(" 中华 "), QStringLiteral("2025-03-02"));
    addTicket(con, QStringLiteral("GZD2501000003"), true, QStringLiteral("华"), QStringLiteral("2025-03-01"));
    addProcess(con, QStringLiteral("gx"), QStringLiteral("GZD2501000001"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
    addProcess(con, QStringLiteral("gx"), QStringLiteral("GZD2501000002"), QStringLiteral("模切"), QStringLiteral("封面"), 100);
    addProcess(con, QStringLiteral("gx"), QStringLiteral("GZD2501000003"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
    // The trailing true makes this row an outsourced one. It is missing from the dispatch list and
    // its process branch, and it is the one seeded row for the outsourcing list.
    addProcess(con, QStringLiteral("gx"), QStringLiteral("GZD2501000003"), QStringLiteral("烫金"), QStringLiteral("封面"), 50, true);
}

// Captions of the direct children, in tree order. The item must not be null, so a caller passing
// the result of root() relies on that caption being present.
QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The click position comes from the item's rectangle in viewport coordinates; an item scrolled
    // out of sight would put that point outside the viewport.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Reads the rows the data set currently counts, by row index and in its own order, so a call
// before and after a click shows what the filter did. Values are trimmed because one seeded
// customer name carries blanks.
QStringList visible(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString().trimmed();
    return out;
}

// Matches the whole caption and gives nullptr when no top-level item has it. menus() uses that
// null as its answer; the other callers dereference the result directly.
QTreeWidgetItem *root(production::ProduceFilterTree *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

} // namespace

// The tests share one shape: build a database, hand dlg a handler for the next modal window, then
// call Pick, which opens the list and runs that handler. The handler only works the window and
// copies what it sees into locals; the checks follow after Pick returns, since QVERIFY and
// QCOMPARE leave by a plain return and cannot be used in a lambda that returns an int.
class UndispatchedListTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // The tree: equal customers once, "华" its own child after "中华"; a child filters, its root
    // keeps the filter; "全选" ticks the rows showing and the confirm hands them over.
    void treeFilterSelectAll()
    {
        PG_ENV;
        seed(con);
        QStringList customers, processes, afterChild, afterRoot, handed;
        QStringList roots;
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListing1Frm *>(w);
            // On a wrong window or a failed activation the handler gives up with -1. The lists it
            // should have filled stay empty, and the comparisons after Pick fail.
            if (!l || !testsupport::activate(l))
                return -1;
            for (int i = 0; i < l->LeftTrew->topLevelItemCount(); ++i)
                roots << l->LeftTrew->topLevelItem(i)->text(0);
            QTreeWidgetItem *byCustomer = root(l->LeftTrew, QStringLiteral("按客户名称过滤"));
            customers = childTexts(byCustomer);
            processes = childTexts(root(l->LeftTrew, QStringLiteral("按工序过滤")));
            byCustomer->setExpanded(true);
            for (int i = 0; i < byCustomer->childCount(); ++i)
                if (byCustomer->child(i)->text(0) == QStringLiteral("华"))
                    clickItem(l->LeftTrew, byCustomer->child(i));
            // Shows that the filter compares the whole name: a "contains" match on "华" would also
            // keep both "中华" rows and give three entries instead of one.
            afterChild = visible(*l->listQuery(), QStringLiteral("fstrCustomerName"));
            clickItem(l->LeftTrew, byCustomer);
            afterRoot = visible(*l->listQuery(), QStringLiteral("fstrCustomerName"));
            // Ticked only after filtering, so "全选" meets a list of one row. Ticks reaching beyond
            // the rows showing would hand over all three dispatch rows.
            QTest::mouseClick(l->CheckBox1, Qt::LeftButton);
            QTest::mouseClick(l->sbtn_print, Qt::LeftButton);
            return 1;
        });
        // The first argument names the registered list window, the second limits it to one process
        // (empty for no limit), and the callback receives the list's data with the ticked rows.
        const bool confirmed = TChoice_ArrangeWorkListingFrm::Pick(
            QStringLiteral("TChoice_ArrangeWorkListing1Frm"), QString(), [&](db::DataSet &rows, const QList<qint64> &ticked) {
                // The ticks arrive as bookmarks, not row numbers, so the data set has to be moved
                // to each one before value() reads the current row.
                for (qint64 b : ticked) {
                    rows.gotoBookmark(b);
                    handed << rows.value(QStringLiteral("GZD")).toString().trimmed();
                }
            });
        QVERIFY(confirmed);
        QCOMPARE(roots, (QStringList{"按工序过滤", "按客户名称过滤", "按机器过滤", "按工艺单号过滤", "按印件名称过滤", "按交货日期"}));
        // Both sides are sorted, so this checks which children exist and that none repeats, not
        // the order they stand in.
        customers.sort();
        QStringList expected{"中华", "华"};
        expected.sort();
        QCOMPARE(customers, expected);
        // "覆膜" occurs on two tickets but counts once, beside "模切"; the outsourced "烫金" is not in
        // this list.
        QCOMPARE(processes.size(), 2);
        QCOMPARE(afterChild, QStringList{QStringLiteral("华")});
        QCOMPARE(afterRoot, afterChild);
        QCOMPARE(handed, QStringList{QStringLiteral("GZD2501000003")});
    }

    // A delivery-date child keeps the rows due that day only.
    void deliveryDate()
    {
        PG_ENV;
        seed(con);
        QStringList dates, due;
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListingFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            QTreeWidgetItem *byDate = root(l->LeftTrew, QStringLiteral("按交货日期"));
            dates = childTexts(byDate);
            byDate->setExpanded(true);
            // Only month and day are looked for, so the rest of the caption's date format does not
            // matter.
            for (int i = 0; i < byDate->childCount(); ++i)
                if (byDate->child(i)->text(0).contains(QLatin1String("03-02")))
                    clickItem(l->LeftTrew, byDate->child(i));
            due = visible(*l->listQuery(), QStringLiteral("GZD"));
            l->close();
            return 0;
        });
        TChoice_ArrangeWorkListingFrm::Pick(QStringLiteral("TChoice_ArrangeWorkListing1Frm"), QString(), {});
        // Three tickets but two days, since the first and third are both due on 2025-03-01.
        QCOMPARE(dates.size(), 2);
        QCOMPARE(due, QStringList{QStringLiteral("GZD2501000002")});
    }

    // Confirming with nothing ticked still confirms, handing no row.
    void emptyConfirm()
    {
        PG_ENV;
        seed(con);
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListingFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            QTest::mouseClick(l->sbtn_print, Qt::LeftButton);
            return 1;
        });
        // Starts at -1 so that a callback that never ran can be told from one that ran with no
        // ticks. The outsourcing list does hold a seeded row, so the 0 comes from the missing tick
        // and not from an empty list.
        int handed = -1;
        const bool confirmed = TChoice_ArrangeWorkListingFrm::Pick(
            QStringLiteral("TChoice_ArrangeWorkListing2Frm"), QString(),
            [&](db::DataSet &, const QList<qint64> &ticked) { handed = int(ticked.size()); });
        QVERIFY(confirmed);
        QCOMPARE(handed, 0);
    }

    // The arrow at the left of the job number opens the ticket's preview; a click further right
    // only makes the row current. The job number shows its last six digits as a number.
    void previewArrow()
    {
        PG_ENV;
        seed(con);
        QStringList previewed;
        // A bare dialog stands in for the ticket preview. The test needs nothing from it but the
        // JobTicketNo property, which a plain QObject can carry as a dynamic one; were it never
        // set, the text read back would be empty and the prefix check would fail.
        RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
            return d;
        });
        QString shownText;
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListingFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            widgets::DataGrid *g = l->DBGridEh1;
            widgets::GridColumn *gzd = g->columnByField(QStringLiteral("GZD"));
            int column = -1;
            // The column is found by identity rather than by a fixed position, so moving the job
            // number in the grid does not break the test.
            for (int i = 0; i < g->columnCount(); ++i)
                if (g->column(i) == gzd)
                    column = i;
            widgets::GridView *v = g->view();
            // Model rows count from 0 and recNo() from 1, so a click on this second row is
            // expected to give "2".
            const QRect cell = v->visualRect(v->model()->index(1, column));
            shownText = v->model()->index(1, column).data().toString();
            // 40 pixels in lies past the arrow, while the later click at 6 pixels lands on it. The
            // plain click comes first, before a handler for the preview is set.
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
            previewed << QString::number(l->listQuery()->recNo());
            // Set from inside the list's own handler, because the preview opens as a second modal
            // window while the list is still up.
            dlg.onModal([&](QWidget *p) {
                previewed << p->property("JobTicketNo").toString();
                return 0;
            });
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
            l->close();
            return 0;
        });
        TChoice_ArrangeWorkListingFrm::Pick(QStringLiteral("TChoice_ArrangeWorkListing1Frm"), QString(), {});
        QCOMPARE(previewed.size(), 2);
        QCOMPARE(previewed.at(0), QStringLiteral("2"));
        // Only the shared prefix is checked; which of the three tickets stands in the second row
        // is left open.
        QVERIFY(previewed.at(1).startsWith(QLatin1String("GZD25010000")));
        // GZD2501000001 ends in 000001, which is shown as three blanks and the number 1.
        QVERIFY2(QRegularExpression(QStringLiteral("^   [123]$")).match(shownText).hasMatch(), qPrintable(shownText));
    }

    // The rows the lists show: the waiting rows of the open tickets only (neither a finished nor a
    // closed ticket's, nor a row already dispatched), in ticket, kind, part and row order, each with
    // the quantity the open notes plan for it (an audited note's lines left out).
    void listedRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QStringList>("rows");
        // Each entry reads ticket, process, part and planned quantity. G01 comes before G04
        // although G04 is added first, and within G01 the "dm" row precedes the "p" row and the
        // "gx" rows.
        const QStringList inHouse{"G01|菲林|封面|0", "G01|印刷|封面|0", "G01|覆膜|内页-1|0", "G01|覆膜|封面|50", "G04|模切|封面|0"};
        QTest::newRow("dispatch") << "TChoice_ArrangeWorkListing1Frm" << QString() << inHouse;
        // The leading blank is deliberate test input: the process still has to match "覆膜" and give
        // both lamination rows.
        QTest::newRow("dispatch, lamination") << "TChoice_ArrangeWorkListing1Frm" << QStringLiteral(" 覆膜")
                                              << QStringList{"G01|覆膜|内页-1|0", "G01|覆膜|封面|50"};
        // The printing row is added as "四色" but listed as "印刷", and it is the listed name that
        // selects it here.
        QTest::newRow("dispatch, printing") << "TChoice_ArrangeWorkListing1Frm" << QStringLiteral("印刷")
                                            << QStringList{"G01|印刷|封面|0"};
        QTest::newRow("outsourcing") << "TChoice_ArrangeWorkListing2Frm" << QString() << QStringList{"G01|烫金|封面|0"};
    }
    void listedRows()
    {
        QFETCH(QString, list);
        QFETCH(QString, process);
        QFETCH(QStringList, rows);
        PG_ENV;
        // Years of finished and closed tickets beside the open ones, each with waiting rows.
        addTicket(con, QStringLiteral("G04"), true, QStringLiteral("丁"));
        addTicket(con, QStringLiteral("G01"), true, QStringLiteral("甲"));
        // The false here and the trailing true on G03 take these two tickets out of the open ones.
        // Both get in-house and outsourced rows below, and none of those may appear in any
        // expected list.
        addTicket(con, QStringLiteral("G02"), false, QStringLiteral("乙"));
        addTicket(con, QStringLiteral("G03"), true, QStringLiteral("丙"), QStringLiteral("2025-03-01"), true);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G04"), QStringLiteral("模切"), QStringLiteral("封面"), 100);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"), QStringLiteral("内页-1"), 100);
        // The returned key is kept so that the note lines below can point at this very row; the
        // "内页-1" lamination row gets no lines and must stay at 0.
        const QString film = addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
        addProcess(con, QStringLiteral("p"), QStringLiteral("G01"), QStringLiteral("四色"), QStringLiteral("封面"), 1100);
        addProcess(con, QStringLiteral("dm"), QStringLiteral("G01"), QStringLiteral("菲林"), QStringLiteral("封面"), 4);
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("烫金"), QStringLiteral("封面"), 50, true);
        // The last true marks the row as already dispatched, so "裱纸" appears in no expected list.
        addProcess(con, QStringLiteral("gx"), QStringLiteral("G01"), QStringLiteral("裱纸"), QStringLiteral("封面"), 100, false, true);
        for (const QString &t : {QStringLiteral("G02"), QStringLiteral("G03")}) {
            addProcess(con, QStringLiteral("gx"), t, QStringLiteral("覆膜"), QStringLiteral("封面"), 100);
            addProcess(con, QStringLiteral("gx"), t, QStringLiteral("烫金"), QStringLiteral("封面"), 100, true);
            addProcess(con, QStringLiteral("p"), t, QStringLiteral("四色"), QStringLiteral("封面"), 100);
        }
        // Two open lines plan the lamination row, an audited one too.
        con.execute(QStringLiteral("insert into Scgl_SendWorkerMaster (SWK, fstr1, fbitIsCheck) values ('SWK1', '未定', 0), "
                                   "('SWK2', '已审核', 1)"));
        // All three lines name the same process row through fstrSrcKey. The open note SWK1 gives
        // 30 + 20 = 50, the quantity expected for that row; counting the audited SWK2 as well
        // would give 120.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstr4, fstrSrcKey, fdblPlanQuantity) "
                                   "values ('SWK1', 1, '覆膜', :k, 30), ('SWK1', 2, '覆膜', :k, 20), ('SWK2', 1, '覆膜', :k, 70)"),
                    {{QStringLiteral("k"), film}});
        QStringList shown;
        dlg.onModal([&](QWidget *w) {
            // Cast to the common base class, because the data rows open both the dispatch and the
            // outsourcing list through this one handler.
            auto *l = qobject_cast<TChoice_ArrangeWorkListingFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            db::DataSet &ds = *l->listQuery();
            for (int r = 0; r < ds.recordCount(); ++r) {
                auto at = [&](const char *field) { return ds.valueAt(r, ds.fieldIndex(QLatin1String(field))).toString().trimmed(); };
                shown << QStringList{at("GZD"), at("fstrGxName"), at("fstrBjName"), at("fdbl1")}.join(u'|');
            }
            l->close();
            return 0;
        });
        TChoice_ArrangeWorkListingFrm::Pick(list, process, {});
        QCOMPARE(shown, rows);
    }

    // The dispatch list's function menu offers the column settings only; the outsourcing list's
    // also print and export.
    void menus_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("printAndExport");
        QTest::newRow("dispatch") << "TChoice_ArrangeWorkListing1Frm" << false;
        QTest::newRow("outsourcing") << "TChoice_ArrangeWorkListing2Frm" << true;
    }
    void menus()
    {
        QFETCH(QString, list);
        QFETCH(bool, printAndExport);
        PG_ENV;
        seed(con);
        // The first three flags start at the opposite of what is expected, so a handler that never
        // reaches the menu makes the test fail instead of passing on its defaults.
        bool print = !printAndExport, out = !printAndExport, search = true, tree = false;
        dlg.onModal([&](QWidget *w) {
            auto *l = qobject_cast<TChoice_ArrangeWorkListingFrm *>(w);
            if (!l || !testsupport::activate(l))
                return -1;
            // QAction::isVisible() tells whether the action is offered at all, not whether it is
            // on screen, so the menu need not be opened.
            print = l->actPrint->isVisible();
            out = l->actOut->isVisible();
            search = l->actSearch->isVisible();
            tree = root(l->LeftTrew, QStringLiteral("按机器过滤")) != nullptr;
            l->close();
            return 0;
        });
        TChoice_ArrangeWorkListingFrm::Pick(list, QString(), {});
        QCOMPARE(print, printAndExport);
        QCOMPARE(out, printAndExport);
        QVERIFY(!search);
        QCOMPARE(tree, !printAndExport); // the machine root is the dispatch list's
    }
};

TAVREL_TEST(UndispatchedListTest);
#include "UndispatchedListTest.moc"

// The unreported output list and its prepared output report, driven as a person does: ticks and
// clicks in the grid, the report button, the operator picker, the confirm button; and the delete
// in the output report list, which gives the process back to the list.
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/DataGridModel.h"
#include "production/Manu_NoDumpOutputReport_ListUnt.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/Manu_QualityReport1_DocuUnt.h"
#include "production/ProduceFilterTree.h"
#include "tests/core/DocFixture.h"
#include "tests/production/RegistersFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace registersfixture;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

#define LIST_ON_PG()                                                                                                   \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    createTickets(con, QDate(2026, 1, 5));                                                                             \
    docfixture::Session session(con);                                                                                  \
    OpenItemTolerance = 1;                                                                                             \
    RegisterMasterDataWindows();                                                                                       \
    ScriptedDialogService dlg

int rowOf(const db::DataSet &rows, const QString &ticket)
{
    const int idx = rows.fieldIndex(QStringLiteral("GZD"));
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, idx).toString().trimmed() == ticket)
            return r;
    return -1;
}

QStringList tickets(const db::DataSet &rows)
{
    QStringList out;
    const int idx = rows.fieldIndex(QStringLiteral("GZD"));
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.valueAt(r, idx).toString().trimmed().right(3);
    return out;
}

// A click on the tick column ("V", the grid's first column) of a row.
bool clickTick(widgets::DataGrid *grid, int row)
{
    widgets::GridView *v = grid->view();
    const QModelIndex idx = v->model()->index(row, 0);
    QRect r = v->visualRect(idx);
    if (!r.isValid() || r.width() <= 0) {
        v = grid->frozenView();
        if (!v)
            return false;
        r = v->visualRect(v->model()->index(row, 0));
    }
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return grid->isTicked(row);
}

// The staff picker as the next modal window: the operator with this id is chosen.
void pickStaff(ScriptedDialogService &dlg, const QString &id)
{
    dlg.onModal([id](QWidget *w) {
        auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        if (!picker)
            return 0;
        picker->FormShow();
        return picker->dataSet()->locate(QStringLiteral("fstrClerkID"), id) ? int(QDialog::Accepted) : 0;
    });
}

void clickTreeItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}
} // namespace

class UnreportedOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    // Nothing ticked: "请选择工序" and no report. Rows ticked and the focus on another one: the
    // report is prepared from the focused row, proposing what is still unreported (10000 less
    // 6000) at the process item's rate; choosing operator 1 enables the box with 4000 in it.
    // Confirming stores the output, closes the report and reloads the list without the process.
    void reportTheFocusedRow()
    {
        LIST_ON_PG();
        TManu_NoDumpOutputReport_ListFrm w;
        QVERIFY(testsupport::activate(&w));
        db::DataSet &rows = *w.listQuery();
        QCOMPARE(tickets(rows), (QStringList{"045", "123"}));
        // The ticket column shows the number's last six digits without leading zeros.
        const int a = rowOf(rows, kTicketA);
        QCOMPARE(w.DBGridEh1->model()->index(a, w.DBGridEh1->columnIndex(w.DBGridEh1->columnByField(QStringLiteral("GZD"))))
                     .data()
                     .toString(),
                 QStringLiteral("   123"));

        QTest::mouseClick(w.sbtn_print, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{u8("请选择工序")});
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());

        const int b = rowOf(rows, kTicketB);
        QVERIFY(clickTick(w.DBGridEh1, b));
        QVERIFY(testsupport::clickCell(w.DBGridEh1, a, QStringLiteral("fstrGxName")));
        QVERIFY(!w.DBGridEh1->isTicked(a));
        QStringList seen;
        dlg.onModal([&](QWidget *win) {
            auto *r = qobject_cast<TManu_QualityReport1_DocuFrm *>(win);
            if (!r)
                return 0;
            r->FormShow();
            seen << r->GhEdt->text() << r->BjEdt->text() << r->GxEdt->text() << r->GxStyleEdt->text()
                 << r->DBEditEh13->text() << r->Label59->text() << r->DBNumberEditEh1->text() << r->QtyEdts[0]->text()
                 << r->RateEdts[0]->text() << r->WageEdts[0]->text();
            if (r->QtyEdts[0]->isEnabled() || r->GxEdt->isEnabled())
                return 0;
            pickStaff(dlg, QStringLiteral("002"));
            QTest::mouseClick(r->WorkerBtns[0], Qt::LeftButton);
            seen << r->WorkerNameEdts[0]->text() << r->QtyEdts[0]->text();
            if (!r->QtyEdts[0]->isEnabled())
                return 0;
            QTest::mouseClick(r->QdBtn, Qt::LeftButton);
            return r->result();
        });
        QTest::mouseClick(w.sbtn_print, Qt::LeftButton);
        QCOMPARE(seen, (QStringList{kTicketA, u8("盒身"), u8("模切"), u8("普通"), QStringLiteral("10000.0000"), u8("个"),
                                    QStringLiteral("500.0000"), QStringLiteral("4000.0000"), QStringLiteral("0.0200"),
                                    QStringLiteral("80.0000"), u8("李二"), QStringLiteral("4000.0000")}));
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), kTicketA), 10000.0);
        auto stored = con.exec(QStringLiteral("select fstrWorkerID, Fdblqty, Fdblwage, Fdblproductmoney from WorkerQty "
                                              "where FstrTeamID = :g and fstrWorkerID = '002'"),
                               {{QStringLiteral("g"), kTicketA}});
        QVERIFY(stored.next());
        QCOMPARE(stored.value(1).toDouble(), 4000.0);
        QCOMPARE(stored.value(2).toDouble(), 80.0);
        QCOMPARE(stored.value(3).toDouble(), 500.0);
        QCOMPARE(tickets(*w.listQuery()), QStringList{"045"});
        // The report's operator rows are empty for the next time.
        QVERIFY(TManu_NoDumpOutputReport_ListFrm::ReportForm()->WorkerIdEdts[0]->text().isEmpty());
    }

    // A cancelled report writes nothing and leaves the list as it was; typed keys do not reach
    // the operator box (only its picker fills it).
    void cancelledReportKeepsTheList()
    {
        LIST_ON_PG();
        TManu_NoDumpOutputReport_ListFrm w;
        QVERIFY(testsupport::activate(&w));
        const int b = rowOf(*w.listQuery(), kTicketB);
        QVERIFY(clickTick(w.DBGridEh1, b));
        QString typed;
        bool confirmedAfterCancel = true;
        dlg.onModal([&](QWidget *win) {
            auto *r = qobject_cast<TManu_QualityReport1_DocuFrm *>(win);
            if (!r)
                return 0;
            r->FormShow();
            testsupport::activate(r);
            r->WorkerIdEdts[0]->setFocus();
            testsupport::typeKeys(QStringLiteral("001"));
            typed = r->WorkerIdEdts[0]->text();
            QTest::mouseClick(r->cancelBtn, Qt::LeftButton);
            confirmedAfterCancel = r->confirmed();
            return r->result();
        });
        QTest::mouseClick(w.sbtn_print, Qt::LeftButton);
        QCOMPARE(typed, QString());
        QVERIFY(!confirmedAfterCancel);
        QCOMPARE(tickets(*w.listQuery()), (QStringList{"045", "123"}));
        auto n = con.exec(QStringLiteral("select count(*) from WorkerQty"));
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 1);
    }

    // The delivery date root keeps only the rows due on the chosen day.
    void deliveryDayFilter()
    {
        LIST_ON_PG();
        TManu_NoDumpOutputReport_ListFrm w;
        QVERIFY(testsupport::activate(&w));
        QTreeWidgetItem *dateRoot = nullptr;
        for (int i = 0; i < w.LeftTrew->topLevelItemCount(); ++i)
            if (w.LeftTrew->topLevelItem(i)->text(0) == u8("按交货日期"))
                dateRoot = w.LeftTrew->topLevelItem(i);
        QVERIFY(dateRoot);
        QCOMPARE(dateRoot->childCount(), 2);
        dateRoot->setExpanded(true);
        QTreeWidgetItem *day = nullptr;
        for (int i = 0; i < dateRoot->childCount(); ++i)
            if (dateRoot->child(i)->text(0).contains(QStringLiteral("01-25")))
                day = dateRoot->child(i);
        QVERIFY(day);
        clickTreeItem(w.LeftTrew, day);
        QCOMPARE(tickets(*w.listQuery()), QStringList{"045"});
        // Refresh turns the filter off.
        QTest::mouseClick(w.ExitBtn, Qt::LeftButton);
        QCOMPARE(tickets(*w.listQuery()), (QStringList{"045", "123"}));
    }

    // Deleting an output row in the output report list asks first; answered yes, the row goes
    // and the ticket's reported quantity follows at once, so the process is open again for the
    // quantity deleted. Answered no, nothing changes.
    void deleteGivesTheProcessBack()
    {
        LIST_ON_PG();
        addOutput(con, kTicketA, u8("盒身"), u8("模切"), 4000);
        {
            TManu_NoDumpOutputReport_ListFrm list;
            QVERIFY(testsupport::activate(&list));
            QCOMPARE(tickets(*list.listQuery()), QStringList{"045"});
        }
        TManu_OutputStatistics_ListRepFrm w;
        w.ListSQL = QStringLiteral("select * from WorkerQty where FstrTeamID = :g order by wwd");
        w.ListParams = {{QStringLiteral("g"), kTicketA}};
        QVERIFY(testsupport::activate(&w));
        db::DataSet &rows = *w.listQuery();
        QCOMPARE(rows.recordCount(), 2);
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 1, QStringLiteral("fstrWorkerName")));
        auto deleteByMenu = [&] {
            widgets::GridView *v = w.DBGridEh1->view();
            const QRect r = v->visualRect(v->model()->index(1, w.DBGridEh1->columnIndex(
                                                               w.DBGridEh1->columnByField(QStringLiteral("Fstrgx")))));
            QContextMenuEvent menu(QContextMenuEvent::Mouse, r.center(), v->viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(v->viewport(), &menu);
            QTRY_VERIFY(w.PopupMenu1->isVisible());
            w.PopupMenu1->setActiveAction(w.DelAct);
            QTest::keyClick(w.PopupMenu1, Qt::Key_Return);
        };
        dlg.answerYesNo(false);
        deleteByMenu();
        QCOMPARE(rows.recordCount(), 2);
        dlg.answerYesNo(true);
        deleteByMenu();
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList(2, u8("删除后要重新产量上报,确定删除吗")));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), kTicketA), 6000.0);

        TManu_NoDumpOutputReport_ListFrm list;
        QVERIFY(testsupport::activate(&list));
        const int a = rowOf(*list.listQuery(), kTicketA);
        QVERIFY(a >= 0);
        QCOMPARE(list.listQuery()->valueAt(a, list.listQuery()->fieldIndex(QStringLiteral("fdbl1"))).toDouble(), 6000.0);
    }
};

TAVREL_TEST(UnreportedOutputTest);
#include "UnreportedOutputTest.moc"

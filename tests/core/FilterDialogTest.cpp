/*
 * Runs the list filter dialog as a user would and checks what ends up in the list, in the saved
 * criteria and in the messages shown. The database tests build up in a fixed order: scratch
 * database, common connection, flt_list, then the list over it. The modal handler is scripted
 * before RunListFilter, because the call only returns once the dialog has been answered. Inside
 * the handler the test edits rows and presses OK, and afterwards it looks at the returned result,
 * the reopened query and the Sys_FormatBillBackup rows. The remaining tests need no database: they
 * fill the dialog with setCriteria and work its buttons, keys and caption bar directly.
 */
#include "core/CaptionBarSkin.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "tests/core/FilterFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCalendarWidget>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Makes the scratch database the program-wide connection for one scope. It is declared after the
// scratch database and before the list, so on the way out the list goes first, then the common
// connection is cleared, and only then does the database go.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// A list over the fixture table; the whole-number column is hidden.
struct ListFixture
{
    // The query is declared before the grid, so the grid is destroyed first and does not outlive
    // the data set it was given.
    db::Query query;
    widgets::DataGrid grid;
    ListFixture()
    {
        // No connection is passed here, so the tests set the common connection and create flt_list
        // before they build this fixture.
        OpenSQL(query, QStringLiteral("select * from flt_list order by fintID"));
        grid.setDataSet(&query);
        grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 100);
        grid.addColumn(QStringLiteral("fdblQty"), QStringLiteral("数量"), 60);
        grid.addColumn(QStringLiteral("fdatDate"), QStringLiteral("日期"), 80);
        // This is column index 3. It yields no criterion while hidden, and
        // wrongTypeLeavesTheListAndTellsWhy shows it to get one.
        grid.addColumn(QStringLiteral("fintNum"), QStringLiteral("号"), 40)->setVisible(false);
    }
};

// Sets a working row of the dialog the way the user types it; false when its check refused it.
bool setRow(TSyst_Filter_ListRepFrm *dlg, const QString &field, const QString &op, const QString &from,
            const QString &to = {})
{
    // Works on the dialog's own row set, where fstrColumnColor holds the operator, fstr1 the from
    // value and fstr2 the to value.
    db::DataSet *rows = dlg->FilterQry;
    // A field without a row also gives false, so a caller that expects a refusal should check the
    // notice as well.
    if (!rows->locate(QStringLiteral("fstrfieldName"), field))
        return false;
    rows->edit();
    rows->setValue(QStringLiteral("fstrColumnColor"), op);
    rows->setValue(QStringLiteral("fstr1"), from);
    rows->setValue(QStringLiteral("fstr2"), to);
    // Both conditions count: post must report success and the row must have left edit mode.
    return rows->post() && !rows->isEditing();
}

// Returns one user's stored criteria as text, sorted by field name so that the comparison does not
// depend on insertion order. The stored columns are shifted against the dialog's rows: here fstr1
// is the operator, fstr2 the from value and fstr3 the to value. An empty to value leaves a
// trailing blank, as in "fdblQty 大于 2 ".
QStringList savedRows(db::Connection &con, const QString &uid)
{
    QStringList out;
    db::Query q(&con, QStringLiteral("select fstrfieldName, fstr1, fstr2, fstr3 from Sys_FormatBillBackup "
                                     "where fstrUid = :u order by fstrfieldName"));
    q.setParam(QStringLiteral("u"), uid);
    for (q.open(); !q.eof(); q.next())
        out << QStringLiteral("%1 %2 %3 %4").arg(q.value(QStringLiteral("fstrfieldName")).toString(), q.value(QStringLiteral("fstr1")).toString(),
                                                 q.value(QStringLiteral("fstr2")).toString(), q.value(QStringLiteral("fstr3")).toString());
    return out;
}
} // namespace

// Each database test has a _data partner of the same name that adds the engine rows, so its body
// runs once for each of them. Such a test makes its own scratch database and shares no table
// contents with the others.
class FilterDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test row. Saved criteria are kept by user, so the tests look for their
    // results under "7".
    void init() { LoginUserId = QStringLiteral("7"); }
    void cleanup() { ResetLoginContext(); }

    void filterOpensTheListAndRemembersTheCriteria_data() { testsupport::addEngineRows(); }
    void filterOpensTheListAndRemembersTheCriteria()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        CreateFilterTable(sdb.con());
        // User 7's row spells the field in capitals to test the name match. User 8's row is on
        // fstrName, so a load that ignored the user would offer 等于 x in the first row.
        sdb.con().execute(QStringLiteral("insert into Sys_FormatBillBackup (fstrUid, fstrfieldName, fstr1, fstr2, fstr3) "
                                         "values ('7', 'FDBLQTY', '大于', '2', ''), ('8', 'fstrName', '等于', 'x', '')"));
        ListFixture list;
        QCOMPARE(list.query.recordCount(), 4);

        ScriptedDialogService dialogs;
        QStringList offered;
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            // The criteria are read before setRow changes them, so this records what the dialog
            // opened with.
            for (const FilterCriterion &c : dlg->criteria())
                offered << QStringLiteral("%1 %2 %3 %4 %5").arg(c.title, c.field, FilterTypeWord(c.type), c.op, c.from);
            // A lone quote as the value would break the statement if it were pasted into the SQL
            // text unescaped.
            setRow(dlg, QStringLiteral("fstrName"), QStringLiteral("不包含"), QStringLiteral("'"));
            dlg->BitBtn1Click();
            // Hands back the result the OK button produced, so a refused OK is not turned into an
            // accepted dialog by the script.
            return dlg->result();
        });
        // Of the four fixture rows, fintID < 4 drops row 4, 大于 2 drops row 3 with -1.0, and 不包含 '
        // drops O'Brien, which leaves row 2 with 2.5.
        const ListFilterResult r = RunListFilter(list.grid, QStringLiteral("flt_list"), QStringLiteral("fintID < 4"));
        // Visible columns only, in grid order, with the user's saved criterion (field names
        // match in any letter case; another user's rows do not count).
        QCOMPARE(offered, (QStringList{QStringLiteral("名称 fstrName ftstring  "), QStringLiteral("数量 fdblQty ftfloat 大于 2"),
                                       QStringLiteral("日期 fdatDate ftdatetime  ")}));
        QVERIFY(r.accepted && r.opened);
        // qty > 2 and not containing a quote, under the extra condition: "100% 纸" only.
        QCOMPARE(list.query.recordCount(), 1);
        QCOMPARE(list.query.value(QStringLiteral("fintID")).toInt(), 2);
        // The FDBLQTY row has been replaced by one in the grid's spelling, not joined by a second.
        // The date row was left empty and is not stored.
        QCOMPARE(savedRows(sdb.con(), QStringLiteral("7")),
                 (QStringList{QStringLiteral("fdblQty 大于 2 "), QStringLiteral("fstrName 不包含 ' ")}));
        QCOMPARE(savedRows(sdb.con(), QStringLiteral("8")), QStringList{QStringLiteral("fstrName 等于 x ")});

        // Another list that shows a field of the same name starts from the saved criterion.
        db::DataSet other;
        // This list lives in memory and has nothing in common with flt_list except the field name,
        // so a match can only come from that name and the user.
        other.addField(QStringLiteral("fstrName"), QMetaType::QString);
        other.open();
        widgets::DataGrid otherGrid;
        otherGrid.setDataSet(&other);
        otherGrid.addColumn(QStringLiteral("fstrName"), QStringLiteral("客户"), 80);
        const QList<FilterCriterion> again = PrepareFilterCriteria(otherGrid, LoginUserId);
        QCOMPARE(again.size(), 1);
        QCOMPARE(again[0].op, QStringLiteral("不包含"));
        QCOMPARE(again[0].from, QStringLiteral("'"));
    }

    void refusedRowKeepsTheDialogOpen_data() { testsupport::addEngineRows(); }
    void refusedRowKeepsTheDialogOpen()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        CreateFilterTable(sdb.con());
        ListFixture list;
        ScriptedDialogService dialogs;
        QString notice;
        // Starts at -1, which is neither Accepted nor Rejected, so a handler that did not run
        // cannot pass for a refused dialog.
        int result = -1;
        bool refused = false;
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            // A number column with 等于 and no value is what the row check turns down.
            refused = !setRow(dlg, QStringLiteral("fdblQty"), QStringLiteral("等于"), QString());
            // The notice is read straight after the refusal, before the OK click has a chance to
            // change it.
            notice = dlg->notice();
            dlg->BitBtn1Click();
            // This is the real check that OK did not accept. The handler returns Rejected by
            // itself on the next line, so r.accepted alone would not show it.
            result = dlg->result();
            return int(QDialog::Rejected); // the user gives up
        });
        const ListFilterResult r = RunListFilter(list.grid, QStringLiteral("flt_list"));
        QVERIFY(refused);
        QCOMPARE(notice, QStringLiteral("请输入数字"));
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!r.accepted);
        QCOMPARE(list.query.recordCount(), 4);
        QCOMPARE(savedRows(sdb.con(), QStringLiteral("7")), QStringList());
    }

    void wrongTypeLeavesTheListAndTellsWhy_data() { testsupport::addEngineRows(); }
    void wrongTypeLeavesTheListAndTellsWhy()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        CreateFilterTable(sdb.con());
        ListFixture list;
        // Has to happen before RunListFilter, since only visible columns become criteria.
        list.grid.column(3)->setVisible(true);
        ScriptedDialogService dialogs;
        dialogs.onModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            // A whole-number column passes the row check as text but is compared as a number.
            setRow(dlg, QStringLiteral("fintNum"), QStringLiteral("等于"), QStringLiteral("5'"));
            dlg->BitBtn1Click();
            return dlg->result();
        });
        const ListFilterResult r = RunListFilter(list.grid, QStringLiteral("flt_list"));
        QVERIFY(!r.accepted);
        // The filter failed before the list was touched: the query is still open with its four
        // rows.
        QCOMPARE(list.query.recordCount(), 4);
        // The message names the column by its title, 号, not by the field name fintNum.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("'号'：请输入数字")});
    }

    void allEmptyReopensOnlyWhenAsked_data() { testsupport::addEngineRows(); }
    void allEmptyReopensOnlyWhenAsked()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        CreateFilterTable(sdb.con());
        ListFixture list;
        ScriptedDialogService dialogs;
        // Presses OK without filling in a row. It is scripted anew before each run that uses it.
        auto accept = [](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            dlg->BitBtn1Click();
            return dlg->result();
        };
        dialogs.onModal(accept);
        // With false as the fourth argument and no criteria, the list is left alone and the extra
        // condition is not applied, hence still four rows.
        ListFilterResult r = RunListFilter(list.grid, QStringLiteral("flt_list"), QStringLiteral("fintID > 2"), false);
        QVERIFY(r.accepted && !r.opened);
        QCOMPARE(list.query.recordCount(), 4);
        dialogs.onModal(accept);
        // The same empty dialog with true reopens the list under the extra condition alone: fintID
        // > 2 leaves rows 3 and 4.
        r = RunListFilter(list.grid, QStringLiteral("flt_list"), QStringLiteral("fintID > 2"), true);
        QVERIFY(r.opened);
        QCOMPARE(list.query.recordCount(), 2);
        // An extra condition with values of its own runs with them bound; a name the criteria
        // use themselves is refused.
        dialogs.onModal(accept);
        r = RunListFilter(list.grid, QStringLiteral("flt_list"), QStringLiteral("fintID in (:x0, :x1)"), true,
                          {{QStringLiteral("x0"), 1}, {QStringLiteral("x1"), 3}});
        QVERIFY(r.opened);
        QCOMPARE(list.query.recordCount(), 2);
        // The digit 3 occurs in no table, field or parameter name used here, so finding it would
        // mean the value was written into the SQL. The value 1 could not serve, because x1
        // contains it.
        QVERIFY(!r.sql.contains(u'3'));
        dialogs.onModal([](QWidget *w) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(w);
            // A filled row is needed here: the criteria take the name flt0 only when there is a
            // value to bind, and that is the name the extra condition brings along.
            setRow(dlg, QStringLiteral("fstrName"), QStringLiteral("不包含"), QStringLiteral("x"));
            dlg->BitBtn1Click();
            return dlg->result();
        });
        r = RunListFilter(list.grid, QStringLiteral("flt_list"), QStringLiteral("fintID = :flt0"), true,
                          {{QStringLiteral("flt0"), 1}});
        QVERIFY(!r.accepted && !r.opened);
        // These are still rows 1 and 3 from the run before, so the refusal came before the query
        // was changed.
        QCOMPARE(list.query.recordCount(), 2);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("筛选条件的参数flt0重复"));
    }

    void valueButtonsFillTheRow()
    {
        // Gives ValueFromButtonClick a customer picker to open. The window is a bare dialog with a
        // data set, which is enough to deliver a value.
        RegisterWindow(QStringLiteral("TChoice_CustomerFrm"), WindowKind::Picker, [] {
            auto *w = new QDialog;
            // The dialog owns the data set, so it is freed with it and the handler can find it
            // with findChild.
            auto *ds = new db::DataSet(w);
            ds->addField(QStringLiteral("fstrCustomerName"), QMetaType::QString);
            ds->open();
            ds->appendRecord({QStringLiteral("某印刷厂")});
            ds->appendRecord({QStringLiteral("O'Neil纸业")});
            return static_cast<QWidget *>(w);
        });
        TSyst_Filter_ListRepFrm dlg;
        dlg.setCriteria({{QStringLiteral("客户名称"), QStringLiteral("fstrCustomerName"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("备注"), QStringLiteral("fstrMemo"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("日期"), QStringLiteral("fdatDate"), FilterType::DateTime, {}, {}, {}}});
        ScriptedDialogService dialogs;
        // The picker's current record gives the value, with "等于".
        dialogs.onModal([](QWidget *w) {
            // Moves to the second record, so that a dialog that took the first one would fail. The
            // quote in the name must arrive unchanged.
            w->findChild<db::DataSet *>()->last();
            return int(QDialog::Accepted);
        });
        QVERIFY(dlg.valueFromButtonVisible());
        QVERIFY(!dlg.valueToButtonVisible());
        dlg.ValueFromButtonClick();
        QCOMPARE(dlg.criteria()[0].op, QStringLiteral("等于"));
        QCOMPARE(dlg.criteria()[0].from, QStringLiteral("O'Neil纸业"));

        // A title without picker has no button.
        dlg.FilterQry->moveTo(1);
        QVERIFY(!dlg.valueFromButtonVisible());

        // Date rows: the chosen day into both values, then a later end with the value-to button.
        dlg.FilterQry->moveTo(2);
        QVERIFY(dlg.valueFromButtonVisible() && dlg.valueToButtonVisible());
        auto pick = [](QDate d) {
            // The day is captured by value because the returned handler runs after pick has ended.
            return [d](QWidget *w) {
                qobject_cast<TSyst_SelDateFrm *>(w)->MonthCalendar1->setSelectedDate(d);
                return int(QDialog::Accepted);
            };
        };
        dialogs.onModal(pick(QDate(2024, 3, 5)));
        dlg.ValueFromButtonClick();
        // After the first pick both values are 2024-03-05. Only the second click moves the end to
        // 2024-03-09, which proves that it leaves the start alone.
        dialogs.onModal(pick(QDate(2024, 3, 9)));
        dlg.ValueToButtonClick();
        dlg.FilterQry->post();
        const FilterCriterion c = dlg.criteria()[2];
        QCOMPARE(c.op, QStringLiteral("在范围内"));
        QCOMPARE(c.from, QStringLiteral("2024-03-05"));
        QCOMPARE(c.to, QStringLiteral("2024-03-09"));
        // The registry is program-wide, so the picker is taken out again for the tests that
        // follow.
        ClearWindowRegistry();
    }

    // The clerk moves through the rows with the arrow keys while a value cell's editor is open:
    // its "+" is the one of the row the editor stands on.
    void valueButtonsFollowTheArrowKeys()
    {
        TSyst_Filter_ListRepFrm dlg;
        dlg.setCriteria({{QStringLiteral("备注"), QStringLiteral("fstrMemo"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("客户名称"), QStringLiteral("fstrCustomerName"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("联系方式"), QStringLiteral("fstrPhone"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("日期"), QStringLiteral("fdatDate"), FilterType::DateTime, {}, {}, {}}});
        // The window has to be active, because plusShown counts an editor only when it has the
        // keyboard focus.
        QVERIFY(testsupport::activate(&dlg));
        // Counts the actions in the open editor, one for a shown "+". It gives -1 when there is no
        // focused editor, so a lost editor is not mistaken for a row without the button.
        auto plusShown = [&dlg]() -> int {
            const QLineEdit *e = dlg.SetDbGrid->editor();
            return e && e->hasFocus() ? int(e->actions().size()) : -1;
        };
        QVERIFY(testsupport::clickCell(dlg.SetDbGrid, 0, QStringLiteral("fstr1")));
        QCOMPARE(plusShown(), 0);
        // Values for rows 1 to 3: 客户名称 has a button, 联系方式 has none, 日期 has one. Row 0, 备注, was
        // checked before the loop.
        const int expected[] = {1, 0, 1};
        for (int row = 1; row <= 3; ++row) {
            testsupport::pressKey(Qt::Key_Down);
            QCOMPARE(dlg.FilterQry->currentRow(), row);
            QCOMPARE(plusShown(), expected[row - 1]);
        }
        // Two steps up lead from 日期 across 联系方式 to 客户名称, so the button must go away and come back
        // in this direction too.
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Up);
        QCOMPARE(dlg.FilterQry->currentRow(), 1);
        QCOMPARE(plusShown(), 1);
        dlg.close();
    }

    // The dialog has the skinned caption bar; its maximise button only widens it to the work
    // area at its left edge (top and height stay), and the second click puts it back.
    void captionBarWidensOnly()
    {
        const QRect area(0, 80, 1200, 700);
        // Replaces the work area with a fixed one, so the expected geometry does not depend on the
        // screen the test runs on.
        MaximizedFormArea = [area] { return area; };
        // The hook is global. The guard puts it back even when a failed check leaves the function
        // early.
        auto restore = qScopeGuard([] { MaximizedFormArea = nullptr; });
        TSyst_Filter_ListRepFrm dlg;
        // Left edge and width differ from the work area, and so do top and height, so each part of
        // the geometry shows whether it was changed.
        const QRect bounds(140, 160, 520, 360);
        dlg.setGeometry(bounds);
        QVERIFY(testsupport::activate(&dlg));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        auto *bar = dlg.findChild<widgets::CaptionBar *>();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->findChild<widgets::CaptionGlyph *>(QStringLiteral("CaptionGlyph"))->caption(), QStringLiteral("筛选"));
        auto *maxButton = bar->findChild<widgets::CaptionButton *>(QStringLiteral("MaxBtn"));
        QVERIFY(maxButton && maxButton->isVisible());
        QTest::mouseClick(maxButton, Qt::LeftButton, {}, QPoint(12, 12));
        // In numbers: 140, 160, 520 x 360 becomes 0, 160, 1200 x 360.
        QCOMPARE(dlg.geometry(), QRect(area.left(), bounds.top(), area.width(), bounds.height()));
        QTest::mouseClick(maxButton, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(dlg.geometry(), bounds);
        // Closing by the caption button counts as giving up, the same as a rejected dialog.
        QTest::mouseClick(bar->findChild<widgets::CaptionButton *>(QStringLiteral("CloseBtn")), Qt::LeftButton, {},
                          QPoint(12, 12));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // The operator column takes no typing, yet ↓ and ↑ move through the rows there too, the
    // operator chosen on a row staying as it was.
    void arrowKeysMoveInTheOperatorColumn()
    {
        TSyst_Filter_ListRepFrm dlg;
        dlg.setCriteria({{QStringLiteral("备注"), QStringLiteral("fstrMemo"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("客户名称"), QStringLiteral("fstrCustomerName"), FilterType::String, {}, {}, {}},
                         {QStringLiteral("联系方式"), QStringLiteral("fstrPhone"), FilterType::String, {}, {}, {}}});
        QVERIFY(testsupport::activate(&dlg));
        // Column 2 is the operator column. Its field name is taken from the grid because clickCell
        // wants a name.
        const QString op = dlg.SetDbGrid->column(2)->fieldName();
        QVERIFY(testsupport::clickCell(dlg.SetDbGrid, 0, op));
        for (int row = 1; row <= 2; ++row) {
            testsupport::pressKey(Qt::Key_Down);
            QCOMPARE(dlg.FilterQry->currentRow(), row);
            QCOMPARE(dlg.SetDbGrid->currentColumn(), 2);
        }
        testsupport::pressKey(Qt::Key_Down); // the last row stays
        QCOMPARE(dlg.FilterQry->currentRow(), 2);
        testsupport::pressKey(Qt::Key_Up);
        QCOMPARE(dlg.FilterQry->currentRow(), 1);
        QCOMPARE(dlg.SetDbGrid->currentColumn(), 2);
        // An arrow key that picked an entry from the operator list, instead of moving the row,
        // would leave an operator here.
        for (const FilterCriterion &c : dlg.criteria())
            QVERIFY2(c.op.isEmpty(), qPrintable(c.title + u':' + c.op));
        dlg.close();
    }

    // F2 in a date row's value cells opens the program's date dialog; the chosen day goes in with
    // "在范围内".
    void dateButtonOpensTheDateDialog()
    {
        TSyst_Filter_ListRepFrm dlg;
        dlg.setCriteria({{QStringLiteral("日期"), QStringLiteral("fdatDate"), FilterType::DateTime, {}, {}, {}}});
        QVERIFY(testsupport::activate(&dlg));
        ScriptedDialogService dialogs;
        QStringList opened;
        // Scripts one showing: it notes the class of the window that opened, then picks the day.
        auto pick = [&opened](QDate d) {
            return [&opened, d](QWidget *w) {
                opened << QString::fromLatin1(w->metaObject()->className());
                auto *dates = qobject_cast<TSyst_SelDateFrm *>(w);
                // Another window is rejected instead of used through a null pointer, and the
                // comparison of opened then shows its class name.
                if (!dates)
                    return int(QDialog::Rejected);
                dates->MonthCalendar1->setSelectedDate(d);
                return int(QDialog::Accepted);
            };
        };
        QVERIFY(testsupport::clickCell(dlg.SetDbGrid, 0, QStringLiteral("fstr1")));
        dialogs.onModal(pick(QDate(2024, 3, 5)));
        testsupport::pressKey(Qt::Key_F2);
        // Moves from the from cell to the to cell, so the second F2 sets the end of the range.
        testsupport::pressKey(Qt::Key_Right);
        dialogs.onModal(pick(QDate(2024, 3, 9)));
        testsupport::pressKey(Qt::Key_F2);
        QCOMPARE(opened, (QStringList{QStringLiteral("TSyst_SelDateFrm"), QStringLiteral("TSyst_SelDateFrm")}));
        // Alt+O in the cell's editor is the OK button, not an "o" in the value.
        testsupport::pressKey(Qt::Key_O, Qt::AltModifier);
        // Waits with the event loop running, as the key press need not have closed the dialog by
        // the time pressKey returns.
        QTRY_COMPARE(dlg.result(), int(QDialog::Accepted));
        const FilterCriterion c = dlg.criteria()[0];
        QCOMPARE(c.op, QStringLiteral("在范围内"));
        QCOMPARE(c.from, QStringLiteral("2024-03-05"));
        QCOMPARE(c.to, QStringLiteral("2024-03-09"));
    }
};

TAVREL_TEST(FilterDialogTest);
#include "FilterDialogTest.moc"

/*
 * Drives the job ticket window's process panel with mouse and keyboard and then reads the process
 * tables back through SQL to see what was stored. In the panel tests the PROCESS_ENV macro builds
 * a scratch PostgreSQL database, seeds a small catalogue, saves one ticket with one part and opens
 * it, and the test then ticks the part, clicks a process in the tree and fills the panel that
 * appears. The seeded prices, ids and quantities are shared input, so the expected texts and money
 * in many tests change with them. Messages are collected by a scripted dialog service and compared
 * by position or as the last one shown. The colour text cases need neither window nor database,
 * and the demo ticket test uses its own ready-filled database.
 */
#include "core/ColumnControl.h"
#include "core/MainWindowService.h"
#include "database/Schema.h"
#include "core/ProcessPanelControls.h"
#include "jobticket/BaseData_Color_DocuFrm.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketParts.h"
#include "jobticket/Manu_TicketProcess.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/core/DocFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Both the stored part row written by openTicket and the entry ticked in the part list carry this
// name, so the two cannot drift apart.
const QString Part = QStringLiteral("封面");

// The statements hold Chinese literals, so the bytes are decoded as UTF-8 before they reach the
// connection.
void exec(db::Connection &con, const char *sql)
{
    con.execute(QString::fromUtf8(sql));
}

// The catalogue: prepress group CTP出版 with a drop-down item, the printing group with an input,
// post-press 覆膜 (material and machine shown) with a two-choice drop-down and an input with a
// right caption and a hidden caption; one active price item for each, the post-press one
// outsourced, the printing one with a minimum charge.
void seedCatalogue(db::Connection &con)
{
    // The customer id comes back in the prepress test: the row's fstr10 is expected to be "C01-"
    // followed by the last four characters of the ticket number.
    exec(con, "insert into Customer (fstrCustomerID, fstrCustomerName) values ('C01', '华彩包装')");
    // fstr1 is the heading a process hangs under; its three values here give the three roots that
    // treeClicks counts. Row 99 is marked active like the others and shares the heading of 覆膜, so
    // its absence from the tree is a real exclusion. The '-1' pair on 覆膜 makes its material and
    // machine fields visible.
    exec(con, "insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc, fstr2, MachineIsShow) values "
              "('11', 'CTP出版', '印前', 1, null, null), ('20', '印刷', '印刷', 1, null, null), "
              "('31', '覆膜', '印后', 1, '-1', '-1'), ('99', '其它', '印后', 1, null, null)");
    // The first two digits of an id name the process the input belongs to. fintPos sets the order,
    // so 3102 comes before 3101 on the 覆膜 panel although its id is higher. captionIsShow decides
    // the stored text: 3101 with 0 gives "膜类:光膜", while 3102 with -1 drops its name and appends
    // the right caption, giving "12丝".
    exec(con, "insert into gxb (fstrgxid, fstrgxname, Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, Lblleft, "
              "Edtcaption, captionIsShow, fintPos, EdtName) values "
              "('1101', '网线', 60, 5, 80, 16, 40, 10, null, 0, 1, 'S1101'), "
              "('2001', '纸张', 60, 5, 80, 16, 40, 10, null, 0, 1, 'S2001'), "
              "('3101', '膜类', 60, 5, 80, 16, 40, 10, null, 0, 2, 'S3101'), "
              "('3102', '厚度', 200, 5, 50, 16, 40, 150, '丝', -1, 1, 'S3102')");
    // Six-digit ids are the choices of the input whose four digits they start with: one for 1101
    // and two for 3101.
    exec(con, "insert into gxb (fstrgxid, fstrgxname) values ('110101', '175线'), ('310101', '光膜'), ('310102', '哑膜')");
    // fdbl3 is the price and fdbl2 the minimum charge. With the ticket from openTicket these give
    // 16 plates x 20 = 320 for prepress, 2 x 50 = 100 raised to 150 for printing, and 2000 x 0.1 =
    // 200 for post-press. fstr4 '发外加工' is what turns on the outsourcing mark fbitfw.
    exec(con, "insert into gxprice (fstrGxName, fstrGxName2, fstrUnit, fbitSc, fstr3, fstr5, fdbl3, fbit5, fdbl2, fstr4) "
              "values ('CTP出版', 'CTP版', '张', 1, null, '张', 20, 0, 0, null), "
              "('印刷', '四色机', '千印', 1, '按千印', '千印', 50, 1, 150, null), "
              "('覆膜', '光膜覆膜', '张', 1, '按印张数', '张', 0.1, 0, 0, '发外加工')");
    // Two machines of different kinds, so a machine list that forgets to filter by
    // fstrMachineSortDH shows two rows instead of one.
    exec(con, "insert into SaleType (fstrMachinNo, fstrMachinName, fstrMachineSortDH) values "
              "('J1', '海德堡四色', '印刷设备'), ('J2', '切纸机', '印后设备')");
}

// The statement must contain the :g placeholder. A result without a row gives -1, which cannot be
// mistaken for an expected count of 0.
int count(db::Connection &con, const QString &sql, const QString &gzd)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Reads the first row alone and there is no ordering, so the condition should match a single row.
// Keys are lower-cased, which is why the tests look up "fdblcostmoney" whatever the spelling in
// the schema. Without a row the map is empty and a lookup reads as null, empty text or 0, so a
// check for null or zero needs a row count beside it.
QVariantMap row(db::Connection &con, const QString &sql, const QString &gzd)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    QVariantMap m;
    if (r.next())
        for (const QString &name : r.record().names())
            m.insert(name.toLower(), r.value(name));
    return m;
}

// Sends a real press and release rather than calling click(), so the event passes through the
// widget and a disabled button does not react.
void clickButton(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Takes the first item with exactly this text at any depth. A failed check in this helper returns
// from the helper alone: the test is marked as failed, but its next statements still run.
void clickTree(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QTreeWidgetItem *item = found.first();
    // An item under a collapsed parent has no visible rectangle to click. One level is enough for
    // a tree of headings and processes.
    if (item->parent())
        item->parent()->setExpanded(true);
    // Brings the item into the viewport first, since the click position is computed from where the
    // item is drawn.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// Selects the part by a click and ticks it with the space bar.
void tickPart(QListWidget *list, const QString &name)
{
    // The click makes the item current, which the space bar needs to act on it.
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    // Space toggles the box, so it is pressed only when the part is not yet ticked; a second call
    // for the same part leaves it ticked.
    if (found.first()->checkState() != Qt::Checked)
        QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(found.first()->checkState(), Qt::Checked);
}

// The run-time inputs may be plain edits or combo boxes. For an editable combo the inner line edit
// is the widget that takes the keys, so the click goes there. typeKeys receives no target, so this
// click is what decides where the text lands.
void typeInto(QWidget *w, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    QWidget *target = combo && combo->lineEdit() ? combo->lineEdit() : w;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(4, target->height() / 2));
    testsupport::typeKeys(text);
}

// Clicks the first row of the shared drop-down grid.
void pickFirst(TManu_TicketProcessPnl *p)
{
    // The grid is shared by several drop-downs whose columns differ, so the cell is addressed by
    // the name of whatever field comes first. The visibility check comes first so that a button
    // that opened nothing fails here and not on the rows of an earlier list.
    QVERIFY(p->sListGrd->isVisible());
    QVERIFY(testsupport::clickCell(p->sListGrd, 0, p->sListGrd->dataSet()->field(0)->name()));
}

// A double click on the cell of the grid's view, as a person opens a row.
void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    // The single click comes first because it makes the field's column current; the index below
    // takes its column from currentColumn() and would otherwise point at another cell.
    QVERIFY(testsupport::clickCell(grid, row, field));
    widgets::GridView *v = grid->view();
    const QModelIndex idx = v->model()->index(row, grid->currentColumn());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(idx).center());
}
} // namespace

// Has to be a macro: QSKIP and QVERIFY return from the function they stand in, and the objects
// must live until the test ends. It leaves con, dlg, w, no and p in the test's scope. The order
// matters, as the session and catalogue must exist before the window uses them, and locals are
// destroyed in reverse, so the window goes before the dialog service and the connection. The last
// check has no semicolon; the caller supplies it.
#define PROCESS_ENV                                                                                                    \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seedCatalogue(con);                                                                                                \
    ScriptedDialogService dlg;                                                                                         \
    TManu_Printing_DocuFrm w;                                                                                          \
    const QString no = openTicket(w, con, dlg);                                                                        \
    TManu_TicketProcessPnl *p = w.Process;                                                                             \
    Q_UNUSED(p);                                                                                                       \
    QVERIFY(testsupport::activate(&w))

namespace {
// A saved open ticket with one product line and a stored two-sided part: 2000 sheets, 100
// spoilage, 2 sheetwise sets of 4 colours.
QString openTicket(TManu_Printing_DocuFrm &w, db::Connection &con, ScriptedDialogService &dlg)
{
    // The ticket number is read straight after the append, because the part row inserted further
    // down needs it as its key before the ticket is saved.
    w.show();
    w.master()->append();
    const QString no = w.ticketNo();
    w.AddItmClick();
    db::DataSet &d = *w.detail();
    // Setting values needs the row in edit state; the guard covers the case that AddItmClick has
    // already left it there.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C01"));
    d.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("华彩包装"));
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fdblProductQuantity"), 1000);
    d.post();
    // The part is written by SQL, past the window. fdbl7 = 2 sets, two sides and fdbl6 = 4 colours
    // give the 2 x 2 x 4 = 16 plates that the prepress panel proposes, and fdblYsQty3 = 2000 is
    // the quantity the post-press panel proposes, without the 100 of spoilage.
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, Fdbl2, fstr5, fbit5, "
                               "fdbl6, fdbl7) values (:g, 1, :b, 2000, 100, '双面', 1, 4, 2)"),
                {{QStringLiteral("g"), no}, {QStringLiteral("b"), Part}});
    // The answer must be in place before the save, since a question would be asked from inside
    // that call.
    dlg.answerYesNo(true);
    w.SaveCommand();
    // Opens the saved ticket again so that the window reads the part row that was inserted behind
    // its back.
    w.OpenBill(no);
    return no;
}
} // namespace

// The class has no data members: each test sets up its own window, dialogs and ticket, so tests
// can be run singly or in another order.
class TicketProcessTest : public QObject
{
    Q_OBJECT
private slots:
    // The tree lists the active groups; a click needs a ticked, stored part; roots open nothing.
    void treeClicks()
    {
        PROCESS_ENV;
        QTreeWidget *tree = w.GxTree;
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("CTP出版"));
        QCOMPARE(tree->topLevelItem(2)->childCount(), 1); // "99" is never listed
        const int page = w.PageControl1->currentIndex();
        // No part is ticked yet. The click must give the message and also leave the page where it
        // was, so both are checked.
        clickTree(tree, QStringLiteral("覆膜"));
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("请选择部件列表中的部件"));
        QCOMPARE(w.PageControl1->currentIndex(), page);
        tickPart(w.PartChk, Part);
        // A heading is clicked with the part already ticked, so the unchanged message count shows
        // that it is ignored, not refused.
        clickTree(tree, QStringLiteral("印后"));
        QCOMPARE(dlg.texts(Kind::Message).size(), 1);
        QCOMPARE(w.PageControl1->currentIndex(), page);
        // Deletes the stored part while its tick stays in the list. The next click therefore
        // passes the "select a part" check and meets the second one, which asks for the part to be
        // saved; the two conditions have separate messages.
        con.execute(QStringLiteral("delete from WorkBillControlGx where GZD = :g"), {{QStringLiteral("g"), no}});
        clickTree(tree, QStringLiteral("覆膜"));
        QCOMPARE(dlg.texts(Kind::Message).value(1), QStringLiteral("请保存部件信息"));
    }

    // Prepress: the proposed item and unit, layout and plate count from the part; the add writes
    // the requirement, cost and item pairs; two adds within a second get distinct numbers; an
    // "旧" row carries no cost.
    void prepressRows()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("CTP出版"));
        // Page 2 holds the prepress rows, page 3 the printing rows and page 4 the post-press rows;
        // the other tests use the same indexes.
        QCOMPARE(w.PageControl1->currentIndex(), 2);
        QCOMPARE(p->Boxes->currentWidget(), p->yqcpnl);
        QCOMPARE(p->GxLbls->text(), QStringLiteral("CTP出版"));
        QCOMPARE(p->ComboBox24->text(), QStringLiteral("CTP版"));
        QCOMPARE(p->DBEditEh8->text(), QStringLiteral("2付正反版(4色)"));
        // 2 sets x 2 sides x 4 colours from the stored part.
        QCOMPARE(p->DBNumberEditEh1->text(), QStringLiteral("16"));
        // The price item takes no typing.
        typeInto(p->ComboBox24, QStringLiteral("x"));
        QCOMPARE(p->ComboBox24->text(), QStringLiteral("CTP版"));
        clickButton(p->ComboBox16Btn);
        QVERIFY(p->sListBox->isVisible());
        // Entry 0 of the list is "新" and entry 1 is "旧"; both are picked by position in this test.
        QTest::mouseClick(p->sListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                          p->sListBox->visualItemRect(p->sListBox->item(0)).center());
        QCOMPARE(p->ComboBox16->text(), QStringLiteral("新"));
        const QVector<TYbRunTimeControl *> items = processpanel::RunTimeControls(p->YqPnl);
        QCOMPARE(items.size(), 1);
        typeInto(items.at(0)->widget(), QStringLiteral("175线"));
        clickButton(p->sb2Btn);
        const QVariantMap r = row(con, QStringLiteral("select * from WorkBillDMGx where GZD = :g"), no);
        // The text is built from the price item, the count with its unit, the layout and then each
        // filled input as name:value with a space after it, so the trailing space belongs to the
        // expected result.
        QCOMPARE(r.value("fstr1").toString(), QStringLiteral("CTP版(16张) 2付正反版(4色) 网线:175线 "));
        // The part label carries the part's sides.
        QCOMPARE(r.value("fstrbj").toString(), Part + QStringLiteral("-双面"));
        QCOMPARE(r.value("fstr2").toString(), Part + QStringLiteral("-双面"));
        QCOMPARE(r.value("fstr10").toString(), QStringLiteral("C01-") + no.right(4));
        QCOMPARE(r.value("fdblcostqty").toDouble(), 16.0);
        // 16 plates at the seeded price of 20.
        QCOMPARE(r.value("fdblcostmoney").toDouble(), 320.0);
        // Inputs are stored as id=value besides the readable text. The ids let a reopened row put
        // each value back into its own input.
        QCOMPARE(r.value("fstritems").toString(), QStringLiteral("1101=175线"));
        QCOMPARE(r.value("fintorder").toInt(), 1);
        // The add empties the price item. It is not filled again before the second add, which is
        // expected to succeed all the same: a "旧" row may go without an item, while
        // prepressRefusals shows a "新" row being refused for it.
        QVERIFY(p->ComboBox24->text().isEmpty());
        // Second add at once, as "旧": a new number, no cost.
        clickButton(p->ComboBox16Btn);
        QTest::mouseClick(p->sListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                          p->sListBox->visualItemRect(p->sListBox->item(1)).center());
        clickButton(p->sb2Btn);
        // Counts distinct numbers and not rows, so two rows that were given the same fintOrder
        // would yield 1.
        QCOMPARE(count(con, QStringLiteral("select count(distinct fintOrder) from WorkBillDMGx where GZD = :g"), no), 2);
        const QVariantMap old = row(con, QStringLiteral("select * from WorkBillDMGx where GZD = :g and fstr8 = '旧'"), no);
        // The cost must be null, not 0. The count just above has already shown that a second row
        // exists, so the null does not come from an empty result.
        QVERIFY(old.value("fdblcostmoney").isNull());
        QCOMPARE(old.value("fbitfw").toInt(), 0);
    }

    void prepressRefusals()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("CTP出版"));
        // The field ignores typed letters but can be emptied with Backspace. "CTP版" has four
        // characters, so five presses clear it and the extra one does nothing.
        p->ComboBox24->setFocus();
        testsupport::pressKey(Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            testsupport::pressKey(Qt::Key_Backspace);
        QVERIFY(p->ComboBox24->text().isEmpty());
        // Choosing "新" matters here, because that is the kind of row for which an empty item is
        // refused.
        clickButton(p->ComboBox16Btn);
        QTest::mouseClick(p->sListBox->viewport(), Qt::LeftButton, Qt::NoModifier,
                          p->sListBox->visualItemRect(p->sListBox->item(0)).center());
        clickButton(p->sb2Btn);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("规格不为空"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillDMGx where GZD = :g"), no), 0);
    }

    // A part that carries its own machine (laid out by the calculator) gives it to the printing
    // rows: the printing panel opens with that machine, not empty.
    void printingTakesThePartsMachine()
    {
        PROCESS_ENV;
        TManu_TicketPartPanel *part = w.Parts->Panel;
        // The part's machine field is shown only while this box is ticked; the same click further
        // down hides it again.
        QTest::mouseClick(part->CheckBox1, Qt::LeftButton); // laid out by the calculator: its machine shows
        QVERIFY(part->DBEditEh7->isVisibleTo(part));
        part->DBEditEh7->setText(QStringLiteral("海德堡四色")); // the part's laid-out machine
        // The part ticked for the process rows (its tick alone, the panel keeps the part shown).
        const QList<QListWidgetItem *> parts = w.PartChk->findItems(Part, Qt::MatchExactly);
        QVERIFY(!parts.isEmpty());
        parts.first()->setCheckState(Qt::Checked);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        QCOMPARE(p->DBEditEh5->text(), QStringLiteral("海德堡四色"));
        // Without a machine of its own the part leaves the box empty.
        QTest::mouseClick(part->CheckBox1, Qt::LeftButton);
        QVERIFY(!part->DBEditEh7->isVisibleTo(part));
        // Goes to another process and back so that the printing panel is opened afresh and
        // proposes its values anew, instead of keeping the machine from the earlier visit.
        clickTree(w.GxTree, QStringLiteral("覆膜"));
        clickTree(w.GxTree, QStringLiteral("印刷"));
        QVERIFY(p->DBEditEh5->text().isEmpty());
    }

    // Printing: proposed item, the thousands rule, the remark; the minimum charge; required texts.
    void printingRows()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        QCOMPARE(w.PageControl1->currentIndex(), 3);
        QCOMPARE(p->ComboBox2->text(), QStringLiteral("四色机"));
        // The unit is a thousand impressions, so the box holds 2 and not a sheet count; the cost
        // below is worked out from this 2.
        QCOMPARE(p->ysQtyEdt->text(), QStringLiteral("2"));
        QCOMPARE(p->YsCostUnitLbl->text(), QStringLiteral("千印"));
        QCOMPARE(p->Memo4->toPlainText(), QStringLiteral("2付正反版"));
        // The machine drop-down offers the printing presses only.
        clickButton(p->MachineBtn);
        // J2 is post-press equipment and must be filtered out, which leaves J1 alone.
        QCOMPARE(p->sListGrd->dataSet()->recordCount(), 1);
        pickFirst(p);
        QCOMPARE(p->DBEditEh5->text(), QStringLiteral("海德堡四色"));
        typeInto(processpanel::RunTimeControls(p->ysGxPnl).at(0)->widget(), QStringLiteral("157g"));
        clickButton(p->SpeedButton2);
        QVariantMap r = row(con, QStringLiteral("select * from WorkBillPGx where GZD = :g"), no);
        QCOMPARE(r.value("fstrgy").toString(), QStringLiteral("四色机"));
        QCOMPARE(r.value("fstrjt").toString(), QStringLiteral("海德堡四色"));
        QCOMPARE(r.value("fstr4").toString(), QStringLiteral("纸张:157g "));
        QCOMPARE(r.value("fdblcostmoney").toDouble(), 150.0); // 2 x 50 raised to the minimum
        QCOMPARE(r.value("fstrbz").toString(), QStringLiteral("2付正反版"));
        // Now the item is empty: refused with the required text; the quantity likewise.
        clickButton(p->SpeedButton2);
        // The successful add above has cleared the item, so the same button now runs into the
        // required-text check.
        QCOMPARE(dlg.texts(Kind::Message).last(), GetRequiredMsg(QStringLiteral("印刷")));
        clickButton(p->ComboBox2Btn);
        pickFirst(p);
        QCOMPARE(p->ComboBox2->text(), QStringLiteral("四色机"));
        // The item is filled again first, so the empty quantity is the thing left to refuse.
        p->ysQtyEdt->clear();
        clickButton(p->SpeedButton2);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("印工不为空"));
        // The single row is the one from the first add; neither refusal wrote anything.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillPGx where GZD = :g"), no), 1);
    }

    // Post-press: material required while shown; hiding it is stored in the catalogue; the add
    // writes the outsourcing mark, money and items; reopen puts the values back by item and the
    // next add overwrites the same row, an emptied item leaving the later ones in place.
    void postPressRowsAndReopen()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("覆膜"));
        QCOMPARE(w.PageControl1->currentIndex(), 4);
        QCOMPARE(p->YhStyleEdt->text(), QStringLiteral("光膜覆膜"));
        // The part's 2000 sheets; its spoilage of 100 is not added.
        QCOMPARE(p->YhCostQtyEdt->text(), QStringLiteral("2000"));
        QCOMPARE(p->YhCostUnitEdt->text(), QStringLiteral("张"));
        QVERIFY(p->MatNameEdt->isVisibleTo(p->YhCPnl));
        // The material field is visible and still empty, so the add must stop. Once the field is
        // hidden below, the same button works without a material.
        clickButton(p->SpeedButton8);
        QCOMPARE(dlg.texts(Kind::Message).last(), GetRequiredMsg(QStringLiteral("材料")));
        // The caption of the menu entry is set when the menu is about to show. Emitting the signal
        // runs that step without opening a popup, which would wait for input.
        emit p->YhMenu->aboutToShow();
        QCOMPARE(p->ShowMaterialItm->text(), QStringLiteral("隐藏材料"));
        p->ShowMaterialItm->trigger();
        QVERIFY(!p->MatNameEdt->isVisibleTo(p->YhCPnl));
        // The choice is kept in the catalogue and not just in the window: fstr2 of process 31 goes
        // from '-1' to '0', so it holds for later tickets as well.
        auto r0 = con.exec(QStringLiteral("select fstr2 from gxb where fstrgxid = '31'"));
        QVERIFY(r0.next());
        QCOMPARE(r0.value(0).toString(), QStringLiteral("0"));
        const QVector<TYbRunTimeControl *> items = processpanel::RunTimeControls(p->GxPnl);
        QCOMPARE(items.size(), 2);
        // 3102 comes first because its fintPos is 1 and that of 3101 is 2.
        QCOMPARE(items.at(0)->ItemId, QStringLiteral("3102"));
        typeInto(items.at(0)->widget(), QStringLiteral("12"));
        typeInto(items.at(1)->widget(), QStringLiteral("光膜"));
        typeInto(p->DBEditEh17, QStringLiteral("覆膜机"));
        clickButton(p->SpeedButton8);
        QVariantMap r = row(con, QStringLiteral("select * from WorkbillGx where GZD = :g"), no);
        // "12丝" has no name because 3102 hides it and shows its right caption, while 3101 prints
        // its name and has no right caption.
        QCOMPARE(r.value("fstrgxmemo1").toString(), QStringLiteral("12丝 膜类:光膜 "));
        QCOMPARE(r.value("fbitfw").toInt(), 1);
        // 2000 sheets at 0.1.
        QCOMPARE(r.value("fdblcostmoney").toDouble(), 200.0);
        QCOMPARE(r.value("fstrmemo").toString(), QStringLiteral("覆膜机"));
        QCOMPARE(r.value("fstr3").toString(), Part + QStringLiteral("-双面"));
        QVERIFY(p->GxLbls->text().isEmpty());

        doubleClickCell(w.PostGrd, 0, QStringLiteral("fstrGx"));
        QCOMPARE(p->GxLbls->text(), QStringLiteral("覆膜"));
        // PostEditRow holds the fintid of the row being edited, and it decides whether the next
        // add overwrites that row or inserts a new one.
        QCOMPARE(p->PostEditRow, r.value("fintid").toLongLong());
        const QVector<TYbRunTimeControl *> again = processpanel::RunTimeControls(p->GxPnl);
        QCOMPARE(again.at(0)->text(), QStringLiteral("12"));
        QCOMPARE(again.at(1)->text(), QStringLiteral("光膜"));
        QCOMPARE(p->YhCostPriceEdt->text(), QStringLiteral("0.1"));
        // Empty the first item and add again: the same row, the second value kept.
        again.at(0)->setText(QString());
        clickButton(p->SpeedButton8);
        // Still one row: the add went to the reopened row.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g"), no), 1);
        r = row(con, QStringLiteral("select * from WorkbillGx where GZD = :g"), no);
        QCOMPARE(r.value("fstrgxmemo1").toString(), QStringLiteral("膜类:光膜 "));
        // The emptied input leaves no pair behind. Since the remaining value is keyed by 3101 and
        // not by its position, it does not slide into the place of 3102.
        QCOMPARE(r.value("fstritems").toString(), QStringLiteral("3101=光膜"));
        // Back to 0 after the add, so a further add creates a new row instead of overwriting this
        // one.
        QCOMPARE(p->PostEditRow, 0);
    }

    // "调整位置" and "保存格式" store the layout; without the catalogue right they are refused.
    void layoutNeedsTheRight()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("CTP出版"));
        // A bare widget plays the main window; the right is looked up through the action with this
        // object name.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Base_AllBaseSetAct"));
        right->setEnabled(false);
        SetMainWindow(&main);
        QAction *save = p->YqMenu->findChild<QAction *>(QStringLiteral("YqMenuSaveItm"));
        QVERIFY(save);
        TYbRunTimeControl *c = processpanel::RunTimeControls(p->YqPnl).at(0);
        // Moves the input away from its seeded place at 60, 5. The refused save must leave 60 in
        // the catalogue, and the allowed one must write 90 and 30 without a second move.
        c->widget()->move(90, 30);
        save->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有修改工序资料的权限"));
        auto r = con.exec(QStringLiteral("select Edtleft from gxb where fstrgxid = '1101'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 60);
        right->setEnabled(true);
        // The right is given both as the enabled state and as the "granted" property before the
        // save is tried again.
        right->setProperty("granted", true);
        save->trigger();
        // The widget is a local, so it is withdrawn as main window before it goes out of scope;
        // otherwise the service would keep a pointer to a destroyed object.
        SetMainWindow(nullptr);
        auto r2 = con.exec(QStringLiteral("select Edtleft, Edttop from gxb where fstrgxid = '1101'"));
        QVERIFY(r2.next());
        QCOMPARE(r2.value(0).toInt(), 90);
        QCOMPARE(r2.value(1).toInt(), 30);
    }

    // A finished ticket: the adds are refused with nothing written, "新 增" does nothing, a pick
    // on a real row gives the message and keeps the list open.
    void finishedTicketRefuses()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '已审核', fbitIsCheck = 1 where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        // Opens the ticket again so that the window itself knows the finished state;
        // closedMeanwhile covers the case where it does not.
        w.OpenBill(no);
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        clickButton(p->SpeedButton2);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        clickTree(w.GxTree, QStringLiteral("覆膜"));
        clickButton(p->SpeedButton8);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        clickTree(w.GxTree, QStringLiteral("CTP出版"));
        clickButton(p->sb2Btn);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        w.PreGrd->findChild<QAction *>(QStringLiteral("PreGrdAddItm"))->trigger();
        // Counted after "新 增" has been triggered, so the pick below is measured on its own and
        // must add exactly one message.
        const int shown = dlg.texts(Kind::Message).size();
        clickButton(p->ComboBox24Btn);
        pickFirst(p);
        QCOMPARE(dlg.texts(Kind::Message).size(), shown + 1);
        QVERIFY(p->sListGrd->isVisible());
        // One check over all three tables covers the three refused adds as well as the "新 增" on
        // the prepress grid.
        for (const char *t : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where GZD = :g").arg(QLatin1String(t)), no), 0);
    }

    // "新 增" appends a blank row with the next number; reopening it deletes it; a row with
    // content but no part is kept with the message.
    void blankRows()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        w.PostGrd->findChild<QAction *>(QStringLiteral("PostGrdAddItm"))->trigger();
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g"), no), 1);
        QCOMPARE(row(con, QStringLiteral("select fstr3 from WorkbillGx where GZD = :g"), no).value("fstr3").toString(),
                 QStringLiteral("成品"));
        // Taking the part away makes the row count as blank. The update bypasses the dataset, so
        // the refresh below is needed before the row is opened.
        con.execute(QStringLiteral("update WorkbillGx set fstrBj = null where GZD = :g"), {{QStringLiteral("g"), no}});
        w.PostQry->refresh();
        // fstr3 "成品" is the row default of a post-press row without a part: still blank.
        w.PageControl1->setCurrentIndex(4);
        // Opening a blank row removes it, hence the count of 0 that follows.
        doubleClickCell(w.PostGrd, 0, QStringLiteral("fstrGx"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :g"), no), 0);
        w.PrintGrd->findChild<QAction *>(QStringLiteral("PrintGrdAddItm"))->trigger();
        // With a price item the row has content, so opening it must not delete it although the
        // part is missing; the message and the unchanged count of 1 show both.
        con.execute(QStringLiteral("update WorkBillPGx set Fstrgy = '四色机' where GZD = :g"), {{QStringLiteral("g"), no}});
        w.PrintQry->refresh();
        w.PageControl1->setCurrentIndex(3);
        doubleClickCell(w.PrintGrd, 0, QStringLiteral("Fstrgy"));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请选择部件列表中的部件"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillPGx where GZD = :g"), no), 1);
    }

    // The pick lists of the post-press and prepress price items, the proof list.
    void pickLists()
    {
        PROCESS_ENV;
        // One row that should be offered and two that should not: '子工序' names a parent item in
        // fstr2, and '停用' is inactive. Together with the seeded 光膜覆膜 that makes 2 entries.
        con.execute(QStringLiteral("insert into gxprice (fstrGxName, fstrGxName2, fbitSc, fstr2, fstr3, fstr5, fdbl3) values "
                                   "('覆膜', '亮膜', 1, null, '按长度', '米', 0.3), ('覆膜', '子工序', 1, '光膜覆膜', null, null, 1), "
                                   "('覆膜', '停用', 0, null, null, null, 1)"));
        // The proof text stands on a different ticket, so the list has to collect its entries
        // across tickets.
        con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstr2) values ('OTHER', 1, '客户样')"));
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("覆膜"));
        clickButton(p->YhStyleBtn);
        db::DataSet *list = p->sListGrd->dataSet();
        QCOMPARE(list->recordCount(), 2); // active items of the process without a parent item
        // The row is searched by name, so the test does not depend on the order of the list.
        QVERIFY(list->locate(QStringLiteral("fstrGxName2"), QStringLiteral("亮膜")));
        QVERIFY(testsupport::clickCell(p->sListGrd, list->currentRow(), QStringLiteral("fstrGxName2")));
        QCOMPARE(p->YhStyleEdt->text(), QStringLiteral("亮膜"));
        // The price item is stored with the unit 米, yet under the rule 按长度 the quantity box is
        // labelled cm.
        QCOMPARE(p->YhCostUnitEdt->text(), QStringLiteral("cm"));
        QCOMPARE(p->YhCostPriceEdt->text(), QStringLiteral("0.3"));
        QVERIFY(!p->sListGrd->isVisible());
        clickTree(w.GxTree, QStringLiteral("印刷"));
        clickButton(p->ComboBox8Btn);
        pickFirst(p);
        QCOMPARE(p->ComboBox8->text(), QStringLiteral("客户样"));
    }

    // Each row fixes one joining rule. "+" adds the spot colour to its side's sequence and "|"
    // separates two sides that both have text. A spot colour without a sequence gets the prefix
    // "专色:". A side that is not ticked adds nothing even when its fields are filled, and a ticked
    // but empty front leaves no leading "|".
    void colourText_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("frontSeq");
        QTest::addColumn<QString>("frontSpot");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("backSeq");
        QTest::addColumn<QString>("backSpot");
        QTest::addColumn<QString>("text");
        QTest::newRow("both sides") << true << "CMYK" << "金" << true << "K" << "" << "CMYK+金|K";
        QTest::newRow("back only") << false << "CMYK" << "" << true << "K" << "银" << "K+银";
        QTest::newRow("spot alone") << true << "" << "金" << false << "K" << "" << "专色:金";
        QTest::newRow("back spot after nothing") << true << "" << "" << true << "" << "银" << "专色:银";
        QTest::newRow("nothing ticked") << false << "CMYK" << "金" << false << "K" << "银" << "";
    }
    // Calls the text builder directly, so these cases also run where there is no PostgreSQL
    // server.
    void colourText()
    {
        QFETCH(bool, front);
        QFETCH(QString, frontSeq);
        QFETCH(QString, frontSpot);
        QFETCH(bool, back);
        QFETCH(QString, backSeq);
        QFETCH(QString, backSpot);
        QFETCH(QString, text);
        QCOMPARE(BuildColourText(front, frontSeq, frontSpot, back, backSeq, backSpot), text);
    }

    // The colour button opens the colour dialog; its built text becomes the front colours.
    void colourButton()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        // Must be installed before the button is clicked, because the modal dialog runs inside
        // that click. The return value stands for the dialog's result; a window of another type is
        // rejected.
        dlg.onModal([](QWidget *win) {
            auto *c = qobject_cast<TBaseData_Color_DocuFrm *>(win);
            if (!c || !testsupport::activate(c))
                return int(QDialog::Rejected);
            typeInto(c->Edit3, QStringLiteral("CMYK"));
            typeInto(c->Edit2, QStringLiteral("金"));
            // Ticks the back side. The front is not clicked, yet its colours are expected in the
            // text, so it has to be ticked when the dialog opens.
            QTest::mouseClick(c->CheckBox2, Qt::LeftButton);
            typeInto(c->Edit5, QStringLiteral("K"));
            QTest::mouseClick(c->BuildBtn, Qt::LeftButton);
            // The result is read before the dialog is hidden, so what is handed back is what the
            // build button left and not an effect of closing.
            const int result = c->result();
            c->hide();
            return result;
        });
        clickButton(p->ColorBtn);
        QCOMPARE(p->DBEditEh16->text(), QStringLiteral("CMYK+金|K"));
    }

    // The ticket closed by another user after it was opened: the add is refused inside its
    // transaction and nothing is written.
    void closedMeanwhile()
    {
        PROCESS_ENV;
        tickPart(w.PartChk, Part);
        clickTree(w.GxTree, QStringLiteral("印刷"));
        // Changes the status after the window has loaded the ticket and does not open it again.
        // The window still believes the ticket is open, so the refusal has to come from the state
        // in the database at the moment of the add.
        con.execute(QStringLiteral("update WorkBillMaster set fstrStatus = '已审核' where GZD = :g"), {{QStringLiteral("g"), no}});
        clickButton(p->SpeedButton2);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillPGx where GZD = :g"), no), 0);
    }

    // Every list of the drop-down grid runs on the shipped schema.
    void pickListStatements()
    {
        PROCESS_ENV;
        // The rows do not matter here: running each statement with its own parameters shows that
        // its tables and columns exist in the migrated schema.
        for (int tag : {1, 3, 4, 6, 9, 10, 11, 12, 13}) {
            const jobticket::PickList list = jobticket::PickListOf(tag, QStringLiteral("覆膜"));
            QVERIFY2(!list.sql.isEmpty(), qPrintable(QString::number(tag)));
            auto r = con.exec(list.sql, list.params);
            Q_UNUSED(r);
        }
        QCOMPARE(jobticket::PrintingMachines(con), QStringList{QStringLiteral("海德堡四色")});
        // Tag 2 has no list, and an empty statement is how PickListOf says so; callers have to
        // check for it before running the query.
        QVERIFY(jobticket::PickListOf(2, QString()).sql.isEmpty());
    }

    // The demo company: the open ticket's laminating row reopens with its film and thickness in
    // their items, and its panel shows the material and machine fields the catalogue asks for.
    void demoTicket()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // PROCESS_ENV is not used because this test needs the demo data and a ticket that is
        // already stored there, not the seeded catalogue.
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        ScriptedDialogService dlg;
        TManu_Printing_DocuFrm w;
        w.show();
        w.OpenBill(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000002")));
        QVERIFY(testsupport::activate(&w));
        TManu_TicketProcessPnl *p = w.Process;
        tickPart(w.PartChk, QStringLiteral("标签"));
        clickTree(w.GxTree, QStringLiteral("覆膜"));
        QCOMPARE(processpanel::RunTimeControls(p->GxPnl).size(), 3);
        QVERIFY(p->MatNameEdt->isVisibleTo(p->YhCPnl));
        QVERIFY(p->DBEditEh17->isVisibleTo(p->YhCPnl));
        QVERIFY(w.PostQry->locate(QStringLiteral("fstrGx"), QStringLiteral("覆膜")));
        // The locate above has made the laminating row current, so its row number is taken from
        // the dataset and not assumed to be 0.
        doubleClickCell(w.PostGrd, w.PostQry->currentRow(), QStringLiteral("fstrGx"));
        const QVector<TYbRunTimeControl *> items = processpanel::RunTimeControls(p->GxPnl);
        QCOMPARE(items.at(0)->text(), QStringLiteral("哑膜"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("1.2"));
        // The third input has no stored value and must stay empty rather than take over a
        // neighbour's.
        QVERIFY(items.at(2)->text().isEmpty());
        QCOMPARE(p->DBEditEh17->text(), QStringLiteral("覆膜机"));
        QCOMPARE(p->YhCostPriceEdt->text(), QStringLiteral("0.3"));
        // A printing price item for each cost rule.
        auto r = con.exec(QStringLiteral("select count(distinct fstr3) from gxprice where fstr3 in ('按印张数', '按产品数', "
                                         "'按千印(<3000)', '按千印', '按长度', '按印次', '按每付(5000)分摊')"));
        QVERIFY(r.next());
        // The query names seven rules and counts the distinct ones found, so 7 means that none is
        // missing.
        QCOMPARE(r.value(0).toInt(), 7);
    }
};

TAVREL_TEST(TicketProcessTest);
#include "TicketProcessTest.moc"

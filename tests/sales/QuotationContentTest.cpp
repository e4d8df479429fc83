// The quotation content editor on PostgreSQL, opened through the content button of a quotation
// line and typed into as a person does: parts added, saved (outsourced and in house, with their
// required boxes and default processes), renamed, deleted and copied, OK writing the line's
// summary and amounts, a closed quotation shown read-only; the database checked after each.
#include "core/ColumnControl.h"
#include "core/LoginContext.h"
#include "core/Syst_SelCusUnt.h"
#include "database/Schema.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_Technics.h"
#include "masterdata/Choice_SelStyle.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/MaterialDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/ContentEditorDriving.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHash>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace orderfixture;
using namespace contentdriving;

// A macro because QSKIP and QVERIFY2 must leave the test itself, and because the objects must live
// until its end. It works on the demo data and opens no window: many tests change prices, the line
// or options first, and the window has to load after that. The missing last semicolon is written
// by the caller.
#define CONTENT_ENV                                                                                                    \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                          \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// Both numbers are worked out by demoNo() from the same day offset and differ in the serial alone.
// Most tests write to the open one; the audited one serves the read-only test.
const QString kOpen = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002"));   // open, line 1: 1000 瓦楞纸箱
const QString kClosed = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001")); // audited, line 1 holds the part 盒身

// Matches the whole name, so "封面" does not find a longer name that contains it. Null means that
// the part is not listed, which the tests use to prove a rename or a delete.
QListWidgetItem *listItem(Editor &e, const QString &name)
{
    const auto found = e.CheckListBox1->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks the part's name in the list (which ticks it).
void clickPart(Editor &e, const QString &name)
{
    // A failed check here leaves this helper and not the test: the row is marked failed, but the
    // caller runs on. The click goes to the viewport because an item view takes its mouse events
    // there, and the item's rectangle is in viewport coordinates.
    QListWidgetItem *item = listItem(e, name);
    QVERIFY2(item, qPrintable(name));
    QTest::mouseClick(e.CheckListBox1->viewport(), Qt::LeftButton, {}, e.CheckListBox1->visualItemRect(item).center());
}

// Opens the widget's context menu and clicks the item.
void chooseFromMenu(QWidget *target, const QString &item)
{
    const QPoint at(4, 4);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // sendEvent() delivers at once, so the menu is expected as the active popup on the next line.
    // This works as long as the widget pops its menu up without waiting for a choice.
    QApplication::sendEvent(target, &ev);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no context menu");
    QAction *chosen = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == item)
            chosen = a;
    // A missing item and a disabled one fail alike, so a menu that is wrongly greyed out is
    // noticed here and not as a click without effect.
    QVERIFY2(chosen && chosen->isEnabled(), qPrintable(item));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// Answers the next name prompt with `name` (and the "内容相同" box).
void answerName(ScriptedDialogService &dlg, const QString &name, bool same = false)
{
    // Scripted before the prompt opens, so the values are captured by copy: the handler runs after
    // this function has returned. A window of another type is answered with 0.
    dlg.onModal([name, same](QWidget *win) {
        auto *f = qobject_cast<TSyst_SelCusFrm *>(win);
        if (!f)
            return 0;
        testsupport::activate(f);
        typeInto(f->NamesEdt, name);
        // The box is clicked when it is shown and differs from the wanted state, since a click
        // toggles it. The click lands 5 pixels from the left, on the tick itself, because the
        // middle of a wide check box may be empty space.
        if (f->CheckBox1->isVisible() && f->CheckBox1->isChecked() != same)
            QTest::mouseClick(f->CheckBox1, Qt::LeftButton, {}, QPoint(5, f->CheckBox1->height() / 2));
        // The result is read after the OK click and handed on as the modal answer. The prompt is
        // hidden in either case, whether or not the click closed it.
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        const int r = f->result();
        f->hide();
        return r;
    });
}

// Fills the boxes an offset part needs to be saved.
void fillOffset(Editor &e)
{
    // These are the boxes that requiredBoxes() empties one at a time, except for the quantity,
    // which adding the part fills from the line. The tests depend on the figures: 1000 press
    // sheets is the base of the amounts they expect, such as 1000 x 0.02 x 90 % = 18.
    typeInto(e.KlLenEdt, QStringLiteral("787"));
    typeInto(e.KlWidEdt, QStringLiteral("1092"));
    typeInto(e.KlQtyEdt, QStringLiteral("300"));
    typeInto(e.PwidEdt, QStringLiteral("52"));
    typeInto(e.PlenEdt, QStringLiteral("37"));
    typeInto(e.PqtyEdt, QStringLiteral("1000"));
    typeInto(e.Pedt, QStringLiteral("1"));
}

int rows(db::Connection &con, const QString &where, const QVariantMap &p = {})
{
    // Counts process rows. The condition is pasted into the statement and its values are bound
    // through p, so names in the condition must match the keys of the map.
    return count(con, QStringLiteral("select count(*) from BJDYqGx where ") + where, p);
}

int parts(db::Connection &con, const QString &where, const QVariantMap &p = {})
{
    // The counterpart of rows() for the part records. A part has one record here, and its process
    // rows are kept in the other table under the part's name with the side added.
    return count(con, QStringLiteral("select count(*) from BJDControlGx where ") + where, p);
}

QVariant value(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    // Gives the first column of the first row. An empty result is an invalid QVariant, which reads
    // as 0 or as an empty text, so a caller that must tell the two apart has to check more.
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0) : QVariant();
}
// The grid row (dataset row) of the first process row of that process, -1 when none.
int rowOf(Editor &e, const QString &process)
{
    // Reads by row number, so the editor's current row stays where it is. The name is trimmed
    // before it is compared, and the first match wins.
    const int f = e.PQry->fieldIndex(QStringLiteral("fstrGx"));
    for (int r = 0; r < e.PQry->recordCount(); ++r)
        if (e.PQry->valueAt(r, f).toString().trimmed() == process)
            return r;
    return -1;
}

// Clicks the item in the open price-item list.
void clickItem(Editor &e, const QString &item)
{
    // The list must already be open: the item's rectangle is taken from its layout on screen.
    const auto found = e.ItemLst->findItems(item, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(item));
    QTest::mouseClick(e.ItemLst->viewport(), Qt::LeftButton, {}, e.ItemLst->visualItemRect(found.first()).center());
}

// Two processes every part gets (no cuts of their own), each with one price item at 1 a sheet.
void automaticProcesses(db::Connection &con)
{
    // Switches the automatic mark fbit4 off on the existing items first, so a saved part gets
    // these two processes and no others. fdbl1 = 0 ties them to no number of cuts. The three price
    // columns hold the same 1, so the amount does not depend on which of them is used: 1000 sheets
    // give 1000, and 900 at a class of 90 %.
    con.execute(QStringLiteral(
        "update gxprice set fbit4 = 0; "
        "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fbitYb, fbitNYb, "
        "fbit4, fdbl1, fdblPrice, fdblPrice1, fdblPrice2) values "
        "('95', '自动甲', '自动甲一', 'ZA', '张', '按印张数量', '', '', 1, 1, 1, 0, 1, 1, 1), "
        "('96', '自动乙', '自动乙一', 'ZB', '张', '按印张数量', '', '', 1, 1, 1, 0, 1, 1, 1)"));
}
} // namespace

// Most tests prepare the demo data by SQL, open a quotation and hand inEditor() a lambda that
// works in the modal content editor. After it returns they compare the dialog texts, the quotation
// line and the tables. What is needed after the editor has gone is copied out inside the lambda. A
// failed check in a lambda leaves the lambda alone, so the checks after it still run.
class QuotationContentTest : public QObject
{
    Q_OBJECT
private slots:
    // The options are global; they are emptied after each data row so that one row's business type
    // or markup does not change the next row's figures.
    void cleanup() { OptionList.clear(); }

    // A line of quantity 0 does not open the editor.
    void quantityZeroRefused()
    {
        CONTENT_ENV;
        // Set before OpenBill, so that the window loads the line with quantity 0.
        con.execute(QStringLiteral("update BGJDetail set fdblProductQuantity = 0 where BGJ = :b"), {{"b", kOpen}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("Fstr2")));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("'数量'不能为空")});
        // The message alone would not prove the refusal: this shows that no modal window, and so
        // no editor, came up after it.
        QVERIFY(dlg.texts(Kind::Modal).isEmpty());
    }

    // "封面" added twice is one item and one word; a name with "-" is refused.
    void addingParts()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("封面"));
            QCOMPARE(e.SelectedPart(), QStringLiteral("封面"));
            // The line's defaults: its quantity and size.
            QCOMPARE(e.ProductEdt->text(), QStringLiteral("1000"));
            QCOMPARE(e.StyleEdt->text(), QStringLiteral("400*300*250"));
            // Leaves a figure that differs from the default, so the second add can be seen to act:
            // it selects the existing item again and brings the quantity back to 1000.
            typeInto(e.ProductEdt, QStringLiteral("800"));
            addPart(e, QStringLiteral("封面"));
            QCOMPARE(e.CheckListBox1->count(), 1);
            QCOMPARE(e.ProductEdt->text(), QStringLiteral("1000"));
            // The refused name leaves the list at one item and, as the last count on bjmemo shows,
            // does not get into the word list either.
            addPart(e, QStringLiteral("封-面"));
            QCOMPARE(e.CheckListBox1->count(), 1);
        });
        // The lambda clicks neither OK nor cancel, so the editor ends as rejected.
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("不能输入\"-\"")});
        // bjmemo keeps the part names as words to choose from. Adding "封面" twice must leave one
        // word there.
        QCOMPARE(count(con, QStringLiteral("select count(*) from bjmemo where fstrmemo = '封面'")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from bjmemo where fstrmemo like '%-%'")), 0);
        // Adding writes no part record.
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
    }

    // Figures typed before the part is added stay: 保存部件 first asks for a part; "+" then keeps
    // every box typed or picked (paper, sizes, sheets, colours, 放张) over the line's defaults,
    // which fill only the boxes left alone; the saved part holds what was typed.
    void typedBeforeAddingStays()
    {
        CONTENT_ENV;
        // The paper button opens the material picker, which this registration makes available;
        // without a window to open, the handler below would have nothing to drive.
        RegisterMasterDataWindows();
        const QString paper = QStringLiteral("ZZ0004");
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QStringList lost;
        QString quantity, paperId;
        inEditor(w, dlg, [&](Editor &e) {
            // The name is typed and not yet added, so no part is selected while the boxes below
            // are filled.
            typeInto(e.ComboBox18, QStringLiteral("内页"));
            // Picks as a person does: show the picker so that its rows can be clicked, find the
            // paper, click its row, press OK. A wrong window or a missing paper returns Rejected,
            // and the check on the paper's number then fails.
            dlg.onModal([&](QWidget *win) {
                auto *picker = qobject_cast<TChoice_SelProductFrm *>(win);
                if (!picker)
                    return int(QDialog::Rejected);
                picker->show();
                if (!picker->SelProductQry->locate(QStringLiteral("fstrProductID"), paper))
                    return int(QDialog::Rejected);
                testsupport::clickCell(picker->SelGrd, picker->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
            QTest::mouseClick(e.PaperBtn, Qt::LeftButton);
            QVERIFY(testsupport::activate(&e));
            typeInto(e.YsColorEdt, QStringLiteral("4"));
            typeInto(e.YsZsEdt, QStringLiteral("1"));
            fillOffset(e);
            typeInto(e.FzEdt, QStringLiteral("150"));
            // The first save, with no part selected: it must ask for a part and leave the typed
            // figures alone. Its message is the one expected at the end.
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            // Takes the visible boxes that hold a text. Empty ones are left out because the line's
            // defaults may fill them when the part is added.
            QHash<QString, QString> before;
            for (QLineEdit *box : e.PartPnl->findChildren<QLineEdit *>())
                if (!box->text().isEmpty() && box->isVisible())
                    before.insert(box->objectName(), box->text());
            // The paper's name must be among the remembered boxes. If the pick had failed, the
            // comparison below would pass without having tested the paper.
            QVERIFY(before.contains(QStringLiteral("DBEditEh3")));
            QTest::mouseClick(e.SpeedButton3, Qt::LeftButton);
            QCOMPARE(e.SelectedPart(), QStringLiteral("内页"));
            // Differences are collected as "box:before>after" and compared once at the end, so a
            // failure names every lost box and not the first one alone.
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                const QString now = e.PartPnl->findChild<QLineEdit *>(it.key())->text();
                if (now != it.value())
                    lost << it.key() + u':' + it.value() + u'>' + now;
            }
            quantity = e.ProductEdt->text();
            paperId = e.PaperId;
            QTest::mouseClick(e.Button5, Qt::LeftButton);
        });
        QCOMPARE(lost, QStringList());
        QCOMPARE(quantity, QStringLiteral("1000")); // left alone: the line's quantity
        QCOMPARE(paperId, paper);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("请选择部件")});
        // Shows which column each box is stored in: KlLenEdt 787 in fdblMatQty3 and KlWidEdt 1092
        // in fdblMatQty4, but PwidEdt 52 in fdblMatQty2 and PlenEdt 37 in fdblMatQty1. The
        // spoilage 150 is Fdbl2, the defaulted quantity 1000 is fdbl3, and the 4 and 1 typed at
        // first are fdblYsQty1 and fdblYsQty2.
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '内页' and fstrMatId = :p and fdblYsQty1 = 4 and fdblYsQty2 = 1 "
                                           "and Fdbl2 = 150 and fdblMatQty3 = 787 and fdblMatQty4 = 1092 and fdblMatQty2 = 52 "
                                           "and fdblMatQty1 = 37 and fdbl3 = 1000"),
                       {{"b", kOpen}, {"p", paper}}),
                 1);
    }

    // An outsourced part: its record and one row "发外加工" of cost x quantity.
    void outsourcedPart()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("礼盒"));
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            QVERIFY(e.DBNumberEditEh4->isVisible());
            // Saved first without a cost: the message about the empty cost comes, and the box can
            // then be filled and the part saved. The single message expected below shows that the
            // second save went through.
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            typeInto(e.DBNumberEditEh4, QStringLiteral("0.35"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
        });
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("'加工费用'不能为空")});
        const QVariantMap k{{"b", kOpen}};
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBjdXh = '1' and fstrBj = '礼盒' and fbit3 = 1 and fdbl8 = 0.35"), k), 1);
        // The cost 0.35 x 1000 pieces = 350 is stored as a quantity of 350 at price 1, with the
        // formula and its figures as texts beside it. The row's key is the part name, a hyphen and
        // the side, here "礼盒-双面".
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '发外加工' and fdblMoney = 350 and fdblQty = 350 and fdblPrice = 1 "
                                          "and fstr1 = '按加工费用*产品数' and fstr3 = '[按加工费用0.35*产品数1000]' "
                                          "and fstrBj = '礼盒-双面'"),
                      k),
                 1);
    }

    // The required boxes of an in-house offset part, in order; the booklet question.
    void requiredBoxes_data()
    {
        // One row for each box that must be filled, with the object name the test looks it up by
        // and the message that names the box.
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << "ProductEdt" << "'印件数量'不能为空";
        QTest::newRow("length box") << "KlWidEdt" << "'开料尺寸宽'不能为空";
        QTest::newRow("width box") << "KlLenEdt" << "'开料尺寸长'不能为空";
        QTest::newRow("material sheets") << "KlQtyEdt" << "'开料数'不能为空";
        QTest::newRow("press width") << "PwidEdt" << "'上机尺寸宽'不能为空";
        QTest::newRow("press length") << "PlenEdt" << "'上机尺寸长'不能为空";
        QTest::newRow("press sheets") << "PqtyEdt" << "'印张数'不能为空";
        QTest::newRow("number-up") << "Pedt" << "'拼版数'不能为空";
    }
    void requiredBoxes()
    {
        QFETCH(QString, cleared);
        QFETCH(QString, message);
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            // The part is made complete first and one box is then emptied, so the expected message
            // can come from that box alone.
            addPart(e, QStringLiteral("内页"));
            fillOffset(e);
            auto *box = e.findChild<QLineEdit *>(cleared);
            QVERIFY(box);
            typeInto(box, QString());
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            // The refusal also puts the cursor into the box at fault. This is checked while the
            // editor is open, since the focus is gone once it closes.
            QCOMPARE(QApplication::focusWidget(), box);
        });
        // Compares the first message and reads an empty text when there was none, so a missing
        // refusal fails as a normal difference.
        QCOMPARE(dlg.texts(Kind::Message).value(0), message);
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
    }

    // A booklet of 6 pages asks before it is saved; no writes nothing.
    void bookletOfSixPages()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("内页"));
            fillOffset(e);
            // The booklet tick brings the page box into view; the pages cannot be typed before it.
            QTest::mouseClick(e.CheckBox1, Qt::LeftButton, {}, QPoint(5, e.CheckBox1->height() / 2));
            QVERIFY(e.PsEdt->isVisible());
            typeInto(e.PsEdt, QStringLiteral("6"));
            // The no is scripted for the save with 6 pages. The save with 8 pages follows with no
            // new answer, and the single question expected below shows that it did not ask.
            dlg.answerYesNo(false);
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
            typeInto(e.PsEdt, QStringLiteral("8"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
        });
        QCOMPARE(dlg.texts(Kind::YesNo), QStringList{QStringLiteral("不能装订,确定继续吗?")});
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fbitYb = 1 and fdblYsQty4 = 8"), {{"b", kOpen}}), 1);
    }

    // An automatic process whose items carry the cuts 2 and 4 comes with the second item on a
    // part of 4 cuts, and not at all on a part of 3 cuts.
    void defaultProcesses_data()
    {
        // "added" serves as the expected count for two queries: 1 when the item for the cuts
        // exists, 0 when no item fits.
        QTest::addColumn<QString>("cuts");
        QTest::addColumn<int>("added");
        QTest::newRow("4 cuts") << "4" << 1;
        QTest::newRow("3 cuts") << "3" << 0;
    }
    void defaultProcesses()
    {
        QFETCH(QString, cuts);
        QFETCH(int, added);
        CONTENT_ENV;
        // One process with two price items. fdbl1 holds the cuts each is meant for, 2 and 4, and
        // fbit4 marks them as automatic. The prices 0.01 and 0.02 tell in the amount which item
        // was taken.
        con.execute(QStringLiteral(
            "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fbitYb, fbitNYb, "
            "fbit4, fdbl1, fdblPrice, fdblPrice1, fdblPrice2) values "
            "('00', '开料', '对开', 'KL2', '张', '按印张数量', '', '按开料数', 1, 1, 1, 2, 0.01, 0.01, 0.01), "
            "('00', '开料', '四开', 'KL4', '张', '按印张数量', '', '按开料数', 1, 1, 1, 4, 0.02, 0.02, 0.02)"));
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            fillOffset(e);
            typeInto(e.KsEdt, cuts);
            QTest::mouseClick(e.Button5, Qt::LeftButton);
        });
        const QVariantMap k{{"b", kOpen}};
        // The part is saved in both cases: a process that does not fit is left out without
        // stopping the save.
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '面纸'"), k), 1);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '开料'"), k), added);
        // 1000 press sheets x 0.02 x the customer class's 90 %; the cost basis: the material sheets.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '开料' and FstrStyle = '四开' and fstrBj = '面纸-双面' "
                                          "and fdblQty = 1000 and fdblMoney = 18 "
                                          "and fdbl4 = (select fdblMatQty5 from BJDControlGx where BGJ = :b and fstrBj = '面纸')"),
                      k),
                 added);
    }

    // Rename moves the rows keyed "封面-双面"; a "-" in the new name is refused.
    void renamePart()
    {
        CONTENT_ENV;
        const QVariantMap k{{"b", kOpen}};
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("封面"));
            // An outsourced part is the shortest way to a process row: a cost is enough to save
            // it, and it yields one row whose key must move with the name.
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            typeInto(e.DBNumberEditEh4, QStringLiteral("0.2"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj = '封面-双面'"), k), 1);
            // Each answer is scripted just before the menu item that opens its prompt. The first
            // rename is refused for the hyphen, so the second still starts from "封面".
            answerName(dlg, QStringLiteral("封-二"));
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("修改部件"));
            answerName(dlg, QStringLiteral("封二"));
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("修改部件"));
            QVERIFY(listItem(e, QStringLiteral("封二")));
            QVERIFY(!listItem(e, QStringLiteral("封面")));
        });
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("不能输入\"-\"")});
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '封二'"), k), 1);
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '封面'"), k), 0);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj = '封二-双面'"), k), 1);
        // Looks for anything that begins with the old name, so a row left under another side would
        // be found too.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj like '封面%'"), k), 0);
    }

    // What is typed for a part and not saved stays with it while other parts are added, shown
    // and removed: each part shows again what was typed for it.
    void typedFiguresStayWithTheirPart()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            // A picture of the whole panel: every visible box as "name=text", sorted so that the
            // order in which the boxes are found does not matter. Comparing two pictures catches a
            // change in any visible box.
            const auto shown = [&e] {
                QStringList texts;
                for (QLineEdit *box : e.PartPnl->findChildren<QLineEdit *>())
                    if (box->isVisible())
                        texts << box->objectName() + u'=' + box->text();
                texts.sort();
                return texts;
            };
            addPart(e, QStringLiteral("封面"));
            typeInto(e.YsColorEdt, QStringLiteral("4"));
            typeInto(e.YsZsEdt, QStringLiteral("1"));
            fillOffset(e);
            typeInto(e.FzEdt, QStringLiteral("150"));
            // Nothing is saved in this test, so what comes back later can only have been kept by
            // the editor itself.
            const QStringList cover = shown();
            addPart(e, QStringLiteral("内页"));
            // The new part must not take over the 300 sheets typed for the cover.
            QCOMPARE(e.KlQtyEdt->text() == QLatin1String("300"), false);
            typeInto(e.FzEdt, QStringLiteral("60"));
            const QStringList inner = shown();
            // A third part is added with nothing typed for it and is removed again below. Both the
            // add and the delete change the list, and the figures of the other two must still go
            // to the right part afterwards.
            addPart(e, QStringLiteral("插页"));
            clickPart(e, QStringLiteral("封面"));
            QCOMPARE(shown(), cover);
            clickPart(e, QStringLiteral("插页"));
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("删除部件"));
            QVERIFY(!listItem(e, QStringLiteral("插页")));
            clickPart(e, QStringLiteral("内页"));
            QCOMPARE(shown(), inner);
            clickPart(e, QStringLiteral("封面"));
            QCOMPARE(shown(), cover);
        });
    }

    // The part-name box opens its list of words on F2, as on Alt+Down.
    void partNameListKeys_data()
    {
        // The key and its modifier travel as plain integers and are turned back into Qt's types in
        // the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void partNameListKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        bool opened = false;
        inEditor(w, dlg, [&](Editor &e) {
            // The word list must hold something, or opening it would prove nothing.
            QVERIFY(e.ComboBox18->count() > 0);
            QTest::mouseClick(e.ComboBox18->lineEdit(), Qt::LeftButton);
            QVERIFY(e.ComboBox18->hasFocus() || e.ComboBox18->lineEdit()->hasFocus());
            testsupport::pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // The popup may come up after the key event has been handled, so the test waits for
            // it, for up to two seconds.
            opened = QTest::qWaitFor([&e] { return e.ComboBox18->view()->isVisible(); }, 2000);
            // An open popup holds the keyboard and the mouse, so it is closed before the editor is
            // left.
            e.ComboBox18->hidePopup();
        });
        QVERIFY(opened);
    }

    // Delete takes the part's record and rows; copy '1' takes record and rows, '0' the record.
    void deleteAndCopy()
    {
        CONTENT_ENV;
        const QVariantMap k{{"b", kOpen}};
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("封面"));
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            typeInto(e.DBNumberEditEh4, QStringLiteral("0.2"));
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            // The box "内容相同" decides how much is copied: ticked, the part comes with its process
            // rows; unticked, with its record alone. The third copy uses a name that is already
            // listed and is refused, so three parts remain.
            answerName(dlg, QStringLiteral("封底"), true);
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("复制部件"));
            answerName(dlg, QStringLiteral("插页"), false);
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("复制部件"));
            answerName(dlg, QStringLiteral("封底"), false);
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("复制部件"));
            QCOMPARE(e.CheckListBox1->count(), 3);
            QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '封底' and fdbl8 = 0.2 and fbit3 = 1"), k), 1);
            // 0.2 x 1000 = 200: the copied row keeps the amount under the new part's key.
            QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj = '封底-双面' and fstrGx = '发外加工' and fdblMoney = 200"), k), 1);
            QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '插页'"), k), 1);
            QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj like '插页%'"), k), 0);
            // The delete works on the selected part, so the source is selected first. Its copies
            // must survive it.
            clickPart(e, QStringLiteral("封面"));
            chooseFromMenu(e.CheckListBox1->viewport(), QStringLiteral("删除部件"));
            QVERIFY(!listItem(e, QStringLiteral("封面")));
        });
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("名称相同")});
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '封面'"), k), 0);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj like '封面%'"), k), 0);
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), k), 2);
        // The copied row follows the line's last row.
        QCOMPARE(value(con, QStringLiteral("select FintOrder from BJDYqGx where BGJ = :b and fstrBj = '封底-双面'"), k).toInt(), 2);
    }

    // OK under "商务印刷": the summary of two double-sided parts in list order (by name as read),
    // the line's amounts.
    void confirmWritesTheLine()
    {
        CONTENT_ENV;
        // This option chooses the business type, which decides the form of the summary and must be
        // set before the editor opens.
        OptionList.insert(QStringLiteral("YbszCbm17"), QStringLiteral("商务印刷"));
        // "封面" is inserted before "内页" on purpose: the summary must follow the order of the list
        // and not the order of insertion.
        con.execute(QStringLiteral(
            "insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fstrMatId, fstr5, fdblYsQty4, fdbl5, fdbl3, Fbit1) values "
            "(:b, '1', '封面', 'ZZ0005', '双面', 2, 120.5, 1000, 1), (:b, '1', '内页', 'ZZ0007', '双面', 2, 80.25, 1000, 1)"),
                    {{"b", kOpen}});
        // Three rows with amounts that are not whole numbers, so the rounding of the sum shows.
        // fdbl2 holds the comparison amounts 280, 270 and 90, which add up to 640.
        con.execute(QStringLiteral(
            "insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fdblQty, fdblMoney, fdbl2) values "
            "(:b, '1', 1, '内页-双面', '印刷', '四色印刷', '按起印价+千印*(色数+专色*2)', 1, 300.3, 280), "
            "(:b, '1', 2, '封面-双面', '印刷', '四色印刷', '按起印价+千印*(色数+专色*2)', 1, 299.2, 270), "
            "(:b, '1', 3, '封面-双面', '版材', 'CTP版', '按色数*付数', 4, 100, 90)"),
                    {{"b", kOpen}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        const int r = inEditor(w, dlg, [&](Editor &e) {
            QCOMPARE(e.CheckListBox1->count(), 2);
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Accepted));
        // Each part gives its name, its 2 pages, its paper and SS for double-sided. The printing
        // rows add no word here, while the plate row adds "CTP," to the cover it belongs to.
        QCOMPARE(w.detail()->value(QStringLiteral("Fstr2")).toString(),
                 QStringLiteral("【内页 2P】:60书写 SS,【封面 2P】:80双胶 SS,CTP,"));
        // 120.5 + 80.25 + 300.3 + 299.2 + 100 = 900.25 → 900; comparison 200.75 + 640 = 840.75 → 841.
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble(), 900.0);
        QCOMPARE(w.detail()->value(QStringLiteral("Fdbl3")).toDouble(), 900.0);
        QCOMPARE(w.detail()->value(QStringLiteral("Fdbl2")).toDouble(), 841.0);
        QCOMPARE(w.detail()->value(QStringLiteral("Fdbl4")).toDouble(), 0.0);
        // The price follows the rounded amount: 900 / 1000 pieces = 0.9.
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductPrice")).toDouble(), 0.9);
    }

    // The demo quotation's lines: OK recomputes the summary and amount they were shipped with.
    void demoLinesAgree_data()
    {
        // "row" counts from 0 as the grid does; the stored line number fintOrder is one higher.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<double>("money");
        QTest::newRow("booklet") << 0 << "【内页】:80双胶 CTP,JZ,【封面】:80双胶 CTP," << 3776.0;
        QTest::newRow("web") << 1 << "【标签】:铜版不干胶 PS," << 168.0;
        QTest::newRow("corrugated") << 2 << "【箱面】:80双胶 [瓦楞:E瓦楞纸板] DB," << 1000.0;
        QTest::newRow("outsourced") << 3 << "【袋身】: " << 800.0;
    }
    void demoLinesAgree()
    {
        QFETCH(int, row);
        QFETCH(QString, summary);
        QFETCH(double, money);
        CONTENT_ENV;
        const QString no = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000004"));
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(no);
        QVERIFY(testsupport::activate(&w));
        // First makes sure that the stored line still holds the expected summary, so that a change
        // in the demo data is not mistaken for a fault in the calculation.
        QCOMPARE(value(con, QStringLiteral("select Fstr2 from BGJDetail where BGJ = :b and fintOrder = :o"), {{"b", no}, {"o", row + 1}})
                     .toString(),
                 summary);
        // OK is clicked with nothing changed, so the summary and the amounts compared below are
        // worked out from the stored content alone.
        const int r = inEditor(w, dlg, [&](Editor &e) { QTest::mouseClick(e.QdBtn, Qt::LeftButton); }, row);
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(w.detail()->value(QStringLiteral("Fstr2")).toString(), summary);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble(), money);
        QCOMPARE(w.detail()->value(QStringLiteral("Fdbl2")).toDouble(),
                 value(con, QStringLiteral("select Fdbl2 from BGJDetail where BGJ = :b and fintOrder = :o"),
                       {{"b", no}, {"o", row + 1}}).toDouble());
    }

    // Every demo quotation line that shows a content summary opens its content editor on parts:
    // the content the summary was made of.
    void everyDemoSummaryHasItsContent()
    {
        CONTENT_ENV;
        QList<std::tuple<QString, int, QString>> lines;
        // The lines are read into a list first. The result lives in the loop's head and is gone
        // before the windows start to use the same connection.
        for (auto r = con.exec(QStringLiteral("select d.BGJ, d.fintOrder, d.Fstr2, coalesce(m.fbitIsCheck, 0) from BGJDetail d "
                                              "join BGJMaster m on m.BGJ = d.BGJ where coalesce(trim(d.Fstr2), '') <> '' "
                                              "order by d.BGJ, d.fintOrder"));
             r.next();)
            lines.append({r.value(0).toString().trimmed(), r.value(1).toInt(), r.value(2).toString()});
        // Without a lower limit, a query that finds no lines would let the test pass with nothing
        // opened.
        QVERIFY(lines.size() >= 5);
        QStringList faults;
        for (const auto &[bill, order, summary] : lines) {
            TMarket_Quotation_DocuFrm w;
            w.OpenBill(bill);
            QVERIFY(testsupport::activate(&w));
            // Finds the line by its stored number and takes the grid row from the dataset, so gaps
            // in the numbering do no harm.
            QVERIFY(w.detail()->locate(QStringLiteral("fintOrder"), order));
            const int row = w.detail()->currentRow();
            // An audited quotation opens its editor read-only, and inEditor() has to be told so.
            const bool closed = w.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
            QStringList parts;
            const int opened = inEditor(w, dlg, [&](Editor &e) { parts = e.ListedParts(); }, row, closed);
            // -1 stands for an editor that did not open, which is a different fault from an editor
            // without parts. Both are collected, so one run names every line at fault.
            if (opened == -1 || parts.isEmpty())
                faults << QStringLiteral("%1 line %2 \"%3\": %4").arg(bill).arg(order).arg(summary, opened == -1 ? QStringLiteral("no editor") : QStringLiteral("no parts"));
        }
        qInfo().noquote() << lines.size() << "demo quotation lines with a summary";
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // OK checks the line's rows in order; a row without a process goes silently.
    void confirmChecks_data()
    {
        // "manual" goes into fdbl3 and "quantity" into fdblQty of the row under test; an empty
        // message means that OK accepts. The area modes ask for the manual figure even with
        // quantity 5, and with 2 given they pass. The press-sheet mode does not miss the manual
        // figure but refuses quantity 0.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("manual");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("area and count, no figure") << "按指定面积*指定数量" << 0.0 << 5.0 << "请输入指定数量";
        QTest::newRow("area, no figure") << "按指定面积" << 0.0 << 5.0 << "请输入指定面积";
        QTest::newRow("no quantity") << "按印张数量" << 0.0 << 0.0 << "请输入工序对应的规格";
        QTest::newRow("all there") << "按指定面积" << 2.0 << 5.0 << "";
    }
    void confirmChecks()
    {
        QFETCH(QString, mode);
        QFETCH(double, manual);
        QFETCH(double, quantity);
        QFETCH(QString, message);
        CONTENT_ENV;
        const QVariantMap k{{"b", kOpen}};
        con.execute(QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fdbl3) values (:b, '1', '盒身', 1000)"), k);
        // Row 1 has no process and must go without a word. Row 2 carries the figures under test,
        // so the message can come from that row alone.
        con.execute(QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fdbl3, fdblQty) "
                                   "values (:b, '1', 1, '盒身-双面', '', '', '', 0, 0), "
                                   "(:b, '1', 2, '盒身-双面', '模切', '模切', :m, :f, :q)"),
                    {{"b", kOpen}, {"m", mode}, {"f", manual}, {"q", quantity}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        const int r = inEditor(w, dlg, [&](Editor &e) { QTest::mouseClick(e.QdBtn, Qt::LeftButton); });
        QCOMPARE(r, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dlg.texts(Kind::Message), message.isEmpty() ? QStringList() : QStringList{message});
        // Holds for the refused rows of the table as well: the row without a process is removed
        // even when OK then stops at the next one, and that one stays.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and coalesce(fstrGx, '') = ''"), k), 0);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b"), k), 1);
    }

    // The manual figure of an area row: length x width x count through the panel.
    void manualFigurePanel()
    {
        CONTENT_ENV;
        const QVariantMap k{{"b", kOpen}};
        // The pricing mode is what calls for the panel: its amount rests on an area times a count
        // that no other box of the part gives. All three prices are 2, so the customer's class
        // cannot change the base price.
        con.execute(QStringLiteral(
            "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fbitYb, fbitNYb, "
            "fdblPrice, fdblPrice1, fdblPrice2) values ('12', '刀模', '刀模面积', 'DM', 'm2', '按指定面积*指定数量', '', '', 1, 1, 2, 2, 2)"));
        con.execute(QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fdbl3, fstr5) values (:b, '1', '盒身', 1000, '双面')"), k);
        con.execute(QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstrUnit, fdbl3) "
                                   "values (:b, '1', 1, '盒身-双面', '刀模', '刀模面积', '按指定面积*指定数量', 'm2', 0)"),
                    k);
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("盒身"));
            // A click into the manual figure's cell opens the panel in place of typing in the
            // cell. The count box is shown because the mode multiplies by a count.
            QVERIFY(testsupport::clickCell(e.PGrdEh, 0, QStringLiteral("fdbl3")));
            QVERIFY(e.Panel1->isVisible());
            QCOMPARE(e.LenLbl->text(), QStringLiteral("长(m)"));
            QVERIFY(e.CountEdt->isVisible());
            // OK is pressed too early twice: with nothing filled it asks for the length, and with
            // the length given it asks for the width. The panel stays open until both are there.
            QTest::mouseClick(e.Panel1OkBtn, Qt::LeftButton);
            typeInto(e.LenEdt, QStringLiteral("0.5"));
            QTest::mouseClick(e.Panel1OkBtn, Qt::LeftButton);
            typeInto(e.WidEdt, QStringLiteral("0.4"));
            typeInto(e.CountEdt, QStringLiteral("3"));
            QTest::mouseClick(e.Panel1OkBtn, Qt::LeftButton);
            QVERIFY(!e.Panel1->isVisible());
        });
        QCOMPARE(dlg.texts(Kind::Message).mid(0, 2), (QStringList{QStringLiteral("长"), QStringLiteral("宽")}));
        // 0.5 x 0.4 x 3 = 0.6 m2 at 2 x the class's 90 %.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '刀模' and fdbl3 = 0.6 and fdblMoney = 1.08"), k), 1);
    }

    // Three processes ticked in the real picker: the blank row "增加" made takes the first, the
    // others follow as rows of their own, and no blank row is left behind.
    void threePicksNoBlankRow()
    {
        CONTENT_ENV;
        const QVariantMap k{{"b", kOpen}};
        // The processes are entered twice under the same numbers, in gxprice with their price item
        // and in gxb as processes. Each has one item, so a pick leaves no doubt about the item.
        con.execute(QStringLiteral(
            "insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrGxId2, fstrUnit, fstr1, fstr2, fstr3, fbitYb, fbitNYb, fbitBj, "
            "fdblPrice, fdblPrice1, fdblPrice2) values "
            "('91', '甲工序', '甲做法', 'JA', '张', '按印张数量', '', '', 1, 1, 1, 1, 1, 1), "
            "('92', '乙工序', '乙做法', 'YI', '张', '按印张数量', '', '', 1, 1, 1, 1, 1, 1), "
            "('93', '丙工序', '丙做法', 'BI', '张', '按印张数量', '', '', 1, 1, 1, 1, 1, 1)"));
        con.execute(QStringLiteral("insert into gxb (fstrGxId, fstrGxName, fstr1, gxOrder, fbitSc, fbitBj) values "
                                   "('91', '甲工序', '印后', '91', 1, 1), ('92', '乙工序', '印后', '92', 1, 1), "
                                   "('93', '丙工序', '印后', '93', 1, 1)"));
        con.execute(QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fdbl3, fstr5) values (:b, '1', '盒身', 1000, '双面')"), k);
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        const QStringList picked{QStringLiteral("甲工序"), QStringLiteral("乙工序"), QStringLiteral("丙工序")};
        QStringList shown;
        inEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("盒身"));
            chooseFromMenu(e.PGrdEh, QStringLiteral("增加"));
            // The menu item itself makes the blank row, before any process is picked.
            QCOMPARE(e.PQry->recordCount(), 1);
            // The menu closed leaves no widget focused; the person is back in the editor.
            QVERIFY(testsupport::activate(&e));
            // The new row's process cell, reached with the arrow keys: F2 is its "+" button.
            contentdriving::tickInProcessPicker(dlg, picked);
            // The picker's answer has been scripted just above, so the key press returns with the
            // three processes already entered.
            contentdriving::f2OnProcessCell(e.PGrdEh);
            // Two modal windows so far, the content editor and one picker: the three processes
            // came from a single pick.
            QCOMPARE(dlg.texts(Kind::Modal).size(), 2);
            // Reads the rows in grid order. A blank row left behind would show up as an empty name
            // in the list.
            e.PQry->first();
            while (!e.PQry->eof()) {
                shown << e.PQry->value(QStringLiteral("fstrGx")).toString().trimmed();
                e.PQry->next();
            }
            // OK comes after the names were read, so the counts below describe what was stored and
            // not just what was shown.
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(shown, picked);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrBj = '盒身-双面'"), k), 3);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and coalesce(trim(fstrGx), '') = ''"), k), 0);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '乙工序' and FstrStyle = '乙做法'"), k), 1);
    }

    // Cancel keeps what was saved and leaves the line as it was.
    void cancelKeepsParts()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        // Remembered before the editor opens, because the test is about the line staying as it
        // was.
        const double before = w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble();
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("礼盒"));
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            typeInto(e.DBNumberEditEh4, QStringLiteral("1"));
            // The part is written by its own save button, at once. Cancel afterwards does not take
            // it back; it just leaves the line's summary and amount unwritten.
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            QTest::mouseClick(e.CancelBtn, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 1);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble(), before);
        QCOMPARE(w.detail()->value(QStringLiteral("Fstr2")).toString(), QString());
    }

    // A closed quotation shows its content and changes nothing.
    void closedQuotationReadOnly()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kClosed);
        QVERIFY(testsupport::activate(&w));
        // The trailing arguments are the grid row and the note that this quotation is closed.
        const int r = inEditor(w, dlg, [&](Editor &e) {
            QCOMPARE(e.CheckListBox1->count(), 1);
            clickPart(e, QStringLiteral("盒身"));
            QCOMPARE(e.ProductEdt->text(), QStringLiteral("5000"));
            QCOMPARE(e.MemoLbl->text(), QStringLiteral("1付单面"));
            // Adding, confirming, saving and renaming are switched off, while selecting a part
            // still works and shows its figures.
            QVERIFY(!e.SpeedButton3->isEnabled());
            QVERIFY(!e.QdBtn->isEnabled());
            QVERIFY(!e.Button5->isEnabled());
            QVERIFY(!e.RenameItm->isEnabled());
        }, 0, true);
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kClosed}}), 1);
    }

    // The part figures kept in step while a person types, and the mode display, through the boxes.
    void figuresThroughBoxes_data()
    {
        // "business" is the option YbszCbm17, "unit" and "style" go into the quotation line, and
        // "pressUnit" is a global. Steps are parted by semicolons: "box=text" types, "click:"
        // clicks, "side:" chooses the side. Expectations are written alike, with "shown:",
        // "hidden:", "checked:" and "unchecked:" for states.
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("pressUnit");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        const QString none;
        // Two pages make a leaf, front and back: 1000 copies x 4 / 2 leaves / 2 up = 1000 press
        // sheets. With 4 up it is half of that.
        QTest::newRow("booklet 4P, up 2") << none << "个" << "40*30" << "cm" << "内页" << "click:CheckBox1;PsEdt=4;Pedt=2"
                                          << "PqtyEdt=1000;UpsCaptionLbl=单面P数;shown:PsEdt";
        QTest::newRow("booklet 4P, up 4") << none << "个" << "40*30" << "cm" << "内页" << "click:CheckBox1;PsEdt=4;Pedt=4"
                                          << "PqtyEdt=500";
        QTest::newRow("booklet 10P, up 4") << none << "个" << "40*30" << "cm" << "内页" << "click:CheckBox1;PsEdt=10;Pedt=4"
                                           << "PqtyEdt=1250";
        // An odd page does not count: 11 pages give 5 leaves, as 10 do, and 1000 x 5 / 4 = 1250.
        QTest::newRow("booklet 11P, up 4") << none << "个" << "40*30" << "cm" << "内页" << "click:CheckBox1;PsEdt=11;Pedt=4"
                                           << "PqtyEdt=1250";
        // Counted in "本" the line has a page box of its own, and here the pages are not halved:
        // 1000 x 3 / 4 = 750, and 375 with 8 up. For "个" the box stays hidden.
        QTest::newRow("3 pages, up 4") << none << "本" << "40*30" << "cm" << "内页" << "DBNumberEditEh5=3;Pedt=4"
                                       << "PqtyEdt=750;shown:DBNumberEditEh5";
        QTest::newRow("3 pages, up 8") << none << "本" << "40*30" << "cm" << "内页" << "DBNumberEditEh5=3;Pedt=8" << "PqtyEdt=375";
        QTest::newRow("pages hidden for 个") << none << "个" << "40*30" << "cm" << "内页" << "" << "hidden:DBNumberEditEh5";
        // Half a sheet counts as a whole one: 1001 / 2 = 500.5 becomes 501.
        QTest::newRow("1001, up 2") << none << "个" << "40*30" << "cm" << "内页" << "ProductEdt=1001;Pedt=2" << "PqtyEdt=501";
        // Material sheets are press sheets plus spoilage over the cuts, rounded up: 550 / 4 =
        // 137.5 gives 138, and 1050 / 4 = 262.5 gives 263.
        QTest::newRow("500 + 50 on 4 cuts") << none << "个" << "40*30" << "cm" << "内页" << "KsEdt=4;PqtyEdt=500;FzEdt=50"
                                            << "KlQtyEdt=138";
        QTest::newRow("1000 + 50 on 4 cuts") << none << "个" << "40*30" << "cm" << "内页" << "KsEdt=4;PqtyEdt=1000;FzEdt=50"
                                             << "KlQtyEdt=263";
        // The other way round: typed material sheets give the spoilage. 300 sheets x 4 cuts - 1000
        // press sheets = 200.
        QTest::newRow("corrugated sheets key") << "包装印刷" << "个" << "40*30" << "cm" << "箱体"
                                               << "KsEdt=4;PqtyEdt=1000;KlQtyEdt=300;WlQtyEdt=5" << "FzEdt=200;shown:WlRow";
        // In packaging the press size is carried on to the material and to the board: the width 52
        // into KlLenEdt and WlWidthEdt, the length 37 into KlWidEdt and WlLenEdt. In the other
        // business the material box stays empty and the board's row is hidden.
        QTest::newRow("press width, packaging") << "包装印刷" << "个" << "40*30" << "cm" << "箱体" << "PwidEdt=52;PlenEdt=37"
                                                << "KlLenEdt=52;WlWidthEdt=52;KlWidEdt=37;WlLenEdt=37";
        QTest::newRow("press width, other") << "商务印刷" << "个" << "40*30" << "cm" << "内页" << "PwidEdt=52"
                                            << "KlLenEdt=;hidden:WlRow";
        // For a cover the booklet tick brings 4 pages by itself. CheckBox3 is clicked before it
        // and must still be found ticked at the end.
        QTest::newRow("cover booklet") << none << "个" << "40*30" << "cm" << "封面" << "click:CheckBox3;click:CheckBox1"
                                       << "PsEdt=4;checked:CheckBox3";
        QTest::newRow("one side") << none << "个" << "40*30" << "cm" << "内页" << "side:正面"
                                  << "MemoLbl=1付单面;PsLbl=1;Zf1Lbl=1;Zf2Lbl=0;unchecked:CheckBox3";
        // The area is in square metres: 30 x 20 cm = 0.06, and the same figures in mm = 0.0006. A
        // size of three figures is not a flat one and gives 0.
        QTest::newRow("area cm") << none << "个" << "30*20" << "cm" << "内页" << "" << "PMjLbl=0.06";
        QTest::newRow("area mm") << none << "个" << "30*20" << "mm" << "内页" << "" << "PMjLbl=0.0006";
        QTest::newRow("three figures") << none << "个" << "30*20*10" << "cm" << "内页" << "" << "PMjLbl=0";
        // The press sheet's boxes name the unit their figures are in.
        QTest::newRow("press size in cm") << none << "个" << "40*30" << "cm" << "内页" << "PwidEdt=52;PlenEdt=37"
                                          << "shown:PwidUnitLbl;PwidUnitLbl=cm;shown:PlenUnitLbl;PlenUnitLbl=cm";
        QTest::newRow("press size in mm") << none << "个" << "400*300" << "mm" << "内页" << "PwidEdt=520;PlenEdt=370"
                                          << "shown:PwidUnitLbl;PwidUnitLbl=mm;shown:PlenUnitLbl;PlenUnitLbl=mm";
        // Web printing swaps the rows of the panel: its own panel replaces the sheet rows, the
        // captions change and the material length is counted in metres. The booklet box goes too.
        QTest::newRow("web") << none << "个" << "40*30" << "cm" << "内页" << "click:RadioButton5"
                             << "shown:LzPnl;hidden:SheetRows;hidden:MaterialCountRow;PaperCaptionLbl=材料名称;FzUnitLbl=m;"
                                "KlWidUnitLbl=cm;KlLenUnitLbl=m;hidden:CheckBox1";
        // The web's width is the material's width, and cuts and sheets are fixed at 1 because
        // there are no sheets to count.
        QTest::newRow("web width") << none << "个" << "40*30" << "cm" << "内页" << "click:RadioButton5;PpwidEdt=88"
                                   << "KlLenEdt=88;KsEdt=1;KlQtyEdt=1";
        // The counterpart of the web row, with no steps: this is the state a new part starts in.
        QTest::newRow("offset") << none << "个" << "40*30" << "cm" << "内页" << ""
                                << "hidden:LzPnl;shown:SheetRows;PaperCaptionLbl=纸张名称;FzUnitLbl=张;shown:CheckBox1;"
                                   "UpsCaptionLbl=排版数;hidden:PsEdt;hidden:WlRow";
        QTest::newRow("outsourced") << none << "个" << "40*30" << "cm" << "内页" << "click:CheckBox4"
                                    << "shown:DBNumberEditEh4;shown:CostCaptionLbl";
    }
    void figuresThroughBoxes()
    {
        QFETCH(QString, business);
        QFETCH(QString, unit);
        QFETCH(QString, style);
        QFETCH(QString, pressUnit);
        QFETCH(QString, part);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        CONTENT_ENV;
        // An empty text means that the option is not set at all, which is not the same as setting
        // it to nothing.
        if (!business.isEmpty())
            OptionList.insert(QStringLiteral("YbszCbm17"), business);
        const QString keptUnit = PressSizeUnit;
        PressSizeUnit = pressUnit;
        // Restored by a guard and not by a last line, because a failing check leaves the function
        // early and cleanup() does not reset this global.
        auto restore = qScopeGuard([keptUnit] { PressSizeUnit = keptUnit; });
        con.execute(QStringLiteral("update BGJDetail set fstrProductUnit = :u, fstrProductStyle = :s where BGJ = :b"),
                    {{"u", unit}, {"s", style}, {"b", kOpen}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        // The part is added first, so its defaults are in the boxes before the steps change them.
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, part);
            runSteps(e, steps);
            checkExpected(e, expected);
        });
        QCOMPARE(r, int(QDialog::Rejected));
    }

    // The web length: spoilage + 100 x feed x quantity / (along x across).
    void webLength()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("标签"));
            runSteps(e, QStringLiteral("click:RadioButton5;Ppwid1Edt=2;Pplen1Edt=4;PplenEdt=30"));
            // The spoilage is whatever the editor put there for web printing. It is read from the
            // box so that the test does not depend on that default.
            const double spoilage = e.FzEdt->text().toDouble();
            // With feed 30, quantity 1000, 4 along and 2 across: 100 x 30 x 1000 / 8 = 375000, and
            // the spoilage is added on top.
            QCOMPARE(e.KlWidEdt->text().toDouble(), spoilage + 100.0 * 30 * 1000 / (4 * 2));
            QCOMPARE(e.KsEdt->text(), QStringLiteral("1"));
        });
    }

    // The material width's button lists the purchase sizes (the name only, 110 wide) and fills
    // width and length; the press width's button takes a production size into five boxes; the
    // card pictures open the material card on the paper and on the board.
    void cardsAndSizes()
    {
        CONTENT_ENV;
        RegisterMasterDataWindows();
        // One size for purchase and one for production. The list under the material width may show
        // the first and not the second, which the two checks on shownSizes prove.
        con.execute(QStringLiteral("insert into Base_Style (fstrStyleName, fstr1, fdblwidth, fdbllength, fdblKlwidth, "
                                   "fdblKllength, fdblKs) values ('采购大度', '采购', 889, 1194, null, null, null), "
                                   "('上机八开', '生产', 52, 37, 787, 1092, 4)"));
        const QString paperId = QStringLiteral("ZZ0001");
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QString sizeUse, cardOn;
        QStringList shownSizes;
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("封面"));
            // The list appears inside the editor and is not a modal window, so it is driven
            // through its grid without a scripted answer.
            QTest::mouseClick(e.KlBtn, Qt::LeftButton);
            QVERIFY(e.sListGrd->isVisible());
            QCOMPARE(e.sListGrd->width(), 110);
            db::DataSet *sizes = e.sListGrd->dataSet();
            for (sizes->first(); !sizes->eof(); sizes->next())
                shownSizes << sizes->value(QStringLiteral("fstrStyleName")).toString();
            QVERIFY(sizes->locate(QStringLiteral("fstrStyleName"), QStringLiteral("采购大度")));
            // The click on a row is the choice: it closes the list and fills both boxes. The width
            // 889 goes into KlLenEdt and the length 1194 into KlWidEdt.
            QVERIFY(testsupport::clickCell(e.sListGrd, sizes->currentRow(), QStringLiteral("fstrStyleName")));
            QVERIFY(!e.sListGrd->isVisible());
            QCOMPARE(e.KlLenEdt->text(), QStringLiteral("889"));
            QCOMPARE(e.KlWidEdt->text(), QStringLiteral("1194"));
            // The window is shown so that its sizes can be searched, moved to the wanted size and
            // hidden again. The editor takes the size from the record the window stands on, so
            // Accepted is enough as an answer. SizeUse tells which sizes it was asked for.
            dlg.onModal([&](QWidget *win) {
                auto *s = qobject_cast<TChoice_SelStyleFrm *>(win);
                if (!s)
                    return int(QDialog::Rejected);
                sizeUse = s->SizeUse;
                s->show();
                s->SelQry->locate(QStringLiteral("fstrStyleName"), QStringLiteral("上机八开"));
                s->hide();
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(e.PwidBtn, Qt::LeftButton);
            // The production size brings its own material size and cuts, so 787 x 1092 replaces
            // the 889 x 1194 chosen before.
            QCOMPARE((QStringList{e.KlLenEdt->text(), e.KlWidEdt->text(), e.PwidEdt->text(), e.PlenEdt->text(), e.KsEdt->text()}),
                     (QStringList{"787", "1092", "52", "37", "4"}));
            // The card picture of a part without paper opens nothing; with the paper, its card.
            const int modals = dlg.texts(Kind::Modal).size();
            QTest::mouseClick(e.Image1, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::Modal).size(), modals);
            dlg.onModal([&](QWidget *win) {
                auto *picker = qobject_cast<TChoice_SelProductFrm *>(win);
                if (!picker)
                    return int(QDialog::Rejected);
                picker->show();
                if (!picker->SelProductQry->locate(QStringLiteral("fstrProductID"), paperId))
                    return int(QDialog::Rejected);
                testsupport::clickCell(picker->SelGrd, picker->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
            QTest::mouseClick(e.PaperBtn, Qt::LeftButton);
            // The paper's name must have arrived, or the second click on the picture would again
            // have no card to open.
            QVERIFY(!e.DBEditEh3->text().isEmpty());
            // Recognises the card by its object name and reads the material it stands on while it
            // is open, from the dataset the materials share.
            dlg.onModal([&](QWidget *win) {
                if (win->objectName() == QLatin1String("TBaseData_Goods_DocuFrm"))
                    cardOn = materials::MaterialDataSet()->value(QStringLiteral("fstrProductID")).toString();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(e.Image1, Qt::LeftButton);
        });
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(sizeUse, QStringLiteral("生产"));
        QVERIFY(shownSizes.contains(QStringLiteral("采购大度")));
        QVERIFY(!shownSizes.contains(QStringLiteral("上机八开")));
        QCOMPARE(cardOn, paperId);
    }

    // The process grid's footer band: "合计" under the process, the sums of 金额 and 比较金额.
    void processGridFooters()
    {
        CONTENT_ENV;
        const QString no = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000004"));
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(no);
        QVERIFY(testsupport::activate(&w));
        const QVariantMap k{{"b", no}};
        // The expected sums come from the table directly, so the footer is compared with a figure
        // that the grid had no part in.
        const double money = value(con, QStringLiteral("select sum(fdblMoney) from BJDYqGx where BGJ = :b and fstrBjdXh = '1'"), k).toDouble();
        const double compare = value(con, QStringLiteral("select sum(fdbl2) from BJDYqGx where BGJ = :b and fstrBjdXh = '1'"), k).toDouble();
        // An empty sum would read as 0 and could match a footer that shows nothing.
        QVERIFY(money > 0);
        inEditor(w, dlg, [&](Editor &e) {
            QVERIFY(e.PGrdEh->footerVisible());
            // The caption is asked for by column number and the sums by field name, so the column
            // of the process is looked up first. It stays -1 if the grid has none.
            int gx = -1;
            for (int c = 0; c < e.PGrdEh->columnCount(); ++c)
                if (e.PGrdEh->column(c)->fieldName() == QLatin1String("fstrGx"))
                    gx = c;
            QCOMPARE(e.PGrdEh->footerDisplayText(gx), QStringLiteral("合计"));
            QCOMPARE(e.PGrdEh->footerSum(QStringLiteral("fdblMoney")), money);
            QCOMPARE(e.PGrdEh->footerSum(QStringLiteral("fdbl2")), compare);
        });
    }

    // A part saved without any process (none comes by default) shows one blank row to type
    // into; it is not stored, and OK takes the line as it is.
    void blankRowAfterSave()
    {
        CONTENT_ENV;
        // Takes the automatic mark off every price item, so the saved part comes without
        // processes.
        con.execute(QStringLiteral("update gxprice set fbit4 = 0"));
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        int shown = -1;
        bool blank = false;
        const int r = inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            fillOffset(e);
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            // Counts the rows the grid shows, the one being entered included.
            shown = e.PGrdEh->view()->model()->rowCount();
            // The blank row is a pending insert that was not posted, which is why it is on screen
            // while the table below holds no row.
            blank = e.PQry->state() == db::DataSet::State::Insert
                    && e.PQry->value(QStringLiteral("fstrGx")).toString().trimmed().isEmpty();
            // OK must treat the pending blank row as nothing: no message, no stored row, and the
            // line accepted.
            QTest::mouseClick(e.QdBtn, Qt::LeftButton);
        });
        QCOMPARE(shown, 1);
        QVERIFY(blank);
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b and fstrBj = '面纸'"), {{"b", kOpen}}), 1);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
    }

    // The price-item list opens under the cell being edited and as wide as it, wherever the
    // pointer is; a click on an item prices the row with it.
    void priceItemListUnderTheCell()
    {
        CONTENT_ENV;
        automaticProcesses(con);
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            fillOffset(e);
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            // Takes the second automatic process and not the first, so a list that is placed by
            // the first row would be found out.
            const int row = rowOf(e, QStringLiteral("自动乙"));
            QVERIFY(row >= 0);
            // Puts the pointer into the editor's corner, away from the cell, so a list opened at
            // the pointer would fail the check on its position.
            QCursor::setPos(e.mapToGlobal(QPoint(5, 5)));
            QVERIFY(testsupport::clickCellButton(e.PGrdEh, row, QStringLiteral("FstrStyle")));
            QVERIFY(e.ItemLst->isVisible());
            widgets::GridView *v = e.PGrdEh->view();
            // The cell's rectangle is taken after the click, when the column under edit is the
            // current one, and is in viewport coordinates.
            const QRect cell = v->visualRect(v->model()->index(row, e.PGrdEh->currentColumn()));
            QCOMPARE(e.PGrdEh->column(e.PGrdEh->currentColumn())->fieldName(), QStringLiteral("FstrStyle"));
            QCOMPARE(e.ItemLst->width(), cell.width());
            // bottomLeft() of a QRect is the last pixel row inside it, so one pixel is added to
            // get the first row below the cell. The list's position is compared in screen
            // coordinates.
            QCOMPARE(e.ItemLst->pos(), v->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
            clickItem(e, QStringLiteral("自动乙一"));
            QVERIFY(!e.ItemLst->isVisible());
        });
        // 1000 press sheets at 1, the customer's class at 90 %.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '自动乙' and FstrStyle = '自动乙一' and fdblMoney = 900"),
                      {{"b", kOpen}}),
                 1);
    }

    // An automatic process comes without a price item: the keys that open a list and a double
    // click on its "报价方式" cell (the method follows the item) open the price-item list on its
    // "规格" cell, and the picked item prices the row. Tab from the process cell lands on "规格".
    void methodCellOpensPriceItems_data()
    {
        // The four ways to the list: two keys and a double click on the method cell, and a double
        // click on the item cell itself.
        QTest::addColumn<QString>("how");
        QTest::newRow("F2") << QStringLiteral("F2");
        QTest::newRow("Alt+Down") << QStringLiteral("AltDown");
        QTest::newRow("double-click") << QStringLiteral("dclick");
        QTest::newRow("double-click 规格") << QStringLiteral("dclickItem");
    }
    void methodCellOpensPriceItems()
    {
        QFETCH(QString, how);
        CONTENT_ENV;
        automaticProcesses(con);
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QString method;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            fillOffset(e);
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            const int row = rowOf(e, QStringLiteral("自动乙"));
            QVERIFY(row >= 0);
            // Makes sure that the row has no price item yet, so the amount found at the end must
            // come from the pick.
            QVERIFY(e.PQry->valueAt(row, e.PQry->fieldIndex(QStringLiteral("FstrStyle"))).toString().isEmpty());
            QVERIFY(testsupport::clickCell(e.PGrdEh, row, QStringLiteral("fstrGx")));
            testsupport::pressKey(Qt::Key_Tab);
            QCOMPARE(e.PGrdEh->column(e.PGrdEh->currentColumn())->fieldName(), QStringLiteral("FstrStyle"));
            // Moving on with Tab selects the cell but must not open the list by itself.
            QVERIFY(!e.ItemLst->isVisible());
            if (how == QLatin1String("dclickItem")) {
                QVERIFY(testsupport::doubleClickCell(e.PGrdEh, row, QStringLiteral("FstrStyle")));
            } else if (how == QLatin1String("dclick")) {
                QVERIFY(testsupport::doubleClickCell(e.PGrdEh, row, QStringLiteral("fstr3")));
            } else {
                QVERIFY(testsupport::clickCell(e.PGrdEh, row, QStringLiteral("fstr3")));
                if (how == QLatin1String("F2"))
                    testsupport::pressKey(Qt::Key_F2);
                else
                    testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
            }
            QVERIFY2(e.ItemLst->isVisible(), "no price-item list");
            // Wherever the list was called from, the edit cell is now the item's, because the
            // picked item is written there.
            QCOMPARE(e.PGrdEh->column(e.PGrdEh->currentColumn())->fieldName(), QStringLiteral("FstrStyle"));
            clickItem(e, QStringLiteral("自动乙一"));
            // The method is read while the editor is open. It was not typed: the picked item
            // brought it.
            method = e.PQry->valueAt(row, e.PQry->fieldIndex(QStringLiteral("fstr3"))).toString();
        });
        QVERIFY2(!method.isEmpty(), "the row was not priced");
        // 1000 press sheets at 1, the customer's class at 90 %.
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b and fstrGx = '自动乙' and FstrStyle = '自动乙一' and fdblMoney = 900"),
                      {{"b", kOpen}}),
                 1);
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
    }

    // "客户类型不正确" once per walk of rows (a part save prices its rows together), and every
    // time a row is posted on its own, also after the editor was shown again.
    void wrongClassOncePerWalk()
    {
        CONTENT_ENV;
        automaticProcesses(con);
        // Gives the customer of this quotation a class that does not exist, so each pricing has a
        // reason to complain.
        con.execute(QStringLiteral("update Customer set fstr1 = '无此类' where fstrCustomerID = "
                                   "(select fstrCustomerID from BGJMaster where BGJ = :b)"),
                    {{"b", kOpen}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        const QString wrong = QStringLiteral("客户类型不正确");
        // Takes the running total of the message after each action, so two neighbouring entries
        // show how often one action said it.
        QList<qsizetype> seen;
        auto said = [&] { return dlg.texts(Kind::Message).count(wrong); };
        // Looks the row up anew on each call, since the rows may have been loaded again after the
        // action before.
        auto pickItem = [&](Editor &e, const QString &process, const QString &item) {
            const int row = rowOf(e, process);
            QVERIFY(row >= 0);
            QVERIFY(testsupport::clickCellButton(e.PGrdEh, row, QStringLiteral("FstrStyle")));
            clickItem(e, item);
        };
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            fillOffset(e);
            // The save's walk prices both automatic processes.
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            seen << said();
            pickItem(e, QStringLiteral("自动甲"), QStringLiteral("自动甲一"));
            seen << said();
            pickItem(e, QStringLiteral("自动乙"), QStringLiteral("自动乙一"));
            seen << said();
        });
        // The editor is opened a second time on the saved part: the once-per-walk limit must not
        // carry over and silence the rows posted here.
        inEditor(w, dlg, [&](Editor &e) {
            clickPart(e, QStringLiteral("面纸"));
            pickItem(e, QStringLiteral("自动甲"), QStringLiteral("自动甲一"));
            seen << said();
            QTest::mouseClick(e.Button5, Qt::LeftButton);
            seen << said();
        });
        // Each of the five actions adds one. The first and the last are saves that price two rows
        // in one walk, and still say it once.
        QCOMPARE(seen, (QList<qsizetype>{1, 2, 3, 4, 5}));
    }

    // The press-size row: each caption beside its box, the sizes' button beside the width, each
    // size's unit after it.
    void pressSizeRowEven()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            // The captions are looked up by object name and checked at once, so a renamed label
            // fails here and not as a crash below.
            auto *wide = e.findChild<QLabel *>(QStringLiteral("PwidCaptionLbl"));
            auto *len = e.findChild<QLabel *>(QStringLiteral("PlenCaptionLbl"));
            QVERIFY(wide && len);
            // The widgets may sit in different parents, so their edges are brought into the
            // editor's coordinates before they are compared.
            auto leftOf = [&](QWidget *w) { return w->mapTo(&e, QPoint(0, 0)).x(); };
            auto rightOf = [&](QWidget *w) { return w->mapTo(&e, QPoint(w->width(), 0)).x(); };
            // The limits are in pixels from the right edge of one widget to the left edge of the
            // next, taken along the row: caption, box, button, unit, and then the same for the
            // length.
            QVERIFY2(leftOf(e.PwidEdt) - rightOf(wide) <= 8, "宽 away from its box");
            QVERIFY2(leftOf(e.PwidBtn) - rightOf(e.PwidEdt) <= 2, "the button away from the width");
            auto *wideUnit = e.findChild<QLabel *>(QStringLiteral("PwidUnitLbl"));
            auto *lenUnit = e.findChild<QLabel *>(QStringLiteral("PlenUnitLbl"));
            QVERIFY(wideUnit && lenUnit);
            QVERIFY2(leftOf(wideUnit) - rightOf(e.PwidBtn) <= 8, "the width's unit away from the width");
            QVERIFY2(leftOf(len) - rightOf(wideUnit) <= 8, "长 away from the width's unit");
            QVERIFY2(leftOf(e.PlenEdt) - rightOf(len) <= 8, "长 away from its box");
            QVERIFY2(leftOf(lenUnit) - rightOf(e.PlenEdt) <= 8, "the length's unit away from its box");
            // Each label must be wide enough for its own text, or a caption would be cut off on
            // the screen.
            for (QLabel *l : e.SheetRows->findChildren<QLabel *>())
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        });
    }

    // The material cost as the boxes give it: the paper picked with the material picker, its
    // size and sheets typed; square metres in mm, tonnes by the weight coefficient, and the batch
    // out price winning over a lower marked-up cost price (2.0 + 10 % = 2.2).
    void materialCostThroughBoxes_data()
    {
        // "factor" is the weight coefficient; 0 means none. The cost price is raised by 10 % from
        // an option before it is compared with the batch price, which is taken as it stands.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("costPrice");
        QTest::addColumn<double>("batchPrice");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<QString>("cost");
        // 500 x 787 x 1092 / 1,000,000 = 429.702 m2 at 2.2 = 945.3444.
        QTest::newRow("m2 in mm") << "m2" << 0.0 << 2.0 << 1.5 << "787" << "1092" << "500" << "945.34";
        // Here the batch price 3.0 beats 2.2: 429.702 m2 x 3 = 1289.106, shown as 1289.11. In the
        // row above it is 1.5 and loses.
        QTest::newRow("batch price wins") << "m2" << 0.0 << 2.0 << 3.0 << "787" << "1092" << "500" << "1289.11";
        // 157 x 1000 x 889 x 1194 / 10^12 = 0.166650162 t at 6600 = 1099.89.
        QTest::newRow("tonnes") << "吨" << 157.0 << 6000.0 << 0.0 << "889" << "1194" << "1000" << "1099.89";
        // No coefficient: the sheets themselves at 2.2.
        QTest::newRow("sheets") << "张" << 0.0 << 2.0 << 0.0 << "889" << "1194" << "1000" << "2200";
    }
    void materialCostThroughBoxes()
    {
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(double, costPrice);
        QFETCH(double, batchPrice);
        QFETCH(QString, width);
        QFETCH(QString, length);
        QFETCH(QString, sheets);
        QFETCH(QString, cost);
        CONTENT_ENV;
        RegisterMasterDataWindows();
        // The markup on the cost price in per cent: 2.0 becomes 2.2 and 6000 becomes 6600.
        OptionList.insert(QStringLiteral("YbszCbm5"), QStringLiteral("10"));
        const QString keptUnit = AdhesiveMaterialUnit;
        AdhesiveMaterialUnit = QStringLiteral("mm");
        // Puts the unit back however the test ends. In mm the two sizes multiply to square
        // millimetres, hence the division by 1,000,000 in the worked figures.
        auto restore = qScopeGuard([keptUnit] { AdhesiveMaterialUnit = keptUnit; });
        const QString paper = QStringLiteral("ZZ0004");
        // The unit, the coefficient and both prices are set on the paper itself before the editor
        // opens, so the picker brings them along.
        con.execute(QStringLiteral("update Product set fstrProductUnit = :u, fdblXs = :f, fstrProductInPrice = :c, "
                                   "fstrProductBatchOutPrice = :b where fstrProductID = :p"),
                    {{"u", unit}, {"f", factor}, {"c", costPrice}, {"b", batchPrice}, {"p", paper}});
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QString shown;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("面纸"));
            dlg.onModal([&](QWidget *win) {
                auto *picker = qobject_cast<TChoice_SelProductFrm *>(win);
                if (!picker)
                    return int(QDialog::Rejected);
                picker->show();
                if (!picker->SelProductQry->locate(QStringLiteral("fstrProductID"), paper))
                    return int(QDialog::Rejected);
                testsupport::clickCell(picker->SelGrd, picker->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
            QTest::mouseClick(e.PaperBtn, Qt::LeftButton);
            QCOMPARE(e.PaperId, paper);
            // The picker closed: the person is back in the editor.
            QVERIFY(testsupport::activate(&e));
            // The width goes into KlLenEdt and the length into KlWidEdt, as when a size is picked
            // from a list. The cost is read after the third figure, with no save between.
            typeInto(e.KlLenEdt, width);
            typeInto(e.KlWidEdt, length);
            typeInto(e.KlQtyEdt, sheets);
            shown = e.DBNumberEditEh1->text();
        });
        // Compared as numbers, so trailing zeros in the box make no difference.
        QCOMPARE(shown.toDouble(), cost.toDouble());
    }

    // A figure typed into a box the mouse entered replaces what the box held (the spoilage's
    // default, the part's quantity): it is not written after it.
    void typedFigureReplacesTheBox_data()
    {
        // "emptiedFirst" clears the box by hand with Backspace before the new figure is typed.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("emptiedFirst");
        QTest::newRow("spoilage") << "FzEdt" << "50" << false;
        QTest::newRow("quantity") << "ProductEdt" << "2000" << false;
        QTest::newRow("material width") << "KlLenEdt" << "889" << false;
        // The emptied spoilage comes back as 0 at once; what is typed next replaces that 0.
        QTest::newRow("spoilage emptied, then typed") << "FzEdt" << "100" << true;
    }
    void typedFigureReplacesTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, emptiedFirst);
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QString held, shown;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("内页"));
            auto *b = e.findChild<QLineEdit *>(box);
            QVERIFY(b);
            // A box that starts empty is given a 1, since typing into an empty box could not show
            // whether the old text is replaced.
            if (b->text().isEmpty())
                typeInto(b, QStringLiteral("1"));
            held = b->text();
            // Takes the focus elsewhere first, so that the click below really enters the box.
            e.ComboBox18->setFocus(Qt::MouseFocusReason);
            // Clicks near the right edge, behind the text. If entering the box did not select what
            // it holds, the typed figure would be added at the end and the comparison would fail.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b));
            if (emptiedFirst) {
                // Deletes from the end one character at a time. The loop also stops at 0, because
                // the emptied spoilage turns into 0 by itself and an empty text might not be seen.
                b->end(false);
                while (!b->text().isEmpty() && b->text() != u"0")
                    testsupport::pressKey(Qt::Key_Backspace);
            }
            // Sends bare keys to the box that has the focus, so replacing the old text is left to
            // the box.
            testsupport::typeKeys(typed);
            shown = b->text();
        });
        QVERIFY(!held.isEmpty());
        QCOMPARE(shown, typed);
    }

    // A size picked from the material picker's stock list fills the material size, also over the
    // size the part held.
    void stockSizeFillsMaterialSize()
    {
        CONTENT_ENV;
        RegisterMasterDataWindows();
        const QString paper = QStringLiteral("ZZ0001");
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        QStringList size;
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("封面"));
            // Gives the part a size of its own first, so the picked one has something to
            // overwrite.
            typeInto(e.KlLenEdt, QStringLiteral("500"));
            typeInto(e.KlWidEdt, QStringLiteral("600"));
            dlg.onModal([&](QWidget *win) {
                auto *picker = qobject_cast<TChoice_SelProductFrm *>(win);
                if (!picker)
                    return int(QDialog::Rejected);
                picker->show();
                testsupport::activate(picker);
                if (!picker->SelProductQry->locate(QStringLiteral("fstrProductID"), paper))
                    return int(QDialog::Rejected);
                testsupport::clickCell(picker->SelGrd, picker->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
                // The stock sizes belong to the paper clicked just before, so they are looked at
                // after that click. Without the wanted size the picker is rejected, and the check
                // on the paper's number fails.
                if (!picker->GgQry->isActive()
                    || !picker->GgQry->locate(QStringLiteral("fstrproductstyle"), QStringLiteral("889*1194")))
                    return int(QDialog::Rejected);
                // The second grid holds the sizes. This click is what makes 889*1194 the chosen
                // size before OK hands paper and size back together.
                testsupport::clickCell(picker->DBGridEh4, picker->GgQry->currentRow(), QStringLiteral("fstrproductstyle"));
                QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
                return picker->result();
            });
            QTest::mouseClick(e.PaperBtn, Qt::LeftButton);
            QCOMPARE(e.PaperId, paper);
            // "889*1194" is split at the star: the first figure goes to KlLenEdt, the second to
            // KlWidEdt.
            size = QStringList{e.KlLenEdt->text(), e.KlWidEdt->text()};
        });
        QCOMPARE(size, (QStringList{"889", "1194"}));
    }

    // Every write re-checks the quotation: one audited while the editor is open refuses.
    void auditedMeanwhileRefuses()
    {
        CONTENT_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kOpen);
        QVERIFY(testsupport::activate(&w));
        inEditor(w, dlg, [&](Editor &e) {
            addPart(e, QStringLiteral("礼盒"));
            QTest::mouseClick(e.CheckBox4, Qt::LeftButton, {}, QPoint(5, e.CheckBox4->height() / 2));
            typeInto(e.DBNumberEditEh4, QStringLiteral("1"));
            // Audits the quotation by SQL while the editor is open with unsaved figures. The
            // editor was opened on an open quotation, so a check made at opening alone would let
            // the next save pass.
            con.execute(QStringLiteral("update BGJMaster set fstr4 = '已审核' where BGJ = :b"), {{"b", kOpen}});
            QTest::mouseClick(e.Button5, Qt::LeftButton);
        });
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("不能修改，请先消审单据")});
        // Neither the part nor its process row was written: the refusal comes before the first of
        // the two.
        QCOMPARE(parts(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
        QCOMPARE(rows(con, QStringLiteral("BGJ = :b"), {{"b", kOpen}}), 0);
    }
};

TAVREL_TEST(QuotationContentTest);
#include "QuotationContentTest.moc"

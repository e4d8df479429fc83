/*
 * Drives the simple ticket window with simulated clicks and key presses and checks the outcome
 * twice: in the window's master and detail data sets, and by SQL in a scratch database. Each test
 * builds the database, the session, the seeded rows, the dialog service and then the window, in
 * that order, since each step relies on the ones before it. Answers and picker handlers are set
 * before the click, key or close that raises the dialog, because the dialog runs inside that call.
 * A test that ends with the ticket still being edited sets an answer for the closing question or
 * cancels the edit first.
 */
#include "core/BillRules.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "core/FormatSelFrm.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DbEdit.h"
#include "masterdata/Choice_Product.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "tests/simple/SimpleTicketFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QPushButton>
#include <QApplication>
#include <QTest>

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace simplefixture;

namespace {

// Gives an empty string when no message was shown, so a comparison fails with readable text
// instead of calling last() on an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Confirms the first row of the next picker shown, as a person clicks its OK button.
void pickFirstRow(ScriptedDialogService &dlg)
{
    // The handler is stored here and runs later, when the picker opens; its return value stands
    // for the dialog's result. A dialog without BtnOk is rejected, so nothing is picked and the
    // caller's checks on the picked values fail.
    dlg.onModal([](QWidget *w) {
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("BtnOk"));
        if (!ok)
            return int(QDialog::Rejected);
        // mouseClick aims at the button's centre by default, so the picker is shown first to have
        // its layout in place.
        w->show();
        QTest::mouseClick(ok, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Clicks the button inside a header edit (the picker or list button).
void clickEditButton(QLineEdit *edit)
{
    // findChild returns a single match, so this suits an edit that carries one tool button.
    QToolButton *b = edit->findChild<QToolButton *>();
    // A failed check returns from this helper alone: the failure is recorded, but the calling test
    // runs on to its own next check.
    QVERIFY2(b, qPrintable(edit->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Reads the current row of the line data set, which need not be the row the grid was last clicked
// on. A null or a text that is no number comes back as 0, so compare with a non-zero value where
// that matters.
double lineValue(simple::TManu_Printing_DocuFrm *w, const char *field)
{
    return w->detail()->value(QLatin1String(field)).toDouble();
}

void settle()
{
    // The second pass gives work that was posted or timed during the first a chance to run before
    // the test looks at the window.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data companion once per data row.
// Each run has its own database and opens its own window, so no test depends on what another one
// stored.
class SimpleTicketWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // A new ticket typed as a person does: customer, printed item, part, the full-width stop,
    // the material sheets of 1000 + 50 over 4 cuts, costs and three post-press rows; the save
    // stores the line total 430, the ticket total 400 and the route text.
    void enterAndSave()
    {
        // The locals are destroyed in reverse order, so the dialog service and the session go
        // before the database whose connection they were set up around. Keep this order of
        // declarations.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        // The number is in the master row as soon as a new ticket opens, before anything is saved;
        // the queries below use it to show first that nothing is stored and then what the save
        // wrote.
        const QString no = w->master()->value(QStringLiteral("GZD")).toString();
        QVERIFY(!no.isEmpty());

        // The picker opens inside the click of the next line, so its handler has to be in place
        // beforehand.
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w)); // back in the ticket after the picker
        // One pick fills three header fields: the name, the contact with the phone number, and the
        // payment terms as text. None of them is typed.
        QCOMPARE(w->master()->value(QStringLiteral("fstrCustomerName")).toString(), QStringLiteral("美味食品"));
        QCOMPARE(w->master()->value(QStringLiteral("fstShoujiNumber")).toString(), QStringLiteral("李青 13800000000"));
        QCOMPARE(w->master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("月结30天"));

        // A new ticket opens on one blank line.
        QCOMPARE(w->detail()->recordCount(), 1);
        QVERIFY(!w->DBGridEh1->isReadOnly());
        // The item picker closes as a modal dialog does: the ticket is active again (its focus
        // back on the cell's editor) before the pick is written.
        dlg.onModal([w](QWidget *picker) {
            auto *ok = picker->findChild<QPushButton *>(QStringLiteral("BtnOk"));
            if (!ok)
                return int(QDialog::Rejected);
            picker->show();
            QTest::mouseClick(ok, Qt::LeftButton);
            picker->hide();
            testsupport::activate(w);
            return int(QDialog::Accepted);
        });
        // Into the new line first: the grid takes the focus from the window's hidden edit.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrProductStyle")));
        QVERIFY(testsupport::clickCellButton(w->DBGridEh1, 0, QStringLiteral("fstrProductName")));
        QCOMPARE(w->detail()->value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("彩盒"));
        // Back in the line after the picker: the grid holds the focus, on the cell after the
        // item, and Tab goes on to the part.
        QVERIFY2(w->DBGridEh1->isAncestorOf(QApplication::focusWidget()), qPrintable(testsupport::focusName()));
        QCOMPARE(w->DBGridEh1->column(w->DBGridEh1->currentColumn())->fieldName(), QStringLiteral("fstrProductStyle"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(w->DBGridEh1->column(w->DBGridEh1->currentColumn())->fieldName(), QStringLiteral("fstrBj"));
        // Neither the pick nor the Tab has added a second line.
        QCOMPARE(w->detail()->recordCount(), 1);
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fstrBj"), QStringLiteral("封面")));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("1000")));
        // The ideographic full stop counts as a decimal point, so 12。5 is held as 12.5. The same
        // cell is then overtyped with 1000, the figure the sheet count below needs.
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblSumMachineQty"), QStringLiteral("12。5")));
        QCOMPARE(lineValue(w, "fdblSumMachineQty"), 12.5);
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblSumMachineQty"), QStringLiteral("1000")));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblMaterialsSFty"), QStringLiteral("50")));
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblMaterialsKQty"), QStringLiteral("4")));
        // (1000 + 50) / 4 gives 262.5: the half sheet is kept, not rounded, and the figure stands
        // in the line before any save.
        QCOMPARE(lineValue(w, "fdblMatQty"), 262.5);
        // The line's own costs add up to 100 + 200 + 50 + 30 = 380; the last one, 30, is the
        // varnishing that the ticket total leaves out.
        for (auto [field, value] : {std::pair{"fdblflty", "100"}, std::pair{"fdblzzty", "200"}, std::pair{"fdblygty", "50"},
                                    std::pair{"fdblgyty", "30"}})
            QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QLatin1String(field), QLatin1String(value)));

        struct PostRow
        {
            // An empty part is not typed at all; cost goes into fdblCostMoney and other into
            // fdblMoney, and both count in the totals.
            const char *part, *process, *cost, *other;
        };
        // Counts along with the added rows: the typing below relies on each click of PostAddBtn
        // putting its new row at the next index.
        int row = 0;
        // The two 封面 rows carry 40 + 10 + 0 + 0 = 50 and the 装订 row, left without a part, carries
        // 5. The differing sums let the checks below tell a total over all rows from one over a
        // single part.
        for (const PostRow &p : {PostRow{"封面", "覆膜", "40", "10"}, PostRow{"封面", "压痕", "0", "0"}, PostRow{"", "装订", "5", "0"}}) {
            QTest::mouseClick(w->PostAddBtn, Qt::LeftButton);
            if (*p.part)
                QVERIFY(testsupport::typeIntoCell(w->PostGrd, row, QStringLiteral("fstr3"), QString::fromUtf8(p.part)));
            QVERIFY(testsupport::typeIntoCell(w->PostGrd, row, QStringLiteral("fstrGx"), QString::fromUtf8(p.process)));
            QVERIFY(testsupport::typeIntoCell(w->PostGrd, row, QStringLiteral("fdblCostMoney"), QLatin1String(p.cost)));
            QVERIFY(testsupport::typeIntoCell(w->PostGrd, row, QStringLiteral("fdblMoney"), QLatin1String(p.other)));
            ++row;
        }
        // Nothing is stored before the save.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :no"), no), 0);

        // The answer must be set before the click, which runs the question and the whole save
        // before it returns.
        dlg.answerYesNo(true);
        QVERIFY(w->SpeedButton3->isVisible());
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).value(0), QStringLiteral("确定保存单据吗？"));
        // Leaving the editing state is the sign that the save went through; if it did not, the
        // window's last message is printed as the reason.
        QVERIFY2(!w->master()->isEditing(), qPrintable(lastMessage(dlg)));
        // 100 + 200 + 50 from the line and 55 from all three post-press rows make 405. The
        // varnishing of 30 is not in it and is checked in its own column next.
        QCOMPARE(figure(con, QStringLiteral("select fdblTotalMoney from WorkBillMaster where GZD = :no"), no), 405.0);
        QCOMPARE(figure(con, QStringLiteral("select fdblGYty from WorkBillMaster where GZD = :no"), no), 30.0);
        // The line total keeps the varnishing but takes the post-press rows of its own part alone:
        // 380 + 50 = 430. The 5 of the 装订 row, which has no part typed, stays out.
        QCOMPARE(figure(con, QStringLiteral("select fdblLSMoney from WorkbillProduct where GZD = :no"), no), 430.0);
        QCOMPARE(figure(con, QStringLiteral("select fdblMatQty from WorkbillProduct where GZD = :no"), no), 262.5);
        // The processes follow the order of the rows, and two spaces stand after each name, the
        // last one included.
        QCOMPARE(text(con, QStringLiteral("select fstrFlow from WorkBillMaster where GZD = :no"), no), QStringLiteral("覆膜  压痕  装订  "));
        // The row whose part was left blank is stored under 成品.
        QCOMPARE(text(con, QStringLiteral("select fstr3 from WorkbillGx where GZD = :no and fstrGx = '装订'"), no), QStringLiteral("成品"));
        QCOMPARE(text(con, QStringLiteral("select fstrPrintName from WorkBillMaster where GZD = :no"), no), QStringLiteral("王五"));
        // The customer's name is stored on the line as well as in the header.
        QCOMPARE(text(con, QStringLiteral("select fstrCustomerName from WorkbillProduct where GZD = :no"), no), QStringLiteral("美味食品"));
        w->close();
    }

    // The printed item and the material come from their pickers: a character typed into either
    // cell, or F2 there, presses its picker button (the item's picker opens; the material's
    // refusal without a prepress process shows the button was pressed) instead of vanishing.
    void pickerCellsAnswerTypingAndF2_data()
    {
        // The field names the cell to click; typed chooses between typing a letter (true) and
        // pressing F2 (false). The four rows cover both cells with both ways in.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("typed");
        QTest::newRow("印件名称 typed") << "fstrProductName" << true;
        QTest::newRow("印件名称 F2") << "fstrProductName" << false;
        QTest::newRow("材料名称 typed") << "FstrMatName" << true;
        QTest::newRow("材料名称 F2") << "FstrMatName" << false;
    }
    void pickerCellsAnswerTypingAndF2()
    {
        QFETCH(QString, field);
        QFETCH(bool, typed);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w));
        const bool item = field == QLatin1String("fstrProductName");
        QString picker;
        // Only the item case opens a picker, so only it sets a handler. The handler notes the
        // dialog's class name and rejects, so no pick is written; the name stays empty if no
        // dialog opens.
        if (item)
            dlg.onModal([&picker](QWidget *shown) {
                picker = QString::fromLatin1(shown->metaObject()->className());
                return int(QDialog::Rejected);
            });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, field));
        if (typed)
            testsupport::typeKeys(QStringLiteral("a"));
        else
            testsupport::pressKey(Qt::Key_F2);
        // The material case has no process in FstrGx, so the message appears in place of a picker
        // and is itself the proof that the key reached the button.
        if (item)
            QCOMPARE(picker, QStringLiteral("TChoice_Product1Frm"));
        else
            QCOMPARE(lastMessage(dlg), QStringLiteral("请先在'菲林/CTP'中选择印前工序,再选材料"));
        // The letter typed must not be left in the cell as its value, and neither a rejected
        // picker nor a refusal may fill it.
        QCOMPARE(w->detail()->value(field).toString(), QString());
        // Picking the customer left the new ticket unsaved, so closing asks; "no" drops it.
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // The material picked from 材料名称 (F2, the picker confirmed): the line has the focus back,
    // so Tab and the width typed next land in 材料规格/宽 without a click.
    void materialPickGivesTheLineBack()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w));
        // The process has to be in the line first: without it the material cell answers with a
        // message and no picker opens.
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("FstrGx"), QStringLiteral("CTP")));
        QCOMPARE(w->detail()->value(QStringLiteral("FstrGx")).toString().trimmed(), QStringLiteral("CTP"));
        // The picker confirmed as a window manager leaves it: the picker's window still holds
        // the activation while the pick is written, the ticket is activated again after.
        QWidget *shown = nullptr;
        // Unlike pickFirstRow, this handler activates the picker and leaves it shown, so the pick
        // is written while the ticket is not the active window. The pointer is kept so that the
        // test can hide the picker itself afterwards.
        dlg.onModal([&shown](QWidget *picker) {
            auto *ok = picker->findChild<QPushButton *>(QStringLiteral("BtnOk"));
            if (!ok)
                return int(QDialog::Rejected);
            shown = picker;
            testsupport::activate(picker);
            QTest::mouseClick(ok, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("FstrMatName")));
        testsupport::pressKey(Qt::Key_F2);
        // Still null if no picker opened or it had no OK button, so this check has to come before
        // the pointer is used.
        QVERIFY(shown);
        shown->hide();
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->detail()->value(QStringLiteral("FstrMatName")).toString().trimmed(), QStringLiteral("铜版纸128g"));
        // The focus may sit on the grid itself or on a cell editor inside it; both mean that the
        // next key reaches the line.
        QVERIFY2(w->DBGridEh1->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->DBGridEh1,
                 qPrintable(testsupport::focusName()));
        // The first Tab moves from the name to the width cell. The second, after the typing,
        // leaves that cell, so its text is in the data set when it is read.
        testsupport::pressKey(Qt::Key_Tab);
        testsupport::typeKeys(QStringLiteral("787"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(w->detail()->value(QStringLiteral("FstrMatWidth")).toString().trimmed(), QStringLiteral("787"));
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // A name typed into 印件名称 opens the item picker searching by the whole of it: the first
    // key starts the search, the keys that follow go on into the picker's search box.
    void typedNameStartsTheItemSearch()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        // A further item of customer C1 with a Latin name, so that its letters can be sent as
        // plain key presses and one row is expected to match them.
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) "
                                   "values ('P3', 'BOXB', 'C1', 'A3', '个')"));
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w));
        QString search;
        // Starts at -1 so that a picker that never ran can be told from a search that found no
        // row.
        int rows = -1;
        // Runs inside the typeKeys call below, with the references still alive. A dialog of any
        // other class is rejected and leaves search and rows at their starting values.
        dlg.onModal([&](QWidget *shown) {
            auto *picker = qobject_cast<TChoice_Product1Frm *>(shown);
            if (!picker)
                return int(QDialog::Rejected);
            shown->show();
            // The remaining letters are typed only if the picker could take the activation.
            // Otherwise the search text stays short and the comparison below fails.
            if (testsupport::activate(shown))
                testsupport::typeKeys(QStringLiteral("OXB"));
            // Read before the picker is hidden: the B typed in the cell and the OXB typed here
            // should have joined to BOXB.
            search = picker->NameFindEdt->text();
            rows = picker->SelQry->recordCount();
            shown->hide();
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fstrProductName")));
        // Just the first letter goes to the cell; the handler above types the other three once the
        // picker is open.
        testsupport::typeKeys(QStringLiteral("B"));
        QCOMPARE(search, QStringLiteral("BOXB"));
        QCOMPARE(rows, 1);
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // The material of a line without its prepress process: the refusal names the cell to fill
    // and goes there; the material picker does not open.
    void materialNeedsProcess()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        // No customer has been picked and no process typed; the button is pressed on the untouched
        // first line.
        QVERIFY(testsupport::clickCellButton(w->DBGridEh1, 0, QStringLiteral("FstrMatName")));
        QCOMPARE(lastMessage(dlg), QStringLiteral("请先在'菲林/CTP'中选择印前工序,再选材料"));
        // The current column has moved from the material to the process cell, so the clerk can
        // fill in the missing value at once.
        QCOMPARE(w->DBGridEh1->column(w->DBGridEh1->currentColumn())->title(), QStringLiteral("菲林/CTP"));
        QCOMPARE(w->detail()->value(QStringLiteral("FstrMatName")).toString(), QString());
        // Even an untouched new ticket is in editing, so an answer for the closing question is set
        // here too.
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // Without a printed item the save says what is missing and stores nothing.
    void saveWithoutItemRefused()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        const QString no = w->master()->value(QStringLiteral("GZD")).toString();
        // The customer is picked so that a missing customer cannot be the reason for the refusal;
        // the message has to speak of the table's content.
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w)); // back in the ticket after the picker
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY2(lastMessage(dlg).contains(QStringLiteral("表格内容")), qPrintable(lastMessage(dlg)));
        // A refused save leaves the ticket in editing, so what was entered is still there to
        // complete.
        QVERIFY(w->master()->isEditing());
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no"), no), 0);
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // "确定 单据完工 操作吗?" answered no changes nothing, yes finishes; a finished ticket refuses
    // typing; un-finishing is refused while an audited delivery note names the ticket.
    void finishBothWays()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        storeTicket(con, QStringLiteral("GZD0001"), false);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("GZD0001"));
        QVERIFY(testsupport::activate(w));
        // Pending events are run before the button's caption is read, here and after the finishing
        // below.
        settle();
        QCOMPARE(w->CheckBtn->text(), QStringLiteral("单据完工"));
        dlg.answerYesNo(false);
        QTest::mouseClick(w->CheckBtn, Qt::LeftButton);
        // The questions collect over the whole test, so the newest is the last one, not the one at
        // index 0.
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定 单据完工 操作吗?"));
        // Refusing the question must leave the stored flag at 0; the same query gives 1 once the
        // next click is answered with yes.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and fbitIsCheck <> 0"), QStringLiteral("GZD0001")), 0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w->CheckBtn, Qt::LeftButton);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and fbitIsCheck <> 0"), QStringLiteral("GZD0001")), 1);
        // Finishing writes two things, the flag and the status text, and both are checked.
        QCOMPARE(text(con, QStringLiteral("select fstrStatus from WorkBillMaster where GZD = :no"), QStringLiteral("GZD0001")),
                 QStringLiteral("已审核"));
        settle();
        // The same button now offers the opposite step, so its caption is what tells the two
        // directions apart.
        QCOMPARE(w->CheckBtn->text(), QStringLiteral("消审单据"));

        // Typing in the post-press grid of a finished ticket gives the message and does not put
        // the ticket into editing.
        QVERIFY(testsupport::clickCell(w->PostGrd, 0, QStringLiteral("fstrGxmemo2")));
        testsupport::typeKeys(QStringLiteral("x"));
        QCOMPARE(lastMessage(dlg), QStringLiteral("不能修改，请先消审单据"));
        QVERIFY(!w->master()->isEditing());

        // The note is audited (fbitIsCheck 1) and its detail row names the ticket in FstrSrcId;
        // the two rows together are what blocks the un-finishing.
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID) values ('CKD0001', 1, 'C1')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId) values ('CKD0001', 1, 'GZD0001')"));
        // The question comes first and the delivery check after it: yes is answered, the refusal
        // follows, and the flag stays at 1.
        dlg.answerYesNo(true);
        QTest::mouseClick(w->CheckBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定 消审单据 操作吗?"));
        QCOMPARE(lastMessage(dlg), QStringLiteral("已经送货,不能消审单据"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and fbitIsCheck <> 0"), QStringLiteral("GZD0001")), 1);
        w->close();
    }

    // The Enter that answers the save question is released over the line grid once the question
    // has gone: that release is no typing and leaves the saved ticket as it is; a key typed in the
    // grid still opens it for editing.
    void enterReleaseAfterSaveQuestion()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        storeTicket(con, QStringLiteral("GZD0001"), false);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("GZD0001"));
        QVERIFY(testsupport::activate(w));
        settle();
        // Typing a cost into a stored, open ticket puts it into editing, which gives the save
        // below something to store.
        QVERIFY(testsupport::typeIntoCell(w->DBGridEh1, 0, QStringLiteral("fdblflty"), QStringLiteral("60")));
        QVERIFY(w->master()->isEditing());
        dlg.answerYesNo(true);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).value(0), QStringLiteral("确定保存单据吗？"));
        QVERIFY2(!w->master()->isEditing(), qPrintable(lastMessage(dlg)));
        QCOMPARE(figure(con, QStringLiteral("select fdblflty from WorkbillProduct where GZD = :no and fintOrder = 1"),
                        QStringLiteral("GZD0001")),
                 60.0);
        // The click gives the grid the focus without reopening the ticket for editing, as the
        // check after the release confirms.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 0, QStringLiteral("fdblflty")));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == w->DBGridEh1 || w->DBGridEh1->isAncestorOf(focus)), qPrintable(testsupport::focusName()));
        // A release is sent without its press, as the grid would get it when the press went to the
        // question.
        QTest::keyRelease(focus, Qt::Key_Return);
        settle();
        QVERIFY(!w->master()->isEditing());
        // An arrow key is enough here: Right is a full key press in the grid, and the ticket goes
        // into editing although no text is typed.
        testsupport::pressKey(Qt::Key_Right);
        settle();
        QVERIFY(w->master()->isEditing());
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
    }

    // Closing a never-saved ticket with "no" stores nothing, and the rows an abandoned ticket left
    // under the number it takes are gone.
    void closeWithNo()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        // Reads the coming number without using it up: the ticket opened below gets this very
        // number.
        const QString next = PeekNextBillNo(QStringLiteral("GZD"));
        // Stands for a leftover of an abandoned ticket: a post-press row under the coming number
        // with no master row.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillGx (GZD, fstr3, fstrGx) values (:no, '封面', '旧工序')"), {{QStringLiteral("no"), next}});
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(testsupport::activate(w));
        const QString no = w->master()->value(QStringLiteral("GZD")).toString();
        QCOMPARE(no, next);
        // The leftover is gone as soon as the new ticket opens, before any save, so it cannot turn
        // up among the new ticket's rows.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :no"), no), 0);
        pickFirstRow(dlg);
        clickEditButton(w->CustomerEdt);
        QVERIFY(testsupport::activate(w)); // back in the ticket after the picker
        // Adds a post-press row so that closing has rows in more than one table that must not be
        // stored.
        QTest::mouseClick(w->PostAddBtn, Qt::LeftButton);
        QVERIFY(testsupport::typeIntoCell(w->PostGrd, 0, QStringLiteral("fstrGx"), QStringLiteral("覆膜")));
        dlg.answerYesNoCancel(AnswerNo);
        w->close();
        // Closing asks a question with three answers, unlike the yes/no of the save button, so it
        // is answered and read as a kind of its own.
        QCOMPARE(dlg.texts(Kind::YesNoCancel).value(0), QStringLiteral("当前数据正在编辑，保存吗？"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no"), no), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :no"), no), 0);
    }

    // The material sheet's width and length stand under one common title, so a clerk reads them
    // as the material's size and not the press sheet's.
    void materialSizeTitles()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QString());
        QVERIFY(w);
        QStringList shown;
        // The names before and after the two size columns are checked as well, to show that the
        // common title covers these two and no neighbour.
        for (const char *f : {"FstrMatName", "FstrMatWidth", "FstrMatLength", "FstrMacStyle"}) {
            const widgets::GridColumn *c = w->DBGridEh1->columnByField(QLatin1String(f));
            QVERIFY2(c, f);
            // Common title and own title are joined with a slash, so a column without a common
            // title begins with the slash, as in "/材料名称".
            shown << c->upperTitle() + QLatin1Char('/') + c->lowerTitle();
        }
        QCOMPARE(shown, (QStringList{"/材料名称", "材料规格/宽", "材料规格/长", "/上机尺寸"}));
        // Cancelling ends the editing, so the close raises no question and needs no answer.
        w->master()->cancel();
        w->close();
    }

    // The print rows of the post-press band carry the part heading where the part changes.
    void printHeadings()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        storeTicket(con, QStringLiteral("GZD0003"), true);
        // With the 覆膜 row that storeTicket left, changed to A-1 just below, the parts run A-1,
        // A-1, A-2, B.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillGx (GZD, fstr3, fstrBj, fstrGx) values ('GZD0003', 'A-1', 'A-1', 'P'), "
                                   "('GZD0003', 'A-2', 'A-2', 'Q'), ('GZD0003', 'B', 'B', 'R')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fstrBj = 'A-1', fstr3 = 'A-1' where fstrGx = '覆膜'"));
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(QStringLiteral("GZD0003"));
        QVERIFY(testsupport::activate(w));
        settle();
        QVERIFY(w->PrintBtn->isEnabled());
        QTest::mouseClick(w->PrintBtn, Qt::LeftButton);
        // The data set is found by its object name among the window's children; renaming it breaks
        // this test. Its rows are filled by the click even though the template is missing.
        auto *rows = w->findChild<db::DataSet *>(QStringLiteral("PrintPostDs"));
        QVERIFY(rows);
        QStringList headings;
        for (int r = 0; r < rows->recordCount(); ++r)
            headings << rows->valueAt(r, rows->fieldIndex(QStringLiteral("YhMemo"))).toString();
        // The heading is the part without its "-1" or "-2". The second A-1 row is blank because
        // its part repeats, while A-2 prints A again because the part has changed.
        QCOMPARE(headings, (QStringList{"A", "", "A", "B"}));
        // The tests' program folder has no templates: the window says which file it misses.
        QVERIFY2(dlg.texts(Kind::Message).value(0).contains(QStringLiteral("GZD.rmf")), qPrintable(dlg.texts(Kind::Message).value(0)));
        // With no template there was no printout, so the ticket must not be marked as printed.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no and coalesce(fbitPrint, 0) <> 0"),
                       QStringLiteral("GZD0003")), 0);
        w->close();
    }

    void deleteTicket_data()
    {
        // The situation picks the rows that are put in the ticket's way, and the message is the
        // refusal expected, empty where the deletion goes through. left is the number of master
        // rows afterwards: 1 where refused, 0 where deleted or already gone.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("left");
        QTest::newRow("delivered") << QStringLiteral("delivered") << QStringLiteral("已经送货,不好删除") << 1;
        QTest::newRow("received") << QStringLiteral("received")
                                  << QStringLiteral("单据已被成品入库单调用,不好删除,成品入库单号：PKD0009") << 1;
        QTest::newRow("requisitioned") << QStringLiteral("requisitioned")
                                       << QStringLiteral("单据已被领料单调用,不好删除,领料单号：LLD0009") << 1;
        QTest::newRow("deleted meanwhile") << QStringLiteral("gone") << QStringLiteral("此单据已删除，请刷新列表!") << 0;
        QTest::newRow("open") << QStringLiteral("open") << QString() << 0;
    }
    void deleteTicket()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(int, left);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        const QString no = QStringLiteral("GZD0002");
        storeTicket(con, no, false);
        ScriptedDialogService dlg;
        simple::TManu_Printing_DocuFrm *w = openTicket(no);
        QVERIFY(testsupport::activate(w));
        settle();
        // The blocking rows are inserted after the window has opened, so the deletion has to look
        // in the database at the moment of the click. This note is not audited (fbitIsCheck 0) and
        // still blocks.
        if (situation == QLatin1String("delivered"))
            testsupport::executeScriptOnAuditRoad(con, QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID) values ('CKD0009', 0, 'C1');\n"
                                             "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId) values ('CKD0009', 1, '%1');\n").arg(no));
        // A finished goods receipt names the ticket in fstr1 of its detail row, and the message
        // quotes the receipt's number.
        if (situation == QLatin1String("received"))
            testsupport::executeScriptOnAuditRoad(con, QStringLiteral("insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKD0009', 0);\n"
                                             "insert into ProductIWDetail (PKD, fintOrder, fstr1) values ('PKD0009', 1, '%1');\n").arg(no));
        // A requisition names the ticket in fdstr1, a different column again from the delivery
        // note and the receipt.
        if (situation == QLatin1String("requisitioned"))
            testsupport::executeScriptOnAuditRoad(con, QStringLiteral("insert into DrawMatMaster (LLD, fbitRedOrBlue, fbitIsCheck) values ('LLD0009', 0, 0);\n"
                                             "insert into DrawMatDetail (LLD, fintOrder, fdstr1) values ('LLD0009', 1, '%1');\n").arg(no));
        // Removes the master row alone, as if deleted elsewhere while this window was open; the
        // post-press row stays behind.
        if (situation == QLatin1String("gone"))
            con.execute(QStringLiteral("delete from WorkBillMaster where GZD = :no"), {{QStringLiteral("no"), no}});
        // Only the open ticket gets as far as the question; the other situations are expected to
        // end in a message.
        if (message.isEmpty())
            dlg.answerYesNo(true);
        QVERIFY(w->DelBillBtn->isEnabled());
        QTest::mouseClick(w->DelBillBtn, Qt::LeftButton);
        if (!message.isEmpty())
            QCOMPARE(lastMessage(dlg), message);
        else
            QCOMPARE(dlg.texts(Kind::YesNo).value(0), QStringLiteral("确定删除吗"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no"), no), left);
        // storeTicket leaves one post-press row. It goes with the ticket in the open case and
        // stays in the others, the "gone" one included, because a refused deletion must not touch
        // it.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkbillGx where GZD = :no"), no), situation == QLatin1String("open") ? 0 : 1);
        w->close();
    }
};

// The moc file is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
TAVREL_TEST(SimpleTicketWindowTest);
#include "SimpleTicketWindowTest.moc"

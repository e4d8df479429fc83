/*
 * Drives the material count window with simulated clicks and typing, then checks its dataset, the
 * stored bill and the stock movements booked from it. Each test starts with WINDOW_ENV, which
 * opens a scratch database, builds the Session, seeds the stock and declares the scripted dialogs.
 * Answers to dialogs are queued before the click that needs them, because the dialogs are answered
 * while that click is still running. The usual path is add, load a warehouse, type counts, choose
 * the checker, save and confirm.
 */
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuListFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "stores/Stora_CheckMaterial_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/stores/MaterialCountFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include "platform/data/Query.h"
#include <QApplication>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Prefix of the names of the rights actions that Session creates. It has no leading T, unlike the
// names passed to EnsureRegisteredWindow.
const QString Form = QStringLiteral("Stora_CheckMaterial_DocuFrm");

// Stands in for a logged-in application: it sets the global connection, login and registrations on
// construction and takes them back on destruction. The connection passed in must outlive it.
struct Session
{
    // Owns the rights actions as their parent. As a member it is still alive while the destructor
    // body runs, so the global pointer to it is cleared before the widget goes.
    QWidget main;
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // The period is the year and month of the login date, so a day in March 2024 gives 202403.
        // LoginDate must be set first, both for this line and for the account periods created
        // next.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterMasterDataPickers();
        RegisterMaterialPickers();
        RegisterStoresWindows();
        // The user holds the count's rights.
        for (const char *suffix : {"_AddAct", "_CheckAct", "_DelAct", "_PrintAct"}) {
            auto *a = new QAction(&main);
            // The name joins the form and the right, as in Stora_CheckMaterial_DocuFrm_AddAct. The
            // actions are in place before SetMainWindow makes their parent reachable.
            a->setObjectName(Form + QLatin1String(suffix));
        }
        SetMainWindow(&main);
    }
    // Undoes the global state so that the next test's Session registers its windows and logs in
    // afresh. The connection is dropped last, after the main window, registry and login that may
    // still refer to it.
    ~Session()
    {
        SetMainWindow(nullptr);
        ClearWindowRegistry();
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }
};

// A macro rather than a function, because QSKIP and QVERIFY2 must return from the test itself and
// the locals must live in the test's scope. Those locals go in reverse order: dlg, then session,
// then the database. A window declared after the macro is therefore destroyed before all of them.
// The last declaration has no semicolon; the caller writes it.
#define WINDOW_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    countfixture::seed(con);                                                                                           \
    ScriptedDialogService dlg

// Gives an empty string when no message has been shown, so a comparison fails plainly instead of
// reading the last item of an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Picks row `row` of a list picker shown through the dialog service, as a person clicks it.
void pickRow(ScriptedDialogService &dlg, int row, const QString &field)
{
    // Only queues the handler, which runs when a later click opens a dialog. Row and field are
    // captured by value because pickRow has returned by then.
    dlg.onModal([row, field](QWidget *w) {
        auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
        // A dialog of another type is answered as cancelled, so the test fails on its later checks
        // and not on a null pointer.
        if (!p)
            return int(QDialog::Rejected);
        // The picker has to be visible before the simulated clicks can reach a grid cell and the
        // OK button.
        p->show();
        testsupport::clickCell(p->SelGrd, row, field);
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
}

// Chooses warehouse 01 (the first) and answers whether the book stock is loaded.
void loadWarehouse(TStora_CheckMaterial_DocuFrm &w, ScriptedDialogService &dlg, bool import)
{
    // The picker answer and the import answer are both queued before the button is clicked, since
    // the click runs through both dialogs before it returns. With import false the count gets
    // blank lines instead of book stock.
    pickRow(dlg, 0, QStringLiteral("WhName"));
    dlg.answerYesNo(import);
    QTest::mouseClick(w.WarehouseBtn, Qt::LeftButton);
}

// Reads the detail dataset, not the painted grid. A null or non-numeric value comes back as 0.
double value(TStora_CheckMaterial_DocuFrm &w, int row, const QString &field)
{
    return w.detail()->valueAt(row, w.detail()->fieldIndex(field)).toDouble();
}

// Trimmed, so blanks padding a stored text do not affect comparisons. A null value reads as empty.
QString textAt(TStora_CheckMaterial_DocuFrm &w, int row, const QString &field)
{
    return w.detail()->valueAt(row, w.detail()->fieldIndex(field)).toString().trimmed();
}

// Clicks the tool button that pops the function menu, then the item, as a person does.
bool clickFunctionItem(TStora_CheckMaterial_DocuFrm &w, QAction *item)
{
    // The menu must be popped first: an item has a usable position only while its menu is shown.
    QTest::mouseClick(w.FunBtn, Qt::LeftButton);
    auto *menu = qobject_cast<QMenu *>(item->parent());
    if (!menu || !menu->isVisible() || !item->isVisible() || !item->isEnabled()) {
        // Hides an open menu before giving up, so that it does not catch the mouse clicks that
        // follow.
        if (menu)
            menu->hide();
        return false;
    }
    // actionGeometry is in the menu's own coordinates, so the click is sent to the menu at the
    // item's centre. True as a result means the item was clicked, not that its action succeeded.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QApplication::processEvents();
    return true;
}

// "material:warehouse:quantity:count" of the count's movements.
QStringList movements(db::Connection &con, const QString &no)
{
    QStringList out;
    // Ordered by fintOrder so that the list can be compared as a whole with an expected one. An
    // empty list means the count has booked nothing.
    auto r = con.exec(QStringLiteral("select fstrProductID, fstrOhID, fdblSl, fdblJs from Kcgl_CalcKc "
                                     "where fstrBillType = 'PDD' and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("no"), no}});
    // The first arg call fills the material and warehouse together, leaving the last two places
    // for the numbers. Whole numbers print without decimals, so 7 kg of M3 in warehouse 01 gives
    // M3:01:7:7.
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(r.value(0).toString().trimmed(), r.value(1).toString().trimmed())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toDouble());
    return out;
}

} // namespace

// No state passes between the tests through members: each sets up its own environment and its own
// window. Windows made locally are declared after WINDOW_ENV so that they close while the session
// and connection still exist.
class MaterialCountWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Choosing the warehouse loads its book stock: the count starts equal to the book, 盈亏 0,
    // the warehouse on every line, one blank line after them.
    void loadsTheBookStock()
    {
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        QCOMPARE(w.master()->state(), db::DataSet::State::Insert);
        loadWarehouse(w, dlg, true);
        QCOMPARE(w.master()->value(QStringLiteral("fstrWarehouseName")).toString(), QStringLiteral("原料仓"));
        // Two stock lines and the blank one. M3 is left out because its stock is 0, and the 100 of
        // M1 in warehouse 02 does not belong to this count.
        QCOMPARE(w.detail()->recordCount(), 3);
        QCOMPARE(textAt(w, 0, QStringLiteral("fstrProductID")), QStringLiteral("M1"));
        QCOMPARE(value(w, 0, QStringLiteral("fdbljs")), 500.0);
        QCOMPARE(value(w, 0, QStringLiteral("fdblCheckJs")), 500.0);
        QCOMPARE(value(w, 0, QStringLiteral("fdblYKQuantity")), 0.0);
        QCOMPARE(textAt(w, 1, QStringLiteral("fstrProductBatch")), QStringLiteral("张"));
        QCOMPARE(value(w, 1, QStringLiteral("fdblStockQuantity")), 2.4);
        // The 200 is M2's fdblXs from Product, the weight that turns sheets into kilograms.
        QCOMPARE(value(w, 1, QStringLiteral("Fdbllength")), 200.0);
        QCOMPARE(textAt(w, 1, QStringLiteral("fstrWarehouseID")), QStringLiteral("01"));
        QVERIFY(textAt(w, 2, QStringLiteral("fstrProductID")).isEmpty());
    }

    // Row 0 is M1, counted in kg, so count and base quantity are equal. Row 1 is M2, where a sheet
    // weighs 0.2 kg: 10 sheets give 2 kg and 15 give 3 kg. The difference stays in the counted
    // unit, so 10 against a book of 12 is -2. The unit column shows that typing a count leaves the
    // unit alone.
    void typingTheCount_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("count");
        QTest::addColumn<double>("difference");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::addRow("500 counted 480") << 0 << "480" << 480.0 << -20.0 << 480.0 << "kg";
        QTest::addRow("a decimal count") << 0 << "12.5" << 12.5 << -487.5 << 12.5 << "kg";
        QTest::addRow("letters are not typed") << 0 << "4a8-0" << 480.0 << -20.0 << 480.0 << "kg";
        QTest::addRow("12 sheets counted 10: kilograms by weight") << 1 << "10" << 10.0 << -2.0 << 2.0 << QStringLiteral("张");
        QTest::addRow("a gain") << 1 << "15" << 15.0 << 3.0 << 3.0 << QStringLiteral("张");
    }
    // A typed count gives the difference against the book and the base quantity by the
    // material's units.
    void typingTheCount()
    {
        QFETCH(int, row);
        QFETCH(QString, keys);
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        loadWarehouse(w, dlg, true);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, row, QStringLiteral("fdblCheckJs"), keys));
        QTEST(value(w, row, QStringLiteral("fdblCheckJs")), "count");
        QTEST(value(w, row, QStringLiteral("fdblYKQuantity")), "difference");
        QFETCH(double, quantity);
        // Compared with a tolerance because the quantity by weight comes from floating-point
        // multiplication.
        QVERIFY2(qAbs(value(w, row, QStringLiteral("fdblCheckQuantity")) - quantity) < 1e-9,
                 qPrintable(QString::number(value(w, row, QStringLiteral("fdblCheckQuantity")))));
        QTEST(textAt(w, row, QStringLiteral("fstrProductBatch")), "unit");
    }

    // A size with other characters than digits, "." and "*" is refused and the size stays; a
    // valid one counts the quantity again.
    void invalidSize()
    {
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        loadWarehouse(w, dlg, true);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 1, QStringLiteral("fstrProductStyle"), QStringLiteral("1000x")));
        QCOMPARE(lastMessage(dlg), QStringLiteral("无效规格"));
        QCOMPARE(textAt(w, 1, QStringLiteral("fstrProductStyle")), QStringLiteral("1000*1000"));
        // A sheet of 0.5 m by 1 m at 200 g weighs 0.1 kg, so the unchanged count of 12 now gives
        // 1.2 kg.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 1, QStringLiteral("fstrProductStyle"), QStringLiteral("500*1000")));
        QCOMPARE(textAt(w, 1, QStringLiteral("fstrProductStyle")), QStringLiteral("500*1000"));
        QCOMPARE(value(w, 1, QStringLiteral("fdblCheckQuantity")), 1.2); // 12 sheets of half the size
    }

    // The refusals: a material before a warehouse, a save without the checker; a declined import
    // leaves ten blank lines; reloading a partly counted count asks first and No keeps the lines.
    void refusalsAndReload()
    {
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        // Adds a line by hand, since without a warehouse nothing has been loaded and the grid
        // needs a row to click. It is cancelled below so that it does not count among the ten
        // blank lines.
        w.detail()->append();
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductID")));
        QCOMPARE(lastMessage(dlg), QStringLiteral("请先选择仓库"));
        w.detail()->cancel();

        loadWarehouse(w, dlg, false);
        QCOMPARE(w.detail()->recordCount(), 10);
        // Blank lines hold no count, so replacing them needs just the import answer. The question
        // about losing counted lines comes after 480 has been typed.
        loadWarehouse(w, dlg, true);
        QCOMPARE(w.detail()->recordCount(), 3);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblCheckJs"), QStringLiteral("480")));
        pickRow(dlg, 0, QStringLiteral("WhName"));
        // This No answers the question about deleting counted lines, not the import question. The
        // check that nothing is pending proves that both the picker and this answer were used.
        dlg.answerYesNo(false);
        QTest::mouseClick(w.WarehouseBtn, Qt::LeftButton);
        QVERIFY(dlg.texts(Kind::YesNo).contains(QStringLiteral("盘点单有部分已经盘点,是否删除")));
        QCOMPARE(w.detail()->recordCount(), 3);
        QCOMPARE(value(w, 0, QStringLiteral("fdblCheckJs")), 480.0);
        QCOMPARE(dlg.pending(), 0);

        // The save asks its question before the missing checker is reported, so a Yes has to be
        // queued even though the save is refused. The bill stays in Insert and can be completed.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'盘点人'不能为空"));
        QCOMPARE(w.master()->state(), db::DataSet::State::Insert);
    }

    // The count unit's button offers the material's purchase units; a unit chosen converts the
    // count by its factor, kept at the six places the line holds (3 drums of 20.0344 kg are
    // 60.1032 kg). A material weighed or counted by area has none to offer.
    void countUnitFromThePurchaseUnits()
    {
        WINDOW_ENV;
        // Run before the window loads the material. Four decimals in the factor make a result
        // rounded to fewer places show up: 3 times 20.0344 must give exactly 60.1032.
        con.execute(QStringLiteral("update Product set fdblCgBz = 20.0344 where fstrProductID = 'M1'"));
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        loadWarehouse(w, dlg, true);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblCheckJs"), QStringLiteral("3")));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductBatch")));
        QTRY_VERIFY(w.UnitMenu->isVisible());
        QStringList units;
        for (QAction *a : w.UnitMenu->actions())
            units << a->text();
        // The base unit comes first and the purchase unit second. Checking the list here also
        // makes the at(1) below valid.
        QCOMPARE(units, (QStringList{"kg", "桶"}));
        QAction *drum = w.UnitMenu->actions().at(1);
        QTest::mouseClick(w.UnitMenu, Qt::LeftButton, {}, w.UnitMenu->actionGeometry(drum).center());
        QTRY_VERIFY(!w.UnitMenu->isVisible());
        QCOMPARE(textAt(w, 0, QStringLiteral("fstrProductBatch")), QStringLiteral("桶"));
        QCOMPARE(value(w, 0, QStringLiteral("fdblCheckQuantity")), 60.1032);

        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 1, QStringLiteral("fstrProductBatch")));
        // Lets a menu that was queued to open appear first; otherwise the check that it stays
        // hidden could pass too early.
        QApplication::processEvents();
        QVERIFY(!w.UnitMenu->isVisible());
        QCOMPARE(textAt(w, 1, QStringLiteral("fstrProductBatch")), QStringLiteral("张"));
    }

    // A material added by hand has no book stock: its difference is the count, and it is booked
    // in the count's warehouse.
    void materialAddedByHand()
    {
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        loadWarehouse(w, dlg, true);
        dlg.onModal([](QWidget *win) {
            auto *p = qobject_cast<TChoice_SelProductFrm *>(win);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            // Looks the material up by ID so that the test does not rely on the picker's sort
            // order. If M3 is not listed the dialog is rejected and the line stays blank.
            if (!p->SelProductQry->locate(QStringLiteral("fstrProductID"), QStringLiteral("M3")))
                return int(QDialog::Rejected);
            testsupport::clickCell(p->SelGrd, p->SelProductQry->currentRow(), QStringLiteral("fstrProductName"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            // Hands back the result that the OK click left on the dialog, so a picker that did not
            // accept the row is not reported as accepted.
            return p->result();
        });
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 2, QStringLiteral("fstrProductID")));
        QCOMPARE(textAt(w, 2, QStringLiteral("fstrProductID")), QStringLiteral("M3"));
        QCOMPARE(textAt(w, 2, QStringLiteral("fstrProductBatch")), QStringLiteral("kg"));
        // The line itself carries no warehouse, yet the movement below is booked in 01, which
        // therefore comes from the bill's own warehouse.
        QVERIFY(textAt(w, 2, QStringLiteral("fstrWarehouseID")).isEmpty());
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 2, QStringLiteral("fdblCheckJs"), QStringLiteral("7")));
        QCOMPARE(value(w, 2, QStringLiteral("fdblYKQuantity")), 7.0);
        pickRow(dlg, 0, QStringLiteral("fstrClerkName"));
        QTest::mouseClick(w.CheckerBtn, Qt::LeftButton);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("PDD")).toString().trimmed();
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        // M1 and M2 still equal their book stock, and lines without a difference make no movement.
        // M3 has no book stock, so all 7 are booked.
        QCOMPARE(movements(con, no), QStringList{"M3:01:7:7"});
    }

    // Saving keeps the count open and books nothing; the confirm button (after its question)
    // books the differences; un-audit takes them back, confirming again books them again.
    void saveConfirmUnauditConfirm()
    {
        WINDOW_ENV;
        TStora_CheckMaterial_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.addBtn, Qt::LeftButton);
        loadWarehouse(w, dlg, true);
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdblCheckJs"), QStringLiteral("480")));
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 1, QStringLiteral("fdblCheckJs"), QStringLiteral("10")));
        pickRow(dlg, 0, QStringLiteral("fstrClerkName"));
        QTest::mouseClick(w.CheckerBtn, Qt::LeftButton);
        QCOMPARE(w.master()->value(QStringLiteral("fstrCheckName")).toString(), QStringLiteral("张三"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = w.master()->value(QStringLiteral("PDD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QCOMPARE(w.master()->state(), db::DataSet::State::Browse);
        // Kept as a query text and run again after each step, because fstr4 shows whether the bill
        // is open (未定) or audited (已审核).
        const QString state = QStringLiteral("select fstr4 as s from CheckBillMaster where PDD = '%1'").arg(no);
        QCOMPARE(QueryString(state, QStringLiteral("s")), QStringLiteral("未定"));
        // The blank line was not stored; the stored lines show their differences.
        QCOMPARE(QueryFloat(QStringLiteral("select count(*) as n from CheckBillDetail where PDD = '%1'").arg(no), QStringLiteral("n")), 2.0);
        // The sum mixes units on purpose of the check alone: -20 kg of M1 and -2 sheets of M2 give
        // -22.
        QCOMPARE(QueryFloat(QStringLiteral("select sum(fdblYKQuantity) as s from CheckBillDetail where PDD = '%1'").arg(no),
                            QStringLiteral("s")),
                 -22.0);
        QVERIFY(movements(con, no).isEmpty());
        QTRY_VERIFY(w.PrintAct->isEnabled()); // an open count prints

        QVERIFY(w.ConfirmBtn->isEnabled());
        // Answering No must leave the bill open and the stock untouched.
        dlg.answerYesNo(false);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QCOMPARE(QueryString(state, QStringLiteral("s")), QStringLiteral("未定"));
        QVERIFY(movements(con, no).isEmpty());

        // Quantity comes before count: M2 is 2 sheets short at 0.2 kg each, so -0.4 kg and -2
        // sheets. The same list is expected after the second confirm, which shows that the
        // movements are not doubled.
        const QStringList moves{"M1:01:-20:-20", "M2:01:-0.4:-2"};
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确认以上物料全部盘点,此操作影响库存数,确定操作吗?"));
        QCOMPARE(QueryString(state, QStringLiteral("s")), QStringLiteral("已审核"));
        QCOMPARE(movements(con, no), moves);
        QVERIFY(!w.ConfirmBtn->isEnabled());

        dlg.answerYesNo(true); // the un-audit asks first
        QVERIFY(clickFunctionItem(w, w.CheckItm));
        QCOMPARE(QueryString(state, QStringLiteral("s")), QStringLiteral("未定"));
        QVERIFY(movements(con, no).isEmpty());

        // If the un-audit leaves the bill in edit state, cancelling returns it to browsing before
        // the confirm button is checked.
        if (w.master()->isEditing())
            w.master()->cancel();
        QVERIFY(w.ConfirmBtn->isEnabled());
        dlg.answerYesNo(true);
        QTest::mouseClick(w.ConfirmBtn, Qt::LeftButton);
        QCOMPARE(movements(con, no), moves);
        QCOMPARE(dlg.pending(), 0);
    }

    // The main window's add action shows the count flagged for a new bill: it opens on one.
    void mainWindowAddOpensANewCount()
    {
        WINDOW_ENV;
        auto *count = qobject_cast<TStora_CheckMaterial_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_CheckMaterial_DocuFrm")));
        QVERIFY(count);
        // Must be set before the window is activated, since that is when the window reads it. The
        // window then clears the flag, so showing it again does not start another bill.
        count->setProperty("openInInsertState", true);
        QVERIFY(testsupport::activate(count));
        QCOMPARE(count->master()->state(), db::DataSet::State::Insert);
        QVERIFY(!count->property("openInInsertState").toBool());
        // Drops the unsaved bill so that the window is not closed in the middle of an insert.
        count->master()->cancel();
        count->close();
    }

    // The register lists the counts and its 新增 opens a new count.
    void registerOpensANewCount()
    {
        WINDOW_ENV;
        auto *list = qobject_cast<TVazozodarir_OperationDocuListFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_CheckMaterial_ListDetailFrm")));
        QVERIFY(list);
        QVERIFY(testsupport::activate(list));
        QVERIFY(list->AddBtn->isEnabled());
        TStora_CheckMaterial_DocuFrm *shown = nullptr;
        bool inserting = false;
        // Capturing by reference works because the handler runs during the click below, while
        // these locals exist. The results are checked after the click, as QVERIFY cannot return
        // from a lambda that yields an int. The state is recorded before cancel changes it.
        dlg.onModal([&](QWidget *win) {
            shown = qobject_cast<TStora_CheckMaterial_DocuFrm *>(win);
            inserting = shown && shown->master()->state() == db::DataSet::State::Insert;
            if (shown)
                shown->master()->cancel();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(list->AddBtn, Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(inserting);
        list->close();
    }
};

// Q_OBJECT is used in a .cpp here, so the .moc include has to follow the complete class.
TAVREL_TEST(MaterialCountWindowTest);
#include "MaterialCountWindowTest.moc"

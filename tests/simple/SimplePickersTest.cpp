// The simple edition's ticking pickers, opened from their callers and used as a person does:
// "工单发外" from the outsourcing order, "工单材料" from the purchase order, "选择物料" from the
// requisition and the purchase order (supplier, "显示全部物料", the category tree).
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "production/ProductionWindows.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "simple/Choice_SimplePickers.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using testsupport::ScratchDb;

namespace {

// Drives the picker dialogs with synthetic mouse and key events on a scratch SQLite database, then
// checks what they offered and what they wrote back into the calling document. Each test seeds
// rows, opens a caller window, gives ScriptedDialogService a modal handler and only then calls the
// method that opens the picker. The handler copies what it sees into locals captured by reference,
// ticks rows and presses OK, and the comparisons follow once that call has returned. Database,
// session and windows must be declared in that order, because they are torn down in reverse and
// the later ones use the earlier.
const QString G = QStringLiteral("4202612000901");

// Clicks the tick box of a row.
bool clickTick(widgets::DataGrid *grid, int row)
{
    // Column 0 is taken as the tick column. A row of -1, as indexOf gives for a missing text,
    // makes an invalid index and so an invalid rectangle, and the function returns false without
    // clicking.
    widgets::GridView *v = grid->view();
    const QModelIndex idx = v->model()->index(row, 0);
    // Scroll first and measure second: visualRect answers in viewport coordinates, which scrolling
    // changes.
    v->scrollTo(idx);
    const QRect r = v->visualRect(idx);
    if (!r.isValid())
        return false;
    // The click goes to the viewport, not the view, because the rectangle is in the viewport's
    // coordinates and that is the widget which receives mouse events in an item view.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}

// Types into the picker's find edit.
void find(TVazozodarir_FormatSelFrm *p, const QString &text)
{
    // The click gives the edit the focus, which matters because typeKeys is told no target widget.
    // Select-all and Delete then remove the previous search, so an empty text simply clears the
    // filter.
    QTest::mouseClick(p->Edit1, Qt::LeftButton);
    QTest::keyClick(p->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p->Edit1, Qt::Key_Delete);
    testsupport::typeKeys(text);
}

// Returns one field for the rows in their present order, duplicates kept, so a comparison checks
// order and count as well as content. Values are trimmed, so padding in stored text does not
// matter.
QStringList column(const db::DataSet &ds, const char *field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QLatin1String(field))).toString().trimmed();
    return out;
}

// Searches at every depth of the tree for the exact text and returns the first match, or nullptr
// when there is none. A label such as "01|纸张" must therefore be given whole.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The item must be a real one from this tree. It is scrolled into view before visualItemRect is
// read, since that rectangle is relative to the viewport and is used at once as the click
// position.
void clickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// The simple edition's login on a migrated file, its pickers and the callers' windows registered.
class SimpleSession
{
public:
    // Puts the login into process-wide state, which is why the destructor has to undo it before
    // the next test starts. The connection is only borrowed and must outlive the session.
    explicit SimpleSession(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Simple);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate(2026, 3, 10);
        // Derived from LoginDate, so the date has to be assigned first: 10 March 2026 gives
        // "202603".
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterPurchasingWindows();
        RegisterStoresWindows();
        RegisterSimplePickers();
    }
    ~SimpleSession()
    {
        // The registry and login are cleared while the connection is still set, and the connection
        // pointer is dropped last. The edition goes back to Full, so tests that do not choose one
        // are not left in Simple.
        ClearWindowRegistry();
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// The rows are chosen to separate the filters: supplier S1 has M1 and M3 while S2 has only M2, and
// M1 sits in sub-category 0101 whereas M2 sits directly in 01. Changing a supplier or category
// here changes the lists expected in materials().
void seedMaterials(db::Connection &con)
{
    con.executeScript(QStringLiteral(
        "insert into Productsort (Productsortid, ProductSortName) values ('01', '纸张'), ('0101', '铜版纸'), ('02', '油墨');\n"
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, fstrProductInPrice, "
        "FstrCgSupplyId, fstrParentProduct) values "
        "('M1', '铜版纸128g', '吨', '张', 128, 6000, 'S1', '0101'), ('M2', '白卡纸', '吨', '张', 250, 5000, 'S2', '01'), "
        "('M3', '黑墨', 'kg', 'kg', 0, 45, 'S1', '02');\n"));
}

} // namespace

// Qt Test runs each private slot as a test, apart from the _data slot, which only supplies rows.
// Every test opens its own ScratchDb, so none sees rows or audit marks left by another.
class SimplePickersTest : public QObject
{
    Q_OBJECT
private slots:
    // "工单发外": each ticket's two outsourced processes are offered once; the tree and the ticket-number
    // search narrow the list; the ticked row becomes the order's line; once the order is audited
    // the row is no longer offered and the earlier tick is gone.
    void ticketProcesses()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        // This test logs in through the outsourcing fixture instead of SimpleSession, so the
        // simple pickers are registered by hand below, next to the production windows.
        outprocessfixture::Session session(con);
        ScriptedDialogService dlg;
        RegisterProductionWindows();
        RegisterSimplePickers();
        outprocessfixture::insertTicket(con, G);
        outprocessfixture::insertTicket(con, QStringLiteral("4202612000902"));
        // A second printed item on the ticket lists no process twice.
        con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fdblProductQuantity) "
                                   "values (:g, 2, '内衬', 3000)"),
                    {{QStringLiteral("g"), G}});
        TManu_OutProcess_DocuFrm w;
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("WX0001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("精工刀模"));

        // Results are carried out of the handler in these locals because QCOMPARE and QVERIFY
        // contain a bare return, which does not fit a lambda that returns int.
        QStringList shown, byProcess, byTicket, all;
        int ticked = -1;
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_Printing1Frm *>(p);
            // A modal window of another class is answered with 0, which is QDialog::Rejected. The
            // lists then stay empty and the comparisons after the call fail, so a wrong dialog
            // cannot pass unnoticed.
            if (!picker)
                return 0;
            testsupport::activate(picker);
            const db::DataSet &ds = *picker->dataSet();
            shown = column(ds, "fstrgxname");
            clickNode(picker->TreeView1, node(picker->TreeView1, QStringLiteral("烫金")));
            byProcess = column(ds, "fstr1");
            QTest::mouseClick(picker->NewBtn, Qt::LeftButton); // every row again
            find(picker, QStringLiteral("902"));
            byTicket = column(ds, "fstrgxname");
            find(picker, QString());
            all = column(ds, "fstr1");
            // Narrowing to ticket G first makes the search for "烫金" land on G's row; in the full
            // list the same process name also belongs to ticket 4202612000902.
            clickNode(picker->TreeView1, node(picker->TreeView1, G));
            const int row = int(column(ds, "fstrgxname").indexOf(QStringLiteral("烫金")));
            clickTick(picker->SelGrd, row);
            ticked = picker->SelGrd->tickedCount();
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            const int result = picker->result();
            picker->hide();
            return result;
        });
        w.PullTicketProcesses();
        // Two tickets with two outsourced processes each give four rows, grouped by process and
        // not by ticket. If the extra printed item multiplied the processes of G, its rows would
        // appear twice here.
        QCOMPARE(shown, (QStringList{"烫金", "烫金", "覆膜", "覆膜"}));
        QCOMPARE(byProcess, (QStringList{G, QStringLiteral("4202612000902")}));
        QCOMPARE(byTicket, (QStringList{"烫金", "覆膜"}));
        QCOMPARE(all.size(), 4);
        QCOMPARE(ticked, 1);
        QCOMPARE(w.detail()->recordCount(), 1);
        w.detail()->moveTo(0);
        QCOMPARE(w.detail()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("烫金"));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrSrcId")).toString(), G);
        // fintOrder1 holds the line number of the process on its ticket. The same 2 comes back
        // below in the mark "2:1", which ties the order line to the ticket line it came from.
        QCOMPARE(w.detail()->value(QStringLiteral("fintOrder1")).toInt(), 2);
        QCOMPARE(w.detail()->value(QStringLiteral("fstrIsSel")).toString(), QStringLiteral("袋身"));
        // The answer is scripted before saving, since a question raised inside the call has no
        // user to reply to it.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY(!w.master()->isEditing());
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:0", "2:1", "3:0"}));

        // Shown again: the ordered row is gone and nothing is ticked; OK without a tick takes
        // the row the user stands on.
        QStringList again;
        // Starts at -1 so that a handler which did not run cannot be mistaken for a picker with 0
        // ticks.
        int tickedAgain = -1;
        bool clicked = false;
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_Printing1Frm *>(p);
            testsupport::activate(picker);
            again = column(*picker->dataSet(), "fstr1");
            tickedAgain = picker->SelGrd->tickedCount();
            // Clicks a text cell, not the tick column: this makes row 0 current without ticking
            // it, which is the case where OK falls back to the current row.
            clicked = testsupport::clickCell(picker->SelGrd, 0, QStringLiteral("fstrgxname"));
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        TManu_OutProcess_DocuFrm second;
        QVERIFY(second.master()->append());
        second.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("WX0001"));
        second.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("精工刀模"));
        second.PullTicketProcesses();
        // Of the four rows one has been ordered, leaving three: one of G and two of the other
        // ticket. Row 0 is therefore the other ticket's "烫金", which is what the second order
        // receives.
        QCOMPARE(again.size(), 3);
        QCOMPARE(again.count(G), 1);
        QCOMPARE(tickedAgain, 0);
        QVERIFY(clicked);
        QCOMPARE(second.detail()->recordCount(), 1);
        second.detail()->moveTo(0);
        QCOMPARE(second.detail()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("烫金"));
    }

    // "工单材料": the ticket lines with a material still to buy, the size from width and length and
    // the stock of that material in that size (0 without a stock row); two ticked lines become
    // two order lines of their ticket.
    void ticketMaterials()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        SimpleSession session(con);
        ScriptedDialogService dlg;
        seedMaterials(con);
        con.executeScript(QStringLiteral(
            "insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck) values ('T1', '未定', 0), ('T2', '未定', 0);\n"
            "insert into WorkbillProduct (GZD, fintOrder, fstrProductName, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, "
            "fdblMatQty, fbitshow) values ('T1', 1, '彩盒', 'M1', '铜版纸128g', '787', '1092', 1310, 0), "
            "('T1', 2, '彩盒', 'M2', '白卡纸', '889', '1194', 200, 0), ('T2', 1, '说明书', 'M1', '铜版纸128g', '787', '1092', 0, 0), "
            "('T2', 2, '说明书', 'M2', '白卡纸', '889', '1194', 50, -1);\n"
            "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
            "fstrOhID, fstrOhName, fdblSl, fdblJs) values ('RKD', 'R0', 1, '2026-03-01 00:00:00', 'M1', '787*1092', '', '01', "
            "'纸仓', 0.5, 3000);\n"));
        TPurc_Order_DocuFrm w;
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S1"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("纸业"));
        w.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate, QTime(0, 0)));
        QStringList rows;
        // Starts as true, the opposite of what is expected, so the check fails if the handler
        // never reaches the button.
        bool newShown = true;
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_PrintingFrm *>(p);
            if (!picker)
                return 0;
            testsupport::activate(picker);
            const db::DataSet &ds = *picker->dataSet();
            // Each row is folded into ticket:material:size:stock, so one list comparison covers
            // the filter, the composed size and the stock lookup together.
            for (int r = 0; r < ds.recordCount(); ++r)
                rows << QStringLiteral("%1:%2:%3:%4")
                            .arg(ds.valueAt(r, ds.fieldIndex(QStringLiteral("GZD"))).toString(),
                                 ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrmatID"))).toString(),
                                 ds.valueAt(r, ds.fieldIndex(QStringLiteral("fstrmatStyle"))).toString())
                            .arg(ds.valueAt(r, ds.fieldIndex(QStringLiteral("fdblKCQuantity"))).toDouble());
            newShown = picker->NewBtn->isVisible();
            // Both rows are ticked by position, which relies on the list keeping its order after
            // the first tick.
            clickTick(picker->SelGrd, 0);
            clickTick(picker->SelGrd, 1);
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        w.JobTicketLinesClick();
        // Width 787 and length 1092 become "787*1092", which matches the stock row and yields its
        // fdblJs of 3000, not its fdblSl of 0.5. M2 in 889*1194 has no stock row and shows 0.
        QCOMPARE(rows, (QStringList{"T1:M1:787*1092:3000", "T1:M2:889*1194:0"}));
        QVERIFY(!newShown);
        db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 2);
        QCOMPARE(column(d, "fstrProductID"), (QStringList{"M1", "M2"}));
        QCOMPARE(column(d, "FstrsrcID"), (QStringList{"T1", "T1"}));
        QCOMPARE(column(d, "fstrProductStyle"), (QStringList{"787*1092", "889*1194"}));
        d.moveTo(0);
        // The count of the first order line is the ticket's fdblMatQty, 1310, and not the 3000 in
        // stock.
        QCOMPARE(d.value(w.names.count).toDouble(), 1310.0);
        // Saved (and so audited), the order has taken both lines: they are offered no more.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        // On failure the messages shown during the save are printed, joined by "|", because they
        // are the likeliest explanation of why the document is still in edit.
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(ScriptedDialogService::Kind::Message).join(u'|')));
        // Both T1 lines started with fbitshow 0. The test is for any non-zero value, as both -1
        // and 1 can stand for true in such a flag.
        auto taken = con.exec(QStringLiteral("select count(*) from WorkbillProduct where GZD = 'T1' and fbitshow <> 0"));
        QVERIFY(taken.next());
        QCOMPARE(taken.value(0).toInt(), 2);
    }

    // A ticket material sold by the square metre becomes a sheet ("张") or a roll ("卷") by its
    // length (400 cm and longer is a roll), its quantity the area of the sheets.
    void ticketMaterialSheetOrRoll_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("quantity");
        // The width is 100 cm and the count 10 in every row, so 399.9 cm gives 1 m x 3.999 m x 10
        // = 39.99. Together with the 400 cm row, which gives 40, it pins the limit from both
        // sides.
        QTest::newRow("just short of a roll") << QStringLiteral("399.9") << QStringLiteral("张") << 39.99;
        QTest::newRow("a roll") << QStringLiteral("400") << QStringLiteral("卷") << 40.0;
        QTest::newRow("a sheet") << QStringLiteral("70") << QStringLiteral("张") << 7.0;
    }
    // Runs once for each data row, and each run builds a fresh database, so the fixed keys A1 and
    // T1 do not collide.
    void ticketMaterialSheetOrRoll()
    {
        QFETCH(QString, length);
        QFETCH(QString, unit);
        QFETCH(double, quantity);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        SimpleSession session(con);
        ScriptedDialogService dlg;
        // Both units are "m2" and the factor fdblXs is 0, so the expected quantity can come only
        // from width, length and count, not from a unit conversion.
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) "
                                   "values ('A1', '不干胶', 'm2', 'm2', 0)"));
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck) values ('T1', '未定', 0)"));
        con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, FstrMatId, FstrMatName, FstrMatWidth, "
                                   "FstrMatLength, fdblMatQty, fbitshow) values ('T1', 1, '标签', 'A1', '不干胶', '100', :len, 10, 0)"),
                    {{QStringLiteral("len"), length}});
        TPurc_Order_DocuFrm w;
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S1"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("纸业"));
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_PrintingFrm *>(p);
            if (!picker)
                return 0;
            testsupport::activate(picker);
            clickTick(picker->SelGrd, 0);
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        w.JobTicketLinesClick();
        db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 1);
        d.moveTo(0);
        QCOMPARE(d.value(w.names.countUnit).toString(), unit);
        // QCOMPARE on doubles allows a small relative difference, so 39.99 need not match the
        // computed area to the last bit.
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), quantity);
        // The number of sheets stays at 10 whatever the length; only the unit and the area vary
        // between the rows.
        QCOMPARE(d.value(w.names.count).toDouble(), 10.0);
        // The order is not saved in this test, so the pending append is dropped before the window
        // is destroyed.
        w.master()->cancel();
    }

    // "选择物料" from the purchase order: only the supplier's materials until "显示全部物料" is
    // ticked; the two ticked materials fill the first two lines at their purchase price. From
    // the requisition (no supplier): every material, the box hidden, and the category tree lists a
    // category's sub-categories too.
    void materials()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        SimpleSession session(con);
        ScriptedDialogService dlg;
        seedMaterials(con);
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));

        TPurc_Order_DocuFrm order;
        QVERIFY(order.master()->append());
        order.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S1"));
        order.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("纸业"));
        // Makes the first detail line current before the pick; the two materials are then expected
        // in rows 0 and 1.
        order.detail()->moveTo(0);
        QStringList supplierOnly, everything;
        bool boxShown = false;
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_SelProductMultFrm *>(p);
            if (!picker)
                return 0;
            testsupport::activate(picker);
            supplierOnly = column(*picker->dataSet(), "fstrProductID");
            // Visible and unticked are checked together, because the click that follows toggles
            // the box: only from the unticked state does it switch to all materials.
            boxShown = picker->CheckBox1->isVisible() && !picker->CheckBox1->isChecked();
            QTest::mouseClick(picker->CheckBox1, Qt::LeftButton);
            everything = column(*picker->dataSet(), "fstrProductID");
            // "纸" occurs in the names of M2 and M1 but not in "黑墨", so the list M3, M2, M1 shrinks
            // to M2, M1 and rows 0 and 1 are those two.
            find(picker, QStringLiteral("纸"));
            clickTick(picker->SelGrd, 0);
            clickTick(picker->SelGrd, 1);
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        order.MaterialBtnClick();
        // M2 belongs to S2 and is missing until the box is ticked; it then takes its place between
        // the other two.
        QCOMPARE(supplierOnly, (QStringList{"M3", "M1"}));
        QVERIFY(boxShown);
        QCOMPARE(everything, (QStringList{"M3", "M2", "M1"}));
        db::DataSet &d = *order.detail();
        // The lines follow the order of the picker's list, so M2 with its price of 5000 comes
        // before M1 with 6000.
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrProductID"))).toString(), QStringLiteral("M2"));
        QCOMPARE(d.valueAt(1, d.fieldIndex(QStringLiteral("fstrProductID"))).toString(), QStringLiteral("M1"));
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fdblProductPrice"))).toDouble(), 5000.0);
        QCOMPARE(d.valueAt(1, d.fieldIndex(QStringLiteral("fdblProductPrice"))).toDouble(), 6000.0);
        // M1 has two units, "吨" and "张"; fstrjcdw must take the first, fstrProductUnit.
        QCOMPARE(d.valueAt(1, d.fieldIndex(QStringLiteral("fstrjcdw"))).toString(), QStringLiteral("吨"));

        TStora_RecMater_DocuFrm req;
        QVERIFY(req.master()->append());
        QStringList listed, ofPaper, ofInk;
        bool hidden = false;
        dlg.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_SelProductMultFrm *>(p);
            if (!picker)
                return 0;
            testsupport::activate(picker);
            listed = column(*picker->dataSet(), "fstrProductID");
            hidden = !picker->CheckBox1->isVisible();
            // Category 01 has to bring M2, filed directly under it, and M1, filed under 0101. An
            // exact match on the category would lose M1.
            clickNode(picker->ZolmDBTree1, node(picker->ZolmDBTree1, QStringLiteral("01|纸张")));
            ofPaper = column(*picker->dataSet(), "fstrProductID");
            clickNode(picker->ZolmDBTree1, node(picker->ZolmDBTree1, QStringLiteral("02|油墨")));
            ofInk = column(*picker->dataSet(), "fstrProductID");
            // The ink category is still selected, so row 0 is M3, the only material listed.
            clickTick(picker->SelGrd, 0);
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        req.MaterialBtnClick();
        QCOMPARE(listed, (QStringList{"M3", "M2", "M1"}));
        QVERIFY(hidden);
        QCOMPARE(ofPaper, (QStringList{"M2", "M1"}));
        QCOMPARE(ofInk, QStringList{"M3"});
        db::DataSet &r = *req.detail();
        QCOMPARE(r.valueAt(0, r.fieldIndex(QStringLiteral("fstrProductID"))).toString(), QStringLiteral("M3"));
        QCOMPARE(r.valueAt(0, r.fieldIndex(QStringLiteral("fstr5"))).toString(), QStringLiteral("kg"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// below, after the class definition.
TAVREL_TEST(SimplePickersTest);
#include "SimplePickersTest.moc"

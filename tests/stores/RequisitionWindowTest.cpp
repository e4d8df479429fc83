/*
 * Drives the material requisition window, and the return window derived from it, against scratch
 * databases on SQLite and PostgreSQL. Each test first sets up the shared session state
 * (connection, edition, login), then mostly seeds materials, stock and a job ticket, opens a bill
 * and fills its lines through the data set or by real keys and clicks. Dialogs are answered by a
 * scripted service, so an answer has to be given before the action that asks. Results are read
 * from the window's master and detail data sets and, after a save, from the tables themselves. The
 * session must outlive the windows, since it clears the connection and the window registry when it
 * ends.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/FormatSelFrm.h"
#include "core/WindowRegistry.h"
#include "masterdata/MasterDataPickers.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "stores/Stora_QuitMater_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QDialog>
#include <QListWidget>
#include <memory>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Puts the program's global state in place for one test and takes it down again. Tests run in one
// process, so anything left set here would reach the next one.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition follows the engine: SQLite runs as the simple edition, any other dialect as
        // the full one. Expectations that differ by edition therefore differ by database row.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        // The account periods are prepared for the login date, the same date CurrentPeriodId is
        // formed from, so LoginDate has to be set first.
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterStoresWindows();
    }
    // The connection is cleared last, after the registry, the audit step and the login context
    // have been reset.
    ~Session()
    {
        ClearWindowRegistry();
        SetBillAuditStep(nullptr);
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// Declares sdb, con, session and dlg in the caller's scope, so it fits once per test function. The
// order matters: locals are destroyed in reverse, so a window declared after it goes first, then
// the dialogs, then the session, and the database last.
#define WINDOW_ENV                                                                                                     \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg

// Gives an empty string when no message has been shown, so a failing comparison reports a mismatch
// instead of reading from an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// The line's job ticket number lives in a differently named column on each engine, so tests ask
// here instead of writing the name out.
QString ticketColumn(db::Connection &con)
{
    return con.dialect() == db::Dialect::SQLite ? QStringLiteral("fdstr1") : QStringLiteral("fstr1");
}

// Materials M1 (sheets weighed at 157 g, base unit kg) and M2 (plain, 个) with stock rows in
// warehouse 01 (M1: 50, M2: 500), and an open job ticket G1 needing 100 of M1 and 20 of M2.
void seed(db::Connection &con)
{
    // The weight of 157 on M1 and 0 on M2 is what separates the two materials: M1's count is
    // turned into kilograms, M2's count is its quantity. The last value is the purchase price, 8
    // and 3, which later price checks rely on.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                               "fstrProductInPrice) values ('M1', '铜版纸', 'kg', 'kg', 157, 8), "
                               "('M2', '胶水', '个', '个', 0, 3)"));
    // The amounts agree with the purchase prices: 50 at 8 is 400 and 500 at 3 is 1500. M2's size
    // is empty here, while M1 has 787*1092.
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                               "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                               "('M1', '铜版纸', '787*1092', '', '张', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 50, 50, 400), "
                               "('M2', '胶水', '', '', '个', '01', '原料仓', '2020-01-01 00:00:00', '个', 500, 500, 1500)"));
    // The ticket is dated with LoginDate, so a Session must exist before seed is called.
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerName, fstrManualID, fdatMakeDate) "
                               "values ('G1', 0, '美味食品', 'MW-1', :d)"),
                {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName) values ('G1', 1, '月饼礼盒')"));
    // The ticket counts M1 in sheets (张) although its stock unit is kg, so pushing this line has
    // to convert it. M2 has the same unit on both sides.
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fstrproductUnit) values "
                               "('G1', 1, '盒身', 'M1', '铜版纸', '787*1092', 100, '张'), "
                               "('G1', 2, '盒身', 'M2', '胶水', '500ml', 20, '个')"));
}

// Overwrites an existing line and posts it. Count and quantity are set alike because both units
// are 个, and the material code doubles as the name, which is why refusals quoting the line read
// 物料M2. With warehouse false the two warehouse fields are left as they were, not cleared.
void fillLine(db::DataSet &d, int row, const QString &material, double count, double stock, bool warehouse)
{
    d.moveTo(row);
    d.edit();
    d.setValue(QStringLiteral("fstrProductID"), material);
    d.setValue(QStringLiteral("fstrProductName"), material);
    d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("标准"));
    d.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
    d.setValue(QStringLiteral("fdbl5"), count);
    d.setValue(QStringLiteral("fdblProductQuantity"), count);
    // The stock figure is written on the line itself and need not match the seeded stock, which
    // lets a test make a line short at will.
    d.setValue(QStringLiteral("fdblxs1"), stock);
    if (warehouse) {
        d.setValue(QStringLiteral("fstrWarehouseID"), QStringLiteral("01"));
        d.setValue(QStringLiteral("fstrWarehouseName"), QStringLiteral("原料仓"));
    }
    d.post();
}

// The line a stock pick leaves: material, size, units, weight, warehouse, stock; no count yet.
void pickedLine(db::DataSet &d, const QString &material)
{
    // M1 is the weighed material; any other code is filled in as the plain one.
    const bool weighed = material == QLatin1String("M1");
    d.moveTo(0);
    d.edit();
    d.setValue(QStringLiteral("fstrProductID"), material);
    d.setValue(QStringLiteral("fstrProductName"), weighed ? QStringLiteral("铜版纸") : QStringLiteral("胶水"));
    d.setValue(QStringLiteral("fstrProductStyle"), weighed ? QStringLiteral("787*1092") : QStringLiteral("500ml"));
    d.setValue(QStringLiteral("fstrjcdw"), weighed ? QStringLiteral("kg") : QStringLiteral("个"));
    d.setValue(QStringLiteral("fstrProductUnit"), weighed ? QStringLiteral("kg") : QStringLiteral("个"));
    // For M1 this is 件 rather than 张, so a test can tell whether the count unit was left alone or
    // replaced when the size is typed.
    d.setValue(QStringLiteral("fstr5"), weighed ? QStringLiteral("件") : QStringLiteral("个"));
    d.setValue(QStringLiteral("fdblkcz"), weighed ? 157.0 : 0.0);
    // Set well above the counts the tests type, so a stock limit does not come into play.
    d.setValue(QStringLiteral("fdblxs1"), 500.0);
    d.setValue(QStringLiteral("fstrWarehouseID"), QStringLiteral("01"));
    d.setValue(QStringLiteral("fstrWarehouseName"), QStringLiteral("原料仓"));
    d.post();
}

// Answers false both for a hidden column and for one the grid does not have. A check that a column
// is hidden is therefore only meaningful next to one that saw it visible.
bool columnVisible(TStora_RecMater_DocuFrm &w, const QString &field)
{
    for (int i = 0; i < w.DBGridEh1->columnCount(); ++i)
        if (w.DBGridEh1->column(i)->fieldName() == field)
            return w.DBGridEh1->column(i)->isVisible();
    return false;
}

} // namespace

// Tests with engine rows or a dialect column run once for each database. The others fix their
// engine in the body, because what they check belongs to one edition or needs one server.
class RequisitionWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void newBill_data() { testsupport::addEngineRows(); }
    // A new bill: six blank lines (one in the simple edition), "生产领料", maker; "材料报废" hides ticket and machine.
    void newBill()
    {
        WINDOW_ENV;
        TStora_RecMater_DocuFrm w;
        // Appending to the master also fills the defaults and creates the blank detail lines, so
        // the checks below need no further setup.
        QVERIFY(w.master()->append());
        QCOMPARE(w.detail()->recordCount(), IsSimpleEdition() ? 1 : 6);
        QCOMPARE(w.master()->value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("生产领料"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrMakePerson")).toString(), LoginUserName);
        QCOMPARE(w.master()->value(QStringLiteral("fstrWorkPeriod")).toString(), QStringLiteral("未定"));
        QVERIFY(columnVisible(w, ticketColumn(con)));
        QVERIFY(columnVisible(w, QStringLiteral("fstrXh")));
        w.ChooseType(QStringLiteral("材料报废"));
        QVERIFY(!columnVisible(w, ticketColumn(con)));
        QVERIFY(!columnVisible(w, QStringLiteral("fstrXh")));
        // Changing back from scrap must bring the ticket column back: the hiding follows the type
        // chosen last.
        w.ChooseType(QStringLiteral("生产补料"));
        QVERIFY(columnVisible(w, ticketColumn(con)));
    }

    void saveRules_data() { testsupport::addEngineRows(); }
    // The save's refusals in order, then a save that audits: serial "000000", movements booked.
    void saveRules()
    {
        WINDOW_ENV;
        seed(con);
        TStora_RecMater_DocuFrm w;
        QVERIFY(w.master()->append());
        fillLine(*w.detail(), 0, QStringLiteral("M2"), 30, 10, false);
        // Yes is scripted ahead of every save here, as the save would otherwise meet its question
        // without an answer.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'仓库'不能为空"));
        fillLine(*w.detail(), 0, QStringLiteral("M2"), 30, 10, true);
        // Scrap is a type that needs a reason, and the line has none yet. The warehouse is filled
        // in by now, so that refusal no longer hides this one.
        w.ChooseType(QStringLiteral("材料报废"));
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'原因'不能为空"));
        w.detail()->moveTo(0);
        w.detail()->edit();
        // The reason is kept in the line's memo field, not on the master.
        w.detail()->setValue(QStringLiteral("fstrMemo"), QStringLiteral("版材问题"));
        w.detail()->post();
        // The line asks for 30 with a stock of 10 written on it. The seed holds 500 of M2, so the
        // refusal shows that the line's own figure is the one compared.
        LimitIssueByStock = true;
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), con.dialect() == db::Dialect::SQLite ? QStringLiteral("库存不足限制领料,详情:第1行 物料M2 辅助数量30,库存数量10")
                                                                          : QStringLiteral("辅助数量不能大于库存数量,详情:第1行 物料M2 辅助数量30,库存数量10"));
        // A refused save must leave the bill open with its entries, so the user can correct it and
        // save again.
        QVERIFY(w.master()->isEditing());
        // The line is still short of stock. Only the limit is lifted, and the same bill now goes
        // through.
        LimitIssueByStock = false;
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString no = w.master()->value(QStringLiteral("LLD")).toString().trimmed();
        // Read back from the table rather than the data set, to show that the audit mark and the
        // type chosen last were stored.
        auto r = con.exec(QStringLiteral("select fstr1, fbitIsCheck, fstrManualID from DrawMatMaster where LLD = :no"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("000000"));
        QVERIFY(r.value(1).toInt() != 0);
        QCOMPARE(r.value(2).toString(), QStringLiteral("材料报废"));
        // An issue is booked as a negative movement: 30 pieces out is -30, and at 3 a piece the
        // money is -90.
        auto m = con.exec(QStringLiteral("select fdblSl, fdblPrice, fdblMoney from Kcgl_CalcKc where fstrBillNo = :no"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(m.next());
        QCOMPARE(m.value(0).toDouble(), -30.0);
        // Priced at the material's cost at save: 3 a piece.
        QCOMPARE(m.value(1).toDouble(), 3.0);
        QCOMPARE(m.value(2).toDouble(), -90.0);
    }

    void sizeRequiredOnlyWhereTheMaterialHasSizes_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("refusal");
        // The simple edition requires the size; an ink or glue kept without sizes has none to give.
        QTest::newRow("kept without sizes") << "M2" << "";
        QTest::newRow("kept by size") << "M1" << "'规格'不能为空";
    }
    void sizeRequiredOnlyWhereTheMaterialHasSizes()
    {
        QFETCH(QString, material);
        QFETCH(QString, refusal);
        // The engine is fixed to SQLite, so the scratch database is opened by hand instead of
        // through WINDOW_ENV.
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        seed(con);
        TStora_RecMater_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        fillLine(*w.detail(), 0, material, 5, 500, true);
        w.detail()->moveTo(0);
        w.detail()->edit();
        // fillLine gives every line a size, so it is emptied again here. Warehouse, count and
        // stock stay valid, leaving the size as the only thing the save could refuse.
        w.detail()->setValue(QStringLiteral("fstrProductStyle"), QString());
        w.detail()->post();
        dlg.answerYesNo(true);
        // Saves through the button, which needs the window shown first.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        if (refusal.isEmpty()) {
            QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
            auto r = con.exec(QStringLiteral("select count(*) from DrawMatDetail where fstrProductID = :m"),
                              {{QStringLiteral("m"), material}});
            QVERIFY(r.next());
            // Exactly one row shows that the line without a size was stored and that the blank
            // lines did not add copies of it.
            QCOMPARE(r.value(0).toInt(), 1);
        } else {
            QCOMPARE(lastMessage(dlg), refusal);
            QVERIFY(w.master()->isEditing());
        }
    }

    void ticketPush_data() { testsupport::addEngineRows(); }
    // The job ticket's push: one posted line per material, weight converted, the ticket's data.
    void ticketPush()
    {
        WINDOW_ENV;
        seed(con);
        TStora_RecMater_DocuFrm w;
        // No append comes first: the push opens the new bill itself and fills both its header and
        // its lines.
        QVERIFY(w.FillFromTicket(QStringLiteral("G1")));
        db::DataSet &d = *w.detail();
        QCOMPARE(w.master()->value(QStringLiteral("fstrDrawMatName")).toString(), LoginUserName);
        d.moveTo(0);
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("M1"));
        QCOMPARE(d.value(ticketColumn(con)).toString(), QStringLiteral("G1"));
        // The part comes from the ticket's material line, the manual number and customer from its
        // master, and the product name from its product table, so these checks cover all three.
        QCOMPARE(d.value(QStringLiteral("fstrjch")).toString(), QStringLiteral("盒身"));
        QCOMPARE(d.value(QStringLiteral("fstrxsdd")).toString(), QStringLiteral("MW-1"));
        QCOMPARE(d.value(QStringLiteral("fstrcogm")).toString(), QStringLiteral("美味食品"));
        QCOMPARE(d.value(QStringLiteral("fstrslx")).toString(), QStringLiteral("月饼礼盒"));
        // The ticket names no warehouse; the name comes from the material's stock.
        QCOMPARE(d.value(QStringLiteral("fstrWarehouseName")).toString(), QStringLiteral("原料仓"));
        QCOMPARE(d.value(QStringLiteral("fdbl5")).toDouble(), 100.0);
        // One sheet is 0.787 by 1.092 m, or 0.859404 m2, which at 157 g weighs 0.134926428 kg; 100
        // sheets weigh 13.4926428 kg. The tolerance accepts that figure as well as its six-decimal
        // rounding.
        QVERIFY(qAbs(d.value(QStringLiteral("fdblProductQuantity")).toDouble() - 13.492643) < 1e-6);
        // Priced when posted: the purchase price without receipts.
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), 8.0);
        d.moveTo(1);
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("M2"));
        QCOMPARE(d.value(QStringLiteral("fstr5")).toString(), QStringLiteral("个"));
        // M2 has no weight, so its quantity is the ticket's count unchanged.
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 20.0);
        dlg.answerYesNo(true);
        // The first bill has to be saved before the second push, since the question is raised by a
        // bill that already exists for the ticket.
        w.DataSetPost1Execute();
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        // A second push asks whether to issue again; No stops it.
        TStora_RecMater_DocuFrm second;
        dlg.answerYesNo(false);
        // Answering No makes the push return false, which is how a caller learns that nothing was
        // filled.
        QVERIFY(!second.FillFromTicket(QStringLiteral("G1")));
        QVERIFY(dlg.texts(Kind::YesNo).last().startsWith(QStringLiteral("此物料已经领用，单号为:")));
    }

    // A press on the left edge of a line's ticket cell shows that ticket in the job ticket preview
    // (registered by the job ticket folder, which this folder does not link: a stand-in under its
    // name records what the requisition hands over).
    void ticketCellOpensPreview()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        seed(con);
        RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
            return d;
        });
        TStora_RecMater_DocuFrm w;
        QVERIFY(w.FillFromTicket(QStringLiteral("G1")));
        // The click below is aimed by cell geometry, so the window has to be laid out and active
        // first.
        QVERIFY(testsupport::activate(&w));
        widgets::DataGrid *g = w.DBGridEh1;
        // Stays -1 if the grid has no ticket column, which the check after the loop turns into a
        // failure instead of a click at a random place.
        int col = -1;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->column(c)->fieldName() == ticketColumn(con))
                col = c;
        QVERIFY(col >= 0);
        QString shown;
        // The handler is set before the click, because the preview runs modally inside it. It
        // notes the window's name and the ticket number handed over as the BillNo property, then
        // ends the dialog with 0.
        dlg.onModal([&shown](QWidget *win) {
            shown = win->objectName() + QLatin1Char(':') + win->property("BillNo").toString();
            return 0;
        });
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view. Five pixels in from the left keeps it on the edge of the cell.
        const QRect cell = g->view()->visualRect(g->view()->model()->index(0, col));
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 5, cell.center().y()));
        QCOMPARE(shown, QStringLiteral("Manu_WorkBillsViewFrm:G1"));
        w.master()->cancel();
    }

    void typing_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("refusal"); // the save's refusal, or ""
        // A step is written field=text. {BS} inside the text stands for a press of Backspace, and
        // an empty text clears the cell. The line is what the bill must show after all steps, and
        // the refusal stays empty where the save should succeed.
        struct Case
        {
            const char *name, *material;
            QStringList steps;
            const char *line;
            const char *refusal = "";
        };
        // The count takes digits, one "." and Backspace: a full-width stop or a comma is dropped.
        const QList<Case> cases{
            {"plain count", "M2", {"fdbl5=30"}, "count=30 qty=30 unit=个 size=500ml"},
            {"weighed count", "M1", {"fdbl5=100"}, "count=100 qty=13.492643 unit=件 size=787*1092"},
            {"backspace correction", "M2", {"fdbl5=300{BS}"}, "count=30 qty=30 unit=个 size=500ml"},
            {"decimal", "M2", {"fdbl5=12.5"}, "count=12.5 qty=12.5 unit=个 size=500ml"},
            {"full-width stop dropped", "M2", {"fdbl5=12。5"}, "count=125 qty=125 unit=个 size=500ml"},
            {"comma dropped", "M2", {"fdbl5=1,5"}, "count=15 qty=15 unit=个 size=500ml"},
            {"emptied count", "M2", {"fdbl5=30", "fdbl5="}, "count=0 qty=0 unit=个 size=500ml", "'辅助数量'不能为空"},
            {"size then count", "M1", {"fstrProductStyle=787*1092", "fdbl5=100"},
             "count=100 qty=13.492643 unit=张 size=787*1092"},
            {"size with full-width stop", "M1", {"fdbl5=100", "fstrProductStyle=787。5*1092"},
             "count=100 qty=13.501215 unit=张 size=787.5*1092"},
        };
        // Crosses every case with both engines, giving 18 rows from nine cases. In them a typed
        // size sets M1's unit to 张, while typing just the count leaves the picked 件. With 787.5 in
        // place of 787 the weight of 100 sheets rises from 13.492643 to 13.501215 kg.
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const Case &c : cases)
                QTest::addRow("%s/%s", ename, c.name) << engine << QString::fromUtf8(c.material) << c.steps
                                                      << QString::fromUtf8(c.line) << QString::fromUtf8(c.refusal);
    }
    // The count and the size typed with real keys: the quantity and the count unit follow as
    // the text changes, in the window and in the database after the save button.
    void typing()
    {
        QFETCH(QString, material);
        QFETCH(QStringList, steps);
        QFETCH(QString, line);
        QFETCH(QString, refusal);
        WINDOW_ENV;
        seed(con);
        OptionList.insert(QStringLiteral("YbszCbm31"), QStringLiteral("-1")); // the size can be typed
        TStora_RecMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        // A new bill, as the main window's add action opens it.
        QVERIFY(w.master()->append());
        QCOMPARE(w.master()->state(), db::DataSet::State::Insert);
        pickedLine(*w.detail(), material);
        for (const QString &step : steps) {
            // Splits at the first equals sign, so the text after it may hold any further
            // characters.
            const int eq = int(step.indexOf(u'='));
            const QString field = step.left(eq), text = step.mid(eq + 1);
            // Clearing a cell cannot be spelled as keys to type, so it goes through the helper,
            // which replaces the cell's content.
            if (text.isEmpty()) {
                QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, field, QString()));
                continue;
            }
            QVERIFY2(testsupport::clickCell(w.DBGridEh1, 0, field), qPrintable(field));
            // 300{BS} splits into 300 and an empty part: the digits are typed, Backspace is
            // pressed before the second part, nothing follows, and 30 remains.
            const QStringList parts = text.split(QStringLiteral("{BS}"));
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    testsupport::pressKey(Qt::Key_Backspace);
                testsupport::typeKeys(parts[i]);
            }
            // Tab leaves the cell, so the typed text reaches the data set before the next step or
            // the checks.
            testsupport::pressKey(Qt::Key_Tab);
        }
        // One text form serves both the open line and the stored row, so the two can be held
        // against the same expectation. The quantity is rounded to six decimals and texts are
        // trimmed, so that storage differences between the engines do not count.
        auto shown = [](const QVariant &count, const QVariant &qty, const QVariant &unit, const QVariant &size) {
            return QStringLiteral("count=%1 qty=%2 unit=%3 size=%4")
                .arg(QString::number(count.toDouble(), 'g', 12), QString::number(RoundToDecimals(qty.toDouble(), 6), 'g', 12),
                     unit.toString().trimmed(), size.toString().trimmed());
        };
        db::DataSet &d = *w.detail();
        d.moveTo(0);
        QCOMPARE(shown(d.value(QStringLiteral("fdbl5")), d.value(QStringLiteral("fdblProductQuantity")),
                       d.value(QStringLiteral("fstr5")), d.value(QStringLiteral("fstrProductStyle"))),
                 line);
        // Typing alone must not raise a message; the dropped characters vanish silently.
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        if (!refusal.isEmpty()) {
            // An emptied count is no count: the save stops on the required column.
            QCOMPARE(lastMessage(dlg), refusal);
            QVERIFY(w.master()->isEditing());
            return;
        }
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString no = w.master()->value(QStringLiteral("LLD")).toString().trimmed();
        auto r = con.exec(QStringLiteral("select fdbl5, fdblProductQuantity, fstr5, fstrProductStyle, fdblProductMoney, "
                                         "fdblProductPrice from DrawMatDetail where LLD = :no and fstrProductID = :p"),
                          {{QStringLiteral("no"), no}, {QStringLiteral("p"), material}});
        QVERIFY(r.next());
        // The stored row has to match the line shown before the save, so the save may not
        // recalculate the count, unit or size into something else.
        QCOMPARE(shown(r.value(0), r.value(1), r.value(2), r.value(3)), line);
        // Priced at save: the money follows the quantity typed (both stored to six decimals).
        QVERIFY(r.value(5).toDouble() > 0);
        // Quantity and money are each rounded to six decimals. At a price of 8 the rounded
        // quantity can shift the product by 0.000004 and the money by another 0.0000005, which
        // stays within the tolerance.
        QVERIFY(qAbs(r.value(4).toDouble() - r.value(1).toDouble() * r.value(5).toDouble()) < 1e-5);
    }

    void ticketNeeds_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<int>("filled");
        for (const auto &[name, engine] :
             {std::pair{"sqlite", int(db::Dialect::SQLite)}, std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            // With the limit on the expected count is 0, not 1: one short need holds back the
            // whole selection, including M2, which has enough.
            QTest::addRow("%s/limit on", name) << engine << true << 0;
            QTest::addRow("%s/limit off", name) << engine << false << 2;
        }
    }
    // Ticked needs whose first has too little stock: "提示:库存不足"; with the limit on nothing
    // is added, with it off every need.
    void ticketNeeds()
    {
        QFETCH(bool, limit);
        WINDOW_ENV;
        seed(con);
        TStora_RecMater_DocuFrm w;
        QVERIFY(w.master()->append());
        LimitIssueByStock = limit;
        // The needs arrive as maps keyed by lower-case field names. M1 asks for 100 where the seed
        // has 50 in stock; M2 asks for 20 out of 500.
        const QList<QVariantMap> needs{
            {{QStringLiteral("fstrproductid"), QStringLiteral("M1")}, {QStringLiteral("fstrproductname"), QStringLiteral("铜版纸")},
             {QStringLiteral("fstrproductstyle"), QStringLiteral("787*1092")}, {QStringLiteral("fdblqty"), 100.0},
             {QStringLiteral("fstrproductunit"), QStringLiteral("张")}},
            {{QStringLiteral("fstrproductid"), QStringLiteral("M2")}, {QStringLiteral("fstrproductname"), QStringLiteral("胶水")},
             {QStringLiteral("fstrproductstyle"), QString()}, {QStringLiteral("fdblqty"), 20.0},
             {QStringLiteral("fstrproductunit"), QStringLiteral("个")}}};
        // The return value is the number of lines added, compared here with the row's filled
        // column. The message comes in both cases, whether or not the limit then stops the lines.
        QTEST(w.FillFromTicketNeeds(QStringLiteral("G1"), needs), "filled");
        QCOMPARE(dlg.texts(Kind::Message).first(), QStringLiteral("提示:库存不足"));
    }
    void unitListAndEmptyLineJump_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("returns");
        QTest::newRow("sqlite/requisition") << int(db::Dialect::SQLite) << false;
        QTest::newRow("postgres/requisition") << int(db::Dialect::PostgreSQL) << false;
        // The return window shares this behaviour through its base class, so the same steps run on
        // it with only the constructed type changed.
        QTest::newRow("postgres/return") << int(db::Dialect::PostgreSQL) << true;
    }
    // A line of a material counted in its own units takes its 辅助单位 from the material's units
    // (button, then Down and Return; F2 the second time), the quantity following the unit's
    // factor; a weighed material's line opens no list. A click on a line without material, or
    // below the last line, puts the cursor on the first line without material, at its code.
    void unitListAndEmptyLineJump()
    {
        QFETCH(bool, returns);
        WINDOW_ENV;
        seed(con);
        // A box holds 0.0344 stock units: two boxes are 0.0688, at the six places the line holds.
        con.execute(QStringLiteral("update Product set fdblmcgsl = 1, fstrCgBzUnit = '箱', fdblCgBz = 0.0344 where fstrProductID = 'M2'"));
        // Both windows are handled through the requisition type, from which the return derives, so
        // the rest of the test does not depend on which one was made.
        std::unique_ptr<TStora_RecMater_DocuFrm> owner(returns ? new TStora_QuitMater_DocuFrm : new TStora_RecMater_DocuFrm);
        TStora_RecMater_DocuFrm &w = *owner;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        db::DataSet &d = *w.detail();
        // The simple edition starts with a single line, while the clicks further down need a
        // fourth one, so blank lines are added up to that number.
        while (d.recordCount() < 4) {
            d.append();
            d.post();
        }
        pickedLine(d, QStringLiteral("M2"));
        // The count is typed before the unit is changed, so that picking a unit has a quantity to
        // recalculate.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("2")));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstr5")));
        // The list may not exist before it is first opened, so the pointer is tested before its
        // visibility.
        QVERIFY(w.ListBox && w.ListBox->isVisible());
        QCOMPARE(w.ListBox->count(), 2);
        QCOMPARE(w.ListBox->item(1)->text(), QStringLiteral("箱"));
        // The list opens on the line's current unit, 个, with the box below it; one Down reaches 箱.
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!w.ListBox->isVisible());
        d.moveTo(0);
        QCOMPARE(d.value(QStringLiteral("fstr5")).toString(), QStringLiteral("箱"));
        // The count stays 2 and the quantity becomes 2 times 0.0344.
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 0.0688);
        // F2 opens it again on the current unit; Up and Return go back to the stock unit.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstr5")));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(w.ListBox->isVisible());
        QCOMPARE(w.ListBox->currentItem()->text(), QStringLiteral("箱"));
        testsupport::pressKey(Qt::Key_Up);
        testsupport::pressKey(Qt::Key_Return);
        d.moveTo(0);
        QCOMPARE(d.value(QStringLiteral("fstr5")).toString(), QStringLiteral("个"));
        // Back on the stock unit the factor is 1 again, so the quantity returns to the typed
        // count; nothing of the box factor may linger.
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 2.0);

        // A click on the fourth line (no material) goes to the second, at the material code.
        widgets::DataGrid *g = w.DBGridEh1;
        // With no current column this yields an empty string, so the comparison fails readably
        // instead of indexing with a negative column.
        const auto codeColumn = [g] {
            return g->currentColumn() >= 0 ? g->column(g->currentColumn())->fieldName() : QString();
        };
        // Aims at the name cell, not the code cell, so that ending up at the code proves the
        // cursor was moved there.
        const auto cellCentre = [g](int row) {
            return g->view()->visualRect(g->view()->model()->index(row, g->columnIndex(g->columnByField(QStringLiteral("fstrProductName"))))).center();
        };
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, cellCentre(3));
        QTRY_COMPARE(d.currentRow(), 1);
        QCOMPARE(codeColumn(), QStringLiteral("fstrProductID"));
        // A click on the line with its material stays there.
        QVERIFY(testsupport::clickCell(g, 0, QStringLiteral("fstrProductName")));
        // A delayed jump would show up after the click returns, so the event loop runs for a
        // moment before checking that the cursor stayed.
        QTest::qWait(20);
        QCOMPARE(d.currentRow(), 0);
        // A click below the last line goes to the first line without material too.
        const QRect last = g->view()->visualRect(g->view()->model()->index(d.recordCount() - 1, 2));
        // Twelve pixels under the last row's bottom edge is empty grid area. The next check guards
        // against a layout where that point falls outside the viewport and the click would test
        // nothing.
        const QPoint below(last.center().x(), last.bottom() + 12);
        QVERIFY(below.y() < g->view()->viewport()->height());
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, below);
        QTRY_COMPARE(d.currentRow(), 1);
        QCOMPARE(codeColumn(), QStringLiteral("fstrProductID"));

        // A weighed material counts by its weight: its unit opens no list, by button or by F2.
        pickedLine(d, QStringLiteral("M1"));
        QVERIFY(testsupport::clickCell(g, 0, QStringLiteral("fstr5")));
        testsupport::pressKey(Qt::Key_F2);
        QVERIFY(!w.ListBox->isVisible());
        // The unit set by the pick is also unchanged, so F2 neither opened the list nor altered
        // the cell.
        QCOMPARE(d.value(QStringLiteral("fstr5")).toString(), QStringLiteral("件"));
        // The bill was only typed into, so it is dropped instead of being left open when the
        // window closes.
        w.master()->cancel();
    }

    // The simple edition's department and machine come from drop-down grids of their code
    // tables (the button or the cell's button, then Down and Return); another department clears
    // the drawer.
    void simpleDepartmentAndMachineLists()
    {
        // Runs on SQLite because these lists belong to the simple edition, which Session selects
        // from the dialect.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        seed(con);
        con.execute(QStringLiteral("insert into Department (DeptCode, DeptName) values ('01', '业务部'), ('02', '生产部')"));
        con.execute(QStringLiteral("insert into SaleType (fstrMachinNo, fstrMachinName) values ('0001', '海德堡四色机'), "
                                   "('0002', '小森双色机')"));
        TStora_RecMater_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // A drawer is entered first so that there is something to clear when the department
        // changes.
        w.master()->setValue(QStringLiteral("fstrDrawMatName"), QStringLiteral("张三"));
        auto *dept = w.findChild<widgets::DbEdit *>(QStringLiteral("FstrStockDepartNameEdt"));
        QVERIFY(dept);
        // The drop-down button is a child of the edit and is found by type; it must also be
        // visible, since a hidden one could not be clicked by a user.
        auto *deptButton = dept->findChild<QToolButton *>();
        QVERIFY(deptButton && deptButton->isVisible());
        QTest::mouseClick(deptButton, Qt::LeftButton);
        QVERIFY(w.ListGrd && w.ListGrd->isVisible());
        QCOMPARE(w.ListGrd->dataSet()->recordCount(), 3); // two departments and the new-entry row
        // The list opens on its first entry, 业务部, so one Down and Return take 生产部.
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!w.ListGrd->isVisible());
        QCOMPARE(w.master()->value(QStringLiteral("FstrStockDepartName")).toString(), QStringLiteral("生产部"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrDrawMatName")).toString(), QString());
        // The drawer's picker then lists that department's staff only.
        con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart) values "
                                   "('S1', '李四', '业务部'), ('S2', '王五', '生产部'), ('S3', '赵六', '生产部')"));
        // The picker has to be registered before the drawer button asks for it; the session's
        // registry cleanup removes it again.
        RegisterMasterDataPickers();
        QStringList listed;
        // The handler runs in place of the modal loop: it shows the picker so its rows are loaded,
        // copies the names, and rejects so that no drawer is chosen. If another kind of window
        // opened, the cast fails and the list stays empty, which the comparison below reports.
        dlg.onModal([&listed](QWidget *picker) {
            picker->show();
            if (auto *sel = qobject_cast<TVazozodarir_FormatSelFrm *>(picker))
                for (int r = 0; sel->dataSet() && r < sel->dataSet()->recordCount(); ++r)
                    listed << sel->dataSet()->valueAt(r, sel->dataSet()->fieldIndex(QStringLiteral("fstrClerkName"))).toString();
            picker->hide();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.DrawerBtn, Qt::LeftButton);
        // 李四 belongs to 业务部 and must be missing, which shows the filter follows the department
        // just picked.
        QCOMPARE(listed, (QStringList{QStringLiteral("王五"), QStringLiteral("赵六")}));
        // The picker was shown over the bill, so the bill is made active again before more clicks
        // and keys are sent.
        QVERIFY(testsupport::activate(&w));

        // The machine cell needs a line with material, since a click on a line without one moves
        // the cursor to the material code.
        pickedLine(*w.detail(), QStringLiteral("M2"));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrXh")));
        QVERIFY(w.ListGrd->isVisible());
        testsupport::pressKey(Qt::Key_Down);
        testsupport::pressKey(Qt::Key_Return);
        w.detail()->moveTo(0);
        QCOMPARE(w.detail()->value(QStringLiteral("fstrXh")).toString(), QStringLiteral("小森双色机"));
        w.master()->cancel();
    }

    void headerTyping_data() { testsupport::addEngineRows(); }
    // A line's 工单号 is typed on the requisition as on the return: the ticket the material is for.
    void ticketTypedOnLine_data() { testsupport::addEngineRows(); }
    void ticketTypedOnLine()
    {
        WINDOW_ENV;
        TStora_RecMater_DocuFrm w;
        TStora_QuitMater_DocuFrm r;
        // The casts give both pointers one type, which a braced list in a range-for needs in order
        // to be deduced.
        for (TStora_RecMater_DocuFrm *bill : {static_cast<TStora_RecMater_DocuFrm *>(&w), static_cast<TStora_RecMater_DocuFrm *>(&r)}) {
            QVERIFY(testsupport::activate(bill));
            QVERIFY(bill->master()->append());
            // A line with its material (a click on a line without one goes to the material cell).
            db::DataSet &d = *bill->detail();
            d.moveTo(0);
            d.edit();
            d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
            d.post();
            QVERIFY2(testsupport::typeIntoCell(bill->DBGridEh1, 0, ticketColumn(con), QStringLiteral("G9")), qPrintable(bill->objectName()));
            bill->detail()->moveTo(0);
            QCOMPARE(bill->detail()->value(ticketColumn(con)).toString().trimmed(), QStringLiteral("G9"));
            bill->master()->cancel();
            // Hidden so that the next window in the loop can become the active one and receive the
            // keys.
            bill->hide();
        }
    }

    // On an open bill the number, serial, type, drawer, department, issuer, date and maker take no
    // typing (the type and the people come from their buttons); the remark is typed.
    void headerTyping()
    {
        WINDOW_ENV;
        TStora_RecMater_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        // The fields are found by object name, and each name is also the failure text, so a
        // failing run tells which field accepted typing.
        for (const char *n : {"LLDEdt", "fstr1Edt", "fstrManualIDEdt", "fstrDrawMatNameEdt", "FstrStockDepartNameEdt", "fstrFLNameEdt",
                              "fdatCheckDateEdt", "fstrMakePersonEdt"}) {
            auto *e = w.findChild<widgets::DbEditBase *>(QLatin1String(n));
            QVERIFY2(e, n);
            // Some of these fields hold defaults such as the maker, so each is compared with its
            // own earlier value instead of with an empty one.
            const QVariant before = w.master()->value(e->dataField());
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("99"));
            // Leaving the field is what would write typed text to the data set; without the Tab
            // the check could pass just because nothing had been committed yet.
            QTest::keyClick(e, Qt::Key_Tab);
            QVERIFY2(w.master()->value(e->dataField()) == before, n);
        }
        auto *memo = w.findChild<widgets::DbEditBase *>(QStringLiteral("fstrMemoEdt"));
        QVERIFY(memo);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("urgent"));
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(w.master()->value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("urgent"));

        // The return: its number and serial take no typing; the returner and remark do.
        TStora_QuitMater_DocuFrm r;
        r.show();
        QVERIFY(r.master()->append());
        for (const char *n : {"LLDEdt", "fstr1Edt", "fstrDrawMatIdEdt", "fstrMemoEdt"}) {
            auto *e = r.findChild<widgets::DbEditBase *>(QLatin1String(n));
            QVERIFY2(e, n);
            const QString before = r.master()->value(e->dataField()).toString();
            // The first two fields must stay as they were and the other two must change. The check
            // below compares the change with this flag, so it fails in either direction: a locked
            // field that took text or an open one that did not.
            const bool typed = QByteArray(n) != "LLDEdt" && QByteArray(n) != "fstr1Edt";
            e->setFocus();
            QTest::keyClicks(e, QStringLiteral("77"));
            QTest::keyClick(e, Qt::Key_Tab);
            QVERIFY2((r.master()->value(e->dataField()).toString() != before) == typed, n);
        }
    }
};

TAVREL_TEST(RequisitionWindowTest);
#include "RequisitionWindowTest.moc"

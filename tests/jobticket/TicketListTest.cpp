// The job ticket list as a person uses it: the opening list, the six state buttons (periods of
// the login day, newest first), the bill-type box, the requisition mark, the shortfall and stock
// of a line with their footers, and the drill-downs into ticket, sales order and progress.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "jobticket/Manu_Bill_PrintingTechnique_ListUnt.h"
#include "jobticket/Manu_TicketList_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/ProductionWindows.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {
// One row of test data, written by insertTicket as a ticket header with one product line. The two
// flags decide the state it is listed under: neither set is not started (T1, T5, T6), only printed
// is in production (T2), and finished is completed whether printed or not (T3, T4).
struct Ticket
{
    const char *no;
    // insertTicket parses this with exactly that pattern; a string with seconds or without the
    // time would give an invalid date.
    const char *made;   // yyyy-MM-dd hh:mm
    // Stored as fbitPrint and fbitIsCheck of the header.
    bool printed, finished;
    const char *type;
};

// Login day 2026-03-15. T1 on the 1st of the login month at midnight; T5 on the day after the
// login day; T3 the last minute of last month; T6 the month before.
const Ticket kTickets[] = {{"T1", "2026-03-01 00:00", false, false, "工单"},
                           {"T2", "2026-03-15 18:00", true, false, "打样"},
                           {"T3", "2026-02-28 23:59", true, true, "打样"},
                           {"T4", "2026-02-01 00:00", false, true, "补单"},
                           {"T5", "2026-03-16 00:00", false, false, "工单"},
                           {"T6", "2026-01-31 23:59", false, false, "工单"}};

// A set flag is stored as 1 on PostgreSQL and as -1 on the other engine, a cleared one as 0 on
// both, so the tests must not bind a plain bool.
int flag(db::Connection &con, bool on)
{
    return on ? (con.dialect() == db::Dialect::PostgreSQL ? 1 : -1) : 0;
}

// Writes the header and its single line under the same GZD. On the line, in goes to Fdbl1, out to
// Fdbl3, gift to Fdbl7 and order to fstrYWD. The customer is fixed as C1, but no Customer row is
// created; a test that reads customer data has to insert one itself.
void insertTicket(db::Connection &con, const Ticket &t, double qty = 1000, double in = 0, double out = 0, double gift = 0,
                  const QString &order = {})
{
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrbilltype, fbitPrint, fbitIsCheck, fdatMakeDate, "
                               "fstrCustomerid, fstrCustomerName) values (:g, :t, :p, :c, :d, 'C1', '甲印务')"),
                {{QStringLiteral("g"), QString::fromUtf8(t.no)}, {QStringLiteral("t"), QString::fromUtf8(t.type)},
                 {QStringLiteral("p"), flag(con, t.printed)}, {QStringLiteral("c"), flag(con, t.finished)},
                 {QStringLiteral("d"), QDateTime::fromString(QString::fromUtf8(t.made), QStringLiteral("yyyy-MM-dd hh:mm"))}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrProductName, "
                               "fdblProductQuantity, Fdbl1, Fdbl3, Fdbl7, fstrYWD) values (:g, 1, 'C1', '彩盒', :q, :i, :o, :f, :y)"),
                {{QStringLiteral("g"), QString::fromUtf8(t.no)}, {QStringLiteral("q"), qty}, {QStringLiteral("i"), in},
                 {QStringLiteral("o"), out}, {QStringLiteral("f"), gift}, {QStringLiteral("y"), order}});
}

// The ticket numbers in the data set's row order, one entry per row, so a comparison checks
// content, order and duplicates together. Trimming keeps padded database text from failing it.
QStringList tickets(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("GZD"))).toString().trimmed();
    return out;
}

// Clicks near the left edge at half height, because a radio button reacts only over its indicator
// and text; the centre of a wide one can miss both.
void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Gets the list through the window registry, so init() must have registered it. The list loads its
// rows while opening: the login date and the test rows have to be in place before this call. Null
// means not registered, another type or not activated, and callers check for it.
TManu_Bill_PrintingTechnique_ListFrm *openList()
{
    auto *w = qobject_cast<TManu_Bill_PrintingTechnique_ListFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TManu_Bill_PrintingTechnique_ListFrm")));
    if (w && !testsupport::activate(w))
        return nullptr;
    return w;
}

// The cell text the grid shows for a field in a row.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    // Field names are compared without regard to case. A column with a text hook shows the hook's
    // text, which can differ from the stored value, so the hook goes before the data set's display
    // text.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->column(c)->hasTextHook() ? grid->column(c)->hookText(row, grid->dataSet()->valueAt(row, grid->dataSet()->fieldIndex(field)))
                                                  : grid->dataSet()->displayTextAt(row, grid->dataSet()->fieldIndex(field));
    // A marker instead of an empty text: an empty cell is a valid expectation in requisitionMark,
    // and a missing column must not pass for one.
    return QStringLiteral("<no column>");
}

// The index of the field's column, or -1 when the grid has none; simpleColumns uses the -1 to
// prove columns absent.
int columnOf(widgets::DataGrid *grid, const QString &field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}
} // namespace

// Each test fills a scratch database, sets the login date, opens the real list through openList()
// and then compares rows, cell texts or opened windows. Windows are reached through the registry
// that init() fills and cleanup() empties, and modal shows are answered by a ScriptedDialogService
// that must exist before the click that causes them.
class TicketListTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. The registry is emptied first, so
    // nothing registered elsewhere remains, then filled with the list and the windows it drills
    // into.
    void init()
    {
        ClearWindowRegistry();
        RegisterJobTicketWindows();
        RegisterSalesWindows();
        RegisterProductionWindows();
    }
    // Qt Test calls this after a failed check too, when the test's own w->close() was skipped.
    void cleanup() { ClearWindowRegistry(); }

    // Each state is tried on both engines. The tickets sit on the edges of the periods: for the
    // login month T1 (the 1st, 00:00) and T2 (the login day, 18:00) are in and T5 (the next
    // midnight) is out; for the month before, T4 and T3 are its first and last minute and T6 is
    // one minute too early.
    void states_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("button"); // -1: as opened
        // The order is part of the check. Descending runs down the ticket numbers, not the dates:
        // T4 of 1 February stands before T3 of 28 February.
        QTest::addColumn<QStringList>("expected");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // Starts a row named after the engine and streams the dialect, the first column; the
            // pointer to the row lets each line below go on with the button and the expected
            // tickets.
            const auto row = [&](const char *name) {
                return &(QTest::newRow(qPrintable(QLatin1String(engine) + QLatin1Char(' ') + QString::fromUtf8(name))) << int(dialect));
            };
            *row("opened: not started, ascending") << -1 << QStringList{"T1", "T5", "T6"};
            *row("未开工单据, descending") << 0 << QStringList{"T6", "T5", "T1"};
            *row("正在生产单据") << 1 << QStringList{"T2"};
            *row("全部单据") << 2 << QStringList{"T6", "T5", "T4", "T3", "T2", "T1"};
            *row("完工单据") << 3 << QStringList{"T4", "T3"};
            *row("本月单据: the 1st to the login day") << 4 << QStringList{"T2", "T1"};
            *row("上月单据: the whole month before") << 5 << QStringList{"T4", "T3"};
        }
    }
    void states()
    {
        QFETCH(int, button);
        QFETCH(QStringList, expected);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // The periods hang on this global and not on today's date, so the expectations hold
        // whenever the test runs.
        LoginDate = QDate(2026, 3, 15);
        for (const Ticket &t : kTickets)
            insertTicket(con, t);
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        // The list opens in the first state but ascending; choosing the same state by its button
        // gives the descending order.
        QVERIFY(w->StateBtn[0]->isChecked());
        if (button >= 0) {
            // The first button is already checked after opening, so this case goes through another
            // state to test a real return. Clicking it while it is still checked is covered by
            // requisitionMark.
            if (button == 0)
                click(w->StateBtn[2]); // away and back
            click(w->StateBtn[button]);
            QVERIFY(w->StateBtn[button]->isChecked());
        }
        QCOMPARE(tickets(*w->AllDbs), expected);
        w->close();
    }

    // Runs typeBox once for each engine row the helper adds.
    void typeBox_data() { testsupport::addEngineRows(); }
    // "打样" after "全部单据" narrows the rows loaded; "完工单据" then lists every type while the
    // box still reads "打样"; refresh keeps the state (the simple edition runs it again).
    void typeBox()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        for (const Ticket &t : kTickets)
            insertTicket(con, t);
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        click(w->StateBtn[2]);
        w->TypeEdt->setFocus();
        QTest::keyClick(w->TypeEdt, Qt::Key_F2);
        QVERIFY(w->sListBox->isVisible());
        QCOMPARE(w->sListBox->count(), 3);
        QListWidgetItem *proof = w->sListBox->item(1);
        QCOMPARE(proof->text(), QStringLiteral("打样"));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list widget itself.
        QTest::mouseClick(w->sListBox->viewport(), Qt::LeftButton, {}, w->sListBox->visualItemRect(proof).center());
        QVERIFY(!w->sListBox->isVisible());
        QCOMPARE(w->TypeEdt->text(), QStringLiteral("打样"));
        // Of the six tickets only T2 and T3 are of this type; the descending order survives the
        // narrowing.
        QCOMPARE(tickets(*w->AllDbs), (QStringList{"T3", "T2"}));
        click(w->StateBtn[3]);
        QCOMPARE(w->TypeEdt->text(), QStringLiteral("打样"));
        QCOMPARE(tickets(*w->AllDbs), (QStringList{"T4", "T3"}));
        // A new ticket appears on refresh, in the checked state.
        insertTicket(con, {"T7", "2026-03-10 09:00", true, true, "工单"});
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新
        // T7 is both printed and finished and counts as finished. Its type is not the one in the
        // box, so its presence also shows that refresh does not apply the box's text.
        QCOMPARE(tickets(*w->AllDbs), (QStringList{"T7", "T4", "T3"}));
        w->close();
    }

    // The simple edition's list: its own columns from the database's ticket query (telephone,
    // first part, order date, the costs by kind and their total), no requisition, shortfall or
    // stock column and no progress item.
    void simpleColumns()
    {
        // Fixed to SQLite, as the columns checked here belong to the simple edition only.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        // The order number YWD1 links the line to the OperationMaster row below, which supplies
        // the order date.
        insertTicket(con, kTickets[0], 1000, 0, 0, 0, QStringLiteral("YWD1"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstShoujiNumber) values ('C1', '甲印务', '13800000000')"));
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fdatMakeDate) values ('YWD1', '2026-02-20 00:00:00')"));
        // The part with order 2 is inserted first, so reading "盒身" proves that the lowest
        // fintOrder is taken and not the first row stored.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values ('T1', 2, '内托'), ('T1', 1, '盒身')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, fdblCostMoney) values ('T1', 1, 30)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, FdblMoney) values ('T1', 1, 200)"));
        // Two rows on purpose: the column must show their sum, 120 + 5 = 125.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fdblCostMoney) values ('T1', 1, 120), ('T1', 2, 5)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fdblCostMoney) values ('T1', 1, 45)"));
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        widgets::DataGrid *g = w->DBGridEh4;
        for (const char *absent : {"fbitLl", "fdblkcsl", "fdblBalanceQty", "fstrYWD"})
            QCOMPARE(columnOf(g, QLatin1String(absent)), -1);
        // The simple edition creates no pop-up menu at all, so the pointer is null.
        QVERIFY(!w->GridPop);
        // The ticket has two parts and two cost rows of one kind; a query joining them directly
        // would repeat the ticket and inflate the footers.
        QCOMPARE(tickets(*w->AllDbs), QStringList{"T1"});
        QCOMPARE(shown(g, 0, QStringLiteral("fstShoujiNumber")), QStringLiteral("13800000000"));
        QCOMPARE(shown(g, 0, QStringLiteral("fstrBj")), QStringLiteral("盒身"));
        QCOMPARE(w->AllDbs->value(QStringLiteral("fdatOrderDate")).toDate(), QDate(2026, 2, 20));
        QCOMPARE(g->footerSum(QStringLiteral("fdblflty")), 30.0);
        QCOMPARE(g->footerSum(QStringLiteral("fdblzzty")), 200.0);
        QCOMPARE(g->footerSum(QStringLiteral("fdblygty")), 125.0);
        QCOMPARE(g->footerSum(QStringLiteral("fdblgyty")), 45.0);
        // The total of the four kinds: 30 + 200 + 125 + 45 = 400.
        QCOMPARE(g->footerSum(QStringLiteral("fdblLSMoney")), 400.0);
        w->close();
    }

    void requisitionMark_data()
    {
        QTest::addColumn<QString>("requisition"); // "", "audited", "open"
        QTest::addColumn<QList<int>>("materialFlags"); // fbitFwzd by line order, lowest first
        // In the rows below the material lines decide first: no line, or a first line without the
        // flag, gives "*" even with an audited requisition. Otherwise an audited requisition gives
        // "√", and a missing or unaudited one leaves the cell empty.
        QTest::addColumn<QString>("mark");
        QTest::newRow("audited, all lines flagged") << "audited" << QList<int>{1, 1} << "√";
        QTest::newRow("audited, first line unflagged") << "audited" << QList<int>{0, 1} << "*";
        // Together with the row above this shows that only the line of lowest order counts: flags
        // 0, 1 give "*" while 1, 0 give "√".
        QTest::newRow("audited, later line unflagged") << "audited" << QList<int>{1, 0} << "√";
        QTest::newRow("audited, no material line") << "audited" << QList<int>{} << "*";
        QTest::newRow("none, no material line") << "" << QList<int>{} << "*";
        QTest::newRow("none, flagged") << "" << QList<int>{1} << "";
        QTest::newRow("unaudited, flagged") << "open" << QList<int>{1} << "";
    }
    // "领料" (full edition): the requisition and material rules, read with the list.
    void requisitionMark()
    {
        QFETCH(QString, requisition);
        QFETCH(QList<int>, materialFlags);
        QFETCH(QString, mark);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        insertTicket(con, kTickets[0]);
        insertTicket(con, kTickets[4]); // another ticket, never marked by T1's rows
        // Material lines inserted highest order first: the first line is the lowest order.
        for (int i = int(materialFlags.size()) - 1; i >= 0; --i)
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, fbitFwzd) values ('T1', :o, :f)"),
                        {{QStringLiteral("o"), i + 1}, {QStringLiteral("f"), materialFlags.at(i)}});
        // T5 gets a flagged material line, otherwise it would show "*" for having none and the
        // empty cell expected below would fail.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, fbitFwzd) values ('T5', 1, 1)"));
        // An empty text means no requisition at all, which is a different case from "open", where
        // one exists with fbitIsCheck 0.
        if (!requisition.isEmpty()) {
            con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fbitIsCheck) values ('L1', :c)"),
                        {{QStringLiteral("c"), requisition == QLatin1String("audited") ? 1 : 0}});
            // The requisition's line names the ticket in fstr1 and its header through LLD; both
            // rows are needed to tie an audited requisition to a ticket.
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstr1) values ('L1', 1, 'T1')"));
        }
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        QCOMPARE(tickets(*w->AllDbs), (QStringList{"T1", "T5"}));
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("fbitLl")), mark);
        // T5 stays empty in every data row, also when T1 is audited, so marks are not carried from
        // one ticket to another.
        QCOMPARE(shown(w->DBGridEh4, 1, QStringLiteral("fbitLl")), QString());
        // Read again with the next reading: the requisition is audited afterwards.
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fbitIsCheck) values ('L2', 1)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstr1) values ('L2', 1, 'T5')"));
        // The button is already checked, yet the click reads the list again and turns it
        // descending, which moves T5 to row 0.
        click(w->StateBtn[0]);
        QCOMPARE(tickets(*w->AllDbs), (QStringList{"T5", "T1"}));
        QCOMPARE(shown(w->DBGridEh4, 0, QStringLiteral("fbitLl")), QStringLiteral("√"));
        w->close();
    }

    // 1000 made, 400 received, 300 delivered, 20 given away: 600 short, 80 in stock; the footers
    // sum the lines; the order column shows the number's tail.
    void figuresAndFooters()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        // The shortfall is 1000 - 400 = 600 and leaves deliveries and gifts out; the stock is 400
        // - 300 - 20 = 80.
        insertTicket(con, kTickets[0], 1000, 400, 300, 20, QStringLiteral("YWD2603000123"));
        insertTicket(con, kTickets[4], 50, 30, 0, 0, QStringLiteral("YWD26030AB12C"));
        // The view is checked before the window, so a wrong stock figure from the database can be
        // told from a wrong display.
        auto r = con.exec(QStringLiteral("select fdblKc, fMdbl1, fstrMstatus from View_Scgl_Gzd where GZD = 'T1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 80.0);
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        widgets::DataGrid *g = w->DBGridEh4;
        QCOMPARE(shown(g, 0, QStringLiteral("fdblBalanceQty")), QStringLiteral("600"));
        QCOMPARE(shown(g, 0, QStringLiteral("fdblkcsl")), QStringLiteral("80"));
        // The last six characters are 000123, shown as a number without its leading zeros. The
        // other order ends in 0AB12C, which is no number, so its zero stays.
        QCOMPARE(shown(g, 0, QStringLiteral("fstrYWD")), QStringLiteral("123"));
        QCOMPARE(shown(g, 1, QStringLiteral("fstrYWD")), QStringLiteral("0AB12C"));
        // T5 has 30 received and nothing delivered or given away, so the stock footer is 80 + 30 =
        // 110; the two below are 1000 + 50 and 400 + 30.
        QCOMPARE(g->footerSum(QStringLiteral("fdblkcsl")), 110.0);
        QCOMPARE(g->footerSum(QStringLiteral("fdblProductQuantity")), 1050.0);
        QCOMPARE(g->footerSum(QStringLiteral("Fdbl1")), 430.0);
        // The sum above is the number; this is the text the footer shows for it, without decimals.
        QCOMPARE(g->footerDisplayText(columnOf(g, QStringLiteral("fdblkcsl"))), QStringLiteral("110"));
        w->close();
    }

    // The view gives the line's product status as Fstrstatus and the header's state as
    // fstrMstatus; the list's "产品状态" shows the line's.
    void productStatusColumn()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        insertTicket(con, kTickets[0]);
        // Header and line get different texts, so a mix-up of the two similarly named fields
        // cannot pass unnoticed.
        con.execute(QStringLiteral("update WorkBillMaster set fstrStatus = '未定' where GZD = 'T1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fstrstatus = '返单' where GZD = 'T1'"));
        auto r = con.exec(QStringLiteral("select Fstrstatus, fstrMstatus from View_Scgl_Gzd where GZD = 'T1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString().trimmed(), QStringLiteral("返单"));
        QCOMPARE(r.value(1).toString().trimmed(), QStringLiteral("未定"));
        r.finish();
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        widgets::DataGrid *g = w->DBGridEh4;
        const int c = columnOf(g, QStringLiteral("Fstrstatus"));
        // The lookup gives -1 for a missing column, which must not reach column(c) below.
        QVERIFY(c >= 0);
        QCOMPARE(g->column(c)->title(), QStringLiteral("产品状态"));
        QCOMPARE(shown(g, 0, QStringLiteral("Fstrstatus")), QStringLiteral("返单"));
        w->close();
    }

    // The order-number cell of a line with an order draws the shared arrow at its left edge
    // (one pixel in from the corner); a line without an order draws none.
    void orderArrow()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        insertTicket(con, kTickets[0], 1000, 0, 0, 0, QStringLiteral("YWD2603000123"));
        insertTicket(con, kTickets[4]);
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        widgets::DataGrid *g = w->DBGridEh4;
        const int c = columnOf(g, QStringLiteral("fstrYWD"));
        widgets::GridView *v = g->view();
        // The column has to be scrolled into view before the picture is taken, as only the visible
        // part of the grid is in it.
        v->scrollTo(v->model()->index(0, c));
        // Both images are brought to the same pixel format so that their pixel values can be
        // compared directly.
        const QImage arrow = widgets::RowArrowImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shot = v->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The arrow's opaque pixels over the cell's corner.
        auto arrowAt = [&](int row) {
            // The cell's rectangle is in viewport coordinates, the same as the picture grabbed
            // from the viewport.
            const QPoint at = v->visualRect(v->model()->index(row, c)).topLeft() + QPoint(1, 1);
            int opaque = 0, same = 0;
            for (int y = 0; y < arrow.height(); ++y)
                for (int x = 0; x < arrow.width(); ++x)
                    if (qAlpha(arrow.pixel(x, y)) == 255) {
                        ++opaque;
                        same += shot.pixel(at + QPoint(x, y)) == arrow.pixel(x, y) ? 1 : 0;
                    }
            // Only fully opaque pixels are compared, since translucent ones blend with the cell's
            // background. Without the check for at least one, an empty arrow image would match
            // everywhere.
            return opaque > 0 && same == opaque;
        };
        // Fixes which row is which: row 0 is T1 with an order, row 1 is T5 without.
        QCOMPARE(tickets(*g->dataSet()), (QStringList{"T1", "T5"}));
        QVERIFY(arrowAt(0));
        QVERIFY(!arrowAt(1));
        w->close();
    }

    // The arrow column opens the ticket, the order column the sales order (nothing for a line
    // without one), the pop-up item "进度" the progress report of the row's ticket.
    void drillDowns()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2026, 3, 15);
        insertTicket(con, kTickets[0], 1000, 0, 0, 0, QStringLiteral("YWD2603000123"));
        insertTicket(con, kTickets[4]);
        // The sales order has to exist, as the opened document is checked for the order number in
        // its own master row.
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fstrCustomerID) values ('YWD2603000123', 'C1')"));
        ScriptedDialogService dlg;
        auto *w = openList();
        QVERIFY(w);
        widgets::DataGrid *g = w->DBGridEh4;

        QString opened;
        // The handler is set before the click because the window is shown modally during it.
        // Object name and document number together prove both the right window and the right
        // record.
        dlg.onModal([&](QWidget *win) {
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            opened = win->objectName() + QLatin1Char(':') + (doc ? doc->master()->value(QStringLiteral("GZD")).toString().trimmed() : QString());
            return 0;
        });
        // Row 1 is clicked, not the first row, to show that the ticket opened belongs to the
        // clicked row.
        QVERIFY(testsupport::clickCell(g, 1, QStringLiteral("PicArr")));
        QCOMPARE(opened, QStringLiteral("Manu_Printing_DocuFrm:T5"));

        dlg.onModal([&](QWidget *win) {
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            opened = win->objectName() + QLatin1Char(':') + (doc ? doc->master()->value(QStringLiteral("YWD")).toString().trimmed() : QString());
            return 0;
        });
        QVERIFY(testsupport::clickCell(g, 0, QStringLiteral("fstrYWD")));
        QCOMPARE(opened, QStringLiteral("Market_Order_DocuFrm:YWD2603000123"));
        // T5 has no order: the click opens nothing (an unexpected modal show would fail here).
        QVERIFY(testsupport::clickCell(g, 1, QStringLiteral("fstrYWD")));
        // Both handlers set so far have been used up, one for each window opened.
        QCOMPARE(dlg.pending(), 0);

        // Makes T5 the current row, which the pop-up item works on; this cell opens nothing
        // itself.
        QVERIFY(testsupport::clickCell(g, 1, QStringLiteral("fstrProductName")));
        dlg.onModal([&](QWidget *win) {
            // The progress report is no document with a master row, so its ticket is read from the
            // JobTicketNo property.
            opened = win->objectName() + QLatin1Char(':') + win->property("JobTicketNo").toString();
            return 0;
        });
        // A right click on the grid (its current row: T5).
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 40), g->mapToGlobal(QPoint(40, 40)));
        QApplication::sendEvent(g, &e);
        // The menu may appear only after the event has been handled, so the check waits for it.
        QTRY_VERIFY(w->GridPop->isVisible());
        QTest::mouseClick(w->GridPop, Qt::LeftButton, {}, w->GridPop->actionGeometry(w->ProgressItm).center());
        // Waits as well, since the menu's action can run after the click returns. The variable
        // still holds the sales order's text until then, so an old value cannot pass.
        QTRY_COMPARE(opened, QStringLiteral("Manu_ProduceProgress_ListRepFrm:T5"));
        w->close();
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the definition.
TAVREL_TEST(TicketListTest);
#include "TicketListTest.moc"

// The sales-order picker: which orders each caller's mode offers, the ticks a click on an order
// sets, what the caller reads after OK, and the order number as the list shows it.
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/SalesWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using Mode = TChoice_OrderFrm::Mode;
// Lets Mode values travel through QTest::addColumn and QFETCH, which carry test data as QVariant.
Q_DECLARE_METATYPE(TChoice_OrderFrm::Mode)

namespace {
// Orders of customers C1 and C2: (order, customer, audited, closed) and their lines
// (order, line, ordered, produced, delivered).
void seedOrders(db::Connection &con)
{
    // Orders 104 and 105 each have one line with nothing produced or delivered, so only the
    // missing audit or the closed flag can keep them out of a list.
    const struct { const char *ywd, *cust; int check, zf; } orders[] = {
        {"YWD2026000101", "C1", 1, 0}, // line 1 unproduced and undelivered
        {"YWD2026000102", "C1", 1, 0}, // produced and delivered in full
        {"YWD2026000103", "C2", 1, 0}, // another customer's, nothing produced
        {"YWD2026000104", "C1", 0, 0}, // not audited
        {"YWD2026000105", "C1", 1, 1}, // closed
        {"YWD2026000106", "C1", 1, 0}, // 95 of 100 delivered, produced in full
    };
    // The customer name is the code plus a fixed suffix, so C2 becomes "C2印刷厂"; the search test
    // types the start of that name.
    for (const auto &o : orders)
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf, "
                                   "fstrFkModeid, fdatJhDate, fdblBillMoney) values (:y, :c, :n, :k, :z, 'FK1', :d, 100)"),
                    {{"y", o.ywd}, {"c", o.cust}, {"n", QString::fromLatin1(o.cust) + QStringLiteral("印刷厂")}, {"k", o.check},
                     {"z", o.zf}, {"d", QDateTime(QDate(2026, 12, 20), QTime(0, 0))}});
    const struct { const char *ywd; int no; double qty, made, sent; } lines[] = {
        {"YWD2026000101", 1, 100, 0, 0},  {"YWD2026000101", 2, 50, 50, 50}, {"YWD2026000101", 3, 20, 20, 20},
        {"YWD2026000102", 1, 10, 10, 10}, {"YWD2026000103", 1, 10, 0, 0},   {"YWD2026000104", 1, 10, 0, 0},
        {"YWD2026000105", 1, 10, 0, 0},   {"YWD2026000106", 1, 100, 100, 95},
    };
    for (const auto &l : lines)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintQuantity, "
                                   "fdblxs2, fdblsendSl, fdblPrintPrice, fdblMoney) values (:y, :o, :p, :n, :q, :m, :s, 2, :mo)"),
                    {{"y", l.ywd}, {"o", l.no}, {"p", QStringLiteral("CP%1").arg(l.no)}, {"n", QStringLiteral("印件%1").arg(l.no)},
                     {"q", l.qty}, {"m", l.made}, {"s", l.sent}, {"mo", l.qty * 2}});
}

// Gives the last three digits of each order number in list order, so the comparisons check the
// sorting too. It reads by row index instead of moving the dataset's cursor, which the detail
// lines follow.
QStringList listed(TChoice_OrderFrm &p)
{
    QStringList out;
    for (int r = 0; r < p.YwdQry->recordCount(); ++r)
        out << p.YwdQry->valueAt(r, p.YwdQry->fieldIndex(QStringLiteral("YWD"))).toString().right(3);
    return out;
}

// A field with no column in the grid also gives false, so a misspelt name looks the same as a
// hidden column.
bool columnVisible(widgets::DataGrid *g, const QString &field)
{
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return g->column(i)->isVisible();
    return false;
}

// A macro and not a function, because sdb and dlg have to live in the test's own scope until it
// ends. The orders are seeded before any picker can query them, and the registry is emptied before
// the sales windows are registered in it.
#define PICKER_ENV                                                                                                     \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                              \
    seedOrders(sdb.con());                                                                                             \
    SetCommonConnection(&sdb.con());                                                                                   \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    ScriptedDialogService dlg
} // namespace

// The tests that go through PickSalesOrder share one pattern: they give the scripted dialog a
// callback, call PickSalesOrder, and compare afterwards what the callback noted and what the pick
// returned. The callback stands in for the user while the picker is open, so it has to be set
// before the call.
class OrderPickerTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each data row, whether it passed or failed. The connection, the
    // window registry and the tolerance are global, so a value left behind, such as the 0.95 of
    // one row, would change the lists of later tests.
    void cleanup()
    {
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
        OpenItemTolerance = 1.0;
    }

    void ordersOfEachMode_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<bool>("producedShown");
        const struct { const char *name; Mode mode; const char *cust; double tol; QStringList orders; bool produced; } rows[] = {
            {"ticket: all customers, not fully produced", Mode::JobTicket, "C1", 1.0, {"103", "101"}, true},
            {"delivery: open lines of the customer", Mode::DeliveryNote, "C1", 1.0, {"106", "101"}, false},
            {"delivery: 95 of 100 within 5 %", Mode::DeliveryNote, "C1", 0.95, {"101"}, false},
            {"delivery: another customer", Mode::DeliveryNote, "C2", 1.0, {"103"}, false},
            {"invoice: every open audited order", Mode::Invoice, "C1", 1.0, {"106", "102", "101"}, false},
            {"invoice: no customer, no orders", Mode::Invoice, "", 1.0, {}, false},
        };
        // Every case runs once per database engine, with the engine in the row name so that a
        // failure shows which one it came from.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(r.name))))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << r.mode << QString::fromLatin1(r.cust) << r.tol << r.orders << r.produced;
    }
    void ordersOfEachMode()
    {
        PICKER_ENV;
        QFETCH(Mode, mode);
        QFETCH(QString, customer);
        QFETCH(double, tolerance);
        QFETCH(bool, producedShown);
        // Has to be set before the picker opens, because the order list is read while the callback
        // runs.
        OpenItemTolerance = tolerance;
        QStringList seen;
        bool produced = false, delivered = false;
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            p->show();
            // The state is copied into locals while the picker is showing; the comparisons wait
            // until PickSalesOrder has returned, where a failing check can leave the test function
            // directly.
            seen = listed(*p);
            produced = columnVisible(p->detailGrideh, QStringLiteral("fdblxs2"));
            delivered = columnVisible(p->detailGrideh, QStringLiteral("fdblsendSl"));
            p->hide();
            // 0 is QDialog::Rejected, so this is a cancel and pick.ok has to be false.
            return 0;
        });
        const OrderPick pick = PickSalesOrder(mode, customer);
        QVERIFY(!pick.ok);
        QTEST(seen, "orders");
        QCOMPARE(produced, producedShown);
        // The grid shows either the produced or the delivered quantity, never both: the expected
        // value of one column is the negation of the other.
        QCOMPARE(delivered, !producedShown);
    }

    void closedLinesLeaveThePicker_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("kind");   // the close of order 101's line
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QList<int>>("lines"); // order 101's lines offered, when it is listed
        const struct { const char *name; Mode mode; const char *kind; int line; QStringList orders; QList<int> lines; } rows[] = {
            {"delivery: the only open line closed", Mode::DeliveryNote, "YWD", 1, {"106"}, {}},
            {"delivery: a closed line not offered", Mode::DeliveryNote, "YWD", 2, {"106", "101"}, {1, 3}},
            {"delivery: a production close keeps it", Mode::DeliveryNote, "YWD1", 1, {"106", "101"}, {1, 2, 3}},
            {"ticket: the only unproduced line closed", Mode::JobTicket, "YWD1", 1, {"103"}, {}},
            {"ticket: a closed line not offered", Mode::JobTicket, "YWD1", 3, {"103", "101"}, {1, 2}},
            {"ticket: a delivery close keeps it", Mode::JobTicket, "YWD", 1, {"103", "101"}, {1, 2, 3}},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(r.name))))
                    << int(QLatin1String(engine) == QLatin1String("sqlite") ? db::Dialect::SQLite : db::Dialect::PostgreSQL)
                    << r.mode << QString::fromLatin1(r.kind) << r.line << r.orders << r.lines;
    }
    // A line closed by hand ("调整") for what the caller makes counts as done, as the order
    // registers read it: it keeps no order in the list and is not offered among the lines; the
    // other kind's close leaves it offered.
    void closedLinesLeaveThePicker()
    {
        PICKER_ENV;
        QFETCH(Mode, mode);
        QFETCH(QString, kind);
        QFETCH(int, line);
        QFETCH(QList<int>, lines);
        // Closed after seeding, as the line must exist, and before the picker opens, so that its
        // queries already see the close.
        wq::CloseLine(sdb.con(), kind, QStringLiteral("YWD2026000101"), line, QStringLiteral("测试员"));
        QStringList seen;
        QList<int> offered;
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            p->show();
            seen = listed(*p);
            // indexOf gives -1 when 101 has left the list. Nothing is clicked then and offered
            // stays empty, which is what those rows expect.
            const int row = int(seen.indexOf(QStringLiteral("101")));
            if (row >= 0) {
                // The click is needed because 101 is not the first order listed in these cases; it
                // brings up the lines of 101 and also ticks them, which the check on pick.lines
                // relies on.
                testsupport::clickCell(p->SelGrd, row, QStringLiteral("YWD"));
                for (int r = 0; r < p->DetailQry->recordCount(); ++r)
                    offered << p->DetailQry->valueAt(r, p->DetailQry->fieldIndex(QStringLiteral("fintOrder"))).toInt();
            }
            p->hide();
            return int(QDialog::Accepted);
        });
        const OrderPick pick = PickSalesOrder(mode, QStringLiteral("C1"));
        QTEST(seen, "orders");
        QCOMPARE(offered, lines);
        // What the caller takes is what was offered (a click ticks every line).
        if (!lines.isEmpty()) {
            QList<int> taken;
            for (const OrderPickRow &l : pick.lines)
                taken << l.value(QStringLiteral("fintorder")).toInt();
            QCOMPARE(taken, lines);
        }
    }

    void clickTicksAllLinesAndOkHandsOverTheTicked_data() { testsupport::addEngineRows(); }
    void clickTicksAllLinesAndOkHandsOverTheTicked()
    {
        PICKER_ENV;
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            p->show();
            // Shown: the first order's lines, none ticked.
            [&] { QCOMPARE(p->detailGrideh->tickedCount(), 0); }();
            p->YwdQry->last(); // order 101
            // Moving to the order with last() ticks nothing; the press on its cell does. The
            // signal is emitted directly with the current row, so no mouse position is involved.
            emit p->SelGrd->cellPressed(p->YwdQry->currentRow(), 1, QPoint());
            // QCOMPARE leaves its function with a plain return, which would not compile in a
            // callback that returns int, hence the inner lambda. A failed check ends only that
            // lambda: the test is marked as failed, but the callback carries on and still closes
            // the picker.
            [&] {
                QCOMPARE(p->DetailQry->recordCount(), 3);
                QCOMPARE(p->detailGrideh->tickedCount(), 3);
            }();
            p->detailGrideh->setTicked(1, false);
            p->hide();
            return int(QDialog::Accepted);
        });
        const OrderPick pick = PickSalesOrder(Mode::Invoice, QStringLiteral("C1"));
        QVERIFY(pick.ok);
        QCOMPARE(pick.order.value(QStringLiteral("YWD")).toString(), QStringLiteral("YWD2026000101"));
        QCOMPARE(pick.order.value(QStringLiteral("fstrCustomerid")).toString(), QStringLiteral("C1"));
        QCOMPARE(pick.order.value(QStringLiteral("fstrFkModeid")).toString(), QStringLiteral("FK1"));
        QCOMPARE(pick.order.value(QStringLiteral("fdatJhdate")).toDate(), QDate(2026, 12, 20));
        QCOMPARE(pick.lines.size(), 2);
        QCOMPARE(pick.lines.at(0).value(QStringLiteral("fintorder")).toInt(), 1);
        QCOMPARE(pick.lines.at(1).value(QStringLiteral("fintorder")).toInt(), 3);
        QCOMPARE(pick.lines.at(1).value(QStringLiteral("fstrPrintQuantity")).toDouble(), 20.0);
        // The key is in capitals although the column is created as fstrPrintName: callers may look
        // a field up in any case.
        QCOMPARE(pick.lines.at(1).value(QStringLiteral("FSTRPRINTNAME")).toString(), QStringLiteral("印件3"));
        QVERIFY(pick.lines.at(0).contains(QStringLiteral("fdblslMoney")));

        // Shown again: no ticks survive; a keyboard move follows the order without ticking.
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_OrderFrm *>(w);
            p->show();
            [&] {
                QCOMPARE(p->detailGrideh->tickedCount(), 0);
                QCOMPARE(p->SelGrd->tickedCount(), 0);
                // The same move as before but without the press: the three lines of 101 appear and
                // none is ticked.
                p->YwdQry->last();
                QCOMPARE(p->DetailQry->recordCount(), 3);
                QCOMPARE(p->detailGrideh->tickedCount(), 0);
            }();
            p->hide();
            return int(QDialog::Accepted);
        });
        const OrderPick again = PickSalesOrder(Mode::Invoice, QStringLiteral("C1"));
        // OK without ticks is still an accepted pick, so callers have to expect ok together with
        // an empty list of lines.
        QVERIFY(again.ok);
        QVERIFY(again.lines.isEmpty());
    }

    void searchByCustomerName_data() { testsupport::addEngineRows(); }
    void searchByCustomerName()
    {
        PICKER_ENV;
        // Works on the form itself without PickSalesOrder, so the test has to set the mode before
        // showing it and hide it at the end.
        TChoice_OrderFrm *p = OrderPickerForm();
        QVERIFY(p);
        p->setMode(Mode::JobTicket);
        p->show();
        QCOMPARE(p->YwdQry->recordCount(), 2);
        // Setting the text is enough to filter. Of orders 103 and 101 only 103 belongs to C2, and
        // the current order and its lines must follow the shortened list.
        p->Edit1->setText(QStringLiteral("C2印刷"));
        QCOMPARE(p->YwdQry->recordCount(), 1);
        QCOMPARE(p->CurrentYWD(), QStringLiteral("YWD2026000103"));
        QCOMPARE(p->DetailQry->recordCount(), 1);
        p->hide();
    }

    void serialText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // After the prefix and the year, 000123 remains and is shown without its leading zeros as
        // 123. In the last row the same place holds 0A0123, which is no number, so the whole
        // stored text comes back unchanged.
        QTest::newRow("serial") << "YWD2026000123" << "123";
        QTest::newRow("six digits") << "YWD2026123456" << "123456";
        QTest::newRow("short") << "42" << "42";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not a number: as stored") << "YWD20260A0123" << "YWD20260A0123";
    }
    void serialText()
    {
        QFETCH(QString, stored);
        QTEST(TChoice_OrderFrm::SerialText(stored), "shown");
    }
};

TAVREL_TEST(OrderPickerTest);
#include "OrderPickerTest.moc"

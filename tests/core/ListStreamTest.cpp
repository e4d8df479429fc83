#include "core/BillList_Rules.h"
#include "core/ListStreaming.h"
#include "core/MainWindowService.h"
#include "platform/data/ListStatement.h"
#include "platform/data/PendingResult.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "tests/core/DocFixture.h"
#include "tests/core/FilterFixture.h"
#include "tests/core/ListFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace listfixture;
using testsupport::ScratchDb;

namespace {
// The filter table's four rows and 20,000 more (quantity: the number's last digit), so the list
// has far more rows than its first page.
constexpr int LastId = 20004;

void addManyRows(db::Connection &con)
{
    con.execute(con.dialect() == db::Dialect::PostgreSQL
                    ? QStringLiteral("insert into flt_list (fintID, fstrName, fdblQty) "
                                     "select g, 'r' || g, g % 10 from generate_series(5, 20004) g")
                    : QStringLiteral("with recursive g(n) as (select 5 union all select n + 1 from g where n < 20004) "
                                     "insert into flt_list (fintID, fstrName, fdblQty) select n, 'r' || n, n % 10 from g"));
}

double expectedSum()
{
    double sum = 11.5; // the four rows of the filter table
    for (int id = 5; id <= LastId; ++id)
        sum += id % 10;
    return sum;
}

// Sessions of this database left inside a transaction (a stream that did not let go).
int sessionsInTransaction(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                     "and state like 'idle in transaction%'"));
    r.next();
    return r.value(0).toInt();
}

// Totals statements of a list running on the server now, on sessions other than this one.
int totalsRunning(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                     "and pid <> pg_backend_pid() and state = 'active' and query like '%tavrel_list%'"));
    r.next();
    return r.value(0).toInt();
}

TTest_Material_RptListFrm *showList()
{
    auto *w = new TTest_Material_RptListFrm;
    w->show();
    return w;
}

// The login, the filter table with many rows and the layout folder of one test.
struct ManyRows
{
    docfixture::Session session;
    ProgramFolder folder;
    explicit ManyRows(db::Connection &con) : session(con)
    {
        CreateFilterTable(con);
        addManyRows(con);
    }
};

void clickTitle(widgets::DataGrid *grid, int column)
{
    QHeaderView *h = grid->view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}
} // namespace

class ListStreamTest : public QObject
{
    Q_OBJECT
private slots:
    // The first page is there at once; the footer shows the sum of every row before the rows are
    // in; a title click has the server sort every row.
    void firstPageAtOnceThenEveryRowSorted_data() { testsupport::addEngineRows(); }
    void firstPageAtOnceThenEveryRowSorted()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        ManyRows rows(sdb.con());
        QPointer<TTest_Material_RptListFrm> w = showList();
        db::Query *q = w->listQuery();
        QCOMPARE(q->recordCount(), liststream::FirstRows);
        QVERIFY(q->isFetching());
        QCOMPARE(w->DBGridEh1->model()->rowCount(), liststream::FirstRows);
        // Until the server's sum is there the footer shows nothing, never a part sum.
        QVERIFY(w->DBGridEh1->footerDisplayText(3).isEmpty());
        // The server's totals come on the event loop (PostgreSQL: from a session of their own); a
        // pause between turns lets them come before the slices have read every row.
        for (int i = 0; i < 50 && !w->DBGridEh1->footerValue(3).isValid(); ++i) {
            QThread::msleep(20);
            QCoreApplication::processEvents();
        }
        QVERIFY(q->isFetching());
        QVERIFY(q->recordCount() < LastId);
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("fdblQty")), expectedSum());

        // The click has the server sort: the first page in the new order at once, the rest
        // still coming, in that order.
        clickTitle(w->DBGridEh1, 3);
        QVERIFY(q->shapedByServer());
        QVERIFY(q->isFetching());
        QVERIFY(q->recordCount() < LastId);
        QTRY_VERIFY(!q->isFetching());
        QCOMPARE(q->recordCount(), LastId);
        QCOMPARE(w->DBGridEh1->model()->rowCount(), LastId);
        const int qty = q->fieldIndex(QStringLiteral("fdblQty"));
        const double first = q->valueAt(0, qty).toDouble(), last = q->valueAt(LastId - 1, qty).toDouble();
        QVERIFY(first != last);
        const double sign = first < last ? 1 : -1;
        for (int r = 1; r < LastId; ++r)
            QVERIFY2(sign * (q->valueAt(r, qty).toDouble() - q->valueAt(r - 1, qty).toDouble()) >= 0,
                     qPrintable(QString::number(r)));
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("fdblQty")), expectedSum());
        w->close();
        QTRY_VERIFY(w.isNull());
    }

    // Rows come in slices on the event loop with a mark in the status bar, gone at the end.
    void progressMarkWhileRowsCome_data() { testsupport::addEngineRows(); }
    void progressMarkWhileRowsCome()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        ManyRows rows(sdb.con());
        QMainWindow main;
        main.statusBar();
        SetMainWindow(&main);
        QPointer<TTest_Material_RptListFrm> w = showList();
        db::Query *q = w->listQuery();
        bool marked = false;
        for (int i = 0; i < 1000 && q->isFetching(); ++i) {
            QCoreApplication::processEvents();
            marked = marked || main.statusBar()->currentMessage().startsWith(QStringLiteral("正在读取数据"));
        }
        QVERIFY(marked);
        QVERIFY(!q->isFetching());
        QCOMPARE(q->recordCount(), LastId);
        QCOMPARE(w->DBGridEh1->model()->rowCount(), LastId);
        QVERIFY(main.statusBar()->currentMessage().isEmpty());
        w->close();
        SetMainWindow(nullptr);
    }

    // Closing the window while rows come stops the reading; the connection goes on working.
    void closingStopsTheRows_data() { testsupport::addEngineRows(); }
    void closingStopsTheRows()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        ManyRows rows(sdb.con());
        QPointer<TTest_Material_RptListFrm> w = showList();
        QCoreApplication::processEvents();
        QVERIFY(w->listQuery()->isFetching());
        w->close();
        QTRY_VERIFY(w.isNull());
        QCoreApplication::processEvents();
        auto r = sdb.con().exec(QStringLiteral("select count(*) from flt_list"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), LastId);
        if (sdb.con().dialect() == db::Dialect::PostgreSQL)
            QCOMPARE(sessionsInTransaction(sdb.con()), 0);
    }

    // An export right after opening writes every row, not the first page.
    void exportWritesEveryRow()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        ManyRows rows(sdb.con());
        ScriptedDialogService dialogs;
        LogCapture log;
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("list.csv"));
        ExportTo to(path, gridexport::Format::Csv);
        QPointer<TTest_Material_RptListFrm> w = showList();
        QVERIFY(w->listQuery()->isFetching());
        QVERIFY(w->actOutExecute());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("r20004"));
        QVERIFY(text.count('\n') >= LastId);
        // The footer's sum is the sum of every row.
        QVERIFY(text.contains("90011.5") || text.contains("90,011.5"));
        QCOMPARE(expectedSum(), 90011.5);
        w->close();
    }

    // While the server works out the footer's totals (slowed here by a sleep at the last row, which
    // the list's own read-only cursor passes by), the window's connection answers other
    // statements: the totals run on a session of their own. Closing the window stops them.
    void totalsRunAsideAndStopWithTheWindow()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        ManyRows rows(sdb.con());
        sdb.con().execute(QStringLiteral("insert into flt_list (fintID, fstrName, fdblQty) "
                                         "select g, 'r' || g, 1 from generate_series(20005, 100000) g"));
        QPointer<TTest_Material_RptListFrm> w = new TTest_Material_RptListFrm;
        w->ListSQL = QStringLiteral("select * from flt_list where fintID < 100000 "
                                    "or current_setting('transaction_read_only') = 'on' "
                                    "or exists (select 1 from pg_sleep(60)) order by fintID");
        w->show();
        db::Query *q = w->listQuery();
        QVERIFY(q->isFetching());
        // The totals are sent once the first page is painted.
        for (int i = 0; i < 20 && !q->findChild<db::PendingResult *>(); ++i)
            QCoreApplication::processEvents();
        QVERIFY(q->findChild<db::PendingResult *>());
        // Without the event loop turning, the server runs them while this connection answers.
        int running = 0;
        for (int i = 0; i < 100 && running == 0; ++i) {
            running = totalsRunning(sdb.con());
            if (running == 0)
                QThread::msleep(20);
        }
        QCOMPARE(running, 1);
        QVERIFY(q->isFetching());
        QVERIFY(w->DBGridEh1->footerDisplayText(3).isEmpty());
        w->close();
        QTRY_VERIFY(w.isNull());
        for (int i = 0; i < 100 && running > 0; ++i) {
            running = totalsRunning(sdb.con());
            if (running > 0)
                QThread::msleep(20);
        }
        QCOMPARE(running, 0);
        QCOMPARE(sessionsInTransaction(sdb.con()), 0);
    }

    // A title click on a large bill register's list (number, make date, customer or supplier,
    // amount; going up and going down) has the server read the first page off the register's
    // own index: no sort of the register's bills, at most of the few bills of one make date
    // (that index does not carry the number). The engine is kept from sorting or reading the
    // whole table wherever it can help it, so a plan with a sort shows the order no index has.
    void titleSortOfARegisterComesOffAnIndex_data() { testsupport::addEngineRows(); }
    void titleSortOfARegisterComesOffAnIndex()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        if (pg) {
            con.execute(QStringLiteral("set enable_seqscan = off"));
            con.execute(QStringLiteral("set enable_sort = off"));
            con.execute(QStringLiteral("set enable_bitmapscan = off"));
        }
        struct Register
        {
            const char *table, *number, *name;
        };
        const Register registers[] = {
            {"OperationMaster", "YWD", "fstrCustomerName"},  {"OWarehouseMaster", "CKD", "fstrCustomerName"},
            {"SaleBillMaster", "SSD", "fstrCustomerName"},   {"WorkBillMaster", "GZD", "fstrCustomerName"},
            {"IWarehouseMaster", "RKD", "fstrSupplyName"},   {"StockOrderMaster", "SOD", "fstrSupplyName"},
        };
        static const QRegularExpression fullSort(QStringLiteral("^\\s*(->\\s*)?Sort$|TEMP B-TREE FOR ORDER BY"));
        static const QRegularExpression partSort(QStringLiteral("Incremental Sort|TEMP B-TREE FOR (RIGHT PART|LAST TERM)"));
        for (const Register &r : registers) {
            const QString table = QLatin1String(r.table);
            db::Query list(&con, billlist::AllBillsSql().arg(QStringLiteral("*"), table, QLatin1String(r.number)));
            QVERIFY(list.open());
            QStringList columns;
            for (int i = 0; i < list.fieldCount(); ++i)
                columns << list.field(i)->name();
            const QStringList sorted{QString::fromLatin1(r.number), QStringLiteral("fdatMakeDate"), QString::fromLatin1(r.name),
                                     QStringLiteral("fdblBillMoney")};
            for (const QString &column : sorted) {
                const db::Field *f = list.findField(column);
                QVERIFY2(f, qPrintable(column));
                for (const bool descending : {false, true}) {
                    db::liststatement::Shape shape;
                    shape.order.push_back({f->name(), descending, f->type() == QMetaType::QString});
                    const QString sql = db::liststatement::shaped(list.readSql(), shape, columns, con.dialect());
                    QVERIFY(!sql.isEmpty());
                    auto plan = con.exec((pg ? QStringLiteral("explain (costs off) ") : QStringLiteral("explain query plan ")) + sql);
                    QString lines;
                    while (plan.next())
                        lines += plan.value(pg ? 0 : 3).toString() + u'\n';
                    const QString what = QStringLiteral("%1 by %2%3:\n%4").arg(table, column, descending ? QStringLiteral(" down") : QString(), lines);
                    QVERIFY2(lines.contains(QStringLiteral("Index Scan"), Qt::CaseInsensitive) || lines.contains(QStringLiteral("USING INDEX")),
                             qPrintable(what));
                    for (const QString &line : lines.split(u'\n'))
                        QVERIFY2(!fullSort.match(line).hasMatch(), qPrintable(what));
                    if (column != QLatin1String("fdatMakeDate"))
                        QVERIFY2(!partSort.match(lines).hasMatch(), qPrintable(what));
                }
            }
        }
        if (pg)
            con.execute(QStringLiteral("reset all"));
    }

    // The count and sums wrap the list's statement; its closing order by is dropped (the count does
    // not depend on it), an order that decides which rows come is kept.
    void totalsStatementWrapsTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("inner");
        QTest::newRow("closing order dropped") << "select * from t where a > 1 order by a, b desc;" << "select * from t where a > 1";
        QTest::newRow("order by an expression") << "select * from t order by coalesce(a, b) nulls last"
                                                << "select * from t";
        QTest::newRow("no order") << "select * from t" << "select * from t";
        QTest::newRow("order inside a subquery") << "select * from (select * from t order by a limit 5) x"
                                                 << "select * from (select * from t order by a limit 5) x";
        QTest::newRow("limit decides the rows") << "select * from t order by a limit 10" << "select * from t order by a limit 10";
        QTest::newRow("offset decides the rows") << "select * from t order by a offset :n" << "select * from t order by a offset :n";
        QTest::newRow("order by in a text") << "select * from t where s = 'x order by a'" << "select * from t where s = 'x order by a'";
        QTest::newRow("order by in a function's text") << "select * from f() where s = ')' order by a"
                                                       << "select * from f() where s = ')'";
        QTest::newRow("comment kept as is") << "select * from t -- order\n order by a" << "select * from t -- order\n order by a";
        QTest::newRow("distinct on picks rows by the order") << "select distinct on (a) a, q from t order by a, b desc"
                                                             << "select distinct on (a) a, q from t order by a, b desc";
        QTest::newRow("a column named like it") << "select fintOrder from t order by fintOrder" << "select fintOrder from t";
    }
    void totalsStatementWrapsTheList()
    {
        QFETCH(QString, list);
        QFETCH(QString, inner);
        QCOMPARE(liststream::TotalsStatement(list, {QStringLiteral("q")}),
                 QStringLiteral("select count(*), sum(tavrel_list.q) from (%1) tavrel_list").arg(inner));
        QVERIFY(liststream::TotalsStatement(QStringLiteral("select * from t"), {QStringLiteral("q; drop")}).isEmpty());
    }
};

TAVREL_TEST(ListStreamTest);
#include "ListStreamTest.moc"

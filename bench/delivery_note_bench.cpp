// Delivery notes: saving and auditing a 200-line note through the window (stock check, running
// numbers, movements), the audit alone, and the price-history query over many delivery lines
// (DELIVERY_BENCH_LINES, default 1,000,000), on SQLite and (when TAVREL_TEST_PGPORT names a
// server) PostgreSQL. Prints the best of three runs and the statements of the save.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "bench_postgres.h"
#include <QApplication>
#include <QTabWidget>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Also fixes how many items fill puts into Base_CpName and CpStockInit, so line i of a note has
// its item P1 to P200 ready when the first argument is taken.
const int Lines = bench::scale(200, 20);
const int Runs = bench::scale(3, 1);

// Answers each dialog at once, because a modal question would wait for a user and stop the
// measurement. Messages and errors go to stderr, which keeps the figures on stdout apart from
// them, and information texts are dropped.
class QuietDialogs : public DialogService
{
public:
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    // Returns without running the window, so no nested event loop starts in the middle of a save.
    int execModal(QWidget *) override { return 0; }
};

struct Figures
{
    // The start values lie far above real timings in milliseconds, so the first std::min in run
    // replaces them.
    double save = 1e18, audit = 1e18, history = 1e18;
    int statements = 0;
};

// Goes through nanoseconds to keep the fraction that elapsed() would cut off: 1,250,000 ns gives
// 1.25 ms.
double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Builds a select that yields g = 1 to n in one column, for use as a subquery in the inserts of
// fill. SQLite counts with a recursive query: for n = 3 it starts at 1, adds a row while g < 3 and
// ends at 3. That form yields the row 1 before it tests, so n must be at least 1 for both dialects
// to agree.
QString series(bool pg, int n)
{
    return pg ? QStringLiteral("select g from generate_series(1, %1) g").arg(n)
              : QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) select g from s").arg(n);
}

void fill(db::Connection &con, int historyLines)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // The flag value differs by dialect. The history query in run tests for <> 0, so it accepts
    // both.
    const QString on = pg ? QStringLiteral("1") : QStringLiteral("-1");
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate1, Fstrobligate2, fstrPaymentCondition, Fstrfymc, "
        "  fintDate, fdbl4, fstrCWTaxGroup, fdbl5) values ('C1', '甲印务', 'S1', '张三', '月结30天', '按单据付款', 30, 0, 'VAT13', 13);\n"
        "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('S1', '张三');\n"));
    con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) "
                               "select 'P' || g, '印件' || g, 'C1', '100*80', '个' from (%1) x").arg(series(pg, Lines)));
    // Each run delivers 10 of every item, so an opening stock of 1,000,000 is far more than the
    // runs use up.
    con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductstyle, fstrCustomerid, fstrdefine, Fdblqcsl) "
                               "select 'P' || g, '100*80', 'C1', '', 1000000 from (%1) x").arg(series(pg, Lines)));
    // Old audited notes of 10 lines each, over 50 customers and 2,000 items.
    const int notes = std::max(1, historyLines / 10);
    // Notes H1, H2 and so on go round the customers K0 to K49. The note typed in run belongs to
    // C1, so it stays out of the history that is queried for K1.
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, "
                               "fdatMakeDate, fstrMakePerson, fstrSalePerson) select 'H' || g, '已审核', %1, 'K' || (g % 50), '客户', "
                               "'2024-01-01 00:00:00', 'admin', '张三' from (%2) x").arg(on, series(pg, notes)));
    // Integer division groups the lines into notes: g = 10 to 19 gives H2 with orders 1 to 10. H1
    // gets only g = 1 to 9, thus nine lines. The series stops at notes * 10 - 1 because the next g
    // would fall on a note that has no master row.
    con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                               "fdblProductPrice, fdblProductMoney, fstrproductUnit) select 'H' || (g / 10 + 1), g % 10 + 1, "
                               "'Q' || (g % 2000), '100*80', 10, 1.5, 15, '个' from (%1) x").arg(series(pg, notes * 10 - 1)));
    // After the bulk load PostgreSQL's planner needs fresh statistics, or the timed queries could
    // run on plans made for empty tables.
    if (pg)
        con.execute(QStringLiteral("analyze"));
    road.finish();
}

// Prepares the session, fills the database once and then repeats the cycle of save, un-audit,
// audit and query. The notes of earlier runs remain in the database, so a later run works beside
// them.
Figures run(db::Connection &con)
{
    Figures f;
    SetCommonConnection(&con);
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    // The period is year and month without a separator, so a day in March 2024 gives 202403.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    delivery::InstallDeliveryRules();
    const int history = bench::envCount("DELIVERY_BENCH_LINES", 1000000, 2000);
    fill(con, history);
    for (int r = 0; r < Runs; ++r) {
        // A new window for each run, destroyed at the end of the pass, so no run inherits the
        // state of the previous note.
        TMarket_DeliverGoods_DocuFrm note;
        note.master()->append();
        note.TakeCustomer(QStringLiteral("C1"));
        db::DataSet &d = *note.detail();
        for (int i = 0; i < Lines; ++i) {
            d.append();
            d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P%1").arg(i + 1));
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("印件%1").arg(i + 1));
            d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("100*80"));
            d.setValue(QStringLiteral("fdblsl"), 13.0);
            d.setValue(QStringLiteral("fdblProductQuantity"), 10.0);
            d.setValue(QStringLiteral("fdblProductPrice"), 2.26);
            // Runs after quantity, price and rate are set and before the post, so that it sees the
            // complete line.
            note.RecalcLine(false);
            d.post();
        }
        // DELIVERY_BENCH_GRAB names a folder for pictures of both pages (looking at the layout).
        if (const QString grab = qEnvironmentVariable("DELIVERY_BENCH_GRAB"); r == 0 && !grab.isEmpty()) {
            note.resize(900, 600);
            note.show();
            for (int page = 0; page < 2; ++page) {
                note.HidePageC->setCurrentIndex(page);
                // Lets the page just chosen be laid out and painted before it is grabbed.
                QApplication::processEvents();
                // The first arg call fills three places and leaves %4 for the page number. The
                // edition part, sim for SQLite and std for PostgreSQL, keeps the pictures of one
                // engine from overwriting those of the other.
                note.grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(grab, note.objectName(), QLatin1String(IsSimpleEdition() ? "sim" : "std"))
                                     .arg(page + 1));
            }
            note.HidePageC->setCurrentIndex(0);
            note.hide();
        }
        QElapsedTimer t;
        t.start();
        note.DataSetPost1Execute(); // save and audit
        f.save = std::min(f.save, ms(t));
        // Read before the audit action runs again, so the count belongs to the save just timed.
        f.statements = note.MasterDetailDataSet1->lastSaveStatements();
        // The same action switches the audit both ways. The save left the note audited, so this
        // call takes the audit back and the next one can be timed setting it; the restart in
        // between leaves this call out.
        note.CheckActExecute(); // un-audit
        t.restart();
        note.CheckActExecute(); // audit alone
        f.audit = std::min(f.audit, ms(t));

        t.restart();
        // Item Q7 stands on lines g = 7, 2007, 4007 and so on, which fall on notes H1, H201, H401,
        // all of customer K1. With 1,000,000 lines that makes 500 matches, from which the query
        // takes ten.
        auto h = con.exec(QStringLiteral("select CKD as DJH, fdatMakeDate, fstrMakePerson, fstrSalePerson as ywy, fstrProductStyle, "
                                         "fdblProductQuantity, fdblProductPrice, fstrproductUnit, fdblProductMoney from Sale_Ckd_VIEW "
                                         "where coalesce(fbitIsCheck, 0) <> 0 and fstrCustomerID = :c and fstrProductID = :p "
                                         "order by fdatMakeDate desc limit :n"),
                          {{QStringLiteral("c"), QStringLiteral("K1")}, {QStringLiteral("p"), QStringLiteral("Q7")},
                           {QStringLiteral("n"), 10}});
        int rows = 0;
        // Fetching the rows is part of the measured time.
        while (h.next())
            ++rows;
        f.history = std::min(f.history, ms(t));
        if (rows == 0)
            std::fprintf(stderr, "no history rows\n");
    }
    // The connection belongs to the caller and may close right after this, so the global pointer
    // must not keep it.
    SetCommonConnection(nullptr);
    return f;
}

void report(const char *engine, const Figures &f)
{
    std::printf("%-9s note of %d lines, save and audit: %9.2f ms (%d statements in the save)\n", engine, Lines, f.save, f.statements);
    std::printf("%-9s audit alone:                     %9.2f ms\n", engine, f.audit);
    std::printf("%-9s price history (10 newest):       %9.2f ms\n", engine, f.history);
}
} // namespace

int main(int argc, char **argv)
{
    // A platform set in the environment is kept, so the windows can also be shown on a real
    // screen. This must happen before QApplication is built, which reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    QTemporaryDir dir;
    {
        // The inner block closes the database before the temporary directory, declared outside it,
        // removes the file.
        db::Connection con;
        db::ConnectionSettings s;
        s.dialect = db::Dialect::SQLite;
        s.database = dir.filePath(QStringLiteral("bench.db"));
        if (!con.open(s))
            return 1;
        schema::migrate(con);
        report("sqlite", run(con));
    }
    if (bench::haveTestServer()) {
        bench::ScratchDatabase scratch(QStringLiteral("delivery_bench"));
        if (!scratch.ready())
            return 1;
        report("postgres", run(scratch.connection()));
    } else {
        bench::reportNoServer();
    }
    return 0;
}

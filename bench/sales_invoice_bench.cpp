// The sales invoice on PostgreSQL (TAVREL_TEST_PGPORT names the server), among 100,000 audited
// delivery notes of 500 customers (two lines each): the delivery-note picker's list of one
// customer, and an invoice pulling 20 notes of 10 lines (200 lines) through the window, saved
// and audited (SP_CALC_SSD writes back the 200 delivery lines). Prints the best of five runs.
// The notes are written straight into the delivery note's tables.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_Invoice_Rules.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Times the invoice work in a scratch PostgreSQL database that main creates beforehand and drops
// afterwards. main hands an open connection to run, which builds the schema, lets generate fill
// the tables, and sets the shared connection, edition and login values before a window exists. The
// picker query is timed first; after that a single window goes through append, pull, save, audit
// and reopening in each round. Each phase keeps its smallest time, so a slow first round does not
// colour the result.
const int Runs = bench::scale(5, 1);

// Needs the migrated schema and an empty database: the bill numbers are fixed, so a second pass
// would produce the same keys again.
void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    // arg() puts the same count into both %1 markers, so headers and lines match. The modulo signs
    // are followed by a space, which keeps arg() from reading them as markers. Note g belongs to
    // customer B(g % 500 + 1): with 100,000 notes B7 gets g = 6, 506, ... 99506, which is 200
    // notes. fstrobligate1 is 100 where g divides by 4; that holds for none of B7's notes and for
    // B1's whole bulk share, while the PULL notes of B1 carry 0. The closing analyze gives the
    // planner statistics for the freshly loaded tables.
    con.executeScript(QStringLiteral(
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);\n"
        "insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate1, Fstrobligate2, fstrPaymentCondition, Fstrfymc, "
        "  fintDate, fdbl4, fstrCWTaxGroup, fdbl5) "
        "  select 'B' || g, '基准客户' || g, 'S1', '张三', '月结', '按单据付款', 30, 0, 'VAT13', 13 from generate_series(1, 500) g;\n"
        "create table if not exists OWarehouseMaster (CKD varchar(15) primary key, fstrCustomerid varchar(30), "
        "  fstrCustomerName varchar(50), fbitIsCheck smallint default 0, fbitbillzf smallint default 0, "
        "  fdatMakeDate timestamp(0), fdbl3 numeric(18,4), fstrFkMode varchar(50), fstrFkModeID varchar(50), "
        "  fdblFkMonth numeric(18,4), fdblFkTs numeric(18,4), fdatjsDate timestamp(0), fdblwq2 numeric(18,4), "
        "  fdblwbMoney numeric(18,4));\n"
        "create index if not exists OWarehouseMaster_Customer on OWarehouseMaster (fstrCustomerid, fdatMakeDate);\n"
        "create table if not exists OWarehouseDetail (CKD varchar(15), fintOrder integer, fstrproductid varchar(50), "
        "  fstrproductname varchar(50), fstrproductstyle varchar(50), fstrmemo varchar(50), fstrproductunit varchar(10), "
        "  fdblsl numeric(18,6), fstrgrrz varchar(50), fstrHtid varchar(50), fstrDdId varchar(50), fstrHtOrder varchar(50), "
        "  fstrDdOrder varchar(50), fstrProductBatch varchar(50), fstrckid varchar(50), fstrckname varchar(50), "
        "  fdblProductQuantity numeric(18,4), fstrobligate1 numeric(18,4), Fdblwidth numeric(18,4), "
        "  fdblproductprice numeric(18,6), FDBLLENGTH numeric(18,7), Fdbl1 numeric(18,4), primary key (CKD, fintOrder));\n"
        "insert into OWarehouseMaster (CKD, fstrCustomerid, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate, fdbl3, "
        "  fstrFkMode, fstrFkModeID, fdblFkMonth, fdblFkTs, fdatjsDate) "
        "  select 'CKD' || lpad(g::text, 9, '0'), 'B' || (g % 500 + 1), '基准客户', 1, 0, "
        "    timestamp '2024-01-01' + (g % 700) * interval '1 day', case when g % 3 = 0 then 5 else 0 end, "
        "    '按单据付款', '月结', 0, 30, timestamp '2024-02-01' from generate_series(1, %1) g;\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrproductid, fstrproductname, fstrproductunit, fdblsl, fstrgrrz, "
        "  fdblProductQuantity, fstrobligate1, Fdblwidth, fdblproductprice, FDBLLENGTH, Fdbl1) "
        "  select 'CKD' || lpad(g::text, 9, '0'), l, 'P' || l, '印件' || l, '个', 13, 'VAT13', 100, "
        "    case when g % 4 = 0 then 100 else 0 end, 0, 1.13, 1, 113 "
        "  from generate_series(1, %1) g, generate_series(1, 2) l;\n"
        // The 20 notes the invoice pulls: ten lines each.
        "insert into OWarehouseMaster (CKD, fstrCustomerid, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate, fdbl3, "
        "  fstrFkMode, fstrFkModeID, fdblFkMonth, fdblFkTs, fdatjsDate) "
        "  select 'PULL' || lpad(g::text, 6, '0'), 'B1', '基准客户1', 1, 0, timestamp '2025-01-01', 0, '按单据付款', '月结', 0, 30, "
        "    timestamp '2025-02-01' from generate_series(1, 20) g;\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrproductid, fstrproductname, fstrproductunit, fdblsl, fstrgrrz, "
        "  fdblProductQuantity, fstrobligate1, Fdblwidth, fdblproductprice, FDBLLENGTH, Fdbl1) "
        "  select 'PULL' || lpad(g::text, 6, '0'), l, 'P' || l, '印件' || l, '个', 13, 'VAT13', 100, 0, 0, 1.13, 1, 113 "
        "  from generate_series(1, 20) g, generate_series(1, 10) l;\n"
        "analyze;\n").arg(bench::scale(100000, 300)));
    // Called after the whole script, so that headers and lines are both written while the road is
    // open.
    road.finish();
}

// Expects an open connection to an empty database. A refused save or audit is reported on stderr
// and ends the measurement early, without the second result line.
void run(db::Connection &con)
{
    schema::migrate(con);
    generate(con);
    // The window below is given no connection of its own, so the shared one has to be in place
    // before it is constructed.
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // Year and month of the login date, so 9 March 2025 gives 202503. The audit calls below pass
    // it as their period.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    // The invoices are saved and audited today: today's accounting period must exist.
    schema::ensureAccountPeriods(con, LoginDate);

    // Starts at the largest value so that the first measured round replaces it.
    qint64 pickerBest = INT64_MAX;
    int notes = 0;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        auto q = con.exec(invoice::OpenDeliveryNotesSql(), {{QStringLiteral("customer"), QStringLiteral("B7")},
                                                            {QStringLiteral("tolerance"), 1.0}});
        int n = 0;
        // The rows are walked inside the timed section, so the figure covers fetching the list as
        // well as running the query.
        while (q.next())
            ++n;
        pickerBest = std::min(pickerBest, t.nsecsElapsed());
        notes = n;
    }
    std::printf("postgres: delivery-note picker of one customer among 100,000 notes: best %.2f ms of %d runs, %d notes\n",
                double(pickerBest) / 1e6, Runs, notes);

    QStringList pull;
    // Pads to six digits, 7 giving PULL000007, to match the lpad(g::text, 6, '0') that generate
    // uses for these notes.
    for (int i = 1; i <= 20; ++i)
        pull << QStringLiteral("PULL%1").arg(i, 6, 10, QLatin1Char('0'));
    qint64 pullBest = INT64_MAX, saveBest = INT64_MAX, auditBest = INT64_MAX;
    int lines = 0;
    // One window serves the whole loop, which keeps its construction out of the timings.
    TMarket_Invoice_DocuFrm w;
    for (int r = 0; r < Runs; ++r) {
        db::DataSet &m = *w.master();
        m.append();
        // The new bill and its customer B1, the owner of the PULL notes, are set up before the
        // clock starts.
        w.TakeCustomer(QStringLiteral("B1"));
        QElapsedTimer t;
        t.start();
        w.PullNotes(pull, pull.last());
        pullBest = std::min(pullBest, t.nsecsElapsed());
        // Read between two timings. Twenty notes of ten lines should show as 200 in the printed
        // result.
        lines = w.detail()->recordCount();
        t.restart();
        if (!m.post()) {
            std::fprintf(stderr, "save refused\n");
            return;
        }
        saveBest = std::min(saveBest, t.nsecsElapsed());
        // Taken after the post, because the audit works on the stored bill and finds it by this
        // number.
        const QString no = m.value(QStringLiteral("SSD")).toString();
        t.restart();
        // The first argument selects the direction: '1' audits, and '0' further down takes the
        // audit back. The timed section includes fetching the result row.
        auto a = con.exec(QStringLiteral("select return_value from SP_CALC_SSD('1', :p, :n, 'bench', now()::timestamp)"),
                          {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("n"), no}});
        a.next();
        auditBest = std::min(auditBest, t.nsecsElapsed());
        // The procedure reports success as 0; with another value the bill is not audited and the
        // round cannot go on.
        if (a.value(0).toInt() != 0) {
            std::fprintf(stderr, "audit refused\n");
            return;
        }
        // Open again for the next run: the notes' lines become open again.
        con.exec(QStringLiteral("select return_value from SP_CALC_SSD('0', :p, :n, 'bench', now()::timestamp)"),
                 {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("n"), no}});
        // The audit and its reversal ran as plain SQL past the window, so the bill is loaded again
        // before the next round appends a new one.
        w.OpenBill(no);
    }
    std::printf("postgres: pull of 20 notes into a %d-line invoice: best %.2f ms; save %.2f ms; audit %.2f ms (%d runs)\n", lines,
                double(pullBest) / 1e6, double(saveBest) / 1e6, double(auditBest) / 1e6, Runs);
    // The connection belongs to main and ends soon after this function returns, so the shared
    // pointer must not go on naming it.
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // With offscreen the window needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    // Checked before a connection is tried; without the port the program ends with status 1 and
    // leaves the server untouched.
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        std::fprintf(stderr, "sales invoices are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    // CREATE and DROP DATABASE need a session in some other database, and this one serves for
    // that.
    ps.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_sales_invoice_bench");
    // Clears what an interrupted earlier run may have left, so that the create below starts from
    // nothing.
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        // PostgreSQL refuses to drop a database that still has sessions. The block ends pg before
        // the drop that follows it.
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run(pg);
    }
    admin.execute(QStringLiteral("drop database if exists ") + name);
    return 0;
}

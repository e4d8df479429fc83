// Output report: confirming a report of four operators (rows, numbers and the ticket's
// reported quantity, one transaction) against a WorkerQty table of OUTPUT_BENCH_ROWS rows
// (default 1,000,000) spread over 20,000 job tickets, and deleting one of its rows; PostgreSQL
// only (the output report belongs to the full edition), when TAVREL_TEST_PGPORT names a server.
// Prints the best of five runs.
#include "bench_scale.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "production/Manu_QualityReport2_Rules.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace production;

namespace {
// Times confirming an output report and deleting one of its rows against a large WorkerQty table.
// main creates the output_bench database, fill writes audited tickets with their process rows and
// then the output rows, and each run confirms the report built by fourOperators and deletes the
// first number it got back. The best time of each step is printed, and the database is dropped
// once its connection is gone.
const int Runs = bench::scale(5, 1);

// Leaves the timer running; the loop in main restarts it before each step.
double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void fill(db::Connection &con, int rows)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.execute(QStringLiteral(
        "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck) "
        "select 'B' || lpad(g::text, 8, '0'), '已审核', '工单', 1 from generate_series(1, 20000) g"));
    // Each ticket gets four process rows over three tables, the last statement giving two through
    // k. The same 'B' plus eight digits ties the rows to their ticket.
    for (const char *t : {"insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstr3, fdblCostQty, fstrBj) "
                          "select 'B' || lpad(g::text, 8, '0'), 1, '菲林', '四色片', 4, '盒身' from generate_series(1, 20000) g",
                          "insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fdblCostQty, fstrBj) "
                          "select 'B' || lpad(g::text, 8, '0'), 1, '四色', 5000, '盒身' from generate_series(1, 20000) g",
                          "insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrStyle, fdblCostQty, fstrBj) "
                          "select 'B' || lpad(g::text, 8, '0'), k, case k when 1 then '覆膜' else '模切' end, '光膜', 5000, "
                          "case k when 1 then '盒身-1' else '盒身' end from generate_series(1, 20000) g, generate_series(1, 2) k"})
        con.execute(QString::fromUtf8(t));
    // Output row g belongs to ticket g % 20000 + 1, so row 76 goes to B00000077, the ticket of
    // fourOperators. With 1,000,000 rows that ticket already holds 50 of them when the first
    // report is confirmed.
    con.execute(QStringLiteral(
                    "insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fdblproductqty, "
                    "Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2) "
                    "select lpad(g::text, 10, '0'), 'B' || lpad((g % 20000 + 1)::text, 8, '0'), lpad((g % 40)::text, 3, '0'), "
                    "'工', date '2025-01-01' + (g % 365), case g % 3 when 0 then '覆膜' when 1 then '印刷' else '模切' end, "
                    "5000, 10, 0.01, 0.1, '盒身', '光膜' from generate_series(1, %1) g").arg(rows));
    con.execute(QStringLiteral("analyze"));
    road.finish();
}

OutputReport fourOperators()
{
    OutputReport r;
    // Has to be one of the 20,000 tickets that fill writes, or there would be no ticket to
    // recompute.
    r.ticket = QStringLiteral("B00000077");
    r.workDate = QDate(2026, 1, 5);
    r.part = QString::fromUtf8("盒身");
    r.process = QString::fromUtf8("覆膜");
    r.detail = QString::fromUtf8("光膜");
    r.totalText = QStringLiteral("5000");
    r.unit = QString::fromUtf8("张");
    // Only the first four entries are set, with the codes 000 to 003; the same codes occur among
    // the workers of the filled rows, 000 to 039.
    for (int i = 0; i < 4; ++i)
        r.lines[size_t(i)] = {QStringLiteral("00%1").arg(i), QStringLiteral("W"), QString(), QStringLiteral("250"),
                              QStringLiteral("0.05")};
    return r;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An unset or non-numeric port reads as 0 and ends in the skip below, with exit code 0.
    const int port = qEnvironmentVariableIntValue("TAVREL_TEST_PGPORT");
    if (port <= 0) {
        std::printf("postgres  skipped: set TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER\n");
        return 0;
    }
    const int rows = qEnvironmentVariableIsSet("OUTPUT_BENCH_ROWS") ? qEnvironmentVariableIntValue("OUTPUT_BENCH_ROWS")
                                                                     : bench::scale(1000000, 2000);
    db::ConnectionSettings s;
    s.dialect = db::Dialect::PostgreSQL;
    s.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = port;
    s.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    s.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(s)) {
        std::fprintf(stderr, "%s\n", qPrintable(admin.lastError()));
        return 1;
    }
    admin.execute(QStringLiteral("drop database if exists output_bench"));
    admin.execute(QStringLiteral("create database output_bench"));
    {
        db::Connection con;
        // The settings are reused with another database name; admin stays on postgres, so it can
        // drop the scratch database later.
        s.database = QStringLiteral("output_bench");
        if (!con.open(s))
            return 1;
        schema::migrate(con);
        QElapsedTimer t;
        t.start();
        fill(con, rows);
        std::printf("filled %d output rows over 20000 tickets in %.0f ms\n", rows, ms(t));
        double confirm = 1e18, remove = 1e18;
        for (int run = 0; run < Runs; ++run) {
            t.restart();
            const QStringList wwd = ConfirmOutputReport(con, fourOperators());
            confirm = std::min(confirm, ms(t));
            t.restart();
            // first() needs at least one returned number. Only that row is deleted, so the other
            // rows of the report stay in the table for later runs.
            DeleteOutputRow(con, wwd.first());
            remove = std::min(remove, ms(t));
        }
        std::printf("postgres  confirm (4 operators, recompute)  %8.2f ms\n", confirm);
        std::printf("postgres  delete one row (recompute)        %8.2f ms\n", remove);
    }
    admin.execute(QStringLiteral("drop database if exists output_bench"));
    return 0;
}

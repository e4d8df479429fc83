// Output statistics on ten years of a mid-size plant: OUTPUT_STAT_ROWS output rows (default
// 2,000,000) of 200 operators on 30 machines and 12 processes spread over 3,650 days; the summary
// of a month by employee (no condition), by machine and by process (one condition each), of a
// year by employee, and the rows behind one employee's month line; and drawing accident report
// numbers. PostgreSQL only (the full edition's windows), when TAVREL_TEST_PGPORT names a server.
// Prints the best of five runs.
#include "bench_postgres.h"
#include "production/Manu_OutputStatistics_Rules.h"
#include "production/Manu_QualityAccident_Rules.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(5, 1);

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void fill(db::Connection &con, int rows)
{
    con.execute(QStringLiteral(
                    "insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fstr4, "
                    "Fdblproductqty, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2) "
                    "select lpad(g::text, 10, '0'), 'B' || lpad((g % 200000 + 1)::text, 8, '0'), lpad((g % 200)::text, 3, '0'), "
                    "'工' || (g % 200), timestamp '2016-01-01 08:00' + ((g % 3650) || ' days')::interval, "
                    "'工序' || (g % 12), '机台' || (g % 30), 5000, 10, 0.01, 0.1, '盒身', '光膜' from generate_series(1, %1) g")
                    .arg(rows));
    con.execute(QStringLiteral("analyze WorkerQty"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int rows = bench::envCount("OUTPUT_STAT_ROWS", 2000000, 2000);
    bench::ScratchDatabase sdb(QStringLiteral("output_statistics_bench"));
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    QElapsedTimer t;
    t.start();
    fill(con, rows);
    std::printf("filled %d output rows over ten years in %.0f ms\n", rows, ms(t));
    const QDate monthStart(2025, 6, 1), monthEnd(2025, 6, 30);
    const struct
    {
        const char *what;
        outstat::Statement s;
    } cases[] = {
        {"month, by employee (no condition)", outstat::SummaryStatement({}, {}, {}, monthStart, monthEnd)},
        {"month, by machine (machine given)", outstat::SummaryStatement({}, QString::fromUtf8("机台7"), {}, monthStart, monthEnd)},
        {"month, by process (process given)", outstat::SummaryStatement({}, {}, QString::fromUtf8("工序3"), monthStart, monthEnd)},
        {"year, by employee (no condition)", outstat::SummaryStatement({}, {}, {}, QDate(2025, 1, 1), QDate(2025, 12, 31))},
        {"drill: one employee's month rows",
         outstat::DrillStatement(outstat::Grouping::Employee, QString::fromUtf8("工17"), monthStart, monthEnd)},
    };
    for (const auto &c : cases) {
        int n = 0;
        const double b = bench::bestQueryMs(con, c.s.sql, c.s.params, Runs, &n);
        std::printf("postgres  %-36s %8.2f ms  (%d rows)\n", c.what, b, n);
    }
    double draw = 1e18;
    for (int run = 0; run < Runs; ++run) {
        t.restart();
        frn::NextNumber(con);
        draw = std::min(draw, ms(t));
    }
    std::printf("postgres  %-36s %8.2f ms\n", "accident report number drawn", draw);
    return 0;
}

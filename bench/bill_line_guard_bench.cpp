// Many lines written under an open header (PostgreSQL, TAVREL_TEST_PGPORT naming a server): a
// sales order's and a sales invoice's lines inserted, changed and deleted by one statement each,
// as a copy, a recount or a bill's delete writes them. Each statement runs with the line table's
// audited-lines guard on and, as the floor, with that one trigger switched off (the table's other
// triggers fire in both), interleaved; prints the min and median of each and what the guard adds
// per thousand lines.
#include "bench/bench_postgres.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
const int Lines = bench::envCount("TAVREL_BENCH_LINES", 20000, 50);
const int Runs = bench::envCount("TAVREL_BENCH_RUNS", 9, 1);

struct Table
{
    const char *header, *key, *lines, *column, *guard;
};
const Table kTables[] = {
    {"OperationMaster", "YWD", "OperationDetail", "YWD", "OperationDetail_AuditedLines"},
    {"SaleBillMaster", "SSD", "SaleBillDetail", "ssd", "SaleBillDetail_AuditedLines"},
};

struct Times
{
    QList<double> ms;
    double min() const { return ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};

double timed(db::Connection &con, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    con.execute(sql);
    return t.nsecsElapsed() / 1e6;
}

int count(db::Connection &con, const Table &t)
{
    auto r = con.exec(QStringLiteral("select count(*) from %1 where %2 = 'BENCH1'").arg(QLatin1String(t.lines), QLatin1String(t.column)));
    return r.next() ? r.value(0).toInt() : -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    bench::ScratchDatabase sdb(QStringLiteral("bill_line_guard_bench"));
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    std::printf("%d lines a statement, %d rounds, guard on / off interleaved (ms)\n", Lines, Runs);
    for (const Table &t : kTables) {
        const QString lines = QLatin1String(t.lines), column = QLatin1String(t.column), guard = QLatin1String(t.guard);
        con.execute(QStringLiteral("insert into %1 (%2, fbitIsCheck) values ('BENCH1', 0)").arg(QLatin1String(t.header), QLatin1String(t.key)));
        const QString insert = QStringLiteral("insert into %1 (%2, fintOrder, fstrProductID) select 'BENCH1', g, 'P' || g "
                                              "from generate_series(1, %3) g")
                                   .arg(lines, column)
                                   .arg(Lines);
        const QString update = QStringLiteral("update %1 set fstrProductID = fstrProductID || 'x' where %2 = 'BENCH1'").arg(lines, column);
        const QString remove = QStringLiteral("delete from %1 where %2 = 'BENCH1'").arg(lines, column);
        Times on[3], off[3];
        for (int run = 0; run < Runs; ++run) {
            for (const bool guarded : {true, false}) {
                con.execute(QStringLiteral("alter table %1 %2 trigger %3").arg(lines, guarded ? QStringLiteral("enable") : QStringLiteral("disable"), guard));
                Times *times = guarded ? on : off;
                times[0].ms << timed(con, insert);
                if (count(con, t) != Lines) {
                    std::fprintf(stderr, "%s: the lines were not all written\n", t.lines);
                    return 1;
                }
                times[1].ms << timed(con, update);
                times[2].ms << timed(con, remove);
                if (count(con, t) != 0) {
                    std::fprintf(stderr, "%s: the lines were not all deleted\n", t.lines);
                    return 1;
                }
            }
        }
        con.execute(QStringLiteral("alter table %1 enable trigger %2").arg(lines, guard));
        const char *what[] = {"insert", "update", "delete"};
        for (int i = 0; i < 3; ++i)
            std::printf("%-16s %-7s guard %8.1f / %8.1f   floor %8.1f / %8.1f   guard adds %6.2f ms per 1,000 lines\n", t.lines,
                        what[i], on[i].min(), on[i].median(), off[i].min(), off[i].median(),
                        (on[i].min() - off[i].min()) * 1000.0 / Lines);
    }
    return 0;
}

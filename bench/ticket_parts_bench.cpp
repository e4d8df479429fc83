// A job ticket part renamed and copied over 2,000 rows on PostgreSQL (TAVREL_TEST_PGPORT names
// the server): the part has 500 prepress, 500 printing, 500 post-press and 500 material rows,
// half of them under suffixed part values ("内页-n"), beside another part's rows that must stay.
// Prints the best of five runs of each command (each one transaction).
#include "bench_postgres.h"
#include "jobticket/Manu_TicketParts_Rules.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
constexpr int RowsPerSet = 500;
const int Runs = bench::scale(5, 1);
const QString Ticket = QStringLiteral("BENCHGZD001");

// Every set gets the same mix of part values. Even n takes the plain name and odd n a suffixed
// one, so n = 4 gives 内页 and n = 3 gives 内页-3, 250 rows of each in a set of 500.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus) values (:g, '未定')"), {{QStringLiteral("g"), Ticket}});
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj) values (:g, 1, '内页'), (:g, 2, '封面')"),
                {{QStringLiteral("g"), Ticket}});
    const QString part = QStringLiteral("case when n % 2 = 0 then '内页' else '内页-' || n end");
    const QVariantMap p{{QStringLiteral("g"), Ticket}, {QStringLiteral("n"), RowsPerSet}};
    // The part expression fills each %1, so both columns of a row hold the same part value. The
    // cast gives generate_series an integer whatever type :n is bound with.
    con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fstrBj, fstr2) "
                               "select :g, n, '制版', %1, %1 from generate_series(1, cast(:n as integer)) n").arg(part), p);
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fstrBj) "
                               "select :g, n, '四色', %1 from generate_series(1, cast(:n as integer)) n").arg(part), p);
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrBj, fstr3) "
                               "select :g, n, '覆膜', %1, %1 from generate_series(1, cast(:n as integer)) n").arg(part), p);
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductName) "
                               "select :g, n, %1, '铜版纸' from generate_series(1, cast(:n as integer)) n").arg(part), p);
    // The other part's rows.
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2) "
                               "select :g, cast(:n as integer) + n, '封面' from generate_series(1, 200) n"), p);
    // Refreshes the planner's statistics after the bulk inserts, so the timed commands are planned
    // for the real row counts.
    con.execute(QStringLiteral("analyze"));
}

// Runs a query that must use :g, the ticket, and returns its first column as a number, or -1 when
// no row comes back.
int scalar(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), Ticket}});
    return r.next() ? r.value(0).toInt() : -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        // Without a server the benchmark counts as skipped and ends with 0; a scratch database
        // that can't be made ends with 1.
        return 0;
    }
    bench::ScratchDatabase sdb(QStringLiteral("tavrel_ticket_parts_bench"));
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    seed(con);
    qint64 renameBest = -1;
    QString name = QStringLiteral("内页");
    for (int run = 0; run < Runs; ++run) {
        // The name swings between 内页 and 正文, so each run has the same rows to rename again. After
        // an odd number of runs the part is left as 正文.
        const QString next = run % 2 == 0 ? QStringLiteral("正文") : QStringLiteral("内页");
        QElapsedTimer t;
        t.start();
        jobticket::RenamePart(con, Ticket, name, next, {});
        const qint64 ns = t.nsecsElapsed();
        renameBest = renameBest < 0 ? ns : std::min(renameBest, ns);
        // Carries the current name to the next run, then to the count and the copies below.
        name = next;
    }
    // The prefix pattern counts plain and suffixed values together: 500 when both kinds were
    // renamed, 250 if only the plain ones were.
    const int renamed = scalar(con, QStringLiteral("select count(*) from WorkBillDetail where GZD = :g and Fstr2 like '") + name
                                        + QStringLiteral("%'"));
    std::printf("rename part over %d rows   best %.2f ms (%d material rows under the new name)\n", 4 * RowsPerSet,
                renameBest / 1e6, renamed);
    qint64 copyBest = -1;
    for (int run = 0; run < Runs; ++run) {
        // A fresh name per run (副本0, 副本1, ...) makes each copy a new part. The source stays the
        // same size while the ticket grows from run to run.
        const QString copy = QStringLiteral("副本") + QString::number(run);
        QElapsedTimer t;
        t.start();
        jobticket::CopyPart(con, Ticket, name, copy, {});
        const qint64 ns = t.nsecsElapsed();
        copyBest = copyBest < 0 ? ns : std::min(copyBest, ns);
    }
    std::printf("copy part with %d rows     best %.2f ms (%d rows in the ticket's four sets after %d copies)\n",
                4 * RowsPerSet, copyBest / 1e6,
                scalar(con, QStringLiteral("select (select count(*) from WorkBillDetail where GZD = :g) + (select count(*) from "
                                           "WorkBillDMGx where GZD = :g) + (select count(*) from WorkBillPGx where GZD = :g) + "
                                           "(select count(*) from WorkbillGx where GZD = :g)")),
                Runs);
    return 0;
}

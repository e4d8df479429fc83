// Material usage and employee performance on ten years of a mid-size plant: USAGE_TICKETS job
// tickets (default 200,000) with two material rows each and a requisition line, a supplement
// or a return per material row, audited into the ledger; OUTPUT_ROWS output rows (default
// 2,000,000) of 200 operators; SALE_NOTES audited delivery notes (default 500,000) of 20
// salesmen, each line from a ticket; all over 3,650 days. The five usage reports of a month and
// the performance report of a month and of a year, by employee, department and position. PostgreSQL
// only (full-edition windows), when TAVREL_TEST_PGPORT names a server. Prints the fastest and the
// median of five runs on the plant filled on the schema before migration 0102 and then migrated
// (the migrations build the stored figures from the rows there) and on the same plant filled on
// today's schema (the triggers keep the figures as the rows come in), and fails when a
// statement's rows differ; and the upkeep of the stored figures: one output row saved, one
// ticket's cost rows repriced (a ticket with output on ten days), one delivery note line's
// quantity changed, each committed alone.
#include "bench_postgres.h"
#include "platform/data/AuditRoad.h"
#include "production/Manu_ProductionAnalysis_Rules.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
const int Runs = bench::scale(5, 1);
// The schema one plant is filled on: before the performance report read stored figures.
constexpr int SchemaBefore = 101;

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void fill(db::Connection &con, int tickets, int outputRows, int notes)
{
    const QString day = QStringLiteral("timestamp '2016-01-01 08:00' + ((g % 3650) || ' days')::interval");
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fdatMakeDate, fdbl1) "
                               "select 'T' || lpad(g::text, 9, '0'), %1, 1000 from generate_series(1, %2) g")
                    .arg(day)
                    .arg(tickets));
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                               "FdblProductMoney) select 'T' || lpad(g::text, 9, '0'), 1, 'P' || (g % 500), '', 1000, 5000 "
                               "from generate_series(1, %1) g")
                    .arg(tickets));
    con.execute(QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, "
                               "fdblProductQuantity, fstrproductUnit) "
                               "select 'T' || lpad(g::text, 9, '0'), k, '盒面', 'M' || ((g + k) % 300), '纸', '787*1092', 1000, '张' "
                               "from generate_series(1, %1) g, generate_series(1, 2) k")
                    .arg(tickets));
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname) "
                               "select 'M' || g, '纸' || g, lpad((g % 12)::text, 4, '0'), '分类' || (g % 12) "
                               "from generate_series(0, 299) g"));
    // one requisition per material row: an issue, every fifth a supplement, every seventh a return
    const QString kind = QStringLiteral("case when g % 7 = 0 then '生产退料' when g % 5 = 0 then '生产补料' else '生产领料' end");
    con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdbl5, "
                               "fstr5, fdblProductQuantity, fdblProductMoney, fstr1, fstrjch, fstrXh, fstrMemo) "
                               "select 'L' || lpad(g::text, 12, '0'), 1, 'M' || ((g / 2 + g % 2 + 1) % 300), '纸', '787*1092', "
                               "500, '张', 0.07, 450, 'T' || lpad(((g + 1) / 2)::text, 9, '0'), '盒面', '机台' || (g % 30), "
                               "case when g % 5 = 0 then '版材问题' else '' end from generate_series(1, %1) g")
                    .arg(tickets * 2));
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fdatCheckDate, fstr1, "
                               "fstrWorkPeriod, fbitIsCheck) select 'L' || lpad(g::text, 12, '0'), %1, "
                               "case when g % 7 = 0 then 1 else 0 end, %2, %2, lpad(g::text, 6, '0'), '已审核', 1 "
                               "from generate_series(1, %3) g")
                    .arg(kind, day)
                    .arg(tickets * 2));
    con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                               "fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                               "select 'LLD', d.LLD, 1, m.fdatCheckDate, d.fstrProductID, d.fstrProductStyle, '', '01', "
                               "s * 0.07, s * 500, 6400, s * 450 from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD, "
                               "lateral (select case when m.fbitRedOrBlue <> 0 then 1 else -1 end as s) x "
                               "where d.LLD like 'L%'"));
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart, FstrZw, Fdbljbgz) "
                               "select lpad(g::text, 3, '0'), '工' || g, '部门' || (g % 8), '职位' || (g % 10), 4000 "
                               "from generate_series(0, 219) g"));
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fstrBj, fdblCostQty, fdblCostMoney) "
                               "select 'T' || lpad(g::text, 9, '0'), 1, '盒面', 2000, 400 from generate_series(1, %1) g")
                    .arg(tickets));
    con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, "
                               "Fdblqty, Fdblwage, Fstr1) select lpad(g::text, 10, '0'), 'T' || lpad((g % %1 + 1)::text, 9, '0'), "
                               "lpad((g % 200)::text, 3, '0'), '工' || (g % 200), %2, '印刷', 100, 1, '盒面' "
                               "from generate_series(1, %3) g")
                    .arg(tickets)
                    .arg(day)
                    .arg(outputRows));
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm7'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单')"));
    con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                               "fstrSrcType, FstrSrcId) select 'N' || lpad(g::text, 12, '0'), 1, 'P' || (g % %1 + 1) % 500, '', "
                               "400, 'GZD', 'T' || lpad((g % %1 + 1)::text, 9, '0') from generate_series(1, %2) g")
                    .arg(tickets)
                    .arg(notes));
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstrCustomerID, fstrSalePerson, fdblBillMoney, fbitIsCheck, "
                               "fdatMakeDate) select 'N' || lpad(g::text, 12, '0'), 'C' || (g % 800), '工' || (200 + g % 20), "
                               "2000, 1, %1 from generate_series(1, %2) g")
                    .arg(day)
                    .arg(notes));
    for (const char *t : {"WorkBillMaster", "WorkbillProduct", "WorkBillDetail", "DrawMatMaster", "DrawMatDetail", "Kcgl_CalcKc",
                          "WorkerQty", "WorkBillPGx", "OWarehouseMaster", "OWarehouseDetail"})
        con.execute(QStringLiteral("vacuum analyze %1").arg(QLatin1String(t)));
}
// Times saving one output row and repricing one ticket's cost rows (each changed and changed back,
// in statements committed alone, so the commit's upkeep is in the time): min and median.
void timeUpkeep(db::Connection &con, const char *phase, int tickets, int outputRows)
{
    const struct
    {
        const char *what;
        const char *sql;
        bool onRoad; // the note stands audited: its line changes only on the audit road, as a write-back does
    } steps[] = {{"save one output row", "update WorkerQty set Fdblqty = Fdblqty + :d where wwd = :w", false},
                 {"reprice one ticket's cost rows", "update WorkBillPGx set fdblCostMoney = fdblCostMoney + :d where GZD = :t", false},
                 {"change one delivery note line", "update OWarehouseDetail set fdblProductQuantity = fdblProductQuantity + :d where CKD = :n",
                  true}};
    for (const auto &step : steps) {
        QList<double> times;
        for (int i = 0; i < Runs; ++i) {
            // an output row of January 2025 and its ticket (the fill's numbering)
            const int g = std::min(outputRows, 3301 + i * 3650 * 11);
            const QVariantMap row{{QStringLiteral("w"), QStringLiteral("%1").arg(g, 10, 10, QLatin1Char('0'))},
                                  {QStringLiteral("t"), QStringLiteral("T%1").arg(g % tickets + 1, 9, 10, QLatin1Char('0'))},
                                  {QStringLiteral("n"), QStringLiteral("N%1").arg(g, 12, 10, QLatin1Char('0'))}};
            for (int d : {1, -1}) {
                QVariantMap p;
                p.insert(QStringLiteral("d"), d);
                for (const QString &k : row.keys()) {
                    if (QString::fromLatin1(step.sql).contains(u':' + k))
                        p.insert(k, row.value(k));
                }
                QElapsedTimer t;
                t.start();
                if (step.onRoad) {
                    db::AuditRoad road(con);
                    con.execute(QLatin1String(step.sql), p);
                    road.finish();
                } else {
                    con.execute(QLatin1String(step.sql), p);
                }
                times << ms(t);
            }
        }
        std::sort(times.begin(), times.end());
        std::printf("postgres  %-6s %-44s min %8.2f ms, median %8.2f ms\n", phase, step.what, times.first(),
                    (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int tickets = bench::envCount("USAGE_TICKETS", 200000, 200);
    const int outputRows = bench::envCount("OUTPUT_ROWS", 2000000, 2000);
    const int notes = bench::envCount("SALE_NOTES", 500000, 500);
    bench::ScratchDatabase sdb(QStringLiteral("production_analysis_bench"), SchemaBefore);
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    QElapsedTimer t;
    t.start();
    fill(con, tickets, outputRows, notes);
    std::printf("filled %d tickets, %d requisition lines, %d output rows, %d notes in %.0f ms\n", tickets, tickets * 2,
                outputRows, notes, ms(t));
    const QDate monthStart(2025, 6, 1), monthEnd(2025, 6, 30);
    QList<bench::Reading> cases;
    for (const prodanalysis::UsageReport &r : prodanalysis::UsageReports()) {
        const QString sType = r.sType[0] ? QLatin1String(r.sType) : QStringLiteral("2");
        const prodanalysis::Statement s = prodanalysis::UsageStatement(r, monthStart, monthEnd, sType);
        cases.append({QString::fromUtf8(r.caption) + QStringLiteral(" month"), s.sql, s.params});
    }
    const struct
    {
        const char *what;
        QDate start, end;
        int kind;
    } perf[] = {{"performance, month by employee", monthStart, monthEnd, 0},
                {"performance, month by department", monthStart, monthEnd, 1},
                {"performance, year by employee", QDate(2025, 1, 1), QDate(2025, 12, 31), 0},
                {"performance, year by department", QDate(2025, 1, 1), QDate(2025, 12, 31), 1},
                {"performance, year by position", QDate(2025, 1, 1), QDate(2025, 12, 31), 2}};
    for (const auto &c : perf) {
        const prodanalysis::Statement s = prodanalysis::PerformanceStatement(c.start, c.end, c.kind);
        cases.append({QLatin1String(c.what), s.sql, s.params});
    }
    // Each statement on the plant filled before the stored figures and migrated, and on the same
    // plant filled on today's schema: the same rows.
    std::printf("postgres  later migrations in %.0f ms\n", sdb.migrateRest());
    con.execute(QStringLiteral("vacuum analyze"));
    timeUpkeep(con, "now", tickets, outputRows);
    const QList<QStringList> migrated = bench::timeReadings(con, "migrated", cases, Runs, 44);
    bench::ScratchDatabase fresh(QStringLiteral("production_analysis_bench_fresh"));
    if (!fresh.ready())
        return 1;
    t.restart();
    fill(fresh.connection(), tickets, outputRows, notes);
    std::printf("filled the same on today's schema in %.0f ms\n", ms(t));
    const QList<QStringList> now = bench::timeReadings(fresh.connection(), "fresh", cases, Runs, 44);
    const bool same = bench::sameReadings(cases, migrated, now);
    return same ? 0 : 1;
}

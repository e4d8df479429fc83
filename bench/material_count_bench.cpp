// Material stock count: loading the book stock of a warehouse of 2,000 materials, saving the
// count's 2,000 lines and confirming it (SP_CALC_PDD books a difference on every line), over a
// stock ledger of many movements (COUNT_BENCH_LEDGER, default 1,000,000). Counts are a
// full-edition document: PostgreSQL only, when TAVREL_TEST_PGPORT names a server. Prints the best
// of three runs of each step.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "stores/Stora_CheckMaterial_Rules.h"
#include "bench_postgres.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {
const int Materials = bench::scale(2000, 100);
const int Runs = bench::scale(3, 1);
const QString Bill = QStringLiteral("PDDBENCH");

// Sends the bench bill through RunBillAudit in either direction: flag "1" confirms, "0" takes the
// confirmation back. The login name, login date and period come from globals, so main has to set
// them before the first call. The caller reads a result of 0 as accepted.
int audit(bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("PDD");
    r.billNo = Bill;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("CheckBillMaster");
    r.stateField = QStringLiteral("fstr4");
    return RunBillAudit(r).returnValue;
}

// Divides nanoseconds instead of asking for whole milliseconds, so short steps keep their
// fraction: 1,500,000 ns gives 1.5.
double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Having no test server counts as a skipped bench and exits with 0, while a scratch database
    // that cannot be prepared exits with 1.
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    bench::ScratchDatabase scratch(QStringLiteral("material_count_bench"));
    if (!scratch.ready())
        return 1;
    db::Connection &con = scratch.connection();
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    // The period is the year and month of the login date, so 9 March 2025 gives "202503".
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    // The receipts below go round the materials in turn, and every tenth round, starting with
    // round 0, goes to warehouse 02. With 1,000,000 movements over 2,000 materials each material
    // gets 500 receipts of 1, of which 450 land in warehouse 01. A ledger shorter than one round
    // would leave warehouse 01 empty, and the count without lines.
    const int ledger = bench::envCount("COUNT_BENCH_LEDGER", 1000000, 2000);
    // generate_series includes both ends, so 2,000 materials run from M0 to M1999, the same codes
    // that g % Materials yields for the ledger.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fdblXs, fstrProductInPrice) "
                               "select 'M' || g, '材料' || g, 'kg', 0, 2 from generate_series(0, %1) g")
                    .arg(Materials - 1));
    // Receipts spread over the materials, nine in ten of each into the counted warehouse.
    con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                               "fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                               "select 'RKD', 'OLD' || (g / 200), g % 200, '2025-01-01 00:00:00', 'M' || (g % %2), "
                               "'787*1092', '', case when (g / %2) % 10 = 0 then '02' else '01' end, 1, 1, 2, 2 "
                               "from generate_series(1, %1) g")
                    .arg(ledger)
                    .arg(Materials));
    // Refreshes the planner's statistics after the bulk inserts, so the timed queries are not
    // planned on estimates from before the load.
    con.execute(QStringLiteral("analyze"));
    con.execute(QStringLiteral("insert into CheckBillMaster (PDD, fstrCheckName, fstrWarehouseID, fstrWarehouseName, fstr4, "
                               "fbitIsCheck, fdatCheckDate) values (:no, '张三', '01', '原料仓', '未定', 0, :d)"),
                {{QStringLiteral("no"), Bill}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});

    // Starts above any real time, so the first run always replaces it.
    double load = 1e18, save = 1e18, confirm = 1e18;
    int lines = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        const QList<QVariantMap> book = materialcount::BookStock(con, LoginDate, QStringLiteral("01"));
        load = std::min(load, msSince(t));
        lines = int(book.size());

        // The lines as the count stores them, each counted one less than the book.
        t.restart();
        // One transaction spans the delete and all the inserts, and its commit is part of the save
        // time. The delete clears the lines of the previous run, which would otherwise be counted
        // twice; in the first run it finds none.
        con.begin();
        con.execute(QStringLiteral("delete from CheckBillDetail where PDD = :no"), {{QStringLiteral("no"), Bill}});
        int order = 0;
        for (const QVariantMap &r : book) {
            // Both pieces and quantity are stored one below the book, matching the fixed
            // difference of -1: a book quantity of 450 is counted as 449. No line comes out even,
            // so each has something to book.
            const double js = r.value(QStringLiteral("qmjs")).toDouble(), sl = r.value(QStringLiteral("qmsl")).toDouble();
            con.execute(QStringLiteral("insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductName, "
                                       "fstrProductStyle, fstrproductUnit, fstrWarehouseID, fstrWarehouseName, fstrProductBatch, "
                                       "fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity, fstrReason, Fdbllength, fdbljs, "
                                       "fdblCheckJs) values (:no, :o, :pid, :name, :style, :unit, '01', '原料仓', :batch, :sl, "
                                       ":csl, -1, :define, 0, :js, :cjs)"),
                        {{QStringLiteral("no"), Bill},
                         {QStringLiteral("o"), ++order},
                         {QStringLiteral("pid"), r.value(QStringLiteral("fstrproductid"))},
                         {QStringLiteral("name"), r.value(QStringLiteral("fstrproductname"))},
                         {QStringLiteral("style"), r.value(QStringLiteral("fstrproductstyle"))},
                         {QStringLiteral("unit"), r.value(QStringLiteral("fstrproductunit"))},
                         {QStringLiteral("batch"), r.value(QStringLiteral("fstrbatch"))},
                         {QStringLiteral("sl"), sl},
                         {QStringLiteral("csl"), sl - 1},
                         {QStringLiteral("define"), r.value(QStringLiteral("fstrdefine"))},
                         {QStringLiteral("js"), js},
                         {QStringLiteral("cjs"), js - 1}});
        }
        con.commit();
        save = std::min(save, msSince(t));

        t.restart();
        // A refusal is only reported; the run goes on.
        if (audit(true) != 0)
            std::fprintf(stderr, "confirm refused\n");
        confirm = std::min(confirm, msSince(t));
        // Checked after the time is taken. It counts every PDD movement in the ledger, so it
        // equals the number of lines only if earlier runs have been undone.
        const double moved = QueryFloat(QStringLiteral("select count(*) as n from Kcgl_CalcKc where fstrBillType = 'PDD'"),
                                        QStringLiteral("n"));
        if (int(moved) != lines)
            std::fprintf(stderr, "confirm booked %d movements for %d lines\n", int(moved), lines);
        // Takes the confirmation back outside the timing, so that the next run can load the same
        // book stock and confirm the same bill again.
        audit(false);
    }
    // The connection belongs to scratch, so the shared pointer is cleared before scratch is
    // destroyed on return.
    SetCommonConnection(nullptr);
    std::printf("postgres  count of %d lines over %d movements: load %9.2f ms\n", lines, ledger, load);
    std::printf("postgres  count of %d lines over %d movements: save %9.2f ms\n", lines, ledger, save);
    std::printf("postgres  count of %d lines over %d movements: confirm %9.2f ms\n", lines, ledger, confirm);
    return 0;
}

// Material requisition: auditing a requisition of 200 lines over a stock ledger of many movements
// (REQUISITION_BENCH_LEDGER, default 1,000,000), with the stock limit off and on, on SQLite and
// (when TAVREL_TEST_PGPORT names a server) PostgreSQL. Prints the best of three runs.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "stores/Stora_RecMater_Rules.h"
#include "bench_postgres.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Line g asks for material M followed by g % 500, so the 200 lines draw on 200 different
// materials, M1 to M200.
constexpr int Lines = 200;
const int Runs = bench::scale(3, 1);

// Gives a select with one column, g, counting from 1 to n, which the inserts use as a subquery.
// SQLite's recursive form yields its first row before testing the limit, so n = 0 would still give
// one row there but none on PostgreSQL.
QString series(db::Connection &con, int n)
{
    return con.dialect() == db::Dialect::PostgreSQL
               ? QStringLiteral("select g from generate_series(1, %1) g").arg(n)
               : QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) select g from s").arg(n);
}

// Audits the bill LBENCH (flag 1) or takes the audit back (flag 0); run() treats a return value of
// 0 as success. Period, person and date are read from the login globals, so those must be set
// first.
int audit(bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("LLD");
    r.billNo = QStringLiteral("LBENCH");
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("DrawMatMaster");
    r.stateField = QStringLiteral("fstrWorkPeriod");
    return RunBillAudit(r).returnValue;
}

// Deleting the old row first leaves a single row for the option, holding -1 for on and 0 for off.
void setLimit(db::Connection &con, bool on)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', :v)"),
                {{QStringLiteral("v"), on ? QStringLiteral("-1") : QStringLiteral("0")}});
}

// Fills the ledger and one requisition, then returns the best times in milliseconds, limit off
// first. The inserts do not clear earlier rows, so each call needs a database of its own with the
// schema in place.
std::pair<double, double> run(db::Connection &con)
{
    SetCommonConnection(&con);
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    // 9 March 2026 gives the period 202603.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    requisition::InstallRequisitionRules();
    // With 1,000,000 movements of quantity 1, each material has 2,000 in stock, while the
    // requisition takes 1 of each it lists. Quotient and remainder by 200 give each movement its
    // own pair of bill number and order: movement 399 becomes OLD1, order 199.
    const int ledger = bench::envCount("REQUISITION_BENCH_LEDGER", 1000000, 20000);
    // Receipts of 500 materials in one size and warehouse: each material has ledger / 500 in stock.
    con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                               "fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                               "select 'RKD', 'OLD' || (g / 200), g % 200, '2025-01-01 00:00:00', 'M' || (g % 500), "
                               "'787*1092', '', '01', 1, 1, 2, 2 from (%1) x")
                    .arg(series(con, ledger)));
    // The bill starts with fbitIsCheck at 0, so the first audit finds it not yet audited.
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fstr1, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck) "
                               "values ('LBENCH', '生产领料', '000000', 0, '未定', 0)"));
    con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                               "fdbl5, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName) "
                               "select 'LBENCH', g, 'M' || (g % 500), '材料', '787*1092', 1, 1, 2, 2, '01', '原料仓' from (%1) x")
                    .arg(series(con, Lines)));
    // Larger than a real time in milliseconds, so the first run replaces it.
    double off = 1e18, on = 1e18;
    for (bool limit : {false, true}) {
        setLimit(con, limit);
        for (int r = 0; r < Runs; ++r) {
            QElapsedTimer t;
            t.start();
            if (audit(true) != 0)
                std::fprintf(stderr, "audit refused\n");
            (limit ? on : off) = std::min(limit ? on : off, t.nsecsElapsed() / 1e6);
            // Takes the audit back after the time has been read, so the next run starts from an
            // unaudited bill and this step is not measured.
            audit(false);
        }
    }
    // The connection belongs to the caller and closes after this returns, so the shared pointer
    // must not outlive it.
    SetCommonConnection(nullptr);
    return {off, on};
}

void report(const char *engine, std::pair<double, double> f)
{
    std::printf("%-9s requisition of %d lines, audit over the ledger, limit off: %9.2f ms\n", engine, Lines, f.first);
    std::printf("%-9s requisition of %d lines, audit over the ledger, limit on:  %9.2f ms\n", engine, Lines, f.second);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    {
        // The inner scope closes the SQLite file before the PostgreSQL part starts and before the
        // temporary folder is removed.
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
        bench::ScratchDatabase scratch(QStringLiteral("requisition_bench"));
        if (!scratch.ready())
            return 1;
        report("postgres", run(scratch.connection()));
    } else {
        bench::reportNoServer();
    }
    return 0;
}

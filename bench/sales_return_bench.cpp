// The sales return on PostgreSQL (TAVREL_TEST_PGPORT names the server), among 100,000 audited
// delivery notes of 500 customers (two lines each) and 10,000 audited returns (half of them of a
// note, half naming none): the customer's receivables (SP_Cwgl_YskzlfxDetail) on both bases, and
// a return copied from a 200-line note through the window, saved and audited (SP_CALC_ROW books
// 200 movements and writes back 200 delivery lines). Prints the best of five runs. The notes and
// returns are written straight into their tables.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "masterdata/CustomerPrices.h"
#include "masterdata/PriceStockLookups.h"
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Times receivables, return bills and customer price look-ups in a scratch database that main
// creates and drops around run. run migrates, has generate write the rows, and sets the shared
// connection and login values on which the window and the price functions depend. The receivables
// query comes first, while the generated data is still untouched; then one window repeatedly
// copies a note, saves and audits the return, and takes the audit back. The price look-ups come
// last and compare two ways of asking for the same 200 items.
const int Runs = bench::scale(5, 1);

// Expects the migrated schema without rows, since customers and bills get fixed keys that a second
// pass would repeat.
void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    // The first arg() fills both %1 markers with the note count, the second both %2 markers with
    // the return count. Even-numbered returns name note g * 7: return 10,000 names note 70,000,
    // which exists among 100,000, and the small sizes keep this too (70 * 7 = 490 of 700). Raising
    // the return count alone can break it. The amounts agree by hand: 100 * 1.13 = 113 per line,
    // 226 per two-line note and 22600 for BIGNOTE. In the price rows, 1000.0 avoids integer
    // division, so quantity 50 gives 1.15 and quantity 0 gives 1.2.
    con.executeScript(QStringLiteral(
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);\n"
        "insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate1, Fstrobligate2, fstrPaymentCondition, Fstrfymc, "
        "  fintDate, fdbl4, fstrCWTaxGroup, fdbl5, fstrBbtype) "
        "  select 'B' || g, '基准客户' || g, 'S1', '张三', '月结', '按单据付款', 30, 0, 'VAT13', 13, '人民币' "
        "  from generate_series(1, 500) g;\n"
        "insert into OWarehouseMaster (CKD, fstr5, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate, "
        "  fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrManualID, fdblRMBHL, fdblBillMoney, fdblwq2, fdblwq3) "
        "  select 'CKD' || lpad(g::text, 9, '0'), '已审核', 'B' || (g % 500 + 1), '基准客户', 1, 0, "
        "    timestamp '2024-01-01' + (g % 700) * interval '1 day', '按单据付款', '月结', 0, 30, "
        "    timestamp '2024-02-01' + (g % 700) * interval '1 day', 'RMB', 1, 226, 226, 226 from generate_series(1, %1) g;\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrproductUnit, fdblsl, fstrgrrz, "
        "  fdblProductQuantity, fstrobligate1, Fdblwidth, fdblProductPrice, Fdbllength, Fdbl1, fdblProductMoney) "
        "  select 'CKD' || lpad(g::text, 9, '0'), l, 'P' || l, '印件' || l, '个', 13, 'VAT13', 100, 0, 0, 1.13, 1, 113, 113 "
        "  from generate_series(1, %1) g, generate_series(1, 2) l;\n"
        "insert into ReOWarehouseMaster (ROW, fstr4, fstrCustomerID, fstrCustomerName, fbitIsCheck, fdatMakeDate, fdatJsdate, "
        "  fstrSrcId, fdblBillMoney, fdblwq2) "
        "  select '5' || lpad(g::text, 12, '0'), '已审核', 'B' || (g % 500 + 1), '基准客户', 1, "
        "    timestamp '2024-03-01' + (g % 600) * interval '1 day', timestamp '2024-04-01' + (g % 600) * interval '1 day', "
        "    case when g % 2 = 0 then 'CKD' || lpad((g * 7)::text, 9, '0') else '' end, 11.3, "
        "    case when g % 2 = 0 then 0 else -11.3 end from generate_series(1, %2) g;\n"
        "insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fdblProductQuantity, fstrSrcId, fstrSrcIdOrder) "
        "  select '5' || lpad(g::text, 12, '0'), 1, 'P1', 10, case when g % 2 = 0 then 'CKD' || lpad((g * 7)::text, 9, '0') else '' end, "
        "    case when g % 2 = 0 then 1 end from generate_series(1, %2) g;\n"
        // The note the return copies: 200 lines.
        "insert into OWarehouseMaster (CKD, fstr5, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate, "
        "  fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrManualID, fdblRMBHL, fdblBaseRMBHL, fstrBaseRMBType, "
        "  fdblBillMoney, fdblwq2, fdblwq3) values ('BIGNOTE', '已审核', 'B1', '基准客户1', 1, 0, timestamp '2025-01-01', '按单据付款', "
        "  '月结', 0, 30, timestamp '2025-02-01', 'RMB', 1, 1, 'RMB', 22600, 22600, 22600);\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrproductUnit, fdblsl, fstrgrrz, "
        "  fdblProductQuantity, fstrobligate1, Fdblwidth, fdblProductPrice, Fdbllength, Fdbl1, fdblProductMoney, fstrWarehouseID) "
        "  select 'BIGNOTE', l, 'P' || l, '印件' || l, '个', 13, 'VAT13', 100, 0, 0, 1.13, 1, 113, 113, '01' "
        "  from generate_series(1, 200) l;\n"
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblMinQty, fdblPrice) "
        "  select 'B1', 'P' || l, q, 1.2 - q / 1000.0 from generate_series(1, 200) l, (values (0), (50)) v(q);\n"
        "analyze;\n").arg(bench::scale(100000, 700)).arg(bench::scale(10000, 70)));
    // Follows the script so that headers and lines are both in place before the road is closed.
    road.finish();
}

// Needs an open connection to an empty database. When a return is refused at save or audit, a
// message goes to stderr and the remaining measurements are skipped.
void run(db::Connection &con)
{
    schema::migrate(con);
    generate(con);
    // Set before the window is constructed and before the price look-ups, none of which is passed
    // a connection.
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // For a login date in March 2025 this is 202503; the audit and its reversal both receive it.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    // The returns are saved and audited today: today's accounting period must exist.
    schema::ensureAccountPeriods(con, LoginDate);

    // Each basis starts with its own best time, so the two printed figures are independent of each
    // other.
    for (const char *basis : {"送货单", "销售发票"}) {
        qint64 best = INT64_MAX;
        double closing = 0;
        for (int r = 0; r < Runs; ++r) {
            QElapsedTimer t;
            t.start();
            // B7 owns the notes and returns with g % 500 = 6: at full size 200 notes and 20
            // returns. Those g are even, so its returns each name a note. The date goes in as
            // yyyy-MM-dd text.
            auto q = con.exec(QStringLiteral("select QMYS from SP_Cwgl_YskzlfxDetail('B7', :d, :b)"),
                              {{QStringLiteral("d"), LoginDate.toString(QStringLiteral("yyyy-MM-dd"))},
                               {QStringLiteral("b"), QString::fromUtf8(basis)}});
            q.next();
            // Just the first row is read. The value is printed with the time, so a change in the
            // result shows up beside a change in speed.
            closing = q.value(0).toDouble();
            best = std::min(best, t.nsecsElapsed());
        }
        std::printf("postgres: receivables of one customer (%s basis) among 100,000 notes and 10,000 returns: best %.2f ms of %d runs, "
                    "QMYS %.2f\n", basis, double(best) / 1e6, Runs, closing);
    }

    qint64 copyBest = INT64_MAX, saveBest = INT64_MAX, auditBest = INT64_MAX;
    int lines = 0;
    // Built once outside the loop, so that opening the window does not count towards a copy.
    TMarket_ReturnGoods_DocuFrm w;
    for (int r = 0; r < Runs; ++r) {
        db::DataSet &m = *w.master();
        m.append();
        // B1 is the customer of BIGNOTE; choosing it is preparation and stays outside the clock.
        w.TakeCustomer(QStringLiteral("B1"));
        QElapsedTimer t;
        t.start();
        w.TakeNoteLines(QStringLiteral("BIGNOTE"), {});
        copyBest = std::min(copyBest, t.nsecsElapsed());
        // Read after the copy time is taken; 200 is expected, one return line for each line of the
        // note.
        lines = w.detail()->recordCount();
        // From here the clock covers the save alone, without the copy before it.
        t.restart();
        if (!m.post()) {
            std::fprintf(stderr, "save refused\n");
            return;
        }
        saveBest = std::min(saveBest, t.nsecsElapsed());
        // The stored bill's number, which the audit, its reversal and the reopening all use.
        const QString no = m.value(QStringLiteral("ROW")).toString();
        t.restart();
        // '1' audits and '0' takes it back. The clock stops after the result row has been fetched,
        // so the procedure's whole work is included.
        auto a = con.exec(QStringLiteral("select return_value from SP_CALC_ROW('1', :p, :n, 'bench', now()::timestamp)"),
                          {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("n"), no}});
        a.next();
        auditBest = std::min(auditBest, t.nsecsElapsed());
        // 0 means the audit went through. Otherwise the loop stops, as the reversal below presumes
        // an audited return.
        if (a.value(0).toInt() != 0) {
            std::fprintf(stderr, "audit refused\n");
            return;
        }
        // Taken back for the next run: the note's lines are whole again.
        con.exec(QStringLiteral("select return_value from SP_CALC_ROW('0', :p, :n, 'bench', now()::timestamp)"),
                 {{QStringLiteral("p"), CurrentPeriodId}, {QStringLiteral("n"), no}});
        // The status was changed by SQL behind the window's back, so the bill is read again before
        // the next append.
        w.OpenBill(no);
    }
    std::printf("postgres: copy of a 200-line note into a %d-line return: best %.2f ms; save %.2f ms; audit %.2f ms (%d runs)\n",
                lines, double(copyBest) / 1e6, double(saveBest) / 1e6, double(auditBest) / 1e6, Runs);
    // The copy's customer prices: one look-up per line as the lines are posted, against the one
    // batched look-up the copy makes.
    QList<QPair<QString, double>> items;
    // P1 to P200 at quantity 100 are the products and quantities of BIGNOTE's lines, and each
    // product has two price rows for B1.
    for (int l = 1; l <= 200; ++l)
        items << qMakePair(QStringLiteral("P%1").arg(l), 100.0);
    const QDate made = QDate::currentDate();
    qint64 singleBest = INT64_MAX, batchBest = INT64_MAX;
    // Both ways are timed within the same round, so they meet the server in much the same
    // condition.
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The returned prices are dropped; only the cost of asking 200 times counts here.
        for (const auto &item : items)
            GetCustomerPrice(QStringLiteral("B1"), item.first, item.second, made);
        singleBest = std::min(singleBest, t.nsecsElapsed());
        t.restart();
        GetCustomerPrices(QStringLiteral("B1"), items, made);
        batchBest = std::min(batchBest, t.nsecsElapsed());
    }
    std::printf("postgres: customer prices of 200 lines: one look-up per line %.2f ms, batched %.2f ms (best of %d)\n",
                double(singleBest) / 1e6, double(batchBest) / 1e6, Runs);
    // run does not own the connection, so the shared pointer is cleared before main lets pg go out
    // of scope.
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Comes before QApplication, whose constructor selects the platform plugin, and lets the
    // window work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    // The port is the one required setting; host and user fall back to defaults below.
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        std::fprintf(stderr, "sales returns are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = QStringLiteral("postgres");
    // This session stays outside the scratch database, which it creates and drops.
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_sales_return_bench");
    // A database left by an interrupted run would make the create fail, so it is removed first.
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        // Lives in its own block so that its session is gone when the database is dropped.
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run(pg);
    }
    admin.execute(QStringLiteral("drop database if exists ") + name);
    // Refusals inside run do not reach the exit status; they show on stderr.
    return 0;
}

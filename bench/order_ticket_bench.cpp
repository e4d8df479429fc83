// Two figures on PostgreSQL (TAVREL_TEST_PGPORT names the server):
//  - the push of an audited 200-line sales order, every line with two parts and six process rows,
//    into a new job ticket ("印刷工艺单(全部)": lines, copied content and the ticket's first post in
//    one transaction);
//  - the customer price history (deliveries, newest 10) over 1,000,000 delivery lines.
// Prints the best of five runs each.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "jobticket/JobTicketWindows.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/SalesWindows.h"
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Measures pushing a sales order into a job ticket and reading a customer's price history, each
// through the real window class. main creates a scratch database; run migrates it and sets the
// login, edition, main window and dialog globals, then pushBench and priceBench each write their
// own data on an AuditRoad, finish it and time their loop. A failed push is caught by counting
// tickets and explained with the last text QuietDialogs kept.
constexpr int Lines = 200;
const int Runs = bench::scale(5, 1);

// Answers every question with yes and shows no window.
class QuietDialogs : public DialogService
{
public:
    // Kept instead of shown, so pushBench can print why no ticket was saved.
    void showMessage(const QString &text) override { last = text; }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { last = text; }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    int execModal(QWidget *) override { return 0; }
    QString last;
};

// Gives the first column of the first row as an int, or -1 without a row; a null reads as 0. In
// pushBench -1 can never equal the ticket count, so an empty result counts as a failure.
int scalar(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toInt() : -1;
}

void pushBench(db::Connection &con, QuietDialogs &dlg)
{
    {
        // The order stands audited as it is written, lines and all: on the audit road.
        db::AuditRoad road(con);
        con.executeScript(QStringLiteral(
            "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney) values ('B1', '基准客户', 1000000000);\n"
            "insert into gxb (fstrGxId, fstrGxName, fstr1) values ('01', '印前类', '印前'), ('0101', '制版', null), "
            "('02', '印后类', '印后'), ('0201', '覆膜', null);\n"
            "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstrFkModeid, fdatJhDate) "
            "values ('BENCH00001', '已审核', 1, 'B1', '基准客户', '现结', localtimestamp(0));\n"
            "insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintQuantity, fdblPrintPrice, fdblMoney) "
            "select 'BENCH00001', i, 'P' || i, '印件' || i, 1000 + i, 0.35, 0.35 * (1000 + i) from generate_series(1, 200) i;\n"
            "insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fdbl5, fstrMatNAME) "
            "select 'BENCH00001', i::text, b, 2, '铜版纸' from generate_series(1, 200) i, unnest(array['封面', '内页']) b;\n"
            "insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstr4) "
            "select 'BENCH00001', i::text, k, b, g, t from generate_series(1, 200) i, unnest(array['封面', '内页']) b, "
            "(values (1, '制版', ''), (2, '四色', '印刷'), (3, '覆膜', '')) as x(k, g, t);\n"));
        road.finish();
    }
    qint64 best = INT64_MAX;
    int tickets = 0;
    for (int run = 0; run < Runs; ++run) {
        // A new window in each run; opening the order happens before the timer starts and is not
        // counted.
        TMarket_Order_DocuFrm w;
        w.OpenBill(QStringLiteral("BENCH00001"));
        // Each push starts from a ticket window that holds no earlier ticket.
        ClearWindowRegistry();
        // The registry was just emptied, so both sets of windows are registered again before the
        // push.
        RegisterSalesWindows();
        RegisterJobTicketWindows();
        QElapsedTimer t;
        t.start();
        w.PushToTicket(true);
        // Read before the count below, so the check costs nothing in the figure.
        const qint64 ns = t.nsecsElapsed();
        best = std::min(best, ns);
        ++tickets;
        // Each push has to add exactly one ticket: after the third run the count must be 3.
        // Returning here skips the printed result, and priceBench still runs.
        if (scalar(con, QStringLiteral("select count(*) from WorkBillMaster")) != tickets) {
            std::fprintf(stderr, "push did not save a ticket: %s\n", qPrintable(dlg.last));
            return;
        }
    }
    // The totals cover all tickets, so they are divided by their number: 6,000 process rows from
    // five runs would print as 1,200. The process rows lie in three tables and are summed first.
    std::printf("postgres: push of a %d-line order with parts into a job ticket: best %.1f ms of %d runs "
                "(per ticket %d lines, %d parts, %d process rows)\n",
                Lines, double(best) / 1e6, Runs, scalar(con, QStringLiteral("select count(*) / %1 from WorkbillProduct").arg(tickets)),
                scalar(con, QStringLiteral("select count(*) / %1 from WorkBillControlGx").arg(tickets)),
                scalar(con, QStringLiteral("select (select count(*) from WorkBillDMGx) + (select count(*) from WorkBillPGx) + "
                                           "(select count(*) from WorkbillGx)")) / tickets);
}

void priceBench(db::Connection &con)
{
    // 100,000 audited notes of 2,000 customers, ten lines each over 5,000 items, written on the audit road.
    db::AuditRoad road(con);
    // Note 1 is K000000001 of customer C1, and its first line has item P20 (7 + 13), price 1.01
    // and money 101. The .0 in 100.0 keeps the division from dropping the fraction, and the zero
    // padding lets text order follow number order, which the query for the newest note relies on.
    con.executeScript(QStringLiteral(
        "insert into OWarehouseMaster (CKD, fbitIsCheck, fdatMakeDate, fstrCustomerID, fstrMakePerson, fstrSalePerson) "
        "select 'K' || lpad(i::text, 9, '0'), 1, timestamp '2020-01-01' + i * interval '15 minutes', 'C' || (i % 2000), "
        "'制单', '业务' from generate_series(1, %1) i;\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, fdblProductPrice, "
        "fdblProductMoney) select 'K' || lpad(i::text, 9, '0'), j, 'P' || ((i * 7 + j * 13) % 5000), '10*20', 100, "
        "1 + (i % 100) / 100.0, 100 + (i % 100) from generate_series(1, %1) i, generate_series(1, 10) j;\n"
        "analyze OWarehouseMaster;\n analyze OWarehouseDetail;\n").arg(bench::scale(100000, 300)));
    road.finish();
    // A pair with history: the item of the newest note's first line, and its customer.
    auto r = con.exec(QStringLiteral("select m.fstrCustomerID, d.fstrProductID from OWarehouseMaster m join OWarehouseDetail d "
                                     "on d.CKD = m.CKD order by m.CKD desc, d.fintOrder limit 1"));
    r.next();
    const QString customer = r.value(0).toString();
    const QString item = r.value(1).toString();
    // Built once outside the loop, so only Prepare is timed.
    TMarket_CustomerPrice_ListRepFrm w;
    qint64 best = INT64_MAX;
    int rows = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        w.Prepare(customer, item, TMarket_CustomerPrice_ListRepFrm::Source::Deliveries);
        best = std::min(best, t.nsecsElapsed());
        rows = w.CalcQry->recordCount();
    }
    std::printf("postgres: price history over %d delivery lines: best %.2f ms of %d runs (%d rows)\n",
                scalar(con, QStringLiteral("select count(*) from OWarehouseDetail")), double(best) / 1e6, Runs, rows);
}

void run(db::Connection &con)
{
    schema::migrate(con);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    QWidget main;
    for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_AddAct"}) {
        // Parented to main, so the actions are deleted with it and findChild can reach them by
        // object name.
        auto *act = new QAction(&main);
        act->setObjectName(QLatin1String(a));
    }
    SetMainWindow(&main);
    QuietDialogs dlg;
    DialogService::install(&dlg);
    pushBench(con, dlg);
    priceBench(con);
    // The globals point at locals of this function, so they are taken back before dlg and main go
    // out of scope.
    DialogService::install(nullptr);
    SetMainWindow(nullptr);
    ClearWindowRegistry();
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        std::fprintf(stderr, "sales orders and job tickets are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_order_ticket_bench");
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        // Lives only in this block: PostgreSQL refuses to drop a database that still has sessions.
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

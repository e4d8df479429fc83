// 客户查看权限 over 20,000 customers (PostgreSQL, TAVREL_TEST_PGPORT naming a server): the window
// opened, a user chosen, "<<" assigning every customer, "<<" again (every pair already there),
// ">>" taking all away. Prints the time of each step.
#include "bench/bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "masterdata/Syst_CustomerPower_DocuUnt.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>

namespace {
// Fills a scratch database with one user and the customers, then drives the real window through
// its own widgets without a display. The connection and the edition are set globally before the
// window is constructed. One timer is restarted at each step, and the pair count printed beside a
// time shows what the step left in the table.
const int Customers = bench::scale(20000, 200);

// Counts for user 7, the one main() inserts; -1 means the query gave no row.
int pairs(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select count(*) from CustomerPower where fstrUserid = '7'"));
    return r.next() ? r.value(0).toInt() : -1;
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    bench::ScratchDatabase sdb(QStringLiteral("customer_power_bench"));
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    con.execute(QStringLiteral("insert into UserTable (IdUser, LoginName, RoleOrUser) values (7, 'wang', 'U')"));
    // Pads the number to six digits: 42 becomes KH000042.
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) "
                               "select 'KH' || lpad(g::text, 6, '0'), '客户' || g from generate_series(1, %1) g")
                    .arg(Customers));
    // Gives the planner statistics for the rows just loaded, without waiting for autovacuum.
    con.execute(QStringLiteral("analyze"));
    SetCommonConnection(&con);
    SetEdition(Edition::Full);

    QElapsedTimer t;
    // Started before the constructor, so the first time includes building the window.
    t.start();
    TSyst_CustomerPower_DocuFrm w;
    w.show();
    std::printf("open (%d customers)        %7lld ms\n", w.CustomerQry->recordCount(), t.restart());
    w.UserQry->first();
    // Emits the grid's signal directly, standing in for a mouse press on the row first() made
    // current.
    emit w.DBGridEh1->cellPressed(0, 0, QPoint());
    std::printf("choose user                 %7lld ms\n", t.restart());
    w.SpeedButton2->click();
    std::printf("<< all                      %7lld ms  (%d pairs)\n", t.restart(), pairs(con));
    w.SpeedButton2->click();
    std::printf("<< again (all skipped)      %7lld ms  (%d pairs)\n", t.restart(), pairs(con));
    w.SpeedButton4->click();
    std::printf(">> all                      %7lld ms  (%d pairs)\n", t.restart(), pairs(con));
    // Clears the global pointer while sdb, which owns the connection, is still alive.
    SetCommonConnection(nullptr);
    return 0;
}

// The in-use look-up a master-data card makes when it opens (IsRecordInUse: the first row of the
// view MasterDataUse naming the record), on a generated plant (`tavrel-db generate`, see the
// README): for the busiest customer, supplier, material, printed item and worker of the plant, and
// for a code nothing names (every use of the kind probed and none found), then the server's delete
// guard of an unused customer (a delete rolled back). Prints the first look-up apart, then min and
// median of the runs, with the mark: median ≤ 20 ms.
//
//   master_data_use_bench --engine sqlite --file plant.db
//   master_data_use_bench --engine pg --host H --port P --database D --user U
//
// TAVREL_BENCH_RUNS: look-ups of each record after the first (default 20). The plant is left as
// it was.
#include "bench_scale.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "programs/DbCommandLine.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double Mark = 20;

QString first(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

struct Times
{
    double first = 0, min = 0, median = 0;
};

Times timeIt(int runs, const std::function<void()> &f)
{
    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Times out;
    out.first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    out.min = ms.front();
    out.median = ms[ms.size() / 2];
    return out;
}

void print(const char *what, const QString &code, const QString &found, const Times &t)
{
    std::printf("%-34s %-12s %9.2f %9.2f %9.2f  %-4s %s\n", what, qPrintable(code.left(12)), t.first, t.min, t.median,
                t.median > Mark ? "OVER" : "", qPrintable(found.left(40)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    AddConnectionOptions(p, QStringLiteral("sqlite"));
    p.process(app);
    const db::ConnectionSettings s = ConnectionFromOptions(p);
    const bool simple = s.dialect == db::Dialect::SQLite;
    db::Connection con;
    if (!con.open(s)) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    SetEdition(simple ? Edition::Simple : Edition::Full);
    SetCommonConnection(&con);
    const int runs =
        std::max(1, qEnvironmentVariableIsSet("TAVREL_BENCH_RUNS") ? qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") : bench::scale(20, 1));

    struct Card
    {
        const char *what;
        int kind;
        QString code;
    };
    const QString busiest = QStringLiteral("select %2 from %1 where trim(coalesce(%2, '')) <> '' group by %2 order by count(*) desc, %2 limit 1");
    const QString unused = QStringLiteral("BENCH-UNUSED");
    // The worker with most output rows; where the plant keeps none, the salesman of most orders.
    QString busiestWorker = first(con, busiest.arg(QStringLiteral("WorkerQty"), QStringLiteral("fstrWorkerID")));
    if (busiestWorker.isEmpty())
        busiestWorker = first(con, busiest.arg(QStringLiteral("OperationMaster"), QStringLiteral("fstr4")));
    const std::vector<Card> cards{
        {"customer card, busiest customer", 1, first(con, busiest.arg(QStringLiteral("OWarehouseMaster"), QStringLiteral("fstrCustomerID")))},
        {"customer card, unused code", 1, unused},
        {"supplier card, busiest supplier", 2, first(con, busiest.arg(QStringLiteral("IWarehouseMaster"), QStringLiteral("fstrSupplyID")))},
        {"supplier card, unused code", 2, unused},
        {"material card, busiest material", 3, first(con, busiest.arg(QStringLiteral("IWarehouseDetail"), QStringLiteral("fstrProductID")))},
        {"material card, unused code", 3, unused},
        {"item card, busiest printed item", 13, first(con, busiest.arg(QStringLiteral("OWarehouseDetail"), QStringLiteral("fstrProductID")))},
        {"item card, unused code", 13, unused},
        {"staff card, busiest worker", 4, busiestWorker},
        {"staff card, unused code", 4, unused},
    };
    std::printf("%s plant, %d look-ups of each after the first (ms)\n\n", simple ? "sqlite" : "postgres", runs);
    std::printf("%-34s %-12s %9s %9s %9s  %-4s %s\n", "look-up", "code", "first", "min", "median", "mark", "found");
    try {
        for (const Card &c : cards) {
            if (c.code.isEmpty())
                continue; // the plant has no such record
            QString found;
            const Times t = timeIt(runs, [&] {
                UsageMessage.clear();
                found = IsRecordInUse(c.code, c.kind) ? UsageMessage : QStringLiteral("(not in use)");
            });
            print(c.what, c.code, found, t);
        }
        // The server's guard: a customer nothing names, deleted and put back.
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values (:c, :c)"), {{QStringLiteral("c"), unused}});
        const Times t = timeIt(runs, [&] {
            db::Transaction tx(con); // never committed
            con.execute(QStringLiteral("delete from Customer where fstrCustomerID = :c"), {{QStringLiteral("c"), unused}});
        });
        con.execute(QStringLiteral("delete from Customer where fstrCustomerID = :c"), {{QStringLiteral("c"), unused}});
        print("delete guard, unused customer", unused, QStringLiteral("(deleted, rolled back)"), t);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    SetCommonConnection(nullptr);
    return 0;
}

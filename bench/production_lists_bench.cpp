// The outsourcing order line register and the sales invoice line register on PostgreSQL
// (TAVREL_TEST_PGPORT names the server), each over 1,000,000 lines: 100,000 audited outsourcing
// orders of 200 suppliers with ten lines each, and 100,000 audited invoices of 500 customers with
// ten lines each, both spread over two years. Each register is opened with its filter tree built,
// then period roots are chosen in the tree (each opening rebuilds the tree). Prints the best of
// three runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "production/Manu_OutProcess_ListUnt.h"
#include "production/ProduceFilterTree.h"
#include "sales/BillRegisterUnt.h"
#include "sales/SalesRegisters.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(3, 1);

// One g makes one bill and the cross join with 1 to 10 makes its lines, so bill totals must stay
// ten times a line's money: 10 * 100 = 1000 for an order, 10 * 113 = 1130 for an invoice. At 631
// seconds apart, 100,000 bills reach back about 730 days, and a 30-day month holds some 4,100
// bills or 41,000 lines. Dates count back from the server's current time, so the current-month and
// last-month roots have rows whenever the bench runs.
void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    // Orders and invoices dated back from today, one every ~10 minutes over two years.
    con.executeScript(QStringLiteral(
        "insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstr7, fbitIsCheck, fbitPrint, fbitbillzf, "
        "  fdatMakeDate, fstrMakePerson, fdblRMBHL, fdblBillMoney) "
        "  select 'WXD' || lpad(g::text, 9, '0'), 'S' || (g % 200 + 1), '加工厂' || (g % 200 + 1), '跟单' || (g % 20), "
        "    1, 0, 0, localtimestamp(0) - (g * interval '631 seconds'), '制单' || (g % 10), 1, 1000 "
        "  from generate_series(1, %1) g;\n"
        "insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrProductStyle, fstrProductUnit, "
        "  fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblFaliaoQuantity, fstr2, fdbl3, fdblJiaoHuoTime) "
        "  select 'WXD' || lpad(g::text, 9, '0'), l, '4' || lpad((g % 20000)::text, 12, '0'), '印件' || (g % 2000), "
        "    '100*80', '个', 1000, 0.1, 100, 500, '过油', case when l % 2 = 0 then 1000 else 0 end, "
        "    localtimestamp(0) - (g * interval '631 seconds') + interval '7 days' "
        "  from generate_series(1, %1) g, generate_series(1, 10) l;\n"
        "insert into SaleBillMaster (SSD, fdatMakeDate, fbitIsCheck, fbitPrint, fbitbillzf, fstrCustomerID, fstrCustomerName, "
        "  fstr2, fstrMakePerson, fstrRMBType, fdblRMBHL, fdblBillMoney, fdblSkMoney) "
        "  select 'SSD' || lpad(g::text, 9, '0'), localtimestamp(0) - (g * interval '631 seconds'), 1, 0, 0, "
        "    'B' || (g % 500 + 1), '基准客户' || (g % 500 + 1), '业务' || (g % 20), 'bench', 'RMB', 1, 1130, "
        "    case when g % 2 = 0 then 1130 else 0 end "
        "  from generate_series(1, %1) g;\n"
        "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, "
        "  fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblWBMoney, fdblsl) "
        "  select 'SSD' || lpad(g::text, 9, '0'), l, 'P' || (g % 2000), '印件' || (g % 2000), '100*80', '个', 100, 1.13, "
        "    113, 113, 13 "
        "  from generate_series(1, %1) g, generate_series(1, 10) l;\n"
        "analyze;\n").arg(bench::scale(100000, 300)));
    road.finish();
}

// Runs the step repeatedly and keeps the shortest time in whole milliseconds. Starting from
// INT64_MAX lets the first run replace it. What a step changes or writes into captured variables
// stays, so the caller sees the state after the last run.
qint64 best(const std::function<void()> &step)
{
    qint64 out = INT64_MAX;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        step();
        out = std::min(out, t.elapsed());
    }
    return out;
}

// Finds the root by its exact text in column 0, so the names passed in must match the tree's
// captions. The count and the item are read afresh on each turn and no item pointer is kept,
// because a click can rebuild the tree.
void clickRoot(production::ProduceFilterTree *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            tree->itemClick(tree->topLevelItem(i));
}

// Counts only the direct children of the roots: two roots with 3 and 4 children give 7, whatever
// lies deeper.
int childCount(production::ProduceFilterTree *tree)
{
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += tree->topLevelItem(i)->childCount();
    return n;
}

// Window must offer show(), listQuery() and LeftTrew. Callers name it explicitly, since it cannot
// be deduced from a lambda passed as a std::function.
template <class Window>
void measure(const char *name, const std::function<Window *()> &make, std::initializer_list<const char *> roots)
{
    int rows = 0, nodes = 0;
    // The time covers constructing, showing, counting and deleting the window. Deleting it inside
    // the step makes the next run open a new one, and rows and nodes must be read before that.
    const qint64 open = best([&] {
        Window *w = make();
        w->show();
        rows = w->listQuery()->recordCount();
        nodes = childCount(w->LeftTrew);
        delete w;
    });
    std::printf("%s opened with its tree: %lld ms (%d lines, %d tree values)\n", name, open, rows, nodes);
    // A single window serves all the roots, so a root starts from the state the previous one left,
    // and repeat runs click a root that is already chosen. Creating the window is outside these
    // times.
    Window *w = make();
    w->show();
    for (const char *root : roots) {
        const qint64 ms = best([&] { clickRoot(w->LeftTrew, QString::fromUtf8(root)); });
        std::printf("%s, %s: %lld ms (%d lines, %d tree values)\n", name, root, ms, w->listQuery()->recordCount(),
                    childCount(w->LeftTrew));
    }
    delete w;
}

void run(db::Connection &con)
{
    QElapsedTimer t;
    t.start();
    generate(con);
    std::printf("data generated: %lld ms\n", t.elapsed());
    // The makers below pass no connection or user to the windows, so this shared state has to be
    // set before the first window is built.
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // Both dates are worked from the first of the month, which avoids clamped month ends: a login
    // on 15 January 2025 gives 1 December 2024 here and 31 January 2025 for the period end.
    LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    PeriodEndDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(1).addDays(-1);
    OpenItemTolerance = 1;
    ReceiptSourceType = QStringLiteral("销售发票");
    IsSuperUser = true;
    OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));

    measure<TManu_OutProcess_ListDetailFrm>(
        "outsourcing line register", [] { return new TManu_OutProcess_ListDetailFrm; }, {"本月单据", "上月单据"});
    measure<TBillLineRegisterFrm>(
        "invoice line register", [] { return new TBillLineRegisterFrm(salesreg::InvoiceLineRegister()); },
        {"全部单据", "本月单据", "上月单据"});
    // The connection belongs to the scratch database in main, so the global pointer is cleared
    // before that object goes away. The windows are already deleted by then.
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which reads the variable when it picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each step shows as it ends, also into a file
    QApplication app(argc, argv);
    // Serves as the program folder for the run and is removed with its contents when main returns,
    // so it has to outlive run().
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_production_lists_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

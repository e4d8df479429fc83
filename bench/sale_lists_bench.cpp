// The sales order lists on PostgreSQL (TAVREL_TEST_PGPORT names the server) over 100,000 audited
// orders of 500 customers with ten lines each (1,000,000 lines) spread over two years, a third of
// the lines produced in full, a third in part: the order line register opened with its filter tree
// (the default window from the start of last month), its delivery and production roots chosen
// (each opening rebuilds the tree), and the list of order lines not produced opened over all lines.
// Prints the best of three runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include "sales/Market_SaleOpenTasks_ListUnt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(3, 1);

void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.executeScript(QStringLiteral(
        "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fstrCustomerID, fstrCustomerName, fstr3, "
        "  fdatMakeDate, fstrMakePerson, fdblBillMoney) "
        "  select 'Y' || lpad(g::text, 9, '0'), '已审核', 1, 0, 0, 'B' || (g % 500 + 1), '基准客户' || (g % 500 + 1), "
        "    '业务' || (g % 20), localtimestamp(0) - (g * interval '631 seconds'), 'bench', 1130 from generate_series(1, %1) g;\n"
        "insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintUnit, "
        "  fstrPrintQuantity, fdblPrintPrice, fdblMoney, fdblsendSl, fdblxs2) "
        "  select 'Y' || lpad(g::text, 9, '0'), l, 'P' || (g % 2000), '印件' || (g % 2000), '100*80', '个', 100, 1.13, 113, "
        "    case when (g + l) % 2 = 0 then 100 else 0 end, case (g + l) % 3 when 0 then 100 when 1 then 40 else 0 end "
        "  from generate_series(1, %1) g, generate_series(1, 10) l;\n"
        "analyze;\n").arg(bench::scale(100000, 300)));
    road.finish();
}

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

void clickRoot(production::ProduceFilterTree *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            tree->itemClick(tree->topLevelItem(i));
}

int childCount(production::ProduceFilterTree *tree)
{
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += tree->topLevelItem(i)->childCount();
    return n;
}

void run(db::Connection &con)
{
    generate(con);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    PeriodEndDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(1).addDays(-1);
    IsSuperUser = true;
    OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
    OptionList.insert(QStringLiteral("YbszCbm11"), QStringLiteral("-1"));

    int rows = 0, nodes = 0;
    const qint64 lineOpen = best([&] {
        auto *w = new TMarket_SellOrder_ListDetailFrm;
        w->show();
        rows = w->listQuery()->recordCount();
        nodes = childCount(w->LeftTrew);
        delete w;
    });
    std::printf("order line register opened with its tree: %lld ms (%d lines, %d tree values)\n", lineOpen, rows, nodes);
    auto *lines = new TMarket_SellOrder_ListDetailFrm;
    lines->show();
    for (const char *root : {"本月单据", "已送货单据", "已生产单据", "未生产单据"}) {
        const qint64 ms = best([&] { clickRoot(lines->LeftTrew, QString::fromUtf8(root)); });
        std::printf("order line register, %s: %lld ms (%d lines, %d tree values)\n", root, ms, lines->listQuery()->recordCount(),
                    childCount(lines->LeftTrew));
    }
    delete lines;

    const qint64 notProduced = best([&] {
        auto *w = new TMarket_Bill_NotProduce_ListRepFrm;
        w->show();
        rows = w->listQuery()->recordCount();
        delete w;
    });
    std::printf("order lines not produced over 1,000,000 lines: %lld ms (%d lines)\n", notProduced, rows);
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_sale_lists_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

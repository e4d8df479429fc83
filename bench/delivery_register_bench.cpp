// The delivery registers on PostgreSQL (TAVREL_TEST_PGPORT names the server) over 100,000 audited
// notes of 500 customers with ten lines each (1,000,000 lines) spread over two years: the note
// register and the line register opened with their filter tree (the default window from the start
// of last month), the period and invoicing roots chosen in the tree (each opening rebuilds the
// tree), and SP_Sale_Rpt_WkpBill over all lines. Prints the best of three runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "sales/Market_DeliverGoods_ListUnt.h"
#include "sales/Market_DeliveryOpenTasks_Rules.h"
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
    // Notes dated back from today, one every ~10 minutes over two years; a tenth of the lines
    // untaxed, half of the taxed ones invoiced in full.
    con.executeScript(QStringLiteral(
        "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq3, fstrCustomerID, fstrCustomerName, "
        "  fstrSalePerson, fstrxsfs, fdatMakeDate, fstrMakePerson, fdblRMBHL, fdblBillMoney) "
        "  select 'CKD' || lpad(g::text, 9, '0'), '已审核', 1, 0, 0, 0, 'B' || (g % 500 + 1), '基准客户' || (g % 500 + 1), "
        "    '业务' || (g % 20), case when g % 3 = 0 then '内销' else '' end, "
        "    localtimestamp(0) - (g * interval '631 seconds'), 'bench', 1, 1130 from generate_series(1, %1) g;\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, "
        "  fdblProductQuantity, fdblProductPrice, fdblProductMoney, Fdbl1, fdblsl, fstrobligate1, Fdblwidth) "
        "  select 'CKD' || lpad(g::text, 9, '0'), l, 'P' || (g % 2000), '印件' || (g % 2000), '100*80', '个', 100, 1.13, 113, 113, "
        "    case when l = 10 then 0 else 13 end, case when g % 2 = 0 then 100 else 0 end, 0 "
        "  from generate_series(1, %1) g, generate_series(1, 10) l;\n"
        "analyze;\n").arg(bench::scale(100000, 300)));
    // Called only after both inserts, since the lines have to be written on the audit road as well
    // as the notes.
    road.finish();
}

// Returns the shortest run in whole milliseconds, so a step under one millisecond shows as 0. The
// step runs Runs times and must therefore be repeatable; values it stores through references are
// those of the last run.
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

// Compares the whole text of each root and passes a match to the tree's own click handler, without
// mouse events. Count and item are read afresh on every pass, because a click can rebuild the
// tree. A text that matches no root does nothing.
void clickRoot(production::ProduceFilterTree *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            tree->itemClick(tree->topLevelItem(i));
}

// Counts the direct children of the roots only; the roots themselves and deeper levels are left
// out.
int childCount(production::ProduceFilterTree *tree)
{
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += tree->topLevelItem(i)->childCount();
    return n;
}

// Data, common connection and session values must stand before the first window is built, as the
// registers open on them.
void run(db::Connection &con)
{
    generate(con);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // Goes to the first of the month before stepping back: 31 March 2024 becomes 1 March, then 1
    // February. In January the step leads to 1 December of the year before.
    LastMonthStartDate = QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    IsSuperUser = true;
    OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));

    int rows = 0, nodes = 0;
    // Building, showing, counting and deleting the window all lie inside the step, so the time
    // covers the whole life of a register and each run starts with a new one.
    const qint64 noteOpen = best([&] {
        auto *w = new TMarket_DeliverGoods_ListFrm;
        w->show();
        rows = w->AllDbs->recordCount();
        nodes = childCount(w->LeftTrew);
        delete w;
    });
    std::printf("note register opened with its tree: %lld ms (%d notes, %d tree values)\n", noteOpen, rows, nodes);
    // This window stays open over all roots, so the clicks are timed without the cost of building
    // it.
    auto *notes = new TMarket_DeliverGoods_ListFrm;
    notes->show();
    // The texts must equal the root texts of the tree exactly. They are held as UTF-8 bytes, which
    // printf writes as they are, while the comparison needs them as QString.
    for (const char *root : {"全部单据", "本月单据", "上月单据", "已开票单据", "未开票单据"}) {
        const qint64 ms = best([&] { clickRoot(notes->LeftTrew, QString::fromUtf8(root)); });
        std::printf("note register, %s: %lld ms (%d notes, %d tree values)\n", root, ms, notes->AllDbs->recordCount(),
                    childCount(notes->LeftTrew));
    }
    // Gone before the line register is timed, so only one register is open at a time.
    delete notes;

    const qint64 lineOpen = best([&] {
        auto *w = new TMarket_Bill_DeliverGoods_ListDetailFrm;
        w->show();
        rows = w->listQuery()->recordCount();
        nodes = childCount(w->LeftTrew);
        delete w;
    });
    std::printf("line register opened with its tree: %lld ms (%d lines, %d tree values)\n", lineOpen, rows, nodes);
    auto *lines = new TMarket_Bill_DeliverGoods_ListDetailFrm;
    lines->show();
    // Each root is clicked Runs times in a row, so from the second run on the click repeats a
    // choice already made.
    for (const char *root : {"本月单据", "上月单据", "已开票单据"}) {
        const qint64 ms = best([&] { clickRoot(lines->LeftTrew, QString::fromUtf8(root)); });
        std::printf("line register, %s: %lld ms (%d lines, %d tree values)\n", root, ms, lines->listQuery()->recordCount(),
                    childCount(lines->LeftTrew));
    }
    delete lines;

    // Built once outside the timing; both measurements below use the same text and parameters.
    const opentasks::Statement wkp = opentasks::NotInvoicedList(delreg::SessionContext(), LoginDate.addDays(1));
    // Wrapping the statement in count and sum makes the server work through all its rows but send
    // back only one. This separates the cost of the query from that of carrying its rows to the
    // client, which the next measurement adds.
    const qint64 spAll = best([&] {
        auto r = con.exec(QStringLiteral("select count(*), sum(fdblProductMoney) from (") + wkp.sql + QStringLiteral(") s"),
                          wkp.params);
        r.next();
        rows = r.value(0).toInt();
    });
    std::printf("SP_Sale_Rpt_WkpBill over 1,000,000 lines: %lld ms (%d lines not invoiced)\n", spAll, rows);
    db::Query q(&con, wkp.sql);
    // Copies every named parameter to the dataset before its first open.
    for (auto it = wkp.params.begin(); it != wkp.params.end(); ++it)
        q.setParam(it.key(), it.value());
    const qint64 spOpen = best([&] {
        // Without the close, a later run would find the dataset already open instead of running
        // the statement again.
        q.close();
        q.open();
        rows = q.recordCount();
    });
    std::printf("SP_Sale_Rpt_WkpBill opened as the list's dataset: %lld ms (%d rows)\n", spOpen, rows);
    // The scratch database belongs to main and goes away after this, so the global pointer is
    // cleared first.
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The program folder points to a temporary directory, which is removed when main ends; it is
    // set before any window is built.
    sys::setProgramFolder(dir.path());
    // Without a server there is nothing to measure here, and the exit code 1 tells a calling
    // script so.
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_delivery_register_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

// The purchase and stock lists on PostgreSQL (TAVREL_TEST_PGPORT names the server) over two years
// of generated bills: 40,000 audited purchase receipts of five lines (200,000 lines) and 80,000
// audited requisitions of ten lines (800,000 lines, every tenth bill a material return) over
// 20,000 materials, written into the stock ledger row for row as their audits leave it (1,000,000
// movements beside one opening row per material), and 100,000 audited purchase orders of three
// lines. Measured: the receipt line list and the order register opened with their filter tree
// (the default window from the start of last month) and their roots chosen in the tree, the
// movement journal of one stock row through its window, and the in/out/balance report of a month,
// a year and the whole span through its window. Prints the best of three runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "production/ProduceFilterTree.h"
#include "purchasing/Purc_Lists_Rules.h"
#include "purchasing/StockBillLists.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StockQuery_Rules.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(3, 1);
const int Materials = bench::scale(20000, 200);
const int Receipts = bench::scale(40000, 400);
const int Requisitions = bench::scale(80000, 800);
const int Notes = bench::scale(100000, 1000);

// One generation step, timed.
void step(db::Connection &con, const char *what, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    con.executeScript(sql);
    std::printf("generated %s: %lld ms\n", what, t.elapsed());
    std::fflush(stdout);
}

void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    // 20,000 materials in 20 categories, four warehouses, one opening row each dated before the bills.
    step(con, "20,000 materials with their opening rows", QStringLiteral(
        "insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname, fstrProductUnit) "
        "  select 'M' || lpad(m::text, 5, '0'), '基准物料' || m, lpad((m % 20)::text, 2, '0'), '类别' || (m % 20), '张' "
        "  from generate_series(1, %1) m;\n"
        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fstrOhID, fstrohname, "
        "  fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
        "  select 'M' || lpad(m::text, 5, '0'), '基准物料' || m, '', '', '张', 'CK' || (m % 4), '仓库' || (m % 4), "
        "    localtimestamp(0) - interval '2 years 1 day', '张', 1000, 1000, 1000 from generate_series(1, %1) m;\n").arg(Materials));

    // Receipts one every ~26 minutes back from now; the fifth line untaxed, half the receipts invoiced in full.
    step(con, "40,000 audited purchase receipts, 200,000 lines", QStringLiteral(
        "insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
        "  fstrCheckPerson, fdatCheckDate, fstrSupplyID, fstrSupplyName, FstrStockDepartName, fstrRMBType, fdblRMBHL, "
        "  fdblBillMoney, fdblwqJE1, fdblwqJE2) "
        "  select 'RKD' || lpad(g::text, 9, '0'), '采购入库', '已审核', 1, 0, 0, 'bench', localtimestamp(0) - g * interval '1577 seconds', "
        "    'bench', localtimestamp(0) - g * interval '1577 seconds' + interval '10 minutes', 'S' || (g % 300), "
        "    '基准供应商' || (g % 300), '采购' || (g % 20), '人民币', 1, 565, 565, 565 from generate_series(1, %2) g;\n"
        "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fdbl5, fstr5, "
        "  fdblProductQuantity, fstrProductUnit, fdblProductPrice, fdblsl, fdblProductMoney, fdblslMoney, fdblslRMBMoney, "
        "  fdbl4, fstrckid, fstrckName, fdblKpQuantity, fdblWkpQuantity) "
        "  select 'RKD' || lpad(g::text, 9, '0'), l, 'M' || lpad(m::text, 5, '0'), '基准物料' || m, '', '', 100, '张', "
        "    100, '张', 1.13, case when l = 5 then 0 else 13 end, 113, 13, 13, 100, 'CK' || (m % 4), '仓库' || (m % 4), "
        "    case when g % 2 = 0 then 100 else 0 end, 0 "
        "  from generate_series(1, %2) g, generate_series(1, 5) l, lateral (select (g * 5 + l) % %1 + 1 as m) x;\n").arg(Materials).arg(Receipts));

    // The receipt audit: one ledger row per line at the audit time, the base quantity fdbl4, the
    // count fdbl5, the money without tax.
    step(con, "the receipts' 200,000 ledger rows", QStringLiteral(
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
        "  fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
        "  select 'RKD', d.RKD, d.fintOrder, m.fdatCheckDate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''), "
        "    coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrckid), ''), d.fstrckName, coalesce(d.fdbl4, 0), "
        "    coalesce(d.fdbl5, 0), d.fdblProductPrice, coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) "
        "  from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD order by d.RKD, d.fintOrder;\n"));

    // Requisitions one every ~13 minutes; every tenth bill returns material to stock. The serials
    // per kind are written here as the save numbers them (its trigger reads the kind's highest
    // serial on every insert, which bulk generation cannot wait for), and the next ones booked.
    step(con, "80,000 audited requisitions, 800,000 lines", QStringLiteral(
        "insert into DrawMatMaster (LLD, fstr1, fstrManualID, fstrDrawMatId, fstrDrawMatName, fbitRedOrBlue, fdatMakedate, "
        "  fstrMakePerson, fdatCheckDate, fstrWorkPeriod, fbitIsCheck, fbitPrint, fbitbillzf, fstrCheckPerson) "
        "  select 'LLD' || lpad(g::text, 9, '0'), "
        "    lpad((case when g % 10 = 0 then g / 10 - 1 else g - g / 10 - 1 end)::text, 6, '0'), "
        "    case when g % 10 = 0 then '生产退料' else '生产领料' end, 'D' || (g % 30), "
        "    '车间' || (g % 30), case when g % 10 = 0 then 1 else 0 end, localtimestamp(0) - g * interval '788 seconds', 'bench', "
        "    localtimestamp(0) - g * interval '788 seconds' + interval '5 minutes', '已审核', 1, 0, 0, 'bench' "
        "  from generate_series(1, %3) g;\n"
        "insert into DrawMatSerial (fstrManualID, fintNext) values ('生产领料', 72000), ('生产退料', 8000);\n"
        "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrmlbh, fdbl5, fstr5, "
        "  fdblProductQuantity, fstrProductUnit, fdblProductPrice, fdblProductMoney, fstrWarehouseID, fstrWarehouseName) "
        "  select 'LLD' || lpad(g::text, 9, '0'), l, 'M' || lpad(m::text, 5, '0'), '基准物料' || m, '', '', 20, '张', 20, '张', "
        "    1, 20, 'CK' || (m % 4), '仓库' || (m % 4) "
        "  from generate_series(1, %3) g, generate_series(1, 10) l, lateral (select (g * 10 + l) % %1 + 1 as m) x;\n").arg(Materials).arg(Requisitions));

    // The requisition audit: issues negative, returns positive, at the audit time.
    step(con, "the requisitions' 800,000 ledger rows", QStringLiteral(
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
        "  fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
        "  select 'LLD', d.LLD, d.fintOrder, m.fdatCheckDate, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''), "
        "    coalesce(trim(d.fstrmlbh), ''), coalesce(trim(d.fstrWarehouseID), ''), d.fstrWarehouseName, "
        "    s.sign * coalesce(d.fdblProductQuantity, 0), s.sign * coalesce(d.fdbl5, 0), d.fdblProductPrice, "
        "    s.sign * abs(coalesce(d.fdblProductMoney, 0)) "
        "  from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD, "
        "    lateral (select case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end as sign) s "
        "  order by d.LLD, d.fintOrder;\n"));

    // Orders one every ~10 minutes; a third of them with nothing arrived yet.
    step(con, "100,000 audited purchase orders, 300,000 lines", QStringLiteral(
        "insert into StockOrderMaster (SOD, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, "
        "  fdatCheckDate, fstrSupplyID, fstrSupplyName, fstrStockPerson, fdatJHDate, fstrRMBType, fdblRMBHL, fdblBillMoney) "
        "  select 'SOD' || lpad(g::text, 9, '0'), 1, 0, 0, 'bench', localtimestamp(0) - g * interval '631 seconds', 'bench', "
        "    localtimestamp(0) - g * interval '631 seconds', 'S' || (g % 300), '基准供应商' || (g % 300), '采购' || (g % 20), "
        "    localtimestamp(0) - g * interval '631 seconds' + interval '7 days', '人民币', 1, 339 "
        "  from generate_series(1, %4) g;\n"
        "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, "
        "  fdblProductPrice, fdblProductQuantity, fdblProductMoney, fdbl5, fstr5, fdblArriveQuantity, fdblNotArriveQuantity) "
        "  select 'SOD' || lpad(g::text, 9, '0'), l, 'M' || lpad(((g * 3 + l) % %1 + 1)::text, 5, '0'), '基准物料', '', '张', "
        "    1.13, 100, 113, 100, '张', case when g % 3 = 0 then 0 else 100 end, case when g % 3 = 0 then 100 else 0 end "
        "  from generate_series(1, %4) g, generate_series(1, 3) l;\n").arg(Materials).arg(Notes));
    step(con, "statistics", QStringLiteral("analyze;\n"));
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

// Opens the list with its tree, then chooses each root in turn.
void billList(const char *name, const std::function<billlists::ListConfig()> &config, std::initializer_list<const char *> roots)
{
    int rows = 0, nodes = 0;
    const qint64 open = best([&] {
        auto *w = new TStockBillListFrm(config());
        w->show();
        rows = w->AllDbs->recordCount();
        nodes = childCount(w->LeftTrew);
        delete w;
    });
    std::printf("%s opened with its tree: %lld ms (%d rows, %d tree values)\n", name, open, rows, nodes);
    std::fflush(stdout);
    auto *w = new TStockBillListFrm(config());
    w->show();
    for (const char *root : roots) {
        const qint64 ms = best([&] { clickRoot(w->LeftTrew, QString::fromUtf8(root)); });
        std::printf("%s, %s: %lld ms (%d rows, %d tree values)\n", name, root, ms, w->AllDbs->recordCount(),
                    childCount(w->LeftTrew));
        std::fflush(stdout);
    }
    delete w;
}

void journal(const QDate &from, const char *span)
{
    auto *w = new TStora_InOutStorage_ListRepFrm;
    w->show();
    int rows = 0;
    int material = 0;
    // A different stock row each run, so that no run reads what the one before left in the cache.
    const qint64 ms = best([&] {
        ++material;
        const int m = material * 997 % Materials + 1;
        stockquery::StockRow row{QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')), QString(), QString(),
                                 QStringLiteral("CK%1").arg(m % 4)};
        w->Load(stockquery::Journal(row, from, LoginDate), row.materialId);
        rows = w->listQuery()->recordCount();
    });
    std::printf("journal of one stock row, %s: %lld ms (%d rows)\n", span, ms, rows);
    std::fflush(stdout);
    delete w;
}

void inOutBalance(const QDate &from, const char *span, const QString &sortId = {})
{
    int rows = 0;
    const qint64 ms = best([&] {
        auto *w = new TStora_InOutSaveStorage_ListRepFrm;
        w->ConditionStartDate = from.toString(QStringLiteral("yyyy-MM-dd"));
        w->ConditionEndDate = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
        w->ConditionSortId = sortId;
        w->show();
        rows = w->listQuery()->recordCount();
        delete w;
    });
    std::printf("in/out/balance report, %s%s: %lld ms (%d rows)\n", span,
                sortId.isEmpty() ? "" : qPrintable(QStringLiteral(", category ") + sortId), ms, rows);
    std::fflush(stdout);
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
    PeriodEndDate = LoginDate;
    OpenItemTolerance = 1;
    IsSuperUser = true;
    // The filter tree is shown (and built) only with this option on.
    OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));

    // A statement the server stops (its statement timeout) is reported and the next measure runs.
    const auto guarded = [](const char *what, const std::function<void()> &measure) {
        try {
            measure();
        } catch (const db::DbError &e) {
            std::printf("%s failed: %s\n", what, e.what());
            std::fflush(stdout);
        }
    };
    guarded("receipt line list", [] {
        billList("receipt line list", purclists::ReceiptLines, {"全部单据", "本月单据", "上月单据", "未开票的单据", "已开票的单据"});
    });
    guarded("order register", [] {
        billList("order register", purclists::OrderRegister,
                 {"全部单据", "本月单据", "上月单据", "未采购入库的单据", "已采购入库的单据"});
    });

    guarded("journal", [] { journal(LastMonthStartDate, "from the start of last month"); });
    guarded("journal", [] { journal(LoginDate.addYears(-3), "the whole span"); });

    const QDate monthStart(LoginDate.year(), LoginDate.month(), 1);
    guarded("in/out/balance", [&] { inOutBalance(monthStart, "this month"); });
    guarded("in/out/balance", [] { inOutBalance(LoginDate.addYears(-1), "the last year"); });
    guarded("in/out/balance", [] { inOutBalance(LoginDate.addYears(-3), "the whole span"); });
    guarded("in/out/balance", [&] { inOutBalance(monthStart, "this month", QStringLiteral("07")); });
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
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_stock_lists_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

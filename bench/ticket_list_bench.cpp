// The job ticket list on PostgreSQL (TAVREL_TEST_PGPORT names the server) over 50,000 tickets of
// four product lines each (200,000 ticket lines) spread over two years, a third of them not
// started, a third in production and a third finished, half with an audited requisition: the list
// opened (the tickets not started, with the requisition marks), then each of the six state buttons
// clicked. Prints the best of three runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "jobticket/Manu_Bill_PrintingTechnique_ListUnt.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(3, 1);

void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.executeScript(QStringLiteral(
        "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, "
        "  fdatMakeDate, fstrManualID, fdatFinishDate, fstrPrintName) "
        "  select 'G' || lpad(g::text, 9, '0'), '正常', '工单', case when g % 3 = 2 then 1 else 0 end, "
        "    case when g % 3 = 0 then 0 else 1 end, 0, 'bench', localtimestamp(0) - (g * interval '1262 seconds'), "
        "    'MW-' || g, localtimestamp(0) - (g * interval '1262 seconds') + interval '10 days', '业务' || (g % 20) "
        "  from generate_series(1, %1) g;\n"
        "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
        "  fstrProductStyle, fstrproductUnit, fdblProductQuantity, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3, Fdbl7, "
        "  fdatJhdate, fstr5) "
        "  select 'G' || lpad(g::text, 9, '0'), l, 'B' || (g % 500 + 1), '基准客户' || (g % 500 + 1), 'P' || (g % 2000), "
        "    '印件' || (g % 2000), '200*150', '个', 5000, 0.5, 2500, 3000, 2000, 0, "
        "    localtimestamp(0) - (g * interval '1262 seconds') + interval '10 days', 'KH-' || g "
        "  from generate_series(1, %1) g, generate_series(1, 4) l;\n"
        "insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, "
        "  fdblProductQuantity, fstrproductUnit, fbitFwzd) "
        "  select 'G' || lpad(g::text, 9, '0'), l, '盒身', 'M' || (g % 500), '材料' || (g % 500), '787*1092', 2000, '张', "
        "    case when g % 4 = 0 then 0 else 1 end "
        "  from generate_series(1, %1) g, generate_series(1, 2) l;\n"
        // Serials given, so the numbering trigger stays out of the bulk insert.
        "insert into DrawMatMaster (LLD, fstr1, fbitIsCheck, fdatMakedate, fstrMakePerson) "
        "  select 'LLD' || lpad(g::text, 9, '0'), lpad(g::text, 6, '0'), 1, localtimestamp(0) - (g * interval '1262 seconds'), 'bench' "
        "  from generate_series(1, %1, 2) g;\n"
        "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fstr1) "
        "  select 'LLD' || lpad(g::text, 9, '0'), 1, 'M' || (g % 500), '材料' || (g % 500), 2000, 'G' || lpad(g::text, 9, '0') "
        "  from generate_series(1, %1, 2) g;\n"
        "analyze;\n").arg(bench::scale(50000, 300)));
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

void run(db::Connection &con)
{
    QElapsedTimer t;
    t.start();
    generate(con);
    std::printf("data generated: %lld ms\n", t.elapsed());
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    IsSuperUser = true;

    int rows = 0;
    const qint64 open = best([&] {
        auto *w = new TManu_Bill_PrintingTechnique_ListFrm;
        w->show();
        rows = w->AllDbs->recordCount();
        delete w;
    });
    std::printf("ticket list opened (未开工): %lld ms (%d lines)\n", open, rows);
    auto *w = new TManu_Bill_PrintingTechnique_ListFrm;
    w->show();
    for (int i = 0; i < 6; ++i) {
        // Between runs another button is chosen, so every click reads the list again.
        qint64 ms = INT64_MAX;
        for (int r = 0; r < Runs; ++r) {
            QTest::mouseClick(w->StateBtn[(i + 1) % 6], Qt::LeftButton);
            QElapsedTimer one;
            one.start();
            QTest::mouseClick(w->StateBtn[i], Qt::LeftButton);
            ms = std::min(ms, one.elapsed());
        }
        std::printf("ticket list, %s: %lld ms (%d lines)\n", qPrintable(w->StateBtn[i]->text()), ms, w->AllDbs->recordCount());
    }
    delete w;
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each step shows as it ends, also into a file
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_ticket_list_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

// The material purchase plan on PostgreSQL (TAVREL_TEST_PGPORT names the server) over 20,000 job
// tickets spread over two years, each needing four materials in its material rows and one in a
// post-press row (500 materials of 50 suppliers, half bought by the tonne from sheet sizes): the
// window opened (this month's needs), "全部单据" chosen, and 200 needs ticked by mouse and pushed
// into the purchase order window ("生成订单"), which is left unsaved. Prints the best of three.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "production/Manu_Purchase_ListRepUnt.h"
#include "purchasing/PurchasingWindows.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <functional>

namespace {
const int Runs = bench::scale(3, 1);
constexpr int Ticked = 200;

// Answers every question with yes; the order window shown modally is noted and closed at once.
class QuietDialogs : public DialogService
{
public:
    TVazozodarir_OperationDocuFrm *order = nullptr;
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return AnswerYes; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    int execModal(QWidget *window) override
    {
        order = qobject_cast<TVazozodarir_OperationDocuFrm *>(window);
        return 0;
    }
};

void generate(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.executeScript(QStringLiteral(
        "insert into Supply (fstrSupplyID, fstrSupplyName, fstrhb, fstrCgid, fstrCgName, fdbl4, fdbl5, fstrCWTaxGroup, fstrCWsl) "
        "  select 'S' || s, '供应商' || s, '', '005', '陈静', 30, 1, 'J1', 13 from generate_series(1, 50) s;\n"
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, fstrProductInPrice, "
        "  FstrCgSupplyId, FstrCgSupplyName) "
        "  select 'M' || p, case when p % 2 = 0 then '双铜纸' || p else '辅料' || p end, case when p % 2 = 0 then '吨' else '个' end, "
        "    case when p % 2 = 0 then '令' else '个' end, case when p % 2 = 0 then 157 else 0 end, 6000, "
        "    'S' || (p % 50 + 1), '供应商' || (p % 50 + 1) from generate_series(1, 500) p;\n"
        "insert into WorkBillMaster (GZD, fbitIsCheck, fstrCustomerName, fstrManualID, fdatMakeDate, fdatFinishDate) "
        "  select 'G' || lpad(g::text, 9, '0'), 1, '客户' || (g % 300), 'MW-' || g, "
        "    localtimestamp(0) - (g * interval '3150 seconds'), localtimestamp(0) - (g * interval '3150 seconds') + interval '10 days' "
        "  from generate_series(1, %1) g;\n"
        "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerName, fstrProductName, fstrProductStyle, fstrproductUnit, "
        "  fdblProductQuantity) "
        "  select 'G' || lpad(g::text, 9, '0'), 1, '客户' || (g % 300), '彩盒' || (g % 2000), '200*150', '个', 5000 "
        "  from generate_series(1, %1) g;\n"
        "insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, "
        "  fdblProductQuantity, fstrproductUnit) "
        "  select 'G' || lpad(g::text, 9, '0'), l, '盒身', 'M' || ((g * 4 + l) % 500 + 1), '材料' || ((g * 4 + l) % 500 + 1), "
        "    case when ((g * 4 + l) % 500 + 1) % 2 = 0 then '787*1092' else '' end, 2000, '张' "
        "  from generate_series(1, %1) g, generate_series(1, 4) l;\n"
        "insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrBj, fstrProductId, fstrProductName, fstrProductStyle, "
        "  fstrproductUnit, fdblProductQuantity) "
        "  select 'G' || lpad(g::text, 9, '0'), 1, '糊盒', '盒身', 'M' || ((g * 7) % 500 + 1), '胶水', '', '个', 10 "
        "  from generate_series(1, %1) g;\n"
        "analyze;\n").arg(bench::scale(20000, 400)));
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

// A click in a row's cell of column (0: the tick column), the row scrolled into view first.
void clickRow(widgets::DataGrid *grid, int row, int column)
{
    widgets::GridView *v = grid->view();
    const QModelIndex at = v->model()->index(row, column);
    v->scrollTo(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(at).center());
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
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    RegisterPurchasingWindows();

    int rows = 0;
    const qint64 open = best([&] {
        TManu_Purchase_ListRepFrm w;
        w.show();
        rows = w.listQuery()->recordCount();
    });
    std::printf("purchase plan opened (本月单据): %lld ms (%d needs)\n", open, rows);

    TManu_Purchase_ListRepFrm w;
    w.resize(1200, 700);
    w.show();
    // Each run comes from this month's needs, so "全部单据" reads again.
    qint64 month = INT64_MAX, all = INT64_MAX;
    int monthRows = 0;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer one;
        one.start();
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        month = std::min(month, one.restart());
        monthRows = w.listQuery()->recordCount();
        QTest::mouseClick(w.RadioButton3, Qt::LeftButton);
        all = std::min(all, one.elapsed());
        rows = w.listQuery()->recordCount();
    }
    std::printf("purchase plan, 本月单据 chosen: %lld ms (%d needs)\n", month, monthRows);
    std::printf("purchase plan, 全部单据 chosen: %lld ms (%d needs)\n", all, rows);

    const qint64 tick = best([&] {
        w.DBGridEh1->clearTicks();
        for (int r = 0; r < Ticked; ++r)
            clickRow(w.DBGridEh1, r, 0);
    });
    std::printf("%d needs ticked by mouse: %lld ms (%d ticked)\n", Ticked, tick, int(w.DBGridEh1->tickedCount()));
    clickRow(w.DBGridEh1, 0, 3);
    int lines = 0;
    const qint64 push = best([&] {
        dialogs.order = nullptr;
        QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
        lines = dialogs.order ? dialogs.order->detail()->recordCount() : -1;
    });
    std::printf("push of %d ticked needs into the purchase order window: %lld ms (%d order lines)\n", Ticked, push, lines);
    if (dialogs.order)
        dialogs.order->master()->cancel();
    DialogService::install(nullptr);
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
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_purchase_plan_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection());
    return 0;
}

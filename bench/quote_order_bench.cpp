// Pushing a 50-line quotation into a sales order and saving the order, on PostgreSQL
// (TAVREL_TEST_PGPORT names the server): every quotation line carries three parts and eight
// process rows, which the push stages per line and the order's save binds to the order. Prints
// the best of five runs, push and save together.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "programs/DemoCompany.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesWindows.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Lines = 50;
const int Runs = bench::scale(5, 1);

// Answers every question with yes; the order window's modal show saves the order at once.
class SavingDialogs : public DialogService
{
public:
    // Kept and not printed, so that run can give the latest message as the reason when an order
    // was not saved.
    void showMessage(const QString &text) override { last = text; }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { last = text; }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    // Plays the user of the order window: fills in fdatJhDate, saves, and keeps the order's number
    // for run to check. A window of another class is passed over without action.
    int execModal(QWidget *w) override
    {
        if (auto *order = qobject_cast<TMarket_Order_DocuFrm *>(w)) {
            order->master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
            order->DataSetPost1Execute();
            saved = order->master()->value(QStringLiteral("YWD")).toString().trimmed();
        }
        return 0;
    }
    QString last, saved;
};

// First column of the first row as a number, or -1 when there is no row. No count can be -1, so a
// query without a result fails the comparison in run.
int scalar(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toInt() : -1;
}

void run(db::Connection &con)
{
    schema::migrate(con);
    plant::LoadDemo(con);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    // The quotation stands audited as it is written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.executeScript(QStringLiteral(
        "insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitbillzf, fstrCustomerID, fstrCustomerName, fstrywyid, fstrywyName, "
        "fstrFkModeid, fstrFkMode, fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdblBillMoney) "
        "values ('BGJBENCH000001', '已审核', 1, 0, 'KH0001', '深圳市美味食品有限公司', '002', '李明', "
        "'月结1个月,付款日期25号/月', '按日期付款', 'RMB', 1, 'RMB', 1, 0);\n"
        "insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, fdblProductQuantity, "
        "fdblProductPrice, fdblProductMonney) select 'BGJBENCH000001', i, 'P' || i, '印件' || i, '个', 1000 + i, 0.5, "
        "0.5 * (1000 + i) from generate_series(1, 50) i;\n"
        "insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fstrMatNAME, fdblYsQty3, Fdbl2, fdbl5) "
        "select 'BGJBENCH000001', i::text, b, '铜版纸', 1000, 50, 120.5 from generate_series(1, 50) i, "
        "unnest(array['封面', '内页', '内衬']) b;\n"
        "insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fdblQty, fdblPrice, fdblMoney) "
        "select 'BGJBENCH000001', i::text, k, case when k <= 3 then '封面' when k <= 6 then '内页' else '内衬' end, "
        "'工序' || k, '项目' || k, '按印张数量', '印后', 1000, 0.1, 100 from generate_series(1, 50) i, "
        "generate_series(1, 8) k;\n"));
    // Finished before a window opens the quotation, so the road covers the writing of the test
    // data and not the pushes measured below.
    road.finish();
    SavingDialogs dlg;
    // Installed before the first push, which would otherwise have nothing to fill in and save the
    // order window.
    DialogService::install(&dlg);
    RegisterSalesWindows();
    qint64 best = INT64_MAX;
    {
        // Lives in a block of its own, so that the quotation window is gone before the registry
        // and the shared connection are cleared below.
        TMarket_Quotation_DocuFrm q;
        q.OpenBill(QStringLiteral("BGJBENCH000001"));
        for (int r = 0; r < Runs; ++r) {
            QElapsedTimer t;
            t.start();
            // The modal show inside this call saves the order, so it returns with both halves done
            // and one timing covers them.
            q.PushToOrder();
            best = std::min(best, t.nsecsElapsed());
            // 50 lines of three parts must give 150 content rows under the order's number. The
            // time is taken before this query, so it is not counted.
            if (dlg.saved.isEmpty()
                || scalar(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n"), {{"n", dlg.saved}})
                       != Lines * 3) {
                std::fprintf(stderr, "the order was not saved with its content: %s\n", qPrintable(dlg.last));
                break;
            }
        }
    }
    std::printf("postgres: push of a %d-line quotation (3 parts, 8 process rows a line) and the order's save: "
                "best %.1f ms of %d runs (staging left: %d rows)\n",
                Lines, double(best) / 1e6, Runs, scalar(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")));
    // dlg is a local of this function, so the service has to let go of it before the function
    // ends.
    DialogService::install(nullptr);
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
        std::fprintf(stderr, "quotations and sales orders are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    // The first connection goes to the postgres database, because PostgreSQL cannot drop a
    // database from a connection to that same database.
    ps.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_quote_order_bench");
    // Clears what an interrupted earlier run may have left; creating a database fails when the
    // name exists.
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run(pg);
    }
    // PostgreSQL refuses to drop a database that still has connections, so pg has to be closed by
    // the end of the block above.
    admin.execute(QStringLiteral("drop database if exists ") + name);
    return 0;
}

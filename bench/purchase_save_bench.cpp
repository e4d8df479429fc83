// Purchase documents: saving a new order of 200 lines and the receipt pushed from it (save and
// audit), auditing a 200-line receipt over a stock ledger of many movements (PURCHASE_BENCH_LEDGER,
// default 1,000,000), and opening the pull's open orders over 20,000 audited orders of 10 lines,
// on SQLite and (when TAVREL_TEST_PGPORT names a server) PostgreSQL. Prints the best of three runs.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "purchasing/PurchaseLineRows.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "bench_postgres.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Lines = 200;
const int Runs = bench::scale(3, 1);

// Answers every question with yes and shows no window.
class QuietDialogs : public DialogService
{
public:
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    // Returns without showing the window, so a modal call cannot stop the unattended run.
    int execModal(QWidget *) override { return 0; }
};

// Best times of one engine in milliseconds. Each starts at 1e18, far above a real time, so the
// first std::min in run takes the measured value: min(1e18, 12.5) gives 12.5.
struct Figures
{
    double orderSave = 1e18, receiptSave = 1e18, auditBig = 1e18, pull = 1e18;
};

// Goes through nanoseconds to keep the fraction that whole milliseconds would drop: 2,345,678 ns
// gives 2.345678.
double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

void fillLedger(db::Connection &con, int rows)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    const QString gen = pg ? QStringLiteral("select g from generate_series(1, %1) g").arg(rows)
                           : QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                                            "select g from s").arg(rows);
    con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                               "fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                               "select 'RKD', 'OLD' || (g / 200), g % 200, '2025-01-01 00:00:00', 'M' || (g % 500), '787*1092', '', "
                               "'01', 1, 1, 2, 2 from (%1) x").arg(gen));
}

// Writes orders B1, B2 and so on for the pull to choose from. Suppliers repeat every 50 orders, so
// of 20,000 orders S7, the one run asks for, has 400: B7, B57, B107 and on.
void fillOrders(db::Connection &con, int orders, int lines)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // The audited flag and the count column differ by engine: 1 and fdbl5 on PostgreSQL, -1 and
    // fddbl5 on SQLite.
    const QString flag = pg ? QStringLiteral("1") : QStringLiteral("-1");
    const QString count = pg ? QStringLiteral("fdbl5") : QStringLiteral("fddbl5");
    auto gen = [pg](int n) {
        return pg ? QStringLiteral("select g from generate_series(1, %1) g").arg(n)
                  : QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) select g from s").arg(n);
    };
    con.execute(QStringLiteral("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fbitbillzf, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdatJHDate) select 'B' || g, '已审核', %1, 0, 'S' || (g % 50), '供应商', "
                               "'2025-06-01 00:00:00', '2025-06-10 00:00:00' from (%2) x").arg(flag, gen(orders)));
    con.execute(QStringLiteral("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, %1, fdblProductQuantity, "
                               "fdblArriveQuantity) select 'B' || (g / %2 + 1), g % %2 + 1, 'M' || (g % 500), 100, 100, "
                               "case when g % 3 = 0 then 100 else 40 end from (%3) x")
                    .arg(count).arg(lines).arg(gen(orders * lines - 1)));
    road.finish();
}

// Needs a connection whose tables exist already. The ledger and the open orders are filled once;
// each round then saves an order, pushes it into a receipt, audits that receipt again and runs the
// pull, keeping the lowest time of each step.
Figures run(db::Connection &con)
{
    Figures f;
    // The windows and the query below get no connection argument, so the shared one has to be set
    // before the first of them is built.
    SetCommonConnection(&con);
    // The edition follows the engine, so the two reports compare the simple edition on SQLite with
    // the full one on PostgreSQL.
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    RegisterPurchasingWindows();
    const int ledger = bench::envCount("PURCHASE_BENCH_LEDGER", 1000000, 5000);
    fillLedger(con, ledger);
    fillOrders(con, bench::scale(20000, 200), 10);
    for (int r = 0; r < Runs; ++r) {
        TPurc_Order_DocuFrm order;
        order.master()->append();
        order.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        order.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        order.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate.addDays(7), QTime(0, 0)));
        db::DataSet &d = *order.detail();
        for (int i = 0; i < Lines; ++i) {
            // Rows the new order already holds are filled in place and only missing ones are
            // appended; edit() is called just where the row is not open for entry yet.
            if (i < d.recordCount())
                d.moveTo(i);
            else
                d.append();
            if (!d.isEditing())
                d.edit();
            d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M%1").arg(i));
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("材料 %1").arg(i));
            d.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("787*1092"));
            d.setValue(order.names.count, 100.0);
            d.setValue(QStringLiteral("fdblProductQuantity"), 100.0);
            d.setValue(QStringLiteral("fdblProductPrice"), 2.5);
            d.setValue(QStringLiteral("fdblsl"), 13.0);
            d.post();
        }
        // Started after the lines are entered, so filling 200 rows is not part of the figure.
        QElapsedTimer t;
        t.start();
        order.DataSetPost1Execute(); // save and audit
        f.orderSave = std::min(f.orderSave, ms(t));
        const QString no = order.master()->value(QStringLiteral("SOD")).toString().trimmed();

        auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
        receipt->FillFromOrder(*order.master(), true);
        t.restart();
        receipt->DataSetPost1Execute(); // save and audit over the ledger
        f.receiptSave = std::min(f.receiptSave, ms(t));
        const QString rkd = receipt->master()->value(QStringLiteral("RKD")).toString().trimmed();
        // PURCHASE_BENCH_GRAB names a folder for pictures of both windows (looking at the layout).
        if (const QString grab = qEnvironmentVariable("PURCHASE_BENCH_GRAB"); r == 0 && !grab.isEmpty()) {
            for (QWidget *w : {static_cast<QWidget *>(&order), static_cast<QWidget *>(receipt)}) {
                w->show();
                QApplication::processEvents();
                // The edition ends the file name, so the pictures of the two engines do not
                // overwrite each other. They are taken between two timings and count in neither.
                w->grab().save(QStringLiteral("%1/%2-%3.png").arg(grab, w->objectName(), QLatin1String(IsSimpleEdition() ? "sim" : "std")));
                w->hide();
            }
        }
        // The audit alone: un-audit, then audit again.
        receipt->CheckActExecute();
        // The call above took back the audit made by the save; restarting here leaves only the
        // second call, the audit itself, in the figure.
        t.restart();
        receipt->CheckActExecute();
        f.auditBig = std::min(f.auditBig, ms(t));
        if (con.exec(QStringLiteral("select count(*) from Kcgl_CalcKc where fstrBillNo = :no"), {{QStringLiteral("no"), rkd}}).next()
            == false)
            std::fprintf(stderr, "no movements\n");

        db::Query q;
        t.restart();
        // S7 is one of the suppliers of fillOrders; the orders saved in this loop are for S001, a
        // number fillOrders does not use.
        SetDataSetSQL(q, purchase::OpenOrdersSql(IsSimpleEdition()),
                      {{QStringLiteral("supplier"), QStringLiteral("S7")}, {QStringLiteral("tolerance"), 1.0}});
        Reopen(q);
        f.pull = std::min(f.pull, ms(t));
        if (q.recordCount() == 0)
            std::fprintf(stderr, "no open orders\n");
        Q_UNUSED(no);
    }
    // The registered windows go while their connection is still set and open; main closes it after
    // this returns, and a second run registers the windows again.
    ClearWindowRegistry();
    SetCommonConnection(nullptr);
    return f;
}

void report(const char *engine, const Figures &f)
{
    std::printf("%-9s order of %d lines, save and audit:   %9.2f ms\n", engine, Lines, f.orderSave);
    std::printf("%-9s receipt of %d lines, save and audit: %9.2f ms\n", engine, Lines, f.receiptSave);
    std::printf("%-9s receipt audit over the ledger:         %9.2f ms\n", engine, f.auditBig);
    std::printf("%-9s pull's open orders (20,000 orders):    %9.2f ms\n", engine, f.pull);
}
} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is built, so this has to come before it. A platform
    // set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    QTemporaryDir dir;
    {
        // The inner block closes the SQLite connection before the PostgreSQL part starts; dir
        // stands outside it, so the folder of the file outlives the connection.
        db::Connection con;
        db::ConnectionSettings s;
        s.dialect = db::Dialect::SQLite;
        s.database = dir.filePath(QStringLiteral("bench.db"));
        if (!con.open(s))
            return 1;
        schema::migrate(con);
        report("sqlite", run(con));
    }
    if (bench::haveTestServer()) {
        bench::ScratchDatabase scratch(QStringLiteral("purchase_bench"));
        if (!scratch.ready())
            return 1;
        report("postgres", run(scratch.connection()));
    } else {
        // A missing server only skips this half: the SQLite figures are printed by now and the
        // program still ends with 0.
        bench::reportNoServer();
    }
    return 0;
}

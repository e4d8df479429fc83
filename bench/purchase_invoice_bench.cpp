// Purchase invoice: a 200-line invoice pulled from 20 audited receipts of 10 lines (the receipts'
// lines read as the pull reads them), then saved and audited (the audit recomputes the invoiced
// quantities of the 200 receipt lines under row locks), on PostgreSQL when TAVREL_TEST_PGPORT
// names a server (the invoice is the full edition's only). Prints the best of three runs.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "bench_postgres.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {
constexpr int Receipts = 20;
constexpr int LinesPerReceipt = 10;
const int Runs = bench::scale(3, 1);

class QuietDialogs : public DialogService
{
public:
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    int execModal(QWidget *) override { return 0; }
};

struct Figures
{
    double pull = 1e18, save = 1e18, audit = 1e18;
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Audited receipts of supplier S001 (and, around them, many of other suppliers), 10 lines each.
void fillReceipts(db::Connection &con)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.execute(QStringLiteral(
        "insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitbillzf, fstrSupplyID, fstrSupplyName, fdatMakeDate, "
        "fdblRMBHL) select 'RKD' || lpad(g::text, 12, '0'), '采购入库', '已审核', 1, 0, "
        "case when g <= %1 then 'S001' else 'S' || (g % 50 + 2) end, '供应商', '2025-06-01 00:00:00', 1 "
        "from generate_series(1, %2) g").arg(Receipts).arg(bench::scale(20000, 100)));
    con.execute(QStringLiteral(
        "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fdbl5, fdblProductQuantity, "
        "fdblProductPrice, fdblProductMoney, fdblWBMoney, fdblslMoney, fdblslRMBMoney, fdblsl, fstrgrrz, fdblKpQuantity, "
        "fdblxs2) select 'RKD' || lpad((g / %1 + 1)::text, 12, '0'), g % %1 + 1, 'M' || (g % 500), '材料', 100, 100, 2.5, 250, "
        "250, 28.76, 28.76, 13, 'J13', 0, 0 from generate_series(0, %2 * %1 - 1) g").arg(LinesPerReceipt).arg(bench::scale(20000, 100)));
    road.finish();
}

Figures run(db::Connection &con)
{
    Figures f;
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    RegisterPurchasingWindows();
    fillReceipts(con);
    for (int r = 0; r < Runs; ++r) {
        auto *w = qobject_cast<TPurc_Invoice_EdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Invoice_EdtFrm")));
        w->master()->append();
        w->master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w->master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        w->master()->setValue(QStringLiteral("fdblRMBHL"), 1.0);
        QElapsedTimer t;
        t.start();
        QList<purchase::InvoiceLine> lines;
        for (int i = 1; i <= Receipts; ++i)
            lines += purchase::ReceiptInvoiceLines(con, QStringLiteral("RKD%1").arg(i, 12, 10, QLatin1Char('0')),
                                                   purchase::InvoiceSource::Receipts, 1.0, 1.0);
        w->AppendLines(lines);
        w->TotalsFromLines();
        f.pull = std::min(f.pull, ms(t));
        if (w->detail()->recordCount() != Receipts * LinesPerReceipt)
            std::fprintf(stderr, "pulled %d lines\n", w->detail()->recordCount());
        t.restart();
        w->DataSetPost1Execute(); // save and audit
        f.save = std::min(f.save, ms(t));
        // The audit alone: un-audit, then audit again.
        w->CheckActExecute();
        t.restart();
        w->CheckActExecute();
        f.audit = std::min(f.audit, ms(t));
        // The next run pulls the same lines again: take this invoice back.
        w->CheckActExecute();
    }
    ClearWindowRegistry();
    SetCommonConnection(nullptr);
    return f;
}

void report(const Figures &f)
{
    std::printf("postgres  invoice of %d lines pulled from %d receipts: %9.2f ms\n", Receipts * LinesPerReceipt, Receipts, f.pull);
    std::printf("postgres  invoice saved and audited:                  %9.2f ms\n", f.save);
    std::printf("postgres  invoice audit alone:                        %9.2f ms\n", f.audit);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    bench::ScratchDatabase scratch(QStringLiteral("purchase_invoice_bench"));
    if (!scratch.ready())
        return 1;
    report(run(scratch.connection()));
    return 0;
}

// Outsourcing receipts (full edition, PostgreSQL when TAVREL_TEST_PGPORT names a server): the
// pull's list of open orders over 20,000 audited orders of 10 lines, filling a receipt from an
// order of 200 lines, saving it (with its audit) and auditing it alone. Prints the best of three.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "production/Manu_OutProcessInStorage_DocuUnt.h"
#include "production/Manu_OutProcessInStorage_Rules.h"
#include "production/ProductionWindows.h"
#include "bench_postgres.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Measures four steps of an outsourcing receipt: listing a supplier's open orders, filling a
// receipt from an order, saving it with its audit, and auditing it alone. main prepares a scratch
// database, the login globals, the period and the registered windows, then writes audited orders
// on an AuditRoad and finishes it before timing. In each run the window is filled, posted and
// asked for its number, which audit uses to take the audit back and set it again.
constexpr int Lines = 200;
const int Runs = bench::scale(3, 1);

// Answers every question with yes and shows no window.
class QuietDialogs : public DialogService
{
public:
    // Goes to stderr, apart from the figures on stdout, so a refusal is seen rather than lost.
    void showMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(const QString &) override { return true; }
    int askYesNoCancel(const QString &) override { return 1; }
    void showError(const QString &text, const QString &) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void showInformation(const QString &, const QString &) override {}
    void showPlainMessage(const QString &, const QString &) override {}
    int execModal(QWidget *) override { return 0; }
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Sets or takes back the audit of one receipt through RunBillAudit. Person, date and period come
// from the login globals, so main must set them first; the timed call takes any result but 0 as a
// refusal.
int audit(const QString &rkd, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("RKD");
    r.billNo = rkd;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("IWarehouseMaster");
    r.stateField = QStringLiteral("fstrFk");
    return RunBillAudit(r).returnValue;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    // Owns the connection that con refers to, so it has to live until main ends.
    bench::ScratchDatabase scratch(QStringLiteral("outsourcing_receipt_bench"));
    if (!scratch.ready())
        return 1;
    db::Connection &con = scratch.connection();
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    // Needs LoginDate, and comes before receipts are saved and audited in that period.
    schema::ensureAccountPeriods(con, LoginDate);
    RegisterProductionWindows();
    con.execute(QStringLiteral("insert into supply (fstrSupplyID, fstrSupplyName, fstrCWTaxGroup, fstrCWsl) values "
                               "('WX1', '加工一', 'J1', 17)"));
    // The orders stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    // The supplier is g % 50, so WX7, whose orders are listed, gets 400 of 20,000: B7, B57 and so
    // on.
    con.execute(QStringLiteral("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fbitbillzf, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL) select 'B' || g, '已审核', 1, 0, 'WX' || (g % 50), '加工', "
                               "'2025-06-01 00:00:00', 1 from generate_series(1, %1) g").arg(bench::scale(20000, 100)));
    con.execute(QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fdblProductQuantity, "
                               "fdblProductPrice, fdblProductMoney, fdbl3) select 'B' || (g / 10 + 1), g % 10 + 1, 'G' || g, '印件', "
                               "100, 2.5, 250, case when g % 3 = 0 then 100 else 40 end from generate_series(0, %1) g")
                    .arg(bench::scale(20000, 100) * 10 - 1));
    // Belongs to WX1, so it does not enter the list timed for WX7.
    con.execute(QStringLiteral("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fbitbillzf, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL, fstrMemo) values ('WBIG', '已审核', 1, 0, 'WX1', '加工一', "
                               "'2025-06-01 00:00:00', 1, '大单')"));
    // Takes its line count from Lines, as the check after filling compares with it.
    con.execute(QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstr2, fstr5, "
                               "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbl3) select 'WBIG', g, 'G' || g, '印件', "
                               "'覆膜', 'M' || g, 100, 2.5, 250, 40 from generate_series(1, %1) g").arg(Lines));
    road.finish();
    con.execute(QStringLiteral("analyze"));
    double list = 1e18, fill = 1e18, save = 1e18, auditOnly = 1e18;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        const outrec::Statement s = outrec::OpenOrdersOf(QStringLiteral("WX7"), 1);
        auto q = con.exec(s.sql, s.params);
        int n = 0;
        // Fetching all rows puts their transfer into the time; n only shows afterwards whether the
        // list was empty.
        while (q.next())
            ++n;
        list = std::min(list, ms(t));
        TManu_OutProcessInStorage_DocuFrm w;
        t.restart();
        w.FillFromOrder(QStringLiteral("WBIG"));
        fill = std::min(fill, ms(t));
        if (w.detail()->recordCount() != Lines)
            std::fprintf(stderr, "filled %d lines\n", w.detail()->recordCount());
        t.restart();
        w.DataSetPost1Execute(); // save and audit
        save = std::min(save, ms(t));
        const QString rkd = w.master()->value(QStringLiteral("RKD")).toString().trimmed();
        // The post has already audited the receipt, so that is undone untimed; the next call then
        // measures an audit alone.
        audit(rkd, false);
        t.restart();
        if (audit(rkd, true) != 0)
            std::fprintf(stderr, "audit refused\n");
        auditOnly = std::min(auditOnly, ms(t));
        if (n == 0)
            std::fprintf(stderr, "no open orders listed\n");
    }
    std::printf("postgres  open orders of one supplier over 20,000 orders:   %9.2f ms\n", list);
    std::printf("postgres  receipt filled from an order of %d lines:        %9.2f ms\n", Lines, fill);
    std::printf("postgres  receipt of %d lines saved and audited:           %9.2f ms\n", Lines, save);
    std::printf("postgres  receipt of %d lines audited (recounting orders): %9.2f ms\n", Lines, auditOnly);
    // con dies with scratch when main returns, so the global is cleared first.
    SetCommonConnection(nullptr);
    return 0;
}

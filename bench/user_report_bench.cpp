// A user-defined report over a view of the reporting schema with 100,000 rows, on PostgreSQL
// (TAVREL_TEST_PGPORT names the server): the report window shown (the view read), filtered on a
// date range through its filter command, then exported to .xlsx and CSV. Prints each step's time.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/UserdefinedRptListUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Used by the insert and by the filter's printout, which sets the rows left against this total.
const int Rows = bench::scale(100000, 2000);

// Answers the view filter with a date range; one row in 20 falls outside it.
class BenchDialogs : public DefaultDialogService
{
public:
    // Messages go to the output instead of a window, so the run never waits for a click.
    void showMessage(const QString &text) override { std::printf("message: %s\n", qPrintable(text)); }
    // Plays the user without showing the dialog: it fills in the filter row for the column made,
    // then calls the dialog's button handler. Any other window, or a filter without that column,
    // gets 0, the value of a rejected dialog.
    int execModal(QWidget *window) override
    {
        auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(window);
        if (!dlg)
            return 0;
        db::DataSet *rows = dlg->FilterQry;
        if (!rows->locate(QStringLiteral("fstrfieldName"), QStringLiteral("made"))) {
            std::printf("no filter row for the date column\n");
            return 0;
        }
        rows->edit();
        rows->setValue(QStringLiteral("fstrColumnColor"), QStringLiteral("在范围内"));
        rows->setValue(QStringLiteral("fstr1"), QStringLiteral("2026-01-01"));
        rows->setValue(QStringLiteral("fstr2"), QStringLiteral("2026-01-19"));
        // The edit is posted before the button handler runs, so the handler finds the finished row
        // in the data set.
        rows->post();
        dlg->BitBtn1Click();
        return dlg->result();
    }
};

void run(db::Connection &con, const QString &folder)
{
    con.execute(QStringLiteral("create table bench_sales (id integer primary key, code varchar(20), name varchar(60), "
                               "qty numeric(18,4), amount numeric(18,4), made timestamp(0))"));
    // Dates run from 2026-01-01 (g % 20 = 0) to 2026-01-20 (g % 20 = 19). The filter ends on the
    // 19th, so 5,000 of 100,000 rows drop out and 95,000 stay. The comma and quotes in the name
    // make the CSV export quote its fields.
    con.execute(QStringLiteral("insert into bench_sales select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25, "
                               "timestamp '2026-01-01' + (g % 20) * interval '1 day' from generate_series(1, %1) g")
                    .arg(Rows));
    // The view has the same name as its table, so both are written with their schema.
    con.execute(QStringLiteral("create view rpt.bench_sales as select code, name, qty, amount, made from public.bench_sales"));
    // Registers the view as a report; the returned ID is what the window is opened with.
    db::Result id = con.exec(QStringLiteral("insert into Custom_Query (fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW) "
                                            "values ('销售明细', 'bench_sales', 1) returning ID"));
    id.next();
    SetCommonConnection(&con);
    LoginUserId = QStringLiteral("1");
    SetOperationLogWriter([](const QString &) {});
    BenchDialogs dialogs;
    // The service points at a local object, so it must be uninstalled before this function
    // returns.
    DialogService::install(&dialogs);

    QElapsedTimer t;
    t.start();
    auto *w = new TVazozodarir_UserdefinedRptListFrm;
    w->ReportId = id.value(0).toString();
    w->show();
    // Handles the events queued by show, so their work falls within the measured time.
    QCoreApplication::processEvents();
    std::printf("show and open: %d rows in %lld ms\n", w->DataSource1->recordCount(), t.elapsed());
    t.restart();
    w->filter();
    std::printf("filter: %d of %d rows in %lld ms\n", w->DataSource1->recordCount(), Rows, t.elapsed());
    for (gridexport::Format f : {gridexport::Format::Xlsx, gridexport::Format::Csv}) {
        const QString path = folder + QStringLiteral("/report.") + gridexport::formatExtension(f);
        // The chooser holds references to this pass's path and f. It is replaced in the next pass
        // and cleared after the loop, before anything could call it with those gone.
        SetExportFileChooser([&](QString *p, gridexport::Format *format) {
            *p = path;
            *format = f;
            return true;
        });
        t.restart();
        const bool ok = w->exportGrid();
        // The size reads 0 when no file was written.
        std::printf("export %-4s %7lld ms  %s %lld bytes\n", qPrintable(gridexport::formatExtension(f)), t.elapsed(),
                    ok ? "ok" : "failed", QFileInfo(path).size());
    }
    SetExportFileChooser({});
    // The window goes first, while the connection and services it was given are still installed.
    delete w;
    DialogService::install(nullptr);
    SetOperationLogWriter({});
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is built, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    bench::ScratchDatabase scratch(QStringLiteral("tavrel_user_report_bench"));
    if (!scratch.ready())
        return 1;
    run(scratch.connection(), dir.path());
    return 0;
}

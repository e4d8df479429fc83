// A report list window of 100,000 rows: shown (the list opened), filtered through its filter
// command on a date range, then exported to .xlsx and CSV through its export command, on SQLite
// and (when TAVREL_TEST_PGPORT names a server) PostgreSQL. Prints the time of each step.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/OperationRptListFrm.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const int Rows = bench::scale(100000, 2000);

// Rebuilds the table with the same values on both engines. Row 119, for example, gets code C119,
// quantity 19, amount 148.75 and the date 2026-01-20. The comma and quotes in each name make the
// CSV export deal with text that needs quoting.
void fill(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("drop table if exists bench_rpt"));
    con.execute(pg ? QStringLiteral("create table bench_rpt (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty numeric(18,4), amount numeric(18,4), made timestamp(0))")
                   : QStringLiteral("create table bench_rpt (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty real, amount real, made timestamp)"));
    // One row in 20 falls outside the filtered date range, so the filter keeps 95,000 rows.
    if (pg) {
        // The values go in by position, so their order here and in the SQLite branch must match
        // the columns of the create table statement.
        con.execute(QStringLiteral("insert into bench_rpt select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25, "
                                   "timestamp '2026-01-01' + (g % 20) * interval '1 day' from generate_series(1, %1) g")
                        .arg(Rows));
    } else {
        con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                                   "insert into bench_rpt select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25, "
                                   "datetime('2026-01-01', '+' || (g % 20) || ' days') from s")
                        .arg(Rows));
    }
}

class TBench_RptListFrm : public TVazozodarir_OperationRptListFrm
{
public:
    TBench_RptListFrm()
    {
        setObjectName(QStringLiteral("Bench_RptListFrm"));
        setWindowTitle(QStringLiteral("销售明细"));
        ListSQL = QStringLiteral("select * from bench_rpt order by id");
        // Lets show() open the query, which is why run() can read the row count straight after it.
        OpenOnShow = true;
        // The same table that ListSQL reads, so the made column can be filtered on.
        FilterSource = QStringLiteral("bench_rpt");
        DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
        DBGridEh1->addColumn(QStringLiteral("code"), QStringLiteral("编号"), 70)->setFooterKind(widgets::FooterKind::Count);
        DBGridEh1->addColumn(QStringLiteral("name"), QStringLiteral("名称"), 140);
        auto *qty = DBGridEh1->addColumn(QStringLiteral("qty"), QStringLiteral("数量"), 70);
        qty->setMaxWidth(1002);
        qty->setFooterKind(widgets::FooterKind::Sum);
        auto *amount = DBGridEh1->addColumn(QStringLiteral("amount"), QStringLiteral("金额"), 90);
        amount->setMaxWidth(1000);
        amount->setFooterKind(widgets::FooterKind::Sum);
        DBGridEh1->addColumn(QStringLiteral("made"), QStringLiteral("日期"), 80);
        // Comes last, once the query, the filter source and the columns have been set.
        FormCreate();
    }
};

// Answers the filter dialog with a date range; everything else shown is ignored.
class BenchDialogs : public DefaultDialogService
{
public:
    // Printing instead of opening a box means nobody has to press a button for the bench to go on.
    void showMessage(const QString &text) override { std::printf("message: %s\n", qPrintable(text)); }
    int execModal(QWidget *window) override
    {
        // The cast gives null for a window of another type, and 0 is then returned without showing
        // it.
        auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(window);
        if (!dlg)
            return 0;
        db::DataSet *rows = dlg->FilterQry;
        // Moves to the row that describes the made column, because the edit and the values set
        // below apply to the current row.
        rows->locate(QStringLiteral("fstrfieldName"), QStringLiteral("made"));
        rows->edit();
        rows->setValue(QStringLiteral("fstrColumnColor"), QStringLiteral("在范围内"));
        rows->setValue(QStringLiteral("fstr1"), QStringLiteral("2026-01-01"));
        // The dates run from 1 to 20 January, so this upper bound leaves out just the last day:
        // row 19, dated 2026-01-20, drops out, while row 18 stays.
        rows->setValue(QStringLiteral("fstr2"), QStringLiteral("2026-01-19"));
        rows->post();
        // Stands in for the user's click; result() then hands the dialog's outcome back to the
        // caller.
        dlg->BitBtn1Click();
        return dlg->result();
    }
};

// Measures one engine from start to end. It sets up the shared connection, the log writer and the
// dialog service for the list, and undoes these before returning, so that main() can call it again
// with another connection.
void run(const char *engine, db::Connection &con, const QString &folder)
{
    schema::migrate(con);
    fill(con);
    SetCommonConnection(&con);
    LoginUserId = QStringLiteral("1");
    // An empty writer keeps the writing of log entries out of the measured times.
    SetOperationLogWriter([](const QString &) {});
    BenchDialogs dialogs;
    DialogService::install(&dialogs);

    QElapsedTimer t;
    // Started before the window is constructed, so the first figure covers building the form as
    // well as opening the query.
    t.start();
    auto *w = new TBench_RptListFrm;
    w->show();
    std::printf("%-8s show and open: %d rows in %lld ms\n", engine, w->listQuery()->recordCount(), t.elapsed());
    t.restart();
    // The filter dialog is answered by BenchDialogs::execModal, so this time includes filling it
    // in by code but no waiting for a user.
    w->actSearchExecute();
    std::printf("%-8s filter: %d of %d rows in %lld ms\n", engine, w->listQuery()->recordCount(), Rows, t.elapsed());

    for (gridexport::Format f : {gridexport::Format::Xlsx, gridexport::Format::Csv}) {
        const QString path = folder + QStringLiteral("/list.") + gridexport::formatExtension(f);
        // The chooser holds path and f by reference, and both last for one pass of the loop. The
        // next pass replaces it, and the empty one set after the loop keeps it from being called
        // later.
        SetExportFileChooser([&](QString *p, gridexport::Format *format) {
            *p = path;
            *format = f;
            return true;
        });
        t.restart();
        const bool ok = w->actOutExecute();
        std::printf("%-8s export %-4s %7lld ms  %s %lld bytes\n", engine, qPrintable(gridexport::formatExtension(f)),
                    t.elapsed(), ok ? "ok" : "failed", QFileInfo(path).size());
    }
    SetExportFileChooser({});
    // The window goes first, while the connection and the dialog service it may use are still in
    // place.
    delete w;
    // dialogs is a local object, so the service must let go of it before this function returns.
    DialogService::install(nullptr);
    SetOperationLogWriter({});
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path()); // the list's layout file goes there
    db::Connection lite;
    db::ConnectionSettings ls;
    ls.dialect = db::Dialect::SQLite;
    ls.database = dir.filePath(QStringLiteral("bench.db"));
    if (!lite.open(ls)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
        return 1;
    }
    run("sqlite", lite, dir.path());
    // Without the port variable only SQLite is measured, and the exit code is still 0.
    if (!qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        // A database of the bench's own, migrated like a workstation's, dropped afterwards.
        db::ConnectionSettings ps;
        ps.dialect = db::Dialect::PostgreSQL;
        ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
        ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
        ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
        // The admin connection stays on this database because PostgreSQL cannot drop the one a
        // session is connected to.
        ps.database = QStringLiteral("postgres");
        db::Connection admin;
        if (!admin.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
            return 1;
        }
        const QString name = QStringLiteral("tavrel_rptlist_bench");
        // Clears what an interrupted run may have left behind; otherwise the create below would
        // fail on the existing name.
        admin.execute(QStringLiteral("drop database if exists ") + name);
        admin.execute(QStringLiteral("create database ") + name);
        {
            // The inner scope closes this connection before the final drop, since PostgreSQL
            // refuses to drop a database that still has sessions.
            db::Connection pg;
            ps.database = name;
            if (!pg.open(ps)) {
                std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
                return 1;
            }
            run("postgres", pg, dir.path());
        }
        admin.execute(QStringLiteral("drop database if exists ") + name);
    }
    return 0;
}

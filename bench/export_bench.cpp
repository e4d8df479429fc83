// A report list of 100,000 rows opened with a filter, then exported to .xlsx and CSV, on SQLite
// and (when TAVREL_TEST_PGPORT names a server) PostgreSQL. Prints the time of each step.
#include "core/FilterBuilder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/export/GridExport.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Rows = 100000;

void fill(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("drop table if exists bench_list"));
    con.execute(pg ? QStringLiteral("create table bench_list (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty numeric(18,4), amount numeric(18,4), made timestamp(0))")
                   : QStringLiteral("create table bench_list (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty real, amount real, made timestamp)"));
    // One row in 20 falls outside the filtered date range, so the filter keeps 95,000 rows.
    if (pg) {
        con.execute(QStringLiteral("insert into bench_list select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25, "
                                   "timestamp '2026-01-01' + (g % 20) * interval '1 day' from generate_series(1, %1) g")
                        .arg(Rows));
    } else {
        con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                                   "insert into bench_list select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25, "
                                   "datetime('2026-01-01', '+' || (g % 20) || ' days') from s")
                        .arg(Rows));
    }
}

void run(const char *engine, db::Connection &con, const QString &folder)
{
    fill(con);
    QElapsedTimer t;
    t.start();
    const FilterSql where = BuildFilterCriteria(
        {{QStringLiteral("日期"), QStringLiteral("made"), FilterType::DateTime, QStringLiteral("在范围内"),
          QStringLiteral("2026-01-01"), QStringLiteral("2026-01-19")}},
        {QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("qty"),
         QStringLiteral("amount"), QStringLiteral("made")});
    db::Query q(&con, BuildFilterStatement(QStringLiteral("bench_list"), where) + QStringLiteral(" order by id"));
    for (auto it = where.params.begin(); it != where.params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    widgets::DataGrid grid;
    grid.setDataSet(&q);
    grid.addColumn(QStringLiteral("code"), QStringLiteral("编号"), 70)->setFooterKind(widgets::FooterKind::Count);
    grid.addColumn(QStringLiteral("name"), QStringLiteral("名称"), 140);
    widgets::GridColumn *qty = grid.addColumn(QStringLiteral("qty"), QStringLiteral("本期|数量"), 70);
    qty->setFormatMarker(widgets::FormatMarker::Quantity);
    qty->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *amount = grid.addColumn(QStringLiteral("amount"), QStringLiteral("本期|金额"), 90);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    grid.addColumn(QStringLiteral("made"), QStringLiteral("日期"), 80);
    grid.setFooterVisible(true);
    const qint64 openMs = t.elapsed();

    auto timed = [&](gridexport::Format f, const char *name) {
        const QString path = folder + QStringLiteral("/list.") + gridexport::formatExtension(f);
        QElapsedTimer e;
        e.start();
        QString error;
        const bool ok = gridexport::exportGridTo(grid, f, path, &error);
        std::printf("%-8s export %-4s %7lld ms  %s %lld bytes\n", engine, name, e.elapsed(), ok ? "ok" : qPrintable(error),
                    QFileInfo(path).size());
    };
    std::printf("%-8s open with filter: %d of %d rows in %lld ms\n", engine, q.recordCount(), Rows, openMs);
    timed(gridexport::Format::Xlsx, "xlsx");
    timed(gridexport::Format::Csv, "csv");
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    db::Connection lite;
    db::ConnectionSettings ls;
    ls.dialect = db::Dialect::SQLite;
    ls.database = dir.filePath(QStringLiteral("bench.db"));
    if (!lite.open(ls)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
        return 1;
    }
    run("sqlite", lite, dir.path());
    if (!qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        db::Connection pg;
        db::ConnectionSettings ps;
        ps.dialect = db::Dialect::PostgreSQL;
        ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
        ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
        ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
        ps.database = qEnvironmentVariable("TAVREL_TEST_PGDATABASE", QStringLiteral("postgres"));
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run("postgres", pg, dir.path());
        pg.execute(QStringLiteral("drop table if exists bench_list"));
    }
    return 0;
}

// The material picker on 50,000 materials with stock: shown (the list opened), searched by name,
// a material clicked (its stock by size), and the stock colours switched on (the stock list of
// every material), on PostgreSQL when TAVREL_TEST_PGPORT names a server, else on SQLite only.
// Prints the time of each step.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Times the material picker window, from opening it to switching on the stock colours, against a
// freshly filled database. main picks the engine and opens the connection; run migrates the
// schema, fills it and publishes the connection through SetCommonConnection before the window is
// built, then drives the window's own widgets and queries. One timer runs through the steps: ms
// reads and restarts it, so a step ends where the next begins, and processEvents draws queued
// window work into the step.
const int Materials = bench::scale(50000, 500);

// Every material has two sizes of opening stock in two warehouses and one receipt.
void fill(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // Both engines end up with a column g running from 1 to Materials, so the insert texts below
    // are shared; only the source of g differs.
    const QString series = pg ? QStringLiteral("generate_series(1, %1) g").arg(Materials)
                              : QStringLiteral("s");
    // SQLite gets g from a recursive query: a row g adds g + 1 while g < Materials, so the last
    // value is Materials itself. The clause has to stand before the insert, hence a prefix that is
    // empty on PostgreSQL.
    const QString with = pg ? QString()
                            : QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) ")
                                  .arg(Materials);
    // Material 14 becomes 'M14', '材料14铜版纸', group '05', price 14, supplier 'S14'. Every seventh
    // name carries 铜版纸, the text searched for later: 7,142 of 50,000.
    con.execute(with + QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, "
                                      "fstrparentproductname, fstrProductUnit, fstrProductInPrice, FstrCgSupplyId) "
                                      "select 'M' || g, '材料' || g || (case when g % 7 = 0 then '铜版纸' else '白卡' end), "
                                      "'0' || (g % 9), '分类', '张', g % 300, 'S' || (g % 40) from ")
                + series);
    // The blank in g % 11 matters: written %11 it would be a place marker for arg(). For g = 12
    // the row holds 1, 500 and 300; for g = 11 all three are 0, so some materials have opening
    // rows without quantity.
    for (const char *size : {"787*1092", "889*1194"})
        con.execute(with + QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID, "
                                          "fstrohname, fdatPdDate, fdblQcsl, Fdbljs, fdblQcje, fstrBatch) "
                                          "select 'M' || g, '%1', '', '0' || (g % 3), '仓库', '2026-01-01 00:00:00', "
                                          "g % 11, (g % 11) * 500, (g % 11) * 300, '张' from ")
                                .arg(QLatin1String(size))
                    + series);
    // The receipt repeats the first size and the warehouse code of the opening rows, and its
    // amounts agree: 2 at 310 make 620.
    con.execute(with + QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, "
                                      "fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, "
                                      "fdblJs, fdblPrice, fdblMoney) select 'RKD', 'R' || g, 1, '2026-02-01 00:00:00', "
                                      "'M' || g, '787*1092', '', '0' || (g % 3), '仓库', 2, 1000, 310, 620 from ")
                + series);
    if (pg)
        con.execute(QStringLiteral("analyze"));
}

double ms(QElapsedTimer &t)
{
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

void run(const char *engine, db::Connection &con)
{
    schema::migrate(con);
    QElapsedTimer t;
    t.start();
    fill(con);
    std::printf("%s: %d materials with stock filled in %.0f ms\n", engine, Materials, ms(t));
    SetCommonConnection(&con);
    // Fixed, and later than both the opening stock of 1 January and the receipt of 1 February
    // 2026.
    LoginDate = QDate(2026, 3, 31);
    auto *p = new TChoice_SelProductFrm;
    t.restart();
    p->show();
    QApplication::processEvents();
    const double open = ms(t);
    // setText emits textChanged but not textEdited, so only work hung on the former is measured.
    p->Edit1->setText(QStringLiteral("铜版纸"));
    QApplication::processEvents();
    const double search = ms(t);
    const int found = p->SelProductQry->recordCount();
    // The click handler is called directly, so the current row is set by hand first.
    p->SelProductQry->first();
    p->MaterialClick();
    QApplication::processEvents();
    const double click = ms(t);
    p->CheckBox2->click();
    QApplication::processEvents();
    const double colours = ms(t);
    std::printf("%s: open %.0f ms (%d materials), search %.0f ms (%d found), open+search %.0f ms (target 300), "
                "stock by size %.0f ms (%d rows), stock colours %.0f ms\n",
                engine, open, Materials, search, found, open + search, click, p->GgQry->recordCount(), colours);
    // Shown again: the list is read anew, the window exists.
    p->CheckBox2->click();
    // The window must outlive close(): it is shown again and deleted by hand below.
    p->close();
    t.restart();
    p->show();
    QApplication::processEvents();
    const double again = ms(t);
    std::printf("%s: shown again %.0f ms\n", engine, again);
    delete p;
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        db::Connection lite;
        db::ConnectionSettings ls;
        ls.dialect = db::Dialect::SQLite;
        ls.database = dir.filePath(QStringLiteral("bench.db"));
        if (!lite.open(ls)) {
            std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
            return 1;
        }
        run("sqlite", lite);
        return 0;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = QStringLiteral("postgres");
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_material_picker_bench");
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        // The block ends this connection's life before the drop, which PostgreSQL refuses while
        // sessions are open.
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run("postgres", pg);
    }
    admin.execute(QStringLiteral("drop database if exists ") + name);
    return 0;
}

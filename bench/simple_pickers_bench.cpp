// The simple edition's three ticking pickers on SQLite, each over 20,000 rows: "工单材料" (ticket
// material lines with the stock of each material and size), "工单发外" (outsourced post-press rows
// with the process and ticket tree) and "选择物料" (materials with the category tree). Shown (the
// list read and the tree built), searched through the find box, and for the process picker a tree
// node clicked. Best of three showings; prints the time of each step.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "simple/Choice_SimplePickers.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {
// Every generated table but the tickets, the stock rows and the two categories gets this many
// rows, and the printed fill line quotes it too.
constexpr int Rows = 20000;
const int Runs = bench::scale(3, 1);

// Needs a migrated, still empty database. All the rows come from the one counter g, so keys agree
// between tables by arithmetic and the contents are the same on each run.
void fill(db::Connection &con)
{
    // A recursive query counts from 1 to Rows, as SQLite's library has no generate_series by
    // default; each insert that reads s has to be prefixed with it.
    const QString with = QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) ").arg(Rows);
    // A ticket for every ten lines; a material of 500 for each line, in two sizes.
    con.execute(with + QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck) "
                                      "select 'GZD' || g, '未定', 0 from s where g % 10 = 0"));
    con.execute(with + QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, "
                                      "fdblProductQuantity, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, fdblMatQty, "
                                      "fbitshow) select 'GZD' || ((g / 10 + 1) * 10), g % 10, '印件' || g, '210*297', 1000, "
                                      "'M' || (g % 500), '材料' || (g % 500), '787', case when g % 2 = 0 then '1092' else '1194' "
                                      "end, g % 300 + 1, 0 from s"));
    con.execute(with + QStringLiteral("insert into WorkbillGx (GZD, fstr3, fstrBj, fstrGx, fstrStyle, fbitFw, fbitPg, fintOrder) "
                                      "select 'GZD' || ((g / 10 + 1) * 10), '封面', '封面', '工序' || (g % 40), '要求', -1, 0, g from s"));
    // 500 is even, so g % 500 keeps the parity of g and a material has the same size here as on
    // its ticket lines: M7 is 787*1194 in both. The 2,000 rows give each material four stock rows.
    con.execute(with + QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                      "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs) select 'RKD', 'R' || g, 1, "
                                      "'2026-02-01 00:00:00', 'M' || (g % 500), case when g % 2 = 0 then '787*1092' else '787*1194' "
                                      "end, '', '01', '纸仓', 1, 500 from s where g <= 2000"));
    // Every seventh name contains 铜版纸, 2,857 of the 20,000, which is the text main types into this
    // picker's find box.
    con.execute(with + QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrProductUnit, "
                                      "fstrProductInPrice, FstrCgSupplyId) select 'P' || g, '物料' || g || (case when g % 7 = 0 "
                                      "then '铜版纸' else '白卡' end), '0' || (g % 9), '张', g % 300, 'S' || (g % 40) from s"));
    con.execute(QStringLiteral("insert into Productsort (Productsortid, ProductSortName) values ('01', '纸张'), ('02', '油墨')"));
}

// Reads and restarts in one call, so successive calls time successive steps without a gap.
double ms(QElapsedTimer &t)
{
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

struct Times
{
    // Starts above any real reading so that the first run wins the std::min. A picker measured
    // without a tree leaves node at 1e18, and main does not print it.
    double open = 1e18, search = 1e18, node = 1e18;
    int rows = 0, found = 0;
};

// Shows the picker, types into its find box and, when given, clicks a node of its tree.
Times measure(TVazozodarir_FormatSelFrm *p, const QString &find, QTreeWidget *tree = nullptr)
{
    Times best;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        p->show();
        // The events queued by the show are handled inside the reading, so work the window puts
        // off until then is counted as well.
        QApplication::processEvents();
        best.open = std::min(best.open, ms(t));
        best.rows = p->dataSet()->recordCount();
        p->Edit1->setText(find);
        QApplication::processEvents();
        best.search = std::min(best.search, ms(t));
        best.found = p->dataSet()->recordCount();
        p->Edit1->clear();
        // The cast gives null for the other two pickers, and the tree needs a first root with a
        // child; otherwise the node step is left out.
        if (auto *w = qobject_cast<TChoice_Printing1Frm *>(p); w && tree && tree->topLevelItemCount() > 0
                                                             && tree->topLevelItem(0)->childCount() > 0) {
            // Drops the time spent clearing the find box, which would otherwise be counted as part
            // of the click.
            t.restart();
            w->TreeClick(tree->topLevelItem(0)->child(0));
            QApplication::processEvents();
            best.node = std::min(best.node, ms(t));
            w->FilterOffClick();
        }
        // Showing a visible window again does nothing, so the picker is closed for the next run to
        // measure a real showing.
        p->close();
    }
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before the connection and so destroyed after it: the folder with the database file
    // is removed once the connection object is gone.
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    db::Connection con;
    db::ConnectionSettings s;
    s.dialect = db::Dialect::SQLite;
    s.database = dir.filePath(QStringLiteral("bench.db"));
    if (!con.open(s)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    schema::migrate(con);
    QElapsedTimer t;
    t.start();
    fill(con);
    std::printf("sqlite: %d ticket lines, post-press rows and materials filled in %.0f ms\n", Rows, ms(t));
    SetCommonConnection(&con);
    SetEdition(Edition::Simple);
    LoginDate = QDate(2026, 3, 31);
    {
        // Each picker lives in its own block, so it is destroyed before the next one is measured
        // and before the common connection is reset.
        TChoice_PrintingFrm p;
        p.PickerSQL = QStringLiteral("select * from WorkbillProduct where fdblMatQty > 0 and FstrMatId <> '' and fbitshow = 0");
        // Ticket numbers are multiples of ten, so this text occurs in two of them, GZD1000 and
        // GZD10000, with ten lines each.
        const Times m = measure(&p, QStringLiteral("GZD1000"));
        std::printf("sqlite: 工单材料 open %.0f ms (%d lines with stock), search %.0f ms (%d found)\n", m.open, m.rows, m.search,
                    m.found);
    }
    {
        TChoice_Printing1Frm p;
        const Times m = measure(&p, QStringLiteral("GZD1000"), p.TreeView1);
        std::printf("sqlite: 工单发外 open %.0f ms (%d rows, tree built), search %.0f ms (%d found), node %.0f ms\n", m.open, m.rows,
                    m.search, m.found, m.node);
    }
    {
        TChoice_SelProductMultFrm p;
        const Times m = measure(&p, QStringLiteral("铜版纸"));
        std::printf("sqlite: 选择物料 open %.0f ms (%d materials), search %.0f ms (%d found)\n", m.open, m.rows, m.search, m.found);
    }
    SetEdition(Edition::Full);
    // The connection is a local of main; the shared pointer is cleared before it goes out of
    // scope.
    SetCommonConnection(nullptr);
    return 0;
}

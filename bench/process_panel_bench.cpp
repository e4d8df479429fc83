// Two figures on PostgreSQL (TAVREL_TEST_PGPORT names the server):
//  - a process panel of 60 field items (20 of them drop-downs with 5 choices) built from the
//    catalogue, the way a click on the process tree builds it;
//  - the proof pick list of the printing panel over 200,000 printing rows.
// Prints the best of five runs each.
#include "bench_postgres.h"
#include "core/ProcessPanelControls.h"
#include "jobticket/Manu_TicketProcessRules.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {
const int Runs = bench::scale(5, 1);
constexpr int Items = 60;
const int PrintingRows = bench::scale(200000, 1000);

// The catalogue rows go in once, before the loop, so the timer covers BuildProcessPanel alone. The
// runs share one QWidget, and the item count printed is the one the last run returned.
void panelBench(db::Connection &con)
{
    con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname, fstr1, fbitSc) values ('77', '基准工序', '印后', 1)"));
    for (int i = 0; i < Items; ++i) {
        // Adding 10 keeps the suffix at two digits: i = 0 gives 7710 and i = 59 gives 7769. More
        // than 90 items would spill into three digits.
        const QString id = QStringLiteral("77%1").arg(i + 10, 2, 10, QLatin1Char('0'));
        // Four columns stand 140 apart and rows 20 apart: item 5 gets its field at left 190, top
        // 25, and its label at 148. Item 59 ends at 550 by 301, inside the 600 by 320 panel.
        con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname, Edtleft, Edttop, EdtWidth, EdtHeight, Lblwidth, "
                                   "Lblleft, captionIsShow, fintPos) values (:id, :c, :l, :t, 80, 16, 40, :ll, 0, :p)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("c"), QStringLiteral("项目%1").arg(i)},
                     {QStringLiteral("l"), 50 + (i % 4) * 140},
                     {QStringLiteral("t"), 5 + (i / 4) * 20},
                     {QStringLiteral("ll"), 8 + (i % 4) * 140},
                     {QStringLiteral("p"), i}});
        // A choice is a further gxb row whose id extends the item's by two digits, such as 771001
        // to 771005 under 7710.
        if (i % 3 == 0)
            for (int c = 1; c <= 5; ++c)
                con.execute(QStringLiteral("insert into gxb (fstrgxid, fstrgxname) values (:id, :t)"),
                            {{QStringLiteral("id"), id + QStringLiteral("0%1").arg(c)},
                             {QStringLiteral("t"), QStringLiteral("选项%1").arg(c)}});
    }
    QWidget panel;
    panel.resize(600, 320);
    // -1 means no run has been timed yet; 0 could not, since a run under a millisecond measures 0.
    qint64 best = -1;
    int built = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        built = processpanel::BuildProcessPanel(&panel, con, QStringLiteral("77"), processpanel::ItemOrder::ByPos,
                                                processpanel::NameSource::ItemId);
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("panel of %d items built: best %lld ms\n", built, static_cast<long long>(best));
}

void proofBench(db::Connection &con)
{
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, Fstr2, fstrBj) "
                               "select 'B' || lpad((g / 20)::text, 10, '0'), g % 20, "
                               "case when g % 7 = 0 then '' else '样稿' || (g % 400)::text end, '封面' "
                               "from generate_series(1, :n) g"),
                {{QStringLiteral("n"), PrintingRows}});
    // Gives the planner statistics for the rows just loaded, so the timed plan does not rest on
    // default estimates.
    con.execute(QStringLiteral("analyze WorkBillPGx"));
    const jobticket::PickList list = jobticket::PickListOf(13, QString());
    qint64 best = -1;
    int rows = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto r = con.exec(list.sql, list.params);
        rows = 0;
        // Walking the result keeps the fetching of the rows inside the measured time.
        while (r.next())
            ++rows;
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    std::printf("proof list over %d printing rows (%d proofs): best %lld ms\n", PrintingRows, rows,
                static_cast<long long>(best));
}
} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    bench::ScratchDatabase sdb(QStringLiteral("process_panel_bench"));
    if (!sdb.ready())
        return 1;
    panelBench(sdb.connection());
    proofBench(sdb.connection());
    return 0;
}

// Production dispatching on PostgreSQL: the scheduling list over 5,000 job tickets in production with
// prepress, printing and post-press rows (DISPATCH_BENCH_TICKETS), in-house and outsourced, beside
// years of finished tickets (DISPATCH_BENCH_FINISHED, 20,000 by default) whose rows never went out,
// the list opened through its window with the filter tree built; the undispatched-rows picker of the
// dispatch note, its first opening (a new server session) and the median of the others; and
// generating a 200-line dispatch note from the list and saving it (save and audit, which marks the
// 200 rows). Needs a server (TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER). Prints the
// best of three runs of the window and checks the list row for row against its row-by-row
// definition (each waiting row of every ticket, its ticket, product lines, part and planned
// quantity looked up per row), failing when a row differs.
#include "bench_postgres.h"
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
#include "platform/widgets/DataGrid.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_Dispatching_DocuUnt.h"
#include "production/Manu_ProduceBills_ByOrder_ListUnt.h"
#include "production/ProductionWindows.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int Lines = bench::scale(200, 20);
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
    // The generated note is saved where the user would save it.
    int execModal(QWidget *w) override
    {
        if (auto *note = qobject_cast<TManu_Dispatching_DocuFrm *>(w)) {
            QElapsedTimer t;
            t.start();
            note->DataSetPost1Execute();
            saveMs = t.nsecsElapsed() / 1e6;
            savedNo = note->master()->value(QStringLiteral("SWK")).toString().trimmed();
        }
        return 0;
    }
    double saveMs = 0;
    QString savedNo;
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

void fillTickets(db::Connection &con, int tickets)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    const QString gen = QStringLiteral("select g from generate_series(1, %1) g").arg(tickets);
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                               "fstrCustomerName, fstrManualID) select 'B' || g, case when g % 10 = 0 then '已审核' else '未定' end, case when g % 10 = 0 then 1 else 0 end, 0, "
                               "'admin', '2025-01-01', '客户' || (g % 300), 'H' || g from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, fdblProductQuantity, "
                               "fdatJhdate) select 'B' || g, 1, '印件' || (g % 800), '90*60', 1000, "
                               "date '2025-02-01' + (g % 90) from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstrMatNAME) "
                               "select 'B' || g, 1, '封面', '铜版纸' from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstrBj, fdblCostQty) "
                               "select 'B' || g, 1, 0, '菲林', '封面', 4 from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, Fstrgy, Fstrjt, fstrBj, fdblCostQty) "
                               "select 'B' || g, 1, 0, '四色', '机' || (g % 8), '封面', 1100 from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrBj, fdblCostQty) "
                               "select 'B' || g, k, case when k = 3 then 1 else 0 end, "
                               "(array['覆膜', '模切', '烫金'])[k], '封面', 1000 from (%1) x, generate_series(1, 3) k").arg(gen));
    // Some tickets with more product lines, a second part whose rows name it with a suffix
    // ("内页-1"), a part without its size, and rows already dispatched.
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, fdblProductQuantity, "
                               "fdatJhdate) select 'B' || g, 2, '附件' || g, '40*30', 500, date '2025-01-15' + (g % 40) "
                               "from (%1) x where g % 7 = 0").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, Fstr2, fstrMatNAME) "
                               "select 'B' || g, 2, ' 内页 ', case when g % 3 = 0 then null else '889*1194' end, "
                               "case when g % 5 = 0 then '' else '双胶纸' end from (%1) x where g % 4 = 0").arg(gen));
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrBj, fdblCostQty, fbitPg) "
                               "select 'B' || g, 4, g % 2, '装订', '内页-1', null, case when g % 9 = 0 then 1 else 0 end "
                               "from (%1) x where g % 4 = 0").arg(gen));
    con.execute(QStringLiteral("analyze"));
    road.finish();
}

// Finished (audited) tickets with a product line, a part and a row of each kind, none dispatched:
// the years of history beside the open work.
void fillFinished(db::Connection &con, int tickets)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    const QString gen = QStringLiteral("select g from generate_series(1, %1) g").arg(tickets);
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                               "fstrCustomerName, fstrManualID) select 'F' || g, '已审核', 1, 0, 'admin', '2020-01-01', "
                               "'客户' || (g % 300), 'FH' || g from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fstrProductStyle, fdblProductQuantity, "
                               "fdatJhdate) select 'F' || g, 1, '印件' || (g % 800), '90*60', 1000, date '2020-02-01' + (g % 90) "
                               "from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fstrMatNAME) "
                               "select 'F' || g, 1, '封面', '铜版纸' from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillDMGx (GZD, fintOrder, fbitFw, FstrGx, fstrBj, fdblCostQty) "
                               "select 'F' || g, 1, 0, 'CTP', '封面', 4 from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, Fstrgy, Fstrjt, fstrBj, fdblCostQty) "
                               "select 'F' || g, 1, 0, '四色', '机' || (g % 8), '封面', 1100 from (%1) x").arg(gen));
    con.execute(QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fbitFw, fstrGx, fstrBj, fdblCostQty) "
                               "select 'F' || g, k, case when k = 3 then 1 else 0 end, "
                               "(array['覆膜', '模切', '烫金'])[k], '封面', 1000 from (%1) x, generate_series(1, 3) k").arg(gen));
    con.execute(QStringLiteral("analyze"));
    road.finish();
}

// The list as its first definition had it: every waiting row of every ticket, kept when its ticket
// is in production (open, not closed), with the ticket's product lines, the row's part and its
// planned quantity on open notes looked up row by row. The list's statement must give the same
// rows in the same order.
QString lookupListSql()
{
    return QStringLiteral(R"(
    with rows as (
        select 1 as kind, r.GZD, r.fintOrder, r.fintID, 'WorkBillDMGx'::varchar as tab, r.FstrGx as gx, r.fstrBj as bj,
               ''::varchar as machine, null::timestamp as starts, r.fstr1::varchar as memo,
               r.fdblCostQty as qty, r.fstrCostUnit as unit, r.fdblCostMoney as money, r.fbitFw, r.fbitPg
          from WorkBillDMGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
        union all
        select 2, r.GZD, r.fintOrder, r.fintID, 'WorkBillPGx', '印刷', r.fstrBj, r.Fstrjt, r.Fdatkgsj,
               r.fstr4::varchar, r.fdblCostQty, r.fstrCostUnit, r.fdblCostMoney, r.fbitFw, r.fbitPg
          from WorkBillPGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
        union all
        select 3, r.GZD, r.fintOrder, r.fintID, 'WorkbillGx', r.fstrGx, r.fstrBj, '', r.fdat1,
               r.fstrGxMemo1::varchar, coalesce(r.fdblCostQty, r.fdblProductQuantity),
               coalesce(r.fstrCostUnit, r.fstrproductUnit), r.fdblCostMoney, r.fbitFw, r.fbitPg
          from WorkbillGx r join WorkBillMaster m on m.GZD = r.GZD
         where coalesce(m.fbitIsCheck, 0) = 0 and coalesce(m.fbitbillzf, 0) = 0
    ), open_rows as (
        select r.*, scgl_process_row_key(r.tab, r.fintID) as srckey from rows r
         where (coalesce(r.fbitFw, 0) <> 0) = (trim(coalesce(:fw, '')) = '1')
           and coalesce(r.fbitPg, 0) = 0
           and (trim(coalesce(:gx, '')) = '' or trim(r.gx) = trim(:gx))
    )
    select o.GZD::varchar, o.gx::varchar, o.bj::varchar, o.machine::varchar, o.starts, null::timestamp,
           p.names::text, pt.spec::varchar, coalesce(pl.qty, 0)::numeric, p.due, o.memo::varchar,
           coalesce(o.money, 0)::numeric, t.fstrMakePerson::varchar, t.fdatMakeDate, t.fstrCustomerName::varchar,
           coalesce(o.qty, 0)::numeric, o.unit::varchar, t.fstrManualID::varchar, pt.mat::varchar, ''::varchar,
           p.style::varchar, o.tab, o.fintID, o.srckey
      from open_rows o
      join WorkBillMaster t on t.GZD = o.GZD
      left join lateral (
            select string_agg(w.fstrProductName, ',' order by w.fintOrder) as names,
                   (array_agg(w.fstrProductStyle order by w.fintOrder))[1] as style, min(w.fdatJhdate) as due
              from WorkbillProduct w
             where w.GZD = o.GZD) p on true
      left join lateral (
            select (array_agg(c.Fstr2 order by c.fintOrder, c.fintID))[1] as spec,
                   string_agg(nullif(trim(c.fstrMatNAME), ''), ',' order by c.fintOrder, c.fintID) as mat
              from WorkBillControlGx c
             where c.GZD = o.GZD and trim(c.fstrBj) = split_part(trim(coalesce(o.bj, '')), '-', 1)) pt on true
      left join lateral (
            select sum(coalesce(d.fdblPlanQuantity, 0)) as qty
              from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK
             where d.fstrSrcKey = o.srckey and coalesce(s.fbitIsCheck, 0) = 0) pl on true
     order by o.GZD, o.kind, o.bj, o.fintOrder, o.fintID)");
}

// The kinds and processes the checks ask the list for.
QList<QPair<QString, QString>> listAsks()
{
    return {{QString(), QStringLiteral("0")}, {QString(), QStringLiteral("1")}, {QStringLiteral("印刷"), QStringLiteral("0")},
            {QStringLiteral(" 装订"), QStringLiteral("0")}};
}

// Rows of the list that differ from the row-by-row definition, position by position, for each
// kind and process asked; true when none does.
bool sameAsLookups(db::Connection &con)
{
    bool same = true;
    for (const auto &[gx, fw] : listAsks()) {
        const QString sql = QStringLiteral("select count(*), count(a.n), count(b.n) from "
                                           "(select row_number() over () as n, l.* from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw) l) a "
                                           "full join (select row_number() over () as n, l.* from (%1) l) b on b.n = a.n "
                                           "where a.n is null or b.n is null or a is distinct from b")
                                .arg(lookupListSql());
        auto r = con.exec(sql, {{QStringLiteral("gx"), gx}, {QStringLiteral("fw"), fw}});
        r.next();
        const int differing = r.value(0).toInt();
        auto all = con.exec(QStringLiteral("select count(*) from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw)"),
                            {{QStringLiteral("gx"), gx}, {QStringLiteral("fw"), fw}});
        all.next();
        std::printf("postgres  check: process '%s', outsourced %s: %d rows, %d differing from the lookups\n",
                    qPrintable(gx), qPrintable(fw), all.value(0).toInt(), differing);
        same = same && differing == 0;
    }
    return same;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    DialogService::install(&dialogs);
    const int port = qEnvironmentVariableIntValue("TAVREL_TEST_PGPORT");
    if (port <= 0) {
        std::printf("postgres  skipped: set TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER\n");
        return 0;
    }
    const int tickets = bench::envCount("DISPATCH_BENCH_TICKETS", 5000, 100);
    const int finished = bench::envCount("DISPATCH_BENCH_FINISHED", 20000, 200);
    double sqlOnly = 1e18, open = 1e18, openInHouse = 1e18, generate = 1e18, save = 1e18;
    double pickerFirst = 0;
    std::vector<double> pickerOthers;
    int rows = 0, pickerRows = 0;
    bool same = false;
    double lookups = 1e18, setBased = 1e18;
    {
        bench::ScratchDatabase sdb(QStringLiteral("dispatch_bench"));
        if (!sdb.ready())
            return 1;
        db::Connection &con = sdb.connection();
        bench::timedFill(con, [tickets, finished](db::Connection &c) {
            fillFinished(c, finished);
            fillTickets(c, tickets);
        }, QStringLiteral("%1 tickets in production, %2 finished").arg(tickets).arg(finished));
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterProductionWindows();
        // The dispatch note's picker of undispatched rows, opened as the note's pull button opens
        // it and closed again: the first opening reads on a new server session.
        for (int r = 0; r <= Runs * 3; ++r) {
            QElapsedTimer t;
            t.start();
            auto *w = qobject_cast<TChoice_ArrangeWorkListingFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_ArrangeWorkListing1Frm")));
            w->FormShow();
            w->repaint();
            (r == 0 ? pickerFirst : pickerOthers.emplace_back()) = ms(t);
            pickerRows = w->listQuery()->recordCount();
            w->close();
            QApplication::processEvents();
        }
        for (int r = 0; r < Runs; ++r) {
            {
                QElapsedTimer t;
                t.start();
                auto q = con.exec(QStringLiteral("select * from SP_SCGL_Rpt_GetPgInfo(GxName => '', IsFw => '0')"));
                int n = 0;
                while (q.next())
                    ++n;
                sqlOnly = std::min(sqlOnly, ms(t));
            }
            TManu_ProduceBills_ByOrder_ListFrm list;
            QElapsedTimer t;
            t.start();
            list.FormShow(); // outsourced rows and the tree
            open = std::min(open, ms(t));
            list.RadioButton2->setChecked(true);
            t.restart();
            list.RadioClick(); // in-house rows and the tree
            openInHouse = std::min(openInHouse, ms(t));
            rows = list.listQuery()->recordCount();
            for (int i = 0; i < Lines; ++i)
                list.DBGridEh1->setTicked(i * 3, true);
            t.restart();
            list.GenerateClick(); // the note, its save and audit, the list again
            generate = std::min(generate, ms(t) - dialogs.saveMs);
            save = std::min(save, dialogs.saveMs);
            if (dialogs.savedNo.isEmpty())
                std::fprintf(stderr, "note not saved\n");
            // Un-audit, so the next run finds the rows again.
            auto *note = qobject_cast<TManu_Dispatching_DocuFrm *>(RegisteredWindowInstance(QStringLiteral("TManu_Dispatching_DocuFrm")));
            note->CheckActExecute();
        }
        // After the runs some rows are planned on the un-audited notes.
        same = sameAsLookups(con);
        // The two side by side, interleaved, on the same rows.
        const QVariantMap inHouse{{QStringLiteral("gx"), QString()}, {QStringLiteral("fw"), QStringLiteral("0")}};
        int n = 0;
        for (int r = 0; r < Runs; ++r) {
            lookups = std::min(lookups, bench::bestQueryMs(con, lookupListSql(), inHouse, 1, &n));
            setBased = std::min(setBased, bench::bestQueryMs(con, QStringLiteral("select * from SP_SCGL_Rpt_GetPgInfo(GxName => :gx, IsFw => :fw)"),
                                                             inHouse, 1, &n));
        }
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }
    std::sort(pickerOthers.begin(), pickerOthers.end());
    std::printf("postgres  undispatched-rows picker, %d rows: first %.2f ms, then min %.2f median %.2f ms\n", pickerRows,
                pickerFirst, pickerOthers.front(), pickerOthers[pickerOthers.size() / 2]);
    std::printf("postgres  scheduling list, outsourced rows of %d tickets, with tree:  %9.2f ms\n", tickets, open);
    std::printf("postgres  the in-house rows' statement alone:                          %9.2f ms\n", sqlOnly);
    std::printf("postgres  scheduling list, %d in-house rows, with tree:            %9.2f ms\n", rows, openInHouse);
    std::printf("postgres  generate a %d-line note (without its save, list again):  %9.2f ms\n", Lines, generate);
    std::printf("postgres  save and audit the %d-line note:                          %9.2f ms\n", Lines, save);
    std::printf("postgres  in-house rows, row-by-row look-ups / set-based:       %9.2f / %.2f ms\n", lookups, setBased);
    return same ? 0 : 1;
}

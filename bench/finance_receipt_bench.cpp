// Receipts on PostgreSQL: a customer with 2,000 open delivery notes among many notes of other
// customers (FINANCE_BENCH_NOTES, default 200,000). Times loading the customer's open items
// (the receipt window's queries: opening balance, advances, open delivery notes), writing a
// receipt of 2,000 lines that clears them with its two money lines, and auditing it through
// SP_CALC_SKD; the audit is taken back between runs. Prints the best of three runs. Needs a
// server: TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER.
#include "bench_postgres.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
// Fills a scratch database once, then repeats one cycle per run: load the open items, write a
// receipt that clears them, audit it, take the audit back. The list from loadItems goes straight
// into writeReceipt, and the receipt number ties the saved rows to the two calc calls. The order
// matters: the audit needs the committed receipt, and the next load needs the balances to be open
// again. Figures keeps the quickest time of each step.
const int Items = bench::scale(2000, 50);
const int Runs = bench::scale(3, 1);

// Times start at 1e18 ms so that the first std::min takes the measured value. rows is overwritten
// by each run, so the last one stays.
struct Figures
{
    double load = 1e18, write = 1e18, audit = 1e18, unaudit = 1e18;
    int rows = 0;
};

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Plain inserts with fixed keys, so this runs once on a fresh database.
void fill(db::Connection &con, int notes)
{
    // Other customers' notes, half of them still open, then the customer's 2,000 open notes.
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstr2, "
                               "fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3) "
                               "select 'H' || g, '已审核', 1, 'K' || (g % 500), '客户', '', "
                               "timestamp '2020-01-01' + g * interval '10 minutes', timestamp '2020-02-01' + g * interval '10 minutes', "
                               "100, case when g % 2 = 0 then 100 else 0 end, 100 from generate_series(1, %1) g").arg(notes));
    // Bill and both balance columns hold the same amount, so the open balance equals the bill: for
    // g = 10 it is 53 + 53 - 53 = 53. fdatJsdate rises with g, so loadItems returns N1, N2 and so
    // on.
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstr2, "
                               "fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3) "
                               "select 'N' || g, '已审核', 1, 'C1', '甲客户', 'Y' || g, "
                               "timestamp '2024-01-01' + g * interval '1 hour', timestamp '2024-02-01' + g * interval '1 hour', "
                               "50 + g % 7, 50 + g % 7, 50 + g % 7 from generate_series(1, %1) g").arg(Items));
    // A positive fdblbalancewai makes loadItems return an opening line of 1000 ahead of the notes.
    con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                               "values ('C1', '甲客户', 1000, 0, 1000, 1000)"));
    // The period may already exist; then only its flag and start date of receivables are set.
    // loadItems dates the opening balance from the row flagged here.
    con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fbitIsYSK, fdatYSK) "
                               "values ('202401', '2024-01-01', '2024-01-31', 1, '2024-01-01') on conflict (fstrPeriodID) do update "
                               "set fbitIsYSK = 1, fdatYSK = excluded.fdatYSK"));
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单')"));
    // The receipt is made and audited today: today's accounting period must exist.
    schema::ensureAccountPeriods(con, QDate::currentDate());
    // Comes last so that the planner's statistics cover all the rows above; otherwise the timed
    // queries could be planned on poor row estimates.
    con.execute(QStringLiteral("analyze"));
}

// One future receipt line. money is the original amount, balance the part still open, which the
// receipt pays in full. order is filled for delivery notes only.
struct Item
{
    QString kind, no, order;
    QVariant date, due;
    double money = 0, balance = 0;
};

// The receipt window's load of the open items on the delivery-note basis.
QList<Item> loadItems(db::Connection &con, const QString &customer)
{
    QList<Item> items;
    const QVariantMap c{{QStringLiteral("c"), customer}};
    // Without a flagged period this is a null variant, and the opening line then carries no date.
    const QVariant opening = [&] {
        auto r = con.exec(QStringLiteral("select fdatYSK from AccountPeriod where fbitIsYSK = 1"));
        return r.next() ? r.value(0) : QVariant();
    }();
    {
        // A null balance counts as 0 here, so such a customer gets no opening line.
        auto r = con.exec(QStringLiteral("select fdblQmsl, fdblbalancewai, fdblQmykp from CustomerINIT where fstrCustomerID = :c "
                                         "and coalesce(fdblbalancewai, 0) > 0"),
                          c);
        if (r.next())
            items << Item{QStringLiteral("期初应收"), QStringLiteral("QCYS"), QString(), opening, QDateTime::currentDateTime(),
                          r.value(0).toDouble() + r.value(2).toDouble(), r.value(1).toDouble()};
    }
    {
        // An advance's remainder is fdbl4, and its own date serves as the due date too. fill adds
        // no advances, so the first run finds none from it.
        auto r = con.exec(QStringLiteral("select SKD, fdatMakeDate, fdblBillMoney, fdbl4 as ye from SaleSettleMaster "
                                         "where fstrCustomerID = :c and fbitIsCheck = 1 and fbitFk = 1 and coalesce(fdbl4, 0) > 0 "
                                         "order by fdatMakeDate"),
                          c);
        while (r.next())
            items << Item{QStringLiteral("预收款"), r.value(0).toString(), QString(), r.value(1), r.value(1), r.value(2).toDouble(),
                          r.value(3).toDouble()};
    }
    // There is no coalesce here: a null in one of the three amounts makes the sum null, and the
    // note is left out. The columns are not in the order of Item's fields, so the indexes below
    // must change with this list.
    auto r = con.exec(QStringLiteral("select fstr2, CKD, fdatMakeDate, fdblBillMoney, (fdblwq2 + fdblwq3 - fdblBillMoney) as ye, "
                                     "fdatJsdate from OWarehouseMaster where fstrCustomerID = :c and fbitIsCheck = 1 "
                                     "and (fdblwq2 + fdblwq3 - fdblBillMoney) > 0 order by fdatJsdate"),
                      c);
    while (r.next())
        items << Item{QStringLiteral("送货单"), r.value(1).toString(), r.value(0).toString(), r.value(2), r.value(5),
                      r.value(3).toDouble(), r.value(4).toDouble()};
    return items;
}

// The receipt's save: header, one line per item clearing its balance, and the money lines, in
// one transaction.
void writeReceipt(db::Connection &con, const QString &no, const QList<Item> &items)
{
    // With 2,000 notes the bills add up to 106,000, and the opening 1,000 makes the total 107,000.
    double total = 0;
    for (const Item &i : items)
        total += i.balance;
    db::Transaction tx(con);
    // The customer is fixed as C1, so the items must be C1's. fbitFk and fdbl4 are written as 0,
    // which keeps the receipt as saved out of the advances query.
    con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstr1, fbitFk, "
                               "fdbl1, fdbl3, fdbl4, fdblRMBHL, fdblBillMoney, fstrMakePerson, fdatMakeDate) "
                               "values (:no, '客户', 'C1', '甲客户', '未定', 0, :m, 0, 0, 1, :m, 'bench', localtimestamp(0))"),
                {{QStringLiteral("no"), no}, {QStringLiteral("m"), total}});
    int order = 0;
    // :b is bound to both the balance and the amount paid, so each line clears its item
    // completely. Each item costs one statement, and this loop grows with the item count.
    for (const Item &i : items)
        con.execute(QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fstrDdId, fdatBillDate, "
                                   "fdblBillMoney, fdblBalanceMoney, fdblSkMoney, fDatGathering) "
                                   "values (:no, :o, :k, :s, :dd, :d, :m, :b, :b, :due)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("k"), i.kind},
                     {QStringLiteral("s"), i.no},
                     {QStringLiteral("dd"), i.order},
                     {QStringLiteral("d"), i.date},
                     {QStringLiteral("m"), i.money},
                     {QStringLiteral("b"), i.balance},
                     {QStringLiteral("due"), i.due}});
    // The two money lines must add up to the header's total: 1,000 in cash and the rest by
    // transfer, 106,000 of 107,000. The total must therefore exceed 1,000.
    con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, "
                               "fstrMakePerson) values (:no, localtimestamp(0), '甲客户', '现金', '', '', 1000, 'bench'), "
                               "(:no, localtimestamp(0), '甲客户', '电汇', '工商银行', '', :rest, 'bench')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("rest"), total - 1000}});
    // Committed before calc opens its own transaction, and inside the timed write.
    tx.commit();
}

// Audits when on is true and takes the audit back when false. Returns the code and text joined by
// a bar, so code 0 with an empty text gives "0|"; no row at all gives "-".
QString calc(db::Connection &con, const QString &no, bool on)
{
    db::Transaction tx(con);
    auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_SKD(:f, :p, :no, 'bench', localtimestamp(0))"),
                      {{QStringLiteral("f"), on ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("p"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))},
                       {QStringLiteral("no"), no}});
    QString answer = r.next() ? QStringLiteral("%1|%2").arg(r.value(0).toInt()).arg(r.value(1).toString()) : QStringLiteral("-");
    // Commits whatever the function answered; run only reports an answer other than "0|".
    tx.commit();
    return answer;
}

Figures run(db::Connection &con)
{
    Figures f;
    for (int run = 0; run < Runs; ++run) {
        // Receipts stay in the tables after their audit is taken back, so each run needs a new
        // number: SKD202412000001, then SKD202412000002.
        const QString no = QStringLiteral("SKD20241200000%1").arg(run + 1);
        QElapsedTimer t;
        t.start();
        const QList<Item> items = loadItems(con, QStringLiteral("C1"));
        f.load = std::min(f.load, ms(t));
        f.rows = int(items.size());
        t.restart();
        writeReceipt(con, no, items);
        f.write = std::min(f.write, ms(t));
        t.restart();
        const QString audited = calc(con, no, true);
        f.audit = std::min(f.audit, ms(t));
        // Checked after the time is taken. A wrong answer goes to stderr and the run continues
        // with its time kept, so the figures count only when stderr is empty.
        if (audited != QLatin1String("0|"))
            std::fprintf(stderr, "audit answered %s\n", qPrintable(audited));
        t.restart();
        // Part of the cycle as well as a figure: it reopens the items for the next run's load.
        const QString back = calc(con, no, false);
        f.unaudit = std::min(f.unaudit, ms(t));
        if (back != QLatin1String("0|"))
            std::fprintf(stderr, "un-audit answered %s\n", qPrintable(back));
    }
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // No server counts as a skip with exit code 0, while a scratch database that isn't ready exits
    // with 1.
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int notes = bench::envCount("FINANCE_BENCH_NOTES", 200000, 500);
    bench::ScratchDatabase scratch(QStringLiteral("finance_bench"));
    if (!scratch.ready())
        return 1;
    // A reference obtained from scratch, which must stay alive until the last query.
    db::Connection &con = scratch.connection();
    fill(con, notes);
    const Figures f = run(con);
    // The row count includes the opening line, so 2,000 notes give 2,001 rows; the note count adds
    // C1's notes to the other customers'.
    std::printf("postgres  open items loaded (%d rows of %d notes):   %9.2f ms\n", f.rows, notes + Items, f.load);
    std::printf("postgres  receipt of %d lines and 2 money lines written: %9.2f ms\n", f.rows, f.write);
    std::printf("postgres  receipt audited (SP_CALC_SKD):             %9.2f ms\n", f.audit);
    std::printf("postgres  receipt un-audited:                        %9.2f ms\n", f.unaudit);
    return 0;
}

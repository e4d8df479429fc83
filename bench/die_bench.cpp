// Dies on PostgreSQL (TAVREL_TEST_PGPORT names the server): 50,000 dies of 100 customers, each
// with a 2 KB drawing. Opens the die list window and narrows it by size and by category, runs the
// job ticket die panel's searches (class, class and number, size) and proposes a customer's next
// number; beside them, reading every row with its drawing, which the list never does. Prints the
// best of five runs of each.
#include "bench_postgres.h"
#include "core/CommonSql.h"
#include "jobticket/Manu_TicketDie_Rules.h"
#include "masterdata/BaseData_KnifeModel.h"
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include "platform/data/Query.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <functional>

namespace {
// The seed deals the dies out evenly, so 50,000 dies give each of the 100 customers 500.
const int Dies = bench::scale(50000, 500);
constexpr int Customers = 100;
const int Runs = bench::scale(5, 1);

// The remainder of n picks the customer and the quotient the running number: n = 4217 gives
// KH0017-0043 with class 客户17 and size 317*97. The drawing is an md5 text of 32 hex digits
// repeated 128 times, thus 4,096 digits or 2,048 bytes, and differs from die to die.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral(
                    "insert into Dminfo (Dmid, fstrType, fstrGA, fstr1, fstrSupplyName, fstrlength, fstrMemo, fstrwidth, "
                    "fImgAttach, fstr2) select 'KH' || lpad(cast(n % :c as text), 4, '0') || '-' || "
                    "lpad(cast(n / :c + 1 as text), 4, '0'), '刀版', '客户' || (n % :c), 'KH' || lpad(cast(n % :c as text), 4, '0'), "
                    "'彩盒' || n, (100 + n % 400) || '*' || (80 + n % 300), '备注' || n, 'D' || n || '.ai', "
                    "decode(repeat(md5(cast(n as text)), 128), 'hex'), '副' from generate_series(0, cast(:n as integer) - 1) n"),
                {{QStringLiteral("c"), Customers}, {QStringLiteral("n"), Dies}});
    con.execute(QStringLiteral("analyze"));
}

// Measures in nanoseconds and converts at the end, so short searches keep their fraction. The -1
// marks that no run has been taken yet.
double best(const std::function<void()> &f)
{
    qint64 b = -1;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        const qint64 ns = t.nsecsElapsed();
        b = b < 0 ? ns : std::min(b, ns);
    }
    return b / 1e6;
}

// Makes a new query on every call, so a timing holds setup, execution and counting. The parameter
// names must be those used in the SQL.
int rows(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    db::Query q(&con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.recordCount();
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
    bench::ScratchDatabase sdb(QStringLiteral("tavrel_die_bench"));
    if (!sdb.ready())
        return 1;
    // Only a reference: the scratch database owns the connection and has to outlive every window
    // and query below.
    db::Connection &con = sdb.connection();
    seed(con);
    SetCommonConnection(&con);

    int listed = 0;
    // The list is built and deleted inside the step, so each run loads it anew.
    const double open = best([&] {
        auto *list = new TBaseData_KnifeModel_ListFrm;
        list->show();
        listed = list->DmInfoQry->recordCount();
        delete list;
    });
    std::printf("die list opened (%d dies, no drawings)        best %8.2f ms\n", listed, open);

    auto *list = new TBaseData_KnifeModel_ListFrm;
    list->show();
    int bySize = 0;
    // The count is taken while the box still holds 300. Clearing the box belongs to the step, so
    // the time covers both changes and the next run starts from the full list again.
    const double size = best([&] {
        list->SizeEdt->setText(QStringLiteral("300"));
        bySize = list->DmInfoQry->recordCount();
        list->SizeEdt->clear();
    });
    std::printf("die list: size box \"300\" (%d dies), then empty  best %8.2f ms\n", bySize, size);
    delete list;

    // Customers run from 0 to 99, so 客户17 is the start of one class name only, that of 500 dies at
    // full size.
    const QVariantMap classParams{{QStringLiteral("ga"), dies::LikePattern(QStringLiteral("客户17"))}};
    int byClass = 0;
    const double cls = best([&] { byClass = rows(con, jobticket::DiePanelClassSql(), classParams); });
    std::printf("die panel: class \"客户17\" (%d dies)              best %8.2f ms\n", byClass, cls);
    // Starts as a copy of the class parameters, as the number search needs both values. At full
    // size the numbers 0400 to 0499 contain "-04", which makes 100 of the 500 dies of this class.
    QVariantMap numberParams = classParams;
    numberParams.insert(QStringLiteral("dmid"), dies::LikePattern(QStringLiteral("-04")));
    int byNumber = 0;
    const double num = best([&] { byNumber = rows(con, jobticket::DiePanelNumberSql(), numberParams); });
    std::printf("die panel: class and number \"-04\" (%d dies)     best %8.2f ms\n", byNumber, num);
    int bySize2 = 0;
    // The seed writes an asterisk between length and width, so "250*" stands for length 250.
    // Lengths repeat every 400 dies, which gives 125 such dies among 50,000.
    const double psize = best([&] {
        bySize2 = rows(con, jobticket::DiePanelSizeSql(), {{QStringLiteral("size"), dies::LikePattern(QStringLiteral("250*"))}});
    });
    std::printf("die panel: size \"250*\" (%d dies)                 best %8.2f ms\n", bySize2, psize);
    QString next;
    // The seed gave this customer numbers up to KH0042-0500 at full size, so the proposal has 500
    // existing dies to look past.
    const double propose = best([&] { next = dies::NextDieNumber(con, QStringLiteral("KH0042"), nullptr); });
    std::printf("next number of a customer with %d dies (%s) best %8.2f ms\n", Dies / Customers, qPrintable(next), propose);
    int all = 0;
    // Here select * carries the drawings along, about 100 MB for 50,000 rows of 2,048 bytes.
    const double withDrawings = best([&] { all = rows(con, QStringLiteral("select * from Dminfo"), {}); });
    std::printf("for comparison: every row with its drawing (%d)  best %8.2f ms\n", all, withDrawings);
    SetCommonConnection(nullptr);
    return 0;
}

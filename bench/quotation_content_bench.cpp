// The quotation content editor on PostgreSQL (TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT,
// TAVREL_TEST_PGUSER name the server): saving a part whose 200 process rows are repriced in the
// save's transaction, and OK over a line of 10 parts and 200 rows (the row checks, the summary and
// the totals). Prints the best of five runs and the statements sent.
#include "bench/bench_postgres.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "programs/DemoCompany.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Parts = 10;
constexpr int Rows = 200;
const int Runs = bench::scale(5, 1);
const QString Bill = QStringLiteral("BGJ209901000001");

// Puts the bill's content back to a known state: ten parts, and 200 process rows that either all
// belong to 部件0 or go round the parts by r % 10, 20 to each (r = 3, 13, 23 and on for 部件3).
void seed(db::Connection &con, bool allOnOnePart)
{
    // run seeds the same bill twice; without these deletes the second seeding would add to the
    // first and leave 400 process rows.
    con.execute(QStringLiteral("delete from BJDControlGx where BGJ = :b"), {{"b", Bill}});
    con.execute(QStringLiteral("delete from BJDYqGx where BGJ = :b"), {{"b", Bill}});
    for (int p = 0; p < Parts; ++p)
        con.execute(QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fbit1, fstr5, fdbl3, fdblYsQty1, fdblYsQty2, "
                                   "fdblYsQty3, fdblMatQty7, fdblMatQty6, fdblMatQty5, fdblMatQty3, fdblMatQty4, fdblMatQty1, "
                                   "fdblMatQty2, Fdbl1, fdblYsQty4, fdbl5) "
                                   "values (:b, '1', :n, 1, '双面', 1000, 4, 0, 1000, 1, 2, 500, 787, 1092, 37, 52, 1, 2, 100)"),
                    {{"b", Bill}, {"n", QStringLiteral("部件%1").arg(p)}});
    for (int r = 0; r < Rows; ++r)
        con.execute(QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fdblQty, fdblMoney) "
                                   "values (:b, '1', :o, :n, '版材', 'CTP版', '按色数*付数', 4, 300)"),
                    {{"b", Bill}, {"o", r + 1}, {"n", QStringLiteral("部件%1-双面").arg(allOnOnePart ? 0 : r % Parts)}});
}

// Leaves only the named part ticked, and calls SelectPart once at the end, when no tick of an
// earlier part is left.
void tick(TMarket_QuotationContent_DocuFrm &e, const QString &part)
{
    for (int i = 0; i < e.CheckListBox1->count(); ++i)
        e.CheckListBox1->item(i)->setCheckState(e.CheckListBox1->item(i)->text() == part ? Qt::Checked : Qt::Unchecked);
    e.SelectPart();
}

void report(const char *what, qint64 best, quint64 statements)
{
    std::printf("%-44s %8.1f ms  %llu statements\n", what, double(best) / 1e6, static_cast<unsigned long long>(statements));
}

void run(db::Connection &con)
{
    schema::loadDemo(con, plant::RunDemoAudit, plant::RaiseCountersBeforeDraws);
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginDate = QDate::currentDate();
    con.execute(QStringLiteral("insert into BGJMaster (BGJ, fstr4, fstrCustomerID) values (:b, '未定', 'KH0001')"), {{"b", Bill}});
    con.execute(QStringLiteral("insert into BGJDetail (BGJ, fintOrder, fstrProductName, fdblProductQuantity) values (:b, 1, '画册', 1000)"),
                {{"b", Bill}});
    TMarket_QuotationContent_DocuFrm e;
    e.QuoteBillNo = Bill;
    e.QuoteLineNo = QStringLiteral("1");
    e.QuoteCustomerId = QStringLiteral("KH0001");
    e.LineQuantity = 1000;
    e.LineUnit = QStringLiteral("本");

    qint64 best = INT64_MAX;
    quint64 statements = 0;
    seed(con, true);
    e.show();
    for (int run = 0; run < Runs; ++run) {
        // Selecting the part and changing the colours come before the counter and the timer are
        // read, so only SavePart is measured.
        tick(e, QStringLiteral("部件0"));
        // Other colours each run: every row is priced anew and written.
        e.YsColorEdt->setText(QString::number(4 + run % 2 + (run == 0 ? 1 : 0)));
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        e.SavePart();
        best = std::min(best, t.nsecsElapsed());
        // Overwritten in each run: the printed count is that of the last run, while the time is
        // the best of all runs.
        statements = con.statementCount() - before;
    }
    // Hidden before its rows are replaced underneath it; the next loop shows it again for each
    // run.
    e.hide();
    report("part save repricing 200 rows", best, statements);

    // Without this reset the minimum of the part saves could carry over into the second figure.
    best = INT64_MAX;
    seed(con, false);
    for (int run = 0; run < Runs; ++run) {
        // An accepted OK closes the dialog, so each run shows it again, ahead of the timer so that
        // opening it is not counted.
        e.show();
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        e.Confirm();
        best = std::min(best, t.nsecsElapsed());
        statements = con.statementCount() - before;
        // Tells a refused OK from a finished one, as the time alone would not show the difference.
        if (e.result() != QDialog::Accepted)
            std::fprintf(stderr, "OK refused\n");
    }
    report("OK of 10 parts and 200 rows", best, statements);
    SetCommonConnection(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    // Nothing here runs without PostgreSQL, so a missing server ends the program with 1.
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 1;
    }
    bench::ScratchDatabase db(QStringLiteral("tavrel_quotation_content_bench"));
    if (!db.ready())
        return 1;
    run(db.connection());
    return 0;
}

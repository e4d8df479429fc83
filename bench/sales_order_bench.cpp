// The sales documents on PostgreSQL (TAVREL_TEST_PGPORT names the server): saving a sales order
// of 200 lines through the order window (lines, staged content binding, header) without the
// audit; saving a quotation of 200 lines (without the audit); repricing a stored quotation line of
// 10 parts and 200 process rows for another quantity as the quotation's amount box does (reading
// the line, the price list and pricing). Prints the best of five runs and the statements sent.
#include "bench_scale.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "programs/DemoCompany.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "core/costing/PriceListLoader.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Measures saving and repricing of sales documents in a scratch database that main creates and
// drops. run migrates the schema, sets the shared connection and login values, and times order
// saves; runQuotation then builds on that same state, adds the demo company and times quotation
// saves and the repricing. Both fill their lines through fillLines and leave that work outside the
// clock. Statement counts are differences of the connection's running counter, taken around the
// measured call.
constexpr int Lines = 200;
// Rounds per measurement; the smallest time of these is printed.
const int Runs = bench::scale(5, 1);

// Fills Lines lines of a new bill from its first (empty) line on, each in edit state.
template<class Fill>
void fillLines(db::DataSet &d, Fill fill)
{
    // The index i and the record position have to agree, so filling starts from the first record.
    d.first();
    for (int i = 0; i < Lines; ++i) {
        // A new bill brings one empty line: i = 0 moves to it and edits it, while i = 1 to 199
        // append, which ends at exactly 200 lines with no blank one left over.
        if (i >= d.recordCount())
            d.append();
        else
            d.moveTo(i);
        // After an append the set is already editing; after moveTo it may be merely browsing, and
        // the field values need edit state.
        if (!d.isEditing())
            d.edit();
        fill(i);
        // Each line is posted before the next step, so recordCount already includes it when the
        // next index is compared.
        d.post();
    }
}

// Has to come before runQuotation, which relies on the schema, shared connection, edition and
// login set here.
void run(db::Connection &con)
{
    schema::migrate(con);
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney) values ('B1', '基准客户', 100000);\n"));
    SetCommonConnection(&con);
    SetEdition(Edition::Full);
    LoginUserName = QStringLiteral("bench");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    qint64 best = INT64_MAX;
    int statements = 0;
    // Constructed after the shared connection is set, since it receives none itself, and reused
    // for each round so that building it is not measured.
    TMarket_Order_DocuFrm w;
    for (int run = 0; run < Runs; ++run) {
        db::DataSet &m = *w.master();
        db::DataSet &d = *w.detail();
        m.append();
        w.TakeCustomer(QStringLiteral("B1"));
        m.setValue(QStringLiteral("fstr3"), QStringLiteral("张三"));
        m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("现结"));
        m.setValue(QStringLiteral("fdatJhDate"), QDateTime(LoginDate.addDays(10), QTime(10, 0)));
        // The fill runs on the current line in edit state and must not post it; fillLines does
        // that afterwards.
        fillLines(d, [&](int i) {
            d.setValue(QStringLiteral("FstrproductId"), QStringLiteral("P%1").arg(i));
            d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("印件%1").arg(i));
            d.setValue(QStringLiteral("fdblsl"), 17.0);
            // Quantities run from 1000 to 1199, so no two lines carry the same amount.
            d.setValue(QStringLiteral("fstrPrintQuantity"), 1000.0 + i);
            d.setValue(QStringLiteral("fdblPrintPrice"), 0.35);
            // Called once the line's inputs are set and while it is still in edit state, before
            // fillLines posts it.
            w.RecalcLine(false);
        });
        // The counter is read before the clock starts, so preparing the bill adds neither time nor
        // statements to the result.
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        const bool ok = m.post();
        // The time is taken before the result is looked at, which keeps the error path out of it.
        const qint64 ns = t.nsecsElapsed();
        if (!ok) {
            std::fprintf(stderr, "save refused\n");
            return;
        }
        best = std::min(best, ns);
        // This is the count of the latest round, not necessarily of the fastest one.
        statements = int(con.statementCount() - before);
    }
    // Turns off buffering so that a result line is out at once, even if a later step ends the
    // process. C asks for this call before other use of the stream, hence its place ahead of the
    // first printf.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("postgres: save of a %d-line sales order: best %.2f ms of %d runs, %d statements\n", Lines,
                double(best) / 1e6, Runs, statements);
}

void runQuotation(db::Connection &con)
{
    // Runs on the database that already holds the saved orders. The customer KH0001 used below is
    // not inserted here and has to come with the demo data.
    schema::loadDemo(con, plant::RunDemoAudit, plant::RaiseCountersBeforeDraws);
    qint64 best = INT64_MAX;
    int statements = 0;
    TMarket_Quotation_DocuFrm w;
    for (int run = 0; run < Runs; ++run) {
        db::DataSet &m = *w.master();
        db::DataSet &d = *w.detail();
        m.append();
        w.TakeCustomer(QStringLiteral("KH0001"));
        fillLines(d, [&](int i) {
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("印件%1").arg(i));
            d.setValue(QStringLiteral("fdblProductQuantity"), 1000.0 + i);
            d.setValue(QStringLiteral("fdblProductPrice"), 0.35);
            // The amount is written directly, with no recalculation call as in the order: 350 for
            // the first line, 419.65 for the last.
            d.setValue(QStringLiteral("fdblProductMonney"), 0.35 * (1000 + i));
        });
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        const bool ok = m.post();
        const qint64 ns = t.nsecsElapsed();
        // A true result is not enough here; the header must also have left edit state before the
        // round counts as saved.
        if (!ok || m.state() != db::DataSet::State::Browse) {
            std::fprintf(stderr, "quotation save refused\n");
            return;
        }
        best = std::min(best, ns);
        statements = int(con.statementCount() - before);
    }
    std::printf("postgres: save of a %d-line quotation: best %.2f ms of %d runs, %d statements\n", Lines,
                double(best) / 1e6, Runs, statements);

    // A line of 10 parts with 20 process rows each, over the demo price items.
    const QString bill = QStringLiteral("BGJBENCH0000001");
    // Process, style and calculation text of a row, in the order in which the insert below binds
    // them to fstrGx, FstrStyle and fstr1.
    const char *items[][3] = {{"印刷", "四色印刷", "按起印价+千印*(色数+专色*2)"}, {"覆膜", "光膜", "按印张面积"},
                              {"模切", "模切", "按印张数量"}, {"糊盒", "糊盒", "按产品数量(分级)"},
                              {"烫金", "烫金", "按印张数量(分级)"}};
    // Parts and process rows are written straight to their tables, and no header row is stored for
    // this bill. The part name fstrBj ties a process row to its part, so both inserts bind the
    // same string.
    for (int p = 0; p < 10; ++p) {
        const QString part = QStringLiteral("部件%1").arg(p);
        con.execute(QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fdblYsQty3, Fdbl2, fdblYsQty1, Fdbl1, "
                                   "fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty7, fdblMatQty6, fdblMatQty5, fdbl5) "
                                   "values (:b, '1', :p, 2600, 100, 4, 1, 1, 52, 37, 2, 2, 1350, 1890)"),
                    {{QStringLiteral("b"), bill}, {QStringLiteral("p"), part}});
        for (int r = 0; r < 20; ++r) {
            // Twenty rows over five items give each item four times per part.
            const auto &it = items[r % 5];
            con.execute(QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1) "
                                       "values (:b, '1', :o, :p, :g, :s, :m)"),
                        {{QStringLiteral("b"), bill}, {QStringLiteral("o"), p * 20 + r + 1}, {QStringLiteral("p"), part},
                         {QStringLiteral("g"), QString::fromUtf8(it[0])}, {QStringLiteral("s"), QString::fromUtf8(it[1])},
                         {QStringLiteral("m"), QString::fromUtf8(it[2])}});
        }
    }
    // best still holds the quotation save and would otherwise win against slower repricings.
    best = INT64_MAX;
    double total = 0;
    for (int run = 0; run < Runs; ++run) {
        const quint64 before = con.statementCount();
        QElapsedTimer t;
        t.start();
        const costing::RepricingInput in = sales::LoadQuoteLineForRepricing(con, bill, 1, QStringLiteral("KH0001"), 5000);
        // The price list is loaded again in each round, so its reading belongs to both the time
        // and the statement count.
        const costing::RepricingResult r =
            costing::RecalcQuotation(in, 10000, costing::LoadPriceList(con), sales::QuoteCostingOptions());
        best = std::min(best, t.nsecsElapsed());
        // Kept for the printed line, where a changed total shows that the pricing result itself
        // has moved.
        total = r.total;
        statements = int(con.statementCount() - before);
    }
    std::printf("postgres: repricing a line of 10 parts and 200 process rows: best %.2f ms of %d runs, %d statements "
                "(total %.2f)\n",
                double(best) / 1e6, Runs, statements, total);
}
} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt chooses its platform; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    // Without a port the program stops here with status 1, before it contacts a server.
    if (qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        std::fprintf(stderr, "sales orders are full-edition only: set TAVREL_TEST_PGPORT\n");
        return 1;
    }
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = QStringLiteral("postgres");
    // Stays connected to the postgres database throughout, because a database cannot be dropped
    // from a session inside it.
    db::Connection admin;
    if (!admin.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(admin.lastError()));
        return 1;
    }
    const QString name = QStringLiteral("tavrel_sales_order_bench");
    admin.execute(QStringLiteral("drop database if exists ") + name);
    admin.execute(QStringLiteral("create database ") + name);
    {
        // Scoped so that its session ends before the final drop, which PostgreSQL would refuse
        // while one is open.
        db::Connection pg;
        ps.database = name;
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run(pg);
        runQuotation(pg);
        // Cleared here and not in run, because runQuotation still needs the shared connection;
        // this also covers an early return from either of them.
        SetCommonConnection(nullptr);
    }
    admin.execute(QStringLiteral("drop database if exists ") + name);
    return 0;
}

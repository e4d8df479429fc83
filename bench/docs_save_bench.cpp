// Saving a bill of 200 lines through the document component, as a new bill and as an edit of
// every line, on SQLite and (when TAVREL_TEST_PGPORT names a server) PostgreSQL, each on the
// migrated schema the component reads beside the bill (its approvals). Prints the best of five
// runs of each and the statements one save sends.
#include "bench_postgres.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr int Lines = 200;
const int Runs = bench::scale(5, 1);

// Dropping both tables first lets each run insert the same bill number again; a bill left from the
// run before would collide on the primary key.
void createTables(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // SQLite gets real and text where PostgreSQL gets numeric(18,4) and timestamp(0); the two
    // names fill the placeholders of the create statements below.
    const QString num = pg ? QStringLiteral("numeric(18,4)") : QStringLiteral("real");
    const QString ts = pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text");
    con.execute(QStringLiteral("drop table if exists BenchBillMaster"));
    con.execute(QStringLiteral("drop table if exists BenchBillDetail"));
    con.execute(QStringLiteral("create table BenchBillMaster (BBD varchar(15) not null primary key, fstrCustomerName varchar(50), "
                               "fbitIsCheck smallint default 0, fdatMakeDate %1)").arg(ts));
    // The key pairs the bill with fintOrder, so two lines of one bill can't share a number; run()
    // numbers them 1 to 200.
    con.execute(QStringLiteral("create table BenchBillDetail (BBD varchar(15) not null, fintOrder integer not null, "
                               "fstrProductID varchar(20), fstrProductName varchar(60), fdblQuantity %1, fdblPrice %1, "
                               "fdblMoney %1, fdatNeed %2, fstrMemo varchar(100), primary key (BBD, fintOrder))")
                    .arg(num, ts));
}

struct Result
{
    // The times start at the largest value so that the first run replaces them through std::min.
    // The statement counts are simply overwritten, so they come from the last run.
    qint64 insertNs = INT64_MAX, editNs = INT64_MAX;
    int insertStatements = 0, editStatements = 0;
};

// Each round builds fresh tables and a fresh component, then times the insert and the edit of the
// same bill separately. The data sources and the grid are declared outside the loop and outlive
// each round's component.
Result run(db::Connection &con)
{
    Result res;
    TDataSource ms, ds;
    widgets::DataGrid grid;
    for (int run = 0; run < Runs; ++run) {
        createTables(con);
        TMasterDetailDataSet md;
        md.MDataSource = &ms;
        md.DDataSource = &ds;
        md.DBGridEh = &grid;
        md.Connection = &con;
        md.KeyField = QStringLiteral("BBD");
        md.MasterTableName = QStringLiteral("BenchBillMaster");
        md.TableStructor = {QStringLiteral("CREATE TABLE #BenchBillDetail (BBD varchar(15))")};
        md.CheckField.CheckField = QStringLiteral("fbitIsCheck");
        md.CheckField.CheckFieldActive = true;
        // Called once the tables exist and the properties above are set; the two queries are
        // fetched after it.
        md.Loaded();
        db::DataSet &m = *md.masterQuery();
        db::DataSet &d = *md.detailQuery();

        QElapsedTimer t;
        // The clock starts here, so creating the tables and setting up the component are not
        // counted.
        t.start();
        m.append();
        m.setValue(QStringLiteral("BBD"), QStringLiteral("BBD202612000001"));
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("客户"));
        m.setValue(QStringLiteral("fdatMakeDate"), QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
        for (int i = 1; i <= Lines; ++i) {
            // The lines are entered while the master row is still being inserted, and BBD is not
            // set on them here although the table requires it.
            d.append();
            d.setValue(QStringLiteral("fintOrder"), i);
            d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("P%1").arg(i));
            d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("产品名称 %1").arg(i));
            d.setValue(QStringLiteral("fdblQuantity"), 10.0 + i);
            d.setValue(QStringLiteral("fdblPrice"), 1.25);
            d.setValue(QStringLiteral("fdblMoney"), (10.0 + i) * 1.25);
            d.setValue(QStringLiteral("fdatNeed"), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
            d.post();
        }
        m.post();
        res.insertNs = std::min(res.insertNs, t.nsecsElapsed());
        // Read before the edit below, whose save has a count of its own.
        res.insertStatements = md.lastSaveStatements();

        t.restart();
        m.edit();
        for (int r = 0; r < d.recordCount(); ++r) {
            d.moveTo(r);
            d.edit();
            // r counts from 0 and the insert used 10 + i with i from 1, so row 0 goes from 11 to
            // 20 and row 199 from 210 to 219: every line really changes.
            d.setValue(QStringLiteral("fdblQuantity"), 20.0 + r);
            d.post();
        }
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("客户二"));
        m.post();
        res.editNs = std::min(res.editNs, t.nsecsElapsed());
        res.editStatements = md.lastSaveStatements();
        // Checked after the time is taken; a wrong count is printed to stderr and does not change
        // the exit code.
        if (d.recordCount() != Lines)
            std::fprintf(stderr, "wrong line count %d\n", d.recordCount());
    }
    return res;
}

void report(const char *engine, const Result &r)
{
    std::printf("%-10s insert of %d lines: %8.2f ms, %d statements per save\n", engine, Lines, r.insertNs / 1e6,
                r.insertStatements);
    std::printf("%-10s edit of %d lines:   %8.2f ms, %d statements per save\n", engine, Lines, r.editNs / 1e6,
                r.editStatements);
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when QApplication is constructed, so this has to come first; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared outside the block below, so the connection is destroyed before the directory and
    // its database file are removed.
    QTemporaryDir dir;
    {
        db::Connection con;
        db::ConnectionSettings s;
        s.dialect = db::Dialect::SQLite;
        s.database = dir.filePath(QStringLiteral("bench.db"));
        if (!con.open(s))
            return 1;
        schema::migrate(con);
        report("sqlite", run(con));
    }
    // Without a server the SQLite figures stand alone and the program still returns 0; a scratch
    // database that isn't ready returns 1.
    if (bench::haveTestServer()) {
        bench::ScratchDatabase scratch(QStringLiteral("docs_save_bench"));
        if (!scratch.ready())
            return 1;
        report("postgres", run(scratch.connection()));
    } else {
        bench::reportNoServer();
    }
    return 0;
}

/*
 * Runs TWexADOQuery and TWexDataSource against a small scratch table to pin down how a refresh
 * finds its row again, what it reports when it cannot, and how a grid's drop-down opens its list
 * through the same query class. The queries are given no connection of their own, so each test
 * first installs the scratch connection as the common one, then fills the table, then opens. Rows
 * are changed through the connection behind the open query's back, and the refresh has to pick the
 * change up. Results are read from three places: the returned WexResult, the found flag and the
 * last log status.
 */
#include "core/CommonSql.h"
#include "core/WexQuery.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/OptionQuery.h"
#include "platform/widgets/SelectOption.h"
#include "platform/widgets/UiErrors.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using testsupport::ScratchDb;

namespace {
// Declare it after the scratch database and before any query: locals are destroyed in reverse
// order, so queries go first, then the common connection is cleared, then the database goes.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// The tests count on exactly these four rows: 4 becomes 5 after one insert and 4 again after one
// delete.
void makeTable(db::Connection &con)
{
    con.execute(QStringLiteral("create table wex_t (fstrCode varchar(10) primary key, fstrName varchar(20))"));
    for (const char *c : {"A", "B", "C", "D"})
        con.execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values (:c, :n)"),
                    {{QStringLiteral("c"), QString::fromLatin1(c)}, {QStringLiteral("n"), QStringLiteral("名") + QString::fromLatin1(c)}});
}
} // namespace

class WexQueryTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot once for each row added here, and every run builds its own database
    // and table.
    void refreshReturnsToTheKey_data() { testsupport::addEngineRows(); }
    void refreshReturnsToTheKey()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t order by fstrCode"));
        q.setWexSQLOption({QStringLiteral("wex_t"), QStringLiteral("fstrCode"), QString()});
        q.open();
        QVERIFY(q.locate(QStringLiteral("fstrCode"), QStringLiteral("C")));

        // A row added before the key row moves it down; the refresh follows it and sees the new row.
        sdb.con().execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values ('AA', 'x')"));
        bool found = false;
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found);
        // C was the third row and is now the fourth (A, AA, B, C, D). Going back to row number 3
        // would land on B, so this value proves the return goes by key.
        QCOMPARE(q.value(QStringLiteral("fstrCode")).toString(), QStringLiteral("C"));
        QCOMPARE(q.recordCount(), 5);
        QCOMPARE(q.lastLogStatus(), QStringLiteral("FreshDataSucess"));

        // The key row deleted meanwhile: reopened, not found, left where the reopen put it.
        sdb.con().execute(QStringLiteral("delete from wex_t where fstrCode = 'C'"));
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(!found);
        QCOMPARE(q.recordCount(), 4);
        // The remaining rows are A, AA, B, D, and the reopen leaves the query on A.
        QCOMPARE(q.recNo(), 1);

        // Through the data source.
        TWexDataSource src;
        src.setDataSet(&q);
        q.locate(QStringLiteral("fstrCode"), QStringLiteral("D"));
        found = false;
        QCOMPARE(src.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found);
        // D is the last row while a bare reopen stops at the first, so the position must come from
        // the key search.
        QCOMPARE(q.value(QStringLiteral("fstrCode")).toString(), QStringLiteral("D"));
        QCOMPARE(src.LogSQL(WexLogFile, q.sql(), QStringLiteral("Sucess")), WexResult::Ok);
    }

    void withoutKeyOnlyReopens_data() { testsupport::addEngineRows(); }
    void withoutKeyOnlyReopens()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t order by fstrCode"));
        // The second entry is the key field; here it names a column the table lacks, so there is
        // nothing to search by.
        q.setWexSQLOption({QString(), QStringLiteral("nosuchfield"), QString()});
        q.open();
        q.last();
        sdb.con().execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values ('E', 'x')"));
        // Starts as true so that a refresh writing false would show.
        bool found = true;
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found); // unchanged
        QCOMPARE(q.recordCount(), 5);
    }

    void failuresAreSwallowed_data() { testsupport::addEngineRows(); }
    void failuresAreSwallowed()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t"));
        q.setWexSQLOption({QString(), QStringLiteral("fstrCode"), QString()});
        q.open();
        sdb.con().execute(QStringLiteral("drop table wex_t"));
        bool found = true;
        // The failed reopen still returns Ok, so a caller can tell it from a good refresh only by
        // the log status checked next.
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QCOMPARE(q.lastLogStatus(), QStringLiteral("FreshDataError"));

        // Without a data set there is nothing to refresh, and this case does return Failed.
        TWexDataSource empty;
        QCOMPARE(empty.RefreshAtKey(found), WexResult::Failed);
    }

    // A grid column's query drop-down reads its statement through the query component and logs
    // the opening; a statement that fails is logged and opens no drop-down.
    void dropDownsOpenThroughTheComponent_data() { testsupport::addEngineRows(); }
    void dropDownsOpenThroughTheComponent()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        InstallWexQueryForDropDowns();
        QStringList errors;
        widgets::setErrorReporter([&errors](const QString &m) { errors << m; });
        // Both hooks outlive the test unless reset, and the reporter holds a reference to errors.
        // The guard is declared after errors, so it clears the reporter before that list is
        // destroyed, even when a check returns early.
        const auto plain = qScopeGuard([] {
            widgets::SetOptionQueryComponent({});
            widgets::setErrorReporter({});
        });
        db::Query rows(&sdb.con(), QStringLiteral("select * from wex_t order by fstrCode"));
        rows.open();
        QWidget win;
        auto *lay = new QVBoxLayout(&win);
        auto *grid = new widgets::DataGrid(&win);
        lay->addWidget(grid);
        grid->setDataSet(&rows);
        grid->addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 120);
        win.resize(400, 300);
        QVERIFY(testsupport::activate(&win));
        // The good statement runs first. As errors is not emptied between passes, a size of 1 in
        // the second also proves the first reported nothing.
        for (const QString &statement : {QStringLiteral("select fstrName, fstrCode from wex_t order by fstrCode"),
                                         QStringLiteral("select fstrName from no_such_table")}) {
            const bool fails = statement.contains(QStringLiteral("no_such"));
            widgets::WexSelectOption o;
            o.wexType = widgets::WexType::ytSql;
            o.sqlytText = QStringList{statement};
            grid->column(0)->setSelectOption(o);
            grid->setFocus();
            grid->setCurrentColumn(0);
            grid->openEditor();
            testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
            auto *opened = grid->findChild<TWexADOQuery *>(QStringLiteral("WexListQuery"));
            auto *dropDown = grid->findChild<widgets::DropDownGrid *>(QStringLiteral("dropDownGrid"));
            if (fails) {
                QCOMPARE(errors.size(), 1); // the failure reaches the error handler
                QVERIFY(!opened);
                // A drop-down grid left over from the first pass is accepted as long as it is
                // hidden.
                QVERIFY(!dropDown || !dropDown->isVisible());
                continue;
            }
            QVERIFY(opened);
            QVERIFY(opened->findChild<TWexDataSource *>());
            QCOMPARE(opened->lastLogStatus(), QStringLiteral("Sucess"));
            QCOMPARE(opened->recordCount(), 4);
            QVERIFY(dropDown && dropDown->isVisible());
            // Closes the list before the next pass, which expects no list query under the grid.
            testsupport::pressKey(Qt::Key_Escape);
        }
    }
};

TAVREL_TEST(WexQueryTest);
#include "WexQueryTest.moc"

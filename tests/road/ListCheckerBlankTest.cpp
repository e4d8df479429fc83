// A bill not audited has no checker: a new bill's row holds its maker as checker from its save
// (and an un-audit leaves who took the audit back there), which is nobody's audit, so a list
// shows 审核人 blank on every unaudited bill and the checker on an audited one. Every header table
// of the shipped schema with an audit flag and a checker (found from its columns) has its
// unaudited bills stamped as a save stamps them; then every list any edition registers that shows a
// checker column (found from its grids' definitions, shown or hidden) is opened as the menu opens
// it, and every row read is judged by the text its checker cell shows. The sweep says how many
// lists and rows it reached.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "core/CommonSql.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QSet>
#include <QTest>

using namespace road;

namespace {

// The name the stamped unaudited bills hold as checker: a maker's, as a save writes it.
const QString kMaker = QStringLiteral("制单员甲");

struct Tally
{
    QStringList faults;
    QSet<QString> lists; // windows showing a checker column
    int columns = 0, unaudited = 0, audited = 0;
};

bool isChecker(const widgets::GridColumn *c)
{
    return c->fieldName().compare(QLatin1String("fstrCheckPerson"), Qt::CaseInsensitive) == 0;
}

void sweepLists(const QString &window, QWidget *w, Tally &out)
{
    if (qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
        return;
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        for (int c = 0; c < g->columnCount(); ++c) {
            if (!isChecker(g->column(c)))
                continue;
            out.lists.insert(window);
            ++out.columns;
            const QString what = QStringLiteral("%1/%2 %3").arg(window, g->objectName(), g->column(c)->title());
            const db::DataSet *ds = g->dataSet();
            if (!ds || !ds->isActive()) {
                out.faults << what + QStringLiteral(": the list's rows are not open");
                continue;
            }
            const int f = ds->fieldIndex(g->column(c)->fieldName());
            if (f < 0) {
                out.faults << what + QStringLiteral(": the rows hold no checker");
                continue;
            }
            for (int r = 0; r < ds->recordCount(); ++r) {
                const QString stored = ds->valueAt(r, f).toString().trimmed();
                const QString shown = g->model()->data(g->model()->index(r, c), Qt::DisplayRole).toString().trimmed();
                if (stored == kMaker) {
                    ++out.unaudited;
                    if (!shown.isEmpty())
                        out.faults << QStringLiteral("%1 row %2: an unaudited bill shows \"%3\" as checker").arg(what).arg(r + 1).arg(shown);
                } else if (!stored.isEmpty()) {
                    ++out.audited;
                    if (shown != stored)
                        out.faults << QStringLiteral("%1 row %2: an audited bill's checker %3 shows as \"%4\"").arg(what).arg(r + 1).arg(stored, shown);
                }
            }
        }
    }
}

// Stamps the unaudited bills of every header table with a checker, as their save does; the tables
// stamped go to *tables.
void stampUnauditedBills(db::Connection &con, QStringList *tables)
{
    for (const QString &t : con.tables()) {
        const QStringList cols = con.tableColumns(t);
        auto has = [&cols](const char *c) { return cols.contains(QLatin1String(c), Qt::CaseInsensitive); };
        if (!has("fbitIsCheck") || !has("fstrCheckPerson") || !has("fstrMakePerson"))
            continue;
        try {
            if (testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fstrCheckPerson = :m where coalesce(fbitIsCheck, 0) = 0").arg(t),
                                                {{QStringLiteral("m"), kMaker}})
                >= 0)
                *tables << t;
        } catch (const db::DbError &) {
            // A view over bill headers takes no update: its table is stamped itself.
        }
    }
}

} // namespace

class ListCheckerBlankTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs{true};

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void unauditedBillsShowNoChecker_data() { AddEditionRows(); }
    void unauditedBillsShowNoChecker()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        QStringList tables;
        stampUnauditedBills(CON(), &tables);
        qInfo("checker: %d bill header tables stamped: %s", int(tables.size()), qPrintable(tables.join(u' ')));
        SweepDialogs dialogs;
        Tally tally;
        Reach reach;
        SweepRegisteredWindows(reach, [&](const QString &name, QWidget *w) { sweepLists(name, w, tally); });
        QStringList faults = tally.faults;
        qInfo("%s", qPrintable(reach.report(QStringLiteral("list checkers"), {kLeftPanel, kLeftClosesItself}, faults)));
        qInfo("checker: %d lists show %d checker columns; %d unaudited and %d audited rows judged: %s", int(tally.lists.size()),
              tally.columns, tally.unaudited, tally.audited, qPrintable(QStringList(tally.lists.begin(), tally.lists.end()).join(u' ')));
        for (const QString &f : std::as_const(faults))
            qInfo("fault: %s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, the first: %2").arg(faults.size()).arg(faults.value(0))));
        QVERIFY(tables.size() > 5);
        QVERIFY(!tally.lists.isEmpty() && tally.audited > 0);
        // The full edition's registers show the demo's unaudited bills; the simple edition's two
        // lists with a checker show audited ones only.
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QVERIFY(tally.lists.size() > 3 && tally.unaudited > 0);
    }
};

TAVREL_TEST(ListCheckerBlankTest);
#include "ListCheckerBlankTest.moc"

/*
 * Runs the shared ledger invariant check on a scratch demo database and fails if it returns any
 * finding.
 */
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

// The demo company, as a freshly migrated database holds it, keeps the books' invariants.
class DemoLedgersTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with the test by its _data suffix, so rename both together.
    void theDemoCompanyAgrees_data() { testsupport::addEngineRows(); }
    void theDemoCompanyAgrees()
    {
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        const QStringList found = testsupport::checkLedgerInvariants(db.con());
        // Logged before the check below, because a failing QVERIFY2 returns at once.
        for (const QString &f : found)
            qInfo().noquote() << f;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

TAVREL_TEST(DemoLedgersTest);
#include "DemoLedgersTest.moc"

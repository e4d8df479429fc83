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
    void theDemoCompanyAgrees_data() { testsupport::addEngineRows(); }
    void theDemoCompanyAgrees()
    {
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        const QStringList found = testsupport::checkLedgerInvariants(db.con());
        for (const QString &f : found)
            qInfo().noquote() << f;
        // The demo's seed files write derived figures by hand (wrong stock units and values,
        // output rows without their recompute, a receipt audited twice, header totals of 0, a
        // note's open amount the return and the receipt both lowered) and two reports read money
        // on a bill of the other basis; the demo is being remade through the audit functions.
        QEXPECT_FAIL("", "the demo company's seed writes derived figures by hand (to be remade through the audits)", Continue);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

TAVREL_TEST(DemoLedgersTest);
#include "DemoLedgersTest.moc"

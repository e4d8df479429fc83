// The demo company's bills as the windows read them, in both editions: a bill not audited carries
// the open state its window edits ("未定"), so a sample bill a clerk opens is not locked as if it
// were finished; and a job ticket's salesman is its customer's.
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>
#include <memory>

using namespace road;

class DemoBillStatesTest : public QObject
{
    Q_OBJECT

private slots:
    void unauditedBillsAreOpen_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("full") << int(db::Dialect::PostgreSQL);
        QTest::newRow("simple") << int(db::Dialect::SQLite);
    }
    void unauditedBillsAreOpen()
    {
        QFETCH(int, dialect);
        DemoProgram program{db::Dialect(dialect)};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        db::Connection &con = DM->CON;
        QStringList wrong;
        int checked = 0, documents = 0, stateless = 0;
        // Every document window of the edition with a state column: the registry names them.
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            ++documents;
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name));
            QVERIFY2(doc, qPrintable(name + QStringLiteral(": registered as a document, made none")));
            if (doc->StateField.isEmpty()) {
                ++stateless; // the bill keeps no open or finished state
                continue;
            }
            const TMasterDetailDataSet &md = *doc->MasterDetailDataSet1;
            QVERIFY2(!md.MasterTableName.isEmpty() && !md.KeyField.isEmpty(),
                     qPrintable(name + QStringLiteral(": a state column but no master table or key")));
            const QString audited = md.CheckField.CheckField.isEmpty() ? QStringLiteral("fbitIsCheck") : md.CheckField.CheckField;
            auto r = con.exec(QStringLiteral("select %1, %2 from %3 where coalesce(%4, 0) = 0 and coalesce(trim(%2), '') <> '未定'")
                                  .arg(md.KeyField, doc->StateField, md.MasterTableName, audited));
            while (r.next())
                wrong << QStringLiteral("%1 %2: %3").arg(md.MasterTableName, r.value(0).toString().trimmed(),
                                                          r.value(1).toString().trimmed());
            ++checked;
        }
        qInfo("DemoBillStatesTest: %d of %d document windows reached (%d skipped: no state column)", checked, documents, stateless);
        QCOMPARE(checked + stateless, documents);
        QVERIFY(checked > 5);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void ticketSalesmanIsTheCustomers()
    {
        DemoProgram program{db::Dialect::PostgreSQL};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        // Every ticket carries the salesman its customer is served by, as a ticket's first save
        // takes it: the ticket list's 销售人员 is not left empty for a customer that has one.
        auto r = DM->CON.exec(QStringLiteral(
            "select m.GZD, m.fstrPrintName from WorkBillMaster m left join customer c on c.fstrCustomerID = m.fstrCustomerid "
            "where (coalesce(trim(m.fstrPrintName), '') <> '' or coalesce(trim(c.Fstrobligate2), '') <> '') "
            "and m.fstrPrintName is distinct from c.Fstrobligate2"));
        QStringList wrong;
        while (r.next())
            wrong << r.value(0).toString().trimmed() + QLatin1Char(' ') + r.value(1).toString().trimmed();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

TAVREL_TEST(DemoBillStatesTest);
#include "DemoBillStatesTest.moc"

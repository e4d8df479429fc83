// A refusal that sends the clerk to a step first names the step by the command the window shows
// for it in that edition: a follow-up's audit over a source not yet audited says "请先审核" where
// the source's window offers 审核单据, and "请先单据完工" where (the simple edition's job ticket)
// it offers 单据完工. Checked for every kind of source the audit waits for, in both editions,
// against the commands of the registered window that keeps that kind of bill.
#include "core/OperationDocuFrm.h"
#include "core/MasterDetailDataSet.h"
#include "core/SimpleAudit.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/Connection.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QMap>
#include <QTest>

using namespace road;

namespace {

// The verbs the window's commands offer: a command's text without its trailing "单据"
// (审核单据 → 审核, 消审单据 → 消审; 单据完工 stays).
QStringList offeredVerbs(const QStringList &commands)
{
    QStringList verbs;
    for (const QString &c : commands) {
        if (c.endsWith(QLatin1String(" hidden")) || c.endsWith(QLatin1String(" grey")))
            continue;
        QString text = c.section(u' ', 1, 1);
        if (text.size() > 2 && text.endsWith(QStringLiteral("单据")))
            text.chop(2);
        if (!text.isEmpty())
            verbs << text;
    }
    return verbs;
}

} // namespace

class RefusalStepsTest : public QObject
{
    Q_OBJECT

private slots:
    void stepNamedAsTheWindowShowsIt_data() { testsupport::addEngineRows(); }
    void stepNamedAsTheWindowShowsIt()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        DemoProgram program{db::Dialect(dialect)};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        SweepDialogs dialogs;

        // The registered document windows by the kind of bill they keep.
        QMap<QString, TVazozodarir_OperationDocuFrm *> windows;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(name)))
                if (!windows.contains(doc->KeyField().toUpper()))
                    windows.insert(doc->KeyField().toUpper(), doc);
        }

        const QStringList kinds = simpleaudit::UnauditedSourceKinds();
        QStringList faults, noWindow;
        int reached = 0;
        for (const QString &kind : kinds) {
            const QString text = simple ? simpleaudit::UnauditedSourceText(kind, QStringLiteral("X1"))
                                        : scalar(DM->CON, QStringLiteral("select follow_up_unaudited_text(:k, 'X1')"),
                                                 {{QStringLiteral("k"), kind}})
                                              .toString();
            const QString step = text.section(QStringLiteral("请先"), 1).section(QStringLiteral("："), 0, 0);
            if (step.isEmpty()) {
                faults << QStringLiteral("%1: '%2' names no step").arg(kind, text);
                continue;
            }
            TVazozodarir_OperationDocuFrm *doc = windows.value(kind);
            if (!doc) {
                noWindow << kind; // the edition keeps no window for such a bill: no clerk meets the refusal
                continue;
            }
            doc->show();
            QVERIFY(QTest::qWaitForWindowExposed(doc));
            if (!openStoredBill(*doc)) {
                faults << QStringLiteral("%1: no stored bill in %2").arg(kind, doc->objectName());
                doc->hide();
                continue;
            }
            QApplication::processEvents();
            const QStringList verbs = offeredVerbs(commandsShown(*doc));
            doc->hide();
            ++reached;
            bool offered = false;
            for (const QString &v : verbs)
                offered = offered || step.startsWith(v);
            if (!offered)
                faults << QStringLiteral("%1: '%2' asks for '%3' but %4 offers %5")
                              .arg(kind, text, step, doc->objectName(), verbs.join(u'/'));
        }
        qInfo("RefusalStepsTest: %d of %d kinds of source reached in the %s edition (%d left: no window keeps them%s%s)", reached,
              int(kinds.size()), simple ? "simple" : "full", int(noWindow.size()), noWindow.isEmpty() ? "" : " ",
              qPrintable(noWindow.join(u' ')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(reached + int(noWindow.size()), int(kinds.size()));
        QVERIFY(reached >= 3);
    }
};

TAVREL_TEST(RefusalStepsTest);
#include "RefusalStepsTest.moc"

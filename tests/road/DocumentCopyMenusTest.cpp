// Every item of the copy-from and copy-to menus of every document window each program registers,
// on the demo company in both editions, carries a command: an item that does nothing when chosen
// (shown or kept hidden for a day it might be shown) is not left in a menu. The sweep says how
// many windows and items it reached.
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QMenu>
#include <QTest>

using namespace road;

namespace {
struct ActionPeek : QAction
{
    static int handlers(QAction *a) { return static_cast<ActionPeek *>(a)->receivers(SIGNAL(triggered(bool))); }
};

// The receivers of the item's trigger beyond the menus that hold it (each menu listens to its
// items to close itself): the command the item runs.
int commands(QAction *a)
{
    int menus = 0;
    for (QObject *o : a->associatedObjects())
        menus += qobject_cast<QMenu *>(o) ? 1 : 0;
    return ActionPeek::handlers(a) - menus;
}
} // namespace

class DocumentCopyMenusTest : public QObject
{
    Q_OBJECT
    DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void everyCopyItemHasACommand_data() { AddEditionRows(); }
    void everyCopyItemHasACommand()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram *p = m_programs.get(db::Dialect(dialect));
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
        static const QString kNoDocument = QStringLiteral("not a document window");
        Reach reach;
        QStringList faults;
        int items = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document) {
                reach.left(name, kNoDocument);
                continue;
            }
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc) {
                reach.left(name, QStringLiteral("is not made"));
                continue;
            }
            reach.reached(name);
            for (const auto &[menu, title] : {std::pair{doc->CopyFrmPop, "复制从"}, std::pair{doc->CopyToPop, "复制到"}}) {
                for (QAction *a : menu->actions()) {
                    if (a->isSeparator() || a->menu())
                        continue;
                    ++items;
                    if (commands(a) <= 0)
                        faults << QStringLiteral("%1 %2 \"%3\" (%4%5) does nothing when chosen")
                                      .arg(name, QString::fromUtf8(title), a->text(), a->objectName(),
                                           a->isVisible() ? QString() : QStringLiteral(", hidden"));
                }
            }
        }
        qInfo("%s", qPrintable(reach.report(QStringLiteral("copy menus"), {kNoDocument}, faults)));
        qInfo("%d copy-from and copy-to items checked", items);
        QVERIFY(reach.reachedCount() > 0);
        QVERIFY(items > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

TAVREL_TEST(DocumentCopyMenusTest);
#include "DocumentCopyMenusTest.moc"

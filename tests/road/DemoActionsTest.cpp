// Every function of the programs can be reached by the demo company's Admin: no main-window
// action, strip button or navigation-panel entry says its window is not there.
#include "core/WindowRegistry.h"
#include "shell/MainUnt.h"
#include "shell/Xtdh_PanelBase.h"
#include "simple/SimMainUnt.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QTest>

using road::DemoProgram;

namespace {

// The actions and widgets under root that tell the user their window is missing.
QStringList saidMissing(QObject *root, const QString &tip)
{
    QStringList out;
    for (QAction *a : root->findChildren<QAction *>())
        if (a->toolTip() == tip)
            out << QStringLiteral("action %1 (%2)").arg(a->objectName(), a->text());
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->toolTip() == tip)
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    return out;
}

} // namespace

class DemoActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFunctionIsThere_data() { testsupport::addEngineRows(); }
    void everyFunctionIsThere()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram p{db::Dialect(dialect)};
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QStringList missing;
        if (p.full) {
            missing << saidMissing(p.full.get(), QStringLiteral("窗口尚未提供"));
            // Each panel as the main window opens it; an entry bound to an action follows it.
            for (const QString &name : RegisteredWindows()) {
                if (RegisteredWindowKind(name) != WindowKind::Panel)
                    continue;
                OpenRegisteredWindow(name);
                auto *panel = qobject_cast<TXtdh_PanelBase *>(RegisteredWindowInstance(name));
                if (!panel)
                    continue;
                QApplication::processEvents();
                for (TXtdh_NavEntry *e : panel->entries())
                    if (!e->actionName().isEmpty() && !e->isEnabled())
                        missing << QStringLiteral("%1: %2 (%3 → %4)").arg(name, e->objectName(), e->text(), e->actionName());
                panel->close();
            }
        } else {
            QVERIFY(p.simple);
            missing << saidMissing(p.simple.get(), TSimMainFrm::unavailableTip());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

TAVREL_TEST(DemoActionsTest);
#include "DemoActionsTest.moc"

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
#include <QHash>
#include <QTest>

using road::DemoProgram;

namespace {

// The actions and widgets under root that tell the user their window is missing; every one of
// them is read.
QStringList saidMissing(QObject *root, const QString &tip)
{
    QStringList out;
    const QList<QAction *> actions = root->findChildren<QAction *>();
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QAction *a : actions)
        if (a->toolTip() == tip)
            out << QStringLiteral("action %1 (%2)").arg(a->objectName(), a->text());
    for (QWidget *w : widgets)
        if (w->toolTip() == tip)
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    qInfo("DemoActionsTest: %d actions and %d widgets of %s reached, %d say their window is missing", int(actions.size()),
          int(widgets.size()), root->metaObject()->className(), int(out.size()));
    return out;
}

// The windows registered to show as a panel of the main window that are no navigation panel, and
// why they hold no links.
const QHash<QString, QString> kPanelsWithoutLinks{
    {QStringLiteral("TStora_Bill_InOut_ListRepFrm"), QStringLiteral("the stock register, shown in the main window as a panel")},
};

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
            int panels = 0, entries = 0, bound = 0, linkless = 0;
            for (const QString &name : RegisteredWindows()) {
                if (RegisteredWindowKind(name) != WindowKind::Panel)
                    continue;
                if (kPanelsWithoutLinks.contains(name)) {
                    ++linkless;
                    continue;
                }
                ++panels;
                OpenRegisteredWindow(name);
                auto *panel = qobject_cast<TXtdh_PanelBase *>(RegisteredWindowInstance(name));
                QVERIFY2(panel, qPrintable(name + QStringLiteral(": no navigation panel opened")));
                QApplication::processEvents();
                for (TXtdh_NavEntry *e : panel->entries()) {
                    ++entries;
                    if (e->actionName().isEmpty())
                        continue; // a heading or picture bound to no action: nothing to open
                    ++bound;
                    if (!e->isEnabled())
                        missing << QStringLiteral("%1: %2 (%3 → %4)").arg(name, e->objectName(), e->text(), e->actionName());
                }
                panel->close();
            }
            qInfo("DemoActionsTest: %d of %d registered panels reached (%d skipped: listed without links); %d of %d entries of "
                  "them reached (%d skipped: bound to no action)",
                  panels, panels + linkless, linkless, bound, entries, entries - bound);
            QVERIFY(panels >= 8);
            QVERIFY(bound > 90);
        } else {
            QVERIFY(p.simple);
            missing << saidMissing(p.simple.get(), TSimMainFrm::unavailableTip());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

TAVREL_TEST(DemoActionsTest);
#include "DemoActionsTest.moc"

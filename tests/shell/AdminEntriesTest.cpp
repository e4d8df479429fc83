/*
 * Triggers three administration actions of the main window by name and checks the class of the
 * window each one shows modally. Each data row builds its own migrated SQLite database and main
 * window, then connects and loads the user-control component before it looks up the action. The
 * scripted dialog service hands the shown window to a handler, which notes its class and closes
 * it.
 */
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "login/QuvUserControl.h"
#include "shell/MainUnt.h"
#include "tests/support/TestDb.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QTest>
#include <QWidget>

// The full edition's administration entries open the user-control component's windows.
class AdminEntriesTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { ClearWindowRegistry(); }

    void entriesOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("users") << "Base_YhglAct" << "TFormCadUser";
        QTest::newRow("password") << "Base_MmxgAct" << "TTrocaSenhaForm";
        QTest::newRow("log") << "Base_OpLogAct" << "TLogForm";
    }
    void entriesOpenTheirWindows()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        testsupport::ScratchDb sdb(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        ScriptedDialogService dialogs;
        TMainFrm w;
        // The main window's component, loaded over a database as the start does.
        TQuvUserControl *uc = TQuvUserControl::active();
        QVERIFY(uc);
        uc->Connection = &sdb.con();
        uc->loaded();
        // Refreshed after loaded(), so the enabled check below judges the state with the component
        // connected.
        RefreshMainWindowActions();
        QAction *a = MainAction(action);
        QVERIFY(a);
        QVERIFY2(a->isEnabled(), qPrintable(a->toolTip()));
        // Stays empty when no window is shown, so the last comparison fails then too.
        QString opened;
        dialogs.onModal([&](QWidget *f) {
            opened = QString::fromLatin1(f->metaObject()->className());
            f->close();
            return 0;
        });
        QVERIFY(ExecuteMainAction(action));
        QCOMPARE(opened, window);
    }
};

TAVREL_TEST(AdminEntriesTest);
#include "AdminEntriesTest.moc"

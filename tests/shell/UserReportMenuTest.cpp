// The main window's way into the condition dialogs and the user-defined reports: the four
// report actions open their dialogs, and the user-report menu lists the stored reports each time
// it opens; an item opens its report.
#include "core/CommonSql.h"
#include "core/CoreWindows.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/UserdefinedRptListUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "login/Rights.h"
#include "platform/data/DataSet.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "shell/MainUnt.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

using testsupport::ScratchDb;

// Each test builds its own scratch database, makes it the common connection, registers the core
// windows and only then constructs TMainFrm. These are process-wide settings, so a new test has to
// keep the same order and leave the undoing to cleanup().
class UserReportMenuTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also when a check failed. The test's
    // local ScratchDb is already destroyed by then, so the common connection has to be set to null
    // or it would go on pointing at a dead object.
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }

    void reportActionsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("action");
        // The name under which ModalDriver waits for the window. Two of the rows below expect the
        // same dialog, so the column tells which dialog opens, not which report asked for it.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("供应商对帐表") << "Cwgl_Rpt_SupplyDZBAct" << "TSyst_ConditionFiltrate7Frm";
        QTest::newRow("现金日记帐") << "Cwgl_Rpt_CashAct" << "TChoice_ConditionFiltrateFrm";
        QTest::newRow("现金明细") << "Rpt_CashAct" << "TChoice_ConditionFiltrateFrm";
        QTest::newRow("客户对帐表") << "Cwgl_Rpt_CustomerDZBAct" << "TSyst_CustomerFrm";
    }
    void reportActionsOpenTheirDialogs()
    {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        RegisterCoreWindows();
        TMainFrm main;
        // The actions are evaluated again after the windows are registered and the main window
        // exists; the check below needs them in that state.
        RefreshMainWindowActions();
        QVERIFY(MainActionEnabled(action));
        // The driver is armed before the action runs: a modal dialog holds the call until
        // something closes it, so arming afterwards would come too late.
        ModalDriver driver;
        driver.whenShown(dialog, ModalDriver::closeWindow());
        QVERIFY(ExecuteMainAction(action));
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
    }

    void menuListsTheReports()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        RegisterCoreWindows();
        TMainFrm main;
        QMenu *menu = main.Custom_Pop;
        // Keeps the captions of those items whose object name yields a report id above 0, so other
        // entries of the menu do not disturb the comparison. The lambda reads the menu anew at
        // each call.
        auto reportItems = [&] {
            QStringList out;
            for (QAction *a : menu->actions())
                if (UserReportIdOfItem(a->objectName()) > 0)
                    out << a->text();
            return out;
        };
        // Emits the signal by name, which fills the menu as an opening would without a popup that
        // waits for the user.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(reportItems(), QStringList({"客户送货汇总", "期间送货单"}));
        // Stored after the menu was filled once. The list grows from two captions to three only if
        // the next opening reads the table again.
        sdb.con().execute(QStringLiteral("insert into Custom_Query (fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW) "
                                         "values ('再一个', 'customer_deliveries', 1)"));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(reportItems(), QStringList({"客户送货汇总", "期间送货单", "再一个"}));
        // This is the last of all the menu's actions, not of the reports alone, so it is the new
        // report only while nothing is placed after the reports.
        QAction *last = menu->actions().last();
        QString heading;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            // The text is copied while the window is still open; the comparison runs after it has
            // been closed.
            heading = w->findChild<QLabel *>(QStringLiteral("HeadingLbl"))->text();
            w->close();
        });
        last->trigger();
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(heading, QStringLiteral("再一个"));
    }

    // A sales clerk's rights (the sales documents only; customers KH0001 and KH0002 in view): the
    // open payables list and the user reports each need a right of their own. With the right to
    // view them, a report whose rows name customers (by code or by name) lists his customers only.
    void reportsNeedTheirRights()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        RegisterCoreWindows();
        TMainFrm main;
        QMenu *menu = main.Custom_Pop;
        // Finds a report's item by caption, or gives nullptr when it is not listed. It is called
        // at each use and no pointer is kept, because grant() makes the menu list its reports
        // again.
        auto reportItem = [&](const QString &caption) -> QAction * {
            for (QAction *a : menu->actions())
                if (UserReportIdOfItem(a->objectName()) > 0 && a->text() == caption)
                    return a;
            return nullptr;
        };
        // Replaces the rights by the given set, then lets the actions follow, then opens the menu.
        // The menu comes last so that its items are made under the new rights.
        auto grant = [&](const QSet<QString> &keys) {
            ApplyRightsKeys(main.MainMenu1, {}, keys, RightsMode::Set);
            RefreshMainWindowActions();
            QMetaObject::invokeMethod(menu, "aboutToShow");
        };
        const QSet<QString> clerk{QStringLiteral("N80"), QStringLiteral("N348"), QStringLiteral("N115"), QStringLiteral("N117")};
        grant(clerk);
        QVERIFY(!MainActionGranted(QStringLiteral("Cggl_Rpt_WhkListAct")));
        QVERIFY(!main.N150->isEnabled());
        QVERIFY(reportItem(QStringLiteral("客户送货汇总")));
        // Without the right the report stays in the menu but is disabled; the check before this
        // one proves the item exists before it is dereferenced.
        QVERIFY(!reportItem(QStringLiteral("客户送货汇总"))->isEnabled());
        QVERIFY(!reportItem(QStringLiteral("期间送货单"))->isEnabled());

        // The clerk's keys are passed again together with the two new ones, since the set handed
        // to grant() stands for all his rights.
        grant(clerk + QSet<QString>{QStringLiteral("N961"), QStringLiteral("N962")});
        QVERIFY(MainActionGranted(QStringLiteral("Cggl_Rpt_WhkListAct")));
        QVERIFY(!main.N150->isEnabled()); // defining reports is the other right
        QVERIFY(reportItem(QStringLiteral("客户送货汇总"))->isEnabled());

        // The customer filter is switched on through the login context after the menu was built.
        // The reports opened below must therefore take it into account when they open.
        IsSuperUser = false;
        CustomerFilterOn = true;
        CustomerFilterIds = {QStringLiteral("KH0001"), QStringLiteral("KH0002")};
        // Opens the report with this caption, walks its dataset while the window is up and returns
        // the column's distinct values in sorted order. An unexpected window or an inactive
        // dataset gives an empty list, which the checks below reject. The caption must be in the
        // menu, as the item is used without a null check.
        auto shownValues = [&](const QString &caption, const QString &column) {
            QStringList values;
            ModalDriver driver;
            driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
                auto *list = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(w);
                db::DataSet *ds = list ? list->DataSource1 : nullptr;
                if (ds && ds->isActive())
                    for (bool more = ds->first(); more; more = ds->next())
                        values << ds->value(column).toString().trimmed();
                w->close();
            });
            reportItem(caption)->trigger();
            // QTRY_VERIFY2 cannot be used here: on failure it returns without a value, and this
            // lambda has to return a list. A timeout is only logged, and the caller's comparison
            // then decides.
            if (!QTest::qWaitFor([&] { return driver.finished(); }))
                qWarning("%s", driver.report().constData());
            // A customer with several deliveries appears on several rows: KH0001, KH0001, KH0002
            // becomes KH0001, KH0002.
            values.removeDuplicates();
            values.sort();
            return values;
        };
        QCOMPARE(shownValues(QStringLiteral("客户送货汇总"), QStringLiteral("客户编号")),
                 (QStringList{"KH0001", "KH0002"}));
        QStringList names;
        // The permitted names are worked out from the warehouse documents themselves, because this
        // report shows customers by name and not by code.
        auto r = sdb.con().exec(QStringLiteral("select distinct c.fstrCustomerName from OWarehouseMaster o join Customer c "
                                               "on c.fstrCustomerID = o.fstrCustomerID where o.fstrCustomerID in ('KH0001', 'KH0002')"));
        while (r.next())
            names << r.value(0).toString().trimmed();
        names.sort();
        const QStringList shownNames = shownValues(QStringLiteral("期间送货单"), QStringLiteral("客户名称"));
        // Guards the loop below, which would check nothing and pass if the report came up empty.
        QVERIFY(!shownNames.isEmpty());
        // Only membership is asked for, not equality: the report may show fewer names than the two
        // customers have, but no other.
        for (const QString &n : shownNames)
            QVERIFY2(names.contains(n), qPrintable(n));
        // A user who sees every customer sees every row.
        CustomerFilterOn = false;
        // The filtered run gave exactly two codes, so a third proves that rows outside the filter
        // have come back.
        QVERIFY(shownValues(QStringLiteral("客户送货汇总"), QStringLiteral("客户编号")).size() > 2);
    }
};

TAVREL_TEST(UserReportMenuTest);
#include "UserReportMenuTest.moc"

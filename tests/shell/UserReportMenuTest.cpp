// The main window's way into the condition dialogs and the user-defined reports: the four
// report actions open their dialogs, and the user-report menu lists the stored reports each time
// it opens; an item opens its report.
#include "core/CommonSql.h"
#include "core/CoreWindows.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/UserdefinedRptListUnt.h"
#include "core/WindowRegistry.h"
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

class UserReportMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }

    void reportActionsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("action");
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
        RefreshMainWindowActions();
        QVERIFY(MainActionEnabled(action));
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
        auto reportItems = [&] {
            QStringList out;
            for (QAction *a : menu->actions())
                if (UserReportIdOfItem(a->objectName()) > 0)
                    out << a->text();
            return out;
        };
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(reportItems(), QStringList({"客户送货汇总", "期间送货单"}));
        sdb.con().execute(QStringLiteral("insert into Custom_Query (fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW) "
                                         "values ('再一个', 'customer_deliveries', 1)"));
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(reportItems(), QStringList({"客户送货汇总", "期间送货单", "再一个"}));
        QAction *last = menu->actions().last();
        QString heading;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"), [&](QWidget *w) {
            heading = w->findChild<QLabel *>(QStringLiteral("HeadingLbl"))->text();
            w->close();
        });
        last->trigger();
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(heading, QStringLiteral("再一个"));
    }
};

TAVREL_TEST(UserReportMenuTest);
#include "UserReportMenuTest.moc"

#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "jobticket/JobTicketWindows.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "login/UserAdminForms.h"
#include "masterdata/MasterDataWindows.h"
#include "sales/SalesWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "production/ProductionWindows.h"
#include "stores/StoresWindows.h"
#include "finance/FinanceWindows.h"
#include "shell/ShellRegistry.h"
#include "core/CommonSql.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

// Every window the programs register opens offscreen and closes again. It grows as the business
// folders register their windows.
class AllWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { ClearWindowRegistry(); }

    void everyRegisteredWindowOpens()
    {
        // The document windows keep their bill on the common connection.
        testsupport::ScratchDb sdb(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        SetCommonConnection(&sdb.con());
        RegisterShellWindows();
        RegisterMasterDataWindows();
        RegisterSalesWindows();
        RegisterJobTicketWindows();
        RegisterPurchasingWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterSimNavigationWindows();
        RegisterUserControlWindows();
        const QStringList names = RegisteredWindows();
        QVERIFY(!names.isEmpty());
        QWidget host;
        QList<QWidget *> shownPanels;
        SetNavigationPanelHost([&](QWidget *panel, bool) {
            panel->setParent(&host);
            panel->show();
            shownPanels << panel;
        });
        ScriptedDialogService dialogs;
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                OpenRegisteredWindow(name);
                QVERIFY2(!shownPanels.isEmpty() && shownPanels.last()->isVisibleTo(&host), qPrintable(name));
                shownPanels.last()->close();
                continue;
            }
            bool seen = false;
            dialogs.onModal([&](QWidget *w) {
                seen = w != nullptr;
                w->close();
                return 0;
            });
            OpenRegisteredWindow(name);
            QVERIFY2(seen, qPrintable(name));
        }
        SetNavigationPanelHost({});
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
    }
};

TAVREL_TEST(AllWindowsTest);
#include "AllWindowsTest.moc"

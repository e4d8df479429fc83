#include "programs/ProgramMain.h"
#include "core/AppErrorHandler.h"
#include "core/CoreWindows.h"
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "jobticket/JobTicketWindows.h"
#include "login/DataModule.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/BaseData_Goods_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "production/ProductionWindows.h"
#include "stores/StoresWindows.h"
#include "finance/FinanceWindows.h"
#include "login/SimpleData.h"
#include "printing/Choice_ReportUnt.h"
#include "masterdata/MasterDataWindows.h"
#include "shell/MainUnt.h"
#include "sales/SalesWindows.h"
#include "jobticket/Manu_Bill_PrintingTechnique_ListUnt.h"
#include "core/WindowRegistry.h"
#include "shell/ShellRegistry.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "login/LoginSession.h"
#include "login/StartUp.h"
#include "platform/system/ProgramFolder.h"
#include <QApplication>
#include "platform/system/HeapSettings.h"
#include <memory>
#include <utility>

namespace {
// The full edition: its main window takes the login's session and opens every module.
// The customer and supplier windows edit the data module's shared datasets once it exists.
void registerMasterData()
{
    partners::SetPartnerDataSetProvider([](partners::PartnerKind kind) -> db::Query * {
        if (!DM)
            return nullptr;
        return kind == partners::PartnerKind::Customer ? DM->CustomerQry : DM->SupplyQry;
    });
    materials::SetMaterialDataSetProvider([]() -> db::Query * { return DM ? DM->ProductQry : nullptr; });
    RegisterMasterDataWindows();
    RegisterPurchasingWindows();
    RegisterSalesWindows();
    RegisterProductionWindows();
    RegisterStoresWindows();
    RegisterFinanceWindows();
}

int runFullEdition(QApplication &app)
{
    const QString folder = sys::programFolder();
    RegisterProgramWindows(Edition::Full);
    // The operation log (UCLog) is one table on both engines: the full edition's hand closes and
    // other logged steps write it as the simple edition's do.
    InstallSimpleOperationLog();
    // The session starts and logs in before the main window exists: the window (its rights tree,
    // actions, menus and strips) is made only for a user who logged in, and takes the session.
    auto session = std::make_unique<LoginSession>();
    session->adminItemPaths = TMainFrm::adminItemPaths();
    StartSequence sequence(false);
    if (!sequence.run(SessionSteps(*session, folder)))
        return 0;
    const auto mainFrm = std::make_unique<TMainFrm>(session.release());
    if (!mainFrm->takeLogin())
        return 0;
    mainFrm->show();
    return app.exec();
}
// The datasets the program gave the application to own (the data module's, the drop-downs'
// shared query) go while the application still runs its event dispatcher: the windows kept for
// their next opening still show them, and their views start timers as the rows go, which the
// thread can no longer do once the application has ended.
void endOwnedByTheApplication()
{
    delete DropDownQuery();
    delete std::exchange(DM, nullptr);
}
} // namespace

void RegisterProgramWindows(Edition edition)
{
    if (edition == Edition::Full) {
        RegisterShellWindows();
        registerMasterData();
        RegisterJobTicketWindows();
        return;
    }
    RegisterCoreWindows();
    registerMasterData();
    // The simple edition's audit hands a bill to approval like the full edition's.
    RegisterApprovalHandOffWindow();
    // Its documents print through the same template chooser.
    RegisterReportChoice();
    // Its ticket list; its own job ticket comes with the simple edition's windows.
    RegisterWindow(QStringLiteral("TManu_Bill_PrintingTechnique_ListFrm"), WindowKind::List,
                   [] { return new TManu_Bill_PrintingTechnique_ListFrm; });
}

int RunProgram(int argc, char **argv, Edition edition, const std::function<int(QApplication &)> &simpleEdition)
{
    sys::useProgramHeapSettings();
    SetEdition(edition);
    TavrelApplication app(argc, argv);
    const int result = edition == Edition::Full ? runFullEdition(app) : simpleEdition ? simpleEdition(app) : 1;
    endOwnedByTheApplication();
    return result;
}

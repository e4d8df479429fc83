#include "shell/ShellRegistry.h"
#include "shell/MainUnt.h"
#include "core/CoreWindows.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "printing/Choice_ReportUnt.h"
#include "printing/ReportTools.h"
#include "shell/UserDefine_CheckPopUnt.h"
#include "shell/UserDefine_SendMsgUnt.h"

#ifdef TAVREL_HAVE_NAV_PANELS
#include "shell/Xtdh_Panels.h"
#endif

void RegisterShellWindows()
{
    RegisterCoreWindows();
#ifdef TAVREL_HAVE_NAV_PANELS
    RegisterNavigationPanels();
#endif
    // Internal messages and their attachment viewer.
    RegisterMessageWindows();
    // Approval models and phases, the hand-off the audit opens and the approvers' answer window.
    RegisterApprovalWindows();
    // The print-template chooser; documents open it through ShowReportChoice with their bill.
    RegisterReportChoice();
    // The report designer and the backup behind the main window's tools.
    DesignReportTemplate = DesignTemplateFile;
    BackupDatabase = RunDatabaseBackup;
    // Windows registered after the main window exists change which of its actions can run.
    RefreshMainWindowActions();
}

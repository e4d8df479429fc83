#include "core/CoreWindows.h"
#include "core/Edition.h"
#include "core/ColumnControl.h"
#include "core/Syst_BillSetEdtUnt.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/UserdefinedRptListUnt.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "core/Syst_SystemSetUnt.h"
#include "core/Syst_UserSetUnt.h"
#include "core/WexQuery.h"
#include "core/WindowRegistry.h"

void RegisterCoreWindows()
{
    RegisterWindow(BillFormatDialogClass, WindowKind::Edit, [] { return new TSyst_BillSetEdtFrm; });
    RegisterWindow(QStringLiteral("TSyst_SettingFrm"), WindowKind::Edit, [] { return new TSyst_SettingFrm; });
    RegisterWindow(QStringLiteral("TSyst_Filter_ListRepFrm"), WindowKind::List, [] { return new TSyst_Filter_ListRepFrm; });
    // System options with account periods, and this workstation's settings (both editions).
    RegisterWindow(QStringLiteral("TSyst_SystemSetFrm"), WindowKind::Edit, [] { return new TSyst_SystemSetFrm; });
    RegisterWindow(QStringLiteral("TSyst_UserSetFrm"), WindowKind::Edit, [] { return new TSyst_UserSetFrm; });
    // Condition dialogs of the statement and cash reports, and the date picker.
    RegisterConditionDialogs();
    // The query drop-downs read their statements through the query component.
    InstallWexQueryForDropDowns();
    // User-defined reports, a full-edition window: the editor (report windows open by report id).
    if (!IsSimpleEdition())
        RegisterUserReportWindows();
}

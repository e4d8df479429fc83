/*
 * Enters the simple edition's windows in the window registry: most through the register functions
 * of their own modules, the TManu_Printing_DocuFrm document directly, with a factory that builds a
 * new window whenever it is called.
 */
#include "simple/SimpleWindows.h"
#include "core/WindowRegistry.h"
#include "simple/Choice_EditReportUnt.h"
#include "simple/Choice_SimplePickers.h"
#include "simple/Market_ProcedureContent_ListUnt.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "simple/Stora_QtyCheckUnt.h"

void RegisterSimpleWindows()
{
    RegisterSimNavigationWindows();
    RegisterStockAdjustmentWindows();
    RegisterEditReportWindow();
    RegisterSimplePickers();
    RegisterProcedureContentWindow();
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document, [] { return new simple::TManu_Printing_DocuFrm; });
}

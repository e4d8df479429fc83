#include "simple/SimpleWindows.h"
#include "simple/Choice_EditReportUnt.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "simple/Stora_QtyCheckUnt.h"

void RegisterSimpleWindows()
{
    RegisterSimNavigationWindows();
    RegisterStockAdjustmentWindows();
    RegisterEditReportWindow();
}

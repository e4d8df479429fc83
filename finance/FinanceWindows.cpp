#include "finance/FinanceWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"

void RegisterFinanceWindows()
{
    // The simple edition keeps no receivables or payables.
    if (IsSimpleEdition())
        return;
}

#include "masterdata/MasterDataWindows.h"
#include "masterdata/MasterDataPickers.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"

void RegisterMasterDataWindows()
{
    RegisterMasterDataPickers();
    RegisterWindow(QStringLiteral("TBaseData_InfoSetFrm"), WindowKind::Edit, [] { return EnsureInfoSetForm(); });
}

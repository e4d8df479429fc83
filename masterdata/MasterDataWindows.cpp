#include "masterdata/MasterDataWindows.h"
#include "masterdata/MasterDataPickers.h"

void RegisterMasterDataWindows()
{
    RegisterMasterDataPickers();
}

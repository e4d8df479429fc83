#include "stores/StoresWindows.h"
#include "core/WindowRegistry.h"

void RegisterStoresWindows()
{
}

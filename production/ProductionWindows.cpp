#include "production/ProductionWindows.h"
#include "core/WindowRegistry.h"

void RegisterProductionWindows()
{
}

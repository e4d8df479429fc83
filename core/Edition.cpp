#include "core/Edition.h"
#include "platform/system/HelpService.h"
#include "platform/widgets/GridLayoutStore.h"

namespace {
Edition s_edition = Edition::Full;
}

Edition CurrentEdition()
{
    return s_edition;
}

void SetEdition(Edition e)
{
    s_edition = e;
    // Each program's help has its own windows' pages.
    sys::HelpService::setCollectionName(e == Edition::Simple ? QStringLiteral("TavrelSimple") : QStringLiteral("Tavrel"));
    // Both programs keep their windows' layouts in the same files beside them; several windows
    // carry one name in both but differ in their grids, so each program has its own sections.
    widgets::GridLayoutStore::setProgramQualifier(e == Edition::Simple ? QStringLiteral("SimTavrel") : QString());
}

#include "core/Edition.h"
#include "platform/system/HelpService.h"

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
}

#include "core/Edition.h"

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
}

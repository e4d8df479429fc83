#include "production/ProductionWindows.h"
#include "core/WindowRegistry.h"
#include "production/Manu_QualityReport2_DocuUnt.h"

void RegisterProductionWindows()
{
    RegisterWindow(QStringLiteral("TManu_QualityReport2_DocuFrm"), WindowKind::Edit,
                   [] { return new TManu_QualityReport2_DocuFrm; });
}

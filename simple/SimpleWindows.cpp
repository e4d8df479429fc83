#include "simple/SimpleWindows.h"
#include "core/WindowRegistry.h"
#include "simple/Manu_Printing_DocuUnt.h"

void RegisterSimpleTicketWindows()
{
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document, [] { return new simple::TManu_Printing_DocuFrm; });
}

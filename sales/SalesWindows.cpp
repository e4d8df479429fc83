#include "sales/SalesWindows.h"
#include "core/WindowRegistry.h"
#include "sales/Market_Order_DocuUnt.h"

void RegisterSalesWindows()
{
    RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] { return new TMarket_Order_DocuFrm; });
}

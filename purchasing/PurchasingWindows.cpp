#include "purchasing/PurchasingWindows.h"
#include "core/WindowRegistry.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/PurchaseAudit.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"

void RegisterPurchasingWindows()
{
    purchase::InstallPurchaseRules();
    RegisterWindow(QStringLiteral("TPurc_Order_DocuFrm"), WindowKind::Document, [] { return new TPurc_Order_DocuFrm; });
    RegisterWindow(QStringLiteral("TPurc_InStorage_DocuFrm"), WindowKind::Document, [] { return new TPurc_InStorage_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_SelStockOrderFrm"), WindowKind::Picker, [] { return new TChoice_SelStockOrderFrm; });
    RegisterWindow(QStringLiteral("TChoice_MatOfManuDocuFrm"), WindowKind::Picker, [] { return new TChoice_MatOfManuDocuFrm; });
}

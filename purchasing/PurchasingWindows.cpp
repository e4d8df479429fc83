/*
 * Fills the window registry in one call with the purchasing lists, documents and pickers. The
 * lists hand a configuration from purclists to RegisterStockBillList; the documents and pickers go
 * straight to RegisterWindow with a class name, a kind and a factory lambda, which builds the
 * window when it is called, not here. The edition is read once at the top and decides which
 * entries are made.
 */
#include "purchasing/PurchasingWindows.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "purchasing/Choice_InStorage1Frm.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/PurchaseAudit.h"
#include "purchasing/Purc_Lists_Rules.h"
#include "purchasing/Choice_InStorageFrm.h"
#include "purchasing/Choice_StockOrderFrm.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "purchasing/Purc_Analysis_DocuUnt.h"
#include "purchasing/Purc_ReturnGoods_DocuUnt.h"

void RegisterPurchasingWindows()
{
    // The order and receipt registers and their line lists; the simple edition lists lines only.
    const bool simple = IsSimpleEdition();
    if (!simple) {
        RegisterStockBillList(purclists::OrderRegister());
        RegisterStockBillList(purclists::ReceiptRegister());
        RegisterStockBillList(purclists::OpenOrderLines());
    }
    RegisterStockBillList(purclists::OrderLines());
    RegisterStockBillList(purclists::ReceiptLines());
    // The purchase invoices and returns, their registers and line lists: the full edition's only.
    if (!simple) {
        RegisterStockBillList(purclists::InvoiceRegister());
        RegisterStockBillList(purclists::ReturnRegister());
        RegisterStockBillList(purclists::InvoiceLines());
        RegisterStockBillList(purclists::ReturnLines());
        RegisterPurchasePriceWindows();
        RegisterPurchaseAnalysisWindows();
    }
    // Stands outside the edition test because the order and receipt documents registered below
    // exist in both editions.
    purchase::InstallPurchaseRules();
    // The string is the name the window is registered under. List configurations name their
    // document window by class name too, so a change here must be made wherever that name is used.
    RegisterWindow(QStringLiteral("TPurc_Order_DocuFrm"), WindowKind::Document, [] { return new TPurc_Order_DocuFrm; });
    RegisterWindow(QStringLiteral("TPurc_InStorage_DocuFrm"), WindowKind::Document, [] { return new TPurc_InStorage_DocuFrm; });
    // The same test as for the invoice and return lists above. The two blocks have to change
    // together, or a list could be registered without its document window.
    if (!simple) {
        RegisterWindow(QStringLiteral("TPurc_Invoice_EdtFrm"), WindowKind::Document, [] { return new TPurc_Invoice_EdtFrm; });
        RegisterWindow(QStringLiteral("TChoice_InStorageFrm"), WindowKind::Picker, [] { return new TChoice_InStorageFrm; });
        RegisterWindow(QStringLiteral("TChoice_StockOrderFrm"), WindowKind::Picker, [] { return new TChoice_StockOrderFrm; });
        RegisterWindow(QStringLiteral("TPurc_ReturnGoods_DocuFrm"), WindowKind::Document,
                       [] { return new TPurc_ReturnGoods_DocuFrm; });
        RegisterWindow(QStringLiteral("TChoice_InStorage1Frm"), WindowKind::Picker, [] { return new TChoice_InStorage1Frm; });
    }
    RegisterWindow(QStringLiteral("TChoice_SelStockOrderFrm"), WindowKind::Picker, [] { return new TChoice_SelStockOrderFrm; });
    RegisterWindow(QStringLiteral("TChoice_MatOfManuDocuFrm"), WindowKind::Picker, [] { return new TChoice_MatOfManuDocuFrm; });
}

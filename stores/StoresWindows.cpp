/*
 * Fills the window registry for the warehouse: line lists, document windows, a picker and the
 * stock queries. Windows registered here directly get a class name, a kind and a factory that
 * builds a new window at each call, so registering creates none of them. The edition is read while
 * this runs, so it has to be set beforehand; a later change adds or drops nothing here.
 */
#include "stores/StoresWindows.h"
#include "purchasing/StockBillLists.h"
#include "stores/Stora_DetailLists_Rules.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/Stora_RecMater_Rules.h"
#include "stores/Stora_QuitMater_DocuUnt.h"
#include "core/Edition.h"
#include "stores/Choice_PrintingFileFrm.h"
#include "stores/Stora_CheckMaterial_DocuUnt.h"
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include "stores/Stora_CheckProduct_DocuUnt.h"
#include "stores/Stora_RejectProduct_DocuUnt.h"
#include "stores/StockQueryWindows.h"

void RegisterStoresWindows()
{
    // The line lists of the warehouse bills; the simple edition has the requisitions' and the
    // finished-goods receipts' only.
    using storalists::Kind;
    for (Kind kind : {Kind::Requisition, Kind::ProductReceipt})
        RegisterStockBillList(storalists::LineListConfig(kind));
    if (IsSimpleEdition()) {
        // The simple edition's requisition list serves two entries of the main window, which marks
        // the one used in its Tag (1: warehouse issue): the caption follows it at each opening.
        const billlists::ListConfig requisitions = storalists::LineListConfig(Kind::Requisition);
        // The configuration is captured by value because the factory runs after this block's local
        // is gone.
        RegisterWindow(requisitions.className, WindowKind::List, [requisitions] {
            // Changes a copy, so the caption of one opening does not carry over to the next.
            billlists::ListConfig c = requisitions;
            // With no main window, or a Tag that is unset (read as 0) or not 1, the configured
            // caption stays.
            if (const QWidget *main = MainWindow(); main && main->property("Tag").toInt() == 1)
                c.caption = QStringLiteral("仓库发料");
            return new TStockBillListFrm(c);
        });
    }
    // Together with the two lists above, the full edition gets six.
    if (!IsSimpleEdition())
        for (Kind kind : {Kind::Return, Kind::MaterialCount, Kind::ProductCount, Kind::ProductScrap})
            RegisterStockBillList(storalists::LineListConfig(kind));
    requisition::InstallRequisitionRules();
    productreceipt::InstallProductReceiptRules();
    // The compiler does not check this string against the class, so a rename must change both.
    RegisterWindow(QStringLiteral("TStora_RecMater_DocuFrm"), WindowKind::Document, [] { return new TStora_RecMater_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_QuitMater_DocuFrm"), WindowKind::Document, [] { return new TStora_QuitMater_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_ProductInStorage_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_PrintingFileFrm"), WindowKind::Picker, [] { return new TChoice_PrintingFileFrm; });
    RegisterStockQueryWindows();
    // Registrations below this return are missing from the simple edition; what serves both
    // belongs above it.
    if (IsSimpleEdition())
        return;
    RegisterWindow(QStringLiteral("TStora_CheckMaterial_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_CheckMaterial_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_CheckProduct_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_CheckProduct_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_RejectProduct_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_RejectProduct_DocuFrm; });
}

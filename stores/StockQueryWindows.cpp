/*
 * Ties the class names of the stock query windows to factories, so that other code can open a
 * window by its name. Nothing is built at registration: each factory makes a new window without a
 * parent when it is called. The product and material stock windows are registered in every
 * edition, the others only outside the simple one.
 */
#include "stores/StockQueryWindows.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "stores/Choice_StockQueryFrm.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StorageWarning_ListUnt.h"

void RegisterStockQueryWindows()
{
    RegisterWindow(QStringLiteral("TChoice_ProductStorageFrm"), WindowKind::Edit, [] { return new TChoice_ProductStorageFrm; });
    RegisterWindow(QStringLiteral("TChoice_MaterialStorageFrm"), WindowKind::Edit, [] { return new TChoice_MaterialStorageFrm; });
    RegisterWindow(QStringLiteral("TStora_ProductStorage_ListRepFrm"), WindowKind::List,
                   [] { return new TStora_ProductStorage_ListRepFrm; });
    RegisterWindow(QStringLiteral("TStora_MaterialStorage_ListRepFrm"), WindowKind::List,
                   [] { return new TStora_MaterialStorage_ListRepFrm; });
    // Whatever stands below this return is unknown to the registry in the simple edition, so a
    // window meant for both has to be registered above it.
    if (IsSimpleEdition())
        return;
    RegisterWindow(QStringLiteral("TChoice_InOutStorageFrm"), WindowKind::Edit, [] { return new TChoice_InOutStorageFrm; });
    RegisterWindow(QStringLiteral("TChoice_InOutSaveStorageFrm"), WindowKind::Edit, [] { return new TChoice_InOutSaveStorageFrm; });
    RegisterWindow(QStringLiteral("TStora_InOutStorage_ListRepFrm"), WindowKind::List,
                   [] { return new TStora_InOutStorage_ListRepFrm; });
    RegisterWindow(QStringLiteral("TStora_InOutSaveStorage_ListRepFrm"), WindowKind::List,
                   [] { return new TStora_InOutSaveStorage_ListRepFrm; });
    RegisterWindow(QStringLiteral("TStora_StorageWarning_ListFrm"), WindowKind::Edit,
                   [] { return new TStora_StorageWarning_ListFrm; });
    RegisterWindow(QStringLiteral("TSyst_SystemWarning_ListFrm"), WindowKind::Edit, [] { return new TSyst_SystemWarning_ListFrm; });
    // The one window here registered as a Panel, neither a List nor an Edit.
    RegisterWindow(QStringLiteral("TStora_Bill_InOut_ListRepFrm"), WindowKind::Panel,
                   [] { return new TStora_Bill_InOut_ListRepFrm; });
}

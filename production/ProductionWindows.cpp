#include "production/ProductionWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_Dispatching_DocuUnt.h"
#include "production/Manu_ProduceBills_ByOrder_ListUnt.h"

void RegisterProductionWindows()
{
    if (!IsSimpleEdition()) {
        // The plain register of dispatch notes ("内部派工") until the dispatch list of its own is built.
        RegisterBillList({QStringLiteral("TManu_Dispatching_ListFrm"), QStringLiteral("内部派工"),
                          QStringLiteral("TManu_Dispatching_DocuFrm"), QStringLiteral("SWK"),
                          QStringLiteral("Scgl_SendWorkerMaster"),
                          {{QStringLiteral("fstrGxName"), QStringLiteral("工序")},
                           {QStringLiteral("fstrWorkerCenter"), QStringLiteral("设备名称")},
                           {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                           {QStringLiteral("fstr1"), QStringLiteral("状态")},
                           {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
        RegisterWindow(QStringLiteral("TManu_Dispatching_DocuFrm"), WindowKind::Document,
                       [] { return new TManu_Dispatching_DocuFrm; });
        RegisterWindow(QStringLiteral("TManu_ProduceBills_ByOrder_ListFrm"), WindowKind::List,
                       [] { return new TManu_ProduceBills_ByOrder_ListFrm; });
        RegisterWindow(QStringLiteral("TChoice_ArrangeWorkListing1Frm"), WindowKind::List,
                       [] { return new TChoice_ArrangeWorkListing1Frm; });
        RegisterWindow(QStringLiteral("TChoice_ArrangeWorkListing2Frm"), WindowKind::List,
                       [] { return new TChoice_ArrangeWorkListing2Frm; });
    }
}

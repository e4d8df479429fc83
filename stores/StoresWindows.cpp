#include "stores/StoresWindows.h"
#include "core/BillListFrm.h"
#include "core/WindowRegistry.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/Stora_RecMater_Rules.h"
#include "stores/Stora_ProductInStorage_Rules.h"

void RegisterStoresWindows()
{
    // The register of requisitions that both editions' menus name.
    RegisterBillList({QStringLiteral("TStora_RecMater_ListDetailFrm"), QStringLiteral("生产领料"),
                      QStringLiteral("TStora_RecMater_DocuFrm"), QStringLiteral("LLD"), QStringLiteral("DrawMatMaster"),
                      {{QStringLiteral("fstrManualID"), QStringLiteral("领料类型")},
                       {QStringLiteral("fstr1"), QStringLiteral("流水单号")},
                       {QStringLiteral("fstrDrawMatName"), QStringLiteral("领料人")},
                       {QStringLiteral("FstrStockDepartName"), QStringLiteral("部门")},
                       {QStringLiteral("fdatCheckDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fstrWorkPeriod"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    requisition::InstallRequisitionRules();
    productreceipt::InstallProductReceiptRules();
    RegisterWindow(QStringLiteral("TStora_RecMater_DocuFrm"), WindowKind::Document, [] { return new TStora_RecMater_DocuFrm; });
}

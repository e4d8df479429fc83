#include "stores/StoresWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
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
    // The register of requisitions that both editions' menus name (the returns kept in the same
    // table have their own register and window).
    RegisterBillList({QStringLiteral("TStora_RecMater_ListDetailFrm"), QStringLiteral("生产领料"),
                      QStringLiteral("TStora_RecMater_DocuFrm"), QStringLiteral("LLD"), QStringLiteral("DrawMatIssue_View"),
                      {{QStringLiteral("fstrManualID"), QStringLiteral("领料类型")},
                       {QStringLiteral("fstr1"), QStringLiteral("流水单号")},
                       {QStringLiteral("fstrDrawMatName"), QStringLiteral("领料人")},
                       {QStringLiteral("FstrStockDepartName"), QStringLiteral("部门")},
                       {QStringLiteral("fdatCheckDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fstrWorkPeriod"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    // The material returns, one row per line with its return.
    RegisterBillList({QStringLiteral("TStora_QuitMater_ListDetailFrm"), QStringLiteral("生产退料"),
                      QStringLiteral("TStora_QuitMater_DocuFrm"), QStringLiteral("LLD"), QStringLiteral("Kcgl_TLD_View"),
                      {{QStringLiteral("fstrSerial"), QStringLiteral("流水单号")},
                       {QStringLiteral("fstrDrawMatName"), QStringLiteral("退料人")},
                       {QStringLiteral("fdatCheckDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fstrProductName"), QStringLiteral("物料名称")},
                       {QStringLiteral("fstrProductStyle"), QStringLiteral("规格")},
                       {QStringLiteral("fdbl5"), QStringLiteral("辅助数量")},
                       {QStringLiteral("fstr5"), QStringLiteral("辅助单位")},
                       {QStringLiteral("fdblProductQuantity"), QStringLiteral("数量")},
                       {QStringLiteral("fstrProductUnit"), QStringLiteral("单位")},
                       {QStringLiteral("fdblProductMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstrWarehouseName"), QStringLiteral("仓库")},
                       {QStringLiteral("fdstr1"), QStringLiteral("工单号")},
                       {QStringLiteral("fstrWorkPeriod"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    // The finished-goods receipts, one row per line with its receipt (both editions' menus).
    RegisterBillList({QStringLiteral("TStora_ProductInStorageDetail_ListRepFrm"), QStringLiteral("成品入库"),
                      QStringLiteral("TStora_ProductInStorage_DocuFrm"), QStringLiteral("PKD"), QStringLiteral("Kcgl_pkd_View"),
                      {{QStringLiteral("Fstr2"), QStringLiteral("入库人")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fddstr2"), QStringLiteral("客户代码")},
                       {QStringLiteral("fdstr3"), QStringLiteral("客户名称")},
                       {QStringLiteral("fstrProductName"), QStringLiteral("印件名称")},
                       {QStringLiteral("fstrProductStyle"), QStringLiteral("规格")},
                       {QStringLiteral("fddblProductQuantity"), QStringLiteral("数量")},
                       {QStringLiteral("fstrProductUnit"), QStringLiteral("单位")},
                       {QStringLiteral("fdblProductPrice"), QStringLiteral("价格")},
                       {QStringLiteral("fdblProductMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstrWorkRatio"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    requisition::InstallRequisitionRules();
    productreceipt::InstallProductReceiptRules();
    RegisterWindow(QStringLiteral("TStora_RecMater_DocuFrm"), WindowKind::Document, [] { return new TStora_RecMater_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_QuitMater_DocuFrm"), WindowKind::Document, [] { return new TStora_QuitMater_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_ProductInStorage_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_PrintingFileFrm"), WindowKind::Picker, [] { return new TChoice_PrintingFileFrm; });
    RegisterStockQueryWindows();
    if (IsSimpleEdition())
        return;
    // The material counts, newest first; the server books a confirmed count.
    RegisterBillList({QStringLiteral("TStora_CheckMaterial_ListDetailFrm"), QStringLiteral("材料盘点"),
                      QStringLiteral("TStora_CheckMaterial_DocuFrm"), QStringLiteral("PDD"), QStringLiteral("CheckBillMaster"),
                      {{QStringLiteral("fstrWarehouseName"), QStringLiteral("仓库名称")},
                       {QStringLiteral("fstrCheckName"), QStringLiteral("盘点人")},
                       {QStringLiteral("fdatCheckDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fstrManualID"), QStringLiteral("备注")},
                       {QStringLiteral("fstr4"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    RegisterWindow(QStringLiteral("TStora_CheckMaterial_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_CheckMaterial_DocuFrm; });
    // The product counts and scraps, one row per line with its bill (full edition).
    RegisterBillList({QStringLiteral("TStora_CheckProductDetail_ListRepFrm"), QStringLiteral("成品盘点"),
                      QStringLiteral("TStora_CheckProduct_DocuFrm"), QStringLiteral("CCP"), QStringLiteral("Kcgl_CCP_View"),
                      {{QStringLiteral("fdatMakeDate"), QStringLiteral("盘点日期")},
                       {QStringLiteral("fstrCheckPerson"), QStringLiteral("盘点人")},
                       {QStringLiteral("fdstr2"), QStringLiteral("客户名称")},
                       {QStringLiteral("fstrProductID"), QStringLiteral("印件编号")},
                       {QStringLiteral("fstrProductName"), QStringLiteral("印件名称")},
                       {QStringLiteral("fstrProductStyle"), QStringLiteral("规格")},
                       {QStringLiteral("fdstr5"), QStringLiteral("自定义项")},
                       {QStringLiteral("fstrProductUnit"), QStringLiteral("单位")},
                       {QStringLiteral("fddbl1"), QStringLiteral("理论库存")},
                       {QStringLiteral("fdblProductQuantity"), QStringLiteral("实际库存")},
                       {QStringLiteral("fddbl2"), QStringLiteral("盈亏")},
                       {QStringLiteral("fdstrMemo"), QStringLiteral("备注")},
                       {QStringLiteral("fstrstatus"), QStringLiteral("状态")}}});
    RegisterBillList({QStringLiteral("TStora_RejectProductDetail_ListrRepFrm"), QStringLiteral("成品报废"),
                      QStringLiteral("TStora_RejectProduct_DocuFrm"), QStringLiteral("BFD"), QStringLiteral("Kcgl_BFD_View"),
                      {{QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdstr2"), QStringLiteral("客户名称")},
                       {QStringLiteral("fstrProductID"), QStringLiteral("印件编号")},
                       {QStringLiteral("fstrProductName"), QStringLiteral("印件名称")},
                       {QStringLiteral("fstrProductStyle"), QStringLiteral("规格")},
                       {QStringLiteral("fdstr5"), QStringLiteral("自定义项")},
                       {QStringLiteral("fdblProductQuantity"), QStringLiteral("数量")},
                       {QStringLiteral("fstrProductUnit"), QStringLiteral("单位")},
                       {QStringLiteral("fdstrMemo"), QStringLiteral("报废原因")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")},
                       {QStringLiteral("fstrMemo"), QStringLiteral("备注")},
                       {QStringLiteral("fstrstatus"), QStringLiteral("状态")}}});
    RegisterWindow(QStringLiteral("TStora_CheckProduct_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_CheckProduct_DocuFrm; });
    RegisterWindow(QStringLiteral("TStora_RejectProduct_DocuFrm"), WindowKind::Document,
                   [] { return new TStora_RejectProduct_DocuFrm; });
}

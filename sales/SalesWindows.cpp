#include "sales/SalesWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Choice_QuotationFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Market_Quotation_DocuUnt.h"

void RegisterSalesWindows()
{
    // The delivery note serves both editions.
    RegisterBillList({QStringLiteral("TMarket_DeliverGoods_ListFrm"), QStringLiteral("送货单"),
                      QStringLiteral("TMarket_DeliverGoods_DocuFrm"), QStringLiteral("CKD"), QStringLiteral("OWarehouseMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fstr8"), QStringLiteral("客户参考编号")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstr5"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}},
                      QStringLiteral("fstrCustomerID")});
    delivery::InstallDeliveryRules();
    RegisterWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), WindowKind::Document,
                   [] { return new TMarket_DeliverGoods_DocuFrm; });
    if (IsSimpleEdition())
        return;
    RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] { return new TMarket_Order_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_OrderFrm"), WindowKind::Picker, [] { return new TChoice_OrderFrm; });
    RegisterWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm"), WindowKind::Edit,
                   [] { return new TMarket_CustomerPrice_ListRepFrm; });
    RegisterBillList({QStringLiteral("TMarket_Order_ListFrm"), QStringLiteral("销售订单"), QStringLiteral("TMarket_Order_DocuFrm"),
                      QStringLiteral("YWD"), QStringLiteral("OperationMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdatJhDate"), QStringLiteral("交货日期")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstr5"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}},
                      QStringLiteral("fstrCustomerID")});
    RegisterWindow(QStringLiteral("TMarket_Invoice_DocuFrm"), WindowKind::Document, [] { return new TMarket_Invoice_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_DeliverGoodsFrm"), WindowKind::Picker, [] { return new TChoice_DeliverGoodsFrm; });
    RegisterBillList({QStringLiteral("TMarket_Invoice_ListFrm"), QStringLiteral("销售发票"), QStringLiteral("TMarket_Invoice_DocuFrm"),
                      QStringLiteral("SSD"), QStringLiteral("SaleBillMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fstrManualID"), QStringLiteral("发票号码")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstr3"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}},
                      QStringLiteral("fstrCustomerID")});
    RegisterWindow(QStringLiteral("TChoice_QuotationFrm"), WindowKind::Picker, [] { return new TChoice_QuotationFrm; });
    RegisterWindow(QStringLiteral("TMarket_Quotation_DocuFrm"), WindowKind::Document, [] { return new TMarket_Quotation_DocuFrm; });
    RegisterBillList({QStringLiteral("TMarket_Quotation_ListFrm"), QStringLiteral("报价单"), QStringLiteral("TMarket_Quotation_DocuFrm"),
                      QStringLiteral("BGJ"), QStringLiteral("BGJMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("Fstr1"), QStringLiteral("报价有效期(天)")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("总金额")},
                       {QStringLiteral("fstr4"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}},
                      QStringLiteral("fstrCustomerID")});
}

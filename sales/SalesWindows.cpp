#include "sales/SalesWindows.h"
#include "core/BillListFrm.h"
#include "core/WindowRegistry.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"

void RegisterSalesWindows()
{
    RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] { return new TMarket_Order_DocuFrm; });
    RegisterBillList({QStringLiteral("TMarket_Order_ListFrm"), QStringLiteral("销售订单"), QStringLiteral("TMarket_Order_DocuFrm"),
                      QStringLiteral("YWD"), QStringLiteral("OperationMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdatJhDate"), QStringLiteral("交货日期")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstr5"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    RegisterWindow(QStringLiteral("TMarket_Quotation_DocuFrm"), WindowKind::Document, [] { return new TMarket_Quotation_DocuFrm; });
    RegisterBillList({QStringLiteral("TMarket_Quotation_ListFrm"), QStringLiteral("报价单"), QStringLiteral("TMarket_Quotation_DocuFrm"),
                      QStringLiteral("BGJ"), QStringLiteral("BGJMaster"),
                      {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("Fstr1"), QStringLiteral("报价有效期(天)")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("总金额")},
                       {QStringLiteral("fstr4"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
}

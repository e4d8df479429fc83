#include "finance/FinanceWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Payment_DocuUnt.h"

void RegisterFinanceWindows()
{
    // The simple edition keeps no receivables or payables.
    if (IsSimpleEdition())
        return;
    // Payments: the register ("付款单") opening each payment in its document.
    RegisterBillList({QStringLiteral("TFinan_Payment_ListFrm"), QStringLiteral("付款单"), QStringLiteral("TFinan_Payment_DocuFrm"),
                      QStringLiteral("FKD"), QStringLiteral("StockSettleMaster"),
                      {{QStringLiteral("fstrBillType"), QStringLiteral("类型")},
                       {QStringLiteral("fstrSupplyName"), QStringLiteral("名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                       {QStringLiteral("fstrManualID"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
    RegisterWindow(QStringLiteral("TFinan_Payment_DocuFrm"), WindowKind::Document, [] { return new TFinan_Payment_DocuFrm; });
}

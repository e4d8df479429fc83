#include "finance/FinanceWindows.h"
#include "finance/Finan_Gathering_DocuUnt.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"

void RegisterFinanceWindows()
{
    // The simple edition keeps no receivables or payables.
    if (IsSimpleEdition())
        return;
    // Receipts: the document and its plain register (main window "收款单").
    RegisterWindow(QStringLiteral("TFinan_Gathering_DocuFrm"), WindowKind::Document, [] { return new TFinan_Gathering_DocuFrm; });
    RegisterBillList({QStringLiteral("TFinan_Gathering_ListFrm"), QStringLiteral("收款单"), QStringLiteral("TFinan_Gathering_DocuFrm"),
                      QStringLiteral("SKD"), QStringLiteral("SaleSettleMaster"),
                      {{QStringLiteral("fstrBillType"), QStringLiteral("类型")},
                       {QStringLiteral("fstrCustomerName"), QStringLiteral("名称")},
                       {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                       {QStringLiteral("fdbl1"), QStringLiteral("收款金额")},
                       {QStringLiteral("fstrGatheringMode"), QStringLiteral("收款方式")},
                       {QStringLiteral("fstr1"), QStringLiteral("状态")},
                       {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}});
}

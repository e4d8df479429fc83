#include "finance/FinanceWindows.h"
#include "finance/Choice_StorageBillUnt.h"
#include "finance/FinanceRegisters.h"
#include "finance/Finan_Gathering_DocuUnt.h"
#include "finance/Finan_AheadGathering_ListRepUnt.h"
#include "finance/Finan_AR_ListRepUnt.h"
#include "finance/Finan_Profit_ListRepUnt.h"
#include "finance/Finan_EnterpriseBusinessAnalysis_ListRepUnt.h"
#include "finance/Finan_NotSettleReceivable_DocuUnt.h"
#include "finance/Finan_PaymentMode_ListDetailUnt.h"
#include "finance/Finan_Payment_DocuUnt.h"
#include "finance/Finan_Qathering_DocuUnt.h"
#include "finance/Finan_AP_Lists.h"
#include "finance/Finan_SingleBillLists.h"
#include "finance/Syst_Openings.h"
#include "finance/Finan_Tally_Lists.h"
#include "finance/Finan_MoneyDetail_Lists.h"
#include "finance/Finan_BillDetail_ListRepUnt.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"

void RegisterFinanceWindows()
{
    // The simple edition keeps no receivables or payables.
    if (IsSimpleEdition())
        return;
    // Settlement dialogs, the money-lines view, the bills-held picker, the advance lists and the
    // open-item adjustments: opened by the receipt and payment windows.
    RegisterWindow(QStringLiteral("TFinan_Qathering_DocuFrm"), WindowKind::Edit, [] { return new TFinan_Qathering_DocuFrm; });
    RegisterWindow(QStringLiteral("TFinan_Payment2_DocuFrm"), WindowKind::Edit, [] { return new TFinan_Payment2_DocuFrm; });
    RegisterWindow(QStringLiteral("TFinan_PaymentMode_ListDetailFrm"), WindowKind::Edit,
                   [] { return new TFinan_PaymentMode_ListDetailFrm; });
    RegisterWindow(QStringLiteral("TChoice_StorageBillFrm"), WindowKind::Picker, [] { return new TChoice_StorageBillFrm; });
    RegisterWindow(QStringLiteral("TFinan_AheadGathering_ListRepFrm"), WindowKind::Edit,
                   [] { return new TFinan_AheadGathering_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_AdvanceDetail_ListRepFrm"), WindowKind::Edit,
                   [] { return new TFinan_AdvanceDetail_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_NotSettleReceivable_DocuFrm"), WindowKind::Edit,
                   [] { return new TFinan_NotSettleReceivable_DocuFrm; });
    RegisterWindow(QStringLiteral("TFinan_NotPayement_DocuListRepFrm"), WindowKind::Edit,
                   [] { return new TFinan_NotPayement_DocuListRepFrm; });
    // Receipts and payments: the documents and their registers ("收款单", "付款单").
    RegisterWindow(QStringLiteral("TFinan_Gathering_DocuFrm"), WindowKind::Document, [] { return new TFinan_Gathering_DocuFrm; });
    financereg::RegisterFinanceRegisters();
    RegisterWindow(QStringLiteral("TFinan_Payment_DocuFrm"), WindowKind::Document, [] { return new TFinan_Payment_DocuFrm; });
    // Cash and bank transfers and receivable/payable adjustments, each list with its own card.
    RegisterTransferAndAdjustmentWindows();
    // Receivables statistics, ageing, by month, the uncleared items and the customer statement.
    RegisterARReportWindows();
    RegisterOpeningWindows();
    // The payables reports and the inventory valuation.
    RegisterPayablesReports();
    // The cash, bank and bills-held journals.
    RegisterJournalWindows();
    // The receipt and payment details and the fee analysis.
    RegisterMoneyDetailWindows();
    // The bills making up the opening of a bills account, opened by the money openings.
    RegisterBillDetailWindow();
    // The profit and cost analyses.
    RegisterProfitReportWindows();
    // The business dashboard.
    RegisterEnterpriseDashboard();
}

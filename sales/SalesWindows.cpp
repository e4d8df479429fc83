/*
 * Fills the window registry with the sales windows, each under a text key with a window kind and a
 * factory that makes the window when it is called. RegisterSalesWindows enters the delivery note,
 * its registers and the undelivered ticket lines first and then returns in the simple edition; the
 * quotation, order, invoice, return, analysis and dispatch windows follow in the full edition. The
 * main window's action table reaches these windows by key alone and asks whether a key is
 * registered before it enables the action. A key changed here still compiles but leaves the action
 * that names it disabled.
 */
#include "sales/SalesWindows.h"
#include "core/BillListFrm.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Choice_QuotationFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_DeliverGoods_ListUnt.h"
#include "sales/Market_DeliveryOpenTasks_ListUnt.h"
#include "sales/Manu_TicketOpenTasks_ListUnt.h"
#include "sales/Market_SignBack_ListUnt.h"
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Choice_DeliverGoods1Frm.h"
#include "sales/Choice_DeliverGoods2Frm.h"
#include "sales/Logistics_DispatchCar_DocuUnt.h"
#include "sales/Logistics_DispatchCar_ListUnt.h"
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesRegisters.h"
#include "sales/Market_SaleBill_ListUnt.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include "sales/Market_SaleOpenTasks_ListUnt.h"
#include "sales/Market_HistoryRecord_ListRepUnt.h"
#include "sales/Market_ManyFundInput_DocuUnt.h"
#include "sales/Finan_MarketAnalysisUnt.h"
#include "sales/Market_SaleStatistics_ListRepUnt.h"
#include "sales/Market_SellAnalysis_ListDetailUnt.h"
#include "sales/Market_IntegrateInquiry_ListRepUnt.h"
#include "sales/Market_Bills_ListDetailUnt.h"
#include "sales/Market_SaleCheck_ListRepUnt.h"
#include "sales/Market_NotSquare_DueReceivable_ListRepUnt.h"

namespace {
// The line registers and open-task lists of quotations and sales orders (full edition).
void RegisterSaleListWindows()
{
    // The five keys of this function are targets in the main window's action table, this one of
    // Sale_Rpt_QuoteMxAct, so they must match that table letter by letter.
    RegisterWindow(QStringLiteral("TMarket_Quotation_ListDetailFrm"), WindowKind::List,
                   [] { return new TMarket_Quotation_ListDetailFrm; });
    RegisterWindow(QStringLiteral("TMarket_SellOrder_ListDetailFrm"), WindowKind::List,
                   [] { return new TMarket_SellOrder_ListDetailFrm; });
    // This key and the two after it belong to actions of the category "未清任务", so they are also
    // reached from the menu of open tasks that the main window builds from that category.
    RegisterWindow(QStringLiteral("TMarket_NotDeliverGoods_SellBills_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_NotDeliverGoods_SellBills_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_Bill_NotProduce_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_Bill_NotProduce_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_NotClearQuote_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_NotClearQuote_ListRepFrm; });
}
} // namespace

// Has to run before the main window's refreshActionAvailability: that pass asks the registry for a
// key and disables the action when the key is absent. Registering builds no window, since the
// lambdas run new only when they are called.
void RegisterSalesWindows()
{
    // The delivery note and its registers serve both editions.
    RegisterWindow(QStringLiteral("TMarket_DeliverGoods_ListFrm"), WindowKind::List, [] { return new TMarket_DeliverGoods_ListFrm; });
    RegisterWindow(QStringLiteral("TMarket_Bill_DeliverGoods_ListDetailFrm"), WindowKind::List,
                   [] { return new TMarket_Bill_DeliverGoods_ListDetailFrm; });
    // The delivery rules are installed ahead of the edition check and ahead of the delivery
    // document's own registration, so both editions have them before the document can be opened by
    // key.
    delivery::InstallDeliveryRules();
    RegisterWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), WindowKind::Document,
                   [] { return new TMarket_DeliverGoods_DocuFrm; });
    // The job-ticket lines not delivered (the simple edition's delivery plan).
    RegisterWindow(QStringLiteral("TManu_NotDeliverGoodsTechnologyBills_ListRepFrm"), WindowKind::List,
                   [] { return new TManu_NotDeliverGoodsTechnologyBills_ListRepFrm; });
    // The simple edition stops here with four window keys registered by this function. An action
    // such as Sale_Reg_XsddAct, whose target TMarket_Order_ListFrm comes later, is then disabled
    // and shows the tool tip for a window that is not provided. A window needed in both editions
    // must be registered above this test.
    if (IsSimpleEdition())
        return;
    RegisterWindow(QStringLiteral("TManu_NotInStorageTechnologyBills_ListRepFrm"), WindowKind::List,
                   [] { return new TManu_NotInStorageTechnologyBills_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_Order_DocuFrm"), WindowKind::Document, [] { return new TMarket_Order_DocuFrm; });
    // The delivery open tasks.
    RegisterWindow(QStringLiteral("TMarket_NotInvoice_Deliverlisting_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_NotInvoice_Deliverlisting_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_Bill_NotDeliverGoods_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_Bill_NotDeliverGoods_ListRepFrm; });
    // The sign-back lists and their dialogs.
    RegisterWindow(QStringLiteral("TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm(false); });
    // The same class as the entry above, made with true instead of false. The key tells the two
    // lists apart, so the class name cannot be used to find this one.
    RegisterWindow(QStringLiteral("TMarket_ReplyNoSign_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm(true); });
    RegisterWindow(QStringLiteral("TMarket_receipt_DocuFrm"), WindowKind::Edit, [] { return new TMarket_receipt_DocuFrm; });
    RegisterWindow(QStringLiteral("TMarket_ReasonFrm"), WindowKind::Edit, [] { return new TMarket_ReasonFrm; });
    RegisterWindow(QStringLiteral("TChoice_OrderFrm"), WindowKind::Picker, [] { return new TChoice_OrderFrm; });
    RegisterWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm"), WindowKind::Edit,
                   [] { return new TMarket_CustomerPrice_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_Order_ListFrm"), WindowKind::List, [] { return new TMarket_Order_ListFrm; });
    // Kept behind the edition check with the other windows of the full edition; the helper makes
    // no check of its own.
    RegisterSaleListWindows();
    // The sales analysis: its dialog, the 27 statistics and the detail of one customer.
    RegisterWindow(QStringLiteral("TFinan_MarketAnalysisFrm"), WindowKind::List, [] { return new TFinan_MarketAnalysisFrm; });
    RegisterSaleStatisticsWindows();
    // The sales statement with its customer dialog (kept between openings) and the open bills.
    RegisterWindow(QStringLiteral("TChoice_Customer1Frm"), WindowKind::Edit, [] { return new TChoice_Customer1Frm; });
    // The main window's action Sale_Rpt_SaleCheckAct names the customer dialog registered just
    // above, not this report, so both keys are needed for the statement.
    RegisterWindow(QStringLiteral("TMarket_SaleCheck_ListRepFrm"), WindowKind::Report, [] { return new TMarket_SaleCheck_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_NotSquare_DueReceivable_ListRepFrm"), WindowKind::Report,
                   [] { return new TMarket_NotSquare_DueReceivable_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_SellAnalysis_ListDetailFrm"), WindowKind::Report,
                   [] { return new TMarket_SellAnalysis_ListDetailFrm; });
    // The customer points query and the bills behind a customer's receivable.
    RegisterWindow(QStringLiteral("TMarket_IntegrateInquiry_ListRepFrm"), WindowKind::List,
                   [] { return new TMarket_IntegrateInquiry_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_Bills_ListDetailFrm"), WindowKind::Report, [] { return new TMarket_Bills_ListDetailFrm; });
    // Invoices and returns have their document windows registered here by class, while their
    // registers are descriptions that RegisterSalesRegisters enters further down.
    RegisterWindow(QStringLiteral("TMarket_Invoice_DocuFrm"), WindowKind::Document, [] { return new TMarket_Invoice_DocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_DeliverGoodsFrm"), WindowKind::Picker, [] { return new TChoice_DeliverGoodsFrm; });
    RegisterWindow(QStringLiteral("TMarket_ReturnGoods_DocuFrm"), WindowKind::Document, [] { return new TMarket_ReturnGoods_DocuFrm; });
    // The three delivery-note pickers have keys that differ only by a digit or its absence, and
    // each makes its own class, so a caller must name exactly the one it means.
    RegisterWindow(QStringLiteral("TChoice_DeliverGoods1Frm"), WindowKind::Picker, [] { return new TChoice_DeliverGoods1Frm; });
    // The invoice and return registers and their line registers.
    salesreg::RegisterSalesRegisters();
    RegisterWindow(QStringLiteral("TChoice_QuotationFrm"), WindowKind::Picker, [] { return new TChoice_QuotationFrm; });
    RegisterWindow(QStringLiteral("TMarket_Quotation_DocuFrm"), WindowKind::Document, [] { return new TMarket_Quotation_DocuFrm; });
    RegisterWindow(QStringLiteral("TMarket_Quotation_ListFrm"), WindowKind::List, [] { return new TMarket_Quotation_ListFrm; });
    // The printed-item pickers' delivery history and style-size quantities.
    RegisterWindow(QStringLiteral("TMarket_HistoryRecord_ListRepFrm"), WindowKind::Edit,
                   [] { return new TMarket_HistoryRecord_ListRepFrm; });
    RegisterWindow(QStringLiteral("TMarket_ManyFundInput_DocuFrm"), WindowKind::Edit,
                   [] { return new TMarket_ManyFundInput_DocuFrm; });
    // The vehicle dispatch: its note, the delivery-note picker it pulls from, its two lists.
    RegisterWindow(QStringLiteral("TLogistics_DispatchCarDocuFrm"), WindowKind::Document,
                   [] { return new TLogistics_DispatchCarDocuFrm; });
    RegisterWindow(QStringLiteral("TChoice_DeliverGoods2Frm"), WindowKind::Picker, [] { return new TChoice_DeliverGoods2Frm; });
    // The list's key has an underscore after DispatchCar that the key of the dispatch note lacks;
    // each has to be copied as it stands.
    RegisterWindow(QStringLiteral("TLogistics_DispatchCar_ListRepFrm"), WindowKind::List,
                   [] { return new TLogistics_DispatchCar_ListRepFrm; });
    RegisterWindow(QStringLiteral("TLogistics_DriverCheckFrm"), WindowKind::List, [] { return new TLogistics_DriverCheckFrm; });
}

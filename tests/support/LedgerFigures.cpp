/*
 * Keeps a hand-written table of stored ledger figures, each paired with the rule that checks it or
 * the reason it needs none, and reads the program's own sources to find the columns written with
 * worked-out values. writtenFigures follows SQL: definition files and the string literals of C++
 * sources go to scan, which pairs columns with expressions and hands them to note. windowFigures
 * follows the C++ setters in the files that figureDocuments names for each bill. Both gather into
 * a local Found map and return lower-case names, while the table keeps mixed spellings, so
 * comparing the two needs case folding. The scans keep no state between calls.
 */
#include "tests/support/LedgerFigures.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <set>

namespace testsupport {

namespace {

// ---- Why a figure needs no rule.
// A bill made as a copy of another (or of a quotation, an order, a part) takes the source's
// figures as its own starting values: typed over and saved as any other bill's, nothing works
// them out again.
constexpr const char *kCopied = "copied from the bill, order or part it is made from, as the new one's own starting figure; "
                                "typed over and saved like any other, nothing works it out again";
// A copy is made on the day it is made.
constexpr const char *kCopyDay = "a copied bill's making day, the day of the copying";
// The audit's day as the auditor gives it; audited-within-a-period holds it to an account period.
constexpr const char *kAuditDay = "the audit's day as the person auditing gives it (audited-within-a-period holds it to a period)";
// Bills the simple edition's demo books hold none of (its check still runs the rule).
constexpr const char *kNoSimpleBills = "the simple edition's demo books hold no such bill to change";
// Approvals and internal messages: moments and the amount a message quotes, no figure of the books.
constexpr const char *kMessages = "an approval's or an internal message's own moment or quoted amount, no figure of the books";

constexpr const char *kLineInput = "a line's own quantity, weight or price as the clerk types or picks it (or works it back from "
                                   "another typed figure of the line); the books read the line's money, compared with the bill's "
                                   "total by its rule";
// The exceptions have rules in the table: fdblslrmbmoney on IWarehouseDetail and
// REIWarehouseDetail is held to stock-movement-of-line, and fdblWBMoney, fdblslMoney and
// fdblslRMBMoney on SaleBillDetail to invoice-line-figures. On the other line tables the same
// names take this reason.
constexpr const char *kLineTax = "a line's tax, its amount with or without tax in the bill's or the local currency, or its length "
                                 "by its quantity, worked from the line's money as it is typed: shown and printed with the line; "
                                 "the books read the line's money (and a receipt's tax, by its stock movement), not these";
// SaleBillMaster shows why this is decided column by column: its fdbl2, fdbl3, fdbl4 and fdblfys
// take this reason, while fdbl1, fdbl5 and fdblWbMoney are held to invoice-header-figures.
// WorkBillMaster.fdbl1 likewise has a rule of its own, job-ticket-cost.
constexpr const char *kHeaderWorking = "a header's working figure before its total (the lines' sum before discount, the discount's "
                                       "rate and amount, the tax, the charges and their tax, the total in the bill's currency, a "
                                       "comparison sum): shown and printed with the bill; the books read the total in the local "
                                       "currency, compared with the lines by its rule";
// Belongs to fdblsl of the bills' line tables. The stock tables spell a column fdblSl too, and
// there it is held to the stock rules, so once case is folded only the table name tells the two
// apart.
constexpr const char *kTaxRate = "the line's tax rate, taken from the tax code picked: master data, no figure worked from the books";
// Serves both fdblrmbhl and fdblbasermbhl; some headers list just one of them, such as
// OperationMaster and SaleBillMaster.
constexpr const char *kRate = "the bill's exchange rate, taken from the currency picked: master data";
constexpr const char *kTerms = "the payment terms (months, days) taken from the partner's card when the partner is picked: master data";
// Used by the two settlement line tables, SaleSettleDetail.fdblskmoney and
// StockSettleDetail.fdblfkmoney. The effect of a write-off is checked at the other end, on the
// open amounts that receivable-reports and payable-reports cover.
constexpr const char *kWriteOff = "a line's write-off as the clerk types it, or the open balance it settles when ticked: his own "
                                  "figure; what it leaves open on its bill is compared by the receivable and payable rules";
// Covers fdbl1 and fdbl3 of both settlement headers. Their fdbl4 is a different case: it has the
// advance-received-remainder and advance-paid-remainder rules.
constexpr const char *kSettleParts = "the receipt's or payment's amount written off and its advance part, summed from its lines at the "
                                     "save; the books read its lines and its amount, compared with its money lines by its rule";
// Five columns of WorkBillMaster share this text. The check sits one level lower, on
// WorkbillProduct.fdblLSMoney, so a wrong line cost is caught there and not in these sums.
constexpr const char *kSimpleTicketCosts = "the simple ticket's costs of film, paper, printing and varnish and their total, summed "
                                           "from its lines at the save and shown on the ticket; the books read each line's cost "
                                           "(simple-ticket-line-cost)";
// For days set by the window itself, as on Scgl_WaixieMaster and WorkBillMaster.fdatcheckdate.
// Days that an audit sets elsewhere use kAuditDay, and the making day of a copied bill uses
// kCopyDay.
constexpr const char *kWindowDay = "the day the window stamps on the bill: the day it is made, or its audit's day as given";
// Applies to fdbl4 of the purchase order and purchase invoice lines. The receipt and return lines
// hold fdbl4 as well, but those bills do move stock, so there it is held to
// stock-movement-of-line.
constexpr const char *kStockQuantity = "the line's quantity in the stock's unit, its quantity by the material's purchase factor, shown "
                                       "with the line; an order or an invoice moves no stock";
// Stands on fdblzkl in the four purchasing line tables: order, receipt, return and invoice.
constexpr const char *kLineDiscount = "the line's discount against the material's reference price, shown beside its price";
// Fills the last field of three REIWarehouseDetail rows. Their rule stays named, and this text
// explains why the simple edition has nothing to hold it against.
constexpr const char *kNoSimpleReturnStock = "the simple edition books no stock for a return to the supplier";
// Goes with kSimpleCountColumn as a pair. This one is the simple edition's note on the ruled fdbl5
// rows of IWarehouseDetail and StockOrderDetail; the other is the reason given for fddbl5 in the
// same two tables. A change to where the count is kept touches both.
constexpr const char *kSimpleCount = "the simple edition keeps a line's count in fddbl5, which its rule reads there";
// The counterpart of kSimpleCount: fddbl5 carries no rule name of its own, because the rule named
// on fdbl5 reads it in the simple edition. Taking the fdbl5 row away would leave this reason
// pointing at nothing.
constexpr const char *kSimpleCountColumn = "the simple edition's count of the line, which its rules read in its place (fdbl5, ruled, on the "
                                           "server)";
// Used once, for WorkBillMaster.fdbl2. On SaleBillMaster the same column name is a header working
// figure.
constexpr const char *kTicketRows = "the count of the ticket's named process rows, no figure of the books";

// A row reads: table, column, rule, reason, condition, and at times a note on the simple edition.
// Each row has either a rule or a reason, with nullptr for the other. A row with a rule also has
// an SQL condition on its own table that picks the records concerned, where `1 = 1` takes them
// all; a row with a reason has nullptr there. The `*` column stands just in rows with a reason.
const std::vector<LedgerFigure> &table()
{
    // The conditions allow for nulls. `coalesce(fbitIsCheck, 0) <> 0` counts a null flag as not
    // audited, and `coalesce(nullif(trim(fstr4), ''), '采购入库') = '采购入库'` lets a null or blank fstr4
    // pass as if the default had been written. Dropping a coalesce would make the comparison null
    // and silently leave those records out. Being a function static, the vector is built once, at
    // the first call, and the reference to it stays valid until the program ends.
    static const std::vector<LedgerFigure> figures = {
        // ---- Stock: the movements of the audited lines, the balances of the movements.
        {"Kcgl_CalcKc", "fdblSl", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblJs", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblMoney", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdatDate", "stock-movement-day", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblPrice", "stock-movement-price", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcCPKc", "fdblSl", "product-movement-of-line", nullptr, "fstrBillType = 'PKD'"},
        {"Kcgl_CalcCPKc", "fdblMoney", "product-movement-of-line", nullptr, "fstrBillType = 'CKD'"},
        {"Kcgl_CalcCPKc", "fdatDate", "stock-movement-day", nullptr, "fstrBillType = 'CKD'"},
        {"Kcgl_StockBalance", "fdblSl", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdblJs", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdblMoney", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdatLastIn", "stock-balance-days", nullptr, "fdatLastIn is not null"},
        {"Kcgl_StockBalance", "fdatLastOut", "stock-balance-days", nullptr, "fdatLastOut is not null"},
        {"Kcgl_CPStockBalance", "fdblSl", "product-stock-balance", nullptr, "1 = 1"},
        {"Kcgl_CPStockBalance", "fdatLastIn", "stock-balance-days", nullptr, "fdatLastIn is not null"},

        // ---- What the audited follow-ups write back on their sources.
        {"IWarehouseDetail", "fdblKpQuantity", "invoiced-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblWkpQuantity", "invoiced-count-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblxs1", "returned-count-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblxs2", "returned-on-receipt-line", nullptr, "1 = 1"},
        {"StockOrderDetail", "fdblArriveQuantity", "arrived-on-purchase-order-line", nullptr, "1 = 1"},
        {"StockOrderDetail", "fdblNotArriveQuantity", "not-arrived-on-purchase-order-line", nullptr,
         "SOD in (select SOD from StockOrderMaster where coalesce(fbitIsCheck, 0) <> 0)"},
        {"OperationDetail", "fdblsendSl", "delivered-on-order-line", nullptr, "1 = 1", kNoSimpleBills},
        {"OperationDetail", "fdblxs2", "ticketed-on-order-line", nullptr, "1 = 1"},
        {"OWarehouseDetail", "Fdblwidth", "returned-on-delivery-line", nullptr, "1 = 1"},
        {"OWarehouseDetail", "fstrobligate1", "invoiced-on-delivery-line", nullptr, "1 = 1"},
        {"ProductIWDetail", "fdbl5", "delivered-on-product-receipt-line", nullptr, "1 = 1"},
        {"Scgl_WaixieDetail", "fdbl3", "received-on-outsourcing-line", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl1", "received-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl3", "delivered-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl7", "given-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "fdblLSMoney", "simple-ticket-line-cost", nullptr, "1 = 1"},
        {"WorkbillGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"WorkBillDMGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"WorkBillPGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"BGJDetail", "fdbl1", "ordered-on-quotation-line", nullptr, "1 = 1"},

        // ---- Open amounts and what the money bills and hand changes leave of them.
        {"OWarehouseMaster", "fdblwq2", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"OWarehouseMaster", "fdblwq3", "open-amount-twins", nullptr, "coalesce(fbitIsCheck, 0) <> 0", "the simple edition keeps no open amounts of delivery notes"},
        {"ReOWarehouseMaster", "fdblwq2", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"SaleBillMaster", "fdblSkMoney", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"IWarehouseMaster", "fdblwqJE1", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"IWarehouseMaster", "fdblwqJE2", "open-amount-twins", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"REIWarehouseMaster", "fdblwq2", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"Cggl_CgglFareMaster", "fdblwqje1", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"SaleSettleMaster", "fdbl4", "advance-received-remainder", nullptr,
         "coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0", kNoSimpleBills},
        {"StockSettleMaster", "fdbl4", "advance-paid-remainder", nullptr, "coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0", kNoSimpleBills},
        {"CustomerINIT", "fdblbalancewai", "opening-receivable-left", nullptr, "coalesce(fdblbalancewai, 0) <> 0"},
        {"CustomerINIT", "Fdbl1", "opening-receivable-left", nullptr, "coalesce(Fdbl1, 0) <> 0"},
        {"CustomerINIT", "fdblbalancesys", "opening-still-to-invoice", nullptr, "1 = 1"},
        {"SupplyINIT", "fdblbalancewai", "payable-reports", nullptr, "1 = 1"},
        {"SupplyINIT", "fdbl1", "payable-reports", nullptr, "1 = 1"},
        {"SupplyINIT", "fdblbalancesys", "opening-still-to-invoice", nullptr, "1 = 1"},
        {"Cwgl_AlterWqLog", "*", nullptr,
         "the log of a hand change or an advance closed: the open amount the change found and left, and when, as it happened; "
         "the receivable and payable rules read it as the record of that change",
         nullptr},

        // ---- Money lines.
        {"WasteBook", "CwInMoney", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"WasteBook", "CwOutMoney", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"WasteBook", "FdatMakeDate", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"CwBalanceDetail", "CwNoMoney", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalanceDetail", "Fdbl1", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalanceDetail", "fdatDq", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalance", "cwmoney", nullptr, "an account's opening balance, as typed on the openings window", nullptr},

        // ---- The stores the server keeps for its reports.
        {"Cwgl_TicketFigures", "money", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "cl", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "fw", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "staff", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "a2", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "a3", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "fdatFinished", "ticket-figures-day", nullptr, "fdatFinished is not null"},
        {"Cwgl_YfkPosting", "fdblAmount", "payable-from-bills", nullptr, "1 = 1"},
        {"Cwgl_YfkPosting", "fdatMakeDate", "stored-payable-posting-days", nullptr, "fstrSource <> 'INIT'"},
        {"Cwgl_YskMonth", "fdblQp", "receivable-months", nullptr, "1 = 1"},
        {"Cwgl_YskMonth", "fdatMonth", "receivable-months", nullptr, "1 = 1"},
        {"Cwgl_YskQpTotal", "fdblQp", "receivable-months-total", nullptr, "1 = 1"},
        {"Cwgl_CashMoved", "fdblAmount", "stored-money-moved", nullptr, "1 = 1"},
        {"Cwgl_CashMoved", "FdatMakeDate", "stored-money-moved", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeBills", "FDBLMONEY", "stored-common-fees", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeBills", "fdatMakeDate", "stored-common-fees", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeStale", "*", nullptr, "a mark of the days whose fees are to be worked again, taken up by the same transaction",
         nullptr},
        {"Sale_BillSalesFigures", "fdblSales", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblPaid", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblInvoicePaid", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblTheoryCost", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdatMakeDate", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_NotePaidFigures", "fdblReceipts", "stored-note-paid-figures", nullptr, "1 = 1"},
        {"Sale_NotePaidFigures", "fdblInvoices", "stored-note-paid-figures", nullptr, "1 = 1"},
        {"Scgl_TicketTheoryCost", "fdblPrice", "stored-ticket-theory-costs", nullptr, "1 = 1"},
        {"Scgl_TicketTheoryCost", "fdblItemPrice", "stored-ticket-theory-costs", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdatDay", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdatDay", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdatMonth", "stored-output", nullptr, "1 = 1"},

        // ---- What a save works out from the bill's own lines (its window's rules code).
        {"SaleBillMaster", "fdbl1", "invoice-header-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillMaster", "fdbl5", "invoice-header-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillMaster", "fdblWbMoney", "invoice-header-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillMaster", "fdblBillMoney", "total-sales-invoice", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillDetail", "fdblWBMoney", "invoice-line-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillDetail", "fdblslMoney", "invoice-line-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillDetail", "fdblslRMBMoney", "invoice-line-figures", nullptr, "1 = 1", kNoSimpleBills},
        {"OWarehouseMaster", "fdblBillMoney", "total-delivery-note", nullptr, "1 = 1"},
        {"ReOWarehouseMaster", "fdblBillMoney", "total-sales-return", nullptr, "1 = 1", kNoSimpleBills},
        {"OperationMaster", "fdblBillMoney", "total-sales-order", nullptr, "1 = 1", kNoSimpleBills},
        {"BGJMaster", "fdblBillMoney", "total-quotation", nullptr, "1 = 1", kNoSimpleBills},
        {"WorkBillMaster", "fdblBillMoney", "total-job-ticket", nullptr, "1 = 1"},
        {"StockOrderMaster", "fdblBillMoney", "total-purchase-order", nullptr, "1 = 1"},
        {"IWarehouseMaster", "fdblBillMoney", "total-purchase-receipt", nullptr, "1 = 1"},
        {"REIWarehouseMaster", "fdblBillMoney", "total-purchase-return", nullptr, "1 = 1", kNoSimpleBills},
        {"Scgl_WaixieMaster", "fdblBillMoney", "total-outsourcing-order", nullptr, "1 = 1"},
        {"Cggl_CgglFareMaster", "fdblBillMoney", "total-purchase-invoice", nullptr, "trim(coalesce(fstr1, '')) <> '费用'", kNoSimpleBills},
        {"WorkBillMaster", "fdbl1", "job-ticket-cost", nullptr, "1 = 1"},
        {"DrawMatDetail", "fdblProductMoney", "line-money-requisition", nullptr,
         "LLD in (select LLD from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0) and trim(coalesce(fstrProductID, '')) <> ''"},
        {"ProductIWDetail", "fdblProductMoney", "line-money-product-receipt", nullptr, "trim(coalesce(fstrProductID, '')) <> ''"},
        {"CheckBillDetail", "fdblYKQuantity", "count-difference", nullptr, "trim(coalesce(fstrProductID, '')) <> ''", kNoSimpleBills},

        // ---- What the windows work out on their bills' lines and headers as they are typed and saved,
        // found in their rules code: the figures the books read have their rules above; these the
        // books do not read, or the clerk gives.
        {"BGJDetail", "fdblproductmonney", "total-quotation", nullptr, "1 = 1", kNoSimpleBills},
        {"BGJDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"BGJDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"BGJMaster", "fdbl6", nullptr, kHeaderWorking, nullptr},
        {"BGJMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"Cggl_CgglFareDetail", "fdbl4", nullptr, kStockQuantity, nullptr},
        {"Cggl_CgglFareDetail", "fdbl5", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblkcz", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblproductmoney", "total-purchase-invoice", nullptr, "CFD in (select CFD from Cggl_CgglFareMaster where trim(coalesce(fstr1, '')) <> '费用')", kNoSimpleBills},
        {"Cggl_CgglFareDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"Cggl_CgglFareDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"Cggl_CgglFareDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"Cggl_CgglFareDetail", "fdblslrmbmoney", nullptr, kLineTax, nullptr},
        {"Cggl_CgglFareDetail", "fdblwbmoney", nullptr, kLineTax, nullptr},
        {"Cggl_CgglFareDetail", "fdblzkl", nullptr, kLineDiscount, nullptr},
        {"Cggl_CgglFareMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"Cggl_CgglFareMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"Cggl_CgglFareMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"Cggl_CgglFareMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"Cggl_CgglFareMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"Cggl_CgglFareMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"Cggl_CgglFareMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"Cggl_CgglFareMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"Cggl_CgglFareMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"CheckBillDetail", "fdblcheckquantity", nullptr, kLineInput, nullptr},
        {"DrawMatDetail", "fdbl5", nullptr, kLineInput, nullptr},
        {"DrawMatDetail", "fdblkcz", nullptr, kLineInput, nullptr},
        {"DrawMatDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"DrawMatDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"DrawMatDetail", "fdblxs1", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdbl4", "stock-movement-of-line", nullptr, "RKD in (select RKD from IWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(nullif(trim(fstr4), ''), '采购入库') = '采购入库') and trim(coalesce(fstrProductID, '')) <> ''"},
        {"IWarehouseDetail", "fdbl5", "stock-movement-of-line", nullptr, "RKD in (select RKD from IWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(nullif(trim(fstr4), ''), '采购入库') = '采购入库') and trim(coalesce(fstrProductID, '')) <> ''", kSimpleCount},
        {"IWarehouseDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblkcz", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblproductmoney", "total-purchase-receipt", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"IWarehouseDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"IWarehouseDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"IWarehouseDetail", "fdblslrmbmoney", "stock-movement-of-line", nullptr, "RKD in (select RKD from IWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(nullif(trim(fstr4), ''), '采购入库') = '采购入库') and trim(coalesce(fstrProductID, '')) <> ''"},
        {"IWarehouseDetail", "fdblwbmoney", nullptr, kLineTax, nullptr},
        {"IWarehouseDetail", "fdblzkl", nullptr, kLineDiscount, nullptr},
        {"IWarehouseDetail", "fddbl5", nullptr, kSimpleCountColumn, nullptr},
        {"IWarehouseDetail", "fddblwbmoney", nullptr, kLineTax, nullptr},
        {"IWarehouseMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"IWarehouseMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"IWarehouseMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"IWarehouseMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"IWarehouseMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"IWarehouseMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"IWarehouseMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"IWarehouseMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"IWarehouseMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"OperationDetail", "fdbl3", nullptr, kLineTax, nullptr},
        {"OperationDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"OperationDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"OperationDetail", "fdblmoney", "total-sales-order", nullptr, "1 = 1", kNoSimpleBills},
        {"OperationDetail", "fdblprintprice", nullptr, kLineInput, nullptr},
        {"OperationDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"OperationDetail", "fdblsf", nullptr, kLineTax, nullptr},
        {"OperationDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"OperationDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"OperationDetail", "fdblslrmbmoney", nullptr, kLineTax, nullptr},
        {"OperationDetail", "fstrprintquantity", nullptr, kLineInput, nullptr},
        {"OperationMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"OperationMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"OperationMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"OperationMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"OperationMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"OperationMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"OperationMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"OWarehouseDetail", "fdbl3", nullptr, kLineTax, nullptr},
        {"OWarehouseDetail", "fdblfjfy", nullptr, kLineTax, nullptr},
        {"OWarehouseDetail", "fdblproductmoney", "total-delivery-note", nullptr, "1 = 1"},
        {"OWarehouseDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"OWarehouseDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"OWarehouseDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"OWarehouseDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"OWarehouseMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"OWarehouseMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"OWarehouseMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"OWarehouseMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"OWarehouseMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"OWarehouseMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"OWarehouseMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"OWarehouseMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"OWarehouseMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"ProductIWDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"ProductIWDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"REIWarehouseDetail", "fdbl4", "stock-movement-of-line", nullptr, "RIW in (select RIW from REIWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0) and trim(coalesce(fstrProductID, '')) <> ''", kNoSimpleReturnStock},
        {"REIWarehouseDetail", "fdbl5", "stock-movement-of-line", nullptr, "RIW in (select RIW from REIWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0) and trim(coalesce(fstrProductID, '')) <> ''", kNoSimpleReturnStock},
        {"REIWarehouseDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblkcz", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblproductmoney", "total-purchase-return", nullptr, "1 = 1", kNoSimpleBills},
        {"REIWarehouseDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"REIWarehouseDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"REIWarehouseDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"REIWarehouseDetail", "fdblslrmbmoney", "stock-movement-of-line", nullptr, "RIW in (select RIW from REIWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0) and trim(coalesce(fstrProductID, '')) <> ''", kNoSimpleReturnStock},
        {"REIWarehouseDetail", "fdblwbmoney", nullptr, kLineTax, nullptr},
        {"REIWarehouseDetail", "fdblzkl", nullptr, kLineDiscount, nullptr},
        {"REIWarehouseMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"REIWarehouseMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"REIWarehouseMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"REIWarehouseMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"REIWarehouseMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"REIWarehouseMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"REIWarehouseMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"REIWarehouseMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"REIWarehouseMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"ReOWarehouseDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"ReOWarehouseDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"ReOWarehouseDetail", "fdblproductmoney", "total-sales-return", nullptr, "1 = 1", kNoSimpleBills},
        {"ReOWarehouseDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"ReOWarehouseDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"ReOWarehouseDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"ReOWarehouseDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"ReOWarehouseDetail", "fdblslrmbmoney", nullptr, kLineTax, nullptr},
        {"ReOWarehouseDetail", "fdblwbmoney", nullptr, kLineTax, nullptr},
        {"ReOWarehouseMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"ReOWarehouseMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"ReOWarehouseMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"ReOWarehouseMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"ReOWarehouseMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"ReOWarehouseMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"ReOWarehouseMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"ReOWarehouseMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"ReOWarehouseMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"SaleBillDetail", "fdbl3", nullptr, kLineTax, nullptr},
        {"SaleBillDetail", "fdbl5", nullptr, kLineTax, nullptr},
        {"SaleBillDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"SaleBillDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"SaleBillDetail", "fdblproductmoney", "total-sales-invoice", nullptr, "1 = 1", kNoSimpleBills},
        {"SaleBillDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"SaleBillDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"SaleBillDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"SaleBillDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"SaleBillMaster", "fdbl2", nullptr, kHeaderWorking, nullptr},
        {"SaleBillMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"SaleBillMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"SaleBillMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"SaleBillMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"SaleBillMaster", "fdblfys", nullptr, kHeaderWorking, nullptr},
        {"SaleBillMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"SaleSettleDetail", "fdblskmoney", nullptr, kWriteOff, nullptr},
        {"SaleSettleMaster", "fdbl1", nullptr, kSettleParts, nullptr},
        {"SaleSettleMaster", "fdbl3", nullptr, kSettleParts, nullptr},
        {"SaleSettleMaster", "fdblbillmoney", "total-money-receipt", nullptr, "coalesce(fbitIsCheck, 0) <> 0", kNoSimpleBills},
        {"Scgl_WaixieDetail", "fdblfaliaoquantity", nullptr, kLineInput, nullptr},
        {"Scgl_WaixieDetail", "fdbljiaohuoquantity", nullptr, kLineInput, nullptr},
        {"Scgl_WaixieDetail", "fdblproductmoney", "total-outsourcing-order", nullptr, "1 = 1"},
        {"Scgl_WaixieDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"Scgl_WaixieDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"Scgl_WaixieMaster", "fdatcheckdate", nullptr, kWindowDay, nullptr},
        {"Scgl_WaixieMaster", "fdatmakedate", nullptr, kWindowDay, nullptr},
        {"Scgl_WaixieMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"Scgl_WaixieMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"Scgl_WaixieMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"Scgl_WaixieMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"Scgl_WaixieMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"Scgl_WaixieMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"StockOrderDetail", "fdbl1", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdbl4", nullptr, kStockQuantity, nullptr},
        {"StockOrderDetail", "fdbl5", "not-arrived-on-purchase-order-line", nullptr, "SOD in (select SOD from StockOrderMaster where coalesce(fbitIsCheck, 0) <> 0)", kSimpleCount},
        {"StockOrderDetail", "fdblbhsprice", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblhsprice", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblkcz", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblproductmoney", "total-purchase-order", nullptr, "1 = 1"},
        {"StockOrderDetail", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblproductprice2", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblproductquantity", nullptr, kLineInput, nullptr},
        {"StockOrderDetail", "fdblsl", nullptr, kTaxRate, nullptr},
        {"StockOrderDetail", "fdblslmoney", nullptr, kLineTax, nullptr},
        {"StockOrderDetail", "fdblslrmbmoney", nullptr, kLineTax, nullptr},
        {"StockOrderDetail", "fdblwbmoney", nullptr, kLineTax, nullptr},
        {"StockOrderDetail", "fdblzkl", nullptr, kLineDiscount, nullptr},
        {"StockOrderDetail", "fddbl5", nullptr, kSimpleCountColumn, nullptr},
        {"StockOrderDetail", "fddblwbmoney", nullptr, kLineTax, nullptr},
        {"StockOrderMaster", "fdbl1", nullptr, kHeaderWorking, nullptr},
        {"StockOrderMaster", "fdbl3", nullptr, kHeaderWorking, nullptr},
        {"StockOrderMaster", "fdbl4", nullptr, kHeaderWorking, nullptr},
        {"StockOrderMaster", "fdbl5", nullptr, kHeaderWorking, nullptr},
        {"StockOrderMaster", "fdblbasermbhl", nullptr, kRate, nullptr},
        {"StockOrderMaster", "fdblfkmonth", nullptr, kTerms, nullptr},
        {"StockOrderMaster", "fdblfkts", nullptr, kTerms, nullptr},
        {"StockOrderMaster", "fdblrmbhl", nullptr, kRate, nullptr},
        {"StockOrderMaster", "fdblwbmoney", nullptr, kHeaderWorking, nullptr},
        {"StockSettleDetail", "fdblfkmoney", nullptr, kWriteOff, nullptr},
        {"StockSettleMaster", "fdbl1", nullptr, kSettleParts, nullptr},
        {"StockSettleMaster", "fdbl3", nullptr, kSettleParts, nullptr},
        {"StockSettleMaster", "fdblbillmoney", "total-payment", nullptr, "coalesce(fbitIsCheck, 0) <> 0", kNoSimpleBills},
        {"WorkBillMaster", "fdatcheckdate", nullptr, kWindowDay, nullptr},
        {"WorkBillMaster", "fdbl2", nullptr, kTicketRows, nullptr},
        {"WorkBillMaster", "fdblflty", nullptr, kSimpleTicketCosts, nullptr},
        {"WorkBillMaster", "fdblgyty", nullptr, kSimpleTicketCosts, nullptr},
        {"WorkBillMaster", "fdbltotalmoney", nullptr, kSimpleTicketCosts, nullptr},
        {"WorkBillMaster", "fdblygty", nullptr, kSimpleTicketCosts, nullptr},
        {"WorkBillMaster", "fdblzzty", nullptr, kSimpleTicketCosts, nullptr},
        {"WorkbillProduct", "fdblmatqty", nullptr, kLineInput, nullptr},
        {"WorkbillProduct", "fdblproductprice", nullptr, kLineInput, nullptr},
        {"WorkbillProduct", "fdblproductquantity", nullptr, kLineInput, nullptr},

        // ---- Days the audits and closings set as given.
        {"CwTran", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"YsYfAdjust", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"Scgl_XzDMaster", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"WorkBillMaster", "fdatFinishDate", nullptr, "the day a ticket was audited or its cost closed, as the person doing it gives it",
         nullptr},
        {"AccountPeriod", "*", nullptr,
         "the account periods' calendar and the days the openings were posted, as the period setup and the openings give them",
         nullptr},

        // ---- Approvals and messages.
        {"CheckBillRequest", "*", nullptr, kMessages, nullptr},
        {"Base_SendReplyDetail", "*", nullptr, kMessages, nullptr},
        {"Base_SendMsgMaster", "*", nullptr, kMessages, nullptr},
        {"Base_SendDataDetail", "*", nullptr, kMessages, nullptr},
        {"Base_WqClose", "*", nullptr, "the moment a line was closed by hand, recorded as it happened", nullptr},

        // ---- Copies.
        {"BGJMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"OWarehouseMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"StockOrderMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"WorkBillMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"BJDYQGX", "*", nullptr, kCopied, nullptr},
        {"Sale_YWDControlGx", "*", nullptr, kCopied, nullptr},
        {"Sale_YWDGx", "*", nullptr, kCopied, nullptr},
        {"WorkBillDetail", "*", nullptr, kCopied, nullptr},
        {"WorkBillDMGx", "fdbl1", nullptr, kCopied, nullptr},
        {"WorkBillDMGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"WorkbillGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"WorkbillGx", "fdblProductQuantity", nullptr, kCopied, nullptr},
        {"WorkBillPGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"SelGx", "*", nullptr, "a person's own working list of processes to pick from, filled from the process card when opened",
         nullptr},
        {"ProductSupply", "fdblProductPrice", nullptr, "a supplier's last price on the material's card: master data the next bill offers",
         nullptr},
    };
    return figures;
}

// ---- Reading the statements.

bool identChar(QChar c)
{
    // isLetterOrNumber goes by Unicode, so a Chinese character also counts as part of a word. This
    // is what keeps clauseEnd from seeing `from` in `from_date` or in `datefrom`.
    return c.isLetterOrNumber() || c == u'_';
}

// Where the clause starting at `from` ends: a `;`, a parenthesis closing one opened before it,
// or one of `stops` (whole words), outside quotes and parentheses.
qsizetype clauseEnd(const QString &t, qsizetype from, const QStringList &stops)
{
    // Walks forward while tracking quotes and nesting, since a regular expression cannot match
    // parentheses of any depth. In `a = 1, b = (select x from y) where id = 2` the inner `from`
    // lies at depth 1 and is passed over, so the clause ends at `where`. With an empty `stops`
    // just `;` and an unmatched `)` end it before the text does.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < t.size(); ++i) {
        const QChar c = t[i];
        // A doubled quote inside a literal needs no special case: it closes the literal and opens
        // it again at once. In `'a'';b'` the semicolon is therefore still read as quoted.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // Inside a literal neither a parenthesis, a semicolon nor a stop word has a meaning for
        // the clause.
        if (quoted)
            continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A closing parenthesis at depth 0 was opened before `from`. scan relies on this when
            // it starts just inside the parenthesis of a values row and gets back the index of the
            // one that closes it.
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0 && c == u';') {
            // Stop words are tried only where a word begins, looking back one character even when
            // that lies before `from`. The tail of a longer name cannot match, and the list is not
            // tested at each letter.
            return i;
        } else if (depth == 0 && c.isLetter() && (i == 0 || !identChar(t[i - 1]))) {
            // The word must also end where the stop word does: `whereabouts` is no `where`. Near
            // the end of the text mid returns fewer characters, which simply compare as different.
            for (const QString &w : stops)
                if (t.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0
                    && (i + w.size() >= t.size() || !identChar(t[i + w.size()])))
                    return i;
        }
    }
    // No end was found, as in a statement in a C++ literal without a closing semicolon; the clause
    // then runs to the end of the text.
    return t.size();
}

// The parts of a list at its commas outside quotes and parentheses.
QStringList splitList(const QString &s)
{
    // Positions matter to the callers, who pair the n-th column with the n-th expression.
    // `coalesce(a, 0), 'x,y', b` must give three parts, since a split at each comma would shift
    // everything after the first one.
    QStringList out;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == u'\'')
            quoted = !quoted;
        // The quote character itself falls through to the append below, so the parts keep their
        // literals whole and givenAsIs can recognise them.
        if (!quoted) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u',' && depth == 0) {
                // An empty part in the middle is kept: `a,,b` gives three parts, and those behind
                // the gap keep their position.
                out << cur.trimmed();
                cur.clear();
                continue;
            }
        }
        cur += c;
    }
    // The last part has no comma behind it and is added here. It is dropped when blank, so an
    // empty text gives an empty list and not a list with one empty part.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// A value given as it stands: a literal, a bound value, the clock, or a cast of one.
bool givenAsIs(QString e)
{
    // An output name in a select list is not part of the value: `:amount as total` is judged as
    // `:amount`. The argument is taken by value, so these cuts do not reach the caller's text.
    static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\w+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    // The first group is greedy and so runs to the last ` as `, which makes the type the part
    // behind it. The type may hold parentheses and commas: `cast(:v as numeric(18, 2))` leaves
    // `:v`.
    static const QRegularExpression cast(QStringLiteral("^cast\\s*\\((.*)\\s+as\\s+[\\w\\s(),]+\\)$"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The anchors require the whole expression to be one such value, with at most one `::type`
    // behind it. `:v::numeric(18, 2)` passes, while `:v + 1`, `coalesce(:v, 0)` and a bare column
    // name do not, so those are recorded as worked out. Widening this list takes columns out of
    // the result of writtenFigures.
    static const QRegularExpression plain(
        QStringLiteral("^(?:null|true|false|-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*'|:\\w+|\\$\\d+|\\?|now\\(\\)|current_date|current_timestamp"
                       "|localtimestamp|current_user)(?:\\s*::\\s*\\w+(?:\\s*\\([\\d\\s,]*\\))?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    e = e.trimmed();
    if (!e.startsWith(QLatin1String("cast"), Qt::CaseInsensitive))
        e.remove(alias);
    // Peels nested casts from the outside in, at most three deep. `cast(cast(:v as text) as
    // numeric)` becomes `cast(:v as text)` and then `:v`; the third turn finds no cast and stops.
    for (int i = 0; i < 3; ++i) {
        const auto m = cast.match(e);
        if (!m.hasMatch())
            break;
        e = m.captured(1).trimmed();
    }
    return plain.match(e).hasMatch();
}

using Found = std::map<std::pair<QString, QString>, std::set<QString>>;

// The one place where SQL findings enter the map. Table and column are folded to lower case
// because the statements spell them in several ways, and without it one column could appear under
// two keys. The writers are a set, so a file that sets a column in ten statements is named once.
void note(Found &found, const QString &table, const QString &column, const QString &expr, const QString &writer)
{
    // A plain value leaves no trace at all, not even an empty entry. A column that is both bound
    // in one statement and computed in another is still recorded, for the computing writer alone.
    if (givenAsIs(expr))
        return;
    found[{table.toLower(), column.toLower()}].insert(writer);
}

// An assignment list (`a = x, b = y`, `(a, b) = (x, y)`).
void assignments(Found &found, const QString &table, const QString &list, const QString &writer)
{
    // An alias before the column, as in `d.fdbl1 = d.a * d.b`, is skipped and does not decide the
    // table: the caller passes that in. The dot matches line breaks too, since an expression may
    // run over several lines.
    static const QRegularExpression one(QStringLiteral("^(?:\\w+\\.)?(\\w+)\\s*=\\s*(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression many(QStringLiteral("^\\(([^()]*)\\)\\s*=\\s*(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    // splitList leaves `(a, b) = (x, y)` in one piece, because its commas lie within parentheses.
    // That is why the pair form can be tested on a single part.
    for (const QString &a : splitList(list)) {
        if (const auto m = many.match(a); m.hasMatch()) {
            const QStringList cols = splitList(m.captured(1));
            QString rhs = m.captured(2).trimmed();
            QStringList exprs;
            // A row of values is opened up and split, but a subselect is not, because the commas
            // of its select list do not reliably give one expression for each column. For a
            // subselect exprs stays empty.
            if (rhs.startsWith(u'(') && rhs.endsWith(u')') && !rhs.mid(1).trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                exprs = splitList(rhs.mid(1, rhs.size() - 2));
            // With `(a, b) = (x, 0)` column a gets `x` and is recorded, and b gets `0` and is not.
            // When there is no expression at that position the whole right side is used; a
            // subselect is never a plain value, so each column it fills is recorded.
            for (qsizetype i = 0; i < cols.size(); ++i)
                note(found, table, cols[i].section(u'.', -1), i < exprs.size() ? exprs[i] : rhs, writer);
        } else if (const auto m1 = one.match(a); m1.hasMatch()) {
            note(found, table, m1.captured(1), m1.captured(2), writer);
        }
    }
}

// Takes any text holding SQL, a whole definition file or one joined literal, and finds the
// statements wherever they stand, inside a function body too. It works in two passes, first the
// updates and then the inserts with their upsert part. The table always comes from the statement's
// own text.
void scan(Found &found, const QString &t, const QString &writer)
{
    // The second group takes up an optional alias so that `update T as d set` still matches; the
    // name recorded is the first group. The `do update set` of an upsert has no table between
    // `update` and `set`, so it does not match here and is handled with its insert below.
    static const QRegularExpression update(QStringLiteral("\\bupdate\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?\\s+set\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only an insert that names its columns can be read, since the values are assigned to them by
    // position. The column list may hold no inner parentheses, and the trailing `\s*` places the
    // end of the match right at `values` or `select`.
    static const QRegularExpression insert(QStringLiteral("\\binsert\\s+into\\s+(\\w+)(?:\\s+as\\s+\\w+)?\\s*\\(([^()]*)\\)\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression upsert(QStringLiteral("\\bdo\\s+update\\s+set\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral("^values\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    // Accepts a select wrapped in one parenthesis and steps over `distinct`, which would otherwise
    // stick to the first expression. clauseEnd later stops at the closing parenthesis of the
    // wrapped form.
    static const QRegularExpression select(QStringLiteral("^\\(?\\s*select\\s+(?:distinct\\s+)?"), QRegularExpression::CaseInsensitiveOption);
    // `from` ends the assignments of an update that joins other tables. The one in `extract(day
    // from x)` does no harm, as clauseEnd looks for stop words outside parentheses only.
    const QStringList updateStops{QStringLiteral("where"), QStringLiteral("from"), QStringLiteral("returning")};
    // `on` is here for `on conflict`: in an insert from a select without a from clause, the
    // conflict part may follow the select list directly.
    const QStringList selectStops{QStringLiteral("from"),  QStringLiteral("where"), QStringLiteral("union"), QStringLiteral("group"),
                                  QStringLiteral("order"), QStringLiteral("on"),    QStringLiteral("returning"), QStringLiteral("limit")};
    for (auto it = update.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const qsizetype start = m.capturedEnd(0);
        // start lies just behind `set `, and clauseEnd returns an absolute index, hence the
        // subtraction to get a length for mid.
        assignments(found, m.captured(1), t.mid(start, clauseEnd(t, start, updateStops) - start), writer);
    }
    for (auto it = insert.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1);
        // The list index is what ties a column to its value in both branches below, so the column
        // list and the expressions must be split by the same function.
        const QStringList cols = splitList(m.captured(2));
        qsizetype pos = m.capturedEnd(0);
        const QString rest = t.mid(pos);
        // rest begins exactly where the insert match ended, so the anchored patterns test what
        // directly follows the column list and not some later `values` or `select`.
        if (values.match(rest).hasMatch()) {
            // every row of the values list
            pos = t.indexOf(u'(', pos);
            // Trace for `values (1, a), (2, b)`: the first turn reads `1, a`, steps over `)`, the
            // comma and the blank to the second `(`, and the second turn reads `2, b`. What
            // follows is no comma, so the loop ends.
            while (pos >= 0 && pos < t.size() && t[pos] == u'(') {
                // Starting one past the opening parenthesis makes its partner the unmatched one,
                // so end is the index of that closing parenthesis even when the row holds function
                // calls.
                const qsizetype end = clauseEnd(t, pos + 1, {});
                const QStringList exprs = splitList(t.mid(pos + 1, end - pos - 1));
                // Pairs up to the shorter of the two lists; a surplus on either side is ignored
                // instead of being read out of range.
                for (qsizetype i = 0; i < cols.size() && i < exprs.size(); ++i)
                    note(found, table, cols[i], exprs[i], writer);
                // For a row that is never closed clauseEnd gives the text's size, so pos lands
                // beyond it. The size checks that follow then lead to the break without reading
                // the text there.
                pos = end + 1;
                while (pos < t.size() && t[pos].isSpace())
                    ++pos;
                // A comma means another row, and the blanks behind it are skipped so that the loop
                // condition finds its `(`. Anything else, such as `on conflict` or a semicolon,
                // ends the list.
                if (pos < t.size() && t[pos] == u',') {
                    ++pos;
                    while (pos < t.size() && t[pos].isSpace())
                        ++pos;
                } else {
                    break;
                }
            }
        } else if (const auto s = select.match(rest); s.hasMatch()) {
            // The match was made on rest, so its end is relative to pos and has to be moved back
            // into the whole text.
            const qsizetype start = pos + s.capturedEnd(0);
            const QStringList exprs = splitList(t.mid(start, clauseEnd(t, start, selectStops) - start));
            for (qsizetype i = 0; i < cols.size() && i < exprs.size(); ++i)
                note(found, table, cols[i], exprs[i], writer);
        }
        // An upsert's assignments, of the same table, before the statement ends.
        const qsizetype stmtEnd = clauseEnd(t, m.capturedEnd(0), {});
        // The search runs from the end of the column list to the end of the text, so it may find
        // an upsert that belongs to a later statement.
        const auto u = upsert.match(t, m.capturedEnd(0));
        // The position check ties the upsert to this insert. With `insert into A ...; insert into
        // B ... on conflict do update set x = y`, the upsert is found for A as well, but lies
        // behind A's semicolon; without the check x would be noted for table A.
        if (u.hasMatch() && u.capturedStart(0) < stmtEnd) {
            const qsizetype start = u.capturedEnd(0);
            // The upsert names no table, so the one from the insert is passed on. A value such as
            // `excluded.fdbl1` is neither a literal nor a bound value and therefore counts as
            // worked out.
            assignments(found, table, t.mid(start, clauseEnd(t, start, updateStops) - start), writer);
        }
    }
}

// Shared by the SQL and the C++ readers. The text is decoded as UTF-8, which keeps Chinese
// literals whole; the file closes when f goes out of scope.
QString readText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty text and no message, so it adds nothing to the
    // results.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The SQL of a definition file, its comments left out.
QString sqlText(const QString &path)
{
    // Comments have to go before scanning: an apostrophe in one, as in `-- the line's tax`, would
    // flip the quote state in clauseEnd and splitList, and a sentence with `update x set` in it
    // would read as a statement. The line break is left in place, so words on either side do not
    // run together.
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    return readText(path).remove(comment);
}

// The string literals of a C++ source, those next to each other (a statement written over
// several lines) joined, one statement text each.
QStringList literalStatements(const QString &source)
{
    // An escaped character is taken as a pair, so `\"` does not end the literal. The captured text
    // keeps its source spelling, with escapes left as they are written.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    // Describes what may stand between two literals of one statement: blanks, `+`, parentheses and
    // one string wrapper. `QStringLiteral("a") + QStringLiteral("b")` is joined, but a comma or a
    // variable in between starts a new text.
    static const QRegularExpression joiner(QStringLiteral("^[\\s+()]*(?:QStringLiteral|QLatin1String)?[\\s(]*$"));
    QStringList out;
    QString cur;
    // -1 says that no literal has been read yet, so the first one never tries to join with
    // something before it.
    qsizetype last = -1;
    for (auto it = literal.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        if (last >= 0 && joiner.match(source.mid(last, m.capturedStart(0) - last)).hasMatch()) {
            cur += m.captured(1);
        } else {
            // The finished text is stored when the next one starts, which also puts an empty
            // string at the front on the first literal. The caller's test for `update` or `insert`
            // drops it.
            out << cur;
            cur = m.captured(1);
        }
        last = m.capturedEnd(0);
    }
    // The last text has no successor to trigger its storing. A source without a single literal
    // gives a list with one empty string.
    out << cur;
    return out;
}


// ---- Reading the windows' rules code.

// The text of a call's argument list from `from` (just past its opening parenthesis) to the
// parenthesis that closes it.
QString argumentsFrom(const QString &t, qsizetype from)
{
    // Depth begins at 1 for the call's own parenthesis, which the caller's pattern has already
    // passed. The windows' patterns also pass the field name and its comma, so for
    // `m.setValue("fdbl1", Round(a * b, 2))` the result is the value alone, ` Round(a * b, 2)`.
    int depth = 1;
    bool quoted = false;
    for (qsizetype i = from; i < t.size(); ++i) {
        const QChar c = t[i];
        // These are C++ strings, so double quotes count and a backslash escapes them, unlike the
        // single quotes that clauseEnd follows in SQL.
        if (c == u'"' && (i == 0 || t[i - 1] != u'\\'))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return t.mid(from, i - from);
    }
    // The closing parenthesis was not found; everything up to the end of the text is returned.
    return t.mid(from);
}

// A value worked out from others: arithmetic, a rounding, a member of a figures struct (a
// recalculation's result) or a value held in a variable; not a literal, nor a call reading a
// value as it stands.
bool workedOut(const QString &value)
{
    // Tested first because the arithmetic pattern takes a minus before a digit for a subtraction:
    // `-1` would otherwise count as worked out.
    static const QRegularExpression literal(QStringLiteral("^\\s*-?\\d+(?:\\.\\d+)?\\s*$"));
    static const QRegularExpression arithmetic(
        QStringLiteral("[*/+]|(?<!-)-(?!>)\\s*[\\w(]|\\bRound\\w*\\s*\\(|^\\s*\\w+\\s*(?:\\.|->)\\s*\\w+\\s*$|^\\s*[a-z]\\w*\\s*$"));
    return !literal.match(value).hasMatch() && arithmetic.match(value).hasMatch();
}

bool fileMatches(const QString &name, const QString &pattern)
{
    // escape turns the `*` of the pattern into `\*`, and just that sequence is then opened into a
    // wildcard, so the dot in `.cpp` stays a literal dot. The whole name has to match:
    // `Market_Order_*.cpp` takes `Market_Order_Save.cpp` but not `Market_OrderList.cpp`.
    return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(pattern).replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"))))
        .match(name)
        .hasMatch();
}
} // namespace

const std::vector<LedgerFigure> &ledgerFigures()
{
    // The table itself lives in the unnamed namespace, and this is its way out. The caller gets a
    // reference to the shared vector and not a copy.
    return table();
}

// Collects the columns that SQL text fills with something other than a plain value, each with the
// files that do so. Writers are given relative to sourceRoot. An empty or missing folder
// contributes nothing and raises no error, so a wrong root gives an empty list.
QList<WrittenFigure> writtenFigures(const QString &sourceRoot)
{
    Found found;
    const QDir root(sourceRoot);
    for (const QString &folder : {QStringLiteral("database/functions"), QStringLiteral("database/triggers")}) {
        // entryList does not go into subfolders, so a definition file has to lie directly in one
        // of the two folders to be read. This differs from the search of the C++ sources below,
        // which is recursive.
        QDir d(root.filePath(folder));
        for (const QString &f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            scan(found, sqlText(d.filePath(f)), folder + u'/' + f);
    }
    // The programs' own sources; the test, benchmark, generator and platform folders write no
    // bill of the program.
    static const QStringList skipped{QStringLiteral("tests"),   QStringLiteral("bench"),    QStringLiteral("programs"),
                                     QStringLiteral("platform"), QStringLiteral("database"), QStringLiteral("cmake"),
                                     QStringLiteral("docs"),    QStringLiteral("resources"), QStringLiteral("scripts")};
    // A quick test on each literal, since most strings of a program are no statements; scan with
    // its own patterns runs just on those that hold one of the two words.
    static const QRegularExpression statement(QStringLiteral("\\b(?:update|insert)\\b"), QRegularExpression::CaseInsensitiveOption);
    // Goes through the folders directly under the root, so a new program folder is picked up
    // without a change here. Source files lying in the root itself are not read.
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The prefix test also covers names such as `build-debug`, whose generated or copied
        // sources would be reported as further writers.
        if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")))
            continue;
        // Headers are not searched, so a statement written in a `.h` file does not show up. The
        // iterator promises no order, which does not matter because the map and the sets sort what
        // they receive.
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (const QString &s : literalStatements(readText(path)))
                if (statement.match(s).hasMatch())
                    scan(found, s, root.relativeFilePath(path));
        }
    }
    // The map orders its keys by table and then by column, and each writer set is sorted as well,
    // so the result is the same from run to run and can be compared or printed as it is.
    QList<WrittenFigure> out;
    for (const auto &[key, writers] : found)
        out.push_back({key.first, key.second, QStringList(writers.begin(), writers.end())});
    return out;
}

// Tells windowFigures which source files fill which header and line table. In a source pattern the
// `*` works in the file name only: the part before the last slash is used as a folder name as it
// stands.
const std::vector<FigureDocument> &figureDocuments()
{
    // PurchaseDocuFrm.cpp and PurchaseLineRows.cpp are shared by SOD, RKD, RIW and CFD, so a
    // figure set there is credited to the tables of all four. The keys have to stay distinct,
    // because windowFigures files its source lists under them and a second entry with the same key
    // would replace the first.
    static const std::vector<FigureDocument> documents = {
        {"SSD", "SaleBillMaster", "SaleBillDetail", {QStringLiteral("sales/Market_Invoice_*.cpp"), QStringLiteral("core/InvoiceFigures.cpp")}},
        {"CKD", "OWarehouseMaster", "OWarehouseDetail",
         {QStringLiteral("sales/Market_DeliverGoods_*.cpp"), QStringLiteral("core/DeliveryNoteFigures.cpp")}},
        {"ROW", "ReOWarehouseMaster", "ReOWarehouseDetail", {QStringLiteral("sales/Market_ReturnGoods_*.cpp")}},
        {"YWD", "OperationMaster", "OperationDetail", {QStringLiteral("sales/Market_Order_*.cpp")}},
        {"BGJ", "BGJMaster", "BGJDetail", {QStringLiteral("sales/Market_Quotation_*.cpp")}},
        {"GZD", "WorkBillMaster", "WorkbillProduct",
         {QStringLiteral("jobticket/Manu_Printing_*.cpp"), QStringLiteral("jobticket/Manu_TicketApproval.cpp"), QStringLiteral("simple/Manu_Printing_*.cpp")}},
        {"SOD", "StockOrderMaster", "StockOrderDetail", {QStringLiteral("purchasing/Purc_Order_*.cpp"), QStringLiteral("purchasing/PurchaseDocuFrm.cpp"), QStringLiteral("purchasing/PurchaseLineRows.cpp")}},
        {"RKD", "IWarehouseMaster", "IWarehouseDetail", {QStringLiteral("purchasing/Purc_InStorage_*.cpp"), QStringLiteral("purchasing/PurchaseDocuFrm.cpp"), QStringLiteral("purchasing/PurchaseLineRows.cpp")}},
        {"RIW", "REIWarehouseMaster", "REIWarehouseDetail", {QStringLiteral("purchasing/Purc_ReturnGoods_*.cpp"), QStringLiteral("purchasing/PurchaseDocuFrm.cpp"), QStringLiteral("purchasing/PurchaseLineRows.cpp")}},
        {"CFD", "Cggl_CgglFareMaster", "Cggl_CgglFareDetail", {QStringLiteral("purchasing/Purc_Invoice_*.cpp"), QStringLiteral("purchasing/PurchaseDocuFrm.cpp"), QStringLiteral("purchasing/PurchaseLineRows.cpp")}},
        {"WXD", "Scgl_WaixieMaster", "Scgl_WaixieDetail",
         {QStringLiteral("production/Manu_OutProcess_Docu*.cpp"), QStringLiteral("production/Manu_OutProcess_Rules.cpp")}},
        {"LLD", "DrawMatMaster", "DrawMatDetail", {QStringLiteral("stores/Stora_RecMater_*.cpp")}},
        {"PKD", "ProductIWMaster", "ProductIWDetail", {QStringLiteral("stores/Stora_ProductInStorage_*.cpp")}},
        {"PDD", "CheckBillMaster", "CheckBillDetail", {QStringLiteral("stores/Stora_CheckMaterial_*.cpp")}},
        {"SKD", "SaleSettleMaster", "SaleSettleDetail", {QStringLiteral("finance/Finan_Gathering_*.cpp")}},
        {"FKD", "StockSettleMaster", "StockSettleDetail", {QStringLiteral("finance/Finan_Payment_*.cpp")}},
    };
    return documents;
}

// Finds the same kind of pairs as writtenFigures, but from setter calls in the windows' code,
// where a computed value never shows as SQL. For each document it reads every source three ways:
// fields named by a literal, fields named through a struct member, and entries of a field map.
// When sources is given it receives the files read under each document's key.
QList<WrittenFigure> windowFigures(const QString &sourceRoot, QHash<QString, QStringList> *sources)
{
    // The names the rules code gives a bill's header and its lines.
    static const QStringList header{QStringLiteral("m"),      QStringLiteral("master"), QStringLiteral("header"), QStringLiteral("om"),
                                    QStringLiteral("h"),      QStringLiteral("mh"),     QStringLiteral("head"),   QStringLiteral("pm"),
                                    QStringLiteral("order"),  QStringLiteral("ticket"), QStringLiteral("note")};
    // This list and the one above must have no name in common. A receiver found in both would be
    // ruled out for the lines by one and for the header by the other, and its figures would
    // vanish.
    static const QStringList lines{QStringLiteral("d"),    QStringLiteral("lines"), QStringLiteral("detail"), QStringLiteral("rl"),
                                   QStringLiteral("line"), QStringLiteral("dl"),    QStringLiteral("l"),      QStringLiteral("ln"),
                                   QStringLiteral("det"),  QStringLiteral("nl"),    QStringLiteral("tl")};
    // `x.setValue("f...", ...)`, or a helper's `set(x, "f...", ...)`
    static const QRegularExpression set(QStringLiteral("\\b(?:(\\w+)\\s*(?:\\.|->)\\s*setValue\\(|set\\(\\s*(\\w+)\\s*,)\\s*(?:QStringLiteral|QLatin1String)?\\(?\\s*\"(f\\w+)\"\\s*\\)?\\s*,"));
    // The form where the field is given as `n.amount`. It needs a name, a dot and a member before
    // the comma, so it does not catch the calls with a quoted name that the pattern above already
    // covers.
    static const QRegularExpression setNamed(QStringLiteral("\\b(?:(\\w+)\\s*(?:\\.|->)\\s*setValue\\(|set\\(\\s*(\\w+)\\s*,)\\s*\\w+\\.(\\w+)\\s*,"));
    // Reads both a declaration with a default, `QString amount = QStringLiteral("fdblX")`, and a
    // later assignment, `n.amount = QStringLiteral("fdblX")`. The first group is the member, the
    // second the field.
    static const QRegularExpression nameOf(QStringLiteral("\\b(?:QString\\s+|\\w+\\.)(\\w+)\\s*=\\s*QStringLiteral\\(\\s*\"(f\\w+)\"\\s*\\)"));
    // Matches a table entry such as `{"fdblX", &LineTotals::amount}`, where a field name is tied
    // to a struct member. The second group is the struct's name, which later decides the table.
    static const QRegularExpression mapEntry(QStringLiteral("\\{\\s*\"(f\\w+)\"\\s*,\\s*&(\\w+)::\\w+\\s*\\}"));
    Found found;
    const QDir root(sourceRoot);
    for (const FigureDocument &doc : figureDocuments()) {
        QStringList files;
        for (const QString &pattern : doc.sources) {
            // section with 0 to -2 gives all but the last part of the path and -1 gives the last:
            // `sales/Market_Order_*.cpp` becomes the folder `sales` and the name pattern.
            const QDir dir(root.filePath(pattern.section(u'/', 0, -2)));
            for (const QString &f : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name))
                if (fileMatches(f, pattern.section(u'/', -1)))
                    files << pattern.section(u'/', 0, -2) + u'/' + f;
        }
        // The list is stored even when it is empty, so a caller can see that a document's patterns
        // match no file, for example after a rename.
        if (sources)
            sources->insert(QLatin1String(doc.key), files);
        for (const QString &file : files) {
            const QString t = readText(root.filePath(file));
            for (auto it = set.globalMatch(t); it.hasNext();) {
                const auto m = it.next();
                // The match ends behind the comma that follows the field name, so what
                // argumentsFrom returns is the value argument, up to the end of the call.
                const QString value = argumentsFrom(t, m.capturedEnd(0));
                if (!workedOut(value))
                    continue;
                // Just one of the two groups is filled: the first for `m.setValue(...)`, the
                // second for the helper form `set(m, ...)`.
                const QString receiver = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                // `ds`: the header, as the save's hooks pass it; the lines in a file of line rules
                const bool ds = receiver == QLatin1String("ds"), lineFile = file.section(u'/', -1).contains(QLatin1String("Line"));
                // A known name settles the table: `m` gives the header alone and `d` the lines
                // alone. A name in neither list, say `row`, makes both tests true, and the figure
                // is recorded for both tables so that it is not missed. `ds` goes to exactly one,
                // by the file name: in PurchaseLineRows.cpp it means the lines.
                const bool toHeader = ds ? !lineFile : !lines.contains(receiver);
                const bool toLines = ds ? lineFile : !header.contains(receiver);
                // Written to the map directly and not through note, whose test is made for SQL
                // values. workedOut has already judged this one as C++.
                if (toHeader)
                    found[{QString::fromLatin1(doc.master).toLower(), m.captured(3).toLower()}].insert(file);
                if (toLines)
                    found[{QString::fromLatin1(doc.detail).toLower(), m.captured(3).toLower()}].insert(file);
            }
            // A field named by a member of a names struct (`set(ds, n.amount, ...)`): the names its
            // declaration (in the file or its header) and the file give that member.
            QString declared = t;
            // Cutting four characters takes off `.cpp`, which the file filter above guarantees.
            // The header is added because a names struct is often declared there with its default
            // names, while the window's file holds the assignments.
            if (const QString h = root.filePath(file.chopped(4) + QStringLiteral(".h")); QFile::exists(h))
                declared += readText(h);
            QHash<QString, QStringList> named;
            for (auto it = nameOf.globalMatch(declared); it.hasNext();) {
                const auto m = it.next();
                // A member may be given several field names, one for each kind of bill, so they
                // are collected in a list and not overwritten.
                named[m.captured(1)] << m.captured(2);
            }
            for (auto it = setNamed.globalMatch(t); it.hasNext();) {
                const auto m = it.next();
                // The same test as for quoted names: a value passed on unchanged or a literal
                // leaves the field out.
                if (!workedOut(argumentsFrom(t, m.capturedEnd(0))))
                    continue;
                const QString receiver = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                const bool ds = receiver == QLatin1String("ds"), lineFile = file.section(u'/', -1).contains(QLatin1String("Line"));
                const bool toHeader = ds ? !lineFile : !lines.contains(receiver);
                const bool toLines = ds ? lineFile : !header.contains(receiver);
                // All the names known for the member are recorded, since the text does not tell
                // which of them is in force at this call. A member with no known name gives an
                // empty list, so nothing is recorded for it.
                for (const QString &field : named.value(m.captured(3))) {
                    if (toHeader)
                        found[{QString::fromLatin1(doc.master).toLower(), field.toLower()}].insert(file);
                    if (toLines)
                        found[{QString::fromLatin1(doc.detail).toLower(), field.toLower()}].insert(file);
                }
            }
            // An entry has no value expression to judge, so each one is recorded without the
            // workedOut test.
            for (auto it = mapEntry.globalMatch(t); it.hasNext();) {
                const auto m = it.next();
                // The struct's name decides here, as there is no receiver: one with `Line` in it
                // belongs to the line table, any other to the header. The comparison is
                // case-sensitive.
                const char *table = m.captured(2).contains(QLatin1String("Line")) ? doc.detail : doc.master;
                found[{QString::fromLatin1(table).toLower(), m.captured(1).toLower()}].insert(file);
            }
        }
    }
    // Findings of all documents are merged by table and column, and the writers of a figure are
    // listed together, as in writtenFigures. The same pair may come back from both functions when
    // a column is set in a window and by a statement.
    QList<WrittenFigure> out;
    for (const auto &[key, writers] : found)
        out.push_back({key.first, key.second, QStringList(writers.begin(), writers.end())});
    return out;
}

} // namespace testsupport

/*
 * Describes the receipt and payment lists as data: source table, key, filters and columns, with no
 * window code of their own. Each function builds a fresh Description, and RegisterFinanceRegisters
 * hands both to the shared bill register. Fields are named by text, so a renamed database column
 * has to be changed here by hand.
 */
#include "finance/FinanceRegisters.h"
#include "sales/BillRegisterUnt.h"

using billreg::ColumnText;
using billreg::Description;
using billreg::WindowEnd;

namespace financereg {

Description GatheringRegister()
{
    Description d;
    d.className = QStringLiteral("TFinan_Gathering_ListFrm");
    d.caption = QStringLiteral("收款单");
    // Must equal the name under which RegisterFinanceWindows registers the document window, as the
    // link between list and document is this text alone.
    d.documentClass = QStringLiteral("TFinan_Gathering_DocuFrm");
    d.source = QStringLiteral("SaleSettleMaster");
    d.key = QStringLiteral("SKD");
    d.currencyField = QStringLiteral("fstrRMBType");
    // A salesman limited to his customers sees their receipts only.
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::PeriodEnd;
    d.treeSortColumn = QStringLiteral("fstrCustomerName");
    // The filter uses the customer's name, while the limit by salesman above uses the customer's
    // id.
    d.valueRoots = {{QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName")}};
    // Field, caption and width come first in each row; trailing values are left out where the
    // defaults serve, so an option further right needs those before it written out, as for the
    // amount.
    d.columns = {{"ROWNO", "*", 30},
                 {"PicArr", "", 20},
                 {"SKD", "单号", 70, false, false, ColumnText::BillNumber},
                 {"fstrBillType", "收款对象", 70, true},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrCustomerID", "客户编号", 70},
                 {"fstrCustomerName", "客户名称", 150},
                 {"fdblBillMoney", "金额", 90, false, true, ColumnText::Money},
                 {"fstrGatheringMode", "收款方式", 100},
                 {"fbitPrint", "打印", 55, false, false, ColumnText::PrintedFlag},
                 {"fstrMakePerson", "制单人", 60, true},
                 {"fstrCheckPerson", "审核人", 60},
                 {"fdatCheckDate", "审核日期", 85},
                 {"fstrMemo", "备注", 160}};
    return d;
}

Description PaymentRegister()
{
    Description d;
    d.className = QStringLiteral("TFinan_Payment_ListFrm");
    d.caption = QStringLiteral("付款单");
    d.documentClass = QStringLiteral("TFinan_Payment_DocuFrm");
    d.source = QStringLiteral("StockSettleMaster");
    d.key = QStringLiteral("FKD");
    d.currencyField = QStringLiteral("fstrRMBType");
    // A payment to a customer (a refund) is limited as the customer's bills are.
    d.customerField = QStringLiteral("fstrSupplyID");
    // fstrSupplyID can hold a supplier or a customer, so the kind field tells which rows the
    // customer limit concerns: those whose fstrBillType is "客户".
    d.customerKindField = QStringLiteral("fstrBillType");
    d.customerKind = QStringLiteral("客户");
    d.windowEnd = WindowEnd::PeriodEnd;
    d.treeSortColumn = QStringLiteral("fstrSupplyName");
    d.valueRoots = {{QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName")},
                    {QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson")}};
    // The captions speak of suppliers even for refunds to customers; the column fstrBillType shows
    // which one a row is about.
    d.columns = {{"ROWNO", "*", 30},
                 {"PicArr", "", 20},
                 {"FKD", "单号", 70, false, false, ColumnText::BillNumber},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrBillType", "单据类别", 70, true},
                 {"fstrSupplyID", "供应商编号", 80},
                 {"fstrSupplyName", "供应商名称", 150},
                 {"fdblBillMoney", "金额", 90, false, true, ColumnText::Money},
                 {"fstrFeeType", "费用类型", 80},
                 {"fstrPaymentMode", "付款方式", 100},
                 {"fbitPrint", "打印", 55, false, false, ColumnText::PrintedFlag},
                 {"fbitFk", "预付款", 50, true},
                 {"fstrMakePerson", "制单人", 60, true},
                 {"fstrCheckPerson", "审核人", 60, true},
                 {"fdatCheckdate", "审核日期", 85, true},
                 {"fstrMemo", "备注", 160},
                 {"fstrFKD", "工单号", 100}};
    return d;
}

// Called from RegisterFinanceWindows after its check for the simple edition, so that edition gets
// neither register.
void RegisterFinanceRegisters()
{
    RegisterBillRegister(GatheringRegister());
    RegisterBillRegister(PaymentRegister());
}

} // namespace financereg

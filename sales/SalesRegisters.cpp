/*
 * Describes the registers of sales invoices and goods returns, each in two forms: one row per bill
 * and one row per bill line. Nothing is queried here; every function fills a Description with
 * window class names, a source table or view, its key, the filter tree's roots and the columns.
 * The per-bill forms add the shared headerFigures columns at the end, while the per-line forms
 * name a line order instead. RegisterSalesRegisters builds the descriptions and hands them to
 * RegisterBillRegister, and until it runs none of them is registered. Field names are plain
 * strings that the compiler cannot check against the database.
 */
#include "sales/SalesRegisters.h"
#include "sales/BillRegisterUnt.h"

using billreg::Column;
using billreg::ColumnText;
using billreg::Description;
using billreg::WindowEnd;

namespace salesreg {

namespace {
// Shared so that all registers word their tree roots alike. These are initialised at program
// start, in no fixed order against other source files, so the descriptions must not be built from
// another file's static initialiser, where the texts could still be empty.
const QString kCustomerRoot = QStringLiteral("按客户名称过滤");
const QString kSalesmanRoot = QStringLiteral("按销售人员过滤");

// The discount and tax figures of a bill header, hidden until the user shows them.
QList<Column> headerFigures(const QString &wbTitle)
{
    // The values are positional: field, title, width, hidden, a further flag, then the text form,
    // so a flag left out would shift the rest. Only the title of fdblWbMoney differs between the
    // callers and is passed in; fdbl3 is a percentage and the others are money shown with its
    // currency.
    return {{"fdbl1", "折扣前合计", 80, true, true, ColumnText::MoneyWithCurrency},
            {"fdbl2", "附加费用", 80, true, true, ColumnText::MoneyWithCurrency},
            {"fdbl3", "折扣率", 60, true, true, ColumnText::Percent},
            {"fdbl4", "折扣", 80, true, true, ColumnText::MoneyWithCurrency},
            {"fdbl5", "税额", 80, true, true, ColumnText::MoneyWithCurrency},
            {"fdblWbMoney", wbTitle, 100, true, true, ColumnText::MoneyWithCurrency}};
}
} // namespace

// One row per invoice, read straight from the table SaleBillMaster. documentClass names the same
// invoice window that InvoiceLineRegister does, so renaming that class means changing both.
Description InvoiceRegister()
{
    Description d;
    d.className = QStringLiteral("TMarket_Invoice_ListFrm");
    d.caption = QStringLiteral("销售发票");
    d.documentClass = QStringLiteral("TMarket_Invoice_DocuFrm");
    d.source = QStringLiteral("SaleBillMaster");
    d.key = QStringLiteral("SSD");
    d.currencyField = QStringLiteral("fstrRMBType");
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::LoginDay;
    // Set for this register alone; the others keep the default of Description.
    d.settledRoots = true;
    d.treeSortColumn = QStringLiteral("fstrCustomerName");
    // Each root text is paired with the column whose values it filters by. Invoices hold the
    // salesman in fstr2, returns in fstrSalePerson, so the pairs cannot be copied between the two
    // kinds.
    d.valueRoots = {{kCustomerRoot, QStringLiteral("fstrCustomerName")}, {kSalesmanRoot, QStringLiteral("fstr2")}};
    // fdblSkMoney is the figure BuildReceiptPush subtracts from fdblBillMoney to get an invoice's
    // open amount. Entries that stop early take the defaults of Column for the flags and the text
    // form.
    d.columns = {{"ROWNO", "#", 30},
                 {"PicArr", "", 20},
                 {"SSD", "编号", 70, false, false, ColumnText::BillNumber},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrCustomerID", "客户代码", 70},
                 {"fstrCustomerName", "客户名称", 150},
                 {"fdblBillMoney", "金额", 90, false, true, ColumnText::Money},
                 {"fdblSkMoney", "已支付", 90, true, true, ColumnText::Money},
                 {"fbitzf", "作废", 40},
                 {"fbitbillzf", "状态", 65, false, false, ColumnText::CopyFlag},
                 {"fstrMakePerson", "制单人", 60},
                 {"fstrCheckPerson", "审核人", 60, true},
                 {"fdatCheckdate", "审核日期", 85, true},
                 {"fstr2", "销售人员", 60},
                 {"fstrManualID", "发票号码", 90},
                 {"fstrFkModeID", "付款方式", 120},
                 {"fstrStockPerson", "备注", 140},
                 {"fstrRMBType", "币别", 50, true},
                 {"fdblRMBHL", "汇率", 50, true}};
    // Appends the whole list, so these figures follow the register's own columns.
    d.columns << headerFigures(QStringLiteral("凭证合计(外币)"));
    return d;
}

// One row per invoice line, from a view instead of the master table. The settled roots and the
// tree sort column of InvoiceRegister are not set here.
Description InvoiceLineRegister()
{
    Description d;
    d.className = QStringLiteral("TMarket_SellBill_ListDetailFrm");
    d.caption = QStringLiteral("销售发票明细");
    d.documentClass = QStringLiteral("TMarket_Invoice_DocuFrm");
    d.source = QStringLiteral("CWGL_SSD_VIEW");
    d.key = QStringLiteral("SSD");
    // SSD repeats for each line of an invoice, so the key alone does not fix the order of rows;
    // fintOrder is named for that.
    d.lineOrder = QStringLiteral("fintOrder");
    d.currencyField = QStringLiteral("fstrRMBType");
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::LoginDay;
    d.valueRoots = {{kCustomerRoot, QStringLiteral("fstrCustomerName")}, {kSalesmanRoot, QStringLiteral("fstr2")}};
    // Two amounts stand side by side: fDdblWBMoney, and fdblProductMoney, which is titled as base
    // currency and is the only column here with the second flag set.
    d.columns = {{"rowno", "#", 30},
                 {"PicArr", "", 20},
                 {"SSD", "单号", 70, false, false, ColumnText::BillNumber},
                 {"fdstr4", "自定义项目", 80},
                 {"fstr2", "销售人员", 60},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrMakePerson", "制单人", 60, true},
                 {"fstrCustomerID", "客户代码", 70},
                 {"fstrCustomerName", "客户名称", 140},
                 {"fstrProductID", "印件编号", 80, true},
                 {"fstrProductName", "印件名称", 140},
                 {"fstrProductStyle", "规格", 80},
                 {"fstrProductBatch", "客户订单号", 90},
                 {"fdblProductPrice", "价格", 70, false, false, ColumnText::Price},
                 {"fdblProductQuantity", "数量", 90, false, false, ColumnText::QuantityWithUnit},
                 {"fstrproductUnit", "单位", 40},
                 {"fDdblWBMoney", "金额", 90, false, false, ColumnText::Money},
                 {"fdblProductMoney", "金额(本位币)", 90, false, true, ColumnText::Money}};
    return d;
}

// One row per return bill. Unlike the other registers, its window ends with the period and not on
// the login day.
Description ReturnRegister()
{
    Description d;
    d.className = QStringLiteral("TMarket_ReturnGoods_ListFrm");
    d.caption = QStringLiteral("退货单");
    d.documentClass = QStringLiteral("TMarket_ReturnGoods_DocuFrm");
    d.source = QStringLiteral("ReOWarehouseMaster");
    d.key = QStringLiteral("ROW");
    d.currencyField = QStringLiteral("fstrRMBType");
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::PeriodEnd;
    d.treeSortColumn = QStringLiteral("fstrCustomerName");
    d.valueRoots = {{kCustomerRoot, QStringLiteral("fstrCustomerName")}, {kSalesmanRoot, QStringLiteral("fstrSalePerson")}};
    // ROWNO is the narrow leading "*" column and ROW the bill number that serves as key; the names
    // differ by two letters, so take care when editing either.
    d.columns = {{"ROWNO", "*", 30},
                 {"picArr", "", 20},
                 {"ROW", "单据号", 70, false, false, ColumnText::BillNumber},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrCustomerID", "客户代码", 70},
                 {"fstrCustomerName", "客户名称", 150},
                 {"fdblBillMoney", "金额", 90, false, true, ColumnText::Money},
                 {"fbitPrint", "打印", 55, false, false, ColumnText::PrintedFlag},
                 {"fbitbillzf", "状态", 65, false, false, ColumnText::CopyFlag},
                 {"fstrMakePerson", "制单人", 60},
                 {"fstrCheckPerson", "审核人员", 60, true},
                 {"fdatCheckDate", "审核日期", 85, true},
                 {"fstrSalePerson", "销售人员", 60},
                 {"fdatJsDate", "结算日期", 85},
                 {"fstrMemo", "备注", 160},
                 {"fstrRMBType", "币别", 50, true},
                 {"fdblRMBHL", "汇率", 50, true}};
    d.columns << headerFigures(QStringLiteral("凭证总计"));
    // Stated here and in ReturnLineRegister, which sets 0; the invoice registers leave the
    // default.
    d.frozenColumns = 1;
    return d;
}

// One row per returned line, opening the same document class as ReturnRegister. No currency field
// is named and no currency or rate column is listed, unlike in the other registers.
Description ReturnLineRegister()
{
    Description d;
    d.className = QStringLiteral("TMarket_Bill_ReturnedPurchase_ListDetailFrm");
    d.caption = QStringLiteral("退货单明细");
    d.documentClass = QStringLiteral("TMarket_ReturnGoods_DocuFrm");
    d.source = QStringLiteral("Sale_ROW_View");
    d.key = QStringLiteral("ROW");
    d.lineOrder = QStringLiteral("fintOrder");
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::LoginDay;
    // Set only for this register.
    d.treeAlwaysShown = true;
    d.valueRoots = {{kCustomerRoot, QStringLiteral("fstrCustomerName")}, {kSalesmanRoot, QStringLiteral("fstrSalePerson")}};
    d.columns = {{"ROWno", "#", 30},
                 {"PicArr", "", 20},
                 {"ROW", "单号", 70, false, false, ColumnText::BillNumber},
                 {"fstrSalePerson", "销售人员", 60},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrMakePerson", "制单人", 60},
                 {"fstrCustomerID", "客户编号", 70},
                 {"fstrCustomerName", "客户名称", 140},
                 {"fstrProductID", "物料编号", 80, true},
                 {"fstrProductName", "物料名称", 140},
                 {"fstrProductStyle", "物料规格", 80},
                 {"fdstr5", "自定义项", 80},
                 {"fdblProductQuantity", "数量", 70, false, false, ColumnText::Quantity},
                 {"fstrproductUnit", "单位", 40},
                 {"fdblProductPrice", "价格", 70, false, false, ColumnText::Price},
                 {"fdblProductMoney", "金额", 90, false, true, ColumnText::Money}};
    d.frozenColumns = 0;
    return d;
}

// Building a description is not enough to offer it: a new register also has to be added to this
// list.
void RegisterSalesRegisters()
{
    // The descriptions are temporaries that live only until the loop ends, so whatever is to last
    // beyond it must be copied, not kept by reference.
    for (const Description &d : {InvoiceRegister(), InvoiceLineRegister(), ReturnRegister(), ReturnLineRegister()})
        RegisterBillRegister(d);
}

} // namespace salesreg

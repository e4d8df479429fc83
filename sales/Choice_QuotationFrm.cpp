/*
 * Sets up the quotation picker: quotationMember() describes the columns and statements of both
 * grids and the constructor passes that to the base class. setCustomer() decides which quotations
 * are offered and may be called again before each showing. After a confirmed pick,
 * TickedQuotations() reduces the ticked rows to their numbers.
 */
#include "sales/Choice_QuotationFrm.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_QuoteOrder_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember quotationMember()
{
    DocumentPickerMember m{"Choice_QuotationFrm", "报价单", QSize(820, 560), "BgjQry",
                           {{"ROWNO", "序", 30},
                            {"fdatMakeDate", "制单日期", 80},
                            {.field = "BGJ", .title = "报价单号", .width = 80, .serial = true},
                            {.field = "fstrCustomerID", .title = "客户代码", .width = 80, .visible = false},
                            {"fstrCustomerName", "客户", 180},
                            {"fdblBillMoney", "金额", 90, Money},
                            {"Fstrmemo", "备注", 200}},
                           "fstrCustomerName", "客户", sales::PullableQuotationsSql()};
    m.linesSql = sales::QuotationLinesSql();
    m.billKey = "BGJ";
    m.lineParam = "BGJ";
    // The same names as the members the constructor points at the line query and grid.
    m.lineQuery = "DetailQry";
    m.lineGrid = "detailGrideh";
    m.lineColumns = {{.field = "fstrProductID", .title = "印件编号", .width = 80, .visible = false},
                     {"fstrProductName", "印件名称", 180},
                     {"fstrProductStyle", "规格", 90},
                     {"fdblProductQuantity", "数量", 70, Qty},
                     {"fstrProductUnit", "单位", 40},
                     {"fdblProductPrice", "单价", 70, Price},
                     {"fdblProductMonney", "金额", 90, Money},
                     {"Fstr2", "工序信息", 200}};
    m.lineDoubleClickConfirms = true;
    return m;
}
} // namespace

TChoice_QuotationFrm::TChoice_QuotationFrm(QWidget *parent) : TChoice_DocumentFrm(quotationMember(), parent)
{
    BgjQry = BillQry;
    DetailQry = LineQry;
    detailGrideh = LineGrd;
    // Starts with an empty customer, so the statement, its parameter and the column for the
    // salesman's limit are set even before a caller names one.
    setCustomer(QString());
}

// Outer blanks are dropped before binding: "C01  " is bound as "C01".
void TChoice_QuotationFrm::setCustomer(const QString &customerId)
{
    // A salesman picks only his customers' quotations (option YbszCbm3).
    SetBills(sales::PullableQuotationsSql(), {{QStringLiteral("customer"), customerId.trimmed()}}, QStringLiteral("fstrCustomerID"));
}

QStringList TChoice_QuotationFrm::TickedQuotations() const
{
    // The rows' keys are lower case, so the lookup asks for "bgj"; "BGJ" would find nothing and
    // give empty numbers.
    QStringList out;
    for (const QVariantMap &row : TickedBillRows())
        out << row.value(QStringLiteral("bgj")).toString().trimmed();
    return out;
}

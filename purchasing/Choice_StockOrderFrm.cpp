/*
 * Offers a supplier's orders for invoicing and returns the ticked ones as number and rate pairs.
 * The picker is described once in stockOrderMember, including two radio buttons that the base
 * class creates and the constructor then looks up by name. setSupplier supplies the parameter the
 * order statement needs and so comes before the showing. TickedOrders and the radios are read
 * afterwards.
 */
#include "purchasing/Choice_StockOrderFrm.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_Invoice_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember stockOrderMember()
{
    DocumentPickerMember m{"Choice_StockOrderFrm", "采购订单", QSize(760, 520), "SelQry",
                           {{"ROWNO", "序", 30},
                            {"SOD", "订单号", 100, 0, true, true},
                            {"fstrSupplyName", "供应商", 140},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fdblWbMoney", "合计", 80, Money},
                            {"fstrMemo", "备注", 160}},
                           "fstrSupplyName", "供应商", purchase::InvoiceableOrdersSql()};
    m.linesSql = purchase::InvoiceOrderLinesSql();
    // The column that identifies an order; TickedOrders reads the same column back as the order
    // number.
    m.billKey = "SOD";
    m.linesCaption = "订单明细";
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductID", "物料代码", 80},
                     {"fstrProductName", "物料名称", 120},
                     {"fstrProductStyle", "规格", 80},
                     {"fdblProductQuantity", "数量", 70, Qty},
                     {"fdblArriveQuantity", "已到数量", 70, Qty},
                     {"fdblProductPrice", "价格", 60, Price},
                     {"fdblWBMoney", "金额", 80, Money}};
    // Every line of the current order is shown selected: whole orders are taken.
    m.linesShownSelected = true;
    // The invoice reads the rate radios: at each showing the orders' own rates are taken.
    m.radios = {{.name = "ImportRateRb", .caption = "导入汇率", .checkedAtShow = true, .hidden = true, .belowBills = true},
                {.name = "CurrentRateRb", .caption = "使用当前汇率", .belowBills = true}};
    return m;
}
} // namespace

TChoice_StockOrderFrm::TChoice_StockOrderFrm(QWidget *parent) : TChoice_DocumentFrm(stockOrderMember(), parent)
{
    SelQry = BillQry;
    // The names must match those given to m.radios above, because the lookup goes by name and
    // callers use these pointers directly.
    ImportRateRb = Radio(QStringLiteral("ImportRateRb"));
    CurrentRateRb = Radio(QStringLiteral("CurrentRateRb"));
}

void TChoice_StockOrderFrm::setSupplier(const QString &supplierId)
{
    // Sets the constructor's statement again, so a PickerSQL changed in between does not survive
    // into this showing. The supplier is the only parameter bound here.
    PickerSQL = purchase::InvoiceableOrdersSql();
    PickerParams = {{QStringLiteral("supplier"), supplierId}};
}

QList<TChoice_StockOrderFrm::Ticked> TChoice_StockOrderFrm::TickedOrders() const
{
    QList<Ticked> out;
    // The keys are lower case because QVariantMap compares them exactly. A row with sod "A1 " and
    // fdbl3 0.95 becomes {"A1", 0.95}; a row without fdbl3 gets rate 0.
    for (const QVariantMap &row : TickedBillRows())
        out.append({row.value(QStringLiteral("sod")).toString().trimmed(), row.value(QStringLiteral("fdbl3")).toDouble()});
    return out;
}

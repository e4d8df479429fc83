/*
 * Lets three callers share one order picker. PickSalesOrder() fetches the kept window, setMode()
 * gives it the statement, parameters and quantity column of the caller's mode, and after a modal
 * run the current order and its ticked lines are copied into an OrderPick. The mode has to be set
 * before the window is shown, since it decides which orders are offered.
 */
#include "sales/Choice_OrderFrm.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_Order_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity);

DocumentPickerMember orderMember()
{
    DocumentPickerMember m{"Choice_OrderFrm", "订单", QSize(820, 560), "YwdQry",
                           {{"ROWNO", "序", 30},
                            {"fdatMakeDate", "制单日期", 80},
                            {.field = "YWD", .title = "订单号", .width = 80, .serial = true},
                            {.field = "fstrCustomerID", .title = "客户代码", .width = 80, .visible = false},
                            {"fstrCustomerName", "客户", 180},
                            {"fdblBillMoney", "金额", 90, Money},
                            {"fstrMemo", "备注", 200}},
                           "fstrCustomerName", "客户", sales::OrdersOfCustomerSql()};
    m.ticks = DocumentPickerMember::Ticks::Lines;
    m.clickTicksAllLines = true;
    m.linesSql = sales::OrderLinesSql();
    m.billKey = "YWD";
    m.lineParam = "YWD";
    m.lineQuery = "DetailQry";
    m.lineGrid = "detailGrideh";
    m.lineColumns = {{.field = "FstrproductId", .title = "印件编号", .width = 80, .visible = false},
                     {"fstrPrintName", "印件名称", 180},
                     {"fstrPrintStyle", "规格", 90},
                     {"fstrPrintQuantity", "订货数", 70, Qty},
                     {"fdblxs2", "已生产数", 70, Qty},
                     {"fdblsendSl", "送货数", 70, Qty},
                     {"fstrPrintUnit", "单位", 40},
                     // The customer's own reference of the line (its order or item number).
                     {"fstr1", "客户物料号", 100}};
    return m;
}
} // namespace

TChoice_OrderFrm::TChoice_OrderFrm(QWidget *parent) : TChoice_DocumentFrm(orderMember(), parent)
{
    YwdQry = BillQry;
    DetailQry = LineQry;
    detailGrideh = LineGrd;
    // Must follow the assignments above: setMode() works through detailGrideh, which is null until
    // then.
    setMode(Mode::Invoice);
}

// Invoice leaves the switch and takes the return at the end, which also covers a value outside the
// enum.
QString TChoice_OrderFrm::OrdersSql(Mode mode)
{
    switch (mode) {
    case Mode::JobTicket:
        return sales::OrdersToProduceSql();
    case Mode::DeliveryNote:
        return sales::OrdersToDeliverSql();
    case Mode::Invoice:
        break;
    }
    return sales::OrdersOfCustomerSql();
}

// With customer "C01", DeliveryNote binds customer "C01", the tolerance and closeKind "YWD".
// JobTicket with the same argument binds closeKind "YWD1" alone, and customerId() then answers
// empty. Invoice binds the customer and an empty closeKind.
void TChoice_OrderFrm::setMode(Mode mode, const QString &customerId)
{
    m_mode = mode;
    m_customerId = mode == Mode::JobTicket ? QString() : customerId;
    QVariantMap params;
    if (mode != Mode::JobTicket)
        params.insert(QStringLiteral("customer"), m_customerId);
    if (mode == Mode::DeliveryNote)
        params.insert(QStringLiteral("tolerance"), OpenItemTolerance);
    // The lines closed by hand for what the caller makes are not offered.
    params.insert(QStringLiteral("closeKind"), mode == Mode::JobTicket      ? QStringLiteral("YWD1")
                                               : mode == Mode::DeliveryNote ? QStringLiteral("YWD")
                                                                            : QString());
    // A salesman picks only his customers' orders (option YbszCbm3).
    SetBills(OrdersSql(mode), params, QStringLiteral("fstrCustomerID"));
    // The job ticket reads what was produced, the others what was delivered.
    const bool ticket = mode == Mode::JobTicket;
    // Both columns are found by field name, so these two fields have to stay in orderMember()'s
    // line columns.
    detailGrideh->columnByField(QStringLiteral("fdblxs2"))->setVisible(ticket);
    detailGrideh->columnByField(QStringLiteral("fdblsendSl"))->setVisible(!ticket);
}

QList<OrderPickRow> TChoice_OrderFrm::TickedLines() const
{
    QList<OrderPickRow> out;
    for (const QVariantMap &row : TickedLineRows())
        out << OrderPickRow{row};
    return out;
}

TChoice_OrderFrm *OrderPickerForm()
{
    // Null when the registry gives no window or one of another class; PickSalesOrder() then
    // returns a pick that is not ok.
    return qobject_cast<TChoice_OrderFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_OrderFrm")));
}

OrderPick PickSalesOrder(TChoice_OrderFrm::Mode mode, const QString &customerId)
{
    OrderPick out;
    TChoice_OrderFrm *picker = OrderPickerForm();
    if (!picker)
        return out;
    // Set on every call, because the kept window still holds the mode and customer of the caller
    // before.
    picker->setMode(mode, customerId);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return out;
    out.order = picker->CurrentOrder();
    // Confirming without a current order looks like a cancel to the caller (ok stays false). An
    // order with no line ticked is still ok, with an empty list.
    if (out.order.isEmpty())
        return out;
    out.ok = true;
    out.lines = picker->TickedLines();
    return out;
}

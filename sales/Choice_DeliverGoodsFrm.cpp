#include "sales/Choice_DeliverGoodsFrm.h"
#include "core/LoginContext.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "sales/Market_Invoice_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money);

DocumentPickerMember invoiceNoteMember()
{
    // The list styling makes the first column the row indicator: a record-number column takes
    // that place, so the note number keeps its own, wide enough for a whole number of the full
    // width of its column (15 characters).
    DocumentPickerMember m{"Choice_DeliverGoodsFrm", "选择送货单", QSize(720, 520), "SelQry",
                           {{"ROWNO", "序", 30},
                            {.field = "CKD", .title = "送货单号", .width = 0, .fitText = "CKD202612000001"},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fstrCustomerName", "客户名称", 150},
                            {"fdbl3", "折扣%", 50},
                            {"fstrFkModeid", "付款条款", 90},
                            {"fdblwbMoney", "合计", 90, Money}},
                           "CKD", nullptr, delivery::NoNotesStatement()};
    m.linesSql = invoice::OpenDeliveryLinesSql();
    m.billKey = "CKD";
    m.lineParam = "ckd";
    m.linesCaption = "送货明细";
    m.lineColumns = DeliveryNoteLineColumns();
    m.warnWhenNoTicks = "请选择送货单";
    return m;
}
} // namespace

std::vector<DocumentPickerColumn> DeliveryNoteLineColumns()
{
    return {{"fintOrder", "#", 30},
            {"fstrProductName", "印件名称", 150},
            {"fstrProductStyle", "规格", 90},
            {"fdblProductQuantity", "数量", 70, int(widgets::FormatMarker::Quantity)},
            {"fstrproductUnit", "单位", 40},
            {.field = "fdbl2", .title = "数量2", .width = 90, .unitField = "fstr2"},
            {"fstrProductBatch", "客户订单号", 90}};
}

TChoice_DeliverGoodsFrm::TChoice_DeliverGoodsFrm(QWidget *parent) : TChoice_DocumentFrm(invoiceNoteMember(), parent)
{
    SelQry = BillQry;
}

void TChoice_DeliverGoodsFrm::setCustomer(const QString &customerId)
{
    // A salesman picks only his customers' notes (option YbszCbm3).
    SetBills(invoice::OpenDeliveryNotesSql(),
             {{QStringLiteral("customer"), customerId}, {QStringLiteral("tolerance"), OpenItemTolerance}},
             QStringLiteral("m.fstrCustomerID"));
}

QStringList TChoice_DeliverGoodsFrm::TickedNotes() const
{
    QStringList out;
    for (const QVariantMap &row : TickedBillRows())
        out << row.value(QStringLiteral("ckd")).toString().trimmed();
    return out;
}

/*
 * Builds the return's note picker from a description: returnNoteMember() lists the columns,
 * statements and tick behaviour of both grids, and the constructor hands it to the base class,
 * which runs the picker. setCustomer() then fills in the parameter that chooses whose notes are
 * listed, so it comes before the picker is shown.
 */
#include "sales/Choice_DeliverGoods1Frm.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_ReturnGoods_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember returnNoteMember()
{
    DocumentPickerMember m{"Choice_DeliverGoods1Frm", "送货单", QSize(780, 540), "SelQry",
                           {{"fdatMakeDate", "制单日期", 80},
                            {"CKD", "送货单号", 120},
                            {"fstrCustomerName", "客户", 160},
                            {"fdblWbMoney", "金额", 80, Money},
                            {"fstr4", "备注", 180}},
                           "fstrCustomerName", nullptr, salesreturn::ReturnableNotesSql()};
    m.ticks = DocumentPickerMember::Ticks::Lines;
    m.clickTicksAllLines = true;
    m.linesSql = salesreturn::NoteLinesSql();
    m.billKey = "CKD";
    m.lineParam = "ckd";
    m.linesCaption = "送货明细(去掉不退货的行)";
    // The quantity already returned comes in the column Fdblwidth, a name that gives no hint of
    // it.
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductName", "印件名称", 150},
                     {"fstrProductStyle", "规格", 90},
                     {"fdblProductQuantity", "送货数", 70, Qty},
                     {"Fdblwidth", "已退数", 70, Qty},
                     {"fstrproductUnit", "单位", 40},
                     {"fdblProductPrice", "单价", 70, Price},
                     {"fstrProductBatch", "客户订单号", 90}};
    m.warnWhenNoTicks = "请选择送货单";
    return m;
}
} // namespace

TChoice_DeliverGoods1Frm::TChoice_DeliverGoods1Frm(QWidget *parent) : TChoice_DocumentFrm(returnNoteMember(), parent)
{
    // A second name for the base's query, not a query of its own.
    SelQry = BillQry;
}

void TChoice_DeliverGoods1Frm::setCustomer(const QString &customerId)
{
    // Replaces the whole parameter set: a second call leaves just the new customer.
    PickerParams = {{QStringLiteral("customer"), customerId}};
}

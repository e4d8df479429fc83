/*
 * Sets up the dispatch's note picker by handing a description of both grids to the base class. The
 * constructor adds the one parameter bound here, the open-item tolerance; the caller reads the
 * ticked rows back afterwards.
 */
#include "sales/Choice_DeliverGoods2Frm.h"
#include "core/LoginContext.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Logistics_DispatchCar_Rules.h"

namespace {
DocumentPickerMember dispatchNoteMember()
{
    DocumentPickerMember m{"Choice_DeliverGoods2Frm", "送货单", QSize(780, 540), "CkdQry",
                           {{"ROWNO", "序", 30},
                            {"fdatMakeDate", "制单日期", 80},
                            {.field = "CKD", .title = "送货单号", .width = 0, .fitText = "CKD202612000001"},
                            {"fstrCustomerName", "客户", 160},
                            {"fstrCustomerContactName", "联系人", 70},
                            {"fstrRevPersonTel", "电话", 90},
                            {"fstr4", "备注", 160}},
                           "fstrCustomerName", nullptr, dispatchcar::PullableNotesSql()};
    m.linesSql = dispatchcar::NoteLinesSql();
    m.billKey = "CKD";
    m.lineParam = "ckd";
    m.linesCaption = "送货明细";
    // The same column list serves the invoice's note picker, so a change in
    // DeliveryNoteLineColumns() shows in both.
    m.lineColumns = DeliveryNoteLineColumns();
    m.warnWhenNoTicks = "请选择送货单";
    return m;
}
} // namespace

TChoice_DeliverGoods2Frm::TChoice_DeliverGoods2Frm(QWidget *parent) : TChoice_DocumentFrm(dispatchNoteMember(), parent)
{
    CkdQry = BillQry;
    // Copied once, at construction: this assignment does not follow a later change of the
    // tolerance.
    PickerParams = {{QStringLiteral("tolerance"), OpenItemTolerance}};
}

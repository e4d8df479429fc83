/*
 * Describes a document picker for choosing lines of purchase receipts to return to the supplier.
 * The description of both lists, receipts above and their lines below, goes to the shared picker
 * class on construction, while the SQL deciding what is returnable comes from the purchase return
 * rules. The supplier is set separately, as a query parameter.
 */
#include "purchasing/Choice_InStorage1Frm.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_ReturnGoods_Rules.h"

namespace {
// Plain integers, because the column descriptions below take the format as a number.
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember returnReceiptMember()
{
    DocumentPickerMember m{"Choice_InStorage1Frm", "采购入库", QSize(780, 540), "SelQry",
                           // The first column of a picker is its row marker, kept narrow: the
                           // receipt number comes after it, as wide as a whole number needs.
                           {{"ROWNO", "序", 30},
                            {"RKD", "入库单号", 110, 0, true, false, nullptr, "RKD202612000001"},
                            {"fstr4", "类型", 70},
                            {"fstrSupplyName", "供应商", 140},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fdblWbMoney", "合计", 80, Money},
                            {"fstrMemo", "备注", 160}},
                           "RKD", nullptr, purchase::ReturnableReceiptsSql()};
    // Lines are ticked rather than whole receipts, so a receipt can be returned in part.
    m.ticks = DocumentPickerMember::Ticks::Lines;
    m.linesSql = purchase::ReturnableReceiptLinesSql();
    m.billKey = "RKD";
    m.lineParam = "RKD";
    m.linesCaption = "入库明细(勾选要退货的行)";
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductID", "物料代码", 80},
                     {"fstrProductName", "物料名称", 120},
                     {"fstrProductStyle", "规格", 80},
                     {"fdbl5", "辅助数量", 70, Qty},
                     {"fdblProductQuantity", "数量", 70, Qty},
                     {"fdblxs2", "已退数量", 70, Qty},
                     {"fdblProductPrice", "价格", 60, Price},
                     {"fstrckName", "仓库", 70}};
    return m;
}
} // namespace

TChoice_InStorage1Frm::TChoice_InStorage1Frm(QWidget *parent) : TChoice_DocumentFrm(returnReceiptMember(), parent)
{
    // Both names stand for one dataset, which the base constructor has to provide first.
    SelQry = BillQry;
}

void TChoice_InStorage1Frm::setSupplier(const QString &supplierId)
{
    // Replaces the whole parameter list, so a second call leaves only the latest supplier.
    PickerParams = {{QStringLiteral("supplier"), supplierId}};
}

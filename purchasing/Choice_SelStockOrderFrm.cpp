/*
 * Sets up two pickers on the shared picker form: a supplier's open orders, whose lines are ticked,
 * and the materials that job tickets still need. The edition decides which statement either picker
 * runs, and that choice is made when the form is constructed. The order picker also needs
 * setSupplier before it is shown, because its statement gets its parameters there. The material
 * picker takes none.
 */
#include "purchasing/Choice_SelStockOrderFrm.h"
#include "purchasing/Choice_SelStockOrder_Rules.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/PurchaseLineRows.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember orderMember()
{
    DocumentPickerMember m{"Choice_SelStockOrderFrm", "选择采购订单", QSize(760, 520), "SelQry",
                           {{"SOD", "订单号", 100},
                            {"fstrSupplyName", "供应商", 140},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fdatJHDate", "交货日期", 80},
                            {"fdblWbMoney", "合计", 80, Money},
                            {"fstrMemo", "备注", 160}},
                           "SOD", nullptr, purchase::OpenOrdersSql(IsSimpleEdition())};
    // The ticks belong to the lines of the current order, which is what TickedLines returns; the
    // orders above are not ticked.
    m.ticks = DocumentPickerMember::Ticks::Lines;
    m.linesSql = purchase::OrderLinesSql(IsSimpleEdition());
    m.billKey = "SOD";
    m.linesCaption = "订单明细(勾选要入库的行)";
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductID", "物料代码", 80},
                     {"fstrProductName", "物料名称", 120},
                     {"fstrProductStyle", "规格", 80},
                     {"fdbl5", "辅助数量", 70, Qty},
                     {"fdblArriveQuantity", "已到数量", 70, Qty},
                     {"fdblNotArriveQuantity", "未到数量", 70, Qty},
                     {"fdblProductPrice", "价格", 60, Price}};
    return m;
}
} // namespace

TChoice_SelStockOrderFrm::TChoice_SelStockOrderFrm(QWidget *parent) : TChoice_DocumentFrm(orderMember(), parent)
{
    // The base class owns the query; SelQry only gives callers a name for it.
    SelQry = BillQry;
}

void TChoice_SelStockOrderFrm::setSupplier(const QString &supplierId)
{
    // Only the parameters change here. The statement stays the one the edition chose at
    // construction, so a second supplier needs no new SQL.
    PickerParams = {{QStringLiteral("supplier"), supplierId}, {QStringLiteral("tolerance"), OpenItemTolerance}};
}

namespace purchase {

QString JobTicketNeedsSql(bool simpleEdition)
{
    // Both statements feed the one column list in ticketNeedsMember, so a column renamed in one
    // has to be renamed in the other as well.
    if (!simpleEdition)
        return stockorderpick::TicketNeedsSql();
    return stockorderpick::SimpleTicketNeedsSql();
}

} // namespace purchase

namespace {
DocumentPickerMember ticketNeedsMember()
{
    // No lines statement is set, since a row here is already one material of one ticket and has
    // nothing below it.
    DocumentPickerMember m{"Choice_MatOfManuDocuFrm", "工单材料", QSize(820, 480), "SelQry",
                           {{"fstr2", "工单号", 110},
                            {"fstrorder", "手工单号", 80},
                            {"fstrProductid", "物料代码", 80},
                            {"fstrProductName", "物料名称", 140},
                            {"fstrProductStyle", "规格", 80},
                            {"fstrDefine", "自定义项", 70},
                            {"fdblQty", "数量", 60, Qty},
                            {"fstrProductunit", "单位", 40}},
                           "fstrProductName", nullptr, purchase::JobTicketNeedsSql(IsSimpleEdition())};
    return m;
}
} // namespace

TChoice_MatOfManuDocuFrm::TChoice_MatOfManuDocuFrm(QWidget *parent) : TChoice_DocumentFrm(ticketNeedsMember(), parent)
{
    SelQry = BillQry;
}

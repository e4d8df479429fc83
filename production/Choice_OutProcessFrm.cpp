/*
 * Lets the user choose an outsourcing order and tick its lines. A description built once per
 * window gives the base its list and line statements, columns, key and tick behaviour, and the
 * base runs the picker from it. setSupplier then swaps the list statement and its parameters for
 * those of one supplier.
 */
#include "production/Choice_OutProcessFrm.h"
#include "core/LoginContext.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_OutProcessInStorage_Rules.h"

namespace {
// Held as int because the column entries take the marker as a plain number after the width;
// columns without a fourth value keep the default.
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember outsourcingOrderMember()
{
    // Only the statement's text is kept here, not its parameters; setSupplier assigns both.
    DocumentPickerMember m{"Choice_OutProcessFrm", "发外加工", QSize(780, 520), "SelQry",
                           {{"WXD", "单号", 110},
                            {"fstrSupplyName", "加工单位", 140},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fdblWbMoney", "合计", 80, Money},
                            {"fstrMemo", "备注", 160}},
                           "fstrSupplyName", nullptr, outrec::OpenOrdersOf(QString(), 1).sql};
    m.ticks = DocumentPickerMember::Ticks::Lines;
    // A click on an order ticks every line of it; moving by the keyboard only follows it.
    m.clickTicksAllLines = true;
    m.linesSql = outrec::LinesOfOrder(QString()).sql;
    m.billKey = "WXD";
    m.linesCaption = "发外加工明细(勾选已入库的行)";
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductId", "工单号", 100},
                     {"fstr5", "手工单号", 80},
                     {"fstrProductName", "印件名称", 120},
                     {"fstr2", "工序名称", 70},
                     {"fdblProductQuantity", "数量", 60, Qty},
                     {"fdbl3", "入库数", 60, Qty},
                     {"fstrProductUnit", "单位", 40},
                     {"fdblProductPrice", "单价", 60, Price}};
    return m;
}
} // namespace

TChoice_OutProcessFrm::TChoice_OutProcessFrm(QWidget *parent) : TChoice_DocumentFrm(outsourcingOrderMember(), parent)
{
    // A second name for the base's order query, not another query.
    SelQry = BillQry;
}

void TChoice_OutProcessFrm::setSupplier(const QString &supplierId)
{
    // Text and parameters come from one call, so placeholders and values match.
    const outrec::Statement s = outrec::OpenOrdersOf(supplierId, OpenItemTolerance);
    PickerSQL = s.sql;
    PickerParams = s.params;
}

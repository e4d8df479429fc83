/*
 * Offers one supplier's open receipts for an invoice pull and returns the ticked ones as number
 * and rate pairs. The columns and the lines statement go to the shared picker once, at
 * construction. setSupplier then puts in the bill statement for the wanted source, so it has to
 * run before the picker is shown. After the picker closes, TickedReceipts reads the base class's
 * ticked rows.
 */
#include "purchasing/Choice_InStorageFrm.h"
#include "core/LoginContext.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember invoiceReceiptMember()
{
    // The purchase receipts until the caller names the kind (setSupplier).
    DocumentPickerMember m{"Choice_InStorageFrm", "入库单", QSize(760, 520), "SelQry",
                           {{"ROWNO", "序", 30},
                            {"RKD", "入库单号", 110},
                            {"fstrSupplyName", "供应商", 140},
                            {"fdatMakeDate", "制单日期", 80},
                            {"fdblWbMoney", "合计", 80, Money},
                            {"fstrMemo", "备注", 160}},
                           "fstrSupplyName", nullptr, purchase::OpenReceiptsSql(purchase::InvoiceSource::Receipts)};
    m.linesSql = purchase::ReceiptLinesSql();
    // Whole receipts are taken, so the lower grid marks the lines as selected instead of offering
    // them one by one.
    m.linesShownSelected = true;
    m.billKey = "RKD";
    m.linesCaption = "入库明细";
    m.lineColumns = {{"fintOrder", "#", 30},
                     {"fstrProductID", "物料代码", 80},
                     {"fstrProductName", "物料名称", 120},
                     {"fstrProductStyle", "规格", 80},
                     {"fdblProductQuantity", "数量", 70, Qty},
                     {"fdblKpQuantity", "已开票数量", 70, Qty},
                     {"fdblProductPrice", "价格", 60, Price},
                     {"fdblWBMoney", "金额", 80, Money}};
    return m;
}
} // namespace

TChoice_InStorageFrm::TChoice_InStorageFrm(QWidget *parent) : TChoice_DocumentFrm(invoiceReceiptMember(), parent)
{
    // An alias of the base class's bill query, not a second query.
    SelQry = BillQry;
}

void TChoice_InStorageFrm::setSupplier(const QString &supplierId, purchase::InvoiceSource source)
{
    PickerSQL = purchase::OpenReceiptsSql(source);
    PickerParams = {{QStringLiteral("supplier"), supplierId}, {QStringLiteral("tolerance"), OpenItemTolerance}};
    // Ticks set for an earlier supplier or source must not carry over into the new list.
    SelGrd->clearTicks();
}

QList<TChoice_InStorageFrm::Ticked> TChoice_InStorageFrm::TickedReceipts() const
{
    QList<Ticked> out;
    // QVariantMap lookups are case-sensitive, hence the lower-case keys although the grid calls
    // the column RKD. A row without fdbl3 gives a rate of 0.
    for (const QVariantMap &row : TickedBillRows())
        out.append({row.value(QStringLiteral("rkd")).toString().trimmed(), row.value(QStringLiteral("fdbl3")).toDouble()});
    return out;
}

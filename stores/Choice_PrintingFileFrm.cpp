/*
 * Describes the job-ticket picker as data: a DocumentPickerMember holds the columns, the search
 * box, the SQL from the productreceipt rules and the arrow's action. The constructor hands it to
 * TChoice_DocumentFrm, which builds the dialog from it, then copies the base's pointers into this
 * class's own members.
 */
#include "stores/Choice_PrintingFileFrm.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_ProductInStorage_Rules.h"

namespace {
constexpr int Money = int(widgets::FormatMarker::Money), Qty = int(widgets::FormatMarker::Quantity),
              Price = int(widgets::FormatMarker::Price);

DocumentPickerMember ticketItemMember()
{
    // The list style draws the first column as the row indicator: the number comes second.
    DocumentPickerMember m{"Choice_PrintingFileFrm", "选择印件", QSize(820, 520), "SelQry",
                           {{"ROWNO", "#", 30},
                            {.field = "GZD", .title = "工单号", .width = 120, .arrow = true},
                            {"fstrManualID", "手工单号", 90},
                            {"fstrCustomerName", "客户名称", 160},
                            {"fdatMakeDate", "制单日期", 90}},
                           "GZD", "工单号", productreceipt::TicketsSql()};
    m.ticks = DocumentPickerMember::Ticks::Single;
    m.searches = {{"ManualEdt", "手工单号", "fstrManualID"}};
    m.linesSql = productreceipt::TicketItemsSql();
    m.billKey = "GZD";
    m.lineParam = "gzd";
    m.lineQuery = "ItemQry";
    m.lineGrid = "ItemGrd";
    m.lineColumns = {{"fstrProductName", "印件名称", 150},
                     {"fstrProductStyle", "规格", 90},
                     {"fdblYwdQty", "订单数", 70, Qty},
                     {"fdblProductQuantity", "生产数", 70, Qty},
                     {"Fdbl1", "已入库", 70, Qty},
                     {"fstrproductUnit", "单位", 40},
                     {"fdblProductPrice", "单价", 70, Price},
                     {"FdblProductMoney", "金额", 80, Money}};
    m.lineDoubleClickConfirms = true;
    // The arrow shows the ticket in its preview; the simple edition keeps no tickets to preview.
    m.arrowClick = [](const QVariantMap &ticket) {
        const QString preview = QStringLiteral("TManu_WorkBillsViewFrm");
        // Both tests come before EnsureRegisteredWindow, so an arrow click does nothing in the
        // simple edition or where the preview is not registered.
        if (IsSimpleEdition() || !IsWindowRegistered(preview))
            return;
        if (QWidget *w = EnsureRegisteredWindow(preview)) {
            // Set before execModal, which returns once the preview has closed. The map key is the
            // lower-case "gzd" although the column is declared as GZD, since QVariantMap keys are
            // case-sensitive.
            w->setProperty("JobTicketNo", ticket.value(QStringLiteral("gzd")).toString().trimmed());
            DialogService::current().execModal(w);
        }
    };
    return m;
}
} // namespace

TChoice_PrintingFileFrm::TChoice_PrintingFileFrm(QWidget *parent) : TChoice_DocumentFrm(ticketItemMember(), parent)
{
    SelQry = BillQry;
    ItemQry = LineQry;
    ItemGrd = LineGrd;
    // The name must match the one given in m.searches above, by which the base knows the box.
    ManualEdt = SearchEdit(QStringLiteral("ManualEdt"));
}

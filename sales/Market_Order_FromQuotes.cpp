// The sales order's pull "报价单": the lines of the customer's ticked quotations replace the
// order's lines, each line's parts and process rows staged on the server for the order's save.
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Choice_QuotationFrm.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_QuoteOrder_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QDialog>

using db::DataSet;
using docfields::str;

// Each refusal or cancel returns before the first delete, so the order's lines stay untouched
// until at least one quotation is ticked.
void TMarket_Order_DocuFrm::PullFromQuotations()
{
    if (!requireOpen())
        return;
    DataSet &m = *master();
    const QString customer = str(m, "fstrCustomerID");
    // A customer code without a name is refused just like an empty one.
    if (customer.isEmpty() || str(m, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        return;
    }
    // The line amounts are divided by the rate: without one no line changes.
    const double r = rate();
    if (r == 0) {
        ShowMsg(QStringLiteral("币别不为空"));
        return;
    }
    auto *picker = qobject_cast<TChoice_QuotationFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_QuotationFrm")));
    if (!picker)
        return;
    picker->setCustomer(customer);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QStringList quotations = picker->TickedQuotations();
    if (quotations.isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    DataSet &d = *detail();
    // Removes from the end until nothing is left; if the ticked quotations turn out to have no
    // lines, the order stays empty.
    while (!d.isEmpty()) {
        d.last();
        d.deleteRecord();
    }
    const sales::CustomerTax tax = sales::ReadCustomerTax(con, customer);
    // Lines are appended quotation by quotation: two quotations with 3 and 2 lines give 5 order
    // lines.
    for (const QString &no : quotations) {
        for (const QVariantMap &line : sales::QuotationLines(con, no)) {
            d.append();
            sales::FillOrderLineFromQuote(line, tax, r, r, sales::QuotePriceTaking::Rounded, d);
            // Ties the quotation line's number to the new order line's number under the current
            // user. The latter is read from the record just appended, so this must come after the
            // append and fill.
            sales::StageQuotationLine(con, no, line.value(QStringLiteral("fintorder")).toString(), LoginUserId,
                                      d.value(QStringLiteral("fintOrder")).toString());
            sales::FinishOrderLineFromQuote(line, d);
            d.post();
        }
    }
    d.first();
    // The header totals below are taken from the grid's footer sums, so the old sums must be
    // dropped first.
    DBGridEh1->invalidateFooters();
    sales::WritePulledTotals(m, DBGridEh1->footerSum(QStringLiteral("fdblMoney")),
                             DBGridEh1->footerSum(QStringLiteral("fdblslMoney")));
}

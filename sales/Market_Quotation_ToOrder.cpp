// The quotation's push "销售订单": an audited quotation becomes a new sales order in the order
// window, each line's parts and process rows staged for it on the server until the order is saved.
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "sales/Market_Order_Rules.h"
#include "sales/Market_QuoteOrder_Rules.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesDocumentPicks.h"

using db::DataSet;
using docfields::num;
using docfields::str;

void TMarket_Quotation_DocuFrm::PushToOrder()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.state() != DataSet::State::Browse)
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = str(m, "BGJ");
    const QString customer = str(m, "fstrCustomerID");
    const sales::CreditResult credit = sales::CheckCustomerCredit(con, customer, LoginDate);
    if (!credit.accepted) {
        ShowMsg(credit.message);
        return;
    }
    if (RelationExists(con, QStringLiteral("Sale_YWD_View"))) {
        const QString warning = GetFollowUpWarning(QStringLiteral("BGJ"), no, QStringLiteral("YWD"));
        if (!warning.isEmpty() && !AskYesNo(warning))
            return;
    }
    // The line amounts are divided by the rate: a quotation without one makes no order.
    const double rate = num(m, "fdblRMBHL");
    if (rate == 0) {
        ShowMsg(QStringLiteral("币别不为空"));
        return;
    }
    TVazozodarir_OperationDocuFrm *order = RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm"));
    if (!order)
        return;
    DataSet &om = *order->master();
    if (om.isEditing())
        om.cancel();
    om.append();
    docform::ApplyColumnMap(sales::kQuotationToOrder, m, om);
    om.setValue(QStringLiteral("fstrMemo"), sales::QuotationRemark(no));
    DataSet &ol = *order->detail();
    while (!ol.isEmpty()) {
        ol.last();
        ol.deleteRecord();
    }
    const sales::CustomerTax tax = sales::ReadCustomerTax(con, customer);
    for (const QVariantMap &line : sales::QuotationLines(con, no)) {
        ol.append();
        sales::FillOrderLineFromQuote(line, tax, rate, rate, sales::QuotePriceTaking::AsStored, ol);
        sales::StageQuotationLine(con, no, line.value(QStringLiteral("fintorder")).toString(), LoginUserId,
                                  ol.value(QStringLiteral("fintOrder")).toString());
        sales::FinishOrderLineFromQuote(line, ol);
        ol.post();
    }
    ol.first();
    // The order's header is its lines' sum from the start, as after a pull from quotations.
    double moneySum = 0, taxSum = 0;
    for (int r = 0; r < ol.recordCount(); ++r) {
        moneySum += ol.valueAt(r, ol.fieldIndex(QStringLiteral("fdblMoney"))).toDouble();
        taxSum += ol.valueAt(r, ol.fieldIndex(QStringLiteral("fdblslMoney"))).toDouble();
    }
    sales::WritePulledTotals(om, moneySum, taxSum);
    order->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(order);
}

// The delivery note's lines taken from job tickets.
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "core/StockLines.h"
#include "core/DocumentFields.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "core/DialogService.h"
#include "core/DocumentDescription.h"
#include "core/DocumentWiring.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_DeliverGoods_FollowUps.h"
#include "sales/Market_DeliverGoods_Lists.h"
#include "sales/Market_Order_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
using docfields::num;
using docfields::str;
} // namespace

// Nothing here writes to the note until TakeTicketRows is called, so a picker that is cancelled,
// or accepted with no row ticked, leaves header and lines as they were.
void TMarket_DeliverGoods_DocuFrm::CopyFromTickets()
{
    if (!requireOpen() || !requireCustomer())
        return;
    // The job-ticket picker belongs to the job-ticket folder; it is reached by its class name.
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_DocuOfManuFrm")));
    if (!picker)
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    picker->setProperty("CustomerId", customer);
    // The statement holds a :customer placeholder, so text and parameters are set together, before
    // execModal, and the parameter key must keep the name the SQL uses.
    picker->PickerSQL = delivery::OpenTicketsStatement();
    picker->PickerParams = {{QStringLiteral("customer"), customer}};
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QVariantList ticked;
    // The method is called by its name because the picker is known here only as its base type. If
    // the call does not go through, ticked stays empty and the isEmpty test below ends the copy.
    QMetaObject::invokeMethod(picker, "TickedRowList", Q_RETURN_ARG(QVariantList, ticked));
    QList<QVariantMap> rows;
    for (const QVariant &v : ticked)
        rows << v.toMap();
    if (rows.isEmpty())
        return;
    TakeTicketRows(rows);
}

void TMarket_DeliverGoods_DocuFrm::TakeTicketRows(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty() || !requireOpen())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    DataSet &m = *master();
    // The lines are posted first and the header is written from what comes back: the last ticket,
    // the remark and the first order number found in the rows.
    const delivery::TicketCopy copy = delivery::AppendTicketLines(con, *detail(), rows, rate(), IsSimpleEdition(),
                                                                  Option(QStringLiteral("YbszCbm43")).trimmed());
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstr2"), copy.lastTicket);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
    m.setValue(QStringLiteral("fstr4"), copy.remark);
    // Tickets of several orders bring the terms of one order, the first that a row names. Without
    // an order number, or without its row, the header keeps its terms and fstr2 stays the last
    // ticket.
    const QVariantMap order = copy.orderNo.isEmpty() ? QVariantMap() : delivery::OrderRow(con, copy.orderNo);
    if (!order.isEmpty()) {
        // The map brings the payment mode, months and days that a settlement date is reckoned
        // from, so it runs before the date is set.
        docform::ApplyColumnMap(delivery::OrderTermsToNote, order, m);
        ApplySettlementDate(true);
        // The note's source number then holds the order while its type stays "GZD".
        m.setValue(QStringLiteral("fstr2"), copy.orderNo);
        // A saved note keeps its per-customer number.
        if (m.state() == DataSet::State::Insert)
            m.setValue(QStringLiteral("fstr8"), order.value(QStringLiteral("fstrcustomersh")));
    }
    // The sums below are read off the grid's footers, which have to be worked out again now that
    // lines were added. TakeCopiedSums also reads the discount and exchange rate from the header,
    // so it follows the order's terms.
    DBGridEh1->invalidateFooters();
    delivery::TakeCopiedSums(m, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), DBGridEh1->footerSum(QStringLiteral("Fdbljs")));
    setMoneyTitles();
    updateWindowState();
}

/*
 * Adds the drill-up and drill-down menus to the delivery note window and carries out its pushes
 * into a sales invoice or a sales return. A push needs the full edition, an audited note that is
 * not being edited and a registered target window; it asks the follow-up question, starts a new
 * bill there, fills it and shows it modally. A drill finds one linked number through the
 * deliveryfollowup lookups and opens that bill. What is visible depends on the edition, the
 * registered windows and one receivables option, and is worked out again each time the function
 * menu opens.
 */
#include "sales/Market_DeliverGoods_FollowUps.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_DeliverGoods_FollowUpRules.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

using db::DataSet;
using docfields::named;
using docfields::str;

namespace {
// These names are the keys to the window registry: the same string decides whether an item is
// shown, wires its drill and opens the window, so it must match the registered name exactly.
const QString kInvoiceClass = QStringLiteral("TMarket_Invoice_DocuFrm");
const QString kReturnClass = QStringLiteral("TMarket_ReturnGoods_DocuFrm");
const QString kOrderClass = QStringLiteral("TMarket_Order_DocuFrm");
const QString kTicketClass = QStringLiteral("TManu_Printing_DocuFrm");
const QString kReceiptClass = QStringLiteral("TFinan_Gathering_DocuFrm");
} // namespace

// The note's function menu, tool panel and its invoice and return actions must exist before this
// runs, as they are used at once. The note is the QObject parent, so it also deletes this object.
DeliveryFollowUps::DeliveryFollowUps(TMarket_DeliverGoods_DocuFrm *note) : QObject(note), m_note(note)
{
    QMenu *fun = note->FunPop;
    UpMenu = named(new QMenu(QStringLiteral("上查"), note), "N2Up");
    DownMenu = named(new QMenu(QStringLiteral("下查"), note), "N3Down");
    N_UpOrder = named(UpMenu->addAction(QStringLiteral("销售订单")), "N_UpOrder");
    N_UpTicket = named(UpMenu->addAction(QStringLiteral("印刷工单")), "N_UpTicket");
    // Stored in the note's own field, because the note serves this drill itself through DrillDown.
    note->N3 = named(DownMenu->addAction(QStringLiteral("收款单")), "N3");
    N_DownInvoice = named(DownMenu->addAction(QStringLiteral("销售发票")), "N_DownInvoice");
    N_DownReturn = named(DownMenu->addAction(QStringLiteral("退货单")), "N_DownReturn");
    // Each menu goes in front of the item now at that position. From A, B the first insert gives
    // Up, A, B and the second, at index 1, gives Up, Down, A, B. In an empty menu value() returns
    // null and the menus are simply appended, in the same order.
    fun->insertMenu(fun->actions().value(0), UpMenu);
    fun->insertMenu(fun->actions().value(1), DownMenu);
    WireDrill(N_UpOrder, UpMenu, kOrderClass, [this] { DrillUpOrder(); });
    WireDrill(N_UpTicket, UpMenu, kTicketClass, [this] { DrillUpTicket(); });
    WireDrill(note->N3, DownMenu, kReceiptClass, [note] { note->DrillDown(); });
    WireDrill(N_DownInvoice, DownMenu, kInvoiceClass, [this] { DrillDownInvoice(); });
    WireDrill(N_DownReturn, DownMenu, kReturnClass, [this] { DrillDownReturn(); });
    connect(note->N_Market_Invoice_DocuFrm, &QAction::triggered, this, [this] { PushToInvoice(); });
    connect(note->N_Market_ReturnGoods_DocuFrm, &QAction::triggered, this, [this] { PushToReturn(); });
    // The simple edition's tool button to the job ticket.
    SjBtn = named(new QToolButton(note->ToolPnl), "SjBtn");
    SjBtn->setText(QStringLiteral("上查"));
    // Stays hidden until update() has checked the edition and the ticket window.
    SjBtn->setVisible(false);
    if (auto *box = qobject_cast<QBoxLayout *>(note->ToolPnl->layout()))
        box->addWidget(SjBtn);
    WireDrill(SjBtn, kTicketClass, [this] { DrillUpTicket(); });
    // Refreshing just before the menu shows picks up a changed option or registration without any
    // other signal.
    connect(fun, &QMenu::aboutToShow, this, [this] { update(); });
}

// The simple edition loses both submenus and both pushes and gets SjBtn instead, so the button and
// the menus are not offered together. Items inside a hidden submenu are still set, which has no
// visible effect.
void DeliveryFollowUps::update()
{
    const bool full = !IsSimpleEdition();
    m_note->N_Market_Invoice_DocuFrm->setVisible(full && IsWindowRegistered(kInvoiceClass));
    m_note->N_Market_ReturnGoods_DocuFrm->setVisible(full && IsWindowRegistered(kReturnClass));
    UpMenu->menuAction()->setVisible(full);
    DownMenu->menuAction()->setVisible(full);
    // The sales order is looked up from the note only while receivables are kept by delivery note.
    N_UpOrder->setVisible(IsWindowRegistered(kOrderClass) && ReceiptsByDeliveryNote());
    N_UpTicket->setVisible(IsWindowRegistered(kTicketClass));
    N_DownInvoice->setVisible(IsWindowRegistered(kInvoiceClass));
    N_DownReturn->setVisible(IsWindowRegistered(kReturnClass));
    SjBtn->setVisible(!full && IsWindowRegistered(kTicketClass));
}

// Tells whether any push can be offered. receiptPush is the caller's own finding about the receipt
// push; in the simple edition the answer is false even when it is true.
bool DeliveryFollowUps::anyPush(bool receiptPush) const
{
    return !IsSimpleEdition()
           && (receiptPush || IsWindowRegistered(kInvoiceClass) || IsWindowRegistered(kReturnClass));
}

// The tests run from left to right, so the field is read only from an open data set with a record.
// A note being edited is refused because the invoice push reads the note from the database, where
// unsaved changes would be missing.
bool DeliveryFollowUps::auditedNote() const
{
    const DataSet *m = m_note->master();
    return m && m->isActive() && !m->isEmpty() && !m->isEditing() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
}

// The push into a sales invoice: the follow-up question, then a new invoice filled from the note
// and shown modally 20 pixels right of and below the note.
bool DeliveryFollowUps::PushToInvoice()
{
    // The conditions are tested here again, so the push does not depend on its menu item having
    // been hidden.
    if (IsSimpleEdition() || !auditedNote() || !IsWindowRegistered(kInvoiceClass))
        return false;
    const QString no = str(*m_note->master(), "CKD");
    // An empty warning means there is nothing to ask. Answering no leaves before the invoice
    // window is fetched or changed.
    const QString warning = GetFollowUpWarning(QStringLiteral("CKD"), no, QStringLiteral("SSD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return false;
    auto *w = qobject_cast<TMarket_Invoice_DocuFrm *>(RegisteredDocumentWindow(kInvoiceClass));
    if (!w)
        return false;
    // The window may come with its data set closed or in the middle of an edit. It is opened if
    // needed and a pending edit is cancelled, so that append() starts a fresh record for
    // FillInvoice to fill.
    DataSet &m = *w->master();
    if (!m.isActive())
        m.open();
    if (m.isEditing())
        m.cancel();
    m.append();
    deliveryfollowup::FillInvoice(*m_note->MasterDetailDataSet1->Connection, m, *w->detail(), no, LoginDate);
    // Read after FillInvoice, since the currency code reaches the invoice from the note. Both
    // titles are set on every push, so they follow the currency of the note just pushed.
    const QString code = str(m, "fstrRMBType");
    if (widgets::GridColumn *c = w->DBGridEh1->columnByField(QStringLiteral("fdblWBMoney")))
        c->setTitle(QStringLiteral("总计(") + code + u')');
    if (widgets::GridColumn *c = w->DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
    w->move(m_note->pos() + QPoint(20, 20));
    // The outcome of the dialog is not looked at, so true means the invoice was shown, not that it
    // was saved.
    DialogService::current().execModal(w);
    return true;
}

// The push into a sales return: every line of the note with its full delivered quantity.
bool DeliveryFollowUps::PushToReturn()
{
    if (IsSimpleEdition() || !auditedNote() || !IsWindowRegistered(kReturnClass))
        return false;
    const QString no = str(*m_note->master(), "CKD");
    const QString warning = GetFollowUpWarning(QStringLiteral("CKD"), no, QStringLiteral("ROW"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return false;
    auto *w = qobject_cast<TMarket_ReturnGoods_DocuFrm *>(RegisteredDocumentWindow(kReturnClass));
    if (!w)
        return false;
    // Same preparation as for the invoice: FillFromNote needs the fresh record that append()
    // starts.
    DataSet &m = *w->master();
    if (!m.isActive())
        m.open();
    if (m.isEditing())
        m.cancel();
    m.append();
    w->FillFromNote(no);
    w->move(m_note->pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
    return true;
}

// Works on an unaudited note too, unlike the pushes. Without a current note or a matching order
// the number stays empty and goes to ShowBillModal together with the message for that case.
void DeliveryFollowUps::DrillUpOrder()
{
    const DataSet *m = m_note->master();
    const bool has = m && m->isActive() && !m->isEmpty();
    const QString order = has ? deliveryfollowup::OrderOfNote(*m_note->MasterDetailDataSet1->Connection, str(*m, "fstr2"),
                                                              str(*m, "fstr3"))
                              : QString();
    ShowBillModal(kOrderClass, order, QStringLiteral("没有相对应的销售订单"));
}

void DeliveryFollowUps::DrillUpTicket()
{
    const DataSet *m = m_note->master();
    if (!m || !m->isActive() || m->isEmpty())
        return;
    bool applies = false;
    const QString ticket = deliveryfollowup::TicketOfNote(*m_note->MasterDetailDataSet1->Connection, str(*m, "CKD"),
                                                          str(*m, "fstr2"), str(*m, "fstr3"), &applies);
    // A note that did not come from an order or a ticket ends here silently. One that did, but
    // whose ticket cannot be found, goes on with an empty number and the message below.
    if (!applies)
        return;
    if (IsSimpleEdition()) {
        // The ticket window is made once: while it shows, it cannot be opened a second time.
        QWidget *open = IsWindowRegistered(kTicketClass) ? EnsureRegisteredWindow(kTicketClass) : nullptr;
        // Only a visible window blocks the drill; one that was made earlier and is now hidden can
        // be used again.
        if (open && open->isVisible()) {
            ShowMsg(QStringLiteral("工艺单已打开,请检查！"));
            return;
        }
    }
    ShowBillModal(kTicketClass, ticket, QStringLiteral("没有相对应的工艺单"));
}

// An empty note number skips the query, so the lookup does not run without a note. Only the first
// invoice is opened, even when the note was invoiced in several parts.
void DeliveryFollowUps::DrillDownInvoice()
{
    const DataSet *m = m_note->master();
    const QString no = m && m->isActive() && !m->isEmpty() ? str(*m, "CKD") : QString();
    ShowBillModal(kInvoiceClass, no.isEmpty() ? QString() : deliveryfollowup::FirstInvoiceOf(*m_note->MasterDetailDataSet1->Connection, no),
                  QStringLiteral("没有相对应的销售发票"));
}

// Follows the same path as the invoice drill, with the first return made from the note.
void DeliveryFollowUps::DrillDownReturn()
{
    const DataSet *m = m_note->master();
    const QString no = m && m->isActive() && !m->isEmpty() ? str(*m, "CKD") : QString();
    ShowBillModal(kReturnClass, no.isEmpty() ? QString() : deliveryfollowup::FirstReturnOf(*m_note->MasterDetailDataSet1->Connection, no),
                  QStringLiteral("没有相对应的退货单"));
}

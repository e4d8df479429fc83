// The job ticket's product-line picks and price history, its materials page and its hand-overs
// to a delivery note, a material requisition and a finished-goods receipt. The target windows
// belong to other folders: each is reached through the window registry.
#include "core/AppErrorHandler.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/SettlementDates.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketHandOver_Rules.h"
#include "jobticket/Manu_TicketSets.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtons.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_CustomerPrice.h"
#include <QKeyEvent>
#include <algorithm>
#include <QListWidget>
#include <QMenu>

using db::DataSet;
using namespace jobticket;

namespace {
// Shown when a material row is to be changed on a ticket that is neither new nor open, both by the
// BeforeEdit handler and by MaterialPick.
const QString kClosed = QStringLiteral("不能修改，请先消审单据");
// Grid positions the picks move the cursor to.
constexpr int kItemNameColumn = 4;
// These are positions, not field names, so they must be changed together with the order of the
// grid's columns.
constexpr int kQuantityColumn = 10;

// Wraps the commands started from grid buttons, keys and menus, so that no exception travels out
// into Qt's event handling. db::Abort is swallowed without a message because it is a deliberate
// stop: the BeforeEdit handler below shows its own text first. Its handler must stay ahead of the
// catch-all, which would report it as an error.
template<class F>
void guardedCall(F &&f)
{
    try {
        f();
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

widgets::EditButton plusButton()
{
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    return plus;
}

// Case is ignored because the code spells the same field in different ways, such as fstrProductID
// and fstrProductid. A null column matches nothing, so callers can pass a lookup result unchecked.
bool isField(const widgets::GridColumn *c, const char *field)
{
    return c && c->fieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}
} // namespace

// ---------------------------------------------------------------- product lines

void TManu_Printing_DocuFrm::buildLineCommands()
{
    auto *g = DBGridEh1;
    // The grid's columns must exist before this runs, as the lookup results are used directly.
    g->columnByField(QStringLiteral("fstrCustomerName"))->addEditButton(plusButton());
    g->columnByField(QStringLiteral("fstrProductName"))->addEditButton(plusButton());
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (isField(c, "fstrCustomerName"))
            guardedCall([this] { LineCustomerPick(); });
        else if (isField(c, "fstrProductName"))
            guardedCall([this] { LineItemPick(); });
    });
    // F3 in the price cell is the price history's key and goes no further.
    g->setKeyFilter([this](int column, QKeyEvent *e) {
        // Returning false leaves other keys, and F3 in other columns, to the grid.
        if (e->key() != Qt::Key_F3 || !isField(DBGridEh1->column(column), "fdblProductPrice"))
            return false;
        guardedCall([this] { LinePriceHistory(); });
        return true;
    });
}

// A ticket being inserted passes without the isOpenBill test; a stored one must be present and
// open. The pick and take methods for customer and item all start with this check.
bool TManu_Printing_DocuFrm::lineGridEditable() const
{
    return !DBGridEh1->isReadOnly() && master()->isActive()
           && (master()->state() == DataSet::State::Insert || (!master()->isEmpty() && isOpenBill()));
}

// The check comes before the picker opens, so a closed ticket does not offer a choice that would
// then be dropped. A pick that returns no row leaves the line as it was.
void TManu_Printing_DocuFrm::LineCustomerPick()
{
    if (!lineGridEditable())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    TakeLineCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed(),
                     row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
}

// Checks the state again because it can be called without LineCustomerPick. The refusal is settled
// before a dataset is touched, so a refused customer leaves no empty line and no header in edit
// state. Returns true when the customer was put on the line.
bool TManu_Printing_DocuFrm::TakeLineCustomer(const QString &customerId, const QString &customerName)
{
    if (!lineGridEditable() || customerId.trimmed().isEmpty())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // The credit check looks at the receivables of the last reconciliation.
    const QString refusal = LineCustomerRefusal(con, customerId, LoginDate, ReconcileDayNumber(ReconcileDay));
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return false;
    }
    DataSet &d = *detail();
    // An empty grid gets its first line here. A line already being inserted or edited is used as
    // it is, so values typed into it stay.
    if (d.isEmpty())
        d.append();
    else if (!d.isEditing())
        d.edit();
    PutLineCustomer(con, d, customerId, customerName);
    // Opening the header marks the whole ticket as being edited; the push methods below do nothing
    // until that edit has ended.
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    DBGridEh1->setCurrentColumn(kItemNameColumn);
    return true;
}

// The customer comes first: the picker lists items for the line's customer, and PutLineItem prices
// the item for that same customer.
void TManu_Printing_DocuFrm::LineItemPick()
{
    if (!lineGridEditable())
        return;
    DataSet &d = *detail();
    const QString customer = d.isEmpty() ? QString() : d.value(QStringLiteral("fstrCustomerID")).toString().trimmed();
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The picker is a registered window that may have served another line before, so customer id
    // and name are set anew before its list is opened.
    picker->CustomerId = customer;
    picker->CustomerName = d.value(QStringLiteral("fstrCustomerName")).toString().trimmed();
    picker->openCustomerItems();
    picker->offerLine(d.value(QStringLiteral("fstrProductName")).toString(), d.value(QStringLiteral("fstrProductStyle")).toString());
    // Accepting the dialog is not enough: its selection may be null, closed or empty, and reading
    // a row from it needs all three ruled out.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    TakeLineItem(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
}

// Repeats the checks of LineItemPick so that it can also be called directly with an item code.
bool TManu_Printing_DocuFrm::TakeLineItem(const QString &itemId)
{
    if (!lineGridEditable())
        return false;
    DataSet &d = *detail();
    if (d.isEmpty() || d.value(QStringLiteral("fstrCustomerID")).toString().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return false;
    }
    if (!d.isEditing())
        d.edit();
    // The price is the one valid on the ticket's make date, not today's. For a missing item the
    // line stays in edit state with its values unchanged, and neither the header nor the cursor is
    // moved.
    if (!PutLineItem(*MasterDetailDataSet1->Connection, d, itemId, master()->value(QStringLiteral("fdatMakeDate")).toDate()))
        return false;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    DBGridEh1->setCurrentColumn(kQuantityColumn);
    return true;
}

// Only reads the current line, so it has no editable check and also works on a closed ticket.
void TManu_Printing_DocuFrm::LinePriceHistory()
{
    const DataSet &d = *detail();
    if (!d.isActive() || d.isEmpty())
        return;
    ShowCustomerPriceHistory(this, d.value(QStringLiteral("fstrCustomerID")).toString().trimmed(),
                             d.value(QStringLiteral("fstrProductID")).toString().trimmed(),
                             TMarket_CustomerPrice_ListRepFrm::Source::Deliveries,
                             d.value(QStringLiteral("fstrProductName")).toString().trimmed());
}

// ---------------------------------------------------------------- materials

void TManu_Printing_DocuFrm::buildMaterialCommands()
{
    widgets::DataGrid *g = MatGrd;
    // Neither column is typed into: AddMaterial writes the part to Fstr2, and MaterialPick writes
    // the product name together with its id, which keeps the two matching.
    for (const char *f : {"Fstr2", "fstrProductName"})
        g->columnByField(QLatin1String(f))->setReadOnly(true);
    g->columnByField(QStringLiteral("fstrProductName"))->addEditButton(plusButton());
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (isField(MatGrd->column(column), "fstrProductName"))
            guardedCall([this] { MaterialPick(); });
    });
    // The grid owns the menu and the menu owns its actions, so they are deleted with the grid.
    auto *menu = new QMenu(g);
    MatAddItm = menu->addAction(QStringLiteral("增加"));
    MatAddItm->setObjectName(QStringLiteral("MatAddItm"));
    MatDelItm = menu->addAction(QStringLiteral("删除"));
    MatDelItm->setObjectName(QStringLiteral("MatDelItm"));
    connect(MatAddItm, &QAction::triggered, this, [this] { guardedCall([this] { AddMaterial(); }); });
    connect(MatDelItm, &QAction::triggered, this, [this] { guardedCall([this] { DeleteMaterial(); }); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, menu, [menu, g](const QPoint &pos) { menu->popup(g->mapToGlobal(pos)); });

    // A row of a finished ticket is not edited; a row left without a material goes again.
    MatQry->on(DataSet::Event::BeforeEdit, [this](DataSet &) {
        if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
            ShowMsg(kClosed);
            // The abort stops the edit before the row changes; guardedCall catches it when a
            // command here started the edit.
            db::abort();
        }
        if (master()->state() == DataSet::State::Browse)
            master()->edit();
    });
    // The test runs after the post, so a row added from the menu is dropped if the user moves on
    // without picking a material.
    MatQry->on(DataSet::Event::AfterPost, [](DataSet &ds) {
        if (ds.value(QStringLiteral("fstrProductName")).toString().trimmed().isEmpty())
            ds.deleteRecord();
    });
}

// Appends a row and leaves it in insert state with key and part set, for MaterialPick to fill in
// the material. Does nothing without a ticket number or on a closed ticket.
void TManu_Printing_DocuFrm::AddMaterial()
{
    const QString no = ticketNo();
    if (no.isEmpty() || !MatQry->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    // Posting comes before the order is worked out, because the AfterPost handler may delete the
    // pending row if it has no material.
    if (MatQry->isEditing())
        MatQry->post();
    int order = NextMaterialOrder(*MasterDetailDataSet1->Connection, no);
    const int oi = MatQry->fieldIndex(QStringLiteral("fintOrder"));
    // Rows in the grid may carry orders the query did not count. If the query gives 4 and the grid
    // holds a row with order 5, the new row gets 6.
    for (int r = 0; r < MatQry->recordCount(); ++r)
        order = std::max(order, MatQry->valueAt(r, oi).toInt() + 1);
    QString part;
    // Takes the first checked part whose text is not blank; with none checked the part stays
    // empty.
    for (int i = 0; i < PartChk->count() && part.isEmpty(); ++i)
        if (PartChk->item(i)->checkState() == Qt::Checked)
            part = PartChk->item(i)->text().trimmed();
    MatQry->append();
    MatQry->setValue(QStringLiteral("GZD"), no);
    MatQry->setValue(QStringLiteral("fintOrder"), order);
    MatQry->setValue(QStringLiteral("fbitFw"), 0);
    MatQry->setValue(QStringLiteral("fbitFwzd"), 1);
    MatQry->setValue(QStringLiteral("Fstr2"), part);
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
}

void TManu_Printing_DocuFrm::DeleteMaterial()
{
    if (!MatQry->isActive() || MatQry->isEmpty() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    if (!canEdit())
        return;
    // A row still being inserted is not stored yet, so cancelling it is enough; other rows are
    // deleted.
    if (MatQry->state() == DataSet::State::Insert)
        MatQry->cancel();
    else
        MatQry->deleteRecord();
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
}

void TManu_Printing_DocuFrm::MaterialPick()
{
    if (!MatQry->isActive() || MatQry->isEmpty())
        return;
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosed);
        return;
    }
    // The header is opened before the picker is shown, so it stays in edit state even when the
    // pick is cancelled.
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    const DataSet *picked = PickRegistered(QStringLiteral("TChoice_SelProductFrm"));
    if (!picked)
        return;
    // Both values are copied out of the picker's row before edit() runs the BeforeEdit handler on
    // the material row.
    const QVariant id = picked->value(QStringLiteral("fstrProductID"));
    const QVariant name = picked->value(QStringLiteral("fstrProductName"));
    if (!MatQry->isEditing())
        MatQry->edit();
    MatQry->setValue(QStringLiteral("fstrProductID"), id);
    MatQry->setValue(QStringLiteral("fstrProductName"), name);
}

// ---------------------------------------------------------------- hand-overs

void TManu_Printing_DocuFrm::PushToDelivery()
{
    if (!master()->isActive() || master()->isEmpty() || master()->isEditing() || !detail()->isActive() || detail()->isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = ticketNo();
    const QVariantMap head = TicketHeaderRow(con, no);
    // The grid's current line supplies just its order; the figures come from the stored row, keyed
    // by lower-case name as FillDeliveryFromTicketLine expects.
    const QVariantMap line = TicketLineRow(con, no, detail()->value(QStringLiteral("fintOrder")).toInt());
    if (head.isEmpty() || line.isEmpty())
        return;
    pushTo(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), [&](QWidget *w, bool &filled) {
        auto *note = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
        // A note the user is still writing in that window is not replaced.
        if (!note || note->master()->isEditing() || !note->master()->append())
            return false;
        // Login date, reconcile day and option are gathered here so that the fill itself needs no
        // window or global setting for them.
        DeliveryContext ctx;
        ctx.loginDate = LoginDate;
        ctx.reconcileDay = ReconcileDayNumber(ReconcileDay);
        ctx.customOption = Option(QStringLiteral("YbszCbm43")).trimmed();
        FillDeliveryFromTicketLine(con, head, line, *note->master(), *note->detail(), ctx);
        filled = true;
        return true;
    });
}

// Works without a product line, unlike the other two hand-overs: the item name is then passed
// empty.
void TManu_Printing_DocuFrm::PushToRequisition()
{
    const QString no = ticketNo();
    if (no.isEmpty() || master()->isEmpty() || master()->isEditing())
        return;
    const QString item = detail()->isActive() && !detail()->isEmpty()
                             ? detail()->value(QStringLiteral("fstrProductName")).toString().trimmed()
                             : QString();
    pushTo(QStringLiteral("TStora_RecMater_DocuFrm"), [&](QWidget *w, bool &filled) {
        // The target is called by method name, so this folder needs no header of that window.
        // FillFromTicket must be invokable, take two QString values and return bool; if the name
        // or types do not match, invokeMethod returns false and filled is not written.
        return QMetaObject::invokeMethod(w, "FillFromTicket", Q_RETURN_ARG(bool, filled), Q_ARG(QString, no),
                                         Q_ARG(QString, item));
    });
}

// Passes the ticket number and line order instead of the rows, so the receipt window reads the
// line itself. As with the delivery, the ticket must not be in edit state and must have a current
// line.
void TManu_Printing_DocuFrm::PushToReceipt()
{
    if (!master()->isActive() || master()->isEmpty() || master()->isEditing() || !detail()->isActive() || detail()->isEmpty())
        return;
    const QString no = ticketNo();
    const int line = detail()->value(QStringLiteral("fintOrder")).toInt();
    pushTo(QStringLiteral("TStora_ProductInStorage_DocuFrm"), [&](QWidget *w, bool &filled) {
        return QMetaObject::invokeMethod(w, "FillFromTicketLine", Q_RETURN_ARG(bool, filled), Q_ARG(QString, no),
                                         Q_ARG(int, line));
    });
}

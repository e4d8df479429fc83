/*
 * Builds the open-task list for either delivery or receipt and turns ticked ticket lines into a
 * new document. The constructor takes the statement, filter condition and parameters from
 * ticketopen and lays out the grid, the filter tree and the context menu; the target and the
 * edition fixed there steer all later branches. A push copies rows out of the list query, appends
 * a master record in the registered document window, fills its lines, shows it modally, then
 * clears the ticks and refreshes. Both pushes walk the list's own query, so the list's current row
 * moves with them.
 */
#include "sales/Manu_TicketOpenTasks_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/ProduceFilterTree.h"
#include <QMenu>
#include <QToolButton>

using ticketopen::Target;
using widgets::FooterKind;

namespace {
// One grid column. Titles are UTF-8 literals and fields plain Latin-1, which is why the loop below
// converts them differently.
struct Col
{
    const char *field, *title;
    int width;
    bool fullOnly; // not in the simple edition
};
} // namespace

TManu_TicketOpenTasks_ListRepFrm::TManu_TicketOpenTasks_ListRepFrm(Target target, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_target(target), m_simple(IsSimpleEdition())
{
    const bool delivery = target == Target::Delivery;
    // The object name differs by target, not by edition; the simple edition changes just the
    // delivery title.
    setObjectName(delivery ? QStringLiteral("Manu_NotDeliverGoodsTechnologyBills_ListRepFrm")
                           : QStringLiteral("Manu_NotInStorageTechnologyBills_ListRepFrm"));
    setWindowTitle(delivery ? (m_simple ? QStringLiteral("送货计划") : QStringLiteral("未送货工艺单")) : QStringLiteral("未入库工艺单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->setFrozenColumns(0);
    const ticketopen::Context c = delreg::SessionContext();
    OpenOnShow = true;
    // The open rule is used twice: inside the full statement with its own parameters, and below as
    // a bare condition with FilterParams. Both must come from the same target and context, or a
    // filtered list would follow another rule than the unfiltered one.
    const ticketopen::Statement s = ticketopen::OpenList(target, c);
    ListSQL = s.sql;
    ListParams = s.params;
    FilterSource = QStringLiteral("View_Scgl_Gzd");
    FilterCondition = ticketopen::OpenCondition(target, c, FilterParams);
    // The done column follows the target: Fdbl3 for delivery, Fdbl1 for receipt, the same fields
    // the open rule compares. Order number, price and amount are left out of the simple edition.
    const Col cols[] = {{"rowno", "*", 30, false},
                        {"GZD", "单据号", 100, false},
                        {"fstrYWD", "订单号", 100, true},
                        {"fdatJhdate", "交货日期", 85, false},
                        {"fstrCustomerID", "客户代码", 70, false},
                        {"fstrCustomerName", "客户名称", 140, false},
                        {"fstrProductID", "印件编号", 80, false},
                        {"fstrProductName", "印件名称", 140, false},
                        {"fstrProductStyle", "规格", 80, false},
                        {"fstr5", "客户订单号/款号", 100, false},
                        {"fdblProductQuantity", "数量", 70, false},
                        {delivery ? "Fdbl3" : "Fdbl1", delivery ? "送货数" : "入库数", 70, false},
                        {"fstrproductUnit", "单位", 40, false},
                        {"fdblProductPrice", "价格", 70, true},
                        {"FdblProductMoney", "金额", 80, true},
                        {"FstrMemo", "备注", 120, false},
                        {"fstrMakePerson", "制单人", 60, false},
                        {"fdatMakeDate", "制单日期", 85, false},
                        {"fstrCheckPerson", "审核人", 60, false},
                        {"fdatCheckDate", "完工日期", 85, false}};
    for (const Col &col : cols)
        if (!(m_simple && col.fullOnly))
            DBGridEh1->addColumn(QLatin1String(col.field), QString::fromUtf8(col.title), col.width);
    // The amount column exists in the full edition alone, so its footer has to stay under the same
    // test as the column.
    if (!m_simple)
        DBGridEh1->columnByField(QStringLiteral("FdblProductMoney"))->setFooterKind(FooterKind::Sum);
    // The full edition's ticket number opens the ticket's preview from its arrow; the simple
    // edition has no preview, so no arrow either.
    production::AddTickColumn(*this, m_simple ? QString() : QStringLiteral("GZD"));
    if (!m_simple)
        production::SetupTicketColumn(*this);

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fdatJhdate"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    // The tree works on the list's own query, so it has to be given that query before onFormShow
    // builds its nodes.
    LeftTrew->setRows(listQuery());
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N4 = PopupMenu1->addAction(QStringLiteral("调整"));
    N4->setObjectName(QStringLiteral("N4"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    // The action closes the row the list stands on; ticks play no part in it.
    connect(N4, &QAction::triggered, this, [this] { closeLine(); });

    // The bottom button that closes other lists pushes the ticked lines here; the title bar closes.
    disconnect(CanCBtn, &QToolButton::clicked, actExit, &QAction::trigger);
    CanCBtn->setText(delivery ? QStringLiteral("送货") : QStringLiteral("入库"));
    connect(CanCBtn, &QToolButton::clicked, this, [this] { PushClick(); });
    FormCreate();
}

// Sets the tree's roots on show and builds the nodes just when the tree is visible. The adjust
// action is hidden from users whom CloseAllowed refuses; closeLine tests the same right again on
// the simple edition's path.
void TManu_TicketOpenTasks_ListRepFrm::onFormShow()
{
    LeftTrew->setRoots(ticketopen::Roots());
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
    N4->setVisible(wq::CloseAllowed(ticketopen::Close(m_target)));
}

// Closes the current line by hand. The full edition hands question, right and log to RunClose and
// returns without a refresh; the simple edition checks the right and asks here, then writes the
// quantity itself.
void TManu_TicketOpenTasks_ListRepFrm::closeLine()
{
    db::Query &rows = *listQuery();
    if (!m_simple) {
        wq::RunClose(ticketopen::Close(m_target), rows, {});
        return;
    }
    // The simple edition writes the ticket line's delivered quantity and reads the list again,
    // whatever the answer.
    if (!rows.isActive() || rows.isEmpty() || !wq::CloseAllowed(ticketopen::Close(m_target)))
        return;
    // The ticket number and fintOrder together name the line to update, so both are read from the
    // current row before the refresh replaces it.
    if (AskYesNo(QStringLiteral("此操作不可恢复，确定调整吗？")))
        ticketopen::CloseDeliverySimple(CON(), rows.value(QStringLiteral("GZD")).toString(),
                                        rows.value(QStringLiteral("fintOrder")).toInt());
    actRefreshExecute();
}

void TManu_TicketOpenTasks_ListRepFrm::PushClick()
{
    if (m_target == Target::Delivery)
        pushDelivery();
    else
        pushReceipt();
}

// Makes one delivery note from the ticked rows, headed by the current row. Everything needed is
// copied into TicketRow values first, and the customer check comes before the document window is
// fetched, so a refusal leaves no half-started note.
void TManu_TicketOpenTasks_ListRepFrm::pushDelivery()
{
    db::Query &rows = *listQuery();
    const QList<qint64> ticked = DBGridEh1->tickedBookmarks();
    // The simple edition insists on ticks. The full edition goes on without them and opens a note
    // with a header from the current row and no pushed lines.
    if (m_simple && ticked.isEmpty()) {
        ShowMsg(QStringLiteral("请选中需要送货的列!"));
        return;
    }
    const bool haveRows = rows.isActive() && !rows.isEmpty();
    QList<ticketopen::TicketRow> picked;
    ticketopen::TicketRow current;
    QString lastTicket;
    if (haveRows) {
        // The header comes from the row the list stands on.
        current = ticketopen::ReadTicketRow(rows);
        // This walk moves the query, so the current row had to be read before it. A bookmark that
        // can no longer be reached is skipped.
        for (qint64 b : ticked)
            if (rows.gotoBookmark(b))
                picked << ticketopen::ReadTicketRow(rows);
        // The note names the ticket of the row the list stands on after the walk: the last ticked one.
        lastTicket = ticketopen::ReadTicketRow(rows).ticket;
        // One note books one customer's goods, stock and receivable.
        QList<ticketopen::TicketRow> all = picked;
        // The current row joins the check although it may not be ticked, because its customer
        // heads the note: current row of customer A with two ticked rows of customer B is refused.
        all.prepend(current);
        if (const QString mixed = ticketopen::MixedCustomers(all); !mixed.isEmpty()) {
            ShowMsg(mixed);
            return;
        }
    }
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
    if (!doc)
        return;
    db::DataSet &m = *doc->master();
    db::DataSet &lines = *doc->detail();
    // An edit still pending in the document window is discarded, so that the append starts a fresh
    // record.
    if (m.isEditing())
        m.cancel();
    m.append();
    if (haveRows) {
        ticketopen::TakeHeader(CON(), m, current, m_simple);
        // Read after TakeHeader, which replaces the note's rate; reading it earlier would convert
        // the lines at the old one.
        const double rate = m.value(QStringLiteral("fdblRMBHL")).toDouble();
        for (const ticketopen::TicketRow &row : picked)
            ticketopen::AppendNoteLine(row, rate, lines, m_simple);
        // Has to follow the loop, since the totals are summed from the lines just appended.
        ticketopen::FinishNote(m, lines, lastTicket, ticketopen::NoteRemark(picked, m_simple), m_simple);
    }
    // Blocks until the document closes. The ticks are then cleared and the list refreshed whatever
    // the user did there, so that delivered quantities are read anew.
    DialogService::current().execModal(doc);
    DBGridEh1->clearTicks();
    actRefreshExecute();
}

// Makes one finished-goods receipt from the ticked rows. There is no check for mixed customers as
// in pushDelivery: each receipt line carries its own customer, and no header is taken from the
// list.
void TManu_TicketOpenTasks_ListRepFrm::pushReceipt()
{
    db::Query &rows = *listQuery();
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm"));
    if (!doc)
        return;
    db::DataSet &m = *doc->master();
    db::DataSet &lines = *doc->detail();
    if (m.isEditing())
        m.cancel();
    m.append();
    // The new receipt starts with an empty line; the ticked lines take its place.
    if (lines.isActive() && !lines.isEmpty())
        lines.deleteRecord();
    // With nothing ticked or an empty list the receipt still opens, without pushed lines. Each row
    // is read and appended while the query stands on it.
    if (rows.isActive() && !rows.isEmpty())
        for (qint64 b : DBGridEh1->tickedBookmarks())
            if (rows.gotoBookmark(b))
                ticketopen::AppendReceiptLine(ticketopen::ReadTicketRow(rows), lines);
    DialogService::current().execModal(doc);
    DBGridEh1->clearTicks();
    actRefreshExecute();
}

/*
 * Two list windows on one report-list base: delivered lines not yet invoiced, and finished-goods
 * receipts not yet delivered. Each constructor sets the list statement with its parameters, adds
 * the columns, places a filter tree beside the grid and wires the actions, then calls FormCreate;
 * onFormShow later gives the tree its roots. Statements, tree roots and close rules come from
 * opentasks, so mostly wiring is left here. Both windows lead to the same note window, the first
 * opening the note of the current row, the second filling a new note from the ticked receipts.
 */
#include "sales/Market_DeliveryOpenTasks_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_DeliveryOpenTasks_Rules.h"
#include <QMenu>
#include <QPainter>
#include <QToolButton>

using widgets::FooterKind;

namespace {
const QString kNoteWindow = QStringLiteral("TMarket_DeliverGoods_DocuFrm");

// Holds pointers to string literals and owns nothing. addColumns decodes field as Latin-1 and
// title as UTF-8, so Chinese text belongs in title only.
struct Col
{
    const char *field, *title;
    int width;
    bool hidden;
};

// A hidden column is still added and keeps its place in the order. Code that addresses columns by
// number depends on that order, so inserting one near the front means checking those numbers.
void addColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols)
{
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width)->setVisible(!c.hidden);
}

// The grid's context menu with its one item "调整".
QAction *addCloseMenu(TVazozodarir_OperationRptListFrm *list, QMenu *&menu)
{
    // The menu belongs to the list window. It is assigned before the lambda below is made, because
    // the lambda copies the pointer as it stands at that moment.
    menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n4 = menu->addAction(QStringLiteral("调整"));
    n4->setObjectName(QStringLiteral("N4"));
    // Qt emits customContextMenuRequested only under this policy; with the default one the menu
    // would not appear.
    list->DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list->DBGridEh1, &QWidget::customContextMenuRequested, list, [list, menu](const QPoint &p) {
        menu->popup(list->DBGridEh1->mapToGlobal(p));
    });
    return n4;
}
} // namespace

TMarket_NotInvoice_Deliverlisting_ListRepFrm::TMarket_NotInvoice_Deliverlisting_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_NotInvoice_Deliverlisting_ListRepFrm"));
    setWindowTitle(QStringLiteral("未开票送货清单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    const opentasks::Context c = delreg::SessionContext();
    OpenOnShow = true;
    // The statement gets the day after the login date: a login on 31 March passes 1 April. Text
    // and parameters are taken from the same Statement and must stay a pair.
    const opentasks::Statement s = opentasks::NotInvoicedList(c, c.loginDate.addDays(1));
    ListSQL = s.sql;
    ListParams = s.params;
    addColumns(DBGridEh1, {{"rowno", "#", 30, false},
                           {"PicArr", "", 20, false},
                           {"CKD", "单号", 100, false},
                           {"fstrSalePerson", "销售人员", 60, false},
                           {"fdatMakeDate", "制单日期", 85, false},
                           {"fstrMakePerson", "制单人", 60, true},
                           {"fstrCustomerID", "客户编号", 70, false},
                           {"fstrCustomerName", "客户名称 ", 140, false},
                           {"fstrProductID", "印件编号", 80, true},
                           {"fstrProductName", "印件名称", 140, false},
                           {"fstrProductStyle", "规格", 80, false},
                           {"fstrProductBatch", "款号", 80, false},
                           {"fdblProductQuantity", "数量", 70, false},
                           {"fstrproductUnit", "单位", 40, false},
                           {"fstrobligate1", "开票数量", 70, false},
                           {"fdblProductPrice", "单价", 70, false},
                           {"fdblProductMoney", "金额", 80, false},
                           {"fstrMemo", "备注", 120, false}});
    // The column is looked up by field name and used at once, so the name has to be among those
    // added above.
    DBGridEh1->columnByField(QStringLiteral("fdblProductMoney"))->setFooterKind(FooterKind::Sum);
    // A note's own data stands out on its first line only: the later lines show it faded.
    DBGridEh1->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        // Columns 0 to 7 run from rowno to fstrCustomerName, the hidden fstrMakePerson included.
        // For a note whose lines have fintOrder 1, 2 and 3, the second and third are faded. The
        // value is read by the painted row's number, so painting does not move the current record.
        db::Query *q = listQuery();
        const bool later = cell.column >= 0 && cell.column <= 7 && q && q->isActive()
                           && q->valueAt(cell.row, q->fieldIndex(QStringLiteral("fintOrder"))).toInt() > 1;
        if (later) {
            cell.foreground = QColor(0xEF, 0xEB, 0xDE);
            // On a later line the arrow cell gets its background only, and the return skips
            // drawDefault, which would draw the arrow.
            if (cell.gridColumn && cell.gridColumn->kind() == widgets::ColumnKind::RowArrow) {
                cell.text.clear();
                const QColor fill = cell.background;
                cell.painter->fillRect(cell.rect, fill);
                return;
            }
        }
        cell.drawDefault();
    });
    actSearch->setVisible(false);

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // A root picked in the tree brings its own statement and parameters, which are run into the
    // same list query the grid shows.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);

    N4 = addCloseMenu(this, PopupMenu1);
    // No follow-up step is passed here, whereas the receipts window passes its refresh.
    connect(N4, &QAction::triggered, this, [this] { wq::RunClose(opentasks::NotInvoicedClose(), *listQuery(), {}); });
    // Column 1 is PicArr. The pressed row's number is ignored: OpenCurrentNote works on the
    // query's current record, so the press must already have made that row current.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentNote();
    });
    FormCreate();
}

// The roots are set before the rebuild that uses them, from a session context read anew at each
// show. A hidden tree is not rebuilt.
void TMarket_NotInvoice_Deliverlisting_ListRepFrm::onFormShow()
{
    LeftTrew->setRoots(opentasks::NotInvoicedRoots(delreg::SessionContext()));
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
    N4->setVisible(wq::CloseAllowed(opentasks::NotInvoicedClose()));
}

// False means nothing was shown: no current row, no registered note window, or OpenBill refused
// the number. True comes only after the modal window has closed.
bool TMarket_NotInvoice_Deliverlisting_ListRepFrm::OpenCurrentNote()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(kNoteWindow);
    if (!doc)
        return false;
    if (!doc->OpenBill(q->value(QStringLiteral("CKD")).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

TMarket_Bill_NotDeliverGoods_ListRepFrm::TMarket_Bill_NotDeliverGoods_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_Bill_NotDeliverGoods_ListRepFrm"));
    setWindowTitle(QStringLiteral("未送货成品入库单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->setFrozenColumns(0);
    const opentasks::Context c = delreg::SessionContext();
    OpenOnShow = true;
    const opentasks::Statement s = opentasks::NotDeliveredList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    FilterSource = QStringLiteral("Kcgl_pkd_View");
    FilterCondition = opentasks::NotDeliveredCondition(c, FilterParams);
    addColumns(DBGridEh1, {{"rowno", "#", 30, false},
                           {"PKD", "单号", 100, false},
                           {"fddstr2", "客户编号", 70, false},
                           {"fdstr3", "客户名称", 140, false},
                           {"fstrMakePerson", "制单人", 60, false},
                           {"fdatMakeDate", "制单日期", 85, false},
                           {"fstrProductID", "印件代码", 80, true},
                           {"fstrProductName", "印件名称", 140, false},
                           {"fstrProductStyle", "规格", 80, false},
                           {"fddblProductQuantity", "入库数", 70, false},
                           {"fstrProductUnit", "单位", 40, false},
                           {"fdblxs1", "订单数", 70, false},
                           {"fddbl1", "生产数", 70, false},
                           {"fdbl5", "送货数", 70, false},
                           {"fdstrMemo", "备注", 120, false}});
    DBGridEh1->columnByField(QStringLiteral("fddblProductQuantity"))->setFormatMarker(widgets::FormatMarker::Quantity);
    DBGridEh1->columnByField(QStringLiteral("fdbl5"))->setFooterKind(FooterKind::Sum);
    production::AddTickColumn(*this);

    LeftTrew = new production::ProduceFilterTree(this);
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);

    N4 = addCloseMenu(this, PopupMenu1);
    // The refresh is handed over as the follow-up step of the close.
    connect(N4, &QAction::triggered, this,
            [this] { wq::RunClose(opentasks::NotDeliveredClose(), *listQuery(), [this] { actRefreshExecute(); }); });
    // The bottom button that closes other lists pushes the ticked lines here.
    disconnect(CanCBtn, &QToolButton::clicked, actExit, &QAction::trigger);
    CanCBtn->setText(QStringLiteral("送货"));
    // Works together with the disconnect above: with both connections in place one click would
    // push the lines and also trigger the exit action.
    connect(CanCBtn, &QToolButton::clicked, this, [this] { PushClick(); });
    FormCreate();
}

void TMarket_Bill_NotDeliverGoods_ListRepFrm::onFormShow()
{
    LeftTrew->setRoots(opentasks::NotDeliveredRoots());
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

// The current row supplies the customer and the ticked rows supply the lines. A current row that
// is not ticked adds no line, and without ticks the note opens with its header alone. Nothing is
// saved here; the filled note is handed to its window.
void TMarket_Bill_NotDeliverGoods_ListRepFrm::PushClick()
{
    db::Query &rows = *listQuery();
    if (!rows.isActive() || rows.isEmpty())
        return;
    QList<opentasks::ReceiptRow> picked;
    // Reading the ticked rows moves the query's record, so the focused row is remembered and
    // restored before it is read as the current one. A tick whose bookmark can't be reached is
    // skipped.
    const db::DataSet::Bookmark focused = rows.bookmark();
    for (qint64 b : DBGridEh1->tickedBookmarks())
        if (rows.gotoBookmark(b))
            picked << opentasks::ReadReceiptRow(rows);
    rows.gotoBookmark(focused);
    const opentasks::ReceiptRow current = opentasks::ReadReceiptRow(rows);
    QList<opentasks::ReceiptRow> all = picked;
    // The current row joins the customer check because the header takes its customer: ticked rows
    // that agree with each other must agree with it too. It goes into this copy only, so a current
    // row that is also ticked still gives one line.
    all.prepend(current);
    if (const QString mixed = opentasks::MixedCustomers(all); !mixed.isEmpty()) {
        ShowMsg(mixed);
        return;
    }
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(kNoteWindow);
    if (!doc)
        return;
    db::DataSet &m = *doc->master();
    db::DataSet &lines = *doc->detail();
    // An edit still open on the header is dropped before the new record is appended.
    if (m.isEditing())
        m.cancel();
    m.append();
    // One lookup serves the whole note, so the header and each line carry the same exchange rate.
    const opentasks::Currency currency = opentasks::CustomerCurrency(CON(), current.customerId);
    m.setValue(QStringLiteral("fstrCustomerID"), current.customerId);
    m.setValue(QStringLiteral("fstrCustomerName"), current.customerName);
    m.setValue(QStringLiteral("fstrManualID"), currency.code);
    m.setValue(QStringLiteral("fdblRMBHL"), currency.rate);
    // Lines follow the order of the ticks, and the sales order is looked up separately for each
    // receipt's ticket.
    for (const opentasks::ReceiptRow &r : picked)
        opentasks::AppendReceiptLine(r, opentasks::TicketOrder(CON(), r.ticket), currency.rate, lines);
    DialogService::current().execModal(doc);
    // The dialog's result is not looked at: ticks are cleared and the list is read again whether
    // or not the note was kept.
    DBGridEh1->clearTicks();
    actRefreshExecute();
}

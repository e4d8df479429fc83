/*
 * Three list windows share one pattern: the constructor stores a statement and a filter condition
 * with their bound values in the base list form, lays out the columns, hangs the close menu and
 * the picture click on the grid, and ends with FormCreate. They differ in the rules taken from
 * salelists, in a switch that only the first window has and in a filter tree that only the third
 * has. The right to close is asked when a window shows, not when it is built. The base form's
 * query is the shared state: the close, the paint hook and the picture click work on it.
 */
#include "sales/Market_SaleOpenTasks_ListUnt.h"
#include "core/CommonSql.h"
#include "core/GridHelpers.h"
#include "core/LineCloses.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include "sales/Market_SaleLists_Rules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QPainter>

using salelists::Bills;
using widgets::FooterKind;

namespace {
struct Col
{
    const char *field, *title;
    int width;
    // Stored as the opposite of the grid's own flag; addColumns negates it for setVisible.
    bool hidden;
};

// The order of the list becomes the column order, and other code counts on it: openOnPicture tests
// column 1 and the first window's paint hook columns 0 to 7. A column inserted before those shifts
// both.
void addColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols)
{
    // Hidden columns are added too and take up an index: in the undelivered list fstrMakePerson is
    // hidden but still number 4, which makes fstrCustomerName number 7.
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width)->setVisible(!c.hidden);
}

// The grid's context menu with its one item "调整".
QAction *addCloseMenu(TVazozodarir_OperationRptListFrm *list, QMenu *&menu)
{
    // The list is the parent and deletes the menu with itself; the reference parameter only hands
    // the pointer to the window's own member.
    menu = new QMenu(list);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n4 = menu->addAction(QStringLiteral("调整"));
    n4->setObjectName(QStringLiteral("N4"));
    // Qt emits customContextMenuRequested only under this policy, so without it the menu would not
    // open.
    list->DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The capture copies the menu pointer, so the handler does not depend on the caller's
    // reference after this function returns. With the list as context object the connection ends
    // when the list is destroyed.
    QObject::connect(list->DBGridEh1, &QWidget::customContextMenuRequested, list, [list, menu](const QPoint &p) {
        menu->popup(list->DBGridEh1->mapToGlobal(p));
    });
    return n4;
}

// A press in the picture column opens the row's bill.
void openOnPicture(TVazozodarir_OperationRptListFrm *list, Bills kind)
{
    // The row and column arguments are ignored: the horizontal position decides whether the press
    // hit the picture, and the bill is taken from the list's query.
    QObject::connect(list->DBGridEh1, &widgets::DataGrid::cellPressed, list, [list, kind](int, int, const QPoint &pos) {
        if (IsXInColumn(*list->DBGridEh1, 1, pos.x()))
            salelists::OpenBillOfRow(kind, *list->listQuery());
    });
}

// Only stores the statement; nothing is run here. The text and its bound values are replaced
// together, because a statement run with another one's values would not match its placeholders.
void setList(TVazozodarir_OperationRptListFrm *list, const salelists::Statement &s)
{
    list->ListSQL = s.sql;
    list->ListParams = s.params;
}
} // namespace

TMarket_NotDeliverGoods_SellBills_ListRepFrm::TMarket_NotDeliverGoods_SellBills_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_NotDeliverGoods_SellBills_ListRepFrm"));
    setWindowTitle(QStringLiteral("未送货销售订单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    FilterSource = QStringLiteral("Sale_YWD_View");
    // Read once for both the list and its filter condition, so that the two rest on the same day,
    // period and tolerance.
    const salelists::Context c = salelists::SessionContext();
    setList(this, salelists::NotDeliveredList(false, c));
    // The call also fills FilterParams, which it takes by reference; the condition is of use only
    // together with those values.
    FilterCondition = salelists::NotDeliveredCondition(false, c, FilterParams);
    addColumns(DBGridEh1, {{"rowno", "#", 30, false},
                           {"PicArr", "", 20, false},
                           {"YWD", "单号", 80, false},
                           {"fstr3", "销售人员", 60, false},
                           {"fstrMakePerson", "制单人", 60, true},
                           {"fdatMakeDate", "制单日期", 85, false},
                           {"fstrCustomerID", "客户代码", 70, false},
                           {"fstrCustomerName", "客户名称", 140, false},
                           {"FstrproductId", "印件代码", 80, true},
                           {"fstrPrintName", "印件名称", 140, false},
                           {"fstrPrintStyle", "规格", 80, false},
                           {"fDstr1", "客户订单号/款号", 100, false},
                           {"fstrPrintQuantity", "数量", 70, false},
                           {"fdblsendSl", "送货数量", 70, false},
                           {"fdblxs2", "生产数量", 70, false},
                           {"fstrPrintUnit", "单位", 40, false},
                           {"fdblPrintPrice", "单价", 70, true},
                           {"fdblMoney", "金额", 80, false},
                           {"fdatJhDate", "交货日期", 85, false},
                           {"Fdstr2", "备注", 160, false}});
    DBGridEh1->columnByField(QStringLiteral("fstrPrintQuantity"))->setDisplayFormat(QStringLiteral("0.00"));
    DBGridEh1->columnByField(QStringLiteral("fdblMoney"))->setFooterKind(FooterKind::Sum);
    salelists::ShowShortBillNo(DBGridEh1, QStringLiteral("YWD"));
    // An order's own data stands out on its first line only: the later lines show it pale (the
    // first eight columns, row number to customer name).
    DBGridEh1->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        // The hook can run while no rows are open, so the query is checked before a value is read.
        db::Query *q = listQuery();
        const bool later = cell.column >= 0 && cell.column <= 7 && q && q->isActive()
                           && q->valueAt(cell.row, q->fieldIndex(QStringLiteral("fintOrder"))).toInt() > 1;
        // With fintOrder 1 a line keeps its normal colours, with 2 or more it turns pale. A
        // missing number reads as 0 and counts as a first line.
        if (later) {
            cell.foreground = QColor(0xEF, 0xEB, 0xDE);
            // The arrow cell of a later line is painted over with its background and the hook
            // returns before drawDefault, so neither number nor arrow appears.
            if (cell.gridColumn && cell.gridColumn->kind() == widgets::ColumnKind::RowArrow) {
                cell.text.clear();
                cell.painter->fillRect(cell.rect, cell.background);
                return;
            }
        }
        cell.drawDefault();
    });

    CheckBox1 = new QCheckBox(QStringLiteral("完工未送货"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    // Position 0 puts the switch ahead of what the panel already holds; a panel without a box
    // layout gets this row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    // The clicked signal comes from the user's action, not from setChecked, so setting the box in
    // code does not rerun the list.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    N4 = addCloseMenu(this, PopupMenu1);
    connect(N4, &QAction::triggered, this,
            [this] { wq::RunClose(salelists::NotDeliveredClose(), *listQuery(), [this] { Reopen(*listQuery()); }); });
    openOnPicture(this, Bills::Orders);
    // Comes last, once the statement, columns, switch and menu are in place.
    FormCreate();
}

void TMarket_NotDeliverGoods_SellBills_ListRepFrm::onFormShow()
{
    N4->setVisible(wq::CloseAllowed(salelists::NotDeliveredClose()));
}

// Swaps the statement and the filter condition as a pair and runs the list at once; the later
// filter then obeys the same rule as the rows shown.
void TMarket_NotDeliverGoods_SellBills_ListRepFrm::CheckBox1Click()
{
    const bool finished = CheckBox1->isChecked();
    const salelists::Context c = salelists::SessionContext();
    setList(this, salelists::NotDeliveredList(finished, c));
    // The condition adds its values to the map it is given, so the map is emptied first and
    // nothing bound for the former state is left in it.
    FilterParams.clear();
    FilterCondition = salelists::NotDeliveredCondition(finished, c, FilterParams);
    // Turned off before the new rows are opened, so that a filter set on the former list does not
    // narrow the new one.
    listQuery()->setFiltered(false);
    OpenSQL(*listQuery(), ListSQL, ListParams);
}

// Needs no session context: the rule asks for a produced quantity of exactly zero, so the
// tolerance plays no part. With 1 of 1000 pieces made, a line is no longer listed here.
TMarket_Bill_NotProduce_ListRepFrm::TMarket_Bill_NotProduce_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_Bill_NotProduce_ListRepFrm"));
    setWindowTitle(QStringLiteral("未生产订单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    FilterSource = QStringLiteral("Sale_YWD_View");
    setList(this, salelists::NotProducedList());
    FilterCondition = salelists::NotProducedCondition(FilterParams);
    addColumns(DBGridEh1, {{"rowno", "#", 30, false},
                           {"PicArr", "", 20, false},
                           {"YWD", "单号", 80, false},
                           {"fstr3", "销售人员", 60, false},
                           {"fstrMakePerson", "制单人", 60, true},
                           {"fdatMakeDate", "制单日期", 85, false},
                           {"fstrCustomerID", "客户代码", 70, false},
                           {"fstrCustomerName", "客户名称", 140, false},
                           {"FstrproductId", "印件代码", 80, true},
                           {"fstrPrintName", "印件名称", 140, false},
                           {"fstrPrintStyle", "规格", 80, false},
                           {"fstrPrintQuantity", "数量", 70, false},
                           {"fdblsendSl", "送货数量", 70, true},
                           {"fstrPrintUnit", "单位", 40, false},
                           {"fdblPrintPrice", "单价", 70, true},
                           {"fdblMoney", "金额", 80, false},
                           {"fdatJhDate", "交货日期", 85, false}});
    DBGridEh1->columnByField(QStringLiteral("fdblMoney"))->setFooterKind(FooterKind::Sum);
    salelists::ShowShortBillNo(DBGridEh1, QStringLiteral("YWD"));
    N4 = addCloseMenu(this, PopupMenu1);
    connect(N4, &QAction::triggered, this,
            [this] { wq::RunClose(salelists::NotProducedClose(), *listQuery(), [this] { Reopen(*listQuery()); }); });
    openOnPicture(this, Bills::Orders);
    FormCreate();
}

void TMarket_Bill_NotProduce_ListRepFrm::onFormShow()
{
    N4->setVisible(wq::CloseAllowed(salelists::NotProducedClose()));
}

// Works on quotation lines, whose number is in BGJ instead of YWD, and adds a filter tree to the
// common pattern.
TMarket_NotClearQuote_ListRepFrm::TMarket_NotClearQuote_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_NotClearQuote_ListRepFrm"));
    setWindowTitle(QStringLiteral("未清报价"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    FilterSource = QStringLiteral("Sale_BJD_View");
    setList(this, salelists::OpenQuoteLinesList());
    FilterCondition = salelists::OpenQuoteLinesCondition(FilterParams);
    addColumns(DBGridEh1, {{"rowno", "#", 30, false},
                           {"PicArr", "", 20, false},
                           {"BGJ", "单号", 80, false},
                           {"fstrywyName", "销售人员", 60, false},
                           {"fdatMakeDate", "制单日期", 85, false},
                           {"fstrMakePerson", "制单人员", 60, true},
                           {"fstrCustomerID", "客户编号", 70, false},
                           {"fstrCustomerName", "客户名称", 140, false},
                           {"fstrProductID", "印件代码", 80, true},
                           {"fstrProductName", "印件名称", 140, false},
                           {"fstrProductStyle", "规格", 80, false},
                           {"fdblProductQuantity", "数量", 70, false},
                           {"fstrProductUnit", "单位", 40, false},
                           {"fdblProductPrice", "价格", 70, false},
                           {"fdblProductMonney", "金额", 80, false},
                           {"fdstr2", "工序信息", 160, false}});
    salelists::ShowShortBillNo(DBGridEh1, QStringLiteral("BGJ"));

    // Sort column and roots are set before the tree is placed and given the query; its nodes are
    // built later, in onFormShow.
    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    LeftTrew->setRoots(salelists::OpenQuoteLinesRoots());
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    // A refresh also drops the choice made in the tree, so the list is not left narrowed by an
    // earlier node.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);

    N4 = addCloseMenu(this, PopupMenu1);
    // Passes an empty callback where the two order lists pass a Reopen, so this window asks for no
    // reload of its own after a close.
    connect(N4, &QAction::triggered, this, [this] { wq::RunClose(salelists::OpenQuoteClose(), *listQuery(), {}); });
    openOnPicture(this, Bills::Quotations);
    FormCreate();
}

void TMarket_NotClearQuote_ListRepFrm::onFormShow()
{
    // Rebuilding is skipped for a hidden tree, where nobody would see the result.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
    N4->setVisible(wq::CloseAllowed(salelists::OpenQuoteClose()));
}

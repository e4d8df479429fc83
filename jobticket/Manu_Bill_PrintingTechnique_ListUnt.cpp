/*
 * Lists job tickets by production state and leads from a row to its order or its progress. The
 * edition picks the columns once, in the constructor. Each load turns a state into a condition,
 * which supplies the list's statement, the filter's condition and the parameters of both; m_state
 * must be set before the data set opens, because the full edition reads its requisition marks for
 * that state in BeforeOpen. Choosing a bill type then filters the loaded rows on the client, and
 * the next state load switches that filter off.
 */
#include "jobticket/Manu_Bill_PrintingTechnique_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "jobticket/Manu_TicketList_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <span>

using widgets::FooterKind;
using widgets::FormatMarker;

namespace {
// One grid column: data field, UTF-8 title and width. build() uses columnByField results without a
// null check, so a field named there must stay in the table of the edition concerned.
struct Col
{
    const char *field, *title;
    int width;
};

// The full edition's grid, in order.
const Col kFullColumns[] = {
    {"rowno", "#", 30},          {"PicArr", "", 20},           {"fdatMakeDate", "下单日期", 80},
    {"GZD", "单号", 90},         {"fstrManualID", "手工单号", 80}, {"fstrCustomerID", "客户代码", 70},
    {"fstrCustomerName", "客户名称", 140}, {"fstrbilltype", "类型", 45}, {"fstrProductName", "印件名称", 140},
    {"fstrProductStyle", "规格", 90}, {"Fstrstatus", "产品状态", 60}, {"fstr5", "订单号/款号", 80},
    {"fdblProductQuantity", "生产数量", 70}, {"Fdbl1", "入库数", 60}, {"Fdbl3", "送货数", 60},
    {"Fdbl7", "赠送数", 60},      {"fdblkcsl", "库存数", 60},    {"fdblBalanceQty", "订单欠量", 65},
    {"fstrproductUnit", "单位", 40}, {"fdblProductPrice", "价格", 60}, {"FdblProductMoney", "金额", 80},
    {"fstrMakePerson", "制单人", 60}, {"fbitPrint", "打印", 40},    {"fbitLl", "领料", 40},
    {"fMstr3", "边料", 60},       {"fdatJhdate", "交货日期", 80}, {"fstrYWD", "订单号", 70},
    {"fstrFlow", "印刷流程", 120}, {"fdatCheckDate", "完工日期", 80}, {"FstrMemo", "备注", 120},
    {"fstrPrintID", "审核人", 60}, {"fdatFinishDate", "审核日期", 80}, {"fMdbl1", "核算金额", 80},
    {"fdbl4", "数字1", 60},       {"fstrPrintName", "销售人员", 60}};

// The simple edition's grid, in order.
const Col kSimpleColumns[] = {
    {"rowno", "#", 30},          {"PicArr", "", 20},           {"fdatMakeDate", "制单日期", 80},
    {"GZD", "单号", 90},         {"fstrManualID", "手工单号", 80}, {"fstrCustomerID", "客户代码", 70},
    {"fstrCustomerName", "客户名称", 140}, {"fstShoujiNumber", "联系方式", 90}, {"fstrbilltype", "类型", 45},
    {"fstrProductName", "印件名称", 140}, {"fstrBj", "部件", 70}, {"Fstrstatus", "产品状态", 60},
    {"fstr5", "订单号/款号", 80}, {"fstrMakePerson", "制单人", 60}, {"fbitPrint", "打印", 40},
    {"fdatJhdate", "交货日期", 80}, {"fdatOrderDate", "订单日期", 80}, {"fdatCheckDate", "完工日期", 80},
    {"FstrMemo", "备注", 120},    {"fstrPrintID", "审核人", 60}, {"fdatFinishDate", "审核日期", 80},
    {"fstrSpecial", "特殊墨用量", 80}, {"fdblflty", "菲林(元)", 70}, {"fdblzzty", "纸张(元)", 70},
    {"fdblygty", "印工(元)", 70}, {"fdblgyty", "过油(元)", 70},  {"fdblLSMoney", "总金额", 80}};

// A text's position is its button's id, and openState casts that number to ticketlist::State, so
// this order must follow the enum. The count of six is repeated in StateBtn, in the loop in
// build() and in StateClick's range check.
const char *const kStateTexts[] = {"未开工单据", "正在生产单据", "全部单据", "完工单据", "本月单据", "上月单据"};

// The fields the order drill and the bill-type filter read from a row.
const QString OrderField = QStringLiteral("fstrYWD");
const QString TypeField = QStringLiteral("fstrbilltype");

// A null or non-numeric value counts as 0, so the calculated columns still get a number.
double number(const db::DataSet &d, const char *field)
{
    return d.value(QLatin1String(field)).toDouble();
}
} // namespace

TManu_Bill_PrintingTechnique_ListFrm::TManu_Bill_PrintingTechnique_ListFrm(QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Bill_PrintingTechnique_ListFrm"));
    setWindowTitle(QStringLiteral("印刷工艺单"));
    // The window is destroyed on closing, so the state and the chosen type don't outlast it.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = QStringLiteral("TManu_Printing_DocuFrm");
    DocKeyField = QStringLiteral("GZD");
    FilterSource = QStringLiteral("View_Scgl_Gzd");
    RowFields = {OrderField, TypeField};
    // Fixed before build(), which chooses columns, calculated fields and refresh behaviour by it.
    m_simple = IsSimpleEdition();
    build(m_simple);
    FormCreate();
}

void TManu_Bill_PrintingTechnique_ListFrm::build(bool simple)
{
    DBGridEh4->setReadOnly(true);
    for (const Col &c : simple ? std::span<const Col>(kSimpleColumns) : std::span<const Col>(kFullColumns))
        DBGridEh4->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // fstr5 and fbitPrint appear in both column tables, so these two settings need no edition
    // check.
    DBGridEh4->columnByField(QStringLiteral("fstr5"))->setVisible(false);
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setCheckBoxes(true);
    const QStringList sums = simple ? QStringList{"fdblflty", "fdblzzty", "fdblygty", "fdblgyty", "fdblLSMoney"}
                                    : QStringList{"fdblProductQuantity", "Fdbl1", "Fdbl3", "Fdbl7", "fdblkcsl",
                                                  "FdblProductMoney", "fMdbl1", "fdbl4"};
    for (const QString &f : sums)
        DBGridEh4->columnByField(f)->setFooterKind(FooterKind::Sum);
    if (!simple) {
        // Computed on the client from the line's own figures and the requisition look-ups.
        AllDbs->addField(QStringLiteral("fbitLl"), QMetaType::QString, db::Field::Kind::Calculated);
        // These fields don't come from the statement; they are added here and filled by the
        // CalcFields handler below.
        AllDbs->addField(QStringLiteral("fdblBalanceQty"), QMetaType::Double, db::Field::Kind::Calculated);
        AllDbs->addField(QStringLiteral("fdblkcsl"), QMetaType::Double, db::Field::Kind::Calculated);
        AllDbs->on(db::DataSet::Event::CalcFields, [this](db::DataSet &d) {
            // With quantity 1000, Fdbl1 800, Fdbl3 500 and Fdbl7 20, the shortfall is 1000 - 800 =
            // 200 and the stock is 800 - 500 - 20 = 280. Neither is clamped, so a line that
            // received more than its quantity shows a negative shortfall.
            d.setValue(QStringLiteral("fdblBalanceQty"), number(d, "fdblProductQuantity") - number(d, "Fdbl1"));
            d.setValue(QStringLiteral("fdblkcsl"), number(d, "Fdbl1") - number(d, "Fdbl3") - number(d, "Fdbl7"));
            // The marks are keyed by trimmed number, so the row's number is trimmed too; a ticket
            // without a mark gets an empty text.
            d.setValue(QStringLiteral("fbitLl"), m_marks.value(d.value(QStringLiteral("GZD")).toString().trimmed()));
        });
        // The marks are read again with every reading of the list, for the tickets it lists.
        AllDbs->on(db::DataSet::Event::BeforeOpen, [this](db::DataSet &) {
            // Uses the same condition as the list itself, built from m_state. That is why
            // onBeforeOpen and openState set m_state before anything is opened.
            m_marks = ticketlist::RequisitionMarks(CON(), ticketlist::StateCondition(ticketlist::State(m_state), LoginDate));
        });
        for (const char *f : {"fdblkcsl", "fdblBalanceQty"}) {
            DBGridEh4->columnByField(QLatin1String(f))->setDisplayFormat(QStringLiteral("0"));
            DBGridEh4->columnByField(QLatin1String(f))->setFooterFormat(QStringLiteral("0"));
        }
        DBGridEh4->columnByField(QStringLiteral("fbitLl"))->setAlignment(Qt::AlignCenter);
        // Changes the shown text only; OpenOrder takes the whole order number from the data set.
        DBGridEh4->columnByField(QStringLiteral("fstrYWD"))->setTextHook([](int, const QVariant &v) {
            return ticketlist::OrderTail(v.toString());
        });
        // A line with an order draws the shared arrow at the left edge of its order cell: a click
        // there opens the order. The number starts after the arrow.
        DBGridEh4->columnByField(QStringLiteral("fstrYWD"))->setTextIndent(widgets::RowArrowRoom());
        // The hook already on the grid is captured before this one replaces it and is still
        // called, so its drawing is kept. The arrow is painted last, otherwise the cell's own
        // drawing would cover it.
        DBGridEh4->setCellDrawHook([inner = DBGridEh4->cellDrawHook()](widgets::DataGrid::CellPaint &cell) {
            const bool order = cell.gridColumn && cell.gridColumn->fieldName() == QLatin1String("fstrYWD")
                               && !cell.text.trimmed().isEmpty();
            if (inner)
                inner(cell);
            else
                cell.drawDefault();
            if (order)
                cell.painter->drawImage(cell.rect.topLeft() + QPoint(1, 1), widgets::RowArrowImage());
        });
        for (const char *f : {"FdblProductMoney", "fMdbl1"})
            DBGridEh4->columnByField(QLatin1String(f))->setFormatMarker(FormatMarker::Money);
    }

    // The top panel: the six states, then the bill-type box.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        StateBtn[i] = new QRadioButton(QString::fromUtf8(kStateTexts[i]), Panel2);
        StateBtn[i]->setObjectName(QStringLiteral("StateBtn%1").arg(i + 1));
        group->addButton(StateBtn[i], i);
        top->addWidget(StateBtn[i]);
        // Connected to clicked, which setChecked doesn't emit. The initial tick below and the one
        // in StateClick therefore start no load of their own.
        connect(StateBtn[i], &QRadioButton::clicked, this, [this, i] { StateClick(i); });
    }
    StateBtn[0]->setChecked(true);
    top->addSpacing(16);
    auto *typeLbl = new QLabel(QStringLiteral("工单类型"), Panel2);
    top->addWidget(typeLbl);
    TypeEdt = new QLineEdit(Panel2);
    TypeEdt->setObjectName(QStringLiteral("TypeEdt"));
    TypeEdt->setReadOnly(true);
    TypeEdt->setFixedWidth(80);
    top->addWidget(TypeEdt);
    TypeBtn = new QToolButton(Panel2);
    TypeBtn->setObjectName(QStringLiteral("TypeBtn"));
    TypeBtn->setText(QStringLiteral("…"));
    top->addWidget(TypeBtn);
    widgets::openWithKeys(TypeEdt, TypeBtn);
    top->addStretch();
    // A widget holds one layout, so the row goes on top of the panel's box layout if it has one
    // and becomes the layout otherwise.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    connect(TypeBtn, &QToolButton::clicked, this, [this] { showTypes(); });

    // A child of the window and not of Panel2, so it can drop below the panel's edge without being
    // clipped.
    sListBox = new QListWidget(this);
    sListBox->setObjectName(QStringLiteral("sListBox"));
    // Three short types: the list shows them whole, without scroll bars eating its rows.
    sListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sListBox->hide();
    connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        sListBox->hide();
        TypeChosen(item->text());
    });
    // Lets eventFilter close the open type list when either panel is pressed.
    Panel2->installEventFilter(this);
    BottomPnl->installEventFilter(this);

    if (!simple) {
        GridPop = new QMenu(this);
        GridPop->setObjectName(QStringLiteral("GridPop"));
        ProgressItm = GridPop->addAction(QStringLiteral("进度"));
        ProgressItm->setObjectName(QStringLiteral("ProgressItm"));
        connect(ProgressItm, &QAction::triggered, this, [this] { OpenProgress(); });
        // With this policy the grid emits customContextMenuRequested, whose point is in the grid's
        // coordinates and has to be mapped to the screen for the menu.
        DBGridEh4->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh4, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { GridPop->popup(DBGridEh4->mapToGlobal(p)); });
        // A press anywhere in the order column counts, not just on the arrow. OpenOrder reads the
        // current record, so it depends on the pressed row being the current one.
        connect(DBGridEh4, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
            const widgets::GridColumn *c = DBGridEh4->column(column);
            if (c && c->fieldName() == QLatin1String("fstrYWD"))
                OpenOrder();
        });
    } else {
        // The simple edition's refresh runs the checked state again.
        disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
        // The action's earlier connections are dropped first, so one refresh means one load. It
        // goes through StateClick, so it also sorts newest first and switches the type filter off,
        // even for the opening list.
        connect(actRefresh, &QAction::triggered, this, [this] { StateClick(m_state); });
    }
}

void TManu_Bill_PrintingTechnique_ListFrm::onBeforeOpen()
{
    // The opening list: tickets neither printed nor finished, in ticket order.
    m_state = 0;
    // Only prepares the statements and parameters; no data set is opened here. The enum value and
    // m_state = 0 must mean the same state, or the marks would be read for other tickets than
    // those listed.
    const ticketlist::Condition c = ticketlist::StateCondition(ticketlist::State::NotStarted, LoginDate);
    FilterCondition = c.where;
    FilterParams = c.params;
    ListSQL = ticketlist::ListSql(c, false);
    ListParams = c.params;
}

void TManu_Bill_PrintingTechnique_ListFrm::openState(int index, bool descending)
{
    // Comes before OpenSQL, whose opening fires the handler that reads the marks for m_state.
    m_state = index;
    const ticketlist::Condition c = ticketlist::StateCondition(ticketlist::State(index), LoginDate);
    FilterCondition = c.where;
    // The condition's parameters go to the filter as well as to the list, since both contain its
    // placeholders; changing one side alone would leave them out of step.
    FilterParams = c.params;
    ListSQL = ticketlist::ListSql(c, descending);
    ListParams = c.params;
    // The type box keeps its text, but its filter waits for a type to be chosen again.
    AllDbs->setFiltered(false);
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

void TManu_Bill_PrintingTechnique_ListFrm::StateClick(int index)
{
    // Keeps the index within StateBtn and within the states it is cast to; anything else is
    // ignored.
    if (index < 0 || index > 5)
        return;
    // Needed for calls from code, where no click has moved the tick.
    if (!StateBtn[index]->isChecked())
        StateBtn[index]->setChecked(true);
    openState(index, true);
}

void TManu_Bill_PrintingTechnique_ListFrm::showTypes()
{
    // The list is placed in window coordinates because the window is its parent. It is made as
    // wide as the box and its button together.
    const QPoint at = TypeEdt->mapTo(this, QPoint(0, 0));
    ShowDropDownList(1, sListBox, ticketlist::BillTypes().join(QLatin1Char(',')), TypeEdt->text(), at,
                     TypeEdt->width() + TypeBtn->width());
    // Brings the list in front of its sibling widgets, then gives it the keyboard.
    sListBox->raise();
    sListBox->setFocus();
}

void TManu_Bill_PrintingTechnique_ListFrm::TypeChosen(const QString &type)
{
    TypeEdt->setText(type);
    // The type is captured by value because the filter outlives this call. It matches by
    // containment, so a row whose type merely includes the chosen text stays too, and an empty
    // type would keep every row.
    AllDbs->setFilterFunction([type](const db::DataSet &d) {
        return d.value(TypeField).toString().contains(type);
    });
    AllDbs->setFiltered(true);
}

void TManu_Bill_PrintingTechnique_ListFrm::OpenOrder()
{
    // Without an open list or a current row there is no order to read, so the press does nothing.
    if (!AllDbs->isActive() || AllDbs->isEmpty())
        return;
    const QString order = AllDbs->value(OrderField).toString().trimmed();
    if (order.isEmpty())
        return;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm"));
    if (!doc)
        return;
    // The window is shown only after the order has been loaded into it; a failed load ends here.
    if (!doc->OpenBill(order))
        return;
    DialogService::current().execModal(doc);
}

void TManu_Bill_PrintingTechnique_ListFrm::OpenProgress()
{
    if (!AllDbs->isActive() || AllDbs->isEmpty())
        return;
    const QString progress = QStringLiteral("TManu_ProduceProgress_ListRepFrm");
    // The window is made first and shown last, so that the ticket number is already in its
    // property when it appears.
    QWidget *w = EnsureRegisteredWindow(progress);
    if (!w)
        return;
    w->setProperty("JobTicketNo", AllDbs->value(QStringLiteral("GZD")).toString().trimmed());
    OpenRegisteredWindow(progress);
}

bool TManu_Bill_PrintingTechnique_ListFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only hides the list; the press itself still goes on to the base class and the panel.
    if ((watched == Panel2 || watched == BottomPnl) && event->type() == QEvent::MouseButtonPress)
        sListBox->hide();
    return TVazozodarir_OperationDocuListFrm::eventFilter(watched, event);
}

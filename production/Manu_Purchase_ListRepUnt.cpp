/*
 * Lists the material needs of a period and turns the ticked lines into a new purchase order in the
 * order document window. The constructor builds the grid, the filter tree and the buttons; showing
 * the window leads through onFormShow and radioClick to openLines, which loads the rows. The
 * grid's tick signal keeps m_tickOrder in the order of ticking, and pushClick walks that list to
 * write the order lines. The bookmarks in it belong to the rows currently loaded, so each reload
 * empties it. The order is filled in but its master record is not posted here; saving is left to
 * the document window.
 */
#include "production/Manu_Purchase_ListRepUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_Purchase_Rules.h"
#include "production/ProduceFilterTree.h"
#include "purchasing/PurchaseDocuRules.h"
#include "purchasing/PurchaseLineModel.h"
#include "purchasing/Purc_Order_Rules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <cmath>

using namespace production;

// pushClick uses this one name twice, to fetch the window it fills and to open it at the end; both
// calls must reach the same window.
const QString TManu_Purchase_ListRepFrm::OrderWindow = QStringLiteral("TPurc_Order_DocuFrm");

namespace {
// The delivery date root is written out in full because it compares with SameDay; the others are
// plain value roots.
QList<FilterRoot> PlanRoots()
{
    return {ValueRoot(QStringLiteral("按物料名称过滤"), QStringLiteral("fstrProductName")),
            ValueRoot(QStringLiteral("按工单号过滤"), QStringLiteral("fstr2")),
            ValueRoot(QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName")),
            {QStringLiteral("按交货日期"), QStringLiteral("fdatjhdate"), FilterCompare::SameDay}};
}
} // namespace

TManu_Purchase_ListRepFrm::TManu_Purchase_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Purchase_ListRepFrm"));
    setWindowTitle(QStringLiteral("采购计划"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->setFrozenColumns(0);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    // Titles hold Chinese text and go through fromUtf8, while the field names are plain ASCII, for
    // which QLatin1String is enough.
    const Col cols[] = {{"i", "#", 30},
                        {"fstrProductid", "物料代码", 80},
                        {"fstrProductName", "物料名称", 130},
                        {"fstrProductStyle", "规格", 80},
                        {"fstrDefine", "自定义项", 70},
                        {"fdblQty", "数量", 80},
                        {"fdblKc", "库存", 70},
                        {"fstr2", "工单号", 110},
                        {"fstrorder", "手工单号", 80},
                        {"fstr1", "供应商代码", 70},
                        {"fstrSupplyName", "供应商", 130},
                        {"fdatjhdate", "交货日期", 80}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // Just the column is hidden. pushClick still reads the supplier code from the query, so the
    // field has to stay in the statement.
    DBGridEh1->columnByField(QStringLiteral("fstr1"))->setVisible(false);
    DBGridEh1->columnByField(QStringLiteral("fdblKc"))->setFormatMarker(widgets::FormatMarker::Quantity);
    // The quantity with its unit.
    DBGridEh1->columnByField(QStringLiteral("fdblQty"))->setTextHook([this](int row, const QVariant &v) {
        db::Query *q = listQuery();
        // The unit is read by the row handed in, since the cell being drawn is usually not on the
        // focused record.
        const QString unit = q->valueAt(row, q->fieldIndex(QStringLiteral("fstrProductunit"))).toString().trimmed();
        return QuantityText(v.toDouble()) + u' ' + unit;
    });
    DBGridEh1->columnByField(QStringLiteral("fdblQty"))->setQuantityHook(QStringLiteral("fstrProductunit"));
    // The blanks exist in the shown text alone; the handlers read the job number from the query
    // and trim it.
    DBGridEh1->columnByField(QStringLiteral("fstr2"))->setTextHook([](int, const QVariant &v) {
        return QStringLiteral("   ") + v.toString().trimmed();
    });
    // The job number carries the arrow a press opens the ticket's preview from.
    AddTickColumn(*this, QStringLiteral("fstr2"));
    LeftTrew = new ProduceFilterTree(this);
    LeftTrew->setRoots(PlanRoots());
    LeftTrew->setSortColumn(QStringLiteral("fstrSupplyName"));
    PlaceTreeBesideGrid(*this, LeftTrew);
    // A press on the job-number column's arrow opens the ticket.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        // A press counts only on the fstr2 column and within its button area. The row is checked
        // at both ends before valueAt reads it.
        if (!c || c->fieldName().compare(QLatin1String("fstr2"), Qt::CaseInsensitive) != 0
            || !IsXInColumnButton(*DBGridEh1, column, pos.x()))
            return;
        db::Query *q = listQuery();
        if (row >= 0 && row < q->recordCount())
            OpenTicketPreview(q->valueAt(row, q->fieldIndex(QStringLiteral("fstr2"))).toString().trimmed());
    });

    RadioButton1 = new QRadioButton(QStringLiteral("本月单据"), Panel2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("上月单据"), Panel2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("全部单据"), Panel2);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Panel2->setFixedHeight(std::max(TopPanelHeight, 30));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    // clicked is used rather than toggled: toggled would fire twice for one change of choice, once
    // for the button left and once for the one chosen, and load the lines twice.
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3}) {
        top->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this] { radioClick(); });
    }
    top->addStretch();
    // A widget can have only one layout, so the radio buttons go in above the content when the
    // panel already has a box layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);

    CheckBox1 = new QCheckBox(QStringLiteral("全选"), BottomPnl);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // clicked answers the user's press alone; setting the box from code would leave the ticks as
    // they are.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] {
        if (CheckBox1->isChecked())
            DBGridEh1->tickAll();
        else
            DBGridEh1->clearTicks();
    });
    connect(DBGridEh1, &widgets::DataGrid::ticksChanged, this, [this] { ticksChanged(); });
    // The base's refresh button pushes; a refresh button of its own beside it.
    disconnect(sbtn_print, &QToolButton::clicked, actRefresh, &QAction::trigger);
    // The base's print button becomes the push button. Had its connection to actRefresh stayed, a
    // click would run refreshClick as well, which empties m_tickOrder before pushClick can read
    // it.
    SpeedButton2 = sbtn_print;
    SpeedButton2->setText(QStringLiteral("生成订单"));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pushClick(); });
    ExitBtn = new QToolButton(BottomPnl);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setText(QStringLiteral("刷新"));
    // Drops every receiver of the action, the base's own refresh included. This must come before
    // the next connect, which it would otherwise cut too.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { refreshClick(); });
    connect(ExitBtn, &QToolButton::clicked, actRefresh, &QAction::trigger);
    if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout())) {
        row->insertWidget(0, CheckBox1);
        row->insertWidget(1, ExitBtn);
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("删除"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { deleteClick(); });
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the grid's coordinates, while a popup menu needs screen
    // coordinates.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    actSearch->setVisible(false);
    resize(900, 540);
    FormCreate();
}

void TManu_Purchase_ListRepFrm::showEvent(QShowEvent *event)
{
    // The base runs its show once; the kept window chooses its period at every opening.
    TVazozodarir_OperationRptListFrm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not reset the period the user chose.
    if (!event->spontaneous())
        onFormShow();
}

void TManu_Purchase_ListRepFrm::onFormShow()
{
    // Every opening chooses "本月单据"; when it is chosen already the lines loaded stay.
    if (!RadioButton1->isChecked()) {
        // setChecked emits no clicked signal, so the load has to be called by hand.
        RadioButton1->setChecked(true);
        radioClick();
    } else if (m_period < 0) {
        // The button can be checked already while nothing has been loaded; a negative m_period
        // marks that state.
        radioClick();
    }
}

void TManu_Purchase_ListRepFrm::radioClick()
{
    // 0 is this month, 1 last month, 2 all; openLines maps the same codes. With no button checked
    // the result is this month.
    m_period = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    openLines();
}

// The tick list is emptied before the new rows arrive, because its bookmarks point into the old
// result. The tree is rebuilt afterwards, over the lines just loaded. "Month" is counted from
// LoginDate, not from the computer's clock.
void TManu_Purchase_ListRepFrm::openLines()
{
    const purplan::PlanPeriod period = m_period == 1   ? purplan::PlanPeriod::LastMonth
                                       : m_period == 2 ? purplan::PlanPeriod::All
                                                       : purplan::PlanPeriod::ThisMonth;
    const purplan::Statement s = purplan::NeedsStatement(period, LoginDate);
    // A filter chosen in the tree stays on the dataset and so in force over the new lines.
    m_tickOrder.clear();
    OpenSQL(*listQuery(), s.sql, s.params);
    LeftTrew->rebuild();
}

// Unlike openLines this also drops the filter chosen in the tree, so the user sees the whole
// period again. If no statement has been set yet there is nothing to reopen, and the checked radio
// button decides what to load.
void TManu_Purchase_ListRepFrm::refreshClick()
{
    db::Query *q = listQuery();
    m_tickOrder.clear();
    LeftTrew->clearFilter();
    if (q->sql().trimmed().isEmpty()) {
        radioClick();
        return;
    }
    Reopen(*q);
    LeftTrew->rebuild();
}

// Keeps the remembered bookmarks that are still ticked, in their old order, and appends the new
// ones. With 7, 3 remembered and 3, 5, 7 now ticked the result is 7, 3, 5; unticking 7 then leaves
// 3, 5. When several arrive at once, as with "全选", they follow in the grid's order.
void TManu_Purchase_ListRepFrm::ticksChanged()
{
    const QList<qint64> now = DBGridEh1->tickedBookmarks();
    QList<qint64> order;
    for (qint64 b : std::as_const(m_tickOrder))
        if (now.contains(b))
            order.append(b);
    for (qint64 b : now)
        if (!order.contains(b))
            order.append(b);
    m_tickOrder = order;
}

void TManu_Purchase_ListRepFrm::deleteClick()
{
    db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("确定删除吗")))
        return;
    // Works on the focused line, not on the ticked ones, and names it by material and job number.
    // The reopen below makes the old bookmarks useless, hence the emptied tick list.
    purplan::HideNeed(CON(), q->value(QStringLiteral("fstrProductid")).toString().trimmed(),
                      q->value(QStringLiteral("fstr2")).toString().trimmed());
    m_tickOrder.clear();
    Reopen(*q);
    LeftTrew->rebuild();
}

// Checks the supplier's tax rate, starts a new master record in the order window, clears its
// detail, writes one line per ticked need, sums the lines into the master and then shows the
// window. The checks come first so that a refusal leaves the order window untouched. With nothing
// ticked the loop does not run and the order opens without lines.
void TManu_Purchase_ListRepFrm::pushClick()
{
    db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    db::Connection &con = CON();
    // The order is of the focused line's supplier; without a numeric tax rate no order is begun.
    const QString supplier = q->value(QStringLiteral("fstr1")).toString().trimmed();
    const QVariantMap card = purplan::SupplierCard(con, supplier);
    const std::optional<double> taxRate = purplan::TaxRateOf(card.value(QStringLiteral("fstrcwsl")));
    // This tests whether a rate could be read, not its size: a rate of 0 is accepted and the order
    // goes on.
    if (!taxRate) {
        ShowMsg(GetRequiredMsg(QStringLiteral("税率")));
        return;
    }
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(OrderWindow);
    if (!doc)
        return;
    db::DataSet &m = *doc->master();
    db::DataSet &d = *doc->detail();
    // A bill still being edited in that window is left to its own save question: a new one only
    // over a saved bill.
    if (m.isEditing())
        m.cancel();
    m.append();
    // Removes whatever lines the detail still holds. Each deletion moves the rest up, so record 0
    // is the next one until the count reaches 0.
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    m.setValue(QStringLiteral("fstrSupplyID"), supplier);
    docform::ApplyHeldColumns(purplan::SupplierToPlanOrder, card, m);
    m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(card.value(QStringLiteral("fdbl5")).toDouble()));
    m.setValue(QStringLiteral("fdblFkTs"), RoundQty(card.value(QStringLiteral("fdbl4")).toDouble()));
    const QString currency = GetCurrencyCode(card.value(QStringLiteral("fstrhb")).toString());
    double rate = GetExchangeRate(currency);
    // A zero rate would be of no use for converting; 1 carries the amounts over at par.
    if (rate == 0)
        rate = 1;
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    // The title is changed only if the order window's grid has the column; the same holds for the
    // tax column below.
    if (widgets::GridColumn *c = doc->DBGridEh1->columnByField(QStringLiteral("fdblWBMoney")))
        c->setTitle(QStringLiteral("含税总计(%1)").arg(currency));
    if (widgets::GridColumn *c = doc->DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(%1)").arg(currency));

    const purchase::PurchaseLineModel model(purchase::DocKind::Order, AdhesiveMaterialUnit);
    const QString taxGroup = card.value(QStringLiteral("fstrcwtaxgroup")).toString();
    const QString customItem = Option(QStringLiteral("YbszCbm42"));
    // The loop moves the list's cursor from tick to tick; this remembers where the user stood.
    const db::DataSet::Bookmark focused = q->bookmark();
    QList<purchase::PurchaseLine> lines;
    QString memo;
    int order = 0;
    for (qint64 b : std::as_const(m_tickOrder)) {
        if (!q->gotoBookmark(b))
            continue;
        const QString ticket = q->value(QStringLiteral("fstr2")).toString().trimmed();
        const QString id = q->value(QStringLiteral("fstrProductid")).toString().trimmed();
        const QString style = q->value(QStringLiteral("fstrProductStyle")).toString();
        const double count = q->value(QStringLiteral("fdblQty")).toDouble();
        d.append();
        d.setValue(QStringLiteral("fintOrder"), ++order);
        d.setValue(QStringLiteral("fstrProductID"), id);
        d.setValue(QStringLiteral("fstrProductName"), q->value(QStringLiteral("fstrProductName")));
        d.setValue(QStringLiteral("fstrProductStyle"), style);
        // Keeps the style as listed. fstrProductStyle gets the same text just above but is
        // overwritten with conv.style after the conversion.
        d.setValue(QStringLiteral("fstrjclx"), style);
        d.setValue(QStringLiteral("fdbl1"), count);
        d.setValue(QStringLiteral("fstrmlbh"),
                   purplan::CustomItemValue(customItem, ticket, q->value(QStringLiteral("fstrorder")).toString(),
                                            q->value(QStringLiteral("fstrDefine")).toString()));
        d.setValue(QStringLiteral("FstrsrcID"), ticket);
        const purchase::MaterialUnits units = purchase::MaterialUnitsOf(con, id);
        // Without a material record the three unit columns stay unset, yet the line is still
        // written.
        if (units.found) {
            d.setValue(QStringLiteral("fstrjcdw"), units.baseUnit);
            d.setValue(QStringLiteral("fstrProductUnit"), units.purchaseUnit);
            d.setValue(QStringLiteral("fdblkcz"), units.gramWeight);
        }
        d.setValue(QStringLiteral("fdbl5"), count);
        const purplan::Conversion conv = purplan::ConvertUnits(units.baseUnit, style, units.gramWeight, count, AdhesiveMaterialUnit);
        if (conv.stop) {
            // A size with nothing after "*" has no purchase quantity: no order is made of it.
            m.cancel();
            // The cursor stays on the line with the bad size instead of returning to the earlier
            // one, so the user sees which need stopped the order.
            q->gotoBookmark(b);
            ShowMsg(QStringLiteral("规格不正确,不能生成采购订单:") + style.trimmed());
            return;
        }
        d.setValue(QStringLiteral("fstrProductStyle"), conv.style);
        // The conversion reports unit and quantity separately; a column is written only when its
        // part was determined.
        if (conv.unitSet)
            d.setValue(QStringLiteral("fstr5"), conv.countUnit);
        if (conv.quantitySet)
            d.setValue(QStringLiteral("fdblProductQuantity"), conv.quantity);
        purchase::PurchaseLine line;
        line.order = order;
        line.productId = id;
        // An undetermined purchase quantity goes into the money calculation as 0, while the detail
        // column itself stays unset.
        line.quantity = conv.quantitySet ? conv.quantity : 0;
        line.taxRate = *taxRate;
        line.price = GetSupplierPrice(supplier, id);
        line.referencePrice = line.price;
        // Needs quantity, tax rate and price to be set first; the amount, tax and base currency
        // figures written below are taken from the line after this call.
        model.lineMoney(line, rate);
        d.setValue(QStringLiteral("fdblsl"), line.taxRate);
        d.setValue(QStringLiteral("fstrgrrz"), taxGroup);
        d.setValue(QStringLiteral("fdblhsPrice"), line.price);
        d.setValue(QStringLiteral("fdblProductPrice"), line.price);
        // The price includes tax and the rate is in percent: 113 at 13 is divided by 1.13 and
        // gives 100 without tax.
        d.setValue(QStringLiteral("fdblbhsPrice"), line.price / (line.taxRate / 100 + 1));
        d.setValue(QStringLiteral("fdblZkl"), 0.0);
        d.setValue(QStringLiteral("fdblWBMoney"), line.amount);
        d.setValue(QStringLiteral("fdblProductMoney"), line.baseMoney);
        d.setValue(QStringLiteral("fdblslMoney"), line.tax);
        d.setValue(QStringLiteral("fdblslRMBMoney"), line.taxBase);
        // The ticket's product columns are filled only when one is found; a need without one still
        // becomes an order line.
        if (const purchase::TicketProduct product = purchase::TicketFirstProduct(con, ticket); product.found) {
            d.setValue(QStringLiteral("fstrxsdd"), product.customer);
            d.setValue(QStringLiteral("fstrcogm"), product.name);
            d.setValue(QStringLiteral("fstrslx"), product.style);
            d.setValue(QStringLiteral("fstrmbb"), product.quantityWithUnit);
        }
        // Looks the need up with the style from the list, not with the converted one. No result
        // leaves the column unset, which keeps it apart from a need of 0.
        if (const auto need = purchase::TicketNeedQuantity(con, ticket, id, style.trimmed()))
            d.setValue(QStringLiteral("fstrmbgjz"), *need);
        // Each line is posted before the next append, and its money is kept in lines for the
        // totals. A ticket with several ticked materials enters the memo once per line.
        d.post();
        lines.append(line);
        memo += u',' + purplan::TicketMemoEntry(ticket);
    }
    // Puts the list back on the line the user had focused before the loop.
    q->gotoBookmark(focused);
    purchase::DocumentTotals totals;
    totals.rate = rate;
    // The four inputs are read from the master before any result is written. The order matters
    // because fdbl3 is both: the discount rate goes in here and the one sumTotals leaves is stored
    // back below.
    totals.furtherAmount = m.value(QStringLiteral("fdbl2")).toDouble();
    totals.discount = m.value(QStringLiteral("fdbl4")).toDouble();
    totals.discountRate = m.value(QStringLiteral("fdbl3")).toDouble();
    totals.furtherTax = m.value(QStringLiteral("fdblFyS")).toDouble();
    purchase::PurchaseLineModel::sumTotals(lines, totals);
    m.setValue(QStringLiteral("fdbl1"), totals.beforeDiscount);
    m.setValue(QStringLiteral("fdbl5"), totals.taxTotal);
    m.setValue(QStringLiteral("fdbl3"), totals.discountRate);
    m.setValue(QStringLiteral("fdblWbMoney"), totals.total);
    m.setValue(QStringLiteral("fstrMemo"), QStringLiteral("基于工艺单 ") + memo);
    doc->move(pos() + QPoint(20, 20));
    // Opening comes last, so the early returns above bring up no window and the user first sees
    // the order with lines and totals complete.
    OpenRegisteredWindow(OrderWindow);
}

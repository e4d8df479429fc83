/*
 * Shows work rows not yet dispatched and lets the user tick some and confirm them, in a
 * dispatching and an outsourcing variant. Free functions fit a list window with a filter tree, a
 * tick column and a job-ticket column; the constructor applies them after adding its own columns.
 * Pick drives the whole exchange: it stores a confirm handler in the window, opens it, and the
 * confirm button passes the rows and ticks to that handler before closing. The window deletes
 * itself on closing, so results must be taken inside the handler.
 */
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "core/GridHelpers.h"
#include "core/WindowRegistry.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_Dispatching_Rules.h"
#include "production/ProduceFilterTree.h"
#include <QBoxLayout>
#include <QPainter>
#include <QCheckBox>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

using namespace production;

namespace production {

// Puts a splitter at the grid's place in the list's layout and moves the grid into it. The grid's
// index is read before it is removed, because afterwards the place could no longer be found.
void PlaceTreeBesideGrid(TVazozodarir_OperationRptListFrm &list, ProduceFilterTree *tree)
{
    auto *outer = qobject_cast<QBoxLayout *>(list.layout());
    auto *splitter = new QSplitter(Qt::Horizontal, &list);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    const int at = outer ? outer->indexOf(list.DBGridEh1) : -1;
    if (outer && at >= 0) {
        outer->removeWidget(list.DBGridEh1);
        outer->insertWidget(at, splitter, 1);
    }
    // The order fixes the indexes: tree 0, grid 1. The stretch factor below relies on it, so the
    // grid takes the extra width when the window grows.
    splitter->addWidget(tree);
    splitter->addWidget(list.DBGridEh1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 800});
    tree->setRows(list.listQuery());
}

void SetupTicketColumn(TVazozodarir_OperationRptListFrm &list)
{
    // A list without a GZD column gets no text hook, and the click handler below then never finds
    // its column.
    if (widgets::GridColumn *c = list.DBGridEh1->columnByField(QStringLiteral("GZD")))
        c->setTextHook([](int, const QVariant &v) { return TicketDisplayText(v.toString()); });
    widgets::DataGrid *grid = list.DBGridEh1;
    QObject::connect(grid, &widgets::DataGrid::cellPressed, &list, [grid](int row, int column, const QPoint &pos) {
        widgets::GridColumn *c = grid->column(column);
        if (!c || c->fieldName().compare(QLatin1String("GZD"), Qt::CaseInsensitive) != 0)
            return;
        // Only a press on the button part of the cell opens the ticket; elsewhere in the cell it
        // does nothing here.
        if (!IsXInColumnButton(*grid, column, pos.x()))
            return;
        db::DataSet *ds = grid->dataSet();
        // The pressed row can lie outside the data, so it is checked before a value is read.
        if (!ds || row < 0 || row >= ds->recordCount())
            return;
        OpenTicketPreview(ds->valueAt(row, ds->fieldIndex(QStringLiteral("GZD"))).toString().trimmed());
    });
}

// Both hooks recognise the tick column by index 0, not by its name, so it must stay the first
// column. Moving another column there would turn that one into the tick box.
void AddTickColumn(TVazozodarir_OperationRptListFrm &list, const QString &arrowField)
{
    widgets::DataGrid *grid = list.DBGridEh1;
    grid->setIndicatorTicks(false);
    widgets::GridColumn *v = grid->insertColumn(0, QString(), QStringLiteral("V"), 17);
    v->setName(QStringLiteral("TickColumn"));
    grid->setCellDrawHook([grid, arrowField](widgets::DataGrid::CellPaint &cell) {
        if (cell.column == 0) {
            cell.background = Qt::white;
            cell.text.clear();
            // With the text cleared, this paints only the white cell; the box is drawn over it.
            cell.drawDefault();
            QPainter &p = *cell.painter;
            p.save();
            // An 11 by 11 box around the centre: in a cell 17 wide starting at x 0 the centre is
            // 8, so the box covers 3 to 13. drawRect's outline reaches one pixel further than its
            // rectangle, hence the adjustment by -1 below.
            const QRect box(cell.rect.center().x() - 5, cell.rect.center().y() - 5, 11, 11);
            p.setPen(QColor(0x70, 0x70, 0x70));
            p.drawRect(box.adjusted(0, 0, -1, -1));
            if (grid->isTicked(cell.row)) {
                // Switched on only for the slanted tick, after the box, whose straight lines stay
                // sharp without it.
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.6));
                p.drawPolyline(QPolygonF({QPointF(box.left() + 2.5, box.top() + 5.5), QPointF(box.left() + 4.5, box.top() + 8),
                                          QPointF(box.left() + 8.5, box.top() + 2.5)}));
            }
            p.restore();
            return;
        }
        // Drawn first, so that the arrow lies on top of the cell.
        cell.drawDefault();
        if (!arrowField.isEmpty() && cell.gridColumn && cell.gridColumn->fieldName().compare(arrowField, Qt::CaseInsensitive) == 0
            && !cell.text.isEmpty()) {
            // The row arrow where a click opens the job ticket.
            QPainter &p = *cell.painter;
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3A, 0x6E, 0xA5));
            // The middle of the arrow's left edge. A cell at left 100, top 20, height 20 gives
            // (104, 30), and the corners (104, 26), (110, 30) and (104, 34).
            const QPointF o(cell.rect.left() + 4, cell.rect.top() + cell.rect.height() / 2.0);
            p.drawPolygon(QPolygonF({o + QPointF(0, -4), o + QPointF(6, 0), o + QPointF(0, 4)}));
            p.restore();
        }
    });
    // The whole cell toggles the tick, not just the box; a negative row is no data row.
    QObject::connect(grid, &widgets::DataGrid::cellPressed, &list, [grid](int row, int column, const QPoint &) {
        if (column == 0 && row >= 0)
            grid->toggleTick(row);
    });
}

void OpenTicketPreview(const QString &ticket)
{
    const QString preview = QStringLiteral("TManu_WorkBillsViewFrm");
    if (!IsWindowRegistered(preview))
        return;
    QWidget *w = EnsureRegisteredWindow(preview);
    if (!w)
        return;
    // Set before the opening, so the window already has its ticket number when it is shown.
    w->setProperty("JobTicketNo", ticket);
    OpenRegisteredWindow(preview);
}

} // namespace production

// The outsourced flag decides the object name, the column set, the tree's roots and whether print
// and export appear in the menu.
TChoice_ArrangeWorkListingFrm::TChoice_ArrangeWorkListingFrm(bool outsourced, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_outsourced(outsourced)
{
    setObjectName(outsourced ? QStringLiteral("Choice_ArrangeWorkListing2Frm") : QStringLiteral("Choice_ArrangeWorkListing1Frm"));
    setWindowTitle(QStringLiteral("未派工列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setMultiSelect(true);
    // The job-number column scrolls with the others: the tree sits at the grid's left.
    DBGridEh1->setFrozenColumns(0);
    struct Col
    {
        const char *field, *title;
        int width;
        // A hidden column is still added to the grid, so it exists there and can be shown later.
        bool visible;
    };
    const QList<Col> dispatchCols{{"fstrGxName", "工序", 70, true},        {"fstrBjName", "部件", 70, true},
                                  {"fstrMat", "物料信息", 100, true},       {"fstrWlinfo", "瓦楞纸信息", 90, true},
                                  {"fstrMachineName", "机器", 90, true},    {"Fstr1", "规格", 80, true},
                                  {"Fstr2", "备注", 100, true},             {"fdblQty", "数量", 60, true},
                                  {"fdbl1", "派工数", 60, true},            {"fdatStart", "开工日期", 80, false},
                                  {"fdatEnd", "完工日期", 80, false},       {"fdatFinishDate", "交货时间", 80, true},
                                  {"fstrCustomerName", "客户", 120, true},  {"fstrProductNames", "印件信息", 120, true},
                                  {"fstrProductGG", "印件规格", 80, true},  {"GZD", "工单", 80, true},
                                  {"fdatMakeDate", "下单日期", 80, true},   {"fstrMakePerson", "下单人", 60, true}};
    const QList<Col> orderCols{{"GZD", "工单", 80, true},
                               {"fstr3", "手工单号", 70, true},
                               {"fdatFinishDate", "交货时间", 80, true},
                               {"fstrCustomerName", "客户", 120, true},
                               {"fstrProductNames", "印件信息", 120, true},
                               {"fstrBjName", "部件", 70, true},
                               {"fstrGxName", "工序", 70, true},
                               {"fdblQty", "数量", 60, true},
                               {"fstrUnit", "单位", 40, true},
                               {"Fstr1", "工单参考数据", 100, true},
                               {"Fstr2", "工序参考数据", 100, true},
                               {"fdatMakeDate", "下单日期", 80, true},
                               {"fstrMakePerson", "下单人", 60, true},
                               {"fstrMachineName", "机器", 90, false}};
    for (const Col &c : outsourced ? orderCols : dispatchCols) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(c.visible);
        if (QLatin1String(c.field) == QLatin1String("fdblQty") || QLatin1String(c.field) == QLatin1String("fdbl1"))
            col->setFormatMarker(widgets::FormatMarker::Quantity);
    }
    AddTickColumn(*this);
    LeftTrew = new ProduceFilterTree(this);
    LeftTrew->setRoots(UndispatchedListRoots(!outsourced));
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    PlaceTreeBesideGrid(*this, LeftTrew);
    SetupTicketColumn(*this);

    CheckBox1 = new QCheckBox(QStringLiteral("全选"), BottomPnl);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Never shown: the bottom bar's button clicks it in code, which works on a hidden button.
    OkBtn->hide();
    if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout()))
        row->insertWidget(2, CheckBox1);
    // clicked comes from the user's click, not from setChecked, so setting the box in code leaves
    // the ticks alone.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // The button in the refresh position confirms.
    disconnect(sbtn_print, &QToolButton::clicked, actRefresh, &QAction::trigger);
    sbtn_print->setText(QStringLiteral("确定"));
    connect(sbtn_print, &QToolButton::clicked, OkBtn, &QPushButton::click);
    // Its function menu: the column settings, and for the outsourcing list print and export.
    actSearch->setVisible(false);
    actPrint->setVisible(outsourced);
    actOut->setVisible(outsourced);
    resize(900, 560);
    // Comes last, when the columns, tree and buttons exist.
    FormCreate();
}

void TChoice_ArrangeWorkListingFrm::onFormShow()
{
    // Compared after the opening: an unchanged count means that OpenPgInfo caused no rebuild.
    const int built = LeftTrew->rebuilds();
    OpenPgInfo(*listQuery(), m_process, m_outsourced);
    // The opening rebuilds the shown tree; a list left closed still shows its roots.
    if (LeftTrew->rebuilds() == built)
        LeftTrew->rebuild();
}

// Gives bookmarks, not row numbers; they belong to the data set of listQuery().
QList<qint64> TChoice_ArrangeWorkListingFrm::tickedRows() const
{
    return DBGridEh1->tickedBookmarks();
}

// Clearing the box removes all ticks, including those set one by one.
void TChoice_ArrangeWorkListingFrm::CheckBox1Click()
{
    if (CheckBox1->isChecked())
        DBGridEh1->tickAll();
    else
        DBGridEh1->clearTicks();
}

// The handler runs before close(), while the query and the ticks still exist. It is called even
// with nothing ticked, so it must accept an empty list.
void TChoice_ArrangeWorkListingFrm::OkBtnClick()
{
    if (m_confirm)
        m_confirm(*listQuery(), tickedRows());
    // Dropped after one use: a second click cannot confirm again, and no references to Pick's
    // locals remain.
    m_confirm = {};
    setProperty("modalResult", ModalOk);
    close();
}

// True only when the user confirmed; closing the window otherwise leaves confirmed false. A class
// name that yields no window of this type returns false without opening anything.
bool TChoice_ArrangeWorkListingFrm::Pick(const QString &className, const QString &gxName, const ConfirmHandler &confirm)
{
    auto *list = qobject_cast<TChoice_ArrangeWorkListingFrm *>(EnsureRegisteredWindow(className));
    if (!list)
        return false;
    list->setProcess(gxName);
    bool confirmed = false;
    // Captures Pick's locals by reference, so it may run only while Pick is still on the stack;
    // the opening below must not return before the window is closed.
    list->setOnConfirm([&confirmed, &confirm](db::DataSet &rows, const QList<qint64> &ticked) {
        confirmed = true;
        if (confirm)
            confirm(rows, ticked);
    });
    OpenRegisteredWindow(className);
    // Reads the local flag and not the list, which may already be deleted here.
    return confirmed;
}

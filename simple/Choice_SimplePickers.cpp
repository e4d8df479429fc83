/*
 * Provides three picker dialogs on a common base: outsourced ticket rows, ticket materials with
 * their stock, and materials by category. Each constructor sets up its query, columns, tick
 * column, PickerSQL and FindField before calling FormCreate. The choice lives in the grid's ticks;
 * on OK with none set, done ticks the current row before the base class finishes. The trees in the
 * first and third picker narrow the loaded rows through a filter function, not through new SQL.
 * The material picker also takes a SupplierFilter from its caller, which lasts for one showing.
 */
#include "simple/Choice_SimplePickers.h"
#include "simple/Choice_SimplePickers_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/MaterialDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSet>
#include <QTreeWidget>

namespace {

// Registry name of the material card, used to test whether that window is registered as well as to
// open it.
const QString MaterialCard = QStringLiteral("TBaseData_Goods_DocuFrm");

// Gives the object back with its own type, so that creating, naming and assigning fit into one
// expression.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// The first column: a box, ticked while the row is one of the chosen rows. A press on it ticks
// or clears the row.
void addTickColumn(widgets::DataGrid *grid)
{
    grid->setMultiSelect(true);
    // The grid's own tick marks are switched off because the draw hook below paints the box
    // itself.
    grid->setIndicatorTicks(false);
    // Inserted at index 0, which moves the columns already added one to the right. Both lambdas
    // below rely on the box being column 0, so nothing may be inserted before it later.
    widgets::GridColumn *v = grid->insertColumn(0, QString(), QString(), 22);
    v->setName(QStringLiteral("TickColumn"));
    grid->setCellDrawHook([grid](widgets::DataGrid::CellPaint &cell) {
        if (cell.column != 0) {
            cell.drawDefault();
            return;
        }
        // FormColor may hold no valid colour; white then stands in for it.
        cell.background = FormColor.isValid() ? FormColor : QColor(Qt::white);
        cell.text.clear();
        // The empty cell is drawn first and the box on top of it; in the other order the
        // background would cover the box.
        cell.drawDefault();
        QPainter &p = *cell.painter;
        // The painter belongs to the grid's drawing, so the pen, brush and antialiasing set here
        // are undone by restore before other cells use it.
        p.save();
        // A square of 13 by 13 around the cell's centre, reaching 6 to each side. An outline drawn
        // with a one-pixel pen covers one pixel more than its rectangle, so drawRect gets 12 by 12
        // to stay within the box.
        const QRect box(cell.rect.center().x() - 6, cell.rect.center().y() - 6, 13, 13);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(Qt::white);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        if (grid->isTicked(cell.row)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.8));
            p.drawPolyline(QPolygonF({QPointF(box.left() + 3, box.top() + 6.5), QPointF(box.left() + 5.5, box.top() + 9.5),
                                      QPointF(box.left() + 10, box.top() + 3)}));
        }
        p.restore();
    });
    // The grid is also the context object, so the connection ends with it. Presses with a negative
    // row are ignored.
    QObject::connect(grid, &widgets::DataGrid::cellPressed, grid, [grid](int row, int column, const QPoint &) {
        if (column == 0 && row >= 0)
            grid->toggleTick(row);
    });
}

// OK with nothing ticked takes the row the user stands on.
void tickCurrentWhenNone(TVazozodarir_FormatSelFrm &picker)
{
    const db::DataSet *ds = picker.dataSet();
    // Ticks the user has set are left alone. With a closed or empty dataset, or no current row,
    // nothing is ticked and OK goes on with an empty choice.
    if (picker.SelGrd->tickedCount() == 0 && ds && ds->isActive() && !ds->isEmpty() && ds->currentRow() >= 0)
        picker.SelGrd->setTicked(ds->currentRow(), true);
}

// Reads by row number, so a caller can scan the rows without navigating the dataset. A field the
// result lacks reads as empty text, which rebuildTree then skips.
QString text(const db::DataSet &ds, int row, const QString &field)
{
    const int idx = ds.fieldIndex(field);
    return idx < 0 ? QString() : ds.valueAt(row, idx).toString().trimmed();
}

// Keeps the rows whose trimmed field equals value, so value must come in already trimmed. A row
// without the field is dropped. Both strings are captured by copy because the dataset holds the
// function after this call returns.
void filterBy(db::DataSet &ds, const QString &field, const QString &value)
{
    ds.setFilterFunction([field, value](const db::DataSet &row) {
        const db::Field *f = row.fieldByName(field);
        return f && f->asString().trimmed() == value;
    });
    ds.setFiltered(true);
}

} // namespace

// ---------------------------------------------------------------- 工单发外

TChoice_Printing1Frm::TChoice_Printing1Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_Printing1Frm"));
    setWindowTitle(QStringLiteral("工单发外"));
    resize(900, 520);
    SelQry = named(new db::Query(this), "SelQry");
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("fstrBjName"), QStringLiteral("部件"), 90);
    SelGrd->addColumn(QStringLiteral("fstrgxname"), QStringLiteral("工序名称"), 90);
    SelGrd->addColumn(QStringLiteral("fstrgxmemo"), QStringLiteral("具体要求"), 140);
    SelGrd->addColumn(QStringLiteral("fstr1"), QStringLiteral("工单号"), 100);
    SelGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("印件名称"), 140);
    SelGrd->addColumn(QStringLiteral("fstr9"), QStringLiteral("规格"), 80);
    SelGrd->addColumn(QStringLiteral("fstr5"), QStringLiteral("数量"), 70);
    addTickColumn(SelGrd);
    // Outsourced post-press rows that no audited order has taken yet, each once: with the ticket
    // line of its part, or the ticket's first line when no line names that part.
    PickerSQL = simplepickers::UnorderedOutsourcedRowsSql();
    FindField = QStringLiteral("fstr1");
    Label1->setText(QStringLiteral("单号查找"));
    NewBtn->setText(QStringLiteral("显示全部"));

    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(170);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
        auto *middle = new QHBoxLayout;
        middle->setContentsMargins(0, 0, 0, 0);
        middle->setSpacing(0);
        // The position is read before the grid is taken out, since indexOf would give -1
        // afterwards. The tree and the grid then go back into the same place side by side.
        const int at = outer->indexOf(SelGrd);
        outer->removeWidget(SelGrd);
        middle->addWidget(TreeView1);
        middle->addWidget(SelGrd, 1);
        outer->insertLayout(at, middle, 1);
    }
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeClick(item); });
    // In this picker NewBtn is labelled as the show-all button, so a click lifts the tree filter
    // instead of adding anything.
    connect(NewBtn, &QPushButton::clicked, this, [this] { FilterOffClick(); });
    FormCreate();
}

void TChoice_Printing1Frm::onFormShow()
{
    // Rebuilding at each showing keeps the nodes in step with the rows loaded at that time.
    rebuildTree();
}

void TChoice_Printing1Frm::rebuildTree()
{
    TreeView1->clear();
    auto *byProcess = new QTreeWidgetItem(TreeView1, {QStringLiteral("按工序过滤")});
    auto *byTicket = new QTreeWidgetItem(TreeView1, {QStringLiteral("按工艺单号过滤")});
    // Each root carries the name of the field its children filter on, and TreeClick reads it from
    // the clicked node's parent. A further grouping needs a root with its own field name here.
    byProcess->setData(0, Qt::UserRole, QStringLiteral("fstrgxname"));
    byTicket->setData(0, Qt::UserRole, QStringLiteral("fstr1"));
    // While the query is closed the two roots stand alone without children.
    if (!SelQry->isActive())
        return;
    // The rows come sorted by process; each value once under its root.
    QSet<QString> processes, tickets;
    for (int r = 0; r < SelQry->recordCount(); ++r) {
        const QString gx = text(*SelQry, r, QStringLiteral("fstrgxname"));
        const QString no = text(*SelQry, r, QStringLiteral("fstr1"));
        // Rows A/T1, A/T2 and B/T1 give the process nodes A and B and the ticket nodes T1 and T2.
        // Blank values get no node.
        if (!gx.isEmpty() && !processes.contains(gx)) {
            processes.insert(gx);
            new QTreeWidgetItem(byProcess, {gx});
        }
        if (!no.isEmpty() && !tickets.contains(no)) {
            tickets.insert(no);
            new QTreeWidgetItem(byTicket, {no});
        }
    }
    TreeView1->expandAll();
}

void TChoice_Printing1Frm::TreeClick(QTreeWidgetItem *item)
{
    // A root has no parent and so no value to filter by; clicking one leaves the present filter as
    // it is.
    if (!item || !item->parent() || !SelQry->isActive())
        return;
    // A click on T1 below the ticket root keeps the rows whose fstr1 is T1.
    filterBy(*SelQry, item->parent()->data(0, Qt::UserRole).toString(), item->text(0).trimmed());
}

void TChoice_Printing1Frm::FilterOffClick()
{
    if (SelQry->isActive())
        SelQry->setFiltered(false);
}

void TChoice_Printing1Frm::done(int result)
{
    // The tick has to be set before the base class ends the dialog with the accepted result; a
    // cancelled dialog gets no extra tick.
    if (result == Accepted)
        tickCurrentWhenNone(*this);
    TVazozodarir_FormatSelFrm::done(result);
}

// ---------------------------------------------------------------- 工单材料

TChoice_PrintingFrm::TChoice_PrintingFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_PrintingFrm"));
    setWindowTitle(QStringLiteral("工单材料"));
    resize(760, 480);
    SelQry = named(new db::Query(this), "SelQry");
    SelSrc->setDataSet(SelQry);
    // These two calculated fields are filled row by row in the CalcFields handler, from the row's
    // own size and the stock map.
    SelQry->addField(QStringLiteral("fstrmatStyle"), QMetaType::QString, db::Field::Kind::Calculated);
    SelQry->addField(QStringLiteral("fdblKCQuantity"), QMetaType::Double, db::Field::Kind::Calculated);
    // The stock of every material and size is read once per opening, before the rows are shown.
    SelQry->on(db::DataSet::Event::BeforeOpen, [this](db::DataSet &) { readStock(); });
    SelQry->on(db::DataSet::Event::CalcFields, [this](db::DataSet &d) {
        // A width of 889 and a length of 1194 give the size text 889*1194. The same text is shown
        // in the grid and forms the second half of the stock key.
        const QString size = d.value(QStringLiteral("FstrMatWidth")).toString().trimmed() + QLatin1Char('*')
                           + d.value(QStringLiteral("FstrMatLength")).toString().trimmed();
        d.setValue(QStringLiteral("fstrmatStyle"), size);
        const QString id = d.value(QStringLiteral("fstrMatID")).toString().trimmed();
        // A material and size without a stock entry shows 0. The lookup compares exact text, so a
        // hit needs the stock query to deliver its size in the same width*length form.
        d.setValue(QStringLiteral("fdblKCQuantity"), m_stock.value(id + QLatin1Char('\n') + size, 0.0));
    });
    SelGrd->addColumn(QStringLiteral("GZD"), QStringLiteral("工单"), 100);
    SelGrd->addColumn(QStringLiteral("fstrmatID"), QStringLiteral("材料编号"), 90);
    SelGrd->addColumn(QStringLiteral("fstrmatName"), QStringLiteral("材料名称"), 160);
    SelGrd->addColumn(QStringLiteral("fstrmatStyle"), QStringLiteral("规格"), 100);
    SelGrd->addColumn(QStringLiteral("fdblmatQty"), QStringLiteral("材料数量"), 80);
    SelGrd->addColumn(QStringLiteral("fdblKCQuantity"), QStringLiteral("库存数量"), 80);
    addTickColumn(SelGrd);
    PickerSQL = simplepickers::TicketLinesSql();
    FindField = QStringLiteral("GZD");
    NewBtn->setVisible(false);
    FormCreate();
}

void TChoice_PrintingFrm::readStock()
{
    // Emptied first, so that a pair gone from stock since the last opening does not keep its old
    // quantity.
    m_stock.clear();
    // The columns are used by position: material, size, quantity. The line break between material
    // and size keeps keys apart: without it, A1 with 2*3 and A with 12*3 would both become A12*3.
    // The CalcFields handler must build its key in the same way.
    auto r = CON().exec(simplepickers::MaterialStockSql());
    while (r.next())
        m_stock.insert(r.value(0).toString().trimmed() + QLatin1Char('\n') + r.value(1).toString().trimmed(),
                       r.value(2).toDouble());
}

void TChoice_PrintingFrm::onFormShow()
{
    NewBtn->setVisible(false);
}

void TChoice_PrintingFrm::done(int result)
{
    if (result == Accepted)
        tickCurrentWhenNone(*this);
    TVazozodarir_FormatSelFrm::done(result);
}

// ---------------------------------------------------------------- 选择物料

TChoice_SelProductMultFrm::TChoice_SelProductMultFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_SelProductMultFrm"));
    setWindowTitle(QStringLiteral("选择物料"));
    resize(640, 520);
    SelProductQry = named(new db::Query(this), "SelProductQry");
    SelSrc->setDataSet(SelProductQry);
    SelGrd->addColumn(QStringLiteral("PICARR"), QStringLiteral(" "), 20);
    SelGrd->addColumn(QStringLiteral("fstrproductid"), QStringLiteral("物料代码"), 100);
    SelGrd->addColumn(QStringLiteral("fstrproductname"), QStringLiteral("物料名称"), 240);
    addTickColumn(SelGrd);
    FindField = QStringLiteral("fstrProductName");
    Label1->setText(QStringLiteral("物料名称"));

    CheckBox1 = named(new QCheckBox(QStringLiteral("显示全部物料"), Panel1), "CheckBox1");
    CheckBox1->setVisible(false);
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout()))
        row->addWidget(CheckBox1);
    // Connected to clicked, which setChecked does not emit, so clearing the box in showEvent does
    // not run the query through ShowAllChange.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { ShowAllChange(); });

    // Left of the list: the categories with their editor and the new-material popup.
    SortPnl = named(new QFrame(this), "SortPnl");
    auto *sortBox = new QVBoxLayout(SortPnl);
    sortBox->setContentsMargins(0, 0, 0, 0);
    ZolmDBTree1 = named(new QTreeWidget(SortPnl), "ZolmDBTree1");
    ZolmDBTree1->setHeaderHidden(true);
    SortBtn = named(new QPushButton(QStringLiteral("设置分类信息"), SortPnl), "SortBtn");
    // Keeps Enter in the dialog from pressing this button as an automatic default.
    SortBtn->setAutoDefault(false);
    sortBox->addWidget(ZolmDBTree1, 1);
    sortBox->addWidget(SortBtn);
    SortPnl->setFixedWidth(170);
    AddMaterialItm = new QAction(QStringLiteral("增加物料"), ZolmDBTree1);
    AddMaterialItm->setObjectName(QStringLiteral("AddMaterialItm"));
    // With this policy the tree shows its own actions as the right-click menu, so no menu handler
    // is needed.
    ZolmDBTree1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ZolmDBTree1->addAction(AddMaterialItm);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout())) {
        auto *middle = new QHBoxLayout;
        middle->setContentsMargins(0, 0, 0, 0);
        middle->setSpacing(0);
        const int at = outer->indexOf(SelGrd);
        outer->removeWidget(SelGrd);
        middle->addWidget(SortPnl);
        middle->addWidget(SelGrd, 1);
        outer->insertLayout(at, middle, 1);
    }
    connect(ZolmDBTree1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeClick(item); });
    connect(SortBtn, &QPushButton::clicked, this, [this] { SortBtnClick(); });
    connect(AddMaterialItm, &QAction::triggered, this, [this] { NewBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    // The arrow picture opens the material's card; other cells only move.
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        // The tick column has shifted the indexes by one, so the arrow cell is recognised by its
        // field name instead of its number.
        widgets::GridColumn *c = SelGrd->column(column);
        if (row < 0 || !c || c->fieldName().compare(QLatin1String("PICARR"), Qt::CaseInsensitive) != 0)
            return;
        // The column is 20 wide, but a press counts only up to 17 from its left edge.
        if (pos.x() - SelGrd->columnLeft(column) <= 17) {
            // ArrowClick reads the current record, so the dataset must stand on the pressed row
            // first.
            SelProductQry->moveTo(row);
            ArrowClick();
        }
    });

    // Placed after CheckBox1 is created, because applyListSql reads the box when a supplier is
    // set, and before FormCreate so that PickerSQL is filled by then.
    applyListSql();
    // This visibility has a second use: NewBtnClick presets a category only while the panel is
    // visible.
    SortPnl->setVisible(OptionOn(QStringLiteral("YbszCbm14")));
    loadTree();
    // Without a main window there is no action state to ask, and the button is then shown.
    NewBtn->setVisible(!MainWindow() || MainActionEnabled(QStringLiteral("Base_GoodsAct")));
    FormCreate();
}

void TChoice_SelProductMultFrm::applyListSql()
{
    // Cleared first, so that the full list is not opened with a sid left over from the supplier's
    // list. The supplier is passed as a parameter and never joined into the statement. An empty
    // SupplierFilter or a ticked box leads to the full list.
    PickerParams.clear();
    if (!SupplierFilter.isEmpty() && !CheckBox1->isChecked()) {
        PickerSQL = simplepickers::MaterialsOfSupplierSql();
        PickerParams.insert(QStringLiteral("sid"), SupplierFilter);
    } else {
        PickerSQL = simplepickers::MaterialsSql();
    }
}

void TChoice_SelProductMultFrm::loadTree()
{
    ZolmDBTree1->clear();
    // Codes grow by two characters a level: a node's parent is its code less the last two.
    QHash<QString, QTreeWidgetItem *> byCode;
    auto r = CON().exec(simplepickers::MaterialSortsSql());
    while (r.next()) {
        const QString code = r.value(0).toString().trimmed();
        // Code 010203 looks for 0102, while a code of one or two characters becomes a root. The
        // parent must already be in byCode, so the query has to deliver parents before their
        // children; a node whose parent is not found goes to the top level.
        QTreeWidgetItem *parent = code.size() > 2 ? byCode.value(code.left(code.size() - 2)) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ZolmDBTree1);
        item->setText(0, code + QLatin1Char('|') + r.value(1).toString().trimmed());
        item->setData(0, Qt::UserRole, code);
        // The name is also kept by itself, because the visible text joins code and name with a
        // bar. NewBtnClick writes both parts into the new material.
        item->setData(0, Qt::UserRole + 1, r.value(1).toString().trimmed());
        byCode.insert(code, item);
    }
    QPalette p = ZolmDBTree1->palette();
    p.setColor(QPalette::Base, FormColor);
    ZolmDBTree1->setPalette(p);
}

void TChoice_SelProductMultFrm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The box and the statement are then left as the user had them.
    if (!event->spontaneous()) {
        // The list follows the supplier the caller set; the box starts clear each time.
        CheckBox1->setChecked(false);
        // Runs before the base class handles the event, so PickerSQL already matches the caller's
        // supplier by then. Clearing the box has to come first, since a ticked box would select
        // the full list.
        applyListSql();
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_SelProductMultFrm::onFormShow()
{
    // The show-all box matters only when a supplier narrows the list; otherwise both of its states
    // give the same statement.
    CheckBox1->setVisible(!SupplierFilter.isEmpty());
    BtnOk->setProperty("Tag", 0);
    // Adding needs a registered card window and, where there is a main window, its enabled add
    // action. The popup entry takes over the button's state, so both ways in agree.
    NewBtn->setEnabled(IsWindowRegistered(MaterialCard) && (!MainWindow() || MainActionEnabled(QStringLiteral("Product_AddAct"))));
    AddMaterialItm->setEnabled(NewBtn->isEnabled());
}

void TChoice_SelProductMultFrm::ShowAllChange()
{
    // Must come before OpenSQL, because it sets the statement and the parameters that are opened
    // there.
    applyListSql();
    OpenSQL(*SelProductQry, PickerSQL, PickerParams);
}

void TChoice_SelProductMultFrm::TreeClick(QTreeWidgetItem *item)
{
    if (!item || !SelProductQry->isActive())
        return;
    // Codes nest by prefix, so the node 01 also keeps materials filed under 0102 or 010203. A
    // click on a root therefore covers its whole branch.
    const QString code = item->data(0, Qt::UserRole).toString();
    SelProductQry->setFilterFunction([code](const db::DataSet &row) {
        return row.fieldByName(QStringLiteral("fstrParentProduct"))->asString().trimmed().startsWith(code);
    });
    SelProductQry->setFiltered(true);
}

void TChoice_SelProductMultFrm::SortBtnClick()
{
    ShowInfoSetForm(QStringLiteral("ProductSort"), QStringLiteral("物料分类"), QStringLiteral("名称"),
                    QStringLiteral("ProductSortName"), {}, {}, QStringLiteral("Productsortid"), 6);
    // The categories are read again so that changes made in the editor show in the tree.
    loadTree();
}

// Serves the button and the popup entry alike. The card is fetched and told to start a new record,
// the selected category is filled in, and only then is the card opened. Afterwards the list is
// queried again and the former row looked up.
void TChoice_SelProductMultFrm::NewBtnClick()
{
    if (!NewBtn->isEnabled() || !IsWindowRegistered(MaterialCard))
        return;
    // The row is remembered by its ID, as a position would no longer fit once the new query brings
    // other rows. An empty or closed list gives an empty ID, and the lookup at the end is skipped.
    const QString current = SelProductQry->isActive() && !SelProductQry->isEmpty()
                                ? SelProductQry->value(QStringLiteral("fstrProductID")).toString()
                                : QString();
    QWidget *card = EnsureRegisteredWindow(MaterialCard);
    if (!card)
        return;
    // Called by name through Qt's meta-object system, so the card's class need not be known here.
    // Renaming appendMaterial in the card would not fail at compile time.
    QMetaObject::invokeMethod(card, "appendMaterial");
    // The new material belongs to the category selected in the tree.
    if (const QTreeWidgetItem *node = ZolmDBTree1->currentItem(); node && SortPnl->isVisible()) {
        db::Query *ds = materials::MaterialDataSet();
        // When no record is being edited the category is not written, so an existing material
        // cannot be moved to another category by this step.
        if (ds->isEditing()) {
            ds->setValue(QStringLiteral("fstrParentProduct"), node->data(0, Qt::UserRole));
            ds->setValue(QStringLiteral("fstrparentproductname"), node->data(0, Qt::UserRole + 1));
        }
    }
    OpenRegisteredWindow(MaterialCard);
    Reopen(*SelProductQry);
    if (!current.isEmpty())
        SelProductQry->locate(QStringLiteral("fstrProductID"), current);
}

void TChoice_SelProductMultFrm::ArrowClick()
{
    if (!IsWindowRegistered(MaterialCard) || !SelProductQry->isActive() || SelProductQry->isEmpty())
        return;
    const QString id = SelProductQry->value(QStringLiteral("fstrProductID")).toString();
    // The card is sent to the material before it is opened, so it comes up on the pressed row's
    // record. The slot name is again resolved at run time and must match the card's, including the
    // QString argument.
    if (QWidget *card = EnsureRegisteredWindow(MaterialCard))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(MaterialCard);
}

void TChoice_SelProductMultFrm::done(int result)
{
    if (result == Accepted)
        tickCurrentWhenNone(*this);
    // Cleared after OK and after cancel alike. If it stayed, the next caller that sets no supplier
    // would get this one's list, so a caller must set it before each showing.
    SupplierFilter.clear();
    TVazozodarir_FormatSelFrm::done(result);
}

// The strings are the keys under which other code asks the registry for these pickers. The
// functions passed along create a dialog only when they are called.
void RegisterSimplePickers()
{
    RegisterWindow(QStringLiteral("TChoice_Printing1Frm"), WindowKind::Picker, [] { return new TChoice_Printing1Frm; });
    RegisterWindow(QStringLiteral("TChoice_PrintingFrm"), WindowKind::Picker, [] { return new TChoice_PrintingFrm; });
    RegisterWindow(QStringLiteral("TChoice_SelProductMultFrm"), WindowKind::Picker,
                   [] { return new TChoice_SelProductMultFrm; });
}

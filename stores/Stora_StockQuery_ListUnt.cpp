/*
 * Shows stock in four list windows: finished goods, materials, the movement journal of one stock
 * row and the in/out balance. Each constructor lays out columns, hooks and footers and ends with
 * FormCreate. Three of them build their statement only in onFormShow, because the conditions are
 * set between construction and showing; the journal gets its statement through Load, which the
 * material list calls with its current row before showing it. Presses on cells lead on to the
 * price history, the material card, the journal or the source bill. These steps read the query's
 * current row, not the row number the press reports.
 */
#include "stores/Stora_StockQuery_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_SelCusUnt.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Market_CustomerPrice.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

using widgets::FooterKind;

namespace {
// The simple edition's "库存调整": opens the opening-stock window registered under window with the
// current row of the list, when the program offers that window.
void addAdjustButton(TVazozodarir_OperationRptListFrm *list, const char *window)
{
    // Turned into a QString so that the click handler, which runs long after this call, holds its
    // own copy.
    const QString name = QLatin1String(window);
    if (!IsSimpleEdition() || !IsWindowRegistered(name))
        return;
    QToolButton *b = listform::ListButton(list->BottomPnl, "AdjustBtn", QStringLiteral("库存调整"));
    // The button goes directly in front of the refresh button. Should that button not be in this
    // row, indexOf gives -1 and insertWidget appends at the end; a panel whose layout is no
    // QHBoxLayout leaves the new button where ListButton put it.
    if (auto *row = qobject_cast<QHBoxLayout *>(list->BottomPnl->layout()))
        row->insertWidget(row->indexOf(list->RefreshBtn), b);
    QObject::connect(b, &QToolButton::clicked, list, [list, name] {
        db::Query *q = list->listQuery();
        if (!q || !q->isActive() || q->isEmpty())
            return;
        QVariantMap values;
        // The whole row goes over as name and value pairs, so the receiver picks the fields it
        // needs. Keys keep the spelling of the query's fields and QVariantMap compares them with
        // case.
        for (int i = 0; i < q->fieldCount(); ++i)
            values.insert(q->field(i)->name(), q->valueAt(q->currentRow(), i));
        QWidget *w = EnsureRegisteredWindow(name);
        // The method is found by name at run time: the window must offer an invokable fillFrom
        // taking one QVariantMap, otherwise invokeMethod answers false and nothing opens. The
        // direct connection has the window filled before it is shown modally.
        if (!w || !QMetaObject::invokeMethod(w, "fillFrom", Qt::DirectConnection, Q_ARG(QVariantMap, values)))
            return;
        DialogService::current().execModal(w);
    });
}

// One column as the constructors list it. The field is plain Latin-1 and the title UTF-8, which is
// why addColumns converts the two differently; mixing them up would garble the Chinese titles.
struct Col
{
    const char *field, *title;
    int width;
};

void addColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols)
{
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
}

// A field without a column is skipped silently, so a misspelt name shows up as a missing total and
// not as a crash.
void sumFooters(widgets::DataGrid *grid, std::initializer_list<const char *> fields)
{
    for (const char *f : fields)
        if (widgets::GridColumn *c = grid->columnByField(QLatin1String(f)))
            c->setFooterKind(FooterKind::Sum);
}

// Reads the row given by index, as the text hooks need while other rows than the current one are
// drawn. A field the query lacks gives empty text.
QString rowText(const db::DataSet &ds, int row, const QString &field)
{
    const int fi = ds.fieldIndex(field);
    return fi < 0 ? QString() : ds.valueAt(row, fi).toString().trimmed();
}

// A missing field, an empty list and a null value all come back as empty text, so callers need a
// single isEmpty test before they use a code.
QString current(const db::DataSet &ds, const char *field)
{
    const int fi = ds.fieldIndex(QLatin1String(field));
    return fi < 0 || ds.isEmpty() ? QString() : ds.value(QLatin1String(field)).toString().trimmed();
}

// Each quantity column shows its value with the unit the row names in unitField.
void unitColumns(TVazozodarir_OperationRptListFrm *list, const QStringList &fields, const QString &unitField,
                 bool blankZero)
{
    for (const QString &f : fields)
        if (widgets::GridColumn *c = list->DBGridEh1->columnByField(f)) {
            // The query is asked for at each call and the unit is read from the row being drawn,
            // so neighbouring rows can show different units in one column: "张" in one, "卷" in the
            // next.
            c->setTextHook([list, unitField, blankZero](int row, const QVariant &v) {
                db::Query *q = list->listQuery();
                return stockui::QtyWithUnit(v, q ? rowText(*q, row, unitField) : QString(), blankZero);
            });
            c->setQuantityHook(unitField);
        }
}

void placeFilterTree(TVazozodarir_OperationRptListFrm *list, production::ProduceFilterTree *&tree,
                     const QString &sortColumn, const QList<production::FilterRoot> &roots)
{
    // The tree is stored through the reference in the form's own member, because onFormShow later
    // rebuilds it from there without a null test.
    tree = new production::ProduceFilterTree(list);
    tree->setObjectName(QStringLiteral("LeftTrew"));
    tree->setSortColumn(sortColumn);
    tree->setRoots(roots);
    production::PlaceFilterTree(*list, list->DBGridEh1, tree);
    tree->setRows(list->listQuery());
    // A refresh also drops the choice made in the tree, so the list is not left narrowed by it.
    QObject::connect(list->actRefresh, &QAction::triggered, tree, &production::ProduceFilterTree::clearFilter);
}

// "筛选" becomes the name search.
void nameSearchInsteadOfFilter(TVazozodarir_OperationRptListFrm *list)
{
    // Cuts every connection from this action to the list first; otherwise one click would run the
    // list's own filter as well as the name search.
    QObject::disconnect(list->actSearch, &QAction::triggered, list, nullptr);
    QObject::connect(list->actSearch, &QAction::triggered, list, [list] { StockNameSearch(*list); });
}
} // namespace

namespace stockui {

void DrawArrowCells(widgets::DataGrid *grid, const QStringList &fields)
{
    // The text starts after the arrow: the width fit counts the arrow's room too.
    for (const QString &f : fields)
        if (widgets::GridColumn *c = grid->columnByField(f))
            c->setTextIndent(widgets::RowArrowRoom());
    // One hook serves all the given fields. Names are compared without case here and in OnArrow,
    // as the lists spell the same field in different ways.
    grid->setCellDrawHook([grid, fields](widgets::DataGrid::CellPaint &cell) {
        // An empty cell (the journal's opening row has no bill) gets no arrow: nothing opens there.
        const bool arrow = cell.gridColumn && fields.contains(cell.gridColumn->fieldName(), Qt::CaseInsensitive)
                        && !cell.text.isEmpty();
        if (!arrow) {
            cell.drawDefault();
            return;
        }
        // The cell is drawn first and the arrow on top, since the default drawing could cover it.
        // The arrow stands one pixel in from the left edge and is centred vertically: with the
        // cell's centre at y 30 and an image 12 high, its top is at 24.
        cell.drawDefault();
        const QImage img = widgets::RowArrowImage();
        cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
        Q_UNUSED(grid);
    });
}

// Takes the column index and the x that cellPressed reports. The field is tested as well as the
// position, so a list with two arrow columns can ask for each in turn and at most one answers
// true.
bool OnArrow(const widgets::DataGrid &grid, const QString &field, int column, int x)
{
    const widgets::GridColumn *c = grid.column(column);
    return c && c->fieldName().compare(field, Qt::CaseInsensitive) == 0 && IsXInColumnButton(grid, column, x);
}

void OpenMaterialCard(const QString &materialId)
{
    const QString card = QStringLiteral("TBaseData_Goods_DocuFrm");
    if (materialId.isEmpty() || !IsWindowRegistered(card))
        return;
    // The material is handed over before the card is opened, by a method looked up by name. The
    // result is not tested: the card opens whether or not it took the material.
    if (QWidget *w = EnsureRegisteredWindow(card))
        QMetaObject::invokeMethod(w, "locateMaterial", Q_ARG(QString, materialId));
    OpenRegisteredWindow(card);
}

QHBoxLayout *TopRow(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 6, 12, 0);
    // The row becomes the first item of the panel's box layout, or the panel's own layout when it
    // has no box layout. Either way the panel's layout owns it and callers only fill it.
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->insertLayout(0, row);
    else
        panel->setLayout(row);
    return row;
}

QString QtyWithUnit(const QVariant &value, const QString &unit, bool blankZero)
{
    // Null and blank stay empty, so a cell without a value is not shown as zero. Text that is no
    // number counts as 0 from here on.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    const double x = value.toDouble();
    // With blankZero a 0 shows nothing; without it the 0 appears with its unit.
    if (blankZero && x == 0)
        return {};
    // The space is added even for an empty unit, so a caller that passes none has to trim the
    // result.
    return QuantityText(x) + u' ' + unit;
}

} // namespace stockui

void StockNameSearch(TVazozodarir_OperationRptListFrm &list)
{
    db::Query *q = list.listQuery();
    QString name;
    // When the question is not confirmed, the filter stays as it was.
    if (!q || !TSyst_SelCusFrm::Ask(QStringLiteral("请输入名称"), name))
        return;
    // Confirming an empty name is the way back to the full list.
    if (name.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    // The filter outlives this call and therefore holds its own copy of the name. It works on the
    // rows of the query and leaves ListSQL alone; the name may stand anywhere in the product name,
    // in either case, and a row without that field is filtered out.
    q->setFilterFunction([name](const db::DataSet &row) {
        const db::Field *field = row.findField(QStringLiteral("fstrProductName"));
        return field && field->asString().contains(name, Qt::CaseInsensitive);
    });
    q->setFiltered(true);
}

// ---- finished-goods stock ----

TStora_ProductStorage_ListRepFrm::TStora_ProductStorage_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Stora_ProductStorage_ListRepFrm"));
    setWindowTitle(QStringLiteral("成品库存查询"));
    DBGridEh1->setReadOnly(true);
    OpenOnShow = false; // the conditions arrive after construction: onFormShow opens the list
    // The editions show the balance from different fields: the simple one from qmjs with a total
    // and the days in stock, the full one from qmsl with the custom item. ScrapClick reads qmsl
    // and is offered in the full edition only.
    const bool simple = IsSimpleEdition();
    addColumns(DBGridEh1, {{"ROWNO", "#", 30},
                           {"fstrCustomerName", "客户名称", 150},
                           {"fstrproductid", "印件编号", 100},
                           {"fstrproductNAME", "印件名称", 160},
                           {"fstrproductstyle", "规格", 90}});
    if (simple) {
        addColumns(DBGridEh1, {{"qmjs", "数量", 80}, {"fstrProductUnit", "单位", 50}, {"fdbl1", "存放天数", 70}});
        sumFooters(DBGridEh1, {"qmjs"});
    } else {
        addColumns(DBGridEh1, {{"fstrdefine", "自定义项", 90}, {"qmsl", "数量", 80}, {"fstrProductUnit", "单位", 50}});
        // Used without a null test because the column was added just above; renaming the field
        // means changing both places.
        DBGridEh1->columnByField(QStringLiteral("qmsl"))->setFormatMarker(widgets::FormatMarker::Quantity);
        stockui::DrawArrowCells(DBGridEh1, {QStringLiteral("fstrproductid")});
    }
    placeFilterTree(this, LeftTrew, QStringLiteral("fstrCustomerName"),
                    {production::ValueRoot(QStringLiteral("按客户过滤"), QStringLiteral("fstrCustomerName")),
                     production::ValueRoot(QStringLiteral("按物料名称过滤"), QStringLiteral("fstrproductNAME"))});
    nameSearchInsteadOfFilter(this);
    if (!simple) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        N1 = PopupMenu1->addAction(QStringLiteral("成品报废"));
        N1->setObjectName(QStringLiteral("N1"));
        DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
        connect(N1, &QAction::triggered, this, [this] { ScrapClick(); });
        // The customer's delivery prices of the item, from the arrow of its code.
        connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &pos) {
            // The signal comes for a press on any cell, so only one on the arrow of the item code
            // goes on. The values come from the query's current row, which relies on the grid
            // having moved there before the signal arrives.
            db::Query *q = listQuery();
            if (!q || q->isEmpty() || !stockui::OnArrow(*DBGridEh1, QStringLiteral("fstrproductid"), column, pos.x()))
                return;
            const QString item = current(*q, "fstrproductid");
            if (item.isEmpty())
                return;
            ShowCustomerPriceHistory(this, current(*q, "fstrcustomerid"), item,
                                     TMarket_CustomerPrice_ListRepFrm::Source::Deliveries, current(*q, "fstrproductNAME"));
        });
    }
    addAdjustButton(this, "TStora_MatProductQtyCheckFrm");
    FormCreate();
}

// The second condition depends on the edition: the product name in the simple one, the product
// code in the full one. A caller has to fill the one that belongs to its edition, as the other is
// not read.
void TStora_ProductStorage_ListRepFrm::onFormShow()
{
    // Shown once per opening: the conditions are in place now.
    const stockquery::Statement s = stockquery::ProductStock(
        ConditionCustomerId, IsSimpleEdition() ? ConditionProductName : ConditionProductId, LoginDate);
    // Text and parameters are set as a pair, since the placeholders of one belong to the values of
    // the other.
    ListSQL = s.sql;
    ListParams = s.params;
    if (db::Query *q = listQuery()) {
        OpenSQL(*q, ListSQL, ListParams);
        // A filter left from before would hide rows of the new result.
        q->setFiltered(false);
    }
    // Comes after OpenSQL because the tree takes its entries from the rows just read. A hidden
    // tree is not rebuilt.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

// Carries the current stock row into a new scrap bill and opens it modally. Nothing is saved here:
// the bill is left in edit for the user to check, complete and save.
void TStora_ProductStorage_ListRepFrm::ScrapClick()
{
    db::Query *q = listQuery();
    if (!q || q->isEmpty())
        return;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TStora_RejectProduct_DocuFrm"));
    if (!doc)
        return;
    db::DataSet &m = *doc->master();
    db::DataSet &lines = *doc->detail();
    // The window may still be in edit from an earlier use. That entry is given up, so that the
    // stock row goes into a bill of its own.
    if (m.isEditing())
        m.cancel();
    m.append();
    // If the new bill already has a line, that one is filled; appending another would leave an
    // empty line in front.
    if (lines.isEmpty())
        lines.append();
    else {
        lines.first();
        lines.edit();
    }
    lines.setValue(QStringLiteral("fstr1"), current(*q, "fstrcustomerid"));
    lines.setValue(QStringLiteral("fstr2"), current(*q, "fstrCustomerName"));
    lines.setValue(QStringLiteral("fstrProductID"), current(*q, "fstrproductid"));
    lines.setValue(QStringLiteral("fstrProductName"), current(*q, "fstrproductNAME"));
    lines.setValue(QStringLiteral("fstrProductStyle"), current(*q, "fstrproductstyle"));
    lines.setValue(QStringLiteral("fstrProductUnit"), current(*q, "fstrProductUnit"));
    // Proposes the whole balance as the quantity to scrap. The raw value is passed on, not the
    // trimmed text used for the other fields, so the number keeps its type.
    lines.setValue(QStringLiteral("fdblProductQuantity"), q->value(QStringLiteral("qmsl")));
    lines.setValue(QStringLiteral("fstrMemo"), QStringLiteral("库存调整"));
    // The custom item is handed over only when the option makes it a manual number or a job ticket
    // number. Under other settings fstr5 keeps what the new line holds.
    const QString define = Option(QStringLiteral("YbszCbm43"));
    if (define == QStringLiteral("手工单号") || define == QStringLiteral("工单号码"))
        lines.setValue(QStringLiteral("fstr5"), current(*q, "fstrdefine"));
    DialogService::current().execModal(doc);
}

// ---- material stock ----

TStora_MaterialStorage_ListRepFrm::TStora_MaterialStorage_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Stora_MaterialStorage_ListRepFrm"));
    setWindowTitle(QStringLiteral("材料库存查询"));
    DBGridEh1->setReadOnly(true);
    OpenOnShow = false; // the conditions arrive after construction: onFormShow opens the list
    if (IsSimpleEdition()) {
        // In this edition fstrBatch fills the unit column beside the auxiliary count, while
        // fstrProductUnit fills the one beside the quantity. The full edition writes the auxiliary
        // unit into the count's own cell instead.
        addColumns(DBGridEh1, {{"ROWNO", "#", 30},
                               {"fstrProductID", "物料编号", 90},
                               {"fstrProductName", "物料名称", 150},
                               {"fstrproductstyle", "规格", 90},
                               {"qmjs", "库存|辅助数量", 80},
                               {"fstrBatch", "库存|单位", 50},
                               {"qmsl", "库存|数量", 80},
                               {"fstrProductUnit", "库存|单位", 50},
                               {"fstrPPname", "分类名称", 90},
                               {"fstrOhName", "仓库名称", 90},
                               {"fdbl1", "存放天数", 70}});
    } else {
        addColumns(DBGridEh1, {{"ROWNO", "#", 30},
                               {"fstrproductid", "物料编号", 100},
                               {"fstrproductNAME", "物料名称", 150},
                               {"fstrproductstyle", "规格", 90},
                               {"fstrdefine", "自定义项", 90},
                               {"qmjs", "辅助数量", 90},
                               {"qmsl", "数量", 90},
                               {"fstrProductUnit", "单位", 50},
                               {"fstrOhName", "仓库名称", 90},
                               {"FDBL1", "最后一次使用(天前)", 110}});
        // Passing false keeps zeros visible: a row whose auxiliary count is 0 still shows it with
        // the unit from fstrunit.
        unitColumns(this, {QStringLiteral("qmjs")}, QStringLiteral("fstrunit"), false);
        stockui::DrawArrowCells(DBGridEh1, {QStringLiteral("fstrproductid"), QStringLiteral("qmsl")});
        // Two arrows share this handler: the one on the code opens the material card, the one on
        // the quantity the journal. A row without a material code can serve neither, so it is
        // ruled out first.
        connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &pos) {
            db::Query *q = listQuery();
            if (!q || q->isEmpty() || current(*q, "fstrproductid").isEmpty())
                return;
            if (stockui::OnArrow(*DBGridEh1, QStringLiteral("fstrproductid"), column, pos.x()))
                stockui::OpenMaterialCard(current(*q, "fstrproductid"));
            else if (stockui::OnArrow(*DBGridEh1, QStringLiteral("qmsl"), column, pos.x()))
                OpenJournal();
        });
    }
    sumFooters(DBGridEh1, {"qmsl"});
    placeFilterTree(this, LeftTrew, QStringLiteral("fstrProductName"),
                    {production::ValueRoot(QStringLiteral("按分类过滤"), QStringLiteral("fstrPPName")),
                     production::ValueRoot(QStringLiteral("按物料名称过滤"), QStringLiteral("fstrproductName")),
                     production::ValueRoot(QStringLiteral("按仓库名称过滤"), QStringLiteral("fstrOhName"), true)});
    nameSearchInsteadOfFilter(this);
    addAdjustButton(this, "TStora_MatStorQtyCheckFrm");
    FormCreate();
}

// Runs the same sequence as the finished-goods list. The third condition is the warehouse name in
// the simple edition and the warehouse ID in the full one.
void TStora_MaterialStorage_ListRepFrm::onFormShow()
{
    const stockquery::Statement s = stockquery::MaterialStock(
        ConditionMaterialId, ConditionSortId, IsSimpleEdition() ? ConditionWarehouseName : ConditionWarehouseId, LoginDate);
    ListSQL = s.sql;
    ListParams = s.params;
    if (db::Query *q = listQuery()) {
        OpenSQL(*q, ListSQL, ListParams);
        q->setFiltered(false);
    }
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

void TStora_MaterialStorage_ListRepFrm::OpenJournal()
{
    db::Query *q = listQuery();
    if (!q || q->isEmpty())
        return;
    // The cast gives null both when no window came back and when it is of another class; in either
    // case nothing opens.
    auto *journal = qobject_cast<TStora_InOutStorage_ListRepFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TStora_InOutStorage_ListRepFrm")));
    if (!journal)
        return;
    // Four values together name the stock row. The same material in two sizes, or in two
    // warehouses, has separate rows and so separate journals; leaving one out would mix their
    // movements.
    const stockquery::StockRow row{current(*q, "fstrproductid"), current(*q, "fstrproductstyle"),
                                   current(*q, "fstrdefine"), current(*q, "fstrOhid")};
    // Filled before it is shown, as the journal does not build its own statement. The same two
    // dates go into the statement and the heading, so the title states the period actually read.
    journal->Load(stockquery::Journal(row, LastMonthStartDate, PeriodEndDate),
                  stockquery::JournalHeading(LastMonthStartDate.toString(QStringLiteral("yyyy-MM-dd")),
                                             PeriodEndDate.toString(QStringLiteral("yyyy-MM-dd")), current(*q, "fstrproductNAME"), row.style,
                                             row.define, current(*q, "fstrOhName"), QStringLiteral("进出明细帐")));
    DialogService::current().execModal(journal);
}

// ---- movement journal ----

TStora_InOutStorage_ListRepFrm::TStora_InOutStorage_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Stora_InOutStorage_ListRepFrm"));
    setWindowTitle(QStringLiteral("出入库流水帐"));
    DBGridEh1->setReadOnly(true);
    // Stands as a prompt until Load puts the heading of a stock row in its place.
    Label1 = new QLabel(QStringLiteral("请选择物料"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    QHBoxLayout *top = stockui::TopRow(Panel2);
    top->addWidget(Label1);
    top->addStretch(1);
    addColumns(DBGridEh1, {{"rowno", "*", 30},
                           {"fdatMakedate", "日期", 130},
                           {"BillType", "类型", 80},
                           {"djh", "单据号", 130},
                           {"fdblinjs", "入库|辅助数量", 90},
                           {"fdblinsl", "入库|数量", 90},
                           {"fdbloutjs", "出库|辅助数量", 90},
                           {"fdbloutsl", "出库|数量", 90},
                           {"fdblqmjs", "结存| 辅助数量", 90},
                           {"fdblqmsl", "结存| 数量", 90}});
    DBGridEh1->columnByField(QStringLiteral("fdatMakedate"))->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The balance columns get no total, because adding up balances gives no stock figure: 100 in
    // and then 30 out leaves balances of 100 and 70, and their sum of 170 was never on hand.
    sumFooters(DBGridEh1, {"fdblinjs", "fdblinsl", "fdbloutjs", "fdbloutsl"});
    // Auxiliary counts take their unit from fstrUnit, the quantities below from fstrProductUnit.
    // Swapping the two would label a count of sheets with the unit of the quantity.
    unitColumns(this, {QStringLiteral("fdblinjs"), QStringLiteral("fdbloutjs"), QStringLiteral("fdblqmjs")},
                QStringLiteral("fstrUnit"), false);
    unitColumns(this, {QStringLiteral("fdblinsl"), QStringLiteral("fdbloutsl"), QStringLiteral("fdblqmsl")},
                QStringLiteral("fstrProductUnit"), false);
    stockui::DrawArrowCells(DBGridEh1, {QStringLiteral("djh")});
    // The journal keeps the date order it was read in.
    disconnect(DBGridEh1, &widgets::DataGrid::titleClicked, this, nullptr);
    DBGridEh1->setTitleSort(false);
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        // The press may fall anywhere in the cell, as its x is not tested against the arrow. This
        // comparison is with case, so the column's field has to stay spelled "djh".
        const widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("djh"))
            OpenSourceBill();
    });
    FormCreate();
}

// May be called again for another row: statement, parameters and heading are replaced together and
// the list is read anew.
void TStora_InOutStorage_ListRepFrm::Load(const stockquery::Statement &statement, const QString &heading)
{
    ListSQL = statement.sql;
    ListParams = statement.params;
    Label1->setText(heading);
    if (db::Query *q = listQuery())
        OpenSQL(*q, ListSQL, ListParams);
}

// Answers true only after a bill was found, shown and its window closed again; each earlier way
// out gives false and shows nothing.
bool TStora_InOutStorage_ListRepFrm::OpenSourceBill()
{
    db::Query *q = listQuery();
    if (!q || q->isEmpty())
        return false;
    // The type text of the journal row picks the window, so the keys must match the texts in
    // BillType exactly. A type outside this map gives an empty window name and the row does not
    // open.
    static const QMap<QString, QString> windows = {
        {QStringLiteral("采购入库"), QStringLiteral("TPurc_InStorage_DocuFrm")},
        {QStringLiteral("生产退料"), QStringLiteral("TStora_QuitMater_DocuFrm")},
        {QStringLiteral("采购退货"), QStringLiteral("TPurc_ReturnGoods_DocuFrm")},
        {QStringLiteral("生产领料"), QStringLiteral("TStora_RecMater_DocuFrm")}};
    const QString window = windows.value(current(*q, "BillType"));
    const QString bill = current(*q, "djh");
    if (window.isEmpty() || bill.isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(window);
    if (!doc)
        return false;
    // The bill is loaded before the window is shown, so a number that cannot be opened does not
    // bring up a window with other contents.
    if (!doc->OpenBill(bill))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

// ---- in/out/balance ----

TStora_InOutSaveStorage_ListRepFrm::TStora_InOutSaveStorage_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Stora_InOutSaveStorage_ListRepFrm"));
    setWindowTitle(QStringLiteral("进销存报表"));
    DBGridEh1->setReadOnly(true);
    OpenOnShow = false; // the conditions arrive after construction: onFormShow opens the list
    addColumns(DBGridEh1, {{"rowno", "*", 30},
                           {"fstrproductid", "代码", 100},
                           {"fstrProductName", "名称", 150},
                           {"fstrProductstyle", "规格", 90},
                           {"fstrdefine", "自定义项", 90},
                           {"qcjs", "上期结存|辅助数量", 90},
                           {"qcsl", "上期结存|数量", 90},
                           {"rkdjs", "采购入库", 80},
                           {"riwjs", "采购退货", 80},
                           {"lldjs", "生产领料", 80},
                           {"tldjs", "生产退料", 80},
                           {"pddjs", "材料盘点", 80},
                           {"qmjs", "本期结存|辅助数量", 90},
                           {"qmsl", "本期结存|数量", 90}});
    sumFooters(DBGridEh1, {"qcjs", "qcsl", "rkdjs", "riwjs", "lldjs", "tldjs", "pddjs", "qmjs", "qmsl"});
    // Here zeros are blanked, unlike in the journal: a material with no opening balance leaves
    // those cells empty.
    unitColumns(this, {QStringLiteral("qcjs"), QStringLiteral("qmjs")}, QStringLiteral("fstrshowunit"), true);
    unitColumns(this, {QStringLiteral("qcsl"), QStringLiteral("qmsl")}, QStringLiteral("fstrProductUnit"), true);
    // The movement columns show the bare number. QtyWithUnit with an empty unit turns 12 into "12
    // " and the trim makes it "12"; a 0 comes back empty, so a row shows only the kinds of
    // movement it had.
    for (const char *f : {"rkdjs", "riwjs", "lldjs", "tldjs", "pddjs"}) {
        widgets::GridColumn *c = DBGridEh1->columnByField(QLatin1String(f));
        c->setTextHook([](int, const QVariant &v) { return stockui::QtyWithUnit(v, QString(), true).trimmed(); });
        c->setQuantityHook();
        // Counted in each material's own counting unit.
        c->setFooterUnitField(QStringLiteral("fstrshowunit"));
    }
    stockui::DrawArrowCells(DBGridEh1, {QStringLiteral("fstrproductid")});
    // No filter here.
    actSearch->setVisible(false);
    // Hiding the action alone would leave its connection to this form in place.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &pos) {
        db::Query *q = listQuery();
        if (q && !q->isEmpty() && stockui::OnArrow(*DBGridEh1, QStringLiteral("fstrproductid"), column, pos.x()))
            stockui::OpenMaterialCard(current(*q, "fstrproductid"));
    });
    FormCreate();
}

// Both dates arrive as text and must read like 2024-01-31. Any other form, or an empty text,
// becomes an invalid QDate and is passed on as such. This list has no filter tree, so there is
// nothing to rebuild after the rows are read.
void TStora_InOutSaveStorage_ListRepFrm::onFormShow()
{
    const stockquery::Statement s =
        stockquery::InOutBalance(QDate::fromString(ConditionStartDate, QStringLiteral("yyyy-MM-dd")),
                                 QDate::fromString(ConditionEndDate, QStringLiteral("yyyy-MM-dd")), ConditionMaterialId,
                                 ConditionSortId);
    ListSQL = s.sql;
    ListParams = s.params;
    if (db::Query *q = listQuery())
        OpenSQL(*q, ListSQL, ListParams);
}

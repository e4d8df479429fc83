/*
 * Builds and runs the window of a material count: header, line grid, and the commands to load,
 * save and confirm. Choosing a warehouse replaces the lines with its book stock. Typing then goes
 * through lineTyped() to recountLine(), which gets the base quantity from QuantityOfCount() and
 * writes it to the line. All handlers share the master and detail data sets, and a line is put
 * into edit before its fields are set. SaveCount() posts the master, and the confirm button is
 * enabled only once the master is browsing again.
 */
#include "stores/Stora_CheckMaterial_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_CheckMaterial_Rules.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

using namespace materialcount;

namespace {
// The count as typed, in the count unit. The base quantity worked out from it is kept apart, in
// fdblCheckQuantity.
const QString kCount = QStringLiteral("fdblCheckJs");
const QString kStyle = QStringLiteral("fstrProductStyle");

// A null reads as 0, so the line arithmetic also works on a blank line.
double num(const db::DataSet &d, const QString &field)
{
    const QVariant v = d.value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Trimmed, so a value of blanks alone passes for empty in the checks below.
QString text(const db::DataSet &d, const QString &field)
{
    return d.value(field).toString().trimmed();
}
} // namespace

TStora_CheckMaterial_DocuFrm::TStora_CheckMaterial_DocuFrm(QWidget *parent) : TStora_DocuFrm(parent)
{
    setObjectName(QStringLiteral("Stora_CheckMaterial_DocuFrm"));
    setWindowTitle(QStringLiteral("材料盘点"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("PDD");
    md->MasterTableName = QStringLiteral("CheckBillMaster");
    md->TableStructor = CountLineTable();
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrWarehouseName");

    // Only the counted figures and the size are typed; the rest comes from the book or a picker.
    addColumn(QStringLiteral("fintorder"), QStringLiteral("序号"), 30, 2);
    addColumn(QStringLiteral("PICARR"), QString(), 17, 2);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    // The material and the count unit are chosen with their buttons, never typed: their cells
    // open for the buttons only.
    widgets::GridColumn *material = addColumn(QStringLiteral("fstrProductID"), QStringLiteral("物料编号"), 70, 1);
    material->setCanInput(false);
    material->addEditButton(plus);
    addColumn(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 120, 2);
    addColumn(kStyle, QStringLiteral("规格"), 70, 1);
    addColumn(QStringLiteral("fstrReason"), QStringLiteral("自定义项"), 60, 1);
    addColumn(QStringLiteral("fdbljs"), QStringLiteral("理论库存|辅助数量"), 62, 2)->setFormatMarker(widgets::FormatMarker::Quantity);
    addColumn(QStringLiteral("fdblStockQuantity"), QStringLiteral("理论库存|数量"), 62, 2)->setFormatMarker(widgets::FormatMarker::Quantity);
    addColumn(kCount, QStringLiteral("盘点|辅助数量"), 62, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    widgets::GridColumn *unit = addColumn(QStringLiteral("fstrProductBatch"), QStringLiteral("盘点|单位"), 40, 1);
    unit->setCanInput(false);
    unit->addEditButton(widgets::EditButton{});
    // This cell is open for typing, but lineTyped() passes over it: a quantity entered here leaves
    // the count as it is, and a later change of count, size or unit can overwrite it.
    addColumn(QStringLiteral("fdblCheckQuantity"), QStringLiteral("盘点|数量"), 62, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("盘点|单位"), 36, 2);
    addColumn(QStringLiteral("fdblYKQuantity"), QStringLiteral("盈亏"), 62, 2)->setFormatMarker(widgets::FormatMarker::Quantity);
    FormCreate();
    CopyToBtn->setVisible(false);
    CopyFromBtn->setVisible(false);

    using docform::Kind;
    using docform::Tag;
    buildHeader({
        // caption     control                 field                row col span kind        tag
        {"编号",       "PDDEdt",               "PDD",               0, 0, 1, Kind::Text, Tag::Never},
        {"盘点人",     "fstrCheckNameEdt",     "fstrCheckName",     0, 1, 1, Kind::Text, Tag::Never, "CheckerBtn"},
        {"仓库名称",   "fstrWarehouseNameEdt", "fstrWarehouseName", 0, 2, 1, Kind::Text, Tag::Never, "WarehouseBtn"},
        {"制单日期",   "fdatCheckDateEdt",     "fdatCheckDate",     1, 0, 1, Kind::Text, Tag::Never},
        {"制单人",     "fstrMakePersonEdt",    "fstrMakePerson",    1, 1, 1, Kind::Text, Tag::Never},
        {"备注",       "fstrManualIDEdt",      "fstrManualID",      1, 2, 1, Kind::Text, Tag::WhileOpen},
    });
    // buildHeader() makes these two buttons from the names at the end of its rows, so they can
    // only be looked up after it.
    CheckerBtn = header.button("CheckerBtn");
    WarehouseBtn = header.button("WarehouseBtn");
    connect(CheckerBtn, &QToolButton::clicked, this, [this] { CheckerBtnClick(); });
    connect(WarehouseBtn, &QToolButton::clicked, this, [this] { WarehouseBtnClick(); });

    // The count is confirmed by its own button; saving keeps it open.
    ConfirmBtn = new QToolButton(ToolPnl);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    ConfirmBtn->setText(QStringLiteral("盘点确认"));
    ConfirmBtn->setToolTip(QStringLiteral("确认盘点,调整库存"));
    ConfirmBtn->setAutoRaise(true);
    // Goes in ahead of the last two items of the tool bar: with 8 items the index is 6. In a
    // layout with fewer than two items the index is negative, and Qt then adds the button at the
    // end.
    if (auto *tools = qobject_cast<QHBoxLayout *>(ToolPnl->layout()))
        tools->insertWidget(tools->count() - 2, ConfirmBtn);
    connect(ConfirmBtn, &QToolButton::clicked, this, [this] { ConfirmBtnClick(); });
    // The existing save handlers have to go before SaveCount() is connected. In the other order
    // these calls would remove the new connections too, since they drop every connection of the
    // signal to this window.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SaveCount(); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { SaveCount(); });

    UnitMenu = new QMenu(this);
    UnitMenu->setObjectName(QStringLiteral("UnitMenu"));

    // The checker is needed before the base's own save rules.
    auto baseBeforePost = MasterDetailDataSet1->MasterBeforePost;
    // The earlier hook is kept by value and called from the new one. Without a checker the save
    // leaves through db::abort(), so the earlier hook does not run, and SaveCount() catches the
    // db::Abort.
    MasterDetailDataSet1->MasterBeforePost = [this, baseBeforePost](db::DataSet &ds) {
        if (text(ds, QStringLiteral("fstrCheckName")).isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("盘点人")));
            if (QWidget *e = findChild<QWidget *>(QStringLiteral("fstrCheckNameEdt")))
                e->setFocus();
            db::abort();
        }
        if (baseBeforePost)
            baseBeforePost(ds);
    };
    // Every posted line shows its difference again.
    MasterDetailDataSet1->DetailBeforePost = [](db::DataSet &d) {
        // Both figures are in the count unit: a count of 48 against a book of 50 shows -2. A line
        // loaded from the book starts with equal figures and shows 0. Doing this at the post also
        // covers lines that were never typed in.
        d.setValue(QStringLiteral("fdblYKQuantity"), Difference(num(d, kCount), num(d, QStringLiteral("fdbljs"))));
    };

    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
        else if (c->fieldName() == QLatin1String("fstrProductBatch"))
            UnitBtnClick();
    });
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &t) { lineTyped(column, t); });
    // The size as it was when the user came to the cell: an invalid size goes back to it.
    auto keepStyle = [this] {
        // Without an active data set and a row there is no size to read, and the last one kept
        // stays.
        if (detail()->isActive() && !detail()->isEmpty())
            m_styleBefore = detail()->value(kStyle).toString();
    };
    // Both signals are needed: one for a move to another column in the same row, the other for a
    // move to another row in the same column.
    connect(DBGridEh1, &widgets::DataGrid::currentColumnChanged, this, keepStyle);
    connect(detail(), &db::DataSet::currentChanged, this, keepStyle);
    // The counted quantity takes digits, one "." and backspace only.
    DBGridEh1->setKeyFilter([this](int column, QKeyEvent *e) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c || e->text().isEmpty() || c->fieldName() != kCount)
            return false;
        const QChar k = e->text().at(0);
        if (k == u'\b' || k.isDigit() || !k.isPrint())
            return false;
        // True swallows the key. With "12.5" in the editor a second "." is refused, while the
        // first one was let through. A minus sign reaches the last return and is refused as well.
        if (k == u'.')
            return DBGridEh1->editorText().contains(u'.');
        return true;
    });
    // The confirm button depends on the current bill, on the rows loaded and on the edit state, so
    // a change of any of the three refreshes it.
    connect(master(), &db::DataSet::currentChanged, this, [this] { updateConfirm(); });
    connect(master(), &db::DataSet::rowsReset, this, [this] { updateConfirm(); });
    connect(MasterSrc, &TDataSource::stateChange, this, [this] { updateConfirm(); });
    updateConfirm();
}

// Tag 2 makes a column read-only, any other tag leaves it open. The tag also stays on the column.
widgets::GridColumn *TStora_CheckMaterial_DocuFrm::addColumn(const QString &field, const QString &title, int width, int tag)
{
    widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
    c->setTag(tag);
    c->setReadOnly(tag == 2);
    return c;
}

// Makes sure there is a line that can take values: with no lines it appends one, a browsing line
// goes into edit, and a line already in edit is left as it is.
void TStora_CheckMaterial_DocuFrm::editLine()
{
    db::DataSet &d = *detail();
    if (d.isEmpty())
        d.append();
    else if (!d.isEditing())
        d.edit();
}

void TStora_CheckMaterial_DocuFrm::updateConfirm()
{
    const db::DataSet *m = master();
    // The order of the tests matters: m may be null, and the audit flag below is read only when
    // this has found a current row.
    const bool browsing = m && m->isActive() && !m->isEmpty() && m->state() == db::DataSet::State::Browse;
    ConfirmBtn->setEnabled(browsing && !m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
}

void TStora_CheckMaterial_DocuFrm::showEvent(QShowEvent *event)
{
    TStora_DocuFrm::showEvent(event);
    docform::InsertIfAsked(this, master());
}

void TStora_CheckMaterial_DocuFrm::PrintActUpdate()
{
    // A count prints before it is confirmed.
    const db::DataSet *m = master();
    PrintAct->setEnabled(m && m->isActive() && !m->isEmpty() && (m->state() == db::DataSet::State::Browse || isUntouchedEdit()));
}

// ---------------------------------------------------------------- header

void TStora_CheckMaterial_DocuFrm::CheckerBtnClick()
{
    // An empty row means that nothing was picked, and the header keeps its checker.
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_StaffFrm"));
    if (row.isEmpty())
        return;
    docform::ApplyColumnMap(CheckerToCount, row, *master());
}

void TStora_CheckMaterial_DocuFrm::WarehouseBtnClick()
{
    const QVariantMap wh = pickForChange(QStringLiteral("TChoice_SelWarehousFrm"));
    if (wh.isEmpty())
        return;
    db::DataSet &m = *master();
    docform::ApplyColumnMap(WarehouseToCount, wh, m);
    db::DataSet &d = *detail();
    // Closes a line still in edit before the rows are read one by one and deleted.
    if (d.isEditing())
        d.post();
    QList<double> counts;
    for (int r = 0; r < d.recordCount(); ++r)
        counts << d.valueAt(r, d.fieldIndex(kCount)).toDouble();
    // Loaded lines start with the count equal to the book, so a list just loaded with stock above
    // 0 already counts as partly counted, and choosing a warehouse again asks first.
    if (PartlyCounted(counts) && !AskYesNo(QStringLiteral("盘点单有部分已经盘点,是否删除")))
        return;
    // The rows behind a deleted one move up, so deleting the first until none is left reaches them
    // all without an index that shifts.
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    const QString code = text(m, QStringLiteral("fstrWarehouseID"));
    // Stock is read only after a yes and with a warehouse code. If either is missing, the count
    // goes on to the ten blank lines below.
    if (AskYesNo(QStringLiteral("是否导入现有库存？")) && !code.isEmpty()) {
        const QString name = text(m, QStringLiteral("fstrWarehouseName"));
        for (const QVariantMap &row : BookStock(CON(), LoginDate, code)) {
            d.append();
            docform::ApplyColumnMap(BookRowToLine, row, d);
            d.setValue(QStringLiteral("fstrWarehouseID"), code);
            d.setValue(QStringLiteral("fstrWarehouseName"), name);
            d.post();
        }
        // One blank line ends the loaded list, for a material the book does not have. It is added
        // for an empty book too, which then gives this single line and not the ten below.
        d.append();
        d.post();
    }
    if (d.recordCount() == 0) {
        for (int i = 0; i < 10; ++i) {
            d.append();
            d.post();
        }
    }
    d.moveTo(0);
}

// ---------------------------------------------------------------- line buttons

void TStora_CheckMaterial_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    if (masterText(QStringLiteral("fstrWarehouseName")).isEmpty()) {
        ShowMsg(QStringLiteral("请先选择仓库"));
        return;
    }
    // The cast gives null when no window comes back or it is of another class, and the line then
    // stays untouched.
    auto *picker = qobject_cast<TChoice_SelProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *q = picker->dataSet();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    const QVariantMap mat = docform::TrimmedTexts(rowOf(*q));
    editLine();
    db::DataSet &d = *detail();
    docform::ApplyColumnMap(MaterialToLine, mat, d);
    // The size comes from the picker's GgQry, and only with OkTag 10 and a row there. Otherwise
    // the line keeps the size it had.
    if (picker->OkTag == 10 && picker->GgQry && picker->GgQry->isActive() && !picker->GgQry->isEmpty())
        d.setValue(kStyle, rowOf(*picker->GgQry).value(QStringLiteral("fstrproductstyle")).toString().trimmed());
    // An "m2" material gets no count unit here: QuantityOfCount() names it once a count or size is
    // typed. Any other material starts with its base unit.
    const QString unit = mat.value(QStringLiteral("fstrproductunit")).toString();
    if (unit.compare(QLatin1String("m2"), Qt::CaseInsensitive) != 0)
        d.setValue(QStringLiteral("fstrProductBatch"), unit);
    // Whatever its name says, Fdbllength is read by recountLine() as the gram weight. A material
    // without fdblxs stores 0 and so is not treated as weighed.
    d.setValue(QStringLiteral("Fdbllength"), mat.value(QStringLiteral("fdblxs")).toDouble());
    d.post();
}

void TStora_CheckMaterial_DocuFrm::UnitBtnClick()
{
    db::DataSet &d = *detail();
    if (d.isEmpty())
        return;
    // Only a material counted in its own units (no area, no weight) has purchase units to choose.
    if (text(d, QStringLiteral("fstrproductUnit")).toUpper() == QLatin1String("M2") || num(d, QStringLiteral("Fdbllength")) != 0)
        return;
    const QString id = text(d, QStringLiteral("fstrProductID"));
    // openForChange() stands last, so it is called only when the line has a material whose units
    // can be offered.
    if (id.isEmpty() || !openForChange())
        return;
    const QStringList units = GetPurchaseUnits(id).split(u',', Qt::SkipEmptyParts);
    // Copied here and captured by value below, so an action chosen later works with the factors as
    // they stood when the menu was built.
    const QMap<QString, double> factors = UnitFactorList;
    // Removes the units of the material asked for before, together with their actions and
    // connections.
    UnitMenu->clear();
    for (const QString &u : units) {
        connect(UnitMenu->addAction(u), &QAction::triggered, this, [this, u, factors] {
            // popup() returns at once and the action runs later, so the current line is looked up
            // again and put into edit if needed.
            db::DataSet &line = *detail();
            if (!line.isEditing())
                line.edit();
            line.setValue(QStringLiteral("fstrProductBatch"), u);
            // A count of 3 with a factor of 25 gives 75. A unit without an entry in factors reads
            // as 0 and gives 0.
            line.setValue(QStringLiteral("fdblCheckQuantity"), QuantityInUnit(num(line, kCount), factors.value(u)));
        });
    }
    const QRect cell = DBGridEh1->geometry();
    // cell holds the rectangle of the whole grid, so the menu opens at the left edge of the
    // current column and halfway down the grid: at 200 in a grid 400 high.
    UnitMenu->popup(DBGridEh1->mapToGlobal(QPoint(DBGridEh1->columnLeft(DBGridEh1->currentColumn()), cell.height() / 2)));
}

// ---------------------------------------------------------------- typing

void TStora_CheckMaterial_DocuFrm::recountLine(db::DataSet &d, double count)
{
    // The line must already be in edit. When the size gives no usable result, changed is false and
    // the line keeps its old quantity and count unit.
    const CountedQuantity q = QuantityOfCount(text(d, QStringLiteral("fstrproductUnit")), text(d, kStyle),
                                              num(d, QStringLiteral("Fdbllength")), count, AdhesiveMaterialUnit);
    if (!q.changed)
        return;
    d.setValue(QStringLiteral("fdblCheckQuantity"), q.quantity);
    if (!q.countUnit.isEmpty())
        d.setValue(QStringLiteral("fstrProductBatch"), q.countUnit);
}

// Runs at each change of the editor's text, not only on leaving the cell, so it has to cope with
// half-typed values. It handles the size and the count; other columns, and changes without an open
// editor, are ignored.
void TStora_CheckMaterial_DocuFrm::lineTyped(int column, const QString &typed)
{
    db::DataSet *d = detail();
    widgets::GridColumn *c = DBGridEh1->column(column);
    if (!c || !d->isActive() || d->isEmpty() || !DBGridEh1->isEditorOpen())
        return;
    const QString field = c->fieldName();
    if (field == kStyle) {
        if (!SizeIsValid(typed)) {
            ShowMsg(QStringLiteral("无效规格"));
            // Editor and field both go back to the size kept on entering the cell. If only one
            // were reset, the cell and the line would disagree.
            DBGridEh1->setEditorText(m_styleBefore);
            if (!d->isEditing())
                d->edit();
            d->setValue(kStyle, m_styleBefore);
            return;
        }
        if (!d->isEditing())
            d->edit();
        d->setValue(kStyle, typed.trimmed());
        // The size is part of the conversion, so the count already on the line is turned into a
        // quantity again.
        recountLine(*d, num(*d, kCount));
        return;
    }
    if (field != kCount)
        return;
    const QString t = typed.trimmed();
    // Typing "12.5" writes 1, then 12, nothing at "12.", and then 12.5.
    if (t.endsWith(u'.'))
        return; // a decimal still being typed
    bool ok = false;
    const double count = t.isEmpty() ? 0.0 : t.toDouble(&ok);
    if (!t.isEmpty() && !ok)
        return;
    if (!d->isEditing())
        d->edit();
    d->setValue(kCount, count);
    // Set here so the difference follows the typing; the hook before the line's post works it out
    // again.
    d->setValue(QStringLiteral("fdblYKQuantity"), Difference(count, num(*d, QStringLiteral("fdbljs"))));
    recountLine(*d, count);
}

// ---------------------------------------------------------------- save and confirm

void TStora_CheckMaterial_DocuFrm::SaveCount()
{
    if (!master()->isEditing() || !AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    // Only db::Abort is swallowed: it is how a hook stops the save, as the checker test does after
    // its message. Other exceptions go on to the caller.
    try {
        master()->post();
    } catch (const db::Abort &) {
    }
    updateConfirm();
}

void TStora_CheckMaterial_DocuFrm::ConfirmBtnClick()
{
    db::DataSet &m = *master();
    // The button's enabled state is not relied on alone: without a bill, or with one already
    // audited, this ends before the question.
    if (!m.isActive() || m.isEmpty() || m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    if (!AskYesNo(QStringLiteral("确认以上物料全部盘点,此操作影响库存数,确定操作吗?")))
        return;
    CheckActExecute();
    // Reads the state again after the audit call, so the button follows the bill's actual flag
    // whether or not the audit went through.
    updateConfirm();
}

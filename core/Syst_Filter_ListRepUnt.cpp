/*
 * Lets the user filter a list by criteria on its grid columns. RunListFilter makes one criterion
 * per visible data column, merges in the user's saved ones and shows the dialog; after OK it saves
 * the criteria, builds the statement and reopens the grid's dataset on it. Inside the dialog an
 * in-memory dataset holds the rows, and a check before each post decides whether an edited row may
 * be stored. The check refuses by throwing db::Abort, which the OK button and the picker command
 * catch so that the dialog stays open.
 */
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_Filter_Rules.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/UiErrors.h"
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString fTitle = QStringLiteral("ColumnsName");
const QString fField = QStringLiteral("fstrfieldName");
const QString fType = QStringLiteral("fstrfieldType");
const QString fOp = QStringLiteral("fstrColumnColor");
// In the working rows fstr1 and fstr2 are the two values, while in the saved table fstr1 is the
// operator and the values sit in fstr2 and fstr3. The two layouts must not be mixed up.
const QString fFrom = QStringLiteral("fstr1");
const QString fTo = QStringLiteral("fstr2");
const QString fKind = QStringLiteral("fintKind"); // the comparison kind, finer than the type word
const QString fTail = QStringLiteral("fintTail"); // the column shows a number's running tail of this length

const QColor ButtonFace(0xF0, 0xF0, 0xF0);
// These positions follow the addColumn calls in the constructor: row number 0, title 1, operator
// 2, value from 3, value to 4. A column inserted there shifts them, and updateValueButtons() also
// needs the two value columns side by side.
constexpr int OpColumn = 2;
constexpr int FromColumn = 3;
constexpr int ToColumn = 4;

// Titles whose value-from button is offered; a title counts when it occurs within this text.
const QString PickerTitles = QStringLiteral("&#制单人员,员工姓名,客户名称,加工单位名称,物料编号,物料名称,审核人员,供应商名称,采购人员,销售人员");
const QString StaffTitles = QStringLiteral("&#制单人员,审核人员,采购人员,销售人员,员工姓名");

struct Picker
{
    QString windowClass;
    QString field;
};

// The picker of a title, first match wins; none for other titles.
Picker pickerOfTitle(const QString &title)
{
    if (title == QStringLiteral("客户名称"))
        return {QStringLiteral("TChoice_CustomerFrm"), QStringLiteral("fstrCustomerName")};
    if (title == QStringLiteral("供应商名称") || title == QStringLiteral("加工单位名称"))
        return {QStringLiteral("TChoice_SupplyFrm"), QStringLiteral("fstrsupplyName")};
    if (title == QStringLiteral("物料名称"))
        return {QStringLiteral("TChoice_SelProductFrm"), QStringLiteral("fstrProductName")};
    // The list is searched for the title, not the title for the list, so 审核人员 matches. An empty
    // title would be found in any text and has to be ruled out first.
    if (!title.isEmpty() && StaffTitles.contains(title))
        return {QStringLiteral("TChoice_StaffFrm"), QStringLiteral("fstrclerkName")};
    return {};
}
const QColor NoticeRed(0xE0, 0x30, 0x30);

// Reads the current row for the check in beforePost(). The kind comes from the integer column
// because the type word is coarser; shownTail is not filled here, unlike in criteria().
FilterCriterion criterionOfRow(const db::DataSet &ds)
{
    FilterCriterion c;
    c.title = ds.value(fTitle).toString();
    c.field = ds.value(fField).toString();
    c.type = FilterType(ds.value(fKind).toInt());
    c.op = ds.value(fOp).toString().trimmed();
    c.from = ds.value(fFrom).toString();
    c.to = ds.value(fTo).toString();
    return c;
}
} // namespace

TSyst_Filter_ListRepFrm::TSyst_Filter_ListRepFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSyst_Filter_ListRepFrm"));
    setWindowTitle(QStringLiteral("筛选"));
    resize(520, 360);

    FilterQry = new db::DataSet(this);
    FilterQry->setObjectName(QStringLiteral("FilterQry"));
    FilterQry->addField(fTitle, QMetaType::QString)->setLabel(QStringLiteral("列名"));
    FilterQry->addField(fField, QMetaType::QString);
    FilterQry->addField(fType, QMetaType::QString);
    FilterQry->addField(fOp, QMetaType::QString)->setLabel(QStringLiteral("条件"));
    FilterQry->addField(fFrom, QMetaType::QString)->setLabel(QStringLiteral("值从"));
    FilterQry->addField(fTo, QMetaType::QString)->setLabel(QStringLiteral("值至"));
    FilterQry->addField(fKind, QMetaType::Int);
    FilterQry->addField(fTail, QMetaType::Int);
    // The check hangs on the dataset rather than on a button, so it covers the post made by a
    // picker as well as the one that OK brings about.
    FilterQry->on(db::DataSet::Event::BeforePost, [this](db::DataSet &) { beforePost(); });
    FilterQry->open();

    SetDbGrid = new widgets::DataGrid(this);
    SetDbGrid->setObjectName(QStringLiteral("SetDbGrid"));
    SetDbGrid->setDataSet(FilterQry);
    // Each row stands for a column of the filtered list, so the user may edit rows but not add or
    // remove them.
    SetDbGrid->setAllowAppend(false);
    SetDbGrid->setAllowInsert(false);
    SetDbGrid->setAllowDelete(false);
    SetDbGrid->setFooterVisible(false);
    SetDbGrid->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30)->setReadOnly(true);
    SetDbGrid->addColumn(fTitle, QStringLiteral("列名"), 120)->setReadOnly(true);
    widgets::GridColumn *op = SetDbGrid->addColumn(fOp, QStringLiteral("条件"), 100);
    // The empty first entry lets the user switch a criterion off again: a row without operator
    // passes the check and is not saved.
    op->setPickList(QStringList{QString()} + FilterOperators());
    op->setCanInput(false);
    // The operator takes no typing, yet ↑ and ↓ move between the criteria as in the other columns.
    SetDbGrid->setKeyFilter([this](int column, QKeyEvent *e) {
        const int key = e->key();
        // The keypad flag is masked out because Qt can set it on arrow keys. With any other
        // modifier, such as Alt+Down, this filter leaves the key alone.
        if (column != OpColumn || (key != Qt::Key_Up && key != Qt::Key_Down)
            || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        widgets::guarded([&] {
            if (key == Qt::Key_Down)
                FilterQry->next();
            else
                FilterQry->prior();
        });
        SetDbGrid->syncCurrentRow();
        return true;
    });
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    SetDbGrid->addColumn(fFrom, QStringLiteral("值从"), 110)->addEditButton(plus);
    SetDbGrid->addColumn(fTo, QStringLiteral("值至"), 110)->addEditButton(plus);
    // Each value column has a single button, so the column alone tells which command is meant and
    // the button index is ignored.
    connect(SetDbGrid, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (column == FromColumn)
            ValueFromButtonClick();
        else if (column == ToColumn)
            ValueToButtonClick();
    });
    // Whether a value button is offered depends on the row's title and kind, so it is worked out
    // again when the current row changes.
    connect(FilterQry, &db::DataSet::currentChanged, this, &TSyst_Filter_ListRepFrm::updateValueButtons);
    SetDbGrid->setSelectedCellColor(QColor(0xEF, 0xEB, 0xDE)); // $DEEBEF

    BottomShp = new QFrame(this);
    BottomShp->setObjectName(QStringLiteral("BottomShp"));
    BottomShp->setAutoFillBackground(true);
    BottomShp->setFixedHeight(22);
    NoticeLbl = new QLabel(BottomShp);
    NoticeLbl->setObjectName(QStringLiteral("NoticeLbl"));
    auto *noticeLayout = new QHBoxLayout(BottomShp);
    noticeLayout->setContentsMargins(6, 0, 6, 0);
    noticeLayout->addWidget(NoticeLbl);
    QPalette lp = NoticeLbl->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    NoticeLbl->setPalette(lp);

    // The buttons answer Alt+O and Alt+C, also from a cell's editor.
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelBtn->setObjectName(QStringLiteral("CanCelBtn"));
    connect(BitBtn1, &QPushButton::clicked, this, &TSyst_Filter_ListRepFrm::BitBtn1Click);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SetDbGrid, 1);
    layout->addLayout(buttons);
    layout->addWidget(BottomShp);

    BuildFormCaptionBar(
        this, [this] { MaximizeToggle(this, SavedBounds, CaptionBarParts, MaximizeMode::WidthOnly); },
        [this] { CaptionMinimize(this); }, [this] { CaptionClose(this); }, CaptionBarParts);
}

void TSyst_Filter_ListRepFrm::setCriteria(const QList<FilterCriterion> &criteria)
{
    FilterQry->disableControls();
    FilterQry->close();
    FilterQry->open();
    // The values must stand in the order of the addField calls in the constructor. The kind is
    // stored twice, as a word and as the integer from which criteria() restores it.
    for (const FilterCriterion &c : criteria)
        FilterQry->appendRecord({c.title, c.field, FilterTypeWord(c.type), c.op, c.from, c.to, int(c.type), c.shownTail});
    FilterQry->first();
    FilterQry->enableControls();
    updateValueButtons();
}

QList<FilterCriterion> TSyst_Filter_ListRepFrm::criteria() const
{
    QList<FilterCriterion> out;
    // Field positions are looked up once, and the rows are then read by index instead of stepping
    // through the dataset. The numbers used with fi below depend on this order: title, field,
    // kind, operator, from, to, tail.
    const int fi[] = {FilterQry->fieldIndex(fTitle), FilterQry->fieldIndex(fField), FilterQry->fieldIndex(fKind),
                      FilterQry->fieldIndex(fOp),    FilterQry->fieldIndex(fFrom),  FilterQry->fieldIndex(fTo),
                      FilterQry->fieldIndex(fTail)};
    for (int r = 0; r < FilterQry->recordCount(); ++r) {
        FilterCriterion c;
        c.title = FilterQry->valueAt(r, fi[0]).toString();
        c.field = FilterQry->valueAt(r, fi[1]).toString();
        c.type = FilterType(FilterQry->valueAt(r, fi[2]).toInt());
        c.op = FilterQry->valueAt(r, fi[3]).toString().trimmed();
        c.from = FilterQry->valueAt(r, fi[4]).toString();
        c.to = FilterQry->valueAt(r, fi[5]).toString();
        c.shownTail = FilterQry->valueAt(r, fi[6]).toInt();
        out << c;
    }
    return out;
}

bool TSyst_Filter_ListRepFrm::valueFromButtonVisible() const
{
    if (FilterQry->isEmpty())
        return false;
    const QString title = FilterQry->value(fTitle).toString();
    return FilterType(FilterQry->value(fKind).toInt()) == FilterType::DateTime
           || (!title.isEmpty() && PickerTitles.contains(title));
}

// Pickers fill value from only, so a title that has a picker does not bring up this button.
bool TSyst_Filter_ListRepFrm::valueToButtonVisible() const
{
    return !FilterQry->isEmpty() && FilterType(FilterQry->value(fKind).toInt()) == FilterType::DateTime;
}

void TSyst_Filter_ListRepFrm::updateValueButtons()
{
    const bool visible[] = {valueFromButtonVisible(), valueToButtonVisible()};
    // Index 0 is value from and index 1 value to, both in the array and as an offset from
    // FromColumn.
    for (int i = 0; i < 2; ++i) {
        widgets::GridColumn *c = SetDbGrid->column(FromColumn + i);
        QList<widgets::EditButton> buttons = c->editButtons();
        // The button list is a copy, so a changed flag takes effect only through setEditButtons(),
        // which is called just when the flag really differs.
        if (!buttons.isEmpty() && buttons[0].visible != visible[i]) {
            buttons[0].visible = visible[i];
            c->setEditButtons(buttons);
        }
    }
}

// Returns false when the dialog is cancelled or the date is invalid. In the second case *date has
// already been overwritten, so callers may use it only after true.
bool TSyst_Filter_ListRepFrm::chooseDate(QDate *date)
{
    // The program's date dialog, as the condition dialogs show it.
    TSyst_SelDateFrm dialog(this);
    if (DialogService::current().execModal(&dialog) != QDialog::Accepted)
        return false;
    *date = dialog.date();
    return date->isValid();
}

void TSyst_Filter_ListRepFrm::ValueFromButtonClick()
{
    // The method is public and can be called without the button, so the button's condition is
    // tested again.
    if (!valueFromButtonVisible())
        return;
    const QString title = FilterQry->value(fTitle).toString();
    const Picker picker = pickerOfTitle(title);
    // The title is considered before the kind: a date row titled 客户名称 would open the customer
    // picker, not the date dialog.
    if (!picker.windowClass.isEmpty()) {
        if (!IsWindowRegistered(picker.windowClass))
            return;
        QWidget *w = EnsureRegisteredWindow(picker.windowClass);
        if (!w || DialogService::current().execModal(w) != QDialog::Accepted)
            return;
        // The picker's current record carries the value in its dataset.
        for (db::DataSet *ds : w->findChildren<db::DataSet *>()) {
            // The first dataset of the picker window that is open, has records and knows the field
            // supplies the value; the search ends there.
            if (!ds->isActive() || ds->isEmpty() || !ds->findField(picker.field))
                continue;
            FilterQry->edit();
            FilterQry->setValue(fFrom, ds->value(picker.field).toString());
            FilterQry->setValue(fOp, QStringLiteral("等于"));
            // When the check refuses the row, beforePost() has already shown the reason, so the
            // abort merely ends the click.
            try {
                FilterQry->post();
            } catch (const db::Abort &) {
            }
            return;
        }
        return;
    }
    if (FilterType(FilterQry->value(fKind).toInt()) != FilterType::DateTime)
        return; // 物料编号 offers the button without a command
    QDate d;
    if (!chooseDate(&d))
        return;
    const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
    // One chosen day fills both ends of the range, which replaces an earlier value to;
    // ValueToButtonClick() can then move the upper end. The row is not posted here; that is left
    // to a later step such as BitBtn1Click().
    FilterQry->edit();
    FilterQry->setValue(fFrom, text);
    FilterQry->setValue(fTo, text);
    FilterQry->setValue(fOp, QStringLiteral("在范围内"));
}

void TSyst_Filter_ListRepFrm::ValueToButtonClick()
{
    if (!valueToButtonVisible())
        return;
    QDate d;
    if (!chooseDate(&d))
        return;
    // Value from stays as it is, yet the operator is still set to the range, since an upper end
    // has a meaning only there.
    FilterQry->edit();
    FilterQry->setValue(fTo, d.toString(QStringLiteral("yyyy-MM-dd")));
    FilterQry->setValue(fOp, QStringLiteral("在范围内"));
}

QString TSyst_Filter_ListRepFrm::notice() const
{
    return NoticeLbl->text();
}

void TSyst_Filter_ListRepFrm::showNotice(const QString &text)
{
    NoticeLbl->setText(text);
    QPalette p = BottomShp->palette();
    // The strip is red only while it carries a text; an empty text turns it back to the button
    // grey.
    p.setColor(QPalette::Window, text.isEmpty() ? ButtonFace : NoticeRed);
    BottomShp->setPalette(p);
}

// Decides whether the row may be posted. Without an operator it is no criterion and passes
// whatever its values are; otherwise a message from ValidateFilterRow() is shown and the throw
// stops the post.
void TSyst_Filter_ListRepFrm::beforePost()
{
    FilterCriterion c = criterionOfRow(*FilterQry);
    if (c.op.isEmpty())
        return;
    // ValidateFilterRow() is not consulted in this edition. A row with 等于 and a blank value from
    // loses its operator here and from then on counts as unused.
    if (IsSimpleEdition()) {
        // The simple edition drops a criterion without value instead of asking for one.
        if (c.from.trimmed().isEmpty())
            FilterQry->setValue(fOp, QString());
        return;
    }
    const QString msg = ValidateFilterRow(c);
    if (msg.isEmpty())
        return;
    showNotice(msg);
    QApplication::beep();
    throw db::Abort();
}

// Posts the pending edit before accepting, so that criteria(), read after the dialog closes,
// includes the cell typed last. The dialog stays open if the dataset reports failure, the check
// aborts or the row is still being edited.
void TSyst_Filter_ListRepFrm::BitBtn1Click()
{
    try {
        if (!FilterQry->checkBrowseMode())
            return;
    } catch (const db::Abort &) {
        return;
    }
    if (FilterQry->isEditing())
        return; // the check refused the row: its notice is shown
    accept();
}

void TSyst_Filter_ListRepFrm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each showing starts without the notice of an earlier one and on the operator column, the
    // first that can be edited.
    showNotice(QString());
    SetDbGrid->setCurrentColumn(2);
}

// ---------------------------------------------------------------- saved criteria

QHash<QString, SavedCriterion> LoadFilterBackup(const QString &userId)
{
    QHash<QString, SavedCriterion> out;
    auto r = CON().exec(filterrules::SavedRowsSql(),
                        {{QStringLiteral("uid"), userId}});
    while (r.next()) {
        // Keys are trimmed and lower-cased here and again at the lookup in
        // PrepareFilterCriteria(); both places must treat names alike. "FstrCode " and "fstrcode"
        // share one key.
        const QString key = r.value(0).toString().trimmed().toLower();
        // Rows arrive in fintID order, so of several rows for one field the one with the lowest
        // fintID wins.
        if (!out.contains(key))
            out.insert(key, {r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    }
    return out;
}

void SaveFilterBackup(const QString &userId, const QList<FilterCriterion> &criteria)
{
    db::Connection &con = CON();
    db::Transaction tx(con);
    // The delete covers all of the user's rows, not just this list's fields, so criteria saved
    // from another list are replaced too.
    con.execute(filterrules::DeleteSavedRowsSql(), {{QStringLiteral("uid"), userId}});
    for (const FilterCriterion &c : criteria) {
        if (c.op.trimmed().isEmpty())
            continue;
        // Field name and values are cut to 50 characters for storage only: a value of 60
        // characters filters in full now but comes back as its first 50 next time.
        con.execute(filterrules::InsertSavedRowSql(),
                    {{QStringLiteral("uid"), userId},
                     {QStringLiteral("f"), c.field.left(50)},
                     {QStringLiteral("op"), c.op.trimmed()},
                     {QStringLiteral("v1"), c.from.left(50)},
                     {QStringLiteral("v2"), c.to.left(50)}});
    }
    tx.commit();
}

QList<FilterCriterion> PrepareFilterCriteria(const widgets::DataGrid &grid, const QString &userId)
{
    const QHash<QString, SavedCriterion> saved = LoadFilterBackup(userId);
    QList<FilterCriterion> out;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const widgets::GridColumn *col = grid.column(i);
        // Hidden columns, columns of another kind than data and columns without a field name
        // cannot be filtered and get no row.
        if (!col->isVisible() || col->kind() != widgets::ColumnKind::Data || col->fieldName().isEmpty())
            continue;
        const db::Field *field = grid.model()->fieldOf(i);
        if (!field)
            continue;
        FilterCriterion c;
        c.title = col->lowerTitle().isEmpty() ? field->label() : col->lowerTitle();
        c.field = col->fieldName();
        c.type = FilterTypeOfField(*field);
        c.shownTail = col->shownTail();
        const auto it = saved.constFind(c.field.trimmed().toLower());
        // A saved operator that is not among those offered is dropped together with its values, so
        // the row starts blank instead of holding a choice the pick list lacks.
        if (it != saved.constEnd() && FilterOperators().contains(it->op.trimmed())) {
            c.op = it->op.trimmed();
            c.from = it->from;
            c.to = it->to;
        }
        out << c;
    }
    return out;
}

ListFilterResult RunListFilter(widgets::DataGrid &grid, const QString &source, const QString &extraCondition,
                               bool openWhenEmpty, const QVariantMap &extraParams, const QStringList &columns)
{
    ListFilterResult result;
    // The dialog has a Qt parent, but the unique_ptr destroys it on every way out of this
    // function; Qt then takes it off the parent's list, so it is not deleted twice.
    std::unique_ptr<TSyst_Filter_ListRepFrm> dialog(new TSyst_Filter_ListRepFrm(grid.window()));
    dialog->setCriteria(PrepareFilterCriteria(grid, LoginUserId));
    if (DialogService::current().execModal(dialog.get()) != QDialog::Accepted)
        return result;
    const QList<FilterCriterion> criteria = dialog->criteria();
    // Saving comes before the statement is built, so criteria that turn out unusable are still
    // there to be corrected when the dialog is opened again.
    SaveFilterBackup(LoginUserId, criteria);

    const db::DataSet *ds = grid.dataSet();
    FilterSql where;
    try {
        where = BuildFilterCriteria(criteria, ds ? ds->fieldNames() : QStringList());
        result.sql = BuildFilterStatement(source, where, extraCondition, columns);
    } catch (const FilterError &e) {
        ShowMsg(e.message());
        return result;
    }
    result.params = where.params;
    for (auto it = extraParams.cbegin(); it != extraParams.cend(); ++it) {
        // Inserting an existing key would replace the value of one of the user's criteria. A clash
        // therefore ends the run with a message and an empty result, before the list is touched.
        if (result.params.contains(it.key())) {
            ShowMsg(QStringLiteral("筛选条件的参数%1重复").arg(it.key()));
            return {};
        }
        result.params.insert(it.key(), it.value());
    }
    // From here the caller gets the statement and its parameters even if nothing is reopened, as
    // when the dataset is no db::Query or there are no criteria and openWhenEmpty is false. Only
    // opened tells that the list was reloaded.
    result.accepted = true;
    auto *query = qobject_cast<db::Query *>(grid.dataSet());
    if (query && (!where.isEmpty() || openWhenEmpty)) {
        // The dataset's own filter is switched off first, so that it does not narrow the rows of
        // the new statement.
        query->setFiltered(false);
        OpenSQL(*query, result.sql, result.params);
        result.opened = true;
    }
    return result;
}

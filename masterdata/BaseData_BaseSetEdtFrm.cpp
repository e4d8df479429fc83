/*
 * Runs a window that edits several master-data lists, each described by a ListDef and given its
 * own stacked page. buildPage makes the edits, buttons, query and grid from the description;
 * chooseList makes a page current and opens its query on first use. A page's mode (Browse, Edit or
 * Insert) decides which controls applyState opens and whether showRow may replace the text.
 * Starting an edit notes the old row and key; SaveClick normalises, checks and writes the values,
 * CancelClick drops them. Methods reach the current page through page(), so m_current must be a
 * valid index.
 */
#include "masterdata/BaseData_BaseSetEdtFrm.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/PopupHelpers.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_ShareDep_DocuFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridColumn.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace baseset;

namespace {

// Without focus the buttons leave the cursor in the edit when clicked, and without auto-default
// Enter in a dialog does not press one of them.
QPushButton *command(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The text an edit shows for a column of the current row: figures as numbers (the monthly share
// of a fee as money), other columns as stored.
QString shown(const db::DataSet &ds, const ListDef &def, const QString &field)
{
    // A closed query, no row, an unknown column and a null value all end as empty text.
    const db::Field *f = ds.isActive() && !ds.isEmpty() ? ds.findField(field) : nullptr;
    if (!f || f->value().isNull())
        return {};
    for (const FieldDef &d : def.fields)
        if (d.field == field && d.kind == FieldKind::Number) {
            // A share of 12.5 shows as 12.50 here; the 'g' format below gives 12.5, with at most
            // 15 significant digits and no trailing zeros.
            if (def.table == QLatin1String("Kmb") && field == QLatin1String("fdbl2"))
                return QString::number(f->asFloat(), 'f', 2);
            return QString::number(f->asFloat(), 'g', 15);
        }
    return f->asString();
}

// Tests the prefix only, so each Kmb field starting with fdbl follows the check box in applyState.
bool isFeeFigure(const ListDef &def, const QString &field)
{
    return def.table == QLatin1String("Kmb") && field.startsWith(QLatin1String("fdbl"));
}

// The salesman's maximum discount may be typed at any time in the full edition.
bool openWhileBrowsing(const ListDef &def, const QString &field)
{
    // Such an edit stays enabled in Browse mode, and typing in it starts the edit through
    // typedWhileBrowsing.
    return def.alwaysEditable || (field == QLatin1String("fdblComAmount") && !IsSimpleEdition());
}

} // namespace

// The order matters: buildPage adds to TreeView1 and Pages, so both exist before the loop over the
// lists, and FormCreate runs last, when the controls and connections are in place.
TBaseData_BaseSetEdtFrm::TBaseData_BaseSetEdtFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_BaseSetEdtFrm"));
    setWindowTitle(QStringLiteral("基础信息"));
    resize(760, 520);
    auto *outer = new QVBoxLayout(this);
    auto *commands = new QHBoxLayout;
    AddBtn = command(QStringLiteral("增加"), "AddBtn", this);
    EditBtn = command(QStringLiteral("修改"), "EditBtn", this);
    DelBtn = command(QStringLiteral("删除"), "DelBtn", this);
    CancelBtn = command(QStringLiteral("取消"), "CancelBtn", this);
    SaveBtn = command(QStringLiteral("保存"), "SaveBtn", this);
    for (QPushButton *b : {AddBtn, EditBtn, DelBtn, CancelBtn, SaveBtn})
        commands->addWidget(b);
    commands->addStretch();
    outer->addLayout(commands);
    auto *body = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(140);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    body->addWidget(TreeView1);
    body->addWidget(Pages, 1);
    outer->addLayout(body, 1);

    for (const ListDef &def : Lists(IsSimpleEdition()))
        buildPage(def);

    m_dropDown = new widgets::DropDownList(this);
    m_dropDown->setObjectName(QStringLiteral("TypeDropDown"));
    // Moves on to the code if it is empty, else to the rate if that is empty; with both filled the
    // focus stays where it is.
    connect(m_dropDown, &widgets::DropDownList::accepted, this, [this](int, const QString &text) {
        QLineEdit *type = edit(QStringLiteral("fstrRevenueType"));
        if (!type)
            return;
        type->setText(text);
        QLineEdit *code = edit(QStringLiteral("fstr1"));
        QLineEdit *rate = edit(QStringLiteral("fdblRevenueRate"));
        if (code && code->text().isEmpty())
            code->setFocus();
        else if (rate && rate->text().isEmpty())
            rate->setFocus();
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { chooseList(TreeView1->indexOfTopLevelItem(item)); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
    FormCreate();
}

// Fills a local Page and appends it to m_pages at the very end. The index is taken beforehand, so
// it equals the page's later position, and the lambdas keep this index because a reference to the
// local p would dangle.
void TBaseData_BaseSetEdtFrm::buildPage(const ListDef &def)
{
    Page p;
    p.def = def;
    const int index = int(m_pages.size());
    auto *w = new QWidget(Pages);
    w->setObjectName(def.table + QStringLiteral("Pnl"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *form = new QGridLayout;
    int row = 0;
    for (const FieldDef &f : def.fields) {
        form->addWidget(new QLabel(f.caption, w), row, 0);
        auto *e = new QLineEdit(w);
        e->setObjectName(f.field + QStringLiteral("Edt"));
        // A picker's edit is read only and gets a button below. In the simple edition fstrManName
        // is typed by hand, so it has no button.
        if (f.kind == FieldKind::Picker && !(IsSimpleEdition() && f.field == QLatin1String("fstrManName")))
            e->setReadOnly(true); // chosen through its button only
        // Digits only wins over the number rule. The number rule takes digits, one optional point
        // and up to eight decimals: 12.5 and empty text pass, -1 and 1,5 do not.
        if (f.digitsOnly)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        else if (f.kind == FieldKind::Number)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]{0,8}")), e));
        e->installEventFilter(this);
        // textEdited comes from typing and not from setText, so showing a row never starts an
        // edit.
        connect(e, &QLineEdit::textEdited, this, [this, index, f] {
            if (index == m_current && openWhileBrowsing(m_pages[index].def, f.field))
                typedWhileBrowsing();
        });
        form->addWidget(e, row, 1);
        p.edits.insert(f.field, e);
        if (e->isReadOnly()) {
            auto *b = new QToolButton(w);
            b->setObjectName(f.field + QStringLiteral("Btn"));
            b->setText(QStringLiteral("…"));
            b->setFocusPolicy(Qt::NoFocus);
            form->addWidget(b, row, 2);
            p.buttons.insert(f.field, b);
            connect(b, &QToolButton::clicked, this, [this, f] { PickerClick(f.field); });
        }
        ++row;
    }
    if (!def.checkField.isEmpty()) {
        p.check = new QCheckBox(def.checkCaption, w);
        p.check->setObjectName(QStringLiteral("CheckBox1"));
        form->addWidget(p.check, row, 1);
        // Ticking changes which fee figures are open and whether the hint shows, so the state is
        // worked out again at once.
        connect(p.check, &QCheckBox::toggled, this, [this] { applyState(); });
        if (def.table == QLatin1String("Kmb")) {
            p.hint = new QLabel(QStringLiteral("双击查看分摊部门"), w);
            p.hint->setObjectName(QStringLiteral("ShareHintLbl"));
            form->addWidget(p.hint, row, 2);
        }
    }
    form->setColumnStretch(1, 1);
    v->addLayout(form);
    p.query = new db::Query(w);
    p.query->setObjectName(def.table + QStringLiteral("Qry"));
    p.grid = new widgets::DataGrid(w);
    p.grid->setObjectName(def.table + QStringLiteral("Grd"));
    p.grid->setReadOnly(true);
    p.grid->setRowSelect(true);
    p.grid->setFooterVisible(false);
    p.grid->setAllowAppend(false);
    p.grid->setAllowInsert(false);
    p.grid->setAllowDelete(false);
    for (const ColumnDef &c : def.columns)
        p.grid->addColumn(c.field, c.title, c.width)->setVisible(c.visible);
    v->addWidget(p.grid, 1);
    // Copies of the pointers for the lambda below, since p ends with this method.
    widgets::DataGrid *grid = p.grid;
    db::Query *query = p.query;
    connect(grid, &widgets::DataGrid::titleClicked, this, [grid, query](int column) {
        ToggleGridSort(grid->column(column), query);
    });
    // showRow fills the current page, so signals from the query of another page are ignored;
    // chooseList shows that page's row when it is chosen.
    connect(query, &db::DataSet::currentChanged, this, [this, index] {
        if (index == m_current)
            showRow();
    });
    connect(query, &db::DataSet::rowsReset, this, [this, index] {
        if (index == m_current)
            showRow();
    });
    // The departments open from any cell, but only for a Kmb row whose fstr2, trimmed, is 分摊; they
    // are looked up by the row's kmmc.
    connect(grid, &widgets::DataGrid::cellDoubleClicked, this, [this, index] {
        const Page &pg = m_pages[index];
        if (pg.def.table != QLatin1String("Kmb") || pg.query->isEmpty())
            return;
        if (pg.query->value(QStringLiteral("fstr2")).toString().trimmed() == QStringLiteral("分摊"))
            ShowShareDepartments(pg.query->value(QStringLiteral("kmmc")).toString());
    });
    // Stacked page, tree item and m_pages entry are added in the same order, so one index serves
    // all three.
    Pages->addWidget(w);
    auto *item = new QTreeWidgetItem(TreeView1, QStringList{def.caption});
    Q_UNUSED(item);
    m_pages << p;
}

TBaseData_BaseSetEdtFrm::Page &TBaseData_BaseSetEdtFrm::page()
{
    return m_pages[m_current];
}

const TBaseData_BaseSetEdtFrm::Page &TBaseData_BaseSetEdtFrm::page() const
{
    return m_pages[m_current];
}

QString TBaseData_BaseSetEdtFrm::currentList() const
{
    return page().def.caption;
}

const ListDef &TBaseData_BaseSetEdtFrm::currentDef() const
{
    return page().def;
}

widgets::DataGrid *TBaseData_BaseSetEdtFrm::grid() const
{
    return page().grid;
}

db::Query *TBaseData_BaseSetEdtFrm::query() const
{
    return page().query;
}

// Gives null for a field the current list does not have, so callers that cannot be sure must test
// the result.
QLineEdit *TBaseData_BaseSetEdtFrm::edit(const QString &field) const
{
    return page().edits.value(field);
}

QToolButton *TBaseData_BaseSetEdtFrm::button(const QString &field) const
{
    return page().buttons.value(field);
}

QCheckBox *TBaseData_BaseSetEdtFrm::checkBox() const
{
    return page().check;
}

QLabel *TBaseData_BaseSetEdtFrm::shareHint() const
{
    return page().hint;
}

TBaseData_BaseSetEdtFrm::Mode TBaseData_BaseSetEdtFrm::mode() const
{
    return page().mode;
}

// Looks at top-level items only and gives the first with this caption, or null.
QTreeWidgetItem *TBaseData_BaseSetEdtFrm::treeItem(const QString &caption) const
{
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        if (TreeView1->topLevelItem(i)->text(0) == caption)
            return TreeView1->topLevelItem(i);
    return nullptr;
}

void TBaseData_BaseSetEdtFrm::onFormShow()
{
    // The material categories first, read afresh.
    chooseList(0);
    // chooseList reads only a query that is not yet open; this call brings in fresh rows when the
    // window is shown again.
    Reopen(*page().query);
    // Only marks the item: the list is chosen on itemClicked, which setCurrentItem does not send.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    TreeView1->setFocus();
}

void TBaseData_BaseSetEdtFrm::hideEvent(QHideEvent *event)
{
    // Hiding the window drops an unfinished edit without asking. The test for pages comes first
    // because page() needs one.
    if (!m_pages.isEmpty() && page().mode != Mode::Browse)
        CancelClick();
    TVazozodarir_FormatAllBillEdtFrm::hideEvent(event);
}

void TBaseData_BaseSetEdtFrm::chooseList(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    // Must come before m_current changes, as CancelClick works on the current page. Clicking the
    // list already shown also drops its edit.
    if (page().mode != Mode::Browse)
        CancelClick();
    m_current = index;
    Page &p = page();
    // The statement and the grid are set on the first visit only; later visits find the rows
    // already read.
    if (!p.query->isActive()) {
        SetDataSetSQL(*p.query, ListSql(p.def));
        Reopen(*p.query);
        p.grid->setDataSet(p.query);
    }
    Pages->setCurrentIndex(index);
    showRow();
    applyState();
}

// Returns the row under the names the description uses, matched without regard to case: a column
// KMMC comes back as kmmc if the description writes it so. Columns the description does not name
// are left out. A closed query or one without rows gives an empty map.
QVariantMap TBaseData_BaseSetEdtFrm::currentRow() const
{
    QVariantMap row;
    const db::Query *q = page().query;
    if (!q->isActive() || q->isEmpty())
        return row;
    for (int i = 0; i < q->fieldCount(); ++i)
        row.insert(q->field(i)->name(), q->value(q->field(i)->name()));
    // The descriptions name the columns as the lists spell them.
    QVariantMap byDef;
    const ListDef &def = page().def;
    QStringList names{def.key, def.nameField, def.checkField, def.systemField};
    for (const FieldDef &f : def.fields)
        names << f.field;
    for (const QString &n : names)
        for (auto it = row.begin(); it != row.end(); ++it)
            if (!n.isEmpty() && it.key().compare(n, Qt::CaseInsensitive) == 0)
                byDef.insert(n, it.value());
    return byDef;
}

void TBaseData_BaseSetEdtFrm::showRow()
{
    Page &p = page();
    // During an edit the typed text stays, even if the query moves to another row.
    if (p.mode != Mode::Browse)
        return;
    const QVariantMap row = currentRow();
    for (auto it = p.edits.begin(); it != p.edits.end(); ++it)
        it.value()->setText(shown(*p.query, p.def, it.key()));
    if (p.check) {
        // Keeps the toggled signal from running applyState here; it runs once at the end.
        const QSignalBlocker block(p.check);
        p.check->setChecked(row.value(p.def.checkField).toString().trimmed() == p.def.checkText);
    }
    applyState();
}

void TBaseData_BaseSetEdtFrm::applyState()
{
    Page &p = page();
    const bool editing = p.mode != Mode::Browse;
    const bool ticked = p.check && p.check->isChecked();
    for (auto it = p.edits.begin(); it != p.edits.end(); ++it) {
        const FieldDef *f = nullptr;
        for (const FieldDef &d : p.def.fields)
            if (d.field == it.key())
                f = &d;
        // Each test below can overrule the one before. A new-row-only field opens in Insert alone,
        // even in a list that is always editable; a locked name is closed in any mode; a fee
        // figure, tested last, needs both an edit and the tick.
        bool on = editing || openWhileBrowsing(p.def, it.key());
        if (f && f->newRowOnly)
            on = p.mode == Mode::Insert;
        if (p.nameLocked && it.key() == p.def.nameField)
            on = false;
        if (isFeeFigure(p.def, it.key()))
            on = editing && ticked;
        it.value()->setEnabled(on);
    }
    // The revenue type button stays open in Browse mode because PickerClick starts the edit
    // itself.
    for (QToolButton *b : p.buttons)
        b->setEnabled(editing || b->objectName() == QLatin1String("fstrRevenueTypeBtn"));
    if (p.check)
        p.check->setEnabled(editing);
    if (p.hint)
        p.hint->setVisible(ticked);
    const bool active = p.query->isActive();
    const bool rows = active && !p.query->isEmpty();
    // Adding needs only an open query, while changing and deleting also need a row.
    AddBtn->setEnabled(active && !editing);
    EditBtn->setEnabled(rows && !editing);
    DelBtn->setEnabled(rows && !editing);
    CancelBtn->setEnabled(editing);
    SaveBtn->setEnabled(editing);
}

QVariantMap TBaseData_BaseSetEdtFrm::typedValues() const
{
    const Page &p = page();
    // The picked values go in first, so where a field also has an edit, the text in the edit wins.
    QVariantMap values = p.picked;
    for (auto it = p.edits.begin(); it != p.edits.end(); ++it)
        values.insert(it.key(), it.value()->text());
    if (p.check) {
        // Ticking writes the text; unticking clears it only where the box had set it.
        const QString was = p.before.value(p.def.checkField).toString();
        // For a new row the old text is empty, so an unticked box gives empty text. The comparison
        // trims, but another stored text is returned with its spaces.
        values.insert(p.def.checkField, p.check->isChecked() ? p.def.checkText
                                        : was.trimmed() == p.def.checkText ? QString()
                                                                           : was);
    }
    return values;
}

void TBaseData_BaseSetEdtFrm::AddClick()
{
    Page &p = page();
    if (!p.query->isActive())
        return;
    if (p.def.addsElsewhere) {
        // New payment conditions come only from their own window.
        OpenRegisteredWindowAs(QStringLiteral("TBaseData_PayConditionFrm"), QStringLiteral("付款"));
        Reopen(*p.query);
        showRow();
        return;
    }
    if (p.mode != Mode::Browse)
        CancelClick();
    p.mode = Mode::Insert;
    // No key and no old row mark the row as new; values picked in an earlier edit must not slip
    // into it.
    p.ownKey = QVariant();
    p.before.clear();
    p.picked.clear();
    p.nameLocked = false;
    for (QLineEdit *e : p.edits)
        e->clear();
    if (p.check) {
        const QSignalBlocker block(p.check);
        p.check->setChecked(false);
    }
    applyState();
    // The first field may be closed in this mode; the focus then goes to the name field, if the
    // list has one.
    QLineEdit *first = p.def.fields.isEmpty() ? nullptr : p.edits.value(p.def.fields.first().field);
    if (QLineEdit *name = first && first->isEnabled() ? first : p.edits.value(p.def.nameField))
        name->setFocus();
}

void TBaseData_BaseSetEdtFrm::EditClick()
{
    Page &p = page();
    if (!p.query->isActive() || p.query->isEmpty() || p.mode != Mode::Browse)
        return;
    const QVariantMap row = currentRow();
    bool locked = false;
    // There are two outcomes besides consent: a message refuses the whole row, while locked closes
    // only its name and leaves the other fields open.
    const QString refusal = EditRefusal(p.def, row, &locked);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (p.def.fields.isEmpty())
        return; // nothing of these rows is edited here
    p.mode = Mode::Edit;
    // Key and row are noted before anything is typed. SaveClick passes both to SaveRow, and
    // typedValues needs the old row for the check box text.
    p.ownKey = row.value(p.def.key);
    p.before = row;
    p.picked.clear();
    p.nameLocked = locked;
    applyState();
    if (QLineEdit *name = p.edits.value(p.def.nameField); name && name->isEnabled())
        name->setFocus();
}

void TBaseData_BaseSetEdtFrm::DeleteClick()
{
    Page &p = page();
    if (!p.query->isActive() || p.query->isEmpty() || p.mode != Mode::Browse)
        return;
    const QVariantMap row = currentRow();
    // Asked before the confirmation, so the user is not questioned about a row that cannot go.
    const QString refusal = DeleteRefusal(p.def, row);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (!AskYesNo(QStringLiteral("确定删除吗？")))
        return;
    // A use written meanwhile on another workstation: the server refuses, the row stays.
    try {
        DeleteRow(CON(), p.def, row);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    Reopen(*p.query);
    showRow();
}

void TBaseData_BaseSetEdtFrm::CancelClick()
{
    Page &p = page();
    // The mode goes back first, because showRow does nothing outside Browse and would leave the
    // typed text standing.
    p.mode = Mode::Browse;
    p.ownKey = QVariant();
    p.before.clear();
    p.picked.clear();
    p.nameLocked = false;
    m_dropDown->hide();
    showRow();
}

void TBaseData_BaseSetEdtFrm::SaveClick()
{
    Page &p = page();
    if (p.mode == Mode::Browse)
        return;
    QVariantMap values = typedValues();
    Normalise(p.def, values);
    // Shows what Normalise changed, so the user sees the values that are checked. Edits that
    // already agree are not set again, which keeps their cursor position.
    for (auto it = p.edits.begin(); it != p.edits.end(); ++it)
        if (values.value(it.key()).toString() != it.value()->text())
            it.value()->setText(values.value(it.key()).toString());
    // An edited row passes its old key, a new row an invalid one. On a refusal the mode stays as
    // it is, so the typed text remains and the focus goes to the field named.
    const Refusal r = CheckRow(CON(), p.def, values, p.mode == Mode::Edit ? p.ownKey : QVariant());
    if (!r.ok()) {
        ShowMsg(r.message);
        if (QLineEdit *e = p.edits.value(r.field))
            e->setFocus();
        return;
    }
    // For a list with a code width, an empty answer from NextCode means that no code is left, and
    // the row is not written.
    if (p.mode == Mode::Insert && p.def.codeWidth > 0 && NextCode(CON(), p.def).isEmpty()) {
        ShowMsg(CodesUsedUpMessage());
        return;
    }
    // If this throws, the lines below do not run: the page stays in its mode and keeps the typed
    // text.
    const QVariant key = SaveRow(CON(), p.def, values, p.mode == Mode::Edit ? p.ownKey : QVariant(), p.before);
    // Browse has to be set before the query is read again, since the showRow calls that follow do
    // nothing in another mode.
    p.mode = Mode::Browse;
    p.ownKey = QVariant();
    p.before.clear();
    p.picked.clear();
    p.nameLocked = false;
    Reopen(*p.query);
    // Reading again can leave another row current; the key from SaveRow leads back to the one just
    // saved.
    if (key.isValid())
        p.query->locate(p.def.key, key);
    showRow();
}

void TBaseData_BaseSetEdtFrm::EnterIn(QLineEdit *edit)
{
    Page &p = page();
    if (!p.def.enterSaves || !p.edits.values().contains(edit))
        return;
    // To the first empty field the list needs; when all are filled, save.
    for (const FieldDef &f : p.def.fields) {
        // A field with neither a required message nor an exact length may stay empty and does not
        // hold up saving.
        if (f.required.isEmpty() && f.exactLength == 0)
            continue;
        QLineEdit *e = p.edits.value(f.field);
        // A closed edit is passed over even when empty, so the focus never goes where nothing can
        // be typed.
        if (e && e->isEnabled() && e->text().trimmed().isEmpty()) {
            // Enter in an empty picker leaves the focus alone, as its value comes from the button.
            // In each case the return below stops the save while a needed field is empty.
            if (e != edit || f.kind != FieldKind::Picker)
                e->setFocus();
            return;
        }
    }
    SaveClick();
}

void TBaseData_BaseSetEdtFrm::typedWhileBrowsing()
{
    Page &p = page();
    if (p.mode != Mode::Browse)
        return;
    // With no rows the typing begins a new row, otherwise it changes the current one. The old
    // values come from the query, because the edit already holds the typed character.
    if (p.query->isEmpty()) {
        p.mode = Mode::Insert;
        p.ownKey = QVariant();
        p.before.clear();
    } else {
        p.mode = Mode::Edit;
        p.before = currentRow();
        p.ownKey = p.before.value(p.def.key);
    }
    applyState();
}

void TBaseData_BaseSetEdtFrm::PickerClick(const QString &field)
{
    Page &p = page();
    QLineEdit *e = p.edits.value(field);
    if (!e)
        return;
    if (field == QLatin1String("fstrRevenueType")) {
        // The type button starts an edit of the row first.
        if (p.mode == Mode::Browse)
            EditClick();
        // Still in Browse means that EditClick refused the row or found none, so no types are
        // offered.
        if (p.mode == Mode::Browse)
            return;
        m_dropDown->setItems({QStringLiteral("进项税"), QStringLiteral("销项税")}, e->text());
        m_dropDown->popup(QRect(e->mapToGlobal(QPoint(0, 0)), e->size()), e->width(), 2);
        return;
    }
    if (p.mode == Mode::Browse)
        return;
    // A null result leaves the edit as it was.
    const db::DataSet *staff = PickRegistered(QStringLiteral("TChoice_StaffFrm"));
    if (!staff)
        return;
    if (field == QLatin1String("WhDirector")) {
        e->setText(staff->value(QStringLiteral("fstrClerkName")).toString().trimmed());
    } else if (field == QLatin1String("fstrManName")) {
        e->setText(staff->value(QStringLiteral("fstrClerkName")).toString().trimmed());
        // Only a new row takes the clerk's id as its key; an existing row keeps its own.
        // typedValues carries the picked id into the values to save.
        if (p.mode == Mode::Insert)
            p.picked.insert(p.def.key, staff->value(QStringLiteral("fstrClerkID")).toString().trimmed());
    }
}

// Return and the keypad's Enter in an edit go to EnterIn and stop here, even in lists where Enter
// does not save, so neither the edit nor the window acts on them. Other events pass to the base
// class.
bool TBaseData_BaseSetEdtFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto *e = qobject_cast<QLineEdit *>(watched)) {
                EnterIn(e);
                return true;
            }
        }
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

/*
 * Provides the shared part of the content editors: a tick list of parts, a panel for the ticked
 * part and a grid of its process rows. The table and column names and the storing functions come
 * in through m_tables, so the same code serves different tables. The ticked part drives the rest:
 * it filters the rows and gives new rows their part key. Row changes are cached and written by
 * storeRows after each post or delete, or once after a walk of several rows. buildEditor must run
 * before onFormCreate, which connects the widgets it makes, and openRows before rows are edited.
 */
#include "sales/Market_ContentEditor_Base.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/PartWords.h"
#include "core/Syst_SelCusUnt.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/costing/CostingTypes.h"
#include "masterdata/Choice_Technics.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using EditorFrm = TMarket_ContentEditor_BaseFrm;

namespace {
// A null field reads as an empty string, so callers need only the one emptiness test.
QString textOf(const DataSet &d, const QString &field)
{
    return d.value(field).toString().trimmed();
}

// A box with a list opens it on the keys every pick box of the program opens its list on: F2,
// as Alt+Down.
class ListKeys : public QObject
{
public:
    // The box is the filter's parent, so the filter is deleted with it and m_box does not outlive
    // its target.
    explicit ListKeys(QComboBox *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (!widgets::isOpenKey(static_cast<QKeyEvent *>(event)->keyCombination()))
            return false;
        // The key is consumed after opening the list, so the box does not handle it a second time.
        m_box->showPopup();
        return true;
    }

private:
    QComboBox *m_box;
};
} // namespace

EditorFrm::TMarket_ContentEditor_BaseFrm(const sales::ContentEditorTables &tables, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_tables(tables)
{
    setWindowTitle(QStringLiteral("具体内容"));
}

// ---------------------------------------------------------------- the window

void EditorFrm::buildEditor(int partStretch)
{
    // The parts are built in order of need: the group box before its panel is filled, the grid
    // before its columns are added. The part area shares spare height with the grid as partStretch
    // to 2, so a value of 3 gives it three fifths.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    // Top: the part name, the add button and the part list beside the part panel.
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    ComboBox18 = named(new QComboBox(this), "ComboBox18");
    ComboBox18->setEditable(true);
    // Enter in the box must not add a name by itself; names join the list through listTypedName,
    // which checks them first.
    ComboBox18->setInsertPolicy(QComboBox::NoInsert);
    ComboBox18->setMinimumWidth(140);
    ComboBox18->setContextMenuPolicy(Qt::CustomContextMenu);
    // The line edit inside the box has a context menu of its own, so it needs the same setting for
    // NamePop to appear there too.
    ComboBox18->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *listKeys = new ListKeys(ComboBox18);
    ComboBox18->installEventFilter(listKeys);
    ComboBox18->lineEdit()->installEventFilter(listKeys);
    SpeedButton3 = named(new QToolButton(this), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("+"));
    SpeedButton3->setToolTip(QStringLiteral("增加部件"));
    nameRow->addWidget(ComboBox18, 1);
    nameRow->addWidget(SpeedButton3);
    left->addLayout(nameRow);
    left->addWidget(new QLabel(QStringLiteral("部件列表"), this));
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox1->setMaximumWidth(200);
    left->addWidget(CheckListBox1, 1);
    body->addLayout(left);
    PartPnl = named(new QGroupBox(this), "PartPnl");
    buildPartPanel();
    body->addWidget(PartPnl, 1);
    root->addLayout(body, partStretch);

    // The process grid of the ticked part's rows.
    auto *grid = new QWidget(this);
    auto *v = new QVBoxLayout(grid);
    v->setContentsMargins(0, 0, 0, 0);
    PQry = new db::Query(this);
    PQry->setSql(m_tables.rowsSql);
    // Posted rows stay in memory until storeRows applies them, which lets the check that the bill
    // is open and the write share one transaction.
    PQry->setCachedUpdates(true);
    PGrdEh = named(new widgets::DataGrid(grid), "PGrdEh");
    PGrdEh->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(PGrdEh);
    addRowColumns();
    PGrdEh->setDataSet(PQry);
    GridPop = new QMenu(this);
    AddRowItm = named(GridPop->addAction(QStringLiteral("增加")), "AddRowItm");
    DelRowItm = named(GridPop->addAction(QStringLiteral("删除")), "DelRowItm");
    // The price-item list under the cell editor.
    ItemLst = named(new QListWidget(this), "ItemLst");
    // As a window of its own the list is not clipped by the editor, and it is placed in screen
    // coordinates.
    ItemLst->setWindowFlags(Qt::ToolTip);
    ItemLst->hide();
    root->addWidget(grid, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QdBtn = named(new QPushButton(QStringLiteral("确定"), this), "QdBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    for (QPushButton *b : {QdBtn, CancelBtn}) {
        // In a dialog an auto-default button is pressed by Enter, which would close the editor
        // while someone is typing.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    PartPop = new QMenu(this);
    RenameItm = named(PartPop->addAction(QStringLiteral("修改部件")), "RenameItm");
    DeleteItm = named(PartPop->addAction(QStringLiteral("删除部件")), "DeleteItm");
    NamePop = new QMenu(this);
    ForgetItm = named(NamePop->addAction(QStringLiteral("删除")), "ForgetItm");
}

widgets::GridColumn *EditorFrm::addRowColumn(const char *field, const char *title, int width, bool readOnly)
{
    widgets::GridColumn *c = PGrdEh->addColumn(QLatin1String(field), QString::fromUtf8(title), width);
    c->setReadOnly(readOnly);
    return c;
}

void EditorFrm::addPickerButton(widgets::GridColumn *c)
{
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    c->addEditButton(plus);
}

void EditorFrm::addListButton(widgets::GridColumn *c)
{
    widgets::EditButton list;
    list.shortcut = QKeySequence(Qt::Key_F2);
    c->addEditButton(list);
}

void EditorFrm::onFormCreate()
{
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { AddPart(); });
    // A click on a name ticks it alone; a click on the tick box sets or clears that tick.
    connect(CheckListBox1, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) { m_pressedState = item->checkState(); });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The press noted the tick before Qt could toggle it. The same state now means the name
        // was clicked, a different one that the box was; the panel follows the selection in both
        // cases.
        if (item->checkState() == m_pressedState)
            tickOnly(item);
        SelectPart();
    });
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (editorOpen())
            PartPop->popup(CheckListBox1->viewport()->mapToGlobal(at));
    });
    // The position arrives in the coordinates of the widget that was clicked, so each connection
    // keeps its own widget for the mapping.
    auto namePopup = [this](QWidget *w) { return [this, w](const QPoint &at) { NamePop->popup(w->mapToGlobal(at)); }; };
    connect(ComboBox18, &QWidget::customContextMenuRequested, this, namePopup(ComboBox18));
    connect(ComboBox18->lineEdit(), &QWidget::customContextMenuRequested, this, namePopup(ComboBox18->lineEdit()));
    connect(RenameItm, &QAction::triggered, this, [this] { RenamePart(); });
    connect(DeleteItm, &QAction::triggered, this, [this] { DeletePart(); });
    connect(ForgetItm, &QAction::triggered, this, [this] { ForgetName(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });

    // The process rows: new rows numbered after the line's last, every change stored at once
    // (a walk of rows stores once at its end).
    PQry->on(DataSet::Event::NewRecord, [this](DataSet &d) {
        // The key columns are filled by the editor. The part key comes from the current part, so
        // that the new row passes the filter set by filterRowsToPart.
        d.setValue(m_tables.billColumn, billNo());
        d.setValue(m_tables.lineColumn, lineNo());
        // The counter is raised before use: with 7 as the last stored number the next rows get 8
        // and 9. A deleted row's number is not handed out again until the maximum is read anew.
        d.setValue(m_tables.orderColumn, ++m_maxOrder);
        d.setValue(QStringLiteral("fstrBj"), processPartKey());
        newRowDefaults(d);
    });
    PQry->on(DataSet::Event::AfterPost, [this](DataSet &) {
        // During a walk m_batch holds the storing back; PickProcesses stores once when all its
        // rows are posted.
        if (!m_batch)
            storeRows();
    });
    PQry->on(DataSet::Event::AfterDelete, [this](DataSet &) {
        if (!m_batch)
            storeRows();
    });
    connect(PGrdEh, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (editorOpen())
            GridPop->popup(PGrdEh->mapToGlobal(at));
    });
    connect(AddRowItm, &QAction::triggered, this, [this] {
        // The order of the tests matters: a refused edit ends here before the part checks can show
        // their own messages.
        if (!rowEditRefused() && rowCommandAllowed()) {
            PQry->append();
            // The grid on the new row, on its part cell, before it takes the focus: focused on
            // the row it showed it would leave the untouched new row, which drops it.
            PGrdEh->setCurrentColumn(0);
            PGrdEh->setFocus();
        }
    });
    connect(DelRowItm, &QAction::triggered, this, [this] {
        if (!rowEditRefused() && rowCommandAllowed() && !PQry->isEmpty())
            PQry->deleteRecord();
    });
    connect(PGrdEh, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        // Buttons are told apart by field name and not by position, because the item column's name
        // comes from m_tables and the columns differ between editors.
        const QString field = PGrdEh->column(column)->fieldName();
        if (field == QLatin1String("fstrGx"))
            PickProcesses();
        else if (field == m_tables.itemColumn)
            ShowItemList();
        else
            otherEditButton(field);
    });
    connect(PGrdEh, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        ItemLst->hide();
        cellPressedAt(row, column, pos);
    });
    connect(ItemLst, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { TakeItem(item->text()); });
    // Called last, so handlers it connects to the same signals run after the ones above.
    wireEditor();
}

// Runs one storing step and turns its known failures into a message. True means that fn came to
// its end; false means that the user has been told, so callers just return. Exceptions of other
// types pass through.
bool EditorFrm::write(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const sales::ContentRefused &e) {
        ShowMsg(e.message());
    } catch (const db::DbError &e) {
        ShowErrorBox(db::RefusalText(e.message()));
    } catch (const NumberTextError &e) {
        ShowMsg(e.message());
    } catch (const costing::CostingError &e) {
        ShowMsg(e.message());
    }
    return false;
}

// ---------------------------------------------------------------- the part list

QVariantMap EditorFrm::partRecord(const QString &part)
{
    return m_tables.partRecord(CON(), key(), part);
}

void EditorFrm::fillNamesAndParts(const QString &text)
{
    ComboBox18->clear();
    ComboBox18->addItems(partwords::Words());
    // Adding items to an empty box selects the first one and overwrites the text, so the wanted
    // text is set afterwards.
    ComboBox18->setEditText(text);
    // m_filling marks changes to the list made by code and not by the user. The names go in
    // unticked, so no part is selected until the caller ticks one.
    m_filling = true;
    CheckListBox1->clear();
    for (const QString &name : m_tables.partNames(CON(), key())) {
        auto *item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
}

// Gives the first ticked name from the top, or an empty string when nothing is ticked. The row
// filter, the part key and the part commands all rely on this answer.
QString EditorFrm::SelectedPart() const
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            return CheckListBox1->item(i)->text().trimmed();
    return {};
}

QStringList EditorFrm::ListedParts() const
{
    QStringList names;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        names << CheckListBox1->item(i)->text().trimmed();
    return names;
}

// Ticks the given item and clears the others; a null item clears every tick and leaves the current
// item alone.
void EditorFrm::tickOnly(QListWidgetItem *item)
{
    m_filling = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(CheckListBox1->item(i) == item ? Qt::Checked : Qt::Unchecked);
    if (item)
        CheckListBox1->setCurrentItem(item);
    m_filling = false;
}

// Several boxes can be ticked by hand. With two or more ticked only the current item keeps its
// tick; with one or none nothing changes.
void EditorFrm::keepOneTicked()
{
    int ticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked += CheckListBox1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (ticked > 1)
        tickOnly(CheckListBox1->currentItem());
}

// Puts the typed name on the list and ticks it; a name already listed is only ticked. An empty box
// gives false without a message. The part's own record is not written here, which is why
// rowCommandAllowed can still ask for it to be saved.
bool EditorFrm::listTypedName()
{
    const QString name = ComboBox18->currentText().trimmed();
    if (name.isEmpty())
        return false;
    // The dash separates the part from its sides in a row's key: a part called "A-B" would be read
    // back as part "A".
    if (name.contains(QLatin1Char('-'))) {
        ShowMsg(QStringLiteral("不能输入\"-\""));
        return false;
    }
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < CheckListBox1->count() && !item; ++i)
        if (CheckListBox1->item(i)->text().trimmed() == name)
            item = CheckListBox1->item(i);
    if (!item) {
        m_filling = true;
        item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_filling = false;
    }
    partwords::Remember(name);
    if (ComboBox18->findText(name) < 0)
        ComboBox18->addItem(name);
    tickOnly(item);
    return true;
}

void EditorFrm::RenamePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要修改的部件"));
        return;
    }
    QString name = part;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("修改部件"), name) || name.trimmed() == part)
        return;
    // The part's own name is taken out, so the check compares the new name with the other parts
    // only.
    QStringList others = ListedParts();
    others.removeAll(part);
    if (const QString why = partwords::NameRefusal(name, others); !why.isEmpty()) {
        ShowMsg(why);
        return;
    }
    // The tables are changed first; when that is refused the list keeps the old name and
    // partRenamed is not called.
    if (!write([&] { m_tables.renamePart(CON(), key(), part, name); }))
        return;
    m_filling = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text().trimmed() == part)
            CheckListBox1->item(i)->setText(name.trimmed());
    m_filling = false;
    partRenamed();
}

void EditorFrm::DeletePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要删除的部件"));
        return;
    }
    if (!write([&] { m_tables.deletePart(CON(), key(), part); }))
        return;
    // Counting down keeps the remaining indexes valid while items go. takeItem hands the item over
    // to the caller, so it has to be deleted here.
    for (int i = CheckListBox1->count() - 1; i >= 0; --i)
        if (CheckListBox1->item(i)->text().trimmed() == part)
            delete CheckListBox1->takeItem(i);
    partDeleted();
}

void EditorFrm::ForgetName()
{
    write([this] { partwords::Forget(ComboBox18->currentText()); });
    // The name may not be in the box, for example when it was only typed; findText then gives -1
    // and there is nothing to remove.
    const int at = ComboBox18->findText(ComboBox18->currentText().trimmed());
    if (at >= 0)
        ComboBox18->removeItem(at);
    // Removing the current entry can put a neighbouring name into the edit field, so the text is
    // cleared last.
    ComboBox18->setEditText(QString());
}

// ---------------------------------------------------------------- process rows

QString EditorFrm::partKeyWithSides(const QString &sides) const
{
    // Joins the part and its sides into the key stored in fstrBj: part "A" with sides "2" gives
    // "A-2", blank sides give "A". filterRowsToPart relies on the part standing before the first
    // dash.
    const QString part = SelectedPart();
    const QString s = sides.trimmed();
    return s.isEmpty() ? part : part + QLatin1Char('-') + s;
}

void EditorFrm::openRows()
{
    // The query is closed before its connection and parameters change, then opened for the current
    // bill and line.
    PQry->close();
    // The program's connection of this showing (a new login reconnects).
    PQry->setConnection(&CON());
    PQry->setParam(m_tables.billParam, billNo());
    PQry->setParam(m_tables.lineParam, lineNo());
    PQry->open();
    // The highest number is read from the tables and not from the rows in the grid. The catalogue
    // read here serves ShowItemList and TakeItem until the next opening.
    m_maxOrder = m_tables.maxRowOrder(CON(), key());
    m_catalogue = sales::LoadProcessCatalogue(CON());
}

void EditorFrm::filterRowsToPart()
{
    if (!PQry || !PQry->isActive())
        return;
    // An edit under way is ended first, so that the filter does not change beneath it.
    PQry->checkBrowseMode();
    const QString part = SelectedPart();
    // The rows of the ticked part (its key, or the key before the first "-"); all rows without one.
    PQry->setFilterFunction([part](const DataSet &d) {
        return part.isEmpty() || partwords::PartOfKey(d.value(QStringLiteral("fstrBj")).toString()) == part;
    });
    PQry->setFiltered(true);
    PQry->first();
    ItemLst->hide();
}

bool EditorFrm::rowCommandAllowed(bool needsRecord)
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return false;
    }
    // A name can stand in the list before its record is stored; rows entered then would belong to
    // a part that the tables do not know.
    if (needsRecord && partRecord(part).isEmpty()) {
        ShowMsg(QStringLiteral("请保存部件信息"));
        return false;
    }
    return true;
}

void EditorFrm::storeRows()
{
    try {
        db::Transaction tx(CON());
        // The bill is checked inside the transaction that writes the rows, before anything is
        // applied; commit is reached only when both steps succeed.
        m_tables.requireOpen(CON(), billNo());
        PQry->applyUpdates();
        tx.commit();
    } catch (const sales::ContentRefused &e) {
        // The rows are read again before the message appears, so the grid behind it already shows
        // what is stored.
        reloadRows();
        ShowMsg(e.message());
    } catch (const db::DbError &e) {
        reloadRows();
        ShowErrorBox(db::RefusalText(e.message()));
    }
}

void EditorFrm::reloadRows()
{
    // The pending changes are dropped before the refresh, so that a refused row is not offered
    // again with the next store.
    PQry->cancelUpdates();
    PQry->refresh();
    // Refused new rows have already raised the counter: with 7 stored and a failed row 8, reading
    // the maximum again lets the next row be 8.
    m_maxOrder = m_tables.maxRowOrder(CON(), key());
    processRowsChanged();
}

void EditorFrm::PickProcesses()
{
    if (!rowCommandAllowed())
        return;
    // The program's picker; where it is not registered, one of this editor's own.
    QPointer<TChoice_Technics1Frm> picker =
        qobject_cast<TChoice_Technics1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Technics1Frm")));
    if (!picker) {
        // The editor's own picker is made once and kept as its child for later calls.
        if (!m_processPicker)
            m_processPicker = new TChoice_Technics1Frm(this);
        picker = m_processPicker;
    }
    picker->setWindowTitle(QStringLiteral("工序"));
    picker->SampleBook = bookletPart();
    // The picker may be destroyed while it is open; the QPointer is then null and is tested before
    // the picks are read.
    if (ShowFormModal(picker) != QDialog::Accepted || !picker)
        return;
    const QList<QVariantMap> picks = picker->tickedRows();
    if (picks.isEmpty())
        return;
    bool replace = m_tables.picksReplaceRow;
    if (replace && PQry->state() == DataSet::State::Insert && !PQry->isModified()) {
        // The untouched new row is the row the picks replace: it goes, and no stored row with it.
        PQry->cancel();
        replace = false;
    } else if (replace) {
        PQry->checkBrowseMode();
    }
    // Whether there were rows, and which one was current, is noted before the picks are added,
    // because appending moves the current row.
    const bool hadRows = !PQry->isEmpty();
    const int current = PQry->recNo();
    m_batch = true;
    // Should a row throw during the walk, the guard still clears the flag; otherwise later posts
    // would no longer be stored.
    auto batchEnds = qScopeGuard([this] { m_batch = false; });
    m_walkMessages.clear();
    bool first = true;
    for (const QVariantMap &pick : picks) {
        // Either way the picks take the place of the current row. With five rows and three picks,
        // replacing appends three and deletes the old one; filling overwrites the current row and
        // appends two. Both end at seven.
        if (m_tables.picksReplaceRow)
            PQry->append();
        else if (first && hadRows)
            PQry->edit(); // the first pick fills the row the button was pressed on
        else if (!PQry->isEditing())
            PQry->append();
        first = false;
        PQry->setValue(QStringLiteral("fstrGx"), pick.value(QStringLiteral("fstrGxName")).toString().trimmed());
        PQry->setValue(m_tables.groupColumn, pick.value(QStringLiteral("Fstrtype")).toString().trimmed());
        PQry->setValue(m_tables.itemColumn, pick.value(QStringLiteral("Fstr1")).toString().trimmed());
        if (!m_tables.modeColumn.isEmpty())
            PQry->setValue(m_tables.modeColumn, pick.value(QStringLiteral("Fstr2")).toString().trimmed());
        PQry->post();
    }
    if (replace && hadRows) {
        // The old row goes last. The picks were appended behind it, so the number noted before the
        // walk still points to it.
        PQry->setRecNo(current);
        PQry->deleteRecord();
    }
    batchEnds.dismiss();
    m_batch = false;
    // The whole walk, with any replaced row's removal, is written in a single transaction.
    storeRows();
}

void EditorFrm::ShowItemList()
{
    if (!rowCommandAllowed() || PQry->isEmpty())
        return;
    ItemLst->clear();
    // The offer depends on the row's process and on whether the part is a booklet. Each entry also
    // carries its mode under UserRole.
    for (const sales::CatalogueItem *i : m_catalogue.offered(textOf(*PQry, QStringLiteral("fstrGx")), bookletPart())) {
        auto *row = new QListWidgetItem(i->item, ItemLst);
        row->setData(Qt::UserRole, i->mode);
    }
    // Under the cell being edited and as wide as it, wherever the pointer is (F2 leaves it anywhere).
    widgets::GridView *v = PGrdEh->view();
    // visualRect answers in viewport coordinates, which is why the viewport and not the grid maps
    // the corner to the screen below.
    const QRect cell = v->visualRect(v->model()->index(PGrdEh->currentRow(), PGrdEh->currentColumn()));
    ItemLst->setFixedWidth(cell.width());
    // The list grows to eight entries and scrolls beyond that: 3 items give 58 pixels, 20 items
    // give 148.
    ItemLst->setFixedHeight(std::min(ItemLst->count(), 8) * 18 + 4);
    ItemLst->move(v->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    ItemLst->show();
}

// Writes the chosen item into the current row and posts it, which stores the row at once through
// the AfterPost handler.
void EditorFrm::TakeItem(const QString &item)
{
    ItemLst->hide();
    if (PQry->isEmpty())
        return;
    const sales::CatalogueItem *i = m_catalogue.find(textOf(*PQry, QStringLiteral("fstrGx")), item);
    if (!PQry->isEditing())
        PQry->edit();
    PQry->setValue(m_tables.itemColumn, item);
    // An item that the catalogue does not hold for this process clears the mode, so the mode of
    // the previous item does not stay behind.
    if (!m_tables.modeColumn.isEmpty())
        PQry->setValue(m_tables.modeColumn, i ? i->mode : QString());
    // For tables with this setting the part key is formed anew with each item taken, before the
    // post, so both reach storage together.
    if (m_tables.itemSetsPartKey)
        PQry->setValue(QStringLiteral("fstrBj"), processPartKey());
    PQry->post();
}

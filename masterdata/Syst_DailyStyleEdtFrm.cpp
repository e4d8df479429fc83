/*
 * Edits one common size and shows only the fields that its type uses. bindDataSet ties the edits
 * to a dataset and lets its signals drive ApplyLayout, so a change of type or record rearranges
 * the card. The edit buttons open one of two shared popups, ListBox1 for types and DropGrd for
 * categories and sizes, and typeChosen or gridChosen copies the choice into the record. Those
 * writes go through putInEdit first, which makes sure there is a record in edit state.
 * OpenNewStyleCard runs the same card modally on an appended row.
 */
#include "masterdata/Syst_DailyStyleEdtFrm.h"
#include "masterdata/Choice_SelStyle.h"
#include "masterdata/Syst_DailyStyle_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/EditButtons.h"
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Numbers for the popups. TypeList and PurchasedGrid may share 1 because they go to different
// widgets, ListBox1 and DropGrd.
enum Tag { TypeList = 1, PurchasedGrid = 1, ProductionGrid = 2, CategoryGrid = 3 };

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Dynamic property set on a dataset once its rules are installed; see bindDataSet.
const char *kRulesInstalled = "dailyStyleRules";

// A size list shows the names alone, each read whole across the list's width.
void showNamesOnly(widgets::DataGrid *grid)
{
    // Columns after the first are hidden, not removed; gridChosen still reads the sizes from the
    // dataset.
    for (int c = 1; c < grid->columnCount(); ++c)
        grid->column(c)->setVisible(false);
    if (grid->columnCount() == 0)
        return;
    // Leaves the name column what remains inside the frame and a permanent scroll bar. With a grid
    // 110 wide, a frame of 1 and a scroll bar of 16, that is 110 - 2 - 16 - 2 = 90; it never goes
    // below 40.
    int width = grid->width() - 2 * grid->view()->frameWidth();
    if (grid->view()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width -= grid->view()->verticalScrollBar()->sizeHint().width();
    grid->column(0)->setWidth(std::max(40, width - 2));
}
} // namespace

TSyst_DailyStyleEdtFrm::TSyst_DailyStyleEdtFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("Syst_DailyStyleEdtFrm"));
    setWindowTitle(QStringLiteral("常用规格"));
    // The simple edition still creates the category label and edit, so the binding code needs no
    // special case; they are only hidden further down.
    const bool simple = IsSimpleEdition();
    auto *outer = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    NameEdt = named(new widgets::DbEdit(this), "NameEdt");
    NameEdt->setMaxLength(50);
    DBEditEh1 = named(new widgets::DbEdit(this), "DBEditEh1");
    // Typing is blocked: the type decides the layout, so it is picked from the list that the edit
    // button opens.
    DBEditEh1->setCanInput(false);
    DBEditEh1->addEditButton({});
    SortEdt = named(new widgets::DbEdit(this), "SortEdt");
    SortEdt->setCanInput(false);
    SortEdt->addEditButton({});
    auto number = [this](const char *name) { return named(new widgets::DbNumberEdit(this), name); };
    WidthEdt = number("WidthEdt");
    LengthEdt = number("LengthEdt");
    HeightEdt = number("HeightEdt");
    PsEdt = number("PsEdt");
    KlWidthEdt = number("KlWidthEdt");
    KlWidthEdt->addEditButton({});
    KlLengthEdt = number("KlLengthEdt");
    KsEdt = number("KsEdt");
    PressWidthEdt = number("PressWidthEdt");
    PressWidthEdt->addEditButton({});
    PressLengthEdt = number("PressLengthEdt");
    auto label = [this](const char *name, const QString &text) { return named(new QLabel(text, this), name); };
    SortLab = label("SortLab", QStringLiteral("所属分类"));
    WidthLab = label("WidthLab", QStringLiteral("对应宽度"));
    LengthLab = label("LengthLab", QStringLiteral("长度"));
    PsLab = label("PsLab", QStringLiteral("拼版数"));
    KlWidthLab = label("KlWidthLab", QStringLiteral("开料宽幅(mm)"));
    KlLengthLab = label("KlLengthLab", QStringLiteral("开料长度(mm)"));
    KsLab = label("KsLab", QStringLiteral("K数"));
    // The press sizes are in the press-size unit of the settings.
    PressWidthLab = label("PressWidthLab", QStringLiteral("上机宽度(") + PressSizeUnit + u')');
    PressLengthLab = label("PressLengthLab", QStringLiteral("上机长度(") + PressSizeUnit + u')');
    int row = 0;
    // Captures row by reference, so each call puts its pair on the next grid line and the order of
    // calls is the order on screen.
    auto add = [&](QWidget *lab, QWidget *edit) {
        g->addWidget(lab, row, 0);
        g->addWidget(edit, row, 1);
        ++row;
    };
    add(label("NameLab", QStringLiteral("规格名称")), NameEdt);
    add(label("TypeLab", QStringLiteral("所属类型")), DBEditEh1);
    add(SortLab, SortEdt);
    add(WidthLab, WidthEdt);
    add(LengthLab, LengthEdt);
    add(label("HeightLab", QStringLiteral("高度")), HeightEdt);
    add(PsLab, PsEdt);
    add(KlWidthLab, KlWidthEdt);
    add(KlLengthLab, KlLengthEdt);
    add(KsLab, KsEdt);
    add(PressWidthLab, PressWidthEdt);
    add(PressLengthLab, PressLengthEdt);
    outer->addLayout(g);
    if (simple) {
        SortLab->hide();
        SortEdt->hide();
    }

    // Both popups are children of the card, not separate windows. They stay hidden until an edit
    // button is pressed, and their positions are given in the card's coordinates.
    ListBox1 = named(new QListWidget(this), "ListBox1");
    InstallListBoxItemDrawing(ListBox1, ColorFromBgr(0x31CFFF), Qt::white);
    ListBox1->hide();
    DropGrd = named(new widgets::DataGrid(this), "DropGrd");
    PrepareDropDownGrid(DropGrd);
    DropGrd->hide();

    KeyEdit = NameEdt;
    Checkbtn->hide();
    BtnOk->hide();
    // 删除 removes the size and leaves the card open on the next one.
    disconnect(DelBtn, nullptr, nullptr, nullptr);
    // The connections DelBtn already had are cut first, so a press runs deleteSize in place of the
    // earlier handler.
    connect(DelBtn, &QPushButton::clicked, this, [this] { deleteSize(); });
    connect(DBEditEh1, &widgets::DbEditBase::editButtonClicked, this, [this] { dropTypes(); });
    connect(SortEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { dropCategories(); });
    connect(KlWidthEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { dropPurchased(); });
    connect(PressWidthEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { dropProduction(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { typeChosen(); });
    connect(DropGrd, &widgets::DataGrid::cellPressed, this, [this] { gridChosen(); });
    // Binds the shared size dataset by default; a caller may bind another one later.
    bindDataSet(dailystyle::StyleDataSet());
    FormCreate();
}

void TSyst_DailyStyleEdtFrm::bindDataSet(db::DataSet *ds)
{
    // Binding the same dataset twice would connect ApplyLayout twice, so a repeated call does
    // nothing.
    if (ds == dataSet())
        return;
    // Drops only the connections from the old dataset to this card; other listeners of that
    // dataset keep theirs.
    if (db::DataSet *old = dataSet())
        disconnect(old, nullptr, this, nullptr);
    // The mark sits on the dataset, not on the card, so a dataset bound, released and bound again
    // gets its rules only once.
    if (ds && !ds->property(kRulesInstalled).toBool()) {
        dailystyle::InstallStyleRules(*ds);
        ds->setProperty(kRulesInstalled, true);
    }
    EdtDbs->setDataSet(ds);
    // Note the order of the press sizes: fdbl2 is the width and fdbl1 the length. Height is in
    // fdbl3, the type in fstr1 and the category in fstr2.
    const std::pair<widgets::DbEditBase *, const char *> fields[] = {
        {NameEdt, "fstrStyleName"}, {DBEditEh1, "fstr1"},      {SortEdt, "fstr2"},        {WidthEdt, "fdblwidth"},
        {LengthEdt, "fdbllength"},  {HeightEdt, "fdbl3"},      {PsEdt, "fdblPs"},         {KlWidthEdt, "fdblKlwidth"},
        {KlLengthEdt, "fdblKllength"}, {KsEdt, "fdblKs"},      {PressWidthEdt, "fdbl2"},  {PressLengthEdt, "fdbl1"},
    };
    for (const auto &[edit, field] : fields) {
        edit->setDataSet(ds);
        edit->setDataField(QLatin1String(field));
    }
    if (ds) {
        // The layout follows the type as soon as it changes, and the record shown.
        connect(ds, &db::DataSet::fieldChanged, this, [this] { ApplyLayout(); });
        connect(ds, &db::DataSet::currentChanged, this, [this] { ApplyLayout(); });
        connect(ds, &db::DataSet::rowsReset, this, [this] { ApplyLayout(); });
        connect(ds, &db::DataSet::stateChanged, this, [this] { ApplyLayout(); });
    }
    ApplyLayout();
}

void TSyst_DailyStyleEdtFrm::ApplyLayout()
{
    const db::DataSet *ds = dataSet();
    // The type is read only when there is a record to read. A new row counts even in an otherwise
    // empty dataset, because it is being edited; in other cases the empty type selects the layout.
    const QString type = ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing()) ? ds->value(QStringLiteral("fstr1")).toString() : QString();
    const dailystyle::Layout l = dailystyle::LayoutFor(type);
    // With keepCaptions set, the two captions stay as the previous layout left them.
    if (!l.keepCaptions) {
        WidthLab->setText(l.widthCaption);
        LengthLab->setText(l.lengthCaption);
    }
    // The casts give the list a single element type, as a label and an edit have different pointer
    // types. Label and edit are shown or hidden together.
    for (QWidget *w : {static_cast<QWidget *>(PsLab), static_cast<QWidget *>(PsEdt)})
        w->setVisible(l.pieces);
    for (QWidget *w : {static_cast<QWidget *>(KlWidthLab), static_cast<QWidget *>(KlWidthEdt), static_cast<QWidget *>(KlLengthLab),
                       static_cast<QWidget *>(KlLengthEdt)})
        w->setVisible(l.cutting);
    for (QWidget *w : {static_cast<QWidget *>(KsLab), static_cast<QWidget *>(KsEdt)})
        w->setVisible(l.sheets);
    for (QWidget *w : {static_cast<QWidget *>(PressWidthLab), static_cast<QWidget *>(PressWidthEdt),
                       static_cast<QWidget *>(PressLengthLab), static_cast<QWidget *>(PressLengthEdt)})
        w->setVisible(l.press);
}

void TSyst_DailyStyleEdtFrm::onFormShow()
{
    ListBox1->hide();
    DropGrd->hide();
    // A card whose rows went with the list that lent them (closed since) shows the sizes again
    // rather than edits bound to nothing, where every choice would be lost.
    if (!dataSet())
        bindDataSet(dailystyle::StyleDataSet());
    // An open dataset is left alone, so the row that OpenNewStyleCard appends before showing the
    // card survives.
    if (db::DataSet *ds = dataSet(); ds && !ds->isActive())
        ds->open();
    ApplyLayout();
}

// A press that reaches the card itself closes an open type list, then gets its normal handling.
void TSyst_DailyStyleEdtFrm::mousePressEvent(QMouseEvent *event)
{
    ListBox1->hide();
    TVazozodarir_BaseDataEdtFrm::mousePressEvent(event);
}

// Gets the record ready for setValue: true when it is already being edited or could be switched to
// edit, false with no open dataset or no row. Callers must stop on false.
bool TSyst_DailyStyleEdtFrm::putInEdit()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return false;
    if (!ds->isEditing()) {
        if (ds->isEmpty())
            return false;
        ds->edit();
    }
    return true;
}

// Uses dataSet() unchecked, so putInEdit must have returned true beforehand.
void TSyst_DailyStyleEdtFrm::setNumber(const char *field, const QVariant &v)
{
    dataSet()->setValue(QLatin1String(field), v);
}

void TSyst_DailyStyleEdtFrm::dropTypes()
{
    DropGrd->hide();
    // The point lies 16 pixels above the edit's lower edge, in card coordinates: for an edit 26
    // high, 10 below its top.
    const QPoint at = DBEditEh1->mapTo(this, QPoint(0, DBEditEh1->height() - 16));
    ShowDropDownList(TypeList, ListBox1, dailystyle::TypeItems(), DBEditEh1->text(), at, DBEditEh1->width());
    // The list is a sibling of the edits and has to be raised to lie over them.
    ListBox1->raise();
}

void TSyst_DailyStyleEdtFrm::typeChosen()
{
    QListWidgetItem *item = ListBox1->currentItem();
    ListBox1->hide();
    // putInEdit is tested last, so a click without an item does not put the record in edit state.
    if (!item || !putInEdit())
        return;
    // Setting fstr1 fires fieldChanged, and through it ApplyLayout, so the fields follow the new
    // type without a call here.
    dataSet()->setValue(QStringLiteral("fstr1"), item->text());
}

void TSyst_DailyStyleEdtFrm::dropCategories()
{
    ListBox1->hide();
    // DropGrd serves three lists with different columns, so the previous list's columns and rows
    // are dropped before the next one fills it.
    DropGrd->clearColumns();
    DropGrd->setDataSet(nullptr);
    ShowDropDownGrid(CategoryGrid, DropGrd, dailystyle::CategorySql(), SortEdt->text(),
                     SortEdt->mapTo(this, QPoint(0, SortEdt->height() - 16)), SortEdt->width(), false);
    DropGrd->raise();
}

void TSyst_DailyStyleEdtFrm::dropPurchased()
{
    ListBox1->hide();
    DropGrd->clearColumns();
    DropGrd->setDataSet(nullptr);
    ShowDropDownGrid(PurchasedGrid, DropGrd, dailystyle::PurchasedSizesSql(), QString(),
                     KlWidthEdt->mapTo(this, QPoint(0, KlWidthEdt->height() - 16)), 110, false);
    // Has to follow ShowDropDownGrid, because it works on the columns present at that moment.
    showNamesOnly(DropGrd);
    // Tells gridChosen which set of size fields to copy.
    DropGrd->setProperty("sizeGrid", int(PurchasedGrid));
    DropGrd->raise();
}

void TSyst_DailyStyleEdtFrm::dropProduction()
{
    ListBox1->hide();
    // The size picker first; its choice fills the cutting and press sizes and K数.
    TChoice_SelStyleFrm *picker = SelStyleForm();
    // Set before the picker opens, so the value is in place while it runs.
    picker->SizeUse = QStringLiteral("生产");
    if (DialogService::current().execModal(picker) == QDialog::Accepted) {
        const db::DataSet *p = picker->dataSet();
        // Nothing is copied unless the picker has a current row and this card has a record to
        // write to.
        if (p && p->isActive() && !p->isEmpty() && putInEdit()) {
            setNumber("fdblKlwidth", p->value(QStringLiteral("fdblKlwidth")));
            setNumber("fdblKllength", p->value(QStringLiteral("fdblKllength")));
            // The picker's plain width and length become the press size here: a row of 540 by 740
            // gives fdbl2 = 540 and fdbl1 = 740.
            setNumber("fdbl2", p->value(QStringLiteral("fdblwidth")));
            setNumber("fdbl1", p->value(QStringLiteral("fdbllength")));
            setNumber("fdblKs", p->value(QStringLiteral("fdblKs")));
        }
    }
    // The drop-down opens after the picker whether that was accepted or cancelled. A choice in it
    // writes the same five fields again.
    DropGrd->clearColumns();
    DropGrd->setDataSet(nullptr);
    ShowDropDownGrid(ProductionGrid, DropGrd, dailystyle::ProductionSizesSql(), QString(),
                     PressWidthEdt->mapTo(this, QPoint(0, PressWidthEdt->height() - 16)), 110, false);
    showNamesOnly(DropGrd);
    DropGrd->setProperty("sizeGrid", int(ProductionGrid));
    DropGrd->raise();
}

void TSyst_DailyStyleEdtFrm::gridChosen()
{
    const db::DataSet *rows = DropGrd->dataSet();
    const int tag = DropDownTag(DropGrd);
    const int sizeGrid = DropGrd->property("sizeGrid").toInt();
    DropGrd->setProperty("sizeGrid", QVariant());
    DropGrd->hide();
    // The checks on the rows come before putInEdit, so an empty list leaves the record untouched
    // and out of edit state.
    if (!rows || !rows->isActive() || rows->isEmpty() || !putInEdit())
        return;
    if (tag == CategoryGrid && sizeGrid == 0) {
        dataSet()->setValue(QStringLiteral("fstr2"), rows->field(0)->value());
    } else if (sizeGrid == PurchasedGrid) {
        // A purchased size fills the cutting width and length only.
        setNumber("fdblKlwidth", rows->value(QStringLiteral("fdblWidth")));
        setNumber("fdblKllength", rows->value(QStringLiteral("fdblLength")));
    } else if (sizeGrid == ProductionGrid) {
        // A production size carries both sizes: press width and length, then the cutting size it
        // comes from and K数.
        setNumber("fdbl2", rows->value(QStringLiteral("fdblWidth")));
        setNumber("fdbl1", rows->value(QStringLiteral("fdblLength")));
        setNumber("fdblKlwidth", rows->value(QStringLiteral("fdblKlwidth")));
        setNumber("fdblKllength", rows->value(QStringLiteral("fdblKlLength")));
        setNumber("fdblKs", rows->value(QStringLiteral("fdblKs")));
    }
}

void TSyst_DailyStyleEdtFrm::deleteSize()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return;
    try {
        // A new row has not been saved, so cancelling it is enough; there is nothing to delete or
        // log.
        if (ds->state() == db::DataSet::State::Insert) {
            ds->cancel();
            return;
        }
        // Pending edits are dropped first, so the name read next is the stored one. It must be
        // read before the delete, after which another row is current.
        if (ds->isEditing())
            ds->cancel();
        const QString name = ds->value(QStringLiteral("fstrStyleName")).toString().trimmed();
        // Logged only when the delete reports success.
        if (DeleteRecordInTransaction(*ds))
            WriteOperationLog(QStringLiteral("删除常用规格：") + name);
    } catch (...) {
        // The handler is called from a button signal, and an exception must not escape into Qt's
        // event loop, so it is reported here.
        ReportApplicationException(std::current_exception());
    }
    ApplyLayout();
}

// The order matters: bind, reload, append, then show, so that the card opens on the new row. If no
// card of this class can be had, nothing happens.
void OpenNewStyleCard()
{
    auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_DailyStyleEdtFrm")));
    if (!card)
        return;
    db::DataSet *ds = dailystyle::StyleDataSet();
    card->bindDataSet(ds);
    // Closing and opening again fetches the current sizes before the row is added.
    ds->close();
    ds->open();
    ds->append();
    DialogService::current().execModal(card);
    // Still editing after the dialog closes means the row was not saved. It is cancelled so that
    // the shared dataset is not left with a half-entered size.
    if (ds->isEditing())
        ds->cancel();
}

void RegisterDailyStyleWindow()
{
    // The name must match the one OpenNewStyleCard looks up.
    RegisterWindow(QStringLiteral("TSyst_DailyStyleEdtFrm"), WindowKind::Edit, [] { return new TSyst_DailyStyleEdtFrm; });
}

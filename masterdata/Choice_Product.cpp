/*
 * Lets the user search, pick, add and delete printed items in a list beside a category tree, as a
 * shared base window with two variants: the items of one customer and the general catalogue. Each
 * showing reloads the categories and the items, taking the statement from the variant's reopenSql,
 * and then calls its afterItemsShown. Searches and category clicks only filter the rows already
 * loaded in SelQry. A new item passes from the panel through a check and an insert to a reload.
 * OK, Enter or a double click closes with Accepted, and the caller reads the choice from the
 * current row of SelQry.
 */
#include "masterdata/Choice_Product.h"
#include <QKeyEvent>
#include "masterdata/Choice_Product_Pick_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelStyle.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Names the object and hands it back with its own type, so creation, naming and assignment fit in
// one expression. The names matter at run time: findChild looks objects up by them, as
// HistoryClick does in another window.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// A handler whose database errors are reported like any event's, so the window stays usable.
template<class F>
auto guarded(F fn)
{
    // The handler takes and ignores whatever arguments the signal carries, so one wrapper fits
    // clicked(bool) as well as itemClicked(item, column). fn is held by value because the
    // connection outlives the call that made it. An exception must not escape into Qt's event
    // loop, so it ends here.
    return [fn](auto &&...) {
        try {
            fn();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    };
}

// QPointer turns null when its dialog is destroyed, so the accessors below create a new one
// instead of returning a dangling pointer.
QPointer<TChoice_PrintingSortFrm> g_sortForm;
QPointer<TBaseData_AlterAssort_DocuFrm> g_alterForm;

// The two category dialogs share their look: two labelled edits and OK / cancel.
template<class D>
void buildSortDialog(D *d, const QString &caption)
{
    d->setWindowTitle(caption);
    auto *grid = new QGridLayout(d);
    grid->setContentsMargins(16, 16, 16, 12);
    d->Edit1 = named(new QLineEdit(d), "Edit1");
    d->Edit2 = named(new QLineEdit(d), "Edit2");
    grid->addWidget(new QLabel(QStringLiteral("分类编码："), d), 0, 0);
    grid->addWidget(d->Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("分类名称："), d), 1, 0);
    grid->addWidget(d->Edit2, 1, 1);
    auto *row = new QHBoxLayout;
    d->BtnOk = named(new QPushButton(QStringLiteral("确定"), d), "BtnOk");
    d->BtnCancel = named(new QPushButton(QStringLiteral("取消"), d), "BtnCancel");
    // An auto-default button in a QDialog is pressed by Enter from a line edit. With it off, Enter
    // in either edit does not close the dialog through these buttons.
    for (QPushButton *b : {d->BtnOk, d->BtnCancel})
        b->setAutoDefault(false);
    row->addStretch();
    row->addWidget(d->BtnOk);
    row->addWidget(d->BtnCancel);
    grid->addLayout(row, 2, 0, 1, 2);
    QObject::connect(d->BtnOk, &QPushButton::clicked, d, [d] { d->done(QDialog::Accepted); });
    QObject::connect(d->BtnCancel, &QPushButton::clicked, d, [d] { d->done(QDialog::Rejected); });
    d->resize(300, 130);
    // FormCreate comes last, when both edits and buttons exist.
    d->FormCreate();
}

bool simpleEditionSort()
{
    return IsSimpleEdition();
}

// Simple edition: every post of a category trims the name, requires it and refuses a name that
// another category has. The message to show, empty when the name may be stored.
QString checkSortName(const QString &name, const QString &code)
{
    // Other editions skip both tests below and accept the name as it is.
    if (!simpleEditionSort())
        return {};
    if (name.isEmpty())
        return GetRequiredMsg(QStringLiteral("印件名称"));
    // The category's own code goes along so that a rename which keeps the name does not collide
    // with itself.
    auto r = CON().exec(productpick::OtherCategoryNamedSql(),
                        {{QStringLiteral("n"), name}, {QStringLiteral("c"), code}});
    if (r.next())
        return GetDuplicateMsg(QStringLiteral("分类名称"));
    return {};
}
} // namespace

// ---------------------------------------------------------------- category dialogs

TChoice_PrintingSortFrm::TChoice_PrintingSortFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Choice_PrintingSortFrm"));
    buildSortDialog(this, QStringLiteral("印刷分类"));
}

TBaseData_AlterAssort_DocuFrm::TBaseData_AlterAssort_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_AlterAssort_DocuFrm"));
    buildSortDialog(this, QStringLiteral("修改分类"));
    // The code identifies the category being renamed, so it is shown but cannot be edited.
    Edit1->setEnabled(false);
}

TChoice_PrintingSortFrm *PrintingSortForm()
{
    // Created on first use and then shared: the picker and the window registry get the same
    // dialog, so text left in its edits is still there at the next showing.
    if (!g_sortForm)
        g_sortForm = new TChoice_PrintingSortFrm;
    return g_sortForm;
}

TBaseData_AlterAssort_DocuFrm *AlterAssortForm()
{
    if (!g_alterForm)
        g_alterForm = new TBaseData_AlterAssort_DocuFrm;
    return g_alterForm;
}

// ---------------------------------------------------------------- the shared picker

TChoice_PrintedItemFrm::TChoice_PrintedItemFrm(printed::Catalogue catalogue, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_catalogue(catalogue)
{
    setWindowTitle(QStringLiteral("印件名称"));
    // Runs inside the base constructor, where virtual calls do not yet reach the variants. The
    // handlers connected there call reopenSql and the like only later, when the whole object
    // exists. The variants add their own widgets after this returns.
    buildComponents();
}

TChoice_PrintedItemFrm::~TChoice_PrintedItemFrm() = default;

void TChoice_PrintedItemFrm::buildComponents()
{
    const bool customer = m_catalogue == printed::Catalogue::Customer;
    resize(customer ? 1010 : 760, 540);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // Search boxes: each replaces the filter set before.
    auto *top = new QHBoxLayout;
    auto addFind = [&](const char *name, const QString &label) {
        auto *e = named(new QLineEdit(this), name);
        top->addWidget(new QLabel(label, this));
        top->addWidget(e, 1);
        // textChanged also fires for setText, not only for typing. onFormShow relies on this to
        // start a search from StartFind, and clearFindEdits has to block it.
        connect(e, &QLineEdit::textChanged, this, [this, e] { FindChange(e); });
        return e;
    };
    NameFindEdt = addFind("NameFindEdt", QStringLiteral("名称"));
    NameFindEdt->installEventFilter(this);
    // The general catalogue gets the name box alone. StyleFindEdt and RemarkFindEdt stay unset
    // there, which is why clearFindEdits and eventFilter test the pointers.
    if (customer) {
        StyleFindEdt = addFind("StyleFindEdt", QStringLiteral("规格"));
        RemarkFindEdt = addFind("RemarkFindEdt", QStringLiteral("备注"));
        StyleFindEdt->installEventFilter(this);
        RemarkFindEdt->installEventFilter(this);
    }
    ShowAllBtn = named(new QPushButton(QStringLiteral("显示全部"), this), "ShowAllBtn");
    top->addWidget(ShowAllBtn);
    outer->addLayout(top);

    auto *middle = new QHBoxLayout;
    SortQry = named(new db::Query(this), "SortQry");
    SortTree = named(new widgets::CategoryTree(this), "SortTree");
    SortTree->setHeaderHidden(true);
    SortTree->setDataField(QStringLiteral("PsortId"));
    SortTree->setFieldCodeName(QStringLiteral("PsortName"));
    SortTree->setFieldCodeRuls(IsSimpleEdition() ? QStringLiteral("422") : QStringLiteral("2222"));
    SortTree->setMaxLevel(3);
    SortTree->setDataSet(SortQry);
    SortTree->setFixedWidth(180);
    SortTree->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(SortTree);

    SelQry = named(new db::Query(this), "SelQry");
    // ShowStyle is not a database column: it is worked out for each row from fstrCpStyle and
    // fstr3. The size search looks at fstrCpStyle, so it can differ from the text shown in the
    // grid.
    SelQry->addField(QStringLiteral("ShowStyle"), QMetaType::QString, db::Field::Kind::Calculated);
    SelQry->on(db::DataSet::Event::CalcFields, [](db::DataSet &ds) {
        ds.setValue(QStringLiteral("ShowStyle"), printed::ShownSize(ds.value(QStringLiteral("fstrCpStyle")).toString(),
                                                                     ds.value(QStringLiteral("fstr3")).toString()));
    });
    SelSrc = named(new TDataSource(this), "SelSrc");
    SelSrc->setDataSet(SelQry);
    ItemGrd = named(new widgets::DataGrid(this), "ItemGrd");
    ItemGrd->setReadOnly(true);
    ItemGrd->setRowSelect(true);
    ItemGrd->setAllowAppend(false);
    ItemGrd->setAllowInsert(false);
    ItemGrd->setAllowDelete(false);
    ItemGrd->setFooterVisible(false);
    ItemGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    ItemGrd->addColumn(QStringLiteral("fstrCpid"), QStringLiteral("印件编号"), customer ? 130 : 100);
    ItemGrd->addColumn(QStringLiteral("fstrCpName"), QStringLiteral("名称"), 130);
    ItemGrd->addColumn(QStringLiteral("ShowStyle"), QStringLiteral("规格"), 150);
    ItemGrd->addColumn(QStringLiteral("fstrCpUnit"), QStringLiteral("单位"), 44);
    ItemGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("备注"), 90);
    ItemGrd->setDataSet(SelQry);
    ItemGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(ItemGrd, 1);
    SidePnl = named(new QFrame(this), "SidePnl");
    // Empty and hidden here; the customer variant fills it and makes it visible.
    SidePnl->setVisible(false);
    middle->addWidget(SidePnl);
    outer->addLayout(middle, 1);

    // The new-item panel, hidden until the new button.
    NewPnl = named(new QFrame(this), "NewPnl");
    NewPnl->setFrameShape(QFrame::StyledPanel);
    auto *form = new QGridLayout(NewPnl);
    CodeEdt = named(new QLineEdit(NewPnl), "CodeEdt");
    // The code is generated by NewBtnClick, so the user can read it but not change it.
    CodeEdt->setReadOnly(true);
    NameEdt = named(new QLineEdit(NewPnl), "NameEdt");
    SizeEdt = named(new QLineEdit(NewPnl), "SizeEdt");
    SizeBtn = named(new QPushButton(QStringLiteral("…"), NewPnl), "SizeBtn");
    SizeNameLbl = named(new QLabel(NewPnl), "SizeNameLbl");
    UnitEdt = named(new QLineEdit(NewPnl), "UnitEdt");
    UnitBtn = named(new QPushButton(QStringLiteral("…"), NewPnl), "UnitBtn");
    RemarkEdt = named(new QLineEdit(NewPnl), "RemarkEdt");
    SaveBtn = named(new QPushButton(QStringLiteral("保存"), NewPnl), "SaveBtn");
    PnlCancelBtn = named(new QPushButton(QStringLiteral("取消"), NewPnl), "PnlCancelBtn");
    for (QPushButton *b : {SizeBtn, UnitBtn})
        b->setFixedWidth(24);
    form->addWidget(new QLabel(QStringLiteral("印件编号"), NewPnl), 0, 0);
    form->addWidget(CodeEdt, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("印件名称"), NewPnl), 0, 2);
    form->addWidget(NameEdt, 0, 3, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("规格(可直接输入)"), NewPnl), 1, 0);
    form->addWidget(SizeEdt, 1, 1);
    form->addWidget(SizeBtn, 1, 2);
    form->addWidget(SizeNameLbl, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("单位"), NewPnl), 2, 0);
    form->addWidget(UnitEdt, 2, 1);
    form->addWidget(UnitBtn, 2, 2);
    form->addWidget(new QLabel(QStringLiteral("备注"), NewPnl), 2, 3);
    form->addWidget(RemarkEdt, 2, 4);
    auto *pnlButtons = new QHBoxLayout;
    pnlButtons->addStretch();
    pnlButtons->addWidget(SaveBtn);
    pnlButtons->addWidget(PnlCancelBtn);
    form->addLayout(pnlButtons, 3, 0, 1, 5);
    NewPnl->setVisible(false);
    outer->addWidget(NewPnl);

    // The unit list is in no layout. It is a child of the window that floats over the panel,
    // placed by UnitBtnClick and hidden after a choice.
    UnitGrd = named(new widgets::DataGrid(this), "UnitGrd");
    PrepareDropDownGrid(UnitGrd);
    UnitGrd->setVisible(false);

    ButtonPnl = named(new QFrame(this), "ButtonPnl");
    auto *bottom = new QHBoxLayout(ButtonPnl);
    bottom->setContentsMargins(0, 4, 0, 0);
    NewBtn = named(new QPushButton(QStringLiteral("新增"), ButtonPnl), "NewBtn");
    BtnOk = named(new QPushButton(QStringLiteral("确定"), ButtonPnl), "BtnOk");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), ButtonPnl), "CancelBtn");
    bottom->addWidget(NewBtn);
    bottom->addStretch();
    bottom->addWidget(BtnOk);
    bottom->addWidget(CancelBtn);
    // Covers the buttons created so far, including those inside NewPnl. Otherwise Enter in an edit
    // could press one of them. Buttons that a variant adds later must switch this off themselves.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    outer->addWidget(ButtonPnl);

    ItemMenu = named(new QMenu(this), "ItemMenu");
    DeleteItemAct = ItemMenu->addAction(customer ? QStringLiteral("删除印件") : QStringLiteral("删除"));
    DeleteItemAct->setObjectName(QStringLiteral("DeleteItemAct"));
    if (customer) {
        // Kept for the users who know it; changing an item is not offered here.
        ModifyItemAct = ItemMenu->addAction(QStringLiteral("修改印件"));
        ModifyItemAct->setObjectName(QStringLiteral("ModifyItemAct"));
        SampleCardAct = ItemMenu->addAction(QStringLiteral("制作样卡"));
        SampleCardAct->setObjectName(QStringLiteral("SampleCardAct"));
        connect(SampleCardAct, &QAction::triggered, this, guarded([this] { OpenSampleCard(); }));
    }
    // Tested once, while the window is built: a registration made afterwards does not add the
    // entry to this instance.
    if (IsWindowRegistered(QStringLiteral("TMarket_ManyFundInput_DocuFrm"))) {
        ManyFundAct = ItemMenu->addAction(QStringLiteral("多款号"));
        ManyFundAct->setObjectName(QStringLiteral("ManyFundAct"));
        connect(ManyFundAct, &QAction::triggered, this, guarded([this] { OpenManyFund(); }));
    }
    SortMenu = named(new QMenu(this), "SortMenu");
    AddSortAct = SortMenu->addAction(QStringLiteral("增加分类"));
    RenameSortAct = SortMenu->addAction(QStringLiteral("修改分类"));
    DeleteSortAct = SortMenu->addAction(QStringLiteral("删除分类"));
    AddSortAct->setObjectName(QStringLiteral("AddSortAct"));
    RenameSortAct->setObjectName(QStringLiteral("RenameSortAct"));
    DeleteSortAct->setObjectName(QStringLiteral("DeleteSortAct"));

    connect(ItemGrd, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ItemMenu->popup(ItemGrd->mapToGlobal(p)); });
    connect(SortTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { SortMenu->popup(SortTree->mapToGlobal(p)); });
    connect(SortTree, &QTreeWidget::itemClicked, this, guarded([this] { SortTreeClick(); }));
    connect(ShowAllBtn, &QPushButton::clicked, this, guarded([this] { ShowAllClick(); }));
    connect(NewBtn, &QPushButton::clicked, this, guarded([this] { NewBtnClick(); }));
    connect(SizeBtn, &QPushButton::clicked, this, guarded([this] { SizeBtnClick(); }));
    connect(UnitBtn, &QPushButton::clicked, this, guarded([this] { UnitBtnClick(); }));
    // The first column of the pressed row becomes the unit. A press outside the rows changes
    // nothing, but the list closes either way.
    connect(UnitGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int, const QPoint &) {
        if (db::DataSet *ds = UnitGrd->dataSet(); ds && ds->isActive() && row >= 0 && row < ds->recordCount())
            UnitEdt->setText(ds->valueAt(row, 0).toString());
        UnitGrd->hide();
    });
    connect(SaveBtn, &QPushButton::clicked, this, guarded([this] { SaveBtnClick(); }));
    // Cancelling only hides the panel; nothing has been stored by then, and NewBtnClick refills
    // the fields at the next opening.
    connect(PnlCancelBtn, &QPushButton::clicked, NewPnl, &QWidget::hide);
    connect(DeleteItemAct, &QAction::triggered, this, guarded([this] { DeleteItemClick(); }));
    connect(AddSortAct, &QAction::triggered, this, guarded([this] { AddSortClick(); }));
    connect(RenameSortAct, &QAction::triggered, this, guarded([this] { RenameSortClick(); }));
    connect(DeleteSortAct, &QAction::triggered, this, guarded([this] { DeleteSortClick(); }));
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(ItemGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { BtnOk->click(); });
    // Enter on the list's row takes it, as a double click does, so an item is picked by the keys.
    connect(ItemGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            BtnOk->click();
        }
    });
    // A title click sorts only by columns that come from the database. ShowStyle is calculated, so
    // clicking its title does nothing, and neither does a click on a column without a field in
    // SelQry.
    connect(ItemGrd, &widgets::DataGrid::titleClicked, this, [this](int column) {
        widgets::GridColumn *c = ItemGrd->column(column);
        const db::Field *f = c ? SelQry->findField(c->fieldName()) : nullptr;
        if (SelQry->isActive() && f && f->kind() == db::Field::Kind::Data)
            ToggleGridSort(c, SelQry);
    });
}

db::DataSet *TChoice_PrintedItemFrm::dataSet() const
{
    return SelQry;
}

void TChoice_PrintedItemFrm::openItems(const QString &sql, const QVariantMap &params)
{
    SetDataSetSQL(*SelQry, sql, params);
    // Every load starts unfiltered, so a filter left from an earlier search cannot hide rows of
    // the new list. A caller that wants the category filter back must apply it again, as
    // SaveBtnClick does.
    SelQry->setFiltered(false);
    SelQry->open();
}

void TChoice_PrintedItemFrm::onFormShow()
{
    // A panel or unit list left open at the last closing must not reappear, since the window is
    // reused between showings.
    NewPnl->hide();
    UnitGrd->hide();
    // Without a connection the loading is skipped, and a database error is reported. In both cases
    // the code after the block still runs, so the window opens with the focus in the name box.
    if (CommonConnection()) try {
        SortQry->setConnection(CommonConnection());
        SortQry->setSql(productpick::CategoriesSql());
        Reopen(*SortQry);
        // The tree is built from SortQry, so the query has to be reopened before the tree reloads.
        SortTree->Reload();
        SortTree->collapseAll();
        {
            QVariantMap params;
            const QString sql = reopenSql(params);
            openItems(sql, params);
        }
        // The find boxes are emptied to match the unfiltered list. No signal is sent, so no filter
        // is set by this.
        clearFindEdits(nullptr);
        afterItemsShown();
        // Asked after afterItemsShown, because the customer variant re-reads its m_frozen state
        // there; an answer taken earlier could describe the previous customer.
        NewBtn->setEnabled(mayAddItems());
        DeleteItemAct->setEnabled(mayAddItems());
        if (ModifyItemAct)
            ModifyItemAct->setEnabled(mayAddItems());
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Every showing starts in the name search (not in the list where the last choice was made).
    // Text typed into the cell the picker was opened from starts it; the search box keeps the
    // focus for the keys that follow.
    NameFindEdt->setFocus();
    const QString typed = property("StartFind").toString();
    if (!typed.isEmpty()) {
        // The property is used up at once, so the next showing does not repeat the search. setText
        // then filters the list through FindChange: with StartFind "ab" the list shows names
        // containing "ab", and a following "c" narrows it to "abc".
        setProperty("StartFind", QVariant());
        NameFindEdt->setText(typed);
        m_keepStartFind = true;
    }
}

bool TChoice_PrintedItemFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The window's activation selects the search text; the first key goes on after it instead of
    // replacing it.
    if (watched == NameFindEdt && event->type() == QEvent::KeyPress && m_keepStartFind) {
        // Works for one key only; later selections made by the user are replaced by typing as
        // usual. The event is not consumed here, so the same key still passes through the tests
        // below.
        m_keepStartFind = false;
        NameFindEdt->deselect();
        NameFindEdt->end(false);
    }
    // Down from a find box goes into the list, on the row the search shows, where Enter takes it.
    if (event->type() == QEvent::KeyPress && (watched == NameFindEdt || (watched && (watched == StyleFindEdt || watched == RemarkFindEdt)))) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && ItemGrd->isVisible()) {
            ItemGrd->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter after a typed name takes the item the search shows (the highlighted one), as
        // the picker's other lists do; with nothing typed it moves on as in any edit.
        const auto *box = static_cast<QLineEdit *>(watched);
        // Enter picks only when there is a row to take and OK is enabled. While the new-item panel
        // is open it is left to the edit, so a half-entered item is not abandoned by closing the
        // window.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !box->text().trimmed().isEmpty()
            && SelQry->isActive() && !SelQry->isEmpty() && BtnOk->isEnabled() && !NewPnl->isVisible()) {
            BtnOk->click();
            return true;
        }
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TChoice_PrintedItemFrm::OpenSampleCard()
{
    const QString card = QStringLiteral("TManu_SamplePicture1Frm");
    if (!SelQry->isActive() || SelQry->isEmpty() || !IsWindowRegistered(card))
        return;
    QWidget *w = EnsureRegisteredWindow(card);
    if (!w)
        return;
    // Values are trimmed because they are handed on as text for display and lookup, and padding
    // from the database would travel with them.
    const auto text = [this](const char *f) { return SelQry->value(QLatin1String(f)).toString().trimmed(); };
    // The target is known here only by its registered name, not its type, so the item travels in
    // dynamic properties. Their names are a contract with that window, and they must be set before
    // it is shown modally.
    w->setProperty("CardProductId", text("fstrCpid"));
    w->setProperty("CardProductName", text("fstrCpName"));
    w->setProperty("CardProductStyle", text("fstrCpStyle"));
    w->setProperty("CardCustomerId", text("fstrCustomerid"));
    w->setProperty("CardCustomerName", text("fstr4"));
    w->setProperty("CardMemo", text("fstr2"));
    DialogService::current().execModal(w);
}

void TChoice_PrintedItemFrm::OpenManyFund()
{
    // The menu entry exists only if the window was registered at construction, but the test is
    // repeated because the method can also be called directly.
    const QString grid = QStringLiteral("TMarket_ManyFundInput_DocuFrm");
    if (!SelQry->isActive() || SelQry->isEmpty() || !IsWindowRegistered(grid))
        return;
    if (QWidget *w = EnsureRegisteredWindow(grid)) {
        w->setProperty("CpId", SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
        DialogService::current().execModal(w);
    }
}

void TChoice_PrintedItemFrm::applyFilter(const std::function<bool(const db::DataSet &)> &filter)
{
    if (!SelQry->isActive())
        return;
    // An empty function means "no filter": the loaded rows all become visible again without
    // another query.
    if (!filter) {
        SelQry->setFiltered(false);
        return;
    }
    // The function is set before filtering is switched on, so the new filter never runs with the
    // old condition.
    SelQry->setFilterFunction(filter);
    SelQry->setFiltered(true);
}

void TChoice_PrintedItemFrm::clearFindEdits(QLineEdit *except)
{
    for (QLineEdit *e : {NameFindEdt, StyleFindEdt, RemarkFindEdt}) {
        if (e && e != except) {
            // Signals are blocked because clearing a box would otherwise run FindChange for it.
            // Typing a size while the name box holds text would then clear the name, whose own
            // FindChange would in turn clear the size just typed.
            const QSignalBlocker block(e);
            e->clear();
        }
    }
}

QString TChoice_PrintedItemFrm::selectedSortCode() const
{
    // Empty when no category is selected; the rename and delete handlers take that as nothing to
    // do.
    return SortTree->currentItem() ? SortTree->NodeCode() : QString();
}

void TChoice_PrintedItemFrm::SortTreeClick()
{
    const QString code = selectedSortCode();
    clearFindEdits(nullptr);
    // Matches by prefix, so a category also shows the items of its subcategories: code "0102"
    // keeps "0102" and "010203" but not "0103". With no category selected the code is empty and
    // every row matches. The lambda copies the code because the data set keeps it after this
    // method returns.
    applyFilter([code](const db::DataSet &row) {
        return row.fieldByName(QStringLiteral("fstrCpSortID"))->asString().startsWith(code);
    });
}

void TChoice_PrintedItemFrm::FindChange(QLineEdit *edit)
{
    // Only the last filter applies: the other boxes are cleared.
    clearFindEdits(edit);
    // The text is matched as typed, spaces included, anywhere in the field and without regard to
    // case: "box" finds "Gift Box". An empty box removes the filter altogether.
    const QString text = edit->text();
    if (text.isEmpty()) {
        applyFilter({});
        return;
    }
    // A box that is neither the name nor the size box searches the remark, so a further find box
    // needs its own case here.
    const QString field = edit == NameFindEdt    ? QStringLiteral("fstrCpName")
                          : edit == StyleFindEdt ? QStringLiteral("fstrCpStyle")
                                                 : QStringLiteral("fstr2");
    applyFilter([field, text](const db::DataSet &row) {
        return row.fieldByName(field)->asString().contains(text, Qt::CaseInsensitive);
    });
}

void TChoice_PrintedItemFrm::ShowAllClick()
{
    clearFindEdits(nullptr);
    applyFilter({});
}

void TChoice_PrintedItemFrm::NewBtnClick()
{
    if (!NewBtn->isEnabled())
        return;
    // A new item must belong to a category without children. A missing selection and a parent
    // category are refused with separate messages before a code is made.
    QTreeWidgetItem *node = SortTree->currentItem();
    if (!node) {
        ShowMsg(QStringLiteral("请选择分类"));
        return;
    }
    if (node->childCount() > 0) {
        ShowMsg(QStringLiteral("请选择具体的分类"));
        return;
    }
    const QString customerId = property("CustomerId").toString();
    // The code is made when the panel opens, not when it is saved. SaveBtnClick checks and inserts
    // exactly this text.
    CodeEdt->setText(printed::NewItemCode(CON(), m_catalogue, customerId, LoginDate));
    // A name offered by the caller's line wins. Otherwise the variant proposes one, which in the
    // general catalogue is the name of the selected category.
    NameEdt->setText(LineName.isEmpty() ? newItemName() : LineName);
    SizeEdt->setText(LineSize);
    UnitEdt->clear();
    RemarkEdt->clear();
    SizeNameLbl->clear();
    NewPnl->show();
    NameEdt->setFocus();
}

void TChoice_PrintedItemFrm::SizeBtnClick()
{
    // The registry may hold a window of another type under this name, or none. The cast then gives
    // null and the shared size picker is used instead.
    auto *picker = qobject_cast<TChoice_SelStyleFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelStyleFrm")));
    if (!picker)
        picker = SelStyleForm();
    picker->SizeUse = QStringLiteral("销售");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    // OK on an empty size list leaves the size already entered untouched.
    if (!picker->SelQry->isActive() || picker->SelQry->recordCount() == 0)
        return;
    SizeEdt->setText(picker->SelQry->value(QStringLiteral("style")).toString());
    SizeNameLbl->setText(picker->SelQry->value(QStringLiteral("fstrStyleName")).toString());
}

void TChoice_PrintedItemFrm::UnitBtnClick()
{
    const QString sql = productpick::UnitsSql(printed::CatalogueTable(m_catalogue));
    // The list is a child of this window, so the edit's position is converted to window
    // coordinates. Its width spans the edit and the button beside it.
    const QPoint at = UnitEdt->mapTo(this, QPoint(0, 0));
    ShowDropDownGrid(1, UnitGrd, sql, UnitEdt->text(), at, UnitEdt->width() + UnitBtn->width(), false);
    UnitGrd->raise();
}

void TChoice_PrintedItemFrm::SaveBtnClick()
{
    printed::NewItem item;
    item.code = CodeEdt->text();
    item.name = NameEdt->text();
    item.size = SizeEdt->text();
    item.sizeName = SizeNameLbl->text();
    item.unit = UnitEdt->text();
    item.remark = RemarkEdt->text();
    // The category is read at saving time, so it is the one selected now, which may differ from
    // the one selected when the panel opened.
    item.sortId = selectedSortCode();
    item = newItemExtras(item);
    // A refusal leaves the panel open with its values, so the user can correct them and save
    // again.
    const QString problem = printed::CheckNewItem(CON(), m_catalogue, item);
    if (!problem.isEmpty()) {
        ShowMsg(problem);
        return;
    }
    NewPnl->hide();
    printed::InsertItem(CON(), m_catalogue, item);
    QVariantMap params;
    const QString sql = reopenSql(params);
    // The reload clears the filter, SortTreeClick restores the one for the category, and only then
    // is the new item located. Filtering after the locate could move the current row off the new
    // item.
    openItems(sql, params);
    SortTreeClick();
    SelQry->locate(QStringLiteral("fstrCpid"), item.code.trimmed());
    SizeNameLbl->clear();
}

void TChoice_PrintedItemFrm::DeleteItemClick()
{
    if (!DeleteItemAct->isEnabled() || !SelQry->isActive() || SelQry->recordCount() == 0)
        return;
    const QString code = SelQry->value(QStringLiteral("fstrCpid")).toString();
    // The in-use test runs before the question, so an item in use is refused at once.
    if (m_catalogue == printed::Catalogue::Customer) {
        // Only the customer catalogue is tested beforehand; for the general one a refusal can come
        // only from DeleteItem, after the question.
        const QString reason = printed::ItemInUseReason(code);
        if (!reason.isEmpty()) {
            ShowMsg(reason);
            return;
        }
    }
    if (!AskYesNo(QStringLiteral("确定删除印件") + code + QStringLiteral("吗？")))
        return;
    // A non-empty result is the reason the item was not deleted. It is shown, and the list is then
    // not refreshed.
    const QString reason = printed::DeleteItem(CON(), m_catalogue, code);
    if (!reason.isEmpty()) {
        ShowMsg(reason);
        return;
    }
    SelQry->refresh();
}

void TChoice_PrintedItemFrm::AddSortClick()
{
    TChoice_PrintingSortFrm *d = PrintingSortForm();
    if (DialogService::current().execModal(d) != QDialog::Accepted)
        return;
    const QString code = d->Edit1->text().trimmed();
    const QString name = d->Edit2->text().trimmed();
    // Runs before AddNode, so a refused name never reaches the tree.
    if (const QString problem = checkSortName(name, code); !problem.isEmpty()) {
        ShowMsg(problem);
        return;
    }
    SortTree->AddNode(code, name);
}

void TChoice_PrintedItemFrm::RenameSortClick()
{
    const QString code = selectedSortCode();
    if (code.isEmpty())
        return;
    TBaseData_AlterAssort_DocuFrm *d = AlterAssortForm();
    d->Edit1->setText(code);
    d->Edit2->setText(SortTree->NodeName());
    if (DialogService::current().execModal(d) != QDialog::Accepted)
        return;
    // Only the new name is taken from the dialog; the code remains the one read from the tree
    // before it opened.
    const QString name = d->Edit2->text().trimmed();
    if (const QString problem = checkSortName(name, code); !problem.isEmpty()) {
        ShowMsg(problem);
        return;
    }
    SortTree->RenameNode(code, name);
}

void TChoice_PrintedItemFrm::DeleteSortClick()
{
    const QString code = selectedSortCode();
    if (code.isEmpty())
        return;
    // A category that still has items is refused, since deleting it would leave them with a
    // category code that no longer exists.
    if (printed::CategoryHasItems(CON(), m_catalogue, code)) {
        ShowMsg(QStringLiteral("此分类有信息存在,不能删除！"));
        return;
    }
    if (SortTree->DeleteNode(code))
        ShowMsg(QStringLiteral("分类删除成功"));
    else
        ShowMsg(QStringLiteral("分类删除失败，请检查！"));
}

// ---------------------------------------------------------------- customer items

TChoice_Product1Frm::TChoice_Product1Frm(QWidget *parent) : TChoice_PrintedItemFrm(printed::Catalogue::Customer, parent)
{
    setObjectName(QStringLiteral("Choice_Product1Frm"));
    const bool simple = IsSimpleEdition();
    auto *side = new QVBoxLayout(SidePnl);
    side->setContentsMargins(0, 0, 0, 0);
    PicPnl = named(new QFrame(SidePnl), "PicPnl");
    PicPnl->setFrameShape(QFrame::StyledPanel);
    auto *pic = new QVBoxLayout(PicPnl);
    pic->addWidget(new QLabel(QStringLiteral("产品样图"), PicPnl));
    PicImg = named(new QLabel(PicPnl), "PicImg");
    PicImg->setFixedSize(200, 160);
    PicImg->setAlignment(Qt::AlignCenter);
    pic->addWidget(PicImg);
    LoadPicBtn = named(new QPushButton(QStringLiteral("载入图片"), PicPnl), "LoadPicBtn");
    LoadPicBtn->setAutoDefault(false);
    pic->addWidget(LoadPicBtn);
    side->addWidget(PicPnl);
    // Hidden until ItemClick has an item to show a picture for.
    PicPnl->setVisible(false);
    PicQry = named(new db::Query(this), "PicQry");

    StockQry = named(new db::Query(this), "StockQry");
    StockSrc = named(new TDataSource(this), "StockSrc");
    StockSrc->setDataSet(StockQry);
    StockGrd = named(new widgets::DataGrid(SidePnl), "StockGrd");
    StockGrd->setReadOnly(true);
    StockGrd->setRowSelect(true);
    StockGrd->addColumn(QStringLiteral("fstrdefine"), QStringLiteral("自定义项"), 110);
    widgets::GridColumn *qty = StockGrd->addColumn(QStringLiteral("fdblqmsl"), QStringLiteral("数量"), 80);
    qty->setFormatMarker(widgets::FormatMarker::Quantity);
    qty->setFooterKind(widgets::FooterKind::Sum);
    StockGrd->setFooterVisible(true);
    StockGrd->setDataSet(StockQry);
    // The simple edition shows no stock, and ItemClick accordingly runs no stock query there.
    StockGrd->setVisible(!simple);
    side->addWidget(StockGrd, 1);
    SidePnl->setFixedWidth(220);
    SidePnl->setVisible(true);

    auto *row = qobject_cast<QHBoxLayout *>(ButtonPnl->layout());
    HistoryBtn = named(new QPushButton(QStringLiteral("历史记录"), ButtonPnl), "HistoryBtn");
    PrintBtn = named(new QPushButton(QStringLiteral("打印"), ButtonPnl), "PrintBtn");
    for (QPushButton *b : {HistoryBtn, PrintBtn}) {
        b->setAutoDefault(false);
        // Both go in at position 1, so the later one pushes the earlier to the right: after
        // HistoryBtn the row is New, History; after PrintBtn it is New, Print, History. The
        // stretch keeps OK and Cancel at the right edge.
        row->insertWidget(1, b);
    }
    HistoryBtn->setVisible(!simple);

    connect(ItemGrd, &widgets::DataGrid::cellPressed, this, guarded([this] { ItemClick(); }));
    connect(StockGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { BtnOk->click(); });
    connect(LoadPicBtn, &QPushButton::clicked, this, guarded([this] { LoadPicClick(); }));
    connect(HistoryBtn, &QPushButton::clicked, this, guarded([this] { HistoryClick(); }));
    connect(PrintBtn, &QPushButton::clicked, this, guarded([this] { PrintClick(); }));
    // Left to each variant rather than the base constructor, so it runs once the variant's own
    // widgets exist too.
    FormCreate();
}

QString TChoice_Product1Frm::reopenSql(QVariantMap &params) const
{
    // CustomerId must be set before the window is shown, since each load binds it here.
    params.insert(QStringLiteral("c"), CustomerId);
    return productpick::ItemsOfCustomerSql();
}

void TChoice_Product1Frm::openCustomerItems()
{
    // Forgets the name and size of an earlier line. A caller that wants to offer a line must
    // therefore call offerLine after this, or the offer is lost.
    LineName.clear();
    LineSize.clear();
    QVariantMap params;
    const QString sql = reopenSql(params);
    openItems(sql, params);
}

void TChoice_Product1Frm::offerLine(const QString &name, const QString &size)
{
    // Only stored here; NewBtnClick puts the values into the panel when the user starts a new
    // item.
    LineName = name.trimmed();
    LineSize = size.trimmed();
}

void TChoice_Product1Frm::afterItemsShown()
{
    // The picture and stock belong to the item clicked last time, perhaps another customer's, so
    // they are dropped until a row is clicked again.
    PicPnl->hide();
    PicImg->clear();
    StockQry->close();
    // Read at every showing, because the window is reused and the customer may have changed.
    m_frozen = printed::CustomerFrozen(CON(), CustomerId);
}

printed::NewItem TChoice_Product1Frm::newItemExtras(printed::NewItem item) const
{
    // The base fills the item from the panel, which has no customer fields, so the customer is
    // added here before the check and the insert.
    item.customerId = CustomerId;
    item.customerName = CustomerName;
    return item;
}

void TChoice_Product1Frm::ItemClick()
{
    if (!SelQry->isActive() || SelQry->recordCount() == 0)
        return;
    const QString code = SelQry->value(QStringLiteral("fstrCpid")).toString();
    PicPnl->show();
    if (!IsSimpleEdition()) {
        QVariantMap params;
        // The statement depends on the date, the item and its size, and the builder fills params
        // itself, so both must come from the same call.
        const QString sql = printed::ItemStockSql(CON(), params, LoginDate, code,
                                                  SelQry->value(QStringLiteral("fstrCpStyle")).toString());
        SetDataSetSQL(*StockQry, sql, params);
        StockQry->open();
    }
    SetDataSetSQL(*PicQry, productpick::PictureSql(),
                  {{QStringLiteral("code"), code}});
    PicQry->open();
    // Cleared first, so an item whose picture is missing, empty or unreadable shows a blank area
    // instead of the previous item's picture.
    PicImg->clear();
    if (PicQry->recordCount() > 0) {
        const QByteArray bytes = PicQry->value(QStringLiteral("fimg")).toByteArray();
        QPixmap pm;
        if (!bytes.isEmpty() && pm.loadFromData(bytes))
            PicImg->setPixmap(pm.scaled(PicImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void TChoice_Product1Frm::LoadPicture(const QString &fileName)
{
    if (!SelQry->isActive() || SelQry->recordCount() == 0 || fileName.isEmpty())
        return;
    const QString code = SelQry->value(QStringLiteral("fstrCpid")).toString();
    SetBusyCursor(true);
    // The destructor restores the cursor on every way out, including the early returns and an
    // exception from the database.
    struct Restore
    {
        ~Restore() { SetBusyCursor(false); }
    } restore;
    QImage image(fileName);
    // A file that cannot be read as an image changes neither the label nor the database.
    if (image.isNull())
        return;
    QByteArray bytes;
    {
        // The image is encoded again as JPEG, whatever the file held. The inner block destroys the
        // buffer before bytes is used, since the buffer writes into it.
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "JPG");
    }
    PicImg->setPixmap(QPixmap::fromImage(image).scaled(PicImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (bytes.isEmpty())
        return;
    const QVariantMap p{{QStringLiteral("code"), code}, {QStringLiteral("img"), bytes}};
    db::Transaction tx(CON());
    // An item has no picture row until its first picture: an update that touches 0 rows is
    // followed by an insert, while 1 or more means the picture was replaced. The transaction holds
    // the pair together, and commit is reached only if neither statement throws.
    if (CON().execute(productpick::UpdatePictureSql(), p) == 0)
        CON().execute(productpick::InsertPictureSql(), p);
    tx.commit();
}

void TChoice_Product1Frm::LoadPicClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("jpg (*.jpg)"));
    // Cancelling the file dialog gives an empty name, which LoadPicture ignores.
    LoadPicture(file);
}

void TChoice_Product1Frm::HistoryClick()
{
    if (!SelQry->isActive() || SelQry->recordCount() == 0)
        return;
    const QString history = QStringLiteral("TMarket_HistoryRecord_ListRepFrm");
    if (!IsWindowRegistered(history))
        return;
    QWidget *w = EnsureRegisteredWindow(history);
    // The query is found by its object name inside the other window, so renaming LsQry there would
    // make this button do nothing. It is filled and opened here before the window is shown.
    auto *ls = w ? w->findChild<db::Query *>(QStringLiteral("LsQry")) : nullptr;
    if (!ls)
        return;
    SetDataSetSQL(*ls,
                  productpick::DeliveriesSql(),
                  {{QStringLiteral("c"), CustomerId}, {QStringLiteral("p"), SelQry->value(QStringLiteral("fstrCpid"))}});
    ls->open();
    DialogService::current().execModal(w);
}

void TChoice_Product1Frm::PrintClick()
{
    gridexport::PrintSetup setup;
    // The second header line is left empty, and the first carries the customer's name, so the
    // printout tells whose list it is.
    setup.headerLines = {CustomerName + QStringLiteral(" 印件列表"), QString()};
    setup.footerLeft = CompanyPrintFooter(CompanyName, QDate::currentDate(), LoginUserName);
    ListPrintGrid(*ItemGrd, setup, QStringLiteral("打印") + windowTitle(), true);
}

// ---------------------------------------------------------------- general catalogue

TChoice_ProductFrm::TChoice_ProductFrm(QWidget *parent) : TChoice_PrintedItemFrm(printed::Catalogue::General, parent)
{
    setObjectName(QStringLiteral("Choice_ProductFrm"));
    // Items with detail rows carry the row arrow in their unit cell.
    ItemGrd->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        // The cell is drawn normally first, so the arrow lies on top of the unit text instead of
        // being painted over.
        cell.drawDefault();
        if (!cell.gridColumn || cell.gridColumn->fieldName().compare(QLatin1String("fstrCpUnit"), Qt::CaseInsensitive) != 0)
            return;
        if (!SelQry->isActive() || cell.row < 0 || cell.row >= SelQry->recordCount())
            return;
        // The item number is read by row, because the row being painted is usually not the current
        // one. Only the set in memory is consulted, so repainting runs no query.
        const int idx = SelQry->fieldIndex(QStringLiteral("fstrCpid"));
        if (idx < 0 || !m_marked.contains(SelQry->valueAt(cell.row, idx).toString()))
            return;
        const QImage &arrow = sys::SkinImages::shared().GridArrowGraphic;
        // The arrow sits 2 pixels below the top and just inside the right edge: with a right edge
        // of 200 and an arrow 10 wide, it starts at x = 188.
        if (!arrow.isNull())
            cell.painter->drawImage(QPoint(cell.rect.right() - arrow.width() - 2, cell.rect.top() + 2), arrow);
    });
    FormCreate();
}

QString TChoice_ProductFrm::reopenSql(QVariantMap &) const
{
    // Binds nothing, since the general catalogue is not limited to a customer.
    return productpick::AllItemsSql();
}

void TChoice_ProductFrm::afterItemsShown()
{
    // Rebuilt at every showing, so the arrows follow detail rows added or removed in between. The
    // numbers are compared as exact text with fstrCpid, and trimming on one side only would lose
    // matches.
    m_marked.clear();
    auto r = CON().exec(productpick::ItemsWithDetailSql());
    while (r.next())
        m_marked << r.value(0).toString();
}

QString TChoice_ProductFrm::newItemName() const
{
    // Proposes the selected category's name; NewBtnClick uses it only when no line name was
    // offered.
    return SortTree->currentItem() ? SortTree->NodeName() : QString();
}

// ---------------------------------------------------------------- registration

void RegisterPrintedItemWindows()
{
    // The two item pickers are created anew by each factory call, while the three dialogs below
    // return their shared instance. In the simple edition the general picker is not registered, so
    // a lookup by its name must expect to find nothing.
    RegisterWindow(QStringLiteral("TChoice_Product1Frm"), WindowKind::Picker, [] { return new TChoice_Product1Frm; });
    if (!IsSimpleEdition())
        RegisterWindow(QStringLiteral("TChoice_ProductFrm"), WindowKind::Picker, [] { return new TChoice_ProductFrm; });
    RegisterWindow(QStringLiteral("TChoice_SelStyleFrm"), WindowKind::Picker, [] { return SelStyleForm(); });
    RegisterWindow(QStringLiteral("TChoice_PrintingSortFrm"), WindowKind::Edit, [] { return PrintingSortForm(); });
    RegisterWindow(QStringLiteral("TBaseData_AlterAssort_DocuFrm"), WindowKind::Edit, [] { return AlterAssortForm(); });
}

/*
 * Builds and runs the list window of a master table: a read-only grid over the dataset bound to
 * DataSource1, with buttons for adding, refreshing, filtering, column settings, print and export.
 * Showing it runs FormCreate() once and then FormShow(), which narrows the columns the query reads
 * before loading the rows. Opening a row completes it from the database and hands it to EditForm,
 * which works on the list's current record. Hiding the window stores the grid layout and gives the
 * query back its whole-row reading, so changes to what FormShow() sets need their counterpart in
 * hideEvent().
 */
#include "core/BaseDataListFrm.h"
#include "core/ListFormSupport.h"
#include <QScopeGuard>
#include "core/BaseDataList_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/BaseFormParts.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/GridColumn.h"
#include "core/ListRowReader.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QAction>
#include <QHideEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString LayoutFileName = QStringLiteral("Vazozodarir_BaseDataListUntSet.ini");

template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// The button takes its text, enabled state and click from the action, so changing the action is
// enough. A default action also governs the button's visibility when the action changes, while
// buildComponents() hides buttons directly.
QToolButton *toolButton(QWidget *parent, const char *name, QAction *action)
{
    auto *b = named(new QToolButton(parent), name);
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Palette colours show only when the widget fills its own background, hence the last step.
void paint(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

TVazozodarir_BaseDataListFrm::TVazozodarir_BaseDataListFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vazozodarir_BaseDataListFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing destroys the window, so what must outlive it is saved in hideEvent(), and a pointer
    // to the list is not valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildComponents();
}

TVazozodarir_BaseDataListFrm::~TVazozodarir_BaseDataListFrm() = default;

void TVazozodarir_BaseDataListFrm::buildComponents()
{
    resize(740, 470);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = named(new QFrame(this), "Panel1");
    auto *top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch();
    titleLab = named(new QLabel(QStringLiteral("基础信息"), Panel1), "titleLab");
    titleLab->hide();
    topShp = named(new QFrame(Panel1), "topShp");
    topShp->setFrameShape(QFrame::HLine);
    topShp->setFixedHeight(1);
    top->addWidget(topShp);

    Panel222 = named(new QFrame(this), "Panel222");
    auto *mid = new QVBoxLayout(Panel222);
    mid->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = named(new widgets::DataGrid(Panel222), "DBGridEh1");
    // Rows are changed through the card alone; the grid neither edits nor adds or deletes.
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setAllowAppend(false);
    DBGridEh1->setAllowInsert(false);
    DBGridEh1->setAllowDelete(false);
    DBGridEh1->setFooterVisible(true);
    mid->addWidget(DBGridEh1);

    DataSource1 = named(new TDataSource(this), "DataSource1");
    // The grid follows DataSource1, so binding another dataset there is enough to have it shown.
    connect(DataSource1, &TDataSource::dataSetChanged, this, [this] { DBGridEh1->setDataSet(dataSet()); });

    ActionList1 = named(new QObject(this), "ActionList1");
    auto action = [this](const char *name, const QString &text) {
        return named(new QAction(text, ActionList1), name);
    };
    const bool simple = IsSimpleEdition();
    actNew = action("actNew", simple ? QStringLiteral("增加") : QStringLiteral("新增"));
    actSearch = action("actSearch", QStringLiteral("筛选"));
    actRefresh = action("actRefresh", QStringLiteral("刷新"));
    actFormat = action("actFormat", QStringLiteral("格式"));
    actExit = action("actExit", QStringLiteral("退出"));
    actSet = action("actSet", simple ? QStringLiteral("显示设置") : QStringLiteral("设置"));
    actPrint = action("actPrint", QStringLiteral("打印"));
    actOut = action("actOut", simple ? QStringLiteral("导出Excel") : QStringLiteral("导出"));

    Panel2 = named(new QFrame(this), "Panel2");
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(8, 2, 8, 2);
    sbtn_new = toolButton(Panel2, "sbtn_new", actNew);
    sbtn_refresh = toolButton(Panel2, "sbtn_refresh", actRefresh);
    sbtn_search = toolButton(Panel2, "sbtn_search", actSearch);
    sbtn_set = toolButton(Panel2, "sbtn_set", actSet);
    sbtn_out = toolButton(Panel2, "sbtn_out", actOut);
    sbtn_print = toolButton(Panel2, "sbtn_print", actPrint);
    FunBtn = named(new QToolButton(Panel2), "FunBtn");
    FunBtn->setText(QStringLiteral("功能"));
    FunBtn->setToolTip(QStringLiteral("功能菜单"));
    FunBtn->setAutoRaise(true);
    for (QToolButton *b : {sbtn_new, sbtn_refresh, sbtn_search, sbtn_set, sbtn_out, sbtn_print})
        bottom->addWidget(b);
    // The stretch keeps the function button at the right edge, apart from the others.
    bottom->addStretch();
    bottom->addWidget(FunBtn);
    // The full edition reaches filter, settings and print through the function menu; the simple
    // edition has a button for each, export included.
    for (QToolButton *b : {sbtn_search, sbtn_set, sbtn_out, sbtn_print})
        b->setVisible(simple);
    FunBtn->setVisible(!simple);

    FunPop = named(new QMenu(this), "FunPop");
    FunPop->addAction(actSearch);
    FunPop->addAction(actSet);
    FunPop->addAction(actPrint);

    outer->addWidget(Panel1);
    outer->addWidget(Panel222, 1);
    outer->addWidget(Panel2);

    connect(actNew, &QAction::triggered, this, [this] { actNewExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(actSearch, &QAction::triggered, this, [this] { actSearchExecute(); });
    connect(actSet, &QAction::triggered, this, [this] { actSetExecute(); });
    connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
    connect(actOut, &QAction::triggered, this, [this] { actOutExecute(); });
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(FunBtn, &QToolButton::clicked, this,
            [this] { widgets::PopupOnScreen(FunPop, FunBtn); });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { ShowEditForm(); });
    // A single press on the arrow column opens the card; elsewhere a row needs a double click. The
    // column lookup may give null, which is ignored.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->kind() == widgets::ColumnKind::RowArrow)
            ShowEditForm();
    });
    connect(DBGridEh1, &widgets::DataGrid::titleClicked, this, [this](int column) {
        db::DataSet *ds = dataSet();
        widgets::GridColumn *c = DBGridEh1->column(column);
        // Sorting needs an open dataset and a column bound to a field, so a click on the title of
        // an arrow column without a field does nothing.
        if (!ds || !ds->isActive() || !c || c->fieldName().isEmpty())
            return;
        // A field of another kind than Data does not sort, nor does a column whose field the
        // dataset lacks.
        if (const db::Field *f = ds->findField(c->fieldName()); f && f->kind() == db::Field::Kind::Data)
            ToggleGridSort(c, ds);
    });
    // F1 is left to the window: the grid passes it on, so a second page would open here.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F1 && HandleFormHelpKeys(this, e, false))
            e->accept();
    });
}

db::DataSet *TVazozodarir_BaseDataListFrm::dataSet() const
{
    return DataSource1->dataSet();
}

// Without a PrintRightAction the right is named after the window: the object name set in the
// constructor gives "Vazozodarir_BaseDataListFrm_PrintAct". A derived list that renames itself
// therefore asks for a right of its own. Print and export both use this answer.
bool TVazozodarir_BaseDataListFrm::hasPrintRight() const
{
    return MainActionEnabled(PrintRightAction.isEmpty() ? objectName() + QStringLiteral("_PrintAct")
                                                        : PrintRightAction);
}

// Runs its body once, at the latest on the first show. The flag is set before the work starts, so
// a call from within, such as from onFormCreate(), returns at once.
void TVazozodarir_BaseDataListFrm::FormCreate()
{
    if (m_created)
        return;
    m_created = true;
    // Catches a dataset the grid does not hold yet, without binding the same one a second time.
    if (DBGridEh1->dataSet() != dataSet())
        DBGridEh1->setDataSet(dataSet());
    // The layout is looked up by objectName(), the same name saveLayout() writes under, so the
    // name must be final before this point.
    widgets::GridLayoutStore(widgets::GridLayoutStore::configFile(LayoutFileName), objectName())
        .restoreGrid(DBGridEh1, false);
    StyleListGrid(DBGridEh1, false);
    for (int i = 0; i < DBGridEh1->columnCount(); ++i)
        DBGridEh1->column(i)->setColor(ReadOnlyColumnColor);
    // Comes after the loop because the loop colours column 0 as well; in the other order the
    // indicator colour would be lost.
    if (DBGridEh1->columnCount() > 0)
        DBGridEh1->column(0)->setColor(IndicatorColumnColor);
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    paint(Panel1, FormColor);
    paint(Panel2, BottomPanelColor);
    paint(this, FormColor);
    // The caption bar sits above the window's content here, so the top strip keeps only what
    // the bar does not already cover.
    const int barHeight = CaptionBarParts.bar ? CaptionBarParts.bar->height() : 0;
    // With a strip of 40 and a bar of 30, 10 remain; with a bar of 40 or more the strip keeps 2,
    // so the height never becomes zero or negative.
    Panel1->setFixedHeight(std::max(TopPanelHeight - barHeight, 2));
    Panel2->setFixedHeight(std::max(BottomPanelHeight, 30));
    // The hook runs before the flag columns are named, so columns it adds are included in that
    // step.
    onFormCreate();
    // Columns the window added as it was made show their flags as words or ticks too.
    listform::NameFlagColumns(*DBGridEh1);
}

// Combines the grid's columns with RowFields, which is where a derived list names fields its code
// needs from a row though the grid does not show them.
QStringList TVazozodarir_BaseDataListFrm::ReadColumns() const
{
    return ListReadColumns(this, DBGridEh1, {}, RowFields);
}

void TVazozodarir_BaseDataListFrm::FormShow()
{
    // The list reads what it shows and what its filters look at; the card, editing a row, reads
    // the rest of it by its key when it needs it, so a master table of many columns and rows is
    // not read whole to be listed.
    if (auto *q = qobject_cast<db::Query *>(dataSet())) {
        // The column list has to be set before reloadRows(), since it shapes what that read
        // fetches. It is taken from the grid, which is why showEvent() runs FormCreate() first.
        // Datasets that are no db::Query are read as they are.
        q->setReadColumns(ReadColumns());
        q->setWholeRowOnDemand(true);
    }
    if (dataSet()) {
        try {
            // A failed read is reported and the window still opens, so the user can try a refresh.
            reloadRows();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
        ApplyListDateFormats(DBGridEh1);
    }
    SelectFirstDataColumn(DBGridEh1);
    onFormShow();
}

// The local filter is switched off first, so a filter left from an earlier use does not hide rows
// of the fresh read.
void TVazozodarir_BaseDataListFrm::reloadRows()
{
    if (db::DataSet *ds = dataSet()) {
        ds->setFiltered(false);
        Reopen(*ds);
    }
}

void TVazozodarir_BaseDataListFrm::showEvent(QShowEvent *event)
{
    // Only a show asked for by the program loads the list. Restoring a minimized window is
    // spontaneous and keeps the rows, the position and the filter as they were.
    if (!event->spontaneous()) {
        FormCreate();
        FormShow();
    }
    QDialog::showEvent(event);
}

// Opens the card on the current row, for a double click, the arrow column and a new record alike.
// A list without an EditForm ignores the request.
void TVazozodarir_BaseDataListFrm::ShowEditForm()
{
    if (!EditForm)
        return;
    // The card shows and saves the whole record, not the columns the list read.
    if (db::DataSet *ds = dataSet(); ds && ds->isActive() && !ds->isEmpty() && !ds->isEditing()) {
        try {
            // False means that the stored row could no longer be read as the list knew it. The
            // card stays closed then, since it would show and save a partial record.
            if (!ds->completeRow()) {
                DialogService::current().showError(QStringLiteral("这条记录已被删除或修改，请刷新后再试"));
                return;
            }
        } catch (...) {
            ReportApplicationException(std::current_exception());
            return;
        }
    }
    DialogService::current().execModal(EditForm);
}

void TVazozodarir_BaseDataListFrm::actNewExecute()
{
    db::DataSet *ds = dataSet();
    if (!EditForm || !ds)
        return;
    // An insert needs an open dataset, and the list may not have loaded, for example after a
    // failed read in FormShow().
    if (!ds->isActive())
        ds->open();
    // The new row is the edit window's to keep or drop: the list's grid, losing the focus to
    // it, must not drop it as an untouched row of its own (the window would then show the row
    // before it, and a save would overwrite that record).
    const bool cancelOnExit = DBGridEh1->cancelOnExit();
    DBGridEh1->setCancelOnExit(false);
    // The guard puts the grid's setting back on every way out, including an exception from
    // insert().
    const auto restore = qScopeGuard([&] { DBGridEh1->setCancelOnExit(cancelOnExit); });
    ds->insert();
    ShowEditForm();
    // Reached once the card has closed; the footer figures are then worked out again with the
    // added row.
    DBGridEh1->invalidateFooters();
}

// Reads the table anew through a fresh statement over BaseTable rather than reopening the present
// one, so a condition a filter put into the statement is not carried over.
void TVazozodarir_BaseDataListFrm::actRefreshExecute()
{
    db::DataSet *ds = dataSet();
    if (!ds)
        return;
    // A table name cannot be bound as a parameter and becomes part of the SQL text, so only a
    // plain identifier is accepted. An empty or malformed name leaves the rows as they are and is
    // only logged.
    if (!IsPlainIdentifier(BaseTable)) {
        qWarning("list %s: table name %s refused", qPrintable(objectName()), qPrintable(BaseTable));
        return;
    }
    ds->setFiltered(false);
    OpenSQL(*ds, basedatalist::AllRowsSql(BaseTable));
    // Applied again after each load, as in FormShow() and after a filter, because the formats
    // depend on the opened fields.
    ApplyListDateFormats(DBGridEh1);
}

void TVazozodarir_BaseDataListFrm::actSearchExecute()
{
    if (!dataSet())
        return;
    // FilterCondition is passed along with the table name, so a derived list can set a condition
    // of its own for the filter.
    RunListFilter(*DBGridEh1, BaseTable, FilterCondition, true);
    ApplyListDateFormats(DBGridEh1);
}

void TVazozodarir_BaseDataListFrm::actSetExecute()
{
    RunColumnSettings(*DBGridEh1, false);
}

void TVazozodarir_BaseDataListFrm::actPrintExecute()
{
    gridexport::PrintSetup setup;
    setup.headerLines = {windowTitle()};
    setup.footerLeft = VersionPrintFooter(QDate::currentDate());
    setup.marginMm = 2;
    // The print right is looked up at each call, so a change of rights while the list is open
    // counts from the next print.
    ListPrintGrid(*DBGridEh1, setup, QStringLiteral("打印") + windowTitle(), hasPrintRight());
}

void TVazozodarir_BaseDataListFrm::actOutExecute()
{
    // The name joins title and day: a window titled 客户 gives "导出客户日期：" followed by the current
    // date. Export is subject to the print right, as it has no separate one.
    ListExportGrid(*DBGridEh1,
                   QStringLiteral("导出") + windowTitle() + QStringLiteral("日期：")
                       + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                   hasPrintRight());
}

void TVazozodarir_BaseDataListFrm::saveLayout()
{
    // A list hidden before FormCreate() has not restored its layout yet; saving then would replace
    // the stored widths with those of the bare grid.
    if (!m_created)
        return;
    widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(LayoutFileName), objectName());
    store.saveGrid(DBGridEh1, false);
    store.save();
}

void TVazozodarir_BaseDataListFrm::hideEvent(QHideEvent *event)
{
    // The columns' visibility and widths are kept whichever way the list goes away.
    saveLayout();
    // A dataset the list shares with pickers reads whole again for them once the list is gone
    // (the rows it holds still read the rest of a row when asked).
    if (auto *q = qobject_cast<db::Query *>(dataSet())) {
        // An empty list lifts the restriction FormShow() set. Without this, another user of the
        // same query would get only the columns this list shows.
        q->setReadColumns({});
        q->setWholeRowOnDemand(false);
    }
    QDialog::hideEvent(event);
}

void TVazozodarir_BaseDataListFrm::keyPressEvent(QKeyEvent *event)
{
    // Keys the helper does not take go on to QDialog, which closes the window on Escape.
    if (HandleFormHelpKeys(this, event, false))
        return;
    QDialog::keyPressEvent(event);
}

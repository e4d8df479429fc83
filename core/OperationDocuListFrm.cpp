/*
 * Shows a register of bills in a grid and opens the bill behind a row, or a new one, in its
 * document window. The constructor builds and wires the controls; the first show event runs
 * FormShow, which finishes the set-up, restores the column layout and only then opens the query.
 * Buttons, menu items and grid events lead to a few execute methods that work on the one shared
 * query, AllDbs. Opening a bill fetches the registered document window, positions it, runs it
 * modally and then reads the list again on the same bill. Derived windows supply the SQL, the key
 * field and the document class, and join in through hooks.
 */
#include "core/OperationDocuListFrm.h"
#include "core/CustomerFilter.h"
#include "core/OperationDocuList_Rules.h"
#include "core/CaptionBarSkin.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/ListRowReader.h"
#include "core/ListStreaming.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "core/WindowRegistry.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString LayoutFile = QStringLiteral("MDRegSet.ini");

// Sets the busy cursor for the length of a scope, so an early return out of that scope also puts
// the cursor back.
struct BusyCursor
{
    BusyCursor() { SetBusyCursor(true); }
    ~BusyCursor() { SetBusyCursor(false); }
};

// "TMarket_Order_DocuFrm" -> "Market_Order_DocuFrm": the rights carry the window's name.
QString windowName(const QString &className)
{
    // Only one leading capital T is dropped; a name without it comes back unchanged.
    return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}
} // namespace

// What the window remembers between events. The created flag keeps FormCreate to one run; shown
// keeps FormShow to the first show event and tells closeEvent whether there is a layout worth
// saving.
struct TVazozodarir_OperationDocuListFrm::Private
{
    CaptionBarParts caption;
    SavedBounds saved;
    bool created = false;
    bool shown = false;
};

TVazozodarir_OperationDocuListFrm::TVazozodarir_OperationDocuListFrm(QWidget *parent)
    : QWidget(parent), d(new Private)
{
    // The object name is passed along whenever the column layout is read or written, so it must be
    // the same at closing as it was at showing.
    setObjectName(QStringLiteral("Vazozodarir_OperationDocuListFrm"));
    // Closing destroys the window, so it must be made with new, and a pointer to it must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildComponents();
}

TVazozodarir_OperationDocuListFrm::~TVazozodarir_OperationDocuListFrm()
{
    // The grid, the query and the menu have this window as parent and are destroyed with it; only
    // the private state needs deleting by hand.
    delete d;
}

void TVazozodarir_OperationDocuListFrm::buildComponents()
{
    using namespace listform;
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    actNew = ListAction(this, ActionList1, "actNew", QStringLiteral("新增"), QKeySequence(Qt::ALT | Qt::Key_A));
    actSearch = ListAction(this, ActionList1, "actSearch", QStringLiteral("筛选"), QKeySequence(Qt::ALT | Qt::Key_S));
    actRefresh = ListAction(this, ActionList1, "actRefresh", QStringLiteral("刷新"));
    actPrint = ListAction(this, ActionList1, "actPrint", QStringLiteral("打印"), QKeySequence(Qt::ALT | Qt::Key_P));
    actOut = ListAction(this, ActionList1, "actOut", QStringLiteral("导出Excel"), QKeySequence(Qt::ALT | Qt::Key_O));
    actExit = ListAction(this, ActionList1, "actExit", QStringLiteral("退出"), QKeySequence(Qt::ALT | Qt::Key_X));
    actSet = ListAction(this, ActionList1, "actSet", QStringLiteral("设置"));

    Panel2 = ListPanel(this, "Panel2", FormColor, TopPanelHeight, &topShp, "topShp");
    DBGridEh4 = new widgets::DataGrid(this);
    DBGridEh4->setObjectName(QStringLiteral("DBGridEh4"));
    AllDbs = new db::Query(this);
    AllDbs->setObjectName(QStringLiteral("AllDbs"));
    DBGridEh4->setDataSet(AllDbs);
    // Years of bills: the first page shows at once, the rest comes while the user looks.
    liststream::Follow(*DBGridEh4, *AllDbs);

    BottomPnl = ListPanel(this, "BottomPnl", BottomPanelColor, BottomPanelHeight);
    AddBtn = ListButton(BottomPnl, "AddBtn", QStringLiteral("新增"));
    ExitBtn = ListButton(BottomPnl, "ExitBtn", QStringLiteral("刷新"));
    SeachBtn = ListButton(BottomPnl, "SeachBtn", QStringLiteral("功能"), QStringLiteral("功能菜单"));
    auto *buttons = new QHBoxLayout(BottomPnl);
    buttons->setContentsMargins(15, 8, 15, 8);
    buttons->setSpacing(10);
    buttons->addWidget(AddBtn);
    buttons->addWidget(ExitBtn);
    buttons->addStretch();
    buttons->addWidget(SeachBtn);

    FunPop = new QMenu(this);
    FunPop->setObjectName(QStringLiteral("FunPop"));
    // Ties a menu item to its action: an empty text takes the action's own caption, choosing the
    // item triggers the action, and later changes of the enabled state are passed on. The state is
    // not copied at this point, so an action disabled before this call would leave its item
    // enabled.
    auto item = [this](QAction *act, const char *name, const QString &text) {
        QAction *i = FunPop->addAction(text.isEmpty() ? act->text() : text);
        i->setObjectName(QLatin1String(name));
        connect(i, &QAction::triggered, act, &QAction::trigger);
        connect(act, &QAction::enabledChanged, i, &QAction::setEnabled);
    };
    item(actSearch, "filterItm", {});
    item(actOut, "OutItm", QStringLiteral("导出"));
    item(actPrint, "PrintItm", {});
    item(actSet, "SetItm", {});

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Panel2);
    outer->addWidget(DBGridEh4, 1);
    outer->addWidget(BottomPnl);

    // Whatever the list holds after an opening, a refresh or a filter, its numbers show whole.
    connect(AllDbs, &db::DataSet::rowsReset, this, [this] { FitNumberColumn(); });
    connect(actNew, &QAction::triggered, this, [this] { actNewExecute(); });
    connect(AddBtn, &QToolButton::clicked, actNew, &QAction::trigger);
    connect(actNew, &QAction::enabledChanged, AddBtn, &QWidget::setEnabled);
    connect(actSearch, &QAction::triggered, this, [this] { actSearchExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    // ExitBtn carries the refresh caption and runs actRefresh; closing the window is the work of
    // actExit.
    connect(ExitBtn, &QToolButton::clicked, actRefresh, &QAction::trigger);
    connect(actPrint, &QAction::triggered, this, [this] { actPrintExecute(); });
    connect(actOut, &QAction::triggered, this, [this] { actOutExecute(); });
    connect(actSet, &QAction::triggered, this, [this] { actSetExecute(); });
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(SeachBtn, &QToolButton::clicked, this, [this] { widgets::PopupOnScreen(FunPop, SeachBtn); });
    connect(DBGridEh4, &widgets::DataGrid::titleClicked, this, [this](int column) { TitleClick(column); });
    // A press inside column 1 opens the bill, a double click anywhere.
    connect(DBGridEh4, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh4, 1, pos.x()))
            OpenCurrentBill();
    });
    connect(DBGridEh4, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { OpenCurrentBill(); });
    // F1 is left to the window: the grid passes it on, so a second page would open here.
    connect(DBGridEh4, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_F1)
            listform::HandleListKey(*this, *e);
    });
}

void TVazozodarir_OperationDocuListFrm::FormCreate()
{
    // A derived window may call this itself and FormShow calls it again, so the second call must
    // do nothing; otherwise the caption bar would be built twice and the hook run twice.
    if (d->created)
        return;
    d->created = true;
    listform::StyleListGrid(*DBGridEh4, true, CurrencyField);
    BuildFormCaptionBar(this, d->caption, d->saved);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormColor);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(900, 580);
    onFormCreate();
    // Columns the window added as it was made show their flags as words or ticks too.
    listform::NameFlagColumns(*DBGridEh4);
}

void TVazozodarir_OperationDocuListFrm::FormShow()
{
    // Makes sure the set-up has run even when the derived window never called it, and gives the
    // size that the simple edition then replaces with the screen's.
    FormCreate();
    if (IsSimpleEdition()) {
        if (const QScreen *s = screen())
            setGeometry(QRect(QPoint(0, 0), s->size()));
    }
    // The layout is restored before the query opens: opening resets the rows, which runs
    // FitNumberColumn, and that must widen the restored width rather than be overwritten by it.
    listform::RestoreListLayout(*DBGridEh4, LayoutFile, objectName(), false);
    onBeforeOpen();
    AllDbs->setReadColumns(ReadColumns());
    // ListSQL and its parameters are read after onBeforeOpen, so the hook can still set them. With
    // an empty ListSQL nothing is opened here, and the methods that need rows test isActive first.
    if (!ListSQL.isEmpty()) {
        SetDataSetSQL(*AllDbs, ListSQL, ListParams);
        AllDbs->open();
    }
    listform::ApplyDateFormats(*DBGridEh4);
    listform::SelectFirstDataColumn(*DBGridEh4);
    actNew->setEnabled(MainActionEnabled(addRightName()));
    onFormShow();
}

QStringList TVazozodarir_OperationDocuListFrm::ReadColumns() const
{
    // The key field is named because opening a bill, finding it again and fitting the number
    // column all read it from the list's rows.
    return ListReadColumns(this, DBGridEh4, {DocKeyField}, QStringList{CurrencyField} + ListColumns + RowFields);
}

QString TVazozodarir_OperationDocuListFrm::addRightName() const
{
    // For "TMarket_Order_DocuFrm" this gives "Market_Order_DocuFrm_AddAct", the name of the main
    // window's action whose enabled state actNew takes over in FormShow.
    return windowName(DocumentFormClass) + QStringLiteral("_AddAct");
}

QString TVazozodarir_OperationDocuListFrm::printRightName() const
{
    // A right named in PrintRight wins; otherwise the name is built from the document class.
    // Export asks for this same right.
    return PrintRight.isEmpty() ? windowName(DocumentFormClass) + QStringLiteral("_PrintAct") : PrintRight;
}

TVazozodarir_OperationDocuFrm *TVazozodarir_OperationDocuListFrm::DocumentForm()
{
    // An existing instance is handed out again, so the window may still hold the bill of its last
    // use. The result is nullptr when no window is registered under the class name, and callers
    // must test for it.
    return RegisteredDocumentWindow(DocumentFormClass);
}

void TVazozodarir_OperationDocuListFrm::showDocument(TVazozodarir_OperationDocuFrm *doc, const QString &billNo)
{
    // The list is read again only after this modal run returns, and the document must outlive it
    // because its master is read below.
    DialogService::current().execModal(doc);
    onDocumentClosed();
    // What was done in the bill's window (a new bill, a change, an audit, a deletion) shows in
    // the list the user returns to, on the same bill while it is there.
    if (!AllDbs->isActive())
        return;
    // A new bill arrives with an empty number, so the number is taken from the document's master
    // after closing. If that yields nothing either, the list is reopened without looking for a
    // row.
    QString at = billNo;
    if (db::DataSet *master = doc->master(); at.isEmpty() && master && master->isActive() && !master->isEmpty()
                                             && !doc->KeyField().isEmpty())
        at = master->value(doc->KeyField()).toString().trimmed();
    Reopen(*AllDbs);
    if (!at.isEmpty() && !DocKeyField.isEmpty())
        AllDbs->locate(DocKeyField, at);
}

bool TVazozodarir_OperationDocuListFrm::openBillInDocument(TVazozodarir_OperationDocuFrm *doc, const QString &billNo)
{
    // The table and key names are put into the SQL text itself, which is why they must be plain
    // identifiers; the two dates are passed as parameters. With a period ending on 31 March,
    // dayAfter is 1 April.
    TMasterDetailDataSet *md = doc->MasterDetailDataSet1;
    // A user who sees only some customers gets the bill alone: the span would step him on to
    // bills of the others.
    if (!IsSimpleEdition() || CustomerFilterActive() || !IsPlainIdentifier(md->MasterTableName)
        || !IsPlainIdentifier(md->KeyField))
        return doc->OpenBill(billNo);
    // The simple edition's document steps through the bills made since the start of last month,
    // positioned on the clicked one; a bill outside that span is opened alone.
    // The span's bills are read by their number alone; the window reads a bill whole as it
    // shows it.
    md->OpenMaster(operationdoculist::RecentBillsSql()
                       .arg(md->MasterTableName, md->KeyField),
                   {{QStringLiteral("fromDay"), LastMonthStartDate}, {QStringLiteral("dayAfter"), PeriodEndDate.addDays(1)}},
                   {md->KeyField});
    db::DataSet *master = doc->master();
    if (!master->locate(md->KeyField, billNo))
        return doc->OpenBill(billNo);
    // This path does not go through OpenBill, so the state of the located bill is applied here; a
    // window without a state field gets an empty state.
    doc->ApplyBillState(doc->StateField.isEmpty() ? QString()
                                                  : master->value(doc->StateField).toString().trimmed());
    return true;
}

bool TVazozodarir_OperationDocuListFrm::OpenCurrentBill()
{
    if (!AllDbs->isActive() || AllDbs->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = nullptr;
    QString billNo;
    {
        // The inner block ends before showDocument, so the busy cursor covers only the loading and
        // is gone while the user works in the modal window.
        BusyCursor busy;
        doc = DocumentForm();
        if (!doc)
            return false;
        billNo = AllDbs->value(DocKeyField).toString().trimmed();
        if (!openBillInDocument(doc, billNo))
            return false;
    }
    showDocument(doc, billNo);
    return true;
}

void TVazozodarir_OperationDocuListFrm::actNewExecute()
{
    // The right is tested here as well as on the button, so the command stays shut whichever way
    // it is called.
    if (!actNew->isEnabled())
        return;
    TVazozodarir_OperationDocuFrm *doc = DocumentForm();
    if (!doc)
        return;
    // Appending needs an open master. A window not used yet is opened on an empty number first;
    // one still open from an earlier bill is appended to as it stands.
    if (!doc->master()->isActive())
        doc->OpenBill(QString());
    if (!doc->master()->append())
        return;
    // The empty number tells showDocument to ask the document which bill it ended on.
    showDocument(doc, QString());
}

void TVazozodarir_OperationDocuListFrm::FitNumberColumn()
{
    if (DocKeyField.isEmpty() || !AllDbs->isActive())
        return;
    const int idx = AllDbs->fieldIndex(DocKeyField);
    if (idx < 0)
        return;
    const QFontMetrics fm(DBGridEh4->view() ? DBGridEh4->view()->font() : DBGridEh4->font());
    // Bill numbers of one list share their shape, so the first and last rows tell the width: a
    // list of millions is reordered without measuring every number again. The column only widens,
    // so a longer number met later in a reorder still shows whole.
    int widest = 0;
    const int rows = AllDbs->recordCount();
    const int sample = widgets::DataGrid::FitRows;
    auto measure = [&](int r) { widest = std::max(widest, fm.horizontalAdvance(AllDbs->valueAt(r, idx).toString().trimmed())); };
    for (int r = 0; r < std::min(rows, sample); ++r)
        measure(r);
    // Starts past the head already measured, so no row counts twice. If the sample were 100, a
    // list of 1000 rows would measure 0 to 99 and 900 to 999, one of 150 rows 0 to 99 and 100 to
    // 149, and one of 60 rows would skip this loop.
    for (int r = std::max(sample, rows - sample); r < rows; ++r)
        measure(r);
    // An empty list or one with blank numbers gives no measure, and the column keeps its width.
    if (widest == 0)
        return;
    // The cell keeps a few pixels either side of its text and a grid line.
    const int needed = widest + 10;
    // With a widest number of 92 pixels the need is 102: a column of 80 grows to 102, while one
    // the user drew to 120 stays.
    for (int i = 0; i < DBGridEh4->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh4->column(i);
        if (c->fieldName().compare(DocKeyField, Qt::CaseInsensitive) == 0 && c->width() < needed)
            c->setWidth(needed);
    }
}

void TVazozodarir_OperationDocuListFrm::actRefreshExecute()
{
    // Filtering is switched off before the rows are read again, unlike the reopening after a
    // document closes, which leaves it as it is.
    AllDbs->setFiltered(false);
    Reopen(*AllDbs);
}

void TVazozodarir_OperationDocuListFrm::actSearchExecute()
{
    RunListFilter(*DBGridEh4, FilterSource, FilterCondition, true, FilterParams, ListColumns);
    listform::ApplyDateFormats(*DBGridEh4);
}

bool TVazozodarir_OperationDocuListFrm::actPrintExecute()
{
    return ListPrintGrid(*DBGridEh4, listform::ListPrintSetup(windowTitle(), QString()),
                         QStringLiteral("打印") + windowTitle(), listform::HasListPrintRight(printRightName()));
}

bool TVazozodarir_OperationDocuListFrm::actOutExecute()
{
    return ListExportGrid(*DBGridEh4, QStringLiteral("导出") + windowTitle(),
                          listform::HasListPrintRight(printRightName()));
}

void TVazozodarir_OperationDocuListFrm::actSetExecute()
{
    RunColumnSettings(*DBGridEh4, false);
}

void TVazozodarir_OperationDocuListFrm::TitleClick(int column)
{
    listform::TitleClickSort(*DBGridEh4, column);
}

void TVazozodarir_OperationDocuListFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance after the window was hidden; opening the list and
    // restoring the layout belong to the first one only.
    if (!d->shown) {
        d->shown = true;
        listform::FitPanelHeight(Panel2);
        FormShow();
    }
}

void TVazozodarir_OperationDocuListFrm::closeEvent(QCloseEvent *event)
{
    // A window closed before it was ever shown has not restored its layout, and saving then would
    // replace the user's stored columns with the defaults.
    if (d->shown)
        listform::SaveListLayout(*DBGridEh4, LayoutFile, objectName(), false);
    QWidget::closeEvent(event);
}

void TVazozodarir_OperationDocuListFrm::keyPressEvent(QKeyEvent *event)
{
    // Keys the list does not use go on to the base class. This is also where F1 pressed in the
    // grid is handled, once.
    if (!listform::HandleListKey(*this, *event))
        QWidget::keyPressEvent(event);
}

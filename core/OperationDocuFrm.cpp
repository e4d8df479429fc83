#include "core/OperationDocuFrm.h"
#include "core/AuditAfterSave.h"
#include "core/BillAudit.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/BaseFormParts.h"
#include "core/CaptionBarSkin.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MoneyLineRules.h"
#include "core/OpeningFocus.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridLayoutStore.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
const QString kOpenState = QStringLiteral("未定");

template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint = {})
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setAutoRaise(true);
    return b;
}

QAction *action(QObject *list, const char *name, const QString &text)
{
    return named(new QAction(text, list), name);
}
} // namespace

TVazozodarir_OperationDocuFrm::TVazozodarir_OperationDocuFrm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Vazozodarir_OperationDocuFrm"));
    buildComponents();
}

TVazozodarir_OperationDocuFrm::~TVazozodarir_OperationDocuFrm() = default;

void TVazozodarir_OperationDocuFrm::buildComponents()
{
    resize(842, 546);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->setSpacing(0);

    titleLab = named(new QLabel(QStringLiteral("单据标题"), this), "titleLab");
    titleLab->hide();
    CanvasImg = named(new QLabel(this), "CanvasImg");
    CanvasImg->hide();

    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    FirstTabImg = named(new QLabel(QStringLiteral("主体内容"), this), "FirstTabImg");
    SecondTabImg = named(new QLabel(QStringLiteral("其它信息"), this), "SecondTabImg");
    for (QLabel *l : {FirstTabImg, SecondTabImg}) {
        l->setFrameShape(QFrame::Panel);
        l->setFixedSize(80, 20);
        l->setAlignment(Qt::AlignCenter);
        tabs->addWidget(l);
    }
    tabs->addStretch();

    HidePageC = named(new QTabWidget(this), "HidePageC");
    HidePageC->tabBar()->hide();
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    HidePageC->addTab(TabSheet1, QStringLiteral("TabSheet1"));
    HidePageC->addTab(TabSheet2, QStringLiteral("TabSheet2"));
    HidePageC->addTab(TabSheet3, QStringLiteral("TabSheet3"));

    auto *sheet1 = new QVBoxLayout(TabSheet1);
    sheet1->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = named(new widgets::DataGrid(TabSheet1), "DBGridEh1");
    DBGridEh1->setAlwaysShowEditor(true);
    DBGridEh1->setEnterMovesToNextCell(true);
    DBGridEh1->setConfirmDelete(true);
    DBGridEh1->setCancelOnExit(true);
    DBGridEh1->setFooterVisible(true);
    sheet1->addWidget(DBGridEh1);
    // Outside the layout and of no width: a key it took would vanish unseen, so it never takes
    // the focus (the window opens where the clerk types, and a read-only cell keeps the focus in
    // the grid, which answers a key typed there).
    ctralEdt = named(new QLineEdit(TabSheet1), "ctralEdt");
    ctralEdt->setGeometry(0, 0, 0, 20);
    ctralEdt->setFocusPolicy(Qt::NoFocus);

    ToolPnl = named(new QFrame(this), "ToolPnl");
    auto *tools = new QHBoxLayout(ToolPnl);
    tools->setContentsMargins(4, 2, 4, 2);
    addBtn = toolButton(ToolPnl, "addBtn", QStringLiteral("新增"));
    SpeedButton3 = toolButton(ToolPnl, "SpeedButton3", QStringLiteral("保存"), QStringLiteral("保存"));
    sbtn_close = toolButton(ToolPnl, "sbtn_close", QStringLiteral("关闭"));
    CopyToBtn = toolButton(ToolPnl, "CopyToBtn", QStringLiteral("复制到"));
    CopyFromBtn = toolButton(ToolPnl, "CopyFromBtn", QStringLiteral("复制从"));
    FunBtn = toolButton(ToolPnl, "FunBtn", QStringLiteral("功能"));
    for (QToolButton *b : {addBtn, SpeedButton3, sbtn_close, CopyToBtn, CopyFromBtn})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(FunBtn);
    BottomShp = named(new QFrame(this), "BottomShp");
    BottomShp->setFixedHeight(5);

    outer->addLayout(tabs);
    outer->addWidget(HidePageC, 1);
    outer->addWidget(ToolPnl);
    outer->addWidget(BottomShp);

    ActionList1 = named(new QObject(this), "ActionList1");
    CheckAct = action(ActionList1, "CheckAct", QStringLiteral("审核"));
    PrintAct = action(ActionList1, "PrintAct", QStringLiteral("打印"));
    DataSetFirst1 = action(ActionList1, "DataSetFirst1", QStringLiteral("首条"));
    DataSetPrior1 = action(ActionList1, "DataSetPrior1", QStringLiteral("上条"));
    DataSetNext1 = action(ActionList1, "DataSetNext1", QStringLiteral("下条"));
    DataSetLast1 = action(ActionList1, "DataSetLast1", QStringLiteral("末条"));
    DataSetInsert1 = action(ActionList1, "DataSetInsert1", QStringLiteral("新增"));
    DataSetDelete1 = action(ActionList1, "DataSetDelete1", QStringLiteral("删除"));
    DataSetEdit1 = action(ActionList1, "DataSetEdit1", QStringLiteral("修改"));
    DataSetPost1 = action(ActionList1, "DataSetPost1", QStringLiteral("保存"));
    DataSetCancel1 = action(ActionList1, "DataSetCancel1", QStringLiteral("取消"));
    ZfAct = action(ActionList1, "ZfAct", QStringLiteral("作废"));
    SetAct = action(ActionList1, "SetAct", QStringLiteral("设置"));
    IsOpenAct = action(ActionList1, "IsOpenAct", QStringLiteral("关闭单据"));
    CancelAct = action(ActionList1, "CancelAct", QStringLiteral("关闭"));
    DelBillAct = action(ActionList1, "DelBillAct", QStringLiteral("删除单据"));

    MasterSrc = named(new TDataSource(this), "MasterSrc");
    DetailSrc = named(new TDataSource(this), "DetailSrc");
    MasterDetailDataSet1 = named(IsSimpleEdition() ? new TMasterDetailDataSetV1(this) : new TMasterDetailDataSet(this),
                                 "MasterDetailDataSet1");
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    AddItm = named(PopupMenu1->addAction(QStringLiteral("新 增")), "AddItm");
    DelItm = named(PopupMenu1->addAction(QStringLiteral("删 除")), "DelItm");
    CalcQry = named(new db::Query(this), "CalcQry");
    CopyFrmPop = named(new QMenu(this), "CopyFrmPop");
    CopyToPop = named(new QMenu(this), "CopyToPop");
    FunPop = named(new QMenu(this), "FunPop");
    buildCommands();

    connect(SpeedButton3, &QToolButton::clicked, this, [this] { DataSetPost1Execute(); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { DataSetPost1Execute(); });
    connect(addBtn, &QToolButton::clicked, this, [this] { addBill(); });
    connect(sbtn_close, &QToolButton::clicked, this, &QWidget::close);
    connect(CancelAct, &QAction::triggered, this, &QWidget::close);
    connect(CheckAct, &QAction::triggered, this, [this] { if (UnauditConfirmed()) CheckActExecute(); });
    // The line popup: a right click on the grid of an open bill (the grid offers its context
    // menu only then).
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    connect(AddItm, &QAction::triggered, this, [this] { AddItmClick(); });
    connect(DelItm, &QAction::triggered, this, [this] { DelItmClick(); });
    if (IsSimpleEdition())
        buildEditActions();
    FirstTabImg->installEventFilter(this);
    SecondTabImg->installEventFilter(this);
    // Only a key pressed in the grid counts when it is released there: the Enter that answered a question
    // box closed over the grid is released in the grid too, and must not put the bill back into edit.
    static const char *const keyDown = "tavrelKeyDown";
    connect(DBGridEh1, &widgets::DataGrid::keyReleased, this, [this](QKeyEvent *e) {
        if (e->key() != DBGridEh1->property(keyDown).toInt())
            return;
        if (!e->isAutoRepeat())
            DBGridEh1->setProperty(keyDown, 0);
        // A character typed into a cell that takes none was refused by the grid in words: it
        // changed nothing, and the bill stays as it was rather than turning into one being changed.
        const int column = DBGridEh1->currentColumn();
        const bool character = !e->text().isEmpty() && e->text().at(0).isPrint()
                               && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (character && column >= 0 && !DBGridEh1->model()->isCellEditable(column))
            return;
        DBGridEh1KeyUp();
    });
    installFirstKeyFilter();
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        // A character typed into the lines of a stored bill no longer open is refused in words:
        // the grid takes no typing at all then, and would drop it unseen.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed && DBGridEh1->isReadOnly() && master()->isActive() && !master()->isEmpty()
            && master()->state() != DataSet::State::Insert && !isOpenBill())
            ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        DBGridEh1->setProperty(keyDown, e->key());
        EditedByUser = true;
        if (detail() && detail()->isActive() && !detail()->isEmpty())
            CurrentLineOrder = detail()->fieldByName(QStringLiteral("fintOrder"))->asInteger();
    });
    // A read-only cell clicked keeps the focus in the grid (no editor opens there): a key typed
    // into it is the grid's to answer, where the hidden edit would take it without a word.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->kind() == widgets::ColumnKind::RowArrow)
            ShowLineMaterial(row);
    });
}

QString TVazozodarir_OperationDocuFrm::KeyField() const
{
    return MasterDetailDataSet1->KeyField;
}

db::DataSet *TVazozodarir_OperationDocuFrm::master() const
{
    return MasterDetailDataSet1->masterQuery();
}

db::DataSet *TVazozodarir_OperationDocuFrm::detail() const
{
    return MasterDetailDataSet1->detailQuery();
}

void TVazozodarir_OperationDocuFrm::bindHandlers()
{
    auto *md = MasterDetailDataSet1;
    md->MasterAfterInsert = [this](DataSet &ds) { MasterAfterInsert(ds); };
    md->MasterBeforePost = [this](DataSet &ds) { MasterBeforePost(ds); };
    md->MasterAfterPost = [this](DataSet &ds) { MasterAfterPost(ds); };
    md->MasterAfterEdit = [this](DataSet &) { sortDetail(); };
    md->MasterAfterCancel = [this](DataSet &) { sortDetail(); };
    md->MasterAfterScroll = [this](DataSet &ds) { MasterAfterScroll(ds); };
    md->DetailBeforeInsert = [this](DataSet &ds) { DetailBeforeInsert(ds); };
    md->DetailAfterInsert = [this](DataSet &ds) { DetailAfterInsert(ds); };
    md->DetailAfterDelete = [this](DataSet &) { DetailRowsDeleted = true; };
    md->MasterBeforeDelete = [this](DataSet &ds) { MasterBeforeDelete(ds); };
    connect(MasterSrc, &TDataSource::stateChange, this, [this] {
        MasterSrcStateChange();
        scheduleActionUpdate();
    });
}

void TVazozodarir_OperationDocuFrm::FormCreate()
{
    if (m_created)
        return;
    m_created = true;
    ReportFileName = KeyField() + QStringLiteral(".rmf");
    for (int i = 0; i < DBGridEh1->columnCount(); ++i)
        DBGridEh1->column(i)->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGridEh1->setRowHeight(RowHeight);
    DBGridEh1->setTitleHeight(TitleHeight);
    DBGridEh1->setColor(DocumentGridColor);
    // The selected cell: window text on light yellow ($80FFFF), in every document alike.
    DBGridEh1->setSelectedCellColor(ColorFromBgr(0x80FFFF));
    BuildFormCaptionBar(
        this, [this] { MaximizeToggle(); }, [this] { CaptionMinimize(this); }, [this] { CaptionClose(this); },
        CaptionBarParts);
    // Only a window with the maximise border icon gets the maximise button.
    if (CaptionBarParts.maxButton && !(windowFlags() & Qt::WindowMaximizeButtonHint))
        CaptionBarParts.maxButton->hide();

    auto *md = MasterDetailDataSet1;
    md->MDataSource = MasterSrc;
    md->DDataSource = DetailSrc;
    md->DBGridEh = DBGridEh1;
    if (!md->Connection)
        md->Connection = CommonConnection();
    md->CheckField.CheckField = QStringLiteral("fbitIsCheck");
    md->CheckField.CheckFieldActive = true;
    md->CheckField.isEdit = false;
    if (!IsSimpleEdition()) {
        // Blank lines (no line key) are not stored by a save.
        md->setLineStoreFilter([this](int row) { return lineHasKey(row); });
    }
    // A new bill's number is drawn once, in the save's transaction on the bill's connection.
    md->setInSaveNumbering([this, md](DataSet &ds) {
        if (!KeepInsertNumber)
            ds.setValue(KeyField(), GetNextBillNo(*md->Connection, KeyField()));
    });
    bindHandlers();
    md->Loaded();
    DBGridEh1->setDataSet(detail());
    // The lines are typed straight along in both editions: Tab goes on to the next cell that
    // keeps a figure, never to a shown-only one where the next figure typed would be lost (the
    // grid does so from the start; said here, as a window turning it off would lose figures).
    DBGridEh1->setTabToEditableCells(true);
    widgets::GridLayoutStore(widgets::GridLayoutStore::configFile(kBillLayoutFile), objectName()).restoreGrid(DBGridEh1, false);
    ApplyUserColumnLayout(*DBGridEh1, KeyField());
    // The commands follow the bill: every move, reload and change of the master updates them.
    connect(master(), &DataSet::currentChanged, this, [this] { scheduleActionUpdate(); });
    connect(master(), &DataSet::rowsReset, this, [this] { scheduleActionUpdate(); });
    connect(master(), &DataSet::rowChanged, this, [this] { scheduleActionUpdate(); });
    onFormCreate();
    wireLinesPutBack();
    ActionList1Update();
}

void TVazozodarir_OperationDocuFrm::FormShow()
{
    ApplyBillState(stateText());
    HidePageC->setCurrentIndex(0);
    EditedByUser = true;
    if (DBGridEh1->columnCount() > 0) {
        widgets::GridColumn *first = DBGridEh1->column(0);
        first->setTitle(QStringLiteral("*"));
        first->setReadOnly(true);
        first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        first->setColor(IndicatorColumnColor);
    }
    const QString base = objectName();
    PrintItm->setVisible(MainActionEnabled(base + QStringLiteral("_PrintAct")));
    addBtn->setVisible(MainActionEnabled(base + QStringLiteral("_AddAct")));
    onFormShow();
    showStateInCaption(); // a window that names itself anew when shown still shows its bill's state
    ActionList1Update();
    keepFilledIn();
    PlaceOpeningFocus(*this);
}

void TVazozodarir_OperationDocuFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_showing) {
        m_showing = true;
        FormShow();
    }
}

QString TVazozodarir_OperationDocuFrm::stateText() const
{
    const DataSet *m = master();
    if (StateField.isEmpty() || !m || !m->isActive() || m->isEmpty())
        return m && m->state() == DataSet::State::Insert ? kOpenState : QString();
    return m->fieldByName(StateField)->asString().trimmed();
}

bool TVazozodarir_OperationDocuFrm::isOpenBill() const
{
    return !StateField.isEmpty() && master()->isActive() && !master()->isEmpty() && IsBillOpen(*master(), StateField);
}

void TVazozodarir_OperationDocuFrm::ApplyBillState(const QString &state)
{
    const bool open = state.trimmed() == kOpenState;
    DBGridEh1->setReadOnly(!open);
    // Data-aware controls follow the state: tag 1 is never editable, tag 3 stays editable on a
    // closed bill.
    forEachDataControl([open](QWidget *w, int tag) { return open ? tag != 1 : tag == 3; });
    DBGridEh1->setContextMenuPolicy(open ? Qt::CustomContextMenu : Qt::NoContextMenu);
    ctralEdt->setEnabled(true);
    const bool editing = master() && master()->isEditing();
    // 新增 stands in for 保存 while nothing is edited, and only for a user holding the add right.
    addBtn->setVisible((!editing || isUntouchedEdit()) && hasRight("_AddAct"));
    const bool stored = master() && master()->isActive() && !master()->isEmpty();
    SpeedButton3->setVisible(editing || (SaveWhileOpen && open && stored));
    DBGridEh1->setEnabled(true);
    if (KeyField().compare(QLatin1String("CKD"), Qt::CaseInsensitive) == 0 && master()->isActive() && !master()->isEmpty()) {
        const bool locked = (master()->findField(QStringLiteral("fbitwq3")) && master()->value(QStringLiteral("fbitwq3")).toInt() != 0)
                            || (master()->fieldByName(QStringLiteral("fbitPrint"))->asBoolean()
                                && OptionOn(QStringLiteral("YbszCbm35")));
        if (locked) {
            DBGridEh1->setEnabled(false);
            forEachDataControl([](QWidget *, int) { return false; });
        }
    }
}

void TVazozodarir_OperationDocuFrm::forEachDataControl(const std::function<bool(QWidget *, int)> &enabled)
{
    for (QWidget *w : findChildren<QWidget *>()) {
        int tag = 0;
        if (auto *e = qobject_cast<widgets::DbEditBase *>(w))
            tag = e->tag();
        else if (auto *c = qobject_cast<widgets::DbComboBox *>(w))
            tag = c->tag();
        else
            continue;
        const bool on = enabled(w, tag);
        w->setEnabled(on);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, on ? EditableColumnColor : DisabledEditColor);
        w->setPalette(p);
    }
}

void TVazozodarir_OperationDocuFrm::setCaptionText(const QString &text)
{
    setWindowTitle(text);
}

void TVazozodarir_OperationDocuFrm::sortDetail()
{
    if (detail()->isActive())
        detail()->setSort(QStringLiteral("fintOrder ASC"));
}

// ---------------------------------------------------------------- new bill

void TVazozodarir_OperationDocuFrm::MasterAfterInsert(DataSet &ds)
{
    sortDetail();
    // A new bill shows the number its save will most likely draw; only the save uses one up,
    // so a bill never saved and the save itself leave no gap. A bill whose rows are kept under
    // the shown number before the save needs a number of its own at once.
    ds.setValue(KeyField(), KeepInsertNumber ? GetNextBillNo(KeyField()) : PeekNextBillNo(KeyField()));
    for (const char *flag : {"fbitbillzf", "fbitPrint", "fbitIsCheck"})
        ds.setValue(QLatin1String(flag), 0);
    ds.setValue(QStringLiteral("fstrMakePerson"), LoginUserName);
    // The maker is known by id: another user may bear the same name.
    if (ds.findField(QStringLiteral("fstrMakePersonID")))
        ds.setValue(QStringLiteral("fstrMakePersonID"), LoginUserId.trimmed().isEmpty() ? QVariant() : QVariant(LoginUserId.trimmed()));
    ds.setValue(QStringLiteral("fstrCheckPerson"), LoginUserName);
    ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime(0, 0)));
    ds.setValue(QStringLiteral("fdatCheckDate"), QDateTime(LoginDate, QTime(0, 0)));
    if (!StateField.isEmpty())
        ds.setValue(StateField, kOpenState);
    DetailRowsDeleted = false;
    onNewBill(ds);
}

void TVazozodarir_OperationDocuFrm::MasterAfterScroll(DataSet &)
{
    showStateInCaption();
}

void TVazozodarir_OperationDocuFrm::MasterSrcStateChange()
{
    if (!m_created || !master())
        return;
    if (master()->state() == DataSet::State::Insert)
        ApplyBillState(kOpenState);
    else if (master()->state() == DataSet::State::Edit && !StateField.isEmpty())
        ApplyBillState(stateText());
    else if (master()->state() == DataSet::State::Browse)
        // Back to the stored bill (an edit cancelled, a bill stored): 保存 goes as soon as the
        // step that ended the edit is done (a step that browses only on its way back into edit
        // changes nothing), not only when the next bill is opened; 新增, the lines and the fields
        // keep what the window set them to.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!master() || master()->state() != DataSet::State::Browse)
                    return;
                const bool stored = master()->isActive() && !master()->isEmpty();
                if (SpeedButton3->isVisible() && !(SaveWhileOpen && stateText() == kOpenState && stored))
                    SpeedButton3->setVisible(false);
            },
            Qt::QueuedConnection);
}

// ---------------------------------------------------------------- lines

QString TVazozodarir_OperationDocuFrm::lineKeyField() const
{
    widgets::GridColumn *c = DBGridEh1->columnCount() > 2 ? DBGridEh1->column(2) : nullptr;
    return c ? c->fieldName() : QString();
}

bool TVazozodarir_OperationDocuFrm::lineHasKey(int row) const
{
    const int idx = detail()->fieldIndex(lineKeyField());
    if (idx < 0)
        return true;
    const QVariant v = detail()->valueAt(row, idx);
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

void TVazozodarir_OperationDocuFrm::DetailBeforeInsert(DataSet &ds)
{
    int last = 0;
    for (int r = 0; r < ds.recordCount(); ++r)
        last = std::max(last, ds.valueAt(r, ds.fieldIndex(QStringLiteral("fintOrder"))).toInt());
    NextLineOrder = last + 1;
}

void TVazozodarir_OperationDocuFrm::DetailAfterInsert(DataSet &ds)
{
    ds.setValue(QStringLiteral("fintOrder"), NextLineOrder);
    ds.setValue(KeyField(), master()->value(KeyField()));
}

void TVazozodarir_OperationDocuFrm::AddItmClick()
{
    if (!isOpenBill()) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return;
    }
    if (!master()->isEditing())
        master()->edit();
    detail()->append();
    DBGridEh1->setCurrentColumn(2);
}

void TVazozodarir_OperationDocuFrm::DelItmClick()
{
    if (IsSimpleEdition() && (!detail()->isActive() || detail()->isEmpty())) // the simple 删 除 acts on a line
        return;
    if (!isOpenBill() && master()->state() != DataSet::State::Insert) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return;
    }
    if (!master()->isEditing()) {
        master()->edit();
    } else if (!detail()->isEmpty() && AskYesNo(QStringLiteral("确定删除吗"))) {
        detail()->deleteRecord();
    }
    DBGridEh1->setCurrentColumn(2);
}

void TVazozodarir_OperationDocuFrm::DBGridEh1KeyUp()
{
    if (DBGridEh1->isReadOnly())
        return;
    if (master()->state() == DataSet::State::Insert || isOpenBill()) {
        if (master()->state() == DataSet::State::Browse) {
            master()->edit();
            detail()->locate(QStringLiteral("fintOrder"), CurrentLineOrder);
            detail()->edit();
        }
        EditedByUser = true;
    } else {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
    }
}

// ---------------------------------------------------------------- save

bool TVazozodarir_OperationDocuFrm::postMaster()
{
    try {
        return master()->post();
    } catch (const db::Abort &) {
        return false;
    }
}

void TVazozodarir_OperationDocuFrm::DataSetPost1Execute()
{
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    if (!postMaster() || master()->isEditing())
        return;
    EditedByUser = false; // stored: closing asks nothing until it is typed into again
    if (!master()->isEmpty() && !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()) {
        AuditAfterSaveScope afterSave;
        CheckActExecute();
    }
}

void TVazozodarir_OperationDocuFrm::MasterBeforePost(DataSet &ds)
{
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    if (DetailRowsDeleted && ds.state() == DataSet::State::Insert) {
        const int idx = d.fieldIndex(QStringLiteral("fintOrder"));
        for (int r = 0; r < d.recordCount(); ++r) {
            d.moveTo(r);
            if (d.valueAt(r, idx).toInt() != r + 1) {
                d.edit();
                d.setValue(QStringLiteral("fintOrder"), r + 1);
                d.post();
            }
        }
    }
    DetailRowsDeleted = false;

    bool anyLine = false;
    for (int r = 0; r < d.recordCount() && !anyLine; ++r)
        anyLine = lineHasKey(r);
    if (!anyLine && LinesRequired) {
        ShowMsg(GetRequiredMsg(LinesCaption));
        db::abort();
    }
    HidePageC->setCurrentIndex(0);
    DBGridEh1->setFocus();
    for (int r = 0; r < d.recordCount(); ++r) {
        if (!lineHasKey(r))
            continue;
        for (int c = 0; c < DBGridEh1->columnCount(); ++c) {
            widgets::GridColumn *col = DBGridEh1->column(c);
            if (!col->isRequired() || !requiredOnLine(r, *col))
                continue;
            const int idx = d.fieldIndex(col->fieldName());
            if (idx < 0)
                continue;
            const db::Field *f = d.field(idx);
            const QVariant v = d.valueAt(r, idx);
            bool missing = false;
            if (f->type() == QMetaType::Double)
                missing = v.toDouble() == 0.0;
            else if (f->isDate() || f->type() == QMetaType::QString)
                missing = v.isNull() || v.toString().trimmed().isEmpty();
            if (missing) {
                ShowMsg(GetRequiredMsg(col->title()));
                d.moveTo(r);
                DBGridEh1->setCurrentColumn(c);
                QApplication::beep();
                db::abort();
            }
        }
    }
    refuseLineMovingNothing(ds);
    onSaveChecks(ds);
    // A line whose money the bill takes as a fault (nothing, below nothing, or against its
    // quantity's or balance's sign) is refused by its number, the cursor on its money, after the
    // bill's own checks (a write-off of nothing dropped, an amount left empty refused as such).
    const moneylines::Refusal money =
        moneylines::FirstRefusedLine(KeyField(), *detail(), IsSimpleEdition(), [this](int r) { return lineHasKey(r); });
    if (money.row >= 0) {
        ShowMsg(money.message);
        detail()->moveTo(money.row);
        if (const moneylines::MoneyLine *l = moneylines::Find(KeyField())) {
            const QString column = QLatin1String(IsSimpleEdition() && l->simpleMoney ? l->simpleMoney : l->money);
            for (int c = 0; c < DBGridEh1->columnCount(); ++c)
                if (DBGridEh1->column(c)->isVisible() && DBGridEh1->column(c)->fieldName().compare(column, Qt::CaseInsensitive) == 0) {
                    DBGridEh1->setCurrentColumn(c);
                    break;
                }
        }
        QApplication::beep();
        db::abort();
    }
    // A cost typed below nothing (a ticket's film or paper) is refused by its line and column.
    const moneylines::CostRefusal cost =
        moneylines::FirstCostBelowNothing(KeyField(), *detail(), [this](int r) { return lineHasKey(r); });
    if (cost.row >= 0) {
        ShowMsg(cost.message);
        detail()->moveTo(cost.row);
        for (int c = 0; c < DBGridEh1->columnCount(); ++c)
            if (DBGridEh1->column(c)->isVisible() && DBGridEh1->column(c)->fieldName().compare(cost.field, Qt::CaseInsensitive) == 0) {
                DBGridEh1->setCurrentColumn(c);
                break;
            }
        QApplication::beep();
        db::abort();
    }
}

void TVazozodarir_OperationDocuFrm::MasterAfterPost(DataSet &ds)
{
    // Blank lines were not stored (full edition); the simple edition keeps them.
    sortDetail();
    ApplyBillState(ds.fieldByName(StateField)->asString().trimmed());
    onSaved(ds);
}

// ---------------------------------------------------------------- audit

void TVazozodarir_OperationDocuFrm::ReloadBill(const QString &billNo)
{
    MasterDetailDataSet1->OpenBill(billNo);
}

// ---------------------------------------------------------------- closing and keys

bool TVazozodarir_OperationDocuFrm::FormCloseQuery()
{
    // Column widths are kept only from a window of its designed size, not from a widened one.
    if (m_created && width() <= 899) {
        widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(kBillLayoutFile), objectName());
        store.saveGrid(DBGridEh1, false);
        store.save();
    }
    DataSet *m = master();
    if (!m || !m->isActive())
        return true;
    if (!EditedByUser || stillAsFilledIn()) { // nothing typed in: back as stored
        m->cancel();
        return true;
    }
    if (m->isEditing()) {
        const int answer = AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel)
            return false;
        if (answer == AnswerYes) {
            // A refused save (said, the cursor on the fault) keeps the window and the bill as typed.
            if (!postMaster() || m->isEditing())
                return false;
            if (!m->isEmpty() && !m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
                CheckActExecute();
            m->cancel();
        } else {
            m->cancel();
        }
    }
    return true;
}

void TVazozodarir_OperationDocuFrm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_showing = false;
    QWidget::closeEvent(event);
}

bool TVazozodarir_OperationDocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == FirstTabImg || watched == SecondTabImg)) {
        HidePageC->setCurrentIndex(watched == FirstTabImg ? 0 : 1);
        for (QLabel *l : {FirstTabImg, SecondTabImg}) {
            QFont f = l->font();
            f.setBold(l == watched);
            f.setUnderline(l == watched);
            l->setFont(f);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TVazozodarir_OperationDocuFrm::keyPressEvent(QKeyEvent *event)
{
    EditedByUser = EditedByUser || event->key() != Qt::Key_Escape; // Escape leaves a list, types nothing
    // Enter in a header edit or combo box moves on as Tab does, as in every dialog.
    if (HandleFormHelpKeys(this, event, true) || HandleEnterMovesOn(this, event, DBGridEh1))
        return;
    // A character that no box took, on a stored bill that takes no typing (closed, or locked whole
    // as a voided or printed note), is answered with the reason rather than dropped unseen.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const DataSet *m = master();
    if (typed && m && m->isActive() && !m->isEmpty() && m->state() == DataSet::State::Browse
        && (!DBGridEh1->isEnabled() || DBGridEh1->isReadOnly())) {
        const bool voided = m->findField(QStringLiteral("fbitwq3")) && m->value(QStringLiteral("fbitwq3")).toInt() != 0;
        const bool printed = m->findField(QStringLiteral("fbitPrint")) && m->value(QStringLiteral("fbitPrint")).toInt() != 0;
        ShowMsg(voided                          ? QStringLiteral("单据已作废,不能修改")
                : isOpenBill() && printed        ? QStringLiteral("单据已打印,不能修改")
                                                 : QStringLiteral("不能修改，请先消审单据"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TVazozodarir_OperationDocuFrm::MaximizeToggle()
{
    const int before = width();
    ::MaximizeToggle(this, SavedBounds, CaptionBarParts);
    const int after = width();
    if (before <= 0 || after == before)
        return;
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        c->setWidth(std::max(1, int(qint64(c->width()) * after / before)));
    }
}

bool TVazozodarir_OperationDocuFrm::ShowLineMaterial(int row)
{
    static const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");
    DataSet *d = detail();
    if (!d || !d->isActive() || row < 0 || row >= d->recordCount() || !IsWindowRegistered(CardClass))
        return false;
    const int idx = d->fieldIndex(QStringLiteral("fstrProductID"));
    const QString id = idx < 0 ? QString() : d->valueAt(row, idx).toString().trimmed();
    if (id.isEmpty())
        return false;
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
    DBGridEh1->setCurrentColumn(3);
    return true;
}

TVazozodarir_OperationDocuFrm *RegisteredDocumentWindow(const QString &className)
{
    // Every road into a document (a drill, a push, a register's double click) holds the user's
    // right to see that window, as the menu does: nullptr after telling him when he may not.
    if (IsWindowRegistered(className) && !MayViewWindow(className))
        return nullptr;
    return qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(className));
}

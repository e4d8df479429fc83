#include "jobticket/Manu_Printing_DocuUnt.h"
#include "core/CarriedFigures.h"
#include "core/AppErrorHandler.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "sales/Market_Order_Rules.h"
#include "jobticket/Manu_TicketParts.h"
#include "jobticket/Manu_TicketProcess.h"
#include "jobticket/Manu_TicketSets.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using namespace jobticket;

namespace {
const QString kEditAct = QStringLiteral("Manu_Printing_DocuFrm_EditAct");
const QString kClosedText = QStringLiteral("不能修改，请先消审单据");

struct ProductColumnDesign
{
    const char *field, *title;
    int width, tag;
    const char *picks = "";
};
const ProductColumnDesign kProductColumns[] = {
    {"fintOrder", "*", 30, 1},           {"fbitFw", "发外", 36, 1},
    {"fstrCustomerName", "客户名称", 130, 2}, {"fstrProductID", "印件编号", 80, 3},
    {"fstrProductName", "印件名称", 130, 2}, {"fstrProductStyle", "规格", 80, 1},
    {"fstr5", "款号\\客户订单号", 90, 3},  {"fdblYwdQty", "订货数", 60, 2},
    {"Fstrstatus", "产品状态", 60, 1, "返单,自制,外加工"},
    {"fstr6", "级别", 50, 1, "A级,B级,C级,D级,E级"},
    {"fdblProductQuantity", "生产", 60, 1}, {"fstrproductUnit", "单位", 40, 1},
    {"fdblProductPrice", "单价", 60, 1},    {"FdblProductMoney", "金额", 70, 1},
    {"fdatJhdate", "交货日期", 80, 1},      {"FstrMemo", "备注", 100, 1},
    {"fdbl4", "数字1", 50, 1},              {"Fdbl1", "入库数", 50, 2},
    {"Fdbl3", "送货数", 50, 2},
};

// Runs a command of the window and reports a failure through the application's handler.
template<class F>
void guarded(F &&f)
{
    try {
        f();
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Posts the ticket; false when a save rule refused it (the ticket stays in edit state).
bool posted(DataSet &m)
{
    try {
        return m.post() && !m.isEditing();
    } catch (const db::Abort &) {
        return false;
    }
}
} // namespace

// ---------------------------------------------------------------- the ticket window

void TManu_Printing_DocuFrm::SetPictureFileChooser(PictureFileChooser chooser)
{
    SetSamplePictureChooser(std::move(chooser));
}

TManu_Printing_DocuFrm::TManu_Printing_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Printing_DocuFrm"));
    setWindowTitle(QStringLiteral("印刷工单"));
    resize(960, 660);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("GZD");
    md->MasterTableName = QStringLiteral("WorkBillMaster");
    md->TableStructor = ProductLineTable();
    StateField = QStringLiteral("fstrStatus");
    NameField = QStringLiteral("fstrCustomerName");
    LinesCaption = QStringLiteral("表格内容");
    // Parts and process rows are written under the number drawn at insert before the first save.
    KeepInsertNumber = true;
    // The save works the cost and its approval: a ticket stored by a push is saved as it is.
    SaveWhileOpen = true;

    // The product lines; the user's column layout starts from the design: 1 shown and typed in,
    // 2 shown read-only, 3 hidden.
    auto *g = DBGridEh1;
    for (const ProductColumnDesign &d : kProductColumns) {
        widgets::GridColumn *c = g->addColumn(QLatin1String(d.field), QString::fromUtf8(d.title), d.width);
        c->setReadOnly(d.tag == 2);
        c->setVisible(d.tag != 3);
        c->setTag(d.tag);
        if (*d.picks)
            c->setPickList(QString::fromUtf8(d.picks).split(u','));
        // "发外" is a flag: a tick box a click or Space turns on and off.
        if (QLatin1String(d.field).startsWith(QLatin1String("fbit")))
            c->setCheckBoxes(true);
    }
    g->columnByField(QStringLiteral("FdblProductMoney"))->setFooterKind(widgets::FooterKind::Sum);
    buildTicketComponents();
    FormCreate();
}

void TManu_Printing_DocuFrm::buildTicketComponents()
{
    using docform::Kind;
    using docform::Tag;
    // Header panel above the pages.
    const docform::Header h = docform::BuildHeader(this, {
        // caption     control          field            row col span kind        tag
        {"工单号",     "GzdEdt",        "GZD",            0, 0, 1, Kind::Text, Tag::Never},
        {"制单日期",   "MakeDateEdt",   "fdatMakeDate",   0, 1, 1, Kind::Text, Tag::Never},
        {"制单人",     "MakePersonEdt", "fstrMakePerson", 0, 2, 1, Kind::Text, Tag::Never},
        {"手工单号",   "ManualIdEdt",   "fstrManualID",   0, 3, 1, Kind::Text, Tag::WhileOpen},
        {"备注",       "MemoEdt",       "fstr1",          1, 0, 3, Kind::Text, Tag::WhileOpen},
    }, "HeadPnl");
    HeadPnl = h.panel;
    h.grid->setContentsMargins(4, 2, 4, 2);
    GzdEdt = h.edit("GzdEdt");
    MakeDateEdt = h.edit("MakeDateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    ManualIdEdt = h.edit("ManualIdEdt");
    MemoEdt = h.edit("MemoEdt");
    GdRb = new QRadioButton(BillKindProduction, HeadPnl);
    DyRb = new QRadioButton(BillKindProof, HeadPnl);
    BdRb = new QRadioButton(BillKindMakeUp, HeadPnl);
    GdRb->setObjectName(QStringLiteral("GdRb"));
    DyRb->setObjectName(QStringLiteral("DyRb"));
    BdRb->setObjectName(QStringLiteral("BdRb"));
    auto *kinds = new QHBoxLayout;
    for (QRadioButton *rb : {GdRb, DyRb, BdRb}) {
        kinds->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] { guarded([this] { BillKindClicked(); }); });
    }
    h.grid->addLayout(kinds, 1, 6, 1, 2);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeadPnl);

    // Second page: route text and cost.
    const docform::Header other = docform::BuildHeader(TabSheet2, {
        {"工作流程", "FlowEdt", "fstrFlow", 0, 0, 1, Kind::Text, Tag::Never},
        {"成本金额", "CostEdt", "fdbl1",    1, 0, 1, Kind::Text, Tag::Never},
    }, "OtherPnl");
    FlowEdt = other.edit("FlowEdt");
    CostEdt = other.edit("CostEdt");
    auto *otherLay = new QVBoxLayout(TabSheet2);
    otherLay->setContentsMargins(0, 0, 0, 0);
    otherLay->addWidget(other.panel);
    otherLay->addStretch(1);

    // Lower part: the five sets beside the process tree and the part list.
    Sets = new TManu_TicketSetsPnl(this);
    GxTree = Sets->GxTree;
    PartChk = Sets->PartChk;
    BjlCbx = Sets->BjlCbx;
    SamplePicBtn = Sets->SamplePicBtn;
    PageControl1 = Sets->PageControl1;
    PartGrd = Sets->PartGrd;
    MatGrd = Sets->MatGrd;
    PreGrd = Sets->PreGrd;
    PrintGrd = Sets->PrintGrd;
    PostGrd = Sets->PostGrd;
    PartQry = Sets->PartQry;
    MatQry = Sets->MatQry;
    PreQry = Sets->PreQry;
    PrintQry = Sets->PrintQry;
    PostQry = Sets->PostQry;
    connect(SamplePicBtn, &QToolButton::clicked, this, [this] { guarded([this] { ShowSamplePicture(); }); });
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(HidePageC) + 1, Sets, 1);
    Parts = new TManu_TicketParts(this);
    Process = AttachTicketProcesses(this);
    buildMenus();
    buildLineCommands();
    buildMaterialCommands();
}

void TManu_Printing_DocuFrm::buildMenus()
{
    OrderItm = CopyFrmPop->addAction(QStringLiteral("销售订单"));
    OrderItm->setObjectName(QStringLiteral("OrderItm"));
    TicketItm = CopyFrmPop->addAction(QStringLiteral("工艺单"));
    TicketItm->setObjectName(QStringLiteral("TicketItm"));
    connect(TicketItm, &QAction::triggered, this, [this] { guarded([this] { CopyFromTicket(); }); });
    connect(CopyFrmPop, &QMenu::aboutToShow, this, &TManu_Printing_DocuFrm::showTicketCopy);
    connect(OrderItm, &QAction::triggered, this, [this] { guarded([this] { CopyFromOrder(); }); });

    // Copy-to items are named "N_" + the target window, so each follows its add right.
    NewTicketItm = CopyToPop->addAction(QStringLiteral("新工艺单"));
    NewTicketItm->setObjectName(QStringLiteral("N_Manu_Printing_DocuFrm"));
    connect(NewTicketItm, &QAction::triggered, this, [this] { guarded([this] { CopyToNewTicket(); }); });
    DeliveryItm = CopyToPop->addAction(QStringLiteral("送货单"));
    DeliveryItm->setObjectName(QStringLiteral("N_Market_DeliverGoods_DocuFrm"));
    RequisitionItm = CopyToPop->addAction(QStringLiteral("领料单"));
    RequisitionItm->setObjectName(QStringLiteral("N_Stora_RecMater_DocuFrm"));
    ReceiptItm = CopyToPop->addAction(QStringLiteral("成品入库单"));
    ReceiptItm->setObjectName(QStringLiteral("N_Stora_ProductInStorage_DocuFrm"));
    // The targets are other folders' windows, reached through the registry.
    connect(DeliveryItm, &QAction::triggered, this, [this] { guarded([this] { PushToDelivery(); }); });
    connect(RequisitionItm, &QAction::triggered, this, [this] { guarded([this] { PushToRequisition(); }); });
    connect(ReceiptItm, &QAction::triggered, this, [this] { guarded([this] { PushToReceipt(); }); });

    buildApprovalCommands();

    // The ticket's own save, finish, delete and function menu replace the inherited ones.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(CheckAct, &QAction::triggered, this, nullptr);
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(CheckAct, &QAction::triggered, this, [this] { guarded([this] { FinishCommand(); }); });
    connect(DelBillAct, &QAction::triggered, this, [this] { guarded([this] { DeleteTicket(); }); });
    CheckAct->setText(QStringLiteral("单据完工"));
}

void TManu_Printing_DocuFrm::pushTo(const QString &window, const std::function<bool(QWidget *, bool &)> &fill)
{
    guarded([&] {
        QWidget *w = EnsureRegisteredWindow(window);
        bool filled = false;
        if (!w || !fill(w, filled) || !filled)
            return;
        w->move(pos() + QPoint(20, 20));
        DialogService::current().execModal(w);
    });
}

void TManu_Printing_DocuFrm::onFormCreate()
{
    DataSet *m = master();
    for (widgets::DbEdit *edit : {GzdEdt, MakeDateEdt, MakePersonEdt, ManualIdEdt, MemoEdt, FlowEdt, CostEdt})
        edit->setDataSet(m);
    Sets->setConnection(MasterDetailDataSet1->Connection);
    guarded([this] { Process->FillTree(); });
    // Every line the user started is stored, with or without a customer (the header takes the
    // customer of the last line), so the header's total is the sum of what is stored.
    MasterDetailDataSet1->setLineStoreFilter([this](int row) { return TicketLineStarted(*detail(), row); });
    connect(m, &DataSet::currentChanged, this, [this] {
        showBillKind();
        if (isVisible() && master()->state() == DataSet::State::Browse)
            guarded([this] { OpenDetailSets(); });
    });
    connect(m, &DataSet::rowsReset, this, [this] { showBillKind(); });
    // Quantity, price and amount of a product line follow the cell's text as it is typed.
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        guarded([&] { LineTyped(column, text); });
    });
    // A finished ticket's grid refuses a typed figure in words: the document base says it.
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *) { takeLineSnapshot(); });
}

void TManu_Printing_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    if (&grid != DBGridEh1 || !detail()->isActive())
        return;
    master()->setValue(QStringLiteral("fdblBillMoney"), TicketLinesMoney(*detail()));
    takeLineSnapshot();
}

void TManu_Printing_DocuFrm::takeLineSnapshot()
{
    const DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty()) {
        m_lineSnapRow = m_lineSnapColumn = -1;
        return;
    }
    m_lineSnap = ReadProductLine(*d);
    m_lineSnapRow = d->currentRow();
    m_lineSnapColumn = DBGridEh1->currentColumn();
}

void TManu_Printing_DocuFrm::LineTyped(int gridColumn, const QString &text)
{
    DataSet *d = detail();
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!d || !d->isActive() || !c)
        return;
    const jobticket::ProductColumn column = jobticket::ProductColumnOf(c->fieldName());
    if (column == jobticket::ProductColumn::Other)
        return;
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    // The line as it stood before this key: the grid has written the keystroke already.
    jobticket::ProductLine line = ReadProductLine(*d);
    if (m_lineSnapRow == d->currentRow() && m_lineSnapColumn == gridColumn)
        TakeColumnFrom(line, m_lineSnap, column);
    const jobticket::ProductTyping o = jobticket::TypeProductLine(line, column, text);
    if (o.refused) {
        // As on the sales order: refused in words, the cell back to the value it holds.
        const widgets::GridColumn *typedColumn = DBGridEh1->column(gridColumn);
        ShowMsg(typedColumn ? QStringLiteral("“%1”只能输入数字").arg(typedColumn->lowerTitle().trimmed()) : QStringLiteral("请输入数字"));
        const double kept = column == jobticket::ProductColumn::Quantity ? line.quantity
                            : column == jobticket::ProductColumn::Price  ? line.price
                                                                         : line.amount;
        DBGridEh1->setEditorText(kept == 0 ? QString() : QString::number(kept, 'g', 15));
        return;
    }
    if (o.editorText != text)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    if (!d->isEditing())
        d->edit();
    WriteProductLine(*d, line);
    // The header's money is its lines' sum as the clerk types, not only at the save: an Escape
    // or a look at the header before the save shows what the lines add up to.
    master()->setValue(QStringLiteral("fdblBillMoney"), TicketLinesMoney(*d));
    m_lineSnap = line;
    m_lineSnapRow = d->currentRow();
    m_lineSnapColumn = gridColumn;
}

QString TManu_Printing_DocuFrm::ticketNo() const
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return {};
    return m->fieldByName(KeyField())->asString().trimmed();
}

bool TManu_Printing_DocuFrm::canEdit() const
{
    return MainActionEnabled(kEditAct);
}

void TManu_Printing_DocuFrm::onFormShow()
{
    // The inherited add button is not used: new tickets come from the list and the pushes.
    addBtn->setVisible(false);
    DelItm->setVisible(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")));
    OrderItm->setVisible(IsWindowRegistered(QStringLiteral("TChoice_OrderFrm")));
    // Plants that deliver by job ticket hand a ticket's line straight to a delivery note.
    DeliveryItm->setVisible(OptionOn(QStringLiteral("YbszCbm12"))
                            && IsWindowRegistered(QStringLiteral("TMarket_DeliverGoods_DocuFrm")));
    MatDelItm->setVisible(canEdit());
    RequisitionItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_RecMater_DocuFrm")));
    ReceiptItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_ProductInStorage_DocuFrm")));
    BjlCbx->setVisible(OptionOn(QStringLiteral("YbszCbm30")));
    OpenDetailSets();
    PageControl1->setCurrentIndex(0);
    showBillKind();
    // The main window's add action ("增加") opens the ticket for a new bill.
    if (property("openInInsertState").toBool()) {
        setProperty("openInInsertState", false);
        if (master()->isActive() && !master()->isEditing())
            guarded([this] { master()->append(); });
    }
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::ApplyEditRight()
{
    const bool may = canEdit();
    if (may) {
        ApplyBillState(master()->isEditing() && master()->state() == DataSet::State::Insert ? QStringLiteral("未定")
                                                                                            : stateText());
    } else {
        // Without the right every ticket looks and acts closed, whatever its state.
        ApplyBillState(QStringLiteral("已审核"));
    }
    addBtn->setVisible(false);
    const bool open = may && (master()->state() == DataSet::State::Insert || isOpenBill());
    for (QWidget *w : {static_cast<QWidget *>(GdRb), static_cast<QWidget *>(DyRb), static_cast<QWidget *>(BdRb)})
        w->setEnabled(may);
    ManualIdEdt->setEnabled(open);
    MemoEdt->setEnabled(open);
    Sets->setEditable(open);
    DBGridEh1->setReadOnly(!open || PrintedLinesLocked(*master(), IsSuperUser));
    showTicketCopy();
}

// Another ticket's processes are pulled onto a ticket that has its product lines.
void TManu_Printing_DocuFrm::showTicketCopy() { TicketItm->setVisible(detail()->isActive() && !detail()->isEmpty()); }

void TManu_Printing_DocuFrm::OpenDetailSets()
{
    Sets->open(*MasterDetailDataSet1->Connection, ticketNo(),
               master()->isActive() && !master()->isEmpty()
                   && master()->fieldByName(QStringLiteral("fstr3"))->asString().trimmed() == QStringLiteral("有边料"));
}

void TManu_Printing_DocuFrm::showBillKind()
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return;
    const QString kind = BillKindShown(m->fieldByName(QStringLiteral("fstrbilltype"))->asString());
    GdRb->setChecked(kind == BillKindProduction);
    DyRb->setChecked(kind == BillKindProof);
    BdRb->setChecked(kind == BillKindMakeUp);
}

QString TManu_Printing_DocuFrm::checkedBillKind() const
{
    if (GdRb->isChecked())
        return BillKindProduction;
    if (DyRb->isChecked())
        return BillKindProof;
    return BillKindMakeUp;
}

void TManu_Printing_DocuFrm::BillKindClicked()
{
    DataSet &m = *master();
    if (m.state() == DataSet::State::Insert || m.state() == DataSet::State::Edit)
        return;
    if (!m.isEmpty() && isOpenBill() && canEdit()) {
        m.edit();
        return;
    }
    ShowMsg(kClosedText);
    showBillKind();
}

// ---------------------------------------------------------------- new ticket

void TManu_Printing_DocuFrm::onNewBill(DataSet &ds)
{
    const QString no = ds.fieldByName(KeyField())->asString().trimmed();
    // Rows an abandoned ticket left under this number go; a stored ticket is never touched.
    if (!TicketExists(*MasterDetailDataSet1->Connection, no))
        DeleteTicketRows(*MasterDetailDataSet1->Connection, no);
    const QDateTime made = QDateTime(LoginDate, QTime::fromString(QTime::currentTime().toString(QStringLiteral("hh:mm")),
                                                                   QStringLiteral("hh:mm")));
    NewTicketDefaults(ds, made);
    UnsavedMark = true;
    showBillKind();
    if (isVisible())
        OpenDetailSets();
}

// ---------------------------------------------------------------- saving

void TManu_Printing_DocuFrm::SaveCommand()
{
    DataSet &m = *master();
    // A stored open ticket is saved as it is (the save works its cost and approval): the save
    // puts it into edit state itself.
    if (!m.isEditing() && !(canEdit() && m.isActive() && !m.isEmpty() && isOpenBill()))
        return;
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    if (!m.isEditing())
        m.edit();
    const bool mark = UnsavedMark;
    UnsavedMark = false;
    const SaveCommandPost saving(m_saveCommand);
    if (!posted(*master())) {
        // A refused save leaves the ticket unsaved, so closing without saving still cleans up.
        UnsavedMark = mark;
        return;
    }
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::onSaveChecks(DataSet &ds)
{
    // Only the save that decides it sends an approval request.
    m_costHandOff.reset();
    DataSet &d = *detail();
    // At least one line names a customer (the base refused already when none does); the header
    // takes customer and sales order from the last line.
    if (d.isEmpty()) {
        ShowMsg(GetRequiredMsg(LinesCaption));
        db::abort();
    }
    TakeHeaderFromLines(ds, d);
    ds.setValue(QStringLiteral("fstrbilltype"), checkedBillKind());
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("fstrPrintName"),
                    CustomerSalesman(*MasterDetailDataSet1->Connection, ds.fieldByName(QStringLiteral("fstrCustomerid"))->asString()));
    if (isVisible()) {
        Sets->postEdits();
        Sets->untickParts();
        const RouteText route = StoredRouteText(*MasterDetailDataSet1->Connection, ticketNo());
        ds.setValue(QStringLiteral("fstrFlow"), route.flow);
        ds.setValue(QStringLiteral("fdbl2"), route.namedRows);
        // Only the user's save works the cost and asks for approval: a post of a part or
        // process command, or of a pull, leaves the cost and the approval as they are.
        if (m_saveCommand)
            costTotalAndApproval(ds);
    }
}

void TManu_Printing_DocuFrm::onSaved(DataSet &)
{
    sendCostApproval();
    if (isVisible())
        OpenDetailSets();
}

// ---------------------------------------------------------------- finishing

QString TManu_Printing_DocuFrm::finishCaption() const
{
    const DataSet *m = master();
    const bool audited = m && m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    return audited ? QStringLiteral("消审单据") : QStringLiteral("单据完工");
}

void TManu_Printing_DocuFrm::FinishCommand()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("确定 ") + finishCaption() + QStringLiteral(" 操作吗?")))
        return;
    CheckActExecute();
    CheckAct->setText(finishCaption());
    ApplyEditRight();
}

// ---------------------------------------------------------------- deleting

void TManu_Printing_DocuFrm::DeleteTicket()
{
    DataSet &m = *master();
    if (isUntouchedEdit()) // an un-finished ticket nothing was typed into is deleted as stored
        m.cancel();
    if (m.isEmpty() || m.isEditing() || m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    if (!MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")))
        return;
    if (const QString refusal = TicketDeleteRefusal(*MasterDetailDataSet1->Connection, ticketNo(),
                                                    m.fieldByName(QStringLiteral("YWD"))->asString().trimmed());
        !refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (!AskYesNo(QStringLiteral("确定删除吗")))
        return;
    const QString no = ticketNo();
    const QString party = m.fieldByName(QStringLiteral("fstrCustomerName"))->asString().trimmed();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    {
        // The rows of every set, the header and the log row stand or fall together; the server
        // checks the ticket again inside.
        db::Transaction tx(con);
        DeleteTicketRows(con, no);
        WriteOperationLog(QStringLiteral("删除单据") + no + u'(' + caption().trimmed() + QStringLiteral(")内容:") + party);
        tx.commit();
    }
    UnsavedMark = false;
    MasterDetailDataSet1->OpenBill(no);
    close();
}

// ---------------------------------------------------------------- closing

void TManu_Printing_DocuFrm::closeEvent(QCloseEvent *event)
{
    DataSet *m = master();
    if (m && m->isActive() && m->isEditing()) {
        const int answer = AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel) {
            event->ignore();
            return;
        }
        if (answer == AnswerYes) {
            // "Yes" is the user's save: it posts as the save command does.
            const SaveCommandPost saving(m_saveCommand);
            if (!posted(*m)) {
                // A refused save keeps the window open with what was typed.
                event->ignore();
                return;
            }
        } else {
            const QString no = ticketNo();
            m->cancel();
            if (UnsavedMark && !no.isEmpty()) {
                // A never-saved ticket leaves nothing behind: the header a part command or a push
                // posted, and every row written under its number.
                guarded([this, &no] { DeleteTicketRows(*MasterDetailDataSet1->Connection, no); });
                if (m->isActive() && !m->isEmpty())
                    MasterDetailDataSet1->OpenBill(no);
            }
        }
    }
    UnsavedMark = false;
    TVazozodarir_OperationDocuFrm::closeEvent(event);
    if (event->isAccepted() && Parts)
        Parts->WindowClosed();
}

// ---------------------------------------------------------------- copying

void TManu_Printing_DocuFrm::CopyToNewTicket()
{
    DataSet &m = *master();
    if (m.isEmpty() || m.isEditing())
        return;
    const BillCopyResult r = CopyBill(*MasterDetailDataSet1->Connection, ticketNo(), LoginUserName,
                                      QStringLiteral("WorkBillMaster"), QStringLiteral("GZD"),
                                      QStringLiteral("WorkbillProduct"));
    if (r.returnValue != 0) {
        ShowMsg(QStringLiteral("====操作失败，请检查输入是否正确========"));
        return;
    }
    ShowMsg(r.message);
    const QString newNo = GetBracketText(r.message).trimmed();
    MasterDetailDataSet1->OpenBill(newNo);
    if (!master()->isEmpty())
        master()->edit();
    OpenDetailSets();
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::CopyFromTicket()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    if (!master()->isEditing())
        master()->edit();
    TChoice_WorkingBillsFrm *picker = WorkingBillsForm();
    if (!detail()->isEmpty()) {
        picker->PresetCustomerName = detail()->fieldByName(QStringLiteral("fstrCustomerName"))->asString().trimmed();
        picker->PresetProductName = detail()->fieldByName(QStringLiteral("fstrProductName"))->asString().trimmed();
    } else {
        picker->PresetCustomerName.clear();
        picker->PresetProductName.clear();
    }
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const DataSet *picked = picker->dataSet();
    if (!picked || picked->isEmpty())
        return;
    CopyFromTicket(picked->fieldByName(QStringLiteral("GZD"))->asString());
}

void TManu_Printing_DocuFrm::CopyFromTicket(const QString &source)
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    CopyTicketContent(*MasterDetailDataSet1->Connection, source, ticketNo());
    OpenDetailSets();
}

void TManu_Printing_DocuFrm::CopyFromOrder()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    const OrderPick pick = PickSalesOrder(TChoice_OrderFrm::Mode::JobTicket);
    if (pick.ok && !pick.lines.isEmpty())
        CopyFromOrder(pick);
    else
        OpenDetailSets(); // a cancelled pick still refreshes the part list
}

void TManu_Printing_DocuFrm::CopyFromOrder(const OrderPick &pick)
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    if (!pick.ok || pick.lines.isEmpty()) {
        OpenDetailSets();
        return;
    }
    const OrderPickRow &o = pick.order;
    const QString customer = o.value(QStringLiteral("fstrCustomerid")).toString().trimmed();
    if (const QString refusal = OverdueRefusal(customer); !refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    DataSet &m = *master();
    DataSet &d = *detail();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const bool isNew = m.state() == DataSet::State::Insert;
    if (!m.isEditing())
        m.edit();
    const QString no = ticketNo();
    const QString orderNo = o.value(QStringLiteral("YWD")).toString().trimmed();
    const QString customerName =
        sales::CustomerNameOnTicket(con, customer, o.value(QStringLiteral("fstrCustomerName")).toString());
    // A new ticket's copied content stands or falls with its first post, as with the pushes; an
    // already saved ticket takes the content at once, as its other part commands do.
    std::optional<db::Transaction> tx;
    if (isNew)
        tx.emplace(con);
    const int linesBefore = d.recordCount();
    m.setValue(QStringLiteral("fstr4"), o.value(QStringLiteral("fstrFkModeid")));
    for (const OrderPickRow &l : pick.lines) {
        d.append();
        const QString line = FillTicketLineFromOrder(d, l.fields, o.fields, customerName);
        sales::CopyLineContentToTicket(con, orderNo, line, no);
        d.post();
    }
    // The header is its lines' sum at once, not at the ticket's next save.
    m.setValue(QStringLiteral("fdblBillMoney"), TicketLinesMoney(d));
    if (isNew) {
        if (OptionOn(QStringLiteral("YbszCbm41")))
            m.setValue(QStringLiteral("fstrManualID"), orderNo);
        if (!posted(m)) {
            // A refused first post leaves neither the copied content nor the copied lines.
            tx.reset();
            while (d.recordCount() > linesBefore) {
                d.last();
                d.deleteRecord();
            }
            OpenDetailSets();
            return;
        }
        tx->commit();
        // The approval the post decided is asked now that nothing is held open.
        askDeferredCostApproval();
        m.edit();
    }
    OpenDetailSets();
}

// ---------------------------------------------------------------- sample picture

void TManu_Printing_DocuFrm::ShowSamplePicture()
{
    DataSet &d = *detail();
    if (d.isEmpty())
        return;
    d.first();
    const QString item = d.fieldByName(QStringLiteral("fstrProductID"))->asString().trimmed();
    static QPointer<TManu_SamplePicture2Frm> viewer;
    if (!viewer)
        viewer = new TManu_SamplePicture2Frm;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    bool found = false;
    const QByteArray stored = SamplePicture(con, item, &found);
    if (found) {
        viewer->loadPicture(stored);
    } else {
        if (!AskYesNo(QStringLiteral("没有样图,是否上传新图片？")))
            return;
        const QString file = ChooseSamplePictureFile(this);
        if (file.isEmpty())
            return;
        const QByteArray bytes = ReadSamplePictureFile(file);
        if (!IsAcceptableSamplePicture(bytes)) {
            ShowMsg(QStringLiteral("样图只能是不超过1MB的JPG图片"));
            return;
        }
        StoreSamplePicture(con, item, bytes);
        viewer->loadPicture(bytes);
    }
    DialogService::current().execModal(viewer);
}

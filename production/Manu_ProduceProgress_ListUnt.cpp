/*
 * Three linked windows query the production progress of job tickets. The condition dialog creates
 * a new report list for every confirmed query and sets its conditions before showing it, because
 * the list builds and runs its statement in onFormShow. A double click on a ticket fills the
 * process detail window, and a double click on a process there opens its output rows. The detail
 * and output windows are shared instances, so the caller must load them with the new ticket before
 * each showing. Statements and parameters come from the production rules, which need no window.
 */
#include "production/Manu_ProduceProgress_ListUnt.h"
#include "core/PickerBoxKeys.h"
#include "core/WindowRegistry.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/ListStreaming.h"
#include "core/ReportInputs.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/Manu_ProduceRegisters_Rules.h"
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
// An unset date gives an empty string, which the report takes as no limit on that side; 5 March
// 2024 gives "2024-03-05".
QString dayText(const widgets::DbDateEdit *e)
{
    return e->date().isValid() ? e->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
} // namespace

namespace production {
TManu_Plan_ListDetailFrm *PlanDetailForm()
{
    // The QPointer turns null when the window is destroyed, so the next call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<TManu_Plan_ListDetailFrm> form;
    if (!form)
        form = new TManu_Plan_ListDetailFrm;
    return form;
}

TManu_output_ListDetailFrm *OutputDetailForm()
{
    // Kept through a QPointer for the same reason as the detail window above: a destroyed window
    // is made again at the next call.
    static QPointer<TManu_output_ListDetailFrm> form;
    if (!form)
        form = new TManu_output_ListDetailFrm;
    return form;
}
} // namespace production

// ---- the progress per process ----

TManu_Plan_ListDetailFrm::TManu_Plan_ListDetailFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_Plan_ListDetailFrm"));
    setWindowTitle(u8("进度明细"));
    using docform::Kind;
    const docform::Header h = docform::BuildHeader(this, {
        {"工艺单号", "GzdEdt",     "", 0, 0, 1, Kind::ReadOnly},
        {"产品名称", "ProductEdt", "", 0, 1, 1, Kind::ReadOnly},
    });
    // The names asked for here must match those in the table above, or the pointers used below
    // would not be the boxes it built.
    GzdEdt = h.get<QLineEdit>("GzdEdt");
    ProductEdt = h.get<QLineEdit>("ProductEdt");
    // Shown only: the focus starts in the grid, where F1 and the double-click work.
    for (QLineEdit *e : {GzdEdt, ProductEdt}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    Image1 = new QToolButton(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(u8("预览"));
    // Without focus of its own, the button leaves the keyboard in the grid when it is clicked.
    Image1->setFocusPolicy(Qt::NoFocus);
    ScheduleQry = new db::Query(this);
    ScheduleQry->setObjectName(QStringLiteral("ScheduleQry"));
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(ScheduleQry);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    DBGridEh1->addColumn(QStringLiteral("FstrGx"), u8("工序名称"), 140);
    DBGridEh1->addColumn(QStringLiteral("FSTRSTATUS"), u8("生产进度(%)"), 100);
    InstallGridCellHighlight(DBGridEh1, QColor(0xEF, 0xEB, 0xDE));
    HintLab = new QLabel(u8("双击查看明细"), this);
    HintLab->setObjectName(QStringLiteral("HintLab"));
    cancelBtn = new QPushButton(u8("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    // A push button in a dialog is auto-default unless told otherwise, so Enter in the window
    // could press it and close the detail.
    cancelBtn->setAutoDefault(false);
    auto *top = new QHBoxLayout;
    top->addWidget(h.panel, 1);
    top->addWidget(Image1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(HintLab);
    bottom->addStretch(1);
    bottom->addWidget(cancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(bottom);
    resize(480, 400);
    FormCreate();
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this] { ProcessDoubleClick(); });
    // Without a ticket number there is nothing to preview, so the click does nothing; blanks alone
    // count as none.
    connect(Image1, &QToolButton::clicked, this, [this] {
        if (!GzdEdt->text().trimmed().isEmpty())
            OpenTicketPreview(GzdEdt->text().trimmed());
    });
}

// Reads the ticket from GzdEdt, which the opener must have filled before showing the window. The
// statement runs again at each call, so the shared window does not keep the processes of the
// ticket shown before.
void TManu_Plan_ListDetailFrm::onFormShow()
{
    try {
        // The connection is set when the query has none yet, so a later showing reuses the one it
        // already holds.
        if (!ScheduleQry->connection())
            ScheduleQry->setConnection(&CON());
        OpenSQL(*ScheduleQry, ProcessScheduleSql(), ProcessScheduleParams(GzdEdt->text()));
    } catch (...) {
        // Qt does not support exceptions that leave an event handler, so a failed query is
        // reported here and the window stays open.
        ReportApplicationException(std::current_exception());
    }
}

// Hands the ticket and the current row's process name to the shared output window, then shows it
// modally on top of this one.
void TManu_Plan_ListDetailFrm::ProcessDoubleClick()
{
    // With no open result or no row there is no current process to read.
    if (!ScheduleQry->isActive() || ScheduleQry->isEmpty())
        return;
    TManu_output_ListDetailFrm *out = OutputDetailForm();
    try {
        // The rows are loaded before the window is shown. If that fails, the return below keeps
        // the shared window from appearing with the rows of an earlier process.
        out->openFor(GzdEdt->text().trimmed(), ScheduleQry->value(QStringLiteral("FstrGx")).toString());
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    QPointer<TManu_output_ListDetailFrm> form(out);
    ShowFormModal(form);
}

// ---- the report ----

TManu_ProduceProgress_ListRepFrm::TManu_ProduceProgress_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_ProduceProgress_ListRepFrm"));
    setWindowTitle(u8("生产进度查询"));
    // ConfirmClick creates this list without a parent and keeps no pointer to it, so closing has
    // to free it. The shared detail window does not set this attribute in its constructor, as it
    // is kept for reuse.
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFrozenColumns(0);
    struct Col
    {
        const char *field, *title;
        int width;
        bool visible;
    };
    // The row number first (the grid's marker column), then the ticket number, hidden until the
    // column settings show it (its arrow then opens the ticket): the remark and the item name
    // tell the rows apart.
    const Col cols[] = {{"ROWNO", "#", 30, true},               {"GZD", "工单编号", 90, false},           {"fstrManualID", "工单备注", 90, true},
                        {"FSTRCUSTOMERNAME", "客户名称", 120, true}, {"FSTRPRODUCTNAME", "印件名称", 120, true},
                        {"FSTRPRODUCTSTYLE", "规格", 80, true},     {"fdblYwdQty", "订单数量", 70, true},
                        {"FDBLPRODUCTQUANTITY", "生产数量", 70, true}, {"FSTRPRODUCTUNIT", "单位", 40, true},
                        {"fdatjhdate", "交货日期", 80, true},        {"FSTRSC", "生产进度", 260, true},
                        {"FDBLCPRK", "成品入库", 70, false},         {"FDBLSH", "送货数量", 70, false},
                        {"fstrLl", "领料状态", 70, false}};
    // The columns are added in the order of the table. The hidden ones are added too, so that they
    // exist when the column settings turn them on.
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), u8(c.title), c.width)->setVisible(c.visible);
    // Each field named here must also be in cols, since the column found is used directly without
    // a null check.
    for (const char *f : {"fdblYwdQty", "FDBLPRODUCTQUANTITY", "FDBLCPRK", "FDBLSH"})
        DBGridEh1->columnByField(QLatin1String(f))->setFormatMarker(widgets::FormatMarker::Quantity);
    // The delivery date is a day: a date written with the time it was typed shows its day only.
    DBGridEh1->columnByField(QStringLiteral("fdatjhdate"))->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    DBGridEh1->setFooterVisible(false);
    // One line per row that grows to fit the progress text of every process.
    DBGridEh1->setRowsFitText(true);
    SetupTicketColumn(*this);
    HintLab = new QLabel(u8("双击查看明细"), Panel2);
    HintLab->setObjectName(QStringLiteral("HintLab"));
    // Index 0 puts the hint in front of whatever the panel already holds. With a layout of another
    // kind the label stays a child of the panel but is not laid out.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertWidget(0, HintLab);
    // The two null arguments cut every connection of this signal, those made by the base class
    // included, so that only RefreshClick answers it. This must come before the connect below,
    // which it would otherwise undo as well.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { RefreshClick(); });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this] { RowDoubleClick(); });
    actSearch->setVisible(false);
    resize(1000, 560);
    FormCreate();
}

// Turns the conditions set by the opener into ListSQL and ListParams and runs them. They must
// therefore be set before the window is shown; changing them afterwards does not alter the rows
// already listed.
void TManu_ProduceProgress_ListRepFrm::onFormShow()
{
    // Opened by name from the job-ticket list: that list names its ticket as a property.
    if (TicketNo.isEmpty() && property("JobTicketNo").isValid())
        TicketNo = property("JobTicketNo").toString().trimmed();
    // Built before ListSQL, because the customer restriction below is handed these parameters
    // together with the statement.
    ListParams = ProduceStatusParams(CustomerId, TicketNo, StartDate, EndDate);
    // The tickets of the customers the user may see only, as the ticket list shows them: the rows
    // (and the process detail a double click opens) of the others are not his to read.
    ListSQL = VisibleRowsSql(ProduceStatusSql(), QStringLiteral("FSTRCUSTOMERID"), ListParams);
    db::Query *q = listQuery();
    try {
        if (!q->connection())
            q->setConnection(&CON());
        // Every ticket of the years when opened without dates: the first page shows as it
        // arrives, the rest follows.
        liststream::Follow(*DBGridEh1, *q);
        // Opened only after Follow has been given the grid and the query, so that it is in place
        // when the first rows arrive.
        OpenSQL(*q, ListSQL, ListParams);
    } catch (...) {
        // A failed open is reported and the method goes on, so the window still appears, and the
        // column and scroll position are still set.
        ReportApplicationException(std::current_exception());
    }
    // The list opens at its left edge, on the ticket number, whatever cell it was left on.
    if (widgets::GridColumn *ticket = DBGridEh1->columnByField(QStringLiteral("GZD")))
        DBGridEh1->setCurrentColumn(DBGridEh1->columnIndex(ticket));
    // The row number stands before the ticket column, so making the ticket column current need not
    // scroll fully left; the bar is moved to its minimum as well.
    if (QScrollBar *bar = DBGridEh1->view()->horizontalScrollBar())
        bar->setValue(bar->minimum());
}

// Works on the query as it was opened and does not read the condition fields again. If the open
// failed, the query is not active and nothing happens.
void TManu_ProduceProgress_ListRepFrm::RefreshClick()
{
    db::Query *q = listQuery();
    if (q->isActive())
        q->refresh();
}

// Both boxes are filled before the detail is shown, because its onFormShow takes the ticket from
// GzdEdt. The number comes from the query, not from the grid, so it is found even while the ticket
// column is hidden.
void TManu_ProduceProgress_ListRepFrm::RowDoubleClick()
{
    db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    TManu_Plan_ListDetailFrm *detail = PlanDetailForm();
    detail->ProductEdt->setText(q->value(QStringLiteral("FSTRPRODUCTNAME")).toString());
    detail->GzdEdt->setText(q->value(QStringLiteral("GZD")).toString());
    QPointer<TManu_Plan_ListDetailFrm> form(detail);
    ShowFormModal(form);
}

// ---- the condition dialog ----

TManu_PoduceProgress_DocuFrm::TManu_PoduceProgress_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_PoduceProgress_DocuFrm"));
    setWindowTitle(u8("生产进度查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    using docform::Kind;
    const docform::Header h = docform::BuildHeader(this, {
        {"客户",     "CustomerIdEdt",   "", 0, 0, 1, Kind::Text, docform::Always, "CustomerBtn"},
        {"名称",     "CustomerNameEdt", "", 1, 0, 1, Kind::Text, docform::Always},
        {"工单编号", "GzdEdt",          "", 2, 0, 1, Kind::Text, docform::Always, "GzdBtn"},
        {"印件名称", "ProductEdt",      "", 3, 0, 1, Kind::Text, docform::Always},
        {"从",       "FromDate",        "", 4, 0, 1, Kind::Date, docform::Always},
        {"到",       "ToDate",          "", 5, 0, 1, Kind::Date, docform::Always},
    });
    CustomerIdEdt = h.get<QLineEdit>("CustomerIdEdt");
    CustomerNameEdt = h.get<QLineEdit>("CustomerNameEdt");
    GzdEdt = h.get<QLineEdit>("GzdEdt");
    ProductEdt = h.get<QLineEdit>("ProductEdt");
    FromDate = h.date("FromDate");
    ToDate = h.date("ToDate");
    // The button names are the last entries of the customer and ticket rows in the table above.
    CustomerBtn = h.button("CustomerBtn");
    GzdBtn = h.button("GzdBtn");
    for (QToolButton *b : {CustomerBtn, GzdBtn}) {
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The customer code box is left out, since a code may be typed there; the other three go
    // through eventFilter.
    for (QLineEdit *e : {CustomerNameEdt, GzdEdt, ProductEdt})
        e->installEventFilter(this);
    // The customer's code may be typed: looked up as the picker's choice would be.
    reportinputs::TakeTypedCustomer(CustomerIdEdt, CustomerNameEdt);
    OkBtn = new QPushButton(u8("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Enter while typing a customer code must not start the report, so neither button is
    // auto-default.
    OkBtn->setAutoDefault(false);
    cancelBtn = new QPushButton(u8("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(cancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(h.panel);
    lay->addLayout(buttons);
    resize(360, 280);
    FormCreate();
    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerClick(); });
    connect(GzdBtn, &QToolButton::clicked, this, [this] { TicketClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { ConfirmClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Puts both dates back to the current period. The customer and ticket boxes are not touched, so
// they keep what was chosen.
void TManu_PoduceProgress_DocuFrm::onFormShow()
{
    FromDate->setDate(PeriodStartDate);
    ToDate->setDate(PeriodEndDate);
}

bool TManu_PoduceProgress_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is checked first, which makes the cast to QKeyEvent below valid. Returning
    // true swallows the key before the box sees it; all other events go on to the base class.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        // The name and ticket boxes are filled by the pickers only: backspace may clear them,
        // nothing is typed.
        if (!PickerBoxPassesKey(static_cast<QKeyEvent *>(event), watched))
            return true;
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TManu_PoduceProgress_DocuFrm::CustomerClick()
{
    // A null row means nothing was picked, and both boxes keep their contents. Code and name are
    // replaced together so that they belong to the same customer.
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"))) {
        CustomerIdEdt->setText(row->value(QStringLiteral("fstrCustomerID")).toString());
        CustomerNameEdt->setText(row->value(QStringLiteral("fstrCustomerName")).toString());
    }
}

void TManu_PoduceProgress_DocuFrm::TicketClick()
{
    // Progress is asked of tickets in production, finished or not.
    QWidget *picker = EnsureRegisteredWindow(QStringLiteral("TChoice_WorkingBillsFrm"));
    // The property has to be on the picker before it is shown, which is why the window is fetched
    // first and only then run through PickRegistered.
    if (picker)
        picker->setProperty("AllTickets", true);
    // Resets the property on every way out, a cancelled pick or an exception included, so the
    // picker's next use does not inherit it. The guard must stay a named variable: a temporary
    // would reset the property at once, before the pick.
    const auto usual = qScopeGuard([picker] {
        if (picker)
            picker->setProperty("AllTickets", false);
    });
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_WorkingBillsFrm"))) {
        GzdEdt->setText(row->value(QStringLiteral("GZD")).toString().trimmed());
        ProductEdt->setText(row->value(QStringLiteral("fstrProductName")).toString());
    }
}

void TManu_PoduceProgress_DocuFrm::ConfirmClick()
{
    // A true result ends the confirmation before any report is created, and the dialog stays as it
    // is.
    if (reportinputs::RefusedHiddenCustomer(CustomerIdEdt, CustomerNameEdt))
        return;
    QPointer<TManu_ProduceProgress_ListRepFrm> report(new TManu_ProduceProgress_ListRepFrm);
    // All four conditions are set before ShowFormModal, since the list reads them when it is
    // shown. Empty boxes pass as empty strings and so set no limit. The customer and product names
    // are not passed: they only tell the user what the code and the ticket number stand for.
    report->StartDate = dayText(FromDate);
    report->CustomerId = CustomerIdEdt->text();
    report->TicketNo = GzdEdt->text();
    report->EndDate = dayText(ToDate);
    // The conditions stay behind the list: once it is closed they are at hand for the next query,
    // as every condition dialog of the system keeps them.
    ShowFormModal(report);
}

/*
 * Runs the profit and cost reports through one window class that a Config entry shapes: its
 * columns, heading, statement and what a click opens. The constructor builds the grid and heading,
 * onFormShow writes the heading from the Report... inputs, and Run turns the same inputs into SQL
 * and streams the rows into the grid. Whoever opens a report must therefore set its inputs before
 * showing it. Two dialogs collect dates and a customer or grouping for that, and a report can open
 * a detail report in the same way. RegisterProfitReportWindows makes the windows available under
 * their class names.
 */
#include "finance/Finan_Profit_ListRepUnt.h"
#include "core/PickerBoxKeys.h"
#include "core/AppErrorHandler.h"
#include "core/BillNavigation.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/ListStreaming.h"
#include "core/LoginContext.h"
#include "core/ReportInputs.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AR_Rules.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DateBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <utility>

using namespace profitrep;

namespace {
// Ticket windows are reached by their registered names, so this unit needs no header of theirs.
const QString kTicketPreview = QStringLiteral("TManu_WorkBillsViewFrm");
const QString kTicketDocument = QStringLiteral("TManu_Printing_DocuFrm");

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new widgets::DateBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    // This format is more than looks: TChoice_Customer2Frm::confirm passes the boxes' text() on as
    // the report's dates, so a change here also changes what reaches the statement.
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}

// An empty middle part still leaves both its spaces: "2024-01-01", "2024-01-31", "" and "X" give
// "日期从 2024-01-01 到 2024-01-31  X".
QString heading(const QString &start, const QString &end, const QString &middle, const QString &tail)
{
    return QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end + QLatin1Char(' ') + middle
           + QLatin1Char(' ') + tail;
}
} // namespace

// The order matters: the columns must exist before the option rules look them up by field, the
// menu before applyAdjustmentColumn, which returns early without N2, and FormCreate comes last,
// when all widgets are in place.
TFinan_Profit_ListRepFrm::TFinan_Profit_ListRepFrm(const Config &config, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_config(config)
{
    setObjectName(QLatin1String(config.className));
    setWindowTitle(QString::fromUtf8(config.caption));
    // The theoretical cost is kept and reused; the others go when closed.
    if (config.kind != Kind::Theory)
        setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    // The report narrows its rows itself: the filter entry has nothing to add.
    actSearch->setVisible(false);
    actSearch->setEnabled(false);
    buildHeading();
    buildColumns();
    // Changes just the drill column, and just what is painted there. The query keeps the full
    // number, which is what a press on the cell later reads.
    DBGridEh1->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        const QString field = cell.gridColumn ? cell.gridColumn->fieldName() : QString();
        if (field.isEmpty() || field != drillField()) {
            cell.drawDefault();
            return;
        }
        // Taken before cell.text is replaced below, because the picture rule needs the stored
        // number and not the shortened one.
        const QString stored = cell.text.trimmed();
        // The customer detail draws the picture on job-ticket numbers only; the fee bills on
        // filled numbers; the others on every cell.
        bool picture = true;
        if (QLatin1String(m_config.className) == QLatin1String("TFinan_CusProfit_ListRepFrm"))
            picture = stored.startsWith(u'4');
        else if (m_config.drill == Drill::FeeBill)
            picture = !stored.isEmpty();
        // The four blanks keep the text clear of the arrow picture at the left edge; they are
        // added without a picture too, so the numbers stay aligned.
        cell.text = QStringLiteral("    ") + arrep::ShortBillNo(stored);
        cell.drawDefault();
        if (picture) {
            const QImage img = widgets::RowArrowImage();
            // Centres the picture in the row: in a cell from y 0 to 19 the centre is 9, so a
            // picture 12 high starts at 9 - 6 = 3.
            cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
        }
    });
    // The row argument is dropped: the handlers read the query's current record, so the grid has
    // to have moved to the pressed row by then.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this,
            [this](int, int column, const QPoint &pos) { pressed(column, pos); });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { doubleClicked(); });
    if (m_config.drill == Drill::CustomerMenu) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        N1 = PopupMenu1->addAction(QStringLiteral("利润明细"));
        N1->setObjectName(QStringLiteral("N1"));
        N2 = PopupMenu1->addAction(QStringLiteral("调整金额"));
        N2->setObjectName(QStringLiteral("N2"));
        N3 = PopupMenu1->addAction(QStringLiteral("其它费用"));
        N3->setObjectName(QStringLiteral("N3"));
        // Qt emits customContextMenuRequested under this policy alone, and its point is relative
        // to the widget, hence the mapping to screen coordinates.
        DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
        connect(N1, &QAction::triggered, this, [this] { openDetail(); });
        connect(N2, &QAction::triggered, this, [this] { openDates(QStringLiteral("TFinan_CusAdjustMoney_ListRepFrm")); });
        connect(N3, &QAction::triggered, this, [this] { openDates(QStringLiteral("TFinan_FeeApportionDetail_ListRepFrm")); });
        applyAdjustmentColumn();
    }
    if (QLatin1String(m_config.className) == QLatin1String("TFinan_Cost_Analysis_ListRepFrm")) {
        applyAreaColumns();
        // The column settings may show the area columns again: the sharing rule decides.
        connect(actSet, &QAction::triggered, this, [this] { applyAreaColumns(); });
    }
    FormCreate();
}

// The ticket list asks for its dates in its own heading; the other kinds get theirs from the
// opener and show them in a label. The date boxes, ConfirmBtn and DBEditEh4 thus exist for
// Kind::Tickets alone, and Label1 for the kinds other than that, so code touching them has to
// check the kind first.
void TFinan_Profit_ListRepFrm::buildHeading()
{
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    if (m_config.kind == Kind::Tickets) {
        StartDtp = dateEdit(Panel2, "StartDtp");
        EndDtp = dateEdit(Panel2, "EndDtp");
        ConfirmBtn = new QPushButton(QStringLiteral("查询"), Panel2);
        ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
        DBEditEh4 = new QLineEdit(Panel2);
        DBEditEh4->setObjectName(QStringLiteral("DBEditEh4"));
        top->addWidget(new QLabel(QStringLiteral("日期"), Panel2));
        top->addWidget(new QLabel(QStringLiteral("从"), Panel2));
        top->addWidget(StartDtp);
        top->addWidget(new QLabel(QStringLiteral("到"), Panel2));
        top->addWidget(EndDtp);
        top->addWidget(ConfirmBtn);
        top->addSpacing(16);
        top->addWidget(new QLabel(QStringLiteral("客户名称"), Panel2));
        top->addWidget(DBEditEh4, 1);
        connect(ConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
        connect(DBEditEh4, &QLineEdit::textChanged, this, [this](const QString &t) { applyNameFilter(t); });
    } else {
        Label1 = new QLabel(Panel2);
        Label1->setObjectName(QStringLiteral("Label1"));
        top->addWidget(Label1, 1);
        // TChoice_Customer2Frm::confirm writes the customer name into this second label, so it
        // must exist for the theoretical cost.
        if (m_config.kind == Kind::Theory) {
            Label2 = new QLabel(Panel2);
            Label2->setObjectName(QStringLiteral("Label2"));
            top->addWidget(Label2, 1);
        }
        if (m_config.hint) {
            HintLbl = new QLabel(QString::fromUtf8(m_config.hint), Panel2);
            HintLbl->setObjectName(QStringLiteral("HintLbl"));
            top->addWidget(HintLbl);
        }
    }
    // The heading goes above whatever the base class already put into the panel. The other branch
    // serves a panel without a layout, since QWidget::setLayout does not replace an existing one.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
}

// Reads the column list as "field:title:flags" entries separated by semicolons. A missing title or
// flags part comes back empty, which leaves a plain column. The flags are case sensitive: "p" is a
// price, "P" a price with a footer sum. For example "fdblx:Amount:n" gives a quantity column, 90
// wide, with a sum.
void TFinan_Profit_ListRepFrm::buildColumns()
{
    using widgets::FooterKind;
    using widgets::FormatMarker;
    for (const QString &spec : QString::fromUtf8(m_config.columns).split(u';')) {
        const QStringList parts = spec.split(u':');
        const QString field = parts.value(0);
        const QString flags = parts.value(2);
        const bool number = field.compare(QLatin1String("rowno"), Qt::CaseInsensitive) == 0;
        widgets::GridColumn *col = DBGridEh1->addColumn(field, parts.value(1), number ? 30 : 90);
        // "$" and "m" look the same in the cells; "$" also gets the footer sum set further down.
        // The format flags are tested in turn, so with two of them on one column the later test
        // wins.
        if (flags.contains(u'$') || flags.contains(u'm'))
            col->setFormatMarker(FormatMarker::Money);
        if (flags.contains(u'%'))
            col->setFormatMarker(FormatMarker::Percent);
        if (flags.contains(u'q') || flags.contains(u'n'))
            col->setFormatMarker(FormatMarker::Quantity);
        if (flags.contains(u'p') || flags.contains(u'P'))
            col->setFormatMarker(FormatMarker::Price);
        if (flags.contains(u'd'))
            col->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The summed flags are "$" for money, "n" for quantities and "P" for prices. Percentages
        // and dates get no sum from here.
        if (flags.contains(u'$') || flags.contains(u'n') || flags.contains(u'P'))
            col->setFooterKind(FooterKind::Sum);
        // The drill column needs room for the arrow and the blanks in front of its number.
        if (flags.contains(u'>'))
            col->setWidth(120);
    }
}

// Finds the first column whose flags hold ">". An empty result means the report has no such
// column, and both the draw hook and pressed() then leave the cells alone. The list is parsed
// again at each call, also while painting.
QString TFinan_Profit_ListRepFrm::drillField() const
{
    for (const QString &spec : QString::fromUtf8(m_config.columns).split(u';'))
        if (spec.section(u':', 2).contains(u'>'))
            return spec.section(u':', 0, 0);
    return {};
}

void TFinan_Profit_ListRepFrm::applyAdjustmentColumn()
{
    // N2 exists on the customer statistics alone, so the other reports leave here with their
    // columns untouched.
    if (!N2)
        return;
    // The adjustments count only while the profit takes them in.
    const bool adjust = OptionOn(QStringLiteral("YbszCbm18"));
    // The menu entry and the column follow one option, so the adjustment report cannot be opened
    // from here while its amounts are hidden.
    N2->setVisible(adjust);
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdbltz")))
        c->setVisible(adjust);
}

// Shows or hides the two area columns by option YbszCbm27 and the business type. A column that is
// not in the configuration is skipped.
void TFinan_Profit_ListRepFrm::applyAreaColumns()
{
    const AreaColumns a = AreaColumnsFor(Option(QStringLiteral("YbszCbm27")), BusinessType);
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdbl2")))
        c->setVisible(a.sheet);
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdbl3")))
        c->setVisible(a.corrugated);
}

// Finishes the inputs, writes the heading from them and then runs the report. Run has to stay
// last: for the ticket list the dates are filled in right here, and the statement reads them.
void TFinan_Profit_ListRepFrm::onFormShow()
{
    // The stored column layout was put back before this: the options decide over it.
    applyAdjustmentColumn();
    if (QLatin1String(m_config.className) == QLatin1String("TFinan_Cost_Analysis_ListRepFrm"))
        applyAreaColumns();
    if (m_config.kind == Kind::Tickets) {
        StartDtp->setDate(PeriodStartDate);
        EndDtp->setDate(PeriodEndDate);
        // The inputs are kept as text beside the date boxes, because Run reads these members and
        // not the boxes. A changed date has no effect until confirm() copies it over.
        ReportStartDate = reportinputs::DateText(PeriodStartDate);
        ReportEndDate = reportinputs::DateText(PeriodEndDate);
    }
    switch (m_config.kind) {
    case Kind::Statistics: {
        const bool customer = m_config.drill == Drill::CustomerMenu;
        // Customer statistics can be narrowed to one customer, so the name appears in the heading;
        // it is empty when none was chosen.
        Label1->setText(heading(ReportStartDate, ReportEndDate, customer ? ReportCustomerName : QString(),
                                QString::fromUtf8(m_config.heading)));
        break;
    }
    case Kind::Detail: {
        const bool customer = QLatin1String(m_config.className) == QLatin1String("TFinan_CusProfit_ListRepFrm");
        // The heading shows the customer's name, while Run narrows the same report by
        // ReportCustomerId. The opener has to hand over both.
        Label1->setText(heading(ReportStartDate, ReportEndDate, customer ? ReportCustomerName : ReportGroup,
                                QString::fromUtf8(m_config.heading)));
        break;
    }
    case Kind::List:
        Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate
                        + QLatin1Char(' ') + QString::fromUtf8(m_config.heading));
        break;
    // The ticket list has no Label1, and the labels of the theoretical cost were written by its
    // dialog before the show.
    case Kind::Tickets:
    case Kind::Theory:
        break;
    }
    Run();
}

void TFinan_Profit_ListRepFrm::showEvent(QShowEvent *event)
{
    TVazozodarir_OperationRptListFrm::showEvent(event);
    // The first show runs through the base; a kept window runs its new inputs at every show.
    if (m_config.kind == Kind::Theory && std::exchange(m_shownBefore, true))
        Run();
}

// Turns the current inputs into a statement and opens it in the list's query. An exception goes to
// the application's handler, so a failed statement is reported and the window stays open.
void TFinan_Profit_ListRepFrm::Run()
{
    const bool customerDetail = QLatin1String(m_config.className) == QLatin1String("TFinan_CusProfit_ListRepFrm");
    // One argument carries the narrowing value: the customer code for the customer detail, and
    // ReportGroup for the others. ReportGroup in turn may hold a group name, a customer name or a
    // customer code, depending on the opener.
    const Statement s = ReportStatement(m_config, ReportStartDate, ReportEndDate,
                                        customerDetail ? ReportCustomerId : ReportGroup, ReceiptSourceType);
    ListSQL = s.sql;
    ListParams = s.params;
    try {
        db::Query *q = listQuery();
        // Drops a name filter left from the previous rows, so the new result starts complete.
        q->setFiltered(false);
        // Years of ticket lines: the first page shows as it arrives, the rest follows.
        liststream::Follow(*DBGridEh1, *q);
        OpenSQL(*q, ListSQL, ListParams);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Takes over the dates, runs the list and then empties the name box, in line with the filter Run
// has just switched off.
void TFinan_Profit_ListRepFrm::confirm()
{
    ReportStartDate = reportinputs::DateText(StartDtp->date());
    ReportEndDate = reportinputs::DateText(EndDtp->date());
    Run();
    // Without the blocker, clearing the box would emit textChanged and send applyNameFilter to the
    // query that has only just been opened.
    const QSignalBlocker quiet(DBEditEh4);
    DBEditEh4->clear();
}

// Narrows the rows already queried by customer name, without new SQL. Text typed while no query is
// open is ignored.
void TFinan_Profit_ListRepFrm::applyNameFilter(const QString &text)
{
    db::Query *q = listQuery();
    if (!q || !q->isActive())
        return;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    // The trimmed text is captured by value because the filter function outlives this call. The
    // match is a case-insensitive part of the name: " AB " is trimmed to "AB" and keeps "Cable".
    q->setFilterFunction([t](const db::DataSet &r) {
        return r.value(QStringLiteral("FSTRCNAME")).toString().contains(t, Qt::CaseInsensitive);
    });
    q->setFiltered(true);
}

// Reads a field of the current record. A closed or empty query and an unknown field all give an
// empty string, so callers need a single test. The trimming also removes the padding of
// fixed-length columns.
QString TFinan_Profit_ListRepFrm::rowValue(const QString &field) const
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty() || q->fieldIndex(field) < 0)
        return {};
    return q->value(field).toString().trimmed();
}

// Opens the document behind a drill cell, provided the press falls on the arrow's part of the
// cell; a press elsewhere in the cell opens nothing.
void TFinan_Profit_ListRepFrm::pressed(int column, const QPoint &pos)
{
    const widgets::GridColumn *c = DBGridEh1->column(column);
    const QString field = drillField();
    if (!c || field.isEmpty() || c->fieldName() != field || !IsXInColumnButton(*DBGridEh1, column, pos.x()))
        return;
    const QString no = rowValue(field);
    // A press on an empty grid, or on a row without a number, opens nothing.
    if (no.isEmpty())
        return;
    switch (m_config.drill) {
    case Drill::TicketPreview:
        openTicket(no);
        return;
    case Drill::TicketDocument:
        ShowBillModal(kTicketDocument, no, QString());
        return;
    case Drill::AdjustedBill:
    case Drill::FeeBill:
        openBill(no);
        return;
    // The summary reports have no document to open; they react to a double click instead, and the
    // customer statistics also to their menu.
    case Drill::None:
    case Drill::Summary:
    case Drill::CustomerMenu:
        return;
    }
}

void TFinan_Profit_ListRepFrm::doubleClicked()
{
    if (m_config.drill == Drill::Summary || m_config.drill == Drill::CustomerMenu)
        openDetail();
}

void TFinan_Profit_ListRepFrm::openTicket(const QString &no)
{
    if (!IsWindowRegistered(kTicketPreview))
        return;
    QWidget *w = EnsureRegisteredWindow(kTicketPreview);
    // The number has to be set before the window is shown modally, since execModal does not return
    // until it closes.
    w->setProperty("PreviewTicketNo", no);
    DialogService::current().execModal(w);
}

void TFinan_Profit_ListRepFrm::openBill(const QString &no)
{
    // The target window is worked out from the bill number, by a different rule for fee bills than
    // for adjusted bills. An empty window name means nothing can be opened for that number.
    const BillTarget t = m_config.drill == Drill::FeeBill ? FeeBillTarget(no) : AdjustedBillTarget(no);
    if (t.window.isEmpty() || !IsWindowRegistered(t.window))
        return;
    ShowBillModal(t.window, no, QString());
}

// Opens the detail report of the current row with the dates of this report. A configuration
// without a detail class, or a grid without rows, makes the call do nothing.
void TFinan_Profit_ListRepFrm::openDetail()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty() || !m_config.detailClass)
        return;
    QWidget *w = reportinputs::ReportWindow(QLatin1String(m_config.detailClass));
    if (!w)
        return;
    QVariantMap values{{QStringLiteral("ReportStartDate"), ReportStartDate}, {QStringLiteral("ReportEndDate"), ReportEndDate}};
    // The detail reads what its own Run expects: the customer detail is narrowed by
    // ReportCustomerId, the others by ReportGroup, taken from the column the configuration names
    // in valueField.
    if (m_config.drill == Drill::CustomerMenu) {
        values.insert(QStringLiteral("ReportCustomerId"), rowValue(QStringLiteral("FSTRCID")));
        values.insert(QStringLiteral("ReportCustomerName"), rowValue(QStringLiteral("FSTRCNAME")));
    } else {
        values.insert(QStringLiteral("ReportGroup"), rowValue(QLatin1String(m_config.valueField)));
    }
    // The inputs go in before the show, because the detail writes its heading and runs its query
    // while showing.
    reportinputs::Hand(w, values, {});
    DialogService::current().execModal(w);
}

// Hands over the date range and nothing else: the row under the menu does not narrow the report
// that opens.
void TFinan_Profit_ListRepFrm::openDates(const QString &className)
{
    QWidget *w = reportinputs::ReportWindow(className);
    if (!w)
        return;
    reportinputs::Hand(w, {{QStringLiteral("ReportStartDate"), ReportStartDate}, {QStringLiteral("ReportEndDate"), ReportEndDate}},
                       {});
    DialogService::current().execModal(w);
}

// ---------------------------------------------------------------- theoretical cost dialog

TChoice_Customer2Frm::TChoice_Customer2Frm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_Customer2Frm"));
    setWindowTitle(QStringLiteral("选择客户"));
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(16, 36, 16, 12);
    StartDtp = dateEdit(this, "StartDtp");
    EndDtp = dateEdit(this, "EndDtp");
    CidEdt = new QLineEdit(this);
    CidEdt->setObjectName(QStringLiteral("CidEdt"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("…"));
    lay->addWidget(new QLabel(QStringLiteral("日期 从"), this), 0, 0);
    lay->addWidget(StartDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    lay->addWidget(EndDtp, 0, 3);
    lay->addWidget(new QLabel(QStringLiteral("客户代码"), this), 1, 0);
    lay->addWidget(CidEdt, 1, 1);
    lay->addWidget(SpeedButton2, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("客户名称"), this), 2, 0);
    lay->addWidget(DBEditEh1, 2, 1, 1, 3);
    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons, 3, 0, 1, 4);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        // The picker returns null when no customer was chosen, and both boxes then keep their
        // content.
        if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"))) {
            CidEdt->setText(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
            DBEditEh1->setText(row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
        }
    });
    reportinputs::FillNameOnTypedCode(CidEdt, DBEditEh1);
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

// The dates go back to the period at every show. The customer boxes are not touched, and the focus
// on the OK button lets the period be accepted at once.
void TChoice_Customer2Frm::onFormShow()
{
    StartDtp->setDate(PeriodStartDate);
    EndDtp->setDate(PeriodEndDate);
    ConfirmBtn->setFocus();
}

void TChoice_Customer2Frm::confirm()
{
    // A refused customer leaves the dialog open with its inputs, so another one can be entered.
    if (reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1))
        return;
    // The cast gives null for any other window type. The class name must stay configured as
    // Kind::Theory, because Label2 is created for that kind alone and is written below without a
    // check.
    auto *w = qobject_cast<TFinan_Profit_ListRepFrm *>(reportinputs::ReportWindow(QStringLiteral("TFinan_Cost_Analysis_ListRep1Frm")));
    if (!w)
        return;
    const QString start = StartDtp->text(), end = EndDtp->text(), name = DBEditEh1->text().trimmed();
    w->Label1->setText(QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end);
    w->Label2->setText(QStringLiteral("客户名称 ") + name);
    // This report is narrowed by the customer's name, not by the code; CidEdt merely helps to fill
    // the name in. An empty box passes an empty name.
    w->ReportGroup = name;
    w->ReportStartDate = start;
    w->ReportEndDate = end;
    // The window is kept: a second OK shows it again and runs these inputs.
    DialogService::current().execModal(w);
}

// ---------------------------------------------------------------- profit statistics dialog

namespace {
QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}
} // namespace

// The six radio buttons share this dialog as parent, so Qt keeps them exclusive without a button
// group. Their object names do not follow their order on screen; TargetClass ties each one to its
// report.
TChoice_ProfitStatisticsFrm::TChoice_ProfitStatisticsFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_ProfitStatisticsFrm"));
    setWindowTitle(QStringLiteral("利润统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(16, 36, 16, 12);
    db4 = radio(this, "db4", QStringLiteral("按客户"));
    db5 = radio(this, "db5", QStringLiteral("按客户分类"));
    db6 = radio(this, "db6", QStringLiteral("按销售人员"));
    db3 = radio(this, "db3", QStringLiteral("按客户属性"));
    db2 = radio(this, "db2", QStringLiteral("按印件"));
    db1 = radio(this, "db1", QStringLiteral("按印件分类"));
    lay->addWidget(db4, 0, 0, 1, 2);
    lay->addWidget(db5, 0, 2, 1, 2);
    lay->addWidget(db6, 1, 0, 1, 2);
    lay->addWidget(db3, 1, 2, 1, 2);
    lay->addWidget(db2, 2, 0, 1, 2);
    lay->addWidget(db1, 2, 2, 1, 2);
    StartDtp = dateEdit(this, "StartDtp");
    EndDtp = dateEdit(this, "EndDtp");
    lay->addWidget(new QLabel(QStringLiteral("日期 从"), this), 3, 0);
    lay->addWidget(StartDtp, 3, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 3, 2);
    lay->addWidget(EndDtp, 3, 3);
    CidLbl = new QLabel(QStringLiteral("客户"), this);
    CidLbl->setObjectName(QStringLiteral("CidLbl"));
    NameLbl = new QLabel(QStringLiteral("名称"), this);
    NameLbl->setObjectName(QStringLiteral("NameLbl"));
    CidEdt = new QLineEdit(this);
    CidEdt->setObjectName(QStringLiteral("CidEdt"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("…"));
    // Filled by the picker only; Backspace empties a box.
    CidEdt->installEventFilter(this);
    DBEditEh1->installEventFilter(this);
    lay->addWidget(CidLbl, 4, 0);
    lay->addWidget(CidEdt, 4, 1);
    lay->addWidget(SpeedButton2, 4, 2);
    lay->addWidget(NameLbl, 5, 0);
    lay->addWidget(DBEditEh1, 5, 1, 1, 3);
    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons, 6, 0, 1, 4);
    for (QRadioButton *r : {db1, db2, db3, db4, db5, db6})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A switch emits toggled twice, once for the button going off and once for the one
            // going on; acting on the latter avoids doing the work twice.
            if (on)
                groupingChanged();
        });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"))) {
            CidEdt->setText(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
            DBEditEh1->setText(row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
        }
    });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

void TChoice_ProfitStatisticsFrm::onFormShow()
{
    // The range starts on the first day of the computer's month, whatever the login date.
    StartDtp->setDate(FirstDayOfMonth());
    EndDtp->setDate(PeriodEndDate);
    db4->setChecked(true);
    // Called directly because setChecked emits nothing when db4 is already checked, and the boxes
    // must match the grouping in either case.
    groupingChanged();
    ConfirmBtn->setFocus();
}

// Routes the key presses of the two customer boxes to the shared picker-box rule; its result
// decides whether the box still sees the key. Other events go on to the base class.
bool TChoice_ProfitStatisticsFrm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == CidEdt || watched == DBEditEh1) && event->type() == QEvent::KeyPress)
        return PickedBoxKeyPress(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TChoice_ProfitStatisticsFrm::groupingChanged()
{
    // Switching keeps what the boxes hold; they only hide.
    const bool byCustomer = db4->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{CidLbl, NameLbl, CidEdt, DBEditEh1, SpeedButton2})
        w->setVisible(byCustomer);
}

// Maps the checked grouping to the class name of its report. The last return stands for db1, the
// one button left when the other five are off.
QString TChoice_ProfitStatisticsFrm::TargetClass() const
{
    if (db4->isChecked())
        return QStringLiteral("TFinan_CusProfitStatistics_ListRepFrm");
    if (db5->isChecked())
        return QStringLiteral("TFinan_CusAssortProfitStatistics_ListRepFrm");
    if (db6->isChecked())
        return QStringLiteral("TFinan_MarketerProfitStatistics_ListRepFrm");
    if (db3->isChecked())
        return QStringLiteral("TFinan_CusPropertyProfitStatistics_ListRepFrm");
    if (db2->isChecked())
        return QStringLiteral("TFinan_ProductProfitStatistics_ListRepFrm");
    return QStringLiteral("TFinan_ProductAssortProfitStatistics_ListRepFrm");
}

void TChoice_ProfitStatisticsFrm::confirm()
{
    // The customer is checked for the customer grouping alone; text left in the hidden boxes must
    // not block another grouping.
    if (db4->isChecked() && reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1))
        return;
    QWidget *w = reportinputs::ReportWindow(TargetClass());
    if (!w)
        return;
    QVariantMap values{{QStringLiteral("ReportStartDate"), reportinputs::DateText(StartDtp->date())},
                       {QStringLiteral("ReportEndDate"), reportinputs::DateText(EndDtp->date())}};
    if (db4->isChecked()) {
        // The customer code travels as ReportGroup, because Run passes that member for every
        // report but the customer detail. The name is for the heading. An empty code is handed
        // over as it is.
        values.insert(QStringLiteral("ReportGroup"), CidEdt->text().trimmed());
        values.insert(QStringLiteral("ReportCustomerName"), DBEditEh1->text().trimmed());
    }
    reportinputs::Hand(w, values, {});
    // The dialog stays open behind the report.
    DialogService::current().execModal(w);
}

// Registers both dialogs and one window per configuration entry. The functions given here run when
// a window is asked for, not now.
void RegisterProfitReportWindows()
{
    RegisterWindow(QStringLiteral("TChoice_ProfitStatisticsFrm"), WindowKind::List, [] { return new TChoice_ProfitStatisticsFrm; });
    RegisterWindow(QStringLiteral("TChoice_Customer2Frm"), WindowKind::Edit, [] { return new TChoice_Customer2Frm; });
    for (const Config &c : Configs()) {
        // The lambda keeps this pointer for later openings, so the entries of Configs() must stay
        // at their addresses as long as reports can be opened. Capturing the loop reference's
        // address is fine for that, as it is the entry's own.
        const Config *config = &c;
        // The theoretical cost is registered as an edit window, like the dialog that opens it; the
        // other configurations are registered as reports.
        RegisterWindow(QLatin1String(c.className), c.kind == Kind::Theory ? WindowKind::Edit : WindowKind::Report,
                       [config] { return new TFinan_Profit_ListRepFrm(*config); });
    }
}

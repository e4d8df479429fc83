/*
 * Leads from a set of conditions to a summary and from a summary line to the output rows behind
 * it. ConfirmClick picks the grouping, creates the summary window and copies the conditions into
 * it before showing it, because the summary builds its statement from them at that moment. A
 * double click on a line combines its group value with the same dates and opens the row list
 * modally. In the condition dialog one floating grid serves three text boxes, told apart by a tag
 * from 1 to 3.
 */
#include "production/Manu_OutputStatistics_DocuUnt.h"
#include "core/PickerBoxKeys.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/FormOpener.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/ProductionListParts.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace outstat;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
}

// ---------------------------------------------------------------- the summary

TManu_OutputStatistics_collectFrm::TManu_OutputStatistics_collectFrm(Grouping grouping, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_grouping(grouping)
{
    // The grouping column is taken from Info, and RowDoubleClick reads the same field from the
    // current line, so the column shown and the value drilled into cannot drift apart.
    const GroupingInfo info = Info(grouping);
    setObjectName(QStringLiteral("Manu_OutputStatistics_collectFrm"));
    setWindowTitle(u8(info.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    DBGridEh1->addColumn(QLatin1String(info.field), u8(info.title), 110);
    for (const auto &[f, t] : {std::pair{"Fdblproductqty", "总数量"}, std::pair{"Fdblqty", "上报数量"}}) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(f), u8(t), 90);
        c->setFooterKind(widgets::FooterKind::Sum);
        c->setFormatMarker(widgets::FormatMarker::Quantity);
    }
    widgets::GridColumn *wage = DBGridEh1->addColumn(QStringLiteral("Fdblwage"), u8("工资"), 90);
    wage->setFooterKind(widgets::FooterKind::Sum);
    wage->setFormatMarker(widgets::FormatMarker::Money);
    actSearch->setVisible(false);
    // This drops the handlers already connected to the action. If they stayed, one click would run
    // them as well as the plain rerun connected below.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (listQuery()->isActive())
            listQuery()->refresh();
    });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this] { RowDoubleClick(); });
    FormCreate();
    // A small summary: sized after the base's creation, which gives lists their usual size.
    resize(480, 310);
}

// The statement is built here and not in the constructor, because the Cond members are assigned
// only after construction. A failed open is reported and the window stays up without rows.
void TManu_OutputStatistics_collectFrm::onFormShow()
{
    const Statement s = SummaryStatement(CondWorker, CondMachine, CondProcess, CondStart, CondEnd);
    ListSQL = s.sql;
    ListParams = s.params;
    db::Query *q = listQuery();
    try {
        if (!q->connection())
            q->setConnection(&CON());
        OpenSQL(*q, ListSQL, ListParams);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Under machine grouping, for example, a current line with the value M1 opens the output rows of
// M1 between CondStart and CondEnd.
void TManu_OutputStatistics_collectFrm::RowDoubleClick()
{
    db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    const Statement s = DrillStatement(m_grouping, q->value(QLatin1String(Info(m_grouping).field)).toString(), CondStart, CondEnd);
    // The row list sets WA_DeleteOnClose in its constructor, so it destroys itself when closed.
    // The QPointer becomes null then instead of dangling.
    QPointer<TManu_OutputStatistics_ListRepFrm> rows(new TManu_OutputStatistics_ListRepFrm);
    rows->ListSQL = s.sql;
    rows->ListParams = s.params;
    ShowFormModal(rows);
    // A row deleted there leaves the sums here.
    try {
        if (q->isActive())
            q->refresh();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// ---------------------------------------------------------------- the condition dialog

TManu_OutputStatistics_DocuFrm::TManu_OutputStatistics_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutputStatistics_DocuFrm"));
    setWindowTitle(u8("产量统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    using docform::Kind;
    // The second text in each line is the name by which the control is fetched below, and the last
    // one on the first three lines names its button. A changed name has to be changed in both
    // places.
    const docform::Header h = docform::BuildHeader(this, {
        {"职员", "CidEdt",    "", 0, 0, 1, Kind::Text, docform::Always, "CidBtn"},
        {"设备", "DBEditEh2", "", 1, 0, 1, Kind::Text, docform::Always, "MachineBtn"},
        {"工序", "DBEditEh3", "", 2, 0, 1, Kind::Text, docform::Always, "ProcessBtn"},
        {"从",   "StartDtp",  "", 3, 0, 1, Kind::Date, docform::Always},
        {"到",   "EndDtp",    "", 4, 0, 1, Kind::Date, docform::Always},
    });
    CidEdt = h.get<QLineEdit>("CidEdt");
    DBEditEh2 = h.get<QLineEdit>("DBEditEh2");
    DBEditEh3 = h.get<QLineEdit>("DBEditEh3");
    StartDtp = h.date("StartDtp");
    EndDtp = h.date("EndDtp");
    CidBtn = h.button("CidBtn");
    MachineBtn = h.button("MachineBtn");
    ProcessBtn = h.button("ProcessBtn");
    // Only the three text boxes are filtered, so the date edits keep their normal keyboard input.
    for (QLineEdit *e : {CidEdt, DBEditEh2, DBEditEh3})
        e->installEventFilter(this);
    // The grid is a child of the dialog but is added to no layout, so it can lie over the other
    // controls at the place dropDown gives it.
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    InstallGridCellHighlight(ListGrd, QColor(0xFF, 0xCF, 0x31));
    ListGrd->hide();
    // ConfirmBtn and cancelBtn are null until this call sets them, so it has to come before the
    // connection to ConfirmBtn below.
    QHBoxLayout *buttons = prodlists::ConfirmCancelRow(this, ConfirmBtn, cancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(h.panel);
    lay->addLayout(buttons);
    resize(340, 260);
    FormCreate();
    // The tags 1, 2 and 3 stand for employee, machine and process, and they have to agree with
    // DropDownSql and with the box choices in dropDown and dropDownChosen.
    connect(CidBtn, &QToolButton::clicked, this, [this] { dropDown(1); });
    connect(MachineBtn, &QToolButton::clicked, this, [this] { dropDown(2); });
    connect(ProcessBtn, &QToolButton::clicked, this, [this] { dropDown(3); });
    // Pressing a cell is enough to choose it; no double click or confirmation follows.
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { dropDownChosen(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmClick(); });
}

// Each showing puts the dates back to the period's bounds and hides the drop-down, but leaves the
// texts in the three boxes as they are.
void TManu_OutputStatistics_DocuFrm::onFormShow()
{
    StartDtp->setDate(PeriodStartDate);
    EndDtp->setDate(PeriodEndDate);
    ListGrd->hide();
}

// Returning true swallows the key. Other events, and the keys PickerBoxPassesKey lets through, go
// on to the base class.
bool TManu_OutputStatistics_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        // Filled from the drop-downs only: backspace may clear a box, nothing is typed.
        if (!PickerBoxPassesKey(static_cast<QKeyEvent *>(event), watched))
            return true;
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TManu_OutputStatistics_DocuFrm::dropDown(int tag)
{
    QLineEdit *box = tag == 1 ? CidEdt : tag == 2 ? DBEditEh2 : DBEditEh3;
    // The grid is shared, so the data set and columns of the previous drop-down have to go before
    // another tag's statement fills it.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    try {
        // mapTo gives the box's top left corner in the dialog's coordinates, which are also those
        // of the grid as its child, however deeply the box is nested in panels.
        ShowDropDownGrid(tag, ListGrd, DropDownSql(tag), box->text(), box->mapTo(this, QPoint(0, 0)), box->width(), false);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_OutputStatistics_DocuFrm::dropDownChosen()
{
    db::DataSet *rows = ListGrd->dataSet();
    // Hidden before the checks, so a press closes the drop-down even when there is no row to take.
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // The dialog keeps no note of which box is open; the tag is read back from the grid. A tag
    // outside 1 to 3 changes no box.
    const int tag = DropDownTag(ListGrd);
    QLineEdit *box = tag == 1 ? CidEdt : tag == 2 ? DBEditEh2 : tag == 3 ? DBEditEh3 : nullptr;
    // The drop-down statements each select a single column, so field 0 is the value whatever the
    // column is called.
    if (box)
        box->setText(rows->field(0)->value().toString().trimmed());
}

void TManu_OutputStatistics_DocuFrm::ConfirmClick()
{
    // The grouping and the filters are separate: with an employee and a process filled in, the
    // summary is grouped by employee and both texts are still passed on as conditions.
    const Grouping g = ChooseGrouping(CidEdt->text(), DBEditEh2->text(), DBEditEh3->text());
    auto *summary = new TManu_OutputStatistics_collectFrm(g);
    summary->CondStart = StartDtp->date();
    summary->CondWorker = CidEdt->text().trimmed();
    summary->CondMachine = DBEditEh2->text().trimmed();
    summary->CondProcess = DBEditEh3->text().trimmed();
    summary->CondEnd = EndDtp->date();
    QPointer<QWidget> form(summary);
    // The window had to exist already to receive its conditions, so the factory passed here
    // creates nothing and the window travels in form.
    ShowFormModal([] { return static_cast<QWidget *>(nullptr); }, form);
}

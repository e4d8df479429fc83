/*
 * Keeps quality accident reports through two windows: a list of the reports and one card that is
 * made once and reused. The list opens the card modally, on a new row or on its current report.
 * The card's boxes are bound to a single query, and what is picked elsewhere is written into that
 * query's row. After a save, a deletion, a preview or a close by Esc the card emits
 * reportsChanged, on which the list loads its rows again.
 */
#include "production/Manu_QualityAccident_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_QualityAccident_Rules.h"
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
// Marks the drop-down grid as filled with departments; deptChosen() takes a value only from a grid
// that carries this tag.
constexpr int kDeptTag = 1;

// Builds a box with one button and a shortcut key for it. The caller still has to bind the field
// and connect editButtonClicked, otherwise the button does nothing.
widgets::DbEdit *pickedEdit(QWidget *parent, const char *name, widgets::EditButtonStyle style, Qt::Key key)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Filled by its button only: typed keys insert nothing.
    e->setCanInput(false);
    widgets::EditButton b;
    b.style = style;
    b.shortcut = QKeySequence(key);
    e->addEditButton(b);
    return e;
}
} // namespace

namespace production {
// Returns the one card of the program. It has no parent, so closing a list does not destroy it;
// should it be destroyed some other way, the QPointer turns null and the next call makes a new
// one.
TManu_QualityAccidentReport_DocuFrm *AccidentReportCard()
{
    static QPointer<TManu_QualityAccidentReport_DocuFrm> card;
    if (!card)
        card = new TManu_QualityAccidentReport_DocuFrm;
    return card;
}
} // namespace production

// ---------------------------------------------------------------- the card

TManu_QualityAccidentReport_DocuFrm::TManu_QualityAccidentReport_DocuFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_QualityAccidentReport_DocuFrm"));
    setWindowTitle(u8("质量事故报告"));
    ReportQry = new db::Query(this);
    ReportQry->setObjectName(QStringLiteral("ReportQry"));
    // The callback reads TicketEdt when it runs, not now, so it can be installed before the box
    // exists.
    frn::InstallRules(*ReportQry, [this] { TicketEdt->setFocus(); });

    auto plain = [this](const char *name) {
        auto *e = new widgets::DbEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    FrnEdt = plain("FrnEdt");
    TicketEdt = pickedEdit(this, "TicketEdt", widgets::EditButtonStyle::Plus, Qt::Key_F2);
    // A ticket number the clerk knows may be typed; the button picks one with its product.
    TicketEdt->setCanInput(true);
    NamesEdt = plain("NamesEdt");
    DeptEdt = pickedEdit(this, "DeptEdt", widgets::EditButtonStyle::DropDown, Qt::Key_F3);
    RespPersonEdt = pickedEdit(this, "RespPersonEdt", widgets::EditButtonStyle::Ellipsis, Qt::Key_F4);
    PunishEdt = plain("PunishEdt");
    ReportPersonEdt = pickedEdit(this, "ReportPersonEdt", widgets::EditButtonStyle::Ellipsis, Qt::Key_F4);
    MakePersonEdt = plain("MakePersonEdt");
    MakeDateEdt = plain("MakeDateEdt");
    MoneyLostEdt = new widgets::DbNumberEdit(this);
    MoneyLostEdt->setObjectName(QStringLiteral("MoneyLostEdt"));
    MoneyLostEdt->setDisplayFormat(QStringLiteral("0.00"));
    ReportTimeEdt = new widgets::DbDateEdit(this);
    ReportTimeEdt->setObjectName(QStringLiteral("ReportTimeEdt"));
    // The date comes from the calendar only.
    ReportTimeEdt->setCanInput(false);
    auto memo = [this](const char *name) {
        auto *m = new widgets::DbMemo(this);
        m->setObjectName(QLatin1String(name));
        // Tab leaves the memo instead of inserting a tab character; without this the tab order set
        // below would end in the first memo.
        m->setTabChangesFocus(true);
        m->setMaximumHeight(60);
        return m;
    };
    ReasonMemo = memo("ReasonMemo");
    RectifyMemo = memo("RectifyMemo");
    RemarkMemo = memo("RemarkMemo");
    // These three show values the clerk does not enter. They refuse the focus and are therefore
    // left out of the tab order below.
    for (widgets::DbEdit *e : {FrnEdt, MakePersonEdt, MakeDateEdt}) {
        e->setReadOnly(true);
        e->setTag(1);
        e->setFocusPolicy(Qt::NoFocus);
    }

    auto *grid = new QGridLayout;
    // Row, col and span count pairs of label and box, not grid columns; the loop below turns them
    // into grid positions.
    const struct
    {
        const char *caption;
        QWidget *w;
        int row, col, span;
    } cells[] = {{"单号", FrnEdt, 0, 0, 1},           {"工单号", TicketEdt, 0, 1, 1},
                 {"产品名称", NamesEdt, 1, 0, 2},     {"事故经过", ReasonMemo, 2, 0, 2},
                 {"损失金额(元)", MoneyLostEdt, 3, 0, 1}, {"责任人(供应商)", DeptEdt, 3, 1, 1},
                 {"责任人(员工)", RespPersonEdt, 4, 0, 1}, {"奖罚", PunishEdt, 4, 1, 1},
                 {"纠正", RectifyMemo, 5, 0, 2},      {"报告人", ReportPersonEdt, 6, 0, 1},
                 {"报告时间", ReportTimeEdt, 6, 1, 1}, {"备注", RemarkMemo, 7, 0, 2},
                 {"制单人", MakePersonEdt, 8, 0, 1},   {"制单日期", MakeDateEdt, 8, 1, 1}};
    // A pair takes two grid columns, so col is doubled. The ticket box with col 1 has its label in
    // column 2 and its box in column 3. A span of 2 gives the box 2 * 2 - 1 = 3 columns, which
    // reaches from column 1 to column 3 across the second pair.
    for (const auto &c : cells) {
        grid->addWidget(new QLabel(u8(c.caption), this), c.row, c.col * 2, Qt::AlignTop | Qt::AlignRight);
        grid->addWidget(c.w, c.row, c.col * 2 + 1, 1, c.span * 2 - 1);
    }
    // Text, number and date boxes share the base DbEditBase and can be bound in one loop; the
    // memos are of another type and need their own. A new box has to be entered here as well as in
    // the cells above, or it shows nothing.
    const std::pair<widgets::DbEditBase *, const char *> bound[] = {
        {FrnEdt, "FRN"},           {TicketEdt, "fstrTechnicBillNo"}, {NamesEdt, "fstrNames"},
        {MoneyLostEdt, "fdblMoneyLost"}, {DeptEdt, "fstrRespDept"}, {RespPersonEdt, "fstrRespPerson"},
        {PunishEdt, "fstrPunish"}, {ReportPersonEdt, "fstrReportPerson"}, {ReportTimeEdt, "fdatReportTime"},
        {MakePersonEdt, "fstrMakePerson"}, {MakeDateEdt, "fdatMakeDate"}};
    for (const auto &[e, f] : bound) {
        e->setDataField(QLatin1String(f));
        e->setDataSet(ReportQry);
    }
    const std::pair<widgets::DbMemo *, const char *> memos[] = {
        {ReasonMemo, "fstrFaultReason"}, {RectifyMemo, "fstrRectify"}, {RemarkMemo, "fstrRemark"}};
    for (const auto &[m, f] : memos) {
        m->setDataField(QLatin1String(f));
        m->setDataSet(ReportQry);
    }

    // The grid is a child of the card and stays hidden until deptClick() drops it down under the
    // department box.
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    InstallGridCellHighlight(ListGrd, QColor(0xFF, 0xCF, 0x31));
    ListGrd->hide();

    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(u8(text), this);
        b->setObjectName(QLatin1String(name));
        // In a dialog, push buttons are auto-default, and Enter in a box could press one of them,
        // such as the save or delete button.
        b->setAutoDefault(false);
        return b;
    };
    SaveBtn = button("SaveBtn", "保存");
    DelBtn = button("DelBtn", "删除");
    PrintBtn = button("PrintBtn", "打印");
    CancelBtn = button("CancelBtn", "取消");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {SaveBtn, DelBtn, PrintBtn, CancelBtn})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    // Tab follows the boxes as they stand on the card, top to bottom, then the buttons.
    const QList<QWidget *> order{TicketEdt,     NamesEdt,        ReasonMemo,    MoneyLostEdt, DeptEdt,
                                 RespPersonEdt, PunishEdt,       RectifyMemo,   ReportPersonEdt,
                                 ReportTimeEdt, RemarkMemo,      SaveBtn,       DelBtn,       PrintBtn,
                                 CancelBtn};
    // setTabOrder links two neighbours at a time, so the chain has to be built from the first pair
    // to the last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(560, 470);
    FormCreate();

    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintClick(); });
    // Gives up pending edits without a question. It goes through done() and not reject(), which
    // would ask about them; it also emits no reportsChanged, since nothing was stored.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (ReportQry->isEditing())
            ReportQry->cancel();
        done(Rejected);
    });
    connect(TicketEdt, &widgets::DbEdit::editButtonClicked, this, [this] { ticketClick(); });
    connect(DeptEdt, &widgets::DbEdit::editButtonClicked, this, [this] { deptClick(); });
    // Both person boxes share one handler and differ in the field that receives the name.
    connect(RespPersonEdt, &widgets::DbEdit::editButtonClicked, this,
            [this] { personClick(QStringLiteral("fstrRespPerson")); });
    connect(ReportPersonEdt, &widgets::DbEdit::editButtonClicked, this,
            [this] { personClick(QStringLiteral("fstrReportPerson")); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { deptChosen(); });
}

// Loads one report, or all reports when no is empty. Errors are left to the caller, which shows
// them; callers rely on this to stop before they show or print the card.
void TManu_QualityAccidentReport_DocuFrm::openReport(const QString &no)
{
    const frn::Statement s = no.isEmpty() ? frn::AllReports() : frn::OneReport(no);
    // The card lives on: it follows the program's connection of the moment.
    if (ReportQry->connection() != &CON()) {
        // The open rows belong to the old connection, so the query is closed before it is moved to
        // the new one.
        ReportQry->close();
        ReportQry->setConnection(&CON());
    }
    OpenSQL(*ReportQry, s.sql, s.params);
}

void TManu_QualityAccidentReport_DocuFrm::newReport()
{
    // Rows already open on the current connection are good enough to append to, whichever reports
    // they hold, so they are not loaded again.
    if (!ReportQry->isActive() || ReportQry->connection() != &CON())
        openReport({});
    ReportQry->append();
}

// Returns true only when a row was posted. It also returns false when there was nothing to save,
// so callers that need a stored report test isEditing() first. An error is shown here and the row
// stays open for correction.
bool TManu_QualityAccidentReport_DocuFrm::SaveClick()
{
    if (!ReportQry->isEditing())
        return false;
    try {
        ReportQry->post();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // A post can come back without an exception and still leave the row in edit; that counts as
    // not saved, and the list is not told.
    if (ReportQry->isEditing())
        return false;
    emit reportsChanged();
    return true;
}

void TManu_QualityAccidentReport_DocuFrm::DeleteClick()
{
    // The question stands last in the condition, so it is put to the clerk only when there is a
    // row to delete.
    if (!ReportQry->isActive() || ReportQry->isEmpty() || !AskYesNo(u8("确定删除吗？")))
        return;
    try {
        // A row still being inserted is not in the table yet: dropping it is enough, and there is
        // nothing to delete.
        if (ReportQry->state() == db::DataSet::State::Insert)
            ReportQry->cancel();
        else
            ReportQry->deleteRecord();
    } catch (...) {
        // On failure the card stays open on the report and the list is not told of a change.
        ReportApplicationException(std::current_exception());
        return;
    }
    emit reportsChanged();
    done(Accepted);
}

void TManu_QualityAccidentReport_DocuFrm::PrintClick()
{
    if (!ReportQry->isActive() || ReportQry->isEmpty())
        return;
    // Only a stored report prints: a new or changed one is saved first.
    if (ReportQry->isEditing() && !SaveClick())
        return;
    // Read after the save, so that it is the number of the stored row.
    const QString no = ReportQry->value(QStringLiteral("FRN")).toString().trimmed();
    rpt::Report report;
    report.setBaseFolder(sys::programFolder());
    const QString file = QStringLiteral("FRN.rmf");
    QString error;
    // The template is loaded before the query is narrowed to one report; if it is missing, the
    // card keeps its rows as they were.
    if (!report.loadFromFile(rpt::fixedTemplatePath(sys::programFolder(), file), &error)) {
        ShowErrorBox(u8("报表模板文件不存在：ReportFile\\%1 %2").arg(file, error));
        return;
    }
    try {
        // The report prints the rows of ReportQry, which may hold all reports after newReport().
        // Opening it again for this number leaves one row to print, and the card stays on that row
        // afterwards.
        openReport(no);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    report.addDataSet(QStringLiteral("Master"), ReportQry);
    report.setObjectText(QStringLiteral("RptTitle"), PrintHeading);
    report.setObjectText(QStringLiteral("RptAdd"), u8("地址:") + CompanyAddress);
    const sys::SkinImages &skin = sys::SkinImages::shared();
    // Without a logo the template's picture is left as it stands.
    if (skin.HasLogo)
        report.setObjectPicture(QStringLiteral("titleicon"), skin.LogoBitmap);
    // Marked printed only when it is printed, not when it is only previewed.
    report.onPrint = [no](rpt::Report &) {
        // The number is captured by value and the error is shown here, so a failed mark does not
        // throw into the report code that calls this.
        try {
            frn::MarkPrinted(CON(), no);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    };
    // The preview works on a pointer to the local report. That holds because the report is
    // declared earlier, so it is destroyed later, and because execModal returns only when the
    // preview is closed.
    rpt::TReportPreviewFrm preview(&report);
    preview.setObjectName(QStringLiteral("FrnPreview"));
    preview.setPrinterName(PrinterName1);
    preview.setErrorHandler([](const QString &t) { ShowErrorBox(t); });
    DialogService::current().execModal(&preview);
    try {
        // Printing may have set the print mark in the table behind the query's back; the refresh
        // brings it into the card. It runs after a mere preview too.
        ReportQry->refresh();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    emit reportsChanged();
}

// Makes the row ready to take a picked value: an empty query gets a new row, a row at rest goes
// into edit, and one already in edit is left alone so its typed values survive. False means that
// no query is open and the pick must not go on.
bool TManu_QualityAccidentReport_DocuFrm::editForPick()
{
    if (!ReportQry->isActive())
        return false;
    if (ReportQry->isEmpty())
        ReportQry->append();
    else if (!ReportQry->isEditing())
        ReportQry->edit();
    return true;
}

void TManu_QualityAccidentReport_DocuFrm::ticketClick()
{
    // Comes before the picker opens, so the card is in edit even when the clerk picks nothing.
    if (!editForPick())
        return;
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_WorkingBillsFrm")));
    if (!picker)
        return;
    // The kept picker lists every ticket, newest first, for this pick only.
    const QString sql = picker->PickerSQL;
    // Kept together with the statement: the two belong to each other and both are put back after
    // the pick.
    const QVariantMap params = picker->PickerParams;
    picker->PickerSQL = frn::TicketsSql();
    picker->PickerParams.clear();
    db::DataSet *p = PickRegistered(QStringLiteral("TChoice_WorkingBillsFrm"));
    // Both values are copied while the picked row is still at hand, before the picker gets its own
    // statement back. A null p means that nothing was picked.
    const QVariant ticket = p ? p->value(QStringLiteral("GZD")) : QVariant();
    const QVariant name = p ? p->value(QStringLiteral("fstrProductName")) : QVariant();
    // Other users of this kept window expect its own list, so it is put back whether or not a
    // ticket was picked.
    picker->PickerSQL = sql;
    picker->PickerParams = params;
    if (p) {
        ReportQry->setValue(QStringLiteral("fstrTechnicBillNo"), ticket.toString().trimmed());
        ReportQry->setValue(QStringLiteral("fstrNames"), name);
        // The picked ticket replaces whatever was typed in the box before the pick.
        TicketEdt->reload();
    }
}

void TManu_QualityAccidentReport_DocuFrm::deptClick()
{
    // Columns and rows of the last drop-down are removed first, so the grid is built anew from the
    // statement below.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    try {
        // The grid is a child of the card, hence the box's corner is mapped into the card's
        // coordinates.
        ShowDropDownGrid(kDeptTag, ListGrd, frn::DepartmentsSql(), DeptEdt->text(), DeptEdt->mapTo(this, QPoint(0, 0)),
                         DeptEdt->width(), false);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_QualityAccidentReport_DocuFrm::deptChosen()
{
    db::DataSet *rows = ListGrd->dataSet();
    // Hidden before the checks, so that a press closes the drop-down even when no value can be
    // taken from it.
    ListGrd->hide();
    // editForPick() stands last because it changes the row's state: a press that yields no
    // department must not put the report into edit.
    if (!rows || !rows->isActive() || rows->isEmpty() || DropDownTag(ListGrd) != kDeptTag || !editForPick())
        return;
    // Takes the first column of the statement in deptClick(); whoever changes that statement has
    // to keep the department there.
    ReportQry->setValue(QStringLiteral("fstrRespDept"), rows->field(0)->value());
}

void TManu_QualityAccidentReport_DocuFrm::personClick(const QString &field)
{
    if (!editForPick())
        return;
    // Without a pick the field keeps its value.
    if (db::DataSet *p = PickRegistered(QStringLiteral("TChoice_StaffFrm")))
        ReportQry->setValue(field, p->value(QStringLiteral("fstrClerkName")));
}

void TManu_QualityAccidentReport_DocuFrm::reject()
{
    // Esc and the caption bar's close: pending edits are asked about first.
    if (ReportQry->isEditing()) {
        const int answer = AskYesNoCancel(u8("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel)
            return;
        if (answer == AnswerYes) {
            // A save that fails keeps the card open, so the typed data is not lost.
            if (!SaveClick())
                return;
        } else {
            ReportQry->cancel();
        }
    }
    // Emitted even when nothing was edited, so the list reloads after any close that gets this
    // far.
    emit reportsChanged();
    TVazozodarir_FormatAllBillEdtFrm::reject();
}

void TManu_QualityAccidentReport_DocuFrm::closeEvent(QCloseEvent *event)
{
    // The close is refused for now and handed to reject(), which asks and then closes the card
    // itself. By that time the row is no longer in edit, so the question is not put twice.
    if (ReportQry->isEditing()) {
        event->ignore();
        reject();
        return;
    }
    emit reportsChanged();
    TVazozodarir_FormatAllBillEdtFrm::closeEvent(event);
}

// ---------------------------------------------------------------- the list

TManu_QualityFaultReport_ListFrm::TManu_QualityFaultReport_ListFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_QualityFaultReport_ListFrm"));
    setWindowTitle(u8("质量故障报告"));
    // The list is freed on closing, unlike the card. Its connection to the card's signal ends with
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    // The order matters: PICARR has to stay at index 1, because the press handler below opens the
    // report from the button in that column.
    const struct
    {
        const char *field, *title;
        int width;
    } cols[] = {{"ROWNO", "*", 30},
                {"PICARR", "", 18},
                {"FRN", "单号", 70},
                {"fstrTechnicBillNo", "工单号", 100},
                {"fstrNames", "产品名称", 120},
                {"fstrFaultReason", "事故经过", 160},
                {"fdblMoneyLost", "损失金额", 80},
                {"fstrRespDept", "责任部门", 90},
                {"fstrRespPerson", "责任人", 70},
                {"fstrPunish", "奖罚", 80},
                {"fstrRectify", "纠正", 140},
                {"fstrReportPerson", "报告人", 70},
                {"fdatReportTime", "报告时间", 80},
                {"fstrRemark", "备注", 120},
                {"fstrMakePerson", "制单人", 60},
                {"fdatMakeDate", "制单日期", 80},
                {"fstrCheckPerson", "审核人", 60},
                {"fdatCheckDate", "审核日期", 80},
                {"fbitPrint", "打印标志", 60}};
    for (const auto &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), u8(c.title), c.width);
    // columnByField finds a column by its field, so the formats can be set only after the loop has
    // added the columns.
    DBGridEh1->columnByField(QStringLiteral("fdblMoneyLost"))->setDisplayFormat(QStringLiteral("0.00"));
    for (const char *f : {"fdatReportTime", "fdatMakeDate", "fdatCheckDate"})
        DBGridEh1->columnByField(QLatin1String(f))->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    FilterSource = QStringLiteral("Scgl_FaultReport");
    // The bottom bar's first button adds a report, the second shows the table again.
    sbtn_print->setText(u8("增加"));
    CanCBtn->setText(u8("刷新"));
    // The two actions come from the base window with handlers of their own. These are dropped
    // before the new ones are connected; otherwise one click would run both the old and the new
    // duty.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    disconnect(actExit, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { AddClick(); });
    connect(actExit, &QAction::triggered, this, [this] { RefreshClick(); });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this] { OpenCurrent(); });
    // A press elsewhere only selects; the position is tested so that just the button part of
    // column 1 opens the card.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &pos) {
        if (column == 1 && IsXInColumnButton(*DBGridEh1, 1, pos.x()))
            OpenCurrent();
    });
    resize(960, 520);
    FormCreate();
}

void TManu_QualityFaultReport_ListFrm::onFormShow()
{
    RefreshClick();
}

// Also runs as the slot of the card's reportsChanged. Errors are caught here, so a failed reload
// does not break off the save or deletion that sent the signal.
void TManu_QualityFaultReport_ListFrm::RefreshClick()
{
    db::Query *q = listQuery();
    try {
        if (!q->connection())
            q->setConnection(&CON());
        const frn::Statement s = frn::AllReports();
        OpenSQL(*q, s.sql, s.params);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_QualityFaultReport_ListFrm::AddClick()
{
    TManu_QualityAccidentReport_DocuFrm *card = production::AccidentReportCard();
    // The card outlives each opening, so a plain connect would add one more reload with every
    // call. Qt::UniqueConnection refuses the duplicate; it works with a member function as the
    // slot, not with a lambda.
    connect(card, &TManu_QualityAccidentReport_DocuFrm::reportsChanged, this, &TManu_QualityFaultReport_ListFrm::RefreshClick,
            Qt::UniqueConnection);
    try {
        // The row is appended before the card is shown; if that fails, the card does not open.
        card->newReport();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    // The guarded pointer turns null should the card be destroyed while it is open, so no dangling
    // pointer is left.
    QPointer<TManu_QualityAccidentReport_DocuFrm> form(card);
    ShowFormModal(form);
}

void TManu_QualityFaultReport_ListFrm::OpenCurrent()
{
    db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    TManu_QualityAccidentReport_DocuFrm *card = production::AccidentReportCard();
    connect(card, &TManu_QualityAccidentReport_DocuFrm::reportsChanged, this, &TManu_QualityFaultReport_ListFrm::RefreshClick,
            Qt::UniqueConnection);
    try {
        // The number is handed over before the card opens, because the card's signal reloads this
        // list while it is still open and may move the current row.
        card->openReport(q->value(QStringLiteral("FRN")).toString());
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    QPointer<TManu_QualityAccidentReport_DocuFrm> form(card);
    ShowFormModal(form);
}

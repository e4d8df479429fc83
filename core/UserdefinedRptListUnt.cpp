/*
 * Shows a user-defined report in a grid window and asks for its parameters in a dialog. Opening
 * puts the report's id into the window; showing it loads the definition, checks the object's name
 * against the catalogue, builds a call and passes it to run(), which fills the grid. Refresh
 * repeats the last call that succeeded, while the filter builds a new one, from the list filter
 * for a view or from the values stored by the parameter dialog for a function. Column visibility
 * travels through a mask shared by the window class, and widths are written back on closing. The
 * end of the code builds the menu items that lead here.
 */
#include "core/UserdefinedRptListUnt.h"
#include "core/Choice_UserdefinedRptUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/FormatSelFrm.h"
#include "core/GridOutput.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Refusal.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace userreports;

// One value for the whole class, not per window: onFormShow() and filter() fill it from the
// definition, and applyMask() and refresh() read it.
QString TVazozodarir_UserdefinedRptListFrm::SharedMask;

namespace {
// The same name serves as data set field and as grid column, so the lookups by field name below
// depend on both using this constant.
const QString ValueField = QStringLiteral("fstr1");
// Searched with contains(), as is the next list, so the callers first make sure the caption is not
// empty: an empty text is contained in every string.
const QString StaffCaptions = QStringLiteral("&#制单人员,审核人员,采购人员,销售人员,员工姓名");
// Decides where the plus button appears. Each caption that pickValue() answers with a picker has
// to be listed here too, or its row would offer no button unless it is a date.
const QString ButtonCaptions = QStringLiteral("&#制单人员,员工姓名,客户名称,加工单位名称,物料编号,物料名称,审核人员,供应商名称,采购人员,销售人员");

QString todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// ---- parameter dialog ----

TSyst_Filter_ListRepByProcFrm::TSyst_Filter_ListRepByProcFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_Filter_ListRepByProcFrm"));
    setWindowTitle(QStringLiteral("筛选"));
    SetBillFormatQry = new db::DataSet(this);
    SetBillFormatQry->setObjectName(QStringLiteral("SetBillFormatQry"));
    // The order of these five fields is the order in which Load() passes its values to
    // appendRecord().
    SetBillFormatQry->addField(QStringLiteral("ID"), QMetaType::Int);
    SetBillFormatQry->addField(QStringLiteral("RowNo"), QMetaType::Int);
    SetBillFormatQry->addField(QStringLiteral("fstrPROC_Caption"), QMetaType::QString);
    SetBillFormatQry->addField(ValueField, QMetaType::QString);
    SetBillFormatQry->addField(QStringLiteral("fstrPROC_Type"), QMetaType::QString);
    SetBillFormatQry->open();
    SetDbGrid = new widgets::DataGrid(this);
    SetDbGrid->setObjectName(QStringLiteral("SetDbGrid"));
    SetDbGrid->setDataSet(SetBillFormatQry);
    // The rows mirror the function's parameters, so the user may change values but neither add nor
    // remove rows.
    SetDbGrid->setAllowAppend(false);
    SetDbGrid->setAllowInsert(false);
    SetDbGrid->setAllowDelete(false);
    widgets::GridColumn *no = SetDbGrid->addColumn(QStringLiteral("RowNo"), QStringLiteral("#"), 21);
    no->setReadOnly(true);
    no->setColor(ColorFromBgr(0xEBF3F5));
    SetDbGrid->addColumn(QStringLiteral("fstrPROC_Caption"), QStringLiteral("名称"), 110)->setReadOnly(true);
    widgets::GridColumn *value = SetDbGrid->addColumn(ValueField, QStringLiteral("值"), 130);
    value->setColor(Qt::white);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    value->addEditButton(plus);
    SetDbGrid->setAlwaysShowEditor(true);
    SetDbGrid->setEnterMovesToNextCell(true);
    // Enter after a value lands in the next row's value, past the number and name that take no
    // typing, so the next value typed is kept.
    SetDbGrid->setTabToEditableCells(true);
    SetDbGrid->setSelectedCellColor(ColorFromBgr(0xDEEBEF));

    BottomShp = new QFrame(this);
    BottomShp->setObjectName(QStringLiteral("BottomShp"));
    // Without this a child widget does not paint its own palette background, and the red that
    // refuse() sets would not show.
    BottomShp->setAutoFillBackground(true);
    NoticeLbl = new QLabel(BottomShp);
    NoticeLbl->setObjectName(QStringLiteral("NoticeLbl"));
    auto *strip = new QHBoxLayout(BottomShp);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->addWidget(NoticeLbl);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A push button in a dialog is otherwise an automatic default and would take the Enter key,
    // which here moves on through the grid.
    BitBtn1->setAutoDefault(false);
    // A second OK button lies under the grid in the layout; only BitBtn1's click reaches the user.
    BitBtn2 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->hide();
    SpeedButton1 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(SetDbGrid, 1);
    lay->addWidget(BottomShp);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addWidget(SpeedButton1);
    lay->addLayout(row);
    resize(313, 261);

    // A refused value is not stored; a stored one is kept for the next filter at once.
    SetBillFormatQry->on(db::DataSet::Event::BeforePost, [this](db::DataSet &ds) {
        // The type word is read from the row itself, so each value is checked against its own
        // parameter's type.
        const QString refusal = ValueRefusal(ds.value(QStringLiteral("fstrPROC_Type")).toString(), ds.value(ValueField).toString());
        if (!refusal.isEmpty()) {
            refuse(refusal);
            // The clerk stays in the refused value, its editor open again to be typed over.
            QMetaObject::invokeMethod(
                SetDbGrid,
                [this] {
                    if (!SetDbGrid->isEditorOpen())
                        SetDbGrid->openEditor();
                },
                Qt::QueuedConnection);
            // Leaves the handler by exception, which abandons the post: the row stays in edit and
            // the AfterPost handler below does not store the value. The editor is reopened by a
            // queued call because it must wait until this has unwound.
            throw db::Abort{};
        }
    });
    // Runs for each posted row, so values already posted stay stored even when the dialog is then
    // cancelled.
    SetBillFormatQry->on(db::DataSet::Event::AfterPost, [](db::DataSet &ds) {
        StoreValue(CON(), ds.value(QStringLiteral("ID")).toInt(), ds.value(ValueField).toString());
    });
    // The button follows the row once the grid has settled on it (a click is not disturbed).
    connect(SetBillFormatQry, &db::DataSet::currentChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { updateValueButton(); }, Qt::QueuedConnection);
    });
    connect(SetDbGrid, &widgets::DataGrid::keyReleased, this, [this] { checkTyped(); });
    connect(SetDbGrid, &widgets::DataGrid::editButtonClicked, this, [this] { pickValue(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirm(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

// Replaces the rows with the stored parameter rows of the report and remembers the id, because
// onFormShow() loads again with it. The grid's controls are off while the rows change, and the
// grid is then brought back to the first row.
void TSyst_Filter_ListRepByProcFrm::Load(int reportId)
{
    m_reportId = reportId;
    // An editor left open on a row of the previous rows would write into the new ones.
    SetDbGrid->closeEditor();
    SetBillFormatQry->disableControls();
    SetBillFormatQry->close();
    SetBillFormatQry->open();
    int n = 0;
    for (const ParamRow &r : ParameterRows(CON(), reportId))
        SetBillFormatQry->appendRecord({r.rowId, ++n, r.caption, r.value, r.typeWord});
    SetBillFormatQry->first();
    SetBillFormatQry->enableControls();
    SetDbGrid->syncCurrentRow();
}

// Clears what an earlier refusal left, both text and red strip, then reads the rows afresh and
// puts the cursor where typing starts.
void TSyst_Filter_ListRepByProcFrm::onFormShow()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(0xCEDFDE));
    setPalette(p);
    NoticeLbl->clear();
    QPalette s = BottomShp->palette();
    s.setColor(QPalette::Window, palette().color(QPalette::Button));
    BottomShp->setPalette(s);
    Load(m_reportId);
    updateValueButton();
    SetDbGrid->setFocus();
    // Columns count from 0 in the order they were added: number, name, value.
    SetDbGrid->setCurrentColumn(2);
}

// Reports a refusal in the strip under the grid with a beep instead of a message box, so the focus
// stays in the cell being typed.
void TSyst_Filter_ListRepByProcFrm::refuse(const QString &message)
{
    NoticeLbl->setText(message);
    QPalette s = BottomShp->palette();
    s.setColor(QPalette::Window, Qt::red);
    BottomShp->setPalette(s);
    QApplication::beep();
}

// Checks the text still in the editor after each key release, before anything is posted. It only
// warns; the BeforePost handler makes the same check again and is what stops a value. An empty
// editor returns early and leaves the notice as it stands.
void TSyst_Filter_ListRepByProcFrm::checkTyped()
{
    widgets::GridColumn *c = SetDbGrid->column(SetDbGrid->currentColumn());
    if (!c || c->fieldName().compare(ValueField, Qt::CaseInsensitive) != 0 || !SetDbGrid->isEditorOpen()
        || SetDbGrid->editorText().isEmpty() || SetBillFormatQry->isEmpty())
        return;
    const QString refusal = ValueRefusal(SetBillFormatQry->value(QStringLiteral("fstrPROC_Type")).toString(), SetDbGrid->editorText());
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // A text that reads again takes the notice away.
    NoticeLbl->clear();
    QPalette s = BottomShp->palette();
    s.setColor(QPalette::Window, palette().color(QPalette::Button));
    BottomShp->setPalette(s);
}

// Shows the plus button for a date parameter or a caption that has a picker, and hides it
// elsewhere. The column has one set of buttons for all its rows, so this has to run again whenever
// the current row changes.
void TSyst_Filter_ListRepByProcFrm::updateValueButton()
{
    widgets::GridColumn *c = SetDbGrid->columnByField(ValueField);
    if (!c || SetBillFormatQry->isEmpty())
        return;
    const QString caption = SetBillFormatQry->value(QStringLiteral("fstrPROC_Caption")).toString().trimmed();
    const bool shown = SetBillFormatQry->value(QStringLiteral("fstrPROC_Type")).toString() == QLatin1String("ftdatetime")
                       || (!caption.isEmpty() && ButtonCaptions.contains(caption));
    // This is a copy, so the changed flag takes effect only through setEditButtons(), which is
    // called only when the state really differs.
    QList<widgets::EditButton> buttons = c->editButtons();
    if (!buttons.isEmpty() && buttons[0].visible != shown) {
        buttons[0].visible = shown;
        c->setEditButtons(buttons);
    }
}

// Fills the current value from a picker chosen by the row's caption, or from the date dialog. The
// caption is tried first, so a date parameter captioned 客户名称 would still open the customer picker.
// Leaving either window without a choice returns with the value unchanged.
void TSyst_Filter_ListRepByProcFrm::pickValue()
{
    if (SetBillFormatQry->isEmpty())
        return;
    const QString caption = SetBillFormatQry->value(QStringLiteral("fstrPROC_Caption")).toString().trimmed();
    const QString type = SetBillFormatQry->value(QStringLiteral("fstrPROC_Type")).toString();
    struct Pick
    {
        // The registered name of the picker window and the field to take from the chosen row; a
        // null picker means that no caption matched.
        const char *picker, *field;
    } pick{nullptr, nullptr};
    if (caption == QStringLiteral("客户名称"))
        pick = {"TChoice_CustomerFrm", "fstrcustomerName"};
    else if (caption == QStringLiteral("供应商名称") || caption == QStringLiteral("加工单位名称"))
        pick = {"TChoice_SupplyFrm", "fstrSupplyName"};
    else if (caption == QStringLiteral("物料名称"))
        pick = {"TChoice_SelProductFrm", "fstrProductName"};
    else if (caption == QStringLiteral("物料编号"))
        pick = {"TChoice_SelProductFrm", "fstrProductID"};
    else if (!caption.isEmpty() && StaffCaptions.contains(caption))
        pick = {"TChoice_StaffFrm", "fstrclerkName"};
    // Closed before the value is set, so that text left in the editor cannot be written over the
    // picked one.
    SetDbGrid->closeEditor();
    if (pick.picker) {
        const db::DataSet *row = PickRegistered(QLatin1String(pick.picker));
        if (!row)
            return;
        const QString value = row->value(QLatin1String(pick.field)).toString().trimmed();
        SetBillFormatQry->edit();
        SetBillFormatQry->setValue(ValueField, value);
        // Posting sends the picked value through the same check and storing as a typed one.
        SetBillFormatQry->post();
    } else if (type == QLatin1String("ftdatetime")) {
        auto *dates = qobject_cast<TSyst_SelDateFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_SelDateFrm")));
        if (!dates || DialogService::current().execModal(dates) != QDialog::Accepted)
            return;
        SetBillFormatQry->edit();
        // The date is set without a post, so the row stays in edit, and confirm() posts it if
        // nothing has done so before.
        SetBillFormatQry->setValue(ValueField, dates->date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    SetDbGrid->openEditor();
}

void TSyst_Filter_ListRepByProcFrm::confirm()
{
    // Closing the editor first brings the text being typed into the row, so the post below covers
    // the last value as well. If that post is refused the dialog stays open; with no row in edit
    // it is accepted directly.
    SetDbGrid->closeEditor();
    if (SetBillFormatQry->isEditing() && !SetBillFormatQry->post())
        return;
    done(Accepted);
}

// ---- report window ----

TVazozodarir_UserdefinedRptListFrm::TVazozodarir_UserdefinedRptListFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("TVazozodarir_UserdefinedRptListFrm"));
    setWindowTitle(QStringLiteral("自定义报表"));
    HeadingLbl = new QLabel(Panel2);
    HeadingLbl->setObjectName(QStringLiteral("HeadingLbl"));
    QFont f = HeadingLbl->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    HeadingLbl->setFont(f);
    // The heading goes above the panel's existing content, held in the centre by a stretch on
    // either side.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        auto *heading = new QHBoxLayout;
        heading->addStretch(1);
        heading->addWidget(HeadingLbl);
        heading->addStretch(1);
        box->insertLayout(0, heading);
    }
    // The commands differ from the list base's: the report's own statements.
    for (QAction *a : {actRefresh, actSearch, actSet, actPrint, actOut})
        disconnect(a, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] { refresh(); });
    connect(actSearch, &QAction::triggered, this, [this] { filter(); });
    connect(actSet, &QAction::triggered, this, [this] { settings(); });
    connect(actPrint, &QAction::triggered, this, [this] { print(); });
    connect(actOut, &QAction::triggered, this, [this] { exportGrid(); });
    // A single border: the report keeps its size, so no maximise button and no resizing edge.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    FormCreate();
    setFixedSize(900, 580);
}

// Runs a call into the grid's data set and returns whether it succeeded. For a user limited to
// some customers the data set is first opened with the columns probe, and its field names then
// decide how the call is narrowed. Columns are rebuilt only when the field names differ from those
// before the run, so an ordinary refresh keeps the widths and visibility the user has set.
bool TVazozodarir_UserdefinedRptListFrm::run(const Call &call)
{
    // Must be read before the probe below, which replaces the data set's fields.
    const QStringList before = DataSource1->isActive() ? DataSource1->fieldNames() : QStringList();
    try {
        // A local filter left over from the previous rows would otherwise hide some of the new
        // ones.
        DataSource1->setFiltered(false);
        // For a user who sees only some customers, the columns (read without rows) tell whether
        // the rows name customers; the report then runs once, narrowed to his customers.
        const Call probe = ColumnsProbe(call);
        bool probed = false;
        if (!probe.sql.isEmpty()) {
            try {
                OpenSQL(*DataSource1, probe.sql, probe.params);
                probed = true;
            } catch (const db::DbError &) {
                // A statement that cannot stand as a subquery runs as it is, as before.
            }
        }
        const Call visible = probed ? VisibleCustomersCall(call, DataSource1->fieldNames()) : call;
        OpenSQL(*DataSource1, visible.sql, visible.params);
    } catch (const db::DbError &e) {
        // A function that refuses its values: the message, the window stays open.
        ShowErrorBox(db::RefusalText(e.message()));
        return false;
    }
    // Keeps the call as it was passed in, not the narrowed one, so that refresh() goes through the
    // narrowing again. A failed run returns earlier and leaves the last good call in place.
    m_call = call;
    if (DataSource1->fieldNames() != before || DBGridEh1->columnCount() == 0) {
        DBGridEh1->clearColumns();
        DBGridEh1->addFieldColumns();
        // A yes/no column shows a tick, as the system's own lists do, not the server's word.
        for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
            widgets::GridColumn *c = DBGridEh1->column(i);
            const db::Field *f = DataSource1->findField(c->fieldName());
            if (f && f->type() == QMetaType::Bool)
                c->setCheckBoxes(true);
        }
    }
    listform::ApplyDateFormats(*DBGridEh1);
    return true;
}

// Applies the shared mask by column position and, if asked, the stored widths. With the mask "101"
// and five columns, column 0 and column 2 are shown, column 1 is hidden, and columns 3 and 4 stay
// as they are.
void TVazozodarir_UserdefinedRptListFrm::applyMask(bool widthsToo)
{
    // The stored lists cover the columns that existed when they were written; later columns
    // keep their own visibility and width.
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        if (i < SharedMask.size())
            c->setVisible(SharedMask.at(i) != u'0');
        if (widthsToo && i < m_def.widths.size()) {
            bool ok = false;
            const int w = m_def.widths.at(i).trimmed().toInt(&ok);
            // An entry that is empty, not a number or not above zero is skipped, so it cannot
            // collapse a column.
            if (ok && w > 0)
                c->setWidth(w);
        }
    }
}

// Opens the report named by ReportId, which therefore has to be set before the window is shown. A
// missing definition or an unknown object name ends it early, with the grid left unfilled.
void TVazozodarir_UserdefinedRptListFrm::onFormShow()
{
    // Centred on the screen it opens on, whatever the list base did with its place.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    db::Connection &con = CON();
    // Puts the id back to 0, which filter(), settings() and closeEvent() take to mean that no
    // report is loaded.
    m_def = {};
    if (!LoadDefinition(con, ReportId.toInt(), m_def))
        return;
    HeadingLbl->setText(m_def.caption);
    SharedMask = m_def.mask;
    // The name is run only as the catalogue of the reporting schema knows it.
    const QString name = CatalogueName(con, m_def.sqlName, m_def.isView);
    if (name.isEmpty()) {
        ShowMsg(BadSqlNameMsg);
        return;
    }
    // From here on the catalogue's spelling replaces the stored one, so filter() can build its
    // function call later without another lookup.
    m_def.sqlName = name;
    Call call;
    if (m_def.isView) {
        call = ViewCall(name);
        FilterSource = QualifiedName(name);
        // Always true, so that filter() can append a further condition with " and " without asking
        // whether one is already there.
        FilterCondition = QStringLiteral("1=1");
    } else {
        // On opening nobody has been asked for values yet, so they come from the rules; filter()
        // uses the last entered values instead.
        call = FunctionCall(con, name, ParameterRows(con, m_def.id), ValueSource::Rules);
    }
    ListSQL = call.sql;
    ListParams = call.params;
    if (run(call))
        applyMask(true);
}

// Runs the last successful call again with the same values. Only the mask is applied afterwards,
// as stored widths would undo what the user has dragged since opening.
void TVazozodarir_UserdefinedRptListFrm::refresh()
{
    if (m_call.sql.isEmpty())
        return;
    if (run(m_call) && !SharedMask.isEmpty())
        applyMask(false);
}

// Narrows the report in one of two ways. A view goes through the general list filter, with the
// customer condition added to its own; a function gets the parameter dialog and is run again with
// the entered values. Cancelling the dialog changes nothing in the grid.
void TVazozodarir_UserdefinedRptListFrm::filter()
{
    if (m_def.id == 0)
        return;
    if (m_def.isView) {
        QVariantMap params;
        const QString visible = VisibleCustomersCondition(DataSource1->isActive() ? DataSource1->fieldNames() : QStringList(),
                                                          QString(), params);
        const ListFilterResult r = RunListFilter(
            *DBGridEh1, FilterSource, visible.isEmpty() ? FilterCondition : FilterCondition + QStringLiteral(" and ") + visible,
            false, params);
        if (r.opened)
            m_call = {r.sql, r.params};
        listform::ApplyDateFormats(*DBGridEh1);
        return;
    }
    std::unique_ptr<TSyst_Filter_ListRepByProcFrm> dialog(new TSyst_Filter_ListRepByProcFrm(this));
    dialog->Load(m_def.id);
    if (DialogService::current().execModal(dialog.get()) != QDialog::Accepted)
        return;
    db::Connection &con = CON();
    // The dialog hands nothing back directly: it stored each value as it was posted, so the
    // parameter rows are read again here.
    if (!run(FunctionCall(con, m_def.sqlName, ParameterRows(con, m_def.id), ValueSource::LastValues)))
        return;
    // settings() writes a new mask to the database only, so the definition is read again before
    // its mask and widths are applied.
    Definition again;
    if (LoadDefinition(con, m_def.id, again)) {
        m_def.mask = again.mask;
        m_def.widths = again.widths;
        SharedMask = again.mask;
    }
    applyMask(true);
}

// Lets the user choose the columns and stores the result as one character per column in grid
// order: three columns with the middle one hidden give "101". A grid without columns gives an
// empty mask, which is not stored.
void TVazozodarir_UserdefinedRptListFrm::settings()
{
    if (!RunColumnSettings(*DBGridEh1, true))
        return;
    QString mask;
    for (int i = 0; i < DBGridEh1->columnCount(); ++i)
        mask += DBGridEh1->column(i)->isVisible() ? u'1' : u'0';
    if (!mask.isEmpty() && m_def.id != 0)
        StoreMask(CON(), m_def.id, mask);
}

// Prints under the report's own caption, which is also part of the descriptive text together with
// today's date. Whether the user may print is worked out from PrintRight and passed along.
bool TVazozodarir_UserdefinedRptListFrm::print()
{
    const QString name = HeadingLbl->text();
    return ListPrintGrid(*DBGridEh1, listform::ListPrintSetup(name, QString()),
                         QStringLiteral("打印") + name + QStringLiteral(" 打印日期：") + todayText(),
                         listform::HasListPrintRight(PrintRight));
}

bool TVazozodarir_UserdefinedRptListFrm::exportGrid()
{
    // Exporting depends on the same right as printing.
    return ListExportGrid(*DBGridEh1, QStringLiteral("导出") + windowTitle() + QStringLiteral("日期：") + todayText(),
                          listform::HasListPrintRight(PrintRight));
}

// Stores the current widths in column order, each followed by a comma, so widths of 80 and 120
// become "80,120,". Without a loaded report or any columns nothing is written, so a report that
// failed to open keeps its earlier widths.
void TVazozodarir_UserdefinedRptListFrm::closeEvent(QCloseEvent *event)
{
    if (m_def.id != 0 && DBGridEh1->columnCount() > 0) {
        QString widths;
        for (int i = 0; i < DBGridEh1->columnCount(); ++i)
            widths += QString::number(DBGridEh1->column(i)->width()) + u',';
        StoreWidths(CON(), m_def.id, widths);
    }
    // No layout file: the report keeps its mask and widths in its definition.
    QWidget::closeEvent(event);
}

// ---- opening ----

QString UserReportItemName(int id)
{
    // Id 12 gives "Custom12P". UserReportIdOfItem() reads the number back by position, so the two
    // have to change together.
    return QStringLiteral("Custom%1P").arg(id);
}

// Takes the digits between the six letters of "Custom" and the first P. In "Custom12P" the P is at
// index 8, so two characters from index 6 are read and give 12. A name too short, without a P, or
// with something other than a number there gives 0, which callers treat as not being a report
// item.
int UserReportIdOfItem(const QString &itemName)
{
    const int p = itemName.indexOf(u'P');
    if (itemName.size() < 7 || p < 7)
        return 0;
    bool ok = false;
    const int id = itemName.mid(6, p - 6).toInt(&ok);
    return ok ? id : 0;
}

int OpenUserReport(int id)
{
    // Empties itself when the window is destroyed, which happens on closing, so the next call
    // creates a new window; while one still exists it is used again.
    static QPointer<QWidget> window;
    if (!window) {
        auto *w = new TVazozodarir_UserdefinedRptListFrm();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        window = w;
    }
    // Set before the window is shown, because onFormShow() reads the id to decide which report to
    // load.
    if (auto *w = qobject_cast<TVazozodarir_UserdefinedRptListFrm *>(window.data()))
        w->ReportId = QString::number(id);
    return ShowFormModal([] { return static_cast<QWidget *>(new TVazozodarir_UserdefinedRptListFrm()); }, window);
}

// Removes the report items of an earlier call, recognised by their object names, and adds the
// current ones after whatever else the menu holds. The removal comes first, so without an open
// connection the menu keeps no report items.
void RebuildUserReportMenu(QMenu *menu, QAction *editorItem)
{
    for (QAction *a : menu->actions())
        if (a != editorItem && UserReportIdOfItem(a->objectName()) > 0) {
            menu->removeAction(a);
            // Deleted later, not at once, so the action outlives any signal of its own that may
            // still be running.
            a->deleteLater();
        }
    db::Connection *con = CommonConnection();
    if (!con || !con->isOpen())
        return;
    QList<QPair<int, QString>> reports;
    try {
        reports = ReportMenu(*con);
    } catch (const db::DbError &) {
        return; // a database without the report tables offers the editor item only
    }
    for (const auto &[id, caption] : reports) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(UserReportItemName(id));
        // The handler holds a copy of the name, not the action, and works the id out of it when
        // the item is clicked. With the menu as context, the connection ends when the menu is
        // destroyed.
        QObject::connect(a, &QAction::triggered, menu, [name = a->objectName()] { OpenUserReport(UserReportIdOfItem(name)); });
    }
}

// Makes the report editor known under its name, with a function that creates it when it is asked
// for. The report window is not registered here; it is opened through OpenUserReport().
void RegisterUserReportWindows()
{
    RegisterWindow(QStringLiteral("TChoice_UserdefinedRptFrm"), WindowKind::Edit, [] { return new TChoice_UserdefinedRptFrm; });
}

/*
 * Maintains the report list kept in Custom_Query through an editor with a floating edit panel, a
 * picker of database object names and a grid of a function's parameters. The panel's controls are
 * bound to the same dataset as the list, so adding or renaming puts a row of Report_ADO into edit,
 * and the handlers registered on that dataset check the row when it is posted. A picked name is
 * written into that row; parameters are loaded by the row's ID, so an open edit is posted first.
 * Starting an edit disables the list, and a successful post, a cancel or hidePanel enables it
 * again.
 */
#include "core/Choice_UserdefinedRptUnt.h"
#include "core/Choice_UserdefinedRpt_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/UserReports_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace userreports;

namespace {
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter pressed in a field could click one of
    // them.
    b->setAutoDefault(false);
    return b;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint = {})
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Whole rows are selected because both lists are used by row: the picker returns the current one
// and the editor acts on it.
void readOnlyGrid(widgets::DataGrid *g, unsigned bgr)
{
    g->setReadOnly(true);
    g->setRowSelect(true);
    g->setColor(ColorFromBgr(bgr));
    g->setSelectedCellColor(SelectedCellColor);
    g->setIndicatorVisible(false);
}
} // namespace

// ---- name picker ----

TChoice_SQLScriptFrm::TChoice_SQLScriptFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_SQLScriptFrm"));
    setWindowTitle(QStringLiteral("请选择"));
    // A plain dataset with a declared field, not a query: onFormShow fills it with the names
    // ReportObjects returns.
    SQLQry = new db::DataSet(this);
    SQLQry->setObjectName(QStringLiteral("SQLQry"));
    SQLQry->addField(QStringLiteral("name"), QMetaType::QString);
    SQLQry->open();
    SQLGrd = new widgets::DataGrid(this);
    SQLGrd->setObjectName(QStringLiteral("SQLGrd"));
    SQLGrd->setDataSet(SQLQry);
    SQLGrd->addColumn(QStringLiteral("name"), QStringLiteral("视图名"), 220);
    readOnlyGrid(SQLGrd, 0xDEEBEF);
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(SQLGrd, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(CancelBtn);
    lay->addLayout(row);
    resize(280, 320);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(SQLGrd, &widgets::DataGrid::cellDoubleClicked, this, [this] { done(Accepted); });
}

// Reads the dataset's current row, so it still answers after the dialog has closed. Without rows
// it is empty, which pickName treats like a cancel.
QString TChoice_SQLScriptFrm::chosen() const
{
    return SQLQry->isEmpty() ? QString() : SQLQry->value(QStringLiteral("name")).toString();
}

void TChoice_SQLScriptFrm::onFormShow()
{
    // pickName reuses one dialog for both kinds of object, so the title is set at each show.
    SQLGrd->column(0)->setTitle(Views ? QStringLiteral("视图名") : QStringLiteral("存储过程名"));
    SQLQry->disableControls();
    // Closing and reopening drops the names of the previous show; otherwise views and functions
    // would pile up in one list.
    SQLQry->close();
    SQLQry->open();
    // Without a connection the list stays empty.
    if (db::Connection *con = CommonConnection())
        for (const QString &name : ReportObjects(*con, Views))
            SQLQry->appendRecord({name});
    // Appending leaves the last name current; the user should start at the first.
    SQLQry->first();
    SQLQry->enableControls();
    SQLGrd->setFocus();
}

// ---- parameters of a function report ----

TChoice_ProcScriptFrm::TChoice_ProcScriptFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_ProcScriptFrm"));
    setWindowTitle(QStringLiteral("请输入存储过程默认参数"));
    DetailPrintQry = new db::DataSet(this);
    DetailPrintQry->setObjectName(QStringLiteral("DetailPrintQry"));
    // Has no grid column: it is carried along so that save() knows which stored row each line
    // belongs to.
    DetailPrintQry->addField(QStringLiteral("ID"), QMetaType::Int);
    DetailPrintQry->addField(QStringLiteral("fstrPROC_Parameter"), QMetaType::QString);
    DetailPrintQry->addField(QStringLiteral("fstrPROC_Caption"), QMetaType::QString);
    DetailPrintQry->addField(QStringLiteral("fstrPROC_Value"), QMetaType::QString);
    DetailPrintQry->open();
    SQLGrd = new widgets::DataGrid(this);
    SQLGrd->setObjectName(QStringLiteral("SQLGrd"));
    SQLGrd->setDataSet(DetailPrintQry);
    SQLGrd->setColor(ColorFromBgr(0xDEEBEF));
    // The rows stand for the function's own parameters, so only their caption and rule may change
    // here; a row added by hand would have no ID to be stored under.
    SQLGrd->setAllowAppend(false);
    SQLGrd->setAllowInsert(false);
    SQLGrd->setAllowDelete(false);
    SQLGrd->addColumn(QStringLiteral("fstrPROC_Parameter"), QStringLiteral("参数"), 80)->setReadOnly(true);
    SQLGrd->addColumn(QStringLiteral("fstrPROC_Caption"), QStringLiteral("前台显示名"), 90);
    widgets::GridColumn *rule = SQLGrd->addColumn(QStringLiteral("fstrPROC_Value"), QStringLiteral("默认值"), 80);
    // The empty first entry lets a rule be taken away again.
    rule->setPickList(QStringList{QString()} + RuleWords());
    // A rule is a word of its list (or none); a typed word would be stored and never act.
    rule->setCanInput(false);
    SQLGrd->setEnterMovesToNextCell(true);
    // Enter after a rule goes to the next row's caption, past the parameter's name that takes
    // no typing.
    SQLGrd->setTabToEditableCells(true);
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(SQLGrd, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(CancelBtn);
    lay->addLayout(row);
    resize(284, 304);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { save(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Refills the grid for one report; editParameters calls it before each show of the one dialog it
// keeps. The function name matters only with reconcile; without it the rows are read by the
// report's ID alone.
void TChoice_ProcScriptFrm::Load(int reportId, const QString &function, bool reconcile)
{
    m_reportId = reportId;
    db::Connection &con = CON();
    const QList<ParamRow> rows = reconcile ? ReconcileParameters(con, reportId, function) : ParameterRows(con, reportId);
    DetailPrintQry->disableControls();
    DetailPrintQry->close();
    DetailPrintQry->open();
    for (const ParamRow &r : rows)
        DetailPrintQry->appendRecord({r.rowId, r.name, r.caption, r.rule});
    DetailPrintQry->first();
    DetailPrintQry->enableControls();
}

void TChoice_ProcScriptFrm::save()
{
    // Text still in the cell editor has to reach the dataset, and the row in edit has to be
    // posted, before the loop below reads the rows. A refused post leaves the dialog open with
    // nothing stored.
    SQLGrd->closeEditor();
    if (DetailPrintQry->isEditing() && !DetailPrintQry->post())
        return;
    db::Connection &con = CON();
    // One transaction covers the whole grid: the commit is reached only after each row's caption
    // and rule has been stored.
    db::Transaction tx(con);
    const int id = DetailPrintQry->fieldIndex(QStringLiteral("ID"));
    const int caption = DetailPrintQry->fieldIndex(QStringLiteral("fstrPROC_Caption"));
    const int rule = DetailPrintQry->fieldIndex(QStringLiteral("fstrPROC_Value"));
    for (int r = 0; r < DetailPrintQry->recordCount(); ++r)
        StoreCaptionAndRule(con, DetailPrintQry->valueAt(r, id).toInt(), DetailPrintQry->valueAt(r, caption).toString(),
                            DetailPrintQry->valueAt(r, rule).toString());
    tx.commit();
    done(Accepted);
}

// ---- the editor ----

TChoice_UserdefinedRptFrm::TChoice_UserdefinedRptFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_UserdefinedRptFrm"));
    setWindowTitle(QStringLiteral("自定义报表"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Report_ADO = new db::Query(this);
    Report_ADO->setObjectName(QStringLiteral("Report_ADO"));
    Report_ADO->setUpdateTable(QStringLiteral("Custom_Query"));
    // Posted rows are found by this key, so the statement in QueriesSql has to keep returning ID.
    Report_ADO->setKeyFields({QStringLiteral("ID")});
    Report_GridEh = new widgets::DataGrid(this);
    Report_GridEh->setObjectName(QStringLiteral("Report_GridEh"));
    Report_GridEh->setDataSet(Report_ADO);
    Report_GridEh->addColumn(QStringLiteral("fstrWindows_Caption"), QStringLiteral("报表名"), 148);
    Report_GridEh->addColumn(QStringLiteral("fstrSQL_NAME"), QStringLiteral("SQL脚本"), 147);
    readOnlyGrid(Report_GridEh, 0xBECDCD);
    // Qt emits customContextMenuRequested, connected below, only under this policy.
    Report_GridEh->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RenameItem = PopupMenu1->addAction(QStringLiteral("修改报表名"));
    RenameItem->setObjectName(QStringLiteral("N1"));
    DeleteItem = PopupMenu1->addAction(QStringLiteral("删除"));
    DeleteItem->setObjectName(QStringLiteral("N2"));

    // The edit panel floats over the list while a report is added or renamed.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    // A child widget does not paint its background by default; the list would show through the
    // panel.
    Panel1->setAutoFillBackground(true);
    RepotrNameEdt = new widgets::DbEdit(Panel1);
    RepotrNameEdt->setObjectName(QStringLiteral("RepotrNameEdt"));
    RepotrNameEdt->setDataSet(Report_ADO);
    RepotrNameEdt->setDataField(QStringLiteral("fstrWindows_Caption"));
    DBEditEh2 = new widgets::DbEdit(Panel1);
    DBEditEh2->setObjectName(QStringLiteral("DBEditEh2"));
    DBEditEh2->setDataSet(Report_ADO);
    DBEditEh2->setDataField(QStringLiteral("fstrSQL_NAME"));
    EllipsisBtn = toolButton(Panel1, "EllipsisBtn", QStringLiteral("…"));
    PlusBtn = toolButton(Panel1, "PlusBtn", QStringLiteral("+"));
    DBCheckBox1 = new widgets::DbCheckBox(QStringLiteral("是否为视图"), Panel1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setToolTip(QStringLiteral("不勾选即为存储过程"));
    DBCheckBox1->setDataSet(Report_ADO);
    DBCheckBox1->setDataField(QStringLiteral("fbitIS_VIEW"));
    SpeedButton3 = toolButton(Panel1, "SpeedButton3", QStringLiteral("保存"), QStringLiteral("保存"));
    CountCancelBtn = toolButton(Panel1, "CountCancelBtn", QStringLiteral("取消"));
    auto *pl = new QGridLayout(Panel1);
    pl->addWidget(new QLabel(QStringLiteral("请输入报表名："), Panel1), 0, 0);
    pl->addWidget(RepotrNameEdt, 0, 1, 1, 3);
    pl->addWidget(new QLabel(QStringLiteral("请输入SQL脚本名："), Panel1), 1, 0);
    pl->addWidget(DBEditEh2, 1, 1);
    pl->addWidget(EllipsisBtn, 1, 2);
    pl->addWidget(PlusBtn, 1, 3);
    pl->addWidget(DBCheckBox1, 2, 0);
    pl->addWidget(SpeedButton3, 2, 2);
    pl->addWidget(CountCancelBtn, 2, 3);
    // The panel is in no layout: it keeps this size, and addReport and renameReport compute its
    // place from its width and height.
    Panel1->resize(340, 110);
    Panel1->hide();

    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("添加"));
    // Stays disabled until onFormShow has looked at IsSuperUser. addReport tests this same state,
    // so a direct call is refused too.
    SpeedButton1->setEnabled(false);
    ExitBtn = button(this, "ExitBtn", QStringLiteral("退出"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Report_GridEh, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(SpeedButton1);
    row->addWidget(ExitBtn);
    lay->addLayout(row);
    resize(395, 452);

    // A new report starts as a view, so the parameter button is hidden until the user unticks the
    // box.
    Report_ADO->on(db::DataSet::Event::NewRecord, [](db::DataSet &ds) { ds.setValue(QStringLiteral("fbitIS_VIEW"), true); });
    // Runs for a post from saveReport, editParameters or settleEditing alike. A refusal is shown
    // here and db::Abort then stops the post, so those callers only test for false and show no
    // message themselves.
    Report_ADO->on(db::DataSet::Event::BeforePost, [](db::DataSet &ds) {
        // The flag is tested as a number and as a Boolean because one test can miss: the text
        // "true" gives 0 from toInt() but true from toBool(). A null flag fails both and counts as
        // a function.
        const bool isView = ds.value(QStringLiteral("fbitIS_VIEW")).toInt() != 0
                            || ds.value(QStringLiteral("fbitIS_VIEW")).toBool();
        const QString caption = ds.value(QStringLiteral("fstrWindows_Caption")).toString();
        const QString name = ds.value(QStringLiteral("fstrSQL_NAME")).toString();
        const QString refusal = RowRefusal(CON(), caption, name, isView);
        // This refusal is recognised by its text, so RowRefusal has to return BadSqlNameMsg
        // unaltered for the plain message to be used.
        if (refusal == BadSqlNameMsg) {
            ShowMsg(refusal);
            throw db::Abort{};
        }
        if (!refusal.isEmpty()) {
            ShowErrorBox(refusal);
            throw db::Abort{};
        }
        // Stored as the catalogue spells it.
        ds.setValue(QStringLiteral("fstrSQL_NAME"), CatalogueName(CON(), name, isView));
    });
    // A refused post does not get here, so the list stays locked while the panel is still open.
    Report_ADO->on(db::DataSet::Event::AfterPost, [this](db::DataSet &) { Report_GridEh->setEnabled(true); });
    connect(Report_ADO, &db::DataSet::currentChanged, this, [this] { updatePlus(); });
    connect(Report_ADO, &db::DataSet::rowChanged, this, [this] { updatePlus(); });

    FormCreate();
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { addReport(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        hidePanel();
        reopen();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { saveReport(); });
    connect(CountCancelBtn, &QToolButton::clicked, this, [this] { cancelReport(); });
    connect(EllipsisBtn, &QToolButton::clicked, this, [this] { pickName(); });
    connect(PlusBtn, &QToolButton::clicked, this, [this] { editParameters(); });
    connect(DBCheckBox1, &QCheckBox::clicked, this, [this] { updatePlus(); });
    // The action carries no position, so the mouse's height in this window at the moment of the
    // click decides where the panel opens.
    connect(RenameItem, &QAction::triggered, this, [this] { renameReport(mapFromGlobal(QCursor::pos()).y()); });
    connect(DeleteItem, &QAction::triggered, this, [this] { deleteReport(); });
    connect(Report_GridEh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(Report_GridEh->mapToGlobal(p)); });
}

void TChoice_UserdefinedRptFrm::reopen()
{
    OpenSQL(*Report_ADO, userdefinedrpt::QueriesSql());
    updatePlus();
}

void TChoice_UserdefinedRptFrm::onFormShow()
{
    // Only a super user adds or deletes reports.
    SpeedButton1->setEnabled(IsSuperUser);
    // Renaming is not restricted here; deleteReport checks IsSuperUser again itself.
    DeleteItem->setVisible(IsSuperUser);
    reopen();
    hidePanel();
    Report_GridEh->setFocus();
}

// Shows the parameter button only when the current row is a function. With no row to read, isView
// keeps its true and the button is hidden. A row being appended counts although the list may still
// be empty, hence the test of isEditing().
void TChoice_UserdefinedRptFrm::updatePlus()
{
    const bool active = Report_ADO->isActive() && (!Report_ADO->isEmpty() || Report_ADO->isEditing());
    bool isView = true;
    if (active)
        isView = Report_ADO->value(QStringLiteral("fbitIS_VIEW")).toInt() != 0
                 || Report_ADO->value(QStringLiteral("fbitIS_VIEW")).toBool();
    PlusBtn->setVisible(!isView);
}

void TChoice_UserdefinedRptFrm::showPanel(const QPoint &at)
{
    Panel1->move(at);
    Panel1->show();
    // The list is a sibling widget; raising the panel puts it on top.
    Panel1->raise();
    updatePlus();
    RepotrNameEdt->setFocus();
}

// Ends only the display and the lock: an open edit is neither posted nor cancelled here, so
// settleEditing does that before calling it.
void TChoice_UserdefinedRptFrm::hidePanel()
{
    Panel1->hide();
    Report_GridEh->setEnabled(true);
}

void TChoice_UserdefinedRptFrm::addReport()
{
    if (!SpeedButton1->isEnabled())
        return;
    // The panel's fields follow the dataset's current row, so the user must not move to another
    // row meanwhile.
    Report_GridEh->setEnabled(false);
    Report_ADO->append();
    const QRect g = Report_GridEh->geometry();
    // Puts the panel in the list's lower right corner: with right() 385 and bottom() 400, a panel
    // of 340 by 110 goes to 45, 290. In a window too small for it, qMax keeps it at the edge.
    showPanel(QPoint(qMax(0, g.right() - Panel1->width()), qMax(0, g.bottom() - Panel1->height())));
}

// Opens the panel at height y, or above it when it would run past the list's height. With a list
// 400 high and a panel of 110 the limit is 290: y 250 stays 250, y 300 becomes 190. A negative
// result becomes 0.
void TChoice_UserdefinedRptFrm::renameReport(int y)
{
    if (Report_ADO->isEmpty())
        return;
    Report_GridEh->setEnabled(false);
    Report_ADO->edit();
    int top = y;
    if (Report_GridEh->height() - Panel1->height() < y)
        top = y - Panel1->height();
    showPanel(QPoint(40, qMax(0, top)));
}

void TChoice_UserdefinedRptFrm::deleteReport()
{
    if (!IsSuperUser || !Report_ADO->isActive() || Report_ADO->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("是否删除当前选中报表？")))
        return;
    // This deletes by ID through the connection, not through Report_ADO, so the list has to be
    // read again afterwards.
    DeleteReport(CON(), Report_ADO->value(QStringLiteral("ID")).toInt());
    reopen();
}

void TChoice_UserdefinedRptFrm::saveReport()
{
    if (Report_ADO->isEditing() && !Report_ADO->post())
        return; // refused: the row stays in edit
    // The list needs no unlocking after a post, since the AfterPost handler has done it.
    Panel1->hide();
}

void TChoice_UserdefinedRptFrm::cancelReport()
{
    Panel1->hide();
    Report_ADO->cancel();
    // A cancel does not run AfterPost, so the list is unlocked by hand.
    Report_GridEh->setEnabled(true);
}

void TChoice_UserdefinedRptFrm::pickName()
{
    if (!m_picker)
        m_picker = new TChoice_SQLScriptFrm(this);
    // Has to be set before the dialog is shown, because its onFormShow picks the title and the
    // names by it.
    m_picker->Views = DBCheckBox1->isChecked();
    if (DialogService::current().execModal(m_picker) != QDialog::Accepted || m_picker->chosen().isEmpty())
        return;
    // The name may only be set on a row in edit. It is checked later, when the row is posted.
    if (!Report_ADO->isEditing())
        Report_ADO->edit();
    Report_ADO->setValue(QStringLiteral("fstrSQL_NAME"), m_picker->chosen());
}

void TChoice_UserdefinedRptFrm::editParameters()
{
    if (!Report_ADO->isActive() || (Report_ADO->isEmpty() && !Report_ADO->isEditing()))
        return;
    const bool isView = Report_ADO->value(QStringLiteral("fbitIS_VIEW")).toInt() != 0
                        || Report_ADO->value(QStringLiteral("fbitIS_VIEW")).toBool();
    // A view has no parameters to edit here, and without a name there is no function to match them
    // to.
    if (isView || Report_ADO->value(QStringLiteral("fstrSQL_NAME")).toString().trimmed().isEmpty())
        return;
    // The parameters belong to a stored report: a new or changed row is posted first.
    if (Report_ADO->isEditing()) {
        if (!Report_ADO->post())
            return;
        Panel1->hide();
    }
    if (!m_params)
        m_params = new TChoice_ProcScriptFrm(this);
    // Both values are read after the post, so the name is the one the BeforePost handler stored.
    m_params->Load(Report_ADO->value(QStringLiteral("ID")).toInt(), Report_ADO->value(QStringLiteral("fstrSQL_NAME")).toString(),
                   true);
    // The result is not needed: the dialog stores its rows itself before it accepts.
    DialogService::current().execModal(m_params);
}

// Asks what to do with an open edit: yes posts it, no drops it, and any other answer keeps the
// window open, as does a refused post. After true no row is in edit.
bool TChoice_UserdefinedRptFrm::settleEditing()
{
    if (!Report_ADO->isEditing())
        return true;
    switch (AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"))) {
    case AnswerYes:
        if (!Report_ADO->post())
            return false;
        break;
    case AnswerNo:
        Report_ADO->cancel();
        break;
    default:
        return false;
    }
    hidePanel();
    return true;
}

// QDialog's own closeEvent goes on to reject() and so to done(), which settles again; by then no
// row is in edit, so the user is asked once.
void TChoice_UserdefinedRptFrm::closeEvent(QCloseEvent *event)
{
    if (!settleEditing()) {
        event->ignore();
        return;
    }
    TVazozodarir_FormatAllBillEdtFrm::closeEvent(event);
}

// Escape reaches done() without a close event, so the question is needed here too. Returning
// without the base call keeps the dialog open.
void TChoice_UserdefinedRptFrm::done(int result)
{
    if (!settleEditing())
        return;
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

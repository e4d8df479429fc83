/*
 * Builds the dispatch note, a master with process lines, and fills it from lists of waiting
 * processes, machines and staff. The picks first pass openForChange, which refuses a closed note
 * and puts the master in edit. The pull hands the ticked rows to AppendProcessRows, which turns
 * them into lines; the line's and the note's machine clicks share pickMachine, which borrows the
 * common machine picker and gives it back unchanged. The header's print state is worked out from
 * the master whenever its signals report a change.
 */
#include "production/Manu_Dispatching_DocuUnt.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_Dispatching_Rules.h"
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

namespace {
struct LineColumn
{
    const char *field, *title;
    int width, tag;
};
// The grid's columns in order; tag 1 shown and editable, 2 shown and read-only, 0 hidden until
// the user shows it. The process is the third column: the save needs one line with a process.
const LineColumn kLineColumns[] = {
    {"fintOrder", "*", 30, 2},          {"fdbl1", "顺序", 40, 0},           {"fstr4", "工序", 70, 2},
    {"fstrBianHao", "工单号", 100, 2},  {"fstrBanCi", "手工单号", 70, 2},   {"fstr7", "物料信息", 100, 0},
    {"fstr8", "瓦楞纸信息", 90, 0},     {"fstr6", "客户名称", 120, 2},      {"fdatCheckDate", "交货日期", 80, 2},
    {"fstr1", "印件名称", 120, 2},      {"fstr9", "印件规格", 80, 0},       {"fstr2", "部件", 70, 2},
    {"fstrEquipment", "设备", 90, 0},   {"fstrOperator", "操作工", 70, 1},  {"fstrBanGroup", "班组", 60, 0},
    {"fdblPlanQuantity", "数量", 70, 1}, {"fstr5", "单位", 40, 1},          {"fstrMemo", "备注", 120, 1},
    {"fdatPlanStart", "开工日期", 80, 0}, {"fdatPlanComplete", "完工日期", 80, 0}, {"fdbl4", "计划完成量", 70, 0},
    {"fstrLiuZNo", "备注1", 80, 0},
};
} // namespace

TManu_Dispatching_DocuFrm::TManu_Dispatching_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Dispatching_DocuFrm"));
    setWindowTitle(QStringLiteral("生产计划"));
    titleLab->setText(QStringLiteral("派工单"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("SWK");
    md->MasterTableName = QStringLiteral("Scgl_SendWorkerMaster");
    md->TableStructor = DispatchLineTable();
    StateField = QStringLiteral("fstr1");
    NameField = QStringLiteral("fstrGxName");
    for (const LineColumn &lc : kLineColumns) {
        widgets::GridColumn *c = DBGridEh1->addColumn(QLatin1String(lc.field), QString::fromUtf8(lc.title), lc.width);
        // Tag 1 gives a visible, editable column such as the operator, tag 2 a visible, locked one
        // such as the job number. Tag 0 is hidden but not locked here, so the sequence column can
        // be edited once the user shows it.
        c->setTag(lc.tag);
        c->setReadOnly(lc.tag == 2);
        c->setVisible(lc.tag == 1 || lc.tag == 2);
    }
    DBGridEh1->columnByField(QStringLiteral("fdblPlanQuantity"))->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->columnByField(QStringLiteral("fdblPlanQuantity"))->setFormatMarker(widgets::FormatMarker::Quantity);
    // The button only raises editButtonClicked; the handler connected below must know the same two
    // fields.
    for (const char *f : {"fstrEquipment", "fstrOperator"}) {
        widgets::EditButton pick;
        pick.shortcut = QKeySequence(Qt::Key_F2);
        DBGridEh1->columnByField(QLatin1String(f))->addEditButton(pick);
    }
    FormCreate();

    buildHeader();

    // Neither copy-to nor the copy-closing item; the copy-from menu has the pull only.
    CopyToBtn->hide();
    IsOpenAct->setVisible(false);
    N1 = CopyFrmPop->addAction(QStringLiteral("未派工列表"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { PullUndispatchedClick(); });
    connect(MachineBtn, &QToolButton::clicked, this, [this] { NoteMachineClick(); });
    // Goes by field name and not by position, so the column table can be reordered without
    // touching this.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName() == QLatin1String("fstrEquipment"))
            LineMachineClick();
        else if (c->fieldName() == QLatin1String("fstrOperator"))
            OperatorClick();
    });
    // Moving to another note, a changed row and a reopened set can each alter the print mark, so
    // all three refresh the text.
    for (auto signal : {&db::DataSet::currentChanged, &db::DataSet::rowChanged})
        connect(master(), signal, this, [this] { updatePrintState(); });
    connect(master(), &db::DataSet::rowsReset, this, [this] { updatePrintState(); });
    resize(900, 560);
}

void TManu_Dispatching_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The control names in the second column are the keys by which the widgets are fetched below;
    // a name changed here has to be changed there too. The print state has no field name and so is
    // not bound.
    const docform::Header h = docform::BuildHeader(this, {
        // caption     control                field               row col span kind            tag
        {"设备名称",   "fstrWorkerCenterEdt", "fstrWorkerCenter", 0, 0, 1, Kind::Picker,   Tag::WhileOpen, "MachineBtn"},
        {"编号",       "SWKEdt",              "SWK",              0, 1, 1, Kind::Text,     Tag::Never},
        {"制单人",     "fstrMakePersonEdt",   "fstrMakePerson",   0, 2, 1, Kind::Text,     Tag::Never},
        {"备注",       "fstrMemoEdt",         "fstrMemo",         1, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"打印状态",   "PrintStateEdt",       "",                 1, 1, 1, Kind::ReadOnly, Tag::Always},
        {"制单日期",   "fdatMakeDateEdt",     "fdatMakeDate",     1, 2, 1, Kind::Text,     Tag::Never},
    });
    HeaderPnl = h.panel;
    fstrWorkerCenterEdt = h.edit("fstrWorkerCenterEdt");
    MachineBtn = h.button("MachineBtn");
    SWKEdt = h.edit("SWKEdt");
    fstrMakePersonEdt = h.edit("fstrMakePersonEdt");
    fstrMemoEdt = h.edit("fstrMemoEdt");
    fdatMakeDateEdt = h.edit("fdatMakeDateEdt");
    // The print state is the bill's mark told in words, never a field of its own.
    PrintStateEdt = h.get<QLineEdit>("PrintStateEdt");
    PrintStateEdt->setReadOnly(true);
    // The print state is missing here because it is a plain line edit, which updatePrintState
    // fills.
    for (widgets::DbEdit *e : {fstrWorkerCenterEdt, SWKEdt, fstrMakePersonEdt, fstrMemoEdt, fdatMakeDateEdt})
        e->setDataSet(master());
    // Index 0 puts the header above everything FormCreate has laid out.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeaderPnl);
}

void TManu_Dispatching_DocuFrm::onNewBill(db::DataSet &ds)
{
    // The login date with the time of day, so notes of one day keep their order.
    const QDateTime stamp = NoteStamp(LoginDate, QTime::currentTime());
    // One stamp serves both fields, so they are equal; reading the clock twice could set them
    // apart.
    ds.setValue(QStringLiteral("fdatMakeDate"), stamp);
    ds.setValue(QStringLiteral("fdatCheckDate"), stamp);
}

void TManu_Dispatching_DocuFrm::updatePrintState()
{
    const db::DataSet *m = master();
    // Tested from left to right, so the field is read only when there is a current note; without
    // one the text is "未打印".
    const bool printed = m && m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitPrint"))->asBoolean();
    PrintStateEdt->setText(printed ? QStringLiteral("已打印") : QStringLiteral("未打印"));
}

// Gate for the pull and the picks: true means the master is in an editing state. A note being
// inserted passes without the open test, and a missing note gets the same message as an audited
// one.
bool TManu_Dispatching_DocuFrm::openForChange()
{
    if (!master()->isActive() || master()->isEmpty()
        || (master()->state() != db::DataSet::State::Insert && !isOpenBill())) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return false;
    }
    if (!master()->isEditing())
        master()->edit();
    return true;
}

void TManu_Dispatching_DocuFrm::PullUndispatchedClick()
{
    if (!openForChange())
        return;
    // The empty process name lists the waiting rows of all processes. The rows are used only
    // inside the handler, which runs while the list still exists.
    TChoice_ArrangeWorkListingFrm::Pick(QStringLiteral("TChoice_ArrangeWorkListing1Frm"), QString(),
                                        [this](db::DataSet &rows, const QList<qint64> &ticked) {
                                            AppendProcessRows(rows, ticked);
                                        });
}

// Adds one line for each ticked row that can be reached, in the order of the ticks. It opens the
// master itself when needed, so it does not rely on openForChange having run.
void TManu_Dispatching_DocuFrm::AppendProcessRows(db::DataSet &rows, const QList<qint64> &ticked)
{
    if (ticked.isEmpty())
        return;
    if (!master()->isEditing())
        master()->edit();
    db::DataSet &lines = *detail();
    // A line still being edited is posted first, so that its values are stored before new lines
    // are appended.
    if (lines.isEditing())
        lines.post();
    // The loop moves the cursor of the list's own rows, so its place is kept and restored at the
    // end.
    const db::DataSet::Bookmark keep = rows.bookmark();
    bool first = true;
    for (qint64 b : ticked) {
        // A row that can no longer be found is skipped and gets no line.
        if (!rows.gotoBookmark(b))
            continue;
        // The note takes its process from the first row reached: if the first ticked row is gone,
        // the second names it. Rows of other processes after that do not change it.
        if (first) {
            master()->setValue(QStringLiteral("fstrGxName"), rows.value(QStringLiteral("fstrGxName")));
            first = false;
        }
        lines.append();
        FillLine(DispatchLineColumns(), rows, lines);
        lines.post();
    }
    rows.gotoBookmark(keep);
}

// Returns the chosen machine's name, or an empty string when nothing was picked or the question
// was answered with no. A chosen machine without a name comes back as one blank, so callers test
// for empty before they trim.
QString TManu_Dispatching_DocuFrm::pickMachine(const QString &srcKey, const QString &process)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelMachineFrm")));
    if (!picker)
        return {};
    // The machines the process runs on come first; the others stay within reach, since a plant
    // may well move work between machines, but taking one of them is asked about.
    const MachineKind kind = LineMachineKind(srcKey, process);
    // The picker is shared: other windows list their own machines in it.
    const QString sqlBefore = picker->PickerSQL;
    const QVariantMap paramsBefore = picker->PickerParams;
    picker->PickerSQL = MachinesOfKindFirstSql();
    picker->PickerParams = MachinesOfKindFirstParams(kind);
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMachineFrm"));
    // Name and kind are copied out before the picker gets its former statement back.
    const QString name = row ? row->value(QStringLiteral("fstrMachinName")).toString().trimmed() : QString();
    const QString sort = row ? row->value(QStringLiteral("fstrMachineSortDH")).toString() : QString();
    // Restored ahead of the returns below, so a cancelled pick or a refused machine leaves no
    // trace in the shared picker.
    picker->PickerSQL = sqlBefore;
    picker->PickerParams = paramsBefore;
    if (!row)
        return {};
    // The question comes up only for a machine that does not fit the kind.
    if (!MachineFitsKind(sort, kind) && !AskYesNo(OtherKindMachineQuestion(name, process, kind)))
        return {};
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

void TManu_Dispatching_DocuFrm::LineMachineClick()
{
    if (!openForChange())
        return;
    db::DataSet &lines = *detail();
    if (lines.isEmpty())
        return;
    // The kind is judged by this line's own source key and process, not by the note's.
    const QString name = pickMachine(lines.value(QStringLiteral("fstrSrcKey")).toString(),
                                     lines.value(QStringLiteral("fstr4")).toString());
    if (name.isEmpty())
        return;
    // openForChange opened the master only; the line needs an edit of its own.
    if (!lines.isEditing())
        lines.edit();
    // The blank of a nameless machine is trimmed to an empty text here, which clears the field.
    lines.setValue(QStringLiteral("fstrEquipment"), name.trimmed());
}

void TManu_Dispatching_DocuFrm::NoteMachineClick()
{
    if (!openForChange())
        return;
    // The note's machine serves the note's process: the kind of its first line, else of its name.
    const db::DataSet &lines = *detail();
    const QString process = master()->value(QStringLiteral("fstrGxName")).toString();
    QString srcKey;
    // Row 0 is read by index, so the user's current line stays current. The key counts only if
    // that line's process equals the note's, blanks aside; if a note for "印刷" starts with a "模切"
    // line, the key stays empty and the process name alone decides.
    if (lines.isActive() && lines.recordCount() > 0) {
        const int key = lines.fieldIndex(QStringLiteral("fstrSrcKey"));
        const int gx = lines.fieldIndex(QStringLiteral("fstr4"));
        if (key >= 0 && gx >= 0 && lines.valueAt(0, gx).toString().trimmed() == process.trimmed())
            srcKey = lines.valueAt(0, key).toString();
    }
    const QString name = pickMachine(srcKey, process);
    if (name.isEmpty())
        return;
    master()->setValue(QStringLiteral("fstrWorkerCenter"), name.trimmed());
}

void TManu_Dispatching_DocuFrm::OperatorClick()
{
    // An audited note refuses like the machine picks do.
    if (!openForChange())
        return;
    db::DataSet &lines = *detail();
    // Tested before the picker opens, so nobody is asked to choose for a line that does not exist.
    if (lines.isEmpty())
        return;
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_StaffFrm"));
    if (!row)
        return;
    if (!lines.isEditing())
        lines.edit();
    // The line keeps the clerk's name as text, not a staff key.
    lines.setValue(QStringLiteral("fstrOperator"), row->value(QStringLiteral("fstrClerkName")).toString().trimmed());
}

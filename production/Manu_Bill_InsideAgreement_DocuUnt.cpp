/*
 * Edits, audits and lists cooperation notes through one query that the list creates and lends to
 * its card, so an edit or reopening on the card shows in the list at once. The card's picks first
 * pass openForPick, which refuses an audited note and opens the edit. SaveClick posts and then
 * hands an open note to auditClick, which reopens the shared query and finds the note again by its
 * number. UpdateActions follows the query's signals and keeps the menu and the edits in step with
 * the audit mark, while the list's reload narrows the rows by its tick.
 */
#include "production/Manu_Bill_InsideAgreement_DocuUnt.h"
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_InsideAgreement_Print.h"
#include "production/Manu_InsideAgreement_Rules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// The finish date and hour, written "YYYY-MM-DD HH"; a plain date is its midnight.
class HourEdit : public widgets::DbEditBase
{
public:
    explicit HourEdit(QWidget *parent) : widgets::DbEditBase(parent) {}

protected:
    QString fieldText(bool) const override
    {
        if (!field())
            return {};
        // Minutes are left out of the text: 2024-05-06 14:30 shows as "2024-05-06 14". A value
        // that does not parse shows as empty.
        const QDateTime t = db::Field::parseDateTime(link()->value());
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH")) : QString();
    }
    bool parseText(const QString &text, QVariant *out) const override
    {
        const QString s = text.trimmed();
        // Clearing the text is valid input and yields a null value, so a finish date can be
        // removed again.
        if (s.isEmpty()) {
            *out = QVariant();
            return true;
        }
        // "2024-05-06 14" parses at once as 14:00. "2024-05-06" fails this format, has 10
        // characters and becomes 00:00 of that day; "2024-13-01" fails both ways and is refused.
        QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH"));
        if (!t.isValid() && s.size() == 10)
            t = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        *out = t;
        // The length test accepts only the two full spellings, 10 characters for a date and 13 for
        // date and hour.
        return t.isValid() && (s.size() == 10 || s.size() == 13);
    }
};

// The edit belongs to parent. Its ellipsis button does nothing by itself: the constructor connects
// editButtonClicked to the matching pick.
widgets::DbEdit *pickedEdit(QWidget *parent, const char *name)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Filled by its picker only: typed keys are dropped.
    e->setCanInput(false);
    widgets::EditButton b;
    b.style = widgets::EditButtonStyle::Ellipsis;
    e->addEditButton(b);
    return e;
}
} // namespace

// The card does not own notes; the query has to exist before the card, since the edits are bound
// and the signals connected here. KeyEdit and the data source are set before FormCreate, and the
// base's bottom bar is touched only after it, with null tests.
TManu_Bill_InsideAgreement_DocuFrm::TManu_Bill_InsideAgreement_DocuFrm(db::Query *notes, QWidget *parent)
    : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Bill_InsideAgreement_DocuFrm"));
    setWindowTitle(QStringLiteral("内部协作单"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    auto plain = [this](const char *name) {
        auto *e = new widgets::DbEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    XzdEdt = plain("XzdEdt");
    MakeDateEdt = plain("MakeDateEdt");
    MakePersonEdt = plain("MakePersonEdt");
    OrganigerEdt = pickedEdit(this, "OrganigerEdt");
    ProducterEdt = pickedEdit(this, "ProducterEdt");
    TicketEdt = pickedEdit(this, "TicketEdt");
    FinishDateEdt = new HourEdit(this);
    FinishDateEdt->setObjectName(QStringLiteral("FinishDateEdt"));
    MoneyEdt = new widgets::DbNumberEdit(this);
    MoneyEdt->setObjectName(QStringLiteral("MoneyEdt"));
    MoneyEdt->setDisplayFormat(QStringLiteral("0.00"));
    MemoEdt = new widgets::DbMemo(this);
    MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
    SupplierChk = new QCheckBox(QStringLiteral("加工商"), this);
    SupplierChk->setObjectName(QStringLiteral("SupplierChk"));
    // Row and column count pairs of label and edit, so a column takes two grid columns: the finish
    // date at 2, 1 puts its label in grid column 2 and its edit in column 3.
    const struct
    {
        const char *caption;
        QWidget *w;
        int row, col;
    } cells[] = {{"单号", XzdEdt, 0, 0},           {"制单日期", MakeDateEdt, 0, 1},   {"制单人", MakePersonEdt, 0, 2},
                 {"任务发起人", OrganigerEdt, 1, 0}, {"任务协作人", ProducterEdt, 1, 1}, {"工艺单号", TicketEdt, 2, 0},
                 {"完工日期", FinishDateEdt, 2, 1},  {"协作金额", MoneyEdt, 2, 2}};
    for (const auto &c : cells) {
        grid->addWidget(new QLabel(QString::fromUtf8(c.caption), this), c.row, c.col * 2);
        grid->addWidget(c.w, c.row, c.col * 2 + 1);
    }
    // Takes the third pair of row 1, which the table leaves free, next to the cooperator whose
    // pick it steers.
    grid->addWidget(SupplierChk, 1, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("作业内容"), this), 3, 0, Qt::AlignTop);
    // Spans grid columns 1 to 5, up to the right edge of the third pair.
    grid->addWidget(MemoEdt, 3, 1, 1, 5);
    // Held as the common base pointer, so text, hour and number edits are bound in one loop.
    const std::pair<widgets::DbEditBase *, const char *> bound[] = {
        {XzdEdt, "XZD"},           {MakeDateEdt, "fdatMakeDate"},    {MakePersonEdt, "fstrMakePerSon"},
        {OrganigerEdt, "fstrOrganiger"}, {ProducterEdt, "fstrProducter"}, {TicketEdt, "fstr2"},
        {FinishDateEdt, "fdatFinishDate"}, {MoneyEdt, "fdblBILLMoney"}};
    for (const auto &[e, f] : bound) {
        e->setDataField(QLatin1String(f));
        e->setDataSet(notes);
    }
    MemoEdt->setDataField(QStringLiteral("fstrMemo"));
    MemoEdt->setDataSet(notes);
    EdtDbs->setDataSet(notes);
    KeyEdit = XzdEdt;

    FunBtn = new QToolButton(this);
    FunBtn->setObjectName(QStringLiteral("FunBtn"));
    FunBtn->setText(QStringLiteral("功能"));
    FunPop = new QMenu(FunBtn);
    FunPop->setObjectName(QStringLiteral("FunPop"));
    CheckItm = FunPop->addAction(QStringLiteral("审核单据"));
    CheckItm->setObjectName(QStringLiteral("CheckItm"));
    PrintItm = FunPop->addAction(QStringLiteral("打印"));
    PrintItm->setObjectName(QStringLiteral("PrintItm"));
    FunBtn->setMenu(FunPop);
    FunBtn->setPopupMode(QToolButton::InstantPopup);
    resize(620, 330);
    FormCreate();
    if (auto *row = bottomPnl ? qobject_cast<QBoxLayout *>(bottomPnl->layout()) : nullptr)
        row->insertWidget(0, FunBtn);
    // The bottom bar keeps save and cancel: deleting and auditing are not offered there.
    for (QPushButton *b : {DelBtn, Checkbtn, BtnOk})
        if (b)
            b->hide();
    // Drops whatever the base connected from the post action to this form, so one trigger runs
    // SaveClick alone. Left connected, the base's handler would run beside it, outside the order
    // of posting first and auditing afterwards.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { SaveClick(); });
    connect(CheckItm, &QAction::triggered, this, [this] { auditClick(); });
    connect(PrintItm, &QAction::triggered, this, [this] { printClick(); });
    connect(OrganigerEdt, &widgets::DbEdit::editButtonClicked, this, [this] { organiserClick(); });
    connect(ProducterEdt, &widgets::DbEdit::editButtonClicked, this, [this] { producerClick(); });
    connect(TicketEdt, &widgets::DbEdit::editButtonClicked, this, [this] { ticketClick(); });
    // The menu depends on the editing state, the current note and its audit mark, so a change of
    // any of the three has to refresh it.
    connect(notes, &db::DataSet::stateChanged, this, [this] { UpdateActions(); });
    connect(notes, &db::DataSet::currentChanged, this, [this] { UpdateActions(); });
    connect(notes, &db::DataSet::rowChanged, this, [this] { UpdateActions(); });
}

void TManu_Bill_InsideAgreement_DocuFrm::onFormShow()
{
    // Number, make date and maker are display only. UpdateActions leaves these three alone, so
    // they stay disabled for an open note too.
    for (QWidget *w : {static_cast<QWidget *>(XzdEdt), static_cast<QWidget *>(MakeDateEdt), static_cast<QWidget *>(MakePersonEdt)})
        w->setEnabled(false);
    UpdateActions();
}

void TManu_Bill_InsideAgreement_DocuFrm::UpdateActions()
{
    db::DataSet *ds = dataSet();
    // The tests run in this order so that no value is read from a closed or empty dataset. Without
    // a row the note counts as not audited, which hides both menu items.
    const bool rows = ds && ds->isActive() && !ds->isEmpty();
    const bool audited = rows && ds->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
    PrintItm->setVisible(audited);
    // The casts give the list one element type. The ticket edit is not among them: on an audited
    // note its button still reacts, and openForPick answers with the message.
    for (QWidget *w : {static_cast<QWidget *>(FinishDateEdt), static_cast<QWidget *>(MoneyEdt), static_cast<QWidget *>(ProducterEdt),
                       static_cast<QWidget *>(OrganigerEdt), static_cast<QWidget *>(MemoEdt)})
        w->setEnabled(!audited);
    // Disabled during an edit because auditClick works on the posted note and returns at once
    // while the dataset is editing.
    CheckItm->setEnabled(rows && !ds->isEditing());
    CheckItm->setText(audited ? QStringLiteral("消审单据") : QStringLiteral("审核单据"));
    if (Checkbtn)
        Checkbtn->setProperty("tag", audited ? 1 : 0);
    // Auditing happens through saving; un-auditing needs the adjustment's un-audit right.
    CheckItm->setVisible(audited && MainActionEnabled(QStringLiteral("YsYfAdjustEdtFrm_CheckAct")));
}

// Gate for the three picks: true means the note is not audited and is in an editing state, so the
// caller may set values directly. The edit opens before the picker shows, so a cancelled pick
// leaves the note in edit with its values unchanged.
bool TManu_Bill_InsideAgreement_DocuFrm::openForPick()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return false;
    if (ds->value(QStringLiteral("fbitIsCheck")).toInt() != 0) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        return false;
    }
    // An insert or edit already under way goes on with the values entered so far.
    if (!ds->isEditing())
        ds->edit();
    return true;
}

void TManu_Bill_InsideAgreement_DocuFrm::organiserClick()
{
    if (!openForPick())
        return;
    // A null result means nothing was picked, and the field keeps its value.
    if (db::DataSet *p = PickRegistered(QStringLiteral("TChoice_StaffFrm")))
        dataSet()->setValue(QStringLiteral("fstrOrganiger"), p->value(QStringLiteral("fstrClerkName")));
}

void TManu_Bill_InsideAgreement_DocuFrm::producerClick()
{
    if (!openForPick())
        return;
    // The tick chooses the list to pick from. A supplier is stored with its id in Fstr1 beside the
    // name shown on the card.
    if (SupplierChk->isChecked()) {
        if (db::DataSet *p = PickRegistered(QStringLiteral("TChoice_SupplyFrm"))) {
            dataSet()->setValue(QStringLiteral("Fstr1"), p->value(QStringLiteral("fstrSupplyID")));
            dataSet()->setValue(QStringLiteral("fstrProducter"), p->value(QStringLiteral("fstrSupplyName")));
        }
    } else if (db::DataSet *p = PickRegistered(QStringLiteral("TChoice_StaffFrm"))) {
        dataSet()->setValue(QStringLiteral("fstrProducter"), p->value(QStringLiteral("fstrClerkName")));
    }
}

void TManu_Bill_InsideAgreement_DocuFrm::ticketClick()
{
    if (!openForPick())
        return;
    // Null when the window cannot be had or is no format picker; the pick then ends without
    // touching the note's values.
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_WorkingBillsFrm")));
    if (!picker)
        return;
    // The kept picker lists the tickets not yet audited for this pick only.
    const QString sql = picker->PickerSQL;
    // Statement and parameters are saved and put back as a pair, since the picker outlives this
    // click and its next user expects its own list.
    const QVariantMap params = picker->PickerParams;
    picker->PickerSQL = xzd::OpenTicketsSql();
    picker->PickerParams.clear();
    db::DataSet *p = PickRegistered(QStringLiteral("TChoice_WorkingBillsFrm"));
    // The ticket is copied out while the picked row is still there, before the picker gets its
    // former statement back.
    const QVariant ticket = p ? p->value(QStringLiteral("GZD")) : QVariant();
    // Put back before the result is looked at, so a cancelled pick restores the picker as well.
    picker->PickerSQL = sql;
    picker->PickerParams = params;
    if (p)
        dataSet()->setValue(QStringLiteral("fstr2"), ticket);
}

void TManu_Bill_InsideAgreement_DocuFrm::SaveClick()
{
    db::DataSet *ds = dataSet();
    // A refused or failed post ends the save here, so values that were not stored are never
    // audited.
    if (!ds || !DataSetPost1Execute())
        return;
    // auditClick toggles the mark. Without this test, saving a note already audited would take its
    // audit back.
    if (ds->value(QStringLiteral("fbitIsCheck")).toInt() == 0)
        auditClick();
}

// Audits an open note and un-audits an audited one, for both the save and the menu item. It needs
// a posted current row, because the audit is asked for by note number and not with the values on
// the card.
void TManu_Bill_InsideAgreement_DocuFrm::auditClick()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return;
    const bool audited = ds->value(QStringLiteral("fbitIsCheck")).toInt() != 0;
    // An empty text means the step is allowed; otherwise the text itself is the message and
    // nothing has been changed yet.
    const QString refusal =
        xzd::AuditRefusal(*ds, IsPeriodClosed(), Option(QStringLiteral("YbszCbm29")) == QStringLiteral("-1"),
                          IsInCurrentPeriod(ds->value(QStringLiteral("fdatCheckDate")).toDate()), LoginDate);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    // Kept before the query is reopened below, since locate needs the number once the old rows are
    // gone.
    const QString no = ds->value(QStringLiteral("XZD")).toString().trimmed();
    BillAuditRequest r;
    r.billType = QStringLiteral("XZD");
    r.billNo = no;
    // The flag names the state wanted, not the present one: an audited note sends "0", an open one
    // "1".
    r.flag = audited ? QStringLiteral("0") : QStringLiteral("1");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("Scgl_XzDMaster");
    const BillAuditResult result = RunBillAudit(r);
    // On failure the query is not reopened. After SaveClick this leaves the note posted but not
    // audited, and a later save tries the audit again.
    if (result.returnValue != 0) {
        // The audit's own reason (the line or figure at fault) is shown; the general text only
        // when it gave none.
        const QString reason = result.answer.trimmed();
        ShowMsg(reason.isEmpty() ? QStringLiteral("=====操作失败,请检查数据输入是否正确=====") : HashToLines(reason));
        return;
    }
    // A successful audit may also carry a text for the user, so the answer is shown here too.
    if (!result.answer.isEmpty())
        ShowMsg(HashToLines(result.answer));
    // The audit works on the table, so the rows are read again to show its result. The list's own
    // statement is not used: with the open-only tick set, a note just audited could fall outside
    // it and locate would miss it.
    const xzd::Statement all = xzd::AllNotesStatement();
    OpenSQL(*ds, all.sql, all.params);
    ds->locate(QStringLiteral("XZD"), no);
    UpdateActions();
}

void TManu_Bill_InsideAgreement_DocuFrm::printClick()
{
    db::DataSet *ds = dataSet();
    // The preview takes its data from the current row, so there has to be one.
    if (ds && ds->isActive() && !ds->isEmpty())
        xzd::PreviewNote(*ds);
}

// ---------------------------------------------------------------- the list

TManu_Bill_InsideAgreement_ListFrm::TManu_Bill_InsideAgreement_ListFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Bill_InsideAgreement_ListFrm"));
    setWindowTitle(QStringLiteral("内部协作单"));
    // Closing the list destroys it together with the query and the card, which are both its
    // children.
    setAttribute(Qt::WA_DeleteOnClose);
    NotesQry = new db::Query(this);
    NotesQry->setObjectName(QStringLiteral("Scgl_XzdMasterQry"));
    NotesQry->setConnection(&CON());
    NotesQry->setSql(xzd::AllNotesStatement().sql);
    xzd::InstallRules(*NotesQry);
    DataSource1->setDataSet(NotesQry);
    // A new note is filled on the card: the list's grid must not drop it when the card takes the
    // focus.
    DBGridEh1->setCancelOnExit(false);
    const struct
    {
        const char *field, *title;
        int width;
    } cols[] = {{"ROWNO", "*", 30},          {"PICARR", "", 18},          {"XZD", "单号", 110},
                {"fdatMakeDate", "制单日期", 80}, {"fstrOrganiger", "发起人", 70}, {"fstrProducter", "协作人", 100},
                {"fstrMemo", "工作内容", 200},  {"fdatFinishDate", "完成日期", 90}, {"fdblBILLMoney", "金额", 80},
                {"FbitIsPrint", "打印", 40},    {"fstrMakePerSon", "制单人", 60}, {"fstrCheckPerson", "审核人", 60},
                {"fdatCheckDate", "审核日期", 80}};
    for (const auto &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    DBGridEh1->columnByField(QStringLiteral("fdblBILLMoney"))->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->columnByField(QStringLiteral("fdblBILLMoney"))->setDisplayFormat(QStringLiteral("0.00"));
    DBGridEh1->columnByField(QStringLiteral("fstrMakePerSon"))->setVisible(false);
    OpenChk = new QCheckBox(QStringLiteral("未审核单据"), this);
    OpenChk->setObjectName(QStringLiteral("OpenChk"));
    // Goes before the last item of the row: with five items the index is 4, and in an empty row it
    // is 0.
    if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout()))
        row->insertWidget(row->count() > 0 ? row->count() - 1 : 0, OpenChk);
    // Tied to clicked and not to toggled, so setting the tick from code does not reload the list.
    connect(OpenChk, &QCheckBox::clicked, this, [this] { reload(); });
    BaseTable = QStringLiteral("Scgl_XzDMaster");
    RowFields = {QStringLiteral("fbitIsCheck")};
    FilterCondition = xzd::AuditCondition(false);
    // Created after the query, whose signals its constructor connects to, and before FormCreate,
    // so that the base finds EditForm set.
    Card = new TManu_Bill_InsideAgreement_DocuFrm(NotesQry, this);
    EditForm = Card;
    resize(900, 520);
    FormCreate();
}

void TManu_Bill_InsideAgreement_ListFrm::onFormShow()
{
    // Reads the notes on showing, so the list follows the tick and the period dates of that
    // moment.
    reload();
}

void TManu_Bill_InsideAgreement_ListFrm::reload()
{
    const bool open = OpenChk->isChecked();
    // The base's filter condition and the statement opened below follow the same tick and have to
    // change together, or a later filter would work on other notes than those listed.
    FilterCondition = xzd::AuditCondition(open);
    const xzd::Statement s = xzd::ListStatement(open, LastMonthStartDate, PeriodEndDate);
    OpenSQL(*NotesQry, s.sql, s.params);
}

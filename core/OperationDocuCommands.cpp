// The commands every document inherits besides save and audit: print, the copy flag, the copy-to
// and copy-from menus, the function menu that gathers them, and the deletion of a whole bill.
// Which of them a user may use follows the bill's state and the main window's rights actions.
#include "core/OperationDocuFrm.h"
#include "core/AuditAfterSave.h"
#include "core/OpeningFocus.h"
#include "core/FollowUpDeleteRules.h"
#include "core/OperationDocu_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/StockLineRules.h"
#include "core/StockLines.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

using db::DataSet;

namespace {
TVazozodarir_OperationDocuFrm::ReportChoiceFunction s_reportChoice;

const QString kAllowCopy = QStringLiteral("允许拷贝");
const QString kForbidCopy = QStringLiteral("禁止拷贝");
const QString kAudit = QStringLiteral("审核单据");
const QString kUnaudit = QStringLiteral("消审单据");
const QString kPlainAudit = QStringLiteral("审核"); // the audit action's own caption

// A menu item that runs its action and takes its enabled state (and, when asked, its caption and
// visibility) from it, as a linked menu item does.
QAction *menuItem(QMenu *menu, const char *name, const QString &text, QAction *action, bool followAll)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(QLatin1String(name));
    QObject::connect(item, &QAction::triggered, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    auto follow = [item, action, followAll] {
        item->setEnabled(action->isEnabled());
        if (followAll) {
            item->setText(action->text());
            item->setVisible(action->isVisible());
        }
    };
    QObject::connect(action, &QAction::changed, item, follow);
    item->setEnabled(action->isEnabled());
    return item;
}

// A captioned tool button that runs its action and is enabled with it.
QToolButton *actionButton(QWidget *parent, const char *name, const QString &text, QAction *action)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(text);
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
    return b;
}

// Table and key names are pasted into the statement text; they come from the window's code but
// must still be plain names.
void checkPlainNames(const QString &table, const QString &key)
{
    for (const QString &name : {table, key})
        if (!IsPlainIdentifier(name))
            throw db::DbError(QStringLiteral("单据表名或主键名无效：%1").arg(name));
}
} // namespace

void TVazozodarir_OperationDocuFrm::SetReportChoice(ReportChoiceFunction chooser)
{
    s_reportChoice = std::move(chooser);
}

void TVazozodarir_OperationDocuFrm::buildCommands()
{
    // A list the user sizes with its grip keeps that size, whatever becomes of the window.
    connect(DBGridEh1, &widgets::DataGrid::dropDownResized, this, [this] {
        widgets::GridLayoutStore store(widgets::GridLayoutStore::configFile(kBillLayoutFile), objectName());
        store.saveDropDowns(DBGridEh1);
        store.save();
    });
    connect(PrintAct, &QAction::triggered, this, [this] { PrintActExecute(); });
    connect(SetAct, &QAction::triggered, this, [this] { SetActExecute(*DBGridEh1, KeyField()); });
    connect(IsOpenAct, &QAction::triggered, this, [this] { IsOpenActExecute(); });
    connect(DelBillAct, &QAction::triggered, this, [this] { DelBillActExecute(); });
    connect(CopyToBtn, &QToolButton::clicked, this, [this] { CopyToBtnClick(); });
    connect(CopyFromBtn, &QToolButton::clicked, this, [this] { CopyFromBtnClick(); });
    connect(FunBtn, &QToolButton::clicked, this, [this] { FunBtnClick(); });
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { CopyToPopPopup(); });

    PrintItm = menuItem(FunPop, "PrintItm", PrintAct->text(), PrintAct, false);
    SetItm = menuItem(FunPop, "SetItm", SetAct->text(), SetAct, false);
    CloseItm = menuItem(FunPop, "CloseItm", kForbidCopy, IsOpenAct, true);
    CheckItm = menuItem(FunPop, "CheckItm", CheckAct->text(), CheckAct, false);
    SendItm = menuItem(FunPop, "SendItm", DelBillAct->text(), DelBillAct, false);

    if (IsSimpleEdition()) {
        // The simple edition shows the commands as captioned buttons instead of the function menu.
        FunBtn->hide();
        auto *tools = static_cast<QHBoxLayout *>(ToolPnl->layout());
        DelBillBtn = actionButton(ToolPnl, "DelBillBtn", QStringLiteral("删除单据"), DelBillAct);
        SetBtn = actionButton(ToolPnl, "SetBtn", QStringLiteral("显示设置"), SetAct);
        PrintBtn = actionButton(ToolPnl, "PrintBtn", QStringLiteral("打印"), PrintAct);
        CheckBtn = new QToolButton(ToolPnl);
        CheckBtn->setObjectName(QStringLiteral("CheckBtn"));
        CheckBtn->setText(kAudit);
        CheckBtn->setAutoRaise(true);
        connect(CheckBtn, &QToolButton::clicked, this, [this] {
            if (UnauditConfirmed())
                CheckActExecute();
        });
        for (QToolButton *b : {DelBillBtn, SetBtn, PrintBtn, CheckBtn})
            tools->addWidget(b);
    }
}

bool TVazozodarir_OperationDocuFrm::UnauditConfirmed()
{
    const DataSet *m = master();
    const bool audited = m && m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    return !audited || AskYesNo(QStringLiteral("确定 ") + kUnaudit + QStringLiteral(" 操作吗?"));
}

bool TVazozodarir_OperationDocuFrm::hasRight(const char *suffix) const
{
    return MainActionEnabled(objectName() + QLatin1String(suffix));
}

bool TVazozodarir_OperationDocuFrm::isBrowsingBill() const
{
    const DataSet *m = master();
    return m && m->state() == DataSet::State::Browse && !m->isEmpty();
}

bool TVazozodarir_OperationDocuFrm::isAuditedBill() const
{
    const DataSet *m = master();
    return m && m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
}

int TVazozodarir_OperationDocuFrm::trueFlag() const
{
    return IsSimpleEdition() ? -1 : 1;
}

QString TVazozodarir_OperationDocuFrm::caption() const
{
    return windowTitle().section(QStringLiteral(" - ["), 0, 0);
}

// ---------------------------------------------------------------- menus

void TVazozodarir_OperationDocuFrm::FunBtnClick()
{
    ActionList1Update();
    if (isAuditedBill()) {
        CheckItm->setText(kUnaudit);
        CheckItm->setVisible(hasRight("_CheckAct"));
    } else {
        CheckItm->setText(kAudit);
        // A stored bill opened for change (an un-audit leaves it so) is audited as one browsed,
        // until something is typed into it; a window left on no bill (its bill deleted) has none
        // to audit.
        CheckItm->setVisible(isBrowsingBill() || isUntouchedEdit());
    }
    SendItm->setVisible(hasRight("_DelAct"));
    onFunctionMenu();
    widgets::PopupOnScreen(FunPop, FunBtn);
}

void TVazozodarir_OperationDocuFrm::CopyToBtnClick()
{
    // No bill is made from one of a customer the user may not see, as none opens (a window left on
    // such a bill since before the user's customers were narrowed offers no push either).
    const TMasterDetailDataSet *md = MasterDetailDataSet1;
    if (md->Connection && master()->isActive() && !master()->isEmpty()
        && !BillVisible(*md->Connection, md->MasterTableName, md->KeyField, master()->value(KeyField()).toString())) {
        ShowMsg(HiddenCustomerBillText());
        return;
    }
    widgets::PopupOnScreen(CopyToPop, CopyToBtn);
}

void TVazozodarir_OperationDocuFrm::CopyFromBtnClick()
{
    widgets::PopupOnScreen(CopyFrmPop, CopyFromBtn);
}

void TVazozodarir_OperationDocuFrm::CopyToPopPopup()
{
    for (QAction *item : CopyToPop->actions()) {
        const QString name = item->objectName();
        if (name.size() <= 2)
            continue;
        // A target without an add action in the main window leaves its item as it is.
        if (QAction *add = MainAction(name.mid(2) + QStringLiteral("_AddAct")))
            item->setEnabled(add->isEnabled());
    }
}

// ---------------------------------------------------------------- enabled states

void TVazozodarir_OperationDocuFrm::scheduleActionUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    // Runs once the events of this change are handled, as an idle update would.
    QMetaObject::invokeMethod(this, [this] { ActionList1Update(); }, Qt::QueuedConnection);
}

void TVazozodarir_OperationDocuFrm::ActionList1Update()
{
    m_updateQueued = false;
    if (!master())
        return;
    const bool browsing = isBrowsingBill();
    const bool audited = isAuditedBill();
    CopyToBtn->setEnabled(browsing && audited);
    CopyFromBtn->setEnabled(master()->isEditing());
    const bool untouched = isUntouchedEdit();
    DelBillAct->setEnabled((browsing || untouched) && !audited && (!IsSimpleEdition() || hasRight("_DelAct")));
    // Typing into a bill an un-audit opened for change makes 保存 stand in for 新增 again (a window
    // that keeps 新增 hidden is not given it back here).
    if (master()->state() == DataSet::State::Edit && !untouched)
        addBtn->setVisible(false);
    addBtn->setEnabled(hasRight("_AddAct"));
    if (IsSimpleEdition()) {
        // A window that names its audit by what it does (a job ticket's 单据完工) sets the caption
        // itself; another update must not put the plain one back.
        if (CheckAct->text() == kPlainAudit)
            CheckBtn->setText(audited ? kUnaudit : kAudit);
        // Nothing to audit on a window left on no bill (its bill deleted).
        const bool shown = master()->isActive() && !master()->isEmpty();
        CheckBtn->setEnabled(shown && (!audited || hasRight("_CheckAct")));
    }
    // Last, so a window that names its own commands (the job ticket's 单据完工) has the last word.
    PrintActUpdate();
    IsOpenActUpdate();
}

void TVazozodarir_OperationDocuFrm::PrintActUpdate()
{
    PrintAct->setEnabled(isAuditedBill() && (!IsSimpleEdition() || hasRight("_PrintAct")));
}

void TVazozodarir_OperationDocuFrm::IsOpenActUpdate()
{
    const bool browsing = isBrowsingBill();
    IsOpenAct->setVisible(browsing);
    if (browsing)
        IsOpenAct->setText(master()->fieldByName(QStringLiteral("fbitbillzf"))->asBoolean() ? kAllowCopy : kForbidCopy);
}

// ---------------------------------------------------------------- print and copy flag

void TVazozodarir_OperationDocuFrm::PrintActExecute()
{
    PrintLayoutsOf(objectName());
}

void TVazozodarir_OperationDocuFrm::PrintLayoutsOf(const QString &formName)
{
    PrintActUpdate();
    if (!PrintAct->isEnabled() || !s_reportChoice)
        return;
    const auto *md = MasterDetailDataSet1;
    s_reportChoice(formName, caption(), md->MasterTableName, md->DTTableName, KeyField(),
                   master()->fieldByName(KeyField())->asString());
    // The chooser marks the bill printed when it prints; show the stored mark.
    if (master()->state() == DataSet::State::Browse)
        master()->refresh();
    ActionList1Update();
}

void TVazozodarir_OperationDocuFrm::RMReport1PrintReport()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty())
        return;
    const QString table = MasterDetailDataSet1->MasterTableName;
    checkPlainNames(table, KeyField());
    ExecCommand(operationdocu::MarkPrintedSql().arg(table, KeyField()),
                {{QStringLiteral("v"), trueFlag()}, {QStringLiteral("bill"), m.value(KeyField())}});
    // A bill being edited keeps what the user typed; it reads the mark when it is saved or reloaded.
    if (m.state() == DataSet::State::Browse)
        m.refresh();
}

void TVazozodarir_OperationDocuFrm::IsOpenActExecute()
{
    IsOpenActUpdate();
    if (!isBrowsingBill())
        return;
    const QString table = MasterDetailDataSet1->MasterTableName;
    checkPlainNames(table, KeyField());
    const bool close = IsOpenAct->text() == kForbidCopy;
    const QString bill = master()->fieldByName(KeyField())->asString();
    ExecCommand(operationdocu::CopyClosedSql().arg(table, KeyField()),
                {{QStringLiteral("v"), close ? trueFlag() : 0}, {QStringLiteral("bill"), bill}});
    ReloadBill(bill.trimmed());
    ActionList1Update();
}

// ---------------------------------------------------------------- delete

void TVazozodarir_OperationDocuFrm::MasterBeforeDelete(DataSet &ds)
{
    const db::Field *makerId = ds.findField(QStringLiteral("fstrMakePersonID"));
    if (!IsSuperUser
        && !IsBillMaker(*MasterDetailDataSet1->Connection, makerId ? makerId->asString() : QString(),
                        ds.fieldByName(QStringLiteral("fstrmakeperson"))->asString(), LoginUserId, LoginUserName)) {
        ShowMsg(QStringLiteral("你不是此单据的制单人，无权删除"));
        db::abort();
    }
    const db::Field *party = NameField.isEmpty() ? nullptr : ds.findField(NameField);
    // The line names the kind of bill after its number: numbers of different kinds may look alike.
    WriteOperationLog(QStringLiteral("删除单据") + ds.fieldByName(KeyField())->asString().trimmed() + u'(' + caption().trimmed()
                      + QStringLiteral(")内容:") + (party ? party->asString().trimmed() : QString()));
}

void TVazozodarir_OperationDocuFrm::DelBillActExecute()
{
    DataSet &m = *master();
    const bool untouched = isUntouchedEdit();
    if (!untouched && !isBrowsingBill())
        return;
    const QString bill = m.fieldByName(KeyField())->asString();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    if (IsSimpleEdition()) {
        // Another window or workstation may have deleted it since the list was read.
        const QString table = MasterDetailDataSet1->MasterTableName;
        checkPlainNames(table, KeyField());
        auto r = con.exec(operationdocu::BillExistsSql().arg(KeyField(), table),
                          {{QStringLiteral("bill"), bill.trimmed()}});
        if (!r.next()) {
            ShowMsg(QStringLiteral("此单据已删除，请刷新列表!"));
            return;
        }
    }
    // A bill a later document names stays; the server refuses it too, should the follow-up be
    // written after this look.
    if (const QString refusal = FollowUpDeleteRefusal(con, KeyField(), bill); !refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    if (!AskYesNo(QStringLiteral("确定删除单据吗")))
        return;
    if (untouched)
        m.cancel();
    try {
        // The log row and the deletion of master and lines stand or fall together.
        db::Transaction tx(con);
        if (!m.deleteRecord())
            return;
        tx.commit();
    } catch (const db::DbError &e) {
        const QString refusal = DeleteGuardRefusal(e);
        if (refusal.isEmpty())
            throw;
        ShowMsg(refusal);
        return;
    }
    m.cancel();
    close();
}

void TVazozodarir_OperationDocuFrm::AppendBlankLines(int fullEditionCount, int simpleEditionCount)
{
    const int count = IsSimpleEdition() ? simpleEditionCount : fullEditionCount;
    for (int i = 0; i < count; ++i) {
        detail()->append();
        detail()->post();
    }
    detail()->moveTo(0);
}

// ---------------------------------------------------------------- a new bill as filled in

namespace {
QVariantList rowValues(const DataSet &ds, int row)
{
    QVariantList values;
    values.reserve(ds.fieldCount());
    for (int f = 0; f < ds.fieldCount(); ++f)
        values << ds.valueAt(row, f);
    return values;
}
} // namespace

void TVazozodarir_OperationDocuFrm::addBill()
{
    if (isUntouchedEdit())
        master()->cancel();
    if (master() && master()->isActive() && master()->append()) {
        keepFilledIn();
        // The clerk types the new bill from where a new bill opened from a register starts him,
        // not where the last bill left the focus (its lines).
        PlaceOpeningFocus(*this);
    }
}

void TVazozodarir_OperationDocuFrm::keepFilledIn()
{
    m_filledIn.clear();
    m_filledInStored = false;
    const DataSet *m = master();
    const DataSet *d = detail();
    if (!m || !d || m->state() != DataSet::State::Insert)
        return;
    // A bill that came with lines (a push from another bill) holds work to keep: closing it asks.
    for (int r = 0; r < d->recordCount(); ++r) {
        if (lineHasKey(r))
            return;
    }
    QVariantList header;
    for (int f = 0; f < m->fieldCount(); ++f)
        header << m->field(f)->value();
    m_filledIn << header;
    for (int r = 0; r < d->recordCount(); ++r)
        m_filledIn << rowValues(*d, r);
}

bool TVazozodarir_OperationDocuFrm::stillAsFilledIn() const
{
    const DataSet *m = master();
    const DataSet *d = detail();
    // A cell still being typed into holds input the lines do not show yet; one the grid merely
    // opened (its focus back after a window closed, a click to look) shows what the line holds.
    const bool typing = DBGridEh1->isEditorOpen()
                        && DBGridEh1->editorText() != DBGridEh1->model()->editText(DBGridEh1->currentRow(), DBGridEh1->currentColumn());
    const DataSet::State kept = m_filledInStored ? DataSet::State::Edit : DataSet::State::Insert;
    if (m_filledIn.isEmpty() || !m || !d || m->state() != kept || typing
        || m_filledIn.size() > d->recordCount() + 1 || m_filledIn.first().size() != m->fieldCount())
        return false;
    for (int f = 0; f < m->fieldCount(); ++f) {
        if (m->field(f)->value() != m_filledIn.first().at(f))
            return false;
    }
    for (int r = 0; r < d->recordCount(); ++r) {
        // Blank lines a window adds after the kept ones, for the next lines to be typed, change
        // nothing stored.
        if (r + 1 >= m_filledIn.size()) {
            if (m_filledInStored && lineHasKey(r))
                return false;
            if (!m_filledInStored)
                return false;
            continue;
        }
        if (rowValues(*d, r) != m_filledIn.at(r + 1))
            return false;
    }
    return true;
}

void TVazozodarir_OperationDocuFrm::openUnauditedForChange()
{
    DataSet &now = *master();
    // An unaudited bill opens for change at once; one a save just left unaudited browses as stored.
    if (AuditFollowsSave() || now.isEmpty() || now.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()
        || now.fieldByName(QStringLiteral("FbitPrint"))->asBoolean() || now.state() != DataSet::State::Browse)
        return;
    openAsStoredForChange();
}

void TVazozodarir_OperationDocuFrm::openAsStoredForChange()
{
    DataSet &now = *master();
    if (now.isEmpty() || now.state() != DataSet::State::Browse || !now.edit())
        return;
    EditedByUser = false;
    // Kept as stored, so that the commands can tell whether anything has been typed since.
    m_filledIn.clear();
    QVariantList header;
    for (int f = 0; f < now.fieldCount(); ++f)
        header << now.field(f)->value();
    m_filledIn << header;
    for (int r = 0; r < detail()->recordCount(); ++r)
        m_filledIn << rowValues(*detail(), r);
    m_filledInStored = true;
    // A line typed into changes the commands as a header field does.
    connect(detail(), &DataSet::rowChanged, this, &TVazozodarir_OperationDocuFrm::scheduleActionUpdate, Qt::UniqueConnection);
    scheduleActionUpdate();
}

bool TVazozodarir_OperationDocuFrm::isUntouchedEdit() const
{
    return m_filledInStored && stillAsFilledIn();
}

void TVazozodarir_OperationDocuFrm::showStateInCaption()
{
    const QString base = windowTitle().section(QStringLiteral(" - ["), 0, 0);
    setCaptionText(base + QStringLiteral(" - [") + stateText() + u']');
}

bool TVazozodarir_OperationDocuFrm::OpenBill(const QString &billNo)
{
    const TMasterDetailDataSet *md = MasterDetailDataSet1;
    const bool visible = !md->Connection || BillVisible(*md->Connection, md->MasterTableName, md->KeyField, billNo);
    if (!visible)
        ShowMsg(HiddenCustomerBillText());
    MasterDetailDataSet1->OpenBill(visible ? billNo : QString());
    ApplyBillState(stateText());
    return visible;
}

void TVazozodarir_OperationDocuFrm::refuseLineMovingNothing(DataSet &ds)
{
    // A line the audit of the bill's stock would refuse (moving nothing, or the wrong way) is
    // refused at the save already, in the same words and by its number, the cursor on it (a required
    // figure left at nothing is refused as empty first).
    DataSet &d = *detail();
    if (const int row = stocklines::FirstLineMovingNothing(KeyField(), ds, d, IsSimpleEdition()); row >= 0) {
        const int order = d.fieldIndex(QStringLiteral("fintOrder"));
        int name = d.fieldIndex(QStringLiteral("fstrProductName"));
        if (name < 0)
            name = d.fieldIndex(QStringLiteral("fstrPrintName")); // a sales order's printed item
        ShowMsg(LineMovingNothingMessage(order >= 0 ? d.valueAt(row, order).toInt() : row + 1,
                                         name >= 0 ? d.valueAt(row, name).toString() : QString()));
        d.moveTo(row);
        QApplication::beep();
        db::abort();
    }
}

void TVazozodarir_OperationDocuFrm::CheckActExecute()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty())
        return;
    const QString bill = m.fieldByName(KeyField())->asString().trimmed();
    const bool audited = m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    if (IsPeriodClosed()) {
        ShowMsg(QStringLiteral("本月已经结帐,请重新选择登录日期"));
        return;
    }
    if (!OptionOn(QStringLiteral("YbszCbm29")) && audited
        && !IsInCurrentPeriod(m.fieldByName(QStringLiteral("fdatCHECKDate"))->asDate())) {
        ShowMsg(UnauditPeriodRefusal(CON(), m.fieldByName(QStringLiteral("fdatCHECKDate"))->asDate(), LoginDate));
        m.cancel();
        return;
    }
    if (audited && !IsSimpleEdition()) {
        QString message;
        if (GetUncheckBlocker(message, KeyField(), bill)) {
            ShowMsg(message);
            m.cancel();
            return;
        }
    }
    try {
        onBeforeAudit(audited);
    } catch (const db::Abort &) {
        return;
    }

    BillAuditRequest req;
    req.billType = KeyField();
    req.billNo = bill;
    req.flag = audited ? QStringLiteral("0") : QStringLiteral("1");
    req.periodId = CurrentPeriodId;
    req.checkPerson = LoginUserName;
    req.checkDate = LoginDate;
    req.masterTable = MasterDetailDataSet1->MasterTableName;
    req.stateField = StateField;
    req.lineKeyField = lineKeyField();
    const BillAuditResult result = RunBillAudit(req);

    if (result.returnValue != 0) {
        // A refusal that names its reason (a blocker, short stock) is shown as it is.
        const QString reason = result.answer.trimmed();
        ShowMsg(reason.isEmpty() ? QStringLiteral("=====操作失败,请检查数据输入是否正确=====") : reason);
    } else {
        const QString answer = result.answer.trimmed();
        if (answer.isEmpty()) {
            ReloadBill(bill);
        } else if (!answer.contains(u'|')) {
            const QString refusal = AuditRefusalText(answer);
            if (!refusal.isEmpty()) {
                ShowMsg(refusal);
                return;
            }
            ReloadBill(bill);
        } else {
            WriteApprovalModels(*MasterDetailDataSet1->Connection, bill, answer);
            const int tag = RunApprovalHandOff(bill);
            ReloadBill(bill);
            // Not handed over: the bill stays open for change as stored and, until something is
            // typed into it, offers what the bill opened again offers (审核单据, 删除单据, 新增).
            if (tag != 1)
                openAsStoredForChange();
        }
    }
    openUnauditedForChange();
    ApplyBillState(stateText());
}

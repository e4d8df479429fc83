/*
 * Runs the receipt window: money received from a customer, supplier or staff member and, for a
 * customer, written off against open receivables. Taking a customer loads the open items as detail
 * lines. From there amounts flow both ways: typing a write-off or an advance recomputes the header
 * amount, while the allocate button spreads a typed amount over the lines. Saving checks the lines
 * and stores totals and basis, and settlement is offered once the receipt is no longer being
 * edited. Master and detail datasets are the shared state, and their signals drive updateStates,
 * which sets the controls from the current row.
 */
#include "finance/Finan_Gathering_DocuUnt.h"
#include "finance/Finan_Gathering_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using docfields::named;
using docfields::num;
using docfields::str;

namespace {
// These are data values as well as labels: fstrBillType stores them and the code compares against
// them exactly, so a changed spelling would no longer match receipts already saved.
const QString kCustomer = QStringLiteral("客户");
const QString kSupplier = QStringLiteral("供应商");
const QString kStaff = QStringLiteral("员工");

} // namespace

TFinan_Gathering_DocuFrm::TFinan_Gathering_DocuFrm(QWidget *parent) : TFinan_SettleDocuFrm(settle::Ledger::Receivable, parent)
{
    setObjectName(QStringLiteral("Finan_Gathering_DocuFrm"));
    setWindowTitle(QStringLiteral("收款单"));
    buildHeader();
    buildColumns();
    buildMenus();
    // Everything of a receipt is on its first page.
    HidePageC->setTabVisible(1, false);
    // Comes after the build calls because onFormCreate binds DBCheckBoxEh1, which buildHeader
    // creates. Without a common connection the window has its controls but skips this step.
    if (CommonConnection())
        FormCreate();
}

QString TFinan_Gathering_DocuFrm::Basis()
{
    // Decides between delivery notes and sales invoices as the source of open items and of the
    // match list. On saving it is only the fallback, since the lines themselves can override it.
    return ReceiptBasisOf(ReceiptSourceType);
}

void TFinan_Gathering_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The control names in the second column are the keys for the lookups below, so a rename must
    // be made in both places. Entries with the same row and column share one place in the grid, as
    // KindEdt, CustomerIdEdt and Image1 do at 0, 0.
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption     control            field               row col span kind           tag
        {"代码",       "KindEdt",         "fstrBillType",       0, 0, 1, Kind::List,     Tag::WhileOpen},
        {"",           "CustomerIdEdt",   "fstrCustomerID",     0, 0, 1, Kind::Text,     Tag::WhileOpen, "PayerBtn", "选择付款单位"},
        {"",           "Image1",          "",                   0, 0, 1, Kind::Button,   Tag::WhileOpen, "卡", "付款单位卡片"},
        {"名称",       "CustomerNameEdt", "fstrCustomerName",   0, 1, 1, Kind::ReadOnly, Tag::WhileOpen},
        {"编号",       "BillNoEdt",       "SKD",                0, 2, 1, Kind::Text,     Tag::Never},
        {"联系人",     "LinkManEdt",      "fstrLinkMan",        1, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"电话",       "LinkTelEdt",      "fstrLinkTel",        1, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"制单日期",   "MakeDateEdt",     "fdatMakeDate",       1, 2, 1, Kind::Date,     Tag::Never},
        {"参考编号",   "ConsultEdt",      "fstrConsultCode",    2, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"币别",       "CurrencyEdt",     "fstrRMBType",        2, 1, 1, Kind::Text,     Tag::Never},
        {"",           "RateEdt",         "fdblRMBHL",          2, 1, 1, Kind::Number,   Tag::Never},
        {"制单人",     "MakePersonEdt",   "fstrMakePerson",     2, 2, 1, Kind::Text,     Tag::Never},
        {"收款金额",   "MoneyEdt",        "fdbl1",              3, 0, 1, Kind::Number,   Tag::WhileOpen},
        {"",           "FtBtn",           "",                   3, 0, 1, Kind::Button,   Tag::WhileOpen, "分摊", "按收款金额分摊到各单据"},
        {"",           "Image2",          "",                   3, 0, 1, Kind::Button,   Tag::WhileOpen, "明细", "收款明细"},
        {"应收款",     "YskEdt",          "",                   3, 1, 1, Kind::Display,  Tag::WhileOpen},
        {"到期应收",   "DqysEdt",         "",                   3, 2, 1, Kind::Display,  Tag::WhileOpen},
        {"",           "Image3",          "",                   3, 2, 1, Kind::Button,   Tag::WhileOpen, "未清", "到期未清应收款"},
        {"舍入",       "RoundEdt",        "fdbl5",              4, 0, 1, Kind::Number,   Tag::WhileOpen},
        {"备注",       "MemoEdt",         "fstrMemo",           4, 1, 2, Kind::Text,     Tag::Always},
    });
    KindEdt = h.edit("KindEdt");
    KindEdt->setFixedWidth(70);
    CustomerIdEdt = h.edit("CustomerIdEdt");
    PayerBtn = h.button("PayerBtn");
    Image1 = h.button("Image1");
    CustomerNameEdt = h.edit("CustomerNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    LinkManEdt = h.edit("LinkManEdt");
    LinkTelEdt = h.edit("LinkTelEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    ConsultEdt = h.edit("ConsultEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    MoneyEdt = h.edit("MoneyEdt");
    FtBtn = h.button("FtBtn");
    Image2 = h.button("Image2");
    // This box and DqysEdt have no data field: FillReceivables writes their text and clears it
    // when there is no payer.
    YskEdt = h.get<QLineEdit>("YskEdt");
    DqysEdt = h.get<QLineEdit>("DqysEdt");
    Image3 = h.button("Image3");
    RoundEdt = h.edit("RoundEdt");
    MemoEdt = h.edit("MemoEdt");
    // The advance row: the box in the first label's place, the advance panel across the rest.
    DBCheckBoxEh1 = named(new widgets::DbCheckBox(h.panel), "DBCheckBoxEh1");
    DBCheckBoxEh1->setText(QStringLiteral("预收款"));
    DBCheckBoxEh1->setDataField(QStringLiteral("fbitFk"));
    const AdvancePanel advance =
        buildAdvancePanel(h.panel, "DBNumberEditEh1", "DBNumberEditEh2", "Image4", "预收", "预收款明细", "预收款", "预收款余额");
    AdvancePnl = advance.panel;
    DBNumberEditEh1 = advance.amount;
    DBNumberEditEh2 = advance.balance;
    Image4 = advance.view;
    h.grid->addWidget(DBCheckBoxEh1, 5, 0);
    h.grid->addWidget(AdvancePnl, 5, 1, 1, 5);
    // The cast is unchecked, so TabSheet1 must keep a vertical box layout. Index 0 puts the header
    // above whatever the page already holds.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, h.panel);

    SkBtn = named(new QToolButton(ToolPnl), "SkBtn");
    SkBtn->setText(QStringLiteral("收款"));
    SkBtn->setToolTip(QStringLiteral("收款结算"));
    ToolPnl->layout()->addWidget(SkBtn);

    ListGrd = newDropDownGrid();

    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowKindList(); });
    connect(PayerBtn, &QToolButton::clicked, this, [this] { PayerPick(); });
    // The order matters: payerMayChange may refuse with a message, and the short circuit then
    // keeps TakePayer from touching the receipt.
    takeTypedPayerCode(CustomerIdEdt, [this](const QString &code) { return payerMayChange() && TakePayer(code); });
    connect(Image1, &QToolButton::clicked, this, [this] { OpenPayerCard(); });
    connect(Image2, &QToolButton::clicked, this, [this] { OpenMoneyLines(); });
    connect(Image3, &QToolButton::clicked, this, [this] { OpenDueReceivables(); });
    connect(Image4, &QToolButton::clicked, this, [this] { OpenAdvances(); });
    connect(FtBtn, &QToolButton::clicked, this, [this] { Allocate(); });
    connect(SkBtn, &QToolButton::clicked, this, [this] { Settle(); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        DataSet *rows = ListGrd->dataSet();
        // One grid serves both drop-downs. ShowKindList sets listNo to 1; any other value is
        // treated as the match list, so a third list would need its own branch below.
        const int tag = ListGrd->property("listNo").toInt();
        ListGrd->hide();
        if (!rows || !rows->isActive() || rows->isEmpty())
            return;
        // Both lists must keep their key, the payer kind or the document number, in the first
        // column.
        const QString first = rows->field(0)->asString().trimmed();
        if (tag == 1)
            ChooseKind(first);
        else
            TakeMatch(first);
    });
    docfields::onKeyUp(DBNumberEditEh1, [this] { AdvanceTyped(DBNumberEditEh1->text()); });
}

void TFinan_Gathering_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    // Only three columns accept typing: the receipt date, the rounding and the write-off. The rest
    // come from the source document or from matching an advance.
    buildLineColumns({
        // field             title             width tag read-only money  sum
        {"fintOrder",        "*",              30,   2,  true},
        {"fstr4",            "源单类型",       70,   2,  true},
        {"fstrSrcId",        "源单号",         150,  2,  true},
        {"fdatBillDate",     "源单日期",       80,   2,  true},
        {"fdblBillMoney",    "源单金额",       90,   2,  true,     true,  true},
        {"fdblBalanceMoney", "余额",           90,   2,  true,     true,  true},
        {"fDatGathering",    "收款日期",       80,   1,  false},
        {"fdbl1",            "舍入",           60,   1,  false,    true},
        {"fdblSkMoney",      "总计收款",       90,   1,  false,    true,  true},
        {"fstrMemo",         "预收款对应单据", 135,  2,  true},  // a bill number whole beside its button
        {"fstrDdId",         "订单号",         90,   2,  true},
    });
    wireLineGrid([this] { ShowMatchList(); }, [this] { ListGrd->hide(); });
    // The write-off follows the cell's text as it changes.
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!master()->isActive() || master()->isEmpty())
            return;
        if (closedForChange())
            return;
        // The column can be null, hence the first test. Only the write-off column feeds the header
        // amount here; typing in the rounding column passes by.
        if (c && c->fieldName() == QLatin1String("fdblSkMoney"))
            TypeWriteOff(text);
    });
}

void TFinan_Gathering_DocuFrm::buildMenus()
{
    // value(0) yields a null action instead of failing when the popup menu is empty.
    addLineActions("调 整", PopupMenu1->actions().value(0), nullptr, CopyBalanceItm, AdjustItm);
}

void TFinan_Gathering_DocuFrm::onFormCreate()
{
    bindHeader(DBCheckBoxEh1);
    // The right only enables the item; updateStates separately hides it for payers other than
    // customers.
    AdjustItm->setEnabled(rightHeld(QStringLiteral("WqysAct")));
    auto *md = MasterDetailDataSet1;
    // A new receipt's money lines follow it from its provisional number to its final one, in
    // the save's transaction; deleting the receipt deletes its money lines with it.
    md->setAfterMasterWrittenHook([this] {
        // onSaveChecks raises the flag for an inserted receipt and onSaved lowers it, so saving an
        // existing receipt moves no money lines.
        if (m_renumber)
            moveMoneyLines(m_provisionalNo, str(*master(), "SKD"));
    });
    deleteMoneyLinesWithBill();
    roundWriteOffWhenPosted();
    // updateStates runs on every one of these signals, including each field change. Keep it to
    // setting widgets: a field written from there would raise fieldChanged and call it again.
    connect(master(), &DataSet::stateChanged, this, [this] { updateStates(); });
    connect(master(), &DataSet::currentChanged, this, [this] { updateStates(); });
    connect(master(), &DataSet::rowChanged, this, [this] { updateStates(); });
    connect(master(), &DataSet::fieldChanged, this, [this](db::Field *) { updateStates(); });
    connect(detail(), &DataSet::currentChanged, this, [this] { updateStates(); });
    connect(detail(), &DataSet::rowsReset, this, [this] { updateStates(); });
    // After the base's un-audit (connected before this) the receivables hold the receipt again.
    connect(CheckAct, &QAction::triggered, this, [this] { refreshPayerFigures(); });
}

void TFinan_Gathering_DocuFrm::onFormShow()
{
    SecondTabImg->hide();
    ListGrd->hide();
    YskEdt->clear();
    DqysEdt->clear();
    // Must come before updateStates, which decides whether to show Image4 from the balance text
    // filled in here.
    refreshPayerFigures();
    applyKindLayout();
    updateStates();
    if (property("openInInsertState").toBool()) {
        // The request is used up before the append, so showing the same window again does not
        // start another receipt.
        setProperty("openInInsertState", false);
        if (master() && master()->isActive())
            master()->append();
    }
}

void TFinan_Gathering_DocuFrm::onNewBill(DataSet &ds)
{
    // The amount, the advance total and the advance still left start at zero rather than null.
    for (const char *f : {"fdbl1", "fdbl3", "fdbl4"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fbitFk"), 0);
    ds.setValue(QStringLiteral("fstrBillType"), kCustomer);
    // The number may change when the receipt is saved. Money lines entered before then carry this
    // one, and the after-write hook needs it to find them.
    m_provisionalNo = str(ds, "SKD");
    DBNumberEditEh2->clear();
    YskEdt->clear();
    DqysEdt->clear();
    applyKindLayout();
}

// ---------------------------------------------------------------- helpers

void TFinan_Gathering_DocuFrm::recomputeAmount()
{
    const QList<settle::SettleLine> lines = linesAsTyped();
    // Empty or unreadable text converts to 0, so a receipt without an advance needs no special
    // case.
    const double advance = DBNumberEditEh1->text().trimmed().toDouble();
    // The new amount can only be written in an editing state; a receipt merely being viewed is
    // switched over first, while an insert or edit under way is left alone.
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    master()->setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(lines, advance, settle::IsReceiptAdvanceKind));
}

void TFinan_Gathering_DocuFrm::readAdvanceBalance(bool auditedOnly)
{
    const QVariant sum = advanceBalance(auditedOnly);
    // A null balance becomes empty text, which also hides Image4. Otherwise up to 15 significant
    // digits are shown without padding: 1250.5 appears as "1250.5".
    DBNumberEditEh2->setText(sum.isNull() ? QString() : QString::number(sum.toDouble(), 'g', 15));
}

void TFinan_Gathering_DocuFrm::refreshPayerFigures()
{
    if (master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerName").isEmpty()) {
        readAdvanceBalance(true);
        FillReceivables();
    }
}

void TFinan_Gathering_DocuFrm::FillReceivables()
{
    const QString id = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    // Cleared before the early return, so the figures of the previous payer never stay beside a
    // new or empty one.
    YskEdt->clear();
    DqysEdt->clear();
    if (id.isEmpty())
        return;
    // Due amounts are judged at the login date, not the computer's clock. If no result comes back,
    // both boxes stay blank instead of showing zero.
    const auto r = settle::ReadReceivables(*MasterDetailDataSet1->Connection, id, LoginDate.toString(QStringLiteral("yyyy-MM-dd")),
                                           ReceiptSourceType);
    if (r) {
        // Two decimals are fixed here: 1250.5 appears as "1250.50".
        YskEdt->setText(QString::number(r->total, 'f', 2));
        DqysEdt->setText(QString::number(r->due, 'f', 2));
    }
}

// ---------------------------------------------------------------- control states

void TFinan_Gathering_DocuFrm::applyKindLayout()
{
    // With no current row the window is laid out as for a customer, the default kind of a new
    // receipt. For a supplier or staff member the line grid and the advance controls disappear.
    const bool customer = !master()->isActive() || master()->isEmpty() || str(*master(), "fstrBillType") == kCustomer;
    DBGridEh1->setVisible(customer);
    DBCheckBoxEh1->setVisible(customer);
    // The advance panel needs all of these: a customer, a current row and the advance box ticked.
    // The field is read last because it has no meaning without a row.
    AdvancePnl->setVisible(customer && master()->isActive() && !master()->isEmpty()
                           && master()->fieldByName(QStringLiteral("fbitFk"))->asBoolean());
}

void TFinan_Gathering_DocuFrm::updateStates()
{
    if (!master() || !master()->isActive() || master()->isEmpty()) {
        Image1->setVisible(false);
        SkBtn->setEnabled(false);
        FtBtn->setEnabled(false);
        return;
    }
    const DataSet &m = *master();
    const bool audited = m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    // A row being inserted counts as open without asking isOpenBill, so a new receipt can be
    // filled in before its first save.
    const bool open = m.state() == DataSet::State::Insert || isOpenBill();
    const bool customer = str(m, "fstrBillType") == kCustomer;
    Image1->setVisible(!str(m, "fstrCustomerID").isEmpty());
    AdjustItm->setVisible(customer);
    applyKindLayout();
    DBCheckBoxEh1->setEnabled(open);
    const bool editing = m.isEditing();
    // The same conditions guard Allocate: a receipt being edited, at least one line and a nonzero
    // amount.
    FtBtn->setEnabled(editing && !detail()->isEmpty() && num(m, "fdbl1") != 0);
    Image2->setVisible(!editing);
    // The displayed text is the only copy of the balance kept here, so it decides the button:
    // empty, "0" and unreadable text all hide it.
    const QString adv = DBNumberEditEh2->text().trimmed();
    Image4->setVisible(!adv.isEmpty() && adv.toDouble() != 0);
    // Settlement reloads the receipt afterwards, so it is not offered while changes are still
    // being edited, nor once the receipt is audited.
    SkBtn->setEnabled(!audited && !editing && settleAllowed());
    showMatchButtonOnAdvanceLines();
    PrintActUpdate();
}

void TFinan_Gathering_DocuFrm::PrintActUpdate()
{
    PrintAct->setEnabled(master() && master()->isActive() && !master()->isEmpty()
                         && rightHeld(QStringLiteral("Finan_Gathering_DocuFrm_PrintAct")));
}

void TFinan_Gathering_DocuFrm::onBeforeAudit(bool unaudit)
{
    // Only auditing is held to the settlement route; an un-audit passes this check.
    if (!unaudit)
        refuseAuditOutsideSettlement();
}

// ---------------------------------------------------------------- payer

void TFinan_Gathering_DocuFrm::ShowKindList()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    // The lower left corner of the edit in this window's coordinates, so the list opens directly
    // beneath it.
    QPoint at = KindEdt->mapTo(this, QPoint(0, KindEdt->height()));
    // Tells the shared cellPressed handler that the pressed row is a payer kind.
    ListGrd->setProperty("listNo", 1);
    // The grid may still hold the match list; its rows and columns go before the kinds are shown.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    // The edit is fixed at 70 wide, so the width passed is 110, and the kind already stored is
    // handed over as the current value.
    ShowDropDownGrid(1, ListGrd, settle::ReceiptPayerKindsSql(), str(*master(), "fstrBillType"), at, KindEdt->width() + 40, false);
}

bool TFinan_Gathering_DocuFrm::ChooseKind(const QString &kind)
{
    // Tested before requireOpen, so an unknown kind is turned down silently whatever the state of
    // the receipt.
    if (kind != kCustomer && kind != kSupplier && kind != kStaff)
        return false;
    if (!requireOpen())
        return false;
    master()->setValue(QStringLiteral("fstrBillType"), kind);
    applyKindLayout();
    updateStates();
    return true;
}

bool TFinan_Gathering_DocuFrm::payerMayChange()
{
    // One line with a source number is enough to block the change, because such lines belong to
    // the present payer. The scan stops at the first one; blank or space-only numbers do not
    // count. Lines loaded for a customer therefore have to go before another payer can be taken.
    bool hasSource = false;
    const int srcIdx = detail()->fieldIndex(QStringLiteral("fstrSrcId"));
    for (int r = 0; r < detail()->recordCount() && !hasSource; ++r)
        hasSource = !detail()->valueAt(r, srcIdx).toString().trimmed().isEmpty();
    if (hasSource) {
        ShowMsg(QStringLiteral("已经输入凭证,不能更换") + str(*master(), "fstrBillType"));
        return false;
    }
    return requireOpen();
}

bool TFinan_Gathering_DocuFrm::PayerPick()
{
    if (!master()->isActive() || master()->isEmpty() || !payerMayChange())
        return false;
    const QString code = pickPartyCode(str(*master(), "fstrBillType"));
    // An empty code means nothing was picked, and the present payer stays.
    return !code.isEmpty() && TakePayer(code);
}

bool TFinan_Gathering_DocuFrm::TakePayer(const QString &code)
{
    const QString kind = str(*master(), "fstrBillType");
    // Any kind other than supplier or staff falls through to the customer, including an empty one.
    return kind == kSupplier ? TakeSupplier(code) : kind == kStaff ? TakeStaff(code) : TakeCustomer(code);
}

bool TFinan_Gathering_DocuFrm::TakeCustomer(const QString &customerId)
{
    // The customer row is taken before anything is loaded: the receivables and the open items are
    // both looked up by the fstrCustomerID then in the master.
    if (!requireOpen() || !takeCustomerRow(customerId))
        return false;
    readAdvanceBalance(true);
    FillReceivables();
    LoadOpenItems();
    updateStates();
    return true;
}

bool TFinan_Gathering_DocuFrm::TakeSupplier(const QString &supplierId)
{
    if (!requireOpen() || !takeSupplierRow(supplierId))
        return false;
    // No open items or receivables are loaded here, as the line grid is hidden for this kind of
    // payer.
    updateStates();
    return true;
}

bool TFinan_Gathering_DocuFrm::TakeStaff(const QString &clerkId)
{
    if (!requireOpen() || !takeStaffRow(clerkId))
        return false;
    updateStates();
    return true;
}

// ---------------------------------------------------------------- open items

void TFinan_Gathering_DocuFrm::LoadOpenItems()
{
    // The old lines go first; otherwise the items of two customers, or the same items twice, would
    // stand in one receipt.
    clearLines(true);
    // The third argument is true when the basis is sales invoices. The cut-off is the login date
    // at midnight.
    appendItems(settle::ReceiptOpenItems(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"),
                                         Basis() == QStringLiteral("销售发票"), QDateTime(LoginDate, QTime(0, 0))));
    detail()->enableControls();
    updateStates();
}

// ---------------------------------------------------------------- write-offs

void TFinan_Gathering_DocuFrm::TypeWriteOff(const QString &typed)
{
    if (!beginLineTyping())
        return;
    DataSet &d = *detail();
    const QString text = settle::NormaliseTypedNumber(typed);
    // The editor is rewritten only when normalising changed more than surrounding spaces, so
    // ordinary typing is not disturbed.
    if (text != typed.trimmed() && DBGridEh1->isEditorOpen())
        DBGridEh1->setEditorText(text);
    // An emptied cell writes nothing off: the amount drops the line's old figure.
    const std::optional<double> v = text.isEmpty() ? std::optional<double>(0.0) : settle::ParseTypedWriteOff(text);
    // Text that is not yet a number leaves both the line and the header amount as they were.
    if (!v)
        return;
    // The grid has already written the keystroke into the line: the amount follows even when
    // the value stands.
    if (CompareFloat6(*v, num(d, "fdblSkMoney")) != 0) {
        d.setValue(QStringLiteral("fdblSkMoney"), *v);
        if (DBGridEh1->isEditorOpen())
            DBGridEh1->setEditorText(text);
    }
    recomputeAmount();
}

void TFinan_Gathering_DocuFrm::AdvanceTyped(const QString &typed)
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    // The same test of an open receipt as in updateStates: an insert always qualifies, anything
    // else must pass isOpenBill.
    if (master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    DataSet &d = *detail();
    // A line still being edited is posted first, so that its values are in the rows read below.
    if (d.isEditing())
        d.post();
    QString text = settle::NormaliseTypedNumber(typed);
    // Clearing the box means no advance, so the amount falls back to the write-offs alone.
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    const double advance = text.toDouble(&ok);
    // Leaving here, before the zero lines are removed, keeps an unreadable entry from costing the
    // receipt its lines.
    if (!ok)
        return;
    settle::RemoveZeroLines(d, side().columns);
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    const QList<settle::SettleLine> lines = settle::ReadLines(d, side().columns);
    // With own write-offs adding up to 800 and a typed advance of 200, the receipt amount becomes
    // 1000 and fdbl4 becomes 200.
    master()->setValue(QStringLiteral("fdbl1"), settle::SumOwnWriteOffs(lines, settle::IsReceiptAdvanceKind) + advance);
    master()->setValue(QStringLiteral("fdbl4"), advance);
    DetailRowsDeleted = true;
}

void TFinan_Gathering_DocuFrm::Allocate()
{
    DataSet &m = *master();
    // Repeats the button's conditions, since Allocate can also be called directly.
    if (!m.isActive() || !m.isEditing() || detail()->isEmpty())
        return;
    // Taken from the edit's text rather than from fdbl1, so the amount spread is the one on
    // screen.
    const QString amountText = settle::NormaliseTypedNumber(MoneyEdt->text());
    const double amount = amountText.toDouble();
    if (amountText.isEmpty() || amount == 0)
        return;
    allocateOver(amount);
    updateStates();
}

// ---------------------------------------------------------------- advance match and adjustment

void TFinan_Gathering_DocuFrm::ShowMatchList()
{
    if (!isAdvanceLine())
        return;
    // Uses the same basis as LoadOpenItems, so an advance is matched against the kind of document
    // that the receipt settles.
    const QString sql = settle::ReceiptMatchListSql(Basis() == QStringLiteral("销售发票"));
    showMatchList(ListGrd, sql, {{QStringLiteral("c"), payerId()}});
}

bool TFinan_Gathering_DocuFrm::TakeMatch(const QString &documentNo)
{
    // A document that is refused leaves the line unposted.
    if (!setMatchedDocument(documentNo))
        return false;
    detail()->post();
    return true;
}

void TFinan_Gathering_DocuFrm::reloadAfterAdjust()
{
    // An open receipt being viewed goes into editing before its lines are replaced. The reload
    // then brings in the balances as they stand after the adjustment, in place of the lines shown
    // before.
    if (master()->state() == DataSet::State::Browse && isOpenBill())
        master()->edit();
    LoadOpenItems();
}

// ---------------------------------------------------------------- save

void TFinan_Gathering_DocuFrm::onSaveChecks(DataSet &ds)
{
    DataSet &d = *detail();
    const settle::SaveInput in = saveInput(ds);
    settle::SaveRules rules;
    rules.isAdvance = settle::IsReceiptAdvanceKind;
    // The outcome holds the totals, the lines to drop and any refusal; the steps below carry it
    // into the datasets, and their order decides what a refused save leaves behind.
    const settle::SaveOutcome out = settle::CheckSave(in, rules);
    // The steps before a refusal still take effect, as they would have one by one.
    if (out.error == GetRequiredMsg(QStringLiteral("名称"))) {
        // A missing name is refused before any total is written or any line removed.
        ShowMsg(out.error);
        db::abort();
    }
    ds.setValue(QStringLiteral("fdbl3"), out.advance);
    if (!out.removedLines.isEmpty()) {
        settle::RemoveZeroLines(d, side().columns);
        renumberLines();
        d.first();
    }
    ds.setValue(QStringLiteral("fdbl1"), out.amount);
    // Other refusals are reported only now, with the zero lines already gone and the amount
    // already updated.
    if (!out.error.isEmpty()) {
        ShowMsg(out.error);
        db::abort();
    }
    ds.setValue(QStringLiteral("fdbl4"), out.advanceLeft);
    ds.setValue(QStringLiteral("fdblBillMoney"), out.billMoney);
    // The audit writes the opening line off by the basis the lines were loaded by: a receipt
    // pushed from a delivery note keeps the delivery basis whatever the option says.
    QString basis = Basis();
    // The last line of either kind decides. With neither present, as on a receipt that holds only
    // an advance, the basis from the option stands.
    for (const settle::SettleLine &l : settle::ReadLines(d, side().columns))
        if (l.kind == QStringLiteral("送货单") || l.kind == QStringLiteral("销售发票"))
            basis = l.kind;
    ds.setValue(QStringLiteral("fstrBasis"), basis);
    // Noted now because the after-write hook and onSaved run later, when the state can no longer
    // be relied on to tell a new receipt from a changed one.
    m_renumber = ds.state() == DataSet::State::Insert;
    // Covers an insert for which onNewBill recorded no number.
    if (m_renumber && m_provisionalNo.isEmpty())
        m_provisionalNo = str(ds, "SKD");
}

void TFinan_Gathering_DocuFrm::onSaved(DataSet &)
{
    m_renumber = false;
    // Forgotten after each save, so the next new receipt cannot pick up this one's number.
    m_provisionalNo.clear();
    updateStates();
}

// ---------------------------------------------------------------- settlement and views

void TFinan_Gathering_DocuFrm::Settle()
{
    const QString no = openSettlement();
    if (no.isEmpty())
        return;
    // The reload comes first: the bill state and the buttons are worked out from the row as the
    // settlement left it.
    ReloadBill(no);
    ApplyBillState(stateText());
    updateStates();
    // The audit wrote the receipt off the customer's receivables.
    refreshPayerFigures();
}

void TFinan_Gathering_DocuFrm::OpenSourceBill()
{
    openSourceBill();
}

void TFinan_Gathering_DocuFrm::OpenPayerCard()
{
    // The receipt keeps the payer's code in fstrCustomerID whatever the kind. Only the card window
    // and, for a supplier, the field name passed to it differ.
    const QString kind = str(*master(), "fstrBillType");
    openPartyCard(kind == kSupplier ? QStringLiteral("TBaseData_SupplierCard_DocuFrm")
                  : kind == kStaff  ? QStringLiteral("TBaseData_Staff_DocuFrm")
                                    : QStringLiteral("TBaseData_CustomerCard_DocuFrm"),
                  kind == kSupplier ? QStringLiteral("fstrSupplyID") : QStringLiteral("fstrCustomerID"), str(*master(), "fstrCustomerID"));
}

void TFinan_Gathering_DocuFrm::OpenDueReceivables()
{
    const QString cls = QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm");
    // An unregistered window is met with a message instead of an attempt to create it.
    if (!IsWindowRegistered(cls)) {
        ShowMsg(QStringLiteral("未清应收款列表尚未提供"));
        return;
    }
    QWidget *w = EnsureRegisteredWindow(cls);
    // The list window receives its filter through properties, set before it is run modally. The
    // closing date is the login date that FillReceivables uses, so list and due figure refer to
    // the same day.
    w->setProperty("ReportCustomerId", str(*master(), "fstrCustomerID"));
    w->setProperty("ClosingDate", LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    DialogService::current().execModal(w);
}

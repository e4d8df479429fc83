/*
 * Edits a payment to a supplier, a customer or a staff member; the payee kind decides the layout
 * and which open items become lines. Picking a supplier or customer loads those items, write-offs
 * typed on the lines change the header amount, and a typed amount can be spread back over the
 * lines. The save checks and corrects the bill before it is written. A bill without money is
 * audited straight after its save, one with money through the settlement dialog. Until the first
 * save is through, m_provisionalNo holds the number under which money lines were recorded.
 */
#include "finance/Finan_Payment_DocuUnt.h"
#include "finance/Finan_Payment_Rules.h"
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
#include "masterdata/MasterDataWindows.h"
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
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using docfields::named;
using docfields::num;
using docfields::str;

namespace {
const QString kSupplier = QStringLiteral("供应商");
const QString kCustomer = QStringLiteral("客户");
const QString kStaff = QStringLiteral("员工");
const QString kMoneyLinesClass = QStringLiteral("TFinan_PaymentMode_ListDetailFrm");
const QString kTicketPicker = QStringLiteral("TChoice_WorkingBillsFrm");
const QString kTicketPreview = QStringLiteral("TManu_WorkBillsViewFrm");
const QString kStaffCard = QStringLiteral("TBaseData_Staff_DocuFrm");
// The fee list and the match list share the grid ListGrd; its listNo property holds one of these
// tags, and the press handler uses it to tell which list was clicked.
constexpr int kFeeTag = 3;
constexpr int kMatchTag = 2;
constexpr int kKindTag = 1;

// The payables basis: purchase invoices unless the option keeps them by purchase receipt.
bool byInvoice()
{
    return !PaymentsByPurchaseReceipt();
}

} // namespace

TFinan_Payment_DocuFrm::TFinan_Payment_DocuFrm(QWidget *parent) : TFinan_SettleDocuFrm(settle::Ledger::Payable, parent)
{
    setObjectName(QStringLiteral("Finan_Payment_DocuFrm"));
    setWindowTitle(QStringLiteral("付款单"));
    if (titleLab)
        titleLab->setText(QStringLiteral("付款单据"));
    // A payment's money lines are recorded only once it is saved (the settlement needs a stored
    // bill), so a new payment shows the number its save will most likely draw and only the save
    // uses one up: a payment closed unsaved leaves no gap in the series.
    KeepInsertNumber = false;
    buildHeader();
    buildColumns();
    buildMenus();
    // Comes after the three build steps, because the creation step binds and rewires controls that
    // must already exist.
    if (CommonConnection())
        FormCreate();
}

void TFinan_Payment_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The payee kind leads the first row, before the labelled fields.
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption     control          field             row col span kind           tag
        {"",           "KindEdt",       "fstrBillType",     0, 0, 1, Kind::List,     Tag::WhileOpen},
        {"代码",       "SupplyIdEdt",   "fstrSupplyID",     0, 1, 1, Kind::Text,     Tag::WhileOpen, "PayeeBtn", "选择收款单位"},
        {"",           "Image1",        "",                 0, 1, 1, Kind::Button,   Tag::WhileOpen, "卡", "卡片"},
        {"名称",       "SupplyNameEdt", "fstrSupplyName",   0, 2, 1, Kind::ReadOnly, Tag::WhileOpen},
        {"单号",       "BillNoEdt",     "FKD",              0, 3, 1, Kind::Text,     Tag::Never},
        {"联系人",     "LinkManEdt",    "fstrLinkMan",      1, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"电话",       "LinkTelEdt",    "fstrLinkTel",      1, 2, 1, Kind::Text,     Tag::WhileOpen},
        {"制单日期",   "MakeDateEdt",   "fdatMakeDate",     1, 3, 1, Kind::Date,     Tag::Never},
        {"对应工单号", "JobTicketEdt",  "fstrFKD",          2, 1, 1, Kind::Text,     Tag::Never, "JobTicketBtn", "选择工单"},
        {"",           "JobTicketImg",  "",                 2, 1, 1, Kind::Button,   Tag::WhileOpen, "看", "工单预览"},
        {"费用项目",   "FeeTypeEdt",    "fstrFeeType",      2, 2, 1, Kind::List,     Tag::WhileOpen},
        {"制单人",     "MakePersonEdt", "fstrMakePerson",   2, 3, 1, Kind::Text,     Tag::Never},
        {"实际付款",   "AmountEdt",     "fdbl1",            3, 1, 1, Kind::Number,   Tag::WhileOpen},
        {"",           "FtBtn",         "",                 3, 1, 1, Kind::Button,   Tag::WhileOpen, "分摊", "按金额分摊到各单据"},
        {"",           "MoneyLinesImg", "",                 3, 1, 1, Kind::Button,   Tag::WhileOpen, "明细", "付款方式明细"},
        {"舍入",       "RoundEdt",      "fdbl5",            3, 2, 1, Kind::Number,   Tag::WhileOpen},
        {"币别",       "CurrencyEdt",   "fstrRMBType",      3, 3, 1, Kind::Text,     Tag::Never},
        {"预付款",     "AdvanceChk",    "fbitFk",           4, 0, 1, Kind::Check,    Tag::WhileOpen},
        {"备注",       "MemoEdt",       "fstrMemo",         4, 2, 2, Kind::Text,     Tag::WhileOpen},
    });
    KindEdt = h.edit("KindEdt");
    KindEdt->setFixedWidth(70);
    SupplyIdEdt = h.edit("SupplyIdEdt");
    PayeeBtn = h.button("PayeeBtn");
    Image1 = h.button("Image1");
    SupplyNameEdt = h.edit("SupplyNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    LinkManEdt = h.edit("LinkManEdt");
    LinkTelEdt = h.edit("LinkTelEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    JobTicketEdt = h.edit("JobTicketEdt");
    JobTicketBtn = h.button("JobTicketBtn");
    JobTicketImg = h.button("JobTicketImg");
    FeeTypeEdt = h.edit("FeeTypeEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    AmountEdt = h.edit("AmountEdt");
    FtBtn = h.button("FtBtn");
    MoneyLinesImg = h.button("MoneyLinesImg");
    RoundEdt = h.edit("RoundEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    AdvanceChk = h.check("AdvanceChk");
    MemoEdt = h.edit("MemoEdt");
    // The labels a staff payee renames or hides.
    const auto label = [&h](const char *control, const char *name) { return named(h.label(control), name); };
    CodeLab = label("SupplyIdEdt", "CodeLab");
    NameLab = label("SupplyNameEdt", "NameLab");
    LinkManLab = label("LinkManEdt", "LinkManLab");
    LinkTelLab = label("LinkTelEdt", "LinkTelLab");
    JobTicketLab = label("JobTicketEdt", "JobTicketLab");
    // The advance panel takes the label and field of the second column on the advance row.
    const AdvancePanel advance = buildAdvancePanel(h.panel, "AdvanceEdt", "AdvanceBalanceEdt", "AdvanceImg", "预", "预付款明细", "预付款", "余额");
    AdvancePnl = advance.panel;
    AdvanceEdt = advance.amount;
    AdvanceBalanceEdt = advance.balance;
    AdvanceImg = advance.view;
    h.grid->addWidget(AdvancePnl, 4, 2, 1, 2);
    for (int column : {3, 5, 7})
        h.grid->setColumnStretch(column, 1);
    QWidget *header = h.panel;

    // The cast is unchecked, so TabSheet1 must already have a vertical box layout. The header goes
    // in at index 0, above what the sheet holds, and its fixed height leaves the spare room to the
    // grid.
    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sheet1->insertWidget(0, header);
    // Takes the grid's room while a staff payment hides the lines.
    NoLinesPnl = named(new QWidget(TabSheet1), "NoLinesPnl");
    NoLinesPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    NoLinesPnl->hide();
    sheet1->addWidget(NoLinesPnl);

    SkBtn = named(new QToolButton(ToolPnl), "SkBtn");
    SkBtn->setText(QStringLiteral("付款"));
    SkBtn->setToolTip(QStringLiteral("付款方式"));
    SkBtn->setAutoRaise(true);
    if (auto *tools = qobject_cast<QHBoxLayout *>(ToolPnl->layout()))
        tools->insertWidget(3, SkBtn);

    ListBox = named(new QListWidget(this), "ListBox");
    ListBox->hide();
    ListGrd = newDropDownGrid();

    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowKindList(); });
    // The list is hidden before the kind is applied, so it does not stay open over any message or
    // layout change that follows.
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBox->hide();
        TakeKind(item->text());
    });
    connect(PayeeBtn, &QToolButton::clicked, this, [this] { PayeePick(); });
    // The handler answers false when existing lines fix the payee or when TakePayee does not take
    // the code; in the first case TakePayee is not called at all.
    takeTypedPayerCode(SupplyIdEdt, [this](const QString &code) { return !payerFixedByLines() && TakePayee(code); });
    connect(Image1, &QToolButton::clicked, this, [this] { OpenPayeeCard(); });
    connect(FeeTypeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowFeeList(); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        DataSet *rows = ListGrd->dataSet();
        if (!rows || !rows->isActive() || rows->isEmpty())
            return;
        const int tag = ListGrd->property("listNo").toInt();
        // The value is copied out before the grid is hidden and the choice applied. A match is
        // taken from the first column whatever its name, while a fee item is read from the field
        // kmdm, so the fee statement must deliver that field.
        const QString first = rows->field(0)->asString().trimmed();
        ListGrd->hide();
        if (tag == kFeeTag)
            TakeFeeItem(rows->value(QStringLiteral("kmdm")).toString().trimmed());
        else if (tag == kMatchTag)
            TakeAdvanceMatch(first);
    });
    connect(JobTicketBtn, &QToolButton::clicked, this, [this] { JobTicketPick(); });
    connect(JobTicketImg, &QToolButton::clicked, this, [this] { OpenJobTicketPreview(); });
    connect(FtBtn, &QToolButton::clicked, this, [this] { Allocate(); });
    connect(MoneyLinesImg, &QToolButton::clicked, this, [this] { OpenMoneyLines(); });
    connect(AdvanceImg, &QToolButton::clicked, this, [this] { OpenAdvances(); });
    connect(SkBtn, &QToolButton::clicked, this, [this] { OpenSettlement(); });
    connect(AdvanceChk, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    // The two fields act differently: each key in the advance recomputes the header amount from
    // the lines, while a key in the amount only refreshes the buttons. The lines follow a typed
    // amount only when the user presses the allocation button.
    docfields::onKeyUp(AdvanceEdt, [this] { AdvanceTyped(AdvanceEdt->text()); });
    docfields::onKeyUp(AmountEdt, [this] { UpdateControls(); });
}

void TFinan_Payment_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    // Only the rounding and the payment can be typed into. The other columns show what the open
    // item brought along, and the matched document is chosen from the list behind its button.
    buildLineColumns({
        // field             title             width tag read-only money  sum
        {"fintOrder",        "#",              30,   1,  true},
        {"fstr4",            "源单类型",       80,   1,  true},
        {"fstrSrcId",        "源单号",         150,  1,  true},
        {"fdatBillDate",     "源单日期",       75,   1,  true},
        {"fdblBillMoney",    "源单金额",       90,   1,  true,     true,  true},
        {"fdblBalanceMoney", "余额",           90,   1,  true,     true,  true},
        {"fDatGathering",    "结算日期",       75,   1,  true},
        {"fdbl1",            "舍入",           50,   1,  false,    true},
        {"fdblFKMoney",      "付款",           90,   1,  false,    true,  true},
        {"fstr1",            "预付款对应单据", 135,  1,  true},  // a bill number whole beside its button
    });

    wireLineGrid([this] { ShowAdvanceMatchList(); },
                 [this] {
                     ListGrd->hide();
                     ListBox->hide();
                 });
    // The payment amount follows the cell's text as it changes.
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        if (widgets::GridColumn *c = DBGridEh1->column(column))
            TypeIntoLine(c->fieldName(), text);
    });
}

void TFinan_Payment_DocuFrm::buildMenus()
{
    addLineActions("调整", DelItm, DelItm, CopyBalanceItm, AdjustItm);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
        // Enabled again whenever the context menu is asked for, whatever state the action was left
        // in.
        AdjustItm->setEnabled(true);
    });
}

void TFinan_Payment_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    bindHeader(AdvanceChk);
    // Money lines recorded under the provisional number follow the bill to its final number, in
    // the save's transaction.
    md->setBetweenLinesAndMasterHook([this] { moveMoneyLines(m_provisionalNo, str(*master(), "FKD")); });
    // Deleting a bill deletes its money lines in the same transaction.
    deleteMoneyLinesWithBill();
    // A typed amount is applied at the latest when its line posts ("12.50" waits for it), and the
    // amount paid follows.
    roundWriteOffWhenPosted();
    // The flag limits this to posts that follow text TypeIntoLine had put off. Other line posts
    // leave the header amount alone, so an amount typed by hand is not overwritten by them.
    md->DetailAfterPost = [this](DataSet &) {
        if (!m_typedPending)
            return;
        m_typedPending = false;
        RecomputeAmount();
    };
    // The handler already installed is kept and called first; assigning without it would drop its
    // work at every scroll. The cancel handler below is chained in the same way.
    auto afterScroll = md->MasterAfterScroll;
    md->MasterAfterScroll = [this, afterScroll](DataSet &ds) {
        if (afterScroll)
            afterScroll(ds);
        // The balance is read again only outside editing, but the layout is applied in both cases,
        // since the record scrolled to may have another payee kind.
        if (!ds.isEditing())
            readAdvanceBalance();
        ApplyKindLayout();
    };
    auto afterCancel = md->MasterAfterCancel;
    md->MasterAfterCancel = [this, afterCancel](DataSet &ds) {
        if (afterCancel)
            afterCancel(ds);
        // A cancelled payment gives up its provisional number. Left in place, it would be taken
        // for the number of the next new payment, whose save would then move money lines from the
        // wrong one.
        m_provisionalNo.clear();
        UpdateControls();
    };
    // Removes whatever this window already had connected to the two save controls. Otherwise a
    // click would run that as well as SavePayment, and the bill could be posted before the
    // question is answered.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { SavePayment(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SavePayment(); });
    connect(master(), &DataSet::stateChanged, this, [this] { UpdateControls(); });
    // ListBox is a child of the window and not of a page, so it would stay open above the page
    // switched to.
    connect(HidePageC, &QTabWidget::currentChanged, this, [this] {
        ListGrd->hide();
        ListBox->hide();
    });
}

void TFinan_Payment_DocuFrm::onFormShow()
{
    // A window shown again starts with its drop-downs closed, and the balance is read afresh
    // because other bills may have used the advance in the meantime.
    ListGrd->hide();
    ListBox->hide();
    readAdvanceBalance();
    ApplyKindLayout();
}

// A new payment starts as a supplier payment with zero amounts. ApplyKindLayout comes last because
// it reads the kind that was just set.
void TFinan_Payment_DocuFrm::onNewBill(DataSet &ds)
{
    m_provisionalNo.clear();
    for (const char *f : {"fdbl1", "fdbl3", "fdbl4", "fdbl5", "fdblBillMoney"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fbitFk"), 0);
    ds.setValue(QStringLiteral("fstrBillType"), kSupplier);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    AdvanceBalanceEdt->clear();
    ApplyKindLayout();
}

// The bill now has its final number, so the provisional one is dropped. onSaveChecks fills it only
// while it is empty: a save repeated after a failure keeps the first number, and a leftover value
// would block the next bill's.
void TFinan_Payment_DocuFrm::onSaved(DataSet &)
{
    m_provisionalNo.clear();
    UpdateControls();
}

// ---------------------------------------------------------------- helpers

QString TFinan_Payment_DocuFrm::kind() const
{
    // Without a bill the kind is empty. That equals neither staff nor customer, so the layout
    // falls back to the one for suppliers.
    return hasBill() ? str(*master(), "fstrBillType") : QString();
}

// The field is cleared first, so a bill without a payee name, a missing connection or a null sum
// shows nothing and not the previous payee's figure. A sum of 1234.5 is shown as 1234.50;
// UpdateControls reads this text to decide on the button beside it.
void TFinan_Payment_DocuFrm::readAdvanceBalance()
{
    AdvanceBalanceEdt->clear();
    if (!hasBill() || str(*master(), "fstrSupplyName").isEmpty() || !MasterDetailDataSet1->Connection)
        return;
    const QVariant sum = advanceBalance();
    if (!sum.isNull())
        AdvanceBalanceEdt->setText(QString::number(RoundMoney(sum.toDouble()), 'f', 2));
}

// ---------------------------------------------------------------- payee

void TFinan_Payment_DocuFrm::ShowKindList()
{
    if (!requireOpen())
        return;
    const QPoint at = KindEdt->mapTo(this, QPoint(0, KindEdt->height()));
    ShowDropDownList(kKindTag, ListBox, QStringLiteral("供应商,客户,员工"), KindEdt->text(), at, KindEdt->width());
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for exactly three entries of 16 pixels plus the frame above and below: with a frame
    // width of 1 that is 3 * 16 + 2 = 50. The scroll bars are off, so a fourth kind needs a larger
    // figure here.
    ListBox->setFixedHeight(3 * 16 + 2 * ListBox->frameWidth());
}

void TFinan_Payment_DocuFrm::TakeKind(const QString &newKind)
{
    if (!requireOpen())
        return;
    DataSet &m = *master();
    // These fields describe the old payee and mean nothing under the new kind. There is no test
    // for an unchanged kind, so choosing the same one again clears them too.
    for (const char *f : {"fstrSupplyID", "fstrFKD", "fstrLinkTel", "fstrLinkMan", "fstrSupplyName"})
        m.setValue(QLatin1String(f), QVariant());
    m.setValue(QStringLiteral("fstrBillType"), newKind);
    AdvanceBalanceEdt->clear();
    // The lines were the cleared payee's open items: they go with it, so a staff payment (which
    // hides the lines) never carries a supplier's write-offs, nor blocks the next payee's pick.
    if (!detail()->isEmpty()) {
        clearLines();
        RecomputeAmount();
    }
    ApplyKindLayout();
}

// Sets what depends on the payee kind alone and ends with UpdateControls, which settles the
// controls that depend on the bill's state as well. It can be called at any time, and is called
// after each change of kind, payee or record.
void TFinan_Payment_DocuFrm::ApplyKindLayout()
{
    const bool staff = kind() == kStaff;
    CodeLab->setText(staff ? QStringLiteral("工号") : QStringLiteral("代码"));
    NameLab->setText(staff ? QStringLiteral("姓名") : QStringLiteral("名称"));
    for (QWidget *w : std::initializer_list<QWidget *>{LinkManLab, LinkManEdt, LinkTelLab, LinkTelEdt, DBGridEh1, AdvanceChk})
        w->setVisible(!staff);
    // NoLinesPnl is visible exactly when the grid is hidden, which keeps the header at the top of
    // the sheet.
    for (QWidget *w : std::initializer_list<QWidget *>{JobTicketLab, JobTicketEdt, JobTicketBtn, NoLinesPnl})
        w->setVisible(staff);
    UpdateControls();
}

void TFinan_Payment_DocuFrm::PayeePick()
{
    if (!hasBill())
        return;
    // Existing lines tie the bill to its payee, so the picker stays closed until they are gone.
    if (payerFixedByLines() || !requireOpen())
        return;
    const QString code = pickPartyCode(kind());
    if (!code.isEmpty())
        TakePayee(code);
}

// Answers true only when the payee was taken, which the handler for typed codes passes on. A staff
// member brings no lines, a customer brings unused advances, and any other kind is handled as a
// supplier, whose open items replace the lines.
bool TFinan_Payment_DocuFrm::TakePayee(const QString &code)
{
    if (!requireOpen() || code.isEmpty())
        return false;
    const QString k = kind();
    if (k == kStaff) {
        if (!takeStaffRow(code))
            return false;
        ApplyKindLayout();
        return true;
    }
    if (k == kCustomer) {
        if (!takeCustomerRow(code))
            return false;
        // The customer's advances not yet used, refunded by this payment; lines already there stay.
        LoadCustomerAdvances();
        ApplyKindLayout();
        return true;
    }
    if (!takeSupplierRow(code))
        return false;
    // Must follow takeSupplierRow: readAdvanceBalance leaves the field empty while the bill has no
    // payee name.
    readAdvanceBalance();
    LoadSupplierItems();
    ApplyKindLayout();
    return true;
}

void TFinan_Payment_DocuFrm::LoadCustomerAdvances()
{
    if (!hasBill())
        return;
    // The advances come from the receivable ledger although this is a payable bill, because they
    // are money the customer paid in. They are appended, so a caller that wants a fresh list
    // clears the lines first, as reloadAfterAdjust does.
    QList<settle::OpenItem> advances = settle::UnusedAdvances(*MasterDetailDataSet1->Connection, settle::Ledger::Receivable,
                                                              str(*master(), "fstrSupplyID"));
    // Each advance gets the login date at midnight as its due date, in place of whatever the read
    // returned.
    for (settle::OpenItem &a : advances)
        a.due = QDateTime(LoginDate, QTime(0, 0));
    appendItems(advances);
}

void TFinan_Payment_DocuFrm::LoadSupplierItems()
{
    if (!hasBill())
        return;
    // The old lines go first, unlike in LoadCustomerAdvances, so that loading the same supplier
    // twice does not add to them.
    clearLines();
    appendItems(settle::PaymentSupplierItems(*MasterDetailDataSet1->Connection, str(*master(), "fstrSupplyID"), byInvoice(),
                                             QDateTime(LoginDate, QTime(0, 0))));
    UpdateControls();
}

void TFinan_Payment_DocuFrm::ShowFeeList()
{
    if (!requireOpen())
        return;
    const QPoint at = FeeTypeEdt->mapTo(this, QPoint(0, FeeTypeEdt->height()));
    // The grid may still hold the data set and columns of the match list. The tag is set and both
    // are dropped before the fee list fills it; with a stale tag a click would be taken for a
    // match.
    ListGrd->setProperty("listNo", kFeeTag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kFeeTag, ListGrd, settle::FeeItemListSql(), FeeTypeEdt->text(), at, FeeTypeEdt->width(), false,
                     {{QStringLiteral("k"), settle::FeeItemKind()}});
    // One column as wide as the grid.
    for (int c = 1; c < ListGrd->columnCount(); ++c)
        ListGrd->column(c)->setVisible(false);
    // The columns hidden above keep their data in the row, so the press handler can still read
    // kmdm by name. The test covers a grid that was left without columns.
    if (ListGrd->columnCount() > 0)
        ListGrd->column(0)->setWidth(FeeTypeEdt->width());
}

void TFinan_Payment_DocuFrm::TakeFeeItem(const QString &code)
{
    if (!requireOpen())
        return;
    // The item is read again by its code, and the column map then copies it into the header. A
    // code that finds no item changes nothing.
    if (const auto item = settle::ReadFeeItem(*MasterDetailDataSet1->Connection, code))
        docform::ApplyColumnMap(settle::kFeeItemToPayment, *item, *master());
}

void TFinan_Payment_DocuFrm::JobTicketPick()
{
    if (!requireOpen() || !IsWindowRegistered(kTicketPicker))
        return;
    // The shared picker lists every ticket for this call and gets its own list back afterwards.
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(kTicketPicker));
    if (!picker)
        return;
    const QString sql = picker->PickerSQL;
    const QVariantMap params = picker->PickerParams;
    picker->PickerSQL = settle::JobTicketListSql();
    picker->PickerParams.clear();
    const DataSet *row = nullptr;
    try {
        row = PickRegistered(kTicketPicker);
    } catch (...) {
        // An exception must not leave the ticket statement behind for the picker's next caller, so
        // the old one is put back before the exception goes on.
        picker->PickerSQL = sql;
        picker->PickerParams = params;
        throw;
    }
    // The number is copied out before the picker's own statement returns, because row points into
    // data the picker holds. A cancelled pick gives an empty number and leaves the bill as it was.
    const QString ticket = row ? row->value(QStringLiteral("GZD")).toString().trimmed() : QString();
    picker->PickerSQL = sql;
    picker->PickerParams = params;
    if (!ticket.isEmpty())
        TakeJobTicket(ticket);
}

void TFinan_Payment_DocuFrm::TakeJobTicket(const QString &ticketNo)
{
    if (!requireOpen())
        return;
    master()->setValue(QStringLiteral("fstrFKD"), ticketNo);
    UpdateControls();
}

// ---------------------------------------------------------------- typing and allocation

void TFinan_Payment_DocuFrm::TypeIntoLine(const QString &field, const QString &typed)
{
    if (!beginLineTyping())
        return;
    DataSet &d = *detail();
    EditedByUser = true;
    // U+3002 is the ideographic full stop, which a Chinese input method gives for the point key.
    // The editor text is normalised as soon as one appears. This stands before the field test, so
    // it works in the rounding column as well.
    if (typed.contains(QChar(0x3002)) && DBGridEh1->isEditorOpen())
        DBGridEh1->setEditorText(settle::NormaliseTypedNumber(typed));
    if (field.compare(QLatin1String("fdblFKMoney"), Qt::CaseInsensitive) != 0)
        return;
    // Decimals ending in 0 ("12.50") may still be being typed: the line's post applies them. An
    // emptied cell pays nothing on the line, and the amount drops its old figure.
    const std::optional<double> value =
        typed.trimmed().isEmpty() ? std::optional<double>(0.0) : settle::ParseTypedWriteOff(typed, true);
    if (!value) {
        m_typedPending = true;
        return;
    }
    // A value that can be applied cancels an earlier postponed one, so the line's next post does
    // not recompute the amount on its account.
    m_typedPending = false;
    d.setValue(QStringLiteral("fdblFKMoney"), *value);
    RecomputeAmount();
}

void TFinan_Payment_DocuFrm::RecomputeAmount()
{
    // Outside editing the amount is left alone, so line events on a stored bill do not change its
    // header. While editing, the result replaces any amount typed by hand.
    if (!hasBill() || !master()->isEditing())
        return;
    master()->setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(linesAsTyped(), num(*master(), "fdbl3"),
                                                                           settle::IsPaymentAdvanceKind));
    UpdateControls();
}

void TFinan_Payment_DocuFrm::AdvanceTyped(const QString &typed)
{
    if (!hasBill() || !isOpenBill())
        return;
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    // A line still being edited is posted first, so that its figures are settled before the amount
    // is worked out from the lines.
    if (detail()->isEditing())
        detail()->post();
    // Empty text counts as an advance of 0. Text that is not a number leaves the three amounts at
    // their last valid figures, though the bill is already in edit state by then.
    double advance = 0;
    if (!typed.trimmed().isEmpty()) {
        bool ok = false;
        advance = settle::NormaliseTypedNumber(typed).toDouble(&ok);
        if (!ok)
            return;
    }
    m.setValue(QStringLiteral("fdbl3"), advance);
    m.setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(linesAsTyped(), advance, settle::IsPaymentAdvanceKind));
    // What is left of the advance starts equal to the advance: typing 500 puts 500 into both fdbl3
    // and fdbl4. The save sets it again from the lines' use of it.
    m.setValue(QStringLiteral("fdbl4"), advance);
    UpdateControls();
}

void TFinan_Payment_DocuFrm::Allocate()
{
    // The same conditions enable the button in UpdateControls: a bill being edited, at least one
    // line and an amount other than zero. They are tested again here because the amount may have
    // changed since.
    if (!hasBill() || !master()->isEditing() || detail()->isEmpty())
        return;
    const double amount = num(*master(), "fdbl1");
    if (amount == 0)
        return;
    allocateOver(amount);
    UpdateControls();
}

void TFinan_Payment_DocuFrm::ShowAdvanceMatchList()
{
    // Only an advance line can be matched to a document; on any other row nothing opens.
    if (!isAdvanceLine(detail()->currentRow()) || !requireOpen())
        return;
    // The list is limited to this payee and uses the same basis, invoice or purchase receipt, as
    // the supplier's lines. With different bases an advance could be matched to a document of a
    // kind the lines do not show.
    showMatchList(ListGrd, settle::PaymentMatchListSql(byInvoice()), {{QStringLiteral("id"), payerId()}});
}

void TFinan_Payment_DocuFrm::TakeAdvanceMatch(const QString &document)
{
    setMatchedDocument(document);
}

void TFinan_Payment_DocuFrm::advanceClosed(const QString &advanceNo)
{
    WriteOperationLog(QStringLiteral("调整预付款") + advanceNo + QStringLiteral("余额为0"));
    RecomputeAmount();
}

void TFinan_Payment_DocuFrm::reloadAfterAdjust()
{
    if (!requireOpen())
        return;
    // Loading a customer's advances only appends, so the lines are cleared here; LoadSupplierItems
    // clears them itself.
    if (kind() == kCustomer) {
        clearLines();
        LoadCustomerAdvances();
    } else {
        LoadSupplierItems();
    }
}

// ---------------------------------------------------------------- save and audit

void TFinan_Payment_DocuFrm::SavePayment()
{
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    try {
        // A post that answers false, or a record still being edited, means nothing was stored, and
        // then no audit may follow.
        if (!master()->post() || master()->isEditing())
            return;
    } catch (const db::Abort &) {
        // An abort comes from a check that has already shown its message, so the save ends
        // quietly. Other exceptions pass on to the caller.
        return;
    }
    DataSet &m = *master();
    // A payment without money (it only uses advances) is audited by its save.
    if (!m.isEmpty() && !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean() && num(m, "fdblBillMoney") == 0)
        CheckActExecute();
}

// The payment's checks in their order (payee, fee item, zero lines dropped, amount from the
// lines, the advance left, "金额"), then the lines numbered again, the provisional number kept for
// the money lines and the base money.
void TFinan_Payment_DocuFrm::onSaveChecks(DataSet &ds)
{
    DataSet &d = *detail();
    settle::SaveInput in = saveInput(ds);
    in.feeType = str(ds, "fstrFeeType");
    settle::SaveRules rules;
    rules.isAdvance = settle::IsPaymentAdvanceKind;
    rules.clearAdvanceUnlessTicked = false; // the advance stays even with the box unticked
    rules.strictKind.clear();               // a payment may have no lines
    rules.requireFeeType = true;
    const settle::SaveOutcome out = settle::CheckSave(in, rules);
    // Rows are deleted from the end of the list. With rows 1 and 3 to remove, 3 goes first;
    // deleting 1 first would move the row at 3 to 2, and the wrong line would go.
    for (int k = out.removedLines.size() - 1; k >= 0; --k) {
        d.moveTo(out.removedLines.at(k));
        d.deleteRecord();
        DetailRowsDeleted = true;
    }
    // Abort stops the post, so nothing is written and the bill stays in edit state. The zero lines
    // have already been removed at this point.
    if (!out.error.isEmpty()) {
        ShowMsg(out.error);
        db::abort();
    }
    // The checked figures replace the typed ones, so the stored header agrees with the lines that
    // remain.
    ds.setValue(QStringLiteral("fdbl1"), out.amount);
    ds.setValue(QStringLiteral("fdbl3"), out.advance);
    ds.setValue(QStringLiteral("fdbl4"), out.advanceLeft);
    // The flag lives on after a refused save, so rows removed then are still followed by a
    // renumbering at the next attempt.
    if (DetailRowsDeleted) {
        renumberLines();
        DetailRowsDeleted = false;
    }
    // An advance line uses the advance against the bill it is matched to; without one the audit
    // would refuse it, so the payment is refused here, before it is written.
    for (int r = 0; r < d.recordCount(); ++r) {
        if (isAdvanceLine(r) && lineValue(r, QStringLiteral("fstr1")).toString().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("第%1行没有对应单据").arg(r + 1));
            db::abort();
        }
    }
    // The base draws the final number next; money lines under this one follow it.
    if (ds.state() == DataSet::State::Insert && m_provisionalNo.isEmpty())
        m_provisionalNo = str(ds, "FKD");
    // SavePayment and onBeforeAudit read this figure: zero leads to the audit after the save,
    // anything else to the settlement dialog.
    ds.setValue(QStringLiteral("fdblBillMoney"), out.billMoney);
}

void TFinan_Payment_DocuFrm::onBeforeAudit(bool unaudit)
{
    // A payment with money is audited only by the settlement dialog.
    if (!unaudit && num(*master(), "fdblBillMoney") != 0)
        refuseAuditOutsideSettlement();
}

void TFinan_Payment_DocuFrm::PrintActUpdate()
{
    // The payment prints whatever its audit state.
    PrintAct->setEnabled(hasBill());
}

void TFinan_Payment_DocuFrm::OpenSettlement()
{
    const QString no = openSettlement();
    if (no.isEmpty())
        return;
    // An empty number means there is nothing to refresh. Otherwise the bill is opened again, so
    // the window shows its state after the dialog.
    OpenBill(no);
    UpdateControls();
}

// ---------------------------------------------------------------- views and drills

void TFinan_Payment_DocuFrm::DrillSource()
{
    openSourceBill();
}

void TFinan_Payment_DocuFrm::OpenPayeeCard()
{
    const QString code = hasBill() ? str(*master(), "fstrSupplyID") : QString();
    if (code.isEmpty())
        return;
    const QString k = kind();
    if (k == kCustomer) {
        openPartyCard(QStringLiteral("TBaseData_CustomerCard_DocuFrm"), QStringLiteral("fstrCustomerID"), code);
    } else if (k == kStaff) {
        if (!IsWindowRegistered(kStaffCard))
            return;
        QWidget *w = EnsureRegisteredWindow(kStaffCard);
        // The code must be set before the modal call, which returns only once the card is closed.
        // Unlike the two partner cards, the staff card takes it through a property.
        w->setProperty("ClerkId", code);
        DialogService::current().execModal(w);
    } else {
        openPartyCard(QStringLiteral("TBaseData_SupplierCard_DocuFrm"), QStringLiteral("fstrSupplyID"), code);
    }
}

void TFinan_Payment_DocuFrm::OpenJobTicketPreview()
{
    const QString ticket = hasBill() ? str(*master(), "fstrFKD") : QString();
    if (ticket.isEmpty() || !IsWindowRegistered(kTicketPreview))
        return;
    QWidget *w = EnsureRegisteredWindow(kTicketPreview);
    w->setProperty("PreviewTicketNo", ticket);
    DialogService::current().execModal(w);
}

// ---------------------------------------------------------------- control states

void TFinan_Payment_DocuFrm::UpdateControls()
{
    // Signals can arrive while the window is still being built. SkBtn is created after the
    // header's controls, so once it exists they do too.
    if (!SkBtn)
        return;
    const bool bill = hasBill();
    // Without a bill the record must not be read, so the tests below put bill in front of each use
    // of m.
    const DataSet *m = master();
    const bool staff = kind() == kStaff;
    const bool browsing = bill && m->state() == DataSet::State::Browse;
    const bool editing = bill && m->isEditing();
    const bool audited = bill && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    // A payment being inserted counts as open without asking isOpenBill.
    const bool open = bill && (m->state() == DataSet::State::Insert || isOpenBill());
    Image1->setVisible(bill && !str(*m, "fstrSupplyID").isEmpty());
    JobTicketImg->setVisible(staff && IsWindowRegistered(kTicketPreview));
    AdvanceChk->setEnabled(open);
    // The box can be ticked before the field has taken the value, so either of them shows the
    // panel.
    AdvancePnl->setVisible(!staff && bill && (m->fieldByName(QStringLiteral("fbitFk"))->asBoolean() || AdvanceChk->isChecked()));
    MoneyLinesImg->setVisible(browsing && IsWindowRegistered(kMoneyLinesClass));
    const QString balance = AdvanceBalanceEdt->text().trimmed();
    // A balance of zero is written as "0.00", which is not empty, so the number is tested as well
    // as the text.
    AdvanceImg->setVisible(!balance.isEmpty() && balance.toDouble() != 0 && IsWindowRegistered(side().advancesClass));
    FtBtn->setEnabled(editing && !detail()->isEmpty() && bill && num(*m, "fdbl1") != 0);
    // Settling needs a stored, unaudited payment; during editing its number and amounts can still
    // change.
    SkBtn->setEnabled(browsing && !audited && settleAllowed());
    showMatchButtonOnAdvanceLines();
    PrintActUpdate();
}

#include "finance/Finan_Payment_DocuUnt.h"
#include "finance/Finan_Settle_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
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
const QString kAdvance = QStringLiteral("预付款");
const QString kOpening = QStringLiteral("期初应付");
const QString kInvoiceKind = QStringLiteral("采购发票");
const QString kMoneyLinesClass = QStringLiteral("TFinan_PaymentMode_ListDetailFrm");
const QString kAdvancesClass = QStringLiteral("TFinan_AdvanceDetail_ListRepFrm");
const QString kTicketPicker = QStringLiteral("TChoice_WorkingBillsFrm");
const QString kTicketPreview = QStringLiteral("TManu_WorkBillsViewFrm");
const QString kStaffCard = QStringLiteral("TBaseData_Staff_DocuFrm");
const QString kTicketSql = QStringLiteral("select * from View_Scgl_Gzd ORDER BY GZD desc");
constexpr int kFeeTag = 3;
constexpr int kMatchTag = 2;
constexpr int kKindTag = 1;

// The payables basis: purchase invoices exactly when the option says so, else purchase receipts.
bool byInvoice()
{
    return PaymentSourceType.trimmed() == kInvoiceKind;
}

// What the payment is, as a bill that writes off open items: the receipt's twin on the payables side.
SettleSide paymentSide()
{
    SettleSide s;
    s.keyField = QStringLiteral("FKD");
    s.masterTable = QStringLiteral("StockSettleMaster");
    s.detailStructure = QStringLiteral("CREATE TABLE [#StockSettleDetail] (FKD char(15), fintOrder int)");
    s.stateField = QStringLiteral("fstrManualID");
    s.payerIdField = QStringLiteral("fstrSupplyID");
    s.payerNameField = QStringLiteral("fstrSupplyName");
    s.columns.writeOff = QStringLiteral("fdblFKMoney");
    s.columns.matched = QStringLiteral("fstr1");
    s.isAdvance = settle::IsPaymentAdvanceKind;
    s.advanceKind = kAdvance;
    s.ledgerSide = QStringLiteral("应付");
    s.adjustQuestion = QStringLiteral("你确定调整未清应付吗?");
    s.adjustClass = QStringLiteral("TFinan_NotPayement_DocuListRepFrm");
    s.adjustMissingMsg = QStringLiteral("未清应付调整尚未提供");
    s.settleClass = QStringLiteral("TFinan_Payment2_DocuFrm");
    s.settleMissingMsg = QStringLiteral("付款方式窗口尚未提供");
    s.settleRight = QStringLiteral("Finan_Payment_DocuFrm_FkAct");
    s.moneyIn = false;
    s.advancesClass = kAdvancesClass;
    // The purchase invoice opens once its window is part of the program.
    s.sourceWindows = {{QStringLiteral("RKD"), QStringLiteral("TPurc_InStorage_DocuFrm")},
                       {QStringLiteral("CFD"), QStringLiteral("TPurc_Invoice_EdtFrm")}};
    return s;
}
} // namespace

TFinan_Payment_DocuFrm::TFinan_Payment_DocuFrm(QWidget *parent) : TFinan_SettleDocuFrm(paymentSide(), parent)
{
    setObjectName(QStringLiteral("Finan_Payment_DocuFrm"));
    setWindowTitle(QStringLiteral("付款单"));
    if (titleLab)
        titleLab->setText(QStringLiteral("付款单据"));
    buildHeader();
    buildColumns();
    buildMenus();
    if (CommonConnection())
        FormCreate();
}

void TFinan_Payment_DocuFrm::buildHeader()
{
    QWidget *header = nullptr;
    QGridLayout *g = newHeader(header);
    auto edit = &docfields::fieldEdit;
    auto button = &TFinan_SettleDocuFrm::toolButton;
    // Tags: 1 never editable, 0 editable while open, 3 always editable.
    KindEdt = edit(header, "KindEdt", "fstrBillType", 0);
    KindEdt->setCanInput(false);
    KindEdt->addEditButton(widgets::EditButton{});
    KindEdt->setFixedWidth(70);
    CodeLab = named(new QLabel(QStringLiteral("代码"), header), "CodeLab");
    SupplyIdEdt = edit(header, "SupplyIdEdt", "fstrSupplyID", 0);
    SupplyIdEdt->setCanInput(false);
    PayeeBtn = button(header, "PayeeBtn", QStringLiteral("…"), QStringLiteral("选择收款单位"));
    Image1 = button(header, "Image1", QStringLiteral("卡"), QStringLiteral("卡片"));
    NameLab = named(new QLabel(QStringLiteral("名称"), header), "NameLab");
    SupplyNameEdt = edit(header, "SupplyNameEdt", "fstrSupplyName", 0);
    SupplyNameEdt->setCanInput(false);
    LinkManLab = named(new QLabel(QStringLiteral("联系人"), header), "LinkManLab");
    LinkManEdt = edit(header, "LinkManEdt", "fstrLinkMan", 0);
    LinkTelLab = named(new QLabel(QStringLiteral("电话"), header), "LinkTelLab");
    LinkTelEdt = edit(header, "LinkTelEdt", "fstrLinkTel", 0);
    BillNoEdt = edit(header, "BillNoEdt", "FKD", 1);
    MakeDateEdt = named(new widgets::DbDateEdit(header), "MakeDateEdt");
    MakeDateEdt->setDataField(QStringLiteral("fdatMakeDate"));
    MakeDateEdt->setTag(1);
    MakePersonEdt = edit(header, "MakePersonEdt", "fstrMakePerson", 1);
    FeeTypeEdt = edit(header, "FeeTypeEdt", "fstrFeeType", 0);
    FeeTypeEdt->setCanInput(false);
    FeeTypeEdt->addEditButton(widgets::EditButton{});
    CurrencyEdt = edit(header, "CurrencyEdt", "fstrRMBType", 1);
    JobTicketLab = named(new QLabel(QStringLiteral("对应工单号"), header), "JobTicketLab");
    JobTicketEdt = edit(header, "JobTicketEdt", "fstrFKD", 1);
    JobTicketBtn = button(header, "JobTicketBtn", QStringLiteral("…"), QStringLiteral("选择工单"));
    JobTicketImg = button(header, "JobTicketImg", QStringLiteral("看"), QStringLiteral("工单预览"));
    AmountEdt = edit(header, "AmountEdt", "fdbl1", 0);
    FtBtn = button(header, "FtBtn", QStringLiteral("分摊"), QStringLiteral("按金额分摊到各单据"));
    MoneyLinesImg = button(header, "MoneyLinesImg", QStringLiteral("明细"), QStringLiteral("付款方式明细"));
    RoundEdt = edit(header, "RoundEdt", "fdbl5", 0);
    MemoEdt = edit(header, "MemoEdt", "fstrMemo", 0);
    AdvanceChk = named(new widgets::DbCheckBox(QStringLiteral("预付款"), header), "AdvanceChk");
    AdvanceChk->setDataField(QStringLiteral("fbitFk"));
    const AdvancePanel advance = buildAdvancePanel(header, "AdvanceEdt", "AdvanceBalanceEdt", "AdvanceImg", QStringLiteral("预"),
                                                   QStringLiteral("预付款明细"), QStringLiteral("预付款"), QStringLiteral("余额"));
    AdvancePnl = advance.panel;
    AdvanceEdt = advance.amount;
    AdvanceBalanceEdt = advance.balance;
    AdvanceImg = advance.view;

    int r = 0;
    g->addWidget(KindEdt, r, 0);
    g->addWidget(CodeLab, r, 1);
    g->addLayout(box({SupplyIdEdt, PayeeBtn, Image1}), r, 2);
    g->addWidget(NameLab, r, 3);
    g->addWidget(SupplyNameEdt, r, 4);
    g->addWidget(new QLabel(QStringLiteral("单号"), header), r, 5);
    g->addWidget(BillNoEdt, r, 6);
    ++r;
    g->addWidget(LinkManLab, r, 1);
    g->addWidget(LinkManEdt, r, 2);
    g->addWidget(LinkTelLab, r, 3);
    g->addWidget(LinkTelEdt, r, 4);
    g->addWidget(new QLabel(QStringLiteral("制单日期"), header), r, 5);
    g->addWidget(MakeDateEdt, r, 6);
    ++r;
    g->addWidget(JobTicketLab, r, 1);
    g->addLayout(box({JobTicketEdt, JobTicketBtn, JobTicketImg}), r, 2);
    g->addWidget(new QLabel(QStringLiteral("费用项目"), header), r, 3);
    g->addWidget(FeeTypeEdt, r, 4);
    g->addWidget(new QLabel(QStringLiteral("制单人"), header), r, 5);
    g->addWidget(MakePersonEdt, r, 6);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("实际付款"), header), r, 1);
    g->addLayout(box({AmountEdt, FtBtn, MoneyLinesImg}), r, 2);
    g->addWidget(new QLabel(QStringLiteral("舍入"), header), r, 3);
    g->addWidget(RoundEdt, r, 4);
    g->addWidget(new QLabel(QStringLiteral("币别"), header), r, 5);
    g->addWidget(CurrencyEdt, r, 6);
    ++r;
    g->addWidget(AdvanceChk, r, 0);
    g->addWidget(AdvancePnl, r, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("备注"), header), r, 3);
    g->addWidget(MemoEdt, r, 4, 1, 3);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(4, 1);
    g->setColumnStretch(6, 1);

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
    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowKindList(); });
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBox->hide();
        TakeKind(item->text());
    });
    connect(PayeeBtn, &QToolButton::clicked, this, [this] { PayeePick(); });
    connect(Image1, &QToolButton::clicked, this, [this] { OpenPayeeCard(); });
    connect(FeeTypeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowFeeList(); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        DataSet *rows = ListGrd->dataSet();
        if (!rows || !rows->isActive() || rows->isEmpty())
            return;
        const int tag = ListGrd->property("listNo").toInt();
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
    docfields::onKeyUp(AdvanceEdt, [this] { AdvanceTyped(AdvanceEdt->text()); });
    docfields::onKeyUp(AmountEdt, [this] { UpdateControls(); });
}

void TFinan_Payment_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    auto add = [g](const char *field, const char *title, int width, bool readOnly) {
        return docfields::lineColumn(g, field, title, width, 1, readOnly);
    };
    add("fintOrder", "#", 30, true)->setFooterText(QStringLiteral("合计"));
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("fstr4", "源单类型", 80, true);
    add("fstrSrcId", "源单号", 150, true);
    add("fdatBillDate", "源单日期", 75, true);
    for (auto [f, title] : {std::pair{"fdblBillMoney", "源单金额"}, std::pair{"fdblBalanceMoney", "余额"}}) {
        widgets::GridColumn *c = add(f, title, 90, true);
        c->setFormatMarker(widgets::FormatMarker::Money);
        c->setFooterKind(widgets::FooterKind::Sum);
    }
    add("fDatGathering", "结算日期", 75, true);
    add("fdbl1", "舍入", 50, false)->setFormatMarker(widgets::FormatMarker::Money);
    widgets::GridColumn *paid = add("fdblFKMoney", "付款", 90, false);
    paid->setFormatMarker(widgets::FormatMarker::Money);
    paid->setFooterKind(widgets::FooterKind::Sum);
    add("fstr1", "预付款对应单据", 100, true)->addEditButton(widgets::EditButton{});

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
    // The lines come from the payee's open items: no empty line is added by hand, and nothing is
    // copied into or out of a payment.
    AddItm->setVisible(false);
    CopyToBtn->hide();
    CopyFromBtn->hide();
    CopyBalanceItm = named(new QAction(QStringLiteral("复制余额"), this), "CopyBalanceItm");
    AdjustItm = named(new QAction(QStringLiteral("调整"), this), "AdjustItm");
    PopupMenu1->insertAction(DelItm, CopyBalanceItm);
    PopupMenu1->insertAction(DelItm, AdjustItm);
    connect(CopyBalanceItm, &QAction::triggered, this, [this] { CopyBalance(); });
    connect(AdjustItm, &QAction::triggered, this, [this] { AdjustLine(); });
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
        AdjustItm->setEnabled(true);
    });
}

void TFinan_Payment_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    AdvanceChk->setDataSet(master());
    // Money lines recorded under the provisional number follow the bill to its final number, in
    // the save's transaction.
    md->setBetweenLinesAndMasterHook([this] { moveMoneyLines(m_provisionalNo, str(*master(), "FKD")); });
    // Deleting a bill deletes its money lines in the same transaction.
    deleteMoneyLinesWithBill();
    // A typed amount is applied at the latest when its line posts ("12.50" waits for it), and the
    // amount paid follows.
    md->DetailBeforePost = [](DataSet &d) {
        const QVariant v = d.value(QStringLiteral("fdblFKMoney"));
        if (!v.isNull())
            d.setValue(QStringLiteral("fdblFKMoney"), RoundMoney(v.toDouble()));
    };
    md->DetailAfterPost = [this](DataSet &) {
        if (!m_typedPending)
            return;
        m_typedPending = false;
        RecomputeAmount();
    };
    auto afterScroll = md->MasterAfterScroll;
    md->MasterAfterScroll = [this, afterScroll](DataSet &ds) {
        if (afterScroll)
            afterScroll(ds);
        if (!ds.isEditing())
            readAdvanceBalance();
        ApplyKindLayout();
    };
    auto afterCancel = md->MasterAfterCancel;
    md->MasterAfterCancel = [this, afterCancel](DataSet &ds) {
        if (afterCancel)
            afterCancel(ds);
        m_provisionalNo.clear();
        UpdateControls();
    };
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { SavePayment(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SavePayment(); });
    connect(master(), &DataSet::stateChanged, this, [this] { UpdateControls(); });
    connect(HidePageC, &QTabWidget::currentChanged, this, [this] {
        ListGrd->hide();
        ListBox->hide();
    });
}

void TFinan_Payment_DocuFrm::onFormShow()
{
    ListGrd->hide();
    ListBox->hide();
    readAdvanceBalance();
    ApplyKindLayout();
}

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

void TFinan_Payment_DocuFrm::onSaved(DataSet &)
{
    m_provisionalNo.clear();
    UpdateControls();
}

// ---------------------------------------------------------------- helpers

QString TFinan_Payment_DocuFrm::kind() const
{
    return hasBill() ? str(*master(), "fstrBillType") : QString();
}

void TFinan_Payment_DocuFrm::readAdvanceBalance()
{
    AdvanceBalanceEdt->clear();
    if (!hasBill() || str(*master(), "fstrSupplyName").isEmpty() || !MasterDetailDataSet1->Connection)
        return;
    auto r = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select sum(fdbl4) from StockSettleMaster where fbitIsCheck <> 0 and fbitFk <> 0 and fstrSupplyID = :id"),
        {{QStringLiteral("id"), str(*master(), "fstrSupplyID")}});
    if (r.next() && !r.isNull(0))
        AdvanceBalanceEdt->setText(QString::number(RoundMoney(r.value(0).toDouble()), 'f', 2));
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
    ListBox->setFixedHeight(3 * 16 + 2 * ListBox->frameWidth());
}

void TFinan_Payment_DocuFrm::TakeKind(const QString &newKind)
{
    if (!requireOpen())
        return;
    DataSet &m = *master();
    for (const char *f : {"fstrSupplyID", "fstrFKD", "fstrLinkTel", "fstrLinkMan", "fstrSupplyName"})
        m.setValue(QLatin1String(f), QVariant());
    m.setValue(QStringLiteral("fstrBillType"), newKind);
    AdvanceBalanceEdt->clear();
    ApplyKindLayout();
}

void TFinan_Payment_DocuFrm::ApplyKindLayout()
{
    const bool staff = kind() == kStaff;
    CodeLab->setText(staff ? QStringLiteral("工号") : QStringLiteral("代码"));
    NameLab->setText(staff ? QStringLiteral("姓名") : QStringLiteral("名称"));
    for (QWidget *w : std::initializer_list<QWidget *>{LinkManLab, LinkManEdt, LinkTelLab, LinkTelEdt, DBGridEh1, AdvanceChk})
        w->setVisible(!staff);
    for (QWidget *w : std::initializer_list<QWidget *>{JobTicketLab, JobTicketEdt, JobTicketBtn, NoLinesPnl})
        w->setVisible(staff);
    UpdateControls();
}

void TFinan_Payment_DocuFrm::PayeePick()
{
    if (!hasBill())
        return;
    if (payerFixedByLines() || !requireOpen())
        return;
    const QString k = kind();
    const QString picker = k == kCustomer ? QStringLiteral("TChoice_CustomerFrm")
                           : k == kStaff  ? QStringLiteral("TChoice_StaffFrm")
                                          : QStringLiteral("TChoice_SupplyFrm");
    const QString idField = k == kCustomer ? QStringLiteral("fstrCustomerID")
                            : k == kStaff  ? QStringLiteral("fstrClerkID")
                                           : QStringLiteral("fstrSupplyID");
    const DataSet *row = PickRegistered(picker);
    if (!row)
        return;
    TakePayee(row->value(idField).toString().trimmed());
}

bool TFinan_Payment_DocuFrm::TakePayee(const QString &code)
{
    if (!requireOpen() || code.isEmpty())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    DataSet &m = *master();
    const QString k = kind();
    const QVariantMap id{{QStringLiteral("id"), code}};
    if (k == kStaff) {
        auto r = con.exec(QStringLiteral("select fstrClerkID, fstrClerkName from ClerkInfo where fstrClerkID = :id"), id);
        if (!r.next())
            return false;
        m.setValue(QStringLiteral("fstrSupplyID"), r.value(0).toString().trimmed());
        m.setValue(QStringLiteral("fstrSupplyName"), r.value(1).toString().trimmed());
        setCurrency(DefaultCurrencyCode, 1.0);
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
    readAdvanceBalance();
    LoadSupplierItems();
    ApplyKindLayout();
    return true;
}

void TFinan_Payment_DocuFrm::LoadCustomerAdvances()
{
    if (!hasBill())
        return;
    // Closed advances (fdbl4 set to 0) are not offered.
    auto a = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select SKD, fdatMakeDate, fdblBillMoney, fdbl4 from SaleSettleMaster "
                       "where fstrCustomerID = :id and fbitIsCheck <> 0 and fbitFk <> 0 "
                       "and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, SKD"),
        {{QStringLiteral("id"), str(*master(), "fstrSupplyID")}});
    while (a.next())
        appendLine(QStringLiteral("预收款"), a.value(0).toString().trimmed(), a.value(1), RoundMoney(a.value(2).toDouble()),
                   RoundMoney(a.value(3).toDouble()), QDateTime(LoginDate, QTime(0, 0)));
    detail()->first();
}

void TFinan_Payment_DocuFrm::LoadSupplierItems()
{
    if (!hasBill())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QVariantMap id{{QStringLiteral("id"), str(*master(), "fstrSupplyID")}};
    const QVariant today = QDateTime(LoginDate, QTime(0, 0));
    const bool invoices = byInvoice();
    clearLines();
    // 1. The opening payable (one row at most); its date is the payables-opening period's, empty
    // when no period carries that flag.
    auto o = con.exec(invoices ? QStringLiteral("select fdblQmsl, Fdbl1 from SupplyINIT where fstrSupplyID = :id "
                                                "and coalesce(Fdbl1, 0) > 0")
                               : QStringLiteral("select fdblQmsl, fdblbalancewai, fdblQmykp from SupplyINIT "
                                                "where fstrSupplyID = :id and coalesce(fdblbalancewai, 0) > 0"),
                      id);
    if (o.next()) {
        QVariant openingDate;
        auto p = con.exec(QStringLiteral("select fdatYFK from AccountPeriod where fbitIsYFK = 1 order by fdatYFK"));
        if (p.next())
            openingDate = p.value(0);
        const double amount = invoices ? o.value(0).toDouble() : o.value(2).toDouble() + o.value(0).toDouble();
        appendLine(kOpening, QStringLiteral("QCYF"), openingDate, RoundMoney(amount), RoundMoney(o.value(1).toDouble()), today);
    }
    // 2. Advances paid earlier and not yet used.
    auto a = con.exec(QStringLiteral("select FKD, fdatMakeDate, fdblBillMoney, fdbl4 from StockSettleMaster "
                                     "where fstrSupplyID = :id and fbitIsCheck <> 0 and fbitFk <> 0 and coalesce(fdbl4, 0) > 0 "
                                     "order by fdatMakeDate, FKD"),
                      id);
    while (a.next())
        appendLine(kAdvance, a.value(0).toString().trimmed(), a.value(1), RoundMoney(a.value(2).toDouble()),
                   RoundMoney(a.value(3).toDouble()), today);
    // 3. Purchase invoices, or purchase receipts under their own kind text, not yet fully paid.
    auto b = con.exec(invoices ? QStringLiteral("select :kind, CFD, fdatMakeDate, fdblBillMoney, coalesce(fdblwqje1, 0), fdatjsDate "
                                                "from Cggl_CgglFareMaster where fstrSupplyID = :id and fbitIsCheck <> 0 "
                                                "and coalesce(fdblwqje1, 0) > 0 order by fdatjsDate, CFD")
                               : QStringLiteral("select fstr4, RKD, fdatMakeDate, fdblBillMoney, fdblwqJE2, fdatjsDate "
                                                "from IWarehouseMaster where fstrSupplyID = :id and fbitIsCheck <> 0 "
                                                "and coalesce(fdblwqJE2, 0) > 0 order by fdatjsDate, RKD"),
                      invoices ? QVariantMap{{QStringLiteral("id"), id.value(QStringLiteral("id"))}, {QStringLiteral("kind"), kInvoiceKind}}
                               : id);
    while (b.next())
        appendLine(b.value(0).toString().trimmed(), b.value(1).toString().trimmed(), b.value(2), RoundMoney(b.value(3).toDouble()),
                   RoundMoney(b.value(4).toDouble()), b.value(5));
    detail()->first();
    UpdateControls();
}

void TFinan_Payment_DocuFrm::ShowFeeList()
{
    if (!requireOpen())
        return;
    const QPoint at = FeeTypeEdt->mapTo(this, QPoint(0, FeeTypeEdt->height()));
    ListGrd->setProperty("listNo", kFeeTag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(kFeeTag, ListGrd, QStringLiteral("select kmmc, kmdm, fstr2, fdbl2 from Kmb where fstr1 = :k order by kmdm"),
                     FeeTypeEdt->text(), at, FeeTypeEdt->width(), false, {{QStringLiteral("k"), QStringLiteral("付款费用")}});
    // One column as wide as the grid.
    for (int c = 1; c < ListGrd->columnCount(); ++c)
        ListGrd->column(c)->setVisible(false);
    if (ListGrd->columnCount() > 0)
        ListGrd->column(0)->setWidth(FeeTypeEdt->width());
}

void TFinan_Payment_DocuFrm::TakeFeeItem(const QString &code)
{
    if (!requireOpen())
        return;
    auto r = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select kmmc, kmdm, fstr2, fdbl2 from Kmb where kmdm = :c and fstr1 = :k"),
        {{QStringLiteral("c"), code}, {QStringLiteral("k"), QStringLiteral("付款费用")}});
    if (!r.next())
        return;
    DataSet &m = *master();
    m.setValue(QStringLiteral("fstrFeeType"), r.value(0).toString().trimmed());
    m.setValue(QStringLiteral("fstrFeeTypeId"), r.value(1).toString().trimmed());
    m.setValue(QStringLiteral("fstr5"), r.value(2).toString().trimmed());
    m.setValue(QStringLiteral("fdblPaymentMoney"), r.isNull(3) ? QVariant() : QVariant(r.value(3).toDouble()));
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
    picker->PickerSQL = kTicketSql;
    picker->PickerParams.clear();
    const DataSet *row = nullptr;
    try {
        row = PickRegistered(kTicketPicker);
    } catch (...) {
        picker->PickerSQL = sql;
        picker->PickerParams = params;
        throw;
    }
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
    m_typedPending = false;
    d.setValue(QStringLiteral("fdblFKMoney"), *value);
    RecomputeAmount();
}

// The payment's lines as the shared rules read them, the line being edited as it stands.
static QList<settle::SettleLine> currentLines(DataSet &d, const settle::LineColumns &cols)
{
    QList<settle::SettleLine> lines = settle::ReadLines(d, cols);
    if (d.isEditing() && d.currentRow() >= 0 && d.currentRow() < lines.size()) {
        settle::SettleLine &l = lines[d.currentRow()];
        l.kind = str(d, "fstr4");
        l.balance = num(d, "fdblBalanceMoney");
        l.writeOff = d.value(cols.writeOff).toDouble();
        l.matched = d.value(cols.matched).toString().trimmed();
    }
    return lines;
}

void TFinan_Payment_DocuFrm::RecomputeAmount()
{
    if (!hasBill() || !master()->isEditing())
        return;
    master()->setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(currentLines(*detail(), side().columns), num(*master(), "fdbl3"),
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
    if (detail()->isEditing())
        detail()->post();
    double advance = 0;
    if (!typed.trimmed().isEmpty()) {
        bool ok = false;
        advance = settle::NormaliseTypedNumber(typed).toDouble(&ok);
        if (!ok)
            return;
    }
    m.setValue(QStringLiteral("fdbl3"), advance);
    m.setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(currentLines(*detail(), side().columns), advance, settle::IsPaymentAdvanceKind));
    m.setValue(QStringLiteral("fdbl4"), advance);
    UpdateControls();
}

void TFinan_Payment_DocuFrm::Allocate()
{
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
    if (!isAdvanceLine(detail()->currentRow()) || !requireOpen())
        return;
    const QPoint at = DBGridEh1->mapTo(this, QPoint(DBGridEh1->width() - 135, 40));
    showMatchList(ListGrd,
                     byInvoice() ? QStringLiteral("select CFD, fdblBillMoney, fdatMakeDate from Cggl_CgglFareMaster "
                                                  "where fstrSupplyID = :id and fbitIsCheck <> 0 and coalesce(fdblwqje1, 0) > 0 "
                                                  "order by fdatjsDate, CFD")
                                 : QStringLiteral("select RKD, fdblBillMoney, fdatMakeDate from IWarehouseMaster "
                                                  "where fstrSupplyID = :id and fbitIsCheck <> 0 and coalesce(fdblwqJE1, 0) > 0 "
                                                  "order by fdatjsDate, RKD"),
                  {{QStringLiteral("id"), payerId()}}, at, 135);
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
        if (!master()->post() || master()->isEditing())
            return;
    } catch (const db::Abort &) {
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
    for (int k = out.removedLines.size() - 1; k >= 0; --k) {
        d.moveTo(out.removedLines.at(k));
        d.deleteRecord();
        DetailRowsDeleted = true;
    }
    if (!out.error.isEmpty()) {
        ShowMsg(out.error);
        db::abort();
    }
    ds.setValue(QStringLiteral("fdbl1"), out.amount);
    ds.setValue(QStringLiteral("fdbl3"), out.advance);
    ds.setValue(QStringLiteral("fdbl4"), out.advanceLeft);
    if (DetailRowsDeleted) {
        renumberLines();
        DetailRowsDeleted = false;
    }
    // The base draws the final number next; money lines under this one follow it.
    if (ds.state() == DataSet::State::Insert && m_provisionalNo.isEmpty())
        m_provisionalNo = str(ds, "FKD");
    ds.setValue(QStringLiteral("fdblBillMoney"), out.billMoney);
}

void TFinan_Payment_DocuFrm::onBeforeAudit(bool unaudit)
{
    // A payment with money is audited only by the settlement dialog.
    if (!unaudit && num(*master(), "fdblBillMoney") != 0)
        db::abort();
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
        auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TBaseData_CustomerCard_DocuFrm")));
        if (!card)
            return;
        if (DataSet *ds = card->EdtDbs->dataSet()) {
            if (!ds->isActive())
                ds->open();
            ds->setFiltered(false);
            if (!ds->locate(QStringLiteral("fstrCustomerID"), code))
                return;
        }
        card->openPage(0);
        DialogService::current().execModal(card);
    } else if (k == kStaff) {
        if (!IsWindowRegistered(kStaffCard))
            return;
        QWidget *w = EnsureRegisteredWindow(kStaffCard);
        w->setProperty("ClerkId", code);
        DialogService::current().execModal(w);
    } else {
        db::Query *suppliers = partners::PartnerDataSet(partners::PartnerKind::Supplier);
        if (!suppliers)
            return;
        if (!suppliers->isActive())
            suppliers->open();
        if (!suppliers->locate(QStringLiteral("fstrSupplyID"), code))
            return;
        OpenRegisteredWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm"));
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
    if (!SkBtn)
        return;
    const bool bill = hasBill();
    const DataSet *m = master();
    const bool staff = kind() == kStaff;
    const bool browsing = bill && m->state() == DataSet::State::Browse;
    const bool editing = bill && m->isEditing();
    const bool audited = bill && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    const bool open = bill && (m->state() == DataSet::State::Insert || isOpenBill());
    Image1->setVisible(bill && !str(*m, "fstrSupplyID").isEmpty());
    JobTicketImg->setVisible(staff && IsWindowRegistered(kTicketPreview));
    AdvanceChk->setEnabled(open);
    AdvancePnl->setVisible(!staff && bill && (m->fieldByName(QStringLiteral("fbitFk"))->asBoolean() || AdvanceChk->isChecked()));
    MoneyLinesImg->setVisible(browsing && IsWindowRegistered(kMoneyLinesClass));
    const QString balance = AdvanceBalanceEdt->text().trimmed();
    AdvanceImg->setVisible(!balance.isEmpty() && balance.toDouble() != 0 && IsWindowRegistered(kAdvancesClass));
    FtBtn->setEnabled(editing && !detail()->isEmpty() && bill && num(*m, "fdbl1") != 0);
    SkBtn->setEnabled(browsing && !audited && settleAllowed());
    showMatchButtonOnAdvanceLines();
    PrintActUpdate();
}

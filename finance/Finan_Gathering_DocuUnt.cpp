#include "finance/Finan_Gathering_DocuUnt.h"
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
const QString kCustomer = QStringLiteral("客户");
const QString kSupplier = QStringLiteral("供应商");
const QString kStaff = QStringLiteral("员工");
const QString kAdvance = QStringLiteral("预收款");

// What the receipt is, as a bill that writes off open items.
SettleSide receiptSide()
{
    SettleSide s;
    s.keyField = QStringLiteral("SKD");
    s.masterTable = QStringLiteral("SaleSettleMaster");
    s.detailStructure = QStringLiteral("CREATE TABLE [#SaleSettleDetail] (SKD varchar(15), fintOrder int)");
    s.stateField = QStringLiteral("fstr1");
    s.payerIdField = QStringLiteral("fstrCustomerID");
    s.payerNameField = QStringLiteral("fstrCustomerName");
    s.columns.writeOff = QStringLiteral("fdblSkMoney");
    s.columns.matched = QStringLiteral("fstrMemo");
    s.isAdvance = settle::IsReceiptAdvanceKind;
    s.advanceKind = kAdvance;
    s.ledgerSide = QStringLiteral("应收");
    s.adjustQuestion = QStringLiteral("你确定调整未清应收吗?");
    s.adjustClass = QStringLiteral("TFinan_NotSettleReceivable_DocuFrm");
    s.adjustMissingMsg = QStringLiteral("未清应收调整尚未提供");
    s.settleClass = QStringLiteral("TFinan_Qathering_DocuFrm");
    s.settleMissingMsg = QStringLiteral("收款结算尚未提供");
    s.settleRight = QStringLiteral("Finan_Gathering_DocuFrm_SkAct");
    s.moneyIn = true;
    s.moneyLinesMissingMsg = QStringLiteral("收款明细尚未提供");
    s.advancesClass = QStringLiteral("TFinan_AheadGathering_ListRepFrm");
    s.advancesMissingMsg = QStringLiteral("预收款明细尚未提供");
    s.sourceWindows = {{QStringLiteral("CKD"), QStringLiteral("TMarket_DeliverGoods_DocuFrm")},
                       {QStringLiteral("SSD"), QStringLiteral("TMarket_Invoice_DocuFrm")}};
    return s;
}
} // namespace

TFinan_Gathering_DocuFrm::TFinan_Gathering_DocuFrm(QWidget *parent) : TFinan_SettleDocuFrm(receiptSide(), parent)
{
    setObjectName(QStringLiteral("Finan_Gathering_DocuFrm"));
    setWindowTitle(QStringLiteral("收款单"));
    buildHeader();
    buildColumns();
    buildMenus();
    // Everything of a receipt is on its first page.
    HidePageC->setTabVisible(1, false);
    if (CommonConnection())
        FormCreate();
}

QString TFinan_Gathering_DocuFrm::Basis()
{
    return ReceiptSourceType.trimmed() == QStringLiteral("销售发票") ? QStringLiteral("销售发票") : QStringLiteral("送货单");
}

void TFinan_Gathering_DocuFrm::buildHeader()
{
    QWidget *header = nullptr;
    QGridLayout *g = newHeader(header);
    auto edit = &docfields::fieldEdit;
    auto label = [header](const QString &text) { return new QLabel(text, header); };
    auto tool = [header](const char *name, const QString &text, const QString &tip) { return toolButton(header, name, text, tip); };
    KindEdt = edit(header, "KindEdt", "fstrBillType", 0);
    KindEdt->setCanInput(false);
    KindEdt->addEditButton(widgets::EditButton{});
    KindEdt->setFixedWidth(70);
    CustomerIdEdt = edit(header, "CustomerIdEdt", "fstrCustomerID", 0);
    CustomerIdEdt->setCanInput(false);
    PayerBtn = tool("PayerBtn", QStringLiteral("…"), QStringLiteral("选择付款单位"));
    Image1 = tool("Image1", QStringLiteral("卡"), QStringLiteral("付款单位卡片"));
    CustomerNameEdt = edit(header, "CustomerNameEdt", "fstrCustomerName", 0);
    CustomerNameEdt->setCanInput(false);
    BillNoEdt = edit(header, "BillNoEdt", "SKD", 1);
    LinkManEdt = edit(header, "LinkManEdt", "fstrLinkMan", 0);
    LinkTelEdt = edit(header, "LinkTelEdt", "fstrLinkTel", 0);
    MakeDateEdt = named(new widgets::DbDateEdit(header), "MakeDateEdt");
    MakeDateEdt->setDataField(QStringLiteral("fdatMakeDate"));
    MakeDateEdt->setTag(1);
    ConsultEdt = edit(header, "ConsultEdt", "fstrConsultCode", 0);
    CurrencyEdt = edit(header, "CurrencyEdt", "fstrRMBType", 1);
    RateEdt = edit(header, "RateEdt", "fdblRMBHL", 1);
    MakePersonEdt = edit(header, "MakePersonEdt", "fstrMakePerson", 1);
    MoneyEdt = edit(header, "MoneyEdt", "fdbl1", 0);
    FtBtn = tool("FtBtn", QStringLiteral("分摊"), QStringLiteral("按收款金额分摊到各单据"));
    Image2 = tool("Image2", QStringLiteral("明细"), QStringLiteral("收款明细"));
    RoundEdt = edit(header, "RoundEdt", "fdbl5", 0);
    MemoEdt = edit(header, "MemoEdt", "fstrMemo", 3);
    YskEdt = named(new QLineEdit(header), "YskEdt");
    DqysEdt = named(new QLineEdit(header), "DqysEdt");
    YskEdt->setReadOnly(true);
    DqysEdt->setReadOnly(true);
    Image3 = tool("Image3", QStringLiteral("未清"), QStringLiteral("到期未清应收款"));
    DBCheckBoxEh1 = named(new widgets::DbCheckBox(header), "DBCheckBoxEh1");
    DBCheckBoxEh1->setText(QStringLiteral("预收款"));
    DBCheckBoxEh1->setDataField(QStringLiteral("fbitFk"));
    const AdvancePanel advance = buildAdvancePanel(header, "DBNumberEditEh1", "DBNumberEditEh2", "Image4", QStringLiteral("预收"),
                                                   QStringLiteral("预收款明细"), QStringLiteral("预收款"), QStringLiteral("预收款余额"));
    AdvancePnl = advance.panel;
    DBNumberEditEh1 = advance.amount;
    DBNumberEditEh2 = advance.balance;
    Image4 = advance.view;

    int r = 0;
    g->addWidget(label(QStringLiteral("代码")), r, 0);
    g->addLayout(box({KindEdt, CustomerIdEdt, PayerBtn, Image1}), r, 1);
    g->addWidget(label(QStringLiteral("名称")), r, 2);
    g->addWidget(CustomerNameEdt, r, 3);
    g->addWidget(label(QStringLiteral("编号")), r, 4);
    g->addWidget(BillNoEdt, r, 5);
    ++r;
    g->addWidget(label(QStringLiteral("联系人")), r, 0);
    g->addWidget(LinkManEdt, r, 1);
    g->addWidget(label(QStringLiteral("电话")), r, 2);
    g->addWidget(LinkTelEdt, r, 3);
    g->addWidget(label(QStringLiteral("制单日期")), r, 4);
    g->addWidget(MakeDateEdt, r, 5);
    ++r;
    g->addWidget(label(QStringLiteral("参考编号")), r, 0);
    g->addWidget(ConsultEdt, r, 1);
    g->addWidget(label(QStringLiteral("币别")), r, 2);
    g->addLayout(box({CurrencyEdt, RateEdt}), r, 3);
    g->addWidget(label(QStringLiteral("制单人")), r, 4);
    g->addWidget(MakePersonEdt, r, 5);
    ++r;
    g->addWidget(label(QStringLiteral("收款金额")), r, 0);
    g->addLayout(box({MoneyEdt, FtBtn, Image2}), r, 1);
    g->addWidget(label(QStringLiteral("应收款")), r, 2);
    g->addWidget(YskEdt, r, 3);
    g->addWidget(label(QStringLiteral("到期应收")), r, 4);
    g->addLayout(box({DqysEdt, Image3}), r, 5);
    ++r;
    g->addWidget(label(QStringLiteral("舍入")), r, 0);
    g->addWidget(RoundEdt, r, 1);
    g->addWidget(label(QStringLiteral("备注")), r, 2);
    g->addWidget(MemoEdt, r, 3, 1, 3);
    ++r;
    g->addWidget(DBCheckBoxEh1, r, 0);
    g->addWidget(AdvancePnl, r, 1, 1, 5);
    static_cast<QVBoxLayout *>(TabSheet1->layout())->insertWidget(0, header);

    SkBtn = named(new QToolButton(ToolPnl), "SkBtn");
    SkBtn->setText(QStringLiteral("收款"));
    SkBtn->setToolTip(QStringLiteral("收款结算"));
    ToolPnl->layout()->addWidget(SkBtn);

    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowKindList(); });
    connect(PayerBtn, &QToolButton::clicked, this, [this] { PayerPick(); });
    connect(Image1, &QToolButton::clicked, this, [this] { OpenPayerCard(); });
    connect(Image2, &QToolButton::clicked, this, [this] { OpenMoneyLines(); });
    connect(Image3, &QToolButton::clicked, this, [this] { OpenDueReceivables(); });
    connect(Image4, &QToolButton::clicked, this, [this] { OpenAdvances(); });
    connect(FtBtn, &QToolButton::clicked, this, [this] { Allocate(); });
    connect(SkBtn, &QToolButton::clicked, this, [this] { Settle(); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        DataSet *rows = ListGrd->dataSet();
        const int tag = ListGrd->property("listNo").toInt();
        ListGrd->hide();
        if (!rows || !rows->isActive() || rows->isEmpty())
            return;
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
    auto add = [g](const char *field, const char *title, int width, bool readOnly) {
        return docfields::lineColumn(g, field, title, width, readOnly ? 2 : 1, readOnly);
    };
    add("fintOrder", "*", 30, true)->setFooterText(QStringLiteral("合计"));
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("fstr4", "源单类型", 70, true);
    add("fstrSrcId", "源单号", 150, true);
    add("fdatBillDate", "源单日期", 80, true);
    for (const char *f : {"fdblBillMoney", "fdblBalanceMoney"}) {
        widgets::GridColumn *c = add(f, QByteArray(f) == "fdblBillMoney" ? "源单金额" : "余额", 90, true);
        c->setFormatMarker(widgets::FormatMarker::Money);
        c->setFooterKind(widgets::FooterKind::Sum);
    }
    add("fDatGathering", "收款日期", 80, false);
    add("fdbl1", "舍入", 60, false)->setFormatMarker(widgets::FormatMarker::Money);
    widgets::GridColumn *sk = add("fdblSkMoney", "总计收款", 90, false);
    sk->setFormatMarker(widgets::FormatMarker::Money);
    sk->setFooterKind(widgets::FooterKind::Sum);
    add("fstrMemo", "预收款对应单据", 100, true)->addEditButton(widgets::EditButton{});
    add("fstrDdId", "订单号", 90, true);
    wireLineGrid([this] { ShowMatchList(); }, [this] { ListGrd->hide(); });
    // The write-off follows the cell's text as it changes.
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!master()->isActive() || master()->isEmpty())
            return;
        if (closedForChange())
            return;
        if (c && c->fieldName() == QLatin1String("fdblSkMoney"))
            TypeWriteOff(text);
    });
}

void TFinan_Gathering_DocuFrm::buildMenus()
{
    // Lines come from the open items only: no blank line is added by hand.
    AddItm->setVisible(false);
    // Nothing is copied into or out of a receipt.
    CopyToBtn->hide();
    CopyFromBtn->hide();
    CopyBalanceItm = named(new QAction(QStringLiteral("复制余额"), this), "CopyBalanceItm");
    AdjustItm = named(new QAction(QStringLiteral("调 整"), this), "AdjustItm");
    PopupMenu1->insertAction(PopupMenu1->actions().value(0), CopyBalanceItm);
    PopupMenu1->addAction(AdjustItm);
    connect(CopyBalanceItm, &QAction::triggered, this, [this] { CopyBalance(); });
    connect(AdjustItm, &QAction::triggered, this, [this] { AdjustLine(); });
}

void TFinan_Gathering_DocuFrm::onFormCreate()
{
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    DBCheckBoxEh1->setDataSet(master());
    AdjustItm->setEnabled(rightHeld(QStringLiteral("WqysAct")));
    auto *md = MasterDetailDataSet1;
    // A new receipt's money lines follow it from its provisional number to its final one, in
    // the save's transaction; deleting the receipt deletes its money lines with it.
    md->setAfterMasterWrittenHook([this] {
        if (m_renumber)
            moveMoneyLines(m_provisionalNo, str(*master(), "SKD"));
    });
    deleteMoneyLinesWithBill();
    // The cell stores the text as typed when it is left ("100.456"); the line keeps the money
    // figure the typing rule worked the amount out with.
    auto beforePost = md->DetailBeforePost;
    md->DetailBeforePost = [beforePost](DataSet &d) {
        if (beforePost)
            beforePost(d);
        const QVariant v = d.value(QStringLiteral("fdblSkMoney"));
        if (!v.isNull())
            d.setValue(QStringLiteral("fdblSkMoney"), RoundMoney(v.toDouble()));
    };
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
    refreshPayerFigures();
    applyKindLayout();
    updateStates();
    if (property("openInInsertState").toBool()) {
        setProperty("openInInsertState", false);
        if (master() && master()->isActive())
            master()->append();
    }
}

void TFinan_Gathering_DocuFrm::onNewBill(DataSet &ds)
{
    for (const char *f : {"fdbl1", "fdbl3", "fdbl4"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fbitFk"), 0);
    ds.setValue(QStringLiteral("fstrBillType"), kCustomer);
    m_provisionalNo = str(ds, "SKD");
    DBNumberEditEh2->clear();
    YskEdt->clear();
    DqysEdt->clear();
    applyKindLayout();
}

// ---------------------------------------------------------------- helpers

void TFinan_Gathering_DocuFrm::recomputeAmount()
{
    DataSet &d = *detail();
    QList<settle::SettleLine> lines = settle::ReadLines(d, side().columns);
    // The current line's typed value is in its edit buffer.
    if (d.isEditing() && d.currentRow() >= 0 && d.currentRow() < lines.size())
        lines[d.currentRow()].writeOff = num(d, "fdblSkMoney");
    const double advance = DBNumberEditEh1->text().trimmed().toDouble();
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    master()->setValue(QStringLiteral("fdbl1"), settle::AmountFromWriteOffs(lines, advance, settle::IsReceiptAdvanceKind));
}

void TFinan_Gathering_DocuFrm::readAdvanceBalance(bool auditedOnly)
{
    const QString id = str(*master(), "fstrCustomerID");
    const QString sql = auditedOnly ? QStringLiteral("select sum(fdbl4) as fdbl4 from SaleSettleMaster where coalesce(fbitIsCheck, 0) <> 0 "
                                                     "and coalesce(fbitFk, 0) <> 0 and fstrCustomerID = :c")
                                    : QStringLiteral("select sum(fdbl4) as fdbl4 from SaleSettleMaster where coalesce(fbitFk, 0) <> 0 "
                                                     "and fstrCustomerID = :c");
    DBNumberEditEh2->setText(QueryString(sql, QStringLiteral("fdbl4"), {{QStringLiteral("c"), id}}));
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
    YskEdt->clear();
    DqysEdt->clear();
    if (id.isEmpty())
        return;
    auto r = MasterDetailDataSet1->Connection->exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail(:cid, :d, :t)"),
                                                    {{QStringLiteral("cid"), id},
                                                     {QStringLiteral("d"), LoginDate.toString(QStringLiteral("yyyy-MM-dd"))},
                                                     {QStringLiteral("t"), ReceiptSourceType}});
    if (r.next()) {
        YskEdt->setText(QString::number(r.isNull(0) ? 0.0 : r.value(0).toDouble(), 'f', 2));
        DqysEdt->setText(QString::number(r.isNull(1) ? 0.0 : r.value(1).toDouble(), 'f', 2));
    }
}

// ---------------------------------------------------------------- control states

void TFinan_Gathering_DocuFrm::applyKindLayout()
{
    const bool customer = !master()->isActive() || master()->isEmpty() || str(*master(), "fstrBillType") == kCustomer;
    DBGridEh1->setVisible(customer);
    DBCheckBoxEh1->setVisible(customer);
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
    const bool open = m.state() == DataSet::State::Insert || isOpenBill();
    const bool customer = str(m, "fstrBillType") == kCustomer;
    Image1->setVisible(!str(m, "fstrCustomerID").isEmpty());
    AdjustItm->setVisible(customer);
    applyKindLayout();
    DBCheckBoxEh1->setEnabled(open);
    const bool editing = m.isEditing();
    FtBtn->setEnabled(editing && !detail()->isEmpty() && num(m, "fdbl1") != 0);
    Image2->setVisible(!editing);
    const QString adv = DBNumberEditEh2->text().trimmed();
    Image4->setVisible(!adv.isEmpty() && adv.toDouble() != 0);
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
    if (!unaudit)
        db::abort();
}

// ---------------------------------------------------------------- payer

void TFinan_Gathering_DocuFrm::ShowKindList()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    QPoint at = KindEdt->mapTo(this, QPoint(0, KindEdt->height()));
    ListGrd->setProperty("listNo", 1);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(1, ListGrd,
                     QStringLiteral("select '客户' as fstrBillType union all select '供应商' union all select '员工'"),
                     str(*master(), "fstrBillType"), at, KindEdt->width() + 40, false);
}

bool TFinan_Gathering_DocuFrm::ChooseKind(const QString &kind)
{
    if (kind != kCustomer && kind != kSupplier && kind != kStaff)
        return false;
    if (!requireOpen())
        return false;
    master()->setValue(QStringLiteral("fstrBillType"), kind);
    applyKindLayout();
    updateStates();
    return true;
}

bool TFinan_Gathering_DocuFrm::PayerPick()
{
    if (!master()->isActive() || master()->isEmpty())
        return false;
    bool hasSource = false;
    const int srcIdx = detail()->fieldIndex(QStringLiteral("fstrSrcId"));
    for (int r = 0; r < detail()->recordCount() && !hasSource; ++r)
        hasSource = !detail()->valueAt(r, srcIdx).toString().trimmed().isEmpty();
    if (hasSource) {
        ShowMsg(QStringLiteral("已经输入凭证,不能更换") + str(*master(), "fstrBillType"));
        return false;
    }
    if (!requireOpen())
        return false;
    const QString kind = str(*master(), "fstrBillType");
    if (kind == kSupplier) {
        const DataSet *row = PickRegistered(QStringLiteral("TChoice_SupplyFrm"));
        return row && TakeSupplier(row->value(QStringLiteral("fstrSupplyID")).toString().trimmed());
    }
    if (kind == kStaff) {
        const DataSet *row = PickRegistered(QStringLiteral("TChoice_StaffFrm"));
        return row && TakeStaff(row->value(QStringLiteral("fstrClerkID")).toString().trimmed());
    }
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    return row && TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

bool TFinan_Gathering_DocuFrm::TakeCustomer(const QString &customerId)
{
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
    updateStates();
    return true;
}

bool TFinan_Gathering_DocuFrm::TakeStaff(const QString &clerkId)
{
    if (!requireOpen())
        return false;
    auto c = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select fstrClerkID, fstrClerkName, fstrHomePhotoNumber from clerkinfo where fstrClerkID = :id"),
        {{QStringLiteral("id"), clerkId}});
    if (!c.next())
        return false;
    DataSet &m = *master();
    m.setValue(QStringLiteral("fstrCustomerID"), c.value(0).toString().trimmed());
    m.setValue(QStringLiteral("fstrCustomerName"), c.value(1).toString().trimmed());
    m.setValue(QStringLiteral("fstrLinkTel"), c.value(2).toString().trimmed());
    m.setValue(QStringLiteral("fstrLinkMan"), c.value(1).toString().trimmed());
    setCurrency(DefaultCurrencyCode, 1.0);
    updateStates();
    return true;
}

// ---------------------------------------------------------------- open items

void TFinan_Gathering_DocuFrm::LoadOpenItems()
{
    DataSet &d = *detail();
    clearLines(true);
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString id = str(*master(), "fstrCustomerID");
    const QVariantMap cust{{QStringLiteral("c"), id}};
    const bool byInvoice = Basis() == QStringLiteral("销售发票");
    const QVariant login = QDateTime(LoginDate, QTime(0, 0));
    // No period flagged for the openings leaves the opening lines' date empty.
    QVariant openingDate;
    {
        auto p = con.exec(QStringLiteral("select FDATYSK from AccountPeriod where coalesce(FBITISYSK, 0) <> 0 order by FDATYSK limit 1"));
        if (p.next())
            openingDate = p.value(0);
    }
    // Opening receivable (positive) and opening prepayment (negative) of the customer.
    const QString opening = byInvoice ? QStringLiteral("select FDBLQMSL, FDBL1 as bal, 0 as ykp from CustomerINIT where fstrCustomerID = :c")
                                      : QStringLiteral("select FDBLQMSL, fdblbalancewai as bal, FDBLQMYKP as ykp from CustomerINIT "
                                                       "where fstrCustomerID = :c");
    auto o = con.exec(opening + QStringLiteral(" and coalesce(") + (byInvoice ? QStringLiteral("FDBL1") : QStringLiteral("fdblbalancewai"))
                          + QStringLiteral(", 0) > 0"),
                      cust);
    if (o.next()) {
        const double src = byInvoice ? o.value(0).toDouble() : o.value(2).toDouble() + o.value(0).toDouble();
        appendLine(QStringLiteral("期初应收"), QStringLiteral("QCYS"), openingDate, RoundMoney(src), RoundMoney(o.value(1).toDouble()), login);
    }
    auto n = con.exec(opening + QStringLiteral(" and coalesce(") + (byInvoice ? QStringLiteral("FDBL1") : QStringLiteral("fdblbalancewai"))
                          + QStringLiteral(", 0) < 0"),
                      cust);
    if (n.next()) {
        const double src = byInvoice ? n.value(0).toDouble() : n.value(2).toDouble() + n.value(0).toDouble();
        appendLine(QStringLiteral("期初预付"), QStringLiteral("QCYF"), openingDate, qAbs(src), qAbs(n.value(1).toDouble()), login);
    }
    auto a = con.exec(QStringLiteral("select SKD, fdatMakeDate, fdblBillMoney, fdbl4 as ye from SaleSettleMaster "
                                     "where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0 "
                                     "and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, SKD"),
                      cust);
    while (a.next())
        appendLine(kAdvance, a.value(0).toString().trimmed(), a.value(1), RoundMoney(a.value(2).toDouble()),
                   RoundMoney(a.value(3).toDouble()), a.value(1));
    if (byInvoice) {
        auto s = con.exec(QStringLiteral("select SSD, fdatMakeDate, fdblBillMoney, fdblBillMoney - coalesce(fdblSkMoney, 0) as ye, fdatjsDate "
                                         "from SaleBillMaster where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 "
                                         "and coalesce(fdblSkMoney, 0) < fdblBillMoney order by fdatjsDate, SSD"),
                          cust);
        while (s.next())
            appendLine(QStringLiteral("销售发票"), s.value(0).toString().trimmed(), s.value(1), RoundMoney(s.value(2).toDouble()),
                       RoundMoney(s.value(3).toDouble()), s.value(4));
    } else {
        auto s = con.exec(QStringLiteral("select fstr2, CKD, fdatMakeDate, fdblBillMoney, "
                                         "coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - fdblBillMoney as ye, fdatjsDate "
                                         "from OWarehouseMaster where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 "
                                         "and coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - fdblBillMoney > 0 order by fdatjsDate, CKD"),
                          cust);
        while (s.next())
            appendLine(QStringLiteral("送货单"), s.value(1).toString().trimmed(), s.value(2), RoundMoney(s.value(3).toDouble()),
                       RoundMoney(s.value(4).toDouble()), s.value(5), s.value(0).toString().trimmed());
    }
    d.first();
    d.enableControls();
    updateStates();
}

// ---------------------------------------------------------------- write-offs

void TFinan_Gathering_DocuFrm::TypeWriteOff(const QString &typed)
{
    if (!beginLineTyping())
        return;
    DataSet &d = *detail();
    const QString text = settle::NormaliseTypedNumber(typed);
    if (text != typed.trimmed() && DBGridEh1->isEditorOpen())
        DBGridEh1->setEditorText(text);
    // An emptied cell writes nothing off: the amount drops the line's old figure.
    const std::optional<double> v = text.isEmpty() ? std::optional<double>(0.0) : settle::ParseTypedWriteOff(text);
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
    if (master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    QString text = settle::NormaliseTypedNumber(typed);
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    const double advance = text.toDouble(&ok);
    if (!ok)
        return;
    settle::RemoveZeroLines(d, side().columns);
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    const QList<settle::SettleLine> lines = settle::ReadLines(d, side().columns);
    master()->setValue(QStringLiteral("fdbl1"), settle::SumOwnWriteOffs(lines, settle::IsReceiptAdvanceKind) + advance);
    master()->setValue(QStringLiteral("fdbl4"), advance);
    DetailRowsDeleted = true;
}

void TFinan_Gathering_DocuFrm::Allocate()
{
    DataSet &m = *master();
    if (!m.isActive() || !m.isEditing() || detail()->isEmpty())
        return;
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
    const QString sql = Basis() == QStringLiteral("销售发票")
                            ? QStringLiteral("select SSD, fdblBillMoney, fdatMakeDate from SaleBillMaster where fstrCustomerID = :c "
                                             "and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblSkMoney, 0) < fdblBillMoney "
                                             "order by fdatjsDate, SSD")
                            : QStringLiteral("select CKD, fdblBillMoney, fdatMakeDate from OWarehouseMaster where fstrCustomerID = :c "
                                             "and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblwq2, 0) > 0 order by fdatjsDate, CKD");
    const QPoint at = DBGridEh1->mapTo(this, QPoint(0, 0)) + QPoint(DBGridEh1->width() / 2, DBGridEh1->height() / 3);
    showMatchList(ListGrd, sql, {{QStringLiteral("c"), payerId()}}, at, 130);
}

bool TFinan_Gathering_DocuFrm::TakeMatch(const QString &documentNo)
{
    if (!setMatchedDocument(documentNo))
        return false;
    detail()->post();
    return true;
}

void TFinan_Gathering_DocuFrm::reloadAfterAdjust()
{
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
    const settle::SaveOutcome out = settle::CheckSave(in, rules);
    // The steps before a refusal still take effect, as they would have one by one.
    if (out.error == GetRequiredMsg(QStringLiteral("名称"))) {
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
    if (!out.error.isEmpty()) {
        ShowMsg(out.error);
        db::abort();
    }
    ds.setValue(QStringLiteral("fdbl4"), out.advanceLeft);
    ds.setValue(QStringLiteral("fdblBillMoney"), out.billMoney);
    // The audit writes the opening line off by the basis the lines were loaded by: a receipt
    // pushed from a delivery note keeps the delivery basis whatever the option says.
    QString basis = Basis();
    for (const settle::SettleLine &l : settle::ReadLines(d, side().columns))
        if (l.kind == QStringLiteral("送货单") || l.kind == QStringLiteral("销售发票"))
            basis = l.kind;
    ds.setValue(QStringLiteral("fstrBasis"), basis);
    m_renumber = ds.state() == DataSet::State::Insert;
    if (m_renumber && m_provisionalNo.isEmpty())
        m_provisionalNo = str(ds, "SKD");
}

void TFinan_Gathering_DocuFrm::onSaved(DataSet &)
{
    m_renumber = false;
    m_provisionalNo.clear();
    updateStates();
}

// ---------------------------------------------------------------- settlement and views

void TFinan_Gathering_DocuFrm::Settle()
{
    const QString no = openSettlement();
    if (no.isEmpty())
        return;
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
    const QString id = str(*master(), "fstrCustomerID");
    if (id.isEmpty())
        return;
    const QString kind = str(*master(), "fstrBillType");
    const QString cls = kind == kSupplier ? QStringLiteral("TBaseData_SupplierCard_DocuFrm")
                                          : (kind == kStaff ? QStringLiteral("TBaseData_Staff_DocuFrm")
                                                            : QStringLiteral("TBaseData_CustomerCard_DocuFrm"));
    if (!IsWindowRegistered(cls))
        return;
    QWidget *w = EnsureRegisteredWindow(cls);
    if (auto *card = qobject_cast<TPartnerCardFrm *>(w)) {
        db::DataSet *ds = card->EdtDbs->dataSet();
        if (ds) {
            if (!ds->isActive())
                ds->open();
            ds->setFiltered(false);
            if (!ds->locate(kind == kSupplier ? QStringLiteral("fstrSupplyID") : QStringLiteral("fstrCustomerID"), id))
                return;
        }
        card->openPage(0);
    }
    DialogService::current().execModal(w);
}

void TFinan_Gathering_DocuFrm::OpenDueReceivables()
{
    const QString cls = QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm");
    if (!IsWindowRegistered(cls)) {
        ShowMsg(QStringLiteral("未清应收款列表尚未提供"));
        return;
    }
    QWidget *w = EnsureRegisteredWindow(cls);
    w->setProperty("ReportCustomerId", str(*master(), "fstrCustomerID"));
    w->setProperty("ClosingDate", LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    DialogService::current().execModal(w);
}

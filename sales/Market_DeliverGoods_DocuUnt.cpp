#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "core/DocumentFields.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/HeaderForm.h"
#include "core/PickedRowMap.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kShortMsg = QStringLiteral("数量不能大于库存数量");

using docfields::named;
using docfields::num;
using docfields::str;
} // namespace

TMarket_DeliverGoods_DocuFrm::TMarket_DeliverGoods_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Market_DeliverGoods_DocuFrm"));
    setWindowTitle(QStringLiteral("送货单"));
    resize(842, 560);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("CKD");
    md->MasterTableName = QStringLiteral("OWarehouseMaster");
    md->DTTableName = QStringLiteral("OWarehouseDetail");
    md->TableStructor = delivery::LineTableDeclaration();
    StateField = QStringLiteral("fstr5");
    NameField = QStringLiteral("fstrCustomername");
    buildHeader();
    buildColumns();
    buildMenus();
    // Every line as it is posted: the customer's list price for its quantity and the amount
    // without tax (full edition).
    md->DetailBeforePost = [this](DataSet &d) {
        if (IsSimpleEdition() || !master()->isActive() || master()->isEmpty())
            return;
        const QString product = str(d, "fstrProductID");
        if (!product.isEmpty())
            d.setValue(QStringLiteral("fdbl2"),
                       GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fdblProductQuantity"),
                                        master()->value(QStringLiteral("fdatMakeDate")).toDate()));
        d.setValue(QStringLiteral("fdblfjfy"), RoundMoney(num(d, "Fdbllength") * num(d, "fdblProductQuantity")));
    };
    md->setAfterMasterWrittenHook([this] { drawRunningNumbers(); });
    if (CommonConnection())
        FormCreate();
}

void TMarket_DeliverGoods_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // Served by a list: typed text only in the simple edition.
    const Kind listed = IsSimpleEdition() ? Kind::DropDown : Kind::List;
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption        control            field                      row col span kind          tag
        {"客户",          "CustomerIdEdt",   "fstrCustomerID",           0, 0, 1, Kind::Picker,   Tag::WhileOpen, "CustomerBtn", "选择客户"},
        {"名称",          "CustomerNameEdt", "fstrCustomerName",         0, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"编号",          "BillNoEdt",       "CKD",                      0, 2, 1, Kind::Text,     Tag::Never},
        {"联系人",        "ContactEdt",      "fstrCustomerContactName",  1, 0, 1, listed,         Tag::WhileOpen},
        {"电话",          "PhoneEdt",        "fstrRevPersonTel",         1, 1, 1, Kind::Text,     Tag::Always},
        {"制单日期",      "MakeDateEdt",     "fdatMakeDate",             1, 2, 1, Kind::Date,     Tag::Never},
        {"销售人员",      "SalesmanEdt",     "fstrSalePerson",           2, 0, 1, listed,         Tag::WhileOpen},
        {"付款条款",      "PayTermsEdt",     "fstrFkModeid",             2, 1, 1, listed,         Tag::Never},
        {"制单人",        "MakePersonEdt",   "fstrMakePerson",           2, 2, 1, Kind::Text,     Tag::Never},
        {"单据类型",      "KindEdt",         "fstrxsfs",                 3, 0, 1, listed,         Tag::WhileOpen},
        {"",              "KindNoEdt",       "fstrPaymentmode",          3, 0, 1, Kind::Text,     Tag::Never},
        {"货币",          "CurrencyEdt",     "fstrManualID",             3, 1, 1, Kind::Text,     Tag::Never},
        {"",              "RateEdt",         "fdblRMBHL",                3, 1, 1, Kind::Number,   Tag::Never},
        {"客户参考编号",  "CustomerNoEdt",   "fstr8",                    3, 2, 1, Kind::Text,     Tag::Never},
        {"备注",          "MemoEdt",         "fstr4",                    4, 0, 3, Kind::Text,     Tag::Always},
    });
    CustomerIdEdt = h.edit("CustomerIdEdt");
    CustomerBtn = h.button("CustomerBtn");
    CustomerNameEdt = h.edit("CustomerNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    ContactEdt = h.edit("ContactEdt");
    PhoneEdt = h.edit("PhoneEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    SalesmanEdt = h.edit("SalesmanEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    KindEdt = h.edit("KindEdt");
    KindNoEdt = h.edit("KindNoEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    CustomerNoEdt = h.edit("CustomerNoEdt");
    MemoEdt = h.edit("MemoEdt");
    // The customer card sits beside the customer pick.
    CustomerCardBtn = named(new QToolButton(h.panel), "CustomerCardBtn");
    CustomerCardBtn->setText(QStringLiteral("卡"));
    CustomerCardBtn->setToolTip(QStringLiteral("客户资料"));
    h.cell("CustomerIdEdt")->addWidget(CustomerCardBtn);

    // The totals line under the grid, on the right.
    const docform::Header totals = docform::BuildHeader(TabSheet1, {
        {"折扣前合计",    "BeforeDiscountEdt", "fdbl1",                  0, 0, 1, Kind::Number,   Tag::Never},
        {"折扣(%)",       "DiscountRateEdt",   "fdbl3",                  0, 1, 1, Kind::Number,   Tag::WhileOpen},
        {"折扣额",        "DiscountEdt",       "fdbl4",                  0, 2, 1, Kind::Number,   Tag::WhileOpen},
        {"税额",          "TaxEdt",            "fdbl5",                  0, 3, 1, Kind::Number,   Tag::Never},
        {"合计",          "TotalEdt",          "fdblWbMoney",            0, 4, 1, Kind::Number,   Tag::WhileOpen},
    }, "TotalsPnl");
    BeforeDiscountEdt = totals.edit("BeforeDiscountEdt");
    DiscountRateEdt = totals.edit("DiscountRateEdt");
    DiscountEdt = totals.edit("DiscountEdt");
    TaxEdt = totals.edit("TaxEdt");
    TotalEdt = totals.edit("TotalEdt");
    for (widgets::DbEdit *w : {BeforeDiscountEdt, DiscountRateEdt, DiscountEdt, TaxEdt, TotalEdt})
        w->setFixedWidth(90);
    totals.grid->setContentsMargins(0, 0, 0, 0);
    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    sheet1->insertWidget(0, h.panel);
    auto *totalsRow = new QHBoxLayout;
    totalsRow->addStretch(1);
    totalsRow->addWidget(totals.panel);
    sheet1->addLayout(totalsRow);

    // Second page: settlement, receivables, invoice-to, delivery mode, ship-to and consignee.
    const docform::Header page = docform::BuildHeader(TabSheet2, {
        {"结算日期",      "JsDateEdt",         "fdatJsdate",             0, 0, 1, Kind::Date,     Tag::Never},
        {"应收款",        "YskEdt",            "",                       1, 0, 1, Kind::Display},
        {"到期应收",      "DqysEdt",           "",                       2, 0, 1, Kind::Display},
        {"开票到",        "InvoiceToEdt",      "",                       3, 0, 1, Kind::Display,  Tag::WhileOpen, "InvoiceToBtn"},
        {"",              "InvoiceAddressEdt", "fstrKpAdd",              3, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"交货方式",      "JhStyleEdt",        "fstrJhstyle",            4, 0, 1, listed,         Tag::WhileOpen},
        {"发运至",        "ShipToEdt",         "",                       5, 0, 1, Kind::Display,  Tag::WhileOpen, "ShipToBtn"},
        {"",              "AddressEdt",        "fstrCustomerAddressName", 5, 0, 1, Kind::Text,    Tag::WhileOpen},
        {"收货人",        "ConsigneeEdt",      "fstrRevPerson",          6, 0, 1, listed,         Tag::WhileOpen},
    }, "OtherPnl");
    m_otherPage = page.panel;
    JsDateEdt = page.date("JsDateEdt");
    JsDateLab = page.label("JsDateEdt");
    YskEdt = page.get<QLineEdit>("YskEdt");
    DqysEdt = page.get<QLineEdit>("DqysEdt");
    InvoiceToEdt = page.get<QLineEdit>("InvoiceToEdt");
    InvoiceAddressEdt = page.edit("InvoiceAddressEdt");
    JhStyleEdt = page.edit("JhStyleEdt");
    ShipToEdt = page.get<QLineEdit>("ShipToEdt");
    AddressEdt = page.edit("AddressEdt");
    ConsigneeEdt = page.edit("ConsigneeEdt");
    page.label("JhStyleEdt")->setObjectName(QStringLiteral("JhStyleLab"));
    // The address name, its button and the address text share a row; the text takes the room.
    for (const char *name : {"InvoiceAddressEdt", "AddressEdt"}) {
        page.cell(name)->setSpacing(6);
        page.cell(name)->setStretchFactor(page.control(QLatin1String(name)), 2);
    }
    page.grid->setColumnStretch(2, 1);
    auto *p2 = new QVBoxLayout(TabSheet2);
    p2->addWidget(page.panel);
    p2->addStretch(1);
    QToolButton *invoiceBtn = page.button("InvoiceToBtn");
    QToolButton *shipBtn = page.button("ShipToBtn");
    if (IsSimpleEdition()) {
        // No invoice-to address in the simple edition.
        for (QWidget *w : std::initializer_list<QWidget *>{page.label("InvoiceToEdt"), InvoiceToEdt, invoiceBtn, InvoiceAddressEdt})
            w->hide();
    }

    sListGrd = named(new widgets::DataGrid(this), "sListGrd");
    PrepareDropDownGrid(sListGrd);
    sListGrd->hide();
    sListBox = named(new QListWidget(this), "sListBox");
    sListBox->hide();

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    connect(CustomerCardBtn, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    connect(ContactEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(PayTermsEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(3); });
    connect(invoiceBtn, &QToolButton::clicked, this, [this] { ShowList(4); });
    connect(KindEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(5); });
    connect(ConsigneeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(6); });
    connect(shipBtn, &QToolButton::clicked, this, [this] { ShowList(10); });
    connect(JhStyleEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(11); });
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        ApplyListRow(sListGrd->property("listNo").toInt());
    });
    connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        sListBox->hide();
        if (!requireOpen())
            return;
        master()->setValue(QStringLiteral("fstrJhstyle"), item->text());
        ApplyDeliveryMode(item->text());
    });
    for (auto [w, which] : std::initializer_list<std::pair<widgets::DbEdit *, int>>{
             {DiscountRateEdt, 0}, {DiscountEdt, 1}, {TotalEdt, 2}}) {
        connect(w, &QLineEdit::textEdited, this, [this, which](const QString &text) { HeaderFigureTyped(which, text); });
    }
}

void TMarket_DeliverGoods_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    auto add = [g](const char *field, const char *title, int width, int cls, bool readOnly) {
        return docfields::lineColumn(g, field, title, width, cls, readOnly);
    };
    add("fintOrder", "*", 30, 2, true)->setFooterText(QStringLiteral("合计"));
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("fstrProductID", "印件编号", 90, 2, true);
    widgets::GridColumn *name = add("fstrProductName", "印件名称", 150, 1, true);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    name->addEditButton(plus);
    add("fstrProductStyle", "规格", 80, 2, true);
    add("fstrProductBatch", "客户订单号", 90, 1, false);
    if (!IsSimpleEdition())
        add("fstr4", "自定义项", 70, 2, true);
    add("fstrse", "手工单号", 70, 1, false);
    add("fdblProductQuantity", "数量", 70, 1, false)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrobligate2", "赠送数量", 60, 1, false)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrproductUnit", "单位", 40, 2, true);
    widgets::GridColumn *noTax = add("Fdbllength", "不含税价", 80, 0, false);
    noTax->setDisplayFormat(QStringLiteral("0.0000000"));
    noTax->setVisible(false);
    add("fdblProductPrice", "含税价", 70, 1, false)->setFormatMarker(widgets::FormatMarker::Price);
    add("fstrgrrz", "税收代码", 70, 1, true)->addEditButton(widgets::EditButton{});
    widgets::GridColumn *money = add("fdblProductMoney", "总计", 90, 1, false);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *tax = add("Fdbljs", "税额", 80, 3, true);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    tax->setVisible(false);
    add("fstrMemo", "备注", 100, 1, false);
    add("fstr2", "预留字1", 70, 1, false);
    add("fstr3", "预留字2", 70, 1, false);
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName().compare(QLatin1String("fstrProductName"), Qt::CaseInsensitive) == 0)
            PrintedItemPick();
        else if (c->fieldName().compare(QLatin1String("fstrgrrz"), Qt::CaseInsensitive) == 0)
            ShowList(7);
    });
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
    // F3 in the price column: the customer's earlier delivery prices of the line's item.
    connect(g, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        widgets::GridColumn *c = DBGridEh1->column(DBGridEh1->currentColumn());
        if (IsSimpleEdition() || e->key() != Qt::Key_F3 || !c
            || c->fieldName().compare(QLatin1String("fdblProductPrice"), Qt::CaseInsensitive) != 0 || !master()->isActive()
            || master()->isEmpty() || detail()->isEmpty())
            return;
        e->accept();
        ShowCustomerPriceHistory(this, str(*master(), "fstrCustomerID"), str(*detail(), "fstrProductID"),
                                 TMarket_CustomerPrice_ListRepFrm::Source::Deliveries, str(*detail(), "fstrProductName"));
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == DBGridEh1 || DBGridEh1->isAncestorOf(w)); };
        if (inGrid(now) && !inGrid(old))
            lineAreaEntered();
    });
}

void TMarket_DeliverGoods_DocuFrm::buildMenus()
{
    N5 = named(CopyFrmPop->addAction(QStringLiteral("销售订单")), "N5");
    N2 = named(CopyFrmPop->addAction(QStringLiteral("工艺单")), "N2");
    N16 = named(CopyFrmPop->addAction(QStringLiteral("成品入库")), "N16");
    connect(N5, &QAction::triggered, this, [this] { CopyFromOrders(); });
    connect(N2, &QAction::triggered, this, [this] { CopyFromTickets(); });
    // "成品入库" has no command: receipts reach a note through the open-task list's push.
    connect(CopyFrmPop, &QMenu::aboutToShow, this, [this] { UpdateCopyFromItems(); });
    N_Market_ReturnGoods_DocuFrm = named(CopyToPop->addAction(QStringLiteral("退货单")), "N_Market_ReturnGoods_DocuFrm");
    N_Finan_Gathering_DocuFrm = named(CopyToPop->addAction(QStringLiteral("收款单")), "N_Finan_Gathering_DocuFrm");
    N_Market_Invoice_DocuFrm = named(CopyToPop->addAction(QStringLiteral("销售发票")), "N_Market_Invoice_DocuFrm");
    connect(N_Finan_Gathering_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    N3 = named(new QAction(QStringLiteral("下查"), this), "N3");
    FunPop->insertAction(FunPop->actions().value(0), N3);
    connect(N3, &QAction::triggered, this, [this] { DrillDown(); });
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateReceiptCommands(); });
    sales::KeepOffWhileEmpty(CopyToBtn, [this] {
        return !IsSimpleEdition() && receiptsByNote() && IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm"));
    });
    auto *n15 = named(FunPop->addAction(QStringLiteral("作废")), "N15");
    connect(n15, &QAction::triggered, ZfAct, &QAction::trigger);
    connect(ZfAct, &QAction::triggered, this, [this] { VoidNote(); });
    connect(FunPop, &QMenu::aboutToShow, this, [this, n15] {
        const bool browsing = master()->isActive() && !master()->isEmpty() && master()->state() == DataSet::State::Browse;
        n15->setVisible(IsSimpleEdition() || (browsing && master()->value(QStringLiteral("fbitPrint")).toInt() != 0));
    });
    UpdateCopyFromItems();
}

void TMarket_DeliverGoods_DocuFrm::UpdateCopyFromItems()
{
    if (IsSimpleEdition()) {
        // Job tickets only; YbszCbm11 hides, YbszCbm12 shows, YbszCbm40 hides, each later one winning.
        bool shown = true;
        if (OptionOn(QStringLiteral("YbszCbm11")))
            shown = false;
        if (OptionOn(QStringLiteral("YbszCbm12")))
            shown = true;
        if (OptionOn(QStringLiteral("YbszCbm40")))
            shown = false;
        N5->setVisible(false);
        N16->setVisible(false);
        // The ticket picker exists only where job tickets are kept.
        N2->setVisible(shown && IsWindowRegistered(QStringLiteral("TChoice_DocuOfManuFrm")));
        return;
    }
    auto only = [this](QAction *a) {
        for (QAction *x : {N5, N2, N16})
            x->setVisible(x == a);
    };
    if (OptionOn(QStringLiteral("YbszCbm11")))
        only(N5);
    if (OptionOn(QStringLiteral("YbszCbm12")))
        only(N2);
    if (OptionOn(QStringLiteral("YbszCbm40")))
        only(N16);
    // The finished-goods receipt is not built: its copy has nothing to read.
    N16->setVisible(false);
}

void TMarket_DeliverGoods_DocuFrm::onFormCreate()
{
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    // The settlement date and the payment terms are changed on the note only when the option allows.
    const int termsTag = OptionOn(QStringLiteral("YbszCbm34")) ? 0 : 1;
    JsDateEdt->setTag(termsTag);
    PayTermsEdt->setTag(termsTag);
    connect(master(), &DataSet::currentChanged, this, [this] { updateWindowState(); });
    connect(master(), &DataSet::stateChanged, this, [this] { updateReceiptCommands(); });
    connect(master(), &DataSet::rowChanged, this, [this] { updateReceiptCommands(); });
    connect(master(), &DataSet::rowsReset, this, [this] { updateReceiptCommands(); });
    connect(HidePageC, &QTabWidget::currentChanged, this, [this](int page) {
        sListGrd->hide();
        sListBox->hide();
        if (page == 1 && YskEdt->text().isEmpty())
            FillReceivables();
    });
}

void TMarket_DeliverGoods_DocuFrm::onFormShow()
{
    sListGrd->hide();
    sListBox->hide();
    YskEdt->clear();
    DqysEdt->clear();
    // The pushes to invoice and return are not built: their items stay hidden rather than
    // offering commands that do nothing. The receipt's follow its window.
    N_Market_Invoice_DocuFrm->setVisible(false);
    N_Market_ReturnGoods_DocuFrm->setVisible(false);
    updateReceiptCommands();
    UpdateCopyFromItems();
    ApplyBillState(stateText());
    updateWindowState();
}

// The receipt's commands show while the receipt window is installed (full edition). The push is
// offered only while receivables are kept by delivery note (ReceiptSourceType "送货单"): under
// the invoice basis the receipt is made from the invoice. It needs an audited note and (when the
// main window has the receipt action) the right to add receipts. The drill-down stays: under the
// invoice basis it sends the user to the invoice.
bool TMarket_DeliverGoods_DocuFrm::receiptsByNote() const
{
    return ReceiptSourceType.trimmed() == QStringLiteral("送货单");
}

void TMarket_DeliverGoods_DocuFrm::updateReceiptCommands()
{
    const bool installed = !IsSimpleEdition() && IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm"));
    const bool right = !MainAction(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"))
                       || MainActionEnabled(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"));
    const bool audited = master() && master()->isActive() && !master()->isEmpty() && !master()->isEditing()
                         && master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    const bool push = installed && receiptsByNote();
    N3->setVisible(installed);
    N_Finan_Gathering_DocuFrm->setVisible(push);
    N_Finan_Gathering_DocuFrm->setEnabled(push && right);
    // The receipt is the only push built: without it the copy-to menu would be empty.
    CopyToBtn->setVisible(installed);
    CopyToBtn->setEnabled(push && audited);
}

void TMarket_DeliverGoods_DocuFrm::PushToReceipt()
{
    if (IsSimpleEdition() || !receiptsByNote() || !master()->isActive() || master()->isEmpty() || master()->isEditing()
        || !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    sales::PushToReceipt(this, *MasterDetailDataSet1->Connection, QStringLiteral("CKD"), str(*master(), "CKD"));
}

void TMarket_DeliverGoods_DocuFrm::DrillDown()
{
    if (ReceiptSourceType.trimmed() == QStringLiteral("销售发票")) {
        ShowMsg(QStringLiteral("请先下查销售发票，然后从发票下查收款单"));
        return;
    }
    const QString no = master()->isActive() && !master()->isEmpty() ? str(*master(), "CKD") : QString();
    const QString receipt = delivery::ReceiptOfNote(*MasterDetailDataSet1->Connection, no);
    auto *w = receipt.isEmpty() ? nullptr : RegisteredDocumentWindow(QStringLiteral("TFinan_Gathering_DocuFrm"));
    if (!w) {
        ShowMsg(QStringLiteral("没有相对应的收款单"));
        return;
    }
    w->OpenBill(receipt);
    DialogService::current().execModal(w);
}

void TMarket_DeliverGoods_DocuFrm::updateWindowState()
{
    updateReceiptCommands();
    if (!master() || !master()->isActive() || master()->isEmpty()) {
        CustomerCardBtn->setVisible(false);
        return;
    }
    CustomerCardBtn->setVisible(!str(*master(), "fstrCustomerID").isEmpty());
    const bool byInvoice = str(*master(), "fstrFkModeid").contains(QStringLiteral("开票"));
    JsDateLab->setVisible(!byInvoice);
    JsDateEdt->setVisible(!byInvoice);
    ApplyDeliveryMode(str(*master(), "fstrJhstyle"));
    setMoneyTitles();
}

void TMarket_DeliverGoods_DocuFrm::ApplyDeliveryMode(const QString &mode)
{
    // Collected by the customer: only the delivery mode stays on the second page.
    const bool collected = mode.trimmed() == QStringLiteral("自提");
    for (QWidget *w : m_otherPage->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == JhStyleEdt || w->objectName() == QLatin1String("JhStyleLab"))
            continue;
        // The simple edition has no invoice-to address: its row stays hidden, caption included.
        if (IsSimpleEdition() && (w == InvoiceToEdt || w == InvoiceAddressEdt || w->objectName() == QLatin1String("InvoiceToBtn")
                                  || (qobject_cast<QLabel *>(w) && static_cast<QLabel *>(w)->buddy() == InvoiceToEdt)))
            continue;
        w->setVisible(!collected);
    }
    if (!collected && master() && master()->isActive() && !master()->isEmpty()) {
        const bool byInvoice = str(*master(), "fstrFkModeid").contains(QStringLiteral("开票"));
        JsDateLab->setVisible(!byInvoice);
        JsDateEdt->setVisible(!byInvoice);
    }
}

// ---------------------------------------------------------------- new note

void TMarket_DeliverGoods_DocuFrm::onNewBill(DataSet &ds)
{
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fbitwq3"), 0);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    if (IsSimpleEdition())
        ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime::currentTime()));
    m_drawCustomerNumber = false;
}

// ---------------------------------------------------------------- line arithmetic

double TMarket_DeliverGoods_DocuFrm::rate() const
{
    return num(*master(), "fdblRMBHL");
}

void TMarket_DeliverGoods_DocuFrm::RecalcLine(bool fromMoney)
{
    delivery::LineFigures f = delivery::ReadLine(*detail(), IsSimpleEdition());
    const bool done = fromMoney ? delivery::ApplyAmountRule(f, rate()) : delivery::ApplyPriceRule(f, rate());
    if (!done)
        return; // no rate: the derived values keep their content
    delivery::WriteLine(*detail(), f, IsSimpleEdition());
    UpdateTotals();
}

void TMarket_DeliverGoods_DocuFrm::UpdateTotals()
{
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("fstrProductID"), QStringLiteral("fdblProductMoney"), QStringLiteral("Fdbljs"));
    delivery::TakeLineSums(*master(), sums.money, sums.tax);
}

void TMarket_DeliverGoods_DocuFrm::takeCustomerTax()
{
    DataSet &d = *detail();
    if (IsSimpleEdition() || !str(d, "fstrgrrz").isEmpty())
        return;
    const delivery::CustomerTax tax = delivery::CustomerTaxOf(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"));
    if (!tax.found)
        return;
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblsl"), tax.rate);
    d.setValue(QStringLiteral("fstrgrrz"), tax.group);
}

void TMarket_DeliverGoods_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    if (!delivery::IsTypedFigureColumn(col->fieldName()))
        return;
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    // A text that is no number is refused rather than read as 0, which would empty the line.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    takeCustomerTax();
    RecalcLine(delivery::TakeTypedFigure(d, col->fieldName(), typed.value));
}

void TMarket_DeliverGoods_DocuFrm::HeaderFigureTyped(int which, const QString &text)
{
    if (!master()->isActive() || master()->isEmpty() || text.trimmed().isEmpty())
        return;
    if (master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    const std::optional<double> typed = delivery::ParseTypedNumber(text);
    if (!typed)
        return;
    if (detail()->isEditing())
        detail()->post();
    DBGridEh1->invalidateFooters();
    delivery::TakeTypedHeaderFigure(*master(), *detail(), which, *typed, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")));
}

void TMarket_DeliverGoods_DocuFrm::lineAreaEntered()
{
    if (!master() || !master()->isEditing())
        return;
    if (str(*master(), "fstrCustomerID").isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(QStringLiteral("客户不能为空"));
        CustomerNameEdt->setFocus();
    } else if (rate() == 0) {
        ShowMsg(QStringLiteral("币别不为空"));
        QApplication::beep();
    }
}

// ---------------------------------------------------------------- customer and items

bool TMarket_DeliverGoods_DocuFrm::requireOpen()
{
    if (!master()->isActive() || master()->isEmpty())
        return false;
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

bool TMarket_DeliverGoods_DocuFrm::requireCustomer()
{
    if (str(*master(), "fstrCustomerID").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
        return false;
    }
    return true;
}

bool TMarket_DeliverGoods_DocuFrm::CustomerPick()
{
    if (!requireOpen())
        return false;
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

void TMarket_DeliverGoods_DocuFrm::ApplySettlementDate(bool withReconcileDay)
{
    DataSet &m = *master();
    m.setValue(QStringLiteral("fdatJsdate"),
               QDateTime(SettlementDate(str(m, "fstrFkMode"), num(m, "fdblFkMonth"), num(m, "fdblFkTs"), withReconcileDay),
                         QTime(0, 0)));
}

bool TMarket_DeliverGoods_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    if (OptionOn(QStringLiteral("YbszCbm22")) && HasOverdueDeliveries(customerId, Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return false;
    }
    const QVariantMap c = delivery::CustomerRow(*MasterDetailDataSet1->Connection, customerId);
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    delivery::TakeCustomerRow(m, c, IsSimpleEdition());
    // The simple edition keeps the payment mode already on the note.
    ApplySettlementDate(!IsSimpleEdition());
    const QString currency = GetCurrencyCode(c.value(QStringLiteral("fstrbbtype")).toString().trimmed());
    double exchange = GetExchangeRate(currency);
    if (exchange == 0)
        exchange = 1;
    m.setValue(QStringLiteral("fstrManualID"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), exchange);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), exchange);
    setMoneyTitles();
    ApplyDeliveryMode(c.value(QStringLiteral("fstr10")).toString().trimmed());
    updateWindowState();
    YskEdt->clear();
    DqysEdt->clear();
    return true;
}

void TMarket_DeliverGoods_DocuFrm::setMoneyTitles()
{
    const QString code = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrManualID") : QString();
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblProductMoney")))
        c->setTitle(QStringLiteral("总计(") + code + u')');
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("Fdbljs")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
}

void TMarket_DeliverGoods_DocuFrm::PrintedItemPick()
{
    if (!requireOpen())
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    picker->CustomerId = customer;
    picker->CustomerName = str(*master(), "fstrCustomerName");
    picker->openCustomerItems();
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    QString define;
    if (picker->StockQry && picker->StockQry->isActive() && !picker->StockQry->isEmpty())
        define = picker->StockQry->value(QStringLiteral("fstrdefine")).toString().trimmed();
    TakePrintedItem(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed(), define);
}

void TMarket_DeliverGoods_DocuFrm::TakePrintedItem(const QString &itemId, const QString &define)
{
    if (!requireOpen())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString customer = str(*master(), "fstrCustomerID");
    const QVariantMap item = delivery::PrintedItemRow(con, itemId);
    if (item.isEmpty())
        return;
    DataSet &d = *detail();
    if (d.isEmpty())
        d.append();
    if (!d.isEditing())
        d.edit();
    if (!IsSimpleEdition()) {
        takeCustomerTax();
    } else if (str(d, "fstrgrrz").isEmpty() && num(d, "fdblsl") == 0) {
        const delivery::CustomerTax tax = delivery::CustomerTaxOf(con, customer);
        if (tax.found)
            d.setValue(QStringLiteral("fdblsl"), tax.rate);
    }
    d.setValue(QStringLiteral("fstrProductID"), itemId);
    docform::ApplyColumnMap(delivery::PrintedItemToNoteLine, item, d);
    if (!IsSimpleEdition()) {
        if (!define.isEmpty())
            d.setValue(QStringLiteral("fstr4"), define);
        const double price = GetCustomerPrice(customer, itemId, 0, master()->value(QStringLiteral("fdatMakeDate")).toDate());
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(price, num(d, "fdblsl")));
    }
}

// ---------------------------------------------------------------- lists

void TMarket_DeliverGoods_DocuFrm::ShowList(int tag)
{
    if (master()->isActive() && !master()->isEmpty() && master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return;
    }
    const QString customer = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    QWidget *anchor = nullptr;
    switch (tag) {
    case 1: anchor = ContactEdt; break;
    case 2: anchor = SalesmanEdt; break;
    case 3: anchor = PayTermsEdt; break;
    case 4: anchor = InvoiceToEdt; break;
    case 5: anchor = KindEdt; break;
    case 6: anchor = ConsigneeEdt; break;
    case 10: anchor = ShipToEdt; break;
    case 11: anchor = JhStyleEdt; break;
    default: anchor = DBGridEh1; break;
    }
    QPoint at = anchor->mapTo(this, QPoint(0, 0));
    int width = anchor->width();
    sListBox->hide();
    if (tag == 11 && !IsSimpleEdition()) {
        sListGrd->hide();
        ShowDropDownList(tag, sListBox, QStringLiteral("自提,送货"), JhStyleEdt->text(), at, anchor->width());
        return;
    }
    sListGrd->setProperty("listNo", tag);
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    const delivery::ListStatement list = delivery::ListOf(tag, IsSimpleEdition(), customer);
    if (list.sql.isEmpty())
        return;
    // The current value the list opens on: the edit's text; the addresses open on none; the tax
    // code on the line's, under the grid's middle.
    QString current;
    if (tag == 7) {
        if (detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
            return;
        current = str(*detail(), "fstrgrrz");
        at = DBGridEh1->mapTo(this, QPoint(DBGridEh1->width() / 2, 0));
        width = 120;
    } else if (tag != 4 && tag != 10) {
        current = static_cast<QLineEdit *>(anchor)->text();
    }
    const bool newRow = tag == 1 || tag == 3 || tag == 6 || tag == 11;
    ShowDropDownGrid(tag, sListGrd, list.sql, current, at, width, newRow, list.params);
    if (tag == 3 && sListGrd->columnCount() > 1) {
        sListGrd->column(0)->setWidth(width * 7 / 10);
        sListGrd->column(1)->setWidth(width * 3 / 10);
        sListGrd->column(1)->setVisible(true);
    }
}

void TMarket_DeliverGoods_DocuFrm::ApplyListRow(int tag)
{
    DataSet *rows = sListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    sListGrd->hide();
    if (!requireOpen())
        return;
    if (rows->field(0)->asString() == NewRowMarker) {
        // The new-entry row of the contacts and consignees writes nothing and opens no editor.
        if (tag == 3) {
            if (QWidget *w = EnsureRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"))) {
                w->setWindowTitle(QStringLiteral("付款"));
                DialogService::current().execModal(w);
            }
        } else if (tag == 11) {
            // The simple edition's delivery modes are kept in their code table.
            RefreshDropDownGrid(sListGrd, [] {
                ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                                QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
            });
            sListGrd->show();
        }
        return;
    }
    DataSet &target = tag == 7 ? *detail() : *master();
    if (!target.isEditing())
        target.edit();
    docform::ApplyColumnMap(delivery::ListRowToNote(tag), *rows, target);
    const QString name = tag == 4 || tag == 10 ? rows->value(QStringLiteral("FstrAddressName")).toString() : QString();
    switch (tag) {
    case 3:
        ApplySettlementDate(false);
        updateWindowState();
        break;
    case 4:
        InvoiceToEdt->setText(name);
        break;
    case 7:
        target.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(num(target, "fdblProductPrice"), num(target, "fdblsl")));
        RecalcLine(false);
        break;
    case 10:
        ShipToEdt->setText(name);
        break;
    case 11:
        ApplyDeliveryMode(str(target, "fstrJhstyle"));
        break;
    default:
        break;
    }
}

void TMarket_DeliverGoods_DocuFrm::FillReceivables()
{
    const QString customer = master() && master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    if (customer.isEmpty() || IsSimpleEdition())
        return;
    try {
        const sales::Receivables r = sales::CustomerReceivables(*MasterDetailDataSet1->Connection, customer, LoginDate);
        YskEdt->setText(QString::number(r.closing, 'f', 2));
        DqysEdt->setText(QString::number(r.due, 'f', 2));
    } catch (const db::DbError &) {
        // Without the receivable figures the edits stay empty.
    }
}

// ---------------------------------------------------------------- copy-from

void TMarket_DeliverGoods_DocuFrm::CopyFromTickets()
{
    if (!requireOpen() || !requireCustomer())
        return;
    // The job-ticket picker belongs to the job-ticket folder; it is reached by its class name.
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_DocuOfManuFrm")));
    if (!picker)
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    picker->setProperty("CustomerId", customer);
    picker->PickerSQL = delivery::OpenTicketsStatement();
    picker->PickerParams = {{QStringLiteral("customer"), customer}};
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QVariantList ticked;
    QMetaObject::invokeMethod(picker, "TickedRowList", Q_RETURN_ARG(QVariantList, ticked));
    QList<QVariantMap> rows;
    for (const QVariant &v : ticked)
        rows << v.toMap();
    if (rows.isEmpty())
        return;
    TakeTicketRows(rows);
}

void TMarket_DeliverGoods_DocuFrm::TakeTicketRows(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty() || !requireOpen())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    DataSet &m = *master();
    const delivery::TicketCopy copy = delivery::AppendTicketLines(con, *detail(), rows, rate(), IsSimpleEdition(),
                                                                  Option(QStringLiteral("YbszCbm43")).trimmed());
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstr2"), copy.lastTicket);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
    m.setValue(QStringLiteral("fstr4"), copy.remark);
    const QVariantMap order = copy.orderNo.isEmpty() ? QVariantMap() : delivery::OrderRow(con, copy.orderNo);
    if (!order.isEmpty()) {
        docform::ApplyColumnMap(delivery::OrderTermsToNote, order, m);
        ApplySettlementDate(true);
        // The note's source number then holds the order while its type stays "GZD".
        m.setValue(QStringLiteral("fstr2"), copy.orderNo);
        // A saved note keeps its per-customer number.
        if (m.state() == DataSet::State::Insert)
            m.setValue(QStringLiteral("fstr8"), order.value(QStringLiteral("fstrcustomersh")));
    }
    DBGridEh1->invalidateFooters();
    delivery::TakeCopiedSums(m, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), DBGridEh1->footerSum(QStringLiteral("Fdbljs")));
    setMoneyTitles();
    updateWindowState();
}

void TMarket_DeliverGoods_DocuFrm::CopyFromOrders()
{
    if (!requireOpen() || !requireCustomer())
        return;
    const OrderPick pick = PickSalesOrder(TChoice_OrderFrm::Mode::DeliveryNote, str(*master(), "fstrCustomerID"));
    if (!pick.ok || pick.lines.isEmpty())
        return;
    QList<QVariantMap> lines;
    for (const OrderPickRow &l : pick.lines)
        lines << l.fields;
    TakeOrderLines(pick.order.fields, lines);
}

void TMarket_DeliverGoods_DocuFrm::TakeOrderLines(const QVariantMap &order, const QList<QVariantMap> &lines)
{
    if (lines.isEmpty() || !requireOpen())
        return;
    DataSet &m = *master();
    const QString orderNo = order.value(QStringLiteral("ywd")).toString().trimmed();
    delivery::AppendOrderLines(*detail(), orderNo, lines, rate(), IsSimpleEdition());
    if (m.state() == DataSet::State::Browse)
        m.edit();
    docform::ApplyPickedRow(delivery::OrderToNote, order, m);
    ApplySettlementDate(true);
    m.setValue(QStringLiteral("fstr2"), orderNo);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("YWD"));
    m.setValue(QStringLiteral("fstr4"), QStringLiteral("基于销售订单") + docfields::shortBillNumber(orderNo));
    // A saved note keeps its per-customer number.
    if (m.state() == DataSet::State::Insert)
        m.setValue(QStringLiteral("fstr8"), order.value(QStringLiteral("fstrcustomersh")));
    setMoneyTitles();
    updateWindowState();
}

// ---------------------------------------------------------------- save

void TMarket_DeliverGoods_DocuFrm::onSaveChecks(DataSet &ds)
{
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // An audited note keeps its lines and figures: only the edits that stay open after the audit
    // (telephone, remark) are written.
    if (ds.state() == DataSet::State::Edit && ds.value(QStringLiteral("fbitIsCheck")).toInt() != 0) {
        const QString no = str(ds, "CKD");
        delivery::StoreAuditedEdits(con, no, ds.value(QStringLiteral("fstrRevPersonTel")), ds.value(QStringLiteral("fstr4")));
        QTimer::singleShot(0, this, [this, no] {
            if (master()->isEditing())
                master()->cancel();
            ReloadBill(no);
        });
        db::abort();
    }
    if (str(ds, "fstrCustomerID").isEmpty() || str(ds, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
        db::abort();
    }
    m_drawCustomerNumber = ds.state() == DataSet::State::Insert || str(ds, "fstr8").isEmpty();
    if (str(ds, "fstrSalePerson").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("销售员")));
        db::abort();
    }
    if (str(ds, "fstrFkModeid").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("付款条件")));
        db::abort();
    }
    DBGridEh1->invalidateFooters();
    delivery::TakeSaveSums(ds, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), DBGridEh1->footerSum(QStringLiteral("Fdbljs")));

    // The stock check over every line first, then the zero-amount question once.
    const QList<delivery::StockLine> lines = delivery::StockLines(*detail());
    const bool simple = IsSimpleEdition();
    if (!simple || OptionOn(QStringLiteral("YbszCbm51"))) {
        if (delivery::FirstShortLine(con, lines, LoginDate, simple ? delivery::StockRule::Simple : delivery::StockRule::Full)) {
            ShowMsg(kShortMsg);
            db::abort();
        }
    }
    if (delivery::FirstZeroAmountLine(lines) && !AskYesNo(QStringLiteral("有金额为空的记录,确实保存吗?")))
        db::abort();
}

// Inside the save's transaction, after the header row is written: the running numbers, drawn
// under a lock per customer and per sales kind so that two workstations never take the same.
void TMarket_DeliverGoods_DocuFrm::drawRunningNumbers()
{
    DataSet &m = *master();
    const QString kind = str(m, "fstrxsfs");
    delivery::StoreRunningNumbers(*MasterDetailDataSet1->Connection, str(m, "CKD"), str(m, "fstrCustomerID"), kind,
                                  m_drawCustomerNumber, !kind.isEmpty() && str(m, "fstrPaymentmode").isEmpty());
    m_drawCustomerNumber = false;
}

void TMarket_DeliverGoods_DocuFrm::onSaved(DataSet &)
{
    setMoneyTitles();
    updateWindowState();
}

// ---------------------------------------------------------------- audit, print lock and void

void TMarket_DeliverGoods_DocuFrm::onBeforeAudit(bool unaudit)
{
    if (unaudit && !m_voiding && OptionOn(QStringLiteral("YbszCbm35"))
        && master()->value(QStringLiteral("fbitPrint")).toInt() != 0
        && master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0) {
        ShowMsg(QStringLiteral("单据已打印,不能修改,只能作废"));
        db::abort();
    }
}

void TMarket_DeliverGoods_DocuFrm::VoidNote()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("要作废单据吗?")))
        return;
    const QString no = str(m, "CKD");
    db::Connection &con = *MasterDetailDataSet1->Connection;
    if (m.isEditing())
        m.cancel();
    bool voided = false;
    m_voiding = true;
    {
        // The un-audit and the void flag stand or fall together; the flag is written only while
        // the stored note is unaudited.
        db::Transaction tx(con);
        try {
            if (master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0)
                CheckActExecute();
            if (master()->value(QStringLiteral("fbitIsCheck")).toInt() == 0)
                voided = delivery::MarkVoided(con, no, IsSimpleEdition());
            if (voided)
                tx.commit();
        } catch (...) {
            m_voiding = false;
            throw;
        }
    }
    m_voiding = false;
    if (master()->isEditing())
        master()->cancel();
    ReloadBill(no);
    if (voided)
        close();
}

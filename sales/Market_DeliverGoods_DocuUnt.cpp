#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "core/StockLines.h"
#include "core/DocumentFields.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/ColumnMap.h"
#include "core/CommonSql.h"
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "core/DialogService.h"
#include "core/DocumentDescription.h"
#include "core/DocumentWiring.h"
#include "core/Edition.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_OrderFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_DeliverGoods_FollowUps.h"
#include "sales/Market_DeliverGoods_Lists.h"
#include "sales/Market_Order_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QApplication>
#include <QDialog>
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

using docfields::named;
using docfields::num;
using docfields::str;
} // namespace

TMarket_DeliverGoods_DocuFrm::TMarket_DeliverGoods_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    docform::Describe(this, {"Market_DeliverGoods_DocuFrm", "送货单", 842, 560, "CKD", "OWarehouseMaster", "OWarehouseDetail",
                             delivery::LineTableDeclaration(), "fstr5", "fstrCustomername"});
    auto *md = MasterDetailDataSet1;
    buildHeader();
    buildColumns();
    buildMenus();
    // Every line as it is posted: the customer's list price for its quantity and the amount
    // without tax (full edition).
    md->DetailBeforePost = [this](DataSet &d) {
        if (!IsSimpleEdition())
            delivery::PriceLineAtPost(*master(), d);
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
        {"客户",          "CustomerIdEdt",   "fstrCustomerID",           0, 0, 1, Kind::Text,     Tag::WhileOpen, "CustomerBtn", "选择客户"},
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
        {"到期应收",      "DqysEdt",           "",                       2, 0, 1, Kind::Display,  Tag::Never, "Image4", "未清应收款"},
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
    Image4 = sales::DueReceivablesButton(page.button("Image4"), [this] { return str(*master(), "fstrCustomerID"); });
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
    // The page keeps the spacing of a plain form.
    page.grid->setContentsMargins(0, 0, 0, 0);
    page.grid->setVerticalSpacing(-1);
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

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    docform::TakeTypedCode(CustomerIdEdt, docform::CustomerCode([this](const QString &code) { return TakeCustomer(code); }));
    connect(CustomerCardBtn, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    m_lists = new DeliveryNoteLists(this, invoiceBtn, shipBtn);
    for (auto [w, which] : std::initializer_list<std::pair<widgets::DbEdit *, int>>{
             {DiscountRateEdt, 0}, {DiscountEdt, 1}, {TotalEdt, 2}}) {
        connect(w, &QLineEdit::textEdited, this, [this, which](const QString &text) { HeaderFigureTyped(which, text); });
        // A discount is given to a customer: the rate and the amount ask for one when entered.
        if (which < 2)
            docform::OnFocusEntering(w, this, [this] { lineAreaEntered(true); });
    }
}

void TMarket_DeliverGoods_DocuFrm::buildColumns()
{
    using docform::Figure;
    auto *g = DBGridEh1;
    const bool simple = IsSimpleEdition();
    QList<docform::LineColumn> columns{
        // field                  title        width tag read-only figure           flags
        {"fintOrder",            "*",          30, 2, true},
        {"fstrProductID",        "印件编号",    90, 2, true},
        {"fstrProductName",      "印件名称",   150, 1, true,  Figure::Text,     docform::PickPlus},
        {"fstrProductStyle",     "规格",        80, 2, true},
        {"fstrProductBatch",     "客户订单号",  90, 1, false},
        {"fstr4",                "自定义项",    70, 2, true},
        {"fstrse",               "手工单号",    70, 1, false},
        {"fdblProductQuantity",  "数量",        70, 1, false, Figure::Quantity},
        {"fstrobligate2",        "赠送数量",    60, 1, false, Figure::Quantity},
        {"fstrproductUnit",      "单位",        40, 2, true},
        {"Fdbllength",           "不含税价",    80, 0, false, Figure::Text,     docform::Hidden},
        {"fdblProductPrice",     "含税价",      70, 1, false, Figure::Price},
        {"fstrgrrz",             "税收代码",    70, 1, true,  Figure::Text,     docform::PickList},
        {"fdblProductMoney",     "总计",        90, 1, false, Figure::Money,    docform::Sum},
        {"Fdbljs",               "税额",        80, 3, true,  Figure::Money,    docform::Sum | docform::Hidden},
        {"fstrMemo",             "备注",       100, 1, false},
        {"fstr2",                "预留字1",     70, 1, false},
        {"fstr3",                "预留字2",     70, 1, false},
    };
    // The user-defined item is the full edition's.
    if (simple)
        columns.removeAt(5);
    docform::AddLineColumns(g, columns, "合计");
    g->columnByField(QStringLiteral("Fdbllength"))->setDisplayFormat(QStringLiteral("0.0000000"));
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
    // A tax code typed into the line (not picked from its list) is looked up among the output-tax
    // codes as the clerk leaves the cell, and taken as the pick from the list takes it: the code's
    // rate, the price without tax, then the price rule.
    docform::TakeTypedCellCode(
        g, detail(), QStringLiteral("fstrgrrz"),
        {[] { return QStringLiteral("税收代码"); },
         [this](const QString &code) { return delivery::OutputTaxRate(*MasterDetailDataSet1->Connection, code).has_value(); },
         [this](const QString &code) {
             DataSet &d = *detail();
             const double taxRate = delivery::OutputTaxRate(*MasterDetailDataSet1->Connection, code).value_or(0.0);
             d.setValue(QStringLiteral("fdblsl"), taxRate);
             d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(num(d, "fdblProductPrice"), taxRate));
             RecalcLine(false);
             return true;
         }});
    // F3 in the price column: the customer's earlier delivery prices of the line's item.
    if (!simple)
        sales::OfferPriceHistory(this, QStringLiteral("fdblProductPrice"), QStringLiteral("fstrProductID"),
                                 QStringLiteral("fstrProductName"), TMarket_CustomerPrice_ListRepFrm::Source::Deliveries);
    docform::OnFocusEntering(g, this, [this] { lineAreaEntered(); });
}

void TMarket_DeliverGoods_DocuFrm::buildMenus()
{
    N5 = named(CopyFrmPop->addAction(QStringLiteral("销售订单")), "N5");
    N2 = named(CopyFrmPop->addAction(QStringLiteral("工艺单")), "N2");
    connect(N5, &QAction::triggered, this, [this] { CopyFromOrders(); });
    connect(N2, &QAction::triggered, this, [this] { CopyFromTickets(); });
    // Finished-goods receipts reach a note through the push of the open-task list of receipts
    // not delivered: the menu offers no copy from them.
    connect(CopyFrmPop, &QMenu::aboutToShow, this, [this] { UpdateCopyFromItems(); });
    N_Market_ReturnGoods_DocuFrm = named(CopyToPop->addAction(QStringLiteral("退货单")), "N_Market_ReturnGoods_DocuFrm");
    N_Finan_Gathering_DocuFrm = named(CopyToPop->addAction(QStringLiteral("收款单")), "N_Finan_Gathering_DocuFrm");
    N_Market_Invoice_DocuFrm = named(CopyToPop->addAction(QStringLiteral("销售发票")), "N_Market_Invoice_DocuFrm");
    connect(N_Finan_Gathering_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    m_followUps = new DeliveryFollowUps(this); // pushes to invoice and return, drills (N3 the receipt's)
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateReceiptCommands(); });
    sales::KeepOffWhileEmpty(CopyToBtn, [this] {
        return m_followUps->anyPush(receiptsByNote() && IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm")));
    });
    auto *n15 = named(FunPop->addAction(QStringLiteral("作废")), "N15");
    connect(n15, &QAction::triggered, ZfAct, &QAction::trigger);
    connect(ZfAct, &QAction::triggered, this, [this] { VoidNote(); });
    connect(FunPop, &QMenu::aboutToShow, this, [this, n15] {
        const bool browsing = master()->isActive() && !master()->isEmpty() && master()->state() == DataSet::State::Browse;
        n15->setVisible(IsSimpleEdition() || (browsing && master()->value(QStringLiteral("fbitPrint")).toInt() != 0));
    });
    UpdateCopyFromItems();
    // A button whose menu would open empty stays off (the options and the installed pickers
    // decide the items, so they are read again each time the base turns it on).
    sales::KeepOffWhileEmpty(CopyFromBtn, [this] {
        UpdateCopyFromItems();
        return N5->isVisible() || N2->isVisible();
    }, CopyFrmPop);
}

void TMarket_DeliverGoods_DocuFrm::UpdateCopyFromItems()
{
    const delivery::CopySources offered = delivery::OfferedCopySources(IsSimpleEdition());
    N5->setVisible(offered.orders);
    // The ticket picker exists only where job tickets are kept.
    N2->setVisible(offered.tickets && (!IsSimpleEdition() || IsWindowRegistered(QStringLiteral("TChoice_DocuOfManuFrm"))));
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
    delivery::OpenOnBlankLine(*master(), *detail(), IsSimpleEdition());
    YskEdt->clear();
    DqysEdt->clear();
    m_followUps->update();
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
    return ReceiptsByDeliveryNote();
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
    // Without a push the copy-to menu would be empty.
    m_followUps->update();
    CopyToBtn->setVisible(m_followUps->anyPush(installed));
    CopyToBtn->setEnabled(m_followUps->anyPush(push) && audited);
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
    if (!receiptsByNote()) {
        ShowMsg(QStringLiteral("请先下查销售发票，然后从发票下查收款单"));
        return;
    }
    sales::OpenReceiptOf(*MasterDetailDataSet1->Connection,
                         master()->isActive() && !master()->isEmpty() ? str(*master(), "CKD") : QString());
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
    delivery::NewNoteDefaults(ds, IsSimpleEdition(), LoginDate);
    m_drawCustomerNumber = false;
    // A note started in the open window is typed from its first line on; a note that another
    // window fills and then shows gets its lines from there.
    if (isVisible())
        delivery::OpenOnBlankLine(*master(), *detail(), IsSimpleEdition());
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
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("fdblProductMoney"), QStringLiteral("Fdbljs"));
    delivery::TakeLineSums(*master(), sums.money, sums.tax);
}

void TMarket_DeliverGoods_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    if (&grid == DBGridEh1)
        UpdateTotals();
}

void TMarket_DeliverGoods_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty() || !delivery::IsTypedFigureColumn(col->fieldName()))
        return;
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    // A text that is no number is refused rather than read as 0, which would empty the line.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    delivery::TakeCustomerTax(*MasterDetailDataSet1->Connection, *master(), d, IsSimpleEdition());
    RecalcLine(delivery::TakeTypedFigure(d, col->fieldName(), typed.value));
}

void TMarket_DeliverGoods_DocuFrm::HeaderFigureTyped(int which, const QString &text)
{
    if (!master()->isActive() || master()->isEmpty() || text.trimmed().isEmpty()
        || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    const std::optional<double> typed = delivery::ParseTypedNumber(text);
    if (!typed)
        return;
    if (detail()->isEditing())
        detail()->post();
    DBGridEh1->invalidateFooters();
    delivery::TakeTypedHeaderFigure(*master(), *detail(), which, *typed, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")));
}

void TMarket_DeliverGoods_DocuFrm::lineAreaEntered(bool discount)
{
    if (!master() || !master()->isEditing())
        return;
    if (str(*master(), "fstrCustomerID").isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(discount ? GetRequiredMsg(QStringLiteral("客户")) : QStringLiteral("客户不能为空"));
        CustomerNameEdt->setFocus();
    } else if (!discount && rate() == 0) {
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

bool TMarket_DeliverGoods_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    if (OptionOn(QStringLiteral("YbszCbm22")) && HasOverdueDeliveries(customerId, Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return false;
    }
    if (!delivery::TakeCustomer(*MasterDetailDataSet1->Connection, *master(), customerId, IsSimpleEdition()))
        return false;
    setMoneyTitles();
    ApplyDeliveryMode(str(*master(), "fstrJhstyle"));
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
    if (!detail()->isEmpty())
        picker->offerLine(str(*detail(), "fstrProductName"), str(*detail(), "fstrProductStyle"));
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
    bool repriced = false; // a contract price replaced the line's: its amounts follow it as a typed price
    // The item may bring the customer's tax rate to a line whose figures were typed first: its
    // tax and price without tax then follow the rate, as a rate picked from the codes does.
    db::DataSet &d = *detail();
    const double rateBefore = d.isActive() && !d.isEmpty() ? num(d, "fdblsl") : 0.0;
    if (!requireOpen() || !delivery::TakePrintedItem(*MasterDetailDataSet1->Connection, *master(), d, itemId, define,
                                                     IsSimpleEdition(), &repriced))
        return;
    const double taxRate = num(d, "fdblsl");
    if (taxRate != rateBefore)
        d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(num(d, "fdblProductPrice"), taxRate));
    if (repriced || taxRate != rateBefore)
        RecalcLine(false);
}

void TMarket_DeliverGoods_DocuFrm::ShowList(int tag)
{
    m_lists->show(tag);
}

void TMarket_DeliverGoods_DocuFrm::ApplyListRow(int tag)
{
    m_lists->apply(tag);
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
    delivery::NameOrderSource(m, order, orderNo);
    // The totals are those of the lines taken (what is left of each), as after a ticket copy.
    DBGridEh1->invalidateFooters();
    delivery::TakeCopiedSums(m, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), DBGridEh1->footerSum(QStringLiteral("Fdbljs")));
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
    const QString missing = delivery::MissingOnSave(ds);
    if (!missing.isEmpty()) {
        ShowMsg(GetRequiredMsg(missing));
        if (missing == QStringLiteral("客户"))
            CustomerNameEdt->setFocus();
        db::abort();
    }
    // The goods are booked by item code: a line typed by name without one is refused.
    RefuseLineWithoutItemCode(*detail());
    m_drawCustomerNumber = ds.state() == DataSet::State::Insert || str(ds, "fstr8").isEmpty();
    DBGridEh1->invalidateFooters();
    delivery::TakeSaveSums(ds, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), DBGridEh1->footerSum(QStringLiteral("Fdbljs")));

    // The stock check over every line first, then the zero-amount question once.
    const QList<delivery::StockLine> lines = delivery::StockLines(*detail());
    const QString shortRefusal = delivery::ShortOnSave(con, lines, LoginDate, IsSimpleEdition(), str(ds, "CKD"));
    if (!shortRefusal.isEmpty()) {
        ShowMsg(shortRefusal);
        db::abort();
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

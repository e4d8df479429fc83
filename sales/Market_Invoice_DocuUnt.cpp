#include "sales/Market_Invoice_DocuUnt.h"
#include "core/DocumentFields.h"
#include "core/HeaderForm.h"
#include "sales/SalesDocumentPicks.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_Order_Rules.h"
#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using db::DataSet;
using invoice::InvoiceLine;
using invoice::InvoiceTotals;

namespace {
const QString kOpen = QStringLiteral("未定");
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kReceiptClass = QStringLiteral("TFinan_Gathering_DocuFrm");
const QString kDeliveryClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");
const QString kOpeningItem = QStringLiteral("QCQP");

using docfields::named;
using docfields::num;
using docfields::str;
using docfields::shortBillNumber;

} // namespace

TMarket_Invoice_DocuFrm::TMarket_Invoice_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Market_Invoice_DocuFrm"));
    setWindowTitle(QStringLiteral("销售发票"));
    resize(842, 546);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("SSD");
    md->MasterTableName = QStringLiteral("SaleBillMaster");
    md->TableStructor = invoice::LineTableDeclaration();
    StateField = QStringLiteral("fstr3");
    NameField = QStringLiteral("fstrCustomerName");
    buildHeader();
    buildColumns();
    buildMenus();
    // Every line post fetches the customer's contract price (stored only).
    md->DetailBeforePost = [this](DataSet &d) {
        const QString product = str(d, "fstrProductID");
        if (product.isEmpty() || product == kOpeningItem || !master()->isActive() || master()->isEmpty())
            return;
        d.setValue(QStringLiteral("fdblhsPrice"),
                   GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fdblProductQuantity"),
                                    master()->value(QStringLiteral("fdatMakeDate")).toDate()));
    };
    if (CommonConnection())
        FormCreate();
}

void TMarket_Invoice_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption        control            field                      row col span kind           tag
        {"客户",           "CustomerIdEdt",   "fstrCustomerID",           0, 0, 1, Kind::Text,     Tag::WhileOpen, "CustomerBtn", "选择客户"},
        {"名称",           "CustomerNameEdt", "fstrCustomerName",         0, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"编号",           "BillNoEdt",       "SSD",                      0, 2, 1, Kind::Text,     Tag::Never},
        {"联系人",         "ContactEdt",      "fstrCustomerContactName",  1, 0, 1, Kind::List,     Tag::WhileOpen},
        {"电话",           "PhoneEdt",        "fstrOfficePhotoNo",        1, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"制单日期",       "MakeDateEdt",     "fdatMakeDate",             1, 2, 1, Kind::Date,     Tag::Never},
        {"客户参考编号",   "RefEdt",          "fstrStockPersonID",        2, 0, 1, Kind::Text,     Tag::WhileOpen},
        {"销售员",         "SalesmanEdt",     "fstr2",                    2, 1, 1, Kind::List,     Tag::WhileOpen, "SalesmanBtn", "选择销售员"},
        {"制单人",         "MakePersonEdt",   "fstrMakePerson",           2, 2, 1, Kind::Text,     Tag::Never},
        {"付款条款",       "PayTermsEdt",     "fstrFkModeid",             3, 0, 1, Kind::Text,     Tag::Never},
        {"币别",           "CurrencyEdt",     "fstrRMBType",              3, 1, 1, Kind::Text,     Tag::Never},
        {"",               "RateEdt",         "fdblRMBHL",                3, 1, 1, Kind::Number,   Tag::Never},
        {"发票号码",       "ManualIdEdt",     "fstrManualID",             3, 2, 1, Kind::Text,     Tag::Always},
        {"备注",           "MemoEdt",         "fstrStockPerson",          4, 0, 2, Kind::Text,     Tag::WhileOpen},
        {"红冲",           "DBCheckBoxEh1",   "fbithc",                   4, 2, 1, Kind::Check,    Tag::WhileOpen},
    });
    CustomerIdEdt = h.edit("CustomerIdEdt");
    CustomerBtn = h.button("CustomerBtn");
    CustomerNameEdt = h.edit("CustomerNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    ContactEdt = h.edit("ContactEdt");
    PhoneEdt = h.edit("PhoneEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    RefEdt = h.edit("RefEdt");
    SalesmanEdt = h.edit("SalesmanEdt");
    SalesmanBtn = h.button("SalesmanBtn");
    MakePersonEdt = h.edit("MakePersonEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    ManualIdEdt = h.edit("ManualIdEdt");
    MemoEdt = h.edit("MemoEdt");
    DBCheckBoxEh1 = h.check("DBCheckBoxEh1");
    // The customer card sits beside the customer picker.
    Image1 = named(new QToolButton(h.panel), "Image1");
    Image1->setText(QStringLiteral("卡"));
    Image1->setToolTip(QStringLiteral("客户卡片"));
    if (auto *cell = qobject_cast<QBoxLayout *>(h.grid->itemAtPosition(0, 1)->layout()))
        cell->addWidget(Image1);
    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    sheet1->insertWidget(0, h.panel);

    // The totals under the lines, kept to the right.
    const docform::Header f = docform::BuildHeader(TabSheet1, {
        {"折扣前合计",     "PreDiscountEdt",  "fdbl1",                    0, 0, 1, Kind::Text,     Tag::Never},
        {"折扣",           "DiscountRateEdt", "fdbl3",                    0, 1, 1, Kind::Text,     Tag::WhileOpen},
        {"%",              "DiscountEdt",     "fdbl4",                    0, 2, 1, Kind::Text,     Tag::WhileOpen},
        {"税额",           "TaxEdt",          "fdbl5",                    0, 3, 1, Kind::Text,     Tag::Never},
        {"合计",           "TotalEdt",        "fdblWbMoney",              0, 4, 1, Kind::Text,     Tag::WhileOpen},
    }, "FooterPnl");
    PreDiscountEdt = f.edit("PreDiscountEdt");
    DiscountRateEdt = f.edit("DiscountRateEdt");
    DiscountEdt = f.edit("DiscountEdt");
    TaxEdt = f.edit("TaxEdt");
    TotalEdt = f.edit("TotalEdt");
    DiscountRateEdt->setFixedWidth(50);
    f.grid->setContentsMargins(4, 2, 4, 2);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(f.panel);
    sheet1->addLayout(footer);
    for (auto [e, field] : std::initializer_list<std::pair<widgets::DbEdit *, const char *>>{
             {DiscountRateEdt, "fdbl3"}, {DiscountEdt, "fdbl4"}, {TotalEdt, "fdblWbMoney"}}) {
        const QString name = QLatin1String(field);
        widgets::DbEdit *edt = e;
        docfields::onKeyUp(edt, [this, name, edt] { HeaderTyped(name, edt->text()); });
    }

    // Second page: settlement date, the customer's receivables and the billing units.
    const docform::Header p = docform::BuildHeader(TabSheet2, {
        {"结算日期",       "JsDateEdt",       "fdatjsDate",               0, 0, 1, Kind::Text,     Tag::Never},
        {"应收款",         "YskEdt",          "",                         1, 0, 1, Kind::Display,  Tag::Never},
        {"到期应收",       "DqysEdt",         "",                         2, 0, 1, Kind::Display,  Tag::Never, "Image4", "未清应收款"},
    }, "Page2Pnl");
    JsDateEdt = p.edit("JsDateEdt");
    YskEdt = p.get<QLineEdit>("YskEdt");
    DqysEdt = p.get<QLineEdit>("DqysEdt");
    Image4 = p.button("Image4");
    Image4->setText(QStringLiteral("未清"));
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(p.panel);
    QGridLayout *p2 = p.grid;
    p2->addWidget(new QLabel(QStringLiteral("开票单位"), p.panel), 3, 0, Qt::AlignTop);
    KpQry = new DataSet(this);
    KpQry->setObjectName(QStringLiteral("KpQry"));
    KpQry->addField(QStringLiteral("Fstr1"), QMetaType::QString);
    KpQry->addField(QStringLiteral("fstrKpdw"), QMetaType::QString);
    KpQry->addField(QStringLiteral("FdblKpMoney"), QMetaType::Double);
    KpQry->open();
    DBGridEh8 = named(new widgets::DataGrid(p.panel), "DBGridEh8");
    DBGridEh8->addColumn(QStringLiteral("Fstr1"), QStringLiteral("编号"), 90)->addEditButton(widgets::EditButton{});
    DBGridEh8->addColumn(QStringLiteral("fstrKpdw"), QStringLiteral("开票单位"), 220);
    widgets::GridColumn *kpMoney = DBGridEh8->addColumn(QStringLiteral("FdblKpMoney"), QStringLiteral("金额"), 100);
    kpMoney->setFormatMarker(widgets::FormatMarker::Money);
    kpMoney->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh8->setDataSet(KpQry);
    p2->addWidget(DBGridEh8, 3, 1, 1, 3);
    p2->setRowStretch(3, 1);
    p2->setColumnStretch(3, 1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    KpAddItm = named(PopupMenu2->addAction(QStringLiteral("新 增")), "KpAddItm");
    KpDelItm = named(PopupMenu2->addAction(QStringLiteral("删 除")), "KpDelItm");
    DBGridEh8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGridEh8->mapToGlobal(p)); });
    connect(KpAddItm, &QAction::triggered, this, [this] { AddBillingUnit(); });
    connect(KpDelItm, &QAction::triggered, this, [this] { DeleteBillingUnit(); });

    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    connect(SalesmanBtn, &QToolButton::clicked, this, [this] { SalesmanPick(); });
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(ContactEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        ApplyListRow(ListGrd->property("listNo").toInt());
    });
    connect(Image1, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    connect(Image4, &QToolButton::clicked, this, [this] {
        if (!IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"))) {
            ShowMsg(QStringLiteral("未清应收款列表尚未提供"));
            return;
        }
        QWidget *w = EnsureRegisteredWindow(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"));
        w->setProperty("CustomerId", str(*master(), "fstrCustomerID"));
        w->setProperty("JzDate", LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
        DialogService::current().execModal(w);
    });
}

void TMarket_Invoice_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    auto add = [g](const char *field, const char *title, int width, int cls, bool readOnly) {
        return docfields::lineColumn(g, field, title, width, cls, readOnly);
    };
    add("fintOrder", "#", 30, 2, true)->setFooterText(QStringLiteral("合计"));
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("fstrProductID", "印件编号", 90, 2, true);
    widgets::GridColumn *name = add("fstrProductName", "印件名称", 150, 1, true);
    widgets::EditButton f2;
    f2.visible = false;
    f2.shortcut = QKeySequence(Qt::Key_F2);
    name->addEditButton(f2);
    add("fstrProductStyle", "规格", 80, 1, true);
    add("fstrProductBatch", "客户订单号", 90, 1, false);
    add("fstr4", "自定义项", 70, 1, false);
    add("fdblProductQuantity", "数量", 70, 1, true)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrproductUnit", "单位", 40, 1, true);
    // Hidden unless the user's column settings show it.
    add("fdblbhsPrice", "不含税价", 80, 0, true)->setDisplayFormat(QStringLiteral("0.0000000"));
    widgets::GridColumn *price = add("fdblProductPrice", "含税价", 70, 1, true);
    price->setFormatMarker(widgets::FormatMarker::Price);
    widgets::EditButton f3;
    f3.visible = false;
    f3.shortcut = QKeySequence(Qt::Key_F3);
    price->addEditButton(f3);
    add("fdbl3", "不含税总计", 90, 2, true)->setFormatMarker(widgets::FormatMarker::Money);
    add("fstrgrrz", "税收代码", 70, 1, true)->addEditButton(widgets::EditButton{});
    widgets::GridColumn *tax = add("fdblslMoney", "税额", 80, 2, true);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *total = add("fdblWBMoney", "总计", 90, 2, true);
    total->setFormatMarker(widgets::FormatMarker::Money);
    total->setFooterKind(widgets::FooterKind::Sum);
    add("fstrMemo", "备注", 100, 1, false);
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName() == QLatin1String("fstrProductName"))
            PrintedItemPick();
        else if (c->fieldName() == QLatin1String("fdblProductPrice"))
            PriceHistory();
        else if (c->fieldName() == QLatin1String("fstrgrrz"))
            ShowList(7);
    });
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
    connect(g, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("fstrProductStyle"))
            CopyLineAbove();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == DBGridEh1 || DBGridEh1->isAncestorOf(w)); };
        if (inGrid(now) && !inGrid(old))
            lineAreaEntered();
    });
}

void TMarket_Invoice_DocuFrm::buildMenus()
{
    N5 = named(CopyFrmPop->addAction(QStringLiteral("送货单")), "N5");
    N6 = named(CopyFrmPop->addAction(QStringLiteral("销售订单")), "N6");
    N6->setVisible(false);
    connect(N5, &QAction::triggered, this, [this] { PullFromDelivery(); });
    N2 = named(new QAction(QStringLiteral("上查"), this), "N2");
    N3 = named(new QAction(QStringLiteral("下查"), this), "N3");
    FunPop->insertAction(FunPop->actions().value(0), N2);
    FunPop->insertAction(FunPop->actions().value(1), N3);
    connect(N2, &QAction::triggered, this, [this] { DrillUp(); });
    connect(N3, &QAction::triggered, this, [this] { DrillDown(); });
    N_Finan_Gathering_DocuFrm = named(CopyToPop->addAction(QStringLiteral("收款单")), "N_Finan_Gathering_DocuFrm");
    connect(N_Finan_Gathering_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
    connect(FunPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
}

// The receipt's commands show only while the receipt window is installed, the receivables are
// kept by invoice and (when the main window has the receipt action) the user may add receipts.
void TMarket_Invoice_DocuFrm::updateCommands()
{
    const bool byInvoice = ReceiptSourceType.trimmed() == QStringLiteral("销售发票");
    const bool receipt = IsWindowRegistered(kReceiptClass) && byInvoice;
    const bool receiptRight = !MainAction(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"))
                              || MainActionEnabled(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"));
    N3->setVisible(receipt);
    N_Finan_Gathering_DocuFrm->setVisible(receipt);
    N_Finan_Gathering_DocuFrm->setEnabled(receipt && receiptRight);
    CopyToBtn->setVisible(receipt);
    const bool audited = master() && master()->isActive() && !master()->isEmpty() && !master()->isEditing()
                         && master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    CopyToBtn->setEnabled(receipt && audited);
    N2->setVisible(!MainAction(QStringLiteral("Market_Invoice_DocuFrm_AddAct"))
                   || MainActionEnabled(QStringLiteral("Market_Invoice_DocuFrm_AddAct")));
    const bool hasCustomer = master() && master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerID").isEmpty();
    Image1->setVisible(hasCustomer);
    DBCheckBoxEh1->setEnabled(master() && master()->isActive() && !master()->isEmpty()
                              && !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
}

void TMarket_Invoice_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    DBCheckBoxEh1->setDataSet(master());
    // The billing units are written in the save's transaction under the final number.
    md->setBetweenLinesAndMasterHook([this] { writeBillingUnits(); });
    // A cancelled edit restores the stored billing units.
    auto afterCancel = md->MasterAfterCancel;
    md->MasterAfterCancel = [this, afterCancel](DataSet &ds) {
        if (afterCancel)
            afterCancel(ds);
        LoadBillingUnits();
    };
    auto afterScroll = md->MasterAfterScroll;
    md->MasterAfterScroll = [this, afterScroll](DataSet &ds) {
        if (afterScroll)
            afterScroll(ds);
        if (!ds.isEditing()) {
            setMoneyTitles();
            LoadBillingUnits();
        }
        updateCommands();
    };
    // Both the save action and the toolbar's save button go through the invoice's own save, so
    // that an audited invoice keeps everything but its number whichever of them the user takes.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    connect(DataSetPost1, &QAction::triggered, this, [this] { SaveInvoice(); });
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SaveInvoice(); });
    connect(HidePageC, &QTabWidget::currentChanged, this, [this](int page) {
        ListGrd->hide();
        if (page == 1 && YskEdt->text().isEmpty())
            FillReceivables();
    });
    connect(master(), &DataSet::stateChanged, this, [this] { updateCommands(); });
}

void TMarket_Invoice_DocuFrm::onFormShow()
{
    ListGrd->hide();
    YskEdt->clear();
    DqysEdt->clear();
    LoadBillingUnits();
    updateCommands();
    if (property("openInInsertState").toBool()) {
        setProperty("openInInsertState", false);
        if (master() && master()->isActive())
            master()->append();
    }
}

void TMarket_Invoice_DocuFrm::onNewBill(DataSet &ds)
{
    ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime(0, 0)));
    ds.setValue(QStringLiteral("fstrMakePerson"), LoginUserName);
    ds.setValue(QStringLiteral("fbitzf"), 0);
    ds.setValue(QStringLiteral("fbithc"), 0);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblyzf", "fdblye", "fdblFyS", "fdblSkMoney",
                          "fdblWbMoney", "fdblBillMoney"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fstr1"), QVariant());
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    LoadBillingUnits();
    DataSet &d = *detail();
    for (int i = 0; i < 6; ++i) {
        d.append();
        d.post();
    }
    d.first();
}

// ---------------------------------------------------------------- helpers

bool TMarket_Invoice_DocuFrm::requireOpen()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

double TMarket_Invoice_DocuFrm::rate() const
{
    return master()->isActive() && !master()->isEmpty() ? num(*master(), "fdblRMBHL") : 0.0;
}

void TMarket_Invoice_DocuFrm::setMoneyTitles()
{
    const QString code = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrRMBType") : QString();
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblWBMoney")))
        c->setTitle(QStringLiteral("含税总计(") + code + u')');
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
}

InvoiceLine TMarket_Invoice_DocuFrm::lineAt(int row) const
{
    const DataSet &d = *detail();
    auto v = [&](const char *f) {
        if (row == d.currentRow())
            return num(d, f);
        const QVariant x = d.valueAt(row, d.fieldIndex(QLatin1String(f)));
        return x.isNull() ? 0.0 : x.toDouble();
    };
    InvoiceLine l;
    l.quantity = v("fdblProductQuantity");
    l.price = v("fdblProductPrice");
    l.priceNoTax = v("fdblbhsPrice");
    l.taxRate = v("fdblsl");
    l.money = v("fdblProductMoney");
    l.total = v("fdblWBMoney");
    l.tax = v("fdblslMoney");
    l.localTax = v("fdblslRMBMoney");
    l.netMoney = v("fdbl5");
    l.netTotal = v("fdbl3");
    return l;
}

void TMarket_Invoice_DocuFrm::writeLine(const InvoiceLine &l)
{
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblProductQuantity"), l.quantity);
    d.setValue(QStringLiteral("fdblProductPrice"), l.price);
    d.setValue(QStringLiteral("fdblbhsPrice"), l.priceNoTax);
    d.setValue(QStringLiteral("fdblsl"), l.taxRate);
    d.setValue(QStringLiteral("fdblProductMoney"), l.money);
    d.setValue(QStringLiteral("fdblWBMoney"), l.total);
    d.setValue(QStringLiteral("fdblslMoney"), l.tax);
    d.setValue(QStringLiteral("fdblslRMBMoney"), l.localTax);
    d.setValue(QStringLiteral("fdbl5"), l.netMoney);
    d.setValue(QStringLiteral("fdbl3"), l.netTotal);
}

InvoiceTotals TMarket_Invoice_DocuFrm::totals() const
{
    const DataSet &m = *master();
    InvoiceTotals t;
    t.fdbl1 = num(m, "fdbl1");
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdbl4 = num(m, "fdbl4");
    t.fdbl5 = num(m, "fdbl5");
    t.fdblFyS = num(m, "fdblFyS");
    t.fdblWbMoney = num(m, "fdblWbMoney");
    t.fdblBillMoney = num(m, "fdblBillMoney");
    t.rate = num(m, "fdblRMBHL");
    return t;
}

void TMarket_Invoice_DocuFrm::writeTotals(const InvoiceTotals &t)
{
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
}

// The invoice totals from the lines as they stand (the current line's new figures included).
void TMarket_Invoice_DocuFrm::updateTotals()
{
    const DataSet &d = *detail();
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductID"));
    double totalSum = 0, taxSum = 0;
    for (int r = 0; r < d.recordCount(); ++r) {
        const QVariant id = r == d.currentRow() ? d.value(QStringLiteral("fstrProductID")) : d.valueAt(r, idIdx);
        if (id.toString().trimmed().isEmpty())
            continue;
        const InvoiceLine l = lineAt(r);
        totalSum += l.total;
        taxSum += l.tax;
    }
    InvoiceTotals t = totals();
    invoice::ApplyTotals(t, std::round(totalSum * 10000) / 10000, std::round(taxSum * 10000) / 10000);
    writeTotals(t);
}

void TMarket_Invoice_DocuFrm::recalcCurrentLine()
{
    InvoiceLine l = lineAt(detail()->currentRow());
    invoice::RecalcLine(l, rate());
    writeLine(l);
    updateTotals();
}

void TMarket_Invoice_DocuFrm::customerTax(QString &code, double &taxRate) const
{
    const sales::CustomerTax t = sales::ReadCustomerTax(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"));
    code = t.code;
    taxRate = t.rate;
}

void TMarket_Invoice_DocuFrm::lineAreaEntered()
{
    if (!master() || !master()->isEditing())
        return;
    if (str(*master(), "fstrCustomerID").isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
    } else if (rate() == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("币别不为空")));
        QApplication::beep();
    }
}

// ---------------------------------------------------------------- customer and salesman

bool TMarket_Invoice_DocuFrm::CustomerPick()
{
    if (!requireOpen())
        return false;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

bool TMarket_Invoice_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(customerId, Option(QStringLiteral("YbszCbm20")))) {
        ShowMsg(QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20"))
                + QStringLiteral("天以前,\r请在未清任务中开送货单"));
        return false;
    }
    const QVariantMap c = sales::ReadCustomerRow(con, customerId);
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    docform::ApplyColumnMap(invoice::CustomerToInvoice(), c, m);
    const double months = RoundQty(c.value(QStringLiteral("fdbl4")).toDouble());
    const double day = RoundQty(c.value(QStringLiteral("fintdate")).toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    // A payment day the month lacks gives the 28th, as on the delivery note.
    m.setValue(QStringLiteral("fdatjsDate"),
               QDateTime(SettlementDate(c.value(QStringLiteral("fstrfymc")).toString(), months, day, true), QTime(0, 0)));
    sales::TakeCustomerCurrency(m, c.value(QStringLiteral("fstrbbtype")).toString());
    setMoneyTitles();
    YskEdt->clear();
    DqysEdt->clear();
    appendOpeningLine();
    updateCommands();
    return true;
}

// The customer's opening balance still to be invoiced as one line; a line of it already on the
// invoice is replaced, so choosing the customer again never bills it twice.
void TMarket_Invoice_DocuFrm::appendOpeningLine()
{
    const std::optional<double> opening =
        invoice::OpeningBalanceToInvoice(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"));
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    for (int row = d.recordCount() - 1; row >= 0; --row) {
        d.moveTo(row);
        if (str(d, "fstrSrcId") == kOpeningItem)
            d.deleteRecord();
    }
    if (!opening)
        return;
    const double balance = *opening;
    QString code;
    double taxRate = 0;
    customerTax(code, taxRate);
    // Into the first empty line, else a new one.
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductID"));
    int empty = -1;
    for (int row = 0; row < d.recordCount() && empty < 0; ++row)
        if (d.valueAt(row, idIdx).toString().trimmed().isEmpty())
            empty = row;
    if (empty >= 0) {
        d.moveTo(empty);
        d.edit();
    } else {
        d.append();
    }
    d.setValue(QStringLiteral("fstrProductID"), kOpeningItem);
    d.setValue(QStringLiteral("fstrSrcId"), kOpeningItem);
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("期初欠票"));
    d.setValue(QStringLiteral("fstrgrrz"), code);
    // The balance is one figure, tax included: the line carries the customer's tax on it, so its
    // price without tax (and the amount without tax) is the balance less that tax, not the
    // balance again.
    InvoiceLine l;
    l.quantity = 1;
    l.price = RoundPrice(balance);
    l.taxRate = taxRate;
    l.priceNoTax = taxRate + 100 == 0 ? l.price : l.price / (taxRate / 100 + 1);
    invoice::RecalcLine(l, rate());
    writeLine(l);
    d.post();
    updateTotals();
}

void TMarket_Invoice_DocuFrm::SalesmanPick()
{
    if (!master()->isActive() || master()->isEmpty() || master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMarketerFrm"));
    if (!row)
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    master()->setValue(QStringLiteral("fstr1"), row->value(QStringLiteral("fstrManCode")));
    master()->setValue(QStringLiteral("fstr2"), row->value(QStringLiteral("fstrManName")));
}

void TMarket_Invoice_DocuFrm::ShowList(int tag)
{
    if (tag != 7 && master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    QWidget *anchor = tag == 2 ? static_cast<QWidget *>(SalesmanEdt)
                               : (tag == 1 ? static_cast<QWidget *>(ContactEdt) : static_cast<QWidget *>(DBGridEh1));
    QPoint at = anchor->mapTo(this, QPoint(0, anchor->height()));
    ListGrd->setProperty("listNo", tag);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    if (tag == 2) {
        ShowDropDownGrid(tag, ListGrd, invoice::SalesmanListSql(),
                         SalesmanEdt->text(), at, anchor->width(), false);
    } else if (tag == 1) {
        ShowDropDownGrid(tag, ListGrd,
                         invoice::ContactListSql(),
                         ContactEdt->text(), at, anchor->width(), true,
                         {{QStringLiteral("c"), str(*master(), "fstrCustomerID")}, {QStringLiteral("n"), NewRowMarker}});
    } else if (tag == 7) {
        if (detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
            return;
        ShowDropDownGrid(tag, ListGrd,
                         invoice::OutputTaxCodesSql(),
                         str(*detail(), "fstrgrrz"), at, 120, false, {{QStringLiteral("t"), QStringLiteral("销项税")}});
    }
}

void TMarket_Invoice_DocuFrm::ApplyListRow(int tag)
{
    DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    ListGrd->hide();
    if (!isOpenBill() && master()->state() != DataSet::State::Insert) {
        ShowMsg(kClosedMsg);
        return;
    }
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    if (tag == 2) {
        m.setValue(QStringLiteral("fstr2"), rows->value(QStringLiteral("fstrManName")));
        m.setValue(QStringLiteral("fstr1"), rows->value(QStringLiteral("fstrManCode")));
    } else if (tag == 1) {
        const QString name = rows->field(0)->asString();
        if (name != NewRowMarker)
            m.setValue(QStringLiteral("fstrCustomerContactName"), name);
    } else if (tag == 7) {
        TakeTaxCode(rows->value(QStringLiteral("fstr1")).toString(), rows->value(QStringLiteral("fdblRevenueRate")).toDouble());
    }
}

// ---------------------------------------------------------------- lines

void TMarket_Invoice_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    const QString f = col->fieldName().toLower();
    static const QStringList figures{QStringLiteral("fdblproductquantity"), QStringLiteral("fdblproductprice"),
                                     QStringLiteral("fdblbhsprice")};
    if (!figures.contains(f))
        return; // other columns are stored as typed, by the grid
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    if (str(d, "fstrgrrz").isEmpty()) {
        QString code;
        double taxRate = 0;
        customerTax(code, taxRate);
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        d.setValue(QStringLiteral("fstrgrrz"), code);
    }
    const double factor = num(d, "fdblsl") / 100 + 1;
    if (f == QLatin1String("fdblproductquantity")) {
        d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(typed.value));
    } else if (f == QLatin1String("fdblproductprice")) {
        const double price = RoundPrice(typed.value);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), price / factor);
    } else {
        d.setValue(QStringLiteral("fdblProductPrice"), RoundPrice(factor * typed.value));
        d.setValue(QStringLiteral("fdblbhsPrice"), RoundPrice(typed.value));
    }
    recalcCurrentLine();
}

void TMarket_Invoice_DocuFrm::TakeTaxCode(const QString &code, double taxRate)
{
    if (!requireOpen())
        return;
    DataSet &d = *detail();
    if (d.isEmpty() || str(d, "fstrProductID").isEmpty())
        return;
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrgrrz"), code);
    d.setValue(QStringLiteral("fdblsl"), taxRate);
    d.setValue(QStringLiteral("fdblbhsPrice"), RoundPrice(num(d, "fdblProductPrice") / (taxRate / 100 + 1)));
    recalcCurrentLine();
}

void TMarket_Invoice_DocuFrm::PrintedItemPick()
{
    if (!requireOpen())
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    if (customer.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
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
    TakePrintedItem(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
}

void TMarket_Invoice_DocuFrm::TakePrintedItem(const QString &itemId)
{
    if (!requireOpen())
        return;
    const QVariantMap item = invoice::ReadPrintedItem(*MasterDetailDataSet1->Connection, itemId);
    if (item.isEmpty())
        return;
    DataSet &d = *detail();
    if (d.isEmpty())
        d.append();
    if (!d.isEditing())
        d.edit();
    if (str(d, "fstrgrrz").isEmpty()) {
        QString code;
        double taxRate = 0;
        customerTax(code, taxRate);
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        d.setValue(QStringLiteral("fstrgrrz"), code);
    }
    docform::ApplyColumnMap(invoice::PrintedItemToLine(), item, d);
}

void TMarket_Invoice_DocuFrm::CopyLineAbove()
{
    if (!master()->isEditing())
        return;
    DataSet &d = *detail();
    const int row = d.currentRow();
    if (row <= 0 || !str(d, "fstrProductID").isEmpty())
        return;
    auto above = [&](const char *f) { return d.valueAt(row - 1, d.fieldIndex(QLatin1String(f))); };
    const QVariant id = above("fstrProductID"), name = above("fstrProductName"), unit = above("fstrproductUnit"),
                   style = above("fstrProductStyle");
    const double taxRate = RoundQty(above("fdblsl").toDouble());
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrProductID"), id);
    d.setValue(QStringLiteral("fstrProductName"), name);
    d.setValue(QStringLiteral("fstrproductUnit"), unit);
    d.setValue(QStringLiteral("fstrProductStyle"), style);
    d.setValue(QStringLiteral("fdblsl"), taxRate);
}

void TMarket_Invoice_DocuFrm::PriceHistory()
{
    if (!master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    ShowCustomerPriceHistory(this, str(*master(), "fstrCustomerID"), str(*detail(), "fstrProductID"),
                             TMarket_CustomerPrice_ListRepFrm::Source::Invoices, str(*detail(), "fstrProductName"));
}

// ---------------------------------------------------------------- header figures

void TMarket_Invoice_DocuFrm::HeaderTyped(const QString &field, const QString &text)
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double value = sales::ParseTypedNumber(text, &ok);
    if (!ok)
        return;
    if (detail()->isEditing())
        detail()->post();
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    InvoiceTotals t = totals();
    const QString f = field.toLower();
    if (f == QLatin1String("fdbl3")) {
        DataSet &d = *detail();
        QList<InvoiceLine> lines;
        for (int r = 0; r < d.recordCount(); ++r)
            lines << lineAt(r);
        invoice::DiscountRateTyped(t, value, lines);
        const int keep = d.currentRow();
        for (int r = 0; r < d.recordCount(); ++r) {
            if (lines[r].total == 0)
                continue;
            d.moveTo(r);
            writeLine(lines[r]);
            d.post();
        }
        d.moveTo(keep);
    } else if (f == QLatin1String("fdbl4")) {
        invoice::DiscountAmountTyped(t, value);
    } else if (f == QLatin1String("fdblwbmoney")) {
        invoice::TotalTyped(t, value, DBGridEh1->footerSum(QStringLiteral("fdblWBMoney")));
    } else {
        return;
    }
    writeTotals(t);
}

// ---------------------------------------------------------------- pull from delivery notes

void TMarket_Invoice_DocuFrm::PullFromDelivery()
{
    if (!requireOpen())
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    if (customer.isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_DeliverGoodsFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_DeliverGoodsFrm")));
    if (!picker)
        return;
    picker->setCustomer(customer);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QStringList notes = picker->TickedNotes();
    if (notes.isEmpty())
        return;
    const QString current = picker->SelQry->isActive() && !picker->SelQry->isEmpty()
                                ? picker->SelQry->value(QStringLiteral("CKD")).toString().trimmed()
                                : notes.last();
    PullNotes(notes, notes.contains(current) ? current : notes.last());
}

void TMarket_Invoice_DocuFrm::PullNotes(const QStringList &notes, const QString &termsNote)
{
    if (!requireOpen() || notes.isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    DataSet &m = *master();
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    // The pulled lines go after the filled ones; empty lines are dropped.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        d.moveTo(r);
        if (str(d, "fstrProductID").isEmpty())
            d.deleteRecord();
    }
    const bool several = notes.size() > 1;
    const double rmb = rate();
    QString memo = QStringLiteral("基于送货单 ");
    for (const QString &ckd : notes) {
        memo += shortBillNumber(ckd) + u',';
        const QVariantMap note = invoice::ReadDeliveryNote(con, ckd);
        if (note.isEmpty())
            continue;
        const double discount = RoundQty(note.value(QStringLiteral("fdbl3")).toDouble());
        if (!several)
            m.setValue(QStringLiteral("fdbl3"), discount);
        for (const QVariantMap &row : invoice::ReadOpenDeliveryLines(con, ckd, OpenItemTolerance)) {
            const InvoiceLine l = invoice::PulledLine(invoice::DeliveryLineFigures(row), discount, several, rmb);
            d.append();
            docform::ApplyColumnMap(invoice::DeliveryLineToLine(), row, d);
            docform::ApplyColumnMap(invoice::DeliveryNoteToLine(), note, d);
            d.setValue(QStringLiteral("fdblProductPrice2"), l.price);
            writeLine(l);
            d.post();
        }
    }
    const QVariantMap terms = invoice::ReadDeliveryNote(con, termsNote);
    if (!terms.isEmpty())
        docform::ApplyColumnMap(invoice::DeliveryNoteTermsToInvoice(), terms, m);
    m.setValue(QStringLiteral("fstrStockPerson"), memo);
    // The totals from all lines, the discount rate driving the amount.
    double totalSum = 0, taxSum = 0;
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.valueAt(r, d.fieldIndex(QStringLiteral("fstrProductID"))).toString().trimmed().isEmpty())
            continue;
        const InvoiceLine l = lineAt(r);
        totalSum += l.total;
        taxSum += l.tax;
    }
    InvoiceTotals t = totals();
    invoice::ApplyTotals(t, totalSum, taxSum);
    writeTotals(t);
    d.first();
}

// ---------------------------------------------------------------- navigation

void TMarket_Invoice_DocuFrm::DrillUp()
{
    const QString src = detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "fstrSrcId") : QString();
    if (src.isEmpty() || src == kOpeningItem) {
        ShowMsg(QStringLiteral("没有相对应的送货单"));
        return;
    }
    TVazozodarir_OperationDocuFrm *note = RegisteredDocumentWindow(kDeliveryClass);
    if (!note) {
        ShowMsg(QStringLiteral("没有相对应的送货单"));
        return;
    }
    note->OpenBill(src);
    DialogService::current().execModal(note);
}

void TMarket_Invoice_DocuFrm::DrillDown()
{
    const QString no = master()->isActive() && !master()->isEmpty() ? str(*master(), "SSD") : QString();
    const QString receipt = invoice::ReceiptOfInvoice(*MasterDetailDataSet1->Connection, no);
    TVazozodarir_OperationDocuFrm *w = receipt.isEmpty() ? nullptr : RegisteredDocumentWindow(kReceiptClass);
    if (!w) {
        ShowMsg(QStringLiteral("没有相对应的收款单"));
        return;
    }
    w->OpenBill(receipt);
    DialogService::current().execModal(w);
}

// The push into the receipt (sales::PushToReceipt holds the receipt window's contract).
void TMarket_Invoice_DocuFrm::PushToReceipt()
{
    if (!master()->isActive() || master()->isEmpty() || master()->isEditing()
        || !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    sales::PushToReceipt(this, *MasterDetailDataSet1->Connection, QStringLiteral("SSD"), str(*master(), "SSD"));
}

void TMarket_Invoice_DocuFrm::FillReceivables()
{
    const QString customer = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    if (customer.isEmpty())
        return;
    const sales::Receivables r = sales::CustomerReceivables(*MasterDetailDataSet1->Connection, customer, LoginDate);
    YskEdt->setText(QString::number(r.closing, 'f', 2));
    DqysEdt->setText(QString::number(r.due, 'f', 2));
}

// ---------------------------------------------------------------- billing units

void TMarket_Invoice_DocuFrm::LoadBillingUnits()
{
    if (!KpQry)
        return;
    KpQry->close();
    KpQry->open();
    if (!master() || !master()->isActive() || master()->isEmpty() || !MasterDetailDataSet1->Connection)
        return;
    const QString no = str(*master(), "SSD");
    if (no.isEmpty())
        return;
    auto text = [](const QString &t) { return t.isNull() ? QVariant() : QVariant(t); };
    for (const invoice::BillingUnit &u : invoice::ReadBillingUnits(*MasterDetailDataSet1->Connection, no))
        KpQry->appendRecord({text(u.code), text(u.name), u.money});
    KpQry->first();
}

void TMarket_Invoice_DocuFrm::AddBillingUnit()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    KpQry->append();
}

void TMarket_Invoice_DocuFrm::DeleteBillingUnit()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return;
    }
    if (KpQry->isEmpty())
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    KpQry->deleteRecord();
}

void TMarket_Invoice_DocuFrm::writeBillingUnits()
{
    invoice::WriteBillingUnits(*MasterDetailDataSet1->Connection, str(*master(), "SSD"), billingUnits(), LoginUserName);
}

QList<invoice::BillingUnit> TMarket_Invoice_DocuFrm::billingUnits() const
{
    QList<invoice::BillingUnit> units;
    for (int r = 0; r < KpQry->recordCount(); ++r)
        units << invoice::BillingUnit{KpQry->valueAt(r, 0).toString(), KpQry->valueAt(r, 1).toString(),
                                      KpQry->valueAt(r, 2).toDouble()};
    return units;
}

// ---------------------------------------------------------------- save

void TMarket_Invoice_DocuFrm::SaveInvoice()
{
    DataSet &m = *master();
    if (m.state() == DataSet::State::Edit && m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()) {
        // An audited invoice keeps everything but its invoice number.
        if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
            return;
        const QString no = str(m, "SSD");
        const int n = invoice::SaveAuditedInvoiceNumber(*MasterDetailDataSet1->Connection, no, m.value(QStringLiteral("fstrManualID")));
        m.cancel();
        if (n == 0)
            ShowMsg(QStringLiteral("单据:") + no + QStringLiteral("\r\n已消审,请重新打开"));
        ReloadBill(no);
        return;
    }
    DataSetPost1Execute();
}

void TMarket_Invoice_DocuFrm::onSaveChecks(DataSet &ds)
{
    if (str(ds, "fstrCustomerID").isEmpty() || str(ds, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
        db::abort();
    }
    if (str(ds, "fstr2").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("销售员")));
        db::abort();
    }
    if (str(ds, "fstrFkModeid").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("付款条件")));
        db::abort();
    }
    // Nothing is divided by a zero rate.
    if (num(ds, "fdblRMBHL") == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("币别不为空")));
        db::abort();
    }
    DataSet &d = *detail();
    QList<int> rows;
    QList<InvoiceLine> lines;
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductID"));
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.valueAt(r, idIdx).toString().trimmed().isEmpty())
            continue;
        rows << r;
        lines << lineAt(r);
    }
    InvoiceTotals t = totals();
    invoice::RecomputeForSave(lines, t, ds.fieldByName(QStringLiteral("fbithc"))->asBoolean());
    for (int i = 0; i < rows.size(); ++i) {
        d.moveTo(rows[i]);
        writeLine(lines[i]);
        d.post();
    }
    writeTotals(t);
    ds.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
    // The billing units must add up to the total.
    if (KpQry->isEditing())
        KpQry->post();
    QList<invoice::BillingUnit> units = billingUnits();
    const bool ok = invoice::CompleteBillingUnits(units, str(ds, "fstrCustomerID"), str(ds, "fstrCustomerName"), t.fdblWbMoney);
    if (units.size() == 1 && (KpQry->recordCount() == 0 || CompareFloat6(units[0].money, KpQry->valueAt(0, 2).toDouble()) != 0)) {
        if (KpQry->isEmpty()) {
            KpQry->append();
            KpQry->setValue(QStringLiteral("Fstr1"), units[0].code);
            KpQry->setValue(QStringLiteral("fstrKpdw"), units[0].name);
        } else {
            KpQry->first();
            KpQry->edit();
        }
        KpQry->setValue(QStringLiteral("FdblKpMoney"), units[0].money);
        KpQry->post();
    }
    if (!ok) {
        ShowMsg(QStringLiteral("总金额和开票单位金额不一致"));
        db::abort();
    }
}

void TMarket_Invoice_DocuFrm::onSaved(DataSet &)
{
    setMoneyTitles();
    updateCommands();
}

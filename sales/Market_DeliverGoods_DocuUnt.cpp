#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "core/DocumentFields.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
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

// The lines' working table, in the order of the stored table's columns. The invoiced and
// returned quantities (fstrobligate1, Fdblwidth) are the server's and never written here.
QStringList lineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#OWarehouseDetail] ("),
            QStringLiteral(
                "CKD char(15), fintOrder int, fstrProductID varchar(50), fstrProductStyle varchar(50), "
                "fstrProductName varchar(200), fdblProductPrice numeric(18,4), fdblProductMoney numeric(18,4), "
                "fdblProductQuantity numeric(18,4), fstrMemo varchar(200), fstrproductUnit varchar(50), "
                "fstrobligate2 numeric(18,4), fstrWarehouseID varchar(50), fstrWarehouseName varchar(50), "
                "fstrProductBatch varchar(200), Fdbllength numeric(18,7), Fdbljs numeric(18,4), Fdbl1 numeric(18,4), "
                "FSTR1 varchar(50), fstr2 varchar(50), fstr3 varchar(50), fstr4 varchar(50), fstr5 varchar(50), "
                "fdbl2 numeric(18,4), fdbl3 numeric(18,4), FstrSrcId varchar(50), fstrHtId varchar(50), fstrDdId varchar(50), "
                "FstrSrcOrder varchar(50), FstrHtOrder varchar(50), FstrDdOrder varchar(50), fdbl4 numeric(18,4), "
                "fdblsl numeric(18,6), fdblProductPrice2 numeric(18,6), fstrmlbh varchar(50), fstrtxm varchar(50), "
                "fstrXh varchar(50), fdblxs1 numeric(18,6), fdblxs2 numeric(18,6), fdblxs3 numeric(18,6), "
                "fdblxs4 numeric(18,6), fstrmlbh1 varchar(50), fstrckid varchar(50), fstrckName varchar(50), "
                "Fdatescrq datetime, fstrsedm varchar(50), fstrse varchar(50), fdblyjmony numeric(18,6), "
                "fstrkmbh varchar(50), fstrcbhsdm varchar(50), fstrxmdm varchar(50), fdblwqsl numeric(18,6), "
                "fdblkcz numeric(18,6), fstrxsdd varchar(50), fstrcogm varchar(50), fstrslx varchar(50), "
                "fstrmbb varchar(50), fstrmbgjz varchar(50), fstrjch varchar(50), fstrywhb varchar(50), "
                "fstrdwwlh varchar(50), fdblcd numeric(18,6), fdblkd numeric(18,6), fdblgd numeric(18,6), "
                "fdbltj numeric(18,6), fstrtjdw varchar(50), fdblzl numeric(18,6), fdblssje numeric(18,6), "
                "fstrdjbh varchar(50), fstrgrrz varchar(50), fstrgz varchar(50), fdblfjfy numeric(18,6), "
                "fdblfjfy1 numeric(18,6), fstrYJ1ssz varchar(50), fdblYJ1ss numeric(18,6), fdblYJ1ssbb numeric(18,6), "
                "fdblYJ1gz numeric(18,6), fdblfjfy2 numeric(18,6), fdblfjfy3 numeric(18,6), fStrYJ2ssz varchar(50), "
                "fdblYJ2ss numeric(18,6), fdblYJ2ssbb numeric(18,6), fdblYJ2gz numeric(18,6), fdblfjfy4 numeric(18,6), "
                "fdblfjfy5 numeric(18,6), fstrYJ3ssz varchar(50), fdblYJ3ss numeric(18,6), fdblYJ3ssbb numeric(18,6), "
                "fdblYJ3gz numeric(18,6), fdblfxje numeric(18,6), fdblml numeric(18,6), fstrdz varchar(50), "
                "fstrmbpz varchar(50), fstryswl varchar(50), fstrzywb varchar(50), fstrfyfs varchar(50), "
                "fstrzdd varchar(50), fstrjclx varchar(50), fstrjcck varchar(50), fstrgjc varchar(50), "
                "fstrjcdw varchar(50), fstrbzbh varchar(50), fdblBl numeric(18,6), fstrSrcType varchar(10), "
                "Fddbl1 numeric(18,4))")};
}

using docfields::named;
using docfields::num;
using docfields::str;

double numOf(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QString::fromLatin1(key).toLower());
    return v.isNull() ? 0.0 : v.toDouble();
}
QString strOf(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key).toLower()).toString().trimmed();
}

// The last six characters of a bill number read as a number ("000123" gives "123").
QString shortBillNumber(const QString &no)
{
    bool ok = false;
    const qlonglong n = no.trimmed().right(6).toLongLong(&ok);
    return ok ? QString::number(n) : no.trimmed().right(6);
}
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
    md->TableStructor = lineTableDeclaration();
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

QString TMarket_DeliverGoods_DocuFrm::baseMoneyField() const
{
    return IsSimpleEdition() ? QStringLiteral("Fddbl1") : QStringLiteral("Fdbl1");
}

void TMarket_DeliverGoods_DocuFrm::buildHeader()
{
    auto *header = named(new QWidget(TabSheet1), "HeaderPnl");
    auto *g = new QGridLayout(header);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    auto edit = &docfields::fieldEdit;
    auto listEdit = [&edit](QWidget *parent, const char *name, const char *field, int tag) {
        widgets::DbEdit *e = edit(parent, name, field, tag);
        // Served by a list: typed text only in the simple edition.
        e->setCanInput(IsSimpleEdition());
        e->addEditButton(widgets::EditButton{});
        return e;
    };
    auto label = [](QWidget *parent, const QString &text) { return new QLabel(text, parent); };
    CustomerIdEdt = edit(header, "CustomerIdEdt", "fstrCustomerID", 0);
    CustomerIdEdt->setCanInput(false);
    CustomerBtn = named(new QToolButton(header), "CustomerBtn");
    CustomerBtn->setText(QStringLiteral("…"));
    CustomerBtn->setToolTip(QStringLiteral("选择客户"));
    CustomerCardBtn = named(new QToolButton(header), "CustomerCardBtn");
    CustomerCardBtn->setText(QStringLiteral("卡"));
    CustomerCardBtn->setToolTip(QStringLiteral("客户资料"));
    CustomerNameEdt = edit(header, "CustomerNameEdt", "fstrCustomerName", 0);
    ContactEdt = listEdit(header, "ContactEdt", "fstrCustomerContactName", 0);
    PhoneEdt = edit(header, "PhoneEdt", "fstrRevPersonTel", 3);
    BillNoEdt = edit(header, "BillNoEdt", "CKD", 1);
    MakeDateEdt = named(new widgets::DbDateEdit(header), "MakeDateEdt");
    MakeDateEdt->setDataField(QStringLiteral("fdatMakeDate"));
    MakeDateEdt->setTag(1);
    MakePersonEdt = edit(header, "MakePersonEdt", "fstrMakePerson", 1);
    SalesmanEdt = listEdit(header, "SalesmanEdt", "fstrSalePerson", 0);
    PayTermsEdt = listEdit(header, "PayTermsEdt", "fstrFkModeid", 1);
    KindEdt = listEdit(header, "KindEdt", "fstrxsfs", 0);
    KindNoEdt = edit(header, "KindNoEdt", "fstrPaymentmode", 1);
    CustomerNoEdt = edit(header, "CustomerNoEdt", "fstr8", 1);
    CurrencyEdt = edit(header, "CurrencyEdt", "fstrManualID", 1);
    RateEdt = edit(header, "RateEdt", "fdblRMBHL", 1);
    MemoEdt = edit(header, "MemoEdt", "fstr4", 3);
    BeforeDiscountEdt = edit(TabSheet1, "BeforeDiscountEdt", "fdbl1", 1);
    DiscountRateEdt = edit(TabSheet1, "DiscountRateEdt", "fdbl3", 0);
    DiscountEdt = edit(TabSheet1, "DiscountEdt", "fdbl4", 0);
    TaxEdt = edit(TabSheet1, "TaxEdt", "fdbl5", 1);
    TotalEdt = edit(TabSheet1, "TotalEdt", "fdblWbMoney", 0);

    auto *customerBox = new QHBoxLayout;
    customerBox->setSpacing(0);
    customerBox->addWidget(CustomerIdEdt);
    customerBox->addWidget(CustomerBtn);
    customerBox->addWidget(CustomerCardBtn);
    auto *currencyBox = new QHBoxLayout;
    currencyBox->setSpacing(2);
    currencyBox->addWidget(CurrencyEdt);
    currencyBox->addWidget(RateEdt);
    auto *kindBox = new QHBoxLayout;
    kindBox->setSpacing(2);
    kindBox->addWidget(KindEdt);
    kindBox->addWidget(KindNoEdt);
    int r = 0;
    g->addWidget(label(header, QStringLiteral("客户")), r, 0);
    g->addLayout(customerBox, r, 1);
    g->addWidget(label(header, QStringLiteral("名称")), r, 2);
    g->addWidget(CustomerNameEdt, r, 3);
    g->addWidget(label(header, QStringLiteral("编号")), r, 4);
    g->addWidget(BillNoEdt, r, 5);
    ++r;
    g->addWidget(label(header, QStringLiteral("联系人")), r, 0);
    g->addWidget(ContactEdt, r, 1);
    g->addWidget(label(header, QStringLiteral("电话")), r, 2);
    g->addWidget(PhoneEdt, r, 3);
    g->addWidget(label(header, QStringLiteral("制单日期")), r, 4);
    g->addWidget(MakeDateEdt, r, 5);
    ++r;
    g->addWidget(label(header, QStringLiteral("销售人员")), r, 0);
    g->addWidget(SalesmanEdt, r, 1);
    g->addWidget(label(header, QStringLiteral("付款条款")), r, 2);
    g->addWidget(PayTermsEdt, r, 3);
    g->addWidget(label(header, QStringLiteral("制单人")), r, 4);
    g->addWidget(MakePersonEdt, r, 5);
    ++r;
    g->addWidget(label(header, QStringLiteral("单据类型")), r, 0);
    g->addLayout(kindBox, r, 1);
    g->addWidget(label(header, QStringLiteral("货币")), r, 2);
    g->addLayout(currencyBox, r, 3);
    g->addWidget(label(header, QStringLiteral("客户参考编号")), r, 4);
    g->addWidget(CustomerNoEdt, r, 5);
    ++r;
    g->addWidget(label(header, QStringLiteral("备注")), r, 0);
    g->addWidget(MemoEdt, r, 1, 1, 5);

    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    sheet1->insertWidget(0, header);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    for (auto [text, w] : std::initializer_list<std::pair<const char *, widgets::DbEdit *>>{
             {"折扣前合计", BeforeDiscountEdt}, {"折扣(%)", DiscountRateEdt}, {"折扣额", DiscountEdt},
             {"税额", TaxEdt}, {"合计", TotalEdt}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(text), TabSheet1));
        w->setFixedWidth(90);
        totals->addWidget(w);
    }
    sheet1->addLayout(totals);

    // Second page: settlement, receivables, invoice-to, delivery mode, ship-to and consignee.
    auto *p2 = new QGridLayout(TabSheet2);
    JsDateEdt = named(new widgets::DbDateEdit(TabSheet2), "JsDateEdt");
    JsDateEdt->setDataField(QStringLiteral("fdatJsdate"));
    JsDateEdt->setTag(1);
    JsDateLab = new QLabel(QStringLiteral("结算日期"), TabSheet2);
    YskEdt = named(new QLineEdit(TabSheet2), "YskEdt");
    DqysEdt = named(new QLineEdit(TabSheet2), "DqysEdt");
    YskEdt->setReadOnly(true);
    DqysEdt->setReadOnly(true);
    InvoiceToEdt = named(new QLineEdit(TabSheet2), "InvoiceToEdt");
    InvoiceToEdt->setReadOnly(true);
    auto *invoiceBtn = named(new QToolButton(TabSheet2), "InvoiceToBtn");
    invoiceBtn->setText(QStringLiteral("…"));
    InvoiceAddressEdt = edit(TabSheet2, "InvoiceAddressEdt", "fstrKpAdd", 0);
    JhStyleEdt = listEdit(TabSheet2, "JhStyleEdt", "fstrJhstyle", 0);
    ShipToEdt = named(new QLineEdit(TabSheet2), "ShipToEdt");
    ShipToEdt->setReadOnly(true);
    auto *shipBtn = named(new QToolButton(TabSheet2), "ShipToBtn");
    shipBtn->setText(QStringLiteral("…"));
    AddressEdt = edit(TabSheet2, "AddressEdt", "fstrCustomerAddressName", 0);
    ConsigneeEdt = listEdit(TabSheet2, "ConsigneeEdt", "fstrRevPerson", 0);
    int q = 0;
    p2->addWidget(JsDateLab, q, 0);
    p2->addWidget(JsDateEdt, q++, 1);
    p2->addWidget(new QLabel(QStringLiteral("应收款"), TabSheet2), q, 0);
    p2->addWidget(YskEdt, q++, 1);
    p2->addWidget(new QLabel(QStringLiteral("到期应收"), TabSheet2), q, 0);
    p2->addWidget(DqysEdt, q++, 1);
    auto *invoiceLab = new QLabel(QStringLiteral("开票到"), TabSheet2);
    p2->addWidget(invoiceLab, q, 0);
    auto *invoiceBox = new QHBoxLayout;
    invoiceBox->addWidget(InvoiceToEdt);
    invoiceBox->addWidget(invoiceBtn);
    invoiceBox->addWidget(InvoiceAddressEdt, 2);
    p2->addLayout(invoiceBox, q++, 1);
    p2->addWidget(named(new QLabel(QStringLiteral("交货方式"), TabSheet2), "JhStyleLab"), q, 0);
    p2->addWidget(JhStyleEdt, q++, 1);
    p2->addWidget(new QLabel(QStringLiteral("发运至"), TabSheet2), q, 0);
    auto *shipBox = new QHBoxLayout;
    shipBox->addWidget(ShipToEdt);
    shipBox->addWidget(shipBtn);
    shipBox->addWidget(AddressEdt, 2);
    p2->addLayout(shipBox, q++, 1);
    p2->addWidget(new QLabel(QStringLiteral("收货人"), TabSheet2), q, 0);
    p2->addWidget(ConsigneeEdt, q++, 1);
    p2->setRowStretch(q, 1);
    p2->setColumnStretch(2, 1);
    if (IsSimpleEdition()) {
        // No invoice-to address in the simple edition.
        invoiceLab->hide();
        InvoiceToEdt->hide();
        invoiceBtn->hide();
        InvoiceAddressEdt->hide();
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
    db::Connection &con = *MasterDetailDataSet1->Connection;
    QString receipt;
    if (!no.isEmpty() && RelationExists(con, QStringLiteral("CWGL_SKD_VIEW"))) {
        auto r = con.exec(QStringLiteral("select SKD from CWGL_SKD_VIEW where fstrSrcId = :no order by SKD limit 1"),
                          {{QStringLiteral("no"), no}});
        if (r.next())
            receipt = r.value(0).toString().trimmed();
    }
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
    for (QWidget *w : TabSheet2->findChildren<QWidget *>()) {
        if (w == JhStyleEdt || w->objectName() == QLatin1String("JhStyleLab") || JhStyleEdt->isAncestorOf(w))
            continue;
        if (IsSimpleEdition() && (w == InvoiceToEdt || w == InvoiceAddressEdt
                                  || w->objectName() == QLatin1String("InvoiceToBtn")))
            continue;
        if (w->parentWidget() == TabSheet2)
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

delivery::LineFigures TMarket_DeliverGoods_DocuFrm::currentLine() const
{
    const DataSet &d = *detail();
    delivery::LineFigures f;
    f.quantity = num(d, "fdblProductQuantity");
    f.price = num(d, "fdblProductPrice");
    f.priceNoTax = num(d, "Fdbllength");
    f.taxRate = num(d, "fdblsl");
    f.money = num(d, "fdblProductMoney");
    f.baseMoney = num(d, baseMoneyField());
    f.tax = num(d, "Fdbljs");
    f.baseTax = num(d, "fdbl3");
    return f;
}

void TMarket_DeliverGoods_DocuFrm::writeCurrentLine(const delivery::LineFigures &f)
{
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblProductQuantity"), f.quantity);
    d.setValue(QStringLiteral("fdblProductPrice"), f.price);
    d.setValue(QStringLiteral("Fdbllength"), f.priceNoTax);
    d.setValue(QStringLiteral("fdblProductMoney"), f.money);
    d.setValue(baseMoneyField(), f.baseMoney);
    d.setValue(QStringLiteral("Fdbljs"), f.tax);
    d.setValue(QStringLiteral("fdbl3"), f.baseTax);
}

void TMarket_DeliverGoods_DocuFrm::RecalcLine(bool fromMoney)
{
    delivery::LineFigures f = currentLine();
    const bool done = fromMoney ? delivery::ApplyAmountRule(f, rate()) : delivery::ApplyPriceRule(f, rate());
    if (!done)
        return; // no rate: the derived values keep their content
    writeCurrentLine(f);
    UpdateTotals();
}

void TMarket_DeliverGoods_DocuFrm::UpdateTotals()
{
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("fstrProductID"), QStringLiteral("fdblProductMoney"), QStringLiteral("Fdbljs"));
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    delivery::Totals t;
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdblFyS = num(m, "fdblFyS");
    sales::ApplyLineSums(t, sums.money, sums.tax);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
}

void TMarket_DeliverGoods_DocuFrm::takeCustomerTax()
{
    DataSet &d = *detail();
    if (IsSimpleEdition() || !str(d, "fstrgrrz").isEmpty())
        return;
    auto r = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select fstrCWTaxGroup, fdbl5 from Customer where fstrCustomerID = :id"),
        {{QStringLiteral("id"), str(*master(), "fstrCustomerID")}});
    if (!r.next())
        return;
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblsl"), RoundQty(r.isNull(1) ? 0.0 : r.value(1).toDouble()));
    d.setValue(QStringLiteral("fstrgrrz"), r.isNull(0) ? QString() : r.value(0).toString().trimmed());
}

void TMarket_DeliverGoods_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    const QString field = col->fieldName().toUpper();
    static const QStringList figures{QStringLiteral("FDBLPRODUCTQUANTITY"), QStringLiteral("FDBLPRODUCTPRICE"),
                                     QStringLiteral("FDBLPRODUCTMONEY"), QStringLiteral("FDBLLENGTH")};
    if (!figures.contains(field))
        return;
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    // A text that is no number is refused rather than read as 0, which would empty the line.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    takeCustomerTax();
    const double taxRate = num(d, "fdblsl");
    if (field == QLatin1String("FDBLPRODUCTQUANTITY")) {
        d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(typed.value));
        RecalcLine(false);
    } else if (field == QLatin1String("FDBLPRODUCTPRICE")) {
        const double price = RoundPrice(typed.value);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(price, taxRate));
        RecalcLine(false);
    } else if (field == QLatin1String("FDBLPRODUCTMONEY")) {
        d.setValue(QStringLiteral("fdblProductMoney"), RoundMoney(typed.value));
        RecalcLine(true);
    } else {
        d.setValue(QStringLiteral("fdblProductPrice"), RoundPrice((taxRate / 100 + 1) * typed.value));
        d.setValue(QStringLiteral("Fdbllength"), RoundPrice(typed.value));
        RecalcLine(false);
    }
}

void TMarket_DeliverGoods_DocuFrm::recomputeLineTaxes(bool discountAmountEdit)
{
    DataSet &d = *detail();
    DataSet &m = *master();
    const double discount = num(m, "fdbl3");
    const int keep = d.isEmpty() ? 0 : d.recNo();
    double taxSum = 0;
    for (int r = 1; r <= d.recordCount(); ++r) {
        d.setRecNo(r);
        const double money = num(d, "fdblProductMoney");
        if (money != 0) {
            d.edit();
            const double tax = delivery::TaxOf(money, num(d, "fdblsl"), discount);
            d.setValue(QStringLiteral("Fdbljs"), tax);
            d.setValue(QStringLiteral("fdbl3"), RoundMoney(rate() * tax));
            d.post();
        }
        taxSum += num(d, "Fdbljs");
    }
    if (keep > 0)
        d.setRecNo(keep);
    delivery::Totals t;
    t.fdblFyS = num(m, "fdblFyS");
    delivery::ApplyDiscountTaxes(t, taxSum, discountAmountEdit);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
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
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    delivery::Totals t;
    t.fdbl1 = num(m, "fdbl1");
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdbl4 = num(m, "fdbl4");
    t.fdblFyS = num(m, "fdblFyS");
    DBGridEh1->invalidateFooters();
    if (which == 0)
        delivery::ApplyDiscountRate(t, *typed);
    else if (which == 1)
        delivery::ApplyDiscountAmount(t, *typed);
    else
        delivery::ApplyTotalAfterDiscount(t, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")), *typed);
    // The typed figure stays as the user types it; the others follow.
    if (which != 0)
        m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    if (which != 1)
        m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    if (which != 2)
        m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    recomputeLineTaxes(which == 1);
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
    db::Connection &con = *MasterDetailDataSet1->Connection;
    db::Query c(&con, QStringLiteral("select * from Customer where fstrCustomerID = :id"));
    c.setParam(QStringLiteral("id"), customerId);
    c.open();
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    auto cs = [&c](const char *f) { return c.value(QLatin1String(f)).toString().trimmed(); };
    auto set = [&m](const char *to, const QVariant &v) { m.setValue(QLatin1String(to), v); };
    set("fstrCustomerID", cs("fstrCustomerID"));
    set("fstrCustomerName", cs("fstrCustomerName"));
    set("fstrSalePerson", cs("Fstrobligate2"));
    set("fstr6", cs("Fstrobligate1"));
    set("fstrRevPersonTel", cs("fstOfficePhotoNumber"));
    set("fstrCustomerContactName", cs("fstrCustomerContactName"));
    set("fstrCustomerAddressName", cs("fstrCustomerAddressName"));
    set("fstrJhstyle", cs("fstr10"));
    set("fstrFkModeid", cs("fstrPaymentCondition"));
    if (!IsSimpleEdition()) {
        set("fstrJHType", cs("fstrqyxz"));
        set("fstr9", cs("Fstr1"));
        set("fstrIsSel", cs("fstrCustomerSh"));
        set("fstr10", cs("fstrAccountNumber"));
        set("fstrRevPerson", cs("fstrBankDescription"));
        set("fstrKpAdd", cs("fstrKaipiao"));
        set("fstrFkMode", cs("Fstrfymc"));
        set("fdblFkMonth", RoundQty(c.value(QStringLiteral("fdbl4")).toDouble()));
        set("fdblFkTs", RoundQty(c.value(QStringLiteral("Fintdate")).toDouble()));
    }
    // The simple edition keeps the payment mode already on the note.
    ApplySettlementDate(!IsSimpleEdition());
    const QString currency = GetCurrencyCode(cs("fstrBbtype"));
    double exchange = GetExchangeRate(currency);
    if (exchange == 0)
        exchange = 1;
    set("fstrManualID", currency);
    set("fdblRMBHL", exchange);
    set("fstrBaseRMBType", currency);
    set("fdblBaseRMBHL", exchange);
    setMoneyTitles();
    ApplyDeliveryMode(cs("fstr10"));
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
    db::Query item(&con, QStringLiteral("select * from Base_CpName where fstrCpid = :id"));
    item.setParam(QStringLiteral("id"), itemId);
    item.open();
    if (item.isEmpty())
        return;
    DataSet &d = *detail();
    if (d.isEmpty())
        d.append();
    if (!d.isEditing())
        d.edit();
    if (IsSimpleEdition()) {
        if (str(d, "fstrgrrz").isEmpty() && num(d, "fdblsl") == 0) {
            auto r = con.exec(QStringLiteral("select fdbl5 from Customer where fstrCustomerID = :id"),
                              {{QStringLiteral("id"), customer}});
            if (r.next())
                d.setValue(QStringLiteral("fdblsl"), RoundQty(r.isNull(0) ? 0.0 : r.value(0).toDouble()));
        }
    } else {
        takeCustomerTax();
    }
    d.setValue(QStringLiteral("fstrProductID"), itemId);
    d.setValue(QStringLiteral("fstrProductName"), item.value(QStringLiteral("fstrCpName")));
    d.setValue(QStringLiteral("fstrProductStyle"), item.value(QStringLiteral("fstrCpStyle")));
    d.setValue(QStringLiteral("fstrproductUnit"), item.value(QStringLiteral("fstrCpUnit")));
    d.setValue(QStringLiteral("fstrProductBatch"), item.value(QStringLiteral("fstr1")));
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
    const QVariantMap byCustomer{{QStringLiteral("c"), customer}};
    const QString contacts = IsSimpleEdition()
                                 ? QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> '新增'")
                                 : QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> '定义新的'");
    const QString addresses = QStringLiteral("select FstrAddressName, fstrStreet from CustomerAddressInfo "
                                             "where fstrCustomerID = :c and coalesce(FstrAddressName, '') <> ''");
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
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    sListBox->hide();
    if (tag == 11 && !IsSimpleEdition()) {
        sListGrd->hide();
        ShowDropDownList(tag, sListBox, QStringLiteral("自提,送货"), JhStyleEdt->text(), at, anchor->width());
        return;
    }
    sListGrd->setProperty("listNo", tag);
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    switch (tag) {
    case 1:
    case 6:
        ShowDropDownGrid(tag, sListGrd, contacts, static_cast<widgets::DbEdit *>(anchor)->text(), at, anchor->width(), true,
                         byCustomer);
        break;
    case 2:
        ShowDropDownGrid(tag, sListGrd, QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode"),
                         SalesmanEdt->text(), at, anchor->width(), false);
        break;
    case 3:
        ShowDropDownGrid(tag, sListGrd,
                         QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                                        "order by PCDate"),
                         PayTermsEdt->text(), at, anchor->width(), true, {{QStringLiteral("kind"), QStringLiteral("付款")}});
        if (sListGrd->columnCount() > 1) {
            sListGrd->column(0)->setWidth(anchor->width() * 7 / 10);
            sListGrd->column(1)->setWidth(anchor->width() * 3 / 10);
            sListGrd->column(1)->setVisible(true);
        }
        break;
    case 4:
    case 10:
        ShowDropDownGrid(tag, sListGrd, addresses, QString(), at, anchor->width(), false, byCustomer);
        break;
    case 5:
        ShowDropDownGrid(tag, sListGrd, QStringLiteral("select BzName from BzStyle where Bzcode = 'CKD'"), KindEdt->text(), at,
                         anchor->width(), false);
        break;
    case 7:
        if (detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
            return;
        ShowDropDownGrid(tag, sListGrd,
                         QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode "
                                        "where fstrRevenueType = '销项税' order by fstrRevenueId"),
                         str(*detail(), "fstrgrrz"), DBGridEh1->mapTo(this, QPoint(DBGridEh1->width() / 2, 0)), 120, false);
        break;
    case 11:
        ShowDropDownGrid(tag, sListGrd, QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverId"),
                         JhStyleEdt->text(), at, anchor->width(), true);
        break;
    default:
        break;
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
    const bool newRow = rows->field(0)->asString() == NewRowMarker;
    DataSet &m = *master();
    auto v = [rows](const char *f) { return rows->value(QLatin1String(f)); };
    switch (tag) {
    case 1:
    case 6:
        // The new-entry row writes nothing and opens no editor.
        if (newRow)
            return;
        m.setValue(tag == 1 ? QStringLiteral("fstrCustomerContactName") : QStringLiteral("fstrRevPerson"),
                   rows->field(0)->asString());
        break;
    case 2:
        m.setValue(QStringLiteral("fstrSalePerson"), v("fstrManName"));
        m.setValue(QStringLiteral("fstr6"), v("fstrManCode"));
        break;
    case 3:
        if (newRow) {
            if (QWidget *w = EnsureRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"))) {
                w->setWindowTitle(QStringLiteral("付款"));
                DialogService::current().execModal(w);
            }
            return;
        }
        m.setValue(QStringLiteral("fstrFkModeid"), v("PCName"));
        m.setValue(QStringLiteral("fdblFkTs"), v("PCDate"));
        m.setValue(QStringLiteral("fstrFkMode"), v("Pcfashion"));
        m.setValue(QStringLiteral("fdblFkMonth"), v("fdbl1"));
        ApplySettlementDate(false);
        updateWindowState();
        break;
    case 4:
        InvoiceToEdt->setText(v("FstrAddressName").toString());
        m.setValue(QStringLiteral("fstrKpAdd"), v("fstrStreet"));
        break;
    case 5:
        m.setValue(QStringLiteral("fstrxsfs"), v("BzName"));
        break;
    case 7: {
        DataSet &d = *detail();
        if (!d.isEditing())
            d.edit();
        d.setValue(QStringLiteral("fstrgrrz"), v("fstr1"));
        d.setValue(QStringLiteral("fdblsl"), v("fdblRevenueRate"));
        d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(num(d, "fdblProductPrice"), num(d, "fdblsl")));
        RecalcLine(false);
        break;
    }
    case 10:
        ShipToEdt->setText(v("FstrAddressName").toString());
        m.setValue(QStringLiteral("fstrCustomerAddressName"), v("fstrStreet"));
        break;
    case 11:
        if (newRow) {
            // The simple edition's delivery modes are kept in their code table.
            RefreshDropDownGrid(sListGrd, [] {
                ShowInfoSetForm(QStringLiteral("DeliverGood"), QStringLiteral("交货方式"), QStringLiteral("名称"),
                                QStringLiteral("fstrDeliverName"), QString(), QString(), QStringLiteral("fstrDeliverId"), 0);
            });
            sListGrd->show();
            return;
        }
        m.setValue(QStringLiteral("fstrJhstyle"), v("fstrDeliverName"));
        ApplyDeliveryMode(v("fstrDeliverName").toString());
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
    picker->PickerSQL = QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and fstrBilltype = '工单' "
                                       "and fdblProductQuantity > coalesce(Fdbl3, 0) and fstrCustomerID = :customer "
                                       "order by GZD desc, fintOrder");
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
    DataSet &d = *detail();
    const bool simple = IsSimpleEdition();
    const double rmb = rate();
    const QString userValue = Option(QStringLiteral("YbszCbm43")).trimmed();
    QString orderNo;
    for (const QVariantMap &row : rows)
        if (orderNo.isEmpty())
            orderNo = strOf(row, "fstrywd");
    if (d.isEditing())
        d.post();
    QString remark = QStringLiteral("基于工单");
    QString lastTicket;
    for (const QVariantMap &row : rows) {
        const QString ticket = strOf(row, "gzd");
        lastTicket = ticket;
        remark += u',' + ticket + QStringLiteral(",订单") + strOf(row, "fstrywd");
        // A blank line at the end is filled rather than left behind.
        d.last();
        if (d.isEmpty() || !str(d, "fstrProductID").isEmpty())
            d.append();
        else
            d.edit();
        d.setValue(QStringLiteral("fstrProductID"), row.value(QStringLiteral("fstrproductid")));
        d.setValue(QStringLiteral("fstrProductName"), row.value(QStringLiteral("fstrproductname")));
        d.setValue(QStringLiteral("fstrProductStyle"), row.value(QStringLiteral("fstrproductstyle")));
        d.setValue(QStringLiteral("FstrDdId"), strOf(row, "fstrywd"));
        // The ticket line's Fdbl6 is the tax rate of its order line; Fdbl5 holds the production
        // quantity and is no rate.
        double taxRate = numOf(row, "fdbl6");
        if (simple) {
            auto r = con.exec(QStringLiteral("select fdbl6 from WorkbillProduct where GZD = :g and fintOrder = :o"),
                              {{QStringLiteral("g"), ticket}, {QStringLiteral("o"), row.value(QStringLiteral("fintorder"))}});
            taxRate = r.next() && !r.isNull(0) ? r.value(0).toDouble() : 0.0;
        } else {
            d.setValue(QStringLiteral("fstrProductBatch"), row.value(QStringLiteral("fstr5")));
            d.setValue(QStringLiteral("fstrgrrz"), row.value(QStringLiteral("fstr6")));
            d.setValue(QStringLiteral("FSTRMEMO"), row.value(QStringLiteral("fstrmemo")));
            if (userValue == QStringLiteral("工单号码"))
                d.setValue(QStringLiteral("fstr4"), ticket);
            else if (userValue == QStringLiteral("手工单号"))
                d.setValue(QStringLiteral("fstr4"), strOf(row, "fstrmanualid"));
            d.setValue(QStringLiteral("fstrse"), strOf(row, "fstrmanualid"));
        }
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        const double delivered = numOf(row, "fdbl3");
        const double price = numOf(row, "fdblproductprice");
        double qty = 0, base = 0;
        if (delivered > 0) {
            qty = RoundQty(numOf(row, "fdblproductquantity") - delivered);
            base = RoundMoney(qty * price);
        } else {
            qty = numOf(row, "fdblproductquantity");
            base = numOf(row, "fdblproductmoney");
        }
        d.setValue(QStringLiteral("fdblProductQuantity"), qty);
        d.setValue(baseMoneyField(), base);
        d.setValue(QStringLiteral("fstrproductUnit"), row.value(QStringLiteral("fstrproductunit")));
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice2"), price);
        d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(price, taxRate));
        d.setValue(QStringLiteral("FstrSrcId"), ticket);
        d.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("GZD"));
        const double money = rmb == 0 ? 0.0 : RoundMoney(base / rmb);
        const double tax = delivery::TaxOf(money, taxRate);
        d.setValue(QStringLiteral("fdblProductMoney"), money);
        d.setValue(QStringLiteral("Fdbljs"), tax);
        d.setValue(QStringLiteral("fdbl3"), RoundMoney(rmb * tax));
        d.post();
    }
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstr2"), lastTicket);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
    m.setValue(QStringLiteral("fstr4"), remark);
    if (!orderNo.isEmpty()) {
        db::Query o(&con, QStringLiteral("select * from OperationMaster where YWD = :no"));
        o.setParam(QStringLiteral("no"), orderNo);
        o.open();
        if (!o.isEmpty()) {
            auto copy = [&](const char *to, const char *from) { m.setValue(QLatin1String(to), o.value(QLatin1String(from))); };
            for (const char *f : {"fstrFkMode", "fstrFkModeid", "fdblFkMonth", "fdblFkTs"})
                copy(f, f);
            ApplySettlementDate(true);
            copy("fstrRevPerson", "fstr7");
            copy("fstrCustomerAddressName", "fstrCustomerAddressName");
            copy("fstrCustomerContactName", "fstrCustomerContactName");
            copy("fstrRevPersonTel", "fstrOfficePhotoNumber");
            copy("FstrCustometel", "fstrOfficePhotoNumber");
            copy("fstrManualID", "fstr2");
            copy("fstrSalePerson", "fstr3");
            copy("fstr6", "fstr4");
            // The note's source number then holds the order while its type stays "GZD".
            m.setValue(QStringLiteral("fstr2"), orderNo);
            for (const char *f : {"fdbl3", "fdbl4", "fdblBaseRMBHL", "fstrBaseRMBType", "fdblRMBHL", "fstrJhstyle"})
                copy(f, f);
            copy("fstrKpAdd", "fstr10");
            // A saved note keeps its per-customer number.
            if (m.state() == DataSet::State::Insert)
                copy("fstr8", "fstrCustomerSh");
        }
    }
    DBGridEh1->invalidateFooters();
    delivery::Totals t;
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdbl4 = num(m, "fdbl4");
    t.fdblFyS = num(m, "fdblFyS");
    t.fdbl1 = RoundMoney(DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")));
    t.fdbl5 = RoundMoney(t.fdblFyS + DBGridEh1->footerSum(QStringLiteral("Fdbljs")));
    if (t.fdbl1 > 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(num(m, "fdblRMBHL") * t.fdblWbMoney));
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
    DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    // Lines without an item go first.
    for (int r = d.recordCount(); r >= 1; --r) {
        d.setRecNo(r);
        if (str(d, "fstrProductID").isEmpty())
            d.deleteRecord();
    }
    const double rmb = rate();
    const QString orderNo = strOf(order, "ywd");
    for (const QVariantMap &row : lines) {
        d.append();
        d.setValue(QStringLiteral("fstrProductID"), strOf(row, "fstrproductid"));
        d.setValue(QStringLiteral("fstrProductName"), row.value(QStringLiteral("fstrprintname")));
        d.setValue(QStringLiteral("fstrProductStyle"), row.value(QStringLiteral("fstrprintstyle")));
        d.setValue(QStringLiteral("fstrProductBatch"), row.value(QStringLiteral("fstr1")));
        const QString ywd = strOf(row, "ywd").isEmpty() ? orderNo : strOf(row, "ywd");
        const QString line = QString::number(row.value(QStringLiteral("fintorder")).toInt());
        d.setValue(QStringLiteral("FstrDdId"), ywd);
        d.setValue(QStringLiteral("FstrSrcId"), ywd);
        d.setValue(QStringLiteral("FstrDdOrder"), line);
        d.setValue(QStringLiteral("FstrSrcOrder"), line);
        d.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("YWD"));
        const double taxRate = RoundQty(numOf(row, "fdblsl"));
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        d.setValue(QStringLiteral("fstrgrrz"), row.value(QStringLiteral("fstrgrrz")));
        d.setValue(QStringLiteral("fstrproductUnit"), row.value(QStringLiteral("fstrprintunit")));
        const double price = numOf(row, "fdblprintprice");
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice2"), price);
        d.setValue(QStringLiteral("Fdbllength"), numOf(row, "fdblbhsprice"));
        d.setValue(QStringLiteral("fstrMemo"), row.value(QStringLiteral("fstrdz")));
        const double sent = numOf(row, "fdblsendsl");
        if (sent > 0) {
            // What is left of the line, at the order's price; the tax from the note's amount.
            const double qty = RoundQty(numOf(row, "fstrprintquantity") - sent);
            const double base = RoundMoney(qty * price);
            const double money = rmb == 0 ? 0.0 : RoundMoney(base / rmb);
            const double tax = delivery::TaxOf(money, taxRate);
            d.setValue(QStringLiteral("fdblProductQuantity"), qty);
            d.setValue(baseMoneyField(), base);
            d.setValue(QStringLiteral("fdblProductMoney"), money);
            d.setValue(QStringLiteral("Fdbljs"), tax);
            d.setValue(QStringLiteral("fdbl3"), RoundMoney(rmb * tax));
        } else {
            d.setValue(QStringLiteral("fdblProductQuantity"), numOf(row, "fstrprintquantity"));
            d.setValue(QStringLiteral("fdblProductMoney"), numOf(row, "fdblmoney"));
            d.setValue(QStringLiteral("Fdbljs"), numOf(row, "fdblslmoney"));
            d.setValue(QStringLiteral("fdbl3"), numOf(row, "fdblslrmbmoney"));
            d.setValue(baseMoneyField(), numOf(row, "fdblsf"));
        }
        d.post();
    }
    if (m.state() == DataSet::State::Browse)
        m.edit();
    auto take = [&](const char *to, const char *from) { m.setValue(QLatin1String(to), order.value(QString::fromLatin1(from).toLower())); };
    for (const char *f : {"fstrCustomerID", "fstrCustomerName", "fstrFkMode", "fstrFkModeid", "fdblFkMonth", "fdblFkTs"})
        take(f, f);
    ApplySettlementDate(true);
    take("fstrRevPerson", "fstr7");
    take("fstrCustomerAddressName", "fstrCustomerAddressName");
    take("fstrCustomerContactName", "fstrCustomerContactName");
    take("fstrRevPersonTel", "fstrOfficePhotoNumber");
    take("FstrCustometel", "fstrOfficePhotoNumber");
    take("fstrManualID", "fstr2");
    take("fstrSalePerson", "fstr3");
    take("fstr6", "fstr4");
    m.setValue(QStringLiteral("fstr2"), orderNo);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("YWD"));
    m.setValue(QStringLiteral("fstr4"), QStringLiteral("基于销售订单") + shortBillNumber(orderNo));
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS", "fdblBaseRMBHL", "fstrBaseRMBType", "fdblWbMoney",
                          "fdblRMBHL", "fstrJhstyle"})
        take(f, f);
    take("fstrKpAdd", "fstr10");
    // A saved note keeps its per-customer number.
    if (m.state() == DataSet::State::Insert)
        take("fstr8", "fstrCustomerSh");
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
        con.execute(QStringLiteral("update OWarehouseMaster set fstrRevPersonTel = :t, fstr4 = :m where CKD = :no"),
                    {{QStringLiteral("t"), ds.value(QStringLiteral("fstrRevPersonTel"))},
                     {QStringLiteral("m"), ds.value(QStringLiteral("fstr4"))},
                     {QStringLiteral("no"), no}});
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
    delivery::Totals t;
    t.fdbl2 = num(ds, "fdbl2");
    t.fdbl3 = num(ds, "fdbl3");
    t.fdbl4 = num(ds, "fdbl4");
    t.fdblFyS = num(ds, "fdblFyS");
    delivery::ApplySaveTotals(t, DBGridEh1->footerSum(QStringLiteral("fdblProductMoney")),
                              DBGridEh1->footerSum(QStringLiteral("Fdbljs")), rate());
    ds.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    ds.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    ds.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    ds.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    ds.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);

    // The stock check over every line first, then the zero-amount question once.
    const DataSet &d = *detail();
    QList<delivery::StockLine> lines;
    auto at = [&d](int r, const char *f) { return d.valueAt(r, d.fieldIndex(QLatin1String(f))); };
    for (int r = 0; r < d.recordCount(); ++r) {
        delivery::StockLine l;
        l.srcType = at(r, "fstrSrcType").toString().trimmed();
        l.srcId = at(r, "FstrSrcId").toString().trimmed();
        l.item = at(r, "fstrProductID").toString().trimmed();
        l.style = at(r, "fstrProductStyle").toString().trimmed();
        l.define = at(r, "fstr4").toString().trimmed();
        l.quantity = at(r, "fdblProductQuantity").toDouble();
        l.gift = at(r, "fstrobligate2").toDouble();
        l.money = at(r, "fdblProductMoney").toDouble();
        if (!l.item.isEmpty())
            lines << l;
    }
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
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = str(m, "CKD");
    if (m_drawCustomerNumber) {
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = :n where CKD = :no"),
                    {{QStringLiteral("n"), delivery::NextCustomerNumber(con, str(m, "fstrCustomerID"), no)},
                     {QStringLiteral("no"), no}});
    }
    const QString kind = str(m, "fstrxsfs");
    if (!kind.isEmpty() && str(m, "fstrPaymentmode").isEmpty()) {
        con.execute(QStringLiteral("update OWarehouseMaster set fstrPaymentmode = :n where CKD = :no"),
                    {{QStringLiteral("n"), delivery::NextKindNumber(con, kind, no)}, {QStringLiteral("no"), no}});
    }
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
                voided = con.execute(QStringLiteral("update OWarehouseMaster set fbitwq3 = :v where CKD = :no "
                                                    "and coalesce(fbitIsCheck, 0) = 0"),
                                     {{QStringLiteral("v"), IsSimpleEdition() ? -1 : 1}, {QStringLiteral("no"), no}})
                         == 1;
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

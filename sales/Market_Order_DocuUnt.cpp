#include "sales/Market_Order_DocuUnt.h"
#include "core/DocumentFields.h"
#include "core/DocumentDescription.h"
#include "core/DocumentWiring.h"
#include "core/HeaderForm.h"
#include "core/ColumnMap.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/SalesDocumentPicks.h"
#include "sales/Market_OrderContent_DocuUnt.h"
#include "sales/Market_OrderContent_Rules.h"
#include "core/FormOpener.h"
#include <QPointer>
#include "core/FormatSelFrm.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Pickers.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <algorithm>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

using db::DataSet;

namespace {
const QString kOpen = QStringLiteral("未定");
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kTicketClass = QStringLiteral("TManu_Printing_DocuFrm");
const QString kDeliveryClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");

using docfields::named;
using docfields::num;
using docfields::str;
using docfields::shortBillNumber;
} // namespace

TMarket_Order_DocuFrm::TMarket_Order_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    docform::Describe(this, {"Market_Order_DocuFrm", "销售订单", 842, 546, "YWD", "OperationMaster", "",
                             sales::OrderLineTableDeclaration(), "fstr5", "fstrCustomerName"});
    auto *md = MasterDetailDataSet1;
    buildHeader();
    buildColumns();
    buildCopyTo();
    // Before any line is posted the customer's price-list price for its quantity is fetched.
    md->DetailBeforePost = [this](DataSet &d) {
        const QString product = str(d, "FstrproductId");
        if (product.isEmpty() || !master()->isActive() || master()->isEmpty())
            return;
        d.setValue(QStringLiteral("fdblhsPrice"),
                   GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fstrPrintQuantity"),
                                    master()->value(QStringLiteral("fdatMakeDate")).toDate()));
    };
    if (CommonConnection())
        FormCreate();
}

void TMarket_Order_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    const bool payTermsTyped = OptionOn(QStringLiteral("YbszCbm34"));
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption        control             field                      row col span kind            tag
        {"客户",           "CustomerIdEdt",    "fstrCustomerID",           0, 0, 1, Kind::Picker,    Tag::WhileOpen, "CustomerBtn", "选择客户"},
        {"名称",           "CustomerNameEdt",  "fstrCustomerName",         0, 1, 1, Kind::Text,      Tag::WhileOpen},
        {"编号",           "BillNoEdt",        "YWD",                      0, 2, 1, Kind::Text,      Tag::Never},
        {"联系人",         "ContactEdt",       "fstrCustomerContactName",  1, 0, 1, Kind::List,      Tag::WhileOpen},
        {"电话",           "PhoneEdt",         "fstrOfficePhotoNumber",    1, 1, 1, Kind::Text,      Tag::WhileOpen},
        {"制单日期",       "MakeDateEdt",      "fdatMakeDate",             1, 2, 1, Kind::Date,      Tag::Never},
        {"客户参考编号",   "CustomerShEdt",    "fstrCustomerSh",           2, 0, 1, Kind::Text,      Tag::Always},
        {"币别",           "CurrencyEdt",      "fstr2",                    2, 1, 1, Kind::Text,      Tag::Never},
        {"",               "RateEdt",          "fdblRMBHL",                2, 1, 1, Kind::Number,    Tag::Never},
        {"制单人",         "MakePersonEdt",    "fstrMakePerson",           2, 2, 1, Kind::Text,      Tag::Never},
        {"确认样稿时间",   "KpDateEdt",        "fdatKpDate",               3, 0, 1, Kind::Text,      Tag::WhileOpen},
        {"交货时间",       "JhDateEdt",        "fdatJhDate",               3, 1, 1, Kind::Text,      Tag::WhileOpen},
        {"销售人员",       "SalesmanEdt",      "fstr3",                    3, 2, 1, Kind::List,      Tag::WhileOpen},
        {"付款条款",       "PayTermsEdt",      "fstrFkModeid",             4, 0, 1, Kind::DropDown,  payTermsTyped ? Tag::WhileOpen : Tag::Never},
        {"备注",           "MemoEdt",          "fstrMemo",                 4, 1, 2, Kind::Text,      Tag::Always},
    });
    CustomerIdEdt = h.edit("CustomerIdEdt");
    CustomerBtn = h.button("CustomerBtn");
    CustomerNameEdt = h.edit("CustomerNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    ContactEdt = h.edit("ContactEdt");
    PhoneEdt = h.edit("PhoneEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    CustomerShEdt = h.edit("CustomerShEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    MakePersonEdt = h.edit("MakePersonEdt");
    KpDateEdt = h.edit("KpDateEdt");
    JhDateEdt = h.edit("JhDateEdt");
    SalesmanEdt = h.edit("SalesmanEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    MemoEdt = h.edit("MemoEdt");
    // The totals line under the grid.
    TaxEdt = docfields::fieldEdit(TabSheet1, "TaxEdt", "fdbl5", 1);
    TotalEdt = docfields::fieldEdit(TabSheet1, "TotalEdt", "fdblWbMoney", 0);
    TotalEdt->setCanInput(false);
    QWidget *header = h.panel;

    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    sheet1->insertWidget(0, header);
    LineContentEdt = named(new QLineEdit(TabSheet1), "LineContentEdt");
    LineContentEdt->setReadOnly(true);
    auto *totals = new QHBoxLayout;
    totals->addWidget(LineContentEdt, 1);
    totals->addWidget(new QLabel(QStringLiteral("税额"), TabSheet1));
    TaxEdt->setParent(TabSheet1);
    TaxEdt->setFixedWidth(100);
    totals->addWidget(TaxEdt);
    totals->addWidget(new QLabel(QStringLiteral("总计"), TabSheet1));
    TotalEdt->setParent(TabSheet1);
    TotalEdt->setFixedWidth(110);
    totals->addWidget(TotalEdt);
    sheet1->addLayout(totals);

    // The customer card: its first page beside the customer, its contacts beside the contact.
    Image1 = named(new QToolButton(h.panel), "Image1");
    Image3 = named(new QToolButton(h.panel), "Image3");
    for (QToolButton *b : {Image1, Image3}) {
        b->setText(QStringLiteral("卡"));
        b->setToolTip(QStringLiteral("客户卡片"));
        b->hide();
    }
    h.cell("CustomerIdEdt")->addWidget(Image1);
    h.cell("ContactEdt")->addWidget(Image3);

    // Second page: delivery and invoice details and the receivable figures.
    const docform::Header p = docform::BuildHeader(TabSheet2, {
        // caption     control                  field                      row col span kind            tag
        {"交货方式",   "JhStyleEdt",            "fstrJhstyle",              0, 0, 1, Kind::DropDown,  Tag::WhileOpen},
        {"送货到",     "AddressNameEdt",        "",                         1, 0, 1, Kind::DropDown,  Tag::WhileOpen},
        {"",           "AddressEdt",            "fstrCustomerAddressName",  1, 0, 1, Kind::Text,      Tag::WhileOpen},
        {"收货人",     "ConsigneeEdt",          "fstr7",                    2, 0, 1, Kind::DropDown,  Tag::WhileOpen},
        {"开票到",     "InvoiceAddressNameEdt", "",                         3, 0, 1, Kind::DropDown,  Tag::WhileOpen},
        {"",           "InvoiceAddressEdt",     "fstr10",                   3, 0, 1, Kind::Text,      Tag::WhileOpen},
        {"应收款",     "YskEdt",                "",                         4, 0, 1, Kind::Display,   Tag::Never},
        {"到期应收",   "DqysEdt",               "",                         5, 0, 1, Kind::Display,   Tag::Never},
        {"",           "Image2",                "",                         5, 0, 1, Kind::Button,    Tag::Never, "未清", "未清到期应收"},
    }, "Page2Pnl");
    JhStyleEdt = p.edit("JhStyleEdt");
    AddressNameEdt = p.edit("AddressNameEdt");
    AddressEdt = p.edit("AddressEdt");
    ConsigneeEdt = p.edit("ConsigneeEdt");
    InvoiceAddressEdt = p.edit("InvoiceAddressEdt");
    YskEdt = p.get<QLineEdit>("YskEdt");
    DqysEdt = p.get<QLineEdit>("DqysEdt");
    Image2 = p.button("Image2");
    JhStyleLbl = p.label("JhStyleEdt");
    p.grid->setColumnStretch(2, 1);
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(p.panel);
    page2->addStretch(1);

    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(PayTermsEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(10); });
    connect(ContactEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(AddressNameEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(3); });
    connect(JhStyleEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(5); });
    connect(ConsigneeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(6); });
    connect(JhStyleEdt, &QLineEdit::textChanged, this, [this] { DeliveryMethodChanged(); });
    connect(CustomerIdEdt, &QLineEdit::textChanged, this, [this] { updateCardPictures(); });
    connect(Image1, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID"), 0); });
    connect(Image3, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID"), 1); });
    connect(Image2, &QToolButton::clicked, this, [this] { sales::OpenDueReceivables(str(*master(), "fstrCustomerID")); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        ApplyListRow(ListGrd->property("listNo").toInt());
    });
}

void TMarket_Order_DocuFrm::buildColumns()
{
    auto *g = DBGridEh1;
    auto add = [g](const char *field, const char *title, int width, int cls, bool readOnly) {
        return docfields::lineColumn(g, field, title, width, cls, readOnly);
    };
    add("fintOrder", "#", 30, 2, true)->setFooterText(QStringLiteral("合计"));
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    add("FstrproductId", "印件编号", 90, 3, true);
    widgets::GridColumn *name = add("fstrPrintName", "印件名称 ", 150, 1, true);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    name->addEditButton(plus);
    add("fstrPrintStyle", "规格", 80, 1, true);
    add("fstr1", "客户订单号", 90, 0, false);
    add("fstrPrintQuantity", "数量", 70, 1, true)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrPrintUnit", "单位", 40, 1, true);
    widgets::GridColumn *noTax = add("fdblbhsPrice", "不含税价", 70, 0, true);
    noTax->setFormatMarker(widgets::FormatMarker::Price);
    noTax->setVisible(false);
    add("fdblPrintPrice", "含税价", 70, 1, true)->setFormatMarker(widgets::FormatMarker::Price);
    add("fstrgrrz", "税收代码", 70, 1, true)->addEditButton(widgets::EditButton{});
    widgets::GridColumn *money = add("fdblMoney", "总计", 90, 1, false);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *tax = add("fdblslMoney", "税额", 80, 3, true);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    tax->setVisible(false);
    add("fstr2", "材料与工艺", 160, 2, true)->addEditButton(plus);
    add("fstrdz", "备注", 100, 1, false);
    // "数量", "含税价", the printed item's name, size and unit and the tax code stay read-only
    // until the user's own column settings open them.
    KeepDesignedReadOnly(*g);
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName().compare(QLatin1String("fstrPrintName"), Qt::CaseInsensitive) == 0)
            PrintedItemPick();
        else if (c->fieldName().compare(QLatin1String("fstrgrrz"), Qt::CaseInsensitive) == 0)
            ShowList(7);
        else if (c->fieldName().compare(QLatin1String("fstr2"), Qt::CaseInsensitive) == 0)
            OpenContent();
    });
    // A closed order's cells open no editor to hold the button: a double click on the summary
    // shows the content there.
    connect(g, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int column) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName().compare(QLatin1String("fstr2"), Qt::CaseInsensitive) == 0 && !isOpenBill())
            OpenContent();
    });
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
    // F3 in the price column: the customer's earlier order prices of the line's item.
    sales::OfferPriceHistory(this, QStringLiteral("fdblPrintPrice"), QStringLiteral("FstrproductId"),
                             QStringLiteral("fstrPrintName"), TMarket_CustomerPrice_ListRepFrm::Source::Orders);
    docform::OnFocusEntering(DBGridEh1, this, [this] { lineAreaEntered(); });
}

void TMarket_Order_DocuFrm::buildCopyTo()
{
    N_Market_DeliverGoods_DocuFrm = named(CopyToPop->addAction(QStringLiteral("送货单")), "N_Market_DeliverGoods_DocuFrm");
    N_Manu_Printing_DocuFrm = named(CopyToPop->addAction(QStringLiteral("印刷工艺单(全部)")), "N_Manu_Printing_DocuFrm");
    N1 = named(CopyToPop->addAction(QStringLiteral("印刷工艺单(单个)")), "N1");
    connect(N_Market_DeliverGoods_DocuFrm, &QAction::triggered, this, [this] { PushToDelivery(); });
    connect(N_Manu_Printing_DocuFrm, &QAction::triggered, this, [this] { PushToTicket(true); });
    connect(N1, &QAction::triggered, this, [this] { PushToTicket(false); });
    // Runs after the base's enabling by the add rights.
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateCopyToItems(); });
    updateCopyToItems();
    // The pull from quotations needs the quotation picker; no item of the copy-from menu is
    // offered without its window, and an empty menu leaves the button off.
    N_Choice_QuotationFrm = named(CopyFrmPop->addAction(QStringLiteral("报价单")), "N_Choice_QuotationFrm");
    N_Choice_QuotationFrm->setVisible(IsWindowRegistered(QStringLiteral("TChoice_QuotationFrm")));
    connect(N_Choice_QuotationFrm, &QAction::triggered, this, [this] { PullFromQuotations(); });
    // Look-ups: the quotation the lines came from, the ticket and the delivery note made from it.
    N2 = named(new QAction(QStringLiteral("上查"), this), "N2");
    auto *down = new QMenu(QStringLiteral("下查"), this);
    N3 = named(down->menuAction(), "N3");
    N4 = named(down->addAction(QStringLiteral("工艺单")), "N4");
    N5 = named(down->addAction(QStringLiteral("送货单")), "N5");
    FunPop->insertAction(FunPop->actions().value(0), N2);
    FunPop->insertAction(FunPop->actions().value(1), N3);
    connect(N2, &QAction::triggered, this, [this] { LookUpQuotation(); });
    connect(N4, &QAction::triggered, this, [this] { LookDown(kTicketClass); });
    connect(N5, &QAction::triggered, this, [this] { LookDown(kDeliveryClass); });
    sales::KeepOffWhileEmpty(CopyFromBtn, [this] {
        const QList<QAction *> items = CopyFrmPop->actions();
        return std::any_of(items.begin(), items.end(), [](QAction *a) { return a->isVisible() && a->isEnabled(); });
    }, CopyFrmPop);
}

void TMarket_Order_DocuFrm::updateCopyToItems()
{
    // A target window not installed in this program hides its items.
    const bool ticket = IsWindowRegistered(kTicketClass);
    const bool delivery = IsWindowRegistered(kDeliveryClass);
    const bool ticketRight = !MainAction(QStringLiteral("Scgl_Reg_PrintPressAct"))
                             || MainActionEnabled(QStringLiteral("Scgl_Reg_PrintPressAct"));
    const bool deliveryRight = !MainAction(QStringLiteral("Sale_Reg_SaleOwAct"))
                               || MainActionEnabled(QStringLiteral("Sale_Reg_SaleOwAct"));
    N_Manu_Printing_DocuFrm->setVisible(ticket && ticketRight);
    N1->setVisible(ticket);
    N_Market_DeliverGoods_DocuFrm->setVisible(delivery && deliveryRight && OptionOn(QStringLiteral("YbszCbm11")));
    // The single-line push is governed by the ticket's add right as the whole push is.
    N1->setEnabled(N_Manu_Printing_DocuFrm->isEnabled());
}

void TMarket_Order_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    // Every new line starts unticked.
    auto afterInsert = md->DetailAfterInsert;
    md->DetailAfterInsert = [this, afterInsert](DataSet &d) {
        if (afterInsert)
            afterInsert(d);
        d.setValue(QStringLiteral("fbitisSel"), 0);
    };
    // The order's content goes with the order, in the delete's transaction.
    auto beforeDelete = md->MasterBeforeDelete;
    md->MasterBeforeDelete = [this, beforeDelete](DataSet &ds) {
        if (beforeDelete)
            beforeDelete(ds);
        sales::DeleteOrderContent(*MasterDetailDataSet1->Connection, str(ds, "YWD"));
    };
    md->setBetweenLinesAndMasterHook([this] { checkStoredOrderInSave(); });
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    connect(DelBillAct, &QAction::triggered, this, [this] { DeleteOrder(); });
    connect(CheckAct, &QAction::triggered, this, [this] { afterAudit(); });
    connect(detail(), &DataSet::currentChanged, this, [this] {
        LineContentEdt->setText(detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "fstr2") : QString());
    });
    docform::FillWhenPageShown(HidePageC, 1, YskEdt, [this] { FillReceivables(); });
    connect(master(), &DataSet::currentChanged, this, [this] { updateCardPictures(); });
    connect(master(), &DataSet::stateChanged, this, [this] { updateCardPictures(); });
    // A press on the window's background or a caption hides the open list.
    for (QWidget *w : {static_cast<QWidget *>(this), TabSheet1, TabSheet2})
        w->installEventFilter(this);
    for (QLabel *l : findChildren<QLabel *>())
        l->installEventFilter(this);
}

void TMarket_Order_DocuFrm::onFormShow()
{
    ListGrd->hide();
    Image2->setVisible(IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm")));
    YskEdt->clear();
    DqysEdt->clear();
    // The payment terms are typed only when the option allows changing them on the order.
    PayTermsEdt->setTag(OptionOn(QStringLiteral("YbszCbm34")) ? 0 : 1);
    ApplyBillState(stateText());
    if (property("openInInsertState").toBool()) {
        setProperty("openInInsertState", false);
        if (master() && master()->isActive())
            master()->append();
    }
    updateCopyToItems();
}

// ---------------------------------------------------------------- new order

void TMarket_Order_DocuFrm::appendEmptyLines(int count)
{
    DataSet &d = *detail();
    for (int i = 0; i < count; ++i) {
        d.append();
        d.post();
    }
    d.first();
}

void TMarket_Order_DocuFrm::onNewBill(DataSet &ds)
{
    for (const char *flag : {"fbitManager", "fbitPrint", "fbitIsCg"})
        ds.setValue(QLatin1String(flag), 0);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fintVersion"), 0);
    appendEmptyLines(6);
}

// ---------------------------------------------------------------- line arithmetic

double TMarket_Order_DocuFrm::rate() const
{
    return num(*master(), "fdblRMBHL");
}

void TMarket_Order_DocuFrm::RecalcLine(bool fromMoney)
{
    sales::OrderLineFigures f = sales::ReadOrderLine(*detail());
    try {
        if (fromMoney)
            sales::RecalcLineFromMoney(f, rate());
        else
            sales::RecalcLineFromPrice(f, rate());
    } catch (const sales::OrderFigureError &e) {
        ShowMsg(e.message());
        return;
    }
    sales::WriteOrderLine(*detail(), f);
    UpdateTotals();
}

void TMarket_Order_DocuFrm::UpdateTotals()
{
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("FstrproductId"), QStringLiteral("fdblMoney"), QStringLiteral("fdblslMoney"));
    sales::WriteTypedTotals(*master(), sums.money, sums.tax);
}

void TMarket_Order_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    // "数量" and "含税价" are read-only on the shipped grid, but the column settings may open them.
    const QString field = col->fieldName().toUpper();
    static const QStringList figures{QStringLiteral("FSTRPRINTQUANTITY"), QStringLiteral("FDBLMONEY"),
                                     QStringLiteral("FDBLBHSPRICE"), QStringLiteral("FDBLPRINTPRICE")};
    if (!figures.contains(field))
        return;
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    const double taxFactor = num(d, "fdblsl") / 100 + 1;
    if (field == QLatin1String("FSTRPRINTQUANTITY")) {
        d.setValue(QStringLiteral("fstrPrintQuantity"), RoundQty(typed.value));
        RecalcLine(false);
    } else if (field == QLatin1String("FDBLMONEY")) {
        d.setValue(QStringLiteral("fdblMoney"), RoundQty(typed.value));
        RecalcLine(true);
    } else if (field == QLatin1String("FDBLBHSPRICE")) {
        d.setValue(QStringLiteral("fdblbhsPrice"), typed.value);
        d.setValue(QStringLiteral("fdblPrintPrice"), RoundPrice(taxFactor * typed.value));
        RecalcLine(false);
    } else {
        const double price = RoundPrice(typed.value);
        d.setValue(QStringLiteral("fdblPrintPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), sales::PriceWithoutTax(price, num(d, "fdblsl")));
        RecalcLine(false);
    }
}

void TMarket_Order_DocuFrm::lineAreaEntered()
{
    if (!master() || !master()->isEditing())
        return;
    if (str(*master(), "fstrCustomerID").isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(QStringLiteral("客户不为空"));
        CustomerNameEdt->setFocus();
    } else if (rate() == 0) {
        ShowMsg(QStringLiteral("币别不为空"));
    }
}

// ---------------------------------------------------------------- picks

bool TMarket_Order_DocuFrm::requireOpen()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

bool TMarket_Order_DocuFrm::CustomerPick()
{
    if (!requireOpen())
        return false;
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

bool TMarket_Order_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(customerId, Option(QStringLiteral("YbszCbm20")))) {
        ShowMsg(QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20"))
                + QStringLiteral("天以前,\r请在未清任务\"未送货工艺单\"中，及时开开送货单"));
        return false;
    }
    if (OptionOn(QStringLiteral("YbszCbm22")) && HasOverdueDeliveries(customerId, Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return false;
    }
    const sales::CreditResult credit = sales::CheckCustomerCredit(con, customerId, LoginDate);
    if (!credit.accepted) {
        ShowMsg(credit.message);
        return false;
    }
    const QVariantMap c = sales::ReadCustomerRow(con, customerId);
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    docform::ApplyColumnMap(sales::kCustomerToOrder, c, m);
    auto cs = [&c](const char *f) { return c.value(QString::fromLatin1(f).toLower()).toString().trimmed(); };
    m.setValue(QStringLiteral("fstrOfficePhotoNumber"), sales::JoinPhoneNumbers(cs("fstOfficePhotoNumber"), cs("fstShoujiNumber")));
    const int days = c.value(QStringLiteral("fintdate")).toInt();
    m.setValue(QStringLiteral("fdatjsDate"), QDateTime(LoginDate.addDays(days), QTime(0, 0)));
    m.setValue(QStringLiteral("fdblFkMonth"), c.value(QStringLiteral("fdbl4")).toDouble());
    m.setValue(QStringLiteral("fdblFkTs"), days);
    const QString currency = GetCurrencyCode(cs("fstrBbtype"));
    const double exchange = GetExchangeRate(currency);
    m.setValue(QStringLiteral("fstr2"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), exchange == 0 ? 1.0 : exchange);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), exchange);
    setMoneyTitles();
    YskEdt->clear();
    DqysEdt->clear();
    return true;
}

void TMarket_Order_DocuFrm::setMoneyTitles()
{
    const QString code = str(*master(), "fstr2");
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblMoney")))
        c->setTitle(QStringLiteral("总计(") + code + u')');
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
}

void TMarket_Order_DocuFrm::PrintedItemPick()
{
    if (OptionOn(QStringLiteral("YbszCbm8"))) {
        ShowMsg(QStringLiteral("已经启用严格销售流程(报价-订单-生产-送货),不能增加印件"));
        return;
    }
    if (!requireOpen())
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    picker->CustomerId = customer;
    picker->CustomerName = str(*master(), "fstrCustomerName");
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    picker->openCustomerItems();
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    TakePrintedItem(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
}

void TMarket_Order_DocuFrm::TakePrintedItem(const QString &itemId)
{
    if (!requireOpen())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString customer = str(*master(), "fstrCustomerID");
    const QVariantMap item = sales::PrintedItemRow(con, itemId);
    if (item.isEmpty())
        return;
    const sales::CustomerTax tax = sales::ReadCustomerTax(con, customer);
    const QList<QVariantMap> variants = sales::PrintedItemVariants(con, itemId);
    const QDate made = master()->value(QStringLiteral("fdatMakeDate")).toDate();
    DataSet &d = *detail();
    if (d.isEmpty()) {
        d.append();
    }
    auto fill = [&] {
        if (!d.isEditing())
            d.edit();
        if (str(d, "fstrgrrz").isEmpty()) {
            d.setValue(QStringLiteral("fdblsl"), RoundQty(tax.rate));
            d.setValue(QStringLiteral("fstrgrrz"), tax.code);
        }
        d.setValue(QStringLiteral("FstrproductId"), itemId);
        docform::ApplyColumnMap(sales::kPrintedItemToOrderLine, item, d);
        const double price = GetCustomerPrice(customer, itemId, 0, made);
        d.setValue(QStringLiteral("fdblPrintPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), sales::PriceWithoutTax(price, num(d, "fdblsl")));
    };
    if (variants.isEmpty()) {
        fill();
        d.setValue(QStringLiteral("fstr1"), item.value(QStringLiteral("fstr1")));
        return;
    }
    const bool newOrder = master()->state() == DataSet::State::Insert;
    bool first = true;
    for (const QVariantMap &variant : variants) {
        if (!first) {
            if (newOrder && d.recNo() < d.recordCount())
                d.next();
            else
                d.append();
        }
        first = false;
        fill();
        const QString kh = variant.value(QStringLiteral("fstrcpkh")).toString().trimmed();
        const QString cm = variant.value(QStringLiteral("fstrcpcm")).toString().trimmed();
        d.setValue(QStringLiteral("fstr1"), cm.isEmpty() ? kh : kh + QStringLiteral(" / ") + cm);
        d.setValue(QStringLiteral("fstrPrintQuantity"), variant.value(QStringLiteral("fdbl1")).toDouble());
        d.post();
    }
    // The empty line the cursor stands on after the last variant goes.
    if (newOrder && d.recNo() < d.recordCount()) {
        d.next();
        if (str(d, "fstrPrintName").isEmpty())
            d.deleteRecord();
    }
}

// ---------------------------------------------------------------- lists

void TMarket_Order_DocuFrm::ShowList(int no)
{
    using sales::SalesList;
    const QString customer = master() && master()->isActive() ? str(*master(), "fstrCustomerID") : QString();
    switch (no) {
    case 1:
        sales::ShowSalesList(no, SalesList::Contacts, ListGrd, ContactEdt, this, customer, ContactEdt->text());
        break;
    case 3:
        sales::ShowSalesList(no, SalesList::Addresses, ListGrd, AddressNameEdt, this, customer, AddressNameEdt->text());
        break;
    case 5:
        sales::ShowSalesList(no, SalesList::DeliveryMethods, ListGrd, JhStyleEdt, this, customer, JhStyleEdt->text());
        break;
    case 6:
        sales::ShowSalesList(no, SalesList::Contacts, ListGrd, ConsigneeEdt, this, customer, ConsigneeEdt->text());
        break;
    case 7: {
        // Only a line with a printed item takes a tax code.
        if (detail()->isEmpty() || str(*detail(), "FstrproductId").isEmpty())
            return;
        sales::ShowSalesList(no, SalesList::OutputTaxCodes, ListGrd, DBGridEh1, this, customer, str(*detail(), "fstrgrrz"), 120);
        break;
    }
    default:
        sales::ShowSalesList(no, ListGrd, no == 2 ? static_cast<QWidget *>(SalesmanEdt) : static_cast<QWidget *>(PayTermsEdt),
                             this);
    }
}

void TMarket_Order_DocuFrm::ApplyListRow(int no)
{
    DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (!isOpenBill() && master()->state() != DataSet::State::Insert) {
        ShowMsg(kClosedMsg);
        return;
    }
    ListGrd->hide();
    DataSet &m = *master();
    if (no == 10) {
        sales::ApplyPaymentTermsRow(m, *rows);
        return;
    }
    if (no == 7) {
        // The edit state reloads the lines: the line the list was opened on is found again.
        if (m.state() == DataSet::State::Browse) {
            const QVariant line = detail()->value(QStringLiteral("fintOrder"));
            m.edit();
            detail()->locate(QStringLiteral("fintOrder"), line);
        }
        DataSet &d = *detail();
        if (!d.isEditing())
            d.edit();
        d.setValue(QStringLiteral("fstrgrrz"), rows->value(QStringLiteral("fstr1")));
        d.setValue(QStringLiteral("fdblsl"), rows->value(QStringLiteral("fdblRevenueRate")).toDouble());
        d.setValue(QStringLiteral("fdblbhsPrice"), RoundPrice(sales::PriceWithoutTax(num(d, "fdblPrintPrice"), num(d, "fdblsl"))));
        RecalcLine(false);
        return;
    }
    if (m.state() == DataSet::State::Browse)
        m.edit();
    const QVariant first = rows->field(0)->value();
    switch (no) {
    case 1:
        m.setValue(QStringLiteral("fstrCustomerContactName"), first);
        break;
    case 3:
        AddressNameEdt->setText(first.toString().trimmed());
        m.setValue(QStringLiteral("fstrCustomerAddressName"), rows->value(QStringLiteral("fstrStreet")));
        break;
    case 5:
        m.setValue(QStringLiteral("fstrJhstyle"), first);
        break;
    case 6:
        m.setValue(QStringLiteral("fstr7"), first);
        break;
    default:
        m.setValue(QStringLiteral("fstr3"), rows->value(QStringLiteral("fstrManName")));
        m.setValue(QStringLiteral("fstr4"), rows->value(QStringLiteral("fstrManCode")));
    }
}

bool TMarket_Order_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && ListGrd->isVisible())
        ListGrd->hide();
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

void TMarket_Order_DocuFrm::DeliveryMethodChanged()
{
    // Collected by the customer: nothing of the delivery, the invoice or the receivables is shown.
    const bool selfCollect = JhStyleEdt->text().trimmed() == QStringLiteral("自提");
    for (QWidget *w : TabSheet2->findChild<QWidget *>(QStringLiteral("Page2Pnl"))->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != JhStyleEdt && w != JhStyleLbl && (w != Image2 || IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"))))
            w->setVisible(!selfCollect);
}

void TMarket_Order_DocuFrm::updateCardPictures()
{
    const bool has = master() && master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerID").isEmpty();
    Image1->setVisible(has);
    Image3->setVisible(has);
}

// ---------------------------------------------------------------- content editor

void TMarket_Order_DocuFrm::OpenContent()
{
    if (!master() || !master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    DataSet &m = *master();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QVariant line = detail()->value(QStringLiteral("fintOrder"));
    // A new order is stored first so that its content is kept under its number; so is an order
    // holding quotation content staged since its last save, whose binding would otherwise replace
    // at the next save the rows edited here.
    QList<QPair<QString, QString>> sources;
    const DataSet &d0 = *detail();
    for (int r = 0; r < d0.recordCount(); ++r) {
        const QString q = d0.valueAt(r, d0.fieldIndex(QStringLiteral("fstr3"))).toString().trimmed();
        if (!q.isEmpty())
            sources << qMakePair(q, QString::number(d0.valueAt(r, d0.fieldIndex(QStringLiteral("fdbl4"))).toDouble(), 'f', 0));
    }
    const bool isNew = m.state() == DataSet::State::Insert;
    if (isNew || (m.isEditing() && sales::HasStagedQuotationContent(con, LoginUserId, sources))) {
        try {
            if (!m.post() || m.isEditing())
                return;
        } catch (const db::Abort &) {
            return;
        }
        m.edit();
        if (isNew)
            detail()->first();
        else
            detail()->locate(QStringLiteral("fintOrder"), line);
    }
    const bool open = isOpenBill();
    if (open && m.state() == DataSet::State::Browse) {
        // The edit state reloads the lines: the line the button was pressed on is found again.
        const QVariant order = detail()->value(QStringLiteral("fintOrder"));
        m.edit();
        detail()->locate(QStringLiteral("fintOrder"), order);
    }
    static QPointer<TMarket_OrderContent_DocuFrm> editor;
    if (!editor)
        editor = new TMarket_OrderContent_DocuFrm();
    DataSet &d = *detail();
    editor->OrderBillNo = str(m, "YWD");
    editor->OrderLineNo = QString::number(d.value(QStringLiteral("fintOrder")).toInt());
    editor->LineQuantity = num(d, "fstrPrintQuantity");
    editor->OrderOpen = open;
    if (editor->LineQuantity == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("数量")));
        return;
    }
    if (ShowFormModal(editor) != QDialog::Accepted || !editor)
        return;
    const QString summary = sales::OrderContentSummary(con, {editor->OrderBillNo, editor->OrderLineNo}, editor->ListedParts());
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstr2"), summary);
    d.post();
    LineContentEdt->setText(summary);
}

// ---------------------------------------------------------------- look-ups

void TMarket_Order_DocuFrm::LookUpQuotation()
{
    if (!master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    const QString quotation = str(*detail(), "fstr3");
    if (quotation.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的报价单"));
        return;
    }
    if (TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(QStringLiteral("TMarket_Quotation_DocuFrm"))) {
        w->OpenBill(quotation);
        DialogService::current().execModal(w);
    }
}

void TMarket_Order_DocuFrm::LookDown(const QString &windowClass)
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    const bool ticket = windowClass == kTicketClass;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = str(*master(), "YWD");
    const QString target = ticket ? sales::FirstTicketOfOrder(con, no) : sales::FirstDeliveryOfOrder(con, no);
    if (target.isEmpty()) {
        ShowMsg(ticket ? QStringLiteral("没有相对应的工艺单") : QStringLiteral("没有相对应的送货单"));
        return;
    }
    if (TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(windowClass)) {
        w->OpenBill(target);
        DialogService::current().execModal(w);
    }
}

void TMarket_Order_DocuFrm::FillReceivables()
{
    if (master() && master()->isActive() && !master()->isEmpty())
        sales::FillReceivableBoxes(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"), YskEdt, DqysEdt);
}

// ---------------------------------------------------------------- save

void TMarket_Order_DocuFrm::onSaveChecks(DataSet &ds)
{
    if (str(ds, "fstrCustomerID").isEmpty() || str(ds, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CustomerNameEdt->setFocus();
        db::abort();
    }
    if (str(ds, "fstr3").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("销售员")));
        db::abort();
    }
    if (str(ds, "fstrFkModeid").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("付款条件")));
        db::abort();
    }
    if (ds.value(QStringLiteral("fdatJhDate")).isNull()) {
        ShowMsg(QStringLiteral("交货日期不能为空"));
        JhDateEdt->setFocus();
        db::abort();
    }
    detail()->first();
    DBGridEh1->invalidateFooters();
    sales::WriteSaveTotals(ds, DBGridEh1->footerSum(QStringLiteral("fdblMoney")),
                           DBGridEh1->footerSum(QStringLiteral("fdblslMoney")), rate());
    m_loadedVersion = ds.value(QStringLiteral("fintVersion")).toInt();
    ds.setValue(QStringLiteral("fintVersion"), m_loadedVersion + 1);
}

// Inside the save's transaction, after the lines and before the header row: the stored order
// must still be open and as loaded, then the staged content is bound to it.
void TMarket_Order_DocuFrm::checkStoredOrderInSave()
{
    DataSet &m = *master();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = str(m, "YWD");
    if (m.state() == DataSet::State::Edit)
        sales::CheckStoredBillInSave(con, QStringLiteral("OperationMaster"), QStringLiteral("YWD"), QStringLiteral("fstr5"), no,
                                     m_loadedVersion);
    const DataSet &d = *detail();
    const QString firstQuote = d.isEmpty() ? QString() : d.valueAt(0, d.fieldIndex(QStringLiteral("fstr3"))).toString().trimmed();
    sales::BindQuotationContent(con, firstQuote, no, LoginUserId);
}

void TMarket_Order_DocuFrm::onSaved(DataSet &)
{
    setMoneyTitles();
}

// ---------------------------------------------------------------- audit and delete

void TMarket_Order_DocuFrm::onBeforeAudit(bool unaudit)
{
    m_unauditing = unaudit;
}

void TMarket_Order_DocuFrm::afterAudit()
{
    const bool was = m_unauditing;
    m_unauditing = false;
    if (!was || !isOpenBill())
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    DataSet &d = *detail();
    for (int i = 0; i < 3; ++i) {
        d.last();
        d.append();
        d.post();
    }
    d.first();
}

void TMarket_Order_DocuFrm::DeleteOrder()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    const QString no = str(*master(), "YWD");
    // Without the job-ticket tables no ticket can have been made from the order.
    if (RelationExists(*MasterDetailDataSet1->Connection, QStringLiteral("WorkBillProduct"))
        && !GetFollowUpWarning(QStringLiteral("YWD"), no, QStringLiteral("GZD")).isEmpty()) {
        ShowMsg(QStringLiteral("已被工单调用,不好删除"));
        return;
    }
    DelBillActExecute();
}

// ---------------------------------------------------------------- pushes

void TMarket_Order_DocuFrm::PushToTicket(bool allLines)
{
    if (!master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const DataSet &m = *master();
    const QString no = str(m, "YWD");
    const sales::CreditResult credit = sales::CheckCustomerCredit(con, str(m, "fstrCustomerID"), LoginDate);
    if (!credit.accepted) {
        ShowMsg(credit.message);
        return;
    }
    const QString warning = RelationExists(con, QStringLiteral("WorkBillProduct"))
                                ? GetFollowUpWarning(QStringLiteral("YWD"), no, QStringLiteral("GZD"))
                                : QString();
    if (!warning.isEmpty()) {
        if (OptionOn(QStringLiteral("YbszCbm41"))) {
            ShowMsg(QStringLiteral("此单已经开生产单，请下查工艺单"));
            return;
        }
        if (!AskYesNo(warning))
            return;
    }
    TVazozodarir_OperationDocuFrm *ticket = RegisteredDocumentWindow(kTicketClass);
    if (!ticket)
        return;
    QList<int> rows;
    const DataSet &d = *detail();
    if (allLines) {
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex(QStringLiteral("fstrPrintName"))).toString().trimmed().isEmpty())
                rows << r;
    } else {
        rows << d.recNo() - 1;
    }
    const QString customerName = sales::CustomerNameOnTicket(con, str(m, "fstrCustomerID"), str(m, "fstrCustomerName"));
    // The copied content and the ticket stand or fall with the ticket's first save.
    std::optional<db::Transaction> tx(std::in_place, con);
    DataSet &tm = *ticket->master();
    sales::FillTicketFromOrder(con, m, d, rows, customerName, OptionOn(QStringLiteral("YbszCbm41")), tm, *ticket->detail());
    bool saved = false;
    try {
        saved = tm.post() && !tm.isEditing();
    } catch (const db::Abort &) {
        saved = false;
    }
    if (!saved) {
        // A refused first save leaves neither the ticket nor its copied content behind.
        tx.reset();
        if (tm.isEditing())
            tm.cancel();
        return;
    }
    tx->commit();
    DialogService::current().execModal(ticket);
}

void TMarket_Order_DocuFrm::PushToDelivery()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    const DataSet &m = *master();
    const QString no = str(m, "YWD");
    db::Connection &con = *MasterDetailDataSet1->Connection;
    if (RelationExists(con, QStringLiteral("Sale_Ckd_View"))) {
        const QString warning = GetFollowUpWarning(QStringLiteral("YWD"), no, QStringLiteral("CKD"));
        if (!warning.isEmpty() && !AskYesNo(warning))
            return;
    }
    if (OptionOn(QStringLiteral("YbszCbm22"))
        && HasOverdueDeliveries(str(m, "fstrCustomerID"), Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return;
    }
    TVazozodarir_OperationDocuFrm *note = RegisteredDocumentWindow(kDeliveryClass);
    if (!note)
        return;
    sales::FillDeliveryFromOrder(m, *detail(), *note->master(), *note->detail());
    note->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(note);
}

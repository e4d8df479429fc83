/*
 * Runs the sales order window: it builds the header, the line grid and the menus, keeps line
 * figures and totals in step with the typing, and pushes the order on to job tickets and delivery
 * notes. The constructor builds the controls; onFormCreate binds them to the data and adds its
 * hooks to those already set. Typed figures go from LineTyped through RecalcLine to UpdateTotals.
 * A save runs onSaveChecks first, which remembers the loaded version in m_loadedVersion, and then
 * checkStoredOrderInSave, which uses it. An un-audit is remembered in m_unauditing until
 * afterAudit reopens the order.
 */
#include "sales/Market_Order_DocuUnt.h"
#include "core/BillNavigation.h"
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
// These class names are the keys under which the target windows are registered. The menu items'
// visibility, the look-ups and the pushes all go by them, so the texts must match the
// registration.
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
        // A line without an item is posted without a price look-up, which lets the blank lines of
        // a new order through. The list price goes to fdblhsPrice, not to fdblPrintPrice, so it
        // does not overwrite the price typed on the line.
        const QString product = str(d, "FstrproductId");
        if (product.isEmpty() || !master()->isActive() || master()->isEmpty())
            return;
        d.setValue(QStringLiteral("fdblhsPrice"),
                   GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fstrPrintQuantity"),
                                    master()->value(QStringLiteral("fdatMakeDate")).toDate()));
    };
    // Without a common connection the window gets its controls, but FormCreate is not run from
    // here.
    if (CommonConnection())
        FormCreate();
}

void TMarket_Order_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // Read here for the first tag of the payment terms; onFormShow reads the option again, so a
    // change takes effect at the next showing.
    const bool payTermsTyped = OptionOn(QStringLiteral("YbszCbm34"));
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption        control             field                      row col span kind            tag
        {"客户",           "CustomerIdEdt",    "fstrCustomerID",           0, 0, 1, Kind::Text,      Tag::WhileOpen, "CustomerBtn", "选择客户"},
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
        {"交货时间",       "JhDateEdt",        "fdatJhDate",               3, 1, 1, Kind::Date,      Tag::WhileOpen},
        {"销售人员",       "SalesmanEdt",      "fstr3",                    3, 2, 1, Kind::List,      Tag::WhileOpen},
        {"付款条款",       "PayTermsEdt",      "fstrFkModeid",             4, 0, 1, Kind::DropDown,  payTermsTyped ? Tag::WhileOpen : Tag::Never},
        {"备注",           "MemoEdt",          "fstrMemo",                 4, 1, 2, Kind::Text,      Tag::Always},
    });
    // The names must match the control column of the table above, and date entries are fetched
    // with date() instead of edit(). In that table an entry without a caption shares the cell of
    // the entry before it, as the rate does with the currency at row 2, column 1.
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
    JhDateEdt = h.date("JhDateEdt");
    JhDateEdt->setWithHour(true);
    SalesmanEdt = h.edit("SalesmanEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    MemoEdt = h.edit("MemoEdt");
    // The totals line under the grid.
    TaxEdt = docfields::fieldEdit(TabSheet1, "TaxEdt", "fdbl5", 1);
    TotalEdt = docfields::fieldEdit(TabSheet1, "TotalEdt", "fdblWbMoney", 0);
    // The total is not typed: UpdateTotals passes the sums of the lines to the header while the
    // user works, and onSaveChecks does so again at the save.
    TotalEdt->setCanInput(false);
    QWidget *header = h.panel;

    // The cast needs the first page to have a vertical box layout already. Position 0 puts the
    // header above what the page holds, and the totals line added later goes below it.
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
    // Both buttons start hidden. updateCardPictures is connected to the customer code here and to
    // the master's record and state changes in onFormCreate.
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

    // One grid serves the drop-down lists of this window. ShowList is given the number of the list
    // to open, and a pressed row is handed to ApplyListRow with the number held in the grid's
    // listNo property.
    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    docform::TakeTypedCode(CustomerIdEdt, docform::CustomerCode([this](const QString &code) { return TakeCustomer(code); }));
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(PayTermsEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(10); });
    connect(ContactEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(AddressNameEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(3); });
    connect(JhStyleEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(5); });
    connect(ConsigneeEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(6); });
    // textChanged also fires when the text is set by the program, so this and the next connection
    // react to a loaded record as well as to typing.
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
    // Column 0 is the row number column just added. A column put in front of it would receive the
    // footer kind instead, and the "合计" caption would lose it.
    g->column(0)->setFooterKind(widgets::FooterKind::Text);
    // The item's code and the customer's order number are shown by default (whether a line's
    // item is coded is read from the grid); the column settings may still hide them.
    add("FstrproductId", "印件编号", 90, 2, true);
    widgets::GridColumn *name = add("fstrPrintName", "印件名称 ", 150, 1, true);
    // One button description, with F2 as its key, serves both the item name and the summary
    // column; the click handler tells them apart by field name.
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    name->addEditButton(plus);
    add("fstrPrintStyle", "规格", 80, 1, true);
    add("fstr1", "客户订单号", 90, 1, false);
    add("fstrPrintQuantity", "数量", 70, 1, false)->setFormatMarker(widgets::FormatMarker::Quantity);
    add("fstrPrintUnit", "单位", 40, 1, true);
    // Hidden and read-only as designed, but LineTyped handles this field too, for a grid whose
    // column settings open it.
    widgets::GridColumn *noTax = add("fdblbhsPrice", "不含税价", 70, 0, true);
    noTax->setFormatMarker(widgets::FormatMarker::Price);
    noTax->setVisible(false);
    add("fdblPrintPrice", "含税价", 70, 1, false)->setFormatMarker(widgets::FormatMarker::Price);
    add("fstrgrrz", "税收代码", 70, 1, true)->addEditButton(widgets::EditButton{});
    // onSaveChecks reads the footer sums of this column and of the tax column for the stored
    // totals, so the two Sum footers are more than display.
    widgets::GridColumn *money = add("fdblMoney", "总计", 90, 1, false);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *tax = add("fdblslMoney", "税额", 80, 3, true);
    tax->setFormatMarker(widgets::FormatMarker::Money);
    tax->setFooterKind(widgets::FooterKind::Sum);
    tax->setVisible(false);
    add("fstr2", "材料与工艺", 160, 2, true)->addEditButton(plus);
    add("fstrdz", "备注", 100, 1, false);
    // The printed item's name, size and unit and the tax code stay read-only until the user's own
    // column settings open them. "数量" and "含税价" are typed on the shipped grid: an order written
    // by hand for an item without variants has no other way to its quantity and price.
    KeepDesignedReadOnly(*g);
    // Quantity, Tab, price: Tab goes on to the next cell that takes a figure, past the unit.
    g->setTabToEditableCells(true);
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        // The button is resolved through the column's field name, not a fixed position, so it
        // keeps its meaning when columns are moved. The comparison ignores case because the field
        // names here are spelled in mixed ways.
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
    // Connected to the editor's text and not to the stored value, so the other figures follow
    // while the user is still typing.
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
    // Also run once now, so the items are right before the menu is first opened; onFormShow
    // repeats it at each showing.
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
    // The second position is read after the first insert. A menu of A, B becomes N2, A, B;
    // position 1 is then A, and N3 goes in front of it, giving N2, N3, A, B. On an empty menu
    // value() gives null, and insertAction then appends.
    FunPop->insertAction(FunPop->actions().value(0), N2);
    FunPop->insertAction(FunPop->actions().value(1), N3);
    WireDrill(N2, FunPop, QStringLiteral("TMarket_Quotation_DocuFrm"), [this] { LookUpQuotation(); });
    WireDrill(N4, down, kTicketClass, [this] { LookDown(kTicketClass); });
    WireDrill(N5, down, kDeliveryClass, [this] { LookDown(kDeliveryClass); });
    // The copy-from button counts as empty unless at least one item is both visible and enabled,
    // so a menu with only hidden items does not keep it on.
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
    // An action that the main window does not have counts as permission; the right is missing only
    // when the action exists and is disabled. The delivery right below follows the same rule.
    const bool ticketRight = !MainAction(QStringLiteral("Scgl_Reg_PrintPressAct"))
                             || MainActionEnabled(QStringLiteral("Scgl_Reg_PrintPressAct"));
    const bool deliveryRight = !MainAction(QStringLiteral("Sale_Reg_SaleOwAct"))
                               || MainActionEnabled(QStringLiteral("Sale_Reg_SaleOwAct"));
    N_Manu_Printing_DocuFrm->setVisible(ticket && ticketRight);
    // The single-line item is shown whenever the ticket window is installed, even when the right
    // hides the whole push; the enabling below then governs it.
    N1->setVisible(ticket);
    N_Market_DeliverGoods_DocuFrm->setVisible(delivery && deliveryRight && OptionOn(QStringLiteral("YbszCbm11")));
    // The single-line push is governed by the ticket's add right as the whole push is.
    N1->setEnabled(N_Manu_Printing_DocuFrm->isEnabled());
}

void TMarket_Order_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    // Edits without a field name, such as the address name lists, stay unbound. This has to wait
    // until the master data set exists, which is why it is not done where the edits are built.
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
    // Chained in the same way. The bill number is read from the record before the delete removes
    // it.
    md->MasterBeforeDelete = [this, beforeDelete](DataSet &ds) {
        if (beforeDelete)
            beforeDelete(ds);
        sales::DeleteOrderContent(*MasterDetailDataSet1->Connection, str(ds, "YWD"));
    };
    md->setBetweenLinesAndMasterHook([this] { checkStoredOrderInSave(); });
    // This cuts the existing connections from the action to this window, so DeleteOrder takes
    // their place. Left connected, the earlier handler would run as well and one click would start
    // two deletes. The audit action below is rewired for the same reason.
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    connect(DelBillAct, &QAction::triggered, this, [this] { DeleteOrder(); });
    // The audit command: an un-audit reopens the order for change and asks first, as the job
    // ticket's does; the order then follows it (afterAudit).
    disconnect(CheckAct, &QAction::triggered, this, nullptr);
    connect(CheckAct, &QAction::triggered, this, [this] {
        if (!UnauditConfirmed())
            return;
        // afterAudit has to come second: it asks whether the order is open now, which is settled
        // only once the audit command has run.
        CheckActExecute();
        afterAudit();
    });
    // Shows the current line's summary in full under the grid, where the column may be too narrow
    // for it. It is cleared when there is no line.
    connect(detail(), &DataSet::currentChanged, this, [this] {
        LineContentEdt->setText(detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "fstr2") : QString());
    });
    // The receivable figures are filled when the second page is shown, so an order opened and
    // closed on its first page does not wait for them.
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
    // The window can be shown again, so a list left open and the receivable figures of the
    // customer shown before are cleared first.
    ListGrd->hide();
    Image2->setVisible(IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm")));
    YskEdt->clear();
    DqysEdt->clear();
    // The payment terms are typed only when the option allows changing them on the order.
    PayTermsEdt->setTag(OptionOn(QStringLiteral("YbszCbm34")) ? 0 : 1);
    ApplyBillState(stateText());
    // A one-time request from whoever opened the window. It is cleared before the append, so the
    // next showing does not start another new order.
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
    // Each line is appended and posted in turn, so the insert and before-post hooks run for blank
    // lines too. Returning to the first line lets the user start typing at the top.
    DataSet &d = *detail();
    for (int i = 0; i < count; ++i) {
        d.append();
        d.post();
    }
    d.first();
}

void TMarket_Order_DocuFrm::onNewBill(DataSet &ds)
{
    // Flags and figures start at 0 instead of null.
    for (const char *flag : {"fbitManager", "fbitPrint", "fbitIsCg"})
        ds.setValue(QLatin1String(flag), 0);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5"})
        ds.setValue(QLatin1String(f), 0.0);
    // onSaveChecks adds 1 before the write, so a new order is stored with version 1.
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
    // The figures are worked out on a copy and written back only when the calculation succeeds. On
    // an OrderFigureError the user sees the message, and the line's other figures and the totals
    // stay as they were. fromMoney tells which figure is given: the line total, or else the price.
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
    // This runs while the current line is still being edited, so a sum over the posted lines alone
    // would miss the figure just typed.
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("fdblMoney"), QStringLiteral("fdblslMoney"));
    sales::WriteTypedTotals(*master(), sums.money, sums.tax);
}

void TMarket_Order_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    // The header totals were already changed while the user typed, so when the line goes back to
    // its old values they have to be summed again. Other grids do not feed these totals.
    if (&grid == DBGridEh1)
        UpdateTotals();
}

void TMarket_Order_DocuFrm::LineTyped(int column, const QString &text)
{
    // Typing counts on a new order or an open one; on a closed order nothing is recalculated.
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    // Upper case makes the comparison independent of how the column spells its field. Text typed
    // in columns outside the four figures below changes no other field here.
    const QString field = col->fieldName().toUpper();
    static const QStringList figures{QStringLiteral("FSTRPRINTQUANTITY"), QStringLiteral("FDBLMONEY"),
                                     QStringLiteral("FDBLBHSPRICE"), QStringLiteral("FDBLPRINTPRICE")};
    if (!figures.contains(field))
        return;
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    // Text that is not a number, as may happen halfway through typing, leaves the figures as they
    // are.
    if (!typed.isNumber())
        return;
    // The rate is held in percent: 13 gives a factor of 1.13.
    const double taxFactor = num(d, "fdblsl") / 100 + 1;
    if (field == QLatin1String("FSTRPRINTQUANTITY")) {
        d.setValue(QStringLiteral("fstrPrintQuantity"), RoundQty(typed.value));
        RecalcLine(false);
    } else if (field == QLatin1String("FDBLMONEY")) {
        d.setValue(QStringLiteral("fdblMoney"), RoundQty(typed.value));
        // Here the total is the given figure, so the recalculation starts from the money and not
        // from the price.
        RecalcLine(true);
    } else if (field == QLatin1String("FDBLBHSPRICE")) {
        // The price typed without tax is kept as typed, and the price with tax is derived from it
        // and rounded. At a rate of 13, typing 100 gives 1.13 * 100 = 113. Both prices must be set
        // before RecalcLine reads the line.
        d.setValue(QStringLiteral("fdblbhsPrice"), typed.value);
        d.setValue(QStringLiteral("fdblPrintPrice"), RoundPrice(taxFactor * typed.value));
        RecalcLine(false);
    } else {
        // The other direction: the price with tax is rounded first, and the price without tax is
        // taken from the rounded value, so the two stored prices belong together.
        const double price = RoundPrice(typed.value);
        d.setValue(QStringLiteral("fdblPrintPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), sales::PriceWithoutTax(price, num(d, "fdblsl")));
        RecalcLine(false);
    }
}

void TMarket_Order_DocuFrm::lineAreaEntered()
{
    // A reminder while the order is being edited, not a block: the lines can still be entered. A
    // missing customer moves the focus back to the header, while a rate of 0, taken as no currency
    // chosen, only shows a message.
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
    // A new order passes without a look at its state. After a true result the master is no longer
    // in browse state, so the caller can write header fields at once.
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

void TMarket_Order_DocuFrm::onSaveChecks(DataSet &ds)
{
    // Each failed check shows its message and aborts the save, so the totals and the version below
    // are touched only when customer, salesman, payment terms and delivery date are all present.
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
    // The footers are marked out of date before their sums are read, so the stored totals come
    // from the lines as they are now and not from an earlier sum.
    DBGridEh1->invalidateFooters();
    sales::WriteSaveTotals(ds, DBGridEh1->footerSum(QStringLiteral("fdblMoney")),
                           DBGridEh1->footerSum(QStringLiteral("fdblslMoney")), rate());
    // The version found in the record is remembered before it is raised. An order loaded at
    // version 3 is written as 4, while checkStoredOrderInSave looks for 3 in the stored row; a
    // save by another user in between would have changed it.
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
    // A new order has no stored row to compare, so only a changed one is checked. The check comes
    // before the binding, so an order that is refused takes no staged content.
    if (m.state() == DataSet::State::Edit)
        sales::CheckStoredBillInSave(con, QStringLiteral("OperationMaster"), QStringLiteral("YWD"), QStringLiteral("fstr5"), no,
                                     m_loadedVersion);
    const DataSet &d = *detail();
    // The quotation number is taken from the first line alone, and read by index so that the
    // current line does not move. Without lines it is empty, and the binding is still called.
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
    // Kept for afterAudit, which runs once the command is over and has no other record of the
    // direction it took.
    m_unauditing = unaudit;
}

void TMarket_Order_DocuFrm::afterAudit()
{
    // The flag is copied and cleared at once, so an early return cannot leave it set for the next
    // audit.
    const bool was = m_unauditing;
    m_unauditing = false;
    // An un-audit that was refused leaves the order closed, and then nothing is reopened here.
    if (!was || !isOpenBill())
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    DataSet &d = *detail();
    // Three blank lines are added after the last one to give room for additions to the reopened
    // order, and the cursor then returns to the top.
    for (int i = 0; i < 3; ++i) {
        d.last();
        d.append();
        d.post();
    }
    d.first();
}

void TMarket_Order_DocuFrm::DeleteOrder()
{
    // The delete itself also removes the order's parts and process rows, through the
    // MasterBeforeDelete hook set in onFormCreate.
    if (!master()->isActive() || master()->isEmpty())
        return;
    // A ticket, delivery note or return naming the order is refused by the document base's rules.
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
    // The credit check and the questions that follow come before the ticket window is filled, so a
    // refusal or a "no" here leaves nothing to undo.
    const sales::CreditResult credit = sales::CheckCustomerCredit(con, str(m, "fstrCustomerID"), LoginDate);
    if (!credit.accepted) {
        ShowMsg(credit.message);
        return;
    }
    // Where the ticket table does not exist there is nothing to warn about, and asking would query
    // a missing relation. A non-empty text means that the order already has follow-up tickets.
    const QString warning = RelationExists(con, QStringLiteral("WorkBillProduct"))
                                ? GetFollowUpWarning(QStringLiteral("YWD"), no, QStringLiteral("GZD"))
                                : QString();
    if (!warning.isEmpty()) {
        // With this option on, an order that already has a ticket is refused outright; with it off
        // the user may confirm and make another.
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
    // Holds zero-based record positions, as valueAt expects them, not the line numbers in
    // fintOrder.
    QList<int> rows;
    const DataSet &d = *detail();
    if (allLines) {
        // A line closed by hand for production is left out, as the registers count it produced.
        const QSet<int> closed = sales::ClosedOrderLines(con, no, QStringLiteral("YWD1"));
        // Lines without an item name are skipped, such as the unused ones of the six blank lines a
        // new order starts with. The closed lines are matched by fintOrder, not by position.
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex(QStringLiteral("fstrPrintName"))).toString().trimmed().isEmpty()
                && !closed.contains(d.valueAt(r, d.fieldIndex(QStringLiteral("fintOrder"))).toInt()))
                rows << r;
    } else {
        // recNo counts from 1: with the third line current it gives 3, and the position is 2.
        rows << d.recNo() - 1;
    }
    const QString customerName = sales::CustomerNameOnTicket(con, str(m, "fstrCustomerID"), str(m, "fstrCustomerName"));
    // The copied content and the ticket stand or fall with the ticket's first save.
    std::optional<db::Transaction> tx(std::in_place, con);
    DataSet &tm = *ticket->master();
    sales::FillTicketFromOrder(con, m, d, rows, customerName, OptionOn(QStringLiteral("YbszCbm41")), tm, *ticket->detail());
    bool saved = false;
    try {
        // Saved means that post reported success and the ticket has left its editing state. A
        // db::Abort is a refusal and is handled below; another exception passes on, and the
        // transaction is then destroyed without a commit.
        saved = tm.post() && !tm.isEditing();
    } catch (const db::Abort &) {
        saved = false;
    }
    if (!saved) {
        // A refused first save leaves neither the ticket nor its copied content behind.
        tx.reset();
        // The ticket window's data set still holds the filled record after the transaction is
        // gone, so it is cancelled as well.
        if (tm.isEditing())
            tm.cancel();
        return;
    }
    // The commit has to come before the modal window opens. Otherwise the transaction and its
    // locks would stay open for as long as the user works on the ticket.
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
    // The same guard as for tickets, here on the delivery view. An existing delivery only leads to
    // a question; no option turns it into a refusal.
    if (RelationExists(con, QStringLiteral("Sale_Ckd_View"))) {
        const QString warning = GetFollowUpWarning(QStringLiteral("YWD"), no, QStringLiteral("CKD"));
        if (!warning.isEmpty() && !AskYesNo(warning))
            return;
    }
    // The first option switches the check on and the second gives the age in days, which also goes
    // into the message: a value of 30 reads "送货时间为30天以前".
    if (OptionOn(QStringLiteral("YbszCbm22"))
        && HasOverdueDeliveries(str(m, "fstrCustomerID"), Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return;
    }
    TVazozodarir_OperationDocuFrm *note = RegisteredDocumentWindow(kDeliveryClass);
    if (!note)
        return;
    // Unlike the ticket, the note is not posted here, so no transaction is opened; it is shown
    // filled in and the user decides whether to save it. The closed lines are asked for with "YWD"
    // here and with "YWD1" for tickets, because a line is closed for delivery and for production
    // separately.
    sales::FillDeliveryFromOrder(m, *detail(), sales::ClosedOrderLines(con, no, QStringLiteral("YWD")), *note->master(),
                                 *note->detail());
    // The small offset keeps the edge of the order visible behind the note.
    note->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(note);
}

/*
 * Runs the sales invoice window. The constructor builds the header, line grid, totals, second page
 * and menus, and onFormCreate then binds the editors to the master data set and hooks into its
 * events. What the clerk picks or types passes a check that the bill may be changed, is written to
 * the master or the current line, and then the line amounts and totals are refigured in that
 * order. Saving goes through SaveInvoice: an ordinary bill is checked and recomputed in
 * onSaveChecks and its billing units are written along with it, while an audited one stores just
 * its invoice number.
 */
#include "sales/Market_Invoice_DocuUnt.h"
#include "core/DocumentDescription.h"
#include "core/DocumentFields.h"
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "sales/SalesDocumentPicks.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "sales/Market_Order_Rules.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Market_Invoice_BillingUnits.h"
#include "sales/Market_CustomerPrice.h"
#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;
using invoice::InvoiceLine;
using invoice::InvoiceTotals;

namespace {
const QString kOpen = QStringLiteral("未定");
// Shown when a change is refused because the bill is neither new nor open.
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
// These class names are the keys under which the windows are looked up, for both the drill
// commands and the visibility tests, so they must match the registered names exactly.
const QString kReceiptClass = QStringLiteral("TFinan_Gathering_DocuFrm");
const QString kDeliveryClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");
// Marks the opening balance in two places: as a product number it exempts the line from contract
// pricing, and as a source number it tells DrillUp that no delivery note stands behind the line.
const QString kOpeningItem = QStringLiteral("QCQP");

using docfields::named;
using docfields::num;
using docfields::str;

} // namespace

// The widgets are built whether or not there is a connection; FormCreate is called from here only
// when there is one. Describe comes before the build steps, and buildHeader must run before
// anything uses the editors or m_units.
TMarket_Invoice_DocuFrm::TMarket_Invoice_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    docform::Describe(this, {"Market_Invoice_DocuFrm", "销售发票", 842, 546, "SSD", "SaleBillMaster", "",
                             invoice::LineTableDeclaration(), "fstr3", "fstrCustomerName"});
    auto *md = MasterDetailDataSet1;
    buildHeader();
    buildColumns();
    buildMenus();
    // Every line post fetches the customer's contract price (stored only).
    md->DetailBeforePost = [this](DataSet &d) {
        // Blank lines, such as the six a new bill starts with, have no product to price, and the
        // opening balance is no product at all. Without a current master row there is no customer
        // or date to ask for.
        const QString product = str(d, "fstrProductID");
        if (product.isEmpty() || product == kOpeningItem || !master()->isActive() || master()->isEmpty())
            return;
        // The price depends on customer, product, quantity and bill date, so a changed quantity is
        // priced afresh at the next post. The value is set on the record while it is still being
        // posted, so it is stored with the rest of the line.
        d.setValue(QStringLiteral("fdblhsPrice"),
                   GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fdblProductQuantity"),
                                    master()->value(QStringLiteral("fdatMakeDate")).toDate()));
    };
    if (CommonConnection())
        FormCreate();
}

// Each block of editors is declared as a table and the controls are then fetched by name. A name
// in a table and the name in its lookup below must stay the same, and a changed field name must
// also be followed in HeaderTyped.
void TMarket_Invoice_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The rate has no caption and shares row 3, column 1 with the currency, so the two stand
    // together. The invoice number is the one field tagged Always, which goes with SaveInvoice
    // storing it even on an audited bill.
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
    // The cell is expected to hold a box layout to which the button can be added; with any other
    // kind of layout the cast gives null and the button is not placed there.
    if (auto *cell = qobject_cast<QBoxLayout *>(h.grid->itemAtPosition(0, 1)->layout()))
        cell->addWidget(Image1);
    // The page must already have a vertical box layout, as the cast does not check it. The header
    // goes in at index 0, above what is there, and the totals are appended at the end, below it.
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
    // The "%" before the amount belongs to the rate: the amount is named for the clerk.
    DiscountEdt->setAccessibleName(QStringLiteral("折扣额"));
    TaxEdt = f.edit("TaxEdt");
    TotalEdt = f.edit("TotalEdt");
    DiscountRateEdt->setFixedWidth(50);
    f.grid->setContentsMargins(4, 2, 4, 2);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(f.panel);
    sheet1->addLayout(footer);
    // The three totals a clerk may type are handled at each key, so the other figures follow while
    // typing and not only when the editor is left.
    for (auto [e, field] : std::initializer_list<std::pair<widgets::DbEdit *, const char *>>{
             {DiscountRateEdt, "fdbl3"}, {DiscountEdt, "fdbl4"}, {TotalEdt, "fdblWbMoney"}}) {
        // The lambda outlives the loop, and structured bindings cannot be captured before C++20,
        // so the field name and the editor are copied into plain variables first.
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
    // This installs the layout on the second page, which must not have one yet: Qt refuses a
    // second layout on the same widget.
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(p.panel);
    // Row 3 is the first free row under the three fields at rows 0 to 2. The pointers copied below
    // refer to the same objects that m_units uses, not to separate ones.
    m_units = new InvoiceBillingUnits(p.panel, p.grid, 3, this);
    KpQry = m_units->KpQry;
    DBGridEh8 = m_units->DBGridEh8;
    PopupMenu2 = m_units->PopupMenu2;
    KpAddItm = m_units->KpAddItm;
    KpDelItm = m_units->KpDelItm;
    // The units object only asks; the form decides, because adding or deleting needs the check
    // that the bill is open and must put the master into edit.
    connect(m_units, &InvoiceBillingUnits::addRequested, this, [this] { AddBillingUnit(); });
    connect(m_units, &InvoiceBillingUnits::deleteRequested, this, [this] { DeleteBillingUnit(); });

    // One drop-down grid serves the contacts, the salesmen and the tax codes; the list number it
    // was opened with tells ApplyListRow where the chosen row goes.
    ListGrd = docform::MakeDropDownGrid(this, "ListGrd", [this](int listNo) { ApplyListRow(listNo); });

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    // A typed customer number ends in the same TakeCustomer as the picker, so both ways fill the
    // same fields and run the same checks.
    docform::TakeTypedCode(CustomerIdEdt, docform::CustomerCode([this](const QString &code) { return TakeCustomer(code); }));
    connect(SalesmanBtn, &QToolButton::clicked, this, [this] { SalesmanPick(); });
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(ContactEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(Image1, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    connect(Image4, &QToolButton::clicked, this, [this] {
        // The button is always there, so the window it opens is looked up at the click and the
        // clerk is told when it is not installed.
        if (!IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"))) {
            ShowMsg(QStringLiteral("未清应收款列表尚未提供"));
            return;
        }
        sales::OpenDueReceivables(str(*master(), "fstrCustomerID"));
    });
}

// Declares the line columns and connects the grid's events. The handlers recognise a column by its
// field name and not by its position, so columns may be moved without breaking them, but renaming
// a field here means changing the handlers too.
void TMarket_Invoice_DocuFrm::buildColumns()
{
    using docform::Figure;
    auto *g = DBGridEh1;
    docform::AddLineColumns(g, {
        // field               title         width tag read-only figure            flags                key
        {"fintOrder",           "#",          30,   2, true},
        {"fstrProductID",       "印件编号",   90,   2, true},
        {"fstrProductName",     "印件名称",   150,  1, true,  Figure::Text,     docform::KeyPick, Qt::Key_F2},
        {"fstrProductStyle",    "规格",       80,   1, true},
        {"fstrProductBatch",    "客户订单号", 90,   1, false},
        {"fstr4",               "自定义项",   70,   1, false},
        {"fdblProductQuantity", "数量",       70,   1, true,  Figure::Quantity},
        {"fstrproductUnit",     "单位",       40,   1, true},
        // hidden unless the user's column settings show it
        {"fdblbhsPrice",        "不含税价",   80,   0, true},
        {"fdblProductPrice",    "含税价",     70,   1, true,  Figure::Price,    docform::KeyPick, Qt::Key_F3},
        {"fdbl3",               "不含税总计", 90,   2, true,  Figure::Money},
        {"fstrgrrz",            "税收代码",   70,   1, true,  Figure::Text,     docform::PickList},
        {"fdblslMoney",         "税额",       80,   2, true,  Figure::Money,    docform::Sum},
        {"fdblWBMoney",         "总计",       90,   2, true,  Figure::Money,    docform::Sum},
        {"fstrMemo",            "备注",       100,  1, false},
    }, "合计");
    // Seven decimals are shown for the price without tax, so a value such as 88.4955752 is not cut
    // down to the decimals of a money column.
    g->columnByField(QStringLiteral("fdblbhsPrice"))->setDisplayFormat(QStringLiteral("0.0000000"));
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
    // Pressing a cell in the specification column copies from the line above. CopyLineAbove acts
    // only while the bill is being edited, so the same press on a bill that is merely being viewed
    // changes nothing.
    connect(g, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName() == QLatin1String("fstrProductStyle"))
            CopyLineAbove();
    });
    docform::OnFocusEntering(DBGridEh1, this, [this] { lineAreaEntered(); });
}

// Adds the invoice's own commands to the inherited menus. Their visibility is refreshed each time
// a menu is about to open, because rights, installed windows and the audit state can differ from
// one opening to the next.
void TMarket_Invoice_DocuFrm::buildMenus()
{
    N5 = named(CopyFrmPop->addAction(QStringLiteral("送货单")), "N5");
    connect(N5, &QAction::triggered, this, [this] { PullFromDelivery(); });
    N2 = named(new QAction(QStringLiteral("上查"), this), "N2");
    N3 = named(new QAction(QStringLiteral("下查"), this), "N3");
    // The second index counts on the first insertion: a menu A, B becomes N2, A, B and then N2,
    // N3, A, B. In an empty menu value() gives null and insertAction appends, which leads to the
    // same order.
    FunPop->insertAction(FunPop->actions().value(0), N2);
    FunPop->insertAction(FunPop->actions().value(1), N3);
    WireDrill(N2, FunPop, kDeliveryClass, [this] { DrillUp(); });
    WireDrill(N3, FunPop, kReceiptClass, [this] { DrillDown(); });
    N_Finan_Gathering_DocuFrm = named(CopyToPop->addAction(QStringLiteral("收款单")), "N_Finan_Gathering_DocuFrm");
    connect(N_Finan_Gathering_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    connect(CopyToPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
    connect(FunPop, &QMenu::aboutToShow, this, [this] { updateCommands(); });
}

// The receipt's commands show only while the receipt window is installed, the receivables are
// kept by invoice and (when the main window has the receipt action) the user may add receipts.
void TMarket_Invoice_DocuFrm::updateCommands()
{
    // The push to a receipt makes sense only when receivables are kept by invoice; when they are
    // kept by delivery note the receipt commands disappear altogether.
    const bool byInvoice = !ReceiptsByDeliveryNote();
    const bool receipt = IsWindowRegistered(kReceiptClass) && byInvoice;
    // A main window without this action counts as permission; only an action that exists and is
    // disabled takes the right away.
    const bool receiptRight = !MainAction(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"))
                              || MainActionEnabled(QStringLiteral("Finan_Gathering_DocuFrm_AddAct"));
    N3->setVisible(receipt);
    N_Finan_Gathering_DocuFrm->setVisible(receipt);
    N_Finan_Gathering_DocuFrm->setEnabled(receipt && receiptRight);
    CopyToBtn->setVisible(receipt);
    // The copy button needs an audited bill that is not being edited. The master is tested from
    // the outside in, since it may be null, closed or empty when this runs.
    const bool audited = master() && master()->isActive() && !master()->isEmpty() && !master()->isEditing()
                         && master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    CopyToBtn->setEnabled(receipt && audited);
    // Drilling up to the delivery note is tied to the right to add invoices, by the same rule: no
    // such action in the main window means allowed.
    N2->setVisible(!MainAction(QStringLiteral("Market_Invoice_DocuFrm_AddAct"))
                   || MainActionEnabled(QStringLiteral("Market_Invoice_DocuFrm_AddAct")));
    const bool hasCustomer = master() && master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerID").isEmpty();
    Image1->setVisible(hasCustomer);
    // The check box follows the audit flag directly, so it is available on an unaudited bill even
    // before editing has started.
    DBCheckBoxEh1->setEnabled(master() && master()->isActive() && !master()->isEmpty()
                              && !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
}

// Connects the built widgets to the data and adds the invoice's steps to the inherited events.
// Handlers already set on the data set are kept and called first, so a new step here must wrap the
// old handler and not replace it.
void TMarket_Invoice_DocuFrm::onFormCreate()
{
    auto *md = MasterDetailDataSet1;
    // Covers the editors on both pages in one pass. Those without a field name show computed
    // values and must stay unbound.
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    DBCheckBoxEh1->setDataSet(master());
    // The billing units are written in the save's transaction under the final number.
    md->setBetweenLinesAndMasterHook([this] { writeBillingUnits(); });
    // A cancelled edit restores the stored billing units.
    auto afterCancel = md->MasterAfterCancel;
    // The earlier handler may be unset, hence the test. It runs before the reload, so the units
    // are read after its own work on the cancelled row is done.
    md->MasterAfterCancel = [this, afterCancel](DataSet &ds) {
        if (afterCancel)
            afterCancel(ds);
        LoadBillingUnits();
    };
    auto afterScroll = md->MasterAfterScroll;
    md->MasterAfterScroll = [this, afterScroll](DataSet &ds) {
        if (afterScroll)
            afterScroll(ds);
        // While the bill is being edited the units may hold unsaved changes, and loading the
        // stored ones would throw them away. They are therefore read again only when the master is
        // not editing.
        if (!ds.isEditing()) {
            setMoneyTitles();
            LoadBillingUnits();
        }
        updateCommands();
    };
    // Both the save action and the toolbar's save button go through the invoice's own save, so
    // that an audited invoice keeps everything but its number whichever of them the user takes.
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    // The connections this signal had to the form are dropped first; if they stayed, one click
    // would run the inherited save as well as this one.
    connect(DataSetPost1, &QAction::triggered, this, [this] { SaveInvoice(); });
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SaveInvoice(); });
    // The list floats over the form and not inside a page, so it would stay visible over the other
    // page if it were not hidden.
    connect(HidePageC, &QTabWidget::currentChanged, ListGrd, &QWidget::hide);
    // The balances are filled in when the second page, index 1, is shown, which spares the query
    // while the clerk only works on the first page.
    docform::FillWhenPageShown(HidePageC, 1, YskEdt, [this] { FillReceivables(); });
    connect(master(), &DataSet::stateChanged, this, [this] { updateCommands(); });
}

// Starts each showing without an open list or balances left from the last customer. The insert
// comes last, so that a new bill begins on a form already reset and its own defaults are not
// overwritten here.
void TMarket_Invoice_DocuFrm::onFormShow()
{
    ListGrd->hide();
    YskEdt->clear();
    DqysEdt->clear();
    LoadBillingUnits();
    updateCommands();
    docform::InsertIfAsked(this, master());
}

// Sets the defaults, refreshes the units for the new bill in place of those of the bill shown
// before, and lays out blank lines to type into.
void TMarket_Invoice_DocuFrm::onNewBill(DataSet &ds)
{
    invoice::NewBillDefaults(ds, LoginDate, LoginUserName);
    LoadBillingUnits();
    DataSet &d = *detail();
    // Each blank line is posted before the next is appended, so six separate records result. The
    // post passes through DetailBeforePost, which leaves lines without a product alone.
    for (int i = 0; i < 6; ++i) {
        d.append();
        d.post();
    }
    // Appending leaves the cursor on the sixth line; the clerk should start on the first.
    d.first();
}


// The gate for changes: after true the master is in insert or edit and may be written at once. A
// new bill passes without the open test, an open one in browse is put into edit, one already in
// edit stays as it is, and a closed one gives the message and false.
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

// Gives 0 when there is no bill or no rate. Zero thus means missing: lineAreaEntered warns about
// it and onSaveChecks refuses to save with it.
double TMarket_Invoice_DocuFrm::rate() const
{
    return master()->isActive() && !master()->isEmpty() ? num(*master(), "fdblRMBHL") : 0.0;
}

// Puts the bill's currency into the two amount titles, so USD gives 税额(USD); without a bill the
// brackets are empty. It must be called again whenever the currency or the current bill changes.
void TMarket_Invoice_DocuFrm::setMoneyTitles()
{
    const QString code = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrRMBType") : QString();
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblWBMoney")))
        c->setTitle(QStringLiteral("含税总计(") + code + u')');
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
}

// The totals follow only the invoice lines, so a line put back in another grid is ignored.
void TMarket_Invoice_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    if (&grid == DBGridEh1)
        invoice::UpdateTotals(*detail(), *master(), true);
}

// Works on a copy of the line: read, refigure with the bill's rate, write back. The totals come
// last because they are taken from the stored lines and would otherwise miss the new amounts.
void TMarket_Invoice_DocuFrm::recalcCurrentLine()
{
    InvoiceLine l = invoice::ReadLine(*detail(), detail()->currentRow());
    invoice::RecalcLine(l, rate());
    invoice::WriteLine(*detail(), l);
    invoice::UpdateTotals(*detail(), *master(), true);
}


// Reminds the clerk on entering the lines but does not stop the work; the save is what refuses.
// The customer is asked for first, because choosing one also brings the currency and with it the
// rate.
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


// The open check comes before the picker, so nobody chooses a customer for a bill that cannot take
// one. A cancelled picker gives null and leaves the customer as it was.
bool TMarket_Invoice_DocuFrm::CustomerPick()
{
    if (!requireOpen())
        return false;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

// Fills the invoice from a customer, for the picker and for a typed number alike. False means that
// no customer field was changed, though the master may by then have been put into edit by
// requireOpen.
bool TMarket_Invoice_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // The first option switches the check on and the second gives the number of days. With 30 set,
    // a customer with a finished but undelivered work order older than 30 days is refused, and the
    // message names the 30.
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(customerId, Option(QStringLiteral("YbszCbm20")))) {
        ShowMsg(QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20"))
                + QStringLiteral("天以前,\r请在未清任务中开送货单"));
        return false;
    }
    const QVariantMap c = sales::ReadCustomerRow(con, customerId);
    // An unknown number returns before anything is written, so a mistyped code does not blank the
    // customer already on the invoice.
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    // The order matters: the map puts the customer on the bill, then come terms and currency, then
    // the titles that show the currency. The opening line is placed after all of these, since it
    // reads the customer number and the rate back from the master.
    docform::ApplyColumnMap(invoice::CustomerToInvoice(), c, m);
    invoice::TakeCustomerTerms(m, c);
    sales::TakeCustomerCurrency(m, c.value(QStringLiteral("fstrbbtype")).toString());
    setMoneyTitles();
    // The balances shown belong to the former customer and are cleared until they are read for the
    // new one.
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
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString customer = str(*master(), "fstrCustomerID");
    // Amount and tax are read afresh for the customer now on the master, and the line is converted
    // at the bill's rate; the totals are refigured afterwards so that they include it.
    invoice::PlaceOpeningLine(*detail(), invoice::OpeningBalanceToInvoice(con, customer), sales::ReadCustomerTax(con, customer), rate());
    invoice::UpdateTotals(*detail(), *master(), true);
}

// Tests the audit flag itself and, unlike requireOpen, refuses without a message.
void TMarket_Invoice_DocuFrm::SalesmanPick()
{
    if (!master()->isActive() || master()->isEmpty() || master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMarketerFrm"));
    if (!row)
        return;
    // Editing starts only once somebody has been chosen, so cancelling the picker leaves a viewed
    // bill in browse.
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    // Code and name belong together and are always written as a pair, here and in ApplyListRow;
    // the save checks only the name.
    master()->setValue(QStringLiteral("fstr1"), row->value(QStringLiteral("fstrManCode")));
    master()->setValue(QStringLiteral("fstr2"), row->value(QStringLiteral("fstrManName")));
}

// Opens one of three lists: 1 for contacts, 2 for salesmen, 7 for tax codes. The numbers must
// match those in ApplyListRow. A closed bill still shows the tax codes, but ApplyListRow then
// refuses the choice.
void TMarket_Invoice_DocuFrm::ShowList(int tag)
{
    if (tag != 7 && master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    QWidget *anchor = tag == 2 ? static_cast<QWidget *>(SalesmanEdt)
                               : (tag == 1 ? static_cast<QWidget *>(ContactEdt) : static_cast<QWidget *>(DBGridEh1));
    // The lower left corner of the anchor in the form's coordinates: for an editor 24 pixels high
    // the point (0, 24) is mapped, so the list opens right under it. The tax codes use the whole
    // grid as anchor and open below that.
    QPoint at = anchor->mapTo(this, QPoint(0, anchor->height()));
    ListGrd->setProperty("listNo", tag);
    // The grid is shared, so the data and columns of the list shown before are removed before
    // another query with other columns is put in.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    if (tag == 2) {
        ShowDropDownGrid(tag, ListGrd, invoice::SalesmanListSql(),
                         SalesmanEdt->text(), at, anchor->width(), false);
    } else if (tag == 1) {
        // The customer number limits the contacts. The marker passed as the second value stands
        // for a row that is no contact, which ApplyListRow recognises and skips.
        ShowDropDownGrid(tag, ListGrd,
                         invoice::ContactListSql(),
                         ContactEdt->text(), at, anchor->width(), true,
                         {{QStringLiteral("c"), str(*master(), "fstrCustomerID")}, {QStringLiteral("n"), NewRowMarker}});
    } else if (tag == 7) {
        // A line without a product number gets no tax list, as there is nothing to tax yet.
        if (detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
            return;
        // The width is fixed here because the anchor is the whole grid, whose width would be far
        // too much for a list of codes.
        ShowDropDownGrid(tag, ListGrd,
                         invoice::OutputTaxCodesSql(),
                         str(*detail(), "fstrgrrz"), at, 120, false, {{QStringLiteral("t"), QStringLiteral("销项税")}});
    }
}

// Takes the chosen row of the drop-down into the bill. Nothing happens when the list has no rows;
// otherwise the list closes first, so it is not left open behind the refusal message on a closed
// bill.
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
        // The name is taken from the first column by position, so the contact query must keep it
        // there. Choosing the marker row leaves the contact as it was.
        const QString name = rows->field(0)->asString();
        if (name != NewRowMarker)
            m.setValue(QStringLiteral("fstrCustomerContactName"), name);
    } else if (tag == 7) {
        // Goes through TakeTaxCode and not a plain write, because the line's tax and the totals
        // must follow the new rate.
        TakeTaxCode(rows->value(QStringLiteral("fstr1")).toString(), rows->value(QStringLiteral("fdblRevenueRate")).toDouble());
    }
}


// Recomputes the line at each key typed into quantity or either price. The text is passed in
// because the record need not hold the typed value yet. On a closed bill it returns silently,
// since a message at every key would be a nuisance.
void TMarket_Invoice_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    // Field names are compared in lower case, and the lower-case name is also what
    // TakeTypedLineFigure receives; a column added to the list must be written that way.
    const QString f = col->fieldName().toLower();
    static const QStringList figures{QStringLiteral("fdblproductquantity"), QStringLiteral("fdblproductprice"),
                                     QStringLiteral("fdblbhsprice")};
    if (!figures.contains(f))
        return; // other columns are stored as typed, by the grid
    if (!d.isEditing())
        d.edit();
    // The record already holds what the grid could write; the figures follow the text alone.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    // Text that is not a number leaves the amounts as they were, so they do not jump while an
    // entry is unfinished.
    if (!typed.isNumber())
        return;
    // The tax default comes first: without it the first figure typed on a fresh line would be
    // calculated without the customer's rate. Then the figure is stored, and only then is the line
    // refigured from it.
    takeTaxDefault();
    invoice::TakeTypedLineFigure(d, f, typed.value);
    recalcCurrentLine();
}

// A line without a tax code takes the customer's default code and rate.
void TMarket_Invoice_DocuFrm::takeTaxDefault()
{
    DataSet &d = *detail();
    // A code already on the line wins, so one chosen by hand or brought from a note is not
    // overwritten by the customer's default.
    if (!str(d, "fstrgrrz").isEmpty())
        return;
    const sales::CustomerTax t = sales::ReadCustomerTax(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"));
    // Rate and code are set together, as the amounts use the rate while the test above looks at
    // the code. The line must already be in edit, which both callers see to.
    d.setValue(QStringLiteral("fdblsl"), t.rate);
    d.setValue(QStringLiteral("fstrgrrz"), t.code);
}

// Applies a chosen tax code to the current line. Unlike a typed quantity or price, it does not go
// through recalcCurrentLine, which starts from those figures and could change the amount.
void TMarket_Invoice_DocuFrm::TakeTaxCode(const QString &code, double taxRate)
{
    // A line with a name but no product number may still take a tax code; a line with neither
    // counts as blank and is skipped.
    if (!requireOpen() || detail()->isEmpty()
        || (str(*detail(), "fstrProductID").isEmpty() && str(*detail(), "fstrProductName").isEmpty()))
        return;
    invoice::TakeTaxCode(*detail(), code, taxRate);
    // The amount stays (a line pulled from a note carries the note's); tax and the rest follow it.
    InvoiceLine l = invoice::ReadLine(*detail(), detail()->currentRow());
    // Reads the line after the new rate has been stored; a copy read before would carry the old
    // rate and write it back.
    invoice::AmountsFromMoney(l, rate());
    invoice::WriteLine(*detail(), l);
    invoice::UpdateTotals(*detail(), *master(), true);
}

// Lets the clerk choose one of the customer's printed items. A customer is required first, because
// the picker lists items for that customer only.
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
    // The customer must be set on the picker before its items are opened. The window may have been
    // used for another customer earlier, so both values are set each time.
    picker->CustomerId = customer;
    picker->CustomerName = str(*master(), "fstrCustomerName");
    picker->openCustomerItems();
    const QString item = docform::AcceptedPick(picker, [picker] { return picker->SelQry; }, "fstrCpid");
    // An empty number means that nothing was accepted, and the current line stays untouched.
    if (!item.isEmpty())
        TakePrintedItem(item);
}

void TMarket_Invoice_DocuFrm::TakePrintedItem(const QString &itemId)
{
    if (!requireOpen())
        return;
    // The item is read before any line is put into edit, so an unknown number changes no line.
    const QVariantMap item = invoice::ReadPrintedItem(*MasterDetailDataSet1->Connection, itemId);
    if (item.isEmpty())
        return;
    // The line must be editable before takeTaxDefault writes to it. Amounts are not refigured
    // here; LineTyped does that once a quantity or price is typed.
    DataSet &d = docform::EditableCurrentLine(*detail());
    takeTaxDefault();
    docform::ApplyColumnMap(invoice::PrintedItemToLine(), item, d);
}

void TMarket_Invoice_DocuFrm::CopyLineAbove()
{
    if (master()->isEditing())
        invoice::CopyLineAbove(*detail());
}

// Only shows past prices and writes nothing, so it needs no open bill, just a current line.
void TMarket_Invoice_DocuFrm::PriceHistory()
{
    if (!master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    ShowCustomerPriceHistory(this, str(*master(), "fstrCustomerID"), str(*detail(), "fstrProductID"),
                             TMarket_CustomerPrice_ListRepFrm::Source::Invoices, str(*detail(), "fstrProductName"));
}


// Handles a discount rate, discount amount or total typed under the lines, at each key. Empty or
// non-numeric text is ignored, so clearing the box to type a new figure does not set the total to
// zero.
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
    // A line still being edited is posted first, so that its amount counts in the figures worked
    // out below.
    if (detail()->isEditing())
        detail()->post();
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    const QString f = field.toLower();
    // The discount rate is worked out with the lines at hand, while the other two figures need
    // only the sum of the lines.
    if (f == QLatin1String("fdbl3")) {
        invoice::TakeDiscountRate(*detail(), *master(), value);
        return;
    }
    // With lines adding up to 1000 and 950 typed as the total, this passes fdblwbmoney, 950 and
    // 1000, and the helper settles the remaining totals from them.
    invoice::TakeTypedTotal(*master(), f, value, DBGridEh1->footerSum(QStringLiteral("fdblWBMoney")));
}


// Collects delivery notes of the customer for the invoice. Cancelling the picker, or accepting it
// with nothing ticked, leaves the lines as they are.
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
    // One note must supply the terms: the one under the cursor if it is ticked, otherwise the last
    // ticked. With A and B ticked, the cursor on A gives A, while the cursor on an unticked C
    // gives B.
    const QString current = picker->SelQry->isActive() && !picker->SelQry->isEmpty()
                                ? picker->SelQry->value(QStringLiteral("CKD")).toString().trimmed()
                                : notes.last();
    PullNotes(notes, notes.contains(current) ? current : notes.last());
}

// Repeats the open check because it can be called without the picker; an empty list of notes does
// nothing.
void TMarket_Invoice_DocuFrm::PullNotes(const QStringList &notes, const QString &termsNote)
{
    if (!requireOpen() || notes.isEmpty())
        return;
    invoice::PullDeliveryNotes(*MasterDetailDataSet1->Connection, *master(), *detail(), notes, termsNote, OpenItemTolerance);
}


// Opens the delivery note the current line came from. An opening balance line has a marker in
// place of a note number, so it is treated like a line without a source.
void TMarket_Invoice_DocuFrm::DrillUp()
{
    const QString src = detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "fstrSrcId") : QString();
    ShowBillModal(kDeliveryClass, src == kOpeningItem ? QString() : src, QStringLiteral("没有相对应的送货单"));
}

// Finds the receipt by the invoice number, and without a current bill the search is made with an
// empty number.
void TMarket_Invoice_DocuFrm::DrillDown()
{
    const QString no = master()->isActive() && !master()->isEmpty() ? str(*master(), "SSD") : QString();
    ShowBillModal(kReceiptClass, invoice::ReceiptOfInvoice(*MasterDetailDataSet1->Connection, no),
                  QStringLiteral("没有相对应的收款单"));
}

// The push into the receipt (sales::PushToReceipt holds the receipt window's contract).
void TMarket_Invoice_DocuFrm::PushToReceipt()
{
    // The menu entry is enabled by installation and rights alone, so the audit state is tested
    // here again: an unaudited bill or one being edited is not pushed.
    if (!master()->isActive() || master()->isEmpty() || master()->isEditing()
        || !master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    sales::PushToReceipt(this, *MasterDetailDataSet1->Connection, QStringLiteral("SSD"), str(*master(), "SSD"));
}

// Shows the customer's closing balance and the part due as of the login date, with two decimals,
// so 1234.5 reads 1234.50. Without a customer the boxes are left as they are.
void TMarket_Invoice_DocuFrm::FillReceivables()
{
    const QString customer = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    if (customer.isEmpty())
        return;
    const sales::Receivables r = sales::CustomerReceivables(*MasterDetailDataSet1->Connection, customer, LoginDate);
    YskEdt->setText(QString::number(r.closing, 'f', 2));
    DqysEdt->setText(QString::number(r.due, 'f', 2));
}


// Replaces the units in the grid with the stored ones of the current bill; without a bill an empty
// number is passed, which gives none. Unsaved unit changes are lost, so it must not be called in
// the middle of an edit.
void TMarket_Invoice_DocuFrm::LoadBillingUnits()
{
    if (!m_units)
        return;
    const bool current = master() && master()->isActive() && !master()->isEmpty();
    m_units->load(MasterDetailDataSet1->Connection, current ? str(*master(), "SSD") : QString());
}

// requireOpen also puts the master into edit, which matters because the units are stored only as
// part of the invoice's save.
void TMarket_Invoice_DocuFrm::AddBillingUnit()
{
    if (requireOpen())
        m_units->append();
}

// Does not use requireOpen, because that would put the bill into edit even when there is no unit
// to delete.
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
    m_units->remove();
}

// Runs as the hook set in onFormCreate and passes on the units as they stand in the grid, after
// completeForSave has filled them in.
void TMarket_Invoice_DocuFrm::writeBillingUnits()
{
    invoice::WriteBillingUnits(*MasterDetailDataSet1->Connection, str(*master(), "SSD"), m_units->units(), LoginUserName);
}


// Chooses between two ways of saving. An audited bill being edited goes around the ordinary save
// and its checks; anything else, new bills included, takes the ordinary one.
void TMarket_Invoice_DocuFrm::SaveInvoice()
{
    DataSet &m = *master();
    if (m.state() == DataSet::State::Edit && m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()) {
        // An audited invoice keeps everything but its invoice number.
        if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
            return;
        // The bill number and the typed invoice number must be read before the cancel, which
        // throws away the edits, the typed number among them.
        const QString no = str(m, "SSD");
        const int n = invoice::SaveAuditedInvoiceNumber(*MasterDetailDataSet1->Connection, no, m.value(QStringLiteral("fstrManualID")));
        m.cancel();
        // Zero is taken to mean that the bill is no longer audited, for instance because someone
        // else reversed the audit meanwhile. The bill is reloaded in either case, so the window
        // shows what is stored.
        if (n == 0)
            ShowMsg(QStringLiteral("单据:") + no + QStringLiteral("\r\n已消审,请重新打开"));
        ReloadBill(no);
        return;
    }
    DataSetPost1Execute();
}

// Runs before the bill is written. Each failed check shows its message and calls db::abort, which
// must not return: the steps after a check count on its condition being met.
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
    // The bill is refigured before its totals are read, so the units are compared with the amounts
    // about to be saved and not with those last shown.
    invoice::RecomputeBillForSave(*detail(), ds, ds.fieldByName(QStringLiteral("fbithc"))->asBoolean());
    const InvoiceTotals t = invoice::ReadTotals(ds);
    // The billing units must add up to the total.
    const bool ok = m_units->completeForSave(str(ds, "fstrCustomerID"), str(ds, "fstrCustomerName"), t.fdblWbMoney);
    // For a total of 1000.00 with units of 600.00 and 390.00 the save stops, and the message gives
    // 1000.00 against 990.00.
    if (!ok) {
        // The two sums that differ, so the clerk sees which to mend.
        double unitsSum = 0;
        for (const invoice::BillingUnit &u : m_units->units())
            unitsSum += u.money;
        ShowMsg(QStringLiteral("总金额和开票单位金额不一致,详情:总金额%1,开票单位金额合计%2")
                    .arg(QString::number(RoundMoney(t.fdblWbMoney), 'f', 2), QString::number(RoundMoney(unitsSum), 'f', 2)));
        db::abort();
    }
}

// The save changes the bill's state, so the titles and commands are brought into line with the
// stored bill.
void TMarket_Invoice_DocuFrm::onSaved(DataSet &)
{
    setMoneyTitles();
    updateCommands();
}

/*
 * Drives the entry window of a customer's goods return: a header, a line grid, a footer of totals
 * and a second page with receivables. The constructor lays out the controls and wires their
 * events, and onFormCreate binds the edits to the bill reached through master(), whose lines are
 * reached through detail(). A typed figure, a picked customer or a chosen list row first passes a
 * test that the bill is open, then goes to the salesreturn functions, which work the amounts and
 * write both data sets. Copying or pushing a delivery note runs through takeNote, which replaces
 * the lines, sums them into the header and prices them together. Saving checks the bill first and
 * recomputes its totals last.
 */
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include "core/StockLines.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/TextUtils.h"
#include "core/DialogService.h"
#include "core/DocumentDescription.h"
#include "core/DocumentFields.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LineColumns.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "masterdata/CustomerPrices.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Choice_DeliverGoods1Frm.h"
#include "sales/Market_CustomerPrice.h"
#include <QScopeGuard>
#include "sales/Market_Order_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using db::DataSet;
using docfields::named;
using docfields::num;
using docfields::str;

namespace {
// Shared by requireOpen and HeaderTyped; ShowList, LineTyped and SalesmanPick turn a closed bill
// away without a message.
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
} // namespace

// The three build functions run before FormCreate because the later hooks use the controls they
// make. Without a connection FormCreate is skipped, so the window is laid out but goes no further.
TMarket_ReturnGoods_DocuFrm::TMarket_ReturnGoods_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    docform::Describe(this, {"Market_ReturnGoods_DocuFrm", "退货单", 842, 546, "ROW", "ReOWarehouseMaster", "",
                             salesreturn::LineTableDeclaration(), "fstr4", "fstrCustomername"});
    auto *md = MasterDetailDataSet1;
    buildHeader();
    buildColumns();
    buildMenus();
    // Every line post fetches the customer's list price for the item and quantity (stored only).
    md->DetailBeforePost = [this](DataSet &d) {
        const QString product = str(d, "fstrProductID");
        if (m_linesPricedLater || product.isEmpty() || !master()->isActive() || master()->isEmpty())
            return;
        // The list price goes to fdblhsPrice, which the line arithmetic does not read, so posting
        // a line leaves its price and money as they were entered.
        d.setValue(QStringLiteral("fdblhsPrice"),
                   GetCustomerPrice(str(*master(), "fstrCustomerID"), product, num(d, "fdblProductQuantity"),
                                    master()->value(QStringLiteral("fdatMakeDate")).toDate()));
    };
    if (CommonConnection())
        FormCreate();
}

// Each panel is described by a table and built in one call, then its controls are fetched back by
// name. A control's name must therefore be the same in the table and in the fetch below it.
void TMarket_ReturnGoods_DocuFrm::buildHeader()
{
    using docform::Kind;
    using docform::Tag;
    // The currency and its rate are both given row 3, column 1, which is why the rate has an empty
    // caption. Edits tagged Never get their values from code, such as the terms and currency that
    // TakeCustomer fills in.
    const docform::Header h = docform::BuildHeader(TabSheet1, {
        // caption        control          field                      row col span kind          tag
        {"客户",           "CidEdt",        "fstrCustomerID",           0, 0, 1, Kind::Text,    Tag::WhileOpen, "SpeedButton2", "选择客户"},
        {"名称",           "CNameEdt",      "fstrCustomerName",         0, 1, 1, Kind::Text,    Tag::WhileOpen},
        {"编号",           "BillNoEdt",     "ROW",                      0, 2, 1, Kind::Text,    Tag::Never},
        {"联系人",         "DBEditEh3",     "fstrCustomerContactName",  1, 0, 1, Kind::List,    Tag::WhileOpen},
        {"电话",           "PhoneEdt",      "fstrCustomerTel",          1, 1, 1, Kind::Text,    Tag::Never},
        {"制单日期",       "MakeDateEdt",   "fdatMakeDate",             1, 2, 1, Kind::Date,    Tag::Never},
        {"客户参考编号",   "DBEditEh11",    "fstr5",                    2, 0, 1, Kind::Text,    Tag::Always},
        {"销售员",         "DBEditEh2",     "fstrSalePerson",           2, 1, 1, Kind::List,    Tag::WhileOpen, "SpeedButton1", "选择销售员"},
        {"制单人",         "MakePersonEdt", "fstrMakePerson",           2, 2, 1, Kind::Text,    Tag::Never},
        {"付款条款",       "PayTermsEdt",   "fstrFkModeid",             3, 0, 1, Kind::Text,    Tag::Never},
        {"币别",           "CurrencyEdt",   "fstrRMBType",              3, 1, 1, Kind::Text,    Tag::Never},
        {"",               "RateEdt",       "fdblRMBHL",                3, 1, 1, Kind::Number,  Tag::Never},
        {"备注",           "DBEditEh1",     "fstrmemo",                 3, 2, 1, Kind::Text,    Tag::Always},
    });
    CidEdt = h.edit("CidEdt");
    SpeedButton2 = h.button("SpeedButton2");
    CNameEdt = h.edit("CNameEdt");
    BillNoEdt = h.edit("BillNoEdt");
    DBEditEh3 = h.edit("DBEditEh3");
    PhoneEdt = h.edit("PhoneEdt");
    MakeDateEdt = h.date("MakeDateEdt");
    DBEditEh11 = h.edit("DBEditEh11");
    DBEditEh2 = h.edit("DBEditEh2");
    SpeedButton1 = h.button("SpeedButton1");
    MakePersonEdt = h.edit("MakePersonEdt");
    PayTermsEdt = h.edit("PayTermsEdt");
    CurrencyEdt = h.edit("CurrencyEdt");
    RateEdt = h.edit("RateEdt");
    DBEditEh1 = h.edit("DBEditEh1");
    Image1 = named(new QToolButton(h.panel), "Image1");
    Image1->setText(QStringLiteral("卡"));
    Image1->setToolTip(QStringLiteral("客户卡片"));
    // Row 0, column 1 is the cell that the table gives to CNameEdt. If that entry moves, these
    // indexes have to move with it, or the card button lands beside another edit.
    if (auto *cell = qobject_cast<QBoxLayout *>(h.grid->itemAtPosition(0, 1)->layout()))
        cell->addWidget(Image1);
    // The cast is unchecked, so TabSheet1 must already carry a vertical box layout. Index 0 puts
    // the header above whatever the page holds, and the footer is appended below it.
    auto *sheet1 = static_cast<QVBoxLayout *>(TabSheet1->layout());
    sheet1->insertWidget(0, h.panel);

    const docform::Header f = docform::BuildHeader(TabSheet1, {
        {"折扣前合计",     "PreDiscountEdt", "fdbl1",                   0, 0, 1, Kind::Text,    Tag::Never},
        {"折扣",           "ZklEdt",         "fdbl3",                   0, 1, 1, Kind::Text,    Tag::WhileOpen},
        {"%",              "ZkMoneyEdt",     "fdbl4",                   0, 2, 1, Kind::Text,    Tag::WhileOpen},
        {"税额",           "TaxEdt",         "fdbl5",                   0, 3, 1, Kind::Text,    Tag::Never},
        {"合计",           "ZjeEdt",         "fdblWbMoney",             0, 4, 1, Kind::Text,    Tag::WhileOpen},
    }, "FooterPnl");
    PreDiscountEdt = f.edit("PreDiscountEdt");
    ZklEdt = f.edit("ZklEdt");
    ZkMoneyEdt = f.edit("ZkMoneyEdt");
    // The "%" before the amount belongs to the rate: the amount is named for the clerk.
    ZkMoneyEdt->setAccessibleName(QStringLiteral("折扣额"));
    TaxEdt = f.edit("TaxEdt");
    ZjeEdt = f.edit("ZjeEdt");
    ZklEdt->setFixedWidth(50);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(f.panel);
    sheet1->addLayout(footer);
    // The handler runs on key-up, so the totals follow the typing. The lambda captures the copies
    // name and edt, because field and e last for just one pass of the loop.
    for (auto [e, field] : std::initializer_list<std::pair<widgets::DbEdit *, const char *>>{
             {ZklEdt, "fdbl3"}, {ZkMoneyEdt, "fdbl4"}, {ZjeEdt, "fdblWbMoney"}}) {
        const QString name = QLatin1String(field);
        widgets::DbEdit *edt = e;
        docfields::onKeyUp(edt, [this, name, edt] { HeaderTyped(name, edt->text()); });
    }

    // YskEdt and DqysEdt name no data field. The binding loop in onFormCreate does not reach them,
    // and FillReceivables writes their text instead.
    const docform::Header p = docform::BuildHeader(TabSheet2, {
        {"退货至",         "DBEditEh22",    "fstr7",                    0, 0, 2, Kind::Text,    Tag::WhileOpen},
        {"结算日期",       "JsDateEdt",     "fdatJsdate",               1, 0, 1, Kind::Text,    Tag::Never},
        {"应收款",         "YskEdt",        "",                         2, 0, 1, Kind::Display, Tag::Never},
        {"到期应收",       "DqysEdt",       "",                         3, 0, 1, Kind::Display, Tag::Never, "Image4", "未清应收款"},
    }, "Page2Pnl");
    DBEditEh22 = p.edit("DBEditEh22");
    JsDateEdt = p.edit("JsDateEdt");
    YskEdt = p.get<QLineEdit>("YskEdt");
    DqysEdt = p.get<QLineEdit>("DqysEdt");
    Image4 = p.button("Image4");
    Image4->setText(QStringLiteral("未清"));
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(p.panel);
    page2->addStretch(1);

    // One grid serves the salesman, contact and tax code lists. The list number handed back here
    // tells ApplyListRow which of them the chosen row came from.
    ListGrd = docform::MakeDropDownGrid(this, "ListGrd", [this](int listNo) { ApplyListRow(listNo); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { CustomerPick(); });
    // A typed code and a picked one both end in TakeCustomer, so terms, currency and settlement
    // date are set the same way by either route.
    docform::TakeTypedCode(CidEdt, docform::CustomerCode([this](const QString &code) { return TakeCustomer(code); }));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SalesmanPick(); });
    connect(DBEditEh2, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(DBEditEh3, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(1); });
    connect(Image1, &QToolButton::clicked, this, [this] { sales::OpenCustomerCard(str(*master(), "fstrCustomerID")); });
    connect(Image4, &QToolButton::clicked, this, [this] { sales::OpenDueReceivables(str(*master(), "fstrCustomerID")); });
}

// Quantity and the two prices are the columns LineTyped reacts to. Total and tax are read-only
// because they are worked out from those, and the tax code is read-only for typing because a code
// must arrive together with its rate, which the list supplies.
void TMarket_ReturnGoods_DocuFrm::buildColumns()
{
    using docform::Figure;
    auto *g = DBGridEh1;
    docform::AddLineColumns(g, {
        // field               title         width tag read-only figure          flags
        {"fintOrder",           "#",          30,   2, true},
        {"fstrProductID",       "印件编号",   90,   2, true},
        {"fstrProductName",     "印件名称",   150,  1, true},
        {"fstrProductStyle",    "规格",       80,   1, true},
        {"fstrProductBatch",    "客户订单号", 90,   1, false},
        {"fstr5",               "自定义项",   70,   1, false},
        {"fdblProductQuantity", "数量",       70,   1, false, Figure::Quantity},
        {"fstrproductUnit",     "单位",       40,   1, true},
        {"fdblbhsPrice",        "不含税价",   80,   1, false, Figure::Price},
        {"fdblProductPrice",    "含税价",     70,   1, false, Figure::Price,   docform::KeyPick, Qt::Key_F3},
        {"fstrgrrz",            "税收代码",   70,   1, true,  Figure::Text,    docform::PickList | docform::KeyPick, Qt::Key_F2},
        {"fdblProductMoney",    "总计",       90,   2, true,  Figure::Money,   docform::Sum},
        {"fdblslMoney",         "税额",       80,   2, true,  Figure::Money,   docform::Sum},
        {"fstrMemo",            "备注",       100,  1, false},
        {"fstrckName",          "仓库",       70,   1, false},
    }, "合计");
    // The price history needs the customer from the bill and the item from the line, so both data
    // sets must hold a row before it opens. The tax code list makes its own tests in ShowList.
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        if (c->fieldName() == QLatin1String("fstrgrrz"))
            ShowList(7);
        else if (c->fieldName() == QLatin1String("fdblProductPrice") && master()->isActive() && !master()->isEmpty()
                 && !detail()->isEmpty())
            ShowCustomerPriceHistory(this, str(*master(), "fstrCustomerID"), str(*detail(), "fstrProductID"),
                                     TMarket_CustomerPrice_ListRepFrm::Source::Deliveries, str(*detail(), "fstrProductName"));
    });
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
    docform::OnFocusEntering(DBGridEh1, this, [this] { lineAreaEntered(); });
}

void TMarket_ReturnGoods_DocuFrm::buildMenus()
{
    N5 = named(CopyFrmPop->addAction(QStringLiteral("送货单")), "N5");
    connect(N5, &QAction::triggered, this, [this] { CopyFromDelivery(); });
}

// Called after scrolls, state changes, saves and changes of customer or note. The tests for a
// missing, inactive or empty master come first, so it may also run when no bill is loaded.
void TMarket_ReturnGoods_DocuFrm::updateCommands()
{
    CopyToBtn->setVisible(false);
    const bool hasCustomer = master() && master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerID").isEmpty();
    Image1->setVisible(hasCustomer);
    // The list of uncleared due receivables shows once it is part of the program.
    Image4->setVisible(IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm")));
}

void TMarket_ReturnGoods_DocuFrm::onFormCreate()
{
    for (widgets::DbEditBase *e : findChildren<widgets::DbEditBase *>())
        if (!e->dataField().isEmpty())
            e->setDataSet(master());
    auto *md = MasterDetailDataSet1;
    // The handler already installed is kept and run first; assigning a new one without it would
    // drop what it does on a scroll.
    auto afterScroll = md->MasterAfterScroll;
    md->MasterAfterScroll = [this, afterScroll](DataSet &ds) {
        if (afterScroll)
            afterScroll(ds);
        // During an edit the titles are left alone here. The methods that change the currency,
        // TakeCustomer and the two note methods, set them themselves.
        if (!ds.isEditing())
            setMoneyTitles();
        updateCommands();
    };
    // The list is placed at a fixed point of the form under its anchor, so it would stay hanging
    // over the other page after a switch.
    connect(HidePageC, &QTabWidget::currentChanged, ListGrd, &QWidget::hide);
    // The receivables need a database query, so they are tied to showing the second page (index 1)
    // instead of being read on each scroll.
    docform::FillWhenPageShown(HidePageC, 1, YskEdt, [this] { FillReceivables(); });
    connect(master(), &DataSet::stateChanged, this, [this] { updateCommands(); });
}

// The two receivable edits are not bound to data and would otherwise go on showing earlier
// figures, so they are emptied here. A requested new bill is started last, after the display has
// been reset.
void TMarket_ReturnGoods_DocuFrm::onFormShow()
{
    ListGrd->hide();
    YskEdt->clear();
    DqysEdt->clear();
    updateCommands();
    docform::InsertIfAsked(this, master());
}

void TMarket_ReturnGoods_DocuFrm::onNewBill(DataSet &ds)
{
    salesreturn::NewBillDefaults(ds);
}

// The gate in front of most changes. A bill being inserted passes at once, a stored one must be
// open, and a bill in browse state is switched to edit, so on true the caller may set master
// fields directly. That switch stays in force even if the user then cancels a picker.
bool TMarket_ReturnGoods_DocuFrm::requireOpen()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return false;
    }
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    return true;
}

// Gives 0 when no bill is loaded. AmountsFromBase takes a rate of 0 as a sign to leave the line's
// money alone instead of dividing by it.
double TMarket_ReturnGoods_DocuFrm::rate() const
{
    return master()->isActive() && !master()->isEmpty() ? num(*master(), "fdblRMBHL") : 0.0;
}

// Puts the bill's currency code into the two amount titles: with USD they read 总计(USD) and
// 税额(USD). With no bill loaded the brackets stay empty.
void TMarket_ReturnGoods_DocuFrm::setMoneyTitles()
{
    const QString code = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrRMBType") : QString();
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblProductMoney")))
        c->setTitle(QStringLiteral("总计(") + code + u')');
    if (widgets::GridColumn *c = DBGridEh1->columnByField(QStringLiteral("fdblslMoney")))
        c->setTitle(QStringLiteral("税额(") + code + u')');
}

// Entering the lines of a bill being edited without a customer says so; nothing is stopped.
void TMarket_ReturnGoods_DocuFrm::lineAreaEntered()
{
    if (!master() || !master()->isEditing())
        return;
    if (str(*master(), "fstrCustomerID").isEmpty() || str(*master(), "fstrCustomerName").isEmpty())
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
}

// The open test comes before the picker, so a closed bill is refused without the user choosing a
// customer in vain.
bool TMarket_ReturnGoods_DocuFrm::CustomerPick()
{
    if (!requireOpen())
        return false;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

// An unknown code gives an empty row and ends the method before a field is written. The result
// tells the typed-code handler and CustomerPick whether the customer was taken.
bool TMarket_ReturnGoods_DocuFrm::TakeCustomer(const QString &customerId)
{
    if (!requireOpen())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QVariantMap c = sales::ReadCustomerRow(con, customerId);
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    // The column map must be applied first: it fills fstrFkMode, from which TakeCustomerTerms
    // works out the settlement date. Swapped round, the date would follow the previous customer's
    // terms.
    docform::ApplyColumnMap(salesreturn::CustomerToReturn(), c, m);
    salesreturn::TakeCustomerTerms(m, c, LoginDate);
    salesreturn::TakeCustomerCurrency(m, c.value(QStringLiteral("fstrbbtype")).toString());
    setMoneyTitles();
    // These figures belong to the customer just replaced.
    YskEdt->clear();
    DqysEdt->clear();
    updateCommands();
    return true;
}

// Unlike CustomerPick, the bill goes into edit only once a salesman has been chosen, so cancelling
// leaves it in browse state. Code and name are written together, since the header shows the name
// while fstrywyid holds the code.
void TMarket_ReturnGoods_DocuFrm::SalesmanPick()
{
    if (!master()->isActive() || master()->isEmpty() || master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMarketerFrm"));
    if (!row)
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    master()->setValue(QStringLiteral("fstrywyid"), row->value(QStringLiteral("fstrManCode")));
    master()->setValue(QStringLiteral("fstrSalePerson"), row->value(QStringLiteral("fstrManName")));
}

// Tag 1 lists contacts, 2 salesmen and 7 tax codes. The tax code list may open on a closed bill,
// but choosing from it is still refused, because ApplyListRow calls requireOpen before it writes.
void TMarket_ReturnGoods_DocuFrm::ShowList(int tag)
{
    if (tag != 7 && master()->state() != DataSet::State::Insert && !isOpenBill())
        return;
    QWidget *anchor = tag == 2 ? static_cast<QWidget *>(DBEditEh2)
                               : (tag == 1 ? static_cast<QWidget *>(DBEditEh3) : static_cast<QWidget *>(DBGridEh1));
    // The lower left corner of the anchor in the form's own coordinates. For tax codes the anchor
    // is the whole line grid.
    const QPoint at = anchor->mapTo(this, QPoint(0, anchor->height()));
    ListGrd->setProperty("listNo", tag);
    // The data set is detached and the columns are cleared before the next query, as the three
    // lists have different columns.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    if (tag == 2) {
        ShowDropDownGrid(tag, ListGrd, salesreturn::SalesmanListSql(), DBEditEh2->text(), at, anchor->width(), false);
    } else if (tag == 1) {
        // The query leaves out a stored contact whose name equals NewRowMarker, so that text in
        // the list can only be the marker row that ApplyListRow passes over.
        ShowDropDownGrid(tag, ListGrd, salesreturn::ContactListSql(), DBEditEh3->text(), at, anchor->width(), true,
                         {{QStringLiteral("c"), str(*master(), "fstrCustomerID")}, {QStringLiteral("n"), NewRowMarker}});
    } else if (tag == 7) {
        // A tax code is stored on an item line, so without one the list does not open. TakeTaxCode
        // repeats this test before it writes.
        if (detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
            return;
        ShowDropDownGrid(tag, ListGrd, salesreturn::OutputTaxCodesSql(), str(*detail(), "fstrgrrz"), at, 120, false,
                         {{QStringLiteral("t"), QStringLiteral("销项税")}});
    }
}

void TMarket_ReturnGoods_DocuFrm::ApplyListRow(int tag)
{
    DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (tag == 1 && rows->field(0)->asString() == NewRowMarker)
        return; // the new-entry row changes nothing and leaves the list open
    // Hidden before requireOpen, so the refusal message does not come up with the list still open.
    ListGrd->hide();
    if (!requireOpen())
        return;
    DataSet &m = *master();
    if (tag == 2) {
        m.setValue(QStringLiteral("fstrSalePerson"), rows->value(QStringLiteral("fstrManName")));
        m.setValue(QStringLiteral("fstrywyid"), rows->value(QStringLiteral("fstrManCode")));
    } else if (tag == 1) {
        m.setValue(QStringLiteral("fstrCustomerContactName"), rows->field(0)->asString());
    } else if (tag == 7) {
        TakeTaxCode(rows->value(QStringLiteral("fstr1")).toString(), rows->value(QStringLiteral("fdblRevenueRate")).toDouble());
    }
}

void TMarket_ReturnGoods_DocuFrm::TakeTaxCode(const QString &code, double taxRate)
{
    if (!requireOpen() || detail()->isEmpty() || str(*detail(), "fstrProductID").isEmpty())
        return;
    DataSet &d = docform::EditableCurrentLine(*detail());
    d.setValue(QStringLiteral("fstrgrrz"), code);
    // The new rate has to be in the data set before ReadLine, which picks up the line's tax rate
    // from this field.
    d.setValue(QStringLiteral("fdblsl"), taxRate);
    salesreturn::Line l = salesreturn::ReadLine(d, d.currentRow());
    // The money includes tax, so the tax is taken out of it: at a rate of 13, money of 113.00
    // holds 13 * 113 / (13 + 100) = 13.00. The money itself does not change.
    l.tax = RoundMoney(l.taxRate * l.money / (l.taxRate + 100));
    l.baseTax = RoundMoney(rate() * l.tax);
    salesreturn::WriteLine(d, l);
}

// Gives a line without a tax code the customer's code and rate, and leaves a line that has a code
// untouched. It writes straight into the current line, so the caller must have put that line into
// edit.
void TMarket_ReturnGoods_DocuFrm::takeTaxDefault()
{
    DataSet &d = *detail();
    if (!str(d, "fstrgrrz").isEmpty())
        return;
    const sales::CustomerTax t = sales::ReadCustomerTax(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"));
    d.setValue(QStringLiteral("fdblsl"), t.rate);
    d.setValue(QStringLiteral("fstrgrrz"), t.code);
}

// LineTyped moves the header totals with each keystroke. Once a line is put back, they have to be
// summed again from what the lines now hold.
void TMarket_ReturnGoods_DocuFrm::onLinePutBack(widgets::DataGrid &grid)
{
    if (&grid == DBGridEh1)
        salesreturn::UpdateTotals(*detail(), *master());
}

// Works the amounts from the line's quantity and price and carries them into the header. The line
// is written but not posted, so typing can go on in it.
void TMarket_ReturnGoods_DocuFrm::recalcCurrentLine()
{
    DataSet &d = *detail();
    salesreturn::Line l = salesreturn::ReadLine(d, d.currentRow());
    salesreturn::RecalcLine(l, rate());
    salesreturn::WriteLine(d, l);
    salesreturn::UpdateTotals(d, *master());
}

void TMarket_ReturnGoods_DocuFrm::LineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *col = DBGridEh1->column(column);
    DataSet &d = *detail();
    if (!col || d.isEmpty())
        return;
    // The names are compared in lower case, and TakeTypedFigure expects them that way as well.
    const QString f = col->fieldName().toLower();
    static const QStringList figures{QStringLiteral("fdblproductquantity"), QStringLiteral("fdblproductprice"),
                                     QStringLiteral("fdblbhsprice")};
    if (!figures.contains(f))
        return;
    if (!d.isEditing())
        d.edit();
    // Text that does not read as a number, such as a half-typed entry, leaves the line's figures
    // as they are until a later keystroke completes it.
    const sales::TypedFigure typed = sales::ReadTypedFigure(DBGridEh1, text, d.value(col->fieldName()));
    if (!typed.isNumber())
        return;
    // The order matters: the tax default comes before ReadLine, so the first figure typed on a new
    // line already uses the customer's rate, and the line is written before recalcCurrentLine,
    // which reads it afresh.
    takeTaxDefault();
    salesreturn::Line l = salesreturn::ReadLine(d, d.currentRow());
    salesreturn::TakeTypedFigure(l, f, typed.value);
    salesreturn::WriteLine(d, l);
    recalcCurrentLine();
}

void TMarket_ReturnGoods_DocuFrm::HeaderTyped(const QString &field, const QString &text)
{
    const QString f = field.toLower();
    if (f == QLatin1String("fdblwbmoney")) {
        // The total works only on an open bill, without a word otherwise.
        if (!master()->isActive() || master()->isEmpty() || stateText() != QStringLiteral("未定"))
            return;
    } else if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedMsg);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double value = sales::ParseTypedNumber(text, &ok);
    // Zero is accepted for the discount amount alone, which makes typing 0 there the way to remove
    // a discount. A zero rate or total is ignored, as is text that is not a number.
    if (!ok || (value == 0 && f != QLatin1String("fdbl4")))
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    // The lower-case name selects the calculation; TakeHeaderFigure treats a name other than fdbl3
    // or fdbl4 as the total.
    salesreturn::TakeHeaderFigure(*detail(), *master(), f, value);
}

void TMarket_ReturnGoods_DocuFrm::CopyFromDelivery()
{
    if (!requireOpen())
        return;
    const QString customer = str(*master(), "fstrCustomerID");
    if (customer.isEmpty() || str(*master(), "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CNameEdt->setFocus();
        return;
    }
    auto *picker = qobject_cast<TChoice_DeliverGoods1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_DeliverGoods1Frm")));
    if (!picker)
        return;
    picker->setCustomer(customer);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<int> lines = picker->TickedLines();
    // Nothing ticked has to stop here, because TakeNote reads an empty list of line numbers as the
    // whole note.
    if (lines.isEmpty())
        return;
    TakeNoteLines(picker->CurrentNote(), lines);
}

// A copy passes push as false, so lines come over with the quantity still open, and lines already
// returned in full are left out.
void TMarket_ReturnGoods_DocuFrm::TakeNoteLines(const QString &noteNo, const QList<int> &lineNos)
{
    if (!requireOpen() || noteNo.isEmpty())
        return;
    takeNote(noteNo, lineNos, false);
    setMoneyTitles();
    updateCommands();
}

// The empty list stands for all lines of the note, and push as true keeps their stored amounts. No
// open test is made here, so the caller must provide a bill that may be filled.
void TMarket_ReturnGoods_DocuFrm::FillFromNote(const QString &noteNo)
{
    takeNote(noteNo, {}, true);
    setMoneyTitles();
    updateCommands();
}

void TMarket_ReturnGoods_DocuFrm::takeNote(const QString &noteNo, const QList<int> &lineNos, bool push)
{
    // The copied lines take their customer prices together, in one look-up, instead of one each
    // as they are posted.
    m_linesPricedLater = true;
    // The guard clears the flag on the early returns too. It stays set through the price loop
    // below, so those posts do not set off a look-up per line and overwrite the price just stored.
    auto priceNow = qScopeGuard([this] { m_linesPricedLater = false; });
    salesreturn::TakeNote(*MasterDetailDataSet1->Connection, *master(), *detail(), noteNo, lineNos, push, LoginDate);
    DataSet &d = *detail();
    // The header is the lines' sum from the start (a push took the note's lines, not its totals).
    salesreturn::UpdateTotals(d, *master());
    QList<int> rows;
    QList<QPair<QString, double>> items;
    for (int r = 0; r < d.recordCount(); ++r) {
        const QString product = d.valueAt(r, d.fieldIndex(QStringLiteral("fstrProductID"))).toString().trimmed();
        if (product.isEmpty())
            continue;
        // rows and items run in step, but lines without an item code are left out. If row 1 of
        // three is blank, rows holds 0 and 2, and prices[1] belongs to row 2.
        rows << r;
        items << qMakePair(product, d.valueAt(r, d.fieldIndex(QStringLiteral("fdblProductQuantity"))).toDouble());
    }
    if (items.isEmpty() || !master()->isActive() || master()->isEmpty())
        return;
    const QList<double> prices = GetCustomerPrices(str(*master(), "fstrCustomerID"), items,
                                                   master()->value(QStringLiteral("fdatMakeDate")).toDate());
    // The loop moves the cursor from line to line, so the position is kept and restored
    // afterwards.
    const int current = d.currentRow();
    for (int i = 0; i < rows.size() && i < prices.size(); ++i) {
        d.moveTo(rows[i]);
        d.edit();
        d.setValue(QStringLiteral("fdblhsPrice"), prices[i]);
        d.post();
    }
    d.moveTo(current);
}

// Shows what the customer owes as of the login date and the part of it that is due, with two
// decimals. Without a customer the edits keep the text they have.
void TMarket_ReturnGoods_DocuFrm::FillReceivables()
{
    const QString customer = master()->isActive() && !master()->isEmpty() ? str(*master(), "fstrCustomerID") : QString();
    if (customer.isEmpty())
        return;
    const sales::Receivables r = sales::CustomerReceivables(*MasterDetailDataSet1->Connection, customer, LoginDate);
    YskEdt->setText(QString::number(r.closing, 'f', 2));
    DqysEdt->setText(QString::number(r.due, 'f', 2));
}

// The checks stand before the recomputation, so the totals are worked with a customer, a rate and
// item codes in place.
void TMarket_ReturnGoods_DocuFrm::onSaveChecks(DataSet &ds)
{
    if (str(ds, "fstrCustomerID").isEmpty() || str(ds, "fstrCustomerName").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("客户")));
        CNameEdt->setFocus();
        db::abort();
    }
    // Nothing is divided by a missing rate.
    if (num(ds, "fdblRMBHL") == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("币别不为空")));
        db::abort();
    }
    // The goods are booked by item code: a line typed by name without one is refused.
    RefuseLineWithoutItemCode(*detail());
    salesreturn::RecomputeForSave(*detail(), ds);
}

void TMarket_ReturnGoods_DocuFrm::onSaved(DataSet &)
{
    setMoneyTitles();
    updateCommands();
}

/*
 * Lists one customer's newest prices for one item from a single chosen source: quotations, orders,
 * invoices or deliveries. The code boxes, the count and the ticked source box hold the state of
 * the query; RunSource reads the codes and the count afresh each time and takes its statement from
 * SourceSql. Prepare fills the boxes before the window is shown; afterwards the item picker, the
 * source boxes and the count field lead to the same RunSource. The opening price is a second
 * look-up beside the list, and emptyRuleOpeningPrice judges by the state of CalcQry, so it has to
 * run after RunSource.
 */
#include "sales/Market_CustomerPrice.h"
#include <QKeyEvent>
#include "sales/Market_CustomerPrice_Rules.h"
#include "core/CustomerFilter.h"
#include "core/DocumentFields.h"
#include "sales/SalesDocumentPicks.h"
#include "core/BaseFormParts.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "core/MasterDetailDataSet.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using Source = TMarket_CustomerPrice_ListRepFrm::Source;

namespace {
using docfields::named;

} // namespace

TMarket_CustomerPrice_ListRepFrm::TMarket_CustomerPrice_ListRepFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_CustomerPrice_ListRepFrm"));
    setWindowTitle(QStringLiteral("客户价格查询"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(720, 420);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    DBEditEh1 = named(new QLineEdit(this), "DBEditEh1");
    DBEditEh2 = named(new QLineEdit(this), "DBEditEh2");
    DBEditEh3 = named(new QLineEdit(this), "DBEditEh3");
    DBEditEh4 = named(new QLineEdit(this), "DBEditEh4");
    for (QLineEdit *e : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4})
        e->setReadOnly(true); // codes come from the pickers; names are shown only
    CustomerBtn = named(new QToolButton(this), "CustomerBtn");
    ItemBtn = named(new QToolButton(this), "ItemBtn");
    for (QToolButton *b : {CustomerBtn, ItemBtn}) {
        b->setText(QStringLiteral("+"));
        b->setToolTip(QStringLiteral("F2"));
    }
    DBEditEh1->installEventFilter(this);
    DBEditEh3->installEventFilter(this);
    Image1 = named(new QToolButton(this), "Image1");
    Image1->setText(QStringLiteral("…"));
    Image1->setToolTip(QStringLiteral("客户资料"));
    Image1->setVisible(false);
    top->addWidget(new QLabel(QStringLiteral("客户"), this), 0, 0);
    top->addWidget(DBEditEh1, 0, 1);
    top->addWidget(CustomerBtn, 0, 2);
    top->addWidget(Image1, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 4);
    top->addWidget(DBEditEh2, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("商品"), this), 1, 0);
    top->addWidget(DBEditEh3, 1, 1);
    top->addWidget(ItemBtn, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("名称"), this), 1, 4);
    top->addWidget(DBEditEh4, 1, 5);
    top->setColumnStretch(5, 1);
    outer->addLayout(top);

    auto *row = new QHBoxLayout;
    ZkMoneyEdt = named(new QLineEdit(QStringLiteral("10"), this), "ZkMoneyEdt");
    // The validator keeps letters out while typing but lets the box be emptied, so an empty count
    // still reaches the handlers and countGiven has to refuse it.
    ZkMoneyEdt->setValidator(new QIntValidator(0, 100000, ZkMoneyEdt));
    ZkMoneyEdt->setFixedWidth(50);
    row->addWidget(new QLabel(QStringLiteral("显示最近"), this));
    row->addWidget(ZkMoneyEdt);
    row->addWidget(new QLabel(QStringLiteral("次价格"), this));
    row->addSpacing(16);
    CheckBox1 = named(new QCheckBox(QStringLiteral("报价"), this), "CheckBox1");
    CheckBox3 = named(new QCheckBox(QStringLiteral("订单"), this), "CheckBox3");
    CheckBox2 = named(new QCheckBox(QStringLiteral("发票"), this), "CheckBox2");
    CheckBox4 = named(new QCheckBox(QStringLiteral("送货"), this), "CheckBox4");
    for (QCheckBox *b : {CheckBox1, CheckBox3, CheckBox2, CheckBox4}) {
        row->addWidget(b);
        // The clicked signal answers the user only: setChecked, which SourceClicked and Prepare
        // call, does not emit it, so unticking the other boxes cannot start the handler again.
        connect(b, &QCheckBox::clicked, this, [this, b] { SourceClicked(b); });
    }
    row->addSpacing(16);
    Label16 = named(new QLabel(this), "Label16");
    Label16->setVisible(false);
    row->addWidget(Label16);
    row->addStretch();
    SpeedButton7 = named(new QToolButton(this), "SpeedButton7");
    SpeedButton7->setText(QStringLiteral("关闭"));
    row->addWidget(SpeedButton7);
    outer->addLayout(row);

    CalcQry = new db::Query(this);
    CalcQry->setObjectName(QStringLiteral("CalcQry"));
    DBGridEh1 = named(new widgets::DataGrid(this), "DBGridEh1");
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setAllowAppend(false);
    DBGridEh1->setAllowInsert(false);
    DBGridEh1->setAllowDelete(false);
    // The list look takes the first column for the row marks: a record number stands there.
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    // From here on the field names are the aliases SourceSql gives the columns of each source, so
    // one grid serves all four; an alias renamed there has to be renamed here too.
    DBGridEh1->addColumn(QStringLiteral("djh"), QStringLiteral("单号"), 100)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGridEh1->addColumn(QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 70);
    DBGridEh1->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    DBGridEh1->addColumn(QStringLiteral("YWY"), QStringLiteral("销售人员"), 70);
    DBGridEh1->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    DBGridEh1->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70)->setTag(1002);
    DBGridEh1->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    DBGridEh1->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 70)->setTag(1001);
    DBGridEh1->addColumn(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 90)->setTag(1000);
    DBGridEh1->setDataSet(CalcQry);
    StyleListGrid(DBGridEh1, true);
    outer->addWidget(DBGridEh1, 1);

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    connect(ItemBtn, &QToolButton::clicked, this, [this] { ItemPick(); });
    // The codes come from the pickers: F2 or Alt+Down opens one, a character typed says so.
    widgets::openWithKeys(DBEditEh1, CustomerBtn);
    widgets::openWithKeys(DBEditEh3, ItemBtn);
    connect(Image1, &QToolButton::clicked, this, [this] { CustomerCardClick(); });
    connect(SpeedButton7, &QToolButton::clicked, this, &QDialog::close);
    connect(ZkMoneyEdt, &QLineEdit::textEdited, this, [this] { CountChanged(); });
    // Unlike textEdited above, textChanged also follows setText. That is needed here, because the
    // code box is read-only and gets its text from CustomerPick and Prepare.
    connect(DBEditEh1, &QLineEdit::textChanged, this,
            [this] { Image1->setVisible(!DBEditEh1->text().trimmed().isEmpty()); });
    // Called last, so that the widgets, the grid and the query already exist when it runs.
    FormCreate();
}

// Pairs each source with its box; the numbers in the box names do not follow the order of the
// sources. None gives a null pointer, with which Prepare unticks all four boxes.
QCheckBox *TMarket_CustomerPrice_ListRepFrm::boxOf(Source s) const
{
    switch (s) {
    case Source::Quotations:
        return CheckBox1;
    case Source::Orders:
        return CheckBox3;
    case Source::Invoices:
        return CheckBox2;
    case Source::Deliveries:
        return CheckBox4;
    case Source::None:
        break;
    }
    return nullptr;
}

Source TMarket_CustomerPrice_ListRepFrm::ticked() const
{
    // The order the refreshes test the boxes in.
    for (Source s : {Source::Deliveries, Source::Invoices, Source::Orders, Source::Quotations})
        if (boxOf(s)->isChecked())
            return s;
    return Source::None;
}

// Says whether the count can be used: an empty box or text that is no whole number fails in toInt,
// and a negative number is refused here. 0 is accepted and lists no rows. The number is written
// even when the answer is false, so the answer has to be looked at first.
bool TMarket_CustomerPrice_ListRepFrm::countGiven(int *n) const
{
    bool ok = false;
    const int v = ZkMoneyEdt->text().trimmed().toInt(&ok);
    if (n)
        *n = v;
    return ok && v >= 0;
}

// Takes customer and item from their boxes, so callers set these before the call. The ticks and
// the opening price are not touched here; callers see to both.
void TMarket_CustomerPrice_ListRepFrm::RunSource(Source source)
{
    // Closed before the checks, so that an early return leaves an empty list and not the rows of
    // the previous source or item.
    CalcQry->close();
    int n = 0;
    db::Connection *con = CommonConnection();
    // The order of the tests matters: None has no view to look for, n is filled on the way, and
    // con is tested before it is dereferenced.
    if (source == Source::None || !countGiven(&n) || !con || !RelationExists(*con, customerprice::viewOf(source)))
        return;
    // The keys are the :customer, :product and :n of SourceSql. For Orders with a count of 10 the
    // statement reads Sale_YWD_View and ends in "limit 10".
    QVariantMap params{{QStringLiteral("customer"), DBEditEh1->text().trimmed()},
                       {QStringLiteral("product"), DBEditEh3->text().trimmed()},
                       {QStringLiteral("n"), n}};
    // A salesman sees the bills of his own customers only (option YbszCbm3), however the
    // history was opened.
    const QString visible = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
    SetDataSetSQL(*CalcQry, customerprice::SourceSql(source, visible), params);
    Reopen(*CalcQry);
    ApplyListDateFormats(DBGridEh1);
}

void TMarket_CustomerPrice_ListRepFrm::ShowOpeningPrice()
{
    // Reset before the checks, so a missing code, a missing connection or a price of 0 all end
    // with 0 and a hidden label.
    OpeningPrice = 0;
    Label16->setVisible(false);
    const QString customer = DBEditEh1->text().trimmed();
    const QString item = DBEditEh3->text().trimmed();
    if (customer.isEmpty() || item.isEmpty() || !CommonConnection())
        return;
    OpeningPrice = GetCustomerPrice(customer, item, 0, LoginDate);
    if (OpeningPrice != 0) {
        // 15 significant digits without trailing zeros: 12.50 is shown as 12.5, and 0.1 stays 0.1
        // without the noise of its binary form.
        Label16->setText(QStringLiteral("期初价格:") + QString::number(OpeningPrice, 'g', 15));
        Label16->setVisible(true);
    }
}

void TMarket_CustomerPrice_ListRepFrm::emptyRuleOpeningPrice()
{
    // A source without rows for the pair, or whose bills are not kept here, lists nothing.
    if (countGiven() && ticked() != Source::None && (!CalcQry->isActive() || CalcQry->isEmpty()))
        ShowOpeningPrice();
}

void TMarket_CustomerPrice_ListRepFrm::SourceClicked(QCheckBox *box)
{
    // The box has already toggled when its click arrives, so turning it once more restores the
    // state before the click.
    if (!countGiven()) {
        // No count: nothing is listed; the tick stays as it was.
        box->setChecked(!box->isChecked());
        return;
    }
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        if (b != box)
            b->setChecked(false);
    OpeningPrice = 0;
    Label16->setVisible(false);
    if (!box->isChecked()) {
        CalcQry->close();
        return;
    }
    // With the others unticked, ticked() can only name the clicked box's source. The opening price
    // is looked up here whether or not rows were listed, while CountChanged asks for it only when
    // the list is empty.
    RunSource(ticked());
    ShowOpeningPrice();
}

// Runs on each keystroke, so numbers on the way are listed too: erasing 10 and typing 25 passes
// through 1, empty, 2 and 25, and the empty step closes the list.
void TMarket_CustomerPrice_ListRepFrm::CountChanged()
{
    if (!countGiven()) {
        CalcQry->close();
        return;
    }
    const Source s = ticked();
    if (s == Source::None)
        return;
    RunSource(s);
    OpeningPrice = 0;
    Label16->setVisible(false);
    emptyRuleOpeningPrice();
}

void TMarket_CustomerPrice_ListRepFrm::CustomerPick()
{
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    DBEditEh1->setText(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
    DBEditEh2->setText(row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
    // Another customer's items: the item is cleared; the rows stay until the next refresh.
    DBEditEh3->clear();
    DBEditEh4->clear();
}

void TMarket_CustomerPrice_ListRepFrm::ItemPick()
{
    const QString customer = DBEditEh1->text().trimmed();
    // Items are offered per customer, so the picker needs the customer's code and name before it
    // loads its list, and it loads the list before it is shown.
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    picker->CustomerId = customer;
    picker->CustomerName = DBEditEh2->text().trimmed();
    picker->openCustomerItems();
    // An accepted picker may still have no row to take, so its query must exist, be open and hold
    // rows before a value is read from it.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    DBEditEh3->setText(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
    DBEditEh4->setText(picker->SelQry->value(QStringLiteral("fstrCpName")).toString().trimmed());
    // Without a usable count the picked item stays in the boxes and only the look-ups are left
    // out.
    if (!countGiven())
        return;
    const Source s = ticked();
    if (s != Source::None)
        RunSource(s);
    else
        ShowOpeningPrice();
    // Does nothing after the ShowOpeningPrice branch, where no source is ticked; it serves the
    // case of a source that listed nothing.
    emptyRuleOpeningPrice();
}

void TMarket_CustomerPrice_ListRepFrm::CustomerCardClick()
{
    sales::OpenCustomerCard(DBEditEh1->text());
}

// The codes go into the boxes first because RunSource reads them there. A name is read from the
// database only when the caller gave none and its code is not blank. The opening price is left to
// onFormShow.
void TMarket_CustomerPrice_ListRepFrm::Prepare(const QString &customerId, const QString &productId, Source source,
                                               const QString &customerName, const QString &productName)
{
    DBEditEh1->setText(customerId.trimmed());
    DBEditEh3->setText(productId.trimmed());
    QString cName = customerName;
    if (cName.isEmpty() && CommonConnection() && !customerId.trimmed().isEmpty())
        cName = customerprice::CustomerName(CON(), customerId);
    QString pName = productName;
    if (pName.isEmpty() && CommonConnection() && !productId.trimmed().isEmpty())
        pName = customerprice::ItemName(CON(), productId);
    DBEditEh2->setText(cName.trimmed());
    DBEditEh4->setText(pName.trimmed());
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(b == boxOf(source));
    RunSource(source);
}

// Returning true ends the handling of F2 in the two code boxes; other keys and widgets go on to
// the base class.
bool TMarket_CustomerPrice_ListRepFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2
        && (watched == DBEditEh1 || watched == DBEditEh3)) {
        if (watched == DBEditEh1)
            CustomerPick();
        else
            ItemPick();
        return true;
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// When the window is opened through ShowCustomerPriceHistory, Prepare has already run, so CalcQry
// tells whether the source has rows. The price of an earlier showing is cleared first.
void TMarket_CustomerPrice_ListRepFrm::onFormShow()
{
    OpeningPrice = 0;
    Label16->setVisible(false);
    DBEditEh1->setFocus();
    emptyRuleOpeningPrice();
}

// The window is filled before it is run, so it opens with its rows. The customer name is passed
// empty, which makes Prepare read it. An answer of -1 means the window could not be had, apart
// from QDialog's 0 for rejected and 1 for accepted.
int ShowCustomerPriceHistory(QWidget *parent, const QString &customerId, const QString &productId,
                             TMarket_CustomerPrice_ListRepFrm::Source source, const QString &productName)
{
    Q_UNUSED(parent);
    auto *w = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TMarket_CustomerPrice_ListRepFrm")));
    if (!w)
        return -1;
    w->Prepare(customerId, productId, source, QString(), productName);
    return DialogService::current().execModal(w);
}

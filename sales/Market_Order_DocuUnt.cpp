#include "sales/Market_Order_DocuUnt.h"
#include "core/DocumentFields.h"
#include "core/HeaderForm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/SalesDocumentPicks.h"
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
#include <QGridLayout>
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

// The declaration of the lines' working table, in the order of the stored table's columns.
QStringList lineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#OperationDetail] ("),
            QStringLiteral(
                "YWD varchar(10), fintOrder int, fstrWorkBillID varchar(50), fstrPrintName varchar(200), fstrPrintUnit varchar(10), "
                "fstrPrintStyle varchar(50), fstr1 varchar(50), fstr2 varchar(4000), fdbl1 numeric(12,2), fstrPrintQuantity numeric(12,4), "
                "fdblPrintPrice money, fdblMoney money, fstrStatus varchar(50), FstrproductId varchar(50), fdblwidth numeric(18,4), "
                "fdbllength numeric(18,4), fbitisSel bit, fdblsendSl numeric(18,4), fbitIswork bit, Fdblzs numeric(18,4), "
                "fstrGZD varchar(200), fdatJhdate datetime, fdblsf numeric(18,4), fdbl2 numeric(18,4), fdbl3 numeric(18,4), "
                "fdbl4 numeric(18,4), fstr3 varchar(50), fdblbhsPrice numeric(18,6), fdblhsPrice numeric(18,6), fdblsl numeric(18,6), "
                "fdblslMoney numeric(18,6), fdblslRMBMoney numeric(18,6), fdblProductPrice2 numeric(18,6), fstrmlbh varchar(50), "
                "fstrtxm varchar(50), fstrXh varchar(50), fdblxs1 numeric(18,6), fdblxs2 numeric(18,6), fdblxs3 numeric(18,6), "
                "fdblxs4 numeric(18,6), fstrmlbh1 varchar(50), fstrckid varchar(50), fstrckName varchar(50), Fdatescrq datetime, "
                "fstrsedm varchar(50), fstrse varchar(50), fdblyjmony numeric(18,6), fstrkmbh varchar(50), fstrcbhsdm varchar(50), "
                "fstrxmdm varchar(50), fdblwqsl numeric(18,6), fdblkcz numeric(18,6), fstrxsdd varchar(50), fstrcogm varchar(50), "
                "fstrslx varchar(50), fstrmbb varchar(50), fstrmbgjz varchar(50), fstrjch varchar(50), fstrywhb varchar(50), "
                "fstrdwwlh varchar(50), fdblcd numeric(18,6), fdblkd numeric(18,6), fdblgd numeric(18,6), fdbltj numeric(18,6), "
                "fstrtjdw varchar(50), fdblzl numeric(18,6), fdblssje numeric(18,6), fstrdjbh varchar(50), fstrgrrz varchar(50), "
                "fstrgz varchar(500), fdblfjfy numeric(18,6), fdblfjfy1 numeric(18,6), fstrYJ1ssz varchar(50), fdblYJ1ss numeric(18,6), "
                "fdblYJ1ssbb numeric(18,6), fdblYJ1gz numeric(18,6), fdblfjfy2 numeric(18,6), fdblfjfy3 numeric(18,6), "
                "fStrYJ2ssz varchar(50), fdblYJ2ss numeric(18,6), fdblYJ2ssbb numeric(18,6), fdblYJ2gz numeric(18,6), "
                "fdblfjfy4 numeric(18,6), fdblfjfy5 numeric(18,6), fstrYJ3ssz varchar(50), fdblYJ3ss numeric(18,6), "
                "fdblYJ3ssbb numeric(18,6), fdblYJ3gz numeric(18,6), fdblfxje numeric(18,6), fdblml numeric(18,6), fstrdz varchar(200), "
                "fstrmbpz varchar(50), fstryswl varchar(50), fstrzywb varchar(50), fstrfyfs varchar(50), fstrzdd varchar(50), "
                "fstrjclx varchar(50), fstrjcck varchar(50), fstrgjc varchar(50), fstrjcdw varchar(50), fstrbzbh varchar(50), "
                "fdblBl numeric(18,6))")};
}

using docfields::named;
using docfields::num;
using docfields::str;
using docfields::shortBillNumber;
} // namespace

TMarket_Order_DocuFrm::TMarket_Order_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Market_Order_DocuFrm"));
    setWindowTitle(QStringLiteral("销售订单"));
    resize(842, 546);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("YWD");
    md->MasterTableName = QStringLiteral("OperationMaster");
    md->TableStructor = lineTableDeclaration();
    StateField = QStringLiteral("fstr5");
    NameField = QStringLiteral("fstrCustomerName");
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
        {"联系人",         "ContactEdt",       "fstrCustomerContactName",  1, 0, 1, Kind::ReadOnly,  Tag::WhileOpen},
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

    // Second page: delivery and invoice details and the receivable figures.
    const sales::SecondPage page = sales::BuildSecondPage(
        TabSheet2,
        {{{"交货方式", "JhStyleEdt", "fstrJhstyle"}, {"送货到", "AddressEdt", "fstrCustomerAddressName"},
          {"收货人", "ConsigneeEdt", "fstr7"}, {"开票到", "InvoiceAddressEdt", "fstr10"}}},
        3);
    JhStyleEdt = page.edits[0];
    AddressEdt = page.edits[1];
    ConsigneeEdt = page.edits[2];
    InvoiceAddressEdt = page.edits[3];
    YskEdt = page.ysk;
    DqysEdt = page.dqys;

    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    connect(CustomerBtn, &QToolButton::clicked, this, [this] { CustomerPick(); });
    connect(SalesmanEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(2); });
    connect(PayTermsEdt, &widgets::DbEditBase::editButtonClicked, this, [this] { ShowList(10); });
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
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->isReadOnly())
            m_designedReadOnly << g->column(i)->fieldName();
    connect(g, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (c && c->fieldName().compare(QLatin1String("fstrPrintName"), Qt::CaseInsensitive) == 0)
            PrintedItemPick();
    });
    connect(g, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { LineTyped(column, text); });
    // F3 in the price column: the customer's earlier order prices of the line's item.
    connect(g, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        widgets::GridColumn *c = DBGridEh1->column(DBGridEh1->currentColumn());
        if (e->key() != Qt::Key_F3 || !c || c->fieldName().compare(QLatin1String("fdblPrintPrice"), Qt::CaseInsensitive) != 0
            || !master()->isActive() || detail()->isEmpty())
            return;
        e->accept();
        ShowCustomerPriceHistory(this, str(*master(), "fstrCustomerID"), str(*detail(), "FstrproductId"),
                                 TMarket_CustomerPrice_ListRepFrm::Source::Orders, str(*detail(), "fstrPrintName"));
    });
    // The focus entering the line grid (the grid or any of its parts) from elsewhere.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == DBGridEh1 || DBGridEh1->isAncestorOf(w)); };
        if (inGrid(now) && !inGrid(old))
            lineAreaEntered();
    });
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

// The display class of a column decides what the per-user column settings show by default,
// and class 1 lets the settings open a column for typing. A column designed read-only ("数量",
// "含税价", the printed item's name, size and unit, the tax code) stays read-only until the
// user's own settings store a choice for it.
void TMarket_Order_DocuFrm::keepDesignedReadOnly()
{
    QStringList chosen;
    auto q = MasterDetailDataSet1->Connection->exec(
        QStringLiteral("select fstrcolName from Base_BillFormatControl where UserID = :uid and fstrType = :type"),
        {{QStringLiteral("uid"), LoginUserId}, {QStringLiteral("type"), KeyField()}});
    while (q.next())
        chosen << q.value(0).toString().trimmed();
    for (int i = 0; i < DBGridEh1->columnCount(); ++i) {
        widgets::GridColumn *c = DBGridEh1->column(i);
        if (c && m_designedReadOnly.contains(c->fieldName()) && !chosen.contains(c->fieldName()))
            SetColumnEditable(*c, false);
    }
}

void TMarket_Order_DocuFrm::onFormCreate()
{
    keepDesignedReadOnly();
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
        MasterDetailDataSet1->Connection->exec(QStringLiteral("select * from SP_Scgl_Opr_DelYwd(:ywd)"),
                                               {{QStringLiteral("ywd"), str(ds, "YWD")}});
    };
    md->setBetweenLinesAndMasterHook([this] { checkStoredOrderInSave(); });
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    connect(DelBillAct, &QAction::triggered, this, [this] { DeleteOrder(); });
    connect(CheckAct, &QAction::triggered, this, [this] { afterAudit(); });
    connect(detail(), &DataSet::currentChanged, this, [this] {
        LineContentEdt->setText(detail()->isActive() && !detail()->isEmpty() ? str(*detail(), "fstr2") : QString());
    });
    connect(HidePageC, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && YskEdt->text().isEmpty())
            FillReceivables();
    });
}

void TMarket_Order_DocuFrm::onFormShow()
{
    ListGrd->hide();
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

sales::OrderLineFigures TMarket_Order_DocuFrm::currentLine() const
{
    const DataSet &d = *detail();
    sales::OrderLineFigures f;
    f.quantity = num(d, "fstrPrintQuantity");
    f.price = num(d, "fdblPrintPrice");
    f.priceNoTax = num(d, "fdblbhsPrice");
    f.taxRate = num(d, "fdblsl");
    f.money = num(d, "fdblMoney");
    f.baseMoney = num(d, "fdblsf");
    f.tax = num(d, "fdblslMoney");
    f.baseTax = num(d, "fdblslRMBMoney");
    return f;
}

void TMarket_Order_DocuFrm::writeCurrentLine(const sales::OrderLineFigures &f)
{
    DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrPrintQuantity"), f.quantity);
    d.setValue(QStringLiteral("fdblPrintPrice"), f.price);
    d.setValue(QStringLiteral("fdblbhsPrice"), f.priceNoTax);
    d.setValue(QStringLiteral("fdblMoney"), f.money);
    d.setValue(QStringLiteral("fdblsf"), f.baseMoney);
    d.setValue(QStringLiteral("fdblslMoney"), f.tax);
    d.setValue(QStringLiteral("fdblslRMBMoney"), f.baseTax);
}

void TMarket_Order_DocuFrm::RecalcLine(bool fromMoney)
{
    sales::OrderLineFigures f = currentLine();
    try {
        if (fromMoney)
            sales::RecalcLineFromMoney(f, rate());
        else
            sales::RecalcLineFromPrice(f, rate());
    } catch (const sales::OrderFigureError &e) {
        ShowMsg(e.message());
        return;
    }
    writeCurrentLine(f);
    UpdateTotals();
}

void TMarket_Order_DocuFrm::UpdateTotals()
{
    const sales::LineSums sums = sales::SumLinesWithCurrent(*detail(), QStringLiteral("FstrproductId"), QStringLiteral("fdblMoney"), QStringLiteral("fdblslMoney"));
    DataSet &m = *master();
    if (m.state() == DataSet::State::Browse)
        m.edit();
    sales::OrderTotals t;
    t.fdbl2 = num(m, "fdbl2");
    t.fdbl3 = num(m, "fdbl3");
    t.fdblFyS = num(m, "fdblFyS");
    sales::ApplyLineSums(t, sums.money, sums.tax);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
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
    db::Query c(&con, QStringLiteral("select * from Customer where fstrCustomerID = :id"));
    c.setParam(QStringLiteral("id"), customerId);
    c.open();
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    auto cs = [&c](const char *f) { return c.value(QLatin1String(f)).toString().trimmed(); };
    m.setValue(QStringLiteral("fstrCustomerID"), cs("fstrCustomerID"));
    m.setValue(QStringLiteral("fstrCustomerName"), cs("fstrCustomerName"));
    m.setValue(QStringLiteral("fstrOfficePhotoNumber"), sales::JoinPhoneNumbers(cs("fstOfficePhotoNumber"), cs("fstShoujiNumber")));
    m.setValue(QStringLiteral("fstr1"), cs("fstrFxNumber"));
    m.setValue(QStringLiteral("fstrCustomerAddressName"), cs("fstrCustomerAddressName"));
    m.setValue(QStringLiteral("fstrCustomerContactName"), cs("fstrCustomerContactName"));
    const int days = c.value(QStringLiteral("fintDate")).toInt();
    m.setValue(QStringLiteral("fdatjsDate"), QDateTime(LoginDate.addDays(days), QTime(0, 0)));
    m.setValue(QStringLiteral("fstr3"), cs("Fstrobligate2"));
    m.setValue(QStringLiteral("fstr4"), cs("Fstrobligate1"));
    m.setValue(QStringLiteral("fstrJhstyle"), cs("fstr10"));
    m.setValue(QStringLiteral("fstrJHType"), cs("fstrqyxz"));
    m.setValue(QStringLiteral("fstr7"), cs("fstrBankDescription"));
    m.setValue(QStringLiteral("fstr10"), cs("fstrkaipiao"));
    m.setValue(QStringLiteral("fstrFkMode"), cs("Fstrfymc"));
    m.setValue(QStringLiteral("fstrFkModeid"), cs("fstrPaymentCondition"));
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
    db::Query item(&con, QStringLiteral("select * from Base_CpName where fstrCpid = :id"));
    item.setParam(QStringLiteral("id"), itemId);
    item.open();
    if (item.isEmpty())
        return;
    double custRate = 0;
    QString custTax;
    {
        auto r = con.exec(QStringLiteral("select fstrCWTaxGroup, fdbl5 from Customer where fstrCustomerID = :id"),
                          {{QStringLiteral("id"), customer}});
        if (r.next()) {
            custTax = r.isNull(0) ? QString() : r.value(0).toString().trimmed();
            custRate = r.isNull(1) ? 0.0 : r.value(1).toDouble();
        }
    }
    db::Query variants(&con, QStringLiteral("select * from Base_CpNameDetail where fstrCpid = :id order by fstrCpKh"));
    variants.setParam(QStringLiteral("id"), itemId);
    variants.open();
    const QDate made = master()->value(QStringLiteral("fdatMakeDate")).toDate();
    DataSet &d = *detail();
    if (d.isEmpty()) {
        d.append();
    }
    auto fill = [&] {
        if (!d.isEditing())
            d.edit();
        if (str(d, "fstrgrrz").isEmpty()) {
            d.setValue(QStringLiteral("fdblsl"), RoundQty(custRate));
            d.setValue(QStringLiteral("fstrgrrz"), custTax);
        }
        d.setValue(QStringLiteral("FstrproductId"), itemId);
        d.setValue(QStringLiteral("fstrPrintName"), item.value(QStringLiteral("fstrCpName")));
        d.setValue(QStringLiteral("fstrPrintStyle"), item.value(QStringLiteral("fstrCpStyle")));
        d.setValue(QStringLiteral("fstrPrintUnit"), item.value(QStringLiteral("fstrCpUnit")));
        d.setValue(QStringLiteral("fstrmlbh"), item.value(QStringLiteral("fstr3")));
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
    for (variants.first(); !variants.eof(); variants.next()) {
        if (!first) {
            if (newOrder && d.recNo() < d.recordCount())
                d.next();
            else
                d.append();
        }
        first = false;
        fill();
        const QString kh = variants.value(QStringLiteral("fstrCpKh")).toString().trimmed();
        const QString cm = variants.value(QStringLiteral("fstrCpcm")).toString().trimmed();
        d.setValue(QStringLiteral("fstr1"), cm.isEmpty() ? kh : kh + QStringLiteral(" / ") + cm);
        d.setValue(QStringLiteral("fstrPrintQuantity"), variants.value(QStringLiteral("fdbl1")).toDouble());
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
    sales::ShowSalesList(no, ListGrd, no == 2 ? static_cast<QWidget *>(SalesmanEdt) : static_cast<QWidget *>(PayTermsEdt),
                         this);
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
    if (m.state() == DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstr3"), rows->value(QStringLiteral("fstrManName")));
    m.setValue(QStringLiteral("fstr4"), rows->value(QStringLiteral("fstrManCode")));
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
    sales::OrderTotals t;
    t.fdbl2 = num(ds, "fdbl2");
    t.fdbl4 = num(ds, "fdbl4");
    t.fdblFyS = num(ds, "fdblFyS");
    t.fdbl3 = num(ds, "fdbl3");
    DBGridEh1->invalidateFooters();
    sales::ApplySaveTotals(t, DBGridEh1->footerSum(QStringLiteral("fdblMoney")),
                           DBGridEh1->footerSum(QStringLiteral("fdblslMoney")), rate());
    ds.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    ds.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    ds.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    ds.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    ds.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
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
    con.exec(QStringLiteral("select * from SP_Sale_Opr_UpYWDGx(:bjd, :ywd, :uid)"),
             {{QStringLiteral("bjd"), firstQuote}, {QStringLiteral("ywd"), no}, {QStringLiteral("uid"), LoginUserId}});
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
    QString customerName = QueryString(QStringLiteral("select fstrenglish from Customer where fstrCustomerID = :id"),
                                       QStringLiteral("fstrenglish"), {{QStringLiteral("id"), str(m, "fstrCustomerID")}});
    if (customerName.trimmed().isEmpty())
        customerName = str(m, "fstrCustomerName");
    // The copied content and the ticket stand or fall with the ticket's first save.
    std::optional<db::Transaction> tx(std::in_place, con);
    DataSet &tm = *ticket->master();
    DataSet &tl = *ticket->detail();
    tm.append();
    tm.setValue(QStringLiteral("fstrCustomerid"), m.value(QStringLiteral("fstrCustomerID")));
    tm.setValue(QStringLiteral("fstrPrintStyle"), m.value(QStringLiteral("fstrCustomerAddressName")));
    tm.setValue(QStringLiteral("fstr4"), m.value(QStringLiteral("fstrFkModeid")));
    tm.setValue(QStringLiteral("fstrPrintUnit"), m.value(QStringLiteral("fstrJhstyle")));
    if (OptionOn(QStringLiteral("YbszCbm41")))
        tm.setValue(QStringLiteral("fstrManualID"), no);
    tm.setValue(QStringLiteral("fstrCustomername"), customerName);
    const QString ticketNo = tm.value(QStringLiteral("GZD")).toString().trimmed();
    auto at = [&d](int r, const char *f) { return d.valueAt(r, d.fieldIndex(QLatin1String(f))); };
    for (int r : rows) {
        tl.append();
        tl.setValue(QStringLiteral("fstrCustomerid"), tm.value(QStringLiteral("fstrCustomerid")));
        tl.setValue(QStringLiteral("fstrCustomername"), customerName);
        tl.setValue(QStringLiteral("fstrproductid"), at(r, "FstrproductId"));
        tl.setValue(QStringLiteral("fstrproductname"), at(r, "fstrPrintName"));
        tl.setValue(QStringLiteral("fstrproductstyle"), at(r, "fstrPrintStyle"));
        tl.setValue(QStringLiteral("fstr5"), at(r, "fstr1"));
        tl.setValue(QStringLiteral("fstr1"), at(r, "fstr2"));
        tl.setValue(QStringLiteral("fstr2"), at(r, "fstrgz"));
        tl.setValue(QStringLiteral("fstrYWD"), no);
        tl.setValue(QStringLiteral("fstr6"), at(r, "fstrgrrz"));
        tl.setValue(QStringLiteral("fdbl6"), at(r, "fdblsl"));
        tl.setValue(QStringLiteral("fdbl2"), at(r, "fdblslMoney"));
        const QString line = QString::number(at(r, "fintOrder").toInt());
        tl.setValue(QStringLiteral("fstrYwdXh"), line);
        tl.setValue(QStringLiteral("fstr4"), str(m, "fstrCustomerContactName") + u' ' + str(m, "fstrOfficePhotoNumber"));
        if (SQLHasRows(QStringLiteral("select 1 from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh"),
                       {{QStringLiteral("ywd"), no}, {QStringLiteral("xh"), line}}))
            con.exec(QStringLiteral("select * from SP_Scgl_Opr_CopyGZDFromOrder(YWD => :ywd, YWDXH => :xh, DJH => :djh)"),
                     {{QStringLiteral("ywd"), no}, {QStringLiteral("xh"), line}, {QStringLiteral("djh"), ticketNo}});
        for (const char *f : {"fdblYwdQty", "fdblProductQuantity", "fdbl5"})
            tl.setValue(QLatin1String(f), at(r, "fstrPrintQuantity"));
        tl.setValue(QStringLiteral("fstrproductunit"), at(r, "fstrPrintUnit"));
        tl.setValue(QStringLiteral("fstrmemo"), at(r, "fstrdz"));
        tl.setValue(QStringLiteral("fdblProductprice"), at(r, "fdblPrintPrice"));
        tl.setValue(QStringLiteral("FdblProductMoney"), at(r, "fdblMoney"));
        tl.setValue(QStringLiteral("fdatJhdate"), m.value(QStringLiteral("fdatJhDate")));
        tl.post();
    }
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
    DataSet &nm = *note->master();
    DataSet &nl = *note->detail();
    nm.append();
    auto copy = [&](const char *to, const char *from) { nm.setValue(QLatin1String(to), m.value(QLatin1String(from))); };
    copy("fstrCustomerId", "fstrCustomerID");
    copy("fstrCustomername", "fstrCustomerName");
    for (const char *f : {"fstrFkMode", "fstrFkModeid", "fdblFkMonth", "fdblFkTs", "fstrCustomerAddressName",
                          "fstrCustomerContactName", "fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS", "fdblBaseRMBHL",
                          "fstrBaseRMBType", "fdblRMBHL", "fstrJhstyle"})
        copy(f, f);
    copy("fdblwbMoney", "fdblWbMoney");
    // The order's payment term from today; a payment day the month lacks gives the 28th.
    nm.setValue(QStringLiteral("fdatJsdate"),
                QDateTime(SettlementDate(str(m, "fstrFkMode"), num(m, "fdblFkMonth"), num(m, "fdblFkTs"), true), QTime(0, 0)));
    copy("fstrRevPerson", "fstr7");
    copy("fstrRevPersonTel", "fstrOfficePhotoNumber");
    copy("FstrCustometel", "fstrOfficePhotoNumber");
    copy("fstrManualID", "fstr2");
    copy("fstrSalePerson", "fstr3");
    copy("fstr6", "fstr4");
    nm.setValue(QStringLiteral("fstr2"), no);
    nm.setValue(QStringLiteral("fstr3"), QStringLiteral("YWD"));
    nm.setValue(QStringLiteral("fstr4"), QStringLiteral("基于销售订单") + shortBillNumber(no));
    copy("fstrKpAdd", "fstr10");
    copy("fstr8", "fstrCustomerSh");
    const double rmb = num(m, "fdblRMBHL");
    const DataSet &d = *detail();
    auto at = [&d](int r, const char *f) { return d.valueAt(r, d.fieldIndex(QLatin1String(f))); };
    for (int r = 0; r < d.recordCount(); ++r) {
        if (at(r, "fstrPrintName").toString().trimmed().isEmpty())
            continue;
        nl.append();
        nl.setValue(QStringLiteral("fstrProductid"), at(r, "FstrproductId"));
        nl.setValue(QStringLiteral("fstrProductName"), at(r, "fstrPrintName"));
        nl.setValue(QStringLiteral("fstrProductStyle"), at(r, "fstrPrintStyle"));
        nl.setValue(QStringLiteral("fdblProductPrice"), at(r, "fdblPrintPrice"));
        nl.setValue(QStringLiteral("fdblProductPrice2"), at(r, "fdblPrintPrice"));
        nl.setValue(QStringLiteral("fdblsl"), at(r, "fdblsl"));
        nl.setValue(QStringLiteral("Fdbllength"), at(r, "fdblbhsPrice"));
        const double sent = at(r, "fdblsendSl").toDouble();
        if (sent > 0) {
            const double qty = at(r, "fstrPrintQuantity").toDouble() - sent;
            const double base = RoundMoney(qty * at(r, "fdblPrintPrice").toDouble());
            const double taxRate = at(r, "fdblsl").toDouble();
            const double tax = RoundMoney(taxRate * base / (taxRate + 100));
            nl.setValue(QStringLiteral("fdblProductQuantity"), qty);
            nl.setValue(QStringLiteral("Fdbl1"), base);
            nl.setValue(QStringLiteral("fdblProductMoney"), rmb == 0 ? 0.0 : RoundMoney(base / rmb));
            nl.setValue(QStringLiteral("Fdbljs"), tax);
            nl.setValue(QStringLiteral("fdbl3"), RoundMoney(rmb * tax));
        } else {
            nl.setValue(QStringLiteral("fdblProductQuantity"), at(r, "fstrPrintQuantity"));
            nl.setValue(QStringLiteral("fdblProductMoney"), at(r, "fdblMoney"));
            nl.setValue(QStringLiteral("Fdbljs"), at(r, "fdblslMoney"));
            nl.setValue(QStringLiteral("fdbl3"), at(r, "fdblslRMBMoney"));
            nl.setValue(QStringLiteral("Fdbl1"), at(r, "fdblsf"));
        }
        nl.setValue(QStringLiteral("fstrProductUnit"), at(r, "fstrPrintUnit"));
        nl.setValue(QStringLiteral("fstrProductBatch"), at(r, "fstr1"));
        nl.setValue(QStringLiteral("FSTRMEMO"), at(r, "fstrdz"));
        nl.setValue(QStringLiteral("FstrSrcId"), no);
        nl.setValue(QStringLiteral("FstrDdId"), no);
        nl.setValue(QStringLiteral("FstrSrcOrder"), at(r, "fintOrder"));
        nl.setValue(QStringLiteral("FstrDdOrder"), at(r, "fintOrder"));
        nl.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("YWD"));
        nl.setValue(QStringLiteral("fstrgrrz"), at(r, "fstrgrrz"));
        nl.post();
    }
    note->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(note);
}

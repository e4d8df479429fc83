// The sales order's picks (customer, printed item), header lists, customer-card pictures, receivables,
// content button and look-ups up and down: what a person reaches from the header boxes.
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
// Fills a sales order from what the user picks and opens the documents around it. A customer or
// printed item comes from a registered picker, and its Take function then checks it and writes it
// through a column map. The drop-down lists share one grid, ListGrd: ShowList fills it and
// ApplyListRow writes the chosen row back, both by list number. The master and detail data sets
// are the state they share. Putting the master into edit reloads the lines, so code that does this
// has to find its line again.
const QString kOpen = QStringLiteral("未定");
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
const QString kTicketClass = QStringLiteral("TManu_Printing_DocuFrm");
const QString kDeliveryClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");
using docfields::named;
using docfields::num;
using docfields::str;
using docfields::shortBillNumber;
} // namespace

bool TMarket_Order_DocuFrm::CustomerPick()
{
    // Checked before the picker opens, so nobody searches for a customer the order could not take.
    // TakeCustomer checks again for itself, which covers a caller that already has the number.
    if (!requireOpen())
        return false;
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

bool TMarket_Order_DocuFrm::TakeCustomer(const QString &customerId)
{
    // Every refusal comes before the first write to the master, so a refused customer leaves the
    // header as it was. True is returned only once the header is filled.
    if (!requireOpen())
        return false;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // Each overdue rule has two options: one switches it on, the other holds the number of days,
    // which goes into both the search and the message.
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
    // The map copies the plain fields first. The fields set below are joined, computed or looked
    // up, and they keep the last word only while they stay after it.
    docform::ApplyColumnMap(sales::kCustomerToOrder, c, m);
    // The row's keys are in lower case and QVariantMap compares by case, so the name is lowered
    // first; a mixed-case key would give an empty string.
    auto cs = [&c](const char *f) { return c.value(QString::fromLatin1(f).toLower()).toString().trimmed(); };
    m.setValue(QStringLiteral("fstrOfficePhotoNumber"), sales::JoinPhoneNumbers(cs("fstOfficePhotoNumber"), cs("fstShoujiNumber")));
    const int days = c.value(QStringLiteral("fintdate")).toInt();
    // Counted from the login date, not from the clock: a login on the 1st with 10 days gives the
    // 11th at midnight. An empty fintdate counts as 0 days.
    m.setValue(QStringLiteral("fdatjsDate"), QDateTime(LoginDate.addDays(days), QTime(0, 0)));
    m.setValue(QStringLiteral("fdblFkMonth"), c.value(QStringLiteral("fdbl4")).toDouble());
    m.setValue(QStringLiteral("fdblFkTs"), days);
    const QString currency = GetCurrencyCode(cs("fstrBbtype"));
    const double exchange = GetExchangeRate(currency);
    m.setValue(QStringLiteral("fstr2"), currency);
    // A looked-up rate of 0 becomes 1.0 here, as the delivery note divides by this field.
    // fdblBaseRMBHL below keeps the rate as it was found.
    m.setValue(QStringLiteral("fdblRMBHL"), exchange == 0 ? 1.0 : exchange);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), exchange);
    // Has to follow the write of fstr2, because the titles are made from that field.
    setMoneyTitles();
    // These boxes still show the previous customer's receivables; they stay empty until
    // FillReceivables runs.
    YskEdt->clear();
    DqysEdt->clear();
    return true;
}

void TMarket_Order_DocuFrm::setMoneyTitles()
{
    const QString code = str(*master(), "fstr2");
    // A column missing from the grid is skipped. With code USD the title reads 总计(USD).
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
    // The picker window is a registered one that may have served another order, so the customer is
    // handed over on each call, before openCustomerItems uses it.
    picker->CustomerId = customer;
    picker->CustomerName = str(*master(), "fstrCustomerName");
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    picker->openCustomerItems();
    if (!detail()->isEmpty())
        picker->offerLine(str(*detail(), "fstrPrintName"), str(*detail(), "fstrPrintStyle"));
    // An accepted dialog is not enough: the picker's query must also be open and hold a row, or
    // there is no fstrCpid to read.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    TakePrintedItem(picker->SelQry->value(QStringLiteral("fstrCpid")).toString().trimmed());
}

void TMarket_Order_DocuFrm::TakePrintedItem(const QString &itemId)
{
    // An item without variants goes into the current line, which is not posted here. An item with
    // variants takes one line for each, posted in turn, with the variant's label and quantity.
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
    // Set by fill() when a contract price replaces a different one on a line with a quantity,
    // whose amounts are then out of date.
    bool repriced = false;
    auto fill = [&] {
        if (!d.isEditing())
            d.edit();
        // The customer's tax goes in only where the line has no tax code, so a code chosen earlier
        // survives a change of item.
        if (str(d, "fstrgrrz").isEmpty()) {
            d.setValue(QStringLiteral("fdblsl"), RoundQty(tax.rate));
            d.setValue(QStringLiteral("fstrgrrz"), tax.code);
        }
        d.setValue(QStringLiteral("FstrproductId"), itemId);
        docform::ApplyColumnMap(sales::kPrintedItemToOrderLine, item, d);
        // The customer's contract price; without one (0) the line keeps its own price, pulled from
        // a quotation or typed, which its amount was made of.
        const double price = GetCustomerPrice(customer, itemId, 0, made);
        if (price == 0)
            return;
        // Compared before the new price is written, since afterwards the two would be equal. An
        // old price of 0.50, a contract price of 0.45 and a quantity of 2000 set the flag; a
        // quantity of 0 has no amount to correct.
        repriced = price != num(d, "fdblPrintPrice") && num(d, "fstrPrintQuantity") != 0;
        d.setValue(QStringLiteral("fdblPrintPrice"), price);
        // Reads the tax rate from the line, which is why the tax is filled in before the price.
        d.setValue(QStringLiteral("fdblbhsPrice"), sales::PriceWithoutTax(price, num(d, "fdblsl")));
    };
    if (variants.isEmpty()) {
        fill();
        d.setValue(QStringLiteral("fstr1"), item.value(QStringLiteral("fstr1")));
        // A contract price on a line that has a quantity: its amounts follow as for a typed price.
        if (repriced)
            RecalcLine(false);
        return;
    }
    // On a new order the further variants first use the lines that already follow the cursor. On a
    // stored order each further variant is appended, so the lines below the cursor are not
    // overwritten.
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
        // Both parts give a label such as "K1 / M"; without the second part the first stands
        // alone.
        d.setValue(QStringLiteral("fstr1"), cm.isEmpty() ? kh : kh + QStringLiteral(" / ") + cm);
        d.setValue(QStringLiteral("fstrPrintQuantity"), variant.value(QStringLiteral("fdbl1")).toDouble());
        d.post();
    }
    // The empty line the cursor stands on after the last variant goes.
    if (newOrder && d.recNo() < d.recordCount()) {
        d.next();
        // Only a line without a printed name is removed; a filled one after the last variant
        // stays.
        if (str(d, "fstrPrintName").isEmpty())
            d.deleteRecord();
    }
}

// ---------------------------------------------------------------- lists

void TMarket_Order_DocuFrm::FillReceivables()
{
    // Without a current order both boxes keep what they show.
    if (master() && master()->isActive() && !master()->isEmpty())
        sales::FillReceivableBoxes(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"), YskEdt, DqysEdt);
}

// ---------------------------------------------------------------- save

void TMarket_Order_DocuFrm::ShowList(int no)
{
    using sales::SalesList;
    // With no open order the lists are asked for an empty customer number instead of reading a
    // closed data set.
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
        // This list belongs to the line grid, not to a header box, and starts from the tax code
        // the line has now.
        sales::ShowSalesList(no, SalesList::OutputTaxCodes, ListGrd, DBGridEh1, this, customer, str(*detail(), "fstrgrrz"), 120);
        break;
    }
    default:
        // The lists that need no customer: number 2 belongs to the salesman box, any other number
        // to the payment terms box.
        sales::ShowSalesList(no, ListGrd, no == 2 ? static_cast<QWidget *>(SalesmanEdt) : static_cast<QWidget *>(PayTermsEdt),
                             this);
    }
}

void TMarket_Order_DocuFrm::ApplyListRow(int no)
{
    // List 10 is handed on whole, list 7 changes the current line, and the others write header
    // fields. Without a row to take, the grid stays open and nothing changes.
    DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // A new order is let through by its insert state, whatever isOpenBill answers for it.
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
        // Uses the rate written just above, so the price without tax fits the new code before
        // RecalcLine brings the amounts into line.
        d.setValue(QStringLiteral("fdblbhsPrice"), RoundPrice(sales::PriceWithoutTax(num(d, "fdblPrintPrice"), num(d, "fdblsl"))));
        RecalcLine(false);
        return;
    }
    // Only from Browse: an order being entered or edited keeps its state.
    if (m.state() == DataSet::State::Browse)
        m.edit();
    const QVariant first = rows->field(0)->value();
    switch (no) {
    case 1:
        m.setValue(QStringLiteral("fstrCustomerContactName"), first);
        break;
    case 3:
        // The box shows the row's first column while the order field takes the street, so the two
        // hold different values.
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
    // A press on any watched object closes the list. The event still goes to the base class, so
    // the same click also does its usual work.
    if (event->type() == QEvent::MouseButtonPress && ListGrd->isVisible())
        ListGrd->hide();
    return TVazozodarir_OperationDocuFrm::eventFilter(watched, event);
}

void TMarket_Order_DocuFrm::DeliveryMethodChanged()
{
    // Collected by the customer: nothing of the delivery, the invoice or the receivables is shown.
    const bool selfCollect = JhStyleEdt->text().trimmed() == QStringLiteral("自提");
    // JhStyleEdt and its label stay in view, or the user could not switch back from 自提. Image2 is
    // touched only when its receivables window is registered. Direct children are enough, as
    // nested widgets disappear with their parent.
    for (QWidget *w : TabSheet2->findChild<QWidget *>(QStringLiteral("Page2Pnl"))->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != JhStyleEdt && w != JhStyleLbl && (w != Image2 || IsWindowRegistered(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"))))
            w->setVisible(!selfCollect);
}

void TMarket_Order_DocuFrm::updateCardPictures()
{
    // The order of the tests matters: the customer field is read only once the data set is known
    // to be open and not empty.
    const bool has = master() && master()->isActive() && !master()->isEmpty() && !str(*master(), "fstrCustomerID").isEmpty();
    Image1->setVisible(has);
    Image3->setVisible(has);
}

// ---------------------------------------------------------------- content editor

void TMarket_Order_DocuFrm::OpenContent()
{
    // The steps build on each other: save if needed, go into edit if the bill is open, run the
    // editor for one line, then write its summary to that line.
    if (!master() || !master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    DataSet &m = *master();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // Noted before the post, which can move the cursor; the line is found again by this number.
    const QVariant line = detail()->value(QStringLiteral("fintOrder"));
    // A new order is stored first so that its content is kept under its number; so is an order
    // holding quotation content staged since its last save, whose binding would otherwise replace
    // at the next save the rows edited here.
    QList<QPair<QString, QString>> sources;
    const DataSet &d0 = *detail();
    for (int r = 0; r < d0.recordCount(); ++r) {
        // valueAt reads the rows without moving the user's cursor. fdbl4 is numeric, so it is
        // written without decimals: 3.0 gives "3".
        const QString q = d0.valueAt(r, d0.fieldIndex(QStringLiteral("fstr3"))).toString().trimmed();
        if (!q.isEmpty())
            sources << qMakePair(q, QString::number(d0.valueAt(r, d0.fieldIndex(QStringLiteral("fdbl4"))).toDouble(), 'f', 0));
    }
    const bool isNew = m.state() == DataSet::State::Insert;
    if (isNew || (m.isEditing() && sales::HasStagedQuotationContent(con, LoginUserId, sources))) {
        try {
            // The save can fail by returning false, by staying in edit or by throwing Abort. Each
            // ends here, so the editor does not open on an order that was not stored.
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
    // Asked after the save, so the answer is for the order as stored.
    const bool open = isOpenBill();
    if (open && m.state() == DataSet::State::Browse) {
        // The edit state reloads the lines: the line the button was pressed on is found again.
        const QVariant order = detail()->value(QStringLiteral("fintOrder"));
        m.edit();
        detail()->locate(QStringLiteral("fintOrder"), order);
    }
    // One editor window serves every order. The QPointer turns null when the window is destroyed,
    // and the next call then builds a new one.
    static QPointer<TMarket_OrderContent_DocuFrm> editor;
    if (!editor)
        editor = new TMarket_OrderContent_DocuFrm();
    DataSet &d = *detail();
    editor->OrderBillNo = str(m, "YWD");
    editor->OrderLineNo = QString::number(d.value(QStringLiteral("fintOrder")).toInt());
    editor->LineQuantity = num(d, "fstrPrintQuantity");
    editor->OrderOpen = open;
    // Tested before the window is shown, so a line without a quantity gets a message and no
    // editor.
    if (editor->LineQuantity == 0) {
        ShowMsg(GetRequiredMsg(QStringLiteral("数量")));
        return;
    }
    // The pointer is tested again because the window can be destroyed while the dialog runs, and
    // it is still needed below.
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
    // The quotation number stands on the line, not in the header, so lines of one order can lead
    // to different quotations.
    const QString quotation = str(*detail(), "fstr3");
    if (quotation.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的报价单"));
        return;
    }
    if (TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(QStringLiteral("TMarket_Quotation_DocuFrm")))
        ShowVisibleBill(w, quotation);
}

void TMarket_Order_DocuFrm::LookDown(const QString &windowClass)
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    // Any class other than the ticket's leads to a search among the delivery notes.
    const bool ticket = windowClass == kTicketClass;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const QString no = str(*master(), "YWD");
    // Where an order has several tickets or notes, the one with the lowest number is opened.
    const QString target = ticket ? sales::FirstTicketOfOrder(con, no) : sales::FirstDeliveryOfOrder(con, no);
    if (target.isEmpty()) {
        ShowMsg(ticket ? QStringLiteral("没有相对应的工艺单") : QStringLiteral("没有相对应的送货单"));
        return;
    }
    if (TVazozodarir_OperationDocuFrm *w = RegisteredDocumentWindow(windowClass))
        ShowVisibleBill(w, target);
}

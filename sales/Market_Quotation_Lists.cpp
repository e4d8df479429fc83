// The quotation's picks (customer, printed item), header lists, receivables and the look-up of its
// orders: what a person reaches from the header boxes.
#include "sales/Market_Quotation_DocuUnt.h"
#include "core/BillNavigation.h"
#include "core/DocumentFields.h"
#include "core/FigureMap.h"
#include "core/HeaderForm.h"
#include "core/BillCopy.h"
#include "core/ColumnControl.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/costing/PriceListLoader.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "sales/Market_Order_Rules.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "core/FormOpener.h"
#include "sales/SalesDocumentPicks.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using db::DataSet;

namespace {
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");
// Serves both the registration test and the window fetch in LookUpOrder, so the two cannot ask for
// different classes.
const QString kOrderClass = QStringLiteral("TMarket_Order_DocuFrm");

using docfields::named;
using docfields::num;
using docfields::str;
} // namespace

// Only the customer code is taken from the picker's row. TakeCustomer reads the full customer
// record again by that code, so the columns the picker happens to show do not matter here. Returns
// false when the bill is not open, nothing was picked or the code finds no customer.
bool TMarket_Quotation_DocuFrm::CustomerPick()
{
    // Tested before the picker opens, so nobody chooses a customer for a bill that cannot take
    // one.
    if (!requireOpen())
        return false;
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return false;
    return TakeCustomer(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
}

bool TMarket_Quotation_DocuFrm::TakeCustomer(const QString &customerId)
{
    // Repeated although CustomerPick has tested it, because this method is public and can be
    // called with a code directly.
    if (!requireOpen())
        return false;
    const QVariantMap c = sales::ReadCustomerRow(*MasterDetailDataSet1->Connection, customerId);
    // An unknown code leaves the header exactly as it was, since nothing has been written yet.
    if (c.isEmpty())
        return false;
    DataSet &m = *master();
    // The map copies the columns that go over one to one; the lines below add the values that are
    // joined, converted to a number or worked out from the currency.
    docform::ApplyColumnMap(sales::CustomerToQuotation(), c, m);
    auto text = [&c](const char *f) { return c.value(QLatin1String(f)).toString(); };
    m.setValue(QStringLiteral("fstr5"), sales::JoinPhoneNumbers(text("fstofficephotonumber"), text("fstshoujinumber")));
    m.setValue(QStringLiteral("fdblFkMonth"), c.value(QStringLiteral("fdbl4")).toDouble());
    m.setValue(QStringLiteral("fdblFkTs"), c.value(QStringLiteral("fintdate")).toDouble());
    sales::TakeCustomerCurrency(m, text("fstrbbtype"));
    // These are plain line edits, not bound to the data set, so the previous customer's amounts
    // would stay on screen beside the new customer. FillReceivables fills them again.
    YskEdt->clear();
    DqysEdt->clear();
    return true;
}

void TMarket_Quotation_DocuFrm::PrintedItemPick()
{
    if (!requireOpen())
        return;
    auto *picker = qobject_cast<TChoice_ProductFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_ProductFrm")));
    if (!picker)
        return;
    // The lambda hands over the picker's SelQry when the helper asks for it, not its value at the
    // time of this call. An empty result means no item, and the current line stays untouched.
    const QString item = docform::AcceptedPick(picker, [picker] { return picker->SelQry; }, "fstrCpid");
    if (!item.isEmpty())
        TakePrintedItem(item);
}

void TMarket_Quotation_DocuFrm::TakePrintedItem(const QString &itemId)
{
    if (!requireOpen())
        return;
    const QVariantMap item = sales::ReadCatalogueItem(*MasterDetailDataSet1->Connection, itemId);
    if (item.isEmpty())
        return;
    docform::ApplyColumnMap(sales::CatalogueItemToQuoteLine(), item, docform::EditableCurrentLine(*detail()));
}

// The list numbers are shared with ApplyListRow: a number added here needs its own case there, or
// the chosen row is written as a salesperson.
void TMarket_Quotation_DocuFrm::ShowList(int no)
{
    using sales::SalesList;
    // Without an active header the customer code is empty, and the lists are still requested with
    // it.
    const QString customer = master() && master()->isActive() ? str(*master(), "fstrCustomerID") : QString();
    switch (no) {
    case 1:
        sales::ShowSalesList(no, SalesList::DeliveryMethods, sListGrd, DBEditEh19, this, customer, DBEditEh19->text());
        break;
    case 3:
        sales::ShowSalesList(no, SalesList::Addresses, sListGrd, FyzEdt, this, customer, FyzEdt->text());
        break;
    case 6:
        sales::ShowSalesList(no, SalesList::AllContacts, sListGrd, RevPersonEdt, this, customer, RevPersonEdt->text());
        break;
    case 11:
        sales::ShowSalesList(no, SalesList::Contacts, sListGrd, DBEditEh1, this, customer, DBEditEh1->text());
        break;
    default:
        // List 2 hangs under the salesperson box; every other number without a case, such as 10,
        // hangs under the payment terms box.
        sales::ShowSalesList(no, sListGrd, no == 2 ? static_cast<QWidget *>(DBEditEh2) : static_cast<QWidget *>(FktjEdt), this);
    }
}

void TMarket_Quotation_DocuFrm::ApplyListRow(int no)
{
    DataSet *rows = sListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // Comes before the hide, so a refused choice leaves the list standing.
    if (!requireOpen())
        return;
    sListGrd->hide();
    DataSet &m = *master();
    // Lists 1, 3, 6 and 11 use the first column whatever its name, so the column order of their
    // queries matters. Lists 10 and 2 do not use it.
    const QVariant first = rows->field(0)->value();
    switch (no) {
    case 10:
        sales::ApplyPaymentTermsRow(m, *rows);
        break;
    case 1:
        m.setValue(QStringLiteral("fstr2"), first);
        break;
    case 3:
        FyzEdt->setText(first.toString().trimmed());
        // Despite its name this field receives the street; the address name goes through the box
        // above.
        m.setValue(QStringLiteral("fstrCustomerAddressName"), rows->value(QStringLiteral("fstrStreet")));
        break;
    case 6:
        m.setValue(QStringLiteral("fstr7"), first);
        break;
    case 11:
        m.setValue(QStringLiteral("fstrCustomerContactName"), first);
        break;
    default:
        // Name and code are written from the same row, so they keep pointing at one person.
        m.setValue(QStringLiteral("fstrywyName"), rows->value(QStringLiteral("fstrManName")));
        m.setValue(QStringLiteral("fstrywyid"), rows->value(QStringLiteral("fstrManCode")));
    }
}

void TMarket_Quotation_DocuFrm::FillReceivables()
{
    if (master() && master()->isActive() && !master()->isEmpty())
        sales::FillReceivableBoxes(*MasterDetailDataSet1->Connection, str(*master(), "fstrCustomerID"), YskEdt, DqysEdt);
}

void TMarket_Quotation_DocuFrm::LookUpOrder()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    const QString order = sales::OrderOfQuotation(*MasterDetailDataSet1->Connection, str(*master(), "BGJ"));
    if (order.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的销售订单"));
        return;
    }
    // An unregistered order window ends the look-up silently, unlike a missing order, which is
    // reported.
    if (!IsWindowRegistered(kOrderClass))
        return;
    if (auto *w = RegisteredDocumentWindow(kOrderClass))
        ShowVisibleBill(w, order);
}

// ---------------------------------------------------------------- save

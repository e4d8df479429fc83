/*
 * Runs the finished-goods receipt: lines are typed, picked or filled from a job ticket, checked
 * before saving, and can be carried on to a new delivery note. The constructor settles the edition
 * in m_simple and m_fields, and the other methods take the field names that differ between the
 * editions from there. Copying from a ticket and being filled by one meet in TakeTicketLine, which
 * chooses between the current line and a new one. onSaveChecks refuses a save that has an
 * incomplete line. PushToDelivery only reads the receipt; all it writes goes into the note, which
 * it then shows as a dialog.
 */
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "core/CarriedFigures.h"
#include "core/StockLines.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/Edition.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include "stores/Choice_PrintingFileFrm.h"
#include "core/ColumnMap.h"
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace productreceipt;
using docfields::num;
using docfields::str;

namespace {
const QString kDeliveryClass = QStringLiteral("TMarket_DeliverGoods_DocuFrm");

// The quantity format with optional places up to the price format's: 3000 shows "3000.00",
// 2.346 "2.346".
QString quantityAtPricePlaces()
{
    const widgets::GridStyle &s = widgets::GridStyle::shared();
    // Counts the characters behind the dot: "0.00" gives 2, a format without a dot gives 0.
    const auto places = [](const QString &format) {
        const qsizetype dot = format.indexOf(u'.');
        return dot < 0 ? 0 : int(format.size() - dot - 1);
    };
    QString format = s.qtyFormat;
    // Only the missing places are added, as "#", which shows a digit only where there is one.
    // "0.00" for quantities and "0.0000" for prices give "0.00##"; "0" and "0.00" give "0.##". A
    // quantity format with as many places or more stays as it is.
    const int more = places(s.priceFormat) - places(format);
    if (more > 0)
        format += (format.contains(u'.') ? QString() : QStringLiteral(".")) + QString(more, u'#');
    return format;
}

// Sets a field the target dataset has; a column the target lacks is left out.
void put(db::DataSet &ds, const QString &field, const QVariant &value)
{
    // The test lets PushToDelivery write one list of fields whichever columns the note's tables
    // have. A misspelt name is therefore dropped without any message.
    if (ds.findField(field))
        ds.setValue(field, value);
}

// NULL and a missing key both read as 0. Map keys are case-sensitive, so key must be written just
// as the row spells it, or the value silently becomes 0.
double dbl(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? 0.0 : v.toDouble();
}

QString txt(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString().trimmed();
}
} // namespace

TStora_ProductInStorage_DocuFrm::TStora_ProductInStorage_DocuFrm(QWidget *parent) : TStora_DocuFrm(parent)
{
    setObjectName(QStringLiteral("Stora_ProductInStorage_DocuFrm"));
    setWindowTitle(QStringLiteral("成品入库"));
    // The edition has to be known first: the table setup, the field names and the choice of
    // columns below depend on it.
    m_simple = IsSimpleEdition();
    m_fields = LineFieldNames(m_simple);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("PKD");
    md->MasterTableName = QStringLiteral("ProductIWMaster");
    if (m_simple)
        md->DTTableName = QStringLiteral("ProductIWDetail");
    else
        md->TableStructor = ReceiptLineTable();
    StateField = QStringLiteral("fstrWorkRatio");
    NameField = QStringLiteral("Fstr1");

    // Lines: customer, product and ticket come from pickers; quantity, price and money are typed.
    addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2)->setReadOnly(true);
    widgets::EditButton pick;
    // The customer cell takes no typing, because the id belonging to the name has no column of its
    // own. Picker and ticket set both, so the two stay together.
    widgets::GridColumn *customer = addColumn(m_fields.customerName, QStringLiteral("客户名称"), 130, 2);
    customer->setReadOnly(true);
    customer->addEditButton(pick);
    widgets::GridColumn *product = addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 140, 2);
    product->setReadOnly(true);
    product->addEditButton(pick);
    addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格型号"), 80, 2)->setReadOnly(true);
    // The full edition always has this column; only its visibility depends on the option, which
    // shows it when switched on or holding any text.
    if (!m_simple)
        addColumn(QStringLiteral("fstr5"), QStringLiteral("自定义项"), 70, 1)->setVisible(OptionOn(QStringLiteral("YbszCbm43"))
                                                                                 || !Option(QStringLiteral("YbszCbm43")).isEmpty());
    addColumn(QStringLiteral("fdblxs1"), QStringLiteral("订单数"), 60, 2)->setReadOnly(true);
    addColumn(QStringLiteral("Fdbl1"), QStringLiteral("生产数量"), 60, 2)->setReadOnly(true);
    // The received quantity is held to the price's places: it shows the places it has (at least
    // the quantity's), so that quantity × price reads as the money beside it.
    addColumn(m_fields.quantity, QStringLiteral("入库数量"), 70, 1)->setDisplayFormat(quantityAtPricePlaces());
    addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 70, 1)->setFormatMarker(widgets::FormatMarker::Price);
    addColumn(QStringLiteral("fdblProductMoney"), QStringLiteral("金额"), 80, 1)->setFormatMarker(widgets::FormatMarker::Money);
    addColumn(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2)->setReadOnly(true);
    addColumn(QStringLiteral("fdbljs"), QStringLiteral("包装|包(箱)"), 60, 1);
    addColumn(QStringLiteral("Fdbl2"), QStringLiteral("包装|数量/箱(包)"), 80, 1);
    widgets::GridColumn *packers = addColumn(QStringLiteral("fstr4"), QStringLiteral("包装|打包人员"), 110, 1);
    packers->addEditButton(pick);
    addColumn(QStringLiteral("fstr1"), QStringLiteral("工单号"), 110, 2)->setReadOnly(true);
    if (!m_simple)
        addColumn(QStringLiteral("fstrpjh"), QStringLiteral("手工单号"), 80, 2)->setReadOnly(true);
    addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 120, 1);
    FormCreate();

    using docform::Kind;
    using docform::Tag;
    // The date control takes both its name and its field from the edition. "StaffBtn" and
    // "Fstr1Edt" are looked up by name, below and in onSaveChecks, so a renaming here has to be
    // followed there.
    buildHeader({
        // caption     control                                         field                                      row col span kind        tag
        {"编号",       "PKDEdt",                                       "PKD",                                      0, 0, 1, Kind::Text, Tag::Never},
        {"入库人员",   "Fstr1Edt",                                     "Fstr1",                                    0, 1, 1, Kind::Text, Tag::WhileOpen, "StaffBtn"},
        {"名称",       "Fstr2Edt",                                     "Fstr2",                                    0, 2, 1, Kind::Text, Tag::WhileOpen},
        {"制单日期",   m_simple ? "fdatMakeDateEdt" : "fdatCheckDateEdt", m_simple ? "fdatMakeDate" : "fdatCheckDate", 1, 0, 1, Kind::Text, Tag::Never},
        {"制单人",     "fstrMakePersonEdt",                            "fstrMakePerson",                           1, 1, 1, Kind::Text, Tag::Never},
        {"备注",       "fstrmemoEdt",                                  "fstrmemo",                                 1, 2, 1, Kind::Text, Tag::WhileOpen},
    });
    StaffBtn = header.button("StaffBtn");
    connect(StaffBtn, &QToolButton::clicked, this, [this] { StaffBtnClick(); });
    // A staff code typed and left fills the name as the picker's choice of it does.
    docform::TakeTypedCode(header.edit("Fstr1Edt"), docform::StaffCode([this](const QString &code) {
        // If no staff row is found for the code, takeStaff gets an empty row, changes nothing and
        // answers false.
        return takeStaff(pickedByCode(QStringLiteral("TChoice_StaffFrm"), QStringLiteral("fstrClerkID"), code));
    }));

    N2 = CopyFrmPop->addAction(QStringLiteral("工艺单"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(N2, &QAction::triggered, this, [this] { CopyFromTicket(); });
    N_Market_DeliverGoods_DocuFrm = CopyToPop->addAction(QStringLiteral("送货单"));
    N_Market_DeliverGoods_DocuFrm->setObjectName(QStringLiteral("N_Market_DeliverGoods_DocuFrm"));
    connect(N_Market_DeliverGoods_DocuFrm, &QAction::triggered, this, [this] { PushToDelivery(); });

    // The customer column is compared with m_fields because its field name depends on the edition;
    // the product and packer fields have the same name in both.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        const QString f = c->fieldName();
        if (f == m_fields.customerName)
            CustomerBtnClick();
        else if (f == QLatin1String("fstrProductName"))
            ProductBtnClick();
        else if (f == QLatin1String("fstr4"))
            PackerBtnClick();
    });
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) { lineTyped(column, text); });
}

widgets::GridColumn *TStora_ProductInStorage_DocuFrm::addColumn(const QString &field, const QString &title, int width, int tag)
{
    widgets::GridColumn *c = DBGridEh1->addColumn(field, title, width);
    c->setTag(tag);
    return c;
}

// Makes sure there is a bill at all before the base class decides whether it may be changed.
// ProductBtnClick, CopyFromTicket and TakeTicketLine all pass through here.
bool TStora_ProductInStorage_DocuFrm::openForChange()
{
    if (!master()->isActive() || master()->isEmpty())
        return false;
    return TStora_DocuFrm::openForChange();
}

// Afterwards the detail is in insert or edit state and takes values; on an empty bill the line is
// created first. Posting is left to what follows.
void TStora_ProductInStorage_DocuFrm::editDetail()
{
    db::DataSet &d = *detail();
    if (d.isEmpty()) {
        d.append();
        return;
    }
    if (!d.isEditing())
        d.edit();
}

void TStora_ProductInStorage_DocuFrm::onNewBill(db::DataSet &ds)
{
    // Both editions date the bill by the login date and not by the computer's date. The simple
    // edition adds the time of day, the full edition uses midnight.
    ds.setValue(QStringLiteral("fdatMakeDate"), m_simple ? QDateTime(LoginDate, QTime::currentTime()) : QDateTime(LoginDate, QTime(0, 0)));
    ds.setValue(QStringLiteral("fstrMakePerson"), LoginUserName);
    // The bill starts with one posted blank line under the cursor. It has no customer, so the
    // first ticket copied is filled into it and does not open a second line.
    detail()->append();
    detail()->post();
    detail()->moveTo(0);
}

// The checks run in order and the first failure ends the save: a message, then the focus or cursor
// on the place concerned, then db::abort().
void TStora_ProductInStorage_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    if (!m_simple && str(ds, "Fstr1").isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("入库人")));
        // Setting the focus is a convenience and depends on finding the control; the save is
        // stopped either way.
        if (QWidget *e = findChild<QWidget *>(QStringLiteral("Fstr1Edt")))
            e->setFocus();
        db::abort();
    }
    // The goods are booked by item code: a line typed by name without one is refused.
    RefuseLineWithoutItemCode(*detail());
    // A line without a received quantity would book its money as stock with no goods, and one
    // without its customer would book goods nobody owns.
    db::DataSet &lines = *detail();
    // The field positions are looked up once for the loop. A negative one means that the field is
    // absent and skips the check that needs it; without the name field no line is checked. valueAt
    // reads by row, so the cursor stays put unless a line fails.
    const int name = lines.fieldIndex(QStringLiteral("fstrProductName"));
    const int quantity = lines.fieldIndex(m_fields.quantity);
    const int customer = lines.fieldIndex(m_fields.customerName);
    for (int r = 0; name >= 0 && r < lines.recordCount(); ++r) {
        // A line without a product name counts as blank, such as the one onNewBill adds, and is
        // passed over.
        if (lines.valueAt(r, name).toString().trimmed().isEmpty())
            continue;
        QString empty;
        if (quantity >= 0 && lines.valueAt(r, quantity).toDouble() == 0.0)
            empty = QStringLiteral("入库数量");
        else if (customer >= 0 && lines.valueAt(r, customer).toString().trimmed().isEmpty())
            empty = QStringLiteral("客户名称");
        if (empty.isEmpty())
            continue;
        ShowMsg(GetRequiredMsg(empty));
        lines.moveTo(r);
        db::abort();
    }
}

// ---------------------------------------------------------------- typing

void TStora_ProductInStorage_DocuFrm::lineTyped(int column, const QString &text)
{
    if (!master()->isActive() || (master()->state() != db::DataSet::State::Insert && !isOpenBill()))
        return;
    widgets::GridColumn *c = DBGridEh1->column(column);
    // An emptied cell ends here, so no figure of the line is worked out again from a missing
    // number.
    if (!c || text.trimmed().isEmpty())
        return;
    // Both sides are lowered before comparing, so the spelling of the field names in the grid does
    // not matter.
    const QString field = c->fieldName().toLower();
    const bool quantity = field == m_fields.quantity.toLower();
    const bool price = field == QLatin1String("fdblproductprice");
    const bool money = field == QLatin1String("fdblproductmoney");
    if (!quantity && !price && !money)
        return;
    if (text.contains(QStringLiteral("。")))
        DBGridEh1->setEditorText(QString(text).replace(QStringLiteral("。"), QStringLiteral(".")));
    double value = 0;
    bool ok = false;
    // There are two answers: the return value tells whether the text is complete, ok whether it is
    // a number. Incomplete text is passed over quietly, complete text that is no number gets a
    // message, and neither touches the line.
    if (!ReadTypedNumber(text, m_simple, &value, &ok))
        return; // still being typed
    if (!ok) {
        ShowMsg(QStringLiteral("“%1”只能输入数字").arg(c->lowerTitle().trimmed()));
        return;
    }
    // The line's figures depend on each other, so the call says which one was typed. Money is what
    // remains, since other columns have returned above.
    ApplyTypedFigure(*detail(), quantity ? TypedFigure::Quantity : price ? TypedFigure::Price : TypedFigure::Money, value, m_simple);
}

// ---------------------------------------------------------------- pickers

void TStora_ProductInStorage_DocuFrm::StaffBtnClick()
{
    // takeStaff ignores an empty row, so a cancelled picker needs no test here.
    takeStaff(pickForChange(QStringLiteral("TChoice_StaffFrm")));
}

// Used for the picker's choice and for a typed code. Code and name are written together so that
// they cannot disagree; false means nothing was changed.
bool TStora_ProductInStorage_DocuFrm::takeStaff(const QVariantMap &row)
{
    if (row.isEmpty())
        return false;
    master()->setValue(QStringLiteral("Fstr1"), row.value(QStringLiteral("fstrclerkid")));
    master()->setValue(QStringLiteral("Fstr2"), row.value(QStringLiteral("fstrclerkname")));
    return true;
}

void TStora_ProductInStorage_DocuFrm::CustomerBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_CustomerFrm"));
    if (row.isEmpty())
        return;
    editDetail();
    // The id matters more than the visible name: ProductBtnClick, TakeTicketLine and
    // PushToDelivery all go by it.
    detail()->setValue(m_fields.customerId, txt(row, "fstrcustomerid"));
    detail()->setValue(m_fields.customerName, txt(row, "fstrcustomername"));
}

void TStora_ProductInStorage_DocuFrm::ProductBtnClick()
{
    if (!openForChange())
        return;
    db::DataSet &d = *detail();
    // str() wants a C string. The temporary made by toLatin1() lives until the end of the whole
    // expression, so the pointer is valid during the call; it must not be stored for later use.
    const QString customer = d.isEmpty() ? QString() : str(d, m_fields.customerId.toLatin1().constData());
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    picker->CustomerId = customer;
    picker->CustomerName = str(d, m_fields.customerName.toLatin1().constData());
    picker->openCustomerItems();
    picker->offerLine(str(d, "fstrProductName"), str(d, "fstrProductStyle"));
    // A dialog can be accepted without a usable row, so the query is tested for existence, being
    // open and holding a record before rowOf reads it.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    const QVariantMap row = rowOf(*picker->SelQry);
    editDetail();
    // Only the four item fields are replaced; quantity, price and money stay on the line. The item
    // code has no column in the grid, but onSaveChecks refuses a named line without it.
    d.setValue(QStringLiteral("fstrProductID"), txt(row, "fstrcpid"));
    d.setValue(QStringLiteral("fstrProductName"), txt(row, "fstrcpname"));
    d.setValue(QStringLiteral("fstrProductStyle"), txt(row, "fstrcpstyle"));
    d.setValue(QStringLiteral("fstrProductUnit"), txt(row, "fstrcpunit"));
}

void TStora_ProductInStorage_DocuFrm::PackerBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_StaffFrm"));
    if (row.isEmpty())
        return;
    const QString name = row.value(QStringLiteral("fstrclerkname")).toString();
    // Comes before fstr4 is read, as an empty detail has no line to read from. AddPacker gets the
    // names already there together with the new one, so several packers can be picked one after
    // another.
    editDetail();
    detail()->setValue(QStringLiteral("fstr4"), AddPacker(str(*detail(), "fstr4"), name));
}

// ---------------------------------------------------------------- copy from a job ticket

void TStora_ProductInStorage_DocuFrm::CopyFromTicket()
{
    // Tested before the dialog opens, so that nobody chooses a ticket in vain. TakeTicketLine
    // tests again because FillFromTicketLine calls it directly.
    if (!openForChange())
        return;
    auto *picker = qobject_cast<TChoice_PrintingFileFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_PrintingFileFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QVariantMap line = picker->CurrentItem();
    if (line.isEmpty())
        return;
    TakeTicketLine(txt(line, "gzd"), line);
}

// The common end of both ways from a ticket. whole is passed on to FillLineFromTicket:
// FillFromTicketLine asks for the ticket line's full quantity, CopyFromTicket leaves the parameter
// at its default.
void TStora_ProductInStorage_DocuFrm::TakeTicketLine(const QString &ticket, const QVariantMap &line, bool whole)
{
    if (!openForChange())
        return;
    db::DataSet &d = *detail();
    // A line that has a customer already keeps it: the ticket's line goes into a new one.
    if (!d.isEmpty() && !str(d, m_fields.customerId.toLatin1().constData()).isEmpty()) {
        // A line still in edit is posted first, so that what was typed in it is kept when the new
        // line is appended.
        if (d.isEditing())
            d.post();
        d.append();
    } else {
        // Without a customer id the current line counts as free, whatever else it holds, and is
        // filled in place; an empty bill gets its first line.
        editDetail();
    }
    FillLineFromTicket(*MasterDetailDataSet1->Connection, d, ticket, line, whole, m_simple);
    // Posted at once, unlike after the pickers. The next ticket copied then finds a finished line
    // with a customer and moves on to a new one.
    d.post();
}

// Fills the receipt from outside with one line of a ticket, chosen by its fintOrder. Returns false
// when the ticket has no such line, and in that case no bill has been started yet.
bool TStora_ProductInStorage_DocuFrm::FillFromTicketLine(const QString &ticket, int lineOrder)
{
    db::Connection &con = *MasterDetailDataSet1->Connection;
    db::Query q(&con, TicketItemsSql());
    q.setParam(QStringLiteral("gzd"), ticket.trimmed());
    q.open();
    if (!q.locate(QStringLiteral("fintOrder"), lineOrder))
        return false;
    const QVariantMap line = rowOf(q);
    // A bill already being edited is used further; otherwise a new one is begun.
    if (!master()->isEditing())
        master()->append();
    // Moves to the first line, because TakeTicketLine judges by the current line whether there is
    // room.
    detail()->first();
    // A push takes the ticket line's full quantity into the blank line, as the ticket shows it.
    TakeTicketLine(ticket.trimmed(), line, true);
    return true;
}

// ---------------------------------------------------------------- push to a delivery note

void TStora_ProductInStorage_DocuFrm::PushToDelivery()
{
    if (!master()->isActive() || master()->isEmpty() || detail()->isEmpty())
        return;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const db::DataSet &d = *detail();
    const QString customerId = str(d, m_fields.customerId.toLatin1().constData());
    // The current line's customer becomes the note's customer. The card is read before the note
    // window is fetched, so an unknown customer leaves no half-filled note behind.
    const QVariantMap c = CustomerRow(con, customerId);
    if (c.isEmpty()) {
        ShowMsg(QStringLiteral("客户不存在,请重新选择客户"));
        return;
    }
    TVazozodarir_OperationDocuFrm *note = RegisteredDocumentWindow(kDeliveryClass);
    if (!note)
        return;
    db::DataSet &nm = *note->master();
    db::DataSet &nl = *note->detail();
    nm.append();
    put(nm, QStringLiteral("fstrCustomerId"), customerId);
    // The note goes to the customer: it names the customer as the card does, not by the short
    // name the job ticket (and so the receipt line) carries.
    const QString cardName = txt(c, "fstrcustomername");
    put(nm, QStringLiteral("fstrCustomername"), cardName.isEmpty() ? str(d, m_fields.customerName.toLatin1().constData()) : cardName);
    docform::ApplyHeldColumns(CustomerToDelivery, c, nm);
    put(nm, QStringLiteral("fdatJsdate"),
                QDateTime(SettlementDate(txt(c, "fstrfymc"), dbl(c, "fdbl4"), dbl(c, "fintdate"), true), QTime(0, 0)));
    const QString currency = GetCurrencyCode(txt(c, "fstrbbtype"));
    double rate = GetExchangeRate(currency);
    // The line amounts below are divided by the rate, so a rate of 0 is replaced by 1, which
    // leaves the amounts as they are.
    if (rate == 0)
        rate = 1;
    for (const char *f : {"fstrManualID", "fstrBaseRMBType"})
        put(nm, QLatin1String(f), currency);
    for (const char *f : {"fdblRMBHL", "fdblBaseRMBHL"})
        put(nm, QLatin1String(f), rate);

    // A percentage, so 13 means 13 %: the formulas below add it to 100 or divide it by 100.
    const double taxRate = dbl(c, "fdbl5");
    // The base amount has a different field in each edition. The choice must be right, since put()
    // skips a field the note lacks and the amount would be missing without notice.
    const QString baseMoney = m_simple ? QStringLiteral("Fddbl1") : QStringLiteral("Fdbl1");
    double moneySum = 0, taxSum = 0;
    // The full edition carries the current line, the simple edition every line of the receipt.
    const int first = m_simple ? 0 : d.currentRow();
    const int last = m_simple ? d.recordCount() - 1 : d.currentRow();
    // Reads a field of any row without moving the receipt's cursor.
    auto at = [&d](int r, const QString &f) { return d.valueAt(r, d.fieldIndex(f)); };
    for (int r = first; r <= last; ++r) {
        // Blank lines are skipped before the append, so they leave no empty line on the note.
        if (at(r, QStringLiteral("fstrProductName")).toString().trimmed().isEmpty())
            continue;
        nl.append();
        docform::ApplyHeldColumns(ReceiptLineToDelivery, d, nl, r);
        const double quantity = at(r, m_fields.quantity).toDouble();
        // The receipt line's amount carried whole: its price gives that amount again.
        const double lineMoney = at(r, QStringLiteral("fdblProductMoney")).toDouble();
        const double price = CarriedPrice(lineMoney, quantity, at(r, QStringLiteral("fdblProductPrice")).toDouble());
        // Written after ApplyHeldColumns, so these values win wherever the column map fills the
        // same field.
        put(nl, QStringLiteral("fdblProductQuantity"), quantity);
        put(nl, QStringLiteral("fdblProductPrice"), price);
        put(nl, QStringLiteral("fstrSrcType"), QStringLiteral("GZD"));
        put(nl, QStringLiteral("fdblsl"), taxRate);
        if (m_simple) {
            const double count = at(r, QStringLiteral("fdbljs")).toDouble();
            const double perPack = at(r, QStringLiteral("Fdbl2")).toDouble();
            // 10 packs of 500 give the remark "10包,每包500".
            put(nl, QStringLiteral("fstrMemo"), QStringLiteral("%1包,每包%2").arg(count).arg(perPack));
        } else {
            docform::ApplyHeldColumns(ReceiptLineToDeliveryFull, d, nl, r);
        }
        // The note's own line rule: base amount, amount in the note's currency, tax from it.
        const double base = lineMoney != 0 ? RoundMoney(lineMoney) : RoundMoney(quantity * price);
        // The rate says how much base money one unit of the note's currency is worth: a base
        // amount of 700 at rate 7 gives 100.
        const double money = RoundMoney(base / rate);
        // The amount includes its tax, so the tax is taken out of it and not added: 13 % on a base
        // of 1130 gives 13 × 1130 / 113 = 130.
        const double tax = RoundMoney(taxRate * base / (taxRate + 100));
        // The price without tax: 11.30 at 13 % gives 11.30 / 1.13 = 10.
        put(nl, QStringLiteral("Fdbllength"), price / (1 + taxRate / 100));
        put(nl, baseMoney, base);
        put(nl, QStringLiteral("fdblProductMoney"), money);
        put(nl, QStringLiteral("Fdbljs"), tax);
        put(nl, QStringLiteral("fdbl3"), RoundMoney(rate * tax));
        nl.post();
        // The totals add up figures already rounded for each line, so the header agrees with the
        // sum of the lines shown.
        moneySum += money;
        taxSum += tax;
    }
    // These two are read back from the note's header and are not worked out here, so this has to
    // come after the header was filled above.
    const double other = num(nm, "fdbl2"), discount = num(nm, "fdbl4");
    put(nm, QStringLiteral("fdbl1"), RoundMoney(moneySum));
    put(nm, QStringLiteral("fdbl5"), RoundMoney(num(nm, "fdblFyS") + taxSum));
    // The discount as a percentage of the goods: 50 on 1000 gives 5. The test avoids a division by
    // zero when no amount was carried over.
    if (moneySum > 0)
        put(nm, QStringLiteral("fdbl3"), RoundMoney(discount / moneySum * 100));
    // With 20 of other charges, 1000 of goods and a discount of 50 the total is 970.
    put(nm, QStringLiteral("fdblWbMoney"), RoundMoney(other + moneySum - discount));
    // Reads back the total just stored, so the order of these two lines matters. A total of 970 at
    // rate 7 gives 6790.
    put(nm, QStringLiteral("fdblBillMoney"), RoundMoney(rate * num(nm, "fdblWbMoney")));
    note->move(pos() + QPoint(20, 20));
    // The lines are posted, but the header is not posted here: the dialog opens on the filled
    // header as it stands.
    DialogService::current().execModal(note);
}

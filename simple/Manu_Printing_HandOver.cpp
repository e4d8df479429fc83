// The simple ticket's hand-over: a copy into a new ticket (every line), a delivery note and a
// finished-goods receipt started from its products (once each, whatever its parts), and a
// material requisition from its parts' own paper. Each fills its target in insert state and
// leaves the saving to the user; the ticket itself is not changed.
#include "core/AppErrorHandler.h"
#include "core/CarriedFigures.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SimpleTicket_Rules.h"
#include <algorithm>

using db::DataSet;

namespace simple {

namespace {
// Reads a row by its index. A column the statement does not return gives an invalid QVariant, not
// an error, so num turns it into 0 and str into an empty text.
QVariant rowValue(const DataSet &ds, int row, const char *field)
{
    const int i = ds.fieldIndex(QLatin1String(field));
    return i < 0 ? QVariant() : ds.valueAt(row, i);
}

// A missing, null or non-numeric value counts as 0, so callers cannot tell "no figure" from a real
// zero.
double num(const DataSet &ds, int row, const char *field)
{
    return rowValue(ds, row, field).toDouble();
}

// Both ends are trimmed, so a value of blanks alone passes the isEmpty tests below as empty.
QString str(const DataSet &ds, int row, const char *field)
{
    return rowValue(ds, row, field).toString().trimmed();
}

// Skips a field the target does not have. The push methods can therefore offer the same names to
// differing documents, but a mistyped name here goes unnoticed.
void setIf(DataSet &ds, const char *field, const QVariant &v)
{
    if (ds.findField(QLatin1String(field)))
        ds.setValue(QLatin1String(field), v);
}

// These are written with setValue and without the field check of setIf, so a name added here has
// to exist in the master. They are written after the append, so copied values such as
// fdatOrderDate replace the new ticket's defaults.
const char *const kHeaderCopy[] = {"fstrCustomerID", "fstrCustomerName", "fstShoujiNumber", "fstr4", "fstrPrintUnit", "fstrManualID",
                                   "fstrSpecial", "fstr1", "fstr5", "fstr6", "fdblFLty", "fdblZZty", "fdblYGty", "fdblGYty",
                                   "fdblTotalMoney", "fdatJhdate", "fdatOrderDate", "fstrBillType", "fstrPrintName", "fstrFlow"};
// A copied line carries what the source had delivered (fdbl3), so its delivery push hands over
// only the rest; the carried part is kept beside it (fdblCarriedDelivered), and a delivery note
// audited later adds to what the line holds.
const char *const kLineCopy[] = {"fstrProductID", "fstrProductName", "fstrProductStyle", "fstrproductUnit", "fstrBj",
                                 "fdblProductQuantity", "fdbl3", "FstrGx", "FstrMatId", "FstrMatName", "FstrMatWidth",
                                 "FstrMatLength", "FstrMacStyle", "fdblMaterialsTSty", "fdblMaterialsKQty", "fdblSumMachineQty",
                                 "fdblMaterialsSFty", "fdblMatQty", "fstrMatUnit", "fdblPositiveColor", "fdblPositiveSpecialColor",
                                 "fdblOppositeColor", "fdblOppositeSpecialColor", "FstrPGx", "FstrThing", "Fstr3", "fstrCustomerID",
                                 "fstrCustomerName", "fdatJhdate", "fstr6", "fbitfw", "fdblProductPrice", "fdblProductMoney",
                                 "fdblflty", "fdblzzty", "fdblygty", "fdblgyty"};
// Costs and quantities of the post-press rows are carried as stored; CopyToNewTicket does not work
// them out again.
const char *const kPostCopy[] = {"fbitfw", "fstrBj", "fstrGx", "Fstr3", "fstrStyle", "fstrGxmemo2", "fstr1", "fstrGxMemo1",
                                 "fdblCostMoney", "fdblCostQty", "fdblMoney"};

// A snapshot of the stored ticket (the window may hold pending changes it does not hand over).
struct TicketRows
{
    // Three separate queries on the same ticket number, opened together by openRows. Any of them
    // can be empty, and only some callers test for that.
    db::Query head, lines, post;
};

// The rows standing for the ticket's products, in their order. A simple ticket holds a line per
// part, and the parts of one product repeat its item, size and quantity: the product's lowest
// line stands for it, as the audits of the delivery note and the receipt book their quantities
// there. A line that names no item code yet belongs with the product of its name and size.
QList<int> productRows(const DataSet &lines)
{
    // Three parallel lists: entry i of idKeys and nameKeys describes the line in rows[i]. They
    // must grow together, because a position found in nameKeys is used to look into idKeys.
    QList<int> rows;
    QStringList idKeys, nameKeys;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString style = str(lines, r, "fstrProductStyle");
        const QString id = str(lines, r, "fstrProductID");
        // The zero character keeps the two parts apart: name "AB" with size "C" and name "A" with
        // size "BC" would otherwise give the same key.
        const QString nameKey = str(lines, r, "fstrProductName") + QChar(0) + style;
        const qsizetype byName = nameKeys.indexOf(nameKey);
        // A line without an item code is not searched by code, because idKeys also holds empty
        // entries for kept lines that have none.
        const qsizetype byId = id.isEmpty() ? -1 : idKeys.indexOf(id + QChar(0) + style);
        // The same code and size is a repeat. The same name and size is a repeat only when one
        // side has no code. Example with equal name and size: codes A1, empty, A2 give rows 0 and
        // 2, as the empty one joins A1 while A2 differs from A1 and stays.
        if (byId >= 0 || (byName >= 0 && (id.isEmpty() || idKeys.at(byName).isEmpty())))
            continue;
        rows << r;
        // An empty entry marks a kept line that has no code yet; the name test above relies on it,
        // so the size must not be stored alone here.
        idKeys << (id.isEmpty() ? QString() : id + QChar(0) + style);
        nameKeys << nameKey;
    }
    return rows;
}

// Fills t from the database for ticket no. The tuples hold pointers, so the queries inside t are
// the ones opened, and the post-press statement names its parameter "gzd" where the other two use
// "no".
void openRows(TicketRows &t, db::Connection *con, const QString &no)
{
    for (auto [q, sql, param] : {std::tuple{&t.head, simpleticket::TicketHeaderStatement(), "no"},
                                 std::tuple{&t.lines, simpleticket::TicketLinesStatement(), "no"},
                                 std::tuple{&t.post, simpleticket::PostPressStatement(), "gzd"}}) {
        // Connection, statement and parameter are all in place before open, which runs the query
        // with them.
        q->setConnection(con);
        q->setSql(sql);
        q->setParam(QLatin1String(param), no);
        q->open();
    }
}
} // namespace

// Shows the target modally, shifted by 20 pixels both ways so that the ticket's window stays
// visible behind it. The requisition and the receipt use it; the delivery note is run without the
// shift.
void TManu_Printing_DocuFrm::pushWindow(QWidget *target)
{
    target->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(target);
}

// Works inside this same window: the stored ticket is read first, then the master goes into insert
// state and is filled from those rows. The master is not posted here, so the user can still
// cancel.
void TManu_Printing_DocuFrm::CopyToNewTicket()
{
    DataSet &m = *master();
    // The copy is refused while the ticket is being edited, since it reads the stored rows and
    // would leave out what is on the screen. The push methods below start with the same test.
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    // Taken before the append, after which the current record is the new ticket with its own
    // number.
    const QString source = ticketNo();
    TicketRows t;
    openRows(t, MasterDetailDataSet1->Connection, source);
    if (t.head.isEmpty())
        return;
    m.append(); // the new-ticket defaults run: number, clean-up, flags, maker, dates, state
    for (const char *f : kHeaderCopy)
        m.setValue(QLatin1String(f), t.head.value(QLatin1String(f)));
    DataSet &d = *detail();
    // The copied lines take the place of the blank line a new ticket opens with.
    while (d.isActive() && !d.isEmpty())
        d.deleteRecord();
    // Each stored line is copied, repeated parts included; productRows is not used here because
    // the new ticket needs its parts just as the source had them.
    for (int r = 0; r < t.lines.recordCount(); ++r) {
        d.append();
        for (const char *f : kLineCopy)
            setIf(d, f, rowValue(t.lines, r, f));
        // Example: if 300 of 1000 were delivered on the source, fdbl3 and fdblCarriedDelivered
        // both start at 300; later deliveries raise the first, and the second still tells how much
        // came with the copy.
        setIf(d, "fdblCarriedDelivered", num(t.lines, r, "fdbl3"));
        d.post();
    }
    // The header is its lines' sum at once, not at the copy's first save.
    if (const int money = d.fieldIndex(QStringLiteral("FdblProductMoney")); money >= 0 && m.fieldIndex(QStringLiteral("fdblBillMoney")) >= 0) {
        // Sums the lines now in the detail, not the source rows, so the header matches what the
        // window holds. Rounding is done once on the total, which keeps rounding differences of
        // single lines from adding up.
        double sum = 0;
        for (int r = 0; r < d.recordCount(); ++r)
            sum += d.valueAt(r, money).toDouble();
        m.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(sum));
    }
    for (int r = 0; r < t.post.recordCount(); ++r) {
        PostQry->append();
        for (const char *f : kPostCopy)
            setIf(*PostQry, f, rowValue(t.post, r, f));
        PostQry->post();
    }
    // Both calls come after the copy, because fstrBillType has only now taken the source's value
    // in place of the new ticket's default.
    showBillKind();
    applyEditability();
}

// Fills the header from the customer card, adds one line per product, and then derives the
// header's totals from those lines. The lines must come before the totals, and the exchange rate
// before the lines.
void TManu_Printing_DocuFrm::PushToDelivery()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    const QString no = ticketNo();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    // The question concerns the product on the detail's current line only. Without detail lines
    // there is nothing to ask and the push goes on.
    if (detail()->isActive() && !detail()->isEmpty()) {
        const QString delivered = simpleticket::AuditedDeliveryOf(con, no, detail()->value(QStringLiteral("fstrProductID")).toString().trimmed());
        if (!delivered.isEmpty() && !AskYesNo(QStringLiteral("此单据已经送货，单号为:") + delivered + QStringLiteral(",是否继续送货？")))
            return;
    }
    TVazozodarir_OperationDocuFrm *note = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
    if (!note)
        return;
    TicketRows t;
    openRows(t, &con, no);
    DataSet &h = *note->master();
    if (!h.isActive())
        return;
    h.append();
    const QVariantMap card = simpleticket::CustomerCard(con, str(t.head, 0, "fstrCustomerid"));
    // The card's keys are lower case, so names are lowered before the lookup. A name the card
    // lacks, or an empty card, gives an invalid value that reads as 0 or as empty text below.
    auto cardValue = [&card](const char *f) { return card.value(QString::fromLatin1(f).toLower()); };
    if (!card.isEmpty()) {
        for (const char *f : {"fstrCustomerID", "fstrCustomerName", "fstrCustomerContactName", "fstrCustomerAddressName"})
            setIf(h, f, cardValue(f));
        setIf(h, "fstrSalePerson", cardValue("Fstrobligate2"));
        setIf(h, "fstr6", cardValue("Fstrobligate1"));
        setIf(h, "fstrRevPersonTel", cardValue("fstOfficePhotoNumber"));
        setIf(h, "fstrJhstyle", cardValue("fstr10"));
        setIf(h, "fstrFkModeid", cardValue("fstrPaymentCondition"));
    }
    // With no card both terms are 0, and the settlement date is still worked out from them.
    const double months = RoundQty(cardValue("fdbl4").toDouble()), days = RoundQty(cardValue("Fintdate").toDouble());
    setIf(h, "fdblFkMonth", months);
    setIf(h, "fdblFkTs", days);
    // The payment mode is read back from the note's header, so this has to follow the append and
    // the card's values.
    const QDate settle = SettlementDate(h.value(QStringLiteral("fstrFkMode")).toString().trimmed(), months, days, LoginDate, true,
                                        ReconcileDayNumber(ReconcileDay));
    setIf(h, "fdatJsdate", QDateTime(settle, QTime(0, 0)));
    const QString currency = GetCurrencyCode(cardValue("fstrBbtype").toString().trimmed());
    double rate = GetExchangeRate(currency);
    // A rate of 0 would make the bill amount at the end 0 as well; with 1 the amounts pass through
    // unchanged.
    if (rate == 0)
        rate = 1;
    // On the note fstrManualID takes the currency code, while on the ticket it is the manual
    // number, which goes to the lines' fstrse instead.
    setIf(h, "fstrManualID", currency);
    setIf(h, "fdblRMBHL", rate);
    setIf(h, "fstrBaseRMBType", currency);
    setIf(h, "fdblBaseRMBHL", rate);

    DataSet &d = *note->detail();
    double moneySum = 0, taxSum = 0;
    const QString manual = str(t.head, 0, "fstrManualID");
    // One line per product: a ticket with cover and inner pages for the same item and quantity
    // must not deliver that quantity twice.
    for (const int r : productRows(t.lines)) {
        d.append();
        for (const char *f : {"fstrproductid", "fstrproductname", "fstrproductstyle", "fstrproductunit", "FSTRMEMO"})
            setIf(d, f, rowValue(t.lines, r, f));
        const double taxRate = num(t.lines, r, "fdbl6");
        setIf(d, "fdblsl", taxRate);
        setIf(d, "fstrgrrz", rowValue(t.lines, r, "fstr6"));
        setIf(d, "fstrProductBatch", rowValue(t.lines, r, "fstr5"));
        setIf(d, "fstrse", manual);
        setIf(d, "FstrDdId", rowValue(t.lines, r, "fstrywd"));
        // Number and type together point each note line back to this ticket.
        setIf(d, "FstrSrcId", no);
        setIf(d, "fstrSrcType", QStringLiteral("GZD"));
        // The ticket's fdbl3 is the quantity delivered so far, whereas the note line's fdbl3, set
        // below, receives the base tax. The two must not be mixed up.
        const simpleticket::DeliveryFigures f =
            simpleticket::DeliveryLine(num(t.lines, r, "fdblProductQuantity"), num(t.lines, r, "fdbl3"), num(t.lines, r, "fdblProductPrice"),
                                       num(t.lines, r, "fdblproductmoney"), taxRate, rate);
        setIf(d, "fdblProductQuantity", f.quantity);
        setIf(d, "fdblProductPrice2", f.price2);
        setIf(d, "fdblProductPrice", f.price);
        setIf(d, "Fdbllength", f.priceNoTax);
        setIf(d, "fddbl1", f.money);
        setIf(d, "fdblProductMoney", f.baseMoney);
        setIf(d, "Fdbljs", f.tax);
        setIf(d, "fdbl3", f.baseTax);
        d.post();
        moneySum += f.baseMoney;
        taxSum += f.tax;
    }
    setIf(h, "fstr2", no);
    setIf(h, "fstr3", QStringLiteral("GZD"));
    setIf(h, "fstr4", QStringLiteral("基于工单") + no);
    const double total = RoundMoney(moneySum);
    setIf(h, "fdbl1", total);
    setIf(h, "fdbl5", RoundMoney(h.value(QStringLiteral("fdblFyS")).toDouble() + taxSum));
    // The share of fdbl4 in the total, in percent: 30 of 1200 gives 2.5. The test avoids dividing
    // by zero when there are no lines or only unpriced ones.
    if (total > 0)
        setIf(h, "fdbl3", RoundMoney(h.value(QStringLiteral("fdbl4")).toDouble() / total * 100));
    // Example: fdbl2 of 50, a total of 1200 and fdbl4 of 30 give 1220.
    const double wb = RoundMoney(h.value(QStringLiteral("fdbl2")).toDouble() + total - h.value(QStringLiteral("fdbl4")).toDouble());
    setIf(h, "fdblWbMoney", wb);
    setIf(h, "fdblBillMoney", RoundMoney(rate * wb));
    DialogService::current().execModal(note);
}

// Goes through the ticket part by part, since each part has its own paper; two parts on the same
// paper give two lines. If no part qualifies, the requisition still opens, without lines.
void TManu_Printing_DocuFrm::PushToRequisition()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    const QString no = ticketNo();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    TicketRows t;
    openRows(t, &con, no);
    if (t.lines.isEmpty())
        return;
    // Only the first line's material is looked up for an earlier requisition, and this is why an
    // empty ticket has to return before it.
    const QString drawn = simpleticket::RequisitionOf(con, no, str(t.lines, 0, "FstrMatId"));
    if (!drawn.isEmpty() && !AskYesNo(QStringLiteral("此物料已经领用，单号为:") + drawn + QStringLiteral(",是否继续领料？")))
        return;
    TVazozodarir_OperationDocuFrm *req = RegisteredDocumentWindow(QStringLiteral("TStora_RecMater_DocuFrm"));
    if (!req || !req->master()->isActive())
        return;
    DataSet &h = *req->master();
    h.append();
    setIf(h, "fstrDrawMatName", LoginUserName);
    DataSet &d = *req->detail();
    // Removes whatever lines the new requisition opened with, so that it holds the parts' paper
    // alone.
    while (d.isActive() && !d.isEmpty())
        d.deleteRecord();
    const bool mm = AdhesiveMaterialUnit.trimmed() == QStringLiteral("mm");
    for (int r = 0; r < t.lines.recordCount(); ++r) {
        const QString material = str(t.lines, r, "FstrMatId");
        // Passes over parts whose paper is not marked as the house's own and parts that name no
        // material.
        if (str(t.lines, r, "FstrThing") != QStringLiteral("本厂纸") || str(t.lines, r, "FstrMatName").isEmpty())
            continue;
        d.append();
        setIf(d, "fstrProductID", material);
        setIf(d, "fstrjch", rowValue(t.lines, r, "fstrBj"));
        setIf(d, "fstrxsdd", rowValue(t.head, 0, "fstrManualID"));
        setIf(d, "fstrcogm", rowValue(t.head, 0, "fstrCustomerName"));
        setIf(d, "fstrslx", rowValue(t.lines, r, "fstrProductName"));
        setIf(d, "fstrProductName", rowValue(t.lines, r, "FstrMatName"));
        setIf(d, "fdstr1", no);
        const QVariantMap stock = simpleticket::MaterialStockRow(con, material);
        setIf(d, "fstrWarehouseName", stock.value(QStringLiteral("fstrohname")));
        setIf(d, "fstrWarehouseID", stock.value(QStringLiteral("fstrohid")));
        // For a material without a units row the unit stays empty and the factor is 0; both are
        // handed to RequisitionQty as they are.
        const QVariantMap units = simpleticket::MaterialUnits(con, material);
        const QString unit = units.value(QStringLiteral("fstrproductunit")).toString().trimmed();
        const double factor = units.value(QStringLiteral("fdblxs")).toDouble();
        setIf(d, "fstrjcdw", unit);
        setIf(d, "fstrproductunit", unit);
        setIf(d, "FDBLKCZ", factor);
        const double sheets = num(t.lines, r, "fdblMatQty");
        setIf(d, "fdbl5", sheets);
        setIf(d, "fstr5", rowValue(t.lines, r, "fstrMatUnit"));
        // Width and length joined as in "787*1092".
        const QString size = str(t.lines, r, "FstrMatWidth") + u'*' + str(t.lines, r, "FstrMatLength");
        // The returned size can differ from the one passed in, so the line's style and the stock
        // lookup below both use q.size.
        const simpleticket::RequisitionQuantity q = simpleticket::RequisitionQty(unit, size, sheets, factor, mm);
        setIf(d, "fstrProductStyle", q.size);
        // A size that cannot be read leaves this line's quantity empty for the clerk to fill;
        // the other lines are handed over all the same.
        if (!q.sheetUnit.isEmpty())
            setIf(d, "fstr5", q.sheetUnit);
        if (q.quantity)
            setIf(d, "fdblProductQuantity", *q.quantity);
        setIf(d, "fdblxs1", simpleticket::StockOnHand(con, q.size, material));
        d.post();
    }
    pushWindow(req);
}

// Proposes what is still to be received of each product. The target window is checked before the
// ticket is read, so an unavailable one ends the push with nothing changed.
void TManu_Printing_DocuFrm::PushToReceipt()
{
    DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing())
        return;
    const QString no = ticketNo();
    TVazozodarir_OperationDocuFrm *receipt = RegisteredDocumentWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm"));
    if (!receipt || !receipt->master()->isActive())
        return;
    TicketRows t;
    openRows(t, MasterDetailDataSet1->Connection, no);
    receipt->master()->append();
    DataSet &d = *receipt->detail();
    // Lines the new receipt starts with and that name no customer go first.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        // Runs from the last row down, because deleting a row moves the later ones up and an
        // ascending loop would skip some.
        if (!str(d, r, "fdstr3").isEmpty())
            continue;
        d.moveTo(r);
        d.deleteRecord();
    }
    for (const int r : productRows(t.lines)) {
        // What the audited receipts of the ticket took already is not proposed again; a product
        // received in full brings no line.
        const double quantity = num(t.lines, r, "fdblProductQuantity");
        // Example: 1000 ordered and 600 received leave 400; with 1100 received the difference is
        // held at 0 and the product is passed over.
        const double left = std::max(0.0, quantity - num(t.lines, r, "Fdbl1"));
        if (left <= 0)
            continue;
        d.append();
        setIf(d, "fddstr2", rowValue(t.lines, r, "fstrCustomerID"));
        setIf(d, "fdstr3", rowValue(t.lines, r, "fstrCustomerName"));
        for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductStyle", "fstrproductUnit", "fdblProductPrice"})
            setIf(d, f, rowValue(t.lines, r, f));
        setIf(d, "fstrProductBatch", rowValue(t.lines, r, "fstr5"));
        setIf(d, "fdblxs1", rowValue(t.lines, r, "fdblYwdQty"));
        setIf(d, "fddblProductQuantity", left);
        // The amount belongs to the full quantity, so CarriedShare is given that quantity beside
        // the part still left.
        const double amount = simpleticket::LineAmount(quantity, num(t.lines, r, "fdblProductPrice"), num(t.lines, r, "fdblproductmoney"));
        setIf(d, "fdblProductMoney", CarriedShare(amount, left, quantity));
        // The receipt's Fdbl1 takes the full ticket quantity, while the ticket's own Fdbl1, read
        // above, counts what was received.
        setIf(d, "Fdbl1", quantity);
        setIf(d, "FstrOrderNo", rowValue(t.lines, r, "fstrywd"));
        setIf(d, "fstr1", no);
        // Ties the receipt line to the ticket line that stands for the product, not just to the
        // ticket.
        setIf(d, "FstrSrcOrder", rowValue(t.lines, r, "fintOrder"));
        setIf(d, "Fdbllength", rowValue(t.lines, r, "fdbl6"));
        setIf(d, "fstrgrrz", rowValue(t.lines, r, "fstr6"));
    }
    pushWindow(receipt);
}

} // namespace simple

/*
 * Works out a line's quantity from its count, size, base unit and gram weight, fills and prices
 * lines, and holds the queries and statements the bill needs for this. LineMaterialOf reads the
 * line into a plain value, and the quantity functions calculate from that value without touching
 * the data. They answer a LineQuantity whose flags say what may be written back, and the filling
 * and typing functions obey them. Unit, size and weight must be on the line before LineMaterialOf
 * reads it, because they choose between area, weight and plain count. PriceLine multiplies the
 * quantity, so it has to run after the quantity is set.
 */
#include "stores/Stora_RecMater_Rules.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "purchasing/PurchaseLineModel.h"
#include <QDateTime>

namespace requisition {

namespace {
const QString Tonne = QStringLiteral("吨");

bool isArea(const QString &unit)
{
    return unit.trimmed().compare(QLatin1String("m2"), Qt::CaseInsensitive) == 0;
}

// A Chinese full stop typed as the decimal point is turned into a dot before parsing, so
// "78。7*109" is read as "78.7*109".
purchase::SizeParts sizeOf(const QString &size)
{
    QString s = size;
    s.replace(QStringLiteral("。"), QStringLiteral("."));
    return purchase::ParseSize(s);
}
} // namespace

bool ReasonRequired(const QString &type)
{
    return type.trimmed() != TypeIssue;
}

bool HidesTicketColumns(const QString &type)
{
    return type.trimmed() == TypeScrap;
}

// The quantity for a line filled by the program. A sized material with a gram weight goes by
// weight, a sized "m2" material by area, and one not counted in m2 that lacks a size or a weight
// takes the count itself. The result only describes the change; the caller writes it.
LineQuantity TicketQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit)
{
    LineQuantity out;
    const bool star = m.size.contains(u'*');
    if (!isArea(m.baseUnit)) {
        if (star && m.gramWeight != 0) {
            const purchase::SizeParts p = sizeOf(m.size);
            // A size that cannot be read sets stop and leaves changed false, so no quantity is
            // written and the caller can tell this from a line that simply needs no change.
            if (p.stop || !p.readable) {
                out.stop = true;
                return out;
            }
            out.changed = true;
            out.quantity = purchase::WeightQuantity(m.gramWeight, count, p.a, p.b, m.baseUnit.trimmed() == Tonne);
            return out;
        }
        // Also reached by a material that has a size but a weight of 0: without the weight the
        // size cannot give a quantity. The count is then in the base unit, which is handed back as
        // the count's unit.
        out.changed = true;
        out.countUnit = m.baseUnit;
        out.quantity = RoundQty(count);
        return out;
    }
    if (!star)
        return out; // an "m2" material without a size keeps its quantity
    const purchase::SizeParts p = sizeOf(m.size);
    if (p.stop || !p.readable) {
        out.stop = true;
        return out;
    }
    out.changed = true;
    out.quantity = RoundQty(purchase::AreaQuantity(p.a, p.b, count, adhesiveUnit));
    return out;
}

// The quantity while the user types. It chooses by the same three cases as TicketQuantity, but a
// half-typed size leaves the line unchanged instead of raising stop, and a sized area material
// also gets its count unit from SheetOrRoll.
LineQuantity TypedQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit)
{
    LineQuantity out;
    const bool star = m.size.contains(u'*');
    if (!isArea(m.baseUnit) && star && m.gramWeight != 0) {
        QString s = m.size;
        s.replace(QStringLiteral("。"), QStringLiteral("."));
        // The text is split at the first star and both halves must be whole numbers as they stand.
        // "787*1092" gives 787 and 1092; "787*" has no second number yet, and "787*1092*2" leaves
        // "1092*2", which is no number, so both change nothing.
        const int at = s.indexOf(u'*');
        bool okA = false, okB = false;
        const double a = s.left(at).trimmed().toDouble(&okA);
        const QString bText = s.mid(at + 1).trimmed();
        const double b = bText.toDouble(&okB);
        if (bText.isEmpty() || !okA || !okB)
            return out; // nothing changes
        out.changed = true;
        out.quantity = purchase::WeightQuantity(m.gramWeight, count, a, b, m.baseUnit.trimmed() == Tonne);
        return out;
    }
    if (isArea(m.baseUnit) && star) {
        const purchase::SizeParts p = sizeOf(m.size);
        if (p.stop || !p.readable)
            return out;
        out.changed = true;
        out.countUnit = purchase::SheetOrRoll(p.b, adhesiveUnit);
        out.quantity = RoundQty(purchase::AreaQuantity(p.a, p.b, count, adhesiveUnit));
        return out;
    }
    // An area material without a size gives nothing to calculate from, so its quantity stays as
    // entered.
    if (isArea(m.baseUnit))
        return out;
    out.changed = true;
    out.countUnit = m.baseUnit;
    out.quantity = count;
    return out;
}

// The same test that opens the weight case in TypedQuantity. ReturnTypedQuantity relies on the two
// agreeing, so a change to one has to be made in the other.
bool IsWeighed(const LineMaterial &m)
{
    return !isArea(m.baseUnit) && m.size.contains(u'*') && m.gramWeight != 0;
}

bool SizeIsNumberText(const QString &size)
{
    QString s = size.trimmed();
    s.replace(QStringLiteral("。"), QStringLiteral("."));
    return IsNumberText(s, false);
}

// Returns differ from requisitions only for weighed materials, where the count's unit is set to 卷
// or 张. Everything else goes straight through TypedQuantity.
LineQuantity ReturnTypedQuantity(const LineMaterial &m, double count, const QString &adhesiveUnit)
{
    if (!IsWeighed(m))
        return TypedQuantity(m, count, adhesiveUnit);
    LineQuantity out;
    if (!SizeIsNumberText(m.size)) {
        out.changed = true;
        // Here changed is true for the sake of the unit alone; keepQuantity makes ApplyTypedCount
        // leave the quantity on the line instead of writing the 0 or other value held in the
        // result.
        out.keepQuantity = true;
        out.countUnit = QStringLiteral("卷");
        return out;
    }
    out = TypedQuantity(m, count, adhesiveUnit);
    // A size without its second number leaves the line as it is.
    if (out.changed)
        out.countUnit = QStringLiteral("张");
    return out;
}

// Chooses which number identifies the line's item. An option value other than the two named, an
// empty one included, falls through to the material's own define.
QString CustomItem(const QString &option, const QString &ticket, const QString &manualNo, const QString &define)
{
    if (option == QStringLiteral("工单号码"))
        return ticket;
    if (option == QStringLiteral("手工单号"))
        return manualNo;
    return define;
}

// Finds the lowest bill number that already issues this material to the ticket, or an empty string
// when there is none. A bill without a red mark counts as a requisition, because null is read as
// 0; EarlierReturn takes the marked ones.
QString EarlierRequisition(db::Connection &con, const QString &ticket, const QString &material)
{
    auto r = con.exec(QStringLiteral("select LLD from Kcgl_LLD_View where fdstr1 = :t and fstrProductID = :m "
                                     "and coalesce(fbitRedOrBlue, 0) = 0 order by LLD limit 1"),
                      {{QStringLiteral("t"), ticket}, {QStringLiteral("m"), material}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString EarlierReturn(db::Connection &con, const QString &ticket, const QString &material)
{
    auto r = con.exec(QStringLiteral("select LLD from Kcgl_LLD_View where fdstr1 = :t and fstrProductID = :m "
                                     "and coalesce(fbitRedOrBlue, 0) <> 0 order by LLD limit 1"),
                      {{QStringLiteral("t"), ticket}, {QStringLiteral("m"), material}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QStringList ReturnLineTable()
{
    return {QStringLiteral("CREATE TABLE [#DMatDetail] (LLD char(15), fintOrder int)")};
}

QStringList RequisitionLineTable()
{
    return {QStringLiteral("CREATE TABLE [#DrawMatDetail] (LLD char(15), fintOrder int)")};
}

// Two separate reads, so a ticket without products still gives its manual number and customer.
// What is not found stays empty, and the product is the first by fintOrder.
TicketHead TicketHeadOf(db::Connection &con, const QString &ticket)
{
    TicketHead h;
    const QVariantMap t{{QStringLiteral("t"), ticket}};
    auto m = con.exec(QStringLiteral("select fstrManualID, fstrCustomerName from WorkBillMaster where GZD = :t"), t);
    if (m.next()) {
        h.manualNo = m.value(0).toString().trimmed();
        h.customer = m.value(1).toString().trimmed();
    }
    auto p = con.exec(QStringLiteral("select fstrProductName from WorkbillProduct where GZD = :t order by fintOrder limit 1"), t);
    if (p.next())
        h.product = p.value(0).toString().trimmed();
    return h;
}

QString TicketOfManualNo(db::Connection &con, const QString &manualNo)
{
    auto r = con.exec(QStringLiteral("select GZD from WorkBillMaster where fstrManualID = :m"), {{QStringLiteral("m"), manualNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// Takes the place with the lowest fstrOHID among the material's stock rows. The found flag lets
// the caller leave the line's warehouse alone when the material has no stock row.
StockPlace FirstStockPlace(db::Connection &con, const QString &material)
{
    StockPlace s;
    auto r = con.exec(QStringLiteral("select fstrOHID, fstrOHNAME from StockInit where fstrProductID = :p order by fstrOHID limit 1"),
                      {{QStringLiteral("p"), material}});
    if (r.next()) {
        s.found = true;
        s.id = r.value(0);
        s.name = r.value(1);
    }
    return s;
}

MaterialUnit MaterialUnitOf(db::Connection &con, const QString &material)
{
    MaterialUnit u;
    auto r = con.exec(QStringLiteral("select fstrProductUnit, fdblXs from Product where fstrProductID = :p"),
                      {{QStringLiteral("p"), material}});
    if (r.next()) {
        u.found = true;
        u.unit = r.value(0);
        // An empty weight becomes 0, which the quantity rules read as a material that is not
        // weighed.
        u.gramWeight = r.value(1).toDouble();
    }
    return u;
}

void InstallRequisitionRules()
{
    approval::SetApprovalFigures(QStringLiteral("LLD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        // PriceLine gives returns negative money, so the total is taken from absolute values:
        // lines of -300 and -200 count as 500. A bill without lines yields a null sum, which
        // becomes 0.
        auto r = con.exec(QStringLiteral("select sum(abs(coalesce(fdblProductMoney, 0))) from DrawMatDetail where LLD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next())
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
        return out;
    });
}

// Uses the same filter for blank sizes as MaterialSizesStatement, so a true answer means that
// statement has at least one row to show.
bool MaterialHasSizes(db::Connection &con, const QString &material)
{
    auto r = con.exec(QStringLiteral("select 1 from StockInit where fstrProductID = :p "
                                     "and trim(coalesce(fstrproductstyle, '')) <> '' limit 1"),
                      {{QStringLiteral("p"), material}});
    return r.next();
}

QString MaterialSizesStatement()
{
    return QStringLiteral("select distinct fstrProductStyle from StockInit where fstrProductID = :p "
                          "and trim(coalesce(fstrProductStyle, '')) <> '' order by fstrProductStyle");
}

// The name comes first because the drop-down's pick is read from the first column;
// MachineListStatement keeps the same order.
QString DepartmentListStatement()
{
    return QStringLiteral("select DeptName, DeptCode from Department order by DeptCode");
}

QString MachineListStatement()
{
    return QStringLiteral("select fstrMachinName, fstrMachinNo from SaleType order by fstrMachinNo");
}

QString DepartmentStaffStatement()
{
    return QStringLiteral("select * from clerkinfo where fstrDepart = :dept order by fstrClerkID");
}

// The size must match the stored text exactly. No matching row and an empty figure both come back
// as 0.
double SizeStockOnHand(db::Connection &con, const QString &material, const QString &size)
{
    auto r = con.exec(QStringLiteral("select coalesce(qmjs, 0) from Stor_Mat_View where fstrProductStyle = :s and fstrProductID = :p"),
                      {{QStringLiteral("s"), size}, {QStringLiteral("p"), material}});
    return r.next() ? r.value(0).toDouble() : 0.0;
}

// Text is trimmed here so that the size and unit tests see no padding, and an empty weight reads
// as 0.
LineMaterial LineMaterialOf(const db::DataSet &d)
{
    LineMaterial m;
    m.baseUnit = d.value(QStringLiteral("fstrjcdw")).toString().trimmed();
    m.size = d.value(QStringLiteral("fstrProductStyle")).toString().trimmed();
    m.gramWeight = d.value(QStringLiteral("fdblkcz")).toDouble();
    return m;
}

// The ticket number sits in a different column in the simple edition, so code that writes it asks
// here for the name instead of fixing one.
QString TicketColumn(bool simple)
{
    return simple ? QStringLiteral("fdstr1") : QStringLiteral("fstr1");
}

// Fills one line from a ticket's need and returns the quantity result, so the caller can see a
// stop. By then the material, ticket and count are already on the line; only the quantity and its
// unit are missing.
LineQuantity FillLineFromNeed(db::Connection &con, db::DataSet &d, const QString &ticket, const QVariantMap &need,
                              const TicketHead &head, const QString &product, double stock, bool returns, bool simple)
{
    const QString pid = need.value(QStringLiteral("fstrproductid")).toString().trimmed();
    const QString define = need.value(QStringLiteral("fstrdefine")).toString().trimmed();
    const double qty = need.value(QStringLiteral("fdblqty")).toDouble();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrProductID"), pid);
    // The mapped columns are copied first, so the values set explicitly below, such as the trimmed
    // size, win where both write the same column.
    docform::ApplyHeldColumns(TicketNeedToLine, need, d);
    d.setValue(QStringLiteral("fstrProductStyle"), need.value(QStringLiteral("fstrproductstyle")).toString().trimmed());
    d.setValue(TicketColumn(simple), ticket);
    d.setValue(QStringLiteral("fstrmlbh"), CustomItem(Option(QStringLiteral("YbszCbm42")), ticket, head.manualNo, define));
    if (need.value(QStringLiteral("fbitll")).toBool())
        d.setValue(QStringLiteral("fstrMemo"), QStringLiteral("客户来料"));
    d.setValue(QStringLiteral("fstrxsdd"), head.manualNo);
    d.setValue(QStringLiteral("fstrcogm"), head.customer);
    d.setValue(QStringLiteral("fstrslx"), product.isEmpty() ? head.product : product);
    if (const StockPlace wh = FirstStockPlace(con, pid); wh.found) {
        d.setValue(QStringLiteral("fstrWarehouseID"), wh.id);
        d.setValue(QStringLiteral("fstrWarehouseName"), wh.name);
    }
    if (const MaterialUnit mat = MaterialUnitOf(con, pid); mat.found) {
        d.setValue(QStringLiteral("fstrjcdw"), mat.unit);
        d.setValue(QStringLiteral("fstrProductUnit"), mat.unit);
        d.setValue(QStringLiteral("fdblkcz"), mat.gramWeight);
    }
    d.setValue(QStringLiteral("fdbl5"), qty);
    if (!returns)
        d.setValue(QStringLiteral("fdblxs1"), stock);
    // Read back only now, after the size, base unit and weight were written above. Reading earlier
    // would calculate with the line's former material.
    const LineMaterial m = LineMaterialOf(d);
    const LineQuantity q = TicketQuantity(m, qty, AdhesiveMaterialUnit);
    if (!q.stop && q.changed) {
        d.setValue(QStringLiteral("fdblProductQuantity"), q.quantity);
        if (!q.countUnit.isEmpty())
            d.setValue(QStringLiteral("fstr5"), q.countUnit);
    }
    return q;
}

// A quantity of 10 at a cost of 2.5 gives 25, or -25 on a return; the price itself keeps its sign.
// A line without a material is left untouched.
void PriceLine(db::DataSet &d, bool returns, bool simple)
{
    const QString id = d.value(QStringLiteral("fstrProductID")).toString().trimmed();
    if (id.isEmpty())
        return;
    // Outside the simple edition the lookup also receives the line's fdblxs1, so that column has
    // to be filled before the line is priced.
    const double price = simple ? GetMaterialCostPrice(id) : GetMaterialCostPrice(id, d.value(QStringLiteral("fdblxs1")).toDouble());
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    // Returned material comes back at cost: its money is negative.
    const double money = d.value(QStringLiteral("fdblProductQuantity")).toDouble() * price;
    d.setValue(QStringLiteral("fdblProductMoney"), returns ? -money : money);
}

// Takes over material, size and stock figure from a stock row. It sets neither count nor quantity;
// those follow when a count is entered.
void FillLineFromStockRow(db::Connection &con, db::DataSet &d, const QVariantMap &row, bool simple)
{
    const double count = row.value(QStringLiteral("qmjs")).toDouble();
    if (!d.isEditing())
        d.edit();
    const QString pid = row.value(QStringLiteral("fstrproductid")).toString().trimmed();
    const QString unit = row.value(QStringLiteral("fstrproductunit")).toString();
    // The weight comes from the material's own record, not from the stock row, and is 0 when the
    // material is not found.
    const double weight = MaterialUnitOf(con, pid).gramWeight;
    d.setValue(QStringLiteral("fstrProductID"), pid);
    docform::ApplyHeldColumns(StockRowToLine, row, d);
    d.setValue(QStringLiteral("fdblxs1"), count);
    d.setValue(QStringLiteral("fdblkcz"), weight);
    // A material that is neither area nor weighed is counted in its own unit; the others take the
    // count unit kept on the stock row.
    const bool plain = unit.trimmed().compare(QLatin1String("m2"), Qt::CaseInsensitive) != 0 && weight == 0;
    d.setValue(QStringLiteral("fstr5"), plain ? QVariant(unit) : row.value(QStringLiteral("fstrunit")));
    const QString item = row.value(QStringLiteral("fstrdefine")).toString().trimmed();
    d.setValue(QStringLiteral("fstrmlbh"), item);
    // This option decides what the stock row's define means. As a ticket number it leads to the
    // manual number, as a manual number it leads back to the ticket, and otherwise neither column
    // is touched.
    const QString source = Option(QStringLiteral("YbszCbm42"));
    if (source == QStringLiteral("工单号码")) {
        d.setValue(TicketColumn(simple), item);
        d.setValue(QStringLiteral("fstrxsdd"), TicketHeadOf(con, item).manualNo);
    } else if (source == QStringLiteral("手工单号")) {
        d.setValue(QStringLiteral("fstrxsdd"), item);
        // An empty item clears the ticket without a search, which could otherwise match a ticket
        // that has an empty manual number.
        d.setValue(TicketColumn(simple), item.isEmpty() ? QString() : TicketOfManualNo(con, item));
    }
}

// The count is stored in every case, even when the size cannot be read yet. Quantity and unit
// follow only as far as the result's flags allow.
void ApplyTypedCount(db::DataSet &d, double count, bool returns)
{
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdbl5"), count);
    const LineMaterial m = LineMaterialOf(d);
    const LineQuantity q = returns ? ReturnTypedQuantity(m, count, AdhesiveMaterialUnit) : TypedQuantity(m, count, AdhesiveMaterialUnit);
    if (!q.changed)
        return;
    if (!q.keepQuantity)
        d.setValue(QStringLiteral("fdblProductQuantity"), q.quantity);
    if (!q.countUnit.isEmpty())
        d.setValue(QStringLiteral("fstr5"), q.countUnit);
}

// The opposite direction to ApplyTypedCount: a typed quantity is copied into the count, but only
// where CountIsQuantity says the two are the same figure. For other lines the count cannot be
// taken from the quantity, so it stays.
void ApplyTypedQuantity(db::DataSet &d, double quantity)
{
    const LineMaterial m = LineMaterialOf(d);
    if (!purchase::CountIsQuantity(m.size, m.baseUnit, d.value(QStringLiteral("fstr5")).toString(), m.gramWeight))
        return;
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdbl5"), quantity);
    d.setValue(QStringLiteral("fstr5"), m.baseUnit.trimmed());
}

} // namespace requisition

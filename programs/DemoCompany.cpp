#include "programs/DemoCompany.h"
#include "core/BillCounters.h"
#include "core/costing/ProcessCost.h"
#include "database/Schema.h"
#include "jobticket/Manu_TicketCost_Rules.h"
#include "core/costing/CostingNumbers.h"
#include "sales/Market_QuotationContent_Rules.h"
#include "simple/SimpleTicket_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "core/InvoiceBillingUnits.h"
#include "core/InvoiceFigures.h"
#include "core/DeliveryNoteFigures.h"
#include <QHash>
#include <cmath>

namespace plant {

namespace {

QString trimmed(const QVariant &v)
{
    return v.toString().trimmed();
}

double round6(double x)
{
    return std::round(x * 1e6) / 1e6;
}

QDateTime dayStart(const QDateTime &at)
{
    return QDateTime(at.date(), QTime(0, 0));
}

// A material count as its window loads it on its day: each line's book quantity and count are
// the warehouse's stock at the end of that day (the server's SP_Stor_Rpt_GetMatStorListByPd, as
// the count window reads it). The seed types what the counter found, the difference of the count
// to the book (fdblYKQuantity); a line without one is not counted yet and keeps its count empty.
QString MakeMaterialCount(db::Connection &c, const QString &no, const QDateTime &at)
{
    if (c.dialect() != db::Dialect::PostgreSQL)
        return QStringLiteral("材料盘点只在完整版");
    auto h = c.exec(QStringLiteral("select fstrWarehouseID from CheckBillMaster where PDD = :no"), {{QStringLiteral("no"), no}});
    if (!h.next())
        return QStringLiteral("单据不存在");
    struct Book
    {
        double js = 0, sl = 0;
    };
    auto key = [](const QVariant &p, const QVariant &s, const QVariant &d) {
        return trimmed(p) + QChar(0x1f) + trimmed(s) + QChar(0x1f) + trimmed(d);
    };
    QHash<QString, Book> book;
    for (auto r = c.exec(QStringLiteral("select fstrproductid, fstrProductstyle, fstrdefine, qmjs, qmsl "
                                        "from SP_Stor_Rpt_GetMatStorListByPd(:d, :ck)"),
                         {{QStringLiteral("d"), dayStart(at)}, {QStringLiteral("ck"), trimmed(h.value(0)).left(10)}});
         r.next();)
        book.insert(key(r.value(0), r.value(1), r.value(2)), {r.value(3).toDouble(), r.value(4).toDouble()});
    struct Line
    {
        int order;
        QString key;
        bool counted;
        double found;
    };
    QList<Line> lines;
    for (auto r = c.exec(QStringLiteral("select fintorder, fstrProductID, fstrProductStyle, fstrReason, fdblYKQuantity "
                                        "from CheckBillDetail where PDD = :no order by fintorder"),
                         {{QStringLiteral("no"), no}});
         r.next();)
        lines.append({r.value(0).toInt(), key(r.value(1), r.value(2), r.value(3)), !r.value(4).isNull(), r.value(4).toDouble()});
    for (const Line &l : lines) {
        const Book b = book.value(l.key);
        QVariantMap p{{QStringLiteral("no"), no},
                      {QStringLiteral("o"), l.order},
                      {QStringLiteral("js"), b.js},
                      {QStringLiteral("sl"), b.sl},
                      {QStringLiteral("cjs"), QVariant()},
                      {QStringLiteral("csl"), QVariant()},
                      {QStringLiteral("yk"), QVariant()}};
        if (l.counted) {
            // The count in the count unit; the quantity in the material's unit follows it by the
            // book's own ratio (sheets to tonnes), as a count typed in sheets gives it.
            p[QStringLiteral("cjs")] = round6(b.js + l.found);
            p[QStringLiteral("csl")] = round6(b.sl + (b.js != 0 ? l.found * b.sl / b.js : l.found));
            p[QStringLiteral("yk")] = l.found;
        }
        c.execute(QStringLiteral("update CheckBillDetail set fdbljs = :js, fdblStockQuantity = :sl, fdblCheckJs = :cjs, "
                                 "fdblCheckQuantity = :csl, fdblYKQuantity = :yk where PDD = :no and fintorder = :o"),
                  p);
    }
    return {};
}

// A finished-goods count as its window's 导入库存 loads it on its day: one line per item with
// stock then (the server's SP_KC_CurrCpPdSet over all warehouses), its book quantity. The seed's
// lines say what the counter found: an item, its difference to the book (empty: not counted yet)
// and the reason. The other items are counted as booked, or, when a line is left uncounted (a
// line naming no item says only that), wait uncounted.
QString MakeProductCount(db::Connection &c, const QString &no, const QDateTime &at)
{
    if (c.dialect() != db::Dialect::PostgreSQL)
        return QStringLiteral("成品盘点只在完整版");
    struct Finding
    {
        QString item, style, define;
        QVariant difference;
        QString memo;
        bool used = false;
    };
    QList<Finding> findings;
    bool partly = false;
    for (auto r = c.exec(QStringLiteral("select fstrProductID, fstrProductStyle, fstr5, fdbl2, fstrMemo from Kcgl_CpPDDetail "
                                        "where CCP = :no order by fintOrder"),
                         {{QStringLiteral("no"), no}});
         r.next();) {
        // A line naming no item says that the items not listed are still to be counted.
        partly = partly || r.value(3).isNull();
        if (!trimmed(r.value(0)).isEmpty())
            findings.append({trimmed(r.value(0)), trimmed(r.value(1)), trimmed(r.value(2)), r.value(3), trimmed(r.value(4))});
    }
    c.execute(QStringLiteral("delete from Kcgl_CpPDDetail where CCP = :no"), {{QStringLiteral("no"), no}});
    int order = 0;
    for (auto r = c.exec(QStringLiteral("select fstrcustomerid, fstrcustomername, fstrproductid, fstrproductname, fstrproductstyle, "
                                        "fstrproductunit, fstrdefine, qmsl from SP_KC_CurrCpPdSet(:d, '0')"),
                         {{QStringLiteral("d"), dayStart(at)}});
         r.next();) {
        const double bookQty = r.value(7).toDouble();
        QVariant counted = partly ? QVariant() : QVariant(bookQty);
        QVariant difference = partly ? QVariant() : QVariant(0.0);
        QString memo;
        for (Finding &f : findings) {
            if (f.used || f.item != trimmed(r.value(2)) || (!f.style.isEmpty() && f.style != trimmed(r.value(4)))
                || f.define != trimmed(r.value(6)))
                continue;
            f.used = true;
            difference = f.difference;
            counted = f.difference.isNull() ? QVariant() : QVariant(bookQty + f.difference.toDouble());
            memo = f.memo;
            break;
        }
        c.execute(QStringLiteral("insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, "
                                 "fstrProductStyle, fstr5, fstrProductUnit, FDBL1, fdblProductQuantity, fdbl2, fstrMemo) "
                                 "values (:no, :o, :cid, :cname, :pid, :pname, :style, :define, :unit, :book, :counted, :diff, :memo)"),
                  {{QStringLiteral("no"), no},
                   {QStringLiteral("o"), ++order},
                   {QStringLiteral("cid"), r.value(0)},
                   {QStringLiteral("cname"), r.value(1)},
                   {QStringLiteral("pid"), r.value(2)},
                   {QStringLiteral("pname"), r.value(3)},
                   {QStringLiteral("style"), r.value(4)},
                   {QStringLiteral("define"), r.value(6)},
                   {QStringLiteral("unit"), r.value(5)},
                   {QStringLiteral("book"), bookQty},
                   {QStringLiteral("counted"), counted},
                   {QStringLiteral("diff"), difference},
                   {QStringLiteral("memo"), memo}});
    }
    for (const Finding &f : findings)
        if (!f.used)
            return QStringLiteral("盘点的成品 %1 在盘点日没有库存").arg(f.item);
    return {};
}

// The material's cost price now, as a requisition line takes it: the server's cost-price
// function; the simple edition the same by its own statements: once received, the stock's value
// over its quantity, or with nothing held the newest receipt's cost of a unit without tax; never
// received, the purchase price.
double MaterialCostPrice(db::Connection &c, const QString &material, double stockQty)
{
    if (c.dialect() == db::Dialect::PostgreSQL) {
        auto r = c.exec(QStringLiteral("select Price from SP_Final_Opr_GetMatCostPrice(:m, :q)"),
                        {{QStringLiteral("m"), material}, {QStringLiteral("q"), stockQty}});
        return r.next() ? r.value(0).toDouble() : 0;
    }
    const QVariantMap m{{QStringLiteral("m"), material}};
    if (c.exec(QStringLiteral("select 1 from Kcgl_CalcKc where fstrProductID = :m and fstrBillType = 'RKD' and fdblSl > 0"), m).next()) {
        auto held = c.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                          "where fstrProductID = :m"),
                           m);
        if (held.next() && held.value(0).toDouble() > 0)
            return std::round(held.value(1).toDouble() / held.value(0).toDouble() * 1e6) / 1e6;
        auto r = c.exec(QStringLiteral("select round(case when coalesce(d.fdbl4, 0) > 0 "
                                       "then (coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) / d.fdbl4 "
                                       "else coalesce(k.fdblMoney, 0) / k.fdblSl end, 6) from Kcgl_CalcKc k "
                                       "left join IWarehouseDetail d on d.RKD = k.fstrBillNo and d.fintOrder = k.fintOrder "
                                       "where k.fstrProductID = :m and k.fstrBillType = 'RKD' and k.fdblSl > 0 "
                                       "order by k.fdatDate desc, k.fintID desc limit 1"),
                        m);
        return r.next() ? r.value(0).toDouble() : 0;
    }
    auto p = c.exec(QStringLiteral("select fstrProductInPrice from Product where fstrProductID = :m"), {{QStringLiteral("m"), material}});
    return p.next() ? p.value(0).toDouble() : 0;
}

// A requisition as its window prices it while it is made: every line at the material's cost price
// then, its money the quantity at that price (a return's negative).
QString MakeRequisition(db::Connection &c, const QString &no)
{
    struct Line
    {
        int order;
        QString material;
        double qty, stockQty;
        bool back;
    };
    QList<Line> lines;
    for (auto r = c.exec(QStringLiteral("select d.fintOrder, d.fstrProductID, d.fdblProductQuantity, d.fdblxs1, m.fbitRedOrBlue "
                                        "from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD where d.LLD = :no"),
                         {{QStringLiteral("no"), no}});
         r.next();)
        lines.append({r.value(0).toInt(), trimmed(r.value(1)), r.value(2).toDouble(), r.value(3).toDouble(), r.value(4).toInt() != 0});
    for (const Line &l : lines) {
        if (l.material.isEmpty())
            continue;
        const double price = MaterialCostPrice(c, l.material, l.stockQty);
        const double money = l.qty * price;
        c.execute(QStringLiteral("update DrawMatDetail set fdblProductPrice = :p, fdblProductMoney = :m where LLD = :no and fintOrder = :o"),
                  {{QStringLiteral("p"), price},
                   {QStringLiteral("m"), round6(l.back ? -money : money)},
                   {QStringLiteral("no"), no},
                   {QStringLiteral("o"), l.order}});
    }
    return {};
}

// A job ticket's process rows as its process panels write them: each row's cost money from its
// cost quantity at the cost price of its priced item (the minimum charge where it applies); a
// prepress row only when new. The full edition's ticket then holds the cost its save works out
// (scgl_ticket_cost); the simple edition keeps no ticket cost of these rows.
// The simple edition's job ticket as its save stores it: the header's cost totals from the lines'
// footer sums and the post-press rows' amounts, then each line's cost read inside the save.
QString MakeSimpleTicket(db::Connection &c, const QString &no)
{
    const QVariantMap key{{QStringLiteral("no"), no}};
    auto lines = c.exec(QStringLiteral("select coalesce(sum(fdblflty), 0), coalesce(sum(fdblzzty), 0), coalesce(sum(fdblygty), 0), "
                                       "coalesce(sum(fdblgyty), 0) from WorkbillProduct where GZD = :no"),
                        key);
    if (!lines.next())
        return QStringLiteral("工单 %1 没有明细").arg(no);
    const double film = lines.value(0).toDouble(), paper = lines.value(1).toDouble(), printing = lines.value(2).toDouble(),
                 varnish = lines.value(3).toDouble();
    lines.finish();
    auto post = c.exec(QStringLiteral("select coalesce(sum(coalesce(fdblCostMoney, 0) + coalesce(fdblMoney, 0)), 0) from WorkbillGx "
                                      "where GZD = :no"),
                       key);
    const double postPress = post.next() ? post.value(0).toDouble() : 0.0;
    post.finish();
    const simpleticket::CostTotals t = simpleticket::TicketTotals(film, paper, printing, varnish, postPress);
    c.execute(QStringLiteral("update WorkBillMaster set fdblFLty = :f, fdblZZty = :p, fdblYGty = :y, fdblGYty = :g, fdblTotalMoney = :t "
                             "where GZD = :no"),
              {{QStringLiteral("f"), t.film},
               {QStringLiteral("p"), t.paper},
               {QStringLiteral("y"), t.printing},
               {QStringLiteral("g"), t.varnish},
               {QStringLiteral("t"), t.total},
               {QStringLiteral("no"), no}});
    simpleticket::StoreLineTotals(c, no);
    return {};
}

QString MakeTicket(db::Connection &c, const QString &no)
{
    struct Row
    {
        const char *table;
        qint64 id;
        QString process, item;
    };
    QList<Row> rows;
    const QVariantMap key{{QStringLiteral("no"), no}};
    for (auto r = c.exec(QStringLiteral("select fintID, FstrGx, fstr3 from WorkBillDMGx where GZD = :no and trim(coalesce(fstr8, '')) = '新'"), key);
         r.next();)
        rows.append({"WorkBillDMGx", r.value(0).toLongLong(), trimmed(r.value(1)), trimmed(r.value(2))});
    for (auto r = c.exec(QStringLiteral("select fintID, Fstrgy from WorkBillPGx where GZD = :no"), key); r.next();)
        rows.append({"WorkBillPGx", r.value(0).toLongLong(), QStringLiteral("印刷"), trimmed(r.value(1))});
    for (auto r = c.exec(QStringLiteral("select fintID, fstrGx, fstrStyle from WorkbillGx where GZD = :no"), key); r.next();)
        rows.append({"WorkbillGx", r.value(0).toLongLong(), trimmed(r.value(1)), trimmed(r.value(2))});
    for (const Row &row : rows) {
        const QString table = QString::fromLatin1(row.table);
        auto q = c.exec(QStringLiteral("select fdblCostQty from %1 where fintID = :id").arg(table), {{QStringLiteral("id"), row.id}});
        if (!q.next() || q.value(0).isNull())
            continue;
        const costing::ProcessPriceItem item = costing::LoadProcessPriceItem(c, row.process, row.item);
        c.execute(QStringLiteral("update %1 set fdblCostMoney = :m where fintID = :id").arg(table),
                  {{QStringLiteral("m"), costing::WriteRowCost(q.value(0).toDouble(), item.costPrice, item)},
                   {QStringLiteral("id"), row.id}});
    }
    if (c.dialect() == db::Dialect::PostgreSQL)
        c.execute(QStringLiteral("update WorkBillMaster set fdbl1 = scgl_ticket_cost(GZD) where GZD = :no"), key);
    // A ticket of the simple edition's own shape whose lines the seed typed without their cost
    // (its lines carry their paper, plates, printing and varnish): the save works the costs out.
    if (c.dialect() != db::Dialect::PostgreSQL) {
        auto shape = c.exec(QStringLiteral("select 1 from WorkbillProduct where GZD = :no and fdblflty is not null and fdblLSMoney is null"),
                            key);
        const bool simpleShape = shape.next();
        shape.finish();
        if (simpleShape)
            return MakeSimpleTicket(c, no);
    }
    return {};
}

// A sales bill's header figures as its save writes them (the invoice's and the note's share the names).
template <typename Figures>
void WriteHeaderFigures(db::Connection &c, const QString &table, const QString &key, const QString &no, const Figures &t)
{
    c.execute(QStringLiteral("update %1 set fdbl1 = :b1, fdbl3 = :b3, fdbl5 = :b5, fdblWbMoney = :wb, fdblBillMoney = :bill "
                             "where %2 = :no").arg(table, key),
              {{QStringLiteral("b1"), t.fdbl1},
               {QStringLiteral("b3"), t.fdbl3},
               {QStringLiteral("b5"), t.fdbl5},
               {QStringLiteral("wb"), t.fdblWbMoney},
               {QStringLiteral("bill"), t.fdblBillMoney},
               {QStringLiteral("no"), no}});
}
// An invoice the seed typed as a clerk types one and never saved (it has no total before
// discount): its customer, currency and rate, and each line's item, quantity, price with tax and
// tax code. The rest follows as the window works it out: each line's price without tax as its tax
// code gives it and its amounts from the quantity at the price, then the save's recomputation of
// the lines and the totals.
QString CompleteTypedInvoice(db::Connection &c, const QString &no)
{
    const QVariantMap key{{QStringLiteral("no"), no}};
    auto h = c.exec(QStringLiteral("select fdbl1, fdblRMBHL, fdbl2, fdbl3, fdbl4, fdblFyS, fbithc from SaleBillMaster "
                                   "where SSD = :no"),
                    key);
    if (!h.next() || !h.value(0).isNull())
        return {};
    invoice::InvoiceTotals t;
    t.rate = h.value(1).toDouble();
    t.fdbl2 = h.value(2).toDouble();
    t.fdbl3 = h.value(3).toDouble();
    t.fdbl4 = h.value(4).toDouble();
    t.fdblFyS = h.value(5).toDouble();
    const bool redLetter = h.value(6).toInt() != 0;
    if (t.rate == 0)
        return QStringLiteral("汇率不能为0");
    QList<int> orders;
    QList<invoice::InvoiceLine> lines;
    for (auto r = c.exec(QStringLiteral("select fintOrder, fdblProductQuantity, fdblProductPrice, fdblsl from SaleBillDetail "
                                        "where SSD = :no and (trim(coalesce(fstrProductID, '')) <> '' "
                                        "or trim(coalesce(fstrProductName, '')) <> '') order by fintOrder"),
                         key);
         r.next();) {
        invoice::InvoiceLine l;
        l.quantity = r.value(1).toDouble();
        l.price = r.value(2).toDouble();
        l.taxRate = r.value(3).toDouble();
        l.priceNoTax = invoice::LinePriceWithoutTax(l.price, l.taxRate);
        invoice::RecalcLine(l, t.rate);
        orders << r.value(0).toInt();
        lines << l;
    }
    invoice::RecomputeForSave(lines, t, redLetter);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const invoice::InvoiceLine &l = lines[i];
        c.execute(QStringLiteral("update SaleBillDetail set fdblbhsPrice = :bhs, fdblProductMoney = :money, fdblWBMoney = :total, "
                                 "fdblslMoney = :tax, fdblslRMBMoney = :localTax, fdbl5 = :net, fdbl3 = :netTotal "
                                 "where SSD = :no and fintOrder = :o"),
                  {{QStringLiteral("bhs"), l.priceNoTax},
                   {QStringLiteral("money"), l.money},
                   {QStringLiteral("total"), l.total},
                   {QStringLiteral("tax"), l.tax},
                   {QStringLiteral("localTax"), l.localTax},
                   {QStringLiteral("net"), l.netMoney},
                   {QStringLiteral("netTotal"), l.netTotal},
                   {QStringLiteral("no"), no},
                   {QStringLiteral("o"), orders[i]}});
    }
    WriteHeaderFigures(c, QStringLiteral("SaleBillMaster"), QStringLiteral("SSD"), no, t);
    return {};
}

// An invoice as its save completes it (a typed one's figures, above), then its billing units:
// none typed gives one of the customer's for the total, a single unit of the customer's follows
// the total, units typed by the seed stay and must add up to it.
QString MakeInvoice(db::Connection &c, const QString &no)
{
    if (const QString refused = CompleteTypedInvoice(c, no); !refused.isEmpty())
        return refused;
    auto m = c.exec(QStringLiteral("select fstrCustomerID, fstrCustomerName, fdblWbMoney, fstrMakePerson from SaleBillMaster "
                                   "where SSD = :no"),
                    {{QStringLiteral("no"), no}});
    if (!m.next())
        return QStringLiteral("单据不存在");
    QList<invoice::BillingUnit> units = invoice::ReadBillingUnits(c, no);
    if (!invoice::CompleteBillingUnits(units, trimmed(m.value(0)), trimmed(m.value(1)), m.value(2).toDouble()))
        return QStringLiteral("总金额和开票单位金额不一致");
    invoice::WriteBillingUnits(c, no, units, trimmed(m.value(3)));
    return {};
}

// A delivery note as its save completes it: the seed types the lines (item, quantity, price,
// amount, tax) and the fees and discount; the header's amount before discount, tax, total and
// local total are the lines' sums as the note's save works them out.
QString MakeDeliveryNote(db::Connection &c, const QString &no)
{
    const QVariantMap key{{QStringLiteral("no"), no}};
    auto h = c.exec(QStringLiteral("select coalesce(fdbl2, 0), coalesce(fdbl3, 0), coalesce(fdbl4, 0), coalesce(fdblFyS, 0), "
                                   "fdblRMBHL from OWarehouseMaster where CKD = :no"),
                    key);
    if (!h.next())
        return QStringLiteral("单据不存在");
    delivery::NoteFigures t;
    t.fdbl2 = h.value(0).toDouble();
    t.fdbl3 = h.value(1).toDouble();
    t.fdbl4 = h.value(2).toDouble();
    t.fdblFyS = h.value(3).toDouble();
    const double rate = h.value(4).isNull() ? 1.0 : h.value(4).toDouble();
    auto l = c.exec(QStringLiteral("select coalesce(sum(fdblProductMoney), 0), coalesce(sum(Fdbljs), 0) from OWarehouseDetail "
                                   "where CKD = :no"),
                    key);
    l.next();
    delivery::SaveFigures(t, l.value(0).toDouble(), l.value(1).toDouble(), rate);
    WriteHeaderFigures(c, QStringLiteral("OWarehouseMaster"), QStringLiteral("CKD"), no, t);
    return {};
}

// A job ticket whose cost is over what the job-ticket model allows, handed to the model's
// approvers as the ticket's save hands it on: the hand-off row with the difference of the cost
// worked out as the ticket was made, then the requests. The model was active when the ticket was
// saved (the demo keeps it inactive since, so no other ticket is stopped).
QString HandOffTicketCost(db::Connection &c, const QString &no, const QString &who)
{
    if (c.dialect() != db::Dialect::PostgreSQL)
        return QStringLiteral("工单成本审批只在完整版");
    auto m = c.exec(QStringLiteral("select MBD, fstrMBName, FstrValue1 from CheckMBMaster where coalesce(fbitGzd, 0) <> 0 order by MBD limit 1"));
    if (!m.next())
        return QStringLiteral("没有工单审核模板");
    const jobticket::CostModel model{trimmed(m.value(0)), m.value(1).toString(), m.value(2).toString().trimmed().toDouble()};
    auto t = c.exec(QStringLiteral("select fdbl1, fdblBillMoney from WorkBillMaster where GZD = :no"), {{QStringLiteral("no"), no}});
    if (!t.next())
        return QStringLiteral("单据不存在");
    const double cost = t.value(0).toDouble(), sales = t.value(1).toDouble();
    if (!jobticket::CostOverAllowed(cost, sales, model.allowedPercent))
        return QStringLiteral("成本未超出审核模板的允许值");
    jobticket::WriteCostHandOff(c, no, model, jobticket::CostDifferenceMemo(cost, sales));
    c.execute(QStringLiteral("update WorkBillMaster set FBIT5 = 0 where GZD = :no"), {{QStringLiteral("no"), no}});
    auto r = c.exec(QStringLiteral("select * from SP_SYSTEM_AutoSendCheckMsg(:l, :d)"), {{QStringLiteral("l"), who}, {QStringLiteral("d"), no}});
    const QString warnings = r.next() ? r.value(QStringLiteral("returnstr")).toString().trimmed() : QString();
    return warnings;
}

// A quotation's line content as its content editor stores it: each outsourced part the clerk
// typed (its quantity and processing cost per piece) saved with its "发外加工" row, then OK:
// the line takes the summary and the figures of its content.
QString MakeQuotationContent(db::Connection &c, const QString &no)
{
    if (c.dialect() != db::Dialect::PostgreSQL)
        return QStringLiteral("报价单只在完整版");
    const schema::CodeRule business = schema::readCodeRule(c, QStringLiteral("YbszCbm17"));
    const bool commercial = business.present && business.value.toString().trimmed() == QStringLiteral("商务印刷");
    QList<std::pair<QString, double>> lines;
    for (auto r = c.exec(QStringLiteral("select fintOrder, fdblProductQuantity from BGJDetail where BGJ = :no order by fintOrder"),
                         {{QStringLiteral("no"), no}});
         r.next();)
        lines.append({QString::number(r.value(0).toInt()), r.value(1).toDouble()});
    for (const auto &[line, quantity] : lines) {
        const sales::ContentKey key{no, line};
        const QStringList parts = sales::ContentPartNames(c, key);
        if (parts.isEmpty())
            continue;
        for (const QString &part : parts) {
            const QVariantMap rec = sales::ContentPartRecord(c, key, part);
            if (rec.value(QStringLiteral("fbit3")).toInt() == 0)
                return QStringLiteral("部件%1不是发外部件").arg(part);
            sales::OutsourcedRow row;
            row.cost = rec.value(QStringLiteral("fdbl8")).toDouble();
            row.quantity = rec.value(QStringLiteral("fdbl3")).toDouble();
            row.costText = costing::NumText(row.cost);
            row.quantityText = costing::NumText(row.quantity);
            const QString sides = trimmed(rec.value(QStringLiteral("fstr5")));
            row.rowKey = sides.isEmpty() ? part : part + QLatin1Char('-') + sides;
            try {
                sales::SaveContentPart(c, key, part, {}, row);
            } catch (const sales::ContentRefused &e) {
                return e.message();
            }
        }
        const sales::ContentSummary s = sales::BuildContentSummary(c, key, parts, commercial);
        const sales::ContentLineResult f = sales::ContentLineFigures(s, quantity);
        c.execute(QStringLiteral("update BGJDetail set Fstr2 = :t, fdblProductMonney = :m, Fdbl2 = :c, Fdbl3 = :s, Fdbl4 = 0, "
                                 "fdblProductPrice = :p where BGJ = :no and fintOrder = :o"),
                  {{QStringLiteral("t"), s.text},
                   {QStringLiteral("m"), f.money},
                   {QStringLiteral("c"), f.compare},
                   {QStringLiteral("s"), f.standard},
                   {QStringLiteral("p"), f.price},
                   {QStringLiteral("no"), no},
                   {QStringLiteral("o"), line.toInt()}});
    }
    return {};
}

QString MakeBill(db::Connection &c, const schema::DemoAudit &a)
{
    if (a.kind == QLatin1String("CKD"))
        return MakeDeliveryNote(c, a.no);
    if (a.kind == QLatin1String("SSD"))
        return MakeInvoice(c, a.no);
    if (a.kind == QLatin1String("PDD"))
        return MakeMaterialCount(c, a.no, a.at);
    if (a.kind == QLatin1String("CCP"))
        return MakeProductCount(c, a.no, a.at);
    if (a.kind == QLatin1String("LLD"))
        return MakeRequisition(c, a.no);
    if (a.kind == QLatin1String("GZD"))
        return MakeTicket(c, a.no);
    if (a.kind == QLatin1String("BGJ"))
        return MakeQuotationContent(c, a.no);
    return QStringLiteral("%1 没有制单时算出的数").arg(a.kind);
}

} // namespace

QString RunDemoAudit(db::Connection &c, const schema::DemoAudit &a)
{
    if (a.flag == QLatin1String("M"))
        return MakeBill(c, a);
    if (a.flag == QLatin1String("S") && a.kind == QLatin1String("GZD"))
        return HandOffTicketCost(c, a.no, a.who);
    BillAuditRequest req;
    req.billType = a.kind;
    req.billNo = a.no;
    req.flag = a.flag;
    req.periodId = a.at.date().toString(QStringLiteral("yyyyMM"));
    req.checkPerson = a.who;
    req.checkDate = a.at.date();
    const BillAuditResult res = AuditBill(c, req);
    if (res.returnValue == 0 && res.answer.isEmpty())
        return {};
    // An approval model's answer, or a refusal that gave no words, still stops the load.
    return res.answer.isEmpty() ? QStringLiteral("审核函数返回 %1").arg(res.returnValue) : res.answer;
}

void RaiseCountersBeforeDraws(db::Connection &con)
{
    RaiseBillCountersToStored(con);
}

void LoadDemo(db::Connection &con)
{
    // A seed drawing its bills' numbers from the counter draws past the numbers the seeds before
    // it wrote.
    schema::loadDemo(con, RunDemoAudit, RaiseCountersBeforeDraws);
    // The seeds write their bills with the numbers the counter would have given: the counter
    // goes past them, so a bill the user makes never draws a number the demo holds.
    RaiseBillCountersToStored(con);
}

} // namespace plant

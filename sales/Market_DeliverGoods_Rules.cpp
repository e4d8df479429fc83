#include "sales/Market_DeliverGoods_Rules.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>

namespace delivery {

namespace {

// A list of bound names ":p0, :p1, …" for the values, added to params.
QString boundList(const QStringList &values, const QString &prefix, QVariantMap &params)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString n = prefix + QString::number(i);
        names << u':' + n;
        params.insert(n, values[i]);
    }
    return names.join(QStringLiteral(", "));
}

QString stockKey(const QString &a, const QString &b, const QString &c)
{
    return a + QChar(1) + b + QChar(1) + c;
}

QString nextNumber(db::Connection &con, const char *column, const char *keyColumn, const QString &key, int width,
                   const QString &exceptNote, const QString &fullMessage)
{
    const QString col = QLatin1String(column), keyCol = QLatin1String(keyColumn);
    QVariantMap p{{QStringLiteral("k"), key}, {QStringLiteral("self"), exceptNote}};
    QString digitsOnly;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // One drawer per customer or kind at a time; the lock ends with the save's transaction.
        con.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(:lock), hashtext(:k))"),
                 {{QStringLiteral("lock"), QStringLiteral("CKD.") + col}, {QStringLiteral("k"), key}});
        digitsOnly = QStringLiteral("%1 ~ '^[0-9]{1,18}$'").arg(col);
    } else {
        // SQLite lets one writer at a time into the save's transaction.
        digitsOnly = QStringLiteral("%1 <> '' and %1 not glob '*[^0-9]*' and length(%1) <= 18").arg(col);
    }
    auto r = con.exec(QStringLiteral("select max(cast(%1 as bigint)) from OWarehouseMaster where %2 = :k and %3 "
                                     "and CKD <> :self")
                          .arg(col, keyCol, digitsOnly),
                      p);
    qlonglong next = 0;
    if (r.next() && !r.isNull(0))
        next = r.value(0).toLongLong() + 1;
    const QString digits = QString::number(next);
    if (digits.size() > width)
        throw db::DbError(fullMessage);
    return digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

double PriceWithoutTax(double price, double taxRate)
{
    return price / (1 + taxRate / 100);
}

double TaxOf(double money, double taxRate, double discountRate)
{
    if (taxRate + 100 == 0)
        return 0;
    return RoundMoney(taxRate * money * (1 - discountRate * 0.01) / (taxRate + 100));
}

bool ApplyPriceRule(LineFigures &f, double rate)
{
    if (rate == 0)
        return false;
    f.baseMoney = RoundMoney(f.quantity * f.price);
    f.money = RoundMoney(f.baseMoney / rate);
    f.tax = TaxOf(f.money, f.taxRate);
    f.baseTax = RoundMoney(rate * f.tax);
    return true;
}

bool ApplyAmountRule(LineFigures &f, double rate)
{
    if (rate == 0)
        return false;
    f.baseMoney = RoundMoney(rate * f.money);
    if (f.quantity != 0) {
        f.price = RoundPrice(f.baseMoney / f.quantity);
        f.priceNoTax = PriceWithoutTax(f.price, f.taxRate);
    }
    f.tax = TaxOf(f.money, f.taxRate);
    f.baseTax = RoundMoney(rate * f.tax);
    return true;
}

void ApplyDiscountRate(Totals &t, double rate)
{
    t.fdbl3 = rate;
    t.fdbl4 = RoundMoney(t.fdbl1 * rate / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void ApplyDiscountAmount(Totals &t, double amount)
{
    t.fdbl4 = amount;
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void ApplyTotalAfterDiscount(Totals &t, double moneySum, double total)
{
    t.fdbl1 = RoundMoney(RoundMoney(moneySum));
    t.fdblWbMoney = total;
    t.fdbl4 = RoundMoney(t.fdbl2 + t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
}

void ApplyDiscountTaxes(Totals &t, double taxSum, bool discountAmountEdit)
{
    t.fdbl5 = RoundMoney(t.fdblFyS + (discountAmountEdit ? RoundMoney(taxSum) : taxSum));
}

void ApplySaveTotals(Totals &t, double moneySum, double taxSum, double rate)
{
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(rate * t.fdblWbMoney);
}

std::optional<double> ParseTypedNumber(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(QStringLiteral("。"), QStringLiteral("."));
    if (text.endsWith(u'.') || text == QLatin1String("+") || text == QLatin1String("-"))
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // "nan" and "inf" read as numbers to the parser but are no quantity: they read 0 like any text.
    return ok && std::isfinite(v) ? v : 0.0;
}

QString NextCustomerNumber(db::Connection &con, const QString &customerId, const QString &exceptNote)
{
    return nextNumber(con, "fstr8", "fstrCustomerID", customerId.trimmed(), 5, exceptNote,
                      QStringLiteral("客户参考编号已用完(99999)"));
}

QString NextKindNumber(db::Connection &con, const QString &kind, const QString &exceptNote)
{
    return nextNumber(con, "fstrPaymentmode", "fstrxsfs", kind.trimmed(), 6, exceptNote,
                      QStringLiteral("单据类型编号已用完(999999)"));
}

std::optional<int> FirstShortLine(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule)
{
    auto fromTicket = [rule](const StockLine &l) {
        return rule == StockRule::Full ? l.srcType == QLatin1String("GZD") && !l.srcId.trimmed().isEmpty()
                                       : !l.srcId.trimmed().isEmpty();
    };
    // Needs per key, in line order.
    QHash<QString, double> need;
    QSet<QString> tickets, items;
    for (const StockLine &l : lines) {
        if (l.item.trimmed().isEmpty())
            continue;
        const double q = RoundQty(l.quantity + (rule == StockRule::Full ? l.gift : 0.0));
        if (fromTicket(l)) {
            need[u'T' + stockKey(l.srcId.trimmed(), l.item.trimmed(), l.style.trimmed())] += q;
            tickets.insert(l.srcId.trimmed());
        } else if (rule == StockRule::Full) {
            need[u'S' + stockKey(l.item.trimmed(), l.style.trimmed(), l.define.trimmed())] += q;
            items.insert(l.item.trimmed());
        }
    }
    QHash<QString, double> have;
    if (!tickets.isEmpty()) {
        QVariantMap p;
        const QString in = boundList(QStringList(tickets.begin(), tickets.end()), QStringLiteral("g"), p);
        auto r = con.exec(QStringLiteral("select trim(GZD), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                                         "coalesce(Fdbl1, 0) - coalesce(Fdbl3, 0) - coalesce(Fdbl7, 0) "
                                         "from WorkbillProduct where GZD in (%1) order by GZD, fintOrder")
                              .arg(in),
                          p);
        while (r.next()) {
            const QString k = u'T' + stockKey(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
            if (!have.contains(k)) // the ticket's lowest line of that item and size
                have.insert(k, r.value(3).toDouble());
        }
    }
    if (!items.isEmpty()) {
        QVariantMap p{{QStringLiteral("end"), QDateTime(day.addDays(1), QTime(0, 0))}};
        const QString in = boundList(QStringList(items.begin(), items.end()), QStringLiteral("i"), p);
        auto r = con.exec(QStringLiteral("select item, style, define, sum(q) from ("
                                         "select trim(fstrProductID) as item, coalesce(trim(fstrproductstyle), '') as style, "
                                         "coalesce(trim(fstrdefine), '') as define, coalesce(Fdblqcsl, 0) as q "
                                         "from CpStockInit where fstrProductID in (%1) "
                                         "union all select trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                                         "coalesce(trim(fstrDefine), ''), coalesce(fdblSl, 0) "
                                         "from Kcgl_CalcCPKc where fstrProductID in (%1) and fdatDate < :end) s "
                                         "group by item, style, define")
                              .arg(in),
                          p);
        while (r.next())
            have.insert(u'S' + stockKey(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()),
                        r.value(3).toDouble());
    }
    for (int i = 0; i < lines.size(); ++i) {
        const StockLine &l = lines[i];
        if (l.item.trimmed().isEmpty())
            continue;
        QString k;
        if (fromTicket(l))
            k = u'T' + stockKey(l.srcId.trimmed(), l.item.trimmed(), l.style.trimmed());
        else if (rule == StockRule::Full)
            k = u'S' + stockKey(l.item.trimmed(), l.style.trimmed(), l.define.trimmed());
        else
            continue;
        if (CompareFloat6(RoundQty(have.value(k, 0.0)), RoundQty(need.value(k))) < 0)
            return i;
    }
    return std::nullopt;
}

std::optional<int> FirstZeroAmountLine(const QList<StockLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].money == 0)
            return i;
    return std::nullopt;
}

void ApplyDeliveryAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    const QVariantMap no{{QStringLiteral("no"), request.billNo}};
    const bool audit = request.flag == QLatin1String("1");
    if (audit) {
        // A finished-goods opening row for each item of the customer that has none yet, dated the
        // day before the note, its batch the customer's name.
        QVariant before;
        auto made = con.exec(QStringLiteral("select fdatMakeDate from OWarehouseMaster where CKD = :no"), no);
        if (made.next() && !made.isNull(0))
            before = QDateTime(made.value(0).toDate().addDays(-1), QTime(0, 0));
        con.execute(QStringLiteral(
                        "insert into CpStockInit (fstrproductstyle, fdatPdDate, fstrProductID, fstrProductunit, "
                        "fstrproductname, fstrCustomerid, fstrbatch) "
                        "select coalesce(d.fstrProductStyle, ''), :d, d.fstrProductID, max(d.fstrproductUnit), "
                        "max(d.fstrProductName), m.fstrCustomerID, max(m.fstrCustomerName) "
                        "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                        "where d.CKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
                        "and trim(coalesce(m.fstrCustomerID, '')) <> '' and not exists (select 1 from CpStockInit s "
                        "where s.fstrProductID = d.fstrProductID and coalesce(s.fstrproductstyle, '') = coalesce(d.fstrProductStyle, '') "
                        "and s.fstrCustomerid = m.fstrCustomerID) "
                        "group by d.fstrProductID, coalesce(d.fstrProductStyle, ''), m.fstrCustomerID"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), before}});
    }
    // The ticket's lowest line of each item and size a note line names takes the quantities.
    const QString sign = audit ? QStringLiteral("+") : QStringLiteral("-");
    const QString named = QStringLiteral(
        "from OWarehouseDetail d where d.CKD = :no and trim(coalesce(d.FstrSrcId, '')) <> '' "
        "and trim(d.FstrSrcId) = WorkbillProduct.GZD and trim(d.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
        "and coalesce(trim(d.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '')");
    con.execute(QStringLiteral("update WorkbillProduct set "
                               "Fdbl3 = coalesce(Fdbl3, 0) %1 (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) %2), "
                               "Fdbl7 = coalesce(Fdbl7, 0) %1 (select coalesce(sum(coalesce(d.fstrobligate2, 0)), 0) %2) "
                               "where exists (select 1 %2) and fintOrder = (select min(p.fintOrder) from WorkbillProduct p "
                               "where p.GZD = WorkbillProduct.GZD and trim(p.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                               "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), ''))")
                    .arg(sign, named),
                no);
}

QString CopyNote(db::Connection &con, const QString &billNo, const QString &makePerson)
{
    auto r = con.exec(QStringLiteral("select 1 from OWarehouseMaster where CKD = :no"), {{QStringLiteral("no"), billNo}});
    if (!r.next())
        return {};
    const QString newNo = DrawBillNumber(con, QStringLiteral("CKD"));
    CopyBillRows(con, QStringLiteral("OWarehouseMaster"), QStringLiteral("CKD"), billNo, newNo);
    CopyBillRows(con, QStringLiteral("OWarehouseDetail"), QStringLiteral("CKD"), billNo, newNo);
    const QDateTime now = QDateTime::currentDateTime();
    con.execute(QStringLiteral("update OWarehouseMaster set fstr5 = :s, fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, "
                               "fbitwq1 = 0, fbitwq2 = 0, fbitwq3 = 0, fbitReply = 0, fstrHZSignMan = null, fstrhzcontent = null, "
                               "fstr8 = null, fstrPaymentmode = null, fdblwq2 = 0, fdblwq3 = 0, fstrMakePerson = :p, "
                               "fdatMakeDate = :d, fstrCheckPerson = :p, fdatCheckDate = :d where CKD = :no"),
                {{QStringLiteral("s"), QStringLiteral("未定")},
                 {QStringLiteral("p"), makePerson},
                 {QStringLiteral("d"), now},
                 {QStringLiteral("no"), newNo}});
    con.execute(QStringLiteral("update OWarehouseDetail set fstrobligate1 = 0, Fdblwidth = 0 where CKD = :no"),
                {{QStringLiteral("no"), newNo}});
    return newNo;
}

void InstallDeliveryRules()
{
    SetLocalAuditEffects(QStringLiteral("CKD"), ApplyDeliveryAuditEffects);
    approval::SetApprovalFigures(QStringLiteral("CKD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        auto r = con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0), coalesce(fdbl3, 0) from OWarehouseMaster "
                                         "where CKD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next()) {
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
            out.insert(QStringLiteral("单据折扣(%)"), r.value(1).toDouble());
        }
        return out;
    });
    RegisterBillCopier(QStringLiteral("CKD"), QStringLiteral("OWarehouseMaster"), QStringLiteral("OWarehouseDetail"), CopyNote);
}

} // namespace delivery

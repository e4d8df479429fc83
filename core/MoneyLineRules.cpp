/*
 * Judges the money on bill lines by one fixed table, and the typed costs of a job ticket by a
 * second. FirstRefusedLine looks up the bill's entry, reads the figures of each filled-in line and
 * passes them to LineRefusal, which picks the message or none. FirstCostBelowNothing walks the
 * lines in the same way for the cost columns. Both stop at the first fault and give row -1 when
 * they find none. They only read the data set, and the two tables do not change once built.
 */
#include "core/MoneyLineRules.h"
#include "platform/data/DataSet.h"
#include <cmath>

namespace moneylines {

namespace {
// A remainder under the money's places is nothing.
bool isNothing(double v)
{
    // The sign plays no part: 0.0000004 and -0.0000004 are both nothing, 0.000001 is an amount.
    // Arithmetic in doubles leaves such remainders, and a plain comparison with 0 would judge them
    // as real money.
    return std::abs(v) < 0.0000005;
}
} // namespace

const QList<MoneyLine> &Registry()
{
    // Built at the first call and kept until the program ends, so the pointers Find gives out stay
    // valid. An AgainstSign row needs both a sign column and its caption, as LineRefusal compares
    // the one and prints the other; the other rows carry nullptr for both.
    static const QList<MoneyLine> lines = {
        {"SSD", "SaleBillDetail", "fdblWBMoney", nullptr, "fdblProductQuantity", nullptr, nullptr, "fstrProductName", true, Below::Kept,
         "a sales invoice line invoices something; below nothing it is a red invoice crediting goods taken back or returned "
         "(an opening or a pull of a take-back comes so)",
         {}, nullptr, "销售发票"},
        {"CFD", "Cggl_CgglFareDetail", "fdblWBMoney", nullptr, "fdblWBMoney", nullptr, nullptr, "fstrProductName", true, Below::Kept,
         "a purchase invoice line invoices something; below nothing it credits goods returned to the supplier",
         {}, nullptr, "采购发票"},
        {"SKD", "SaleSettleDetail", "fdblSkMoney", nullptr, "fdblSkMoney", "fdblBalanceMoney", "余额", "fstrSrcId", false,
         Below::AgainstSign,
         "a write-off of nothing is a bill the receipt does not touch, dropped at the save; below nothing it writes off a "
         "credit (a return's or red invoice's balance below nothing), against a debt it would raise what the customer owes",
         {QStringLiteral("fdbl1")}, "舍入 rounds the write-off either way and moves nothing by itself", "收款单"},
        {"FKD", "StockSettleDetail", "fdblFKMoney", nullptr, "fdblFKMoney", "fdblBalanceMoney", "余额", "fstrSrcId", false,
         Below::AgainstSign,
         "a write-off of nothing is a bill the payment does not touch, dropped at the save; below nothing it writes off a "
         "credit (a return's balance below nothing), against a debt it would raise what is owed to the supplier",
         {QStringLiteral("fdbl1"), QStringLiteral("fdblBillMoney"), QStringLiteral("fdblBalanceMoney")},
         "舍入 rounds the write-off either way; 源单金额 and 余额 are the source bill's figures the write-off is judged by", "付款单"},
        {"RKD", "IWarehouseDetail", "fdblWBMoney", "fddblWBMoney", "fdblWBMoney", nullptr, nullptr, "fstrProductName", false,
         Below::Refused,
         "a receipt's value below nothing would leave the stock worth less than nothing (a return has a bill of its own); "
         "at nothing it brings goods given free or priced later by their invoice",
         {}, nullptr, "入库单"},
        {"RIW", "REIWarehouseDetail", "fdblWBMoney", nullptr, "fdblWBMoney", nullptr, nullptr, "fstrProductName", false, Below::Refused,
         "a purchase return credits the supplier at a price; below nothing it would charge the plant for goods it gives back; "
         "at nothing it returns goods received free",
         {}, nullptr, "采购退货单"},
        {"SOD", "StockOrderDetail", "fdblWBMoney", "fddblWBMoney", "fdblProductPrice", nullptr, nullptr, "fstrProductName", false,
         Below::Refused, "a purchase order never credits; at nothing it orders goods priced later", {}, nullptr, "采购订单"},
        {"CKD", "OWarehouseDetail", "fdblProductMoney", "fdblProductMoney", "fdblProductMoney", "fdblProductQuantity", "数量",
         "fstrProductName", false, Below::AgainstSign,
         "a delivery below nothing takes goods back and credits them below nothing; money against its quantity is a fault; "
         "at nothing it delivers a gift or a sample",
         {}, nullptr, "送货单"},
        {"ROW", "ReOWarehouseDetail", "fdblProductMoney", nullptr, "fdblProductPrice", nullptr, nullptr, "fstrProductName", false,
         Below::Refused,
         "a sales return credits the customer at a price; below nothing it would charge him for what he gives back; at nothing "
         "it takes back goods given free",
         {}, nullptr, "退货单"},
        {"PKD", "ProductIWDetail", "fdblProductMoney", "fdblProductMoney", "fdblProductMoney", "fdblProductQuantity", "数量",
         "fstrProductName", false, Below::AgainstSign,
         "a finished-goods receipt below nothing takes goods back at their value below nothing; money against its quantity "
         "would value the goods below nothing; at nothing the goods are valued later by their costing",
         {}, nullptr, "成品入库单"},
        {"YWD", "OperationDetail", "fdblMoney", nullptr, "fdblMoney", nullptr, nullptr, "fstrPrintName", false, Below::Refused,
         "a sales order never credits; at nothing it orders a sample or a line priced later", {}, nullptr, "销售订单"},
        {"BGJ", "BGJDetail", "fdblProductMonney", nullptr, "fdblProductMonney", nullptr, nullptr, "fstrProductName", false,
         Below::Refused, "a quotation offers at a price; at nothing it lists an item offered free", {}, nullptr, "报价单"},
        {"GZD", "WorkbillProduct", "FdblProductMoney", nullptr, "FdblProductMoney", nullptr, nullptr, "fstrProductName", false,
         Below::Refused, "a job ticket's line carries its order's sale value, never below nothing; at nothing the item is made "
                         "free (a sample, a remake)",
         {}, nullptr, "工单"},
        {"WXD", "Scgl_WaixieDetail", "fdblProductMoney", "fdblProductMoney", "fdblProductMoney", nullptr, nullptr, "fstrProductName",
         false, Below::Refused,
         "outsourced work costs something or nothing (priced at its receipt, or a remake done free), never below nothing",
         {}, nullptr, "发外加工单"},
    };
    return lines;
}

const MoneyLine *Find(const QString &billType)
{
    // " skd " finds "SKD", so codes in the table must be written in capitals without blanks. An
    // unknown code gives nullptr, which a caller has to test before use.
    const QString code = billType.trimmed().toUpper();
    for (const MoneyLine &l : Registry())
        if (code == QLatin1String(l.billType))
            return &l;
    return nullptr;
}

QString NothingMessage(int line, const QString &name)
{
    return QStringLiteral("第%1行(%2)金额不能为0").arg(line).arg(name.trimmed());
}

QString BelowMessage(int line, const QString &name)
{
    return QStringLiteral("第%1行(%2)金额不能小于0").arg(line).arg(name.trimmed());
}

QString AgainstSignMessage(int line, const QString &name, const QString &signCaption)
{
    // Name and caption are filled in by one arg call, so a name that itself contains "%3" is not
    // taken for the caption's place.
    return QStringLiteral("第%1行(%2)金额与%3方向相反").arg(line).arg(name.trimmed(), signCaption);
}

QString LineRefusal(const MoneyLine &l, double v, double s, int n, const QString &what)
{
    // Tested before the sign: a remainder of -0.0000001 is treated as a line of nothing and not
    // reported as below nothing. Past this point v is a real amount, above or below nothing.
    if (isNothing(v))
        return l.nothingRefused ? NothingMessage(n, what) : QString();
    switch (l.below) {
    case Below::Kept:
        break;
    case Below::Refused:
        if (v < 0)
            return BelowMessage(n, what);
        break;
    // With a quantity of 5, money of -20 is refused and 20 passes; with a quantity of -5 it is the
    // other way round. A sign of nothing has no direction to offend, so either passes.
    case Below::AgainstSign:
        // Against its sign: below nothing where the sign is above, above where it is below.
        if (!isNothing(s) && ((v < 0 && s > 0) || (v > 0 && s < 0)))
            return AgainstSignMessage(n, what, QString::fromUtf8(l.signCaption));
        break;
    }
    return {};
}

QString AuditRefusal(const MoneyLine &l, const QString &billNo, const QString &lineRefusal)
{
    // The kind is held as UTF-8 bytes and must be read as such; QLatin1String, used for the plain
    // ASCII column names, would garble it.
    return QStringLiteral("%1:%2 %3").arg(QString::fromUtf8(l.kind), billNo.trimmed(), lineRefusal);
}

Refusal FirstRefusedLine(const QString &billType, const db::DataSet &lines, bool simpleEdition, const std::function<bool(int)> &hasKey)
{
    const MoneyLine *l = Find(billType);
    // A bill type without an entry is not judged; the default Refusal, with row -1 and no message,
    // means nothing was refused.
    if (!l)
        return {};
    // The simple edition may keep the money in another column, or have no such bill (nullptr). A
    // null name and a column the data set lacks both end as -1, and the lines are then not judged.
    const char *moneyColumn = simpleEdition ? l->simpleMoney : l->money;
    const int money = moneyColumn ? lines.fieldIndex(QLatin1String(moneyColumn)) : -1;
    if (money < 0)
        return {};
    const int sign = l->sign ? lines.fieldIndex(QLatin1String(l->sign)) : -1;
    const int order = lines.fieldIndex(QStringLiteral("fintOrder")), name = lines.fieldIndex(QLatin1String(l->name));
    for (int r = 0; r < lines.recordCount(); ++r) {
        // An empty hasKey makes every row count as filled in.
        if (hasKey && !hasKey(r))
            continue;
        // The number shown to the clerk is the line's fintOrder, or the row's place counted from 1
        // when that column is absent. It can differ from r, the row index from 0 that the result
        // carries.
        const int n = order >= 0 ? lines.valueAt(r, order).toInt() : r + 1;
        const QString what = name >= 0 ? lines.valueAt(r, name).toString() : QString();
        // Without a sign column 0 is passed, which LineRefusal takes as having no direction.
        const QString refusal = LineRefusal(*l, lines.valueAt(r, money).toDouble(), sign >= 0 ? lines.valueAt(r, sign).toDouble() : 0.0,
                                            n, what);
        if (!refusal.isEmpty())
            return {r, refusal};
    }
    return {};
}

const QList<CostColumn> &Costs()
{
    // The order within a bill type matters: when a line has several costs below nothing, the one
    // listed first here is reported.
    static const QList<CostColumn> costs{
        {"GZD", "fdblflty", "菲林(元)"},
        {"GZD", "fdblzzty", "纸张(元)"},
        {"GZD", "fdblygty", "印工(元)"},
        {"GZD", "fdblgyty", "过油(元)"},
    };
    return costs;
}

QString CostBelowMessage(int line, const QString &name, const QString &caption)
{
    // As in AgainstSignMessage, the texts go in together so that a "%3" in the name stays as
    // typed.
    return QStringLiteral("第%1行(%2)%3不能小于0").arg(line).arg(name.trimmed(), caption);
}

CostRefusal FirstCostBelowNothing(const QString &billType, const db::DataSet &lines, const std::function<bool(int)> &hasKey)
{
    // The code is brought to the table's form here because it is compared with the entries of
    // Costs() directly. Find serves only to get the column that names the line, with
    // fstrProductName in its place for a bill type without an entry.
    const QString code = billType.trimmed().toUpper();
    const MoneyLine *l = Find(code);
    const int order = lines.fieldIndex(QStringLiteral("fintOrder"));
    const int name = lines.fieldIndex(l ? QLatin1String(l->name) : QLatin1String("fstrProductName"));
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (hasKey && !hasKey(r))
            continue;
        // Lines are the outer loop, so an earlier line wins over an earlier column: a fault in the
        // last cost of row 1 is reported before one in the first cost of row 3.
        for (const CostColumn &c : Costs()) {
            if (code != QLatin1String(c.billType))
                continue;
            const int f = lines.fieldIndex(QLatin1String(c.field));
            // A cost column the data set lacks is passed over, and the line's other costs are
            // still judged.
            if (f < 0)
                continue;
            const double v = lines.valueAt(r, f).toDouble();
            // Zero, a cost above it and a remainder such as -0.0000002 pass; -0.01 is refused.
            if (v >= 0 || isNothing(v))
                continue;
            const int n = order >= 0 ? lines.valueAt(r, order).toInt() : r + 1;
            return {r, QLatin1String(c.field),
                    CostBelowMessage(n, name >= 0 ? lines.valueAt(r, name).toString() : QString(), QString::fromUtf8(c.caption))};
        }
    }
    return {};
}

} // namespace moneylines

#include "production/Manu_OutProcess_Rules.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

namespace outprocess {

namespace {
const QChar FullStop(0x3002); // "。"

QString withStops(QString s)
{
    s.replace(FullStop, u'.');
    return s;
}

// A typed number; false when the text is none.
bool readNumber(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

bool differs(double typed, double stored)
{
    return CompareFloat6(typed, stored) != 0;
}
} // namespace

Column ColumnOfField(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("FDBLPRODUCTPRICE"))
        return Column::Price;
    if (f == QLatin1String("FDBLFALIAOQUANTITY"))
        return Column::Sheets;
    if (f == QLatin1String("FSTRPRODUCTSTYLE"))
        return Column::Style;
    if (f == QLatin1String("FDBLPRODUCTQUANTITY"))
        return Column::Quantity;
    if (f == QLatin1String("FDBLPRODUCTMONEY"))
        return Column::Money;
    return Column::Other;
}

bool SplitSize(const QString &size, double &width, double &length)
{
    const QString s = withStops(size).trimmed();
    const int star = s.indexOf(u'*');
    if (star < 0)
        return false;
    const QString w = s.left(star).trimmed();
    const QString l = s.mid(star + 1).trimmed();
    if (l.isEmpty())
        return false;
    bool okW = false, okL = false;
    width = w.toDouble(&okW);
    length = l.toDouble(&okL);
    return okW && okL;
}

KeyOutcome KeyUp(Line &line, Column column, const QString &text, const Edition &edition)
{
    KeyOutcome out;
    out.editorText = withStops(text);
    if (column == Column::Other || out.editorText.endsWith(u'.'))
        return out;
    const QString t = out.editorText.trimmed();
    if (edition.simple && (t == QLatin1String("-") || t == QLatin1String("+")))
        return out;
    double typed = 0;
    if (column != Column::Style && !readNumber(t, typed)) {
        // The simple edition reads a text that is no number as 0; the full one waits for a number.
        if (!edition.simple)
            return out;
        typed = 0;
    }
    auto derivePrice = [&line] {
        if (line.quantity != 0)
            line.price = line.amount / line.quantity;
    };
    switch (column) {
    case Column::Price:
        if (!differs(typed, line.price))
            return out;
        line.price = typed;
        out.changed = out.recalculate = true;
        return out;
    case Column::Sheets: {
        if (!differs(typed, line.sheets))
            return out;
        line.sheets = typed;
        out.changed = true;
        if (!line.style.trimmed().contains(u'*')) {
            line.quantity = RoundQty(line.sheets);
            line.unit = QStringLiteral("张");
        } else {
            line.style = withStops(line.style);
            double w = 0, l = 0;
            if (!SplitSize(line.style, w, l))
                return out;
            const double divisor = edition.simple && edition.adhesiveUnit.trimmed() == QLatin1String("mm") ? 1000000.0 : 10000.0;
            line.quantity = RoundQty(l * (w * line.sheets) / divisor);
            line.unit = QStringLiteral("m2");
        }
        derivePrice();
        out.recalculate = true;
        return out;
    }
    case Column::Style: {
        line.style = out.editorText;
        out.changed = true;
        if (!line.style.trimmed().contains(u'*'))
            return out;
        double w = 0, l = 0;
        if (!SplitSize(line.style, w, l))
            return out;
        if (edition.simple) {
            line.unit = QStringLiteral("m2");
            return out;
        }
        if (line.delivery != 0)
            line.quantity = RoundQty(l * (w * line.delivery) / 10000.0);
        line.unit = QStringLiteral("m2");
        derivePrice();
        out.recalculate = true;
        return out;
    }
    case Column::Quantity:
        if (!differs(typed, line.quantity))
            return out;
        line.quantity = typed;
        derivePrice();
        out.changed = out.recalculate = true;
        return out;
    case Column::Money:
        if (!differs(typed, line.amount))
            return out;
        line.amount = typed;
        if (line.amount != 0 && line.quantity != 0)
            line.price = RoundPrice(line.amount / line.quantity);
        out.changed = true;
        return out;
    case Column::Other:
        break;
    }
    return out;
}

void RecalcLine(Line &line, double rate)
{
    line.baseMoney = RoundMoney(line.price * line.quantity);
    if (rate != 0)
        line.amount = RoundMoney(line.baseMoney / rate);
}

void RecalcTotals(Totals &totals, double otherLinesSum, double lineAmount)
{
    totals.beforeDiscount = RoundMoney(otherLinesSum + lineAmount);
    totals.discount = RoundMoney(totals.discountRate * totals.beforeDiscount / 100);
    totals.total = RoundMoney(totals.other + totals.beforeDiscount - totals.discount);
}

void SaveTotals(Totals &totals, const QList<double> &amounts)
{
    double sum = 0;
    for (double a : amounts)
        sum += a;
    totals.beforeDiscount = RoundToDecimals(sum, 2);
    totals.total = totals.other + totals.beforeDiscount - totals.discount;
}

QVariantMap LineFromProcessRow(const QVariantMap &row)
{
    auto v = [&row](const char *k) { return row.value(QString::fromLatin1(k).toLower()); };
    return {
        {QStringLiteral("fstrSrcId"), v("GZD")},
        {QStringLiteral("fstr2"), v("fstrGxName")},
        {QStringLiteral("fdblProductQuantity"), v("fdblQty")},
        {QStringLiteral("fdblJiaoHuoQuantity"), v("fdblQty")},
        {QStringLiteral("fstrProductId"), v("GZD")},
        {QStringLiteral("fstrmemo"), v("Fstr2")},
        {QStringLiteral("fstrProductName"), v("fstrProductNames")},
        {QStringLiteral("fstr1"), v("fstrBjName")},
        {QStringLiteral("fstr3"), v("Fstr1")},
        {QStringLiteral("fdblProductMoney"), v("fdbl2")},
        {QStringLiteral("fdbl4"), v("fdbl2")},
        {QStringLiteral("fstrProductUnit"), v("fstrUnit")},
        {QStringLiteral("fstr5"), v("Fstr3")},
        {QStringLiteral("fstrSrcType"), v("FstrCustomerName")},
        {QStringLiteral("fdblJiaoHuoTime"), v("fdatFinishDate")},
        {QStringLiteral("fstrSrcKey"), v("fstrSrcKey")},
    };
}

QString PartBase(const QString &part)
{
    const int dash = part.indexOf(u'-');
    return dash < 0 ? part : part.left(dash);
}

QVariantMap LineFromTicketProcessRow(const QVariantMap &row)
{
    auto v = [&row](const char *k) { return row.value(QString::fromLatin1(k).toLower()); };
    return {
        {QStringLiteral("fstrSrcId"), v("fstr1")},
        {QStringLiteral("fintOrder1"), v("fintOrder1")},
        {QStringLiteral("state"), 0},
        {QStringLiteral("fstr2"), v("fstrgxname")},
        {QStringLiteral("fstrmemo"), v("fstrgxmemo")},
        {QStringLiteral("fstrProductName"), v("fstr2")},
        {QStringLiteral("fstr1"), v("fstrBjName")},
        {QStringLiteral("fstrIsSel"), PartBase(v("fstrBjName").toString())},
    };
}

QString PendingProcessSql()
{
    return QStringLiteral("select * from SP_SCGL_Rpt_GetPgInfo(:gxname, :isfw)");
}

QString TicketProcessSql()
{
    return QStringLiteral(
        "select WorkBillGx.fintOrder as fintOrder1, WorkBillGx.fstr3 as fstrBjName, WorkBillGx.fstrGx as fstrgxname, "
        "WorkBillGx.fstrStyle as fstrgxmemo, WorkbillProduct.GZD as fstr1, WorkbillProduct.fstrProductName as fstr2, "
        "WorkbillProduct.fstrProductStyle as fstr9, WorkbillProduct.fdblProductQuantity as fstr5 "
        "from WorkBillGx inner join WorkbillProduct on WorkbillProduct.GZD = WorkBillGx.GZD "
        "where coalesce(WorkBillGx.fbitFw, 0) <> 0 and coalesce(WorkBillGx.fbitPg, 0) = 0 "
        "order by WorkBillGx.fstrGx asc, WorkbillProduct.GZD, WorkBillGx.fintOrder");
}

void ApplyOrderAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    // The process row a line names: its ticket, process and carried row number (the line's own
    // number never equals a process row's, and its requirement text may have been edited).
    const QString named = QStringLiteral(
        "exists (select 1 from Scgl_WaixieDetail d where d.WXD = :no and trim(coalesce(d.fstrSrcId, '')) <> '' "
        "and d.fstrSrcId = WorkbillGx.GZD and d.fstr2 = WorkbillGx.fstrGx and d.fintOrder1 = WorkbillGx.fintOrder)");
    const QVariantMap no{{QStringLiteral("no"), request.billNo}};
    if (request.flag == QLatin1String("1")) {
        con.execute(QStringLiteral("update WorkbillGx set fbitPg = :t where %1").arg(named),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("t"), db::dialect::trueFlag(con.dialect())}});
        return;
    }
    con.execute(QStringLiteral("update WorkbillGx set fbitPg = 0 where %1 and not exists (select 1 from Scgl_WaixieDetail o "
                               "join Scgl_WaixieMaster m on m.WXD = o.WXD where o.WXD <> :no and coalesce(m.fbitIsCheck, 0) <> 0 "
                               "and o.fstrSrcId = WorkbillGx.GZD and o.fstr2 = WorkbillGx.fstrGx "
                               "and o.fintOrder1 = WorkbillGx.fintOrder)")
                    .arg(named),
                no);
}

void InstallOutProcessRules()
{
    SetLocalAuditEffects(QStringLiteral("WXD"), ApplyOrderAuditEffects);
    approval::SetApprovalFigures(QStringLiteral("WXD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        auto r = con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0) from Scgl_WaixieMaster where WXD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next())
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
        return out;
    });
}

} // namespace outprocess

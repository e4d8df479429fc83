#include "core/FollowUpDeleteRules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"

namespace {

// A kind of document naming a bill of a type: the statement finds one (:n the bill's number,
// trimmed) and answers its number, the text says it and the number follows. A line counts only under a header of its own, audited or not.
struct FollowUp
{
    const char *type;
    const char *sql;
    const char *text;
};

// In the order the server's guards ask them; the same texts, naming the same bill.
const FollowUp FollowUps[] = {
    // A receipt names its order in the header when pulled from it, and on the lines it took.
    {"SOD",
     "select r.RKD from IWarehouseMaster r where trim(r.fstr3) = :n union all "
     "select r.RKD from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = :n limit 1",
     "已生成相对应的入库单,无法删除!"},
    {"WXD",
     "select r.RKD from IWarehouseMaster r where trim(r.fstr3) = :n union all "
     "select r.RKD from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = :n limit 1",
     "已被发外入库单调用,不好删除"},
    // An invoice names receipts on its receipt lines; a payment on a line of the receipt's kind or
    // as the document an advance line is matched to; a return in its header and on its lines.
    {"RKD",
     "select m.CFD from Cggl_CgglFareDetail d join Cggl_CgglFareMaster m on m.CFD = d.CFD "
     "where lower(trim(coalesce(d.fstr1, ''))) = 'rkd' and trim(d.fstrSrcId) = :n limit 1",
     "已被采购发票调用,不好删除"},
    {"RKD",
     "select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD "
     "where trim(d.fstrSrcId) = :n or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = :n) limit 1",
     "已被付款单调用,不好删除"},
    {"RKD",
     "select r.RIW from REIWarehouseMaster r where trim(r.fstrSrcId) = :n union all "
     "select r.RIW from REIWarehouseDetail d join REIWarehouseMaster r on r.RIW = d.RIW where trim(d.fstrSrcId) = :n limit 1",
     "已被退货单调用,不好删除"},
    {"CFD",
     "select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD "
     "where trim(d.fstrSrcId) = :n or (trim(d.fstr4) = '预付款' and trim(d.fstr1) = :n) limit 1",
     "已被付款单调用,不好删除"},
    // Another payment's advance line takes from this payment's advance.
    {"FKD",
     "select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD "
     "where trim(d.fstrSrcId) = :n and trim(d.FKD) <> :n limit 1",
     "已被付款单调用,不好删除"},
    // A job ticket names the order it was made from on a product line, or in its header.
    {"YWD",
     "select w.GZD from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = :n union all "
     "select w.GZD from WorkBillMaster w where trim(w.YWD) = :n limit 1",
     "已被工单调用,不好删除"},
    // A delivery note names its order in its header, as a line's order, or as the source of a
    // line pushed from the order.
    {"YWD",
     "select o.CKD from OWarehouseMaster o where trim(o.fstr2) = :n "
     "or exists (select 1 from OWarehouseDetail d where d.CKD = o.CKD "
     "and (trim(d.fstrDdId) = :n or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = :n))) limit 1",
     "已被送货单调用,不好删除"},
    // A sales return names the order in its header.
    {"YWD", "select r.ROW from ReOWarehouseMaster r where trim(r.fstr1) = :n limit 1", "已被退货单调用,不好删除"},
    // An order names the quotation on a line, or only on a process row of its content.
    {"BGJ",
     "select o.YWD from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = :n union all "
     "select o.YWD from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = :n limit 1",
     "已被订单调用,不好删除"},
    // A later receipt's advance line uses a receipt's advance, or a payment pays it back.
    {"SKD",
     "select m.SKD from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD "
     "where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = :n and trim(d.SKD) <> :n limit 1",
     "已被收款单调用,不好删除"},
    {"SKD",
     "select m.FKD from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD "
     "where trim(d.fstr4) = '预收款' and trim(d.fstrSrcId) = :n limit 1",
     "已被付款单调用,不好删除"},
    // A delivery note's line taken from a finished-goods receipt names it beside its ticket.
    {"PKD",
     "select o.CKD from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD "
     "where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = :n limit 1",
     "已被送货单调用,不好删除"},
};

} // namespace

QString DeleteRefusalNaming(const QString &text, const QString &followUp)
{
    return text + (text.endsWith(u'!') ? QString() : QStringLiteral(",")) + QStringLiteral("详情:单号") + followUp.trimmed();
}

QString FollowUpDeleteRefusal(db::Connection &con, const QString &billType, const QString &no)
{
    const QString n = no.trimmed();
    if (n.isEmpty())
        return {};
    for (const FollowUp &f : FollowUps) {
        if (billType.compare(QLatin1String(f.type), Qt::CaseInsensitive) != 0)
            continue;
        auto r = con.exec(QString::fromUtf8(f.sql), {{QStringLiteral("n"), n}});
        if (r.next())
            return DeleteRefusalNaming(QString::fromUtf8(f.text), r.value(0).toString());
    }
    return {};
}

QString DeleteGuardRefusal(const db::DbError &e)
{
    if (!e.key().endsWith(QLatin1String("_IN_USE")))
        return {};
    return db::RefusalText(e.message());
}

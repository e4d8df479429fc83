#include "printing/BillPrintRows.h"

QString PostPressMaterialsSql(bool onePart)
{
    // Part names hold no "-": a row of the part is named the part, or the part, "-" and more.
    return QStringLiteral("select * from WorkbillGx where GZD = :bill and trim(coalesce(fstrProductName, '')) <> ''")
           + (onePart ? QStringLiteral(" and (trim(coalesce(fstrBj, '')) = :part or fstrBj like :partPrefix escape '!')") : QString())
           + QStringLiteral(" order by fstrBj, fintOrder, fintID");
}

QString PartPrefixPattern(const QString &part)
{
    QString p = part.trimmed();
    p.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('%'), QStringLiteral("!%")).replace(QLatin1Char('_'), QStringLiteral("!_"));
    return p + QStringLiteral("-%");
}

QString TicketPartsPrintSql()
{
    // A part's colours: its sheetwise / work-and-turn counts where it prints one of those ways
    // (the only time they are kept), otherwise the colours its press row runs.
    return QStringLiteral("select c.*, case when coalesce(c.fdbl6, 0) <> 0 or coalesce(c.fdbl8, 0) <> 0 "
                          "then cast(cast(coalesce(c.fdbl6, 0) as integer) as varchar(10)) || '/' "
                          "|| cast(cast(coalesce(c.fdbl8, 0) as integer) as varchar(10)) "
                          "else coalesce((select g.Fstrys from WorkBillPGx g where g.GZD = c.GZD and g.fstrBj = c.fstrBj "
                          "and trim(coalesce(g.Fstrys, '')) <> '' order by g.fintOrder, g.fintID limit 1), '') end as fstrPressColours "
                          "from WorkBillControlGx c where c.GZD = :bill order by c.fintOrder, c.fintID");
}

namespace {
// A quotation's lines with their standard amount (the costed amount; the line's amount where
// none was costed) and actual amount (l), and each line's costs, its parts' materials and its
// processes (c). Lines are named by their number as text, as the cost rows name them.
QString quotationLineSums()
{
    return QStringLiteral("(select cast(fintOrder as varchar(10)) as xh, coalesce(fdblProductMonney, 0) as actual, "
                          "case when coalesce(Fdbl3, 0) <> 0 then Fdbl3 else coalesce(fdblProductMonney, 0) end as std "
                          "from BGJDetail where BGJ = :bill) l "
                          "join (select trim(fstrBjdXh) as xh, sum(m) as costs from ("
                          "select fstrBjdXh, coalesce(fdbl5, 0) as m from BJDControlGx where BGJ = :bill "
                          "union all select fstrBjdXh, coalesce(fdblMoney, 0) from BJDYqGx where BGJ = :bill) k "
                          "group by trim(fstrBjdXh)) c on c.xh = l.xh");
}
} // namespace

LineRowsPrint LineRowsOf(const QString &keyField)
{
    const QString key = keyField.trimmed().toUpper();
    if (key == QLatin1String("BGJ"))
        // Under each quotation line its costs as the line's amount adds them: each part's
        // material, then the processes. The standard amount is their sum rounded to whole yuan
        // (a difference of more than half a yuan is a cost changed after the costing), and a
        // discount or a typed price moves the line's amount off it: each difference prints as a
        // row of its own, so the rows under a line add up to its amount.
        return {QStringLiteral(
                    "select * from ("
                    "select fstrBjdXh, '部件：' || fstrBj as fstrPart, fstrBj, '材料' as fstrKind, fstrMatNAME as fstrGx, "
                    "'' as FstrStyle, fdbl5 as fdblMoney, 0 as fintStage, 0 as FintOrder from BJDControlGx "
                    "where BGJ = :bill and coalesce(fdbl5, 0) <> 0 "
                    "union all "
                    "select fstrBjdXh, '部件：' || fstrBj, fstrBj, '工序', fstrGx, FstrStyle, fdblMoney, 1, FintOrder from BJDYqGx "
                    "where BGJ = :bill "
                    "union all "
                    "select l.xh, '', '', case when abs(l.std - c.costs) <= 0.5 then '取整' else '调整' end, "
                    "case when abs(l.std - c.costs) <= 0.5 then '金额取整到元' else '标准金额与明细之差' end, '', "
                    "round(l.std - c.costs, 2), 2, 0 from ")
                    + quotationLineSums()
                    + QStringLiteral(" where abs(l.std - c.costs) >= 0.005 "
                                     "union all "
                                     "select l.xh, '', '', '折扣', '实际金额与标准金额之差', '', round(l.actual - l.std, 2), 3, 0 from ")
                    + quotationLineSums()
                    + QStringLiteral(" where abs(l.actual - l.std) >= 0.005"
                                     ") s order by s.fstrBjdXh, s.fintStage, s.fstrBj, s.FintOrder"),
                QStringLiteral("select * from BJDControlGx where BGJ = :bill order by fstrBjdXh, FSTR2"), {}};
    if (key == QLatin1String("GZD")) {
        // The process rows belong to the ticket, not to one product line: they print once, in
        // the order of the work (prepress, printing, post-press), under the ticket's last line.
        return {QStringLiteral(
                    "select s.*, (select max(p.fintOrder) from WorkbillProduct p where p.GZD = :bill) as fintLine from ("
                    "select 1 as fintStage, '印前' as fstrStage, fstr2 as fstrBj, FstrGx as fstrGx, fstr1 as fstrStyle, "
                    "'' as fstrMachine, Fstrbz as fstrMemo, fintOrder, fintID from WorkBillDMGx where GZD = :bill "
                    "union all "
                    "select 2, '印刷', fstrBj, Fstrgy, Fstrys, Fstrjt, fstr4, fintOrder, fintID from WorkBillPGx where GZD = :bill "
                    "union all "
                    "select 3, '印后', fstr3, fstrGx, fstrStyle, FstrMemo, fstrGxMemo1, fintOrder, fintID from WorkbillGx "
                    "where GZD = :bill) s order by s.fintStage, s.fintOrder, s.fintID"),
                {},
                // The ticket's own sets as its window shows them, each by part.
                {{QStringLiteral("Parts"), TicketPartsPrintSql()},
                 {QStringLiteral("Prepress"), QStringLiteral("select * from WorkBillDMGx where GZD = :bill order by fstrBj, fintOrder, fintID")},
                 {QStringLiteral("Printing"), QStringLiteral("select * from WorkBillPGx where GZD = :bill order by fstrBj, fintOrder, fintID")},
                 {QStringLiteral("PostPress"), QStringLiteral("select * from WorkbillGx where GZD = :bill order by fstrBj, fintOrder, fintID")},
                 {QStringLiteral("Materials"), QStringLiteral("select * from WorkBillDetail where GZD = :bill order by fintOrder, fintID")},
                 {QStringLiteral("PostMaterials"), PostPressMaterialsSql(false)}}};
    }
    return {};
}

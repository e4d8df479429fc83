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

LineRowsPrint LineRowsOf(const QString &keyField)
{
    const QString key = keyField.trimmed().toUpper();
    if (key == QLatin1String("BGJ"))
        // Under each quotation line its costs as the line's amount adds them: each part's
        // material, then the processes.
        return {QStringLiteral("select * from ("
                               "select fstrBjdXh, fstrBj, '材料' as fstrKind, fstrMatNAME as fstrGx, '' as FstrStyle, fdbl5 as fdblMoney, "
                               "0 as fintStage, 0 as FintOrder from BJDControlGx where BGJ = :bill and coalesce(fdbl5, 0) <> 0 "
                               "union all "
                               "select fstrBjdXh, fstrBj, '工序', fstrGx, FstrStyle, fdblMoney, 1, FintOrder from BJDYqGx "
                               "where BGJ = :bill) s order by s.fstrBjdXh, s.fintStage, s.fstrBj, s.FintOrder"),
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

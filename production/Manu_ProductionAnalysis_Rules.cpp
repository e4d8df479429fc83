/*
 * Describes the material usage reports and builds the statements of the usage and performance
 * analyses. The usage table drives the choice: a report is found by class name or by the dialog's
 * options, and its shape then decides which database function is called. Option numbers out of
 * range are clamped, so they select the nearest valid choice. Nothing here runs a query; the
 * callers receive the SQL text with its parameters.
 */
#include "production/Manu_ProductionAnalysis_Rules.h"

namespace prodanalysis {

namespace {
// An invalid date becomes a null that still carries the date type, so the parameter is bound as a
// null date.
QVariant day(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}
} // namespace

// The order matters: ChooseUsageReport takes entries 0 to 3 as the detail groupings and entry 4 as
// the summary. The list is static, so references and pointers to its entries stay valid after the
// call.
const QList<UsageReport> &UsageReports()
{
    static const QList<UsageReport> reports{
        {"TManu_UsingAnalysise_ByWorkingBillDate_ListRepFrm", "用料分析(按工单日期)", UsageShape::ByTicket, "1", "", 0, 0},
        {"TManu_UsingAnalysise_ByMachine_ListRepFrm", "用料分析(按机器)", UsageShape::Lines, "2", "机台名称", 650, 450},
        {"TManu_UsingAnalysise_ByMaterials1_ListRepFrm", "用料分析(按物料)", UsageShape::Lines, "3", "领料类型", 650, 450},
        {"TManu_UsingAnalysise_ByMaterials2_ListRepFrm", "用料分析(按物料分类)", UsageShape::Lines, "4", "分类名称", 650, 450},
        {"TManu_SellOrderAnalysise_ByCustomerStatistics_ListRepFrm", "用料分析(汇总)", UsageShape::Summary, "", "名称", 580,
         400},
    };
    return reports;
}

// The comparison is exact, case included. An unknown name gives null, which the caller must check.
const UsageReport *FindUsageReport(const QString &className)
{
    for (const UsageReport &r : UsageReports())
        if (className == QLatin1String(r.className))
            return &r;
    return nullptr;
}

// Groupings count from 0 but the function's type from 1: 0 gives "1", 3 gives "4", and 7 is
// clamped to 3 and also gives "4".
QString UsageSType(int grouping)
{
    return QString::number(qBound(0, grouping, 3) + 1);
}

// The grouping picks an entry only when detail is set; the summary ignores it.
const UsageReport &ChooseUsageReport(bool detail, int grouping)
{
    const QList<UsageReport> &all = UsageReports();
    return detail ? all[qBound(0, grouping, 3)] : all[4];
}

// Both functions take the same three arguments, and the casts fix their types even when a date is
// null.
Statement UsageStatement(const UsageReport &r, const QDate &start, const QDate &end, const QString &sType)
{
    const QString sql = r.shape == UsageShape::Summary
                            ? QStringLiteral("select * from "
                                             "SP_Scgl_Llanalysise_SumList(cast(:s as date), cast(:e as date), cast(:t as varchar))")
                            : QStringLiteral("select * from "
                                             "SP_Scgl_Llanalysise_List(cast(:s as date), cast(:e as date), cast(:t as varchar))");
    return {sql, {{QStringLiteral("s"), day(start)}, {QStringLiteral("e"), day(end)}, {QStringLiteral("t"), sType}}};
}

QString UsageHeading(const QDate &start, const QDate &end)
{
    return QStringLiteral(" 日期从 ") + start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 到")
           + end.toString(QStringLiteral("yyyy-MM-dd"));
}

// The kind is sent counting from 0, without the shift UsageSType makes: 1 gives "1", and 5 is
// clamped to "2".
Statement PerformanceStatement(const QDate &start, const QDate &end, int kind)
{
    return {QStringLiteral("select * from "
                           "SP_SCGL_Rpt_Performance(cast(:s as date), cast(:e as date), cast(:t as varchar))"),
            {{QStringLiteral("s"), day(start)},
             {QStringLiteral("e"), day(end)},
             {QStringLiteral("t"), QString::number(qBound(0, kind, 2))}}};
}

// Kind 0 shows all three name columns, kind 1 only the department and kind 2 only fstrZwName. A
// field not tested here is shown for every kind. The kind is not clamped, so any other number
// hides all three.
bool PerformanceShowsColumn(int kind, const QString &field)
{
    if (field.compare(QLatin1String("fstrClerkName"), Qt::CaseInsensitive) == 0)
        return kind == 0;
    if (field.compare(QLatin1String("fstrDepName"), Qt::CaseInsensitive) == 0)
        return kind == 0 || kind == 1;
    if (field.compare(QLatin1String("fstrZwName"), Qt::CaseInsensitive) == 0)
        return kind == 0 || kind == 2;
    return true;
}

} // namespace prodanalysis

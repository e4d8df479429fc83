#pragma once
// The material usage analysis and the employee performance report without a window: the five
// usage reports as one table of their differences, which of them the condition dialog opens,
// and the statements of the usage reports and of the performance report. Every value is bound.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace prodanalysis {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// ---- material usage ----

enum class UsageShape { ByTicket, Lines, Summary };

struct UsageReport
{
    const char *className;
    const char *caption;
    UsageShape shape;
    const char *sType;    // the grouping code of a detail window; empty for the summary
    const char *sNameTitle; // the title of sName (lines and summary)
    int width, height;    // the size the window takes after its show; 0: its design size
};

const QList<UsageReport> &UsageReports();
const UsageReport *FindUsageReport(const QString &className);

// The dialog's dispatch: grouping 0 "按工单", 1 "按机器", 2 "按物料", 3 "按物料分类"; detail
// ("明细") or summary ("汇总"). The window and the grouping code it gets.
const UsageReport &ChooseUsageReport(bool detail, int grouping);
QString UsageSType(int grouping);

// The report's rows of the period: the detail list or the summary.
Statement UsageStatement(const UsageReport &r, const QDate &start, const QDate &end, const QString &sType);
// " 日期从 yyyy-MM-dd 到yyyy-MM-dd".
QString UsageHeading(const QDate &start, const QDate &end);

// ---- employee performance ----

// kind 0 by employee, 1 by department, 2 by position.
Statement PerformanceStatement(const QDate &start, const QDate &end, int kind);
// The columns of employee, department and position the kind shows.
bool PerformanceShowsColumn(int kind, const QString &field);

} // namespace prodanalysis

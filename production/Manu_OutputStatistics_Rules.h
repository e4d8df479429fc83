#pragma once
// Output statistics without a window: which summary a set of conditions opens, the summary's
// statement, the output rows behind one summary line, and the condition dialog's drop-downs.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace outstat {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// The summary's grouping: the first condition given of employee, machine and process; the
// employee when none is given.
enum class Grouping { Employee, Machine, Process };
Grouping ChooseGrouping(const QString &worker, const QString &machine, const QString &process);

struct GroupingInfo
{
    const char *caption; // the summary window's caption
    const char *field;   // the grouping column
    const char *title;   // its title
};
GroupingInfo Info(Grouping g);

// The sums of the output reported from start to end, both days whole; every condition given
// filters.
Statement SummaryStatement(const QString &worker, const QString &machine, const QString &process, const QDate &start,
                           const QDate &end);
// The output rows behind one summary line: the line's own value and the same days.
Statement DrillStatement(Grouping g, const QString &value, const QDate &start, const QDate &end);

// The condition dialog's drop-downs (tag 1 employee, 2 machine, 3 process).
QString DropDownSql(int tag);

} // namespace outstat

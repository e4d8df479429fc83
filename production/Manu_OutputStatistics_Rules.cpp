/*
 * Plain functions that keep no state and turn conditions into a grouping, its labels, or a
 * statement with named parameters. What the user chose reaches the SQL only as bound values, and
 * the one piece of text inserted into a statement is a fixed column name. Info and DrillStatement
 * each map a grouping to a column and have to name the same one, or a summary line would open the
 * wrong rows.
 */
#include "production/Manu_OutputStatistics_Rules.h"
#include <QDateTime>

namespace outstat {

namespace {
// An invalid date becomes a null that still has the date type.
QVariant day(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}
} // namespace

// The order of the tests is the order of precedence: with a machine and a process given, the
// result is Machine. A text of blanks counts as not given.
Grouping ChooseGrouping(const QString &worker, const QString &machine, const QString &process)
{
    if (!worker.trimmed().isEmpty())
        return Grouping::Employee;
    if (!machine.trimmed().isEmpty())
        return Grouping::Machine;
    if (!process.trimmed().isEmpty())
        return Grouping::Process;
    return Grouping::Employee;
}

GroupingInfo Info(Grouping g)
{
    switch (g) {
    case Grouping::Machine:
        return {"按设备统计的产量统计", "fstr4", "机台"};
    case Grouping::Process:
        return {"按工序统计的产量统计", "Fstrgx", "工序"};
    // Employee shares the return after the switch, which also gives a result for a value outside
    // the enumeration.
    case Grouping::Employee:
        break;
    }
    return {"按职员统计的产量统计", "fstrWorkerName", "姓名"};
}

Statement SummaryStatement(const QString &worker, const QString &machine, const QString &process, const QDate &start,
                           const QDate &end)
{
    // The casts fix the argument types of the function call even when a date is bound as null.
    return {QStringLiteral("select * from SP_SCGL_RPT_OutputStatistics(cast(:worker as varchar), cast(:machine as varchar), "
                           "cast(:process as varchar), cast(:dfrom as date), cast(:dto as date))"),
            {{QStringLiteral("worker"), worker.trimmed()},
             {QStringLiteral("machine"), machine.trimmed()},
             {QStringLiteral("process"), process.trimmed()},
             {QStringLiteral("dfrom"), day(start)},
             {QStringLiteral("dto"), day(end)}}};
}

// The upper bound is exclusive and lies one day after the end. For the 1st to the 3rd of a month
// the range runs from midnight of the 1st up to, but not including, midnight of the 4th, so a row
// at 17:30 on the 3rd is found. The value and the column are both trimmed before they are
// compared.
Statement DrillStatement(Grouping g, const QString &value, const QDate &start, const QDate &end)
{
    QString column;
    switch (g) {
    case Grouping::Employee:
        column = QStringLiteral("fstrWorkerName");
        break;
    case Grouping::Machine:
        column = QStringLiteral("Fstr4");
        break;
    case Grouping::Process:
        column = QStringLiteral("Fstrgx");
        break;
    }
    // Both days whole, as the summary counts them.
    return {QStringLiteral("select * from WorkerQty where coalesce(trim(%1), '') = :v and fdatWorkdate >= :dfrom "
                           "and fdatWorkdate < :dto order by fdatWorkdate, wwd")
                .arg(column),
            {{QStringLiteral("v"), value.trimmed()},
             {QStringLiteral("dfrom"), QDateTime(start, QTime(0, 0))},
             {QStringLiteral("dto"), QDateTime(end.addDays(1), QTime(0, 0))}}};
}

// A tag other than 2 or 3 gets the employee list.
QString DropDownSql(int tag)
{
    switch (tag) {
    case 2:
        return QStringLiteral("select distinct trim(fstr4) as fstr4 from WorkerQty where trim(fstr4) <> '' order by 1");
    case 3:
        return QStringLiteral("select distinct trim(fstrgx) as fstrgx from WorkerQty where trim(fstrgx) <> '' order by 1");
    default:
        return QStringLiteral("select distinct trim(fstrWorkerName) as fstrWorkerName from WorkerQty "
                              "where trim(fstrWorkerName) <> '' order by 1");
    }
}

} // namespace outstat

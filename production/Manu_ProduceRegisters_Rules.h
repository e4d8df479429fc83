#pragma once
// The rules behind the production registers that need no window: the statements of the
// unreported output list, the production progress report and its detail, the output row lists,
// the filter roots of the unreported output list and the report that list prepares.
#include "production/Manu_QualityReport2_Rules.h"
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class DataSet;
}

namespace production {

// The processes of audited job tickets still open for output reporting; :tol the open-item
// tolerance (OpenItemTolerance).
QString UnreportedOutputSql();
QVariantMap UnreportedOutputParams(double tolerance);

// The filter roots of the unreported output list: those of the scheduling list, except that the
// delivery date root keeps only the rows due on the chosen day.
QList<FilterRoot> UnreportedOutputRoots();

// What the list hands to the prepared output report from its focused row. The quantity still to
// report is the process quantity less the quantity reported (never below 0).
struct PreparedReport
{
    QString ticket, manualId, productNames, part, process, detail, unit;
    QString totalText, amountText; // four decimals; empty when the row has none
    Dec4 openQuantity;
};
PreparedReport PrepareFromRow(const db::DataSet &row);

// The progress report of job tickets: customer, ticket, first and last make day (yyyy-MM-dd), each
// empty for no limit.
QString ProduceStatusSql();
QVariantMap ProduceStatusParams(const QString &customerId, const QString &ticket, const QString &startDate,
                                const QString &endDate);
// The progress per process of one ticket (trimmed).
QString ProcessScheduleSql();
QVariantMap ProcessScheduleParams(const QString &ticket);

// The output rows of one process of one ticket, oldest first.
QString ProcessOutputSql();
QVariantMap ProcessOutputParams(const QString &ticket, const QString &process);

// The operation-log text of a deleted output row.
QString OutputDeleteLogText(const QString &workerName, const QString &process, const QVariant &quantity);

} // namespace production

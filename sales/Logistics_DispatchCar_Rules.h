#pragma once
// The vehicle dispatch's rules that need no window: the note's lines table, the carrier kinds, the
// delivery notes its pull offers and what it copies from each, the memo saved on an audited note,
// and the statements and filter-tree roots of its register and driver report. Every value is
// bound; audit flags test non-zero.
#include "core/ColumnMap.h"
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace dispatchcar {

// The lines' working table (its name gives the stored table Logistics_DispatchCarDetail).
QStringList LineTableDeclaration();
// The carrier kinds offered by the drop-down of "单据类型" (a typed kind is kept as typed).
QString CarrierKinds();
// The source type written on a pulled line.
QString DeliverySourceType();

// The delivery notes the pull offers: audited, open for copying, with a line whose quantity
// rounded to 2 decimals times the tolerance (:tolerance) exceeds its invoiced plus returned
// quantities, each rounded, a missing one counting 0; a line closed by hand is not open. Newest
// first.
QString PullableNotesSql();
// Every line of one delivery note (:ckd), in line order (the picker's lower grid).
QString NoteLinesSql();
// A delivery note's header into a new dispatch line.
const docform::ColumnMap &NoteToDispatchLine();
// The driver picker's row into the note's header.
const docform::ColumnMap &DriverToNote();

// Writes the memo of an audited note and nothing else; false when the note is not audited (any
// more) and nothing was written.
bool SaveAuditedMemo(db::Connection &con, const QString &billNo, const QString &memo);

// ---- the register and the driver report ----

struct Statement
{
    QString sql;
    QVariantMap params;
};
// The dates the lists depend on.
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    QDate periodEnd;
};
Context SessionContext();

// Register (one row per note line): audited lines made in [lastMonthStart, periodEnd + 1 day),
// by note number; the switch "未审核单据" lists every unaudited line instead.
Statement RegisterList(const Context &c);
Statement RegisterUnauditedList();
QString RegisterFilterCondition(bool unaudited);
QList<production::FilterRoot> RegisterRoots(const Context &c);

// Driver report (one row per audited note): made in [lastMonthStart, login day + 1).
Statement DriverReportList(const Context &c);
QList<production::FilterRoot> DriverReportRoots(const Context &c);

} // namespace dispatchcar

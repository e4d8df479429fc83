#pragma once
// The rules of the dispatch note and of the documents filled from the list of job-ticket processes
// not yet dispatched or ordered, without any window: which columns of an unscheduled-process row
// go to which line column, the stamp of a new note, and the statement that lists the rows.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
class Query;
} // namespace db

namespace production {

// (line column, row column) pairs.
using ColumnMap = QList<QPair<QString, QString>>;

// A dispatch line from an unscheduled-process row; fstrSrcKey keeps the row's table and id, which
// the note's audit marks dispatched.
const ColumnMap &DispatchLineColumns();

// The contract of the outsourcing order window (TManu_OutProcess_DocuFrm) when the scheduling list
// generates an order: a new order is inserted into its master dataset ("master") and nothing of its
// header is written; one line per ticked row is appended to its line dataset ("detail"), these
// columns filled and posted. fstrSrcKey is written only when the line dataset has that column.
const ColumnMap &OutsourcingLineColumns();

// Copies the current row of rows into the current (appended) line of lines by the map; a line
// column the line dataset lacks is left out.
void FillLine(const ColumnMap &map, const db::DataSet &rows, db::DataSet &lines);

// The declaration of the note's working line table.
QStringList DispatchLineTable();

// A new note's make and check date: the login date with the hour and minute of now.
QDateTime NoteStamp(const QDate &loginDate, const QTime &now);

// The unscheduled-process rows of process gxName (empty: every process), in-house (outsourced
// false) or outsourced, as the server lists them. Only the full edition's server has them: on
// another engine the statement is empty and the list stays closed.
QString PgInfoSql(const db::Connection &con);
QVariantMap PgInfoParams(const QString &gxName, bool outsourced);
// Opens query on the rows (closes it where the engine has none).
void OpenPgInfo(db::Query &query, const QString &gxName, bool outsourced);

// The process-row keys (fstrSrcKey) that the audited dispatch note noteNo took: the rows its audit
// marked dispatched, which have left the list of rows to dispatch. Empty for a note not audited.
QStringList KeysTakenByAuditedNote(db::Connection &con, const QString &noteNo);

// The kind of machine a dispatch line's process runs on: a printing row on a press, the other
// in-house work (post-press) on the machines that are no press; a prepress row (films, plates) on
// none in particular. Told by the process row the line came from (its source key), else by the
// process name ("印刷" is the printing row's).
enum class MachineKind { Any, Press, Other };
MachineKind LineMachineKind(const QString &srcKey, const QString &process);
// Whether a machine of type machineSort (SaleType.fstrMachineSortDH) is of that kind.
bool MachineFitsKind(const QString &machineSort, MachineKind kind);
// The machine picker's list for a line of that kind: every machine, those of the kind first, each
// group by machine number; with the picker's three time columns (empty).
QString MachinesOfKindFirstSql();
QVariantMap MachinesOfKindFirstParams(MachineKind kind);
// The question asked before a machine of another kind is taken for the process.
QString OtherKindMachineQuestion(const QString &machine, const QString &process, MachineKind kind);

// The text a list shows for a job-ticket number: the number formed by its last six characters
// after three blanks, which leave room for the arrow (a text that is no number stays as it is).
QString TicketDisplayText(const QString &ticket);

} // namespace production

#pragma once
// The rules of a job ticket's process rows that need no window: the process tree's groups, the
// stored part a panel reads its figures from, the writes of the prepress, printing and post-press
// rows (each in one transaction that re-checks the ticket is still open), the catalogue's
// show/hide marks and the pick lists of the process panels.
#include "core/costing/ProcessCost.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace db {
class Connection;
}

namespace jobticket {

inline const QString KindPrepress = QStringLiteral("印前");
inline const QString KindPrinting = QStringLiteral("印刷");
inline const QString KindPostPress = QStringLiteral("印后");
inline const QString DieProcess = QStringLiteral("刀模");
inline const QString ClosedTicketText = QStringLiteral("不能修改，请先消审单据");
inline const QString PickPartText = QStringLiteral("请选择部件列表中的部件");

enum class ProcessTable { Prepress, Printing, PostPress };
QString ProcessTableName(ProcessTable table);

// The groups listed under the tree's roots "印前" and "印后" (active, by id; "99" is never listed).
struct TreeGroups
{
    QStringList prepress;
    QStringList postpress;
};
TreeGroups ReadTreeGroups(db::Connection &con);

// A process group of the catalogue found by its name; every text empty when there is none.
struct ProcessGroup
{
    QString id;
    QString kind;          // fstr1
    QString materialShown; // fstr2, "-1" shows the post-press material fields
    QString machineShown;  // MachineIsShow, "-1" shows the post-press machine field
};
ProcessGroup ReadProcessGroup(db::Connection &con, const QString &name);
// The catalogue's show/hide marks of a group's post-press machine and material fields.
void SetMachineShown(db::Connection &con, const QString &groupName, bool shown);
void SetMaterialShown(db::Connection &con, const QString &groupName, bool shown);

// Whether the ticket has a stored record of the part.
bool PartStored(db::Connection &con, const QString &ticket, const QString &part);

// The stored part's figures and plate sets as the cost rules and the sheet-work texts read them.
struct StoredPartWork
{
    bool found = false;
    costing::ProcessPartFigures figures;
    costing::SheetWork work;
    QString sides; // fstr5, "正面", "反面" or "双面"
};
StoredPartWork ReadStoredPartWork(db::Connection &con, const QString &ticket, const QString &part);

// The part label of a row: the part name, or name "-" sides when the sides text is not blank.
QString ProcessPartLabel(const QString &part, const QString &sides);
// The part name of a label: the text before the first "-", trimmed.
QString PartNameOfLabel(const QString &label);

// The ticket's state, trimmed ("未定" while it is open); empty when there is no such ticket.
QString TicketState(db::Connection &con, const QString &ticket);

// One row write. rowId 0 appends a row with the row defaults (ticket number, fbitFw 0, fintOrder
// the ticket's greatest in that table + 1, the kind's own defaults); otherwise the row of that id
// and ticket is overwritten. Column names come from the program, never from the user.
struct ProcessRowWrite
{
    ProcessTable table = ProcessTable::Prepress;
    QString ticket;
    qint64 rowId = 0;
    QVariantMap values;
};
// In one transaction that locks the ticket and re-checks it is "未定": writes the row and returns
// its id. A closed ticket writes nothing and gives refusal ClosedTicketText; a row id no longer
// there appends.
qint64 WriteProcessRow(db::Connection &con, const ProcessRowWrite &write, QString *refusal);
// Deletes a row of the ticket in one transaction with the same check; false when refused.
bool DeleteProcessRow(db::Connection &con, ProcessTable table, const QString &ticket, qint64 rowId, QString *refusal);
// Whether a stored row holds nothing but the row defaults (a blank row of "新 增").
bool ProcessRowIsBlank(db::Connection &con, ProcessTable table, qint64 rowId);

// The drop-down grid's list for a tag: the statement and its bound values. process is the
// current-process label; class the die class. Unknown tags give an empty statement.
struct PickList
{
    QString sql;
    QVariantMap params;
    int width = 0; // 0: the field's width
};
PickList PickListOf(int tag, const QString &process);
// The machines of the printing presses (tags 11 and 12) and the post-press machine picker's list.
QStringList PrintingMachines(db::Connection &con);

} // namespace jobticket

namespace jobticket {
// The post-press machine picker's list: every machine the server gives for the type "JY".
QString PostPressMachineSql();
}

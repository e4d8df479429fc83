#pragma once
// The small lookup lists of the base-settings editor ("基础信息"): each list is one description
// (table, key and its new code, the fields edited with their checks, the grid's columns, when a
// row is in use elsewhere, the system entries), and every statement the editor runs is here.
// No widget: the window reads the descriptions and calls these functions.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace baseset {

enum class FieldKind {
    Text,   // typed
    Number, // typed, stored as a number
    Picker, // chosen through a button, never typed (staff, tax type)
    Check   // a check box that writes a text into its column (see ListDef::checkText)
};

struct FieldDef
{
    QString field;
    QString caption;
    FieldKind kind = FieldKind::Text;
    QString required;     // the label of the required message; empty: may stay empty
    bool unique = false;  // no other row of the list may hold the same value
    bool trim = false;    // trimmed before the checks and the save
    int exactLength = 0;  // > 0: the (trimmed) text must have exactly this length
    QString lengthMessage;
    bool digitsOnly = false; // the edit takes digits only
    bool newRowOnly = false; // editable only while a new row is added (a typed key)
};

struct ColumnDef
{
    QString field;
    QString title;
    int width = 80;
    bool visible = true;
};

// How a row is found in use elsewhere.
enum class InUseBy { None, Key, Name };

struct ListDef
{
    QString caption;     // tree caption, "部门设置"
    QString table;       // "Department"
    QString key;         // "DeptCode"
    int codeWidth = 0;   // > 0: a new row's key is the next number with this many digits
    QString orderBy;     // empty: the table's own order (the key)
    QString nameField;   // the row's name in messages and the field that gets the focus
    QList<FieldDef> fields;
    QList<ColumnDef> columns;
    int inUseKind = 0;
    InUseBy inUseBy = InUseBy::None;
    bool editWhileInUse = false; // editable in use (the name stays locked unless nameFreeInUse)
    bool nameFreeInUse = false;
    QString systemField;         // a column whose listed values are system entries
    QStringList systemValues;    // neither changed nor deleted
    QString checkField;          // the column a check box writes ("fstrMachineSortDH", "fstr2")
    QString checkText;           // what it writes when ticked ("印刷设备", "分摊")
    QString checkCaption;
    QVariantMap newRowValues;    // fixed values of a new row (a fee's kind)
    bool alwaysEditable = false; // edits open while browsing: typing starts an edit
    bool enterSaves = true;      // Enter moves to the next empty required field, then saves
    bool addsElsewhere = false;  // rows come from another window (payment conditions)
};

// The lists in the order of the tree: 17 in the full edition, 11 in the simple one.
QList<ListDef> Lists(bool simple);

// The statement that lists a table's rows.
QString ListSql(const ListDef &def);

// The next free code of a list: one above the highest numeric key, padded with zeros to the
// list's width. Empty when the width is used up (no wrap back to "00").
QString NextCode(db::Connection &con, const ListDef &def);
QString CodesUsedUpMessage();

// A failed check: the message and the field that gets the focus.
struct Refusal
{
    QString message;
    QString field;
    bool ok() const { return message.isEmpty(); }
};

// Puts the values typed for a row into the form they are checked and stored in (trimmed where
// the field says so, the tax name built from type and rate); ownKey is the row's key when it is
// changed, invalid for a new row.
void Normalise(const ListDef &def, QVariantMap &values);
// The checks of a row before it is saved, in the list's order.
Refusal CheckRow(db::Connection &con, const ListDef &def, const QVariantMap &values, const QVariant &ownKey);

// Whether a row may be changed: empty, or the message. nameLocked is set when the row may be
// changed but its name not (a warehouse or bank in use).
QString EditRefusal(const ListDef &def, const QVariantMap &row, bool *nameLocked);
// Whether a row may be deleted: empty, or the message (a machine in use names its first use).
QString DeleteRefusal(const ListDef &def, const QVariantMap &row);
// Why a machine may not be deleted: a job ticket's printing or post-press row, a dispatch note, an
// output row, a requisition or return line or a staff member's work assignment names it (by name,
// while no other machine bears it); empty when it may. The uses are the view MasterDataUse, which
// the server's delete guard of SaleType reads too.
QString MachineDeleteRefusal(db::Connection &con, const QString &name);

// Saves a row in one transaction with what travels with it (a bank's balance row, a fee's
// departments) and returns its key. A new row's code is drawn inside the transaction and drawn
// once more when another workstation took it meanwhile. Throws db::DbError.
QVariant SaveRow(db::Connection &con, const ListDef &def, const QVariantMap &values, const QVariant &ownKey,
                 const QVariantMap &before);
// Deletes a row and what travels with it in one transaction.
void DeleteRow(db::Connection &con, const ListDef &def, const QVariantMap &row);

// ---- fee sharing ----
// The departments a fee is shared among; a fee without any gets every department first.
QStringList FeeDepartments(db::Connection &con, const QString &fee);
// Adds a department to a fee; false when it is listed already.
bool AddFeeDepartment(db::Connection &con, const QString &fee, const QString &department);
void RemoveFeeDepartment(db::Connection &con, const QString &fee, const QString &department);
QStringList DepartmentNames(db::Connection &con);

} // namespace baseset

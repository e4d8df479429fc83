#pragma once
// The data rules of the process catalogue (gxb), its priced items (gxprice), their graded steps
// (gxprice1) and the process pickers' working rows (SelGx). The windows call these; every
// change that touches more than one row or table runs in one transaction.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class DataSet;
}

namespace technics {

// The processes the costing and the job ticket rely on by name: never deleted (full edition).
bool IsSystemProcess(const QString &name);

// Choice lists of the price card. The texts are read by the costing, the job ticket and the
// output reports, so they are stored exactly as listed.
QStringList PricingMethods(const QString &stage); // empty for a stage other than the three
bool IsGradedMethod(const QString &method);        // the method walks the steps of gxprice1
QStringList PricingUnits();
QStringList ReportingModes();
QStringList SimpleReportingModes();
QStringList DispatchModes();
QStringList ReportingUnits();
QStringList StepMethods();
// The reporting unit a reporting mode implies; empty when the mode leaves the unit as it is.
QString ReportingUnitForMode(const QString &mode);

inline const QString StageMissingText = QStringLiteral("请选择此工序是印前、印刷、印后");

struct ProcessFields
{
    QString stage;           // "印前", "印刷" or "印后"
    bool production = false; // fbitSc
    bool quotation = false;  // fbitBj
    bool dispatch = false;   // fstr3 "-1"
    bool hideCaption = false; // captionIsShow
};

// Writes the stage, flags and the panel layout of a process row just inserted with its code
// and name. The full edition also sorts the process by its code.
void WriteNewProcessFields(db::Connection &con, const QString &code, const ProcessFields &f, bool simple);

// The stage and flags of a process, as read for the modify dialog.
ProcessFields ReadProcessFields(db::Connection &con, const QString &code);

// Writes a process's name (trimmed), stage and flags, and the process name on its items, in one
// transaction. The code, the layout and the sort key stay.
void ModifyProcess(db::Connection &con, const QString &code, const QString &name, const ProcessFields &f, bool simple);

bool ProcessHasItems(db::Connection &con, const QString &code);

enum class DeleteRefusal { None, SystemProcess, HasItems };
DeleteRefusal ProcessDeleteRefusal(db::Connection &con, const QString &code, const QString &name, bool simple);
QString DeleteRefusalText(DeleteRefusal r);

// Whether an item other than the one with key exceptOrder (0: none) carries this name.
bool ItemNameTaken(db::Connection &con, const QString &name, qint64 exceptOrder = 0);

// Why a priced item may not be deleted: a quotation, an order or a job ticket names it in a
// process row (the item's column, or the process column of a row without an item); empty when
// it may. The uses are the view MasterDataUse, which the server's delete guard of gxprice reads too.
QString ItemDeleteRefusal(db::Connection &con, const QString &name);

// Deletes an item and its graded steps in one transaction.
void DeleteItem(db::Connection &con, qint64 order, const QString &name);

// The session key of this program run: the process pickers keep one user's rows of two
// sessions apart by it.
// ---- the price item card's statements ----

// The steps of an item by name (:n), by step number; no steps at all for a new item.
QString ItemStepsSql();
QString NoStepsSql();
// The item of a process (:id) by name (:name).
QString ProcessItemSql();
// The items of a process that stand on their own (no parent item), other than the one named,
// in their order: the parents an item may take.
QStringList ParentItemNames(db::Connection &con, const QString &processId, const QString &exceptName);
// The steps take the item's name on a save: a new item drops steps an item deleted long ago
// left under its name; a renamed item's steps follow it.
void NewItemSteps(db::Connection &con, const QString &name);
void RenameItemSteps(db::Connection &con, const QString &oldName, const QString &newName);

QString SelGxSessionKey();

// Prepares the selection rows of a user in a session (what SP_SCGL_Opr_InitSelGx does on the
// server): prepress processes, one row "印刷", post-press processes, by phase ("印前", "印刷",
// "印后"; anything else gives all three in this order). Rows of other sessions stay.
void InitSelGxRows(db::Connection &con, const QString &userId, const QString &session, const QString &phase = {});

} // namespace technics

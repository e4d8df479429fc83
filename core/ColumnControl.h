#pragma once
// Each user's choice of the detail-grid columns of every document type (which columns he sees,
// which he may type in, and a width an administrator may store), kept in
// Base_BillFormatControl, and the standard texts of field validation messages.
//
// A column's access code is its designed tag:
//   1      visible and editable     (the settings dialog may change both)
//   2      visible and read-only    (the dialog may hide it; it stays read-only)
//   3      hidden and read-only     (the dialog may show it; it stays read-only)
//   other  hidden and editable      (the dialog may change both)
// A stored row of the user decides alone; the code applies only where there is none.
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
class GridColumn;
} // namespace widgets

// ---- field messages: the caller shows them with ShowMsg and aborts ----

// "'" + name + "'不能为空"
QString GetRequiredMsg(const QString &name);
// "'" + name + "'重复，不能保存"
QString GetDuplicateMsg(const QString &name);
// "'" + name + "'已被系统调用,不能修改或删除"
QString GetInUseMsg(const QString &name);

// ---- per-user column layout ----

// The class name under which the bill-format dialog is registered in the window registry. The
// dialog carries its working query as a child dataset named BillFormatQueryName.
inline const QString BillFormatDialogClass = QStringLiteral("TSyst_BillSetEdtFrm");
inline const QString BillFormatQueryName = QStringLiteral("SetBillFormatQry");

// Lays the logged-in user's stored choices for the bill type over the grid's columns, or the
// columns' access codes where the user stored none. A stored width that is 0, empty or no number
// keeps the designed width. The first column always ends read-only and visible.
void ApplyUserColumnLayout(widgets::DataGrid &grid, const QString &billType);
// Asks ApplyUserColumnLayout to keep the columns designed read-only so while the user has stored
// no choice for them (the display class alone then does not open them for typing). Called
// before the first layout.
void KeepDesignedReadOnly(widgets::DataGrid &grid);

// Sets a column's read-only state together with its colour (ReadOnlyColumnColor or
// EditableColumnColor).
void SetColumnEditable(widgets::GridColumn &column, bool editable);

// The column settings command of the document windows: writes the grid's columns as the user's
// working rows, shows the bill-format dialog on them and, when the user confirms, applies the
// rows to the grid and stores them for the bill type. Returns true when stored; false when the
// user cancelled (nothing changes) or no bill-format dialog is registered.
bool SetActExecute(widgets::DataGrid &grid, const QString &keyField);

// The steps of SetActExecute, for windows and tests that drive them apart:

// The statement that reads the user's working rows in the order they were written, with the
// parameter ":uid".
QString BillFormatRowsSql();
// Deletes the user's working rows and appends one row per grid column, in column order, into
// rows (opened here with BillFormatRowsSql, so it must be a db::Query or derived).
void FillBillFormatRows(const widgets::DataGrid &grid, db::DataSet &rows);
// Row i of rows applies to grid column i: visibility, editability (never for codes 2 and 3),
// colour; a row titled "*" makes its column read-only and visible.
void ApplyBillFormatRows(widgets::DataGrid &grid, db::DataSet &rows);
// Replaces the user's stored choices for the bill type by the working rows as ApplyBillFormatRows
// applies them (codes 2 and 3 stored read-only, a "*" row read-only and visible), in one
// transaction: a failure leaves the previous choices in place.
void StoreBillFormatChoices(const QString &billType);

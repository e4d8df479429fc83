#pragma once
// Statements of the grids' column settings: the user's stored choices per bill type
// (Base_BillFormatControl) and the working rows the column dialog edits (Sys_FormatBill). The
// user, the bill type and the flags are parameters.
#include <QString>

namespace columncontrol {

// The user's stored choices (:uid, :type): column, read-only flag, visible flag, width.
QString UserChoicesSql();
// The dialog's working rows of user index :uid.
QString FormatRowsSql();
// Clears the working rows of user index :uid.
QString ClearFormatRowsSql();
// Clears the user's stored choices (:uid, :type).
QString ClearUserChoicesSql();
// Stores the working rows of user index :idx as the user's choices (:uid, :type) as the grid shows
// them after the dialog: codes 2 and 3 and a "*" row read-only, a "*" row visible (:yes true).
QString StoreUserChoicesSql();

} // namespace columncontrol

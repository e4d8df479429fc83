#pragma once
// Statements of the print chooser: a window's layouts, the bill rows a layout prints and the layout
// texts. %1 and %2 are the bill's table and key column from the registered document (fixed names);
// values are parameters.
#include <QString>

namespace reportchoice {

QString LayoutsOfFormSql();
QString BillRowsSql();
QString BillLinesSql();
QString MarkPrintedSql();
QString LayoutTextSql();
QString StoreLayoutTextSql();
QString LayoutSql();
QString LayoutNameSql();
QString RenameLayoutSql();
QString LayoutExistsSql();
QString InsertLayoutSql();
QString DeleteLayoutSql();
QString MarkLayoutSql();

} // namespace reportchoice

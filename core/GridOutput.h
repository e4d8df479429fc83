#pragma once
// The grid's export and print commands as the list windows run them: the window's print right
// decides whether they run at all, each writes its operation-log text, the export asks for a
// file and format and reports a failed write with the one warning the users know.
#include "platform/export/GridPrinter.h"
#include "platform/export/GridWriters.h"
#include <QDate>
#include <QString>
#include <functional>

namespace widgets {
class DataGrid;
}

inline const QString ExportFailedText =
    QStringLiteral("保存文件发生异常,请检查是否有重名文件并且该文件没有被打开!");
inline const QString ExportFailedCaption = QStringLiteral("注意");
inline const QString NoPrintRightText = QStringLiteral("你没有此窗口的打印权限");

// Asks for the file and format; false when cancelled. The default shows the save dialog.
using ExportFileChooser = std::function<bool(QString *path, gridexport::Format *format)>;
// Replaces the save dialog (tests); an empty chooser restores it.
void SetExportFileChooser(ExportFileChooser chooser);

// The grid's save-as command: file dialog, then the grid (only its ticked rows when some are
// ticked) written in the chosen format. True when a file was written.
bool ExportGrid(widgets::DataGrid &grid);

// A list window's export: refused without the print right; otherwise logText goes to the
// operation log and the grid's save-as runs.
bool ListExportGrid(widgets::DataGrid &grid, const QString &logText, bool printRight);

// A list window's print: refused without the print right; otherwise logText goes to the
// operation log and the grid's print preview opens (through the dialog service's modal show).
bool ListPrintGrid(widgets::DataGrid &grid, const gridexport::PrintSetup &setup, const QString &logText,
                   bool printRight);

// Page footers of the printed lists: "version.dll" + eight blanks + "打 印 日 期：" + date, and
// company + eight blanks + "打 印 日 期：" + date + " 打印人员:" + user.
QString VersionPrintFooter(const QDate &date);
QString CompanyPrintFooter(const QString &company, const QDate &date, const QString &user);

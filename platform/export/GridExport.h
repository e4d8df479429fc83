#pragma once
// The grid's save-as: the file dialog with the five export formats, the extension rule and the
// export of a grid to a file.
#include "platform/export/GridWriters.h"
#include <QString>
#include <QStringList>

class QWidget;

namespace widgets {
class DataGrid;
}

namespace gridexport {

// The save dialog's filter names in dialog order (spreadsheet, web page, rich text, text,
// comma-separated) and the format of each.
QStringList exportFilterNames();
Format formatOfFilter(int index);

// The chosen name with "." and the extension added when the name's last characters, compared
// without letter case, are not the extension already (a name ending in "txt" without a dot keeps
// its name under the text format).
QString exportFileName(const QString &chosen, Format f);

// Asks for a file name and format (overwrite question, no read-only box, resizable); false when
// the user cancels.
bool chooseExportFile(QWidget *parent, QString *path, Format *format);

// Writes the grid (only the ticked rows when some are ticked) to path; false with a reason.
bool exportGridTo(const widgets::DataGrid &grid, Format f, const QString &path, QString *error = nullptr);

} // namespace gridexport

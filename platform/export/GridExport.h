#pragma once
// The grid's save-as: the file dialog with the five export formats, the extension rule and the
// export of a grid to a file.
#include "platform/export/GridWriters.h"
#include <QString>
#include <QStringList>
#include <functional>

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

// Told the rows written so far while a list's rows go out as they are read again (a list not
// holding them all); false stops the export, leaving no file.
using ExportProgress = std::function<bool(qint64 rowsWritten)>;

// Writes the grid (only the ticked rows when some are ticked) to path; false with a reason. A
// list still reading its rows, or holding more than it sorts and filters itself, has them read
// again from the server in its order and filter and written as they come (StreamsRows);
// otherwise every row is read in first.
bool exportGridTo(const widgets::DataGrid &grid, Format f, const QString &path, QString *error = nullptr,
                  const ExportProgress &progress = {});
// The text of an export stopped by its progress.
QString exportCancelledText();

} // namespace gridexport

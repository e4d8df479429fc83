#include "core/GridOutput.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/ListStreaming.h"
#include "platform/export/GridExport.h"
#include "platform/export/GridPrinter.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridStream.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QProgressDialog>

namespace {
ExportFileChooser &chooser()
{
    static ExportFileChooser c;
    return c;
}

QString printDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

void SetExportFileChooser(ExportFileChooser c)
{
    chooser() = std::move(c);
}

bool ExportGrid(widgets::DataGrid &grid)
{
    QString path;
    gridexport::Format format = gridexport::Format::Xlsx;
    const bool chosen = chooser() ? chooser()(&path, &format)
                                  : gridexport::chooseExportFile(QApplication::activeWindow(), &path, &format);
    if (!chosen)
        return false;
    QString error;
    bool ok = false;
    bool cancelled = false;
    if (gridexport::StreamsRows(grid)) {
        // A list not holding every row: the server reads them again and they go to the file as
        // they come, the rows written shown with a cancel.
        QProgressDialog progress(liststream::ProgressText(0, -1), QStringLiteral("取消"), 0, 0, grid.window());
        progress.setObjectName(QStringLiteral("ExportProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.show();
        ok = gridexport::exportGridTo(grid, format, path, &error, [&](qint64 rows) {
            progress.setLabelText(liststream::ProgressText(int(rows), -1));
            QCoreApplication::processEvents();
            cancelled = progress.wasCanceled();
            return !cancelled;
        });
    } else {
        // Every row goes out, also those a list still reads in the background.
        if (grid.dataSet())
            liststream::WaitForAllRows(*grid.dataSet());
        SetBusyCursor(true);
        ok = gridexport::exportGridTo(grid, format, path, &error);
        SetBusyCursor(false);
    }
    if (!ok && !cancelled) {
        qWarning("export to %s failed: %s", qPrintable(path), qPrintable(error));
        // The warning the users know, and why: a sheet's row limit or the system's word on the file.
        DialogService::current().showWarning(
            error.trimmed().isEmpty() ? ExportFailedText : ExportFailedText + QStringLiteral("\n原因：") + error.trimmed(),
            ExportFailedCaption);
    }
    return ok;
}

bool ListExportGrid(widgets::DataGrid &grid, const QString &logText, bool printRight)
{
    if (!printRight) {
        ShowMsg(NoPrintRightText);
        return false;
    }
    WriteOperationLog(logText);
    return ExportGrid(grid);
}

bool ListPrintGrid(widgets::DataGrid &grid, const gridexport::PrintSetup &setup, const QString &logText,
                   bool printRight)
{
    if (!printRight) {
        ShowMsg(NoPrintRightText);
        return false;
    }
    WriteOperationLog(logText);
    // A list not holding every row prints them as the server reads them again, page by page.
    if (grid.dataSet() && !gridexport::StreamsRows(grid, gridexport::RowChoice::All))
        liststream::WaitForAllRows(*grid.dataSet());
    auto *preview = new gridexport::GridPreviewDialog(gridexport::GridPrinter::ofGrid(grid, setup), grid.window());
    preview->setObjectName(QStringLiteral("GridPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose, false);
    DialogService::current().execModal(preview);
    delete preview;
    return true;
}

QString VersionPrintFooter(const QDate &date)
{
    return QStringLiteral("version.dll        打 印 日 期：") + printDate(date);
}

QString CompanyPrintFooter(const QString &company, const QDate &date, const QString &user)
{
    return company + QStringLiteral("        打 印 日 期：") + printDate(date) + QStringLiteral(" 打印人员:") + user;
}

#include "core/GridOutput.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/ListStreaming.h"
#include "platform/export/GridExport.h"
#include "platform/export/GridSnapshot.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>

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
    // Every row goes out, also those a list still reads in the background.
    if (grid.dataSet())
        liststream::WaitForAllRows(*grid.dataSet());
    SetBusyCursor(true);
    const bool ok = gridexport::exportGridTo(grid, format, path, &error);
    SetBusyCursor(false);
    if (!ok) {
        qWarning("export to %s failed: %s", qPrintable(path), qPrintable(error));
        DialogService::current().showPlainMessage(ExportFailedText, ExportFailedCaption);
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
    if (grid.dataSet())
        liststream::WaitForAllRows(*grid.dataSet());
    auto *preview = new gridexport::GridPreviewDialog(
        gridexport::GridPrinter(gridexport::TakeSnapshot(grid, gridexport::RowChoice::All), setup),
        grid.window());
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

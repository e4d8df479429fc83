#include "platform/export/GridExport.h"
#include "platform/export/GridSnapshot.h"
#include <QFileDialog>

namespace gridexport {

QStringList exportFilterNames()
{
    return {QStringLiteral("Excel表格(*.xlsx)"), QStringLiteral("HTML文档(*.htm)"), QStringLiteral("RTF格式(*.rtf)"),
            QStringLiteral("纯文本文件(*.txt)"), QStringLiteral("逗号分隔文本格式(*.csv)")};
}

Format formatOfFilter(int index)
{
    static const Format formats[] = {Format::Xlsx, Format::Html, Format::Rtf, Format::Txt, Format::Csv};
    return formats[qBound(0, index, 4)];
}

QString exportFileName(const QString &chosen, Format f)
{
    const QString ext = formatExtension(f);
    if (chosen.right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + u'.' + ext;
}

bool chooseExportFile(QWidget *parent, QString *path, Format *format)
{
    QFileDialog dialog(parent, QString(), QStringLiteral("未命名"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = exportFilterNames();
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *format = formatOfFilter(int(filters.indexOf(dialog.selectedNameFilter())));
    *path = exportFileName(dialog.selectedFiles().constFirst(), *format);
    return true;
}

bool exportGridTo(const widgets::DataGrid &grid, Format f, const QString &path, QString *error)
{
    return writeSnapshot(TakeSnapshot(grid), f, path, error);
}

} // namespace gridexport

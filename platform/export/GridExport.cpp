#include "platform/export/GridExport.h"
#include "platform/data/DbError.h"
#include "platform/export/CsvRows.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridStream.h"
#include "platform/export/GridWriters.h"
#include "platform/widgets/DataGrid.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/system/IniFile.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QSaveFile>

namespace gridexport {

namespace {
// The file list's dates as the program writes dates (2026-12-16 10:47): Qt's model writes them
// in the system's locale, English on many machines.
class FileDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 3)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel())) {
                const QDateTime at = files->lastModified(mapToSource(index));
                return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
            }
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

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

namespace {

// The workstation's settings file that keeps the folder of the last export.
QString exportSettingsFile()
{
    return widgets::GridLayoutStore::configFile(QStringLiteral("ExportSet.ini"));
}

// Where the save dialog opens: the folder the user last exported to while it still exists, else
// the user's documents folder (his home where there is none) - never the folder the program
// happened to be started from.
QString exportStartFolder()
{
    const QString last = sys::IniFile(exportSettingsFile()).readString(QStringLiteral("Export"), QStringLiteral("Folder"));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void keepExportFolder(const QString &file)
{
    sys::IniFile ini(exportSettingsFile());
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Folder"), QFileInfo(file).absolutePath());
    ini.save();
}

} // namespace

bool chooseExportFile(QWidget *parent, QString *path, Format *format)
{
    QFileDialog dialog(parent, QString(), exportStartFolder());
    dialog.selectFile(QStringLiteral("未命名"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    dialog.setProxyModel(new FileDates(&dialog));
    const QStringList filters = exportFilterNames();
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *format = formatOfFilter(int(filters.indexOf(dialog.selectedNameFilter())));
    *path = exportFileName(dialog.selectedFiles().constFirst(), *format);
    keepExportFolder(*path);
    return true;
}

namespace {

// CSV is written as the rows are read, in slices, without holding every cell first: the text
// the grid shows, as the snapshot would hold it, written in UTF-8 straight from the held values.
bool writeCsvFromGrid(const widgets::DataGrid &grid, const QString &path, QString *error)
{
    const QList<int> rows = ExportedRows(grid, RowChoice::TickedWhenAny);
    GridSnapshot frame;
    frame.columns = ExportColumns(grid, rows);
    AppendGridFooter(frame, grid);
    const CsvRows csv(grid, frame.columns);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    // A slice at a time: the buffer keeps its room between slices and never holds the file.
    constexpr size_t Slice = 1 << 16;
    ByteBuffer buffer;
    auto line = [&buffer](qsizetype n, auto field) {
        // field(i) is a QString or a view of the snapshot's texts.
        for (qsizetype i = 0; i < n; ++i) {
            if (i)
                buffer.append(",", 1);
            appendCsvFieldUtf8(buffer, field(i));
        }
        buffer.append("\r\n", 2);
    };
    auto flush = [&] {
        ok = ok && file.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
        buffer.clear();
    };
    // The byte-order mark makes spreadsheet programs read the Chinese texts as UTF-8.
    buffer.append("\xEF\xBB\xBF", 3);
    line(frame.columns.size(), [&](qsizetype i) { return frame.columns[i].title(); });
    for (int r : rows) {
        if (!ok)
            break;
        csv.appendRow(buffer, r);
        if (buffer.size() >= Slice)
            flush();
    }
    if (frame.hasFooter)
        line(frame.columns.size(), [&](qsizetype i) { return frame.text(frame.footer()[i]); });
    flush();
    if (!ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The rows of a list read again from the server, a block at a time, for a writer.
class StreamBlocks : public RowBlocks
{
public:
    StreamBlocks(StreamedRows &rows, const ExportProgress &progress) : m_rows(rows), m_progress(progress) {}
    const QList<Column> &columns() const override { return m_rows.columns(); }
    const GridSnapshot *next() override
    {
        if (!m_stopped.isEmpty())
            return nullptr;
        try {
            if (!m_rows.next(BlockRows, &m_block))
                return nullptr;
        } catch (const db::DbError &e) {
            m_stopped = e.message();
            return nullptr;
        }
        if (m_progress && !m_progress(m_rows.rowsRead())) {
            m_stopped = exportCancelledText();
            return nullptr;
        }
        return &m_block;
    }
    QString stopped() const override { return m_stopped; }
    const GridSnapshot &footer() override
    {
        m_footer.columns = m_rows.columns();
        m_rows.appendFooter(&m_footer);
        return m_footer;
    }

private:
    // Rows a block: the cells of a few thousand rows, whatever the list's length.
    static constexpr int BlockRows = 4096;
    StreamedRows &m_rows;
    const ExportProgress &m_progress;
    GridSnapshot m_block;
    GridSnapshot m_footer;
    QString m_stopped;
};

} // namespace

QString exportCancelledText()
{
    return QStringLiteral("导出已取消");
}

bool exportGridTo(const widgets::DataGrid &grid, Format f, const QString &path, QString *error,
                  const ExportProgress &progress)
{
    if (StreamsRows(grid)) {
        std::unique_ptr<StreamedRows> rows;
        try {
            rows = std::make_unique<StreamedRows>(grid);
        } catch (const db::DbError &) {
            // The server cannot read the list again as it stands: every row is read in first.
        }
        if (rows) {
            StreamBlocks blocks(*rows, progress);
            return writeBlocks(blocks, f, path, error);
        }
    }
    if (db::DataSet *ds = grid.dataSet(); ds && ds->isFetching())
        ds->fetchAll();
    if (f == Format::Csv)
        return writeCsvFromGrid(grid, path, error);
    // A sheet takes numbers and dates as values: their shown texts are not made.
    const SnapshotTexts texts = f == Format::Xlsx ? SnapshotTexts::NotOfValues : SnapshotTexts::Every;
    return writeSnapshot(TakeSnapshot(grid, RowChoice::TickedWhenAny, SnapshotRows::Included, texts), f, path, error);
}

} // namespace gridexport

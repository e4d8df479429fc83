#pragma once
// Writers of a grid snapshot to the five export formats. Each writes the whole file or nothing:
// the content goes to a temporary file beside the target that replaces it only when complete.
#include "platform/export/GridSnapshot.h"
#include <QByteArray>
#include <QString>

namespace gridexport {

enum class Format { Xlsx, Html, Rtf, Txt, Csv };

// The extension of a format, lower case without dot ("xlsx", "htm", "rtf", "txt", "csv").
QString formatExtension(Format f);

// Appends one CSV field (RFC 4180: quoted when it holds a comma, quote or line break, or starts
// or ends with a blank).
void appendCsvField(QString &out, QStringView v);

// Contents of the text formats.
QByteArray toCsv(const GridSnapshot &s);
QByteArray toText(const GridSnapshot &s);
QByteArray toHtml(const GridSnapshot &s);
QByteArray toRtf(const GridSnapshot &s);
// Writes the .xlsx package to path, once, through libxlsxwriter (into a new file beside it that
// replaces it when complete); false with a reason when that fails, and nothing left behind.
bool writeXlsx(const GridSnapshot &s, const QString &path, QString *error);

// Rows a writer takes a block at a time, so that a file of any length is written without every
// row held at once: the columns, the blocks in order, then the footer.
class RowBlocks
{
public:
    virtual ~RowBlocks() = default;
    virtual const QList<Column> &columns() const = 0;
    // The next rows: a snapshot of the columns whose rows are written (its footer is not); null
    // after the last block, or when the rows stopped.
    virtual const GridSnapshot *next() = 0;
    // Why the rows stopped before the last (cancelled, a failed read); empty when all came.
    virtual QString stopped() const { return {}; }
    // After the last block: a snapshot of the columns whose footer, when it has one, is the list's.
    virtual const GridSnapshot &footer() = 0;
};

// Writes the rows to path as writeSnapshot does, a block at a time; false with a reason (the
// rows' when they stopped) and nothing left behind when the file is not complete.
bool writeBlocks(RowBlocks &rows, Format f, const QString &path, QString *error = nullptr);
bool writeXlsxBlocks(RowBlocks &rows, const QString &path, QString *error);

// Writes the snapshot to path; false with a reason when the file cannot be written (a folder
// that does not exist, a file another program holds). Nothing is left behind on failure.
bool writeSnapshot(const GridSnapshot &s, Format f, const QString &path, QString *error = nullptr);

} // namespace gridexport

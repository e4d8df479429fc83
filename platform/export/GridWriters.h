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

// Writes the snapshot to path; false with a reason when the file cannot be written (a folder
// that does not exist, a file another program holds). Nothing is left behind on failure.
bool writeSnapshot(const GridSnapshot &s, Format f, const QString &path, QString *error = nullptr);

} // namespace gridexport

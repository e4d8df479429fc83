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
void appendCsvField(QString &out, const QString &v);

// Contents of the text formats.
QByteArray toCsv(const GridSnapshot &s);
QByteArray toText(const GridSnapshot &s);
QByteArray toHtml(const GridSnapshot &s);
QByteArray toRtf(const GridSnapshot &s);
// The .xlsx package; false with a reason when libxlsxwriter fails.
bool toXlsx(const GridSnapshot &s, QByteArray *out, QString *error);

// Writes the snapshot to path; false with a reason when the file cannot be written (a folder
// that does not exist, a file another program holds). Nothing is left behind on failure.
bool writeSnapshot(const GridSnapshot &s, Format f, const QString &path, QString *error = nullptr);

} // namespace gridexport

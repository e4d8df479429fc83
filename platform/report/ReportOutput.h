#pragma once
// Back-ends of a prepared report: painting (preview and printer), PDF, PNG per page, RTF, CSV,
// .xlsx, and the prepared report's own file.
#include "platform/report/Report.h"
#include <QStringList>

class QPainter;
class QPrinter;

namespace rpt {

// Paints one page with its top-left corner at the painter's origin, pxPerMm device pixels per mm.
// Texts containing highlight are drawn on a yellow ground (the preview's find).
void paintPage(QPainter &p, const RenderPage &page, double pxPerMm, const QString &highlight = {});

// Whether a text object's text shows whole in its box at its font, as painted: its wrapped lines
// (at word boundaries, inside a word only where the word is wider than the box) within the box's
// height.
bool textFits(const RenderObject &o);
// The lines a text object's text wraps to in its box's width.
int textLines(const RenderObject &o);
// The width in mm a text object's text needs on one line, its box's padding included.
double textWidthNeeded(const RenderObject &o);
// The height in mm a text object's text needs in its box's width (0 for no text).
double textHeightNeeded(const RenderObject &o);

bool exportPdf(const PreparedReport &r, const QString &path, QString *error = nullptr);
// One PNG per page: "<path without .png>_<n>.png"; a one-page report writes path itself.
bool exportImages(const PreparedReport &r, const QString &path, int dpi = 150, QStringList *written = nullptr,
                  QString *error = nullptr);
bool exportRtf(const PreparedReport &r, const QString &path, QString *error = nullptr);
// Texts row by row (objects at the same height), cells separated by the delimiter.
bool exportCsv(const PreparedReport &r, const QString &path, QChar delimiter = QLatin1Char(';'),
               QString *error = nullptr);
// The texts row by row into a spreadsheet (.xlsx), one text a cell; printed figures are numbers.
bool exportXlsx(const PreparedReport &r, const QString &path, QString *error = nullptr);
// A prepared report saved whole (pages and objects, pictures included) to be shown again later
// by the preview's 打开 without the data it was made from.
inline constexpr const char *PreparedSuffix = "rpp";
bool savePrepared(const PreparedReport &r, const QString &path, QString *error = nullptr);
// Reads a saved prepared report; false with the reason (not such a file, cut short) and r untouched.
bool loadPrepared(const QString &path, PreparedReport *r, QString *error = nullptr);
// Export by the file's extension: .pdf, .png, .rtf, .csv, .xlsx, .rpp (the prepared report).
bool exportByExtension(const PreparedReport &r, const QString &path, QString *error = nullptr);

// Prints every page on the printer (its page size follows each page). The caller raises the
// report's print event when this succeeds.
bool printPages(const PreparedReport &r, QPrinter &printer, QString *error = nullptr);

} // namespace rpt

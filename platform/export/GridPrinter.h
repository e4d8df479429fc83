#pragma once
// Prints a grid: the page header's centre lines and its left lines, the column titles repeated on every page, the
// rows, the footer row after the last row, and the page footer's left and right texts. The grid
// is scaled down to the page width when it is wider than the page.
#include "platform/export/GridSnapshot.h"
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace widgets {
class DataGrid;
}

namespace gridexport {

struct PrintSetup
{
    QStringList headerLines;      // centred; the first line is the title
    QStringList headerLeftLines;  // at the left of the page header, from its top; empty ones keep room
    QString footerLeft;       // e.g. the company and the print date
    QString footerRight;      // "%1" becomes the page number, "%2" the page count
    bool fitToPageWidth = true;
    qreal marginMm = 10;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

class GridPrinter
{
public:
    GridPrinter(GridSnapshot snapshot, PrintSetup setup);
    // The grid's rows as print() needs them: a list that does not hold them all (StreamsRows)
    // has them read again for every print, page by page, never all at once; any other grid is
    // taken whole (after reading every row).
    static GridPrinter ofGrid(const widgets::DataGrid &grid, PrintSetup setup);
    // Whether the rows are read again page by page as print() paints.
    bool streamsRows() const { return m_grid != nullptr; }

    // The rows held: every row, or those of the page painted last when the rows are streamed.
    const GridSnapshot &snapshot() const { return m_s; }
    const PrintSetup &setup() const { return m_setup; }

    // Lays the rows out on pages of the given paint size (in 96-dpi pixels); called by print().
    void layout(const QSizeF &pageSize);
    qreal scale() const { return m_scale; }        // 1, or less when fitted to the page width
    int rowsPerPage() const { return m_rowsPerPage; }
    int pageCount() const { return m_pages; }

    // Paints one page of the layout on a painter whose unit is a 96-dpi pixel; print() calls it for
    // every page, checks call it on a painter that records what is drawn.
    void paintPage(QPainter &p, int page, const QSizeF &pageSize);
    // Lays out and paints every page on a painter whose unit is a 96-dpi pixel, newPage called
    // between pages; false when the rows could not be read. print() calls it.
    bool paintAll(QPainter &p, const QSizeF &size, const std::function<void()> &newPage);
    // Paints every page on the printer (its page layout taken from the setup); false when the
    // printer cannot be painted on.
    bool print(QPrinter *printer);
    // Writes a PDF file; false with a reason.
    bool printToPdf(const QString &path, QString *error = nullptr);

private:
    qreal headerHeight() const;
    qreal footerHeight() const;
    qreal titleHeight() const;
    qreal paintTitles(QPainter &p, qreal y);
    void paintRow(QPainter &p, const Cell *cells, qreal y, bool bold);
    bool paintStreamed(QPainter &p, const QSizeF &size, const std::function<void()> &newPage);

    GridSnapshot m_s;
    int m_firstRow = 0;                        // the list's row that m_s's first row is
    const widgets::DataGrid *m_grid = nullptr; // streamed: the grid whose list is read again
    qint64 m_listRows = 0;                     // streamed: the rows the server counted
    bool m_footerExpected = false;             // streamed: the grid shows a footer
    PrintSetup m_setup;
    qreal m_scale = 1;
    int m_rowsPerPage = 1;
    int m_pages = 1;
    bool m_footerOwnPage = false;
};

// The print preview of a grid, from which the user prints; it keeps its own printer and copy of
// the rows. Show it modally.
class GridPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    GridPreviewDialog(GridPrinter gridPrinter, QWidget *parent = nullptr);
    GridPrinter &gridPrinter() { return m_gp; }

private:
    GridPrinter m_gp;
};

} // namespace gridexport

/*
 * Turns a grid's rows into pages, either from a snapshot held whole or from a list read again from
 * the server while it prints. ofGrid() picks the way, falling back to the held one when the rows
 * cannot be counted or read again. print() prepares the printer and gives paintAll() a painter;
 * layout() then fixes the scale, rows per page and page count that paintPage() relies on, so it
 * must run first. While streaming, m_s holds one page at a time and m_firstRow tells where in the
 * list that page begins.
 */
#include "platform/export/GridPrinter.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/ListRowStream.h"
#include "platform/data/Query.h"
#include "platform/export/GridStream.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>

namespace gridexport {

namespace {

constexpr qreal ScreenDpi = 96;
constexpr qreal RowHeight = 20;   // grid pixels
constexpr qreal TitleLevel = 22;  // one title row
constexpr qreal CellPad = 3;

QFont bodyFont()
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // A size in pixels, since the painter is already scaled to the device: a size in points would
    // be scaled by the printer's resolution a second time.
    f.setPixelSize(12);
    return f;
}

QFont titleFont(bool first)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(first ? 20 : 14);
    f.setBold(first);
    return f;
}

// Every row of the grid, read in first, as a snapshot.
GridPrinter heldPrinter(const widgets::DataGrid &grid, PrintSetup setup)
{
    if (db::DataSet *ds = grid.dataSet(); ds && ds->isFetching())
        ds->fetchAll();
    // Ticks do not narrow a print: RowChoice::All takes every row.
    return GridPrinter(TakeSnapshot(grid, RowChoice::All), std::move(setup));
}

// One line of the page header's left area.
qreal leftLineHeight()
{
    return QFontMetricsF(bodyFont()).height() + 4;
}

} // namespace

GridPrinter::GridPrinter(GridSnapshot snapshot, PrintSetup setup) : m_s(std::move(snapshot)), m_setup(std::move(setup)) {}

GridPrinter GridPrinter::ofGrid(const widgets::DataGrid &grid, PrintSetup setup)
{
    if (StreamsRows(grid, RowChoice::All)) {
        const auto *list = qobject_cast<const db::Query *>(grid.dataSet());
        // The page count needs the rows in all before the first page.
        const qint64 rows = db::ListRowStream::countRows(*list);
        // A negative count leads to the held way at the end; setup has not been moved from at that
        // point.
        if (rows >= 0) {
            GridPrinter gp(GridSnapshot(), std::move(setup));
            try {
                // The columns alone (the units decided on the server); the rows come as printed.
                gp.m_s.columns = StreamedRows(grid).columns();
            } catch (const db::DbError &) {
                // setup was moved into gp above, so it has to be taken from there.
                return heldPrinter(grid, gp.m_setup);
            }
            // Only a pointer is kept, so the grid must outlive this printer and its copies:
            // printing reads the list through it again.
            gp.m_grid = &grid;
            gp.m_listRows = rows;
            bool footer = false;
            // A unit column carries the gridColumn of its quantity, whose footer is not its own,
            // so it is passed over. The result only serves layout()'s estimate; paintStreamed()
            // settles the footer once the rows are read.
            for (const Column &c : std::as_const(gp.m_s.columns))
                footer = footer || (c.unitField.isEmpty() && grid.column(c.gridColumn)->footerKind() != widgets::FooterKind::None);
            gp.m_footerExpected = grid.footerVisible() && footer;
            return gp;
        }
    }
    return heldPrinter(grid, std::move(setup));
}

// Centre and left lines stand side by side, so the taller block decides. The 4 added per line must
// match the step in paintPage(), or the grid would overlap the header.
qreal GridPrinter::headerHeight() const
{
    qreal centre = 0;
    for (int i = 0; i < m_setup.headerLines.size(); ++i)
        centre += QFontMetricsF(titleFont(i == 0)).height() + 4;
    const qreal h = qMax(centre, m_setup.headerLeftLines.size() * leftLineHeight());
    return h > 0 ? h + 6 : 0;
}

qreal GridPrinter::footerHeight() const
{
    return m_setup.footerLeft.isEmpty() && m_setup.footerRight.isEmpty() ? 0 : QFontMetricsF(bodyFont()).height() + 8;
}

qreal GridPrinter::titleHeight() const
{
    return TitleLevel * (m_s.twoLevel() ? 2 : 1);
}

// Works in two units: page header and footer keep their size, while the grid is scaled. Columns
// 1000 wide on a page 700 wide give a scale of 0.7; a height of 1000 without header and footer is
// then 1000 / 0.7 = 1428 grid pixels, less 22 for one title row, which holds 70 rows of 20.
void GridPrinter::layout(const QSizeF &pageSize)
{
    qreal total = 0;
    for (const Column &c : m_s.columns)
        total += qMax(1, c.width);
    m_scale = 1;
    if (m_setup.fitToPageWidth && total > pageSize.width())
        m_scale = pageSize.width() / total;
    const qreal body = (pageSize.height() - headerHeight() - footerHeight()) / m_scale - titleHeight();
    m_rowsPerPage = qMax(1, int(std::floor(body / RowHeight)));
    const qint64 rows = m_grid ? m_listRows : m_s.rowCount;
    // Rounds up, and an empty list still gets one page for its titles. With 70 rows a page, 140
    // rows make 2 pages, and a footer row then adds a third.
    m_pages = int(qMax<qint64>(1, (rows + m_rowsPerPage - 1) / m_rowsPerPage));
    // The footer row follows the last row; when the last page is full it gets a page of its own.
    m_footerOwnPage = (m_grid ? m_footerExpected : m_s.hasFooter) && rows > 0 && rows % m_rowsPerPage == 0;
    if (m_footerOwnPage)
        ++m_pages;
}

qreal GridPrinter::paintTitles(QPainter &p, qreal y)
{
    QFont f = bodyFont();
    f.setBold(true);
    p.setFont(f);
    auto box = [&](const QRectF &r, const QString &text) {
        p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(r);
        p.drawText(r.adjusted(CellPad, 0, -CellPad, 0), Qt::AlignCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, int(r.width() - 2 * CellPad)));
    };
    QList<qreal> left;
    qreal x = 0;
    for (const Column &c : m_s.columns) {
        left << x;
        x += qMax(1, c.width);
    }
    // One edge more than there are columns, so that left[i + 1] is also the right edge of the last
    // column or run.
    left << x;
    if (!m_s.twoLevel()) {
        for (int i = 0; i < m_s.columns.size(); ++i)
            box(QRectF(left[i], y, left[i + 1] - left[i], TitleLevel), m_s.columns[i].lower);
        return y + TitleLevel;
    }
    for (const auto &run : m_s.upperRuns()) {
        const Column &first = m_s.columns[run.first];
        const qreal l = left[run.first], r = left[run.first + run.second];
        // A column without an upper title is a run of its own, and its box takes the height of
        // both levels.
        if (first.upper.isEmpty()) {
            box(QRectF(l, y, r - l, 2 * TitleLevel), first.lower);
            continue;
        }
        box(QRectF(l, y, r - l, TitleLevel), first.upper);
        for (int i = run.first; i < run.first + run.second; ++i)
            box(QRectF(left[i], y + TitleLevel, left[i + 1] - left[i], TitleLevel), m_s.columns[i].lower);
    }
    return y + 2 * TitleLevel;
}

void GridPrinter::paintRow(QPainter &p, const Cell *cells, qreal y, bool bold)
{
    QFont f = bodyFont();
    f.setBold(bold);
    p.setFont(f);
    qreal x = 0;
    for (int i = 0; i < m_s.columns.size(); ++i) {
        const Column &c = m_s.columns[i];
        const QRectF r(x, y, qMax(1, c.width), RowHeight);
        p.drawRect(r);
        QString text = m_s.text(cells[i]).toString();
        // A line break would push part of the text out of the fixed row height.
        text.replace(u'\n', u' ');
        p.drawText(r.adjusted(CellPad, 0, -CellPad, 0), int(c.alignment | Qt::AlignVCenter),
                   p.fontMetrics().elidedText(text, Qt::ElideRight, int(r.width() - 2 * CellPad)));
        x += r.width();
    }
}

void GridPrinter::paintPage(QPainter &p, int page, const QSizeF &size)
{
    p.save();
    p.setPen(Qt::black);
    qreal y = 0;
    for (int i = 0; i < m_setup.headerLines.size(); ++i) {
        p.setFont(titleFont(i == 0));
        const qreal h = QFontMetricsF(p.font()).height() + 4;
        p.drawText(QRectF(0, y, size.width(), h), Qt::AlignCenter, m_setup.headerLines[i]);
        y += h;
    }
    p.setFont(bodyFont());
    for (int i = 0; i < m_setup.headerLeftLines.size(); ++i)
        p.drawText(QRectF(0, i * leftLineHeight(), size.width(), leftLineHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_setup.headerLeftLines[i]);
    y = headerHeight();

    p.save();
    p.translate(0, y);
    p.scale(m_scale, m_scale);
    // Width 0 is a cosmetic pen: lines stay one device pixel wide whatever the scale.
    p.setPen(QPen(Qt::black, 0));
    qreal ry = paintTitles(p, 0);
    const int first = page * m_rowsPerPage;
    // first and last are rows of the whole list, while m_s may begin at m_firstRow; the difference
    // is the row within m_s.
    const int last = qMin(m_firstRow + m_s.rowCount, first + m_rowsPerPage);
    for (int r = qMax(first, m_firstRow); r < last; ++r, ry += RowHeight)
        paintRow(p, m_s.row(r - m_firstRow), ry, false);
    // Relies on m_pages being final by the time the last page is painted.
    if (m_s.hasFooter && page == m_pages - 1)
        paintRow(p, m_s.footer(), ry, true);
    p.restore();

    if (footerHeight() > 0) {
        p.setFont(bodyFont());
        const QRectF r(0, size.height() - footerHeight(), size.width(), footerHeight());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawText(r.adjusted(0, 4, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_setup.footerLeft);
        QString right = m_setup.footerRight;
        // arg() fills the lowest numbered marker left, so the page number must go in before the
        // count: "%1/%2" on the first of 3 pages becomes "1/3". The checks keep arg() away from a
        // text without the marker.
        if (right.contains(QLatin1String("%1")))
            right = right.arg(page + 1);
        if (right.contains(QLatin1String("%2")))
            right = right.arg(m_pages);
        p.drawText(r.adjusted(0, 4, 0, 0), Qt::AlignRight | Qt::AlignVCenter, right);
    }
    p.restore();
}

bool GridPrinter::print(QPrinter *printer)
{
    // Orientation and margins are set before the painter begins and before the paint area is
    // measured.
    printer->setPageOrientation(m_setup.orientation);
    printer->setPageMargins(QMarginsF(m_setup.marginMm, m_setup.marginMm, m_setup.marginMm, m_setup.marginMm),
                            QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(printer))
        return false;
    // Everything is laid out in screen pixels and scaled to the printer's resolution.
    const qreal device = printer->resolution() / ScreenDpi;
    const QRectF paint = printer->pageLayout().paintRectPixels(printer->resolution());
    // The size inside the margins in 96-dpi pixels: A4 upright with 10 mm margins leaves 190 mm,
    // about 718, at any resolution.
    const QSizeF size(paint.width() / device, paint.height() / device);
    p.scale(device, device);
    const bool painted = paintAll(p, size, [printer] { printer->newPage(); });
    // end() comes first so that the painter is ended even when painting failed.
    return p.end() && painted;
}

bool GridPrinter::paintAll(QPainter &p, const QSizeF &size, const std::function<void()> &newPage)
{
    if (m_grid)
        return paintStreamed(p, size, newPage);
    layout(size);
    for (int page = 0; page < m_pages; ++page) {
        // The painter already stands on its first page; a call before it would leave a blank one.
        if (page > 0)
            newPage();
        paintPage(p, page, size);
    }
    return true;
}

bool GridPrinter::paintStreamed(QPainter &p, const QSizeF &size, const std::function<void()> &newPage)
{
    layout(size);
    // A page's rows at a time, one page read ahead to know the last, which gets the footer.
    std::unique_ptr<StreamedRows> rows;
    GridSnapshot page, ahead;
    // m_s is replaced by this page below, and the titles and widths come from its columns.
    page.columns = m_s.columns;
    try {
        rows = std::make_unique<StreamedRows>(*m_grid);
        const bool have = rows->next(m_rowsPerPage, &page);
        for (int n = 0;; ++n) {
            // An empty list skips this read and goes through the loop once, giving a page of
            // titles and any footer.
            const bool more = have && rows->next(m_rowsPerPage, &ahead);
            if (!more) {
                rows->appendFooter(&page);
                // The pages as the rows turned out (the count was taken before they were read).
                const qint64 all = rows->rowsRead();
                // Without all > 0 an empty list would count as a full page, since 0 %
                // m_rowsPerPage is 0.
                m_footerOwnPage = page.hasFooter && all > 0 && all % m_rowsPerPage == 0;
                m_pages = n + 1 + (m_footerOwnPage ? 1 : 0);
            }
            m_s = std::move(page);
            m_firstRow = n * m_rowsPerPage;
            if (n > 0)
                newPage();
            paintPage(p, n, size);
            if (!more) {
                if (m_footerOwnPage) {
                    newPage();
                    // m_s still holds page n, so no row falls on this page and only the footer is
                    // drawn. With 140 rows, 70 a page, page 2 starts at row 140, where the held
                    // rows 70 to 139 have ended.
                    paintPage(p, n + 1, size);
                }
                break;
            }
            page = std::move(ahead);
            ahead = GridSnapshot();
        }
    } catch (const db::DbError &e) {
        qWarning("printing the list stopped: %s", qPrintable(e.message()));
        return false;
    }
    // Only the columns are kept between prints.
    const QList<Column> columns = m_s.columns;
    // The next layout() needs the column widths, hence the copy made before m_s is emptied.
    m_s = GridSnapshot();
    m_s.columns = columns;
    m_firstRow = 0;
    return true;
}

bool GridPrinter::printToPdf(const QString &path, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer can end in an error although painting went through, so its state is checked too.
    if (!print(&printer) || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

GridPreviewDialog::GridPreviewDialog(GridPrinter gridPrinter, QWidget *parent)
    : QPrintPreviewDialog(parent), m_gp(std::move(gridPrinter))
{
    printer()->setPageSize(QPageSize(QPageSize::A4));
    setWindowTitle(m_gp.setup().headerLines.value(0));
    // The preview asks for painting again whenever it is rebuilt, for instance after a change of
    // page setup, and a streamed list is then read from the server anew.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *pr) { m_gp.print(pr); });
}

} // namespace gridexport

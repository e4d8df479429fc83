/*
 * Works out and paints the line of sums, row counts and fixed texts below the grid. Changes mark
 * the kept values as stale, and the next call of value() runs a full pass in recalc. If that pass
 * kept each row's part of the sums, rowChanged, rowInserted and rowRemoved adjust the values by
 * one row; otherwise they call recount, which asks the next pass to keep the parts. These three
 * must be called after the model has taken the change, since canFollow compares row counts. While
 * rows are still being fetched, the totals given to setTotals are shown instead.
 */
#include "platform/widgets/GridFooter.h"
#include "platform/data/PlainNumber.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QPainter>

namespace widgets {

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setAutoFillBackground(false);
    // The paint fills the whole footer: nothing beneath it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridFooter::invalidate()
{
    // New rows: their per-row parts are kept again only once a single-row change asks for them.
    m_wantParts = false;
    m_dirty = true;
    update();
}

void GridFooter::recount()
{
    // A single row changed that the kept values cannot follow: the next pass keeps the per-row
    // parts, so the changes after it move the sums by their rows alone.
    m_wantParts = true;
    m_dirty = true;
    update();
}

// Takes the totals to show while the rows are still coming. A negative row count means that none
// are known, and valueWhileFetching then leaves sums and counts blank.
void GridFooter::setTotals(int rows, const QHash<QString, double> &sumsByField)
{
    m_totalRows = rows;
    m_totalSums.clear();
    // Names are kept in lower case, as valueWhileFetching looks them up, so the letter case of a
    // field name does not matter.
    for (auto it = sumsByField.begin(); it != sumsByField.end(); ++it)
        m_totalSums.insert(it.key().toLower(), it.value());
    invalidate();
}

// Answers from the totals alone, without reading a row. An invalid result is shown as blank, so a
// sum that is missing from the totals does not look like a zero.
QVariant GridFooter::valueWhileFetching(int column) const
{
    const GridColumn *col = m_grid->column(column);
    if (!col)
        return {};
    switch (col->footerKind()) {
    case FooterKind::Sum: {
        // The server's total cannot tell whether the rows share a unit.
        if (!col->footerUnitField().isEmpty())
            return {};
        const auto it = m_totalSums.constFind(col->fieldName().toLower());
        return m_totalRows >= 0 && it != m_totalSums.cend() ? QVariant(*it) : QVariant();
    }
    case FooterKind::Count:
        return m_totalRows >= 0 ? QVariant(m_totalRows) : QVariant();
    case FooterKind::Text:
        return col->footerText();
    case FooterKind::None:
        break;
    }
    return {};
}

QSize GridFooter::sizeHint() const
{
    return QSize(100, m_grid->rowHeight() + 2);
}

// One row's part of a column's sum. Null values and columns without a field give 0, so a row can
// be added or replaced in a sum without a special case.
double GridFooter::summand(int row, int column) const
{
    const int fi = m_grid->model()->fieldIndexOf(column);
    if (fi < 0)
        return 0;
    const QVariant v = m_grid->dataSet()->valueAt(row, fi);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

// The full pass over the rows. It is const because what it fills is a cache behind value().
void GridFooter::recalc() const
{
    const db::DataSet *ds = m_grid->dataSet();
    const int cols = m_grid->columnCount();
    // The parts of this pass are stored in the present row order, so an earlier reordering no
    // longer matters.
    m_reordered = false;
    m_values.assign(size_t(cols), QVariant());
    // The summands' vectors keep their room from the last pass: over a million rows, fresh
    // memory for every pass costs more than the sum. A list shown and never edited needs only the
    // sums: writing a part per row would cost as much again as the sum.
    m_summands.resize(size_t(cols));
    const bool parts = m_wantParts;
    const int rows = ds && ds->isActive() ? ds->recordCount() : 0;
    for (int c = 0; c < cols; ++c) {
        const GridColumn *col = m_grid->column(c);
        switch (col->footerKind()) {
        case FooterKind::Sum: {
            std::vector<double> &part = m_summands[size_t(c)];
            const int fi = m_grid->model()->fieldIndexOf(c);
            if (fi >= 0 && rows > 0) {
                // When the rows differ in unit, the value stays invalid and the footer blank, as 3
                // kg and 2 boxes have no common sum. The parts are not filled in that case;
                // canFollow turns down any grid with such a unit field, so they are not read.
                m_values[size_t(c)] = mixedUnits(c) ? QVariant() : QVariant(ds->numbersAt(fi, parts ? &part : nullptr));
            } else {
                // Without a field or rows the sum is 0. If parts are wanted, each row still gets a
                // zero, so that the parts can be reached by row number.
                part.assign(size_t(parts ? rows : 0), 0.0);
                m_values[size_t(c)] = 0.0;
            }
            // Clearing empties the vector but keeps its memory for a later pass.
            if (!parts)
                part.clear();
            break;
        }
        case FooterKind::Count:
            m_summands[size_t(c)].clear();
            m_values[size_t(c)] = rows;
            break;
        case FooterKind::Text:
            m_summands[size_t(c)].clear();
            m_values[size_t(c)] = col->footerText();
            break;
        case FooterKind::None:
            m_summands[size_t(c)].clear();
            break;
        }
    }
    // The row count and whether parts were kept belong to this pass; canFollow checks both before
    // a single row is applied.
    m_rows = rows;
    m_partsHeld = parts;
    m_dirty = false;
}

// Tells whether the kept values can take a change of one row. The count before the change must
// equal the count of the last pass: with 10 rows counted and one inserted, the caller passes 11 -
// 1 = 10 and the values can follow. Had two rows come in, 12 - 1 = 11 would not match, and a full
// pass is needed.
bool GridFooter::canFollow(int rowsBefore) const
{
    const db::DataSet *ds = m_grid->dataSet();
    if (m_dirty || m_reordered || !m_partsHeld || !ds || ds->controlsDisabled() || m_rows != rowsBefore
        || int(m_values.size()) != m_grid->columnCount())
        return false;
    // A row's unit may change with its quantity: a sum kept per unit is worked out afresh.
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const GridColumn *col = m_grid->column(c);
        if (col->footerKind() == FooterKind::Sum && !col->footerUnitField().isEmpty())
            return false;
    }
    return true;
}

// True as soon as two rows with a quantity name different units, leaving letter case and outer
// blanks aside. The rows 5 kg, 0 pcs and 2 KG are not mixed, because the zero row is passed over.
// A column without a unit field, or with one the dataset does not have, is never mixed.
bool GridFooter::mixedUnits(int column) const
{
    const GridColumn *col = m_grid->column(column);
    const db::DataSet *ds = m_grid->dataSet();
    if (!col || !ds || col->footerUnitField().isEmpty())
        return false;
    const int ui = ds->fieldIndex(col->footerUnitField());
    if (ui < 0)
        return false;
    const int fi = m_grid->model()->fieldIndexOf(column);
    // Rows without a quantity add nothing, whatever unit they name.
    bool first = true;
    QString unit;
    for (int row = 0, rows = ds->recordCount(); row < rows; ++row) {
        if (fi >= 0) {
            const QVariant v = ds->valueAt(row, fi);
            if (v.isNull() || v.toDouble() == 0)
                continue;
        }
        const QString u = ds->valueAt(row, ui).toString().trimmed();
        // A flag marks the first unit, since an empty unit is a unit too: a row with "kg" and a
        // row with none are mixed.
        if (first) {
            unit = u;
            first = false;
        } else if (u.compare(unit, Qt::CaseInsensitive) != 0) {
            return true;
        }
    }
    return false;
}

// The parts are held by row number, so after a sort they no longer belong to their rows. The mark
// makes the next single-row change ask for a full pass.
void GridFooter::rowsReordered()
{
    // The sums and counts stand as shown: nothing to paint again.
    m_reordered = true;
}

void GridFooter::rowChanged(int row)
{
    // The row count is the same before and after a change within a row, so it is passed as it
    // stands.
    if (!canFollow(m_grid->model()->rowCount()) || row < 0 || row >= m_rows)
        return recount();
    for (size_t c = 0; c < m_values.size(); ++c) {
        if (m_grid->column(int(c))->footerKind() != FooterKind::Sum)
            continue;
        // A reference into the parts, so that the new figure is stored there for the next change.
        double &was = m_summands[c][size_t(row)];
        const double now = summand(row, int(c));
        // An equal figure leaves the sum untouched. Otherwise the old part goes out and the new
        // one comes in: 100 with a part changed from 30 to 45 becomes 100 - 30 + 45 = 115.
        if (now != was) {
            m_values[c] = m_values[c].toDouble() - was + now;
            was = now;
        }
    }
    update();
}

void GridFooter::rowInserted(int row)
{
    // The row may equal the old count, which is a row added at the end.
    if (!canFollow(m_grid->model()->rowCount() - 1) || row < 0 || row > m_rows)
        return recount();
    // Raised before the loop, because the count columns take their value from it.
    ++m_rows;
    for (size_t c = 0; c < m_values.size(); ++c) {
        switch (m_grid->column(int(c))->footerKind()) {
        case FooterKind::Sum: {
            const double now = summand(row, int(c));
            // The part goes in at the row's own place, so the parts of the rows after it move
            // along with them.
            m_summands[c].insert(m_summands[c].begin() + row, now);
            m_values[c] = m_values[c].toDouble() + now;
            break;
        }
        case FooterKind::Count:
            m_values[c] = m_rows;
            break;
        default:
            break;
        }
    }
    update();
}

// The model has already lost the row, so its figure can come only from the kept parts: a sum of
// 115 with a part of 45 goes to 70. The part is then erased, which keeps the later parts in step
// with their rows.
void GridFooter::rowRemoved(int row)
{
    if (!canFollow(m_grid->model()->rowCount() + 1) || row < 0 || row >= m_rows)
        return recount();
    --m_rows;
    for (size_t c = 0; c < m_values.size(); ++c) {
        switch (m_grid->column(int(c))->footerKind()) {
        case FooterKind::Sum:
            m_values[c] = m_values[c].toDouble() - m_summands[c][size_t(row)];
            m_summands[c].erase(m_summands[c].begin() + row);
            break;
        case FooterKind::Count:
            m_values[c] = m_rows;
            break;
        default:
            break;
        }
    }
    update();
}

QVariant GridFooter::value(int column) const
{
    // While controls are disabled the dataset changes without telling anyone: read afresh.
    const db::DataSet *ds = m_grid->dataSet();
    // Rows still coming: the server's totals, never a sum of part of the rows.
    if (ds && ds->isActive() && ds->isFetching()) {
        // Values stay marked as stale while rows arrive, so the first call after the fetch counts
        // them all.
        m_dirty = true;
        return valueWhileFetching(column);
    }
    // A changed number of columns also calls for a full pass, as the values are held by column
    // number.
    if (m_dirty || (ds && ds->controlsDisabled()) || int(m_values.size()) != m_grid->columnCount())
        recalc();
    return column >= 0 && column < int(m_values.size()) ? m_values[size_t(column)] : QVariant();
}

QString GridFooter::displayText(int column) const
{
    const GridColumn *col = m_grid->column(column);
    return col ? textOf(*col, value(column)) : QString();
}

// Turns a value into the text shown. A sum uses the footer's own format, then the column's number
// format, and without either is written as a plain number.
QString GridFooter::textOf(const GridColumn &col, const QVariant &v)
{
    // An invalid sum or count gives blank text rather than 0.
    if (!v.isValid() && col.footerKind() != FooterKind::Text)
        return {};
    switch (col.footerKind()) {
    case FooterKind::Sum: {
        QString fmt = col.footerFormat();
        if (fmt.isEmpty()) {
            // A column that belongs to no grid has no field to take a format from.
            const DataGrid *g = col.grid();
            fmt = col.numberFormatFor(g ? g->model()->fieldOf(g->columnIndex(&col)) : nullptr);
        }
        if (fmt.isEmpty())
            return db::PlainNumberText(v.toDouble());
        return db::Field::formatNumber(v.toDouble(), fmt);
    }
    case FooterKind::Count:
        return QString::number(v.toInt());
    case FooterKind::Text:
        return v.toString();
    case FooterKind::None:
        break;
    }
    return {};
}

// Paints the footer cells below the frozen view and the main view in turn, lined up with the
// columns of each.
void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GridStyle &s = m_grid->gridStyle();
    p.fillRect(rect(), s.footerColor);
    const int h = height();
    const DataGridModel *model = m_grid->model();
    for (GridView *view : {m_grid->frozenView(), m_grid->view()}) {
        if (!view->isVisible())
            continue;
        QWidget *vp = view->viewport();
        // The left edge of the view's cells in the footer's own coordinates: a viewport at 40 in
        // the grid, with the footer at 1, gives 39.
        const int vx = vp->mapTo(m_grid, QPoint(0, 0)).x() - x();
        // The indicator's part of the footer.
        if (!view->verticalHeader()->isHidden()) {
            const int ix = view->verticalHeader()->mapTo(m_grid, QPoint(0, 0)).x() - x();
            const QRect ir(ix, 0, view->verticalHeader()->width(), h);
            p.fillRect(ir, s.indicatorColor);
            p.setPen(s.lineColor);
            p.drawLine(ir.topRight(), ir.bottomRight());
        }
        p.save();
        // Without the clip, a column scrolled partly out of its view would be painted over the
        // indicator or the other view's footer.
        p.setClipRect(QRect(vx, 0, vp->width(), h));
        QHeaderView *hh = view->horizontalHeader();
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            GridColumn *col = m_grid->column(c);
            // The section position follows the scrolling and may be negative: with the view at 40,
            // a position of -30 and a width of 80, the cell runs from 10 to 89 and shows from 40
            // on.
            const QRect r(vx + hh->sectionViewportPosition(c), 0, hh->sectionSize(c), h);
            if (r.right() < vx || r.left() > vx + vp->width())
                continue;
            DataGrid::FooterPaint fp;
            fp.painter = &p;
            fp.rect = r;
            fp.column = c;
            fp.gridColumn = col;
            fp.value = col->footerKind() == FooterKind::None ? QVariant() : value(c);
            fp.text = displayText(c);
            // The column's own footer colour comes first, then the colour for sums, then that of
            // the footer.
            fp.background = col->footerColor().isValid() ? col->footerColor()
                            : col->footerKind() == FooterKind::Sum ? s.sumFooterColor
                                                                   : s.footerColor;
            fp.foreground = col->footerFontColor().isValid() ? col->footerFontColor() : s.textColor;
            // As with the cells, this reads the details when it runs and refers to local
            // variables, so it is good only during this paint.
            fp.drawDefault = [&fp, col, model, &s] {
                QPainter *pp = fp.painter;
                pp->fillRect(fp.rect, fp.background);
                pp->setPen(s.lineColor);
                pp->drawLine(fp.rect.topRight(), fp.rect.bottomRight());
                if (fp.text.isEmpty())
                    return;
                Qt::Alignment a = col->footerAlignment();
                // Without a horizontal alignment of its own, a sum or count goes to the right and
                // a text follows its column.
                if (!(a & Qt::AlignHorizontal_Mask)) {
                    const bool number = col->footerKind() == FooterKind::Sum || col->footerKind() == FooterKind::Count;
                    a |= number ? Qt::AlignRight
                                : (col->effectiveAlignment(model->fieldOf(fp.column)) & Qt::AlignHorizontal_Mask);
                }
                a |= Qt::AlignVCenter;
                pp->setPen(fp.foreground);
                // The same margins as the cells' text, so that right-aligned sums stand under
                // their figures.
                const QRect tr = fp.rect.adjusted(2, 0, -3, 0);
                pp->drawText(tr, int(a), pp->fontMetrics().elidedText(fp.text, Qt::ElideRight, tr.width()));
            };
            if (m_grid->footerDrawHook())
                m_grid->footerDrawHook()(fp);
            else
                fp.drawDefault();
        }
        p.restore();
    }
    p.setPen(s.lineColor);
    // Drawn last, over the cells' backgrounds, so the top line runs unbroken across the footer.
    p.drawLine(0, 0, width(), 0);
}

} // namespace widgets

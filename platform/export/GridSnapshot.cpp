#include "platform/export/GridSnapshot.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"

namespace gridexport {

bool GridSnapshot::twoLevel() const
{
    for (const Column &c : columns)
        if (!c.upper.isEmpty())
            return true;
    return false;
}

QList<QPair<int, int>> GridSnapshot::upperRuns() const
{
    QList<QPair<int, int>> runs;
    for (int i = 0; i < columns.size(); ++i) {
        if (!runs.isEmpty() && !columns[i].upper.isEmpty() && columns[runs.last().first].upper == columns[i].upper)
            ++runs.last().second;
        else
            runs.append({i, 1});
    }
    return runs;
}

namespace {

// Numbers go out as numbers only where the cell shows the plain value: pick lists, text hooks,
// tick boxes and amounts with a currency suffix show something else.
bool isNumericColumn(const widgets::GridColumn &c, const db::Field *field)
{
    if (c.kind() == widgets::ColumnKind::RecordNumber)
        return true;
    if (c.kind() != widgets::ColumnKind::Data || !field || !field->isNumeric())
        return false;
    return c.pickList().isEmpty() && !c.hasTextHook() && !c.checkBoxes()
           && c.formatMarker() != widgets::FormatMarker::MoneyWithCurrency;
}

bool isDateColumn(const widgets::GridColumn &c, const db::Field *field)
{
    return c.kind() == widgets::ColumnKind::Data && field && field->isDate() && c.pickList().isEmpty()
           && !c.hasTextHook();
}

} // namespace

QList<int> ExportedColumns(const widgets::DataGrid &grid)
{
    QList<int> cols;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i)->isVisible())
            cols << i;
    return cols;
}

QList<int> ExportedRows(const widgets::DataGrid &grid, RowChoice choice)
{
    const db::DataSet *ds = grid.dataSet();
    const int count = ds && ds->isActive() ? grid.model()->rowCount() : 0;
    const bool onlyTicked = choice == RowChoice::TickedWhenAny && grid.tickedCount() > 0;
    QList<int> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        if (!onlyTicked || grid.isTicked(r))
            rows << r;
    return rows;
}

GridSnapshot TakeSnapshot(const widgets::DataGrid &grid, RowChoice choice, SnapshotRows withRows)
{
    GridSnapshot s;
    const widgets::DataGridModel *model = grid.model();
    const QList<int> cols = ExportedColumns(grid);
    for (int i : cols) {
        const widgets::GridColumn *c = grid.column(i);
        const db::Field *field = model->fieldOf(i);
        Column col;
        col.upper = c->upperTitle();
        col.lower = c->lowerTitle();
        if (col.lower.isEmpty() && col.upper.isEmpty())
            col.lower = field ? field->label() : c->fieldName();
        col.numeric = isNumericColumn(*c, field);
        col.date = isDateColumn(*c, field);
        if (c->kind() == widgets::ColumnKind::Data) {
            col.numberFormat = c->numberFormat();
            if (col.numberFormat.isEmpty() && field && field->isNumeric())
                col.numberFormat = field->displayFormat();
        }
        col.alignment = c->effectiveAlignment(field) & Qt::AlignHorizontal_Mask;
        col.width = c->width();
        s.columns << col;
    }

    const QList<int> rows = withRows == SnapshotRows::Included ? ExportedRows(grid, choice) : QList<int>();
    s.rowCount = int(rows.size());
    s.hasFooter = grid.footerVisible();
    const size_t width = size_t(cols.size());
    s.cells.resize((size_t(rows.size()) + (s.hasFooter ? 1 : 0)) * width);
    auto setText = [&s](Cell &cell, const QString &text) {
        cell.textAt = quint32(s.texts.size());
        cell.textLen = quint32(text.size());
        s.texts += text;
    };
    Cell *cell = s.cells.data();
    for (int r : rows) {
        for (int k = 0; k < cols.size(); ++k, ++cell) {
            const int c = cols[k];
            setText(*cell, model->displayText(r, c));
            if (s.columns[k].numeric) {
                if (grid.column(c)->kind() == widgets::ColumnKind::RecordNumber) {
                    cell->kind = Cell::Number;
                    cell->number = r + 1;
                } else {
                    const QVariant v = model->valueAt(r, c);
                    if (v.isValid() && !v.isNull()) {
                        cell->kind = Cell::Number;
                        cell->number = v.toDouble();
                    }
                }
            } else if (s.columns[k].date) {
                const QVariant v = model->valueAt(r, c);
                QDate d;
                QTime t(0, 0);
                if (v.typeId() == QMetaType::QDate) {
                    d = v.toDate();
                } else if (v.isValid() && !v.isNull()) {
                    const QDateTime dt = db::Field::parseDateTime(v);
                    d = dt.date();
                    t = dt.time();
                }
                if (d.isValid()) {
                    // The grid shows the time when it is more than the day.
                    cell->kind = cell->textLen > 10 ? Cell::DateTime : Cell::Date;
                    cell->wall = d.toJulianDay() * 86400000LL + t.msecsSinceStartOfDay();
                }
            } else {
                cell->kind = Cell::Text;
            }
        }
    }

    if (s.hasFooter) {
        bool any = false;
        for (int c : cols) {
            const widgets::GridColumn *gc = grid.column(c);
            setText(*cell, grid.footerDisplayText(c));
            switch (gc->footerKind()) {
            case widgets::FooterKind::Sum:
            case widgets::FooterKind::Count:
                cell->kind = Cell::Number;
                cell->number = grid.footerValue(c).toDouble();
                any = true;
                break;
            case widgets::FooterKind::Text:
                cell->kind = Cell::Text;
                any = true;
                break;
            case widgets::FooterKind::None:
                break;
            }
            ++cell;
        }
        s.hasFooter = any;
        if (!any)
            s.cells.resize(size_t(rows.size()) * width);
    }
    return s;
}

} // namespace gridexport

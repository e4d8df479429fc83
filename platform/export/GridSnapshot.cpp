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
    s.rows.reserve(rows.size());
    for (int r : rows) {
        QVector<Cell> row;
        row.reserve(cols.size());
        for (int k = 0; k < cols.size(); ++k) {
            const int c = cols[k];
            Cell cell;
            cell.text = model->displayText(r, c);
            if (s.columns[k].numeric) {
                const QVariant v = grid.column(c)->kind() == widgets::ColumnKind::RecordNumber ? QVariant(r + 1)
                                                                                                : model->valueAt(r, c);
                if (v.isValid() && !v.isNull())
                    cell.value = v.toDouble();
            } else if (s.columns[k].date) {
                const QDateTime v = db::Field::parseDateTime(model->valueAt(r, c));
                if (v.isValid())
                    cell.value = v;
            } else {
                cell.value = cell.text;
            }
            row.append(cell);
        }
        s.rows.append(row);
    }

    s.hasFooter = grid.footerVisible();
    if (s.hasFooter) {
        bool any = false;
        for (int c : cols) {
            Cell cell;
            const widgets::GridColumn *gc = grid.column(c);
            cell.text = grid.footerDisplayText(c);
            switch (gc->footerKind()) {
            case widgets::FooterKind::Sum:
            case widgets::FooterKind::Count:
                cell.value = grid.footerValue(c).toDouble();
                any = true;
                break;
            case widgets::FooterKind::Text:
                cell.value = cell.text;
                any = true;
                break;
            case widgets::FooterKind::None:
                break;
            }
            s.footer.append(cell);
        }
        s.hasFooter = any;
        if (!any)
            s.footer.clear();
    }
    return s;
}

} // namespace gridexport

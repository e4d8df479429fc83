#include "platform/export/GridStream.h"
#include "platform/data/DbError.h"
#include "platform/data/ListRowStream.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridFooter.h"

namespace gridexport {

bool StreamsRows(const widgets::DataGrid &grid, RowChoice choice)
{
    const auto *list = qobject_cast<const db::Query *>(grid.dataSet());
    if (!list || !list->isActive() || !list->connection())
        return false;
    // A list holding every row and no more than it sorts and filters itself goes out as held.
    const bool longList = list->isFetching() || (list->serverShapeRows() > 0 && list->recordCount() > list->serverShapeRows());
    if (!longList || !list->viewIsAsRead())
        return false;
    if (choice == RowChoice::TickedWhenAny && grid.tickedCount() > 0)
        return false;
    // Calculated fields are worked out by the window's dataset only: a column showing one, its
    // currency or unit, takes the rows as held.
    auto fromStatement = [list](const QString &name) {
        const db::Field *f = name.isEmpty() ? nullptr : list->findField(name);
        return !f || f->kind() == db::Field::Kind::Data;
    };
    const widgets::DataGridModel *model = grid.model();
    for (int c : ExportedColumns(grid)) {
        const widgets::GridColumn *gc = grid.column(c);
        const db::Field *f = model->fieldOf(c);
        if ((f && f->kind() != db::Field::Kind::Data) || !fromStatement(gc->currencyField())
            || !fromStatement(gc->unitField()) || !fromStatement(gc->footerUnitField()))
            return false;
    }
    return true;
}

StreamedRows::StreamedRows(const widgets::DataGrid &grid)
    : m_grid(grid), m_list(*qobject_cast<const db::Query *>(grid.dataSet()))
{
    // Whether the rows share one unit is asked of the server over every row, before the titles.
    m_columns = ExportColumns(grid, [this](const QString &unitField, QString *unit) {
        QVariantList values;
        if (!db::ListRowStream::distinctValues(m_list, unitField, &values))
            throw db::DbError(QStringLiteral("cannot read the units of %1").arg(unitField));
        bool first = true;
        for (const QVariant &v : std::as_const(values)) {
            const QString u = v.toString().trimmed();
            if (first) {
                *unit = u;
                first = false;
            } else if (u != *unit) {
                return false;
            }
        }
        return true;
    });
    const widgets::DataGridModel *model = grid.model();
    for (int c = 0; c < grid.columnCount(); ++c) {
        const widgets::GridColumn *gc = grid.column(c);
        if (gc->footerKind() != widgets::FooterKind::Sum)
            continue;
        Sum sum;
        sum.gridColumn = c;
        sum.listField = model->fieldIndexOf(c);
        if (!gc->footerUnitField().isEmpty() && m_list.fieldIndex(gc->footerUnitField()) >= 0)
            sum.unitField = gc->footerUnitField();
        m_sums.push_back(sum);
    }
}

StreamedRows::~StreamedRows() = default;

qint64 StreamedRows::rowsRead() const
{
    return m_stream ? m_stream->rowsRead() : 0;
}

bool StreamedRows::next(int maxRows, GridSnapshot *block)
{
    // The statement starts with the first block: the columns alone ask nothing of it.
    if (!m_stream)
        m_stream = std::make_unique<db::ListRowStream>(m_list);
    if (!m_stream->next(maxRows))
        return false;
    const db::DataSet &rows = m_stream->block();
    if (m_blockField.empty()) {
        // The block's fields are the statement's columns: each grid column's by its field's name.
        const widgets::DataGridModel *model = m_grid.model();
        m_blockField.assign(size_t(m_grid.columnCount()), -1);
        for (int c = 0; c < m_grid.columnCount(); ++c) {
            const int fi = model->fieldIndexOf(c);
            if (fi >= 0)
                m_blockField[size_t(c)] = rows.fieldIndex(m_list.field(fi)->name());
        }
    }
    block->columns = m_columns;
    TakeBlock(*block, m_grid, rows, m_blockField, rowsRead() - rows.recordCount());
    addToFooter(rows);
    return true;
}

void StreamedRows::addToFooter(const db::DataSet &rows)
{
    // As the grid's footer adds up every row: in the rows' order, NULLs left out; a sum over
    // quantities shows only while the rows with a quantity share one unit.
    const int n = rows.recordCount();
    for (Sum &s : m_sums) {
        if (s.listField < 0)
            continue;
        const int fi = m_blockField[size_t(s.gridColumn)];
        for (int r = 0; r < n; ++r) {
            bool null = true;
            const double x = rows.numberAt(r, fi, &null);
            if (!null)
                s.sum += x;
        }
        const int ui = s.unitField.isEmpty() ? -1 : rows.fieldIndex(s.unitField);
        if (ui < 0 || s.mixed)
            continue;
        for (int r = 0; r < n && !s.mixed; ++r) {
            const QVariant v = rows.valueAt(r, fi);
            if (v.isNull() || v.toDouble() == 0)
                continue;
            const QString u = rows.valueAt(r, ui).toString().trimmed();
            if (!s.seenUnit) {
                s.unit = u;
                s.seenUnit = true;
            } else if (u.compare(s.unit, Qt::CaseInsensitive) != 0) {
                s.mixed = true;
            }
        }
    }
}

void StreamedRows::appendFooter(GridSnapshot *s) const
{
    const qint64 rows = rowsRead();
    AppendFooter(*s, m_grid, [&](int c, double *value) -> QString {
        const widgets::GridColumn *col = m_grid.column(c);
        // The value the grid's footer has over these rows, then its text as the footer shows it.
        QVariant v;
        switch (col->footerKind()) {
        case widgets::FooterKind::Sum:
            for (const Sum &sum : m_sums)
                if (sum.gridColumn == c)
                    v = sum.listField >= 0 && rows > 0 ? (sum.mixed ? QVariant() : QVariant(sum.sum)) : QVariant(0.0);
            break;
        case widgets::FooterKind::Count:
            v = int(rows);
            break;
        case widgets::FooterKind::Text:
            v = col->footerText();
            break;
        case widgets::FooterKind::None:
            break;
        }
        *value = v.toDouble();
        return widgets::GridFooter::textOf(*col, v);
    });
}

} // namespace gridexport

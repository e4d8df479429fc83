/*
 * Sets up grid columns and small dialog parts for the production lists. The column helpers find a
 * column by field name and attach hooks that the grid calls later, so the columns must have been
 * added, by AddColumns or otherwise, before a helper runs. A field the grid lacks is passed over
 * without an error, which lets lists with different columns share the helpers.
 */
#include "production/ProductionListParts.h"
#include "core/DocumentFields.h"
#include "core/GridHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_ProductionLists_Rules.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace prodlists {

void AddColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols)
{
    for (const Col &c : cols) {
        // Titles are read as UTF-8 because they may hold Chinese text; field names are read as
        // Latin-1, so they should stay plain ASCII.
        widgets::GridColumn *col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(!c.hidden);
        if (c.summed)
            col->setFooterKind(widgets::FooterKind::Sum);
    }
}

void ShowBillTail(widgets::DataGrid *grid, const QString &field)
{
    if (widgets::GridColumn *c = grid->columnByField(field))
        c->setTextHook([](int, const QVariant &v) {
            // A blank number shows as nothing and is never handed to the shortening function.
            return v.toString().trimmed().isEmpty() ? QString() : docfields::shortBillNumber(v.toString());
        });
}

void DrawArrowIn(widgets::DataGrid *grid, const QStringList &textFields)
{
    for (const QString &f : textFields)
        if (widgets::GridColumn *c = grid->columnByField(f))
            c->setTextHook([](int, const QVariant &v) { return QStringLiteral("   ") + v.toString().trimmed(); });
    grid->setCellDrawHook([textFields](widgets::DataGrid::CellPaint &cell) {
        // The cell is drawn first and the arrow over it; in the other order the cell's own drawing
        // could cover the arrow.
        cell.drawDefault();
        if (cell.gridColumn && textFields.contains(cell.gridColumn->fieldName(), Qt::CaseInsensitive))
            cell.painter->drawImage(cell.rect.topLeft() + QPoint(1, 1), widgets::RowArrowImage());
    });
}

void ShowQtyWithUnit(widgets::DataGrid *grid, const QString &quantityField, const QString &unitField)
{
    widgets::GridColumn *c = grid->columnByField(quantityField);
    if (!c)
        return;
    c->setTextHook([grid, unitField](int row, const QVariant &v) {
        // Dataset and unit column are looked up on each call, so the hook follows a dataset
        // changed later. The unit comes from the row being shown, not the current row, and is
        // empty when the field is missing.
        db::DataSet *ds = grid->dataSet();
        const int idx = ds ? ds->fieldIndex(unitField) : -1;
        return QtyWithUnit(v, idx >= 0 ? ds->valueAt(row, idx).toString() : QString());
    });
    c->setQuantityHook(unitField);
}

int ColumnOf(const widgets::DataGrid &grid, const QString &field)
{
    return grid.columnIndex(grid.columnByField(field));
}

bool InPictureOf(const widgets::DataGrid &grid, const QString &field, int x)
{
    const int col = ColumnOf(grid, field);
    // A missing column has index -1 and must be ruled out before the position is tested.
    return col >= 0 && IsXInColumnButton(grid, col, x);
}

QString CurrentText(const db::DataSet *rows, const QString &field)
{
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    return rows->value(field).toString().trimmed();
}

QHBoxLayout *ConfirmCancelRow(QDialog *dialog, QPushButton *&confirm, QPushButton *&cancel)
{
    confirm = new QPushButton(QStringLiteral("确定"), dialog);
    confirm->setObjectName(QStringLiteral("ConfirmBtn"));
    // Without this, Qt may treat a dialog's push button as its default and press it when Enter is
    // typed in an input field.
    confirm->setAutoDefault(false);
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(QDialog::Rejected); });
    // The buttons belong to the dialog, but the layout has no parent until the caller puts it into
    // another layout or a widget.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(confirm);
    row->addWidget(cancel);
    return row;
}

} // namespace prodlists

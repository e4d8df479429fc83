#include "platform/export/GridSnapshot.h"
#include "platform/export/CsvRows.h"
#include "platform/data/DataSet.h"
#include "platform/data/Decimal.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include <QHash>
#include <charconv>
#include <cmath>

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

// Numbers go out as numbers only where the cell shows the plain value, or the value with its
// unit or currency after it (the number then goes alone): pick lists, other text hooks and tick
// boxes show something else.
bool isNumericColumn(const widgets::GridColumn &c, const db::Field *field)
{
    if (c.kind() == widgets::ColumnKind::RecordNumber)
        return true;
    if (c.kind() != widgets::ColumnKind::Data || !field || !field->isNumeric())
        return false;
    if (c.hasTextHook())
        return c.hasQuantityHook() && c.pickList().isEmpty() && !c.checkBoxes();
    return c.pickList().isEmpty() && !c.checkBoxes();
}

// Dates go out as dates where the cell shows the date: the plain value, or a hook that shows it
// in a format of its own (also over a date the data holds as text).
bool isDateColumn(const widgets::GridColumn &c, const db::Field *field)
{
    if (c.kind() != widgets::ColumnKind::Data || !field || !c.pickList().isEmpty())
        return false;
    if (c.hasTextHook())
        return !c.dateHookFormat().isEmpty();
    return field->isDate();
}

// The Qt format the grid shows a plain date column in: the column's, else the field's; empty: none.
QString gridDateFormat(const widgets::GridColumn &c, const db::Field *field)
{
    QString fmt = c.displayFormat();
    if (fmt.isEmpty() && field)
        fmt = field->displayFormat();
    return fmt.isEmpty() ? fmt : widgets::toQtDateFormat(fmt);
}

// A date hook's format shows the time when it has hours.
bool formatShowsTime(const QString &qtFormat)
{
    return qtFormat.contains(QLatin1Char('h'), Qt::CaseInsensitive);
}

// The field whose text the grid shows after the value: a quantity's unit, an amount's currency.
QString suffixField(const widgets::GridColumn &c)
{
    if (c.hasTextHook())
        return c.hasQuantityHook() ? c.unitField() : QString();
    return c.formatMarker() == widgets::FormatMarker::MoneyWithCurrency ? c.currencyField() : QString();
}

// A tick box's value ticked: true, a number not 0, "true".
bool ticked(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    double d = 0;
    if (db::ReadNumber(v.toString(), &d))
        return d != 0.0;
    return v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The value a cell shows in the number format: a sheet holds what the grid shows (70.18, not
// 70.18000000000001), so sums in it add what a person reads.
double asShown(double v, const QString &format)
{
    if (format.isEmpty() || !std::isfinite(v))
        return v;
    const int dot = int(format.indexOf(u'.'));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i)
            ++decimals;
    const bool percent = format.endsWith(u'%');
    const double scaled = v * std::pow(10.0, decimals + (percent ? 2 : 0));
    if (scaled == std::round(scaled) || std::abs(scaled) > 1e15)
        return v; // already as shown
    QString shown = db::Field::formatNumber(v, format);
    shown.remove(u',');
    shown.remove(u'%');
    bool ok = false;
    const double back = shown.toDouble(&ok);
    return !ok ? v : percent ? back / 100.0 : back;
}

QString rowText(const db::DataSet &ds, int row, int field)
{
    return field < 0 ? QString() : ds.valueAt(row, field).toString().trimmed();
}

} // namespace

QList<int> ExportedColumns(const widgets::DataGrid &grid)
{
    QList<int> cols;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i)->isVisible() && grid.column(i)->kind() != widgets::ColumnKind::RowArrow)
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

QList<Column> ExportColumns(const widgets::DataGrid &grid, const QList<int> &rows)
{
    const db::DataSet *ds = grid.dataSet();
    return ExportColumns(grid, [&](const QString &unitField, QString *unit) {
        const int unitAt = ds ? ds->fieldIndex(unitField) : -1;
        bool one = true;
        for (int k = 0; k < rows.size() && one; ++k) {
            const QString u = rowText(*ds, rows[k], unitAt);
            if (k == 0)
                *unit = u;
            else if (u != *unit)
                one = false;
        }
        return one;
    });
}

QList<Column> ExportColumns(const widgets::DataGrid &grid, const UnitsOfRows &unitsOf)
{
    const widgets::DataGridModel *model = grid.model();
    const db::DataSet *ds = grid.dataSet();
    const QList<int> cols = ExportedColumns(grid);
    QList<Column> out;
    QStringList shownFields;
    for (int i : cols)
        shownFields << grid.column(i)->fieldName().toLower();
    // Per unit field: the one unit of every row, or a column of units (placed once).
    struct UnitChoice
    {
        bool one = true;
        QString unit;
        bool placed = false;
    };
    QHash<QString, UnitChoice> units;
    for (int i : cols) {
        const widgets::GridColumn *c = grid.column(i);
        const db::Field *field = model->fieldOf(i);
        Column col;
        col.gridColumn = i;
        // A title's stray blanks are no part of the heading a sheet filters by.
        col.upper = c->upperTitle().trimmed();
        col.lower = c->lowerTitle().trimmed();
        if (col.lower.isEmpty()) {
            // A column without a title of its own: the upper title alone, else the caption the
            // window's data gives the field.
            col.lower = !col.upper.isEmpty()                            ? col.upper
                        : field                                          ? field->label()
                        : c->kind() == widgets::ColumnKind::RecordNumber ? QStringLiteral("#")
                                                                         : c->fieldName();
            col.upper.clear();
        }
        col.numeric = isNumericColumn(*c, field);
        col.date = isDateColumn(*c, field);
        if (col.date)
            col.dateFormat = c->hasTextHook() ? c->dateHookFormat() : gridDateFormat(*c, field);
        if (c->kind() == widgets::ColumnKind::Data) {
            col.numberFormat = c->numberFormatFor(field);
            if (col.numberFormat.isEmpty() && c->hasQuantityHook())
                col.numberFormat = widgets::GridStyle::shared().qtyFormat;
        }
        col.alignment = c->effectiveAlignment(field) & Qt::AlignHorizontal_Mask;
        col.width = c->width();
        const QString suffix = col.numeric ? suffixField(*c) : QString();
        col.plainNumber = !suffix.isEmpty();
        out << col;
        const int unitAt = ds && !suffix.isEmpty() ? ds->fieldIndex(suffix) : -1;
        if (unitAt < 0 || shownFields.contains(suffix.toLower()))
            continue;
        const QString key = suffix.toLower();
        auto it = units.find(key);
        if (it == units.end()) {
            UnitChoice choice;
            choice.one = unitsOf(suffix, &choice.unit);
            it = units.insert(key, choice);
        }
        if (it->one) {
            // Every row has the one unit (or none): it goes into the title.
            if (!it->unit.isEmpty())
                out.last().lower += QStringLiteral("(") + it->unit + QStringLiteral(")");
            continue;
        }
        if (it->placed)
            continue;
        it->placed = true;
        // The rows differ in their unit: a column of units after the first quantity.
        Column unit;
        unit.gridColumn = i;
        unit.unitField = suffix;
        unit.upper = out.last().upper;
        unit.lower = c->formatMarker() == widgets::FormatMarker::MoneyWithCurrency ? QStringLiteral("币种")
                                                                                   : out.last().lower + QStringLiteral("单位");
        unit.width = 48;
        out << unit;
    }
    return out;
}

namespace {

// The grid's own rows: what its model shows at a row.
struct GridRows
{
    const widgets::DataGrid &grid;
    const widgets::DataGridModel *model;
    int row = 0;

    QVariant value(int gridColumn) const { return model->valueAt(row, gridColumn); }
    QString text(const QString &field) const
    {
        const db::DataSet *ds = grid.dataSet();
        return ds ? rowText(*ds, row, ds->fieldIndex(field)) : QString();
    }
    QString displayText(int gridColumn) const { return model->displayText(row, gridColumn); }
    qint64 place() const { return row; }
};

// A row of a block read apart from the grid: shown as the grid's model would show it at its place
// in the list, with the list's fields giving the formats.
struct BlockRows
{
    const widgets::DataGrid &grid;
    const widgets::DataGridModel *model;
    const db::DataSet &block;
    const std::vector<int> &blockField; // by grid column: the block's field index, -1 none
    int row = 0;
    qint64 listRow = 0;

    QVariant value(int gridColumn) const { return block.valueAt(row, blockField[size_t(gridColumn)]); }
    QString text(const QString &field) const { return rowText(block, row, block.fieldIndex(field)); }
    QString displayText(int gridColumn) const
    {
        const widgets::GridColumn *c = grid.column(gridColumn);
        if (!c)
            return {};
        if (c->kind() == widgets::ColumnKind::RecordNumber)
            return QString::number(listRow + 1);
        if (c->kind() == widgets::ColumnKind::RowArrow)
            return {};
        if (c->hasTextHook())
            return c->hookText(int(listRow), value(gridColumn));
        const db::Field *field = model->fieldOf(gridColumn);
        QString text;
        const db::RowValues::Cell *cell = block.cellAt(row, blockField[size_t(gridColumn)]);
        if (!cell || !c->formatCell(*cell, field, &text))
            text = c->formatValue(value(gridColumn), field);
        if (c->formatMarker() == widgets::FormatMarker::MoneyWithCurrency && !text.isEmpty()) {
            const int ci = block.fieldIndex(c->currencyField());
            if (ci >= 0)
                text += u' ' + block.valueAt(row, ci).toString().trimmed();
        }
        return text;
    }
    qint64 place() const { return listRow; }
};

template <typename Rows>
QString exportText(const Rows &rows, const Column &column)
{
    if (!column.unitField.isEmpty())
        return rows.text(column.unitField);
    // A tick box goes out as a tick, not as the 0 or 1 it stores.
    const widgets::GridColumn *gc = column.gridColumn >= 0 ? rows.grid.column(column.gridColumn) : nullptr;
    if (gc && gc->checkBoxes())
        return ticked(rows.value(column.gridColumn)) ? QStringLiteral("√") : QString();
    // A column that shows only a value's tail (a bill number's running digits) goes out whole:
    // the file is read apart from the list, where "1" and "2" no longer tell bills apart.
    if (gc && gc->shownTail() > 0) {
        const QVariant v = rows.value(column.gridColumn);
        return v.isNull() ? QString() : v.toString().trimmed();
    }
    if (column.plainNumber) {
        const QVariant v = rows.value(column.gridColumn);
        if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
            return {};
        return column.numberFormat.isEmpty() ? QString::number(v.toDouble(), 'g', 15)
                                             : db::Field::formatNumber(v.toDouble(), column.numberFormat);
    }
    return rows.displayText(column.gridColumn);
}

void setText(GridSnapshot &s, Cell &cell, const QString &text)
{
    cell.textAt = quint32(s.texts.size());
    cell.textLen = quint32(text.size());
    s.texts += text;
}

// One cell of a row as the grid shows it.
template <typename Rows>
void takeCell(GridSnapshot &s, const widgets::DataGrid &grid, const Rows &rows, const Column &col, Cell *cell)
{
    const int c = col.gridColumn;
    setText(s, *cell, exportText(rows, col));
    if (col.numeric) {
        if (grid.column(c)->kind() == widgets::ColumnKind::RecordNumber) {
            cell->kind = Cell::Number;
            cell->number = double(rows.place() + 1);
        } else {
            const QVariant v = rows.value(c);
            if (v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty()) {
                cell->kind = Cell::Number;
                cell->number = asShown(v.toDouble(), col.numberFormat);
            }
        }
    } else if (col.date) {
        const QVariant v = rows.value(c);
        QDate d;
        QTime t(0, 0);
        if (v.typeId() == QMetaType::QDate) {
            d = v.toDate();
        } else if (v.isValid() && !v.isNull()) {
            const QDateTime dt = db::Field::parseDateTime(v);
            d = dt.date();
            t = dt.time();
        }
        if (d.isValid() && (!grid.column(c)->hasTextHook() || cell->textLen > 0)) {
            // The grid shows the time when it is more than the day (a hook: when its
            // format has hours).
            const bool withTime = grid.column(c)->hasTextHook() ? formatShowsTime(col.dateFormat) : cell->textLen > 10;
            cell->kind = withTime ? Cell::DateTime : Cell::Date;
            // A day alone is the day: a filter or a sum by day in the sheet finds it.
            cell->wall = d.toJulianDay() * 86400000LL + (withTime ? t.msecsSinceStartOfDay() : 0);
        }
    } else {
        cell->kind = Cell::Text;
    }
}

// The cells of one row, from *cell on.
template <typename Rows>
void takeRow(GridSnapshot &s, const widgets::DataGrid &grid, const Rows &rows, Cell *cell)
{
    for (const Column &col : std::as_const(s.columns))
        takeCell(s, grid, rows, col, cell++);
}

// The cells of the grid's rows taken straight from the values the dataset holds, where the grid
// shows the value as held (see HeldColumn): numbers and dates as their values with no text, as
// takeCell would make them, texts as they are held. take() says false for a cell it leaves to
// takeCell.
class HeldCells
{
public:
    HeldCells(const widgets::DataGrid &grid, const QList<Column> &columns)
        : m_columns(columns), m_plans(HeldColumns(grid, columns))
    {
        for (const HeldColumn &p : m_plans)
            m_scale.push_back(std::pow(10.0, p.decimals + (p.percent ? 2 : 0)));
    }

    bool take(GridSnapshot &s, qsizetype k, int row, const db::RowValues *values, Cell &cell)
    {
        using db::RowValues;
        const Column &col = m_columns[k];
        const HeldColumn &p = m_plans[size_t(k)];
        if (p.way == HeldColumn::Way::RecordNumber && col.numeric) {
            cell.kind = Cell::Number;
            cell.number = double(row) + 1;
            return true;
        }
        const RowValues::Cell *v = p.way == HeldColumn::Way::Value && values ? values->cellAt(p.field) : nullptr;
        if (!v)
            return false;
        if (v->type == RowValues::Null) {
            // The grid shows nothing: a blank cell (a text column's is an empty text).
            cell.kind = col.numeric || col.date ? Cell::Blank : Cell::Text;
            return true;
        }
        if (col.numeric) {
            if (v->type == RowValues::Double)
                cell.number = shown(v->d, k);
            else if (v->type == RowValues::Int32 || v->type == RowValues::Int64)
                cell.number = shown(double(v->i), k);
            else
                return false;
            cell.kind = Cell::Number;
            return true;
        }
        if (col.date) {
            // As the grid writes the moment: the day ("yyyy-MM-dd"), or the day and, when not
            // midnight, the time in whole seconds, on a day without a clock change.
            constexpr qint64 Day = 86400000;
            if ((v->type != RowValues::Date && v->type != RowValues::DateTime) || p.dates == HeldColumn::Dates::Shown
                || v->i < 0 || (v->i % Day) % 1000 != 0)
                return false;
            const DayTexts::Day &day = m_days.of(v->i / Day);
            if (!day.steady || !day.inRange)
                return false;
            const bool withTime = p.dates == HeldColumn::Dates::Stamp && v->i % Day != 0;
            cell.kind = withTime ? Cell::DateTime : Cell::Date;
            cell.wall = withTime ? v->i : v->i - v->i % Day;
            return true;
        }
        if (p.typedField)
            return false;
        QStringView text;
        if (v->type == RowValues::Text)
            text = QStringView(v->text, qsizetype(v->len));
        else if (v->type == RowValues::Other && v->other->typeId() == QMetaType::QString)
            text = *static_cast<const QString *>(v->other->constData());
        else
            return false;
        cell.kind = Cell::Text;
        cell.textAt = quint32(s.texts.size());
        cell.textLen = quint32(text.size());
        s.texts.append(text);
        return true;
    }

private:
    // asShown of column k's number, its text written in a buffer of its own.
    double shown(double v, qsizetype k) const
    {
        const HeldColumn &p = m_plans[size_t(k)];
        if (!p.numberFormat || !std::isfinite(v))
            return v;
        const double scaled = v * m_scale[size_t(k)];
        if (scaled == std::round(scaled) || std::abs(scaled) > 1e15)
            return v; // already as shown
        char text[db::FormatRoundedMax];
        const int n = db::formatRoundedTo(p.percent ? v * 100.0 : v, p.decimals, text);
        double back = 0;
        if (n < 0 || std::from_chars(text, text + n, back).ec != std::errc())
            return asShown(v, p.format);
        return p.percent ? back / 100.0 : back;
    }

    const QList<Column> &m_columns;
    std::vector<HeldColumn> m_plans;
    std::vector<double> m_scale;
    DayTexts m_days;
};

} // namespace

QString ExportText(const widgets::DataGrid &grid, const Column &column, int row)
{
    return exportText(GridRows{grid, grid.model(), row}, column);
}

void AppendFooter(GridSnapshot &s, const widgets::DataGrid &grid, const FooterOf &footerOf)
{
    const size_t width = size_t(s.columns.size());
    s.cells.resize(size_t(s.rowCount) * width);
    s.hasFooter = false;
    if (!grid.footerVisible())
        return;
    s.cells.resize((size_t(s.rowCount) + 1) * width);
    Cell *cell = s.cells.data() + size_t(s.rowCount) * width;
    bool any = false;
    for (const Column &col : std::as_const(s.columns)) {
        const int c = col.gridColumn;
        const widgets::GridColumn *gc = grid.column(c);
        if (!col.unitField.isEmpty()) {
            setText(s, *cell, QString());
            ++cell;
            continue;
        }
        double value = 0;
        const QString shown = footerOf(c, &value);
        setText(s, *cell, shown);
        switch (gc->footerKind()) {
        case widgets::FooterKind::Sum:
        case widgets::FooterKind::Count:
            // A sum the grid does not show (quantities of several units) goes out empty,
            // not as a 0 nobody saw.
            if (shown.trimmed().isEmpty())
                break;
            cell->kind = Cell::Number;
            cell->number = gc->footerKind() == widgets::FooterKind::Sum
                               ? asShown(value, gc->footerFormat().isEmpty() ? col.numberFormat : gc->footerFormat())
                               : value;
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
        s.cells.resize(size_t(s.rowCount) * width);
}

void TakeBlock(GridSnapshot &s, const widgets::DataGrid &grid, const db::DataSet &block,
               const std::vector<int> &blockField, qint64 firstListRow)
{
    s.rowCount = block.recordCount();
    s.hasFooter = false;
    s.texts.clear();
    s.cells.assign(size_t(s.rowCount) * size_t(s.columns.size()), Cell());
    BlockRows rows{grid, grid.model(), block, blockField};
    Cell *cell = s.cells.data();
    for (int r = 0; r < s.rowCount; ++r, cell += s.columns.size()) {
        rows.row = r;
        rows.listRow = firstListRow + r;
        takeRow(s, grid, rows, cell);
    }
}

GridSnapshot TakeSnapshot(const widgets::DataGrid &grid, RowChoice choice, SnapshotRows withRows, SnapshotTexts texts)
{
    GridSnapshot s;
    const widgets::DataGridModel *model = grid.model();
    const QList<int> exported = ExportedRows(grid, choice);
    s.columns = ExportColumns(grid, exported);
    const QList<int> rows = withRows == SnapshotRows::Included ? exported : QList<int>();
    s.rowCount = int(rows.size());
    s.cells.resize(size_t(rows.size()) * size_t(s.columns.size()));
    GridRows at{grid, model};
    Cell *cell = s.cells.data();
    const db::DataSet *ds = grid.dataSet();
    if (texts == SnapshotTexts::NotOfValues && ds) {
        HeldCells held(grid, s.columns);
        for (int r : rows) {
            at.row = r;
            const db::RowValues *values = ds->rowAt(r);
            for (qsizetype k = 0; k < s.columns.size(); ++k)
                if (!held.take(s, k, r, values, cell[k]))
                    takeCell(s, grid, at, s.columns[k], cell + k);
            cell += s.columns.size();
        }
    } else {
        for (int r : rows) {
            at.row = r;
            takeRow(s, grid, at, cell);
            cell += s.columns.size();
        }
    }
    AppendGridFooter(s, grid);
    return s;
}

void AppendGridFooter(GridSnapshot &s, const widgets::DataGrid &grid)
{
    AppendFooter(s, grid, [&grid](int c, double *value) {
        const QString shown = grid.footerDisplayText(c);
        *value = grid.footerValue(c).toDouble();
        return shown;
    });
}

} // namespace gridexport

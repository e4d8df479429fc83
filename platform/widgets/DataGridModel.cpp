/*
 * Shows the rows of a dataset as a Qt table and writes typed texts and values back into it. The
 * dataset's signals arrive at the on... handlers, which either announce a single change to the
 * views or fall back to reset(), and m_rows moves only between the matching begin and end calls.
 * Reads go from data() through a cached field index to the dataset without changing its current
 * row. Writes check editability, compare with the present content, then go through beginEdit
 * before the field is set. m_fieldIdx runs parallel to m_columns, so whatever changes the columns
 * has to rebuild or clear it before the views are told.
 */
#include "platform/widgets/DataGridModel.h"
#include "platform/data/Decimal.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/UiErrors.h"
#include <algorithm>

namespace widgets {

namespace {
bool isNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
} // namespace

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Cut here because QObject's own destructor would drop the connections only after m_columns and
// m_fieldIdx are gone, and a signal in between would reach a half-destroyed model.
DataGridModel::~DataGridModel()
{
    for (auto &c : m_conns)
        disconnect(c);
}

db::DataSet *DataGridModel::dataSet() const
{
    return m_ds.data();
}

void DataGridModel::setDataSet(db::DataSet *ds)
{
    if (ds == m_ds)
        return;
    for (auto &c : m_conns)
        disconnect(c);
    m_conns.clear();
    m_ds = ds;
    if (ds) {
        m_conns.push_back(connect(ds, &db::DataSet::rowsReset, this, &DataGridModel::onRowsReset));
        m_conns.push_back(connect(ds, &db::DataSet::rowChanged, this, &DataGridModel::onRowChanged));
        m_conns.push_back(connect(ds, &db::DataSet::rowInserted, this, &DataGridModel::onRowInserted));
        m_conns.push_back(connect(ds, &db::DataSet::rowsAppended, this, &DataGridModel::onRowsAppended));
        m_conns.push_back(connect(ds, &db::DataSet::rowRemoved, this, &DataGridModel::onRowRemoved));
        m_conns.push_back(connect(ds, &db::DataSet::stateChanged, this, &DataGridModel::onStateChanged));
        // destroyed is emitted from the QObject destructor, when the DataSet part no longer
        // exists, so the handler calls nothing on it. With m_ds null, resolveFields sets each
        // index to -1; the columns themselves stay.
        m_conns.push_back(connect(ds, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_ds = nullptr;
            m_rows = 0;
            resolveFields();
            endResetModel();
            emit contentChanged();
        }));
    }
    reset();
}

void DataGridModel::reset()
{
    beginResetModel();
    // An inactive dataset counts as zero rows and recordCount is not asked. m_wasActive is noted
    // here so that onStateChanged can tell an opening or closing from other state changes.
    m_wasActive = m_ds && m_ds->isActive();
    m_rows = m_wasActive ? m_ds->recordCount() : 0;
    resolveFields();
    endResetModel();
    emit contentChanged();
}

// ---------------------------------------------------------------- columns

GridColumn *DataGridModel::column(int i) const
{
    // Out-of-range positions give null, which the cell methods below rely on instead of checking
    // the column number themselves.
    return i >= 0 && i < int(m_columns.size()) ? m_columns[size_t(i)].get() : nullptr;
}

int DataGridModel::indexOf(const GridColumn *c) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].get() == c)
            return int(i);
    return -1;
}

GridColumn *DataGridModel::insertColumn(int pos, std::unique_ptr<GridColumn> column)
{
    // Out-of-range positions are pulled to the nearest end: with 3 columns, 9 becomes 3 (append)
    // and -1 becomes 0.
    pos = std::clamp(pos, 0, int(m_columns.size()));
    beginInsertColumns(QModelIndex(), pos, pos);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. The model owns
    // the column, so the returned pointer is good only until the column is removed.
    GridColumn *c = column.get();
    m_columns.insert(m_columns.begin() + pos, std::move(column));
    // Must come before endInsertColumns: views may ask for cells as soon as they hear of the new
    // column, and a stale m_fieldIdx would pair columns with the wrong fields.
    resolveFields();
    endInsertColumns();
    emit contentChanged();
    return c;
}

void DataGridModel::removeColumn(int i)
{
    if (i < 0 || i >= int(m_columns.size()))
        return;
    beginRemoveColumns(QModelIndex(), i, i);
    m_columns.erase(m_columns.begin() + i);
    resolveFields();
    endRemoveColumns();
    emit contentChanged();
}

void DataGridModel::clearColumns()
{
    if (m_columns.empty())
        return;
    // The last position is inclusive, so an empty list would announce 0 to -1; the early return
    // prevents that.
    beginRemoveColumns(QModelIndex(), 0, int(m_columns.size()) - 1);
    m_columns.clear();
    m_fieldIdx.clear();
    endRemoveColumns();
    emit contentChanged();
}

void DataGridModel::moveColumn(int from, int to)
{
    const int n = int(m_columns.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // Qt's destination is the position before which the column lands, in the old numbering.
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // Here "to" is the final position, counted after the erase. Moving 1 to 3 in A B C D E tells
    // Qt 4, erases to A C D E and inserts at 3, giving A C D B E.
    auto col = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(col));
    resolveFields();
    endMoveColumns();
}

void DataGridModel::resolveFields()
{
    // -1 stands for "no field" and remains for columns that are not of kind Data, or for all of
    // them without a dataset.
    m_fieldIdx.assign(m_columns.size(), -1);
    if (!m_ds)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->kind() == ColumnKind::Data)
            m_fieldIdx[i] = m_ds->fieldIndex(m_columns[i]->fieldName());
}

int DataGridModel::fieldIndexOf(int col) const
{
    return col >= 0 && col < int(m_fieldIdx.size()) ? m_fieldIdx[size_t(col)] : -1;
}

db::Field *DataGridModel::fieldOf(int col) const
{
    const int fi = fieldIndexOf(col);
    // The index is cached, so it is checked against the present field count before use.
    return fi >= 0 && m_ds && fi < m_ds->fieldCount() ? m_ds->field(fi) : nullptr;
}

bool DataGridModel::isCellEditable(int col) const
{
    if (m_readOnly || !m_ds || !m_ds->isActive() || m_ds->isReadOnly())
        return false;
    const GridColumn *c = column(col);
    if (!c || c->isReadOnly() || c->kind() != ColumnKind::Data)
        return false;
    const db::Field *f = fieldOf(col);
    return f && !f->readOnly() && f->kind() == db::Field::Kind::Data;
}

bool DataGridModel::opensEditor(int col) const
{
    // A tick box is turned by a click or Space: it never shows a text editor with its flag.
    if (const GridColumn *c = column(col); c && c->checkBoxes())
        return false;
    if (isCellEditable(col))
        return true;
    // isCellEditable also fails for a read-only column or field, and there a button may still open
    // the editor. These grid-wide and dataset-wide refusals are tested again because they rule out
    // the button too.
    if (m_readOnly || !m_ds || !m_ds->isActive() || m_ds->isReadOnly())
        return false;
    const GridColumn *c = column(col);
    if (!c || c->kind() != ColumnKind::Data)
        return false;
    const QList<EditButton> buttons = c->editButtons();
    return std::any_of(buttons.begin(), buttons.end(), [](const EditButton &b) { return b.visible; });
}

// ---------------------------------------------------------------- cells

QVariant DataGridModel::valueAt(int row, int col) const
{
    const int fi = fieldIndexOf(col);
    // Bounded by m_rows, the count the views were told, not by the dataset's own count.
    if (fi < 0 || !m_ds || row < 0 || row >= m_rows)
        return {};
    return m_ds->valueAt(row, fi);
}

QString DataGridModel::displayText(int row, int col) const
{
    const GridColumn *c = column(col);
    if (!c || row < 0 || row >= m_rows)
        return {};
    if (c->kind() == ColumnKind::RecordNumber)
        return QString::number(row + 1);
    if (c->kind() == ColumnKind::RowArrow)
        return {};
    // A hook's text is final: it skips the formatting and the currency suffix below.
    if (c->hasTextHook())
        return c->hookText(row, valueAt(row, col));
    // Painting reads the cell as held: no QVariant, texts shared, dates without a time zone.
    QString text;
    const db::RowValues::Cell *cell = m_ds ? m_ds->cellAt(row, fieldIndexOf(col)) : nullptr;
    if (!cell || !c->formatCell(*cell, fieldOf(col), &text))
        text = c->formatValue(valueAt(row, col), fieldOf(col));
    // The currency is read from the same row: an amount shown as 12.50 with a currency cell " EUR
    // " becomes "12.50 EUR". An empty amount gets no suffix.
    if (c->formatMarker() == FormatMarker::MoneyWithCurrency && !text.isEmpty() && m_ds) {
        const int ci = m_ds->fieldIndex(c->currencyField());
        if (ci >= 0)
            text += u' ' + m_ds->valueAt(row, ci).toString().trimmed();
    }
    return text;
}

QString DataGridModel::editText(int row, int col) const
{
    const GridColumn *c = column(col);
    if (!c || c->kind() != ColumnKind::Data)
        return {};
    // Neither the hook nor the currency suffix applies here. writeCell compares typed text with
    // this result, so both must keep using the same form.
    return c->editText(valueAt(row, col), fieldOf(col));
}

bool DataGridModel::beginEdit(int row)
{
    if (!m_ds || !m_ds->isActive())
        return false;
    return guarded([&] {
        // The move comes first because edit() works on the current row. A dataset already editing
        // this row is left as it is, and a refusal of either step is thrown so that it leaves
        // through guarded().
        if (m_ds->currentRow() != row && !m_ds->moveTo(row))
            throw db::Abort();
        if (!m_ds->isEditing() && !m_ds->edit())
            throw db::Abort();
    });
}

bool DataGridModel::writeValue(int row, int col, const QVariant &value)
{
    if (!isCellEditable(col) || row < 0 || row >= m_rows)
        return false;
    db::Field *f = fieldOf(col);
    const QVariant old = valueAt(row, col);
    // Null-ness is compared besides equality, so a change between null and a value that compares
    // equal to it is still written. An unchanged value counts as success without entering edit
    // state.
    if (old == value && isNullVariant(old) == isNullVariant(value))
        return true;
    if (!beginEdit(row))
        return false;
    return guarded([&] { f->setValue(value); });
}

bool DataGridModel::writeCell(int row, int col, const QString &text, bool live)
{
    if (!isCellEditable(col) || row < 0 || row >= m_rows)
        return false;
    // Leaving a cell with its text untouched succeeds without moving the dataset or putting it
    // into edit state.
    if (text == editText(row, col))
        return true;
    const GridColumn *c = column(col);
    db::Field *f = fieldOf(col);
    QVariant v = text;
    if (c->pickListStoresIndex() && !c->pickList().isEmpty()) {
        // The position is stored, not the text: with the list Cash, Card, the text "Card" writes
        // 1. Text not in the list gives -1, which is held back while typing unless the text is
        // empty.
        const int idx = int(c->pickList().indexOf(text));
        if (live && idx < 0 && !text.isEmpty())
            return false;
        v = idx;
    } else if (f->isNumeric()) {
        // A text that is no finite number is not written while it is typed; on leaving the cell
        // the field refuses it with its message.
        const QString t = text.trimmed();
        if (!t.isEmpty() && !db::ReadNumber(t, nullptr)) {
            if (live)
                return false;
            // Left with letters (a drop-down of figures takes any text while it is typed): the
            // clerk is told which column takes only figures, and the bill goes on.
            if (!db::IsUnfinishedNumber(t)) {
                const QString title = c->lowerTitle().trimmed().isEmpty() ? f->label() : c->lowerTitle().trimmed();
                reportError(QStringLiteral("[NOT_A_NUMBER] “%1”只能输入数字，“%2”不是数字").arg(title, t));
                return false;
            }
        }
    } else if (f->isDate()) {
        const QString t = text.trimmed();
        // While typing, a date needs at least 10 characters and must parse: "2026-1-5" waits,
        // "2026-01-05" is written. A final text skips this test and goes to the field as typed.
        if (live && !t.isEmpty() && (t.size() < 10 || !db::Field::parseDateTime(t).isValid()))
            return false;
    }
    // Reached only after the checks above, so a text refused there leaves the dataset's row and
    // state alone.
    if (!beginEdit(row))
        return false;
    return guarded([&] { f->setValue(v); });
}

// ---------------------------------------------------------------- model

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return editText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (const GridColumn *c = column(index.column()))
            return int(c->effectiveAlignment(fieldOf(index.column())));
        return {};
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const GridColumn *c = column(section);
    return c ? c->lowerTitle() : QVariant();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The flag means that an editor opens, not that a write will pass; writeCell tests
    // isCellEditable again.
    if (opensEditor(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Counts as a final write, so an unreadable number is reported rather than silently skipped.
    return writeCell(index.row(), index.column(), value.toString(), false);
}

// ---------------------------------------------------------------- dataset signals

void DataGridModel::onRowsReset()
{
    // A sort brings the same rows in another order: the views move their rows (the current row
    // is set again by the grid) instead of resetting, which would lay out every row anew.
    if (m_ds && m_ds->resetIsReorder() && m_wasActive && m_ds->isActive() && m_ds->recordCount() == m_rows) {
        // Equal row counts keep m_rows valid without a reset. Persistent indexes are not remapped
        // here and keep their old row numbers.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }
    reset();
}

void DataGridModel::onStateChanged()
{
    const bool active = m_ds && m_ds->isActive();
    // Only opening and closing reset the model. If onRowsReset has already taken up the new state,
    // m_wasActive matches and nothing happens.
    if (active != m_wasActive)
        reset();
}

void DataGridModel::onRowChanged(int row)
{
    if (row < 0 || row >= m_rows) {
        emit contentChanged();
        return;
    }
    if (!m_columns.empty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    emit rowValuesChanged(row);
}

void DataGridModel::onRowInserted(int row)
{
    // row == m_rows is allowed, as it adds a row at the end; anything beyond means the counts have
    // drifted apart, and reset() reads them afresh.
    if (row < 0 || row > m_rows) {
        reset();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    ++m_rows;
    endInsertRows();
    emit rowAdded(row);
}

void DataGridModel::onRowsAppended(int first, int count)
{
    // The block must join directly onto the known rows: with m_rows 200, first 200 and count 100
    // announce rows 200 to 299 and make m_rows 300. A gap or overlap leads to a full reset.
    if (first != m_rows || count <= 0) {
        reset();
        return;
    }
    // Rows read in the background: the footer keeps the server's totals until the last row.
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_rows += count;
    endInsertRows();
}

void DataGridModel::onRowRemoved(int row)
{
    if (row < 0 || row >= m_rows) {
        reset();
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_rows;
    endRemoveRows();
    // Sent after endRemoveRows, so the number is the row's former position, which may now belong
    // to the next row.
    emit rowDropped(row);
}

} // namespace widgets

#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <memory>
#include <vector>

namespace db {
class DataSet;
class Field;
} // namespace db

namespace widgets {

class GridColumn;

// The table model of a DataGrid: one row per visible row of the dataset, one column per grid
// column. Cells are read with DataSet::valueAt, so painting never moves the dataset. The model
// follows the dataset's signals one row at a time (a reset only when the dataset resets its
// rows), and keeps its own row count so a view never sees rows it has not been told of.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataGridModel(QObject *parent = nullptr);
    ~DataGridModel() override;

    void setDataSet(db::DataSet *ds);
    db::DataSet *dataSet() const;

    // ---- columns (owned) ----
    int gridColumnCount() const { return int(m_columns.size()); }
    GridColumn *column(int i) const;
    GridColumn *insertColumn(int pos, std::unique_ptr<GridColumn> column);
    void removeColumn(int i);
    void clearColumns();
    void moveColumn(int from, int to);
    int indexOf(const GridColumn *c) const;
    // Field names are looked up again when a column's field name changes or the dataset reopens.
    void resolveFields();
    db::Field *fieldOf(int col) const;
    int fieldIndexOf(int col) const;

    // A grid that is read-only refuses every cell.
    void setReadOnly(bool r) { m_readOnly = r; }
    bool isReadOnly() const { return m_readOnly; }
    bool isCellEditable(int col) const;
    // A cell with a shown edit button opens its editor even where its text is read-only, so
    // that the button can be clicked; the editor then takes no typing.
    bool opensEditor(int col) const;

    QVariant valueAt(int row, int col) const;
    QString displayText(int row, int col) const;
    QString editText(int row, int col) const;
    // Writes a typed text into a cell: moves the dataset to the row and puts it into edit state
    // when the text differs from the cell's. A live write (while typing) skips text that does not
    // read yet (a lone "-", a half-typed date); a final one reports it.
    bool writeCell(int row, int col, const QString &text, bool live);
    // Writes a value (pick lists, drop-downs, tick boxes) the same way.
    bool writeValue(int row, int col, const QVariant &value);
    // Puts the dataset (at row) into edit state; false when refused.
    bool beginEdit(int row);

    // ---- QAbstractItemModel ----
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The rows or the columns were replaced (sums must be computed again); not sent for scrolls.
    void contentChanged();
    // One row's values changed, a row came or a row went: sums follow that row alone. Sent after
    // the model's own row signals, so rowCount() already counts the row.
    void rowValuesChanged(int row);
    void rowAdded(int row);
    void rowDropped(int row);

private:
    void onRowsReset();
    void onRowChanged(int row);
    void onRowInserted(int row);
    void onRowsAppended(int first, int count);
    void onRowRemoved(int row);
    void onStateChanged();
    void reset();

    QPointer<db::DataSet> m_ds;
    std::vector<QMetaObject::Connection> m_conns;
    std::vector<std::unique_ptr<GridColumn>> m_columns;
    std::vector<int> m_fieldIdx;
    int m_rows = 0;
    bool m_wasActive = false;
    bool m_readOnly = false;
};

} // namespace widgets

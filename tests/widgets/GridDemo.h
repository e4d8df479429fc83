#pragma once
#include <QWidget>
#include <memory>

class QLabel;

namespace db {
class DataSet;
}
namespace widgets {
class DataGrid;
class DbEdit;
class DbNumberEdit;
class DbDateEdit;
class DbCheckBox;
class DbComboBox;
class DbLookupCombo;
class DbMemo;
} // namespace widgets

// A demonstration window (tests only): an item list of any length in the grid with frozen
// columns, two-level titles, format markers, a sum footer, tick boxes, a pick list, a drop-down
// grid, an edit button, title sorting, and the data-aware edits of the current row below it.
// Typing a quantity or price recomputes the amount as a document does.
class GridDemo : public QWidget
{
    Q_OBJECT
public:
    explicit GridDemo(int rows, QWidget *parent = nullptr);
    ~GridDemo() override;

    // Grid columns.
    enum Col { RowNo, Arrow, Code, Name, Qty, Price, Amount, Flag, Unit, Cur, Made, Memo };

    db::DataSet *items() const { return m_items.get(); }
    db::DataSet *currencies() const { return m_currencies.get(); }
    widgets::DataGrid *grid() const { return m_grid; }
    QLabel *totalLabel() const { return m_total; }

    void saveLayout(const QString &iniPath) const;
    bool restoreLayout(const QString &iniPath);

private:
    std::unique_ptr<db::DataSet> m_items;
    std::unique_ptr<db::DataSet> m_currencies;
    widgets::DataGrid *m_grid;
    QLabel *m_total;
};

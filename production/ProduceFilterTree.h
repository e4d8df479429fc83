#pragma once
// The filter tree of the lists: the tree widget at the left of a list, over the GUI-free rules of
// ProduceFilterTree_Rules.h (roots, children, predicates, periods).
#include "core/ListRowReader.h"
#include "production/ProduceFilterTree_Rules.h"
#include <QList>
#include <QString>
#include <QTreeWidget>

namespace db {
class DataSet;
}

namespace production {

// The rows from which an opening builds the filter tree after the list's first paint.
constexpr int DeferredTreeRows = 5000;

class ProduceFilterTree : public QTreeWidget, public ListRowReader
{
    Q_OBJECT
public:
    explicit ProduceFilterTree(QWidget *parent = nullptr);

    // The columns its value roots group the rows by and sort them by.
    QStringList columnsRead() const override;

    void setRoots(const QList<FilterRoot> &roots) { m_roots = roots; }
    const QList<FilterRoot> &roots() const { return m_roots; }
    void setSortColumn(const QString &column) { m_sortColumn = column; }
    // Runs a query root's statement on the list (the list opens it, applying the root's effects);
    // without a runner query roots do nothing.
    void setQueryRunner(std::function<void(const FilterRoot &)> runner) { m_runQuery = std::move(runner); }
    // Binds the rows the tree filters; the tree is rebuilt after every opening of rows while
    // the tree is visible (and when it is shown). An opening of DeferredTreeRows rows or more
    // rebuilds it in the next turn of the event loop, after the list's first page is painted.
    void setRows(db::DataSet *rows);
    db::DataSet *rows() const { return m_rows; }

    // Clears the tree and adds the roots and their children from the loaded rows.
    void rebuild();
    // How many times the tree was built or its build after the first paint was set going: a
    // window that opens its rows and then builds the tree skips its own build when the opening
    // already saw to it.
    int rebuilds() const { return m_rebuilds; }
    // A click on an item: a child filters the rows by its predicate; a query root turns the filter
    // off, runs its statement and is chosen again; a reset root turns the filter off; a value root
    // does nothing.
    void itemClick(QTreeWidgetItem *item);
    // The predicate of the filter in force, if any.
    const FilterPredicate *activePredicate() const { return m_active ? &m_predicate : nullptr; }
    // Turns the rows' filter off.
    void clearFilter();
    // Combining: a child click replaces only the condition of its own root and the rows keep what
    // every chosen root keeps; off, each click starts afresh (the default).
    void setCombining(bool on);
    bool combining() const { return m_combining; }
    // The chosen children in force, by root index (one while not combining).
    const QMap<int, FilterPredicate> &activePredicates() const { return m_chosen; }

    QTreeWidgetItem *rootItem(int index) const { return topLevelItem(index); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<FilterRoot> m_roots;
    QString m_sortColumn;
    db::DataSet *m_rows = nullptr;
    FilterPredicate m_predicate;
    bool m_active = false;
    bool m_combining = false;
    QMap<int, FilterPredicate> m_chosen;
    bool m_filtering = false;
    int m_openCount = -1;
    int m_rebuilds = 0;
    bool m_buildPending = false;
    std::function<void(const FilterRoot &)> m_runQuery;
};

} // namespace production

class QSplitter;
namespace production {
// Puts the tree at the left of grid inside host's layout, in a splitter named "leftSpl"; the tree
// is painted in the theme colour and shown only when option YbszCbm14 is "-1" (hidden, it builds
// nothing).
QSplitter *PlaceFilterTree(QWidget &host, QWidget *grid, ProduceFilterTree *tree);
} // namespace production

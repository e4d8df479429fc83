#pragma once
// The filter tree of the production lists: a tree at the left of a list whose roots name a column
// of the list's rows and a comparison, and whose children are the distinct values of that column
// among the loaded rows. A click on a child filters the loaded rows in memory by a typed predicate
// (column, comparison, value); no query runs and no expression text is built, so a value with a
// quote or an operator in it is only ever compared. A click on a root changes nothing.
//
// The rules (which children a root gets, which rows a predicate keeps) are GUI-free functions;
// ProduceFilterTree is the tree widget over them that the lists put on their left.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

namespace db {
class DataSet;
}

namespace production {

enum class FilterCompare {
    Equal,     // the trimmed text of the column equals the value
    OnOrBefore // the date of the column is on or before the value's date (rows without a date never)
};

struct FilterRoot
{
    QString text;   // "按工序过滤"
    QString column; // the rows' column
    FilterCompare compare = FilterCompare::Equal;
    bool skipEmpty = false; // no child for an empty value
};

// What a click on a child asks: the rows whose column compares so with the value.
struct FilterPredicate
{
    QString column;
    FilterCompare compare = FilterCompare::Equal;
    QVariant value; // text for Equal, QDate for OnOrBefore

    bool matches(const QVariant &cell) const;
    // Whether the current row of rows is kept (a column the rows lack keeps nothing).
    bool matches(const db::DataSet &rows) const;
};

// One root's children: the distinct values of its column in the order of their first appearance
// when the rows are walked sorted by sortColumn ascending (stable; empty: as loaded). Texts are
// trimmed; a date column's child is the date in shortDateFormat; empty values are skipped when
// the root says so.
struct FilterChild
{
    QString text;
    QVariant value; // the compared value: the text, or the QDate of a date root
};
QList<QList<FilterChild>> BuildFilterChildren(const QList<FilterRoot> &roots, const db::DataSet &rows,
                                              const QString &sortColumn, const QString &shortDateFormat);

// The roots of the production scheduling list, in their fixed order.
QList<FilterRoot> SchedulingListRoots();
// The roots of the lists of processes not yet dispatched (withMachine) or ordered.
QList<FilterRoot> UndispatchedListRoots(bool withMachine);

class ProduceFilterTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ProduceFilterTree(QWidget *parent = nullptr);

    void setRoots(const QList<FilterRoot> &roots) { m_roots = roots; }
    const QList<FilterRoot> &roots() const { return m_roots; }
    void setSortColumn(const QString &column) { m_sortColumn = column; }
    // Binds the rows the tree filters; the tree is rebuilt after every opening of rows while
    // the tree is visible (and when it is shown).
    void setRows(db::DataSet *rows);
    db::DataSet *rows() const { return m_rows; }

    // Clears the tree and adds the roots and their children from the loaded rows.
    void rebuild();
    // A click on an item: a child filters the rows by its predicate, a root does nothing.
    void itemClick(QTreeWidgetItem *item);
    // The predicate of the filter in force, if any.
    const FilterPredicate *activePredicate() const { return m_active ? &m_predicate : nullptr; }
    // Turns the rows' filter off.
    void clearFilter();

    QTreeWidgetItem *rootItem(int index) const { return topLevelItem(index); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<FilterRoot> m_roots;
    QString m_sortColumn;
    db::DataSet *m_rows = nullptr;
    FilterPredicate m_predicate;
    bool m_active = false;
    int m_openCount = -1;
};

} // namespace production

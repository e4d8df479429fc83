/*
 * Shows filter roots with the values found in a data set and turns a click on a value into a row
 * filter on that set. A new opening of the rows rebuilds the tree at once, in the next event loop
 * turn for large sets, or at the next show if it is hidden. Filtering resets the rows too, so
 * m_filtering is raised around the tree's own filter changes to keep them from looking like an
 * opening. A negative m_openCount marks a tree that still has to be built.
 */
#include "production/ProduceFilterTree.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <algorithm>

namespace production {

ProduceFilterTree::ProduceFilterTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("LeftTrew"));
    setHeaderHidden(true);
    setColumnCount(1);
    setMinimumWidth(150);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { itemClick(item); });
}

void ProduceFilterTree::setRows(db::DataSet *rows)
{
    // With null rows a click does nothing, and a rebuild lists the roots without children.
    m_rows = rows;
    if (!rows)
        return;
    connect(rows, &db::DataSet::rowsReset, this, [this] {
        // Only a new opening rebuilds the tree; the filter and a sort reset the rows too.
        if (m_filtering || !m_rows || !m_rows->isActive() || m_rows->isFiltered() || m_rows->resetIsReorder())
            return;
        if (!isVisible()) {
            m_openCount = -1;
        } else if (m_rows->recordCount() >= DeferredTreeRows) {
            // Thousands of rows: the list paints its first page before the tree lists their
            // values (tens of thousands of items take a moment); the tree follows in the next
            // turn of the event loop.
            m_buildPending = true;
            // Counted now so that a window comparing rebuilds() sees that a build is on its way.
            // The build counts again, so a deferred opening can raise the number by two.
            ++m_rebuilds;
            QTimer::singleShot(0, this, [this] {
                // A rebuild in the meantime clears the flag, so this call has nothing left to do.
                // Two openings in one turn likewise lead to a single deferred build.
                if (!m_buildPending)
                    return;
                m_buildPending = false;
                if (isVisible())
                    rebuild();
                else
                    m_openCount = -1;
            });
        } else {
            rebuild();
        }
    });
}

void ProduceFilterTree::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    if (m_openCount < 0)
        rebuild();
}

void ProduceFilterTree::rebuild()
{
    m_buildPending = false;
    ++m_rebuilds;
    clear();
    m_openCount = 0;
    // The outer list is matched to the roots by index; value(i) below gives an empty list where
    // there is no entry.
    const QList<QList<FilterChild>> children = m_rows ? BuildFilterChildren(m_roots, *m_rows, m_sortColumn,
                                                                            QStringLiteral("yyyy-MM-dd"))
                                                      : QList<QList<FilterChild>>();
    for (int i = 0; i < m_roots.size(); ++i) {
        auto *root = new QTreeWidgetItem(this, {m_roots.at(i).text});
        // Root and children carry the same root index, and children also their value one role
        // higher. itemClick depends on both.
        root->setData(0, Qt::UserRole, i);
        // The children go in at once: one insertion for the view instead of one per value.
        QList<QTreeWidgetItem *> items;
        items.reserve(children.value(i).size());
        for (const FilterChild &c : children.value(i)) {
            auto *item = new QTreeWidgetItem({c.text});
            item->setData(0, Qt::UserRole, i);
            item->setData(0, Qt::UserRole + 1, c.value);
            items << item;
        }
        root->addChildren(items);
    }
    m_openCount = 1;
}

void ProduceFilterTree::itemClick(QTreeWidgetItem *item)
{
    if (!item || !m_rows)
        return;
    const int i = item->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_roots.size())
        return;
    if (!item->parent()) {
        // A copy, so the root stays valid even if the query runner replaces the list of roots.
        const FilterRoot root = m_roots.at(i);
        if (root.kind == FilterRootKind::Reset) {
            clearFilter();
            if (QTreeWidgetItem *again = topLevelItem(i))
                setCurrentItem(again);
        } else if (root.kind == FilterRootKind::Query && m_runQuery) {
            // The filter must be off before the query runs: the rowsReset handler ignores filtered
            // rows, and the tree would keep the old values.
            clearFilter();
            m_runQuery(root);
            // The opening rebuilt the tree: the root is chosen again by its position.
            if (QTreeWidgetItem *again = topLevelItem(i))
                setCurrentItem(again);
        }
        return;
    }
    // Switching the filter is no new opening: the tree stays as it is (and the clicked item alive).
    m_filtering = true;
    m_rows->setFiltered(false);
    m_predicate = {m_roots.at(i).column, m_roots.at(i).compare, item->data(0, Qt::UserRole + 1)};
    m_active = true;
    if (!m_combining)
        m_chosen.clear();
    // Inserting replaces the entry of the same root. While combining, with choices under roots 0
    // and 2, another click under 2 changes only that one, and a row must still match both.
    m_chosen.insert(i, m_predicate);
    const QList<FilterPredicate> all = m_chosen.values();
    // The predicates are captured by value, so later changes to m_chosen do not affect the filter
    // in force.
    m_rows->setFilterFunction([all](const db::DataSet &ds) {
        return std::all_of(all.begin(), all.end(), [&ds](const FilterPredicate &p) { return p.matches(ds); });
    });
    m_rows->setFiltered(true);
    m_filtering = false;
}

void ProduceFilterTree::setCombining(bool on)
{
    // Takes effect at the next child click; the filter in force is left as it is.
    m_combining = on;
}

void ProduceFilterTree::clearFilter()
{
    m_active = false;
    m_chosen.clear();
    // Without the flag, the reset of the now unfiltered rows would pass for a new opening and
    // rebuild the tree.
    m_filtering = true;
    if (m_rows)
        m_rows->setFiltered(false);
    m_filtering = false;
}

} // namespace production

namespace production {

QSplitter *PlaceFilterTree(QWidget &host, QWidget *grid, ProduceFilterTree *tree)
{
    auto *outer = qobject_cast<QBoxLayout *>(host.layout());
    auto *splitter = new QSplitter(Qt::Horizontal, &host);
    splitter->setObjectName(QStringLiteral("leftSpl"));
    // The index is taken before the grid is removed, so the splitter lands in the same place. It
    // stays -1 without a box layout or when the grid is not directly in it, and the layout is then
    // left alone.
    const int at = outer ? outer->indexOf(grid) : -1;
    if (outer && at >= 0) {
        outer->removeWidget(grid);
        outer->insertWidget(at, splitter, 1);
    }
    splitter->addWidget(tree);
    splitter->addWidget(grid);
    // Index 1 is the grid, added after the tree, so it takes the extra width when the window
    // grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 800});
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, FormColor);
    tree->setPalette(pal);
    tree->setVisible(Option(QStringLiteral("YbszCbm14")) == QLatin1String("-1"));
    return splitter;
}

QStringList ProduceFilterTree::columnsRead() const
{
    // Empty names are skipped but repeats are kept: sort column "A" with a root on "A" gives "A"
    // twice.
    QStringList out;
    if (!m_sortColumn.isEmpty())
        out << m_sortColumn;
    for (const FilterRoot &root : m_roots)
        for (const QString &c : {root.column, root.sortColumn})
            if (!c.isEmpty())
                out << c;
    return out;
}

} // namespace production

#include "production/ProduceFilterTree.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <QHeaderView>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace production {

namespace {
QDate dateOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}
} // namespace

bool FilterPredicate::matches(const QVariant &cell) const
{
    switch (compare) {
    case FilterCompare::Equal:
        return !cell.isNull() && cell.toString().trimmed() == value.toString().trimmed();
    case FilterCompare::OnOrBefore: {
        const QDate d = dateOf(cell);
        const QDate limit = dateOf(value);
        return d.isValid() && limit.isValid() && d <= limit;
    }
    }
    return false;
}

bool FilterPredicate::matches(const db::DataSet &rows) const
{
    const db::Field *f = rows.findField(column);
    return f && matches(f->value());
}

QList<QList<FilterChild>> BuildFilterChildren(const QList<FilterRoot> &roots, const db::DataSet &rows,
                                              const QString &sortColumn, const QString &shortDateFormat)
{
    QList<QList<FilterChild>> out;
    out.resize(roots.size());
    if (!rows.isActive())
        return out;
    const int n = rows.recordCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const int sortIdx = sortColumn.isEmpty() ? -1 : rows.fieldIndex(sortColumn);
    if (sortIdx >= 0) {
        std::vector<QString> keys(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            keys[size_t(r)] = rows.valueAt(r, sortIdx).toString();
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    for (int i = 0; i < roots.size(); ++i) {
        const FilterRoot &root = roots.at(i);
        const int idx = rows.fieldIndex(root.column);
        if (idx < 0)
            continue;
        QSet<QString> seen;
        for (int r : order) {
            const QVariant v = rows.valueAt(r, idx);
            FilterChild child;
            if (root.compare == FilterCompare::OnOrBefore) {
                const QDate d = dateOf(v);
                if (!d.isValid())
                    continue;
                child.text = d.toString(shortDateFormat);
                child.value = d;
            } else {
                child.text = v.isNull() ? QString() : v.toString().trimmed();
                child.value = child.text;
            }
            if (child.text.isEmpty() && root.skipEmpty)
                continue;
            if (seen.contains(child.text))
                continue;
            seen.insert(child.text);
            out[i] << child;
        }
    }
    return out;
}

QList<FilterRoot> SchedulingListRoots()
{
    using C = FilterCompare;
    return {{QStringLiteral("按工序过滤"), QStringLiteral("fstrGxName"), C::Equal, false},
            {QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"), C::Equal, true},
            {QStringLiteral("按机器过滤"), QStringLiteral("fstrMachineName"), C::Equal, true},
            {QStringLiteral("按工艺单号过滤"), QStringLiteral("GZD"), C::Equal, false},
            {QStringLiteral("按手工单号过滤"), QStringLiteral("fstr3"), C::Equal, true},
            {QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductNames"), C::Equal, false},
            {QStringLiteral("按交货日期"), QStringLiteral("fdatFinishDate"), C::OnOrBefore, false}};
}

QList<FilterRoot> UndispatchedListRoots(bool withMachine)
{
    using C = FilterCompare;
    QList<FilterRoot> roots{{QStringLiteral("按工序过滤"), QStringLiteral("fstrGxName"), C::Equal, false},
                            {QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"), C::Equal, false}};
    if (withMachine)
        roots << FilterRoot{QStringLiteral("按机器过滤"), QStringLiteral("fstrMachineName"), C::Equal, true};
    roots << FilterRoot{QStringLiteral("按工艺单号过滤"), QStringLiteral("GZD"), C::Equal, false}
          << FilterRoot{QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductNames"), C::Equal, false}
          << FilterRoot{QStringLiteral("按交货日期"), QStringLiteral("fdatFinishDate"), C::OnOrBefore, false};
    return roots;
}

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
    m_rows = rows;
    if (!rows)
        return;
    connect(rows, &db::DataSet::rowsReset, this, [this] {
        // Only a new opening rebuilds the tree; the filter and a sort reset the rows too.
        if (!m_rows || !m_rows->isActive() || m_rows->isFiltered() || m_rows->resetIsReorder())
            return;
        if (isVisible())
            rebuild();
        else
            m_openCount = -1;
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
    clear();
    m_openCount = 0;
    const QList<QList<FilterChild>> children = m_rows ? BuildFilterChildren(m_roots, *m_rows, m_sortColumn,
                                                                            QStringLiteral("yyyy-MM-dd"))
                                                      : QList<QList<FilterChild>>();
    for (int i = 0; i < m_roots.size(); ++i) {
        auto *root = new QTreeWidgetItem(this, {m_roots.at(i).text});
        root->setData(0, Qt::UserRole, i);
        for (const FilterChild &c : children.value(i)) {
            auto *item = new QTreeWidgetItem(root, {c.text});
            item->setData(0, Qt::UserRole, i);
            item->setData(0, Qt::UserRole + 1, c.value);
        }
    }
    m_openCount = 1;
}

void ProduceFilterTree::itemClick(QTreeWidgetItem *item)
{
    if (!item || !item->parent() || !m_rows)
        return;
    const int i = item->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_roots.size())
        return;
    m_rows->setFiltered(false);
    m_predicate = {m_roots.at(i).column, m_roots.at(i).compare, item->data(0, Qt::UserRole + 1)};
    m_active = true;
    const FilterPredicate p = m_predicate;
    m_rows->setFilterFunction([p](const db::DataSet &ds) { return p.matches(ds); });
    m_rows->setFiltered(true);
}

void ProduceFilterTree::clearFilter()
{
    m_active = false;
    if (m_rows)
        m_rows->setFiltered(false);
}

} // namespace production

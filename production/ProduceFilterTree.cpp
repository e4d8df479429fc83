#include "production/ProduceFilterTree.h"
#include <QTimer>
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include <QBoxLayout>
#include <QSplitter>
#include "platform/data/DbError.h"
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
    case FilterCompare::SameDay: {
        const QDate d = dateOf(cell);
        return d.isValid() && d == dateOf(value);
    }
    case FilterCompare::Contains:
        return !cell.isNull() && cell.toString().trimmed().contains(value.toString().trimmed());
    }
    return false;
}

bool FilterPredicate::matches(const db::DataSet &rows) const
{
    const db::Field *f = rows.findField(column);
    return f && matches(f->value());
}

namespace {
// The text of a text cell over the rows' own storage (no copy), valid while the rows stay as
// they are; other cells as their value's text.
QString cellText(const db::DataSet &rows, int r, int idx)
{
    const db::RowValues::Cell *c = rows.cellAt(r, idx);
    if (c && c->type == db::RowValues::Text)
        return QString::fromRawData(reinterpret_cast<const QChar *>(c->text), qsizetype(c->len));
    if (c && c->type == db::RowValues::Null)
        return {};
    return rows.valueAt(r, idx).toString();
}

// The day of a date cell, from its wall-clock value where that reads back unchanged, else as
// its value gives it.
QDate cellDay(const db::DataSet &rows, int r, int idx)
{
    const db::RowValues::Cell *c = rows.cellAt(r, idx);
    if (c && (c->type == db::RowValues::Date || c->type == db::RowValues::DateTime) && db::RowValues::steadyStamp(*c))
        return QDate::fromJulianDay(c->i / 86400000LL);
    if (c && c->type == db::RowValues::Null)
        return {};
    return dateOf(rows.valueAt(r, idx));
}
} // namespace

QList<QList<FilterChild>> BuildFilterChildren(const QList<FilterRoot> &roots, const db::DataSet &rows,
                                              const QString &sortColumn, const QString &shortDateFormat)
{
    QList<QList<FilterChild>> out;
    out.resize(roots.size());
    if (!rows.isActive())
        return out;
    const int n = rows.recordCount();
    // The walk order per sort column, made once for the roots that share it.
    QHash<QString, std::vector<int>> orders;
    const auto orderBy = [&](const QString &column) -> const std::vector<int> & {
        auto it = orders.find(column);
        if (it != orders.end())
            return *it;
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        const int sortIdx = column.isEmpty() ? -1 : rows.fieldIndex(column);
        if (sortIdx >= 0) {
            std::vector<QString> keys(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                keys[size_t(r)] = cellText(rows, r, sortIdx);
            std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        }
        return *orders.insert(column, std::move(order));
    };
    for (int i = 0; i < roots.size(); ++i) {
        const FilterRoot &root = roots.at(i);
        if (root.kind != FilterRootKind::Values)
            continue;
        const int idx = rows.fieldIndex(root.column);
        if (idx < 0)
            continue;
        const std::vector<int> &order = orderBy(root.sortColumn.isEmpty() ? sortColumn : root.sortColumn);
        // Most rows repeat a value already listed: they are skipped before any text is made.
        QSet<QString> seen;
        QSet<qint64> seenDays;
        const bool days = root.compare == FilterCompare::OnOrBefore || root.compare == FilterCompare::SameDay;
        for (int r : order) {
            FilterChild child;
            if (days) {
                const QDate d = cellDay(rows, r, idx);
                if (!d.isValid() || seenDays.contains(d.toJulianDay()))
                    continue;
                seenDays.insert(d.toJulianDay());
                child.text = d.toString(shortDateFormat);
                child.value = d;
            } else {
                const QString raw = cellText(rows, r, idx);
                const QString text = root.trimListed ? raw.trimmed() : raw;
                if (seen.contains(text) || (root.skipEmpty && text.trimmed().isEmpty()))
                    continue;
                // The child keeps its own copy: the rows' storage goes with the next opening.
                child.text = QString(text.constData(), text.size());
                child.value = child.text.trimmed();
                seen.insert(child.text);
                out[i] << child;
                continue;
            }
            if (child.text.trimmed().isEmpty() && root.skipEmpty)
                continue;
            if (seen.contains(child.text))
                continue;
            seen.insert(child.text);
            out[i] << child;
        }
    }
    return out;
}

FilterRoot QueryRoot(const QString &text, const QString &sql, const QVariantMap &params, bool clearsSwitch,
                     bool becomesListText)
{
    FilterRoot r;
    r.text = text;
    r.kind = FilterRootKind::Query;
    r.sql = sql;
    r.params = params;
    r.clearsSwitch = clearsSwitch;
    r.becomesListText = becomesListText;
    return r;
}

FilterRoot ValueRoot(const QString &text, const QString &column, bool skipEmpty)
{
    FilterRoot r;
    r.text = text;
    r.column = column;
    r.skipEmpty = skipEmpty;
    return r;
}

FilterRoot ResetRoot(const QString &text)
{
    FilterRoot r;
    r.text = text;
    r.kind = FilterRootKind::Reset;
    return r;
}

QList<DocumentPeriod> DocumentPeriods(const QDate &loginDate)
{
    const QDate first(loginDate.year(), loginDate.month(), 1);
    return {{QStringLiteral("全部单据"), QDate(), QDate()},
            {QStringLiteral("本月单据"), first, loginDate.addDays(1)},
            {QStringLiteral("上月单据"), first.addMonths(-1), first}};
}

bool InPeriod(const DocumentPeriod &period, const QDateTime &at)
{
    if (!at.isValid())
        return period.unlimited();
    const QDate d = at.date();
    return (period.from.isNull() || d >= period.from) && (period.to.isNull() || d < period.to);
}

QString PeriodCondition(const DocumentPeriod &period, const QString &column, QVariantMap &params)
{
    if (period.unlimited())
        return {};
    if (!IsPlainIdentifier(column))
        throw db::DbError(QStringLiteral("无效的名称: %1").arg(column));
    QString out;
    if (!period.from.isNull()) {
        out += QStringLiteral(" and %1 >= :pfrom").arg(column);
        params.insert(QStringLiteral("pfrom"), QDateTime(period.from, QTime(0, 0)));
    }
    if (!period.to.isNull()) {
        out += QStringLiteral(" and %1 < :pto").arg(column);
        params.insert(QStringLiteral("pto"), QDateTime(period.to, QTime(0, 0)));
    }
    return out;
}

FilterRoot PeriodRoot(const DocumentPeriod &period, const QString &sql, const QVariantMap &params, bool clearsSwitch,
                      bool becomesListText)
{
    return QueryRoot(period.text, sql, params, clearsSwitch, becomesListText);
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
          // A delivery date keeps the rows due that day.
          << FilterRoot{QStringLiteral("按交货日期"), QStringLiteral("fdatFinishDate"), C::SameDay, false};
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
        if (m_filtering || !m_rows || !m_rows->isActive() || m_rows->isFiltered() || m_rows->resetIsReorder())
            return;
        if (!isVisible()) {
            m_openCount = -1;
        } else if (m_rows->recordCount() >= DeferredTreeRows) {
            // Thousands of rows: the list paints its first page before the tree lists their
            // values (tens of thousands of items take a moment); the tree follows in the next
            // turn of the event loop.
            m_buildPending = true;
            ++m_rebuilds;
            QTimer::singleShot(0, this, [this] {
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
    const QList<QList<FilterChild>> children = m_rows ? BuildFilterChildren(m_roots, *m_rows, m_sortColumn,
                                                                            QStringLiteral("yyyy-MM-dd"))
                                                      : QList<QList<FilterChild>>();
    for (int i = 0; i < m_roots.size(); ++i) {
        auto *root = new QTreeWidgetItem(this, {m_roots.at(i).text});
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
        const FilterRoot root = m_roots.at(i);
        if (root.kind == FilterRootKind::Reset) {
            clearFilter();
            if (QTreeWidgetItem *again = topLevelItem(i))
                setCurrentItem(again);
        } else if (root.kind == FilterRootKind::Query && m_runQuery) {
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
    m_chosen.insert(i, m_predicate);
    const QList<FilterPredicate> all = m_chosen.values();
    m_rows->setFilterFunction([all](const db::DataSet &ds) {
        return std::all_of(all.begin(), all.end(), [&ds](const FilterPredicate &p) { return p.matches(ds); });
    });
    m_rows->setFiltered(true);
    m_filtering = false;
}

void ProduceFilterTree::setCombining(bool on)
{
    m_combining = on;
}

void ProduceFilterTree::clearFilter()
{
    m_active = false;
    m_chosen.clear();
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
    const int at = outer ? outer->indexOf(grid) : -1;
    if (outer && at >= 0) {
        outer->removeWidget(grid);
        outer->insertWidget(at, splitter, 1);
    }
    splitter->addWidget(tree);
    splitter->addWidget(grid);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 800});
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, FormColor);
    tree->setPalette(pal);
    tree->setVisible(Option(QStringLiteral("YbszCbm14")) == QLatin1String("-1"));
    return splitter;
}

} // namespace production

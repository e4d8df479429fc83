/*
 * Works out the distinct values a list's filter tree offers, tests cells against a chosen value,
 * and builds roots and date conditions for the lists' statements. BuildFilterChildren fills one
 * child list per root from the loaded rows, and a FilterPredicate holding a column, a comparison
 * and a child's value then tests single cells. Both sides trim text and reduce dates to days, so
 * they have to change together. The period functions follow the same half-open rule twice, once in
 * memory (InPeriod) and once as SQL (PeriodCondition).
 */
#include "production/ProduceFilterTree_Rules.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <QHash>
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "platform/data/DbError.h"
#include <QSet>
#include <algorithm>
#include <numeric>

namespace production {

namespace {
// An invalid QDate stands for "no date", and callers test for it. Text is tried as a full ISO date
// and time first; if that fails, its first ten characters must be a plain date. So "2024-03-05xyz"
// fails the first try and still gives 5 March 2024.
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
        // A null cell equals nothing, not even an empty value, while a cell holding empty text
        // does equal an empty value.
        return !cell.isNull() && cell.toString().trimmed() == value.toString().trimmed();
    case FilterCompare::OnOrBefore: {
        const QDate d = dateOf(cell);
        const QDate limit = dateOf(value);
        // Both validity tests are needed: an invalid QDate orders before valid ones, so without
        // the first test a row with no date would pass as early enough.
        return d.isValid() && limit.isValid() && d <= limit;
    }
    case FilterCompare::SameDay: {
        const QDate d = dateOf(cell);
        // The value's date needs no test of its own, since a valid day never equals an invalid
        // one.
        return d.isValid() && d == dateOf(value);
    }
    case FilterCompare::Contains:
        // An empty value is contained in every text, so it keeps each row whose cell is not null.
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
    // A null QString equals an empty one, so null cells and empty cells count as the same value
    // when duplicates are dropped.
    if (c && c->type == db::RowValues::Null)
        return {};
    return rows.valueAt(r, idx).toString();
}

// The day of a date cell, from its wall-clock value where that reads back unchanged, else as
// its value gives it.
QDate cellDay(const db::DataSet &rows, int r, int idx)
{
    const db::RowValues::Cell *c = rows.cellAt(r, idx);
    // The stamp counts milliseconds from Julian day 0, and the integer division drops the time of
    // day: 2460311 * 86400000 + 3600000, one in the morning, gives day 2460311, which is 1 January
    // 2024.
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
    // Sized before the early return, so the result has an entry for each root at the root's own
    // index even when the dataset is closed. Query and reset roots, and roots whose column the
    // rows lack, keep an empty list.
    out.resize(roots.size());
    if (!rows.isActive())
        return out;
    const int n = rows.recordCount();
    // The walk order per sort column, made once for the roots that share it.
    QHash<QString, std::vector<int>> orders;
    // The returned reference points into the hash, and a later insert may move its entries. Each
    // root finishes its walk before the next one asks for an order.
    const auto orderBy = [&](const QString &column) -> const std::vector<int> & {
        auto it = orders.find(column);
        if (it != orders.end())
            return *it;
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // With no sort column, or one the rows lack, the order stays 0, 1, 2 and so on, as loaded.
        const int sortIdx = column.isEmpty() ? -1 : rows.fieldIndex(column);
        if (sortIdx >= 0) {
            std::vector<QString> keys(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                keys[size_t(r)] = cellText(rows, r, sortIdx);
            // Keys compare as text, so "10" comes before "9". Row numbers are sorted, not rows,
            // and ties keep their loaded order: the keys B, A, B give the walk 1, 0, 2.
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
        // The comparison, not the column's type, decides whether values are listed as days. Rows
        // at 08:00 and 17:00 of one day then share a single child.
        const bool days = root.compare == FilterCompare::OnOrBefore || root.compare == FilterCompare::SameDay;
        for (int r : order) {
            FilterChild child;
            if (days) {
                const QDate d = cellDay(rows, r, idx);
                // A row without a date gets no child here, whatever skipEmpty says.
                if (!d.isValid() || seenDays.contains(d.toJulianDay()))
                    continue;
                seenDays.insert(d.toJulianDay());
                child.text = d.toString(shortDateFormat);
                child.value = d;
            } else {
                const QString raw = cellText(rows, r, idx);
                // With trimListed, "A" and "A " give one child. Without it they give two, and both
                // carry the value "A".
                const QString text = root.trimListed ? raw.trimmed() : raw;
                if (seen.contains(text) || (root.skipEmpty && text.trimmed().isEmpty()))
                    continue;
                // The child keeps its own copy: the rows' storage goes with the next opening.
                child.text = QString(text.constData(), text.size());
                // The compared value is trimmed even when the listed text is not, because Equal
                // trims the cell as well.
                child.value = child.text.trimmed();
                seen.insert(child.text);
                out[i] << child;
                continue;
            }
            if (child.text.trimmed().isEmpty() && root.skipEmpty)
                continue;
            // Different days can still format alike. With a format such as "MM-dd", 5 March of two
            // years gives the same text, and only the day met first in the walk is listed.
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

// The kind stays Values and the comparison Equal, both from the struct's defaults; a date root has
// to set its comparison itself.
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
    // For a login on 15 March 2024 this is 1 March: this month runs from 1 March up to but not
    // including 16 March, last month from 1 February to 1 March. In January, addMonths(-1) goes
    // back to December of the year before. An invalid login date leaves the bounds null, so no
    // period has a limit.
    const QDate first(loginDate.year(), loginDate.month(), 1);
    return {{QStringLiteral("全部单据"), QDate(), QDate()},
            {QStringLiteral("本月单据"), first, loginDate.addDays(1)},
            {QStringLiteral("上月单据"), first.addMonths(-1), first}};
}

bool InPeriod(const DocumentPeriod &period, const QDateTime &at)
{
    // A missing time lies in no limited period, only in the one without bounds.
    if (!at.isValid())
        return period.unlimited();
    const QDate d = at.date();
    return (period.from.isNull() || d >= period.from) && (period.to.isNull() || d < period.to);
}

QString PeriodCondition(const DocumentPeriod &period, const QString &column, QVariantMap &params)
{
    if (period.unlimited())
        return {};
    // The column goes into the statement as text, since a name cannot be bound like a value, so
    // anything but a plain identifier is refused with an exception. An unlimited period returns
    // earlier and never looks at the column.
    if (!IsPlainIdentifier(column))
        throw db::DbError(QStringLiteral("无效的名称: %1").arg(column));
    QString out;
    if (!period.from.isNull()) {
        out += QStringLiteral(" and %1 >= :pfrom").arg(column);
        // Bounds are bound as midnight, so a time on the first day is included and one on the end
        // day is not. The names pfrom and pto are fixed: a second condition written into the same
        // params would replace the first one's bounds.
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
    // The fourth value of each entry is skipEmpty. Entry order is the order of the roots, and
    // BuildFilterChildren returns its lists by the same index.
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
    // Added at this point, not at the end, so the machine root keeps its place between customer
    // and ticket number. Later roots move up by one index when it is left out.
    if (withMachine)
        roots << FilterRoot{QStringLiteral("按机器过滤"), QStringLiteral("fstrMachineName"), C::Equal, true};
    roots << FilterRoot{QStringLiteral("按工艺单号过滤"), QStringLiteral("GZD"), C::Equal, false}
          << FilterRoot{QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductNames"), C::Equal, false}
          // A delivery date keeps the rows due that day.
          << FilterRoot{QStringLiteral("按交货日期"), QStringLiteral("fdatFinishDate"), C::SameDay, false};
    return roots;
}

} // namespace production

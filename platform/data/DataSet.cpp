#include "platform/data/DataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Decimal.h"
#include "platform/data/Driver.h"
#include "platform/data/FilterExpr.h"
#include "platform/data/SortKeys.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVarLengthArray>
#include <algorithm>
#include <type_traits>
#include <cstring>
#include <cmath>
#include <limits>
#include <numeric>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace db {



namespace {
bool isNullVariant(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

int compareValues(const QVariant &a, const QVariant &b)
{
    return detail::compareVariants(a, b);
}

// The cell of a field in the view's i-th row as held, for walks over every row (null when the row
// holds fewer values). The cells lie apart from the rows: those of a row further on are asked for ahead, so
// the walk waits on memory less.
template <class Rows>
Q_ALWAYS_INLINE const RowValues::Cell *viewCell(const Rows &rows, const std::vector<int> &view, size_t i, int idx)
{
    if (i + 16 < view.size())
        if (const RowValues::Cell *ahead = rows[size_t(view[i + 16])].values.cellAt(idx))
            __builtin_prefetch(ahead);
    return rows[size_t(view[i])].values.cellAt(idx);
}

} // namespace

// Orders two cell values: NULL first, numbers as numbers, dates as dates, else text.
int detail::compareVariants(const QVariant &a, const QVariant &b)
{
    const bool an = isNullVariant(a), bn = isNullVariant(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
               || t == QMetaType::ULongLong || t == QMetaType::Float || t == QMetaType::Short;
    };
    if (numeric(ta) && numeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime || ta == QMetaType::QDate || tb == QMetaType::QDate) {
        const QDateTime x = Field::parseDateTime(a), y = Field::parseDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

DataSet::DataSet(QObject *parent)
    : QObject(parent), m_handlers(size_t(Event::Count_)), m_store(std::make_shared<Store>())
{
}

DataSet::~DataSet()
{
    endStream(false);
    detachMaster();
}

void DataSet::setConnection(Connection *con)
{
    m_con = con;
}

Connection *DataSet::connection() const
{
    return m_con.data();
}

void DataSet::on(Event e, Handler h)
{
    m_handlers[size_t(e)].push_back(std::move(h));
}

void DataSet::clearHandlers(Event e)
{
    m_handlers[size_t(e)].clear();
}

bool DataSet::fire(Event e)
{
    try {
        for (auto &h : m_handlers[size_t(e)])
            h(*this);
    } catch (const Abort &) {
        return false;
    }
    return true;
}

void DataSet::fireAfter(Event e)
{
    for (auto &h : m_handlers[size_t(e)])
        h(*this);
}

void DataSet::checkActive() const
{
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("数据集%1未打开").arg(objectName()));
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

// ---------------------------------------------------------------- fields

Field *DataSet::defineField(const QString &name, QMetaType::Type type, Field::Kind kind)
{
    const int idx = int(m_fields.size());
    m_fields.push_back(std::make_unique<Field>(this, idx, name, type, kind));
    m_fieldIndex.insert(name.toLower(), idx);
    return m_fields.back().get();
}

Field *DataSet::addField(const QString &name, QMetaType::Type type, Field::Kind kind)
{
    if (isActive())
        throw DbError(QStringLiteral("数据集打开时不能增加字段%1").arg(name));
    if (findField(name))
        throw DbError(QStringLiteral("字段%1重复").arg(name));
    return defineField(name, type, kind);
}

void DataSet::clearFields()
{
    m_fields.clear();
    m_fieldIndex.clear();
}

int DataSet::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toLower(), -1);
}

Field *DataSet::findField(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

Field *DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("%1: 找不到字段'%2'").arg(objectName(), name));
    return f;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (auto &f : m_fields)
        out << f->name();
    return out;
}

const DataSet::Row *DataSet::currentRowPtr() const
{
    if (m_view.empty() || m_cur < 0 || m_cur >= int(m_view.size()))
        return nullptr;
    return &m_store->rows[size_t(m_view[size_t(m_cur)])];
}

int DataSet::storeIndex() const
{
    if (m_view.empty() || m_cur < 0 || m_cur >= int(m_view.size()))
        return -1;
    return m_view[size_t(m_cur)];
}

QVariant DataSet::readField(int index) const
{
    if (m_ctxRow)
        return m_ctxRow->value(index);
    if (isEditing())
        return m_buffer.value(index);
    if (m_hasUnread && m_fields[size_t(index)]->m_unread)
        const_cast<DataSet *>(this)->completeQuietly(currentRow());
    const Row *r = currentRowPtr();
    if (!r || index >= r->values.size())
        return {};
    return r->values.at(index);
}

const RowValues::Cell *DataSet::readCell(int index) const
{
    if (m_ctxRow)
        return m_ctxRow->cellAt(index);
    if (isEditing())
        return m_buffer.cellAt(index);
    const Row *r = currentRowPtr();
    return r ? r->values.cellAt(index) : nullptr;
}

QVariant DataSet::coerce(int index, const QVariant &v) const
{
    const Field *f = m_fields[size_t(index)].get();
    if (isNullVariant(v))
        return QVariant();
    if (f->type() == QMetaType::QString || f->type() == QMetaType::UnknownType)
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant(); // an emptied number or date edit means no value
    if (f->isNumeric() && v.typeId() == QMetaType::QString && IsUnfinishedNumber(v.toString()))
        return QVariant(); // a sign or point left alone: no digits typed, no value
    if (f->isDate()) {
        const QDateTime dt = Field::parseDateTime(v);
        if (!dt.isValid())
            throw DbError(QStringLiteral("'%1'不是有效的日期").arg(v.toString()));
        return dt;
    }
    if (f->isNumeric() && v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!ReadNumber(v.toString(), &d))
            throw DbError(QStringLiteral("'%1'不是有效的数值").arg(v.toString()));
        if (f->type() == QMetaType::Double)
            return d;
        if (std::fabs(d) >= 9.2e18)
            throw DbError(QStringLiteral("'%1'不是有效的数值").arg(v.toString()));
        return QVariant(qlonglong(std::llround(d)));
    }
    if (f->isNumeric() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)) {
        // A computed NaN or infinity is refused as a typed one is: stored, it poisons every sum.
        const double d = v.toDouble();
        if (IsNonFiniteNumber(d))
            throw DbError(QStringLiteral("'%1'不是有效的数值").arg(QString::number(d)));
    }
    if (v.typeId() == QMetaType::Bool && f->isNumeric())
        return v.toBool() ? dialect::trueFlag(m_con ? m_con->dialect() : Dialect::PostgreSQL) : 0;
    return v;
}

void DataSet::writeField(int index, const QVariant &v)
{
    Field *f = m_fields[size_t(index)].get();
    if (m_inCalc && m_ctxRow) {
        if (f->kind() != Field::Kind::Calculated)
            throw DbError(QStringLiteral("计算时不能修改字段'%1'").arg(f->name()));
        m_ctxRow->set(index, v);
        return;
    }
    checkActive();
    if (!isEditing())
        throw DbError(QStringLiteral("%1不在编辑状态，不能修改字段'%2'").arg(objectName(), f->name()));
    if (f->readOnly())
        throw DbError(QStringLiteral("字段'%1'不能修改").arg(f->label()));
    const QVariant nv = coerce(index, v);
    const QVariant old = m_buffer.value(index);
    if (old == nv && isNullVariant(old) == isNullVariant(nv))
        return;
    m_buffer.set(index, nv);
    m_modified = true;
    if (f->kind() == Field::Kind::Data)
        calcFields(m_buffer);
    if (!quiet()) {
        emit fieldChanged(f);
        emit rowChanged(m_cur);
    }
}

void DataSet::calcFields(Row &row)
{
    calcFields(row.values);
}

void DataSet::calcFields(RowValues &values)
{
    if (m_handlers[size_t(Event::CalcFields)].empty())
        return;
    bool any = false;
    for (auto &f : m_fields)
        any = any || f->kind() == Field::Kind::Calculated;
    if (!any)
        return;
    RowValues *saved = m_ctxRow;
    const bool savedCalc = m_inCalc;
    m_ctxRow = &values;
    m_inCalc = true;
    try {
        fireAfter(Event::CalcFields);
    } catch (...) {
        m_ctxRow = saved;
        m_inCalc = savedCalc;
        throw;
    }
    m_ctxRow = saved;
    m_inCalc = savedCalc;
}

// ---------------------------------------------------------------- open / close

namespace {
// The thread the rows of long lists are freed on: one of its own, so that painting's parallel
// fills on the global pool never wait behind it. Its tasks end before the program does.
QThreadPool &releasePool()
{
    static QThreadPool pool;
    static const bool oneThread = (pool.setMaxThreadCount(1), true);
    Q_UNUSED(oneThread);
    return pool;
}
} // namespace

void DataSet::waitForReleasedRows()
{
    releasePool().waitForDone();
}

void DataSet::resetStore()
{
    // The rows of a long list are given back on a worker thread: freeing a few million rows takes
    // a third of a second or more, which the rows read again (a title click on a list holding them
    // all) would otherwise wait for. Their texts are shared with counts safe on any thread.
    if (m_store && m_store.use_count() == 1 && m_store->rows.size() >= 100000)
        releasePool().start([old = std::move(m_store)]() mutable { old.reset(); });
    m_store = std::make_shared<Store>();
    m_seenVersion = 0;
    m_view.clear();
    m_posValid = false;
    m_cur = 0;
}

void DataSet::doOpen()
{
    // An in-memory dataset starts empty each time it opens.
    resetStore();
}

void DataSet::doInsertRow(Row &) {}
void DataSet::doUpdateRow(Row &) {}
void DataSet::doDeleteRow(const Row &) {}
void DataSet::masterChanged() {}

bool DataSet::open()
{
    if (isActive())
        return true;
    if (!fire(Event::BeforeOpen))
        return false;
    forgetServerShape();
    doOpen();
    applyFilterAndSortTexts();
    settleStreamAtOpen();
    // Calculated fields are filled once per row on open.
    if (!m_handlers[size_t(Event::CalcFields)].empty())
        for (auto &r : m_store->rows)
            calcFields(r);
    m_seenVersion = m_store->version;
    m_state = State::Browse;
    rebuildView(false);
    m_cur = 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (!quiet()) {
        emit stateChanged();
        emit rowsReset();
        emit currentChanged(currentRow());
    }
    notifyMaster();
    fireAfter(Event::AfterOpen);
    if (!m_view.empty())
        fireAfter(Event::AfterScroll);
    return true;
}

void DataSet::close()
{
    if (!isActive())
        return;
    if (!fire(Event::BeforeClose))
        return;
    // Unposted edits are dropped, as closing always did.
    m_buffer.clear();
    m_pendingInsert = -1;
    m_modified = false;
    endStream(true);
    forgetServerShape();
    doClose();
    resetStore();
    m_state = State::Inactive;
    m_bof = m_eof = true;
    if (!quiet()) {
        emit stateChanged();
        emit rowsReset();
    }
    notifyMaster();
    fireAfter(Event::AfterClose);
}

bool DataSet::refresh()
{
    checkActive();
    if (!checkBrowseMode())
        return false;
    if (!fire(Event::BeforeRefresh))
        return false;
    const QStringList keys = keyFields();
    QVariantList keyValues;
    for (const QString &k : keys)
        keyValues << (findField(k) ? value(k) : QVariant());
    const int oldRow = m_cur;
    endStream(true);
    forgetServerShape();
    doOpen();
    applyFilterAndSortTexts();
    settleStreamAtOpen();
    if (!m_handlers[size_t(Event::CalcFields)].empty())
        for (auto &r : m_store->rows)
            calcFields(r);
    m_seenVersion = m_store->version;
    rebuildView(false);
    m_cur = 0;
    bool found = false;
    if (!keys.isEmpty() && !isEmpty()) {
        for (int i = 0; i < int(m_view.size()) && !found; ++i) {
            if (rowMatches(m_store->rows[size_t(m_view[size_t(i)])], keys, keyValues, NoOptions)) {
                m_cur = i;
                found = true;
            }
        }
    }
    if (!found)
        m_cur = std::clamp(oldRow, 0, std::max(0, recordCount() - 1));
    m_bof = m_eof = m_view.empty();
    if (!quiet()) {
        emit rowsReset();
        emit currentChanged(currentRow());
    }
    notifyMaster();
    fireAfter(Event::AfterRefresh);
    return true;
}

// ---------------------------------------------------------------- view

bool DataSet::passesFilter(Row &row)
{
    if (!m_filtered || (!m_filterFn && !m_filterExpr))
        return true;
    RowValues *saved = m_ctxRow;
    m_ctxRow = &row.values;
    bool ok = true;
    try {
        if (m_filterExpr)
            ok = m_filterExpr(*this);
        if (ok && m_filterFn)
            ok = m_filterFn(*this);
    } catch (...) {
        m_ctxRow = saved;
        throw;
    }
    m_ctxRow = saved;
    return ok;
}

void DataSet::rebuildView(bool keepPosition, bool everyRow)
{
    const Bookmark bm = keepPosition ? bookmark() : -1;
    m_view.clear();
    m_posValid = false;
    auto &rows = m_store->rows;
    m_view.reserve(rows.size());
    if (everyRow) {
        // Known to show every stored row (nothing to ask of the rows themselves): in store order.
        m_view.resize(rows.size());
        std::iota(m_view.begin(), m_view.end(), 0);
    } else {
        const bool filterAsks = m_filtered && (m_filterFn || m_filterExpr);
        for (size_t i = 0; i < rows.size(); ++i) {
            Row &r = rows[i];
            if (r.status == Row::Deleted || r.status == Row::Discarded)
                continue;
            if (r.status == Row::Pending && int(i) != m_pendingInsert)
                continue;
            if (filterAsks && int(i) != m_pendingInsert && !passesFilter(r))
                continue;
            m_view.push_back(int(i));
        }
    }
    // Every row taken, in store order: the sort may read the rows straight through. Rows the
    // server sorted otherwise go back to the statement's order without a sort of their own.
    if (!m_sortKeys.empty() || (m_storeReordered && !m_serverSorted && !m_statementKeys.empty()))
        sortView(m_view.size() == rows.size());
    m_cur = 0;
    if (bm >= 0) {
        auto it = std::find(m_view.begin(), m_view.end(), int(bm));
        if (it != m_view.end())
            m_cur = int(it - m_view.begin());
    }
    m_seenVersion = m_store->version;
}

int DataSet::compareRows(int a, int b, size_t firstKey) const
{
    const auto &rows = m_store->rows;
    const Row &ra = rows[size_t(a)], &rb = rows[size_t(b)];
    for (size_t k = firstKey; k < m_sortKeys.size(); ++k) {
        const auto [idx, desc] = m_sortKeys[k];
        const int c = idx < ra.values.size() && idx < rb.values.size()
                          ? RowValues::compare(ra.values.cell(idx), rb.values.cell(idx))
                          : compareValues(ra.values.value(idx), rb.values.value(idx));
        if (c != 0)
            return desc ? -c : c;
    }
    return 0;
}

void DataSet::sortView(bool storeOrder)
{
    // A sort going down shows the list going up turned round, rows of one value included: a
    // second click on a title turns the list over, and the server, which reads the list again in
    // the same order, reads it off the index that serves going up, backwards. Rows the server
    // gave in this order are in it already: only a row changed here moves, among its equals.
    const bool turn = !m_sortKeys.empty() && m_sortKeys.front().second && !m_serverSorted;
    // Rows the server gave in another order than the statement's leave their ties in that order:
    // the statement's own keys, after the sort's, put them back in the statement's.
    const bool ties = m_storeReordered && !m_serverSorted && !m_statementKeys.empty();
    if (!turn && !ties)
        return sortViewStable(storeOrder);
    struct Keys
    {
        std::vector<std::pair<int, bool>> &keys;
        std::vector<std::pair<int, bool>> kept;
        Keys(std::vector<std::pair<int, bool>> &k, bool turn, const std::vector<std::pair<int, bool>> *ties)
            : keys(k), kept(k)
        {
            if (turn)
                for (auto &key : keys)
                    key.second = !key.second;
            if (ties)
                keys.insert(keys.end(), ties->begin(), ties->end());
        }
        ~Keys() { keys.swap(kept); }
    } keys(m_sortKeys, turn, ties ? &m_statementKeys : nullptr);
    sortViewStable(storeOrder);
    if (turn)
        std::reverse(m_view.begin(), m_view.end());
}

void DataSet::sortViewStable(bool storeOrder)
{
    // Lists are sorted by one column nearly always: when that column holds one kind of value
    // (numbers, dates or texts as read, besides NULLs), its keys are gathered once beside the
    // row numbers, so the sort compares them in place instead of reaching into every row;
    // further sort columns only break ties.
    const auto &rows = m_store->rows;
    const auto [idx, desc] = m_sortKeys.front();
    const bool more = m_sortKeys.size() > 1;
    auto generic = [&] {
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) { return compareRows(a, b, 0) < 0; });
    };
    enum Kind : quint8 { None, Number, Stamp, Text };
    auto kindOf = [](RowValues::Type t) {
        switch (t) {
        case RowValues::Int32:
        case RowValues::Int64:
        case RowValues::Double:
            return Number;
        case RowValues::Date:
        case RowValues::DateTime:
            return Stamp;
        case RowValues::Text:
            return Text;
        default:
            return None;
        }
    };
    Kind kind = None;
    for (int r : m_view) {
        const RowValues &v = rows[size_t(r)].values;
        if (idx >= v.size())
            return generic();
        const RowValues::Cell &c = v.cell(idx);
        if (c.type != RowValues::Null) {
            kind = kindOf(c.type);
            // Texts the program wrote are held as strings of their own; the text sort reads both.
            if (c.type == RowValues::Other && c.other->typeId() == QMetaType::QString && !more)
                kind = Text;
            break;
        }
    }
    if (kind == None)
        return generic();
    auto tie = [&](int c, int a, int b) {
        if (c != 0)
            return desc ? c > 0 : c < 0;
        return more && compareRows(a, b, 1) < 0;
    };
    // One key per shown row; false when a row holds another kind of value in the column.
    auto gather = [&](auto &keys, auto keyOf) {
        keys.reserve(m_view.size());
        for (int r : m_view) {
            const RowValues &v = rows[size_t(r)].values;
            if (idx >= v.size())
                return false;
            const RowValues::Cell &c = v.cell(idx);
            if (c.type != RowValues::Null && kindOf(c.type) != kind)
                return false;
            keys.push_back(keyOf(c, r));
        }
        return true;
    };
    if (kind == Text && !more)
        return sortTexts(idx, desc) ? void() : generic();
    if (kind == Text) {
        struct Key
        {
            const char16_t *text; // null for NULL
            quint32 len;
            int row;
        };
        std::vector<Key> keys;
        if (!gather(keys, [](const RowValues::Cell &c, int r) {
                return c.type == RowValues::Null ? Key{nullptr, 0, r} : Key{c.text, c.len, r};
            }))
            return generic();
        std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
            int c;
            if (!a.text || !b.text)
                c = !a.text == !b.text ? 0 : (!a.text ? -1 : 1);
            else
                c = QStringView(a.text, qsizetype(a.len)).compare(QStringView(b.text, qsizetype(b.len)));
            return tie(c, a.row, b.row);
        });
        for (size_t i = 0; i < keys.size(); ++i)
            m_view[i] = keys[i].row;
        return;
    }
    if (more) {
        struct Key
        {
            double d; // numbers; dates as wall-clock milliseconds, which a double holds exactly
            int row;
            bool null;
        };
        std::vector<Key> keys;
        if (!gather(keys, [](const RowValues::Cell &c, int r) {
                const bool null = c.type == RowValues::Null;
                return Key{null ? 0 : (c.type == RowValues::Double ? c.d : double(c.i)), r, null};
            }))
            return generic();
        std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
            int c;
            if (a.null || b.null)
                c = a.null == b.null ? 0 : (a.null ? -1 : 1);
            else
                c = a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
            return tie(c, a.row, b.row);
        });
        for (size_t i = 0; i < keys.size(); ++i)
            m_view[i] = keys[i].row;
        return;
    }
    // One column of numbers or dates: each value becomes an unsigned key in the column's order
    // (NULL lowest, descending by flipping every bit), gathered in one pass, and a radix sort
    // orders them in a few passes over the bytes that differ. It is stable, so equal values keep
    // the order they were shown in, as the comparing sort did.
    struct Key
    {
        quint64 key;
        int row;
    };
    const size_t n = m_view.size();
    SortScratch<Key> keys(n), spare(n);
    // One pass over the cells, noting the bits in which the keys differ for the radix sort.
    quint64 differ = 0;
    auto gatherKeys = [&](auto cellOf) {
        quint64 first = 0;
        for (size_t i = 0; i < n; ++i) {
            const auto [r, cell] = cellOf(i);
            if (!cell)
                return false;
            const RowValues::Cell &c = *cell;
            const bool null = c.type == RowValues::Null;
            if (!null && kindOf(c.type) != kind)
                return false;
            const quint64 key = numberSortKey(null ? 0.0 : (c.type == RowValues::Double ? c.d : double(c.i)), null, desc);
            if (i == 0)
                first = key;
            differ |= key ^ first;
            keys[i] = {key, r};
        }
        return true;
    };
    // The rows as stored are read straight through; a view in another order by its row numbers.
    const bool gathered = storeOrder ? gatherKeys([&](size_t i) { return std::pair{int(i), rows[i].values.cellAt(idx)}; })
                                     : gatherKeys([&](size_t i) { return std::pair{m_view[i], viewCell(rows, m_view, i, idx)}; });
    if (!gathered)
        return generic();
    radixSort(keys.data(), spare.data(), n, differ);
    for (size_t i = 0; i < n; ++i)
        m_view[i] = keys[i].row;
}

bool DataSet::sortTexts(int idx, bool desc)
{
    // One column of texts (NULLs first, last when descending; equal texts keep the order they were
    // shown in), ordered by orderTexts (SortKeys.h) from their places gathered here.
    const auto &rows = m_store->rows;
    const size_t n = m_view.size();
    SortScratch<const char16_t *> texts(n);
    SortScratch<quint32> lens(n);
    SortScratch<int> rowOf(n), order(n);
    std::vector<int> nulls;
    static const char16_t none = 0;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const int r = m_view[i];
        const RowValues::Cell *cell = viewCell(rows, m_view, i, idx);
        if (!cell)
            return false;
        const RowValues::Cell &c = *cell;
        const char16_t *text;
        quint32 len;
        if (c.type == RowValues::Text) {
            text = c.text;
            len = c.len;
        } else if (c.type == RowValues::Other && c.other->typeId() == QMetaType::QString) {
            // A text written by the program rather than read.
            const QString *s = static_cast<const QString *>(c.other->constData());
            text = reinterpret_cast<const char16_t *>(s->utf16());
            len = quint32(s->size());
        } else if (c.type == RowValues::Null) {
            nulls.push_back(r);
            continue;
        } else {
            return false;
        }
        texts[k] = text ? text : &none;
        lens[k] = len;
        rowOf[k] = r;
        ++k;
    }
    orderTexts(texts.data(), lens.data(), k, desc, order.data());
    size_t at = 0;
    if (!desc)
        for (int r : nulls)
            m_view[at++] = r;
    for (size_t i = 0; i < k; ++i)
        m_view[at++] = rowOf[size_t(order[i])];
    if (desc)
        for (int r : nulls)
            m_view[at++] = r;
    return true;
}

void DataSet::syncView()
{
    if (isActive() && m_seenVersion != m_store->version && !isEditing()) {
        rebuildView(true);
        if (!quiet())
            emit rowsReset();
    }
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == m_cur && isEditing())
        return m_buffer.value(fieldIndex);
    if (m_hasUnread && m_fields[size_t(fieldIndex)]->m_unread)
        const_cast<DataSet *>(this)->completeQuietly(row);
    return m_store->rows[size_t(m_view[size_t(row)])].values.value(fieldIndex);
}

void DataSet::completeUnread(int row, int fieldIndex) const
{
    if (m_fields[size_t(fieldIndex)]->m_unread)
        const_cast<DataSet *>(this)->completeQuietly(row);
}

void DataSet::completeQuietly(int row)
{
    // A reader of values (a box, a grid's cell) has no one to tell: the row stays as read, its
    // left-out cells NULL, and an edit of it reports the failure.
    try {
        completeRow(row);
    } catch (const DbError &e) {
        qWarning("%s: %s", qPrintable(objectName()), qPrintable(e.message()));
    }
}

bool DataSet::completeRow(int row)
{
    if (!m_hasUnread)
        return true;
    if (row < 0)
        row = currentRow();
    if (row < 0 || row >= int(m_view.size()) || (row == m_cur && isEditing()))
        return false;
    Row &r = m_store->rows[size_t(m_view[size_t(row)])];
    // A row being inserted has no stored record to read; its fields are the card's to fill.
    if (r.whole || r.status == Row::Inserted || r.status == Row::Pending)
        return true;
    std::vector<int> unread;
    for (const auto &f : m_fields)
        if (f->m_unread)
            unread.push_back(f->m_index);
    QVariantList values;
    if (!readUnreadCells(r.values, unread, &values) || values.size() != qsizetype(unread.size()))
        return false;
    for (size_t i = 0; i < unread.size(); ++i)
        r.values.set(unread[i], values[qsizetype(i)]);
    r.whole = true;
    return true;
}

const RowValues::Cell *DataSet::editedCellAt(int fieldIndex) const
{
    return fieldIndex < fieldCount() ? m_buffer.cellAt(fieldIndex) : nullptr;
}

const RowValues::Cell *DataSet::cellAside(int row, int fieldIndex) const
{
    if (row == m_cur && isEditing())
        return editedCellAt(fieldIndex);
    completeUnread(row, fieldIndex);
    return m_store->rows[size_t(m_view[size_t(row)])].values.cellAt(fieldIndex);
}

const RowValues *DataSet::rowAt(int row) const
{
    if (row < 0 || row >= int(m_view.size()))
        return nullptr;
    if (row == m_cur && isEditing())
        return &m_buffer;
    return &m_store->rows[size_t(m_view[size_t(row)])].values;
}

double DataSet::numberAt(int row, int fieldIndex, bool *null) const
{
    if (row >= 0 && row < int(m_view.size()) && !(row == m_cur && isEditing())) {
        if (const RowValues::Cell *c = m_store->rows[size_t(m_view[size_t(row)])].values.cellAt(fieldIndex)) {
            switch (c->type) {
            case RowValues::Null:
                if (null)
                    *null = true;
                return 0.0;
            case RowValues::Double:
                if (null)
                    *null = false;
                return c->d;
            case RowValues::Int32:
            case RowValues::Int64:
            case RowValues::Bool:
                if (null)
                    *null = false;
                return double(c->i);
            default:
                break;
            }
        }
    }
    const QVariant v = valueAt(row, fieldIndex);
    if (null)
        *null = !v.isValid() || v.isNull();
    return v.toDouble();
}

double DataSet::numbersAt(int fieldIndex, std::vector<double> *out) const
{
    const int n = int(m_view.size());
    if (fieldIndex < 0 || fieldIndex >= fieldCount()) {
        if (out)
            out->assign(size_t(n), 0.0);
        return 0;
    }
    // The pass over the rows' memory is the cost; with no place to write, nothing but the sum,
    // and that is often kept already.
    double kept = 0;
    if (!out && keptSum(fieldIndex, &kept))
        return kept;
    auto pass = [&](auto write, double *place) {
        double sum = 0;
        const auto &rows = m_store->rows;
        const int editing = isEditing() ? m_cur : -1;
        for (int r = 0; r < n; ++r) {
            double v = 0.0;
            const RowValues::Cell *c = viewCell(rows, m_view, size_t(r), fieldIndex);
            if (r == editing)
                c = nullptr;
            switch (c ? c->type : RowValues::Other) {
            case RowValues::Null:
                break;
            case RowValues::Double:
                v = c->d;
                sum += v;
                break;
            case RowValues::Int32:
            case RowValues::Int64:
            case RowValues::Bool:
                v = double(c->i);
                sum += v;
                break;
            default: {
                bool null = true;
                const double x = numberAt(r, fieldIndex, &null);
                if (!null) {
                    v = x;
                    sum += v;
                }
                break;
            }
            }
            if constexpr (decltype(write)::value)
                place[r] = v;
        }
        return sum;
    };
    if (!out)
        return pass(std::false_type(), nullptr);
    out->resize(size_t(n)); // every place is written by the pass: one pass over the memory, not two
    return pass(std::true_type(), out->data());
}

DataSet::Bookmark DataSet::bookmarkAt(int row) const
{
    if (row < 0 || row >= int(m_view.size()))
        return -1;
    return m_view[size_t(row)];
}

void DataSet::reshapeView(bool notifyDetails)
{
    checkBrowseMode();
    rebuildView(true);
    m_bof = true;
    m_eof = m_view.empty();
    if (!quiet()) {
        emit rowsReset();
        emit currentChanged(currentRow());
    }
    if (notifyDetails)
        notifyMaster();
}

void DataSet::reorderView()
{
    checkBrowseMode();
    // The same rows as shown (nothing changed in the store since the view was built) in
    // another order: views may keep what they know of the rows (their footers) and only move them.
    const bool sameRows = m_seenVersion == m_store->version;
    // A view of as many rows as the store holds, unchanged since and with no filter to ask again,
    // shows every stored row: the rows need no look before the sort.
    const bool filterAsks = m_filtered && (m_filterFn || m_filterExpr);
    rebuildView(true, sameRows && !filterAsks && m_pendingInsert < 0 && m_view.size() == m_store->rows.size());
    m_bof = true;
    m_eof = m_view.empty();
    if (!quiet()) {
        const bool was = m_reorderOnly;
        m_reorderOnly = sameRows;
        try {
            emit rowsReset();
        } catch (...) {
            m_reorderOnly = was;
            throw;
        }
        m_reorderOnly = was;
        emit currentChanged(currentRow());
    }
}

void DataSet::setFilter(const QString &expression)
{
    if (isActive() && m_filtered && !shapedByServer())
        fetchAll();
    m_filterText = expression;
    if (m_fields.empty())
        return; // compiled when the dataset opens and its fields are known
    m_filterExpr = expression.trimmed().isEmpty() ? Predicate() : FilterExpr::compile(expression, *this);
    if (isActive() && m_filtered)
        filterChanged();
}

void DataSet::setFilterFunction(Predicate p)
{
    if (isActive() && m_filtered && !shapedByServer())
        fetchAll();
    m_filterFn = std::move(p);
    m_hasMatch = false;
    if (isActive() && m_filtered)
        filterChanged();
}

void DataSet::setFilterMatch(const FieldMatch &match)
{
    if (isActive() && m_filtered && !shapedByServer())
        fetchAll();
    const QString name = match.field;
    const QVariant value = match.value;
    if (match.op == FieldMatch::Equals) {
        const bool isNull = value.isNull() || !value.isValid();
        const double number = value.toDouble();
        m_filterFn = [name, isNull, number](const DataSet &row) {
            const Field *f = row.fieldByName(name);
            return !isNull && !f->isNull() && std::abs(f->asFloat() - number) < 1e-9;
        };
    } else {
        const QString text = value.toString();
        m_filterFn = [name, text](const DataSet &row) { return row.fieldByName(name)->asString().contains(text, Qt::CaseInsensitive); };
    }
    m_match = match;
    m_hasMatch = true;
    if (isActive() && m_filtered)
        filterChanged();
}

void DataSet::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive())
        filterChanged();
}

void DataSet::filterChanged()
{
    if (wantsServerShape(true) && shapeOnServer())
        return;
    if (shapesHeldRows(true)) {
        reshapeView(true);
        return;
    }
    // The rows held are those the server gave for another filter or order: read them again as
    // the statement gives them (every row, the view filtering and sorting them).
    if (shapedByServer()) {
        rereadRows();
        return;
    }
    fetchAll();
    reshapeView(true);
}

void DataSet::applyFilterAndSortTexts()
{
    m_filterExpr = m_filterText.trimmed().isEmpty() ? Predicate() : FilterExpr::compile(m_filterText, *this);
    if (!m_sortText.trimmed().isEmpty())
        m_sortKeys = parseSort(m_sortText);
    else
        m_sortKeys.clear();
}

void DataSet::setSort(const QString &sort)
{
    if (m_fields.empty()) {
        m_sortText = sort; // checked when the dataset opens and its fields are known
        return;
    }
    m_sortKeys = parseSort(sort);
    m_sortText = sort;
    if (isActive()) {
        if (wantsServerShape(false) && shapeOnServer())
            return;
        if (shapesHeldRows(false)) {
            // Every row is held: sorted here, however many (the server's order, if any, is
            // left behind with the rows it put in place).
            m_serverSorted = false;
            reorderView();
            return;
        }
        if (shapedByServer()) {
            rereadRows();
            return;
        }
        fetchAll();
        reorderView();
    }
}

std::vector<std::pair<int, bool>> DataSet::parseSort(const QString &sort) const
{
    std::vector<std::pair<int, bool>> keys;
    for (const QString &part : sort.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.size() > 2)
            throw DbError(QStringLiteral("排序'%1'无效").arg(part));
        const int idx = fieldIndex(words[0]);
        if (idx < 0)
            throw DbError(QStringLiteral("排序字段'%1'不存在").arg(words[0]));
        bool desc = false;
        if (words.size() == 2) {
            const QString dir = words[1].toUpper();
            if (dir == QLatin1String("DESC"))
                desc = true;
            else if (dir != QLatin1String("ASC"))
                throw DbError(QStringLiteral("排序'%1'无效").arg(part));
        }
        keys.emplace_back(idx, desc);
    }
    return keys;
}

// ---------------------------------------------------------------- navigation

void DataSet::notifyScroll()
{
    if (!quiet())
        emit currentChanged(currentRow());
    notifyMaster();
}

void DataSet::notifyMaster()
{
    if (quiet()) {
        m_masterDirty = true;
        return;
    }
    m_masterDirty = false;
    emit masterRowChanged();
}

bool DataSet::moveTo(int row)
{
    checkActive();
    syncView();
    if (m_view.empty())
        return false;
    row = std::clamp(row, 0, int(m_view.size()) - 1);
    if (!checkBrowseMode())
        return false;
    if (!fire(Event::BeforeScroll))
        return false;
    const bool moved = row != m_cur;
    m_cur = row;
    m_bof = false;
    m_eof = false;
    if (moved) {
        notifyScroll();
        fireAfter(Event::AfterScroll);
    }
    return true;
}

bool DataSet::first()
{
    checkActive();
    syncView();
    if (!checkBrowseMode() || !fire(Event::BeforeScroll))
        return false;
    const bool moved = m_cur != 0;
    m_cur = 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (moved) {
        notifyScroll();
    }
    if (!m_view.empty())
        fireAfter(Event::AfterScroll);
    return true;
}

bool DataSet::last()
{
    checkActive();
    fetchAll();
    syncView();
    if (!checkBrowseMode() || !fire(Event::BeforeScroll))
        return false;
    const int target = std::max(0, int(m_view.size()) - 1);
    const bool moved = m_cur != target;
    m_cur = target;
    m_eof = true;
    m_bof = m_view.empty();
    if (moved)
        notifyScroll();
    if (!m_view.empty())
        fireAfter(Event::AfterScroll);
    return true;
}

int DataSet::moveBy(int distance)
{
    checkActive();
    // A step past the last row read waits for the rest: loops to the end see every row.
    if (distance > 0 && m_cur + distance >= int(m_view.size()))
        fetchAll();
    syncView();
    if (distance == 0 || m_view.empty())
        return 0;
    if (!checkBrowseMode() || !fire(Event::BeforeScroll))
        return 0;
    const int target = std::clamp(m_cur + distance, 0, int(m_view.size()) - 1);
    const int moved = target - m_cur;
    if (distance > 0 && m_cur + distance > target)
        m_eof = true;
    else
        m_eof = false;
    if (distance < 0 && m_cur + distance < target)
        m_bof = true;
    else
        m_bof = false;
    m_cur = target;
    if (moved != 0) {
        notifyScroll();
        fireAfter(Event::AfterScroll);
    }
    return moved;
}

bool DataSet::next()
{
    return moveBy(1) != 0;
}

bool DataSet::prior()
{
    return moveBy(-1) != 0;
}

// ---------------------------------------------------------------- editing

bool DataSet::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return true;
    // An edit or a new row that nobody changed is dropped, not written.
    if (!m_modified) {
        cancel();
        return !isEditing();
    }
    return post();
}

bool DataSet::edit()
{
    checkActive();
    if (isEditing())
        return true;
    fetchAll();
    if (m_view.empty())
        return append();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1是只读的，不能修改").arg(objectName()));
    syncView();
    // The edit starts from the whole record: what the card shows and what cancel puts back.
    if (!completeRow())
        throw DbError(QStringLiteral("%1: 读取当前记录失败，不能修改").arg(objectName()));
    if (!fire(Event::BeforeEdit))
        return false;
    m_buffer = currentRowPtr()->values;
    m_modified = false;
    setState(State::Edit);
    fireAfter(Event::AfterEdit);
    return true;
}

bool DataSet::insert()
{
    return insertAt(false);
}

bool DataSet::append()
{
    return insertAt(true);
}

bool DataSet::insertAt(bool atEnd)
{
    checkActive();
    fetchAll();
    if (!checkBrowseMode())
        return false;
    syncView();
    if (m_readOnly)
        throw DbError(QStringLiteral("%1是只读的，不能增加").arg(objectName()));
    if (!fire(Event::BeforeInsert) || !fire(Event::BeforeScroll))
        return false;
    const int pos = (atEnd || m_view.empty()) ? int(m_view.size()) : m_cur;
    Row r;
    // The new row's cells come from the store's arena, after those of the rows before it.
    r.values.adopt(m_store->cells.take(fieldCount()), fieldCount());
    r.status = Row::Pending;
    m_store->rows.push_back(std::move(r));
    m_pendingInsert = int(m_store->rows.size()) - 1;
    m_view.insert(m_view.begin() + pos, m_pendingInsert);
    m_posValid = false;
    m_cur = pos;
    m_bof = m_eof = false;
    m_buffer = RowValues(fieldCount());
    m_modified = false;
    setState(State::Insert);
    if (!quiet())
        emit rowInserted(pos);
    bool aborted = false;
    try {
        fireAfter(Event::NewRecord);
    } catch (const Abort &) {
        aborted = true;
    } catch (...) {
        dropPendingInsert(pos);
        throw;
    }
    if (aborted) {
        // A refused default-setter leaves no half-made row behind.
        dropPendingInsert(pos);
        return false;
    }
    // Defaults are not the user's changes: a new row left as it was is dropped on scrolling.
    m_modified = false;
    fireAfter(Event::AfterInsert);
    notifyScroll();
    fireAfter(Event::AfterScroll);
    return true;
}

void DataSet::dropPendingInsert(int pos)
{
    m_view.erase(m_view.begin() + pos);
    m_posValid = false;
    m_store->rows[size_t(m_pendingInsert)].status = Row::Discarded;
    m_pendingInsert = -1;
    m_buffer.clear();
    m_modified = false;
    m_cur = std::clamp(pos, 0, std::max(0, int(m_view.size()) - 1));
    setState(State::Browse);
    if (!quiet()) {
        emit rowRemoved(pos);
        emit currentChanged(currentRow());
    }
}

bool DataSet::appendRecord(const QVariantList &values)
{
    if (!append())
        return false;
    for (int i = 0; i < values.size() && i < fieldCount(); ++i)
        if (m_fields[size_t(i)]->kind() == Field::Kind::Data)
            writeField(i, values[i]);
    return post();
}

void DataSet::checkRequired()
{
    for (auto &f : m_fields) {
        if (f->kind() == Field::Kind::Data && f->required() && isNullVariant(m_buffer.value(f->index())))
            throw DbError(QStringLiteral("'%1'不能为空").arg(f->label()));
    }
}

bool DataSet::post()
{
    checkActive();
    if (!isEditing())
        return true;
    if (!fire(Event::BeforePost))
        return false;
    checkRequired();
    const int si = storeIndex();
    Row &row = m_store->rows[size_t(si)];
    // A row added at the store's end joins the running sums when they cover the rows before it.
    const RunningSums &sums = m_store->sums;
    const bool lastRowAdded = m_state == State::Insert && size_t(si) + 1 == m_store->rows.size()
                              && sums.version == m_store->version && sums.rows == size_t(si);
    if (m_state == State::Insert) {
        Row tmp;
        tmp.values = m_buffer;
        if (!m_cached)
            doInsertRow(tmp); // may fill a generated key
        calcFields(tmp);
        Row &r = m_store->rows[size_t(si)];
        r.values = tmp.values;
        if (m_cached) {
            r.status = Row::Inserted;
        } else {
            r.original.clear(); // the values are what the database holds
            r.status = Row::Unchanged;
        }
        m_pendingInsert = -1;
    } else {
        Row tmp;
        tmp.values = m_buffer;
        tmp.original = row.original.isEmpty() ? row.values : row.original;
        if (!m_cached) {
            doUpdateRow(tmp);
        }
        calcFields(tmp);
        Row &r = m_store->rows[size_t(si)];
        if (m_cached) {
            if (r.status == Row::Unchanged) {
                if (r.original.isEmpty())
                    r.original = r.values;
                r.status = Row::Modified;
            }
        } else {
            r.original.clear();
        }
        r.values = tmp.values;
    }
    m_buffer.clear();
    m_modified = false;
    m_store->version++;
    m_seenVersion = m_store->version;
    if (lastRowAdded) {
        addToSums(size_t(si));
        m_store->sums.version = m_store->version;
    }
    setState(State::Browse);
    if (!quiet())
        emit rowChanged(m_cur);
    notifyMaster();
    fireAfter(Event::AfterPost);
    return true;
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (!fire(Event::BeforeCancel))
        return;
    if (m_state == State::Insert) {
        dropPendingInsert(m_cur);
        notifyMaster();
    } else {
        m_buffer.clear();
        m_modified = false;
        setState(State::Browse);
        if (!quiet())
            emit rowChanged(m_cur);
    }
    fireAfter(Event::AfterCancel);
}

bool DataSet::deleteRecord()
{
    checkActive();
    fetchAll();
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_view.empty())
        throw DbError(QStringLiteral("%1没有记录，不能删除").arg(objectName()));
    if (m_readOnly)
        throw DbError(QStringLiteral("%1是只读的，不能删除").arg(objectName()));
    if (!fire(Event::BeforeDelete) || !fire(Event::BeforeScroll))
        return false;
    const int si = storeIndex();
    Row &row = m_store->rows[size_t(si)];
    if (m_cached) {
        row.status = row.status == Row::Inserted ? Row::Discarded : Row::Deleted;
    } else {
        Row tmp = row;
        if (tmp.original.isEmpty())
            tmp.original = tmp.values;
        doDeleteRow(tmp);
        m_store->rows[size_t(si)].status = Row::Discarded;
    }
    m_buffer.clear();
    m_modified = false;
    const int pos = m_cur;
    m_view.erase(m_view.begin() + pos);
    m_posValid = false;
    m_cur = std::clamp(pos, 0, std::max(0, int(m_view.size()) - 1));
    m_eof = m_view.empty();
    m_store->version++;
    m_seenVersion = m_store->version;
    setState(State::Browse);
    if (!quiet())
        emit rowRemoved(pos);
    fireAfter(Event::AfterDelete);
    notifyScroll();
    fireAfter(Event::AfterScroll);
    return true;
}

// ---------------------------------------------------------------- cached updates

QStringList DataSet::keyFields() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields;
    if (m_con && !m_updateTable.isEmpty() && m_con->isOpen())
        return m_con->primaryKey(m_updateTable);
    return {};
}

void DataSet::setCachedUpdates(bool on)
{
    if (m_cached == on)
        return;
    if (!on && updatesPending())
        throw DbError(QStringLiteral("%1有未保存的修改").arg(objectName()));
    m_cached = on;
}

bool DataSet::updatesPending() const
{
    for (const Row &r : m_store->rows)
        if (r.status == Row::Modified || r.status == Row::Inserted || r.status == Row::Deleted)
            return true;
    return false;
}

void DataSet::applyUpdates()
{
    checkActive();
    if (!checkBrowseMode())
        return;
    if (!m_cached || !updatesPending())
        return;
    if (!m_con)
        throw DbError(QStringLiteral("%1没有数据库连接").arg(objectName()));
    auto &rows = m_store->rows;
    // Inside a caller's transaction the rows are saved only when that transaction commits.
    const bool nested = m_con->inTransaction();
    std::vector<size_t> touched;
    std::vector<Row> before;
    if (nested) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].status == Row::Modified || rows[i].status == Row::Inserted || rows[i].status == Row::Deleted) {
                touched.push_back(i);
                before.push_back(rows[i]);
            }
        }
    }
    std::vector<std::pair<size_t, RowValues>> written;
    if (writesSql()) {
        applyBatched(written);
    } else {
        Transaction tx(*m_con);
        // Deletes first, so that rows replaced under the same keys can be inserted again.
        for (const Row &r : rows)
            if (r.status == Row::Deleted)
                doDeleteRow(r);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].status == Row::Modified) {
                Row tmp = rows[i];
                doUpdateRow(tmp);
                written.emplace_back(i, tmp.values);
            }
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].status == Row::Inserted) {
                Row tmp = rows[i];
                doInsertRow(tmp);
                written.emplace_back(i, tmp.values);
            }
        }
        tx.commit();
    }
    for (auto &[i, values] : written)
        rows[i].values = std::move(values);
    m_store->sums.version = -1; // values read back and rows gone, without a new version
    for (Row &r : rows) {
        if (r.status == Row::Deleted)
            r.status = Row::Discarded;
        else if (r.status == Row::Modified || r.status == Row::Inserted) {
            r.status = Row::Unchanged;
            r.original.clear(); // the values are what the database holds
        }
    }
    if (nested)
        keepUntilSettled(touched, std::move(before));
    if (!quiet())
        emit rowsReset();
}

void DataSet::keepUntilSettled(const std::vector<size_t> &rowsTouched, std::vector<Row> before)
{
    QPointer<DataSet> self(this);
    std::weak_ptr<Store> store = m_store;
    m_con->whenSettled([self, store, rowsTouched, before = std::move(before)](bool committed) mutable {
        if (committed || !self)
            return;
        auto s = store.lock();
        if (!s || s != self->m_store)
            return; // re-opened since: the rows on show are read from the database
        // The outer transaction was rolled back: nothing was saved, the cache holds the changes again.
        for (size_t k = 0; k < rowsTouched.size(); ++k)
            if (rowsTouched[k] < s->rows.size())
                s->rows[rowsTouched[k]] = std::move(before[k]);
        s->version++;
        if (!self->isEditing()) {
            self->rebuildView(true);
            if (!self->quiet()) {
                emit self->rowsReset();
                emit self->currentChanged(self->currentRow());
            }
        }
    });
}

void DataSet::applyBatched(std::vector<std::pair<size_t, RowValues>> &written)
{
    auto &rows = m_store->rows;
    WriteShape shape = writeShape();
    std::vector<Write> writes;
    std::vector<QVariant> values;
    size_t pending = 0;
    for (const Row &r : rows)
        pending += r.status == Row::Deleted || r.status == Row::Modified || r.status == Row::Inserted ? 1 : 0;
    writes.reserve(pending);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == Row::Deleted) {
            Write w{Write::Delete, i, {}, 0, 0, 0, {}};
            buildDelete(shape, rows[i], w, values);
            writes.push_back(std::move(w));
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == Row::Modified) {
            Write w{Write::Update, i, {}, 0, 0, 0, {}};
            if (buildUpdate(shape, rows[i], w, values))
                writes.push_back(std::move(w));
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == Row::Inserted) {
            Write w{Write::Insert, i, {}, 0, 0, 0, {}};
            buildInsert(shape, rows[i], w, values);
            writes.push_back(std::move(w));
        }
    }
    // Every value was checked against its column by the build: the connection binds them by
    // position without checking them again.
    std::vector<BatchStatement> batch;
    batch.reserve(writes.size());
    for (const Write &w : writes)
        batch.push_back({w.sql, {}, std::span<const QVariant>(values.data() + w.from, w.to - w.from), true, true});
    Transaction tx(*m_con);
    std::vector<Result> results = m_con->executeBatch(batch);
    for (size_t k = 0; k < writes.size(); ++k) {
        const Write &w = writes[k];
        if (w.kind == Write::Delete)
            continue;
        if (w.kind == Write::Update || w.returnIdx.isEmpty()) {
            finishWrite(w, results[k], rows[w.row]); // nothing is read back into the row
            continue;
        }
        Row tmp;
        tmp.values = rows[w.row].values;
        finishWrite(w, results[k], tmp);
        written.emplace_back(w.row, std::move(tmp.values));
    }
    tx.commit();
}

void DataSet::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    for (Row &r : m_store->rows) {
        switch (r.status) {
        case Row::Modified:
            r.values = r.original;
            r.status = Row::Unchanged;
            break;
        case Row::Inserted:
            r.status = Row::Discarded;
            break;
        case Row::Deleted:
            r.status = Row::Unchanged;
            break;
        default:
            break;
        }
    }
    m_store->version++;
    rebuildView(true);
    if (!quiet()) {
        emit rowsReset();
        emit currentChanged(currentRow());
    }
    notifyMaster();
}

// ---------------------------------------------------------------- SQL writes

namespace {
QString columnFor(Connection &con, const QString &table, const QString &field)
{
    for (const QString &c : con.tableColumns(table))
        if (c.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// Parameter names p0, p1, ... made once. Handed out by value: the hash moves its entries when it
// grows, so a reference kept by a caller would dangle once a higher number is first asked for.
QString paramName(QChar prefix, int i)
{
    static thread_local QHash<int, QString> names[2];
    QHash<int, QString> &h = names[prefix == u'k' ? 1 : 0];
    auto it = h.constFind(i);
    if (it == h.constEnd())
        it = h.insert(i, prefix + QString::number(i));
    return *it;
}
} // namespace

QVariantMap DataSet::Write::params(const std::vector<QVariant> &values) const
{
    QVariantMap out;
    for (size_t i = from; i < to; ++i) {
        const int k = int(i - from);
        out.insert(k < written ? paramName(u'p', k) : paramName(u'k', k - written), values[i]);
    }
    return out;
}

DataSet::WriteShape DataSet::writeShape()
{
    WriteShape s;
    if (!m_con || m_updateTable.isEmpty())
        return s;
    s.keys = keyFields();
    for (const QString &k : std::as_const(s.keys))
        s.keyFields.push_back(fieldIndex(k));
    s.cols.reserve(m_fields.size());
    s.limits.reserve(m_fields.size());
    const QHash<QString, ColumnLimit> limits = m_con->columnLimits(m_updateTable);
    for (auto &f : m_fields) {
        s.cols.push_back(f->kind() == Field::Kind::Data ? columnFor(*m_con, m_updateTable, f->name()) : QString());
        s.limits.push_back(s.cols.back().isEmpty() ? ColumnLimit() : limits.value(s.cols.back().toLower()));
    }
    return s;
}

void DataSet::checkFits(const Field &f, const ColumnLimit &limit, const QVariant &v) const
{
    if (!limit.any() || isNullVariant(v))
        return;
    const QString why = detail::columnRefusal(limit, f.label(), v);
    if (!why.isEmpty())
        throw DbError(why);
}

namespace {
// A set of fields as the key of the statement text written for it (no copy: valid while the set is).
QByteArray fieldSetKey(const QVarLengthArray<int, 32> &fields)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(fields.constData()),
                                   qsizetype(fields.size() * qsizetype(sizeof(int))));
}

// Whether two cells that differ as cells also differ as the QVariants they stand for: numbers
// and texts are ordered alike both ways; other pairs are compared again as QVariants.
bool differAsValues(const RowValues::Cell &a, const RowValues::Cell &b)
{
    auto number = [](RowValues::Type t) {
        return t == RowValues::Int32 || t == RowValues::Int64 || t == RowValues::Double;
    };
    return (number(a.type) && number(b.type)) || (a.type == RowValues::Text && b.type == RowValues::Text);
}
} // namespace

bool DataSet::buildInsert(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values)
{
    if (!m_con || m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1不能保存: 没有更新表").arg(objectName()));
    // The fields given a value; the others take the column default, a missing key is generated
    // by the table. Rows given the same fields share one statement text.
    QVarLengthArray<int, 32> given;
    w.from = values.size();
    for (auto &f : m_fields) {
        if (f->kind() != Field::Kind::Data || s.cols[size_t(f->index())].isEmpty())
            continue;
        QVariant v = row.values.value(f->index());
        if (isNullVariant(v))
            continue;
        checkFits(*f, s.limits[size_t(f->index())], v);
        values.push_back(std::move(v));
        given.append(f->index());
    }
    w.to = values.size();
    w.written = int(given.size());
    const QByteArray key = fieldSetKey(given);
    auto it = s.inserts.constFind(key);
    if (it == s.inserts.cend()) {
        WriteShape::Insert made;
        QStringList cols, marks, returning;
        qsizetype next = 0;
        for (auto &f : m_fields) {
            if (f->kind() != Field::Kind::Data)
                continue;
            const QString &col = s.cols[size_t(f->index())];
            if (col.isEmpty())
                continue;
            if (next < given.size() && given[next] == f->index()) {
                marks << u':' + paramName(u'p', int(cols.size()));
                cols << col;
                ++next;
            } else if (s.keys.contains(col, Qt::CaseInsensitive)) {
                returning << col;
                made.returnIdx << f->index();
            }
        }
        made.sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(m_updateTable)
                                  : QStringLiteral("insert into %1 (%2) values (%3)")
                                        .arg(m_updateTable, cols.join(u','), marks.join(u','));
        if (!returning.isEmpty())
            made.sql += QStringLiteral(" returning ") + returning.join(u',');
        it = s.inserts.insert(QByteArray(key.constData(), key.size()), made);
    }
    w.sql = it->sql;
    w.returnIdx = it->returnIdx;
    return true;
}

bool DataSet::buildUpdate(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values)
{
    if (!m_con || m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1不能保存: 没有更新表").arg(objectName()));
    const QStringList &keys = s.keys;
    if (keys.isEmpty())
        throw DbError(QStringLiteral("表%1没有主键，不能保存").arg(m_updateTable));
    const RowValues &orig = row.original.isEmpty() ? row.values : row.original;
    QVarLengthArray<int, 32> changed; // rows changed alike share one statement text
    w.from = values.size();
    for (auto &f : m_fields) {
        if (f->kind() != Field::Kind::Data)
            continue;
        const int i = f->index();
        if (s.cols[size_t(i)].isEmpty())
            continue;
        bool differ = false;
        if (i < row.values.size() && i < orig.size()) {
            const RowValues::Cell &a = row.values.cell(i), &b = orig.cell(i);
            const int c = RowValues::compare(a, b);
            if (c == 0 && row.values.isNull(i) == orig.isNull(i))
                continue;
            differ = c != 0 && differAsValues(a, b);
        }
        QVariant nv = row.values.value(i);
        if (!differ) {
            const QVariant ov = orig.value(i);
            if (compareValues(nv, ov) == 0 && isNullVariant(nv) == isNullVariant(ov))
                continue;
        }
        checkFits(*f, s.limits[size_t(i)], nv);
        values.push_back(std::move(nv));
        changed.append(i);
    }
    if (changed.isEmpty()) {
        values.resize(w.from);
        return false;
    }
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const int idx = s.keyFields[size_t(k)];
        if (idx < 0)
            throw DbError(QStringLiteral("%1缺少主键字段%2，不能保存").arg(objectName(), keys[k]));
        values.push_back(orig.value(idx));
    }
    w.to = values.size();
    w.written = int(changed.size());
    const QByteArray key = fieldSetKey(changed);
    if (key != s.lastChanged) {
        auto it = s.updates.constFind(key);
        if (it == s.updates.cend()) {
            QStringList sets, where;
            for (qsizetype k = 0; k < changed.size(); ++k)
                sets << s.cols[size_t(changed[k])] + QStringLiteral("=:") + paramName(u'p', int(k));
            for (qsizetype k = 0; k < keys.size(); ++k)
                where << keys[k] + QStringLiteral("=:") + paramName(u'k', int(k));
            it = s.updates.insert(QByteArray(key.constData(), key.size()),
                                  QStringLiteral("update %1 set %2 where %3")
                                      .arg(m_updateTable, sets.join(u','), where.join(QStringLiteral(" and "))));
        }
        s.lastChanged = it.key();
        s.lastUpdate = *it;
    }
    w.sql = s.lastUpdate;
    return true;
}

void DataSet::buildDelete(WriteShape &s, const Row &row, Write &w, std::vector<QVariant> &values)
{
    if (!m_con || m_updateTable.isEmpty())
        throw DbError(QStringLiteral("%1不能删除: 没有更新表").arg(objectName()));
    const QStringList &keys = s.keys;
    if (keys.isEmpty())
        throw DbError(QStringLiteral("表%1没有主键，不能删除").arg(m_updateTable));
    const RowValues &orig = row.original.isEmpty() ? row.values : row.original;
    w.from = values.size();
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const int idx = s.keyFields[size_t(k)];
        if (idx < 0)
            throw DbError(QStringLiteral("%1缺少主键字段%2，不能删除").arg(objectName(), keys[k]));
        values.push_back(orig.value(idx));
    }
    w.to = values.size();
    if (s.deleteSql.isEmpty()) {
        QStringList where;
        for (qsizetype k = 0; k < keys.size(); ++k)
            where << keys[k] + QStringLiteral("=:") + paramName(u'k', int(k));
        s.deleteSql = QStringLiteral("delete from %1 where %2").arg(m_updateTable, where.join(QStringLiteral(" and ")));
    }
    w.sql = s.deleteSql;
}

void DataSet::finishWrite(const Write &w, Result &r, Row &row)
{
    if (w.kind == Write::Update && r.numRowsAffected() == 0)
        throw DbError(QStringLiteral("记录已被其他用户删除或修改，请刷新后再试"), w.sql);
    if (w.kind == Write::Insert && !w.returnIdx.isEmpty() && r.next()) {
        for (int i = 0; i < w.returnIdx.size(); ++i)
            row.values.set(w.returnIdx[i], r.value(i));
    }
}

void DataSet::writeInsert(Row &row)
{
    Write w{Write::Insert, 0, {}, 0, 0, 0, {}};
    WriteShape shape = writeShape();
    std::vector<QVariant> values;
    buildInsert(shape, row, w, values);
    auto r = m_con->exec(w.sql, w.params(values));
    finishWrite(w, r, row);
}

void DataSet::writeUpdate(Row &row)
{
    Write w{Write::Update, 0, {}, 0, 0, 0, {}};
    WriteShape shape = writeShape();
    std::vector<QVariant> values;
    if (!buildUpdate(shape, row, w, values))
        return;
    auto r = m_con->exec(w.sql, w.params(values));
    finishWrite(w, r, row);
}

void DataSet::writeDelete(const Row &row)
{
    Write w{Write::Delete, 0, {}, 0, 0, 0, {}};
    WriteShape shape = writeShape();
    std::vector<QVariant> values;
    buildDelete(shape, row, w, values);
    m_con->execute(w.sql, w.params(values));
}

// ---------------------------------------------------------------- master-detail

void DataSet::detachMaster()
{
    for (auto &c : m_masterConn)
        QObject::disconnect(c);
    m_master = nullptr;
}

void DataSet::setMasterSource(DataSet *master, const QStringList &masterFields)
{
    detachMaster();
    m_master = master;
    m_masterFields = masterFields;
    if (master) {
        m_masterConn[0] = connect(master, &DataSet::masterRowChanged, this, [this] { masterChanged(); });
        m_masterConn[1] = connect(master, &QObject::destroyed, this, [this] { m_master = nullptr; });
    }
}

QVariantMap DataSet::masterParams() const
{
    QVariantMap out;
    if (!m_master)
        return out;
    for (const QString &f : m_masterFields) {
        QVariant v;
        if (m_master->isActive() && !m_master->isEmpty()) {
            if (Field *mf = m_master->findField(f))
                v = mf->value();
        }
        out.insert(f, v);
    }
    return out;
}

// ---------------------------------------------------------------- locate

bool DataSet::rowMatches(const Row &row, const QStringList &fields, const QVariantList &values,
                         LocateOptions opts) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const int idx = fieldIndex(fields[i]);
        if (idx < 0)
            throw DbError(QStringLiteral("%1: 找不到字段'%2'").arg(objectName(), fields[i]));
        const QVariant a = row.values.value(idx);
        const QVariant b = values.value(i);
        if (isNullVariant(a) || isNullVariant(b)) {
            if (isNullVariant(a) != isNullVariant(b))
                return false;
            continue;
        }
        const Field *f = m_fields[size_t(idx)].get();
        if (f->isNumeric() || f->isDate()) {
            if (compareValues(a, f->isDate() ? QVariant(Field::parseDateTime(b)) : QVariant(b.toDouble())) != 0)
                return false;
            continue;
        }
        const Qt::CaseSensitivity cs = opts.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString sa = a.toString(), sb = b.toString();
        if (opts.testFlag(PartialKey) ? !sa.startsWith(sb, cs) : sa.compare(sb, cs) != 0)
            return false;
    }
    return true;
}

bool DataSet::locate(const QString &field, const QVariant &value, LocateOptions opts)
{
    return locate(QStringList{field}, QVariantList{value}, opts);
}

bool DataSet::locate(const QStringList &fields, const QVariantList &values, LocateOptions opts)
{
    checkActive();
    fetchAll();
    if (!checkBrowseMode())
        return false;
    syncView();
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (rowMatches(m_store->rows[size_t(m_view[size_t(i)])], fields, values, opts))
            return moveTo(i);
    }
    return false;
}

QVariant DataSet::lookup(const QStringList &keyFields, const QVariantList &keyValues, const QString &resultField) const
{
    checkActive();
    const_cast<DataSet *>(this)->fetchAll();
    const int ri = fieldIndex(resultField);
    if (ri < 0)
        throw DbError(QStringLiteral("%1: 找不到字段'%2'").arg(objectName(), resultField));
    for (int idx : m_view) {
        const Row &r = m_store->rows[size_t(idx)];
        if (rowMatches(r, keyFields, keyValues, NoOptions))
            return r.values.value(ri);
    }
    return {};
}

// ---------------------------------------------------------------- bookmarks

DataSet::Bookmark DataSet::bookmark() const
{
    return storeIndex();
}

int DataSet::viewPosition(Bookmark b) const
{
    if (b < 0 || b >= Bookmark(m_store->rows.size()))
        return -1;
    // The store-to-view index is rebuilt only after the view has changed, so
    // walking many bookmarks (the ticked rows of a picker) costs one pass.
    if (!m_posValid) {
        m_posValid = true;
        m_pos.assign(m_store->rows.size(), -1);
        for (size_t i = 0; i < m_view.size(); ++i)
            m_pos[size_t(m_view[i])] = int(i);
    }
    return size_t(b) < m_pos.size() ? m_pos[size_t(b)] : -1;
}

bool DataSet::bookmarkValid(Bookmark b) const
{
    return viewPosition(b) >= 0;
}

bool DataSet::gotoBookmark(Bookmark b)
{
    checkActive();
    syncView();
    const int row = viewPosition(b);
    return row >= 0 && moveTo(row);
}

QString DataSet::displayTextAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    if (row == m_cur && isEditing())
        return m_fields[size_t(fieldIndex)]->displayText();
    RowValues *saved = m_ctxRow;
    m_ctxRow = &m_store->rows[size_t(m_view[size_t(row)])].values;
    QString text;
    try {
        text = m_fields[size_t(fieldIndex)]->displayText();
    } catch (...) {
        m_ctxRow = saved;
        throw;
    }
    m_ctxRow = saved;
    return text;
}

// ---------------------------------------------------------------- clone

void DataSet::cloneCursor(DataSet *source)
{
    source->checkActive();
    source->fetchAll();
    close();
    clearFields();
    for (int i = 0; i < source->fieldCount(); ++i) {
        Field *sf = source->field(i);
        Field *f = defineField(sf->name(), sf->type(), sf->kind());
        f->setLabel(sf->label());
        f->setDisplayFormat(sf->displayFormat());
        f->setRequired(sf->required());
        f->setReadOnly(sf->readOnly());
        f->setVisible(sf->visible());
    }
    m_con = source->m_con;
    m_updateTable = source->m_updateTable;
    m_keyFields = source->m_keyFields;
    m_cached = source->m_cached;
    m_store = source->m_store;
    m_state = State::Browse;
    rebuildView(false);
    m_bof = true;
    m_eof = m_view.empty();
    if (!quiet()) {
        emit stateChanged();
        emit rowsReset();
    }
}

// ---------------------------------------------------------------- controls

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    emit rowsReset();
    emit currentChanged(currentRow());
    if (m_masterDirty)
        notifyMaster();
}

} // namespace db

// ---------------------------------------------------------------- loading

#include "platform/data/Driver.h"

namespace db {

namespace {
QMetaType::Type typeOfValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QMetaType::LongLong;
    case QMetaType::Double:
        return QMetaType::Double;
    default:
        return QMetaType::QString;
    }
}
} // namespace

std::vector<int> DataSet::takeColumns(Result &q)
{
    const int nc = q.columnCount();
    std::vector<QMetaType::Type> types(size_t(nc), QMetaType::UnknownType);
    for (int c = 0; c < nc; ++c)
        types[size_t(c)] = q.columnType(c);

    // Keep Field objects (and their labels, formats, hooks) across re-opens; windows hold them.
    std::vector<std::unique_ptr<Field>> old;
    old.swap(m_fields);
    m_fieldIndex.clear();
    auto takeOld = [&](const QString &name) -> std::unique_ptr<Field> {
        for (auto &f : old)
            if (f && f->name().compare(name, Qt::CaseInsensitive) == 0)
                return std::move(f);
        return nullptr;
    };
    // A data field for a column: the old object keeps its settings and hooks; index and type
    // follow the new result.
    auto place = [&](const QString &name, QMetaType::Type t, bool unread) {
        std::unique_ptr<Field> f = takeOld(name);
        const int idx = int(m_fields.size());
        if (f && f->kind() == Field::Kind::Data) {
            f->m_index = idx;
            if (unread || t != QMetaType::UnknownType)
                f->m_type = t;
            m_fields.push_back(std::move(f));
        } else {
            m_fields.push_back(std::make_unique<Field>(this, idx, name, t));
        }
        m_fields.back()->m_unread = unread;
        m_fieldIndex.insert(name.toLower(), idx);
        return idx;
    };
    std::vector<int> colToField(static_cast<size_t>(nc));
    for (int c = 0; c < nc; ++c) {
        const QString name = q.fieldName(c);
        if (m_fieldIndex.contains(name.toLower())) {
            colToField[size_t(c)] = -1; // a repeated column name: the first one wins
            continue;
        }
        colToField[size_t(c)] = place(name, types[size_t(c)], false);
    }
    // The columns a narrowed read left out: fields all the same, so a card finds every box's
    // field; their cells stay NULL (no column fills them) until a row is read whole.
    m_hasUnread = false;
    for (const auto &[name, type] : m_unreadColumns) {
        if (m_fieldIndex.contains(name.toLower()))
            continue;
        place(name, type, true);
        m_hasUnread = true;
    }
    for (auto &f : old) {
        if (f && f->kind() == Field::Kind::Calculated) {
            f->m_index = int(m_fields.size());
            m_fieldIndex.insert(f->name().toLower(), f->m_index);
            m_fields.push_back(std::move(f));
        }
    }
    return colToField;
}

bool DataSet::appendRows(Result &q, const std::vector<int> &colToField, qint64 maxRows)
{
    auto &rows = m_store->rows;
    const int nc = int(colToField.size());
    const int nf = fieldCount();
    detail::ResultImpl *src = q.d.get();
    bool first = rows.empty();
    const bool sum = sumsInStep();
    // The fields no column fills (calculated ones) start out NULL; the others are written whole
    // by the reader, so new memory is written once.
    std::vector<int> unfilled;
    {
        std::vector<bool> filled(size_t(nf), false);
        for (int fi : colToField)
            if (fi >= 0)
                filled[size_t(fi)] = true;
        for (int f = 0; f < nf; ++f)
            if (!filled[size_t(f)])
                unfilled.push_back(f);
    }
    std::vector<int> failed;
    for (qint64 n = 0; n < maxRows; ++n) {
        // As q.next(), with one call a row.
        q.m_onRow = src && src->next();
        if (!q.m_onRow)
            return false;
        // Filled where it stays (no row moved per row read); a value that cannot be read takes
        // the row out again.
        Row &r = rows.emplace_back();
        try {
            RowValues::Cell *out = m_store->cells.takeUnset(nf);
            for (int f : unfilled)
                new (out + f) RowValues::Cell();
            src->fillRow(colToField.data(), nc, out, m_store->texts, &failed);
            r.values.adopt(out, nf);
            if (!failed.empty()) [[unlikely]] {
                for (int c : failed)
                    new (out + colToField[size_t(c)]) RowValues::Cell();
                for (int c : failed)
                    r.values.set(colToField[size_t(c)], src->typedValue(c));
                failed.clear();
            }
        } catch (...) {
            rows.pop_back();
            throw;
        }
        if (first) {
            first = false;
            for (int c = 0; c < nc; ++c) {
                const int fi = colToField[size_t(c)];
                if (fi >= 0 && m_fields[size_t(fi)]->type() == QMetaType::UnknownType)
                    m_fields[size_t(fi)]->m_type = typeOfValue(r.values.value(fi));
            }
        }
        // The row's cells are at hand now; with no field summed yet only the count goes on.
        if (sum && (m_store->sums.rows == 0 || !m_store->sums.summed.empty()))
            addToSums(rows.size() - 1);
        else if (sum)
            m_store->sums.rows = rows.size();
    }
    return true;
}

void DataSet::finishColumnTypes()
{
    for (auto &f : m_fields)
        if (f->m_type == QMetaType::UnknownType)
            f->m_type = QMetaType::QString;
    noteRowsAdded();
}

bool DataSet::sumsInStep() const
{
    const RunningSums &s = m_store->sums;
    return s.version == m_store->version && s.rows == m_store->rows.size();
}

namespace {
// Adds a cell to a running sum as numbersAt adds it; false for a value that is no number.
inline bool addCell(const RowValues::Cell *c, double *sum)
{
    switch (c ? c->type : RowValues::Other) {
    case RowValues::Null:
        return true;
    case RowValues::Double:
        *sum += c->d;
        return true;
    case RowValues::Int32:
    case RowValues::Int64:
    case RowValues::Bool:
        *sum += double(c->i);
        return true;
    default:
        return false;
    }
}
} // namespace

void DataSet::addToSums(size_t i)
{
    RunningSums &s = m_store->sums;
    if (s.rows == 0) {
        // The first row: no field is summed until a footer asks for one (keptSum); calculated
        // ones never are (they are filled later).
        const int nf = fieldCount();
        s.sum.assign(size_t(nf), 0.0);
        s.lost.assign(size_t(nf), false);
        s.summed.clear();
        for (int f = 0; f < nf; ++f)
            if (m_fields[size_t(f)]->kind() != Field::Kind::Data)
                s.lost[size_t(f)] = true;
    }
    const RowValues &v = m_store->rows[i].values;
    for (size_t k = 0; k < s.summed.size();) {
        const int f = s.summed[k];
        // Anything but a number leaves the column to numbersAt's pass.
        if (!addCell(v.cellAt(f), &s.sum[size_t(f)])) {
            s.lost[size_t(f)] = true;
            s.summed.erase(s.summed.begin() + qsizetype(k));
            continue;
        }
        ++k;
    }
    s.rows = i + 1;
}

bool DataSet::startSum(int fieldIndex) const
{
    // The sum kept with the store (shared by its clones) is worked out once over the rows as
    // stored, then added to as rows come in at the end.
    RunningSums &s = m_store->sums;
    const size_t f = size_t(fieldIndex);
    if (s.lost[f])
        return false;
    double sum = 0;
    for (size_t i = 0; i < s.rows; ++i) {
        if (!addCell(m_store->rows[i].values.cellAt(fieldIndex), &sum)) {
            s.lost[f] = true;
            return false;
        }
    }
    s.sum[f] = sum;
    s.summed.push_back(fieldIndex);
    return true;
}

void DataSet::noteRowsAdded()
{
    RunningSums &s = m_store->sums;
    const bool inStep = s.version == m_store->version;
    m_store->version++;
    if (inStep)
        s.version = m_store->version;
}

bool DataSet::keptSum(int fieldIndex, double *sum) const
{
    const RunningSums &s = m_store->sums;
    if (isEditing() || !sumsInStep() || fieldIndex < 0 || size_t(fieldIndex) >= s.sum.size() || s.lost[size_t(fieldIndex)])
        return false;
    // The sums were added in store order: they stand for the view only when it shows every row
    // so (no filter, sort, deleted or moved rows). A look over the row numbers, not the rows.
    const size_t n = m_view.size();
    if (n != m_store->rows.size() || (n > 0 && (m_view.front() != 0 || m_view.back() != int(n) - 1)))
        return false;
    for (size_t i = 0; i < n; ++i)
        if (m_view[i] != int(i))
            return false;
    if (std::find(s.summed.begin(), s.summed.end(), fieldIndex) == s.summed.end() && !startSum(fieldIndex))
        return false;
    *sum = s.sum[size_t(fieldIndex)];
    return true;
}

void DataSet::loadFrom(Result &q)
{
    endStream(false);
    const std::vector<int> colToField = takeColumns(q);
    const size_t previousCount = m_store->rows.size();
    resetStore();
    auto &rows = m_store->rows;
    // A re-opened dataset usually comes back with about as many rows as before.
    rows.reserve(std::max<size_t>(64, q.size() > 0 ? size_t(q.size()) : previousCount));
    appendRows(q, colToField, std::numeric_limits<qint64>::max());
    if (rows.capacity() > rows.size() + rows.size() / 4 + 64)
        rows.shrink_to_fit();
    finishColumnTypes();
}

QVariant DataSet::typedValue(Result &r, int column)
{
    return r.d->typedValue(column);
}

bool DataSet::readBlock(Result &q, bool firstBlock, qint64 maxRows)
{
    endStream(false);
    if (firstBlock)
        m_blockColumns = takeColumns(q);
    resetStore();
    appendRows(q, m_blockColumns, maxRows);
    finishColumnTypes();
    if (!m_handlers[size_t(Event::CalcFields)].empty())
        for (auto &r : m_store->rows)
            calcFields(r);
    m_view.resize(m_store->rows.size());
    for (size_t i = 0; i < m_view.size(); ++i)
        m_view[i] = int(i);
    m_seenVersion = m_store->version;
    m_bof = true;
    m_eof = m_view.empty();
    return !m_view.empty();
}

bool DataSet::viewIsAsRead() const
{
    if (!isActive() || isEditing() || m_pendingInsert >= 0)
        return false;
    if ((!m_sortKeys.empty() || m_storeReordered) && !m_serverSorted)
        return false;
    if (m_filtered && (m_filterExpr || (m_filterFn && !m_serverFiltered)))
        return false;
    for (const Row &r : m_store->rows)
        if (r.status != Row::Unchanged)
            return false;
    return true;
}

// ---------------------------------------------------------------- rows in the background

struct DataSet::Stream
{
    Result result;
    std::vector<int> colToField;
};

void DataSet::loadFirstFrom(Result &q)
{
    endStream(false);
    const std::vector<int> colToField = takeColumns(q);
    resetStore();
    m_store->rows.reserve(size_t(std::max(64, m_firstRows)));
    if (appendRows(q, colToField, std::max(1, m_firstRows))) {
        m_stream = std::make_unique<Stream>();
        m_stream->result = std::move(q);
        m_stream->colToField = colToField;
    }
    finishColumnTypes();
}

void DataSet::endStream(bool tell)
{
    if (!m_stream)
        return;
    ++m_streamGeneration;
    // The reader goes first: on PostgreSQL it gives back its session.
    std::unique_ptr<Stream> gone = std::move(m_stream);
    gone.reset();
    if (tell)
        emit fetchFinished();
}

void DataSet::stopFetching()
{
    endStream(true);
}

void DataSet::settleStreamAtOpen()
{
    if (!m_stream)
        return;
    const bool viewNeedsAll = !m_sortKeys.empty() || (m_filtered && (m_filterFn || m_filterExpr));
    if (!viewNeedsAll) {
        scheduleFetch();
        return;
    }
    // Rows the server can give in the view's order and filter come that way, the rest later.
    if (m_serverShapeRows > 0 && m_pendingInsert < 0 && readShaped()) {
        if (m_stream)
            scheduleFetch();
        return;
    }
    // The view is built after this: fill the store only.
    try {
        while (m_stream && appendRows(m_stream->result, m_stream->colToField, 65536)) {
        }
    } catch (...) {
        endStream(false);
        throw;
    }
    endStream(false);
    noteRowsAdded();
}

void DataSet::scheduleFetch()
{
    const quint64 gen = m_streamGeneration;
    QTimer::singleShot(0, this, [this, gen] {
        if (gen == m_streamGeneration && m_stream && !m_inFetch) {
            try {
                fetchStep(5000, 8); // a slice short enough for typing and painting to go on
            } catch (const std::exception &) {
                // fetchStep has told fetchFailed; an event handler has nobody to throw to.
            }
        }
    });
}

void DataSet::fetchStep(qint64 maxRows, qint64 budgetMs)
{
    if (!m_stream || m_inFetch)
        return;
    m_inFetch = true;
    auto &rows = m_store->rows;
    const size_t from = rows.size();
    bool more = true;
    QString failure;
    QElapsedTimer clock;
    clock.start();
    try {
        qint64 left = maxRows;
        while (more && left > 0) {
            const qint64 part = std::min<qint64>(left, 1024);
            more = appendRows(m_stream->result, m_stream->colToField, part);
            left -= part;
            if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
                break;
        }
    } catch (const DbError &e) {
        more = false;
        failure = e.message();
    }
    if (!m_handlers[size_t(Event::CalcFields)].empty())
        for (size_t i = from; i < rows.size(); ++i)
            calcFields(rows[i]);
    const int firstRow = int(m_view.size());
    const bool wasEmpty = m_view.empty();
    // While rows come the view neither filters nor sorts (those wait for every row), so new rows
    // go at its end.
    for (size_t i = from; i < rows.size(); ++i)
        m_view.push_back(int(i));
    m_posValid = false;
    noteRowsAdded();
    m_seenVersion = m_store->version;
    if (wasEmpty && !m_view.empty()) {
        m_cur = 0;
        m_bof = true;
        m_eof = false;
    }
    m_inFetch = false;
    const int added = int(m_view.size()) - firstRow;
    if (added > 0 && !quiet())
        emit rowsAppended(firstRow, added);
    if (more) {
        emit fetchProgress(int(rows.size()));
        if (budgetMs >= 0)
            scheduleFetch();
        return;
    }
    endStream(false);
    // The rows came in slices, their vectors grown by doubling: the room left over would be up to
    // as much again as the rows take (24 bytes a row held for nothing past a million rows).
    if (rows.capacity() > rows.size() + rows.size() / 8 + 64)
        rows.shrink_to_fit();
    if (m_view.capacity() > m_view.size() + m_view.size() / 8 + 64)
        m_view.shrink_to_fit();
    // In the background nobody waits to be told but the views; an action waiting for every row
    // hears of it as an error.
    if (!failure.isEmpty() && budgetMs >= 0)
        emit fetchFailed(failure);
    emit fetchFinished();
    if (!failure.isEmpty() && budgetMs < 0)
        throw DbError(failure);
}

void DataSet::forgetRows(const QList<Bookmark> &rows)
{
    checkActive();
    checkBrowseMode();
    fetchAll();
    bool any = false;
    for (const Bookmark b : rows) {
        if (b < 0 || b >= Bookmark(m_store->rows.size()))
            continue;
        // A row with a change still to write is not the server's to take out.
        Row &r = m_store->rows[size_t(b)];
        if (r.status != Row::Unchanged)
            continue;
        r.status = Row::Discarded;
        any = true;
    }
    if (!any)
        return;
    m_store->version++;
    reshapeView(true);
}

void DataSet::rereadRows()
{
    m_rereading = true;
    try {
        refresh();
    } catch (...) {
        m_rereading = false;
        throw;
    }
    m_rereading = false;
}

bool DataSet::wantsServerShape(bool filterChange) const
{
    if (m_serverShapeRows <= 0 || !isActive() || m_state != State::Browse || m_pendingInsert >= 0)
        return false;
    // A view holds rows by their places here (a grid's ticks): read again, other rows would be there.
    if (m_rowsHeldByPlace)
        return false;
    // Every row held is sorted and filtered here, quicker than the server reads them again; only
    // a new filter on rows the server filtered needs rows that are not held.
    if (!m_stream && !(filterChange && m_serverFiltered))
        return false;
    // Rows edited, added or taken out here are not the server's: it would lose them.
    for (const Row &r : m_store->rows)
        if (r.status != Row::Unchanged)
            return false;
    return true;
}

bool DataSet::shapesHeldRows(bool filterChange) const
{
    if (m_stream || (filterChange && m_serverFiltered))
        return false;
    // Rows the server put in another order go back to the statement's only by its keys.
    return !m_storeReordered || m_statementKnown;
}

bool DataSet::readShaped()
{
    ServerShape shape;
    for (const auto &[idx, desc] : m_sortKeys) {
        const Field *f = field(idx);
        if (f->kind() != Field::Kind::Data)
            return false;
        shape.order.emplace_back(f, desc);
    }
    if (m_filtered && m_filterExpr) {
        if (!m_con)
            return false;
        FilterExpr::ServerCondition c = FilterExpr::toServer(m_filterText, *this, m_con->dialect(), QStringLiteral("tavrel_filter"));
        if (c.isEmpty())
            return false;
        shape.condition = c.sql;
        shape.conditionParams = c.params;
        shape.conditionColumns = c.columns;
    }
    if (m_filtered && m_filterFn) {
        if (!m_hasMatch)
            return false;
        const Field *f = findField(m_match.field);
        if (!f || f->kind() != Field::Kind::Data)
            return false;
        const QMetaType::Type t = f->type();
        const bool number = t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong;
        if (m_match.op == FieldMatch::Equals ? !number : t != QMetaType::QString)
            return false;
        shape.matchField = f;
        shape.match = m_match;
    }
    if (!doOpenShaped(shape))
        return false;
    m_serverSorted = !shape.order.empty();
    m_serverFiltered = shape.matchField != nullptr || !shape.condition.isEmpty();
    m_storeReordered = m_serverSorted;
    m_statementKeys.clear();
    m_statementKnown = m_storeReordered && statementOrder(&m_statementKeys);
    return true;
}

bool DataSet::shapeOnServer()
{
    if (!readShaped())
        return false;
    if (!m_handlers[size_t(Event::CalcFields)].empty())
        for (auto &r : m_store->rows)
            calcFields(r);
    // The rows come in the view's order and filter: the view takes them as they come.
    rebuildView(false);
    m_cur = 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (!quiet()) {
        m_rereading = true;
        emit rowsReset();
        m_rereading = false;
        emit currentChanged(currentRow());
    }
    notifyMaster();
    if (m_stream)
        scheduleFetch();
    return true;
}

void DataSet::fetchAll()
{
    while (m_stream && !m_inFetch)
        fetchStep(65536, -1);
}

} // namespace db
